#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSelectDataIncludeClient.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageInclude.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class TInspectorPickRow;
class TStrings;
class TStringList;
class TZOLTSelectDataResult;

// A select-data list that no lookup combo shows: it registers with the handler it is given
// (the window's) when made and leaves it when freed; a data-change message of its data type on
// the bus fetches its list again. It does not subscribe the data type with the event director:
// the window's frames or the window itself do. Owned by whoever made it.
class KVLIB_EXPORT TZOLTSelectDataGenericConsumer : public TZOLTInterfacedObjectNoRef,
                                                    public IZOLTMessageReceiver,
                                                    public IZOLTSelectDataConsumer {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTMessageReceiver, IZOLTSelectDataConsumer)

public:
    TZOLTSelectDataGenericConsumer(IZOLTSelectDataHandler *Handler, const QString &DataID,
                                   TZOLTSelectDataOptionalInclude OptionalInclude);
    ~TZOLTSelectDataGenericConsumer() override;

    const QString &DataID() const { return FDataID; }
    const QString &DistinguishID() const { return FDistinguishID; }

    // IZOLTSelectDataConsumer
    void FillSelectDataRequest(TZOLTSelectDataRequest *Request) override;
    // The first result of this data ID and distinguishing ID goes to DoProcessResult.
    void ProcessResultList(TZOLTSelectDataResultList *ResultList) override;
    QString ConsumerName() override;
    void HandlerBeingFreed() override;

    // IZOLTMessageReceiver
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

protected:
    // The rows of this consumer; the result is freed with its list after the call.
    virtual void DoProcessResult(TZOLTSelectDataResult *Result);

private:
    void Unregister();

    IZOLTSelectDataHandler *FHandler = nullptr;
    QString FDataID;
    QString FDistinguishID;
    TZOLTSelectDataOptionalInclude FOptionalInclude;
    bool FOnBus = false;
};

// Fills two string lists of the caller with the IDs and the names, in list order.
class KVLIB_EXPORT TZOLTSelectDataGenericConsumerStringLists
    : public TZOLTSelectDataGenericConsumer {
public:
    TZOLTSelectDataGenericConsumerStringLists(IZOLTSelectDataHandler *Handler,
                                              const QString &DataID,
                                              TZOLTSelectDataOptionalInclude OptionalInclude,
                                              TStrings *IDStrs, TStrings *NameStrs);
    ~TZOLTSelectDataGenericConsumerStringLists() override;

    QString ConsumerName() override;

protected:
    void DoProcessResult(TZOLTSelectDataResult *Result) override;

private:
    TStrings *FIDStrs;
    TStrings *FNameStrs;
};

// The same with lists of its own.
class KVLIB_EXPORT TZOLTSelectDataGenericConsumerSelfContained
    : public TZOLTSelectDataGenericConsumerStringLists {
public:
    TZOLTSelectDataGenericConsumerSelfContained(IZOLTSelectDataHandler *Handler,
                                                const QString &DataID,
                                                TZOLTSelectDataOptionalInclude OptionalInclude);
    ~TZOLTSelectDataGenericConsumerSelfContained() override;

    QString ConsumerName() override;

    int Count() const;
    QString ID(int Index) const;
    QString Name(int Index) const;
    // The name of the first ID that matches without regard to case; empty when none.
    QString GetNameByID(const QString &ID) const;

private:
    // Made before the base takes them, so they are members of a base-from-member holder.
    struct TLists;
    TZOLTSelectDataGenericConsumerSelfContained(IZOLTSelectDataHandler *Handler,
                                                const QString &DataID,
                                                TZOLTSelectDataOptionalInclude OptionalInclude,
                                                std::unique_ptr<TLists> Lists);
    std::unique_ptr<TLists> FLists;
};

// A criterion's pick row filled from the select-data service: the names shown, the IDs kept
// beside them. A reload keeps the row's choice while it is still listed, else shows the first.
class KVLIB_EXPORT TZOLTSelectDataPickRowList : public TZOLTSelectDataGenericConsumerSelfContained {
public:
    TZOLTSelectDataPickRowList(IZOLTSelectDataHandler *Handler, const QString &DataID,
                               TZOLTSelectDataOptionalInclude OptionalInclude,
                               TInspectorPickRow *Row);
    ~TZOLTSelectDataPickRowList() override;

    // The ID of the entry shown; empty for none and for the all, none and other entries.
    QString ChosenID() const;
    // The first entry shown.
    void Reset();

protected:
    void DoProcessResult(TZOLTSelectDataResult *Result) override;

private:
    TInspectorPickRow *FRow;
};

// The window that owns the consumer takes each result itself.
class KVLIB_EXPORT IZOLTSelectDataGenericConsumerCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6D299780-1E9E-465E-AF15-41A60BCBD03A}")
    // The result is freed after the call: keep nothing of it.
    virtual void ProcessSelectDataResult(const QString &DataID, TZOLTSelectDataResult *Result) = 0;
};

class KVLIB_EXPORT TZOLTSelectDataGenericConsumerIntfCallback
    : public TZOLTSelectDataGenericConsumer {
public:
    TZOLTSelectDataGenericConsumerIntfCallback(IZOLTSelectDataHandler *Handler,
                                               const QString &DataID,
                                               TZOLTSelectDataOptionalInclude OptionalInclude,
                                               IZOLTSelectDataGenericConsumerCallback *Callback);
    ~TZOLTSelectDataGenericConsumerIntfCallback() override;

    QString ConsumerName() override;

protected:
    void DoProcessResult(TZOLTSelectDataResult *Result) override;

private:
    // Not owned: the window outlives its consumer.
    IZOLTSelectDataGenericConsumerCallback *FCallback;
};
