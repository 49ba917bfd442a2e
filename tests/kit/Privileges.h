#ifndef TESTKIT_PRIVILEGES_H
#define TESTKIT_PRIVILEGES_H

namespace TestKit
{
	// Makes the process an ordinary user (nobody) when it runs as root, so that file permissions apply to it.
	// For a child process only (a death-test statement): it can't be undone. False when it failed.
	bool dropRootPrivileges();
}

#endif
