/* libvitrolux-sim through its C header alone, as a firmware test uses it. */
#define _POSIX_C_SOURCE 200809L

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vitrolux/sim.h>

static int failures = 0;

#define CHECK(cond)                                                     \
    do {                                                                \
        if (!(cond)) {                                                  \
            fprintf(stderr, "%s:%d: CHECK(%s) failed\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                 \
        }                                                               \
    } while (0)

#define CHECK_TEXT(text, part)                                                             \
    do {                                                                                   \
        if (strstr((text), (part)) == NULL) {                                              \
            fprintf(stderr, "%s:%d: \"%s\" not in:\n%s\n", __FILE__, __LINE__, (part), (text)); \
            ++failures;                                                                    \
        }                                                                                  \
    } while (0)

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
    CHECK_TEXT(text, "s  Vop 72 (VLCD 7.38 V)\n");
    CHECK_TEXT(text, "s  Display normal\n");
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
    } kCases[] = {
        {"clock 5 MHz", "finding: SCLK faster than 4 MHz (cycle under 250 ns): first at "},
        {"no reset", "finding: data or commands before the first reset after supply-on"},
        {"late reset", "finding: reset later than 30 ms after supply-on (tVHRL): first at 0.030000000 s"},
        {"cut byte", "finding: byte cut short: first at "},
        {"X 100", "finding: address out of the RAM (X > 83 or Y > 5)"},
        {"short reset", "finding: reset pulse shorter than 100 ns (tWL(RES)): first at 0.000001050 s (measured 50 ns)"},
        {"H=1 command", "finding: command of the other instruction set"},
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
            vx_sim_lines(sim, 40000000, VX_VDD | VX_RES | VX_SCE); /* time passes */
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
        if (n != 1 || strncmp(text, kCases[i].finding, strlen(kCases[i].finding)) != 0) {
            fprintf(stderr, "findings case \"%s\": %zu findings, want \"%s\":\n%s\n", kCases[i].name, n,
                    kCases[i].finding, text);
            ++failures;
        }
        vx_sim_free(sim);
    }
}

/* A Vop at which the glass shows nothing is a note, not a finding. */
static void test_notes(void) {
    vx_sim *sim = vx_sim_new();
    static const uint8_t low_vop[] = {0x21, 0x8A, 0x20};
    uint64_t t = power_on(sim, 0);
    vx_sim_bytes(sim, t, 0, low_vop, sizeof low_vop, 4000000);
    CHECK(vx_sim_findings(sim, text, sizeof text) == 0);
    CHECK(vx_sim_notes(sim, text, sizeof text) == 1);
    CHECK_TEXT(text, "note: glass: Vop 10 at bias 3 (1/8) shows no picture on the Vitrolux glass (pixels stay clear)");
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

    snprintf(path, sizeof path, "%s/trace.vcd", tmpdir);
    CHECK(vx_sim_write_vcd(sim, path) == 0);
    FILE *f = fopen(path, "r");
    size_t n = f ? fread(text, 1, sizeof text - 1, f) : 0;
    text[n] = '\0';
    if (f) fclose(f);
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
    test_notes();
    test_text_sizes();
    test_files_and_errors();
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
