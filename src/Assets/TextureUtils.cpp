#include <algorithm>
#include <cstddef>
#include <optional>

#include "DovraPaletteName.h"
#include "DovraTextureName.h"
#include "TextureManager.h"
#include "TextureUtils.h"
#include "Math/Color.h"
#include "Math/Rect.h"
#include "Rendering/Renderer.h"

#include "debug/Debug.h"
#include "utilities/Span2D.h"

namespace
{
	const Color TRANSPARENT_BLACK(0, 0, 0, 0);

	// The surface's pixels as 32-bit words; its rows carry no padding.
	Span2D<uint32_t> getPixels(const Surface &surface)
	{
		DebugAssert(surface.getSurface()->pitch == (surface.getWidth() * 4));
		return Span2D<uint32_t>(static_cast<uint32_t*>(surface.getPixels()), surface.getWidth(), surface.getHeight());
	}

	void setPixel(Span2D<uint32_t> pixels, int x, int y, const Color &color)
	{
		pixels.set(x, y, color.toBits());
	}

	// A paletted image as a 32-bit surface with the palette's alpha, so texel 0 blits as transparent.
	Surface makeTileSurface(const TextureBuilder &builder, const Palette &palette)
	{
		const Span2D<const uint8_t> texels = builder.getTexels8();
		Surface surface = Surface::createWithFormat(builder.getWidth(), builder.getHeight());
		DebugAssert(surface.isValid());
		const Span2D<uint32_t> pixels = getPixels(surface);
		for (int y = 0; y < builder.getHeight(); y++)
		{
			for (int x = 0; x < builder.getWidth(); x++)
			{
				setPixel(pixels, x, y, palette[texels.get(x, y)]);
			}
		}

		return surface;
	}

	// Writes the image's palette colours at (dstX, dstY), columns [0, columnCount), no blending.
	void writeColumns(Span2D<uint32_t> pixels, const TextureBuilder &builder, const Palette &palette, int dstX, int dstY, int columnCount)
	{
		const Span2D<const uint8_t> texels = builder.getTexels8();
		for (int y = 0; y < builder.getHeight(); y++)
		{
			for (int x = 0; x < columnCount; x++)
			{
				setPixel(pixels, dstX + x, dstY + y, palette[texels.get(x, y)]);
			}
		}
	}

