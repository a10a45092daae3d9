#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Components.h"

#include <QString>

// The operations on a set of chosen rows kept under one search key on the database side, with
// reading the found rows one by one. Nothing derives from it: TdatZOLTTempData is the one in
// use.
class KVCORE_EXPORT TZOLTTempDataBase : public TComponent {
    KV_CLASS(TZOLTTempDataBase, TComponent)

public:
    // Without owner.
    TZOLTTempDataBase();
    ~TZOLTTempDataBase() override;

    virtual void InsertTempSearch(const QString &TempSearchID, int TempSearchResultID,
                                  const QString &TempSearchDataID,
                                  const QString &TempSearchDataID2) = 0;
    virtual void LookupTempSearch(const QString &TempSearchID) = 0;
    virtual void DeleteTempSearch(const QString &TempSearchID) = 0;
    virtual void Next() = 0;
    virtual bool Eof() = 0;
    virtual int GetTempSearchResultID() = 0;
    virtual QString GetTempSearchDataID() = 0;
    virtual QString GetTempSearchDataID2() = 0;
};
