#include "RasterizeMeshPixelLighting.h"
#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

// The mirror copies palette indices unlit, so the dithering mode can't change what it draws: one dithering
// policy serves every mode (a mode outside 0 to 2 still draws nothing), and each block's light tile is
// located as in the other per-pixel members but never read.
RasterizerCounters RasterizerInstances::rasterizePerPixelAlphaTestedWithHorizonMirrorSecondPass(RasterizerFrame &frame, const DrawCallCache &drawCall,
	const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	using Lighting = RasterizeMesh::PixelLighting<RasterizeMesh::NoDithering>;
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::MirrorSecondPassShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
