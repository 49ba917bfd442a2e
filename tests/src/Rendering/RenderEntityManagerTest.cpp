#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "glm/ext/matrix_transform.hpp"
#include "glm/glm.hpp"
#include "gtest/gtest.h"

#include "RenderingTestUtils.h"

#include "Assets/TextureManager.h"
#include "Entities/CreatureDefinitionLibrary.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityVisibilityChunkManager.h"
#include "Rendering/RenderCamera.h"
#include "Rendering/RenderEntityManager.h"
#include "kit/CommandRun.h"
#include "kit/EntityRig.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/TempDirectory.h"

namespace
{
	using TestKit::RecordingRenderBackend;
	using Kind = RecordingRenderBackend::ResourceKind;

	constexpr uint8_t RenderEntityTestBar = 9;
	constexpr uint8_t RenderEntityTestFill = 3;

	// 8 x 4 texels: a bar of one colour down the left quarter, the rest another.
	std::vector<uint8_t> makeBarImgFile()
	{
		TestKit::ImgWriter::Image image;
		image.width = 8;
		image.height = 4;
		for (int y = 0; y < image.height; y++)
		{
			for (int x = 0; x < image.width; x++)
			{
				image.pixels.push_back((x < 2) ? RenderEntityTestBar : RenderEntityTestFill);
			}
		}

		return TestKit::ImgWriter::write(image);
	}

	Matrix4d readMatrix(const RecordingRenderBackend::BufferRecord &record, int index)
	{
		Matrix4d matrix;
		std::memcpy(&matrix, record.bytes.data() + (index * record.bytesPerStride), sizeof(Matrix4d));
		return matrix;
	}

	void expectColumn(const Double4 &column, double x, double y, double z, double w)
	{
		EXPECT_NEAR(column.x, x, 1e-12);
		EXPECT_NEAR(column.y, y, 1e-12);
		EXPECT_NEAR(column.z, z, 1e-12);
		EXPECT_NEAR(column.w, w, 1e-12);
	}

	// Entities of one active chunk (0, 0) over the recording backend, every keyframe image the bar image.
	class RenderEntityManagerTest : public testing::Test
	{
	protected:
		static constexpr int CREATURE_INDEX = 3;
		static constexpr int GHOST_CREATURE_INDEX = 11;

		TestKit::EntityRig rig; // Loads the kit's text assets through a folder of its own first.
		TestKit::GameFolder folder;
		TextureManager textureManager;
		EntityVisibilityChunkManager visibility;
		RenderEntityManager manager;
		RenderCamera camera;
		const Int2 chunkPosition = Int2(0, 0);

		void SetUp() override
		{
			ASSERT_TRUE(this->rig.init());
			CreatureDefinitionLibrary::getInstance().init(this->rig.exeData);
			for (const char *name : { "Idle0_0.IMG", "Idle0_1.IMG", "Idle1_0.IMG", "Idle1_1.IMG" })
			{
				this->folder.writeFile(name, makeBarImgFile());
			}

			this->rig.addChunk(this->chunkPosition);
			this->visibility.getChunkAtIndex(this->visibility.spawnChunk()).init(this->chunkPosition, 2);
			this->camera.init(Double3(32.0, 1.0, 2.0), 0.0, 0.0, 90.0, 1.6, 1.2);
			this->manager.init(*this->rig.renderer);
		}

		void TearDown() override { this->manager.shutdown(*this->rig.renderer); }

		RecordingRenderBackend &backend() { return *this->rig.backend; }

		int addDef(EntityDefinition &&def) { return this->rig.addDefinition(std::move(def)); }

		static EntityAnimationDefinition makeAnim() { return TestKit::makeEntityAnimation({ { "Idle", 1, 2, 0.5, 1.25 } }); }

		int addCreatureDef(int creatureIndex)
		{
			EntityDefinition def;
			def.initEnemyCreature(creatureIndex, makeAnim());
			return this->addDef(std::move(def));
		}

		EntityInstanceID create(int defID, const Double3 &position, bool citizen = false)
		{
			EntityInitInfo initInfo;
			initInfo.defID = defID;
			initInfo.position = position;
			initInfo.initialAnimStateIndex = 0;
			if (citizen)
			{
				initInfo.citizenColorSeed = static_cast<uint16_t>(position.x * 100.0);
				initInfo.raceID = 1;
			}

			const EntityInstanceID id = this->rig.create(initInfo);
			EXPECT_GE(id, 0);
			this->visibility.getChunkAtPosition(this->chunkPosition).visibleEntities.push_back(VisibleEntityEntry { id, position });
			return id;
		}

