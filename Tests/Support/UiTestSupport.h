#pragma once

#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Collects what reaches the application's exception handler while it lives.
class TCaughtExceptions {
public:
    TCaughtExceptions() {
        FPrevious =
            SetApplicationExceptionHandler([this](const Exception &e) { Messages << e.Message(); });
    }
    ~TCaughtExceptions() { SetApplicationExceptionHandler(FPrevious); }
    QStringList Messages;

private:
    TExceptionHandler FPrevious;
};

// A shown, active window, so focus and keys go where a user's would.
inline void ShowActive(QWidget &window) {
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
}
