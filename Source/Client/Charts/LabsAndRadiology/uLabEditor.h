#pragma once

#include "uKelvaRecordKindEditor.h"

#include <memory>

class QGroupBox;
class QCheckBox;
class QLabel;
class QTabWidget;
class TDBEdit;
class TEDIProfileSelectDataFrame;
class TKelButton;
class TKelDBIDComboBox;
class TKelvaCommentsPage;
class TPayorIDGroupSelectDataFrame;
class TProviderNumberTypeSelectDataFrame;
class TZOLTDBPhoneEdit;
struct TKelvaRecordKind;

// "Labs" (table "LabEditor" of "LabSvc", by LABID; manager table "LabManager", filled by
// LabManager).
const TKelvaRecordKind &LabRecordKind();

// "Lab Editor": a lab the practice orders from and receives results from: its name, type,
// address, phones, active status, the number it knows the provider by, whether it is billed
// for, the payor IDs it knows insurance companies by, the practice's account, its EDI profile
// and comments. "Edit Tests" opens the tests it offers. The columns only the server uses travel
// with the row unchanged.
class TfrmLabEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmLabEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmLabEditor(TComponent *AOwner);
    ~TfrmLabEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // LabSvc.DeleteLab (refused while lab orders name it).
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // "Information" first, the focus on the name; flags "F".
    void NewRecord() override;
    void OpenDatasets() override;
    // A custom provider identifier needs its number type.
    bool CheckValidity() override;
    // The custom number type dropped when it is not used, the comments when their page was
    // opened, then the row.
    void SaveChanges() override;

    // A modified lab saved first (the base's question); then the lab's tests and items editor,
    // or the one already open for it to front.
    void EditTestsClick();
    // The custom provider number type shows only for the identifier "Other...".
    void ProviderIdentifierChanged();

    TDBEdit *edtName = nullptr;
    TKelDBIDComboBox *cbxLabType = nullptr;
    TKelButton *bbnEditTests = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabEDI = nullptr;
    QWidget *tabComments = nullptr;
    QCheckBox *chkInactive = nullptr;
    TZOLTDBPhoneEdit *edtPhone = nullptr;
    TZOLTDBPhoneEdit *edtFax = nullptr;
    TKelDBIDComboBox *cbxProviderIdentifier = nullptr;
    TProviderNumberTypeSelectDataFrame *sdfProviderNumberType = nullptr;
    QCheckBox *chkInHouse = nullptr;
    TPayorIDGroupSelectDataFrame *sdfPayorIDGroup = nullptr;
    TDBEdit *edtAccountNumber = nullptr;
    TEDIProfileSelectDataFrame *sdfEDIProfile = nullptr;
    std::unique_ptr<TKelvaCommentsPage> Comments;

private:
    void ResetPages();
    QWidget *NewGroup(QWidget *Parent, const QString &Title);
};
