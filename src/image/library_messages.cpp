/*
 * Gathers diagnostic text from libraries into one mutex-guarded string, which takeLibraryMessages
 * hands out and empties. keepLibraryMessages sends Qt's log messages there. A StderrKept object
 * redirects stderr into a memory file while it lives, and on destruction restores stderr and keeps
 * each captured line. Lines are trimmed, lose libpng's prefix and are kept only once.
 */
#include "image/library_messages.h"

#include <QString>
#include <QtGlobal>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace vitrolux {

namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

std::string& kept() {
    static std::string text;
    return text;
}

void keepLine(std::string line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0) line.pop_back();
    // "libpng error: Read Error" says which library; the reason is the rest.
    for (const char* prefix : {"libpng error: ", "libpng warning: "})
        if (line.rfind(prefix, 0) == 0) line.erase(0, std::char_traits<char>::length(prefix));
    if (line.empty()) return;
    const std::lock_guard<std::mutex> guard(lock());
    std::string& text = kept();
    // Decoders repeat themselves for each row; once is enough.
    if (text.find(line) != std::string::npos) return;
    // Kept lines are joined with "; ". The duplicate test matches substrings, so a line already
    // contained in a longer kept line is dropped too.
    text += (text.empty() ? "" : "; ") + line;
}

void keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    keepLine(message.trimmed().toStdString());
}

}  // namespace

void keepLibraryMessages() { qInstallMessageHandler(keep); }

StderrKept::StderrKept() {
    // Flushing first sends text that is already buffered to the real stderr rather than into the
    // capture.
    std::fflush(stderr);
    file_ = ::memfd_create("vitrolux-stderr", MFD_CLOEXEC);
    saved_ = file_ >= 0 ? ::dup(STDERR_FILENO) : -1;
    // If any step fails, saved_ is -1 and stderr stays as it was. The destructor then only closes
    // the memory file.
    if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
    }
}

StderrKept::~StderrKept() {
    std::fflush(stderr);
    if (saved_ >= 0) {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        std::string text;
        char buffer[4096];
        ::lseek(file_, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            keepLine(text.substr(start, end - start));
            start = end + 1;
        }
    }
    if (file_ >= 0) ::close(file_);
}

std::string takeLibraryMessages() {
    const std::lock_guard<std::mutex> guard(lock());
    std::string text;
    text.swap(kept());
    return text;
}

}  // namespace vitrolux
