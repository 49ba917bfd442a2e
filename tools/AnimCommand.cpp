#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DevCommand.h"
#include "PngWriter.h"
#include "ToolGameFolder.h"

#include "Assets/DovraPaletteName.h"
#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityAnimationLibrary.h"
#include "Items/DovraItemUtils.h"
#include "Player/WeaponAnimationLibrary.h"
#include "Stats/CharacterClassLibrary.h"

namespace
{
	constexpr char USAGE[] = "<game folder> <creature|human|citizen|vfx|weapon> <id> [female] <file.png>";
	constexpr int GAP = 4;
	constexpr uint32_t BACKGROUND_COLOR = 0xFF303030;
	constexpr uint32_t CELL_COLOR = 0xFF585858; // Behind transparent texels, so that each keyframe's box shows.
	constexpr double TEXELS_PER_UNIT = 128.0;

	// One image of the sheet: a texture at a size in pixels, maybe flipped.
	struct Cell
	{
		TextureAsset textureAsset;
		int width, height;
		bool isMirrored;
	};

	struct Row
	{
		std::string label;
		std::vector<Cell> cells;
	};

	// The effect of an ID 0 to 27 in the library's order: projectiles, explosions, melee strikes, the arrow.
	std::pair<VfxEntityAnimationType, int> getVfx(int id)
	{
		constexpr int spellCount = EntityAnimationLibrary::SPELL_VFX_COUNT;
		constexpr int meleeCount = EntityAnimationLibrary::MELEE_STRIKE_VFX_COUNT;
		if (id < spellCount)
		{
			return { VfxEntityAnimationType::SpellProjectile, id };
		}
		else if (id < (2 * spellCount))
		{
			return { VfxEntityAnimationType::SpellExplosion, id - spellCount };
		}
		else if (id < ((2 * spellCount) + meleeCount))
		{
			return { VfxEntityAnimationType::MeleeStrike, id - (2 * spellCount) };
		}

		return { VfxEntityAnimationType::BowProjectile, 0 };
	}

	// The IDs each kind takes, first and last.
	std::optional<std::pair<int, int>> getIDRange(const std::string &kind)
	{
		if (kind == "creature")
		{
			return std::make_pair(1, CreatureDefinitionLibrary::CREATURE_COUNT);
		}
		else if (kind == "human")
		{
			return std::make_pair(0, CharacterClassLibrary::CLASS_COUNT - 1);
		}
		else if (kind == "citizen")
		{
			return std::make_pair(0, EntityAnimationLibrary::CLIMATE_COUNT - 1);
		}
		else if (kind == "vfx")
		{
			return std::make_pair(0, (2 * EntityAnimationLibrary::SPELL_VFX_COUNT) + EntityAnimationLibrary::MELEE_STRIKE_VFX_COUNT);
		}
		else if (kind == "weapon")
		{
			return std::make_pair(-1, DovraItemUtils::WEAPON_COUNT - 1);
		}

		return std::nullopt;
	}

	// The entity's animation as start-up builds it; none when it couldn't be built.
	std::optional<int> tryGetEntityAnimDefID(const std::string &kind, int id, bool isMale, const EntityAnimationLibrary &library)
	{
		if (kind == "creature")
		{
			return library.tryGetCreatureAnimDefID(id - 1);
		}
		else if (kind == "human")
		{
			return library.tryGetHumanEnemyAnimDefID(isMale, id);
		}
		else if (kind == "citizen")
		{
			return library.tryGetCitizenAnimDefID(isMale, id);
		}

		const auto [type, index] = getVfx(id);
		return library.tryGetVfxAnimDefID(type, index);
	}

