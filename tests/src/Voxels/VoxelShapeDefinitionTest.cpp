#include <string>

#include "gtest/gtest.h"

#include "../World/WorldTestUtils.h"

#include "Voxels/VoxelShapeDefinition.h"
#include "Voxels/VoxelUtils.h"
#include "World/MeshLibrary.h"
#include "kit/SyntheticVoxels.h"

using WorldTest::escapeRegex;

namespace
{
	VoxelShapeDefinition makeShape(const DovraShapeInitCache &cache, VoxelShapeScaleType scaleType = VoxelShapeScaleType::ScaledFromMin,
		double ceilingScale = 1.0)
	{
		VoxelShapeDefinition shape;
		shape.initBoxFromClassic(cache, scaleType, ceilingScale, TestKit::getShippedMeshLibrary());
		return shape;
	}

	DovraShapeInitCache makeCache(DovraVoxelType voxelType)
	{
		DovraShapeInitCache cache;
		cache.voxelType = voxelType;
		return cache;
	}

	// Every index list names vertices the mesh has.
	void expectIndicesInRange(const VoxelMeshDefinition &mesh)
	{
		for (int i = 0; i < mesh.indicesListCount; i++)
		{
			for (const int index : mesh.indicesLists[i])
			{
				EXPECT_GE(index, 0);
				EXPECT_LT(index, mesh.getVertexCount());
			}
		}
	}
}

TEST(VoxelShapeDefinition, FlagsAndPartsPerKind)
{
	struct Case
	{
		DovraVoxelType voxelType;
		int backFaces, adjacentDoorFaces, neighborGeometry, faceCombining, contextSensitive, elevated, chasm;
		int expectedParts;
		int expectedFacings;
	};

	const Case cases[] =
	{
		{ DovraVoxelType::None, 0, 1, 0, 0, 0, 0, 0, 0, 0 },
		{ DovraVoxelType::Wall, 0, 0, 1, 1, 1, 0, 0, 6, 6 },
		{ DovraVoxelType::Floor, 0, 0, 1, 1, 1, 0, 0, 1, 1 },
		{ DovraVoxelType::Ceiling, 0, 0, 1, 1, 1, 0, 0, 1, 1 },
		{ DovraVoxelType::Raised, 0, 1, 0, 1, 1, 1, 0, 6, 6 },
		{ DovraVoxelType::Diagonal, 1, 0, 0, 0, 1, 0, 0, 1, 0 },
		{ DovraVoxelType::TransparentWall, 0, 0, 0, 1, 1, 0, 0, 4, 4 },
		{ DovraVoxelType::Edge, 1, 1, 0, 1, 1, 0, 0, 1, 1 },
		{ DovraVoxelType::Chasm, 0, 0, 1, 1, 0, 0, 1, 5, 5 },
		{ DovraVoxelType::Door, 0, 0, 0, 0, 1, 0, 0, 1, 0 }
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(static_cast<int>(testCase.voxelType));
		const VoxelShapeDefinition shape = makeShape(makeCache(testCase.voxelType));
		EXPECT_EQ(shape.allowsBackFaces, testCase.backFaces == 1);
		EXPECT_EQ(shape.allowsAdjacentDoorFaces, testCase.adjacentDoorFaces == 1);
		EXPECT_EQ(shape.enablesNeighborGeometry, testCase.neighborGeometry == 1);
		EXPECT_EQ(shape.allowsAdjacentFaceCombining, testCase.faceCombining == 1);
		EXPECT_EQ(shape.isContextSensitive, testCase.contextSensitive == 1);
		EXPECT_EQ(shape.isElevatedPlatform, testCase.elevated == 1);
		EXPECT_EQ(shape.isChasm, testCase.chasm == 1);
		EXPECT_EQ(shape.mesh.indicesListCount, testCase.expectedParts);
		EXPECT_EQ(shape.mesh.textureSlotIndexCount, testCase.expectedParts);
		EXPECT_EQ(shape.mesh.facingCount, testCase.expectedFacings);
		EXPECT_EQ(shape.mesh.getVertexCount(), testCase.expectedParts * 4);
		EXPECT_EQ(shape.mesh.rendererNormals.size(), shape.mesh.rendererPositions.size());
		EXPECT_EQ(shape.mesh.rendererTexCoords.size() * 3, shape.mesh.rendererPositions.size() * 2);
		expectIndicesInRange(shape.mesh);
	}
}

