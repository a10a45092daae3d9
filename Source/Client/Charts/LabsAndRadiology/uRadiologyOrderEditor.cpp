/*
 * Edits a radiology order together with its list of tests, in a window for the order and a smaller
 * one for a single test. The order row is in tblMain and its tests are in tblTests, both on the
 * adapter rdaMain, so saving sends the two tables in one call. The test editor works on the
 * dataset the order editor hands it. Facilities, tests and diagnoses are picked in search
 * managers, whose answers come back through FReceiver to ZOLTSearchSelectResult. After a complete
 * save, RadiologyOrderMessages tells the application which encounter and order were affected.
 */
#include "uRadiologyOrderEditor.h"

#include "uRadiologyLibraries.h"
#include "uRadiologySvcClients.h"

#include "uEncounterPlan.h"
#include "uVaccineRecordKinds.h"

#include "uDiagnosisManager.h"
#include "uKelvaAddressBook.h"
#include "uPracticeSelectDataFrames.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmRadiologyOrderEditor, TfrmKelvaEditorDA)
KV_DEFINE_CLASS(TfrmRadiologyOrderTestEditor, TfrmZOLTEditorSADataset)

namespace {

// Uses a translation context of its own, so a phrase can be translated differently here than in
// the libraries' windows.
QString RoText(const char *Source) {
    return QCoreApplication::translate("uRadiologyOrderEditor", Source);
}

// The order key has three uses: key of the order row, link field in the test rows and name of the
// parameter that tblTests is read with. The three must stay the same.
const QString RoOrderKey = QStringLiteral("RADIOLOGYORDERID");
const QString RoTestKey = QStringLiteral("RADIOLOGYORDERTESTID");
const QString RoFullName = QStringLiteral("DIAGNOSISFULLNAME");

using RoType = TFieldType;

// The fields of an order's test row as the editors share them; the full name is calculated.
const std::vector<TKelvaRecordKindField> &RoTestFields() {
    // A row carries the test's and diagnosis's IDs along with their display texts, so the grid and
    // the test editor can show a choice without looking it up. Whoever changes an ID has to change
    // its texts as well.
    static const std::vector<TKelvaRecordKindField> Fields{
        {RoTestKey, RoType::ftString, 32, {}},
        {RoOrderKey, RoType::ftString, 32, {}},
        {QStringLiteral("RADIOLOGYTESTID"), RoType::ftString, 32, {}},
        {QStringLiteral("DIAGNOSISCODEID"), RoType::ftInteger, 0, {}},
        {QStringLiteral("RADIOLOGYTESTNAME"), RoType::ftString, 50, {}},
        {QStringLiteral("DIAGNOSISCODE"), RoType::ftString, 15, {}},
        {QStringLiteral("DIAGNOSISCODENAME"), RoType::ftString, 250, {}}};
    return Fields;
}

// The code "R05" with the name "Cough" gives "R05 - Cough". Without a code the result is empty
// even if a name is present, and the callers take that as no diagnosis.
QString RoDiagnosisText(const QString &Code, const QString &Name) {
    return Code.isEmpty() ? QString() : Code + QStringLiteral(" - ") + Name;
}

} // namespace

// Both notifiers are locals passed by address, so the pointers hold only until this method
// returns. A receiver must cast them back to TGUIDNotifier, the encounter first and the order
// second, and copy the IDs if it needs them later.
void RadiologyOrderMessages::Send(const QString &EncounterID, const QString &RadiologyOrderID) {
    TGUIDNotifier Encounter;
    Encounter.ID = EncounterID;
    TGUIDNotifier Order;
    Order.ID = RadiologyOrderID;
    AppMessage(nullptr, QString(), Saved, reinterpret_cast<TZOLTMessageParam>(&Encounter),
               reinterpret_cast<TZOLTMessageParam>(&Order));
}

// Opens a new editor window for each call. A PatientID of 0 or less, a DoctorID below 0 or an
// empty EncounterID means "not known" and leaves its field unset; a DoctorID of 0 is written.
void uRadiologyOrderEditor::AddRadiologyOrder(const QString &EncounterID, std::int32_t PatientID,
                                              int DoctorID, QWidget *ParentForm,
                                              IEncounterPlanCallback *Callback) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmRadiologyOrderEditor>(&Application());
    Editor->Add(EncounterID, PatientID, DoctorID, ParentForm, Callback);
}

