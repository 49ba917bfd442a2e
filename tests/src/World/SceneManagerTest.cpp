#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Math/Color.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Time/ClockLibrary.h"
#include "World/SceneManager.h"
#include "WorldTestUtils.h"
#include "kit/ColWriter.h"
#include "kit/GameFolder.h"
#include "kit/RawTileWriter.h"
#include "kit/RecordingRenderBackend.h"

using TestKit::RecordingRenderBackend;
using Kind = RecordingRenderBackend::ResourceKind;
using WorldTest::assertionPattern;
using WorldTest::captureStderr;
using WorldTest::countOccurrences;

namespace
{
	constexpr char CLOCKS_TEXT[] = "[Clocks]\n"
	                               "AmbientBrighteningStart = 6,0,0\n"
	                               "AmbientBrighteningEnd = 6,15,0\n"
	                               "AmbientDimmingStart = 17,45,0\n"
	                               "AmbientDimmingEnd = 18,0,0\n";

	// Each palette file's colour i is (i, tag, 255 - i); entry 0 of a .COL is transparent.
	constexpr uint8_t PAL_TAG = 1;
	constexpr uint8_t DAYTIME_TAG = 2;
	constexpr uint8_t DREARY_TAG = 3;

	std::vector<uint8_t> makeColFile(uint8_t tag)
	{
		std::vector<uint8_t> colors;
		for (int i = 0; i < 256; i++)
		{
			colors.insert(colors.end(), { static_cast<uint8_t>(i), tag, static_cast<uint8_t>(255 - i) });
		}

		return TestKit::ColWriter::write(colors);
	}

	uint32_t makeTexel(uint8_t tag, int index)
	{
		return Color(static_cast<uint8_t>(index), tag, static_cast<uint8_t>(255 - index), (index == 0) ? 0 : 255).toBits();
	}

	// 13 tables of 256 indices; the seed tells the files apart.
	std::vector<std::vector<uint8_t>> makeLightTables(int seed)
	{
		std::vector<std::vector<uint8_t>> tables(13, std::vector<uint8_t>(256));
		for (size_t k = 0; k < tables.size(); k++)
		{
			for (size_t i = 0; i < 256; i++)
			{
				tables[k][i] = static_cast<uint8_t>(((i * (k + 3)) >> 1) + seed);
			}
		}

		return tables;
	}

	// Window colour k is (k | 0xC0, 2k, 3k): the red byte's high bits are not colour.
	uint32_t makeTwilightTexel(int k)
	{
		return static_cast<uint32_t>(k * 4) | (static_cast<uint32_t>(k * 8) << 8) | (static_cast<uint32_t>(k * 12) << 16) | 0xFF000000u;
	}

	double makeDaytimePercent(int hours, int minutes, int seconds)
	{
		return static_cast<double>((hours * 3600) + (minutes * 60) + seconds) / 86400.0;
	}

	// A kit-written game folder with the default palette, the two sky gradients and the two light tables, a
	// renderer over the recording backend, and the executable's window colours and the ambient clocks.
	class SceneManagerTest : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		TextureManager textureManager;
		ExeData exeData;
		ClockLibrary clockLibrary;

		void SetUp() override
		{
			this->folder.writeFile("PAL.COL", makeColFile(PAL_TAG));
			this->folder.writeFile("DAYTIME.COL", makeColFile(DAYTIME_TAG));
			this->folder.writeFile("DREARY.COL", makeColFile(DREARY_TAG));
			this->folder.writeFile("NORMAL.LGT", TestKit::RawTileWriter::writeLgt(makeLightTables(0)));
			this->folder.writeFile("FOG.LGT", TestKit::RawTileWriter::writeLgt(makeLightTables(7)));

			for (int k = 0; k < 16; k++)
			{
				this->exeData.light.windowTwilightColors[k * 3] = static_cast<uint8_t>(k | 0xC0);
				this->exeData.light.windowTwilightColors[(k * 3) + 1] = static_cast<uint8_t>(k * 2);
				this->exeData.light.windowTwilightColors[(k * 3) + 2] = static_cast<uint8_t>(k * 3);
			}

			ASSERT_TRUE(this->clockLibrary.initFromText(CLOCKS_TEXT, "Clocks.txt"));
			ASSERT_TRUE(TestKit::initRecordingRenderer(this->window, this->renderer, this->backend));
		}

		void TearDown() override { this->renderer = nullptr; }

		const RecordingRenderBackend::TextureRecord &getTexture(const ScopedObjectTextureRef &textureRef) const
		{
			const RecordingRenderBackend::TextureRecord *record = this->backend->tryGetObjectTexture(textureRef.getID());
			EXPECT_NE(record, nullptr);
			return *record;
		}

		std::vector<uint32_t> getPaletteTexels(const SceneManager &sceneManager) const
		{
			const RecordingRenderBackend::TextureRecord &record = this->getTexture(sceneManager.gameWorldPaletteTextureRef);
			std::vector<uint32_t> texels(record.texels.size() / sizeof(uint32_t));
			std::memcpy(texels.data(), record.texels.data(), record.texels.size());
			return texels;
		}

