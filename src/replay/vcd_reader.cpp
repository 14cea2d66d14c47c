/*
 * Reads a Value Change Dump as a stream from a ByteSource (a file descriptor or a memory block)
 * through a 1 MiB buffer. readHeader() runs first and collects scopes, variables and the
 * timescale, plus any sample rate sigrok left in a META line or a comment. The caller then assigns
 * slots with watch(), and readBody() sends times and level changes of watched variables to a
 * VcdSink. Tokens are views into the buffer that hold only until the next token() call, because
 * refill() moves unread bytes to the buffer's start. Only the first error is kept, with its line.
 */
#include "replay/vcd_reader.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "replay/printable.h"

namespace vitrolux {

namespace {

// 1 MiB of buffer, so kMaxToken is 262144 bytes. A token near that size still leaves room for the
// rest of a refill.
constexpr std::size_t kBufferSize = 1 << 20;
// A token must fit the buffer with room to spare; longer ones are refused.
constexpr std::size_t kMaxToken = kBufferSize / 4;

// The six ASCII whitespace characters, with no dependence on locale. token() counts only '\n'
// toward the line number.
inline bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Digits only: no sign, spaces or empty text. Overflow past 2^64 - 1 is caught before each step,
// so "18446744073709551616" fails at its last digit.
bool parseUnsigned(std::string_view s, std::uint64_t& out) {
    if (s.empty()) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

// Folds VCD value letters into four levels: '0', '1', 'x' for unknown and 'z' for high impedance.
// 0 means "not a value character", which readBody uses to tell a scalar change from other records.
char levelOf(char c) {
    switch (c) {
    case '0': return '0';
    case '1': return '1';
    case 'x': case 'X': case 'u': case 'U': case '-': case 'w': case 'W': return 'x';
    case 'z': case 'Z': return 'z';
    case 'h': case 'H': return '1';  // weak drive still reads as a level
    case 'l': case 'L': return '0';
    default: return 0;
    }
}

}  // namespace

// Stopping reads as end of input (got 0, success). Bytes held from earlier are handed out before
// the descriptor is read again.
bool FdSource::read(char* into, std::size_t n, std::size_t& got) {
    if (stopped()) {
        got = 0;
        return true;
    }
    if (heldPos_ < held_.size()) {
        got = std::min(n, held_.size() - heldPos_);
        std::memcpy(into, held_.data() + heldPos_, got);
        heldPos_ += got;
        return true;
    }
    if (beforeWait_) {
        pollfd p{fd_, POLLIN, 0};
        // A zero-timeout poll only asks whether data is ready. The hook runs when nothing is, just
        // before the read that would wait.
        if (::poll(&p, 1, 0) == 0) beforeWait_();
    }
    for (;;) {
        const ssize_t r = ::read(fd_, into, n);
        if (r >= 0) {
            got = static_cast<std::size_t>(r);
            return true;
        }
        // An interrupted read is retried unless the source has been stopped meanwhile. Any other
        // read error returns false, which refill() reports as "read error".
        if (errno != EINTR) return false;
        if (stopped()) {
            got = 0;
            return true;
        }
    }
}

// Copies up to n bytes. got becomes 0 at the block's end, which the reader takes as end of input.
bool MemorySource::read(char* into, std::size_t n, std::size_t& got) {
    got = std::min(n, size_ - pos_);
    std::memcpy(into, data_ + pos_, got);
    pos_ += got;
    return true;
}

// In shortIds_, -2 marks an id never declared. parseVar() sets -1 (declared, unwatched), and
// watch() stores the slot.
VcdReader::VcdReader(ByteSource& source) : source_(source), buf_(new char[kBufferSize]) {
    for (int& s : shortIds_) s = -2;
}

// Keeps only the first error and always returns false, so callers can write `return fail(...)`.
// The cut-short message uses the record start that markRecord() saved, not the current line.
bool VcdReader::fail(const std::string& what) {
    if (!error_.empty()) return false;
    // A record that the input ends in, cut short or waiting for its $end,
    // is a file cut short whatever it would have said.
    if (cut_ || (eof_ && pos_ >= end_))
        error_ = "line " + std::to_string(recordLine_) + ", byte " + std::to_string(recordByte_) +
                 ": the file ends inside a record";
    else
        error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
}

// At most 40 bytes of the text, through printable(), so that bytes from a binary file cannot drive
// the terminal.
std::string VcdReader::quoted(std::string_view t) { return printable(t.substr(0, 40)); }

// Moves the unread tail to the buffer's start so a token split across reads becomes contiguous.
// The bytes moved past are added to dropped_ for absolute offsets. False at end of input or on a
// read error, and both set eof_.
bool VcdReader::refill() {
    if (eof_) return false;
    std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
    dropped_ += pos_;
    end_ -= pos_;
    pos_ = 0;
    std::size_t got = 0;
    if (!source_.read(buf_.get() + end_, kBufferSize - end_, got)) {
        eof_ = true;
        error_ = "read error";
        return false;
    }
    if (got == 0) eof_ = true;
    end_ += got;
    return got != 0;
}

// The next whitespace-separated token, whole in the buffer until the next
// call. False at the end of the input (or on an error, with error_ set).
bool VcdReader::token(std::string_view& out) {
    // Skips whitespace, refilling as needed. Running out here means the input ended between
    // tokens, which is not an error.
    for (;;) {
        while (pos_ < end_ && isSpace(buf_[pos_])) {
            if (buf_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ < end_) break;
        if (!refill()) return false;
    }
    std::size_t i = pos_;
    for (;;) {
        while (i < end_ && !isSpace(buf_[i])) ++i;
        // A token touching the end of the buffer may go on in the next read. Reading therefore
        // continues until whitespace or end of input. done keeps its length across the refill,
        // which resets pos_ to 0.
        if (i < end_ || eof_) break;
        const std::size_t done = i - pos_;
        if (done >= kMaxToken) return fail("token longer than " + std::to_string(kMaxToken) + " bytes");
        refill();
        if (!error_.empty()) return false;
        i = pos_ + done;
    }
    if (i - pos_ > kMaxToken) return fail("token longer than " + std::to_string(kMaxToken) + " bytes");
    // The token ran into the end of input with nothing after it. fail() then reports the file as
    // cut inside a record.
    cut_ = i == end_ && eof_;
    out = std::string_view(buf_.get() + pos_, i - pos_);
    pos_ = i;
    return true;
}

// Consumes tokens through the next $end. Reaching the end of input first is an error, unless
// token() already recorded one.
bool VcdReader::skipToEnd() {
    std::string_view t;
    while (token(t))
        if (t == "$end") return true;
    return error_.empty() ? fail("$end missing") : false;
}

// Joins the tokens, so "1 us" and "1us" read the same, and refuses more than 16 bytes. The number
// must be 1, 10 or 100: "100 ps" gives 100 × 1000 = 100000 fs per time unit.
bool VcdReader::parseTimescale() {
    // "1 us", "1us", "100 ps": one or two tokens before $end.
    std::string text;
    std::string_view t;
    for (;;) {
        if (!token(t)) return error_.empty() ? fail("$timescale without $end") : false;
        if (t == "$end") break;
        text += t;
        if (text.size() > 16) return fail("bad $timescale");
    }
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    std::uint64_t number = 0;
    if (!parseUnsigned(std::string_view(text).substr(0, digits), number) ||
        (number != 1 && number != 10 && number != 100))
        return fail("bad $timescale: " + quoted(text));
    static const struct {
        const char* unit;
        std::uint64_t fs;
    } kUnits[] = {{"s", 1000000000000000ull}, {"ms", 1000000000000ull}, {"us", 1000000000ull},
                  {"ns", 1000000ull},         {"ps", 1000ull},           {"fs", 1ull}};
    const std::string unit = text.substr(digits);
    for (const auto& u : kUnits) {
        if (unit == u.unit) {
            timescaleFs_ = number * u.fs;
            return true;
        }
    }
    return fail("bad $timescale unit: " + quoted(unit));
}

// At most 8 fields are read, and at least 4 (type, width, id, reference) are required. The width
// must be 1 to 2^20; the type and any range are not checked.
bool VcdReader::parseVar() {
    // $var type width id reference [range] $end
    std::vector<std::string> words;
    std::string_view t;
    for (;;) {
        if (!token(t)) return error_.empty() ? fail("$var without $end") : false;
        if (t == "$end") break;
        if (words.size() >= 8) return fail("$var with too many fields");
        words.emplace_back(t);
    }
    if (words.size() < 4) return fail("$var with too few fields");
    std::uint64_t width = 0;
    if (!parseUnsigned(words[1], width) || width == 0 || width > 1u << 20)
        return fail("$var with bad width " + quoted(words[1]));
    VcdVariable v;
    v.scope.reserve(64);
    for (std::size_t i = 0; i < scopes_.size(); ++i) {
        if (i != 0) v.scope += '.';
        v.scope += scopes_[i];
    }
    v.id = words[2];
    v.reference = words[3];
    // "data[3]" as one token: the range is not part of the name.
    const std::size_t bracket = v.reference.find('[');
    // A '[' at position 0 is kept, so a name that is only a range does not become empty.
    if (bracket != std::string::npos && bracket != 0) v.reference.resize(bracket);
    v.width = static_cast<int>(width);
    // An id of one ASCII character goes to the 128-entry table that readBody() indexes directly;
    // all other ids go to longIds_. -1 registers the id as declared but not watched.
    if (v.id.size() == 1 && static_cast<unsigned char>(v.id[0]) < 128) {
        shortIds_[static_cast<unsigned char>(v.id[0])] = -1;
    } else {
        longIds_.emplace(v.id, -1);
    }
    vars_.push_back(std::move(v));
    return true;
}

bool VcdReader::readHeader() {
    std::string_view t;
    while (token(t)) {
        markRecord(t);
        // The header ends with $enddefinitions and its $end. Whatever follows is left for
        // readBody().
        if (t == "$enddefinitions") return skipToEnd();
        if (t == "$timescale") {
            if (!parseTimescale()) return false;
        } else if (t == "$scope") {
            std::string_view kind, name;
            if (!token(kind) || !token(name)) return fail("$scope cut short");
            if (scopes_.size() >= 256) return fail("$scope nested too deep");
            scopes_.emplace_back(name);
            if (!skipToEnd()) return false;
        } else if (t == "$upscope") {
            if (!scopes_.empty()) scopes_.pop_back();
            if (!skipToEnd()) return false;
        } else if (t == "$var") {
            if (!parseVar()) return false;
        } else if (t == "$comment") {
            if (!parseComment()) return false;
        } else if (t == "META" && vars_.empty() && scopes_.empty()) {
            // sigrok-cli writing to standard output puts its meta data
            // first ("META samplerate: 100000"): the sampling rate.
            if (!parseMeta()) return false;
        } else if (t.size() > 1 && t[0] == '$') {
            // $date, $version, $comment and any other section we do not use.
            if (!skipToEnd()) return false;
        } else {
            return fail("unexpected '" + quoted(t) + "' in the header");
        }
    }
    if (!error_.empty()) return false;
    error_ = "line " + std::to_string(line_) + ": " +
             (vars_.empty() && line_ == 1 ? "not a Value Change Dump (empty)" : "$enddefinitions missing");
    return false;
}

// Takes the next two tokens, but only "samplerate:" with a non-zero number sets the period,
// rounded to the nearest fs: 100000 Hz gives 10000000000 fs.
bool VcdReader::parseMeta() {
    std::string_view key, value;
    if (!token(key) || !token(value)) return fail("META cut short");
    std::uint64_t hz = 0;
    if (key == "samplerate:" && parseUnsigned(value, hz) && hz != 0) samplePeriodFs_ = (1000000000000000ull + hz / 2) / hz;
    // The rest of the line, whatever it holds.
    while (pos_ < end_ || refill()) {
        if (buf_[pos_] == '\n') return true;
        ++pos_;
    }
    return error_.empty();
}

// Takes the token after "at" as a number and the token after that as its unit, Hz to GHz. "at 200
// kHz" gives 1e15 / 2e5 = 5000000000 fs (5 us). A later match overwrites an earlier one.
bool VcdReader::parseComment() {
    // sigrok writes "Acquisition with 4/13 channels at 200 kHz": the
    // sampling rate, which may be coarser than the timescale.
    std::string_view t;
    bool afterAt = false;
    double number = -1;
    for (;;) {
        if (!token(t)) return error_.empty() ? fail("$comment without $end") : false;
        if (t == "$end") return true;
        if (number > 0) {
            static const struct {
                const char* unit;
                double hz;
            } kUnits[] = {{"Hz", 1}, {"kHz", 1e3}, {"MHz", 1e6}, {"GHz", 1e9}};
            for (const auto& u : kUnits)
                if (t == u.unit) samplePeriodFs_ = static_cast<std::uint64_t>(1e15 / (number * u.hz) + 0.5);
            number = -1;
        }
        if (afterAt) {
            const std::string text(t.substr(0, 32));
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // The whole token, up to 32 bytes, must be a number greater than 0 and below 1e13;
            // anything else is not taken as a rate.
            if (end != text.c_str() && *end == 0 && v > 0 && v < 1e13) number = v;
        }
        afterAt = t == "at";
    }
}

// Remembers where the current record began: its line, and its absolute byte offset (bytes dropped
// by earlier refills plus the token's place in the buffer). fail() reports this place for input
// cut short.
void VcdReader::markRecord(std::string_view t) {
    recordLine_ = line_;
    recordByte_ = dropped_ + static_cast<std::uint64_t>(t.data() - buf_.get());
}

// Points the variable's id at `slot`. An index past the variables is ignored, and variables
// sharing an id share the last slot given.
void VcdReader::watch(std::size_t index, int slot) {
    if (index >= vars_.size()) return;
    const std::string& id = vars_[index].id;
    if (id.size() == 1 && static_cast<unsigned char>(id[0]) < 128)
        shortIds_[static_cast<unsigned char>(id[0])] = slot;
    else
        longIds_[id] = slot;
}

// Returns -2 for an undeclared id, -1 for one declared but not watched, and otherwise the slot.
int VcdReader::slotOf(std::string_view id) {
    if (id.size() == 1 && static_cast<unsigned char>(id[0]) < 128)
        return shortIds_[static_cast<unsigned char>(id[0])];
    const auto it = longIds_.find(std::string(id));
    return it == longIds_.end() ? -2 : it->second;
}

// Times are scaled by timescaleFs_ and must never decrease; equal times are allowed. $ keywords
// other than $comment are passed over. Scalars map through levelOf(). A 'b' vector reports only
// its last character, and an 'r' real only consumes its id.
bool VcdReader::readBody(VcdSink& sink) {
    std::string_view t;
    bool anyTime = false;
    while (token(t)) {
        markRecord(t);
        const char c = t[0];
        if (c == '#') {
            std::uint64_t units = 0;
            if (!parseUnsigned(t.substr(1), units)) return fail("bad time '" + quoted(t) + "'");
            // Checked before multiplying so the femtosecond time fits 64 bits. With a 1 us
            // timescale (1e9 fs) the largest time is about 1.8e10 units.
            if (units > std::numeric_limits<std::uint64_t>::max() / timescaleFs_)
                return fail("time " + quoted(t) + " too large");
            const std::uint64_t fs = units * timescaleFs_;
            if (anyTime && fs < lastFs_) return fail("time goes backwards at " + quoted(t));
            anyTime = true;
            lastFs_ = fs;
            sink.timeReached(fs);
            continue;
        }
        if (c == '$') {
            // $dumpvars, $dumpall, $dumpon, $dumpoff and their $end bracket
            // only group changes; a $comment is skipped whole.
            if (t == "$comment") {
                if (!skipToEnd()) return false;
            }
            continue;
        }
        const char level = levelOf(c);
        if (level != 0) {
            if (t.size() < 2) return fail("value without identifier");
            const int slot = slotOf(t.substr(1));
            if (slot >= 0)
                sink.valueChanged(slot, level);
            else if (slot == -2)
                ++undeclared_;
            continue;
        }
        if (c == 'b' || c == 'B' || c == 'r' || c == 'R') {
            const char last = t.back();
            std::string_view id;
            if (!token(id)) return fail("vector value without identifier");
            const int slot = slotOf(id);
            if (slot == -2) {
                ++undeclared_;
            } else if (slot >= 0 && (c == 'b' || c == 'B')) {
                // The last character is the least significant bit, so a watched one-bit vector
                // "b1" gives '1'. A bare "b" or an unknown letter is an error.
                const char bit = t.size() > 1 ? levelOf(last) : 0;
                if (bit == 0) return fail("bad vector value '" + quoted(t) + "'");
                sink.valueChanged(slot, bit);
            }
            continue;
        }
        return fail("unexpected '" + quoted(t) + "'");
    }
    // The end of input ends the body. The result is false only when token() or a read recorded an
    // error.
    return error_.empty();
}

}  // namespace vitrolux
