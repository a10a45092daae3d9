/*
 * Holds the window that adds or edits one person's record, the routine that deletes a person, and
 * the hooks through which other units open the window. The person's row is kept in cdsMain and the
 * addresses, phones, jobs, cards and races in client data sets beside it; edits stay in memory
 * until SaveChanges applies them in one transaction, the person's row first. FRespPatientID is the
 * responsible party in memory and decides whose further addresses and phones are listed. FShowing
 * and FSettingResp silence the data-change handler while code fills the fields. OldRespPatientID
 * stays -1 until an addition is saved, and the save relies on that.
 */
#include "uPatientEditor.h"

#include "uZOLTFormLib.h"

#include "uFeeScheduleDataIncludeShared.h"

#include "uAccounting.h"
#include "uPatientInclude.h"
#include "uPatientIncludeShared.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uPatientSvcClient.h"
#include "uPracticeSelectDataFrames.h"
#include "uCustomFieldValueEditorFrame.h"
#include "uZOLTRichViewEditSubform.h"

#include "uCommonNotificationsClientActions.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDataList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInItemLink.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSelectDataFrame.h"
#include "uZOLTUIHelper.h"
#include "ZOLT.DB.Lib.h"

#include "uZOLTInterfacedObjects.h"

#include "KelDBComboBox.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPatientEditor, TfrmZOLTEditor)

namespace {

// Looks the text up under the translation context uPatientEditor. Without an installed translation
// the source text itself comes back, so a caption is not lost.
QString PeText(const char *Source) {
    return QCoreApplication::translate("uPatientEditor", Source);
}

// Used by FormNeedString, DeletePatient and the permission registered at the end, so that the
// three speak of the same key.
const QString PatientsKey = QStringLiteral("Patients");

QString PatientProblemCaption() {
    return PeText("Problem");
}

// A refusal with OK as its single button. The callers here ignore the result, as there is nothing
// to choose; Handler may be null when no window of this unit is involved.
TZOLTMessageBoxResult PatientProblem(const QString &Message,
                                     const QString &SolutionTitle = QString(),
                                     const QString &Solution = QString(),
                                     TZOLTFormHandler *Handler = nullptr) {
    return AppMsgBox(PatientProblemCaption(), PatientProblemCaption(), Message, SolutionTitle,
                     Solution, TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
                     ZOLTSoundOn(), Handler);
}

// Flags are stored as the letters T and F. The comparison is exact: a lower-case t, an empty text
// and a null Field pointer count as false.
bool IsTrueFlag(const TField *Field) {
    return Field && Field->AsString() == QLatin1String("T");
}


// The responsible party stored as 0, or as the person's own ID (as the demo practice and the
// accounts keep a head of family): both are self-responsible.
std::int32_t RespPartyOf(const TDataSet *Row) {
    const std::int32_t Responsible =
        Row->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
    const std::int32_t Self = Row->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    // For person 12 a stored 0 and a stored 12 both give 0, while a stored 7 gives 7. The rest of
    // the editor can therefore ask for a responsible party with a plain > 0.
    return Responsible == Self ? 0 : Responsible;
}

// Applies one child list in the open transaction; its failure raises the list's message.
void ApplyChildList(TClientDataSet *Data, const QString &Message) {
    try {
        ZOLTAdminApplyInTransaction({Data});
    } catch (const EAbort &) {
        // EAbort goes on unchanged and has to be caught ahead of Exception; otherwise a silent
        // abort would become an ordinary error with the list's message.
        throw;
    } catch (const Exception &E) {
        // Gives a text such as "Could not post phone records: cause", so the user learns which
        // list failed as well as why. The type of the first exception is lost; its message goes
        // on.
        throw Exception(Message + QStringLiteral(": ") + E.Message());
    }
}

// The person's rows of a table in the order of its key, by PatientID.
TClientDataSet *PatientChildList(TfrmPatientEditor *Editor, const char *Name, const char *Table,
                                 const char *Key) {
    // The table name goes into the SQL as text and must be a constant of this unit; the ID alone
    // is a parameter. The list is not opened here, since the person is not known yet:
    // OpenForPatient does that.
    return ZOLTAdminNewClientData(
        Editor, QLatin1String(Name),
        QStringLiteral("SELECT * FROM %1 WHERE PatientID = :PatientID").arg(QLatin1String(Table)),
        {QLatin1String(Key)});
}

// Closing first makes the provider's query run again for the new ID. It also throws away rows
// changed in memory and not yet applied, so this must not be called for a list whose edits are
// still wanted.
void OpenForPatient(TClientDataSet *Data, std::int32_t PatientID) {
    Data->Close();
    // When the provider reads from something other than a TZOLTAbstractQuery, the parameter is
    // left alone and the list is opened all the same.
    if (auto *Query = dynamic_cast<TZOLTAbstractQuery *>(Data->Provider()->DataSet()))
        Query->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    Data->Open();
}

// The ID travels as the first parameter, the one HandMessage compares with its own person.
void SendPatientMessage(TObject *Sender, int Msg, std::int32_t PatientID) {
    AppMessage(Sender, QString(), Msg, PatientID, 0);
}

} // namespace

