#ifndef MESH_LIBRARY_H
#define MESH_LIBRARY_H

#include <optional>
#include <string>
#include <vector>

#include "MeshLibraryEntry.h"
#include "utilities/Singleton.h"
#include "utilities/Span.h"

// The voxel mesh parts read from the data folder's .obj files, sorted by voxel kind then facing.
// The process-wide one is Singleton<MeshLibrary>::getInstance(), filled once at start-up and
// read-only afterwards.
class MeshLibrary
{
private:
	std::vector<MeshLibraryEntry> entries;
	std::vector<std::string> rejectedFilenames; // Files init couldn't use, in listing order.
public:
	virtual ~MeshLibrary() = default;

	// Reads every .obj file of the folder. Files that are rejected are logged and skipped; false only
	// when the folder holds no .obj file at all.
	bool init(const char *folderPath);

	// Classifies one parsed file; false (logged) when its material names no kind or texture slot.
	bool tryAddEntry(ObjFile &&obj, const std::string &filename);

	// Stable sort by kind, then facing (a part without one sorts as facing 0).
	void sortEntries();

	void clear();

	Span<const MeshLibraryEntry> getEntries() const;
	const std::vector<std::string> &getRejectedFilenames() const;

	// The contiguous run of parts of that kind; empty when there is none.
	Span<const MeshLibraryEntry> getEntriesOfType(DovraVoxelType voxelType) const;

	// Classification rules, exposed for tools and tests.
	static DovraVoxelType getVoxelTypeFromMaterialName(const std::string &materialName);
	static std::optional<int> getTextureSlotIndexFromMaterialName(const std::string &materialName);
	static std::optional<VoxelFacing3D> getFacingFromFilename(const std::string &filename);
};

#endif
