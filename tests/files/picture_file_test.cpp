/*
 * Tests the picture file layer: names for a picture and its listing, the picture bytes and text
 * listing, saving both files and loading a picture back. Saves go through a SaveFaults hook called
 * before each system call, which KillAtCall and FailNthCall use to end the process or fail one
 * call. TempDir gives each test its own folder, and AsOrdinaryUser makes root's file checks obey
 * permissions. On every failure the save tests expect whole former or whole new files, the
 * matching ioerr number, and no temporary file left behind.
 */
#include "files/picture_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/io_error_text.h"
#include "case_name.h"

namespace vitrolux {
namespace {

// A fresh folder per test, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place, so the name must be a writable buffer.
        char name[] = "/tmp/vitrolux_files_XXXXXX";
        // The folder is created 0700. The chmod after it widens this to 0755 so the nobody
        // identity of AsOrdinaryUser can still reach files inside.
        path_ = ::mkdtemp(name);
        ::chmod(path_.c_str(), 0755);
    }
    // Restores write and search rights first. A test may leave the folder at 0555, and rm -rf
    // could not remove its files then.
    ~TempDir() {
        ::chmod(path_.c_str(), 0755);
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    // Lists the folder's names without . and .., hidden temporaries included. They are sorted so
    // tests can compare against a fixed list.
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

// A missing or unreadable file reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Root ignores file permissions; for the length of a test the file system
// checks run as "nobody" instead, so read-only really means read-only.
class AsOrdinaryUser {
public:
    // setfsuid changes only the identity used for file access checks, and only when the effective
    // user is root. Otherwise nothing changes.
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

// Sets each listed cell to 1; every other cell stays 0.
PixelGrid gridWithDark(std::initializer_list<std::pair<int, int>> cells) {
    PixelGrid grid{};
    for (auto [x, y] : cells) grid[cellIndex(x, y)] = 1;
    return grid;
}

PixelGrid fullDark() {
    PixelGrid grid;
    grid.fill(1);
    return grid;
}

// --- names -------------------------------------------------------------

struct NameCase {
    const char* chosen;
    const char* picture;
    const char* listing;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.chosen; }

class PictureNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PictureNames, ExtensionRuleAndListingName) {
    const NameCase& c = GetParam();
    const std::string picture = pictureFileName(c.chosen);
    EXPECT_EQ(picture, c.picture);
    EXPECT_EQ(listingFileName(picture), c.listing);
}

// A chosen name keeps its extension only when that has exactly three characters; otherwise .ima is
// appended. The listing name drops the last three characters of the picture's own name and adds
// txt. So x.ima becomes x.txt, and x.éab also becomes x.txt.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureNames,
    ::testing::Values(NameCase{"/d/x", "/d/x.ima", "/d/x.txt"},
                      NameCase{"/d/x.ima", "/d/x.ima", "/d/x.txt"},
                      NameCase{"/d/x.bmp", "/d/x.bmp", "/d/x.txt"},
                      NameCase{"/d/x.IMA", "/d/x.IMA", "/d/x.txt"},
                      NameCase{"/d/x.ab", "/d/x.ab.ima", "/d/x.ab.txt"},
                      NameCase{"/d/x.jpeg", "/d/x.jpeg.ima", "/d/x.jpeg.txt"},
                      NameCase{"/d/x.", "/d/x..ima", "/d/x..txt"},
                      NameCase{"ab", "ab.ima", "ab.txt"},
                      // Characters count, not bytes: "é" is two bytes in UTF-8.
                      NameCase{"/d/x.éa", "/d/x.éa.ima", "/d/x.éa.txt"},
                      NameCase{"/d/x.éab", "/d/x.éab", "/d/x.txt"},
                      NameCase{"/d/x.été", "/d/x.été", "/d/x.txt"},
                      // Only the file's own name counts, never its folders.
                      NameCase{"d/photos.x/a", "d/photos.x/a.ima", "d/photos.x/a.txt"},
                      NameCase{"/d.b/ab", "/d.b/ab.ima", "/d.b/ab.txt"},
                      NameCase{"/d/e.f/x.ab", "/d/e.f/x.ab.ima", "/d/e.f/x.ab.txt"},
                      NameCase{"/d.abc/x", "/d.abc/x.ima", "/d.abc/x.txt"},
                      NameCase{"/d/x.ima/b.bmp", "/d/x.ima/b.bmp", "/d/x.ima/b.txt"}),
    ::vitrolux::testing::CaseName{});

// The three dropped characters never reach into the folder part. ab, shorter than three
// characters, leaves only the folder and txt.
TEST(PictureNames, ListingOfAShortOwnNameStaysInItsFolder) {
    EXPECT_EQ(listingFileName("/d.x/ab"), "/d.x/txt");
    EXPECT_EQ(listingFileName("ab"), "txt");
}

// The comparison ignores case, so x.TXT clashes too. xtx would give txt, which is a different
// name.
TEST(PictureNames, OnlyATxtPictureNameClashesWithItsListing) {
    EXPECT_TRUE(listingWouldReplacePicture("/d/x.txt"));
    EXPECT_TRUE(listingWouldReplacePicture("/d/x.TXT"));
    EXPECT_FALSE(listingWouldReplacePicture("/d/x.ima"));
    EXPECT_FALSE(listingWouldReplacePicture("/d/xtx"));
}

// --- file bytes and listing ---------------------------------------------

TEST(PictureBytes, CellsAreLittleEndianColumnAfterColumn) {
    PixelGrid grid = gridWithDark({{5, 10}});
    grid[cellIndex(83, 47)] = -2;
    const std::vector<std::uint8_t> bytes = pictureFileBytes(grid);
    // 84 x 48 cells of 4 bytes each make 16128 bytes.
    ASSERT_EQ(bytes.size(), 16128u);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::uint8_t want = 0;
        if (i == 1000) want = 1;  // 192 * 5 + 4 * 10
        if (i >= 16124) want = i == 16124 ? 0xFE : 0xFF;
        ASSERT_EQ(bytes[i], want) << "offset " << i;
    }
}

