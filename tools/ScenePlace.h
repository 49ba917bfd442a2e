#ifndef SCENE_PLACE_H
#define SCENE_PLACE_H

#include <cstdint>
#include <optional>
#include <string>

#include "World/DovraInteriorType.h"
#include "World/MapType.h"

class Game;

// A map as the main menu's quick start reaches it, for the commands that enter one.
struct ScenePlace
{
	static constexpr uint32_t SEED = 1; // Every run of a map reaches the same place.
	static constexpr const char *MAP_HELP = "<map> is city, wild, dungeon or a premade dungeon's .MIF file.";

	int testType;
	std::string name;
	std::optional<DovraInteriorType> interiorType;
	MapType mapType;

	// "city", "wild", "dungeon" (a generated one) or the .MIF file of a premade dungeon.
	static std::optional<ScenePlace> find(const std::string &map);

	// Queues the scene change as the quick start does, with the same random rolls every run; false when the map
	// can't be made.
	bool queue(Game &game) const;
};

#endif
