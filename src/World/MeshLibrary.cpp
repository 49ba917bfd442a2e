#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "MeshLibrary.h"
#include "utilities/Directory.h"

#include "debug/Debug.h"

namespace
{
	struct MaterialPrefix
	{
		const char *prefix;
		DovraVoxelType voxelType;
	};

	// Tried in order; the last prefix that matches wins.
	constexpr std::array<MaterialPrefix, 9> MaterialNamePrefixes =
	{
		{
			{ "Wall", DovraVoxelType::Wall },
			{ "Floor", DovraVoxelType::Floor },
			{ "Ceiling", DovraVoxelType::Ceiling },
			{ "Raised", DovraVoxelType::Raised },
			{ "Diagonal", DovraVoxelType::Diagonal },
			{ "TransparentWall", DovraVoxelType::TransparentWall },
			{ "Edge", DovraVoxelType::Edge },
			{ "Chasm", DovraVoxelType::Chasm },
			{ "Door", DovraVoxelType::Door }
		}
	};

	struct MaterialTextureSlot
	{
		const char *materialName;
		int textureSlotIndex;
	};

	constexpr std::array<MaterialTextureSlot, 14> MaterialNameTextureSlots =
	{
		{
			{ "Ceiling", 0 },
			{ "ChasmFloor", 0 },
			{ "ChasmWall", 1 },
			{ "Diagonal", 0 },
			{ "Door", 0 },
			{ "Edge", 0 },
			{ "Floor", 0 },
			{ "RaisedSide", 0 },
			{ "RaisedBottom", 1 },
			{ "RaisedTop", 2 },
			{ "TransparentWall", 0 },
			{ "WallSide", 0 },
			{ "WallBottom", 1 },
			{ "WallTop", 2 }
		}
	};

	struct FacingMapping
	{
		const char *word;
		VoxelFacing3D facing;
	};

	// Searched in order; the first word found in the file name wins.
	constexpr std::array<FacingMapping, 6> FacingMappings =
	{
		{
			{ "North", VoxelFacing3D::NegativeX },
			{ "East", VoxelFacing3D::NegativeZ },
			{ "South", VoxelFacing3D::PositiveX },
			{ "West", VoxelFacing3D::PositiveZ },
			{ "Bottom", VoxelFacing3D::NegativeY },
			{ "Top", VoxelFacing3D::PositiveY }
		}
	};

	std::string getFilenameWithoutFolders(const std::string &path)
	{
		const size_t slashIndex = path.find_last_of("/\\");
		return (slashIndex == std::string::npos) ? path : path.substr(slashIndex + 1);
	}

	int getFacingSortKey(const MeshLibraryEntry &entry)
	{
		return entry.facing.has_value() ? static_cast<int>(*entry.facing) : 0;
	}
}

DovraVoxelType MeshLibrary::getVoxelTypeFromMaterialName(const std::string &materialName)
{
	DovraVoxelType voxelType = DovraVoxelType::None;
	for (const MaterialPrefix &prefix : MaterialNamePrefixes)
	{
		if (materialName.starts_with(prefix.prefix))
		{
			voxelType = prefix.voxelType;
		}
	}

	return voxelType;
}

std::optional<int> MeshLibrary::getTextureSlotIndexFromMaterialName(const std::string &materialName)
{
	for (const MaterialTextureSlot &slot : MaterialNameTextureSlots)
	{
		if (materialName == slot.materialName)
		{
			return slot.textureSlotIndex;
		}
	}

	return std::nullopt;
}

std::optional<VoxelFacing3D> MeshLibrary::getFacingFromFilename(const std::string &filename)
{
	const std::string name = getFilenameWithoutFolders(filename);
	for (const FacingMapping &mapping : FacingMappings)
	{
		if (name.find(mapping.word) != std::string::npos)
		{
			return mapping.facing;
		}
	}

	return std::nullopt;
}

bool MeshLibrary::init(const char *folderPath)
{
	this->clear();
	std::vector<std::string> paths;
	try
	{
		paths = Directory::getFilesWithExtension(folderPath, ".obj");
	}
	catch (const std::filesystem::filesystem_error &error)
	{
		DebugLogErrorFormat("Couldn't list mesh folder \"%s\": %s", folderPath, error.what());
		return false;
	}

	if (paths.empty())
	{
		DebugLogErrorFormat("No .OBJ files in \"%s\".", folderPath);
		return false;
	}

	for (const std::string &path : paths)
	{
		ObjFile obj;
		if (!obj.init(path.c_str()) || !this->tryAddEntry(std::move(obj), path))
		{
			DebugLogErrorFormat("Couldn't add .OBJ file \"%s\" to mesh library.", path.c_str());
			this->rejectedFilenames.emplace_back(path);
		}
	}

	this->sortEntries();
	return true;
}

bool MeshLibrary::tryAddEntry(ObjFile &&obj, const std::string &filename)
{
	const DovraVoxelType voxelType = MeshLibrary::getVoxelTypeFromMaterialName(obj.materialName);
	if (voxelType == DovraVoxelType::None)
	{
		DebugLogErrorFormat("Material name \"%s\" in .OBJ file \"%s\" doesn't match any voxel types.", obj.materialName.c_str(), filename.c_str());
		return false;
	}

	const std::optional<int> textureSlotIndex = MeshLibrary::getTextureSlotIndexFromMaterialName(obj.materialName);
	if (!textureSlotIndex.has_value())
	{
		DebugLogErrorFormat("Couldn't find matching texture slot index for material name \"%s\" in .OBJ file \"%s\".", obj.materialName.c_str(), filename.c_str());
		return false;
	}

	MeshLibraryEntry entry;
	entry.voxelType = voxelType;
	entry.obj = std::move(obj);
	entry.textureSlotIndex = *textureSlotIndex;
	entry.facing = MeshLibrary::getFacingFromFilename(filename);
	entry.filename = getFilenameWithoutFolders(filename);
	this->entries.emplace_back(std::move(entry));
	return true;
}

void MeshLibrary::sortEntries()
{
	std::stable_sort(this->entries.begin(), this->entries.end(),
		[](const MeshLibraryEntry &a, const MeshLibraryEntry &b)
	{
		if (a.voxelType != b.voxelType)
		{
			return a.voxelType < b.voxelType;
		}

		return getFacingSortKey(a) < getFacingSortKey(b);
	});
}

void MeshLibrary::clear()
{
	this->entries.clear();
	this->rejectedFilenames.clear();
}

const std::vector<std::string> &MeshLibrary::getRejectedFilenames() const
{
	return this->rejectedFilenames;
}

Span<const MeshLibraryEntry> MeshLibrary::getEntries() const
{
	return makeSpan(this->entries);
}

Span<const MeshLibraryEntry> MeshLibrary::getEntriesOfType(DovraVoxelType voxelType) const
{
	const auto first = std::find_if(this->entries.begin(), this->entries.end(),
		[voxelType](const MeshLibraryEntry &entry) { return entry.voxelType == voxelType; });
	if (first == this->entries.end())
	{
		return Span<const MeshLibraryEntry>();
	}

	const auto last = std::find_if(first, this->entries.end(),
		[voxelType](const MeshLibraryEntry &entry) { return entry.voxelType != voxelType; });
	return Span<const MeshLibraryEntry>(&*first, static_cast<int>(last - first));
}
