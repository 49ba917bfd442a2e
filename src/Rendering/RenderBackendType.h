#ifndef RENDER_BACKEND_TYPE_H
#define RENDER_BACKEND_TYPE_H

// The option Graphics/GraphicsAPI.
enum class RenderBackendType
{
	Vulkan = 0,
	Sdl2DSoft3D = 1
};

#endif
