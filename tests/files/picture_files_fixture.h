// Picture files' tests: a folder of their own per test, whole-file reads
// and writes, a user that permissions bind, and the pictures they save.
#pragma once

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/picture_file.h"
#include "test_folder.h"

namespace vitrolux::testing {

// A fresh folder per test under the temp folder, removed with everything
// in it; open to all, since some tests read in it as another user (the
// test's own folder is not).
class TempDir {
public:
    TempDir() {
        std::string name = ::testing::TempDir() + "vitrolux-files-XXXXXX";
        if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << name;
        path_ = name;
        ::chmod(path_.c_str(), 0755);
    }
    ~TempDir() {
        ::chmod(path_.c_str(), 0755);
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        if (DIR* d = ::opendir(path_.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    out.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string asString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

inline void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Root ignores file permissions; for the length of a test the file system
// checks run as "nobody" instead, so read-only really means read-only.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (::geteuid() == 0) {
            ::setfsuid(65534);
            ::setfsgid(65534);
        }
    }
    ~AsOrdinaryUser() {
        if (::geteuid() == 0) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
};

inline PixelGrid gridWithDark(std::initializer_list<std::pair<int, int>> cells) {
    PixelGrid grid{};
    for (auto [x, y] : cells) grid[cellIndex(x, y)] = 1;
    return grid;
}

inline PixelGrid fullDark() {
    PixelGrid grid;
    grid.fill(1);
    return grid;
}

// A folder holding a former picture and listing that a failed save must
// leave as they were.
class FormerFilesKept : public ::testing::Test {
protected:
    void SetUp() override {
        writeAll(dir / "a.ima", "former picture");
        writeAll(dir / "a.txt", "former listing");
    }
    void expectFormerFilesIntact() {
        EXPECT_EQ(readAll(dir / "a.ima"), "former picture");
        EXPECT_EQ(readAll(dir / "a.txt"), "former listing");
    }
    TempDir dir;
};

}  // namespace vitrolux::testing
