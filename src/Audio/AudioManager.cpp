#include <algorithm>
#include <array>
#include <utility>

#include "alext.h"

#include "AudioManager.h"
#include "MidiDevice.h"
#include "MusicDefinition.h"
#include "SoundFileUtils.h"
#include "VOCFile.h"
#include "WAVFile.h"
#include "WildMidiDevice.h"

#include "debug/Debug.h"
#include "utilities/Buffer.h"
#include "utilities/String.h"
#include "utilities/TextLinesFile.h"
#include "vfs/Manager.h"

namespace
{
	constexpr const char *RESAMPLER_EXTENSION_NAME = "AL_SOFT_source_resampler";
	constexpr const char *SINGLE_INSTANCE_SOUNDS_FILENAME = "SingleInstanceSounds.txt";
	constexpr const char *VOC_REPAIR_FILENAME = "VocRepair.txt";

	std::string makeErrorCodeText(const char *functionName, int code)
	{
		return std::string(functionName) + "() error 0x" + String::toHexString(code) + ".";
	}

	ALenum getBufferFormat(int channelCount, int bitsPerSample)
	{
		if (channelCount == 1)
		{
			return (bitsPerSample == 8) ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
		}

		return (bitsPerSample == 8) ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
	}
} // namespace

AudioManager::AudioManager() : AudioManager(OpenALFunctions::makeLibrary()) {}

AudioManager::AudioManager(const OpenALFunctions &functions) : al(functions)
{
	this->context = nullptr;
	this->musicVolume = 0.0f;
	this->soundVolume = 0.0f;
	this->hasResamplerExtension = false;
	this->resamplerIndex = -1;
	this->is3D = false;
}

AudioManager::~AudioManager()
{
	this->shutdown();
}

void AudioManager::shutdown()
{
	// Only its own device and context, whichever context is current: a manager without a device touches none.
	if (this->context != nullptr)
	{
		this->al.alcMakeContextCurrent(this->context);
	}

	this->stopMusic();
	this->stopSounds();
	this->soundInstances.clear();
	MidiDevice::sInstance.reset();
	if (this->context == nullptr)
	{
		return;
	}

	for (ALuint source : this->freeSources)
	{
		this->al.alDeleteSources(1, &source);
	}

	this->freeSources.clear();

	for (const auto &[filename, buffer] : this->soundBuffers)
	{
		this->al.alDeleteBuffers(1, &buffer);
	}

	this->soundBuffers.clear();

	ALCdevice *device = this->al.alcGetContextsDevice(this->context);
	this->al.alcMakeContextCurrent(nullptr);
	this->al.alcDestroyContext(this->context);
	this->al.alcCloseDevice(device);
	this->context = nullptr;
}

int AudioManager::getDefaultResamplerIndex() const
{
	return this->al.alGetInteger(AL_DEFAULT_RESAMPLER_SOFT);
}

int AudioManager::getResamplingIndex(int option) const
{
	const int resamplerCount = this->al.alGetInteger(AL_NUM_RESAMPLERS_SOFT);
	const int defaultIndex = this->getDefaultResamplerIndex();
	switch (option)
	{
	case 0:
		return defaultIndex;
	case 1:
		return 0;
	case 2:
		return std::min(defaultIndex + 1, resamplerCount - 1);
	case 3:
		return resamplerCount - 1;
	default:
		Debug::failMessageAssertion(__FILE__, __LINE__, "Unhandled return: " + std::to_string(option));
	}
}

