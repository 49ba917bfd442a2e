#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "FakeOpenAL.h"

#include "alext.h"

namespace TestKit
{
	namespace
	{
		FakeOpenAL *current = nullptr;
		std::recursive_mutex fakeMutex;
		ALenum alError = AL_NO_ERROR;
		ALCenum alcError = ALC_NO_ERROR;
		ALuint nextSourceName = 1;
		ALuint nextBufferName = FakeOpenAL::FIRST_BUFFER_NAME;
		int genSourcesCallCount = 0;
		int genBuffersCallCount = 0;

		// Stand-ins for the opaque handles; only their addresses are used.
		char deviceToken;
		char contextToken;

		ALCdevice *getDevice()
		{
			return reinterpret_cast<ALCdevice *>(&deviceToken);
		}

		ALCcontext *getContext()
		{
			return reinterpret_cast<ALCcontext *>(&contextToken);
		}

		FakeOpenAL &fake()
		{
			if (current == nullptr)
			{
				throw std::logic_error("An OpenAL function was called with no FakeOpenAL alive.");
			}

			return *current;
		}

		// The first error sticks until it is read, as in OpenAL.
		void raiseError(ALenum error)
		{
			if (alError == AL_NO_ERROR)
			{
				alError = error;
			}
		}

		// A call the library would refuse.
		void setError(ALenum error)
		{
			fake().refusedCallCount++;
			raiseError(error);
		}

		void setAlcError(ALCenum error)
		{
			if (alcError == ALC_NO_ERROR)
			{
				alcError = error;
			}
		}

		FakeOpenAL::Source *findSource(ALuint name)
		{
			const auto iter = fake().sources.find(name);
			if (!fake().isContextCurrent || (iter == fake().sources.end()))
			{
				setError(AL_INVALID_NAME);
				return nullptr;
			}

			return &iter->second;
		}

		// Calls a function of the table under the fake's lock.
		template <auto Function> struct LockedCall;

		template <typename Result, typename... Args, Result (*Function)(Args...)> struct LockedCall<Function>
		{
			static Result call(Args... args)
			{
				std::lock_guard<std::recursive_mutex> lock(fakeMutex);
				return Function(args...);
			}
		};

		bool isBufferInUse(ALuint buffer)
		{
			for (const auto &[name, source] : fake().sources)
			{
				if ((source.buffer == buffer) || (std::find(source.queue.begin(), source.queue.end(), buffer) != source.queue.end()))
				{
					return true;
				}
			}

			return false;
		}

		ALCdevice *ALC_APIENTRY openDevice(const ALCchar *)
		{
			if (fake().openDeviceError != ALC_NO_ERROR)
			{
				setAlcError(fake().openDeviceError);
				return nullptr;
			}

			fake().isDeviceOpen = true;
			return getDevice();
		}

		ALCboolean ALC_APIENTRY closeDevice(ALCdevice *device)
		{
			if ((device != getDevice()) || !fake().isDeviceOpen || fake().hasContext)
			{
				fake().refusedCallCount++;
				return ALC_FALSE;
			}

			fake().isDeviceOpen = false;
			return ALC_TRUE;
		}

		ALCcontext *ALC_APIENTRY createContext(ALCdevice *device, const ALCint *)
		{
			if ((device != getDevice()) || !fake().isDeviceOpen)
			{
				fake().refusedCallCount++;
				return nullptr;
			}

			if (fake().createContextError != ALC_NO_ERROR)
			{
				setAlcError(fake().createContextError);
				return nullptr;
			}

			fake().hasContext = true;
			return getContext();
		}

		void ALC_APIENTRY destroyContext(ALCcontext *context)
		{
			if ((context != getContext()) || !fake().hasContext || fake().isContextCurrent)
			{
				fake().refusedCallCount++;
				return;
			}

			fake().hasContext = false;
		}

		ALCboolean ALC_APIENTRY makeContextCurrent(ALCcontext *context)
		{
			if (context == nullptr)
			{
				fake().isContextCurrent = false;
				return ALC_TRUE;
			}

			if ((context != getContext()) || !fake().hasContext)
			{
				fake().refusedCallCount++;
				return ALC_FALSE;
			}

			if (fake().makeContextCurrentError != ALC_NO_ERROR)
			{
				setAlcError(fake().makeContextCurrentError);
				return ALC_FALSE;
			}

			fake().isContextCurrent = true;
			return ALC_TRUE;
		}

		ALCdevice *ALC_APIENTRY getContextsDevice(ALCcontext *context)
		{
			return ((context == getContext()) && fake().hasContext) ? getDevice() : nullptr;
		}