		void update(bool chunkIsNew, double yawDegrees = 0.0)
		{
			const Span<const Int2> positions(&this->chunkPosition, 1);
			this->manager.update(positions, chunkIsNew ? positions : Span<const Int2>(), this->camera, yawDegrees, *this->rig.entities,
			                     this->visibility, this->textureManager, *this->rig.renderer);
		}

		const RenderMaterialKey &key(const RenderDrawCall &drawCall)
		{
			const RenderMaterialKey *materialKey = this->backend().tryGetMaterial(drawCall.materialID);
			EXPECT_NE(materialKey, nullptr);
			return *materialKey;
		}

		// The draw call of the entity in a list, or null.
		const RenderDrawCall *findDrawCall(Span<const RenderDrawCall> drawCalls, EntityInstanceID id)
		{
			const int transformIndex = this->rig.entities->getEntity(id).renderTransformIndex;
			for (const RenderDrawCall &drawCall : drawCalls)
			{
				if (drawCall.transformIndex == transformIndex)
				{
					return &drawCall;
				}
			}

			return nullptr;
		}

		int countCalls(const std::string &prefix) const
		{
			int count = 0;
			for (const std::string &call : this->rig.backend->getCalls())
			{
				count += call.starts_with(prefix) ? 1 : 0;
			}

			return count;
		}
	};

