#include <algorithm>
#include <cmath>
#include <string>

#include "LevelDefinition.h"
#include "LevelInfoDefinition.h"
#include "MapGenerationLayers.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Assets/INFFile.h"
#include "Assets/MIFUtils.h"
#include "Entities/EntityDefinition.h"
#include "Math/Constants.h"
#include "Voxels/DovraVoxelUtils.h"
#include "debug/Debug.h"

// Layer values (u16), cell (c, r) of a W x D layer -> level column X = r, Z = c:
//   FLOR: bits 15-8 floor texture, or 0x0C dry / 0x0D wet / 0x0E lava chasm; bits 7-0 flat index + 1 (0: none).
//   MAP2: bits 6-0 texture + 1; bit 7: two voxels high; else bit 15: three; else one. 0 is empty.
//   MAP1: see readDovraMAP1.

namespace
{
	constexpr int DRY_CHASM_KIND = 0x0C;
	constexpr int WET_CHASM_KIND = 0x0D;
	constexpr int LAVA_CHASM_KIND = 0x0E;

	constexpr double DRY_CHASM_Y_OFFSET = -1.0;

	// The interior's own wall texture of its walls' top and bottom faces.
	constexpr int INTERIOR_WALL_CAP_TEXTURE_ID = 45;

	constexpr double DIAGONAL_THICKNESS = 0.05;
	constexpr double DIAGONAL_WIDTH = 1.3642135623730949; // Square root of 2 less the thickness, as the game rounds it.

	double getCeilingScale(const INFFile &inf)
	{
		return static_cast<double>(inf.getCeiling().height) / MIFUtils::CLASSIC_UNITS_PER_VOXEL;
	}

	[[noreturn]] void crashNotImplemented(const char *file, int line, int value)
	{
		Debug::crash(file, line, "Not implemented: " + std::to_string(value));
	}

	// How deep a wet or lava chasm's surface lies.
	double getChasmYOffset(MapType mapType)
	{
		switch (mapType)
		{
		case MapType::Interior:
			return -108.0 / MIFUtils::CLASSIC_UNITS_PER_VOXEL;
		case MapType::City:
			return -133.0 / MIFUtils::CLASSIC_UNITS_PER_VOXEL;
		case MapType::Wilderness:
			return -93.0 / MIFUtils::CLASSIC_UNITS_PER_VOXEL;
		default:
			crashNotImplemented(__FILE__, __LINE__, static_cast<int>(mapType));
		}
	}

	VoxelShapeDefinition makeShapeDef(const DovraShapeInitCache &shapeInitCache, VoxelShapeScaleType scaleType, double ceilingScale)
	{
		VoxelShapeDefinition shapeDef;
		shapeDef.initBoxFromClassic(shapeInitCache, scaleType, ceilingScale);
		return shapeDef;
	}

	DovraShapeInitCache makeBoxInitCache(DovraVoxelType voxelType, double yOffset)
	{
		DovraShapeInitCache shapeInitCache;
		shapeInitCache.voxelType = voxelType;
		shapeInitCache.boxYOffset = yOffset;
		return shapeInitCache;
	}

	VoxelTextureDefinition makeTextureDef(std::initializer_list<int> textureIDs, const INFFile &inf)
	{
		VoxelTextureDefinition textureDef;
		for (const int textureID : textureIDs)
		{
			textureDef.addTextureAsset(DovraVoxelUtils::makeVoxelTextureAsset(DovraVoxelUtils::clampVoxelTextureID(textureID), inf));
		}

		return textureDef;
	}

	VoxelShadingDefinition makeShadingDef(std::initializer_list<FragmentShaderType> fragmentShaderTypes)
	{
		VoxelShadingDefinition shadingDef;
		shadingDef.setVertexShaderType(VertexShaderType::Basic);
		for (const FragmentShaderType fragmentShaderType : fragmentShaderTypes)
		{
			shadingDef.addFragmentShaderType(fragmentShaderType);
		}

		return shadingDef;
	}

	VoxelTraitsDefinition makeGeneralTraitsDef(DovraVoxelType voxelType)
	{
		VoxelTraitsDefinition traitsDef;
		traitsDef.initGeneral(voxelType);
		return traitsDef;
	}

	VoxelShadingDefinition makeAnimatedChasmShadingDef()
	{
		return makeShadingDef(
			{ FragmentShaderType::OpaqueScreenSpaceAnimation, FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer });
	}

	MapGeneration::DovraVoxelMappingEntry addVoxelDefs(VoxelShapeDefinition &&shapeDef, VoxelTextureDefinition &&textureDef,
		VoxelShadingDefinition &&shadingDef, VoxelTraitsDefinition &&traitsDef, LevelInfoDefinition *levelInfoDef)
	{
		MapGeneration::DovraVoxelMappingEntry entry;
		entry.shapeDefID = levelInfoDef->addVoxelShapeDef(std::move(shapeDef));
		entry.textureDefID = levelInfoDef->addVoxelTextureDef(std::move(textureDef));
		entry.shadingDefID = levelInfoDef->addVoxelShadingDef(std::move(shadingDef));
		entry.traitsDefID = levelInfoDef->addVoxelTraitsDef(std::move(traitsDef));
		return entry;
	}

