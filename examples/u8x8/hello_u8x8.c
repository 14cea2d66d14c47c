/* u8g2's own PCD8544 driver and software SPI on the PC: the pins-and-delay
 * callback answered by the simulator (vitrolux/u8x8_vitrolux.h), the test
 * checking the text the module shows and that the traffic keeps to the
 * data sheet. Build it beside a copy of u8g2 (its csrc folder):
 *
 *   cmake -S . -B build -DU8G2_DIR=path/to/u8g2 && cmake --build build && build/hello_u8x8
 *
 * or with pkg-config:
 *
 *   cc -std=c99 -Ipath/to/u8g2/csrc hello_u8x8.c path/to/u8g2/csrc/u8x8_*.c \
 *      $(pkg-config --variable=u8x8_source vitrolux-sim) $(pkg-config --cflags --libs vitrolux-sim)
 */
#include <stdio.h>
#include <string.h>

#include <vitrolux/u8x8_vitrolux.h>

#include "u8x8.h"

int main(void) {
    vx_sim *sim = vx_sim_new();
    /* Each pin call costs 4 us, as digitalWrite on an Uno. */
    vx_u8x8_attach(sim, 4000);
    u8x8_t u8x8;
    u8x8_Setup(&u8x8, u8x8_d_pcd8544_84x48, u8x8_cad_001, u8x8_byte_4wire_sw_spi, vx_u8x8_gpio_and_delay);
    u8x8_InitDisplay(&u8x8);
    u8x8_ClearDisplay(&u8x8);
    u8x8_SetPowerSave(&u8x8, 0);
    u8x8_SetFont(&u8x8, u8x8_font_chroma48medium8_r);
    u8x8_DrawString(&u8x8, 0, 0, "Hello");
    /* A pause, so that the module shows the picture as a frame. */
    vx_sim_lines(sim, vx_u8x8_time() + 5000000, vx_sim_levels(sim));

    char text[8192];
    int failed = 0;
    if (vx_sim_findings(sim, text, sizeof text) != 0) {
        printf("%s", text);
        failed = 1;
    }
    /* The first bank carries the text, the rest is clear. */
    uint8_t ram[504];
    vx_sim_ram(sim, ram);
    int lit = 0, stray = 0;
    for (int i = 0; i < 504; ++i) {
        if (i < 84) lit += ram[i] != 0;
        else stray += ram[i] != 0;
    }
    if (lit == 0 || stray != 0) {
        vx_sim_text(sim, text, sizeof text);
        printf("the module shows:\n%s", text);
        failed = 1;
    }
    vx_sim_write_png(sim, "hello_u8x8.png", 0, 4);
    vx_sim_free(sim);
    printf(failed ? "hello_u8x8: FAILED\n" : "hello_u8x8: the module shows the text, no findings\n");
    return failed;
}
