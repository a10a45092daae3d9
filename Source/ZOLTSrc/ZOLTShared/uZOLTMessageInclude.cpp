/*
 * Delivers messages synchronously to a list of registered receivers and defines the message
 * objects they get. SendMessage locks the list, walks it from the highest index down and hands the
 * same message pointer to the receiver in each filled slot. The lock count ties the list's methods
 * together: while it is above zero, Delete empties slots instead of erasing them, and the release
 * of the last lock sweeps them out. Data change messages add a change type and, on demand, a list
 * of related records.
 */
#include "uZOLTMessageInclude.h"

#include "RTL/SysUtils.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {
// Stands in for the "Events" logger until the logging manager carries it.
Q_LOGGING_CATEGORY(lcZOLTEvents, "kelva.events", QtInfoMsg)

// Holds one lock of the list for the length of a delivery, also when a receiver raises.
class TZOLTReceiverListLock {
public:
    explicit TZOLTReceiverListLock(TZOLTMessageReceiverList &List)
        : FList(List) {
        FList.SetLocked(true);
    }
    ~TZOLTReceiverListLock() { FList.SetLocked(false); }
    TZOLTReceiverListLock(const TZOLTReceiverListLock &) = delete;
    TZOLTReceiverListLock &operator=(const TZOLTReceiverListLock &) = delete;

private:
    TZOLTMessageReceiverList &FList;
};
} // namespace

IZOLTMessageReceiver::~IZOLTMessageReceiver() = default;

TZOLTMessage::TZOLTMessage(const QString &aMessageTypeID)
    : MessageTypeID(aMessageTypeID) {}

TZOLTMessage::~TZOLTMessage() = default;

bool TZOLTMessage::IsType(const QString &aMessageTypeID) const {
    return MessageTypeID == aMessageTypeID;
}

bool TZOLTMessage::IsType(const QStringList &aMessageTypeIDs) const {
    return aMessageTypeIDs.contains(MessageTypeID, Qt::CaseSensitive);
}

TZOLTDataChangeRelatedDataID::~TZOLTDataChangeRelatedDataID() = default;

TZOLTDataChangeRelatedDataIDList::TZOLTDataChangeRelatedDataIDList() = default;

TZOLTDataChangeRelatedDataIDList::~TZOLTDataChangeRelatedDataIDList() = default;

// Each entry has its own allocation, so the returned pointer stays valid when later calls make the
// vector grow. The list keeps ownership.
TZOLTDataChangeRelatedDataID *TZOLTDataChangeRelatedDataIDList::Add() {
    FItems.push_back(std::make_unique<TZOLTDataChangeRelatedDataID>());
    return FItems.back().get();
}

// Both texts must match within the same entry, letter case included. IsInteger plays no part in
// the search.
bool TZOLTDataChangeRelatedDataIDList::Contains(const QString &DataID, const QString &ID) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const auto &Item) { return Item->DataID == DataID && Item->ID == ID; });
}

bool TZOLTDataChangeRelatedDataIDList::Contains(const QString &DataID, std::int32_t ID) const {
    // The key 42 becomes "42", which matches that text but not "042".
    return Contains(DataID, QString::number(ID));
}

TZOLTDataChangeRelatedDataID *
TZOLTDataChangeRelatedDataIDList::GetItemWithDataID(const QString &DataID) const {
    for (const auto &Item : FItems)
        if (Item->DataID == DataID)
            return Item.get();
    return nullptr;
}

TZOLTDataChangeRelatedDataID *TZOLTDataChangeRelatedDataIDList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)].get();
}

TZOLTDataChangeMessage::TZOLTDataChangeMessage(const QString &aMessageTypeID)
    : TZOLTMessage(aMessageTypeID) {}

TZOLTDataChangeMessage::TZOLTDataChangeMessage(const QString &aMessageTypeID,
                                               TZOLTDataChangeMessageChangeType aChangeType)
    : TZOLTMessage(aMessageTypeID)
    , ChangeType(aChangeType) {}

TZOLTDataChangeMessage::~TZOLTDataChangeMessage() = default;

// Even a caller that only looks creates the list. Later calls return the same object, which lives
// as long as the message.
TZOLTDataChangeRelatedDataIDList &TZOLTDataChangeMessage::RelatedDataIDList() {
    if (!FRelatedDataIDList)
        FRelatedDataIDList = std::make_unique<TZOLTDataChangeRelatedDataIDList>();
    return *FRelatedDataIDList;
}

TZOLTMessageIntegerID::TZOLTMessageIntegerID(const QString &aMessageTypeID,
                                             TZOLTDataChangeMessageChangeType aChangeType,
                                             std::int32_t aID)
    : TZOLTDataChangeMessage(aMessageTypeID, aChangeType)
    , ID(aID) {}

