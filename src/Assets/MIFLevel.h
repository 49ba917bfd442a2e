#ifndef MIF_LEVEL_H
#define MIF_LEVEL_H

#include <cstdint>
#include <string>

#include "DovraTypes.h"
#include "utilities/Buffer.h"
#include "utilities/Buffer2D.h"
#include "utilities/Span.h"
#include "utilities/Span2D.h"

// One level of a .MIF file: its three voxel layers, names and record lists, split into fields but not
// interpreted. Every field stays empty until its sub-chunk is read; a repeated sub-chunk replaces the first.
class MIFLevel
{
private:
	std::string name, info;
	int numf;
	Buffer2D<uint16_t> flor, map1, map2;
	Buffer<uint8_t> flat, inns, loot, stor;
	Buffer<DovraTypes::MIFTarget> targets;
	Buffer<DovraTypes::MIFLock> locks;
	Buffer<DovraTypes::MIFTrigger> triggers;
public:
	// Sub-chunk loaders. `chunk` starts at the sub-chunk's tag and may run on past it (to the end of the file);
	// each returns the bytes the sub-chunk takes (6 + its data size), or -1 when the sub-chunk doesn't fit in
	// `chunk` or its data is malformed (the level is then left partly filled).
	static int loadFLAT(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadINFO(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadINNS(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadLOCK(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadLOOT(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadNAME(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadNUMF(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadSTOR(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadTARG(MIFLevel &level, Span<const uint8_t> chunk);
	static int loadTRIG(MIFLevel &level, Span<const uint8_t> chunk);

	// Layer loaders: the data is a u16 decoded size and a type 08 stream that must decode to at least
	// width x depth u16 values.
	static int loadFLOR(MIFLevel &level, Span<const uint8_t> chunk, int width, int depth);
	static int loadMAP1(MIFLevel &level, Span<const uint8_t> chunk, int width, int depth);
	static int loadMAP2(MIFLevel &level, Span<const uint8_t> chunk, int width, int depth);

	MIFLevel();

	const std::string &getName() const;
	const std::string &getInfo() const; // Name of the level's .INF file.
	int getNumf() const; // Number of floors.

	// Element (x, z) of a layer is at index z * width + x; a layer without a sub-chunk is 0 x 0.
	Span2D<const uint16_t> getFLOR() const;
	Span2D<const uint16_t> getMAP1() const;
	Span2D<const uint16_t> getMAP2() const;

	Span<const uint8_t> getFLAT() const;
	Span<const uint8_t> getINNS() const;
	Span<const uint8_t> getLOOT() const;
	Span<const uint8_t> getSTOR() const;
	Span<const DovraTypes::MIFTarget> getTargets() const;
	Span<const DovraTypes::MIFLock> getLocks() const;
	Span<const DovraTypes::MIFTrigger> getTriggers() const;
};

#endif
