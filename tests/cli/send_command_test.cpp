// vitrolux send through the virtual module, on a fake clock: what the
// module holds and shows, what the trace records, and how send ends.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <map>

#include "image/library_messages.h"
#include "main/command_table.h"
#include "link_timeline.h"
#include "cli/send_command.h"
#include "cli_run.h"
#include "gif_builder.h"
#include "convert/frame_layout.h"
#include "files/picture_file.h"
#include "leaping_ticks.h"
#include "recording_device.h"
#include "pcd8544/glass_colour.h"
#include "pcd8544/lcd_glass.h"
#include "pcd8544/virtual_module.h"

namespace vitrolux::testing {
namespace {

// Lets the test keep the device that send closes and drops at its end.
class ForwardingDevice : public PortDevice {
public:
    explicit ForwardingDevice(PortDevice& target) : target_(target) {}
    bool open(std::string& reason) override { return target_.open(reason); }
    void close() override { target_.close(); }
    void writeData(std::uint8_t v) override { target_.writeData(v); }
    void writeControl(std::uint8_t v) override { target_.writeControl(v); }
    void setMode(std::uint8_t m) override { target_.setMode(m); }

private:
    PortDevice& target_;
};

class RefusingDevice : public PortDevice {
public:
    bool open(std::string& reason) override {
        reason = "Permission denied";
        return false;
    }
    void close() override {}
    void writeData(std::uint8_t) override {}
    void writeControl(std::uint8_t) override {}
    void setMode(std::uint8_t) override {}
};

class CountingClock : public MicrosecondClock {
public:
    std::uint64_t nowUs() override { return now_ += 3; }

private:
    std::uint64_t now_ = 0;
};

// The data-register values of a trace, one per time stamp, from the
// values of its six signals.
std::vector<std::uint8_t> traceWrites(const std::string& vcd) {
    const std::map<char, std::uint8_t> bit = {{'C', 0x01}, {'S', 0x02}, {'R', 0x04},
                                              {'E', 0x08}, {'D', 0x10}, {'V', 0x20}};
    std::vector<std::uint8_t> writes;
    std::uint8_t lines = 0;
    bool stamped = false;
    std::istringstream in(vcd.substr(vcd.find("$enddefinitions")));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (stamped) writes.push_back(lines);
            stamped = true;
        } else if ((line[0] == '0' || line[0] == '1') && line.size() == 2 && bit.count(line[1])) {
            lines = line[0] == '1' ? lines | bit.at(line[1]) : lines & ~bit.at(line[1]);
        }
    }
    if (stamped) writes.push_back(lines);
    return writes;
}

class Send : public ::testing::Test {
protected:
    std::string path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string picture(const std::string& name, int seed) {
        PixelGrid grid{};
        for (int i = 0; i < kCells; ++i) grid[i] = (i * seed / 7 + i / 48) % 3 == 0;
        pictures_[name] = grid;
        EXPECT_EQ(savePictureFiles(path(name), grid), 0);
        return path(name);
    }
    LcdRam ramOf(const std::string& name) {
        const FrameBytes bytes = packFrame(pictures_.at(name), Layout::Pcd8544);
        LcdRam ram{};
        std::copy(bytes.begin(), bytes.end(), ram.begin());
        return ram;
    }
    int send(std::vector<std::string> args) {
        args.insert(args.begin(), "send");
        const CommandLine cl = parseProgramCommandLine(args);
        EXPECT_EQ(cl.error, "");
        if (!cl.error.empty()) return 2;
        return runSendWith(cl, {ticks_,
                                [this](int ms) {
                                    pauses_.push_back(ms);
                                    shown_.push_back(module_.ram());
                                    if (onPause_) onPause_();
                                },
                                [this](int number, const std::string&, std::string&) {
                                    numbers_.push_back(number);
                                    return std::unique_ptr<PortDevice>(device_());
                                },
                                clock_, kept_});
    }

