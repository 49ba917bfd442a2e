#ifndef OPENAL_FUNCTIONS_H
#define OPENAL_FUNCTIONS_H

#include "al.h"
#include "alc.h"

// Every OpenAL and ALC entry point the audio code calls, as one table: the program runs on the library's
// own functions, tests on a stand-in whose sources stop when the test says so.
struct OpenALFunctions
{
	LPALCOPENDEVICE alcOpenDevice;
	LPALCCLOSEDEVICE alcCloseDevice;
	LPALCCREATECONTEXT alcCreateContext;
	LPALCDESTROYCONTEXT alcDestroyContext;
	LPALCMAKECONTEXTCURRENT alcMakeContextCurrent;
	LPALCGETCONTEXTSDEVICE alcGetContextsDevice;
	LPALCGETERROR alcGetError;

	LPALGETERROR alGetError;
	LPALISEXTENSIONPRESENT alIsExtensionPresent;
	LPALGETINTEGER alGetInteger;

	LPALGENSOURCES alGenSources;
	LPALDELETESOURCES alDeleteSources;
	LPALISSOURCE alIsSource;
	LPALSOURCEF alSourcef;
	LPALSOURCE3F alSource3f;
	LPALSOURCEI alSourcei;
	LPALGETSOURCEI alGetSourcei;
	LPALSOURCEPLAY alSourcePlay;
	LPALSOURCEREWIND alSourceRewind;
	LPALSOURCEQUEUEBUFFERS alSourceQueueBuffers;
	LPALSOURCEUNQUEUEBUFFERS alSourceUnqueueBuffers;

	LPALGENBUFFERS alGenBuffers;
	LPALDELETEBUFFERS alDeleteBuffers;
	LPALBUFFERDATA alBufferData;

	LPALLISTENER3F alListener3f;
	LPALLISTENERFV alListenerfv;

	// The functions of the OpenAL library the program is linked against.
	static OpenALFunctions makeLibrary();
};

#endif
