/*
 * Edits one vaccination record of a patient: opened on a new or a stored record, it binds the
 * fields to controls, fills in what follows from a chosen vaccine, and writes the record together
 * with its statement rows. The constructor declares the tables and builds the controls; NewRecord
 * gives a new record its starting values and OpenDatasets loads what depends on the record. From
 * then on DataChanged directs field changes to the vaccine, lot and route handling. FLoading is
 * shared by all of these and marks writes made by the code, so that they are not taken for the
 * user's. SaveChanges derives the comments flag, applies both tables in one call and announces the
 * result only when neither has changes left.
 */
#include "uVaccinationEditor.h"

#include "Vaccination.Include.Shared.h"
#include "Vaccine.Include.Shared.h"
#include "uVaccineRecordKinds.h"
#include "uVaccineSelectDataFrame.h"
#include "uVaccineSvcClient.h"
#include "uVaccineVISGrid.h"

#include "uCommonSelectDataFrames.h"
#include "uPatientLib.h"
#include "uPatientManager.h"
#include "uPracticeSelectDataFrames.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTForm.h"
#include "uZOLTLib.h"
#include "uZOLTSharedResourceStrings.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "uZOLTMessageInclude.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

// The runtime class entry names TfrmKelvaEditorDA as the parent, which must stay in step with the
// base that the constructor and the inherited calls below use.
KV_DEFINE_CLASS(TfrmVaccinationEditor, TfrmKelvaEditorDA)

