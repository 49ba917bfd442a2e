#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "RenderMaterialKey.h"
#include "RenderVoxelChunkManager.h"
#include "Renderer.h"
#include "Voxels/DovraVoxelType.h"
#include "Voxels/VoxelChunk.h"
#include "Voxels/VoxelChunkManager.h"
#include "Voxels/VoxelDoorUtils.h"
#include "Voxels/VoxelDoorVisibilityInstance.h"
#include "Voxels/VoxelFaceCombineChunk.h"
#include "Voxels/VoxelFacing2D.h"

#include "debug/Debug.h"

// The draw-call entries of one voxel chunk: combined faces, diagonals and doors.

namespace
{
	// A fully open swinging door stops just short of a right angle.
	constexpr double SWINGING_DOOR_MAX_ANGLE = 1.5657963267948967;

	// Sliding and raising doors shrink to a tenth when fully open.
	constexpr double DOOR_OPEN_SHRINK = 0.9;

	// Keeps the last repeat of a stretched quad's texture just below a whole number.
	constexpr double COMBINED_FACE_TEX_COORD_SCALE = 0.99999;

	constexpr int COMBINED_FACE_VERTEX_COUNT = 4;

	// The voxel face each door face covers, by door face.
	constexpr std::array<VoxelFacing2D, VoxelDoorUtils::FACE_COUNT> DoorFaceFacings = { VoxelFacing2D::NegativeX, VoxelFacing2D::PositiveX,
		                                                                                VoxelFacing2D::NegativeZ,
		                                                                                VoxelFacing2D::PositiveZ };

	double getRenderVoxelDoorShrinkPercent(double percentOpen)
	{
		return std::clamp(DOOR_OPEN_SHRINK * percentOpen, 0.0, 1.0);
	}

	bool isRenderVoxelFading(const VoxelChunk &voxelChunk, const Int3 &voxel)
	{
		const int fadeAnimInstIndex = voxelChunk.tryGetFadeAnimInstIndex(voxel.x, voxel.y, voxel.z);
		return (fadeAnimInstIndex >= 0) && (voxelChunk.getFadeAnimInsts()[fadeAnimInstIndex].percentFaded < 1.0);
	}

	double getRenderVoxelDoorPercentOpen(const VoxelChunk &voxelChunk, const Int3 &voxel)
	{
		const int doorAnimInstIndex = voxelChunk.tryGetDoorAnimInstIndex(voxel.x, voxel.y, voxel.z);
		return (doorAnimInstIndex >= 0) ? voxelChunk.getDoorAnimInsts()[doorAnimInstIndex].percentOpen : 0.0;
	}

	// The quad's size in voxels along its texture's u and v.
	Int2 getCombinedFaceQuadSize(const Int3 &extents, VoxelFacing3D facing, DovraVoxelType voxelType)
	{
		switch (facing)
		{
		case VoxelFacing3D::PositiveX:
		case VoxelFacing3D::NegativeX:
			return Int2(extents.z, extents.y);
		case VoxelFacing3D::PositiveZ:
		case VoxelFacing3D::NegativeZ:
			return Int2(extents.x, extents.y);
		case VoxelFacing3D::NegativeY:
			return Int2(extents.z, extents.x);
		case VoxelFacing3D::PositiveY:
			return (voxelType == DovraVoxelType::Floor) ? Int2(extents.x, extents.z) : Int2(extents.z, extents.x);
		default:
			DebugCrash("Unhandled return: " + std::to_string(static_cast<int>(facing)));
		}
	}

	// The mesh and first texture a diagonal or door voxel is drawn with; false (after a warning for a missing mesh)
	// when either is missing, so the voxel isn't drawn.
	bool tryGetVoxelMeshAndTexture(const RenderVoxelChunkManager &manager, const RenderVoxelChunk &renderChunk,
	                               const VoxelChunk &voxelChunk, const Int3 &voxel, const char *kindName, int *outShapeDefID,
	                               const RenderMeshInstance **outMeshInst, int *outTextureID)
	{
		const int shapeDefID = voxelChunk.getShapeDefID(voxel.x, voxel.y, voxel.z);
		const RenderMeshInstance *meshInst = renderChunk.tryGetMeshInst(shapeDefID);
		if (meshInst == nullptr)
		{
			DebugLogWarningFormat("No mesh for the %s at (%s) in chunk (%s); it isn't drawn.", kindName, voxel.toString().c_str(),
			                      renderChunk.getPosition().toString().c_str());
			return false;
		}

		const VoxelTextureDefinition &textureDef = voxelChunk.getTextureDef(voxelChunk.getTextureDefID(voxel.x, voxel.y, voxel.z));
		DebugAssert(textureDef.textureCount >= 1);
		const int textureID = manager.getTextureID(textureDef.getTextureAsset(0));
		if (textureID < 0)
		{
			return false;
		}

		*outShapeDefID = shapeDefID;
		*outMeshInst = meshInst;
		*outTextureID = textureID;
		return true;
	}
} // namespace

