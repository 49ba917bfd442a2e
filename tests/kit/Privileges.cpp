#include <grp.h>
#include <unistd.h>

#include "Privileges.h"

namespace TestKit
{
	bool dropRootPrivileges()
	{
		if (geteuid() != 0)
		{
			return true;
		}

		constexpr uid_t NOBODY = 65534;
		return (setgroups(0, nullptr) == 0) && (setgid(NOBODY) == 0) && (setuid(NOBODY) == 0) && (geteuid() == NOBODY);
	}
}
