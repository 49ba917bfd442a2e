#include <stdexcept>

#include "ByteFile.h"
#include "CharacterSheetKit.h"
#include "CifWriter.h"
#include "ColWriter.h"
#include "ImgWriter.h"

#include "Assets/DovraPaletteName.h"
#include "Assets/DovraPortraitUtils.h"
#include "Assets/DovraTextureName.h"
#include "Items/ItemInventory.h"
#include "Items/ItemLibrary.h"
#include "Player/Player.h"
#include "Stats/CharacterRaceLibrary.h"

namespace TestKit
{
	namespace
	{
		template <typename Record> ItemDefinition makeDefinition(const Record &record)
		{
			ItemDefinition def;
			def.init(record);
			return def;
		}

		std::vector<uint8_t> makePixels(uint8_t colorIndex, int width, int height)
		{
			std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
			for (int y = 0; y < height; y++)
			{
				for (int x = 0; x < width; x++)
				{
					pixels[(static_cast<size_t>(y) * width) + x] = CharacterSheetKit::getPixel(colorIndex, x, y);
				}
			}

			return pixels;
		}

		std::string writeImg(uint8_t colorIndex, int width, int height)
		{
			ImgWriter::Image image;
			image.width = width;
			image.height = height;
			image.pixels = makePixels(colorIndex, width, height);
			return asString(ImgWriter::write(image));
		}

		CifWriter::Image makeCifImage(uint8_t colorIndex, const Int2 &offset, const Int2 &size)
		{
			CifWriter::Image image;
			image.xOffset = offset.x;
			image.yOffset = offset.y;
			image.width = size.x;
			image.height = size.y;
			image.pixels = makePixels(colorIndex, size.x, size.y);
			return image;
		}

		// A text as the executable holds it: its bytes and the terminator.
		std::vector<uint8_t> makeTextPlant(const char *text)
		{
			const std::string bytes = text;
			std::vector<uint8_t> plant(bytes.begin(), bytes.end());
			plant.push_back(0);
			return plant;
		}
	} // namespace

	uint8_t CharacterSheetKit::getBodyColorIndex(bool male, int raceID)
	{
		return static_cast<uint8_t>((male ? 10 : 20) + raceID);
	}

	uint8_t CharacterSheetKit::getHeadColorIndex(int portraitID)
	{
		return static_cast<uint8_t>(40 + portraitID);
	}

	uint8_t CharacterSheetKit::getEquipmentColorIndex(bool male, int imageIndex)
	{
		return static_cast<uint8_t>((male ? 100 : 150) + imageIndex);
	}

	Int2 CharacterSheetKit::getHeadOffset(int portraitID)
	{
		return Int2(236 + portraitID, 4);
	}

	Int2 CharacterSheetKit::getEquipmentOffset(int imageIndex)
	{
		return Int2(190 + ((imageIndex % 10) * 10), 8 + ((imageIndex / 10) * 40));
	}

	Int2 CharacterSheetKit::getEquipmentSize(int imageIndex)
	{
		return Int2(20 + ((imageIndex % 5) * 4), 16 + ((imageIndex % 3) * 6));
	}

	uint32_t CharacterSheetKit::getABGR(uint8_t colorIndex)
	{
		const uint32_t red = colorIndex;
		const uint32_t green = (colorIndex * 3u) & 0xFFu;
		const uint32_t blue = 255u - colorIndex;
		return 0xFF000000u | (blue << 16) | (green << 8) | red;
	}

	uint8_t CharacterSheetKit::getPixel(uint8_t colorIndex, int x, int y)
	{
		return (((x + y) % 8) == 0) ? 0 : colorIndex;
	}