// Creates the controls and data sets once for the life of the window; the person's data comes
// later, through NewRecord for an addition or AfterOpenDatasetsAndGetData for an edit. Bound
// controls take their values through dsrMain, while lblResponsible is bound to nothing and depends
// on ShowResponsible.
TfrmPatientEditor::TfrmPatientEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    cdsMain->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);

    auto *Header = new QGridLayout;
    Layout->addLayout(Header);
    // A field takes two grid rows, the label above the edit: Row 0 uses grid rows 0 and 1, and Row
    // 1 would use 2 and 3. Column 5 is skipped by these calls, because the generation box below is
    // placed there by hand.
    auto Edit = [&](const char *Name, const char *Field, const char *Caption, int Row, int Col) {
        TDBEdit *E = NewDBEdit(QLatin1String(Name), QLatin1String(Field));
        Header->addWidget(new QLabel(PeText(Caption), Client), Row * 2, Col);
        Header->addWidget(E, Row * 2 + 1, Col);
        return E;
    };
    edtPatientID = Edit("edtPatientID", "PatientID", "Unique ID", 0, 0);
    // The child rows carry this ID, so the user may read it but not change it.
    edtPatientID->SetReadOnly(true);
    edtChartNumber = Edit("edtChartNumber", "ChartNumber", "Chart Number", 0, 1);
    edtLastName = Edit("edtLastName", "LastName", "Last Name", 0, 2);
    edtFirstName = Edit("edtFirstName", "FirstName", "First Name", 0, 3);
    edtMiddleName = Edit("edtMiddleName", "MiddleName", "Middle", 0, 4);
    cbxGeneration = new TKelDBComboBox(this);
    cbxGeneration->setObjectName(QStringLiteral("cbxGeneration"));
    // csDropDown leaves the text free: the items are suggestions, and a suffix such as "II" can
    // still be typed.
    cbxGeneration->SetStyle(TComboBoxStyle::csDropDown);
    {
        TStringList Items;
        Items.AddStrings(
            QStringList{QStringLiteral("Jr."), QStringLiteral("Sr."), QStringLiteral("III")});
        cbxGeneration->SetItems(&Items);
    }
    cbxGeneration->SetDataSource(dsrMain);
    cbxGeneration->SetDataField(QStringLiteral("PatientGeneration"));
    Header->addWidget(new QLabel(PeText("Generation"), Client), 0, 5);
    Header->addWidget(cbxGeneration, 1, 5);
    edtGoByName = Edit("edtGoByName", "GoByName", "Goes By", 0, 6);

    auto *Responsible = new QGroupBox(PeText("Responsible Party"), Client);
    auto *RespRow = new QHBoxLayout(Responsible);
    lblResponsible = new QLabel(Responsible);
    lblResponsible->setObjectName(QStringLiteral("lblResponsible"));
    RespRow->addWidget(lblResponsible, 1);
    // Makes a button that calls a method of the editor. A null Hint leaves it without a tooltip.
    auto Button = [this](QWidget *Parent, QLayout *Row, const char *Name, const char *Caption,
                         const char *Hint, void (TfrmPatientEditor::*Click)()) {
        auto *B = new QPushButton(PeText(Caption), Parent);
        B->setObjectName(QLatin1String(Name));
        if (Hint)
            B->setToolTip(PeText(Hint));
        Row->addWidget(B);
        // Click is captured by value, because the arguments of Button are gone by the time the
        // user clicks. Guarded stands around the call since an exception must not travel through
        // Qt's event loop.
        connect(B, &QPushButton::clicked, this,
                [this, Click] { Guarded([&] { (this->*Click)(); }); });
        return B;
    };
    btnRespSelect = Button(Responsible, RespRow, "btnRespSelect", "&Select",
                           "Select a person to be responsible for this one",
                           &TfrmPatientEditor::SelectResponsibleClick);
    btnRespUnlink = Button(Responsible, RespRow, "btnRespUnlink", "&Unlink",
                           "Unlink the responsible party from this person",
                           &TfrmPatientEditor::UnlinkResponsibleClick);
    btnRespEdit = Button(Responsible, RespRow, "btnRespEdit", "&Edit", nullptr,
                         &TfrmPatientEditor::EditResponsibleClick);
    btnRespAdd = Button(Responsible, RespRow, "btnRespAdd", "&Add", nullptr,
                        &TfrmPatientEditor::AddResponsibleClick);
    Layout->addWidget(Responsible);

    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain, 1);
    auto *Information = new QWidget(pgcMain);
    auto *Employment = new QWidget(pgcMain);
    auto *Other = new QWidget(pgcMain);
    // The order of the pages is relied on: CheckValidity turns to page 0 or 1 by number before it
    // points at a control. A page put in front of these two would send the user to the wrong one.
    pgcMain->addTab(Information, PeText("Information"));
    pgcMain->addTab(Employment, PeText("Employment / Insurance / I.D."));
    // The comments and custom field pages are added empty. SaveChanges allows for that and tests
    // FComments and fraCustomFields before it uses them.
    pgcMain->addTab(new QWidget(pgcMain), PeText("Comments"));
    pgcMain->addTab(new QWidget(pgcMain), PeText("Custom Fields"));
    pgcMain->addTab(Other, PeText("Other"));

    auto *Info = new QFormLayout;
    auto *InfoRow = new QHBoxLayout(Information);
    InfoRow->addLayout(Info);
    cbxSex = new TKelDBIDComboBox(this);
    cbxSex->setObjectName(QStringLiteral("cbxSex"));
    {
        // Codes holds what is stored and Captions what is shown. The two are matched by position,
        // so they need the same length and order; the loop below keeps that by adding one caption
        // for each code.
        TStringList Codes, Captions;
        Codes.AddStrings(
            QStringList{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("U")});
        for (int i = 0; i < Codes.Count(); ++i)
            Captions.Add(GetSexName(Codes[i]));
        cbxSex->SetItems(&Codes);
        cbxSex->SetShowItems(&Captions);
    }
    cbxSex->SetDataSource(dsrMain);
    cbxSex->SetDataField(QStringLiteral("Sex"));
    Info->addRow(PeText("Sex"), cbxSex);
    dtpBirthDate = new TKelDBDatePicker(this);
    dtpBirthDate->setObjectName(QStringLiteral("dtpBirthDate"));
    dtpBirthDate->SetDataSource(dsrMain);
    dtpBirthDate->SetDataField(QStringLiteral("BirthDate"));
    lblBirthDate = new QLabel(PeText("Birth &Date"), Information);
    lblBirthDate->setObjectName(QStringLiteral("lblBirthDate"));
    // Through the buddy, the & in the caption works as a shortcut: Alt+D in the untranslated text
    // moves the focus to the date picker.
    lblBirthDate->setBuddy(dtpBirthDate);
    Info->addRow(lblBirthDate, dtpBirthDate);
    edtSSN = NewDBEdit(QStringLiteral("edtSSN"), QStringLiteral("SocialSecurity"));
    Info->addRow(PeText("SSN"), edtSSN);
    fraDoctor = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DoctorID"));
    fraDoctor->setObjectName(QStringLiteral("fraDoctor"));
    Info->addRow(PeText("Default Provider"), fraDoctor);
    fraFeeSchedule = TZOLTSelectDataFrame::CreateBound<TFeeScheduleSelectDataFrame>(
        this, dsrMain, QStringLiteral("FeeScheduleID"));
    fraFeeSchedule->setObjectName(QStringLiteral("fraFeeSchedule"));
    Info->addRow(PeText("Fee Schedule"), fraFeeSchedule);
    lstStatuses = new QListWidget(Information);
    lstStatuses->setObjectName(QStringLiteral("lstStatuses"));
    Info->addRow(PeText("Status"), lstStatuses);
    dtpDeceasedDate = new TKelDBDatePicker(this);
    dtpDeceasedDate->setObjectName(QStringLiteral("dtpDeceasedDate"));
    dtpDeceasedDate->SetDataSource(dsrMain);
    dtpDeceasedDate->SetDataField(QStringLiteral("DeceasedDate"));
    lblDeceasedDate = new QLabel(PeText("Deceased Date"), Information);
    Info->addRow(lblDeceasedDate, dtpDeceasedDate);
    auto *EmploymentLayout = new QVBoxLayout(Employment);
    fraInsurance = TZOLTFrame::Create<TfraPatientInsurance>(this);
    fraInsurance->setParent(Employment);
    BuildTabs(Information, Employment, Other);
    // Added after BuildTabs, so the frame stands below anything put into this layout by then. The
    // stretch of 1 gives it the spare height.
    EmploymentLayout->addWidget(fraInsurance, 1);

    // Addresses and phones come as two lists over the same table: the person's own, and those of
    // the responsible party, opened on the other ID. The screen joins them, but they remain
    // separate data sets and are applied separately.
    cdsAddresses = PatientChildList(this, "cdsAddresses", "PatAddr", "PatientAddressID");
    cdsRespAddresses = PatientChildList(this, "cdsRespAddresses", "PatAddr", "PatientAddressID");
    cdsPhones = PatientChildList(this, "cdsPhones", "PatFone", "PatientPhoneNumberID");
    cdsRespPhones = PatientChildList(this, "cdsRespPhones", "PatFone", "PatientPhoneNumberID");
    cdsEmployment = PatientChildList(this, "cdsEmployment", "PatEmpHi", "EmploymentHistoryID");
    cdsCards = PatientChildList(this, "cdsCards", "PATCARDS", "PatCardID");
    cdsRaces = PatientChildList(this, "cdsRaces", "PatientRaces", "PatientRaceID");

    // LinkClicked merely starts this timer, and the search window opens 100 ms later. The click on
    // the balloon is thus finished before another window takes the focus.
    tmrDuplicates = new QTimer(this);
    tmrDuplicates->setSingleShot(true);
    tmrDuplicates->setInterval(100);
    connect(tmrDuplicates, &QTimer::timeout, this,
            [this] { Guarded([this] { ShowDuplicates(); }); });

    // Without a Field the row as a whole has changed, so both dependent displays are drawn again
    // and no duplicate check runs. With a Field, only the display that hangs on it is refreshed,
    // and then the field goes to CheckDuplicates.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        // Values written by code are not the user's typing. Without this stop the pre-fill of
        // NewRecord would start duplicate checks on a record that is still half empty.
        if (FShowing || FSettingResp)
            return;
        if (!Field) {
            ShowStatuses();
            ShowBirthDate();
            return;
        }
        if (Field->FieldName().compare(QLatin1String("BirthDate"), Qt::CaseInsensitive) == 0)
            ShowBirthDate();
        else if (Field->FieldName().compare(QLatin1String("Deceased"), Qt::CaseInsensitive) == 0)
            ShowStatuses();
        CheckDuplicates(Field->FieldName());
    };
}

TfrmPatientEditor::~TfrmPatientEditor() {
    // The user's print list goes back when he changed it, on one line as the store keeps it.
    Guarded([&] {
        // The body runs under Guarded because an exception that leaves a destructor ends the
        // program. Without settings there is nothing to write back.
        if (!FSettings)
            return;
        // An untouched list is not put back into the settings, so the stored one keeps its value.
        if (FPrintLink && FPrintLink->Modified)
            FSettings->LookUp(PatientEditorPrintItem)
                ->SetAsString(ZOLTLib::EscapeLineBreaks(FPrintLink->GetIndexList()));
        FSettings->WriteConfigToStorage();
    });
}

void TfrmPatientEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("Patients");
    SetKeyField(QStringLiteral("PatientID"));
}

