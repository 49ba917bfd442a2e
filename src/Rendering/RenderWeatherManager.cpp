#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#include "Assets/ExeData.h"
#include "Assets/TextureBuilder.h"
#include "Assets/TextureManager.h"
#include "DovraRenderUtils.h"
#include "FogState.h"
#include "Math/Constants.h"
#include "RenderCamera.h"
#include "RenderWeatherManager.h"
#include "Renderer.h"
#include "Weather/DovraWeatherUtils.h"
#include "Weather/WeatherInstance.h"

#include "debug/Debug.h"

namespace
{
	constexpr double WeatherQuadNormals[] = { -1.0, 0.0, 0.0, -1.0, 0.0, 0.0, -1.0, 0.0, 0.0, -1.0, 0.0, 0.0 };
	constexpr double WeatherQuadTexCoords[] = { 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 0.0 };
	constexpr int WeatherQuadIndices[] = { 0, 1, 2, 2, 3, 0 };
	constexpr double WeatherParticlePositions[] = { 0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, -1.0, 1.0, 0.0, 0.0, 1.0 };
	constexpr double WeatherFogPositions[] = { 0.0, 0.0, 0.0, 0.0, -2.0, 0.0, 0.0, -2.0, 2.0, 0.0, 0.0, 2.0 };
	constexpr const char *FOG_TXT_FILENAME = "FOG.TXT";
	constexpr const char *FOG_LGT_FILENAME = "FOG.LGT";

	template <typename T, size_t N> Span<const T> makeWeatherSpan(const T (&values)[N])
	{
		return Span<const T>(values, static_cast<int>(N));
	}

	int createWeatherTransformBuffer(int matrixCount, Renderer &renderer)
	{
		const bool isFourByteFloat = renderer.getBytesPerFloat() == 4;
		return renderer.createUniformBuffer(matrixCount, isFourByteFloat ? 64 : 128, isFourByteFloat ? 4 : 8);
	}

	void freeWeatherUniformBuffer(int &id, Renderer &renderer)
	{
		if (id >= 0)
		{
			renderer.freeUniformBuffer(id);
			id = -1;
		}
	}

	void freeWeatherTexture(int &id, Renderer &renderer)
	{
		if (id >= 0)
		{
			renderer.freeObjectTexture(id);
			id = -1;
		}
	}

	void freeWeatherMaterial(int &id, Renderer &renderer)
	{
		if (id >= 0)
		{
			renderer.freeMaterial(id);
			id = -1;
		}
	}

	RenderDrawCall makeWeatherDrawCall(int transformBufferID, int transformIndex, const RenderMeshBuffers &mesh, int materialID,
	                                   int materialInstanceID, int multipassType)
	{
		RenderDrawCall drawCall;
		drawCall.transformBufferID = transformBufferID;
		drawCall.transformIndex = transformIndex;
		drawCall.positionBufferID = mesh.positionBufferID;
		drawCall.normalBufferID = mesh.normalBufferID;
		drawCall.texCoordBufferID = mesh.texCoordBufferID;
		drawCall.indexBufferID = mesh.indexBufferID;
		drawCall.materialID = materialID;
		drawCall.materialInstanceID = materialInstanceID;
		drawCall.multipassType = multipassType;
		return drawCall;
	}

	// The particle's model matrix: hanging from its anchor on the view rectangle one zoom distance ahead.
	Matrix4d makeWeatherParticleMatrix(const Double2 &screenPoint, double width, double height, const RenderCamera &camera,
	                                   const Matrix4d &rotation)
	{
		const Double3 anchor = camera.floatingWorldPoint + camera.forwardScaled + (camera.rightScaled * ((2.0 * screenPoint.x) - 1.0)) +
		                       (camera.upScaled * (1.0 - (2.0 * screenPoint.y)));
		return Matrix4d::translation(anchor.x, anchor.y, anchor.z) * rotation * Matrix4d::scale(1.0, height, width);
	}
} // namespace

RenderWeatherManager::RenderWeatherManager()
{
	this->rainTransformBufferID = -1;
	this->snowTransformBufferID = -1;
	this->fogTransformBufferID = -1;
	this->rainTextureID = -1;
	this->snowTextureIDs.fill(-1);
	this->fogTextureID = -1;
	this->rainMaterialID = -1;
	this->snowMaterialIDs.fill(-1);
	this->fogMaterialID = -1;
	this->materialInstanceID = -1;
	this->fogSeconds = 0.0;
	this->fogStep = 0;
}

