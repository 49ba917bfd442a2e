#include <cmath>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "WorldTestUtils.h"
#include "kit/TempDirectory.h"

#include "Voxels/VoxelDoorUtils.h"
#include "World/MeshLibrary.h"
#include "World/MeshLibraryUtils.h"
#include "World/MeshUtils.h"

#include "utilities/Directory.h"

using WorldTest::captureStderr;
using WorldTest::countOccurrences;
using WorldTest::escapeRegex;

namespace
{
	const std::string WALL_QUAD =
		"usemtl WallSide\n"
		"v 0 1 0\nv 0 0 0\nv 0 0 1\nv 0 1 1\n"
		"vn -1 0 0\nvn -1 0 0\nvn -1 0 0\nvn -1 0 0\n"
		"vt 0 0\nvt 0 1\nvt 1 1\nvt 1 0\n";

	std::string shippedMeshesPath()
	{
		return std::string(GREYVAULT_SOURCE_DIR) + "/data/meshes/";
	}
}

TEST(ObjFile, ReadsVerticesByLineNumberAndFacesAsZeroBasedTriangles)
{
	const std::string text =
		"# a comment\n"
		"usemtl Floor\r\n"
		"v 1 2 3 0.5\n"
		"v 4\n"
		"v 0 0 0\n"
		"v 1 1 1\n"
		"vn 0 1 0\nvn 0 0 1\nvn 1\nvn 0 1 0\n"
		"vt 0.25 0.75\nvt 1\nvt 0 0\nvt 1 1\n"
		"\n"
		"f 1 2 3\n"
		"f 1 2 3 4\n";
	ObjFile obj;
	ASSERT_TRUE(obj.initFromText(text, "test.obj"));
	EXPECT_EQ(obj.materialName, "Floor");
	ASSERT_EQ(obj.vertices.size(), 4u);
	EXPECT_EQ(obj.vertices[0].positionX, 1.0);
	EXPECT_EQ(obj.vertices[0].positionZ, 3.0);
	EXPECT_EQ(obj.vertices[1].positionX, 4.0);
	EXPECT_EQ(obj.vertices[1].positionY, 0.0);
	EXPECT_EQ(obj.vertices[1].normalZ, 1.0);
	EXPECT_EQ(obj.vertices[2].normalX, 1.0);
	EXPECT_EQ(obj.vertices[2].normalY, 0.0);
	EXPECT_EQ(obj.vertices[0].texCoordU, 0.25);
	EXPECT_EQ(obj.vertices[0].texCoordV, 0.75);
	EXPECT_EQ(obj.vertices[1].texCoordV, 0.0);
	EXPECT_EQ(obj.indices, (std::vector<int> { 0, 1, 2, 0, 1, 2, 0, 2, 3 }));
}

TEST(ObjFile, LineMessages)
{
	struct Case
	{
		const char *name;
		std::string text;
		std::string expectedMaterial;
		std::string expectedLog; // Empty: nothing logged.
	};

	const Case cases[] =
	{
		{ "comment with a blank", WALL_QUAD + "# fine\n", "WallSide", "" },
		{ "comment without a blank", WALL_QUAD + "#fine\n", "WallSide",
			"Warning: Unrecognized line type in \"m.obj\" at line 14 \"#fine\".\n" },
		{ "object line", "o Cube\n" + WALL_QUAD, "WallSide", "Warning: Unrecognized line type in \"m.obj\" at line 1 \"o Cube\".\n" },
		{ "two words after usemtl", WALL_QUAD + "usemtl Wall Top\n", "WallSide",
			"Error: Must have one keyword after usemtl in \"m.obj\" at line 14 \"usemtl Wall Top\".\n" },
		{ "last usemtl wins", WALL_QUAD + "usemtl WallTop\n", "WallTop", "" }
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		ObjFile obj;
		bool success = false;
		const std::string log = captureStderr([&]() { success = obj.initFromText(testCase.text, "m.obj"); });
		EXPECT_TRUE(success);
		EXPECT_EQ(obj.materialName, testCase.expectedMaterial);
		if (testCase.expectedLog.empty())
		{
			EXPECT_EQ(log, "");
		}
		else
		{
			EXPECT_NE(log.find(testCase.expectedLog), std::string::npos) << log;
		}
	}
}

