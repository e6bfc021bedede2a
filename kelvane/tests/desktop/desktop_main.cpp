// The desktop tests' entry: the process takes a loopback-only network before it starts an X
// server or the program, and refuses to run on the real network.
#include "kelvane/tests/desktop/loopback_namespace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests starts nothing.
    if (!GTEST_FLAG_GET(list_tests)) {
        std::string why;
        if (!desktop::EnterLoopbackNamespace(&why)) {
            std::fprintf(stderr, "kelvane_desktop_test: %s\n", why.c_str());
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
