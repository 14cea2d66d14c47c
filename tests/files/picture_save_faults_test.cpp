// Saves that are killed or fail at any step: whole files or the former
// ones, and no litter left after the next save.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>

#include "files/io_error_text.h"
#include "files/picture_file.h"
#include "picture_files_fixture.h"

namespace vitrolux::testing {
namespace {

// Counts every step of any kind and kills its own process at the n-th, so the save dies at that
// exact point without running any cleanup.
class KillAtCall : public SaveFaults {
public:
    explicit KillAtCall(int n) : n_(n) {}
    // Returning 0 lets every step before the n-th go ahead as normal.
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
    // Only steps of the chosen kind are counted; the n-th of them is given err, and every other
    // step gets 0.
    int before(SaveCall call) override { return call == call_ && ++seen_ == n_ ? err_ : 0; }

private:
    SaveCall call_;
    int n_;
    int err_;
    int seen_ = 0;
};

// A save killed at each of its steps in turn: the files are each whole,
// former or new, and after the next save in that folder nothing else is
// left there.
TEST_F(FormerFilesKept, KilledAtAnyStepLeavesWholeFilesAndNoLitterAfterTheNextSave) {
    const std::string newPicture = asString(pictureFileBytes(fullDark()));
    const std::string newListing = pictureListing(fullDark());
    int killed = 0;
    // Each pass kills the save one step later. Once n exceeds the number of steps a save makes,
    // the child finishes normally and the loop stops.
    for (int n = 1; n < 100; ++n) {
        SCOPED_TRACE("killed at call " + std::to_string(n));
        // The kill has to land in a separate process so that the test process survives to look at
        // the folder.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // _exit skips destructors, so the child's copy of the fixture never removes the shared
            // folder.
            KillAtCall faults(n);
            ::_exit(savePictureFiles(dir / "a.ima", fullDark(), faults) == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string picture = readAll(dir / "a.ima");
        const std::string listing = readAll(dir / "a.txt");
        EXPECT_TRUE(picture == "former picture" || picture == newPicture);
        EXPECT_TRUE(listing == "former listing" || listing == newListing);
        // A child that was not killed ran out of steps, so its save has to have succeeded.
        if (!WIFSIGNALED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            break;
        }
        ++killed;
        // An undisturbed save must clear whatever the killed one left, leaving only the two files.
        ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
        // The former contents are put back so that every n starts from the same folder.
        writeAll(dir / "a.ima", "former picture");
        writeAll(dir / "a.txt", "former listing");
    }
    EXPECT_GE(killed, 8) << "a save makes at least this many calls";
}

TEST(PictureSave, LitterOfKilledSavesGoesAtTheNextSaveInThatFolder) {
    TempDir dir;
    // The child is reaped before its pid is used, so that pid belongs to no living process of
    // ours.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string deadPid = ".vitrolux-" + std::to_string(gone) + "-0123456789ab.tmp";
    const std::string livePid = ".vitrolux-" + std::to_string(::getpid()) + "-0123456789ab.tmp";
    for (const std::string& name : {deadPid, livePid, std::string(".vitrolux-0123456789ab.tmp"),
                                    std::string(".vitrolux-notes.tmp"), std::string("vitrolux-1-2.tmp")})
        writeAll(dir / name, "x");
    // Only root can hand a file to another user; that file has to stay even though its pid is not
    // running.
    if (::geteuid() == 0) {  // someone else's is not ours to remove
        writeAll(dir / ".vitrolux-1999999999-0123456789ab.tmp", "x");
        ASSERT_EQ(::chown((dir / ".vitrolux-1999999999-0123456789ab.tmp").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark()), 0);
    // Only deadPid's file and the one without a pid are expected to be removed. The file under
    // this process's own pid stays, and so do names that do not follow the pattern.
    std::vector<std::string> want = {livePid, ".vitrolux-notes.tmp", "a.ima", "a.txt", "vitrolux-1-2.tmp"};
    if (::geteuid() == 0) want.push_back(".vitrolux-1999999999-0123456789ab.tmp");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(dir.names(), want);
}

TEST_F(FormerFilesKept, WithoutUnnamedFilesAHiddenNameServesAndGoes) {
    // The first CreateTemp fails as unsupported. The save still succeeds, and names() shows that
    // the hidden file it used in place of the temp is gone.
    FailNthCall noTmpFile(SaveCall::CreateTemp, 1, EOPNOTSUPP);
    ASSERT_EQ(savePictureFiles(dir / "a.ima", fullDark(), noTmpFile), 0);
    EXPECT_EQ(readAll(dir / "a.ima"), asString(pictureFileBytes(fullDark())));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
}

// formerPicture says whether a.ima exists before the save; err is what the failing rename gets.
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
    // The second rename is the listing's. By then the picture has already been put in place, so
    // the save has to undo that.
    FailNthCall faults(SaveCall::Rename, 2, GetParam().err);
    EXPECT_EQ(savePictureFiles(dir / "a.ima", fullDark(), faults), ioErrorFromErrno(GetParam().err));
    EXPECT_EQ(readAll(dir / "a.txt"), "former listing");
    if (GetParam().formerPicture) {
        EXPECT_EQ(readAll(dir / "a.ima"), "former picture");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.ima", "a.txt"}));
    } else {
        // With no former picture to put back, the new picture has to be removed instead.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.txt"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ListingRenameFails,
                         ::testing::Values(SecondRenameCase{"IoErrorOverAFormerPicture", true, EIO},
                                           SecondRenameCase{"PermissionWithoutAFormerPicture", false, EACCES}));

struct OddTargetCase {
    const char* what;
    const char* picture;  // what a.ima is: "fifo", "link to fifo", "file"
    const char* listing;  // the same for a.txt
};

void PrintTo(const OddTargetCase& c, std::ostream* os) { *os << c.what; }

class OddTarget : public ::testing::TestWithParam<OddTargetCase> {};

// stat follows symlinks, so a link to a FIFO also counts here, which is what the check for the
// linked picture relies on.
bool isFifo(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A FIFO stands here for every node that is not a regular file (devices
// too); saving over one would replace the node with a file.
TEST_P(OddTarget, ThatIsNoRegularFileIsRefusedAndKept) {
    TempDir dir;
    // This node is the link's target in every case, so the folder always ends with exactly three
    // entries.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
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
    // The save is refused as a whole: even when only the listing is odd, the regular picture file
    // is left unchanged.
    EXPECT_EQ(savePictureFiles(dir / "a.ima", fullDark()), ioerr::kAccessDenied);
    EXPECT_TRUE(isFifo(dir / "fifo"));
    for (const auto& [name, what] : {std::pair{"a.ima", GetParam().picture}, {"a.txt", GetParam().listing}}) {
        if (std::string(what) == "file") EXPECT_EQ(readAll(dir / name), std::string("former ") + name);
        else EXPECT_TRUE(isFifo(dir / name)) << name;
    }
    // The three entries are fifo, a.ima and a.txt, so no temporary file is left behind after the
    // refusal.
    EXPECT_EQ(dir.names().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Targets, OddTarget,
                         ::testing::Values(OddTargetCase{"FifoPicture", "fifo", "file"},
                                           OddTargetCase{"LinkToAFifo", "link to fifo", "file"},
                                           OddTargetCase{"FifoListing", "file", "fifo"}));

}  // namespace
}  // namespace vitrolux::testing
