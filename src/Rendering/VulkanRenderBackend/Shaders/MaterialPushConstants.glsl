// The material instance's mesh light percent or tex-coord anim percent, whichever the kind takes.
layout(push_constant) uniform MaterialPushConstants
{
	float percent;
} materialPushConstants;
