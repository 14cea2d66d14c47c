/*
 * Finds the window module beside the executable or in its ../lib/vitrolux, loads it, and calls its
 * entry point with the parsed options. The reason for each failed candidate is collected, so the
 * final message says why every one failed.
 */
#include "app/window_launch.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace vitrolux {

namespace {

std::string programFolder() {
    char path[PATH_MAX];
    // readlink does not end the text with a zero, so its length is used; on failure the current
    // folder is searched instead.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string exe(path, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

}  // namespace

int runWindow(const CommandLine& options) {
    const std::string folder = programFolder();
    std::string reasons;
    for (const std::string& candidate :
         {folder + "/vitrolux_window.so", folder + "/../lib/vitrolux/vitrolux_window.so"}) {
        // RTLD_NOW resolves every symbol at load time, so a module with an unresolved symbol fails
        // here and the next candidate is tried.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            reasons += std::string("\n  ") + ::dlerror();
            continue;
        }
        auto entry = reinterpret_cast<WindowEntry>(::dlsym(module, kWindowEntryName));
        if (entry == nullptr) {
            reasons += std::string("\n  ") + ::dlerror();
            continue;
        }
        // The module stays loaded to the end: objects it made live until exit.
        return entry(&options);
    }
    std::fprintf(stderr, "vitrolux: the window cannot be loaded:%s\n", reasons.c_str());
    return 1;
}

}  // namespace vitrolux
