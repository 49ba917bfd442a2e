#ifndef KEY_VALUE_FILE_SECTION_H
#define KEY_VALUE_FILE_SECTION_H

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One named section of a key-value file: its key=value pairs in file order. Duplicate keys are kept unless the
// file merges them (KeyValueFile::RepeatedSections).
class KeyValueFileSection
{
private:
	std::string name;
	int lineNumber = 0; // 1-based line of the section's first header in its file; 0 when not from a file.
	std::vector<std::pair<std::string, std::string>> pairs;
	std::vector<int> pairLineNumbers; // 1-based line of each pair in its file; 0 when not from a file.
public:
	void init(const std::string &name, int lineNumber = 0);

	const std::string &getName() const;

	// Where the section's header stands in its file, for messages about the section.
	int getLineNumber() const;
	int getPairCount() const;
	const std::pair<std::string, std::string> &getPair(int index) const;

	// The value of the first pair with exactly this key. The view lives as long as the owning file object
	// and is not touched when the key is missing.
	bool tryGetValue(const std::string &key, std::string_view &value) const;

	void addPair(std::string &&key, std::string &&value);

	// Where a pair stands in its file, for messages about its value.
	void addPair(std::string &&key, std::string &&value, int lineNumber);
	int getPairLineNumber(int index) const;

	// The index of the first pair with exactly this key, or -1.
	int findPair(const std::string &key) const;

	// The value and line of the first pair with the key become these; without such a pair it is added.
	void setPair(std::string &&key, std::string &&value, int lineNumber);
};

#endif