    QTemporaryDir dir_;
    std::map<std::string, PixelGrid> pictures_;
    VirtualModule module_;
    std::function<PortDevice*()> device_ = [this] { return new ForwardingDevice(module_); };
    LeapingTicks ticks_;
    CountingClock clock_;
    std::vector<int> pauses_;
    std::vector<LcdRam> shown_;
    std::vector<int> numbers_;
    std::function<void()> onPause_;
    std::string kept_;  // the file of settings kept per device; none when empty
};

constexpr std::uint8_t kSendInit[] = {0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C};

// The module is on as the window leaves it, holds the picture in its RAM,
// and the trace decodes to the six commands and the one frame.
TEST_F(Send, ModuleHoldsThePictureAndTheTraceHasInitAndFrame) {
    const std::string a = picture("a.ima", 5);
    ASSERT_EQ(send({a, "--lpt1", "virtual", "--trace", path("t.vcd")}), 0);
    EXPECT_EQ(module_.ram(), ramOf("a.ima"));
    EXPECT_TRUE(module_.supplied()) << "without --off the module stays on";
    EXPECT_FALSE(module_.registers().PD);
    EXPECT_EQ(module_.registers().Vop, 72);
    EXPECT_EQ(numbers_, std::vector<int>{1});

    const std::vector<std::uint8_t> writes = traceWrites(fileBytes(path("t.vcd")));
    ASSERT_GT(writes.size(), 6u);
    std::vector<SerialByte> expected;
    for (std::uint8_t c : kSendInit) expected.push_back(cmdByte(c));
    for (const SerialByte& b : frameBytes(ramOf("a.ima"))) expected.push_back(b);
    const SerialDecode decoded = decodeSerial(writes);
    EXPECT_EQ(decoded.bytes, expected);
    EXPECT_EQ(decoded.supplyOrResetDrops, 1) << "only the reset pulse";
    EXPECT_NE(writes.back(), 0x00);
}

TEST_F(Send, ContrastAndRawCommandsFollowTheInitialisation) {
    const std::string a = picture("a.ima", 3);
    ASSERT_EQ(send({a, "--lpt2", "virtual", "--contrast", "60", "--cmd", "0x21,0x14,32", "--trace",
                    path("t.vcd")}),
              0);
    EXPECT_EQ(numbers_, std::vector<int>{2});
    EXPECT_EQ(module_.registers().Vop, 60);
    EXPECT_EQ(module_.registers().BS, 4);
    const SerialDecode decoded = decodeSerial(traceWrites(fileBytes(path("t.vcd"))));
    std::vector<SerialByte> head(decoded.bytes.begin(), decoded.bytes.begin() + 12);
    std::vector<SerialByte> expected;
    for (std::uint8_t c : std::initializer_list<std::uint8_t>{0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C, 0x21, 0xBC, 0x20, 0x21, 0x14, 0x20})
        expected.push_back(cmdByte(c));
    EXPECT_EQ(head, expected);
    EXPECT_EQ(module_.ram(), ramOf("a.ima"));
}

TEST_F(Send, OffEndsWithEveryLineLow) {
    const std::string a = picture("a.ima", 5);
    ASSERT_EQ(send({a, "--lpt1", "virtual", "--off", "--trace", path("t.vcd")}), 0);
    EXPECT_EQ(module_.lines(), 0);
    EXPECT_FALSE(module_.supplied());
    EXPECT_EQ(traceWrites(fileBytes(path("t.vcd"))).back(), 0x00);
}

// Several inputs in turn, with the interval between them and none after
// the last.
TEST_F(Send, SeveralInputsInTurn) {
    const std::string a = picture("a.ima", 5), b = picture("b.ima", 9), c = picture("c.ima", 2);
    ASSERT_EQ(send({a, b, c, "--lpt1", "virtual", "--interval", "250"}), 0);
    EXPECT_EQ(pauses_, (std::vector<int>{250, 250}));
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0], ramOf("a.ima"));
    EXPECT_EQ(shown_[1], ramOf("b.ima"));
    EXPECT_EQ(module_.ram(), ramOf("c.ima"));

    pauses_.clear();
    ASSERT_EQ(send({a, b, "--lpt1", "virtual"}), 0);
    EXPECT_EQ(pauses_, std::vector<int>{1000}) << "the default interval";
}

