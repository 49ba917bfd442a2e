#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "../World/WorldTestUtils.h"

#include "Voxels/DovraChasmUtils.h"
#include "Voxels/DovraVoxelUtils.h"
#include "Voxels/VoxelChasmDefinition.h"
#include "Voxels/VoxelShadingDefinition.h"
#include "Voxels/VoxelTextureDefinition.h"
#include "Voxels/VoxelTraitsDefinition.h"
#include "Voxels/VoxelUtils.h"

using WorldTest::assertionPattern;
using WorldTest::captureStderr;
using WorldTest::countOccurrences;
using WorldTest::escapeRegex;

TEST(VoxelUtils, ChunkCoordinatesUseFloorDivision)
{
	struct Case
	{
		Int3 worldVoxel;
		Int2 expectedChunk;
		Int3 expectedVoxel;
	};

	const Case cases[] =
	{
		{ Int3(0, 1, 0), Int2(0, 0), Int3(0, 1, 0) },
		{ Int3(63, 0, 64), Int2(0, 1), Int3(63, 0, 0) },
		{ Int3(-1, 2, -64), Int2(-1, -1), Int3(63, 2, 0) },
		{ Int3(-65, 0, 128), Int2(-2, 2), Int3(63, 0, 0) },
		{ Int3(-1, 4, 128), Int2(-1, 2), Int3(63, 4, 0) }
	};

	for (const Case &testCase : cases)
	{
		const CoordInt3 coord = VoxelUtils::worldVoxelToCoord(testCase.worldVoxel);
		EXPECT_EQ(coord.chunk, testCase.expectedChunk) << testCase.worldVoxel.toString();
		EXPECT_EQ(coord.voxel, testCase.expectedVoxel) << testCase.worldVoxel.toString();
		EXPECT_EQ(VoxelUtils::coordToWorldVoxel(coord), testCase.worldVoxel);

		const CoordInt2 column = VoxelUtils::worldVoxelToCoord(Int2(testCase.worldVoxel.x, testCase.worldVoxel.z));
		EXPECT_EQ(column.chunk, testCase.expectedChunk);
		EXPECT_EQ(VoxelUtils::coordToWorldVoxel(column), Int2(testCase.worldVoxel.x, testCase.worldVoxel.z));
	}

	EXPECT_EQ(VoxelUtils::coordToWorldVoxel(CoordInt3(Int2(-1, 2), Int3(63, 4, 0))), Int3(-1, 4, 128));
	const CoordInt3 normalized = VoxelUtils::normalizeCoord(CoordInt3(Int2(0, 0), Int3(-1, 3, 64)));
	EXPECT_EQ(normalized.chunk, Int2(-1, 1));
	EXPECT_EQ(normalized.voxel, Int3(63, 3, 0));
}

TEST(VoxelUtils, FacesTo3D)
{
	EXPECT_EQ(VoxelUtils::convertFaceTo3D(VoxelFacing2D::PositiveX), VoxelFacing3D::PositiveX);
	EXPECT_EQ(VoxelUtils::convertFaceTo3D(VoxelFacing2D::NegativeX), VoxelFacing3D::NegativeX);
	EXPECT_EQ(VoxelUtils::convertFaceTo3D(VoxelFacing2D::PositiveZ), VoxelFacing3D::PositiveZ);
	EXPECT_EQ(VoxelUtils::convertFaceTo3D(VoxelFacing2D::NegativeZ), VoxelFacing3D::NegativeZ);

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(VoxelUtils::convertFaceTo3D(static_cast<VoxelFacing2D>(4)), testing::ExitedWithCode(1),
		escapeRegex("Assertion failed: Unhandled return: 4\n"));
}

TEST(VoxelShadingDefinition, HoldsAtMostThreeFragmentShaders)
{
	VoxelShadingDefinition shading;
	EXPECT_EQ(shading.vertexShaderType, -1);
	EXPECT_EQ(static_cast<int>(shading.fragmentShaderTypes[0]), -1);
	EXPECT_EQ(shading.fragmentShaderCount, 0);

	shading.setVertexShaderType(VertexShaderType::Basic);
	shading.addFragmentShaderType(FragmentShaderType::Opaque);
	shading.addFragmentShaderType(FragmentShaderType::OpaqueWithAlphaTestLayer);
	shading.addFragmentShaderType(FragmentShaderType::AlphaTested);
	const std::string log = captureStderr([&]() { shading.addFragmentShaderType(FragmentShaderType::UiTexture); });
	EXPECT_EQ(countOccurrences(log, "Error: Too many fragment shaders in voxel shading definition, can't add type 12.\n"), 1);
	EXPECT_EQ(shading.vertexShaderType, 0);
	EXPECT_EQ(shading.fragmentShaderCount, 3);
	EXPECT_EQ(shading.fragmentShaderTypes[2], FragmentShaderType::AlphaTested);
}

TEST(DovraVoxelUtils, TextureIDsWrapAtSixtyFourWithAWarning)
{
	int id = -1;
	std::string log = captureStderr([&]() { id = DovraVoxelUtils::clampVoxelTextureID(63); });
	EXPECT_EQ(id, 63);
	EXPECT_EQ(log, "");

	log = captureStderr([&]() { id = DovraVoxelUtils::clampVoxelTextureID(70); });
	EXPECT_EQ(id, 6);
	EXPECT_EQ(countOccurrences(log, "Warning: Original voxel texture ID \"70\" out of range.\n"), 1);
	EXPECT_EQ(countOccurrences(log, "\n"), 1);
}