// Answers requests for a text by number. The inherited method fills Text first, so a kind not
// handled here keeps the inherited answer.
void TfrmPatientEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    switch (Kind) {
    case 2:
        Text = PatientsKey;
        break;
    case 3:
        Text = PeText("Patient / Non-Patient");
        break;
    case 4:
        Text = PeText("patient / non-patient");
        break;
    case 1001:
        Text = PeText("Are you sure you want to cancel changes to this patient?  Any changes to "
                      "phone numbers, addresses, employment, insurance, etc. will be canceled as "
                      "well.  ARE YOU SURE YOU WANT TO CANCEL?");
        break;
    case 1004:
        Text =
            PeText("Patient record must be saved before continuing.  Do you want to save it now?");
        break;
    default:
        break;
    }
}

// Gives 0 while no record is loaded. HandMessage and the search in EditPatientMDI may ask at any
// moment, and FieldByName on a closed data set would not do for them.
std::int32_t TfrmPatientEditor::PatientID() const {
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return 0;
    return cdsMain->FieldByName(QStringLiteral("PatientID"))->AsInteger();
}

// Hands out the live data set, not a copy: a caller that moves or writes in it changes the unsaved
// record.
TDataSet *TfrmPatientEditor::PatientRecord() {
    return cdsMain;
}

namespace {
// The pre-fill of the next Add, for its NewRecord.
const TNewPatient *PendingNewPatient = nullptr;
} // namespace

// The inherited Add leads to NewRecord, which has no parameter for the pre-fill, so
// PendingNewPatient carries it there. The pointer is cleared on the normal and on the failing way
// out, because NewPat belongs to the caller and may be gone afterwards. A null NewPat gives an
// empty record.
bool TfrmPatientEditor::Add(const TNewPatient *NewPat, QWidget *ParentForm) {
    // Kept until the save, which then puts the new person's ID on that appointment. 0 means that
    // there is none.
    FExistingApptID = NewPat ? NewPat->ExistingApptID : 0;
    // With an empty old number, CheckValidity looks up whatever chart number is entered for the
    // new person.
    OldChartNum.clear();
    // Stored parties are 0 or a positive ID, so -1 can stand for a record that was never saved.
    // SaveChanges tells an addition from an edit by this sign and not by the state of cdsMain.
    OldRespPatientID = -1;
    PendingNewPatient = NewPat;
    try {
        const bool Result = TfrmZOLTEditor::Add(ParentForm);
        PendingNewPatient = nullptr;
        return Result;
    } catch (...) {
        PendingNewPatient = nullptr;
        throw;
    }
}

// The order matters: the inherited method makes the row and the defaults are written, then the
// child lists are opened on the new ID, and the pre-fill comes on top. The phone of the pre-fill
// is appended to cdsPhones, which has to be open by then.
void TfrmPatientEditor::NewRecord() {
    FreeRecordTabs();
    TfrmZOLTEditor::NewRecord();
    // Holds back the data-change handler while the fields are filled. The displays it would have
    // refreshed are drawn once at the end, after the flag is cleared.
    FShowing = true;
    pgcMain->setCurrentIndex(0);
    auto Set = [this](const char *Field, const QString &Value) {
        cdsMain->FieldByName(QLatin1String(Field))->SetAsString(Value);
    };
    for (const char *Flag : {"PatientInactive", "PATIENTLOCKED", "Deceased", "FiledBankruptcy",
                             "CashOnly", "SentToCollections"})
        Set(Flag, QStringLiteral("F"));
    Set("AutomaticallyBillPatient", QStringLiteral("T"));
    cdsMain->FieldByName(QStringLiteral("CreatedDate"))->SetAsDateTime(Date());
    // 0 means none for these references: self-responsible, no main phone, no mailing address.
    // CheckValidity tests the last two with <= 0 and asks the user about them.
    for (const char *Field : {"ResponsiblePatientID", "MainPhoneID", "MailingAddressID"})
        cdsMain->FieldByName(QLatin1String(Field))->SetAsInteger(0);
    Set("CONFIDENTIALCOMMPREF",
        PatientConstsShared()->ConfidentialCommunicationPreferences.NoPreference->ID);
    FRespPatientID = 0;
    // The person has an ID before the first save, so child rows can refer to it while everything
    // is still in memory.
    const std::int32_t ID = PatientID();
    OpenChildLists();
    if (const TNewPatient *NewPat = PendingNewPatient) {
        Set("ChartNumber", NewPat->ChartNumber);
        Set("FirstName", NewPat->FirstName);
        Set("MiddleName", NewPat->MiddleName);
        Set("LastName", NewPat->LastName);
        // A date of 0 counts as not given. The field then stays null, and CheckValidity asks for
        // the birth date instead of accepting a made-up one.
        if (double(NewPat->BirthDate) != 0)
            cdsMain->FieldByName(QStringLiteral("BirthDate"))->SetAsDateTime(NewPat->BirthDate);
        Set("SocialSecurity", NewPat->SocialSecurity);
        Set("Sex", NewPat->Sex);
        if (!NewPat->PhoneNumber.trimmed().isEmpty()) {
            cdsPhones->Append();
            // The phone takes its own key at once, since MainPhoneID can point to it before
            // anything is saved. MainPhoneID itself stays 0 here, so CheckValidity will ask about
            // it unless the user picks a number.
            cdsPhones->FieldByName(QStringLiteral("PatientPhoneNumberID"))
                ->SetAsInteger(ZOLTGlobals()->NextAutonumberID(
                    QStringLiteral("PatientPhoneNumberID"), QStringLiteral("PatFone")));
            cdsPhones->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(ID);
            cdsPhones->FieldByName(QStringLiteral("PhoneNumber"))->SetAsString(NewPat->PhoneNumber);
            cdsPhones->Post();
            // Drawn again, because OpenChildLists filled the list before this row existed.
            RefreshPhones();
        }
    }
    // The frame keeps its own data sets and reports a change through this callback; a change made
    // only there would otherwise not mark the editor as modified.
    fraInsurance->Init(
        ID, [this] { SetModified(true); }, GetFormHandler(), false);
    ShowResponsible();
    FShowing = false;
    ShowStatuses();
    ShowBirthDate();
    SetPrintData();
}

// An edit links no appointment, so an ID left by an earlier Add in the same window is dropped
// before the record opens.
bool TfrmPatientEditor::Edit(int ID, QWidget *AParentForm) {
    FExistingApptID = 0;
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

void TfrmPatientEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // NewRecord has prepared an addition already. Going on would overwrite the -1 in
    // OldRespPatientID, and the save would then take the addition for an edit.
    if (cdsMain->State() == TDataSetState::dsInsert)
        return;
    FShowing = true;
    FRespPatientID = RespPartyOf(cdsMain);
    // The stored values are kept for comparison: CheckValidity skips the lookup for an unchanged
    // chart number, and SaveChanges computes balances again only when the responsible party
    // differs.
    OldChartNum = cdsMain->FieldByName(QStringLiteral("ChartNumber"))->AsString();
    OldRespPatientID = FRespPatientID;
    OpenChildLists();
    fraInsurance->Init(
        PatientID(), [this] { SetModified(true); }, GetFormHandler(), false);
    ShowResponsible();
    FShowing = false;
    ShowStatuses();
    ShowBirthDate();
    SetPrintData();
}

void TfrmPatientEditor::OpenChildLists() {
    const std::int32_t ID = PatientID();
    for (TClientDataSet *Data : {cdsAddresses, cdsPhones, cdsEmployment, cdsCards, cdsRaces})
        OpenForPatient(Data, ID);
    // No party has the ID -1, so both lists are read again below, even if the responsible party is
    // 0 or the same as for the record shown before.
    FOpenedRespAddresses = FOpenedRespPhones = -1;
    RefreshAddresses();
    RefreshPhones();
    FillEmployment();
    FillCards();
    FillRaces();
}

// The responsible party's entries join the person's own; his lists are read again only when he
// changed.
void TfrmPatientEditor::RefreshAddresses() {
    // A self-responsible person has 0 here, and the list is still opened, on 0. CheckValidity can
    // then count its rows and SaveChanges apply it without asking whether it is open.
    if (FOpenedRespAddresses != FRespPatientID) {
        OpenForPatient(cdsRespAddresses, FRespPatientID);
        // Set after the open, so that when the open raises, the next refresh for this party tries
        // again.
        FOpenedRespAddresses = FRespPatientID;
    }
    FillAddresses();
}

void TfrmPatientEditor::RefreshPhones() {
    // Phones have a marker of their own, because the two kinds are refreshed independently: a
    // message about phones does not touch the addresses.
    if (FOpenedRespPhones != FRespPatientID) {
        OpenForPatient(cdsRespPhones, FRespPatientID);
        FOpenedRespPhones = FRespPatientID;
    }
    FillPhones();
}

