#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include "ByteFile.h"
#include "ColWriter.h"
#include "CompleteInstallation.h"
#include "CryptRoom.h"
#include "DialogueTemplates.h"
#include "ExeImageBuilder.h"
#include "ImgWriter.h"
#include "InfWriter.h"
#include "MidiWriter.h"
#include "MifWriter.h"
#include "ProvinceMapPlaces.h"
#include "QuickStartPlaces.h"
#include "RawTileWriter.h"
#include "ReadableNames.h"
#include "ReadableTexts.h"
#include "SpeechClips.h"
#include "StaticNpcHall.h"
#include "TextAssetWriter.h"
#include "VocWriter.h"
#include "WorldMapTravel.h"

#include "Assets/DovraPaletteName.h"
#include "Assets/ExeData.h"
#include "Assets/ExeDataEntities.h"
#include "Assets/ExeDataEquipment.h"
#include "Assets/ExeKeyInfo.h"
#include "Assets/INFFile.h"
#include "Audio/DovraSoundName.h"
#include "Audio/SoundLibrary.h"
#include "Game/DovraEncounterUtils.h"
#include "Interface/GameWorldUiModel.h"
#include "Interface/MainMenuUiMVC.h"
#include "Player/DovraPlayerUtils.h"
#include "WorldMap/DovraLocationUtils.h"
#include "utilities/KeyValueFile.h"

namespace TestKit
{
	namespace
	{
		// The voice clips of a page are read out for this long each.
		constexpr int COMPLETE_SPEECH_CLIP_MILLISECONDS = 1500;

		// The cinematics with voice clips (their TEMPLATE.DAT keys) and the clips each has: two per subtitle page.
		constexpr std::pair<int, int> COMPLETE_SPEECH_CLIPS[] = { { 1400, 2 }, { 1402, 6 }, { 1403, 2 } };

		// A square wave of its own pitch per sound, a quarter of a second long.
		std::vector<uint8_t> writeCompleteSound(int soundIndex)
		{
			constexpr int sampleRate = 11025;
			const int halfPeriod = 6 + (soundIndex % 20);
			std::vector<uint8_t> samples(sampleRate / 4);
			for (size_t i = 0; i < samples.size(); i++)
			{
				samples[i] = static_cast<uint8_t>(((i / halfPeriod) % 2) == 0 ? 160 : 96);
			}

			return VocWriter().addSound(VocWriter::divisorForRate(sampleRate), samples).addTerminator().write();
		}

		// Eight quarter notes of a scale starting at a key of its own per piece, on an instrument of its own.
		std::vector<uint8_t> writeCompleteMusic(int pieceIndex)
		{
			MidiWriter writer;
			writer.addTempo(500000).addProgramChange(0, static_cast<uint8_t>(pieceIndex % 128));
			const uint8_t firstKey = static_cast<uint8_t>(48 + (pieceIndex % 24));
			constexpr uint8_t steps[] = { 0, 2, 4, 5, 7, 9, 11, 12 };
			for (const uint8_t step : steps)
			{
				writer.addNote(0, static_cast<uint8_t>(firstKey + step), 100, writer.ticksPerQuarter);
			}

			return writer.write();
		}

		constexpr uint16_t START_GROUND = 0x0100;
		constexpr uint16_t START_WALL = 0x0404;        // WALL.IMG, texture 3.
		constexpr uint16_t START_STAIRS_UP = 0x0505;   // UP.IMG, *LEVELUP.
		constexpr uint16_t START_STAIRS_DOWN = 0x0606; // DOWN.IMG, *LEVELDOWN.
		constexpr uint16_t START_DOOR = 0xB007;        // A swinging door of DOOR.IMG, texture 6.
		constexpr uint16_t START_FLAT = 0x8000;        // Flat n of the .INF: 0 the creature, 1 the treasure pile, 2 the key.

		// The buildings' level files by the executable's prefix index: palace, house, noble house, tavern, temple,
		// equipment store, mages guild, wilderness dungeon, town and village palace, tower.
		constexpr const char *INTERIOR_MIF_PREFIXES[] = { "PALACE", "HOUSE", "NOBLE", "TAVERN", "TEMPLE", "EQUIP",
			                                              "MAGES",  "WDUNG", "TOWNP", "VILLP",  "TOWER" };
		constexpr const char *INTERIOR_INF = "INTERIOR.INF";