// A device that stops answering after some writes: the pictures stop, the
// port is released, and send ends with its message and exit code 1.
TEST_F(Send, DeviceThatFailsMidwayIsExit1) {
    class FailingDevice : public ForwardingDevice {
    public:
        using ForwardingDevice::ForwardingDevice;
        void writeData(std::uint8_t v) override {
            if (++writes_ < 2000) ForwardingDevice::writeData(v);
        }
        bool flush(DeviceFailure& failure) override {
            if (writes_ < 2000) return true;
            failure = {FailureKind::Unplugged, "gone"};
            return false;
        }

    private:
        int writes_ = 0;
    };
    const std::string a = picture("a.ima", 5), b = picture("b.ima", 9);
    device_ = [this] { return new FailingDevice(module_); };
    EXPECT_EQ(send({a, b, "--lpt1", "virtual", "--loop"}), 1);
    EXPECT_TRUE(pauses_.empty()) << "the first frame already failed";
}

// Each frame of an animated GIF in turn, after its own delay unless
// --interval says otherwise.
TEST_F(Send, AnimatedGifFramesWithTheirOwnDelays) {
    PixelGrid first{}, second{};
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            first[cellIndex(x, y)] = x < 20;
            second[cellIndex(x, y)] = y >= 30;
        }
    pictures_["first"] = first;
    pictures_["second"] = second;
    writeFileBytes(path("anim.gif"), animatedGif({{first, 30}, {second, 70}}));
    ASSERT_EQ(send({path("anim.gif"), "--lpt1", "virtual"}), 0);
    EXPECT_EQ(pauses_, std::vector<int>{300});
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], ramOf("first"));
    EXPECT_EQ(module_.ram(), ramOf("second"));

    pauses_.clear();
    ASSERT_EQ(send({path("anim.gif"), path("anim.gif"), "--lpt1", "virtual", "--interval", "5"}), 0);
    EXPECT_EQ(pauses_, (std::vector<int>{5, 5, 5}));
}

// A loop runs until a signal stops it; the lines then go low.
TEST_F(Send, LoopRunsUntilASignalThenSwitchesOff) {
    const std::string a = picture("a.ima", 5), b = picture("b.ima", 9);
    onPause_ = [this] {
        if (pauses_.size() == 5) std::raise(SIGTERM);
    };
    ASSERT_EQ(send({a, b, "--lpt1", "virtual", "--loop", "--interval", "10"}), 0);
    EXPECT_EQ(pauses_.size(), 5u);
    EXPECT_EQ(shown_[2], ramOf("a.ima")) << "the loop started again";
    EXPECT_EQ(module_.lines(), 0);
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL) << "the handler is taken away again";
}

// The glass as it showed the last picture, --off or not.
TEST_F(Send, PngOfTheVirtualGlass) {
    const std::string a = picture("a.ima", 5);
    // Send draws the glass of the module it drove: a module of its own here.
    device_ = [] { return new VirtualModule; };
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "--off" : "left on");
        std::vector<std::string> args{a, "--lpt1", "virtual", "--png", path("glass.png"), "--scale", "2"};
        if (off) args.push_back("--off");
        ASSERT_EQ(send(args), 0);
        const QImage glass(QString::fromStdString(path("glass.png")));
        ASSERT_EQ(glass.size(), QSize(168, 96));
        const PixelGrid& grid = pictures_.at("a.ima");
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                ASSERT_EQ(qGray(glass.pixel(2 * x + 1, 2 * y)) < qGray(kGlassClearRgb) / 2,
                          grid[cellIndex(x, y)] != 0)
                    << x << "," << y;
    }
}

