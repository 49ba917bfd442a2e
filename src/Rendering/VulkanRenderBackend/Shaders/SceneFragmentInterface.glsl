// What every scene fragment shader is given: the frame's data (set 0), the binned lights (set 1) and its
// material (set 3). Set 2 is the vertex shader's. Each writes one palette index.
#include "LightRecords.glsl"

#include "FramebufferDimensionsBlock.glsl"

layout(set = 0, binding = 2) uniform AmbientLight
{
	float percent;
} ambientLight;

layout(set = 0, binding = 3) uniform ScreenSpaceAnimation
{
	float percent;
} screenSpaceAnimation;

layout(set = 0, binding = 4) uniform usampler2D previousColorBuffer; // The scene as it stood before this pass.
layout(set = 0, binding = 5) uniform usampler2D paletteTexture; // 8-bit RGBA as integers.
layout(set = 0, binding = 6) uniform usampler2D lightTableTexture;
layout(set = 0, binding = 7) uniform usampler2D skyBackgroundTexture;

layout(set = 0, binding = 8) uniform HorizonMirror
{
	vec2 point; // In internal frame buffer pixels.
} horizonMirror;

layout(set = 1, binding = 0) uniform VisibleLights
{
	VisibleLight lights[MAX_VISIBLE_LIGHTS];
} visibleLights;

layout(set = 1, binding = 1) readonly buffer LightBins
{
	int lightIndices[]; // MAX_LIGHTS_PER_BIN per bin.
} lightBins;

layout(set = 1, binding = 2) readonly buffer LightBinLightCounts
{
	int lightCounts[];
} lightBinLightCounts;

layout(set = 1, binding = 3) uniform usampler2D ditherTexture;

layout(set = 1, binding = 4) uniform LightBinDimensions
{
	ivec2 binSize;
	ivec2 binCount;
	int visibleLightCount;
	int ditheringMode;
} lightBinDimensions;

layout(set = 3, binding = 0) uniform usampler2D materialTexture0;
layout(set = 3, binding = 1) uniform usampler2D materialTexture1;

// A storage buffer: lavapipe recompiles a shader for each bind of a uniform buffer that steers a branch.
layout(set = 3, binding = 2) readonly buffer LightMode
{
	int mode; // 0 per mesh, 1 per pixel.
} lightMode;

layout(location = 0) in vec2 fragTexCoord;
layout(location = 1) in vec3 fragWorldPoint;

layout(location = 0) out uint outPaletteIndex;
