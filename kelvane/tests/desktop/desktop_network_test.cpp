// A desktop run on a fresh profile stays on this machine: the program, whose first start
// broadcasts to find cutters, runs in the test's own network namespace where only loopback is
// up, reaches its X server by a unix socket, and cannot reach an address beyond loopback.
#include "kelvane/tests/desktop/desktop_fixture.h"
#include "kelvane/tests/desktop/loopback_namespace.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace desktop {
namespace {

std::vector<std::string> Interfaces(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/net/dev");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || line.find('|') != std::string::npos)
            continue;
        std::istringstream name(line.substr(0, colon));
        std::string n;
        name >> n;
        names.push_back(n);
    }
    return names;
}

// Whether any TCP socket the process's namespace holds uses the port, either end.
bool UsesTcpPort(pid_t pid, int port) {
    char hex[8];
    std::snprintf(hex, sizeof hex, ":%04X", port);
    for (const char* table : {"tcp", "tcp6"}) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/net/" + table);
        for (std::string line; std::getline(in, line);)
            if (line.find(hex) != std::string::npos)
                return true;
    }
    return false;
}

using DesktopNetwork = DesktopTest;

TEST_F(DesktopNetwork, AFreshStartSearchesForCuttersOnLoopbackAlone) {
    ProgramRun& run = Launch();
    // The search for cutters has been made once its answer shows.
    ASSERT_TRUE(screen.WaitForWindow("Detected cutters", nullptr, 60s));
    Shot("detected-cutters");

    const ino_t own = NetworkNamespaceOf(::getpid());
    ASSERT_NE(own, 0u);
    EXPECT_NE(own, StartingNetworkNamespace()) << "the test runs on the machine's network";
    EXPECT_EQ(NetworkNamespaceOf(run.Pid()), own);
    for (pid_t p : screen.Processes())
        EXPECT_EQ(NetworkNamespaceOf(p), own) << "X server or window manager " << p;
    EXPECT_EQ(Interfaces(run.Pid()), std::vector<std::string>{"lo"});
    // The display is ":N" on a server that listens on no TCP port.
    const int display = std::stoi(screen.Name().substr(1));
    EXPECT_FALSE(UsesTcpPort(run.Pid(), 6000 + display)) << "X over TCP";

    // Beyond loopback there is no route; loopback answers.
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in away{};
    away.sin_family = AF_INET;
    away.sin_port = htons(9);
    ::inet_pton(AF_INET, "192.0.2.1", &away.sin_addr);
    EXPECT_NE(::connect(s, reinterpret_cast<sockaddr*>(&away), sizeof away), 0);
    EXPECT_EQ(errno, ENETUNREACH);
    sockaddr_in here = away;
    ::inet_pton(AF_INET, "127.0.0.1", &here.sin_addr);
    EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&here), sizeof here), 0);
    ::close(s);

    // Under load the dialog may show before it has the keyboard: a person waits for that.
    ASSERT_TRUE(screen.WaitUntilActive("Detected cutters"));
    screen.Key("Escape");
    ASSERT_TRUE(screen.WaitUntilGone("Detected cutters"));
}

} // namespace
} // namespace desktop
