#ifndef TESTKIT_FUZZ_SUPPORT_H
#define TESTKIT_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace TestKit
{
	// For LLVMFuzzerInitialize: switches the engine's log lines off (every rejected input logs some, and
	// formatting thousands of lines an input that nobody reads slows a run down) and makes libFuzzer discard
	// whatever else the target writes to stderr, while its own reports, the sanitizers' and the engine's fatal
	// lines still get through. A flag given on the command line overrides the discarding.
	void quietFuzzTarget(int *argc, char ***argv);

	// A fault for libFuzzer when what the code promises doesn't hold.
	inline void checkFuzz(bool condition)
	{
		if (!condition)
		{
			__builtin_trap();
		}
	}

	// Reads every pixel of the first frameCount frames of a decoded image file, so a sanitizer sees any
	// out-of-bounds frame.
	template<typename ImageFile>
	void readAllFramePixels(const ImageFile &file, int frameCount)
	{
		volatile unsigned int sum = 0;
		for (int i = 0; i < frameCount; i++)
		{
			const auto pixels = file.getPixels(i);
			for (int y = 0; y < pixels.getHeight(); y++)
			{
				for (int x = 0; x < pixels.getWidth(); x++)
				{
					sum = sum + pixels.get(x, y);
				}
			}
		}
	}

	// As readAllFramePixels, but a grid of at most 33 x 33 pixels of each frame, spread from the first to the last
	// column and row: a frame still shows a sanitizer any storage shorter than its size, and a frame of millions
	// of pixels costs no more than a small one.
	template<typename ImageFile>
	void readSampledFramePixels(const ImageFile &file, int frameCount)
	{
		constexpr int SAMPLE_STEPS = 32;
		auto sampleAt = [](int count, int step) { return ((count - 1) * step) / SAMPLE_STEPS; };
		volatile unsigned int sum = 0;
		for (int i = 0; i < frameCount; i++)
		{
			const auto pixels = file.getPixels(i);
			if ((pixels.getWidth() == 0) || (pixels.getHeight() == 0))
			{
				continue;
			}

			for (int row = 0; row <= SAMPLE_STEPS; row++)
			{
				for (int column = 0; column <= SAMPLE_STEPS; column++)
				{
					sum = sum + pixels.get(sampleAt(pixels.getWidth(), column), sampleAt(pixels.getHeight(), row));
				}
			}
		}
	}

	// Reads the fuzz input front to back; past its end every read gives 0.
	class FuzzInput
	{
	private:
		const uint8_t *data;
		size_t size;
		size_t offset;
	public:
		FuzzInput(const uint8_t *data, size_t size);

		uint8_t readU8();
		uint16_t readU16();
		uint32_t readU32(); // Two 16-bit values, low first.

		// A byte each, in order, converted to the element type.
		template <typename Array> void readInto(Array &values)
		{
			for (auto &value : values)
			{
				value = static_cast<std::remove_reference_t<decltype(value)>>(this->readU8());
			}
		}

		std::vector<uint8_t> readBytes(size_t count); // Fewer at the end of the input.
		size_t getRemaining() const;
		const uint8_t *getCurrent() const;
		void skip(size_t count); // At most to the end.
	};
}

#endif
