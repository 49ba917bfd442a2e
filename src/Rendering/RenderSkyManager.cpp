#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Assets/ExeData.h"
#include "Assets/TextureBuilder.h"
#include "Assets/TextureManager.h"
#include "DovraRenderUtils.h"
#include "Math/Constants.h"
#include "RenderCamera.h"
#include "RenderSkyManager.h"
#include "Renderer.h"
#include "Sky/SkyInfoDefinition.h"
#include "Sky/SkyInstance.h"
#include "Sky/SkyUtils.h"
#include "Sky/SkyVisibilityManager.h"
#include "Weather/WeatherInstance.h"

#include "debug/Debug.h"

namespace
{
	constexpr double SkyBackgroundSideHeight = 0.46630765815499864; // tan(25 degrees).
	constexpr double SkyBackgroundBottomV = 0.99999;
	constexpr int SkyQuadIndices[] = { 0, 1, 2, 2, 3, 0 };

	struct SkyMeshData
	{
		std::vector<double> positions, normals, texCoords;
		std::vector<int> indices;

		void addVertex(double x, double y, double z, double u, double v)
		{
			this->positions.insert(this->positions.end(), { x, y, z });
			const Double3 normal = -Double3(x, y, z).normalized();
			this->normals.insert(this->normals.end(), { normal.x, normal.y, normal.z });
			this->texCoords.insert(this->texCoords.end(), { u, v });
		}

		int getVertexCount() const { return static_cast<int>(this->positions.size() / 3); }
	};

	SkyMeshData makeSkyBackgroundMesh()
	{
		SkyMeshData mesh;
		mesh.addVertex(0.0, 1.0, 0.0, 0.5, 0.0);
		mesh.addVertex(0.0, -1.0, 0.0, 0.5, SkyBackgroundBottomV);
		for (int i = 1; i <= RenderSkyManager::BACKGROUND_SIDE_SEGMENTS; i++)
		{
			const double a0 = (static_cast<double>(i - 1) / RenderSkyManager::BACKGROUND_SIDE_SEGMENTS) * Constants::TWO_PI;
			const double a1 = (static_cast<double>(i) / RenderSkyManager::BACKGROUND_SIDE_SEGMENTS) * Constants::TWO_PI;
			const double u0 = std::fmod(static_cast<double>(i - 1), 0.2) * 5.0;
			const double u1 = u0 + 5.0;
			mesh.addVertex(std::cos(a0), 0.0, std::sin(a0), u0, 1.0);
			mesh.addVertex(std::cos(a1), 0.0, std::sin(a1), u1, 1.0);
			mesh.addVertex(std::cos(a0), SkyBackgroundSideHeight, std::sin(a0), u0, 0.0);
			mesh.addVertex(std::cos(a1), SkyBackgroundSideHeight, std::sin(a1), u1, 0.0);
			const int n = mesh.getVertexCount();
			mesh.indices.insert(mesh.indices.end(), { n - 2, n - 4, n - 3, n - 3, n - 1, n - 2, 0, n - 2, n - 1 });
		}

		for (int k = 0; k < 3; k++)
		{
			const double b0 = Constants::HALF_PI + (k * (Constants::TWO_PI / 3.0));
			const double b1 = b0 + (Constants::TWO_PI / 3.0);
			mesh.addVertex(std::cos(b0), 0.001, std::sin(b0), 0.0, SkyBackgroundBottomV);
			mesh.addVertex(std::cos(b1), 0.001, std::sin(b1), 1.0, SkyBackgroundBottomV);
			const int n = mesh.getVertexCount();
			mesh.indices.insert(mesh.indices.end(), { 1, n - 1, n - 2 });
		}

		return mesh;
	}

	SkyMeshData makeSkyObjectMesh()
	{
		SkyMeshData mesh;
		mesh.addVertex(0.0, 1.0, -0.5, 0.0, 0.0);
		mesh.addVertex(0.0, 0.0, -0.5, 0.0, 1.0);
		mesh.addVertex(0.0, 0.0, 0.5, 1.0, 1.0);
		mesh.addVertex(0.0, 1.0, 0.5, 1.0, 0.0);
		for (size_t i = 0; i < mesh.normals.size(); i += 3)
		{
			mesh.normals[i] = -1.0;
			mesh.normals[i + 1] = 0.0;
			mesh.normals[i + 2] = 0.0;
		}

		mesh.indices.assign(std::begin(SkyQuadIndices), std::end(SkyQuadIndices));
		return mesh;
	}