namespace {

// Looks the text up under one translation context; a text without a translation comes back as
// written. Renaming the context would detach the existing translations.
QString VnText(const char *Source) {
    return QCoreApplication::translate("uVaccinationEditor", Source);
}

// Names the key in tblMain and also the column of tblVIS that ties a statement row to its
// vaccination, so both tables depend on this one spelling.
const QString VaccinationIDField = QStringLiteral("VACCINATIONID");

// The record's fields as the server's "VaccinationEditor" has them.
const struct {
    const char *Name;
    TFieldType Type;
    // Character length for the string fields; the other types carry 0.
    int Size;
} VaccinationFields[] = {
    {"VACCINATIONID", TFieldType::ftString, 32},
    {"VACCINEID", TFieldType::ftString, 32},
    {"PATIENTID", TFieldType::ftInteger, 0},
    {"PATFIRSTNAME", TFieldType::ftString, 15},
    {"PATMIDDLENAME", TFieldType::ftString, 15},
    {"PATGOBYNAME", TFieldType::ftString, 15},
    {"PATLASTNAME", TFieldType::ftString, 20},
    {"PATIENTGENERATION", TFieldType::ftString, 5},
    {"DOCTORID", TFieldType::ftInteger, 0},
    {"LOCATIONID", TFieldType::ftInteger, 0},
    {"ENCOUNTERID", TFieldType::ftString, 32},
    {"VACCINELOTID", TFieldType::ftString, 32},
    {"ADMINISTEREDBYUSERID", TFieldType::ftInteger, 0},
    {"ADMINISTRATIONDATE", TFieldType::ftDateTime, 0},
    {"ADMINISTRATIONTIME", TFieldType::ftDateTime, 0},
    {"VACCINATIONROUTE", TFieldType::ftString, 1},
    {"VACCINATIONSITE", TFieldType::ftString, 1},
    {"PASTVACCINATION", TFieldType::ftString, 1},
    {"VISDATE", TFieldType::ftDateTime, 0},
    {"VACCINEAMOUNT", TFieldType::ftFloat, 0},
    {"SEQNO", TFieldType::ftInteger, 0},
    {"HASCOMMENTS", TFieldType::ftString, 1},
    {"VACCINATIONCOMMENTS", TFieldType::ftMemo, 0},
    {"REFUSED", TFieldType::ftString, 1},
    {"INFORMATIONSOURCE", TFieldType::ftString, 1},
    {"VFCELIGIBILITY", TFieldType::ftString, 1},
    {"REFUSALREASON", TFieldType::ftString, 1},
    {"PASTVARICELLAINFECTION", TFieldType::ftString, 1},
    {"VACCINATIONSTATUS", TFieldType::ftString, 1},
};

// Gives the lot table its columns and its two parameters. RefreshLotList finds columns and
// parameters by these names, so a rename has to be made in both places.
void DeclareLotFields(TDAMemDataTable *Table) {
    for (const auto &[Name, Type, Size] :
         {std::tuple{"VACCINELOTID", TFieldType::ftString, 32},
          std::tuple{"VACCINEID", TFieldType::ftString, 32},
          std::tuple{"VACCINEMANUID", TFieldType::ftString, 32},
          std::tuple{"VACCINENAME", TFieldType::ftString, 50},
          std::tuple{"VACCINEMANUNAME", TFieldType::ftString, 100},
          std::tuple{"LOTNUMBER", TFieldType::ftString, 30},
          std::tuple{"RECEIVEDDATE", TFieldType::ftDateTime, 0},
          std::tuple{"LOTQUANTITY", TFieldType::ftInteger, 0},
          std::tuple{"RECEIVEDBYUSERID", TFieldType::ftInteger, 0},
          std::tuple{"EXPIRATIONDATE", TFieldType::ftDateTime, 0}}) {
        TFieldDef &Def = Table->FieldDefs().Add(QLatin1String(Name), Type, Size);
        // qstrcmp returns 0 on a match, so the key flag lands on the lot's own ID and on no other
        // column.
        if (qstrcmp(Name, "VACCINELOTID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // Both parameters are set before every opening of the list: the vaccine whose lots are wanted,
    // and the lot the record already holds.
    Table->Params().Add(QStringLiteral("VACCINEID"));
    Table->Params().Add(QStringLiteral("VACCINELOTID"));
}

// A code box filled from one of the vaccine constant lists: codes stored, captions shown.
TKelDBIDComboBox *NewCodeBox(TComponent *Owner, TDataSource *Source, const char *Name,
                             const char *Field, const TZOLTConstItemList &List) {
    // FillList yields two parallel lists, a code and its caption at the same index. Sorting or
    // filtering one of them alone would show the wrong caption for a stored code.
    auto *Box = new TKelDBIDComboBox(Owner);
    Box->SetName(QLatin1String(Name));
    TStringList Codes, Captions;
    List.FillList(Codes, Captions);
    Box->SetItems(&Codes);
    Box->SetShowItems(&Captions);
    Box->SetDataSource(Source);
    Box->SetDataField(QLatin1String(Field));
    return Box;
}

} // namespace

// Opens a new window with no parent form for a vaccination that starts with the given patient,
// encounter, provider and location. NewRecord leaves out an empty encounter ID and any number that
// is 0 or less.
void uVaccinationEditor::AddVaccination(std::int32_t APatientID, const QString &APatientName,
                                        const QString &AEncounterID, int ADoctorID, int ALocationID,
                                        IEncounterPlanCallback *ACallback) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmVaccinationEditor>(&Application());
    Editor->Add(APatientID, APatientName, AEncounterID, ADoctorID, ALocationID, nullptr, ACallback);
}

// Needs just the record's ID: OpenDatasets takes the patient and the other choices from the loaded
// record.
void uVaccinationEditor::EditVaccination(const QString &VaccinationID,
                                         IEncounterPlanCallback *ACallback) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmVaccinationEditor>(&Application());
    Editor->Edit(VaccinationID, nullptr, ACallback);
}

// The order matters: the tables come first because the statement grid is built on tblVIS, then the
// controls, and last the field map and the change handler, which use those controls.
TfrmVaccinationEditor::TfrmVaccinationEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(VnText("Vaccination"));
    svcMain->SetServiceName(QStringLiteral("VaccineSvc"));
    tblMain->SetLogicalName(QStringLiteral("VaccinationEditor"));
    for (const auto &Field : VaccinationFields) {
        TFieldDef &Def =
            tblMain->FieldDefs().Add(QLatin1String(Field.Name), Field.Type, Field.Size);
        if (QLatin1String(Field.Name) == VaccinationIDField)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // The key field named here has to be the one flagged pfInKey above.
    SetKeyField(VaccinationIDField);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));

    // Holds the statements recorded with this vaccination. It shares rdaMain with tblMain, which
    // lets SaveChanges apply both in one call.
    tblVIS = new TDAMemDataTable(this);
    tblVIS->SetName(QStringLiteral("tblVIS"));
    tblVIS->SetLogicalName(QStringLiteral("VaccinationVIS"));
    tblVIS->SetRemoteDataAdapter(rdaMain);
    TVaccineVISGrid::DeclareFields(tblVIS, QStringLiteral("VACCINATIONVISID"), VaccinationIDField);
    // Holds the statements that belong to a vaccine by default. RebuildVISList copies from it into
    // tblVIS; it is never handed to ApplyUpdates.
    tblDefaultVIS = new TDAMemDataTable(this);
    tblDefaultVIS->SetName(QStringLiteral("tblDefaultVIS"));
    tblDefaultVIS->SetLogicalName(QStringLiteral("VaccineVIS"));
    tblDefaultVIS->SetRemoteDataAdapter(rdaMain);
    TVaccineVISGrid::DeclareFields(tblDefaultVIS, QStringLiteral("VACCINESVISID"),
                                   QStringLiteral("VACCINEID"));
    // Read by RefreshLotList and closed again straight away; the lot box works from lists copied
    // out of it.
    tblLots = new TDAMemDataTable(this);
    tblLots->SetName(QStringLiteral("tblLots"));
    tblLots->SetLogicalName(QStringLiteral("VaccineLotList"));
    tblLots->SetRemoteDataAdapter(rdaMain);
    DeclareLotFields(tblLots);

    // SelectPatient passes this receiver to the patient search, and the choice arrives in
    // ZOLTSearchSelectResult.
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    // Must precede the field map, which stores pointers to the controls created here.
    BuildControls();
    // Where the server's complaints about these fields show.
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTID"), bedPatient);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("VACCINEID"), fraVaccine);
    FieldToControlMapList()->Add(tblMain, dtpDate);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("VACCINELOTID"), cbxLot);
    // The lot's expiry and the route's site follow the user's choice.
    for (TKelDBIDComboBox *Box : {cbxLot, cbxRoute})
        VaccineWindows::WriteWhenChosen(Box);
    // Set after BuildControls because a route change reaches cbxSite and lblSite through
    // RouteChanged.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) { DataChanged(Field); };
    resize(760, 700);
}

