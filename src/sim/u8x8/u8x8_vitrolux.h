/* u8g2's pins-and-delay callback answered by the simulator: u8g2's own
 * PCD8544 driver (u8x8_d_pcd8544_84x48) and software-SPI byte layer run
 * unchanged on the PC, their pin levels and delays reaching a simulated
 * module at the board's time.
 *
 *     vx_sim *sim = vx_sim_new();
 *     vx_u8x8_attach(sim, 4000);   // each pin call costs 4 us, as digitalWrite on an Uno
 *     u8x8_Setup(&u8x8, u8x8_d_pcd8544_84x48, u8x8_cad_001, u8x8_byte_4wire_sw_spi,
 *                vx_u8x8_gpio_and_delay);
 *     u8x8_InitDisplay(&u8x8);
 *
 * One board at a time, as on the real thing. The message numbers are
 * u8g2's (u8x8.h); they are defined here too, so that a test of a port
 * of its own builds without u8g2. */
#ifndef VITROLUX_U8X8_VITROLUX_H
#define VITROLUX_U8X8_VITROLUX_H

#include <stdint.h>

#include <vitrolux/sim.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Spelt as u8x8.h spells them, so that either header may come first. */
#ifndef U8X8_H
#define U8X8_MSG_GPIO_AND_DELAY_INIT 40 /* make the pins outputs; their levels stay */
#define U8X8_MSG_DELAY_MILLI 41         /* arg: milliseconds */
#define U8X8_MSG_DELAY_10MICRO 42       /* arg: tens of microseconds */
#define U8X8_MSG_DELAY_100NANO 43       /* arg: hundreds of nanoseconds */
#define U8X8_MSG_DELAY_NANO 44          /* arg: nanoseconds */
#define U8X8_MSG_DELAY_I2C 45           /* arg: 1 for 400 kHz (1.25 us), else 100 kHz (5 us) */
#define U8X8_PIN_SPI_CLOCK 0
#define U8X8_PIN_SPI_DATA 1
#define U8X8_PIN_CS 9
#define U8X8_PIN_DC 10
#define U8X8_PIN_RESET 11
#define U8X8_MSG_GPIO(x) (64+(x))
#define U8X8_MSG_GPIO_SPI_CLOCK U8X8_MSG_GPIO(U8X8_PIN_SPI_CLOCK) /* arg: level */
#define U8X8_MSG_GPIO_SPI_DATA U8X8_MSG_GPIO(U8X8_PIN_SPI_DATA)
#define U8X8_MSG_GPIO_CS U8X8_MSG_GPIO(U8X8_PIN_CS)
#define U8X8_MSG_GPIO_DC U8X8_MSG_GPIO(U8X8_PIN_DC)
#define U8X8_MSG_GPIO_RESET U8X8_MSG_GPIO(U8X8_PIN_RESET)
#endif

/* u8g2's u8x8_t, which the callback does not look into. */
struct u8x8_struct;

/* The board at the simulator's time: the module supplied, the five pins
 * inputs (undriven) until U8X8_MSG_GPIO_AND_DELAY_INIT, each pin message
 * then costing `call_ns` after its level is set. */
void vx_u8x8_attach(vx_sim *sim, uint64_t call_ns);
/* The board's time in nanoseconds. */
uint64_t vx_u8x8_time(void);

/* u8g2's u8x8_msg_cb: 1 for the messages above, 0 for any other (pins the
 * module does not have). */
uint8_t vx_u8x8_gpio_and_delay(struct u8x8_struct *u8x8, uint8_t msg, uint8_t arg_int, void *arg_ptr);

#ifdef __cplusplus
}
#endif

#endif
