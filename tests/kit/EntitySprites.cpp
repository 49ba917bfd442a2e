#include <cstdio>

#include "CfaWriter.h"
#include "CifWriter.h"
#include "ColWriter.h"
#include "EntitySprites.h"
#include "GameTables.h"
#include "ImgWriter.h"

#include "Assets/ExeData.h"

namespace TestKit
{
	namespace
	{
		std::string formatName(const char *format, int value)
		{
			char text[32];
			std::snprintf(text, sizeof(text), format, value);
			return text;
		}

		EntitySpriteNames makeNames()
		{
			EntitySpriteNames names;
			for (int i = 0; i < 24; i++)
			{
				names.creatures[i] = formatName("CRT%02d@.CFA", i + 1);
				names.creatureScales[i] = (i == 0) ? 0 : ((i == 1) ? 128 : 256);
			}

			names.humanTemplates = { "#XXX@.CFA", "#XXXA@.CFA", "#XXXW@.CFA" };
			names.humanTypes = { "PLT", "CHN", "LTH", "UNA", "MAG", "MNK", "BRB" };
			for (int k = 0; k < 3; k++)
			{
				names.maleCitizens[k] = formatName("MCZ%d@.CFA", k);
				names.femaleCitizens[k] = formatName("FCZ%d@.CFA", k);
			}

			for (int n = 0; n < 27; n++)
			{
				names.effects[n] = formatName("FX%02d.CFA", n);
			}

			for (int n = 0; n < 11; n++)
			{
				names.weapons[n] = (n == 7) ? "HANDS.CIF" : formatName("WPN%d.CIF", n);
			}

			return names;
		}

		std::vector<uint8_t> makeSpritePixels(const SpriteImage &image, int imageIndex)
		{
			std::vector<uint8_t> pixels(static_cast<size_t>(image.width) * image.height);
			const uint8_t color = static_cast<uint8_t>(16 + ((imageIndex * 23) % 224));
			for (int y = 0; y < image.height; y++)
			{
				for (int x = 0; x < image.width; x++)
				{
					pixels[(y * image.width) + x] = (x < (image.width / 4)) ? 1 : color;
				}
			}

			return pixels;
		}

		template <size_t N> std::vector<std::string> toVector(const std::array<std::string, N> &texts)
		{
			return std::vector<std::string>(texts.begin(), texts.end());
		}

		std::map<std::string, std::vector<uint8_t>> makeEntitySpriteFiles();

		// A name with its '@' replaced by the direction.
		std::string withDirection(std::string name, int directionID)
		{
			name[name.find('@')] = static_cast<char>('0' + directionID);
			return name;
		}
	} // namespace

	const EntitySpriteNames &getEntitySpriteNames()
	{
		static const EntitySpriteNames names = makeNames();
		return names;
	}

	void plantEntitySprites(ExeData &exeData)
	{
		const EntitySpriteNames &names = getEntitySpriteNames();
		ExeDataEntities &entities = exeData.entities;
		entities.creatureAnimationFilenames = names.creatures;
		entities.creatureScales = names.creatureScales;
		entities.humanFilenameTemplates = names.humanTemplates;
		entities.humanFilenameTypes = names.humanTypes;
		entities.maleCitizenAnimationFilenames = names.maleCitizens;
		entities.femaleCitizenAnimationFilenames = names.femaleCitizens;
		entities.effectAnimations = names.effects;
		exeData.equipment.weaponAnimationFilenames = names.weapons;
	}

	ExePlants makeEntitySpriteExePlants()
	{
		const EntitySpriteNames &names = getEntitySpriteNames();
		return { { { "Entities", "CreatureAnimationFilenames" }, makeExeTextsPlant(toVector(names.creatures)) },
			     { { "Entities", "CreatureScales" },
			       makeExeInt16Plant(std::vector<uint16_t>(names.creatureScales.begin(), names.creatureScales.end())) },
			     { { "Entities", "HumanFilenameTemplates" }, makeExeTextsPlant(toVector(names.humanTemplates)) },
			     { { "Entities", "HumanFilenameTypes" }, makeExeTextsPlant(toVector(names.humanTypes)) },
			     { { "Entities", "MaleCitizenAnimationFilenames" }, makeExeTextsPlant(toVector(names.maleCitizens)) },
			     { { "Entities", "FemaleCitizenAnimationFilenames" }, makeExeTextsPlant(toVector(names.femaleCitizens)) },
			     { { "Entities", "EffectAnimations" }, makeExeTextsPlant(toVector(names.effects)) },
			     { { "Equipment", "WeaponAnimationFilenames" }, makeExeTextsPlant(toVector(names.weapons)) } };
	}

