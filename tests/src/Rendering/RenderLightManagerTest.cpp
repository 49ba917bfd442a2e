#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Entities/EntityChunkManager.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderLight.h"
#include "Rendering/RenderLightManager.h"
#include "kit/EntityRig.h"

namespace
{
	using TestKit::RecordingRenderBackend;
	using Kind = RecordingRenderBackend::ResourceKind;

	// The uploaded lights of a buffer of 8-byte floats.
	std::vector<RenderLight> readLights(const RecordingRenderBackend::BufferRecord &record, int count)
	{
		std::vector<RenderLight> lights(static_cast<size_t>(count));
		std::memcpy(lights.data(), record.bytes.data(), lights.size() * sizeof(RenderLight));
		return lights;
	}

	// Light-emitting entities in chunk (0, 0); the camera stands at (32, 1, 32) looking along +Z.
	class RenderLightManagerTest : public testing::Test
	{
	protected:
		TestKit::EntityRig rig;
		RenderLightManager manager;
		RenderCamera camera;

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			this->rig.addChunk(Int2(0, 0));
			this->camera.init(Double3(32.0, 1.0, 32.0), 0.0, 0.0, 90.0, 1.6, 1.2);
			ASSERT_TRUE(this->manager.init(*this->rig.renderer));
		}

		void TearDown() override { this->manager.shutdown(*this->rig.renderer); }

		int addDecoration(bool isStreetlight, int intensity)
		{
			EntityDefinition def;
			def.initDecoration(0, 1.0, false, false, false, isStreetlight, false, intensity,
			                   TestKit::makeEntityAnimation({ { "Idle", 1, 1, 0.5, 1.0 } }));
			return this->rig.addDefinition(std::move(def));
		}

		EntityInstanceID create(int defID, const Double3 &position)
		{
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = position;
			initInfo.initialAnimStateIndex = 0;
			const EntityInstanceID id = this->rig.create(initInfo);
			EXPECT_GE(id, 0);
			return id;
		}

		void update(bool night, bool fog, bool playerLight)
		{
			this->manager.update(this->camera, night, fog, playerLight, *this->rig.entities, *this->rig.renderer);
		}

		std::vector<RenderLight> uploaded()
		{
			const RecordingRenderBackend::BufferRecord *record =
			    this->rig.backend->tryGetUniformBuffer(this->manager.getVisibleLightsBufferID());
			EXPECT_NE(record, nullptr);
			return (record != nullptr) ? readLights(*record, this->manager.getVisibleLightCount()) : std::vector<RenderLight>();
		}

