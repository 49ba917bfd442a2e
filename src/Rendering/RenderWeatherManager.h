#ifndef RENDER_WEATHER_MANAGER_H
#define RENDER_WEATHER_MANAGER_H

#include <array>
#include <cstdint>
#include <vector>

#include "Math/Matrix4.h"
#include "RenderDrawCall.h"
#include "RenderMeshBuffers.h"

#include "utilities/Buffer.h"
#include "utilities/Span.h"

class ExeData;
class Renderer;
class TextureManager;
class WeatherInstance;

struct RenderCamera;

// Draws the weather: raindrops and snowflakes as small quads on the view rectangle, and a full-view fog layer
// whose light levels the fog routine recomputes every frame. Every weather draw shares one fully lit material
// instance.
class RenderWeatherManager
{
public:
	static constexpr double RAINDROP_WIDTH = 0.03;
	static constexpr double RAINDROP_HEIGHT = 0.08;
	static constexpr uint8_t SNOWFLAKE_PALETTE_INDEX = 16;
	static constexpr double FOG_STEP_SECONDS = 0.04;
	static constexpr uint16_t FOG_STEPS_PER_TICK = 4;

private:
	RenderMeshBuffers particleMesh;
	RenderMeshBuffers fogMesh;
	int rainTransformBufferID;
	int snowTransformBufferID;
	int fogTransformBufferID;
	int rainTextureID;
	std::array<int, 3> snowTextureIDs;
	int fogTextureID;
	int rainMaterialID;
	std::array<int, 3> snowMaterialIDs;
	int fogMaterialID;
	int materialInstanceID;
	std::vector<uint16_t> fogTxt; // FOG.TXT, 128 x 128 words.
	Buffer<uint8_t> fogLgt;       // FOG.LGT.
	std::vector<uint8_t> fogTexels;
	double fogSeconds; // Towards the next step.
	uint16_t fogStep;
	std::vector<Matrix4d> rainMatrices, snowMatrices;
	std::vector<RenderDrawCall> rainDrawCalls, snowDrawCalls;
	RenderDrawCall fogDrawCall;

	bool initMeshes(Renderer &renderer);
	bool initUniformBuffers(Renderer &renderer);
	bool initTextures(TextureManager &textureManager, Renderer &renderer);
	void initMaterials(Renderer &renderer);
	void updateFog(const RenderCamera &camera, double dt, const ExeData &exeData, const Matrix4d &rotation, Renderer &renderer);

public:
	RenderWeatherManager();

	// The rotation that turns a weather quad's face (normal -x) toward the eye.
	static Matrix4d makeBillboardRotation(double yawDegrees, double pitchDegrees);

	// The fog routine's view direction (0..511) for the player's yaw in degrees.
	static uint16_t getFogDirectionIndex(double yawDegrees);

	// False after the failed group's message, with everything made so far freed.
	bool init(TextureManager &textureManager, Renderer &renderer);

	// Rebuilds this frame's draw calls from the weather instance; dt advances the fog's animation.
	void update(const WeatherInstance &weatherInst, const RenderCamera &camera, double dt, const ExeData &exeData, Renderer &renderer);

	// This frame's draw calls; empty when the weather has none of the kind.
	Span<const RenderDrawCall> getRainDrawCalls() const;
	Span<const RenderDrawCall> getSnowDrawCalls() const;
	Span<const RenderDrawCall> getFogDrawCalls() const;
	int getFogTextureID() const;
	uint16_t getFogStep() const;

	void freeParticleBuffers(Renderer &renderer);
	void freeFogBuffers(Renderer &renderer);
	void shutdown(Renderer &renderer);
};

#endif
