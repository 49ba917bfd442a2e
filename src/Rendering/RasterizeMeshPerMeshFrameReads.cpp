#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

namespace
{
	using Lighting = RasterizeMesh::MeshLighting<RasterizeMesh::NoDithering>;
}

RasterizerCounters RasterizerInstances::rasterizePerMeshAlphaTestedWithLightLevelOpacity(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::LightLevelOpacityShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshAlphaTestedWithPreviousBrightnessLimit(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::BrightnessLimitShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshAlphaTestedWithHorizonMirrorFirstPass(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::MirrorFirstPassShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshAlphaTestedWithHorizonMirrorSecondPass(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::MirrorSecondPassShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
