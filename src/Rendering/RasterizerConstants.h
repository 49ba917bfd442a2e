#ifndef RASTERIZER_CONSTANTS_H
#define RASTERIZER_CONSTANTS_H

// Fixed sizes of the software rasterizer's per-worker storage.
namespace RasterizerConstants
{
	constexpr int MAX_DRAW_CALL_MESH_TRIANGLES = 1024;
	constexpr int MAX_FRUSTUM_TRIANGLES = 16384; // Set-up triangles per batch, and triangle slots per tile.
	constexpr int TYPICAL_LOOP_UNROLL = 4; // Pixels per block; tile-local bounds are multiples of it.
	constexpr int MAX_WORKER_DRAW_CALLS = 8192; // Draw calls per worker and batch, and entries per tile.
	constexpr int MAX_DRAW_CALL_FRUSTUM_TRIANGLES = 4096; // Clipped triangles held before they are set up.

	// Clipping one triangle by six planes at most doubles the triangles per plane: 1 + 2 + 4 + ... + 64.
	constexpr int CLIP_PLANE_COUNT = 6;
	constexpr int CLIP_LIST_CAPACITY = 127;
	constexpr int MAX_CLIPPED_TRIANGLES = 64; // Results of one triangle.
}

#endif
