#include <cstdint>
#include <memory>
#include <vector>

#include "benchmark/benchmark.h"
#include "wildmidi_lib.h"

#include "Audio/MidiDevice.h"
#include "Audio/MidiSong.h"
#include "Audio/OpenALStream.h"
#include "Audio/WildMidiDevice.h"
#include "kit/GameFolder.h"
#include "kit/MidiWriter.h"

namespace
{
	constexpr const char *BENCH_MIDI_CONFIG = "/etc/timidity/freepats.cfg";
	constexpr int SONG_SECONDS = 60;

	// A minute of piano at 120 beats a minute: a whole note every two seconds.
	std::vector<uint8_t> makeMinuteSong()
	{
		TestKit::MidiWriter writer;
		writer.addTempo(500000).addProgramChange(0, 0);
		for (int i = 0; i < SONG_SECONDS / 2; i++)
		{
			writer.addNote(0, static_cast<uint8_t>(48 + ((i * 5) % 24)), 100, 384);
		}

		return writer.write();
	}

	void setSongCounters(benchmark::State &state, int64_t frames)
	{
		state.SetItemsProcessed(frames);
		state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / 48000.0, benchmark::Counter::kIsRate);
	}
} // namespace

// Baseline: the library's own output calls on a song opened from memory, in the stream's buffer size.
static void BM_WildMidiGetOutputBaseline(benchmark::State &state)
{
	WildMidiDevice::makeInstance(BENCH_MIDI_CONFIG);
	std::vector<uint8_t> song = makeMinuteSong();
	std::vector<int8_t> buffer(OpenALStream::BUFFER_FRAMES * MidiSong::FRAME_SIZE);
	int64_t frames = 0;
	for (auto _ : state)
	{
		void *handle = WildMidi_OpenBuffer(song.data(), static_cast<uint32_t>(song.size()));
		for (int bytes = WildMidi_GetOutput(handle, buffer.data(), static_cast<uint32_t>(buffer.size())); bytes > 0;
		     bytes = WildMidi_GetOutput(handle, buffer.data(), static_cast<uint32_t>(buffer.size())))
		{
			frames += bytes / MidiSong::FRAME_SIZE;
		}

		WildMidi_Close(handle);
		benchmark::DoNotOptimize(buffer.data());
	}

	setSongCounters(state, frames);
	MidiDevice::sInstance.reset();
}

// The song the device opens through the file system, read as the stream reads it (target: ratio to the
// baseline near 1, at least 10 times real time).
static void BM_WildMidiSongRead(benchmark::State &state)
{
	TestKit::GameFolder game;
	game.writeFile("MINUTE.MID", makeMinuteSong());
	WildMidiDevice::makeInstance(BENCH_MIDI_CONFIG);
	std::vector<char> buffer(OpenALStream::BUFFER_FRAMES * MidiSong::FRAME_SIZE);
	int64_t frames = 0;
	for (auto _ : state)
	{
		std::unique_ptr<MidiSong> song = MidiDevice::sInstance->open("MINUTE.MID");
		for (size_t read = song->read(buffer.data(), OpenALStream::BUFFER_FRAMES); read > 0;
		     read = song->read(buffer.data(), OpenALStream::BUFFER_FRAMES))
		{
			frames += static_cast<int64_t>(read);
		}

		benchmark::DoNotOptimize(buffer.data());
	}

	setSongCounters(state, frames);
	MidiDevice::sInstance.reset();
}

BENCHMARK(BM_WildMidiGetOutputBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WildMidiSongRead)->Unit(benchmark::kMillisecond);
