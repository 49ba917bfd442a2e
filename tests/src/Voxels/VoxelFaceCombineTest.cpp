#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"

#include "../World/WorldTestUtils.h"

#include "kit/SyntheticVoxels.h"
#include "Voxels/VoxelBoxCombineChunkManager.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelCombineUtils.h"
#include "Voxels/VoxelFaceCombineChunk.h"
#include "Voxels/VoxelFaceCombineChunkManager.h"
#include "Voxels/VoxelFaceEnableChunkManager.h"
#include "Voxels/VoxelFaceEnableView.h"

using TestKit::SyntheticVoxelKind;
using TestKit::addVoxelKind;
using TestKit::initAirVoxelChunk;
using TestKit::setVoxel;

namespace
{
	constexpr uint8_t ALL_FACES = 0x3F;
	constexpr SyntheticVoxelKind AIR = { 0, 0, 0, 0 };

	uint8_t faceBit(VoxelFacing3D facing)
	{
		return static_cast<uint8_t>(1 << static_cast<int>(facing));
	}

	// Face flags set by hand, every face enabled to begin with.
	class FaceFlags final : public VoxelFaceEnableView
	{
	private:
		Buffer3D<uint8_t> masks;
	public:
		explicit FaceFlags(int height)
		{
			this->masks.init(Chunk::WIDTH, height, Chunk::DEPTH);
			this->masks.fill(ALL_FACES);
		}

		void set(const Int3 &voxel, uint8_t mask)
		{
			this->masks.set(voxel.x, voxel.y, voxel.z, mask);
		}

		void setAll(uint8_t mask)
		{
			this->masks.fill(mask);
		}

		bool isFaceEnabled(int x, int y, int z, VoxelFacing3D facing) const override
		{
			return (this->masks.get(x, y, z) & faceBit(facing)) != 0;
		}
	};

	class FaceEnableChunkFlags final : public VoxelFaceEnableView
	{
	private:
		const VoxelFaceEnableChunk &chunk;
	public:
		explicit FaceEnableChunkFlags(const VoxelFaceEnableChunk &chunk)
			: chunk(chunk) { }

		bool isFaceEnabled(int x, int y, int z, VoxelFacing3D facing) const override
		{
			return this->chunk.getEntry(x, y, z).isFaceEnabled(facing);
		}
	};

	using Face = std::tuple<int, int, int, int, int, int, int>; // Facing, min, max.

	std::set<Face> getFaces(const VoxelFaceCombineChunk &chunk)
	{
		std::set<Face> faces;
		for (int i = 0; i < chunk.getCombinedFaceCount(); i++)
		{
			const VoxelFaceCombineResult &face = chunk.getCombinedFace(chunk.getCombinedFaceKey(i));
			faces.emplace(static_cast<int>(face.facing), face.min.x, face.min.y, face.min.z, face.max.x, face.max.y, face.max.z);
		}

		return faces;
	}

	std::set<Face> getFacesWithFacing(const VoxelFaceCombineChunk &chunk, VoxelFacing3D facing)
	{
		std::set<Face> faces;
		for (const Face &face : getFaces(chunk))
		{
			if (std::get<0>(face) == static_cast<int>(facing))
			{
				faces.insert(face);
			}
		}

		return faces;
	}

	Face makeFace(VoxelFacing3D facing, const Int3 &min, const Int3 &max)
	{
		return Face(static_cast<int>(facing), min.x, min.y, min.z, max.x, max.y, max.z);
	}

	std::vector<Int3> getAllVoxels(int height)
	{
		std::vector<Int3> voxels;
		VoxelCombineUtils::forEachVoxel(Int3(0, 0, 0), Int3(Chunk::WIDTH - 1, height - 1, Chunk::DEPTH - 1),
			[&voxels](const Int3 &voxel) { voxels.push_back(voxel); });
		return voxels;
	}

	Span<const Int3> toSpan(const std::vector<Int3> &voxels)
	{
		return Span<const Int3>(voxels.data(), static_cast<int>(voxels.size()));
	}

	std::set<Face> combineFresh(const VoxelChunk &voxelChunk, const VoxelFaceEnableView &faceFlags)
	{
		VoxelFaceCombineChunk chunk;
		chunk.init(voxelChunk.getPosition(), voxelChunk.getHeight());
		const std::vector<Int3> voxels = getAllVoxels(voxelChunk.getHeight());
		chunk.update(toSpan(voxels), voxelChunk, faceFlags);
		return getFaces(chunk);
	}

