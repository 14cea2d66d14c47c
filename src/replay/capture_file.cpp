#include "replay/capture_file.h"

#include <cerrno>
#include <cstring>

namespace vitrolux {

namespace {

bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

std::string sessionFileHint(const std::string& path) {
    std::string vcd = endsWith(path, ".sr") ? path.substr(0, path.size() - 3) : path;
    vcd += ".vcd";
    return path + ": a PulseView session; convert it to a Value Change Dump with: sigrok-cli -i " + path +
           " -O vcd -o " + vcd;
}

CaptureFile::~CaptureFile() {
    if (file_ != nullptr) std::fclose(file_);
}

bool CaptureFile::open(const std::string& path, const std::vector<ChannelMapEntry>& map, std::string& error) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // A session file is a zip archive.
    char magic[4] = {};
    const std::size_t got = std::fread(magic, 1, 4, file_);
    if (got == 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0) {
        error = sessionFileHint(path);
        return false;
    }
    std::rewind(file_);
    source_ = std::make_unique<FileSource>(file_);
    return start(map, error);
}

bool CaptureFile::openText(std::string text, const std::string& name, const std::vector<ChannelMapEntry>& map,
                           std::string& error) {
    path_ = name;
    text_ = std::move(text);
    source_ = std::make_unique<MemorySource>(text_.data(), text_.size());
    return start(map, error);
}

bool CaptureFile::start(const std::vector<ChannelMapEntry>& map, std::string& error) {
    reader_ = std::make_unique<VcdReader>(*source_);
    if (!reader_->readHeader()) {
        error = path_ + ": " + reader_->error();
        return false;
    }
    channels_ = chooseChannels(reader_->variables(), map);
    if (!channels_.error.empty()) {
        error = path_ + ": " + channels_.error;
        return false;
    }
    for (int line = 0; line < kCaptureLines; ++line)
        if (channels_.variable[line] >= 0) reader_->watch(static_cast<std::size_t>(channels_.variable[line]), line);
    return true;
}

std::string CaptureFile::channelsText() const {
    std::string out;
    for (int line = 0; line < kCaptureLines; ++line) {
        if (!out.empty()) out += ' ';
        out += captureLineName(static_cast<CaptureLine>(line));
        out += '=';
        const int v = channels_.variable[line];
        if (v < 0) {
            out += "(none)";
            continue;
        }
        const VcdVariable& var = reader_->variables()[static_cast<std::size_t>(v)];
        out += var.scope.empty() ? var.reference : var.scope + "." + var.reference;
    }
    return out;
}

bool CaptureFile::play(LineSink& out, std::string& error) {
    CaptureLines lines(out, has(CaptureLine::RES), has(CaptureLine::VDD));
    const bool ok = reader_->readBody(lines);
    lines.finish();
    unknown_ = lines.unknownLevels();
    if (!ok) error = path_ + ": " + reader_->error();
    return ok;
}

}  // namespace vitrolux