// The encounter, patient and doctor are not asked for, since OpenDatasets reads them from the
// order itself.
void uRadiologyOrderEditor::EditRadiologyOrder(const QString &RadiologyOrderID, QWidget *ParentForm,
                                               IEncounterPlanCallback *Callback) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmRadiologyOrderEditor>(&Application());
    Editor->Edit(RadiologyOrderID, ParentForm, Callback);
}

// -- the order editor

TfrmRadiologyOrderEditor::TfrmRadiologyOrderEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner)
    , FChildForms(std::make_unique<TZOLTFormHandler>()) {
    // The test editors are opened through this handler, which ties them to this order window.
    FChildForms->SetMainForm(this);
    FChildForms->SetName(QStringLiteral("RadiologyOrderEditor"));
    SetCaption(RoText("Radiology Order Editor"));
    svcMain->SetServiceName(QStringLiteral("RadiologyOrderSvc"));
    tblMain->SetLogicalName(QStringLiteral("RadiologyOrderEditor"));
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {{"RADIOLOGYORDERID", RoType::ftString, 32},
                  {"PATIENTID", RoType::ftInteger, 0},
                  {"ENCOUNTERID", RoType::ftString, 32},
                  {"RADIOLOGYFACILITYID", RoType::ftString, 32},
                  {"DOCTORID", RoType::ftInteger, 0},
                  {"LOCATIONID", RoType::ftInteger, 0},
                  {"STAT", RoType::ftString, 1},
                  {"SERVICEDATE", RoType::ftDateTime, 0},
                  {"RADIOLOGYFACILITYNAME", RoType::ftString, 50}};
    // Add returns a reference to the stored definition, so the flag set below changes the table's
    // own field. It is added to the default flags and marks the order key as the key for updates.
    for (const auto &Field : Fields) {
        TFieldDef &Def =
            tblMain->FieldDefs().Add(QLatin1String(Field.Name), Field.Type, Field.Size);
        if (RoOrderKey == QLatin1String(Field.Name))
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    SetKeyField(RoOrderKey);
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    // The search managers get this forwarder, which passes their answers to
    // ZOLTSearchSelectResult. The form keeps it for its whole life because a manager answers after
    // the click that opened it has returned.
    FReceiver = NewSearchSelectForwarder(this, this);

    // The tests are a detail table on the order's own adapter, which is what lets SaveChanges
    // apply both tables together.
    tblTests =
        KelvaAddressBook::NewDetailTable(this, rdaMain, QStringLiteral("RadiologyTestsByOrder"),
                                         RoTestKey, RoTestFields(), RoOrderKey);
    tblTests->SetName(QStringLiteral("tblTests"));
    // Runs before the calculated field is added, so that the stored fields are in place and the
    // full name joins them.
    KelvaAddressBook::PersistFieldDefs(*tblTests);
    // Long enough for the longest text: 15 characters of code, 3 for the separator and 250 of name
    // make 268.
    tblTests->AddField(RoFullName, RoType::ftString, 270, TFieldKind::fkCalculated);
    // Works on the dataset it is given and captures nothing, so it does not depend on the form's
    // state.
    tblTests->OnCalcFields = [](TDataSet *Data) {
        Data->FieldByName(RoFullName)
            ->SetAsString(RoDiagnosisText(
                Data->FieldByName(QStringLiteral("DIAGNOSISCODE"))->AsString(),
                Data->FieldByName(QStringLiteral("DIAGNOSISCODENAME"))->AsString()));
    };
    dsrTests = new TDataSource(this);
    dsrTests->SetDataSet(tblTests);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Rows = new QFormLayout;
    fraLocation = TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
        this, dsrMain, QStringLiteral("LOCATIONID"));
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    Rows->addRow(RoText("&Location"), fraLocation);
    // This box is not bound to a field. RefreshDisplay writes the facility's name into it, so code
    // that changes the facility must call that method afterwards.
    bedFacility = new TZOLTButtonEdit(this);
    bedFacility->SetName(QStringLiteral("bedFacility"));
    bedFacility->OnButtonClick = [this] { ChooseFacility(); };
    Rows->addRow(RoText("Radiology &Facility"), bedFacility);
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraProvider->setObjectName(QStringLiteral("fraProvider"));
    Rows->addRow(RoText("Provider"), fraProvider);
    dtpServiceDate = new TKelDBDatePicker(this);
    dtpServiceDate->SetName(QStringLiteral("dtpServiceDate"));
    dtpServiceDate->SetDataSource(dsrMain);
    dtpServiceDate->SetDataField(QStringLiteral("SERVICEDATE"));
    Rows->addRow(RoText("Service Date"), dtpServiceDate);
    chkSTAT = new QCheckBox(RoText("STAT"), Client);
    chkSTAT->setObjectName(QStringLiteral("chkSTAT"));
    VaccineWindows::BindFlagCheck(chkSTAT, dsrMain, QStringLiteral("STAT"));
    Rows->addRow(QString(), chkSTAT);
    Layout->addLayout(Rows);

    auto *grpTests = new QGroupBox(RoText("Tests"), Client);
    auto *Tests = new QVBoxLayout(grpTests);
    barTests = new QToolBar(grpTests);
    barTests->setObjectName(QStringLiteral("barTests"));
    // Makes a toolbar action that runs a method of this form. The call goes through Guarded
    // because Qt does not support exceptions leaving a slot.
    const auto Action = [this](const char *Name, const char *Caption,
                               void (TfrmRadiologyOrderEditor::*Run)()) {
        QAction *Made = barTests->addAction(RoText(Caption));
        Made->setObjectName(QLatin1String(Name));
        connect(Made, &QAction::triggered, this, [this, Run] { Guarded([&] { (this->*Run)(); }); });
        return Made;
    };
    actAddTest = Action("actAddTest", "Add", &TfrmRadiologyOrderEditor::AddTest);
    actEditTest = Action("actEditTest", "Edit", &TfrmRadiologyOrderEditor::EditTest);
    actDeleteTest = Action("actDeleteTest", "Delete", &TfrmRadiologyOrderEditor::DeleteTest);
    Tests->addWidget(barTests);
    grdTests = new TdxDBGrid(this);
    grdTests->SetName(QStringLiteral("grdTests"));
    grdTests->setParent(grpTests);
    grdTests->SetKeyFieldName(RoTestKey);
    // The grid only displays. Rows are changed through the three actions, which also take care of
    // the modified state and of read-only orders.
    grdTests->SetOption(TDBGridOption::gopEditing, false);
    grdTests->SetOption(TDBGridOption::gopRowSelect, true);
    grdTests->CreateColumn(QStringLiteral("RADIOLOGYTESTNAME"))
        ->SetCaption(RoText("Radiology Order Test"));
    grdTests->CreateColumn(RoFullName)->SetCaption(RoText("Associated Diagnosis"));
    // Columns are addressed in the order they were made above: 0 is the test, 1 the diagnosis.
    grdTests->Columns(0)->SetWidth(240);
    grdTests->Columns(1)->SetWidth(320);
    grdTests->SetDataSource(dsrTests);
    // A double click follows the state of the Edit action, so it does nothing on an empty list.
    grdTests->OnDblClick = [this](TObject *) {
        if (actEditTest->isEnabled())
            EditTest();
    };
    // The context menu shows the toolbar's own actions, so enabling or disabling one in
    // RefreshDisplay covers both places.
    grdTests->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdTests->addActions({actAddTest, actEditTest, actDeleteTest});
    Tests->addWidget(grdTests, 1);
    lblNoTests = new QLabel(RoText("No tests have been selected."), grpTests);
    lblNoTests->setObjectName(QStringLiteral("lblNoTests"));
    Tests->addWidget(lblNoTests);
    Layout->addWidget(grpTests, 1);

    // Ties fields to the controls that stand for them. The facility and the tests are entered by
    // ID but shown by name, so their ID fields point to the button box and the grid.
    FieldToControlMapList()->Add(tblMain, QStringLiteral("RADIOLOGYFACILITYID"), bedFacility);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("LOCATIONID"), fraLocation);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("DOCTORID"), fraProvider);
    FieldToControlMapList()->Add(tblTests, QStringLiteral("RADIOLOGYTESTID"), grdTests);
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdTests);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    // Attached last, because RefreshDisplay uses the actions, the label and the facility box,
    // which must all exist by then.
    dsrTests->OnDataChange = [this](TObject *, TField *) { RefreshDisplay(); };
    resize(620, 480);
}

