#include "DrawCallCache.h"
#include "RasterizerFrame.h"
#include "RasterizerInstances.h"
#include "SoftwareObjectTexture.h"

RasterizerInstances::Function RasterizerInstances::findPerMesh(const DrawCallCache &drawCall)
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

RasterizerInstances::Function RasterizerInstances::findPerPixel(const DrawCallCache &drawCall)
{
	switch (drawCall.fragmentShaderType)
	{
	case FragmentShaderType::Opaque:
		return rasterizePerPixelOpaque;
	case FragmentShaderType::AlphaTested:
		return rasterizePerPixelAlphaTested;
	default:
		return nullptr;
	}
}

RasterizerInstances::Function RasterizerInstances::find(const DrawCallCache &drawCall)
{
	switch (drawCall.lightingType)
	{
	case RenderLightingType::PerMesh:
		return RasterizerInstances::findPerMesh(drawCall);
	case RenderLightingType::PerPixel:
		return RasterizerInstances::findPerPixel(drawCall);
	default:
		return nullptr;
	}
}

void RasterizerInstances::rasterizeEntry(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	const Function function = RasterizerInstances::find(drawCall);
	if (function != nullptr)
	{
		function(frame, drawCall, inputCache, bin, entry, binX, binY);
		return;
	}

	if (drawCall.lightingType == RenderLightingType::PerPixel)
	{
		// Stand-in for the per-pixel kinds that have no member yet: the per-mesh member lit at the frame's
		// ambient level.
		const Function perMeshFunction = RasterizerInstances::findPerMesh(drawCall);
		if (perMeshFunction != nullptr)
		{
			DrawCallCache ambientDrawCall = drawCall;
			ambientDrawCall.meshLightPercent = frame.ambientPercent;
			perMeshFunction(frame, ambientDrawCall, inputCache, bin, entry, binX, binY);
		}
	}
}

int RasterizerInstances::getReadTextureCount(FragmentShaderType fragmentShaderType)
{
	switch (fragmentShaderType)
	{
	case FragmentShaderType::OpaqueWithAlphaTestLayer:
	case FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer:
	case FragmentShaderType::AlphaTestedWithPaletteIndexLookup:
		return 2;
	case FragmentShaderType::Opaque:
	case FragmentShaderType::OpaqueScreenSpaceAnimation:
	case FragmentShaderType::AlphaTested:
	case FragmentShaderType::AlphaTestedWithVariableTexCoordUMin:
	case FragmentShaderType::AlphaTestedWithVariableTexCoordVMin:
	case FragmentShaderType::AlphaTestedWithLightLevelOpacity:
	case FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit:
	case FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass:
	case FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass:
		return 1;
	default:
		return 0;
	}
}

bool RasterizerInstances::readsOtherTiles(const DrawCallCache &drawCall)
{
	return drawCall.fragmentShaderType == FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;
}

bool RasterizerInstances::hasUsableColorTables(const SoftwareObjectTexture *palette, const SoftwareObjectTexture *lightTable)
{
	constexpr int ENTRY_COUNT = 256;
	return (palette != nullptr) && (palette->texels32Bit != nullptr) && (palette->texelCount >= ENTRY_COUNT) && (lightTable != nullptr) &&
		(lightTable->texels8Bit != nullptr) && (lightTable->width >= ENTRY_COUNT) && (lightTable->height >= 1);
}
