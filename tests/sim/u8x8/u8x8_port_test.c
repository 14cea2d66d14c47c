/* The pins-and-delay callback as u8g2 calls it: a byte layer and a
 * display layer of our own that send their messages the way u8g2's
 * software SPI (u8x8_byte_4wire_sw_spi) and command/data layer do, driving
 * the installed callback. Checked: the RAM the module received, the
 * registers, no findings at u8g2's PCD8544 timing, and findings when the
 * delays are left out on a fast board.
 *     u8x8_port_test OUTPUT_FOLDER */
#include <stdio.h>
#include <string.h>

#include <vitrolux/u8x8_vitrolux.h>

#include "../c_check.h"

static uint8_t msg(uint8_t m, uint8_t arg) { return vx_u8x8_gpio_and_delay(NULL, m, arg, NULL); }

/* The serial clock's pulse width in ns (u8g2's PCD8544 display info says
 * 100); 0 leaves the delays out. */
static uint8_t pulse_ns;

/* One byte as u8g2's software SPI sends it in mode 0: data, wait, clock
 * high, wait, clock low, most significant bit first. */
static void spi_byte(uint8_t b) {
    for (int i = 7; i >= 0; --i) {
        msg(U8X8_MSG_GPIO_SPI_DATA, (uint8_t)((b >> i) & 1));
        if (pulse_ns != 0) msg(U8X8_MSG_DELAY_NANO, pulse_ns);
        msg(U8X8_MSG_GPIO_SPI_CLOCK, 1);
        if (pulse_ns != 0) msg(U8X8_MSG_DELAY_NANO, pulse_ns);
        msg(U8X8_MSG_GPIO_SPI_CLOCK, 0);
    }
}

/* A run of bytes with D/C set and chip select round them. */
static void transfer(int dc, const uint8_t *bytes, size_t n) {
    msg(U8X8_MSG_GPIO_DC, (uint8_t)dc);
    msg(U8X8_MSG_GPIO_CS, 0);
    for (size_t i = 0; i < n; ++i) spi_byte(bytes[i]);
    msg(U8X8_MSG_GPIO_CS, 1);
}

/* Init as the display layer does it: pins set up, reset pulse, then the
 * controller's initialisation; a frame of `ram` from X 0, bank 0. */
static void run(const uint8_t ram[504]) {
    static const uint8_t init[] = {0x21, 0x06, 0x13, 0xC0, 0x20, 0x0C};
    static const uint8_t home[] = {0x80, 0x40};
    CHECK(msg(U8X8_MSG_GPIO_AND_DELAY_INIT, 0) == 1);
    msg(U8X8_MSG_GPIO_CS, 1);
    msg(U8X8_MSG_GPIO_RESET, 1);
    msg(U8X8_MSG_DELAY_MILLI, 1);
    msg(U8X8_MSG_GPIO_RESET, 0);
    msg(U8X8_MSG_DELAY_10MICRO, 1);
    msg(U8X8_MSG_GPIO_RESET, 1);
    msg(U8X8_MSG_DELAY_100NANO, 20);
    transfer(0, init, sizeof init);
    transfer(0, home, sizeof home);
    transfer(1, ram, 504);
    msg(U8X8_MSG_DELAY_MILLI, 5);
}

static char text[8192];

static void test_u8g2_timing(const char *folder) {
    vx_sim *sim = vx_sim_new();
    vx_sim_record(sim, 1);
    vx_u8x8_attach(sim, 4000);
    /* Before the pins are set up they drive nothing. */
    CHECK(vx_sim_driven(sim) == VX_VDD);
    uint8_t ram[504], got[504];
    for (int i = 0; i < 504; ++i) ram[i] = (uint8_t)(i * 7 + 3);
    pulse_ns = 100;
    run(ram);
    CHECK(vx_sim_driven(sim) == (VX_VDD | VX_SCLK | VX_SDIN | VX_SCE | VX_DC | VX_RES));
    vx_sim_ram(sim, got);
    CHECK(memcmp(ram, got, sizeof ram) == 0);
    vx_registers r;
    vx_sim_registers(sim, &r);
    CHECK(r.defined && r.vop == 0x40 && r.bs == 3 && r.tc == 2 && r.d == 1 && r.e == 0);
    CHECK(vx_sim_findings(sim, text, sizeof text) == 0);
    /* Every message took its time: 512 bytes of 8 bits at 3 pin calls and
     * two 100 ns waits, 4 us a call, besides the resets and 6 ms of waits. */
    const uint64_t bits = 512u * 8u;
    CHECK(vx_u8x8_time() > bits * (3u * 4000u + 200u) && vx_u8x8_time() < bits * (3u * 4000u + 200u) + 8000000u);
    /* Other pins are not this module's. */
    CHECK(msg(U8X8_MSG_GPIO(2), 1) == 0);
    char path[512];
    snprintf(path, sizeof path, "%s/u8x8.vcd", folder);
    CHECK(vx_sim_write_vcd(sim, path) == 0);
    vx_sim_free(sim);
}

/* A fast board with the delays left out: the clock's high time breaks the
 * data sheet. */
static void test_delays_left_out(void) {
    vx_sim *sim = vx_sim_new();
    vx_u8x8_attach(sim, 20);
    uint8_t ram[504] = {0};
    pulse_ns = 0;
    run(ram);
    CHECK(vx_sim_findings(sim, text, sizeof text) > 0);
    CHECK(strstr(text, "finding: SCLK high shorter than 100 ns") != NULL);
    vx_sim_free(sim);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: u8x8_port_test OUTPUT_FOLDER\n");
        return 2;
    }
    test_u8g2_timing(argv[1]);
    test_delays_left_out();
    if (failures != 0) return 1;
    printf("u8x8 callback: all checks passed\n");
    return 0;
}
