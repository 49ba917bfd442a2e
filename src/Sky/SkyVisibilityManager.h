#ifndef SKY_VISIBILITY_MANAGER_H
#define SKY_VISIBILITY_MANAGER_H

#include <cstdint>
#include <vector>

class SkyInstance;

struct RenderCamera;

// Which sky objects are worth drawing this frame: land, air and lightning always; moons, sun and stars
// unless they are well behind the camera.
class SkyVisibilityManager
{
private:
	// One flag per object index: the sky has thousands of stars, and a flag array is rebuilt and read far
	// faster each frame than a hash set.
	std::vector<uint8_t> visibleFlags;
	int visibleCount = 0;

public:
	// Slightly behind the camera still counts, so that objects at the edge of a wide view don't pop.
	static constexpr double MIN_FORWARD_DOT = -0.1;

	void update(const RenderCamera &camera, const SkyInstance &skyInst);

	bool isVisible(int objectIndex) const;
	int getVisibleCount() const;
};

#endif
