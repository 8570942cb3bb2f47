// SPDX-License-Identifier: GPL-3.0-or-later
// The integration tests run in a PC/SC namespace of their own, entered before
// anything else happens in the process.
#include "tests/tag/pcsc_stack.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    lumeva::test::enter_private_pcsc_namespace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
