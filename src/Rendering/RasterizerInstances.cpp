#include "DrawCallCache.h"
#include "RasterizerInstances.h"

RasterizerInstances::Function RasterizerInstances::find(const DrawCallCache &drawCall)
{
	if (drawCall.lightingType == RenderLightingType::PerMesh)
	{
		switch (drawCall.fragmentShaderType)
		{
		case FragmentShaderType::Opaque:
			return rasterizePerMeshOpaque;
		case FragmentShaderType::OpaqueWithAlphaTestLayer:
			return rasterizePerMeshOpaqueWithAlphaTestLayer;
		case FragmentShaderType::OpaqueScreenSpaceAnimation:
			return rasterizePerMeshOpaqueScreenSpaceAnimation;
		case FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer:
			return rasterizePerMeshOpaqueScreenSpaceAnimationWithAlphaTestLayer;
		case FragmentShaderType::AlphaTested:
			return rasterizePerMeshAlphaTested;
		case FragmentShaderType::AlphaTestedWithVariableTexCoordUMin:
			return rasterizePerMeshAlphaTestedWithVariableTexCoordUMin;
		case FragmentShaderType::AlphaTestedWithVariableTexCoordVMin:
			return rasterizePerMeshAlphaTestedWithVariableTexCoordVMin;
		case FragmentShaderType::AlphaTestedWithPaletteIndexLookup:
			return rasterizePerMeshAlphaTestedWithPaletteIndexLookup;
		case FragmentShaderType::AlphaTestedWithLightLevelOpacity:
			return rasterizePerMeshAlphaTestedWithLightLevelOpacity;
		case FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit:
			return rasterizePerMeshAlphaTestedWithPreviousBrightnessLimit;
		case FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass:
			return rasterizePerMeshAlphaTestedWithHorizonMirrorFirstPass;
		case FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass:
			return rasterizePerMeshAlphaTestedWithHorizonMirrorSecondPass;
		default:
			return nullptr;
		}
	}

	return nullptr;
}
