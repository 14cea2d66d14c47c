/* The pins-and-delay callback answered by the simulator: pin levels at the
 * port's time, delays and a cost per call moving that time on. */
#ifndef VX_PORT_H
#define VX_PORT_H

#include <vitrolux/sim.h>

#include "lcd_port.h"

typedef struct {
    vx_sim *sim;
    uint64_t t;        /* the board's time, ns */
    unsigned lines;    /* VX_* levels */
    uint64_t call_ns;  /* what each pin call costs the board */
} vx_port;

/* The module gets the board's supply at `t`, every pin low. */
void vx_port_start(vx_port *port, vx_sim *sim, uint64_t t, uint64_t call_ns);
void vx_port_fn(void *port, lcd_msg msg, uint32_t arg);

#endif