		// An encounter's level roll gives 0 to 23: the player's level counts up to 19, and the roll adds up to 4.
		constexpr int ENCOUNTER_LEVEL_COUNT = 24;
		constexpr int UNROLLED_ENCOUNTER_LEVEL = 255;

		std::string writeScrambledInf(const std::vector<std::string> &lines)
		{
			return InfWriter::scramble(InfWriter::writePlain(lines), INFFile::SCRAMBLE_KEY);
		}

		std::string writeStartDungeonInf()
		{
			// The door's sounds are the swinging door's indices; text 1 is shown once, text 2 is the key of lock level 1.
			std::vector<std::string> lines = { "*CEILING", "CEIL.IMG",   "@WALLS",   "*BOXCAP 0",
				                               "CAP.IMG",  "*BOXSIDE 0", "SIDE.IMG", "WALL.IMG" };
			lines.insert(lines.end(), { "*LEVELUP", "UP.IMG", "*LEVELDOWN", "DOWN.IMG", "DOOR.IMG" });
			QuickStartPlaces::completeInteriorInf(lines);
			lines.insert(lines.end(), { "@FLATS", "*ITEM 34", "PAD.IMG", "*ITEM 2", "LOOT.IMG", "*ITEM 1", "KEY.IMG" });
			lines.insert(lines.end(), { "@SOUND", "DOORCLOS.VOC 5", "DOOROPEN.VOC 6" });
			lines.insert(lines.end(), { "@TEXT", "*TEXT 1", std::string("~") + CompleteInstallation::StartDungeonText, "*TEXT 2", "+1" });
			return writeScrambledInf(lines);
		}

		std::string writeStartDungeonMif()
		{
			using namespace CompleteInstallation;
			constexpr int size = START_DUNGEON_SIZE;
			const std::vector<uint16_t> flor(size * size, START_GROUND);
			// Walls everywhere but the corridors.
			auto makeCorridor = []()
			{
				std::vector<uint16_t> map1(size * size, START_WALL);
				for (int column = StartDungeonStairsUp.x; column <= StartDungeonStairsDown.x; column++)
				{
					map1[(StartDungeonStart.y * size) + column] = 0;
				}

				// A short way across, so that a step from the start point goes somewhere whichever way the player faces.
				for (int row = StartDungeonStart.y - 3; row <= (StartDungeonStart.y + 3); row++)
				{
					map1[(row * size) + StartDungeonStart.x] = 0;
				}

				return map1;
			};

			auto at = [](const Int2 &point) { return static_cast<size_t>((point.y * size) + point.x); };
			std::vector<uint16_t> first = makeCorridor();
			first[at(StartDungeonDoor)] = START_DOOR;
			first[at(StartDungeonLockedDoor)] = START_DOOR;
			first[at(StartDungeonStairsUp)] = START_STAIRS_UP;
			first[at(StartDungeonStairsDown)] = START_STAIRS_DOWN;
			first[at(StartDungeonCreature)] = START_FLAT | 0;
			first[at(StartDungeonLoot)] = START_FLAT | 1;
			first[at(StartDungeonKeyTrigger)] = START_FLAT | 2;

			std::vector<uint16_t> second = makeCorridor();
			second[at(StartDungeonStairsDown)] = START_STAIRS_UP;

			auto toByte = [](int value) { return static_cast<uint8_t>(value); };
			MifWriter writer(size, size);
			// The middle of the start voxel: the corridor is one voxel wide.
			writer.setStartPoint(0, static_cast<uint16_t>((StartDungeonStart.x * 128) + 64),
			                     static_cast<uint16_t>((StartDungeonStart.y * 128) + 64));
			MifWriter::Level level0, level1;
			level0.addText("INFO", START_DUNGEON_INF).addLayer("FLOR", flor).addLayer("MAP1", first);
			level0.add("LOCK", { toByte(StartDungeonLockedDoor.x), toByte(StartDungeonLockedDoor.y), 1 });
			level0.add("TRIG", { toByte(StartDungeonTextTrigger.x), toByte(StartDungeonTextTrigger.y), 1, 0xFF,
			                     toByte(StartDungeonKeyTrigger.x), toByte(StartDungeonKeyTrigger.y), 2, 0xFF });
			level1.addText("INFO", START_DUNGEON_INF).addLayer("FLOR", flor).addLayer("MAP1", second);
			return asString(writer.addLevel(level0).addLevel(level1).build());
		}

