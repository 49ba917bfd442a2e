#ifndef SKY_OBJECT_ANIMATION_INSTANCE_H
#define SKY_OBJECT_ANIMATION_INSTANCE_H

// A looping animation of one sky object.
struct SkyObjectAnimationInstance
{
	double targetSeconds = 0.0; // Period.
	double currentSeconds = 0.0;
	double percentDone = 0.0; // 0 to 1.
	int objectIndex = -1;
};

#endif
