#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Assets/TextureBuilder.h"
#include "Assets/TextureManager.h"
#include "RenderVoxelChunkManager.h"
#include "Renderer.h"
#include "Voxels/VisibilityType.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelFaceCombineChunk.h"
#include "Voxels/VoxelFaceCombineChunkManager.h"
#include "Voxels/VoxelFrustumCullingChunk.h"
#include "Voxels/VoxelFrustumCullingChunkManager.h"

#include "debug/Debug.h"

namespace
{
	constexpr int RenderVoxelQuadIndices[] = { 0, 1, 2, 2, 3, 0 };

	// The loaded image of a texture asset, or null after the caller's warning.
	const TextureBuilder *tryGetRenderVoxelTextureBuilder(const TextureAsset &textureAsset, TextureManager &textureManager)
	{
		const std::optional<TextureIdSequence<int>> builderIDs = textureManager.tryGetTextureBuilderIDs(textureAsset.filename.c_str());
		const int builderIndex = std::max(textureAsset.index, 0);
		if (!builderIDs.has_value() || (builderIndex >= builderIDs->count))
		{
			return nullptr;
		}

		return &textureManager.getTextureBuilder(builderIDs->getID(builderIndex));
	}

	bool renderVoxelFrameListsMatch(const std::vector<TextureAsset> &loadedFrames, const Buffer<TextureAsset> &frames)
	{
		return std::equal(loadedFrames.begin(), loadedFrames.end(), frames.begin(), frames.end());
	}
} // namespace

RenderVoxelChunkManager::RenderVoxelChunkManager()
{
	this->defaultQuadIndexBufferID = -1;
	this->lavaChasmMaterialInstanceID = -1;
}

void RenderVoxelChunkManager::init(Renderer &renderer)
{
	constexpr int indexCount = static_cast<int>(std::size(RenderVoxelQuadIndices));
	this->defaultQuadIndexBufferID = renderer.createIndexBuffer(indexCount, static_cast<int>(sizeof(int32_t)));
	if (this->defaultQuadIndexBufferID < 0)
	{
		DebugLogError("Couldn't create default quad index buffer.");
		return;
	}

	renderer.populateIndexBuffer(this->defaultQuadIndexBufferID, Span<const int>(RenderVoxelQuadIndices, indexCount));

	this->lavaChasmMaterialInstanceID = renderer.createMaterialInstance();
	if (this->lavaChasmMaterialInstanceID < 0)
	{
		DebugLogError("Couldn't create lava chasm material instance.");
		return;
	}

	renderer.setMaterialInstanceMeshLightPercent(this->lavaChasmMaterialInstanceID, 1.0);
}

int RenderVoxelChunkManager::getTextureID(const TextureAsset &textureAsset) const
{
	const auto iter =
	    std::find_if(this->textures.begin(), this->textures.end(),
	                 [&textureAsset](const RenderVoxelLoadedTexture &texture) { return texture.textureAsset == textureAsset; });
	return (iter != this->textures.end()) ? iter->objectTextureRef.getID() : -1;
}

Span<const RenderDrawCall> RenderVoxelChunkManager::getDrawCalls() const
{
	return Span<const RenderDrawCall>(this->drawCallsCache.data(), static_cast<int>(this->drawCallsCache.size()));
}

int RenderVoxelChunkManager::loadTexture(const TextureAsset &textureAsset, TextureManager &textureManager, Renderer &renderer)
{
	const char *filename = textureAsset.filename.c_str();
	const TextureBuilder *textureBuilder = tryGetRenderVoxelTextureBuilder(textureAsset, textureManager);
	if (textureBuilder == nullptr)
	{
		DebugLogWarningFormat("Couldn't load voxel texture \"%s\".", filename);
		return -1;
	}

	const int textureID =
	    renderer.createObjectTexture(textureBuilder->getWidth(), textureBuilder->getHeight(), textureBuilder->getBytesPerTexel());
	if (textureID < 0)
	{
		DebugLogWarningFormat("Couldn't create voxel texture \"%s\".", filename);
		return -1;
	}

	const Buffer<uint8_t> &texels = textureBuilder->getTexels();
	if (!renderer.populateObjectTexture8Bit(textureID, Span<const uint8_t>(texels.begin(), texels.getCount())))
	{
		DebugLogWarningFormat("Couldn't populate voxel texture \"%s\".", filename);
	}

	RenderVoxelLoadedTexture loadedTexture;
	loadedTexture.textureAsset = textureAsset;
	loadedTexture.objectTextureRef.init(textureID, renderer);
	this->textures.emplace_back(std::move(loadedTexture));
	return static_cast<int>(this->textures.size()) - 1;
}