// Has to follow each change of FRespPatientID, as the label and the buttons take their state from
// it.
void TfrmPatientEditor::ShowResponsible() {
    QString Text = PeText("Self");
    if (FRespPatientID > 0) {
        QString Name, Number;
        LookupPatientNameAndNumber(nullptr, FRespPatientID, Name, Number);
        Text = Number + QStringLiteral(" - ") + Name;
    }
    lblResponsible->setText(Text);
    lblResponsible->setToolTip(Text);
    // Unlinking changes this record and is off when it is read-only. Editing opens the other
    // person's own window, so it depends only on there being one.
    btnRespUnlink->setEnabled(FRespPatientID > 0 && !ReadOnly());
    btnRespEdit->setEnabled(FRespPatientID > 0);
}

void TfrmPatientEditor::SetRespPatientID(std::int32_t ID) {
    // Writing the field fires the data-change handler, which the flag turns away. It is cleared on
    // the failing path as well, or the handler would stay silent for the rest of the window's
    // life.
    FSettingResp = true;
    try {
        ZOLTDBLib::EditMode(cdsMain);
        cdsMain->FieldByName(QStringLiteral("ResponsiblePatientID"))->SetAsInteger(ID);
    } catch (...) {
        FSettingResp = false;
        throw;
    }
    FSettingResp = false;
    // The copy in memory follows after the field was written, so a failed write does not move it.
    // The address and phone lists are left to the callers, because UnlinkResponsibleClick still
    // needs the old party's lists at this point.
    FRespPatientID = ID;
    ShowResponsible();
}

void TfrmPatientEditor::SelectResponsibleClick() {
    // Families are one level deep, so a person on whom others depend cannot be given a responsible
    // party. The question arises only for the self-responsible, as ZOLTSearchCheckValidity keeps
    // somebody with a party of his own from being chosen as one.
    if (FRespPatientID == 0) {
        TZOLTAbstractQuery Count;
        // A head of family may be stored with his own ID. For person 12 the second condition
        // leaves out his own row, so 12 without dependants gives 0 and not 1.
        Count.SQL()->SetText(QStringLiteral(
            "SELECT COUNT(*) AS Dependants FROM Patients WHERE ResponsiblePatientID = :PatientID "
            "AND PatientID <> :PatientID"));
        Count.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID());
        Count.Open();
        if (Count.Fields()[0]->AsInteger() > 0) {
            PatientProblem(
                PeText("This patient has family members that are dependant on this patient.  "
                       "Patient's that have dependant family members can not have responsible "
                       "patient's."),
                QString(), QString(), GetFormHandler());
            return;
        }
    }
    auto *Manager =
        TfrmZOLTForm::CreateSimModal<TfrmPatientManager>(&Application(), GetFormHandler());
    // The editor is passed in both roles: ZOLTSearchCheckValidity judges a choice and
    // ZOLTSearchSelectResult takes it over. The change to the record happens there and not after
    // this call.
    OpenPatientWindow(Manager, [&] { return Manager->Select(this, this, false, false, this); });
}

void TfrmPatientEditor::ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) {
    // For a search window of another kind Valid stays as it came.
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    if (!Manager)
        return;
    const std::int32_t Chosen = Manager->PatientID();
    TfrmPatientManager *M = Manager;
    // Being responsible for oneself is stored as 0 through Unlink, so it is not offered as a
    // choice here.
    if (Chosen == PatientID()) {
        PatientProblem(
            PeText("This is the person you are currently selecting a responsible person for.  "
                   "You cannot set a person responsible to himself/herself."),
            QString(), QString(), M->GetFormHandler());
        Valid = false;
        return;
    }
    TZOLTAbstractQuery Row;
    Row.SQL()->SetText(
        QStringLiteral("SELECT ResponsiblePatientID FROM Patients WHERE PatientID = :PatientID"));
    Row.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(Chosen);
    Row.Open();
    const std::int32_t Theirs = Row.Eof() ? 0 : Row.Fields()[0]->AsInteger();
    // 0 and the person's own ID both mean head of family, as in RespPartyOf. If 7 is chosen, a
    // stored 0 or 7 passes; a stored 3 is refused, because it would make a chain from this person
    // over 7 to 3.
    if (Theirs != 0 && Theirs != Chosen) {
        PatientProblem(
            PeText("The patient you have selected is not a responsible party.  The patient has "
                   "a responsible patient.  You must select a patient that is a head of "
                   "family."),
            PeText("Tip"),
            PeText("Use the \"Responsible\" field to search for \"Responsible Only\".  This will "
                   "only display patients that have no family members.  You can use this "
                   "search field in conjunction with the other search fields to pinpoint the "
                   "patient you want."),
            M->GetFormHandler());
        Valid = false;
    }
}

void TfrmPatientEditor::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                               TZOLTSearchCancel &) {
    // Comes first, because the two refreshes compare FRespPatientID with the party whose lists are
    // open and read again only on a difference.
    SetRespPatientID(ID.AsInteger());
    RefreshAddresses();
    RefreshPhones();
}

void TfrmPatientEditor::UnlinkResponsibleClick() {
    // Remembered before it is reset. The old party's lists stay open on him until the refreshes at
    // the end, which is what lets Drop search in them.
    const std::int32_t Old = FRespPatientID;
    SetRespPatientID(0);
    // A mailing address or main phone of the old responsible party goes with him.
    auto Drop = [this](TClientDataSet *Theirs, const char *KeyField, const char *RowField) {
        // SetRespPatientID has already brought the row into an edit state, so the field can be
        // written here. Locate tells whose entry it is: mailing address 55 becomes 0 when 55 is in
        // the old party's list and stays when it is the person's own.
        TField *Reference = cdsMain->FieldByName(QLatin1String(RowField));
        if (Reference->AsInteger() > 0 &&
            Theirs->Locate(QLatin1String(KeyField), Variant(Reference->AsInteger())))
            Reference->SetAsInteger(0);
    };
    if (Old > 0) {
        Drop(cdsRespAddresses, "PatientAddressID", "MailingAddressID");
        Drop(cdsRespPhones, "PatientPhoneNumberID", "MainPhoneID");
    }
    // Only now are the lists switched over. Before the Drop calls, the old party's rows would be
    // gone and no reference to them would be found.
    RefreshAddresses();
    RefreshPhones();
}

void TfrmPatientEditor::EditResponsibleClick() {
    if (FRespPatientID > 0)
        EditPatientMDI(FRespPatientID, this);
}

// Opens a separate window for another person. Its result is not taken over here, so the
// responsible party of this record stays as it is.
void TfrmPatientEditor::AddResponsibleClick() {
    AddPatientMDI(this);
}

// -- duplicates while adding

void TfrmPatientEditor::CheckDuplicates(const QString &FieldName) {
    // The checks send no PatientID, so the service cannot leave out the person himself; for a
    // record already stored he could turn up as his own duplicate. They therefore run for
    // additions only.
    if (cdsMain->State() != TDataSetState::dsInsert)
        return;
    const QString Name = FieldName.toUpper();
    auto Value = [this](const char *Field) {
        return cdsMain->FieldByName(QLatin1String(Field))->AsString().trimmed();
    };
    int Count = 0;
    QWidget *At = nullptr;
    QString Title, Message;
    int Link = 0;
    if (Name == QLatin1String("FIRSTNAME") || Name == QLatin1String("LASTNAME")) {
        // A name is checked once both halves are there, whichever was typed last.
        if (Value("FirstName").isEmpty() || Value("LastName").isEmpty())
            return;
        // The service client is made after the test for empty fields, so an incomplete entry costs
        // no call.
        TPatientSvcClient Client;
        Count = Client.PatientSvc->DuplicatePatientNameCheck(Value("FirstName"), Value("LastName"));
        At = edtFirstName;
        Title = PeText("Duplicate Name");
        Message =
            PeText("This patient name already exists at least %1 time(s) in the system.  "
                   "Duplicates are allowed and this notice is only a warning in case you were "
                   "unaware this patient name was already in the system.");
        // This number comes back in LinkClicked: 0 searches by name, 1 by Social Security number,
        // 2 by chart number. The two methods have to agree on it.
        Link = 0;
    } else if (Name == QLatin1String("SOCIALSECURITY")) {
        if (Value("SocialSecurity").isEmpty())
            return;
        TPatientSvcClient Client;
        Count = Client.PatientSvc->DuplicatePatientSSNCheck(Value("SocialSecurity"));
        At = edtSSN;
        Title = PeText("Duplicate SSN");
        Message = PeText("This Social Security number already exists at least %1 time(s) in the "
                         "system.  Duplicates are allowed and this notice is only a warning in "
                         "case you were unaware this code was already in the system.");
        Link = 1;
    } else if (Name == QLatin1String("CHARTNUMBER")) {
        if (Value("ChartNumber").isEmpty())
            return;
        TPatientSvcClient Client;
        Count = Client.PatientSvc->DuplicatePatientChartNumCheck(Value("ChartNumber"));
        At = edtChartNumber;
        Title = PeText("Duplicate Chart Number");
        // This balloon is a notice and stops nothing. The refusal comes from ChartNumberTaken,
        // when CheckValidity runs before the save.
        Message = PeText("This chart number already exists in the system.  Duplicates are not "
                         "allowed.");
        Link = 2;
    } else {
        return;
    }
    if (Count <= 0)
        return;
    // Older balloons go first, so that no link left on the screen belongs to a former check.
    ClearBalloons();
    // The chart number message has no place for a count. QString::arg would leave such a text as
    // it is but log a warning, hence the test for %1.
    BalloonAtControl(
        At, Title, Message.contains(QStringLiteral("%1")) ? Message.arg(Count) : Message,
        TZOLTFormUserNotificationType::untInformation, TZOLTBalloonHintPos::hpAuto, QString(),
        QString(), QString(), QString(), 0, Link, PeText("Click here to show duplicates"));
}

