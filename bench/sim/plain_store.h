// The floor of a line-change interface: a call that cannot be inlined
// (it lives in its own object file, as the library's functions do) and
// keeps the time, the levels and a count of changes, nothing more.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlainStore {
    std::uint64_t ns = 0;
    std::uint64_t changes = 0;
    std::uint8_t levels = 0;
};

void plainStore(PlainStore* store, std::uint64_t ns, std::uint8_t levels);
void plainStoreMany(PlainStore* store, const std::uint64_t* ns, const std::uint8_t* levels, std::size_t n);
