#include <iterator>

#include "RenderShaderUtils.h"

namespace
{
	constexpr const char *VertexShaderNames[] =
	{
		"Basic",
		"Entity",
		"UI"
	};

	constexpr const char *FragmentShaderNames[] =
	{
		"Opaque",
		"OpaqueWithAlphaTestLayer",
		"OpaqueScreenSpaceAnimation",
		"OpaqueScreenSpaceAnimationWithAlphaTestLayer",
		"AlphaTested",
		"AlphaTestedWithVariableTexCoordUMin",
		"AlphaTestedWithVariableTexCoordVMin",
		"AlphaTestedWithPaletteIndexLookup",
		"AlphaTestedWithLightLevelOpacity",
		"AlphaTestedWithPreviousBrightnessLimit",
		"AlphaTestedWithHorizonMirrorFirstPass",
		"AlphaTestedWithHorizonMirrorSecondPass",
		"UiTexture"
	};

	static_assert(std::size(VertexShaderNames) == RenderShaderUtils::VERTEX_SHADER_TYPE_COUNT);
	static_assert(std::size(FragmentShaderNames) == RenderShaderUtils::FRAGMENT_SHADER_TYPE_COUNT);
}

const char *RenderShaderUtils::getVertexShaderName(VertexShaderType type)
{
	const int index = static_cast<int>(type);
	return ((index >= 0) && (index < VERTEX_SHADER_TYPE_COUNT)) ? VertexShaderNames[index] : nullptr;
}

const char *RenderShaderUtils::getFragmentShaderName(FragmentShaderType type)
{
	const int index = static_cast<int>(type);
	return ((index >= 0) && (index < FRAGMENT_SHADER_TYPE_COUNT)) ? FragmentShaderNames[index] : nullptr;
}

bool RenderShaderUtils::isScreenSpaceAnimation(FragmentShaderType type)
{
	return (type == FragmentShaderType::OpaqueScreenSpaceAnimation) ||
		(type == FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer);
}