TEST(VoxelShapeDefinition, WallCopiesTheBoxScalesHeightsAndCoversEveryFace)
{
	DovraShapeInitCache cache = makeCache(DovraVoxelType::Wall);
	cache.boxYRotation = 0.25;
	const VoxelShapeDefinition shape = makeShape(cache, VoxelShapeScaleType::ScaledFromMin, 1.5);
	EXPECT_EQ(shape.type, VoxelShapeType::Box);
	EXPECT_EQ(shape.box.yRotation, 0.25);
	for (size_t i = 1; i < shape.mesh.rendererPositions.size(); i += 3)
	{
		const double y = shape.mesh.rendererPositions[i];
		EXPECT_TRUE((y == 0.0) || (y == 1.5)) << y;
	}

	for (int facing = 0; facing < 6; facing++)
	{
		EXPECT_TRUE(shape.mesh.hasFullCoverageOfFacing(static_cast<VoxelFacing3D>(facing)));
	}

	EXPECT_EQ(shape.mesh.findTextureSlotIndexWithFacing(VoxelFacing3D::PositiveY), 2);
	EXPECT_EQ(shape.mesh.findTextureSlotIndexWithFacing(VoxelFacing3D::NegativeY), 1);
	EXPECT_EQ(shape.mesh.findTextureSlotIndexWithFacing(VoxelFacing3D::NegativeZ), 0);

	// Each part's indices are offset past the vertices of the parts before it.
	EXPECT_EQ(shape.mesh.indicesLists[0], (std::vector<int> { 0, 1, 2, 2, 3, 0 }));
	EXPECT_EQ(shape.mesh.indicesLists[5], (std::vector<int> { 20, 21, 22, 22, 23, 20 }));

	const VoxelShapeDefinition floor = makeShape(makeCache(DovraVoxelType::Floor));
	EXPECT_EQ(floor.mesh.findTextureSlotIndexWithFacing(VoxelFacing3D::PositiveX), -1);
	EXPECT_FALSE(floor.mesh.hasFullCoverageOfFacing(VoxelFacing3D::PositiveX));
	EXPECT_TRUE(floor.mesh.hasFullCoverageOfFacing(VoxelFacing3D::PositiveY));
}

TEST(VoxelShapeDefinition, RaisedPlatformsStretchBetweenOffsetAndTop)
{
	struct Case
	{
		double yOffset, height;
		bool coversTop, coversBottom, coversSides;
	};

	const Case cases[] =
	{
		{ 0.0, 1.0, true, true, true },
		{ 0.25, 0.75, true, false, false },
		{ 0.0, 0.5, false, true, false },
		{ 0.25, 0.5, false, false, false }
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.yOffset);
		DovraShapeInitCache cache = makeCache(DovraVoxelType::Raised);
		cache.boxYOffset = testCase.yOffset;
		cache.boxHeight = testCase.height;
		cache.raisedVTop = 0.125;
		cache.raisedVBottom = 0.625;
		const VoxelShapeDefinition shape = makeShape(cache, VoxelShapeScaleType::ScaledFromMin, 3.0);
		const VoxelMeshDefinition &mesh = shape.mesh;
		EXPECT_EQ(mesh.hasFullCoverageOfFacing(VoxelFacing3D::PositiveY), testCase.coversTop);
		EXPECT_EQ(mesh.hasFullCoverageOfFacing(VoxelFacing3D::NegativeY), testCase.coversBottom);
		EXPECT_EQ(mesh.hasFullCoverageOfFacing(VoxelFacing3D::PositiveX), testCase.coversSides);

		// Heights ignore the ceiling scale; side v comes from the cache, top and bottom keep theirs.
		int vertex = 0;
		for (int part = 0; part < mesh.indicesListCount; part++)
		{
			const bool isHorizontal = (mesh.facings[part] == VoxelFacing3D::PositiveY) || (mesh.facings[part] == VoxelFacing3D::NegativeY);
			for (int corner = 0; corner < 4; corner++, vertex++)
			{
				const double y = mesh.rendererPositions[(vertex * 3) + 1];
				const double v = mesh.rendererTexCoords[(vertex * 2) + 1];
				EXPECT_TRUE((y == testCase.yOffset) || (y == (testCase.yOffset + testCase.height))) << y;
				if (isHorizontal)
				{
					EXPECT_TRUE((v == 0.0) || (v == 1.0)) << v;
				}
				else
				{
					EXPECT_EQ(v, (y == testCase.yOffset) ? 0.625 : 0.125);
				}
			}
		}
	}
}