TfrmVaccinationEditor::~TfrmVaccinationEditor() = default;

// Lays the window out in two columns, the administration details on the right and the rest on the
// left. The bound controls write through dsrMain, so user input reaches DataChanged as a field
// change and needs no handler per control. The patient box is the exception: it shows text set by
// ShowPatient and is changed through the search.
void TfrmVaccinationEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Columns = new QHBoxLayout(Client);
    auto *Left = new QVBoxLayout;
    auto *Right = new QVBoxLayout;
    Columns->addLayout(Left, 1);
    Columns->addLayout(Right, 1);
    const TVaccineConsts &Consts = *VaccineConsts::Instance();

    auto *grpPatient = new QGroupBox(VnText("Patient"), Client);
    auto *PatientLayout = new QVBoxLayout(grpPatient);
    bedPatient = new TZOLTButtonEdit(this);
    bedPatient->SetName(QStringLiteral("bedPatient"));
    bedPatient->setParent(grpPatient);
    bedPatient->OnButtonClick = [this] { SelectPatient(); };
    PatientLayout->addWidget(bedPatient);
    Left->addWidget(grpPatient);

    auto *grpVaccine = new QGroupBox(VnText("Vaccine"), Client);
    auto *VaccineLayout = new QHBoxLayout(grpVaccine);
    fraVaccine = TZOLTSelectDataFrame::CreateBound<TVaccineSelectDataFrame>(
        this, dsrMain, QStringLiteral("VACCINEID"));
    fraVaccine->setObjectName(QStringLiteral("fraVaccine"));
    // Only the user's choice of a vaccine is a change of vaccine.
    fraVaccine->AutoSelectIfOne = false;
    fraVaccine->setParent(grpVaccine);
    VaccineLayout->addWidget(fraVaccine, 1);
    VaccineLayout->addWidget(new QLabel(VnText("Sequence"), grpVaccine));
    spnSequence = new QSpinBox(grpVaccine);
    spnSequence->setObjectName(QStringLiteral("spnSequence"));
    // Keeps the sequence number within 0 to 999.
    spnSequence->setRange(0, 999);
    VaccineWindows::BindSpin(spnSequence, dsrMain, QStringLiteral("SEQNO"));
    VaccineLayout->addWidget(spnSequence);
    Left->addWidget(grpVaccine);

    auto *grpGeneral = new QGroupBox(VnText("General Information"), Client);
    auto *General = new QFormLayout(grpGeneral);
    dtpDate = new TKelDBDatePicker(this);
    dtpDate->SetName(QStringLiteral("dtpDate"));
    dtpDate->SetDataSource(dsrMain);
    dtpDate->SetDataField(QStringLiteral("ADMINISTRATIONDATE"));
    // The user can change the date but not empty it; CheckLotExpiry still copes with a record that
    // has none.
    dtpDate->SetAbleToClear(false);
    General->addRow(VnText("Date"), dtpDate);
    edtTime = new TZOLTDBTimeEdit(this);
    edtTime->SetName(QStringLiteral("edtTime"));
    edtTime->SetDataSource(dsrMain);
    edtTime->SetDataField(QStringLiteral("ADMINISTRATIONTIME"));
    General->addRow(VnText("Time"), edtTime);
    fraGivenBy = TZOLTSelectDataImageEditFrame::CreateBound<TUserSelectDataFrame>(
        this, dsrMain, QStringLiteral("ADMINISTEREDBYUSERID"));
    fraGivenBy->setObjectName(QStringLiteral("fraGivenBy"));
    General->addRow(VnText("Given By"), fraGivenBy);
    bbnRecordAdministration = new TKelButton(this);
    bbnRecordAdministration->SetName(QStringLiteral("bbnRecordAdministration"));
    bbnRecordAdministration->SetCaption(VnText("Record administration"));
    bbnRecordAdministration->OnClick = [this](TObject *) { RecordAdministration(); };
    General->addRow(QString(), bbnRecordAdministration);
    Left->addWidget(grpGeneral);

    auto *grpOther = new QGroupBox(VnText("Other Situations"), Client);
    auto *Other = new QGridLayout(grpOther);
    chkRefused = new QCheckBox(VnText("Refused"), grpOther);
    chkRefused->setObjectName(QStringLiteral("chkRefused"));
    VaccineWindows::BindFlagCheck(chkRefused, dsrMain, QStringLiteral("REFUSED"));
    Other->addWidget(chkRefused, 0, 0);
    cbxRefusalReason =
        NewCodeBox(this, dsrMain, "cbxRefusalReason", "REFUSALREASON", *Consts.RefusalReasons);
    Other->addWidget(cbxRefusalReason, 0, 1);
    chkPastVaccination = new QCheckBox(VnText("Past Vaccination"), grpOther);
    chkPastVaccination->setObjectName(QStringLiteral("chkPastVaccination"));
    VaccineWindows::BindFlagCheck(chkPastVaccination, dsrMain, QStringLiteral("PASTVACCINATION"));
    // Row 1, column 0, one row high and two columns wide: the flag takes the full width, as it has
    // no second control beside it.
    Other->addWidget(chkPastVaccination, 1, 0, 1, 2);
    chkPastVaricella = new QCheckBox(VnText("Past Varicella Infection"), grpOther);
    chkPastVaricella->setObjectName(QStringLiteral("chkPastVaricella"));
    VaccineWindows::BindFlagCheck(chkPastVaricella, dsrMain,
                                  QStringLiteral("PASTVARICELLAINFECTION"));
    Other->addWidget(chkPastVaricella, 2, 0, 1, 2);
    // The spare width goes to the column of the refusal reason, leaving the check boxes at their
    // natural size.
    Other->setColumnStretch(1, 1);
    Left->addWidget(grpOther);

    // The key is handed over as a function and not as a value, because no record is loaded while
    // the controls are being built. The second function marks the editor as modified when the grid
    // reports a change.
    VIS = new TVaccineVISGrid(
        VnText("VIS"), tblVIS, QStringLiteral("VACCINATIONVISID"), VaccinationIDField,
        [this] { return PKValue(); }, [this] { SetModified(true); }, this, Client);
    Left->addWidget(VIS, 1);

    auto *grpAdministration = new QGroupBox(VnText("Administration Details"), Client);
    auto *Details = new QFormLayout(grpAdministration);
    edtDosage = new TDBEdit(this);
    edtDosage->SetName(QStringLiteral("edtDosage"));
    edtDosage->SetDataSource(dsrMain);
    edtDosage->SetDataField(QStringLiteral("VACCINEAMOUNT"));
    auto *DosageLine = new QHBoxLayout;
    DosageLine->addWidget(edtDosage, 1);
    DosageLine->addWidget(new QLabel(VnText("mL"), grpAdministration));
    Details->addRow(VnText("Dosage"), DosageLine);
    cbxLot = new TKelDBIDComboBox(this);
    cbxLot->SetName(QStringLiteral("cbxLot"));
    cbxLot->SetDataSource(dsrMain);
    cbxLot->SetDataField(QStringLiteral("VACCINELOTID"));
    // Kept as a member, unlike most captions here, because RefreshLotList enables and disables it
    // together with the box.
    lblLot = new QLabel(VnText("Lot"), grpAdministration);
    Details->addRow(lblLot, cbxLot);
    cbxRoute = NewCodeBox(this, dsrMain, "cbxRoute", "VACCINATIONROUTE", *Consts.VaccinationRoute);
    Details->addRow(VnText("Route"), cbxRoute);
    cbxSite = NewCodeBox(this, dsrMain, "cbxSite", "VACCINATIONSITE", *Consts.InjectionSite);
    // Kept as a member so that RouteChanged can grey it out along with the site box.
    lblSite = new QLabel(VnText("Site"), grpAdministration);
    Details->addRow(lblSite, cbxSite);
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraProvider->setObjectName(QStringLiteral("fraProvider"));
    Details->addRow(VnText("Provider"), fraProvider);
    fraLocation = TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
        this, dsrMain, QStringLiteral("LOCATIONID"));
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    Details->addRow(VnText("Location"), fraLocation);
    cbxVFCEligibility =
        NewCodeBox(this, dsrMain, "cbxVFCEligibility", "VFCELIGIBILITY", *Consts.VFCEligibility);
    Details->addRow(VnText("VFC Elig"), cbxVFCEligibility);
    cbxInformationSource = NewCodeBox(this, dsrMain, "cbxInformationSource", "INFORMATIONSOURCE",
                                      *Consts.InformationSources);
    Details->addRow(VnText("Info Src"), cbxInformationSource);
    mmoComments = new QPlainTextEdit(grpAdministration);
    mmoComments->setObjectName(QStringLiteral("mmoComments"));
    VaccineWindows::BindMemo(mmoComments, dsrMain, QStringLiteral("VACCINATIONCOMMENTS"));
    Details->addRow(VnText("Comments"), mmoComments);
    Right->addWidget(grpAdministration, 1);
}

void TfrmVaccinationEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                   bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, VnText("vaccination"), PKValue, Verify, AParentForm);
}

// The announcement follows the server call, so an exception from the deletion leaves other windows
// untouched instead of closing an editor whose record still exists.
void TfrmVaccinationEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TVaccineSvcClient Client;
    Client.VaccineSvc->DeleteVaccination(PKValue);
    // An open editor of it closes; the plan that deleted it names its encounter itself.
    VaccineWindows::AnnounceVaccinations(nullptr, TZOLTDataChangeMessageChangeType::ctDeleted,
                                         PKValue, QString());
}

// The values are stored before the inherited Add runs, since NewRecord copies them into the fields
// and ShowPatient displays the patient. Calling the base first would start the record without
// them.
bool TfrmVaccinationEditor::Add(std::int32_t APatientID, const QString &APatientName,
                                const QString &AEncounterID, int ADoctorID, int ALocationID,
                                QWidget *AParentForm, IEncounterPlanCallback *ACallback) {
    FEncounterCallback = ACallback;
    FPatientID = APatientID;
    FPatientName = APatientName;
    FEncounterID = AEncounterID;
    FDoctorID = ADoctorID;
    FLocationID = ALocationID;
    return TfrmKelvaEditorDA::Add(AParentForm);
}

