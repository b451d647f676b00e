#include "usi/static_init.h"

#include "board/tables.h"

namespace vek {

void initialiseStatics() {
    static bool done = false;
    if (done) return;
    done = true;
    initBoardTables();
}

}  // namespace vek
