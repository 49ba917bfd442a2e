// The internal frame buffer's size, set 0 binding 1 of the scene and light-binning layouts.
layout(set = 0, binding = 1) uniform FramebufferDimensions
{
	uvec2 size;
	vec2 sizeReal;
} framebufferDimensions;