	void setVoxel(const Int3 &voxel, const MapGeneration::DovraVoxelMappingEntry &entry, LevelDefinition *levelDef)
	{
		levelDef->setVoxel(voxel.x, voxel.y, voxel.z, entry.shapeDefID, entry.textureDefID, entry.shadingDefID, entry.traitsDefID);
	}

	int getChasmTextureID(const std::optional<int> &textureID, const char *warning)
	{
		if (!textureID.has_value())
		{
			DebugLogWarning(warning);
			return 0;
		}

		return *textureID;
	}

	MapGeneration::DovraVoxelMappingEntry makeFlorVoxelDefs(int kind, MapType mapType, double ceilingScale, const INFFile &inf,
		LevelInfoDefinition *levelInfoDef)
	{
		if ((kind == DRY_CHASM_KIND) || (kind == WET_CHASM_KIND) || (kind == LAVA_CHASM_KIND))
		{
			DovraChasmType chasmType;
			int textureID;
			if (kind == DRY_CHASM_KIND)
			{
				chasmType = DovraChasmType::Dry;
				textureID = getChasmTextureID(inf.getDryChasmIndex(), "Missing *DRYCHASM ID.");
			}
			else if (kind == WET_CHASM_KIND)
			{
				chasmType = DovraChasmType::Wet;
				textureID = getChasmTextureID(inf.getWetChasmIndex(), "Missing *WETCHASM ID.");
			}
			else
			{
				chasmType = DovraChasmType::Lava;
				textureID = getChasmTextureID(inf.getLavaChasmIndex(), "Missing *LAVACHASM ID.");
			}

			const bool isDry = chasmType == DovraChasmType::Dry;
			const double yOffset = isDry ? DRY_CHASM_Y_OFFSET : getChasmYOffset(mapType);
			const VoxelShapeScaleType scaleType = isDry ? VoxelShapeScaleType::ScaledFromMin : VoxelShapeScaleType::UnscaledFromMax;
			VoxelShadingDefinition shadingDef = isDry ?
				makeShadingDef({ FragmentShaderType::Opaque, FragmentShaderType::OpaqueWithAlphaTestLayer }) :
				makeAnimatedChasmShadingDef();
			VoxelTraitsDefinition traitsDef;
			traitsDef.initChasm(chasmType);
			return addVoxelDefs(makeShapeDef(makeBoxInitCache(DovraVoxelType::Chasm, yOffset), scaleType, ceilingScale),
				makeTextureDef({ textureID }, inf), std::move(shadingDef), std::move(traitsDef), levelInfoDef);
		}

		// The wilderness automap draws most ground kinds in the wild-wall colour where nothing stands on them.
		const bool isWildWallColored = (mapType == MapType::Wilderness) && ((kind == 1) || (kind >= 5));
		VoxelTraitsDefinition traitsDef;
		traitsDef.initFloor(isWildWallColored);
		return addVoxelDefs(makeShapeDef(makeBoxInitCache(DovraVoxelType::Floor, 0.0), VoxelShapeScaleType::ScaledFromMin, ceilingScale),
			makeTextureDef({ kind }, inf), makeShadingDef({ FragmentShaderType::Opaque }), std::move(traitsDef), levelInfoDef);
	}

	// MAP1 kinds by the value's top nibble; 0 to 7 are walls or raised platforms.
	constexpr int MAP1_FLAT_KIND = 0x8;
	constexpr int MAP1_TRANSPARENT_KIND = 0x9;
	constexpr int MAP1_EDGE_KIND = 0xA;
	constexpr int MAP1_DOOR_KIND = 0xB;
	constexpr int MAP1_UNRECOGNIZED_KIND = 0xC;
	constexpr int MAP1_DIAGONAL_KIND = 0xD;

	// The wilderness's flat that is a dungeon entrance.
	constexpr int WILD_DUNGEON_FLAT_INDEX = 37;

	// Where the executable's raised-platform tables start inside its box arrays.
	constexpr int INTERIOR_BOX_Y_OFFSETS_START = 0;
	constexpr int CITY_BOX_Y_OFFSETS_START = 8;
	constexpr int WILD_BOX_Y_OFFSETS_START = 16;
	constexpr int INTERIOR_BOX_HEIGHTS_START = 24;
	constexpr int CITY_BOX_HEIGHTS_START = 40;
	constexpr int BOX_Y_OFFSET_COUNT = 8;
	constexpr int BOX_HEIGHT_COUNT = 16;
	constexpr int WILD_DEFAULT_BOX_THICKNESS = 24;

	bool isMap1SolidWall(uint16_t value)
	{
		return (value & 0x7F) == ((value >> 8) & 0x7F);
	}

	int getBoxArrayValue(const ExeData &exeData, int start, int count, int index)
	{
		DebugAssertIndex(index, count);
		return exeData.raisedPlatforms.boxArrays[start + index];
	}

	int getRaisedTextureID(const std::optional<int> &textureID, const std::string &warning)
	{
		if (!textureID.has_value())
		{
			DebugLogWarning(warning);
			return 0;
		}

		return *textureID;
	}

