#include <algorithm>
#include <cctype>
#include <charconv>

#include "NameRules.h"
#include "TextAssetParser.h"

#include "debug/Debug.h"

namespace
{
	// Strings read one after another, each ending at its NUL; stops at the count or at a string without a
	// NUL before the end of the data. The strings read so far are handed to the callback either way.
	template<typename Callback>
	int readNulStrings(Span<const std::byte> bytes, int count, Callback &&callback)
	{
		const std::string_view text = TextAssetParser::asText(bytes);
		size_t offset = 0;
		int read = 0;
		while (read < count)
		{
			const size_t end = text.find('\0', offset);
			if (end == std::string_view::npos)
			{
				break;
			}

			callback(read, std::string(text.substr(offset, end - offset)));
			offset = end + 1;
			read++;
		}

		return read;
	}

	bool isAsciiLetter(char c)
	{
		return std::isalpha(static_cast<unsigned char>(c)) != 0;
	}

	bool isAsciiDigit(char c)
	{
		return std::isdigit(static_cast<unsigned char>(c)) != 0;
	}

	// A text copied into a fixed field of the game: up to its first NUL and at most size - 1 characters.
	std::string cutToField(const std::string &text, int size)
	{
		const size_t nulIndex = text.find('\0');
		const size_t length = std::min(nulIndex, static_cast<size_t>(size - 1));
		return text.substr(0, length);
	}
} // namespace

std::string_view TextAssetParser::asText(Span<const std::byte> bytes)
{
	return std::string_view(reinterpret_cast<const char*>(bytes.begin()), static_cast<size_t>(bytes.getCount()));
}

std::vector<std::string_view> TextAssetParser::splitLines(std::string_view text)
{
	std::vector<std::string_view> lines;
	size_t offset = 0;
	while (offset < text.size())
	{
		const size_t end = text.find('\n', offset);
		if (end == std::string_view::npos)
		{
			lines.emplace_back(text.substr(offset));
			break;
		}

		lines.emplace_back(text.substr(offset, end - offset));
		offset = end + 1;
	}

	return lines;
}

std::optional<int> TextAssetParser::parseLeadingInt(std::string_view text)
{
	size_t index = 0;
	while ((index < text.size()) && (std::isspace(static_cast<unsigned char>(text[index])) != 0))
	{
		index++;
	}

	// from_chars takes a minus sign but not a plus sign.
	size_t start = index;
	if ((index < text.size()) && ((text[index] == '+') || (text[index] == '-')))
	{
		start = (text[index] == '+') ? (index + 1) : index;
		index++;
	}

	if ((index >= text.size()) || !isAsciiDigit(text[index]))
	{
		return std::nullopt;
	}

	int value = 0;
	const std::from_chars_result result = std::from_chars(text.data() + start, text.data() + text.size(), value);
	if (result.ec != std::errc())
	{
		return std::nullopt;
	}

	return value;
}

bool TextAssetParser::parseArtifactText(const char *filename, Span<const std::byte> bytes, ArtifactTexts *outTexts)
{
	constexpr int TEXT_COUNT = static_cast<int>(std::tuple_size_v<DovraArtifactTavernText>);
	constexpr int STRING_COUNT = ARTIFACT_COUNT * TEXT_COUNT;
	const int read = readNulStrings(bytes, STRING_COUNT,
		[outTexts](int index, std::string &&text) { (*outTexts)[index / TEXT_COUNT][index % TEXT_COUNT] = std::move(text); });

	if (read < STRING_COUNT)
	{
		DebugLogErrorFormat("\"%s\" ends after %d of its %d texts.", filename, read, STRING_COUNT);
		return false;
	}

	return true;
}

bool TextAssetParser::parseTradeText(const char *filename, Span<const std::byte> bytes, DovraTradeText *outText)
{
	constexpr int STRING_COUNT = 5 * 5 * 3;
	const int read = readNulStrings(bytes, STRING_COUNT,
		[outText](int index, std::string &&text) { (*outText)[index / 15][(index % 15) / 3][index % 3] = std::move(text); });

	if (read < STRING_COUNT)
	{
		DebugLogErrorFormat("\"%s\" ends after %d of its %d texts.", filename, read, STRING_COUNT);
		return false;
	}

	return true;
}

