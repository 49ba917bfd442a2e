#ifndef TESTKIT_SYNTHETIC_INSTALLATION_H
#define TESTKIT_SYNTHETIC_INSTALLATION_H

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BinaryAssetWriter.h"
#include "ExeImageBuilder.h"
#include "ImgWriter.h"
#include "TempDirectory.h"
#include "TextAssetWriter.h"

#include "Assets/DovraArtifactTavernText.h"
#include "Assets/DovraProvinceData.h"
#include "Assets/DovraTradeText.h"
#include "Assets/SpellsGEntry.h"
#include "Utilities/PlatformHost.h"

namespace TestKit
{
	// The TEMPLATE.DAT narrations of the death scenes (keys 1402 and 1403); the first names the player twice.
	namespace TextCinematicNarrations
	{
		constexpr const char *Death =
		    "Your road ends here, %pcf. The shadows of the old city close over the way you walked, and "
		    "the songs of the north forget the name of %pcf before the snow has melted. Rest now; another hand will take up the "
		    "staff where yours let it fall. The fires of the halls burn low, the gates stand open to the cold, and the "
		    "watchers on the walls look south for a sign that does not come. Sleep, and do not dream.";
		constexpr const char *DeathHesko = "The vessel breaks and the wind carries the last of it away.";
	} // namespace TextCinematicNarrations

	// Made-up, recognisable contents of every data file the asset libraries read. Tests change a field and
	// compare what the engine loads with it.
	struct SyntheticAssets
	{
		// Binary files.
		std::array<uint8_t, 18> classBytes {}; // Byte 0 is 0xE5, byte 1 is 0x1F.
		std::array<std::array<uint8_t, 3>, 66> classTriples {};
		std::array<SpellsGEntry, 128> spells;       // Every seventh name empty, spell 5's name fills its field.
		std::array<DovraProvinceData, 9> provinces; // Province 8's name and location 47's names fill their field.
		ImgWriter::Image worldMapPicture;           // Painted by the masks.
		// Each set exactly on its region's shape (WorldMapShapes), which the picture then shows.
		std::array<std::vector<uint8_t>, 10> worldMapMasks;
		std::vector<uint8_t> terrain; // 320 x 200, climate codes 248-254.

		// Text files.
		std::array<DovraArtifactTavernText, 16> artifacts1, artifacts2;
		std::vector<std::pair<std::string, std::string>> dungeons;
		std::vector<TextAssetWriter::NameChunk> nameChunks; // 60 lists; list n holds names "c<n>n<k>".
		std::vector<TextAssetWriter::Question> questions;
		std::vector<TextAssetWriter::SpellMakerDescription> spellMakerDescriptions; // All 43.
		std::vector<TextAssetWriter::TemplateEntry> templates;                      // Among them the race descriptions, keys 1409 to 1416.
		DovraTradeText equip, muguild, selling, tavern;

		// Palette entry of a world map pixel that no mask marks; see paintWorldMapByMasks.
		static constexpr uint8_t WORLD_MAP_UNMASKED_INDEX = 16;

		static SyntheticAssets makeDefault();

		// Paints the world map picture (320 x 200) from the masks, as the game's picture lines up with them: a pixel
		// that a mask marks has palette entry 1 + the first such mask's index (0 to 9), any other pixel entry 16.
		void paintWorldMapByMasks();

		// Every file's bytes by its name.
		std::map<std::string, std::string> writeFiles() const;
	};

	// A game folder as start-up finds it: the edition's executable and GLOBAL.BSA holding the data files.
	class SyntheticInstallation
	{
	public:
		SyntheticAssets assets;
		// Written from assets, the start-up files and the screen pictures; tests may replace or remove files.
		std::map<std::string, std::string> files;
		ExePlants exePlants; // The test's own bytes for items of the executable; the entity and weapon sprite names to start with.
		ExeImage exeImage;                        // What the executable holds, once written.
		std::string engineBasePath = getEngineBasePath(); // Where the exe-strings layout is read from (data/exe).

		SyntheticInstallation();

		// What start-up reads besides the asset libraries' files: the nine fonts (SyntheticFonts), every city
		// block (one 20 x 20 level named after its file) and wilderness block (every value the block's number), the
		// palette "PAL.COL" (entry i is (i, 255 - i, i / 2)), the light tables "NORMAL.LGT" and "FOG.LGT" and the
		// 16 x 16 arrow cursor "DOVRARW.IMG".
		static std::map<std::string, std::string> makeStartUpFiles();

		// The folder the engine's own data (data/exe) is read from: the source tree.
		static std::string getEngineBasePath();

		// Writes "A.EXE" (floppy) or "ACD.EXE", packed from the image of the shipped exe-strings file, and
		// "GLOBAL.BSA" with the files; the floppy edition's files lose the CD edition's own (INTRO.FLC). False
		// with a reason when something can't be built or written.
		bool write(const std::string &folder, bool floppyVersion, std::string *outError);

		// Only "GLOBAL.BSA" with the files, for what needs no executable.
		bool writeArchive(const std::string &folder, std::string *outError) const;
	};

	// A synthetic installation in a temporary folder as the running program sees it: the folder is the
	// virtual file system's game folder and the program's base folder is the source tree (for data/exe).
	// Both are undone on destruction.
	class MountedInstallation
	{
	private:
		TempDirectory folder;
		PlatformHost host;

	public:
		MountedInstallation();
		MountedInstallation(const MountedInstallation &) = delete;
		~MountedInstallation();

		MountedInstallation &operator=(const MountedInstallation &) = delete;

		const std::string &getPath() const;

		// Writes the installation (with the executable, or only the archive) and mounts it.
		bool mount(SyntheticInstallation &installation, bool withExecutable, bool floppyVersion, std::string *outError);
	};
} // namespace TestKit

#endif
