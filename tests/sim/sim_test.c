/* libvitrolux-sim through its C header alone, as a firmware test uses it. */
#define _POSIX_C_SOURCE 200809L

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vitrolux/sim.h>

#include "c_check.h"

static char text[65536];
static char tmpdir[256]; /* the test's own folder, under $TMPDIR */

static const uint8_t kInit[] = {0x21, 0xC8, 0x06, 0x13, 0x20, 0x0C};

/* Supply with RES low (a reset), RES high 1 us later, then the module's
 * usual initialisation; returns when the bus is free. */
static uint64_t power_on(vx_sim *sim, uint64_t t) {
    vx_sim_lines(sim, t, VX_VDD | VX_SCE);
    vx_sim_lines(sim, t + 1000, VX_VDD | VX_SCE | VX_RES);
    return vx_sim_bytes(sim, t + 2000, 0, kInit, sizeof kInit, 4000000);
}

static uint64_t send_frame(vx_sim *sim, uint64_t t, const uint8_t frame[504], uint32_t hz) {
    static const uint8_t home[] = {0x80, 0x40};
    t = vx_sim_bytes(sim, t, 0, home, sizeof home, hz);
    return vx_sim_bytes(sim, t, 1, frame, 504, hz);
}

static void pattern(uint8_t frame[504], unsigned seed) {
    for (unsigned i = 0; i < 504; ++i) frame[i] = (uint8_t)(i * 37u + seed);
}

/* The same bytes bit-banged line by line, as a firmware's own loop would. */
static uint64_t bang_byte(vx_sim *sim, uint64_t t, uint8_t byte, int dc) {
    const unsigned base = VX_VDD | VX_RES | (dc ? (unsigned)VX_DC : 0u);
    for (int bit = 7; bit >= 0; --bit) {
        const unsigned sdin = (byte >> bit) & 1 ? VX_SDIN : 0u;
        vx_sim_lines(sim, t, base | sdin);
        vx_sim_lines(sim, t + 150, base | sdin | VX_SCLK);
        t += 300;
    }
    vx_sim_lines(sim, t, base);
    vx_sim_lines(sim, t + 150, base | VX_SCE);
    return t + 300;
}

static void test_frame_and_state(void) {
    vx_sim *sim = vx_sim_new();
    uint8_t frame[504], ram[504], pixels[VX_PIXELS], glass[VX_PIXELS];
    pattern(frame, 5);
    send_frame(sim, power_on(sim, 0), frame, 4000000);

    vx_sim_ram(sim, ram);
    CHECK(memcmp(ram, frame, 504) == 0);

    vx_registers r;
    vx_sim_registers(sim, &r);
    CHECK(r.supplied && r.defined && !r.pd && !r.v && !r.h);
    CHECK(r.d == 1 && r.e == 0);
    CHECK(r.vop == 72 && r.tc == 2 && r.bs == 3);
    CHECK(r.x == 0 && r.y == 0);  /* the counter wrapped after the last byte */

    vx_counts c;
    vx_sim_counts(sim, &c);
    CHECK(c.commands == 8 && c.data == 504 && c.resets == 1 && c.supply_ons == 1 && c.cut_bytes == 0);

    /* Pixel (x, y) is bit y % 8 of RAM byte (y / 8) * 84 + x. */
    vx_sim_pixels(sim, pixels);
    vx_sim_glass(sim, glass);
    int mismatched = 0, unclear = 0;
    for (int y = 0; y < VX_ROWS; ++y)
        for (int x = 0; x < VX_COLUMNS; ++x) {
            const int on = (frame[(y / 8) * 84 + x] >> (y % 8)) & 1;
            if (pixels[y * 84 + x] != on) ++mismatched;
            if (on ? glass[y * 84 + x] < 200 : glass[y * 84 + x] > 50) ++unclear;
        }
    CHECK(mismatched == 0);
    CHECK(unclear == 0);

    CHECK(vx_sim_findings(sim, text, sizeof text) == 0 && text[0] == '\0');
    CHECK(vx_sim_notes(sim, text, sizeof text) == 0);
    const size_t lines = vx_sim_log(sim, text, sizeof text);
    CHECK(lines >= 5);
    CHECK_TEXT(text, "0.000000000 s  Supply on");
    CHECK_TEXT(text, "Reset\n");
    CHECK_TEXT(text, "s  0xC8 Vop 72 (VLCD 7.38 V)\n");
    CHECK_TEXT(text, "s  0x0C Display normal\n");
    CHECK_TEXT(text, "504 data bytes");
    CHECK(strcmp(vx_sim_error(sim), "") == 0);
    vx_sim_free(sim);
}

/* Bytes bit-banged through vx_sim_lines and sent by vx_sim_bytes land the
 * same: one decoder behind both. Display modes and power-down reach the
 * driven picture. */
