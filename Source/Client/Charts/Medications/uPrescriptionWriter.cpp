/*
 * Window for writing a group of prescriptions for one patient. Edit stores the patient and the
 * group ID, and RefreshList copies the group's unremoved medications from the database into
 * memList, which feeds the grid. Adding, editing, removing and processing are left to other
 * windows; their changes come back as a MedicationChanged message, on which HandMessage reads the
 * list again. The first Add locks patient, provider and location, so that the prescriptions of a
 * group share them. Handlers run through Guarded.
 */
#include "uPrescriptionWriter.h"
#include "uDrugInteractions.h"
#include "uMedicationData.h"
#include "uMedicationEditorEx.h"
#include "uMedicationInclude.h"
#include "uMedicationRemovalEditor.h"
#include "uProcessPrescriptionsEx.h"

#include "uChartsSvcClients.h"

#include "KVSvrCharts_Intf.h"
#include "uKelvaAppGlobals.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uPracticeSelectDataFrames.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

KV_DEFINE_CLASS(TfrmPrescriptionWriter, TfrmZOLTEditor)

namespace {

QString PwText(const char *Source) {
    return QCoreApplication::translate("uPrescriptionWriter", Source);
}

constexpr int PwHelpContext = 1338;
// The provider-list change notices.
constexpr int PwProvidersChanged = 9;
constexpr int PwProvidersChangedToo = 52;

// The joins are inner ones, so a medication shows only if its drug, form and instructions rows all
// exist. A removed medication has a RemoveDate and drops out at the next refresh. QUANTITY,
// QUANTITYUNITS, REFILLS and ALLOWSUBSTITUTES are not listed by name and come with CHMED.*.
const char PwListSql[] =
    "SELECT CHMED.*, CHDRFORM.DOSAGE, CHDRINST.DRUGINSTRUCTIONS, CHDRUGS.TRADENAME, "
    "CHDRUGS.EXT_DRUG_ID\n"
    "FROM CHMED\n"
    "   INNER JOIN CHDRUGS ON (CHMED.DRUGID = CHDRUGS.DRUGID)\n"
    "   INNER JOIN CHDRFORM ON (CHMED.DRUGFORMID = CHDRFORM.DRUGFORMID)\n"
    "   INNER JOIN CHDRINST ON (CHMED.DRUGINSTRUCTIONSID = CHDRINST.DRUGINSTRUCTIONSID)\n"
    "WHERE CHMED.GroupID = :GroupID AND CHMED.RemoveDate IS NULL";

// Inactive providers are left out, so they can be neither picked nor preselected by SelectPatient.
const char PwProvidersSql[] = "SELECT DoctorID, NamePrefix, FirstName, MiddleName, LastName, "
                              "NameSuffix, SupervisingDoctorID FROM Doctors\n"
                              "WHERE DoctorInactive = 'F'";

// Takes the base type TDataSet so that it can read both a query and memList.
QString PwField(const TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

TfrmPrescriptionWriter::TfrmPrescriptionWriter(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner)
    , datMed(std::make_unique<TdatMedicationData>()) {
    SetCaption(PwText("Prescription Writer"));
    SetHelpContext(PwHelpContext);
    SetButtons(EditorButtons({TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(720);
    SetClientHeight(420);
    // Handed to the patient search in ChoosePatient; the choice comes back through
    // ZOLTSearchSelectResult.
    FSearchReceiver = NewSearchSelectForwarder(this, this);

    memList = new TMemDataSet(this);
    memList->SetName(QStringLiteral("memList"));
    // The fields must be defined before CreateDataSet builds the table from them. QTY is wider
    // than a number needs because it holds the quantity together with its units.
    for (const auto &[Name, Size] : {std::tuple{"MEDICATIONID", 32}, std::tuple{"TRADENAME", 150},
                                     std::tuple{"DRUGINSTRUCTIONS", 200}, std::tuple{"QTY", 40},
                                     std::tuple{"REFILLS", 10}, std::tuple{"ALLOWSUBSTITUTES", 1}})
        memList->AddField(QLatin1String(Name), TFieldType::ftString, Size);
    memList->CreateDataSet();
    dsrList = new TDataSource(this);
    dsrList->SetDataSet(memList);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Form = new QFormLayout;
    Layout->addLayout(Form);
    auto *PatientRow = new QHBoxLayout;
    edtPatient = new QLineEdit(Client);
    edtPatient->setObjectName(QStringLiteral("edtPatient"));
    edtPatient->setReadOnly(true);
    // The box is read-only, so the filter makes a click or the space bar in it open the patient
    // search, as the button does.
    edtPatient->installEventFilter(this);
    PatientRow->addWidget(edtPatient, 1);
    btnPatient = new QToolButton(Client);
    btnPatient->setObjectName(QStringLiteral("btnPatient"));
    btnPatient->setText(QStringLiteral("..."));
    connect(btnPatient, &QToolButton::clicked, this,
            [this] { Guarded([this] { ChoosePatient(); }); });
    PatientRow->addWidget(btnPatient);
    Form->addRow(PwText("Patient"), PatientRow);
    cboAuthorizedBy = new QComboBox(Client);
    cboAuthorizedBy->setObjectName(QStringLiteral("cboAuthorizedBy"));
    Form->addRow(PwText("Authorized By"), cboAuthorizedBy);
    fraLocation = new TLocationSelectDataFrame(this);
    fraLocation->SetParent(Client);
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    // The default location is set before AfterConstruction, so that it is in place when the frame
    // finishes its setup.
    if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
        fraLocation->DefaultKeyValue = Variant(Globals->LocationID);
    fraLocation->AfterConstruction();
    Form->addRow(PwText("Location"), fraLocation);

    tbrList = new QToolBar(Client);
    tbrList->setObjectName(QStringLiteral("tbrList"));
    tbrList->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes a toolbar action whose handler runs through Guarded. The handler is moved into the
    // connection, which keeps it alive as long as the connection lasts.
    const auto Add = [this](const char *Name, const char *Caption, std::function<void()> Run) {
        QAction *A = tbrList->addAction(PwText(Caption));
        A->setObjectName(QLatin1String(Name));
        connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    actAdd = Add("actAdd", "Add", [this] { AddClick(); });
    actEdit = Add("actEdit", "Edit", [this] { EditClick(); });
    actRemove = Add("actRemove", "Remove", [this] { RemoveClick(); });
    actProcess = Add("actProcess", "Process Prescriptions", [this] { ProcessClick(); });
    actCheckWarnings = Add("actCheckWarnings", "Check Warnings", [this] { CheckWarningsClick(); });
    Layout->addWidget(tbrList);

    grdList = new TdxDBGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setParent(Client);
    grdList->SetKeyFieldName(QStringLiteral("MEDICATIONID"));
    grdList->SetOption(TDBGridOption::gopEditing, false);
    grdList->SetOption(TDBGridOption::gopRowSelect, true);
    for (const auto &[Field, Caption, Width] :
         {std::tuple{"TRADENAME", "Medication", 200},
          std::tuple{"DRUGINSTRUCTIONS", "Instructions", 280}, std::tuple{"QTY", "Qty", 80},
          std::tuple{"REFILLS", "Refills", 60}, std::tuple{"ALLOWSUBSTITUTES", "Allow Sub", 60}}) {
        TDBGridColumn *Column = grdList->CreateColumn(QLatin1String(Field));
        Column->SetCaption(PwText(Caption));
        Column->SetName(QLatin1String(Field));
        Column->SetWidth(Width);
    }
    // The column is hidden but its field is still filled, so the value is there for each row.
    grdList->ColumnByFieldName(QStringLiteral("ALLOWSUBSTITUTES"))->SetVisible(false);
    grdList->SetDataSource(dsrList);
    grdList->OnDblClick = [this](TObject *) { Guarded([this] { EditClick(); }); };
    Layout->addWidget(grdList, 1);
    // Both calls need what was built above: LoadProviders fills the combo box, and UpdateActions
    // reads memList and sets the actions. The list itself is not read here, as the group is
    // unknown until Edit is called.
    LoadProviders();
    UpdateActions();
}

TfrmPrescriptionWriter::~TfrmPrescriptionWriter() = default;

// The writer has no record of its own: its list is the group's rows.
void TfrmPrescriptionWriter::CheckDatasetDataSource() {
    UsingNativeDataset = false;
    UsingNativeQuery = false;
}

void TfrmPrescriptionWriter::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    RefreshList();
}

// The patient and the group are stored before the base class opens the window, because RefreshList
// queries by FGroupID. The base gets an empty record ID, since the group ID is not the key of a
// record.
bool TfrmPrescriptionWriter::Edit(std::int32_t PatientID, const QString &GroupID,
                                  QWidget *AParentForm) {
    FPatientID = PatientID;
    FGroupID = GroupID;
    const bool Shown = TfrmZOLTEditor::Edit(QString(), AParentForm);
    // The framework names an opened editor after its record; the writer has none.
    SetCaption(PwText("Prescription Writer"));
    SelectPatient(PatientID);
    return Shown;
}

// A new group ID has no medications yet, so the list starts empty.
bool TfrmPrescriptionWriter::Add(std::int32_t PatientID, QWidget *AParentForm) {
    return Edit(PatientID, ZOLTEditorNewStringID(), AParentForm);
}

// The base class answers first; only the texts for kinds 2, 3 and 4 are then replaced, and the
// others stay as the base gave them.
void TfrmPrescriptionWriter::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text.clear();
    else if (Kind == 3)
        Text = PwText("Item");
    else if (Kind == 4)
        Text = PwText("item");
}

// Also runs again when the providers change, so the choice is remembered by doctor ID and not by
// position, which may shift. Signals are blocked so that clearing and refilling do not look like a
// choice by the user.
void TfrmPrescriptionWriter::LoadProviders() {
    const QVariant Kept = cboAuthorizedBy->currentData();
    const QSignalBlocker Quiet(cboAuthorizedBy);
    cboAuthorizedBy->clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(PwProvidersSql));
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        cboAuthorizedBy->addItem(BuildPatientName(PwField(Query, "FIRSTNAME"),
                                                  PwField(Query, "MIDDLENAME"),
                                                  PwField(Query, "LASTNAME"), QString())
                                     .left(50),
                                 Query.FieldByName(QStringLiteral("DOCTORID"))->AsInteger());
    Query.Close();
    // Qt selects the first item by itself when one is added to an empty combo box, so the index
    // has to be set even if nothing was chosen before. Example: if doctor 12 was selected and is
    // now inactive, findData gives -1 and the box is left with no provider.
    cboAuthorizedBy->setCurrentIndex(Kept.isValid() ? cboAuthorizedBy->findData(Kept) : -1);
}

// Returns 0 when no provider is selected; AddClick passes that on to the medication editor.
int TfrmPrescriptionWriter::AuthorizedDoctorID() const {
    return cboAuthorizedBy->currentIndex() < 0 ? 0 : cboAuthorizedBy->currentData().toInt();
}

// The logged-in user's own provider first, else the patient's.
void TfrmPrescriptionWriter::SelectPatient(std::int32_t PatientID) {
    FPatientID = PatientID;
    TZOLTGlobals *Globals = ZOLTGlobals();
    // With no login the ID is -1. If the query finds no user row, the whole block is skipped, the
    // patient's own provider included, and the combo box keeps its selection.
    const int UserID = Globals && Globals->Login ? Globals->Login->UserID : -1;
    TZOLTAbstractQuery User;
    User.SQL()->SetText(QStringLiteral("SELECT DetailID FROM Users WHERE UserID = :UserID"));
    User.ParamByName(QStringLiteral("UserID"))->SetAsInteger(UserID);
    User.Open();
    if (!User.Eof()) {
        int Doctor = User.FieldByName(QStringLiteral("DETAILID"))->AsInteger();
        // A DetailID of zero or less means that the user has no provider of their own. Example:
        // with DetailID 0 and a patient whose DoctorID is 7, doctor 7 is selected if listed.
        if (Doctor <= 0 && PatientID > 0) {
            TZOLTAbstractQuery Patient;
            Patient.SQL()->SetText(
                QStringLiteral("SELECT DoctorID FROM Patients WHERE PatientID = :PatientID"));
            Patient.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
            Patient.Open();
            if (!Patient.Eof())
                Doctor = Patient.FieldByName(QStringLiteral("DOCTORID"))->AsInteger();
            Patient.Close();
        }
        // A provider missing from the list, for example an inactive one, leaves the present
        // selection alone.
        if (Doctor > 0 && cboAuthorizedBy->findData(Doctor) >= 0)
            cboAuthorizedBy->setCurrentIndex(cboAuthorizedBy->findData(Doctor));
    }
    User.Close();
    // Patient 412 is shown as "412 - " followed by the name; without a patient the box is empty.
    edtPatient->setText(PatientID > 0 ? QString::number(PatientID) + QStringLiteral(" - ") +
                                            LookupPatientName(PatientID)
                                      : QString());
}

// The button, the click and the space bar all end here, so this one test stops a change of patient
// once AddClick has disabled the box. The leading :: calls the global search function; without it
// the member SelectPatient would be found instead.
void TfrmPrescriptionWriter::ChoosePatient() {
    if (edtPatient->isEnabled())
        ::SelectPatient(this, FSearchReceiver.get());
}

// A cleared ID counts as 0. If the search window is the patient manager, its current patient is
// used instead; if that is not above 0 either, the patient stays as it was.
void TfrmPrescriptionWriter::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                    TZOLTSearchCancel &) {
    std::int32_t Chosen = VarIsClear(ID) ? 0 : ID.AsInteger();
    if (auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm); Manager && Chosen <= 0)
        Chosen = Manager->PatientID();
    if (Chosen > 0)
        SelectPatient(Chosen);
}

// A mouse release opens the search and is still passed on, while the space bar is consumed by
// returning true. Other events go to the base class untouched.
bool TfrmPrescriptionWriter::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == edtPatient) {
        if (Event->type() == QEvent::MouseButtonRelease)
            Guarded([this] { ChoosePatient(); });
        if (Event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
            Guarded([this] { ChoosePatient(); });
            return true;
        }
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

// Rebuilds memList from the database. The focused medication is noted first, because emptying the
// table loses the position, and the controls are disabled so that the grid does not follow each
// appended row.
void TfrmPrescriptionWriter::RefreshList() {
    const QString Kept = FocusedMedicationID();
    memList->DisableControls();
    try {
        memList->EmptyDataSet();
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QLatin1String(PwListSql));
        Query.ParamByName(QStringLiteral("GroupID"))->SetAsString(FGroupID);
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            memList->Append();
            // These four fields have the same name in the query and in memList; quantity and
            // refills are filled separately below.
            for (const char *Name :
                 {"MEDICATIONID", "TRADENAME", "DRUGINSTRUCTIONS", "ALLOWSUBSTITUTES"})
                memList->FieldByName(QLatin1String(Name))->SetAsString(PwField(Query, Name));
            // A null quantity is passed as an empty text, so QuantityWithUnits can tell it from a
            // real 0.
            TField *Quantity = Query.FieldByName(QStringLiteral("QUANTITY"));
            memList->FieldByName(QStringLiteral("QTY"))
                ->SetAsString(
                    QuantityWithUnits(Quantity->IsNull() ? QString() : Quantity->AsString(),
                                      PwField(Query, "QUANTITYUNITS")));
            memList->FieldByName(QStringLiteral("REFILLS"))->SetAsString(PwField(Query, "REFILLS"));
            memList->Post();
        }
        Query.Close();
        // The list goes to the top first, which is where it stays if no row was focused before;
        // otherwise the noted medication is looked up.
        memList->First();
        if (!Kept.isEmpty())
            memList->Locate(QStringLiteral("MEDICATIONID"), Variant(Kept));
    } catch (...) {
        // DisableControls needs its matching EnableControls on the failure path too, or the grid
        // would stay frozen. The actions are set to fit whatever rows were loaded, and the error
        // goes on to the caller.
        memList->EnableControls();
        UpdateActions();
        throw;
    }
    memList->EnableControls();
    UpdateActions();
}