	std::map<std::string, std::string> CharacterSheetKit::writeFiles()
	{
		std::map<std::string, std::string> files;
		std::vector<uint8_t> colors(768);
		for (int i = 0; i < 256; i++)
		{
			const uint32_t abgr = getABGR(static_cast<uint8_t>(i));
			colors[(i * 3) + 0] = static_cast<uint8_t>(abgr);
			colors[(i * 3) + 1] = static_cast<uint8_t>(abgr >> 8);
			colors[(i * 3) + 2] = static_cast<uint8_t>(abgr >> 16);
		}

		files[DovraPaletteName::CharSheet] = asString(ColWriter::write(colors));

		for (int raceID = 0; raceID < CharacterRaceLibrary::RACE_COUNT; raceID++)
		{
			for (const bool male : { true, false })
			{
				const int bodyWidth = (male && (raceID == WIDE_BODY_RACE)) ? WIDE_BODY_WIDTH : BODY_WIDTH;
				files[DovraPortraitUtils::getBody(male, raceID)] = writeImg(getBodyColorIndex(male, raceID), bodyWidth, BODY_HEIGHT);

				const bool placed = male || (raceID != UNPLACED_HEADS_RACE);
				std::vector<CifWriter::Image> heads;
				for (int portraitID = 0; portraitID < HEAD_COUNT; portraitID++)
				{
					const Int2 offset = placed ? getHeadOffset(portraitID) : Int2::Zero;
					heads.push_back(makeCifImage(getHeadColorIndex(portraitID), offset,
					                             Int2(CharacterSheetKit::HEAD_WIDTH, CharacterSheetKit::HEAD_HEIGHT)));
				}

				files[DovraPortraitUtils::getHeads(male, raceID, false)] = asString(CifWriter::write(heads, 0));
			}
		}

		files[DovraTextureName::MaleMagicShirt] =
		    writeImg(MaleMagicShirtColorIndex, CharacterSheetKit::ShirtSize.x, CharacterSheetKit::ShirtSize.y);
		files[DovraTextureName::MaleNonMagicShirt] =
		    writeImg(MaleNonMagicShirtColorIndex, CharacterSheetKit::ShirtSize.x, CharacterSheetKit::ShirtSize.y);
		files[DovraTextureName::FemaleMagicShirt] =
		    writeImg(FemaleMagicShirtColorIndex, CharacterSheetKit::ShirtSize.x, CharacterSheetKit::ShirtSize.y);
		files[DovraTextureName::FemaleNonMagicShirt] =
		    writeImg(FemaleNonMagicShirtColorIndex, CharacterSheetKit::ShirtSize.x, CharacterSheetKit::ShirtSize.y);
		files[DovraTextureName::MalePants] = writeImg(MalePantsColorIndex, CharacterSheetKit::PantsSize.x, CharacterSheetKit::PantsSize.y);
		files[DovraTextureName::FemalePants] =
		    writeImg(FemalePantsColorIndex, CharacterSheetKit::PantsSize.x, CharacterSheetKit::PantsSize.y);

		for (const bool male : { true, false })
		{
			std::vector<CifWriter::Image> images;
			for (int i = 0; i < EQUIPMENT_IMAGE_COUNT; i++)
			{
				images.push_back(makeCifImage(getEquipmentColorIndex(male, i), getEquipmentOffset(i), getEquipmentSize(i)));
			}

			files[male ? DovraTextureName::MaleEquipment : DovraTextureName::FemaleEquipment] = asString(CifWriter::write(images, 0));
		}

		return files;
	}

	ExePlants CharacterSheetKit::makeExePlants()
	{
		ExePlants plants;
		plants[{ "Entities", "AttributeNames" }] = makeExeTextsPlant(AttributeNames);
		const std::pair<const char *, const char *> texts[] = { { "DropItem", DropItem },
			                                                    { "DropItemPermanent", DropItemPermanent },
			                                                    { "DropItemNoRoom", DropItemNoRoom },
			                                                    { "DropItemNotDroppable", DropItemNotDroppable },
			                                                    { "AlreadyEquippedItem", AlreadyEquippedItem },
			                                                    { "UnequippableItem", UnequippableItem },
			                                                    { "ClassForbiddenItem", ClassForbiddenItem },
			                                                    { "ItemDetailCondition", ItemDetailCondition },
			                                                    { "ItemDetailWeapon", ItemDetailWeapon },
			                                                    { "ItemDetailArmor", ItemDetailArmor },
			                                                    { "ItemDetailArmorNoWeight", ItemDetailArmorNoWeight },
			                                                    { "ItemDetailChargesLeft", ItemDetailChargesLeft },
			                                                    { "ItemDetailStatBonus", ItemDetailStatBonus },
			                                                    { "ItemDetailPotion", ItemDetailPotion } };
		for (const auto &[key, text] : texts)
		{
			plants[{ "Equipment", key }] = makeTextPlant(text);
		}

		return plants;
	}