static void test_lines_and_modes(void) {
    vx_sim *a = vx_sim_new(), *b = vx_sim_new();
    uint8_t frame[504], ram_a[504], ram_b[504], px[VX_PIXELS];
    pattern(frame, 11);
    uint64_t t = power_on(a, 0);
    t = bang_byte(a, t, 0x80, 0);
    t = bang_byte(a, t, 0x40, 0);
    for (int i = 0; i < 504; ++i) t = bang_byte(a, t, frame[i], 1);
    send_frame(b, power_on(b, 0), frame, 2000000);
    vx_sim_ram(a, ram_a);
    vx_sim_ram(b, ram_b);
    CHECK(memcmp(ram_a, frame, 504) == 0);
    CHECK(memcmp(ram_b, frame, 504) == 0);
    CHECK(vx_sim_findings(a, text, sizeof text) == 0);

    static const struct {
        uint8_t command;
        int first_pixel;  /* RAM byte 0 bit 0 is 1 with this pattern... */
        int dark;         /* ...how many pixels are driven dark */
    } kModes[] = {
        {0x08, 0, 0},         /* blank */
        {0x09, 1, VX_PIXELS}, /* all on */
        {0x0D, 0, -1},        /* inverse: the complement of normal */
        {0x0C, 1, -1},        /* normal */
    };
    int normal_dark = 0;
    for (int i = 0; i < 504; ++i)
        for (int k = 0; k < 8; ++k) normal_dark += (frame[i] >> k) & 1;
    for (size_t m = 0; m < sizeof kModes / sizeof kModes[0]; ++m) {
        t = vx_sim_bytes(a, t, 0, &kModes[m].command, 1, 4000000);
        vx_sim_pixels(a, px);
        int dark = 0;
        for (int i = 0; i < VX_PIXELS; ++i) dark += px[i];
        const int want = kModes[m].dark >= 0       ? kModes[m].dark
                         : kModes[m].command == 0x0D ? VX_PIXELS - normal_dark
                                                     : normal_dark;
        CHECK(dark == want);
        CHECK(kModes[m].dark == 0 || px[0] == kModes[m].first_pixel);
    }
    /* Power-down: nothing driven, the RAM kept. */
    static const uint8_t power_down = 0x24;
    vx_sim_bytes(a, t, 0, &power_down, 1, 4000000);
    vx_sim_pixels(a, px);
    int dark = 0;
    for (int i = 0; i < VX_PIXELS; ++i) dark += px[i];
    CHECK(dark == 0);
    vx_sim_ram(a, ram_a);
    CHECK(memcmp(ram_a, frame, 504) == 0);
    vx_sim_free(a);
    vx_sim_free(b);
}

/* Traffic that breaks the data sheet, each case on a fresh module: the
 * finding it must give, in the replay's words, and no other. */
static void test_findings(void) {
    static const struct {
        const char *name;
        const char *finding;
        size_t count;
    } kCases[] = {
        {"clock 5 MHz", "finding: SCLK faster than 4 MHz (cycle under 250 ns): first at ", 1},
        /* the bytes, then the missing reset itself */
        {"no reset", "finding: data or commands before the first reset after supply-on", 2},
        {"late reset", "finding: reset later than 30 ms after supply-on (tVHRL): first at 0.030000000 s", 1},
        {"cut byte", "finding: byte cut short: first at ", 1},
        {"X 100", "finding: address out of the RAM (X > 83 or Y > 5)", 1},
        {"short reset", "finding: reset pulse shorter than 100 ns (tWL(RES)): first at 0.000001050 s (measured 50 ns)", 1},
        {"H=1 command", "finding: command of the other instruction set", 1},
    };
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        vx_sim *sim = vx_sim_new();
        uint8_t byte;
        uint64_t t;
        switch (i) {
        case 0:
            vx_sim_bytes(sim, power_on(sim, 0), 0, kInit, sizeof kInit, 5000000);
            break;
        case 1:
            vx_sim_lines(sim, 0, VX_VDD | VX_RES | VX_SCE);
            vx_sim_bytes(sim, 1000, 0, kInit, sizeof kInit, 4000000);
            break;
        case 2:
            vx_sim_lines(sim, 0, VX_VDD | VX_RES | VX_SCE);
            vx_sim_lines(sim, 40000000, VX_VDD | VX_SCE); /* the reset, 40 ms on */
            vx_sim_lines(sim, 40001000, VX_VDD | VX_RES | VX_SCE);
            break;
        case 3:
            t = power_on(sim, 0);
            for (int k = 0; k < 3; ++k) {
                vx_sim_lines(sim, t, VX_VDD | VX_RES | VX_SDIN);
                vx_sim_lines(sim, t + 150, VX_VDD | VX_RES | VX_SDIN | VX_SCLK);
                t += 300;
            }
            vx_sim_lines(sim, t, VX_VDD | VX_RES | VX_SDIN);
            vx_sim_lines(sim, t + 150, VX_VDD | VX_RES | VX_SCE);
            break;
        case 4:
            byte = 0x80 | 100;
            t = power_on(sim, 0);
            t = vx_sim_bytes(sim, t, 0, &byte, 1, 4000000);
            byte = 0xFF;
            vx_sim_bytes(sim, t, 1, &byte, 1, 4000000);
            break;
        case 5:
            vx_sim_lines(sim, 0, VX_VDD | VX_RES | VX_SCE);
            vx_sim_lines(sim, 1000, VX_VDD | VX_SCE);
            vx_sim_lines(sim, 1050, VX_VDD | VX_RES | VX_SCE);
            break;
        case 6:
            byte = 0x21;
            t = vx_sim_bytes(sim, power_on(sim, 0), 0, &byte, 1, 4000000);
            byte = 0x0C; /* display control is a basic-set command */
            vx_sim_bytes(sim, t, 0, &byte, 1, 4000000);
            break;
        }
        const size_t n = vx_sim_findings(sim, text, sizeof text);
        if (n != kCases[i].count || strncmp(text, kCases[i].finding, strlen(kCases[i].finding)) != 0) {
            fprintf(stderr, "findings case \"%s\": %zu findings, want \"%s\":\n%s\n", kCases[i].name, n,
                    kCases[i].finding, text);
            ++failures;
        }
        vx_sim_free(sim);
    }
}

