// The main of every test program: Washday's product (name and assets folder) is installed before
// any test runs, as the game's own entry points do.
#include <gtest/gtest.h>

#include "app/Product.h"

int main(int argc, char** argv) {
    washday::installProduct();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
