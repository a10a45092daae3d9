/*
 * Turns values, exceptions, memory blocks and method traces into log messages and hands them to a
 * destination. The Send variants format their argument and end in SendMsg, which checks the
 * switches, picks the logger's own destination or the manager's default, and fills in time,
 * process, thread and trace depth. The manager shares one connection among loggers that use the
 * same address. Logger and manager guard their pointers with a mutex each, while the trace depth
 * belongs to the thread. Qt's own messages can be routed through the same logger by installing the
 * handler at the end.
 */
#include "Log/CodeSite.h"

#include "Log/CodeSiteConnection.h"

#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QDateTime>
#include <QHash>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <utility>

#include <unistd.h>

namespace {

// Open method traces of this thread, over all loggers, so nested traces indent alike.
thread_local int tTraceDepth = 0;

// A hex dump shows this much; a larger block is noted with its size.
constexpr qsizetype kMaxHexDump = 64 * 1024;

// Each row has an offset, 16 hex columns and the same bytes as characters. A block of 20 bytes
// gives two rows, the second with 4 bytes and 12 blank columns, so the characters stay aligned.
QString HexDump(const QByteArray &Bytes) {
    const qsizetype Shown = std::min(Bytes.size(), kMaxHexDump);
    QString Out;
    Out.reserve(int(Shown / 16 + 1) * 78);
    for (qsizetype Row = 0; Row < Shown; Row += 16) {
        QString Hex, Chars;
        for (qsizetype At = Row; At < Row + 16; ++At) {
            if (At < Shown) {
                const quint8 Byte = quint8(Bytes[At]);
                Hex += QStringLiteral("%1 ").arg(Byte, 2, 16, QLatin1Char('0')).toUpper();
                // Anything outside printable ASCII becomes a dot, so line breaks in the data
                // cannot break the rows.
                Chars += (Byte >= 0x20 && Byte < 0x7F) ? QChar(Byte) : QLatin1Char('.');
            } else {
                Hex += QStringLiteral("   ");
            }
        }
        Out += QStringLiteral("%1  ").arg(Row, 8, 16, QLatin1Char('0')).toUpper() + Hex +
               QLatin1Char(' ') + Chars + QLatin1Char('\n');
    }
    if (Shown < Bytes.size())
        Out += QStringLiteral("... %1 bytes in all\n").arg(Bytes.size());
    return Out;
}

// The program's own exceptions can give their class name; others give only the text of what().
QString ExceptionText(const std::exception &E) {
    if (const auto *Own = dynamic_cast<const Exception *>(&E))
        return Own->ClassName() + QStringLiteral(": ") + Own->Message();
    return QStringLiteral("std::exception: ") + QString::fromLocal8Bit(E.what());
}

} // namespace

QString CodeSiteDefaultTcpHost() {
    return QStringLiteral("localhost");
}

// -- logger

TCodeSiteLogger::TCodeSiteLogger(const QString &Category)
    : FCategory(Category) {}

TCodeSiteLogger::~TCodeSiteLogger() = default;

QString TCodeSiteLogger::Category() const {
    std::lock_guard Lock(FMutex);
    return FCategory;
}

void TCodeSiteLogger::SetCategory(const QString &Value) {
    std::lock_guard Lock(FMutex);
    FCategory = Value;
}

std::shared_ptr<TCodeSiteDestination> TCodeSiteLogger::Destination() const {
    std::lock_guard Lock(FMutex);
    return FDestination;
}

// A null value sends the logger back to the manager's default destination.
void TCodeSiteLogger::SetDestination(std::shared_ptr<TCodeSiteDestination> Value) {
    std::lock_guard Lock(FMutex);
    FDestination = std::move(Value);
}

void TCodeSiteLogger::ConnectUsingTcp() {
    ConnectUsingTcp(CodeSiteDefaultTcpHost(), CodeSiteDefaultTcpPort);
}

void TCodeSiteLogger::ConnectUsingTcp(const QString &Host, quint16 Port) {
    // The manager takes its own mutex, so it is asked before this logger's is locked and the two
    // are not held together.
    auto Shared = CodeSiteManager().Connection(Host, Port);
    std::lock_guard Lock(FMutex);
    FConnection = std::move(Shared);
}