void RenderVoxelChunkManager::loadChunkTextures(const VoxelChunk &voxelChunk, TextureManager &textureManager, Renderer &renderer)
{
	std::vector<const TextureAsset *> failedTextureAssets; // Tried once per chunk.
	for (int i = 0; i < voxelChunk.getTextureDefCount(); i++)
	{
		const VoxelTextureDefinition &textureDef = voxelChunk.getTextureDef(i);
		for (int j = 0; j < textureDef.textureCount; j++)
		{
			const TextureAsset &textureAsset = textureDef.getTextureAsset(j);
			const bool hasFailed =
			    std::any_of(failedTextureAssets.begin(), failedTextureAssets.end(),
			                [&textureAsset](const TextureAsset *failedTextureAsset) { return *failedTextureAsset == textureAsset; });
			if (!hasFailed && (this->getTextureID(textureAsset) < 0) && (this->loadTexture(textureAsset, textureManager, renderer) < 0))
			{
				failedTextureAssets.emplace_back(&textureAsset);
			}
		}
	}
}

int RenderVoxelChunkManager::findOrLoadChasmFloorTexture(int chasmDefID, const VoxelChunkManager &voxelChunkManager,
                                                         TextureManager &textureManager, Renderer &renderer)
{
	const VoxelChasmDefinition &chasmDef = voxelChunkManager.getChasmDef(chasmDefID);
	for (int i = 0; i < static_cast<int>(this->chasmFloorTextures.size()); i++)
	{
		const RenderVoxelLoadedChasmFloorTexture &floorTexture = this->chasmFloorTextures[i];
		if (floorTexture.animType != chasmDef.animType)
		{
			continue;
		}

		switch (chasmDef.animType)
		{
		case VoxelChasmDefinition::AnimationType::SolidColor:
			if (floorTexture.paletteIndex == chasmDef.solidColor.paletteIndex)
			{
				return i;
			}
			break;
		case VoxelChasmDefinition::AnimationType::Animated:
			if (renderVoxelFrameListsMatch(floorTexture.textureAssets, chasmDef.animated.textureAssets))
			{
				return i;
			}
			break;
		default:
			DebugCrash("Unhandled return: " + std::to_string(static_cast<int>(chasmDef.animType)));
		}
	}

	RenderVoxelLoadedChasmFloorTexture floorTexture;
	floorTexture.animType = chasmDef.animType;
	if (chasmDef.animType == VoxelChasmDefinition::AnimationType::Animated)
	{
		// The frames are stacked top to bottom in one sheet of the first frame's size.
		const Buffer<TextureAsset> &frames = chasmDef.animated.textureAssets;
		if (frames.getCount() == 0)
		{
			DebugLogWarningFormat("Chasm definition %d has no animation frames.", chasmDefID);
			return -1;
		}

		const TextureAsset &firstFrame = frames.get(0);
		const TextureBuilder *firstFrameTextureBuilder = tryGetRenderVoxelTextureBuilder(firstFrame, textureManager);
		if (firstFrameTextureBuilder == nullptr)
		{
			DebugLogWarning("Couldn't load first frame of chasm texture \"" + firstFrame.filename + "\".");
			return -1;
		}

		constexpr int bytesPerTexel = 1;
		Debug::assertCondition(__FILE__, __LINE__, firstFrameTextureBuilder->getBytesPerTexel() == bytesPerTexel,
		                       "firstFrameTextureBuilder.bytesPerTexel == bytesPerTexel");
		const int frameWidth = firstFrameTextureBuilder->getWidth();
		const int frameHeight = firstFrameTextureBuilder->getHeight();
		const int sheetHeight = frameHeight * frames.getCount();
		const int textureID = renderer.createObjectTexture(frameWidth, sheetHeight, bytesPerTexel);
		if (textureID < 0)
		{
			DebugLogErrorFormat("Couldn't create chasm texture sheet %s %dx%d.", firstFrame.filename.c_str(), frameWidth, sheetHeight);
			return -1;
		}

		const LockedTexture lockedTexture = renderer.lockObjectTexture(textureID);
		if (!lockedTexture.isValid())
		{
			DebugLogWarningFormat("Couldn't lock chasm texture %s for writing.", firstFrame.filename.c_str());
			renderer.freeObjectTexture(textureID);
			return -1;
		}

		// Rows of frames that are skipped stay at palette index 0.
		std::memset(lockedTexture.texels.begin(), 0, static_cast<size_t>(lockedTexture.texels.getCount()));
		const int frameByteCount = frameWidth * frameHeight;
		for (const TextureAsset &frame : frames)
		{
			const TextureBuilder *frameTextureBuilder = tryGetRenderVoxelTextureBuilder(frame, textureManager);
			if (frameTextureBuilder == nullptr)
			{
				DebugLogWarning("Couldn't load chasm texture builder \"" + frame.filename + "\".");
				continue;
			}

			// A frame of another size or format would be copied past its place in the sheet.
			if ((frameTextureBuilder->getWidth() != frameWidth) || (frameTextureBuilder->getHeight() != frameHeight) ||
			    (frameTextureBuilder->getBytesPerTexel() != bytesPerTexel))
			{
				DebugLogWarningFormat("Chasm texture frame \"%s\" is %dx%d, not %dx%d like the first frame; skipped.",
				                      frame.filename.c_str(), frameTextureBuilder->getWidth(), frameTextureBuilder->getHeight(), frameWidth,
				                      frameHeight);
				continue;
			}

			const int copiedCount = static_cast<int>(floorTexture.textureAssets.size());
			std::memcpy(lockedTexture.texels.begin() + (copiedCount * frameByteCount), frameTextureBuilder->getTexels().begin(),
			            static_cast<size_t>(frameByteCount));
			floorTexture.textureAssets.emplace_back(frame);
		}

		renderer.unlockObjectTexture(textureID);
		floorTexture.objectTextureRef.init(textureID, renderer);
	}
	else if (chasmDef.animType == VoxelChasmDefinition::AnimationType::SolidColor)
	{
		const int textureID = renderer.createObjectTexture(1, 1, 1);
		if (textureID < 0)
		{
			DebugLogError("Couldn't create dry chasm texture.");
			return -1;
		}

		const uint8_t paletteIndex = chasmDef.solidColor.paletteIndex;
		if (!renderer.populateObjectTexture8Bit(textureID, Span<const uint8_t>(&paletteIndex, 1)))
		{
			DebugLogError("Couldn't populate dry chasm texture for writing.");
			renderer.freeObjectTexture(textureID);
			return -1;
		}

		floorTexture.paletteIndex = paletteIndex;
		floorTexture.objectTextureRef.init(textureID, renderer);
	}
	else
	{
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(chasmDef.animType)));
	}

	this->chasmFloorTextures.emplace_back(std::move(floorTexture));
	return static_cast<int>(this->chasmFloorTextures.size()) - 1;
}

