/*
 * Links a session to the server's events: it records which handlers want which event IDs and
 * counts the interest in each data type. These records live on while the director is inactive;
 * SetActive(true) creates the receiver and sends them to the server, and changes made while active
 * are passed on at once. An arriving data change becomes a message for the process's receiver
 * list. On that same list the director hears that the server session was renewed, and sends its
 * records again. TZOLTEventHandler, at the end, ties a singleton's registration to its Init and
 * Uninit.
 */
#include "uZOLTEventDirector.h"

#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include "RO/EventReceiver.h"
#include "RO/Message.h"
#include "RO/Proxy.h"

#include "Log/CodeSite.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <algorithm>

namespace {

// Callers pass the result's get() within the call itself, so the array lives until the server call
// returns and is then freed.
std::unique_ptr<TZOLTStringArray> StringArray(const QStringList &Items) {
    auto Array = std::make_unique<TZOLTStringArray>();
    for (const QString &Item : Items)
        Array->Add(Item);
    return Array;
}

// A change that is neither an addition nor a deletion counts as an edit.
TZOLTDataChangeMessageChangeType MessageChangeType(TZOLTGeneralDataChangeType ChangeType) {
    switch (ChangeType) {
    case TZOLTGeneralDataChangeType::gdctAdded:
        return TZOLTDataChangeMessageChangeType::ctAdded;
    case TZOLTGeneralDataChangeType::gdctDeleted:
        return TZOLTDataChangeMessageChangeType::ctDeleted;
    default:
        return TZOLTDataChangeMessageChangeType::ctEdited;
    }
}

} // namespace

// TZOLTEventDirector

KV_DEFINE_CLASS(TZOLTEventDirector, TComponent)

TZOLTEventDirector::TZOLTEventDirector(TComponent *AOwner)
    : TComponent(AOwner)
    , FEventSvcComp(std::make_unique<TRORemoteService>()) {
    FEventSvcComp->SetServiceName(QLatin1String(EventServiceName));
    DataModuleCreate();
}

TZOLTEventDirector::~TZOLTEventDirector() {
    DataModuleDestroy();
}

void TZOLTEventDirector::DataModuleCreate() {
    if (TZOLTServiceList *Services = ZOLTServiceList())
        Services->RegisterServices({FEventSvcComp.get()});
    // The cast selects the interface part of this object that the receiver is to call; the list of
    // handlers holds plain IInterface pointers.
    RegisterEventHandlers({QLatin1String(GeneralDataSinkName)},
                          {static_cast<IZOLTGeneralDataEvt *>(this)});
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->MessageReceiverList) {
        // Remembered so that DataModuleDestroy leaves the same list that was joined here, whatever
        // the globals hold by then.
        FBus = Globals->MessageReceiverList.get();
        FBus->Add(TInterfacePtr<IZOLTMessageReceiver>(this));
    }
}

// Leaves the message list first, so no message starts a new sync during the teardown. The receiver
// goes last, because UnregisterEventHandlers still takes the handler out of it.
void TZOLTEventDirector::DataModuleDestroy() {
    if (FBus)
        FBus->Remove(TInterfacePtr<IZOLTMessageReceiver>(this));
    UnregisterEventHandlers({QLatin1String(GeneralDataSinkName)});
    if (TZOLTServiceList *Services = ZOLTServiceList())
        Services->UnregisterServices({FEventSvcComp.get()});
    FreeReceiver();
}

// Before a message is set there is no client ID, and the log shows a default GUID instead.
QString TZOLTEventDirector::SessionText() const {
    return FMessage ? FMessage->ClientID().ToString() : TGUID().ToString();
}

void TZOLTEventDirector::FreeReceiver() {
    if (!FReceiver)
        return;
    FReceiver->SetActive(false);
    FReceiver.reset();
}

void TZOLTEventDirector::SetConnection(const TInterfacePtr<IROTransportChannel> &Channel,
                                       const TInterfacePtr<IROMessage> &Message) {
    // The running receiver was built on the old channel and message, so it is torn down before
    // they are replaced. The director stays inactive afterwards; the caller has to activate it
    // again. Handlers and data types are kept for that.
    SetActive(false);
    FChannel = Channel;
    FMessage = Message;
    // The session's service list does the same; a director of its own follows without it.
    FEventSvcComp->SetChannel(Channel);
    FEventSvcComp->SetMessage(Message);
}

