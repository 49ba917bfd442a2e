#ifndef TESTKIT_LEVEL_LAYER_KIT_H
#define TESTKIT_LEVEL_LAYER_KIT_H

#include <cstdint>
#include <string>
#include <vector>

#include "Assets/INFFile.h"
#include "Assets/MIFFile.h"
#include "Entities/DovraAnimUtils.h"

class CharacterClassLibrary;

namespace TestKit
{
	// A .INF file written by the INF writer from its lines and read back; lines that don't parse are fatal.
	INFFile makeInf(const std::vector<std::string> &lines, const char *name = "TEST.INF");

	// A one-level .MIF whose layers (width x depth values, row-major; empty: no such layer) are written by
	// the MIF writer and read back (fatal when they don't).
	class MifLayers
	{
	private:
		MIFFile mif;
	public:
		MifLayers(int width, int depth, const std::vector<uint16_t> &flor, const std::vector<uint16_t> &map1,
			const std::vector<uint16_t> &map2 = {});

		const MIFLevel &getLevel() const;
	};

	// Fills the process-wide mesh library from the shipped meshes once.
	void initShippedMeshLibrary();

	// Stand-ins for the creature and human-enemy animation builders, installed for the object's lifetime. Each
	// builds an "Idle" state of one keyframe naming what it was asked for ("CREATURE<id>", "HUMAN<class><M|F>")
	// and records the call; `succeed` false makes them fail.
	class ScopedDynamicAnimBuilders
	{
	public:
		std::vector<int> creatureIDs;
		std::vector<std::pair<int, bool>> humanRequests; // Class ID and male flag.
		bool succeed;

		explicit ScopedDynamicAnimBuilders(bool succeed = true);
		ScopedDynamicAnimBuilders(const ScopedDynamicAnimBuilders&) = delete;
		~ScopedDynamicAnimBuilders();

		ScopedDynamicAnimBuilders &operator=(const ScopedDynamicAnimBuilders&) = delete;
	};
}

#endif
