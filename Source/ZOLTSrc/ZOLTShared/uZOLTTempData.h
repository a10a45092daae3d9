#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TIntegerField;
class TStringField;
class TZOLTAbstractConnection;
class TZOLTAbstractQuery;

// A set of chosen rows (patients picked for a run, say) written into the shared table TmpSrch
// under one search key, a fresh GUID text, so that a report or a statement on the server can
// join against it; the writer deletes the key's rows when done. Each operation closes its
// query first, so nothing is cached between calls.
class KVCORE_EXPORT TdatZOLTTempData : public TComponent {
    KV_CLASS(TdatZOLTTempData, TComponent)

public:
    // Conn is handed to the queries (which work on the global connection whatever it is);
    // the statements name TmpSrch whatever TableName holds.
    TdatZOLTTempData(TComponent *AOwner, TZOLTAbstractConnection *Conn, const QString &TableName);
    ~TdatZOLTTempData() override;

    // One row.
    void InsertTempSearch(const QString &TempSearchID, int TempSearchResultID,
                          const QString &TempSearchDataID, const QString &TempSearchDataID2);
    // True with qryTmpSrch open on the key's first row; false, and the query closed, when the
    // key has no rows.
    bool LookupTempSearch(const QString &TempSearchID);
    // All rows of the key; none is no error.
    void DeleteTempSearch(const QString &TempSearchID);

    const QString &TableName() const { return FTableName; }

    // Owned by the module.
    TZOLTAbstractQuery *qryInsTmpSrch = nullptr;
    TZOLTAbstractQuery *qryDelTmpSrch = nullptr;
    TZOLTAbstractQuery *qryTmpSrch = nullptr;
    TStringField *qryTmpSrchTEMPSEARCHID = nullptr;
    TIntegerField *qryTmpSrchTEMPSEARCHRESULTID = nullptr;
    TStringField *qryTmpSrchTEMPSEARCHDATAID = nullptr;
    TStringField *qryTmpSrchTEMPSEARCHDATAID2 = nullptr;

private:
    QString FTableName;
    TZOLTAbstractConnection *FConn = nullptr;
};
