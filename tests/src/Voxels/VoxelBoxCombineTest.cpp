#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"

#include "../World/WorldTestUtils.h"

#include "kit/SyntheticVoxels.h"
#include "Voxels/VoxelBoxCombineChunk.h"
#include "Voxels/VoxelBoxCombineChunkManager.h"
#include "Voxels/VoxelCombineUtils.h"

using TestKit::SyntheticVoxelKind;
using TestKit::addVoxelKind;
using TestKit::initAirVoxelChunk;
using TestKit::makeShapeInitCache;
using TestKit::makeTraits;
using TestKit::setVoxel;
using WorldTest::captureStderr;
using WorldTest::escapeRegex;

namespace
{
	using Box = std::tuple<int, int, int, int, int, int>;

	Box toTuple(const VoxelBoxCombineResult &box)
	{
		return Box(box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z);
	}

	std::set<Box> getBoxes(const VoxelBoxCombineChunk &chunk)
	{
		std::set<Box> boxes;
		for (const VoxelBoxCombineResult &box : chunk.getCombinedBoxes())
		{
			boxes.insert(toTuple(box));
		}

		return boxes;
	}

	std::vector<Int3> getAllVoxels(int height)
	{
		std::vector<Int3> voxels;
		for (int z = 0; z < Chunk::DEPTH; z++)
		{
			for (int y = 0; y < height; y++)
			{
				for (int x = 0; x < Chunk::WIDTH; x++)
				{
					voxels.emplace_back(x, y, z);
				}
			}
		}

		return voxels;
	}

	Span<const Int3> toSpan(const std::vector<Int3> &voxels)
	{
		return Span<const Int3>(voxels.data(), static_cast<int>(voxels.size()));
	}

	// A combine chunk brought up to date from scratch with every voxel.
	std::set<Box> combineFresh(const VoxelChunk &voxelChunk)
	{
		VoxelBoxCombineChunk chunk;
		chunk.init(voxelChunk.getPosition(), voxelChunk.getHeight());
		const std::vector<Int3> voxels = getAllVoxels(voxelChunk.getHeight());
		chunk.update(toSpan(voxels), voxelChunk);
		return getBoxes(chunk);
	}

	bool hasTriggerWithEffect(const VoxelChunk &voxelChunk, const Int3 &voxel)
	{
		int triggerDefID;
		if (!voxelChunk.tryGetTriggerDefID(voxel.x, voxel.y, voxel.z, &triggerDefID))
		{
			return false;
		}

		const VoxelTriggerDefinition &triggerDef = voxelChunk.getTriggerDef(triggerDefID);
		return triggerDef.hasSound() || triggerDef.hasText();
	}

	bool needsBox(const VoxelChunk &voxelChunk, const Int3 &voxel)
	{
		const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(voxelChunk.getShapeDefID(voxel.x, voxel.y, voxel.z));
		return !shapeDef.mesh.isEmpty() || hasTriggerWithEffect(voxelChunk, voxel);
	}

	int getTransitionType(const VoxelChunk &voxelChunk, const Int3 &voxel)
	{
		int id;
		return voxelChunk.tryGetTransitionDefID(voxel.x, voxel.y, voxel.z, &id) ? static_cast<int>(voxelChunk.getTransitionDef(id).type) : -1;
	}

