#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureManager.h"
#include "Voxels/DovraVoxelUtils.h"
#include "Voxels/VoxelChasmDefinition.h"
#include "kit/GameFolder.h"
#include "kit/LevelLayerKit.h"
#include "kit/RawTileWriter.h"
#include "kit/TestPatterns.h"

TEST(DovraVoxelUtils, InfVoxelTexturesFallBackToTheFirst)
{
	const INFFile inf = TestKit::makeInf({ "@WALLS", "A.IMG", "SET.SET #3" });

	struct Case
	{
		int id;
		std::string filename;
		int setIndex;
		bool warns;
	};

	const Case cases[] =
	{
		{ 0, "A.IMG", -1, false },
		{ 2, "SET.SET", 1, false },
		{ 3, "SET.SET", 2, false },
		{ 4, "A.IMG", -1, true },
		{ -1, "A.IMG", -1, true },
	};

	for (const Case &c : cases)
	{
		std::string filename;
		int setIndex = -5;
		const std::string log = TestKit::captureStderr([&]()
		{
			filename = DovraVoxelUtils::getVoxelTextureFilename(c.id, inf);
			setIndex = DovraVoxelUtils::getVoxelTextureSetIndex(c.id, inf);
		});

		EXPECT_EQ(c.filename, filename) << c.id;
		EXPECT_EQ(c.setIndex, setIndex) << c.id;
		const std::string idText = "\"" + std::to_string(c.id) + "\"";
		EXPECT_EQ(c.warns ? 1 : 0, TestKit::countOccurrences(log, "Warning: Invalid .INF voxel texture ID " + idText + ", defaulting to filename at index 0.")) << log;
		EXPECT_EQ(c.warns ? 1 : 0, TestKit::countOccurrences(log, "Warning: Invalid .INF voxel texture ID " + idText + ", defaulting to .SET index at index 0.")) << log;
		EXPECT_EQ(TextureAsset(c.filename, c.setIndex), DovraVoxelUtils::makeVoxelTextureAsset(c.id, inf));
	}

	// A file without voxel textures has nothing to fall back to.
	const INFFile empty = TestKit::makeInf({ "@SOUND" });
	std::string filename = "x";
	int setIndex = 0;
	TestKit::captureStderr([&]()
	{
		filename = DovraVoxelUtils::getVoxelTextureFilename(0, empty);
		setIndex = DovraVoxelUtils::getVoxelTextureSetIndex(0, empty);
	});

	EXPECT_EQ("", filename);
	EXPECT_EQ(-1, setIndex);
}

TEST(VoxelChasmDefinition, ClassicChasmsTakeTheirFramesFromTheTextureManager)
{
	TestKit::GameFolder folder;
	const std::vector<uint8_t> screen(320 * 100, 3);
	folder.writeFile("WATERANI.RCI", TestKit::RawTileWriter::writeRci({ screen, screen }));
	TextureManager textureManager;
	const TextureAsset wall("CHASM.IMG", -1);

	VoxelChasmDefinition wet;
	wet.initClassic(DovraChasmType::Wet, wall, textureManager);
	ASSERT_EQ(VoxelChasmDefinition::AnimationType::Animated, wet.animType);
	ASSERT_EQ(2, wet.animated.textureAssets.getCount());
	EXPECT_EQ(TextureAsset("WATERANI.RCI", 1), wet.animated.textureAssets.get(1));

	const std::vector<TextureAsset> frames = { TextureAsset("WATERANI.RCI", 0), TextureAsset("WATERANI.RCI", 1) };
	VoxelChasmDefinition fromFrames;
	fromFrames.initClassic(DovraChasmType::Wet, wall, Span<const TextureAsset>(frames.data(), 2));
	EXPECT_TRUE(wet == fromFrames);

	VoxelChasmDefinition dry;
	dry.initClassic(DovraChasmType::Dry, wall, textureManager);
	EXPECT_EQ(VoxelChasmDefinition::AnimationType::SolidColor, dry.animType);
	EXPECT_EQ(112, dry.solidColor.paletteIndex);

	// Without its animation file a lava chasm still hurts and glows, with no frames.
	VoxelChasmDefinition lava;
	const std::string log = TestKit::captureStderr([&]() { lava.initClassic(DovraChasmType::Lava, wall, textureManager); });
	EXPECT_NE(std::string::npos, log.find("LAVAANI.RCI")) << log;
	EXPECT_EQ(VoxelChasmDefinition::AnimationType::Animated, lava.animType);
	EXPECT_EQ(0, lava.animated.textureAssets.getCount());
	EXPECT_TRUE(lava.isDamaging);
	EXPECT_TRUE(lava.isEmissive);
}
