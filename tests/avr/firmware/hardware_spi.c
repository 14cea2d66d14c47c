/* PCD8544 on an atmega328p's SPI unit: SCK PB5, MOSI PB3, DC PB0, SCE PB2
 * (the SS pin, an output as master mode needs), RES PB1. SPI mode 0, most
 * significant bit first, at fosc/4 (4 MHz at 16 MHz, the module's limit);
 * with -DSPI_FAST at fosc/2 (8 MHz), past it. Loops for ever once drawn. */
#include <avr/io.h>

#include "pcd8544.h"

#define DC (1 << PB0)
#define RES (1 << PB1)
#define SCE (1 << PB2)
#define MOSI (1 << PB3)
#define SCK (1 << PB5)

void lines_init(void) {
    PORTB = SCE | RES;
    DDRB = DC | RES | SCE | MOSI | SCK;
    SPCR = (1 << SPE) | (1 << MSTR);
#ifdef SPI_FAST
    SPSR = (1 << SPI2X);
#endif
}

void reset_pulse(void) {
    PORTB &= (uint8_t)~RES;
    __builtin_avr_delay_cycles(16);
    PORTB |= RES;
}

void chip_enable(uint8_t on) {
    if (on)
        PORTB &= (uint8_t)~SCE;
    else
        PORTB |= SCE;
}

void send_byte(uint8_t b, uint8_t dc) {
    if (dc)
        PORTB |= DC;
    else
        PORTB &= (uint8_t)~DC;
    SPDR = b;
    while (!(SPSR & (1 << SPIF))) {
    }
}

int main(void) {
    lines_init();
    reset_pulse();
    draw_picture();
    for (;;) {
    }
}
