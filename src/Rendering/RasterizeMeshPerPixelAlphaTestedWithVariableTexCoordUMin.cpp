#include "RasterizeMeshPixelLighting.h"
#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

RasterizerCounters RasterizerInstances::rasterizePerPixelAlphaTestedWithVariableTexCoordUMin(RasterizerFrame &frame, const DrawCallCache &drawCall,
	const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	using Shader = RasterizeMesh::AlphaTestedShader<RasterizeMesh::UMinTexels>;
	return RasterizeMesh::rasterizeDitheringModes<Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