TEST(PictureBytes, ReadBackGivesTheSameCellsOnlyFromAWholePicture) {
    PixelGrid grid{};
    // The values are chosen so that whole 32-bit cells must round-trip, not only 0 and 1.
    for (int i = 0; i < kCells; ++i) grid[i] = i * 7919 - 1000000;  // foreign values too
    const std::vector<std::uint8_t> bytes = pictureFileBytes(grid);

    PixelGrid back;
    back.fill(9);
    // A stream one byte short must fail before touching the grid, as cell 0 still holding 9 shows.
    EXPECT_FALSE(gridFromPictureBytes(bytes.data(), bytes.size() - 1, back));
    EXPECT_EQ(back[0], 9);
    ASSERT_TRUE(gridFromPictureBytes(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back, grid);
}

// A final line without CR LF gets a marker, so its fields cannot match.
std::vector<std::string> listingLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string repeated(const std::string& field, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += field;
    return s;
}

TEST(PictureListing, EmptyAndFullPicturesRepeatOneField) {
    const std::string empty = pictureListing(PixelGrid{});
    // The listing is 42 lines of 12 five-character fields plus CR LF: 42 * 62 = 2604 bytes.
    ASSERT_EQ(empty.size(), 2604u);
    EXPECT_EQ(empty, repeated(repeated("   0,", 12) + "\r\n", 42));
    EXPECT_EQ(pictureListing(fullDark()), repeated(repeated(" 255,", 12) + "\r\n", 42));
}

struct ListingCase {
    int x, y;
    int line, field;
    const char* text;
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.text; }

class ListingPlace : public ::testing::TestWithParam<ListingCase> {};

// One dark pixel lands in exactly one field: bank y div 8, column x, bit y mod 8.
TEST_P(ListingPlace, OneDarkPixelSetsOneField) {
    const ListingCase& c = GetParam();
    const std::vector<std::string> lines = listingLines(pictureListing(gridWithDark({{c.x, c.y}})));
    ASSERT_EQ(lines.size(), 42u);
    for (int l = 0; l < 42; ++l)
        for (int f = 0; f < 12; ++f) {
            const std::string want = l == c.line && f == c.field ? c.text : "   0,";
            ASSERT_EQ(lines[l].substr(5 * f, 5), want) << "line " << l << " field " << f;
        }
}

INSTANTIATE_TEST_SUITE_P(Places, ListingPlace,
                         ::testing::Values(ListingCase{5, 10, 7, 5, "   4,"},
                                           ListingCase{0, 0, 0, 0, "   1,"},
                                           ListingCase{12, 7, 1, 0, " 128,"},
                                           ListingCase{83, 47, 41, 11, " 128,"},
                                           ListingCase{71, 40, 40, 11, "   1,"}),
    ::vitrolux::testing::CaseName{});

TEST(PictureListing, ForeignCellValuesPackAsTheUploadDoes) {
    PixelGrid grid{};
    grid[cellIndex(0, 0)] = 2;    // sets bit 1
    grid[cellIndex(0, 1)] = 256;  // adds nothing to the low 8 bits
    grid[cellIndex(1, 0)] = -1;   // all bits: 255 after wrapping
    const std::string listing = pictureListing(grid);
    ASSERT_EQ(listing.size(), 2604u);
    EXPECT_EQ(listing.substr(0, 10), "   2, 255,");
}

// --- save --------------------------------------------------------------

TEST(PictureSave, WritesPictureAndListingAndLeavesNoTemporaryFile) {
    TempDir dir;
    const PixelGrid grid = gridWithDark({{5, 10}});
    ASSERT_EQ(savePictureFiles(dir / "a.ima", grid), 0);
    const std::vector<std::uint8_t> bytes = pictureFileBytes(grid);
    // The picture file must hold exactly pictureFileBytes and the listing exactly pictureListing,
    // and names() must show no leftover temporary.
    EXPECT_EQ(readAll(dir / "a.ima"), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(readAll(dir / "a.txt"), pictureListing(grid));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
}

TEST(PictureSave, ReplacesExistingFilesAndKeepsTheirPermissions) {
    TempDir dir;
    writeAll(dir / "a.ima", "old picture");
    writeAll(dir / "a.txt", "old listing");
    ::chmod((dir / "a.ima").c_str(), 0640);
    // The contents are replaced, but the test expects the former picture's 0640 mode to remain.
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
    EXPECT_EQ(readAll(dir / "a.ima").size(), 16128u);
    EXPECT_EQ(readAll(dir / "a.txt"), pictureListing(fullDark()));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a.ima").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST(PictureSave, ThroughASymbolicLinkUpdatesTheFileAndKeepsTheLink) {
    TempDir dir;
    writeAll(dir / "real.ima", "old");
    // The relative link target resolves inside the folder. The save must write through to real.ima
    // and leave a.ima a link.
    ASSERT_EQ(::symlink("real.ima", (dir / "a.ima").c_str()), 0);
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "a.ima").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readAll(dir / "real.ima").size(), 16128u);
}