Matrix4d RenderWeatherManager::makeBillboardRotation(double yawDegrees, double pitchDegrees)
{
	const double theta = (90.0 - yawDegrees) * Constants::DEG_TO_RAD;
	const double phi = pitchDegrees * Constants::DEG_TO_RAD;
	return Matrix4d::yRotation(-theta) * Matrix4d::zRotation(phi);
}

uint16_t RenderWeatherManager::getFogDirectionIndex(double yawDegrees)
{
	const double yawRadians = yawDegrees * Constants::DEG_TO_RAD;
	double angle = std::atan2(-std::sin(yawRadians), -std::cos(yawRadians));
	if (angle < 0.0)
	{
		angle += Constants::TWO_PI;
	}

	const double turned = std::fmod((3.5 * Constants::PI) - angle, Constants::TWO_PI);
	return static_cast<uint16_t>(std::clamp(static_cast<int>((turned / Constants::TWO_PI) * 512.0), 0, 511));
}

bool RenderWeatherManager::initMeshes(Renderer &renderer)
{
	static constexpr const char *particleMessages[4] = { "Couldn't create vertex position buffer for rain mesh ID.",
		                                                 "Couldn't create vertex normal attribute buffer for rain mesh def.",
		                                                 "Couldn't create vertex tex coord attribute buffer for rain mesh def.",
		                                                 "Couldn't create index buffer for rain mesh def." };
	static constexpr const char *fogMessages[4] = { "Couldn't create position buffer for fog mesh ID.",
		                                            "Couldn't create normal attribute buffer for fog mesh def.",
		                                            "Couldn't create tex coord attribute buffer for fog mesh def.",
		                                            "Couldn't create index buffer for fog mesh def." };
	return this->particleMesh.create(makeWeatherSpan(WeatherParticlePositions), makeWeatherSpan(WeatherQuadNormals),
	                                 makeWeatherSpan(WeatherQuadTexCoords), makeWeatherSpan(WeatherQuadIndices), particleMessages,
	                                 renderer) &&
	       this->fogMesh.create(makeWeatherSpan(WeatherFogPositions), makeWeatherSpan(WeatherQuadNormals),
	                            makeWeatherSpan(WeatherQuadTexCoords), makeWeatherSpan(WeatherQuadIndices), fogMessages, renderer);
}

bool RenderWeatherManager::initUniformBuffers(Renderer &renderer)
{
	this->rainTransformBufferID = createWeatherTransformBuffer(DovraWeatherUtils::RAINDROP_TOTAL_COUNT, renderer);
	if (this->rainTransformBufferID < 0)
	{
		DebugLogError("Couldn't create uniform buffer for raindrops.");
		return false;
	}

	this->snowTransformBufferID = createWeatherTransformBuffer(DovraWeatherUtils::SNOWFLAKE_TOTAL_COUNT, renderer);
	if (this->snowTransformBufferID < 0)
	{
		DebugLogError("Couldn't create uniform buffer for snowflakes.");
		return false;
	}

	this->fogTransformBufferID = createWeatherTransformBuffer(1, renderer);
	if (this->fogTransformBufferID < 0)
	{
		DebugLogError("Couldn't create uniform buffer for fog.");
		return false;
	}

	const Matrix4d identity = Matrix4d::identity();
	renderer.populateUniformBufferMatrix4s(this->fogTransformBufferID, Span<const Matrix4d>(&identity, 1));
	return true;
}

