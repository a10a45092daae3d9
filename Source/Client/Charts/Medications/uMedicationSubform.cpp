/*
 * Shows a patient's current chronic medications as a tree under their group names, with the date
 * of the last review in the header. Init stores the patient and the read-only flag, then reads the
 * review row and the medications; the latter are copied from a query into an in-memory dataset
 * that the tree displays. Moving through that dataset re-evaluates the actions, which open the
 * pre-existing, removal and group windows. Those changes come back as a MedicationChanged message,
 * on which the list is loaded again. TfraFrameMedications wraps the form for use as a frame.
 */
#include "uMedicationSubform.h"
#include "uMedicationInclude.h"
#include "uMedicationPreexistingEditor.h"
#include "uMedicationRemovalEditor.h"

#include "uChartsGlobals.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "qnPanelContainer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "DB/Provider.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <tuple>

KV_DEFINE_CLASS(TfrmMedicationSubform, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfraFrameMedications, TZOLTFrame)

namespace {

QString MsText(const char *Source) {
    return QCoreApplication::translate("uMedicationSubform", Source);
}

// A medication must have its drug to appear, because of the INNER JOIN; a missing form or missing
// instructions only leave those columns null. Medications that are inactive or not chronic are
// filtered out here, so a removed one disappears at the next load.
const char MsSql[] = "SELECT\n"
                     "  ChMed.MedicationID,\n"
                     "  ChMed.EncounterID,\n"
                     "  ChMed.DrugID,\n"
                     "  ChMed.DrugFormID,\n"
                     "  ChMed.Quantity,\n"
                     "  ChMed.Refills,\n"
                     "  ChMed.RefillDate,\n"
                     "  ChMed.DrugInstructionsID,\n"
                     "  ChMed.StartDate,\n"
                     "  ChMed.GroupID,\n"
                     "  ChMed.GroupName,\n"
                     "  ChDrugs.TradeName,\n"
                     "  ChMed.QuantityUnits,\n"
                     "  CHDRFORM.DOSAGE,\n"
                     "  CHDRINST.DRUGINSTRUCTIONS\n"
                     "FROM\n"
                     "  ChMed\n"
                     "  INNER JOIN ChDrugs ON ChDrugs.DrugID = ChMed.DrugID\n"
                     "  LEFT JOIN CHDRFORM ON CHDRFORM.DRUGFORMID = ChMed.DRUGFORMID\n"
                     "  LEFT JOIN CHDRINST ON CHDRINST.DRUGINSTRUCTIONSID = "
                     "ChMed.DRUGINSTRUCTIONSID\n"
                     "WHERE\n"
                     "  ChMed.PatientID = :PatientID AND\n"
                     "  ChMed.ChronicMedication = 'T' AND\n"
                     "  ChMed.MedicationInactive = 'F'";

// The key column is selected along with the rest because updates through dspReview locate the row
// by it alone.
const char MsReviewSql[] = "SELECT AllergyUpdateID, PatientID, MedicationUpdateDate, "
                           "MedicationUpdateTime, MedicationUpdateUserID FROM CHALRGUP\n"
                           "WHERE PatientID = :patientid";

// These are positions in the list built by MsNewImages, so the order of names there must stay in
// step with them.
constexpr int MsMedicationImage = 3;
constexpr int MsGroupImage = 5;
// Marks a group's own row in ParentID. A medication outside any group has an empty ParentID
// instead, which is how the two kinds of top-level row are told apart.
const QString MsGroupParent = QStringLiteral("-1");

TCustomImageList *MsNewImages(TComponent *Owner) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    const char *const Names[] = {"", "", "", "DrugsSmall", "", ""};
    for (const char *Name : Names) {
        // An empty name, absent globals and an image that cannot be found all end in the same
        // transparent square. Something is added for every name, so later images keep their
        // positions.
        QImage Image =
            *Name && ChartsGlobals() ? ChartsGlobals()->Image(QLatin1String(Name)) : QImage();
        if (Image.isNull()) {
            Image = QImage(16, 16, QImage::Format_ARGB32);
            Image.fill(Qt::transparent);
        }
        Images->Add(Image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return Images;
}

QString MsField(const TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

// A date of 0 (or none) is no date.
QString MsDate(const TField *Field) {
    // The null test comes first; a zero date would otherwise be formatted as a real day.
    if (Field->IsNull() || Field->AsDateTime().Value() == 0)
        return QString();
    // The result is ten characters long, exactly the size of the StartDate and RefillDate fields.
    return FormatDateTime(QStringLiteral("mm/dd/yyyy"), Field->AsDateTime());
}

TZOLTLogin *MsLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

} // namespace

// Builds the datasets, the actions and the tree in that order and loads nothing for a patient;
// Init does that.
TfrmMedicationSubform::TfrmMedicationSubform(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    memMedications = new TMemDataSet(this);
    memMedications->SetName(QStringLiteral("memMedications"));
    // Values are kept as display text, quantities and dates included. MedicationID and ParentID
    // have room for 50 characters because for a group they hold its name, not an ID.
    for (const auto &[Name, Size] :
         {std::tuple{"MedicationID", 50}, std::tuple{"ParentID", 50},
          std::tuple{"MedicationName", 200}, std::tuple{"Instructions", 200},
          std::tuple{"EncounterID", 32}, std::tuple{"GroupID", 32}, std::tuple{"QUANTITY", 20},
          std::tuple{"QuantityUnits", 15}, std::tuple{"Refills", 10}, std::tuple{"RefillDate", 10},
          std::tuple{"StartDate", 10}, std::tuple{"QuantityDesc", 40}, std::tuple{"DrugDesc", 250}})
        memMedications->AddField(QLatin1String(Name), TFieldType::ftString, Size);
    memMedications->AddField(QStringLiteral("IMAGEINDEX"), TFieldType::ftInteger);
    memMedications->CreateDataSet();
    dsrMedications = new TDataSource(this);
    dsrMedications->SetDataSet(memMedications);
    // UpdateFormActions uses the actions created further down, so memMedications must not be
    // changed or navigated before they exist.
    dsrMedications->OnDataChange = [this](TObject *, TField *) { UpdateFormActions(); };

    qryReview = new TZOLTAbstractQuery(this);
    qryReview->SetName(QStringLiteral("qryReview"));
    qryReview->SQL()->SetText(QLatin1String(MsReviewSql));
    qryReview->ParamByName(QStringLiteral("patientid"))->SetDataType(TFieldType::ftInteger);
    // Runs at each open and adds the key and update flags to those the field already has. Without
    // a key field, upWhereKeyOnly would have nothing to find the row by.
    qryReview->AfterOpen = [](TDataSet *DataSet) {
        if (TField *Key = DataSet->FindField(QStringLiteral("ALLERGYUPDATEID")))
            Key->SetProviderFlags(Key->ProviderFlags() | ProviderFlag(TProviderFlag::pfInUpdate) |
                                  ProviderFlag(TProviderFlag::pfInKey));
    };
    dspReview = new TDataSetProvider(this);
    dspReview->SetName(QStringLiteral("dspReview"));
    dspReview->SetDataSet(qryReview);
    dspReview->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    cdsReview = new TClientDataSet(this);
    cdsReview->SetName(QStringLiteral("cdsReview"));
    cdsReview->SetProvider(dspReview);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto *Top = new QHBoxLayout;
    Layout->addLayout(Top);
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    Top->addWidget(lblHeader, 1);
    tbrMedications = new QToolBar(this);
    tbrMedications->setObjectName(QStringLiteral("tbrMedications"));
    tbrMedications->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates a toolbar action whose click runs inside Guarded, so an exception from a handler
    // does not escape into Qt's signal code. Run is moved into the connection and lives as long as
    // it does.
    const auto Add = [this](const char *Name, const char *Caption, std::function<void()> Run) {
        QAction *A = tbrMedications->addAction(MsText(Caption));
        A->setObjectName(QLatin1String(Name));
        QObject::connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    actAdd = Add("actAdd", "Add Pre-Existing Medication", [this] { AddClick(); });
    actEdit = Add("actEdit", "Edit", [this] { EditClick(); });
    actRemove = Add("actRemove", "Remove", [this] { RemoveClick(); });
    actChangeGroup = Add("actChangeGroup", "Change Group", [this] { ChangeGroupClick(); });
    actReviewed = Add("actReviewed", "Reviewed", [this] { ReviewedClick(); });
    Top->addWidget(tbrMedications);

    imlMedications = MsNewImages(this);
    tlsMedications = new TdxDBTreeList(this);
    tlsMedications->setObjectName(QStringLiteral("tlsMedications"));
    tlsMedications->setParent(this);
    // The tree is built from these two fields: a row hangs under the row whose MedicationID equals
    // its ParentID.
    tlsMedications->SetKeyField(QStringLiteral("MedicationID"));
    tlsMedications->SetParentField(QStringLiteral("ParentID"));
    tlsMedications->SetImages(imlMedications);
    tlsMedications->SetImageIndexField(QStringLiteral("IMAGEINDEX"));
    for (const auto &[Field, Caption, Width] :
         {std::tuple{"DrugDesc", "Drug", 260}, std::tuple{"QuantityDesc", "Quantity", 70},
          std::tuple{"StartDate", "Started", 75}, std::tuple{"RefillDate", "Refilled", 75},
          std::tuple{"Refills", "Refills", 50}}) {
        TTreeListColumn *Column = tlsMedications->CreateColumn();
        Column->SetCaption(MsText(Caption));
        Column->SetFieldName(QLatin1String(Field));
        Column->SetWidth(Width);
    }
    // Connected after the columns and the actions are ready, since from here on the dataset can
    // notify both.
    tlsMedications->SetDataSource(dsrMedications);
    tlsMedications->OnDblClick = [this](TObject *) {
        // A double click follows the same rule as the Edit button, so on a group row or a
        // prescribed medication it does nothing.
        if (actEdit->isEnabled() && !FReadOnly)
            EditClick();
    };
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(tlsMedications);
        } catch (const Exception &) {
            // Without the user's preferences the list keeps the system's colours.
        }
    }
    Layout->addWidget(tlsMedications, 1);
    lblEmpty = new QLabel(MsText("There are no current medications"), this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    lblEmpty->hide();
    Layout->addWidget(lblEmpty, 1);
    // Starting state until Init has read the patient's review.
    ShowHeader(MsText(" (Never Reviewed)"));
    UpdateFormActions();
}

TfrmMedicationSubform::~TfrmMedicationSubform() = default;

void TfrmMedicationSubform::Init(std::int32_t PatientID, bool AReadOnly) {
    // Inside a panel container the caption is shown by the container item, so the form's own label
    // would repeat it.
    for (QWidget *Up = parentWidget(); Up; Up = Up->parentWidget())
        if (dynamic_cast<TqnPanelContainerItem *>(Up)) {
            lblHeader->hide();
            break;
        }
    show();
    // Both members must be set before the two loads, which take the patient from FPatientID and
    // enable the actions by FReadOnly.
    FPatientID = PatientID;
    FReadOnly = AReadOnly;
    LoadReview();
    LoadMedications();
}

// Also false while the dataset is closed, so callers can test this before reading a field of the
// current row.
bool TfrmMedicationSubform::HasRows() const {
    return memMedications->Active() && !memMedications->IsEmpty();
}

// A group row has "-1" as ParentID and gives false; a medication gives true whether its ParentID
// is "Heart" or empty.
bool TfrmMedicationSubform::FocusedIsMedication() const {
    return HasRows() && MsField(*memMedications, "ParentID") != MsGroupParent;
}

// Rebuilds the whole list from the database. Group rows are created on the way, just before the
// first medication that needs them.
void TfrmMedicationSubform::LoadMedications() {
    const TZOLTSearchWaitCursor Wait;
    // Counts loads begun, including those that fail later.
    ++FLoads;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(MsSql));
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    // The tree and the dataset's controls are both held still while rows are added. Done releases
    // them and has to run once on either way out, or the list would stay frozen.
    tlsMedications->LockRefresh();
    memMedications->DisableControls();
    const auto Done = [this] {
        memMedications->EnableControls();
        tlsMedications->UnlockRefresh();
    };
    try {
        memMedications->EmptyDataSet();
        // Groups are told apart without case; the first spelling met names the group, and its
        // medications hang under that spelling, whatever their own.
        QHash<QString, QString> Groups;
        const auto Set = [this](const char *Name, const QString &Value) {
            memMedications->FieldByName(QLatin1String(Name))->SetAsString(Value);
        };
        // Without a valid patient the query is not opened and the list simply ends up empty.
        if (FPatientID > 0) {
            Query.Open();
            for (; !Query.Eof(); Query.Next()) {
                // A name made of blanks counts as no group.
                const QString GroupName = MsField(Query, "GROUPNAME").trimmed();
                QString Parent;
                if (!GroupName.isEmpty()) {
                    // With "Heart" on the first row and "HEART " on a later one, both give the key
                    // "heart"; the second finds the entry and gets "Heart" as its parent, so one
                    // group row serves both.
                    const QString Key = GroupName.toLower();
                    auto Found = Groups.constFind(Key);
                    if (Found == Groups.constEnd()) {
                        Found = Groups.insert(Key, GroupName);
                        memMedications->Append();
                        // The group's name doubles as its row key, which is what lets the
                        // medications below refer to it through ParentID.
                        Set("MedicationID", GroupName);
                        Set("ParentID", MsGroupParent);
                        Set("MedicationName", GroupName);
                        Set("DrugDesc", GroupName);
                        memMedications->FieldByName(QStringLiteral("IMAGEINDEX"))
                            ->SetAsInteger(MsGroupImage);
                        memMedications->Post();
                    }
                    Parent = *Found;
                }
                // Parent is still empty for an ungrouped medication, which puts it at the top
                // level.
                memMedications->Append();
                Set("MedicationID", MsField(Query, "MEDICATIONID"));
                Set("ParentID", Parent);
                QString Name = MsField(Query, "TRADENAME");
                // Drug "Aspirin" with dosage "81 mg" gives "Aspirin 81 mg"; with instructions
                // "Take daily" the DrugDesc set below becomes "Aspirin 81 mg, Take daily". Empty
                // parts leave no stray blank or comma.
                if (const QString Dosage = MsField(Query, "DOSAGE"); !Dosage.isEmpty())
                    Name += QStringLiteral(" ") + Dosage;
                Set("MedicationName", Name);
                const QString Instructions = MsField(Query, "DRUGINSTRUCTIONS");
                Set("Instructions", Instructions);
                const QString EncounterID = MsField(Query, "ENCOUNTERID");
                const QString GroupID = MsField(Query, "GROUPID");
                Set("EncounterID", EncounterID);
                Set("GroupID", GroupID);
                // Quantity and refills are filled in only for a medication tied to an encounter or
                // a prescription group. For the others, the ones that can be edited here, those
                // columns stay blank.
                if (!EncounterID.isEmpty() || !GroupID.isEmpty()) {
                    TField *Quantity = Query.FieldByName(QStringLiteral("QUANTITY"));
                    const QString Qty = Quantity->IsNull() ? QString() : Quantity->AsString();
                    const QString Units = MsField(Query, "QUANTITYUNITS");
                    Set("QUANTITY", Qty);
                    Set("QuantityUnits", Units);
                    Set("QuantityDesc", QuantityWithUnits(Qty, Units));
                    TField *Refills = Query.FieldByName(QStringLiteral("REFILLS"));
                    // A null count stays blank, 0 is shown as "0", and a negative one such as -1
                    // is shown as "PRN".
                    if (!Refills->IsNull())
                        Set("Refills", Refills->AsInteger() < 0
                                           ? MsText("PRN")
                                           : QString::number(Refills->AsInteger()));
                    Set("RefillDate", MsDate(Query.FieldByName(QStringLiteral("REFILLDATE"))));
                }
                Set("StartDate", MsDate(Query.FieldByName(QStringLiteral("STARTDATE"))));
                Set("DrugDesc",
                    Instructions.isEmpty() ? Name : Name + QStringLiteral(", ") + Instructions);
                memMedications->FieldByName(QStringLiteral("IMAGEINDEX"))
                    ->SetAsInteger(MsMedicationImage);
                memMedications->Post();
            }
            Query.Close();
        }
        // Appending left the cursor on the last row; going back to the first makes that the
        // focused one.
        memMedications->First();
    } catch (...) {
        // The controls are released and the actions brought in line with whatever rows were added
        // before the failure, then the exception goes on to the caller.
        Done();
        UpdateFormActions();
        throw;
    }
    // Kept outside the try block so that a failure in the lines below cannot release the locks a
    // second time.
    Done();
    // Expanding and measuring need the tree's new rows, so they follow the release of the refresh
    // lock.
    tlsMedications->FullExpand();
    // The drug's line is shown whole; a narrow panel scrolls sideways.
    tlsMedications->resizeColumnToContents(0);
    // The tree and the label take turns in the same place: exactly one of them is set visible.
    const bool Empty = !HasRows();
    tlsMedications->setVisible(!Empty);
    lblEmpty->setVisible(Empty);
    UpdateFormActions();
}

// Both datasets are closed before the parameter changes, so that opening cdsReview fetches afresh
// for the present patient instead of keeping the earlier row.
void TfrmMedicationSubform::ReadReview() {
    cdsReview->Close();
    qryReview->Close();
    qryReview->ParamByName(QStringLiteral("patientid"))->SetAsInteger(FPatientID);
    cdsReview->Open();
}

void TfrmMedicationSubform::LoadReview() {
    ReadReview();
    // A null pointer stands for no review row. Together with a null date and a date of 0 it makes
    // the three cases shown as never reviewed.
    TField *Reviewed = cdsReview->IsEmpty()
                           ? nullptr
                           : cdsReview->FieldByName(QStringLiteral("MEDICATIONUPDATEDATE"));
    if (!Reviewed || Reviewed->IsNull() || Reviewed->AsDateTime().Value() == 0) {
        ShowHeader(MsText(" (Never Reviewed)"));
    } else {
        // Only whole days are compared: a review at 45000.6 and today's 45000 both floor to 45000
        // and read "Today".
        const TDateTime When = Reviewed->AsDateTime();
        ShowHeader(MsText(" (Last Reviewed %1)")
                       .arg(std::floor(When.Value()) == std::floor(Date().Value())
                                ? MsText("Today")
                                : FormatDateTime(QStringLiteral("mm/dd/yyyy"), When)));
    }
}

// Gives the caption to the nearest container item above the form, trimmed of its leading blanks.
// The form's own label is used only when there is no such parent.
void TfrmMedicationSubform::ShowHeader(const QString &Status) {
    FHeader = MsText("  Current Medications") + Status;
    for (QWidget *Up = parentWidget(); Up; Up = Up->parentWidget())
        if (auto *Item = dynamic_cast<TqnPanelContainerItem *>(Up)) {
            Item->SetHeaderCaption(FHeader.trimmed());
            return;
        }
    lblHeader->setText(FHeader);
}

// On a group row this returns the group's name, not an ID. The click handlers are protected from
// that because their actions are enabled on medication rows only.
QString TfrmMedicationSubform::FocusedMedicationID() const {
    return HasRows() ? MsField(*memMedications, "MedicationID") : QString();
}

// The single place where the actions are switched. It runs on each change of row and after each
// load, and the handlers rely on the enabled state it leaves.
void TfrmMedicationSubform::UpdateFormActions() {
    const bool Editable = !FReadOnly && FPatientID > 0;
    // FocusedIsMedication is false for an empty list, so the field reads further down are skipped
    // when there is no row.
    const bool Medication = Editable && FocusedIsMedication();
    actAdd->setEnabled(Editable);
    // Only what was recorded outside an encounter and a prescription group is edited here.
    actEdit->setEnabled(Medication && MsField(*memMedications, "EncounterID").isEmpty() &&
                        MsField(*memMedications, "GroupID").isEmpty());
    actRemove->setEnabled(Medication);
    actChangeGroup->setEnabled(Medication);
    // A review is also marked in read-only mode; the server holds it to the edit right.
    actReviewed->setEnabled(FPatientID > 0);
}

void TfrmMedicationSubform::AddClick() {
    // The enabled state is checked again because a handler can be reached without its button.
    if (actAdd->isEnabled())
        uMedicationPreexistingEditor::AddPreexistingMedication(QString(), QString(), QString(),
                                                               this, 0, FPatientID);
}

void TfrmMedicationSubform::EditClick() {
    if (actEdit->isEnabled())
        uMedicationPreexistingEditor::EditPreexistingMedication(FocusedMedicationID(), this);
}

void TfrmMedicationSubform::RemoveClick() {
    // False records that the removal does not come from an encounter, unlike the call made for the
    // encounter plan.
    if (actRemove->isEnabled())
        uMedicationRemovalEditor::RemoveMedication(FocusedMedicationID(), false, this);
}

void TfrmMedicationSubform::ChangeGroupClick() {
    // ParentID serves as the present group name, since a group row is keyed by its name. It is
    // empty for an ungrouped medication and otherwise has the spelling shown in the tree.
    if (actChangeGroup->isEnabled())
        uMedicationMoveToGroup::MoveMedicationToGroup(FocusedMedicationID(), FPatientID,
                                                      MsField(*memMedications, "ParentID"), this);
}

// Marks the medications as reviewed now by the user logged in. The patient's existing row is
// updated, or created at the first review.
void TfrmMedicationSubform::ReviewedClick() {
    if (!actReviewed->isEnabled())
        return;
    // Read again just before writing, so that the choice between adding and editing rests on the
    // row as it is stored now.
    ReadReview();
    if (cdsReview->IsEmpty()) {
        cdsReview->Append();
        // A new row needs its own key; on the edit path the existing key is left as it is.
        cdsReview->FieldByName(QStringLiteral("ALLERGYUPDATEID"))
            ->SetAsString(ZOLTEditorNewStringID());
        cdsReview->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
    } else {
        cdsReview->Edit();
    }
    // The clock is read once and split, so date and time belong to the same instant: 45000.75
    // gives the day 45000 and the time 0.75, which is 18:00.
    const double Now_ = Now().Value();
    cdsReview->FieldByName(QStringLiteral("MEDICATIONUPDATEDATE"))
        ->SetAsDateTime(TDateTime(std::floor(Now_)));
    cdsReview->FieldByName(QStringLiteral("MEDICATIONUPDATETIME"))
        ->SetAsDateTime(TDateTime(Now_ - std::floor(Now_)));
    TZOLTLogin *Login = MsLogin();
    // As in the removal editor, -1 is stored when nobody is logged in.
    cdsReview->FieldByName(QStringLiteral("MEDICATIONUPDATEUSERID"))
        ->SetAsInteger(Login ? Login->UserID : -1);
    // The record has to leave edit mode before its change can be applied.
    cdsReview->Post();
    try {
        ZOLTAdminApplyInTransaction({cdsReview});
    } catch (...) {
        // What the server refused is not shown as if it were stored.
        LoadReview();
        throw;
    }
    // The header is built from the row read back, not from the values written above.
    LoadReview();
}

void TfrmMedicationSubform::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                        TZOLTMessageParam Param2) {
    // The inherited handling runs for every message; only a medication change for the patient
    // shown reloads the list. Param2 carries the patient ID, and the medication ID in Param1 is
    // not needed because the whole list is read again.
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == MedicationMessages::MedicationChanged && FPatientID > 0 &&
        qint64(Param2) == FPatientID)
        LoadMedications();
}

// -- the frame

TfraFrameMedications::TfraFrameMedications(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    // The form is created embedded in the frame and fills it, as the layout has no margins.
    FMedications = TfrmZOLTForm::CreateEmbedded<TfrmMedicationSubform>(this);
    Layout->addWidget(FMedications);
}

TfraFrameMedications::~TfraFrameMedications() {
    // Destroyed here explicitly, while the frame itself is still intact, instead of being left to
    // the base class.
    delete FMedications;
}

// Can be called again to switch the frame to another patient; the form then reads everything anew.
void TfraFrameMedications::Init(std::int32_t PatientID, bool AReadOnly) {
    FMedications->Init(PatientID, AReadOnly);
}

std::int32_t TfraFrameMedications::PatientID() const {
    return FMedications->PatientID();
}
