/*
 * Matches a capture's variables to the six module lines and parses the --map option that names
 * them by hand. chooseChannels fills a ChannelChoice in three steps that share one table, lineOf,
 * recording which line each variable already carries. First come the mapped names, then the best
 * name match among one-bit wires for each line still free, then a check that SCLK, SDIN, SCE and
 * DC all have a signal. A step that fails writes its message into the choice's error, and the
 * later steps are skipped. Name matching grades each signal's reference against kNames, from exact
 * names down to names found after stripping punctuation, prefixes, suffixes and active-low marks.
 */
#include "replay/capture_channels.h"

#include <cctype>
#include <cstring>

#include "replay/printable.h"

namespace vitrolux {

namespace {

// One line's names: index 0 is the only name parseChannelMap accepts for the line, and the only
// one that grades 0 in nameMatch.
struct LineNames {
    CaptureLine line;
    // Our name first, then the names firmware, boards and analysers use,
    // in lower case without punctuation; null-terminated.
    const char* names[12];
};

// takeNamedLines claims lines in this order. Every alias is stored already folded because isAlias
// compares folded forms with plain equality.
constexpr LineNames kNames[] = {
    {CaptureLine::SCLK, {"sclk", "sck", "clk", "clock", "scl", "spck", nullptr}},
    {CaptureLine::SDIN, {"sdin", "din", "dn", "mosi", "sda", "data", "sdi", "si", "sdata", nullptr}},
    {CaptureLine::SCE, {"sce", "ce", "cs", "ss", "chipselect", nullptr}},
    {CaptureLine::DC, {"dc", "a0", "dcx", "cd", nullptr}},
    {CaptureLine::RES, {"res", "rst", "reset", "resx", nullptr}},
    {CaptureLine::VDD, {"vdd", "vcc", "power", "pwr", "supply", nullptr}},
};

// Words that boards and firmware put before or after a line's name.
constexpr const char* kPrefixes[] = {"pcd8544", "nokia5110", "nokia", "lcd", "display", "disp", "spi"};
constexpr const char* kSuffixes[] = {"pin", "line"};

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Case-insensitive equality: the lengths must agree, then each byte is compared through lower().
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The scoped name, such as "top.lcd.clk", or the bare reference when the variable has no scope;
// findVariable matches --map names against both.
std::string rawName(const VcdVariable& v) { return v.scope.empty() ? v.reference : v.scope + "." + v.reference; }
// For messages.
std::string fullName(const VcdVariable& v) { return printable(rawName(v)); }

// Lower case, letters and digits only: "D/C" is "dc", "CS#" is "cs".
std::string folded(const std::string& name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) out += lower(c);
    return out;
}

// rfind from position 0 can only match at position 0, so this is a prefix test.
bool startsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }
// The name must be strictly longer than the tail, so a name that is only "pin" or "line" is never
// stripped to nothing.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Plain equality, so `name` must already be folded.
bool isAlias(const LineNames& n, const std::string& name) {
    for (int k = 0; n.names[k] != nullptr; ++k)
        if (name == n.names[k]) return true;
    return false;
}

// How well a signal's name says the line: 0 our own name as it is (any
// case), 1 a usual name as it is, 2 a usual name once punctuation, common
// prefixes and suffixes and active-low marks (nCS, RSTn, CS#) are set
// aside; 3 not at all.
int nameMatch(const LineNames& n, const std::string& reference) {
    // Grades 0 and 1 compare the raw reference with case ignored, so "SCLK" and "Clk" match here
    // without folding.
    if (sameName(reference, n.names[0])) return 0;
    for (int k = 1; n.names[k] != nullptr; ++k)
        if (sameName(reference, n.names[k])) return 1;
    // The expansion is breadth-first: each form produced is expanded in turn, so marks peel off
    // one after another. Example "LCD_nCS": folding gives "lcdncs", the prefix "lcd" leaves "ncs",
    // and the leading n leaves "cs", an alias of SCE, so the grade is 2.
    std::vector<std::string> forms{folded(reference)};
    // The 32-form bound stops a name that many rules fit from growing the list without end. The
    // check runs at the start of each step, so one step can push the list slightly past 32.
    for (std::size_t i = 0; i < forms.size() && forms.size() < 32; ++i) {
        // Copied because push_back may reallocate forms, which would leave a reference into it
        // dangling.
        const std::string f = forms[i];
        for (const char* p : kPrefixes)
            if (startsWith(f, p) && f.size() > std::strlen(p)) forms.push_back(f.substr(std::strlen(p)));
        for (const char* t : kSuffixes)
            if (endsWith(f, t)) forms.push_back(f.substr(0, f.size() - std::strlen(t)));
        // Active-low marks are stripped only from forms longer than two characters, so a
        // two-letter alias such as "dn" is not cut to one letter.
        if (f.size() > 2 && f[0] == 'n') forms.push_back(f.substr(1));
        // A trailing n or b is an active-low mark: "rstn" gives "rst", and "csb" gives "cs".
        if (f.size() > 2 && (f.back() == 'n' || f.back() == 'b')) forms.push_back(f.substr(0, f.size() - 1));
    }
    for (const std::string& f : forms)
        if (isAlias(n, f)) return 2;
    return 3;
}

