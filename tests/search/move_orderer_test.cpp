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
#include "support/move_multiset.h"
#include "support/random_games.h"
#include "support/reference_rules.h"
#include "usi/benchmark_positions.h"

using namespace vek;
using fixtures::expectSameMultiset;

namespace {

using Moves = std::vector<Move>;

// The phase is stored with its move because the picker moves on to later phases as more moves are
// asked for; afterwards it could no longer tell where an earlier move came from.
struct Handed {
    Move move;
    MovePhase phase;
};

// Everything the picker hands out; it must go on answering MOVE_NONE.
std::vector<Handed> drain(MoveOrderer& picker) {
    std::vector<Handed> out;
    // The size limit ends the loop if a picker never runs dry. In that case the next call still
    // yields a move, so the check for MOVE_NONE below fails instead of the test hanging.
    for (Move m; (m = picker.nextMove()) != MOVE_NONE && out.size() <= 2 * MAX_MOVES;) out.push_back({m, picker.phase()});
    EXPECT_EQ(picker.nextMove(), MOVE_NONE);
    return out;
}

// Order and repeats are kept: the multiset comparison needs to see a move that was handed out
// twice, and the split point test compares the sequence itself.
Moves movesOf(const std::vector<Handed>& handed) {
    Moves out;
    for (const Handed& h : handed) out.push_back(h.move);
    return out;
}

const char* phaseName(MovePhase phase) {
    // Indexed by the enum's value, so the names must stand in the order of MovePhase; a phase
    // added or moved there has to be matched here, or the labels in expected lists go wrong.
    static const char* const NAMES[] = {"TT_MOVES", "GOOD_CAPTURES", "KILLERS", "QUIETS", "BAD_CAPTURES",
                                        "EVASIONS", "QCAPTURES",     "QCHECKS", "STOP",   "SHARED_PICKER"};
    return NAMES[phase];
}

// Builds texts such as "2g2f@QUIETS", the form in which the expected lists below are written.
std::vector<std::string> describe(const std::vector<Handed>& handed) {
    std::vector<std::string> out;
    for (const Handed& h : handed) out.push_back(moveToUsi(h.move) + "@" + phaseName(h.phase));
    return out;
}

bool contains(const Moves& moves, Move m) { return std::find(moves.begin(), moves.end(), m) != moves.end(); }

// Plays the move on a copy and asks whether the mover's pieces then bear on the other king.
// Testing the position after the move covers discovered checks as well as checks by the moved
// piece.
bool givesCheck(const BoardState& st, Move m) {
    BoardState after = st;
    makeMove(after, m);
    return after.countOf(st.sideToMove, after.kingSquare(opponent(st.sideToMove))) != 0;
}

// The second entry also starts the random games below, by its index, so it has to keep its place.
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
        // Moves 0 and 3 belong to the side that is not to move, the others to the side that is.
        const Side side = i % 3 == 0 ? opponent(st.sideToMove) : st.sideToMove;
        const int from = makeSquare(coordinate(rng), coordinate(rng)), to = makeSquare(coordinate(rng), coordinate(rng));
        int victim = captured(rng);
        // No move here claims a king as its victim; such a pick becomes a move without a capture.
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
    // One table serves all calls, and each call clears it, so a reference returned earlier shows
    // the new contents. checkPosition finishes with its table before the next call is made.
    static HistoryTable table;
    table.clear();
    // Without a move, size() - 1 would wrap round to the largest size_t and the picks would index
    // outside the vector. A cleared table is the answer for a mated side.
    if (moves.empty()) return table;
    std::uniform_int_distribution<size_t> pick(0, moves.size() - 1);
    std::uniform_int_distribution<int> depth(1, 12);
    for (int i = 0; i < 12; ++i) {
        // The best move stands last in the list, where it gains while the moves before it lose.
        // The three picks may be the same move, so counters of both signs and ties arise.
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
    // The two lists differ: full decides whether a table move or killer is legal, while generated
    // is what the picker must produce without any hint.
    const Moves full = ref::legalEngineMoves(st, false);
    const Moves generated = ref::generatedEngineMoves(st);
    const bool check = inCheck(st);

    // The fixed entries keep the pool from being empty, so the range of pick is valid even in a
    // mate. MOVE_NONE stands twice to come up twice as often as an entry that stands once.
    Moves pool = {MOVE_NONE, movePass(st.sideToMove), MOVE_NONE};
    for (Move m : full) pool.push_back(m);
    for (Move m : generated) pool.push_back(m);
    // A sample of one move in seven from the previous position. Some of them may happen to be
    // legal here too; addIfLegal sorts that out by looking them up in full.
    for (size_t i = 0; i < lastPositionMoves.size(); i += 7) pool.push_back(lastPositionMoves[i]);
    for (Move m : strangers(st, rng)) pool.push_back(m);
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    HistoryTable& history = randomHistory(rng, generated);

    // Eight trials run each of the four arrangements of repeats twice. The loop ends at the first
    // failure, so one fault is not reported again by the trials after it.
    for (int trial = 0; trial < 8 && !::testing::Test::HasFailure(); ++trial) {
        const std::string where = text + " trial " + std::to_string(trial);
        Move chosen[4];
        // The slots are the table move, the mate killer and the two killers, in this order; the
        // repeats below are made by copying one slot over another.
        for (Move& m : chosen) m = pool[pick(rng)];
        if (trial % 4 == 1) chosen[3] = chosen[2];  // a repeated killer
        if (trial % 4 == 2) chosen[2] = chosen[0];  // a killer that is the table move
        if (trial % 4 == 3) chosen[1] = chosen[2];  // the mate killer is a killer
        SearchStackEntry entry;
        entry.mateKiller = chosen[1];
        entry.killers[0] = chosen[2];
        entry.killers[1] = chosen[3];
        entry.eval = int(rng() % 2000) - 1000;
        // Depths run from -2 to 17. Depth and beta may change the phase and order of a move but
        // not which moves come out, so expected is built without them.
        const int depth = int(rng() % 20) - 2;
        // Even trials put beta from 200 below eval to 199 above it, on both sides of the 128
        // margin tested in PhaseOrderAndScoring; odd trials use the lowest beta.
        const int beta = trial % 2 ? -SCORE_INFINITE : entry.eval + int(rng() % 400) - 200;

        // The main picker: the generated moves, plus those table moves and
        // killers that are legal but left out by the generators.
        Moves expected = generated;
        // The killer rule matters only for a capture or promotion that the generators leave out:
        // one they do make is already in expected, and the line before has returned. The look-up
        // in expected also keeps a move that fills several slots from being added twice.
        auto addIfLegal = [&](Move m, bool killer) {
            if (!contains(full, m) || contains(expected, m)) return;
            if (killer && (m.isCapture() || m.isPromotion())) return;
            expected.push_back(m);
        };
        addIfLegal(chosen[0], false);
        // In check the picker takes just the table move from outside the generated evasions; the
        // mate killer and killers add nothing there.
        if (!check) {
            // The mate killer is treated as a second table move, so unlike a killer it may capture
            // or promote.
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
        // This index only moves forward. Phases without a move are stepped over, but a move from
        // an earlier phase than the one before it runs the index off the end and fails.
        int at = 0;
        for (const Handed& h : handed) {
            while (at < phases && order[at] != h.phase) ++at;
            ASSERT_LT(at, phases) << where << ": " << moveToUsi(h.move) << " out of phase order";
            if (h.phase == TT_MOVES) {
                // The mate killer has no phase of its own: it is handed out under TT_MOVES, so
                // either of the two moves is accepted here.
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
            // This constructor takes no stack entry and no beta, so the table move is the one hint
            // that can add to the generated moves.
            MoveOrderer q(p, chosen[0], qdepth, history);
            const Moves qmoves = movesOf(drain(q));
            const std::string qwhere = where + " quiescence depth " + std::to_string(qdepth);
            // In check the quiescence picker has to give all evasions, quiet ones too, and at each
            // of the three depths; leaving some out could make a position look like mate.
            if (check) {
                Moves evasions = generated;
                if (contains(full, chosen[0]) && !contains(generated, chosen[0])) evasions.push_back(chosen[0]);
                expectSameMultiset(qmoves, evasions, qwhere);
                continue;
            }
            Moves loud;
            for (Move m : generated)
                if (m.isCapture() || m.isPromotion()) loud.push_back(m);
            // The two kinds are split because they are held to different rules: the captures and
            // promotions must match a list exactly, while the quiet moves are checked one by one.
            Moves loudHanded, quietHanded;
            for (Move m : qmoves) (m.isCapture() || m.isPromotion() ? loudHanded : quietHanded).push_back(m);
            // A capturing or promoting table move is tried at all three depths, even when the
            // generators leave it out, so it joins the expected list unless it is there already.
            if (contains(full, chosen[0]) && !contains(loud, chosen[0]) && (chosen[0].isCapture() || chosen[0].isPromotion()))
                loud.push_back(chosen[0]);
            expectSameMultiset(loudHanded, loud, qwhere + " captures");
            // Nothing illegal, too deep or without check may slip in. The table move is excused
            // from giving check, but not from the other two conditions.
            for (Move m : quietHanded) {
                EXPECT_TRUE(contains(full, m)) << qwhere << ": illegal " << moveToUsi(m);
                EXPECT_TRUE(qdepth >= -2) << qwhere << ": quiet " << moveToUsi(m);
                EXPECT_TRUE(m == chosen[0] || givesCheck(st, m)) << qwhere << ": no check " << moveToUsi(m);
            }
            // The reverse direction: a generated quiet check must not be missing. Pawn drops are
            // left out of this demand, so a checking pawn drop passes whether it is handed out or
            // not.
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
    // The fixed seed makes a failing trial come back on the next run of the same build.
    std::mt19937 rng(15);
    Moves last;
    std::vector<std::string> positions(std::begin(FIXTURES), std::end(FIXTURES));
    // The benchmark list ends with an empty text, and its entries lack the "sfen " that the
    // fixtures expect.
    for (int i = 0; *benchmarkPositions[i]; ++i) positions.push_back(std::string("sfen ") + benchmarkPositions[i]);
    for (const std::string& text : positions) {
        checkPosition(text, last, rng);
        // Keeps this position's moves as stale hints for the next one; the first position has
        // none, as the list starts empty.
        last = ref::generatedEngineMoves(fixtures::position(text));
        if (HasFailure()) return;
    }
}

TEST(MoveOrderer, EveryLegalMoveExactlyOnceInRandomGames) {
    std::mt19937 rng(1515);
    Moves last;
    for (const char* start : {"startpos", FIXTURES[1]}) {
        for (const BoardState& st : fixtures::randomGamePositions(start, 77, 4, 120)) {
            // checkPosition takes a text, so each position is written out and read back. A failure
            // message therefore holds all that is needed to set the position up again.
            checkPosition(stateToUsiText(st), last, rng);
            last = ref::generatedEngineMoves(st);
            if (HasFailure()) return;
        }
    }
}

namespace {

// The killers, eval and beta reach only the main picker. With a depth below 1 the quiescence
// constructor is used, which takes neither the stack entry nor beta, so those fields have no
// effect.
struct PickerCase {
    const char* name;
    const char* sfen;
    const char* tt;  // move texts, read against the position; "" for none
    const char* mateKiller;
    const char* killer1;
    const char* killer2;
    int depth;  // half plies; quiescence when below 1
    int eval, beta;
    // Other moves may stand between two entries, which lets a case name just the moves that prove
    // its rule.
    std::vector<std::string> expected;  // in this order, "move@PHASE", not necessarily adjacent
    std::vector<std::string> absent;    // move texts never handed out
};

Move textMove(const char* text, const BoardState& st) { return *text ? usi::strToMove(text, st) : MOVE_NONE; }

}  // namespace

TEST(MoveOrderer, PhaseOrderAndScoring) {
    const char* const START = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";
    // The pawn on 5e can take a rook, and the rook on 7h can take a pawn with promotion. The
    // victim counts before the bonus for promoting, so 5e5d has to come first.
    const char* const CAPTURES = "4k4/9/2p6/4r4/4P4/9/9/2R6/4K4 b - 1";
    // A loss of 64 is within the 128 allowed at depth 4 when eval is -1000 and beta 0. With eval
    // at -100 the gap to beta is only 100, so the same capture falls behind the quiet moves.
    const char* const PLUS_SILVER = "4k4/9/4g4/4s4/4+S4/9/9/9/4K4 b - 1";  // +Sx5d loses 64
    // The silver on 5h gives check and can be taken by the king or by the gold on 6i; other
    // answers are king steps such as 5i6h.
    const char* const SILVER_CHECK = "4k4/9/9/9/9/9/9/4s4/3GK4 b - 1";
    // With bare kings nothing can be captured, so the quiescence cases on this board show the
    // table move and the quiet checks alone.
    const char* const GOLD_DROP = "4k4/9/9/9/9/9/9/9/4K4 b G 1";
    const PickerCase cases[] = {
        {"no table move: the quiet moves come first", START, "", "", "", "", 10, 0, 0, {"9g9f@QUIETS"}, {}},
        {"table move and mate killer first, once", START, "2g2f", "7g7f", "2g2f", "7g7f", 10, 0, 0,
         {"2g2f@TT_MOVES", "7g7f@TT_MOVES", "9g9f@QUIETS"}, {}},
        {"captures by victim, then attacker, + 1 for a promotion", CAPTURES, "", "", "", "", 10, 0, 0,
         {"5e5d@GOOD_CAPTURES", "7h7c+@GOOD_CAPTURES", "7h7g@QUIETS"}, {}},
        {"taking a more valuable piece is good whatever the exchange", "4k4/4g4/4+p4/4G4/9/9/9/9/4K4 b - 1", "", "", "",
         "", 10, 0, 0, {"5d5c@GOOD_CAPTURES", "5d6c@QUIETS"}, {}},
        {"losing captures after the quiet moves, best exchange first", "4k4/9/2p3p2/2n3l2/2G3S2/9/9/9/4K4 b - 1", "",
         "", "", "", 10, 0, 0, {"3e4d@QUIETS", "3e3d@BAD_CAPTURES", "7e7d@BAD_CAPTURES"}, {}},
        {"near the horizon and far below beta a capture may lose 128", PLUS_SILVER, "", "", "", "", 4, -1000, 0,
         {"5e5d@GOOD_CAPTURES", "5e6d@QUIETS"}, {}},
        {"... not from depth 6", PLUS_SILVER, "", "", "", "", 6, -1000, 0, {"5e6d@QUIETS", "5e5d@BAD_CAPTURES"}, {}},
        {"... nor within 128 of beta", PLUS_SILVER, "", "", "", "", 4, -100, 0, {"5e6d@QUIETS", "5e5d@BAD_CAPTURES"}, {}},
        {"... nor at a PV node", PLUS_SILVER, "", "", "", "", 4, -1000, -30001, {"5e5d@BAD_CAPTURES"}, {}},
        {"a killer that captures comes with the captures", CAPTURES, "", "", "5e5d", "7h6h", 10, 0, 0,
         {"5e5d@GOOD_CAPTURES", "7h6h@KILLERS", "7h7g@QUIETS"}, {}},
        {"a killer the pin forbids is skipped", "k3l4/4G4/9/9/9/9/9/9/4K4 b - 1", "", "", "5b6b", "5i4h", 10, 0, 0,
         {"5b5a@GOOD_CAPTURES", "5i4h@KILLERS", "5b5c@QUIETS"}, {"5b6b"}},
        {"a promoting killer comes with the captures, a repeated one once", "4k4/9/9/P8/9/9/9/9/4K4 b - 1", "", "",
         "9d9c+", "9d9c+", 10, 0, 0, {"9d9c+@GOOD_CAPTURES", "5i6h@QUIETS"}, {}},
        {"evasions: captures of the checker first", SILVER_CHECK, "", "", "", "", 10, 0, 0,
         {"5i5h@EVASIONS", "6i5h@EVASIONS", "5i6h@EVASIONS"}, {}},
        {"evasions: a losing capture last", "4k4/9/9/9/9/9/3gs4/4p4/4KS3 b - 1", "", "", "", "", 10, 0, 0,
         {"5i6i@EVASIONS", "4i5h@EVASIONS"}, {}},
        {"in check the table move must answer the check", SILVER_CHECK, "6i7h", "", "", "", 10, 0, 0,
         {"5i5h@EVASIONS"}, {"6i7h"}},
        {"... and an answer is handed out first", SILVER_CHECK, "6i5h", "", "", "", 10, 0, 0,
         {"6i5h@TT_MOVES", "5i5h@EVASIONS"}, {}},
        {"... a king may not step back along a rook's check", "4k4/9/9/9/4r4/9/9/4K4/9 b - 1", "5h5i", "", "", "",
         10, 0, 0, {"5h6g@EVASIONS"}, {"5h5i"}},
        {"... a drop answers no double check", "4k4/9/9/9/4r4/9/6b2/9/4K4 b G 1", "G*5h", "", "", "", 10, 0, 0, {},
         {"G*5h"}},
        {"quiescence: the table move, captures, then quiet checks", GOLD_DROP, "5i4h", "", "", "", 0, 0, 0,
         {"5i4h@TT_MOVES", "G*5b@QCHECKS"}, {"5i6h"}},
        {"quiescence below depth -2: no quiet table move, no checks", GOLD_DROP, "5i4h", "", "", "", -4, 0, 0, {},
         {"5i4h", "G*5b"}},
        {"quiescence below depth -2 keeps a capturing table move", CAPTURES, "5e5d", "", "", "", -4, 0, 0,
         {"5e5d@TT_MOVES", "7h7c+@QCAPTURES"}, {"7h7g"}},
    };
    for (const PickerCase& c : cases) {
        SearchPosition p;
        fixtures::setUp(p, std::string("sfen ") + c.sfen);
        const BoardState& st = p.state();
        SearchStackEntry entry;
        entry.mateKiller = textMove(c.mateKiller, st);
        entry.killers[0] = textMove(c.killer1, st);
        entry.killers[1] = textMove(c.killer2, st);
        entry.eval = c.eval;
        HistoryTable history;
        // The arguments choose the picker: with the stack entry and beta it is the main one,
        // without them the quiescence one. The pointer lets both go through the same checks below.
        std::unique_ptr<MoveOrderer> picker =
            c.depth >= 1 ? std::make_unique<MoveOrderer>(p, textMove(c.tt, st), c.depth, history, entry, c.beta)
                         : std::make_unique<MoveOrderer>(p, textMove(c.tt, st), c.depth, history);
        const std::vector<Handed> handed = drain(*picker);
        const std::vector<std::string> seen = describe(handed);
        std::string all;
        for (const std::string& s : seen) all += s + " ";
        auto at = seen.begin();
        for (const std::string& e : c.expected) {
            // Each search starts from the previous match, so a move that is present but comes too
            // early is reported as not in order.
            at = std::find(at, seen.end(), e);
            ASSERT_NE(at, seen.end()) << c.name << ": " << e << " not in order in " << all;
        }
        for (const std::string& text : c.absent)
            for (const Handed& h : handed) EXPECT_NE(moveToUsi(h.move), text) << c.name;
        Moves moves = movesOf(handed);
        // Sorting by the whole move word brings equal moves together, so a repeat is found even if
        // its two copies came from different phases.
        std::sort(moves.begin(), moves.end(), [](Move a, Move b) { return a.word < b.word; });
        EXPECT_EQ(std::adjacent_find(moves.begin(), moves.end()), moves.end()) << c.name << ": a move twice in " << all;
    }
}

// The quiet moves by history: positive counters first and sorted, then the
// rest with equal counters in generation order, negative counters last.
TEST(MoveOrderer, QuietMovesByHistory) {
    SearchPosition p;
    fixtures::setUp(p, "startpos");
    const BoardState& st = p.state();
    HistoryTable history;
    history.clear();
    auto move = [&](const char* text) { return usi::strToMove(text, st); };
    // A depth adds its square: 16 for 2g2f here and 4 for 7g7f on the next line. The null list is
    // paired with a count of 0.
    history.updateHistory(move("2g2f"), 4, nullptr, 0);
    history.updateHistory(move("7g7f"), 2, nullptr, 0);
    // With depth 3, 6g6f gains 9 and 9g9f, searched before it, loses 9. The counters are then 16,
    // 9, 4, a row of zeros and -9, which is the order expected below.
    const Move searched[] = {move("9g9f"), move("6g6f")};
    history.updateHistory(move("6g6f"), 3, searched, 2);
    SearchStackEntry entry;
    MoveOrderer picker(p, MOVE_NONE, 10, history, entry, 0);
    const std::vector<std::string> seen = describe(drain(picker));
    // The starting position has 30 legal moves and no capture, so all of them come out as quiet
    // moves.
    ASSERT_EQ(seen.size(), 30u);
    // The fourth and fifth moves have counters of 0 and stand in generation order, so a change to
    // the order in which the generators work shows up here as well.
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 5),
              (std::vector<std::string>{"2g2f@QUIETS", "6g6f@QUIETS", "7g7f@QUIETS", "8g8f@QUIETS", "5g5f@QUIETS"}));
    EXPECT_EQ(seen.back(), "9g9f@QUIETS");
}

// Threads at a split point take moves from one shared picker through their
// stand-ins: together they get each move once, in the shared picker's order.
TEST(MoveOrderer, SplitPointStandInsShareOnePicker) {
    for (const char* text : {"startpos", "sfen 4k4/9/2p3p2/2n3l2/2G3S2/9/9/9/4K4 b - 1",
                             "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1"}) {
        SearchPosition p;
        fixtures::setUp(p, text);
        SearchStackEntry entry;
        HistoryTable history;
        // Draining uses a picker up, so this one only records the order and a second one with the
        // same arguments is shared below.
        MoveOrderer alone(p, MOVE_NONE, 10, history, entry, 0);
        const Moves order = movesOf(drain(alone));

        MoveOrderer master(p, MOVE_NONE, 10, history, entry, 0);
        // Both helpers draw on master through the pointer, so master must outlive them; being
        // declared first, it does.
        MoveOrderer helperA(&master), helperB(&master);
        EXPECT_EQ(helperA.phase(), SHARED_PICKER);
        Moves together;
        // The master takes moves from its own list as well, and helperB comes twice so that one
        // taker also asks two times in a row.
        MoveOrderer* turns[] = {&master, &helperA, &helperB, &helperB};
        for (int i = 0;; ++i) {
            const Move m = turns[i % 4]->nextMove();
            // The first MOVE_NONE ends the loop, whoever receives it; the checks after the loop
            // confirm that the shared picker stays exhausted for helper and master alike.
            if (m == MOVE_NONE) break;
            together.push_back(m);
        }
        EXPECT_EQ(together, order) << text;
        EXPECT_EQ(helperA.nextMove(), MOVE_NONE);
        EXPECT_EQ(master.nextMove(), MOVE_NONE);
    }
}

TEST(HistoryTable, UpdateRule) {
    SearchPosition p;
    fixtures::setUp(p, "startpos");
    const Move a = usi::strToMove("7g7f", p.state()), b = usi::strToMove("2g2f", p.state()),
               c = usi::strToMove("5i6h", p.state());
    HistoryTable h;
    // The steps run on one table and build on each other, so changing or inserting one shifts the
    // counters of the steps after it.
    struct Step {
        Move best;
        int depth;
        std::vector<Move> searched;
        int32_t a, b, c;  // the counters after the step
    };
    // Each change is the square of the depth: 44 gives 1936, which takes b from -12 to 1924. A
    // change that would carry a counter too far is dropped whole, not cut to the limit: depth 7
    // would take a from 1964 to 2013 and c from -1956 to -2005, so both stay.
    const Step steps[] = {
        {a, 4, {}, 16, 0, 0},             // an empty list: only the best move counts
        {a, 4, {b, c, a}, 32, -16, -16},  // the best move last
        {b, 2, {a, c}, 28, -12, -20},     // a best move not in the list: every listed move loses
        {b, 44, {}, 28, 1924, -20},
        {b, 8, {}, 28, 1988, -20},
        {b, 1, {}, 28, 1989, -20},
        {b, 1, {}, 28, 1990, -20},
        {b, 2, {}, 28, 1994, -20},        // 1990 + 4
        {b, 1, {}, 28, 1995, -20},
        {b, 4, {}, 28, 1995, -20},        // 1995 + 16 would reach 2000: kept
        {a, 44, {c}, 1964, 1995, -1956},
        {a, 7, {c}, 1964, 1995, -1956},   // both would leave the range
    };
    h.clear();
    for (const Step& s : steps) {
        // For an empty list data() may be null; the count of 0 passed with it says that there is
        // nothing to read.
        h.updateHistory(s.best, s.depth, s.searched.data(), int(s.searched.size()));
        EXPECT_EQ(h.value(a), s.a) << "after best " << moveToUsi(s.best) << " depth " << s.depth;
        EXPECT_EQ(h.value(b), s.b) << "after best " << moveToUsi(s.best) << " depth " << s.depth;
        EXPECT_EQ(h.value(c), s.c) << "after best " << moveToUsi(s.best) << " depth " << s.depth;
    }
    h.clear();
    EXPECT_EQ(h.value(a), 0);
}

TEST(MoveOrderer, ExchangeSign) {
    struct Case {
        const char* sfen;
        const char* move;
        // More than a sign: a drop or an even trade gives 1, the other cases the material balance.
        // Silver for lance is -384 and gold for knight -512, the same ranking as the losing
        // captures in PhaseOrderAndScoring.
        int sign;
    };
    const Case cases[] = {
        {"4k4/9/9/4r4/9/9/4G4/9/4K4 b P 1", "P*5e", 1},                  // a drop
        {"4k4/9/4g4/4s4/4S4/9/9/9/4K4 b - 1", "5e5d", 1},                // an equal piece, defended
        {"4k4/9/2p3p2/2n3l2/2G3S2/9/9/9/4K4 b - 1", "3e3d", 1024 - 1408},  // silver for lance
        {"4k4/9/2p3p2/2n3l2/2G3S2/9/9/9/4K4 b - 1", "7e7d", 1024 - 1536},  // gold for knight
        {"4k4/9/9/4p4/9/9/9/4R4/4K4 b - 1", "5h5d", 256},                 // a free pawn
        {"4k4/9/9/4r4/9/9/4G4/9/4K4 b - 1", "5g5f", -1536},              // a gold into the rook's file
    };
    for (const Case& c : cases) {
        const BoardState st = fixtures::position(std::string("sfen ") + c.sfen);
        EXPECT_EQ(exchangeSign(st, usi::strToMove(c.move, st)), c.sign) << c.sfen << " " << c.move;
    }
}

TEST(MoveOrderer, AnswersThreat) {
    struct Case {
        const char* sfen;
        const char* threat;  // the opponent's move on this board
        const char* move;
        bool answers;
    };
    // Squares 5e and 5f lie between the rook and the gold on 5g, so a pawn on either blocks it,
    // while one on 4e does not. From 5h the king guards 5g, from 4i it does not reach it.
    const char* const ROOK_ON_GOLD = "4k4/9/9/4r4/9/9/4G4/9/4K4 b P 1";
    // The bishop on 2d attacks the silver on 4f through 3e. A bishop on 1c stands behind it on the
    // same diagonal and bears on 4f once the attacker has left 2d.
    const char* const BISHOP_ON_SILVER = "4k4/9/9/7b1/9/5S3/9/9/4K4 b B 1";
    const Case cases[] = {
        {ROOK_ON_GOLD, "5d5g", "5g6g", true},   // the target steps away
        {ROOK_ON_GOLD, "5d5g", "5i5h", true},   // the king defends it
        {ROOK_ON_GOLD, "5d5g", "5i4i", false},
        {ROOK_ON_GOLD, "5d5g", "P*5e", true},   // blocks the rook
        {ROOK_ON_GOLD, "5d5g", "P*5f", true},
        {ROOK_ON_GOLD, "5d5g", "P*4e", false},
        {BISHOP_ON_SILVER, "2d4f", "B*1c", true},  // defends through the bishop's square
        {BISHOP_ON_SILVER, "2d4f", "B*7i", true},
        {"4k4/9/9/7b1/9/5S3/4P4/9/4K4 b B 1", "2d4f", "B*7i", false},  // the pawn on 5g is in the way
        {"4k4/9/9/9/4p4/4R4/9/9/4K4 b G 1", "5e5f", "G*4g", false},  // defending a rook against a pawn is no answer
        {"4k4/9/9/9/4p4/4R4/9/9/4K4 b G 1", "5e5f", "5f4f", true},
        {"4k4/9/3n5/9/4G4/9/9/9/4K4 b P 1", "6c5e", "P*5d", false},  // a knight jump has no line to block
    };
    for (const Case& c : cases) {
        const BoardState st = fixtures::position(std::string("sfen ") + c.sfen);
        // Both moves are read on the same board with BLACK to move. The threats all start from a
        // square on the board, none is a drop.
        const Move threat = usi::strToMove(c.threat, st), move = usi::strToMove(c.move, st);
        EXPECT_EQ(answersThreat(st, move, threat), c.answers) << c.sfen << " threat " << c.threat << " move " << c.move;
    }
    const BoardState st = fixtures::position(std::string("sfen ") + ROOK_ON_GOLD);
    // Without a threat there is nothing to answer, so the result is false; the raw word on the
    // next line, which is not MOVE_NONE, must give the same.
    EXPECT_FALSE(answersThreat(st, usi::strToMove("5i4i", st), MOVE_NONE));
    EXPECT_FALSE(answersThreat(st, usi::strToMove("5i4i", st), Move{int32_t(0x00ffee00)}));
}
