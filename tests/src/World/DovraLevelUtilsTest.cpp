#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "World/DovraLevelUtils.h"
#include "WorldTestUtils.h"
#include "kit/GameFolder.h"
#include "kit/RawTileWriter.h"
#include "kit/RecordingRenderBackend.h"

using TestKit::RecordingRenderBackend;
using Kind = RecordingRenderBackend::ResourceKind;
using WorldTest::captureStderr;

namespace
{
	// A window on the test video driver, a renderer over the recording backend and a game folder with a
	// light-table file of 13 distinct tables.
	class DovraLevelUtilsTest : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		std::vector<uint8_t> texels;

		void SetUp() override
		{
			std::vector<std::vector<uint8_t>> tables(13, std::vector<uint8_t>(256));
			for (size_t k = 0; k < tables.size(); k++)
			{
				for (size_t i = 0; i < 256; i++)
				{
					tables[k][i] = static_cast<uint8_t>((i * (k + 3)) >> 1);
					this->texels.push_back(tables[k][i]);
				}
			}

			this->folder.writeFile("NORMAL.LGT", TestKit::RawTileWriter::writeLgt(tables));

			ASSERT_TRUE(this->window.init(320, 200, 0, 0, false, RenderBackendType::Sdl2DSoft3D));
			this->renderer = std::make_unique<Renderer>(
			    [this](RenderBackendType)
			    {
				    auto recordingBackend = std::make_unique<RecordingRenderBackend>();
				    this->backend = recordingBackend.get();
				    return recordingBackend;
			    });

			ASSERT_TRUE(this->renderer->init(
			    &this->window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"));
		}

		void TearDown() override { this->renderer = nullptr; }
	};
} // namespace

TEST_F(DovraLevelUtilsTest, TextureHoldsTheFilesTables)
{
	TextureManager textureManager;
	const int id = DovraLevelUtils::allocLightTableTexture("NORMAL.LGT", textureManager, *this->renderer);
	ASSERT_GE(id, 0);
	const RecordingRenderBackend::TextureRecord *record = this->backend->tryGetObjectTexture(id);
	ASSERT_NE(nullptr, record);
	EXPECT_EQ(256, record->width);
	EXPECT_EQ(13, record->height);
	EXPECT_EQ(1, record->bytesPerTexel);
	ASSERT_EQ(this->texels.size(), record->texels.size());
	for (size_t i = 0; i < this->texels.size(); i++)
	{
		ASSERT_EQ(this->texels[i], static_cast<uint8_t>(record->texels[i])) << i;
	}
}

TEST_F(DovraLevelUtilsTest, FailuresGiveNoTexture)
{
	struct FailCase
	{
		const char *name;
		const char *filename;
		bool failCreate, failLock;
		const char *expectedError;
	};

	const FailCase cases[] = {
		{ "missing file", "FOG.LGT", false, false, "Error: Couldn't get light table texture builder ID from \"FOG.LGT\"." },
		{ "create fails", "NORMAL.LGT", true, false, "Error: Couldn't create light table texture \"NORMAL.LGT\"." },
		{ "lock fails", "NORMAL.LGT", false, true, "Error: Couldn't populate light table texture \"NORMAL.LGT\"." }
	};

	for (const FailCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		this->backend->failures.creates[static_cast<int>(Kind::ObjectTexture)] = testCase.failCreate;
		this->backend->failures.locks[static_cast<int>(Kind::ObjectTexture)] = testCase.failLock;
		TextureManager textureManager;
		int id = 0;
		const std::string log =
		    captureStderr([&]() { id = DovraLevelUtils::allocLightTableTexture(testCase.filename, textureManager, *this->renderer); });

		EXPECT_EQ(-1, id);
		EXPECT_NE(std::string::npos, log.find(testCase.expectedError)) << log;

		// An unfilled table is freed, not left behind.
		EXPECT_EQ(0, this->backend->getCount(Kind::ObjectTexture));
	}
}
