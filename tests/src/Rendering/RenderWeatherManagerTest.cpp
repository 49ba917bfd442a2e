#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "glm/ext/matrix_transform.hpp"
#include "glm/glm.hpp"
#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Math/Random.h"
#include "Rendering/DovraRenderUtils.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderWeatherManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Weather/DovraWeatherUtils.h"
#include "Weather/WeatherDefinition.h"
#include "Weather/WeatherInstance.h"
#include "kit/GameFolder.h"
#include "kit/RawTileWriter.h"
#include "kit/RecordingRenderBackend.h"

namespace
{
	using TestKit::RecordingRenderBackend;
	using Kind = RecordingRenderBackend::ResourceKind;

	// The weather manager over the recording backend with irregular fog tables and a sloping fog view.
	class RenderWeatherManagerTest : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		TextureManager textureManager;
		std::unique_ptr<ExeData> exeData = std::make_unique<ExeData>();
		RenderWeatherManager manager;
		RenderCamera camera;

		void SetUp() override
		{
			ASSERT_TRUE(TestKit::initRecordingRenderer(this->window, this->renderer, this->backend));

			std::vector<uint16_t> fogTxt(DovraRenderUtils::FOG_TXT_SAMPLE_COUNT);
			for (size_t i = 0; i < fogTxt.size(); i++)
			{
				fogTxt[i] = static_cast<uint16_t>((i * 40503u) ^ (i >> 3));
			}

			std::vector<std::vector<uint8_t>> lightTables(13, std::vector<uint8_t>(256));
			for (size_t i = 0; i < lightTables.size(); i++)
			{
				for (size_t j = 0; j < 256; j++)
				{
					lightTables[i][j] = static_cast<uint8_t>(j + i);
				}
			}

			this->folder.writeFile("FOG.TXT", TestKit::RawTileWriter::writeTxt(fogTxt));
			this->folder.writeFile("FOG.LGT", TestKit::RawTileWriter::writeLgt(lightTables));
			for (size_t i = 0; i < this->exeData->math.cosineTable.size(); i++)
			{
				this->exeData->math.cosineTable[i] = static_cast<int16_t>((i * 2654435761u) >> 16);
			}

			const int16_t corners[4][3] = { { -300, 200, 400 }, { 300, 180, 410 }, { -250, -60, 90 }, { 260, -40, 100 } };
			for (size_t i = 0; i < 4; i++)
			{
				for (size_t j = 0; j < 3; j++)
				{
					this->exeData->weather.fogTxtSampleHelper[(i * 6) + j] = corners[i][j];
				}
			}

			this->camera.init(Double3(10.25, 1.0, 20.5), 30.0, 0.0, 60.0, 1.6, 1.2);
		}

		void TearDown() override
		{
			this->manager.shutdown(*this->renderer);
			this->renderer = nullptr;
		}

		WeatherInstance makeWeather(const WeatherDefinition &def)
		{
			Random random(7);
			ClockLibrary clocks;
			EXPECT_TRUE(clocks.initFromText("[Clocks]\nThunderstormStart = 20,0,0\nThunderstormEnd = 4,0,0\n", "Clocks.txt"));
			Clock noon;
			noon.init(12, 0, 0);
			WeatherInstance weather;
			weather.init(def, noon, *this->exeData, clocks, random);
			return weather;
		}

		void update(const WeatherInstance &weather, double dt = 1.0 / 60.0)
		{
			this->manager.update(weather, this->camera, dt, *this->exeData, *this->renderer);
		}

		std::vector<std::byte> getFogTexels()
		{
			const RecordingRenderBackend::TextureRecord *texture = this->backend->tryGetObjectTexture(this->manager.getFogTextureID());
			EXPECT_NE(texture, nullptr);
			return (texture != nullptr) ? texture->texels : std::vector<std::byte>();
		}

