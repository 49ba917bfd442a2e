#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "glm/ext/matrix_transform.hpp"
#include "glm/gtc/constants.hpp"
#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Assets/ExeData.h"
#include "Assets/TextureManager.h"
#include "Audio/AudioManager.h"
#include "Math/Constants.h"
#include "Math/Random.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderSkyManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "Sky/SkyDefinition.h"
#include "Sky/SkyInfoDefinition.h"
#include "Sky/SkyInstance.h"
#include "Sky/SkyVisibilityManager.h"
#include "Time/Clock.h"
#include "Time/ClockLibrary.h"
#include "Weather/WeatherDefinition.h"
#include "Weather/WeatherInstance.h"
#include "kit/FakeOpenAL.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/RecordingRenderBackend.h"
#include "kit/TestPatterns.h"

namespace
{
	using TestKit::RecordingRenderBackend;
	using Kind = RecordingRenderBackend::ResourceKind;

	std::vector<uint8_t> makeSkyTestImage(int width, int height, uint8_t paletteIndex)
	{
		TestKit::ImgWriter::Image image;
		image.width = width;
		image.height = height;
		image.pixels.assign(static_cast<size_t>(width * height), paletteIndex);
		return TestKit::ImgWriter::write(image);
	}

	void expectMatrixNear(const Matrix4d &actual, const Matrix4d &expected)
	{
		for (int column = 0; column < 4; column++)
		{
			const Double4 &a = actual.getColumn(column);
			const Double4 &e = expected.getColumn(column);
			EXPECT_NEAR(a.x, e.x, 1e-12) << column;
			EXPECT_NEAR(a.y, e.y, 1e-12) << column;
			EXPECT_NEAR(a.z, e.z, 1e-12) << column;
			EXPECT_NEAR(a.w, e.w, 1e-12) << column;
		}
	}

	// The sky manager over the recording backend with the two gradient images, flash colours 200 to 202 and a
	// camera at (32, 1, 32) looking along +Z.
	class RenderSkyManagerTest : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		TextureManager textureManager;
		ExeData exeData;
		RenderSkyManager manager;
		SkyInstance skyInst;
		SkyVisibilityManager visibility;
		WeatherInstance weather;
		RenderCamera camera;

		void SetUp() override
		{
			ASSERT_TRUE(TestKit::initRecordingRenderer(this->window, this->renderer, this->backend));
			this->folder.writeFile("DITHER.IMG", TestKit::ImgWriter::writeHeaderless(std::vector<uint8_t>(8 * 100, 1)));
			this->folder.writeFile("DITHER2.IMG", TestKit::ImgWriter::writeHeaderless(std::vector<uint8_t>(8 * 100, 2)));
			this->folder.writeFile("LAND01.IMG", makeSkyTestImage(32, 16, 5));
			this->exeData.weather.thunderstormFlashColors = { 200, 201, 202 };
			this->camera.init(Double3(32.0, 1.0, 32.0), 0.0, 0.0, 90.0, 1.6, 1.2);
			WeatherDefinition clear;
			clear.initClear();
			Random random(1);
			this->weather.init(clear, Clock(), this->exeData, ClockLibrary(), random);
		}

		void TearDown() override
		{
			this->manager.shutdown(*this->renderer);
			this->renderer = nullptr;
		}

		// A land object ahead and two small stars, one ahead and one behind the camera.
		void loadSky()
		{
			SkyDefinition skyDef;
			SkyInfoDefinition skyInfoDef;
			Buffer<TextureAsset> land(1);
			land[0] = TextureAsset(std::string("LAND01.IMG"));
			SkyLandDefinition landDef;
			landDef.init(std::move(land), SkyLandShadingType::Ambient);
			skyDef.addLand(skyInfoDef.addLand(std::move(landDef)), Constants::HALF_PI);
			SkyStarDefinition star;
			star.initSmall(64);
			const int starID = skyInfoDef.addStar(std::move(star));
			skyDef.addStar(starID, Double3(0.0, 0.6, 0.8));
			skyDef.addStar(starID, Double3(0.0, 0.6, -0.8));
			this->skyInst.init(skyDef, skyInfoDef, 0, this->textureManager);
			Random random(1);
			this->skyInst.update(0.0, 0.0, Clock(), this->weather, random); // Midnight: stars turn to (-x, y, -z).
			this->manager.loadScene(this->skyInst, skyInfoDef, this->textureManager, *this->renderer);
		}

