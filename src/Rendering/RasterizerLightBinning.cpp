#include "RasterizerFrame.h"
#include "RasterizerLightBinning.h"
#include "RendererUtils.h"

#include "Math/BoundingBox3D.h"

void RasterizerLightBinning::fillLightBins(RasterizerFrame &frame, int workerIndex, int workerCount)
{
	Buffer2D<LightBin> &lightBins = frame.lightBins;
	const int gridWidth = lightBins.getWidth();
	const int binCount = gridWidth * lightBins.getHeight();
	const double frameBufferWidthReal = frame.frameBufferWidthReal;
	const double frameBufferHeightReal = frame.frameBufferHeightReal;
	const RenderCamera &camera = frame.camera;
	for (int binIndex = workerIndex; binIndex < binCount; binIndex += workerCount)
	{
		const int x = binIndex % gridWidth;
		const int y = binIndex / gridWidth;
		LightBin &lightBin = lightBins.get(x, y);
		lightBin.lightIndexCount = 0;
		if (frame.visibleLightCount <= 0)
		{
			continue;
		}

		// The last column and row reach past the frame buffer, so their percents go above 1.
		const int startX = frame.lightBinWidth * x;
		const int startY = frame.lightBinHeight * y;
		Double3 leftDir, rightDir, bottomDir, topDir;
		Double3 leftNormal, rightNormal, bottomNormal, topNormal;
		camera.createFrustumVectors(static_cast<double>(startX) / frameBufferWidthReal,
			static_cast<double>(startX + frame.lightBinWidth) / frameBufferWidthReal, static_cast<double>(startY) / frameBufferHeightReal,
			static_cast<double>(startY + frame.lightBinHeight) / frameBufferHeightReal, &leftDir, &rightDir, &bottomDir, &topDir,
			&leftNormal, &rightNormal, &bottomNormal, &topNormal);

		for (int i = 0; i < frame.visibleLightCount; i++)
		{
			if (lightBin.lightIndexCount >= LightBin::MAX_LIGHTS)
			{
				break;
			}

			const VisibleLight &light = frame.visibleLights[i];
			const double radius = light.endRadius;
			BoundingBox3D box;
			box.init(light.position - Double3(radius, radius, radius), light.position + Double3(radius, radius, radius));

			bool isCompletelyVisible, isCompletelyInvisible;
			RendererUtils::getBBoxVisibilityInFrustum(box, camera.floatingWorldPoint, camera.forward, leftNormal, rightNormal, bottomNormal,
				topNormal, &isCompletelyVisible, &isCompletelyInvisible);
			if (!isCompletelyInvisible)
			{
				lightBin.lightIndices[lightBin.lightIndexCount] = i;
				lightBin.lightIndexCount++;
			}
		}
	}
}