	bool createSkyMeshBuffers(const SkyMeshData &mesh, const char *const messages[4], RenderMeshBuffers &buffers, Renderer &renderer)
	{
		return buffers.create(makeSpan(mesh.positions), makeSpan(mesh.normals), makeSpan(mesh.texCoords), makeSpan(mesh.indices), messages,
		                      renderer);
	}

	int createSkyTransformBuffer(int matrixCount, Renderer &renderer)
	{
		const bool isFourByteFloat = renderer.getBytesPerFloat() == 4;
		return renderer.createUniformBuffer(matrixCount, isFourByteFloat ? 64 : 128, isFourByteFloat ? 4 : 8);
	}

	RenderMaterialKey makeSkyMaterialKey(FragmentShaderType fragmentShaderType, int textureID)
	{
		RenderMaterialKey key;
		key.init(VertexShaderType::Basic, fragmentShaderType, Span<const int>(&textureID, 1), RenderLightingType::PerMesh, false, false,
		         false);
		return key;
	}

	// A 1 x 1 texture of a palette index; -1 after an error line.
	int makeSkyColorTexture(uint8_t paletteIndex, Renderer &renderer)
	{
		const int textureID = renderer.createObjectTexture(1, 1, 1);
		if (textureID < 0)
		{
			DebugLogError("Couldn't create object texture for sky background texture ID.");
			return -1;
		}

		if (!renderer.populateObjectTexture8Bit(textureID, Span<const uint8_t>(&paletteIndex, 1)))
		{
			DebugLogError("Couldn't populate object texture for sky background texture ID.");
		}

		return textureID;
	}

	// The gradient image's texture; -1 after an error line when the image is missing or can't be made.
	int makeSkyImageTexture(const char *filename, TextureManager &textureManager, Renderer &renderer)
	{
		const std::optional<TextureIdSequence<int>> builderIDs = textureManager.tryGetTextureBuilderIDs(filename);
		if (!builderIDs.has_value() || (builderIDs->count <= 0))
		{
			DebugLogErrorFormat("Couldn't get texture builder ID for background \"%s\".", filename);
			return -1;
		}

		const TextureBuilder &builder = textureManager.getTextureBuilder(builderIDs->getID(0));
		DebugAssert(builder.getBytesPerTexel() == 1);
		const int textureID = renderer.createObjectTexture(builder.getWidth(), builder.getHeight(), 1);
		if (textureID < 0)
		{
			DebugLogError("Couldn't create object texture for sky background texture ID.");
			return -1;
		}

		const Buffer<uint8_t> &texels = builder.getTexels();
		if (!renderer.populateObjectTexture8Bit(textureID, Span<const uint8_t>(texels.begin(), texels.getCount())))
		{
			DebugLogError("Couldn't populate object texture for sky background texture ID.");
		}

		return textureID;
	}

	void initSkyBackgroundEntry(RenderSkyManager::BackgroundEntry &entry, int textureID, Renderer &renderer)
	{
		if (textureID < 0)
		{
			return;
		}

		entry.textureRef.init(textureID, renderer);
		entry.materialID = renderer.createMaterial(makeSkyMaterialKey(FragmentShaderType::Opaque, textureID));
	}

	void freeSkyBackgroundEntry(RenderSkyManager::BackgroundEntry &entry, Renderer &renderer)
	{
		if (entry.materialID >= 0)
		{
			renderer.freeMaterial(entry.materialID);
			entry.materialID = -1;
		}

		entry.textureRef.destroy();
	}
} // namespace

RenderSkyManager::RenderSkyManager()
{
	this->brightMaterialInstanceID = -1;
	this->ambientMaterialInstanceID = -1;
	this->backgroundTransformBufferID = -1;
	this->backgroundTextureID = -1;
	this->objectTransformBufferID = -1;
}

