/* The PCD8544 start-up and a full picture, shared by the test firmwares.
 * Each firmware gives the four functions below; the picture is the one
 * whose byte at bank b, column x is picture_byte(b, x). */
#ifndef TEST_FIRMWARE_PCD8544_H
#define TEST_FIRMWARE_PCD8544_H

#include <stdint.h>

void lines_init(void);           /* pins as outputs, SCE high */
void reset_pulse(void);          /* RES low, then high */
void send_byte(uint8_t b, uint8_t dc);
void chip_enable(uint8_t on);    /* SCE low while on */

static inline uint8_t picture_byte(uint8_t bank, uint8_t x) { return (uint8_t)(x ^ (uint8_t)(bank * 37u)); }

static inline void draw_picture(void) {
    static const uint8_t setup[] = {
        0x21, /* extended instructions */
        0xC8, /* Vop 72 */
        0x04, /* temperature coefficient */
        0x13, /* bias 3 */
        0x20, /* basic instructions */
        0x0C, /* display normal */
        0x80, /* X = 0 */
        0x40, /* Y = 0 */
    };
    chip_enable(1);
    for (uint8_t i = 0; i < sizeof setup; ++i) send_byte(setup[i], 0);
    for (uint8_t bank = 0; bank < 6; ++bank)
        for (uint8_t x = 0; x < 84; ++x) send_byte(picture_byte(bank, x), 1);
    chip_enable(0);
}

#endif
