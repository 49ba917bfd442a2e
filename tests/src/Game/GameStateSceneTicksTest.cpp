#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/BinaryAssetLibrary.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Game/RenderStageUtils.h"
#include "GameSceneTestUtils.h"
#include "Rendering/RenderLight.h"
#include "Sky/SkyGenerationExteriorInfo.h"
#include "Voxels/VoxelDoorAnimationInstance.h"
#include "Voxels/VoxelFadeAnimationInstance.h"
#include "World/DovraWildUtils.h"
#include "World/MapGenerationWildInfo.h"
#include "WorldMap/LocationDefinition.h"
#include "WorldMap/ProvinceDefinition.h"
#include "WorldMap/ProvinceLibrary.h"
#include "kit/RecordingRenderBackend.h"

namespace
{
	using namespace GameSceneTest;

	// The fixture, also able to enter the active wilderness again under a dungeon location of its province.
	class GameStateSceneTicksTest : public SceneFixture
	{
	protected:
		void reenterWildernessUnderDungeon()
		{
			GameState &gameState = this->gameState();
			const ProvinceDefinition &provinceDef = ProvinceLibrary::getInstance().getDefinition(gameState.getProvinceIndex());
			int dungeonIndex = -1;
			for (int i = provinceDef.getLocationCount() - 1; i >= 0; i--)
			{
				dungeonIndex = (provinceDef.getLocationDef(i).getType() == LocationDefinitionType::Dungeon) ? i : dungeonIndex;
			}

			ASSERT_GE(dungeonIndex, 0);
			const LocationCityDefinition &cityDef = gameState.getLocationDefinition().getCityDef();
			std::optional<Buffer2D<uint8_t>> wildBlockIDs =
			    DovraWildUtils::generateWildernessIndices(cityDef.wildSeed, BinaryAssetLibrary::getInstance().getExeData().wilderness);
			ASSERT_TRUE(wildBlockIDs.has_value());
			MapGenerationWildInfo wildInfo;
			wildInfo.wildBlockIDs = std::move(*wildBlockIDs);
			wildInfo.cityDef = &cityDef;
			wildInfo.citySeed = cityDef.citySeed;
			const WeatherDefinition weatherDef = gameState.getWeatherDefinition();
			SkyGenerationExteriorInfo skyInfo;
			skyInfo.init(static_cast<uint32_t>(cityDef.climateType), weatherDef.type, false, gameState.getDate().day, 0, cityDef.citySeed,
			             cityDef.skySeed, provinceDef.hasAnimatedDistantLand());
			MapDefinition mapDef;
			ASSERT_TRUE(mapDef.initWild(wildInfo, skyInfo, this->game().textureManager));
			gameState.queueMapDefChange(std::move(mapDef), CoordInt2(Int2(32, 32), Int2::Zero), std::nullopt, Int2::Zero,
			                            GameState::WorldMapLocationIDs { gameState.getProvinceIndex(), dungeonIndex }, true, weatherDef);
			const std::string log = this->apply();
			EXPECT_EQ(log.find("rror"), std::string::npos) << log;
		}
	};

	using DoorState = VoxelDoorAnimationInstance::StateType;

	const Int3 NEAR_DOOR(16, 1, 16);        // In the player's own column at the start point.
	const Int3 FAR_SHUT_DOOR(20, 1, 20);    // Sounds once shut.
	const Int3 FAR_CLOSING_DOOR(22, 1, 20); // Sounds as it starts to close.
	const Int3 FADING_FLOOR(30, 0, 30);