		// Every file "MusicDefinitions.txt" names: the first field of each value.
		bool readMusicNames(const std::string &engineBasePath, std::set<std::string> *outNames, std::string *outError)
		{
			const std::string path = engineBasePath + "data/audio/MusicDefinitions.txt";
			KeyValueFile file;
			if (!file.init(path.c_str()))
			{
				*outError = "can't read " + path;
				return false;
			}

			for (int s = 0; s < file.getSectionCount(); s++)
			{
				const KeyValueFileSection &section = file.getSection(s);
				for (int p = 0; p < section.getPairCount(); p++)
				{
					const std::string &value = section.getPair(p).second;
					outNames->insert(value.substr(0, value.find(',')));
				}
			}

			return true;
		}

		// Every sound the engine plays by name, the creatures' (named in the executable) and the start dungeon's doors'.
		void addCompleteSounds(SyntheticInstallation &installation)
		{
			// The engine's sounds by name; the lock's isn't among the library's.
			SoundLibrary soundLibrary;
			soundLibrary.init();
			std::vector<std::string> soundNames = soundLibrary.getFilenames();
			soundNames.emplace_back(DovraSoundName::Lock);
			int soundIndex = 0;
			for (const std::string &name : soundNames)
			{
				installation.files[name] = asString(writeCompleteSound(soundIndex++));
			}

			// The creatures' sounds, named in the executable.
			std::vector<std::string> creatureSoundNames;
			for (int i = 0; i < static_cast<int>(ExeDataEntities().creatureSoundNames.size()); i++)
			{
				char name[32];
				std::snprintf(name, sizeof(name), "CRTSND%02d.VOC", i);
				creatureSoundNames.emplace_back(name);
				installation.files[name] = asString(writeCompleteSound(soundIndex++));
			}

			installation.exePlants[{ "Entities", "CreatureSoundNames" }] = makeExeTextsPlant(creatureSoundNames);

			installation.files["DOORCLOS.VOC"] = asString(writeCompleteSound(soundIndex++));
			installation.files["DOOROPEN.VOC"] = asString(writeCompleteSound(soundIndex++));
		}