	// Whether a voxel collides the same way as the box's lowest voxel.
	bool collidesAlike(const VoxelChunk &voxelChunk, const Int3 &a, const Int3 &b)
	{
		const VoxelShapeDefinition &aShape = voxelChunk.getShapeDef(voxelChunk.getShapeDefID(a.x, a.y, a.z));
		const VoxelShapeDefinition &bShape = voxelChunk.getShapeDef(voxelChunk.getShapeDefID(b.x, b.y, b.z));
		const VoxelTraitsDefinition &aTraits = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(a.x, a.y, a.z));
		const VoxelTraitsDefinition &bTraits = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(b.x, b.y, b.z));
		if (!aShape.allowsAdjacentFaceCombining || !bShape.allowsAdjacentFaceCombining || (aTraits.type != bTraits.type) ||
			(aShape.box.width != bShape.box.width) || (aShape.box.height != bShape.box.height) || (aShape.box.depth != bShape.box.depth) ||
			(aShape.box.yOffset != bShape.box.yOffset) || (aShape.box.yRotation != bShape.box.yRotation))
		{
			return false;
		}

		int unused;
		switch (aTraits.type)
		{
		case DovraVoxelType::Wall:
			return (getTransitionType(voxelChunk, a) == getTransitionType(voxelChunk, b)) &&
				(voxelChunk.tryGetTriggerDefID(a.x, a.y, a.z, &unused) == voxelChunk.tryGetTriggerDefID(b.x, b.y, b.z, &unused)) &&
				(hasTriggerWithEffect(voxelChunk, a) == hasTriggerWithEffect(voxelChunk, b));
		case DovraVoxelType::TransparentWall:
			return aTraits.transparentWall.collides == bTraits.transparentWall.collides;
		case DovraVoxelType::Edge:
			return (aTraits.edge.facing == bTraits.edge.facing) && (aTraits.edge.collides == bTraits.edge.collides);
		case DovraVoxelType::Chasm:
			return aTraits.chasm.type == bTraits.chasm.type;
		default:
			return true;
		}
	}

	// What must hold after every update: every voxel that needs a box is in exactly one live box and no
	// other voxel is in any; each box lies in the chunk, holds its key in every voxel and collides alike.
	void expectValidBoxes(const VoxelBoxCombineChunk &chunk, const VoxelChunk &voxelChunk, const std::string &label)
	{
		std::map<int, VoxelBoxCombineResult> liveBoxes;
		for (int i = 0; i < chunk.getCombinedBoxCount(); i++)
		{
			const int key = chunk.getCombinedBoxKey(i);
			liveBoxes.emplace(key, chunk.getCombinedBox(key));
		}

		ASSERT_EQ(static_cast<int>(liveBoxes.size()), chunk.getCombinedBoxCount()) << label;

		int coveredVoxelCount = 0;
		for (const auto &liveBox : liveBoxes)
		{
			const int key = liveBox.first;
			const VoxelBoxCombineResult &box = liveBox.second;
			ASSERT_TRUE(chunk.isValidVoxel(box.min.x, box.min.y, box.min.z)) << label;
			ASSERT_TRUE(chunk.isValidVoxel(box.max.x, box.max.y, box.max.z)) << label;
			ASSERT_TRUE((box.min.x <= box.max.x) && (box.min.y <= box.max.y) && (box.min.z <= box.max.z)) << label;
			const bool isSingleVoxel = box.min == box.max;
			VoxelCombineUtils::forEachVoxel(box.min, box.max, [&](const Int3 &voxel)
			{
				coveredVoxelCount++;
				EXPECT_EQ(chunk.getEntryID(voxel.x, voxel.y, voxel.z), key) << label << " voxel " << voxel.toString();
				if (!isSingleVoxel)
				{
					EXPECT_TRUE(collidesAlike(voxelChunk, box.min, voxel)) << label << " voxel " << voxel.toString();
				}
			});
		}

		int referencingVoxelCount = 0;
		for (const Int3 &voxel : getAllVoxels(chunk.getHeight()))
		{
			const int entryID = chunk.getEntryID(voxel.x, voxel.y, voxel.z);
			EXPECT_EQ(entryID >= 0, needsBox(voxelChunk, voxel)) << label << " voxel " << voxel.toString();
			if (entryID >= 0)
			{
				referencingVoxelCount++;
				EXPECT_TRUE(liveBoxes.contains(entryID)) << label << " freed ID " << entryID << " at " << voxel.toString();
			}
		}

		// Every box voxel holds its own key, so equal counts mean no voxel is in two boxes.
		EXPECT_EQ(coveredVoxelCount, referencingVoxelCount) << label;
	}

	struct Fixture
	{
		VoxelChunk voxelChunk;
		VoxelBoxCombineChunk chunk;

		explicit Fixture(int height = 3)
		{
			initAirVoxelChunk(this->voxelChunk, Int2(0, 0), height);
			this->chunk.init(Int2(0, 0), height);
		}

		void fill(const Int3 &min, const Int3 &max, const SyntheticVoxelKind &kind)
		{
			VoxelCombineUtils::forEachVoxel(min, max, [this, &kind](const Int3 &voxel) { setVoxel(this->voxelChunk, voxel, kind); });
		}

		// One frame: the shape-dirty voxels, then the end-of-frame clean-up.
		void update()
		{
			this->chunk.update(this->voxelChunk.getDirtyShapeDefPositions(), this->voxelChunk);
			this->voxelChunk.cleanUp();
		}

		int addTrigger(const Int3 &voxel, const std::string &text, const std::string &sound)
		{
			VoxelTriggerDefinition triggerDef;
			triggerDef.text = text;
			triggerDef.soundFilename = sound;
			const int id = this->voxelChunk.addTriggerDef(std::move(triggerDef));
			this->voxelChunk.addTriggerDefPosition(id, voxel);
			this->voxelChunk.setShapeDefDirty(voxel.x, voxel.y, voxel.z);
			return id;
		}

		void addTransition(const Int3 &voxel, TransitionType type)
		{
			TransitionDefinition transitionDef;
			transitionDef.type = type;
			this->voxelChunk.addTransitionDefPosition(this->voxelChunk.addTransitionDef(std::move(transitionDef)), voxel);
		}
	};
}

