/* A small firmware-style PCD8544 driver over the pins-and-delay callback:
 * software SPI, mode 0, most significant bit first. */
#ifndef PCD8544_SOFT_H
#define PCD8544_SOFT_H

#include <stddef.h>
#include <stdint.h>

#include "lcd_port.h"

typedef struct {
    lcd_port_fn port_fn;
    void *port;
    uint32_t half_clock_ns; /* the clock's high and low times */
    uint8_t vop;            /* 0..127 */
    uint8_t bias;           /* 0..7 */
} pcd8544;

void pcd8544_init(pcd8544 *lcd);
void pcd8544_commands(pcd8544 *lcd, const uint8_t *bytes, size_t n);
/* 504 bytes bank by bank from X 0, bank 0; bit 0 is the top row of a bank. */
void pcd8544_frame(pcd8544 *lcd, const uint8_t frame[504]);

#endif