	void generateParchment(Surface &surface, TextureManager &textureManager)
	{
		const char *paletteName = DovraTextureName::CharacterCreation;
		const std::optional<TextureIdSequence<int>> paletteIDs = textureManager.tryGetPaletteIDs(paletteName);
		if (!paletteIDs.has_value())
		{
			DebugCrashFormat("Couldn't get tile palette ID for \"%s\".", paletteName);
		}

		const char *tilesName = DovraTextureName::Parchment;
		const std::optional<TextureIdSequence<int>> tileIDs = textureManager.tryGetTextureBuilderIDs(tilesName);
		if (!tileIDs.has_value())
		{
			DebugCrashFormat("Couldn't get tiles texture builder IDs for \"%s\".", tilesName);
		}

		const Palette &palette = textureManager.getPalette(paletteIDs->getID(0));
		Surface tiles[9];
		for (int i = 0; i < 9; i++)
		{
			tiles[i] = makeTileSurface(textureManager.getTextureBuilder(tileIDs->getID(i)), palette);
		}

		const Surface &topLeft = tiles[0];
		const Surface &top = tiles[1];
		const Surface &topRight = tiles[2];
		const Surface &left = tiles[3];
		const Surface &middle = tiles[4];
		const Surface &right = tiles[5];
		const Surface &bottomLeft = tiles[6];
		const Surface &bottom = tiles[7];
		const Surface &bottomRight = tiles[8];
		const int width = surface.getWidth();
		const int height = surface.getHeight();

		// A tile without width or height would never advance its loop; it draws nothing instead.
		if ((middle.getWidth() > 0) && (middle.getHeight() > 0))
		{
			for (int y = topLeft.getHeight(); y < (height - topRight.getHeight()); y += middle.getHeight())
			{
				for (int x = topLeft.getWidth(); x < (width - topRight.getWidth()); x += middle.getWidth())
				{
					surface.blit(middle, x, y);
				}
			}
		}

		// Edges and corners clear what they cover first, so middle pixels don't show through their
		// transparent texels.
		if (left.getHeight() > 0)
		{
			for (int y = topLeft.getHeight(); y < (height - bottomLeft.getHeight()); y += left.getHeight())
			{
				surface.fillRect(Rect(0, y, left.getWidth(), left.getHeight()), TRANSPARENT_BLACK);
				surface.fillRect(Rect(width - right.getWidth(), y, right.getWidth(), right.getHeight()), TRANSPARENT_BLACK);
				surface.blit(left, 0, y);
				surface.blit(right, width - right.getWidth(), y);
			}
		}

		if (top.getWidth() > 0)
		{
			for (int x = topLeft.getWidth(); x < (width - topRight.getWidth()); x += top.getWidth())
			{
				surface.fillRect(Rect(x, 0, top.getWidth(), top.getHeight()), TRANSPARENT_BLACK);
				surface.fillRect(Rect(x, height - bottom.getHeight(), bottom.getWidth(), bottom.getHeight()), TRANSPARENT_BLACK);
				surface.blit(top, x, 0);
				surface.blit(bottom, x, height - bottom.getHeight());
			}
		}

		const Int2 topRightPosition(width - topRight.getWidth(), 0);
		const Int2 bottomLeftPosition(0, height - bottomLeft.getHeight());
		const Int2 bottomRightPosition(width - bottomRight.getWidth(), height - bottomRight.getHeight());
		surface.fillRect(Rect(0, 0, topLeft.getWidth(), topLeft.getHeight()), TRANSPARENT_BLACK);
		surface.fillRect(Rect(topRightPosition.x, topRightPosition.y, topRight.getWidth(), topRight.getHeight()), TRANSPARENT_BLACK);
		surface.fillRect(Rect(bottomLeftPosition.x, bottomLeftPosition.y, bottomLeft.getWidth(), bottomLeft.getHeight()), TRANSPARENT_BLACK);
		surface.fillRect(Rect(bottomRightPosition.x, bottomRightPosition.y, bottomRight.getWidth(), bottomRight.getHeight()), TRANSPARENT_BLACK);
		surface.blit(topLeft, 0, 0);
		surface.blit(topRight, topRightPosition.x, topRightPosition.y);
		surface.blit(bottomLeft, bottomLeftPosition.x, bottomLeftPosition.y);
		surface.blit(bottomRight, bottomRightPosition.x, bottomRightPosition.y);
	}

