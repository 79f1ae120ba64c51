// main() of every test binary: the offscreen platform and one QApplication.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/app_windows.h"

int main(int argc, char** argv) {
    // Test discovery runs the binary without the test's environment: set it here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
