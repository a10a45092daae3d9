#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uZOLTSearchInclude.h"

class QCheckBox;
class TDAMemDataTable;
class TDBEdit;
class TKelDBIDComboBox;
class TVaccineVISGrid;
class TZOLTButtonEdit;

// One vaccine of the library: its name, vaccine group (map value), active status, the
// procedure and diagnosis it is billed with, default amount, CVX code, VFC eligibility and the
// information statements a dose of it comes with.
class TfrmVaccineEditor final : public TfrmKelvaRecordKindEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmVaccineEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmVaccineEditor(TComponent *AOwner);
    ~TfrmVaccineEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteVaccine (refused while vaccinations or lots name it).
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Active and VFC eligible.
    void NewRecord() override;
    // The statements of the vaccine too.
    void OpenDatasets() override;
    // The record and its statements in one update.
    void SaveChanges() override;
    // The procedure manager's or diagnosis manager's choice becomes the link.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The linked codes as "code - name", or "< None >".
    void RefreshDisplay();
    // Clears the procedure (or diagnosis) link: its three fields.
    void ClearLink(bool Procedure);

    TDBEdit *edtName = nullptr;
    TKelDBIDComboBox *cbxMapValue = nullptr;
    QCheckBox *chkInactive = nullptr;
    TZOLTButtonEdit *bedProcedure = nullptr;
    TZOLTButtonEdit *bedDiagnosis = nullptr;
    TDBEdit *edtDefaultAmount = nullptr;
    TDBEdit *edtCVXCode = nullptr;
    QCheckBox *chkVFCEligible = nullptr;
    TDAMemDataTable *tblVIS = nullptr;
    TVaccineVISGrid *VIS = nullptr;

private:
    void Link(bool Procedure, int ID, const QString &Code, const QString &Name);

    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};
