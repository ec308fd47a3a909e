#include "bedrock/CUniqueID.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// Taken during static initialisation, before any test runs: the first number
// of the process.
const uint32_t g_firstNumber = ORLEX::CUniqueID().uniqueId();

TEST(CUniqueID, FirstObjectOfTheProcessGetsOne) {
    EXPECT_EQ(g_firstNumber, 1u);
}

}  // namespace
