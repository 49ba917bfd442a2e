#ifndef RENDER_MATERIAL_KEY_H
#define RENDER_MATERIAL_KEY_H

#include "RenderLightingType.h"
#include "RenderShaderUtils.h"

#include "utilities/Span.h"

// What a material is made of. Callers cache materials by key, so equality ignores texture slots
// beyond the texture count.
struct RenderMaterialKey
{
	static constexpr int MAX_TEXTURE_COUNT = 2;

	VertexShaderType vertexShaderType;
	FragmentShaderType fragmentShaderType;
	int textureIDs[MAX_TEXTURE_COUNT]; // Object texture IDs; -1 beyond textureCount.
	int textureCount;
	RenderLightingType lightingType;
	bool enableBackFaceCulling;
	bool enableDepthRead;
	bool enableDepthWrite;

	RenderMaterialKey();

	// Asserts that at most two textures are given.
	void init(VertexShaderType vertexShaderType, FragmentShaderType fragmentShaderType, Span<const int> textureIDs,
		RenderLightingType lightingType, bool enableBackFaceCulling, bool enableDepthRead, bool enableDepthWrite);

	bool operator==(const RenderMaterialKey &other) const;
	bool operator!=(const RenderMaterialKey &other) const;
};

#endif
