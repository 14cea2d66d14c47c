// The real parallel port device at the boundary that needs no hardware: the
// control-line conversion, the kernel's port listing, the checks and the
// failures that come before libieee1284 is ever asked to touch a port.
#include <gtest/gtest.h>
#include <ieee1284.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "devices/kernel_ports.h"
#include "devices/parport/parport_device.h"
#include "test_folder.h"

namespace vitrolux {
namespace {

namespace fs = std::filesystem;

struct ControlCase {
    std::uint8_t reg;    // what the control register must hold
    std::uint8_t lines;  // libieee1284's value: levels at the connector
};

void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << "register 0x" << std::hex << int(c.reg) << std::dec;
}

class ControlConversion : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlConversion, GivesTheConnectorLevelsOfTheRegisterByte) {
    EXPECT_EQ(ieee1284ControlFromRegister(GetParam().reg), GetParam().lines);
}

// Register bit set: nStrobe, nAutoFd and nSelectIn pins low, nInit high.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ControlConversion,
    ::testing::Values(ControlCase{0x00, C1284_NSTROBE | C1284_NAUTOFD | C1284_NSELECTIN},
                      ControlCase{0x01, C1284_NAUTOFD | C1284_NSELECTIN},
                      ControlCase{0x02, C1284_NSTROBE | C1284_NSELECTIN},
                      ControlCase{0x04, C1284_NSTROBE | C1284_NAUTOFD | C1284_NINIT |
                                            C1284_NSELECTIN},
                      ControlCase{0x08, C1284_NSTROBE | C1284_NAUTOFD},
                      ControlCase{0x0F, C1284_NINIT},
                      // interrupt enable and direction are no control lines
                      ControlCase{0x10, C1284_NSTROBE | C1284_NAUTOFD | C1284_NSELECTIN},
                      ControlCase{0x30, C1284_NSTROBE | C1284_NAUTOFD | C1284_NSELECTIN}));

TEST(ControlConversionRoundTrip, LibrarysInversionGivesBackEveryLowNibble) {
    // What libieee1284 does with the value before the kernel writes it.
    for (int reg = 0; reg < 16; ++reg) {
        const auto lines = ieee1284ControlFromRegister(static_cast<std::uint8_t>(reg));
        EXPECT_EQ(lines ^ C1284_INVERTED, reg);
    }
}

class TempRoot : public ::testing::Test {
protected:
    TempRoot() {
        root = testing::newTestFolder();
    }
    ~TempRoot() override { fs::remove_all(root); }
    void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    fs::path root;
};

TEST_F(TempRoot, KernelListGivesParportFoldersByRisingNumber) {
    const fs::path listing = root / "proc/sys/dev/parport";
    for (const char* d : {"parport10", "parport0", "parport2", "default", "parportX", "parport"})
        fs::create_directories(listing / d);
    touch(listing / "parport5");  // a file, not a port

    const std::vector<KernelPort> ports = listKernelPorts(root.string());
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].number, 0);
    EXPECT_EQ(ports[1].number, 2);
    EXPECT_EQ(ports[2].number, 10);
    EXPECT_EQ(ports[0].device, (root / "dev/parport0").string());
    EXPECT_EQ(ports[2].device, (root / "dev/parport10").string());
}

TEST_F(TempRoot, NoParportDriverMeansNoPortsAndNoGuesses) {
    fs::create_directories(root / "dev");
    touch(root / "dev/port");  // what a guessing library would fall back to
    EXPECT_TRUE(listKernelPorts(root.string()).empty());
}

