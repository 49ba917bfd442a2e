#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "VoxelShapeDefinition.h"
#include "VoxelUtils.h"
#include "World/MeshLibrary.h"
#include "World/MeshUtils.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace
{
	constexpr double RAISED_TOP_EPSILON = 1e-5;

	struct ShapeFlags
	{
		bool allowsBackFaces, allowsAdjacentDoorFaces, enablesNeighborGeometry, allowsAdjacentFaceCombining,
			isContextSensitive, isElevatedPlatform, isChasm;
	};

	// Indexed by DovraVoxelType.
	constexpr ShapeFlags ShapeFlagsByType[DovraVoxelTypeUtils::COUNT] =
	{
		{ false, true, false, false, false, false, false }, // None
		{ false, false, true, true, true, false, false }, // Wall
		{ false, false, true, true, true, false, false }, // Floor
		{ false, false, true, true, true, false, false }, // Ceiling
		{ false, true, false, true, true, true, false }, // Raised
		{ true, false, false, false, true, false, false }, // Diagonal
		{ false, false, false, true, true, false, false }, // TransparentWall
		{ true, true, false, true, true, false, false }, // Edge
		{ false, false, true, true, false, false, true }, // Chasm
		{ false, false, false, false, true, false, false } // Door
	};

	void applyShapeFlags(VoxelShapeDefinition &shapeDef, const ShapeFlags &flags)
	{
		shapeDef.allowsBackFaces = flags.allowsBackFaces;
		shapeDef.allowsAdjacentDoorFaces = flags.allowsAdjacentDoorFaces;
		shapeDef.enablesNeighborGeometry = flags.enablesNeighborGeometry;
		shapeDef.allowsAdjacentFaceCombining = flags.allowsAdjacentFaceCombining;
		shapeDef.isContextSensitive = flags.isContextSensitive;
		shapeDef.isElevatedPlatform = flags.isElevatedPlatform;
		shapeDef.isChasm = flags.isChasm;
	}

	bool isFullCoverage(const DovraShapeInitCache &cache, VoxelFacing3D facing)
	{
		switch (cache.voxelType)
		{
		case DovraVoxelType::Wall:
			return true;
		case DovraVoxelType::Floor:
			return facing == VoxelFacing3D::PositiveY;
		case DovraVoxelType::Ceiling:
		case DovraVoxelType::Chasm:
			return facing == VoxelFacing3D::NegativeY;
		case DovraVoxelType::Raised:
			if (facing == VoxelFacing3D::NegativeY)
			{
				return cache.boxYOffset == 0.0;
			}
			else if (facing == VoxelFacing3D::PositiveY)
			{
				return std::abs((cache.boxYOffset + cache.boxHeight) - 1.0) <= RAISED_TOP_EPSILON;
			}
			else
			{
				return (cache.boxYOffset == 0.0) && (cache.boxHeight == 1.0);
			}
		case DovraVoxelType::TransparentWall:
			return (facing != VoxelFacing3D::PositiveY) && (facing != VoxelFacing3D::NegativeY);
		case DovraVoxelType::Edge:
			return facing == VoxelUtils::convertFaceTo3D(cache.edgeFacing);
		default:
			return false;
		}
	}

	[[noreturn]] void crashNotImplemented(int value)
	{
		DebugCrash("Not implemented: " + std::to_string(value));
	}
}

VoxelShapeDefinition::VoxelShapeDefinition()
{
	this->type = VoxelShapeType::Box;
	this->box = { 1.0, 1.0, 1.0, 0.0, 0.0 };
	this->scaleType = VoxelShapeScaleType::ScaledFromMin;
	applyShapeFlags(*this, ShapeFlagsByType[0]);
}