void AudioManager::init(double musicVolume, double soundVolume, int soundChannels, int resamplingOption, bool is3D,
                        const std::string &midiConfigPath, const std::string &audioDataPath)
{
	DebugLog("Initializing.");

	// Music needs WildMidi whether or not a device opens; without one it stays silent.
	WildMidiDevice::makeInstance(midiConfigPath);

	// ALC keeps its own error state; the AL one needs a current context.
	ALCdevice *device = this->al.alcOpenDevice(nullptr);
	if (device == nullptr)
	{
		DebugLogWarning(makeErrorCodeText("alcOpenDevice", this->al.alcGetError(nullptr)));
		return;
	}

	ALCcontext *context = this->al.alcCreateContext(device, nullptr);
	if (context == nullptr)
	{
		DebugLogWarning(makeErrorCodeText("alcCreateContext", this->al.alcGetError(device)));
		this->al.alcCloseDevice(device);
		return;
	}

	if (this->al.alcMakeContextCurrent(context) != ALC_TRUE)
	{
		DebugLogWarning(makeErrorCodeText("alcMakeContextCurrent", this->al.alcGetError(device)));
		this->al.alcDestroyContext(context);
		this->al.alcCloseDevice(device);
		return;
	}

	this->context = context;

	this->hasResamplerExtension = this->al.alIsExtensionPresent(RESAMPLER_EXTENSION_NAME) != AL_FALSE;
	this->resamplerIndex = this->hasResamplerExtension ? this->getResamplingIndex(resamplingOption) : -1;
	this->is3D = is3D;

	for (int i = 0; i < soundChannels; i++)
	{
		this->al.alGetError();
		ALuint source = SoundInstance::INVALID_SOURCE;
		this->al.alGenSources(1, &source);
		const ALenum error = this->al.alGetError();
		if (error != AL_NO_ERROR)
		{
			// The name isn't a source; there is one source fewer.
			DebugLogWarning(makeErrorCodeText("alGenSources", error));
			continue;
		}

		this->al.alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
		this->al.alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
		this->al.alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
		this->al.alSourcef(source, AL_GAIN, this->soundVolume);
		this->al.alSourcef(source, AL_PITCH, 1.0f);
		this->al.alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
		if (this->hasResamplerExtension)
		{
			this->al.alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, this->resamplerIndex);
		}

		this->freeSources.push_back(source);
	}

	this->setMusicVolume(musicVolume);
	this->setSoundVolume(soundVolume);

	const std::array<ALfloat, 6> orientation = { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f };
	this->al.alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
	this->al.alListenerfv(AL_ORIENTATION, orientation.data());

	this->loadSingleInstanceSounds(audioDataPath);
	this->loadVocRepairs(audioDataPath);
	this->loadSoundFiles();
}

void AudioManager::loadSingleInstanceSounds(const std::string &audioDataPath)
{
	TextLinesFile lines;
	if (!lines.init((audioDataPath + SINGLE_INSTANCE_SOUNDS_FILENAME).c_str()))
	{
		DebugLogWarningFormat("Missing %s in \"%s\".", SINGLE_INSTANCE_SOUNDS_FILENAME, audioDataPath.c_str());
		return;
	}

	for (int i = 0; i < lines.getLineCount(); i++)
	{
		this->singleInstanceSounds.emplace_back(lines.getLine(i));
	}
}

void AudioManager::loadVocRepairs(const std::string &audioDataPath)
{
	TextLinesFile lines;
	if (!lines.init((audioDataPath + VOC_REPAIR_FILENAME).c_str()))
	{
		DebugLogWarningFormat("Missing %s in \"%s\".", VOC_REPAIR_FILENAME, audioDataPath.c_str());
		return;
	}

	this->vocRepairs = SoundFileUtils::parseVocRepairs(lines);
}

void AudioManager::loadSoundFiles()
{
	for (const std::string &filename : SoundFileUtils::listSoundFiles())
	{
		const std::optional<SoundFileType> fileType = SoundFileUtils::tryGetFileType(filename);
		if (fileType == SoundFileType::VOC)
		{
			VOCFile voc;
			if (!voc.init(filename.c_str()))
			{
				DebugLogErrorFormat("Couldn't init .VOC file \"%s\".", filename.c_str());
				continue;
			}

			this->uploadSound(filename, voc.getAudioData(), AL_FORMAT_MONO8, voc.getSampleRate());
		}
		else if (fileType == SoundFileType::WAV)
		{
			Buffer<std::byte> bytes;
			if (!VFS::Manager::get().read(filename.c_str(), &bytes))
			{
				DebugLogErrorFormat("Couldn't read .WAV file \"%s\".", filename.c_str());
				continue;
			}

			WAVFile wav;
			if (!wav.initFromBytes(filename.c_str(), bytes))
			{
				continue;
			}

			const ALenum format = getBufferFormat(wav.getChannelCount(), wav.getBitsPerSample());
			this->uploadSound(filename, wav.getAudioData(), format, wav.getSampleRate());
		}
	}
}

