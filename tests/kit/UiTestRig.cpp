#include <cstring>
#include <vector>

#include "FontWriter.h"
#include "UI/FontLibrary.h"
#include "UiTestRig.h"

#include "debug/Debug.h"
#include "utilities/Singleton.h"

namespace TestKit
{
	namespace
	{
		std::vector<uint8_t> makeBlockFont(int height)
		{
			const std::vector<std::vector<uint16_t>> rows(FontWriter::STORED_GLYPH_COUNT, std::vector<uint16_t>(height, 0xF000));
			return FontWriter::write(height, rows);
		}
	} // namespace

	UiTestRig::UiTestRig()
	{
		Debug::setMessageBoxEnabled(false);
	}

	UiTestRig::~UiTestRig()
	{
		if (this->renderer != nullptr)
		{
			this->uiManager.shutdown(*this->renderer);
			this->renderer = nullptr;
		}

		Singleton<FontLibrary>::getInstance().clear();
	}

	bool UiTestRig::loadFonts(const GameFolder &folder)
	{
		folder.writeFile(FONT_7, makeBlockFont(7));
		folder.writeFile(FONT_8, makeBlockFont(8));
		const char *const fontNames[] = { FONT_7, FONT_8 };
		FontLibrary &fontLibrary = Singleton<FontLibrary>::getInstance();
		fontLibrary.clear();
		return fontLibrary.init(fontNames, 2);
	}

	bool UiTestRig::init(int windowWidth, int windowHeight)
	{
		if (!loadFonts(this->folder))
		{
			return false;
		}

		return initRecordingRenderer(this->window, this->renderer, this->backend, windowWidth, windowHeight);
	}

	bool UiTestRig::update(double dt)
	{
		return this->uiManager.update(dt, *this->renderer, this->textureManager, this->window.getPixelDimensions(),
		                              this->window.getLetterboxAspectRatio());
	}

	uint32_t UiTestRig::getTexel(int textureID, int x, int y) const
	{
		const RecordingRenderBackend::TextureRecord *texture = this->backend->tryGetUiTexture(textureID);
		DebugAssert(texture != nullptr);
		DebugAssert((x >= 0) && (x < texture->width) && (y >= 0) && (y < texture->height));
		uint32_t texel = 0;
		std::memcpy(&texel, texture->texels.data() + ((static_cast<size_t>(x) + (static_cast<size_t>(y) * texture->width)) * 4), 4);
		return texel;
	}

	int UiTestRig::findFirstInkRow(int textureID) const
	{
		const RecordingRenderBackend::TextureRecord *texture = this->backend->tryGetUiTexture(textureID);
		DebugAssert(texture != nullptr);
		for (int y = 0; y < texture->height; y++)
		{
			for (int x = 0; x < texture->width; x++)
			{
				if (this->getTexel(textureID, x, y) != 0)
				{
					return y;
				}
			}
		}

		return -1;
	}

	int UiTestRig::findLastInkRow(int textureID) const
	{
		const RecordingRenderBackend::TextureRecord *texture = this->backend->tryGetUiTexture(textureID);
		DebugAssert(texture != nullptr);
		for (int y = texture->height - 1; y >= 0; y--)
		{
			for (int x = 0; x < texture->width; x++)
			{
				if (this->getTexel(textureID, x, y) != 0)
				{
					return y;
				}
			}
		}

		return -1;
	}

	int UiTestRig::findFirstInkColumn(int textureID) const
	{
		const RecordingRenderBackend::TextureRecord *texture = this->backend->tryGetUiTexture(textureID);
		DebugAssert(texture != nullptr);
		for (int x = 0; x < texture->width; x++)
		{
			for (int y = 0; y < texture->height; y++)
			{
				if (this->getTexel(textureID, x, y) != 0)
				{
					return x;
				}
			}
		}

		return -1;
	}
} // namespace TestKit
