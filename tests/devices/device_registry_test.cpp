// Device names, what the registry makes of them on fake hardware, the open
// failures with their hints, and the listing of what is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devices/device_driver.h"
#include "devices/device_extras.h"
#include "devices/device_name.h"
#include "devices/ftdi/ftdi_bitbang_device.h"
#include "devices/ftdi/ftdi_spi_device.h"
#include "devices/gpio/gpio_lines_device.h"
#include "devices/spidev/spidev_device.h"
#include "devices/device_registry.h"
#include "fake_ftdi.h"
#include "fake_gpio.h"
#include "fake_parport.h"
#include "fake_spi.h"
#include "lcdlink/workbench.h"
#include "pcd8544/virtual_module.h"
#include "test_folder.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

namespace fs = std::filesystem;

// One device-name text and the part its refusal must contain. The test tells the two cases apart
// by the first character of errorPart alone.
struct NameCase {
    const char* text;
    const char* errorPart;  // empty: accepted
};

// Lets gtest print the name text for a failing case instead of the raw struct bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.text; }

class DeviceNames : public ::testing::TestWithParam<NameCase> {};

// The reason only has to contain errorPart as a substring, so the wording around it may change. On
// an unexpected refusal the error is streamed so the reason shows.
TEST_P(DeviceNames, AcceptedOrRefusedWithTheReason) {
    DeviceName name;
    std::string error;
    const bool ok = parseDeviceName(GetParam().text, name, error);
    if (*GetParam().errorPart == '\0') {
        EXPECT_TRUE(ok) << error;
    } else {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    }
}

// The accepted rows cover each kind with and without ids, serial, rate, chip name and chip path.
// Each refused row breaks one rule: hex digit count, rate range, a rate on ftdi-spi, an unknown
// kind, the offset count, a duplicate, a non-numeric offset, or the spi path form. For the rate,
// 99 and 400000 are refused while 300000 here and 123000 and 250000 below are accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeviceNames,
    ::testing::Values(NameCase{"ftdi", ""}, NameCase{"ftdi:0403:6014", ""},
                      NameCase{"ftdi:0403:6001:A50285BI@300000", ""},
                      NameCase{"ftdi-spi:0403:6010:FT1", ""},
                      NameCase{"gpio:gpiochip0:11,10,24,8,23,25", ""},
                      NameCase{"gpio:/dev/gpiochip4:1,2,3,4,5,6", ""},
                      NameCase{"spi:/dev/spidev0.0:gpiochip0:23,24,25", ""},
                      NameCase{"ftdi:403:6001", "four-digit hexadecimal"},
                      NameCase{"ftdi:0403", "four-digit hexadecimal"},
                      NameCase{"ftdi@99", "@RATE must be"},
                      NameCase{"ftdi@400000", "@RATE must be"},
                      NameCase{"ftdi-spi@1000000", "takes no @RATE"},
                      NameCase{"ftdix", "is no device name"},
                      NameCase{"gpio:gpiochip0:1,2,3,4,5", "needs 6 line offsets"},
                      NameCase{"gpio:gpiochip0:1,2,3,4,5,5", "given twice"},
                      NameCase{"gpio:gpiochip0:1,2,x,4,5,6", "'x' is no line offset"},
                      NameCase{"spi:/dev/spidev0.0:23,24,25", "needs /dev/spidevB.C"},
                      NameCase{"lpt1", "is no device name"}), ::vitrolux::testing::CaseName{});

// The same DeviceName is filled by each call. Each parse is checked only on the fields its own
// form carries.
TEST(DeviceNames, KeepsTheirParts) {
    DeviceName n;
    std::string error;
    ASSERT_TRUE(parseDeviceName("ftdi:0403:6014:XY@250000", n, error));
    EXPECT_STREQ(n.driver->kind, "ftdi");
    EXPECT_EQ(n.vid, 0x0403);
    EXPECT_EQ(n.pid, 0x6014);
    EXPECT_EQ(n.serial, "XY");
    EXPECT_EQ(n.rate, 250000u);
    ASSERT_TRUE(parseDeviceName("spi:/dev/spidev1.2:pinctrl-rp1:5,6,7", n, error));
    EXPECT_EQ(n.path, "/dev/spidev1.2");
    EXPECT_EQ(n.chip, "pinctrl-rp1");
    EXPECT_EQ(n.offsets, (std::vector<unsigned>{5, 6, 7}));
    // SCE as a fourth line, VDD on the 3.3 V rail.
    ASSERT_TRUE(parseDeviceName("spi:/dev/spidev0.0:gpiochip0:23,24,-,22", n, error)) << error;
    EXPECT_STREQ(n.driver->kind, "spi");
    EXPECT_EQ(n.offsets, (std::vector<unsigned>{23, 24, kNoLine, 22}));
    EXPECT_FALSE(parseDeviceName("spi:/dev/spidev0.0:gpiochip0:-,24,25", n, error))
        << "only VDD may be on the rail";
    // Seven gpio offsets are refused just as five are, so the count must be exactly six.
    EXPECT_FALSE(parseDeviceName("gpio:gpiochip0:11,10,24,8,23,25,7", n, error));
}