/* A line the firmware does not drive yet is not low: a RES pin still an
 * input at supply-on gives no reset; made an output low, it does. */
static void test_driven_lines(void) {
    const unsigned all = VX_SCLK | VX_SDIN | VX_RES | VX_SCE | VX_DC | VX_VDD;
    vx_sim *sim = vx_sim_new();
    CHECK(vx_sim_driven(sim) == all);
    vx_sim_drive(sim, 0, all & ~(unsigned)VX_RES);
    vx_sim_lines(sim, 0, VX_VDD | VX_SCE); /* RES given low, but not driven */
    vx_sim_bytes(sim, 1000, 0, kInit, sizeof kInit, 4000000);
    CHECK(vx_sim_findings(sim, text, sizeof text) == 2);
    CHECK_TEXT(text, "finding: data or commands before the first reset after supply-on");
    CHECK_TEXT(text, "finding: no reset after supply-on: first at 0.000000000 s");
    vx_counts counts;
    vx_sim_counts(sim, &counts);
    CHECK(counts.resets == 0);
    vx_sim_free(sim);

    /* The pin made an output at 1 us: low (its latch) until 2 us. */
    sim = vx_sim_new();
    vx_sim_drive(sim, 0, all & ~(unsigned)VX_RES);
    vx_sim_lines(sim, 0, VX_VDD | VX_SCE);
    vx_sim_drive(sim, 1000, all);
    vx_sim_lines(sim, 2000, VX_VDD | VX_SCE | VX_RES);
    vx_sim_bytes(sim, 3000, 0, kInit, sizeof kInit, 4000000);
    CHECK(vx_sim_findings(sim, text, sizeof text) == 0);
    vx_sim_counts(sim, &counts);
    CHECK(counts.resets == 1);
    vx_sim_free(sim);

    /* RES low at supply-on and released in the same nanosecond is no
     * reset pulse of 100 ns. */
    sim = vx_sim_new();
    vx_sim_lines(sim, 0, VX_VDD | VX_SCE);
    vx_sim_lines(sim, 0, VX_VDD | VX_SCE | VX_RES);
    vx_sim_bytes(sim, 1000, 0, kInit, sizeof kInit, 4000000);
    CHECK(vx_sim_findings(sim, text, sizeof text) == 1);
    CHECK_TEXT(text, "finding: reset pulse shorter than 100 ns (tWL(RES)): first at 0.000000000 s (measured 0 fs)");
    vx_sim_free(sim);
}

/* The log keeps the newest 2,000 lines and says how many went before. */
static void test_log_cap(void) {
    static uint8_t commands[2100];
    for (unsigned i = 0; i < sizeof commands; ++i) commands[i] = (uint8_t)(0x80 | (i % 84));
    vx_sim *sim = vx_sim_new();
    vx_sim_bytes(sim, power_on(sim, 0), 0, commands, sizeof commands, 4000000);
    /* supply, reset, the six init commands, then 2,100 Set X */
    CHECK(vx_sim_log(sim, text, sizeof text) == 2001);
    CHECK(strncmp(text, "(108 older lines dropped)\n", 26) == 0);
    CHECK_TEXT(text, "0x80 Set X 0\n");
    vx_sim_free(sim);
}

