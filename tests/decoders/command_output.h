// What a shell command prints, standard error included where the command
// redirects it; empty when it cannot be started.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace vitrolux::testing {

inline std::string commandOutput(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) out += buffer.data();
    return out;
}

}  // namespace vitrolux::testing
