#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "Assets/TextureBuilder.h"
#include "Assets/TextureManager.h"
#include "Entities/EntityChunkManager.h"
#include "Entities/EntityDefinition.h"
#include "Entities/EntityDefinitionLibrary.h"
#include "Entities/EntityUtils.h"
#include "Entities/EntityVisibilityChunkManager.h"
#include "Math/Constants.h"
#include "RenderCamera.h"
#include "RenderEntityManager.h"
#include "Renderer.h"

#include "debug/Debug.h"

namespace
{
	constexpr double RenderEntityQuadPositions[] = { 0.0, 1.0, -0.5, 0.0, 0.0, -0.5, 0.0, 0.0, 0.5, 0.0, 1.0, 0.5 };
	constexpr double RenderEntityQuadTexCoords[] = { 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 0.0 };
	constexpr int RenderEntityQuadIndices[] = { 0, 1, 2, 2, 3, 0 };
	constexpr int RenderEntityQuadVertexCount = 4;

	// The keyframe's image, or null when the texture manager has none.
	const TextureBuilder *tryGetRenderEntityTextureBuilder(const TextureAsset &textureAsset, TextureManager &textureManager)
	{
		const std::optional<TextureIdSequence<int>> builderIDs = textureManager.tryGetTextureBuilderIDs(textureAsset.filename.c_str());
		const int builderIndex = std::max(textureAsset.index, 0);
		if (!builderIDs.has_value() || (builderIndex >= builderIDs->count))
		{
			return nullptr;
		}

		return &textureManager.getTextureBuilder(builderIDs->getID(builderIndex));
	}

	// A transparent stand-in that keeps a failed keyframe's slot; -1 when even that can't be made.
	int makeRenderEntityPlaceholderTexture(Renderer &renderer)
	{
		const int textureID = renderer.createObjectTexture(1, 1, 1);
		if (textureID >= 0)
		{
			const uint8_t texel = 0;
			renderer.populateObjectTexture8Bit(textureID, Span<const uint8_t>(&texel, 1));
		}

		return textureID;
	}

	// -1 when the keyframe's image can't be loaded or made (warned).
	int makeRenderEntityKeyframeTexture(const TextureAsset &textureAsset, bool isMirrored, TextureManager &textureManager,
	                                    Renderer &renderer)
	{
		const char *filename = textureAsset.filename.c_str();
		const TextureBuilder *textureBuilder = tryGetRenderEntityTextureBuilder(textureAsset, textureManager);
		if ((textureBuilder == nullptr) || (textureBuilder->getBytesPerTexel() != 1))
		{
			DebugLogWarningFormat("Couldn't load entity anim texture \"%s\".", filename);
			return -1;
		}

		const int width = textureBuilder->getWidth();
		const int height = textureBuilder->getHeight();
		const int textureID = renderer.createObjectTexture(width, height, 1);
		if (textureID < 0)
		{
			DebugLogWarningFormat("Couldn't create entity anim texture \"%s\".", filename);
			return -1;
		}

		const Span2D<const uint8_t> srcTexels = textureBuilder->getTexels8();
		std::vector<uint8_t> texels(static_cast<size_t>(width * height));
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				const int srcX = isMirrored ? (width - 1 - x) : x;
				texels[static_cast<size_t>((y * width) + x)] = srcTexels.get(srcX, y);
			}
		}

		renderer.populateObjectTexture8Bit(textureID, makeSpan(texels));
		return textureID;
	}

	RenderDrawCall makeRenderEntityDrawCall(int transformBufferID, int transformIndex, const RenderMeshBuffers &mesh, int materialID,
	                                        int multipassType)
	{
		RenderDrawCall drawCall;
		drawCall.transformBufferID = transformBufferID;
		drawCall.transformIndex = transformIndex;
		drawCall.positionBufferID = mesh.positionBufferID;
		drawCall.normalBufferID = mesh.normalBufferID;
		drawCall.texCoordBufferID = mesh.texCoordBufferID;
		drawCall.indexBufferID = mesh.indexBufferID;
		drawCall.materialID = materialID;
		drawCall.materialInstanceID = -1;
		drawCall.multipassType = multipassType;
		return drawCall;
	}
} // namespace

