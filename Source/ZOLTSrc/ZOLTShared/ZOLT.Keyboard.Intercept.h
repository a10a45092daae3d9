#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

// Keyboard-wedge commands: a device typing into the keyboard buffer (a bar-code or card reader,
// another program) sends a frame of STX, a three-character trigger, the data and ETX. The
// trigger picks a handler class that a module registered; the data is the handler's.

class KVCORE_EXPORT TZOLTKeyboardInterceptHandler : public TObject {
public:
    ~TZOLTKeyboardInterceptHandler() override;

    // Traces the call and runs ExecuteCommand.
    void Execute(const QString &Data);

protected:
    virtual void ExecuteCommand(const QString &Data) = 0;
};

// A handler class: its trigger and how to make one. A handler class declares
//     static QString TriggerString();
// and is named by TZOLTKeyboardInterceptHandlerClass::Of<TMyHandler>().
struct KVCORE_EXPORT TZOLTKeyboardInterceptHandlerClass {
    QString (*TriggerString)() = nullptr;
    std::unique_ptr<TZOLTKeyboardInterceptHandler> (*Create)() = nullptr;

    template <class T> static TZOLTKeyboardInterceptHandlerClass Of() {
        static_assert(std::is_base_of_v<TZOLTKeyboardInterceptHandler, T>);
        return {&T::TriggerString, []() -> std::unique_ptr<TZOLTKeyboardInterceptHandler> {
                    return std::make_unique<T>();
                }};
    }
};

// Trigger to handler class; triggers compare exactly, letter case included.
class KVCORE_EXPORT TZOLTKeyboardInterceptHandlerClassList : public TObject {
public:
    TZOLTKeyboardInterceptHandlerClassList();
    ~TZOLTKeyboardInterceptHandlerClassList() override;

    // Registers the class under its TriggerString; a trigger already taken raises EListError.
    void Add(const TZOLTKeyboardInterceptHandlerClass &aClass);
    template <class T> void Add() { Add(TZOLTKeyboardInterceptHandlerClass::Of<T>()); }
    // What a module's finalisation calls; an unknown trigger is ignored.
    void Remove(const QString &TriggerString);
    bool ContainsKey(const QString &TriggerString) const;
    bool TryGetValue(const QString &TriggerString,
                     TZOLTKeyboardInterceptHandlerClass &aClass) const;
    int Count() const { return int(FItems.size()); }

private:
    QHash<QString, TZOLTKeyboardInterceptHandlerClass> FItems;
};

class KVCORE_EXPORT TZOLTKeyboardIntercept : public TObject {
public:
    TZOLTKeyboardIntercept();
    TZOLTKeyboardIntercept(const TZOLTKeyboardIntercept &) = delete;
    TZOLTKeyboardIntercept &operator=(const TZOLTKeyboardIntercept &) = delete;
    ~TZOLTKeyboardIntercept() override;

    static constexpr QChar StartChar{char16_t(2)};
    static constexpr QChar EndChar{char16_t(3)};

    TZOLTKeyboardInterceptHandlerClassList &HandlerClassList() { return FHandlerClassList; }

    // Dispatches one frame's text (trigger and data, without STX and ETX). Too short a text or
    // an unknown trigger is logged and ignored; a handler's exception reaches the caller.
    void HaveData(const QString &Data);

private:
    TZOLTKeyboardInterceptHandlerClassList FHandlerClassList;
};

// The process's dispatcher, made on first use.
KVCORE_EXPORT TZOLTKeyboardIntercept &ZOLTKeyboardIntercept();

// Registers a handler class for as long as it lives: a module keeps one as a static in its unit,
// so loading the module registers the trigger and unloading it removes it again.
template <class T> class TZOLTKeyboardInterceptRegistration {
public:
    TZOLTKeyboardInterceptRegistration() { ZOLTKeyboardIntercept().HandlerClassList().Add<T>(); }
    ~TZOLTKeyboardInterceptRegistration() {
        ZOLTKeyboardIntercept().HandlerClassList().Remove(T::TriggerString());
    }
    TZOLTKeyboardInterceptRegistration(const TZOLTKeyboardInterceptRegistration &) = delete;
    TZOLTKeyboardInterceptRegistration &
    operator=(const TZOLTKeyboardInterceptRegistration &) = delete;
};

// What a key press did with the wedge filter.
struct KVCORE_EXPORT TZOLTKeyboardWedgeKeyResult {
    // The key belongs to a frame: the host does not pass it on.
    bool Swallowed = false;
    // Keys of an abandoned frame (timed out or too long), STX dropped: the host passes them to
    // the focused control before this key, so typing after a stray STX is not lost.
    QString Released;
};

// The host side of the wedge, without widgets: the main window feeds it every typed character
// with the key event's time stamp (milliseconds on any steady clock), swallows what it is told
// to, and types the released text. A frame closed by ETX goes to OnCommand, which defaults to
// ZOLTKeyboardIntercept().HaveData.
//
// A device types a whole frame in a burst; a frame whose next key comes later than
// InterCharTimeout, or that grows beyond MaxFrameLength characters, was not a device's (a
// Ctrl+B typed by hand gives STX too), so it is abandoned and its keys handed back.
class KVCORE_EXPORT TZOLTKeyboardWedgeFilter : public TObject {
public:
    static constexpr std::int64_t DefaultInterCharTimeout = 500;
    static constexpr int DefaultMaxFrameLength = 256;

    TZOLTKeyboardWedgeFilter();
    ~TZOLTKeyboardWedgeFilter() override;

    TZOLTKeyboardWedgeKeyResult KeyPressed(QChar Key, std::int64_t TimeStampMs);

    bool Collecting() const { return FCollecting; }
    // Drops an open frame without dispatching it (the window lost the focus, say).
    QString Reset();

    std::int64_t InterCharTimeout() const { return FInterCharTimeout; }
    void SetInterCharTimeout(std::int64_t Value) { FInterCharTimeout = Value; }
    // Trigger and data together.
    int MaxFrameLength() const { return FMaxFrameLength; }
    void SetMaxFrameLength(int Value) { FMaxFrameLength = Value; }

    std::function<void(const QString &Data)> OnCommand;

private:
    bool FCollecting = false;
    QString FBuffer;
    std::int64_t FLastKeyTime = 0;
    std::int64_t FInterCharTimeout = DefaultInterCharTimeout;
    int FMaxFrameLength = DefaultMaxFrameLength;
};
