#include "movegen/check_generators.h"

#include <cstdlib>

#include "movegen/piece_moves.h"

namespace vek {

namespace {

constexpr uint32_t kinds(std::initializer_list<int> list) {
    uint32_t bits = 0;
    for (int k : list) bits |= 1u << k;
    return bits;
}

constexpr uint32_t PROMOTED_KINDS = kinds({PPAWN, PLANCE, PKNIGHT, PSILVER, PBISHOP, PROOK});

// The kinds that check the king from the neighbour N[d], the square from
// which a piece moving in its own direction d reaches the king.
constexpr uint32_t CHECK_FROM_DIRECTION[8] = {
    PROMOTED_KINDS | kinds({KING, GOLD, SILVER, BISHOP}),                     // UL
    PROMOTED_KINDS | kinds({KING, GOLD, SILVER, PAWN, LANCE, ROOK}),          // U
    PROMOTED_KINDS | kinds({KING, GOLD, SILVER, BISHOP}),                     // UR
    PROMOTED_KINDS | kinds({KING, GOLD, ROOK}),                               // L
    kinds({PBISHOP, PROOK, KING, SILVER, BISHOP}),                            // DR
    PROMOTED_KINDS | kinds({KING, GOLD, ROOK}),                               // D
    kinds({PBISHOP, PROOK, KING, SILVER, BISHOP}),                            // DL
    PROMOTED_KINDS | kinds({KING, GOLD, ROOK}),                               // R
};

constexpr Direction CHECK_NEIGHBOUR_ORDER[7] = {UL, UR, L, R, D, DL, DR};
constexpr Direction KING_MOVE_ORDER[8] = {UL, DR, U, D, UR, DL, L, R};

inline bool adjacent(int a, int b) { return squareDistance(a, b) == 1; }

// The checks of attacker S against the king on K. Quiet leaves out captures
// and promotions; Out is the cursor type of the list.
template <Side S, bool Quiet, typename Out>
class CheckGenerator {
public:
    CheckGenerator(const BoardState& st, int king, Out* out) : st(st), K(king), out(out) {}

    Out* run() {
        frontSquare();
        knightSquares();
        otherNeighbours();
        for (int r = FIRST_PIECE_NUMBER[ROOK]; r < END_PIECE_NUMBER[ROOK]; ++r)
            if (isFreeAttacker(r)) rookChecks(r);
        for (int b = FIRST_PIECE_NUMBER[BISHOP]; b < END_PIECE_NUMBER[BISHOP]; ++b) {
            if (!isFreeAttacker(b)) continue;
            if (isBasic(st.pieces[b].ptype()))
                bishopChecks(b);
            else
                horseChecks(b);
        }
        drops();
        return out;
    }

private:
    static constexpr Side D_ = opponent(S);
    static constexpr int ai = sideIndex(S), di = sideIndex(D_);

    const BoardState& st;
    const int K;
    Out* out;

    // The neighbour from which a piece moving in its direction d reaches K.
    int neighbour(int d) const { return K - sideOffset(S, d); }
    // The absolute direction of the attacker's direction d.
    static constexpr int absolute(int d) { return absoluteDirection(S, d); }
    // A fact about the defender king's neighbour in its direction d, which is
    // the attacker's direction d too: the two frames are mirrored.
    bool neighbourIs(KingNeighbourFact fact, int d) const {
        return hasNeighbourFact(st.kingNeighbourhood[di], fact, d);
    }
    PieceSet attackers() const { return st.onBoard[ai] & ~KINGS_MASK; }
    // An attacker piece that shields K from an attacker slider.
    bool isBlocker(int n) const { return (st.pinned[di] >> n) & 1; }
    bool isFreeAttacker(int n) const { return ((st.onBoard[ai] >> n) & 1) && !isBlocker(n); }
    bool isAttackerPiece(Piece cell) const { return cell.isPiece() && cell.owner() == S; }
    bool inHand(int kind) const { return st.handCount[ai][kind - 8] != 0; }

    void drop(int square, int kind) { emit(out, Move::drop(square, makePtypeO(S, kind))); }

    // The first occupied cell from K towards the square (on one of its lines).
    int kingRayEndTowards(int square) const {
        return st.kingRayEnd[di][DIRECTION_BY_DIFFERENCE[differenceIndex(square, K)]];
    }
    // The square is on one of K's lines with nothing between.
    bool inClearRange(int square) const {
        return square != K && squareDistance(K, square) <= squareDistance(K, kingRayEndTowards(square));
    }

