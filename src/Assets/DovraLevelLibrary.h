#ifndef DOVRA_LEVEL_LIBRARY_H
#define DOVRA_LEVEL_LIBRARY_H

#include <string>
#include <vector>

#include "MIFFile.h"
#include "RMDFile.h"
#include "utilities/Buffer.h"
#include "utilities/Span.h"

// The city-block maps and wilderness blocks, loaded once at start-up and kept for the whole run.
class DovraLevelLibrary
{
public:
	static constexpr int WILDERNESS_BLOCK_COUNT = 70;
private:
	Buffer<MIFFile> cityBlockMifs; // In the order of makeCityBlockMifNames().
	Buffer<RMDFile> wildernessChunks; // Block number n at n - 1.
public:
	virtual ~DovraLevelLibrary() = default;

	// Every city-block name: codes in table order, variations from 1, rotations A to D (368 names).
	static std::vector<std::string> makeCityBlockMifNames();

	// "WILD001.RMD" to "WILD070.RMD" for block numbers 1 to 70.
	static std::string makeWildernessBlockName(int blockNumber);

	// Loads every city block and wilderness block. False when a city block failed (the rest still load); a
	// wilderness block that fails only warns and keeps zero-filled layers.
	bool init();

	Span<const MIFFile> getCityBlockMifs() const;
	Span<const RMDFile> getWildernessChunks() const;
};

#endif
