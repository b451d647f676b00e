// The diagnostic dump behind "eval".
#include <ostream>

#include "eval/evaluation.h"
#include "eval/progress.h"

namespace vek {

std::ostream& printCountTable(std::ostream& os, const int32_t counts[32]) {
    os << '[';
    for (int half = 0; half < 2; ++half) {
        os << '[';
        for (int i = 0; i < 16; ++i) os << counts[16 * half + i] << ',';
        os << "],";
    }
    return os << ']';
}

std::ostream& dumpEvaluation(const OpenMidEndingEval& e, std::ostream& os) {
    const StageValues* f = e.featureValues;
    auto pair = [&](int a, int b) -> std::ostream& { return os << '{' << f[a] << ',' << f[b] << '}'; };
    auto sidePair = [&](const auto& values) -> std::ostream& {
        return os << '[' << values[0] << ',' << values[1] << ",]";
    };

    os << "0 " << std::endl;
    dumpProgress(e, os);
    os << "1 ";
    pair(0, 1) << ',';
    pair(2, 3) << std::endl;
    os << "2 ";
    pair(4, 5) << ',';
    pair(6, 7) << std::endl;
    os << "3 ";
    pair(12, 13) << ',';
    pair(8, 9) << ',';
    pair(10, 11) << std::endl;
    os << "4 ";
    pair(14, 15) << ',';
    pair(16, 17) << std::endl;
    os << "5 " << f[23] << ',' << f[24] << std::endl;
    os << "7 " << f[25] << ',' << f[26] << ',' << f[27] << std::endl;
    os << "8 " << f[28] << ',' << f[29] << ',' << f[30] << std::endl;
    os << "9 " << f[31] << ',' << f[32] << ',' << f[33] << ',' << f[34] << ',' << f[35] << ',' << f[36] << ','
       << f[37] << ",,," << f[38] << std::endl;
    os << "10 " << f[39] << std::endl;
    os << "11 " << f[40] << ',' << f[41] << ',' << f[42] << ',' << f[43] << ',' << f[44] << ',';
    pair(20, 21) << ',' << f[45] << ',' << f[46] << ',' << f[47] << ',' << f[48] << ',' << f[49] << std::endl;
    os << "12 [";
    for (const SquareSet& set : e.knightThreatSets) os << '{' << set.low << ',' << set.high << "},";
    os << ']' << std::endl;
    os << "15 ";
    sidePair(e.effectedSnapshot) << std::endl;
    os << "16 ";
    sidePair(e.effectedNonPawnSnapshot) << std::endl;
    os << "19 ";
    sidePair(e.kingTwoPieceValues) << std::endl;
    os << "20 ";
    sidePair(e.handNonPawnCount) << std::endl;
    os << "21 [";
    for (const auto& counts : e.kingGuardCounts) os << '[' << counts[0] << ',' << counts[1] << ',' << counts[2] << ",],";
    os << ']' << std::endl;
    os << "22 ";
    printCountTable(os, e.pieceCounts) << ',';
    printCountTable(os, e.boardPieceCounts) << std::endl;
    os << e.kingAttackValue << ',' << e.neighbourPairValue << std::endl;
    os << "30 " << (e.sideToMove == WHITE ? '-' : '+') << std::endl;
    os << "31 " << e.pieceKindMask << std::endl;
    os << "32 [" << unsigned(e.kingSafetyBytes[0]) << ',' << unsigned(e.kingSafetyBytes[1]) << ",]" << std::endl;
    return os;
}

}  // namespace vek