bool RenderWeatherManager::initTextures(TextureManager &textureManager, Renderer &renderer)
{
	this->rainTextureID =
	    renderer.createObjectTexture(DovraRenderUtils::RAINDROP_TEXTURE_WIDTH, DovraRenderUtils::RAINDROP_TEXTURE_HEIGHT, 1);
	if (this->rainTextureID < 0)
	{
		DebugLogError("Couldn't create rain object texture.");
		return false;
	}

	if (!renderer.populateObjectTexture8Bit(this->rainTextureID, makeWeatherSpan(DovraRenderUtils::RAINDROP_TEXELS)))
	{
		DebugLogError("Couldn't populate rain object texture.");
		return false;
	}

	for (int i = 0; i < static_cast<int>(std::size(DovraRenderUtils::SNOWFLAKE_TEXTURE_HEIGHTS)); i++)
	{
		const int size = DovraRenderUtils::SNOWFLAKE_TEXTURE_HEIGHTS[i];
		this->snowTextureIDs[i] = renderer.createObjectTexture(size, size, 1);
		if (this->snowTextureIDs[i] < 0)
		{
			DebugLogErrorFormat("Couldn't create snow object texture %d.", i);
			return false;
		}

		const std::vector<uint8_t> texels(static_cast<size_t>(size * size), SNOWFLAKE_PALETTE_INDEX);
		if (!renderer.populateObjectTexture8Bit(this->snowTextureIDs[i], makeSpan(texels)))
		{
			DebugLogError("Couldn't populate snow object texture.");
			return false;
		}
	}

	// A FOG.TXT of the wrong size fails like a missing one: the fog routine reads all 128 x 128 words.
	const std::optional<TextureIdSequence<int>> fogTxtIDs = textureManager.tryGetTextureBuilderIDs(FOG_TXT_FILENAME);
	const TextureBuilder *fogTxtBuilder = fogTxtIDs.has_value() ? &textureManager.getTextureBuilder(fogTxtIDs->getID(0)) : nullptr;
	if ((fogTxtBuilder == nullptr) || (fogTxtBuilder->getBytesPerTexel() != 2) ||
	    ((fogTxtBuilder->getWidth() * fogTxtBuilder->getHeight()) != DovraRenderUtils::FOG_TXT_SAMPLE_COUNT))
	{
		DebugLogErrorFormat("Couldn't get fog texture builder ID for \"%s\".", FOG_TXT_FILENAME);
		return false;
	}

	const std::optional<TextureIdSequence<int>> fogLgtIDs = textureManager.tryGetTextureBuilderIDs(FOG_LGT_FILENAME);
	const TextureBuilder *fogLgtBuilder = fogLgtIDs.has_value() ? &textureManager.getTextureBuilder(fogLgtIDs->getID(0)) : nullptr;
	if ((fogLgtBuilder == nullptr) || (fogLgtBuilder->getBytesPerTexel() != 1))
	{
		DebugLogErrorFormat("Couldn't get fog light texture builder ID for \"%s\".", FOG_LGT_FILENAME);
		return false;
	}

	this->fogTxt.resize(DovraRenderUtils::FOG_TXT_SAMPLE_COUNT);
	std::memcpy(this->fogTxt.data(), fogTxtBuilder->getTexels().begin(), this->fogTxt.size() * sizeof(uint16_t));
	const Buffer<uint8_t> &lgtTexels = fogLgtBuilder->getTexels();
	this->fogLgt.init(lgtTexels.getCount());
	std::copy(lgtTexels.begin(), lgtTexels.end(), this->fogLgt.begin());

	this->fogTextureID = renderer.createObjectTexture(DovraRenderUtils::FOG_WIDTH, DovraRenderUtils::FOG_HEIGHT, 1);
	if (this->fogTextureID < 0)
	{
		DebugLogError("Couldn't create fog object texture.");
		return false;
	}

	this->fogTexels.assign(static_cast<size_t>(DovraRenderUtils::FOG_WIDTH * DovraRenderUtils::FOG_HEIGHT), 0);
	return true;
}

void RenderWeatherManager::initMaterials(Renderer &renderer)
{
	const auto makeMaterial = [&renderer](FragmentShaderType fragmentShaderType, int textureID)
	{
		RenderMaterialKey key;
		key.init(VertexShaderType::Basic, fragmentShaderType, Span<const int>(&textureID, 1), RenderLightingType::PerMesh, false, false,
		         false);
		return renderer.createMaterial(key);
	};

	this->rainMaterialID = makeMaterial(FragmentShaderType::AlphaTested, this->rainTextureID);
	for (int i = 0; i < static_cast<int>(this->snowTextureIDs.size()); i++)
	{
		this->snowMaterialIDs[i] = makeMaterial(FragmentShaderType::AlphaTested, this->snowTextureIDs[i]);
	}

	this->fogMaterialID = makeMaterial(FragmentShaderType::AlphaTestedWithLightLevelOpacity, this->fogTextureID);
	this->materialInstanceID = renderer.createMaterialInstance();
	if (this->materialInstanceID >= 0)
	{
		renderer.setMaterialInstanceMeshLightPercent(this->materialInstanceID, 1.0);
	}
}

