#include "SkyVisibilityManager.h"
#include "SkyInstance.h"

#include "Rendering/RenderCamera.h"

namespace
{
	template <typename Predicate> int markRange(std::vector<uint8_t> &flags, int start, int end, Predicate predicate)
	{
		int count = 0;
		for (int i = start; i < end; i++)
		{
			const bool visible = predicate(i);
			flags[i] = visible ? 1 : 0;
			count += visible ? 1 : 0;
		}

		return count;
	}
} // namespace

void SkyVisibilityManager::update(const RenderCamera &camera, const SkyInstance &skyInst)
{
	this->visibleFlags.assign(static_cast<size_t>(skyInst.getObjectCount()), 0);

	const auto always = [](int) { return true; };
	const auto inFront = [&camera, &skyInst](int index)
	{ return skyInst.getObject(index).transformedDirection.dot(camera.forward) >= MIN_FORWARD_DOT; };

	// A cleared instance has -1 ranges, which mark nothing.
	std::vector<uint8_t> &flags = this->visibleFlags;
	int count = 0;
	count += markRange(flags, skyInst.getLandStart(), skyInst.getLandEnd(), always);
	count += markRange(flags, skyInst.getAirStart(), skyInst.getAirEnd(), always);
	count += markRange(flags, skyInst.getMoonStart(), skyInst.getMoonEnd(), inFront);
	count += markRange(flags, skyInst.getSunStart(), skyInst.getSunEnd(), inFront);
	count += markRange(flags, skyInst.getStarStart(), skyInst.getStarEnd(), inFront);
	count += markRange(flags, skyInst.getLightningStart(), skyInst.getLightningEnd(), always);
	this->visibleCount = count;
}

bool SkyVisibilityManager::isVisible(int objectIndex) const
{
	return (objectIndex >= 0) && (objectIndex < static_cast<int>(this->visibleFlags.size())) && (this->visibleFlags[objectIndex] != 0);
}

int SkyVisibilityManager::getVisibleCount() const
{
	return this->visibleCount;
}
