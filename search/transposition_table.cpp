#include "search/transposition_table.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

#include <sys/mman.h>
#include <unistd.h>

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

uint32_t loadWord(uint32_t& word) { return std::atomic_ref<uint32_t>(word).load(std::memory_order_relaxed); }
void storeWord(uint32_t& word, uint32_t value) {
    std::atomic_ref<uint32_t>(word).store(value, std::memory_order_relaxed);
}

[[noreturn]] void allocationFailed(int megabytes) {
    std::cerr << "Failed to allocate " << megabytes << " MB for transposition table." << std::endl;
    std::exit(1);
}

size_t pageBytes() {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? size_t(page) : 4096;
}

// Fresh pages arrive zeroed, but only when first touched: brought in now,
// while no search runs, they cost no search its time. False when the system
// has not the memory for them.
bool bringIntoMemory(char* block, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (madvise(block, bytes, MADV_POPULATE_WRITE) == 0) {
        // An emulator may take the advice and do nothing: then the first
        // page is still out.
        unsigned char resident = 0;
        if (mincore(block, 1, &resident) == 0 && (resident & 1)) return true;
    } else if (errno == ENOMEM) {
        return false;
    }
#endif
    // An older kernel: touch every page (a zero over a zero).
    const size_t step = pageBytes();
    for (size_t offset = 0; offset < bytes; offset += step) static_cast<volatile char*>(block)[offset] = 0;
    return true;
}

}  // namespace

TranspositionTable::~TranspositionTable() { release(table, size_t(clusterCount)); }

// Zero-filled pages straight from the system, no cluster constructed. A
// block of a huge page or more is aligned to one and offered to the kernel
// for huge pages: a probe then seldom misses the address translation cache
// on top of the data cache.
TranspositionTable::Cluster* TranspositionTable::allocate(size_t count) {
    const size_t bytes = count * sizeof(Cluster);
    const size_t slack = bytes >= HUGE_PAGE ? HUGE_PAGE : 0;
    if (bytes > std::numeric_limits<size_t>::max() - slack) return nullptr;
    void* const mapped = mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    char* block = static_cast<char*>(mapped);
    if (slack) {
        // Keep the aligned part of the mapping, give the rest back.
        char* const end = block + bytes + slack;
        char* const aligned = block + (HUGE_PAGE - reinterpret_cast<uintptr_t>(block) % HUGE_PAGE) % HUGE_PAGE;
        if (aligned != block) munmap(block, size_t(aligned - block));
        if (aligned + bytes != end) munmap(aligned + bytes, size_t(end - (aligned + bytes)));
        block = aligned;
#ifdef MADV_HUGEPAGE
        madvise(block, bytes, MADV_HUGEPAGE);
#endif
    }
    if (!bringIntoMemory(block, bytes)) {
        munmap(block, bytes);
        return nullptr;
    }
    // The clusters are trivial types: the zero bytes are empty clusters.
    return reinterpret_cast<Cluster*>(block);
}

void TranspositionTable::release(Cluster* clusters, size_t count) {
    if (clusters) munmap(clusters, count * sizeof(Cluster));
}

TranspositionEntry TranspositionTable::read(Slot& slot) {
    const uint32_t w1 = loadWord(slot.words[1]);
    const uint32_t w2 = loadWord(slot.words[2]);
    const uint32_t w3 = loadWord(slot.words[3]);
    TranspositionEntry e;
    e.key32 = loadWord(slot.words[0]) ^ w1 ^ w2 ^ w3;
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
    storeWord(slot.words[0], e.key32 ^ w1 ^ w2 ^ w3);
    storeWord(slot.words[1], w1);
    storeWord(slot.words[2], w2);
    storeWord(slot.words[3], w3);
}

std::optional<TranspositionEntry> TranspositionTable::probe(PositionKey key) const {
    if (!table) return std::nullopt;
    const uint32_t key32 = uint32_t(key >> 32);
    for (Slot& slot : clusterOf(key).entries) {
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
    uint64_t count = MIN_CLUSTERS;
    while (count * 2 * sizeof(Cluster) <= budget) count *= 2;
    if (count == clusterCount) return;
    // The old block goes first, so that both never need room at once.
    release(table, size_t(clusterCount));
    table = nullptr;
    clusterCount = 0;
    // A block larger than the address space is a failed allocation too.
    if (count > std::numeric_limits<size_t>::max() / sizeof(Cluster)) allocationFailed(megabytes);
    table = allocate(size_t(count));
    if (!table) allocationFailed(megabytes);
    clusterCount = count;
}

// One pass of zeroes: no search runs, so the words need no atomic access.
void TranspositionTable::clear() {
    if (table) std::memset(static_cast<void*>(table), 0, size_t(clusterCount) * sizeof(Cluster));
}

}  // namespace vek
