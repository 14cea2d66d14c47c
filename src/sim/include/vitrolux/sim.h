/* Vitrolux's emulated PCD8544 module (84 x 48 pixels, Nokia 5110 style) as
 * a library for firmware tests on the PC.
 *
 * The six lines of the module go in with their times; the same line
 * decoder, controller, glass and data-sheet checks as `vitrolux replay`
 * come out: RAM, registers, the picture, the controller log, and the
 * traffic's violations of the data sheet ("findings").
 *
 * C99, usable from C++. No global state: any number of simulators, each
 * used by one thread at a time. Times are nanoseconds from the
 * simulator's start, at most VX_SIM_MAX_NS (about 5 hours), and never go
 * back; a time earlier than the last one given counts as the last one, a
 * time past VX_SIM_MAX_NS as VX_SIM_MAX_NS (and vx_sim_error says so).
 *
 * Errors: a call that fails says why in vx_sim_error, and every call that
 * can fail clears that text when it succeeds (vx_sim_time, vx_sim_levels
 * and vx_sim_error leave it as it is). A NULL simulator is no crash: every
 * call on it does nothing and returns 0 (vx_sim_bytes: t_ns; the writers:
 * -1), and vx_sim_error(NULL) says "no simulator (NULL)". A NULL buffer
 * with a size of 0 is no error; a NULL buffer where something must be read
 * or written is one, and the call changes nothing.
 *
 * Texts (findings, notes, log) are lines ending in '\n'. A call fills
 * `text` with as many whole lines as fit in `size` bytes, NUL included, and
 * returns how many lines there are in all: call with NULL, 0 to count, and
 * compare the count with the lines received to see whether all fitted.
 * A NULL `text` counts only, whatever `size` says.
 */
#ifndef VITROLUX_SIM_H
#define VITROLUX_SIM_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define VX_SIM_API __attribute__((visibility("default")))
#else
#define VX_SIM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define VX_SIM_VERSION_MAJOR 0
#define VX_SIM_VERSION_MINOR 1

typedef struct vx_sim vx_sim;

/* The module's lines as bits of `lines`, in the order of the parallel-port
 * wiring table (data bits 0 to 5). */
enum {
    VX_SCLK = 1,  /* serial clock; SDIN is sampled on its rising edge */
    VX_SDIN = 2,  /* serial data, most significant bit first */
    VX_RES = 4,   /* reset, active low */
    VX_SCE = 8,   /* chip enable, active low */
    VX_DC = 16,   /* high: display data, low: command */
    VX_VDD = 32   /* supply */
};

enum {
    VX_COLUMNS = 84,
    VX_ROWS = 48,
    VX_BANKS = 6,
    VX_RAM_BYTES = 504,  /* bank by bank, 84 bytes each, bit 0 the top row of the bank */
    VX_PIXELS = 4032     /* row after row: pixel (x, y) at y * 84 + x */
};

/* 2^64 femtoseconds, the engine's clock, in nanoseconds. */
#define VX_SIM_MAX_NS UINT64_C(18446744073709)

/* The controller's registers as the traffic set them. */
typedef struct vx_registers {
    int supplied;  /* VDD high */
    int defined;   /* a reset came since the supply rose; until then the registers are undefined */
    int pd;        /* power-down */
    int v;         /* vertical addressing */
    int h;         /* extended instruction set */
    int d, e;      /* display control: blank 0 0, normal 1 0, all on 0 1, inverse 1 1 */
    unsigned x;    /* 0..127 as received; 0..83 address the RAM */
    unsigned y;    /* 0..7 as received; 0..5 address the RAM */
    unsigned vop;  /* 0..127 */
    unsigned tc;   /* temperature coefficient 0..3 */
    unsigned bs;   /* bias system 0..7 */
} vx_registers;

/* What the module received since it was made. */
typedef struct vx_counts {
    uint64_t commands;
    uint64_t data;          /* display data bytes */
    uint64_t cut_bytes;     /* bytes cut short by SCE, RES or the supply */
    uint64_t resets;
    uint64_t supply_ons;
    uint64_t frames;        /* distinct pictures the glass showed once the traffic paused for 2 ms */
    uint64_t line_changes;  /* calls that changed a line */
} vx_counts;