TEST(ObjFile, RejectsFilesThatWouldStoreBadIndicesOrNumbers)
{
	struct Case
	{
		const char *name;
		std::string faces; // Appended to a valid four-vertex quad.
		std::string expectedLog;
		int expectedCount; // Times the line is expected.
	};

	const Case cases[] =
	{
		{ "corners as v/vt/vn triples", "f 1/1/1 2/2/2 3/3/3\n", "Error: Couldn't parse .OBJ string \"", 3 },
		{ "vertex number past the end", "f 1 2 5\n", "Error: Vertex number 5 in \"m.obj\" is out of range (4 vertices).\n", 1 },
		{ "vertex number zero", "f 0 1 2\n", "Error: Vertex number 0 in \"m.obj\" is out of range (4 vertices).\n", 1 },
		{ "relative vertex number", "f -1 -2 -3\n", "Error: Vertex number -1 in \"m.obj\" is out of range (4 vertices).\n", 1 },
		{ "huge vertex number", "f 1 2 99999999999\n", "Error: Couldn't parse .OBJ string \"99999999999\" to int.\n", 1 },
		{ "two corners", "f 1 2\n", "Error: Face in \"m.obj\" at line 14 \"f 1 2\" must have 3 or 4 vertices.\n", 1 },
		{ "five corners", "f 1 2 3 4 1\n", "must have 3 or 4 vertices.\n", 1 },
		{ "text as a coordinate", "v 1 x 2\nvn 0 0 1\nvt 0 0\n", "Error: Couldn't parse .OBJ string \"x\" to double.\n", 1 },
		{ "not a finite number", "v nan 0 0\nvn 0 0 1\nvt 0 0\n", "Error: Couldn't parse .OBJ string \"nan\" to double.\n", 1 },
		{ "too many texture numbers", "vt 0 1 2\n", "Error: Too many numbers in \"m.obj\" at line 14 \"vt 0 1 2\".\n", 1 },
		{ "missing normals and texture coordinates", "v 2 2 2\n",
			"Error: \"m.obj\" has 5 positions but only 4 normals and 4 texture coordinates.\n", 1 }
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.name);
		ObjFile obj;
		bool success = true;
		const std::string log = captureStderr([&]() { success = obj.initFromText(WALL_QUAD + testCase.faces, "m.obj"); });
		EXPECT_FALSE(success);
		EXPECT_TRUE(obj.indices.empty());
		EXPECT_EQ(countOccurrences(log, testCase.expectedLog), testCase.expectedCount) << log;
	}
}

TEST(MeshLibrary, ClassifiesByMaterialAndFileName)
{
	struct Case
	{
		const char *filename;
		const char *material;
		bool accepted;
		DovraVoxelType expectedType;
		int expectedSlot;
		std::optional<VoxelFacing3D> expectedFacing;
		std::string expectedLog;
	};

	const Case cases[] =
	{
		{ "WallSideNorth.obj", "WallSide", true, DovraVoxelType::Wall, 0, VoxelFacing3D::NegativeX, "" },
		{ "WallTop.obj", "WallTop", true, DovraVoxelType::Wall, 2, VoxelFacing3D::PositiveY, "" },
		{ "RaisedTop.obj", "RaisedTop", true, DovraVoxelType::Raised, 2, VoxelFacing3D::PositiveY, "" },
		{ "x/ChasmFloorBottom.obj", "ChasmFloor", true, DovraVoxelType::Chasm, 0, VoxelFacing3D::NegativeY, "" },
		{ "TransparentWallEast.obj", "TransparentWall", true, DovraVoxelType::TransparentWall, 0, VoxelFacing3D::NegativeZ, "" },
		{ "NorthTop.obj", "WallBottom", true, DovraVoxelType::Wall, 1, VoxelFacing3D::NegativeX, "" },
		{ "Top\\Diagonal.obj", "Diagonal", true, DovraVoxelType::Diagonal, 0, std::nullopt, "" },
		{ "Chasm.obj", "Chasm", false, DovraVoxelType::None, -1, std::nullopt,
			"Error: Couldn't find matching texture slot index for material name \"Chasm\" in .OBJ file \"Chasm.obj\".\n" },
		{ "Nothing.obj", "", false, DovraVoxelType::None, -1, std::nullopt,
			"Error: Material name \"\" in .OBJ file \"Nothing.obj\" doesn't match any voxel types.\n" },
		{ "Wal.obj", "Wal", false, DovraVoxelType::None, -1, std::nullopt,
			"Error: Material name \"Wal\" in .OBJ file \"Wal.obj\" doesn't match any voxel types.\n" }
	};

	for (const Case &testCase : cases)
	{
		SCOPED_TRACE(testCase.filename);
		MeshLibrary library;
		ObjFile obj;
		obj.materialName = testCase.material;
		bool accepted = false;
		const std::string log = captureStderr([&]() { accepted = library.tryAddEntry(std::move(obj), testCase.filename); });
		EXPECT_EQ(accepted, testCase.accepted);
		if (!testCase.accepted)
		{
			EXPECT_EQ(library.getEntries().getCount(), 0);
			EXPECT_NE(log.find(testCase.expectedLog), std::string::npos) << log;
			continue;
		}

		ASSERT_EQ(library.getEntries().getCount(), 1);
		const MeshLibraryEntry &entry = library.getEntries()[0];
		EXPECT_EQ(entry.voxelType, testCase.expectedType);
		EXPECT_EQ(entry.textureSlotIndex, testCase.expectedSlot);
		EXPECT_EQ(entry.facing, testCase.expectedFacing);
		EXPECT_EQ(log, "");
	}
}