TEST(VoxelCombineUtils, OrderIsNearestTheOriginFirstThenXThenYThenZ)
{
	std::vector<Int3> voxels = { Int3(0, 0, 2), Int3(1, 1, 0), Int3(2, 0, 0), Int3(0, 1, 1), Int3(0, 0, 0), Int3(1, 0, 1),
		Int3(0, 2, 0), Int3(1, 1, 0), Int3(63, 0, 0), Int3(0, 0, 63) };
	VoxelCombineUtils::sortAndRemoveDuplicates(voxels);
	const std::vector<Int3> expected = { Int3(0, 0, 0), Int3(0, 1, 1), Int3(1, 0, 1), Int3(1, 1, 0), Int3(0, 0, 2), Int3(0, 2, 0),
		Int3(2, 0, 0), Int3(0, 0, 63), Int3(63, 0, 0) };
	EXPECT_EQ(voxels, expected);

	// Against a plain sort with the comparison, on tall chunks too.
	std::mt19937 random(3);
	for (const int height : { 1, 3, 64, 300 })
	{
		std::uniform_int_distribution<int> xz(0, Chunk::WIDTH - 1);
		std::uniform_int_distribution<int> y(0, height - 1);
		std::vector<Int3> randomVoxels;
		for (int i = 0; i < 5000; i++)
		{
			randomVoxels.emplace_back(xz(random), y(random), xz(random));
		}

		std::vector<Int3> reference = randomVoxels;
		std::sort(reference.begin(), reference.end(), VoxelCombineUtils::isBeforeInCombineOrder);
		reference.erase(std::unique(reference.begin(), reference.end()), reference.end());
		VoxelCombineUtils::sortAndRemoveDuplicates(randomVoxels);
		EXPECT_EQ(randomVoxels, reference) << "height " << height;
	}
}

