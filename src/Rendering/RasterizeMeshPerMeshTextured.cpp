#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

namespace
{
	using Lighting = RasterizeMesh::MeshLighting<RasterizeMesh::NoDithering>;
}

void RasterizerInstances::rasterizePerMeshOpaqueWithAlphaTestLayer(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::LayeredShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

void RasterizerInstances::rasterizePerMeshOpaqueScreenSpaceAnimation(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AnimatedShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

void RasterizerInstances::rasterizePerMeshOpaqueScreenSpaceAnimationWithAlphaTestLayer(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AnimatedLayeredShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

void RasterizerInstances::rasterizePerMeshAlphaTested(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AlphaTestedShader<RasterizeMesh::WrappedTexels>>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

void RasterizerInstances::rasterizePerMeshAlphaTestedWithVariableTexCoordUMin(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AlphaTestedShader<RasterizeMesh::UMinTexels>>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

void RasterizerInstances::rasterizePerMeshAlphaTestedWithVariableTexCoordVMin(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AlphaTestedShader<RasterizeMesh::VMinTexels>>(frame, drawCall, inputCache, bin, entry, binX, binY);
}

void RasterizerInstances::rasterizePerMeshAlphaTestedWithPaletteIndexLookup(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::AlphaTestedShader<RasterizeMesh::LookupTexels>>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