	MapGeneration::DovraVoxelMappingEntry makeMap1VoxelDefs(uint16_t value, MapType mapType, double ceilingScale,
		const INFFile &inf, const ExeData &exeData, LevelInfoDefinition *levelInfoDef)
	{
		const int kind = value >> 12;
		if (kind <= 7)
		{
			if (isMap1SolidWall(value))
			{
				const int wallTextureID = (value >> 8) - 1;
				const int capTextureID = (mapType == MapType::Interior) ? INTERIOR_WALL_CAP_TEXTURE_ID : wallTextureID;
				return addVoxelDefs(
					makeShapeDef(makeBoxInitCache(DovraVoxelType::Wall, 0.0), VoxelShapeScaleType::ScaledFromMin, ceilingScale),
					makeTextureDef({ wallTextureID, capTextureID, capTextureID }, inf),
					makeShadingDef({ FragmentShaderType::Opaque, FragmentShaderType::Opaque, FragmentShaderType::Opaque }),
					makeGeneralTraitsDef(DovraVoxelType::Wall), levelInfoDef);
			}

			// Raised platform.
			const int sideID = value & 0xF;
			const int capID = (value >> 4) & 0xF;
			const int yOffsetIndex = (value >> 8) & 0x7;
			const int thicknessIndex = value >> 11;
			const int sideTextureID = getRaisedTextureID(inf.getBoxSide(sideID),
				"Missing *BOXSIDE ID \"" + std::to_string(sideID) + "\" for raised platform side.");
			const int floorTextureID = getRaisedTextureID(inf.getCeiling().textureIndex,
				"Missing *CEILING texture ID for raised platform floor.");
			const int capTextureID = getRaisedTextureID(inf.getBoxCap(capID),
				"Missing *BOXCAP ID \"" + std::to_string(capID) + "\" for raised platform ceiling.");

			const std::optional<int> &boxScale = inf.getCeiling().boxScale;
			int yOffset, thickness;
			switch (mapType)
			{
			case MapType::Interior:
				yOffset = getBoxArrayValue(exeData, INTERIOR_BOX_Y_OFFSETS_START, BOX_Y_OFFSET_COUNT, yOffsetIndex);
				thickness = getBoxArrayValue(exeData, INTERIOR_BOX_HEIGHTS_START, BOX_HEIGHT_COUNT, thicknessIndex);
				if (boxScale.has_value())
				{
					thickness = (*boxScale * thickness) / 256;
				}

				break;
			case MapType::City:
				yOffset = getBoxArrayValue(exeData, CITY_BOX_Y_OFFSETS_START, BOX_Y_OFFSET_COUNT, yOffsetIndex);
				thickness = getBoxArrayValue(exeData, CITY_BOX_HEIGHTS_START, BOX_HEIGHT_COUNT, thicknessIndex);
				break;
			case MapType::Wilderness:
				yOffset = getBoxArrayValue(exeData, WILD_BOX_Y_OFFSETS_START, BOX_Y_OFFSET_COUNT, yOffsetIndex);
				thickness = boxScale.has_value() ? (*boxScale / 8) : WILD_DEFAULT_BOX_THICKNESS;
				break;
			default:
				crashNotImplemented(__FILE__, __LINE__, static_cast<int>(mapType));
			}

			// A box needs some height; a zero table entry or box scale would make an empty one.
			thickness = std::max(thickness, 1);

			const double y = yOffset / MIFUtils::CLASSIC_UNITS_PER_VOXEL;
			const double s = thickness / MIFUtils::CLASSIC_UNITS_PER_VOXEL;
			DovraShapeInitCache shapeInitCache = makeBoxInitCache(DovraVoxelType::Raised, y);
			shapeInitCache.boxHeight = s;
			shapeInitCache.raisedVTop = std::max(1.0 - (y / ceilingScale) - (s / ceilingScale), 0.0);
			shapeInitCache.raisedVBottom = std::min(shapeInitCache.raisedVTop + (s / ceilingScale), 1.0);
			return addVoxelDefs(makeShapeDef(shapeInitCache, VoxelShapeScaleType::UnscaledFromMin, ceilingScale),
				makeTextureDef({ sideTextureID, floorTextureID, capTextureID }, inf),
				makeShadingDef({ FragmentShaderType::AlphaTested, FragmentShaderType::Opaque, FragmentShaderType::Opaque }),
				makeGeneralTraitsDef(DovraVoxelType::Raised), levelInfoDef);
		}
		else if (kind == MAP1_TRANSPARENT_KIND)
		{
			VoxelTraitsDefinition traitsDef;
			traitsDef.initTransparentWall((value & 0x100) == 0);
			return addVoxelDefs(
				makeShapeDef(makeBoxInitCache(DovraVoxelType::TransparentWall, 0.0), VoxelShapeScaleType::ScaledFromMin, ceilingScale),
				makeTextureDef({ (value & 0xFF) - 1 }, inf), makeShadingDef({ FragmentShaderType::AlphaTested }), std::move(traitsDef),
				levelInfoDef);
		}
		else if (kind == MAP1_EDGE_KIND)
		{
			constexpr VoxelFacing2D FACINGS[] =
			{
				VoxelFacing2D::NegativeX, VoxelFacing2D::PositiveZ, VoxelFacing2D::PositiveX, VoxelFacing2D::NegativeZ
			};
			const VoxelFacing2D facing = FACINGS[(value >> 6) & 0x3];
			const bool isFlippedAndSolid = (value & 0x100) != 0;
			const int heightStep = (value >> 9) & 0x7;
			const double yOffset = (mapType == MapType::Interior) ? ((heightStep * 8) / MIFUtils::CLASSIC_UNITS_PER_VOXEL) :
				(((heightStep * 32) - 8) / MIFUtils::CLASSIC_UNITS_PER_VOXEL);

			int textureID = (value & 0x3F) - 1;
			if (textureID < 0)
			{
				DebugLogWarningFormat("Invalid texture index \"%d\" for type 0xA voxel; defaulting to 0.", textureID);
				textureID = 0;
			}

			DovraShapeInitCache shapeInitCache = makeBoxInitCache(DovraVoxelType::Edge, yOffset);
			shapeInitCache.edgeFacing = facing;
			shapeInitCache.edgeFlipped = isFlippedAndSolid;
			VoxelTraitsDefinition traitsDef;
			traitsDef.initEdge(facing, isFlippedAndSolid);
			return addVoxelDefs(makeShapeDef(shapeInitCache, VoxelShapeScaleType::ScaledFromMin, ceilingScale),
				makeTextureDef({ textureID }, inf), makeShadingDef({ FragmentShaderType::AlphaTested }), std::move(traitsDef),
				levelInfoDef);
		}
		else if (kind == MAP1_DOOR_KIND)
		{
			FragmentShaderType fragmentShaderType;
			switch ((value >> 6) & 0x3)
			{
			case 0:
				fragmentShaderType = FragmentShaderType::AlphaTested;
				break;
			case 1:
				fragmentShaderType = FragmentShaderType::AlphaTestedWithVariableTexCoordUMin;
				break;
			case 2:
				fragmentShaderType = FragmentShaderType::AlphaTestedWithVariableTexCoordVMin;
				break;
			default:
				DebugLogWarningFormat("Unrecognized door type \"%d\", treating as splitting.", (value >> 4) & 0xC);
				fragmentShaderType = FragmentShaderType::AlphaTested;
				break;
			}

			return addVoxelDefs(makeShapeDef(makeBoxInitCache(DovraVoxelType::Door, 0.0), VoxelShapeScaleType::ScaledFromMin, ceilingScale),
				makeTextureDef({ (value & 0x3F) - 1 }, inf), makeShadingDef({ fragmentShaderType }),
				makeGeneralTraitsDef(DovraVoxelType::Door), levelInfoDef);
		}
		else if (kind == MAP1_DIAGONAL_KIND)
		{
			const bool isRightDiagonal = (value & 0x100) != 0;
			DovraShapeInitCache shapeInitCache = makeBoxInitCache(DovraVoxelType::Diagonal, 0.0);
			shapeInitCache.boxWidth = DIAGONAL_WIDTH;
			shapeInitCache.boxDepth = DIAGONAL_THICKNESS;
			shapeInitCache.boxYRotation = isRightDiagonal ? (Constants::PI / 4.0) : (-Constants::PI / 4.0);
			shapeInitCache.diagonalType = isRightDiagonal ? 0 : 1;
			return addVoxelDefs(makeShapeDef(shapeInitCache, VoxelShapeScaleType::ScaledFromMin, ceilingScale),
				makeTextureDef({ (value & 0xFF) - 1 }, inf), makeShadingDef({ FragmentShaderType::Opaque }),
				makeGeneralTraitsDef(DovraVoxelType::Diagonal), levelInfoDef);
		}
		else
		{
			DebugAssert(kind == MAP1_UNRECOGNIZED_KIND);
			DebugLogWarning("Unrecognized voxel type 0xC.");

			// Draws and collides with nothing.
			return addVoxelDefs(makeShapeDef(makeBoxInitCache(DovraVoxelType::None, 0.0), VoxelShapeScaleType::ScaledFromMin, ceilingScale),
				VoxelTextureDefinition(), VoxelShadingDefinition(), VoxelTraitsDefinition(), levelInfoDef);
		}
	}

