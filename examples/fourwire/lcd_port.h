/* The pins-and-delay callback through which display libraries for small
 * boards reach a software (bit-banged) four-wire SPI display: the library
 * asks for a pin level or a delay, the board's port answers. Porting the
 * library to a board means writing this one function; testing it on the
 * PC means pointing it at the simulator (vx_port.c). */
#ifndef LCD_PORT_H
#define LCD_PORT_H

#include <stdint.h>

typedef enum {
    LCD_PIN_CLOCK,   /* arg: level 0 or 1 */
    LCD_PIN_DATA,
    LCD_PIN_CS,      /* chip select, active low */
    LCD_PIN_DC,      /* 1: display data, 0: command */
    LCD_PIN_RESET,   /* active low */
    LCD_DELAY_NS,    /* arg: nanoseconds */
    LCD_DELAY_US,    /* arg: microseconds */
    LCD_DELAY_MS     /* arg: milliseconds */
} lcd_msg;

typedef void (*lcd_port_fn)(void *port, lcd_msg msg, uint32_t arg);

#endif
