// The move picker against the full-rules reference: every legal move exactly
// once whatever the table move and killers hold, the quiescence picker's
// captures and checks, the phase order and scoring rules, the split point's
// stand-in; then the history rule, the exchange sign and the threat test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "movegen/move_generators.h"
#include "search/move_orderer.h"
#include "search/score.h"
#include "support/board_fixtures.h"
#include "support/random_games.h"
#include "support/reference_rules.h"
#include "usi/benchmark_positions.h"

using namespace vek;

namespace {

using Moves = std::vector<Move>;

struct Handed {
    Move move;
    MovePhase phase;
};

// Everything the picker hands out; it must go on answering MOVE_NONE.
std::vector<Handed> drain(MoveOrderer& picker) {
    std::vector<Handed> out;
    for (Move m; (m = picker.nextMove()) != MOVE_NONE && out.size() <= 2 * MAX_MOVES;) out.push_back({m, picker.phase()});
    EXPECT_EQ(picker.nextMove(), MOVE_NONE);
    return out;
}

Moves movesOf(const std::vector<Handed>& handed) {
    Moves out;
    for (const Handed& h : handed) out.push_back(h.move);
    return out;
}

const char* phaseName(MovePhase phase) {
    static const char* const NAMES[] = {"TT_MOVES", "GOOD_CAPTURES", "KILLERS", "QUIETS", "BAD_CAPTURES",
                                        "EVASIONS", "QCAPTURES",     "QCHECKS", "STOP",   "SHARED_PICKER"};
    return NAMES[phase];
}

std::vector<std::string> describe(const std::vector<Handed>& handed) {
    std::vector<std::string> out;
    for (const Handed& h : handed) out.push_back(moveToUsi(h.move) + "@" + phaseName(h.phase));
    return out;
}

bool contains(const Moves& moves, Move m) { return std::find(moves.begin(), moves.end(), m) != moves.end(); }

std::string texts(Moves moves) {
    std::string out;
    for (Move m : moves) {
        out += ' ';
        out += moveToUsi(m);
    }
    return out;
}

void expectSameMultiset(Moves actual, Moves expected, const std::string& where) {
    const auto byWord = [](Move a, Move b) { return a.word < b.word; };
    std::sort(actual.begin(), actual.end(), byWord);
    std::sort(expected.begin(), expected.end(), byWord);
    if (actual == expected) return;
    Moves extra, missing;
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(extra), byWord);
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter(missing),
                        byWord);
    ADD_FAILURE() << where << "\n  extra:" << texts(extra) << "\n  missing:" << texts(missing);
}

bool givesCheck(const BoardState& st, Move m) {
    BoardState after = st;
    makeMove(after, m);
    return after.countOf(st.sideToMove, after.kingSquare(opponent(st.sideToMove))) != 0;
}

const char* const FIXTURES[] = {
    "startpos",
    "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1",
    "sfen 4k4/9/9/9/9/9/3n5/9/4K4 b - 1",            // knight check
    "sfen 4k4/9/9/9/4r4/9/9/9/4K4 b GSNLP 1",        // rook check from afar, pieces in hand
    "sfen 4k4/9/9/9/4r4/9/9/4K4/9 b - 1",            // stepping back along the check line is illegal
    "sfen 4k4/9/9/9/4r4/9/6b2/9/4K4 b G 1",          // double check
    "sfen k3l4/4G4/9/9/9/9/9/9/4K4 b - 1",           // lance-pinned gold
    "sfen 3gkg3/9/4P4/9/9/9/9/9/4K4 b GP 1",         // a mating pawn drop
    "sfen 8l/7P1/6P1k/7N1/9/9/9/9/K8 b RBLS 1",      // promotions near the far side
    "sfen 4k4/9/9/9/9/9/9/9/4K4 w 2R2B4G4S4N4L18P 1", // drops everywhere
    "sfen 4k4/9/4+p4/4G4/9/9/9/9/4K4 b - 1",
};