/* A Vop at which the glass shows nothing is a note, not a finding. */
static void test_notes(void) {
    vx_sim *sim = vx_sim_new();
    static const uint8_t low_vop[] = {0x21, 0x8A, 0x20};
    uint64_t t = power_on(sim, 0);
    vx_sim_bytes(sim, t, 0, low_vop, sizeof low_vop, 4000000);
    CHECK(vx_sim_findings(sim, text, sizeof text) == 0);
    CHECK(vx_sim_notes(sim, text, sizeof text) == 1);
    CHECK_TEXT(text, "note: glass: Vop 10 at bias 3 (1/8) shows no picture on the vitrolux glass (pixels stay clear)");
    CHECK_TEXT(text, "real modules vary, first at ");
    vx_sim_free(sim);
}

/* Texts hold whole lines only; the count tells what did not fit. */
static void test_text_sizes(void) {
    vx_sim *sim = vx_sim_new();
    power_on(sim, 0);
    const size_t all = vx_sim_log(sim, NULL, 0);
    CHECK(all >= 3);
    CHECK(vx_sim_log(sim, text, sizeof text) == all);
    const char *second = strchr(text, '\n') + 1;
    const size_t first_len = (size_t)(second - text);
    char small[256];
    memset(small, 'x', sizeof small);
    CHECK(vx_sim_log(sim, small, first_len + 1) == all);
    CHECK(strlen(small) == first_len && strncmp(small, text, first_len) == 0);
    CHECK(vx_sim_log(sim, small, first_len) == all && small[0] == '\0');
    vx_sim_free(sim);
}

static int file_starts(const char *path, const char *head, size_t n, long *size) {
    FILE *f = fopen(path, "rb");
    if (f == NULL) return 0;
    char buf[64] = {0};
    const size_t got = fread(buf, 1, n, f);
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fclose(f);
    return got == n && memcmp(buf, head, n) == 0;
}

/* The simulator's VCD written as NAME in the test folder and read into
 * `text`; its length, 0 when it could not be written. */
static size_t vcd_text(const vx_sim *sim, const char *name) {
    char path[512];
    snprintf(path, sizeof path, "%s/%s", tmpdir, name);
    text[0] = '\0';
    if (vx_sim_write_vcd(sim, path) != 0) return 0;
    FILE *f = fopen(path, "r");
    size_t n = f ? fread(text, 1, sizeof text - 1, f) : 0;
    text[n] = '\0';
    if (f) fclose(f);
    return n;
}

static void test_files_and_errors(void) {
    vx_sim *sim = vx_sim_new();
    uint8_t frame[504];
    pattern(frame, 1);
    char path[512];
    long size = 0;

    /* Recording starts before anything, so the dump starts with all low. */
    vx_sim_record(sim, 1);
    send_frame(sim, power_on(sim, 0), frame, 4000000);

    snprintf(path, sizeof path, "%s/glass.png", tmpdir);
    CHECK(vx_sim_write_png(sim, path, 1, 3) == 0);
    CHECK(file_starts(path, "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\xfc\0\0\0\x90", 24, &size)); /* 252 x 144 */

    CHECK(vcd_text(sim, "trace.vcd") > 0);
    CHECK_TEXT(text, "$timescale 1 ns $end\n");
    CHECK_TEXT(text, "$var wire 1 C SCLK $end\n");
    CHECK_TEXT(text, "#0\n$dumpvars\n1V\n0R\n1E\n0D\n0C\n0S\n$end\n#1000\n");
    CHECK_TEXT(text, "\n#1000\n1R\n#2000\n0E\n"); /* RES up, then SCE down */

    /* Errors: the call fails, the text says why, the module goes on. */
    snprintf(path, sizeof path, "%s/no/such/folder/x.png", tmpdir);
    CHECK(vx_sim_write_png(sim, path, 0, 1) == -1);
    CHECK_TEXT(vx_sim_error(sim), "no/such/folder/x.png");
    CHECK(vx_sim_write_png(sim, path, 0, 0) == -1);
    CHECK_TEXT(vx_sim_error(sim), "scale 0");

    const uint64_t now = vx_sim_time(sim);
    vx_sim_lines(sim, now - 10, VX_VDD | VX_RES);
    CHECK_TEXT(vx_sim_error(sim), "time went back");
    CHECK(vx_sim_time(sim) == now && vx_sim_levels(sim) == (VX_VDD | VX_RES));
    vx_sim_lines(sim, now + 10, 0xFF); /* bits past VDD mean nothing */
    CHECK(vx_sim_levels(sim) == 0x3F);
    vx_sim_lines(sim, VX_SIM_MAX_NS + 1, VX_VDD);
    CHECK_TEXT(vx_sim_error(sim), "past the last");
    CHECK(vx_sim_time(sim) == VX_SIM_MAX_NS);
    vx_sim_free(sim);

    /* An empty transfer moves only the time. */
    sim = vx_sim_new();
    CHECK(vx_sim_bytes(sim, 5000, 1, NULL, 0, 0) == 5000 && vx_sim_time(sim) == 5000 && vx_sim_levels(sim) == 0);
    CHECK(strcmp(vx_sim_error(sim), "") == 0);

    vx_sim_record(sim, 0);
    snprintf(path, sizeof path, "%s/none.vcd", tmpdir);
    CHECK(vx_sim_write_vcd(sim, path) == -1);
    CHECK_TEXT(vx_sim_error(sim), "nothing recorded");
    CHECK(access(path, F_OK) != 0);
    vx_sim_free(sim);
}

