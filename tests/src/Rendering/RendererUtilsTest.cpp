#include <memory>
#include <vector>

#include "gtest/gtest.h"

#include "RenderingTestUtils.h"
#include "kit/RecordingRenderBackend.h"

#include "Rendering/Renderer.h"
#include "Rendering/RendererUtils.h"
#include "Rendering/Window.h"

using RenderingTest::captureStderr;
using TestKit::RecordingRenderBackend;

TEST(RendererUtils, RenderThreadsFromMode)
{
	struct Case
	{
		int hardwareThreads;
		int expected[6]; // Modes 0 to 5.
	};

	const Case cases[] =
	{
		{ 8, { 1, 2, 4, 6, 7, 8 } },
		{ 2, { 1, 1, 1, 1, 1, 2 } },
		{ 1, { 1, 1, 1, 1, 1, 1 } },
		{ 3, { 1, 1, 1, 2, 2, 3 } },
		{ 6, { 1, 1, 3, 4, 5, 6 } },
		{ 0, { 1, 1, 1, 1, 1, 1 } }, // An unknown count counts as 1.
	};

	for (const Case &c : cases)
	{
		for (int mode = 0; mode < 6; mode++)
		{
			EXPECT_EQ(RendererUtils::getRenderThreadsFromMode(mode, c.hardwareThreads), c.expected[mode])
				<< c.hardwareThreads << " threads, mode " << mode;
		}
	}
}

TEST(RendererUtilsDeathTest, UnknownRenderThreadsModeIsFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(RendererUtils::getRenderThreadsFromMode(6, 8), testing::ExitedWithCode(1), "Assertion failed: Unhandled return: 6\n");
}

namespace
{
	class DitherTextureFixture : public testing::Test
	{
	protected:
		Window window;
		Renderer renderer;
		RecordingRenderBackend *backend = nullptr;

		DitherTextureFixture()
			: renderer(TestKit::makeRecordingBackendFactory(this->backend)) { }

		void SetUp() override
		{
			ASSERT_TRUE(this->window.init(320, 200, 0, 0, true, RenderBackendType::Sdl2DSoft3D));
			ASSERT_TRUE(this->renderer.init(&this->window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false,
				"data/"));
		}
	};
}

TEST_F(DitherTextureFixture, MasksPerMode)
{
	struct Case
	{
		DitheringMode mode;
		int width, height;
		std::vector<uint8_t> texels;
	};

	const Case cases[] =
	{
		{ DitheringMode::None, 1, 1, { 0 } },
		{ DitheringMode::Classic, 2, 2, { 1, 0, 0, 1 } },
		{ DitheringMode::Modern, 2, 8, { 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0 } },
		{ static_cast<DitheringMode>(5), 1, 1, { 0 } },
	};

	for (const Case &c : cases)
	{
		const int id = RendererUtils::allocDitherTexture(c.mode, this->renderer);
		ASSERT_GE(id, 0);
		const RecordingRenderBackend::TextureRecord &texture = *this->backend->tryGetObjectTexture(id);
		EXPECT_EQ(texture.width, c.width);
		EXPECT_EQ(texture.height, c.height);
		EXPECT_EQ(texture.bytesPerTexel, 1);
		EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(texture.texels.data()),
			reinterpret_cast<const uint8_t*>(texture.texels.data()) + texture.texels.size()), c.texels) << static_cast<int>(c.mode);
	}
}

TEST_F(DitherTextureFixture, FailuresGiveNoTexture)
{
	constexpr int objectTextureKind = static_cast<int>(RecordingRenderBackend::ResourceKind::ObjectTexture);
	this->backend->failures.creates[objectTextureKind] = true;
	int id = 0;
	std::string log = captureStderr([&]() { id = RendererUtils::allocDitherTexture(DitheringMode::Classic, this->renderer); });
	EXPECT_EQ(id, -1);
	EXPECT_NE(log.find("Error: Couldn't create dither texture with mode 1.\n"), std::string::npos) << log;

	this->backend->failures.creates[objectTextureKind] = false;
	this->backend->failures.locks[objectTextureKind] = true;
	log = captureStderr([&]() { id = RendererUtils::allocDitherTexture(DitheringMode::Modern, this->renderer); });
	EXPECT_EQ(id, -1);
	EXPECT_NE(log.find("Error: Couldn't lock dither texture with mode 2.\n"), std::string::npos) << log;
	EXPECT_EQ(this->backend->getCount(RecordingRenderBackend::ResourceKind::ObjectTexture), 0) << "the unfilled texture is not kept";
}