	void generateDark(Span2D<uint32_t> pixels, int width, int height)
	{
		const Color fill(28, 24, 36);
		const Color top(36, 36, 48);
		const Color bottomLeft(12, 12, 24);
		const Color right(56, 69, 77);
		const Color topRight(69, 85, 89);
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				setPixel(pixels, x, y, fill);
			}
		}

		for (int x = 0; x < width; x++)
		{
			setPixel(pixels, x, 0, top);
			setPixel(pixels, x, 1, top);
			setPixel(pixels, x, height - 2, bottomLeft);
			setPixel(pixels, x, height - 1, bottomLeft);
		}

		for (int y = 0; y < height; y++)
		{
			setPixel(pixels, 0, y, bottomLeft);
			setPixel(pixels, 1, y, bottomLeft);
			setPixel(pixels, width - 2, y, right);
			setPixel(pixels, width - 1, y, right);
		}

		setPixel(pixels, 1, 0, top);
		setPixel(pixels, width - 2, 0, top);
		setPixel(pixels, width - 1, 0, topRight);
		setPixel(pixels, width - 2, 1, topRight);
		setPixel(pixels, width - 2, height - 2, top);
		setPixel(pixels, width - 2, height - 1, bottomLeft);
		setPixel(pixels, width - 1, height - 1, top);
	}

	void generateShopkeeperTitle(Span2D<uint32_t> pixels, int width, TextureManager &textureManager)
	{
		const TextureAsset paletteAsset(DovraPaletteName::Default);
		const std::optional<TextureIdSequence<int>> paletteIDs = textureManager.tryGetPaletteIDs(paletteAsset.filename.c_str());
		std::optional<int> paletteID;
		if (paletteIDs.has_value())
		{
			paletteID = paletteIDs->getID(std::max(paletteAsset.index, 0));
		}

		DebugAssert(paletteID.has_value());

		auto getFirstBuilderID = [&textureManager](const char *filename) -> std::optional<int>
		{
			const std::optional<TextureIdSequence<int>> ids = textureManager.tryGetTextureBuilderIDs(filename);
			return ids.has_value() ? std::optional<int>(ids->getID(0)) : std::nullopt;
		};

		const std::optional<int> leftTextureBuilderID = getFirstBuilderID(DovraTextureName::BarterTitleLeft);
		const std::optional<int> middleTextureBuilderID = getFirstBuilderID(DovraTextureName::BarterTitleMiddle);
		const std::optional<int> rightTextureBuilderID = getFirstBuilderID(DovraTextureName::BarterTitleRight);
		DebugAssert(leftTextureBuilderID.has_value());
		DebugAssert(middleTextureBuilderID.has_value());
		DebugAssert(rightTextureBuilderID.has_value());

		const Palette &palette = textureManager.getPalette(*paletteID);
		const TextureBuilder &left = textureManager.getTextureBuilder(*leftTextureBuilderID);
		const TextureBuilder &middle = textureManager.getTextureBuilder(*middleTextureBuilderID);
		const TextureBuilder &right = textureManager.getTextureBuilder(*rightTextureBuilderID);

		writeColumns(pixels, left, palette, 0, 0, left.getWidth());

		// A middle image without columns would never advance; it draws nothing instead.
		if (middle.getWidth() > 0)
		{
			int x = left.getWidth();
			for (int remaining = width - (left.getWidth() + right.getWidth()); remaining > 0; remaining -= middle.getWidth())
			{
				writeColumns(pixels, middle, palette, x, 0, std::min(middle.getWidth(), remaining));
				x += middle.getWidth();
			}
		}

		writeColumns(pixels, right, palette, width - right.getWidth(), 0, right.getWidth());
	}

	void generatePlayerInventoryHighlight(Span2D<uint32_t> pixels, int width, int height)
	{
		const Color color(199, 32, 0, 255);
		for (int x = 0; x < width; x++)
		{
			setPixel(pixels, x, 0, color);
			setPixel(pixels, x, height - 1, color);
		}

		for (int y = 0; y < height; y++)
		{
			setPixel(pixels, 0, y, color);
			setPixel(pixels, width - 1, y, color);
		}
	}

	void generateCustom1(Span2D<uint32_t> pixels, int width, int height)
	{
		const Color fill(85, 85, 97);
		const Color light(125, 125, 145);
		const Color dark(40, 40, 48);
		for (int y = 0; y < height; y++)
		{
			for (int x = 0; x < width; x++)
			{
				setPixel(pixels, x, y, fill);
			}
		}

		for (int x = 0; x < width; x++)
		{
			setPixel(pixels, x, 0, light);
			setPixel(pixels, x, height - 1, dark);
		}

		for (int y = 0; y < height; y++)
		{
			setPixel(pixels, 0, y, dark);
			setPixel(pixels, width - 1, y, light);
		}

		setPixel(pixels, 0, 0, fill);
		setPixel(pixels, width - 1, height - 1, fill);
	}
}

