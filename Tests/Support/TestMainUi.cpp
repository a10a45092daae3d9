#include <QApplication>

#include <gmock/gmock.h>

// The main of the widget tests: a widget application on the offscreen platform, whatever the
// environment says, so the tests never need a display.
int main(int argc, char **argv) {
    ::testing::InitGoogleMock(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
