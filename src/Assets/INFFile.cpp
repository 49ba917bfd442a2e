#include <cctype>
#include <charconv>
#include <string_view>

#include "INFFile.h"
#include "debug/Debug.h"
#include "utilities/Buffer.h"
#include "utilities/String.h"
#include "utilities/StringView.h"
#include "vfs/Manager.h"

// Text file, carriage returns ignored, read line by line:
//   @FLOORS @WALLS @FLATS @SOUND @TEXT   section lines (lines before the first are in @FLOORS)
//   @FLOORS, @WALLS  "*KEYWORD [n ...]" lines mark the next texture line, "NAME" or "NAME #count"
//   @FLATS           "*ITEM n" marks the next flat, "[-]NAME [Y:n] [F:n] [S:n]" (words only when ':' occurs)
//   @SOUND           "NAME n"
//   @TEXT            "*x n" opens text number n; "+id" a key; "^a b" a riddle (":answer", "`CORRECT",
//                    "`WRONG" switch its part); "~line" a lore text shown once; other lines add to the entry
// A blank line ends pending keywords and the text entry (inside a riddle's question it is a line feed).
// Lines that the game's own reader would stop on (unknown keywords, missing or malformed numbers, keyword
// indices outside 0 to 15) make the file fail with an error naming the line.

namespace
{
	enum class SectionMode
	{
		Floors,
		Walls,
		Flats,
		Sound,
		Text
	};

	enum class TextKind
	{
		None,
		Key,
		Riddle,
		LoreText
	};

	enum class RiddlePart
	{
		Question,
		Correct,
		Wrong
	};

	enum class WallKeyword
	{
		BoxCap,
		BoxSide,
		Menu,
		DryChasm,
		LavaChasm,
		WetChasm,
		LevelDown,
		LevelUp
	};

	// No file of the game's needs more, in one set or in all; a voxel texture index beyond a byte couldn't name
	// them anyway. Capping the total keeps a file of short "#256" lines from buying hundreds of thousands.
	constexpr int MAX_VOXEL_TEXTURE_COUNT = 256;

	// Decimal with leading whitespace skipped and anything after the digits ignored, as the standard
	// string-to-integer conversion reads; false when no number starts there or it doesn't fit.
	bool tryParseInt(std::string_view text, int &value)
	{
		text = StringView::trimFront(text);
		if (!text.empty() && (text.front() == '+'))
		{
			text.remove_prefix(1);
			if (text.empty() || (text.front() == '-'))
			{
				return false;
			}
		}

		const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
		return result.ec == std::errc();
	}

	struct PendingCeiling
	{
		int height = INFCeiling::DEFAULT_HEIGHT;
		std::optional<int> boxScale;
		bool outdoorDungeon = false;
	};

	struct WallState
	{
		std::vector<int> boxCapIndices, boxSideIndices;
		std::optional<WallKeyword> lastKeyword;
		std::optional<int> menuIndex;
		bool dryChasm = false, lavaChasm = false, wetChasm = false;
	};

	struct TextState
	{
		int number = -1;
		TextKind kind = TextKind::None;
		std::optional<INFKey> key;
		std::optional<INFRiddle> riddle;
		RiddlePart riddlePart = RiddlePart::Question;
		std::optional<INFLoreText> loreText;
	};
}

class INFFile::Parser
{
private:
	INFFile &inf;
	SectionMode mode = SectionMode::Floors;
	std::optional<int> pendingBoxCapIndex;
	std::optional<PendingCeiling> pendingCeiling;
	WallState wallState;
	std::optional<int> pendingFlatItem;
	TextState textState;
	std::string error;

	bool fail(std::string message)
	{
		this->error = std::move(message);
		return false;
	}

	bool parseInt(std::string_view text, int &value)
	{
		if (!tryParseInt(text, value))
		{
			return this->fail(String::format("Invalid number \"%s\".", std::string(text).c_str()));
		}

		return true;
	}

	// The number in word `index` of a split line.
	bool parseWordInt(const Buffer<std::string_view> &words, int index, int &value)
	{
		if (index >= words.getCount())
		{
			return this->fail(String::format("Missing number after \"%s\".", std::string(words[0]).c_str()));
		}

		return this->parseInt(words[index], value);
	}

