// Files of a test's own: a folder made for this process at first use under
// the temp folder and removed when the process ends. ctest runs each test
// in a process of its own, so two tests, two builds or two users running
// the tests at once never share a file name.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vitrolux::testing {

inline const std::string& testFolder() {
    static const std::string folder = [] {
        std::string name = ::testing::TempDir() + "vitrolux-test-XXXXXX";
        if (::mkdtemp(name.data()) == nullptr) {
            std::perror(name.c_str());
            std::abort();
        }
        static const std::string made = name;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return name + "/";
    }();
    return folder;
}

// A path in the test's own folder.
inline std::string testPath(const std::string& name) { return testFolder() + name; }

// A fresh, empty folder inside the test's own folder, for a fixture that
// needs a tree of its own; numbered, so that no test's name (a
// parameterised one holds a '/') ever becomes a path. Removed with the rest.
inline std::filesystem::path newTestFolder() {
    static int made = 0;
    const std::filesystem::path folder = testFolder() + "tree-" + std::to_string(++made);
    std::filesystem::create_directory(folder);
    return folder;
}

}  // namespace vitrolux::testing
