/*
 * Stores each call's time and levels, counting a change only when the levels differ; the batch
 * form loops the single one.
 */
#include "plain_store.h"

void plainStore(PlainStore* store, std::uint64_t ns, std::uint8_t levels) {
    store->ns = ns;
    store->changes += levels != store->levels;
    store->levels = levels;
}

void plainStoreMany(PlainStore* store, const std::uint64_t* ns, const std::uint8_t* levels, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) plainStore(store, ns[i], levels[i]);
}
