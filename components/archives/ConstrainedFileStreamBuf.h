#ifndef CONSTRAINED_FILE_STREAM_BUF_H
#define CONSTRAINED_FILE_STREAM_BUF_H

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>

namespace Archives
{
	// Read-only stream buffer over the byte range [begin, end) of a file. Positions seen by the reader are
	// relative to begin; seeks outside the range fail and change nothing. Nothing outside the range is ever
	// read, and bytes missing from a file cut short read as end-of-file.
	class ConstrainedFileStreamBuf : public std::streambuf
	{
	public:
		static constexpr int BUFFER_SIZE = 4096;
	private:
		int64_t begin;
		int64_t end;
		std::unique_ptr<std::istream> file;
		char buffer[BUFFER_SIZE];

		// Moves the file to the absolute offset and empties the get area; false when the file can't.
		bool seekFile(int64_t offset);
	protected:
		int_type underflow() override;
		pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode mode) override;
		pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;
	public:
		// Takes over the file, already positioned at begin.
		ConstrainedFileStreamBuf(int64_t begin, int64_t end, std::unique_ptr<std::istream> file);
		ConstrainedFileStreamBuf(const ConstrainedFileStreamBuf&) = delete;
		~ConstrainedFileStreamBuf() override = default;

		ConstrainedFileStreamBuf &operator=(const ConstrainedFileStreamBuf&) = delete;
	};
}

#endif
