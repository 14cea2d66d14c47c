/* The firmware-style driver pcd8544_soft.c tested on the PC: its port
 * callback answered by the simulator, the picture and the data-sheet
 * findings checked. Build and run (see docs/firmware-testing.md):
 *
 *   cc -std=c99 *.c $(pkg-config --cflags --libs vitrolux-sim) -o fourwire_test
 *   ./fourwire_test [OUTPUT_FOLDER]
 *
 * With a folder, each run leaves there its picture (NAME.png), findings
 * (NAME-findings.txt) and line trace (NAME.vcd); the folder is made if
 * it does not exist. */
#define _POSIX_C_SOURCE 200809L /* mkdir under -std=c99 */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "pcd8544_soft.h"
#include "vx_port.h"

static int failures = 0;

static void fail(const char *run, const char *what, const char *text) {
    fprintf(stderr, "%s: %s%s\n", run, what, text);
    ++failures;
}

/* The firmware's picture: a checkerboard of 12 x 8 pixel squares. */
static int expected_dark(int x, int y) { return (x / 12 + y / 8) % 2 == 0; }

static void draw(uint8_t frame[504]) {
    memset(frame, 0, 504);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 84; ++x)
            if (expected_dark(x, y)) frame[(y / 8) * 84 + x] |= (uint8_t)(1u << (y % 8));
}

static void save(const vx_sim *sim, const char *folder, const char *name, const char *findings) {
    if (folder == NULL) return;
    char path[1024];
    snprintf(path, sizeof path, "%s/%s.png", folder, name);
    if (vx_sim_write_png(sim, path, 0, 1) != 0) fail(name, "", vx_sim_error(sim));
    snprintf(path, sizeof path, "%s/%s.vcd", folder, name);
    if (vx_sim_write_vcd(sim, path) != 0) fail(name, "", vx_sim_error(sim));
    snprintf(path, sizeof path, "%s/%s-findings.txt", folder, name);
    FILE *f = fopen(path, "w");
    if (f != NULL) {
        fputs(findings, f);
        fclose(f);
    }
}

/* One board: the port's cost per call, the driver's half clock period and
 * Vop; what the findings and notes must start with ("" for none). */
static void run(const char *name, uint64_t call_ns, uint32_t half_clock_ns, uint8_t vop, const char *want_finding,
                const char *want_note, const char *folder) {
    static char findings[16384], notes[4096];
    vx_sim *sim = vx_sim_new();
    vx_sim_record(sim, 1);
    vx_port port;
    vx_port_start(&port, sim, 0, call_ns);
    pcd8544 lcd = {vx_port_fn, &port, half_clock_ns, vop, 3};
    uint8_t frame[504];
    draw(frame);
    pcd8544_init(&lcd);
    pcd8544_frame(&lcd, frame);

    uint8_t pixels[VX_PIXELS];
    vx_sim_pixels(sim, pixels);
    int wrong = 0;
    for (int y = 0; y < VX_ROWS; ++y)
        for (int x = 0; x < VX_COLUMNS; ++x) wrong += pixels[y * VX_COLUMNS + x] != expected_dark(x, y);
    if (wrong != 0) fail(name, "the module does not show the firmware's picture", "");

    vx_sim_findings(sim, findings, sizeof findings);
    vx_sim_notes(sim, notes, sizeof notes);
    if (strncmp(findings, want_finding, strlen(want_finding)) != 0 || (*want_finding == 0) != (*findings == 0))
        fail(name, "findings:\n", findings);
    if (strncmp(notes, want_note, strlen(want_note)) != 0 || (*want_note == 0) != (*notes == 0))
        fail(name, "notes:\n", notes);
    save(sim, folder, name, findings);
    vx_sim_free(sim);
}

int main(int argc, char **argv) {
    const char *folder = argc > 1 ? argv[1] : NULL;
    if (folder != NULL && mkdir(folder, 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "%s: %s\n", folder, strerror(errno));
        return 1;
    }
    /* A port call of 10 ns and 125 ns half periods: a clock under 4 MHz. */
    run("fourwire", 10, 125, 72, "", "", folder);
    /* 50 ns half periods: twice too fast for the controller. */
    run("fourwire-fast", 10, 50, 72, "finding: SCLK faster than 4 MHz", "", folder);
    /* Vop 20: correct traffic, but this glass stays clear. */
    run("fourwire-low-vop", 10, 125, 20, "", "note: glass: Vop 20 at bias ", folder);
    if (failures != 0) return 1;
    printf("four-wire example: all runs as expected\n");
    return 0;
}