	// The interior or gate that a transition texture leads to, if it is one here.
	std::optional<MapGenerationTransitionInfo> getMap1TransitionInfo(uint16_t value, MapType mapType, const INFFile &inf)
	{
		const int kind = value >> 12;
		const bool isEdge = kind == MAP1_EDGE_KIND;
		if (!isEdge && !isMap1SolidWall(value))
		{
			return std::nullopt;
		}

		const int textureID = isEdge ? ((value & 0x3F) - 1) : (((value >> 8) & 0x7F) - 1);
		std::optional<int> menuID;
		for (int i = 0; i < INFFile::KEYWORD_INDEX_COUNT; i++)
		{
			const std::optional<int> &menuTextureID = inf.getMenu(i);
			if (menuTextureID.has_value() && (*menuTextureID == textureID))
			{
				menuID = i;
				break;
			}
		}

		MapGenerationTransitionInfo transitionInfo;
		transitionInfo.menuID = menuID;
		if (mapType == MapType::Interior)
		{
			if (inf.getLevelUpIndex().has_value() && (*inf.getLevelUpIndex() == textureID))
			{
				transitionInfo.type = TransitionType::InteriorLevelChange;
				transitionInfo.isLevelUp = true;
			}
			else if (inf.getLevelDownIndex().has_value() && (*inf.getLevelDownIndex() == textureID))
			{
				transitionInfo.type = TransitionType::InteriorLevelChange;
				transitionInfo.isLevelUp = false;
			}
			else if (menuID.has_value())
			{
				transitionInfo.type = TransitionType::ExitInterior;
			}
			else
			{
				return std::nullopt;
			}

			return transitionInfo;
		}

		if (!menuID.has_value())
		{
			return std::nullopt;
		}

		using IT = DovraInteriorType;
		struct MenuTransition
		{
			TransitionType type;
			std::optional<DovraInteriorType> interiorType;
		};

		constexpr MenuTransition NONE = { TransitionType::None, std::nullopt };
		constexpr MenuTransition GATE = { TransitionType::CityGate, std::nullopt };
		constexpr auto enter = [](DovraInteriorType interiorType)
		{
			return MenuTransition { TransitionType::EnterInterior, interiorType };
		};

		const MenuTransition cityTransitions[INFFile::KEYWORD_INDEX_COUNT] =
		{
			enter(IT::Equipment), enter(IT::Tavern), enter(IT::MagesGuild), enter(IT::Temple), enter(IT::House), enter(IT::House),
			enter(IT::House), GATE, GATE, enter(IT::Mansion), NONE, enter(IT::Palace), enter(IT::Palace), enter(IT::Palace), NONE, NONE
		};

		const MenuTransition wildTransitions[INFFile::KEYWORD_INDEX_COUNT] =
		{
			NONE, enter(IT::WildDen), enter(IT::House), enter(IT::Tavern), enter(IT::Temple), enter(IT::WildKeep), GATE, GATE,
			enter(IT::Dungeon), enter(IT::Dungeon), NONE, NONE, NONE, NONE, NONE, NONE
		};

		const MenuTransition &menuTransition = (mapType == MapType::City) ? cityTransitions[*menuID] : wildTransitions[*menuID];
		if (menuTransition.type == TransitionType::None)
		{
			return std::nullopt;
		}

		transitionInfo.type = menuTransition.type;
		transitionInfo.interiorType = menuTransition.interiorType;
		return transitionInfo;
	}

