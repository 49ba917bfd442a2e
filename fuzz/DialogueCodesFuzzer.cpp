#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Interface/DialogueFunctions.h"
#include "Interface/DialogueManager.h"
#include "kit/FuzzSupport.h"
#include "utilities/String.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

// Code substitution over any text: the input is the text, then NUL-separated values that the codes are
// replaced with in turn (a code stays itself without values). Values may hold codes again, so only the
// substitution limit keeps the output bounded: at most the text, the limit's worth of the longest value and
// the line breaks. A text without codes is only wrapped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string input(reinterpret_cast<const char *>(data), size);
	std::vector<std::string> parts;
	size_t start = 0;
	while (true)
	{
		const size_t separator = input.find('\0', start);
		parts.push_back(input.substr(start, separator - start));
		if (separator == std::string::npos)
		{
			break;
		}

		start = separator + 1;
	}

	const std::string text = parts.front();
	const std::vector<std::string> values(parts.begin() + 1, parts.end());
	size_t longestValue = 0;
	for (const std::string &value : values)
	{
		longestValue = std::max(longestValue, value.size());
	}

	int evaluationCount = 0;
	const std::string result =
	    DialogueManager::substituteCodes(text,
	                                     [&](int mappingIndex)
	                                     {
		                                     evaluationCount++;
		                                     return values.empty() ? std::string(DialogueFunctions::FunctionMappings[mappingIndex].code)
		                                                           : values[static_cast<size_t>(mappingIndex) % values.size()];
	                                     });

	const size_t unwrappedBound = text.size() + (DialogueManager::MAX_SUBSTITUTIONS * longestValue);
	const size_t bound = unwrappedBound + (unwrappedBound / DialogueManager::LINE_LENGTH) + 1;
	if ((evaluationCount > DialogueManager::MAX_SUBSTITUTIONS) || (result.size() > bound))
	{
		std::abort();
	}

	if ((text.find('%') == std::string::npos) && (result != String::distributeNewlines(text, DialogueManager::LINE_LENGTH)))
	{
		std::abort();
	}

	return 0;
}