// Fills the criteria that belong to the clicked link and empties the others, so nothing is left
// from an earlier search. The values are copied now, because the search starts only when the timer
// fires.
void TfrmPatientEditor::LinkClicked(int LinkIndex) {
    auto Value = [this](const char *Field) {
        return cdsMain->FieldByName(QLatin1String(Field))->AsString().trimmed();
    };
    FDupFirstName = LinkIndex == 0 ? Value("FirstName") : QString();
    FDupLastName = LinkIndex == 0 ? Value("LastName") : QString();
    FDupSSN = LinkIndex == 1 ? Value("SocialSecurity") : QString();
    FDupChartNumber = LinkIndex == 2 ? Value("ChartNumber") : QString();
    tmrDuplicates->start();
}

void TfrmPatientEditor::ShowDuplicates() {
    tmrDuplicates->stop();
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmPatientManager>(&Application());
    Manager->Manage(this);
    // The empty criteria are set too, which leaves the field behind the balloon as the one that
    // narrows the search. They have to be in place before StartSearch.
    Manager->rowFirstName->SetText(FDupFirstName);
    Manager->rowLastName->SetText(FDupLastName);
    Manager->rowSSN->SetText(FDupSSN);
    Manager->rowChartNumber->SetText(FDupChartNumber);
    Manager->StartSearch();
}

// -- validation and save

bool TfrmPatientEditor::Question(const QString &Message, int DefaultButton, int HelpContext) {
    // True for Yes alone; any other result of the box counts as No.
    return AppMsgBox(PatientProblemCaption(), PatientProblemCaption(), Message, QString(),
                     QString(), TZOLTMessageBoxKind::fkConfirmation,
                     TZOLTMessageBoxButtons::fbYesNo, DefaultButton, HelpContext, ZOLTSoundOn(),
                     GetFormHandler()) == TZOLTMessageBoxResult::frYes;
}

// Compared as the server's unique index compares them: trimmed, in any case.
bool TfrmPatientEditor::ChartNumberTaken(const QString &ChartNumber) {
    // Asks the database, so it also sees numbers saved from other windows and sessions.
    // SaveChanges calls it a second time after a failed commit, to find out who holds the number.
    TZOLTAbstractQuery Query;
    // Leaving out the person's own row lets him keep his number in another spelling, such as a100
    // for A100.
    Query.SQL()->SetText(QStringLiteral(
        "SELECT LastName, FirstName, MiddleName, PatientID, ChartNumber FROM Patients WHERE "
        "PatientID <> :PatientID AND UPPER(TRIM(ChartNumber)) = :ChartNumber"));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID());
    // Brings the entry into the form the SQL side has: " a100 " becomes "A100" and meets a stored
    // "a100".
    Query.ParamByName(QStringLiteral("ChartNumber"))->SetAsString(ChartNumber.trimmed().toUpper());
    Query.Open();
    if (Query.Eof())
        return false;
    const QString Holder =
        Query.FieldByName(QStringLiteral("LastName"))->AsString() + QStringLiteral(", ") +
        Query.FieldByName(QStringLiteral("FirstName"))->AsString() + QStringLiteral(" ") +
        Query.FieldByName(QStringLiteral("MiddleName"))->AsString();
    // The message and the focus are dealt with here, so a caller has nothing more to do than stop.
    PatientProblem(
        PeText("The chart number you entered is already used by %1.  Please pick a unique chart "
               "number or change the chart number of the patient who is using the chart number "
               "you are trying to enter.")
            .arg(Holder),
        QString(), QString(), GetFormHandler());
    // The edit may be hidden or disabled at this moment, and then it cannot take the focus.
    if (edtChartNumber->CanFocus())
        edtChartNumber->SetFocus();
    return true;
}