void AudioManager::uploadSound(const std::string &filename, Span<uint8_t> samples, ALenum format, int sampleRate)
{
	this->al.alGetError();
	ALuint buffer = 0;
	this->al.alGenBuffers(1, &buffer);
	const ALenum genError = this->al.alGetError();
	if (genError != AL_NO_ERROR)
	{
		DebugLogWarningFormat("alGenBuffers() error 0x%x.", genError);
		return;
	}

	SoundFileUtils::applyVocRepairs(this->vocRepairs, filename, samples);
	this->al.alBufferData(buffer, format, samples.begin(), samples.getCount(), sampleRate);
	const ALenum dataError = this->al.alGetError();
	if (dataError != AL_NO_ERROR)
	{
		DebugLogWarningFormat("alBufferData() error 0x%x for \"%s\" (%d Hz).", dataError, filename.c_str(), sampleRate);
		this->al.alDeleteBuffers(1, &buffer);
		return;
	}

	this->soundBuffers.emplace(filename, buffer);
}

int AudioManager::allocateSound(const std::string &filename, bool isPositional, bool isOneShot)
{
	const int id = this->soundInstances.alloc();
	if (id < 0)
	{
		DebugLogErrorFormat("Couldn't allocate sound instance ID for \"%s\".", filename.c_str());
		return -1;
	}

	SoundInstance &instance = this->soundInstances.get(id);
	instance.filename = filename;
	instance.isPositional = isPositional;
	instance.isOneShot = isOneShot;
	return id;
}

void AudioManager::playSound(int id)
{
	SoundInstance &instance = this->soundInstances.get(id);
	if (this->al.alIsSource(instance.source) != AL_FALSE)
	{
		this->al.alSourceRewind(instance.source);
		this->al.alSourcePlay(instance.source);
		return;
	}

	if (this->freeSources.empty())
	{
		DebugLogWarningFormat("No free sources to play sound \"%s\".", instance.filename.c_str());
		return;
	}

	const bool isSingleInstance = std::find(this->singleInstanceSounds.begin(), this->singleInstanceSounds.end(), instance.filename) !=
	                              this->singleInstanceSounds.end();
	if (isSingleInstance && this->anyPlayingSounds(instance.filename))
	{
		return;
	}

	const auto bufferIter = this->soundBuffers.find(instance.filename);
	if (bufferIter == this->soundBuffers.end())
	{
		DebugLogErrorFormat("Expected .VOC file \"%s\" to be loaded.", instance.filename.c_str());
		return;
	}

	const ALuint source = this->freeSources.back();
	this->freeSources.pop_back();
	instance.source = source;

	this->al.alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferIter->second));
	this->al.alSourcei(source, AL_SOURCE_RELATIVE, instance.isPositional ? AL_FALSE : AL_TRUE);
	this->al.alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
	if (this->hasResamplerExtension)
	{
		this->al.alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, this->resamplerIndex);
	}

	this->al.alSourcePlay(source);
}

void AudioManager::playSoundOneShot(const std::string &filename)
{
	const int id = this->allocateSound(filename, false, true);
	if (id < 0)
	{
		DebugLogWarningFormat("Couldn't play one-shot sound \"%s\".", filename.c_str());
		return;
	}

	this->playSound(id);
}

void AudioManager::playSoundOneShot(const std::string &filename, const Double3 &position)
{
	const int id = this->allocateSound(filename, true, true);
	if (id < 0)
	{
		DebugLogWarningFormat("Couldn't play one-shot sound \"%s\".", filename.c_str());
		return;
	}

	this->playSound(id);

	// A refused sound has no source to place.
	const ALuint source = this->soundInstances.get(id).source;
	if (source != SoundInstance::INVALID_SOURCE)
	{
		this->al.alSource3f(source, AL_POSITION, static_cast<ALfloat>(position.x), static_cast<ALfloat>(position.y),
		                    static_cast<ALfloat>(position.z));
	}
}