	// The two-level interior with three doors on its first level: the one in the player's column and the far
	// one sound when shut, the other far one as it starts to close.
	void addDoors(MapDefinition &mapDef)
	{
		LevelInfoDefinition &levelInfo = mapDef.getLevelInfo(mapDef.getLevelInfoMappings()[0]);
		VoxelDoorDefinition shutDoor, closingDoor;
		shutDoor.init(DovraDoorType::Swinging, DOOR_SHUT_SOUND, VoxelDoorCloseSoundType::OnClosed, DOOR_SHUT_SOUND);
		closingDoor.init(DovraDoorType::Sliding, DOOR_CLOSING_SOUND, VoxelDoorCloseSoundType::OnClosing, DOOR_CLOSING_SOUND);
		const int shutDoorID = levelInfo.addDoorDef(std::move(shutDoor));
		const int closingDoorID = levelInfo.addDoorDef(std::move(closingDoor));
		LevelDefinition &level = mapDef.getLevel(0);
		level.addDoor(shutDoorID, NEAR_DOOR);
		level.addDoor(shutDoorID, FAR_SHUT_DOOR);
		level.addDoor(closingDoorID, FAR_CLOSING_DOOR);
	}

	const VoxelDoorAnimationInstance &getDoorAnim(const VoxelChunk &chunk, const Int3 &voxel)
	{
		const int index = chunk.tryGetDoorAnimInstIndex(voxel.x, voxel.y, voxel.z);
		EXPECT_GE(index, 0) << voxel.toString();
		return chunk.getDoorAnimInsts()[std::max(index, 0)];
	}
} // namespace

// Through the game state's voxel tick on a map built from a MIF: a zero step moves no door, yet the doors 3 or
// more units from the player's eye start closing, and each sounds by its own rule; a finished fade turns a floor
// into the chunk's floor replacement.
TEST_F(GameStateSceneTicksTest, TheVoxelTickClosesFarDoorsAtAZeroStepAndReplacesFadedFloors)
{
	this->enter(STAIRS);
	MapDefinition mapDef = this->makeStairsInterior();
	addDoors(mapDef);
	this->gameState().queueMapDefChange(std::move(mapDef), std::nullopt, std::nullopt, Int2::Zero, std::nullopt, true, std::nullopt);
	this->apply();

	VoxelChunk &chunk = this->scene().voxelChunkManager.getChunkAtPosition(Int2(0, 0));
	for (const Int3 &door : { NEAR_DOOR, FAR_SHUT_DOOR, FAR_CLOSING_DOOR })
	{
		VoxelDoorAnimationInstance animInst;
		animInst.initOpening(door.x, door.y, door.z, 1.3);
		chunk.addDoorAnimInst(std::move(animInst));
	}

	VoxelFadeAnimationInstance fadeInst;
	fadeInst.init(FADING_FLOOR.x, FADING_FLOOR.y, FADING_FLOOR.z, 1.0);
	chunk.addFadeAnimInst(std::move(fadeInst));
	const VoxelChunk::VoxelShapeDefID floorShapeDefID = chunk.getShapeDefID(FADING_FLOOR.x, FADING_FLOOR.y, FADING_FLOOR.z);
	ASSERT_NE(floorShapeDefID, chunk.floorReplacementShapeDefID);

	AudioManager &audioManager = this->game().audioManager;
	std::string log = captureStderr([this]() { this->gameState().tickVoxels(0.0, this->game()); });
	EXPECT_EQ(getDoorAnim(chunk, NEAR_DOOR).stateType, DoorState::Opening);
	for (const Int3 &door : { FAR_SHUT_DOOR, FAR_CLOSING_DOOR })
	{
		EXPECT_EQ(getDoorAnim(chunk, door).stateType, DoorState::Closing) << door.toString();
		EXPECT_EQ(getDoorAnim(chunk, door).percentOpen, 0.0) << door.toString();
	}

	EXPECT_TRUE(audioManager.anyPlayingSounds(DOOR_CLOSING_SOUND)) << log;
	EXPECT_FALSE(audioManager.anyPlayingSounds(DOOR_SHUT_SOUND));
	EXPECT_EQ(chunk.getShapeDefID(FADING_FLOOR.x, FADING_FLOOR.y, FADING_FLOOR.z), floorShapeDefID);

	// The next step shuts the far doors and ends the fade.
	log = captureStderr([this]() { this->gameState().tickVoxels(1.0, this->game()); });
	EXPECT_EQ(getDoorAnim(chunk, FAR_SHUT_DOOR).stateType, DoorState::Closed);
	EXPECT_TRUE(audioManager.anyPlayingSounds(DOOR_SHUT_SOUND)) << log;
	EXPECT_EQ(getDoorAnim(chunk, NEAR_DOOR).stateType, DoorState::Open);

	EXPECT_EQ(chunk.getShapeDefID(FADING_FLOOR.x, FADING_FLOOR.y, FADING_FLOOR.z), chunk.floorReplacementShapeDefID);
	EXPECT_EQ(chunk.getTraitsDefID(FADING_FLOOR.x, FADING_FLOOR.y, FADING_FLOOR.z), chunk.floorReplacementTraitsDefID);
	VoxelChunk::VoxelChasmDefID chasmDefID = -1;
	ASSERT_TRUE(chunk.tryGetChasmDefID(FADING_FLOOR.x, FADING_FLOOR.y, FADING_FLOOR.z, &chasmDefID));
	EXPECT_EQ(chasmDefID, chunk.floorReplacementChasmDefID);
}

