// The engine's own data set, loaded as "isready" loads it: from ./data below
// the working directory. Material values only: a capture changes the value by
// the material the two sides trade; the progress runs from the opening to the
// ending; the book answers its positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "eval/eval_file.h"
#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/new_progress.h"
#include "eval/progress_file.h"
#include "eval/progress_tables.h"
#include "search/book.h"
#include "support/board_fixtures.h"
#include "support/search_seams.h"
#include "support/temp_directory.h"
#include "tools/data_sets.h"
#include "usi/home_path.h"

using namespace vek;

namespace {

// Runs the test from another directory, back to the first one when done.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& path) : saved(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(saved); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path saved;
};

class EngineData : public ::testing::Test {
protected:
    void SetUp() override { clearEvaluationTables(); }
    void TearDown() override {
        clearEvaluationTables();
        bookNodes.clear();
        bookIndex.clear();
    }

    // Writes the default set into ./data of the test's directory and loads it.
    void loadDefaultSet() {
        std::ostringstream log;
        ASSERT_TRUE(data::writeDataSet(dir.path() / "data", data::DataSet::DEFAULT, 0, false, log)) << log.str();
        const WorkingDirectory there(dir.path());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(loadEvaluationData(homePath()));
        EXPECT_TRUE(loadBookFile(homePath() + "book.txt"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }

    fixtures::TempDirectory dir;
};

OpenMidEndingEval built(const BoardState& st) {
    OpenMidEndingEval e;
    buildEvaluation(e, st);
    return e;
}

int64_t progressOf(const char* position) { return progressTermSum(built(fixtures::position(position)).progress); }

}  // namespace

TEST_F(EngineData, IsLoadedFromTheDataDirectoryBelowTheWorkingDirectory) {
    {
        // Nothing there yet: both files are asked for, and both refused.
        const WorkingDirectory there(dir.path());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadEvaluationData(homePath()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Failed to load NewProgress data from file ./data/progress.txt\nfile ./data/eval.bin\n");
    }
    loadDefaultSet();
    EXPECT_EQ(evalTables().progressMax, data::DEFAULT_PROGRESS_SCALE);
    // Once loaded, a second "isready" reads nothing, even with the files gone.
    std::filesystem::remove_all(dir.path() / "data");
    const WorkingDirectory there(dir.path());
    EXPECT_TRUE(loadEvaluationData(homePath()));
}

TEST_F(EngineData, ACaptureChangesTheValueByTheMaterialTraded) {
    loadDefaultSet();
    // The four stages weigh alike, so the value is the stage weight times the material.
    const int64_t stageWeight = evalTables().progressMax / 2 / 3;
    EXPECT_EQ(evaluationValue(built(fixtures::position("startpos"))), 0);
    struct Case {
        const char* position;
        const char* move;
        Ptype taken;
    };
    const Case cases[] = {
        {"sfen 4k4/9/9/4p4/4P4/9/9/9/4K4 b - 1", "5e5d", PAWN},
        {"sfen 4k4/9/9/9/4r4/9/4G4/9/4K4 w - 1", "5e5g", GOLD},
        {"sfen 4k4/9/9/9/4+p4/4S4/9/9/4K4 b - 1", "5f5e", PPAWN},
        {"sfen 4k4/9/9/9/9/4+r4/4G4/9/4K4 b - 1", "5g5f", PROOK},
        {"startpos moves 7g7f 3c3d", "8h2b+", BISHOP},  // the capturing bishop promotes too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        const BoardState before = fixtures::position(c.position);
        BoardState after = before;
        const Move m = usi::strToMove(c.move, before);
        makeMove(after, m);
        const int sign = before.sideToMove == BLACK ? 1 : -1;
        int64_t traded = data::DEFAULT_PIECE_VALUES[c.taken] + data::DEFAULT_PIECE_VALUES[unpromote(c.taken)];
        if (m.isPromotion()) traded += data::DEFAULT_PIECE_VALUES[PBISHOP] - data::DEFAULT_PIECE_VALUES[BISHOP];
        EXPECT_EQ(evaluationValue(built(after)) - evaluationValue(built(before)), sign * stageWeight * traded);
    }
}

TEST_F(EngineData, TheProgressRunsFromTheOpeningToTheEnding) {
    loadDefaultSet();
    // Three stages of equal length: which one a position is in.
    auto stage = [](int64_t progress) {
        const int64_t l = std::min<int64_t>(progress, evalTables().progressMax - 2) >> 1,
                      m = evalTables().progressMax / 2 / 3;
        return progress < 0 ? 0 : int(l / m < 2 ? l / m : 2);
    };
    EXPECT_EQ(progressOf("startpos"), 0);
    EXPECT_EQ(stage(progressOf("startpos moves 7g7f 3c3d 2g2f 4c4d 2f2e 2b3c")), 0);
    // Bishops and two pawns each traded.
    EXPECT_EQ(stage(progressOf("startpos moves 7g7f 3c3d 8h2b+ 3a2b 2g2f 8c8d 2f2e 8d8e 2e2d 2c2d 2h2d 8e8f "
                               "8g8f 8b8f")),
              1);
    // Nearly everything in BLACK's hand, WHITE's king under attack.
    EXPECT_EQ(stage(progressOf("sfen 3gk4/9/5+P3/9/9/9/9/9/4K4 b 2R2B3G4S4N4L16P 1")), 2);
}

TEST_F(EngineData, TheBookAnswersEachOfItsPositions) {
    loadDefaultSet();
    const std::pair<const char*, const char*> lines[] = {
        {"startpos", "7g7f 2g2f"}, {"startpos moves 7g7f", "3c3d 8c8d"}, {"startpos moves 2g2f", "8c8d 3c3d"}};
    for (const auto& [position, moves] : lines) {
        SearchPosition p;
        fixtures::setUp(p, stateToUsiText(fixtures::position(position)));
        std::istringstream expected(moves);
        // The first move for the lowest draw, the second for the highest.
        for (const long draw : {0L, 99L}) {
            const fixtures::FixedBookDraws fixed({draw});
            const Move m = probeBook(p);
            std::string move;
            expected >> move;
            ASSERT_NE(m, MOVE_NONE) << position;
            EXPECT_EQ(moveToUsi(m), move) << position;
        }
    }
}