	bool setKeywordIndex(OptionalIndices &indices, int index, int textureIndex)
	{
		if ((index < 0) || (index >= KEYWORD_INDEX_COUNT))
		{
			return this->fail(String::format("Index '%d' out of bounds.", index));
		}

		indices[index] = textureIndex;
		return true;
	}

	void storeTextEntry()
	{
		TextState &state = this->textState;
		switch (state.kind)
		{
		case TextKind::Key:
			if (state.key.has_value())
			{
				this->inf.keys.emplace(state.number, *state.key);
			}
			break;
		case TextKind::Riddle:
			if (state.riddle.has_value())
			{
				this->inf.riddles.emplace(state.number, std::move(*state.riddle));
			}
			break;
		case TextKind::LoreText:
			if (state.loreText.has_value())
			{
				this->inf.loreTexts.emplace(state.number, std::move(*state.loreText));
			}
			break;
		case TextKind::None:
			break;
		}
	}

	void flush()
	{
		this->pendingBoxCapIndex.reset();
		this->pendingCeiling.reset();
		this->wallState = WallState();
		this->pendingFlatItem.reset();
		this->storeTextEntry();
		this->textState = TextState();
	}

	bool handleSectionLine(std::string_view line)
	{
		const std::string_view word = line.substr(0, line.find(' '));
		SectionMode newMode;
		if (word == "@FLOORS")
		{
			newMode = SectionMode::Floors;
		}
		else if (word == "@WALLS")
		{
			newMode = SectionMode::Walls;
		}
		else if (word == "@FLATS")
		{
			newMode = SectionMode::Flats;
		}
		else if (word == "@SOUND")
		{
			newMode = SectionMode::Sound;
		}
		else if (word == "@TEXT")
		{
			newMode = SectionMode::Text;
		}
		else
		{
			return this->fail(String::format("Unrecognized .INF section \"%s\".", std::string(word).c_str()));
		}

		this->flush();
		this->mode = newMode;
		return true;
	}

	// Adds the line's textures and returns the index of the first.
	bool addVoxelTextures(std::string_view line, int &textureIndex)
	{
		std::vector<INFVoxelTexture> &textures = this->inf.voxelTextures;
		textureIndex = static_cast<int>(textures.size());

		const int room = MAX_VOXEL_TEXTURE_COUNT - textureIndex;
		const size_t hashIndex = line.find('#');
		if (hashIndex == std::string_view::npos)
		{
			if (room < 1)
			{
				return this->fail(String::format("More than %d voxel textures.", MAX_VOXEL_TEXTURE_COUNT));
			}

			textures.push_back(INFVoxelTexture { std::string(line), std::nullopt });
			return true;
		}

		const std::string_view countText = line.substr(hashIndex + 1, line.find('#', hashIndex + 1) - (hashIndex + 1));
		int count;
		if (!this->parseInt(countText, count))
		{
			return false;
		}

		if ((count < 1) || (count > MAX_VOXEL_TEXTURE_COUNT))
		{
			return this->fail(String::format("Invalid texture count %d (1 to %d).", count, MAX_VOXEL_TEXTURE_COUNT));
		}

		if (count > room)
		{
			return this->fail(String::format("More than %d voxel textures.", MAX_VOXEL_TEXTURE_COUNT));
		}

		const std::string filename(StringView::trimBack(line.substr(0, hashIndex)));
		for (int i = 0; i < count; i++)
		{
			textures.push_back(INFVoxelTexture { filename, i });
		}

		return true;
	}

	bool handleFloorTextureLine(std::string_view line)
	{
		int textureIndex;
		if (!this->addVoxelTextures(line, textureIndex))
		{
			return false;
		}

		if (this->pendingBoxCapIndex.has_value())
		{
			if (!this->setKeywordIndex(this->inf.boxCaps, *this->pendingBoxCapIndex, textureIndex))
			{
				return false;
			}
		}

		if (this->pendingCeiling.has_value())
		{
			INFCeiling &ceiling = this->inf.ceiling;
			ceiling.textureIndex = textureIndex;
			ceiling.height = this->pendingCeiling->height;
			ceiling.boxScale = this->pendingCeiling->boxScale;
			ceiling.outdoorDungeon = this->pendingCeiling->outdoorDungeon;
		}

		this->pendingBoxCapIndex.reset();
		this->pendingCeiling.reset();
		return true;
	}