int RenderVoxelChunkManager::createTransformBuffer(int matrixCount, Renderer &renderer)
{
	const int bytesPerFloat = renderer.getBytesPerFloat();
	return renderer.createUniformBuffer(matrixCount, 16 * bytesPerFloat, bytesPerFloat);
}

Matrix4d RenderVoxelChunkManager::makeVoxelTranslation(const Int2 &chunkPosition, const Int3 &voxel, double ceilingScale,
                                                       const Double3 &floatingOrigin)
{
	const double x = static_cast<double>((chunkPosition.x * Chunk::WIDTH) + voxel.x) - floatingOrigin.x;
	const double y = (static_cast<double>(voxel.y) * ceilingScale) - floatingOrigin.y;
	const double z = static_cast<double>((chunkPosition.y * Chunk::DEPTH) + voxel.z) - floatingOrigin.z;
	return Matrix4d::translation(x, y, z);
}

Matrix4d RenderVoxelChunkManager::makeDoorFaceModelMatrix(DovraDoorType doorType, int faceIndex, const Int2 &chunkPosition,
                                                          const Int3 &voxel, const Double3 &floatingOrigin, double ceilingScale,
                                                          double percentOpen)
{
	DebugAssertIndex(faceIndex, VoxelDoorUtils::FACE_COUNT);
	const Matrix4d voxelTranslation = makeVoxelTranslation(chunkPosition, voxel, ceilingScale, floatingOrigin);
	const Double3 &hingeOffset = VoxelDoorUtils::SwingingHingeOffsets[faceIndex];
	const Matrix4d translation = Matrix4d::translation(voxelTranslation.w.x + hingeOffset.x, voxelTranslation.w.y + hingeOffset.y,
	                                                   voxelTranslation.w.z + hingeOffset.z);

	const double baseAngle = VoxelDoorUtils::BaseAngles[faceIndex];
	const double shrinkScale = 1.0 - getRenderVoxelDoorShrinkPercent(percentOpen);
	double angle = baseAngle;
	double scaleY = 1.0, scaleZ = 1.0, lift = 0.0;
	switch (doorType)
	{
	case DovraDoorType::Swinging:
		angle = baseAngle - (percentOpen * SWINGING_DOOR_MAX_ANGLE);
		break;
	case DovraDoorType::Sliding:
		// The face narrows toward its hinge.
		scaleZ = shrinkScale;
		break;
	case DovraDoorType::Raising:
		// The face's top stays at the ceiling while its bottom rises.
		scaleY = shrinkScale;
		lift = ceilingScale * (1.0 - shrinkScale);
		break;
	default:
		DebugCrash("Not implemented: " + std::to_string(static_cast<int>(doorType)));
	}

	const double cosAngle = std::cos(angle);
	const double sinAngle = std::sin(angle);
	const Matrix4d faceMatrix(Vector4f<double>(cosAngle, 0.0, sinAngle, 0.0), Vector4f<double>(0.0, scaleY, 0.0, 0.0),
	                          Vector4f<double>(-sinAngle * scaleZ, 0.0, cosAngle * scaleZ, 0.0), Vector4f<double>(0.0, lift, 0.0, 1.0));
	return translation * faceMatrix;
}

int RenderVoxelChunkManager::getOrCreateMaterial(const RenderMaterialKey &key, Renderer &renderer)
{
	const auto iter = std::find_if(this->materials.begin(), this->materials.end(),
	                               [&key](const RenderMaterial &material) { return material.key == key; });
	if ((iter != this->materials.end()) && (iter->id >= 0))
	{
		return iter->id;
	}

	const int materialID = renderer.createMaterial(key);
	if (iter != this->materials.end())
	{
		iter->id = materialID;
	}
	else
	{
		RenderMaterial material;
		material.init(key, materialID);
		this->materials.emplace_back(material);
	}

	return materialID;
}