Matrix4d RenderSkyManager::makeObjectMatrix(const Double3 &eye, const Double3 &direction, double width, double height)
{
	double yaw, pitch;
	SkyUtils::getSkyObjectAngles(direction, &yaw, &pitch);
	const double cosYaw = std::cos(yaw);
	const double sinYaw = std::sin(yaw);
	const double cosPitch = std::cos(pitch);
	const double sinPitch = std::sin(pitch);
	const Double3 translation = eye + direction;
	return Matrix4d(Double4(cosYaw * cosPitch, sinPitch, sinYaw * cosPitch, 0.0),
	                Double4(-cosYaw * sinPitch * height, cosPitch * height, -sinYaw * sinPitch * height, 0.0),
	                Double4(-sinYaw * width, 0.0, cosYaw * width, 0.0), Double4(translation.x, translation.y, translation.z, 1.0));
}

void RenderSkyManager::init(const ExeData &exeData, TextureManager &textureManager, Renderer &renderer)
{
	static constexpr const char *backgroundMessages[4] = { "Couldn't create vertex position buffer for sky background mesh ID.",
		                                                   "Couldn't create vertex normal attribute buffer for sky background mesh ID.",
		                                                   "Couldn't create vertex tex coord attribute buffer for sky background mesh ID.",
		                                                   "Couldn't create index buffer for sky background mesh ID." };
	static constexpr const char *objectMessages[4] = { "Couldn't create vertex position buffer for sky object mesh ID.",
		                                               "Couldn't create vertex normal attribute buffer for sky object mesh def.",
		                                               "Couldn't create vertex tex coord attribute buffer for sky object mesh def.",
		                                               "Couldn't create index buffer for sky object mesh def." };

	if (createSkyMeshBuffers(makeSkyBackgroundMesh(), backgroundMessages, this->backgroundMesh, renderer))
	{
		this->backgroundTransformBufferID = createSkyTransformBuffer(1, renderer);
		if (this->backgroundTransformBufferID < 0)
		{
			DebugLogError("Couldn't create uniform buffer for sky background transform.");
		}
		else
		{
			const Matrix4d identity = Matrix4d::identity();
			renderer.populateUniformBufferMatrix4s(this->backgroundTransformBufferID, Span<const Matrix4d>(&identity, 1));
		}

		initSkyBackgroundEntry(this->morning, makeSkyImageTexture("DITHER.IMG", textureManager, renderer), renderer);
		initSkyBackgroundEntry(this->afternoon, makeSkyImageTexture("DITHER2.IMG", textureManager, renderer), renderer);
		initSkyBackgroundEntry(this->fog, makeSkyColorTexture(DovraRenderUtils::PALETTE_INDEX_SKY_COLOR_FOG, renderer), renderer);
		for (const uint8_t flashColor : exeData.weather.thunderstormFlashColors)
		{
			BackgroundEntry &flash = this->flashes.emplace_back();
			initSkyBackgroundEntry(flash, makeSkyColorTexture(flashColor, renderer), renderer);
		}

		initSkyBackgroundEntry(this->interior, makeSkyColorTexture(0, renderer), renderer);

		this->brightMaterialInstanceID = renderer.createMaterialInstance();
		if (this->brightMaterialInstanceID >= 0)
		{
			renderer.setMaterialInstanceMeshLightPercent(this->brightMaterialInstanceID, 1.0);
		}

		this->ambientMaterialInstanceID = renderer.createMaterialInstance();
		if (this->ambientMaterialInstanceID >= 0)
		{
			renderer.setMaterialInstanceMeshLightPercent(this->ambientMaterialInstanceID, 0.0);
		}

		this->backgroundDrawCall.transformBufferID = this->backgroundTransformBufferID;
		this->backgroundDrawCall.transformIndex = 0;
		this->backgroundDrawCall.positionBufferID = this->backgroundMesh.positionBufferID;
		this->backgroundDrawCall.normalBufferID = this->backgroundMesh.normalBufferID;
		this->backgroundDrawCall.texCoordBufferID = this->backgroundMesh.texCoordBufferID;
		this->backgroundDrawCall.indexBufferID = this->backgroundMesh.indexBufferID;
		this->backgroundDrawCall.materialID = this->morning.materialID;
		this->backgroundDrawCall.materialInstanceID = this->brightMaterialInstanceID;
		this->backgroundDrawCall.multipassType = 0;
	}

	createSkyMeshBuffers(makeSkyObjectMesh(), objectMessages, this->objectMesh, renderer);
}

