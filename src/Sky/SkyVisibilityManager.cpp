#include "SkyVisibilityManager.h"
#include "SkyInstance.h"

#include "Rendering/RenderCamera.h"

namespace
{
	template <typename Predicate> void addRange(std::unordered_set<int> &indices, int start, int end, Predicate predicate)
	{
		for (int i = start; i < end; i++)
		{
			if (predicate(i))
			{
				indices.insert(i);
			}
		}
	}
} // namespace

void SkyVisibilityManager::update(const RenderCamera &camera, const SkyInstance &skyInst)
{
	this->visibleObjectIndices.clear();

	const auto always = [](int) { return true; };
	const auto inFront = [&camera, &skyInst](int index)
	{ return skyInst.getObject(index).transformedDirection.dot(camera.forward) >= MIN_FORWARD_DOT; };

	// A cleared instance has -1 ranges, which add nothing.
	addRange(this->visibleObjectIndices, skyInst.getLandStart(), skyInst.getLandEnd(), always);
	addRange(this->visibleObjectIndices, skyInst.getAirStart(), skyInst.getAirEnd(), always);
	addRange(this->visibleObjectIndices, skyInst.getMoonStart(), skyInst.getMoonEnd(), inFront);
	addRange(this->visibleObjectIndices, skyInst.getSunStart(), skyInst.getSunEnd(), inFront);
	addRange(this->visibleObjectIndices, skyInst.getStarStart(), skyInst.getStarEnd(), inFront);
	addRange(this->visibleObjectIndices, skyInst.getLightningStart(), skyInst.getLightningEnd(), always);
}

bool SkyVisibilityManager::isVisible(int objectIndex) const
{
	return this->visibleObjectIndices.find(objectIndex) != this->visibleObjectIndices.end();
}

int SkyVisibilityManager::getVisibleCount() const
{
	return static_cast<int>(this->visibleObjectIndices.size());
}
