#version 450

// A unit-square quad placed on a rectangle of the target, both in pixels; Vulkan's y axis points down, as
// window pixels do.
layout(push_constant) uniform UiPushConstants
{
	float rectX;
	float rectY;
	float rectWidth;
	float rectHeight;
	float targetWidth;
	float targetHeight;
} pushConstants;

layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inTexCoord;

layout(location = 0) out vec2 fragTexCoord;

void main()
{
	const vec2 rectPoint = vec2(pushConstants.rectX, pushConstants.rectY) +
		(inPosition * vec2(pushConstants.rectWidth, pushConstants.rectHeight));
	const vec2 targetSize = vec2(pushConstants.targetWidth, pushConstants.targetHeight);
	fragTexCoord = inTexCoord;
	gl_Position = vec4(((rectPoint / targetSize) * 2.0) - 1.0, 0.0, 1.0);
}