void RenderSkyManager::loadGeneralTexture(const TextureAsset &textureAsset, TextureManager &textureManager, Renderer &renderer)
{
	const bool isLoaded =
	    std::any_of(this->generalTextures.begin(), this->generalTextures.end(),
	                [&textureAsset](const LoadedGeneralSkyObjectTextureEntry &entry) { return entry.textureAsset == textureAsset; });
	if (isLoaded)
	{
		return;
	}

	const char *filename = textureAsset.filename.c_str();
	const std::optional<TextureIdSequence<int>> builderIDs = textureManager.tryGetTextureBuilderIDs(filename);
	const int builderIndex = std::max(textureAsset.index, 0);
	if (!builderIDs.has_value() || (builderIndex >= builderIDs->count))
	{
		DebugLogErrorFormat("Couldn't get texture builder ID for sky object texture \"%s\".", filename);
		return;
	}

	const TextureBuilder &builder = textureManager.getTextureBuilder(builderIDs->getID(builderIndex));
	const int textureID = renderer.createObjectTexture(builder.getWidth(), builder.getHeight(), builder.getBytesPerTexel());
	if (textureID < 0)
	{
		DebugLogErrorFormat("Couldn't create object texture for sky object texture \"%s\".", filename);
		return;
	}

	// A texture that couldn't be filled is skipped like one that couldn't be made: its texels are undefined.
	ScopedObjectTextureRef textureRef(textureID, renderer);
	const Buffer<uint8_t> &texels = builder.getTexels();
	const bool populated = (builder.getBytesPerTexel() == 1)
	                           ? renderer.populateObjectTexture8Bit(textureID, Span<const uint8_t>(texels.begin(), texels.getCount()))
	                           : false;
	if (!populated)
	{
		DebugLogErrorFormat("Couldn't populate object texture for sky object texture \"%s\".", filename);
		return;
	}

	LoadedGeneralSkyObjectTextureEntry &entry = this->generalTextures.emplace_back();
	entry.textureAsset = textureAsset;
	entry.objectTextureRef = std::move(textureRef);
}

void RenderSkyManager::loadSmallStarTexture(uint8_t paletteIndex, Renderer &renderer)
{
	if (this->getSmallStarTextureID(paletteIndex) >= 0)
	{
		return;
	}

	const int textureID = renderer.createObjectTexture(1, 1, 1);
	if (textureID < 0)
	{
		DebugLogErrorFormat("Couldn't create object texture for sky object texture palette index %d.", paletteIndex);
		return;
	}

	ScopedObjectTextureRef textureRef(textureID, renderer);
	if (!renderer.populateObjectTexture8Bit(textureID, Span<const uint8_t>(&paletteIndex, 1)))
	{
		DebugLogErrorFormat("Couldn't populate sky object texture with palette index %d.", paletteIndex);
		return;
	}

	LoadedSmallStarTextureEntry &entry = this->smallStarTextures.emplace_back();
	entry.paletteIndex = paletteIndex;
	entry.objectTextureRef = std::move(textureRef);
}

int RenderSkyManager::getSmallStarTextureID(uint8_t paletteIndex) const
{
	const auto iter = std::find_if(this->smallStarTextures.begin(), this->smallStarTextures.end(),
	                               [paletteIndex](const LoadedSmallStarTextureEntry &entry) { return entry.paletteIndex == paletteIndex; });
	return (iter != this->smallStarTextures.end()) ? iter->objectTextureRef.getID() : -1;
}

