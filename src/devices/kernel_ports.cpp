/*
 * Lists the ports the kernel knows by scanning <root>/proc/sys/dev/parport for parportN folders,
 * pairing each number with its <root>/dev/parportN node and sorting the result by number.
 */
#include "devices/kernel_ports.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace vitrolux {

namespace {

// N for a name "parportN", -1 for anything else ("default", stray files).
int portNumber(const std::string& name) {
    static const std::string prefix = "parport";
    // A bare "parport" or any other prefix gives -1. from_chars must consume every remaining
    // character, so "parport1x" and "parport-1" are refused, while "parport01" gives 1.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int n = -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n < 0) return -1;
    return n;
}

}  // namespace

std::vector<KernelPort> listKernelPorts(const std::string& root) {
    namespace fs = std::filesystem;
    const fs::path base(root);
    std::vector<KernelPort> ports;
    std::error_code ec;
    fs::directory_iterator it(base / "proc/sys/dev/parport", ec);
    if (ec) return ports;  // no parport driver loaded: no port at all
    // An error while stepping ends the scan and keeps the ports found so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const int n = portNumber(it->path().filename().string());
        if (n < 0 || !it->is_directory(ec)) continue;
        ports.push_back({n, (base / "dev" / ("parport" + std::to_string(n))).string()});
    }
    // Directory order is unspecified, so the list is sorted here.
    std::sort(ports.begin(), ports.end(),
              [](const KernelPort& a, const KernelPort& b) { return a.number < b.number; });
    return ports;
}

}  // namespace vitrolux