// Each test starts with former contents in both files, so a failing save can be checked to have
// changed neither.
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

TEST_F(FormerFilesKept, ReadOnlyFolderRefusesWithAccessDenied) {
    // 0555 forbids creating or renaming entries in the folder. Under AsOrdinaryUser even root is
    // refused, and EACCES comes back as kAccessDenied.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    int error = 0;
    {
        AsOrdinaryUser user;
        error = savePictureFiles(dir / "a.ima", fullDark());
    }
    EXPECT_EQ(error, ioerr::kAccessDenied);
    expectFormerFilesIntact();
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST_F(FormerFilesKept, FullDiskReportsDiskFullAndLeavesNoTemporaryFile) {
    // A file size limit below one picture: writes fail as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process,
    // and EFBIG maps to the disk-full number. The 4096-byte limit is below the 16128 bytes of a
    // picture.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the handler are restored right after, before any assertion runs.
    const int error = savePictureFiles(dir / "a.ima", fullDark());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, ioerr::kDiskFull);
    expectFormerFilesIntact();
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST_F(FormerFilesKept, ListingThatCannotBeWrittenKeepsTheFormerPicture) {
    ASSERT_EQ(::unlink((dir / "a.txt").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "a.txt").c_str(), 0755), 0);  // a folder where the listing goes
    // Writing the listing where a folder stands fails and is reported as access denied, while the
    // former picture stays.
    EXPECT_EQ(savePictureFiles(dir / "a.ima", fullDark()), ioerr::kAccessDenied);
    EXPECT_EQ(readAll(dir / "a.ima"), "former picture");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
}