void RenderVoxelChunkManager::loadChasmTextureKeys(const VoxelChunkManager &voxelChunkManager, TextureManager &textureManager,
                                                   Renderer &renderer)
{
	for (int chasmDefID = 0; chasmDefID < voxelChunkManager.getChasmDefCount(); chasmDefID++)
	{
		if (this->tryGetChasmTextureKey(chasmDefID) != nullptr)
		{
			continue;
		}

		// A chasm without a key is tried again when the next chunk arrives.
		const int floorIndex = this->findOrLoadChasmFloorTexture(chasmDefID, voxelChunkManager, textureManager, renderer);
		if (floorIndex < 0)
		{
			continue;
		}

		const TextureAsset &wallTextureAsset = voxelChunkManager.getChasmDef(chasmDefID).wallTextureAsset;
		const auto wallIter =
		    std::find_if(this->textures.begin(), this->textures.end(),
		                 [&wallTextureAsset](const RenderVoxelLoadedTexture &texture) { return texture.textureAsset == wallTextureAsset; });
		const int wallIndex = (wallIter != this->textures.end()) ? static_cast<int>(wallIter - this->textures.begin())
		                                                         : this->loadTexture(wallTextureAsset, textureManager, renderer);
		if (wallIndex < 0)
		{
			continue;
		}

		RenderVoxelLoadedChasmTextureKey key;
		key.chasmDefID = chasmDefID;
		key.chasmFloorListIndex = floorIndex;
		key.chasmWallIndex = wallIndex;
		this->chasmTextureKeys.emplace_back(key);
	}
}