// Zero and negative values become 1. The value is read when SetActive builds a receiver, so a
// running one keeps its old interval until the next activation.
void TZOLTEventDirector::SetPollIntervalInMS(int Value) {
    FPollIntervalInMS = std::max(1, Value);
}

void TZOLTEventDirector::SetActive(bool Value) {
    if (Value == FActive)
        return;
    if (!Value) {
        FreeReceiver();
        FEventSvc.reset();
        FActive = false;
        return;
    }
    FreeReceiver();
    auto Receiver = std::make_unique<TROEventReceiver>();
    Receiver->SetName(QStringLiteral("Events"));
    Receiver->SetInterval(FPollIntervalInMS);
    Receiver->SetServiceName(QLatin1String(EventServiceName));
    Receiver->SetChannel(FChannel);
    Receiver->SetMessage(FMessage);
    Receiver->SetActive(true);
    FReceiver = std::move(Receiver);
    // Has to be set before the sync, which raises when the director is inactive. The receiver must
    // be in FReceiver by then too, as the sync registers the handlers there.
    FActive = true;
    try {
        FEventSvc = FEventSvcComp->GetService<IZOLTEventSvc>();
        SyncEventIDsWithServer();
        SendDataTypeIDs();
    } catch (...) {
        // Inactive again, with everything still queued for the next activation.
        FreeReceiver();
        FEventSvc.reset();
        FActive = false;
        throw;
    }
}

// While inactive the pairs are only recorded, and the next activation sends them. While active the
// receiver learns of them before the server does, so an event that follows at once finds its
// handler.
void TZOLTEventDirector::RegisterEventHandlers(const QStringList &EventIDs,
                                               const QList<IInterface *> &EventHandlers) {
    if (EventIDs.size() != EventHandlers.size())
        throw Exception(QStringLiteral("EventIDs and EventHandlers counts do not match!"));
    for (qsizetype I = 0; I < EventIDs.size(); ++I)
        FEventHandlers.append({EventIDs[I], EventHandlers[I]});
    if (!FActive)
        return;
    FReceiver->RegisterEventHandlers(EventIDs, EventHandlers);
    try {
        FEventSvc->RegisterEventIDs(StringArray(EventIDs).get());
    } catch (...) {
        // All or nothing: a handler whose registration failed is not called later.
        FReceiver->UnregisterEventHandlers(EventIDs, EventHandlers);
        for (qsizetype I = 0; I < EventIDs.size(); ++I)
            FEventHandlers.removeOne(QPair<QString, IInterface *>(EventIDs[I], EventHandlers[I]));
        throw;
    }
}

// Takes out one pair, the first found, for each ID passed; unknown IDs are skipped. Server errors
// are logged and not raised, which matters because the destructor comes through here and an
// exception leaving it would end the process.
void TZOLTEventDirector::UnregisterEventHandlers(const QStringList &EventIDs) {
    QStringList Removed;
    for (const QString &ID : EventIDs) {
        const auto It = std::find_if(FEventHandlers.begin(), FEventHandlers.end(),
                                     [&](const auto &Pair) { return Pair.first == ID; });
        if (It == FEventHandlers.end())
            continue;
        // Done before the erase, which makes the iterator invalid.
        if (FReceiver)
            FReceiver->UnregisterEventHandler(It->first, It->second);
        Removed << ID;
        FEventHandlers.erase(It);
    }
    if (!FActive || Removed.isEmpty())
        return;
    try {
        FEventSvc->UnregisterEventIDs(StringArray(Removed).get());
    } catch (const std::exception &E) {
        // The server may keep sending them: no handler is left to take them.
        CodeSite().SendException(QStringLiteral("UnregisterEventIDs"), E);
    }
}

