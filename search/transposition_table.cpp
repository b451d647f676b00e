/*
 * Stores search results in clusters of four slots that threads read and write without a lock.
 * probe, store and refresh find the cluster from the key, unpack slots with read and compare the
 * recovered key half; write packs an entry back. newSearch advances the generation that store and
 * refresh stamp on entries, which is how replacement tells current entries from old ones. resize
 * and clear touch the whole table and need the searching threads to be at rest.
 */
#include "search/transposition_table.h"

#include <cstdlib>
#include <iostream>
#include <limits>
#include <new>

#include <sys/mman.h>

namespace vek {

TranspositionTable transpositionTable;

namespace {

// Has to be a power of two: resize only doubles it, and clusterOf masks the key with the count
// less one.
constexpr uint64_t MIN_CLUSTERS = 1024;
constexpr size_t HUGE_PAGE = size_t(1) << 21;

uint32_t packMoveWord(const TranspositionEntry& e) {
    return uint32_t(e.move) | uint32_t(e.bound) << 16 | uint32_t(e.generation) << 24;
}
// The casts through uint16_t stop a negative value from spreading its sign into the upper half:
// the pair (-1, 2) packs to 0x0002ffff.
uint32_t packPair(int16_t a, int16_t b) { return uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16; }

}  // namespace

TranspositionTable::~TranspositionTable() { std::free(table); }

// A block of a huge page or more is aligned to one and offered to the kernel
// for huge pages: a probe then seldom misses the address translation cache
// on top of the data cache.
TranspositionTable::Cluster* TranspositionTable::allocate(size_t count) {
    const size_t bytes = count * sizeof(Cluster);
    const size_t alignment = bytes >= HUGE_PAGE ? HUGE_PAGE : alignof(Cluster);
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding up.
    void* const block = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (!block) return nullptr;
#ifdef MADV_HUGEPAGE
    if (alignment == HUGE_PAGE) madvise(block, bytes, MADV_HUGEPAGE);
#endif
    Cluster* const clusters = static_cast<Cluster*>(block);
    // Construction starts the life of the atomics and zeroes them, so each slot begins as free.
    // They need no destructor call, which lets the table be released with std::free.
    for (size_t i = 0; i < count; ++i) new (&clusters[i]) Cluster();
    return clusters;
}

TranspositionEntry TranspositionTable::read(const Slot& slot) {
    const uint32_t w1 = slot.words[1].load(std::memory_order_relaxed);
    const uint32_t w2 = slot.words[2].load(std::memory_order_relaxed);
    const uint32_t w3 = slot.words[3].load(std::memory_order_relaxed);
    TranspositionEntry e;
    // XOR with the same three words undoes the mixing done in write.
    e.key32 = slot.words[0].load(std::memory_order_relaxed) ^ w1 ^ w2 ^ w3;
    e.move = CompactMove(w1);
    e.bound = uint8_t(w1 >> 16);
    e.generation = uint8_t(w1 >> 24);
    e.value = int16_t(w2);
    e.depth = int16_t(w2 >> 16);
    e.staticValue = int16_t(w3);
    e.staticMargin = int16_t(w3 >> 16);
    return e;
}

void TranspositionTable::write(Slot& slot, const TranspositionEntry& e) {
    const uint32_t w1 = packMoveWord(e), w2 = packPair(e.value, e.depth), w3 = packPair(e.staticValue, e.staticMargin);
    slot.words[0].store(e.key32 ^ w1 ^ w2 ^ w3, std::memory_order_relaxed);
    slot.words[1].store(w1, std::memory_order_relaxed);
    slot.words[2].store(w2, std::memory_order_relaxed);
    slot.words[3].store(w3, std::memory_order_relaxed);
}

std::optional<TranspositionEntry> TranspositionTable::probe(PositionKey key) const {
    if (!table) return std::nullopt;
    const uint32_t key32 = uint32_t(key >> 32);
    for (const Slot& slot : clusterOf(key).entries) {
        const TranspositionEntry e = read(slot);
        if (e.key32 == key32) return e;
    }
    return std::nullopt;
}

void TranspositionTable::store(PositionKey key, int value, Bound bound, int depth, CompactMove move, int staticValue,
                               int staticMargin) {
    if (!table) return;
    const uint32_t key32 = uint32_t(key >> 32);
    Slot* const slots = clusterOf(key).entries;
    TranspositionEntry entries[4];
    for (int i = 0; i < 4; ++i) entries[i] = read(slots[i]);

    int target = -1;
    // The first slot that is free (key half 0) or already holds this position wins, without
    // weighing the others.
    for (int i = 0; i < 4 && target < 0; ++i)
        if (entries[i].key32 == 0 || entries[i].key32 == key32) target = i;
    if (target >= 0) {
        if (move == 0) move = entries[target].move;  // keep the move the entry had
    } else {
        target = 0;
        for (int i = 1; i < 4; ++i) {
            const TranspositionEntry& victim = entries[target];
            const TranspositionEntry& candidate = entries[i];
            // The candidate takes over when the score is positive. A victim of this search against
            // an old, inexact candidate scores 2 even if the candidate is deeper. An old exact
            // candidate scores 2 - 2 = 0 and is spared unless it is shallower, which adds 1.
            const int score = (victim.generation == generation ? 2 : 0) -
                              (candidate.generation == generation || candidate.bound == BOUND_EXACT ? 2 : 0) +
                              (candidate.depth < victim.depth ? 1 : 0);
            if (score > 0) target = i;
        }
    }
    TranspositionEntry e;
    e.key32 = key32;
    e.move = move;
    e.bound = bound;
    e.generation = generation;
    e.value = int16_t(value);
    e.depth = int16_t(depth);
    e.staticValue = int16_t(staticValue);
    e.staticMargin = int16_t(staticMargin);
    write(slots[target], e);
}

void TranspositionTable::refresh(PositionKey key) {
    if (!table) return;
    const uint32_t key32 = uint32_t(key >> 32);
    for (Slot& slot : clusterOf(key).entries) {
        TranspositionEntry e = read(slot);
        if (e.key32 != key32) continue;
        // An entry already stamped by this search is not written again, which spares the other
        // threads a change to the shared cache line.
        if (e.generation != generation) {
            e.generation = generation;
            write(slot, e);
        }
        return;
    }
}

void TranspositionTable::resize(int megabytes) {
    const uint64_t budget = uint64_t(std::max(megabytes, 0)) << 20;
    // For 3 MB the count doubles from 1024 to 32768 clusters, which take 2 MB; 65536 would need 4
    // MB.
    uint64_t count = MIN_CLUSTERS;
    while (count * 2 * sizeof(Cluster) <= budget) count *= 2;
    if (count == clusterCount) return;
    // The old block goes first, so the two never occupy memory together. The pointer is cleared
    // because std::exit below runs the global table's destructor, which would otherwise free the
    // block twice.
    std::free(table);
    table = nullptr;
    clusterCount = 0;
    // A block larger than the address space is a failed allocation too.
    if (count > std::numeric_limits<size_t>::max() / sizeof(Cluster)) {
        std::cerr << "Failed to allocate " << megabytes << " MB for transposition table." << std::endl;
        std::exit(1);
    }
    table = allocate(size_t(count));
    if (!table) {
        std::cerr << "Failed to allocate " << megabytes << " MB for transposition table." << std::endl;
        std::exit(1);
    }
    clusterCount = count;
}

// Four zero words decode to key half 0, the mark of a free slot. The generation keeps its value.
void TranspositionTable::clear() {
    for (uint64_t c = 0; c < clusterCount; ++c)
        for (Slot& slot : table[c].entries)
            for (std::atomic<uint32_t>& word : slot.words) word.store(0, std::memory_order_relaxed);
}

}  // namespace vek
