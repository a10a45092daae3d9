// Editors of the demo practice's locations against a KVLocalServer of the suite's own, as its
// administrator with every right on the locations.

#pragma once

#include "ZOLTSearchTestSupport.h"

#include "DemoLocations.h"
#include "LocalServerSuite.h"
#include "ServerKeyGlobals.h"

#include "uKelvaEditorDA.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"

// The demo locations' Data Abstract editor: its table, key and fields; a new location is
// active.
class TfrmDemoLocationEditorDA : public TfrmKelvaEditorDA {
public:
    explicit TfrmDemoLocationEditorDA(TComponent *AOwner)
        : TfrmKelvaEditorDA(AOwner) {
        svcMain->SetServiceName(QStringLiteral("DemoDataSvc"));
        tblMain->SetLogicalName(QStringLiteral("Locations"));
        TFieldDef &Key =
            tblMain->FieldDefs().Add(QStringLiteral("LOCATIONID"), TFieldType::ftAutoInc);
        Key.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
        tblMain->FieldDefs().Add(QStringLiteral("LOCATIONNAME"), TFieldType::ftString, 60);
        tblMain->FieldDefs().Add(QStringLiteral("LOCATIONINACTIVE"), TFieldType::ftString, 1);
        tblMain->FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftString, 30);
    }

    QString NeedDataID() override { return TDemoLocations::DataID; }
    QString NeedDataName(bool Capitalised) override {
        return Capitalised ? QStringLiteral("Location") : QStringLiteral("location");
    }
    QString NeedTableName() override { return QStringLiteral("LOCATIONS"); }
    void NewRecord() override {
        TfrmKelvaEditorDA::NewRecord();
        tblMain->FieldByName(QStringLiteral("LOCATIONINACTIVE"))->SetValue(QStringLiteral("F"));
    }
    void SaveChanges() override { ApplyTableUpdates(); }
};

// The administrator's session is the current service list's for each test.
class DemoLocationsEndToEnd
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>> {
protected:
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().Values[TDemoLocations::DataID] = 0xF;
    }
    void TearDown() override {
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // The stored locations, "ID|name|city", as another reader sees them.
    static QStringList Stored() { return TDemoLocations(Admin->Message, Admin->Channel).Rows(); }
};