		void plantCompleteEquipmentTables(SyntheticInstallation &installation)
		{
			// Loot and the creatures' and enemies' items are drawn from the equipment tables, which then need values a
			// game's could have: qualities from 1 (the highest a weapon may have is 20, an armour's below 21), cumulative
			// chances up to 100 and weights a character can carry.
			const ExeDataEquipment equipment;
			auto plantEquipment = [&installation](const char *key, size_t count, const std::function<int(int)> &value)
			{
				std::vector<uint8_t> bytes;
				for (int i = 0; i < static_cast<int>(count); i++)
				{
					bytes.push_back(static_cast<uint8_t>(value(i)));
				}

				installation.exePlants[{ "Equipment", key }] = bytes;
			};

			// Weights of 1 to 5 (stored times 256): a new character's outfit doesn't load it down to a crawl.
			auto plantWeights = [&installation](const char *key, size_t count)
			{
				std::vector<uint8_t> bytes;
				for (int i = 0; i < static_cast<int>(count); i++)
				{
					bytes.insert(bytes.end(), { 0, static_cast<uint8_t>((i % 5) + 1) }); // Little-endian 16-bit.
				}

				installation.exePlants[{ "Equipment", key }] = bytes;
			};

			plantWeights("WeaponWeights", equipment.weaponWeights.size());
			plantWeights("PlateArmorWeights", equipment.plateArmorWeights.size());
			plantWeights("ChainArmorWeights", equipment.chainArmorWeights.size());
			plantWeights("LeatherArmorWeights", equipment.leatherArmorWeights.size());

			auto smallQuality = [](int i) { return (i % 5) + 1; };
			plantEquipment("WeaponQualities", equipment.weaponQualities.size(), smallQuality);
			plantEquipment("PlateArmorQualities", equipment.plateArmorQualities.size(), smallQuality);
			plantEquipment("ChainArmorQualities", equipment.chainArmorQualities.size(), smallQuality);
			plantEquipment("LeatherArmorQualities", equipment.leatherArmorQualities.size(), smallQuality);
			plantEquipment("ArmorEnchantmentQualities", equipment.armorEnchantmentQualities.size(), smallQuality);
			plantEquipment("WeaponEnchantmentQualities", equipment.weaponEnchantmentQualities.size(), smallQuality);
			plantEquipment("SpellcastingItemAttackSpellQualities", equipment.spellcastingItemAttackSpellQualities.size(), smallQuality);
			plantEquipment("SpellcastingItemDefensiveSpellQualities", equipment.spellcastingItemDefensiveSpellQualities.size(),
			               smallQuality);
			plantEquipment("SpellcastingItemMiscSpellQualities", equipment.spellcastingItemMiscSpellQualities.size(), smallQuality);
			auto evenChances = [](size_t count) { return [count](int i) { return static_cast<int>((100 * (i + 1)) / count); }; };
			plantEquipment("SpellcastingItemCumulativeChances", equipment.spellcastingItemCumulativeChances.size(),
			               evenChances(equipment.spellcastingItemCumulativeChances.size()));
			plantEquipment("EnhancementItemCumulativeChances", equipment.enhancementItemCumulativeChances.size(),
			               evenChances(equipment.enhancementItemCumulativeChances.size()));
			plantEquipment("ArmorClassItemMaterialChances", equipment.armorClassItemMaterialChances.size(),
			               evenChances(equipment.armorClassItemMaterialChances.size()));

			// A potion costs tens of gold, a price of three digits at most, which the mages guild's list has room for.
			installation.exePlants[{ "Equipment", "PotionGoldPrices" }] =
			    makeExeInt16Plant({ 25, 15, 40, 60, 30, 50, 45, 80, 35, 35, 40, 45, 30, 120, 55 });

			// The guards a crime brings wear four pieces of the equipment's armour and, by their type, one of its shields.
			installation.exePlants[{ "Entities", "GuardArmorIDs" }] = { 0, 2, 4, 6 };
			installation.exePlants[{ "Entities", "GuardShieldIDs" }] = { 7, 8, 9 };
		}

		// The armour buy list's second column, 49 pixels wide: where each piece is worn, then the shields' kinds. The items'
		// own names are ReadableNames'.
		void plantCompleteBodyPartNames(SyntheticInstallation &installation)
		{
			installation.exePlants[{ "Equipment", "BodyPartNames" }] = makeExeTextsPlant(
			    { "Head", "Right arm", "Left arm", "Chest", "Hands", "Legs", "Feet", "Buckler", "Round", "Kite", "Tower" });
		}

		// The texts of a list, each naming the stem and its index ("ClassNames[2]"), as the list's item holds them; none
		// when they take more bytes than the kit's item has room for.
		std::optional<std::vector<uint8_t>> makeCompleteTextListPlant(const ExeKeyInfo &info, const std::string &stem, size_t room)
		{
			std::vector<uint8_t> bytes;
			for (int i = 0; i < info.count; i++)
			{
				const std::string text = stem + "[" + std::to_string(i) + "]";
				const size_t slotStart = bytes.size();
				if ((info.reader == ExeReader::StridedStrings) && (static_cast<int>(text.size()) >= info.param))
				{
					return std::nullopt;
				}

				bytes.insert(bytes.end(), text.begin(), text.end());
				bytes.push_back(0);
				if ((info.reader == ExeReader::StridedStrings) && (i < (info.count - 1)))
				{
					bytes.resize(slotStart + static_cast<size_t>(info.param), 0);
				}
			}

			if (bytes.size() > room)
			{
				return std::nullopt;
			}

			return bytes;
		}