	ItemDefinition CharacterSheetKit::makeArmorDefinition(int16_t pieceIndex, int material)
	{
		ItemDefinition::Armor record {};
		record.index = pieceIndex;
		record.material = material;
		return makeDefinition(record);
	}

	ItemDefinition CharacterSheetKit::makeShieldDefinition(int16_t pieceIndex)
	{
		ItemDefinition::Shield record {};
		record.index = pieceIndex;
		return makeDefinition(record);
	}

	ItemDefinition CharacterSheetKit::makeWeaponDefinition(int16_t weaponID, int handCount)
	{
		ItemDefinition::Weapon record {};
		record.index = weaponID;
		record.handCount = handCount;
		return makeDefinition(record);
	}

	int CharacterSheetKit::findItemDefID(const std::function<bool(const ItemDefinition &)> &predicate)
	{
		const std::vector<int> ids = ItemLibrary::getInstance().getDefinitionIDsIf(predicate);
		if (ids.empty())
		{
			throw std::runtime_error("No item of the library fits.");
		}

		return ids.front();
	}

	CharacterSheetKit::EveryItemSlots CharacterSheetKit::fillWithEveryItemType(ItemInventory &inventory)
	{
		auto add = [&inventory](const std::function<bool(const ItemDefinition &)> &predicate, int amount)
		{
			const int defID = findItemDefID(predicate);
			inventory.insert(defID, amount);
			return inventory.findFirstSlotIndex([defID](const ItemInstance &item) { return item.defID == defID; });
		};

		auto isArmor = [](int pieceIndex, int material)
		{
			return [pieceIndex, material](const ItemDefinition &def)
			{ return (def.type == ItemType::Armor) && (def.armor.index == pieceIndex) && (def.armor.material == material); };
		};

		auto isWeapon = [](int handCount) {
			return [handCount](const ItemDefinition &def) { return (def.type == ItemType::Weapon) && (def.weapon.handCount == handCount); };
		};

		EveryItemSlots slots;
		slots.attributeEnhancement =
		    add([](const ItemDefinition &def) { return (def.type == ItemType::Accessory) && (def.accessory.attribute >= 0); }, 1);
		slots.armorClassEnhancement =
		    add([](const ItemDefinition &def) { return (def.type == ItemType::Accessory) && (def.accessory.attribute < 0); }, 1);
		slots.leatherHelmet = add(isArmor(5, 2), 1);
		slots.chainChest = add(isArmor(0, 1), 1);
		slots.plateChest = add(isArmor(0, 0), 1);
		slots.shield = add([](const ItemDefinition &def) { return def.type == ItemType::Shield; }, 1);
		slots.oneHandedWeapon = add(isWeapon(1), 1);
		slots.twoHandedWeapon = add(isWeapon(2), 1);
		slots.potions = add([](const ItemDefinition &def) { return def.type == ItemType::Consumable; }, 3);
		slots.spellcasting = add([](const ItemDefinition &def) { return def.type == ItemType::Trinket; }, 1);
		slots.questItem = add([](const ItemDefinition &def) { return def.type == ItemType::MainQuestItem; }, 1);
		return slots;
	}

	CharacterSheetKit::EveryItemSlots CharacterSheetKit::setUpSheetPlayer(Player &player, const ExeData &exeData)
	{
		player.displayName = "Sheet Player";
		player.male = true;
		player.raceID = 0;
		player.classID = 0;
		player.portraitID = 0;
		player.attributes.init(player.raceID, player.male, exeData);
		player.maxHealth = 40.0;
		player.currentHealth = 30.0;
		player.maxStamina = 50.0;
		player.currentStamina = 50.0;
		player.inventory.clear();
		return fillWithEveryItemType(player.inventory);
	}
} // namespace TestKit