	std::vector<Row> makeEntityRows(const EntityAnimationDefinition &animDef)
	{
		std::vector<Row> rows;
		for (int i = 0; i < animDef.stateCount; i++)
		{
			const EntityAnimationDefinitionState &state = animDef.states[i];
			for (int j = 0; j < state.keyframeListCount; j++)
			{
				const EntityAnimationDefinitionKeyframeList &list = animDef.keyframeLists[state.keyframeListsIndex + j];
				Row row;
				const std::string file = (list.keyframeCount > 0) ? animDef.keyframes[list.keyframesIndex].textureAsset.filename : "-";
				row.label = std::string(state.name) + ", list " + std::to_string(j + 1) + (list.isMirrored ? " (mirrored)" : "") + ", " +
				            file + ", " + std::to_string(list.keyframeCount) + " keyframe(s), " + std::to_string(state.seconds) + " s";
				for (int k = 0; k < list.keyframeCount; k++)
				{
					const EntityAnimationDefinitionKeyframe &keyframe = animDef.keyframes[list.keyframesIndex + k];
					const int width = static_cast<int>(std::lround(keyframe.width * TEXELS_PER_UNIT));
					const int height = static_cast<int>(std::lround(keyframe.height * TEXELS_PER_UNIT));
					row.cells.push_back({ keyframe.textureAsset, width, height, list.isMirrored });
				}

				rows.push_back(std::move(row));
			}
		}

		return rows;
	}

	std::vector<Row> makeWeaponRows(const WeaponAnimationDefinition &animDef)
	{
		std::vector<Row> rows;
		for (int i = 0; i < animDef.stateCount; i++)
		{
			const WeaponAnimationDefinitionState &state = animDef.states[i];
			Row row;
			row.label =
			    std::string(state.name) + ", " + std::to_string(state.frameCount) + " frame(s), " + std::to_string(state.seconds) + " s";
			for (int k = 0; k < state.frameCount; k++)
			{
				const WeaponAnimationDefinitionFrame &frame = animDef.frames[state.framesIndex + k];
				row.cells.push_back({ frame.textureAsset, frame.width, frame.height, false });
			}

			rows.push_back(std::move(row));
		}

		return rows;
	}

	// Draws the cell's image stretched over its box with the nearest texel; palette index 0 is transparent.
	void drawCell(const Cell &cell, int left, int top, const Palette &palette, TextureManager &textureManager, int imageWidth,
	              std::vector<uint32_t> &image)
	{
		for (int y = 0; y < cell.height; y++)
		{
			std::fill_n(image.begin() + (static_cast<size_t>(top + y) * imageWidth) + left, cell.width, CELL_COLOR);
		}

		const std::optional<TextureIdSequence<int>> builderIDs = textureManager.tryGetTextureBuilderIDs(cell.textureAsset.filename.c_str());
		const int imageIndex = std::max(cell.textureAsset.index, 0);
		if (!builderIDs.has_value() || (imageIndex >= builderIDs->count))
		{
			return;
		}

		const TextureBuilder &builder = textureManager.getTextureBuilder(builderIDs->getID(imageIndex));
		if ((builder.getBytesPerTexel() != 1) || (builder.getWidth() == 0) || (builder.getHeight() == 0))
		{
			return;
		}

		const Span2D<const uint8_t> texels = builder.getTexels8();
		for (int y = 0; y < cell.height; y++)
		{
			const int srcY = (y * builder.getHeight()) / cell.height;
			for (int x = 0; x < cell.width; x++)
			{
				const int column = (x * builder.getWidth()) / cell.width;
				const int srcX = cell.isMirrored ? (builder.getWidth() - 1 - column) : column;
				const uint8_t texel = texels.get(srcX, srcY);
				if (texel != 0)
				{
					image[(static_cast<size_t>(top + y) * imageWidth) + left + x] = palette[texel].toBits();
				}
			}
		}
	}

