#include "KeepSaneBackends.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gmock/gmock.h>

#include <cstdio>

// The main of the widget tests: a widget application on the offscreen platform, whatever the
// environment says, so the tests never need a display.
int main(int argc, char **argv) {
    ::testing::InitGoogleMock(&argc, argv);
    KeepSaneTestBackendLoaded();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Focus moves on the offscreen platform can land late under load; a modal dialog that no
    // test answers would then wait forever. Close one left open for seconds, and say so.
    QPointer<QWidget> seen;
    int ticks = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal != seen) {
            seen = modal;
            ticks = 0;
            return;
        }
        if (++ticks < 12)
            return;
        std::fprintf(stderr, "warning: closing the unanswered modal window \"%s\"\n",
                     qPrintable(modal->windowTitle()));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        ticks = 0;
    });
    watchdog.start(250);
    return RUN_ALL_TESTS();
}