FragmentShaderType RenderEntityManager::getEntityFragmentShaderType(const EntityDefinition &entityDef)
{
	if (EntityUtils::isGhost(entityDef))
	{
		return FragmentShaderType::AlphaTestedWithLightLevelOpacity;
	}
	else if ((entityDef.type == EntityDefinitionType::Decoration) && entityDef.decoration.flatFlagBit1)
	{
		return FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass;
	}
	else if (entityDef.type == EntityDefinitionType::Citizen)
	{
		return FragmentShaderType::AlphaTestedWithPaletteIndexLookup;
	}

	return FragmentShaderType::AlphaTested;
}

RenderMaterialKey RenderEntityManager::makeEntityMaterialKey(FragmentShaderType fragmentShaderType, int textureID)
{
	RenderMaterialKey key;
	key.init(VertexShaderType::Entity, fragmentShaderType, Span<const int>(&textureID, 1), RenderLightingType::PerPixel, true, true, true);
	return key;
}

RenderMaterialKey RenderEntityManager::makePuddleSecondPassMaterialKey(int textureID)
{
	RenderMaterialKey key;
	key.init(VertexShaderType::Entity, FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass, Span<const int>(&textureID, 1),
	         RenderLightingType::PerMesh, true, true, true);
	return key;
}

RenderMaterialKey RenderEntityManager::makeCitizenMaterialKey(int textureID, int paletteTextureID)
{
	const int textureIDs[] = { textureID, paletteTextureID };
	RenderMaterialKey key;
	key.init(VertexShaderType::Entity, FragmentShaderType::AlphaTestedWithPaletteIndexLookup, Span<const int>(textureIDs, 2),
	         RenderLightingType::PerPixel, true, true, true);
	return key;
}

Matrix4d RenderEntityManager::makeBillboardMatrix(const Double3 &position, const Double3 &floatingOrigin, double width, double height,
                                                  double yawDegrees)
{
	const double yawRadians = yawDegrees * Constants::DEG_TO_RAD;
	const double sinYaw = std::sin(yawRadians);
	const double cosYaw = std::cos(yawRadians);
	const Double3 translation = position - floatingOrigin;
	return Matrix4d(Double4(sinYaw, 0.0, cosYaw, 0.0), Double4(0.0, height, 0.0, 0.0), Double4(-cosYaw * width, 0.0, sinYaw * width, 0.0),
	                Double4(translation.x, translation.y, translation.z, 1.0));
}

Buffer<ScopedObjectTextureRef> RenderEntityManager::makeAnimationTextures(const EntityAnimationDefinition &animDef,
                                                                          TextureManager &textureManager, Renderer &renderer)
{
	Buffer<ScopedObjectTextureRef> textureRefs(animDef.keyframeCount);
	int writeIndex = 0;
	for (int stateIndex = 0; stateIndex < animDef.stateCount; stateIndex++)
	{
		const EntityAnimationDefinitionState &state = animDef.states[stateIndex];
		for (int listOffset = 0; listOffset < state.keyframeListCount; listOffset++)
		{
			const int listIndex = state.keyframeListsIndex + listOffset;
			DebugAssert(listIndex < EntityAnimationDefinition::MAX_KEYFRAME_LISTS);
			const EntityAnimationDefinitionKeyframeList &keyframeList = animDef.keyframeLists[listIndex];
			for (int keyframeOffset = 0; keyframeOffset < keyframeList.keyframeCount; keyframeOffset++)
			{
				const int keyframeIndex = keyframeList.keyframesIndex + keyframeOffset;
				DebugAssert(keyframeIndex < EntityAnimationDefinition::MAX_KEYFRAMES);
				DebugAssertIndex(writeIndex, textureRefs.getCount());
				const EntityAnimationDefinitionKeyframe &keyframe = animDef.keyframes[keyframeIndex];
				int textureID = makeRenderEntityKeyframeTexture(keyframe.textureAsset, keyframeList.isMirrored, textureManager, renderer);
				if (textureID < 0)
				{
					textureID = makeRenderEntityPlaceholderTexture(renderer);
				}

				if (textureID >= 0)
				{
					textureRefs.set(writeIndex, ScopedObjectTextureRef(textureID, renderer));
				}

				writeIndex++;
			}
		}
	}

	return textureRefs;
}

