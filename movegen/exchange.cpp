#include "movegen/exchange.h"

#include <algorithm>

#include "board/tables.h"
#include "movegen/promotion.h"

namespace vek {

namespace {

// Every piece appears at most once in one list, so 40 entries always suffice.
struct AttackerList {
    uint8_t number[PIECE_COUNT];
    int size = 0;

    void push(int n) { number[size++] = uint8_t(n); }

    int indexOf(int n) const {
        for (int i = 0; i < size; ++i)
            if (number[i] == n) return i;
        return -1;
    }

    // The entry at i goes to position p > i; the ones between move up.
    void moveLater(int i, int p) {
        const uint8_t n = number[i];
        std::copy(number + i + 1, number + p + 1, number + i);
        number[p] = n;
    }

    void removeAt(int i) {
        std::copy(number + i + 1, number + size, number + i);
        --size;
    }
};

// Cheapest first; equal kinds by square, lower first when BLACK moves and
// higher first when WHITE does, so that the two members mirror each other.
template <Side Mover>
void addSorted(const BoardState& st, AttackerList& list, PieceSet set) {
    auto key = [&st](int n) {
        const Piece p = st.pieces[n];
        return EXCHANGE_ORDER[p.ptype()] * 256 + (Mover == BLACK ? p.square() : 255 - p.square());
    };
    forEachPiece(set, [&](int n) {
        const int k = key(n);
        int i = list.size++;
        for (; i > 0 && key(list.number[i - 1]) > k; --i) list.number[i] = list.number[i - 1];
        list.number[i] = uint8_t(n);
    });
}

// The long piece whose ray towards `towards` stops at piece n on `square`;
// NO_LONG_SOURCE when there is none or the squares are not on a line.
inline int longPieceBehind(const BoardState& st, int n, int square, int towards) {
    const int d = DIRECTION_BY_DIFFERENCE[differenceIndex(square, towards)];
    return d < 8 ? st.longSource[n][d] : NO_LONG_SOURCE;
}

inline bool leavesLine(int square, int king, int to) { return lineClass(square, king) != lineClass(square, to); }

// Sliders of side S that join the exchange once the piece in front of them
// has taken.
template <Side S>
void addXrays(const BoardState& st, AttackerList& ours, const AttackerList& theirs, Move move, PieceSet direct) {
    const int t = move.to();
    const PieceSet mine = st.onBoard[sideIndex(S)];
    auto behind = [&](int n) {
        const int l = longPieceBehind(st, n, st.pieces[n].square(), t);
        if (l != NO_LONG_SOURCE && (mine & pieceBit(l))) ours.push(l);
    };
    if (!move.isDrop()) behind(st.board[move.from()].number());
    forEachPiece(direct, behind);
    if (move.isDrop() ? ours.size < theirs.size : ours.size <= theirs.size)
        for (int i = 0; i < theirs.size; ++i) behind(theirs.number[i]);
}

constexpr int MAX_EXCHANGES = 11;

}  // namespace

template <Side S>
int32_t evaluateExchange(const BoardState& st, Move move, PieceSet moverPinned, PieceSet opponentPinned) {
    constexpr Side O = opponent(S);
    const int t = move.to();
    const int from = move.from();

    int32_t gain = move.isCapture() ? exchangeValueOf(makePtypeO(O, move.capturedPtype())) : 0;
    if (move.isPromotion()) gain += promotionGainOf(makePtypeO(S, move.ptype()));

    const PieceSet reach = effectPieces(st.effects[t]);
    AttackerList theirs, ours;
    addSorted<S>(st, theirs, reach & st.onBoard[sideIndex(O)]);
    if (theirs.size == 0) return gain;

    PieceSet own = reach & st.onBoard[sideIndex(S)];
    if (!move.isDrop()) own &= ~pieceBit(st.board[from].number());
    addSorted<S>(st, ours, own);
    const int count = st.countOf(S, t);
    if (move.isDrop() ? count < theirs.size : count <= theirs.size) addXrays<S>(st, ours, theirs, move, own);

    const int ownKing = st.kingSquare(S);
    const int theirKing = st.kingSquare(O);
    int32_t before[MAX_EXCHANGES], after[MAX_EXCHANGES];
    int recorded = 0;
    int exchanges = 0;
    bool theirsRemoved = false, oursRemoved = false;
    int k = move.kindAfterMove();  // the kind standing on t
    int32_t b = 0;

    for (int j = 0;; ++j) {
        // The opponent takes with theirs[j]. A list shortened by a removal may
        // have run out: the balance so far stands.
        bool taken = false;
        while (j < theirs.size) {
            const int o = theirs.number[j];
            const Piece op = st.pieces[o];
            // A king cannot take while a removed pinned piece still covers t.
            if (op.ptype() == KING && oursRemoved) break;
            if ((opponentPinned & pieceBit(o)) && k != KING && leavesLine(op.square(), theirKing, t)) {
                const int pinner = longPieceBehind(st, o, op.square(), theirKing);
                if (pinner == NO_LONG_SOURCE || st.pieces[pinner].square() != from) {
                    const int p = pinner == NO_LONG_SOURCE ? -1 : ours.indexOf(pinner);
                    if (p < 0 || p >= j) {
                        // It takes right after its pinner has left the line.
                        if (p >= 0 && p + 1 < theirs.size) {
                            theirs.moveLater(j, p + 1);
                        } else {
                            theirs.removeAt(j);
                            theirsRemoved = true;
                        }
                        if (++exchanges >= MAX_EXCHANGES) break;
                        continue;
                    }
                }
            }
            before[j] = b;
            b += exchangeValueOf(makePtypeO(S, k));
            k = op.ptype();
            if (mayPromote(O, k, op.square(), t)) {
                b += promotionGainOf(makePtypeO(O, k));
                k = promote(k);
            }
            after[j] = b;
            recorded = j + 1;
            taken = true;
            break;
        }
        if (!taken) break;

        // Side S retakes with ours[j].
        bool retaken = false;
        while (j < ours.size) {
            const int a = ours.number[j];
            const Piece ap = st.pieces[a];
            if (ap.ptype() == KING && theirsRemoved) break;
            if ((moverPinned & pieceBit(a)) && k != KING && leavesLine(ap.square(), ownKing, t)) {
                const int pinner = longPieceBehind(st, a, ap.square(), ownKing);
                const int p = pinner == NO_LONG_SOURCE ? -1 : theirs.indexOf(pinner);
                if (p < 0 || p > j) {
                    if (p >= 0 && p < ours.size) {
                        ours.moveLater(j, p);
                    } else {
                        ours.removeAt(j);
                        oursRemoved = true;
                    }
                    continue;
                }
            }
            b += exchangeValueOf(makePtypeO(O, k));
            k = ap.ptype();
            if (mayPromote(S, k, ap.square(), t)) {
                b += promotionGainOf(makePtypeO(S, k));
                k = promote(k);
            }
            retaken = true;
            break;
        }
        if (!retaken || ++exchanges >= MAX_EXCHANGES) break;
    }

    // Back from the last capture: each side takes only when it pays.
    int32_t v = b;
    for (int j = recorded - 1; j >= 0; --j)
        v = S == BLACK ? std::min(before[j], std::max(after[j], v)) : std::max(before[j], std::min(after[j], v));
    return gain + v;
}

template int32_t evaluateExchange<BLACK>(const BoardState&, Move, PieceSet, PieceSet);
template int32_t evaluateExchange<WHITE>(const BoardState&, Move, PieceSet, PieceSet);

int32_t exchangeValue(const BoardState& st, Move move) {
    const PieceSet black = st.pinned[sideIndex(BLACK)] & st.onBoard[sideIndex(BLACK)];
    const PieceSet white = st.pinned[sideIndex(WHITE)] & st.onBoard[sideIndex(WHITE)];
    if (move.side() == BLACK) return evaluateExchange<BLACK>(st, move, black, white);
    return -evaluateExchange<WHITE>(st, move, white, black);
}

}  // namespace vek
