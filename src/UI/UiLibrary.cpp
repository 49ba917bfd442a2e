#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "UiCallbackTables.h"
#include "UiLibrary.h"

#include "debug/Debug.h"
#include "utilities/Directory.h"
#include "utilities/KeyValueFile.h"
#include "utilities/String.h"

// Layout file: a key-value file of sections.
//
//   [Context]              ContextName = <name>
//   [<element name>]       Type = Image | TextBox | ListBox | Button | InputListener, then that kind's keys
//
// Type must come first in a section. Values: integers in base 10, lists split at commas (not trimmed),
// colours "r,g,b,a" (each kept as its low 8 bits), callbacks "<Namespace>.<function>".

namespace
{
	constexpr const char *CONTEXT_SECTION_NAME = "Context";

	template<typename T>
	struct WordMapping
	{
		const char *word;
		T value;
	};

	constexpr WordMapping<UiPivotType> PivotTypeMappings[] =
	{
		{ "TopLeft", UiPivotType::TopLeft }, { "Top", UiPivotType::Top }, { "TopRight", UiPivotType::TopRight },
		{ "MiddleLeft", UiPivotType::MiddleLeft }, { "Middle", UiPivotType::Middle }, { "MiddleRight", UiPivotType::MiddleRight },
		{ "BottomLeft", UiPivotType::BottomLeft }, { "Bottom", UiPivotType::Bottom }, { "BottomRight", UiPivotType::BottomRight }
	};

	constexpr WordMapping<UiRenderSpace> RenderSpaceMappings[] =
	{
		{ "Native", UiRenderSpace::Native }, { "Classic", UiRenderSpace::Classic }
	};

	constexpr WordMapping<UiTexturePatternType> TexturePatternTypeMappings[] =
	{
		{ "Parchment", UiTexturePatternType::Parchment }, { "Dark", UiTexturePatternType::Dark },
		{ "ShopkeeperTitle", UiTexturePatternType::ShopkeeperTitle },
		{ "PlayerInventoryHighlight", UiTexturePatternType::PlayerInventoryHighlight }, { "Custom1", UiTexturePatternType::Custom1 }
	};

	constexpr WordMapping<TextAlignment> TextAlignmentMappings[] =
	{
		{ "TopLeft", TextAlignment::TopLeft }, { "TopCenter", TextAlignment::TopCenter }, { "TopRight", TextAlignment::TopRight },
		{ "MiddleLeft", TextAlignment::MiddleLeft }, { "MiddleCenter", TextAlignment::MiddleCenter },
		{ "MiddleRight", TextAlignment::MiddleRight }, { "BottomLeft", TextAlignment::BottomLeft },
		{ "BottomCenter", TextAlignment::BottomCenter }, { "BottomRight", TextAlignment::BottomRight }
	};

	constexpr WordMapping<uint32_t> MouseButtonTypeFlagsMappings[] =
	{
		{ "Left", 1 }, { "Right", 2 }, { "Both", 3 }
	};

	template<typename T, size_t N>
	bool tryParseWord(const std::string &text, const WordMapping<T> (&mappings)[N], T *outValue)
	{
		for (const WordMapping<T> &mapping : mappings)
		{
			if (text == mapping.word)
			{
				*outValue = mapping.value;
				return true;
			}
		}

		return false;
	}

	enum class EntryKind
	{
		None,
		Image,
		TextBox,
		ListBox,
		Button,
		InputListener
	};

	const char *getEntryKindText(EntryKind kind)
	{
		switch (kind)
		{
		case EntryKind::Image:
			return "image";
		case EntryKind::TextBox:
			return "text box";
		case EntryKind::ListBox:
			return "list box";
		case EntryKind::Button:
			return "button";
		case EntryKind::InputListener:
			return "input listener";
		default:
			return "none";
		}
	}

	// A pair is either not one of a group's keys, or one of them whose value was taken or refused.
	enum class PairResult
	{
		UnknownKey,
		Accepted,
		Rejected
	};

	// The file, section and pair being read, so that every message says where its pair stands.
	class UiParseState
	{
	private:
		const std::string &path;
		int lineNumber;
	public:
		EntryKind kind;
		std::string sectionName;
		UiImageDefinition image;
		UiTextBoxDefinition textBox;
		UiListBoxDefinition listBox;
		UiButtonDefinition button;
		UiInputListenerDefinition inputListener;

