#ifndef SOFTWARE_MATERIAL_H
#define SOFTWARE_MATERIAL_H

#include "RenderLightingType.h"
#include "RenderMaterialKey.h"
#include "RenderShaderUtils.h"

// A material key as the rasterizer reads it. -1 everywhere until it is filled from a key.
struct SoftwareMaterial
{
	static constexpr int MAX_TEXTURE_COUNT = RenderMaterialKey::MAX_TEXTURE_COUNT;

	VertexShaderType vertexShaderType;
	FragmentShaderType fragmentShaderType;
	int textureIDs[MAX_TEXTURE_COUNT]; // Object textures; -1 beyond textureCount.
	int textureCount;
	RenderLightingType lightingType;
	bool enableBackFaceCulling;
	bool enableDepthRead;
	bool enableDepthWrite;

	SoftwareMaterial();

	// The key's texture count must already be checked (0 to MAX_TEXTURE_COUNT).
	void init(const RenderMaterialKey &key);
};

#endif