	bool handleWallTextureLine(std::string_view line)
	{
		int textureIndex;
		if (!this->addVoxelTextures(line, textureIndex))
		{
			return false;
		}

		const WallState &state = this->wallState;
		for (const int index : state.boxCapIndices)
		{
			if (!this->setKeywordIndex(this->inf.boxCaps, index, textureIndex))
			{
				return false;
			}
		}

		for (const int index : state.boxSideIndices)
		{
			if (!this->setKeywordIndex(this->inf.boxSides, index, textureIndex))
			{
				return false;
			}
		}

		if (state.menuIndex.has_value())
		{
			if (!this->setKeywordIndex(this->inf.menus, *state.menuIndex, textureIndex))
			{
				return false;
			}
		}

		if (state.dryChasm)
		{
			this->inf.dryChasmIndex = textureIndex;
		}
		else if (state.lavaChasm)
		{
			this->inf.lavaChasmIndex = textureIndex;
		}
		else if (state.wetChasm)
		{
			this->inf.wetChasmIndex = textureIndex;
		}

		if (state.lastKeyword == WallKeyword::LevelDown)
		{
			this->inf.levelDownIndex = textureIndex;
		}
		else if (state.lastKeyword == WallKeyword::LevelUp)
		{
			this->inf.levelUpIndex = textureIndex;
		}

		this->wallState = WallState();
		return true;
	}

	bool handleFloorKeywordLine(std::string_view line)
	{
		const Buffer<std::string_view> words = StringView::split(line, ' ');
		const std::string_view keyword = words[0];
		if (keyword == "*BOXCAP")
		{
			int index;
			if (!this->parseWordInt(words, 1, index))
			{
				return false;
			}

			this->pendingBoxCapIndex = index;
		}
		else if (keyword == "*CEILING")
		{
			PendingCeiling ceiling;
			if ((words.getCount() >= 2) && !this->parseInt(words[1], ceiling.height))
			{
				return false;
			}

			if (ceiling.height <= 0)
			{
				// Levels divide by the ceiling height.
				DebugLogWarningFormat("Invalid *CEILING height %d, defaulting to %d.", ceiling.height, INFCeiling::DEFAULT_HEIGHT);
				ceiling.height = INFCeiling::DEFAULT_HEIGHT;
			}

			if (words.getCount() >= 3)
			{
				int boxScale;
				if (!this->parseInt(words[2], boxScale))
				{
					return false;
				}

				ceiling.boxScale = boxScale;
			}

			ceiling.outdoorDungeon = (words.getCount() == 4) && (words[3] == "1");
			this->pendingCeiling = ceiling;
		}
		else if (keyword != "*TOP")
		{
			return this->fail(String::format("Unrecognized @FLOOR section \"%s\".", std::string(keyword).c_str()));
		}

		return true;
	}

	bool handleWallKeywordLine(std::string_view line)
	{
		const Buffer<std::string_view> words = StringView::split(line, ' ');
		const std::string_view keyword = words[0].substr(1);
		WallState &state = this->wallState;
		if ((keyword == "BOXCAP") || (keyword == "BOXSIDE") || (keyword == "MENU"))
		{
			int index;
			if (!this->parseWordInt(words, 1, index))
			{
				return false;
			}

			if (keyword == "BOXCAP")
			{
				state.boxCapIndices.push_back(index);
				state.lastKeyword = WallKeyword::BoxCap;
			}
			else if (keyword == "BOXSIDE")
			{
				state.boxSideIndices.push_back(index);
				state.lastKeyword = WallKeyword::BoxSide;
			}
			else
			{
				state.menuIndex = index;
				state.lastKeyword = WallKeyword::Menu;
			}
		}
		else if (keyword == "DRYCHASM")
		{
			state.dryChasm = true;
			state.lastKeyword = WallKeyword::DryChasm;
		}
		else if (keyword == "LAVACHASM")
		{
			state.lavaChasm = true;
			state.lastKeyword = WallKeyword::LavaChasm;
		}
		else if (keyword == "WETCHASM")
		{
			state.wetChasm = true;
			state.lastKeyword = WallKeyword::WetChasm;
		}
		else if (keyword == "LEVELDOWN")
		{
			state.lastKeyword = WallKeyword::LevelDown;
		}
		else if (keyword == "LEVELUP")
		{
			state.lastKeyword = WallKeyword::LevelUp;
		}
		else if ((keyword != "DOOR") && (keyword != "TRANS") && (keyword != "WALKTHRU") && (keyword != "TRANSWALKTHRU"))
		{
			return this->fail(String::format("Unrecognized @WALLS section \"%s\".", std::string(keyword).c_str()));
		}

		return true;
	}