// Takes no patient or encounter: those belong to the stored record, and OpenDatasets reads the
// patient from it.
bool TfrmVaccinationEditor::Edit(const QString &ID, QWidget *AParentForm,
                                 IEncounterPlanCallback *ACallback) {
    FEncounterCallback = ACallback;
    return TfrmKelvaEditorDA::Edit(ID, AParentForm);
}

QString TfrmVaccinationEditor::NeedDataID() {
    return QStringLiteral("Vaccinations");
}

// The lower-case form is meant for use inside a sentence, giving "vaccination" for "Vaccination".
QString TfrmVaccinationEditor::NeedDataName(bool Capitalised) {
    const QString Name = VnText("Vaccination");
    return Capitalised ? Name : Name.toLower();
}

QString TfrmVaccinationEditor::NeedTableName() {
    return QStringLiteral("CHVACCINATIONS");
}

// Returns an empty string for a closed table or an unknown field as well, so callers can test for
// "nothing there" without checking the table first. A misspelt name therefore passes silently
// here, whereas code that writes uses FieldByName.
QString TfrmVaccinationEditor::FieldText(const char *Name) const {
    TField *Field = tblMain->Active() ? tblMain->FindField(QLatin1String(Name)) : nullptr;
    return Field ? Field->AsString() : QString();
}

// The inherited call comes first because the field writes below need the new row. FIsNew stays set
// until a save goes through and decides whether that save is announced as added or edited.
void TfrmVaccinationEditor::NewRecord() {
    TfrmKelvaEditorDA::NewRecord();
    FIsNew = true;
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    // The values written here are not the user's. Without the mark, setting the date would reach
    // CheckLotExpiry through DataChanged. The guard lifts it even when a write throws.
    FLoading = true;
    const auto Loaded = qScopeGuard([this] { FLoading = false; });
    // One reading of the clock serves both fields, so they cannot fall on different sides of
    // midnight. A moment of 45000.75 is stored as day 45000 and time 0.75, which is 18:00.
    const TDateTime Moment = Now();
    Field("ADMINISTRATIONDATE")->SetAsDateTime(DateOf(Moment));
    Field("ADMINISTRATIONTIME")->SetAsDateTime(TimeOf(Moment));
    // The flags start as an explicit "F" and are not left null.
    for (const char *Flag : {"PASTVACCINATION", "PASTVARICELLAINFECTION", "REFUSED"})
        Field(Flag)->SetAsString(QStringLiteral("F"));
    Field("ADMINISTEREDBYUSERID")->SetAsInteger(VaccineWindows::LoggedInUserID());
    // An empty encounter or an ID of 0 or less means that none was given; the field then stays
    // null and does not point at a record that cannot exist.
    if (!FEncounterID.isEmpty())
        Field("ENCOUNTERID")->SetAsString(FEncounterID);
    if (FPatientID > 0)
        Field("PATIENTID")->SetAsInteger(FPatientID);
    if (FLocationID > 0)
        Field("LOCATIONID")->SetAsInteger(FLocationID);
    if (FDoctorID > 0)
        Field("DOCTORID")->SetAsInteger(FDoctorID);
    ShowPatient();
}

// Brings everything that depends on the record in line with it: the selection frames, the patient,
// the statements, the lots and the administration button. FLoading is set throughout, so nothing
// done here counts as a change by the user.
void TfrmVaccinationEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    FLoading = true;
    const auto Loaded = qScopeGuard([this] { FLoading = false; });
    // Forgets the dose suggested for the previous record. Otherwise a stored dose that happened to
    // equal it would be replaced at the next change of vaccine.
    FDefaultAmount.reset();
    // Names the record's present choice to the frame as the ID to load in any case. It is a
    // generic lambda because the frames have different types; fraGivenBy comes from another frame
    // family than fraProvider.
    const auto Keep = [this](auto *Frame, const char *Field) {
        Frame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiNoInclude;
        Frame->AlwaysLoadID = FieldText(Field);
    };
    Keep(fraVaccine, "VACCINEID");
    Keep(fraProvider, "DOCTORID");
    Keep(fraLocation, "LOCATIONID");
    Keep(fraGivenBy, "ADMINISTEREDBYUSERID");
    // Requests the usual dose along with the vaccines; DefaultAmount reads it back under the same
    // ID.
    fraVaccine->CustomRequestData = QLatin1String(VaccineDataCustomDataIDs.DefaultAmount);
    // A patient in the record takes precedence over the one passed to Add. With a null or 0 in the
    // field, the patient already held is kept.
    if (TField *Patient = tblMain->FieldByName(QStringLiteral("PATIENTID"));
        !Patient->IsNull() && Patient->AsInteger() > 0) {
        FPatientID = Patient->AsInteger();
        FPatientName = ZOLTLib::BuildName(FieldText("PATFIRSTNAME"), FieldText("PATMIDDLENAME"),
                                          FieldText("PATLASTNAME"), FieldText("PATGOBYNAME"));
    }
    // The parameter is applied when the table opens, so the table is closed first and reopened for
    // this record's key.
    tblVIS->Close();
    tblVIS->Params().FindParam(VaccinationIDField)->SetValue(Variant(PKValue()));
    tblVIS->Open();
    // Called directly because DataChanged ignores notifications without a field, so a newly loaded
    // record would not set the site box by itself.
    RouteChanged();
    // With false it refreshes the lots but leaves the chosen lot, the dose and the modified state
    // alone, apart from a sole lot being filled in while the record is being edited or inserted.
    VaccineChanged(false);
    UpdateAdministrationCommand();
    ShowPatient();
}