namespace TextureUtils
{
	Surface generate(UiTexturePatternType type, int width, int height, TextureManager &textureManager)
	{
		switch (type)
		{
		case UiTexturePatternType::Parchment:
			static_assert(MIN_PARCHMENT_SIZE == 40, "The fatal lines name the minimum.");
			DebugAssert(width >= 40);
			DebugAssert(height >= 40);
			break;
		case UiTexturePatternType::Dark:
			DebugAssert(width >= 4);
			DebugAssert(height >= 4);
			break;
		case UiTexturePatternType::ShopkeeperTitle:
			DebugAssert(width >= (6 + 6));
			DebugAssert(height == 20);
			break;
		case UiTexturePatternType::PlayerInventoryHighlight:
			DebugAssert(width >= 2);
			DebugAssert(height >= 2);
			break;
		case UiTexturePatternType::Custom1:
			DebugAssert(width >= 3);
			DebugAssert(height >= 3);
			break;
		default:
			DebugCrash("Unrecognized pattern type.");
		}

		Surface surface = Surface::createWithFormat(width, height);
		DebugAssert(surface.isValid());
		surface.fillRect(Rect(width, height), TRANSPARENT_BLACK);
		const Span2D<uint32_t> pixels = getPixels(surface);

		switch (type)
		{
		case UiTexturePatternType::Parchment:
			generateParchment(surface, textureManager);
			break;
		case UiTexturePatternType::Dark:
			generateDark(pixels, width, height);
			break;
		case UiTexturePatternType::ShopkeeperTitle:
			generateShopkeeperTitle(pixels, width, textureManager);
			break;
		case UiTexturePatternType::PlayerInventoryHighlight:
			generatePlayerInventoryHighlight(pixels, width, height);
			break;
		case UiTexturePatternType::Custom1:
			generateCustom1(pixels, width, height);
			break;
		}

		return surface;
	}

	Buffer<TextureAsset> makeTextureAssets(const std::string &filename, TextureManager &textureManager)
	{
		const std::optional<int> metadataID = textureManager.tryGetMetadataID(filename.c_str());
		if (!metadataID.has_value())
		{
			DebugLogErrorFormat("Couldn't get texture file metadata for \"%s\".", filename.c_str());
			return Buffer<TextureAsset>();
		}

		const TextureFileMetadata &metadata = textureManager.getMetadata(*metadataID);
		Buffer<TextureAsset> assets(metadata.getTextureCount());
		for (int i = 0; i < metadata.getTextureCount(); i++)
		{
			assets[i] = TextureAsset(metadata.getFilename(), i);
		}

		return assets;
	}

	bool tryAllocUiTexture(const TextureAsset &textureAsset, const TextureAsset &paletteAsset, TextureManager &textureManager,
		Renderer &renderer, int *outID)
	{
		DebugAssert(outID != nullptr);

		const std::optional<TextureIdSequence<int>> paletteIDs = textureManager.tryGetPaletteIDs(paletteAsset.filename.c_str());
		if (!paletteIDs.has_value())
		{
			DebugLogErrorFormat("Couldn't get palette ID for \"%s\".", paletteAsset.filename.c_str());
			return false;
		}

		const int paletteID = paletteIDs->getID(std::max(paletteAsset.index, 0));

		const char *textureName = textureAsset.filename.c_str();
		const std::optional<TextureIdSequence<int>> textureBuilderIDs = textureManager.tryGetTextureBuilderIDs(textureName);
		if (!textureBuilderIDs.has_value())
		{
			DebugLogErrorFormat("Couldn't get texture builder ID for \"%s\".", textureName);
			return false;
		}

		const int textureBuilderID = textureBuilderIDs->getID(std::max(textureAsset.index, 0));
		const TextureBuilder &textureBuilder = textureManager.getTextureBuilder(textureBuilderID);

		// The fill maps one byte to one texel.
		DebugAssert(textureBuilder.getBytesPerTexel() == 1);

		const int id = renderer.createUiTexture(textureBuilder.getWidth(), textureBuilder.getHeight());
		if (id < 0)
		{
			DebugLogErrorFormat("Couldn't create UI texture for \"%s\".", textureName);
			return false;
		}

		const Buffer<uint8_t> &texels = textureBuilder.getTexels();
		const Span<const std::byte> texelBytes(reinterpret_cast<const std::byte*>(texels.get()), texels.getCount());
		const Palette &palette = textureManager.getPalette(paletteID);
		if (!renderer.populateUiTexture(id, texelBytes, &palette))
		{
			// A texture of undefined texels is of no use to the caller.
			DebugLogErrorFormat("Couldn't populate UI texture for \"%s\".", textureName);
			renderer.freeUiTexture(id);
			return false;
		}

		*outID = id;
		return true;
	}
}
