/*
 * Reads a digital CSV export as a CaptureSession, pulling lines from a ByteSource through one
 * buffer. openCsvCapture runs readHeader, which reads comment and header lines up to the first
 * all-numeric row and keeps that row. It then names the columns and takes the sampling period from
 * a rate line, or else from the smallest time step, reading up to 4096 rows ahead. play() then
 * feeds the kept row, the rows read ahead and the rest of the source through row(), which stamps
 * each row and reports level changes.
 */
#include "replay/csv_capture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "replay/printable.h"

namespace vitrolux {

namespace {

// Femtoseconds per second: a rate of 24 MHz gives a period of 10^15 / 24000000 = 41666666 fs, with
// the remainder dropped.
constexpr std::uint64_t kFsPerSecond = 1000000000000000ull;

// Strips surrounding whitespace, then one pair of enclosing double quotes, so ` "D0" ` becomes D0;
// whitespace inside the quotes stays.
std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    std::string out = s.substr(a, b - a);
    if (out.size() >= 2 && out.front() == '"' && out.back() == '"') out = out.substr(1, out.size() - 2);
    return out;
}

// Splits on every separator with no regard for quotes: n separators give n + 1 trimmed fields, and
// an empty line gives one empty field.
std::vector<std::string> fields(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::size_t a = 0;
    for (;;) {
        const std::size_t b = line.find(separator, a);
        out.push_back(trimmed(line.substr(a, b == std::string::npos ? std::string::npos : b - a)));
        if (b == std::string::npos) return out;
        a = b + 1;
    }
}

// Lowers only `s`, so `head` must be written in lower case; an `s` shorter than `head` fails.
bool lowerStarts(const std::string& s, const char* head) {
    std::size_t i = 0;
    for (; head[i] != '\0'; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != head[i]) return false;
    return true;
}

// "0.000001250" seconds, or "-1.5e-6", in femtoseconds from `origin`
// (negative times come before a trigger). False when it is no number.
bool secondsFs(const std::string& text, long double& seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    seconds = std::strtold(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

// "24 MHz", "1000000": a rate in hertz; 0 when none.
std::uint64_t rateHz(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !(value > 0)) return 0;
    std::string unit = trimmed(end);
    double scale = 1;
    if (lowerStarts(unit, "ghz")) scale = 1e9;
    else if (lowerStarts(unit, "mhz")) scale = 1e6;
    else if (lowerStarts(unit, "khz")) scale = 1e3;
    // Rounds to the nearest hertz; an unknown unit or none leaves the value in hertz, so "1000000"
    // gives 1000000.
    return static_cast<std::uint64_t>(value * scale + 0.5);
}

// Holds the read position and the state row() carries from row to row; the ByteSource is held by
// reference and read again by play(), so it must outlive the capture.
class CsvCapture : public CaptureSession {
public:
    explicit CsvCapture(ByteSource& source) : source_(source) {}

    bool readHeader(std::string& error);
    const std::vector<VcdVariable>& variables() const override { return vars_; }
    std::uint64_t periodFs() const override { return periodFs_; }
    bool play(VcdSink& sink, const std::vector<int>& slotOfVariable, std::string& error) override;
    std::uint64_t endFs() const override { return endFs_; }

private:
    bool nextLine(std::string& line);
    // The comment and header lines, up to the first row of levels.
    bool readHeaderLines(std::vector<std::string>& commentNames, std::vector<std::string>& header,
                         std::string& error);
    void nameColumns(std::size_t columns, const std::vector<std::string>& header,
                     const std::vector<std::string>& commentNames);
    std::uint64_t smallestTimeStepFs();
    bool fail(const std::string& what, std::string& error) const {
        error = "line " + std::to_string(line_) + ": " + what;
        return false;
    }
    bool row(const std::string& line, VcdSink* sink, const std::vector<int>* slots, std::string& error);

    ByteSource& source_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool eof_ = false;
    std::uint64_t line_ = 0;
    char separator_ = ',';
    std::vector<VcdVariable> vars_;
    std::vector<int> columnOf_;  // the CSV column of each variable
    int timeColumn_ = -1;
    std::uint64_t periodFs_ = 0;
    std::string firstRow_;       // the first row of levels, read with the header
    std::vector<std::string> ahead_;  // rows read ahead to find the sampling step
    std::uint64_t rows_ = 0;
    bool haveOrigin_ = false;
    long double origin_ = 0;     // the first row's time, in seconds
    std::uint64_t lastRowFs_ = 0;
    // Last level of each CSV column, indexed by column rather than by variable; it starts as '?',
    // so the first row reports every watched variable.
    std::vector<char> levels_;
    std::uint64_t endFs_ = 0;
};

bool CsvCapture::nextLine(std::string& line) {
    for (;;) {
        const std::size_t nl = buffer_.find('\n', pos_);
        if (nl != std::string::npos || eof_) {
            if (pos_ >= buffer_.size() && eof_) return false;
            const std::size_t end = nl == std::string::npos ? buffer_.size() : nl;
            line = buffer_.substr(pos_, end - pos_);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            pos_ = end + 1;
            ++line_;
            // Drops consumed text once more than 64 KiB of it lies before the read position, so
            // the buffer stays near the size of the unread part.
            if (pos_ > 65536) {
                buffer_.erase(0, pos_);
                pos_ = 0;
            }
            return true;
        }
        char chunk[65536];
        std::size_t got = 0;
        if (!source_.read(chunk, sizeof chunk, got) || got == 0) eof_ = true;
        buffer_.append(chunk, got);
        // More than 1 MiB without a newline is treated as the end, so such a line comes back whole
        // instead of the buffer growing further.
        if (buffer_.size() - pos_ > (1u << 20) && buffer_.find('\n', pos_) == std::string::npos) eof_ = true;
    }
}

bool CsvCapture::readHeader(std::string& error) {
    std::vector<std::string> commentNames, header;
    if (!readHeaderLines(commentNames, header, error)) return false;
    if (firstRow_.empty() && header.empty()) return fail("no rows of levels in the CSV capture", error);
    // The column count comes from the first row when there is one, else from the header; every
    // later row must have exactly this many fields.
    const std::size_t columns = firstRow_.empty() ? header.size() : fields(firstRow_, separator_).size();
    nameColumns(columns, header, commentNames);
    if (timeColumn_ < 0 && periodFs_ == 0)
        return fail("a CSV capture without a time column or a sample rate (\"; Samplerate: 24 MHz\")", error);
    levels_.assign(columns, '?');
    if (timeColumn_ >= 0 && periodFs_ == 0 && !firstRow_.empty()) periodFs_ = smallestTimeStepFs();
    return true;
}

bool CsvCapture::readHeaderLines(std::vector<std::string>& commentNames, std::vector<std::string>& header,
                                 std::string& error) {
    std::string line;
    while (nextLine(line)) {
        const std::string t = trimmed(line);
        if (t.empty()) continue;
        if (t.front() == ';') {
            // sigrok's comments: "; Channels (4/8): D0, D1", "; Samplerate: 24 MHz".
            const std::string c = trimmed(t.substr(1));
            if (lowerStarts(c, "size:") || lowerStarts(c, "rate:"))
                return fail("an OpenBench Logic Sniffer (OLS) export, which replay does not read; export the "
                            "capture as a Value Change Dump instead: sigrok-cli -i CAPTURE -O vcd -o FILE.vcd",
                            error);
            const std::size_t colon = c.find(':');
            if (lowerStarts(c, "channels") && colon != std::string::npos) commentNames = fields(c.substr(colon + 1), ',');
            if (lowerStarts(c, "samplerate") && colon != std::string::npos)
                if (const std::uint64_t hz = rateHz(trimmed(c.substr(colon + 1)))) periodFs_ = kFsPerSecond / hz;
            continue;
        }
        if (lowerStarts(t, "meta samplerate:")) {
            // 16 is the length of "meta samplerate:"; this rate and a comment rate both set the
            // period, and whichever comes last wins.
            if (const std::uint64_t hz = rateHz(trimmed(t.substr(16)))) periodFs_ = kFsPerSecond / hz;
            continue;
        }
        if (t.find(',') == std::string::npos && t.find(';') == std::string::npos)
            return fail("unexpected '" + printable(t.substr(0, t.find(' '))) +
                            "': neither a Value Change Dump nor a CSV capture",
                        error);
        if (t.find(',') == std::string::npos) separator_ = ';';
        const std::vector<std::string> f = fields(t, separator_);
        const bool numbers = std::all_of(f.begin(), f.end(), [](const std::string& v) {
            long double x = 0;
            return secondsFs(v, x);
        });
        // The first line whose every field parses as a number is the first row of levels; each
        // earlier non-numeric line replaces the header, so the last one names the columns.
        if (numbers) {
            firstRow_ = t;
            break;
        }
        header = f;
    }
    return true;
}

// Names: the header's, or sigrok's channel comment where the header row
// holds only units ("logic") or sample numbers.
void CsvCapture::nameColumns(std::size_t columns, const std::vector<std::string>& header,
                             const std::vector<std::string>& commentNames) {
    // Header cells starting with "time" mark the time column (the last such wins), and "samples"
    // cells are dropped; every other column becomes a variable in column order.
    for (std::size_t i = 0; i < columns; ++i) {
        const std::string h = i < header.size() ? header[i] : "";
        if (lowerStarts(h, "time")) {
            timeColumn_ = static_cast<int>(i);
            continue;
        }
        if (lowerStarts(h, "samples")) continue;
        columnOf_.push_back(static_cast<int>(i));
    }
    // The comment's names are used only when their count matches the variables and every header
    // cell is empty, "logic" or "samples"; an absent header passes.
    const bool useComment = !commentNames.empty() && commentNames.size() == columnOf_.size() &&
                            std::all_of(header.begin(), header.end(), [](const std::string& h) {
                                return h.empty() || lowerStarts(h, "logic") || lowerStarts(h, "samples");
                            });
    for (std::size_t k = 0; k < columnOf_.size(); ++k) {
        const std::size_t column = static_cast<std::size_t>(columnOf_[k]);
        std::string name = useComment ? commentNames[k] : column < header.size() ? header[column] : "";
        // Unnamed columns take D and the variable's index, so the third variable becomes D2
        // whatever its column.
        if (name.empty()) name = "D" + std::to_string(k);
        vars_.push_back({"", name, std::to_string(column), 1});
    }
}

// Rows of a time column are changes: the smallest step among the first few
// thousand is at most a few sampling periods, and taken as the sampling
// period it can only leave more undecided. The rows read stay ahead.
std::uint64_t CsvCapture::smallestTimeStepFs() {
    long double previous = 0, smallest = 0;
    secondsFs(fields(firstRow_, separator_)[static_cast<std::size_t>(timeColumn_)], previous);
    std::string line;
    // Up to 4096 non-blank, non-comment lines are stored in ahead_ whatever their content, so
    // play() still judges each of them.
    while (ahead_.size() < 4096 && nextLine(line)) {
        const std::string t = trimmed(line);
        if (t.empty() || t.front() == ';') continue;
        ahead_.push_back(t);
        const std::vector<std::string> f = fields(t, separator_);
        long double now = 0;
        // A short row or an unparsable time ends the estimate; that row stays in ahead_, where
        // play() reports it.
        if (f.size() <= static_cast<std::size_t>(timeColumn_) ||
            !secondsFs(f[static_cast<std::size_t>(timeColumn_)], now))
            break;
        // Only forward steps count, so repeated or backward times do not shrink the estimate;
        // times 0, 1e-6 and 3e-6 s give steps of 1e-6 and 2e-6, and a period of 1000000000 fs.
        if (now > previous && (smallest == 0 || now - previous < smallest)) smallest = now - previous;
        previous = now;
    }
    return static_cast<std::uint64_t>(smallest * static_cast<long double>(kFsPerSecond) + 0.5L);
}

bool CsvCapture::row(const std::string& line, VcdSink* sink, const std::vector<int>* slots, std::string& error) {
    const std::vector<std::string> f = fields(line, separator_);
    if (f.size() != levels_.size())
        return fail(std::to_string(f.size()) + " fields where the header has " + std::to_string(levels_.size()),
                    error);
    std::uint64_t fs = 0;
    if (timeColumn_ >= 0) {
        long double seconds = 0;
        if (!secondsFs(f[static_cast<std::size_t>(timeColumn_)], seconds))
            return fail("'" + printable(f[static_cast<std::size_t>(timeColumn_)]) + "' is no time in seconds", error);
        // The first row's time is the origin, so a capture that starts at a negative pre-trigger
        // time is shifted to 0.
        if (!haveOrigin_) origin_ = seconds, haveOrigin_ = true;
        // For example, origin -1.5e-6 s and a row at 0.5e-6 s give 2e-6 * 10^15 = 2000000000 fs.
        const long double from = (seconds - origin_) * static_cast<long double>(kFsPerSecond);
        // A time before the origin, or one beyond a 64-bit femtosecond count, stops the play.
        if (from < 0 || from >= 18446744073709551615.0L) return fail("time out of order or past 5 hours", error);
        fs = static_cast<std::uint64_t>(from + 0.5L);
        if (rows_ != 0 && fs < lastRowFs_) return fail("time goes back", error);
    } else {
        // Without a time column, rows are stamped at multiples of the period; the division guards
        // the product against overflow, and readHeader has ensured periodFs_ is nonzero.
        if (rows_ > UINT64_MAX / periodFs_) return fail("capture past 5 hours", error);
        fs = rows_ * periodFs_;
    }
    ++rows_;
    lastRowFs_ = endFs_ = fs;
    if (sink != nullptr) sink->timeReached(fs);
    for (std::size_t k = 0; k < columnOf_.size(); ++k) {
        const std::string& v = f[static_cast<std::size_t>(columnOf_[k])];
        long double x = 0;
        if (!secondsFs(v, x)) return fail("'" + printable(v) + "' is no level", error);
        // Any nonzero number reads as high, so 0.0 gives 0 while 3 or -1 give 1.
        const char level = x != 0 ? '1' : '0';
        char& last = levels_[static_cast<std::size_t>(columnOf_[k])];
        if (level == last) continue;
        last = level;
        // Slots are indexed by variable and levels by CSV column; a slot of -1 or a null sink
        // updates the level without reporting it.
        const int slot = slots != nullptr ? (*slots)[k] : -1;
        if (sink != nullptr && slot >= 0) sink->valueChanged(slot, level);
    }
    return true;
}

bool CsvCapture::play(VcdSink& sink, const std::vector<int>& slotOfVariable, std::string& error) {
    // Rows go in file order: the row found by the header scan, then the rows read ahead for the
    // period, then the rest of the source.
    if (!firstRow_.empty() && !row(firstRow_, &sink, &slotOfVariable, error)) return false;
    for (const std::string& t : ahead_)
        if (!row(t, &sink, &slotOfVariable, error)) return false;
    ahead_.clear();
    std::string line;
    while (nextLine(line)) {
        const std::string t = trimmed(line);
        if (t.empty() || t.front() == ';' || lowerStarts(t, "meta ")) continue;
        if (!row(t, &sink, &slotOfVariable, error)) return false;
    }
    return true;
}

}  // namespace

// Decides on the first non-space character only: a comment, a quote, a letter, a digit or a minus
// sign; empty or all-space text is no CSV.
bool looksLikeCsv(const std::string& head) {
    for (char c : head) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        return c == ';' || c == '"' || std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    }
    return false;
}

std::unique_ptr<CaptureSession> openCsvCapture(ByteSource& source, std::string& error) {
    auto capture = std::make_unique<CsvCapture>(source);
    if (!capture->readHeader(error)) return nullptr;
    return capture;
}

}  // namespace vitrolux