		explicit UiParseState(const std::string &path)
			: path(path), lineNumber(0), kind(EntryKind::None) { }

		void beginSection(const std::string &name)
		{
			this->kind = EntryKind::None;
			this->sectionName = name;
			this->image = UiImageDefinition();
			this->textBox = UiTextBoxDefinition();
			this->listBox = UiListBoxDefinition();
			this->button = UiButtonDefinition();
			this->inputListener = UiInputListenerDefinition();
		}

		void setLineNumber(int lineNumber)
		{
			this->lineNumber = lineNumber;
		}

		std::string makeLocation() const
		{
			return String::format(" (line %d of \"%s\")", this->lineNumber, this->path.c_str());
		}

		void error(const std::string &message) const
		{
			DebugLogError(message + this->makeLocation());
		}

		void warning(const std::string &message) const
		{
			DebugLogWarning(message + this->makeLocation());
		}

		// Base 10, leading whitespace and a sign allowed, nothing after the number.
		bool tryParseInt(const std::string &text, int *outValue) const
		{
			const char *begin = text.c_str();
			char *end = nullptr;
			errno = 0;
			const long value = std::strtol(begin, &end, 10);
			if ((end == begin) || (errno == ERANGE) || (value < INT_MIN) || (value > INT_MAX))
			{
				this->error(String::format("Couldn't parse \"%s\" as an integer.", text.c_str()));
				return false;
			}

			if (*end != '\0')
			{
				return false;
			}

			*outValue = static_cast<int>(value);
			return true;
		}

		bool tryParseDouble(const std::string &text, double *outValue) const
		{
			const char *begin = text.c_str();
			char *end = nullptr;
			const double value = std::strtod(begin, &end);
			if (end == begin)
			{
				this->error(String::format("Couldn't parse \"%s\" as a double.", text.c_str()));
				return false;
			}

			// Infinities and NaN would break the scroll arithmetic; they are no scale.
			if ((*end != '\0') || !std::isfinite(value))
			{
				return false;
			}

			*outValue = value;
			return true;
		}

		bool tryParseBool(const std::string &text, bool *outValue) const
		{
			if (String::caseInsensitiveEquals(text, "true"))
			{
				*outValue = true;
				return true;
			}

			if (String::caseInsensitiveEquals(text, "false"))
			{
				*outValue = false;
				return true;
			}

			this->error(String::format("Couldn't parse \"%s\" as a boolean.", text.c_str()));
			return false;
		}

		// Exactly N comma-separated integers; the split and parse messages name the value's kind.
		template<int N>
		bool tryParseInts(const std::string &value, const char *splitError, const char *parseError, int (&outValues)[N]) const
		{
			std::string parts[N];
			if (!String::splitExpected<N>(value, ',', Span<std::string>(parts, N)))
			{
				this->error(String::format(splitError, value.c_str()));
				return false;
			}

			int values[N];
			for (int i = 0; i < N; i++)
			{
				if (!this->tryParseInt(parts[i], &values[i]))
				{
					this->error(String::format(parseError, value.c_str()));
					return false;
				}
			}

			std::copy(std::begin(values), std::end(values), std::begin(outValues));
			return true;
		}