QString TCodeSiteLogger::TcpHost() const {
    // Asking for the host or port sets up the default connection if none was chosen.
    const auto Current = Connection();
    return Current->Host();
}

quint16 TCodeSiteLogger::TcpPort() const {
    const auto Current = Connection();
    return Current->Port();
}

// Gives the chosen connection, or adopts the default one on first use.
std::shared_ptr<TCodeSiteConnection> TCodeSiteLogger::Connection() const {
    {
        std::lock_guard Lock(FMutex);
        if (FConnection)
            return FConnection;
    }
    auto Default = CodeSiteManager().Connection(CodeSiteDefaultTcpHost(), CodeSiteDefaultTcpPort);
    std::lock_guard Lock(FMutex);
    // The lock was released while the manager was asked, so another thread may have set a
    // connection meanwhile; that one is kept.
    if (!FConnection)
        FConnection = std::move(Default);
    return FConnection;
}

// A destination of the logger's own decides alone: if it is inactive, the default is not asked.
// Callers use this to skip costly formatting, and SendMsg makes the same checks again.
bool TCodeSiteLogger::IsActive() const {
    if (!FEnabled.load() || !CodeSiteManager().Enabled())
        return false;
    const auto Target = Destination();
    if (Target)
        return Target->Active();
    const auto Default = CodeSiteManager().DefaultDestination();
    return Default && Default->Active();
}

void TCodeSiteLogger::SendMsg(TCodeSiteMsgType MsgType, const QString &Text,
                              const QString &Details) {
    if (!FEnabled.load() || !CodeSiteManager().Enabled())
        return;
    // The shared pointer held here keeps the destination alive during the send, even if another
    // thread replaces it.
    auto Target = Destination();
    if (!Target)
        Target = CodeSiteManager().DefaultDestination();
    if (!Target || !Target->Active())
        return;
    TCodeSiteMessage Msg;
    Msg.MsgType = MsgType;
    Msg.TimeStamp = QDateTime::currentMSecsSinceEpoch();
    Msg.ProcessID = quint32(::getpid());
    Msg.ThreadID = quint64(::gettid());
    // The field has 16 bits, so a depth of 70000 is stored as 65535 instead of wrapping round.
    Msg.TraceDepth = quint16(std::clamp(tTraceDepth, 0, 0xFFFF));
    Msg.CategoryColor = FCategoryColor.load();
    Msg.CategoryFontColor = FCategoryFontColor.load();
    Msg.Category = Category();
    Msg.Text = Text;
    Msg.Details = Details;
    try {
        // A connection is asked for only when the destination's viewer is active. The temporary
        // shared pointer lives until Send returns, so the raw pointer is valid for that call but
        // not protected by it afterwards.
        Target->Send(Msg, Target->ViewerActive() ? Connection().get() : nullptr);
    } catch (...) {
        // A log entry that cannot be made never changes what the program does.
    }
}

void TCodeSiteLogger::Send(const QString &Msg) {
    SendMsg(TCodeSiteMsgType::Message, Msg);
}

void TCodeSiteLogger::Send(const QString &Name, const QString &Value) {
    // A value of several lines goes into the details, which leaves the message text with just the
    // name.
    if (Value.contains(QLatin1Char('\n')))
        SendMsg(TCodeSiteMsgType::Value, Name, Value);
    else
        SendMsg(TCodeSiteMsgType::Value, Name + QStringLiteral(" = ") + Value);
}

// Without this overload a string literal would choose the bool one, since pointer to bool is a
// standard conversion and ranks before one to QString. A null pointer gives an empty value.
void TCodeSiteLogger::Send(const QString &Name, const char *Value) {
    Send(Name, QString::fromUtf8(Value));
}

void TCodeSiteLogger::Send(const QString &Name, int Value) {
    Send(Name, QString::number(Value));
}

void TCodeSiteLogger::Send(const QString &Name, long long Value) {
    Send(Name, QString::number(Value));
}

void TCodeSiteLogger::Send(const QString &Name, unsigned long long Value) {
    Send(Name, QString::number(Value));
}

