#pragma once

#include "uZOLTChoice.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdatMedicationData;
class TdxDBGrid;

// "Quick Drug Interactions Check": the warnings of drugs chosen from the library, without a
// patient. Each drug is listed once.
class TfrmDrugInteractionsCheck : public TfrmZOLTChoice, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmDrugInteractionsCheck, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSearchSelectResult)

public:
    explicit TfrmDrugInteractionsCheck(TComponent *AOwner);
    ~TfrmDrugInteractionsCheck() override;

    void Open(QWidget *ParentForm);

    // The drug library choosing several drugs for this window.
    void AddClick();
    // The selected rows go; Clear empties the list.
    void RemoveClick();
    void ClearClick();
    // The listed drugs' warnings, or a note that there are none.
    void CheckWarningsClick();
    // A drug handed back by the library, appended unless listed already.
    bool AddDrug(const QString &DrugID);
    // Remove, Clear and Check Warnings only with drugs listed; the note without.
    void UpdateDrugButtons();
    // The listed DRUGIDs in list order.
    QStringList DrugIDs() const;

    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QToolBar *barDrugs = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmRemove = nullptr;
    QAction *itmClear = nullptr;
    QAction *itmCheckWarnings = nullptr;
    QMenu *mnuDrugs = nullptr;
    TdxDBGrid *grdDrugs = nullptr;
    QLabel *lblNoDrugs = nullptr;
    // DRUGID, TRADENAME, EXT_DRUG_ID.
    TClientDataSet *memDrugs = nullptr;
    TDataSource *dsrDrugs = nullptr;
    TdatMedicationData *datMedication = nullptr;

private:
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

// The navigator's and QuickNav's "Quick Drug Interaction Check": a new MDI window.
class TDrugInteractionsCheckWrapper : public TZOLTInterfacedObject,
                                      public IZOLTPlugInItemIntf,
                                      public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};
