#include <cmath>
#include <string>

#include "glm/ext/matrix_transform.hpp"
#include "glm/glm.hpp"
#include "gtest/gtest.h"

#include "RenderVoxelTestScene.h"

#include "Rendering/RenderVoxelChunkManager.h"
#include "Voxels/VoxelDoorUtils.h"

using namespace RenderVoxelTest;
using TestKit::SyntheticVoxelMap;

namespace
{
	void expectMatrixNear(const glm::dmat4 &expected, const Matrix4d &actual)
	{
		for (int column = 0; column < 4; column++)
		{
			for (int row = 0; row < 4; row++)
			{
				EXPECT_NEAR(expected[column][row], actual.get(row, column), 1e-12) << "row " << row << ", column " << column;
			}
		}
	}

	// The door face as a hinge translation, a lift, a turn clockwise seen from above and a scale.
	glm::dmat4 makeGlmDoorFace(DovraDoorType doorType, int face, const glm::dvec3 &voxelPoint, double ceilingScale, double percentOpen)
	{
		const Double3 &hinge = VoxelDoorUtils::SwingingHingeOffsets[face];
		const double shrink = 1.0 - std::min(0.9 * percentOpen, 1.0);
		double angle = VoxelDoorUtils::BaseAngles[face];
		glm::dvec3 scale(1.0);
		double lift = 0.0;
		if (doorType == DovraDoorType::Swinging)
		{
			angle -= percentOpen * ((glm::pi<double>() / 2.0) - 0.005);
		}
		else if (doorType == DovraDoorType::Sliding)
		{
			scale.z = shrink;
		}
		else
		{
			scale.y = shrink;
			lift = ceilingScale * (1.0 - shrink);
		}

		const glm::dmat4 identity(1.0);
		return glm::translate(identity, voxelPoint + glm::dvec3(hinge.x, hinge.y, hinge.z)) *
		       glm::translate(identity, glm::dvec3(0.0, lift, 0.0)) * glm::rotate(identity, angle, glm::dvec3(0.0, -1.0, 0.0)) *
		       glm::scale(identity, scale);
	}

	class RenderVoxelChunkManagerDoorTest : public RenderVoxelTestScene
	{
	protected:
		SyntheticVoxelMap map;
		const Int3 doorVoxel = Int3(3, 1, 3);

		RenderVoxelChunkManagerDoorTest() : map(8, 3, 8) {}

		void SetUp() override
		{
			RenderVoxelTestScene::SetUp();
			writeFlatImg(this->folder, "DOOR.IMG", 50);
			writeFlatImg(this->folder, SyntheticVoxelMap::FLOOR_TEXTURE, 10);
			writeFlatImg(this->folder, SyntheticVoxelMap::FLOOR_REPLACEMENT_WALL_TEXTURE, 5);
			this->map.fill(Int3(0, 0, 0), Int3(7, 0, 7), SyntheticVoxelMap::FLOOR_SET);
		}

		void addDoor(DovraDoorType doorType, FragmentShaderType fragmentShaderType)
		{
			const int doorSet = this->map.addSet(DovraVoxelType::Door, { TextureAsset("DOOR.IMG") }, { fragmentShaderType });
			this->map.setDoor(this->doorVoxel, doorSet, this->map.addDoorDef(doorType));
		}

		void openDoor(double percentOpen)
		{
			VoxelDoorAnimationInstance doorAnim;
			doorAnim.init(this->doorVoxel.x, this->doorVoxel.y, this->doorVoxel.z, 0.0, percentOpen,
			              VoxelDoorAnimationInstance::StateType::Opening);
			this->getVoxelChunk(Int2(0, 0)).addDoorAnimInst(std::move(doorAnim));
		}

		const RenderVoxelDoorDrawCallsEntry &getDoorEntry()
		{
			const RenderVoxelChunk &chunk = this->getManager().getChunkAtPosition(Int2(0, 0));
			EXPECT_EQ(1u, chunk.doorDrawCallsEntries.size());
			return chunk.doorDrawCallsEntries.at(0);
		}

