#include "UI/Guard.h"

#include <gmock/gmock.h>

// The program entry's application: exceptions that reach the event loop go to the
// application's handler through its notify, as they do in the client. Being defined here, this
// main takes the place of the shared one of the widget tests.
int main(int argc, char **argv) {
    ::testing::InitGoogleMock(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TGuardedApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