void RenderEntityManager::init(Renderer &renderer)
{
	static constexpr const char *failureMessages[4] = { "Couldn't create vertex position buffer for entity mesh ID.",
		                                                "Couldn't create vertex normal attribute buffer for entity mesh def.",
		                                                "Couldn't create vertex tex coord attribute buffer for entity mesh def.",
		                                                "Couldn't create index buffer for entity mesh def." };
	const double zeroNormals[RenderEntityQuadVertexCount * 3] = {};
	this->mesh.create(Span<const double>(RenderEntityQuadPositions, static_cast<int>(std::size(RenderEntityQuadPositions))),
	                  Span<const double>(zeroNormals, static_cast<int>(std::size(zeroNormals))),
	                  Span<const double>(RenderEntityQuadTexCoords, static_cast<int>(std::size(RenderEntityQuadTexCoords))),
	                  Span<const int>(RenderEntityQuadIndices, static_cast<int>(std::size(RenderEntityQuadIndices))), failureMessages,
	                  renderer);
}

const RenderEntityLoadedAnimation *RenderEntityManager::findLoadedAnimation(int defID) const
{
	const auto iter = std::find_if(this->loadedAnimations.begin(), this->loadedAnimations.end(),
	                               [defID](const RenderEntityLoadedAnimation &loadedAnim) { return loadedAnim.defID == defID; });
	return (iter != this->loadedAnimations.end()) ? &(*iter) : nullptr;
}

const RenderEntityLoadedAnimation &RenderEntityManager::loadAnimation(int defID, const EntityDefinition &entityDef,
                                                                      TextureManager &textureManager, Renderer &renderer)
{
	const RenderEntityLoadedAnimation *existingAnim = this->findLoadedAnimation(defID);
	if (existingAnim != nullptr)
	{
		return *existingAnim;
	}

	RenderEntityLoadedAnimation loadedAnim;
	loadedAnim.defID = defID;
	loadedAnim.textureRefs = makeAnimationTextures(entityDef.animDef, textureManager, renderer);
	this->loadedAnimations.emplace_back(std::move(loadedAnim));
	return this->loadedAnimations.back();
}

RenderEntityPaletteIndicesEntry *RenderEntityManager::findPaletteIndicesEntry(int paletteIndicesInstID)
{
	const auto iter = std::find_if(this->paletteIndicesEntries.begin(), this->paletteIndicesEntries.end(),
	                               [paletteIndicesInstID](const RenderEntityPaletteIndicesEntry &entry)
	                               { return entry.paletteIndicesInstID == paletteIndicesInstID; });
	return (iter != this->paletteIndicesEntries.end()) ? &(*iter) : nullptr;
}

int RenderEntityManager::findMaterial(const RenderMaterialKey &key) const
{
	const auto iter = std::find_if(this->materials.begin(), this->materials.end(),
	                               [&key](const RenderMaterial &material) { return material.key == key; });
	return (iter != this->materials.end()) ? iter->id : -1;
}

