#pragma once

#include "Log/CodeSiteDestination.h"
#include "Log/CodeSiteMessage.h"

#include "RTL/DateTime.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

class TCodeSiteConnection;
class TCodeSiteMethodTrace;
class TStream;

// The log viewer's default address.
inline constexpr quint16 CodeSiteDefaultTcpPort = 3434;
KVRTL_EXPORT QString CodeSiteDefaultTcpHost();

// A logger: method traces and entries under one category, in the category's colours. What it
// sends goes to its destination (the manager's default unless it has its own); entries bound
// for the viewer travel over the connection that ConnectUsingTcp chose, localhost:3434 until
// then. Cheap while nothing is written: every call first asks IsActive. Never raises.
//
//     auto Trace = CodeSite().TraceMethod(QStringLiteral("TZOLTApp.Run"));
//     CodeSite().Send(QStringLiteral("PatientID"), PatientID);
//
// Secrets (passwords, keys, decrypted values) are never handed to a logger.
class KVRTL_EXPORT TCodeSiteLogger : public TObject {
public:
    explicit TCodeSiteLogger(const QString &Category = QString());
    TCodeSiteLogger(const TCodeSiteLogger &) = delete;
    TCodeSiteLogger &operator=(const TCodeSiteLogger &) = delete;
    ~TCodeSiteLogger() override;

    QString Category() const;
    void SetCategory(const QString &Value);
    qint32 CategoryColor() const { return FCategoryColor.load(); }
    void SetCategoryColor(qint32 Value) { FCategoryColor = Value; }
    qint32 CategoryFontColor() const { return FCategoryFontColor.load(); }
    void SetCategoryFontColor(qint32 Value) { FCategoryFontColor = Value; }
    bool Enabled() const { return FEnabled.load(); }
    void SetEnabled(bool Value) { FEnabled = Value; }

    // Empty: the manager's default destination.
    std::shared_ptr<TCodeSiteDestination> Destination() const;
    void SetDestination(std::shared_ptr<TCodeSiteDestination> Value);

    // Points the viewer-bound entries at the viewer on Host:Port (the connection is shared with
    // every logger pointed there); without arguments at localhost:3434.
    void ConnectUsingTcp();
    void ConnectUsingTcp(const QString &Host, quint16 Port);
    QString TcpHost() const;
    quint16 TcpPort() const;
    std::shared_ptr<TCodeSiteConnection> Connection() const;

    // Something sent now would be written somewhere.
    bool IsActive() const;

    void Send(const QString &Msg);
    // Named values.
    void Send(const QString &Name, const QString &Value);
    void Send(const QString &Name, const char *Value);
    void Send(const QString &Name, int Value);
    void Send(const QString &Name, long long Value);
    void Send(const QString &Name, long Value) { Send(Name, static_cast<long long>(Value)); }
    void Send(const QString &Name, unsigned Value) { Send(Name, static_cast<long long>(Value)); }
    void Send(const QString &Name, unsigned long long Value);
    void Send(const QString &Name, unsigned long Value) {
        Send(Name, static_cast<unsigned long long>(Value));
    }
    void Send(const QString &Name, double Value);
    void Send(const QString &Name, bool Value);
    void Send(const QString &Name, TDateTime Value);
    void Send(const QString &Name, const QStringList &Lines);
    void SendWarning(const QString &Msg);
    void SendError(const QString &Msg);
    // The class name and message of an Exception, the what() of anything else.
    void SendException(const std::exception &E);
    void SendException(const QString &Msg, const std::exception &E);
    void SendSeparator();
    void SendXML(const QString &Name, const QString &Xml);
    void SendMemoryAsHex(const QString &Name, const QByteArray &Bytes);
    // The whole stream from its start; its position is kept.
    void SendStreamAsHex(const QString &Name, TStream &Stream);

    void EnterMethod(const QString &MethodName);
    void ExitMethod(const QString &MethodName);
    // Enters now and exits when the result goes out of scope, also when an exception leaves.
    [[nodiscard]] TCodeSiteMethodTrace TraceMethod(const QString &MethodName);

    // The entry as this logger would send it; the layer's own building block.
    void SendMsg(TCodeSiteMsgType MsgType, const QString &Text, const QString &Details = QString());

private:
    mutable std::mutex FMutex;
    QString FCategory;
    std::atomic<qint32> FCategoryColor{0};
    std::atomic<qint32> FCategoryFontColor{0};
    std::atomic<bool> FEnabled{true};
    std::shared_ptr<TCodeSiteDestination> FDestination;
    // Made on first need, so a program that never logs to the viewer has no connection.
    mutable std::shared_ptr<TCodeSiteConnection> FConnection;
};

class KVRTL_EXPORT TCodeSiteMethodTrace {
public:
    TCodeSiteMethodTrace(TCodeSiteLogger &Logger, const QString &MethodName);
    TCodeSiteMethodTrace(TCodeSiteMethodTrace &&Other) noexcept;
    TCodeSiteMethodTrace(const TCodeSiteMethodTrace &) = delete;
    TCodeSiteMethodTrace &operator=(const TCodeSiteMethodTrace &) = delete;
    TCodeSiteMethodTrace &operator=(TCodeSiteMethodTrace &&) = delete;
    ~TCodeSiteMethodTrace();

private:
    TCodeSiteLogger *FLogger;
    QString FMethodName;
};

// The switch over all loggers of the process, their default destination and the viewer
// connections they share. Starts enabled, without a destination: nothing is written until the
// program sets one.
class KVRTL_EXPORT TCodeSiteManager {
public:
    TCodeSiteManager();
    TCodeSiteManager(const TCodeSiteManager &) = delete;
    TCodeSiteManager &operator=(const TCodeSiteManager &) = delete;
    ~TCodeSiteManager();

    bool Enabled() const { return FEnabled.load(); }
    void SetEnabled(bool Value) { FEnabled = Value; }
    std::shared_ptr<TCodeSiteDestination> DefaultDestination() const;
    void SetDefaultDestination(std::shared_ptr<TCodeSiteDestination> Value);

    // The connection to Host:Port that loggers pointed there share; made on first asking and
    // closed when the last logger lets go of it.
    std::shared_ptr<TCodeSiteConnection> Connection(const QString &Host, quint16 Port);

private:
    struct TConnections;
    std::atomic<bool> FEnabled{true};
    mutable std::mutex FMutex;
    std::shared_ptr<TCodeSiteDestination> FDefaultDestination;
    std::unique_ptr<TConnections> FConnections;
};

KVRTL_EXPORT TCodeSiteManager &CodeSiteManager();
// The default logger, without a category: the one nearly every method trace goes to.
KVRTL_EXPORT TCodeSiteLogger &CodeSite();

// Sends the program's Qt messages (qDebug, qCInfo(...), qWarning...) to the default logger as
// well, the Qt category before the text; the handler installed before keeps receiving them.
KVRTL_EXPORT void CodeSiteInstallQtMessageHandler();
