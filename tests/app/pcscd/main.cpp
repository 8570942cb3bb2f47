// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tests against the real pcscd run in a PC/SC namespace of their
// own, entered before the toolkit starts any thread.
#include "tests/tag/pcsc_stack.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    lumeva::test::enter_private_pcsc_namespace();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