TZOLTMessageIntegerID::~TZOLTMessageIntegerID() = default;

TZOLTMessageStringID::TZOLTMessageStringID(const QString &aMessageTypeID,
                                           TZOLTDataChangeMessageChangeType aChangeType,
                                           const QString &aID)
    : TZOLTDataChangeMessage(aMessageTypeID, aChangeType)
    , ID(aID) {}

TZOLTMessageStringID::~TZOLTMessageStringID() = default;

TZOLTMessageReceiverList::TZOLTMessageReceiverList() = default;

TZOLTMessageReceiverList::~TZOLTMessageReceiverList() = default;

// The returned index is a snapshot: erasing an entry below it moves the receiver down. Remove
// searches by reference and does not depend on it.
int TZOLTMessageReceiverList::Add(const TInterfacePtr<IZOLTMessageReceiver> &Receiver) {
    FItems.push_back(Receiver);
    return Count() - 1;
}

int TZOLTMessageReceiverList::IndexOf(const TInterfacePtr<IZOLTMessageReceiver> &Receiver) const {
    // An emptied slot compares equal to a null reference. Without this test, asking for null
    // during a delivery would report such a slot as a listed receiver.
    if (!Receiver)
        return -1;
    for (int I = 0; I < Count(); ++I)
        if (FItems[std::size_t(I)] == Receiver)
            return I;
    return -1;
}

int TZOLTMessageReceiverList::Remove(const TInterfacePtr<IZOLTMessageReceiver> &Receiver) {
    const int Index = IndexOf(Receiver);
    if (Index >= 0)
        Delete(Index);
    return Index;
}

void TZOLTMessageReceiverList::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // Take A, B, C with a walk that has just served C at index 2 and a receiver that deletes B.
    // Erasing would bring C down to index 1 and the walk would serve it again; the emptied slot
    // keeps C where it is.
    if (Locked()) {
        FItems[std::size_t(Index)].reset();
    } else {
        FItems.erase(FItems.begin() + Index);
    }
}

IZOLTMessageReceiver *TZOLTMessageReceiverList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)].get();
}

void TZOLTMessageReceiverList::SetLocked(bool Value) {
    // Only the step from one to zero sweeps: with two nested deliveries the count goes 2, 1, 0,
    // and the end of the inner one leaves the slots alone. A release without a lock is ignored, so
    // the count cannot go negative.
    if (Value) {
        ++FLockCount;
    } else if (FLockCount > 0 && --FLockCount == 0) {
        Sweep();
    }
}

void TZOLTMessageReceiverList::Sweep() {
    // A running walk relies on its indices: only the end of the outermost delivery compacts.
    if (Locked())
        return;
    // std::remove keeps the order of the remaining receivers, on which the last-registered-first
    // delivery depends.
    FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end());
}

void TZOLTMessageReceiverList::SendMessage(TObject *Sender, TZOLTMessage *Msg,
                                           bool FreeMsgAfterSending) {
    // Freed on every way out: a receiver's exception must not leak the message.
    std::unique_ptr<TZOLTMessage> Owned(FreeMsgAfterSending ? Msg : nullptr);
    qCDebug(lcZOLTEvents) << "TZOLTMessageReceiverList.SendMessage";
    if (!Msg)
        throw EAssertionFailed(QStringLiteral("SendMessage cannot send Msg of nil."));
    qCDebug(lcZOLTEvents) << "Sending message" << Msg->MessageTypeID;

    // Declared after Owned and therefore destroyed before it: the unlock, and the sweep it may
    // run, happen while an owned message still exists.
    TZOLTReceiverListLock Lock(*this);
    // Downwards: receivers added meanwhile are appended above the walk and miss this message;
    // removals only empty slots until the outermost delivery ends.
    for (int I = Count() - 1; I >= 0; --I) {
        // Removals under the lock leave Count unchanged. The test matters when a receiver releases
        // the lock itself through SetLocked and a sweep shortens the list.
        if (I >= Count())
            continue;
        // The copy keeps a counted receiver alive while it unregisters itself.
        const TInterfacePtr<IZOLTMessageReceiver> Receiver = FItems[std::size_t(I)];
        // A receiver removed before its turn has left an empty slot and does not get this message.
        if (Receiver)
            Receiver->HandMessageEx(Sender, Msg);
    }
}

void TZOLTMessageReceiverList::SendMessage(TObject *Sender, const QString &MessageTypeID) {
    // Ownership passes with the call, so the message must not be used here afterwards.
    SendMessage(Sender, new TZOLTMessage(MessageTypeID), true);
}
