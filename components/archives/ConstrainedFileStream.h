#ifndef CONSTRAINED_FILE_STREAM_H
#define CONSTRAINED_FILE_STREAM_H

#include <istream>

namespace Archives
{
	class ConstrainedFileStreamBuf;

	// Input stream that owns the constrained buffer it reads through.
	class ConstrainedFileStream : public std::istream
	{
	public:
		// Takes ownership of the buffer.
		explicit ConstrainedFileStream(ConstrainedFileStreamBuf *streamBuf);
		ConstrainedFileStream(const ConstrainedFileStream&) = delete;
		~ConstrainedFileStream() override;

		ConstrainedFileStream &operator=(const ConstrainedFileStream&) = delete;
	};
}

#endif
