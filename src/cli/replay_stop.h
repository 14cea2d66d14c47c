// How `vitrolux replay` ends on a signal: SIGINT, SIGTERM and SIGHUP end the
// reading as the end of the capture would, and a closed standard output
// (SIGPIPE, ignored so that the write fails instead) does the same; the
// replay then writes what it decoded and exits with 128 + the signal.
#pragma once

#include <csignal>

namespace vitrolux {

class ReplayStop {
public:
    // Installs the handlers (without SA_RESTART, so that a read waiting on
    // a pipe returns); the destructor puts the former ones back.
    ReplayStop();
    ~ReplayStop();
    ReplayStop(const ReplayStop&) = delete;
    ReplayStop& operator=(const ReplayStop&) = delete;

    // Set by the handlers to the signal's number; 0 while none came.
    static const volatile std::sig_atomic_t* flag();
    // Standard output is gone: stop as on SIGPIPE.
    static void outputClosed();
    // 128 + the signal that stopped the replay, or 0.
    static int exitCode();
};

}  // namespace vitrolux
