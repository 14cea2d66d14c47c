/*
 * Answers u8g2's pins-and-delay messages for one simulated board, kept in a single static record.
 * vx_u8x8_attach must come first: it fixes the simulator, starts the board's clock at the
 * simulator's time and drives only VDD. Delays move the clock forward. Pin messages set or clear
 * one latch bit, report every latch at the current time, and then add the cost of a call.
 */
#include <vitrolux/u8x8_vitrolux.h>

#include <stddef.h>

/* t is the board's clock in nanoseconds. Every report to the simulator is stamped with it, and it
   only ever grows. */
static struct {
    vx_sim *sim;
    uint64_t t;
    uint64_t call_ns;
    unsigned lines;  /* the pins' latches, as VX_* bits */
} board;

enum { kPins = VX_SCLK | VX_SDIN | VX_SCE | VX_DC | VX_RES };

void vx_u8x8_attach(vx_sim *sim, uint64_t call_ns) {
    board.sim = sim;
    board.t = vx_sim_time(sim);
    board.call_ns = call_ns;
    board.lines = VX_VDD;
    /* Only VDD is driven at this point, so the five pins read as undriven until
       GPIO_AND_DELAY_INIT. The lines call then hands over the latches at the same time. */
    vx_sim_drive(sim, board.t, VX_VDD);
    vx_sim_lines(sim, board.t, board.lines);
}

uint64_t vx_u8x8_time(void) { return board.t; }

static unsigned line_of(uint8_t msg) {
    switch (msg) {
    case U8X8_MSG_GPIO_SPI_CLOCK: return VX_SCLK;
    case U8X8_MSG_GPIO_SPI_DATA: return VX_SDIN;
    case U8X8_MSG_GPIO_CS: return VX_SCE;
    case U8X8_MSG_GPIO_DC: return VX_DC;
    case U8X8_MSG_GPIO_RESET: return VX_RES;
    default: return 0;
    }
}

static void wait_ns(uint64_t ns) {
    board.t += ns;
    /* A wait reaches the simulator too, so that it counts when nothing follows. */
    vx_sim_lines(board.sim, board.t, board.lines);
}

uint8_t vx_u8x8_gpio_and_delay(struct u8x8_struct *u8x8, uint8_t msg, uint8_t arg_int, void *arg_ptr) {
    (void)u8x8;
    (void)arg_ptr;
    switch (msg) {
    case U8X8_MSG_GPIO_AND_DELAY_INIT: vx_sim_drive(board.sim, board.t, VX_VDD | kPins); return 1;
    case U8X8_MSG_DELAY_MILLI: wait_ns((uint64_t)arg_int * 1000000u); return 1;
    case U8X8_MSG_DELAY_10MICRO: wait_ns((uint64_t)arg_int * 10000u); return 1;
    case U8X8_MSG_DELAY_100NANO: wait_ns((uint64_t)arg_int * 100u); return 1;
    case U8X8_MSG_DELAY_NANO: wait_ns(arg_int); return 1;
    case U8X8_MSG_DELAY_I2C: wait_ns(arg_int == 1 ? 1250u : 5000u); return 1;
    default: break;
    }
    const unsigned line = line_of(msg);
    if (line == 0) return 0;
    /* Any nonzero argument sets the latch and zero clears it. For example, VX_VDD with CS at 1
       becomes VX_VDD | VX_SCE. */
    board.lines = arg_int != 0 ? board.lines | line : board.lines & ~line;
    vx_sim_lines(board.sim, board.t, board.lines);
    /* The level takes effect at the old time and the cost follows it, so two pin messages in a row
       land call_ns apart. */
    board.t += board.call_ns;
    return 1;
}