		void update(SceneManager &sceneManager, bool isInterior, WeatherType weatherType, bool isFoggy, double daytimePercent)
		{
			sceneManager.updateGameWorldPalette(isInterior, weatherType, isFoggy, daytimePercent, this->textureManager, this->exeData,
			                                    this->clockLibrary);
		}
	};
} // namespace

TEST_F(SceneManagerTest, InitMakesTheSharedTextures)
{
	{
		SceneManager sceneManager;
		sceneManager.init(this->textureManager, *this->renderer);
		EXPECT_EQ(this->textureManager.getPalette(sceneManager.gameWorldPaletteID)[5].toBits(), makeTexel(PAL_TAG, 5));

		const RecordingRenderBackend::TextureRecord &palette = this->getTexture(sceneManager.gameWorldPaletteTextureRef);
		EXPECT_EQ(palette.width, 256);
		EXPECT_EQ(palette.height, 1);
		EXPECT_EQ(palette.bytesPerTexel, 4);

		// The night table differs from the day table only in its last row, which is all 112; the fog table's
		// last row is all 100 and the rest is the file's.
		const RecordingRenderBackend::TextureRecord &day = this->getTexture(sceneManager.normalLightTableDaytimeTextureRef);
		const RecordingRenderBackend::TextureRecord &night = this->getTexture(sceneManager.normalLightTableNightTextureRef);
		const RecordingRenderBackend::TextureRecord &fog = this->getTexture(sceneManager.fogLightTableTextureRef);
		const std::vector<std::vector<uint8_t>> dayTables = makeLightTables(0);
		const std::vector<std::vector<uint8_t>> fogTables = makeLightTables(7);
		ASSERT_EQ(day.width, 256);
		ASSERT_EQ(day.height, 13);
		ASSERT_EQ(night.texels.size(), day.texels.size());
		ASSERT_EQ(fog.texels.size(), day.texels.size());
		for (int row = 0; row < 13; row++)
		{
			for (int i = 0; i < 256; i++)
			{
				const size_t index = static_cast<size_t>((row * 256) + i);
				const bool isLastRow = row == 12;
				ASSERT_EQ(static_cast<uint8_t>(day.texels[index]), dayTables[row][i]) << row << " " << i;
				ASSERT_EQ(static_cast<uint8_t>(night.texels[index]), isLastRow ? 112 : dayTables[row][i]) << row << " " << i;
				ASSERT_EQ(static_cast<uint8_t>(fog.texels[index]), isLastRow ? 100 : fogTables[row][i]) << row << " " << i;
			}
		}

		EXPECT_FALSE(night.isLocked);
		EXPECT_FALSE(fog.isLocked);

		const int ditherSizes[3][2] = { { 1, 1 }, { 2, 2 }, { 2, 8 } };
		for (int mode = 0; mode < 3; mode++)
		{
			const RecordingRenderBackend::TextureRecord &dither = this->getTexture(sceneManager.ditherTextureRefs[mode]);
			EXPECT_EQ(dither.width, ditherSizes[mode][0]) << mode;
			EXPECT_EQ(dither.height, ditherSizes[mode][1]) << mode;
		}

		EXPECT_EQ(this->backend->getCount(Kind::ObjectTexture), 7);
	}

	// The scene manager's textures live exactly as long as it does.
	EXPECT_EQ(this->backend->getCount(Kind::ObjectTexture), 0);
}