void TZOLTEventDirector::SyncEventIDsWithServer() {
    if (!FActive)
        throw Exception(QStringLiteral("Cannot sync IDs with server when not active!"));
    QStringList IDs;
    // Each pair once in the receiver, also when the session syncs again.
    for (const auto &[ID, Handler] : FEventHandlers)
        FReceiver->UnregisterEventHandler(ID, Handler);
    for (const auto &[ID, Handler] : FEventHandlers) {
        FReceiver->RegisterEventHandler(ID, Handler);
        IDs << ID;
    }
    // One call carries the complete list of IDs, not just the changes, so it also suits a server
    // session that knows none of them.
    FEventSvc->SyncEventIDs(StringArray(IDs).get());
}

void TZOLTEventDirector::SendDataTypeIDs() {
    // The queue is cleared only after the call returns; if it raises, the IDs wait for the next
    // attempt. An ID is never both queued here and in FDataTypeIDs, since AddDataTypeID takes it
    // out of the queue, so the two calls do not contradict each other.
    if (!FDroppedDataTypeIDs.isEmpty()) {
        FEventSvc->UnregisterGeneralDataIDs(StringArray(FDroppedDataTypeIDs.values()).get());
        FDroppedDataTypeIDs.clear();
    }
    const QStringList IDs = DataTypeIDs();
    if (!IDs.isEmpty())
        FEventSvc->RegisterGeneralDataIDs(StringArray(IDs).get());
}

// Counts the users of a data type so that the server hears only of the first and the last. Two
// adds of one ID make one server call and a count of 2; the first removal lowers it to 1 without a
// call, the second drops the entry and tells the server.
void TZOLTEventDirector::AddDataTypeID(const QString &DataTypeID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("AddDataTypeID"));
    CodeSite().Send(QStringLiteral("Session ") + SessionText() +
                        QStringLiteral(" registering to receive DataTypeID"),
                    DataTypeID);
    auto It = std::find_if(FDataTypeIDs.begin(), FDataTypeIDs.end(),
                           [&](const auto &Pair) { return Pair.first == DataTypeID; });
    if (It == FDataTypeIDs.end()) {
        // A failed call changes nothing: the caller gets the error and no count.
        if (FActive)
            FEventSvc->RegisterGeneralDataIDs(StringArray({DataTypeID}).get());
        FDroppedDataTypeIDs.remove(DataTypeID);
        // Starts at 0 because the increment below serves new and known IDs alike.
        FDataTypeIDs.append({DataTypeID, 0});
        It = std::prev(FDataTypeIDs.end());
    }
    ++It->second;
    CodeSite().Send(QStringLiteral("RefCount"), It->second);
}

// An ID that is not registered changes nothing and is merely followed by the log line at the end.
void TZOLTEventDirector::RemoveDataTypeID(const QString &DataTypeID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("RemoveDataTypeID"));
    const auto It = std::find_if(FDataTypeIDs.begin(), FDataTypeIDs.end(),
                                 [&](const auto &Pair) { return Pair.first == DataTypeID; });
    if (It != FDataTypeIDs.end()) {
        const QString Prefix = QStringLiteral("Session ") + SessionText() +
                               QStringLiteral(": DataTypeID: ") + DataTypeID +
                               QStringLiteral(": RefCount");
        if (It->second <= 1) {
            CodeSite().Send(Prefix + QStringLiteral(" = 0 - making server call to remove"));
            // The entry goes before the server is called, so the local record is right even when
            // that call fails.
            FDataTypeIDs.erase(It);
            bool Told = false;
            if (FActive) {
                try {
                    FEventSvc->UnregisterGeneralDataIDs(StringArray({DataTypeID}).get());
                    Told = true;
                } catch (const std::exception &E) {
                    CodeSite().SendException(QStringLiteral("UnregisterGeneralDataIDs"), E);
                }
            }
            // The server hears of it at the next activation.
            if (!Told)
                FDroppedDataTypeIDs.insert(DataTypeID);
        } else {
            --It->second;
            CodeSite().Send(Prefix, It->second);
        }
    }
    CodeSite().Send(QStringLiteral("Currently registered DataTypeIDs"), DataTypeIDs());
}

