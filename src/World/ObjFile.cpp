#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "ObjFile.h"

#include "debug/Debug.h"

namespace
{
	constexpr int MAX_POSITION_NUMBERS = 4;
	constexpr int MAX_NORMAL_NUMBERS = 3;
	constexpr int MAX_TEX_COORD_NUMBERS = 2;

	bool tryParseInt(const std::string &token, int &value)
	{
		const char *begin = token.data();
		const char *end = begin + token.size();
		const auto [ptr, ec] = std::from_chars(begin, end, value);
		return (ec == std::errc()) && (ptr == end) && !token.empty();
	}

	bool tryParseDouble(const std::string &token, double &value)
	{
		const char *begin = token.data();
		const char *end = begin + token.size();
		double parsed = 0.0;
		const auto [ptr, ec] = std::from_chars(begin, end, parsed);
		if ((ec != std::errc()) || (ptr != end) || token.empty() || !std::isfinite(parsed))
		{
			return false;
		}

		value = parsed;
		return true;
	}

	// Splits at blanks; runs of blanks and a trailing blank give no empty tokens.
	void splitTokens(const std::string &line, std::vector<std::string> &tokens)
	{
		tokens.clear();
		size_t start = 0;
		while (start <= line.size())
		{
			const size_t blank = line.find(' ', start);
			const size_t end = (blank == std::string::npos) ? line.size() : blank;
			if (end > start)
			{
				tokens.emplace_back(line, start, end - start);
			}

			if (blank == std::string::npos)
			{
				break;
			}

			start = blank + 1;
		}
	}

	struct ObjReadState
	{
		const char *filename;
		std::vector<double> positions; // x, y, z per v line.
		std::vector<double> normals;
		std::vector<double> texCoords;
		bool valid = true;
	};

	// Reads up to maxCount numbers after the keyword into out (missing ones 0); outCount numbers are appended.
	void readNumbers(ObjReadState &state, const std::vector<std::string> &tokens, int maxCount, int outCount,
		std::vector<double> &out, int lineNumber, const std::string &line)
	{
		const int numberCount = static_cast<int>(tokens.size()) - 1;
		if (numberCount > maxCount)
		{
			DebugLogErrorFormat("Too many numbers in \"%s\" at line %d \"%s\".", state.filename, lineNumber, line.c_str());
			state.valid = false;
		}

		for (int i = 0; i < outCount; i++)
		{
			double value = 0.0;
			if (i < numberCount)
			{
				const std::string &token = tokens[i + 1];
				if (!tryParseDouble(token, value))
				{
					DebugLogErrorFormat("Couldn't parse .OBJ string \"%s\" to double.", token.c_str());
					state.valid = false;
					value = 0.0;
				}
			}

			out.emplace_back(value);
		}

		// Numbers beyond those kept (a position's w) must still be numbers.
		for (int i = outCount; i < std::min(numberCount, maxCount); i++)
		{
			double ignored = 0.0;
			if (!tryParseDouble(tokens[i + 1], ignored))
			{
				DebugLogErrorFormat("Couldn't parse .OBJ string \"%s\" to double.", tokens[i + 1].c_str());
				state.valid = false;
			}
		}
	}
}

bool ObjFile::init(const char *filename)
{
	std::ifstream stream(filename, std::ios::binary);
	if (!stream.is_open())
	{
		DebugLogErrorFormat("Couldn't open .OBJ file \"%s\".", filename);
		return false;
	}

	std::stringstream contents;
	contents << stream.rdbuf();
	if (stream.bad())
	{
		DebugLogErrorFormat("Couldn't open .OBJ file \"%s\".", filename);
		return false;
	}

	return this->initFromText(contents.str(), filename);
}

