#version 450

// The finished scene's palette indices become the palette's colours. The UI's set 1 is not read.
layout(set = 0, binding = 0) uniform usampler2D colorBuffer;
layout(set = 0, binding = 1) uniform usampler2D paletteTexture; // 8-bit RGBA as integers.

layout(location = 0) in vec2 fragTexCoord;

layout(location = 0) out vec4 outColor;

void main()
{
	const uint paletteIndex = texture(colorBuffer, fragTexCoord).r;
	outColor = vec4(vec3(texelFetch(paletteTexture, ivec2(int(paletteIndex), 0), 0).rgb) / 255.0, 1.0);
}
