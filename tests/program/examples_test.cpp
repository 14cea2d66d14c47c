// Every example that README.md and the commands' --help show runs as
// written, in a folder holding the small pictures they name, and ends
// with exit code 0 and nothing on standard error. `send` examples run in
// this process with their arguments as written, on a clock that leaps
// over the power-on's waits; a device they name, or the system's default
// one, is a recording stand-in (the virtual module where they name it):
// tests never reach a real device.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "image/library_messages.h"
#include "cli/send_command.h"
#include "main/command_table.h"
#include "cli_run.h"
#include "files/picture_file.h"
#include "gif_builder.h"
#include "leaping_ticks.h"
#include "recording_device.h"
#include "pcd8544/virtual_module.h"

namespace vitrolux::testing {
namespace {

class ExampleClock : public MicrosecondClock {
public:
    std::uint64_t nowUs() override { return now_ += 3; }

private:
    std::uint64_t now_ = 0;
};

struct Example {
    std::string where;  // "README.md", "docs/replay.md" or "vitrolux send --help"
    std::vector<std::string> args;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Examples that cannot run in a test as written, and why. Each must still
// be in the documentation, so that the list stays the documentation's.
struct NotRun {
    const char* example;
    const char* why;
};
constexpr NotRun kNotRun[] = {
    {"vitrolux replay /tmp/lcd.vcd --log",
     "a live recipe on a fixed path in /tmp, which tests must not use; replay's own tests cover pipes"},
    {"vitrolux send logo.png --lpt1 /dev/parport0 --trace /tmp/lcd.vcd", "the other half of that recipe"},
    {"vitrolux replay - --log --map SCLK=D0,SDIN=D1,SCE=D2,DC=D3,RES=D4",
     "reads a logic analyser through sigrok-cli (-d fx2lafw)"},
};

// Code lines of the README and of docs/*.md that start with the program's
// name, a shell comment after them left out; a line with '[' is a synopsis,
// not an example.
std::vector<Example> documentedExamples() {
    std::vector<std::filesystem::path> pages{std::filesystem::path(VITROLUX_SOURCE_DIR) / "README.md"};
    std::vector<std::filesystem::path> docs;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VITROLUX_SOURCE_DIR) / "docs"))
        if (entry.path().extension() == ".md") docs.push_back(entry.path());
    std::sort(docs.begin(), docs.end());
    pages.insert(pages.end(), docs.begin(), docs.end());
    std::vector<Example> out;
    for (const std::filesystem::path& page : pages) {
        std::ifstream in(page);
        const std::string where = page.filename() == "README.md" ? "README.md" : "docs/" + page.filename().string();
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("    ", 0) != 0) continue;
            if (const std::size_t comment = line.find(" #"); comment != std::string::npos) line.resize(comment);
            const std::vector<std::string> w = words(line);
            if (w.size() < 2 || w[0] != "vitrolux" || line.find('[') != std::string::npos) continue;
            out.push_back({where, {w.begin() + 1, w.end()}});
        }
    }
    return out;
}

// The lines under "Examples:" in a help text.
std::vector<Example> helpExamples(const QStringList& helpArgs) {
    const ProgramRun run = runProgram(helpArgs);
    std::istringstream in(run.out);
    std::vector<Example> out;
    bool inExamples = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "Examples:") {
            inExamples = true;
            continue;
        }
        if (!inExamples || line.rfind("  vitrolux ", 0) != 0) {
            inExamples = false;
            continue;
        }
        const std::vector<std::string> w = words(line);
        out.push_back({"vitrolux " + helpArgs.join(' ').toStdString(), {w.begin() + 1, w.end()}});
    }
    return out;
}

PixelGrid checkers(int size) {
    PixelGrid grid{};
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) grid[cellIndex(x, y)] = (x / size + y / size) % 2;
    return grid;
}

// The pictures the examples name, made small.
void makeFixtures(const QDir& dir) {
    QImage logo(120, 60, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.setBrush(Qt::black);
        p.drawEllipse(10, 5, 50, 50);
    }
    ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
    QImage photo(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 255 / 320, y, (x + y) % 256));
    ASSERT_TRUE(photo.save(dir.filePath("photo.jpg"), "jpg"));
    for (const char* name : {"icon.png", "a.png", "b.png", "c.png"}) {
        QImage small(16, 16, QImage::Format_RGB32);
        small.fill(Qt::white);
        small.setPixel(static_cast<int>(std::strlen(name)), 3, qRgb(0, 0, 0));
        ASSERT_TRUE(small.save(dir.filePath(name)));
    }
    // A sheet of 16 x 3 glyphs of 6 x 8, each its own dot.
    QImage font(96, 24, QImage::Format_RGB32);
    font.fill(Qt::white);
    for (int cell = 0; cell < 48; ++cell) font.setPixel(cell % 16 * 6 + cell % 6, cell / 16 * 8 + cell % 8, qRgb(0, 0, 0));
    ASSERT_TRUE(font.save(dir.filePath("font.png")));
    for (const auto& [name, size] : {std::pair{"saved.ima", 2}, {"picture.ima", 3}, {"a.ima", 4}, {"b.ima", 6}})
        ASSERT_EQ(savePictureFiles(dir.filePath(name).toStdString(), checkers(size)), 0);
    writeFileBytes(dir.filePath("anim.gif").toStdString(),
                   animatedGif({{checkers(5), 2}, {checkers(7), 2}}));