// An empty result means that no row is focused, and the callers take it as nothing to do. The
// Active test comes first so that a closed table is not asked for its rows.
QString TfrmPrescriptionWriter::FocusedMedicationID() const {
    return memList->Active() && !memList->IsEmpty() ? PwField(*memList, "MEDICATIONID") : QString();
}

// Add and Check Warnings are not in this list because they need no row: the first starts the list
// and the second works on the patient.
void TfrmPrescriptionWriter::UpdateActions() {
    const bool Rows = memList->Active() && !memList->IsEmpty();
    for (QAction *Action : {actEdit, actRemove, actProcess})
        Action->setEnabled(Rows);
}

// Refuses to go on without a patient. Otherwise it locks the patient, provider and location
// controls before the editor opens; no method here unlocks them, so further prescriptions of the
// group get the same values.
void TfrmPrescriptionWriter::AddClick() {
    if (FPatientID == 0) {
        IssueAtControl(edtPatient, PwText("Problem"),
                       PwText("You must select a patient before you can create any "
                              "prescriptions."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    // The patient and the provider are the group's from now on.
    edtPatient->setEnabled(false);
    btnPatient->setEnabled(false);
    cboAuthorizedBy->setEnabled(false);
    fraLocation->setEnabled(false);
    // An empty location is passed as 0, just as a missing provider is.
    const Variant Location = fraLocation->LookupKeyValue();
    uMedicationEditorEx::AddMedication(QString(), QString(), FGroupID, this,
                                       VarIsClear(Location) ? 0 : Location.AsInteger(),
                                       AuthorizedDoctorID(), FPatientID);
}

// A double click on the grid comes here too and does not depend on the action being enabled, so
// the ID is checked again.
void TfrmPrescriptionWriter::EditClick() {
    if (const QString ID = FocusedMedicationID(); !ID.isEmpty())
        uMedicationEditorEx::EditMedication(ID, this);
}

// The row is not taken out of memList here; it goes when the list is next read.
void TfrmPrescriptionWriter::RemoveClick() {
    if (const QString ID = FocusedMedicationID(); !ID.isEmpty())
        uMedicationRemovalEditor::RemoveMedication(ID, false, this);
}

// The ID is taken before the processing window opens, and the same row is looked up afterwards, so
// the user stays on it even if the position has moved meanwhile.
void TfrmPrescriptionWriter::ProcessClick() {
    const QString Kept = FocusedMedicationID();
    if (Kept.isEmpty() || FPatientID <= 0)
        return;
    TfrmProcessPrescriptionsEx::CreateAndOpen(FPatientID);
    memList->Locate(QStringLiteral("MEDICATIONID"), Variant(Kept));
}

// Checks by patient and not by group, so medications outside this list can cause warnings too.
void TfrmPrescriptionWriter::CheckWarningsClick() {
    std::unique_ptr<TDrugCheckList> Warnings;
    {
        // The client lives only in this inner block and is released before a message is shown;
        // Warnings is declared outside because the result has to outlive it.
        TDrugCheckSvcClient Client;
        Warnings = Client.Svc()->DrugCheckByPatient(FPatientID, QString());
    }
    // No list and an empty list are treated alike: both give the message that there were no
    // warnings.
    if (!Warnings || Warnings->Count() == 0) {
        AppMsgBox(PwText("Information"), PwText("Information"),
                  PwText("There were no warnings for the patient's active medications."), QString(),
                  QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        return;
    }
    uDrugInteractions::ShowWarnings(*Warnings, nullptr);
}

// The base class handles the message first. A medication change rereads the list, and either of
// the two provider notices reloads the combo box. The medication message is not tested for its
// group, so a change made elsewhere also causes a refresh.
void TfrmPrescriptionWriter::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                         TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == MedicationMessages::MedicationChanged)
        RefreshList();
    else if (Msg == PwProvidersChanged || Msg == PwProvidersChangedToo)
        LoadProviders();
}

// Each call creates a new window with a new group ID, so two calls for the same patient give two
// separate lists. The application object is passed as the owner, and ParentForm goes only to Edit.
TfrmPrescriptionWriter *uPrescriptionWriter::WritePrescription(std::int32_t PatientID,
                                                               QWidget *ParentForm) {
    auto *Writer = TfrmZOLTForm::CreateMDI<TfrmPrescriptionWriter>(&Application());
    Writer->Edit(PatientID, ZOLTEditorNewStringID(), ParentForm);
    return Writer;
}
