#include "RasterizeMeshPixelLighting.h"
#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

RasterizerCounters RasterizerInstances::rasterizePerPixelOpaqueScreenSpaceAnimationWithAlphaTestLayer(RasterizerFrame &frame,
	const DrawCallCache &drawCall, const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX,
	int binY)
{
	return RasterizeMesh::rasterizeDitheringModes<RasterizeMesh::AnimatedLayeredShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