		// The kit's executable leaves some texts of its lists empty (two zero bytes in a row, for the readers' sake); a
		// game shows none blank: a class a player could pick without a name, a locked door whose click says nothing.
		// Every list nothing else plants that holds an empty text is planted whole, each text naming its key and index,
		// the key cut as short as the item's bytes need. False with the list's name when even one letter doesn't fit.
		bool plantCompleteTextLists(SyntheticInstallation &installation, std::string *outError)
		{
			for (const ExeSectionInfo &section : ExeData::getLayout())
			{
				for (const ExeKeyInfo &info : section.keys)
				{
					const std::pair<std::string, std::string> id(section.name, info.key);
					const bool isList = (info.reader == ExeReader::StringArray) || (info.reader == ExeReader::StridedStrings);
					if (!isList || installation.exePlants.contains(id))
					{
						continue;
					}

					const ExeItem item = makeExeItem(section.name, info, 0);
					const std::vector<std::string> &texts = item.expected.strings;
					if (std::none_of(texts.begin(), texts.end(), [](const std::string &text) { return text.empty(); }))
					{
						continue;
					}

					std::optional<std::vector<uint8_t>> plant;
					const std::string key = info.key;
					for (size_t length = key.size(); (length > 0) && !plant.has_value(); length--)
					{
						plant = makeCompleteTextListPlant(info, key.substr(0, length), item.bytes.size());
					}

					if (!plant.has_value())
					{
						*outError = "no room for the texts of " + id.first + "." + id.second;
						return false;
					}

					installation.exePlants[id] = *plant;
				}
			}

			return true;
		}

		// Creatures a new character can fight: level 1, killed by one hit (hit points 1 to 1), harmless (damage 0 to 0,
		// no disease or magic effect), standing on the floor (y offset 0). The image's own values are arbitrary.
		void plantCompleteCreatures(SyntheticInstallation &installation)
		{
			constexpr size_t creatureCount = 24;
			std::vector<uint8_t> hitPoints;
			for (size_t i = 0; i < creatureCount; i++)
			{
				hitPoints.insert(hitPoints.end(), { 1, 0, 1, 0 }); // Two little-endian 16-bit values.
			}

			installation.exePlants[{ "Entities", "CreatureLevels" }] = std::vector<uint8_t>(creatureCount, 1);
			installation.exePlants[{ "Entities", "CreatureHitPoints" }] = hitPoints;
			installation.exePlants[{ "Entities", "CreatureDamages" }] = std::vector<uint8_t>(creatureCount * 2, 0);
			installation.exePlants[{ "Entities", "CreatureMagicEffects" }] = std::vector<uint8_t>(creatureCount * 2, 0);
			installation.exePlants[{ "Entities", "CreatureDiseaseChances" }] = std::vector<uint8_t>(creatureCount, 0);
			installation.exePlants[{ "Entities", "CreatureYOffsets" }] = std::vector<uint8_t>(creatureCount, 0);

			// Little experience, short of a new level (whose notice would stop the player), and the first blood effect.
			std::vector<uint8_t> experience;
			for (size_t i = 0; i < creatureCount; i++)
			{
				experience.insert(experience.end(), { 1, 0, 0, 0 }); // A little-endian 32-bit value.
			}

			installation.exePlants[{ "Entities", "CreatureBaseExperience" }] = experience;
			installation.exePlants[{ "Entities", "CreatureExperienceMultipliers" }] = std::vector<uint8_t>(creatureCount, 1);
			installation.exePlants[{ "Entities", "CreatureBlood" }] = std::vector<uint8_t>(creatureCount, 24);

			// A new level after three kills of the creatures' two points each, whatever the class.
			std::vector<uint8_t> experienceCaps;
			for (int i = 0; i < 18; i++)
			{
				experienceCaps.insert(experienceCaps.end(), { 6, 0 }); // A little-endian 16-bit value.
			}

			installation.exePlants[{ "CharacterClasses", "InitialExperienceCaps" }] = experienceCaps;

			// The crypt's creatures alone pass on a disease, one of the executable's names, at every blow that lands.
			std::vector<uint8_t> diseaseChances(creatureCount, 0);
			diseaseChances[CryptRoom::CREATURE_ID - 1] = 100;
			installation.exePlants[{ "Entities", "CreatureDiseaseChances" }] = diseaseChances;
			installation.exePlants[{ "Entities", "DiseaseGivingCreatureIDs" }] = { static_cast<uint8_t>(CryptRoom::CREATURE_ID), 0, 0, 0 };
			installation.exePlants[{ "Entities", "CreatureDiseaseLists" }] = { GameWorldUiModel::FIRST_DISEASE_ID + 2, 0xFF, 0xFF, 0xFF,
				                                                               0xFF };
		}