int RenderVoxelChunkManager::updateFadeMaterialInst(RenderVoxelChunk &renderChunk, const VoxelChunk &voxelChunk, const Int3 &voxel,
                                                    Renderer &renderer)
{
	if (!isRenderVoxelFading(voxelChunk, voxel))
	{
		return -1;
	}

	const double percentFaded = voxelChunk.getFadeAnimInsts()[voxelChunk.tryGetFadeAnimInstIndex(voxel.x, voxel.y, voxel.z)].percentFaded;

	std::vector<RenderVoxelMaterialInstanceEntry> &entries = renderChunk.fadeMaterialInstEntries;
	int entryIndex = RenderVoxelChunk::findMaterialInstEntryIndex(entries, voxel);
	if (entryIndex < 0)
	{
		RenderVoxelMaterialInstanceEntry entry;
		entry.voxel = voxel;
		entry.materialInstanceID = renderer.createMaterialInstance();
		if (entry.materialInstanceID < 0)
		{
			DebugLogErrorFormat("Couldn't create fade material instance at voxel (%s).", voxel.toString().c_str());
			return -1;
		}

		entries.emplace_back(entry);
		entryIndex = static_cast<int>(entries.size()) - 1;
	}

	const int materialInstanceID = entries[entryIndex].materialInstanceID;
	renderer.setMaterialInstanceMeshLightPercent(materialInstanceID, std::clamp(1.0 - percentFaded, 0.0, 1.0));
	return materialInstanceID;
}

int RenderVoxelChunkManager::findOrAddCombinedFaceVertexBuffer(int width, int height, int shapeDefID, VoxelFacing3D facing,
                                                               double texCoordScaleU, double texCoordScaleV,
                                                               const RenderVoxelChunk &renderChunk, const VoxelChunk &voxelChunk,
                                                               const Int3 &min, const Int3 &max, Renderer &renderer)
{
	for (int i = 0; i < static_cast<int>(this->combinedFaceVertexBuffers.size()); i++)
	{
		const RenderVoxelCombinedFaceVertexBuffer &vertexBuffer = this->combinedFaceVertexBuffers[i];
		if ((vertexBuffer.width == width) && (vertexBuffer.height == height) && (vertexBuffer.shapeDefID == shapeDefID) &&
		    (vertexBuffer.facing == facing))
		{
			return i;
		}
	}

	const VoxelMeshDefinition &meshDef = voxelChunk.getShapeDef(shapeDefID).mesh;
	Debug::assertCondition(__FILE__, __LINE__, meshDef.indicesListCount >= meshDef.facingCount,
	                       "this->indicesListCount >= this->facingCount");
	const int faceIndexBufferIndex = meshDef.findIndicesListIndexWithFacing(facing);
	DebugAssert(faceIndexBufferIndex >= 0);

	// The face part's corners in the order they first appear in its triangles.
	const std::vector<int> &inputIndices = meshDef.indicesLists[faceIndexBufferIndex];
	Debug::assertCondition(__FILE__, __LINE__, inputIndices.size() >= COMBINED_FACE_VERTEX_COUNT,
	                       "inputIndices.getCount() >= quadVertexCount");
	std::array<int, COMBINED_FACE_VERTEX_COUNT> quadVertexIndices;
	int quadVertexCount = 0;
	for (const int index : inputIndices)
	{
		if (quadVertexCount == COMBINED_FACE_VERTEX_COUNT)
		{
			break;
		}

		if (std::find(quadVertexIndices.begin(), quadVertexIndices.begin() + quadVertexCount, index) ==
		    (quadVertexIndices.begin() + quadVertexCount))
		{
			quadVertexIndices[quadVertexCount] = index;
			quadVertexCount++;
		}
	}

	DebugAssert(quadVertexCount == COMBINED_FACE_VERTEX_COUNT);
	DebugAssert(meshDef.getVertexCount() > *std::max_element(quadVertexIndices.begin(), quadVertexIndices.end()));

	// Stretched over the rectangle's extent on every axis; the facing's own axis has an extent of 1.
	const double extents[3] = { static_cast<double>(max.x - min.x + 1), static_cast<double>(max.y - min.y + 1),
		                        static_cast<double>(max.z - min.z + 1) };

	std::array<double, COMBINED_FACE_VERTEX_COUNT * 3> positions;
	std::array<double, COMBINED_FACE_VERTEX_COUNT * 3> normals;
	std::array<double, COMBINED_FACE_VERTEX_COUNT * 2> texCoords;
	for (int i = 0; i < COMBINED_FACE_VERTEX_COUNT; i++)
	{
		const int vertexIndex = quadVertexIndices[i];
		for (int j = 0; j < 3; j++)
		{
			positions[(i * 3) + j] = meshDef.rendererPositions[(vertexIndex * 3) + j] * extents[j];
			normals[(i * 3) + j] = meshDef.rendererNormals[(vertexIndex * 3) + j];
		}

		texCoords[(i * 2) + 0] = meshDef.rendererTexCoords[(vertexIndex * 2) + 0] * texCoordScaleU;
		texCoords[(i * 2) + 1] = meshDef.rendererTexCoords[(vertexIndex * 2) + 1] * texCoordScaleV;
	}

	const std::string minText = min.toString();
	const std::string chunkText = renderChunk.getPosition().toString();
	const int bytesPerFloat = renderer.getBytesPerFloat();
	RenderVoxelCombinedFaceVertexBuffer vertexBuffer;
	vertexBuffer.width = width;
	vertexBuffer.height = height;
	vertexBuffer.shapeDefID = shapeDefID;
	vertexBuffer.facing = facing;
	vertexBuffer.positionBufferID = renderer.createVertexPositionBuffer(COMBINED_FACE_VERTEX_COUNT, 3, bytesPerFloat);
	if (vertexBuffer.positionBufferID < 0)
	{
		DebugLogErrorFormat("Couldn't allocate combined face vertex position buffer starting at (%s) in chunk (%s).", minText.c_str(),
		                    chunkText.c_str());
		return -1;
	}

	vertexBuffer.normalBufferID = renderer.createVertexAttributeBuffer(COMBINED_FACE_VERTEX_COUNT, 3, bytesPerFloat);
	if (vertexBuffer.normalBufferID < 0)
	{
		DebugLogErrorFormat("Couldn't allocate combined face vertex normal buffer starting at (%s) in chunk (%s).", minText.c_str(),
		                    chunkText.c_str());
		renderer.freeVertexPositionBuffer(vertexBuffer.positionBufferID);
		return -1;
	}

	vertexBuffer.texCoordBufferID = renderer.createVertexAttributeBuffer(COMBINED_FACE_VERTEX_COUNT, 2, bytesPerFloat);
	if (vertexBuffer.texCoordBufferID < 0)
	{
		DebugLogErrorFormat("Couldn't allocate combined face vertex tex coords buffer starting at (%s) in chunk (%s).", minText.c_str(),
		                    chunkText.c_str());
		renderer.freeVertexPositionBuffer(vertexBuffer.positionBufferID);
		renderer.freeVertexAttributeBuffer(vertexBuffer.normalBufferID);
		return -1;
	}

	renderer.populateVertexPositionBuffer(vertexBuffer.positionBufferID,
	                                      Span<const double>(positions.data(), static_cast<int>(positions.size())));
	renderer.populateVertexAttributeBuffer(vertexBuffer.normalBufferID,
	                                       Span<const double>(normals.data(), static_cast<int>(normals.size())));
	renderer.populateVertexAttributeBuffer(vertexBuffer.texCoordBufferID,
	                                       Span<const double>(texCoords.data(), static_cast<int>(texCoords.size())));
	this->combinedFaceVertexBuffers.emplace_back(vertexBuffer);
	return static_cast<int>(this->combinedFaceVertexBuffers.size()) - 1;
}

