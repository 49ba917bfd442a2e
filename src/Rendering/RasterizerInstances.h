#ifndef RASTERIZER_INSTANCES_H
#define RASTERIZER_INSTANCES_H

#include "RasterizerCounters.h"
#include "RenderShaderUtils.h"

struct DrawCallCache;
struct RasterizerBin;
struct RasterizerBinEntry;
struct RasterizerFrame;
class RasterizerInputCache;
struct SoftwareObjectTexture;

// The compiled members of the bin rasterizer, one function per lighting type and fragment shader kind, each
// choosing among its depth variants. They are spread over several files to keep compile units small.
namespace RasterizerInstances
{
	using Function = RasterizerCounters(*)(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);

	RasterizerCounters rasterizePerMeshOpaque(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshOpaqueWithAlphaTestLayer(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshOpaqueScreenSpaceAnimation(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshOpaqueScreenSpaceAnimationWithAlphaTestLayer(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshAlphaTested(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshAlphaTestedWithVariableTexCoordUMin(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshAlphaTestedWithVariableTexCoordVMin(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshAlphaTestedWithPaletteIndexLookup(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshAlphaTestedWithLightLevelOpacity(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshAlphaTestedWithPreviousBrightnessLimit(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshAlphaTestedWithHorizonMirrorFirstPass(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerMeshAlphaTestedWithHorizonMirrorSecondPass(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);

	RasterizerCounters rasterizePerPixelOpaque(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelOpaqueWithAlphaTestLayer(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelOpaqueScreenSpaceAnimation(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelOpaqueScreenSpaceAnimationWithAlphaTestLayer(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelAlphaTested(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelAlphaTestedWithVariableTexCoordUMin(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelAlphaTestedWithVariableTexCoordVMin(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelAlphaTestedWithPaletteIndexLookup(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelAlphaTestedWithLightLevelOpacity(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelAlphaTestedWithPreviousBrightnessLimit(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelAlphaTestedWithHorizonMirrorFirstPass(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);
	RasterizerCounters rasterizePerPixelAlphaTestedWithHorizonMirrorSecondPass(RasterizerFrame &frame, const DrawCallCache &drawCall,
		const RasterizerInputCache &inputCache, const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);

	// The per-mesh-lit member for the draw call's fragment shader, or null when none draws it.
	Function findPerMesh(const DrawCallCache &drawCall);

	// The per-pixel-lit member for the draw call's fragment shader, or null when none draws it.
	Function findPerPixel(const DrawCallCache &drawCall);

	// The member for a draw call's lighting type and fragment shader, or null when there is none.
	Function find(const DrawCallCache &drawCall);

	// Whether the members run their AVX2 build, which gives the same bits as the baseline: by default when the
	// processor has AVX2. Set between frames only; asking for AVX2 without it keeps the baseline.
	bool usesAvx2();
	void setUsesAvx2(bool value);
	bool hasAvx2(); // Whether the processor has AVX2 and the system keeps its registers.

	// Draws one bin entry through the member for its draw call; an entry without a member is skipped.
	RasterizerCounters rasterizeEntry(RasterizerFrame &frame, const DrawCallCache &drawCall, const RasterizerInputCache &inputCache,
		const RasterizerBin &bin, const RasterizerBinEntry &entry, int binX, int binY);

	// How many of a draw call's texture IDs its fragment shader kind reads: the first in every kind that is
	// drawn, the second too for layers and palette lookups.
	int getReadTextureCount(FragmentShaderType fragmentShaderType);

	// Whether the colour tables have an entry for every 8-bit value: the palette a colour per index, the light
	// table a column per index and at least one row. The members draw nothing otherwise.
	bool hasUsableColorTables(const SoftwareObjectTexture *palette, const SoftwareObjectTexture *lightTable);

	// Whether the draw call's fragment shader kind reads the frame's sky texture, which must then have a texel.
	bool readsSkyTexture(const DrawCallCache &drawCall);

	// Whether the draw call's pixels read the frame buffers outside their own tile. Such draw calls get
	// batches of their own, drawn by one worker after everything before them is finished.
	bool readsOtherTiles(const DrawCallCache &drawCall);
}

#endif
