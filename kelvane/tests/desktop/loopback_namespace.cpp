#include "kelvane/tests/desktop/loopback_namespace.h"

#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {

ino_t g_starting = 0;

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

bool EnterLoopbackNamespace(std::string* why) {
    g_starting = InodeOf("/proc/self/ns/net");
    if (::unshare(CLONE_NEWNET) != 0) {
        *why = std::string("cannot enter a network namespace of its own (unshare: ") +
               std::strerror(errno) +
               "); the desktop tests need root or CAP_SYS_ADMIN so that the program's search "
               "for cutters stays on this machine";
        return false;
    }
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &ifr) == 0 &&
                    (ifr.ifr_flags |= IFF_UP | IFF_RUNNING, ::ioctl(s, SIOCSIFFLAGS, &ifr) == 0);
    const int error = errno;
    if (s >= 0)
        ::close(s);
    if (!up) {
        *why = std::string("cannot bring loopback up in the test's network namespace: ") +
               std::strerror(error);
        return false;
    }
    return true;
}

ino_t StartingNetworkNamespace() {
    return g_starting;
}

ino_t NetworkNamespaceOf(pid_t pid) {
    return InodeOf("/proc/" + std::to_string(pid) + "/ns/net");
}

} // namespace desktop
