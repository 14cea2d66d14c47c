#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace vitrolux::testing {
namespace {

// A trace file that cannot be created stops the program at start, with a
// message naming it and exit code 2, before any window opens (a program
// that went on to its window would be stopped by the timeout, code 124).
TEST(TraceOption, FileThatCannotBeCreatedEndsWithCode2) {
    const std::string err = ::testing::TempDir() + "trace_option.err";
    const std::string cmd = std::string("QT_QPA_PLATFORM=offscreen timeout 10 '") + VITROLUX_PROGRAM +
                            "' --trace /nonexistent-dir/out.vcd 2> '" + err + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("/nonexistent-dir/out.vcd"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace vitrolux::testing
