#ifndef MIF_FILE_H
#define MIF_FILE_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "MIFLevel.h"
#include "Math/Vector2i.h"
#include "utilities/Span.h"

// A .MIF map file: the map's size, four start points, the entry level and one MIFLevel per level chunk.
class MIFFile
{
public:
	static constexpr int START_POINT_COUNT = 4;
private:
	std::string name;
	int width, depth;
	int entryLevelIndex;
	std::array<Int2, START_POINT_COUNT> startPoints; // In the original game's units, 128 to a voxel.
	std::vector<MIFLevel> levels;
public:
	MIFFile();

	// False with an error line when the file can't be read or is malformed; the object is then untouched.
	bool init(const char *filename);

	// As init() on the file's bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	const std::string &getName() const;
	int getWidth() const;
	int getDepth() const;
	int getEntryLevelIndex() const; // As stored: it may be past the last level.
	const Int2 &getStartPoint(int index) const;
	int getLevelCount() const;
	const MIFLevel &getLevel(int index) const;
	Span<const MIFLevel> getLevels() const;
};

#endif
