#pragma once

#include "uKelvaEditorDA.h"
#include "uZOLTSearchInclude.h"

#include <QString>

class QAction;
class QLabel;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TInsuranceSelectDataFrame;
class TdxDBGrid;

// One insurance company's drug formulary: the library's drugs (by the outside drug database's
// key) each listed once, on the formulary or not. Saved with its drugs in one update of
// "DrugFormularySvc"; deleted through the service.
class TfrmDrugFormularyEditor : public TfrmKelvaEditorDA, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmDrugFormularyEditor, TfrmKelvaEditorDA)
    KV_INTERFACES(TfrmKelvaEditorDA, IZOLTSearchSelectResult)

public:
    explicit TfrmDrugFormularyEditor(TComponent *AOwner);
    ~TfrmDrugFormularyEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // DeleteDrugFormulary of the server, through a client made for the call.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void OpenDatasets() override;
    void SaveChanges() override;

    // The drug library in select mode; the chosen drug joins the list unless it is there.
    void AddDrugClick();
    void RemoveDrugClick();
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // Appends the drug, on the formulary; false (nothing added) when it is listed already.
    bool AddDrug(const QString &ExtDrugID, const QString &TradeName);

    TInsuranceSelectDataFrame *fraInsurance = nullptr;
    QToolBar *tbrDrugs = nullptr;
    QAction *itmAddDrug = nullptr;
    QAction *itmRemoveDrug = nullptr;
    TdxDBGrid *grdDrugs = nullptr;
    QLabel *lblNoDrugs = nullptr;
    TDAMemDataTable *tblDetails = nullptr;
    TDataSource *dsrDetails = nullptr;

private:
    void UpdateDrugList();

    TInterfacePtr<IZOLTSearchSelectResult> FDrugReceiver;
};
