/*
 * Turns typed characters into commands. TZOLTKeyboardWedgeFilter gathers what comes between STX
 * and ETX, and TZOLTKeyboardIntercept splits the finished text, looks the trigger up in its class
 * list, then creates and runs a handler. A handler class must be registered before its frame
 * arrives, since a frame with an unknown trigger is dropped. Neither the list nor the filter
 * locks, so keep their calls on one thread.
 */
#include "ZOLT.Keyboard.Intercept.h"

#include "RTL/SysUtils.h"

#include <QLoggingCategory>

#include <utility>

namespace {
// Stands in for the default logger until the logging manager carries it.
Q_LOGGING_CATEGORY(lcZOLTKeyboard, "kelva.keyboard", QtInfoMsg)

constexpr int TriggerLength = 3;
} // namespace

TZOLTKeyboardInterceptHandler::~TZOLTKeyboardInterceptHandler() = default;

void TZOLTKeyboardInterceptHandler::Execute(const QString &Data) {
    qCDebug(lcZOLTKeyboard) << "TZOLTKeyboardInterceptHandler.Execute";
    ExecuteCommand(Data);
}

TZOLTKeyboardInterceptHandlerClassList::TZOLTKeyboardInterceptHandlerClassList() = default;

TZOLTKeyboardInterceptHandlerClassList::~TZOLTKeyboardInterceptHandlerClassList() = default;

void TZOLTKeyboardInterceptHandlerClassList::Add(const TZOLTKeyboardInterceptHandlerClass &aClass) {
    if (!aClass.TriggerString || !aClass.Create)
        throw EArgumentException(QStringLiteral("Handler class is not assigned"));
    const QString Trigger = aClass.TriggerString();
    // QHash::insert would silently replace the earlier class, so this check has to come first.
    if (FItems.contains(Trigger))
        throw EListError(QStringLiteral("Duplicates not allowed"));
    FItems.insert(Trigger, aClass);
}

void TZOLTKeyboardInterceptHandlerClassList::Remove(const QString &TriggerString) {
    FItems.remove(TriggerString);
}

bool TZOLTKeyboardInterceptHandlerClassList::ContainsKey(const QString &TriggerString) const {
    return FItems.contains(TriggerString);
}

// Copies the class into aClass on a hit and leaves aClass untouched on a miss.
bool TZOLTKeyboardInterceptHandlerClassList::TryGetValue(
    const QString &TriggerString, TZOLTKeyboardInterceptHandlerClass &aClass) const {
    const auto It = FItems.constFind(TriggerString);
    if (It == FItems.cend())
        return false;
    aClass = It.value();
    return true;
}

TZOLTKeyboardIntercept::TZOLTKeyboardIntercept() = default;

TZOLTKeyboardIntercept::~TZOLTKeyboardIntercept() = default;

void TZOLTKeyboardIntercept::HaveData(const QString &Data) {
    qCDebug(lcZOLTKeyboard) << "TZOLTKeyboardIntercept.HaveData" << Data;
    if (Data.size() < TriggerLength) {
        qCDebug(lcZOLTKeyboard) << "Data too small to be valid command";
        return;
    }
    // A registered trigger must have exactly this length to be found. "ABC123" splits into "ABC"
    // and "123"; "ABC" alone passes the size test and gives the handler empty data.
    const QString TriggerString = Data.left(TriggerLength);
    const QString HandlerData = Data.mid(TriggerLength);
    qCDebug(lcZOLTKeyboard) << "TriggerString" << TriggerString;
    qCDebug(lcZOLTKeyboard) << "HandlerData" << HandlerData;

    TZOLTKeyboardInterceptHandlerClass HandlerClass;
    if (!FHandlerClassList.TryGetValue(TriggerString, HandlerClass)) {
        qCDebug(lcZOLTKeyboard) << "Handler not found for TriggerString" << TriggerString;
        return;
    }
    qCDebug(lcZOLTKeyboard) << "Found handler for TriggerString" << TriggerString;
    // Each command gets a new handler, freed on return or on an exception, so handler members keep
    // nothing from one frame to the next.
    const std::unique_ptr<TZOLTKeyboardInterceptHandler> Handler = HandlerClass.Create();
    Handler->Execute(HandlerData);
}

TZOLTKeyboardIntercept &ZOLTKeyboardIntercept() {
    static TZOLTKeyboardIntercept Instance;
    return Instance;
}

TZOLTKeyboardWedgeFilter::TZOLTKeyboardWedgeFilter()
    : OnCommand([](const QString &Data) { ZOLTKeyboardIntercept().HaveData(Data); }) {}

TZOLTKeyboardWedgeFilter::~TZOLTKeyboardWedgeFilter() = default;

QString TZOLTKeyboardWedgeFilter::Reset() {
    FCollecting = false;
    return std::exchange(FBuffer, QString());
}

TZOLTKeyboardWedgeKeyResult TZOLTKeyboardWedgeFilter::KeyPressed(QChar Key,
                                                                 std::int64_t TimeStampMs) {
    TZOLTKeyboardWedgeKeyResult Result;
    // Measures the gap between neighbouring keys, not the length of the whole frame. With a
    // timeout of 500 and the last key at 1000, a key at 1500 still belongs, while one at 1501
    // abandons the frame. That late key is then treated as if no frame were open, so an STX starts
    // a new one.
    if (FCollecting && TimeStampMs - FLastKeyTime > FInterCharTimeout) {
        qCDebug(lcZOLTKeyboard) << "Keyboard frame timed out";
        Result.Released = Reset();
    }
    // ETX is exempt, so a frame of exactly 256 characters can still close under the default limit.
    // A 257th character abandons it and, unless it is STX, is left to the host.
    if (FCollecting && Key != TZOLTKeyboardIntercept::EndChar &&
        FBuffer.size() >= FMaxFrameLength) {
        qCDebug(lcZOLTKeyboard) << "Keyboard frame too long";
        Result.Released = Reset();
    }

    if (!FCollecting) {
        if (Key == TZOLTKeyboardIntercept::StartChar) {
            FCollecting = true;
            FBuffer.clear();
            FLastKeyTime = TimeStampMs;
            Result.Swallowed = true;
        }
        return Result;
    }

    FLastKeyTime = TimeStampMs;
    Result.Swallowed = true;
    if (Key == TZOLTKeyboardIntercept::EndChar) {
        // Closed before dispatching, so a handler's exception leaves no frame open.
        const QString Data = Reset();
        if (OnCommand)
            OnCommand(Data);
    } else {
        // An STX inside an open frame lands here too and becomes part of the data.
        FBuffer += Key;
    }
    return Result;
}