void RenderEntityManager::loadSharedMaterials(const RenderEntityLoadedAnimation &loadedAnim, FragmentShaderType fragmentShaderType,
                                              Renderer &renderer)
{
	const bool hasSecondPass = fragmentShaderType == FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass;
	for (const ScopedObjectTextureRef &textureRef : loadedAnim.textureRefs)
	{
		const int textureID = textureRef.getID();
		for (int pass = 0; pass < (hasSecondPass ? 2 : 1); pass++)
		{
			const RenderMaterialKey key =
			    (pass == 0) ? makeEntityMaterialKey(fragmentShaderType, textureID) : makePuddleSecondPassMaterialKey(textureID);
			if (this->findMaterial(key) >= 0)
			{
				continue;
			}

			// A failed material is not cached, so the next entity tries again.
			const int materialID = renderer.createMaterial(key);
			if (materialID >= 0)
			{
				RenderMaterial material;
				material.init(key, materialID);
				this->materials.emplace_back(material);
			}
		}
	}
}

void RenderEntityManager::loadMaterialsForEntity(int entityDefID, const EntityDefinitionLibrary &entityDefLibrary,
                                                 TextureManager &textureManager, Renderer &renderer)
{
	if (this->findLoadedAnimation(entityDefID) != nullptr)
	{
		return;
	}

	const EntityDefinition &entityDef = entityDefLibrary.getDefinition(entityDefID);
	DebugAssert(entityDef.type != EntityDefinitionType::Citizen);
	const RenderEntityLoadedAnimation &loadedAnim = this->loadAnimation(entityDefID, entityDef, textureManager, renderer);
	this->loadSharedMaterials(loadedAnim, getEntityFragmentShaderType(entityDef), renderer);
}

void RenderEntityManager::loadMaterialsForEntity(int entityDefID, TextureManager &textureManager, Renderer &renderer)
{
	this->loadMaterialsForEntity(entityDefID, EntityDefinitionLibrary::getInstance(), textureManager, renderer);
}

void RenderEntityManager::freePaletteIndicesEntry(RenderEntityPaletteIndicesEntry &entry, Renderer &renderer)
{
	if (entry.textureID >= 0)
	{
		renderer.freeObjectTexture(entry.textureID);
		entry.textureID = -1;
	}

	for (const int materialID : entry.materialIDs)
	{
		if (materialID >= 0)
		{
			renderer.freeMaterial(materialID);
		}
	}

	entry.materialIDs.clear();
}

