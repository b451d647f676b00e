// The transposition table, shared by all search threads without a lock.
// Four 16-byte entries make a 64-byte cluster; the key's lower half selects
// the cluster, its upper half identifies the entry.
//
// Each entry is four 32-bit words written and read one by one, as relaxed
// atomics. The first holds the key's upper half XOR the other three, so an
// entry torn by two threads writing at once no longer matches its key and
// reads as a miss: a torn entry can cost a re-search, never a wrong move or
// a false value.
//
// The words are plain memory otherwise: the block comes from the system as
// zero pages, and clearing it while no search runs is one pass of zeroes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "search/compact_move.h"
#include "search/position_keys.h"

namespace vek {

enum Bound : uint8_t { BOUND_NONE = 0, BOUND_UPPER = 1, BOUND_LOWER = 2, BOUND_EXACT = 3 };

// The fields of one entry, as a probe copies them out.
struct TranspositionEntry {
    uint32_t key32 = 0;
    CompactMove move = 0;
    uint8_t bound = BOUND_NONE;
    uint8_t generation = 0;
    int16_t value = 0;
    int16_t depth = 0;
    int16_t staticValue = 0;
    int16_t staticMargin = 0;
};

class TranspositionTable {
public:
    TranspositionTable() = default;
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // A copy of the key's entry, if the table holds one.
    std::optional<TranspositionEntry> probe(PositionKey key) const;
    void store(PositionKey key, int value, Bound bound, int depth, CompactMove move, int staticValue,
               int staticMargin);
    // Starts loading the key's cluster, for a probe soon after.
    void prefetch(PositionKey key) const {
        if (table) __builtin_prefetch(&clusterOf(key));
    }
    // Marks the key's entry as used by the current search, so that it
    // survives replacement like a fresh one.
    void refresh(PositionKey key);
    // Sizes the table to the largest power of two of clusters that fits the
    // megabytes (at least 1024); the same count keeps the contents. The new
    // block is empty and already in memory, so that no search pays for its
    // pages. A failed allocation ends the process. Only while no search runs.
    void resize(int megabytes);
    // Empties every entry and keeps the generation. Only while no search runs.
    void clear();
    void newSearch() { generation = uint8_t(generation + 1); }

    uint64_t clusters() const { return clusterCount; }
    uint8_t currentGeneration() const { return generation; }

private:
    struct Slot {
        uint32_t words[4];  // only through std::atomic_ref while a search may run
    };
    struct alignas(64) Cluster {
        Slot entries[4];
    };
    static_assert(sizeof(Cluster) == 64);
    static_assert(std::is_trivial_v<Cluster>, "a block of zero bytes is a block of empty clusters");

    static Cluster* allocate(size_t count);
    static void release(Cluster* clusters, size_t count);
    static TranspositionEntry read(Slot& slot);
    static void write(Slot& slot, const TranspositionEntry& entry);
    Cluster& clusterOf(PositionKey key) const { return table[uint32_t(key) & (clusterCount - 1)]; }

    uint64_t clusterCount = 0;
    Cluster* table = nullptr;
    uint8_t generation = 0;
};

// The one table of the engine.
extern TranspositionTable transpositionTable;

}  // namespace vek
