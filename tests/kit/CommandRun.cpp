#include "CommandRun.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/wait.h>

namespace
{
	std::string quote(const std::string &text)
	{
		std::string quoted = "'";
		for (const char c : text)
		{
			quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
		}

		return quoted + "'";
	}

	std::string readFile(const std::string &path)
	{
		std::ifstream stream(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}
} // namespace

namespace TestKit
{
	CommandRun CommandRun::run(const std::string &program, const std::vector<std::string> &arguments, const TempDirectory &temp,
	                           const std::vector<std::string> &environment)
	{
		std::string command = "env";
		for (const std::string &assignment : environment)
		{
			command += " " + quote(assignment);
		}

		command += " " + quote(program);
		for (const std::string &argument : arguments)
		{
			command += " " + quote(argument);
		}

		const std::string outputPath = temp.file("command-output.txt");
		const std::string errorsPath = temp.file("command-errors.txt");
		command += " > " + quote(outputPath) + " 2> " + quote(errorsPath);

		CommandRun run;
		const int status = std::system(command.c_str());
		run.status = ((status != -1) && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
		run.output = readFile(outputPath);
		run.errors = readFile(errorsPath);
		return run;
	}

	std::vector<std::string> CommandRun::splitAtSpaces(const std::string &line)
	{
		std::vector<std::string> words;
		std::istringstream stream(line);
		std::string word;
		while (stream >> word)
		{
			words.push_back(word);
		}

		return words;
	}

	std::vector<std::string> CommandRun::splitLines(const std::string &text)
	{
		std::vector<std::string> lines;
		std::istringstream stream(text);
		std::string line;
		while (std::getline(stream, line))
		{
			lines.push_back(line);
		}

		return lines;
	}
} // namespace TestKit