	// Draws an entity's animation (one row per state and direction) or a weapon's (one row per state) as the game
	// builds it from the installation, each keyframe at its size, to check the sprites and their tables by eye.
	int runAnim(const std::vector<std::string> &args)
	{
		const bool hasFemaleFlag = args.size() == 5;
		if (((args.size() != 4) && !hasFemaleFlag) || (hasFemaleFlag && (args[3] != "female")))
		{
			std::fprintf(stderr, "Usage: gvtool anim %s\n", USAGE);
			return 2;
		}

		const std::string &gameFolder = args[0];
		const std::string &kind = args[1];
		const std::string &pngPath = args.back();
		const std::optional<std::pair<int, int>> idRange = getIDRange(kind);
		const bool canBeFemale = (kind == "human") || (kind == "citizen");
		if (!idRange.has_value() || (hasFemaleFlag && !canBeFemale))
		{
			std::fprintf(stderr, "Usage: gvtool anim %s\n", USAGE);
			return 2;
		}

		int id = 0;
		try
		{
			size_t length = 0;
			id = std::stoi(args[2], &length);
			if (length != args[2].size())
			{
				throw std::invalid_argument(args[2]);
			}
		}
		catch (const std::exception &)
		{
			std::fprintf(stderr, "\"%s\" isn't a number.\n", args[2].c_str());
			return 2;
		}

		if ((id < idRange->first) || (id > idRange->second))
		{
			std::fprintf(stderr, "A %s's ID is %d to %d.\n", kind.c_str(), idRange->first, idRange->second);
			return 1;
		}

		ExeData exeData;
		if (!ToolGameFolder::mountWithExeData(gameFolder, exeData))
		{
			return 1;
		}

		TextureManager textureManager;
		const std::optional<TextureIdSequence<int>> paletteIDs = textureManager.tryGetPaletteIDs(DovraPaletteName::Default);
		if (!paletteIDs.has_value())
		{
			std::fprintf(stderr, "Couldn't read the palette \"%s\".\n", DovraPaletteName::Default);
			return 1;
		}

		const Palette &palette = textureManager.getPalette(paletteIDs->startID);
		std::vector<Row> rows;
		if (kind != "weapon")
		{
			CharacterClassLibrary charClassLibrary;
			charClassLibrary.init(exeData);
			EntityAnimationLibrary library;
			library.init(exeData, charClassLibrary, textureManager);
			const std::optional<int> defID = tryGetEntityAnimDefID(kind, id, !hasFemaleFlag, library);
			if (!defID.has_value())
			{
				std::fprintf(stderr, "The %s animation %d couldn't be built (see the lines above).\n", kind.c_str(), id);
				return 1;
			}

			rows = makeEntityRows(library.getDefinition(*defID));
		}
		else
		{
			WeaponAnimationLibrary library;
			library.init(exeData, textureManager);
			rows = makeWeaponRows(library.getDefinition(id));
		}

		int imageWidth = GAP;
		int imageHeight = GAP;
		for (const Row &row : rows)
		{
			int rowWidth = GAP;
			int rowHeight = 0;
			for (const Cell &cell : row.cells)
			{
				rowWidth += cell.width + GAP;
				rowHeight = std::max(rowHeight, cell.height);
			}

			imageWidth = std::max(imageWidth, rowWidth);
			imageHeight += rowHeight + GAP;
		}

		std::vector<uint32_t> image(static_cast<size_t>(imageWidth) * imageHeight, BACKGROUND_COLOR);
		std::printf("%s: %d x %d, %d row(s)\n", pngPath.c_str(), imageWidth, imageHeight, static_cast<int>(rows.size()));
		int top = GAP;
		for (const Row &row : rows)
		{
			int left = GAP;
			int rowHeight = 0;
			for (const Cell &cell : row.cells)
			{
				drawCell(cell, left, top, palette, textureManager, imageWidth, image);
				left += cell.width + GAP;
				rowHeight = std::max(rowHeight, cell.height);
			}

			std::printf("  y %d: %s\n", top, row.label.c_str());
			top += rowHeight + GAP;
		}

		if (!PngWriter::write(pngPath, image.data(), imageWidth, imageHeight))
		{
			std::fprintf(stderr, "Couldn't write \"%s\".\n", pngPath.c_str());
			return 1;
		}

		return 0;
	}

	const DevCommandRegistration registration({ "anim", USAGE,
	                                            "Draws an entity's or a weapon's animation as built from the installation: one row per "
	                                            "state and direction, mirrored lists flipped, keyframes at their sizes. IDs: creature "
	                                            "1-24, human class 0-17, citizen climate 0-2, effect 0-27 (projectiles, explosions, melee "
	                                            "strikes, arrow), weapon -1 (bare hands) to 17.",
	                                            runAnim });
} // namespace
