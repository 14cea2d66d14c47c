// The real program stopped by a signal while the module is on: it closes as
// through its close button, so the trace ends with every line low and is
// complete, and the exit code is that of a close.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

using namespace std::chrono_literals;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The level of each signal after the trace's last record, and whether the
// supply was ever switched on.
struct TraceEnd {
    std::map<char, char> levels;
    bool suppliedOnce = false;
    bool wholeLines = false;
};

TraceEnd readTraceEnd(const std::string& vcd) {
    TraceEnd end;
    end.wholeLines = !vcd.empty() && vcd.back() == '\n';
    std::istringstream in(vcd.substr(vcd.find("$enddefinitions")));
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() == 2 && (line[0] == '0' || line[0] == '1')) {
            end.levels[line[1]] = line[0];
            if (line == "1V") end.suppliedOnce = true;
        }
    }
    return end;
}

// Runs the program with LPT1 on the virtual module and a trace, lets the
// user's first clicks happen (port, then module on), sends `sig` and waits
// for the end. `fileLimit` bytes, if not 0, is all that any file of the
// program may grow to, as on a disk that is full.
struct SignalledRun {
    std::string trace, err;
    int status = 0;
    bool readyBeforeSignal = false;
    bool ended = false;
};

SignalledRun runAndSignal(const std::string& name, int sig, rlim_t fileLimit = 0) {
    SignalledRun run;
    const std::string base = testPath(name);
    run.trace = base + ".vcd";
    run.err = base + ".err";
    const std::string ready = base + ".ready";
    ::unlink(ready.c_str());
    // Everything the child needs is made before the fork: between fork and
    // exec it only makes system calls.
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
    // The sanitizers' runtime, in a build with them, must load first.
    const std::string sanitizerRuntime = VITROLUX_SANITIZER_RUNTIME;
    env.push_back("LD_PRELOAD=" + (sanitizerRuntime.empty() ? "" : sanitizerRuntime + " ") +
                  VITROLUX_USER_CLICKS);
    env.push_back("VITROLUX_READY_FILE=" + ready);
    // What the module window remembers goes to a folder of this run, not
    // to the user's settings.
    const std::string config = base + ".config";
    env.push_back("XDG_CONFIG_HOME=" + config);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string variable = entry.substr(0, entry.find('='));
        if (variable != "QT_QPA_PLATFORM" && variable != "LD_PRELOAD" &&
            variable != "VITROLUX_READY_FILE" && variable != "XDG_CONFIG_HOME")
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = VITROLUX_PROGRAM;
    std::vector<std::string> args = {"vitrolux", "--lpt1", "virtual", "--trace", run.trace};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int errFd = ::open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (errFd < 0) return run;
    const rlimit limit{fileLimit, fileLimit};

    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(errFd);
        return run;
    }
    if (pid == 0) {
        ::dup2(errFd, STDERR_FILENO);
        if (fileLimit != 0) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(errFd);
    // Port opened and module on: the power-on waits take under a second.
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (!fileText(ready).empty()) {
            run.readyBeforeSignal = true;
            break;
        }
        if (::waitpid(pid, &run.status, WNOHANG) == pid) {
            run.ended = true;
            return run;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, sig);
    const auto stop = std::chrono::steady_clock::now() + 10s;
    while (!run.ended && std::chrono::steady_clock::now() < stop) {
        if (::waitpid(pid, &run.status, WNOHANG) == pid) run.ended = true;
        else std::this_thread::sleep_for(5ms);
    }
    if (!run.ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &run.status, 0);
    }
    ::unlink(ready.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return run;
}

class ProgramSignal : public ::testing::TestWithParam<int> {};

TEST_P(ProgramSignal, ClosesWithLinesLowAndACompleteTrace) {
    SignalledRun run = runAndSignal("signal-" + std::to_string(GetParam()), GetParam());
    ASSERT_TRUE(run.readyBeforeSignal) << "the program never got its module on: "
                                       << fileText(run.err);
    ASSERT_TRUE(run.ended) << "the program did not end after the signal";
    ASSERT_TRUE(WIFEXITED(run.status)) << "killed by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << fileText(run.err);

    TraceEnd end = readTraceEnd(fileText(run.trace));
    EXPECT_TRUE(end.suppliedOnce) << "the module was never on";
    EXPECT_TRUE(end.wholeLines);
    for (const char line : {'V', 'R', 'E', 'D', 'C', 'S'})
        EXPECT_EQ(end.levels[line], '0') << "line " << line << " left high";
    ::unlink(run.trace.c_str());
    ::unlink(run.err.c_str());
}

// The trace's file may not grow past 8 KiB: the program says so at once,
// shows its box, goes on, closes on SIGTERM out of that box and ends with
// the trace's exit code; the file ends at a whole line.
TEST(ProgramTrace, FullFileMidRunEndsWithCode3) {
    constexpr rlim_t kLimit = 8192;
    SignalledRun run = runAndSignal("trace-full", SIGTERM, kLimit);
    ASSERT_TRUE(run.readyBeforeSignal) << fileText(run.err);
    ASSERT_TRUE(run.ended) << "the program did not end after the signal";
    ASSERT_TRUE(WIFEXITED(run.status)) << "killed by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 3) << fileText(run.err);
    const std::string err = fileText(run.err);
    EXPECT_NE(err.find("the trace stops here"), std::string::npos) << err;
    const std::string vcd = fileText(run.trace);
    EXPECT_LE(vcd.size(), kLimit);
    ASSERT_FALSE(vcd.empty());
    EXPECT_EQ(vcd.back(), '\n');
    ::unlink(run.trace.c_str());
    ::unlink(run.err.c_str());
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& row) {
                             return std::string(row.param == SIGTERM  ? "SIGTERM"
                                                : row.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

}  // namespace
}  // namespace vitrolux::testing