// The route is handled before the FLoading test because it only switches controls, which must also
// be right after values are set by code. The vaccine and lot branches can write to the record or
// warn the user, so they wait for a real change.
void TfrmVaccinationEditor::DataChanged(TField *Field) {
    // No field means that the record as a whole changed; OpenDatasets deals with that case.
    if (!Field)
        return;
    const QString Name = Field->FieldName().toUpper();
    if (Name == QLatin1String("VACCINATIONROUTE"))
        RouteChanged();
    if (FLoading)
        return;
    if (Name == QLatin1String("VACCINEID"))
        VaccineChanged(true);
    else if (Name == QLatin1String("VACCINELOTID") || Name == QLatin1String("ADMINISTRATIONDATE"))
        CheckLotExpiry();
}

// Brings lot, dose and statements in line with the record's vaccine. It restores the earlier
// FLoading and does not simply clear it, because OpenDatasets calls it while its own loading is
// still under way.
void TfrmVaccinationEditor::VaccineChanged(bool ByUser) {
    const bool WasLoading = FLoading;
    FLoading = true;
    const auto Loaded = qScopeGuard([this, WasLoading] { FLoading = WasLoading; });
    const QString Vaccine = FieldText("VACCINEID");
    if (ByUser) {
        if (!tblMain->Editing())
            tblMain->Edit();
        // Emptied before RefreshLotList runs, which asks the server to include the record's
        // current lot. Left in place, the old vaccine's lot would be requested for the new
        // vaccine's list.
        tblMain->FieldByName(QStringLiteral("VACCINELOTID"))->Clear();
        // The vaccine's usual dose, unless the user entered one: an empty dosage, or the dose
        // the vaccine chosen before gave it, takes the new vaccine's.
        TField *Amount = tblMain->FieldByName(QStringLiteral("VACCINEAMOUNT"));
        // If the first vaccine gave 0.5 and the next has 1.0, an untouched 0.5 becomes 1.0, while
        // a dose of 0.3 typed by the user stays. The exact comparison works because the field was
        // set from this same number. After opening a stored record FDefaultAmount is empty, so its
        // dose is kept unless it is null.
        if (Amount->IsNull() || (FDefaultAmount && Amount->AsFloat() == *FDefaultAmount)) {
            FDefaultAmount = DefaultAmount();
            // A vaccine without a usual dose empties the field, so the previous vaccine's dose is
            // not carried over.
            if (FDefaultAmount)
                Amount->SetAsFloat(*FDefaultAmount);
            else
                Amount->Clear();
        }
    }
    RefreshLotList(Vaccine);
    // A stored record keeps the statements it was given; a new one starts from the defaults.
    if (ByUser || tblMain->State() == TDataSetState::dsInsert)
        RebuildVISList(Vaccine);
    // The check needs the expiry dates that RefreshLotList has just collected, so it comes last.
    // It is called by hand because FLoading kept the lot changes above from triggering it, which
    // also means one warning at most.
    if (ByUser) {
        SetModified(true);
        FLoading = WasLoading;
        CheckLotExpiry();
    }
}

// Yields no value when the vaccine's data holds no number, so that a missing dose is not mistaken
// for a dose of 0.
std::optional<double> TfrmVaccinationEditor::DefaultAmount() const {
    bool IsNumber = false;
    const double Amount =
        fraVaccine->CustomDataValue(QLatin1String(VaccineDataCustomDataIDs.DefaultAmount))
            .toDouble(&IsNumber);
    return IsNumber ? std::optional<double>(Amount) : std::nullopt;
}

// Rebuilds the lot box and the expiry dates together, so FLotExpiry matches the lots on offer.
// Without a vaccine both end up empty and the box is disabled.
void TfrmVaccinationEditor::RefreshLotList(const QString &VaccineID) {
    FLotExpiry.clear();
    TStringList Values, Texts;
    const bool HasVaccine = !VaccineID.isEmpty();
    cbxLot->setEnabled(HasVaccine);
    lblLot->setEnabled(HasVaccine);
    if (HasVaccine) {
        tblLots->Close();
        tblLots->Params().FindParam(QStringLiteral("VACCINEID"))->SetValue(Variant(VaccineID));
        // The record's own lot is listed even when it is no longer active.
        tblLots->Params()
            .FindParam(QStringLiteral("VACCINELOTID"))
            ->SetValue(Variant(FieldText("VACCINELOTID")));
        tblLots->Open();
        // The box stores the lot's ID and shows its number, followed by " - " and the received
        // date if there is one. CheckLotExpiry splits the text at that separator to get the number
        // back, so the two must change together.
        for (tblLots->First(); !tblLots->Eof(); tblLots->Next()) {
            const QString ID = tblLots->FieldByName(QStringLiteral("VACCINELOTID"))->AsString();
            QString Text = tblLots->FieldByName(QStringLiteral("LOTNUMBER"))->AsString();
            if (TField *Received = tblLots->FieldByName(QStringLiteral("RECEIVEDDATE"));
                !Received->IsNull())
                Text += QStringLiteral(" - ") + VaccineWindows::DateText(Received->AsDateTime());
            // A lot without an expiry date gets no entry, and CheckLotExpiry then passes over it
            // without a warning.
            if (TField *Expires = tblLots->FieldByName(QStringLiteral("EXPIRATIONDATE"));
                !Expires->IsNull())
                FLotExpiry.insert(ID, Expires->AsDateTime());
            Values.Add(ID);
            Texts.Add(Text);
        }
        tblLots->Close();
    }
    cbxLot->SetItems(&Values);
    cbxLot->SetShowItems(&Texts);
    // A sole lot is filled in for the user, but only while the record is already being edited or
    // inserted; otherwise opening it would alter it. With two lots or none the field is left as it
    // is.
    const TDataSetState State = tblMain->State();
    if ((State == TDataSetState::dsEdit || State == TDataSetState::dsInsert) && Values.Count() == 1)
        tblMain->FieldByName(QStringLiteral("VACCINELOTID"))->SetAsString(Values[0]);
}