// A Vop at which the virtual glass shows nothing is said in one note on
// standard error; the window's Vop says nothing.
TEST_F(Send, NoteWhenTheGlassShowsNoPicture) {
    const std::string a = picture("a.ima", 5);
    device_ = [] { return new VirtualModule; };
    struct Case {
        const char* contrast;
        const char* note;
    };
    for (const Case& c : {Case{"40", "pixels stay clear"}, Case{"127", "background is dark"}, Case{"72", nullptr}}) {
        SCOPED_TRACE(c.contrast);
        takeLibraryMessages();
        {
            const StderrKept said;
            ASSERT_EQ(send({a, "--lpt1", "virtual", "--contrast", c.contrast, "--png", path("g.png")}), 0);
        }
        const std::string err = takeLibraryMessages();
        if (c.note == nullptr) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(err.rfind(std::string("vitrolux send: note: at Vop ") + c.contrast +
                                    " the glass shows no picture",
                                0),
                      0u)
                << err;
            EXPECT_NE(err.find(c.note), std::string::npos) << err;
        }
    }
}

// As the program: usage errors and unreadable inputs end before any device
// is touched.
TEST(SendProgram, UsageErrorsAndUnreadableInputsAreExit2) {
    for (const QStringList& args :
         {QStringList{"send"}, QStringList{"send", "/nonexistent/a.png", "--lpt1", "virtual"},
          QStringList{"send", "x.ima", "--lpt1", "virtual", "--lpt2", "virtual"},
          QStringList{"send", "x.ima", "--contrast", "128"},
          QStringList{"send", "x.ima", "--cmd", "0x21,0x1ff"}}) {
        const ProgramRun run = runProgram(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString() << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.rfind("vitrolux send: ", 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace vitrolux::testing

namespace vitrolux::testing {
namespace {

QImage pngAt(const std::string& path) { return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32); }

// One glass, one palette, one PNG writer: the glass that send draws of the
// module it drove, the glass that convert draws of the same picture, and
// the glass that replay draws from send's own trace are the same pixels,
// those of the window's palette.
TEST_F(Send, SendConvertAndReplayDrawTheSameGlass) {
    const std::string a = picture("a.ima", 5);
    device_ = [] { return new VirtualModule; };
    ASSERT_EQ(send({a, "--lpt1", "virtual", "--png", path("send.png"), "--scale", "3", "--trace", path("t.vcd")}), 0);
    ASSERT_EQ(runCommand({"convert", a, path("convert.png"), "--glass", "--scale", "3"}), 0);
    ASSERT_EQ(runCommand({"replay", path("t.vcd"), "--glass", "--png", path("replay.png"), "--scale", "3"}), 0);
    const QImage sent = pngAt(path("send.png")), converted = pngAt(path("convert.png")),
                 replayed = pngAt(path("replay.png"));
    ASSERT_EQ(sent.size(), QSize(84 * 3, 48 * 3));
    EXPECT_TRUE(sent == converted) << "send and convert";
    EXPECT_TRUE(sent == replayed) << "send and replay";

    // The colours are the window's, at Vop 72 with bias 3 on our glass.
    Pcd8544Registers r;
    r.Vop = 72;
    r.BS = 3;
    const GlassLevels levels = glassLevels(r);
    const auto colour = [](double darkness) {
        return glassRgb(static_cast<std::uint8_t>(std::lround(darkness * 255))) & 0xFFFFFFu;
    };
    const PixelGrid& grid = pictures_.at("a.ima");
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(sent.pixel(3 * x + 2, 3 * y + 1) & 0xFFFFFFu,
                      colour(grid[cellIndex(x, y)] != 0 ? levels.on : levels.off))
                << x << "," << y;
}

// Without --glass, convert and replay agree on black on white too.
TEST_F(Send, ConvertAndReplayDrawTheSamePictureBlackOnWhite) {
    const std::string a = picture("a.ima", 7);
    device_ = [] { return new VirtualModule; };
    ASSERT_EQ(send({a, "--lpt1", "virtual", "--trace", path("t.vcd")}), 0);
    ASSERT_EQ(runCommand({"convert", a, path("convert.png"), "--scale", "2"}), 0);
    ASSERT_EQ(runCommand({"replay", path("t.vcd"), "--png", path("replay.png"), "--scale", "2"}), 0);
    const QImage converted = pngAt(path("convert.png")), replayed = pngAt(path("replay.png"));
    ASSERT_EQ(converted.size(), QSize(168, 96));
    EXPECT_TRUE(converted == replayed);
    EXPECT_EQ(converted.pixel(0, 0) & 0xFFFFFFu, pictures_.at("a.ima")[0] != 0 ? 0u : 0xFFFFFFu);
}

}  // namespace
}  // namespace vitrolux::testing

namespace vitrolux::testing {
namespace {

// --glass PRESET: the window's presets by name for send, convert and
// replay; each draws the same glass on the preset's liquid, and a more
// sensitive liquid darkens the same pixels more.
TEST_F(Send, GlassPresetsByTheWindowsNames) {
    const std::string a = picture("a.ima", 5);
    device_ = [] { return new VirtualModule; };
    ASSERT_EQ(send({a, "--lpt1", "virtual", "--png", path("send.png"), "--glass", "Très sensible", "--trace",
                    path("t.vcd")}),
              0);
    ASSERT_EQ(runCommand({"convert", a, path("convert.png"), "--glass", "tres-sensible"}), 0);
    ASSERT_EQ(runCommand({"replay", path("t.vcd"), "--png", path("replay.png"), "--glass", "TRÈS SENSIBLE"}), 0);
    ASSERT_EQ(runCommand({"convert", a, path("ours.png"), "--glass"}), 0);
    const QImage sent = pngAt(path("send.png")), converted = pngAt(path("convert.png")),
                 replayed = pngAt(path("replay.png")), ours = pngAt(path("ours.png"));
    EXPECT_TRUE(sent == converted);
    EXPECT_TRUE(sent == replayed);
    // Off pixels at Vop 72, bias 3: darker on the sensitive liquid.
    const PixelGrid& grid = pictures_.at("a.ima");
    int off = 0;
    while (grid[off] != 0) ++off;
    EXPECT_LT(qGray(sent.pixel(off % kColumns, off / kColumns)), qGray(ours.pixel(off % kColumns, off / kColumns)));

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"convert", a, path("x.png"), "--glass", "Opaque"},
          std::vector<std::string>{"replay", path("t.vcd"), "--png", path("x.png"), "--glass", "Opaque"}}) {
        const CommandLine cl = parseProgramCommandLine(bad);
        EXPECT_NE(cl.error.find("'Opaque' is no glass preset (very-sensitive, sensitive, medium, vitrolux, insensitive)"),
                  std::string::npos)
            << cl.error;
    }
    EXPECT_EQ(send({a, "--lpt1", "virtual", "--glass", "Moyen"}), 2) << "--glass needs --png";
}

}  // namespace
}  // namespace vitrolux::testing