TEST(VoxelTextureDefinition, SlotsAreAssertedAgainstTheCount)
{
	VoxelTextureDefinition textures;
	textures.addTextureAsset(TextureAsset("WALL.IMG"));
	textures.addTextureAsset(TextureAsset("TILES.SET", 3));
	EXPECT_EQ(textures.getTextureAsset(1), TextureAsset("TILES.SET", 3));

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(textures.getTextureAsset(2), testing::ExitedWithCode(1), assertionPattern("index < this->textureCount"));
}

TEST(VoxelTraitsDefinition, KindsAndTheirData)
{
	VoxelTraitsDefinition traits;
	EXPECT_EQ(traits.type, DovraVoxelType::None);

	traits.initEdge(VoxelFacing2D::NegativeZ, true);
	EXPECT_EQ(traits.type, DovraVoxelType::Edge);
	EXPECT_EQ(traits.edge.facing, VoxelFacing2D::NegativeZ);
	EXPECT_TRUE(traits.edge.collides);

	// Re-initialising as another kind leaves nothing of the old one behind.
	traits.initChasm(DovraChasmType::Lava);
	EXPECT_EQ(traits.type, DovraVoxelType::Chasm);
	EXPECT_EQ(traits.chasm.type, DovraChasmType::Lava);
	EXPECT_FALSE(traits.edge.collides);

	traits.initFloor(true);
	EXPECT_TRUE(traits.floor.isWildWallColored);
	traits.initGeneral(DovraVoxelType::Door);
	EXPECT_EQ(traits.type, DovraVoxelType::Door);
	EXPECT_FALSE(traits.floor.isWildWallColored);
}

TEST(VoxelChasmDefinition, ClassicKindsCopiesAndEquality)
{
	const TextureAsset wall("CHASMWAL.IMG");
	const std::vector<TextureAsset> frames = { TextureAsset("WATERANI.RCI", 0), TextureAsset("WATERANI.RCI", 1) };
	const Span<const TextureAsset> frameSpan(frames.data(), static_cast<int>(frames.size()));

	VoxelChasmDefinition dry;
	dry.initClassic(DovraChasmType::Dry, wall, frameSpan);
	EXPECT_FALSE(dry.allowsSwimming);
	EXPECT_FALSE(dry.isDamaging);
	EXPECT_EQ(dry.animType, VoxelChasmDefinition::AnimationType::SolidColor);
	EXPECT_EQ(dry.solidColor.paletteIndex, 112);
	EXPECT_EQ(dry.animated.textureAssets.getCount(), 0);

	VoxelChasmDefinition wet;
	wet.initClassic(DovraChasmType::Wet, wall, frameSpan);
	EXPECT_TRUE(wet.allowsSwimming);
	EXPECT_FALSE(wet.isDamaging);
	EXPECT_FALSE(wet.isEmissive);
	ASSERT_EQ(wet.animated.textureAssets.getCount(), 2);
	EXPECT_EQ(wet.animated.textureAssets.get(1), frames[1]);

	VoxelChasmDefinition lava;
	lava.initClassic(DovraChasmType::Lava, wall, Span<const TextureAsset>(frames.data(), 1));
	EXPECT_TRUE(lava.allowsSwimming);
	EXPECT_TRUE(lava.isDamaging);
	EXPECT_TRUE(lava.isEmissive);
	EXPECT_STREQ(VoxelChasmDefinition::getAnimationFilename(DovraChasmType::Wet), "WATERANI.RCI");
	EXPECT_STREQ(VoxelChasmDefinition::getAnimationFilename(DovraChasmType::Lava), "LAVAANI.RCI");
	EXPECT_EQ(VoxelChasmDefinition::getAnimationFilename(DovraChasmType::Dry), nullptr);

	VoxelChasmDefinition wetAgain;
	wetAgain.initClassic(DovraChasmType::Wet, wall, frameSpan);
	EXPECT_TRUE(wet == wetAgain);
	EXPECT_FALSE(dry == wet);

	VoxelChasmDefinition otherWall;
	otherWall.initClassic(DovraChasmType::Wet, TextureAsset("CHASMWAL.IMG", 0), frameSpan);
	EXPECT_FALSE(wet == otherWall);

	VoxelChasmDefinition fewerFrames;
	fewerFrames.initClassic(DovraChasmType::Wet, wall, Span<const TextureAsset>(frames.data(), 1));
	EXPECT_FALSE(wet == fewerFrames);

	// A copy owns its own frames.
	VoxelChasmDefinition copy(wet);
	EXPECT_TRUE(copy == wet);
	EXPECT_NE(copy.animated.textureAssets.get(), wet.animated.textureAssets.get());
	copy = dry;
	EXPECT_TRUE(copy == dry);
	EXPECT_EQ(copy.animated.textureAssets.getCount(), 0);
}

TEST(VoxelChasmDefinitionDeathTest, UnknownKindsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(DovraChasmUtils::allowsSwimming(static_cast<DovraChasmType>(3)), testing::ExitedWithCode(1),
		escapeRegex("Assertion failed: Unhandled return: 3\n"));

	EXPECT_EXIT(
		{
			VoxelChasmDefinition a;
			VoxelChasmDefinition b;
			a.animType = static_cast<VoxelChasmDefinition::AnimationType>(2);
			b.animType = a.animType;
			const bool equal = (a == b);
			(void)equal;
		}, testing::ExitedWithCode(1), escapeRegex("Assertion failed: Unhandled return: 2\n"));

	EXPECT_EXIT(
		{
			VoxelChasmDefinition a;
			a.animType = static_cast<VoxelChasmDefinition::AnimationType>(2);
			VoxelChasmDefinition b(a);
		}, testing::ExitedWithCode(1), escapeRegex("Error: Not implemented: 2\n"));
}
