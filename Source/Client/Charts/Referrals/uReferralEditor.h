#pragma once
#include <QString>

#include <cstdint>

class QWidget;

namespace uReferralEditor {
// Brings an open editor of that referral to the front, else opens one.
void EditReferral(const QString &ReferralID);
// The row goes first and is committed; its staff task follows through the task service.
bool DeleteReferral(const QString &ReferralID, const QString &EncounterID, bool Verify,
                    QWidget *ParentForm);
void AddReferral(const QString &EncounterID, std::int32_t PatientID, int DoctorID,
                 QWidget *ParentForm);
// The encounter plan's add, edit and delete of referrals (empty openers: off).
void RegisterPlanOpeners(bool On);
// Tells the open windows that the referral was saved.
void TellReferralSaved(const QString &EncounterID, const QString &ReferralID);
// Has the main window complete the staff task, when it is still there.
void CompleteReferralTask(const QString &TaskID);
} // namespace uReferralEditor

// Saves and deletes are told as EncounterPlanMessages::ReferralSaved and ReferralDeleted, the
// first parameter a TGUIDNotifier with the encounter's ID, the second one with the referral's.

#include "uZOLTEditor.h"

#include <vector>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QWidget;
class TDBComboBox;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TZOLTDBTimeEdit;

// One referral of an encounter (ChOrdRef): to a referring provider, a referral location or a
// specialty, with how the specialist's appointment gets made. Leaving it to the office staff
// leaves them an "IRF" task.
class TfrmReferralEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmReferralEditor, TfrmZOLTEditor)

public:
    explicit TfrmReferralEditor(TComponent *AOwner);
    ~TfrmReferralEditor() override;

    bool Add(const QString &AEncounterID, std::int32_t APatientID, int ADoctorID,
             QWidget *AParentForm);
    // The referral worked from its staff task: no second task, and the save completes it.
    bool EditByTask(const QString &ATaskID, const QString &ReferralID, QWidget *AParentForm);
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    const QString &EncounterID() const { return FEncounterID; }
    const QString &TaskID() const { return FTaskID; }

    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    void LoadNotesMenu();
    // A saved note chosen from the menu: asks before replacing notes already typed.
    void ChooseNote(const QString &Note);

    QRadioButton *rbtProvider = nullptr;
    QRadioButton *rbtLocation = nullptr;
    QRadioButton *rbtGeneric = nullptr;
    QLabel *lblReferringTo = nullptr;
    QLabel *lblSpecialist = nullptr;
    TKelDBIDComboBox *cbxProvider = nullptr;
    TKelDBIDComboBox *cbxLocation = nullptr;
    TDBComboBox *cbxSpecialty = nullptr;
    TKelDBIDComboBox *cbxTimeframe = nullptr;
    QPlainTextEdit *mmoNotes = nullptr;
    QToolButton *btnNotes = nullptr;
    QMenu *mnuNotes = nullptr;
    QRadioButton *rbtPatientCalls = nullptr;
    QRadioButton *rbtOfficeMade = nullptr;
    QRadioButton *rbtStaffTask = nullptr;
    QLabel *lblApptDate = nullptr;
    QLabel *lblApptTime = nullptr;
    TKelDBDatePicker *dtpApptDate = nullptr;
    TZOLTDBTimeEdit *edtApptTime = nullptr;
    TKelDBDatePicker *dtpReceived = nullptr;

private:
    struct TReferralChoice {
        int ID = 0;
        QString Name;
    };
    void BuildControls();
    void LoadLists();
    void ChooseType(const QString &Type);
    void ShowType();
    void ChooseStatus(const QString &Status);
    void ShowStatus();
    void ReferIDChanged();
    void ShowNotes();
    QString Value(const char *Field) const;

    QString FEncounterID;
    std::int32_t FPatientID = 0;
    int FDoctorID = 0;
    QString FTaskID;
    bool FChangingType = false;
    bool FShowingNotes = false;
    std::vector<TReferralChoice> FProviders;
    std::vector<TReferralChoice> FLocations;
};
