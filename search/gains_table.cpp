/*
 * Holds the shared gains table and zeroes it with relaxed stores.
 */
#include "search/gains_table.h"

namespace vek {

GainsTable gainsTable;

void GainsTable::clear() {
    for (auto& row : entries)
        for (auto& entry : row) entry.store(0, std::memory_order_relaxed);
}

}  // namespace vek
