#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Rendering/RenderDrawCommandList.h"
#include "Rendering/RenderFrameSettings.h"
#include "Rendering/Renderer.h"
#include "Rendering/Sdl2DSoft3DRenderBackend.h"
#include "Rendering/Window.h"
#include "Time/ClockLibrary.h"
#include "UI/UiDrawCommandList.h"
#include "kit/ColWriter.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/RawTileWriter.h"
#include "kit/SyntheticVoxelMap.h"
#include "kit/VoxelRenderScene.h"

using TestKit::SyntheticVoxelMap;

namespace
{
	constexpr int WINDOW_WIDTH = 320;
	constexpr int WINDOW_HEIGHT = 200;

	// Every texture one palette index of its own; the light tables leave indices as they are.
	constexpr uint8_t FLOOR_COLOR = 10;
	constexpr uint8_t WALL_COLOR = 20;
	constexpr uint8_t DIAGONAL_COLOR = 40;
	constexpr uint8_t DOOR_COLOR = 50;
	constexpr uint8_t CHASM_WALL_COLOR = 60;
	constexpr uint8_t DRY_CHASM_FLOOR_COLOR = 112; // Every dry chasm's.

	void writeFlatImg(const TestKit::GameFolder &folder, const std::string &name, uint8_t paletteIndex)
	{
		TestKit::ImgWriter::Image image;
		image.width = 8;
		image.height = 8;
		image.pixels.assign(64, paletteIndex);
		folder.writeFile(name, TestKit::ImgWriter::write(image));
	}

	// The voxel render manager's frame drawn by the software backend into a window of the dummy video driver.
	class RenderVoxelChunkManagerFrameTest : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		Window window;
		std::unique_ptr<Renderer> renderer;
		Sdl2DSoft3DRenderBackend *backend = nullptr; // Owned by the renderer.
		TextureManager textureManager;
		TestKit::VoxelRenderScene scene;
		SyntheticVoxelMap map;
		const Int3 diagonalVoxel = Int3(5, 1, 6), doorVoxel = Int3(11, 1, 6), chasmVoxel = Int3(8, 0, 8);

		RenderVoxelChunkManagerFrameTest() : map(16, 3, 16) {}

		void SetUp() override
		{
			std::vector<uint8_t> colors;
			for (int i = 0; i < 256; i++)
			{
				colors.insert(colors.end(), { static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7) });
			}

			std::vector<std::vector<uint8_t>> lightTables(13, std::vector<uint8_t>(256));
			for (std::vector<uint8_t> &table : lightTables)
			{
				for (int i = 0; i < 256; i++)
				{
					table[i] = static_cast<uint8_t>(i);
				}
			}

			this->folder.writeFile("PAL.COL", TestKit::ColWriter::write(colors));
			this->folder.writeFile("NORMAL.LGT", TestKit::RawTileWriter::writeLgt(lightTables));
			this->folder.writeFile("FOG.LGT", TestKit::RawTileWriter::writeLgt(lightTables));
			writeFlatImg(this->folder, SyntheticVoxelMap::FLOOR_TEXTURE, FLOOR_COLOR);
			writeFlatImg(this->folder, "WALL.IMG", WALL_COLOR);
			writeFlatImg(this->folder, "DIAG.IMG", DIAGONAL_COLOR);
			writeFlatImg(this->folder, "DOOR.IMG", DOOR_COLOR);
			writeFlatImg(this->folder, SyntheticVoxelMap::FLOOR_REPLACEMENT_WALL_TEXTURE, CHASM_WALL_COLOR);

			ASSERT_TRUE(this->window.init(WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, true, RenderBackendType::Sdl2DSoft3D));
			this->renderer = std::make_unique<Renderer>(
			    [this](RenderBackendType)
			    {
				    auto softwareBackend = std::make_unique<Sdl2DSoft3DRenderBackend>();
				    this->backend = softwareBackend.get();
				    return softwareBackend;
			    });

