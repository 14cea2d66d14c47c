// Which port gets the virtual module, from the options and the parallel
// ports the system lists.
#include <string>
#include <vector>

#include "devices/parport/parport_device.h"
#include "form_fixture.h"
#include "lcdlink/workbench.h"
#include "pcd8544/virtual_module.h"
#include "window/port_setup.h"
#include "window/virtual_device.h"

namespace vitrolux::testing {
namespace {

// Which port gets the virtual module, from the options and the ports the
// system lists.
struct MappingCase {
    // Test name suffix; the generator at the end of the table turns it into the gtest name, so
    // each row's name must be unique and a valid identifier.
    const char* name;
    // Option text for LPT1: "virtual" asks for the module, an empty string leaves the choice to
    // the rules, and a device path such as /dev/parport3 keeps the module off LPT1.
    const char* lpt1;
    const char* lpt2;
    // How many parallel ports the system lists, passed to installVirtualDevices.
    std::size_t listed;
    bool realDeviceOnLpt1;  // what the real-port set-up installed before
    // Expected answers of isVirtual for ports 1 and 2.
    bool virtual1, virtual2;
    int count;
};

class VirtualMapping : public FormTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(VirtualMapping, ChoosesPorts) {
    const MappingCase c = GetParam();
    CommandLine options;
    options.lpt1 = c.lpt1;
    options.lpt2 = c.lpt2;
    // Prepares the bench as the real-port set-up leaves it with a device on LPT1; the
    // RealDeviceKept row then expects LPT1 not virtual and the count still 1.
    if (c.realDeviceOnLpt1) {
        recordOn(1);
        bench.VicLPT.setPortCount(1);
    }
    installVirtualDevices(bench, options, c.listed);
    // dynamic_cast makes an empty port, or a device of any other type, read as not virtual.
    auto isVirtual = [&](int n) {
        return dynamic_cast<VirtualModule*>(bench.VicLPT.device(n)) != nullptr;
    };
    EXPECT_EQ(isVirtual(1), c.virtual1);
    EXPECT_EQ(isVirtual(2), c.virtual2);
    EXPECT_EQ(bench.VicLPT.Lpt_Count(), c.count);
}

// Read across the rows: with nothing chosen, the module goes to LPT1 only when no port is listed;
// choosing LPT2 also fills an empty LPT1, giving two ports; and a device path on LPT1 installs
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualMapping,
    ::testing::Values(MappingCase{"NoPortListed", "", "", 0, false, true, false, 1},
                      MappingCase{"Lpt2Chosen", "", "virtual", 0, false, true, true, 2},
                      MappingCase{"Lpt1ChosenBesideRealPorts", "virtual", "", 2, false, true,
                                  false, 1},
                      MappingCase{"RealPortListed", "", "", 1, false, false, false, 0},
                      MappingCase{"RealDeviceKept", "", "", 0, true, false, false, 1},
                      MappingCase{"Lpt1NamedOtherwise", "/dev/parport3", "", 0, false, false,
                                  false, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The same rules through the whole port set-up, beside the kernel's ports.
struct SetUpCase {
    const char* name;
    const char* lpt1;
    const char* lpt2;
    int listed;
    const char* path1;  // a real port's device, or "virtual"
    const char* path2;
};

class VirtualBesideRealPorts : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(VirtualBesideRealPorts, SetUpPortsInstallsBoth) {
    const SetUpCase c = GetParam();
    CommandLine options;
    options.lpt1 = c.lpt1;
    options.lpt2 = c.lpt2;
    std::vector<KernelPort> listed;
    // Each listed port gets index i and path /dev/parport<i>, so two listed ports are
    // /dev/parport0 and /dev/parport1.
    for (int i = 0; i < c.listed; ++i) listed.push_back({i, "/dev/parport" + std::to_string(i)});
    Workbench bench;
    std::string error;
    ASSERT_TRUE(setUpPorts(bench, options, listed, error)) << error;
    // Reads "virtual" for the module, the device path for a real parport, and an empty string for
    // an empty port or any other device.
    auto what = [&](int n) -> std::string {
        PortDevice* d = bench.VicLPT.device(n);
        if (dynamic_cast<VirtualModule*>(d) != nullptr) return "virtual";
        if (auto* p = dynamic_cast<ParportDevice*>(d)) return p->path();
        return "";
    };
    EXPECT_EQ(what(1), c.path1);
    EXPECT_EQ(what(2), c.path2);
    EXPECT_EQ(bench.VicLPT.Lpt_Count(), 2);
}

// In Lpt1Chosen the real port on LPT2 is /dev/parport1, the second listed, not the first.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualBesideRealPorts,
    ::testing::Values(
        SetUpCase{"Lpt1Chosen", "virtual", "", 2, "virtual", "/dev/parport1"},
        SetUpCase{"Lpt2Chosen", "", "virtual", 1, "/dev/parport0", "virtual"},
        SetUpCase{"BothChosen", "virtual", "virtual", 2, "virtual", "virtual"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vitrolux::testing
