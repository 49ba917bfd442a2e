// The frame's camera, set 0 binding 0 of the scene and light-binning layouts: the view-projection matrix, then
// the camera point and its axes, each four floats.
layout(set = 0, binding = 0) uniform Camera
{
	mat4 viewProjection;
	vec4 point;
	vec4 forward;
	vec4 forwardScaled; // Forward times the zoom.
	vec4 right;
	vec4 rightScaled; // Right times the aspect ratio.
	vec4 up;
	vec4 upScaled; // Up divided by the tall-pixel ratio.
} camera;