	bool needsFace(const VoxelChunk &voxelChunk, const VoxelFaceEnableView &faceFlags, const Int3 &voxel, VoxelFacing3D facing)
	{
		const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(voxelChunk.getShapeDefID(voxel.x, voxel.y, voxel.z));
		return shapeDef.allowsAdjacentFaceCombining && !shapeDef.mesh.isEmpty() && (shapeDef.mesh.findIndicesListIndexWithFacing(facing) >= 0) &&
			faceFlags.isFaceEnabled(voxel.x, voxel.y, voxel.z, facing);
	}

	bool looksAlike(const VoxelChunk &voxelChunk, const Int3 &a, const Int3 &b)
	{
		return (voxelChunk.getShapeDefID(a.x, a.y, a.z) == voxelChunk.getShapeDefID(b.x, b.y, b.z)) &&
			(voxelChunk.getTextureDefID(a.x, a.y, a.z) == voxelChunk.getTextureDefID(b.x, b.y, b.z)) &&
			(voxelChunk.getShadingDefID(a.x, a.y, a.z) == voxelChunk.getShadingDefID(b.x, b.y, b.z)) &&
			(voxelChunk.getTraitsDefID(a.x, a.y, a.z) == voxelChunk.getTraitsDefID(b.x, b.y, b.z));
	}

	int getAxisSize(const VoxelFaceCombineResult &face, int axis)
	{
		return VoxelCombineUtils::getAxisValue(face.max, axis) - VoxelCombineUtils::getAxisValue(face.min, axis) + 1;
	}

	// What must hold after every update: every face that should be drawn combined is in exactly one live
	// rectangle and no other face is in any; each rectangle is flat, in the chunk, holds its key in every
	// voxel, looks alike throughout and holds no fading voxel unless it is a single face.
	void expectValidFaces(const VoxelFaceCombineChunk &chunk, const VoxelChunk &voxelChunk, const VoxelFaceEnableView &faceFlags,
		const std::string &label)
	{
		std::map<int, VoxelFaceCombineResult> liveFaces;
		for (int i = 0; i < chunk.getCombinedFaceCount(); i++)
		{
			const int key = chunk.getCombinedFaceKey(i);
			liveFaces.emplace(key, chunk.getCombinedFace(key));
		}

		ASSERT_EQ(static_cast<int>(liveFaces.size()), chunk.getCombinedFaceCount()) << label;

		int coveredFaceCount = 0;
		for (const auto &liveFace : liveFaces)
		{
			const int key = liveFace.first;
			const VoxelFaceCombineResult &face = liveFace.second;
			const int faceIndex = static_cast<int>(face.facing);
			ASSERT_TRUE((faceIndex >= 0) && (faceIndex < 6)) << label;
			ASSERT_TRUE(chunk.isValidVoxel(face.min.x, face.min.y, face.min.z)) << label;
			ASSERT_TRUE(chunk.isValidVoxel(face.max.x, face.max.y, face.max.z)) << label;
			ASSERT_EQ(getAxisSize(face, faceIndex / 2), 1) << label;
			const bool isSingleFace = face.min == face.max;
			VoxelCombineUtils::forEachVoxel(face.min, face.max, [&](const Int3 &voxel)
			{
				coveredFaceCount++;
				EXPECT_EQ(chunk.getCombinedFaceID(voxel.x, voxel.y, voxel.z, face.facing), key) << label << " voxel " << voxel.toString();
				EXPECT_TRUE(needsFace(voxelChunk, faceFlags, voxel, face.facing)) << label << " voxel " << voxel.toString();
				EXPECT_TRUE(looksAlike(voxelChunk, face.min, voxel)) << label << " voxel " << voxel.toString();
				if (!isSingleFace)
				{
					EXPECT_LT(voxelChunk.tryGetFadeAnimInstIndex(voxel.x, voxel.y, voxel.z), 0) << label << " voxel " << voxel.toString();
				}
			});
		}

		int referencingFaceCount = 0;
		for (const Int3 &voxel : getAllVoxels(chunk.getHeight()))
		{
			for (int faceIndex = 0; faceIndex < 6; faceIndex++)
			{
				const VoxelFacing3D facing = static_cast<VoxelFacing3D>(faceIndex);
				const int faceID = chunk.getCombinedFaceID(voxel.x, voxel.y, voxel.z, facing);
				EXPECT_EQ(faceID >= 0, needsFace(voxelChunk, faceFlags, voxel, facing)) << label << " voxel " << voxel.toString() << " facing " << faceIndex;
				if (faceID >= 0)
				{
					referencingFaceCount++;
					EXPECT_TRUE(liveFaces.contains(faceID)) << label << " freed ID " << faceID << " at " << voxel.toString();
				}
			}
		}

		EXPECT_EQ(coveredFaceCount, referencingFaceCount) << label;
	}

