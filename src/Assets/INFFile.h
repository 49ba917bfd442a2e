#ifndef INF_FILE_H
#define INF_FILE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "INFCeiling.h"
#include "INFFlat.h"
#include "INFFlatTexture.h"
#include "INFKey.h"
#include "INFLoreText.h"
#include "INFRiddle.h"
#include "INFVoxelTexture.h"
#include "utilities/Span.h"

// A .INF level-info file read into plain tables: voxel and flat textures, the keyword marks on them, flats,
// sounds and texts. Nothing is interpreted beyond splitting lines into fields.
class INFFile
{
public:
	static constexpr int KEYWORD_INDEX_COUNT = 16; // Entries of box caps, box sides and menus.

	using ScrambleKey = std::array<uint8_t, 8>;

	// The key of the archive's scrambled .INF files. Its value is not known here; archived files read with it
	// come out garbled until it is filled in.
	static constexpr ScrambleKey SCRAMBLE_KEY = { 0, 0, 0, 0, 0, 0, 0, 0 };
private:
	using OptionalIndices = std::array<std::optional<int>, KEYWORD_INDEX_COUNT>;

	std::vector<INFVoxelTexture> voxelTextures;
	std::vector<INFFlatTexture> flatTextures;
	OptionalIndices boxCaps, boxSides, menus;
	std::vector<INFFlat> flats;
	std::unordered_map<int, std::string> sounds;
	std::unordered_map<int, INFKey> keys;
	std::unordered_map<int, INFRiddle> riddles;
	std::unordered_map<int, INFLoreText> loreTexts;
	std::string name;
	std::optional<int> dryChasmIndex, lavaChasmIndex, levelDownIndex, levelUpIndex, wetChasmIndex;
	INFCeiling ceiling;
	std::string emptySoundName;

	class Parser; // Reading state of one initFromBytes() call.
public:
	// Byte i is XORed with (key[i % 8] + i) mod 256; applying it twice restores the bytes.
	static void descramble(Span<uint8_t> bytes, const ScrambleKey &key);

	// Reads the file (tried as "Name.inf", then "NAME.INF"); a file served by the archive is descrambled with
	// the key first, loose files are taken as they are. False with an error line when the file can't be read
	// or a line can't be parsed; the object is then untouched.
	bool init(const char *filename, const ScrambleKey &key);
	bool init(const char *filename);

	// As init() on plain (not scrambled) file bytes, read by the caller.
	bool initFromBytes(const char *filename, Span<const std::byte> bytes);

	const std::string &getName() const;
	const std::vector<INFVoxelTexture> &getVoxelTextures() const;
	const std::vector<INFFlatTexture> &getFlatTextures() const;
	const INFFlatTexture &getFlatTexture(int index) const;
	const std::vector<INFFlat> &getFlats() const;
	const INFFlat &getFlat(int index) const;

	// Entries 0 to 15.
	const std::optional<int> &getBoxCap(int index) const;
	const std::optional<int> &getMenu(int index) const;

	// An empty entry warns and gives entry 0 (which may be empty too).
	const std::optional<int> &getBoxSide(int index) const;

	const std::optional<int> &getDryChasmIndex() const;
	const std::optional<int> &getLavaChasmIndex() const;
	const std::optional<int> &getWetChasmIndex() const;
	const std::optional<int> &getLevelDownIndex() const;
	const std::optional<int> &getLevelUpIndex() const;
	const INFCeiling &getCeiling() const;

	// The upper-case file name of a sound; an unknown number warns and gives sound 0 (empty when that is
	// missing too).
	const std::string &getSound(int index) const;
	const std::unordered_map<int, std::string> &getSounds() const;

	// By text number; entries outside any '*' line have number -1.
	const std::unordered_map<int, INFKey> &getKeys() const;
	const std::unordered_map<int, INFRiddle> &getRiddles() const;
	const std::unordered_map<int, INFLoreText> &getLoreTexts() const;
};

#endif
