/*
 * Lets code without a select-data frame take part in select-data fetches. The base class registers
 * with a handler and the message bus on construction, picks its own result out of each list and
 * hands it to DoProcessResult, which the derived classes use to fill string lists, update an
 * inspector row or call an interface. A change message of the data type asks the handler for a new
 * fetch. Handler, target lists, row and callback are held by plain reference from outside, except
 * where the self-contained class owns its lists.
 */
#include "uZOLTSelectDataGenericConsumer.h"

#include "UI/Inspector.h"

#include "uZOLTGlobals.h"

#include "uZOLTLib.h"

#include "RTL/Strings.h"

namespace {

// Looked up afresh on each use, so the destructor gets null instead of an old pointer when the
// globals are no longer there.
TZOLTMessageReceiverList *Bus() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->MessageReceiverList.get() : nullptr;
}

} // namespace

// -- TZOLTSelectDataGenericConsumer --

TZOLTSelectDataGenericConsumer::TZOLTSelectDataGenericConsumer(
    IZOLTSelectDataHandler *Handler, const QString &DataID,
    TZOLTSelectDataOptionalInclude OptionalInclude)
    : FHandler(Handler)
    , FDataID(DataID)
    , FDistinguishID(ZOLTLib::CreateGUIDAsString(true))
    , FOptionalInclude(OptionalInclude) {
    // The derived parts do not exist yet at this point: a virtual call back from the handler would
    // reach the base class versions. A null handler is allowed and leaves the consumer without
    // fetches.
    if (FHandler)
        FHandler->SelectDataRegisterConsumer(this);
    if (TZOLTMessageReceiverList *List = Bus()) {
        List->Add(TInterfacePtr<IZOLTMessageReceiver>(static_cast<IZOLTMessageReceiver *>(this)));
        // Remembered so that the destructor removes only what was really added.
        FOnBus = true;
    }
}

TZOLTSelectDataGenericConsumer::~TZOLTSelectDataGenericConsumer() {
    if (FOnBus)
        if (TZOLTMessageReceiverList *List = Bus())
            List->Remove(
                TInterfacePtr<IZOLTMessageReceiver>(static_cast<IZOLTMessageReceiver *>(this)));
    Unregister();
}

// The handler is forgotten before it is called, so the destructor has nothing left to do after
// HandlerBeingFreed, and a nested call ends at once.
void TZOLTSelectDataGenericConsumer::Unregister() {
    if (!FHandler)
        return;
    IZOLTSelectDataHandler *Handler = FHandler;
    FHandler = nullptr;
    Handler->SelectDataUnregisterConsumer(this);
}

void TZOLTSelectDataGenericConsumer::FillSelectDataRequest(TZOLTSelectDataRequest *Request) {
    Request->SetDataID(FDataID);
    Request->SetOptionalInclude(FOptionalInclude);
    Request->SetDistinguishID(FDistinguishID);
    // No record stands behind this consumer, so there is no key that must be listed regardless.
    Request->SetAlwaysLoadID(QString());
}

void TZOLTSelectDataGenericConsumer::ProcessResultList(TZOLTSelectDataResultList *ResultList) {
    for (int i = 0; ResultList && i < ResultList->Count(); ++i) {
        TZOLTSelectDataResult *Result = ResultList->GetItems(i);
        // The distinguishing ID separates this consumer from others on the same data type. The
        // first match ends the search; without one DoProcessResult is not called and the earlier
        // data stays.
        if (Result && Result->DataID() == FDataID && Result->DistinguishID() == FDistinguishID) {
            DoProcessResult(Result);
            return;
        }
    }
}

QString TZOLTSelectDataGenericConsumer::ConsumerName() {
    return QStringLiteral("TZOLTSelectDataGenericConsumer");
}

// The consumer remains on the message bus until it is destroyed, but HandMessageEx ignores
// messages once the handler is gone.
void TZOLTSelectDataGenericConsumer::HandlerBeingFreed() {
    Unregister();
}