	// The transition definition of a value at a voxel column, made once.
	int getOrAddTransitionDef(uint16_t value, const Int3 &voxel, const MapGenerationTransitionInfo &transitionInfo,
		const std::optional<uint32_t> &rulerSeed, const std::optional<bool> &rulerIsMale,
		const std::optional<bool> &palaceIsMainQuestDungeon, const std::optional<DovraCityType> &cityType,
		const LocationDungeonDefinition *dungeonDef, const std::optional<bool> &isArtifactDungeon, MapType mapType,
		const ExeData &exeData, LevelInfoDefinition *levelInfoDef, MapGeneration::TransitionMappingCache *transitionMappings)
	{
		const MapGeneration::TransitionMappingKey key { value, voxel.x, voxel.z };
		for (const auto &[existingKey, transitionDefID] : *transitionMappings)
		{
			if (existingKey == key)
			{
				return transitionDefID;
			}
		}

		TransitionDefinition transitionDef = MapGeneration::makeTransitionDef(transitionInfo, voxel, transitionInfo.menuID, rulerSeed,
			rulerIsMale, palaceIsMainQuestDungeon, cityType, dungeonDef, isArtifactDungeon, mapType, exeData);
		const int transitionDefID = levelInfoDef->addTransitionDef(std::move(transitionDef));
		transitionMappings->emplace_back(key, transitionDefID);
		return transitionDefID;
	}

	// The door definition of a door value; none for door type bits 3, which have no sounds.
	std::optional<int> tryGetOrAddDoorDef(uint16_t value, const INFFile &inf, LevelInfoDefinition *levelInfoDef,
		MapGeneration::DoorMappingCache *doorMappings)
	{
		const auto doorIter = doorMappings->find(value);
		if (doorIter != doorMappings->end())
		{
			return doorIter->second;
		}

		const int doorTypeBits = (value >> 6) & 0x3;
		DovraDoorType doorType;
		int openSoundIndex, closeSoundIndex;
		VoxelDoorCloseSoundType closeSoundType;
		switch (doorTypeBits)
		{
		case 0:
			doorType = DovraDoorType::Swinging;
			openSoundIndex = 6;
			closeSoundIndex = 5;
			closeSoundType = VoxelDoorCloseSoundType::OnClosed;
			break;
		case 1:
			doorType = DovraDoorType::Sliding;
			openSoundIndex = 14;
			closeSoundIndex = 14;
			closeSoundType = VoxelDoorCloseSoundType::OnClosing;
			break;
		case 2:
			doorType = DovraDoorType::Raising;
			openSoundIndex = 15;
			closeSoundIndex = 15;
			closeSoundType = VoxelDoorCloseSoundType::OnClosing;
			break;
		default:
			DebugLogWarningFormat("Unrecognized door type \"%d\", treating as splitting.", (value >> 4) & 0xC);
			DebugLogWarningFormat("Couldn't get open sound index for door type \"%d\".", doorTypeBits);
			return std::nullopt;
		}

		VoxelDoorDefinition doorDef;
		doorDef.init(doorType, inf.getSound(openSoundIndex), closeSoundType, inf.getSound(closeSoundIndex));
		const int doorDefID = levelInfoDef->addDoorDef(std::move(doorDef));
		doorMappings->emplace(value, doorDefID);
		return doorDefID;
	}

	// What making an entity definition from a flat needs besides the flat itself.
	struct FlatEntityContext
	{
		MapType mapType;
		const std::optional<DovraInteriorType> &interiorType;
		const std::optional<bool> &rulerIsMale;
		const INFFile &inf;
		const CharacterClassLibrary &charClassLibrary;
		const EntityDefinitionLibrary &entityDefLibrary;
		const BinaryAssetLibrary &binaryAssetLibrary;
		const ExeData &exeData;
		TextureManager &textureManager;
	};

