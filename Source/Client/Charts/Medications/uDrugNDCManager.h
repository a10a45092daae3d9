#pragma once

#include "uCrossModuleIncludeChartsClient.h"
#include "uKelvaSearchExGridDA.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include <QString>

// "Drug NDC Manager": the current National Drug Codes of the library, chosen for another module
// (select mode only), narrowed to one drug or to the outside drug database's keys; the caller's
// result handler reads the chosen code as 5-4 or 5-4-2 through IDrugNDCManager.
class TfrmDrugNDCManager : public TfrmKelvaSearchExGridDA, public IDrugNDCManager {
    Q_OBJECT
    KV_CLASS(TfrmDrugNDCManager, TfrmKelvaSearchExGridDA)
    KV_INTERFACES(TfrmKelvaSearchExGridDA, IDrugNDCManager)

public:
    explicit TfrmDrugNDCManager(TComponent *AOwner);
    ~TfrmDrugNDCManager() override;

    // Empty texts and negative numbers filter nothing; DrugName is kept, not searched by.
    bool Select(const QString &DrugID, const QString &DrugName, const QString &ExtDrugID,
                int ExtSynonymID, int ExtDrugCode, QWidget *ParentForm,
                IZOLTSearchSelectResult *ResIntf, IZOLTSearchCheckValidity *CheckIntf,
                bool AllowMultiSelect, bool AutoShowResults);
    using TfrmKelvaSearchExGridDA::Select;
    void FormNeedString(int Kind, QString &Text) override;
    // Nothing to search by: the criteria panel is not shown.
    void FormShow(TObject *Sender) override;

    // IDrugNDCManager: the chosen row.
    QString GetDrugName() override;
    QString GetNDC54() override;
    QString GetNDC542() override;
    int GetExtDrugCode() override;
    int GetExtSynonymID() override;
    QString GetExtDrugID() override;

    QString FDrugID;
    QString FDrugName;
    QString FExtDrugID;
    int FExtSynonymID = -1;
    int FExtDrugCode = -1;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override {}
    void Add() override {}
    void Edit() override {}
    void Delete() override {}

private:
    QString Column(const char *Field) const;
};

// The plug-in object other modules create to choose an NDC.
class TDrugNDCManagerWrapper : public TZOLTInterfacedObject,
                               public IDrugNDCManagerPlugIn,
                               public IZOLTPlugInItemExecuteIntf,
                               public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IDrugNDCManagerPlugIn, IZOLTPlugInItemExecuteIntf,
                  IZOLTPlugInItemIntf)

public:
    TDrugNDCManagerWrapper();
    ~TDrugNDCManagerWrapper() override;

    // An application-modal manager.
    bool Select(const QString &DrugID, const QString &DrugName, bool AutoShowResults,
                bool AllowMultiSelect, IZOLTSearchCheckValidity *CheckIntf,
                IZOLTSearchSelectResult *ResIntf, QWidget *ParentForm, int ExtDrugCode,
                int ExtSynonymID, const QString &ExtDrugID) override;
    // Nothing: the manager is only ever chosen from.
    void Execute(const QString &CustomStrData) override;
};
