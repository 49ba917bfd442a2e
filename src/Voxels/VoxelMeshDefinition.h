#ifndef VOXEL_MESH_DEFINITION_H
#define VOXEL_MESH_DEFINITION_H

#include <array>
#include <vector>

#include "VoxelFacing3D.h"

// The render mesh of one voxel shape in voxel units: the vertices of all its parts and one triangle
// index list per part, with each face part's facing, coverage and texture slot.
struct VoxelMeshDefinition
{
	static constexpr int MAX_PARTS = 6;

	std::vector<double> rendererPositions; // x, y, z per vertex.
	std::vector<double> rendererNormals; // x, y, z per vertex.
	std::vector<double> rendererTexCoords; // u, v per vertex.
	std::array<std::vector<int>, MAX_PARTS> indicesLists;
	std::array<VoxelFacing3D, MAX_PARTS> facings;
	std::array<bool, MAX_PARTS> hasFullCoverage;
	std::array<int, MAX_PARTS> textureSlotIndices;
	int indicesListCount;
	int facingCount;
	int textureSlotIndexCount;

	VoxelMeshDefinition();

	bool isEmpty() const;
	int getVertexCount() const;

	// The texture slot of the first face part with the facing, or -1.
	int findTextureSlotIndexWithFacing(VoxelFacing3D facing) const;

	// Whether the first face part with the facing covers the whole voxel face; false without one.
	bool hasFullCoverageOfFacing(VoxelFacing3D facing) const;

	// The index list of the first face part with the facing, or -1.
	int findIndicesListIndexWithFacing(VoxelFacing3D facing) const;

	void addIndicesList(std::vector<int> &&indices);
	void addFacing(VoxelFacing3D facing, bool fullCoverage);
	void addTextureSlotIndex(int textureSlotIndex);
};

#endif