const RenderVoxelLoadedChasmTextureKey *RenderVoxelChunkManager::tryGetChasmTextureKey(int chasmDefID) const
{
	const auto iter = std::find_if(this->chasmTextureKeys.begin(), this->chasmTextureKeys.end(),
	                               [chasmDefID](const RenderVoxelLoadedChasmTextureKey &key) { return key.chasmDefID == chasmDefID; });
	return (iter != this->chasmTextureKeys.end()) ? &(*iter) : nullptr;
}

void RenderVoxelChunkManager::loadChunkMeshInsts(RenderVoxelChunk &renderChunk, const VoxelChunk &voxelChunk, Renderer &renderer)
{
	const int bytesPerFloat = renderer.getBytesPerFloat();
	const std::string chunkText = renderChunk.getPosition().toString();
	for (int shapeDefID = 0; shapeDefID < voxelChunk.getShapeDefCount(); shapeDefID++)
	{
		const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(shapeDefID);
		const VoxelMeshDefinition &meshDef = shapeDef.mesh;
		if (shapeDef.allowsAdjacentFaceCombining || meshDef.isEmpty())
		{
			continue;
		}

		const int vertexCount = meshDef.getVertexCount();
		const auto logFailure = [shapeDefID, &chunkText](const char *bufferName)
		{ DebugLogErrorFormat("Couldn't create %s for voxel shape def ID %d in chunk (%s).", bufferName, shapeDefID, chunkText.c_str()); };

		RenderMeshInstance meshInst;
		meshInst.positionBufferID = renderer.createVertexPositionBuffer(vertexCount, 3, bytesPerFloat);
		if (meshInst.positionBufferID < 0)
		{
			logFailure("vertex position buffer");
			continue;
		}

		meshInst.normalBufferID = renderer.createVertexAttributeBuffer(vertexCount, 3, bytesPerFloat);
		if (meshInst.normalBufferID < 0)
		{
			logFailure("vertex normal attribute buffer");
			meshInst.freeBuffers(renderer);
			continue;
		}

		meshInst.texCoordBufferID = renderer.createVertexAttributeBuffer(vertexCount, 2, bytesPerFloat);
		if (meshInst.texCoordBufferID < 0)
		{
			logFailure("vertex tex coord attribute buffer");
			meshInst.freeBuffers(renderer);
			continue;
		}

		Debug::assertCondition(__FILE__, __LINE__, meshDef.indicesListCount >= 1, "voxelMeshDef.indicesListCount >= 1");
		const std::vector<int> &indices = meshDef.indicesLists[0];
		meshInst.indexBufferID = renderer.createIndexBuffer(static_cast<int>(indices.size()), static_cast<int>(sizeof(int32_t)));
		if (meshInst.indexBufferID < 0)
		{
			logFailure("index buffer");
			meshInst.freeBuffers(renderer);
			continue;
		}

		const auto toSpan = [](const std::vector<double> &values)
		{ return Span<const double>(values.data(), static_cast<int>(values.size())); };
		renderer.populateVertexPositionBuffer(meshInst.positionBufferID, toSpan(meshDef.rendererPositions));
		renderer.populateVertexAttributeBuffer(meshInst.normalBufferID, toSpan(meshDef.rendererNormals));
		renderer.populateVertexAttributeBuffer(meshInst.texCoordBufferID, toSpan(meshDef.rendererTexCoords));
		renderer.populateIndexBuffer(meshInst.indexBufferID, Span<const int>(indices.data(), static_cast<int>(indices.size())));
		renderChunk.addMeshInst(shapeDefID, meshInst);
	}
}

