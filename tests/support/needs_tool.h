// A test that needs a program from outside (sigrok-cli, a C compiler):
// where it is missing the test says so and is skipped, except under CI
// (CI=true), whose set-up installs every such program: there a missing one
// fails the test instead of passing unseen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vitrolux::testing {

inline bool haveTool(const std::string& program) {
    return std::system(("command -v '" + program + "' > /dev/null 2>&1").c_str()) == 0;
}

inline bool underCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace vitrolux::testing

// In a test's body: returns from it, skipped or failed, where `program` is
// missing.
#define VITROLUX_NEED_TOOL(program)                                                                 \
    do {                                                                                           \
        if (!::vitrolux::testing::haveTool(program)) {                                             \
            if (::vitrolux::testing::underCi())                                                    \
                FAIL() << (program) << " is not installed, and CI's set-up (bash tools/setup.sh "  \
                                       "test) installs it";                                         \
            GTEST_SKIP() << (program) << " is not installed (bash tools/setup.sh test installs it)"; \
        }                                                                                          \
    } while (false)