    // A board move onto a square it reaches, with the variants the policy writes.
    void pieceMove(Piece p, int to) {
        const Piece cell = st.board[to];
        if constexpr (Quiet)
            quietPieceMoveTo<S>(p.ptype(), st, p, to, cell, out);
        else
            pieceMoveTo<S>(p.ptype(), st, p, to, cell, out);
    }

    // A plain move that never promotes (dragons, horses, the far-side silver).
    void plainMove(Piece p, int to) {
        const Piece cell = st.board[to];
        if (Quiet && !cell.isEmpty()) return;
        emit(out, moveWord(p.square(), to, p.ptypeO(), capturedBits(cell), false));
    }

    // The variants of a move onto N[d] that still check from there.
    void checkingMove(Piece p, int to, int d) {
        const int kind = p.ptype(), from = p.square();
        const Piece cell = st.board[to];
        const uint32_t captured = capturedBits(cell);
        const unsigned variants = promotionVariants(S, kind, from, to);
        if (!Quiet && (variants & PROMOTING_MOVE) && (CHECK_FROM_DIRECTION[d] >> promote(kind) & 1))
            emit(out, moveWord(from, to, p.ptypeO(), captured, true));
        if (Quiet && !cell.isEmpty()) return;
        if ((variants & PLAIN_MOVE) && (CHECK_FROM_DIRECTION[d] >> kind & 1))
            emit(out, moveWord(from, to, p.ptypeO(), captured, false));
    }

    // Moves onto N[d] by the attacker pieces reaching it, blockers aside.
    void movesOntoNeighbour(int d) {
        const int to = neighbour(d);
        forEachPiece(effectPieces(st.effects[to]) & attackers() & ~st.pinned[di], [&](int n) {
            const Piece p = st.pieces[n];
            if (pinAllows<S>(st, n, p.square(), to)) checkingMove(p, to, d);
        });
    }

    // Every move of one piece, skipping the direction pairs of excluded lines.
    void restrictedPieceMoves(Piece p, uint32_t excluded) {
        const int from = p.square();
        if (p.number() == kingNumber(S)) {
            const uint32_t escapes = st.kingNeighbours(S, NEIGHBOUR_ESCAPE);
            for (int d : KING_MOVE_ORDER) {
                if (!((escapes >> d) & 1) || (excluded & lineBit(directionLineClass(d)))) continue;
                const int to = from + sideOffset(S, d);
                const Piece cell = st.board[to];
                if (Quiet && !cell.isEmpty()) continue;
                emit(out, moveWord(from, to, p.ptypeO(), capturedBits(cell), false));
            }
            return;
        }
        pieceMovesByKind<S, Quiet>(st, p, excluded, out);
    }

    // Moves of a blocker off the line it shields: each uncovers a check.
    void discoveredChecks(Piece p, uint32_t excluded) {
        if ((st.pinned[ai] >> p.number()) & 1) {
            if (p.ptype() == KNIGHT) return;
            excluded |= allLinesBut(lineClass(st.kingSquare(S), p.square()));
        }
        restrictedPieceMoves(p, excluded);
    }

    // A pawn in front of a boxed-in king mates unless it cuts the only
    // cover of a square next to the king: a slider through F, standing on F's
    // rank or beyond it, whose square after F is empty or the attacker's
    // and reached by that slider alone.
    bool pawnDropCutsCover(int front) const {
        bool cuts = false;
        forEachPiece(effectLongPieces(st.effects[front]) & st.onBoard[ai], [&](int l) {
            const int from = st.pieces[l].square();
            if (relativeRankOf(S, from) < relativeRankOf(S, front)) return;
            const int beyond = front + UNIT_STEP_BY_DIFFERENCE[differenceIndex(from, front)];
            const Piece cell = st.board[beyond];
            if ((cell.isEmpty() || isAttackerPiece(cell)) && st.countOf(S, beyond) < 2) cuts = true;
        });
        return cuts;
    }