	struct Fixture
	{
		VoxelChunk voxelChunk;
		VoxelFaceCombineChunk chunk;
		FaceFlags faceFlags;

		explicit Fixture(int height = 3)
			: faceFlags(height)
		{
			initAirVoxelChunk(this->voxelChunk, Int2(0, 0), height);
			this->chunk.init(Int2(0, 0), height);
		}

		void fill(const Int3 &min, const Int3 &max, const SyntheticVoxelKind &kind)
		{
			VoxelCombineUtils::forEachVoxel(min, max, [this, &kind](const Int3 &voxel) { setVoxel(this->voxelChunk, voxel, kind); });
		}

		// One frame's updates; the caller ends the frame.
		void update()
		{
			this->chunk.update(this->voxelChunk.getDirtyShapeDefPositions(), this->voxelChunk, this->faceFlags);
			this->chunk.update(this->voxelChunk.getDirtyFaceActivationPositions(), this->voxelChunk, this->faceFlags);
			this->chunk.update(this->voxelChunk.getDirtyFadeAnimInstPositions(), this->voxelChunk, this->faceFlags);
		}

		void endFrame()
		{
			this->voxelChunk.cleanUp();
			this->chunk.clearFreedResultIDs();
		}
	};
}

TEST(VoxelFaceCombineChunk, ExamplesGiveTheExpectedRectangles)
{
	using F = VoxelFacing3D;
	struct Case
	{
		const char *name;
		void (*build)(Fixture &fixture);
		F facing;
		std::set<Face> expected;
	};

	const std::vector<Case> cases =
	{
		{ "whole-chunk floor", [](Fixture &f)
			{
				f.fill(Int3(0, 1, 0), Int3(63, 1, 63), addVoxelKind(f.voxelChunk, DovraVoxelType::Floor));
			}, F::PositiveY, { makeFace(F::PositiveY, Int3(0, 1, 0), Int3(63, 1, 63)) } },
		{ "wall 3 wide 2 high", [](Fixture &f)
			{
				f.fill(Int3(10, 0, 5), Int3(12, 1, 5), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
			}, F::NegativeZ, { makeFace(F::NegativeZ, Int3(10, 0, 5), Int3(12, 1, 5)) } },
		{ "wall grows along x before y", [](Fixture &f)
			{
				const SyntheticVoxelKind wall = addVoxelKind(f.voxelChunk, DovraVoxelType::Wall);
				f.fill(Int3(10, 0, 5), Int3(12, 0, 5), wall);
				f.fill(Int3(10, 1, 5), Int3(11, 1, 5), wall);
			}, F::NegativeZ, { makeFace(F::NegativeZ, Int3(10, 0, 5), Int3(12, 0, 5)), makeFace(F::NegativeZ, Int3(10, 1, 5), Int3(11, 1, 5)) } },
		{ "x-facing wall columns grow along y then z", [](Fixture &f)
			{
				f.fill(Int3(4, 0, 4), Int3(4, 2, 6), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
			}, F::PositiveX, { makeFace(F::PositiveX, Int3(4, 0, 4), Int3(4, 2, 6)) } },
		{ "L-shaped floor", [](Fixture &f)
			{
				const SyntheticVoxelKind floor = addVoxelKind(f.voxelChunk, DovraVoxelType::Floor);
				f.fill(Int3(2, 0, 2), Int3(6, 0, 2), floor);
				f.fill(Int3(2, 0, 3), Int3(2, 0, 5), floor);
			}, F::PositiveY, { makeFace(F::PositiveY, Int3(2, 0, 2), Int3(6, 0, 2)), makeFace(F::PositiveY, Int3(2, 0, 3), Int3(2, 0, 5)) } },
		{ "walls differing only in texture", [](Fixture &f)
			{
				f.fill(Int3(0, 1, 0), Int3(0, 1, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall, "A.IMG"));
				f.fill(Int3(1, 1, 0), Int3(1, 1, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall, "B.IMG"));
			}, F::NegativeZ, { makeFace(F::NegativeZ, Int3(0, 1, 0), Int3(0, 1, 0)), makeFace(F::NegativeZ, Int3(1, 1, 0), Int3(1, 1, 0)) } },
		{ "a disabled face splits the row", [](Fixture &f)
			{
				f.fill(Int3(0, 0, 0), Int3(4, 0, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Floor));
				f.faceFlags.set(Int3(2, 0, 0), ALL_FACES & ~faceBit(F::PositiveY));
			}, F::PositiveY, { makeFace(F::PositiveY, Int3(0, 0, 0), Int3(1, 0, 0)), makeFace(F::PositiveY, Int3(3, 0, 0), Int3(4, 0, 0)) } },
		{ "a fading voxel stands alone", [](Fixture &f)
			{
				f.fill(Int3(0, 0, 0), Int3(4, 0, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Floor));
				VoxelFadeAnimationInstance fade;
				fade.init(2, 0, 0, 1.0);
				f.voxelChunk.addFadeAnimInst(std::move(fade));
			}, F::PositiveY, { makeFace(F::PositiveY, Int3(0, 0, 0), Int3(1, 0, 0)), makeFace(F::PositiveY, Int3(2, 0, 0), Int3(2, 0, 0)),
				makeFace(F::PositiveY, Int3(3, 0, 0), Int3(4, 0, 0)) } },
		{ "diagonals and doors are drawn per voxel", [](Fixture &f)
			{
				f.fill(Int3(0, 1, 0), Int3(3, 1, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Diagonal));
				f.fill(Int3(0, 1, 1), Int3(3, 1, 1), addVoxelKind(f.voxelChunk, DovraVoxelType::Door));
			}, F::NegativeZ, {} },
		{ "chunk border", [](Fixture &f)
			{
				f.fill(Int3(60, 0, 63), Int3(63, 2, 63), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
			}, F::PositiveZ, { makeFace(F::PositiveZ, Int3(60, 0, 63), Int3(63, 2, 63)) } }
	};

	for (const Case &c : cases)
	{
		Fixture fixture;
		c.build(fixture);
		fixture.update();
		EXPECT_EQ(getFacesWithFacing(fixture.chunk, c.facing), c.expected) << c.name;
		expectValidFaces(fixture.chunk, fixture.voxelChunk, fixture.faceFlags, c.name);
		EXPECT_EQ(getFaces(fixture.chunk), combineFresh(fixture.voxelChunk, fixture.faceFlags)) << c.name;
	}
}

TEST(VoxelFaceCombineChunk, OnlyTheFloorFaceOfAFloorIsCombined)
{
	Fixture fixture(1);
	fixture.fill(Int3(0, 0, 0), Int3(63, 0, 63), addVoxelKind(fixture.voxelChunk, DovraVoxelType::Floor));
	fixture.update();
	EXPECT_EQ(getFaces(fixture.chunk), (std::set<Face> { makeFace(VoxelFacing3D::PositiveY, Int3(0, 0, 0), Int3(63, 0, 63)) }));
}

TEST(VoxelFaceCombineChunk, ADirtyVoxelFreesItsFacesOnceAndRegrowsAllTheyCovered)
{
	Fixture fixture;
	const SyntheticVoxelKind floor = addVoxelKind(fixture.voxelChunk, DovraVoxelType::Floor);
	const SyntheticVoxelKind otherFloor = addVoxelKind(fixture.voxelChunk, DovraVoxelType::Floor, "OTHER.IMG");
	fixture.fill(Int3(0, 0, 0), Int3(63, 0, 63), floor);
	fixture.fill(Int3(0, 1, 0), Int3(7, 1, 7), otherFloor);
	fixture.update();
	fixture.endFrame();
	const int slabID = fixture.chunk.getCombinedFaceID(10, 0, 10, VoxelFacing3D::PositiveY);
	const int smallID = fixture.chunk.getCombinedFaceID(3, 1, 3, VoxelFacing3D::PositiveY);
	ASSERT_GE(slabID, 0);
	ASSERT_EQ(fixture.chunk.getCombinedFaceCount(), 2);

	// Two voxels of the slab change in one frame: the slab is freed once, the small floor survives, and the
	// slab's faces regrow in combine order from its lowest corner.
	setVoxel(fixture.voxelChunk, Int3(20, 0, 0), otherFloor);
	setVoxel(fixture.voxelChunk, Int3(30, 0, 30), otherFloor);
	fixture.update();
	EXPECT_EQ(std::vector<int>(fixture.chunk.getFreedResultIDs().begin(), fixture.chunk.getFreedResultIDs().end()), std::vector<int> { slabID });
	EXPECT_EQ(fixture.chunk.getCombinedFaceID(3, 1, 3, VoxelFacing3D::PositiveY), smallID);
	EXPECT_EQ(getFacesWithFacing(fixture.chunk, VoxelFacing3D::PositiveY), (std::set<Face>
	{
		makeFace(VoxelFacing3D::PositiveY, Int3(0, 1, 0), Int3(7, 1, 7)),
		makeFace(VoxelFacing3D::PositiveY, Int3(0, 0, 0), Int3(19, 0, 63)),
		makeFace(VoxelFacing3D::PositiveY, Int3(20, 0, 0), Int3(20, 0, 0)),
		makeFace(VoxelFacing3D::PositiveY, Int3(20, 0, 1), Int3(63, 0, 29)), // (20, 0, 1) comes before (21, 0, 0).
		makeFace(VoxelFacing3D::PositiveY, Int3(21, 0, 0), Int3(63, 0, 0)),
		makeFace(VoxelFacing3D::PositiveY, Int3(20, 0, 30), Int3(29, 0, 63)),
		makeFace(VoxelFacing3D::PositiveY, Int3(30, 0, 30), Int3(30, 0, 30)),
		makeFace(VoxelFacing3D::PositiveY, Int3(30, 0, 31), Int3(63, 0, 63)), // Ties on distance go by x.
		makeFace(VoxelFacing3D::PositiveY, Int3(31, 0, 30), Int3(63, 0, 30))
	}));
	expectValidFaces(fixture.chunk, fixture.voxelChunk, fixture.faceFlags, "after edit");

	// The freed key is reused at once for a new rectangle; the next frame starts with no freed IDs.
	bool isReused = false;
	for (int i = 0; i < fixture.chunk.getCombinedFaceCount(); i++)
	{
		isReused |= fixture.chunk.getCombinedFaceKey(i) == slabID;
	}

	EXPECT_TRUE(isReused);
	fixture.endFrame();
	EXPECT_EQ(fixture.chunk.getFreedResultIDs().getCount(), 0);
}

TEST(VoxelFaceCombineChunk, RandomEditSequencesKeepTheRectanglesValid)
{
	std::mt19937 random(107);
	for (int run = 0; run < 5; run++)
	{
		Fixture fixture(4);
		std::vector<SyntheticVoxelKind> kinds = { AIR };
		for (const DovraVoxelType type : { DovraVoxelType::Wall, DovraVoxelType::Floor, DovraVoxelType::Raised, DovraVoxelType::Diagonal,
			DovraVoxelType::Door, DovraVoxelType::TransparentWall, DovraVoxelType::Edge, DovraVoxelType::Chasm, DovraVoxelType::Ceiling })
		{
			kinds.push_back(addVoxelKind(fixture.voxelChunk, type, "A.IMG"));
		}

		kinds.push_back(addVoxelKind(fixture.voxelChunk, DovraVoxelType::Wall, "B.IMG"));
		kinds.push_back(addVoxelKind(fixture.voxelChunk, DovraVoxelType::Floor, "B.IMG"));

		std::uniform_int_distribution<int> coordinate(0, 13);
		std::uniform_int_distribution<int> layer(0, 3);
		std::uniform_int_distribution<int> kindIndex(0, static_cast<int>(kinds.size()) - 1);
		std::uniform_int_distribution<int> mask(0, ALL_FACES);
		std::uniform_int_distribution<int> percent(0, 99);
		std::uniform_int_distribution<int> editCount(1, 30);
		auto randomVoxel = [&]()
		{
			const int x = coordinate(random);
			const int z = coordinate(random);
			return Int3((x >= 12) ? (x + 50) : x, layer(random), (z >= 12) ? (z + 50) : z);
		};

		// Mostly uniform kinds with most faces on, so large rectangles form and get cut.
		auto edit = [&](const Int3 &voxel)
		{
			const int roll = percent(random);
			setVoxel(fixture.voxelChunk, voxel, kinds[(roll < 50) ? 1 : ((roll < 70) ? 2 : kindIndex(random))]);
			fixture.faceFlags.set(voxel, (percent(random) < 70) ? ALL_FACES : static_cast<uint8_t>(mask(random)));
		};

		for (int i = 0; i < 600; i++)
		{
			edit(randomVoxel());
		}

		// A new chunk: the first frame's result equals a fresh combination.
		fixture.update();
		fixture.chunk.update(fixture.voxelChunk.getDirtyShapeDefPositions(), fixture.voxelChunk, fixture.faceFlags);
		const std::string runLabel = "run " + std::to_string(run);
		expectValidFaces(fixture.chunk, fixture.voxelChunk, fixture.faceFlags, runLabel + " first");
		EXPECT_EQ(getFaces(fixture.chunk), combineFresh(fixture.voxelChunk, fixture.faceFlags)) << runLabel;
		fixture.endFrame();

		std::vector<Int3> fadingVoxels;
		for (int frame = 0; frame < 40; frame++)
		{
			const int edits = editCount(random);
			for (int i = 0; i < edits; i++)
			{
				edit(randomVoxel());
			}

			// Fades start and finish now and then; a fading voxel is fade-dirty every frame.
			if ((percent(random) < 30) && (fadingVoxels.size() < 4))
			{
				const Int3 voxel = randomVoxel();
				if (fixture.voxelChunk.tryGetFadeAnimInstIndex(voxel.x, voxel.y, voxel.z) < 0)
				{
					VoxelFadeAnimationInstance fade;
					fade.init(voxel.x, voxel.y, voxel.z, 1.0);
					fixture.voxelChunk.addFadeAnimInst(std::move(fade));
					fadingVoxels.push_back(voxel);
				}
			}
			else if (!fadingVoxels.empty() && (percent(random) < 30))
			{
				const Int3 voxel = fadingVoxels.back();
				fadingVoxels.pop_back();
				fixture.voxelChunk.removeFadeAnimInst(voxel);
				fixture.voxelChunk.setFaceActivationDirty(voxel.x, voxel.y, voxel.z);
			}

			for (const Int3 &voxel : fadingVoxels)
			{
				fixture.voxelChunk.setFadeAnimInstDirty(voxel.x, voxel.y, voxel.z);
			}

			fixture.update();
			const std::string label = runLabel + " frame " + std::to_string(frame);
			expectValidFaces(fixture.chunk, fixture.voxelChunk, fixture.faceFlags, label);

			const Span<const VoxelFaceCombineResultID> freed = fixture.chunk.getFreedResultIDs();
			for (int i = 1; i < freed.getCount(); i++)
			{
				EXPECT_LT(freed[i - 1], freed[i]) << label;
			}

			fixture.endFrame();
			if (testing::Test::HasFailure())
			{
				return;
			}
		}
	}
}

TEST(VoxelFaceCombineChunkManager, FollowsFaceEnablingThroughRandomFramesAcrossChunks)
{
	// The voxel tick's derived managers in their order, over chunks edited by hand.
	VoxelChunkManager voxelChunks;
	VoxelBoxCombineChunkManager boxCombine;
	VoxelFaceEnableChunkManager faceEnable;
	VoxelFaceCombineChunkManager faceCombine;
	std::vector<Int2> active;
	std::vector<Int2> added;
	std::vector<Int2> removed;
	auto toSpan2 = [](const std::vector<Int2> &positions) { return Span<const Int2>(positions.data(), static_cast<int>(positions.size())); };
	auto runFrame = [&]()
	{
		boxCombine.update(toSpan2(added), toSpan2(removed), toSpan2(active), voxelChunks);
		faceEnable.update(toSpan2(added), toSpan2(removed), toSpan2(active), voxelChunks);
		faceCombine.update(toSpan2(added), toSpan2(removed), toSpan2(active), voxelChunks, faceEnable);
	};

	auto endFrame = [&]()
	{
		voxelChunks.cleanUp();
		faceCombine.endFrame();
		added.clear();
		removed.clear();
	};

	std::map<std::pair<int, int>, std::vector<SyntheticVoxelKind>> kindsByChunk;
	auto addChunk = [&](const Int2 &position)
	{
		VoxelChunk &voxelChunk = voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk());
		initAirVoxelChunk(voxelChunk, position, 3);
		std::vector<SyntheticVoxelKind> &kinds = kindsByChunk[{ position.x, position.y }];
		kinds = { AIR };
		for (const DovraVoxelType type : { DovraVoxelType::Wall, DovraVoxelType::Floor, DovraVoxelType::Ceiling, DovraVoxelType::Raised,
			DovraVoxelType::Door, DovraVoxelType::TransparentWall, DovraVoxelType::Chasm })
		{
			kinds.push_back(addVoxelKind(voxelChunk, type, "A.IMG"));
		}

		kinds.push_back(addVoxelKind(voxelChunk, TestKit::makeShapeInitCache(DovraVoxelType::Wall), TestKit::makeTraits(DovraVoxelType::Wall),
			"GLASS.IMG", FragmentShaderType::AlphaTested));
		active.push_back(position);
		added.push_back(position);
		return &voxelChunk;
	};

	// A 4 x 3 x 2 block of opaque walls shows one rectangle per side; its inner faces are disabled.
	VoxelChunk *first = addChunk(Int2(0, 0));
	VoxelCombineUtils::forEachVoxel(Int3(10, 0, 20), Int3(13, 2, 21), [&](const Int3 &v) { setVoxel(*first, v, kindsByChunk[{ 0, 0 }][1]); });
	runFrame();
	const VoxelFaceCombineChunk &firstChunk = faceCombine.getChunkAtPosition(Int2(0, 0));
	EXPECT_EQ(getFaces(firstChunk), (std::set<Face>
	{
		makeFace(VoxelFacing3D::NegativeX, Int3(10, 0, 20), Int3(10, 2, 21)),
		makeFace(VoxelFacing3D::PositiveX, Int3(13, 0, 20), Int3(13, 2, 21)),
		makeFace(VoxelFacing3D::NegativeY, Int3(10, 0, 20), Int3(13, 0, 21)),
		makeFace(VoxelFacing3D::PositiveY, Int3(10, 2, 20), Int3(13, 2, 21)),
		makeFace(VoxelFacing3D::NegativeZ, Int3(10, 0, 20), Int3(13, 2, 20)),
		makeFace(VoxelFacing3D::PositiveZ, Int3(10, 0, 21), Int3(13, 2, 21))
	}));
	endFrame();

	std::mt19937 random(1070);
	std::uniform_int_distribution<int> coordinate(0, 11);
	std::uniform_int_distribution<int> layer(0, 2);
	std::uniform_int_distribution<int> percent(0, 99);
	for (int frame = 0; frame < 30; frame++)
	{
		if (frame == 5)
		{
			// A new chunk arrives already filled, as population leaves it.
			VoxelChunk *second = addChunk(Int2(1, 0));
			for (int i = 0; i < 400; i++)
			{
				const std::vector<SyntheticVoxelKind> &kinds = kindsByChunk[{ 1, 0 }];
				const int x = coordinate(random);
				setVoxel(*second, Int3((x >= 6) ? (x + 52) : x, layer(random), coordinate(random)), kinds[percent(random) % kinds.size()]);
			}
		}

		for (const Int2 &position : active)
		{
			VoxelChunk &voxelChunk = voxelChunks.getChunkAtPosition(position);
			const std::vector<SyntheticVoxelKind> &kinds = kindsByChunk[{ position.x, position.y }];
			const int edits = percent(random) % 12;
			for (int i = 0; i < edits; i++)
			{
				const int x = coordinate(random);
				const Int3 voxel((x >= 6) ? (x + 52) : x, layer(random), coordinate(random));
				setVoxel(voxelChunk, voxel, kinds[(percent(random) < 60) ? 1 : (percent(random) % kinds.size())]);
			}
		}

		runFrame();
		for (const Int2 &position : active)
		{
			const VoxelChunk &voxelChunk = voxelChunks.getChunkAtPosition(position);
			const VoxelFaceCombineChunk &chunk = faceCombine.getChunkAtPosition(position);
			const FaceEnableChunkFlags flags(faceEnable.getChunkAtPosition(position));
			const std::string label = "frame " + std::to_string(frame) + " chunk " + position.toString();
			expectValidFaces(chunk, voxelChunk, flags, label);
			if (frame == 5 && position == Int2(1, 0))
			{
				EXPECT_EQ(getFaces(chunk), combineFresh(voxelChunk, flags)) << label;
			}
		}

		endFrame();
		for (const Int2 &position : active)
		{
			EXPECT_EQ(faceCombine.getChunkAtPosition(position).getFreedResultIDs().getCount(), 0);
		}

		if (testing::Test::HasFailure())
		{
			return;
		}
	}

	// A chunk that leaves is recycled.
	removed.push_back(Int2(0, 0));
	active.erase(active.begin());
	voxelChunks.recycleChunk(voxelChunks.getChunkIndex(Int2(0, 0)));
	runFrame();
	EXPECT_EQ(faceCombine.getChunkCount(), 1);
	EXPECT_EQ(faceCombine.tryGetChunkIndex(Int2(0, 0)), -1);
}

TEST(VoxelFaceCombineChunkManager, ANewChunkCombinedOnceHasTheKeysOfOneCombinedTwice)
{
	// Rendering keeps a chunk's draw calls in key order, so a new chunk, combined once, must key its faces (and
	// list freed IDs) as a second update of the same voxels would.
	VoxelChunkManager voxelChunks;
	VoxelFaceEnableChunkManager faceEnable;
	VoxelFaceCombineChunkManager faceCombine;
	const Int2 position(0, 0);
	VoxelChunk &voxelChunk = voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk());
	initAirVoxelChunk(voxelChunk, position, 3);
	std::vector<SyntheticVoxelKind> kinds = { AIR };
	for (const DovraVoxelType type : { DovraVoxelType::Wall, DovraVoxelType::Floor, DovraVoxelType::Raised, DovraVoxelType::Door })
	{
		kinds.push_back(addVoxelKind(voxelChunk, type, "A.IMG"));
	}

	kinds.push_back(addVoxelKind(voxelChunk, DovraVoxelType::Wall, "B.IMG"));

	// The shape list in the random order the voxels are set in, as population leaves it in its own order.
	std::mt19937 random(4407);
	std::uniform_int_distribution<int> coordinate(0, Chunk::WIDTH - 1);
	std::uniform_int_distribution<int> layer(0, 2);
	std::uniform_int_distribution<int> kindIndex(0, static_cast<int>(kinds.size()) - 1);
	for (int i = 0; i < 3000; i++)
	{
		setVoxel(voxelChunk, Int3(coordinate(random), layer(random), coordinate(random)), kinds[kindIndex(random)]);
	}

	const std::vector<Int2> positions = { position };
	const Span<const Int2> positionSpan(positions.data(), 1);
	faceEnable.update(positionSpan, Span<const Int2>(), positionSpan, voxelChunks);
	faceCombine.update(positionSpan, Span<const Int2>(), positionSpan, voxelChunks, faceEnable);
	const VoxelFaceCombineChunk &once = faceCombine.getChunkAtPosition(position);

	VoxelFaceCombineChunk twice;
	twice.init(position, voxelChunk.getHeight());
	const FaceEnableChunkFlags flags(faceEnable.getChunkAtPosition(position));
	for (int pass = 0; pass < 2; pass++)
	{
		twice.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk, flags);
	}

	ASSERT_EQ(once.getCombinedFaceCount(), twice.getCombinedFaceCount());
	ASSERT_GT(once.getCombinedFaceCount(), 100);
	bool isKeyedInDenseOrder = true;
	for (int i = 0; i < once.getCombinedFaceCount(); i++)
	{
		const int key = once.getCombinedFaceKey(i);
		ASSERT_EQ(key, twice.getCombinedFaceKey(i)) << "position " << i;
		const VoxelFaceCombineResult &face = once.getCombinedFace(key);
		const VoxelFaceCombineResult &expected = twice.getCombinedFace(key);
		EXPECT_EQ(makeFace(face.facing, face.min, face.max), makeFace(expected.facing, expected.min, expected.max)) << "key " << key;
		isKeyedInDenseOrder &= key == i;
	}

	// Otherwise the keys would match without being handed out again.
	EXPECT_FALSE(isKeyedInDenseOrder);

	for (const Int3 &voxel : getAllVoxels(voxelChunk.getHeight()))
	{
		EXPECT_EQ(once.getFacesEntry(voxel.x, voxel.y, voxel.z).combinedFacesIDs, twice.getFacesEntry(voxel.x, voxel.y, voxel.z).combinedFacesIDs)
			<< voxel.toString();
	}

	const Span<const VoxelFaceCombineResultID> onceFreed = once.getFreedResultIDs();
	const Span<const VoxelFaceCombineResultID> twiceFreed = twice.getFreedResultIDs();
	EXPECT_EQ(std::vector<int>(onceFreed.begin(), onceFreed.end()), std::vector<int>(twiceFreed.begin(), twiceFreed.end()));
	expectValidFaces(once, voxelChunk, flags, "once");
}