		ALCenum ALC_APIENTRY getAlcError(ALCdevice *)
		{
			const ALCenum error = alcError;
			alcError = ALC_NO_ERROR;
			return error;
		}

		ALenum AL_APIENTRY getError()
		{
			const ALenum error = alError;
			alError = AL_NO_ERROR;
			return error;
		}

		ALboolean AL_APIENTRY isExtensionPresent(const ALchar *name)
		{
			return (std::strcmp(name, "AL_SOFT_source_resampler") == 0) && fake().hasResamplerExtension;
		}

		ALint AL_APIENTRY getInteger(ALenum parameter)
		{
			if (parameter == AL_NUM_RESAMPLERS_SOFT)
			{
				return fake().resamplerCount;
			}
			else if (parameter == AL_DEFAULT_RESAMPLER_SOFT)
			{
				return fake().defaultResampler;
			}

			setError(AL_INVALID_ENUM);
			return 0;
		}

		// A generating call of either kind: counted, failing when it is the one asked to, else giving count new names
		// that each become a default object in the map.
		template <typename ObjectMap>
		void generateFakeObjectNames(ALsizei count, ALuint *names, int &callCount, int failingCall, ALuint &nextName, ObjectMap &objects)
		{
			const bool fails = callCount == failingCall;
			callCount++;
			if (!fake().isContextCurrent)
			{
				setError(AL_INVALID_OPERATION);
				return;
			}
			else if (fails)
			{
				raiseError(AL_OUT_OF_MEMORY);
				return;
			}

			for (ALsizei i = 0; i < count; i++)
			{
				names[i] = nextName++;
				objects.emplace(names[i], typename ObjectMap::mapped_type());
			}
		}

		void AL_APIENTRY genSources(ALsizei count, ALuint *names)
		{
			generateFakeObjectNames(count, names, genSourcesCallCount, fake().failingGenSourcesCall, nextSourceName, fake().sources);
		}

		void AL_APIENTRY deleteSources(ALsizei count, const ALuint *names)
		{
			for (ALsizei i = 0; i < count; i++)
			{
				if (findSource(names[i]) != nullptr)
				{
					fake().sources.erase(names[i]);
				}
			}
		}

		ALboolean AL_APIENTRY isSource(ALuint name)
		{
			return fake().isContextCurrent && (fake().sources.find(name) != fake().sources.end());
		}

		void AL_APIENTRY sourcef(ALuint name, ALenum parameter, ALfloat value)
		{
			FakeOpenAL::Source *source = findSource(name);
			if (source == nullptr)
			{
				return;
			}

			if (parameter == AL_GAIN)
			{
				source->gain = value;
			}
			else if (parameter == AL_PITCH)
			{
				source->pitch = value;
			}
			else if (parameter == AL_ROLLOFF_FACTOR)
			{
				source->rolloff = value;
			}
			else if (parameter != AL_SEC_OFFSET) // Taken but not kept.
			{
				setError(AL_INVALID_ENUM);
			}
		}

		void AL_APIENTRY source3f(ALuint name, ALenum parameter, ALfloat x, ALfloat y, ALfloat z)
		{
			FakeOpenAL::Source *source = findSource(name);
			if (source == nullptr)
			{
				return;
			}

			if (parameter == AL_POSITION)
			{
				source->position = { x, y, z };
			}
			else if ((parameter != AL_DIRECTION) && (parameter != AL_VELOCITY))
			{
				setError(AL_INVALID_ENUM);
			}
		}

		void AL_APIENTRY sourcei(ALuint name, ALenum parameter, ALint value)
		{
			FakeOpenAL::Source *source = findSource(name);
			if (source == nullptr)
			{
				return;
			}

			if (parameter == AL_BUFFER)
			{
				const bool isKnownBuffer = (value == 0) || (fake().buffers.find(static_cast<ALuint>(value)) != fake().buffers.end());
				if (!isKnownBuffer)
				{
					setError(AL_INVALID_VALUE);
				}
				else if ((source->state == AL_PLAYING) || (source->state == AL_PAUSED))
				{
					setError(AL_INVALID_OPERATION);
				}
				else
				{
					source->buffer = static_cast<ALuint>(value);
					source->queue.clear();
					source->processedCount = 0;
				}
			}
			else if (parameter == AL_LOOPING)
			{
				source->isLooping = value != AL_FALSE;
			}
			else if (parameter == AL_SOURCE_RELATIVE)
			{
				source->isRelative = value != AL_FALSE;
			}
			else if (parameter == AL_SOURCE_RESAMPLER_SOFT)
			{
				if (!fake().hasResamplerExtension || (value < 0) || (value >= fake().resamplerCount))
				{
					setError(AL_INVALID_VALUE);
				}
				else
				{
					source->resampler = value;
				}
			}
			else
			{
				setError(AL_INVALID_ENUM);
			}
		}