			ASSERT_TRUE(this->renderer->init(
			    &this->window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"));
			this->scene.sceneManager.init(this->textureManager, *this->renderer);
			this->scene.sceneManager.updateGameWorldPalette(true, WeatherType::Clear, false, 0.5, this->textureManager, ExeData(),
			                                                ClockLibrary());
			this->scene.init(*this->renderer);
			this->scene.aspectRatio = static_cast<double>(WINDOW_WIDTH) / static_cast<double>(WINDOW_HEIGHT);

			// A room with a wall across its far end, a diagonal, a swinging door and a dry chasm in its floor.
			const int wall = this->map.addSet(DovraVoxelType::Wall, { TextureAsset("WALL.IMG") });
			const int diagonal = this->map.addSet(DovraVoxelType::Diagonal, { TextureAsset("DIAG.IMG") });
			const int door = this->map.addSet(DovraVoxelType::Door, { TextureAsset("DOOR.IMG") }, { FragmentShaderType::AlphaTested });
			const int chasm = this->map.addChasmSet(DovraChasmType::Dry, TextureAsset(SyntheticVoxelMap::FLOOR_REPLACEMENT_WALL_TEXTURE));
			this->map.fill(Int3(0, 0, 0), Int3(15, 0, 15), SyntheticVoxelMap::FLOOR_SET);
			this->map.fill(Int3(0, 1, 12), Int3(15, 1, 12), wall);
			this->map.set(this->diagonalVoxel, diagonal);
			this->map.setDoor(this->doorVoxel, door, this->map.addDoorDef(DovraDoorType::Swinging));
			this->map.setChasm(this->chasmVoxel, chasm, 0);
		}

		// The scene goes before the renderer that its textures belong to.
		void TearDown() override { this->scene.shutdown(*this->renderer); }

		void draw(const Double3 &eye, double yaw, double pitch)
		{
			this->scene.frame(this->map.map, 0, eye, yaw, pitch, this->textureManager, *this->renderer);

			RenderDrawCommandList drawCommandList;
			drawCommandList.addDrawCalls(this->scene.sceneManager.renderVoxelChunkManager.getDrawCalls());
			const SceneManager &sceneManager = this->scene.sceneManager;
			RenderFrameSettings frameSettings;
			frameSettings.init(Color(0, 0, 0, 255), 1.0, -1, 0, 0.0, sceneManager.gameWorldPaletteTextureRef.getID(),
			                   sceneManager.normalLightTableDaytimeTextureRef.getID(), sceneManager.ditherTextureRefs[0].getID(), -1, 0,
			                   DitheringMode::None);
			this->renderer->submitFrame(drawCommandList, UiDrawCommandList(), this->scene.camera, frameSettings);
		}

		// The palette index drawn where a world point lands on the screen.
		int probe(const Double3 &worldPoint) const
		{
			const RenderCamera &camera = this->scene.camera;
			const Double3 point = worldPoint - camera.floatingOriginPoint;
			const Double4 clip = camera.viewProjMatrix * Double4(point.x, point.y, point.z, 1.0);
			EXPECT_GT(clip.w, 0.0);
			const Buffer2D<uint8_t> &paletteIndices = this->backend->getSoftwareRenderer().paletteIndexBuffer;
			const int x = static_cast<int>(std::floor(((clip.x / clip.w) * 0.5 + 0.5) * paletteIndices.getWidth()));
			const int y = static_cast<int>(std::floor((0.5 - (clip.y / clip.w) * 0.5) * paletteIndices.getHeight()));
			if ((x < 0) || (y < 0) || (x >= paletteIndices.getWidth()) || (y >= paletteIndices.getHeight()))
			{
				ADD_FAILURE() << "Off screen: " << x << ", " << y;
				return -1;
			}

			return paletteIndices.get(x, y);
		}
	};
} // namespace

TEST_F(RenderVoxelChunkManagerFrameTest, ProbesFindEveryVoxelKind)
{
	const Double3 eye(8.5, 1.6, 2.5);
	const Double3 doorWestFace(11.05, 1.5, 6.5);
	this->draw(eye, 0.0, 0.0);
	EXPECT_EQ(WALL_COLOR, this->probe(Double3(8.5, 1.6, 12.0))); // Straight ahead.
	EXPECT_EQ(FLOOR_COLOR, this->probe(Double3(8.5, 1.0, 4.0))); // Below.
	EXPECT_EQ(DIAGONAL_COLOR, this->probe(Double3(5.5, 1.5, 6.5)));
	EXPECT_EQ(DOOR_COLOR, this->probe(Double3(11.5, 1.5, 6.0))); // Its -Z face.
	EXPECT_EQ(DOOR_COLOR, this->probe(doorWestFace));

	// Fully open, the door's -X face has swung out of view of the wall behind it.
	VoxelDoorAnimationInstance doorAnim;
	doorAnim.init(this->doorVoxel.x, this->doorVoxel.y, this->doorVoxel.z, 0.0, 1.0, VoxelDoorAnimationInstance::StateType::Open);
	this->scene.sceneManager.voxelChunkManager.getChunkAtPosition(Int2(0, 0)).addDoorAnimInst(std::move(doorAnim));
	this->draw(eye, 0.0, 0.0);
	EXPECT_EQ(WALL_COLOR, this->probe(doorWestFace));

	// Looking down into the chasm: its floor at the bottom, its far wall above that, the room's floor beyond.
	this->draw(Double3(8.5, 1.6, 7.8), 0.0, -60.0);
	EXPECT_EQ(DRY_CHASM_FLOOR_COLOR, this->probe(Double3(8.5, 0.0, 8.5)));
	EXPECT_EQ(CHASM_WALL_COLOR, this->probe(Double3(8.5, 0.5, 8.99)));
	EXPECT_EQ(FLOOR_COLOR, this->probe(Double3(8.5, 1.0, 9.5)));
}
