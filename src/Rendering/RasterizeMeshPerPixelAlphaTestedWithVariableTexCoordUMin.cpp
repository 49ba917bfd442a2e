#include "RasterizeMeshPixelLighting.h"
#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

void RasterizerInstances::rasterizePerPixelAlphaTestedWithVariableTexCoordUMin(RasterizerFrame &frame, const DrawCallCache &drawCall,
	const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	using Shader = RasterizeMesh::AlphaTestedShader<RasterizeMesh::UMinTexels>;
	RasterizeMesh::rasterizeDitheringModes<Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