TEST_F(SceneManagerTest, PaletteFollowsPlaceWeatherAndTime)
{
	struct PaletteCase
	{
		const char *name;
		bool isInterior;
		WeatherType weatherType;
		bool isFoggy;
		double daytimePercent;
		uint8_t gradientTag;
		int gradientStart;
		uint32_t twilightTexel;
	};

	const uint32_t palTexel0 = makeTexel(PAL_TAG, 0);
	const PaletteCase cases[] = {
		{ "clear at 06:00", false, WeatherType::Clear, false, 0.25, DAYTIME_TAG, 0, makeTwilightTexel(0) },
		{ "clear at 18:00", false, WeatherType::Clear, false, 0.75, DAYTIME_TAG, 255, makeTwilightTexel(0) },
		{ "clear at noon", false, WeatherType::Clear, false, 0.5, DAYTIME_TAG, 128, palTexel0 },
		{ "rain at noon", false, WeatherType::Rain, false, 0.5, DREARY_TAG, 128, palTexel0 },
		{ "snow at 09:00", false, WeatherType::Snow, false, 0.375, DREARY_TAG, 64, palTexel0 },
		{ "fog at 02:00", false, WeatherType::Overcast, true, makeDaytimePercent(2, 0, 0), DREARY_TAG, 0, makeTexel(PAL_TAG, 100) },
		{ "interior at 02:00", true, WeatherType::Clear, false, makeDaytimePercent(2, 0, 0), PAL_TAG, 1, palTexel0 },
		{ "interior at noon in fog", true, WeatherType::Rain, true, 0.5, PAL_TAG, 1, palTexel0 },
		{ "night at 02:00", false, WeatherType::Clear, false, makeDaytimePercent(2, 0, 0), DAYTIME_TAG, 0, makeTwilightTexel(0) },
		{ "half-way brightening", false, WeatherType::Clear, false, makeDaytimePercent(6, 7, 30), DAYTIME_TAG, 2, makeTwilightTexel(8) },
		{ "late brightening", false, WeatherType::Clear, false, makeDaytimePercent(6, 14, 59), DAYTIME_TAG, 5, makeTwilightTexel(15) },
		{ "day from 06:15", false, WeatherType::Clear, false, makeDaytimePercent(6, 15, 0), DAYTIME_TAG, 5, palTexel0 },
		{ "dimming starts", false, WeatherType::Clear, false, makeDaytimePercent(17, 45, 0), DAYTIME_TAG, 250, makeTwilightTexel(15) },
		{ "half-way dimming", false, WeatherType::Clear, false, makeDaytimePercent(17, 52, 30), DAYTIME_TAG, 253, makeTwilightTexel(8) },
	};

	SceneManager sceneManager;
	sceneManager.init(this->textureManager, *this->renderer);
	for (const PaletteCase &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		this->update(sceneManager, testCase.isInterior, testCase.weatherType, testCase.isFoggy, testCase.daytimePercent);
		const std::vector<uint32_t> texels = this->getPaletteTexels(sceneManager);
		ASSERT_EQ(texels.size(), 256u);
		for (int i = 0; i < 256; i++)
		{
			uint32_t expected = makeTexel(PAL_TAG, i);
			if ((i >= 1) && (i <= 8))
			{
				expected = makeTexel(testCase.gradientTag, (testCase.gradientStart + (i - 1)) % 256);
			}
			else if (i == 113)
			{
				expected = testCase.twilightTexel;
			}

			ASSERT_EQ(texels[i], expected) << "texel " << i;
		}

		EXPECT_FALSE(this->getTexture(sceneManager.gameWorldPaletteTextureRef).isLocked);
	}
}

TEST_F(SceneManagerTest, FailedUpdatesCostOnlyThatFrame)
{
	SceneManager sceneManager;
	sceneManager.init(this->textureManager, *this->renderer);
	this->update(sceneManager, false, WeatherType::Clear, false, 0.5);
	const std::vector<uint32_t> noonTexels = this->getPaletteTexels(sceneManager);

	// A refused lock leaves the texture as it was.
	this->backend->failures.locks[static_cast<int>(Kind::ObjectTexture)] = true;
	const std::string lockLog = captureStderr([&]() { this->update(sceneManager, false, WeatherType::Rain, false, 0.25); });
	EXPECT_EQ(countOccurrences(lockLog, "Error: Couldn't lock game world palette texture for updating.\n"), 1) << lockLog;
	EXPECT_EQ(this->getPaletteTexels(sceneManager), noonTexels);
	this->backend->failures.locks[static_cast<int>(Kind::ObjectTexture)] = false;

	// A missing gradient file reads as the grayscale stand-in palette, with a warning; the frame goes on
	// and the texture is released.
	this->folder.writeFile("DREARY.COL", {});
	const std::string missingLog = captureStderr([&]() { this->update(sceneManager, false, WeatherType::Rain, false, 0.25); });
	EXPECT_NE(missingLog.find("Warning: Could not read \"DREARY.COL\""), std::string::npos) << missingLog;
	const std::vector<uint32_t> texels = this->getPaletteTexels(sceneManager);
	for (int i = 1; i <= 8; i++)
	{
		const uint8_t gray = static_cast<uint8_t>(i - 1);
		EXPECT_EQ(texels[i], Color(gray, gray, gray, 255).toBits()) << i;
	}

	EXPECT_FALSE(this->getTexture(sceneManager.gameWorldPaletteTextureRef).isLocked);
}

TEST_F(SceneManagerTest, InitFailuresEndTheProgram)
{
	this->backend->failures.creates[static_cast<int>(Kind::ObjectTexture)] = true;
	EXPECT_EXIT(
	    {
		    SceneManager sceneManager;
		    sceneManager.init(this->textureManager, *this->renderer);
	    },
	    testing::ExitedWithCode(1),
	    "Error: Couldn't create game world palette texture from palette handle 0\\.\n.*" + assertionPattern("id >= 0"));

	this->backend->failures.creates[static_cast<int>(Kind::ObjectTexture)] = false;
	this->folder.writeFile("FOG.LGT", {});
	EXPECT_EXIT(
	    {
		    SceneManager sceneManager;
		    sceneManager.init(this->textureManager, *this->renderer);
	    },
	    testing::ExitedWithCode(1), "FOG\\.LGT.*\n.*" + assertionPattern("id >= 0"));
}