// What entity population learns of the place: citizens only in a city or its wilderness, the city type of a
// city location even in one of its interiors, the interior type only inside. A wilderness entered under a
// dungeon location has neither citizens nor a city type.
TEST_F(GameStateSceneTicksTest, EntityGenerationFollowsTheMapAndTheLocation)
{
	struct Case
	{
		Place place;
		bool underDungeonLocation;
		bool hasCitizens;
		bool hasCityType;
		int interiorType;
	};

	const Case cases[] = {
		{ CITY, false, true, true, 0 },
		{ WILD, false, true, true, 0 },
		{ WILD, true, false, false, 0 },
		{ CITY_INTERIOR, false, false, true, static_cast<int>(DovraInteriorType::Equipment) },
		{ STAIRS, false, false, false, static_cast<int>(DovraInteriorType::Dungeon) },
	};

	const EntityDefinitionLibrary &entityDefLibrary = EntityDefinitionLibrary::getInstance();
	for (const Case &testCase : cases)
	{
		this->enter(testCase.place);
		if (testCase.underDungeonLocation)
		{
			this->reenterWildernessUnderDungeon();
			ASSERT_EQ(this->gameState().getLocationDefinition().getType(), LocationDefinitionType::Dungeon);
		}

		GameState &gameState = this->gameState();
		const LocationDefinition &locationDef = gameState.getLocationDefinition();
		const EntityGenInfo genInfo = gameState.makeEntityGenInfo(7);
		EXPECT_EQ(genInfo.playerLevel, 7);
		EXPECT_EQ(genInfo.cityType, testCase.hasCityType ? static_cast<int>(locationDef.getCityDef().cityType) : 0) << testCase.place.name;
		EXPECT_EQ(genInfo.interiorType, testCase.interiorType) << testCase.place.name;
		EXPECT_EQ(genInfo.levelIndex, gameState.getActiveLevelIndex());
		EXPECT_EQ(genInfo.provinceID, gameState.getProvinceIndex());

		bool areDefsMissing = true;
		const std::optional<CitizenGenInfo> citizenGenInfo = gameState.makeCitizenGenInfo(entityDefLibrary, &areDefsMissing);
		EXPECT_FALSE(areDefsMissing);
		ASSERT_EQ(citizenGenInfo.has_value(), testCase.hasCitizens) << testCase.place.name;
		if (citizenGenInfo.has_value())
		{
			EXPECT_EQ(citizenGenInfo->maleEntityDef, &entityDefLibrary.getDefinition(citizenGenInfo->maleEntityDefID));
			EXPECT_TRUE(citizenGenInfo->maleEntityDef->citizen.male);
			EXPECT_FALSE(citizenGenInfo->femaleEntityDef->citizen.male);
			EXPECT_EQ(citizenGenInfo->raceID, gameState.getProvinceIndex());
			EXPECT_GT(this->scene().entityChunkManager.getCitizenIDs().getCount(), 0);

			// A library without this climate's citizens costs the scene its citizens, not the game.
			const EntityDefinitionLibrary emptyLibrary;
			EXPECT_FALSE(gameState.makeCitizenGenInfo(emptyLibrary, &areDefsMissing).has_value());
			EXPECT_TRUE(areDefsMissing);
		}
		else
		{
			EXPECT_EQ(this->scene().entityChunkManager.getCitizenIDs().getCount(), 0);
		}
	}
}