/* A module with every line low at time 0. NULL when out of memory. */
VX_SIM_API vx_sim *vx_sim_new(void);
/* NULL is allowed and does nothing, as free() does. */
VX_SIM_API void vx_sim_free(vx_sim *sim);

/* All six levels (VX_* bits; others are ignored) from time t_ns on. The
 * same levels again only move the time on, which is how a test lets time
 * pass (a reset due 30 ms after the supply, for example). */
VX_SIM_API void vx_sim_lines(vx_sim *sim, uint64_t t_ns, unsigned lines);

/* Which lines the firmware drives from t_ns on (VX_* bits); all of them
 * from the start, so a caller that never asks drives every line. A line not
 * driven is not low, whatever vx_sim_lines gave for it: RES and SCE read
 * high (inactive: no reset, chip not enabled), SCLK, SDIN, D/C and VDD low.
 * A board pin that is still an input is such a line, so a RES pin not yet
 * made an output at supply-on gives no reset: the module's registers stay
 * undefined, and unless RES then goes low it is a finding ("no reset after
 * supply-on"). vx_sim_levels keeps returning the levels given; what the
 * module sees is what vx_sim_write_vcd records. */
/* A NULL simulator does nothing. */
VX_SIM_API void vx_sim_drive(vx_sim *sim, uint64_t t_ns, unsigned driven);
/* The lines driven now; 0 for a NULL simulator. */
VX_SIM_API unsigned vx_sim_driven(const vx_sim *sim);

/* n line changes at once, as n calls of vx_sim_lines(sim, t_ns[i],
 * levels[i]) would make them, judged edge by edge the same, at a fraction
 * of the cost per change. 0 on success; -1 when t_ns or levels is NULL
 * with n > 0 (nothing done) or when a time went back or passed
 * VX_SIM_MAX_NS (the changes are all made, such times counting as in
 * vx_sim_lines). n = 0 does nothing and succeeds. */
VX_SIM_API int vx_sim_lines_many(vx_sim *sim, const uint64_t *t_ns, const uint8_t *levels, size_t n);

/* A bus transfer from t_ns: SCE low with D/C = dc, n bytes most
 * significant bit first at sclk_hz (mode 0: data set while SCLK is low,
 * sampled on its rising edge), then SCLK low and SCE high again. VDD and
 * RES keep their levels. Returns the time from which the next transfer may
 * start with SCE's high time kept, so transfers chain:
 *     t = vx_sim_bytes(sim, t, 0, init, sizeof init, 4000000);
 * sclk_hz 0 counts as 4 MHz, the data sheet's most. n = 0 sends nothing
 * and only moves the time to t_ns (data may then be NULL); data NULL with
 * n > 0 sends nothing, keeps the time and sets the error. */
VX_SIM_API uint64_t vx_sim_bytes(vx_sim *sim, uint64_t t_ns, int dc, const uint8_t *data, size_t n,
                                 uint32_t sclk_hz);

/* The time and levels last given. */
VX_SIM_API uint64_t vx_sim_time(const vx_sim *sim);
VX_SIM_API unsigned vx_sim_levels(const vx_sim *sim);

/* The queries below write nothing and set the error when their buffer is
 * NULL. */

/* The display RAM (noise until the first reset after supply-on). */
VX_SIM_API void vx_sim_ram(const vx_sim *sim, uint8_t ram[504]);
VX_SIM_API void vx_sim_registers(const vx_sim *sim, vx_registers *out);
VX_SIM_API void vx_sim_counts(const vx_sim *sim, vx_counts *out);

/* The picture as the controller drives it: 1 where a pixel is driven dark,
 * else 0 (nothing without supply or in power-down, then by display mode).
 * VX_PIXELS bytes, row after row. */
VX_SIM_API void vx_sim_pixels(const vx_sim *sim, uint8_t pixels[4032]);
/* The glass as it looks at the registers' Vop and bias: darkness from 0
 * (clear) to 255 (dark), row after row. */