// The variable by that name, with or without its scopes; -1 when none, -2
// when several share it.
int findVariable(const std::vector<VcdVariable>& vars, const std::string& name) {
    // found is -1 while nothing matches, an index after one bare-reference match, and -2 after a
    // second.
    int found = -1;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        if (!sameName(vars[i].reference, name) && !sameName(rawName(vars[i]), name)) continue;
        // A full scoped match returns at once, even after earlier ambiguity. With "top.a.clk" and
        // "top.b.clk", "clk" gives -2, but "top.b.clk" gives that variable. A variable with no
        // scope has rawName equal to its reference, so it also returns here.
        if (sameName(rawName(vars[i]), name)) return static_cast<int>(i);
        found = found == -1 ? static_cast<int>(i) : -2;
    }
    return found;
}

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

// The name comes through the line's pin mask in the module pin map, not from kNames.
const char* captureLineName(CaptureLine line) {
    return moduleLine(kMaskOfLine[static_cast<int>(line)]).signal;
}

bool parseChannelMap(const std::string& text, std::vector<ChannelMapEntry>& out, std::string& error) {
    // Splits the text on commas. The loop runs while start is at most the size, so the last item,
    // which has no comma after it, is still read. Empty items from ",," or a trailing comma are
    // skipped, so an empty text gives no entries and true.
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
        // Both sides are trimmed, so " SCLK = clk " gives line "SCLK" and name "clk". The line is
        // compared case-insensitively against kNames' first names only, so an alias such as "CS"
        // is refused here.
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
            // Entries are appended in text order and duplicates are kept. out is not cleared, so
            // new entries add to whatever it already held.
            out.push_back({n.line, name});
        }
        if (!known) {
            error = "--map: unknown line '" + line + "' (SCLK, SDIN, SCE, DC, RES or VDD)";
            return false;
        }
    }
    return true;
}

namespace {

// Which line each variable carries, -1 for none: a signal is one line.
using LinesOfVariables = std::vector<int>;

// The lines that --map names; false with the error in `c`.
bool takeMappedLines(const std::vector<VcdVariable>& vars, const std::vector<ChannelMapEntry>& map,
                     ChannelChoice& c, LinesOfVariables& lineOf) {
    // Each entry claims its signal in lineOf. Mapping the same signal to the same line twice is
    // accepted, but mapping it to two lines is refused. A later entry for the same line overwrites
    // the earlier one in c.variable.
    for (const ChannelMapEntry& e : map) {
        const int i = findVariable(vars, e.name);
        const std::string item = "--map " + std::string(captureLineName(e.line)) + "=" + e.name;
        if (i == -1) {
            c.error = item + ": no such signal in the capture";
            return false;
        }
        if (i == -2) {
            c.error = item + ": several signals have that name; give its scopes too (top.lcd.clk)";
            return false;
        }
        const int other = lineOf[static_cast<std::size_t>(i)];
        if (other >= 0 && other != static_cast<int>(e.line)) {
            c.error = item + ": that signal already carries " + captureLineName(static_cast<CaptureLine>(other)) +
                      "; one signal cannot be two lines";
            return false;
        }
        c.variable[static_cast<int>(e.line)] = i;
        lineOf[static_cast<std::size_t>(i)] = static_cast<int>(e.line);
    }
    return true;
}

// The single wires whose names match line `n` best.
std::vector<int> bestNamed(const std::vector<VcdVariable>& vars, const LineNames& n) {
    // Grade 3 means no match, so starting best at 3 lets the first matching wire in. A better
    // grade clears the list and an equal grade adds to it, so every wire tied at the best grade is
    // returned. Only the reference is graded, never the scopes.
    int best = 3;
    std::vector<int> candidates;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        // Only one-bit wires are considered.
        if (vars[i].width != 1) continue;
        const int m = nameMatch(n, vars[i].reference);
        if (m == 3 || m > best) continue;
        if (m < best) candidates.clear();
        best = m;
        candidates.push_back(static_cast<int>(i));
    }
    return candidates;
}

