#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBase.h"

#include <QString>

#include <memory>

class TDAMemDataTable;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TROComplexType;
class TDataSet;
class TDARemoteDataAdapter;
class TDAWhereBuilder;
class TRORemoteService;
class TZOLTDADynWhereExpList;

// The one field of DataSet's key (the fields flagged pfInKey), from its field definitions when
// it has any, else from its fields; empty for none. Raises Exception when the key has more than
// one field: the form must then name its key field itself.
KVLIB_EXPORT QString ZOLTDADetectKeyField(const TDataSet *DataSet);

// The search form over a Data Abstract table of the server: the criteria become a dynamic
// where clause (or a manager-search structure passed to the adapter's data call), the table is
// opened with it, and Add, Edit and Delete go to the editor registered for the form's data ID.
// An open manager searches again when any client changes that data.
class KVLIB_EXPORT TfrmZOLTSearchExBaseDA : public TfrmZOLTSearchExBase {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExBaseDA, TfrmZOLTSearchExBase)

public:
    explicit TfrmZOLTSearchExBaseDA(TComponent *AOwner);
    ~TfrmZOLTSearchExBaseDA() override;

    // Kind 2 the data ID when there is one, 3 and 4 the record name.
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    // A data change of the form's data ID refreshes the results.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // The key field's text on the current row.
    QString PKValue() override;
    const QString &DataID() const { return FDataID; }
    TZOLTDADynWhereExpList *ExpList() const { return FExpList.get(); }

    TDARemoteDataAdapter *DARemoteDataAdapter = nullptr;
    TDataSource *dsrSearch = nullptr;
    // The concrete manager names the server's data service.
    TRORemoteService *DataSvc = nullptr;
    TDAMemDataTable *dtSearch = nullptr;

protected:
    virtual QString NeedDataID();
    virtual QString NeedDataName(bool Capitalised);
    // Either fills ExpList from the criteria and sets WhereBuilder's expression to their
    // conjunction, or hands a manager-search structure to the adapter's data call as
    // "Search". ShowAll asks for every record.
    virtual void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                            TDAWhereBuilder &WhereBuilder) = 0;
    // The rows come from the service's operation Method, handed Search as "Search"; the caller
    // keeps the structure.
    void UseSearchCall(const QString &Method, TROComplexType *Search);
    // "Active Status" with "Any", "Active Only" and "Inactive Only", at "Active Only".
    TInspectorPickRow *AddActiveStatusRow(TInspectorCategoryRow *Category);
    // The pick's position as the search structures' ActiveStatus counts it (0 any, 1 active
    // only, 2 inactive only).
    static int ActiveStatusIndex(const TInspectorPickRow *Row);

    void GetResults(bool ShowAll) override;
    // The one field of dtSearch flagged as part of the primary key.
    void AutoDetectKeyField() override;
    TDataSource *OnNeedDataSource() override;
    void ClearDataset() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    // Unsubscribes the data ID and takes DataSvc out of the session's list.
    void UnregisterDataSvc();

    QString FDataID;
    std::unique_ptr<TZOLTDADynWhereExpList> FExpList;
    std::unique_ptr<TRORemoteService> FDataSvc;
    bool FDataSvcRegistered = false;
    // Subscribed to the server's changes of the data ID.
    bool FSubscribed = false;
};
