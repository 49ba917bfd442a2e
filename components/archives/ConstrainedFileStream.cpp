#include "ConstrainedFileStream.h"
#include "ConstrainedFileStreamBuf.h"

namespace Archives
{
	ConstrainedFileStream::ConstrainedFileStream(ConstrainedFileStreamBuf *streamBuf)
		: std::istream(streamBuf) { }

	ConstrainedFileStream::~ConstrainedFileStream()
	{
		delete this->rdbuf();
	}
}
