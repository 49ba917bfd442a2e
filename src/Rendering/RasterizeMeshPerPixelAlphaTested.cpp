#include "RasterizeMeshPixelLighting.h"
#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

RasterizerCounters RasterizerInstances::rasterizePerPixelAlphaTested(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	using Shader = RasterizeMesh::AlphaTestedShader<RasterizeMesh::WrappedTexels>;
	return RasterizeMesh::rasterizeDitheringModes<Shader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