		Matrix4d getDoorMatrix(int face)
		{
			const RecordingRenderBackend::BufferRecord *record = this->backend->tryGetUniformBuffer(this->getDoorEntry().transformBufferID);
			EXPECT_NE(record, nullptr);
			return (record != nullptr) ? readMatrix(*record, face) : Matrix4d();
		}
	};
} // namespace

TEST(RenderVoxelChunkManagerDoorMatrixTest, DoorFacesAndVoxelsMatchGlmTransforms)
{
	const Int2 chunk(-2, 3);
	const Int3 voxel(5, 2, 60);
	const Double3 origin(-192.0, 0.0, 128.0);
	const double ceilingScale = 1.5;
	const glm::dvec3 voxelPoint((chunk.x * 64.0) + voxel.x - origin.x, (voxel.y * ceilingScale) - origin.y,
	                            (chunk.y * 64.0) + voxel.z - origin.z);
	expectMatrixNear(glm::translate(glm::dmat4(1.0), voxelPoint),
	                 RenderVoxelChunkManager::makeVoxelTranslation(chunk, voxel, ceilingScale, origin));

	for (const DovraDoorType doorType : { DovraDoorType::Swinging, DovraDoorType::Sliding, DovraDoorType::Raising })
	{
		for (int face = 0; face < VoxelDoorUtils::FACE_COUNT; face++)
		{
			for (const double percentOpen : { 0.0, 0.5, 1.0 })
			{
				SCOPED_TRACE("door type " + std::to_string(static_cast<int>(doorType)) + ", face " + std::to_string(face) + ", open " +
				             std::to_string(percentOpen));
				expectMatrixNear(
				    makeGlmDoorFace(doorType, face, voxelPoint, ceilingScale, percentOpen),
				    RenderVoxelChunkManager::makeDoorFaceModelMatrix(doorType, face, chunk, voxel, origin, ceilingScale, percentOpen));
			}
		}
	}

	// A half open swinging door has turned 0.78289816 rad; a fully open raising door is a tenth of its height,
	// lifted by nine tenths of the ceiling; a fully open sliding door a tenth of its width.
	const Matrix4d swinging =
	    RenderVoxelChunkManager::makeDoorFaceModelMatrix(DovraDoorType::Swinging, 0, chunk, voxel, origin, ceilingScale, 0.5);
	EXPECT_NEAR(-0.78289816339744835, std::atan2(swinging.x.z, swinging.x.x), 1e-15);
	const Matrix4d raising =
	    RenderVoxelChunkManager::makeDoorFaceModelMatrix(DovraDoorType::Raising, 0, chunk, voxel, origin, ceilingScale, 1.0);
	EXPECT_NEAR(0.1, raising.y.y, 1e-15);
	EXPECT_NEAR(voxelPoint.y + (0.9 * ceilingScale), raising.w.y, 1e-12);
	const Matrix4d sliding =
	    RenderVoxelChunkManager::makeDoorFaceModelMatrix(DovraDoorType::Sliding, 0, chunk, voxel, origin, ceilingScale, 1.0);
	EXPECT_NEAR(0.1, sliding.z.z, 1e-15);
	EXPECT_EQ(1.0, sliding.y.y);
}