// The one table is what the registry, --help and the kinds built read:
// every kind in it is built when its libraries are there, and named in
// --help with its syntax.
TEST(DeviceDrivers, TableFeedsKindsAndHelp) {
    // Each factory returns an empty pointer. Registering it is still enough for the registry to
    // count that kind as built, as the kinds comparison below requires.
    HardwareBackends hw;
    hw.set<ParportApi>([] { return std::unique_ptr<ParportApi>(); });
    hw.set<FtdiApi>([] { return std::unique_ptr<FtdiApi>(); });
    hw.set<GpioApi>([] { return std::unique_ptr<GpioApi>(); });
    hw.set<SpiApi>([] { return std::unique_ptr<SpiApi>(); });
    std::vector<std::string> table;
    for (const DeviceDriver* d : deviceDrivers()) {
        table.push_back(d->kind);
        // Looking up a driver by its own syntax string must lead back to that same table entry.
        EXPECT_EQ(driverFor(d->syntax), d)
            << d->kind;
    }
    EXPECT_EQ(DeviceRegistry(hw).kinds(), table);
    // deviceNamesHelp reads the installed backends. The empty install afterwards removes them
    // again so later tests start without any. With no backends, only "virtual" is a kind.
    installHardware(hw);
    const std::string help = deviceNamesHelp();
    for (const DeviceDriver* d : deviceDrivers())
        EXPECT_NE(help.find(d->syntax), std::string::npos) << d->syntax << "\n" << help;
    installHardware({});
    EXPECT_EQ(DeviceRegistry(HardwareBackends{}).kinds(), std::vector<std::string>{"virtual"});
}

// Fake hardware with one adapter of each default id but the first, and
// one GPIO chip.
struct FakeHardware {
    // Each state is captured by the factories below. Every device the registry makes therefore
    // reads and changes these same objects, which the tests inspect afterwards.
    std::shared_ptr<fakes::FakeFtdiState> ftdi = std::make_shared<fakes::FakeFtdiState>();
    std::shared_ptr<fakes::FakeGpioState> gpio = fakes::gpioChip0();
    std::shared_ptr<fakes::FakeSpiState> spi = std::make_shared<fakes::FakeSpiState>();
    HardwareBackends hw;
    FakeHardware() {
        // No adapter with id 0x6001 is present. The absent-device and PortChoice cases rely on
        // that.
        ftdi->adapters = {{kFtdiVendor, 0x6014, "H1", "FT232H", ""},
                          {kFtdiVendor, 0x6010, "D1", "Dual RS232-HS", ""}};
        hw.set<FtdiApi>([s = ftdi] { return std::make_unique<fakes::FakeFtdi>(s); });
        hw.set<GpioApi>([g = gpio] { return std::make_unique<fakes::FakeGpio>(g); });
        hw.set<SpiApi>([s = spi] { return std::make_unique<fakes::FakeSpi>(s); });
    }
};

TEST(Registry, FindsTheAdapterANameMeans) {
    FakeHardware fake;
    const DeviceRegistry registry(fake.hw);
    std::string error;
    struct Case {
        const char* name;
        std::uint16_t pid;
        const char* serial;
    };
    // No id: the default ids in turn, so the FT232H before the FT2232H,
    // opened by the serial found.
    for (const Case& c : {Case{"ftdi", 0x6014, "H1"}, Case{"ftdi:0403:6010", 0x6010, ""},
                          Case{"ftdi-spi:0403:6010:D1", 0x6010, "D1"}}) {
        // Each case closes its device before the next, and openedPid and openedSerial hold the
        // last open. Plain "ftdi" lands on 0x6014 opened by serial H1, while "ftdi:0403:6010"
        // names no serial and is opened with an empty one.
        std::unique_ptr<PortDevice> d = registry.make(c.name, error);
        ASSERT_NE(d, nullptr) << c.name << ": " << error;
        std::string reason;
        ASSERT_TRUE(d->open(reason)) << reason;
        EXPECT_EQ(fake.ftdi->openedPid, c.pid) << c.name;
        EXPECT_EQ(fake.ftdi->openedSerial, c.serial) << c.name;
        d->close();
    }
    // The rate in the name reaches the bitbang device and is read back through rate(). The cast
    // yields null, and the ASSERT stops the test, if another class was made.
    const std::unique_ptr<PortDevice> withRate = registry.make("ftdi@123000", error);
    auto* bitbang = dynamic_cast<FtdiBitbangDevice*>(withRate.get());
    ASSERT_NE(bitbang, nullptr);
    EXPECT_EQ(bitbang->rate(), 123000u);
    // FakeHardware sets no backend for it, yet "virtual" still yields a VirtualModule.
    EXPECT_NE(dynamic_cast<VirtualModule*>(registry.make("virtual", error).get()), nullptr);
}