/* Frames as the simulator counts them, handed over as they come. */
struct frames_seen {
    int n;
    uint64_t t_ns;
    uint8_t pixels[VX_PIXELS];
    uint8_t darkness[VX_PIXELS];
};

static void keep_frame(void *user, uint64_t t_ns, const uint8_t pixels[4032], const uint8_t darkness[4032]) {
    struct frames_seen *seen = user;
    ++seen->n;
    seen->t_ns = t_ns;
    memcpy(seen->pixels, pixels, VX_PIXELS);
    memcpy(seen->darkness, darkness, VX_PIXELS);
}

/* Pixel (x, y) of `frame` in normal mode: bit y % 8 of the bank's byte. */
static int frame_shows(const uint8_t frame[504], const uint8_t pixels[VX_PIXELS]) {
    for (int y = 0; y < VX_ROWS; ++y)
        for (int x = 0; x < VX_COLUMNS; ++x)
            if (pixels[y * VX_COLUMNS + x] != ((frame[(y / 8) * VX_COLUMNS + x] >> (y % 8)) & 1)) return 0;
    return 1;
}

static int same_file(const char *a, const char *b) {
    FILE *fa = fopen(a, "rb"), *fb = fopen(b, "rb");
    int same = fa != NULL && fb != NULL;
    while (same) {
        const int ca = fgetc(fa), cb = fgetc(fb);
        same = ca == cb;
        if (ca == EOF || cb == EOF) break;
    }
    if (fa != NULL) fclose(fa);
    if (fb != NULL) fclose(fb);
    return same;
}

static void test_frames_as_they_come(void) {
    vx_sim *sim = vx_sim_new();
    struct frames_seen seen;
    memset(&seen, 0, sizeof seen);
    vx_sim_on_frame(sim, keep_frame, &seen);
    uint8_t one[504], two[504];
    pattern(one, 1);
    pattern(two, 2);

    /* A pause of 3 ms, seen when the next change comes (D/C here). */
    uint64_t t = send_frame(sim, power_on(sim, 0), one, 4000000);
    const int before = seen.n;
    vx_sim_lines(sim, t + 3000000, vx_sim_levels(sim) ^ VX_DC);
    CHECK(seen.n == before + 1);
    CHECK(seen.t_ns >= t && seen.t_ns <= t + 3000000);
    CHECK(frame_shows(one, seen.pixels));

    /* Its picture as a PNG: what vx_sim_write_png writes of the same,
     * driven and glass. */
    char a[512], b[512];
    uint8_t darkness[VX_PIXELS];
    vx_sim_glass(sim, darkness);
    CHECK(memcmp(darkness, seen.darkness, VX_PIXELS) == 0);
    for (int glass = 0; glass <= 1; ++glass) {
        snprintf(a, sizeof a, "%s/frame-%d.png", tmpdir, glass);
        snprintf(b, sizeof b, "%s/now-%d.png", tmpdir, glass);
        CHECK(vx_sim_write_picture_png(sim, a, glass ? seen.darkness : seen.pixels, glass, 3) == 0);
        CHECK(vx_sim_write_png(sim, b, glass, 3) == 0);
        CHECK(same_file(a, b));
    }

    /* The next picture is the next frame; the same picture again is none. */
    t = send_frame(sim, t + 3000000, two, 4000000);
    vx_sim_lines(sim, t + 3000000, vx_sim_levels(sim) ^ VX_DC);
    CHECK(seen.n == before + 2 && frame_shows(two, seen.pixels));
    t = send_frame(sim, t + 3000000, two, 4000000);
    vx_sim_lines(sim, t + 3000000, vx_sim_levels(sim) ^ VX_DC);
    CHECK(seen.n == before + 2);

    /* NULL stops the calls. */
    vx_sim_on_frame(sim, NULL, NULL);
    t = send_frame(sim, t + 3000000, one, 4000000);
    vx_sim_lines(sim, t + 3000000, vx_sim_levels(sim) ^ VX_DC);
    CHECK(seen.n == before + 2);

    /* Bad arguments: -1, the error says why, nothing written; a success
     * clears it. */
    snprintf(a, sizeof a, "%s/bad.png", tmpdir);
    CHECK(vx_sim_write_picture_png(sim, a, NULL, 0, 1) == -1);
    CHECK_TEXT(vx_sim_error(sim), "no buffer");
    CHECK(vx_sim_write_picture_png(sim, a, seen.pixels, 0, 65) == -1);
    CHECK_TEXT(vx_sim_error(sim), "scale 65");
    CHECK(vx_sim_write_picture_png(sim, "", seen.pixels, 0, 1) == -1);
    CHECK_TEXT(vx_sim_error(sim), "no path");
    CHECK(access(a, F_OK) != 0);
    CHECK(vx_sim_write_picture_png(sim, a, seen.pixels, 0, 1) == 0);
    CHECK(strcmp(vx_sim_error(sim), "") == 0);
    vx_sim_on_frame(NULL, keep_frame, &seen);
    CHECK(vx_sim_write_picture_png(NULL, a, seen.pixels, 0, 1) == -1);
    vx_sim_free(sim);
}

