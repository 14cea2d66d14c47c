// Test main for the widget tests: one QApplication on the offscreen platform,
// also when test discovery runs the binary without the test environment.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vitrolux");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