void TextAssetParser::parseDungeonTxt(std::string_view text, DungeonEntries *outEntries)
{
	std::string title, description;
	for (const std::string_view line : TextAssetParser::splitLines(text))
	{
		if (line.empty())
		{
			continue;
		}

		if (line[0] == '#')
		{
			if (!description.empty() && (description.back() == '\n'))
			{
				description.pop_back();
			}

			outEntries->emplace_back(std::move(title), std::move(description));
			title.clear();
			description.clear();
		}
		else if (title.empty())
		{
			title = line;
			const size_t crIndex = title.find('\r');
			if (crIndex != std::string::npos)
			{
				title.erase(crIndex, 1);
			}
		}
		else
		{
			// Each line's carriage return becomes the line feed between description lines.
			description += line;
			const size_t crIndex = description.find('\r');
			if (crIndex != std::string::npos)
			{
				description[crIndex] = '\n';
			}
		}
	}
}

bool TextAssetParser::parseNameChunks(const char *filename, Span<const std::byte> bytes, NameChunks *outChunks)
{
	constexpr int HEADER_SIZE = 3;
	constexpr int REQUIRED_CHUNK_COUNT = NameRules::REQUIRED_CHUNK_COUNT;

	const std::string_view text = TextAssetParser::asText(bytes);
	const size_t size = text.size();
	bool success = true;
	size_t offset = 0;
	while (offset < size)
	{
		const int chunkIndex = static_cast<int>(outChunks->size());
		if ((size - offset) < HEADER_SIZE)
		{
			DebugLogErrorFormat("\"%s\" ends inside the header of name chunk %d.", filename, chunkIndex);
			return false;
		}

		const size_t length = static_cast<uint8_t>(text[offset]) | (static_cast<uint8_t>(text[offset + 1]) << 8);
		const int count = static_cast<uint8_t>(text[offset + 2]);
		if (length < HEADER_SIZE)
		{
			DebugLogErrorFormat("\"%s\" gives name chunk %d a length of %d, shorter than its header.", filename, chunkIndex,
				static_cast<int>(length));
			return false;
		}

		if (length > (size - offset))
		{
			DebugLogErrorFormat("\"%s\" ends inside name chunk %d.", filename, chunkIndex);
			return false;
		}

		// The strings stay inside the chunk; a chunk longer than its strings leaves a gap that is skipped.
		const std::string_view chunkText = text.substr(offset + HEADER_SIZE, length - HEADER_SIZE);
		std::vector<std::string> strings;
		size_t stringOffset = 0;
		for (int i = 0; i < count; i++)
		{
			const size_t end = chunkText.find('\0', stringOffset);
			if (end == std::string_view::npos)
			{
				DebugLogErrorFormat("\"%s\": name chunk %d ends inside its string %d.", filename, chunkIndex, i);
				return false;
			}

			strings.emplace_back(chunkText.substr(stringOffset, end - stringOffset));
			stringOffset = end + 1;
		}

		if (strings.empty() && (chunkIndex < REQUIRED_CHUNK_COUNT))
		{
			DebugLogErrorFormat("\"%s\": name chunk %d holds no names.", filename, chunkIndex);
			success = false;
		}

		outChunks->emplace_back(std::move(strings));
		offset += length;
	}

	if (static_cast<int>(outChunks->size()) < REQUIRED_CHUNK_COUNT)
	{
		DebugLogErrorFormat("\"%s\" holds %d name chunks; the names need %d.", filename, static_cast<int>(outChunks->size()),
			REQUIRED_CHUNK_COUNT);
		return false;
	}

	return success;
}

