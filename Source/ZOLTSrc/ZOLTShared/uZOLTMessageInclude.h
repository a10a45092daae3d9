#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TZOLTMessage;

// The in-process message bus. Forms, frames and caches implement IZOLTMessageReceiver and
// register with the application's receiver list while they live; a sender hands a message to
// TZOLTMessageReceiverList::SendMessage, which serves the receivers synchronously, last
// registered first. A message is named by its type ID (a dashless GUID text, or the data type
// ID of the changed data), which receivers test with IsType.

class KVCORE_EXPORT IZOLTMessageReceiver : public virtual IInterface {
public:
    KV_INTERFACE_ID("{D9D364FC-47EA-444A-B502-84C6CD0F9C89}")

    virtual void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) = 0;

protected:
    ~IZOLTMessageReceiver() override;
};

class KVCORE_EXPORT TZOLTMessage : public TObject {
public:
    explicit TZOLTMessage(const QString &aMessageTypeID);
    ~TZOLTMessage() override;

    // Exact comparison, letter case included.
    bool IsType(const QString &aMessageTypeID) const;
    // True when it is one of them.
    bool IsType(const QStringList &aMessageTypeIDs) const;

    QString MessageTypeID;
};

enum class TZOLTDataChangeMessageChangeType { ctAdded, ctEdited, ctDeleted };

// A further record touched by the same change, such as the patient of a changed appointment.
class KVCORE_EXPORT TZOLTDataChangeRelatedDataID : public TObject {
public:
    ~TZOLTDataChangeRelatedDataID() override;

    QString DataID;
    QString ID;
    // ID holds a decimal integer key.
    bool IsInteger = false;
};

class KVCORE_EXPORT TZOLTDataChangeRelatedDataIDList : public TObject {
public:
    TZOLTDataChangeRelatedDataIDList();
    TZOLTDataChangeRelatedDataIDList(const TZOLTDataChangeRelatedDataIDList &) = delete;
    TZOLTDataChangeRelatedDataIDList &operator=(const TZOLTDataChangeRelatedDataIDList &) = delete;
    ~TZOLTDataChangeRelatedDataIDList() override;

    // Appends an empty entry for the caller to fill.
    TZOLTDataChangeRelatedDataID *Add();
    bool Contains(const QString &DataID, const QString &ID) const;
    // Compares the key's decimal text.
    bool Contains(const QString &DataID, std::int32_t ID) const;
    // The first entry of that data type ID, or nullptr.
    TZOLTDataChangeRelatedDataID *GetItemWithDataID(const QString &DataID) const;

    int Count() const { return int(FItems.size()); }
    TZOLTDataChangeRelatedDataID *Items(int Index) const;

private:
    std::vector<std::unique_ptr<TZOLTDataChangeRelatedDataID>> FItems;
};

class KVCORE_EXPORT TZOLTDataChangeMessage : public TZOLTMessage {
public:
    explicit TZOLTDataChangeMessage(const QString &aMessageTypeID);
    TZOLTDataChangeMessage(const QString &aMessageTypeID,
                           TZOLTDataChangeMessageChangeType aChangeType);
    ~TZOLTDataChangeMessage() override;

    // Created empty on first use.
    TZOLTDataChangeRelatedDataIDList &RelatedDataIDList();

    TZOLTDataChangeMessageChangeType ChangeType = TZOLTDataChangeMessageChangeType::ctAdded;

private:
    std::unique_ptr<TZOLTDataChangeRelatedDataIDList> FRelatedDataIDList;
};

class KVCORE_EXPORT TZOLTMessageIntegerID : public TZOLTDataChangeMessage {
public:
    TZOLTMessageIntegerID(const QString &aMessageTypeID,
                          TZOLTDataChangeMessageChangeType aChangeType, std::int32_t aID);
    ~TZOLTMessageIntegerID() override;

    std::int32_t ID = 0;
};

class KVCORE_EXPORT TZOLTMessageStringID : public TZOLTDataChangeMessage {
public:
    TZOLTMessageStringID(const QString &aMessageTypeID,
                         TZOLTDataChangeMessageChangeType aChangeType, const QString &aID);
    ~TZOLTMessageStringID() override;

    QString ID;
};

// The receivers of the process, each held by an interface reference while it is listed.
// Receivers may register, unregister (themselves or others) and send further messages while a
// delivery runs: a removal then only empties the slot, and the empty slots are swept once the
// outermost delivery has ended, so no walk ever sees its indices move.
class KVCORE_EXPORT TZOLTMessageReceiverList : public TObject {
public:
    TZOLTMessageReceiverList();
    TZOLTMessageReceiverList(const TZOLTMessageReceiverList &) = delete;
    TZOLTMessageReceiverList &operator=(const TZOLTMessageReceiverList &) = delete;
    ~TZOLTMessageReceiverList() override;

    // A receiver added twice is served twice.
    int Add(const TInterfacePtr<IZOLTMessageReceiver> &Receiver);
    // Removes the first entry of Receiver; its index, or -1 when it is not listed.
    int Remove(const TInterfacePtr<IZOLTMessageReceiver> &Receiver);
    // While locked the slot is emptied and stays in place; otherwise the entry goes.
    void Delete(int Index);
    int IndexOf(const TInterfacePtr<IZOLTMessageReceiver> &Receiver) const;

    // Slots included, empty ones too while a delivery runs.
    int Count() const { return int(FItems.size()); }
    // nullptr for an emptied slot.
    IZOLTMessageReceiver *Items(int Index) const;

    // Serves Msg to every receiver, last registered first. A receiver's exception stops the
    // delivery and reaches the caller. With FreeMsgAfterSending the bus owns Msg and frees it
    // in every case, the exception's included.
    void SendMessage(TObject *Sender, TZOLTMessage *Msg, bool FreeMsgAfterSending);
    // Sends a plain message of that type ID.
    void SendMessage(TObject *Sender, const QString &MessageTypeID);

    // True while a delivery runs. Locks nest: each SetLocked(true) needs its SetLocked(false),
    // and the last one sweeps.
    bool Locked() const { return FLockCount > 0; }
    void SetLocked(bool Value);
    // Removes every emptied slot.
    void Sweep();

private:
    std::vector<TInterfacePtr<IZOLTMessageReceiver>> FItems;
    // Stands for the flag: nested deliveries each hold one lock.
    int FLockCount = 0;
};