/* Every call takes a NULL simulator without a crash and does what the
 * header says; a NULL buffer is an error that changes nothing; a later
 * success clears the error. */
static void test_null_and_errors_cleared(void) {
    uint8_t buf[VX_PIXELS];
    vx_registers r;
    vx_counts c;
    const uint64_t t[2] = {10, 20};
    const uint8_t lv[2] = {VX_VDD, VX_VDD | VX_RES};

    vx_sim_free(NULL);
    vx_sim_lines(NULL, 5, VX_VDD);
    CHECK(vx_sim_lines_many(NULL, t, lv, 2) == -1);
    CHECK(vx_sim_bytes(NULL, 1234, 0, kInit, sizeof kInit, 0) == 1234);
    CHECK(vx_sim_time(NULL) == 0 && vx_sim_levels(NULL) == 0);
    vx_sim_ram(NULL, buf);
    vx_sim_registers(NULL, &r);
    vx_sim_counts(NULL, &c);
    vx_sim_pixels(NULL, buf);
    vx_sim_glass(NULL, buf);
    CHECK(vx_sim_write_png(NULL, "x.png", 0, 1) == -1);
    strcpy(text, "untouched");
    CHECK(vx_sim_findings(NULL, text, sizeof text) == 0 && text[0] == '\0');
    CHECK(vx_sim_notes(NULL, NULL, 0) == 0 && vx_sim_log(NULL, NULL, 5) == 0);
    vx_sim_record(NULL, 1);
    CHECK(vx_sim_write_vcd(NULL, "x.vcd") == -1);
    CHECK(strcmp(vx_sim_error(NULL), "no simulator (NULL)") == 0);

    vx_sim *sim = vx_sim_new();
    power_on(sim, 0);
    const uint64_t now = vx_sim_time(sim);
    static const struct {
        const char *call;
    } kNullBuffers[] = {{"vx_sim_ram"}, {"vx_sim_registers"}, {"vx_sim_counts"}, {"vx_sim_pixels"},
                        {"vx_sim_glass"}, {"vx_sim_bytes"}, {"vx_sim_lines_many"}, {"vx_sim_write_png"},
                        {"vx_sim_write_vcd"}};
    for (size_t i = 0; i < sizeof kNullBuffers / sizeof kNullBuffers[0]; ++i) {
        int result = 0;
        switch (i) {
        case 0: vx_sim_ram(sim, NULL); break;
        case 1: vx_sim_registers(sim, NULL); break;
        case 2: vx_sim_counts(sim, NULL); break;
        case 3: vx_sim_pixels(sim, NULL); break;
        case 4: vx_sim_glass(sim, NULL); break;
        case 5: result = vx_sim_bytes(sim, now + 100, 1, NULL, 3, 0) == now ? -1 : 0; break;
        case 6: result = vx_sim_lines_many(sim, NULL, lv, 2); break;
        case 7: result = vx_sim_write_png(sim, NULL, 0, 1) + vx_sim_write_png(sim, "", 0, 1) + 1; break;
        case 8: result = vx_sim_write_vcd(sim, NULL); break;
        }
        if (i >= 5) CHECK(result == -1);
        if (strstr(vx_sim_error(sim), kNullBuffers[i].call) == NULL) {
            fprintf(stderr, "NULL buffer of %s: error \"%s\"\n", kNullBuffers[i].call, vx_sim_error(sim));
            ++failures;
        }
        /* Nothing moved, and the next success clears the error. */
        CHECK(vx_sim_time(sim) == now && vx_sim_levels(sim) == (VX_VDD | VX_RES | VX_SCE));
        vx_sim_counts(sim, &c);
        CHECK(strcmp(vx_sim_error(sim), "") == 0);
    }
    CHECK(c.data == 0 && c.commands == 6);
    CHECK(vx_sim_lines_many(sim, NULL, NULL, 0) == 0 && strcmp(vx_sim_error(sim), "") == 0);

    /* A time that went back is the call's error, gone with the next call. */
    vx_sim_lines(sim, now - 1, VX_VDD | VX_RES | VX_SCE);
    CHECK_TEXT(vx_sim_error(sim), "time went back");
    vx_sim_lines(sim, now + 1, VX_VDD | VX_RES | VX_SCE);
    CHECK(strcmp(vx_sim_error(sim), "") == 0);
    vx_sim_free(sim);
}

