// Runs the editor's tests inside a QApplication on the offscreen platform, prepared as the
// program prepares itself (font substitutions, Japanese faces).
#include "app/CMyApp.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CMyApp::PrepareInterface(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