	TEST_F(RenderEntityManagerTest, EachKindDrawsThroughItsListsAndMaterials)
	{
		const int creatureDefID = this->addCreatureDef(CREATURE_INDEX);
		const int ghostDefID = this->addCreatureDef(GHOST_CREATURE_INDEX);
		EntityDefinition puddle;
		puddle.initDecoration(0, 1.0, false, false, false, false, true, 0, makeAnim());
		const int puddleDefID = this->addDef(std::move(puddle));
		EntityDefinition citizen;
		citizen.initCitizen(true, 0, makeAnim());
		const int citizenDefID = this->addDef(std::move(citizen));

		const EntityInstanceID creatureA = this->create(creatureDefID, Double3(40.0, 0.0, 10.0));
		const EntityInstanceID creatureB = this->create(creatureDefID, Double3(42.0, 0.0, 10.0));
		const EntityInstanceID ghost = this->create(ghostDefID, Double3(44.0, 0.0, 10.0));
		const EntityInstanceID puddleID = this->create(puddleDefID, Double3(46.0, 0.0, 10.0));
		const EntityInstanceID citizenA = this->create(citizenDefID, Double3(48.0, 0.0, 10.0), true);
		const EntityInstanceID citizenB = this->create(citizenDefID, Double3(50.0, 0.0, 10.0), true);
		this->update(true);

		ASSERT_EQ(this->manager.getGhostDrawCalls().getCount(), 1);
		const RenderDrawCall &ghostDraw = this->manager.getGhostDrawCalls()[0];
		EXPECT_EQ(ghostDraw.multipassType, 2);
		EXPECT_EQ(this->key(ghostDraw).fragmentShaderType, FragmentShaderType::AlphaTestedWithLightLevelOpacity);
		EXPECT_EQ(this->findDrawCall(this->manager.getDrawCalls(), ghost), nullptr);
		EXPECT_EQ(this->manager.getDrawCalls().getCount(), 5);

		const RenderDrawCall *firstPass = this->findDrawCall(this->manager.getDrawCalls(), puddleID);
		ASSERT_NE(firstPass, nullptr);
		EXPECT_EQ(firstPass->multipassType, 0);
		EXPECT_EQ(this->key(*firstPass).fragmentShaderType, FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass);
		EXPECT_EQ(this->key(*firstPass).lightingType, RenderLightingType::PerPixel);
		ASSERT_EQ(this->manager.getPuddleSecondPassDrawCalls().getCount(), 1);
		const RenderDrawCall &secondPass = this->manager.getPuddleSecondPassDrawCalls()[0];
		EXPECT_EQ(secondPass.multipassType, 3);
		EXPECT_EQ(secondPass.transformIndex, firstPass->transformIndex);
		EXPECT_EQ(this->key(secondPass).fragmentShaderType, FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass);
		EXPECT_EQ(this->key(secondPass).lightingType, RenderLightingType::PerMesh);
		EXPECT_EQ(this->key(secondPass).textureIDs[0], this->key(*firstPass).textureIDs[0]);

		const RenderDrawCall *drawA = this->findDrawCall(this->manager.getDrawCalls(), creatureA);
		const RenderDrawCall *drawB = this->findDrawCall(this->manager.getDrawCalls(), creatureB);
		ASSERT_NE(drawA, nullptr);
		ASSERT_NE(drawB, nullptr);
		EXPECT_EQ(drawA->materialID, drawB->materialID);
		EXPECT_EQ(this->key(*drawA).fragmentShaderType, FragmentShaderType::AlphaTested);
		EXPECT_EQ(this->key(*drawA).vertexShaderType, VertexShaderType::Entity);
		EXPECT_EQ(drawA->materialInstanceID, -1);

		const RenderDrawCall *citizenDrawA = this->findDrawCall(this->manager.getDrawCalls(), citizenA);
		const RenderDrawCall *citizenDrawB = this->findDrawCall(this->manager.getDrawCalls(), citizenB);
		ASSERT_NE(citizenDrawA, nullptr);
		ASSERT_NE(citizenDrawB, nullptr);
		EXPECT_NE(citizenDrawA->materialID, citizenDrawB->materialID);
		const RenderMaterialKey citizenKey = this->key(*citizenDrawA);
		EXPECT_EQ(citizenKey.fragmentShaderType, FragmentShaderType::AlphaTestedWithPaletteIndexLookup);
		ASSERT_EQ(citizenKey.textureCount, 2);
		const RenderMaterialKey citizenKeyB = this->key(*citizenDrawB);
		EXPECT_NE(citizenKey.textureIDs[1], citizenKeyB.textureIDs[1]);

		// The palette texture holds the citizen's own palette indices.
		const RecordingRenderBackend::TextureRecord *paletteTexture = this->backend().tryGetObjectTexture(citizenKey.textureIDs[1]);
		ASSERT_NE(paletteTexture, nullptr);
		ASSERT_EQ(paletteTexture->width, 256);
		const PaletteIndices &paletteIndices =
		    this->rig.entities->getPaletteIndices(this->rig.entities->getEntity(citizenA).paletteIndicesInstID);
		EXPECT_EQ(std::memcmp(paletteTexture->texels.data(), paletteIndices.data(), paletteIndices.size()), 0);

		// Every draw shares the quad.
		for (const RenderDrawCall &drawCall : this->manager.getDrawCalls())
		{
			EXPECT_EQ(drawCall.positionBufferID, ghostDraw.positionBufferID);
			EXPECT_EQ(drawCall.indexBufferID, ghostDraw.indexBufferID);
			EXPECT_GE(drawCall.indexBufferID, 0);
		}

		// A destroyed citizen's palette texture and materials go.
		const int materialCount = this->backend().getCount(Kind::Material);
		this->rig.entities->queueEntityDestroy(citizenA);
		this->visibility.getChunkAtPosition(this->chunkPosition).visibleEntities.clear();
		this->update(false);
		EXPECT_EQ(this->backend().tryGetObjectTexture(citizenKey.textureIDs[1]), nullptr);
		EXPECT_EQ(this->backend().getCount(Kind::Material), materialCount - 2);
		EXPECT_NE(this->backend().tryGetObjectTexture(citizenKeyB.textureIDs[1]), nullptr);
		this->rig.endFrame();

		this->manager.unloadScene(*this->rig.renderer);
		EXPECT_EQ(this->backend().getCount(Kind::Material), 0);
		EXPECT_EQ(this->backend().getCount(Kind::ObjectTexture), 0);
		EXPECT_EQ(this->manager.getDrawCalls().getCount(), 0);
	}