TEST(Registry, BitbangOpenSetsTheSixOutputsAndTheRate) {
    FakeHardware fake;
    std::string error, reason;
    std::unique_ptr<PortDevice> d = DeviceRegistry(fake.hw).make("ftdi", error);
    ASSERT_TRUE(d->open(reason)) << reason;
    // Exactly one bitmode call, carrying the output mask and BitBang mode, so opening switches
    // mode once.
    ASSERT_EQ(fake.ftdi->bitmodes.size(), 1u);
    EXPECT_EQ(fake.ftdi->bitmodes[0], std::make_pair(std::uint8_t{0x3F}, ftdimode::BitBang));
    EXPECT_EQ(fake.ftdi->rates, std::vector<int>{375000}) << "the rate --help and README give";
    // The single byte written at open is the only output before any data write.
    EXPECT_EQ(fake.ftdi->sent, std::vector<std::uint8_t>{0x00}) << "every line low at once";
}

// Straight into MPSSE mode (a mode reset would idle SCLK high for a
// moment), a bad-command sync before and after the set-up, 3.75 MHz.
TEST(Registry, MpsseOpenSyncsAndSetsA375MHzClockAndEveryPinLow) {
    FakeHardware fake;
    std::string error, reason;
    std::unique_ptr<PortDevice> d = DeviceRegistry(fake.hw).make("ftdi-spi", error);
    ASSERT_TRUE(d->open(reason)) << reason;
    ASSERT_EQ(fake.ftdi->bitmodes.size(), 1u);
    EXPECT_EQ(fake.ftdi->bitmodes[0].second, ftdimode::Mpsse);
    // One purge comes before the set-up bytes.
    EXPECT_EQ(fake.ftdi->purges, 1);
    const std::vector<std::uint8_t> expected{0xAA, 0x8A, 0x97, 0x8D, 0x86, 7,    0,
                                             0x85, 0x80, 0x00, 0x7B, 0xAA};
    // The whole sequence must match byte for byte, so adding, dropping or reordering a command
    // breaks this test.
    EXPECT_EQ(fake.ftdi->sent, expected);
}

TEST(Registry, SpiBusRunsAtFourMegahertzAtMost) {
    FakeHardware fake;
    std::string error, reason;
    std::unique_ptr<PortDevice> d =
        DeviceRegistry(fake.hw).make("spi:/dev/null:gpiochip0:23,24,25", error);
    ASSERT_NE(d, nullptr) << error;
    ASSERT_TRUE(d->open(reason)) << reason;
    EXPECT_EQ(fake.spi->speed, 4000000u);
    // The three offsets in the name are requested from the chip in the order given.
    EXPECT_EQ(fake.gpio->offsets, (std::vector<unsigned>{23, 24, 25}));
    EXPECT_FALSE(fake.spi->noChipSelect) << "three lines: SCE is the bus's chip select";
    // writeData only queues the levels. The gpio set appears after flush, and {0,1,1} is what
    // VDD|RES becomes on the three lines.
    d->writeData(pin::VDD | pin::RES);
    DeviceFailure failure;
    ASSERT_TRUE(d->flush(failure));
    ASSERT_EQ(fake.gpio->sets.back(), (std::vector<int>{0, 1, 1}));
    // Closing drives all three lines low.
    d->close();
    EXPECT_EQ(fake.gpio->sets.back(), (std::vector<int>{0, 0, 0}));
}

struct AbsentCase {
    const char* name;
    const char* errorPart;
};

void PrintTo(const AbsentCase& c, std::ostream* os) { *os << c.name; }

class AbsentDevice : public ::testing::TestWithParam<AbsentCase> {};

