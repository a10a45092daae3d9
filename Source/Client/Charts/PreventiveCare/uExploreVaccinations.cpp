/*
 * Shows one patient's vaccinations in a grid and starts the editors, the deletion and the HL7
 * output from it. Init sets the patient and loads the rows through a remote adapter; a data change
 * message for the same patient loads them again. Each load and each move in the table passes
 * through RefreshState, which sets the actions and swaps the grid for a notice when there are no
 * rows. The grid's layout is read from the user's settings at construction and written back once
 * on the way out. The wrapper at the end makes the form available as a chart tab.
 */
#include "uExploreVaccinations.h"
#include "Vaccine.Include.Shared.h"
#include "uPatientImmunizationEditor.h"
#include "uVaccinationEditor.h"

#include "uEDIFileManager.h"
#include "uKelvaAddressBook.h"
#include "uLogSvcClient.h"

#include "uZOLTDataList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTEventDirector.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmExploreVaccinations, TfrmZOLTDBForm)

namespace {

QString XvText(const char *Source) {
    return QCoreApplication::translate("uExploreVaccinations", Source);
}

// Used to subscribe, to unsubscribe and to filter incoming messages; the three have to use the
// same text.
const QString XvDataID = QStringLiteral("Vaccinations");
const QString XvKey = QStringLiteral("VACCINATIONID");
// Names both the grid and its entry in the user's settings, so a change here would lose the
// layouts already saved.
const QString XvGridItem = QStringLiteral("grdVaccinations");

// The columns expected from the server. Size is the width of a text column and 0 for the other
// types.
const struct {
    const char *Name;
    TFieldType Type;
    int Size;
} XvFields[] = {
    {"VACCINATIONID", TFieldType::ftString, 32},
    {"VACCINEID", TFieldType::ftString, 32},
    {"ENCOUNTERID", TFieldType::ftString, 32},
    {"VACCINELOTID", TFieldType::ftString, 32},
    {"VACCINEMANUID", TFieldType::ftString, 32},
    {"PATIENTID", TFieldType::ftInteger, 0},
    {"DOCTORID", TFieldType::ftInteger, 0},
    {"LOCATIONID", TFieldType::ftInteger, 0},
    {"ADMINISTEREDBYUSERID", TFieldType::ftInteger, 0},
    {"SEQNO", TFieldType::ftInteger, 0},
    {"ADMINISTRATIONDATE", TFieldType::ftDateTime, 0},
    {"VISDATE", TFieldType::ftDateTime, 0},
    {"ENCOUNTERDATE", TFieldType::ftDateTime, 0},
    {"ENCOUNTERTIME", TFieldType::ftDateTime, 0},
    {"VACCINELOTRECEIVEDDATE", TFieldType::ftDateTime, 0},
    {"VACCINELOTEXPIRATIONDATE", TFieldType::ftDateTime, 0},
    {"VACCINATIONROUTE", TFieldType::ftString, 1},
    {"VACCINATIONSITE", TFieldType::ftString, 1},
    {"PASTVACCINATION", TFieldType::ftString, 1},
    {"PASTADMINISTEREDBY", TFieldType::ftString, 100},
    {"VACCINEAMOUNT", TFieldType::ftFloat, 0},
    {"VACCINENAME", TFieldType::ftString, 50},
    {"PATFIRSTNAME", TFieldType::ftString, 15},
    {"PATMIDDLENAME", TFieldType::ftString, 15},
    {"PATGOBYNAME", TFieldType::ftString, 15},
    {"PATLASTNAME", TFieldType::ftString, 20},
    {"PATIENTGENERATION", TFieldType::ftString, 5},
    {"DOCPREFIX", TFieldType::ftString, 10},
    {"DOCSUFFIX", TFieldType::ftString, 10},
    {"DOCFIRSTNAME", TFieldType::ftString, 15},
    {"DOCMIDDLENAME", TFieldType::ftString, 15},
    {"DOCLASTNAME", TFieldType::ftString, 20},
    {"LOCATIONNAME", TFieldType::ftString, 50},
    {"ENCOUNTERNAME", TFieldType::ftString, 50},
    {"LOTNUMBER", TFieldType::ftString, 30},
    {"VACCINEMANUNAME", TFieldType::ftString, 100},
    {"MVXCODE", TFieldType::ftString, 3},
    {"ADMINISTEREDBYUSERNAME", TFieldType::ftString, 20},
};

// The grid's columns in their initial order. Hidden ones can be brought in through Pick Columns.
// Three of the fields are calculated in CalcFields and do not come from the server.
const struct {
    const char *Caption;
    const char *Field;
    bool Visible;
} XvColumns[] = {
    {"Administered", "ADMINISTRATIONDATE", true},
    {"Lot Expires", "VACCINELOTEXPIRATIONDATE", true},
    {"Vaccine", "VACCINENAME", true},
    {"Lot Number", "LOTNUMBER", true},
    {"Administered By", "ADMINISTEREDBYUSERNAME", true},
    {"Dosage", "VACCINEAMOUNTDESCRIPTION", false},
    {"VIS Date", "VISDATE", false},
    {"Route", "VACCINATIONROUTENAME", false},
    {"Site", "VACCINATIONSITENAME", false},
    {"Manufacturer", "VACCINEMANUNAME", false},
};

} // namespace

