#include <algorithm>

#include "ConstrainedFileStreamBuf.h"

namespace Archives
{
	namespace
	{
		// Only the input side alone can be positioned.
		bool isInputOnly(std::ios_base::openmode mode)
		{
			return ((mode & std::ios_base::in) != 0) && ((mode & std::ios_base::out) == 0);
		}

		const std::streambuf::pos_type INVALID_POSITION = std::streambuf::pos_type(std::streambuf::off_type(-1));
	}

	ConstrainedFileStreamBuf::ConstrainedFileStreamBuf(int64_t begin, int64_t end, std::unique_ptr<std::istream> file)
		: begin(begin), end(end), file(std::move(file))
	{
		this->setg(this->buffer, this->buffer, this->buffer);
	}

	bool ConstrainedFileStreamBuf::seekFile(int64_t offset)
	{
		// A short read at the end of a cut file leaves the file failed; positioning starts afresh.
		this->file->clear();
		this->file->seekg(static_cast<std::streamoff>(offset), std::ios_base::beg);
		if (this->file->fail())
		{
			this->file->clear();
			return false;
		}

		this->setg(this->buffer, this->buffer, this->buffer);
		return true;
	}

	ConstrainedFileStreamBuf::int_type ConstrainedFileStreamBuf::underflow()
	{
		if (this->gptr() < this->egptr())
		{
			return traits_type::to_int_type(*this->gptr());
		}

		const std::streamoff position = this->file->tellg();
		if (position < 0)
		{
			return traits_type::eof();
		}

		const int64_t remaining = this->end - static_cast<int64_t>(position);
		const int64_t requested = std::min<int64_t>(remaining, BUFFER_SIZE);
		if (requested <= 0)
		{
			return traits_type::eof();
		}

		this->file->read(this->buffer, static_cast<std::streamsize>(requested));
		const std::streamsize count = this->file->gcount();
		if (count < requested)
		{
			// The archive file ends inside the entry; the missing bytes read as end-of-file and the file
			// stays usable for seeking.
			this->file->clear();
		}

		this->setg(this->buffer, this->buffer, this->buffer + count);
		if (count <= 0)
		{
			return traits_type::eof();
		}

		return traits_type::to_int_type(*this->gptr());
	}

	ConstrainedFileStreamBuf::pos_type ConstrainedFileStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
		std::ios_base::openmode mode)
	{
		if (!isInputOnly(mode))
		{
			return INVALID_POSITION;
		}

		// The offset comes from the caller and may be anything; it is compared with the room on either
		// side of the base so that no sum can overflow.
		int64_t base;
		if (direction == std::ios_base::beg)
		{
			base = this->begin;
		}
		else if (direction == std::ios_base::cur)
		{
			const std::streamoff filePosition = this->file->tellg();
			if (filePosition < 0)
			{
				return INVALID_POSITION;
			}

			const int64_t unread = this->egptr() - this->gptr();
			base = static_cast<int64_t>(filePosition) - unread;
		}
		else if (direction == std::ios_base::end)
		{
			base = this->end;
		}
		else
		{
			return INVALID_POSITION;
		}

		const int64_t offset64 = static_cast<int64_t>(offset);
		if ((offset64 < (this->begin - base)) || (offset64 > (this->end - base)))
		{
			return INVALID_POSITION;
		}

		const int64_t target = base + offset64;
		if (!this->seekFile(target))
		{
			return INVALID_POSITION;
		}

		return pos_type(off_type(target - this->begin));
	}

	ConstrainedFileStreamBuf::pos_type ConstrainedFileStreamBuf::seekpos(pos_type position, std::ios_base::openmode mode)
	{
		if (!isInputOnly(mode))
		{
			return INVALID_POSITION;
		}

		const int64_t relative = static_cast<int64_t>(off_type(position));
		if ((relative < 0) || (relative > (this->end - this->begin)))
		{
			return INVALID_POSITION;
		}

		if (!this->seekFile(this->begin + relative))
		{
			return INVALID_POSITION;
		}

		return position;
	}
}
