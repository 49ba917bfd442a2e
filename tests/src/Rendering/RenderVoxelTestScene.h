#ifndef RENDER_VOXEL_TEST_SCENE_H
#define RENDER_VOXEL_TEST_SCENE_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "Assets/TextureManager.h"
#include "Rendering/Renderer.h"
#include "Rendering/Window.h"
#include "kit/GameFolder.h"
#include "kit/ImgWriter.h"
#include "kit/RawTileWriter.h"
#include "kit/RecordingRenderBackend.h"
#include "kit/SyntheticVoxelMap.h"
#include "kit/VoxelRenderScene.h"

// The voxel render manager over the recording backend: kit-written texture files in a game folder, a map built
// into the level model, and whole frames of the voxel stages.
namespace RenderVoxelTest
{
	using TestKit::RecordingRenderBackend;
	using Kind = RecordingRenderBackend::ResourceKind;

	// An image of one palette index.
	inline void writeFlatImg(const TestKit::GameFolder &folder, const std::string &name, uint8_t paletteIndex, int width = 4,
	                         int height = 4)
	{
		TestKit::ImgWriter::Image image;
		image.width = width;
		image.height = height;
		image.pixels.assign(static_cast<size_t>(width * height), paletteIndex);
		folder.writeFile(name, TestKit::ImgWriter::write(image));
	}

	// A .SET file of 64 x 64 images, image i of the palette index of entry i.
	inline void writeFlatSet(const TestKit::GameFolder &folder, const std::string &name, const std::vector<uint8_t> &paletteIndices)
	{
		std::vector<std::vector<uint8_t>> images;
		for (const uint8_t paletteIndex : paletteIndices)
		{
			images.emplace_back(64 * 64, paletteIndex);
		}

		folder.writeFile(name, TestKit::RawTileWriter::writeSet(images));
	}

	inline std::vector<double> readDoubles(const RecordingRenderBackend::BufferRecord &record)
	{
		std::vector<double> values(record.bytes.size() / sizeof(double));
		std::memcpy(values.data(), record.bytes.data(), values.size() * sizeof(double));
		return values;
	}

	// Element i of a uniform buffer of 8-byte matrices.
	inline Matrix4d readMatrix(const RecordingRenderBackend::BufferRecord &record, int index)
	{
		Matrix4d matrix;
		EXPECT_LE(static_cast<size_t>((index * record.bytesPerStride) + static_cast<int>(sizeof(Matrix4d))), record.bytes.size());
		std::memcpy(&matrix, record.bytes.data() + (index * record.bytesPerStride), sizeof(Matrix4d));
		return matrix;
	}

	class RenderVoxelTestScene : public testing::Test
	{
	protected:
		TestKit::GameFolder folder;
		Window window;
		std::unique_ptr<Renderer> renderer;
		RecordingRenderBackend *backend = nullptr; // Owned by the renderer.
		TextureManager textureManager;
		TestKit::VoxelRenderScene scene;

		void SetUp() override
		{
			ASSERT_TRUE(TestKit::initRecordingRenderer(this->window, this->renderer, this->backend));
			this->scene.init(*this->renderer);
		}

		void TearDown() override
		{
			this->scene.shutdown(*this->renderer);
			this->renderer = nullptr;
		}

		RenderVoxelChunkManager &getManager() { return this->scene.sceneManager.renderVoxelChunkManager; }

		void frame(const TestKit::SyntheticVoxelMap &map, const Double3 &eye, double yaw = 0.0, double pitch = 0.0)
		{
			this->scene.frame(map.map, 0, eye, yaw, pitch, this->textureManager, *this->renderer);
		}

		VoxelChunk &getVoxelChunk(const Int2 &position) { return this->scene.sceneManager.voxelChunkManager.getChunkAtPosition(position); }

		const RenderMaterialKey &getMaterialKey(const RenderDrawCall &drawCall) const
		{
			const RenderMaterialKey *key = this->backend->tryGetMaterial(drawCall.materialID);
			EXPECT_NE(key, nullptr);
			return *key;
		}

		// The draw calls of the frame whose material uses the texture first.
		std::vector<RenderDrawCall> getDrawCallsWithTexture(int textureID)
		{
			std::vector<RenderDrawCall> drawCalls;
			for (const RenderDrawCall &drawCall : this->getManager().getDrawCalls())
			{
				if (this->getMaterialKey(drawCall).textureIDs[0] == textureID)
				{
					drawCalls.push_back(drawCall);
				}
			}

			return drawCalls;
		}

		int countCalls(const std::string &prefix) const
		{
			int count = 0;
			for (const std::string &call : this->backend->getCalls())
			{
				count += call.starts_with(prefix) ? 1 : 0;
			}

			return count;
		}
	};
} // namespace RenderVoxelTest

#endif
