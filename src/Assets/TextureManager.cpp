#include <cstring>
#include <utility>

#include "CFAFile.h"
#include "CIFFile.h"
#include "DFAFile.h"
#include "FLCFile.h"
#include "IMGFile.h"
#include "LGTFile.h"
#include "PaletteLoader.h"
#include "RCIFile.h"
#include "SETFile.h"
#include "TXTFile.h"
#include "TextureManager.h"
#include "UI/Surface.h"

#include "debug/Debug.h"

namespace
{
	TextureBuilder makePaletted(Span2D<const uint8_t> pixels)
	{
		TextureBuilder builder;
		builder.initPaletted(pixels.getWidth(), pixels.getHeight(), pixels.begin());
		return builder;
	}

	// Every output of a file: builders in image order, one size per image and, for the kinds that place
	// their images, one offset per image.
	struct LoadedTextureData
	{
		Buffer<TextureBuilder> builders;
		Buffer<Int2> dimensions;
		Buffer<Int2> offsets;
		std::optional<double> secondsPerFrame;

		void init(int count, bool hasOffsets)
		{
			this->builders.init(count);
			this->dimensions.init(count);
			if (hasOffsets)
			{
				this->offsets.init(count);
			}
		}

		void set(int index, TextureBuilder &&builder)
		{
			this->dimensions[index] = Int2(builder.getWidth(), builder.getHeight());
			this->builders[index] = std::move(builder);
		}
	};

	bool tryLoadBMP(const char *filename, LoadedTextureData &data)
	{
		const Surface surface = Surface::loadBMP(filename);
		if (!surface.isValid())
		{
			DebugLogWarningFormat("Couldn't load .BMP file \"%s\".", filename);
			return false;
		}

		// Rows are copied one by one in case SDL padded them.
		const int width = surface.getWidth();
		const int height = surface.getHeight();
		const SDL_Surface *sdlSurface = surface.getSurface();
		Buffer<uint32_t> pixels(width * height);
		for (int y = 0; y < height; y++)
		{
			const auto *srcRow = static_cast<const uint8_t*>(sdlSurface->pixels) + (static_cast<size_t>(y) * sdlSurface->pitch);
			std::memcpy(pixels.begin() + (y * width), srcRow, static_cast<size_t>(width) * sizeof(uint32_t));
		}

		TextureBuilder builder;
		builder.initTrueColor(width, height, pixels.begin());
		data.init(1, false);
		data.set(0, std::move(builder));
		return true;
	}

	bool tryLoadCFA(const char *filename, LoadedTextureData &data)
	{
		CFAFile cfa;
		if (!cfa.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .CFA file \"%s\".", filename);
			return false;
		}

		data.init(cfa.getFrameCount(), true);
		for (int i = 0; i < cfa.getFrameCount(); i++)
		{
			data.set(i, makePaletted(cfa.getPixels(i)));
			data.offsets[i] = Int2(cfa.getXOffset(), cfa.getYOffset());
		}