void RenderVoxelChunkManager::updateActiveChunks(Span<const Int2> newChunkPositions, Span<const Int2> freedChunkPositions,
                                                 const VoxelChunkManager &voxelChunkManager, Renderer &renderer)
{
	for (const Int2 &position : freedChunkPositions)
	{
		const int chunkIndex = this->getChunkIndex(position);
		this->getChunkAtIndex(chunkIndex).freeBuffers(renderer);
		this->recycleChunk(chunkIndex);
	}

	for (const Int2 &position : newChunkPositions)
	{
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(position);
		const int chunkIndex = this->spawnChunk();
		this->getChunkAtIndex(chunkIndex).init(position, voxelChunk.getHeight());
	}

	this->clearChunkPool();
}

void RenderVoxelChunkManager::rebuildChunkTransforms(RenderVoxelChunk &renderChunk, const VoxelChunk &voxelChunk,
                                                     const Double3 &floatingOrigin, double ceilingScale, Renderer &renderer)
{
	const Int2 &chunkPosition = renderChunk.getPosition();
	for (const RenderVoxelCombinedFaceDrawCallEntry &entry : renderChunk.combinedFaceDrawCallEntries)
	{
		if (entry.transformIndex >= 0)
		{
			renderChunk.setTransform(entry.transformIndex, makeVoxelTranslation(chunkPosition, entry.min, ceilingScale, floatingOrigin));
		}
	}

	for (const RenderVoxelNonCombinedDrawCallEntry &entry : renderChunk.nonCombinedDrawCallEntries)
	{
		const Matrix4d matrix = makeVoxelTranslation(chunkPosition, entry.voxel, ceilingScale, floatingOrigin);
		renderer.populateUniformBufferMatrix4s(entry.transformBufferID, Span<const Matrix4d>(&matrix, 1));
	}

	for (const RenderVoxelDoorDrawCallsEntry &entry : renderChunk.doorDrawCallsEntries)
	{
		this->uploadDoorTransforms(entry, chunkPosition, voxelChunk, floatingOrigin, ceilingScale, renderer);
	}
}

