#pragma once

#include "KVLibGlobal.h"
#include "uPatientInsuranceFrame.h"
#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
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
class TfraCustomFieldValueEditorFrame;
class TfrmZOLTRichViewEditSubform;
class TZOLTDataList;
class TZOLTPlugInItemLink;

// An entry of the drawn address list: the responsible party's (IsResp) or the person's own.
struct TPatAddress {
    std::int32_t AddressID = 0;
    QString Street;
    QString Street2;
    QString CSZ;
    QString AddressType;
    bool IsResp = false;
    std::int32_t PatientID = 0;
};

// An entry of the drawn phone list.
struct TPatPhoneNumber {
    std::int32_t PhoneNumberID = 0;
    QString PhoneNumber;
    QString PhoneExtension;
    QString PhoneType;
    bool IsResp = false;
    std::int32_t PatientID = 0;
};

// The item of the user's editor settings that keeps his print list.
inline const QString PatientEditorPrintItem = QStringLiteral("popPrint");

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

    // -- the tabs' lists
    // The responsible party's entries first, then the person's own; the drawn list refilled.
    void FillAddresses();
    void FillPhones();
    void FillEmployment();
    void FillCards();
    void FillRaces();
    // The entry of the drawn list made current in its dataset (own or responsible party's);
    // nullptr when none is chosen.
    const TPatAddress *LocateAddress();
    const TPatPhoneNumber *LocatePhone();
    // The dataset of the address or phone entry last located: what the small editors and the
    // delete functions work on.
    TDataSet *CurrentAddresses() const { return FCurrentAddresses; }
    TDataSet *CurrentPhones() const { return FCurrentPhones; }
    const std::vector<TPatAddress> &Addresses() const { return FAddresses; }
    const std::vector<TPatPhoneNumber> &Phones() const { return FPhones; }

    void AddAddressClick();
    void EditAddressClick();
    void DeleteAddressClick();
    void MakeMailingAddressClick();
    void AddPhoneClick();
    void EditPhoneClick();
    void DeletePhoneClick();
    void MakeMainPhoneClick();
    void AddEmploymentClick();
    void EditEmploymentClick();
    void DeleteEmploymentClick();
    void AddCardClick();
    void EditCardClick();
    void DeleteCardClick();
    // A race of the shared list by its code, unless the person has it already.
    void AddRace(const QString &Code);
    void RemoveRaceClick();
    // The next tab, its first control focused.
    void NextClick();
    // Saved first when modified (with the prompt); then the Central window or a manager, and
    // the editor closes.
    void CentralClick();
    void ManagerClick();
    // The status check list's entry ticked or unticked.
    void StatusClick(int Index, bool Checked);
    // The tab shown: the custom fields made on first display, the cards and races opened.
    void TabShown(int Index);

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
    QLabel *lblBirthDate = nullptr;
    QListWidget *lstStatuses = nullptr;
    QLabel *lblDeceasedDate = nullptr;
    TKelDBDatePicker *dtpDeceasedDate = nullptr;
    QLabel *lblAddresses = nullptr;
    QLabel *lblNoAddresses = nullptr;
    QTreeWidget *grdAddresses = nullptr;
    QPushButton *btnAddressAdd = nullptr;
    QPushButton *btnAddressEdit = nullptr;
    QPushButton *btnAddressDelete = nullptr;
    QPushButton *btnMakeMailing = nullptr;
    QLabel *lblPhones = nullptr;
    QLabel *lblNoPhones = nullptr;
    QTreeWidget *grdPhones = nullptr;
    QPushButton *btnPhoneAdd = nullptr;
    QPushButton *btnPhoneEdit = nullptr;
    QPushButton *btnPhoneDelete = nullptr;
    QPushButton *btnMakeMainPhone = nullptr;
    QLabel *lblEmployment = nullptr;
    QLabel *lblNoEmployment = nullptr;
    QTreeWidget *grdEmployment = nullptr;
    QPushButton *btnEmploymentAdd = nullptr;
    QPushButton *btnEmploymentEdit = nullptr;
    QPushButton *btnEmploymentDelete = nullptr;
    QCheckBox *chkAutomaticallyBill = nullptr;
    QLabel *lblCards = nullptr;
    QLabel *lblNoCards = nullptr;
    QTreeWidget *grdCards = nullptr;
    QPushButton *btnCardAdd = nullptr;
    QPushButton *btnCardEdit = nullptr;
    QPushButton *btnCardDelete = nullptr;
    TZOLTSelectDataFrame *fraPatientClass = nullptr;
    TZOLTSelectDataFrame *fraReferralSource = nullptr;
    TZOLTSelectDataFrame *fraLanguage = nullptr;
    TKelDBIDComboBox *cbxEthnicity = nullptr;
    TKelDBIDComboBox *cbxCommPref = nullptr;
    QToolButton *btnRaceAdd = nullptr;
    QMenu *mnuRaceAdd = nullptr;
    QPushButton *btnRaceRemove = nullptr;
    QTreeWidget *grdRaces = nullptr;
    TfraCustomFieldValueEditorFrame *fraCustomFields = nullptr;
    TfrmZOLTRichViewEditSubform *FComments = nullptr;
    QToolButton *btnPrint = nullptr;
    QMenu *mnuPrint = nullptr;
    // The report items for a patient; none without a plug-in manager.
    std::unique_ptr<TZOLTPlugInItemLink> FPrintLink;
    // The user's "popPrint"; nil without a login.
    std::unique_ptr<TZOLTDataList> FSettings;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCentral = nullptr;
    QPushButton *btnManager = nullptr;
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

protected:
    // Space edits the entry of the address and phone lists; Enter moves on.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildTabs(QWidget *Information, QWidget *Employment, QWidget *Other);
    void FreeRecordTabs();
    // The print items' PATIENTID and PATIENTNAME.
    void SetPrintData();
    void ShowStatuses();
    void ShowBirthDate();
    // The editor saved when modified; false when refused or failed.
    bool SaveFirst();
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
    std::int32_t FOpenedRespAddresses = -1;
    std::int32_t FOpenedRespPhones = -1;
    std::vector<TPatAddress> FAddresses;
    std::vector<TPatPhoneNumber> FPhones;
    TDataSet *FCurrentAddresses = nullptr;
    TDataSet *FCurrentPhones = nullptr;
    bool FOtherOpened = false;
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
