// Any bytes as a picture file: the load either gives a whole picture that
// saves back to the same bytes, or reports a short file and leaves the grid
// alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "files/io_error_text.h"
#include "files/picture_file.h"

#include "fuzz_check.h"

using namespace vitrolux;

namespace {

std::string scratchFile() {
    // The path is built once and reused; the process id keeps parallel fuzzing processes from
    // sharing a file, under TMPDIR if set, else /tmp.
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir ? dir : "/tmp") + "/vitrolux_fuzz_" + std::to_string(getpid()) +
               ".ima";
    }();
    return path;
}

void check(bool condition, const char* what) { fuzzCheck(condition, "picture_load_fuzz", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchFile();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    // An empty input still leaves an empty file, so the load sees zero bytes rather than a missing
    // file.
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    PixelGrid grid;
    // A nonzero pattern means any write by a failed load shows up in the comparison with `before`.
    grid.fill(0x5A5A5A5A);
    const PixelGrid before = grid;
    const int error = loadPictureFile(path, grid);
    // The file is removed before the checks, because a failed check aborts and would leave it
    // behind.
    std::remove(path.c_str());

    // Every input shorter than one picture file must fail without touching the grid.
    if (size < kPictureFileBytes) {
        check(error == ioerr::kReadPastEnd, "a short file must report reading past the end");
        check(grid == before, "a short file must leave the grid as it was");
        return 0;
    }
    check(error == ioerr::kNone, "a whole picture must load");
    // Only the first kPictureFileBytes of the input are compared, so bytes past one picture are
    // ignored.
    const std::vector<std::uint8_t> saved = pictureFileBytes(grid);
    check(std::memcmp(saved.data(), data, kPictureFileBytes) == 0,
          "a loaded picture must save back to the same bytes");
    const std::string listing = pictureListing(grid);
    // The listing's length is fixed for any cell values, including the pattern-free grids that
    // random input gives.
    check(listing.size() == kListingBytes, "the listing must keep its size for any cells");
    return 0;
}
