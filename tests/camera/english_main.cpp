// SPDX-License-Identifier: GPL-3.0-or-later
// The English tests' program: it is the English user, so the language is set
// before the toolkit reads the system's languages.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test environment asks for German; this process overrides it.
    qputenv("LANGUAGE", "en");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