TEST(MeshLibrary, FolderLoadingSortsByKindThenFacingAndSkipsBadFiles)
{
	TestKit::TempDirectory folder;
	folder.writeFile("a_WallSideWest.obj", WALL_QUAD);
	folder.writeFile("b_FloorTop.obj", "usemtl Floor\n");
	folder.writeFile("c_WallSideNorth.obj", WALL_QUAD);
	folder.writeFile("d_WallSideNorth.obj", WALL_QUAD);
	folder.writeFile("e_Broken.obj", WALL_QUAD + "f 1 2 9\n");
	folder.writeFile("f_NoMaterial.obj", "v 0 0 0\nvn 0 0 0\nvt 0 0\n");
	folder.writeFile("notes.txt", "usemtl Floor\n");

	MeshLibrary library;
	bool success = false;
	const std::string log = captureStderr([&]() { success = library.init(folder.getPath().c_str()); });
	ASSERT_TRUE(success);
	const Span<const MeshLibraryEntry> entries = library.getEntries();
	ASSERT_EQ(entries.getCount(), 4);
	EXPECT_EQ(entries[0].filename, "c_WallSideNorth.obj");
	EXPECT_EQ(entries[1].filename, "d_WallSideNorth.obj");
	EXPECT_EQ(entries[2].filename, "a_WallSideWest.obj");
	EXPECT_EQ(entries[3].filename, "b_FloorTop.obj");
	EXPECT_EQ(library.getEntriesOfType(DovraVoxelType::Wall).getCount(), 3);
	EXPECT_EQ(library.getEntriesOfType(DovraVoxelType::Floor).getCount(), 1);
	EXPECT_EQ(library.getEntriesOfType(DovraVoxelType::Door).getCount(), 0);
	ASSERT_EQ(library.getRejectedFilenames().size(), 2u);
	EXPECT_EQ(countOccurrences(log, "to mesh library.\n"), 2);
	EXPECT_NE(log.find("Error: Couldn't add .OBJ file \"" + folder.file("e_Broken.obj") + "\" to mesh library.\n"), std::string::npos);
}

TEST(MeshLibrary, FolderWithoutObjFilesFailsButOneWithOnlyRejectedFilesDoesNot)
{
	TestKit::TempDirectory empty;
	empty.writeFile("readme.txt", "");
	MeshLibrary library;
	bool success = true;
	captureStderr([&]() { success = library.init(empty.getPath().c_str()); });
	EXPECT_FALSE(success);

	TestKit::TempDirectory rejected;
	rejected.writeFile("Bad.obj", "usemtl Nope\n");
	captureStderr([&]() { success = library.init(rejected.getPath().c_str()); });
	EXPECT_TRUE(success);
	EXPECT_EQ(library.getEntries().getCount(), 0);
	EXPECT_EQ(library.getRejectedFilenames().size(), 1u);
}