// Replaces the vaccination's statements with the defaults of the given vaccine. Rows the user had
// added or changed are lost, so callers decide beforehand whether that is wanted.
void TfrmVaccinationEditor::RebuildVISList(const QString &VaccineID) {
    VIS->SetControlsEnabled(false);
    // The guard also covers the early return below, and a read-only editor keeps its grid
    // disabled.
    const auto Enable = qScopeGuard([this] { VIS->SetControlsEnabled(!ReadOnly()); });
    // Finishes a row still being edited before the rows are removed.
    if (tblVIS->Editing())
        tblVIS->Post();
    // Deleted, not dropped: the stored statements go on save.
    while (!tblVIS->IsEmpty()) {
        // Goes back to the first row each time, so the loop does not depend on where a deletion
        // leaves the cursor; it ends when no row is left.
        tblVIS->First();
        tblVIS->Delete();
    }
    // With no vaccine the old statements are gone and nothing replaces them.
    if (VaccineID.isEmpty())
        return;
    tblDefaultVIS->Close();
    tblDefaultVIS->Params().FindParam(QStringLiteral("VACCINEID"))->SetValue(Variant(VaccineID));
    tblDefaultVIS->Open();
    const QString Key = PKValue();
    for (tblDefaultVIS->First(); !tblDefaultVIS->Eof(); tblDefaultVIS->Next()) {
        tblVIS->Append();
        // The row gets an ID of its own and this vaccination's key. The ID of the default row is
        // not copied, because several vaccinations may start from the same defaults.
        tblVIS->FieldByName(QStringLiteral("VACCINATIONVISID"))->SetAsString(NeedNewStringID());
        tblVIS->FieldByName(VaccinationIDField)->SetAsString(Key);
        for (const char *Copied : {"PUBLISHDATE", "VACCINETYPECVXCODE", "VACCINETYPENAME"})
            tblVIS->FieldByName(QLatin1String(Copied))
                ->SetValue(tblDefaultVIS->FieldByName(QLatin1String(Copied))->Value());
        tblVIS->Post();
    }
    tblDefaultVIS->Close();
}

// A site can be entered only once a route is chosen. It changes controls and no data, so it may
// run during loading.
void TfrmVaccinationEditor::RouteChanged() {
    const bool HasRoute = !FieldText("VACCINATIONROUTE").isEmpty();
    cbxSite->setEnabled(HasRoute);
    lblSite->setEnabled(HasRoute);
}

// Warns and nothing more: the lot stays chosen and saving is not prevented. It runs after the user
// changes the vaccine, the lot or the administration date.
void TfrmVaccinationEditor::CheckLotExpiry() {
    const QString Lot = FieldText("VACCINELOTID");
    // Finds no entry for a lot without an expiry date or one not in the current list; both end
    // here without a message.
    const auto Expiry = FLotExpiry.constFind(Lot);
    if (Lot.isEmpty() || Expiry == FLotExpiry.constEnd())
        return;
    TField *Given = tblMain->FieldByName(QStringLiteral("ADMINISTRATIONDATE"));
    // Dates are compared as whole days. A lot expiring on day 45000 is still good for a
    // vaccination at 45000.6, since both round down to 45000; on day 45001 the warning appears. A
    // record without a date is judged by today.
    const double Day = std::floor((Given->IsNull() ? Date() : Given->AsDateTime()).Value());
    if (std::floor(Expiry->Value()) >= Day)
        return;
    // Shows the number without the received date: "A12 - 5/1/2024" gives "A12". If the box does
    // not list the lot, its ID is shown instead.
    const int Index = cbxLot->Items()->IndexOf(Lot);
    const QString Number =
        Index >= 0 ? cbxLot->ShowItems()->Strings(Index).section(QStringLiteral(" - "), 0, 0) : Lot;
    IssueAtControl(cbxLot, VnText("Warning"),
                   VnText("The lot %1 expired on %2, before the day of this vaccination.")
                       .arg(Number, VaccineWindows::DateText(*Expiry)),
                   TZOLTFormUserNotificationType::untWarning);
}

// The button appears only while the status is Ordered, so this has to run after anything that may
// change the status: loading, recording and saving.
void TfrmVaccinationEditor::UpdateAdministrationCommand() {
    const QString Ordered = VaccinationConsts::Instance()->VaccinationStatus->Ordered->ID();
    bbnRecordAdministration->SetVisible(FieldText("VACCINATIONSTATUS") == Ordered);
    bbnRecordAdministration->SetEnabled(!ReadOnly());
}