TfrmRadiologyOrderEditor::~TfrmRadiologyOrderEditor() {
    // The test table and its source are owned by the form and outlive this destructor's body. A
    // data change during their teardown would otherwise run RefreshDisplay on a half-destroyed
    // form.
    dsrTests->OnDataChange = nullptr;
}

void TfrmRadiologyOrderEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                      bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, RoText("radiology order"), PKValue, Verify, AParentForm);
}

void TfrmRadiologyOrderEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // The client is a local and lasts for this one call; an exception from the service goes on to
    // the caller.
    TRadiologyOrderSvcClient Client;
    Client.Svc()->DeleteRadiologyOrder(PKValue);
}

bool TfrmRadiologyOrderEditor::Add(const QString &EncounterID, std::int32_t PatientID, int DoctorID,
                                   QWidget *AParentForm, IEncounterPlanCallback *ACallback) {
    // Stored before the base's Add, because OpenDatasets copies these values into the new row.
    FEncounterID = EncounterID;
    FPatientID = PatientID;
    FDoctorID = DoctorID;
    FCallback = ACallback;
    return TfrmKelvaEditorDA::Add(AParentForm);
}

bool TfrmRadiologyOrderEditor::Edit(const QString &ID, QWidget *AParentForm,
                                    IEncounterPlanCallback *ACallback) {
    // Only the callback is kept here; the other three members are filled from the row once it is
    // open.
    FCallback = ACallback;
    return TfrmKelvaEditorDA::Edit(ID, AParentForm);
}