		void AL_APIENTRY getSourcei(ALuint name, ALenum parameter, ALint *value)
		{
			const FakeOpenAL::Source *source = findSource(name);
			if (source == nullptr)
			{
				return;
			}

			if (parameter == AL_SOURCE_STATE)
			{
				*value = source->state;
			}
			else if (parameter == AL_BUFFER)
			{
				*value = static_cast<ALint>(source->buffer);
			}
			else if (parameter == AL_BUFFERS_QUEUED)
			{
				*value = static_cast<ALint>(source->queue.size());
			}
			else if (parameter == AL_BUFFERS_PROCESSED)
			{
				*value = source->processedCount;
			}
			else
			{
				setError(AL_INVALID_ENUM);
			}
		}

		void AL_APIENTRY sourcePlay(ALuint name)
		{
			FakeOpenAL::Source *source = findSource(name);
			if (source == nullptr)
			{
				return;
			}

			// A source with nothing to play stops at once; a queue plays from its first buffer.
			const auto bufferIter = fake().buffers.find(source->buffer);
			const bool hasSamples = ((bufferIter != fake().buffers.end()) && !bufferIter->second.samples.empty()) || !source->queue.empty();
			if (source->state != AL_PLAYING)
			{
				source->processedCount = 0;
			}

			source->state = hasSamples ? AL_PLAYING : AL_STOPPED;
			source->playCount++;
		}

		void AL_APIENTRY sourceRewind(ALuint name)
		{
			FakeOpenAL::Source *source = findSource(name);
			if (source != nullptr)
			{
				source->state = AL_INITIAL;
				source->processedCount = 0;
			}
		}

		void AL_APIENTRY sourceQueueBuffers(ALuint name, ALsizei count, const ALuint *buffers)
		{
			FakeOpenAL::Source *source = findSource(name);
			if (source == nullptr)
			{
				return;
			}

			for (ALsizei i = 0; i < count; i++)
			{
				if (fake().buffers.find(buffers[i]) == fake().buffers.end())
				{
					setError(AL_INVALID_NAME);
					return;
				}
			}

			source->queue.insert(source->queue.end(), buffers, buffers + count);
		}

		void AL_APIENTRY sourceUnqueueBuffers(ALuint name, ALsizei count, ALuint *buffers)
		{
			FakeOpenAL::Source *source = findSource(name);
			if (source == nullptr)
			{
				return;
			}

			if ((count < 0) || (count > source->processedCount))
			{
				setError(AL_INVALID_VALUE);
				return;
			}

			std::copy(source->queue.begin(), source->queue.begin() + count, buffers);
			source->queue.erase(source->queue.begin(), source->queue.begin() + count);
			source->processedCount -= count;
		}

		void AL_APIENTRY genBuffers(ALsizei count, ALuint *names)
		{
			generateFakeObjectNames(count, names, genBuffersCallCount, fake().failingGenBuffersCall, nextBufferName, fake().buffers);
		}

		void AL_APIENTRY deleteBuffers(ALsizei count, const ALuint *names)
		{
			for (ALsizei i = 0; i < count; i++)
			{
				if (fake().isContextCurrent && isBufferInUse(names[i]))
				{
					setError(AL_INVALID_OPERATION);
				}
				else if (!fake().isContextCurrent || (fake().buffers.erase(names[i]) == 0))
				{
					setError(AL_INVALID_NAME);
				}
			}
		}

		void AL_APIENTRY bufferData(ALuint name, ALenum format, const ALvoid *data, ALsizei size, ALsizei frequency)
		{
			const auto iter = fake().buffers.find(name);
			if (!fake().isContextCurrent || (iter == fake().buffers.end()))
			{
				setError(AL_INVALID_NAME);
				return;
			}

			if (isBufferInUse(name))
			{
				setError(AL_INVALID_OPERATION);
				return;
			}

			const bool isKnownFormat = (format == AL_FORMAT_MONO8) || (format == AL_FORMAT_MONO16) || (format == AL_FORMAT_STEREO8) ||
			                           (format == AL_FORMAT_STEREO16);
			if (!isKnownFormat || (size < 0) || (frequency <= 0))
			{
				setError(AL_INVALID_VALUE);
				return;
			}

			const uint8_t *bytes = static_cast<const uint8_t *>(data);
			iter->second.format = format;
			iter->second.samples.assign(bytes, bytes + size);
			iter->second.frequency = frequency;
		}

