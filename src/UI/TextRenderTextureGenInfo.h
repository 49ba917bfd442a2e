#ifndef TEXT_RENDER_TEXTURE_GEN_INFO_H
#define TEXT_RENDER_TEXTURE_GEN_INFO_H

// The texture size a text needs in a font.
struct TextRenderTextureGenInfo
{
	int width, height;

	TextRenderTextureGenInfo()
		: width(0), height(0) { }

	TextRenderTextureGenInfo(int width, int height)
		: width(width), height(height) { }
};

#endif
