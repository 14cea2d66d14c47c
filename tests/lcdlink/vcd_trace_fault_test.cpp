// The line trace when its file cannot take it: a header that does not fit,
// a disk that fills mid-run, a pipe that nobody reads.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "full_disk_writer.h"
#include "lcdlink/vcd_trace.h"
#include "test_folder.h"
#include "case_name.h"

namespace vitrolux::testing {
namespace {

constexpr std::size_t kHeaderBytes = 361;  // what the header takes, checked below

// Data-register values of a busy link: every line changing in turn.
void feed(VcdTrace& trace, int writes) {
    for (int i = 0; i < writes; ++i) trace.dataWritten(static_cast<std::uint8_t>((i * 37) & 0x3F));
}

// The whole trace of `writes`, with room to spare.
std::string fullTrace(int writes) {
    std::string content;
    SteppingMicroseconds clock(1500);
    VcdTrace trace(std::make_unique<FullDiskWriter>(content, 1u << 30), clock);
    feed(trace, writes);
    EXPECT_TRUE(trace.close());
    return content;
}

TEST(VcdTraceFault, HeaderThatDoesNotFitRefusesTheTrace) {
    std::string content;
    SteppingMicroseconds clock(1);
    VcdTrace trace(std::make_unique<FullDiskWriter>(content, 100), clock);
    EXPECT_FALSE(trace.isOpen());
    EXPECT_NE(trace.error().find(std::strerror(ENOSPC)), std::string::npos) << trace.error();
    trace.dataWritten(0x20);  // nothing happens, nothing crashes
    EXPECT_FALSE(trace.close());
}

TEST(VcdTraceFault, HeaderSizeIsWhatTheTableAssumes) {
    const std::string all = fullTrace(0);
    EXPECT_EQ(all.size(), kHeaderBytes);
}

class DiskFillsMidRun : public ::testing::TestWithParam<std::size_t> {};

// Whatever byte the disk fills at, the file is the complete trace cut at
// the end of a record, the failure is told once, and later writes neither
// reach the file nor report again.
TEST_P(DiskFillsMidRun, FileEndsAtAWholeRecordAndTheFailureIsToldOnce) {
    constexpr int kWrites = 20000;
    const std::string all = fullTrace(kWrites);
    const std::size_t capacity = GetParam();
    ASSERT_LT(capacity, all.size());

    std::string content;
    SteppingMicroseconds clock(1500);
    VcdTrace trace(std::make_unique<FullDiskWriter>(content, capacity), clock);
    ASSERT_TRUE(trace.isOpen());
    std::vector<std::string> told;
    trace.setFailureListener([&](const std::string& what) { told.push_back(what); });
    feed(trace, kWrites);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(std::strerror(ENOSPC)), std::string::npos) << told[0];
    feed(trace, 5000);
    EXPECT_FALSE(trace.close());
    EXPECT_EQ(told.size(), 1u);

    ASSERT_LE(content.size(), capacity);
    EXPECT_GE(content.size(), kHeaderBytes);
    EXPECT_EQ(all.compare(0, content.size(), content), 0) << "not a prefix of the whole trace";
    EXPECT_EQ(all[content.size()], '#') << "cut inside a record at byte " << content.size();
}

// In the header's last byte... the first record, the middle of a record,
// and deep into the run.
INSTANTIATE_TEST_SUITE_P(Capacities, DiskFillsMidRun,
                         ::testing::Values(kHeaderBytes, kHeaderBytes + 1, kHeaderBytes + 40,
                                           kHeaderBytes + 4096, 65536 + 7, 100000, 200003),
    ::vitrolux::testing::CaseName{});

TEST(VcdTraceFault, PipeWithNoReaderIsRefusedAtOnce) {
    const std::string fifo = testing::testPath("trace-fifo");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_EQ(openTraceFile(fifo, error), nullptr);  // returns: no wait for a reader
    EXPECT_NE(error.find("no program reads"), std::string::npos) << error;
    ::unlink(fifo.c_str());
}

// A reader that stops reading: the pipe fills, and after the stall the
// write gives up with an error instead of holding the program.
TEST(VcdTraceFault, PipeWhoseReaderStallsFailsInsteadOfHanging) {
    const std::string fifo = testing::testPath("trace-stall");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // and never reads
    ASSERT_GE(reader, 0);
    std::string error;
    std::unique_ptr<TraceWriter> writer = openTraceFile(fifo, error, 20);
    ASSERT_NE(writer, nullptr) << error;
    const std::string block(1 << 20, 'x');  // more than any pipe holds
    int err = 0;
    EXPECT_LT(writer->write(block.data(), block.size(), err), block.size());
    EXPECT_EQ(err, ETIMEDOUT);
    EXPECT_FALSE(writer->truncate(0));
    EXPECT_EQ(writer->close(), 0);
    ::close(reader);
    ::unlink(fifo.c_str());
}

TEST(VcdTraceFault, DevFullIsRefusedAtTheHeader) {
    SteppingMicroseconds clock(1);
    VcdTrace trace("/dev/full", clock);
    EXPECT_FALSE(trace.isOpen());
    EXPECT_NE(trace.error().find("/dev/full"), std::string::npos) << trace.error();
}

}  // namespace
}  // namespace vitrolux::testing
