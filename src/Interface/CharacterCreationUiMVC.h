#ifndef CHARACTER_CREATION_UI_MVC_H
#define CHARACTER_CREATION_UI_MVC_H

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CharacterCreationState.h"

#include "Assets/WorldMapMask.h"
#include "Math/Color.h"
#include "Math/Vector2i.h"
#include "Stats/CharacterClassDefinition.h"

class CharacterClassLibrary;
class CharacterRaceLibrary;
class ExeData;

struct ExeDataEquipment;

// The texts and rules of the creation screens before the attributes: class, name, gender and race.
namespace CharacterCreationUiModel
{
	// Names in the order the class and weapon lists show them: the bytes over the shorter length, then the
	// shorter name first.
	bool isNameBefore(std::string_view a, std::string_view b);

	// An executable text with its carriage returns as line feeds and its "%s" markers filled in order, each
	// value taking the first marker left. A value without a marker is dropped; markers without a value stay.
	std::string fillExeText(const std::string &exeText, std::initializer_list<std::string_view> values);
} // namespace CharacterCreationUiModel

namespace ChooseClassUiModel
{
	constexpr int LIST_WRAP_LENGTH = 40; // Summed item lengths after which a list breaks its line.

	// Copies of every class, sorted by name.
	std::vector<CharacterClassDefinition> makeSortedClasses(const CharacterClassLibrary &library);

	// "None." for no items; else the items joined by ", ", a line feed and three spaces after the item that
	// takes the line's summed item length past 40 (never after the last), and a closing ".".
	std::string joinListItems(const std::vector<std::string> &items);

	// The class's armours in its own order: the first plate, chain and leather names cut to 5, 5 and 7
	// characters. A material other than 0 to 2 is fatal.
	std::string getArmorTooltipText(const CharacterClassDefinition &charClass, const ExeDataEquipment &equipment);

	// Shields by ascending index into the armour names; weapons by name. An index past its names is fatal.
	std::string getShieldTooltipText(const CharacterClassDefinition &charClass, const ExeDataEquipment &equipment);
	std::string getWeaponTooltipText(const CharacterClassDefinition &charClass, const ExeDataEquipment &equipment);

	// Name and category, magic, health die and the three lists.
	std::string getFullTooltipText(const CharacterClassDefinition &charClass, const ExeData &exeData);

	// The first library class of exactly that name; nothing when none has it.
	std::optional<int> findLibraryIndex(const CharacterClassLibrary &library, const char *name);
} // namespace ChooseClassUiModel

namespace ChooseNameUiModel
{
	constexpr int MAX_LENGTH = CharacterCreationState::MAX_NAME_LENGTH;

	// A space or an ASCII letter; every byte of a multi-byte character is refused.
	bool isAcceptedCharacter(unsigned char byte);

	// Appends the accepted bytes of one text input while the name has room, skipping the others. True when
	// at least one byte was appended.
	bool appendText(std::string &name, std::string_view text);

	// The title: every "%s" of the executable's text becomes the class name.
	std::string getTitleText(const std::string &exeText, const char *className);
} // namespace ChooseNameUiModel

namespace ChooseRaceUiModel
{
	constexpr int PROVINCE_MASK_COUNT = 8; // The outer provinces; the centre one and the exit are never chosen.

	// The first of the province masks 0 to 7 whose rectangle holds the point of the 320x200 screen and whose
	// bit there is set.
	std::optional<int> getProvinceAt(const std::array<WorldMapMask, WorldMapMask::COUNT> &masks, const Int2 &point);

	// The pop-up texts from the executable's texts and the record; a class or race outside its library is
	// fatal.
	std::string getInitialPopUpText(const CharacterCreationState &record, const ExeData &exeData,
	                                const CharacterClassLibrary &classLibrary);
	std::string getProvinceConfirmTitleText(int raceID, const ExeData &exeData, const CharacterRaceLibrary &raceLibrary);

	// A female character reads "her" where the last "his" of the text stood.
	std::string getConfirmedText1(const CharacterCreationState &record, const ExeData &exeData, const CharacterClassLibrary &classLibrary,
	                              const CharacterRaceLibrary &raceLibrary);

	// The race's TEMPLATE.DAT text, wrapped to 40 characters, under the executable's text.
	std::string getConfirmedText2(int raceID, const ExeData &exeData);
	std::string getConfirmedText3(int classDefID, const ExeData &exeData, const CharacterClassLibrary &classLibrary);
	std::string getConfirmedText4(const ExeData &exeData);

	// The parchment height of confirmed page 1 to 4 around a text of that height.
	int getConfirmedParchmentHeight(int page, int textHeight);
} // namespace ChooseRaceUiModel

namespace ChooseRaceUiView
{
	constexpr const char *InitialPopUpFontName = "FONT_A.DAT";
	constexpr const char *ProvinceConfirmTitleFontName = "FONT_A.DAT";
	constexpr const char *ProvinceConfirmedFirstTextFontName = "DOVRAFNT.DAT";
	constexpr const char *ProvinceConfirmedSecondTextFontName = "DOVRAFNT.DAT";
	constexpr const char *ProvinceConfirmedThirdTextFontName = "DOVRAFNT.DAT";
	constexpr const char *ProvinceConfirmedFourthTextFontName = "DOVRAFNT.DAT";

	constexpr Color PopUpTextColor(48, 12, 12, 255); // The first prompt and the four confirmed pages.
	constexpr Color ProvinceConfirmTextColor(52, 24, 8, 255);

	constexpr int INITIAL_POP_UP_WIDTH = 240;
	constexpr int INITIAL_POP_UP_HEIGHT = 60;
	constexpr int PROVINCE_CONFIRM_TITLE_MARGIN = 22; // Added to the title's width.
	constexpr int PROVINCE_CONFIRM_TITLE_HEIGHT = 60;
	constexpr int PROVINCE_CONFIRM_ANSWER_HEIGHT = 40;
	constexpr int CONFIRMED_MARGIN = 20; // Added to a confirmed page's text width.
} // namespace ChooseRaceUiView

#endif
