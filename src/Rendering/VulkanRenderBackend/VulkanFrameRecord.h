#ifndef VULKAN_FRAME_RECORD_H
#define VULKAN_FRAME_RECORD_H

#include "VulkanApi.h"

// What the last recorded frame did with its scene and UI, for tests and tools: the GPU's own work can't be
// observed from outside except through the images it leaves.
struct VulkanFrameRecord
{
	bool drewScene = false; // The scene passes and the conversion were recorded.
	int scenePassCount = 0;
	int colorBufferCopyCount = 0;
	int finalColorBufferIndex = 0; // The colour buffer the conversion read.
	int pipelineBindCount = 0;
	int indexBufferBindCount = 0;
	int drawnCallCount = 0; // Scene draw calls recorded; ones naming dead resources are skipped.
	int drawnUiElementCount = 0;
	vk::Rect2D uiClearRect; // Zero-sized when the UI pass cleared nothing.
	float lastPushConstants[2] = {}; // Of the last scene draw.
	int lastPushConstantCount = 0;
};

#endif