int TZOLTEventDirector::DataTypeRefCount(const QString &DataTypeID) const {
    for (const auto &[ID, Count] : FDataTypeIDs)
        if (ID == DataTypeID)
            return Count;
    return 0;
}

// Each ID appears once, whatever its count, in the order of first registration.
QStringList TZOLTEventDirector::DataTypeIDs() const {
    QStringList IDs;
    for (const auto &Pair : FDataTypeIDs)
        IDs << Pair.first;
    return IDs;
}

void TZOLTEventDirector::DataChangeEvent(TZOLTDataChangeInfo *Info) {
    CodeSite().Send(QStringLiteral("Session ") + SessionText() +
                        QStringLiteral(" receiving data change event: ") + Info->DataID(),
                    Info->ID());
    const TZOLTDataChangeMessageChangeType ChangeType = MessageChangeType(Info->ChangeType());
    std::unique_ptr<TZOLTDataChangeMessage> Msg;
    // The ID arrives as text in both cases. "12" marked as an integer becomes the number 12; text
    // that is no number makes StrToInt raise, and no message is sent.
    if (Info->IsInteger())
        Msg = std::make_unique<TZOLTMessageIntegerID>(Info->DataID(), ChangeType,
                                                      StrToInt(Info->ID()));
    else
        Msg = std::make_unique<TZOLTMessageStringID>(Info->DataID(), ChangeType, Info->ID());
    if (const TZOLTDataChangeIDList *Related = Info->RelatedDataIDList())
        for (int I = 0; I < Related->Count(); ++I) {
            const TZOLTDataChangeID *Source = Related->GetItems(I);
            if (!Source)
                continue;
            TZOLTDataChangeRelatedDataID *Item = Msg->RelatedDataIDList().Add();
            Item->DataID = Source->DataID();
            Item->ID = Source->ID();
            Item->IsInteger = Source->IsInteger();
        }
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Without a receiver list the message is not released and is freed on return. The director is
    // on this list itself, but HandMessageEx passes over messages of this kind.
    if (Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(nullptr, Msg.release(), true);
}

// While inactive there is nothing to do, as the next activation sends the same records. A failure
// is logged and leaves the director active; if the first call fails, the data types are not sent
// either.
void TZOLTEventDirector::HandMessageEx(TObject *, TZOLTMessage *Msg) {
    // The login checked the user again on a new server session, which knows nothing yet.
    if (!FActive || !Msg || !Msg->IsType(QString(ZOLTMessagesMW.ReregisterEventReceivers)))
        return;
    // The other receivers of the message still get it.
    try {
        SyncEventIDsWithServer();
        SendDataTypeIDs();
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("ReregisterEventReceivers"), E);
    }
}

// Null when there are no globals, and also when their event director is missing or of another
// class; callers have to check.
TZOLTEventDirector *ZOLTEventDirector() {
    TZOLTGlobalsMW *Globals = ZOLTGlobalsMW();
    return Globals ? dynamic_cast<TZOLTEventDirector *>(Globals->EventDirector()) : nullptr;
}

// TZOLTEventHandler

TZOLTEventHandler::TZOLTEventHandler() = default;

TZOLTEventHandler::~TZOLTEventHandler() = default;

void TZOLTEventHandler::Init() {
    TZOLTSingletonObject::Init();
    QStringList IDs;
    NeedEventIDs(IDs);
    TZOLTEventDirector *Director = ZOLTEventDirector();
    if (!Director)
        throw Exception(ClassName() + QStringLiteral(": the session has no event director"));
    // Repeats this handler once per ID, because the director wants two lists of equal length:
    // three IDs give three pointers to the same object.
    Director->RegisterEventHandlers(IDs, QList<IInterface *>(IDs.size(), this));
    // Stored only after the registration succeeded, so Uninit after a failed Init has no IDs to
    // take back.
    FEventIDs = IDs;
}

// A director that is already gone took its handler list with it, so there is nothing to unregister
// then.
void TZOLTEventHandler::Uninit() {
    TZOLTSingletonObject::Uninit();
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->UnregisterEventHandlers(FEventIDs);
    FEventIDs.clear();
}
