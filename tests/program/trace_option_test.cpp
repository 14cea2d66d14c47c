#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <QProcess>
#include "cli_run.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

// A trace file that cannot be created stops the program at start, with a
// message naming it and exit code 2, before any window opens (a program
// that went on to its window would be stopped by the timeout, code 124).
TEST(TraceOption, FileThatCannotBeCreatedEndsWithCode2) {
    const std::string err = testPath("trace_option.err");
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

struct RefusedTrace {
    const char* why;
    const char* path;  // "FIFO" for a fresh named pipe with no reader
    const char* errPart;
};

void PrintTo(const RefusedTrace& c, std::ostream* os) { *os << c.why; }

class RefusedTraceFile : public ::testing::TestWithParam<RefusedTrace> {};

// Refused at start, with code 2 and before any window: a file that cannot
// take the header, and a pipe that nobody reads (which once blocked forever).
TEST_P(RefusedTraceFile, EndsWithCode2AtOnce) {
    const RefusedTrace& c = GetParam();
    std::string path = c.path;
    if (path == "FIFO") {
        path = testPath("trace-option-fifo");
        ::unlink(path.c_str());
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    const std::string err =
        testPath("trace_refused.err");
    const std::string cmd = std::string("QT_QPA_PLATFORM=offscreen timeout 10 '") +
                            VITROLUX_PROGRAM + "' --lpt1 virtual --trace '" + path + "' 2> '" +
                            err + "'";
    const int status = std::system(cmd.c_str());
    if (path != c.path) ::unlink(path.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(c.errPart), std::string::npos) << text.str();
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedTraceFile,
    ::testing::Values(RefusedTrace{"a full device", "/dev/full", "No space left on device"},
                      RefusedTrace{"a pipe with no reader", "FIFO", "no program reads"}),
    [](const auto& row) { return row.index == 0 ? std::string("DevFull") : std::string("Fifo"); });

// A trace's reader that goes away while send writes (a FIFO whose reader
// quits) fails the trace as a full disk does: send goes on, switches the
// module off as --off asks, and ends with code 3, where a SIGPIPE used to
// kill it (exit 141) with the module left on.
TEST(TraceOption, ReaderThatGoesAwayEndsSendWithCode3) {
    const std::string fifo = testPath("trace-reader-goes-away");
    const std::string picture = testPath("trace-reader-picture.pbm");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string pbm = "P4\n84 48\n";
    pbm.append(48 * 11, '\x55');
    writeFileBytes(picture, pbm);
    // The reader is there before the program opens the pipe.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    p.setProcessEnvironment(env);
    p.start(VITROLUX_PROGRAM, {"send", QString::fromStdString(picture), "--lpt1", "virtual", "--trace",
                               QString::fromStdString(fifo), "--off"});
    ASSERT_TRUE(p.waitForStarted());
    // Take the header's first bytes, then go away.
    std::size_t got = 0;
    for (int tries = 0; got < 64 && tries < 1000; ++tries) {
        char buffer[64];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n > 0) got += static_cast<std::size_t>(n);
        else ::usleep(10000);
    }
    ::close(reader);
    ASSERT_GE(got, 64u) << "the program wrote no header";
    ASSERT_TRUE(p.waitForFinished(20000));
    ::unlink(fifo.c_str());
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "killed by a signal";
    EXPECT_EQ(p.exitCode(), 3);
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_NE(err.find("--trace " + fifo + ": incomplete"), std::string::npos) << err;
}

}  // namespace
}  // namespace vitrolux::testing
