/*
 * Ends a patient's medication or moves it to another named group, and tells the open windows about
 * it. RemoveMedication raises the editor already open on the medication or creates one; opening
 * the record fills in the removal fields, and SaveChanges applies them in a transaction, logs the
 * entry and sends MedicationChanged. MoveMedicationToGroup shows a small modal dialog whose OK
 * writes the name through the data module and sends the same message. A static registrar connects
 * the encounter plan's removal routine to the editor for as long as the module is loaded.
 */
#include "uMedicationRemovalEditor.h"
#include "uMedicationData.h"
#include "uMedicationInclude.h"

#include "uEncounterPlan.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "KelDBDatePicker.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmMedicationRemovalEditor, TfrmZOLTEditor)
KV_DEFINE_CLASS(TfrmMedicationMoveToGroup, TfrmZOLTChoice)

namespace {

QString MrText(const char *Source) {
    return QCoreApplication::translate("uMedicationRemovalEditor", Source);
}

QString MrFlag(bool Value) {
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

// Returns null when the globals do not exist yet or hold no login, so callers have to check the
// result.
TZOLTLogin *MrLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

} // namespace

// -- the removal editor

TfrmMedicationRemovalEditor::TfrmMedicationRemovalEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(MrText("Remove Medication"));
    TableName = QStringLiteral("ChMed");
    SetKeyField(QStringLiteral("MEDICATIONID"));
    // The key is declared as a 32-character string, the form in which RemoveMedication passes the
    // ID to Edit.
    cdsMain->FieldDefs().Add(QStringLiteral("MEDICATIONID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(470);
    SetClientHeight(150);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    fdpRemoveDate = new TKelDBDatePicker(this);
    fdpRemoveDate->setObjectName(QStringLiteral("fdpRemoveDate"));
    fdpRemoveDate->setParent(Client);
    fdpRemoveDate->SetDataSource(dsrMain);
    fdpRemoveDate->SetDataField(QStringLiteral("REMOVEDATE"));
    Layout->addRow(MrText("Removal Date"), fdpRemoveDate);
    edtRemoveReason = new TDBEdit(this);
    edtRemoveReason->SetName(QStringLiteral("edtRemoveReason"));
    edtRemoveReason->setParent(Client);
    edtRemoveReason->SetDataSource(dsrMain);
    edtRemoveReason->SetDataField(QStringLiteral("REMOVEREASON"));
    edtRemoveReason->setMaxLength(100);
    Layout->addRow(MrText("Reason for Removal"), edtRemoveReason);
    chkRemoveList = new QCheckBox(
        MrText("Show on \"Removed Medications\" list when prescribing for this patient"), Client);
    chkRemoveList->setObjectName(QStringLiteral("chkRemoveList"));
    Layout->addRow(chkRemoveList);
    // The box writes its "T"/"F" into the record as the user ticks it.
    connect(chkRemoveList, &QCheckBox::toggled, this, [this](bool On) {
        // The tick is compared with the stored flag first, so the record enters edit mode only for
        // a real change. With "F" stored, ticking gives false != true and writes "T"; with "T"
        // already stored, nothing is written. A closed dataset or a read-only window is left
        // alone.
        Guarded([&] {
            if (cdsMain->Active() && !ReadOnly() &&
                (cdsMain->FieldByName(QStringLiteral("REMOVELIST"))->AsString() ==
                 QLatin1String("T")) != On) {
                ZOLTDBLib::EditMode(cdsMain);
                cdsMain->FieldByName(QStringLiteral("REMOVELIST"))->SetAsString(MrFlag(On));
                SetModified(true);
            }
        });
    });
}

TfrmMedicationRemovalEditor::~TfrmMedicationRemovalEditor() = default;

// A medication is added by the prescription and pre-existing editors only.
void TfrmMedicationRemovalEditor::NewRecord() {
    // NewRecord is overridden only to refuse: this window needs an existing medication to end.
    throw Exception(MrText("A medication is added with the medication editor."));
}

// Opened, the record is being removed: today, inactive, by the user logged in.
void TfrmMedicationRemovalEditor::AfterOpenDatasetsAndGetData() {
    // The inherited call comes first because it opens the dataset that the lines below test and
    // write.
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // The framework names an opened record "Edit ..."; this window only ends one.
    SetCaption(MrText("Remove Medication"));
    // A read-only window shows the stored removal as it is, and an empty dataset has no record to
    // stamp.
    if (ReadOnly() || cdsMain->IsEmpty())
        return;
    ZOLTDBLib::EditMode(cdsMain);
    // The floor keeps the whole day only: a value of 45000.75 would be stored as 45000.
    const TDateTime Today(std::floor(Date().Value()));
    cdsMain->FieldByName(QStringLiteral("REMOVEDATE"))->SetAsDateTime(Today);
    // No control is bound to this field, so it keeps the day the editor was opened even when the
    // user picks another removal date.
    cdsMain->FieldByName(QStringLiteral("REMOVEACTUALDATE"))->SetAsDateTime(Today);
    TZOLTLogin *Login = MrLogin();
    // -1 stands for no known user.
    cdsMain->FieldByName(QStringLiteral("REMOVEUSERID"))->SetAsInteger(Login ? Login->UserID : -1);
    cdsMain->FieldByName(QStringLiteral("MEDICATIONINACTIVE"))->SetAsString(QStringLiteral("T"));
    cdsMain->FieldByName(QStringLiteral("REMOVELIST"))->SetAsString(QStringLiteral("F"));
    // Read at this moment, so SetRemovedFromEncounter has to be called before Edit.
    cdsMain->FieldByName(QStringLiteral("REMOVEDFROMENCOUNTER"))
        ->SetAsString(MrFlag(FRemovedFromEncounter));
    {
        // Signals are blocked so that resetting the box does not run the toggled handler while the
        // record is being filled in.
        const QSignalBlocker Quiet(chkRemoveList);
        chkRemoveList->setChecked(false);
    }
    // The values just written are themselves a change, so the window counts as modified before the
    // user has touched anything.
    SetModified(true);
}

void TfrmMedicationRemovalEditor::SaveChanges() {
    // The inherited work runs first; an exception there or while applying skips both the log entry
    // and the message below.
    TfrmZOLTEditor::SaveChanges();
    const std::int32_t PatientID = cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    {
        // The block ends the transaction before anything is announced. If applying throws, Commit
        // is not reached.
        TZOLTTransaction Transaction;
        // Settles a record still in edit mode, so that the pending values are part of what is
        // applied.
        cdsMain->CheckBrowseMode();
        ZOLTAdminApplyInTransaction({cdsMain});
        Transaction.Commit();
    }
    // Logging is optional: without a login or a log the removal still stands and the message is
    // still sent.
    if (TZOLTLogin *Login = MrLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(2, Login->UserName, PatientID, MrText("Medication"));
    // Sent after the commit, so a window that reloads in answer reads the stored removal.
    MedicationMessages::Send(MedicationMessages::MedicationChanged, PKValue(), PatientID);
}

// Supplies the plural, the capitalised singular and the lower-case singular for kinds 2, 3 and 4;
// other kinds keep the inherited text.
void TfrmMedicationRemovalEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = MrText("Medications");
    else if (Kind == 3)
        Text = MrText("Medication");
    else if (Kind == 4)
        Text = MrText("medication");
}

void uMedicationRemovalEditor::RemoveMedication(const QString &MedicationID,
                                                bool RemovedFromEncounter, QWidget *ParentForm) {
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmMedicationRemovalEditor)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          // The cast relies on GetExistingWindow being asked for this class name
                          // only. Windows open on other medications do not match, so several
                          // editors can be open side by side, one for each medication.
                          if (static_cast<TfrmMedicationRemovalEditor *>(AForm)->PKValue() ==
                              MedicationID) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing) {
        BringToFrontExistingWindow(Existing);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmMedicationRemovalEditor>(&Application());
    // Has to precede Edit, because opening the record copies the flag into REMOVEDFROMENCOUNTER.
    Editor->SetRemovedFromEncounter(RemovedFromEncounter);
    Editor->Edit(MedicationID, ParentForm);
}

// -- moving to a group

TfrmMedicationMoveToGroup::TfrmMedicationMoveToGroup(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(MrText("Move Medication To Group"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Label = new QLabel(MrText("Group name to move to:"), Client);
    Layout->addWidget(Label);
    edtGroupName = new QLineEdit(Client);
    edtGroupName->setObjectName(QStringLiteral("edtGroupName"));
    // ChMed.GroupName holds 50 characters.
    edtGroupName->setMaxLength(50);
    Layout->addWidget(edtGroupName);
    Layout->addStretch();
    resize(380, 120);
}

TfrmMedicationMoveToGroup::~TfrmMedicationMoveToGroup() = default;

// Keeps the two IDs for GoodClick and offers the present group name selected, so that typing
// replaces it.
void TfrmMedicationMoveToGroup::Open(const QString &MedicationID, std::int32_t PatientID,
                                     QWidget *ParentForm, const QString &ExistingGroupName) {
    FMedicationID = MedicationID;
    FPatientID = PatientID;
    edtGroupName->setText(ExistingGroupName);
    edtGroupName->selectAll();
    Center(ParentForm);
    show();
    edtGroupName->setFocus();
}

void TfrmMedicationMoveToGroup::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    {
        // The data module lives only inside this block and is gone before other windows start
        // reloading.
        TdatMedicationData Data;
        // Trimming turns "  Heart " into "Heart" and a name of blanks into an empty one, which
        // means no group.
        Data.MoveMedicationToGroup(FMedicationID, edtGroupName->text().trimmed());
    }
    // The medication ID is left empty; receivers find out whether they are concerned from the
    // patient ID.
    MedicationMessages::Send(MedicationMessages::MedicationChanged, QString(), FPatientID);
}

void uMedicationMoveToGroup::MoveMedicationToGroup(const QString &MedicationID,
                                                   std::int32_t PatientID,
                                                   const QString &ExistingGroupName,
                                                   QWidget *ParentForm) {
    auto *Dialog = TfrmZOLTForm::CreateAppModal<TfrmMedicationMoveToGroup>(&Application());
    Dialog->Open(MedicationID, PatientID, ParentForm, ExistingGroupName);
}

namespace {

// The encounter plan's "Remove" of a medication ends it as from the encounter.
class TMedicationRemovalRegistrar {
public:
    // Runs during static initialisation, so SetEncounterPlanOpener must be usable that early. The
    // destructor puts an empty opener back, which keeps the plan from calling into an unloaded
    // module.
    TMedicationRemovalRegistrar() {
        SetEncounterPlanOpener(
            TEncounterPlanRoutine::prRemoveMedication, [](const TEncounterPlanCall &Call) {
                uMedicationRemovalEditor::RemoveMedication(Call.ID, true, Call.Plan);
            });
    }
    ~TMedicationRemovalRegistrar() {
        SetEncounterPlanOpener(TEncounterPlanRoutine::prRemoveMedication, {});
    }
};

const TMedicationRemovalRegistrar MedicationRemovalPlanOpener;

} // namespace
