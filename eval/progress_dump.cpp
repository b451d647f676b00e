// The progress lines of the "eval" dump.
#include <ostream>

#include "eval/progress.h"

namespace vek {

namespace {
template <typename T, int N>
void writeBytes(std::ostream& os, const T (&rows)[2][N]) {
    os << '[';
    for (int side = 0; side < 2; ++side) {
        os << '[';
        // As numbers: written as characters they would put raw control bytes
        // (NUL, line ends) into the protocol output.
        for (int i = 0; i < N; ++i) os << unsigned(rows[side][i]) << ',';
        os << "],";
    }
    os << ']';
}
}  // namespace

std::ostream& dumpProgress(const OpenMidEndingEval& eval, std::ostream& os) {
    const NewProgress& p = eval.progress;
    os << "0 " << p.zoneControlValues << std::endl;
    os << "1 " << p.commonTerm << std::endl;
    os << "2 [" << p.kingAreaTerm[0] << ',' << p.kingAreaTerm[1] << ",]" << std::endl;
    os << "3 [" << p.kingDangerTerm[0] << ',' << p.kingDangerTerm[1] << ",]" << std::endl;
    os << "4 [" << p.handPresence[0] << ',' << p.handPresence[1] << ",]" << std::endl;
    os << "5 " << p.facingPawnFiles << std::endl;
    os << "6 ";
    writeBytes(os, p.zoneControlKind);
    os << std::endl;
    os << "7 ";
    writeBytes(os, p.zoneControlCount);
    os << std::endl;
    os << "8 [";
    for (int32_t code : p.threatCodes) os << code << ',';
    os << ']' << std::endl;
    os << "9 [" << p.kingAreaStrongAttackers[0] << ',' << p.kingAreaStrongAttackers[1] << ",]" << std::endl;
    return os;
}

}  // namespace vek