		// Every row of the encounter table holds each level the roll can give (0 to ENCOUNTER_LEVEL_COUNT - 1) at two of its
		// entries, as the game's choice of an entry needs: entries 2l and 2l + 1 are of level l, and the rest of a level
		// no roll gives. An entry of level l names creature l % 23 + 1 and brings none of it, so that, as with the chances
		// of 0, no creature turns up at random, even where the game's rule gives a chance of its own (a house's).
		void plantCompleteEncounters(SyntheticInstallation &installation)
		{
			std::vector<uint8_t> levels, entries;
			for (int i = 0; i < DovraEncounterUtils::ENCOUNTER_ENTRY_COUNT; i++)
			{
				const int level = (i < (2 * ENCOUNTER_LEVEL_COUNT)) ? (i / 2) : UNROLLED_ENCOUNTER_LEVEL;
				levels.push_back(static_cast<uint8_t>(level));
				const int creatureID = (level % (DovraEncounterUtils::FIRST_HUMAN_SPAWN_ID - 1)) + 1;
				entries.insert(entries.end(), { 0, static_cast<uint8_t>(creatureID), static_cast<uint8_t>(level) });
			}

			std::vector<uint8_t> rows;
			for (int row = 0; row < DovraEncounterUtils::ENCOUNTER_ROW_COUNT; row++)
			{
				rows.insert(rows.end(), levels.begin(), levels.end());
			}

			installation.exePlants[{ "Entities", "EnemyEncounterTableIndices" }] = rows;
			installation.exePlants[{ "Entities", "EnemyEncounterTable" }] = entries;
			installation.exePlants[{ "Entities", "EnemyEncounterChances" }] = std::vector<uint8_t>(13, 0);
		}

		// The sky palettes of exteriors and the chasms' animated surfaces.
		void addCompleteExteriorFiles(SyntheticInstallation &installation)
		{
			// The chasms' animated surfaces of levels whose .INF names none: four screens each, a flat index per screen.
			for (const auto &[name, firstIndex] :
			     { std::pair<const char *, int>("WATERANI.RCI", 184), std::pair<const char *, int>("LAVAANI.RCI", 188) })
			{
				std::vector<std::vector<uint8_t>> screens;
				for (int i = 0; i < 4; i++)
				{
					screens.emplace_back(320 * 100, static_cast<uint8_t>(firstIndex + i));
				}

				installation.files[name] = asString(RawTileWriter::writeRci(screens));
			}

			// The exteriors' sky palettes: clear weather's entry i is (i / 2, i / 2, 255 - i / 4), every other weather's
			// grey (i, i, i).
			std::vector<uint8_t> daytime, dreary;
			for (int i = 0; i < 256; i++)
			{
				daytime.insert(daytime.end(),
				               { static_cast<uint8_t>(i / 2), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(255 - (i / 4)) });
				dreary.insert(dreary.end(), { static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i) });
			}

			installation.files[DovraPaletteName::Daytime] = asString(ColWriter::write(daytime));
			installation.files[DovraPaletteName::Dreary] = asString(ColWriter::write(dreary));
		}

