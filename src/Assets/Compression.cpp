#include "Compression.h"

bool Compression::decodeRLE(const uint8_t *src, int srcCount, int stopCount, Span<uint8_t> out)
{
	if (stopCount <= 0)
	{
		return true;
	}

	uint8_t *dst = out.begin();
	const int dstCount = out.getCount();
	int i = 0;
	int o = 0;
	while (o < stopCount)
	{
		if (i >= srcCount)
		{
			DebugLogErrorFormat("RLE input ends after %d bytes with %d of %d bytes decoded.", srcCount, o, stopCount);
			return false;
		}

		const int control = src[i];
		const bool isRun = control >= 0x80;
		const int count = isRun ? (control - 127) : (control + 1);
		const int dataCount = isRun ? 1 : count;
		if ((srcCount - i - 1) < dataCount)
		{
			DebugLogErrorFormat("RLE chunk at input offset %d needs %d bytes past the end of the input.", i, dataCount);
			return false;
		}

		if (count > (dstCount - o))
		{
			DebugLogErrorFormat("RLE chunk at input offset %d overflows the output (%d + %d > %d).", i, o, count, dstCount);
			return false;
		}

		if (isRun)
		{
			std::memset(dst + o, src[i + 1], static_cast<size_t>(count));
		}
		else
		{
			std::memcpy(dst + o, src + i + 1, static_cast<size_t>(count));
		}

		o += count;
		i += 1 + dataCount;
	}

	return true;
}
