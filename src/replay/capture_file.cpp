/*
 * Opens a capture from a file, a FIFO, standard input or memory, judges its format by its first
 * four bytes, and matches its signals to the module lines. A zip signature goes to a PulseView
 * session through the opener set with setSessionOpener. Otherwise the bytes already read go into
 * the source, and startAny sends the input to a CSV reader or a VcdReader. Every successful open
 * ends in choose, which fills channels_ before play. play then feeds CaptureLines from the session
 * or from the reader's body, and the accessors ask the session when there is one and the reader
 * otherwise.
 */
#include "replay/capture_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replay/csv_capture.h"
#include "replay/printable.h"

namespace vitrolux {

namespace {

// Stays null unless setSessionOpener is called; open then answers session files with
// sessionFileHint.
SessionOpener gSessionOpener = nullptr;

bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

void setSessionOpener(SessionOpener opener) { gSessionOpener = opener; }
SessionOpener sessionOpener() { return gSessionOpener; }

std::string sessionFileHint(const std::string& path) {
    // Example: "run.sr" suggests "run.vcd", while "run.bin" suggests "run.bin.vcd".
    std::string vcd = endsWith(path, ".sr") ? path.substr(0, path.size() - 3) : path;
    vcd += ".vcd";
    return path + ": a PulseView session; convert it to a Value Change Dump with: sigrok-cli -i " + path +
           " -O vcd -o " + vcd;
}

CaptureFile::~CaptureFile() {
    if (fd_ > 0) ::close(fd_);
}

bool CaptureFile::open(const std::string& path, const std::vector<ChannelMapEntry>& map, std::string& error) {
    // "-" is standard input; a FIFO waits here for its writer.
    const bool standardInput = path == "-";
    // path_ is set before anything can fail, so every later message names "standard input" rather
    // than "-".
    path_ = standardInput ? "standard input" : path;
    fd_ = standardInput ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = path_ + ": a folder, not a capture";
        return false;
    }
    // A session file is a zip archive. The first bytes are kept, not read
    // again: a pipe cannot go back.
    std::string head(4, '\0');
    std::size_t got = 0;
    // Reads up to four bytes, retrying on EINTR and after short reads. End of file leaves a
    // shorter head, so an empty or tiny input still reaches startAny.
    while (got < head.size()) {
        const ssize_t n = ::read(fd_, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path_ + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    if (head == "PK\x03\x04") {
        const SessionOpener opener = sessionOpener();
        // Sessions are accepted only from a regular file, because the opener is given the path
        // rather than the bytes already read from fd_.
        if (!S_ISREG(st.st_mode)) {
            error = path_ + ": a PulseView session is read from a file, not from a pipe";
            return false;
        }
        if (opener == nullptr) {
            error = sessionFileHint(path);
            return false;
        }
        session_ = opener(path, error);
        if (session_ == nullptr) return false;
        return choose(map, error);
    }
    std::function<void()> beforeWait;
    // Only inputs that are not regular files get the wait hook.
    if (!S_ISREG(st.st_mode)) beforeWait = beforeWait_;
    // Copied because head is moved into the source on the next line.
    const std::string first = head;
    auto source = std::make_unique<FdSource>(fd_, std::move(head), std::move(beforeWait));
    source->stopWhen(stop_);
    source_ = std::move(source);
    return startAny(first, map, error);
}

bool CaptureFile::openText(std::string text, const std::string& name, const std::vector<ChannelMapEntry>& map,
                           std::string& error) {
    path_ = name;
    text_ = std::move(text);
    // The source is given text_'s data and size rather than the string, so the text is kept in the
    // member.
    source_ = std::make_unique<MemorySource>(text_.data(), text_.size());
    return startAny(text_.substr(0, 4), map, error);
}

bool CaptureFile::startAny(const std::string& head, const std::vector<ChannelMapEntry>& map, std::string& error) {
    if (looksLikeCsv(head)) {
        session_ = openCsvCapture(*source_, error);
        if (session_ == nullptr) {
            error = path_ + ": " + error;
            return false;
        }
        return choose(map, error);
    }
    // A dump starts with its declarations; other bytes are raw samples.
    const unsigned char c = head.empty() ? '$' : static_cast<unsigned char>(head[0]);
    if (c != '$' && !std::isspace(c)) {
        error = path_ + ": neither a Value Change Dump nor a CSV capture (raw binary samples?); convert it with: "
                        "sigrok-cli -i FILE -I binary:numchannels=8:samplerate=RATE -O vcd -o FILE.vcd";
        return false;
    }
    return start(map, error);
}

bool CaptureFile::start(const std::vector<ChannelMapEntry>& map, std::string& error) {
    reader_ = std::make_unique<VcdReader>(*source_);
    if (!reader_->readHeader()) {
        error = path_ + ": " + reader_->error();
        return false;
    }
    if (!choose(map, error)) return false;
    // Each chosen variable is watched under its line's index, the slot that
    // CaptureLines::valueChanged turns into a pin mask.
    for (int line = 0; line < kCaptureLines; ++line)
        if (channels_.variable[line] >= 0) reader_->watch(static_cast<std::size_t>(channels_.variable[line]), line);
    return true;
}

bool CaptureFile::choose(const std::vector<ChannelMapEntry>& map, std::string& error) {
    channels_ = chooseChannels(variables(), map);
    if (!channels_.error.empty()) {
        error = path_ + ": " + channels_.error;
        return false;
    }
    return true;
}

const std::vector<VcdVariable>& CaptureFile::variables() const {
    return session_ ? session_->variables() : reader_->variables();
}

std::uint64_t CaptureFile::resolutionFs() const {
    if (session_) return session_->periodFs();
    // Example: a timescale of 1,000,000 fs with a stated sample period of 4,000,000 fs gives
    // 4,000,000.
    return std::max(reader_->timescaleFs(), reader_->samplePeriodFs());
}

std::uint64_t CaptureFile::samplingFs() const {
    if (session_) return session_->periodFs();
    // Gives 0 when the dump states no sample period.
    return reader_->samplePeriodFs() == 0 ? 0 : resolutionFs();
}

std::uint64_t CaptureFile::endFs() const { return session_ ? session_->endFs() : reader_->lastTimeFs(); }

std::string CaptureFile::channelsText() const {
    std::string out;
    for (int line = 0; line < kCaptureLines; ++line) {
        if (!out.empty()) out += ' ';
        out += captureLineName(static_cast<CaptureLine>(line));
        out += '=';
        const int v = channels_.variable[line];
        // A tie is written in place of any signal.
        if (channels_.tie[line] != Tie::None) {
            out += channels_.tie[line] == Tie::Low ? "low" : "high";
            continue;
        }
        if (v < 0) {
            out += "(none)";
            continue;
        }
        const VcdVariable& var = variables()[static_cast<std::size_t>(v)];
        // Names come from the file: shown escaped, never raw to a terminal.
        out += printable(var.scope.empty() ? var.reference : var.scope + "." + var.reference);
    }
    return out;
}

bool CaptureFile::play(LineSink& out, std::string& error) {
    CaptureLines lines(out, has(CaptureLine::RES), has(CaptureLine::VDD), start_, tie(CaptureLine::SCE) == Tie::Low);
    if (session_) {
        // slots maps each variable index to its line, with -1 for variables that no line uses.
        std::vector<int> slots(variables().size(), -1);
        for (int line = 0; line < kCaptureLines; ++line)
            if (channels_.variable[line] >= 0) slots[static_cast<std::size_t>(channels_.variable[line])] = line;
        std::string why;
        const bool ok = session_->play(lines, slots, why);
        // finish runs even after a failure, so the last time stamp reached is still passed on.
        lines.finish();
        if (!ok) error = path_ + ": " + why;
        return ok;
    }
    // Stopped by a signal, the capture ends where the reading did, inside a
    // record or not.
    const bool ok = reader_->readBody(lines) || (stop_ != nullptr && *stop_ != 0);
    lines.finish();
    unknown_ = lines.unknownLevels();
    if (!ok) error = path_ + ": " + reader_->error();
    return ok;
}

}  // namespace vitrolux