void RenderVoxelChunkManager::updateChunkCombinedVoxelDrawCalls(RenderVoxelChunk &renderChunk, const Double3 &floatingOrigin,
                                                                const VoxelChunk &voxelChunk, const VoxelFaceCombineChunk &faceCombineChunk,
                                                                const VoxelChunkManager &voxelChunkManager, double ceilingScale,
                                                                Renderer &renderer)
{
	// Without its model matrices or the quad indices nothing of the chunk's combined faces can be drawn.
	if ((renderChunk.transformHeap.uniformBufferID < 0) || (this->defaultQuadIndexBufferID < 0))
	{
		return;
	}

	const Int2 &chunkPosition = renderChunk.getPosition();
	for (int i = 0; i < faceCombineChunk.getCombinedFaceCount(); i++)
	{
		const VoxelFaceCombineResultID faceCombineResultID = faceCombineChunk.getCombinedFaceKey(i);
		if (renderChunk.tryGetCombinedFaceDrawCallEntry(faceCombineResultID) != nullptr)
		{
			continue;
		}

		const VoxelFaceCombineResult &result = faceCombineChunk.getCombinedFace(faceCombineResultID);
		const Int3 &min = result.min;
		const Int3 &max = result.max;
		const VoxelFacing3D facing = result.facing;
		const int shapeDefID = voxelChunk.getShapeDefID(min.x, min.y, min.z);
		const VoxelShapeDefinition &shapeDef = voxelChunk.getShapeDef(shapeDefID);
		DebugAssert(shapeDef.allowsAdjacentFaceCombining);
		const DovraVoxelType voxelType = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(min.x, min.y, min.z)).type;
		const int textureSlotIndex = shapeDef.mesh.findTextureSlotIndexWithFacing(facing);
		DebugAssert(textureSlotIndex >= 0);
		DebugAssert(textureSlotIndex < VoxelTextureDefinition::MAX_TEXTURES);

		// A face whose texture or chasm key is missing (its file couldn't be loaded) isn't drawn.
		int textureIDs[RenderMaterialKey::MAX_TEXTURE_COUNT] = { -1, -1 };
		int textureCount = 1;
		VoxelChunk::VoxelChasmDefID chasmDefID;
		bool isEmissiveChasm = false;
		if (voxelChunk.tryGetChasmDefID(min.x, min.y, min.z, &chasmDefID))
		{
			const RenderVoxelLoadedChasmTextureKey *chasmTextureKey = this->tryGetChasmTextureKey(chasmDefID);
			if (chasmTextureKey == nullptr)
			{
				continue;
			}

			textureIDs[0] = this->chasmFloorTextures[chasmTextureKey->chasmFloorListIndex].objectTextureRef.getID();
			if (facing != VoxelFacing3D::NegativeY)
			{
				textureIDs[1] = this->textures[chasmTextureKey->chasmWallIndex].objectTextureRef.getID();
				textureCount = 2;
			}

			isEmissiveChasm = voxelChunkManager.getChasmDef(chasmDefID).isEmissive;
		}
		else
		{
			const VoxelTextureDefinition &textureDef = voxelChunk.getTextureDef(voxelChunk.getTextureDefID(min.x, min.y, min.z));
			DebugAssert(textureSlotIndex < textureDef.textureCount);
			textureIDs[0] = this->getTextureID(textureDef.getTextureAsset(textureSlotIndex));
			if (textureIDs[0] < 0)
			{
				continue;
			}
		}

		const VoxelShadingDefinition &shadingDef = voxelChunk.getShadingDef(voxelChunk.getShadingDefID(min.x, min.y, min.z));
		Debug::assertCondition(__FILE__, __LINE__, textureSlotIndex < shadingDef.fragmentShaderCount,
		                       "textureSlotIndex < shadingDef.fragmentShaderCount");

		// A floor that has just faded into lava glows at once: only a fade in progress outshines the lava's own light.
		int materialInstanceID = this->updateFadeMaterialInst(renderChunk, voxelChunk, min, renderer);
		RenderLightingType lightingType = (materialInstanceID >= 0) ? RenderLightingType::PerMesh : RenderLightingType::PerPixel;
		if (isEmissiveChasm && !isRenderVoxelFading(voxelChunk, min) && (this->lavaChasmMaterialInstanceID >= 0))
		{
			lightingType = RenderLightingType::PerMesh;
			materialInstanceID = this->lavaChasmMaterialInstanceID;
			renderer.setMaterialInstanceMeshLightPercent(materialInstanceID, 1.0);
		}

		RenderMaterialKey materialKey;
		materialKey.init(static_cast<VertexShaderType>(shadingDef.vertexShaderType), shadingDef.fragmentShaderTypes[textureSlotIndex],
		                 Span<const int>(textureIDs, textureCount), lightingType, !shapeDef.allowsBackFaces, true, true);
		const int materialID = this->getOrCreateMaterial(materialKey, renderer);
		if (materialID < 0)
		{
			continue;
		}

		const Int3 extents(max.x - min.x + 1, max.y - min.y + 1, max.z - min.z + 1);
		const Int2 quadSize = getCombinedFaceQuadSize(extents, facing, voxelType);
		double texCoordScaleU = static_cast<double>(quadSize.x) * COMBINED_FACE_TEX_COORD_SCALE;
		double texCoordScaleV = static_cast<double>(quadSize.y) * COMBINED_FACE_TEX_COORD_SCALE;
		if (voxelType == DovraVoxelType::Ceiling)
		{
			std::swap(texCoordScaleU, texCoordScaleV);
		}

		const int vertexBufferIndex = this->findOrAddCombinedFaceVertexBuffer(quadSize.x, quadSize.y, shapeDefID, facing, texCoordScaleU,
		                                                                      texCoordScaleV, renderChunk, voxelChunk, min, max, renderer);
		if (vertexBufferIndex < 0)
		{
			continue;
		}

		const int transformIndex = renderChunk.allocTransform();
		if (transformIndex < 0)
		{
			if (!renderChunk.transformHeapFullLogged)
			{
				DebugLogErrorFormat("Couldn't allocate combined face transform starting at (%s) in chunk (%s).", min.toString().c_str(),
				                    chunkPosition.toString().c_str());
				renderChunk.transformHeapFullLogged = true;
			}

			continue;
		}

		renderChunk.setTransform(transformIndex, makeVoxelTranslation(chunkPosition, min, ceilingScale, floatingOrigin));

		const RenderVoxelCombinedFaceVertexBuffer &vertexBuffer = this->combinedFaceVertexBuffers[vertexBufferIndex];
		RenderVoxelCombinedFaceDrawCallEntry entry;
		entry.min = min;
		entry.max = max;
		entry.transformIndex = transformIndex;
		entry.drawCall.transformBufferID = renderChunk.transformHeap.uniformBufferID;
		entry.drawCall.transformIndex = transformIndex;
		entry.drawCall.positionBufferID = vertexBuffer.positionBufferID;
		entry.drawCall.normalBufferID = vertexBuffer.normalBufferID;
		entry.drawCall.texCoordBufferID = vertexBuffer.texCoordBufferID;
		entry.drawCall.indexBufferID = this->defaultQuadIndexBufferID;
		entry.drawCall.materialID = materialID;
		entry.drawCall.materialInstanceID = materialInstanceID;
		renderChunk.setCombinedFaceDrawCallEntry(faceCombineResultID, entry);
	}
}