TfrmExploreVaccinations::TfrmExploreVaccinations(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(XvText("Vaccinations"));
    FClient = new TZOLTROSvcClientDataModule(this, QStringLiteral("VaccineSvc"));
    // The service used for HL7 and the table's adapter share the one remote service of FClient.
    FSvc = FClient->RemoteSvc()->GetService<IVaccineSvc>();
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FClient->RemoteSvc());
    // Without globals or a streamer of theirs the adapter is left as it was constructed.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblVaccinations = new TDAMemDataTable(this);
    tblVaccinations->SetName(QStringLiteral("tblVaccinations"));
    tblVaccinations->SetLogicalName(QStringLiteral("VaccinationsByPatient"));
    tblVaccinations->SetRemoteDataAdapter(FAdapter);
    for (const auto &F : XvFields)
        tblVaccinations->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    // Persistent fields beside the three calculated ones, which are never sent back.
    KelvaAddressBook::PersistFieldDefs(*tblVaccinations);
    for (const char *Name :
         {"VACCINATIONSITENAME", "VACCINATIONROUTENAME", "VACCINEAMOUNTDESCRIPTION"})
        tblVaccinations->AddField(QLatin1String(Name), TFieldType::ftString, 30,
                                  TFieldKind::fkCalculated);
    tblVaccinations->OnCalcFields = [this](TDataSet *) { CalcFields(); };
    // Created here with a placeholder so that Reload can find it by name and set the real patient
    // before opening.
    tblVaccinations->Params().Add(QStringLiteral("PATIENTID"))->SetValue(Variant(0));
    // Format refers to this local when no user settings exist, so it has to live as long as the
    // loop that reads it.
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    // These are date and time fields, but only the date is displayed. The cast skips a field that
    // is absent or of another type.
    for (const char *Name :
         {"VISDATE", "ADMINISTRATIONDATE", "VACCINELOTEXPIRATIONDATE", "VACCINELOTRECEIVEDDATE"})
        if (auto *Date =
                dynamic_cast<TDateTimeField *>(tblVaccinations->FindField(QLatin1String(Name))))
            Date->SetDisplayFormat(Format.DateFormat);
    dsrVaccinations = new TDataSource(this);
    dsrVaccinations->SetDataSet(tblVaccinations);
    // RefreshState uses the actions, the grid and the notice created further down, so the table
    // must stay closed until the constructor has made them.
    dsrVaccinations->OnDataChange = [this](TObject *, TField *) { RefreshState(); };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new QLabel(XvText("  Vaccinations"), Client);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont Bold = lblHeader->font();
    Bold.setBold(true);
    lblHeader->setFont(Bold);
    Layout->addWidget(lblHeader);
    tbrVaccinations = new QToolBar(Client);
    tbrVaccinations->setObjectName(QStringLiteral("tbrVaccinations"));
    tbrVaccinations->setToolButtonStyle(Qt::ToolButtonTextOnly);
    popVaccinations = new QMenu(this);
    popVaccinations->setObjectName(QStringLiteral("popVaccinations"));
    // Creates one action for both the toolbar and the menu, so disabling it once disables it in
    // both places.
    const auto Add = [this](const char *Name, const char *Caption, std::function<void()> Run,
                            bool InMenu) {
        QAction *A = tbrVaccinations->addAction(XvText(Caption));
        A->setObjectName(QLatin1String(Name));
        if (InMenu)
            popVaccinations->addAction(A);
        // Qt does not support exceptions leaving a slot, so every click runs through Guarded.
        QObject::connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    actAdd = Add(
        "actAdd", "Add", [this] { AddClick(); }, true);
    actEdit = Add(
        "actEdit", "Edit", [this] { EditClick(); }, true);
    actDelete = Add(
        "actDelete", "Delete", [this] { DeleteClick(); }, true);
    actGenerateHL7 = Add(
        "actGenerateHL7", "Generate HL7", [this] { GenerateHL7Click(); }, true);
    actEditImmunizationSettings = Add(
        "actEditImmunizationSettings", "Edit Patient Immunization Settings",
        [this] { EditImmunizationSettingsClick(); }, true);
    tbrVaccinations->addSeparator();
    // Kept out of the context menu. The grid does not exist yet, but the lambda reads the member
    // only when clicked.
    actPickColumns = Add(
        "actPickColumns", "Pick Columns", [this] { grdVaccinations->ColumnsCustomizing(); }, false);
    Layout->addWidget(tbrVaccinations);

    grdVaccinations = new TdxDBGrid(this);
    grdVaccinations->setObjectName(XvGridItem);
    grdVaccinations->setParent(Client);
    grdVaccinations->SetKeyFieldName(XvKey);
    // Rows are not changed in place; changes go through the vaccination editor.
    grdVaccinations->SetOption(TDBGridOption::gopEditing, false);
    grdVaccinations->SetOption(TDBGridOption::gopRowSelect, true);
    grdVaccinations->SetOption(TDBGridOption::gopColumnSorting, true);
    for (const auto &C : XvColumns) {
        TDBGridColumn *Column = grdVaccinations->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(XvText(C.Caption));
        // The column is named after its field, so the name does not vary with the translated
        // caption.
        Column->SetName(QLatin1String(C.Field));
        Column->SetVisible(C.Visible);
    }
    // The result is used unchecked, so the fields named here and in the sort below must remain in
    // XvColumns.
    grdVaccinations->ColumnByFieldName(QStringLiteral("VACCINENAME"))->SetWidth(220);
    grdVaccinations->ColumnByFieldName(QStringLiteral("ADMINISTEREDBYUSERNAME"))->SetWidth(130);
    grdVaccinations->SetDataSource(dsrVaccinations);
    // Newest first is the starting order; it is set before the saved layout is restored, so that a
    // user's own choice can replace it.
    grdVaccinations->ColumnByFieldName(QStringLiteral("ADMINISTRATIONDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    grdVaccinations->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grdVaccinations, &QWidget::customContextMenuRequested, this,
                     [this](QPoint At) {
                         // The position arrives relative to the viewport, not to the grid's outer
                         // frame, and has to be converted from there.
                         popVaccinations->popup(grdVaccinations->viewport()->mapToGlobal(At));
                     });
    // This calls the method directly, past the action, which is why EditClick checks for itself
    // whether editing is enabled.
    grdVaccinations->OnDblClick = [this](TObject *) { EditClick(); };
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdVaccinations);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    // The grid and the notice have the same stretch, and RefreshState shows one of them at a time,
    // so the visible one fills the space.
    Layout->addWidget(grdVaccinations, 1);
    lblNoVaccinations =
        new QLabel(XvText("There are no vaccinations recorded for this patient."), Client);
    lblNoVaccinations->setObjectName(QStringLiteral("lblNoVaccinations"));
    lblNoVaccinations->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblNoVaccinations, 1);

    // Registers the layout entry with an empty default, so a user who has never saved one gets an
    // empty text below and the designed columns stay.
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(XvGridItem, QString()); });
    if (FSettings) {
        // Undoes the escaping that SaveSettings applies; the two calls must remain a pair.
        const QString Saved =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(XvGridItem)->AsString());
        if (!Saved.isEmpty()) {
            // A layout that no longer reads leaves the grid as designed.
            try {
                grdVaccinations->RestoreLayoutFromString(Saved);
            } catch (const Exception &) {
            }
        }
    }
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        Director->AddDataTypeID(XvDataID);
        // Remembers that this form subscribed, so that Unsubscribe removes the data type no more
        // than once.
        FSubscribed = true;
    }
    RefreshState();
}