/* Many changes at once land as the same changes one by one: RAM, counts,
 * findings and log, a finding included; a time going back inside the batch
 * is the batch's error and counts as in vx_sim_lines. */
static void test_lines_many(void) {
    enum { kBytes = 40, kChanges = kBytes * 16 + 2 };
    static uint64_t ts[kChanges];
    static uint8_t lv[kChanges];
    uint64_t t = 0;
    size_t n = 0;
    for (int i = 0; i < kBytes; ++i) {
        const uint8_t byte = (uint8_t)(i * 53 + 7);
        const uint8_t base = VX_VDD | VX_RES | VX_DC;
        for (int bit = 7; bit >= 0; --bit) {
            const uint8_t sdin = (byte >> bit) & 1 ? VX_SDIN : 0;
            /* Byte 20 runs its clock at 5 MHz: a finding at a known time. */
            const uint64_t half = i == 20 ? 100 : 150;
            ts[n] = t, lv[n++] = (uint8_t)(base | sdin);
            ts[n] = t + half, lv[n++] = (uint8_t)(base | sdin | VX_SCLK);
            t += 2 * half;
        }
    }
    ts[n] = t, lv[n++] = VX_VDD | VX_RES | VX_DC;
    ts[n] = t + 150, lv[n++] = VX_VDD | VX_RES | VX_DC | VX_SCE;

    vx_sim *one = vx_sim_new(), *many = vx_sim_new();
    const uint64_t start = power_on(one, 0);
    power_on(many, 0);
    for (size_t i = 0; i < n; ++i) {
        vx_sim_lines(one, start + ts[i], lv[i]);
        ts[i] += start;
    }
    CHECK(vx_sim_lines_many(many, ts, lv, n) == 0);
    uint8_t ram_one[504], ram_many[504];
    vx_sim_ram(one, ram_one);
    vx_sim_ram(many, ram_many);
    CHECK(memcmp(ram_one, ram_many, 504) == 0);
    CHECK(ram_many[0] == 7 && ram_many[1] == 60); /* 0 * 53 + 7, 1 * 53 + 7 */
    vx_counts c1, c2;
    vx_sim_counts(one, &c1);
    vx_sim_counts(many, &c2);
    CHECK(c2.data == kBytes && memcmp(&c1, &c2, sizeof c1) == 0);
    static char other[65536];
    CHECK(vx_sim_findings(many, text, sizeof text) == 1);
    CHECK_TEXT(text, "finding: SCLK faster than 4 MHz (cycle under 250 ns)");
    vx_sim_findings(one, other, sizeof other);
    CHECK(strcmp(text, other) == 0);
    vx_sim_log(many, text, sizeof text);
    vx_sim_log(one, other, sizeof other);
    CHECK(strcmp(text, other) == 0);

    const uint64_t now = vx_sim_time(many);
    const uint64_t back[3] = {now + 10, now + 5, now + 20};
    const uint8_t levels[3] = {VX_VDD | VX_RES | VX_SCE, VX_VDD | VX_SCE, VX_VDD | VX_RES | VX_SCE};
    CHECK(vx_sim_lines_many(many, back, levels, 3) == -1);
    CHECK_TEXT(vx_sim_error(many), "time went back");
    CHECK(vx_sim_time(many) == now + 20 && vx_sim_levels(many) == (VX_VDD | VX_RES | VX_SCE));
    vx_sim_free(one);
    vx_sim_free(many);
}

/* Near the end of the simulator's clock the 30 ms reset deadline is judged
 * as anywhere else: in time is no finding, too late is one. */
static void test_times_near_the_limit(void) {
    static const struct {
        uint64_t supply_before_end; /* ns before VX_SIM_MAX_NS */
        int reset;                  /* a reset 1 us after supply-on */
        size_t findings;
    } kCases[] = {
        {20000000, 1, 0}, /* 20 ms before the end, reset in time */
        {20000000, 0, 0}, /* no reset, but the end comes before 30 ms */
        {29999000, 1, 0},
        {40000000, 0, 1}, /* no reset for 40 ms */
    };
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        vx_sim *sim = vx_sim_new();
        const uint64_t on = VX_SIM_MAX_NS - kCases[i].supply_before_end;
        vx_sim_lines(sim, on, VX_VDD | VX_RES | VX_SCE);
        if (kCases[i].reset) {
            vx_sim_lines(sim, on + 1000, VX_VDD | VX_SCE);
            vx_sim_lines(sim, on + 2000, VX_VDD | VX_RES | VX_SCE);
        }
        vx_sim_lines(sim, VX_SIM_MAX_NS, VX_VDD | VX_RES | VX_SCE);
        const size_t n = vx_sim_findings(sim, text, sizeof text);
        if (n != kCases[i].findings || (n == 1 && strstr(text, "finding: no reset after supply-on") == NULL)) {
            fprintf(stderr, "near the limit, case %zu: %zu findings, want %zu:\n%s\n", i, n, kCases[i].findings,
                    text);
            ++failures;
        }
        CHECK(strcmp(vx_sim_error(sim), "") == 0);
        vx_sim_free(sim);
    }
}

