#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps the text of every Qt log message of at least MinType written while it lives, from any
// thread; the handler it replaced comes back after. One at a time.
class TCapturedMessages {
public:
    explicit TCapturedMessages(QtMsgType MinType = QtDebugMsg)
        : FMinType(MinType) {
        Current() = this;
        FPrevious = qInstallMessageHandler(&Handle);
    }
    ~TCapturedMessages() {
        qInstallMessageHandler(FPrevious);
        Current() = nullptr;
    }
    TCapturedMessages(const TCapturedMessages &) = delete;
    TCapturedMessages &operator=(const TCapturedMessages &) = delete;

    QStringList Messages() const {
        QMutexLocker Lock(&FMutex);
        return FMessages;
    }

private:
    // QtDebugMsg 0, QtWarningMsg 1, QtCriticalMsg 2, QtFatalMsg 3, QtInfoMsg 4.
    static int Severity(QtMsgType Type) {
        return Type == QtInfoMsg ? 1 : Type == QtDebugMsg ? 0 : 1 + int(Type);
    }
    static TCapturedMessages *&Current() {
        static TCapturedMessages *Instance = nullptr;
        return Instance;
    }
    static void Handle(QtMsgType Type, const QMessageLogContext &, const QString &Message) {
        TCapturedMessages *Self = Current();
        if (!Self || Severity(Type) < Severity(Self->FMinType))
            return;
        QMutexLocker Lock(&Self->FMutex);
        Self->FMessages << Message;
    }

    QtMsgType FMinType;
    QtMessageHandler FPrevious = nullptr;
    mutable QMutex FMutex;
    QStringList FMessages;
};