TEST(MeshLibrary, ShippedMeshesLoadWithEveryPartTheShapesNeed)
{
	MeshLibrary library;
	std::string log;
	bool success = false;
	log = captureStderr([&]() { success = library.init(shippedMeshesPath().c_str()); });
	ASSERT_TRUE(success);
	EXPECT_EQ(log, "");
	EXPECT_TRUE(library.getRejectedFilenames().empty());
	EXPECT_EQ(MeshLibraryUtils::findProblems(library), std::vector<std::string>());

	// Every face part lies on the face it names, inside the unit voxel, as one front-facing quad
	// whose normal points out of (or, for chasm walls, into) the voxel.
	for (const MeshLibraryEntry &entry : library.getEntries())
	{
		SCOPED_TRACE(entry.filename);
		ASSERT_EQ(entry.obj.indices.size(), 6u);
		for (const ObjVertex &vertex : entry.obj.vertices)
		{
			for (const double value : { vertex.positionX, vertex.positionY, vertex.positionZ, vertex.texCoordU, vertex.texCoordV })
			{
				EXPECT_GE(value, 0.0);
				EXPECT_LE(value, 1.0);
			}
		}

		if (!entry.facing.has_value())
		{
			continue;
		}

		const int axis = static_cast<int>(*entry.facing) / 2; // 0 x, 1 y, 2 z.
		const bool positive = (static_cast<int>(*entry.facing) % 2) == 0;
		const double planeValue = positive ? 1.0 : 0.0;
		const bool isInner = (entry.voxelType == DovraVoxelType::Chasm);
		for (const ObjVertex &vertex : entry.obj.vertices)
		{
			const double position[3] = { vertex.positionX, vertex.positionY, vertex.positionZ };
			const double normal[3] = { vertex.normalX, vertex.normalY, vertex.normalZ };
			const double expectedSign = (positive ? 1.0 : -1.0) * ((isInner && (*entry.facing != VoxelFacing3D::NegativeY)) ? -1.0 : 1.0);
			if ((entry.voxelType != DovraVoxelType::Chasm) || (*entry.facing != VoxelFacing3D::NegativeY))
			{
				EXPECT_EQ(position[axis], planeValue);
				EXPECT_EQ(normal[axis], expectedSign);
			}
			else
			{
				// The chasm floor lies at the bottom and is seen from above.
				EXPECT_EQ(position[1], 0.0);
				EXPECT_EQ(normal[1], 1.0);
			}
		}

		// Counter-clockwise seen from the side the normal points to.
		const std::vector<int> &indices = entry.obj.indices;
		for (size_t t = 0; t < indices.size(); t += 3)
		{
			const ObjVertex &a = entry.obj.vertices[indices[t]];
			const ObjVertex &b = entry.obj.vertices[indices[t + 1]];
			const ObjVertex &c = entry.obj.vertices[indices[t + 2]];
			const Double3 ab(b.positionX - a.positionX, b.positionY - a.positionY, b.positionZ - a.positionZ);
			const Double3 ac(c.positionX - a.positionX, c.positionY - a.positionY, c.positionZ - a.positionZ);
			const Double3 winding = ab.cross(ac);
			EXPECT_GT(winding.dot(Double3(a.normalX, a.normalY, a.normalZ)), 0.0);
		}
	}
}