	// The entity definition of a flat cell, made once per layer value (with the transition the flat leads
	// through, if any); none when the flat can't be made, which is logged and not cached.
	template<typename MakeTransitionDefIdFunc>
	std::optional<int> getOrMakeFlatEntityDefID(uint16_t value, int flatIndex, const FlatEntityContext &context,
		const MakeTransitionDefIdFunc &makeTransitionDefID, LevelInfoDefinition *outLevelInfoDef,
		MapGeneration::EntityMappingCache *entityMappings)
	{
		const auto entityIter = entityMappings->find(value);
		if (entityIter != entityMappings->end())
		{
			return entityIter->second;
		}

		const std::optional<int> transitionDefID = makeTransitionDefID();
		EntityDefinition entityDef;
		if (!MapGeneration::tryMakeEntityDefFromDovraFlat(flatIndex, context.mapType, context.interiorType, transitionDefID,
			context.rulerIsMale, context.inf, context.charClassLibrary, context.entityDefLibrary, context.binaryAssetLibrary,
			context.exeData, context.textureManager, &entityDef))
		{
			DebugLogWarningFormat("Couldn't make entity definition from FLAT %d with .INF \"%s\".", flatIndex,
				context.inf.getName().c_str());
			return std::nullopt;
		}

		const int entityDefID = outLevelInfoDef->addEntityDef(std::move(entityDef));
		entityMappings->emplace(value, entityDefID);
		return entityDefID;
	}
}

void MapGeneration::readDovraFLOR(const Span2D<const uint16_t> &flor, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
	const std::optional<bool> &rulerIsMale, const INFFile &inf, const CharacterClassLibrary &charClassLibrary,
	const EntityDefinitionLibrary &entityDefLibrary, const BinaryAssetLibrary &binaryAssetLibrary,
	TextureManager &textureManager, LevelDefinition *outLevelDef, LevelInfoDefinition *outLevelInfoDef,
	VoxelMappingCache *floorMappings, EntityMappingCache *entityMappings, ChasmMappingCache *chasmMappings)
{
	MapGeneration::readDovraFLOR(flor, mapType, interiorType, rulerIsMale, inf, charClassLibrary, entityDefLibrary,
		binaryAssetLibrary, binaryAssetLibrary.getExeData(), textureManager, outLevelDef, outLevelInfoDef, floorMappings,
		entityMappings, chasmMappings);
}

void MapGeneration::readDovraFLOR(const Span2D<const uint16_t> &flor, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
	const std::optional<bool> &rulerIsMale, const INFFile &inf, const CharacterClassLibrary &charClassLibrary,
	const EntityDefinitionLibrary &entityDefLibrary, const BinaryAssetLibrary &binaryAssetLibrary, const ExeData &exeData,
	TextureManager &textureManager, LevelDefinition *outLevelDef, LevelInfoDefinition *outLevelInfoDef,
	VoxelMappingCache *floorMappings, EntityMappingCache *entityMappings, ChasmMappingCache *chasmMappings)
{
	const double ceilingScale = getCeilingScale(inf);
	const FlatEntityContext flatContext { mapType, interiorType, rulerIsMale, inf, charClassLibrary, entityDefLibrary,
		binaryAssetLibrary, exeData, textureManager };
	const int layerWidth = flor.getViewWidth();
	const int layerDepth = flor.getViewHeight();
	for (int r = 0; r < layerDepth; r++)
	{
		for (int c = 0; c < layerWidth; c++)
		{
			const uint16_t value = flor.get(c, r);
			const int kind = value >> 8;
			const Int3 voxel(r, 0, c);

			auto voxelIter = floorMappings->find(value);
			if (voxelIter == floorMappings->end())
			{
				voxelIter = floorMappings->emplace(value, makeFlorVoxelDefs(kind, mapType, ceilingScale, inf, outLevelInfoDef)).first;
			}

			const DovraVoxelMappingEntry &entry = voxelIter->second;
			setVoxel(voxel, entry, outLevelDef);

			const int flatValue = value & 0xFF;
			if (flatValue != 0)
			{
				const int flatIndex = flatValue - 1;
				const std::optional<int> entityDefID = getOrMakeFlatEntityDefID(value, flatIndex, flatContext,
					[]() { return std::optional<int>(); }, outLevelInfoDef, entityMappings);

				// A failed flat leaves the cell's floor or chasm as it is.
				if (entityDefID.has_value())
				{
					outLevelDef->addEntity(*entityDefID, Double2(r + 0.5, c + 0.5));
				}
			}

			const VoxelTraitsDefinition &traitsDef = outLevelInfoDef->getVoxelTraitsDef(entry.traitsDefID);
			if (traitsDef.hasType(DovraVoxelType::Chasm))
			{
				auto chasmIter = chasmMappings->find(value);
				if (chasmIter == chasmMappings->end())
				{
					const VoxelTextureDefinition &textureDef = outLevelInfoDef->getVoxelTextureDef(entry.textureDefID);
					VoxelChasmDefinition chasmDef;
					chasmDef.initClassic(traitsDef.chasm.type, textureDef.getTextureAsset(0), textureManager);
					const int chasmDefID = outLevelInfoDef->addChasmDef(std::move(chasmDef));
					chasmIter = chasmMappings->emplace(value, chasmDefID).first;
				}

				outLevelDef->addChasm(chasmIter->second, voxel);
			}
		}
	}

	// What a floor becomes once faded away: water of this map's depth.
	int wetChasmTextureID = 0;
	if (inf.getWetChasmIndex().has_value())
	{
		wetChasmTextureID = *inf.getWetChasmIndex();
	}
	else
	{
		DebugLogError("Missing *WETCHASM index for floor replacement voxel info, defaulting to 0.");
	}

	VoxelTextureDefinition replacementTextureDef = makeTextureDef({ wetChasmTextureID }, inf);
	const TextureAsset replacementTextureAsset = replacementTextureDef.getTextureAsset(0);
	VoxelTraitsDefinition replacementTraitsDef;
	replacementTraitsDef.initChasm(DovraChasmType::Wet);
	const DovraVoxelMappingEntry replacementEntry = addVoxelDefs(
		makeShapeDef(makeBoxInitCache(DovraVoxelType::Chasm, getChasmYOffset(mapType)), VoxelShapeScaleType::UnscaledFromMax, ceilingScale),
		std::move(replacementTextureDef),
		makeAnimatedChasmShadingDef(),
		std::move(replacementTraitsDef), outLevelInfoDef);

	VoxelChasmDefinition replacementChasmDef;
	replacementChasmDef.initClassic(DovraChasmType::Wet, replacementTextureAsset, textureManager);
	const int replacementChasmDefID = outLevelInfoDef->addChasmDef(std::move(replacementChasmDef));

	outLevelDef->setFloorReplacementShapeDefID(replacementEntry.shapeDefID);
	outLevelDef->setFloorReplacementTextureDefID(replacementEntry.textureDefID);
	outLevelDef->setFloorReplacementShadingDefID(replacementEntry.shadingDefID);
	outLevelDef->setFloorReplacementTraitsDefID(replacementEntry.traitsDefID);
	outLevelDef->setFloorReplacementChasmDefID(replacementChasmDefID);
}