void RenderVoxelChunkManager::updateChunkDiagonalVoxelDrawCalls(RenderVoxelChunk &renderChunk, Span<const Int3> voxels,
                                                                const Double3 &floatingOrigin, const VoxelChunk &voxelChunk,
                                                                double ceilingScale, Renderer &renderer)
{
	const Int2 &chunkPosition = renderChunk.getPosition();
	for (const Int3 &voxel : voxels)
	{
		const VoxelTraitsDefinition &traitsDef = voxelChunk.getTraitsDef(voxelChunk.getTraitsDefID(voxel.x, voxel.y, voxel.z));
		if (traitsDef.type != DovraVoxelType::Diagonal)
		{
			continue;
		}

		int shapeDefID, textureID;
		const RenderMeshInstance *meshInst;
		if (!tryGetVoxelMeshAndTexture(*this, renderChunk, voxelChunk, voxel, "diagonal", &shapeDefID, &meshInst, &textureID))
		{
			continue;
		}

		const VoxelMeshDefinition &meshDef = voxelChunk.getShapeDef(shapeDefID).mesh;
		const int textureSlotIndex = meshDef.textureSlotIndices[0];
		DebugAssert(textureSlotIndex >= 0);
		DebugAssert(textureSlotIndex < VoxelShadingDefinition::MAX_FRAGMENT_SHADERS);
		const VoxelShadingDefinition &shadingDef = voxelChunk.getShadingDef(voxelChunk.getShadingDefID(voxel.x, voxel.y, voxel.z));
		const int materialInstanceID = this->updateFadeMaterialInst(renderChunk, voxelChunk, voxel, renderer);
		const RenderLightingType lightingType = (materialInstanceID >= 0) ? RenderLightingType::PerMesh : RenderLightingType::PerPixel;

		RenderMaterialKey materialKey;
		materialKey.init(static_cast<VertexShaderType>(shadingDef.vertexShaderType), shadingDef.fragmentShaderTypes[textureSlotIndex],
		                 Span<const int>(&textureID, 1), lightingType, !voxelChunk.getShapeDef(shapeDefID).allowsBackFaces, true, true);
		const int materialID = this->getOrCreateMaterial(materialKey, renderer);
		if (materialID < 0)
		{
			continue;
		}

		std::vector<RenderVoxelNonCombinedDrawCallEntry> &entries = renderChunk.nonCombinedDrawCallEntries;
		auto entryIter = std::find_if(entries.begin(), entries.end(),
		                              [&voxel](const RenderVoxelNonCombinedDrawCallEntry &entry) { return entry.voxel == voxel; });
		if (entryIter == entries.end())
		{
			RenderVoxelNonCombinedDrawCallEntry entry;
			entry.voxel = voxel;
			entry.transformBufferID = createTransformBuffer(1, renderer);
			if (entry.transformBufferID < 0)
			{
				DebugLogErrorFormat("Couldn't create uniform buffer for transform at voxel (%s).", voxel.toString().c_str());
				continue;
			}

			const Matrix4d matrix = makeVoxelTranslation(chunkPosition, voxel, ceilingScale, floatingOrigin);
			renderer.populateUniformBufferMatrix4s(entry.transformBufferID, Span<const Matrix4d>(&matrix, 1));
			entries.emplace_back(entry);
			entryIter = entries.end() - 1;
		}

		RenderDrawCall &drawCall = entryIter->drawCall;
		drawCall.transformBufferID = entryIter->transformBufferID;
		drawCall.transformIndex = 0;
		drawCall.positionBufferID = meshInst->positionBufferID;
		drawCall.normalBufferID = meshInst->normalBufferID;
		drawCall.texCoordBufferID = meshInst->texCoordBufferID;
		drawCall.indexBufferID = meshInst->indexBufferID;
		drawCall.materialID = materialID;
		drawCall.materialInstanceID = materialInstanceID;
		drawCall.multipassType = 0;
	}
}