// The player's light follows the camera with the radii of the scene's fog, which the rendering tick decides
// from the weather and the time of day; without the option no light stands at the camera.
TEST_F(GameStateSceneTicksTest, ThePlayerLightTakesTheFogRadiiOfTheRenderingTick)
{
	struct Case
	{
		DovraWeatherType weatherType;
		WeatherType expectedWeatherType;
		int hour;
		bool playerHasLight;
		std::optional<std::pair<double, double>> radii; // Start and end; none without a player light.
	};

	const std::pair<double, double> clearRadii(RenderLightManager::PLAYER_START_RADIUS, RenderLightManager::PLAYER_END_RADIUS);
	const std::pair<double, double> fogRadii(RenderLightManager::PLAYER_FOG_START_RADIUS, RenderLightManager::PLAYER_FOG_END_RADIUS);
	const Case cases[] = {
		{ DovraWeatherType::Clear, WeatherType::Clear, 12, true, clearRadii },
		{ DovraWeatherType::Rain, WeatherType::Rain, 12, true, clearRadii },
		{ DovraWeatherType::Overcast, WeatherType::Overcast, 12, true, fogRadii },
		{ DovraWeatherType::Overcast, WeatherType::Overcast, 2, true, clearRadii }, // Daytime fog only.
		{ DovraWeatherType::Overcast, WeatherType::Overcast, 12, false, std::nullopt },
	};

	// The city is entered again only when the weather changes.
	std::optional<DovraWeatherType> enteredWeatherType;
	for (const Case &testCase : cases)
	{
		const std::string label = std::to_string(static_cast<int>(testCase.weatherType)) + " at " + std::to_string(testCase.hour);
		if (testCase.weatherType != enteredWeatherType)
		{
			this->queue(CITY, testCase.weatherType);
			this->apply();
			enteredWeatherType = testCase.weatherType;
		}

		ASSERT_EQ(this->gameState().getWeatherDefinition().type, testCase.expectedWeatherType) << label;
		this->gameState().getClock().init(testCase.hour, 0, 0);
		this->game().options.setMisc_PlayerHasLight(testCase.playerHasLight);

		const Player &player = this->game().player;
		const RenderCamera camera =
		    RenderStageUtils::makeSceneCamera(player.getEyePosition(), player.yaw, player.pitch, this->game().options, this->game().window);
		captureStderr([&]() { this->gameState().tickRendering(0.0, camera, false, this->game()); });

		const RenderLightManager &lightManager = this->scene().renderLightManager;
		const TestKit::RecordingRenderBackend::BufferRecord *record =
		    this->booted.backend->tryGetUniformBuffer(lightManager.getVisibleLightsBufferID());
		ASSERT_NE(record, nullptr);
		std::vector<RenderLight> lights(static_cast<size_t>(lightManager.getVisibleLightCount()));
		if (!lights.empty())
		{
			std::memcpy(lights.data(), record->bytes.data(), lights.size() * sizeof(RenderLight));
		}

		const RenderLight *playerLight = nullptr;
		for (const RenderLight &light : lights)
		{
			playerLight = (light.position == camera.floatingWorldPoint) ? &light : playerLight;
		}

		ASSERT_EQ(playerLight != nullptr, testCase.radii.has_value()) << label;
		if (playerLight != nullptr)
		{
			EXPECT_EQ(playerLight->startRadius, testCase.radii->first) << label;
			EXPECT_EQ(playerLight->endRadius, testCase.radii->second) << label;
		}
	}
}
