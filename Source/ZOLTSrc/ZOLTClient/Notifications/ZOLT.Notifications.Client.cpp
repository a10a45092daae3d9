/*
 * Connects plug-in IDs with the icon and actions offered for their notifications. Registrar
 * objects add handler classes to one shared registry and remove them again when destroyed. A
 * handler cache looks a class up there on the first request for an ID, creates the handler and
 * keeps it. The handler then supplies its action classes, which are run by index, and turns a
 * notification's data text into a payload object.
 */
#include "ZOLT.Notifications.Client.h"

#include "RTL/SysUtils.h"

// TZOLTNotificationClientAction

TZOLTNotificationClientAction::TZOLTNotificationClientAction() = default;

TZOLTNotificationClientAction::~TZOLTNotificationClientAction() = default;

// TZOLTNotificationClientActionClassList

void TZOLTNotificationClientActionClassList::Add(
    const TZOLTNotificationClientActionClass &ActionClass) {
    FItems.append(ActionClass);
}

void TZOLTNotificationClientActionClassList::Execute(int Index, TZOLTNotificationsData *Data,
                                                     bool &Dismiss) const {
    if (Index < 0 || Index >= FItems.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // A fresh action object serves each run, so it carries no state of its own from one run to the
    // next.
    const std::unique_ptr<TZOLTNotificationClientAction> Action = FItems[Index].Create();
    Action->DoExecute(Data, Dismiss);
}

// TZOLTNotificationClientHandler

TZOLTNotificationClientHandler::TZOLTNotificationClientHandler() = default;

TZOLTNotificationClientHandler::~TZOLTNotificationClientHandler() = default;

void TZOLTNotificationClientHandler::FillActionClassList(TZOLTNotificationClientActionClassList &) {
}

QImage TZOLTNotificationClientHandler::GetIcon() {
    return QImage();
}

std::unique_ptr<TZOLTNotificationsData>
TZOLTNotificationClientHandler::CreateData(const QString &Data) const {
    // FDataClass is set by Make after construction, so it is still null inside a descendant's
    // constructor.
    if (!FDataClass)
        return nullptr;
    std::unique_ptr<TZOLTNotificationsData> Payload = FDataClass();
    Payload->SetAsString(Data);
    return Payload;
}

// TZOLTNotificationClientHandlerClassList

void TZOLTNotificationClientHandlerClassList::Add(
    const TZOLTNotificationClientHandlerClass &HandlerClass) {
    FItems[HandlerClass.PlugInID()] = HandlerClass;
}

const TZOLTNotificationClientHandlerClass *
TZOLTNotificationClientHandlerClassList::Find(const QString &PlugInID) const {
    // The pointer leads into the map. It survives the adding of other IDs, but not the removal of
    // this one.
    const auto It = FItems.find(PlugInID);
    return It == FItems.end() ? nullptr : &It->second;
}

void TZOLTNotificationClientHandlerClassList::Remove(
    const TZOLTNotificationClientHandlerClass &HandlerClass) {
    const auto It = FItems.find(HandlerClass.PlugInID());
    // Only the class itself: another module's class of the same ID stays.
    if (It != FItems.end() && It->second.Create == HandlerClass.Create)
        FItems.erase(It);
}

TZOLTNotificationClientHandlerClassList &ZOLTNotificationClientHandlerClassList() {
    // Built on first use, so registrars that are static objects in other units can call it in
    // whatever order those units are initialized. As it is complete before the first registrar is,
    // it is also destroyed after that registrar.
    static TZOLTNotificationClientHandlerClassList List;
    return List;
}

// TZOLTNotificationClientHandlerRegistrar

TZOLTNotificationClientHandlerRegistrar::TZOLTNotificationClientHandlerRegistrar(
    const TZOLTNotificationClientHandlerClass &HandlerClass)
    : FHandlerClass(HandlerClass) {
    ZOLTNotificationClientHandlerClassList().Add(FHandlerClass);
}

TZOLTNotificationClientHandlerRegistrar::~TZOLTNotificationClientHandlerRegistrar() {
    ZOLTNotificationClientHandlerClassList().Remove(FHandlerClass);
}

// TZOLTNotificationClientHandlerCache

TZOLTNotificationClientHandlerCache::TZOLTNotificationClientHandlerCache() = default;

TZOLTNotificationClientHandlerCache::~TZOLTNotificationClientHandlerCache() = default;

TZOLTNotificationClientHandler *
TZOLTNotificationClientHandlerCache::GetHandler(const QString &PlugInID) {
    // A handler already made is kept, even if another class later takes over the ID in the
    // registry.
    if (const auto It = FHandlers.find(PlugInID); It != FHandlers.end())
        return It->second.get();
    const TZOLTNotificationClientHandlerClass *Class =
        ZOLTNotificationClientHandlerClassList().Find(PlugInID);
    // The miss is not remembered, so a class registered later is found at the next request.
    if (!Class)
        return nullptr;
    auto &Slot = FHandlers[PlugInID];
    Slot = Class->Create();
    return Slot.get();
}
