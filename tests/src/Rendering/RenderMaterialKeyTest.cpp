#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Rendering/RenderMaterialKey.h"
#include "Rendering/RenderShaderUtils.h"

namespace
{
	RenderMaterialKey makeKey(Span<const int> textureIDs)
	{
		RenderMaterialKey key;
		key.init(VertexShaderType::Basic, FragmentShaderType::AlphaTested, textureIDs, RenderLightingType::PerPixel, true, true, false);
		return key;
	}
}

TEST(RenderMaterialKey, EqualityComparesOnlyTheUsedTextures)
{
	const int oneTexture[] = { 5 };
	const RenderMaterialKey key = makeKey(Span<const int>(oneTexture, 1));
	EXPECT_EQ(key.textureCount, 1);
	EXPECT_EQ(key.textureIDs[1], -1);

	// A cached key whose unused slot holds something else is the same material.
	RenderMaterialKey stale = key;
	stale.textureIDs[1] = 9;
	EXPECT_EQ(key, stale);

	const int twoTextures[] = { 5, 9 };
	const int otherTwoTextures[] = { 5, 8 };
	EXPECT_NE(key, makeKey(Span<const int>(twoTextures, 2)));
	EXPECT_NE(makeKey(Span<const int>(twoTextures, 2)), makeKey(Span<const int>(otherTwoTextures, 2)));
	EXPECT_EQ(makeKey(Span<const int>(twoTextures, 2)), makeKey(Span<const int>(twoTextures, 2)));

	// Each remaining field takes part.
	RenderMaterialKey changed[6] = { key, key, key, key, key, key };
	changed[0].vertexShaderType = VertexShaderType::Entity;
	changed[1].fragmentShaderType = FragmentShaderType::Opaque;
	changed[2].lightingType = RenderLightingType::PerMesh;
	changed[3].enableBackFaceCulling = false;
	changed[4].enableDepthRead = false;
	changed[5].enableDepthWrite = true;
	for (const RenderMaterialKey &other : changed)
	{
		EXPECT_NE(key, other);
	}
}

TEST(RenderMaterialKeyDeathTest, MoreThanTwoTexturesIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	const int textures[] = { 1, 2, 3 };
	EXPECT_EXIT(makeKey(Span<const int>(textures, 3)), testing::ExitedWithCode(1),
		RenderingTest::assertionPattern("textureIDs.getCount() <= std::size(this->textureIDs)"));
}

TEST(RenderShaderUtils, ShaderNames)
{
	EXPECT_STREQ(RenderShaderUtils::getVertexShaderName(VertexShaderType::UI), "UI");
	EXPECT_STREQ(RenderShaderUtils::getFragmentShaderName(FragmentShaderType::Opaque), "Opaque");
	EXPECT_STREQ(RenderShaderUtils::getFragmentShaderName(FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass),
		"AlphaTestedWithHorizonMirrorSecondPass");
	EXPECT_STREQ(RenderShaderUtils::getFragmentShaderName(FragmentShaderType::UiTexture), "UiTexture");
	EXPECT_EQ(RenderShaderUtils::getFragmentShaderName(static_cast<FragmentShaderType>(13)), nullptr);
}
