#include <gtest/gtest.h>

#include "usi/static_init.h"

int main(int argc, char** argv) {
    vek::initialiseStatics();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
