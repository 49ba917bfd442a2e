#include "DrawCallCache.h"
#include "RasterizerInstances.h"

RasterizerInstances::Function RasterizerInstances::find(const DrawCallCache &drawCall)
{
	if (drawCall.lightingType == RenderLightingType::PerMesh)
	{
		switch (drawCall.fragmentShaderType)
		{
		case FragmentShaderType::Opaque:
			return rasterizePerMeshOpaque;
		default:
			return nullptr;
		}
	}

	return nullptr;
}
