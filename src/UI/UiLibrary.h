#ifndef UI_LIBRARY_H
#define UI_LIBRARY_H

#include <string>
#include <vector>

#include "UiContextDefinition.h"

#include "utilities/Singleton.h"

// The screens' layouts, one per text file of the data folder's "ui/" folder, read at start-up. Reading
// is forgiving: a bad pair, section or file is logged (with its file and line) and skipped. The
// process-wide one is Singleton<UiLibrary>::getInstance().
class UiLibrary
{
public:
	static constexpr const char *GlobalContextName = "Global"; // Made in code; has no layout.
private:
	std::vector<UiContextDefinition> definitions;
public:
	// Reads every ".txt" file of the folder in listing order. False only for a missing path or a folder
	// without layout files.
	bool init(const char *folderPath);

	// One layout file; false (logged) when it isn't a key-value file or has no "Context" section.
	static bool tryReadFile(const std::string &path, UiContextDefinition *outDefinition);

	// The same over text in memory; the path names it in messages.
	static bool tryReadText(const std::string &text, const std::string &path, UiContextDefinition *outDefinition);

	int getDefinitionCount() const;
	const UiContextDefinition &getDefinition(int index) const;

	// The first definition of that context name; none is fatal.
	const UiContextDefinition &getDefinition(const char *contextName) const;
};

#endif
