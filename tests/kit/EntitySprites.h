#ifndef TESTKIT_ENTITY_SPRITES_H
#define TESTKIT_ENTITY_SPRITES_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ExeImageBuilder.h"
#include "GameFolder.h"

class ExeData;

namespace TestKit
{
	// The sprite names and creature scales the kit plants in the executable's entity and weapon tables, all
	// upper case:
	// - creature ID c: "CRTcc@.CFA" (two digits); scales 0 for creature 1, 128 for creature 2, else 256;
	// - human enemies: templates "#XXX@.CFA", "#XXXA@.CFA" (attack) and "#XXXW@.CFA", types "PLT", "CHN",
	//   "LTH", "UNA", "MAG", "MNK", "BRB";
	// - citizens: "MCZk@.CFA" and "FCZk@.CFA" for file climate index k;
	// - effects: "FXnn.CFA" for effect n; weapons: "WPNn.CIF" for entry n, entry 7 (bare hands) "HANDS.CIF".
	struct EntitySpriteNames
	{
		std::array<std::string, 24> creatures;
		std::array<uint16_t, 24> creatureScales;
		std::array<std::string, 3> humanTemplates;
		std::array<std::string, 7> humanTypes;
		std::array<std::string, 3> maleCitizens, femaleCitizens;
		std::array<std::string, 27> effects;
		std::array<std::string, 11> weapons;
	};

	const EntitySpriteNames &getEntitySpriteNames();

	// Writes the names and scales into the executable's tables.
	void plantEntitySprites(ExeData &exeData);

	// The kit's executable data (the image's, with the game tables) with the names planted.
	std::unique_ptr<ExeData> makeEntitySpriteExeData();

	// The same as plants for a synthetic installation's executable.
	ExePlants makeEntitySpriteExePlants();

	// Images whose content tells them apart: a bar down the left quarter (so a mirrored image shows it on the
	// right) and a colour by image index.
	struct SpriteImage
	{
		int width, height;
		int xOffset = 0, yOffset = 0;
	};

	std::vector<uint8_t> writeSpriteCfa(int frameCount, const SpriteImage &frame);
	std::vector<uint8_t> writeSpriteCif(const std::vector<SpriteImage> &images);
	std::vector<uint8_t> writeSpriteImg(const SpriteImage &image);

	// Every file the planted names lead to, and "PAL.COL":
	// - creature files for directions 1 to 5 with 12 frames and the death file (direction 6) with 5, each
	//   creature's frames (32 + 2 (c % 8)) by (40 + 4 (c % 5)) texels;
	// - human files for every type code and both sexes: 6 frames (directions 1 to 5), 5 for the attack, 32 by 48;
	// - citizen files for directions 1 to 5 with 9 frames of 30 by 50;
	// - effect n with 3 + (n % 5) frames of 24 by 24, "ARROW02.CFA" with 2;
	// - weapon files of 33 images (13 for bare hands, 2 for the bows' entry 6), image i being (40 + i) by
	//   (30 + i) at offset (100 + i, 120 - i);
	// - "DEADBODY.IMG" 64 by 20 and "EQUIPMEN.IMG" 16 by 12.
	// Made once.
	const std::map<std::string, std::vector<uint8_t>> &getEntitySpriteFiles();

	// Writes every one of them into the folder.
	void writeEntitySpriteFiles(const GameFolder &folder);
} // namespace TestKit

#endif