	TEST_F(RenderEntityManagerTest, BillboardFacesBackAlongTheLookDirection)
	{
		const int defID = this->addCreatureDef(CREATURE_INDEX);
		const EntityInstanceID id = this->create(defID, Double3(40.0, 0.5, 10.0));
		this->update(true, 0.0);

		// Yaw 0 looks along +Z; the camera's floating origin is chunk (0, 0)'s.
		const EntityInstance &entity = this->rig.entities->getEntity(id);
		const RenderTransformHeap &heap = this->rig.entities->getTransformHeap(entity.renderTransformHeapIndex);
		const RecordingRenderBackend::BufferRecord *buffer = this->backend().tryGetUniformBuffer(heap.uniformBufferID);
		ASSERT_NE(buffer, nullptr);
		const Matrix4d matrix = readMatrix(*buffer, entity.renderTransformIndex);
		expectColumn(matrix.x, 0.0, 0.0, 1.0, 0.0);
		expectColumn(matrix.y, 0.0, 1.25, 0.0, 0.0);
		expectColumn(matrix.z, -0.5, 0.0, 0.0, 0.0);
		expectColumn(matrix.w, 40.0, 0.5, 10.0, 1.0);

		const RecordingRenderBackend::BufferRecord *normals =
		    this->backend().tryGetVertexAttributeBuffer(this->manager.getDrawCalls()[0].normalBufferID);
		ASSERT_NE(normals, nullptr);
		std::vector<double> normalValues(12);
		std::memcpy(normalValues.data(), normals->bytes.data(), sizeof(double) * normalValues.size());
		EXPECT_EQ(normalValues, std::vector<double>({ 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1 }));

		// Yaw 90 looks along +X.
		const Matrix4d turned =
		    RenderEntityManager::makeBillboardMatrix(Double3(100.0, 1.0, 70.0), Double3(64.0, 0.0, 64.0), 2.0, 3.0, 90.0);
		expectColumn(turned.x, 1.0, 0.0, 0.0, 0.0);
		expectColumn(turned.z, 0.0, 0.0, 2.0, 0.0);
		expectColumn(turned.w, 36.0, 1.0, 6.0, 1.0);
	}

	TEST(RenderEntityManagerBillboardTest, MatrixIsGlmsRotationProduct)
	{
		// translate(position - origin) * R_y(yaw - 90 degrees) * scale(1, height, width): the quad's x axis turns to
		// the look direction (sin yaw, 0, cos yaw) and its z axis to (-cos yaw, 0, sin yaw).
		const glm::dvec3 position(100.25, 1.5, 70.75);
		const glm::dvec3 origin(64.0, 0.0, 64.0);
		for (const double yaw : { 0.0, 37.5, 90.0, 200.0, -45.0 })
		{
			glm::dmat4 expected = glm::translate(glm::dmat4(1.0), position - origin);
			expected = glm::rotate(expected, glm::radians(yaw - 90.0), glm::dvec3(0.0, 1.0, 0.0));
			expected = glm::scale(expected, glm::dvec3(1.0, 3.0, 2.0));
			const Matrix4d actual = RenderEntityManager::makeBillboardMatrix(Double3(position.x, position.y, position.z),
			                                                                 Double3(origin.x, origin.y, origin.z), 2.0, 3.0, yaw);
			RenderingTest::expectMatrixNearGlm(actual, expected, "yaw " + std::to_string(yaw));
		}
	}

	TEST_F(RenderEntityManagerTest, OnlyHeapsInUseAreUploaded)
	{
		const int defID = this->addCreatureDef(CREATURE_INDEX);
		const EntityInstanceID id = this->create(defID, Double3(40.0, 0.0, 10.0));
		this->update(true);
		const int heapBufferID = this->rig.entities->getTransformHeap(0).uniformBufferID;
		EXPECT_EQ(this->countCalls("lockUniformBuffer " + std::to_string(heapBufferID)), 1);

		this->rig.entities->queueEntityDestroy(id);
		this->rig.endFrame();
		this->visibility.getChunkAtPosition(this->chunkPosition).visibleEntities.clear();
		this->backend().clearCalls();
		this->update(false);
		EXPECT_EQ(this->countCalls("lockUniformBuffer"), 0);
	}

