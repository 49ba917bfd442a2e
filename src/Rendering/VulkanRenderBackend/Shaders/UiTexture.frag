#version 450

// Set 0 (the conversion's) is bound only in frames with a scene, so this reads set 1 alone.
layout(set = 1, binding = 0) uniform sampler2D uiTexture;

layout(location = 0) in vec2 fragTexCoord;

layout(location = 0) out vec4 outColor;

void main()
{
	outColor = texture(uiTexture, fragTexCoord);
}
