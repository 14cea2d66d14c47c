/*
 * Keeps the folder of replay --frames. open clears the folder and starts frames.txt, add is called
 * once per frame in time order, and close reports whether frames.txt was closed cleanly. The last
 * picture written and its file name are kept, so a frame equal to the one before reuses that file.
 */
#include "cli/frame_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/png_file.h"
#include "replay/time_text.h"

namespace vitrolux {

namespace {

// "frame-00001.png" and the like, as add() names them.
bool isFramePicture(const char* name) {
    unsigned number = 0;
    int end = 0;
    // %n records how far the scan got. "frame-00001.png" ends at 15, so a shorter number or any
    // trailing text does not match.
    return std::sscanf(name, "frame-%5u.png%n", &number, &end) == 1 && end == 15 && name[end] == '\0';
}

}  // namespace

FrameFolder::~FrameFolder() {
    if (list_ >= 0) ::close(list_);
}

bool FrameFolder::open(const std::string& dir, std::string& error) {
    dir_ = dir;
    struct stat st {};
    // A path that stat cannot find is created. The next check also refuses a path that exists as a
    // file rather than a folder.
    if (::stat(dir.c_str(), &st) != 0 && ::mkdir(dir.c_str(), 0777) != 0) {
        error = "--frames " + dir + ": " + std::strerror(errno);
        return false;
    }
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "--frames " + dir + ": not a folder";
        return false;
    }
    // Only names that isFramePicture matches are removed; other files in the folder stay.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (isFramePicture(e->d_name)) ::unlink((dir + "/" + e->d_name).c_str());
        ::closedir(d);
    }
    const std::string path = dir + "/frames.txt";
    list_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    if (list_ < 0) error = path + ": " + std::strerror(errno);
    return list_ >= 0;
}

bool FrameFolder::add(const RgbImage& picture, std::uint64_t fs, std::string& error) {
    // The first frame always writes a PNG, and later frames only when the picture changed. Three
    // frames whose second equals the first write frame-00001.png, list it twice, then write
    // frame-00002.png.
    if (written_ == 0 || picture != last_) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(written_ + 1));
        if (!writePng(dir_ + "/" + name, picture, error)) return false;
        ++written_;
        last_ = picture;
        lastName_ = name;
    }
    return append(lastName_ + "  " + formatTime(fs) + "\n", error);
}

bool FrameFolder::append(const std::string& line, std::string& error) {
    std::size_t done = 0;
    // write may take only part of the line. The loop resumes where it stopped, retries on EINTR,
    // and treats a write of 0 bytes as a failure.
    while (done < line.size()) {
        const ssize_t n = ::write(list_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = dir_ + "/frames.txt: " + (n < 0 ? std::strerror(errno) : "cannot be written");
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool FrameFolder::close(std::string& error) {
    if (list_ < 0) return true;
    const bool ok = ::close(list_) == 0;
    // Cleared before reporting, so the destructor does not close the descriptor again.
    list_ = -1;
    if (!ok) error = dir_ + "/frames.txt: " + std::strerror(errno);
    return ok;
}

}  // namespace vitrolux
