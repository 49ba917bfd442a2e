#include <algorithm>
#include <vector>

#include "FuzzSupport.h"

#include "debug/Debug.h"

namespace TestKit
{
	void quietFuzzTarget(int *argc, char ***argv)
	{
		Debug::setLogLinesEnabled(false);

		// libFuzzer parses its flags after this hook; later flags win, so the user's come after this one.
		static std::vector<char*> arguments;
		static char closeStderr[] = "-close_fd_mask=2";
		arguments.assign(*argv, *argv + *argc);
		arguments.insert(arguments.begin() + std::min(1, *argc), closeStderr);
		arguments.push_back(nullptr);
		*argc = static_cast<int>(arguments.size()) - 1;
		*argv = arguments.data();
	}

	FuzzInput::FuzzInput(const uint8_t *data, size_t size)
		: data(data), size(size), offset(0) { }

	uint8_t FuzzInput::readU8()
	{
		if (this->offset >= this->size)
		{
			return 0;
		}

		const uint8_t value = this->data[this->offset];
		this->offset++;
		return value;
	}

	uint16_t FuzzInput::readU16()
	{
		const uint8_t low = this->readU8();
		const uint8_t high = this->readU8();
		return static_cast<uint16_t>(low | (high << 8));
	}

	uint32_t FuzzInput::readU32()
	{
		const uint32_t low = this->readU16();
		return low | (static_cast<uint32_t>(this->readU16()) << 16);
	}

	std::vector<uint8_t> FuzzInput::readBytes(size_t count)
	{
		const size_t taken = std::min(count, this->getRemaining());
		std::vector<uint8_t> bytes(this->getCurrent(), this->getCurrent() + taken);
		this->offset += taken;
		return bytes;
	}

	size_t FuzzInput::getRemaining() const
	{
		return this->size - this->offset;
	}

	const uint8_t *FuzzInput::getCurrent() const
	{
		return this->data + this->offset;
	}

	void FuzzInput::skip(size_t count)
	{
		this->offset += std::min(count, this->getRemaining());
	}
}