void MapGeneration::readDovraMAP2(const Span2D<const uint16_t> &map2, const INFFile &inf, LevelDefinition *outLevelDef,
	LevelInfoDefinition *outLevelInfoDef, VoxelMappingCache *map2Mappings)
{
	const double ceilingScale = getCeilingScale(inf);
	const int layerWidth = map2.getViewWidth();
	const int layerDepth = map2.getViewHeight();
	for (int r = 0; r < layerDepth; r++)
	{
		for (int c = 0; c < layerWidth; c++)
		{
			const uint16_t value = map2.get(c, r);
			if (value == 0)
			{
				continue;
			}

			auto voxelIter = map2Mappings->find(value);
			if (voxelIter == map2Mappings->end())
			{
				const int textureID = (value & 0x7F) - 1;
				const DovraVoxelMappingEntry entry = addVoxelDefs(
					makeShapeDef(makeBoxInitCache(DovraVoxelType::Wall, 0.0), VoxelShapeScaleType::ScaledFromMin, ceilingScale),
					makeTextureDef({ textureID, textureID, textureID }, inf),
					makeShadingDef({ FragmentShaderType::Opaque, FragmentShaderType::Opaque, FragmentShaderType::Opaque }),
					makeGeneralTraitsDef(DovraVoxelType::Wall), outLevelInfoDef);
				voxelIter = map2Mappings->emplace(value, entry).first;
			}

			// Bit 7 wins over bit 15.
			const int topY = ((value & 0x80) != 0) ? 3 : (((value & 0x8000) != 0) ? 4 : 2);
			for (int y = 2; y <= topY; y++)
			{
				setVoxel(Int3(r, y, c), voxelIter->second, outLevelDef);
			}
		}
	}
}

void MapGeneration::readDovraCeiling(const INFFile &inf, LevelDefinition *outLevelDef, LevelInfoDefinition *outLevelInfoDef)
{
	const std::optional<int> &ceilingTextureID = inf.getCeiling().textureIndex;
	const DovraVoxelMappingEntry entry = addVoxelDefs(
		makeShapeDef(makeBoxInitCache(DovraVoxelType::Ceiling, 0.0), VoxelShapeScaleType::ScaledFromMin, getCeilingScale(inf)),
		makeTextureDef({ ceilingTextureID.value_or(0) }, inf), makeShadingDef({ FragmentShaderType::Opaque }),
		makeGeneralTraitsDef(DovraVoxelType::Ceiling), outLevelInfoDef);

	for (int x = 0; x < outLevelDef->getWidth(); x++)
	{
		for (int z = 0; z < outLevelDef->getDepth(); z++)
		{
			setVoxel(Int3(x, 2, z), entry, outLevelDef);
		}
	}
}

void MapGeneration::readDovraMAP1(const Span2D<const uint16_t> &map1, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
	const std::optional<uint32_t> &rulerSeed, const std::optional<bool> &rulerIsMale,
	const std::optional<bool> &palaceIsMainQuestDungeon, const std::optional<DovraCityType> &cityType,
	const LocationDungeonDefinition *dungeonDef, const std::optional<bool> &isArtifactDungeon, const INFFile &inf,
	const CharacterClassLibrary &charClassLibrary, const EntityDefinitionLibrary &entityDefLibrary,
	const BinaryAssetLibrary &binaryAssetLibrary, TextureManager &textureManager, LevelDefinition *outLevelDef,
	LevelInfoDefinition *outLevelInfoDef, VoxelMappingCache *voxelMappings, EntityMappingCache *entityMappings,
	TransitionMappingCache *transitionMappings, DoorMappingCache *doorMappings)
{
	MapGeneration::readDovraMAP1(map1, mapType, interiorType, rulerSeed, rulerIsMale, palaceIsMainQuestDungeon, cityType, dungeonDef,
		isArtifactDungeon, inf, charClassLibrary, entityDefLibrary, binaryAssetLibrary, binaryAssetLibrary.getExeData(), textureManager,
		outLevelDef, outLevelInfoDef, voxelMappings, entityMappings, transitionMappings, doorMappings);
}