		bool tryParseColor(const std::string &value, const char *splitError, const char *parseError, Color *outColor) const
		{
			int values[4];
			if (!this->tryParseInts<4>(value, splitError, parseError, values))
			{
				return false;
			}

			*outColor = Color(static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]),
				static_cast<uint8_t>(values[3]));
			return true;
		}

		bool tryParseMouseButtons(const std::string &value, EnumFlags<MouseButtonType> *outFlags) const
		{
			uint32_t bits = 0;
			if (!tryParseWord(value, MouseButtonTypeFlagsMappings, &bits))
			{
				this->error(String::format("Couldn't parse mouse button type flags value \"%s\".", value.c_str()));
				return false;
			}

			*outFlags = EnumFlags<MouseButtonType>::fromBits(bits);
			return true;
		}

		// "<Namespace>.<function>" with exactly one full stop; either part may be empty (and then won't resolve).
		bool trySplitCallback(const std::string &value, const char *splitError, std::string (&outParts)[2]) const
		{
			if (!String::splitExpected<2>(value, '.', Span<std::string>(outParts, 2)))
			{
				this->error(String::format(splitError, value.c_str()));
				return false;
			}

			return true;
		}
	};

	std::string unescapeLineBreaks(const std::string &text)
	{
		return String::replace(text, "\\n", "\n");
	}

	PairResult readElementPair(const UiParseState &state, const std::string &key, const std::string &value, UiElementDefinition &element)
	{
		if (key == "Position")
		{
			int values[2];
			if (!state.tryParseInts<2>(value, "Couldn't split position value \"%s\" into X,Y.", "Couldn't parse position value \"%s\".", values))
			{
				return PairResult::Rejected;
			}

			element.position = Int2(values[0], values[1]);
			return PairResult::Accepted;
		}

		if (key == "Size")
		{
			int values[2];
			if (!state.tryParseInts<2>(value, "Couldn't split size value \"%s\" into X,Y.", "Couldn't parse size value \"%s\".", values))
			{
				return PairResult::Rejected;
			}

			// Transforms can't hold a negative size.
			if ((values[0] < 0) || (values[1] < 0))
			{
				state.error(String::format("Couldn't parse size value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			element.size = Int2(values[0], values[1]);
			return PairResult::Accepted;
		}

		if (key == "Pivot")
		{
			if (!tryParseWord(value, PivotTypeMappings, &element.pivot))
			{
				state.error(String::format("Couldn't parse pivot value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			return PairResult::Accepted;
		}

		if (key == "ClipRect")
		{
			int values[4];
			if (!state.tryParseInts<4>(value, "Couldn't split clip rect value \"%s\" into X,Y,width,height.",
				"Couldn't parse clip rect value \"%s\".", values))
			{
				return PairResult::Rejected;
			}

			// A negative size is no rectangle; refusing it keeps the clip of the section's defaults.
			if ((values[2] < 0) || (values[3] < 0))
			{
				state.error(String::format("Couldn't parse clip rect value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			element.clipRect = Rect(values[0], values[1], values[2], values[3]);
			return PairResult::Accepted;
		}

		if (key == "DrawOrder")
		{
			int drawOrder = 0;
			if (!state.tryParseInt(value, &drawOrder))
			{
				state.error(String::format("Couldn't parse draw order value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			element.drawOrder = drawOrder;
			return PairResult::Accepted;
		}

		if (key == "RenderSpace")
		{
			if (!tryParseWord(value, RenderSpaceMappings, &element.renderSpace))
			{
				state.error(String::format("Couldn't parse render space value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			return PairResult::Accepted;
		}

		return PairResult::UnknownKey;
	}

	PairResult readImagePair(const UiParseState &state, const std::string &key, const std::string &value, UiImageDefinition &image)
	{
		if (key == "Texture")
		{
			const Buffer<std::string> parts = String::split(value, ',');
			if (parts.getCount() != 3)
			{
				image.textureKind = UiImageDefinition::TEXTURE_KIND_FILE;
				image.texture = TextureAsset(value);
				if (image.palette.filename.empty())
				{
					image.palette = TextureAsset(value);
				}

				return PairResult::Accepted;
			}

			UiTexturePatternType patternType = UiTexturePatternType::Parchment;
			if (!tryParseWord(parts[0], TexturePatternTypeMappings, &patternType))
			{
				state.error(String::format("Couldn't parse generated texture pattern type value \"%s\".", parts[0].c_str()));
				return PairResult::Rejected;
			}

			int width = 0;
			int height = 0;
			if (!state.tryParseInt(parts[1], &width) || !state.tryParseInt(parts[2], &height))
			{
				state.error(String::format("Couldn't parse generated texture width/height values \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			image.textureKind = UiImageDefinition::TEXTURE_KIND_GENERATED;
			image.generatedPatternType = patternType;
			image.generatedWidth = width;
			image.generatedHeight = height;
			return PairResult::Accepted;
		}

		if (key == "Palette")
		{
			image.palette = TextureAsset(value);
			return PairResult::Accepted;
		}

		return PairResult::UnknownKey;
	}

	PairResult readTextBoxPair(const UiParseState &state, const std::string &key, const std::string &value, UiTextBoxDefinition &textBox)
	{
		if (key == "Text")
		{
			textBox.text = unescapeLineBreaks(value);
			return PairResult::Accepted;
		}

		if (key == "WorstCaseText")
		{
			textBox.worstCaseText = unescapeLineBreaks(value);
			return PairResult::Accepted;
		}

		if (key == "FontName")
		{
			textBox.fontName = value;
			return PairResult::Accepted;
		}

		if (key == "TextColor")
		{
			return state.tryParseColor(value, "Couldn't split color value \"%s\" into r,g,b,a.", "Couldn't parse color value \"%s\".",
				&textBox.textColor) ? PairResult::Accepted : PairResult::Rejected;
		}

		if (key == "TextAlignment")
		{
			return tryParseWord(value, TextAlignmentMappings, &textBox.alignment) ? PairResult::Accepted : PairResult::Rejected;
		}

		if (key == "Shadow")
		{
			int values[6];
			if (!state.tryParseInts<6>(value, "Couldn't split shadow value \"%s\" into offsetX,offsetY,r,g,b,a.",
				"Couldn't parse shadow value \"%s\".", values))
			{
				return PairResult::Rejected;
			}

			const Color color(static_cast<uint8_t>(values[2]), static_cast<uint8_t>(values[3]), static_cast<uint8_t>(values[4]),
				static_cast<uint8_t>(values[5]));
			textBox.shadow = TextRenderShadowInfo(values[0], values[1], color);
			return PairResult::Accepted;
		}

		if (key == "LineSpacing")
		{
			int lineSpacing = 0;
			if (!state.tryParseInt(value, &lineSpacing))
			{
				state.error(String::format("Couldn't parse line spacing value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			textBox.lineSpacing = lineSpacing;
			return PairResult::Accepted;
		}

		return PairResult::UnknownKey;
	}

	PairResult readListBoxPair(const UiParseState &state, const std::string &key, const std::string &value, UiListBoxDefinition &listBox)
	{
		if (key == "TextureSize")
		{
			int values[2];
			if (!state.tryParseInts<2>(value, "Couldn't split texture size value \"%s\" into width,height.",
				"Couldn't parse texture size value \"%s\".", values))
			{
				return PairResult::Rejected;
			}

			listBox.textureWidth = values[0];
			listBox.textureHeight = values[1];
			return PairResult::Accepted;
		}

		if (key == "ItemSpacing")
		{
			int spacing = 0;
			if (!state.tryParseInt(value, &spacing))
			{
				state.error(String::format("Couldn't parse item pixel spacing value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			listBox.itemPixelSpacing = spacing;
			return PairResult::Accepted;
		}

		if (key == "FontName")
		{
			listBox.fontName = value;
			return PairResult::Accepted;
		}

		if (key == "TextColor")
		{
			return state.tryParseColor(value, "Couldn't split color value \"%s\" into r,g,b,a.", "Couldn't parse color value \"%s\".",
				&listBox.textColor) ? PairResult::Accepted : PairResult::Rejected;
		}

		if (key == "MouseButtons")
		{
			return state.tryParseMouseButtons(value, &listBox.mouseButtonFlags) ? PairResult::Accepted : PairResult::Rejected;
		}

		if (key == "ScrollDeltaScale")
		{
			double scale = 0.0;
			if (!state.tryParseDouble(value, &scale))
			{
				state.error(String::format("Couldn't parse scroll delta scale value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			listBox.scrollDeltaScale = scale;
			return PairResult::Accepted;
		}

		if (key == "IsHighlightEnabled")
		{
			bool enabled = false;
			if (!state.tryParseBool(value, &enabled))
			{
				state.error(String::format("Couldn't parse list box is highlight enabled value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			listBox.isHighlightEnabled = enabled;
			return PairResult::Accepted;
		}

		if (key == "HighlightedTextColor")
		{
			Color color;
			if (!state.tryParseColor(value, "Couldn't split highlighted color value \"%s\" into r,g,b,a.",
				"Couldn't parse highlighted color value \"%s\".", &color))
			{
				return PairResult::Rejected;
			}

			listBox.highlightedTextColor = color;
			return PairResult::Accepted;
		}

		return PairResult::UnknownKey;
	}

	PairResult readButtonPair(const UiParseState &state, const std::string &key, const std::string &value, UiButtonDefinition &button)
	{
		if (key == "Callback")
		{
			std::string parts[2];
			if (!state.trySplitCallback(value, "Couldn't split button callback value \"%s\" into Namespace,Function.", parts))
			{
				return PairResult::Rejected;
			}

			const UiButtonCallback callback = UiCallbackTables::findButtonCallback(parts[0], parts[1]);
			if (callback == nullptr)
			{
				state.error(String::format("Couldn't parse button callback value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			button.callback = callback;
			return PairResult::Accepted;
		}

		if (key == "ContentElementName")
		{
			button.contentElementName = value;
			return PairResult::Accepted;
		}

		if (key == "MouseButtons")
		{
			return state.tryParseMouseButtons(value, &button.mouseButtonFlags) ? PairResult::Accepted : PairResult::Rejected;
		}

		return PairResult::UnknownKey;
	}

	PairResult readInputListenerPair(const UiParseState &state, const std::string &key, const std::string &value,
		UiInputListenerDefinition &inputListener)
	{
		if (key == "Callback")
		{
			std::string parts[2];
			if (!state.trySplitCallback(value, "Couldn't split input action callback value \"%s\" into Namespace,Function.", parts))
			{
				return PairResult::Rejected;
			}

			const UiInputActionCallback callback = UiCallbackTables::findInputActionCallback(parts[0], parts[1]);
			if (callback == nullptr)
			{
				state.error(String::format("Couldn't parse input action callback value \"%s\".", value.c_str()));
				return PairResult::Rejected;
			}

			inputListener.callback = callback;
			return PairResult::Accepted;
		}

		if (key == "InputActionName")
		{
			inputListener.inputActionName = value;
			return PairResult::Accepted;
		}

		return PairResult::UnknownKey;
	}

	void readPair(UiParseState &state, const std::string &key, const std::string &value, UiContextDefinition &definition)
	{
		if (key == "Type")
		{
			constexpr WordMapping<EntryKind> kindMappings[] =
			{
				{ "Image", EntryKind::Image }, { "TextBox", EntryKind::TextBox }, { "ListBox", EntryKind::ListBox },
				{ "Button", EntryKind::Button }, { "InputListener", EntryKind::InputListener }
			};

			if (!tryParseWord(value, kindMappings, &state.kind))
			{
				state.warning(String::format("Unrecognized type \"%s\" for entry \"%s\".", value.c_str(), state.sectionName.c_str()));
			}

			return;
		}

		if (key == "ContextName")
		{
			if (state.sectionName != CONTEXT_SECTION_NAME)
			{
				state.error(String::format("Context names must only be under the \"%s\" entry.", CONTEXT_SECTION_NAME));
			}
			else if (value.empty())
			{
				state.error(String::format("Couldn't get context name from entry \"%s\".", state.sectionName.c_str()));
			}
			else
			{
				definition.name = value;
			}

			return;
		}

		if (state.kind == EntryKind::None)
		{
			state.error(String::format("No active parse entry type yet for entry \"%s\".", state.sectionName.c_str()));
			return;
		}

		PairResult result = PairResult::UnknownKey;
		switch (state.kind)
		{
		case EntryKind::Image:
			result = readElementPair(state, key, value, state.image);
			result = (result == PairResult::UnknownKey) ? readImagePair(state, key, value, state.image) : result;
			break;
		case EntryKind::TextBox:
			result = readElementPair(state, key, value, state.textBox);
			result = (result == PairResult::UnknownKey) ? readTextBoxPair(state, key, value, state.textBox) : result;
			break;
		case EntryKind::ListBox:
			result = readElementPair(state, key, value, state.listBox);
			result = (result == PairResult::UnknownKey) ? readListBoxPair(state, key, value, state.listBox) : result;
			break;
		case EntryKind::Button:
			result = readElementPair(state, key, value, state.button);
			result = (result == PairResult::UnknownKey) ? readButtonPair(state, key, value, state.button) : result;
			break;
		case EntryKind::InputListener:
			result = readInputListenerPair(state, key, value, state.inputListener);
			break;
		case EntryKind::None:
			break;
		}

		if (result != PairResult::Accepted)
		{
			state.error(String::format("Couldn't parse \"%s\" and \"%s\" for %s entry \"%s\".", key.c_str(), value.c_str(),
				getEntryKindText(state.kind), state.sectionName.c_str()));
		}
	}

	void endSection(UiParseState &state, UiContextDefinition &definition)
	{
		switch (state.kind)
		{
		case EntryKind::Image:
			state.image.name = state.sectionName;
			definition.images.emplace_back(state.image);
			break;
		case EntryKind::TextBox:
			state.textBox.name = state.sectionName;
			definition.textBoxes.emplace_back(state.textBox);
			break;
		case EntryKind::ListBox:
			state.listBox.name = state.sectionName;
			definition.listBoxes.emplace_back(state.listBox);
			break;
		case EntryKind::Button:
			state.button.name = state.sectionName;
			definition.buttons.emplace_back(state.button);
			break;
		case EntryKind::InputListener:
			state.inputListener.name = state.sectionName;
			definition.inputListeners.emplace_back(state.inputListener);
			break;
		case EntryKind::None:
			break;
		}
	}

	bool tryReadKeyValueFile(const KeyValueFile &file, const std::string &path, UiContextDefinition *outDefinition)
	{
		bool hasContextSection = false;
		for (int i = 0; i < file.getSectionCount(); i++)
		{
			hasContextSection = hasContextSection || (file.getSection(i).getName() == CONTEXT_SECTION_NAME);
		}

		if (!hasContextSection)
		{
			DebugLogErrorFormat("Missing %s section from \"%s\".", CONTEXT_SECTION_NAME, path.c_str());
			return false;
		}

		UiContextDefinition definition;
		UiParseState state(path);
		for (int sectionIndex = 0; sectionIndex < file.getSectionCount(); sectionIndex++)
		{
			const KeyValueFileSection &section = file.getSection(sectionIndex);
			state.beginSection(section.getName());
			for (int pairIndex = 0; pairIndex < section.getPairCount(); pairIndex++)
			{
				const std::pair<std::string, std::string> &pair = section.getPair(pairIndex);
				state.setLineNumber(section.getPairLineNumber(pairIndex));
				readPair(state, pair.first, pair.second, definition);
			}

			endSection(state, definition);
		}

		*outDefinition = std::move(definition);
		return true;
	}
}

bool UiLibrary::tryReadFile(const std::string &path, UiContextDefinition *outDefinition)
{
	KeyValueFile file;
	if (!file.init(path.c_str()))
	{
		DebugLogErrorFormat("Couldn't read \"%s\" as key value file for UI library.", path.c_str());
		return false;
	}

	return tryReadKeyValueFile(file, path, outDefinition);
}

bool UiLibrary::tryReadText(const std::string &text, const std::string &path, UiContextDefinition *outDefinition)
{
	KeyValueFile file;
	if (!file.initFromText(text, path.c_str()))
	{
		DebugLogErrorFormat("Couldn't read \"%s\" as key value file for UI library.", path.c_str());
		return false;
	}

	return tryReadKeyValueFile(file, path, outDefinition);
}


bool UiLibrary::init(const char *folderPath)
{
	this->definitions.clear();
	if (String::isNullOrEmpty(folderPath))
	{
		DebugLogError("Missing UI assets directory path.");
		return false;
	}

	std::vector<std::string> paths;
	try
	{
		paths = Directory::getFilesWithExtension(folderPath, ".txt");
	}
	catch (const std::exception &e)
	{
		DebugLogErrorFormat("Couldn't list \"%s\" (%s).", folderPath, e.what());
	}

	if (paths.empty())
	{
		DebugLogErrorFormat("Couldn't find UI assets in \"%s\".", folderPath);
		return false;
	}

	for (const std::string &path : paths)
	{
		UiContextDefinition definition;
		if (UiLibrary::tryReadFile(path, &definition))
		{
			this->definitions.emplace_back(std::move(definition));
		}
	}

	return true;
}

int UiLibrary::getDefinitionCount() const
{
	return static_cast<int>(this->definitions.size());
}

const UiContextDefinition &UiLibrary::getDefinition(int index) const
{
	DebugAssertIndex(index, this->getDefinitionCount());
	return this->definitions[index];
}

const UiContextDefinition &UiLibrary::getDefinition(const char *contextName) const
{
	if (!String::isNullOrEmpty(contextName))
	{
		for (const UiContextDefinition &definition : this->definitions)
		{
			if (definition.name == contextName)
			{
				return definition;
			}
		}
	}

	DebugCrashFormat("Couldn't find context definition for type %s.", (contextName != nullptr) ? contextName : "");
}