		int countCalls(const std::string &call) const
		{
			int count = 0;
			for (const std::string &entry : this->rig.backend->getCalls())
			{
				count += (entry == call) ? 1 : 0;
			}

			return count;
		}
	};

	TEST(RenderLightManagerRadiusTest, DefinitionsShineByKind)
	{
		const EntityAnimationDefinition animDef = TestKit::makeEntityAnimation({ { "Idle" } });
		struct Case
		{
			const char *name;
			EntityDefinition def;
			std::optional<double> radius;
		};

		std::vector<Case> cases;
		const auto add = [&](const char *name, const std::optional<double> &radius, auto init)
		{
			Case entry { name, EntityDefinition(), radius };
			init(entry.def);
			cases.emplace_back(std::move(entry));
		};

		add("streetlight", 3.84375,
		    [&](EntityDefinition &d)
		    { d.initDecoration(0, 1.0, false, false, false, true, false, 0, EntityAnimationDefinition(animDef)); });
		add("intensity 3", 3.84,
		    [&](EntityDefinition &d)
		    { d.initDecoration(0, 1.0, false, false, false, false, false, 3, EntityAnimationDefinition(animDef)); });
		add("intensity 0", std::nullopt,
		    [&](EntityDefinition &d) { d.initDecoration(0, 1.0, true, true, true, false, true, 0, EntityAnimationDefinition(animDef)); });
		add("key", std::nullopt, [&](EntityDefinition &d) { d.initItemKey(EntityAnimationDefinition(animDef)); });
		add("quest item 0", std::nullopt, [&](EntityDefinition &d) { d.initItemQuestItem(0, EntityAnimationDefinition(animDef)); });
		add("quest item 5", 2.56, [&](EntityDefinition &d) { d.initItemQuestItem(5, EntityAnimationDefinition(animDef)); });
		add("spell projectile", 2.34375,
		    [&](EntityDefinition &d) { d.initVfx(VfxEntityAnimationType::SpellProjectile, 0, EntityAnimationDefinition(animDef)); });
		add("spell explosion", 2.34375,
		    [&](EntityDefinition &d) { d.initVfx(VfxEntityAnimationType::SpellExplosion, 0, EntityAnimationDefinition(animDef)); });
		add("melee strike", std::nullopt,
		    [&](EntityDefinition &d) { d.initVfx(VfxEntityAnimationType::MeleeStrike, 0, EntityAnimationDefinition(animDef)); });
		add("bow projectile", std::nullopt,
		    [&](EntityDefinition &d) { d.initVfx(VfxEntityAnimationType::BowProjectile, 0, EntityAnimationDefinition(animDef)); });
		add("container", std::nullopt, [&](EntityDefinition &d) { d.initContainerPile(true, EntityAnimationDefinition(animDef)); });

		for (const Case &entry : cases)
		{
			const std::optional<double> radius = RenderLightManager::getEntityLightRadius(entry.def);
			ASSERT_EQ(radius.has_value(), entry.radius.has_value()) << entry.name;
			if (radius.has_value())
			{
				EXPECT_DOUBLE_EQ(*radius, *entry.radius) << entry.name;
			}
		}
	}

	TEST_F(RenderLightManagerTest, NoLightsStillLocksAndUnlocks)
	{
		this->update(true, false, false);
		EXPECT_EQ(this->manager.getVisibleLightCount(), 0);
		const std::string id = std::to_string(this->manager.getVisibleLightsBufferID());
		EXPECT_EQ(this->countCalls("lockUniformBuffer " + id), 1);
		EXPECT_EQ(this->countCalls("unlockUniformBuffer " + id), 1);
	}

	TEST_F(RenderLightManagerTest, PlayerLightTakesTheFogRadii)
	{
		this->update(false, false, true);
		const RecordingRenderBackend::BufferRecord *record =
		    this->rig.backend->tryGetUniformBuffer(this->manager.getVisibleLightsBufferID());
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(record->elementCount, 256);
		EXPECT_EQ(record->bytesPerElement, 40);
		std::vector<RenderLight> lights = this->uploaded();
		ASSERT_EQ(lights.size(), 1u);
		EXPECT_EQ(lights[0].position, this->camera.floatingWorldPoint);
		EXPECT_EQ(lights[0].startRadius, 1.171875);
		EXPECT_EQ(lights[0].endRadius, 2.5);

		this->update(false, true, true);
		lights = this->uploaded();
		ASSERT_EQ(lights.size(), 1u);
		EXPECT_EQ(lights[0].startRadius, 1.953125);
		EXPECT_EQ(lights[0].endRadius, 4.4921875);
	}

	TEST_F(RenderLightManagerTest, StreetlightsShineOnlyAtNight)
	{
		const EntityInstanceID id = this->create(this->addDecoration(true, 0), Double3(32.0, 0.0, 40.0));
		this->update(false, false, false);
		const RenderEntityLightEntry *entry = this->manager.tryGetEntityLight(id);
		ASSERT_NE(entry, nullptr);
		EXPECT_FALSE(entry->enabled);
		EXPECT_EQ(this->manager.getVisibleLightCount(), 0);

		this->update(true, false, true);
		const std::vector<RenderLight> lights = this->uploaded();
		ASSERT_EQ(lights.size(), 2u);
		EXPECT_EQ(lights[0].endRadius, 2.5); // The player's, nearest.
		EXPECT_EQ(lights[1].startRadius, 1.921875);
		EXPECT_EQ(lights[1].endRadius, 3.84375);

		// A destroyed entity's light is forgotten.
		this->rig.entities->queueEntityDestroy(id);
		this->update(true, false, false);
		EXPECT_EQ(this->manager.tryGetEntityLight(id), nullptr);
		EXPECT_EQ(this->manager.getVisibleLightCount(), 0);
		this->rig.endFrame();
	}

	TEST_F(RenderLightManagerTest, LightStandsAtHalfTheEntityHeightInChunkSpace)
	{
		this->camera.init(Double3(10.0, 1.0, 15.0), 0.0, 0.0, 90.0, 1.6, 1.2);
		const EntityInstanceID id = this->create(this->addDecoration(false, 3), Double3(10.0, 0.0, 20.0));
		ASSERT_EQ(this->rig.entities->getBoundingBox(this->rig.entities->getEntity(id).bboxID).halfHeight, 0.5);
		this->update(false, false, false);
		const std::vector<RenderLight> lights = this->uploaded();
		ASSERT_EQ(lights.size(), 1u);
		EXPECT_EQ(lights[0].position, Double3(10.0, 0.5, 20.0));
		EXPECT_DOUBLE_EQ(lights[0].startRadius, 1.92);
		EXPECT_DOUBLE_EQ(lights[0].endRadius, 3.84);

		// The same light wholly behind the eye is left out, however near.
		this->camera.init(Double3(10.0, 1.0, 24.0), 0.0, 0.0, 90.0, 1.6, 1.2);
		this->update(false, false, false);
		EXPECT_EQ(this->manager.getVisibleLightCount(), 0);
	}

	TEST_F(RenderLightManagerTest, OnlyTheNearestLightsAreUploadedNearestFirst)
	{
		const int defID = this->addDecoration(false, 1);
		for (int i = 0; i < 300; i++)
		{
			// Shuffled distances from 2 to 17 ahead of the eye.
			const double distance = 2.0 + (((i * 7) % 300) * 0.05);
			this->create(defID, Double3(32.0, 0.5, 32.0 + distance));
		}

		this->update(false, false, false);
		ASSERT_EQ(this->manager.getVisibleLightCount(), 256);
		const std::vector<RenderLight> lights = this->uploaded();
		for (int i = 0; i < 256; i++)
		{
			EXPECT_NEAR(lights[i].position.z, 32.0 + 2.0 + (i * 0.05), 1e-9) << i;
		}
	}

	TEST_F(RenderLightManagerTest, AFailedLockLeavesNoLightValid)
	{
		this->rig.backend->failures.locks[static_cast<int>(Kind::UniformBuffer)] = true;
		this->update(false, false, true);
		EXPECT_EQ(this->manager.getVisibleLightCount(), 0);
	}

	TEST_F(RenderLightManagerTest, AFailedBufferFailsInit)
	{
		RenderLightManager other;
		this->rig.backend->failures.creates[static_cast<int>(Kind::UniformBuffer)] = true;
		EXPECT_FALSE(other.init(*this->rig.renderer));
		EXPECT_LT(other.getVisibleLightsBufferID(), 0);
	}

	TEST_F(RenderLightManagerTest, FourByteFloatsAreNarrowedAtTheStride)
	{
		this->manager.shutdown(*this->rig.renderer);
		this->rig.renderer = std::make_unique<Renderer>(
		    [this](RenderBackendType)
		    {
			    auto backend = std::make_unique<RecordingRenderBackend>(4, 16);
			    this->rig.backend = backend.get();
			    return backend;
		    });
		ASSERT_TRUE(this->rig.renderer->init(
		    &this->rig.window, RenderBackendType::Sdl2DSoft3D, []() { return 1.0; }, 0, DitheringMode::None, false, "data/"));
		ASSERT_TRUE(this->manager.init(*this->rig.renderer));

		this->update(false, true, true);
		const RecordingRenderBackend::BufferRecord *record =
		    this->rig.backend->tryGetUniformBuffer(this->manager.getVisibleLightsBufferID());
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(record->bytesPerElement, 20);
		EXPECT_EQ(record->bytesPerStride, 32);
		float values[5];
		std::memcpy(values, record->bytes.data(), sizeof(values));
		EXPECT_EQ(values[0], static_cast<float>(this->camera.floatingWorldPoint.x));
		EXPECT_EQ(values[2], static_cast<float>(this->camera.floatingWorldPoint.z));
		EXPECT_EQ(values[3], 1.953125f);
		EXPECT_EQ(values[4], 4.4921875f);
	}
} // namespace