		void AL_APIENTRY listener3f(ALenum parameter, ALfloat x, ALfloat y, ALfloat z)
		{
			if (!fake().isContextCurrent || (parameter != AL_POSITION))
			{
				setError(AL_INVALID_ENUM);
				return;
			}

			fake().listenerPosition = { x, y, z };
		}

		void AL_APIENTRY listenerfv(ALenum parameter, const ALfloat *values)
		{
			if (!fake().isContextCurrent || (parameter != AL_ORIENTATION))
			{
				setError(AL_INVALID_ENUM);
				return;
			}

			std::memcpy(fake().listenerOrientation.data(), values, sizeof(float) * 6);
		}
	} // namespace

	FakeOpenAL::FakeOpenAL()
	{
		if (current != nullptr)
		{
			throw std::logic_error("Only one FakeOpenAL may exist at a time.");
		}

		current = this;
		alError = AL_NO_ERROR;
		alcError = ALC_NO_ERROR;
		nextSourceName = 1;
		nextBufferName = FIRST_BUFFER_NAME;
		genSourcesCallCount = 0;
		genBuffersCallCount = 0;
	}

	FakeOpenAL::~FakeOpenAL()
	{
		current = nullptr;
	}

	OpenALFunctions FakeOpenAL::getFunctions()
	{
		OpenALFunctions functions;
		functions.alcOpenDevice = LockedCall<openDevice>::call;
		functions.alcCloseDevice = LockedCall<closeDevice>::call;
		functions.alcCreateContext = LockedCall<createContext>::call;
		functions.alcDestroyContext = LockedCall<destroyContext>::call;
		functions.alcMakeContextCurrent = LockedCall<makeContextCurrent>::call;
		functions.alcGetContextsDevice = LockedCall<getContextsDevice>::call;
		functions.alcGetError = LockedCall<getAlcError>::call;
		functions.alGetError = LockedCall<getError>::call;
		functions.alIsExtensionPresent = LockedCall<isExtensionPresent>::call;
		functions.alGetInteger = LockedCall<getInteger>::call;
		functions.alGenSources = LockedCall<genSources>::call;
		functions.alDeleteSources = LockedCall<deleteSources>::call;
		functions.alIsSource = LockedCall<isSource>::call;
		functions.alSourcef = LockedCall<sourcef>::call;
		functions.alSource3f = LockedCall<source3f>::call;
		functions.alSourcei = LockedCall<sourcei>::call;
		functions.alGetSourcei = LockedCall<getSourcei>::call;
		functions.alSourcePlay = LockedCall<sourcePlay>::call;
		functions.alSourceRewind = LockedCall<sourceRewind>::call;
		functions.alSourceQueueBuffers = LockedCall<sourceQueueBuffers>::call;
		functions.alSourceUnqueueBuffers = LockedCall<sourceUnqueueBuffers>::call;
		functions.alGenBuffers = LockedCall<genBuffers>::call;
		functions.alDeleteBuffers = LockedCall<deleteBuffers>::call;
		functions.alBufferData = LockedCall<bufferData>::call;
		functions.alListener3f = LockedCall<listener3f>::call;
		functions.alListenerfv = LockedCall<listenerfv>::call;
		return functions;
	}

	void FakeOpenAL::stopSource(ALuint source)
	{
		std::lock_guard<std::recursive_mutex> lock(fakeMutex);
		this->sources.at(source).state = AL_STOPPED;
	}

	void FakeOpenAL::stopAllSources()
	{
		std::lock_guard<std::recursive_mutex> lock(fakeMutex);
		for (auto &[name, source] : this->sources)
		{
			if (source.state == AL_PLAYING)
			{
				source.state = AL_STOPPED;
			}
		}
	}

	std::vector<ALuint> FakeOpenAL::getPlayingSources() const
	{
		std::lock_guard<std::recursive_mutex> lock(fakeMutex);
		std::vector<ALuint> playing;
		for (const auto &[name, source] : this->sources)
		{
			if (source.state == AL_PLAYING)
			{
				playing.emplace_back(name);
			}
		}

		return playing;
	}

	void FakeOpenAL::playQueuedBuffers(ALuint source, int count)
	{
		std::lock_guard<std::recursive_mutex> lock(fakeMutex);
		Source &played = this->sources.at(source);
		played.processedCount = std::min(played.processedCount + count, static_cast<int>(played.queue.size()));
		if (played.processedCount == static_cast<int>(played.queue.size()))
		{
			played.state = AL_STOPPED;
		}
	}

	std::unique_lock<std::recursive_mutex> FakeOpenAL::lock() const
	{
		return std::unique_lock<std::recursive_mutex>(fakeMutex);
	}
} // namespace TestKit