TEST_F(FormerFilesKept, TxtPictureNameIsRefusedBeforeAnythingIsWritten) {
    // The listing name of a.txt would be a.txt itself, so kBadName comes back before any file is
    // touched.
    EXPECT_EQ(savePictureFiles(dir / "a.txt", fullDark()), ioerr::kBadName);
    expectFormerFilesIntact();
}

// --- saves under faults ----------------------------------------------------

// Ends the process at its n-th system call of a save.
class KillAtCall : public SaveFaults {
public:
    explicit KillAtCall(int n) : n_(n) {}
    // SIGKILL cannot be caught, so nothing the save does after that call runs. The count covers
    // every call kind.
    int before(SaveCall) override {
        if (++calls_ == n_) ::raise(SIGKILL);
        return 0;
    }

private:
    int n_;
    int calls_ = 0;
};

// Fails the n-th call of one kind with the given errno.
class FailNthCall : public SaveFaults {
public:
    FailNthCall(SaveCall call, int n, int err) : call_(call), n_(n), err_(err) {}
    // Counts only calls of the chosen kind. The n-th of them gets err, and every other call
    // proceeds.
    int before(SaveCall call) override { return call == call_ && ++seen_ == n_ ? err_ : 0; }

private:
    SaveCall call_;
    int n_;
    int err_;
    int seen_ = 0;
};