int RenderSkyManager::getGeneralSkyObjectTextureID(const TextureAsset &textureAsset) const
{
	const auto iter =
	    std::find_if(this->generalTextures.begin(), this->generalTextures.end(),
	                 [&textureAsset](const LoadedGeneralSkyObjectTextureEntry &entry) { return entry.textureAsset == textureAsset; });
	if (iter == this->generalTextures.end())
	{
		DebugLogErrorFormat("Couldn't find loaded sky object texture for \"%s\".", textureAsset.filename.c_str());
		return -1;
	}

	return iter->objectTextureRef.getID();
}

void RenderSkyManager::loadScene(const SkyInstance &skyInst, const SkyInfoDefinition &skyInfoDef, TextureManager &textureManager,
                                 Renderer &renderer)
{
	const auto loadAll = [&](const Buffer<TextureAsset> &textureAssets)
	{
		for (const TextureAsset &textureAsset : textureAssets)
		{
			this->loadGeneralTexture(textureAsset, textureManager, renderer);
		}
	};

	for (int i = 0; i < skyInfoDef.getLandCount(); i++)
	{
		loadAll(skyInfoDef.getLand(i).textureAssets);
	}

	for (int i = 0; i < skyInfoDef.getAirCount(); i++)
	{
		this->loadGeneralTexture(skyInfoDef.getAir(i).textureAsset, textureManager, renderer);
	}

	for (int i = 0; i < skyInfoDef.getStarCount(); i++)
	{
		const SkyStarDefinition &starDef = skyInfoDef.getStar(i);
		switch (starDef.type)
		{
		case SkyStarType::Small:
			this->loadSmallStarTexture(starDef.paletteIndex, renderer);
			break;
		case SkyStarType::Large:
			this->loadGeneralTexture(starDef.textureAsset, textureManager, renderer);
			break;
		default:
			DebugCrashFormat("Not implemented: %d", static_cast<int>(starDef.type));
		}
	}

	for (int i = 0; i < skyInfoDef.getSunCount(); i++)
	{
		this->loadGeneralTexture(skyInfoDef.getSun(i).textureAsset, textureManager, renderer);
	}

	for (int i = 0; i < skyInfoDef.getMoonCount(); i++)
	{
		loadAll(skyInfoDef.getMoon(i).textureAssets);
	}

	for (int i = 0; i < skyInfoDef.getLightningCount(); i++)
	{
		loadAll(skyInfoDef.getLightning(i).textureAssets);
	}

	DebugAssert(this->objectTransformBufferID == -1);
	const int objectCount = skyInst.getObjectCount();
	if (objectCount > 0)
	{
		this->objectMatrices.init(objectCount);
		this->objectMatrices.fill(Matrix4d::identity());
		this->objectTransformBufferID = createSkyTransformBuffer(objectCount, renderer);
		if (this->objectTransformBufferID < 0)
		{
			DebugLogError("Couldn't create uniform buffer for sky objects.");
		}
	}
}

int RenderSkyManager::getOrCreateMaterial(int textureID, bool isStar, Renderer &renderer)
{
	const FragmentShaderType fragmentShaderType =
	    isStar ? FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit : FragmentShaderType::AlphaTested;
	const RenderMaterialKey key = makeSkyMaterialKey(fragmentShaderType, textureID);
	const auto iter = std::find_if(this->materials.begin(), this->materials.end(),
	                               [&key](const RenderMaterial &material) { return material.key == key; });
	if (iter != this->materials.end())
	{
		return iter->id;
	}

	const int materialID = renderer.createMaterial(key);
	if (materialID >= 0)
	{
		RenderMaterial material;
		material.init(key, materialID);
		this->materials.emplace_back(material);
	}

	return materialID;
}

