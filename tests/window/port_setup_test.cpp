// Which device each port number reaches, and the options that choose it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QProcess>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "main/command_table.h"
#include "cli/command_line.h"
#include "window/port_setup.h"
#include "devices/parport/parport_device.h"
#include "pcd8544/virtual_module.h"
#include "test_folder.h"
#include "case_name.h"

namespace vitrolux {
namespace {

namespace fs = std::filesystem;

// Makes n ports as the kernel would list them, numbered from 0, each with its /dev/parportN path.
std::vector<KernelPort> kernelPorts(int n) {
    std::vector<KernelPort> ports;
    for (int i = 0; i < n; ++i) ports.push_back({i, "/dev/parport" + std::to_string(i)});
    return ports;
}

// The path of the device behind a port number, or an empty string when the number has no device or
// one that is not a ParportDevice, such as the virtual module.
std::string pathOf(const Workbench& bench, int number) {
    const auto* device = dynamic_cast<const ParportDevice*>(bench.VicLPT.device(number));
    return device != nullptr ? device->path() : std::string();
}

// Expected result for a number of listed ports: the box count, and the paths on LPT1 and LPT2,
// empty where no ParportDevice is set.
struct KernelCase {
    int listed;
    std::uint8_t count;
    const char* lpt1;
    const char* lpt2;
};

// Lets gtest show a failing case by its listed count instead of its raw bytes.
void PrintTo(const KernelCase& c, std::ostream* os) { *os << c.listed << " listed"; }

class KernelDefaults : public ::testing::TestWithParam<KernelCase> {};

TEST_P(KernelDefaults, FirstAndSecondListedPortAndTheirCount) {
    const KernelCase c = GetParam();
    Workbench bench;
    std::string error;
    // With no device named on the command line, the ports come from the kernel's list alone.
    ASSERT_TRUE(setUpPorts(bench, CommandLine{}, kernelPorts(c.listed), error)) << error;
    EXPECT_EQ(bench.VicLPT.Lpt_Count(), c.count);
    EXPECT_EQ(pathOf(bench, 1), c.lpt1);
    EXPECT_EQ(pathOf(bench, 2), c.lpt2);
    // Only numbers 1 and 2 take devices, so three listed ports still give a count of 2.
    EXPECT_EQ(bench.VicLPT.device(3), nullptr) << "no box reaches a third port";
    EXPECT_EQ(bench.VicLPT.Lpt_Open_Number(), 0) << "nothing is opened at start";
}

// With one listed port LPT1 is parport0 and the count is 1; with three, only the first two are
// used.
INSTANTIATE_TEST_SUITE_P(Listed, KernelDefaults,
                         // None listed: LPT1 is the virtual module, so one box.
                         ::testing::Values(KernelCase{0, 1, "", ""},
                                           KernelCase{1, 1, "/dev/parport0", ""},
                                           KernelCase{2, 2, "/dev/parport0", "/dev/parport1"},
                                           KernelCase{3, 2, "/dev/parport0", "/dev/parport1"}),
    ::vitrolux::testing::CaseName{});

struct BadName {
    const char* option;
    const char* device;
    const char* messagePart;
};

void PrintTo(const BadName& c, std::ostream* os) { *os << c.option << " " << c.device; }

class NamedDeviceRefused : public ::testing::TestWithParam<BadName> {};

TEST_P(NamedDeviceRefused, WithTheOptionAndTheReason) {
    const BadName c = GetParam();
    CommandLine options;
    (std::string(c.option) == "--lpt1" ? options.lpt1 : options.lpt2) = c.device;
    Workbench bench;
    std::string error;
    EXPECT_FALSE(setUpPorts(bench, options, kernelPorts(2), error));
    // rfind from position 0 checks that the error begins with the option and device, with the
    // reason after the colon.
    EXPECT_EQ(error.rfind(std::string(c.option) + " " + c.device + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamedDeviceRefused,
    ::testing::Values(BadName{"--lpt1", "/nonexistent/parport9", "No such file or directory"},
                      BadName{"--lpt2", "/dev/null", "not a parallel port device"},
                      BadName{"--lpt1", "/", "not a character device"}),
    ::vitrolux::testing::CaseName{});

// A character node made with mknod stands for a port device; it is removed as soon as setUpPorts
// returns, before an assertion can end the test early.
TEST(NamedDevice, TakesThePlaceOfTheKernelsPort) {
    const fs::path node = testing::newTestFolder() / "parport";
    if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(99, 7)) != 0)
        GTEST_SKIP() << "a ppdev device node is needed and only root may make one (mknod needs CAP_MKNOD): " << std::strerror(errno);
    CommandLine options;
    options.lpt2 = node.string();
    Workbench bench;
    std::string error;
    const bool ok = setUpPorts(bench, options, kernelPorts(0), error);
    fs::remove(node);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(pathOf(bench, 2), node.string());
    // The kernel lists no port, so LPT1 is the virtual module.
    EXPECT_NE(dynamic_cast<VirtualModule*>(bench.VicLPT.device(1)), nullptr);
    // Naming only LPT2 must still raise the count to 2 while LPT1 stays virtual.
    EXPECT_EQ(bench.VicLPT.Lpt_Count(), 2) << "LPT2's box must be offered";
}

// One parse: the arguments, the expected lpt1 and lpt2, a fragment of the expected error (empty
// for none), and whether help was asked.
struct ParseCase {
    std::vector<std::string> args;
    std::string lpt1, lpt2, errorPart;
    bool help;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << " ";
}

class ParseOptions : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseOptions, ReadsOrRefuses) {
    const ParseCase c = GetParam();
    const CommandLine cl = parseProgramCommandLine(c.args);
    EXPECT_EQ(cl.lpt1, c.lpt1);
    EXPECT_EQ(cl.lpt2, c.lpt2);
    EXPECT_EQ(cl.help, c.help);
    if (c.errorPart.empty())
        EXPECT_EQ(cl.error, "");
    else
        EXPECT_NE(cl.error.find(c.errorPart), std::string::npos) << cl.error;
}

// Both the separate and the = forms are read; an empty value after =, or another option where the
// value should be, is a missing value; -platform offscreen is passed over and the port option
// after it is still read.
INSTANTIATE_TEST_SUITE_P(
    Args, ParseOptions,
    ::testing::Values(
        ParseCase{{"--lpt1", "/dev/parport1", "--lpt2=/dev/parport0"},
                  "/dev/parport1", "/dev/parport0", "", false},
        ParseCase{{"--help"}, "", "", "", true},
        ParseCase{{"-h"}, "", "", "", true},
        ParseCase{{"--lpt3", "/dev/parport2"}, "", "", "unknown option: --lpt3", false},
        ParseCase{{"--lpt2"}, "", "", "--lpt2 needs a value", false},
        ParseCase{{"--lpt1="}, "", "", "--lpt1 needs a value", false},
        ParseCase{{"--lpt1", "--help"}, "", "", "--lpt1 needs a value", false},
        ParseCase{{"-platform", "offscreen", "--lpt1", "virtual"}, "virtual", "", "", false}),
    ::vitrolux::testing::CaseName{});

// The usage text must name both port options, help, an example device and the exit codes.
TEST(Usage, NamesEveryPortOptionAndTheExitCodes) {
    const std::string text = programUsageText();
    for (const char* part : {"--lpt1 DEVICE", "--lpt2 DEVICE", "--help", "/dev/parport0",
                             "1 a chosen port could not be opened", "2 bad options"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// The cable's table follows the pin map: data bit k on pin k + 2.
TEST(Usage, ShowsTheWiringAndTheTraceExitCode) {
    const std::string text = programUsageText();
    for (const char* part :
         {"pin 2  data bit 0  -> SCLK", "pin 3  data bit 1  -> SDIN", "pin 4  data bit 2  -> RES",
          "pin 5  data bit 3  -> SCE", "pin 6  data bit 4  -> D/C", "pin 7  data bit 5  -> VDD",
          "pins 18-25 -> GND", "backlight", "3.3 V", "CS# = SCE",
          "3 the trace could not be written"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// One run of the built program: its arguments, the exit code, and a fragment looked for on each
// output stream (empty matches anything).
struct PortRunCase {
    QStringList args;
    int exitCode;
    const char* outPart;  // on standard output
    const char* errPart;  // on standard error
};

void PrintTo(const PortRunCase& c, std::ostream* os) {
    *os << c.args.join(' ').toStdString();
}

class Program : public ::testing::TestWithParam<PortRunCase> {};

// Each case ends before any window opens and before any port is touched.
TEST_P(Program, EndsEarlyWithItsExitCode) {
    const PortRunCase c = GetParam();
    QProcess p;
    // VITROLUX_PROGRAM names the executable to start as a child process.
    p.start(VITROLUX_PROGRAM, c.args);
    // A 20 second limit turns a hang into a failure instead of a stalled suite.
    ASSERT_TRUE(p.waitForFinished(20000));
    const std::string out = p.readAllStandardOutput().toStdString();
    const std::string err = p.readAllStandardError().toStdString();
    // NormalExit rules out a crash, so the exit code checked is the program's own.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.exitCode) << err;
    EXPECT_NE(out.find(c.outPart), std::string::npos) << out;
    EXPECT_NE(err.find(c.errPart), std::string::npos) << err;
}

// Help and device listing exit 0 on standard output; bad options and devices that cannot be opened
// exit 2 on standard error, prefixed by vitrolux:, and a missing parport also suggests loading
// ppdev.
INSTANTIATE_TEST_SUITE_P(
    Runs, Program,
    ::testing::Values(
        PortRunCase{{"--help"}, 0, "Usage: vitrolux", ""},
        PortRunCase{{"--bogus"}, 2, "", "vitrolux: unknown option: --bogus"},
        PortRunCase{{"--lpt1", "/nonexistent/parport9"}, 2, "",
                "vitrolux: --lpt1 /nonexistent/parport9: No such file or directory"},
        PortRunCase{{"--lpt2", "/dev/null"}, 2, "", "not a parallel port device"},
        PortRunCase{{"--lpt1", "/nonexistent/parport9"}, 2, "", "'sudo modprobe ppdev'"},
        // No adapter with this serial anywhere: a message and exit 2, not a hang.
        PortRunCase{{"--lpt1", "ftdi:0403:6001:NO-SUCH-SERIAL"}, 2, "",
                "vitrolux: --lpt1 ftdi:0403:6001:NO-SUCH-SERIAL: "},
        PortRunCase{{"--lpt2", "gpio:no-such-chip:1,2,3,4,5,6"}, 2, "", "no-such-chip"},
        PortRunCase{{"--list-devices"}, 0, "Virtual module:\n  virtual\nBuilt with: ", ""}),
    ::vitrolux::testing::CaseName{});

}  // namespace
}  // namespace vitrolux
