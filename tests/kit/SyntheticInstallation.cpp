#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "AutomapPictures.h"
#include "BsaWriter.h"
#include "ByteFile.h"
#include "CharacterCreationTexts.h"
#include "CharacterSheetKit.h"
#include "ColWriter.h"
#include "ConversationListKit.h"
#include "EntitySprites.h"
#include "ExePacker.h"
#include "GameWorldPictures.h"
#include "GameWorldStatusTexts.h"
#include "MifWriter.h"
#include "RmdWriter.h"
#include "ScreenPictures.h"
#include "ServiceTexts.h"
#include "SyntheticFonts.h"
#include "SyntheticInstallation.h"
#include "WorldMapShapes.h"

#include "Assets/DovraLevelLibrary.h"
#include "Assets/ExeData.h"
#include "Assets/LGTFile.h"
#include "Assets/WorldMapMask.h"
#include "Utilities/Platform.h"
#include "utilities/KeyValueFile.h"
#include "vfs/Manager.h"

namespace TestKit
{
	namespace
	{
		// The whole formatted text, however long.
		std::string makeText(const char *format, int a, int b = 0, int c = 0)
		{
			const int length = std::snprintf(nullptr, 0, format, a, b, c);
			std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
			std::snprintf(text.data(), text.size(), format, a, b, c);
			text.resize(text.size() - 1);
			return text;
		}

		DovraTradeText makeTradeText(const char *prefix)
		{
			DovraTradeText texts;
			for (int i = 0; i < 5; i++)
			{
				for (int j = 0; j < 5; j++)
				{
					for (int k = 0; k < 3; k++)
					{
						texts[i][j][k] = prefix + makeText(" %d %d %d", i, j, k);
					}
				}
			}

			return texts;
		}

		std::array<DovraArtifactTavernText, 16> makeArtifacts(int fileNumber)
		{
			std::array<DovraArtifactTavernText, 16> artifacts;
			for (int i = 0; i < 16; i++)
			{
				for (int j = 0; j < 15; j++)
				{
					// Some texts are empty, as in the game's files.
					artifacts[i][j] = ((i + j) % 11 == 0) ? std::string() : makeText("Artifact%d %d text %d", fileNumber, i, j);
				}
			}

			return artifacts;
		}

		bool writeWholeFile(const std::string &path, const std::string &bytes)
		{
			std::ofstream stream(path, std::ios::binary | std::ios::trunc);
			stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
			return static_cast<bool>(stream);
		}
	} // namespace

