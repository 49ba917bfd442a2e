#include "OpenALFunctions.h"

OpenALFunctions OpenALFunctions::makeLibrary()
{
	OpenALFunctions functions;
	functions.alcOpenDevice = ::alcOpenDevice;
	functions.alcCloseDevice = ::alcCloseDevice;
	functions.alcCreateContext = ::alcCreateContext;
	functions.alcDestroyContext = ::alcDestroyContext;
	functions.alcMakeContextCurrent = ::alcMakeContextCurrent;
	functions.alcGetContextsDevice = ::alcGetContextsDevice;
	functions.alcGetError = ::alcGetError;
	functions.alGetError = ::alGetError;
	functions.alIsExtensionPresent = ::alIsExtensionPresent;
	functions.alGetInteger = ::alGetInteger;
	functions.alGenSources = ::alGenSources;
	functions.alDeleteSources = ::alDeleteSources;
	functions.alIsSource = ::alIsSource;
	functions.alSourcef = ::alSourcef;
	functions.alSource3f = ::alSource3f;
	functions.alSourcei = ::alSourcei;
	functions.alGetSourcei = ::alGetSourcei;
	functions.alSourcePlay = ::alSourcePlay;
	functions.alSourceRewind = ::alSourceRewind;
	functions.alSourceQueueBuffers = ::alSourceQueueBuffers;
	functions.alSourceUnqueueBuffers = ::alSourceUnqueueBuffers;
	functions.alGenBuffers = ::alGenBuffers;
	functions.alDeleteBuffers = ::alDeleteBuffers;
	functions.alBufferData = ::alBufferData;
	functions.alListener3f = ::alListener3f;
	functions.alListenerfv = ::alListenerfv;
	return functions;
}