void MapGeneration::readDovraMAP1(const Span2D<const uint16_t> &map1, MapType mapType, const std::optional<DovraInteriorType> &interiorType,
	const std::optional<uint32_t> &rulerSeed, const std::optional<bool> &rulerIsMale,
	const std::optional<bool> &palaceIsMainQuestDungeon, const std::optional<DovraCityType> &cityType,
	const LocationDungeonDefinition *dungeonDef, const std::optional<bool> &isArtifactDungeon, const INFFile &inf,
	const CharacterClassLibrary &charClassLibrary, const EntityDefinitionLibrary &entityDefLibrary,
	const BinaryAssetLibrary &binaryAssetLibrary, const ExeData &exeData, TextureManager &textureManager,
	LevelDefinition *outLevelDef, LevelInfoDefinition *outLevelInfoDef, VoxelMappingCache *voxelMappings,
	EntityMappingCache *entityMappings, TransitionMappingCache *transitionMappings, DoorMappingCache *doorMappings)
{
	if ((mapType != MapType::Interior) && (mapType != MapType::City) && (mapType != MapType::Wilderness))
	{
		crashNotImplemented(__FILE__, __LINE__, static_cast<int>(mapType));
	}

	const double ceilingScale = getCeilingScale(inf);
	const FlatEntityContext flatContext { mapType, interiorType, rulerIsMale, inf, charClassLibrary, entityDefLibrary,
		binaryAssetLibrary, exeData, textureManager };
	const int layerWidth = map1.getViewWidth();
	const int layerDepth = map1.getViewHeight();
	for (int r = 0; r < layerDepth; r++)
	{
		for (int c = 0; c < layerWidth; c++)
		{
			const uint16_t value = map1.get(c, r);
			if (value == 0)
			{
				continue;
			}

			const int kind = value >> 12;
			const Int3 voxel(r, 1, c);
			if (kind == MAP1_FLAT_KIND)
			{
				const int flatIndex = value & 0xFF;
				// In the wilderness one flat is a dungeon entrance, whose entity leads through a transition.
				const auto makeTransitionDefID = [&]()
				{
					std::optional<int> transitionDefID;
					if ((mapType == MapType::Wilderness) && (flatIndex == WILD_DUNGEON_FLAT_INDEX))
					{
						MapGenerationTransitionInfo transitionInfo;
						transitionInfo.type = TransitionType::EnterInterior;
						transitionInfo.interiorType = DovraInteriorType::Dungeon;
						transitionDefID = getOrAddTransitionDef(value, voxel, transitionInfo, rulerSeed, rulerIsMale,
							palaceIsMainQuestDungeon, cityType, dungeonDef, isArtifactDungeon, mapType, exeData, outLevelInfoDef,
							transitionMappings);
					}

					return transitionDefID;
				};

				const std::optional<int> entityDefID = getOrMakeFlatEntityDefID(value, flatIndex, flatContext, makeTransitionDefID,
					outLevelInfoDef, entityMappings);

				if (entityDefID.has_value())
				{
					outLevelDef->addEntity(*entityDefID, Double2(r + 0.5, c + 0.5));
				}

				continue;
			}

			if (kind >= 0xE)
			{
				// No such voxel kind exists in the game's levels; the level is still built without it.
				DebugLogErrorFormat("Unsupported voxel type 0x%X in MAP1 value 0x%04X at (%d, %d) of .INF \"%s\".", kind, value,
					voxel.x, voxel.z, inf.getName().c_str());
				continue;
			}

			auto voxelIter = voxelMappings->find(value);
			if (voxelIter == voxelMappings->end())
			{
				const DovraVoxelMappingEntry entry = makeMap1VoxelDefs(value, mapType, ceilingScale, inf, exeData, outLevelInfoDef);
				voxelIter = voxelMappings->emplace(value, entry).first;
			}

			setVoxel(voxel, voxelIter->second, outLevelDef);

			const std::optional<MapGenerationTransitionInfo> transitionInfo = getMap1TransitionInfo(value, mapType, inf);
			if (transitionInfo.has_value())
			{
				const int transitionDefID = getOrAddTransitionDef(value, voxel, *transitionInfo, rulerSeed, rulerIsMale,
					palaceIsMainQuestDungeon, cityType, dungeonDef, isArtifactDungeon, mapType, exeData, outLevelInfoDef,
					transitionMappings);
				outLevelDef->addTransition(transitionDefID, voxel);
			}

			if (kind == MAP1_DOOR_KIND)
			{
				const std::optional<int> doorDefID = tryGetOrAddDoorDef(value, inf, outLevelInfoDef, doorMappings);
				if (doorDefID.has_value())
				{
					outLevelDef->addDoor(*doorDefID, voxel);
				}
			}
		}
	}
}
