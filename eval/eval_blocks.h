// The blocks of eval.bin: each block's size, the table it fills and how its
// values are turned into that table (its kind). The file has no header: this
// table is its layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "eval/evaluation_tables.h"
#include "eval/stage_values.h"
#include "eval/weight_file_reader.h"
#include "eval/weights.h"

namespace vek {

inline constexpr uint32_t EVAL_FILE_VALUE_COUNT = 8952491;
inline constexpr uint32_t EVAL_FILE_BYTES = 2 * EVAL_FILE_VALUE_COUNT;
inline constexpr int EVAL_BLOCK_COUNT = 204;

// v[k] is the block's k-th value; D = N / 4 for a block of N values that
// holds a four-stage table stage after stage.
enum class BlockKind : uint8_t {
    PIECE_VALUES,                // the 16 material values; the king's is fixed
    KEPT_VECTOR,                 // the neighbour-pair vector, kept for the whole run
    COPY,                        // plain entry k = v[k]
    COPY_PLUS_TABLE,             // plain entry (j, t) = v[base size * j + t] + base entry t
    SET_UP,                      // v handed to a set-up
    ONE_STAGE,                   // component s of entry k = v[k], once per stage s
    ONE_STAGE_PLUS_PIECE_VALUE,  // the same plus the material of piece number k
    ONE_STAGE_PLUS_TABLE,        // the same plus component s of base entry t, as COPY_PLUS_TABLE
    SET_UP_WITH_STAGE,           // v and s handed to a set-up, once per stage s
    SPLIT_STAGE,                 // component `stage` of entry k = v[k]
    INTERLEAVED,                 // entry k = (v[k], v[D + k], v[2D + k], v[3D + k])
    INTERLEAVED_PLUS_ENTRY,      // the same, then entries [addFirst, addEnd) each plus entry addSource
    ANTISYMMETRIC,               // interleaved 128 x 128: (i, j) for j < i, (j, i) its negation, zero diagonal
    SYMMETRIC,                   // interleaved 512 x 512: (j, i) a copy of (i, j) for i < j
};

// A table of the evaluation's tables object, named by its member: the rows
// of the block table stay constant data, and the table is looked up in the
// process-wide block whenever it is read or written.
template <typename T>
struct TableRef {
    T* (*locate)(EvalTables&) = nullptr;
    std::size_t count = 0;

    T* data() const { return locate ? locate(evalTables()) : nullptr; }
    constexpr std::size_t size() const { return count; }
    std::span<T> span() const { return {data(), count}; }
    T& operator[](std::size_t k) const { return data()[k]; }
};

namespace detail {
// The element type and the number of entries of a member: an array, or one value.
template <typename Member>
struct MemberTable;
template <typename Group, typename T>
struct MemberTable<T Group::*> {
    using Element = T;
    static constexpr std::size_t count = 1;
    static T* first(T& value) { return &value; }
};
template <typename Group, typename T, std::size_t N>
struct MemberTable<T (Group::*)[N]> {
    using Element = T;
    static constexpr std::size_t count = N;
    static T* first(T (&table)[N]) { return table; }
};

template <auto Member>
typename MemberTable<decltype(Member)>::Element* locateMember(EvalTables& tables) {
    return MemberTable<decltype(Member)>::first(tables.*Member);
}
}  // namespace detail

// The member as a table: tableRef<&EvalTables::pieceRankValues>.
template <auto Member>
inline constexpr TableRef<typename detail::MemberTable<decltype(Member)>::Element> tableRef{
    &detail::locateMember<Member>, detail::MemberTable<decltype(Member)>::count};

// A stage-value destination: one table, or two filled one after the other.
struct StageTable {
    TableRef<StageValues> first, second;

    constexpr std::size_t size() const { return first.size() + second.size(); }
    StageValues& operator[](std::size_t k) const { return k < first.size() ? first[k] : second[k - first.size()]; }
};

struct EvalBlock {
    BlockKind kind;
    uint32_t size;                             // values in the file
    StageTable table{};                        // destination of the stage-value kinds
    TableRef<int32_t> plain{};                 // destination of the plain kinds and the piece values
    TableRef<StageValues> stageBase{};         // the table ONE_STAGE_PLUS_TABLE adds
    TableRef<int32_t> plainBase{};             // the table COPY_PLUS_TABLE adds
    void (*setUp)(const Weights&) = nullptr;
    void (*stageSetUp)(const Weights&, int stage) = nullptr;
    int stage = 0;                                     // SPLIT_STAGE
    uint32_t addFirst = 0, addEnd = 0, addSource = 0;  // INTERLEAVED_PLUS_ENTRY
};

// The one-stage kinds are read in the stage loop: all their stage-0 blocks,
// then all stage-1 blocks, and so on.
constexpr bool readInStageLoop(BlockKind kind) {
    return kind == BlockKind::ONE_STAGE || kind == BlockKind::ONE_STAGE_PLUS_PIECE_VALUE ||
           kind == BlockKind::ONE_STAGE_PLUS_TABLE || kind == BlockKind::SET_UP_WITH_STAGE;
}

// One block of the file: a row of the table, read for a stage.
struct EvalBlockStep {
    uint16_t row;
    uint8_t stage;
};

// The rows: each stage-loop row once, every other row is one block.
std::span<const EvalBlock> evalBlocks();
// The 204 blocks in file order.
std::span<const EvalBlockStep> evalFileOrder();

// Reads one block and writes its destination by its kind, from the values
// read; a block cut short by the end of the data reads as zeros from there.
// Returns the block's size.
uint32_t loadEvalBlock(WeightFileReader& reader, const EvalBlock& block, int stage);

}  // namespace vek