void VoxelShapeDefinition::initBoxFromClassic(const DovraShapeInitCache &shapeInitCache, VoxelShapeScaleType scaleType,
	double ceilingScale, const MeshLibrary &meshLibrary)
{
	const double width = shapeInitCache.boxWidth;
	const double height = shapeInitCache.boxHeight;
	const double depth = shapeInitCache.boxDepth;
	DebugAssert(width > 0.0);
	DebugAssert(height > 0.0);
	DebugAssert(depth > 0.0);

	const DovraVoxelType voxelType = shapeInitCache.voxelType;
	const int voxelTypeValue = static_cast<int>(voxelType);
	if ((voxelTypeValue < 0) || (voxelTypeValue >= DovraVoxelTypeUtils::COUNT))
	{
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(voxelTypeValue));
	}

	this->type = VoxelShapeType::Box;
	this->box = { width, height, depth, shapeInitCache.boxYOffset, shapeInitCache.boxYRotation };
	this->mesh = VoxelMeshDefinition();

	// The parts this shape takes: every part of the kind, except that an edge takes the part on its
	// side and a diagonal the one of its two diagonals. (Only the taken parts get index lists, so no
	// list can point past the vertices.)
	const Span<const MeshLibraryEntry> allEntries = meshLibrary.getEntriesOfType(voxelType);
	std::vector<const MeshLibraryEntry*> entries;
	if (voxelType == DovraVoxelType::Diagonal)
	{
		if (allEntries.getCount() > 0)
		{
			const int entryIndex = shapeInitCache.diagonalType ^ 1;
			DebugAssertIndex(entryIndex, allEntries.getCount());
			entries.emplace_back(&allEntries[entryIndex]);
		}
	}
	else if (voxelType == DovraVoxelType::Edge)
	{
		const VoxelFacing3D edgeFacing = VoxelUtils::convertFaceTo3D(shapeInitCache.edgeFacing);
		for (const MeshLibraryEntry &entry : allEntries)
		{
			if (entry.facing.has_value() && (*entry.facing == edgeFacing))
			{
				entries.emplace_back(&entry);
			}
		}
	}
	else
	{
		for (const MeshLibraryEntry &entry : allEntries)
		{
			entries.emplace_back(&entry);
		}
	}

	int vertexOffset = 0;
	for (const MeshLibraryEntry *entry : entries)
	{
		std::vector<int> indices(entry->obj.indices);
		for (int &index : indices)
		{
			index += vertexOffset;
		}

		this->mesh.addIndicesList(std::move(indices));
		if (entry->facing.has_value())
		{
			this->mesh.addFacing(*entry->facing, isFullCoverage(shapeInitCache, *entry->facing));
		}

		this->mesh.addTextureSlotIndex(entry->textureSlotIndex);
		vertexOffset += static_cast<int>(entry->obj.vertices.size());
	}

	// Raised platforms stretch between their offset and top by the parts' highest vertex, and take
	// their side texture rows from the cache.
	double maxVertexY = -std::numeric_limits<double>::infinity();
	double maxTexCoordV = -std::numeric_limits<double>::infinity();
	if (voxelType == DovraVoxelType::Raised)
	{
		for (const MeshLibraryEntry &entry : allEntries)
		{
			for (const ObjVertex &vertex : entry.obj.vertices)
			{
				maxVertexY = std::max(maxVertexY, vertex.positionY);
				maxTexCoordV = std::max(maxTexCoordV, vertex.texCoordV);
			}
		}
	}

	std::vector<double> &positions = this->mesh.rendererPositions;
	std::vector<double> &normals = this->mesh.rendererNormals;
	std::vector<double> &texCoords = this->mesh.rendererTexCoords;
	positions.reserve(vertexOffset * 3);
	normals.reserve(vertexOffset * 3);
	texCoords.reserve(vertexOffset * 2);
	for (const MeshLibraryEntry *entry : entries)
	{
		const bool isHorizontalPart = entry->facing.has_value() &&
			((*entry->facing == VoxelFacing3D::PositiveY) || (*entry->facing == VoxelFacing3D::NegativeY));
		for (const ObjVertex &vertex : entry->obj.vertices)
		{
			double y = vertex.positionY;
			double u = vertex.texCoordU;
			double v = vertex.texCoordV;
			switch (voxelType)
			{
			case DovraVoxelType::Wall:
			case DovraVoxelType::Floor:
			case DovraVoxelType::Ceiling:
			case DovraVoxelType::TransparentWall:
			case DovraVoxelType::Chasm:
			case DovraVoxelType::Door:
				y = MeshUtils::getScaledVertexY(y, scaleType, ceilingScale);
				break;
			case DovraVoxelType::Raised:
				DebugAssert(shapeInitCache.voxelType == DovraVoxelType::Raised);
				y = (vertex.positionY == maxVertexY) ? (shapeInitCache.boxYOffset + shapeInitCache.boxHeight) : shapeInitCache.boxYOffset;
				if (!isHorizontalPart)
				{
					v = (vertex.texCoordV == maxTexCoordV) ? shapeInitCache.raisedVBottom : shapeInitCache.raisedVTop;
				}
				break;
			case DovraVoxelType::Diagonal:
				DebugAssert(shapeInitCache.voxelType == DovraVoxelType::Diagonal);
				y = MeshUtils::getScaledVertexY(y, scaleType, ceilingScale);
				break;
			case DovraVoxelType::Edge:
				DebugAssert(shapeInitCache.voxelType == DovraVoxelType::Edge);
				y = MeshUtils::getScaledVertexY(y + shapeInitCache.boxYOffset, scaleType, ceilingScale);
				if (shapeInitCache.edgeFlipped)
				{
					u = std::clamp(1.0 - u, 0.0, 1.0);
				}
				break;
			default:
				crashNotImplemented(voxelTypeValue);
			}

			positions.insert(positions.end(), { vertex.positionX, y, vertex.positionZ });
			normals.insert(normals.end(), { vertex.normalX, vertex.normalY, vertex.normalZ });
			texCoords.insert(texCoords.end(), { u, v });
		}
	}

	this->scaleType = scaleType;
	applyShapeFlags(*this, ShapeFlagsByType[voxelTypeValue]);
}

void VoxelShapeDefinition::initBoxFromClassic(const DovraShapeInitCache &shapeInitCache, VoxelShapeScaleType scaleType,
	double ceilingScale)
{
	this->initBoxFromClassic(shapeInitCache, scaleType, ceilingScale, Singleton<MeshLibrary>::getInstance());
}