TEST(VoxelShapeDefinition, EdgeTakesThePartOnItsSideRaisedAndMirrored)
{
	for (const VoxelFacing2D edgeFacing : { VoxelFacing2D::PositiveX, VoxelFacing2D::NegativeX, VoxelFacing2D::PositiveZ, VoxelFacing2D::NegativeZ })
	{
		DovraShapeInitCache cache = makeCache(DovraVoxelType::Edge);
		cache.edgeFacing = edgeFacing;
		cache.boxYOffset = 0.5;
		const VoxelShapeDefinition plain = makeShape(cache, VoxelShapeScaleType::ScaledFromMin, 2.0);
		cache.edgeFlipped = true;
		const VoxelShapeDefinition flipped = makeShape(cache, VoxelShapeScaleType::ScaledFromMin, 2.0);

		const VoxelFacing3D facing = VoxelUtils::convertFaceTo3D(edgeFacing);
		ASSERT_EQ(plain.mesh.facingCount, 1);
		EXPECT_EQ(plain.mesh.facings[0], facing);
		EXPECT_TRUE(plain.mesh.hasFullCoverageOfFacing(facing));
		EXPECT_EQ(plain.mesh.indicesLists[0], (std::vector<int> { 0, 1, 2, 2, 3, 0 }));
		for (int vertex = 0; vertex < 4; vertex++)
		{
			const double y = plain.mesh.rendererPositions[(vertex * 3) + 1];
			EXPECT_TRUE((y == 1.0) || (y == 3.0)) << y; // (y + 0.5) * 2.
			EXPECT_EQ(flipped.mesh.rendererTexCoords[vertex * 2], 1.0 - plain.mesh.rendererTexCoords[vertex * 2]);
			EXPECT_EQ(flipped.mesh.rendererTexCoords[(vertex * 2) + 1], plain.mesh.rendererTexCoords[(vertex * 2) + 1]);
		}
	}
}

TEST(VoxelShapeDefinition, DiagonalTakesOneOfTheTwoDiagonals)
{
	const Span<const MeshLibraryEntry> diagonals = TestKit::getShippedMeshLibrary().getEntriesOfType(DovraVoxelType::Diagonal);
	ASSERT_EQ(diagonals.getCount(), 2);
	for (const int diagonalType : { 0, 1 })
	{
		DovraShapeInitCache cache = makeCache(DovraVoxelType::Diagonal);
		cache.diagonalType = diagonalType;
		const VoxelShapeDefinition shape = makeShape(cache, VoxelShapeScaleType::ScaledFromMin, 2.0);
		const ObjFile &expected = diagonals[diagonalType ^ 1].obj;
		ASSERT_EQ(shape.mesh.getVertexCount(), static_cast<int>(expected.vertices.size()));
		for (int i = 0; i < shape.mesh.getVertexCount(); i++)
		{
			EXPECT_EQ(shape.mesh.rendererPositions[i * 3], expected.vertices[i].positionX);
			EXPECT_EQ(shape.mesh.rendererPositions[(i * 3) + 1], expected.vertices[i].positionY * 2.0);
			EXPECT_EQ(shape.mesh.rendererPositions[(i * 3) + 2], expected.vertices[i].positionZ);
		}

		EXPECT_EQ(shape.mesh.indicesLists[0], expected.indices);
	}
}

TEST(VoxelShapeDefinitionDeathTest, BadBoxesAndKindsAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	DovraShapeInitCache flat = makeCache(DovraVoxelType::Wall);
	flat.boxHeight = 0.0;
	EXPECT_EXIT(makeShape(flat), testing::ExitedWithCode(1), escapeRegex("Assertion failed: height > 0.0\n"));

	EXPECT_EXIT(makeShape(makeCache(static_cast<DovraVoxelType>(10))), testing::ExitedWithCode(1),
		escapeRegex("Assertion failed: Unhandled return: 10\n"));
}