std::string asString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A save killed at each of its steps in turn: the files are each whole,
// former or new, and after the next save in that folder nothing else is
// left there.
TEST_F(FormerFilesKept, KilledAtAnyStepLeavesWholeFilesAndNoLitterAfterTheNextSave) {
    const std::string newPicture = asString(pictureFileBytes(fullDark()));
    const std::string newListing = pictureListing(fullDark());
    int killed = 0;
    // Each round forks a child that saves with its n-th call killed. A child that exits normally
    // made fewer than n calls, so every step has been covered and the loop stops. After each kill,
    // a plain save must leave only a.ima and a.txt. The former contents are then written back for
    // the next round.
    for (int n = 1; n < 100; ++n) {
        SCOPED_TRACE("killed at call " + std::to_string(n));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillAtCall faults(n);
            ::_exit(savePictureFiles(dir / "a.ima", fullDark(), faults) == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string picture = readAll(dir / "a.ima");
        const std::string listing = readAll(dir / "a.txt");
        EXPECT_TRUE(picture == "former picture" || picture == newPicture);
        EXPECT_TRUE(listing == "former listing" || listing == newListing);
        if (!WIFSIGNALED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            break;
        }
        ++killed;
        ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
        writeAll(dir / "a.ima", "former picture");
        writeAll(dir / "a.txt", "former listing");
    }
    EXPECT_GE(killed, 8) << "a save makes at least this many calls";
}

TEST(PictureSave, LitterOfKilledSavesGoesAtTheNextSaveInThatFolder) {
    TempDir dir;
    // A child that exits at once and is reaped gives the pid of a process that has ended.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string deadPid = ".vitrolux-" + std::to_string(gone) + "-0123456789ab.tmp";
    const std::string livePid = ".vitrolux-" + std::to_string(::getpid()) + "-0123456789ab.tmp";
    // Of these names, the save is expected to remove the dead pid's name and the name without a
    // pid. It keeps this live process's name, .vitrolux-notes.tmp, which lacks the hex part, and
    // vitrolux-1-2.tmp, which lacks the leading dot.
    for (const std::string& name : {deadPid, livePid, std::string(".vitrolux-0123456789ab.tmp"),
                                    std::string(".vitrolux-notes.tmp"), std::string("vitrolux-1-2.tmp")})
        writeAll(dir / name, "x");
    if (::geteuid() == 0) {  // someone else's is not ours to remove
        // A temporary owned by nobody is expected to stay, even though its pid is not this
        // process's.
        writeAll(dir / ".vitrolux-1999999999-0123456789ab.tmp", "x");
        ASSERT_EQ(::chown((dir / ".vitrolux-1999999999-0123456789ab.tmp").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
    std::vector<std::string> want = {livePid, ".vitrolux-notes.tmp", "a.ima", "a.txt", "vitrolux-1-2.tmp"};
    if (::geteuid() == 0) want.push_back(".vitrolux-1999999999-0123456789ab.tmp");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.names(), want);
}

TEST_F(FormerFilesKept, WithoutUnnamedFilesAHiddenNameServesAndGoes) {
    // The first CreateTemp failing with EOPNOTSUPP makes the save fall back to a hidden named
    // temporary, which must be gone afterwards.
    FailNthCall noTmpFile(SaveCall::CreateTemp, 1, EOPNOTSUPP);
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark(), noTmpFile), 0);
    EXPECT_EQ(readAll(dir / "a.ima"), asString(pictureFileBytes(fullDark())));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
}

struct SecondRenameCase {
    const char* what;
    bool formerPicture;
    int err;
};

void PrintTo(const SecondRenameCase& c, std::ostream* os) { *os << c.what; }

class ListingRenameFails : public ::testing::TestWithParam<SecondRenameCase> {};

TEST_P(ListingRenameFails, PutsTheFormerPictureBackAndReports) {
    TempDir dir;
    if (GetParam().formerPicture) writeAll(dir / "a.ima", "former picture");
    writeAll(dir / "a.txt", "former listing");
    // Fails the second rename with err. The save must then leave the former picture in place, or
    // no picture when there was none, and return err as mapped by ioErrorFromErrno.
    FailNthCall faults(SaveCall::Rename, 2, GetParam().err);
    EXPECT_EQ(savePictureFiles(dir / "a.ima", fullDark(), faults), ioErrorFromErrno(GetParam().err));
    EXPECT_EQ(readAll(dir / "a.txt"), "former listing");
    if (GetParam().formerPicture) {
        EXPECT_EQ(readAll(dir / "a.ima"), "former picture");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
    } else {
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.txt"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ListingRenameFails,
                         ::testing::Values(SecondRenameCase{"IoErrorOverAFormerPicture", true, EIO},
                                           SecondRenameCase{"PermissionWithoutAFormerPicture", false, EACCES}),
    ::vitrolux::testing::CaseName{});

struct OddTargetCase {
    const char* what;
    const char* picture;  // what a.ima is: "fifo", "link to fifo", "file"
    const char* listing;  // the same for a.txt
};

void PrintTo(const OddTargetCase& c, std::ostream* os) { *os << c.what; }

class OddTarget : public ::testing::TestWithParam<OddTargetCase> {};

bool isFifo(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A FIFO stands here for every node that is not a regular file (devices
// too); saving over one would replace the node with a file.
TEST_P(OddTarget, ThatIsNoRegularFileIsRefusedAndKept) {
    TempDir dir;
    // The real FIFO stays in the folder, so a link to it points at a FIFO.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // Makes the named entry a FIFO, a link to the FIFO, or a file with known contents.
    auto make = [&](const std::string& name, const std::string& what) {
        if (what == "fifo") {
            ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
        } else if (what == "link to fifo") {
            ASSERT_EQ(::symlink("fifo", (dir / name).c_str()), 0);
        }
        if (what == "file") writeAll(dir / name, "former " + name);
    };
    make("a.ima", GetParam().picture);
    make("a.txt", GetParam().listing);
    // Every case is refused as access denied, and the FIFO, the link and the file are all left as
    // they were.
    EXPECT_EQ(savePictureFiles(dir / "a.ima", fullDark()), ioerr::kAccessDenied);
    EXPECT_TRUE(isFifo(dir / "fifo"));
    for (const auto& [name, what] : {std::pair{"a.ima", GetParam().picture}, {"a.txt", GetParam().listing}}) {
        if (std::string(what) == "file") EXPECT_EQ(readAll(dir / name), std::string("former ") + name);
        else EXPECT_TRUE(isFifo(dir / name)) << name;
    }
    // The three names are fifo, a.ima and a.txt, so no temporary is left.
    EXPECT_EQ(dir.names().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Targets, OddTarget,
                         ::testing::Values(OddTargetCase{"FifoPicture", "fifo", "file"},
                                           OddTargetCase{"LinkToAFifo", "link to fifo", "file"},
                                           OddTargetCase{"FifoListing", "file", "fifo"}),
    ::vitrolux::testing::CaseName{});

TEST_F(FormerFilesKept, ReplacedFilesKeepTheirOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner (chown needs CAP_CHOWN); "
                                       "run the tests as root to cover it";
    // Both files are given to 65534, and the replaced files must keep that owner and group rather
    // than root's.
    for (const char* name : {"a.ima", "a.txt"}) ASSERT_EQ(::chown((dir / name).c_str(), 65534, 65534), 0);
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
    for (const char* name : {"a.ima", "a.txt"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << name;
        EXPECT_EQ(st.st_gid, 65534u) << name;
    }
    EXPECT_EQ(readAll(dir / "a.ima"), asString(pictureFileBytes(fullDark())));
}

TEST(PictureSave, MissingFolderReportsFileNotFound) {
    TempDir dir;
    // A missing folder maps to kFileNotFound.
    EXPECT_EQ(savePictureFiles(dir / "no/such/a.ima", PixelGrid{}), ioerr::kFileNotFound);
}

// --- load --------------------------------------------------------------

class PictureLoad : public ::testing::Test {
protected:
    PictureLoad() {
        // Cells whose index is a multiple of 5 are set to 1, since 31 and 5 share no factor. A
        // failed load must leave exactly this pattern, which is kept in before.
        for (int i = 0; i < kCells; ++i) grid[i] = (i * 31) % 5 == 0;
        before = grid;
    }
    TempDir dir;
    PixelGrid grid{};
    PixelGrid before{};
};

TEST_F(PictureLoad, RoundTripGivesBackTheSavedGrid) {
    PixelGrid saved{};
    for (int i = 0; i < kCells; ++i) saved[i] = i % 3 == 0;
    ASSERT_EQ(savePictureFiles(dir / "r.ima", saved), 0);
    ASSERT_EQ(loadPictureFile(dir / "r.ima", grid), 0);
    EXPECT_EQ(grid, saved);
}

TEST_F(PictureLoad, LongerFileGivesItsFirstWholePicture) {
    const std::vector<std::uint8_t> bytes = pictureFileBytes(fullDark());
    // Bytes after the first 16128 are ignored rather than treated as an error.
    writeAll(dir / "long.ima", std::string(bytes.begin(), bytes.end()) + "trailing bytes");
    ASSERT_EQ(loadPictureFile(dir / "long.ima", grid), 0);
    EXPECT_EQ(grid, fullDark());
}

struct BadLoadCase {
    const char* name;
    std::size_t bytes;  // written as zeros; npos for no file
    int error;
};

void PrintTo(const BadLoadCase& c, std::ostream* os) { *os << c.name; }

class PictureLoadFails : public PictureLoad, public ::testing::WithParamInterface<BadLoadCase> {};

TEST_P(PictureLoadFails, ReportsAndLeavesTheGridAsItWas) {
    const BadLoadCase& c = GetParam();
    if (c.bytes != std::string::npos) writeAll(dir / c.name, std::string(c.bytes, '\0'));
    EXPECT_EQ(loadPictureFile(dir / c.name, grid), c.error);
    EXPECT_EQ(grid, before);
}

// A missing file cannot be opened. Any file shorter than 16128 bytes, down to empty, is a read
// past the end. In every case the grid must stay as the fixture built it.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureLoadFails,
    ::testing::Values(BadLoadCase{"missing.ima", std::string::npos, ioerr::kFileNotOpen},
                      BadLoadCase{"empty.ima", 0, ioerr::kReadPastEnd},
                      BadLoadCase{"hundred.ima", 100, ioerr::kReadPastEnd},
                      BadLoadCase{"one-short.ima", 16127, ioerr::kReadPastEnd}),
    ::vitrolux::testing::CaseName{});

TEST_F(PictureLoad, ReadOnlyFileLoads) {
    const std::vector<std::uint8_t> bytes = pictureFileBytes(fullDark());
    writeAll(dir / "ro.ima", std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(::chmod((dir / "ro.ima").c_str(), 0444), 0);
    // Starts at -1 so a load that never ran cannot pass as success.
    int error = -1;
    {
        AsOrdinaryUser user;
        error = loadPictureFile(dir / "ro.ima", grid);
    }
    EXPECT_EQ(error, 0);
    EXPECT_EQ(grid, fullDark());
}

TEST_F(PictureLoad, FolderAndFifoAreFilesThatCannotBeOpened) {
    ASSERT_EQ(::mkdir((dir / "folder.ima").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.ima").c_str(), 0644), 0);
    // Opening a FIFO for reading with no writer blocks by default. The test expects an immediate
    // kFileNotOpen instead, as for the folder.
    EXPECT_EQ(loadPictureFile(dir / "folder.ima", grid), ioerr::kFileNotOpen);
    EXPECT_EQ(loadPictureFile(dir / "fifo.ima", grid), ioerr::kFileNotOpen);  // no hang
    EXPECT_EQ(grid, before);
}

// --- error numbers and texts ---------------------------------------------

struct ErrnoCase {
    int err;
    int number;
};

void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << c.err; }

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, LandsOnTheTable) {
    EXPECT_EQ(ioErrorFromErrno(GetParam().err), GetParam().number);
}

// EIO and ENETUNREACH map to kDeviceError. ESTALE has no table number and passes through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Errnos, ErrnoMapping,
    ::testing::Values(ErrnoCase{ENOENT, 2}, ErrnoCase{ENOTDIR, 3}, ErrnoCase{ENAMETOOLONG, 3},
                      ErrnoCase{EMFILE, 4}, ErrnoCase{ENFILE, 4}, ErrnoCase{EACCES, 5},
                      ErrnoCase{EROFS, 5}, ErrnoCase{EISDIR, 5}, ErrnoCase{ENOSPC, 101},
                      ErrnoCase{EFBIG, 101}, ErrnoCase{EDQUOT, 101},
                      // EIO is 5 on Linux: it must not read as "access denied".
                      ErrnoCase{EIO, ioerr::kDeviceError}, ErrnoCase{ENETUNREACH, ioerr::kDeviceError},
                      ErrnoCase{ESTALE, ESTALE}), ::vitrolux::testing::CaseName{});

// An unmapped number reads as the generic text followed by that number.
TEST(IoErrorText, TableTextsAndNumberedOthers) {
    EXPECT_EQ(ioErrorText(2), "Fichier introuvable");
    EXPECT_EQ(ioErrorText(3), "Nom de fichier incorrect");
    EXPECT_EQ(ioErrorText(4), "Trop de fichiers ouverts");
    EXPECT_EQ(ioErrorText(5), "Accès au fichier refusé");
    EXPECT_EQ(ioErrorText(100), "Lecture au-delà de la fin de fichier");
    EXPECT_EQ(ioErrorText(101), "Disque plein");
    EXPECT_EQ(ioErrorText(103), "Erreur E/S 103");
    EXPECT_EQ(ioErrorText(1117), "Erreur E/S 1117");
}

}  // namespace
}  // namespace vitrolux