		return true;
	}

	bool tryLoadCIF(const char *filename, LoadedTextureData &data)
	{
		CIFFile cif;
		if (!cif.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .CIF file \"%s\".", filename);
			return false;
		}

		data.init(cif.getImageCount(), true);
		for (int i = 0; i < cif.getImageCount(); i++)
		{
			data.set(i, makePaletted(cif.getPixels(i)));
			data.offsets[i] = cif.getOffset(i);
		}

		return true;
	}

	bool tryLoadDFA(const char *filename, LoadedTextureData &data)
	{
		DFAFile dfa;
		if (!dfa.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .DFA file \"%s\".", filename);
			return false;
		}

		data.init(dfa.getFrameCount(), false);
		for (int i = 0; i < dfa.getFrameCount(); i++)
		{
			data.set(i, makePaletted(dfa.getPixels(i)));
		}

		return true;
	}

	bool tryLoadFLC(const char *filename, LoadedTextureData &data)
	{
		FLCFile flc;
		if (!flc.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .FLC/.CEL file \"%s\".", filename);
			return false;
		}

		data.init(flc.getFrameCount(), false);
		for (int i = 0; i < flc.getFrameCount(); i++)
		{
			const Buffer2D<uint8_t> &image = flc.getFrame(i).image;
			TextureBuilder builder;
			builder.initPaletted(image.getWidth(), image.getHeight(), image.begin());
			data.set(i, std::move(builder));
		}

		data.secondsPerFrame = flc.getSecondsPerFrame();
		return true;
	}

	bool tryLoadIMG(const char *filename, LoadedTextureData &data)
	{
		IMGFile img;
		if (!img.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .IMG/.MNU file \"%s\".", filename);
			return false;
		}

		const Buffer2D<uint8_t> &pixels = img.getPixels();
		TextureBuilder builder;
		builder.initPaletted(pixels.getWidth(), pixels.getHeight(), pixels.begin());
		data.init(1, true);
		data.set(0, std::move(builder));
		data.offsets[0] = Int2(img.getXOffset(), img.getYOffset());
		return true;
	}

	bool tryLoadLGT(const char *filename, LoadedTextureData &data)
	{
		LGTFile lgt;
		if (!lgt.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .LGT file \"%s\".", filename);
			return false;
		}

		const Buffer2D<uint8_t> &tables = lgt.getLightTables();
		TextureBuilder builder;
		builder.initPaletted(tables.getWidth(), tables.getHeight(), tables.begin());
		data.init(1, false);
		data.set(0, std::move(builder));
		return true;
	}

	bool tryLoadRCI(const char *filename, LoadedTextureData &data)
	{
		RCIFile rci;
		if (!rci.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .RCI file \"%s\".", filename);
			return false;
		}

		data.init(rci.getImageCount(), false);
		for (int i = 0; i < rci.getImageCount(); i++)
		{
			data.set(i, makePaletted(rci.getPixels(i)));
		}

		return true;
	}

	bool tryLoadSET(const char *filename, LoadedTextureData &data)
	{
		SETFile set;
		if (!set.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .SET file \"%s\".", filename);
			return false;
		}

		data.init(set.getImageCount(), false);
		for (int i = 0; i < set.getImageCount(); i++)
		{
			data.set(i, makePaletted(set.getPixels(i)));
		}

		return true;
	}

	bool tryLoadTXT(const char *filename, LoadedTextureData &data)
	{
		TXTFile txt;
		if (!txt.init(filename))
		{
			DebugLogWarningFormat("Couldn't init .TXT file \"%s\".", filename);
			return false;
		}

		const Buffer2D<uint16_t> &pixels = txt.getPixels();
		TextureBuilder builder;
		builder.initHighColor(pixels.getWidth(), pixels.getHeight(), pixels.begin());
		data.init(1, false);
		data.set(0, std::move(builder));
		return true;
	}

	// Reports a failed load after the loader's own reason.
	template<typename T>
	std::optional<T> logLoadFailure(const char *format, const char *filename)
	{
		DebugLogWarningFormat(format, filename);
		return std::nullopt;
	}
}

bool TextureManager::matchesExtension(const char *filename, const char *extension)
{
	return PaletteLoader::matchesExtension(filename, extension);
}

bool TextureManager::tryLoadPalettes(const char *filename, Buffer<Palette> *outPalettes)
{
	return PaletteLoader::tryLoadPalettes(filename, outPalettes);
}

bool TextureManager::tryLoadTextureData(const char *filename, Buffer<TextureBuilder> *outTextures, TextureFileMetadata *outMetadata)
{
	DebugAssert((outTextures != nullptr) || (outMetadata != nullptr));
	DebugAssert(filename != nullptr);

	using Loader = bool(*)(const char*, LoadedTextureData&);
	struct Kind
	{
		const char *extension;
		Loader loader;
	};

	// Checked in this order.
	static constexpr Kind KINDS[] =
	{
		{ "BMP", tryLoadBMP },
		{ "CFA", tryLoadCFA },
		{ "CIF", tryLoadCIF },
		{ "DFA", tryLoadDFA },
		{ "FLC", tryLoadFLC },
		{ "CEL", tryLoadFLC },
		{ "IMG", tryLoadIMG },
		{ "MNU", tryLoadIMG },
		{ "LGT", tryLoadLGT },
		{ "RCI", tryLoadRCI },
		{ "SET", tryLoadSET },
		{ "TXT", tryLoadTXT }
	};

	Loader loader = nullptr;
	for (const Kind &kind : KINDS)
	{
		if (TextureManager::matchesExtension(filename, kind.extension))
		{
			loader = kind.loader;
			break;
		}
	}

	if (loader == nullptr)
	{
		DebugLogWarningFormat("Unrecognized texture builder file \"%s\".", filename);
		return false;
	}

	LoadedTextureData data;
	if (!loader(filename, data))
	{
		return false;
	}

	if (outMetadata != nullptr)
	{
		std::string name(filename);
		if (data.secondsPerFrame.has_value())
		{
			outMetadata->init(std::move(name), std::move(data.dimensions), *data.secondsPerFrame);
		}
		else if (data.offsets.getCount() > 0)
		{
			outMetadata->init(std::move(name), std::move(data.dimensions), std::move(data.offsets));
		}
		else
		{
			outMetadata->init(std::move(name), std::move(data.dimensions));
		}
	}

	if (outTextures != nullptr)
	{
		*outTextures = std::move(data.builders);
	}

	return true;
}

