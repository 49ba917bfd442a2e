#ifndef AUDIO_MANAGER_H
#define AUDIO_MANAGER_H

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "MidiSong.h"
#include "OpenALFunctions.h"
#include "OpenALStream.h"
#include "SoundInstance.h"
#include "VocRepairEntry.h"

#include "Math/Vector3f.h"
#include "utilities/KeyValuePool.h"
#include "utilities/Span.h"

struct MusicDefinition;

// The process's OpenAL device and context, a fixed set of sources, one buffer per sound file and the sound
// instances that play them. Every sound is a one-shot: created, played once and freed by the frame update
// after it stops. Sources are in exactly one place at a time: the free queue, one instance or the music
// stream. Sounds take sources from the back of the queue, music from the front, and both give them back at
// the front, so a source returned is reused by a sound only after every older free one. Without a device the
// manager is silent: every sound is refused for want of a free source, and music too. Main thread only; it
// takes no lock (the music stream's thread shares only its quit flag).
class AudioManager
{
private:
	OpenALFunctions al;
	ALCcontext *context; // Made by init; null while the manager has no device.
	float musicVolume;
	float soundVolume;
	bool hasResamplerExtension;                    // "AL_SOFT_source_resampler".
	int resamplerIndex;                            // Set on a sound's source before it plays; -1 without the extension.
	bool is3D;                                     // Stored for the options; no sound behaviour reads it.
	std::vector<std::string> singleInstanceSounds; // Never heard twice at once.
	std::vector<VocRepairEntry> vocRepairs;

	// Music: the song that plays and the stream that feeds it; the file the stream was started with, and
	// the music to start looping once the current stream has ended (empty when none).
	std::string currentMusicFilename;
	std::string nextMusicFilename;
	std::unique_ptr<MidiSong> currentSong;
	std::unique_ptr<OpenALStream> currentStream;

	std::unordered_map<std::string, ALuint> soundBuffers; // By file name as the file system lists it.
	std::deque<ALuint> freeSources;
	KeyValuePool<int, SoundInstance> soundInstances;

	// The resampler the option picks: 0 the implementation's default, 1 the first, 2 the one after the
	// default (at most the last), 3 the last. Any other option ends the program.
	int getResamplingIndex(int option) const;
	int getDefaultResamplerIndex() const;

	// Detaches a stopped or silenced instance's source and returns it to the front of the free queue.
	void releaseSource(SoundInstance &instance);

	void loadSingleInstanceSounds(const std::string &audioDataPath);
	void loadVocRepairs(const std::string &audioDataPath);
	void loadSoundFiles();

	// One buffer of the samples under the name, repaired first; none after a warning.
	void uploadSound(const std::string &filename, Span<uint8_t> samples, ALenum format, int sampleRate);

public:
	// On the OpenAL library.
	AudioManager();

	// On the given functions.
	explicit AudioManager(const OpenALFunctions &functions);

	AudioManager(const AudioManager &) = delete;
	~AudioManager();

	AudioManager &operator=(const AudioManager &) = delete;

	// Stops every sound and the music and closes the device; the manager is then silent, as one without a
	// device is. The destructor does the same; the fatal path calls it early, since the audio library reports,
	// or aborts on, a device still open when the process ends.
	void shutdown();

	// Opens the default device, makes the sources and loads every sound file and the two lists from the
	// audio data folder (ending with '/'), and makes the process's MIDI device on the WildMidi configuration.
	// A device that can't be opened or used is a warning; the manager then stays silent.
	void init(double musicVolume, double soundVolume, int soundChannels, int resamplingOption, bool is3D, const std::string &midiConfigPath,
	          const std::string &audioDataPath);

	// A sound instance for the file, not yet playing; -1 after an error line.
	int allocateSound(const std::string &filename, bool isPositional, bool isOneShot);

	// Starts the instance (again, when it still has its source). A sound on the single-instance list that
	// already plays is dropped without a message. An ID the manager doesn't hold ends the program.
	void playSound(int id);

	// On the listener.
	void playSoundOneShot(const std::string &filename);

	// At a point of the world.
	void playSoundOneShot(const std::string &filename, const Double3 &position);

	bool anyPlayingSounds(const std::string &filename) const;

	// Silences every instance and frees its source; one-shots among them are freed by the next update.
	void stopSounds();

	void setSoundVolume(double volume);
	void setMusicVolume(double volume);
	void setResamplingOption(int option);
	void setIs3D(bool flag);

	// Music. playMusic starts the file through the process's MIDI device on the source at the front of the
	// free queue, unless the same file is already the current music; it stops the current music first, and
	// without a free source stays silent. stopMusic forgets the current file, so asking for it again starts it.
	// setMusic plays the jingle once and then the music looping; with only a music it plays that looping;
	// with neither it stops the music. Only the definitions' file names are used.
	void playMusic(const std::string &filename, bool loop);
	void setMusic(const MusicDefinition *musicDef, const MusicDefinition *jingleMusicDef);
	void stopMusic();

	// The player's eye and its unit forward and up vectors; vectors that aren't unit length end the program.
	void updateListener(const Double3 &position, const Double3 &forward, const Double3 &up);

	// Once per frame: returns the sources of stopped instances to the free queue and frees one-shots that
	// no longer play or never got a source; then starts the pending music once no stream runs.
	void update();

	double getSoundVolume() const;
	double getMusicVolume() const;
	bool is3DAudio() const;
	int getResamplerIndex() const; // -1 without the resampler extension.
	const std::vector<std::string> &getSingleInstanceSounds() const;
	const std::vector<VocRepairEntry> &getVocRepairs() const;
	std::optional<ALuint> tryGetSoundBuffer(const std::string &filename) const;
	int getSoundBufferCount() const;
	const std::deque<ALuint> &getFreeSources() const;
	int getSoundInstanceCount() const;
	const SoundInstance *tryGetSoundInstance(int id) const;
	const std::string &getCurrentMusicFilename() const;
	const std::string &getNextMusicFilename() const;
	const OpenALStream *tryGetMusicStream() const;
};

#endif