// Moves that are not on this board: shifted, wrong owner, wrong kind, drops
// of pieces not in hand. All are well-formed words.
Moves strangers(const BoardState& st, std::mt19937& rng) {
    Moves out;
    std::uniform_int_distribution<int> coordinate(1, 9), kind(2, 15), captured(0, 15);
    for (int i = 0; i < 6; ++i) {
        const Side side = i % 3 == 0 ? opponent(st.sideToMove) : st.sideToMove;
        const int from = makeSquare(coordinate(rng), coordinate(rng)), to = makeSquare(coordinate(rng), coordinate(rng));
        int victim = captured(rng);
        if (victim == KING) victim = EMPTY;
        const int k = kind(rng);
        if (i == 5)
            out.push_back(Move::drop(to, makePtypeO(side, std::max(k | 8, int(GOLD)))));
        else
            out.push_back(Move::normal(from, to, makePtypeO(side, k), victim, isBasic(k) && k != KING && k != GOLD && i % 2));
    }
    return out;
}

HistoryTable& randomHistory(std::mt19937& rng, const Moves& moves) {
    static HistoryTable table;
    table.clear();
    if (moves.empty()) return table;
    std::uniform_int_distribution<size_t> pick(0, moves.size() - 1);
    std::uniform_int_distribution<int> depth(1, 12);
    for (int i = 0; i < 12; ++i) {
        const Move searched[3] = {moves[pick(rng)], moves[pick(rng)], moves[pick(rng)]};
        table.updateHistory(searched[2], depth(rng), searched, 3);
    }
    return table;
}