VX_SIM_API void vx_sim_glass(const vx_sim *sim, uint8_t darkness[4032]);

/* A grey PNG of the picture as vx_sim_pixels gives it (glass 0) or of the
 * glass (glass 1), each pixel scale x scale (1..64). Written whole or not
 * at all. 0 on success, -1 with vx_sim_error set (path NULL or empty, scale
 * out of range, a file that cannot be written). */
VX_SIM_API int vx_sim_write_png(const vx_sim *sim, const char *path, int glass, int scale);

/* Frames as they come: from now on `fn` is called with each frame as the
 * simulator counts it (vx_counts.frames), that is each new picture the
 * glass showed once the traffic paused for 2 ms (the simulator sees the
 * pause when the next change or a query comes), with the time it was
 * shown and its picture as vx_sim_pixels (`pixels`) and vx_sim_glass
 * (`darkness`) give it, valid during the call. A query (vx_sim_pixels,
 * vx_sim_findings, ...) judges the traffic so far as a capture's end
 * would, so the picture of its moment counts as a frame too. `fn` runs inside the
 * simulator's call and must not call the simulator: keep a copy and write
 * it once that call has returned (vx_sim_write_picture_png). NULL `fn`
 * stops the calls; a NULL simulator does nothing. */
typedef void (*vx_frame_fn)(void *user, uint64_t t_ns, const uint8_t pixels[4032], const uint8_t darkness[4032]);
VX_SIM_API void vx_sim_on_frame(vx_sim *sim, vx_frame_fn fn, void *user);

/* A picture given as vx_sim_pixels (glass 0) or vx_sim_glass (glass 1)
 * gives it, as the PNG that vx_sim_write_png writes of that picture. 0 on
 * success, -1 with vx_sim_error set (path NULL or empty, picture NULL,
 * scale out of range, a file that cannot be written); -1 for a NULL
 * simulator. */
VX_SIM_API int vx_sim_write_picture_png(const vx_sim *sim, const char *path, const uint8_t picture[4032], int glass,
                                        int scale);

/* Violations of the data sheet, once per kind, in the words of `vitrolux
 * replay`: "finding: SCLK faster than 4 MHz (cycle under 250 ns): first
 * at 0.000001250 s (measured 200 ns), 8 times". Returns how many kinds. */
VX_SIM_API size_t vx_sim_findings(const vx_sim *sim, char *text, size_t size);
/* What is worth knowing but breaks no rule of the data sheet, in the words
 * of `vitrolux replay`: a display state that the glass shows no picture in
 * ("note: glass: Vop 10 at bias 3 (1/8) shows no picture on the Vitrolux
 * glass (pixels stay clear); ..."). Returns how many kinds. */
VX_SIM_API size_t vx_sim_notes(const vx_sim *sim, char *text, size_t size);
/* The controller log, as the module window and `vitrolux replay --log`
 * write it, each line after its time: "0.000030250 s  Vop 72 (VLCD
 * 7.38 V)". The newest 2000 entries are kept. Returns how many lines. */
VX_SIM_API size_t vx_sim_log(const vx_sim *sim, char *text, size_t size);

/* From now on (on = 1) keep every change of the lines, so that
 * vx_sim_write_vcd can write them; on = 0 stops and forgets them. A second
 * vx_sim_record(sim, 1) starts afresh from the current levels. */
VX_SIM_API void vx_sim_record(vx_sim *sim, int on);
/* What was kept, as a Value Change Dump (timescale 1 ns, signals SCLK,
 * SDIN, RES, SCE, DC, VDD) that `vitrolux replay`, PulseView and
 * sigrok-cli open. It ends with the simulator's time (vx_sim_time), so that
 * its replay judges the same span: a reset missing 30 ms after supply-on
 * stays missing. 0 on success, -1 with vx_sim_error set (path NULL or
 * empty, nothing recorded, a file that cannot be written). */
VX_SIM_API int vx_sim_write_vcd(const vx_sim *sim, const char *path);

/* The error of the last call that failed, in words ("" when none, or
 * when a call succeeded since): a file that could not be written, a time
 * that went back, a bad argument. Valid until the next call on sim. */