void RenderVoxelChunkManager::uploadDoorTransforms(const RenderVoxelDoorDrawCallsEntry &entry, const Int2 &chunkPosition,
                                                   const VoxelChunk &voxelChunk, const Double3 &floatingOrigin, double ceilingScale,
                                                   Renderer &renderer)
{
	const double percentOpen = getRenderVoxelDoorPercentOpen(voxelChunk, entry.voxel);
	std::array<Matrix4d, VoxelDoorUtils::FACE_COUNT> matrices;
	for (int i = 0; i < VoxelDoorUtils::FACE_COUNT; i++)
	{
		matrices[i] = makeDoorFaceModelMatrix(entry.doorType, i, chunkPosition, entry.voxel, floatingOrigin, ceilingScale, percentOpen);
	}

	renderer.populateUniformBufferMatrix4s(entry.transformBufferID,
	                                       Span<const Matrix4d>(matrices.data(), static_cast<int>(matrices.size())));
}

void RenderVoxelChunkManager::updateChunkDoorVoxelDrawCalls(RenderVoxelChunk &renderChunk, Span<const Int3> voxels,
                                                            const Double3 &floatingOrigin, const VoxelChunk &voxelChunk,
                                                            double ceilingScale, Renderer &renderer)
{
	const Int2 &chunkPosition = renderChunk.getPosition();
	for (const Int3 &voxel : voxels)
	{
		VoxelChunk::VoxelDoorDefID doorDefID;
		if (!voxelChunk.tryGetDoorDefID(voxel.x, voxel.y, voxel.z, &doorDefID))
		{
			continue;
		}

		const DovraDoorType doorType = voxelChunk.getDoorDef(doorDefID).type;
		int shapeDefID, textureID;
		const RenderMeshInstance *meshInst;
		if (!tryGetVoxelMeshAndTexture(*this, renderChunk, voxelChunk, voxel, "door", &shapeDefID, &meshInst, &textureID))
		{
			continue;
		}

		const VoxelShadingDefinition &shadingDef = voxelChunk.getShadingDef(voxelChunk.getShadingDefID(voxel.x, voxel.y, voxel.z));
		Debug::assertCondition(__FILE__, __LINE__, shadingDef.fragmentShaderCount == 1, "voxelShadingDef.fragmentShaderCount == 1");
		RenderMaterialKey materialKey;
		materialKey.init(static_cast<VertexShaderType>(shadingDef.vertexShaderType), shadingDef.fragmentShaderTypes[0],
		                 Span<const int>(&textureID, 1), RenderLightingType::PerPixel, true, true, true);
		const int materialID = this->getOrCreateMaterial(materialKey, renderer);
		if (materialID < 0)
		{
			continue;
		}

		std::vector<RenderVoxelDoorDrawCallsEntry> &entries = renderChunk.doorDrawCallsEntries;
		auto entryIter = std::find_if(entries.begin(), entries.end(),
		                              [&voxel](const RenderVoxelDoorDrawCallsEntry &entry) { return entry.voxel == voxel; });
		if (entryIter == entries.end())
		{
			RenderVoxelDoorDrawCallsEntry entry;
			entry.voxel = voxel;
			entry.doorType = doorType;
			entry.transformBufferID = createTransformBuffer(VoxelDoorUtils::FACE_COUNT, renderer);
			if (entry.transformBufferID < 0)
			{
				DebugLogErrorFormat("Couldn't create uniform buffer for door transforms at voxel (%s).", voxel.toString().c_str());
				continue;
			}

			this->uploadDoorTransforms(entry, chunkPosition, voxelChunk, floatingOrigin, ceilingScale, renderer);
			entries.emplace_back(entry);
			entryIter = entries.end() - 1;
		}

		// Sliding and raising doors move their texture with the opening.
		int materialInstanceID = -1;
		const double texCoordAnimPercent = getRenderVoxelDoorShrinkPercent(getRenderVoxelDoorPercentOpen(voxelChunk, voxel));
		if (((doorType == DovraDoorType::Sliding) || (doorType == DovraDoorType::Raising)) && (texCoordAnimPercent > 0.0))
		{
			std::vector<RenderVoxelMaterialInstanceEntry> &materialInstEntries = renderChunk.doorMaterialInstEntries;
			const int materialInstEntryIndex = RenderVoxelChunk::findMaterialInstEntryIndex(materialInstEntries, voxel);
			if (materialInstEntryIndex >= 0)
			{
				materialInstanceID = materialInstEntries[materialInstEntryIndex].materialInstanceID;
			}
			else
			{
				materialInstanceID = renderer.createMaterialInstance();
				if (materialInstanceID >= 0)
				{
					RenderVoxelMaterialInstanceEntry materialInstEntry;
					materialInstEntry.voxel = voxel;
					materialInstEntry.materialInstanceID = materialInstanceID;
					materialInstEntries.emplace_back(materialInstEntry);
				}
				else
				{
					DebugLogErrorFormat("Couldn't create door material instance at voxel (%s).", voxel.toString().c_str());
				}
			}

			if (materialInstanceID >= 0)
			{
				renderer.setMaterialInstanceTexCoordAnimPercent(materialInstanceID, texCoordAnimPercent);
			}
		}

		const int doorVisInstIndex = voxelChunk.tryGetDoorVisInstIndex(voxel.x, voxel.y, voxel.z);
		if (doorVisInstIndex < 0)
		{
			DebugLogErrorFormat("Expected door visibility instance at (%s) in chunk (%s).", voxel.toString().c_str(),
			                    chunkPosition.toString().c_str());
			continue;
		}

		const VoxelDoorVisibilityInstance &doorVisInst = voxelChunk.getDoorVisInsts()[doorVisInstIndex];
		int drawCallCount = 0;
		for (int faceIndex = 0; faceIndex < VoxelDoorUtils::FACE_COUNT; faceIndex++)
		{
			if (!doorVisInst.hasVisibleFace(DoorFaceFacings[faceIndex]))
			{
				continue;
			}

			Debug::assertCondition(__FILE__, __LINE__, drawCallCount < VoxelDoorVisibilityInstance::MAX_FACE_COUNT,
			                       "drawCallCount <= VoxelDoorVisibilityInstance::MAX_FACE_COUNT");
			RenderDrawCall &drawCall = entryIter->drawCalls[drawCallCount];
			drawCall.transformBufferID = entryIter->transformBufferID;
			drawCall.transformIndex = faceIndex;
			drawCall.positionBufferID = meshInst->positionBufferID;
			drawCall.normalBufferID = meshInst->normalBufferID;
			drawCall.texCoordBufferID = meshInst->texCoordBufferID;
			drawCall.indexBufferID = meshInst->indexBufferID;
			drawCall.materialID = materialID;
			drawCall.materialInstanceID = materialInstanceID;
			drawCall.multipassType = 0;
			entryIter->faceIndices[drawCallCount] = faceIndex;
			drawCallCount++;
		}

		if (drawCallCount > 0)
		{
			entryIter->drawCallCount = drawCallCount;
		}
	}
}

void RenderVoxelChunkManager::clearChunkNonCombinedVoxelDrawCalls(RenderVoxelChunk &renderChunk, Span<const Int3> voxels,
                                                                  Renderer &renderer)
{
	for (const Int3 &voxel : voxels)
	{
		std::erase_if(renderChunk.nonCombinedDrawCallEntries,
		              [&voxel, &renderer](const RenderVoxelNonCombinedDrawCallEntry &entry)
		              {
			              if (entry.voxel != voxel)
			              {
				              return false;
			              }

			              renderer.freeUniformBuffer(entry.transformBufferID);
			              return true;
		              });

		std::erase_if(renderChunk.doorDrawCallsEntries,
		              [&voxel, &renderer](const RenderVoxelDoorDrawCallsEntry &entry)
		              {
			              if (entry.voxel != voxel)
			              {
				              return false;
			              }

			              renderer.freeUniformBuffer(entry.transformBufferID);
			              return true;
		              });
	}
}