		// The buildings' interiors, the quick-start rooms' and the start dungeon's levels.
		void addCompleteInteriors(SyntheticInstallation &installation)
		{
			// Every door into a building leads to "<prefix><1 to 8>.MIF": each of them the static NPC hall with a way out.
			const std::vector<std::string> hallLines = StaticNpcHall::makeInfLines();
			const auto hallFlats = std::find(hallLines.begin(), hallLines.end(), "@FLATS");
			std::vector<std::string> interiorLines(hallLines.begin(), hallFlats);
			QuickStartPlaces::completeInteriorInf(interiorLines);
			interiorLines.insert(interiorLines.end(), hallFlats, hallLines.end());
			installation.files[INTERIOR_INF] = writeScrambledInf(interiorLines);
			installation.exePlants[{ "Locations", "MenuMifPrefixes" }] =
			    makeExeTextsPlant(std::vector<std::string>(std::begin(INTERIOR_MIF_PREFIXES), std::end(INTERIOR_MIF_PREFIXES)));
			const std::string interior = StaticNpcHall::writeMif(INTERIOR_INF, true);
			for (const char *prefix : INTERIOR_MIF_PREFIXES)
			{
				for (int variant = 1; variant <= 8; variant++)
				{
					installation.files[prefix + std::to_string(variant) + ".MIF"] = interior;
				}
			}

			// The main menu's test launcher names the buildings' files its own way: each of its files that the quick-start
			// places don't hold is the hall as well.
			for (const auto &[prefix, variants, interiorType] : MainMenuUiModel::InteriorLocations)
			{
				for (int variant = variants.first; variant <= variants.second; variant++)
				{
					installation.files.emplace(prefix + std::to_string(variant) + ".MIF", interior);
				}
			}

			// The wilderness den's room in place of the hall, the launcher's den's too.
			const auto interiorFlats = std::find(interiorLines.begin(), interiorLines.end(), "@FLATS");
			CryptRoom::add(installation, std::vector<std::string>(interiorLines.begin(), interiorFlats));

			std::vector<std::string> roomInfLines = QuickStartPlaces::makeRoomInfLines();
			QuickStartPlaces::completeInteriorInf(roomInfLines);
			installation.files[QuickStartPlaces::ROOM_INF] = writeScrambledInf(roomInfLines);
			installation.files[CompleteInstallation::START_DUNGEON_INF] = writeStartDungeonInf();
			installation.files[QuickStartPlaces::START_DUNGEON_MIF] = writeStartDungeonMif();

			auto writeFlatImage = [&installation](const char *name, int width, int height, int paletteIndex)
			{
				ImgWriter::Image image;
				image.width = width;
				image.height = height;
				image.pixels.assign(static_cast<size_t>(width * height), static_cast<uint8_t>(paletteIndex));
				installation.files[name] = asString(ImgWriter::write(image));
			};

			using namespace CompleteInstallation;
			writeFlatImage("DOOR.IMG", 8, 8, START_DOOR_INDEX);
			// The pile and the key stand high enough that a player within reach sees their tops in the middle of the scene,
			// where clicks act on the world.
			writeFlatImage("LOOT.IMG", 40, 40, START_LOOT_INDEX);
			writeFlatImage("KEY.IMG", 24, 32, START_KEY_INDEX);
			writeFlatImage("UP.IMG", 8, 8, START_STAIRS_UP_INDEX);
			writeFlatImage("DOWN.IMG", 8, 8, START_STAIRS_DOWN_INDEX);
		}
	} // namespace

	bool CompleteInstallation::add(SyntheticInstallation &installation, std::string *outError)
	{
		QuickStartPlaces::add(installation);
		ProvinceMapPlaces::add(installation);
		WorldMapTravel::add(installation);
		DialogueTemplates::add(installation);
		DialogueTemplates::addRumours(installation);
		StaticNpcHall::add(installation);
		addCompleteSounds(installation);
		plantCompleteEquipmentTables(installation);
		plantCompleteBodyPartNames(installation);
		addCompleteExteriorFiles(installation);
		addCompleteInteriors(installation);

		// A purse holds 1 to 5 gold, each with its own TEMPLATE.DAT text before the junk's.
		installation.exePlants[{ "Thieving", "ThievingPickpocketMaxGold" }] =
		    { static_cast<uint8_t>(DovraPlayerUtils::PICKPOCKET_JUNK_ENTRY_ID - DovraPlayerUtils::PICKPOCKET_GOLD_FIRST_ENTRY_ID) };

		// A caught thief meets the guards three times in four: a theft is a risk, yet one may still get away. Of the guards,
		// six in ten are of the first tier, three of the second and one of the third (cumulative percent thresholds); a
		// city-state's are of levels 7 to 11, a town's 4 to 8 and a village's 1 to 5 (each the base, plus the tier and a roll
		// of up to 2), a fight a character can take on.
		installation.exePlants[{ "Thieving", "ThievingEntranceNoGuardsChance" }] = { CompleteInstallation::THEFT_NO_GUARDS_CHANCE };
		installation.exePlants[{ "Entities", "GuardTypeChances" }] = { 59, 89, 99 };
		installation.exePlants[{ "Entities", "GuardLevelMinimums" }] = { 7, 4, 1 };

		// The shops' gold line is sized for 15 "W": the label and an amount of any size fit it.
		installation.exePlants[{ "Services", "PlayerGoldRemaining" }] = makeExeTextsPlant({ PlayerGoldRemaining });

		// The names and texts a player reads, in place of the kit's texts that name their keys or number a stem, and the
		// people's names made of words.
		for (const ExePlants &plants : { ReadableNames::makeExePlants(), ReadableTexts::makeExePlants() })
		{
			for (const auto &[id, bytes] : plants)
			{
				installation.exePlants[id] = bytes;
			}
		}

		installation.assets.nameChunks = ReadableNames::makeNameChunks();
		installation.files["NAMECHNK.DAT"] = TextAssetWriter::writeNameChunks(installation.assets.nameChunks);

		// No creature turns up at random: a player walks the places as they were laid out.
		plantCompleteEncounters(installation);
		plantCompleteCreatures(installation);
		if (!plantCompleteTextLists(installation, outError))
		{
			return false;
		}

		std::set<std::string> musicNames;
		if (!readMusicNames(installation.engineBasePath, &musicNames, outError))
		{
			return false;
		}

		int pieceIndex = 0;
		for (const std::string &name : musicNames)
		{
			installation.files[name] = asString(writeCompleteMusic(pieceIndex++));
		}

		return true;
	}

	std::vector<std::string> CompleteInstallation::getSpeechClipNames()
	{
		std::vector<std::string> names;
		for (const auto &[key, clipCount] : COMPLETE_SPEECH_CLIPS)
		{
			for (int clip = 0; clip < clipCount; clip++)
			{
				char name[32];
				std::snprintf(name, sizeof(name), "%d_%02d%c.VOC", key, clip / 2, ((clip % 2) == 0) ? 'A' : 'B');
				names.emplace_back(name);
			}
		}

		return names;
	}

	bool CompleteInstallation::writeSpeechClips(const std::string &folder)
	{
		return SpeechClips::write(folder, getSpeechClipNames(), COMPLETE_SPEECH_CLIP_MILLISECONDS);
	}

	std::vector<std::string> CompleteInstallation::getPaths(bool floppyVersion)
	{
		std::vector<std::string> paths = { floppyVersion ? ExeData::FLOPPY_VERSION_EXE_FILENAME : ExeData::CD_VERSION_EXE_FILENAME,
			                               "GLOBAL.BSA" };
		if (!floppyVersion)
		{
			for (const std::string &name : getSpeechClipNames())
			{
				paths.push_back(std::string(SPEECH_FOLDER) + "/" + name);
			}
		}

		return paths;
	}

	bool CompleteInstallation::write(SyntheticInstallation &installation, const std::string &folder, bool floppyVersion,
	                                 std::string *outError)
	{
		// The staff dungeons are named after their seeds, which the provinces' data as written give: each is the final
		// dungeon's room.
		const auto finalDungeon = installation.files.find(QuickStartPlaces::FINAL_DUNGEON_MIF);
		if (finalDungeon != installation.files.end())
		{
			const std::string room = finalDungeon->second;
			for (int provinceID = 0; provinceID < static_cast<int>(installation.assets.provinces.size()); provinceID++)
			{
				for (int dungeonID = 0; dungeonID < 2; dungeonID++)
				{
					const uint32_t seed = DovraLocationUtils::getDungeonSeed(dungeonID, provinceID, installation.assets.provinces[provinceID]);
					installation.files[DovraLocationUtils::getMainQuestDungeonMifName(seed)] = room;
				}
			}
		}

		if (!installation.write(folder, floppyVersion, outError))
		{
			return false;
		}

		if (!floppyVersion && !writeSpeechClips(folder))
		{
			*outError = "can't write the voice clips in " + folder + SPEECH_FOLDER;
			return false;
		}

		return true;
	}
} // namespace TestKit
