#include "KeepSaneBackends.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

// One main for every test program: an application object for what needs an event loop,
// and GoogleMock's flags.
int main(int argc, char **argv) {
    ::testing::InitGoogleMock(&argc, argv);
    KeepSaneTestBackendLoaded();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
