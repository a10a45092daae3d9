#pragma once

#include "KVLibGlobal.h"
#include "uPatientInsuranceFrame.h"
#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;
class QCheckBox;
class QTabWidget;
class QTimer;
class TClientDataSet;
class TDBEdit;
class TDoctorSelectDataFrame;
class TKelDBComboBox;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TNewPatient;
class TZOLTSelectDataFrame;

// "Patient Editor": one person of Patients with everything hanging off him, written by one save
// in one transaction. The child lists are the editor's datasets, changed in memory and written
// only by the save; the insurance is the embedded insurance frame's.
class KVLIB_EXPORT TfrmPatientEditor : public TfrmZOLTEditor,
                                       public IPatientInsuranceParent,
                                       public IZOLTSearchSelectResult,
                                       public IZOLTSearchCheckValidity {
    Q_OBJECT
    KV_CLASS(TfrmPatientEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult, IZOLTSearchCheckValidity)

public:
    explicit TfrmPatientEditor(TComponent *AOwner);
    ~TfrmPatientEditor() override;

    static bool IsMDISizable() { return true; }

    // The add right (with its message, the editor closing without it), then a new person,
    // pre-filled from NewPat when given.
    bool Add(const TNewPatient *NewPat, QWidget *ParentForm);
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;
    // Read-only without the edit right, closed without the view right.
    bool Edit(int ID, QWidget *AParentForm) override;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    // 26 and 27 refresh the address and phone lists of this person or his responsible party;
    // 44 of this person closes the editor, its changes dropped.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    std::int32_t PatientID() const;
    // The row into edit mode, the responsible party stored and shown.
    void SetRespPatientID(std::int32_t ID);
    std::int32_t RespPatientID() const { return FRespPatientID; }

    // The responsible party's buttons.
    void SelectResponsibleClick();
    void UnlinkResponsibleClick();
    void EditResponsibleClick();
    void AddResponsibleClick();

    // IPatientInsuranceParent
    TfraPatientInsurance *PatientInsuranceFrame() override { return fraInsurance; }
    TDataSet *PatientRecord() override;
    // IZOLTSearchSelectResult, IZOLTSearchCheckValidity: the responsible party's search.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) override;
    // A duplicate balloon's link: the search opens 100 ms later, once the balloon is gone.
    void LinkClicked(int LinkIndex) override;

    // -- the record's controls
    TDBEdit *edtPatientID = nullptr;
    TDBEdit *edtChartNumber = nullptr;
    TDBEdit *edtLastName = nullptr;
    TDBEdit *edtFirstName = nullptr;
    TDBEdit *edtMiddleName = nullptr;
    TKelDBComboBox *cbxGeneration = nullptr;
    TDBEdit *edtGoByName = nullptr;
    QLabel *lblResponsible = nullptr;
    QPushButton *btnRespSelect = nullptr;
    QPushButton *btnRespUnlink = nullptr;
    QPushButton *btnRespEdit = nullptr;
    QPushButton *btnRespAdd = nullptr;
    QTabWidget *pgcMain = nullptr;
    TKelDBIDComboBox *cbxSex = nullptr;
    TKelDBDatePicker *dtpBirthDate = nullptr;
    TDBEdit *edtSSN = nullptr;
    TDoctorSelectDataFrame *fraDoctor = nullptr;
    TZOLTSelectDataFrame *fraFeeSchedule = nullptr;
    QCheckBox *chkDeceased = nullptr;
    TKelDBDatePicker *dtpDeceasedDate = nullptr;
    QPushButton *btnAddressAdd = nullptr;
    QPushButton *btnPhoneAdd = nullptr;
    QPushButton *btnEmploymentAdd = nullptr;
    TfraPatientInsurance *fraInsurance = nullptr;
    QTimer *tmrDuplicates = nullptr;

    // -- the child lists, in the order the save writes them
    TClientDataSet *cdsAddresses = nullptr;
    TClientDataSet *cdsRespAddresses = nullptr;
    TClientDataSet *cdsPhones = nullptr;
    TClientDataSet *cdsRespPhones = nullptr;
    TClientDataSet *cdsEmployment = nullptr;
    TClientDataSet *cdsCards = nullptr;
    TClientDataSet *cdsRaces = nullptr;

    // -- state
    QString OldChartNum;
    std::int32_t OldRespPatientID = -1;
    std::int32_t FExistingApptID = 0;
    QString FDupFirstName;
    QString FDupLastName;
    QString FDupSSN;
    QString FDupChartNumber;

private:
    void OpenChildLists();
    void RefreshAddresses();
    void RefreshPhones();
    void ShowResponsible();
    void CheckDuplicates(const QString &FieldName);
    void ShowDuplicates();
    bool Question(const QString &Message, int DefaultButton, int HelpContext);
    // The Part's message for a chart number another person holds; false when none does.
    bool ChartNumberTaken(const QString &ChartNumber);

    std::int32_t FRespPatientID = 0;
    bool FSettingResp = false;
    bool FShowing = false;
};

// A new MDI editor adding a person (pre-filled from NewPat when given); what Add answers.
KVLIB_EXPORT bool AddPatientMDI(QWidget *ParentForm);
KVLIB_EXPORT bool AddPatientByObjectMDI(const TNewPatient *NewPat, QWidget *ParentForm);
// The open editor of that person brought to front, else a new one.
KVLIB_EXPORT bool EditPatientMDI(std::int32_t PatientID, QWidget *ParentForm);
// Deletes the person, or makes him inactive while anything still refers to him; true when
// either was done, false when refused or cancelled.
KVLIB_EXPORT bool DeletePatient(std::int32_t PatientID, bool Verify, QWidget *ParentForm);