void RenderSkyManager::update(const SkyInstance &skyInst, const SkyVisibilityManager &skyVisibilityManager,
                              const WeatherInstance &weatherInst, const RenderCamera &camera, bool isExterior, double dayPercent,
                              bool isFoggy, double ambientPercent, Renderer &renderer)
{
	const Double3 &eye = camera.floatingWorldPoint;
	if (this->backgroundTransformBufferID >= 0)
	{
		const Matrix4d backgroundMatrix = Matrix4d::translation(eye.x, eye.y, eye.z);
		renderer.populateUniformBufferMatrix4s(this->backgroundTransformBufferID, Span<const Matrix4d>(&backgroundMatrix, 1));
	}

	if (this->ambientMaterialInstanceID >= 0)
	{
		renderer.setMaterialInstanceMeshLightPercent(this->ambientMaterialInstanceID, std::clamp(ambientPercent, 0.1, 1.0));
	}

	const BackgroundEntry *background = nullptr;
	const WeatherInstance::Thunderstorm *thunderstorm = weatherInst.hasRain() ? weatherInst.getThunderstorm() : nullptr;
	if ((thunderstorm != nullptr) && thunderstorm->active && !this->flashes.empty())
	{
		const double flashPercent = thunderstorm->secondsSinceLastBolt / FLASH_SECONDS;
		if ((flashPercent >= 0.0) && (flashPercent < 1.0))
		{
			const int flashCount = static_cast<int>(this->flashes.size());
			background = &this->flashes[std::clamp(static_cast<int>(flashPercent * flashCount), 0, flashCount - 1)];
		}
	}

	if (background == nullptr)
	{
		background = isFoggy ? &this->fog : (isExterior ? ((dayPercent < 0.5) ? &this->morning : &this->afternoon) : &this->interior);
	}

	this->backgroundDrawCall.materialID = background->materialID;
	this->backgroundTextureID = background->textureRef.getID();

	// No sky objects in fog; none either when their transform buffer couldn't be made.
	this->objectDrawCalls.clear();
	if (isFoggy || (this->objectTransformBufferID < 0))
	{
		return;
	}

	const auto drawObject = [&](int objectIndex, bool isStar)
	{
		if (!skyVisibilityManager.isVisible(objectIndex))
		{
			return;
		}

		const SkyObjectInstance &object = skyInst.getObject(objectIndex);
		int textureID = -1;
		if (object.textureType == SkyObjectTextureType::PaletteIndex)
		{
			const uint8_t paletteIndex = skyInst.getPaletteIndexEntry(object.paletteIndexEntryID).paletteIndex;
			textureID = this->getSmallStarTextureID(paletteIndex);
			if (textureID < 0)
			{
				DebugLogErrorFormat("Couldn't find loaded small star texture with palette index \"%d\".", paletteIndex);
				return;
			}
		}
		else
		{
			const Buffer<TextureAsset> &textureAssets = skyInst.getTextureAssetEntry(object.textureAssetEntryID).textureAssets;
			int imageIndex = 0;
			if (object.animIndex >= 0)
			{
				const int imageCount = textureAssets.getCount();
				const double percentDone = skyInst.getAnimation(object.animIndex).percentDone;
				imageIndex = std::clamp(static_cast<int>(percentDone * imageCount), 0, imageCount - 1);
			}

			// An image that couldn't be loaded (logged) leaves its object out rather than drawing a material without texture.
			textureID = this->getGeneralSkyObjectTextureID(textureAssets.get(imageIndex));
			if (textureID < 0)
			{
				return;
			}
		}

		const int materialID = this->getOrCreateMaterial(textureID, isStar, renderer);
		if (materialID < 0)
		{
			return;
		}

		this->objectMatrices.set(objectIndex, makeObjectMatrix(eye, object.transformedDirection, object.width, object.height));

		RenderDrawCall drawCall;
		drawCall.transformBufferID = this->objectTransformBufferID;
		drawCall.transformIndex = objectIndex;
		drawCall.positionBufferID = this->objectMesh.positionBufferID;
		drawCall.normalBufferID = this->objectMesh.normalBufferID;
		drawCall.texCoordBufferID = this->objectMesh.texCoordBufferID;
		drawCall.indexBufferID = this->objectMesh.indexBufferID;
		drawCall.materialID = materialID;
		drawCall.materialInstanceID = (isStar || object.emissive) ? this->brightMaterialInstanceID : this->ambientMaterialInstanceID;
		drawCall.multipassType = isStar ? 1 : 0;
		this->objectDrawCalls.emplace_back(drawCall);
	};

	const auto drawRange = [&](int start, int end, bool isStar, const char *kindName)
	{
		for (int i = start; i < end; i++)
		{
			if (!isStar)
			{
				DebugAssertMsgFormat(skyInst.getObject(i).textureType == SkyObjectTextureType::TextureAsset,
				                     "Expected all sky %s objects to use TextureAsset texture type.", kindName);
			}

			drawObject(i, isStar);
		}
	};

	drawRange(skyInst.getStarStart(), skyInst.getStarEnd(), true, "star");
	drawRange(skyInst.getSunStart(), skyInst.getSunEnd(), false, "sun");
	drawRange(skyInst.getMoonStart(), skyInst.getMoonEnd(), false, "moon");
	drawRange(skyInst.getAirStart(), skyInst.getAirEnd(), false, "air");
	drawRange(skyInst.getLandStart(), skyInst.getLandEnd(), false, "land");
	if (skyInst.isLightningBoltVisible())
	{
		const int boltIndex = skyInst.getCurrentLightningBoltObjectIndex();
		DebugAssertMsg(skyInst.getObject(boltIndex).textureType == SkyObjectTextureType::TextureAsset,
		               "Expected all sky lightning objects to use TextureAsset texture type.");
		DebugAssert(skyInst.getObject(boltIndex).animIndex >= 0);
		drawObject(boltIndex, false);
	}

	if (!this->objectDrawCalls.empty())
	{
		renderer.populateUniformBufferMatrix4s(this->objectTransformBufferID, this->objectMatrices);
	}
}