    void frontSquare() {
        const int front = neighbour(U);
        if (!isOnBoard(front)) return;
        const Piece cell = st.board[front];
        const PieceSet lances = st.onBoard[ai] & PTYPE_PIECE_MASK[LANCE];
        if (isAttackerPiece(cell)) {
            if (effectLongPieces(st.effects[front]) & lances) discoveredChecks(cell, FILE_LINE);
            return;
        }
        if (neighbourIs(NEIGHBOUR_ATTACKED, U)) movesOntoNeighbour(U);
        if (!cell.isEmpty()) return;

        const int end = st.kingRayEnd[di][absolute(U)];
        const PieceSet behind = effectLongPieces(st.effects[end]) & lances;
        const Piece endCell = st.board[end];
        if (behind && isAttackerPiece(endCell)) {
            discoveredChecks(endCell, FILE_LINE);
            if ((st.effects[front] >> endCell.number()) & 1) pieceMove(endCell, front);
        } else if (behind && endCell.isPiece() && !Quiet) {
            const Piece lance = st.pieces[lowestBit(behind)];
            if (pinAllows<S>(st, lance.number(), lance.square(), end))
                emit(out, moveWord(lance.square(), end, lance.ptypeO(), capturedBits(endCell), false));
        }

        if (inHand(PAWN) && st.pawnSquare[ai][fileOf(K)] == 0) {
            const bool boxedIn = st.kingNeighbours(D_, NEIGHBOUR_ESCAPE) == 0 && neighbourIs(NEIGHBOUR_UNDEFENDED, U);
            if (!boxedIn || pawnDropCutsCover(front)) drop(front, PAWN);
        }
        if (inHand(LANCE))
            for (int t = front, step = front - K; t != end; t += step) drop(t, LANCE);
    }

    void knightSquares() {
        for (int d : {UUL, UUR}) {
            const int from = neighbour(d);
            const Piece cell = st.board[from];
            if (!canEnter<S>(cell)) continue;
            if (!Quiet || cell.isEmpty()) {
                const PieceSet knights = effectPieces(st.effects[from]) & st.onBoard[ai] & PTYPE_PIECE_MASK[KNIGHT] &
                                         ~st.pinned[ai];
                forEachPiece(knights, [&](int n) {
                    const Piece p = st.pieces[n];
                    if (p.ptype() == KNIGHT) emit(out, moveWord(p.square(), from, p.ptypeO(), capturedBits(cell), false));
                });
            }
            if (inHand(KNIGHT) && cell.isEmpty()) drop(from, KNIGHT);
        }
    }

    void otherNeighbours() {
        for (int d : CHECK_NEIGHBOUR_ORDER)
            if (neighbourIs(NEIGHBOUR_ATTACKED, d)) movesOntoNeighbour(d);
    }

    // A line of K holding exactly one piece between K and the slider.
    template <bool Diagonal>
    void lineChecks(Piece slider) {
        const int from = slider.square();
        const int d = DIRECTION_BY_DIFFERENCE[differenceIndex(from, K)];  // from the slider towards K
        const int between = st.kingRayEnd[di][d];
        if (between != st.rayEnd(slider.number(), d)) return;
        const Piece cell = st.board[between];
        if (!cell.isPiece()) return;
        if (!isAttackerPiece(cell)) {
            if (!adjacent(between, K)) pieceMove(slider, between);
            return;
        }
        discoveredChecks(cell, lineBit(directionLineClass(d)));
        const int next = K - UNIT_STEP_BY_DIFFERENCE[differenceIndex(from, K)];
        if (!((st.effects[next] >> cell.number()) & 1)) return;
        if (Diagonal && cell.ptype() == SILVER && relativeRankOf(S, between) < relativeRankOf(S, K)) {
            // Behind the king's rank a promoted silver would not check.
            if (!((st.pinned[ai] >> cell.number()) & 1)) plainMove(cell, next);
            return;
        }
        pieceMove(cell, next);
    }

    void rookChecks(int r) {
        const Piece rook = st.pieces[r];
        const int from = rook.square();
        const int rf = fileOf(from), rr = rankOf(from), kf = fileOf(K), kr = rankOf(K);
        if (rf == kf || rr == kr) {
            lineChecks<false>(rook);
            return;
        }
        const bool dragon = !isBasic(rook.ptype());
        const bool fileNext = std::abs(rf - kf) == 1, rankNext = std::abs(rr - kr) == 1;
        if (dragon && fileNext != rankNext) {
            // One step, straight or diagonal, onto K's file or rank.
            for (int i = -1; i <= 1; ++i) {
                const int to = fileNext ? makeSquare(kf, rr + i) : makeSquare(rf + i, kr);
                if (!isOnBoard(to) || !canEnter<S>(st.board[to]) || !inClearRange(to)) continue;
                if (pinAllows<S>(st, r, from, to)) plainMove(rook, to);
            }
            return;
        }
        for (int to : {fileNext ? 0 : makeSquare(rf, kr), rankNext ? 0 : makeSquare(kf, rr)}) {
            if (to == 0 || !((st.effects[to] >> r) & 1) || !canEnter<S>(st.board[to]) || !inClearRange(to)) continue;
            if (pinAllows<S>(st, r, from, to)) pieceMove(rook, to);
        }
    }