VX_SIM_API const char *vx_sim_error(const vx_sim *sim);

/* The library's version, "0.1". */
VX_SIM_API const char *vx_sim_version(void);

/* Reference ("golden") pictures: a failing test that says what it saw.
 *
 * The picture as vx_sim_pixels gives it, as text: 48 lines of 84
 * characters, '#' driven dark and '.' not, each ending in '\n' (the form
 * `vitrolux convert --to ascii` writes). Whole lines as the texts above;
 * returns 48. */
VX_SIM_API size_t vx_sim_text(const vx_sim *sim, char *text, size_t size);

/* Rewrite the reference instead of failing (as VITROLUX_UPDATE_GOLDEN=1 in
 * the environment does). */
#define VX_GOLDEN_UPDATE 1

/* Compares the picture (vx_sim_pixels) with the reference picture in the
 * file `reference`: a PNG (dark below middle grey), a PBM (P1 or P4, 1 is
 * dark) or the text form, 84 x 48 pixels, told by its first bytes. Returns
 * how many pixels differ (0 to 4032), or -1 with vx_sim_error set for a
 * reference that is missing or no such picture. Where pixels differ and
 * `diff_png` is not NULL, a PNG is written there, each pixel 4 x 4: black
 * and white where both agree, red where the simulator's pixel is dark and
 * the reference's clear, blue where it is the other way round.
 *
 * Update mode (flags VX_GOLDEN_UPDATE, or VITROLUX_UPDATE_GOLDEN set to
 * anything but "" and "0"): a reference that differs, is missing or is
 * unreadable is rewritten with the picture, in the form its name asks for
 * (".png", ".pbm" as P4, anything else the text form); returns 0, or -1
 * when it cannot be written. A reference that matches is left untouched. */
VX_SIM_API long vx_sim_compare(const vx_sim *sim, const char *reference, const char *diff_png, int flags);

/* The text form with the differences from the reference marked: '+' dark
 * here and clear in the reference, '-' clear here and dark in the
 * reference. Returns 48, or 0 with vx_sim_error set for a reference that
 * cannot be read. */
VX_SIM_API size_t vx_sim_diff_text(const vx_sim *sim, const char *reference, char *text, size_t size);

/* Every frame (those vx_counts.frames counts: the picture each time the
 * traffic paused for 2 ms after a change, or was queried) compared with
 * its own reference in `folder`: frame-00001.png, frame-00002.png, ...,
 * the names of `vitrolux replay --frames` (each may be a .pbm or the text
 * form, .txt, instead; the first of the three found counts). Returns how
 * many frames differ, a frame without a reference and a reference past
 * the last frame counted as differing; -1 with vx_sim_error set for a
 * reference that cannot be read, or when more frames were shown than the
 * simulator keeps the pictures of (the first 2000). Where a frame differs
 * and `diff_folder` is not NULL, its diff picture (as vx_sim_compare's)
 * goes there as frame-00003.diff.png, the folder made if missing.
 *
 * Update mode (as vx_sim_compare's): the folder is made if missing, the
 * references that differ, are missing or are unreadable are written (in
 * the form of frame 1's reference, else PNG), those past the last frame
 * removed; returns 0, or -1 when one cannot be written. */
VX_SIM_API long vx_sim_compare_frames(const vx_sim *sim, const char *folder, const char *diff_folder, int flags);

/* What vx_sim_compare_frames finds, in words: for each frame that differs
 * a line "frame 3 of 5 at 12.5 ms: 40 pixels differ from DIR/frame-00003.png"
 * and the frame as text with the differences marked (as vx_sim_diff_text);
 * for a frame without a reference the line and the frame as text; for a
 * reference past the last frame one line. Whole lines as the texts above;
 * returns how many lines there are in all (0 when every frame matches), or
 * 0 with vx_sim_error set as vx_sim_compare_frames sets it. */
VX_SIM_API size_t vx_sim_frames_diff_text(const vx_sim *sim, const char *folder, char *text, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* VITROLUX_SIM_H */
