// Must not compile: each line's format disagrees with its arguments. tests/compile_checks/CMakeLists.txt builds it
// and counts one format error for each of these lines.
#include <string>

#include "debug/Debug.h"

void logLinesWithWrongArguments(const std::string &name, double seconds)
{
	DebugLogFormat("Loaded %d files.", name.c_str());
	DebugLogWarningFormat("Took %s seconds.", seconds);
	DebugLogErrorFormat("Couldn't open \"%s\".", name.size());
	DebugAssertMsgFormat(seconds > 0.0, "Bad time %d.", seconds);
	DebugCrashFormat("Index %d of %s.", 3);
}