void RenderVoxelChunkManager::update(Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions, double ceilingScale,
                                     const Double3 &floatingOrigin, bool rebuildTransforms, const VoxelChunkManager &voxelChunkManager,
                                     const VoxelFaceCombineChunkManager &voxelFaceCombineChunkManager,
                                     const VoxelFrustumCullingChunkManager &voxelFrustumCullingChunkManager, TextureManager &textureManager,
                                     Renderer &renderer)
{
	for (const Int2 &position : newChunkPositions)
	{
		RenderVoxelChunk &renderChunk = this->getChunkAtPosition(position);
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(position);
		this->loadChunkMeshInsts(renderChunk, voxelChunk, renderer);
		this->loadChunkTextures(voxelChunk, textureManager, renderer);
		this->loadChasmTextureKeys(voxelChunkManager, textureManager, renderer);

		const int uniformBufferID = createTransformBuffer(RenderTransformHeap::Count, renderer);
		if (uniformBufferID < 0)
		{
			DebugLogErrorFormat("Couldn't create model matrix uniform buffer ID for chunk (%s).", position.toString().c_str());
		}

		renderChunk.transformHeap.uniformBufferID = uniformBufferID;
	}

	for (const Int2 &position : activeChunkPositions)
	{
		RenderVoxelChunk &renderChunk = this->getChunkAtPosition(position);
		const VoxelChunk &voxelChunk = voxelChunkManager.getChunkAtPosition(position);
		const VoxelFaceCombineChunk &faceCombineChunk = voxelFaceCombineChunkManager.getChunkAtPosition(position);

		// Doors that finished closing and voxels that finished fading don't animate their material any more.
		const auto freeMaterialInsts = [&renderer](Span<const Int3> voxels, std::vector<RenderVoxelMaterialInstanceEntry> &entries)
		{
			for (const Int3 &voxel : voxels)
			{
				const int entryIndex = RenderVoxelChunk::findMaterialInstEntryIndex(entries, voxel);
				if (entryIndex >= 0)
				{
					renderer.freeMaterialInstance(entries[entryIndex].materialInstanceID);
					entries.erase(entries.begin() + entryIndex);
				}
			}
		};

		freeMaterialInsts(voxelChunk.getPendingDoorAnimInstRemovals(), renderChunk.doorMaterialInstEntries);
		freeMaterialInsts(voxelChunk.getPendingFadeAnimInstRemovals(), renderChunk.fadeMaterialInstEntries);

		if (rebuildTransforms)
		{
			this->rebuildChunkTransforms(renderChunk, voxelChunk, floatingOrigin, ceilingScale, renderer);
		}

		// A freed result ID may already name a new combined face, so its old entry goes first.
		for (const VoxelFaceCombineResultID faceCombineResultID : faceCombineChunk.getFreedResultIDs())
		{
			DebugAssert(faceCombineResultID >= 0);
			const RenderVoxelCombinedFaceDrawCallEntry *entry = renderChunk.tryGetCombinedFaceDrawCallEntry(faceCombineResultID);
			if (entry != nullptr)
			{
				renderChunk.freeTransform(entry->transformIndex);
				renderChunk.eraseCombinedFaceDrawCallEntry(faceCombineResultID);
			}
		}

		const Span<const Int3> dirtyShapeDefPositions = voxelChunk.getDirtyShapeDefPositions();
		const Span<const Int3> dirtyFaceActivationPositions = voxelChunk.getDirtyFaceActivationPositions();
		const Span<const Int3> dirtyDoorAnimInstPositions = voxelChunk.getDirtyDoorAnimInstPositions();
		const Span<const Int3> dirtyDoorVisInstPositions = voxelChunk.getDirtyDoorVisInstPositions();
		const Span<const Int3> dirtyFadeAnimInstPositions = voxelChunk.getDirtyFadeAnimInstPositions();
		for (const Span<const Int3> &voxels : { dirtyShapeDefPositions, dirtyFaceActivationPositions, dirtyDoorAnimInstPositions,
		                                        dirtyDoorVisInstPositions, dirtyFadeAnimInstPositions })
		{
			this->clearChunkNonCombinedVoxelDrawCalls(renderChunk, voxels, renderer);
		}

		this->updateChunkCombinedVoxelDrawCalls(renderChunk, floatingOrigin, voxelChunk, faceCombineChunk, voxelChunkManager, ceilingScale,
		                                        renderer);

		for (const Span<const Int3> &voxels : { dirtyShapeDefPositions, dirtyFaceActivationPositions, dirtyFadeAnimInstPositions })
		{
			this->updateChunkDiagonalVoxelDrawCalls(renderChunk, voxels, floatingOrigin, voxelChunk, ceilingScale, renderer);
		}

		// A moving door's entry is made anew here, with its matrices for this frame's opening.
		for (const Span<const Int3> &voxels : { dirtyShapeDefPositions, dirtyDoorAnimInstPositions, dirtyDoorVisInstPositions })
		{
			this->updateChunkDoorVoxelDrawCalls(renderChunk, voxels, floatingOrigin, voxelChunk, ceilingScale, renderer);
		}

		// Only the slots handed out so far can be drawn, and only a changed heap needs uploading.
		RenderTransformHeap &transformHeap = renderChunk.transformHeap;
		if ((transformHeap.uniformBufferID >= 0) && renderChunk.transformHeapDirty)
		{
			renderer.populateUniformBufferFirstMatrix4s(
			    transformHeap.uniformBufferID, Span<const Matrix4d>(transformHeap.matrices.begin(), renderChunk.transformHeapUsedCount));
			renderChunk.transformHeapDirty = false;
		}
	}

	this->gatherDrawCalls(voxelFrustumCullingChunkManager);
}