    bool sameColour(int a) const { return ((fileOf(a) + rankOf(a)) & 1) == ((fileOf(K) + rankOf(K)) & 1); }

    // Where the diagonals of the square meet K's, leaving out K's neighbours.
    template <typename F>
    void diagonalMeetings(int from, F&& take) {
        if (!sameColour(from)) return;  // such diagonals never meet
        const int bs = fileOf(from) + rankOf(from), bd = fileOf(from) - rankOf(from);
        const int ks = fileOf(K) + rankOf(K), kd = fileOf(K) - rankOf(K);
        for (auto [sum, difference] : {std::pair{bs, kd}, std::pair{ks, bd}}) {
            const int x = (sum + difference) / 2, y = (sum - difference) / 2;
            if (x < 1 || x > 9 || y < 1 || y > 9) continue;
            const int to = makeSquare(x, y);
            if (adjacent(to, K) || !((st.effects[to] >> st.board[from].number()) & 1)) continue;
            if (canEnter<S>(st.board[to]) && inClearRange(to)) take(to);
        }
    }

    bool onDiagonalOfKing(int a) const { return std::abs(fileOf(a) - fileOf(K)) == std::abs(rankOf(a) - rankOf(K)); }

    void bishopChecks(int b) {
        const Piece bishop = st.pieces[b];
        if (!sameColour(bishop.square())) return;
        if (onDiagonalOfKing(bishop.square())) {
            lineChecks<true>(bishop);
            return;
        }
        diagonalMeetings(bishop.square(), [&](int to) { pieceMove(bishop, to); });
    }

    void horseChecks(int h) {
        const Piece horse = st.pieces[h];
        const int from = horse.square();
        if (onDiagonalOfKing(from)) {
            lineChecks<true>(horse);
            return;
        }
        const int hs = fileOf(from) + rankOf(from), hd = fileOf(from) - rankOf(from);
        const int ks = fileOf(K) + rankOf(K), kd = fileOf(K) - rankOf(K);
        if (std::abs(hs - ks) == 1 || std::abs(hd - kd) == 1) {
            // One orthogonal step onto K's diagonal.
            for (int d : {U, D, L, R}) {
                const int to = from + sideOffset(S, d);
                const int s = fileOf(to) + rankOf(to), df = fileOf(to) - rankOf(to);
                if (!isOnBoard(to) || (s != ks && df != kd) || !canEnter<S>(st.board[to]) || !inClearRange(to)) continue;
                if (pinAllows<S>(st, h, from, to)) plainMove(horse, to);
            }
            return;
        }
        diagonalMeetings(from, [&](int to) {
            if (pinAllows<S>(st, h, from, to)) plainMove(horse, to);
        });
    }

    void drops() {
        if (inHand(GOLD))
            for (int d : {U, UL, UR, L, R, D})
                if (neighbourIs(NEIGHBOUR_EMPTY, d)) drop(neighbour(d), GOLD);
        if (inHand(SILVER))
            for (int d : {DL, DR, U, UL, UR})
                if (neighbourIs(NEIGHBOUR_EMPTY, d)) drop(neighbour(d), SILVER);
        auto rays = [&](int kind, std::initializer_list<int> directions) {
            if (!inHand(kind)) return;
            for (int d : directions) {
                const int slot = absolute(d);
                const int step = DIRECTION_OFFSETS[slot];  // from the ray end back towards K
                for (int t = st.kingRayEnd[di][slot] + step; t != K; t += step) drop(t, kind);
            }
        };
        rays(BISHOP, {DL, DR, UL, UR});
        rays(ROOK, {U, L, R, D});
    }
};

}  // namespace

MoveList generateChecks(const BoardState& st, int defenderKing, MoveList out) {
    return st.sideToMove == BLACK ? CheckGenerator<BLACK, false, Move>(st, defenderKing, out).run()
                                  : CheckGenerator<WHITE, false, Move>(st, defenderKing, out).run();
}

ScoredMove* generateQuietChecks(const BoardState& st, ScoredMove* first) {
    const int king = st.kingSquare(opponent(st.sideToMove));
    return st.sideToMove == BLACK ? CheckGenerator<BLACK, true, ScoredMove>(st, king, first).run()
                                  : CheckGenerator<WHITE, true, ScoredMove>(st, king, first).run();
}

}  // namespace vek
