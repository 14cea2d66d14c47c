/*
 * Drives a PCD8544 controller by setting pins and waiting through the port callback. pcd8544_init
 * pulses reset, then sends extended-set commands for Vop, temperature coefficient and bias, and
 * returns to the basic set with the display normal. pcd8544_frame moves the address to X 0, Y 0
 * and streams 504 data bytes. Both go through write_bytes, which sets DC, lowers CS, clocks each
 * byte out and raises CS. Call pcd8544_init before pcd8544_frame so the controller is reset and
 * set up.
 */
#include "pcd8544_soft.h"

static void pin(pcd8544 *lcd, lcd_msg msg, uint32_t level) { lcd->port_fn(lcd->port, msg, level); }

/* Data is set while the clock is low and held for a half period before the rising edge, so mode 0
   sampling sees a settled bit. Each byte takes 16 half periods: at 125 ns that is 2 us, plus the
   port's cost per call. */
static void write_bytes(pcd8544 *lcd, int dc, const uint8_t *bytes, size_t n) {
    pin(lcd, LCD_PIN_DC, dc ? 1u : 0u);
    pin(lcd, LCD_PIN_CS, 0);
    for (size_t i = 0; i < n; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            pin(lcd, LCD_PIN_DATA, (bytes[i] >> bit) & 1u);
            pin(lcd, LCD_DELAY_NS, lcd->half_clock_ns);
            pin(lcd, LCD_PIN_CLOCK, 1);
            pin(lcd, LCD_DELAY_NS, lcd->half_clock_ns);
            pin(lcd, LCD_PIN_CLOCK, 0);
        }
    }
    /* A half period passes before CS rises and another after it, so the last clock edge and the
       next DC change stay apart from the CS edge. */
    pin(lcd, LCD_DELAY_NS, lcd->half_clock_ns);
    pin(lcd, LCD_PIN_CS, 1);
    pin(lcd, LCD_DELAY_NS, lcd->half_clock_ns);
}

void pcd8544_init(pcd8544 *lcd) {
    pin(lcd, LCD_PIN_CS, 1);
    pin(lcd, LCD_PIN_CLOCK, 0);
    /* Reset is held low for 10 us, then 1 us passes before the first command. */
    pin(lcd, LCD_PIN_RESET, 0);
    pin(lcd, LCD_DELAY_US, 10);
    pin(lcd, LCD_PIN_RESET, 1);
    pin(lcd, LCD_DELAY_US, 1);
    /* The masks keep Vop to 7 bits and bias to 3, so a value out of range cannot spill into the
       command bits; vop 72 gives 0x80 | 72 = 0xC8. */
    const uint8_t init[] = {
        0x21,                                    /* extended instruction set */
        (uint8_t)(0x80 | (lcd->vop & 0x7F)),     /* Vop */
        0x06,                                    /* temperature coefficient 2 */
        (uint8_t)(0x10 | (lcd->bias & 0x07)),    /* bias system */
        0x20,                                    /* basic instruction set */
        0x0C,                                    /* display normal */
    };
    pcd8544_commands(lcd, init, sizeof init);
}

void pcd8544_commands(pcd8544 *lcd, const uint8_t *bytes, size_t n) { write_bytes(lcd, 0, bytes, n); }

void pcd8544_frame(pcd8544 *lcd, const uint8_t frame[504]) {
    static const uint8_t home[] = {0x80, 0x40}; /* X 0, Y 0 */
    pcd8544_commands(lcd, home, sizeof home);
    write_bytes(lcd, 1, frame, 504);
}