void RenderVoxelChunkManager::gatherDrawCalls(const VoxelFrustumCullingChunkManager &voxelFrustumCullingChunkManager)
{
	this->drawCallsCache.clear();
	for (int i = 0; i < this->getChunkCount(); i++)
	{
		const RenderVoxelChunk &renderChunk = this->getChunkAtIndex(i);
		const VoxelFrustumCullingChunk &cullingChunk = voxelFrustumCullingChunkManager.getChunkAtPosition(renderChunk.getPosition());
		const VisibilityType rootVisibilityType = cullingChunk.getInternalNodeVisibilityType(0);
		if (rootVisibilityType == VisibilityType::Outside)
		{
			continue;
		}

		// A chunk completely inside has every column visible.
		const bool isChunkInside = rootVisibilityType == VisibilityType::Inside;
		const Span<const bool> visibleColumns = cullingChunk.getLeafNodeFrustumTests();
		const auto isColumnVisible = [isChunkInside, &visibleColumns](int x, int z)
		{
			const int columnIndex = x + (z * Chunk::WIDTH);
			DebugAssertIndex(columnIndex, VoxelFrustumCullingChunk::LEAF_NODE_COUNT);
			return isChunkInside || visibleColumns[columnIndex];
		};

		for (const RenderVoxelCombinedFaceDrawCallEntry &entry : renderChunk.combinedFaceDrawCallEntries)
		{
			if (entry.transformIndex < 0)
			{
				continue;
			}

			bool isVisible = false;
			for (int z = entry.min.z; (z <= entry.max.z) && !isVisible; z++)
			{
				for (int x = entry.min.x; (x <= entry.max.x) && !isVisible; x++)
				{
					isVisible = isColumnVisible(x, z);
				}
			}

			if (isVisible)
			{
				this->drawCallsCache.emplace_back(entry.drawCall);
			}
		}

		for (const RenderVoxelNonCombinedDrawCallEntry &entry : renderChunk.nonCombinedDrawCallEntries)
		{
			if (isColumnVisible(entry.voxel.x, entry.voxel.z))
			{
				this->drawCallsCache.emplace_back(entry.drawCall);
			}
		}

		for (const RenderVoxelDoorDrawCallsEntry &entry : renderChunk.doorDrawCallsEntries)
		{
			if (isColumnVisible(entry.voxel.x, entry.voxel.z))
			{
				this->drawCallsCache.insert(this->drawCallsCache.end(), entry.drawCalls.begin(),
				                            entry.drawCalls.begin() + entry.drawCallCount);
			}
		}
	}
}

void RenderVoxelChunkManager::unloadScene(Renderer &renderer)
{
	this->textures.clear();
	this->chasmFloorTextures.clear();
	this->chasmTextureKeys.clear();

	for (int i = this->getChunkCount() - 1; i >= 0; i--)
	{
		this->getChunkAtIndex(i).freeBuffers(renderer);
		this->recycleChunk(i);
	}

	for (RenderVoxelCombinedFaceVertexBuffer &vertexBuffer : this->combinedFaceVertexBuffers)
	{
		renderer.freeVertexPositionBuffer(vertexBuffer.positionBufferID);
		renderer.freeVertexAttributeBuffer(vertexBuffer.normalBufferID);
		renderer.freeVertexAttributeBuffer(vertexBuffer.texCoordBufferID);
	}

	this->combinedFaceVertexBuffers.clear();

	for (const RenderMaterial &material : this->materials)
	{
		if (material.id >= 0)
		{
			renderer.freeMaterial(material.id);
		}
	}

	this->materials.clear();
	this->drawCallsCache.clear();
}

void RenderVoxelChunkManager::shutdown(Renderer &renderer)
{
	this->unloadScene(renderer);
	this->clearChunkPool();

	if (this->lavaChasmMaterialInstanceID >= 0)
	{
		renderer.freeMaterialInstance(this->lavaChasmMaterialInstanceID);
		this->lavaChasmMaterialInstanceID = -1;
	}

	if (this->defaultQuadIndexBufferID >= 0)
	{
		renderer.freeIndexBuffer(this->defaultQuadIndexBufferID);
		this->defaultQuadIndexBufferID = -1;
	}
}