int TextAssetParser::getAnswerCategory(const std::string &text)
{
	const size_t beginIndex = (text.size() < 2) ? std::string::npos : text.find("(5");
	if (beginIndex == std::string::npos)
	{
		DebugLogErrorFormat("Couldn't find category char begin index in \"%s\".", text.c_str());
		return -1;
	}

	const size_t charIndex = text.find_first_of("lcv", beginIndex + 2);
	if (charIndex == std::string::npos)
	{
		DebugLogErrorFormat("Couldn't find category char index in \"%s\".", text.c_str());
		return -1;
	}

	const char category = text[charIndex];
	return (category == 'l') ? 0 : ((category == 'c') ? 1 : 2);
}

void TextAssetParser::parseQuestionTxt(std::string_view text, std::vector<CharacterQuestion> *outQuestions)
{
	enum class Part
	{
		Description,
		A,
		B,
		C
	};

	Part part = Part::Description;
	std::string texts[4]; // By part.

	auto emitQuestion = [&texts, outQuestions]()
	{
		CharacterQuestion question;
		question.a.category = TextAssetParser::getAnswerCategory(texts[1]);
		question.b.category = TextAssetParser::getAnswerCategory(texts[2]);
		question.c.category = TextAssetParser::getAnswerCategory(texts[3]);
		question.description = cutToField(texts[0], CharacterQuestion::DESCRIPTION_SIZE);
		question.a.text = cutToField(texts[1], CharacterQuestion::ANSWER_SIZE);
		question.b.text = cutToField(texts[2], CharacterQuestion::ANSWER_SIZE);
		question.c.text = cutToField(texts[3], CharacterQuestion::ANSWER_SIZE);
		outQuestions->emplace_back(std::move(question));

		for (std::string &partText : texts)
		{
			partText.clear();
		}
	};

	for (const std::string_view line : TextAssetParser::splitLines(text))
	{
		if (line.empty())
		{
			continue;
		}

		const char first = line[0];
		if (isAsciiLetter(first))
		{
			if (first == 'a')
			{
				part = Part::A;
			}
			else if (first == 'b')
			{
				part = Part::B;
			}
			else if (first == 'c')
			{
				part = Part::C;
			}
		}
		else if (isAsciiDigit(first) && (part != Part::Description))
		{
			emitQuestion();
			part = Part::Description;
		}

		std::string &partText = texts[static_cast<int>(part)];
		partText += line;
		partText += '\n';
	}

	emitQuestion();
}

void TextAssetParser::parseSpellMakerDescriptions(const char *filename, std::string_view text, SpellMakerDescriptions *outDescriptions)
{
	std::optional<int> pendingIndex;
	std::string pendingText;
	bool warnedAboutStrayText = false;

	auto storePending = [&]()
	{
		if (!pendingIndex.has_value())
		{
			return;
		}

		if ((*pendingIndex >= 0) && (*pendingIndex < SPELL_MAKER_DESCRIPTION_COUNT))
		{
			(*outDescriptions)[*pendingIndex] = std::move(pendingText);
		}
		else
		{
			DebugLogErrorFormat("\"%s\": description number %d is outside 0 to %d.", filename, *pendingIndex,
				SPELL_MAKER_DESCRIPTION_COUNT - 1);
		}

		pendingIndex.reset();
		pendingText.clear();
	};

	for (const std::string_view line : TextAssetParser::splitLines(text))
	{
		if (line.empty())
		{
			continue;
		}

		if (line[0] == '#')
		{
			storePending();
			if (line.size() < 3)
			{
				break;
			}

			pendingIndex = TextAssetParser::parseLeadingInt(line.substr(1, 2));
			if (!pendingIndex.has_value())
			{
				DebugLogErrorFormat("\"%s\": a \"#\" line without a description number.", filename);
			}
		}
		else if (pendingIndex.has_value())
		{
			pendingText += line;
		}
		else if (!warnedAboutStrayText)
		{
			DebugLogWarningFormat("\"%s\": text outside a numbered description is ignored.", filename);
			warnedAboutStrayText = true;
		}
	}
}
