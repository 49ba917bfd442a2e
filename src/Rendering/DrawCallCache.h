#ifndef DRAW_CALL_CACHE_H
#define DRAW_CALL_CACHE_H

#include "RenderLightingType.h"
#include "RenderShaderUtils.h"

struct SoftwareIndexBuffer;
struct SoftwareVertexAttributeBuffer;
struct SoftwareVertexPositionBuffer;

// A worker's copy of one draw call. The pointers are into the renderer's resource pools, which don't change
// while a frame is drawn.
struct DrawCallCache
{
	const SoftwareVertexPositionBuffer *positionBuffer; // Three doubles per vertex.
	const SoftwareVertexAttributeBuffer *texCoordBuffer; // Two doubles per vertex.
	const SoftwareIndexBuffer *indexBuffer; // Checked against both vertex buffers when the cache is filled.
	int textureIDs[2];
	RenderLightingType lightingType;
	double meshLightPercent;
	VertexShaderType vertexShaderType;
	FragmentShaderType fragmentShaderType;
	double texCoordAnimPercent;
	bool enableBackFaceCulling;
	bool enableDepthRead;
	bool enableDepthWrite;

	DrawCallCache()
	{
		this->positionBuffer = nullptr;
		this->texCoordBuffer = nullptr;
		this->indexBuffer = nullptr;
		this->textureIDs[0] = -1;
		this->textureIDs[1] = -1;
		this->lightingType = RenderLightingType::PerMesh;
		this->meshLightPercent = 0.0;
		this->vertexShaderType = VertexShaderType::Basic;
		this->fragmentShaderType = FragmentShaderType::Opaque;
		this->texCoordAnimPercent = 0.0;
		this->enableBackFaceCulling = false;
		this->enableDepthRead = false;
		this->enableDepthWrite = false;
	}
};

#endif
