#pragma once

#include "UI/KVRtlUiGlobal.h"

#include <QApplication>

#include <functional>
#include <memory>

class Exception;
class TRptPrinter;

// What the application does with an exception that reached the event loop. EAbort never gets
// here: it is the silent abort.
using TExceptionHandler = std::function<void(const Exception &error)>;

// Replaces the handler and answers the previous one. The default shows the message in a box, or
// logs it on the offscreen platform, where a box would wait for ever.
KVRTLUI_EXPORT TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler);

// Called inside a catch block: hands the exception in flight to the handler. Other C++
// exceptions become an Exception with their text. Never throws.
KVRTLUI_EXPORT void HandleException() noexcept;

// Every entry from Qt into our code (slots, lambdas, event overrides, queued calls) runs through
// here: Qt leaves the program undefined when an exception unwinds through it. Answers false
// when the call raised.
template <class F> bool Guarded(F &&call) noexcept {
    try {
        call();
        return true;
    } catch (...) {
        HandleException();
        return false;
    }
}

// The backstop for an event handler that forgot the guard. It also gives reports the system's
// printers while it runs, unless a printer was installed before.
class KVRTLUI_EXPORT TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int &argc, char **argv);
    ~TGuardedApplication() override;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    std::unique_ptr<TRptPrinter> FReportPrinter;
};