		void update(bool isExterior, double dayPercent, bool isFoggy)
		{
			this->visibility.update(this->camera, this->skyInst);
			this->manager.update(this->skyInst, this->visibility, this->weather, this->camera, isExterior, dayPercent, isFoggy, 0.5,
			                     *this->renderer);
		}

		uint8_t getBackgroundTexel()
		{
			const RecordingRenderBackend::TextureRecord *texture =
			    this->backend->tryGetObjectTexture(this->manager.getBackgroundTextureID());
			EXPECT_NE(texture, nullptr);
			return (texture != nullptr) ? static_cast<uint8_t>(texture->texels[0]) : 0;
		}

		const RenderMaterialKey &key(const RenderDrawCall &drawCall)
		{
			const RenderMaterialKey *materialKey = this->backend->tryGetMaterial(drawCall.materialID);
			EXPECT_NE(materialKey, nullptr);
			return *materialKey;
		}
	};

	TEST_F(RenderSkyManagerTest, BackgroundFollowsTimeFogAndInterior)
	{
		this->manager.init(this->exeData, this->textureManager, *this->renderer);
		this->loadSky();
		struct Case
		{
			bool isExterior;
			double dayPercent;
			bool isFoggy;
			uint8_t texel;
		};

		const Case cases[] = { { true, 0.25, false, 1 },  { true, 0.4999, false, 1 }, { true, 0.5, false, 2 },   { true, 0.9, false, 2 },
			                   { true, 0.25, true, 100 }, { false, 0.25, false, 0 },  { false, 0.25, true, 100 } };
		for (const Case &c : cases)
		{
			this->update(c.isExterior, c.dayPercent, c.isFoggy);
			ASSERT_EQ(this->manager.getBackgroundDrawCalls().getCount(), 1);
			EXPECT_EQ(this->getBackgroundTexel(), c.texel) << c.dayPercent << " " << c.isFoggy;
			const RenderMaterialKey &backgroundKey = this->key(this->manager.getBackgroundDrawCalls()[0]);
			EXPECT_EQ(backgroundKey.textureIDs[0], this->manager.getBackgroundTextureID());
			EXPECT_EQ(backgroundKey.fragmentShaderType, FragmentShaderType::Opaque);
			EXPECT_FALSE(backgroundKey.enableDepthRead);
			EXPECT_EQ(this->manager.getObjectDrawCalls().getCount(), c.isFoggy ? 0 : 2);
		}
	}

	TEST_F(RenderSkyManagerTest, ObjectsBehindTheCameraAreNotDrawn)
	{
		this->manager.init(this->exeData, this->textureManager, *this->renderer);
		this->loadSky();
		this->update(true, 0.25, false);

		// The land and the star ahead; the star behind is left out.
		ASSERT_EQ(this->manager.getObjectDrawCalls().getCount(), 2);
		const RenderDrawCall &starDraw = this->manager.getObjectDrawCalls()[0];
		const RenderDrawCall &landDraw = this->manager.getObjectDrawCalls()[1];
		EXPECT_EQ(this->key(starDraw).fragmentShaderType, FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit);
		EXPECT_EQ(starDraw.multipassType, 1);
		EXPECT_EQ(this->key(landDraw).fragmentShaderType, FragmentShaderType::AlphaTested);
		EXPECT_EQ(landDraw.multipassType, 0);
		EXPECT_NE(landDraw.materialInstanceID, starDraw.materialInstanceID); // Ambient, not bright.
		EXPECT_NE(starDraw.transformIndex, landDraw.transformIndex);

		// The uploaded matrix of the star ahead stands at its direction around the eye.
		const RecordingRenderBackend::BufferRecord *buffer = this->backend->tryGetUniformBuffer(this->manager.getObjectTransformBufferID());
		ASSERT_NE(buffer, nullptr);
		Matrix4d starMatrix;
		std::memcpy(&starMatrix, buffer->bytes.data() + (starDraw.transformIndex * buffer->bytesPerStride), sizeof(Matrix4d));
		const SkyObjectInstance &star = this->skyInst.getObject(starDraw.transformIndex);
		expectMatrixNear(starMatrix, RenderSkyManager::makeObjectMatrix(this->camera.floatingWorldPoint, star.transformedDirection,
		                                                                star.width, star.height));

		// The star behind keeps the matrix it was made with.
		for (int i = this->skyInst.getStarStart(); i < this->skyInst.getStarEnd(); i++)
		{
			if (i != starDraw.transformIndex)
			{
				Matrix4d behindMatrix;
				std::memcpy(&behindMatrix, buffer->bytes.data() + (i * buffer->bytesPerStride), sizeof(Matrix4d));
				expectMatrixNear(behindMatrix, Matrix4d::identity());
			}
		}
	}

	TEST_F(RenderSkyManagerTest, ObjectMatrixIsGlmsRotationProduct)
	{
		// translate(eye + d) * R_y(-yaw) * R_z(pitch) * scale(1, height, width), the angles from the direction d;
		// straight up has no horizontal part and takes yaw pi.
		const glm::dvec3 eye(3.0, 1.0, 5.0);
		const glm::dvec3 directions[] = {
			{ 0.6, 0.0, 0.8 }, { -0.48, 0.6, 0.64 }, { 0.0, -0.6, -0.8 }, { 0.8, 0.0, -0.6 }, { 0.0, 1.0, 0.0 }
		};
		for (const glm::dvec3 &d : directions)
		{
			const double horizontal = std::sqrt((d.x * d.x) + (d.z * d.z));
			double yaw = glm::pi<double>();
			if (horizontal > 0.0)
			{
				yaw = std::atan2(-d.z / horizontal, -d.x / horizontal);
				yaw = ((yaw < 0.0) ? (yaw + glm::two_pi<double>()) : yaw) + glm::pi<double>();
			}

			const double pitch = (d.y > 0.0) ? std::acos(horizontal) : ((d.y < 0.0) ? -std::acos(horizontal) : 0.0);
			glm::dmat4 expected = glm::translate(glm::dmat4(1.0), eye + d);
			expected = glm::rotate(expected, -yaw, glm::dvec3(0.0, 1.0, 0.0));
			expected = glm::rotate(expected, pitch, glm::dvec3(0.0, 0.0, 1.0));
			expected = glm::scale(expected, glm::dvec3(1.0, 0.25, 0.5));
			RenderingTest::expectMatrixNearGlm(
			    RenderSkyManager::makeObjectMatrix(Double3(eye.x, eye.y, eye.z), Double3(d.x, d.y, d.z), 0.5, 0.25), expected,
			    "direction (" + std::to_string(d.x) + ", " + std::to_string(d.y) + ", " + std::to_string(d.z) + ")");
		}
	}

	TEST_F(RenderSkyManagerTest, NoObjectsMakeNoObjectBufferButTheBackgroundIsDrawn)
	{
		this->manager.init(this->exeData, this->textureManager, *this->renderer);
		const int bufferCount = this->backend->getCount(Kind::UniformBuffer);
		this->skyInst.init(SkyDefinition(), SkyInfoDefinition(), 0, this->textureManager);
		this->manager.loadScene(this->skyInst, SkyInfoDefinition(), this->textureManager, *this->renderer);
		EXPECT_EQ(this->manager.getObjectTransformBufferID(), -1);
		EXPECT_EQ(this->backend->getCount(Kind::UniformBuffer), bufferCount);
		this->update(true, 0.25, false);
		EXPECT_EQ(this->manager.getObjectDrawCalls().getCount(), 0);
		EXPECT_EQ(this->manager.getBackgroundDrawCalls().getCount(), 1);

		// Everything goes at shutdown.
		this->manager.shutdown(*this->renderer);
		for (const Kind kind : { Kind::VertexPositionBuffer, Kind::VertexAttributeBuffer, Kind::IndexBuffer, Kind::UniformBuffer,
		                         Kind::ObjectTexture, Kind::Material, Kind::MaterialInstance })
		{
			EXPECT_EQ(this->backend->getCount(kind), 0) << static_cast<int>(kind);
		}
	}

	TEST_F(RenderSkyManagerTest, AMissingGradientLeavesItsBackgroundUndrawn)
	{
		TestKit::GameFolder emptyFolder;
		this->manager.init(this->exeData, this->textureManager, *this->renderer);
		this->loadSky();
		this->update(true, 0.25, false);
		EXPECT_EQ(this->manager.getBackgroundDrawCalls().getCount(), 0);
		EXPECT_EQ(this->manager.getBackgroundTextureID(), -1);
		this->update(true, 0.25, true);
		EXPECT_EQ(this->manager.getBackgroundDrawCalls().getCount(), 1);
	}

	TEST_F(RenderSkyManagerTest, ObjectsWhoseResourcesFailedAreLeftOut)
	{
		// No object texture can be made: neither the land nor the star ahead is drawn (the background still is).
		this->manager.init(this->exeData, this->textureManager, *this->renderer);
		this->backend->failures.creates[static_cast<int>(Kind::ObjectTexture)] = true;
		this->loadSky();
		this->backend->failures.creates[static_cast<int>(Kind::ObjectTexture)] = false;
		this->update(true, 0.25, false);
		EXPECT_EQ(this->manager.getObjectDrawCalls().getCount(), 0);
		EXPECT_EQ(this->manager.getBackgroundDrawCalls().getCount(), 1);

		// Textures that can't be filled are freed and left out the same way.
		this->manager.unloadScene(*this->renderer);
		const int backgroundTextureCount = this->backend->getCount(Kind::ObjectTexture);
		this->backend->failures.locks[static_cast<int>(Kind::ObjectTexture)] = true;
		this->loadSky();
		this->backend->failures.locks[static_cast<int>(Kind::ObjectTexture)] = false;
		EXPECT_EQ(this->backend->getCount(Kind::ObjectTexture), backgroundTextureCount);
		this->update(true, 0.25, false);
		EXPECT_EQ(this->manager.getObjectDrawCalls().getCount(), 0);

		// Without the object transform buffer no object is drawn at all.
		this->manager.unloadScene(*this->renderer);
		this->backend->failures.creates[static_cast<int>(Kind::UniformBuffer)] = true;
		this->loadSky();
		this->backend->failures.creates[static_cast<int>(Kind::UniformBuffer)] = false;
		EXPECT_EQ(this->manager.getObjectTransformBufferID(), -1);
		this->update(true, 0.25, false);
		EXPECT_EQ(this->manager.getObjectDrawCalls().getCount(), 0);
		EXPECT_EQ(this->manager.getBackgroundDrawCalls().getCount(), 1);
	}

	TEST_F(RenderSkyManagerTest, FlashColoursStepThroughTheFirstSecondsOfABolt)
	{
		this->manager.init(this->exeData, this->textureManager, *this->renderer);
		this->loadSky();

		ClockLibrary clocks;
		ASSERT_TRUE(clocks.initFromText("[Clocks]\nThunderstormStart = 20,0,0\nThunderstormEnd = 4,0,0\n", "Clocks.txt"));
		Clock night;
		night.init(23, 0, 0);
		WeatherDefinition storm;
		storm.initRain(true);
		Random random(2024);
		this->weather.init(storm, night, this->exeData, clocks, random);
		ASSERT_NE(this->weather.getThunderstorm(), nullptr);
		TestKit::FakeOpenAL openAL;
		AudioManager audio(TestKit::FakeOpenAL::getFunctions()); // Without a device: the thunder is refused.
		TestKit::captureStderr(
		    [&]() { this->weather.update(this->weather.getThunderstorm()->secondsUntilNextBolt, night, 1.6, random, clocks, audio); });
		ASSERT_EQ(this->weather.getThunderstorm()->secondsSinceLastBolt, 0.0);

		std::vector<uint8_t> texels;
		for (int i = 0; i < 7; i++)
		{
			this->update(true, 0.25, false);
			texels.push_back(this->getBackgroundTexel());
			this->weather.update(0.0625, night, 1.6, random, clocks, audio);
		}

		// 0.35 s in three steps, then the sky again.
		EXPECT_EQ(texels, std::vector<uint8_t>({ 200, 200, 201, 201, 202, 202, 1 }));
	}
} // namespace