	SyntheticAssets SyntheticAssets::makeDefault()
	{
		SyntheticAssets assets;

		for (int i = 0; i < 18; i++)
		{
			assets.classBytes[i] = static_cast<uint8_t>(0xE5 + (i * 0x3A));
		}

		assets.classBytes[1] = 0x1F;
		for (int r = 0; r < 66; r++)
		{
			assets.classTriples[r] = { static_cast<uint8_t>(r), static_cast<uint8_t>(r * 3), static_cast<uint8_t>(255 - r) };
		}

		for (int i = 0; i < 128; i++)
		{
			SpellsGEntry &spell = assets.spells[i];
			for (int k = 0; k < 18; k++)
			{
				spell.words0[k] = static_cast<uint16_t>((i << 8) | k | ((k % 2) << 15));
			}

			spell.bytes36 = { static_cast<uint8_t>(i), 0x80, static_cast<uint8_t>(i * 2) };
			spell.word39 = static_cast<uint16_t>(0xF000 + i);
			spell.bytes41 = { { { 1, 2, static_cast<uint8_t>(i) }, { 4, 5, 6 }, { 7, 8, 0xFF } } };
			spell.word50 = static_cast<uint16_t>(0x1234 + i);
			spell.name = ((i % 7) == 3) ? std::string() : makeText("Spell %d", i);
			spell.byte84 = static_cast<uint8_t>(255 - i);
		}

		assets.spells[5].name = "Spell whose name fills its field";
		assets.spells[5].name.resize(32, '!');

		for (int p = 0; p < 9; p++)
		{
			DovraProvinceData &province = assets.provinces[p];
			province.name = makeText("Province %d", p);
			province.globalX = static_cast<uint16_t>(10 * p);
			province.globalY = static_cast<uint16_t>(20 * p + 1);
			province.globalW = static_cast<uint16_t>(30 + p);
			province.globalH = static_cast<uint16_t>(0x8000 + p);
			for (int id = 0; id < DovraProvinceData::LOCATION_COUNT; id++)
			{
				DovraLocationData &location = province.getLocationData(id);
				location.name = makeText("P%d location %d", p, id);
				location.x = static_cast<uint16_t>((100 * p) + id);
				location.y = static_cast<uint16_t>((2 * id) + 1);
				location.visibility = static_cast<uint8_t>((id % 3) * 0x41);
			}

			province.mainQuestDungeons[0].name = makeText("P%d quest dungeon A", p);
			province.mainQuestDungeons[1].name = makeText("P%d quest dungeon B", p);
			province.dungeons[13].name = makeText("P%d last dungeon #47!", p); // 20 characters.
		}

		assets.provinces[8].name = "Center Province Name"; // 20 characters.

		assets.worldMapPicture.width = 320;
		assets.worldMapPicture.height = 200;
		assets.worldMapPicture.compression = 4;
		assets.worldMapPicture.pixels.resize(320 * 200);

		std::vector<uint8_t> palette(768);
		for (int i = 0; i < 768; i++)
		{
			palette[i] = static_cast<uint8_t>(i % 64);
		}

		assets.worldMapPicture.palette = palette;

		for (int m = 0; m < WorldMapShapes::COUNT; m++)
		{
			assets.worldMapMasks[m] = WorldMapShapes::makeMask(m);
		}

		assets.paintWorldMapByMasks();

		assets.terrain.resize(320 * 200);
		for (int i = 0; i < 320 * 200; i++)
		{
			assets.terrain[i] = static_cast<uint8_t>(248 + ((i + (i / 320)) % 7));
		}

		assets.artifacts1 = makeArtifacts(1);
		assets.artifacts2 = makeArtifacts(2);

		assets.dungeons = { { "Dungeon of the First Key", "The first line.\nThe second line." },
			                { "One Line", "Only this." },
			                { "Third", "A\nB\nC" } };

		for (int n = 0; n < 60; n++)
		{
			TextAssetWriter::NameChunk chunk;
			for (int k = 0; k < (n % 4) + 2; k++)
			{
				chunk.names.push_back(makeText("c%dn%d", n, k));
			}

			chunk.gap = ((n % 10) == 9) ? 3 : 0;
			assets.nameChunks.push_back(std::move(chunk));
		}

		assets.questions = {
			{ { "1. Would you rather", "   fight or talk?" },
			  { { { "a) Fight. (5c)" }, { "b) Talk, then", "   fight. (5l)" }, { "c) Read. (5v)" } } } },
			{ { "2. A second question?" }, { { { "a) Yes (5v)" }, { "b) No (5c)" }, { "c) Maybe (5l)" } } } },
		};

		for (int i = 0; i < 43; i++)
		{
			assets.spellMakerDescriptions.push_back({ i, { makeText("Effect %d", i), "second line" } });
		}

		assets.templates = {
			{ 7, 0, TextAssetWriter::makeTemplateLines({ "seven", "seven again" }) },
			{ 12, 0, TextAssetWriter::makeTemplateLines({ "twelve" }) },
			{ 12, 'A', TextAssetWriter::makeTemplateLines({ "twelve A" }) },
			{ 1400, 0, { "The long narration", "goes over two lines&", "and a second value&" } },
			{ 1402, 0, TextAssetWriter::makeTemplateLines({ TextCinematicNarrations::Death }) },
			{ 1403, 0, TextAssetWriter::makeTemplateLines({ TextCinematicNarrations::DeathHesko }) },
			{ 7, 0, TextAssetWriter::makeTemplateLines({ "seven, the repeat" }) },
			{ 3, 'B', TextAssetWriter::makeTemplateLines({ "three B" }) },
		};

		for (int race = 0; race < 8; race++)
		{
			assets.templates.push_back(
			    { 1409 + race, 0,
			      TextAssetWriter::makeTemplateLines(
			          { makeText("The people of province %d keep to the hills and the old roads, and their songs are long.", race) }) });
		}

		assets.equip = makeTradeText("Equip");
		assets.muguild = makeTradeText("Muguild");
		assets.selling = makeTradeText("Selling");
		assets.tavern = makeTradeText("Tavern");
		return assets;
	}

	void SyntheticAssets::paintWorldMapByMasks()
	{
		for (int y = 0; y < 200; y++)
		{
			for (int x = 0; x < 320; x++)
			{
				uint8_t index = WORLD_MAP_UNMASKED_INDEX;
				for (int m = 0; m < 10; m++)
				{
					const Rect rect = WorldMapMask::getClassicRect(m);
					const int dx = x - rect.x;
					const int dy = y - rect.y;
					if ((dx < 0) || (dy < 0) || (dx >= rect.width) || (dy >= rect.height))
					{
						continue;
					}

					const uint8_t byte =
					    this->worldMapMasks[m][static_cast<size_t>((dy * WorldMapMask::getAdjustedWidth(rect.width)) + (dx / 8))];
					if (((byte >> (7 - (dx % 8))) & 1) != 0)
					{
						index = static_cast<uint8_t>(m + 1);
						break;
					}
				}

				this->worldMapPicture.pixels[static_cast<size_t>((y * 320) + x)] = index;
			}
		}
	}