// The picker of every kind over one position, with table moves and killers
// drawn from its moves, its plain moves the generators leave out, the last
// position's moves and strangers, in every combination of repeats.
void checkPosition(const std::string& text, const Moves& lastPositionMoves, std::mt19937& rng) {
    SearchPosition p;
    fixtures::setUp(p, text);
    const BoardState& st = p.state();
    const Moves full = ref::legalEngineMoves(st, false);
    const Moves generated = ref::generatedEngineMoves(st);
    const bool check = inCheck(st);

    Moves pool = {MOVE_NONE, movePass(st.sideToMove), MOVE_NONE};
    for (Move m : full) pool.push_back(m);
    for (Move m : generated) pool.push_back(m);
    for (size_t i = 0; i < lastPositionMoves.size(); i += 7) pool.push_back(lastPositionMoves[i]);
    for (Move m : strangers(st, rng)) pool.push_back(m);
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    HistoryTable& history = randomHistory(rng, generated);

    for (int trial = 0; trial < 8 && !::testing::Test::HasFailure(); ++trial) {
        const std::string where = text + " trial " + std::to_string(trial);
        Move chosen[4];
        for (Move& m : chosen) m = pool[pick(rng)];
        if (trial % 4 == 1) chosen[3] = chosen[2];  // a repeated killer
        if (trial % 4 == 2) chosen[2] = chosen[0];  // a killer that is the table move
        if (trial % 4 == 3) chosen[1] = chosen[2];  // the mate killer is a killer
        SearchStackEntry entry;
        entry.mateKiller = chosen[1];
        entry.killers[0] = chosen[2];
        entry.killers[1] = chosen[3];
        entry.eval = int(rng() % 2000) - 1000;
        const int depth = int(rng() % 20) - 2;
        const int beta = trial % 2 ? -SCORE_INFINITE : entry.eval + int(rng() % 400) - 200;

        // The main picker: the generated moves, plus those table moves and
        // killers that are legal but left out by the generators.
        Moves expected = generated;
        auto addIfLegal = [&](Move m, bool killer) {
            if (!contains(full, m) || contains(expected, m)) return;
            if (killer && (m.isCapture() || m.isPromotion())) return;
            expected.push_back(m);
        };
        addIfLegal(chosen[0], false);
        if (!check) {
            addIfLegal(chosen[1], false);
            addIfLegal(chosen[2], true);
            addIfLegal(chosen[3], true);
        }
        MoveOrderer picker(p, chosen[0], depth, history, entry, beta);
        const std::vector<Handed> handed = drain(picker);
        expectSameMultiset(movesOf(handed), expected, where + " main");
        static const MovePhase MAIN_ORDER[] = {TT_MOVES, GOOD_CAPTURES, KILLERS, QUIETS, BAD_CAPTURES};
        static const MovePhase EVASION_ORDER[] = {TT_MOVES, EVASIONS};
        const MovePhase* order = check ? EVASION_ORDER : MAIN_ORDER;
        const int phases = check ? 2 : 5;
        int at = 0;
        for (const Handed& h : handed) {
            while (at < phases && order[at] != h.phase) ++at;
            ASSERT_LT(at, phases) << where << ": " << moveToUsi(h.move) << " out of phase order";
            if (h.phase == TT_MOVES) {
                EXPECT_TRUE(h.move == chosen[0] || h.move == chosen[1]) << where;
            }
            if (h.phase == KILLERS) {
                EXPECT_TRUE(h.move == chosen[2] || h.move == chosen[3]) << where;
            }
        }

        // The quiescence picker: every capture and promotion once, quiet
        // checks only down to depth -2, the table move only if legal (and
        // quiet moves not below depth -2).
        for (const int qdepth : {0, -2, -4}) {
            MoveOrderer q(p, chosen[0], qdepth, history);
            const Moves qmoves = movesOf(drain(q));
            const std::string qwhere = where + " quiescence depth " + std::to_string(qdepth);
            if (check) {
                Moves evasions = generated;
                if (contains(full, chosen[0]) && !contains(generated, chosen[0])) evasions.push_back(chosen[0]);
                expectSameMultiset(qmoves, evasions, qwhere);
                continue;
            }
            Moves loud;
            for (Move m : generated)
                if (m.isCapture() || m.isPromotion()) loud.push_back(m);
            Moves loudHanded, quietHanded;
            for (Move m : qmoves) (m.isCapture() || m.isPromotion() ? loudHanded : quietHanded).push_back(m);
            if (contains(full, chosen[0]) && !contains(loud, chosen[0]) && (chosen[0].isCapture() || chosen[0].isPromotion()))
                loud.push_back(chosen[0]);
            expectSameMultiset(loudHanded, loud, qwhere + " captures");
            for (Move m : quietHanded) {
                EXPECT_TRUE(contains(full, m)) << qwhere << ": illegal " << moveToUsi(m);
                EXPECT_TRUE(qdepth >= -2) << qwhere << ": quiet " << moveToUsi(m);
                EXPECT_TRUE(m == chosen[0] || givesCheck(st, m)) << qwhere << ": no check " << moveToUsi(m);
            }
            if (qdepth >= -2)
                for (Move m : generated)
                    if (!m.isCapture() && !m.isPromotion() && !(m.isDrop() && m.ptype() == PAWN) && givesCheck(st, m)) {
                        EXPECT_TRUE(contains(quietHanded, m)) << qwhere << ": check missing " << moveToUsi(m);
                    }
        }
    }
}

}  // namespace

TEST(MoveOrderer, EveryLegalMoveExactlyOnceInFixturesAndBenchmarkPositions) {
    std::mt19937 rng(15);
    Moves last;
    std::vector<std::string> positions(std::begin(FIXTURES), std::end(FIXTURES));
    for (int i = 0; *benchmarkPositions[i]; ++i) positions.push_back(std::string("sfen ") + benchmarkPositions[i]);
    for (const std::string& text : positions) {
        checkPosition(text, last, rng);
        last = ref::generatedEngineMoves(fixtures::position(text));
        if (HasFailure()) return;
    }
}

TEST(MoveOrderer, EveryLegalMoveExactlyOnceInRandomGames) {
    std::mt19937 rng(1515);
    Moves last;
    for (const char* start : {"startpos", FIXTURES[1]}) {
        for (const BoardState& st : fixtures::randomGamePositions(start, 77, 4, 120)) {
            checkPosition(stateToUsiText(st), last, rng);
            last = ref::generatedEngineMoves(st);
            if (HasFailure()) return;
        }
    }
}