bool RenderWeatherManager::init(TextureManager &textureManager, Renderer &renderer)
{
	if (!this->initMeshes(renderer))
	{
		this->freeParticleBuffers(renderer);
		this->freeFogBuffers(renderer);
		DebugLogError("Couldn't init all weather meshes.");
		return false;
	}

	if (!this->initUniformBuffers(renderer))
	{
		this->freeParticleBuffers(renderer);
		this->freeFogBuffers(renderer);
		DebugLogError("Couldn't init all weather uniform buffers.");
		return false;
	}

	if (!this->initTextures(textureManager, renderer))
	{
		this->freeParticleBuffers(renderer);
		this->freeFogBuffers(renderer);
		DebugLogError("Couldn't init all weather textures.");
		return false;
	}

	this->initMaterials(renderer);
	return true;
}

void RenderWeatherManager::updateFog(const RenderCamera &camera, double dt, const ExeData &exeData, const Matrix4d &rotation,
                                     Renderer &renderer)
{
	this->fogSeconds += dt;
	if (this->fogSeconds >= FOG_STEP_SECONDS)
	{
		this->fogSeconds = std::fmod(this->fogSeconds, FOG_STEP_SECONDS);
		this->fogStep = static_cast<uint16_t>(this->fogStep + FOG_STEPS_PER_TICK);
	}

	FogState fogState;
	fogState.fogX = static_cast<uint16_t>(static_cast<int64_t>(camera.worldPoint.z * 128.0));
	fogState.fogZ = static_cast<uint16_t>(static_cast<int64_t>(camera.worldPoint.x * 128.0));
	fogState.directionIndex = getFogDirectionIndex(camera.yaw);
	fogState.phase = this->fogStep;

	DovraRenderUtils::populateFogTexture(
	    fogState, makeSpan(this->fogTxt), this->fogLgt, exeData,
	    Span2D<uint8_t>(this->fogTexels.data(), DovraRenderUtils::FOG_WIDTH, DovraRenderUtils::FOG_HEIGHT));
	if (!renderer.populateObjectTexture8Bit(this->fogTextureID, makeSpan(this->fogTexels)))
	{
		DebugLogError("Couldn't lock fog texture for updating.");
		return;
	}

	const Double3 corner =
	    camera.floatingWorldPoint + (camera.forwardScaled * 2.0) - (camera.rightScaled * 2.0) + (camera.upScaledRecip * 2.0);
	const Matrix4d fogMatrix = Matrix4d::translation(corner.x, corner.y, corner.z) * rotation *
	                           Matrix4d::scale(1.0, 2.0 / camera.tallPixelRatio, 2.0 * camera.aspectRatio);
	renderer.populateUniformBufferMatrix4s(this->fogTransformBufferID, Span<const Matrix4d>(&fogMatrix, 1));
	this->fogDrawCall = makeWeatherDrawCall(this->fogTransformBufferID, 0, this->fogMesh, this->fogMaterialID, this->materialInstanceID, 2);
}

