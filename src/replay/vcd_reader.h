// A streaming Value Change Dump reader: the header's variables and
// timescale, then the value changes of the variables that the caller
// watches, in file order, without holding the file in memory.
//
// Read as logic analysers and simulators write it: `$scope`s nest, ids are
// any printable string, times are whole numbers of the timescale (1 fs to
// 100 s), scalar values are 0, 1, x or z, vectors `b...` and reals `r...`.
// A watched vector reports its lowest bit; reals are skipped.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vitrolux {

struct VcdVariable {
    std::string scope;      // enclosing scopes joined by '.', empty at top
    std::string reference;  // the name as declared, bit range dropped
    std::string id;
    int width = 1;
};

// Where the bytes come from: a file or memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to n bytes; 0 at the end. False on a read error.
    virtual bool read(char* into, std::size_t n, std::size_t& got) = 0;
};

// A file descriptor: a file, a pipe or standard input. Each read returns
// what has arrived, so a pipe's records are decoded as they come. `held`
// bytes (already read to look at the start) come first; `beforeWait` runs
// when a pipe has nothing to give yet, before the read waits for it.
class FdSource : public ByteSource {
public:
    FdSource(int fd, std::string held, std::function<void()> beforeWait = {})
        : fd_(fd), held_(std::move(held)), beforeWait_(std::move(beforeWait)) {}
    bool read(char* into, std::size_t n, std::size_t& got) override;
    // A signal handler sets `*flag`: the source then ends as if the file
    // did (a read that the signal interrupts included).
    void stopWhen(const volatile std::sig_atomic_t* flag) { stop_ = flag; }

private:
    bool stopped() const { return stop_ != nullptr && *stop_ != 0; }

    const volatile std::sig_atomic_t* stop_ = nullptr;
    int fd_;
    std::string held_;
    std::size_t heldPos_ = 0;
    std::function<void()> beforeWait_;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const char* data, std::size_t size) : data_(data), size_(size) {}
    bool read(char* into, std::size_t n, std::size_t& got) override;

private:
    const char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// What the body of the dump tells, for the watched variables only.
class VcdSink {
public:
    virtual ~VcdSink() = default;
    // A time stamp, in femtoseconds; never smaller than the one before.
    virtual void timeReached(std::uint64_t fs) = 0;
    // `slot` as given to watch(); level '0', '1', 'x' or 'z' (lower case).
    virtual void valueChanged(int slot, char level) = 0;
};

class VcdReader {
public:
    explicit VcdReader(ByteSource& source);

    // Reads up to $enddefinitions. False with error() on a malformed header.
    bool readHeader();
    const std::vector<VcdVariable>& variables() const { return vars_; }
    // Femtoseconds per time unit.
    std::uint64_t timescaleFs() const { return timescaleFs_; }
    // The sampling period that a logic analyser's export states in its
    // comment, 0 when none does.
    std::uint64_t samplePeriodFs() const { return samplePeriodFs_; }

    // Reports changes of variables()[index] under `slot` (0..63).
    void watch(std::size_t index, int slot);

    // Reads the body to the end. False with error() on a malformed body.
    bool readBody(VcdSink& sink);

    const std::string& error() const { return error_; }
    // Value changes of ids that the header never declared: skipped.
    std::uint64_t undeclaredChanges() const { return undeclared_; }
    std::uint64_t lastTimeFs() const { return lastFs_; }

private:
    bool token(std::string_view& out);
    bool refill();
    bool skipToEnd();
    void markRecord(std::string_view t);
    bool fail(const std::string& what);
    // The token `t` as a message quotes it: its start, control bytes escaped.
    static std::string quoted(std::string_view t);
    bool parseTimescale();
    bool parseVar();
    bool parseComment();
    bool parseMeta();
    int slotOf(std::string_view id);

    ByteSource& source_;
    std::unique_ptr<char[]> buf_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint64_t line_ = 1;
    std::uint64_t dropped_ = 0;  // bytes of the input before buf_[0]
    // The last token ended with the input, with no space after it: a record
    // that may be cut short.
    bool cut_ = false;
    std::uint64_t recordLine_ = 1, recordByte_ = 0;  // where the record being read starts

    std::vector<VcdVariable> vars_;
    std::vector<std::string> scopes_;
    std::uint64_t timescaleFs_ = 1000000000;  // 1 us when none is given
    std::uint64_t samplePeriodFs_ = 0;
    // Slot by id: single printable characters in a table, the rest in a map.
    // -1 declared and not watched, -2 never declared.
    int shortIds_[128];
    std::unordered_map<std::string, int> longIds_;
    std::string error_;
    std::uint64_t undeclared_ = 0;
    std::uint64_t lastFs_ = 0;
};

}  // namespace vitrolux