// Stops at the first problem and leaves the user at the control concerned. Some checks refuse
// outright; the provider, mailing address and main phone are questions that a Yes lets pass.
bool TfrmPatientEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Brings the text of the control being edited into its field. Without it, the value typed last
    // would be judged by its former content.
    if (cdsMain->State() == TDataSetState::dsEdit || cdsMain->State() == TDataSetState::dsInsert)
        cdsMain->UpdateRecord();
    auto Field = [this](const char *Name) { return cdsMain->FieldByName(QLatin1String(Name)); };
    // Turns to the page first, as a balloon has to point at a visible control. It answers false in
    // each case, so that a check can end with "return Issue(...)". A Tab of -1 leaves the page
    // alone, as for the names in the header, which show on all pages.
    auto Issue = [this](QWidget *At, const QString &Message, int Tab = -1,
                        const QString &HelpCap = QString(), const QString &HelpJump = QString()) {
        if (Tab >= 0)
            pgcMain->setCurrentIndex(Tab);
        IssueAtControl(At, PatientProblemCaption(), Message,
                       TZOLTFormUserNotificationType::untError, TZOLTBalloonHintPos::hpAuto,
                       QString(), QString(), HelpCap, HelpJump);
        return false;
    };
    const QString Chart = Field("ChartNumber")->AsString();
    // A blank number is allowed, and one that has not changed since loading is not looked up
    // again.
    if (!Chart.trimmed().isEmpty() && Chart != OldChartNum && ChartNumberTaken(Chart))
        return false;
    if (Field("LastName")->AsString().trimmed().isEmpty())
        return Issue(
            edtLastName,
            PeText("The patient's last name cannot be blank.  Please enter a value for it."));
    if (Field("FirstName")->AsString().trimmed().isEmpty())
        return Issue(
            edtFirstName,
            PeText("The patient's first name cannot be blank.  Please enter a value for it."));
    if (Field("DoctorID")->IsNull()) {
        // The page is turned before the question, so the user has the empty field in view while he
        // answers.
        pgcMain->setCurrentIndex(0);
        if (!Question(
                PeText("There is no default provider selected for this person.  It is highly "
                       "recommended to select a provider for the person.  Are you sure you do "
                       "not want to select a provider?"),
                1, 0))
            return Issue(fraDoctor,
                         PeText("There is no default provider selected for this person.  "
                                "It is highly recommended to select a provider for the "
                                "person."));
    }
    // Unlike the provider, a missing fee schedule cannot be passed over with a Yes.
    if (Field("FeeScheduleID")->IsNull())
        return Issue(fraFeeSchedule,
                     PeText("There is no fee schedule selected for this patient.  Please select a "
                            "fee schedule."),
                     0, PeText("For more information on fee schedules, click here..."),
                     QStringLiteral("FeeSchedules"));
    if (Field("Sex")->AsString().trimmed().isEmpty()) {
        // The result is not returned directly, because the list drops down afterwards, and it can
        // do so only once Issue has turned to its page.
        Issue(cbxSex,
              PeText("The patient's sex cannot be blank.  Please pick a value from the list."), 0);
        cbxSex->showPopup();
        return false;
    }
    if (Field("BirthDate")->IsNull())
        return Issue(dtpBirthDate,
                     PeText("Birth date cannot be blank.  Please enter a value for it."), 0);
    // The fraction of a TDateTime is the time of day, so both sides are cut to whole days. With
    // today at 45000, a birth date of 45000.6 counts as 45000 and passes; 45001 is refused.
    if (std::floor(double(Field("BirthDate")->AsDateTime())) > std::floor(double(Date())))
        return Issue(dtpBirthDate,
                     PeText("The patient's birth date cannot be greater than today's date.  Please "
                            "enter a valid date earlier than today."),
                     0);
    // This setting covers the employment history as well as the insurance, and with it on an empty
    // list is refused. PatientWarnNoAddress further down only leads to a question.
    const bool WarnNoInsurance = ZOLTConfigItemOn(QStringLiteral("PatientWarnNoInsurance"));
    if (WarnNoInsurance && cdsEmployment->RecordCount() == 0)
        return Issue(btnEmploymentAdd,
                     PeText("There is no employment history for this person.  You must specify an "
                            "employment history, even if the person is unemployed."),
                     1);
    // Counts the rows in the frame's own data set, so a period added but not yet saved is enough.
    if (WarnNoInsurance && fraInsurance->cdsPatInsHi->RecordCount() == 0)
        return Issue(fraInsurance,
                     PeText("There is no insurance history for this person.  You must specify an "
                            "insurance history, even if the person is uninsured."),
                     1);
    const bool WarnNoAddress = ZOLTConfigItemOn(QStringLiteral("PatientWarnNoAddress"));
    // Entries adds the person's rows and those of the responsible party, as either can be chosen.
    // Entries without a choice always lead to a question; no entries do so only under
    // PatientWarnNoAddress. With no address of his own, two of the responsible party and
    // MailingAddressID 0, the sum is 2 and the user is asked about the missing choice.
    auto ListCheck = [&](int Entries, const char *Reference, const QString &NoneChosen, int Help,
                         const QString &NoEntries, QPushButton *AddButton) {
        QString Ask;
        int Context = 0;
        if (Entries > 0 && Field(Reference)->AsInteger() <= 0) {
            Ask = NoneChosen;
            Context = Help;
        } else if (Entries == 0 && WarnNoAddress) {
            Ask = NoEntries;
        }
        // Either there was nothing to ask or the user said Yes, and the save may go on. After a No
        // he is taken to the first page, with the focus on the add button if that is shown.
        if (Ask.isEmpty() || Question(Ask, 2, Context))
            return true;
        pgcMain->setCurrentIndex(0);
        if (AddButton->isVisibleTo(this))
            AddButton->setFocus();
        return false;
    };
    if (!ListCheck(
            cdsAddresses->RecordCount() + cdsRespAddresses->RecordCount(), "MailingAddressID",
            PeText("You have not selected a mailing addresses for this patient.  The patient "
                   "must have a mailing address for insurance claims and mailing "
                   "statements.  Are you sure you don't want to select a mailing address "
                   "(click Help for more information)?"),
            967,
            PeText("You have not added any addresses to this patient.  The patient must have "
                   "a mailing address for insurance claims and mailing statements.  Are you "
                   "sure you don't want to add an address?"),
            btnAddressAdd))
        return false;
    if (!ListCheck(
            cdsPhones->RecordCount() + cdsRespPhones->RecordCount(), "MainPhoneID",
            PeText("You have not selected a main phone number for this patient.  The patient "
                   "must have a main phone number for insurance claims and aging reports.  "
                   "Are you sure you don't want to select a main phone number (click Help "
                   "for more information)?"),
            968,
            PeText("You have not added any phone numbers to this patient.  The patient must "
                   "have a main phone number for insurance claims and aging reports.  Are "
                   "you sure you don't want to add a phone number?"),
            btnPhoneAdd))
        return false;
    // The opposite case, a date without the mark, is not refused here: SaveChanges clears the
    // date.
    if (IsTrueFlag(Field("Deceased")) && Field("DeceasedDate")->IsNull())
        return Issue(dtpDeceasedDate,
                     PeText("The patient has been marked as deceased but there is no date "
                            "associated with the death.  Please enter a date."),
                     0);
    return true;
}

void TfrmPatientEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // The lines below may write fields, which needs the row in an edit state even if the user
    // changed nothing but a child list.
    ZOLTDBLib::EditMode(cdsMain);
    if (FComments)
        FComments->SaveToField();
    if (!IsTrueFlag(cdsMain->FieldByName(QStringLiteral("Deceased"))) &&
        !cdsMain->FieldByName(QStringLiteral("DeceasedDate"))->IsNull())
        cdsMain->FieldByName(QStringLiteral("DeceasedDate"))->Clear();
    // A save that failed at the commit left the new row posted: it is still an addition.
    const bool Adding = OldRespPatientID < 0;
    const std::int32_t ID = PatientID();
    const std::int32_t NewResp = FRespPatientID;
    // Going from 7 to 0 is a change. An addition counts as one in each case, since it starts from
    // -1 and a new party is 0 or more, so a new person gets his balances computed too.
    const bool RespChanged = NewResp != OldRespPatientID;
    // Read before the save, for the lookup after a failed commit and as the new OldChartNum after
    // a good one.
    const QString Chart = cdsMain->FieldByName(QStringLiteral("ChartNumber"))->AsString();
    {
        TZOLTTransaction Transaction;
        // The log entry is optional at each step: with the setting off, or without globals, login
        // or log, it is left out and the save goes on.
        if (ZOLTConfigItemOn(Adding ? QStringLiteral("LogAdds") : QStringLiteral("LogEdits")))
            if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
                if (TZOLTLogging *Log = Globals->Login->Log())
                    Log->AddLogEntry(
                        Adding ? 1 : 2, Globals->Login->UserName, ID,
                        PeText("Patient / Non-Patient: ") + QString::number(ID) +
                            QStringLiteral(" - ") +
                            BuildPatientName(
                                cdsMain->FieldByName(QStringLiteral("FirstName"))->AsString(),
                                cdsMain->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                cdsMain->FieldByName(QStringLiteral("LastName"))->AsString(),
                                QString()));
        // The person's row first: the child rows refer to it, and the database checks that row
        // by row.
        cdsMain->Post();
        try {
            // Post has only put the row into the client data set; this call sends it to the
            // database.
            ZOLTAdminApplyInTransaction({cdsMain});
        } catch (const Exception &) {
            throw Exception(cdsMain->Name() + QStringLiteral(": Could not post records!"));
        }
        // The array gives the order in which the lists are applied. Those of the responsible party
        // are included, so changes in his addresses and phones held here are stored with this
        // save.
        const std::pair<TClientDataSet *, const char *> Children[] = {
            {cdsAddresses, "Could not post address records"},
            {cdsRespAddresses, "Could not post responsible address records"},
            {cdsPhones, "Could not post phone records"},
            {cdsRespPhones, "Could not post responsible phone records"},
            {cdsEmployment, "Could not post Employment History records"},
            {cdsCards, "Could not post Additional Card records"},
            {cdsRaces, "Could not post Patient Race records"}};
        // The first list that fails raises, and the later ones are not tried.
        for (const auto &[Data, Message] : Children)
            ApplyChildList(Data, PeText(Message));
        try {
            // Insurance rows are stored for this ID, so they too have to come after the person's
            // row.
            SavePatientInsurance(*fraInsurance, ID);
        } catch (const Exception &E) {
            throw Exception(PeText("Could not post Insurance records") + QStringLiteral(": ") +
                            E.Message());
        }
        if (fraCustomFields)
            fraCustomFields->Save();
        // Inside the transaction and after the person's row, so the appointment does not come to
        // point to a person who was not stored.
        if (FExistingApptID > 0) {
            TZOLTAbstractQuery Link;
            Link.SQL()->SetText(QStringLiteral(
                "UPDATE Appt SET PatientID = :PatientID WHERE AppointmentID = :AppointmentID"));
            Link.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(ID);
            Link.ParamByName(QStringLiteral("AppointmentID"))->SetAsInteger(FExistingApptID);
            Link.ExecSQL();
        }
        try {
            Transaction.Commit();
        } catch (const Exception &E) {
            // Another session took the number since the check.
            if (E.Message().contains(QStringLiteral("PatientsChartNumber")) ||
                E.Message().contains(QStringLiteral("Patients.ChartNumber"))) {
                // Looks for the holder and names him to the user. If nobody has the number, the
                // cause lies elsewhere and the exception goes on as it came.
                if (!ChartNumberTaken(Chart))
                    throw;
                SaveFailed();
                // The record stays open for another number and a second try. The return leaves the
                // Old values and FExistingApptID as they were, so an addition is still one at the
                // next save and still links its appointment.
                ZOLTDBLib::EditMode(cdsMain);
                return;
            }
            throw;
        }
    }
    // Copied because OldRespPatientID is overwritten two lines further on, while the balances
    // still need the former party.
    const std::int32_t OldResp = OldRespPatientID;
    // From here on the window holds a stored record: the next save is an edit, compares with these
    // values and links no appointment.
    OldChartNum = Chart;
    OldRespPatientID = NewResp;
    FExistingApptID = 0;
    // After the commit: a failure here is reported, and what was saved stays.
    if (RespChanged) {
        TAccounting Accounting;
        // Moving a person changes two families. If 12 goes from 7 to 9, the balances of 7 and 9
        // are computed here and that of 12 below; the values 0 and -1 name nobody and are skipped.
        for (const std::int32_t Person : {OldResp, NewResp})
            if (Person > 0)
                Accounting.UpdateSinglePatientBalance(Person);
        Accounting.UpdateSinglePatientBalance(ID);
    }
    TPatientSvcClient Client;
    Client.PatientSvc->LegacyADTUpdate(ID);
    // Sent last, so a window that reads the person again on this message finds the committed data.
    SendPatientMessage(this, 3, ID);
}

void TfrmPatientEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                    TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    const std::int32_t Person = std::int32_t(Param1);
    // The responsible party counts as well, since his addresses and phones are listed here too.
    // The test for > 0 keeps a message without a person from matching a self-responsible record,
    // whose FRespPatientID is 0.
    const bool Ours = Person > 0 && (Person == PatientID() || Person == FRespPatientID);
    // The small editors changed the lists in memory: drawn again, never read back, which would
    // drop what is not saved yet.
    if (Msg == 26 && Ours) {
        RefreshAddresses();
    } else if (Msg == 27 && Ours) {
        RefreshPhones();
    } else if (Msg == 28 && Person == PatientID()) {
        FillEmployment();
    } else if (Msg == 58 && Person == PatientID()) {
        FillEmployment();
    } else if (Msg == 177 && Person == PatientID()) {
        FillCards();
    } else if (Msg == 44 && Person > 0 && Person == PatientID()) {
        // DeletePatient sends 44 once the person's rows are gone, so there is nothing left to save
        // and the edit is given up. The test for > 0 keeps a window without a record, whose ID is
        // 0, from reacting.
        Cancel(true);
    }
}

// -- opening

bool AddPatientMDI(QWidget *ParentForm) {
    return AddPatientByObjectMDI(nullptr, ParentForm);
}

// Opens a new window at each call and does not look for an open one as EditPatientMDI does, since
// two additions are two different persons.
bool AddPatientByObjectMDI(const TNewPatient *NewPat, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmPatientEditor>(&Application());
    return OpenPatientWindow(Editor, [&] { return Editor->Add(NewPat, ParentForm); });
}

bool EditPatientMDI(std::int32_t PatientID, QWidget *ParentForm) {
    // Two windows on one person would hold separate unsaved copies of the same rows, and the later
    // save could undo the earlier. A window that already shows him is brought forward instead, and
    // that counts as success.
    if (ZOLTFormLib::BringExistingToFront(
            KVClassDetail::ClassNameOf(typeid(TfrmPatientEditor)), [&](TForm *Form) {
                auto *Editor = dynamic_cast<TfrmPatientEditor *>(Form);
                return Editor && Editor->PatientID() == PatientID;
            }))
        return true;
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmPatientEditor>(&Application());
    return OpenPatientWindow(Editor, [&] { return Editor->Edit(PatientID, ParentForm); });
}

// -- delete

namespace {

// The statement needs a :PatientID parameter and a number in its first column; other columns are
// not read. No row at all counts as 0.
int PatientRowCount(const QString &SQL, std::int32_t PatientID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(SQL);
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    Query.Open();
    return Query.Eof() ? 0 : Query.Fields()[0]->AsInteger();
}

// For statements without a result. DeletePatient calls it inside its own transaction, so the
// effect lasts only if that is committed.
void RunForPatient(const QString &SQL, std::int32_t PatientID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(SQL);
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    Query.ExecSQL();
}

} // namespace

// Asks for confirmation, looks for uses that forbid the deletion, then either deletes the person
// or sets him inactive. True covers both outcomes, so a caller cannot conclude that the row is
// gone; false means that PrepareToDelete did not agree and nothing was changed.
bool DeletePatient(std::int32_t PatientID, bool Verify, QWidget *ParentForm) {
    if (!PrepareToDelete(Verify,
                         PeText("WARNING! This will delete this patient and ALL associated "
                                "addresses, phone numbers, employment and insurance histories!") +
                             QStringLiteral("\r\r") +
                             PeText("ARE YOU SURE YOU WANT TO DELETE THIS PATIENT?"),
                         ParentForm, PatientsKey, 8))
        return false;
    const QString InUse = PeText("This patient has a transaction in the system.  This patient will "
                                 "not be deleted, but will be set to inactive, and will no longer "
                                 "appear in patient lists for selection.");
    const QString Explanation =
        PeText("If this patient was removed, all financial information related to this patient "
               "would be removed also.  This would make financial information inaccurate.  ") +
        PeText("If you need to totally remove this patient from the system, remove ALL the "
               "patient's transactions, change all patients that this patient is responisble for, "
               "then delete the patient.");
    // A query that counts uses, with the text shown when it finds some. Explained adds the long
    // explanation about financial information, which does not fit a case that is about insurance
    // links.
    struct TCheck {
        const char *SQL;
        QString Message;
        bool Explained;
    };
    // The dependants are counted without the person's own row, because a head of family may be
    // stored with his own ID. The last query finds coverage periods of other people that use a
    // policy this person holds; his own periods do not count, as they are deleted with him.
    const TCheck Checks[] = {
        {"SELECT COUNT(*) AS Found FROM Trans WHERE PatientID = :PatientID", InUse, true},
        {"SELECT COUNT(*) AS Found FROM ChEncntr WHERE PatientID = :PatientID", InUse, true},
        {"SELECT COUNT(*) AS Found FROM Appt WHERE PatientID = :PatientID", InUse, true},
        {"SELECT COUNT(*) AS Found FROM Patients WHERE ResponsiblePatientID = :PatientID AND "
         "PatientID <> :PatientID",
         PeText("This patient has responsible patients in the system.  This patient will not be "
                "deleted, but will be set to inactive, and will no longer appear in patient lists "
                "for selection."),
         true},
        {"SELECT COUNT(*) AS Found FROM PatInsLi l JOIN PatInsHi h ON h.PatientInsuranceHistoryID "
         "= l.PatientInsuranceHistoryID JOIN PatIns p ON p.PatientInsuranceID = "
         "l.PatientInsuranceID WHERE p.PatientID = :PatientID AND h.PatientID <> :PatientID",
         PeText("This person's insurance is in use by another patient or non-patient.  To delete "
                "this person you must delete the links to this person's insurance."),
         false}};
    bool Used = false;
    // Goes through all the checks and does not stop at the first hit, so the user learns of each
    // obstacle in one go, with a box for each. This happens before the transaction begins, which
    // is therefore not held open while a box waits for an answer.
    for (const TCheck &Check : Checks) {
        if (PatientRowCount(QLatin1String(Check.SQL), PatientID) <= 0)
            continue;
        Used = true;
        AppMsgBox(PatientProblemCaption(), PatientProblemCaption(), Check.Message,
                  Check.Explained ? PeText("Explanation") : QString(),
                  Check.Explained ? Explanation : QString(), TZOLTMessageBoxKind::fkError,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
    }
    {
        TZOLTSearchWaitCursor Wait;
        TZOLTTransaction Transaction;
        if (Used) {
            // The row and its child rows stay, so the records found above keep their person.
            RunForPatient(
                QStringLiteral("UPDATE Patients SET PatientInactive = 'T' WHERE PatientID = "
                               ":PatientID"),
                PatientID);
        } else {
            // Read before the deletions, because the row that tells which balances to remove is
            // itself deleted at the end.
            TZOLTAbstractQuery Row;
            Row.SQL()->SetText(QStringLiteral(
                "SELECT ResponsiblePatientID FROM Patients WHERE PatientID = :PatientID"));
            Row.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
            Row.Open();
            const std::int32_t Responsible = Row.Eof() ? 0 : Row.Fields()[0]->AsInteger();
            // The result is closed before the statements that delete the row it was read from.
            Row.Close();
            const bool SelfResponsible = Responsible == 0 || Responsible == PatientID;
            // The rows that refer to the person go first: the database checks each statement.
            // Only the policies he holds go; a link of his to somebody else's policy leaves it.
            for (const char *SQL :
                 {"DELETE FROM PatInsLi WHERE PatientInsuranceHistoryID IN (SELECT "
                  "PatientInsuranceHistoryID FROM PatInsHi WHERE PatientID = :PatientID)",
                  "DELETE FROM PatInsHi WHERE PatientID = :PatientID",
                  "DELETE FROM PatIns WHERE PatientID = :PatientID",
                  "DELETE FROM PatAddr WHERE PatientID = :PatientID",
                  "DELETE FROM PatFone WHERE PatientID = :PatientID",
                  "DELETE FROM PatEmpHi WHERE PatientID = :PatientID",
                  "DELETE FROM PatientRaces WHERE PatientID = :PatientID",
                  "DELETE FROM PATCARDS WHERE PatientID = :PatientID",
                  "DELETE FROM PATALERTSHOW WHERE PATIENTALERTID IN (SELECT PatientAlertID "
                  "FROM PATALERT WHERE PatientID = :PatientID)",
                  "DELETE FROM PATALERT WHERE PatientID = :PatientID",
                  "DELETE FROM WEBPATIENT WHERE PATIENTID = :PatientID",
                  "DELETE FROM CustFldV WHERE ParentID = :PatientID AND CustomFieldDefID IN "
                  "(SELECT CustomFieldDefID FROM CustFldT WHERE CustomFieldDefTypeID = 2)"})
                RunForPatient(QLatin1String(SQL), PatientID);
            // A self-responsible person also holds the family balance, so all his balance rows go.
            // For somebody with a responsible party the deletion is limited to type P, his own
            // balance.
            RunForPatient(
                SelfResponsible
                    ? QStringLiteral("DELETE FROM Balance WHERE PatientID = :PatientID")
                    : QStringLiteral("DELETE FROM Balance WHERE PatientID = :PatientID AND "
                                     "BalanceType = 'P'"),
                PatientID);
            // Last of all, when no child row deleted above refers to the person any more.
            RunForPatient(QStringLiteral("DELETE FROM Patients WHERE PatientID = :PatientID"),
                          PatientID);
        }
        // A statement that raises does not get this far, so a half-finished deletion is not
        // committed.
        Transaction.Commit();
    }
    // After a deletion, 44 makes an editor open on this person give up its edit. An inactive
    // person still exists, so the message is 3, the same as after a save.
    SendPatientMessage(nullptr, Used ? 3 : 44, PatientID);
    return true;
}

// -- registrations

namespace {

class TAddPatientWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    // Called from outside any window, so there is no parent to pass. The text argument is not
    // used.
    void Execute(const QString &) override { AddPatientMDI(nullptr); }
};

// The user's settings the editor's checks read.
class TPatientEditorConfigItems : public TZOLTInterfacedObject,
                                  public IZOLTPlugInItemIntf,
                                  public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    void Execute(const QString &) override {
        TZOLTGlobals *Globals = ZOLTGlobals();
        if (!Globals || !Globals->Login)
            return;
        // A login without the users' list has nowhere to keep them.
        TZOLTDataList *Users =
            Globals->Login->ConfigList().FindByConfigName(QStringLiteral("Users"));
        if (!Users)
            return;
        // CheckValidity reads these two settings by name through ZOLTConfigItemOn, so the spelling
        // has to be the same in both places.
        Users->AddConfigItem(QStringLiteral("PatientWarnNoInsurance"), true);
        Users->AddConfigItem(QStringLiteral("PatientWarnNoAddress"), true);
    }
};