void RenderEntityManager::update(Span<const Int2> activeChunkPositions, Span<const Int2> newChunkPositions, const RenderCamera &camera,
                                 double playerYawDegrees, EntityChunkManager &entityChunkManager,
                                 const EntityVisibilityChunkManager &entityVisibilityChunkManager, TextureManager &textureManager,
                                 Renderer &renderer)
{
	for (const EntityInstanceID entityInstID : entityChunkManager.getQueuedDestroyIDs())
	{
		const EntityInstance &entityInst = entityChunkManager.getEntity(entityInstID);
		if (entityInst.paletteIndicesInstID < 0)
		{
			continue;
		}

		const auto iter = std::find_if(this->paletteIndicesEntries.begin(), this->paletteIndicesEntries.end(),
		                               [&entityInst](const RenderEntityPaletteIndicesEntry &entry)
		                               { return entry.paletteIndicesInstID == entityInst.paletteIndicesInstID; });
		if (iter != this->paletteIndicesEntries.end())
		{
			this->freePaletteIndicesEntry(*iter, renderer);
			this->paletteIndicesEntries.erase(iter);
		}
	}

	for (const Int2 &chunkPosition : newChunkPositions)
	{
		const EntityChunk &entityChunk = entityChunkManager.getChunkAtPosition(chunkPosition);
		for (const EntityInstanceID entityInstID : entityChunk.entityIDs)
		{
			const EntityInstance &entityInst = entityChunkManager.getEntity(entityInstID);
			const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
			const RenderEntityLoadedAnimation &loadedAnim = this->loadAnimation(entityInst.defID, entityDef, textureManager, renderer);
			if (entityInst.paletteIndicesInstID < 0)
			{
				this->loadSharedMaterials(loadedAnim, getEntityFragmentShaderType(entityDef), renderer);
				continue;
			}

			if (this->findPaletteIndicesEntry(entityInst.paletteIndicesInstID) != nullptr)
			{
				continue;
			}

			RenderEntityPaletteIndicesEntry entry;
			entry.paletteIndicesInstID = entityInst.paletteIndicesInstID;
			entry.textureID = renderer.createObjectTexture(PALETTE_TEXTURE_WIDTH, 1, 1);
			if (entry.textureID < 0)
			{
				DebugLogError("Couldn't create entity palette indices texture.");
			}
			else
			{
				const PaletteIndices &paletteIndices = entityChunkManager.getPaletteIndices(entityInst.paletteIndicesInstID);
				if (!renderer.populateObjectTexture8Bit(
				        entry.textureID, Span<const uint8_t>(paletteIndices.data(), static_cast<int>(paletteIndices.size()))))
				{
					DebugLogError("Couldn't populate entity palette indices texture.");
				}
			}

			for (const ScopedObjectTextureRef &textureRef : loadedAnim.textureRefs)
			{
				entry.materialIDs.emplace_back(renderer.createMaterial(makeCitizenMaterialKey(textureRef.getID(), entry.textureID)));
			}

			this->paletteIndicesEntries.emplace_back(std::move(entry));
		}
	}

	this->drawCalls.clear();
	this->ghostDrawCalls.clear();
	this->puddleSecondPassDrawCalls.clear();

	for (const Int2 &chunkPosition : activeChunkPositions)
	{
		const EntityVisibilityChunk &visibilityChunk = entityVisibilityChunkManager.getChunkAtPosition(chunkPosition);
		for (const VisibleEntityEntry &visibleEntity : visibilityChunk.visibleEntities)
		{
			const EntityInstance &entityInst = entityChunkManager.getEntity(visibleEntity.id);
			const RenderEntityLoadedAnimation *loadedAnim = this->findLoadedAnimation(entityInst.defID);
			DebugAssertMsgFormat(loadedAnim != nullptr, "Expected loaded entity animation for def ID %d.", entityInst.defID);

			EntityObservedResult observedResult;
			if (!entityChunkManager.getEntityObservedResult(visibleEntity.id, camera.worldPoint, observedResult))
			{
				continue;
			}

			const int keyframeIndex = observedResult.linearizedKeyframeIndex;
			DebugAssertIndex(keyframeIndex, std::min(loadedAnim->textureRefs.getCount(), EntityAnimationDefinition::MAX_KEYFRAMES));

			const EntityDefinition &entityDef = entityChunkManager.getEntityDef(entityInst.defID);
			const FragmentShaderType fragmentShaderType = getEntityFragmentShaderType(entityDef);
			const int textureID = loadedAnim->textureRefs.get(keyframeIndex).getID();
			int materialID = -1;
			if (entityInst.paletteIndicesInstID >= 0)
			{
				const RenderEntityPaletteIndicesEntry *entry = this->findPaletteIndicesEntry(entityInst.paletteIndicesInstID);
				if ((entry != nullptr) && (keyframeIndex < static_cast<int>(entry->materialIDs.size())))
				{
					materialID = entry->materialIDs[keyframeIndex];
				}
			}
			else
			{
				materialID = this->findMaterial(makeEntityMaterialKey(fragmentShaderType, textureID));
			}

			if (materialID < 0)
			{
				DebugLogErrorFormat("No material for entity %d keyframe %d.", visibleEntity.id, keyframeIndex);
				continue;
			}

			const Double2 keyframeSize = entityChunkManager.getKeyframeSize(visibleEntity.id, keyframeIndex);
			RenderTransformHeap &transformHeap = entityChunkManager.getTransformHeap(entityInst.renderTransformHeapIndex);
			DebugAssertIndex(entityInst.renderTransformIndex, transformHeap.matrices.getCount());
			transformHeap.matrices.set(entityInst.renderTransformIndex,
			                           makeBillboardMatrix(entityChunkManager.getPosition(entityInst.positionID),
			                                               camera.floatingOriginPoint, keyframeSize.x, keyframeSize.y, playerYawDegrees));

			const auto makeDrawCall = [&](int drawMaterialID, int multipassType)
			{
				return makeRenderEntityDrawCall(transformHeap.uniformBufferID, entityInst.renderTransformIndex, this->mesh, drawMaterialID,
				                                multipassType);
			};

			if (fragmentShaderType == FragmentShaderType::AlphaTestedWithLightLevelOpacity)
			{
				this->ghostDrawCalls.emplace_back(makeDrawCall(materialID, 2));
				continue;
			}

			this->drawCalls.emplace_back(makeDrawCall(materialID, 0));
			if (fragmentShaderType == FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass)
			{
				const int secondPassMaterialID = this->findMaterial(makePuddleSecondPassMaterialKey(textureID));
				if (secondPassMaterialID < 0)
				{
					DebugLogErrorFormat("No second-pass material for entity %d keyframe %d.", visibleEntity.id, keyframeIndex);
					continue;
				}

				this->puddleSecondPassDrawCalls.emplace_back(makeDrawCall(secondPassMaterialID, 3));
			}
		}
	}

	// The quad faces back along the look direction, so its normal is the same for every sprite.
	if (this->mesh.normalBufferID >= 0)
	{
		const double yawRadians = playerYawDegrees * Constants::DEG_TO_RAD;
		const double normalX = -std::sin(yawRadians);
		const double normalZ = -std::cos(yawRadians);
		const double normals[] = { normalX, 0.0, normalZ, normalX, 0.0, normalZ, normalX, 0.0, normalZ, normalX, 0.0, normalZ };
		renderer.populateVertexAttributeBuffer(this->mesh.normalBufferID,
		                                       Span<const double>(normals, static_cast<int>(std::size(normals))));
	}

	for (int i = 0; i < entityChunkManager.getTransformHeapCount(); i++)
	{
		const RenderTransformHeap &transformHeap = entityChunkManager.getTransformHeap(i);
		if ((transformHeap.uniformBufferID >= 0) && (transformHeap.pool.getAllocatedCount() > 0))
		{
			renderer.populateUniformBufferMatrix4s(transformHeap.uniformBufferID, transformHeap.matrices);
		}
	}
}