// Turns an ordered vaccination into an administered one within the open record; nothing reaches
// the server until the editor is saved. The status is tested again here, so a second call after
// the first does nothing.
void TfrmVaccinationEditor::RecordAdministration() {
    const TVaccinationStatusConsts &Status = *VaccinationConsts::Instance()->VaccinationStatus;
    if (ReadOnly() || FieldText("VACCINATIONSTATUS") != Status.Ordered->ID())
        return;
    if (!tblMain->Editing())
        tblMain->Edit();
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    // The day stays the order's; the time and the giver are now's.
    Field("VACCINATIONSTATUS")->SetAsString(Status.Administrered->ID());
    // These writes need no FLoading because DataChanged does not react to the fields set here.
    // Setting the administration date as well would bring in the expiry check.
    Field("ADMINISTRATIONTIME")->SetAsDateTime(Time());
    // A dose given now is neither a past one nor a refused one, so flags left on the order are
    // reset.
    for (const char *Flag : {"PASTVACCINATION", "PASTVARICELLAINFECTION", "REFUSED"})
        Field(Flag)->SetAsString(QStringLiteral("F"));
    Field("ADMINISTEREDBYUSERID")->SetAsInteger(VaccineWindows::LoggedInUserID());
    // The dose given is a new one: the vaccine's usual amount and statements where the order
    // has none.
    if (const std::optional<double> Default = DefaultAmount();
        Default && Field("VACCINEAMOUNT")->IsNull())
        Field("VACCINEAMOUNT")->SetAsFloat(*Default);
    // Statements already attached to the order are kept; the defaults come in only when there are
    // none.
    if (tblVIS->IsEmpty())
        RebuildVISList(FieldText("VACCINEID"));
    SetModified(true);
    // The status is no longer Ordered, so this hides the button at once, before any save.
    UpdateAdministrationCommand();
}

// The name decides: without one the box shows the "none selected" text, even if an ID is held.
void TfrmVaccinationEditor::ShowPatient() {
    bedPatient->SetText(FPatientName.isEmpty() ? sZOLTNoneSelectedEdit()
                                               : PatientLib()->IDAndName(FPatientID, FPatientName));
}

void TfrmVaccinationEditor::SelectPatient() {
    ::SelectPatient(this, FPatientReceiver.get());
}

// Takes the ID from the search result but the name parts from the search form itself, so any other
// kind of form is ignored, as is a null or empty ID.
void TfrmVaccinationEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                   TZOLTSearchCancel &) {
    auto *Patients = dynamic_cast<TfrmPatientManager *>(SearchForm);
    if (!Patients || ID.IsNull() || ID.IsEmpty())
        return;
    // The members are updated along with the field because ShowPatient and the audit entry in
    // SaveChanges read them and not the record.
    FPatientID = ID.AsInteger();
    FPatientName = ZOLTLib::BuildName(Patients->FirstName(), Patients->MiddleName(),
                                      Patients->LastName(), Patients->GoByName());
    if (!tblMain->Editing())
        tblMain->Edit();
    tblMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
    tblMain->Post();
    SetModified(true);
    ShowPatient();
}

// Completes both tables, sends them together and then tells the other windows. The announcement
// comes last because it must not report a change that the server refused.
void TfrmVaccinationEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Comments made up of spaces or line breaks alone count as none, so they give "F".
    const QString HasComments =
        mmoComments->toPlainText().trimmed().isEmpty() ? QStringLiteral("F") : QStringLiteral("T");
    // Compared first so that a flag that is already right does not put the record into edit mode.
    if (FieldText("HASCOMMENTS") != HasComments) {
        if (!tblMain->Editing())
            tblMain->Edit();
        tblMain->FieldByName(QStringLiteral("HASCOMMENTS"))->SetAsString(HasComments);
    }
    // An edit that is still open is not yet part of the table's changes, so both tables are posted
    // before the update is sent.
    if (tblMain->Editing())
        tblMain->Post();
    if (tblVIS->Editing())
        tblVIS->Post();
    // The vaccination and its statements go in one call; the default statements and the lots are
    // only read and stay out of it.
    rdaMain->ApplyUpdates({tblMain, tblVIS});
    UpdateAdministrationCommand();
    // A refused change stays in its log: shown by the editor base, and nothing announced.
    if (tblMain->GetDelta()->Count() > 0 || tblVIS->GetDelta()->Count() > 0)
        return;
    // Reached only when both change logs are empty, so a refused save leaves neither an audit
    // entry nor a message, and FIsNew still says that the record is new.
    VaccineWindows::AuditSave(FIsNew, FPatientID, VnText("Vaccination"));
    VaccineWindows::AnnounceVaccinations(
        this,
        FIsNew ? TZOLTDataChangeMessageChangeType::ctAdded
               : TZOLTDataChangeMessageChangeType::ctEdited,
        PKValue(), FieldText("ENCOUNTERID"),
        tblMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger());
    // The window may stay open after a save: the first successful save of a new record is
    // announced as added, the next one as edited.
    FIsNew = false;
}