	TEST_F(RenderEntityManagerTest, LoadingADefinitionTwiceLoadsItOnce)
	{
		const int defID = this->addCreatureDef(CREATURE_INDEX);
		this->manager.loadMaterialsForEntity(defID, this->rig.entityDefLibrary, this->textureManager, *this->rig.renderer);
		const int textureCount = this->backend().getCount(Kind::ObjectTexture);
		const int materialCount = this->backend().getCount(Kind::Material);
		EXPECT_EQ(textureCount, 2);
		EXPECT_EQ(materialCount, 2);
		this->manager.loadMaterialsForEntity(defID, this->rig.entityDefLibrary, this->textureManager, *this->rig.renderer);
		EXPECT_EQ(this->backend().getCount(Kind::ObjectTexture), textureCount);
		EXPECT_EQ(this->backend().getCount(Kind::Material), materialCount);
		EXPECT_EQ(this->manager.getLoadedAnimationCount(), 1);

		// An entity of the loaded definition found in a new chunk shares them.
		this->create(defID, Double3(40.0, 0.0, 10.0));
		this->update(true);
		EXPECT_EQ(this->backend().getCount(Kind::Material), materialCount);
		EXPECT_EQ(this->manager.getDrawCalls().getCount(), 1);
	}

	TEST_F(RenderEntityManagerTest, MirroredListsAreFlippedAndMissingImagesKeepTheirSlot)
	{
		EntityAnimationDefinition animDef;
		const int stateIndex = animDef.addState("Idle", 1.0, true);
		animDef.addKeyframe(animDef.addKeyframeList(stateIndex, false), TextureAsset(std::string("Idle0_0.IMG")), 1.0, 1.0);
		animDef.addKeyframe(animDef.addKeyframeList(stateIndex, true), TextureAsset(std::string("Idle0_0.IMG")), 1.0, 1.0);
		animDef.addKeyframe(animDef.addKeyframeList(stateIndex, false), TextureAsset(std::string("MISSING.IMG")), 1.0, 1.0);
		animDef.populateLinearizedIndices();

		const Buffer<ScopedObjectTextureRef> textureRefs =
		    RenderEntityManager::makeAnimationTextures(animDef, this->textureManager, *this->rig.renderer);
		ASSERT_EQ(textureRefs.getCount(), 3);
		const RecordingRenderBackend::TextureRecord *plain = this->backend().tryGetObjectTexture(textureRefs.get(0).getID());
		const RecordingRenderBackend::TextureRecord *mirrored = this->backend().tryGetObjectTexture(textureRefs.get(1).getID());
		const RecordingRenderBackend::TextureRecord *placeholder = this->backend().tryGetObjectTexture(textureRefs.get(2).getID());
		ASSERT_NE(plain, nullptr);
		ASSERT_NE(mirrored, nullptr);
		ASSERT_NE(placeholder, nullptr);
		for (int y = 0; y < 4; y++)
		{
			for (int x = 0; x < 8; x++)
			{
				const size_t index = static_cast<size_t>((y * 8) + x);
				EXPECT_EQ(static_cast<uint8_t>(plain->texels[index]), (x < 2) ? RenderEntityTestBar : RenderEntityTestFill);
				EXPECT_EQ(static_cast<uint8_t>(mirrored->texels[index]), (x >= 6) ? RenderEntityTestBar : RenderEntityTestFill);
			}
		}

		EXPECT_EQ(placeholder->width, 1);
		EXPECT_EQ(placeholder->height, 1);
		EXPECT_EQ(static_cast<uint8_t>(placeholder->texels[0]), 0);
	}

	// An 8-bit grey PGM of the texels, for ImageMagick.
	void writeRenderEntityPgm(const std::string &path, int width, int height, const std::vector<uint8_t> &texels)
	{
		std::ofstream stream(path, std::ios::binary);
		stream << "P5\n" << width << " " << height << "\n255\n";
		stream.write(reinterpret_cast<const char *>(texels.data()), static_cast<std::streamsize>(texels.size()));
	}

	// The texels of an 8-bit grey PGM; empty when it isn't one of the size.
	std::vector<uint8_t> readRenderEntityPgm(const std::string &path, int width, int height)
	{
		std::ifstream stream(path, std::ios::binary);
		std::string magic;
		int fileWidth = 0, fileHeight = 0, maxValue = 0;
		stream >> magic >> fileWidth >> fileHeight >> maxValue;
		stream.get(); // The one whitespace byte before the texels.
		if (!stream || (magic != "P5") || (fileWidth != width) || (fileHeight != height) || (maxValue != 255))
		{
			return {};
		}

		std::vector<uint8_t> texels(static_cast<size_t>(width * height));
		stream.read(reinterpret_cast<char *>(texels.data()), static_cast<std::streamsize>(texels.size()));
		return stream ? texels : std::vector<uint8_t>();
	}

