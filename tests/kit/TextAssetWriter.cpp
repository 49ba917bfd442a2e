#include <cstdio>
#include <stdexcept>

#include "TextAssetWriter.h"

namespace TestKit
{
	namespace
	{
		constexpr char LINE_END[] = "\r\n";

		void putLines(std::string &text, const std::vector<std::string> &lines)
		{
			for (const std::string &line : lines)
			{
				text += line;
				text += LINE_END;
			}
		}
	} // namespace

	std::string TextAssetWriter::writeNulStrings(const std::vector<std::string> &strings)
	{
		std::string bytes;
		for (const std::string &string : strings)
		{
			bytes += string;
			bytes += '\0';
		}

		return bytes;
	}

	std::string TextAssetWriter::writeArtifactText(const std::array<DovraArtifactTavernText, 16> &artifacts)
	{
		std::vector<std::string> strings;
		for (const DovraArtifactTavernText &artifact : artifacts)
		{
			strings.insert(strings.end(), artifact.begin(), artifact.end());
		}

		return writeNulStrings(strings);
	}

	std::string TextAssetWriter::writeTradeText(const DovraTradeText &texts)
	{
		std::vector<std::string> strings;
		for (const auto &row : texts)
		{
			for (const auto &triple : row)
			{
				strings.insert(strings.end(), triple.begin(), triple.end());
			}
		}

		return writeNulStrings(strings);
	}

	std::string TextAssetWriter::writeDungeonTxt(const std::vector<std::pair<std::string, std::string>> &entries)
	{
		std::string text;
		for (const auto &[title, description] : entries)
		{
			text += title + LINE_END;
			size_t offset = 0;
			while (offset < description.size())
			{
				size_t end = description.find('\n', offset);
				if (end == std::string::npos)
				{
					end = description.size();
				}

				text += description.substr(offset, end - offset) + LINE_END;
				offset = end + 1;
			}

			text += std::string("#") + LINE_END;
		}

		return text;
	}

	std::string TextAssetWriter::writeNameChunks(const std::vector<NameChunk> &chunks)
	{
		std::string bytes;
		for (const NameChunk &chunk : chunks)
		{
			std::string body;
			for (const std::string &name : chunk.names)
			{
				body += name;
				body += '\0';
			}

			body.append(chunk.gap, '\x5A');
			const size_t length = 3 + body.size();
			if ((length > 0xFFFF) || (chunk.names.size() > 0xFF))
			{
				throw std::invalid_argument("Name chunk too large.");
			}

			bytes += static_cast<char>(length & 0xFF);
			bytes += static_cast<char>((length >> 8) & 0xFF);
			bytes += static_cast<char>(chunk.names.size());
			bytes += body;
		}

		return bytes;
	}

	std::string TextAssetWriter::writeQuestionTxt(const std::vector<Question> &questions)
	{
		std::string text;
		for (const Question &question : questions)
		{
			putLines(text, question.descriptionLines);
			for (const std::vector<std::string> &answer : question.answerLines)
			{
				putLines(text, answer);
			}
		}

		return text;
	}

	std::string TextAssetWriter::writeSpellMakerTxt(const std::vector<SpellMakerDescription> &descriptions)
	{
		std::string text;
		for (const SpellMakerDescription &description : descriptions)
		{
			char keyLine[16];
			std::snprintf(keyLine, sizeof(keyLine), "#%02d", description.index);
			text += keyLine;
			text += LINE_END;
			putLines(text, description.lines);
		}

		text += std::string("#") + LINE_END;
		return text;
	}

	std::string TextAssetWriter::writeTemplateDat(const std::vector<TemplateEntry> &entries)
	{
		std::string text;
		for (const TemplateEntry &entry : entries)
		{
			char keyLine[16];
			std::snprintf(keyLine, sizeof(keyLine), "#%04d", entry.key);
			text += keyLine;
			if (entry.letter != 0)
			{
				text += entry.letter;
			}

			text += LINE_END;
			putLines(text, entry.lines);
		}

		text += std::string(";") + LINE_END;
		return text;
	}

	std::vector<std::string> TextAssetWriter::makeTemplateLines(const std::vector<std::string> &values)
	{
		std::vector<std::string> lines;
		for (const std::string &value : values)
		{
			lines.emplace_back(value + "&");
		}

		return lines;
	}
} // namespace TestKit
