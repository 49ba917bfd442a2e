#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UI/UiLibrary.h"
#include "kit/FuzzSupport.h"

// Any text reads without a crash, and what it reads into can be made into elements: sizes and clip
// rectangles are never negative.
namespace
{
	void check(bool condition)
	{
		if (!condition)
		{
			std::abort();
		}
	}

	void checkElement(const UiElementDefinition &element)
	{
		check(!element.size.has_value() || ((element.size->x >= 0) && (element.size->y >= 0)));
		check((element.clipRect.width >= 0) && (element.clipRect.height >= 0));
	}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	TestKit::quietFuzzTarget(argc, argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	// Half the inputs start with a context section, so that the element keys are reached quickly.
	std::string text;
	if ((size > 0) && ((data[0] & 1) != 0))
	{
		text = "[Context]\nContextName = Fuzz\n";
	}

	text.append(reinterpret_cast<const char*>(data), size);
	UiContextDefinition definition;
	if (!UiLibrary::tryReadText(text, "fuzz.txt", &definition))
	{
		return 0;
	}

	for (const UiImageDefinition &image : definition.images)
	{
		checkElement(image);
		check((image.textureKind >= UiImageDefinition::TEXTURE_KIND_NONE) && (image.textureKind <= UiImageDefinition::TEXTURE_KIND_GENERATED));
	}

	for (const UiTextBoxDefinition &textBox : definition.textBoxes)
	{
		checkElement(textBox);
	}

	for (const UiListBoxDefinition &listBox : definition.listBoxes)
	{
		checkElement(listBox);
		check(listBox.scrollDeltaScale == listBox.scrollDeltaScale); // Never NaN.
	}

	for (const UiButtonDefinition &button : definition.buttons)
	{
		checkElement(button);
	}

	return 0;
}