void RenderWeatherManager::update(const WeatherInstance &weatherInst, const RenderCamera &camera, double dt, const ExeData &exeData,
                                  Renderer &renderer)
{
	this->rainDrawCalls.clear();
	this->snowDrawCalls.clear();
	this->fogDrawCall = RenderDrawCall();

	const Matrix4d rotation = makeBillboardRotation(camera.yaw, camera.pitch);
	if (weatherInst.hasRain() && (this->rainTransformBufferID >= 0))
	{
		const Buffer<Double2> &particles = weatherInst.getRain().particles;
		DebugAssert(particles.getCount() == DovraWeatherUtils::RAINDROP_TOTAL_COUNT);
		this->rainMatrices.resize(static_cast<size_t>(particles.getCount()));
		for (int i = 0; i < particles.getCount(); i++)
		{
			this->rainMatrices[i] = makeWeatherParticleMatrix(particles[i], RAINDROP_WIDTH, RAINDROP_HEIGHT, camera, rotation);
			this->rainDrawCalls.emplace_back(
			    makeWeatherDrawCall(this->rainTransformBufferID, i, this->particleMesh, this->rainMaterialID, this->materialInstanceID, 0));
		}

		renderer.populateUniformBufferMatrix4s(this->rainTransformBufferID, makeSpan(this->rainMatrices));
	}

	if (weatherInst.hasSnow() && (this->snowTransformBufferID >= 0))
	{
		const Buffer<Double2> &particles = weatherInst.getSnow().particles;
		DebugAssert(particles.getCount() == DovraWeatherUtils::SNOWFLAKE_TOTAL_COUNT);
		this->snowMatrices.resize(static_cast<size_t>(particles.getCount()));
		for (int i = 0; i < particles.getCount(); i++)
		{
			const int group = (i < DovraWeatherUtils::SNOWFLAKE_FAST_COUNT)                                                 ? 0
			                  : (i < (DovraWeatherUtils::SNOWFLAKE_FAST_COUNT + DovraWeatherUtils::SNOWFLAKE_MEDIUM_COUNT)) ? 1
			                                                                                                                : 2;
			const double size = DovraRenderUtils::SNOWFLAKE_TEXTURE_HEIGHTS[group] / 100.0;
			this->snowMatrices[i] = makeWeatherParticleMatrix(particles[i], size, size, camera, rotation);
			this->snowDrawCalls.emplace_back(makeWeatherDrawCall(this->snowTransformBufferID, i, this->particleMesh,
			                                                     this->snowMaterialIDs[group], this->materialInstanceID, 0));
		}

		renderer.populateUniformBufferMatrix4s(this->snowTransformBufferID, makeSpan(this->snowMatrices));
	}

	if (weatherInst.hasHeavyFog() && (this->fogTextureID >= 0))
	{
		this->updateFog(camera, dt, exeData, rotation, renderer);
	}
}

Span<const RenderDrawCall> RenderWeatherManager::getRainDrawCalls() const
{
	return makeSpan(this->rainDrawCalls);
}

Span<const RenderDrawCall> RenderWeatherManager::getSnowDrawCalls() const
{
	return makeSpan(this->snowDrawCalls);
}

Span<const RenderDrawCall> RenderWeatherManager::getFogDrawCalls() const
{
	return Span<const RenderDrawCall>(&this->fogDrawCall, (this->fogDrawCall.materialID >= 0) ? 1 : 0);
}

int RenderWeatherManager::getFogTextureID() const
{
	return this->fogTextureID;
}

uint16_t RenderWeatherManager::getFogStep() const
{
	return this->fogStep;
}

void RenderWeatherManager::freeParticleBuffers(Renderer &renderer)
{
	this->particleMesh.free(renderer);
	freeWeatherUniformBuffer(this->rainTransformBufferID, renderer);
	freeWeatherUniformBuffer(this->snowTransformBufferID, renderer);
	freeWeatherTexture(this->rainTextureID, renderer);
	freeWeatherMaterial(this->rainMaterialID, renderer);
	for (int i = 0; i < static_cast<int>(this->snowTextureIDs.size()); i++)
	{
		freeWeatherTexture(this->snowTextureIDs[i], renderer);
		freeWeatherMaterial(this->snowMaterialIDs[i], renderer);
	}
}

void RenderWeatherManager::freeFogBuffers(Renderer &renderer)
{
	this->fogMesh.free(renderer);
	freeWeatherUniformBuffer(this->fogTransformBufferID, renderer);
	freeWeatherTexture(this->fogTextureID, renderer);
	freeWeatherMaterial(this->fogMaterialID, renderer);
}

void RenderWeatherManager::shutdown(Renderer &renderer)
{
	this->freeParticleBuffers(renderer);
	this->freeFogBuffers(renderer);
	this->rainDrawCalls.clear();
	this->snowDrawCalls.clear();
	this->fogDrawCall = RenderDrawCall();
	if (this->materialInstanceID >= 0)
	{
		renderer.freeMaterialInstance(this->materialInstanceID);
		this->materialInstanceID = -1;
	}
}