TEST_F(TempRoot, NodeCheckAcceptsOnlyPpdevCharacterDevices) {
    touch(root / "plain");
    EXPECT_EQ(ppdevNodeProblem((root / "missing").string()), std::strerror(ENOENT));
    // A missing ppdev node: its driver is not loaded.
    const std::string noNode = ppdevNodeProblem((root / "parport0").string());
    EXPECT_EQ(noNode.rfind(std::strerror(ENOENT), 0), 0u) << noNode;
    EXPECT_NE(noNode.find("sudo modprobe ppdev"), std::string::npos) << noNode;
    EXPECT_EQ(ppdevNodeProblem((root / "plain").string()), "not a character device");
    EXPECT_EQ(ppdevNodeProblem("/dev/null"), "not a parallel port device (ppdev)");

    // A node with ppdev's number is looked at, never opened.
    const fs::path node = root / "parport3";
    if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(99, 3)) != 0)
        GTEST_SKIP() << "a ppdev device node is needed and only root may make one (mknod needs CAP_MKNOD): " << std::strerror(errno);
    EXPECT_EQ(ppdevNodeProblem(node.string()), "");
}

struct HintCase {
    int err;
    const char* mustContain;  // empty: no hint at all
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << std::strerror(c.err); }

class OpenHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(OpenHint, NamesTheUsualCause) {
    const std::string hint = openFailureHint(GetParam().err, "/dev/parport0", "lp");
    if (*GetParam().mustContain == '\0')
        EXPECT_EQ(hint, "");
    else
        EXPECT_NE(hint.find(GetParam().mustContain), std::string::npos) << hint;
}

INSTANTIATE_TEST_SUITE_P(Errors, OpenHint,
                         ::testing::Values(HintCase{EACCES, "usermod -aG lp"},
                                           HintCase{EPERM, "group 'lp'"},
                                           HintCase{EBUSY, "modprobe -r lp"},
                                           // a node with no driver behind it
                                           HintCase{ENXIO, "no driver answers"},
                                           HintCase{ENODEV, "modprobe ppdev"},
                                           HintCase{ENOENT, "modprobe ppdev"},
                                           HintCase{EIO, ""}));

TEST(OpenHint, NodeWithoutDriverDoesNotBlameThePrinterDriver) {
    for (const int err : {ENXIO, ENODEV}) {
        const std::string hint = openFailureHint(err, "/dev/parport0", "lp");
        EXPECT_EQ(hint.find("modprobe -r lp"), std::string::npos) << hint;
        EXPECT_EQ(hint.find("printer"), std::string::npos) << hint;
        EXPECT_NE(hint.find("modprobe ppdev"), std::string::npos) << hint;
    }
}

TEST(OpenHint, NamesTheGroupThatOwnsTheDevice) {
    const std::string hint = openFailureHint(EACCES, "/dev/parport1", "plugdev");
    EXPECT_NE(hint.find("/dev/parport1"), std::string::npos) << hint;
    EXPECT_NE(hint.find("usermod -aG plugdev"), std::string::npos) << hint;
}

struct OpenFailure {
    const char* path;
    const char* reasonPart;
};

void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.path; }

class ParportOpenFailure : public TempRoot, public ::testing::WithParamInterface<OpenFailure> {};

// Each of these fails before libieee1284 looks for ports, so no test ever
// reaches a real port.
TEST_P(ParportOpenFailure, SaysWhyAndStaysClosed) {
    touch(root / "plain");
    std::string path = GetParam().path;
    if (path.rfind("/dev/", 0) != 0) path = (root / path).string();
    ParportDevice device(path);
    std::string reason;
    EXPECT_FALSE(device.open(reason));
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(reason.rfind(path + ": ", 0), 0u) << reason;
    EXPECT_NE(reason.find(GetParam().reasonPart), std::string::npos) << reason;
    device.writeData(0x3F);  // dropped: nothing is open
    device.writeControl(0x00);
    device.setMode(1);
    device.close();
    EXPECT_FALSE(device.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ParportOpenFailure,
    ::testing::Values(OpenFailure{"missing", "No such file or directory\nhint: "},
                      OpenFailure{"plain", "not a character device"},
                      OpenFailure{"/dev/null", "not a parallel port device"}));

}  // namespace
}  // namespace vitrolux
