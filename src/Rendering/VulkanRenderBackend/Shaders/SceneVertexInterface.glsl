// What the scene vertex shaders are given: the frame's camera (set 0) and the draw's model matrix (set 2, the
// draw's element of a transform buffer through a dynamic offset). They hand the fragment shaders the texture
// coordinate and the world point.
#include "CameraBlock.glsl"

layout(set = 2, binding = 0) uniform Transform
{
	mat4 model;
} transform;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inTexCoord;

layout(location = 0) out vec2 fragTexCoord;
layout(location = 1) out vec3 fragWorldPoint;

void transformVertex()
{
	const vec4 worldPoint = transform.model * vec4(inPosition, 1.0);
	fragTexCoord = inTexCoord;
	fragWorldPoint = worldPoint.xyz;
	gl_Position = camera.viewProjection * worldPoint;
}