QString TfrmRadiologyOrderEditor::NeedDataID() {
    return QStringLiteral("RADIOLOGYORDER");
}

QString TfrmRadiologyOrderEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? RoText("Radiology Order") : RoText("radiology order");
}

QString TfrmRadiologyOrderEditor::NeedTableName() {
    return QStringLiteral("CHORDRADIOLOGY");
}

// Reads a field without demanding that it is there: a closed table or an unknown name gives an
// empty string. RefreshDisplay depends on this, as it can run before the order is open.
QString TfrmRadiologyOrderEditor::FieldText(const char *Name) const {
    TField *Field = tblMain->Active() ? tblMain->FindField(QLatin1String(Name)) : nullptr;
    return Field ? Field->AsString() : QString();
}

void TfrmRadiologyOrderEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    // The base has opened the order by now, and the table's state tells a new order from an
    // existing one.
    if (tblMain->State() == TDataSetState::dsInsert) {
        // The limits differ on purpose of the IDs' ranges: a patient or location must be above 0,
        // while doctor 0 is accepted and -1 means none.
        if (FPatientID > 0)
            Field("PATIENTID")->SetAsInteger(FPatientID);
        if (!FEncounterID.isEmpty())
            Field("ENCOUNTERID")->SetAsString(FEncounterID);
        if (FDoctorID >= 0)
            Field("DOCTORID")->SetAsInteger(FDoctorID);
        if (TKelvaAppGlobals *Globals = KelvaAppGlobals(); Globals && Globals->LocationID > 0)
            Field("LOCATIONID")->SetAsInteger(Globals->LocationID);
        // A new order starts as not STAT and with today's date, without a time of day.
        Field("STAT")->SetAsString(QStringLiteral("F"));
        Field("SERVICEDATE")->SetAsDateTime(Date());
    } else {
        // Takes the members from the existing order, so that a new one begun afterwards in this
        // window starts with the same encounter, patient and doctor. A null ID becomes -1, which
        // the checks above leave unset.
        FEncounterID = FieldText("ENCOUNTERID");
        FPatientID = Field("PATIENTID")->IsNull() ? -1 : Field("PATIENTID")->AsInteger();
        FDoctorID = Field("DOCTORID")->IsNull() ? -1 : Field("DOCTORID")->AsInteger();
    }
    // An inactive location or provider already on the order still shows.
    for (const auto &[Frame, Name] :
         {std::pair<TZOLTSelectDataFrame *, const char *>{fraLocation, "LOCATIONID"},
          {fraProvider, "DOCTORID"}}) {
        Frame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiNoInclude;
        // Read after the branch above, so a location or provider just set as a default counts too.
        Frame->AlwaysLoadID = FieldText(Name);
    }
    // The parameter takes effect when the table is opened, so the table is closed first and the
    // tests of the order shown before are let go.
    tblTests->Close();
    tblTests->Params().FindParam(RoOrderKey)->SetValue(Variant(PKValue()));
    tblTests->Open();
    // Needed although opening the tests can trigger a refresh: the facility's name comes from
    // tblMain, and the handler is attached to the tests' source only.
    RefreshDisplay();
}

