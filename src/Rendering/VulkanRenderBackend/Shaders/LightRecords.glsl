// One visible light as the frame packs it: x, y, z, start radius, then start radius squared, end radius,
// end radius squared and 1 / (end radius - start radius).
struct VisibleLight
{
	vec4 pointAndStartRadius;
	vec4 radiusTerms;
};

#define MAX_VISIBLE_LIGHTS 256
#define MAX_LIGHTS_PER_BIN 32
