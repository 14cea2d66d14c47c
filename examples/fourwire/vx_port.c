/*
 * Answers the driver's pin and delay messages by sending line levels to the simulator at the
 * port's own time. Pin messages set or clear one VX_* bit, and delays move the time on.
 * vx_port_start must run first, to set the time and the supply.
 */
#include "vx_port.h"

void vx_port_start(vx_port *port, vx_sim *sim, uint64_t t, uint64_t call_ns) {
    port->sim = sim;
    port->t = t;
    port->lines = VX_VDD;
    port->call_ns = call_ns;
    vx_sim_lines(sim, t, port->lines);
}

void vx_port_fn(void *p, lcd_msg msg, uint32_t arg) {
    vx_port *port = p;
    unsigned line = 0;
    switch (msg) {
    case LCD_PIN_CLOCK: line = VX_SCLK; break;
    case LCD_PIN_DATA: line = VX_SDIN; break;
    case LCD_PIN_CS: line = VX_SCE; break;
    case LCD_PIN_DC: line = VX_DC; break;
    case LCD_PIN_RESET: line = VX_RES; break;
    case LCD_DELAY_NS: port->t += arg; break;
    case LCD_DELAY_US: port->t += (uint64_t)arg * 1000u; break;
    case LCD_DELAY_MS: port->t += (uint64_t)arg * 1000000u; break;
    }
    /* Any nonzero arg counts as high. */
    if (line != 0) port->lines = arg ? port->lines | line : port->lines & ~line;
    /* Delays reach the simulator too, so that a wait counts when nothing
     * follows it. */
    vx_sim_lines(port->sim, port->t, port->lines);
    /* The cost comes after the report, so a pin change lands at the call's time and the next event
       comes call_ns later. */
    if (line != 0) port->t += port->call_ns;
}