/* The dump ends at the simulator's time, not at the last change: a late
 * reset seen here stays in its replay. */
static void test_vcd_keeps_the_end(void) {
    vx_sim *sim = vx_sim_new();
    vx_sim_record(sim, 1);
    vx_sim_lines(sim, 0, VX_VDD | VX_RES | VX_SCE);
    vx_sim_lines(sim, 40000000, VX_VDD | VX_RES | VX_SCE);
    CHECK(vx_sim_findings(sim, NULL, 0) == 1);
    const size_t n = vcd_text(sim, "late.vcd");
    const size_t want = strlen("\n#40000000\n");
    CHECK(n > want && strcmp(text + n - want, "\n#40000000\n") == 0);
    vx_sim_free(sim);
}

/* Before the first reset the RAM is noise and the registers undefined;
 * instances share nothing. */
static void test_power_up_and_instances(void) {
    vx_sim *a = vx_sim_new(), *b = vx_sim_new();
    uint8_t ram[504], frame[504];
    vx_sim_lines(a, 0, VX_VDD | VX_RES | VX_SCE);
    vx_registers r;
    vx_sim_registers(a, &r);
    CHECK(r.supplied && !r.defined);
    vx_sim_ram(a, ram);
    int set = 0;
    for (int i = 0; i < 504; ++i) set += ram[i] != 0;
    CHECK(set > 100);

    pattern(frame, 3);
    send_frame(b, power_on(b, 0), frame, 4000000);
    vx_sim_registers(b, &r);
    CHECK(r.defined && r.vop == 72);
    vx_sim_registers(a, &r);
    CHECK(!r.defined);
    vx_counts c;
    vx_sim_counts(a, &c);
    CHECK(c.data == 0 && c.line_changes == 1);
    vx_sim_free(a);
    vx_sim_free(b);
    CHECK(strcmp(vx_sim_version(), "") != 0);
}

/* One simulator per thread, all at once, files included: nothing shared. */
typedef struct {
    unsigned seed;
    int ok;
} thread_job;

static void *thread_run(void *arg) {
    thread_job *job = arg;
    vx_sim *sim = vx_sim_new();
    uint8_t frame[504], ram[504];
    char path[512], findings[1024];
    vx_sim_record(sim, 1);
    uint64_t t = power_on(sim, 0);
    for (unsigned k = 0; k < 20; ++k) {
        pattern(frame, job->seed + k);
        t = send_frame(sim, t, frame, 4000000);
    }
    vx_sim_ram(sim, ram);
    snprintf(path, sizeof path, "%s/thread-%u.png", tmpdir, job->seed);
    const int png = vx_sim_write_png(sim, path, 1, 2);
    snprintf(path, sizeof path, "%s/thread-%u.vcd", tmpdir, job->seed);
    const int vcd = vx_sim_write_vcd(sim, path);
    job->ok = memcmp(ram, frame, 504) == 0 && png == 0 && vcd == 0 &&
              vx_sim_findings(sim, findings, sizeof findings) == 0;
    vx_sim_free(sim);
    return NULL;
}

static void test_threads(void) {
    enum { kThreads = 4 };
    pthread_t threads[kThreads];
    thread_job jobs[kThreads];
    for (unsigned i = 0; i < kThreads; ++i) {
        jobs[i].seed = 100 * i;
        jobs[i].ok = 0;
        CHECK(pthread_create(&threads[i], NULL, thread_run, &jobs[i]) == 0);
    }
    for (unsigned i = 0; i < kThreads; ++i) {
        pthread_join(threads[i], NULL);
        CHECK(jobs[i].ok);
    }
}

int main(void) {
    const char *base = getenv("TMPDIR");
    if (base == NULL || *base == '\0') base = "/tmp";
    const int length = snprintf(tmpdir, sizeof tmpdir, "%s/vx_sim_test_XXXXXX", base);
    if (length < 0 || (size_t)length >= sizeof tmpdir) {
        fprintf(stderr, "TMPDIR is too long: %s\n", base);
        return 1;
    }
    if (mkdtemp(tmpdir) == NULL) {
        perror(tmpdir);
        return 1;
    }
    test_frame_and_state();
    test_lines_and_modes();
    test_findings();
    test_driven_lines();
    test_log_cap();
    test_notes();
    test_text_sizes();
    test_files_and_errors();
    test_frames_as_they_come();
    test_null_and_errors_cleared();
    test_lines_many();
    test_times_near_the_limit();
    test_vcd_keeps_the_end();
    test_power_up_and_instances();
    test_threads();
    char command[600];
    snprintf(command, sizeof command, "rm -rf '%s'", tmpdir);
    if (system(command) != 0) fprintf(stderr, "could not remove %s\n", tmpdir);
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    printf("all checks passed\n");
    return 0;
}
