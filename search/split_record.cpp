/*
 * Copies the stack entries around a split node, setting splitPoint last because the copy
 * overwrites it.
 */
#include "search/split_record.h"

namespace vek {

SearchStackEntry* copySplitStack(SplitRecord& record, SearchStackEntry* ownStackAtRoot) {
    SearchStackEntry* const own = ownStackAtRoot + record.stack->ply;
    for (int i = -2; i <= 2; ++i) own[i] = record.stack[i];
    own->splitPoint = &record;
    return own;
}

}  // namespace vek