// The chart explorer deletes its tabs without closing them: the layout is written here too.
TfrmExploreVaccinations::~TfrmExploreVaccinations() {
    try {
        // Has nothing left to do if FormDestroy has already saved, because FSettings is then null.
        SaveSettings();
    } catch (const std::exception &) {
        // Nothing may leave a destructor; the stored layout stays as it was.
    }
    Unsubscribe();
    FSvc.reset();
}

// Called from both FormDestroy and the destructor; the flag is cleared before the removal, so the
// second call returns at once.
void TfrmExploreVaccinations::Unsubscribe() {
    if (!FSubscribed)
        return;
    FSubscribed = false;
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->RemoveDataTypeID(XvDataID);
}

void TfrmExploreVaccinations::SaveSettings() {
    // Null means that no settings were available or that they have already been written.
    if (!FSettings)
        return;
    FSettings->LookUp(XvGridItem)
        ->SetAsString(ZOLTLib::EscapeLineBreaks(grdVaccinations->SaveLayoutToString()));
    FSettings->WriteConfigToStorage();
    // Marks the layout as saved. It is reached only after a successful write, so if writing throws
    // in FormDestroy the destructor tries once more.
    FSettings.reset();
}

// The layout is taken and the service released while the form is still whole, before the base
// class does its own part.
void TfrmExploreVaccinations::FormDestroy(TObject *Sender) {
    SaveSettings();
    Unsubscribe();
    FSvc.reset();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

// A closed table counts as having no rows; Active is tested first so that IsEmpty is not asked of
// a closed one.
bool TfrmExploreVaccinations::HasRows() const {
    return tblVaccinations->Active() && !tblVaccinations->IsEmpty();
}

void TfrmExploreVaccinations::Init(std::int32_t PatientID, const QString &PatientName) {
    {
        // The access is logged before any row is fetched. If logging throws, the previous patient
        // and rows stay. The block ends the log client before the load begins.
        TLogSvcClient Log;
        Log.LogSvc()->AddLogEntry(QStringLiteral("ACCESSVACCINATIONS"), QString(), QString(),
                                  PatientID, QStringLiteral("Accessing vaccinations"));
    }
    // Must be set before Reload, which takes the query's parameter from it.
    FPatientID = PatientID;
    FPatientName = PatientName;
    Reload();
}

void TfrmExploreVaccinations::Reload() {
    const TZOLTSearchWaitCursor Wait;
    // Counts attempts, so a load that fails is included.
    ++FLoads;
    // Holds back painting while the table is closed and reopened. Both the normal and the failing
    // path must call EndUpdate, or the grid would stay frozen.
    grdVaccinations->BeginUpdate();
    try {
        // The table is closed first because the parameter is read when it opens; setting it on an
        // open table would leave the former rows in place.
        tblVaccinations->Close();
        tblVaccinations->Params()
            .FindParam(QStringLiteral("PATIENTID"))
            ->SetValue(Variant(FPatientID));
        tblVaccinations->Open();
    } catch (...) {
        grdVaccinations->EndUpdate();
        // Brings the buttons and the notice in line with the failed load before the exception goes
        // on to the caller.
        RefreshState();
        throw;
    }
    grdVaccinations->EndUpdate();
    // Moves to the top row as the grid sorts it, which with the default order is the latest
    // administration.
    if (HasRows())
        grdVaccinations->GotoFirst();
    RefreshState();
}

// Fills the three calculated columns for the record being computed. The stored codes become
// captions: site "M" reads Right Arm and route "I" reads Intramuscular, each from its own list, as
// the same letter can occur in both.
void TfrmExploreVaccinations::CalcFields() {
    TDataSet &D = *tblVaccinations;
    TVaccineConsts *Consts = VaccineConsts::Instance();
    D.FieldByName(QStringLiteral("VACCINATIONSITENAME"))
        ->SetAsString(Consts->InjectionSite->GetItemName(
            D.FieldByName(QStringLiteral("VACCINATIONSITE"))->AsString()));
    D.FieldByName(QStringLiteral("VACCINATIONROUTENAME"))
        ->SetAsString(Consts->VaccinationRoute->GetItemName(
            D.FieldByName(QStringLiteral("VACCINATIONROUTE"))->AsString()));
    // A missing amount stays blank instead of reading as zero: null gives an empty text, 0 gives
    // "0 mL" and 2 gives "2 mL".
    TField *Amount = D.FieldByName(QStringLiteral("VACCINEAMOUNT"));
    D.FieldByName(QStringLiteral("VACCINEAMOUNTDESCRIPTION"))
        ->SetAsString(Amount->IsNull() ? QString()
                                       : FloatToStr(Amount->AsFloat()) + QStringLiteral(" mL"));
}

// Editing, deleting and HL7 need a row. Adding and the patient's immunization settings need only
// the patient, so they are left enabled.
void TfrmExploreVaccinations::RefreshState() {
    const bool Rows = HasRows();
    actEdit->setEnabled(Rows);
    actDelete->setEnabled(Rows);
    actGenerateHL7->setEnabled(Rows);
    lblNoVaccinations->setVisible(!Rows);
    grdVaccinations->setVisible(Rows);
}

// Returns an empty text without rows, so callers check their action first.
QString TfrmExploreVaccinations::FocusedVaccinationID() const {
    return HasRows() ? tblVaccinations->FieldByName(XvKey)->AsString() : QString();
}

void TfrmExploreVaccinations::AddClick() {
    // No reload here: the new row comes in through HandMessageEx once the change is announced.
    uVaccinationEditor::AddVaccination(FPatientID, FPatientName, QString(), -1, -1, nullptr);
}

void TfrmExploreVaccinations::EditClick() {
    if (actEdit->isEnabled())
        uVaccinationEditor::EditVaccination(FocusedVaccinationID(), nullptr);
}

void TfrmExploreVaccinations::DeleteClick() {
    // Guards calls that arrive while no row is there to delete.
    if (!actDelete->isEnabled())
        return;
    TfrmVaccinationEditor::Delete(EditorClassOf<TfrmVaccinationEditor>(), FocusedVaccinationID(),
                                  true, this);
    // Before the server's announcement comes round; a kept row stays.
    Reload();
}

void TfrmExploreVaccinations::GenerateHL7Click() {
    if (!actGenerateHL7->isEnabled())
        return;
    // The text is made for the whole patient, not for the focused row; the check above only
    // requires that the list is not empty.
    const QByteArray Text = FSvc->GenerateHL7ByPatientID(FPatientID).toUtf8();
    OpenEDIViewer(&Text, this);
}

void TfrmExploreVaccinations::EditImmunizationSettingsClick() {
    // This editor's key is the patient's number as text, not a vaccination, so it also works on an
    // empty list.
    EditorClassOf<TfrmPatientImmunizationEditor>().NewOrShowExisting(QString::number(FPatientID),
                                                                     this);
}

void TfrmExploreVaccinations::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    // The null test comes first because other kinds of message arrive here as well. With patient
    // 12 on show, a vaccination change related to patient 15 is ignored; one related to 12 reloads
    // the list. No positive patient number means nothing to reload.
    if (Change && FPatientID > 0 && Change->IsType(XvDataID) &&
        Change->RelatedDataIDList().Contains(QStringLiteral("PATIENT"), FPatientID))
        Reload();
}

// -- the wrapper

// Without the application's globals there is no session to list vaccinations from.
TChartVaccinationsWrapper::TChartVaccinationsWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmExploreVaccinations>(nullptr)
                                      : nullptr) {}

// The unchecked cast relies on the constructor, which puts either this form type or null into the
// tab. Callers have to test for null.
TfrmExploreVaccinations *TChartVaccinationsWrapper::Form() const {
    return static_cast<TfrmExploreVaccinations *>(FTabForm.data());
}

void TChartVaccinationsWrapper::SetPatient(const PatientPassRec &Patient) {
    // Without a session there is no form, and the change of patient is passed over.
    if (Form())
        Form()->Init(Patient.PatientID, Patient.PatientName);
}

// Returns a function rather than a wrapper: nothing is created until the host calls it, and each
// call makes a new wrapper with its own form.
TZOLTPlugInFactoryProc uExploreVaccinations::CreatePlugInItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChartVaccinationsWrapper>());
    };
}
