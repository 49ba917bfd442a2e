#include <atomic>

#include "DrawCallCache.h"
#include "RasterizerFrame.h"
#include "RasterizerInstances.h"
#include "SoftwareObjectTexture.h"

namespace
{
	std::atomic<bool> rasterizerUsesAvx2 { RasterizerInstances::hasAvx2() };
}

bool RasterizerInstances::usesAvx2()
{
	return rasterizerUsesAvx2.load(std::memory_order_relaxed);
}

void RasterizerInstances::setUsesAvx2(bool value)
{
	rasterizerUsesAvx2.store(value && RasterizerInstances::hasAvx2(), std::memory_order_relaxed);
}

bool RasterizerInstances::hasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_cpu_init();
	return __builtin_cpu_supports("avx2");
#else
	return false;
#endif
}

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
	case FragmentShaderType::OpaqueWithAlphaTestLayer:
		return rasterizePerPixelOpaqueWithAlphaTestLayer;
	case FragmentShaderType::OpaqueScreenSpaceAnimation:
		return rasterizePerPixelOpaqueScreenSpaceAnimation;
	case FragmentShaderType::OpaqueScreenSpaceAnimationWithAlphaTestLayer:
		return rasterizePerPixelOpaqueScreenSpaceAnimationWithAlphaTestLayer;
	case FragmentShaderType::AlphaTested:
		return rasterizePerPixelAlphaTested;
	case FragmentShaderType::AlphaTestedWithVariableTexCoordUMin:
		return rasterizePerPixelAlphaTestedWithVariableTexCoordUMin;
	case FragmentShaderType::AlphaTestedWithVariableTexCoordVMin:
		return rasterizePerPixelAlphaTestedWithVariableTexCoordVMin;
	case FragmentShaderType::AlphaTestedWithPaletteIndexLookup:
		return rasterizePerPixelAlphaTestedWithPaletteIndexLookup;
	case FragmentShaderType::AlphaTestedWithLightLevelOpacity:
		return rasterizePerPixelAlphaTestedWithLightLevelOpacity;
	case FragmentShaderType::AlphaTestedWithPreviousBrightnessLimit:
		return rasterizePerPixelAlphaTestedWithPreviousBrightnessLimit;
	case FragmentShaderType::AlphaTestedWithHorizonMirrorFirstPass:
		return rasterizePerPixelAlphaTestedWithHorizonMirrorFirstPass;
	case FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass:
		return rasterizePerPixelAlphaTestedWithHorizonMirrorSecondPass;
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

RasterizerCounters RasterizerInstances::rasterizeEntry(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
	const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY)
{
	const Function function = RasterizerInstances::find(drawCall);
	return (function != nullptr) ? function(frame, drawCall, inputCache, bin, entry, binX, binY) : RasterizerCounters();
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

bool RasterizerInstances::readsSkyTexture(const DrawCallCache &drawCall)
{
	return drawCall.fragmentShaderType == FragmentShaderType::AlphaTestedWithHorizonMirrorSecondPass;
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
