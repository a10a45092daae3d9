/*
 * Provides the dialog for one insurance history period, a start and an end date, and a free
 * function that deletes such a period. When the parent form carries an insurance frame, the
 * dialog's provider reads from the frame's cdsPatInsHi and resolves back into it. Add() keeps the
 * patient for NewRecord(), CheckValidity() tests the dates, and SaveChanges() applies the row and
 * then announces it with an application message. Deletion works directly on the frame's dataset
 * and first selects the period there, because the check for remaining policies is answered by the
 * frame.
 */
#include "uPatientInsuranceHistoryEditor.h"

#include "uPatientInsuranceFrame.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

#include <cmath>

KV_DEFINE_CLASS(TfrmPatientInsuranceHistoryEditor, TfrmZOLTEditor)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uPatientInsuranceHistoryEditor", Source);
}

const QString HistoryID = QStringLiteral("PatientInsuranceHistoryID");

} // namespace

TfrmPatientInsuranceHistoryEditor::TfrmPatientInsuranceHistoryEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(Text("Insurance History Period"));
    TableName = QStringLiteral("PatInsHi");
    SetKeyField(HistoryID);
    cdsMain->FieldDefs().Add(HistoryID, TFieldType::ftInteger);
    SetButtons(EditorButtons({TZOLTEditorButton::oebOk, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));

    auto *Group = new QGroupBox(Text("Insurance Active Dates"), this);
    Group->setGeometry(12, 12, 300, 90);
    auto *StartLabel = new QLabel(Text("Start Date"), Group);
    StartLabel->setGeometry(10, 24, 80, 20);
    // The picker is created with the form as owner and then moved into the group box, so its
    // geometry counts from the group's corner and not from the form's.
    dtpStartDate = new TKelDBDatePicker(this);
    dtpStartDate->SetName(QStringLiteral("dtpStartDate"));
    dtpStartDate->setParent(Group);
    dtpStartDate->setGeometry(100, 22, 120, 22);
    dtpStartDate->SetDataSource(dsrMain);
    dtpStartDate->SetDataField(QStringLiteral("StartDate"));
    auto *EndLabel = new QLabel(Text("End Date"), Group);
    EndLabel->setGeometry(10, 54, 80, 20);
    dtpEndDate = new TKelDBDatePicker(this);
    dtpEndDate->SetName(QStringLiteral("dtpEndDate"));
    dtpEndDate->setParent(Group);
    dtpEndDate->setGeometry(100, 52, 120, 22);
    dtpEndDate->SetDataSource(dsrMain);
    dtpEndDate->SetDataField(QStringLiteral("EndDate"));
    lblInstructions = new QLabel(
        Text("The insurance history dates do not necessarily need to be the EXACT dates that "
             "the patient changed insurance.  The dates just need to be set to cover all visits "
             "that the patient has come in for since his/her insurance has changed."),
        this);
    lblInstructions->setWordWrap(true);
    lblInstructions->setGeometry(12, 110, 300, 80);
}

TfrmPatientInsuranceHistoryEditor::~TfrmPatientInsuranceHistoryEditor() = default;

bool TfrmPatientInsuranceHistoryEditor::Add(std::int32_t PatientID, QWidget *AParentForm) {
    // Stored ahead of the base Add(), because NewRecord() takes no argument and reads the patient
    // from this field.
    FAddPatientID = PatientID;
    return TfrmZOLTEditor::Add(AParentForm);
}

bool TfrmPatientInsuranceHistoryEditor::Edit(int PatientInsuranceHistoryID, QWidget *AParentForm) {
    return TfrmZOLTEditor::Edit(PatientInsuranceHistoryID, AParentForm);
}

// Without an insurance frame on the parent form, the setup made by the base class stays in force.
void TfrmPatientInsuranceHistoryEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    // The row lives in the patient editor's frame: read from its (filtered) periods and
    // resolved back into them.
    if (IPatientInsuranceParent *Parent = PatientInsuranceParentOf(ParentForm())) {
        UsingNativeQuery = false;
        // Closed before the provider gets another source, so that the next open fetches its rows
        // from the frame's dataset.
        cdsMain->Close();
        dspMain->SetDataSet(Parent->PatientInsuranceFrame()->cdsPatInsHi);
        dspMain->SetResolveToDataSet(true);
    }
}

void TfrmPatientInsuranceHistoryEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    TDataSet *Data = dsrMain->DataSet();
    Data->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(FAddPatientID);
    // A new period starts today. EndDate is not set here, and CheckValidity() accepts a period
    // with no end.
    Data->FieldByName(QStringLiteral("StartDate"))->SetAsDateTime(Date());
}

bool TfrmPatientInsuranceHistoryEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Brings input still held by the date pickers into the record, so the tests below see the
    // latest entry.
    Data->UpdateRecord();
    const TField *Start = Data->FieldByName(QStringLiteral("StartDate"));
    const TField *End = Data->FieldByName(QStringLiteral("EndDate"));
    QString Problem;
    // A date value of 0 counts as blank, the same as null, for both fields. The order test
    // compares whole days: a start of 45000.75 and an end of 45000.25 both floor to 45000, so a
    // period that begins and ends on the same day passes, while an end of 44999.9 floors to 44999
    // and is refused.
    if (Start->IsNull() || double(Start->AsDateTime()) == 0.0)
        Problem = Text("The start date of the insurance history period cannot be blank.  Please "
                       "enter a value for it.");
    else if (!End->IsNull() && double(End->AsDateTime()) != 0.0 &&
             std::floor(double(End->AsDateTime())) < std::floor(double(Start->AsDateTime())))
        Problem = Text("The start date must be less than the end date.");
    if (Problem.isEmpty())
        return true;
    IssueAtControl(dtpStartDate, Text("Problem"), Problem, TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmPatientInsuranceHistoryEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    TDataSet *Data = dsrMain->DataSet();
    const std::int32_t PatientID = Data->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    // Posts a pending edit first, since ApplyUpdates() works on posted changes. A result above 0
    // means the row was not applied; the exception then keeps the message below from being sent.
    Data->CheckBrowseMode();
    if (cdsMain->ApplyUpdates(0) > 0)
        throw Exception(FormClassName(this) + QStringLiteral(": The period could not be saved."));
    AppMessage(this, QString(), 29, PatientID, 0);
}

// The parameter hides the translation helper of the same name, which is why the helper is called
// as ::Text here. Kinds other than 2, 3 and 4 keep the answer of the base class.
void TfrmPatientInsuranceHistoryEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Patients");
    else if (Kind == 3)
        Text = ::Text("Insurance History Period");
    else if (Kind == 4)
        Text = ::Text("insurance history period");
}

// A pending edit or insert is dropped before the base handler runs, so closing does not leave the
// dataset in an editing state.
void TfrmPatientInsuranceHistoryEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    if (TDataSet *Data = dsrMain->DataSet();
        Data && Data->Active() &&
        (Data->State() == TDataSetState::dsEdit || Data->State() == TDataSetState::dsInsert))
        Data->Cancel();
    TfrmZOLTEditor::FormClose(Sender, Action);
}

// Returns false when PrepareToDelete() does. After that the result is true even if the parent has
// no insurance frame or the period cannot be selected; in those cases nothing is deleted here.
bool DeletePatientInsuranceHistory(std::int32_t PatientInsuranceHistoryID, bool Verify,
                                   QWidget *ParentForm) {
    if (!PrepareToDelete(Verify,
                         Text("Are you sure you want to delete this history period and all "
                              "insurance information associated with it?"),
                         ParentForm, QStringLiteral("Patients"), 4))
        return false;
    IPatientInsuranceParent *Parent = PatientInsuranceParentOf(ParentForm);
    if (!Parent)
        return true;
    TfraPatientInsurance *Frame = Parent->PatientInsuranceFrame();
    if (Frame->SelectedPeriodID() != PatientInsuranceHistoryID &&
        !Frame->SelectPeriod(PatientInsuranceHistoryID))
        return true;
    if (Frame->PolicyCount() > 0) {
        if (auto *Form = dynamic_cast<TfrmZOLTForm *>(ParentForm))
            Form->IssueAtControl(Frame->grdPatInsHi, Text("Problem"),
                                 Text("You cannot delete an insurance history period until all "
                                      "policies under the period have been deleted.  Please "
                                      "delete all policies to the right, then delete this "
                                      "history period."),
                                 TZOLTFormUserNotificationType::untError);
        // Abort() leaves by exception, so a refused deletion neither reaches Delete() nor returns
        // true.
        Abort();
    }
    if (Frame->cdsPatInsHi->Locate(HistoryID, Variant(PatientInsuranceHistoryID)))
        Frame->cdsPatInsHi->Delete();
    return true;
}