	bool handleFlatLine(std::string_view line)
	{
		const std::string_view firstWord = line.substr(0, line.find(' '));
		if (firstWord == "*ITEM")
		{
			const Buffer<std::string_view> words = StringView::split(line, ' ');
			int item;
			if (!this->parseWordInt(words, 1, item))
			{
				return false;
			}

			if ((item < 0) || (item > UINT16_MAX))
			{
				return this->fail(String::format("Invalid *ITEM number %d.", item));
			}

			this->pendingFlatItem = item;
			return true;
		}

		if (!firstWord.empty() && (firstWord.front() == '*'))
		{
			return this->fail(String::format("Unrecognized @FLATS section \"%s\".", std::string(firstWord.substr(1)).c_str()));
		}

		// Runs of white space shrink to their first character, and tabs become spaces.
		std::string flatLine;
		flatLine.reserve(line.size());
		for (size_t i = 0; i < line.size(); i++)
		{
			const char c = line[i];
			if ((i > 0) && StringView::isWhitespace(c) && StringView::isWhitespace(line[i - 1]))
			{
				continue;
			}

			flatLine.push_back((c == '\t') ? ' ' : c);
		}

		Buffer<std::string_view> words;
		if (flatLine.find(':') != std::string::npos)
		{
			words = StringView::split(flatLine, ' ');
		}
		else
		{
			words = Buffer<std::string_view> { std::string_view(flatLine) };
		}

		std::string_view textureName = words[0];
		if (!textureName.empty() && (textureName.front() == '-'))
		{
			textureName.remove_prefix(1);
		}

		INFFlat flat;
		flat.textureIndex = static_cast<int>(this->inf.flatTextures.size());
		if (this->pendingFlatItem.has_value())
		{
			flat.itemIndex = static_cast<uint16_t>(*this->pendingFlatItem);
		}

		for (int i = 1; i < words.getCount(); i++)
		{
			const std::string_view word = words[i];
			const size_t colonIndex = word.find(':');
			if (word.empty() || (colonIndex == std::string_view::npos))
			{
				return this->fail(String::format("Invalid flat modifier \"%s\".", std::string(word).c_str()));
			}

			int value;
			if (!this->parseInt(word.substr(colonIndex + 1), value))
			{
				return false;
			}

			const char modifier = static_cast<char>(std::toupper(static_cast<unsigned char>(word.front())));
			if (modifier == 'Y')
			{
				flat.yOffset = value;
			}
			else if (modifier == 'S')
			{
				flat.lightIntensity = value;
			}
			else if (modifier == 'F')
			{
				for (int bit = 0; bit < INFFlat::FLAG_COUNT; bit++)
				{
					flat.flags[bit] = ((value >> bit) & 1) != 0;
				}
			}
			else
			{
				return this->fail(String::format("Unrecognized modifier \"%c\".", modifier));
			}
		}

		this->inf.flatTextures.push_back(INFFlatTexture { String::toUppercase(std::string(textureName)) });
		this->inf.flats.push_back(flat);
		this->pendingFlatItem.reset();
		return true;
	}

	bool handleSoundLine(std::string_view line)
	{
		const Buffer<std::string_view> words = StringView::split(line, ' ');
		int number;
		if (!this->parseWordInt(words, 1, number))
		{
			return false;
		}

		this->inf.sounds.emplace(number, String::toUppercase(std::string(words[0])));
		return true;
	}

