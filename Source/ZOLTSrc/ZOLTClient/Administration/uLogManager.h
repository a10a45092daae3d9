#pragma once

#include "KVLibGlobal.h"
#include "uKelvaSearchExGridDA.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include <QString>

#include <memory>

class QPlainTextEdit;
class TInspectorButtonRow;
class TInspectorDateRow;
class TInspectorTextRow;

// The execute permission that opens the log, and the log's data ID and name for the search.
KVLIB_EXPORT QString ViewLogPermission();

// The server's log of what users did ("LogManager" of "LogSvc"), read-only: criteria on the
// left, the entries in the grid, the chosen entry's details below it.
class KVLIB_EXPORT TfrmLogManager : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmLogManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmLogManager(TComponent *AOwner);
    ~TfrmLogManager() override;

    // Kind 2 the "View Log" permission.
    void FormNeedString(int Kind, QString &Text) override;

    // Below 1: any user ("< Any >"); else the user and the name, "Unknown" for none.
    void SetUser(int ID, const QString &Name);
    int SelectedUserID() const { return FSelectedUserID; }
    // The user row's buttons: the first picks a user in the user search, any other clears it.
    void UserButtonClick(int AbsoluteIndex);

    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;
    TInspectorButtonRow *rowUser = nullptr;
    TInspectorTextRow *rowPrimaryKey = nullptr;
    TInspectorTextRow *rowTypeID = nullptr;
    TInspectorTextRow *rowSubTypeID = nullptr;
    TInspectorTextRow *rowSessionID = nullptr;
    QPlainTextEdit *memDetails = nullptr;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    // One expression per criterion given, joined with and; the dates go as date values.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // Today as start and end, the other texts empty, any user, the user row focused.
    void ClearParams() override;
    void Add() override {}
    void Edit() override {}
    void Delete() override {}

private:
    class TUserReceiver;

    void CalcFields(TDataSet *DataSet);
    void ShowDetails();

    int FSelectedUserID = -1;
    std::unique_ptr<TUserReceiver> FUserReceiver;
    TDataSource *FDetailsSource = nullptr;
};

// The navigator's "View Log": brings an open log forward, or opens one to manage.
class KVLIB_EXPORT TViewLogWrapper : public TZOLTInterfacedObject,
                                     public IZOLTPlugInItemIntf,
                                     public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

// The log of one record (its data ID as "Sub Type ID", its key as "Primary Key"), whatever the
// date, searched at once.
KVLIB_EXPORT void ShowRecordLog(const QString &DataID, const QString &PKValue);