	std::map<std::string, std::string> SyntheticAssets::writeFiles() const
	{
		std::map<std::string, std::string> files;
		files["CLASSES.DAT"] = BinaryAssetWriter::writeClassesDat(this->classBytes, this->classTriples);
		files["SPELLSG.65"] = BinaryAssetWriter::writeSpellsG(this->spells);
		files["CITYDATA.65"] = BinaryAssetWriter::writeCityData(this->provinces);
		files["KORVANE.MNU"] = BinaryAssetWriter::writeKorvaneMnu(this->worldMapPicture, this->worldMapMasks);
		files["TERRAIN.IMG"] = BinaryAssetWriter::writeTerrainImg(this->terrain);
		files["ARTFACT1.DAT"] = TextAssetWriter::writeArtifactText(this->artifacts1);
		files["ARTFACT2.DAT"] = TextAssetWriter::writeArtifactText(this->artifacts2);
		files["DUNGEON.TXT"] = TextAssetWriter::writeDungeonTxt(this->dungeons);
		files["NAMECHNK.DAT"] = TextAssetWriter::writeNameChunks(this->nameChunks);
		files["QUESTION.TXT"] = TextAssetWriter::writeQuestionTxt(this->questions);
		files["SPELLMKR.TXT"] = TextAssetWriter::writeSpellMakerTxt(this->spellMakerDescriptions);
		files["TEMPLATE.DAT"] = TextAssetWriter::writeTemplateDat(this->templates);
		files["EQUIP.DAT"] = TextAssetWriter::writeTradeText(this->equip);
		files["MUGUILD.DAT"] = TextAssetWriter::writeTradeText(this->muguild);
		files["SELLING.DAT"] = TextAssetWriter::writeTradeText(this->selling);
		files["TAVERN.DAT"] = TextAssetWriter::writeTradeText(this->tavern);
		return files;
	}

	SyntheticInstallation::SyntheticInstallation() : assets(SyntheticAssets::makeDefault()), exePlants(makeEntitySpriteExePlants())
	{
		this->exePlants.merge(CharacterCreationTexts::makeExePlants());
		this->exePlants.merge(CharacterSheetKit::makeExePlants());
		this->exePlants.merge(ConversationListKit::makeExePlants());
		this->exePlants.merge(GameWorldPictures::makeExePlants());
		this->exePlants.merge(GameWorldStatusTexts::makeExePlants());
		this->exePlants.merge(ServiceTexts::makeTextPlants());
		this->files = this->assets.writeFiles();
		this->files.merge(SyntheticInstallation::makeStartUpFiles());
		this->files.merge(ScreenPictures::writeFiles());
		this->files.merge(CharacterSheetKit::writeFiles());
		this->files.merge(GameWorldPictures::writeFiles());
		this->files.merge(AutomapPictures::writeFiles());
		this->files.merge(ConversationListKit::writeFiles());

		// The creature, human, citizen, effect and weapon sprites the planted names lead to (the palette stays
		// the start-up one).
		for (const auto &[name, bytes] : getEntitySpriteFiles())
		{
			this->files.emplace(name, std::string(bytes.begin(), bytes.end()));
		}
	}

	std::map<std::string, std::string> SyntheticInstallation::makeStartUpFiles()
	{
		std::map<std::string, std::string> files = SyntheticFonts::writeFiles();
		for (const std::string &name : DovraLevelLibrary::makeCityBlockMifNames())
		{
			files[name] = asString(MifWriter(20, 20).addLevel(MifWriter::Level().addText("NAME", name)).build());
		}

		for (int blockNumber = 1; blockNumber <= DovraLevelLibrary::WILDERNESS_BLOCK_COUNT; blockNumber++)
		{
			const std::vector<uint16_t> layer(64 * 64, static_cast<uint16_t>(blockNumber));
			files[DovraLevelLibrary::makeWildernessBlockName(blockNumber)] = asString(RmdWriter::writeRunCoded(layer, layer, layer));
		}

		std::vector<uint8_t> colors;
		for (int i = 0; i < 256; i++)
		{
			colors.insert(colors.end(), { static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2) });
		}

		files["PAL.COL"] = asString(ColWriter::write(colors));