		const RenderMaterialKey &key(const RenderDrawCall &drawCall)
		{
			const RenderMaterialKey *materialKey = this->backend->tryGetMaterial(drawCall.materialID);
			EXPECT_NE(materialKey, nullptr);
			return *materialKey;
		}
	};

	TEST_F(RenderWeatherManagerTest, WeatherWithoutHeavyFogOrParticlesDrawsNothing)
	{
		ASSERT_TRUE(this->manager.init(this->textureManager, *this->renderer));
		WeatherDefinition clear, overcast;
		clear.initClear();
		overcast.initOvercast(false);
		for (const WeatherDefinition &def : { clear, overcast })
		{
			this->update(this->makeWeather(def));
			EXPECT_EQ(this->manager.getRainDrawCalls().getCount(), 0);
			EXPECT_EQ(this->manager.getSnowDrawCalls().getCount(), 0);
			EXPECT_EQ(this->manager.getFogDrawCalls().getCount(), 0);
		}
	}

	TEST_F(RenderWeatherManagerTest, SnowyFoggyFrameDrawsFogAndEveryFlake)
	{
		ASSERT_TRUE(this->manager.init(this->textureManager, *this->renderer));
		WeatherDefinition snow;
		snow.initSnow(true, true);
		this->update(this->makeWeather(snow));
		ASSERT_EQ(this->manager.getFogDrawCalls().getCount(), 1);
		const RenderDrawCall &fogDraw = this->manager.getFogDrawCalls()[0];
		EXPECT_EQ(fogDraw.multipassType, 2);
		EXPECT_EQ(this->key(fogDraw).fragmentShaderType, FragmentShaderType::AlphaTestedWithLightLevelOpacity);
		EXPECT_EQ(this->key(fogDraw).textureIDs[0], this->manager.getFogTextureID());

		ASSERT_EQ(this->manager.getSnowDrawCalls().getCount(), 100);
		const int sizes[] = { 2, 2, 1 };
		const int firsts[] = { 0, 20, 50 };
		for (int group = 0; group < 3; group++)
		{
			const RenderDrawCall &drawCall = this->manager.getSnowDrawCalls()[firsts[group]];
			EXPECT_EQ(drawCall.transformIndex, firsts[group]);
			EXPECT_EQ(drawCall.materialInstanceID, fogDraw.materialInstanceID);
			const RecordingRenderBackend::TextureRecord *texture = this->backend->tryGetObjectTexture(this->key(drawCall).textureIDs[0]);
			ASSERT_NE(texture, nullptr);
			EXPECT_EQ(texture->width, sizes[group]);
			EXPECT_EQ(static_cast<uint8_t>(texture->texels[0]), 16);
		}

		EXPECT_EQ(this->manager.getRainDrawCalls().getCount(), 0);
		const RecordingRenderBackend::MaterialInstanceRecord *instance = this->backend->tryGetMaterialInstance(fogDraw.materialInstanceID);
		ASSERT_NE(instance, nullptr);
		EXPECT_EQ(instance->meshLightPercent, 1.0);
	}

	TEST_F(RenderWeatherManagerTest, ParticleMatricesAreGlmsRotationProducts)
	{
		// translate(anchor) * R_y(yaw - 90 degrees) * R_z(pitch) * scale(1, height, width), the anchor the particle's
		// point on the view rectangle one zoom distance ahead.
		this->camera.init(Double3(10.25, 1.0, 20.5), 30.0, -20.0, 60.0, 1.6, 1.2);
		ASSERT_TRUE(this->manager.init(this->textureManager, *this->renderer));
		WeatherDefinition rain;
		rain.initRain(false);
		const WeatherInstance weather = this->makeWeather(rain);
		this->update(weather);
		ASSERT_EQ(this->manager.getRainDrawCalls().getCount(), DovraWeatherUtils::RAINDROP_TOTAL_COUNT);
		const RecordingRenderBackend::BufferRecord *buffer =
		    this->backend->tryGetUniformBuffer(this->manager.getRainDrawCalls()[0].transformBufferID);
		ASSERT_NE(buffer, nullptr);

		const auto toGlm = [](const Double3 &v) { return glm::dvec3(v.x, v.y, v.z); };
		for (int i = 0; i < DovraWeatherUtils::RAINDROP_TOTAL_COUNT; i++)
		{
			const Double2 &point = weather.getRain().particles[i];
			const glm::dvec3 anchor = toGlm(this->camera.floatingWorldPoint) + toGlm(this->camera.forwardScaled) +
			                          (toGlm(this->camera.rightScaled) * ((2.0 * point.x) - 1.0)) +
			                          (toGlm(this->camera.upScaled) * (1.0 - (2.0 * point.y)));
			glm::dmat4 expected = glm::translate(glm::dmat4(1.0), anchor);
			expected = glm::rotate(expected, glm::radians(30.0 - 90.0), glm::dvec3(0.0, 1.0, 0.0));
			expected = glm::rotate(expected, glm::radians(-20.0), glm::dvec3(0.0, 0.0, 1.0));
			expected = glm::scale(expected, glm::dvec3(1.0, RenderWeatherManager::RAINDROP_HEIGHT, RenderWeatherManager::RAINDROP_WIDTH));

			const int transformIndex = this->manager.getRainDrawCalls()[i].transformIndex;
			Matrix4d actual;
			std::memcpy(&actual, buffer->bytes.data() + (transformIndex * buffer->bytesPerStride), sizeof(Matrix4d));
			RenderingTest::expectMatrixNearGlm(actual, expected, "raindrop " + std::to_string(i));
		}
	}

	TEST_F(RenderWeatherManagerTest, RaindropsUseTheRaindropTexels)
	{
		ASSERT_TRUE(this->manager.init(this->textureManager, *this->renderer));
		WeatherDefinition rain;
		rain.initRain(false);
		const WeatherInstance weather = this->makeWeather(rain);
		this->update(weather);
		ASSERT_EQ(this->manager.getRainDrawCalls().getCount(), 60);
		const RecordingRenderBackend::TextureRecord *texture =
		    this->backend->tryGetObjectTexture(this->key(this->manager.getRainDrawCalls()[0]).textureIDs[0]);
		ASSERT_NE(texture, nullptr);
		ASSERT_EQ(texture->width, 3);
		ASSERT_EQ(texture->height, 8);
		const uint8_t expected[] = { 0, 0, 103, 0, 0, 103, 0, 103, 0, 0, 103, 0, 0, 103, 0, 103, 0, 0, 103, 0, 0, 103, 0, 0 };
		EXPECT_EQ(std::memcmp(texture->texels.data(), expected, sizeof(expected)), 0);

		// Drop 5 hangs from its point on the view rectangle one zoom distance ahead.
		const RecordingRenderBackend::BufferRecord *buffer =
		    this->backend->tryGetUniformBuffer(this->manager.getRainDrawCalls()[5].transformBufferID);
		ASSERT_NE(buffer, nullptr);
		Matrix4d matrix;
		std::memcpy(&matrix, buffer->bytes.data() + (5 * buffer->bytesPerStride), sizeof(Matrix4d));
		const Double2 &point = weather.getRain().particles[5];
		const Double3 anchor = this->camera.floatingWorldPoint + this->camera.forwardScaled +
		                       (this->camera.rightScaled * ((2.0 * point.x) - 1.0)) + (this->camera.upScaled * (1.0 - (2.0 * point.y)));
		EXPECT_NEAR(matrix.w.x, anchor.x, 1e-9);
		EXPECT_NEAR(matrix.w.y, anchor.y, 1e-9);
		EXPECT_NEAR(matrix.w.z, anchor.z, 1e-9);
		// The model x axis is the camera's forward axis; z (scaled by the width) its right axis.
		EXPECT_NEAR(matrix.x.x, this->camera.forward.x, 1e-9);
		EXPECT_NEAR(matrix.x.z, this->camera.forward.z, 1e-9);
		EXPECT_NEAR(matrix.z.x, this->camera.right.x * 0.03, 1e-9);
		EXPECT_NEAR(matrix.z.z, this->camera.right.z * 0.03, 1e-9);
	}

	TEST_F(RenderWeatherManagerTest, FogRepeatsEverySixtyFourUnits)
	{
		ASSERT_TRUE(this->manager.init(this->textureManager, *this->renderer));
		WeatherDefinition fog;
		fog.initOvercast(true);
		const WeatherInstance weather = this->makeWeather(fog);
		this->update(weather, 0.0);
		const std::vector<std::byte> first = this->getFogTexels();
		this->camera.init(Double3(10.25 + 64.0, 1.0, 20.5 - 128.0), 30.0, 0.0, 60.0, 1.6, 1.2);
		this->update(weather, 0.0);
		EXPECT_EQ(this->getFogTexels(), first);
		this->camera.init(Double3(10.25 + 3.0, 1.0, 20.5), 30.0, 0.0, 60.0, 1.6, 1.2);
		this->update(weather, 0.0);
		EXPECT_NE(this->getFogTexels(), first);
	}

	TEST_F(RenderWeatherManagerTest, FogStepsFourEveryHundredthsOfASecondAtAnyFrameRate)
	{
		WeatherDefinition fog;
		fog.initOvercast(true);
		const WeatherInstance weather = this->makeWeather(fog);
		for (const int framesPerSecond : { 30, 144 })
		{
			RenderWeatherManager other;
			ASSERT_TRUE(other.init(this->textureManager, *this->renderer));
			for (int i = 0; i < framesPerSecond; i++)
			{
				other.update(weather, this->camera, 1.0 / framesPerSecond, *this->exeData, *this->renderer);
			}

			// 25 steps of 0.04 s in one second, give or take the one a frame straddles.
			EXPECT_NEAR(other.getFogStep(), 100, 4) << framesPerSecond;
			other.shutdown(*this->renderer);
		}
	}

	TEST_F(RenderWeatherManagerTest, AShortFogTableFailsInitAndFreesEverything)
	{
		this->folder.writeFile("FOG.TXT", std::vector<uint8_t>(200, 1)); // 100 words.
		EXPECT_FALSE(this->manager.init(this->textureManager, *this->renderer));
		for (const Kind kind :
		     { Kind::VertexPositionBuffer, Kind::VertexAttributeBuffer, Kind::IndexBuffer, Kind::UniformBuffer, Kind::ObjectTexture })
		{
			EXPECT_EQ(this->backend->getCount(kind), 0) << static_cast<int>(kind);
		}
	}

	TEST(RenderWeatherManagerRotationTest, FacesTheEyeFromTheFogDirection)
	{
		// Yaw 0 looks along +Z; the fog direction turns a quarter (128) per 90 degrees.
		const Matrix4d rotation = RenderWeatherManager::makeBillboardRotation(0.0, 0.0);
		EXPECT_NEAR(rotation.x.z, 1.0, 1e-12);
		EXPECT_NEAR(rotation.z.x, -1.0, 1e-12);
		const int north = RenderWeatherManager::getFogDirectionIndex(0.0);
		const int east = RenderWeatherManager::getFogDirectionIndex(90.0);
		EXPECT_EQ((north - east + 512) % 512, 128);
	}
} // namespace
