#include <algorithm>
#include <array>

#include "MeshLibrary.h"
#include "MeshLibraryUtils.h"
#include "Voxels/VoxelMeshDefinition.h"

namespace
{
	constexpr VoxelFacing3D PX = VoxelFacing3D::PositiveX;
	constexpr VoxelFacing3D NX = VoxelFacing3D::NegativeX;
	constexpr VoxelFacing3D PY = VoxelFacing3D::PositiveY;
	constexpr VoxelFacing3D NY = VoxelFacing3D::NegativeY;
	constexpr VoxelFacing3D PZ = VoxelFacing3D::PositiveZ;
	constexpr VoxelFacing3D NZ = VoxelFacing3D::NegativeZ;

	struct ExpectedParts
	{
		DovraVoxelType voxelType;
		std::vector<VoxelFacing3D> facings; // One part each.
		int partsWithoutFacing;
	};

	const std::array<ExpectedParts, 9> ExpectedPartsByType =
	{
		{
			{ DovraVoxelType::Wall, { PX, NX, PY, NY, PZ, NZ }, 0 },
			{ DovraVoxelType::Floor, { PY }, 0 },
			{ DovraVoxelType::Ceiling, { NY }, 0 },
			{ DovraVoxelType::Raised, { PX, NX, PY, NY, PZ, NZ }, 0 },
			{ DovraVoxelType::Diagonal, { }, 2 },
			{ DovraVoxelType::TransparentWall, { PX, NX, PZ, NZ }, 0 },
			{ DovraVoxelType::Edge, { PX, NX, PZ, NZ }, 0 },
			{ DovraVoxelType::Chasm, { PX, NX, NY, PZ, NZ }, 0 },
			{ DovraVoxelType::Door, { }, 1 }
		}
	};
}

const char *MeshLibraryUtils::getVoxelTypeName(DovraVoxelType voxelType)
{
	constexpr const char *names[DovraVoxelTypeUtils::COUNT] =
	{
		"None", "Wall", "Floor", "Ceiling", "Raised", "Diagonal", "TransparentWall", "Edge", "Chasm", "Door"
	};

	const int index = static_cast<int>(voxelType);
	return ((index >= 0) && (index < DovraVoxelTypeUtils::COUNT)) ? names[index] : "?";
}

const char *MeshLibraryUtils::getFacingName(std::optional<VoxelFacing3D> facing)
{
	if (!facing.has_value())
	{
		return "-";
	}

	constexpr const char *names[6] = { "PositiveX", "NegativeX", "PositiveY", "NegativeY", "PositiveZ", "NegativeZ" };
	const int index = static_cast<int>(*facing);
	return ((index >= 0) && (index < 6)) ? names[index] : "?";
}

std::vector<std::string> MeshLibraryUtils::findProblems(const MeshLibrary &meshLibrary)
{
	std::vector<std::string> problems;
	for (const ExpectedParts &expected : ExpectedPartsByType)
	{
		const std::string typeName = MeshLibraryUtils::getVoxelTypeName(expected.voxelType);
		const Span<const MeshLibraryEntry> entries = meshLibrary.getEntriesOfType(expected.voxelType);
		if (entries.getCount() > VoxelMeshDefinition::MAX_PARTS)
		{
			problems.emplace_back(typeName + " has " + std::to_string(entries.getCount()) + " parts; a shape holds at most " +
				std::to_string(VoxelMeshDefinition::MAX_PARTS) + ".");
		}

		for (const VoxelFacing3D facing : expected.facings)
		{
			const int count = static_cast<int>(std::count_if(entries.begin(), entries.end(),
				[facing](const MeshLibraryEntry &entry) { return entry.facing == facing; }));
			if (count != 1)
			{
				problems.emplace_back(typeName + " has " + std::to_string(count) + " parts facing " +
					MeshLibraryUtils::getFacingName(facing) + "; expected 1.");
			}
		}

		for (const MeshLibraryEntry &entry : entries)
		{
			if (entry.facing.has_value() && (std::find(expected.facings.begin(), expected.facings.end(), *entry.facing) == expected.facings.end()))
			{
				problems.emplace_back(typeName + " part \"" + entry.filename + "\" faces " + MeshLibraryUtils::getFacingName(entry.facing) +
					", which the kind doesn't draw.");
			}
		}

		const int withoutFacing = static_cast<int>(std::count_if(entries.begin(), entries.end(),
			[](const MeshLibraryEntry &entry) { return !entry.facing.has_value(); }));
		if (withoutFacing != expected.partsWithoutFacing)
		{
			problems.emplace_back(typeName + " has " + std::to_string(withoutFacing) + " parts without a facing; expected " +
				std::to_string(expected.partsWithoutFacing) + ".");
		}
	}

	return problems;
}