	bool handleTextLine(std::string_view line)
	{
		TextState &state = this->textState;
		const char first = line.front();
		const std::string_view rest = line.substr(1);
		if (first == '*')
		{
			const Buffer<std::string_view> words = StringView::split(line, ' ');
			int number;
			if (!this->parseWordInt(words, 1, number))
			{
				return false;
			}

			this->storeTextEntry();
			state = TextState();
			state.number = number;
		}
		else if (first == '+')
		{
			int id;
			if (!this->parseInt(rest, id))
			{
				return false;
			}

			state.kind = TextKind::Key;
			state.key = INFKey(id);
		}
		else if (first == '^')
		{
			const Buffer<std::string_view> words = StringView::split(rest, ' ');
			if (words.getCount() < 2)
			{
				return this->fail(String::format("Riddle line \"%s\" needs two numbers.", std::string(line).c_str()));
			}

			INFRiddle riddle;
			if (!this->parseInt(words[0], riddle.firstNumber) || !this->parseInt(words[1], riddle.secondNumber))
			{
				return false;
			}

			state.kind = TextKind::Riddle;
			state.riddle = std::move(riddle);
			state.riddlePart = RiddlePart::Question;
		}
		else if (first == '~')
		{
			// A key read just before would otherwise be lost with the switch to lore text.
			if (state.kind == TextKind::Key)
			{
				this->storeTextEntry();
				state.key.reset();
			}

			state.kind = TextKind::LoreText;
			state.loreText = INFLoreText { std::string(rest) + '\n', true };
		}
		else
		{
			if (state.kind == TextKind::Key)
			{
				this->storeTextEntry();
				state.key.reset();
				state.kind = TextKind::None;
			}

			if (state.kind == TextKind::None)
			{
				state.kind = TextKind::LoreText;
				state.loreText = INFLoreText();
			}

			if (state.kind == TextKind::LoreText)
			{
				state.loreText->text.append(line);
				state.loreText->text.push_back('\n');
			}
			else
			{
				INFRiddle &riddle = *state.riddle;
				if (first == ':')
				{
					riddle.answers.emplace_back(rest);
				}
				else if (first == '`')
				{
					if (rest == "CORRECT")
					{
						state.riddlePart = RiddlePart::Correct;
					}
					else if (rest == "WRONG")
					{
						state.riddlePart = RiddlePart::Wrong;
					}
				}
				else
				{
					std::string &text = (state.riddlePart == RiddlePart::Question) ? riddle.riddle :
						((state.riddlePart == RiddlePart::Correct) ? riddle.correct : riddle.wrong);
					text.append(line);
					text.push_back('\n');
				}
			}
		}

		return true;
	}
public:
	explicit Parser(INFFile &inf)
		: inf(inf) { }

	const std::string &getError() const
	{
		return this->error;
	}

	bool parseLine(std::string_view line)
	{
		if (line.empty())
		{
			const TextState &state = this->textState;
			if (state.riddle.has_value() && (state.kind != TextKind::None) && (state.riddlePart == RiddlePart::Question))
			{
				this->textState.riddle->riddle.push_back('\n');
			}
			else
			{
				this->flush();
			}

			return true;
		}

		if (line.front() == '@')
		{
			return this->handleSectionLine(line);
		}

		switch (this->mode)
		{
		case SectionMode::Floors:
			return (line.front() == '*') ? this->handleFloorKeywordLine(line) : this->handleFloorTextureLine(line);
		case SectionMode::Walls:
			return (line.front() == '*') ? this->handleWallKeywordLine(line) : this->handleWallTextureLine(line);
		case SectionMode::Flats:
			return this->handleFlatLine(line);
		case SectionMode::Sound:
			return this->handleSoundLine(line);
		case SectionMode::Text:
			return this->handleTextLine(line);
		}

		return true;
	}

	void finish()
	{
		this->flush();
	}
};

void INFFile::descramble(Span<uint8_t> bytes, const ScrambleKey &key)
{
	for (int i = 0; i < bytes.getCount(); i++)
	{
		const uint8_t mask = static_cast<uint8_t>(key[i % key.size()] + i);
		bytes[i] ^= mask;
	}
}

bool INFFile::init(const char *filename, const ScrambleKey &key)
{
	Buffer<std::byte> src;
	bool inGlobalBSA = false;
	if (!VFS::Manager::get().readCaseInsensitive(filename, &src, &inGlobalBSA))
	{
		DebugLogErrorFormat("Could not read \"%s\".", filename);
		return false;
	}

	if (inGlobalBSA)
	{
		INFFile::descramble(Span<uint8_t>(reinterpret_cast<uint8_t*>(src.begin()), src.getCount()), key);
	}

	return this->initFromBytes(filename, src);
}

bool INFFile::init(const char *filename)
{
	return this->init(filename, SCRAMBLE_KEY);
}

