// The window's door when it is built as the module the program loads to
// open a window (`vitrolux-window.so`): one C name the program looks up.
#include "window/run_window.h"

extern "C" __attribute__((visibility("default"))) int vitrolux_window_main(const vitrolux::CommandLine* options) {
    return vitrolux::runWindow(*options);
}