void TZOLTSelectDataGenericConsumer::HandMessageEx(TObject *, TZOLTMessage *Msg) {
    if (Msg && FHandler && Msg->IsType(FDataID))
        FHandler->SelectDataUpdateNow(this);
}

// The plain consumer drops its result; derived classes override this to use it.
void TZOLTSelectDataGenericConsumer::DoProcessResult(TZOLTSelectDataResult *) {}

// -- TZOLTSelectDataGenericConsumerStringLists --

TZOLTSelectDataGenericConsumerStringLists::TZOLTSelectDataGenericConsumerStringLists(
    IZOLTSelectDataHandler *Handler, const QString &DataID,
    TZOLTSelectDataOptionalInclude OptionalInclude, TStrings *IDStrs, TStrings *NameStrs)
    : TZOLTSelectDataGenericConsumer(Handler, DataID, OptionalInclude)
    , FIDStrs(IDStrs)
    , FNameStrs(NameStrs) {}

TZOLTSelectDataGenericConsumerStringLists::~TZOLTSelectDataGenericConsumerStringLists() = default;

QString TZOLTSelectDataGenericConsumerStringLists::ConsumerName() {
    return QStringLiteral("TZOLTSelectDataGenericConsumerStringLists");
}

// Both lists are emptied first, so an empty result leaves them empty, and then filled in step:
// index 2 in one belongs to index 2 in the other. They belong to the creator and must outlive this
// consumer's last result.
void TZOLTSelectDataGenericConsumerStringLists::DoProcessResult(TZOLTSelectDataResult *Result) {
    FIDStrs->Clear();
    FNameStrs->Clear();
    TZOLTIDNamePairList *List = Result->DataList();
    for (int i = 0; List && i < List->Count(); ++i) {
        FIDStrs->Add(List->GetItems(i)->ID());
        FNameStrs->Add(List->GetItems(i)->Name());
    }
}

// -- TZOLTSelectDataPickRowList --

TZOLTSelectDataPickRowList::TZOLTSelectDataPickRowList(
    IZOLTSelectDataHandler *Handler, const QString &DataID,
    TZOLTSelectDataOptionalInclude OptionalInclude, TInspectorPickRow *Row)
    : TZOLTSelectDataGenericConsumerSelfContained(Handler, DataID, OptionalInclude)
    , FRow(Row) {}

TZOLTSelectDataPickRowList::~TZOLTSelectDataPickRowList() = default;

// Works back from the text shown to an index and from there to the ID. With items All, Red and
// Blue and the text Blue, the index is 2 and ID(2) is returned. A text that is not among the items
// gives an empty ID, and of two equal names the first counts.
QString TZOLTSelectDataPickRowList::ChosenID() const {
    const int Index = int(FRow->Items().indexOf(FRow->Text()));
    if (Index < 0 || Index >= Count())
        return QString();
    // The added entries (all, none, other) stand for no record.
    const QString Chosen = ID(Index);
    return Chosen == QLatin1String("-1") ? QString() : Chosen;
}

// Falls back to the first entry, or to an empty text when there are no rows.
void TZOLTSelectDataPickRowList::Reset() {
    FRow->SetText(Count() > 0 ? Name(0) : QString());
}

void TZOLTSelectDataPickRowList::DoProcessResult(TZOLTSelectDataResult *Result) {
    // Must be read before the inherited call replaces the lists, because it matches the old text
    // to the old IDs.
    const QString Chosen = ChosenID();
    TZOLTSelectDataGenericConsumerSelfContained::DoProcessResult(Result);
    QStringList Items;
    int Shown = -1;
    for (int i = 0; i < Count(); ++i) {
        Items << Name(i);
        // The choice is followed by ID, not by name: if ID 7 was shown as Red and now arrives as
        // Crimson, the row shows Crimson. No earlier choice, the "-1" entry or a vanished ID all
        // end in Reset.
        if (Shown < 0 && !Chosen.isEmpty() && ID(i) == Chosen)
            Shown = i;
    }
    // Items must keep the order of the lists, since ChosenID uses an item's index to find its ID.
    FRow->SetItems(Items);
    if (Shown >= 0)
        FRow->SetText(Name(Shown));
    else
        Reset();
}