// Sets the actions, the hint and the facility's name from the two tables, and is run after each
// change made here. It changes no data, so repeated calls do no harm.
void TfrmRadiologyOrderEditor::RefreshDisplay() {
    const bool HasTests = tblTests->Active() && !tblTests->IsEmpty();
    actAddTest->setEnabled(!ReadOnly());
    // Edit stays available on a read-only order as long as there is a test; Add and Delete do not.
    actEditTest->setEnabled(HasTests);
    actDeleteTest->setEnabled(HasTests && !ReadOnly());
    lblNoTests->setVisible(!HasTests);
    const QString Facility = FieldText("RADIOLOGYFACILITYNAME");
    // An order without a facility shows the standard text for an empty choice instead of a blank
    // box.
    bedFacility->SetText(Facility.isEmpty() ? sZOLTNoneSelectedEdit() : Facility);
}

void TfrmRadiologyOrderEditor::ChooseFacility() {
    // The box can still be clicked on a read-only order, so the check is made here.
    if (!ReadOnly())
        uRadiologyLibraries::SelectRadiologyFacility(this, FReceiver.get());
}

// Receives the answer of the facility manager. Any other form, or a manager without a current row,
// leaves the order as it was.
void TfrmRadiologyOrderEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &, bool,
                                                      TZOLTSearchCancel &) {
    auto *Facilities = dynamic_cast<TfrmRadiologyFacilityManager *>(SearchForm);
    if (!Facilities || Facilities->RadiologyFacilityID().isEmpty())
        return;
    // The table must be in edit mode before a field is set. The ID and the name are written
    // together, because the name shown is the one in the row and is not looked up from the ID.
    ZOLTDBLib::EditMode(tblMain);
    tblMain->FieldByName(QStringLiteral("RADIOLOGYFACILITYID"))
        ->SetAsString(Facilities->RadiologyFacilityID());
    tblMain->FieldByName(QStringLiteral("RADIOLOGYFACILITYNAME"))
        ->SetAsString(Facilities->RadiologyFacilityName());
    // The facility box is unbound, so neither the modified state nor its text would follow by
    // itself.
    SetModified(true);
    RefreshDisplay();
}

// The new test gets the order's key, which links it to this order even before the order has been
// saved, and the table it is to be added to.
void TfrmRadiologyOrderEditor::AddTest() {
    if (ReadOnly())
        return;
    auto *Editor = TfrmZOLTForm::CreateMDIModal<TfrmRadiologyOrderTestEditor>(&Application(),
                                                                              FChildForms.get());
    Editor->Add(PKValue(), tblTests, this);
}

void TfrmRadiologyOrderEditor::EditTest() {
    // Guards against a call without a current row, since the editor works on the row where
    // tblTests stands. Read-only is not checked, in line with the action's state.
    if (!tblTests->Active() || tblTests->IsEmpty())
        return;
    auto *Editor = TfrmZOLTForm::CreateMDIModal<TfrmRadiologyOrderTestEditor>(&Application(),
                                                                              FChildForms.get());
    Editor->Edit(tblTests, this);
}