void TCodeSiteLogger::Send(const QString &Name, double Value) {
    // Checked first so that the number is not formatted for a log nobody takes.
    if (IsActive())
        Send(Name, FloatToStr(Value));
}

void TCodeSiteLogger::Send(const QString &Name, bool Value) {
    Send(Name, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

void TCodeSiteLogger::Send(const QString &Name, TDateTime Value) {
    if (IsActive())
        Send(Name, FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"), Value));
}

void TCodeSiteLogger::Send(const QString &Name, const QStringList &Lines) {
    // The text carries the count, such as "Files (3)", and the details hold one entry per line.
    SendMsg(TCodeSiteMsgType::Strings, Name + QStringLiteral(" (%1)").arg(Lines.size()),
            Lines.join(QLatin1Char('\n')));
}

void TCodeSiteLogger::SendWarning(const QString &Msg) {
    SendMsg(TCodeSiteMsgType::Warning, Msg);
}

void TCodeSiteLogger::SendError(const QString &Msg) {
    SendMsg(TCodeSiteMsgType::Error, Msg);
}

void TCodeSiteLogger::SendException(const std::exception &E) {
    SendMsg(TCodeSiteMsgType::Exception, ExceptionText(E));
}

void TCodeSiteLogger::SendException(const QString &Msg, const std::exception &E) {
    SendMsg(TCodeSiteMsgType::Exception, Msg + QStringLiteral(": ") + ExceptionText(E));
}

void TCodeSiteLogger::SendSeparator() {
    SendMsg(TCodeSiteMsgType::Separator, QString(40, QLatin1Char('-')));
}

void TCodeSiteLogger::SendXML(const QString &Name, const QString &Xml) {
    SendMsg(TCodeSiteMsgType::XML, Name, Xml);
}

void TCodeSiteLogger::SendMemoryAsHex(const QString &Name, const QByteArray &Bytes) {
    // The size in the text is that of the whole block, even where the dump is cut short.
    if (IsActive())
        SendMsg(TCodeSiteMsgType::HexDump, Name + QStringLiteral(" (%1 bytes)").arg(Bytes.size()),
                HexDump(Bytes));
}

void TCodeSiteLogger::SendStreamAsHex(const QString &Name, TStream &Stream) {
    // Leaves before the stream is touched, so inactive logging does not move its position.
    if (!IsActive())
        return;
    // The caller may be in the middle of the stream, so its position is kept and put back after
    // the read.
    const qint64 Position = Stream.Position();
    Stream.SetPosition(0);
    const QByteArray Bytes = Stream.ReadBytes();
    Stream.SetPosition(Position);
    SendMemoryAsHex(Name, Bytes);
}

// Sent before the depth grows, while ExitMethod lowers the depth before it sends, so both messages
// of a method carry the same depth. For an outer and an inner method the depths run 0, 1, 1, 0.
// The depth is counted even when nothing is logged, so switching logging on midway still indents
// correctly.
void TCodeSiteLogger::EnterMethod(const QString &MethodName) {
    SendMsg(TCodeSiteMsgType::EnterMethod, MethodName);
    ++tTraceDepth;
}

void TCodeSiteLogger::ExitMethod(const QString &MethodName) {
    // An exit without a matching enter stays at 0.
    tTraceDepth = std::max(tTraceDepth - 1, 0);
    SendMsg(TCodeSiteMsgType::ExitMethod, MethodName);
}

// The caller must keep the result in a variable; a discarded one is destroyed at once and logs the
// exit straight away.
TCodeSiteMethodTrace TCodeSiteLogger::TraceMethod(const QString &MethodName) {
    return TCodeSiteMethodTrace(*this, MethodName);
}

// Only a pointer to the logger is kept, so the logger must outlive the trace.
TCodeSiteMethodTrace::TCodeSiteMethodTrace(TCodeSiteLogger &Logger, const QString &MethodName)
    : FLogger(&Logger)
    , FMethodName(MethodName) {
    FLogger->EnterMethod(FMethodName);
}

// The source loses its logger, so a moved trace logs its exit once, from the new object.
TCodeSiteMethodTrace::TCodeSiteMethodTrace(TCodeSiteMethodTrace &&Other) noexcept
    : FLogger(std::exchange(Other.FLogger, nullptr))
    , FMethodName(std::move(Other.FMethodName)) {}

// Runs on every way out of the scope, including an exception. It must happen on the thread that
// entered, because the depth is counted per thread.
TCodeSiteMethodTrace::~TCodeSiteMethodTrace() {
    if (FLogger)
        FLogger->ExitMethod(FMethodName);
}

// -- manager

struct TCodeSiteManager::TConnections {
    // Weak pointers let a connection close with its last user; the map alone does not keep it
    // alive.
    QHash<QString, std::weak_ptr<TCodeSiteConnection>> ByAddress;
};

TCodeSiteManager::TCodeSiteManager()
    : FConnections(std::make_unique<TConnections>()) {}

TCodeSiteManager::~TCodeSiteManager() = default;

std::shared_ptr<TCodeSiteDestination> TCodeSiteManager::DefaultDestination() const {
    std::lock_guard Lock(FMutex);
    return FDefaultDestination;
}

void TCodeSiteManager::SetDefaultDestination(std::shared_ptr<TCodeSiteDestination> Value) {
    std::lock_guard Lock(FMutex);
    FDefaultDestination = std::move(Value);
}

std::shared_ptr<TCodeSiteConnection> TCodeSiteManager::Connection(const QString &Host,
                                                                  quint16 Port) {
    // The host is lowered for the key, so "LOCALHOST" and "localhost" with the same port share a
    // connection.
    const QString Key = Host.toLower() + QLatin1Char(':') + QString::number(Port);
    std::lock_guard Lock(FMutex);
    // Null both for an address not yet known and for one whose connection is gone; the insert
    // below then replaces the old entry. Lookup and insert are under one lock, so two threads
    // cannot make two connections for one address.
    if (auto Existing = FConnections->ByAddress.value(Key).lock())
        return Existing;
    auto Made = std::make_shared<TCodeSiteConnection>(Host, Port);
    FConnections->ByAddress.insert(Key, Made);
    return Made;
}

// Built on first use, which makes it available to code that runs during static initialisation.
TCodeSiteManager &CodeSiteManager() {
    static TCodeSiteManager Manager;
    return Manager;
}

TCodeSiteLogger &CodeSite() {
    // Made after the manager, so destroyed before it.
    static TCodeSiteLogger &Logger = []() -> TCodeSiteLogger & {
        CodeSiteManager();
        static TCodeSiteLogger Made;
        return Made;
    }();
    return Logger;
}

// -- Qt messages

namespace {

// Null when there is no earlier handler to pass messages on to.
QtMessageHandler gPreviousQtHandler = nullptr;
// Set while this thread is logging a Qt message. If logging itself raises one, that message skips
// the logger and goes straight on, instead of recursing.
thread_local bool tInQtHandler = false;

void ForwardQtMessage(QtMsgType Type, const QMessageLogContext &Context, const QString &Text) {
    if (!tInQtHandler) {
        tInQtHandler = true;
        // Qt uses the name "default" for messages without a category, so no prefix is added for
        // it.
        const QString Category = Context.category && qstrcmp(Context.category, "default") != 0
                                     ? QString::fromUtf8(Context.category) + QStringLiteral(": ")
                                     : QString();
        const TCodeSiteMsgType Kind = Type == QtWarningMsg ? TCodeSiteMsgType::Warning
                                      : (Type == QtCriticalMsg || Type == QtFatalMsg)
                                          ? TCodeSiteMsgType::Error
                                          : TCodeSiteMsgType::Message;
        CodeSite().SendMsg(Kind, Category + Text);
        tInQtHandler = false;
    }
    // Passed on whether or not it was logged, so installing the handler does not silence the usual
    // output.
    if (gPreviousQtHandler)
        gPreviousQtHandler(Type, Context, Text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Text)));
}

} // namespace

void CodeSiteInstallQtMessageHandler() {
    // A second installation would get ForwardQtMessage back as the previous handler, and it would
    // then call itself without end.
    static std::once_flag Once;
    std::call_once(Once, [] { gPreviousQtHandler = qInstallMessageHandler(ForwardQtMessage); });
}
