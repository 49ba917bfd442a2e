#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

namespace
{
	using Lighting = RasterizeMesh::MeshLighting<RasterizeMesh::NoDithering>;
}

RasterizerCounters RasterizerInstances::rasterizePerMeshOpaqueWithAlphaTestLayer(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::LayeredShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshOpaqueScreenSpaceAnimation(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AnimatedShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshOpaqueScreenSpaceAnimationWithAlphaTestLayer(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AnimatedLayeredShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshAlphaTested(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AlphaTestedShader<RasterizeMesh::WrappedTexels>>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshAlphaTestedWithVariableTexCoordUMin(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AlphaTestedShader<RasterizeMesh::UMinTexels>>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshAlphaTestedWithVariableTexCoordVMin(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AlphaTestedShader<RasterizeMesh::VMinTexels>>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

RasterizerCounters RasterizerInstances::rasterizePerMeshAlphaTestedWithPaletteIndexLookup(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AlphaTestedShader<RasterizeMesh::LookupTexels>>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