// The door part turned by each face's base angle about its hinge (the renderer's face matrix with
// nothing open) must land on that face's side: faces 0 to 3 on -X, +X, -Z and +Z, facing outwards.
TEST(MeshLibrary, ShippedDoorFaceFitsTheHingeTables)
{
	MeshLibrary library;
	captureStderr([&]() { library.init(shippedMeshesPath().c_str()); });
	const Span<const MeshLibraryEntry> doors = library.getEntriesOfType(DovraVoxelType::Door);
	ASSERT_EQ(doors.getCount(), 1);

	struct ExpectedFace
	{
		int axis; // 0 x, 2 z.
		double planeValue;
		double normalSign;
	};

	const ExpectedFace expectedFaces[VoxelDoorUtils::FACE_COUNT] =
	{
		{ 0, 0.0, -1.0 }, { 0, 1.0, 1.0 }, { 2, 0.0, -1.0 }, { 2, 1.0, 1.0 }
	};

	for (int face = 0; face < VoxelDoorUtils::FACE_COUNT; face++)
	{
		SCOPED_TRACE(face);
		const double angle = VoxelDoorUtils::BaseAngles[face];
		const Double3 &hinge = VoxelDoorUtils::SwingingHingeOffsets[face];
		const double c = std::cos(angle);
		const double s = std::sin(angle);
		auto turn = [c, s](double x, double y, double z)
		{
			// Columns (cos, 0, sin), (0, 1, 0), (-sin, 0, cos).
			return Double3((c * x) - (s * z), y, (s * x) + (c * z));
		};

		const ExpectedFace &expected = expectedFaces[face];
		const int otherAxis = 2 - expected.axis;
		for (const ObjVertex &vertex : doors[0].obj.vertices)
		{
			const Double3 position = turn(vertex.positionX, vertex.positionY, vertex.positionZ) + hinge;
			const Double3 normal = turn(vertex.normalX, vertex.normalY, vertex.normalZ);
			const double positionValues[3] = { position.x, position.y, position.z };
			const double normalValues[3] = { normal.x, normal.y, normal.z };
			EXPECT_NEAR(positionValues[expected.axis], expected.planeValue, 1e-12);
			EXPECT_GE(positionValues[otherAxis], -1e-12);
			EXPECT_LE(positionValues[otherAxis], 1.0 + 1e-12);
			EXPECT_NEAR(normalValues[expected.axis], expected.normalSign, 1e-12);
		}
	}
}

// Other programs' .obj files use the full format (v/vt/vn corners, polygons, groups): the library
// must reject each one with its error lines and never crash or keep bad indices.
TEST(MeshLibrary, ObjFilesFromOtherSourcesAreRejectedSafely)
{
	const std::vector<std::string> folders = { "/usr/share/assimp/models/OBJ/", "/usr/share/assimp/models/invalid/" };
	int fileCount = 0;
	for (const std::string &folder : folders)
	{
		if (!Directory::exists(folder.c_str()))
		{
			continue;
		}

		MeshLibrary library;
		captureStderr([&]() { library.init(folder.c_str()); });
		const int folderFileCount = static_cast<int>(Directory::getFilesWithExtension(folder.c_str(), ".obj").size());
		fileCount += folderFileCount;
		EXPECT_EQ(library.getEntries().getCount() + static_cast<int>(library.getRejectedFilenames().size()), folderFileCount);
		for (const MeshLibraryEntry &entry : library.getEntries())
		{
			for (const int index : entry.obj.indices)
			{
				EXPECT_GE(index, 0);
				EXPECT_LT(index, static_cast<int>(entry.obj.vertices.size()));
			}
		}
	}

	if (fileCount == 0)
	{
		FAIL() << "No sample .obj files installed (Debian package assimp-testmodels; scripts/install-deps.sh --tests installs it).";
	}
}

TEST(MeshUtils, ScaledVertexHeights)
{
	struct Case
	{
		double y;
		VoxelShapeScaleType scaleType;
		double ceilingScale;
		double expected;
	};

	const Case cases[] =
	{
		{ 0.5, VoxelShapeScaleType::ScaledFromMin, 1.5, 0.75 },
		{ 0.5, VoxelShapeScaleType::UnscaledFromMin, 1.5, 0.5 },
		{ 1.0, VoxelShapeScaleType::UnscaledFromMax, 1.5, 1.5 },
		{ 0.0, VoxelShapeScaleType::UnscaledFromMax, 1.5, 1.5 - 0.78125 },
		{ 0.5, VoxelShapeScaleType::UnscaledFromMax, 1.0, 0.609375 }
	};

	for (const Case &testCase : cases)
	{
		EXPECT_DOUBLE_EQ(MeshUtils::getScaledVertexY(testCase.y, testCase.scaleType, testCase.ceilingScale), testCase.expected);
	}

	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(MeshUtils::getScaledVertexY(0.0, static_cast<VoxelShapeScaleType>(3), 1.0), testing::ExitedWithCode(1),
		escapeRegex("Assertion failed: Unhandled return: 3\n"));
}
