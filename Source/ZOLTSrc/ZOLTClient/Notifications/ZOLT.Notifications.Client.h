#pragma once

#include "KVLibGlobal.h"

#include "ZOLT.Notifications.Data.h"

#include "RTL/Objects.h"

#include <QImage>
#include <QList>
#include <QString>

#include <map>
#include <memory>

class TZOLTNotificationClientAction;
class TZOLTNotificationClientHandler;

// An action class: its caption (a class operation) and its virtual constructor.
struct TZOLTNotificationClientActionClass {
    QString (*ActionDesc)() = nullptr;
    std::unique_ptr<TZOLTNotificationClientAction> (*Create)() = nullptr;
};

// One thing a user can do with a notification of a plug-in, offered in the viewer's menu.
// A descendant declares `static QString ActionDesc()` and overrides DoExecute.
class KVLIB_EXPORT TZOLTNotificationClientAction : public TObject {
public:
    TZOLTNotificationClientAction();
    ~TZOLTNotificationClientAction() override;

    // Data is the notification's payload, or nil when the handler has no payload class. Set
    // Dismiss to have the notification marked viewed afterwards.
    virtual void DoExecute(TZOLTNotificationsData *Data, bool &Dismiss) = 0;
};

template <class T> TZOLTNotificationClientActionClass ZOLTNotificationClientActionClassOf() {
    return {&T::ActionDesc, []() -> std::unique_ptr<TZOLTNotificationClientAction> {
                return std::make_unique<T>();
            }};
}

// The action classes of a handler, in menu order.
class KVLIB_EXPORT TZOLTNotificationClientActionClassList {
public:
    void Add(const TZOLTNotificationClientActionClass &ActionClass);
    int Count() const { return int(FItems.size()); }
    const TZOLTNotificationClientActionClass &Items(int Index) const { return FItems.at(Index); }
    // Creates an action of the class at Index, runs it and frees it. Raises EListError outside
    // the list.
    void Execute(int Index, TZOLTNotificationsData *Data, bool &Dismiss) const;

private:
    QList<TZOLTNotificationClientActionClass> FItems;
};

// A handler class: the plug-in it answers for and its payload class (class operations), and
// its virtual constructor.
struct TZOLTNotificationClientHandlerClass {
    QString (*PlugInID)() = nullptr;
    TZOLTNotificationsDataClass (*NotificationDataClass)() = nullptr;
    std::unique_ptr<TZOLTNotificationClientHandler> (*Create)() = nullptr;
};

// What a plug-in offers on its own notifications: actions and an icon. A descendant declares
// `static QString PlugInID()`, may declare `static TZOLTNotificationsDataClass
// NotificationDataClass()` (the base has none) and overrides FillActionClassList (calling the
// inherited one first) and GetIcon. Made through its class, which fills the lists once.
class KVLIB_EXPORT TZOLTNotificationClientHandler : public TObject {
public:
    TZOLTNotificationClientHandler();
    ~TZOLTNotificationClientHandler() override;

    static TZOLTNotificationsDataClass NotificationDataClass() { return nullptr; }

    template <class T> static std::unique_ptr<TZOLTNotificationClientHandler> Make() {
        std::unique_ptr<TZOLTNotificationClientHandler> Handler = std::make_unique<T>();
        Handler->FDataClass = T::NotificationDataClass();
        Handler->FillActionClassList(Handler->FActionClassList);
        Handler->FIcon = Handler->GetIcon();
        return Handler;
    }

    const TZOLTNotificationClientActionClassList &ActionClassList() const {
        return FActionClassList;
    }
    // A null image for none.
    const QImage &Icon() const { return FIcon; }
    // The payload read from a notification's data; nil when the handler has no payload class.
    std::unique_ptr<TZOLTNotificationsData> CreateData(const QString &Data) const;

protected:
    virtual void FillActionClassList(TZOLTNotificationClientActionClassList &List);
    virtual QImage GetIcon();

private:
    TZOLTNotificationsDataClass FDataClass = nullptr;
    TZOLTNotificationClientActionClassList FActionClassList;
    QImage FIcon;
};

template <class T> TZOLTNotificationClientHandlerClass ZOLTNotificationClientHandlerClassOf() {
    return {&T::PlugInID, &T::NotificationDataClass,
            &TZOLTNotificationClientHandler::template Make<T>};
}

// The registered handler classes, by plug-in ID (compared exactly).
class KVLIB_EXPORT TZOLTNotificationClientHandlerClassList {
public:
    // A class of a plug-in ID already listed takes its place.
    void Add(const TZOLTNotificationClientHandlerClass &HandlerClass);
    // nullptr when none is registered for the ID.
    const TZOLTNotificationClientHandlerClass *Find(const QString &PlugInID) const;
    void Remove(const TZOLTNotificationClientHandlerClass &HandlerClass);
    int Count() const { return int(FItems.size()); }

private:
    std::map<QString, TZOLTNotificationClientHandlerClass> FItems;
};

KVLIB_EXPORT TZOLTNotificationClientHandlerClassList &ZOLTNotificationClientHandlerClassList();

// Registers a handler class while its library is loaded: a static object in the unit's .cpp.
class KVLIB_EXPORT TZOLTNotificationClientHandlerRegistrar {
public:
    explicit TZOLTNotificationClientHandlerRegistrar(
        const TZOLTNotificationClientHandlerClass &HandlerClass);
    ~TZOLTNotificationClientHandlerRegistrar();
    TZOLTNotificationClientHandlerRegistrar(const TZOLTNotificationClientHandlerRegistrar &) =
        delete;
    TZOLTNotificationClientHandlerRegistrar &
    operator=(const TZOLTNotificationClientHandlerRegistrar &) = delete;

private:
    TZOLTNotificationClientHandlerClass FHandlerClass;
};

// One handler per plug-in ID, made on first request and owned.
class KVLIB_EXPORT TZOLTNotificationClientHandlerCache {
public:
    TZOLTNotificationClientHandlerCache();
    ~TZOLTNotificationClientHandlerCache();
    TZOLTNotificationClientHandlerCache(const TZOLTNotificationClientHandlerCache &) = delete;
    TZOLTNotificationClientHandlerCache &
    operator=(const TZOLTNotificationClientHandlerCache &) = delete;

    // nullptr when no handler class is registered for the ID.
    TZOLTNotificationClientHandler *GetHandler(const QString &PlugInID);

private:
    std::map<QString, std::unique_ptr<TZOLTNotificationClientHandler>> FHandlers;
};