bool ObjFile::initFromText(const std::string &text, const char *filename)
{
	this->vertices.clear();
	this->indices.clear();
	this->materialName.clear();

	ObjReadState state;
	state.filename = filename;

	std::istringstream stream(text);
	std::string line;
	std::vector<std::string> tokens;
	int lineNumber = 0;
	while (std::getline(stream, line))
	{
		lineNumber++;
		if (!line.empty() && (line.back() == '\r'))
		{
			line.pop_back();
		}

		splitTokens(line, tokens);
		if (tokens.empty())
		{
			continue;
		}

		const std::string &keyword = tokens[0];
		if (keyword == "v")
		{
			readNumbers(state, tokens, MAX_POSITION_NUMBERS, 3, state.positions, lineNumber, line);
		}
		else if (keyword == "vn")
		{
			readNumbers(state, tokens, MAX_NORMAL_NUMBERS, 3, state.normals, lineNumber, line);
		}
		else if (keyword == "vt")
		{
			readNumbers(state, tokens, MAX_TEX_COORD_NUMBERS, 2, state.texCoords, lineNumber, line);
		}
		else if (keyword == "f")
		{
			const int cornerCount = static_cast<int>(tokens.size()) - 1;
			int corners[4] = { -1, -1, -1, -1 };
			bool cornersValid = true;
			for (int i = 0; i < cornerCount; i++)
			{
				const std::string &token = tokens[i + 1];
				int number = 0;
				if (!tryParseInt(token, number))
				{
					DebugLogErrorFormat("Couldn't parse .OBJ string \"%s\" to int.", token.c_str());
					cornersValid = false;
				}
				else if (i < 4)
				{
					corners[i] = number - 1;
				}
			}

			if ((cornerCount != 3) && (cornerCount != 4))
			{
				DebugLogErrorFormat("Face in \"%s\" at line %d \"%s\" must have 3 or 4 vertices.", filename, lineNumber, line.c_str());
				cornersValid = false;
			}

			if (!cornersValid)
			{
				state.valid = false;
				continue;
			}

			this->indices.insert(this->indices.end(), { corners[0], corners[1], corners[2] });
			if (cornerCount == 4)
			{
				this->indices.insert(this->indices.end(), { corners[0], corners[2], corners[3] });
			}
		}
		else if (keyword == "#")
		{
			continue;
		}
		else if (keyword == "usemtl")
		{
			if (tokens.size() == 2)
			{
				this->materialName = tokens[1];
			}
			else
			{
				DebugLogErrorFormat("Must have one keyword after %s in \"%s\" at line %d \"%s\".", "usemtl", filename, lineNumber, line.c_str());
			}
		}
		else
		{
			DebugLogWarningFormat("Unrecognized line type in \"%s\" at line %d \"%s\".", filename, lineNumber, line.c_str());
		}
	}

	const int positionCount = static_cast<int>(state.positions.size() / 3);
	const int normalCount = static_cast<int>(state.normals.size() / 3);
	const int texCoordCount = static_cast<int>(state.texCoords.size() / 2);
	if ((normalCount < positionCount) || (texCoordCount < positionCount))
	{
		DebugLogErrorFormat("\"%s\" has %d positions but only %d normals and %d texture coordinates.", filename,
			positionCount, normalCount, texCoordCount);
		state.valid = false;
	}

	for (const int index : this->indices)
	{
		if ((index < 0) || (index >= positionCount))
		{
			DebugLogErrorFormat("Vertex number %d in \"%s\" is out of range (%d vertices).", index + 1, filename, positionCount);
			state.valid = false;
			break;
		}
	}

	if (!state.valid)
	{
		this->indices.clear();
		return false;
	}

	this->vertices.resize(positionCount);
	for (int i = 0; i < positionCount; i++)
	{
		ObjVertex &vertex = this->vertices[i];
		vertex.positionX = state.positions[(i * 3) + 0];
		vertex.positionY = state.positions[(i * 3) + 1];
		vertex.positionZ = state.positions[(i * 3) + 2];
		vertex.normalX = state.normals[(i * 3) + 0];
		vertex.normalY = state.normals[(i * 3) + 1];
		vertex.normalZ = state.normals[(i * 3) + 2];
		vertex.texCoordU = state.texCoords[(i * 2) + 0];
		vertex.texCoordV = state.texCoords[(i * 2) + 1];
	}

	return true;
}
