#ifndef OPTIONS_H
#define OPTIONS_H

#include <string>
#include <unordered_map>
#include <unordered_set>

// The program's settings in two layers: the defaults that ship with the program and the player's
// changes. Reads look in the changes first; writes go to the changes; only the changes are saved.
// Keys and their types come from the tables in OptionKeys.h; the per-key accessors keep every value
// inside its key's range.
class Options
{
public:
	// One section of one layer; a key lives only in the map of its type.
	struct MapGroup
	{
		std::unordered_map<std::string, bool> bools;
		std::unordered_map<std::string, int> integers;
		std::unordered_map<std::string, double> doubles;
		std::unordered_map<std::string, std::string> strings;

		bool operator==(const MapGroup &other) const = default;
	};

	using OptionsMap = std::unordered_map<std::string, MapGroup>;

	static constexpr const char DEFAULT_FILENAME[] = "options-default.txt";
	static constexpr const char CHANGES_FILENAME[] = "options-changes.txt";

	static constexpr const char SECTION_GRAPHICS[] = "Graphics";
	static constexpr const char SECTION_INPUT[] = "Input";
	static constexpr const char SECTION_AUDIO[] = "Audio";
	static constexpr const char SECTION_MISC[] = "Misc";
private:
	OptionsMap defaultsMap;
	OptionsMap changesMap;
	OptionsMap fileChangesMap; // What the changes file holds: as loaded, then as last saved.

	// Section and key of every value already reported missing, and section, key and value of every stored value
	// already reported outside its range, so that each is reported once: the frame loop reads some keys every frame.
	mutable std::unordered_set<std::string> loggedMissingOptions;
	mutable std::unordered_set<std::string> loggedClampedOptions;

	// Parses one options file into a layer; a missing, malformed or mistyped file ends the program.
	static void load(const char *filename, OptionsMap &map);

	// Stores a change. A value the changes file would write as it holds it (or as the defaults hold it, where the
	// file has none) takes that value exactly, and a default the file doesn't hold leaves the change layer, so that
	// a value switched and switched back is no change at all.
	template <typename T>
	void setChange(const std::string &section, const std::string &key, const T &value,
	               std::unordered_map<std::string, T> MapGroup::*member);

	int getIntInRange(const char *section, const char *key, int minValue, int maxValue) const;
	int getIntAtLeast(const char *section, const char *key, int minValue) const;
	double getDoubleInRange(const char *section, const char *key, double minValue, double maxValue) const;
	void setIntInRange(const char *section, const char *key, int value, int minValue, int maxValue);
	void setDoubleInRange(const char *section, const char *key, double value, double minValue, double maxValue);
public:
	void loadDefaults(const std::string &filename);
	void loadChanges(const std::string &filename);

	// Start-up: the defaults beside the program, then the player's changes file, which is created
	// (holding only its header) when it doesn't exist yet.
	void loadStartUpFiles();

	bool getBool(const std::string &section, const std::string &key) const;
	int getInt(const std::string &section, const std::string &key) const;
	double getDouble(const std::string &section, const std::string &key) const;
	const std::string &getString(const std::string &section, const std::string &key) const;

	void setBool(const std::string &section, const std::string &key, bool value);
	void setInt(const std::string &section, const std::string &key, int value);
	void setDouble(const std::string &section, const std::string &key, double value);

	// The changes file's full text for the change layer as it stands.
	std::string makeChangesText() const;

	// Replaces the player's changes file. The old file survives any failure; false after an error line.
	bool saveChanges();

	// Whether a value differs from what the changes file holds, as loaded or as last saved (a value switched and
	// switched back doesn't). A save rewrites the file whole, dropping its comments and the lines the loader didn't
	// recognise, so it is only worth it then.
	bool hasUnsavedChanges() const;

	int getGraphics_ScreenWidth() const;
	int getGraphics_ScreenHeight() const;
	int getGraphics_WindowMode() const;
	int getGraphics_GraphicsAPI() const;
	int getGraphics_TargetFPS() const;
	double getGraphics_ResolutionScale() const;
	double getGraphics_VerticalFOV() const;
	int getGraphics_LetterboxMode() const;
	double getGraphics_CursorScale() const;
	bool getGraphics_ModernInterface() const;
	bool getGraphics_TallPixelCorrection() const;
	int getGraphics_RenderThreadsMode() const;
	int getGraphics_DitheringMode() const;

	void setGraphics_WindowMode(int value);
	void setGraphics_GraphicsAPI(int value);
	void setGraphics_TargetFPS(int value);
	void setGraphics_ResolutionScale(double value);
	void setGraphics_VerticalFOV(double value);
	void setGraphics_LetterboxMode(int value);
	void setGraphics_CursorScale(double value);
	void setGraphics_ModernInterface(bool value);
	void setGraphics_TallPixelCorrection(bool value);
	void setGraphics_RenderThreadsMode(int value);
	void setGraphics_DitheringMode(int value);

	double getInput_HorizontalSensitivity() const;
	double getInput_VerticalSensitivity() const;
	bool getInput_InvertVerticalAxis() const;
	double getInput_CameraPitchLimit() const;

	void setInput_HorizontalSensitivity(double value);
	void setInput_VerticalSensitivity(double value);
	void setInput_InvertVerticalAxis(bool value);
	void setInput_CameraPitchLimit(double value);

	double getAudio_MusicVolume() const;
	double getAudio_SoundVolume() const;
	const std::string &getAudio_MidiConfig() const;
	int getAudio_SoundChannels() const;
	int getAudio_SoundResampling() const;
	bool getAudio_Is3DAudio() const;

	void setAudio_MusicVolume(double value);
	void setAudio_SoundVolume(double value);
	void setAudio_SoundChannels(int value);
	void setAudio_SoundResampling(int value);
	void setAudio_Is3DAudio(bool value);

	const std::string &getMisc_DovraPaths() const;
	const std::string &getMisc_DovraSavesPath() const;
	bool getMisc_GhostMode() const;
	bool getMisc_ImmuneToDamage() const;
	int getMisc_ProfilerLevel() const;
	bool getMisc_ShowIntro() const;
	bool getMisc_ShowCompass() const;
	int getMisc_ChunkDistance() const;
	int getMisc_StarDensity() const;
	bool getMisc_PlayerHasLight() const;
	bool getMisc_EnableValidationLayers() const;

	void setMisc_GhostMode(bool value);
	void setMisc_ImmuneToDamage(bool value);
	void setMisc_ProfilerLevel(int value);
	void setMisc_ShowIntro(bool value);
	void setMisc_ShowCompass(bool value);
	void setMisc_ChunkDistance(int value);
	void setMisc_StarDensity(int value);
	void setMisc_PlayerHasLight(bool value);
	void setMisc_EnableValidationLayers(bool value);
};

#endif