std::optional<TextureIdSequence<int>> TextureManager::tryGetPaletteIDs(const char *filename)
{
	if ((filename == nullptr) || (filename[0] == '\0'))
	{
		DebugLogWarning("Missing palette filename.");
		return std::nullopt;
	}

	const auto iter = this->paletteIDs.find(std::string_view(filename));
	if (iter != this->paletteIDs.end())
	{
		return iter->second;
	}

	Buffer<Palette> newPalettes;
	if (!TextureManager::tryLoadPalettes(filename, &newPalettes))
	{
		return logLoadFailure<TextureIdSequence<int>>("Couldn't load palette file \"%s\".", filename);
	}

	const TextureIdSequence<int> ids(static_cast<int>(this->palettes.size()), 1);
	for (const Palette &palette : newPalettes)
	{
		this->palettes.emplace_back(palette);
	}

	this->paletteIDs.emplace(std::string(filename), ids);
	return ids;
}

std::optional<TextureIdSequence<int>> TextureManager::tryGetTextureBuilderIDs(const char *filename)
{
	if ((filename == nullptr) || (filename[0] == '\0'))
	{
		DebugLogWarning("Missing texture builder filename.");
		return std::nullopt;
	}

	const auto iter = this->textureBuilderIDs.find(std::string_view(filename));
	if (iter != this->textureBuilderIDs.end())
	{
		return iter->second;
	}

	Buffer<TextureBuilder> newBuilders;
	if (!TextureManager::tryLoadTextureData(filename, &newBuilders, nullptr))
	{
		return logLoadFailure<TextureIdSequence<int>>("Couldn't load texture builders from \"%s\".", filename);
	}

	const TextureIdSequence<int> ids(static_cast<int>(this->textureBuilders.size()), newBuilders.getCount());
	for (TextureBuilder &builder : newBuilders)
	{
		this->textureBuilders.emplace_back(std::move(builder));
	}

	this->textureBuilderIDs.emplace(std::string(filename), ids);
	return ids;
}

std::optional<int> TextureManager::tryGetMetadataID(const char *filename)
{
	if ((filename == nullptr) || (filename[0] == '\0'))
	{
		DebugLogWarning("Missing texture file metadata filename.");
		return std::nullopt;
	}

	const auto iter = this->metadataIDs.find(std::string_view(filename));
	if (iter != this->metadataIDs.end())
	{
		return iter->second;
	}

	TextureFileMetadata metadata;
	if (!TextureManager::tryLoadTextureData(filename, nullptr, &metadata))
	{
		return logLoadFailure<int>("Couldn't load texture file metadata from \"%s\".", filename);
	}

	const int id = static_cast<int>(this->metadatas.size());
	this->metadatas.emplace_back(std::move(metadata));
	this->metadataIDs.emplace(std::string(filename), id);
	return id;
}

const Palette &TextureManager::getPalette(int id) const
{
	DebugAssertIndex(id, static_cast<int>(this->palettes.size()));
	return this->palettes[static_cast<size_t>(id)];
}

const TextureBuilder &TextureManager::getTextureBuilder(int id) const
{
	DebugAssertIndex(id, static_cast<int>(this->textureBuilders.size()));
	return this->textureBuilders[static_cast<size_t>(id)];
}

const TextureFileMetadata &TextureManager::getMetadata(int id) const
{
	DebugAssertIndex(id, static_cast<int>(this->metadatas.size()));
	return this->metadatas[static_cast<size_t>(id)];
}
