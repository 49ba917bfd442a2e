#ifndef SCOPED_LEAK_CHECKER_PAUSE_H
#define SCOPED_LEAK_CHECKER_PAUSE_H

// The leak checker runs with AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
#define GREYVAULT_KIT_LEAK_CHECKER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GREYVAULT_KIT_LEAK_CHECKER
#endif
#endif

#ifdef GREYVAULT_KIT_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace TestKit
{
	// System libraries that SDL loads for a real display (X11, GL) keep allocations past their unloading;
	// they are not the engine's to free, so the leak checker ignores what is allocated in this scope.
	class ScopedLeakCheckerPause
	{
	public:
		ScopedLeakCheckerPause()
		{
#ifdef GREYVAULT_KIT_LEAK_CHECKER
			__lsan_disable();
#endif
		}

		~ScopedLeakCheckerPause()
		{
#ifdef GREYVAULT_KIT_LEAK_CHECKER
			__lsan_enable();
#endif
		}

		ScopedLeakCheckerPause(const ScopedLeakCheckerPause&) = delete;
		ScopedLeakCheckerPause &operator=(const ScopedLeakCheckerPause&) = delete;
	};
}

#endif