	TEST_F(RenderEntityManagerTest, MirroredKeyframeEqualsImageMagicksFlop)
	{
		if (std::system("command -v convert > /dev/null 2>&1") != 0)
		{
			FAIL() << "ImageMagick's convert is not installed (scripts/install-deps.sh --tests installs it).";
		}

		// 7 x 5 texels, every one different, so that a flip or a shift shows as well as a missing flop.
		TestKit::ImgWriter::Image image;
		image.width = 7;
		image.height = 5;
		for (int i = 0; i < (image.width * image.height); i++)
		{
			image.pixels.push_back(static_cast<uint8_t>(10 + (i * 7)));
		}

		this->folder.writeFile("FLOP.IMG", TestKit::ImgWriter::write(image));
		EntityAnimationDefinition animDef;
		const int stateIndex = animDef.addState("Idle", 1.0, true);
		animDef.addKeyframe(animDef.addKeyframeList(stateIndex, true), TextureAsset(std::string("FLOP.IMG")), 1.0, 1.0);
		animDef.populateLinearizedIndices();
		const Buffer<ScopedObjectTextureRef> textureRefs =
		    RenderEntityManager::makeAnimationTextures(animDef, this->textureManager, *this->rig.renderer);
		ASSERT_EQ(textureRefs.getCount(), 1);
		const RecordingRenderBackend::TextureRecord *mirrored = this->backend().tryGetObjectTexture(textureRefs.get(0).getID());
		ASSERT_NE(mirrored, nullptr);
		ASSERT_EQ(mirrored->width, image.width);
		ASSERT_EQ(mirrored->height, image.height);

		TestKit::TempDirectory temp;
		writeRenderEntityPgm(temp.file("kit.pgm"), image.width, image.height, image.pixels);
		const TestKit::CommandRun run = TestKit::CommandRun::run("convert", { temp.file("kit.pgm"), "-flop", temp.file("flop.pgm") }, temp);
		ASSERT_EQ(run.status, 0) << run.errors;
		const std::vector<uint8_t> flopped = readRenderEntityPgm(temp.file("flop.pgm"), image.width, image.height);
		ASSERT_EQ(flopped.size(), image.pixels.size());

		std::vector<uint8_t> texels;
		for (const std::byte texel : mirrored->texels)
		{
			texels.push_back(static_cast<uint8_t>(texel));
		}

		EXPECT_EQ(texels, flopped);
	}

	TEST_F(RenderEntityManagerTest, AFailedBufferLeavesNoMesh)
	{
		this->manager.shutdown(*this->rig.renderer);
		EXPECT_EQ(this->backend().getCount(Kind::VertexPositionBuffer), 0);
		this->backend().failures.creates[static_cast<int>(Kind::IndexBuffer)] = true;
		this->manager.init(*this->rig.renderer);
		EXPECT_EQ(this->backend().getCount(Kind::VertexPositionBuffer), 0);
		EXPECT_EQ(this->backend().getCount(Kind::VertexAttributeBuffer), 0);
		this->backend().failures.creates[static_cast<int>(Kind::IndexBuffer)] = false;

		// Drawing goes on without it.
		const int defID = this->addCreatureDef(CREATURE_INDEX);
		this->create(defID, Double3(40.0, 0.0, 10.0));
		this->update(true);
		ASSERT_EQ(this->manager.getDrawCalls().getCount(), 1);
		EXPECT_EQ(this->manager.getDrawCalls()[0].positionBufferID, -1);
		EXPECT_GE(this->manager.getDrawCalls()[0].materialID, 0);
	}

	TEST_F(RenderEntityManagerTest, AFailedMaterialSkipsTheDraw)
	{
		const int defID = this->addCreatureDef(CREATURE_INDEX);
		this->create(defID, Double3(40.0, 0.0, 10.0));
		this->backend().failures.creates[static_cast<int>(Kind::Material)] = true;
		this->update(true);
		EXPECT_EQ(this->manager.getDrawCalls().getCount(), 0);
	}
} // namespace
