// The material instance's values in push order: the mesh light percent, then the tex-coord anim percent in the
// kinds that take one (those define MATERIAL_TEX_COORD_ANIM_PERCENT first).
layout(push_constant) uniform MaterialPushConstants
{
	float meshLightPercent;
#ifdef MATERIAL_TEX_COORD_ANIM_PERCENT
	float texCoordAnimPercent;
#endif
} materialPushConstants;