// The lines --map left, found by their signals' names; false with the error
// in `c`.
bool takeNamedLines(const std::vector<VcdVariable>& vars, ChannelChoice& c, LinesOfVariables& lineOf) {
    for (const LineNames& n : kNames) {
        const int line = static_cast<int>(n.line);
        // Lines already given by --map are kept as mapped.
        if (c.variable[line] >= 0) continue;
        // Several equally good ones are for the user to choose between.
        const std::vector<int> candidates = bestNamed(vars, n);
        if (candidates.empty()) continue;
        if (candidates.size() > 1) {
            std::string names;
            for (int i : candidates) names += (names.empty() ? "" : ", ") + fullName(vars[static_cast<std::size_t>(i)]);
            c.error = std::string("several signals could be ") + captureLineName(n.line) + " (" + names +
                      "); choose one with --map " + captureLineName(n.line) + "=name";
            return false;
        }
        const int i = candidates.front();
        // Only the single best candidate is taken or refused; a weaker-named signal is never tried
        // in its place. It is refused when --map or an earlier line in kNames order already holds
        // it; for example, --map DC=cs leaves SCE's signal "cs" taken.
        const int other = lineOf[static_cast<std::size_t>(i)];
        if (other >= 0) {
            c.error = "--map " + std::string(captureLineName(static_cast<CaptureLine>(other))) + "=" +
                      printable(vars[static_cast<std::size_t>(i)].reference) + ": that signal is " + captureLineName(n.line) +
                      "'s by its name; one signal cannot be two lines (name " + captureLineName(n.line) +
                      "'s signal with --map too)";
            return false;
        }
        c.variable[line] = i;
        lineOf[static_cast<std::size_t>(i)] = line;
    }
    return true;
}

// The lines a replay cannot do without, when some have no signal.
void checkNeededLines(const std::vector<VcdVariable>& vars, ChannelChoice& c) {
    std::string missing;
    // RES and VDD may be missing because CaptureLines holds absent ones high.
    for (CaptureLine line : {CaptureLine::SCLK, CaptureLine::SDIN, CaptureLine::SCE, CaptureLine::DC}) {
        if (c.variable[static_cast<int>(line)] >= 0) continue;
        if (!missing.empty()) missing += ", ";
        missing += captureLineName(line);
    }
    if (missing.empty()) return;
    std::string names;
    // At most twelve signals are listed, followed by ", ..." when the capture has more.
    for (std::size_t i = 0; i < vars.size() && i < 12; ++i) names += (i ? ", " : "") + fullName(vars[i]);
    if (vars.size() > 12) names += ", ...";
    c.error = "no signal for " + missing + " (capture has: " + (names.empty() ? "none" : names) +
              "); name them with --map SCLK=name,...";
}

}  // namespace

ChannelChoice chooseChannels(const std::vector<VcdVariable>& vars, const std::vector<ChannelMapEntry>& map) {
    ChannelChoice c;
    c.variable.fill(-1);
    // Every variable starts free (-1). Both claiming steps share this table, so one signal never
    // carries two lines.
    LinesOfVariables lineOf(vars.size(), -1);
    // The && short-circuits: a failed step leaves its message, and the later steps are not run.
    if (takeMappedLines(vars, map, c, lineOf) && takeNamedLines(vars, c, lineOf))
        checkNeededLines(vars, c);
    return c;
}

}  // namespace vitrolux
