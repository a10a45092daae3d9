#pragma once

#include "uZOLTEditor.h"

#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QWidget;
class TDBEdit;
class TKelButton;
class TKelDBDatePicker;
class TMemDataSet;
class TZOLTDBLookupComboBox;
class TZOLTDBTimeEdit;
class TdatReferData;

// The office's side of a referral left to the staff ("IRF" task): what the provider asked
// for, to whom the patient was actually referred and what became of the appointment. Saving
// a made or patient-made appointment completes the task; a pending one leaves it open.
class TfrmInitiateReferralTaskEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmInitiateReferralTaskEditor, TfrmZOLTEditor)

public:
    explicit TfrmInitiateReferralTaskEditor(TComponent *AOwner);
    ~TfrmInitiateReferralTaskEditor() override;

    bool EditByTask(const QString &ATaskID, const QString &ReferralID, QWidget *AParentForm);
    using TfrmZOLTEditor::Edit;

    const QString &TaskID() const { return FTaskID; }
    bool NoteMode() const { return FNoteMode; }
    // The request as label markup (the values in it escaped).
    QString RequestMarkup();

    void PrepareToEdit(QWidget *AParentForm) override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    // Saves first when changed (asked, checked, the window kept), then the appointment sheet.
    void Print();
    // A link of the request: "Patient", "Referral", "Location" or "Notes".
    void RequestLinkActivated(const QString &Link);

    QLabel *lblRequest = nullptr;
    QWidget *grpActual = nullptr;
    QRadioButton *rbtRequested = nullptr;
    QRadioButton *rbtDifferent = nullptr;
    QWidget *pnlDifferent = nullptr;
    TZOLTDBLookupComboBox *cbxProvider = nullptr;
    QLabel *lblProviderDetails = nullptr;
    TDBEdit *edtReason = nullptr;
    QRadioButton *rbtPatientCalls = nullptr;
    QRadioButton *rbtOfficeMade = nullptr;
    QRadioButton *rbtPending = nullptr;
    QLabel *lblApptDate = nullptr;
    QLabel *lblApptTime = nullptr;
    TKelDBDatePicker *dtpApptDate = nullptr;
    TZOLTDBTimeEdit *edtApptTime = nullptr;
    QPlainTextEdit *mmoNotes = nullptr;
    TKelButton *bbnPrint = nullptr;
    // Every referring provider with its location (inactive ones too).
    TMemDataSet *tblProviders = nullptr;
    TDataSource *dsrProviders = nullptr;

private:
    void BuildControls();
    void LoadProviders();
    void ShowRequest();
    void ChooseActual(bool Different);
    void ShowActual();
    void ShowProviderDetails();
    void ChooseStatus(const QString &Status);
    void ShowStatus();
    void ShowNotes();
    QString Value(const char *Field) const;
    int IntValue(const char *Field) const;

    QString FTaskID;
    bool FUpdating = false;
    bool FNoteMode = false;
    TdatReferData *FReferData = nullptr;
};

namespace uInitiateReferralTaskEditor {
// The task broker's opener: a new editor on the task's referral.
void EditInitiateReferralTask(const QString &TaskID, const QString &ReferralID,
                              QWidget *ParentForm);
} // namespace uInitiateReferralTaskEditor

// Prints the referral's appointment sheet; empty (the default) previews the real sheet, tests
// put a recorder here.
using TReferralDirectionsPrinter = std::function<void(const QString &ReferralID)>;
void SetReferralDirectionsPrinter(TReferralDirectionsPrinter Printer);