	std::vector<uint8_t> writeSpriteCfa(int frameCount, const SpriteImage &frame)
	{
		CfaWriter::Animation animation;
		animation.width = frame.width;
		animation.height = frame.height;
		animation.xOffset = frame.xOffset;
		animation.yOffset = frame.yOffset;
		for (int i = 0; i < frameCount; i++)
		{
			animation.frames.push_back(makeSpritePixels(frame, i));
		}

		return CfaWriter::write(animation);
	}

	std::vector<uint8_t> writeSpriteCif(const std::vector<SpriteImage> &images)
	{
		std::vector<CifWriter::Image> cifImages;
		for (int i = 0; i < static_cast<int>(images.size()); i++)
		{
			const SpriteImage &image = images[i];
			CifWriter::Image cifImage;
			cifImage.xOffset = image.xOffset;
			cifImage.yOffset = image.yOffset;
			cifImage.width = image.width;
			cifImage.height = image.height;
			cifImage.pixels = makeSpritePixels(image, i);
			cifImages.push_back(std::move(cifImage));
		}

		return CifWriter::write(cifImages, 0);
	}

	std::vector<uint8_t> writeSpriteImg(const SpriteImage &image)
	{
		ImgWriter::Image img;
		img.xOffset = image.xOffset;
		img.yOffset = image.yOffset;
		img.width = image.width;
		img.height = image.height;
		img.pixels = makeSpritePixels(image, 0);
		return ImgWriter::write(img);
	}

	std::unique_ptr<ExeData> makeEntitySpriteExeData()
	{
		auto exeData = std::make_unique<ExeData>();
		readImageExeData(*exeData);
		plantGameTables(*exeData);
		plantEntitySprites(*exeData);
		return exeData;
	}

	void writeEntitySpriteFiles(const GameFolder &folder)
	{
		for (const auto &[name, bytes] : getEntitySpriteFiles())
		{
			folder.writeFile(name, bytes);
		}
	}

	const std::map<std::string, std::vector<uint8_t>> &getEntitySpriteFiles()
	{
		static const std::map<std::string, std::vector<uint8_t>> files = makeEntitySpriteFiles();
		return files;
	}

	namespace
	{
		std::map<std::string, std::vector<uint8_t>> makeEntitySpriteFiles()
		{
			const EntitySpriteNames &names = getEntitySpriteNames();
			std::map<std::string, std::vector<uint8_t>> files;
			for (int c = 1; c <= 24; c++)
			{
				const SpriteImage frame { 32 + (2 * (c % 8)), 40 + (4 * (c % 5)) };
				for (int directionID = 1; directionID <= 5; directionID++)
				{
					files[withDirection(names.creatures[c - 1], directionID)] = writeSpriteCfa(12, frame);
				}

				files[withDirection(names.creatures[c - 1], 6)] = writeSpriteCfa(5, frame);
			}

			const SpriteImage humanFrame { 32, 48 };
			for (const std::string &type : names.humanTypes)
			{
				for (const char gender : { '0', '1' })
				{
					for (int directionID = 1; directionID <= 5; directionID++)
					{
						files[std::string(1, gender) + type + std::to_string(directionID) + ".CFA"] = writeSpriteCfa(6, humanFrame);
					}

					files[std::string(1, gender) + type + "A1.CFA"] = writeSpriteCfa(5, humanFrame);
				}
			}

			for (int k = 0; k < 3; k++)
			{
				for (int directionID = 1; directionID <= 5; directionID++)
				{
					files[withDirection(names.maleCitizens[k], directionID)] = writeSpriteCfa(9, SpriteImage { 30, 50 });
					files[withDirection(names.femaleCitizens[k], directionID)] = writeSpriteCfa(9, SpriteImage { 30, 50 });
				}
			}

			for (int n = 0; n < 27; n++)
			{
				files[names.effects[n]] = writeSpriteCfa(3 + (n % 5), SpriteImage { 24, 24 });
			}

			files["ARROW02.CFA"] = writeSpriteCfa(2, SpriteImage { 24, 24 });
			for (int n = 0; n < 11; n++)
			{
				const int imageCount = (n == 7) ? 13 : ((n == 6) ? 2 : 33);
				std::vector<SpriteImage> images;
				for (int i = 0; i < imageCount; i++)
				{
					images.push_back({ 40 + i, 30 + i, 100 + i, 120 - i });
				}

				files[names.weapons[n]] = writeSpriteCif(images);
			}

			files["DEADBODY.IMG"] = writeSpriteImg(SpriteImage { 64, 20 });
			files["EQUIPMEN.IMG"] = writeSpriteImg(SpriteImage { 16, 12 });

			std::vector<uint8_t> colors(768);
			for (int i = 0; i < 256; i++)
			{
				colors[(i * 3) + 0] = static_cast<uint8_t>(i);
				colors[(i * 3) + 1] = static_cast<uint8_t>(255 - i);
				colors[(i * 3) + 2] = static_cast<uint8_t>((i * 5) % 256);
			}

			files["PAL.COL"] = ColWriter::write(colors);
			return files;
		}
	} // namespace
} // namespace TestKit