Span<const RenderDrawCall> RenderEntityManager::getDrawCalls() const
{
	return makeSpan(this->drawCalls);
}

Span<const RenderDrawCall> RenderEntityManager::getGhostDrawCalls() const
{
	return makeSpan(this->ghostDrawCalls);
}

Span<const RenderDrawCall> RenderEntityManager::getPuddleSecondPassDrawCalls() const
{
	return makeSpan(this->puddleSecondPassDrawCalls);
}

int RenderEntityManager::getLoadedAnimationCount() const
{
	return static_cast<int>(this->loadedAnimations.size());
}

void RenderEntityManager::unloadScene(Renderer &renderer)
{
	this->loadedAnimations.clear();

	for (RenderEntityPaletteIndicesEntry &entry : this->paletteIndicesEntries)
	{
		this->freePaletteIndicesEntry(entry, renderer);
	}

	this->paletteIndicesEntries.clear();

	for (const RenderMaterial &material : this->materials)
	{
		renderer.freeMaterial(material.id);
	}

	this->materials.clear();
	this->drawCalls.clear();
	this->ghostDrawCalls.clear();
	this->puddleSecondPassDrawCalls.clear();
}

void RenderEntityManager::shutdown(Renderer &renderer)
{
	this->unloadScene(renderer);
	this->mesh.free(renderer);
}