namespace vitrolux::testing {
namespace {

// The bring-up: what the module shows at each held step, the bytes on the
// wire, the words on standard output, and every line low at the end.
class SendCheck : public Send {
protected:
    struct Held {
        GlassImage glass{};
        int vop = 0, bs = 0;
    };
    // send with standard output and error kept in out_ and err_.
    int check(std::vector<std::string> args) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = send(std::move(args));
        err_ = ::testing::internal::GetCapturedStderr();
        out_ = ::testing::internal::GetCapturedStdout();
        return code;
    }
    void SetUp() override {
        onPause_ = [this] {
            Held h;
            module_.renderGlass(h.glass);
            h.vop = module_.registers().Vop;
            h.bs = module_.registers().BS;
            held_.push_back(h);
        };
    }
    // The checkerboard's RAM, from its description: 4 x 4 squares, the top
    // left one dark; bit n of a byte is row 8 bank + n.
    static LcdRam checker() {
        LcdRam ram{};
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                if ((x / 4 + y / 4) % 2 == 0) ram[(y / 8) * kColumns + x] |= static_cast<std::uint8_t>(1 << (y % 8));
        return ram;
    }
    std::vector<Held> held_;
    std::string out_, err_;
};

int darkPixels(const GlassImage& glass) {
    return static_cast<int>(std::count_if(glass.begin(), glass.end(), [](std::uint8_t d) { return d > 128; }));
}

TEST_F(SendCheck, EachStepHeldWithItsWordsThenTheSweepThenEveryLineLow) {
    ASSERT_EQ(check({"--check", "virtual", "--bias", "3", "--step", "2s", "--trace", path("t.vcd")}), 0) << err_;
    // Three pictures, then 16 positions: Vop 30 to 90 in steps of 4.
    ASSERT_EQ(held_.size(), 19u);
    EXPECT_EQ(pauses_, std::vector<int>(19, 2000));
    EXPECT_EQ(darkPixels(held_[0].glass), kCells) << "all dark";
    EXPECT_EQ(darkPixels(held_[1].glass), 0) << "all clear";
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            ASSERT_EQ(held_[2].glass[static_cast<std::size_t>(y * kColumns + x)] > 128, (x / 4 + y / 4) % 2 == 0)
                << x << "," << y;
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(held_[3 + i].vop, 30 + 4 * static_cast<int>(i));
        EXPECT_EQ(held_[3 + i].bs, 3);
    }
    EXPECT_EQ(module_.lines(), 0) << "every line low at the end";

