/*
 * Runs the engine's three initialisers once, before gtest takes its arguments and runs the tests.
 */
#include <gtest/gtest.h>

#include "search/position_keys.h"
#include "search/search_tables.h"
#include "usi/static_init.h"

int main(int argc, char** argv) {
    vek::initialiseStatics();
    vek::initPositionKeys();
    vek::initSearchTables();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