bool AudioManager::anyPlayingSounds(const std::string &filename) const
{
	for (const SoundInstance &instance : this->soundInstances)
	{
		if ((instance.filename == filename) && (instance.source != SoundInstance::INVALID_SOURCE))
		{
			ALint state = AL_STOPPED;
			this->al.alGetSourcei(instance.source, AL_SOURCE_STATE, &state);
			if (state == AL_PLAYING)
			{
				return true;
			}
		}
	}

	return false;
}

void AudioManager::releaseSource(SoundInstance &instance)
{
	this->al.alSourceRewind(instance.source);
	this->al.alSourcei(instance.source, AL_BUFFER, 0);
	if (this->hasResamplerExtension)
	{
		this->al.alSourcei(instance.source, AL_SOURCE_RESAMPLER_SOFT, this->getDefaultResamplerIndex());
	}

	this->freeSources.push_front(instance.source);
	instance.source = SoundInstance::INVALID_SOURCE;
}

void AudioManager::stopSounds()
{
	for (SoundInstance &instance : this->soundInstances)
	{
		if (this->al.alIsSource(instance.source) != AL_FALSE)
		{
			this->releaseSource(instance);
		}
	}
}

void AudioManager::setSoundVolume(double volume)
{
	this->soundVolume = static_cast<float>(volume);
	for (const ALuint source : this->freeSources)
	{
		this->al.alSourcef(source, AL_GAIN, this->soundVolume);
	}

	for (const SoundInstance &instance : this->soundInstances)
	{
		if (this->al.alIsSource(instance.source) != AL_FALSE)
		{
			this->al.alSourcef(instance.source, AL_GAIN, this->soundVolume);
		}
	}
}

void AudioManager::setMusicVolume(double volume)
{
	this->musicVolume = static_cast<float>(volume);

	// A stream whose set-up failed has no source to set; the next one takes the stored volume.
	if ((this->currentStream != nullptr) && this->currentStream->hasSource())
	{
		this->al.alSourcef(this->currentStream->getSource(), AL_GAIN, this->musicVolume);
	}
}

void AudioManager::setResamplingOption(int option)
{
	if (!this->hasResamplerExtension)
	{
		return;
	}

	this->resamplerIndex = this->getResamplingIndex(option);
	for (const ALuint source : this->freeSources)
	{
		this->al.alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, this->resamplerIndex);
	}

	for (const SoundInstance &instance : this->soundInstances)
	{
		if (this->al.alIsSource(instance.source) != AL_FALSE)
		{
			this->al.alSourcei(instance.source, AL_SOURCE_RESAMPLER_SOFT, this->resamplerIndex);
		}
	}
}

void AudioManager::setIs3D(bool flag)
{
	this->is3D = flag;
}

void AudioManager::updateListener(const Double3 &position, const Double3 &forward, const Double3 &up)
{
	DebugAssert(forward.isNormalized());
	DebugAssert(up.isNormalized());

	const std::array<ALfloat, 6> orientation = { static_cast<ALfloat>(forward.x), static_cast<ALfloat>(forward.y),
		                                         static_cast<ALfloat>(forward.z), static_cast<ALfloat>(up.x),
		                                         static_cast<ALfloat>(up.y),      static_cast<ALfloat>(up.z) };

	this->al.alListener3f(AL_POSITION, static_cast<ALfloat>(position.x), static_cast<ALfloat>(position.y),
	                      static_cast<ALfloat>(position.z));
	this->al.alListenerfv(AL_ORIENTATION, orientation.data());
}

void AudioManager::update()
{
	std::vector<int> finishedIDs;
	for (int i = 0; i < this->soundInstances.getCount(); i++)
	{
		SoundInstance &instance = this->soundInstances.get(this->soundInstances.getKey(i));
		if (this->al.alIsSource(instance.source) != AL_FALSE)
		{
			ALint state = AL_PLAYING;
			this->al.alGetSourcei(instance.source, AL_SOURCE_STATE, &state);
			if (state != AL_STOPPED)
			{
				continue;
			}

			this->releaseSource(instance);
		}

		// Here without a source: stopped now, refused, or silenced by stopSounds.
		if (instance.isOneShot)
		{
			finishedIDs.emplace_back(this->soundInstances.getKey(i));
		}
	}

	for (const int id : finishedIDs)
	{
		this->soundInstances.free(id);
	}

	// The music after a jingle starts once the jingle's stream has ended, or when no stream runs at all.
	if (!this->nextMusicFilename.empty())
	{
		const bool isStreamRunning =
		    (this->currentStream != nullptr) && this->currentStream->hasThread() && !this->currentStream->hasQuit();
		if (!isStreamRunning)
		{
			const std::string filename = std::move(this->nextMusicFilename);
			this->nextMusicFilename.clear();
			this->playMusic(filename, true);
		}
	}
}