bool INFFile::initFromBytes(const char *filename, Span<const std::byte> bytes)
{
	std::string text;
	text.reserve(static_cast<size_t>(bytes.getCount()));
	for (const std::byte b : bytes)
	{
		const char c = static_cast<char>(b);
		if (c != '\r')
		{
			text.push_back(c);
		}
	}

	INFFile inf;
	inf.name = filename;
	Parser parser(inf);
	std::string_view remaining = text;
	int lineNumber = 1;
	while (!remaining.empty())
	{
		const size_t lineEnd = remaining.find('\n');
		const std::string_view line = remaining.substr(0, lineEnd);
		if (!parser.parseLine(line))
		{
			DebugLogErrorFormat("Line %d of \"%s\": %s", lineNumber, filename, parser.getError().c_str());
			return false;
		}

		remaining = (lineEnd == std::string_view::npos) ? std::string_view() : remaining.substr(lineEnd + 1);
		lineNumber++;
	}

	parser.finish();

	if (!inf.wetChasmIndex.has_value())
	{
		if (inf.boxCaps[6].has_value())
		{
			inf.wetChasmIndex = *inf.boxCaps[6] + 1;
		}
		else
		{
			DebugLogWarningFormat("Couldn't find *WETCHASM fallback for \"%s\".", filename);
		}
	}

	*this = std::move(inf);
	return true;
}

const std::string &INFFile::getName() const
{
	return this->name;
}

const std::vector<INFVoxelTexture> &INFFile::getVoxelTextures() const
{
	return this->voxelTextures;
}

const std::vector<INFFlatTexture> &INFFile::getFlatTextures() const
{
	return this->flatTextures;
}

const INFFlatTexture &INFFile::getFlatTexture(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->flatTextures.size()));
	return this->flatTextures[index];
}

const std::vector<INFFlat> &INFFile::getFlats() const
{
	return this->flats;
}

const INFFlat &INFFile::getFlat(int index) const
{
	DebugAssertIndex(index, static_cast<int>(this->flats.size()));
	return this->flats[index];
}

const std::optional<int> &INFFile::getBoxCap(int index) const
{
	DebugAssertIndex(index, KEYWORD_INDEX_COUNT);
	return this->boxCaps[index];
}

const std::optional<int> &INFFile::getMenu(int index) const
{
	DebugAssertIndex(index, KEYWORD_INDEX_COUNT);
	return this->menus[index];
}

const std::optional<int> &INFFile::getBoxSide(int index) const
{
	DebugAssertIndex(index, KEYWORD_INDEX_COUNT);
	if (!this->boxSides[index].has_value())
	{
		DebugLogWarningFormat("Invalid *BOXSIDE index \"%d\", defaulting to value in entry 0.", index);
		return this->boxSides[0];
	}

	return this->boxSides[index];
}

const std::optional<int> &INFFile::getDryChasmIndex() const
{
	return this->dryChasmIndex;
}

const std::optional<int> &INFFile::getLavaChasmIndex() const
{
	return this->lavaChasmIndex;
}

const std::optional<int> &INFFile::getWetChasmIndex() const
{
	return this->wetChasmIndex;
}

const std::optional<int> &INFFile::getLevelDownIndex() const
{
	return this->levelDownIndex;
}

const std::optional<int> &INFFile::getLevelUpIndex() const
{
	return this->levelUpIndex;
}

const INFCeiling &INFFile::getCeiling() const
{
	return this->ceiling;
}

const std::string &INFFile::getSound(int index) const
{
	auto iter = this->sounds.find(index);
	if (iter == this->sounds.end())
	{
		DebugLogWarningFormat("Invalid sound index \"%d\".", index);
		iter = this->sounds.find(0);
		if (iter == this->sounds.end())
		{
			return this->emptySoundName;
		}
	}

	return iter->second;
}

const std::unordered_map<int, std::string> &INFFile::getSounds() const
{
	return this->sounds;
}

const std::unordered_map<int, INFKey> &INFFile::getKeys() const
{
	return this->keys;
}

const std::unordered_map<int, INFRiddle> &INFFile::getRiddles() const
{
	return this->riddles;
}

const std::unordered_map<int, INFLoreText> &INFFile::getLoreTexts() const
{
	return this->loreTexts;
}
