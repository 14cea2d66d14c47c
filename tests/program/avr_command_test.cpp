// `vitrolux avr` on small firmwares built from tests/avr/firmware: a
// bit-banged one, the SPI unit at the module's 4 MHz limit and past it, an
// Arduino sketch against Debian's core, and one that never drives RES.
// Their pictures are the pattern the firmware sources draw, computed here;
// their findings are what the data sheet's limits say of their timing.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli_run.h"
#include "test_folder.h"

namespace vitrolux::testing {
namespace {

const std::string kFw = VITROLUX_AVR_FIRMWARE_DIR "/";
const QString kBitbangPins = "SCLK=PD2,SDIN=PD3,DC=PD4,SCE=PD5,RES=PD6";
const QString kSpiPins = "SCLK=PB5,SDIN=PB3,DC=PB0,SCE=PB2,RES=PB1";

ProgramRun avr(const std::string& firmware, const QString& pins, const QStringList& more) {
    QStringList args{"avr", QString::fromStdString(kFw + firmware), "--mcu", "atmega328p", "--clock", "16MHz",
                     "--pins", pins};
    return runProgram(args + more);
}

// The firmwares' picture: bank b, column x holds x ^ (b * 37), bit 0 on top.
bool patternPixel(int x, int y) {
    const int byte = (x ^ ((y / 8) * 37)) & 0xFF;
    return ((byte >> (y % 8)) & 1) != 0;
}

// Pixels that differ from the pattern (dark = on).
int differingPixels(const std::string& png) {
    const QImage image(QString::fromStdString(png));
    if (image.width() != 84 || image.height() != 48) return -1;
    int differ = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 84; ++x)
            if ((qGray(image.pixel(x, y)) < 128) != patternPixel(x, y)) ++differ;
    return differ;
}

bool has(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

TEST(AvrCommand, FirmwaresDrawTheirPictureWithinTheDataSheet) {
    const struct {
        const char* firmware;
        QString pins;
        const char* forTime;
        const char* ending;
        const char* spiBytes;
    } cases[] = {
        {"bitbang.elf", kBitbangPins, "100ms", "stopped for good", "spi bytes: 0"},
        {"hardware_spi.elf", kSpiPins, "20ms", "ran to --for", "spi bytes: 512"},
        {"hardware_spi.hex", kSpiPins, "20ms", "ran to --for", "spi bytes: 512"},
        {"sketch.elf", "SCLK=D13,SDIN=D11,DC=D8,SCE=D10,RES=D9", "30ms", "ran to --for", "spi bytes: 512"},
    };
    for (const auto& c : cases) {
        const std::string png = testPath(std::string(c.firmware) + ".png");
        const ProgramRun r = avr(c.firmware, c.pins, {"--for", c.forTime, "--png", QString::fromStdString(png),
                                                     "--strict"});
        EXPECT_EQ(r.exitCode, 0) << c.firmware << "\n" << r.out << r.err;
        EXPECT_TRUE(has(r.out, "findings: none")) << c.firmware << "\n" << r.out;
        EXPECT_TRUE(has(r.out, "bytes: 512 (8 commands, 504 data), 0 cut short")) << c.firmware << "\n" << r.out;
        EXPECT_TRUE(has(r.out, "resets: 1, supply-ons: 1")) << c.firmware << "\n" << r.out;
        EXPECT_TRUE(has(r.out, c.ending)) << c.firmware << "\n" << r.out;
        EXPECT_TRUE(has(r.out, c.spiBytes)) << c.firmware << "\n" << r.out;
        EXPECT_EQ(differingPixels(png), 0) << c.firmware;
    }
}

TEST(AvrCommand, SpiClockPastFourMegahertzIsAFinding) {
    // fosc/2 at 16 MHz: an 8 MHz clock, 62.5 ns high and low. The module
    // still takes the bytes; the data sheet's limits are broken on every
    // byte (7 short cycles and 8 short highs each).
    const std::string png = testPath("fast.png");
    const ProgramRun r = avr("hardware_spi_fast.elf", kSpiPins,
                             {"--for", "20ms", "--png", QString::fromStdString(png), "--strict"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "finding: SCLK faster than 4 MHz (cycle under 250 ns)")) << r.out;
    EXPECT_TRUE(has(r.out, "(measured 125 ns), 3584 times")) << r.out;
    EXPECT_TRUE(has(r.out, "SCLK high shorter than 100 ns (tWH1)")) << r.out;
    EXPECT_TRUE(has(r.out, "(measured 62.5 ns), 4096 times")) << r.out;
    EXPECT_EQ(differingPixels(png), 0);
}

TEST(AvrCommand, ResPinNeverMadeAnOutputGivesNoReset) {
    // RES stays an input: undriven, not low, so the module is never reset.
    const ProgramRun r = avr("bitbang_no_res.elf", kBitbangPins, {"--for", "100ms", "--strict"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "resets: 0")) << r.out;
    EXPECT_TRUE(has(r.out, "finding:")) << r.out;
    EXPECT_TRUE(has(r.out, "reset")) << r.out;
}

TEST(AvrCommand, TraceReplaysToTheSameJudgement) {
    const std::string vcd = testPath("spi.vcd"), png = testPath("replayed.png");
    const ProgramRun run = avr("hardware_spi.elf", kSpiPins, {"--for", "20ms", "--trace", QString::fromStdString(vcd)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProgramRun replay =
        runProgram({"replay", QString::fromStdString(vcd), "--png", QString::fromStdString(png), "--strict"});
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_TRUE(has(replay.out, ", 0.020000000 s,")) << "the run's end is kept\n" << replay.out;
    EXPECT_TRUE(has(replay.out, "bytes: 512 (8 commands, 504 data)")) << replay.out;
    EXPECT_TRUE(has(replay.out, "findings: none")) << replay.out;
    EXPECT_EQ(differingPixels(png), 0);
}

TEST(AvrCommand, UnusableInputsAreOneLineAndExitTwo) {
    const std::string text = testPath("not-firmware.elf");
    {
        std::FILE* f = std::fopen(text.c_str(), "w");
        std::fputs("hello\n", f);
        std::fclose(f);
    }
    const struct {
        QStringList args;
        const char* words;
    } cases[] = {
        {{"avr", "/nonexistent/fw.elf", "--mcu", "atmega328p", "--clock", "16MHz", "--pins", kSpiPins},
         "/nonexistent/fw.elf: No such file"},
        {{"avr", QString::fromStdString(text), "--mcu", "atmega328p", "--clock", "16MHz", "--pins", kSpiPins},
         "not an AVR ELF file"},
        {{"avr", QString::fromStdString(kFw + "bitbang.elf"), "--mcu", "atmega9999", "--clock", "16MHz", "--pins",
          kSpiPins},
         "--mcu atmega9999: not a chip that libsimavr knows"},
        {{"avr", QString::fromStdString(kFw + "bitbang.elf"), "--mcu", "atmega328p", "--clock", "16MHz", "--pins",
          "SCLK=PA0,SDIN=PB3,DC=PB0,SCE=PB2,RES=PB1"},
         "the atmega328p has no port A"},
        {{"avr", QString::fromStdString(kFw + "bitbang.elf"), "--mcu", "atmega328p", "--clock", "fast", "--pins",
          kSpiPins},
         "--clock fast: not a clock"},
        {{"avr", QString::fromStdString(kFw + "bitbang.elf"), "--mcu", "atmega328p", "--pins", kSpiPins},
         "does not give its clock: give --clock"},
        {{"avr", QString::fromStdString(kFw + "bitbang.elf"), "--mcu", "atmega328p", "--clock", "16MHz", "--pins",
          kSpiPins, "--for", "-1s"},
         "--for -1s: not a duration"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = runProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.words << "\n" << r.err;
        EXPECT_TRUE(has(r.err, c.words)) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(AvrCommand, FramesAndByteLogAsReplayWritesThem) {
    // An earlier run's frame is removed; frames.txt names only PNGs in
    // place; --bytes logs each byte where the firmware's pattern puts it.
    const std::string frames = testPath("frames");
    std::filesystem::create_directories(frames);
    writeFileBytes(frames + "/frame-00007.png", "stale");
    const ProgramRun r = avr("hardware_spi.elf", kSpiPins,
                             {"--for", "20ms", "--frames", QString::fromStdString(frames), "--log", "--bytes"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(std::filesystem::exists(frames + "/frame-00007.png"));
    std::istringstream list(fileBytes(frames + "/frames.txt"));
    std::string line;
    int lines = 0;
    while (std::getline(list, line)) {
        ++lines;
        const std::string name = line.substr(0, line.find("  "));
        EXPECT_TRUE(std::filesystem::exists(frames + "/" + name)) << line;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(differingPixels(frames + "/frame-00001.png"), 0);
    for (const auto& [x, bank] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{83, 5}}) {
        char expected[48];
        std::snprintf(expected, sizeof expected, "  0x%02X data, X %d Y %d\n", (x ^ (bank * 37)) & 0xFF, x, bank);
        EXPECT_TRUE(has(r.out, expected)) << expected << r.out;
    }
}

TEST(AvrCommand, SigintEndsTheRunWithItsSummary) {
    // A sketch that loops for ever, asked to run for an hour of simulated
    // time: Ctrl+C ends it where it is, with the picture drawn by then.
    const std::string png = testPath("interrupted.png");
    QProcess p;
    p.start(VITROLUX_PROGRAM, {"avr", QString::fromStdString(kFw + "sketch.elf"), "--mcu", "atmega328p", "--clock",
                               "16MHz", "--pins", "SCLK=D13,SDIN=D11,DC=D8,SCE=D10,RES=D9", "--for", "3600s",
                               "--png", QString::fromStdString(png)});
    ASSERT_TRUE(p.waitForStarted());
    // "pins:" comes once the run has begun, its signals caught.
    std::string out;
    while (out.find("pins:") == std::string::npos && p.waitForReadyRead(20000))
        out += p.readAllStandardOutput().toStdString();
    ASSERT_NE(out.find("pins:"), std::string::npos);
    p.waitForFinished(100);
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 128 + SIGINT);
    out += p.readAllStandardOutput().toStdString();
    EXPECT_TRUE(has(out, "interrupted by a signal")) << out;
    EXPECT_EQ(differingPixels(png), 0) << out;
}

}  // namespace
}  // namespace vitrolux::testing
