#include "main/window_loader.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/exit_codes.h"

namespace vitrolux {

namespace {

constexpr const char* kModuleName = "vitrolux-window.so";

// The folder of the running program, whatever the working folder or PATH:
// the module is found from where the program is, never from the
// environment.
std::string programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

// Where the module is looked for, in order, from the program's folder:
// beside it (the build folder), then the install's library folder.
std::vector<std::string> windowModuleCandidates(const std::string& folder) {
    const std::filesystem::path here(folder);
    return {(here / kModuleName).string(),
            (here / VITROLUX_WINDOW_MODULE_FROM_BINDIR / kModuleName).lexically_normal().string()};
}

}  // namespace

int runWindowModule(const CommandLine& options) {
    const std::string folder = programFolder();
    if (folder.empty()) {
        std::fputs("vitrolux: cannot find the program's own folder to load the window\n", stderr);
        return kExitUsage;
    }
    std::string tried;
    for (const std::string& path : windowModuleCandidates(folder)) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            tried += (tried.empty() ? "" : ", ") + path;
            continue;
        }
        // Its names bind now, so a module that does not fit this program
        // is refused here rather than in the middle of a click.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            std::fprintf(stderr, "vitrolux: the window cannot be loaded: %s\n", ::dlerror());
            return kExitUsage;
        }
        using WindowMain = int (*)(const CommandLine*);
        auto windowMain = reinterpret_cast<WindowMain>(::dlsym(module, "vitrolux_window_main"));
        if (windowMain == nullptr) {
            std::fprintf(stderr, "vitrolux: the window cannot be loaded: %s has no window in it\n", path.c_str());
            return kExitUsage;
        }
        // Left loaded: the window's objects may outlive its return.
        return windowMain(&options);
    }
    std::fprintf(stderr, "vitrolux: the window is not installed (looked for %s); the commands convert, send and "
                         "replay need none\n", tried.c_str());
    return kExitUsage;
}

}  // namespace vitrolux