// At start, a named device that is not there ends the program (exit 2):
// the registry gives no device and says why, after the name.
TEST_P(AbsentDevice, GivesNoDeviceAndSaysWhy) {
    FakeHardware fake;
    const AbsentCase c = GetParam();
    std::string error;
    EXPECT_EQ(DeviceRegistry(fake.hw).make(c.name, error), nullptr);
    // rfind with position 0 checks that the error starts with the name followed by ": ".
    EXPECT_EQ(error.rfind(std::string(c.name) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
}

// 6001 is absent from FakeHardware, and ZZ matches no serial of the present 6014. The missing spi
// path brings the system's own error text. /dev/null serves as an existing node path so the
// failure reported is the chip's.
INSTANTIATE_TEST_SUITE_P(
    Names, AbsentDevice,
    ::testing::Values(AbsentCase{"ftdi:0403:6001", "no FTDI adapter 0403:6001 is attached"},
                      AbsentCase{"ftdi-spi:0403:6014:ZZ", "with serial ZZ"},
                      AbsentCase{"gpio:gpiochip7:1,2,3,4,5,6", "no GPIO chip 'gpiochip7'"},
                      AbsentCase{"spi:/nonexistent/spidev0.0:gpiochip0:1,2,3",
                                 "No such file or directory"},
                      AbsentCase{"spi:/dev/null:nochip:1,2,3", "no GPIO chip 'nochip'"}),
    ::vitrolux::testing::CaseName{});

// With no backends, each kind except virtual is refused and says which support is missing. With
// the full fake, kinds come in table order, without parport since no parport backend is set.
TEST(Registry, KindsNotBuiltAreRefusedAndNotListedAsBuilt) {
    const HardwareBackends none;
    const DeviceRegistry registry(none);
    std::string error;
    EXPECT_EQ(registry.make("ftdi", error), nullptr);
    EXPECT_NE(error.find("this build has no FTDI support"), std::string::npos) << error;
    EXPECT_EQ(registry.make("gpio:gpiochip0:1,2,3,4,5,6", error), nullptr);
    EXPECT_NE(error.find("no GPIO support"), std::string::npos) << error;
    EXPECT_EQ(registry.kinds(), std::vector<std::string>{"virtual"});
    FakeHardware fake;
    EXPECT_EQ(DeviceRegistry(fake.hw).kinds(),
              (std::vector<std::string>{"ftdi", "ftdi-spi", "gpio", "spi", "virtual"}));
}

struct OpenFailureCase {
    const char* name;
    FailureKind kind;
    const char* hintPart;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class OpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

// Permission and busy at open: the box's open fails with the reason and a
// hint that names the group or udev rule, and nothing stays claimed.
TEST_P(OpenFailure, NamesTheRemedyAndKeepsNothing) {
    const OpenFailureCase c = GetParam();
    FakeHardware fake;
    // The same failure is set on the ftdi open and on the gpio request. Whichever the named kind
    // uses is the one that fails. The spi row fails at its gpio request, so it gets the gpio hint.
    const DeviceFailure failure{c.kind, "refused"};
    fake.ftdi->openFailure = failure;
    fake.gpio->requestFailure = failure;
    std::string error;
    Workbench bench;
    bench.VicLPT.setDevice(1, DeviceRegistry(fake.hw).make(c.name, error));
    ASSERT_NE(bench.VicLPT.device(1), nullptr) << error;
    EXPECT_FALSE(Open_Port(bench, 1));
    const std::string& reason = bench.VicLPT.lastOpenError();
    // The device's detail is followed by a newline and "hint: ", then the remedy.
    EXPECT_NE(reason.find("refused\nhint: "), std::string::npos) << reason;
    EXPECT_NE(reason.find(c.hintPart), std::string::npos) << reason;
    // After the failed open, none of the three fakes remains open or requested.
    EXPECT_FALSE(fake.ftdi->open);
    EXPECT_FALSE(fake.gpio->requested);
    EXPECT_FALSE(fake.spi->open);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenFailure,
    ::testing::Values(
        OpenFailureCase{"ftdi", FailureKind::Permission, "60-vitrolux-ftdi.rules"},
        OpenFailureCase{"ftdi-spi", FailureKind::Permission, "usermod -aG plugdev"},
        OpenFailureCase{"ftdi", FailureKind::Busy, "another program holds the adapter"},
        OpenFailureCase{"gpio:gpiochip0:1,2,3,4,5,6", FailureKind::Permission,
                        "usermod -aG gpio"},
        OpenFailureCase{"gpio:gpiochip0:1,2,3,4,5,6", FailureKind::Busy, "gpioinfo"},
        OpenFailureCase{"spi:/dev/null:gpiochip0:1,2,3", FailureKind::Busy, "gpioinfo"}),
    ::vitrolux::testing::CaseName{});

TEST(OpenFailure, SpiNodePermissionNamesTheSpiGroupAndReleasesTheLines) {
    FakeHardware fake;
    // Only the spi node fails here; the gpio request succeeds.
    fake.spi->openFailure = DeviceFailure{FailureKind::Permission, "Permission denied"};
    std::string error, reason;
    auto d = DeviceRegistry(fake.hw).make("spi:/dev/null:gpiochip0:1,2,3", error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_FALSE(d->open(reason));
    EXPECT_NE(reason.find("usermod -aG spi"), std::string::npos) << reason;
    EXPECT_FALSE(fake.gpio->requested);
    // The gpio lines were taken and are given back exactly once when the node refuses.
    EXPECT_EQ(fake.gpio->releases, 1);
}

class ListingRoot : public ::testing::Test {
protected:
    // Each test gets a fresh folder with an empty dev directory. The destructor removes it, so a
    // listing sees only what that test creates.
    ListingRoot() {
        root = testing::newTestFolder();
        fs::create_directories(root / "dev");
    }
    ~ListingRoot() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(ListingRoot, SaysNoneForEachKindWithNothing) {
    HardwareBackends hw;
    hw.set<FtdiApi>([] { return std::make_unique<fakes::FakeFtdi>(std::make_shared<fakes::FakeFtdiState>()); });
    // The listing looks for device nodes under root, which is why the expected paths below include
    // it.
    const std::string text = DeviceRegistry(hw, root.string()).listing();
    // With FTDI as the only backend, parports and GPIO say they are not built, FTDI finds none,
    // and the built kinds are ftdi, ftdi-spi and virtual.
    for (const char* part :
         {"Parallel ports (/dev/parportN):\n  none (not built", "FTDI adapters", "):\n  none\n",
          "GPIO chips (gpio:CHIP:SCLK,SDIN,RES,SCE,DC,VDD):\n  none (not built: no libgpiod)",
          "Virtual module:\n  virtual\n", "Built with: ftdi ftdi-spi virtual\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(ListingRoot, ListsWhatIsFound) {
    FakeHardware fake;
    // A third adapter whose strings cannot be read is listed with the error in place of serial and
    // description.
    fake.ftdi->adapters.push_back({kFtdiVendor, 0x6001, "", "", "Permission denied"});
    // This directory is what makes root/dev/parport0 appear in the listing.
    fs::create_directories(root / "proc/sys/dev/parport/parport0");
    // spidev0.1 is created before spidev0.0, yet the expected text has 0.0 first, one per line.
    std::ofstream(root / "dev/spidev0.1") << "";
    std::ofstream(root / "dev/spidev0.0") << "";
    HardwareBackends hw = fake.hw;
    hw.set<ParportApi>([] { return std::make_unique<fakes::FakeParport>(); });
    const std::string text = DeviceRegistry(hw, root.string()).listing();
    for (const std::string& part :
         {(root / "dev/parport0").string(), std::string("0403:6014  serial H1  FT232H"),
          std::string("0403:6010  serial D1  Dual RS232-HS"),
          std::string("0403:6001  serial and description unreadable (Permission denied)"),
          std::string("gpiochip0  pinctrl-bcm2835  54 lines"),
          (root / "dev/spidev0.0").string() + "\n  " + (root / "dev/spidev0.1").string()})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Every kind found something, so no section may print "none".
    EXPECT_EQ(text.find("none"), std::string::npos) << text;
}

TEST(PortChoice, NamedDevicesOnFakeHardwareTakeTheirPorts) {
    FakeHardware fake;
    PortChoice choice;
    std::string error;
    // An empty name for the first port leaves it the virtual module, and the second port gets the
    // named device, giving a count of 2.
    ASSERT_TRUE(choosePortDevices(DeviceRegistry(fake.hw), "", "ftdi-spi", {}, choice, error))
        << error;
    EXPECT_NE(dynamic_cast<VirtualModule*>(choice.devices[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<FtdiSpiDevice*>(choice.devices[1].get()), nullptr);
    EXPECT_EQ(choice.count, 2);
    EXPECT_FALSE(choosePortDevices(DeviceRegistry(fake.hw), "ftdi:0403:6001", "", {}, choice,
                                   error));
    // The error prefixes the option and the name to the registry's own reason.
    EXPECT_EQ(error, "--lpt1 ftdi:0403:6001: no FTDI adapter 0403:6001 is attached");
}

}  // namespace
}  // namespace vitrolux::testing
