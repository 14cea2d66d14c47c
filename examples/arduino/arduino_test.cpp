// A sketch's display code tested on the PC: the Nokia5110 driver runs
// against the simulated module through the host Arduino core installed
// with libvitrolux-sim, and the test checks the picture the module shows
// and that the traffic keeps to the data sheet. Build and run (see
// docs/firmware-testing.md):
//
//   core=$(pkg-config --variable=sourcedir vitrolux-arduino)
//   c++ -std=c++17 *.cpp $core/arduino_*.cpp $(pkg-config --cflags --libs vitrolux-arduino) -o arduino_test
//   ./arduino_test [OUTPUT_FOLDER]
//
// With a folder, each run leaves there its picture (NAME.png), its
// findings (NAME-findings.txt) and its line trace (NAME.vcd); the folder is
// made if it does not exist.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include <vitrolux_board.h>

#include "Nokia5110.h"

namespace {

// The sketch's picture: a frame round the screen and a box in the middle.
void drawScene(Nokia5110& lcd) {
    lcd.clear();
    lcd.drawRect(0, 0, 84, 48);
    lcd.fillRect(30, 16, 24, 16, true);
    lcd.display();
}

bool expectedDark(int x, int y) {
    const bool frame = x == 0 || x == 83 || y == 0 || y == 47;
    const bool box = x >= 30 && x < 54 && y >= 16 && y < 32;
    return frame || box;
}

int failures = 0;

void check(bool ok, const char* run, const char* what) {
    if (!ok) {
        fprintf(stderr, "%s: %s\n", run, what);
        ++failures;
    }
}

std::string text(size_t (*get)(const vx_sim*, char*, size_t), const vx_sim* sim) {
    static char buffer[16384];
    get(sim, buffer, sizeof buffer);
    return buffer;
}

void save(const vx_sim* sim, const char* folder, const char* name) {
    if (folder == nullptr) return;
    const std::string base = std::string(folder) + "/" + name;
    if (vx_sim_write_png(sim, (base + ".png").c_str(), 0, 1) != 0) check(false, name, vx_sim_error(sim));
    if (vx_sim_write_vcd(sim, (base + ".vcd").c_str()) != 0) check(false, name, vx_sim_error(sim));
    if (FILE* f = fopen((base + "-findings.txt").c_str(), "w")) {
        fputs(text(vx_sim_findings, sim).c_str(), f);
        fclose(f);
    }
}

// One board, one driver, one picture; `wantFindings` the start of the
// first finding, or null for none.
void run(const char* name, bool hardwareSpi, const VitroluxCosts& costs, const char* wantFindings,
         const char* folder) {
    vx_sim* sim = vx_sim_new();
    vx_sim_record(sim, 1);
    VitroluxWiring wiring;
    if (!hardwareSpi) {
        wiring.sclk = 7;
        wiring.sdin = 6;
    }
    vitroluxBoardAttach(sim, wiring, costs);
    Nokia5110 bitBanged(7, 6, 5, 4, 3);
    Nokia5110 spi(5, 4, 3, 4000000);
    Nokia5110& lcd = hardwareSpi ? spi : bitBanged;
    lcd.begin();
    drawScene(lcd);

    uint8_t pixels[VX_PIXELS];
    vx_sim_pixels(sim, pixels);
    int wrong = 0;
    for (int y = 0; y < VX_ROWS; ++y)
        for (int x = 0; x < VX_COLUMNS; ++x) wrong += pixels[y * VX_COLUMNS + x] != (expectedDark(x, y) ? 1 : 0);
    check(wrong == 0, name, "the module does not show the sketch's picture");

    const std::string findings = text(vx_sim_findings, sim);
    if (wantFindings == nullptr)
        check(findings.empty(), name, ("findings:\n" + findings).c_str());
    else
        check(findings.rfind(wantFindings, 0) == 0, name,
              ("expected \"" + std::string(wantFindings) + "\", got:\n" + findings).c_str());
    check(text(vx_sim_notes, sim).empty(), name, "the glass shows no clean picture");
    save(sim, folder, name);
    vx_sim_free(sim);
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : nullptr;
    if (folder != nullptr && mkdir(folder, 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "%s: %s\n", folder, strerror(errno));
        return 1;
    }
    // An Uno (the core's default costs): digitalWrite takes about 4 us, so
    // shiftOut clocks at some 80 kHz.
    const VitroluxCosts uno;
    run("uno-shiftout", false, uno, nullptr, folder);
    // The SPI library at 4 MHz, the most the controller takes.
    run("uno-spi", true, uno, nullptr, folder);
    // The same sketch on a fast board writing its pins in 20 ns: the
    // module may still take the bytes, but the clock's high time breaks
    // the data sheet, which a real module need not forgive.
    VitroluxCosts fast;
    fast.digitalWriteNs = fast.digitalReadNs = fast.pinModeNs = fast.timeQueryNs = 20;
    fast.spiTransferNs = fast.loopNs = 0;
    run("fast-shiftout", false, fast, "finding: SCLK faster than 4 MHz", folder);
    if (failures != 0) return 1;
    printf("arduino example: all runs as expected\n");
    return 0;
}
