#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QWidget;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class TDBEdit;
class TDBComboBox;
class TKelDBIDComboBox;
class TDoctorSelectDataFrame;
class TfraDBImage;

// "Provider Editor": the provider's names with their two previews, identification numbers,
// tax-number kind and a provider number per number type and active location. The provider and
// its numbers are sent in one update when the editor saves.
class KVLIB_EXPORT TfrmDoctorEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmDoctorEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmDoctorEditor(TComponent *AOwner);
    ~TfrmDoctorEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteDoctor, for a key above 0.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // The specialties offered for the field.
    void FormCreate(TObject *Sender) override;
    // Not inactive, tax number a social security number, the first page.
    void NewRecord() override;
    // The provider's numbers, completed to one row per active location and number type.
    void OpenDatasets() override;
    // A blank tax number is kept only when the user says so.
    bool CheckValidity() override;
    void SaveChanges() override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // Appends a row, numbers blank, for every active location and number type the provider
    // has none of.
    void ForceProviderNumberRecordsIfNeeded();
    // The two name previews from the name fields.
    void UpdatePreviews();

    QTabWidget *pgcDoctor = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabProviderNumbers = nullptr;
    QWidget *tabSignature = nullptr;
    // The signature picture, read when its page first shows for the record.
    TfraDBImage *fraSignature = nullptr;
    QLabel *lblLongPreview = nullptr;
    QLabel *lblShortPreview = nullptr;
    TKelDBIDComboBox *cbxSex = nullptr;
    TDBComboBox *cbxDoctorField = nullptr;
    QCheckBox *chkInactive = nullptr;
    TDoctorSelectDataFrame *fraSupervisingDoctor = nullptr;
    TDoctorSelectDataFrame *fraBillingDoctor = nullptr;
    QRadioButton *rdoSSN = nullptr;
    QRadioButton *rdoEIN = nullptr;
    TDAMemDataTable *tblProviderNumbers = nullptr;
    TDataSource *dsrProviderNumbers = nullptr;
    TdxDBGrid *grdProviderNumbers = nullptr;
    // Opens the provider-number-type manager.
    QAction *actEditProviderNumberTypes = nullptr;

private:
    // Shows the stored tax-number kind and inactive flag on their buttons.
    void ShowFlags();
    // Writes a 'T'/'F' flag from a button, the record put in edit.
    void WriteFlag(const QString &FieldName, bool Value);
    void OpenProviderNumbers();
    void SetLookupName(const QString &FieldName, const QString &Name);
    TDBEdit *PlaceEdit(QWidget *Page, const QString &FieldName, int Left, int Top, int Width);

    void ShowSignature();

    bool FShowingFlags = false;
    bool FSignatureLoaded = false;
};

KVLIB_EXPORT bool AddDoctorMDI(QWidget *ParentForm);
KVLIB_EXPORT void EditDoctorMDI(int DoctorID, QWidget *ParentForm);
