#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"

#include "UI/UiLibrary.h"
#include "kit/SyntheticInstallation.h"
#include "kit/TestPatterns.h"

namespace
{
	// What a layout names besides its callbacks: picture files and fonts.
	std::set<std::string> getNamedFiles(const UiContextDefinition &definition)
	{
		std::set<std::string> names;
		for (const UiImageDefinition &image : definition.images)
		{
			if (image.textureKind == UiImageDefinition::TEXTURE_KIND_FILE)
			{
				names.insert(image.texture.filename);
				names.insert(image.palette.filename);
			}
		}

		for (const UiTextBoxDefinition &textBox : definition.textBoxes)
		{
			names.insert(textBox.fontName);
		}

		for (const UiListBoxDefinition &listBox : definition.listBoxes)
		{
			names.insert(listBox.fontName);
		}

		return names;
	}
}

// Every layout of data/ui reads without a message, binds every callback it names and finds every file it
// names in both editions' installations.
TEST(ShippedLayouts, EveryLayoutReadsCleanlyAndNamesOnlyWhatExists)
{
	const std::string folder = std::string(GREYVAULT_SOURCE_DIR) + "/data/ui/";
	std::map<std::string, std::string> files[2];
	for (int floppyVersion = 0; floppyVersion < 2; floppyVersion++)
	{
		TestKit::SyntheticInstallation installation;
		if (floppyVersion != 0)
		{
			// The floppy edition's files as written: without the CD edition's own.
			installation.files.erase("INTRO.FLC");
		}

		files[floppyVersion] = installation.files;
	}

	std::set<std::string> contextNames;
	for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(folder))
	{
		const std::string path = entry.path().string();
		SCOPED_TRACE(path);
		UiContextDefinition definition;
		bool read = false;
		const std::string log = TestKit::captureStderr([&]() { read = UiLibrary::tryReadFile(path, &definition); });
		ASSERT_TRUE(read) << log;
		EXPECT_TRUE(log.empty()) << log;
		EXPECT_EQ(definition.name + ".txt", entry.path().filename().string());
		contextNames.insert(definition.name);

		for (const UiButtonDefinition &button : definition.buttons)
		{
			EXPECT_NE(button.callback, nullptr) << button.name;
		}

		for (const UiInputListenerDefinition &listener : definition.inputListeners)
		{
			EXPECT_NE(listener.callback, nullptr) << listener.name;
			EXPECT_FALSE(listener.inputActionName.empty()) << listener.name;
		}

		for (const std::string &name : getNamedFiles(definition))
		{
			EXPECT_EQ(files[0].count(name), 1u) << name;
			EXPECT_EQ(files[1].count(name), 1u) << name;
		}
	}

	for (const char *name : { "ChooseClass", "ChooseClassCreation", "ChooseGender", "ChooseName", "ChooseRace", "Cinematic", "Image",
	                          "ImageSequence", "MainMenu" })
	{
		EXPECT_EQ(contextNames.count(name), 1u) << name;
	}
}

// A text box sized for its worst case shows shorter texts inside that size: where its pivot puts the box, its alignment
// must put the text, or a short text is drawn away from the point the layout places it at (a name centred on a place but
// drawn from the box's left, a page hung from a line but drawn lower).
TEST(ShippedLayouts, EveryTextBoxSizedForItsWorstCaseAlignsItsTextAsItIsPivoted)
{
	const std::string folder = std::string(GREYVAULT_SOURCE_DIR) + "/data/ui/";
	std::vector<std::string> disagreements;
	for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(folder))
	{
		UiContextDefinition definition;
		bool read = false;
		TestKit::captureStderr([&]() { read = UiLibrary::tryReadFile(entry.path().string(), &definition); });
		ASSERT_TRUE(read) << entry.path();
		for (const UiTextBoxDefinition &textBox : definition.textBoxes)
		{
			// Pivots and alignments share one numbering: column = value % 3, row = value / 3.
			if (!textBox.worstCaseText.empty() && (static_cast<int>(textBox.pivot) != static_cast<int>(textBox.alignment)))
			{
				disagreements.push_back(definition.name + " " + textBox.name + ": pivot " +
				                        std::to_string(static_cast<int>(textBox.pivot)) + ", alignment " +
				                        std::to_string(static_cast<int>(textBox.alignment)));
			}
		}
	}

	EXPECT_EQ(disagreements, std::vector<std::string>());
}
