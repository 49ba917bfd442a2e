#ifndef TESTKIT_NAMES_DAT_WRITER_H
#define TESTKIT_NAMES_DAT_WRITER_H

#include <string>
#include <vector>

namespace TestKit
{
	// The save folder's NAMES.DAT: one 48-byte record per slot, a name padded with NULs. A name of 48 characters
	// fills its record without NUL; a longer one is cut.
	namespace NamesDatWriter
	{
		constexpr int RECORD_SIZE = 48;

		// One record per name, in slot order; ten names make the whole file, fewer a short one.
		std::string write(const std::vector<std::string> &names);
	} // namespace NamesDatWriter
} // namespace TestKit

#endif