    // On the wire: the initialisation, all segments on (0x09), normal mode
    // (0x0C) and an empty frame, normal mode and the checker, then for each
    // position the extended set, bias system 3 (0x13), Vop, the basic set.
    std::vector<SerialByte> expected;
    for (std::uint8_t c : kSendInit) expected.push_back(cmdByte(c));
    expected.push_back(cmdByte(0x09));
    expected.push_back(cmdByte(0x0C));
    for (const SerialByte& b : frameBytes(LcdRam{})) expected.push_back(b);
    expected.push_back(cmdByte(0x0C));
    for (const SerialByte& b : frameBytes(checker())) expected.push_back(b);
    for (int vop = 30; vop <= 90; vop += 4)
        for (std::uint8_t c : {std::uint8_t{0x21}, std::uint8_t{0x13}, static_cast<std::uint8_t>(0x80 | vop),
                               std::uint8_t{0x20}})
            expected.push_back(cmdByte(c));
    const std::vector<std::uint8_t> writes = traceWrites(fileBytes(path("t.vcd")));
    EXPECT_EQ(decodeSerial(writes).bytes, expected);
    EXPECT_EQ(writes.back(), 0x00);

    // The words: one line per step, the numbers of each position (VLCD =
    // 3.06 V + 0.06 V x Vop), and how to keep the best.
    EXPECT_NE(out_.find("\nstep 1 of 3, all pixels dark: if the glass stays clear, check the supply"),
              std::string::npos)
        << out_;
    EXPECT_NE(out_.find("\nstep 2 of 3, all pixels clear"), std::string::npos) << out_;
    EXPECT_NE(out_.find("\nstep 3 of 3, a checkerboard"), std::string::npos) << out_;
    EXPECT_NE(out_.find("\n1/16: Vop 30 (VLCD 4.86 V), bias 1/8 (BS 3)\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("\n16/16: Vop 90 (VLCD 8.46 V), bias 1/8 (BS 3)\n"), std::string::npos) << out_;
    EXPECT_EQ(out_.substr(out_.rfind('\n', out_.size() - 2) + 1),
              "keep the best with: vitrolux send --check virtual --keep VOP,BS\n");
    EXPECT_EQ(std::count(out_.begin(), out_.end(), '\n'), 1 + 3 + 1 + 16 + 1);
    EXPECT_EQ(err_, "");
}

// Without --bias the sweep goes through the four biases, 1/9 to 1/6.
TEST_F(SendCheck, TheWholeSweepCoversFourBiases) {
    ASSERT_EQ(check({"--check", "virtual", "--step", "0"}), 0) << err_;
    ASSERT_EQ(held_.size(), 3u + 64u);
    for (int bs = 2; bs <= 5; ++bs)
        for (int k = 0; k < 16; ++k) {
            const Held& h = held_[static_cast<std::size_t>(3 + (bs - 2) * 16 + k)];
            ASSERT_EQ(h.bs, bs);
            ASSERT_EQ(h.vop, 30 + 4 * k);
        }
    EXPECT_NE(out_.find("\n64/64: Vop 90 (VLCD 8.46 V), bias 1/6 (BS 5)\n"), std::string::npos) << out_;
}

// A signal in the middle of the sweep ends it at once, every line low.
TEST_F(SendCheck, ASignalEndsTheSweepWithEveryLineLow) {
    for (int sig : {SIGINT, SIGTERM}) {
        held_.clear();
        onPause_ = [this, sig] {
            held_.emplace_back();
            if (held_.size() == 6) std::raise(sig);
        };
        ASSERT_EQ(check({"--check", "virtual", "--trace", path("t.vcd")}), 0) << err_;
        EXPECT_EQ(held_.size(), 6u);
        EXPECT_EQ(module_.lines(), 0);
        EXPECT_EQ(traceWrites(fileBytes(path("t.vcd"))).back(), 0x00);
        EXPECT_EQ(out_.find("keep the best"), std::string::npos) << out_;
    }
}

// --keep: the checker at the chosen setting, the setting kept for the
// device, and send then starts from it.
TEST_F(SendCheck, KeepShowsTheSettingAndSendStartsFromIt) {
    kept_ = path("cfg/vitrolux/contrast");
    ASSERT_EQ(check({"--check", "virtual", "--keep", "50,5"}), 0) << err_;
    ASSERT_EQ(held_.size(), 1u);
    EXPECT_EQ(held_[0].vop, 50);
    EXPECT_EQ(held_[0].bs, 5);
    EXPECT_EQ(module_.lines(), 0);
    EXPECT_NE(fileBytes(kept_).find("\n50 5 virtual\n"), std::string::npos) << fileBytes(kept_);
    EXPECT_EQ(out_, "kept for virtual in " + kept_ +
                        ": Vop 50 (VLCD 6.06 V), bias 1/6 (BS 5); send and the window start from it\n");

    const std::string a = picture("a.ima", 5);
    struct Case {
        std::vector<std::string> extra;
        int vop, bs;
        const char* note;  // the note that says what came from the file
    };
    for (const Case& c : {Case{{}, 50, 5, "Vop 50 (VLCD 6.06 V) and bias 1/6 (BS 5) as kept for virtual"},
                          Case{{"--contrast", "60"}, 60, 5, "bias 1/6 (BS 5) as kept for virtual"},
                          Case{{"--contrast", "60", "--bias", "2"}, 60, 2, nullptr}}) {
        std::vector<std::string> args{a, "--lpt1", "virtual", "--trace", path("t.vcd")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(check(args), 0) << err_;
        EXPECT_EQ(module_.registers().Vop, c.vop);
        EXPECT_EQ(module_.registers().BS, c.bs);
        EXPECT_EQ(module_.ram(), ramOf("a.ima"));
        // After the six initialisation commands: extended set, bias, Vop,
        // basic set.
        const SerialDecode decoded = decodeSerial(traceWrites(fileBytes(path("t.vcd"))));
        const std::vector<SerialByte> after(decoded.bytes.begin() + 6, decoded.bytes.begin() + 10);
        EXPECT_EQ(after, (std::vector<SerialByte>{cmdByte(0x21), cmdByte(static_cast<std::uint8_t>(0x10 | c.bs)),
                                                  cmdByte(static_cast<std::uint8_t>(0x80 | c.vop)), cmdByte(0x20)}));
        EXPECT_EQ(err_, c.note == nullptr ? "" : std::string("vitrolux send: note: ") + c.note + "\n");
    }
    // Another device has nothing kept.
    ASSERT_EQ(check({a, "--lpt2", "virtual-not"}), 0) << err_;
    EXPECT_EQ(module_.registers().Vop, 72);
    EXPECT_EQ(module_.registers().BS, 3);
}

// A kept file that is damaged or cannot be read: one line, the defaults,
// the file as it was; a keep that cannot be written: one line, exit 2.
TEST_F(SendCheck, DamagedKeptFileIsOneLineAndTheDefaults) {
    kept_ = path("contrast");
    const std::string damaged = "58 4 virtual extra\n\xff\xfe 58\n999 4 virtual\n";
    writeFileBytes(kept_, damaged);
    const std::string a = picture("a.ima", 5);
    ASSERT_EQ(check({a, "--lpt1", "virtual"}), 0);
    EXPECT_EQ(module_.registers().Vop, 72);
    EXPECT_EQ(module_.registers().BS, 3);
    EXPECT_EQ(err_, "vitrolux send: " + kept_ + " line 2: not 'VOP BS DEVICE' (2 lines passed over); the defaults are used\n");
    EXPECT_EQ(fileBytes(kept_), damaged);

    kept_ = dir_.path().toStdString();  // a folder where the file should be
    ASSERT_EQ(check({"--check", "virtual", "--keep", "50,4"}), 2);
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
    EXPECT_EQ(err_.rfind("vitrolux send: --keep " + kept_ + ": ", 0), 0u) << err_;
    EXPECT_EQ(module_.lines(), 0);
}

// Options that --check does not take, and those that only it takes.
TEST(SendCheckOptions, MisusesAreOneLine) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"send", "--check", "virtual", "a.ima"},
          std::vector<std::string>{"send", "--check", "virtual", "--lpt1", "virtual"},
          std::vector<std::string>{"send", "--check", "virtual", "--loop"},
          std::vector<std::string>{"send", "--check", "virtual", "--keep", "50,8"},
          std::vector<std::string>{"send", "--check", "virtual", "--keep", "50,4", "--bias", "3"},
          std::vector<std::string>{"send", "--check", "virtual", "--step", "soon"},
          std::vector<std::string>{"send", "a.ima", "--keep", "50,4"},
          std::vector<std::string>{"send", "a.ima", "--step", "1s"},
          std::vector<std::string>{"send", "a.ima", "--bias", "8"}}) {
        const CommandLine cl = parseProgramCommandLine(args);
        EXPECT_NE(cl.error, "") << args.back();
        EXPECT_EQ(cl.error.find('\n'), std::string::npos) << cl.error;
    }
}

// As the program: a reader that goes away ends the bring-up as a signal
// would (and so with every line low, as above), instead of SIGPIPE
// killing the program with the module on. No --trace here: it has the
// program ignore SIGPIPE for a trace on a pipe of its own.
TEST(SendCheckProgram, AClosedOutputEndsTheBringUpCleanly) {
    const ProgramRun run = runProgram(
        {"-c", QString("'%1' send --check virtual --step 100ms | head -n 2; exit ${PIPESTATUS[0]}").arg(VITROLUX_PROGRAM)},
        {}, "/bin/bash");
    EXPECT_EQ(run.exitCode, 0) << "128 + 13 is a SIGPIPE: " << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("switched on: supply, reset pulse, initialisation at Vop 72", 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
}

}  // namespace
}  // namespace vitrolux::testing