TEST(VoxelBoxCombineChunk, ExamplesGiveTheExpectedBoxes)
{
	struct Case
	{
		const char *name;
		void (*build)(Fixture &fixture);
		std::set<Box> expected;
	};

	const std::vector<Case> cases =
	{
		{ "wall block 4x3x2", [](Fixture &f)
			{
				f.fill(Int3(10, 0, 20), Int3(13, 2, 21), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
			}, { Box(10, 0, 20, 13, 2, 21) } },
		{ "whole-chunk floor slab", [](Fixture &f)
			{
				f.fill(Int3(0, 0, 0), Int3(63, 0, 63), addVoxelKind(f.voxelChunk, DovraVoxelType::Floor));
			}, { Box(0, 0, 0, 63, 0, 63) } },
		{ "L-shaped floor", [](Fixture &f)
			{
				const SyntheticVoxelKind floor = addVoxelKind(f.voxelChunk, DovraVoxelType::Floor);
				f.fill(Int3(2, 0, 2), Int3(6, 0, 2), floor);
				f.fill(Int3(2, 0, 3), Int3(2, 0, 5), floor);
			}, { Box(2, 0, 2, 6, 0, 2), Box(2, 0, 3, 2, 0, 5) } },
		{ "rows differing only in y offset", [](Fixture &f)
			{
				DovraShapeInitCache raised = makeShapeInitCache(DovraVoxelType::Floor);
				f.fill(Int3(0, 0, 0), Int3(7, 0, 0), addVoxelKind(f.voxelChunk, raised, makeTraits(DovraVoxelType::Floor)));
				raised.boxYOffset = 0.25;
				f.fill(Int3(0, 0, 1), Int3(7, 0, 1), addVoxelKind(f.voxelChunk, raised, makeTraits(DovraVoxelType::Floor)));
			}, { Box(0, 0, 0, 7, 0, 0), Box(0, 0, 1, 7, 0, 1) } },
		{ "rows of equal boxes from different shapes and textures", [](Fixture &f)
			{
				f.fill(Int3(0, 0, 0), Int3(7, 0, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Floor, "A.IMG"));
				f.fill(Int3(0, 0, 1), Int3(7, 0, 1), addVoxelKind(f.voxelChunk, DovraVoxelType::Floor, "B.IMG"));
			}, { Box(0, 0, 0, 7, 0, 1) } },
		{ "transition walls", [](Fixture &f)
			{
				f.fill(Int3(0, 1, 0), Int3(5, 1, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
				f.addTransition(Int3(2, 1, 0), TransitionType::EnterInterior);
				f.addTransition(Int3(4, 1, 0), TransitionType::InteriorLevelChange);
				f.addTransition(Int3(5, 1, 0), TransitionType::InteriorLevelChange);
			}, { Box(0, 1, 0, 1, 1, 0), Box(2, 1, 0, 2, 1, 0), Box(3, 1, 0, 3, 1, 0), Box(4, 1, 0, 5, 1, 0) } },
		{ "trigger voxels", [](Fixture &f)
			{
				f.addTrigger(Int3(1, 1, 1), "Text", "");
				f.addTrigger(Int3(3, 1, 1), "", "SOUND.VOC");
				f.addTrigger(Int3(5, 1, 1), "", "");
				f.addTrigger(Int3(6, 1, 1), "Text", "SOUND.VOC");
			}, { Box(1, 1, 1, 1, 1, 1), Box(3, 1, 1, 3, 1, 1), Box(6, 1, 1, 6, 1, 1) } },
		{ "walls with and without triggers", [](Fixture &f)
			{
				f.fill(Int3(0, 1, 5), Int3(7, 1, 5), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
				f.addTrigger(Int3(2, 1, 5), "Text", "");
				f.addTrigger(Int3(3, 1, 5), "", "SOUND.VOC");
				f.addTrigger(Int3(5, 1, 5), "", "");
			}, { Box(0, 1, 5, 1, 1, 5), Box(2, 1, 5, 3, 1, 5), Box(4, 1, 5, 4, 1, 5), Box(5, 1, 5, 5, 1, 5), Box(6, 1, 5, 7, 1, 5) } },
		{ "edges", [](Fixture &f)
			{
				DovraShapeInitCache cache = makeShapeInitCache(DovraVoxelType::Edge);
				VoxelTraitsDefinition traits;
				traits.initEdge(VoxelFacing2D::PositiveX, true);
				f.fill(Int3(0, 1, 0), Int3(0, 1, 2), addVoxelKind(f.voxelChunk, cache, traits, "A.IMG"));
				f.fill(Int3(0, 1, 3), Int3(0, 1, 3), addVoxelKind(f.voxelChunk, cache, traits, "B.IMG"));
				traits.initEdge(VoxelFacing2D::PositiveX, false);
				f.fill(Int3(0, 1, 4), Int3(0, 1, 4), addVoxelKind(f.voxelChunk, cache, traits));
				cache.edgeFacing = VoxelFacing2D::NegativeX;
				traits.initEdge(VoxelFacing2D::NegativeX, true);
				f.fill(Int3(0, 1, 5), Int3(0, 1, 5), addVoxelKind(f.voxelChunk, cache, traits));
			}, { Box(0, 1, 0, 0, 1, 3), Box(0, 1, 4, 0, 1, 4), Box(0, 1, 5, 0, 1, 5) } },
		{ "transparent walls and chasms by their data", [](Fixture &f)
			{
				VoxelTraitsDefinition traits;
				traits.initTransparentWall(true);
				f.fill(Int3(0, 1, 9), Int3(1, 1, 9), addVoxelKind(f.voxelChunk, makeShapeInitCache(DovraVoxelType::TransparentWall), traits));
				traits.initTransparentWall(false);
				f.fill(Int3(2, 1, 9), Int3(3, 1, 9), addVoxelKind(f.voxelChunk, makeShapeInitCache(DovraVoxelType::TransparentWall), traits));
				traits.initChasm(DovraChasmType::Wet);
				f.fill(Int3(0, 0, 9), Int3(1, 0, 9), addVoxelKind(f.voxelChunk, makeShapeInitCache(DovraVoxelType::Chasm), traits));
				traits.initChasm(DovraChasmType::Lava);
				f.fill(Int3(2, 0, 9), Int3(3, 0, 9), addVoxelKind(f.voxelChunk, makeShapeInitCache(DovraVoxelType::Chasm), traits));
			}, { Box(0, 1, 9, 1, 1, 9), Box(2, 1, 9, 3, 1, 9), Box(0, 0, 9, 1, 0, 9), Box(2, 0, 9, 3, 0, 9) } },
		{ "kinds of different types side by side", [](Fixture &f)
			{
				f.fill(Int3(0, 0, 0), Int3(1, 0, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Floor));
				f.fill(Int3(2, 0, 0), Int3(3, 0, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
			}, { Box(0, 0, 0, 1, 0, 0), Box(2, 0, 0, 3, 0, 0) } },
		{ "diagonals and doors never merge", [](Fixture &f)
			{
				f.fill(Int3(0, 1, 0), Int3(1, 1, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Diagonal));
				f.fill(Int3(0, 1, 1), Int3(1, 1, 1), addVoxelKind(f.voxelChunk, DovraVoxelType::Door));
			}, { Box(0, 1, 0, 0, 1, 0), Box(1, 1, 0, 1, 1, 0), Box(0, 1, 1, 0, 1, 1), Box(1, 1, 1, 1, 1, 1) } },
		{ "fading voxels merge as usual", [](Fixture &f)
			{
				f.fill(Int3(0, 1, 0), Int3(2, 1, 0), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
				VoxelFadeAnimationInstance fade;
				fade.init(1, 1, 0, 1.0);
				f.voxelChunk.addFadeAnimInst(std::move(fade));
			}, { Box(0, 1, 0, 2, 1, 0) } },
		{ "chunk borders", [](Fixture &f)
			{
				f.fill(Int3(60, 0, 62), Int3(63, 2, 63), addVoxelKind(f.voxelChunk, DovraVoxelType::Wall));
			}, { Box(60, 0, 62, 63, 2, 63) } }
	};

	for (const Case &c : cases)
	{
		Fixture fixture;
		c.build(fixture);
		fixture.update();
		EXPECT_EQ(getBoxes(fixture.chunk), c.expected) << c.name;
		expectValidBoxes(fixture.chunk, fixture.voxelChunk, c.name);
		EXPECT_EQ(combineFresh(fixture.voxelChunk), c.expected) << c.name;
	}
}

TEST(VoxelBoxCombineChunk, OneDirtyVoxelRegrowsOnlyTheBoxesItTouches)
{
	Fixture fixture;
	const SyntheticVoxelKind wall = addVoxelKind(fixture.voxelChunk, DovraVoxelType::Wall);
	const SyntheticVoxelKind floor = addVoxelKind(fixture.voxelChunk, DovraVoxelType::Floor);
	fixture.fill(Int3(0, 1, 10), Int3(40, 2, 10), wall);
	fixture.fill(Int3(0, 0, 0), Int3(63, 0, 63), floor);
	fixture.update();
	ASSERT_EQ(getBoxes(fixture.chunk), (std::set<Box> { Box(0, 0, 0, 63, 0, 63), Box(0, 1, 10, 40, 2, 10) }));
	const int floorID = fixture.chunk.getEntryID(5, 0, 5);

	// A hole in the wall: the wall's box is dissolved and regrown around it; the floor is untouched.
	setVoxel(fixture.voxelChunk, Int3(20, 1, 10), SyntheticVoxelKind { 0, 0, 0, 0 });
	fixture.update();
	EXPECT_EQ(getBoxes(fixture.chunk), (std::set<Box> { Box(0, 0, 0, 63, 0, 63), Box(0, 1, 10, 19, 2, 10), Box(20, 2, 10, 40, 2, 10),
		Box(21, 1, 10, 40, 1, 10) }));
	EXPECT_EQ(fixture.chunk.getEntryID(5, 0, 5), floorID);
	EXPECT_EQ(fixture.chunk.getEntryID(20, 1, 10), -1);
	expectValidBoxes(fixture.chunk, fixture.voxelChunk, "hole");

	// Filled again: only the voxel's own box is new, its neighbours' boxes are not touched, so the wall
	// stays split until something dirties them.
	setVoxel(fixture.voxelChunk, Int3(20, 1, 10), wall);
	fixture.update();
	EXPECT_EQ(getBoxes(fixture.chunk), (std::set<Box> { Box(0, 0, 0, 63, 0, 63), Box(0, 1, 10, 19, 2, 10), Box(20, 1, 10, 20, 1, 10),
		Box(20, 2, 10, 40, 2, 10), Box(21, 1, 10, 40, 1, 10) }));
	expectValidBoxes(fixture.chunk, fixture.voxelChunk, "refilled");
}

TEST(VoxelBoxCombineChunk, RandomEditSequencesKeepTheBoxesValid)
{
	std::mt19937 random(108);
	for (int run = 0; run < 6; run++)
	{
		Fixture fixture(4);
		std::vector<SyntheticVoxelKind> kinds = { SyntheticVoxelKind { 0, 0, 0, 0 } };
		for (const DovraVoxelType type : { DovraVoxelType::Wall, DovraVoxelType::Wall, DovraVoxelType::Floor, DovraVoxelType::Raised,
			DovraVoxelType::Diagonal, DovraVoxelType::Door, DovraVoxelType::TransparentWall, DovraVoxelType::Edge, DovraVoxelType::Chasm })
		{
			kinds.push_back(addVoxelKind(fixture.voxelChunk, type, "T" + std::to_string(kinds.size())));
		}

		// Edits stay in a corner region and along the far borders so boxes meet, merge and hit the chunk's edges.
		std::uniform_int_distribution<int> coordinate(0, 13);
		std::uniform_int_distribution<int> layer(0, 3);
		std::uniform_int_distribution<int> kindIndex(0, static_cast<int>(kinds.size()) - 1);
		std::uniform_int_distribution<int> editCount(1, 40);
		auto randomVoxel = [&]()
		{
			const int x = coordinate(random);
			const int z = coordinate(random);
			return Int3((x >= 12) ? (x + 50) : x, layer(random), (z >= 12) ? (z + 50) : z);
		};

		std::set<std::tuple<int, int, int>> triggerVoxels;
		for (int i = 0; i < 12; i++)
		{
			const Int3 voxel = randomVoxel();
			if (triggerVoxels.emplace(voxel.x, voxel.y, voxel.z).second)
			{
				fixture.addTrigger(voxel, (i % 2) == 0 ? "Text" : "", (i % 3) == 0 ? "SOUND.VOC" : "");
			}
		}

		for (int i = 0; i < 300; i++)
		{
			const Int3 voxel = randomVoxel();
			setVoxel(fixture.voxelChunk, voxel, kinds[kindIndex(random)]);
		}

		fixture.update();
		expectValidBoxes(fixture.chunk, fixture.voxelChunk, "run " + std::to_string(run) + " first");
		EXPECT_EQ(getBoxes(fixture.chunk), combineFresh(fixture.voxelChunk));

		for (int frame = 0; frame < 40; frame++)
		{
			const int edits = editCount(random);
			for (int i = 0; i < edits; i++)
			{
				setVoxel(fixture.voxelChunk, randomVoxel(), kinds[kindIndex(random)]);
			}

			fixture.update();
			expectValidBoxes(fixture.chunk, fixture.voxelChunk, "run " + std::to_string(run) + " frame " + std::to_string(frame));
			if (testing::Test::HasFailure())
			{
				return;
			}
		}
	}
}

TEST(VoxelBoxCombineChunkManager, NewChunksMatchAFreshCombinationAndServeCollision)
{
	SpecializedChunkManager<VoxelChunk> voxelChunks;
	const std::vector<Int2> positions = { Int2(0, 0), Int2(1, 0) };
	for (const Int2 &position : positions)
	{
		VoxelChunk &voxelChunk = voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk());
		initAirVoxelChunk(voxelChunk, position, 3);
		const SyntheticVoxelKind wall = addVoxelKind(voxelChunk, DovraVoxelType::Wall);
		const SyntheticVoxelKind floor = addVoxelKind(voxelChunk, DovraVoxelType::Floor);
		VoxelCombineUtils::forEachVoxel(Int3(0, 0, 0), Int3(63, 0, 63), [&](const Int3 &v) { setVoxel(voxelChunk, v, floor); });
		VoxelCombineUtils::forEachVoxel(Int3(3, 1, 3), Int3(9, 2, 3 + position.x), [&](const Int3 &v) { setVoxel(voxelChunk, v, wall); });
		setVoxel(voxelChunk, Int3(63, 1, 63), wall);
		voxelChunk.setFaceActivationDirty(5, 1, 3);
	}

	VoxelBoxCombineChunkManager manager;
	const Span<const Int2> positionSpan(positions.data(), 2);
	manager.update(positionSpan, Span<const Int2>(), positionSpan, voxelChunks);
	ASSERT_EQ(manager.getChunkCount(), 2);
	for (const Int2 &position : positions)
	{
		const VoxelChunk &voxelChunk = voxelChunks.getChunkAtPosition(position);
		const VoxelBoxCombineChunk &chunk = manager.getChunkAtPosition(position);
		expectValidBoxes(chunk, voxelChunk, "new chunk");
		EXPECT_EQ(getBoxes(chunk), combineFresh(voxelChunk));
		EXPECT_EQ(getBoxes(chunk).size(), 3u);

		std::set<Box> served;
		for (const VoxelBoxCombineResult &box : manager.getCombinedBoxes(position))
		{
			served.insert(toTuple(box));
		}

		EXPECT_EQ(served, getBoxes(chunk));
	}

	// The next frame's edits reach the chunk; a freed chunk leaves.
	for (const Int2 &position : positions)
	{
		voxelChunks.getChunkAtPosition(position).cleanUp();
	}

	VoxelChunk &first = voxelChunks.getChunkAtPosition(Int2(0, 0));
	setVoxel(first, Int3(0, 0, 0), SyntheticVoxelKind { 0, 0, 0, 0 });
	const std::vector<Int2> freed = { Int2(1, 0) };
	manager.update(Span<const Int2>(), Span<const Int2>(freed.data(), 1), Span<const Int2>(positions.data(), 1), voxelChunks);
	ASSERT_EQ(manager.getChunkCount(), 1);
	EXPECT_EQ(manager.getChunkAtIndex(0).getEntryID(0, 0, 0), -1);
	expectValidBoxes(manager.getChunkAtIndex(0), first, "after edit");
}

TEST(VoxelBoxCombineChunkManager, ANewChunkCombinedOnceServesTheBoxOrderOfOneCombinedTwice)
{
	// Collision builds its bodies from the boxes in dense order. A second update of a new chunk's voxels hands
	// out other keys but the same boxes in the same order, now and after later edits.
	SpecializedChunkManager<VoxelChunk> voxelChunks;
	const Int2 position(0, 0);
	VoxelChunk &voxelChunk = voxelChunks.getChunkAtIndex(voxelChunks.spawnChunk());
	initAirVoxelChunk(voxelChunk, position, 3);
	const std::vector<SyntheticVoxelKind> kinds = { SyntheticVoxelKind { 0, 0, 0, 0 }, addVoxelKind(voxelChunk, DovraVoxelType::Wall),
		addVoxelKind(voxelChunk, DovraVoxelType::Floor), addVoxelKind(voxelChunk, DovraVoxelType::Raised) };
	std::mt19937 random(4408);
	std::uniform_int_distribution<int> coordinate(0, Chunk::WIDTH - 1);
	std::uniform_int_distribution<int> layer(0, 2);
	std::uniform_int_distribution<int> kindIndex(0, static_cast<int>(kinds.size()) - 1);
	auto edit = [&](int count)
	{
		for (int i = 0; i < count; i++)
		{
			setVoxel(voxelChunk, Int3(coordinate(random), layer(random), coordinate(random)), kinds[kindIndex(random)]);
		}
	};

	auto servedBoxes = [](Span<const VoxelBoxCombineResult> boxes)
	{
		std::vector<Box> tuples;
		for (const VoxelBoxCombineResult &box : boxes)
		{
			tuples.push_back(toTuple(box));
		}

		return tuples;
	};

	edit(3000);
	VoxelBoxCombineChunkManager manager;
	const Span<const Int2> positionSpan(&position, 1);
	manager.update(positionSpan, Span<const Int2>(), positionSpan, voxelChunks);

	VoxelBoxCombineChunk twice;
	twice.init(position, voxelChunk.getHeight());
	for (int pass = 0; pass < 2; pass++)
	{
		twice.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk);
	}

	twice.update(voxelChunk.getDirtyFaceActivationPositions(), voxelChunk);
	ASSERT_GT(twice.getCombinedBoxCount(), 100);
	EXPECT_EQ(servedBoxes(manager.getCombinedBoxes(position)), servedBoxes(twice.getCombinedBoxes()));

	for (int frame = 0; frame < 5; frame++)
	{
		voxelChunk.cleanUp();
		edit(40);
		manager.update(Span<const Int2>(), Span<const Int2>(), positionSpan, voxelChunks);
		twice.update(voxelChunk.getDirtyShapeDefPositions(), voxelChunk);
		twice.update(voxelChunk.getDirtyFaceActivationPositions(), voxelChunk);
		EXPECT_EQ(servedBoxes(manager.getCombinedBoxes(position)), servedBoxes(twice.getCombinedBoxes())) << "frame " << frame;
	}
}

TEST(VoxelBoxCombineChunkDeathTest, KindsWithoutAMergeRuleAreFatal)
{
	Debug::setMessageBoxEnabled(false);
	EXPECT_EXIT(
		{
			Fixture fixture;
			VoxelTraitsDefinition doorTraits;
			doorTraits.initGeneral(DovraVoxelType::Door);
			const SyntheticVoxelKind kind = addVoxelKind(fixture.voxelChunk, makeShapeInitCache(DovraVoxelType::Wall), doorTraits);
			fixture.fill(Int3(0, 0, 0), Int3(1, 0, 0), kind);
			fixture.update();
		}, testing::ExitedWithCode(1), escapeRegex("Not implemented: 9\n"));
}
