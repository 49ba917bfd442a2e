#include <cctype>
#include <cstring>

#include "COLFile.h"
#include "FLCFile.h"
#include "IMGFile.h"
#include "PaletteLoader.h"

bool PaletteLoader::matchesExtension(const char *filename, const char *extension)
{
	const char *dot = std::strrchr(filename, '.');
	if (dot == nullptr)
	{
		return false;
	}

	const char *fileExtension = dot + 1;
	if (std::strlen(fileExtension) != std::strlen(extension))
	{
		return false;
	}

	for (size_t i = 0; fileExtension[i] != '\0'; i++)
	{
		const int a = std::tolower(static_cast<unsigned char>(fileExtension[i]));
		const int b = std::tolower(static_cast<unsigned char>(extension[i]));
		if (a != b)
		{
			return false;
		}
	}

	return true;
}

bool PaletteLoader::tryLoadPalettes(const char *filename, Buffer<Palette> *outPalettes)
{
	DebugAssert(filename != nullptr);
	DebugAssert(outPalettes != nullptr);

	if (PaletteLoader::matchesExtension(filename, "COL"))
	{
		COLFile col;
		col.init(filename);
		outPalettes->init(1);
		(*outPalettes)[0] = col.getPalette();
		return true;
	}

	if (PaletteLoader::matchesExtension(filename, "FLC") || PaletteLoader::matchesExtension(filename, "CEL"))
	{
		FLCFile flc;
		bool success = flc.init(filename);
		if (success && (flc.getFrameCount() == 0))
		{
			// A palette group always names one palette; an animation without frames has none to give.
			DebugLogErrorFormat("\"%s\" has no frames.", filename);
			success = false;
		}

		for (int i = 0; success && (i < flc.getFrameCount()); i++)
		{
			const int paletteIndex = flc.getFrame(i).paletteIndex;
			if ((paletteIndex < 0) || (paletteIndex >= flc.getPaletteCount()))
			{
				DebugLogErrorFormat("\"%s\" frame %d comes before any palette.", filename, i);
				success = false;
			}
		}

		if (!success)
		{
			DebugLogWarningFormat("Couldn't init .FLC/.CEL file \"%s\".", filename);
			return false;
		}

		outPalettes->init(flc.getFrameCount());
		for (int i = 0; i < flc.getFrameCount(); i++)
		{
			(*outPalettes)[i] = flc.getPalette(flc.getFrame(i).paletteIndex);
		}

		return true;
	}

	if (PaletteLoader::matchesExtension(filename, "IMG") || PaletteLoader::matchesExtension(filename, "MNU"))
	{
		Palette palette;
		if (!IMGFile::extractPalette(filename, palette))
		{
			DebugLogWarningFormat("Couldn't extract .IMG palette from \"%s\".", filename);
			return false;
		}

		outPalettes->init(1);
		(*outPalettes)[0] = palette;
		return true;
	}

	DebugLogWarningFormat("Unrecognized palette file \"%s\".", filename);
	return false;
}
