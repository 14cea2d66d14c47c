// make_scroll_capture FILE [SECONDS]: the fastest scroll's line trace, for
// bench/replay_compare.sh.
#include <cstdio>
#include <cstdlib>

#include "scroll_capture.h"

// Writes a scroll line trace to the file named first, lasting the given seconds or 60 without a
// second argument; exits 2 without a file and 1 when writing fails.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_scroll_capture FILE [SECONDS]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    if (!vitrolux::benchsupport::writeScrollCapture(argv[1], seconds)) {
        std::fprintf(stderr, "make_scroll_capture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