// Registers two items: the command for adding a person, with a title and a picture, and the
// settings, which carry neither.
const TZOLTPlugInRegistrar PatientEditorItems([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QStringLiteral("9705C1D232EE4995BDF1BB9BAD1DDEAC");
    Item->Title = QStringLiteral("Add Patient / Non-Patient");
    // If the picture is not found, Bitmap stays empty and the item is registered all the same.
    if (const QImage Image = ZOLTResImage(QStringLiteral("PatientSmall")); !Image.isNull())
        Item->Bitmap = std::make_unique<QImage>(Image);
    // The item is handed over and must not be used afterwards. The function beside it makes a new
    // wrapper at each call, so callers share no object.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TAddPatientWrapper>());
    });

    auto Config = std::make_unique<TZOLTPlugInItem>();
    Config->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::ConfigItems);
    Config->Index = QStringLiteral("BFA45E071AD14672BB0CBAC058601C73");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Config), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TPatientEditorConfigItems>());
    });
});

// A person chosen for the insurance frame, synchronously: the manager runs modally.
class TInsuranceFrameSelection final : public TZOLTInterfacedObject,
                                       public IZOLTSearchSelectResult,
                                       public IZOLTSearchCheckValidity {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult, IZOLTSearchCheckValidity)
public:
    // The check answers with the reason for a refusal, or with an empty text to accept the person.
    // Without a check, anybody can be chosen.
    explicit TInsuranceFrameSelection(std::function<QString(std::int32_t)> ACheck)
        : FCheck(std::move(ACheck)) {}
    void ZOLTSearchSelectResult(TForm *, const Variant &ID, bool, TZOLTSearchCancel &) override {
        Chosen = ID.AsInteger();
    }
    void ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) override {
        auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
        if (!Manager || !FCheck)
            return;
        const QString Refusal = FCheck(Manager->PatientID());
        if (Refusal.isEmpty())
            return;
        PatientProblem(Refusal, QString(), QString(), nullptr);
        Valid = false;
    }
    // Stays 0 when the window closes without a choice, which is what SelectPatientModally then
    // returns.
    std::int32_t Chosen = 0;

private:
    std::function<QString(std::int32_t)> FCheck;
};

std::int32_t SelectPatientModally(QWidget *ParentForm,
                                  const std::function<QString(std::int32_t)> &Check) {
    // The pointer keeps the object alive, as the manager is given bare pointers to it. It has to
    // outlast Select and still be there when Chosen is read.
    TInterfacePtr<TInsuranceFrameSelection> Selection(
        NewInterfaced<TInsuranceFrameSelection>(Check));
    // Chosen has to be final once Select is over. SelectResponsibleClick can do with the sim-modal
    // form, because its result arrives through a callback and nothing is read after the call.
    auto *Manager = TfrmZOLTForm::CreateAppModal<TfrmPatientManager>(&Application());
    OpenPatientWindow(Manager, [&] {
        return Manager->Select(ParentForm, Selection.get(), false, false, Selection.get());
    });
    return Selection->Chosen;
}

// The windows other units open while this one is loaded.
class TPatientWindowsRegistrar {
public:
    TPatientWindowsRegistrar() {
        CommonNotificationsPatientWindows().EditPatientMDI = [](int PatientID) {
            EditPatientMDI(PatientID, nullptr);
        };
        // The insurance frame reaches the search and the editor through these entries and so does
        // not have to know this unit. The one registered here returns 0 for no choice.
        PatientInsuranceWindows().SelectPatient = &SelectPatientModally;
        PatientInsuranceWindows().EditPatient = [](std::int32_t PatientID, QWidget *ParentForm) {
            EditPatientMDI(PatientID, ParentForm);
        };
        try {
            ZOLTPermissionsMasterList()->AddPermissionModify(
                PatientsKey, QStringLiteral("Patient / Non-Patient"));
        } catch (const Exception &E) {
            // The failure is only logged, because an exception leaving the constructor of a static
            // object would end the program during start-up. The entries set above remain in force.
            qWarning("%s", qPrintable(E.Message()));
        }
    }
    // Takes back what the constructor registered, so that no entry goes on pointing to code of
    // this unit once it is unloaded.
    ~TPatientWindowsRegistrar() {
        ZOLTPermissionsMasterList()->RemovePermission(PatientsKey);
        CommonNotificationsPatientWindows().EditPatientMDI = nullptr;
        PatientInsuranceWindows().SelectPatient = nullptr;
        PatientInsuranceWindows().EditPatient = nullptr;
    }
};

// The single instance. Its construction and destruction tie the registrations to the time this
// unit is loaded.
const TPatientWindowsRegistrar PatientWindowsRegistrar;

} // namespace
