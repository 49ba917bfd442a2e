#ifndef TEXTURE_MANAGER_H
#define TEXTURE_MANAGER_H

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Palette.h"
#include "TextureBuilder.h"
#include "TextureFileMetadata.h"
#include "TextureIdSequence.h"
#include "utilities/Buffer.h"

// Turns image, animation, palette and light-table files into palettes, texture builders and file metadata,
// once per file name and request kind, and hands out IDs into lists that only grow. Names are keys exactly
// as given (case-sensitive). A failed load is logged and not remembered, so it is tried again next time.
class TextureManager
{
private:
	// Heterogeneous look-up: a hit with a C string allocates nothing.
	struct NameHash
	{
		using is_transparent = void;

		size_t operator()(std::string_view name) const
		{
			return std::hash<std::string_view>()(name);
		}
	};

	template<typename T>
	using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

	NameMap<TextureIdSequence<int>> paletteIDs;
	NameMap<TextureIdSequence<int>> textureBuilderIDs;
	NameMap<int> metadataIDs;

	// Deques keep every element in place as they grow, so references from the getters stay valid.
	std::deque<Palette> palettes;
	std::deque<TextureBuilder> textureBuilders;
	std::deque<TextureFileMetadata> metadatas;
public:
	TextureManager() = default;
	TextureManager(const TextureManager&) = delete;
	TextureManager &operator=(const TextureManager&) = delete;

	// True when the part after the name's last '.' equals the extension, ignoring letter case.
	static bool matchesExtension(const char *filename, const char *extension);

	// The loaders; they touch no manager state. On false the outputs are untouched.
	static bool tryLoadPalettes(const char *filename, Buffer<Palette> *outPalettes);
	static bool tryLoadTextureData(const char *filename, Buffer<TextureBuilder> *outTextures, TextureFileMetadata *outMetadata);

	// The palette group always has count 1; an animation's further palettes follow its start ID in frame
	// order.
	std::optional<TextureIdSequence<int>> tryGetPaletteIDs(const char *filename);
	std::optional<TextureIdSequence<int>> tryGetTextureBuilderIDs(const char *filename);
	std::optional<int> tryGetMetadataID(const char *filename);

	// An ID that was never handed out is fatal.
	const Palette &getPalette(int id) const;
	const TextureBuilder &getTextureBuilder(int id) const;
	const TextureFileMetadata &getMetadata(int id) const;
};

#endif