void TfrmRadiologyOrderEditor::DeleteTest() {
    if (!tblTests->Active() || tblTests->IsEmpty() || ReadOnly())
        return;
    // Takes the current row out of the table in memory. The service learns of it when SaveChanges
    // applies the table's changes.
    tblTests->Delete();
    SetModified(true);
    RefreshDisplay();
}

bool TfrmRadiologyOrderEditor::CheckValidity() {
    if (!TfrmKelvaEditorDA::CheckValidity())
        return false;
    // An order needs at least one test, so an existing one whose tests were all deleted cannot be
    // saved either. The message is placed at the grid, where the user can put it right.
    if (!tblTests->Active() || tblTests->IsEmpty()) {
        IssueAtControl(grdTests, RoText("Problem"),
                       RoText("The radiology order must contain at least one test.  Please add "
                              "at least one test to continue."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmRadiologyOrderEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Both IDs are read before the updates are applied, so the message does not depend on what
    // applying does to the row.
    const QString EncounterID = FieldText("ENCOUNTERID");
    const QString OrderID = PKValue();
    // An edit still open is not yet among a table's changes and would be left out of the update,
    // so both tables are posted first.
    for (TDAMemDataTable *Table : {tblMain, tblTests})
        if (Table->Editing())
            Table->Post();
    // One call carries both tables, with the order listed ahead of the tests that refer to it.
    rdaMain->ApplyUpdates({tblMain, tblTests});
    // Changes still in a table's delta were not accepted. The method then ends without the
    // message, so that nobody is told of an order that was only partly saved.
    for (TDAMemDataTable *Table : {tblMain, tblTests})
        if (Table->GetDelta()->Count() > 0)
            return;
    RadiologyOrderMessages::Send(EncounterID, OrderID);
}

// -- the test editor

TfrmRadiologyOrderTestEditor::TfrmRadiologyOrderTestEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetCaption(RoText("Radiology Order Test Editor"));
    SetKeyField(RoTestKey);
    using B = TZOLTEditorButton;
    // Unlike the order editor, this one offers no "save and add": a further test is begun from the
    // order's list.
    SetButtons(
        EditorButtons({B::oebSaveAndClose, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    FReceiver = NewSearchSelectForwarder(this, this);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Rows = new QFormLayout(Client);
    // Makes a button box that runs Click. Like the facility box it is unbound, and ShowChoices
    // supplies its text.
    const auto Box = [this](const char *Name, std::function<void()> Click) {
        auto *Made = new TZOLTButtonEdit(this);
        Made->SetName(QLatin1String(Name));
        Made->OnButtonClick = std::move(Click);
        return Made;
    };
    // Both boxes share one receiver, so the answer does not say which box was clicked;
    // ZOLTSearchSelectResult works that out from the type of the manager.
    bedTest =
        Box("bedTest", [this] { uRadiologyLibraries::SelectRadiologyTest(this, FReceiver.get()); });
    Rows->addRow(RoText("Radiology &Test"), bedTest);
    bedDiagnosis = Box("bedDiagnosis", [this] { SelectDiagnosis(this, FReceiver.get()); });
    Rows->addRow(RoText("&Diagnosis Code"), bedDiagnosis);
    resize(480, 150);
}

TfrmRadiologyOrderTestEditor::~TfrmRadiologyOrderTestEditor() = default;

bool TfrmRadiologyOrderTestEditor::Add(const QString &RadiologyOrderID, TDataSet *Dataset,
                                       QWidget *ParentForm) {
    // Kept before the record is started, because NewRecord writes it into the new row.
    FRadiologyOrderID = RadiologyOrderID;
    return Add(Dataset, ParentForm);
}

QString TfrmRadiologyOrderTestEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? RoText("Radiology Order Test") : RoText("radiology order test");
}

void TfrmRadiologyOrderTestEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    // The key is made on the client, so several new tests can be told apart in the table before
    // any of them has been saved.
    cdsMain->FieldByName(RoTestKey)->SetAsString(ZOLTEditorNewStringID());
    cdsMain->FieldByName(RoOrderKey)->SetAsString(FRadiologyOrderID);
    ShowChoices();
}

void TfrmRadiologyOrderTestEditor::OpenDatasets() {
    TfrmZOLTEditorSADataset::OpenDatasets();
    // An existing row supplies the order's key itself. During an insert the member is left alone,
    // as it holds the key passed to Add.
    if (cdsMain->Active() && cdsMain->State() != TDataSetState::dsInsert)
        FRadiologyOrderID = cdsMain->FieldByName(RoOrderKey)->AsString();
    ShowChoices();
}

// Fills both boxes from the current row. A closed dataset, an absent field or an empty value all
// end as the standard text for an empty choice.
void TfrmRadiologyOrderTestEditor::ShowChoices() {
    const auto Text = [this](const char *Field) {
        TField *F = cdsMain->Active() ? cdsMain->FindField(QLatin1String(Field)) : nullptr;
        return F ? F->AsString() : QString();
    };
    const QString Test = Text("RADIOLOGYTESTNAME");
    bedTest->SetText(Test.isEmpty() ? sZOLTNoneSelectedEdit() : Test);
    const QString Diagnosis = RoDiagnosisText(Text("DIAGNOSISCODE"), Text("DIAGNOSISCODENAME"));
    bedDiagnosis->SetText(Diagnosis.isEmpty() ? sZOLTNoneSelectedEdit() : Diagnosis);
}

// Takes the answer of either manager. The form's class decides which fields are filled, and a form
// of another class, or an answer without an ID, changes nothing.
void TfrmRadiologyOrderTestEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                          bool, TZOLTSearchCancel &) {
    const auto Put = [this](const char *Field, const Variant &Value) {
        cdsMain->FieldByName(QLatin1String(Field))->SetValue(Value);
    };
    if (auto *Tests = dynamic_cast<TfrmRadiologyTestManager *>(SearchForm)) {
        if (Tests->RadiologyTestID().isEmpty())
            return;
        ZOLTDBLib::EditMode(cdsMain);
        // The ID and the name go in together, as the box and the order's grid show the stored
        // name.
        Put("RADIOLOGYTESTID", Variant(Tests->RadiologyTestID()));
        Put("RADIOLOGYTESTNAME", Variant(Tests->RadiologyTestName()));
    } else if (auto *Diagnoses = dynamic_cast<TfrmDiagnosisManager *>(SearchForm)) {
        // The ID handed over is used if it is a number above 0; otherwise the manager's current
        // row decides. An ID of 0, for instance, falls back to DiagnosisCodeID(). The tests for
        // clear and null come first, so that AsInteger is not asked of an empty value.
        const int CodeID = !VarIsClear(ID) && !VarIsNull(ID) && ID.AsInteger() > 0
                               ? ID.AsInteger()
                               : Diagnoses->DiagnosisCodeID();
        if (CodeID <= 0)
            return;
        ZOLTDBLib::EditMode(cdsMain);
        Put("DIAGNOSISCODEID", Variant(CodeID));
        Put("DIAGNOSISCODE", Variant(Diagnoses->DiagnosisCode()));
        Put("DIAGNOSISCODENAME", Variant(Diagnoses->DiagnosisCodeName()));
    } else {
        return;
    }
    // Reached only after a choice was written. Posting ends the edit, which is why each branch
    // calls EditMode again before it sets a field, also when the second box is filled right after
    // the first.
    cdsMain->Post();
    SetModified(true);
    ShowChoices();
}

bool TfrmRadiologyOrderTestEditor::CheckValidity() {
    if (!TfrmZOLTEditorSADataset::CheckValidity())
        return false;
    // Only the test is required; a row without a diagnosis is valid and shows an empty diagnosis
    // in the order's grid.
    if (cdsMain->FieldByName(QStringLiteral("RADIOLOGYTESTID"))->AsString().isEmpty()) {
        IssueAtControl(bedTest, RoText("Problem"), RoText("Please select a radiology test."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmRadiologyOrderTestEditor::SaveChanges() {
    TfrmZOLTEditorSADataset::SaveChanges();
    // Posts what is still being edited before the updates are applied, since an open edit would
    // not be part of them.
    ZOLTDBLib::PostIfNeeded(cdsMain);
    ZOLTDBLib::ApplyUpdates(cdsMain);
}