		// Table k darkens by k steps of 16; the fog tables fade towards index 100.
		std::string normalLight, fogLight;
		for (int table = 0; table < LGTFile::TABLE_COUNT; table++)
		{
			for (int i = 0; i < LGTFile::TABLE_WIDTH; i++)
			{
				normalLight.push_back(static_cast<char>(std::max(i - (table * 16), 0)));
				fogLight.push_back(static_cast<char>(i + (((100 - i) * table) / (LGTFile::TABLE_COUNT - 1))));
			}
		}

		files["NORMAL.LGT"] = normalLight;
		files["FOG.LGT"] = fogLight;

		// An arrow pointing up and left: a white edge (255) around grey (200), the rest transparent (0).
		std::string arrow(16 * 16, '\0');
		for (int y = 0; y < 16; y++)
		{
			const int width = (y < 11) ? (y + 1) : (16 - y);
			for (int x = 0; x < width; x++)
			{
				const bool isEdge = (x == 0) || (x == (width - 1)) || (y == 10);
				arrow[(y * 16) + x] = static_cast<char>(isEdge ? 255 : 200);
			}
		}

		files["DOVRARW.IMG"] = arrow;

		// The sky gradients (8 x 100, headerless): rows darken downwards, the afternoon's one index further on.
		std::string morningSky, afternoonSky;
		for (int y = 0; y < 100; y++)
		{
			morningSky.append(8, static_cast<char>(1 + (y / 13)));
			afternoonSky.append(8, static_cast<char>(2 + (y / 13)));
		}

		files["DITHER.IMG"] = morningSky;
		files["DITHER2.IMG"] = afternoonSky;

		// The fog table: 128 x 128 little-endian words of a rolling pattern.
		std::string fogTable;
		for (int i = 0; i < (128 * 128); i++)
		{
			const int value = ((i * 40503) ^ (i >> 3)) & 0xFFFF;
			fogTable.push_back(static_cast<char>(value & 0xFF));
			fogTable.push_back(static_cast<char>(value >> 8));
		}

		files["FOG.TXT"] = fogTable;
		return files;
	}

	std::string SyntheticInstallation::getEngineBasePath()
	{
		return std::string(GREYVAULT_SOURCE_DIR) + "/";
	}

	bool SyntheticInstallation::write(const std::string &folder, bool floppyVersion, std::string *outError)
	{
		if (floppyVersion)
		{
			for (const ScreenPictures::Picture &picture : ScreenPictures::getPictures())
			{
				if (picture.cdOnly)
				{
					this->files.erase(picture.filename);
				}
			}
		}

		const std::string &mapFilename = floppyVersion ? ExeData::FLOPPY_VERSION_MAP_FILENAME : ExeData::CD_VERSION_MAP_FILENAME;
		KeyValueFile exeStrings;
		if (!exeStrings.init((this->engineBasePath + mapFilename).c_str()))
		{
			*outError = "can't read " + this->engineBasePath + mapFilename;
			return false;
		}

		// The executable's writer also leaves an empty archive, which is replaced.
		return writeExeInstallation(folder, floppyVersion, exeStrings, &this->exeImage, outError, this->exePlants) &&
		       this->writeArchive(folder, outError);
	}

	bool SyntheticInstallation::writeArchive(const std::string &folder, std::string *outError) const
	{
		BsaWriter bsa;
		for (const auto &[name, bytes] : this->files)
		{
			bsa.add(name, bytes);
		}

		if (!writeWholeFile(folder + "GLOBAL.BSA", bsa.build()))
		{
			*outError = "can't write GLOBAL.BSA in " + folder;
			return false;
		}

		return true;
	}

	MountedInstallation::MountedInstallation()
	{
		this->host = PlatformHost::makeSystem();
		const std::string basePath = SyntheticInstallation::getEngineBasePath();
		this->host.getBasePath = [basePath]() -> std::optional<std::string> { return basePath; };
		Platform::setHost(&this->host);
	}

	MountedInstallation::~MountedInstallation()
	{
		VFS::Manager::get().clear();
		Platform::setHost(nullptr);
	}

	const std::string &MountedInstallation::getPath() const
	{
		return this->folder.getPath();
	}

	bool MountedInstallation::mount(SyntheticInstallation &installation, bool withExecutable, bool floppyVersion, std::string *outError)
	{
		const std::string &path = this->folder.getPath();
		const bool written = withExecutable ? installation.write(path, floppyVersion, outError) : installation.writeArchive(path, outError);
		if (!written)
		{
			return false;
		}

		VFS::Manager::get().clear();
		VFS::Manager::get().initialize(std::string(path));
		return true;
	}
} // namespace TestKit