Span<const RenderDrawCall> RenderSkyManager::getBackgroundDrawCalls() const
{
	const bool isDrawable = (this->backgroundDrawCall.materialID >= 0) && (this->backgroundDrawCall.indexBufferID >= 0);
	return Span<const RenderDrawCall>(&this->backgroundDrawCall, isDrawable ? 1 : 0);
}

Span<const RenderDrawCall> RenderSkyManager::getObjectDrawCalls() const
{
	return makeSpan(this->objectDrawCalls);
}

int RenderSkyManager::getBackgroundTextureID() const
{
	return this->backgroundTextureID;
}

int RenderSkyManager::getObjectTransformBufferID() const
{
	return this->objectTransformBufferID;
}

void RenderSkyManager::unloadScene(Renderer &renderer)
{
	this->generalTextures.clear();
	this->smallStarTextures.clear();
	for (const RenderMaterial &material : this->materials)
	{
		renderer.freeMaterial(material.id);
	}

	this->materials.clear();
	if (this->objectTransformBufferID >= 0)
	{
		renderer.freeUniformBuffer(this->objectTransformBufferID);
		this->objectTransformBufferID = -1;
	}

	this->objectMatrices.clear();
	this->objectDrawCalls.clear();
}

void RenderSkyManager::freeObjectBuffers(Renderer &renderer)
{
	this->unloadScene(renderer);
	this->objectMesh.free(renderer);
}

void RenderSkyManager::freeBackground(Renderer &renderer)
{
	this->backgroundMesh.free(renderer);
	if (this->backgroundTransformBufferID >= 0)
	{
		renderer.freeUniformBuffer(this->backgroundTransformBufferID);
		this->backgroundTransformBufferID = -1;
	}

	for (BackgroundEntry *entry : { &this->morning, &this->afternoon, &this->fog, &this->interior })
	{
		freeSkyBackgroundEntry(*entry, renderer);
	}

	for (BackgroundEntry &flash : this->flashes)
	{
		freeSkyBackgroundEntry(flash, renderer);
	}

	this->flashes.clear();
	for (int *materialInstanceID : { &this->brightMaterialInstanceID, &this->ambientMaterialInstanceID })
	{
		if (*materialInstanceID >= 0)
		{
			renderer.freeMaterialInstance(*materialInstanceID);
			*materialInstanceID = -1;
		}
	}

	this->backgroundDrawCall = RenderDrawCall();
	this->backgroundTextureID = -1;
}

void RenderSkyManager::shutdown(Renderer &renderer)
{
	this->freeObjectBuffers(renderer);
	this->freeBackground(renderer);
}
