/*
 * Routes C++ exceptions that reach the edge of the Qt event loop to one replaceable handler.
 * HandleException rethrows the exception in flight to sort it by type, and Deliver passes it to
 * the current handler. The handler lives in one slot under a mutex, shared by the whole process.
 */
#include "UI/Guard.h"

#include "UI/Printers.h"

#include "RTL/SysUtils.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMutex>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcGuard, "kelva.ui.guard")

void ShowDefault(const Exception &error) {
    const QString platform = QGuiApplication::platformName();
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        qCWarning(lcGuard).noquote() << error.ClassName() << error.Message();
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                          error.Message());
}

struct THandlerSlot {
    QMutex Lock;
    TExceptionHandler Handler = ShowDefault;
};

THandlerSlot &Slot() {
    static THandlerSlot slot;
    return slot;
}

TExceptionHandler CurrentHandler() {
    THandlerSlot &s = Slot();
    // The handler is copied under the lock and called after it is released, so a handler may
    // itself install another one without a deadlock.
    QMutexLocker lock(&s.Lock);
    return s.Handler;
}

void Deliver(const Exception &error) noexcept {
    try {
        if (const TExceptionHandler handler = CurrentHandler())
            handler(error);
    } catch (...) {
        // A handler that raises has nowhere to go but the log.
        qCWarning(lcGuard).noquote() << "exception handler failed on:" << error.Message();
    }
}

} // namespace

TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler) {
    THandlerSlot &s = Slot();
    QMutexLocker lock(&s.Lock);
    TExceptionHandler previous = std::move(s.Handler);
    // An empty function restores the default, so the slot is not left without a handler.
    s.Handler = handler ? std::move(handler) : TExceptionHandler(ShowDefault);
    return previous;
}

void HandleException() noexcept {
    try {
        // A bare throw needs an exception in flight, hence the call from inside a catch block;
        // without one the program terminates. EAbort is matched first and dropped.
        throw;
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        Deliver(e);
    } catch (const std::exception &e) {
        Deliver(Exception(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Deliver(Exception(QStringLiteral("Unknown exception")));
    }
}

TGuardedApplication::TGuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv) {
    if (!ReportPrinter()) {
        FReportPrinter = std::make_unique<TRptQtPrinter>();
        SetReportPrinter(FReportPrinter.get());
    }
}

TGuardedApplication::~TGuardedApplication() {
    // Another printer may have been installed since, and that one is left in place.
    if (FReportPrinter && ReportPrinter() == FReportPrinter.get())
        SetReportPrinter(nullptr);
}

bool TGuardedApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException();
        return false;
    }
}
