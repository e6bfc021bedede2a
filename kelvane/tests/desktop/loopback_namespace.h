// The desktop tests' own network: a network namespace with only loopback up, entered by the
// test process before anything starts, so that the X server, the program (whose first start
// broadcasts to find cutters) and the fake cutters all share it and nothing leaves the machine.
#pragma once

#include <string>
#include <sys/types.h>

namespace desktop {

// Leaves the caller's network for a new namespace and brings its loopback up. Must run before
// the process starts a thread (a namespace is per thread until then). False, with why, when the
// process may not (it needs root or CAP_SYS_ADMIN).
bool EnterLoopbackNamespace(std::string* why);

// The inode of the network namespace the process started in, and of the one a process is in
// now (0 when it cannot be read).
ino_t StartingNetworkNamespace();
ino_t NetworkNamespaceOf(pid_t pid);

} // namespace desktop
