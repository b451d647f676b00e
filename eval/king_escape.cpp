#include "eval/king_escape.h"

namespace vek {

template <Side S>
StageValues kingEscapeValue(const BoardState&) {
    return {};
}

template <Side S>
StageValues updateKingEscapeValue(const BoardState&, StageValues old) {
    return old;
}

template StageValues kingEscapeValue<BLACK>(const BoardState&);
template StageValues kingEscapeValue<WHITE>(const BoardState&);
template StageValues updateKingEscapeValue<BLACK>(const BoardState&, StageValues);
template StageValues updateKingEscapeValue<WHITE>(const BoardState&, StageValues);

}  // namespace vek