#ifdef VITROLUX_AVR_FIRMWARE_DIR
    // The avr examples' fw.elf: the tests' firmware on the SPI unit of an
    // atmega328p, wired as the examples say.
    ASSERT_TRUE(QFile::copy(VITROLUX_AVR_FIRMWARE_DIR "/hardware_spi.elf", dir.filePath("fw.elf")));
#endif
}

struct ExampleOutcome {
    int exitCode = -1;
    std::string out, err;
};

// The program itself, in `dir`, with no display.
ExampleOutcome runInFolder(const QString& dir, const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(VITROLUX_PROGRAM, list);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// send through the parser and the command as the program runs them, on
// stand-in devices and a leaping clock; a --loop is stopped with Ctrl+C
// after ten pictures, past the end of the examples' lists.
ExampleOutcome sendInFolder(const QString& dir, const std::vector<std::string>& args) {
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir);
    ExampleOutcome outcome;
    const CommandLine cl = parseProgramCommandLine(args);
    outcome.err = cl.error;
    if (cl.error.empty()) {
        LeapingTicks ticks;
        ExampleClock clock;
        int pauses = 0;
        constexpr int kPicturesBeforeStop = 10;
        // Each example keeps its contrast apart, as on a machine of its own.
        static int examplesRun = 0;
        const std::string keptFile = (dir + "/kept-contrast-" + QString::number(++examplesRun)).toStdString();
        takeLibraryMessages();
        {
            const StderrKept kept;
            outcome.exitCode = runSendWith(
                cl, {ticks,
                     [&](int) {
                         if (cl.send.loop && ++pauses == kPicturesBeforeStop) std::raise(SIGINT);
                     },
                     [](int, const std::string& name, std::string&) -> std::unique_ptr<PortDevice> {
                         if (name == "virtual") return std::make_unique<VirtualModule>();
                         return std::make_unique<RecordingDevice>();
                     },
                     clock, keptFile});
        }
        outcome.err = takeLibraryMessages();
        if (cl.send.loop) {
            EXPECT_EQ(pauses, kPicturesBeforeStop);
        }
    }
    QDir::setCurrent(before);
    return outcome;
}

std::string joined(const std::vector<std::string>& args) {
    std::string s = "vitrolux";
    for (const std::string& a : args) s += " " + a;
    return s;
}

TEST(Examples, EveryReadmeAndHelpExampleRunsAsWritten) {
    std::vector<Example> examples = documentedExamples();
    for (const QStringList& help : {QStringList{"--help"}, QStringList{"convert", "--help"},
                                    QStringList{"send", "--help"}, QStringList{"replay", "--help"}})
        for (Example& e : helpExamples(help)) examples.push_back(std::move(e));
    // The extraction finds the examples that the issue of layouts was about.
    const auto shown = [&examples](const std::string& line) {
        return std::count_if(examples.begin(), examples.end(),
                             [&line](const Example& e) { return joined(e.args) == line; });
    };
    EXPECT_EQ(shown("vitrolux convert logo.h logo.bin --layout rows-msb"), 2);
    EXPECT_GE(examples.size(), 10u);

    for (const NotRun& n : kNotRun) EXPECT_EQ(shown(n.example), 1) << n.example << " is no longer in the documentation";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    makeFixtures(QDir(dir.path()));
    for (const Example& e : examples) {
        SCOPED_TRACE(e.where + ": " + joined(e.args));
        if (std::any_of(std::begin(kNotRun), std::end(kNotRun),
                        [&e](const NotRun& n) { return joined(e.args) == n.example; }))
            continue;
        const std::vector<std::string>& args = e.args;
#ifndef VITROLUX_AVR_FIRMWARE_DIR
        if (args[0] == "avr") continue;  // a build without libsimavr or the AVR toolchain
#endif
        const ExampleOutcome run = args[0] == "send" ? sendInFolder(dir.path(), args) : runInFolder(dir.path(), args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        const std::string& out = run.out;
        // What a convert example writes is there and not empty.
        if (args[0] == "convert") {
            const std::string& output = args[2];
            if (output == "-") {
                EXPECT_NE(out, "");
            } else {
                EXPECT_GT(QFileInfo(dir.filePath(QString::fromStdString(output))).size(), 0) << output;
            }
        }
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--png") {
                EXPECT_GT(QImage(dir.filePath(QString::fromStdString(args[i + 1]))).width(), 0);
            }
    }
}

}  // namespace
}  // namespace vitrolux::testing