TEST_F(RenderVoxelChunkManagerDoorTest, VisibleFacesGetDrawCallsInFaceOrder)
{
	this->addDoor(DovraDoorType::Swinging, FragmentShaderType::AlphaTested);

	// From +X and -Z of the door its faces 1 (+X) and 2 (-Z) can be seen.
	const Double3 eye(5.5, 1.5, 1.5);
	this->frame(this->map, eye, -45.0);
	const VoxelChunk &voxelChunk = this->getVoxelChunk(Int2(0, 0));
	const VoxelDoorVisibilityInstance &visibility = voxelChunk.getDoorVisInsts()[voxelChunk.tryGetDoorVisInstIndex(3, 1, 3)];
	ASSERT_TRUE(visibility.hasVisibleFace(VoxelFacing2D::PositiveX) && visibility.hasVisibleFace(VoxelFacing2D::NegativeZ));

	const RenderVoxelDoorDrawCallsEntry &entry = this->getDoorEntry();
	EXPECT_EQ(DovraDoorType::Swinging, entry.doorType);
	ASSERT_EQ(2, entry.drawCallCount);
	EXPECT_EQ((std::array<int, 4> { 1, 2, -1, -1 }), entry.faceIndices);
	EXPECT_EQ(1, entry.drawCalls[0].transformIndex);
	EXPECT_EQ(2, entry.drawCalls[1].transformIndex);
	for (int i = 0; i < 2; i++)
	{
		EXPECT_EQ(entry.transformBufferID, entry.drawCalls[i].transformBufferID);
		EXPECT_EQ(-1, entry.drawCalls[i].materialInstanceID);
		const RenderMaterialKey &key = this->getMaterialKey(entry.drawCalls[i]);
		EXPECT_EQ(RenderLightingType::PerPixel, key.lightingType);
		EXPECT_TRUE(key.enableBackFaceCulling);
		EXPECT_EQ(FragmentShaderType::AlphaTested, key.fragmentShaderType);
	}

	const Span<const RenderDrawCall> drawCalls = this->getManager().getDrawCalls();
	EXPECT_EQ(2, std::count_if(drawCalls.begin(), drawCalls.end(),
	                           [&entry](const RenderDrawCall &drawCall) { return drawCall.transformBufferID == entry.transformBufferID; }));
	for (int face = 0; face < VoxelDoorUtils::FACE_COUNT; face++)
	{
		EXPECT_EQ(RenderVoxelChunkManager::makeDoorFaceModelMatrix(DovraDoorType::Swinging, face, Int2(0, 0), this->doorVoxel,
		                                                           Double3(0.0, 0.0, 0.0), 1.0, 0.0),
		          this->getDoorMatrix(face));
	}

	// Half open: the entry is made again with the matrices of the new opening.
	this->openDoor(0.5);
	this->frame(this->map, eye, -45.0);
	EXPECT_EQ(RenderVoxelChunkManager::makeDoorFaceModelMatrix(DovraDoorType::Swinging, 1, Int2(0, 0), this->doorVoxel,
	                                                           Double3(0.0, 0.0, 0.0), 1.0, 0.5),
	          this->getDoorMatrix(1));
	EXPECT_EQ(2, this->getDoorEntry().drawCallCount);
}

TEST_F(RenderVoxelChunkManagerDoorTest, SlidingDoorsMoveTheirTextureWithTheOpening)
{
	this->addDoor(DovraDoorType::Sliding, FragmentShaderType::AlphaTestedWithVariableTexCoordUMin);
	const Double3 eye(5.5, 1.5, 1.5);
	this->frame(this->map, eye, -45.0);
	EXPECT_EQ(-1, this->getDoorEntry().drawCalls[0].materialInstanceID);

	this->openDoor(0.5);
	this->frame(this->map, eye, -45.0);
	const RenderVoxelDoorDrawCallsEntry &entry = this->getDoorEntry();
	const int materialInstanceID = entry.drawCalls[0].materialInstanceID;
	ASSERT_GE(materialInstanceID, 0);
	EXPECT_EQ(materialInstanceID, entry.drawCalls[1].materialInstanceID);
	EXPECT_DOUBLE_EQ(0.45, this->backend->tryGetMaterialInstance(materialInstanceID)->texCoordAnimPercent);
	EXPECT_EQ(RenderVoxelChunkManager::makeDoorFaceModelMatrix(DovraDoorType::Sliding, 2, Int2(0, 0), this->doorVoxel,
	                                                           Double3(0.0, 0.0, 0.0), 1.0, 0.5),
	          this->getDoorMatrix(2));

	// Once the door has closed, its instance is freed.
	VoxelChunk &voxelChunk = this->getVoxelChunk(Int2(0, 0));
	voxelChunk.getDoorAnimInst(0).percentOpen = 0.0;
	voxelChunk.addPendingDoorAnimInstRemoval(this->doorVoxel);
	this->frame(this->map, eye, -45.0);
	EXPECT_EQ(nullptr, this->backend->tryGetMaterialInstance(materialInstanceID));
	EXPECT_EQ(-1, this->getDoorEntry().drawCalls[0].materialInstanceID);
	EXPECT_TRUE(this->getManager().getChunkAtPosition(Int2(0, 0)).doorMaterialInstEntries.empty());
}