void AudioManager::playMusic(const std::string &filename, bool loop)
{
	if (filename == this->currentMusicFilename)
	{
		return;
	}

	this->stopMusic();
	if (this->freeSources.empty())
	{
		return;
	}

	if (MidiDevice::sInstance != nullptr)
	{
		this->currentSong = MidiDevice::sInstance->open(filename);
	}

	if (this->currentSong == nullptr)
	{
		DebugLogWarning("Failed to play music " + filename + ".");
		return;
	}

	this->currentStream = std::make_unique<OpenALStream>(this->al, &this->freeSources, this->currentSong.get());
	if (!this->currentStream->init(this->musicVolume, loop))
	{
		DebugLogWarning("Failed to init music stream " + filename + ".");
		return;
	}

	this->currentStream->play();
	this->currentMusicFilename = filename;
	DebugLog("Playing music " + filename + ".");
}

void AudioManager::setMusic(const MusicDefinition *musicDef, const MusicDefinition *jingleMusicDef)
{
	if (jingleMusicDef != nullptr)
	{
		this->playMusic(jingleMusicDef->filename, false);

		// Without music the jingle is all there is: nothing follows it.
		this->nextMusicFilename = (musicDef != nullptr) ? musicDef->filename : std::string();
	}
	else if (musicDef != nullptr)
	{
		this->playMusic(musicDef->filename, true);
	}
	else
	{
		this->stopMusic();
	}
}

void AudioManager::stopMusic()
{
	ALuint musicSource = 0;
	if (this->currentStream != nullptr)
	{
		this->currentStream->stop();
		musicSource = this->currentStream->getSource();
	}

	// The thread is joined: nothing reads the song any more.
	this->currentSong.reset();
	this->currentStream.reset();
	this->currentMusicFilename.clear();

	// The stream gave its source back to the free queue with the music's gain and no distance falloff; a
	// sound taking it later expects what every free source carries.
	if (musicSource != 0)
	{
		this->al.alSourcef(musicSource, AL_GAIN, this->soundVolume);
		this->al.alSourcef(musicSource, AL_ROLLOFF_FACTOR, 1.0f);
	}
}

double AudioManager::getSoundVolume() const
{
	return this->soundVolume;
}

double AudioManager::getMusicVolume() const
{
	return this->musicVolume;
}

bool AudioManager::is3DAudio() const
{
	return this->is3D;
}

int AudioManager::getResamplerIndex() const
{
	return this->resamplerIndex;
}

const std::vector<std::string> &AudioManager::getSingleInstanceSounds() const
{
	return this->singleInstanceSounds;
}

const std::vector<VocRepairEntry> &AudioManager::getVocRepairs() const
{
	return this->vocRepairs;
}

std::optional<ALuint> AudioManager::tryGetSoundBuffer(const std::string &filename) const
{
	const auto iter = this->soundBuffers.find(filename);
	if (iter == this->soundBuffers.end())
	{
		return std::nullopt;
	}

	return iter->second;
}

int AudioManager::getSoundBufferCount() const
{
	return static_cast<int>(this->soundBuffers.size());
}

const std::deque<ALuint> &AudioManager::getFreeSources() const
{
	return this->freeSources;
}

int AudioManager::getSoundInstanceCount() const
{
	return this->soundInstances.getCount();
}

const SoundInstance *AudioManager::tryGetSoundInstance(int id) const
{
	return this->soundInstances.tryGet(id);
}

const std::string &AudioManager::getCurrentMusicFilename() const
{
	return this->currentMusicFilename;
}

const std::string &AudioManager::getNextMusicFilename() const
{
	return this->nextMusicFilename;
}

const OpenALStream *AudioManager::tryGetMusicStream() const
{
	return this->currentStream.get();
}
