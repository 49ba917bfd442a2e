#ifndef MIDI_WRITER_H
#define MIDI_WRITER_H

#include <cstdint>
#include <vector>

namespace TestKit
{
	// Writes format-0 standard MIDI files: the "MThd" header (format 0, one track, ticks per quarter note),
	// then one "MTrk" chunk of the events in the order they are added, each after its delta time in ticks
	// (a variable-length number), closed by the end-of-track event.
	class MidiWriter
	{
	public:
		uint16_t ticksPerQuarter = 96;

		MidiWriter &addTempo(uint32_t microsecondsPerQuarter, uint32_t delta = 0);
		MidiWriter &addProgramChange(uint8_t channel, uint8_t program, uint32_t delta = 0);

		// A note on after the delta, and its note off the duration later.
		MidiWriter &addNote(uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration, uint32_t delta = 0);

		std::vector<uint8_t> write() const;

	private:
		std::vector<uint8_t> events;

		void addDelta(uint32_t delta);
	};
} // namespace TestKit

#endif
