#ifndef RENDER_SHADER_UTILS_H
#define RENDER_SHADER_UTILS_H

enum class VertexShaderType
{
	Basic = 0,
	Entity = 1,
	UI = 2
};

enum class FragmentShaderType
{
	Opaque = 0,
	OpaqueWithAlphaTestLayer = 1,
	OpaqueScreenSpaceAnimation = 2,
	OpaqueScreenSpaceAnimationWithAlphaTestLayer = 3,
	AlphaTested = 4,
	AlphaTestedWithVariableTexCoordUMin = 5,
	AlphaTestedWithVariableTexCoordVMin = 6,
	AlphaTestedWithPaletteIndexLookup = 7,
	AlphaTestedWithLightLevelOpacity = 8,
	AlphaTestedWithPreviousBrightnessLimit = 9,
	AlphaTestedWithHorizonMirrorFirstPass = 10,
	AlphaTestedWithHorizonMirrorSecondPass = 11,
	UiTexture = 12
};

namespace RenderShaderUtils
{
	constexpr int VERTEX_SHADER_TYPE_COUNT = 3;
	constexpr int FRAGMENT_SHADER_TYPE_COUNT = 13;

	// Each kind's name, which is also its shader file name without folder and extension.
	// An unknown value gives null.
	const char *getVertexShaderName(VertexShaderType type);
	const char *getFragmentShaderName(FragmentShaderType type);

	// Whether the kind reads the frame's screen-space animation percent.
	bool isScreenSpaceAnimation(FragmentShaderType type);
}

#endif
