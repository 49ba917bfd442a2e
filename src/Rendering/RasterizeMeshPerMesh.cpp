#include "RasterizeMeshShaders.h"
#include "RasterizerInstances.h"

RasterizerCounters RasterizerInstances::rasterizePerMeshOpaque(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	using Lighting = RasterizeMesh::MeshLighting<RasterizeMesh::NoDithering>;
	return RasterizeMesh::rasterizeDepthToggles<Lighting, RasterizeMesh::OpaqueShader>(frame, drawCall, inputCache, bin, entry, binX, binY);
}
