// The file of settings kept per device: where it lives, what it reads back,
// and that a bad or foreign file costs one line and the defaults, never a
// line of what the user had.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devices/kept_contrast.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(KeptContrastPath, XdgConfigHomeThenHome) {
    EXPECT_EQ(keptContrastPath("/x/cfg", "/home/u"), "/x/cfg/vitrolux/contrast");
    EXPECT_EQ(keptContrastPath(nullptr, "/home/u"), "/home/u/.config/vitrolux/contrast");
    EXPECT_EQ(keptContrastPath("", "/home/u"), "/home/u/.config/vitrolux/contrast");
    EXPECT_EQ(keptContrastPath("relative", "/home/u"), "/home/u/.config/vitrolux/contrast")
        << "a relative XDG_CONFIG_HOME is to be ignored";
    EXPECT_EQ(keptContrastPath(nullptr, nullptr), "");
}

// Kept, read back per device, replaced in place; a missing folder is made.
TEST(KeptContrast, KeptReadBackAndReplacedPerDevice) {
    const std::string path = (newTestFolder() / "cfg/vitrolux/contrast").string();
    EXPECT_FALSE(readKeptContrast(path, "virtual").setting) << "no file yet";
    EXPECT_EQ(readKeptContrast(path, "virtual").problem, "");
    std::string error;
    ASSERT_TRUE(keepContrast(path, "virtual", {58, 4}, error)) << error;
    ASSERT_TRUE(keepContrast(path, "spi:/dev/spidev0.0:gpiochip0:23,24,25", {66, 3}, error)) << error;
    ASSERT_TRUE(keepContrast(path, "virtual", {44, 5}, error)) << error;

    const KeptContrastRead v = readKeptContrast(path, "virtual");
    ASSERT_TRUE(v.setting);
    EXPECT_EQ(*v.setting, (ContrastSetting{44, 5}));
    EXPECT_EQ(v.problem, "");
    EXPECT_EQ(*readKeptContrast(path, "spi:/dev/spidev0.0:gpiochip0:23,24,25").setting, (ContrastSetting{66, 3}));
    EXPECT_FALSE(readKeptContrast(path, "ftdi").setting);
    // One line per device, in the words the file's comment gives.
    const std::string text = fileText(path);
    EXPECT_EQ(text.substr(text.find("\n6")), "\n66 3 spi:/dev/spidev0.0:gpiochip0:23,24,25\n44 5 virtual\n");
}

// Lines that are no setting: one line that names the file and the first of
// them, the defaults where the device has no good line, and every line of
// the file still there after a keep.
TEST(KeptContrast, BadLinesCostOneLineAndNothingOfTheFile) {
    const std::string path = (newTestFolder() / "contrast").string();
    const std::string before = "# mine\n200 3 virtual\n60 9 virtual\nx y virtual\n60\n\x01\x02\xff\n";
    writeText(path, before);
    const KeptContrastRead read = readKeptContrast(path, "virtual");
    EXPECT_FALSE(read.setting);
    EXPECT_EQ(read.problem, path + " line 2: not 'VOP BS DEVICE' (5 lines passed over); the defaults are used");

    std::string error;
    ASSERT_TRUE(keepContrast(path, "virtual", {50, 4}, error)) << error;
    EXPECT_EQ(fileText(path), before + "50 4 virtual\n");
    EXPECT_EQ(*readKeptContrast(path, "virtual").setting, (ContrastSetting{50, 4}));
}

// What is not a file of ours, or cannot be read, is neither used nor
// replaced.
TEST(KeptContrast, UnreadableOrForeignFilesAreLeftAlone) {
    const std::filesystem::path folder = newTestFolder();
    const std::string big = (folder / "big").string();
    writeText(big, std::string(70 * 1024, 'a') + "\n58 4 virtual\n");
    const std::string dir = (folder / "dir").string();
    std::filesystem::create_directory(dir);
    struct Case {
        std::string path;
        const char* words;
    };
    for (const Case& c : {Case{big, "larger than 64 KiB"}, Case{dir, "Is a directory"}}) {
        const KeptContrastRead read = readKeptContrast(c.path, "virtual");
        EXPECT_FALSE(read.setting) << c.path;
        EXPECT_NE(read.problem.find(c.words), std::string::npos) << read.problem;
        EXPECT_EQ(read.problem.find('\n'), std::string::npos) << "one line";
        std::string error;
        EXPECT_FALSE(keepContrast(c.path, "virtual", {50, 4}, error));
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
    EXPECT_EQ(std::filesystem::file_size(big), 70 * 1024 + 14u) << "left as it was";
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // A name that would break the file's lines is refused.
    std::string error;
    EXPECT_FALSE(keepContrast((folder / "c").string(), "a\nb", {50, 4}, error));
    EXPECT_FALSE(std::filesystem::exists(folder / "c"));
    // No folder for settings at all.
    EXPECT_FALSE(keepContrast("", "virtual", {50, 4}, error));
    EXPECT_EQ(error, "no folder for settings (neither XDG_CONFIG_HOME nor HOME is set)");
}

TEST(KeptContrast, SettingAsTheCommandLineGivesIt) {
    ContrastSetting s;
    EXPECT_EQ(parseContrastSetting("58,4", s), "");
    EXPECT_EQ(s, (ContrastSetting{58, 4}));
    for (const char* bad : {"58", "128,3", "58,8", "-1,3", "58,", ",4", "5 8,4", "0x3a,4"})
        EXPECT_NE(parseContrastSetting(bad, s), "") << bad;
}

}  // namespace
}  // namespace vitrolux::testing
