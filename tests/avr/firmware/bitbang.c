/* Bit-banged PCD8544 on an atmega328p's port D: SCLK PD2, SDIN PD3,
 * DC PD4, SCE PD5, RES PD6. Every phase of the clock lasts at least four
 * cycles (250 ns at 16 MHz), above the data sheet's 100 ns minimums.
 * With -DRES_NEVER_DRIVEN the RES pin stays an input: the module is never
 * reset. Ends asleep with interrupts off. */
#include <avr/io.h>
#include <avr/interrupt.h>
#include <avr/sleep.h>

#include "pcd8544.h"

#define SCLK (1 << PD2)
#define SDIN (1 << PD3)
#define DC (1 << PD4)
#define SCE (1 << PD5)
#define RES (1 << PD6)

#define PHASE() __builtin_avr_delay_cycles(4)

void lines_init(void) {
    PORTD = SCE | RES;
#ifdef RES_NEVER_DRIVEN
    DDRD = SCLK | SDIN | DC | SCE;
#else
    DDRD = SCLK | SDIN | DC | SCE | RES;
#endif
}

void reset_pulse(void) {
    PORTD &= (uint8_t)~RES;
    __builtin_avr_delay_cycles(16); /* 1 us, the data sheet asks 100 ns */
    PORTD |= RES;
}

void chip_enable(uint8_t on) {
    PHASE();
    if (on)
        PORTD &= (uint8_t)~SCE;
    else
        PORTD |= SCE;
    PHASE();
}

void send_byte(uint8_t b, uint8_t dc) {
    if (dc)
        PORTD |= DC;
    else
        PORTD &= (uint8_t)~DC;
    for (uint8_t i = 0; i < 8; ++i) {
        if (b & 0x80)
            PORTD |= SDIN;
        else
            PORTD &= (uint8_t)~SDIN;
        b <<= 1;
        PHASE();
        PORTD |= SCLK;
        PHASE();
        PORTD &= (uint8_t)~SCLK;
    }
    PHASE();
}

int main(void) {
    lines_init();
    reset_pulse();
    draw_picture();
    cli();
    set_sleep_mode(SLEEP_MODE_PWR_DOWN);
    sleep_enable();
    sleep_cpu();
    return 0;
}
