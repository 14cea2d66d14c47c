#include "replay/capture_channels.h"

#include <cctype>

namespace vitrolux {

namespace {

struct LineNames {
    CaptureLine line;
    const char* names[5];  // our name first, then aliases; null-terminated
};

constexpr LineNames kNames[] = {
    {CaptureLine::SCLK, {"SCLK", "SCK", "CLK", nullptr}},
    {CaptureLine::SDIN, {"SDIN", "DIN", "DN", "MOSI", nullptr}},
    {CaptureLine::SCE, {"SCE", "CE", "CS", "NSS", nullptr}},
    {CaptureLine::DC, {"DC", "D_C", "A0", nullptr}},
    {CaptureLine::RES, {"RES", "RST", "RESET", nullptr}},
    {CaptureLine::VDD, {"VDD", "VCC", nullptr}},
};

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string fullName(const VcdVariable& v) { return v.scope.empty() ? v.reference : v.scope + "." + v.reference; }

// The first variable by that name, with or without its scopes.
int findVariable(const std::vector<VcdVariable>& vars, const std::string& name) {
    for (std::size_t i = 0; i < vars.size(); ++i)
        if (sameName(vars[i].reference, name) || sameName(fullName(vars[i]), name)) return static_cast<int>(i);
    return -1;
}

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

const char* captureLineName(CaptureLine line) { return kNames[static_cast<int>(line)].names[0]; }

bool parseChannelMap(const std::string& text, std::vector<ChannelMapEntry>& out, std::string& error) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = trim(text.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) continue;
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) {
            error = "--map: '" + item + "' is not LINE=name";
            return false;
        }
        const std::string line = trim(item.substr(0, eq));
        const std::string name = trim(item.substr(eq + 1));
        bool known = false;
        for (const LineNames& n : kNames) {
            if (!sameName(line, n.names[0])) continue;
            known = true;
            if (name.empty()) {
                error = "--map: no name for " + line;
                return false;
            }
            out.push_back({n.line, name});
        }
        if (!known) {
            error = "--map: unknown line '" + line + "' (SCLK, SDIN, SCE, DC, RES or VDD)";
            return false;
        }
    }
    return true;
}

ChannelChoice chooseChannels(const std::vector<VcdVariable>& vars, const std::vector<ChannelMapEntry>& map) {
    ChannelChoice c;
    c.variable.fill(-1);
    for (const ChannelMapEntry& e : map) {
        const int i = findVariable(vars, e.name);
        if (i < 0) {
            c.error = "--map " + std::string(captureLineName(e.line)) + "=" + e.name + ": no such signal in the capture";
            return c;
        }
        c.variable[static_cast<int>(e.line)] = i;
    }
    for (const LineNames& n : kNames) {
        int& v = c.variable[static_cast<int>(n.line)];
        for (int k = 0; v < 0 && n.names[k] != nullptr; ++k) v = findVariable(vars, n.names[k]);
    }
    std::string missing;
    for (CaptureLine line : {CaptureLine::SCLK, CaptureLine::SDIN, CaptureLine::SCE, CaptureLine::DC}) {
        if (c.variable[static_cast<int>(line)] >= 0) continue;
        if (!missing.empty()) missing += ", ";
        missing += captureLineName(line);
    }
    if (!missing.empty()) {
        std::string names;
        for (std::size_t i = 0; i < vars.size() && i < 12; ++i) names += (i ? ", " : "") + fullName(vars[i]);
        if (vars.size() > 12) names += ", ...";
        c.error = "no signal for " + missing + " (capture has: " + (names.empty() ? "none" : names) +
                  "); name them with --map SCLK=name,...";
    }
    return c;
}

}  // namespace vitrolux