// -- TZOLTSelectDataGenericConsumerSelfContained --

struct TZOLTSelectDataGenericConsumerSelfContained::TLists {
    // The two lists run in parallel, one entry in each per row.
    TStringList IDs;
    TStringList Names;
};

// The base class needs the lists' addresses, yet it is built before this class's members. So the
// lists are made first and passed to the private-style constructor below.
TZOLTSelectDataGenericConsumerSelfContained::TZOLTSelectDataGenericConsumerSelfContained(
    IZOLTSelectDataHandler *Handler, const QString &DataID,
    TZOLTSelectDataOptionalInclude OptionalInclude)
    : TZOLTSelectDataGenericConsumerSelfContained(Handler, DataID, OptionalInclude,
                                                  std::make_unique<TLists>()) {}

// The base takes the addresses before the pointer is moved into FLists. Moving a unique_ptr leaves
// the lists where they are, so those addresses remain valid.
TZOLTSelectDataGenericConsumerSelfContained::TZOLTSelectDataGenericConsumerSelfContained(
    IZOLTSelectDataHandler *Handler, const QString &DataID,
    TZOLTSelectDataOptionalInclude OptionalInclude, std::unique_ptr<TLists> Lists)
    : TZOLTSelectDataGenericConsumerStringLists(Handler, DataID, OptionalInclude, &Lists->IDs,
                                                &Lists->Names)
    , FLists(std::move(Lists)) {}

TZOLTSelectDataGenericConsumerSelfContained::~TZOLTSelectDataGenericConsumerSelfContained() =
    default;

QString TZOLTSelectDataGenericConsumerSelfContained::ConsumerName() {
    return QStringLiteral("TZOLTSelectDataGenericConsumerSelfContained");
}

int TZOLTSelectDataGenericConsumerSelfContained::Count() const {
    return FLists->IDs.Count();
}

// The index is not checked here; callers keep it from 0 to Count() - 1.
QString TZOLTSelectDataGenericConsumerSelfContained::ID(int Index) const {
    return FLists->IDs.Strings(Index);
}

QString TZOLTSelectDataGenericConsumerSelfContained::Name(int Index) const {
    return FLists->Names.Strings(Index);
}

// Case is ignored, so "ab12" finds the row with ID "AB12". An unknown ID gives an empty text.
QString TZOLTSelectDataGenericConsumerSelfContained::GetNameByID(const QString &ID) const {
    for (int i = 0; i < FLists->IDs.Count(); ++i)
        if (FLists->IDs.Strings(i).compare(ID, Qt::CaseInsensitive) == 0)
            return i < FLists->Names.Count() ? FLists->Names.Strings(i) : QString();
    return QString();
}

// -- TZOLTSelectDataGenericConsumerIntfCallback --

TZOLTSelectDataGenericConsumerIntfCallback::TZOLTSelectDataGenericConsumerIntfCallback(
    IZOLTSelectDataHandler *Handler, const QString &DataID,
    TZOLTSelectDataOptionalInclude OptionalInclude,
    IZOLTSelectDataGenericConsumerCallback *Callback)
    : TZOLTSelectDataGenericConsumer(Handler, DataID, OptionalInclude)
    , FCallback(Callback) {}

TZOLTSelectDataGenericConsumerIntfCallback::~TZOLTSelectDataGenericConsumerIntfCallback() = default;

QString TZOLTSelectDataGenericConsumerIntfCallback::ConsumerName() {
    return QStringLiteral("TZOLTSelectDataGenericConsumerIntfCallback");
}

void TZOLTSelectDataGenericConsumerIntfCallback::DoProcessResult(TZOLTSelectDataResult *Result) {
    // Without a callback the result is dropped. The data ID goes along so that one callback can
    // serve several consumers.
    if (FCallback)
        FCallback->ProcessSelectDataResult(DataID(), Result);
}
