/*
 * Takes an existing problem off the active list without deleting its record. RemoveProblem opens
 * the form by problem ID; Edit loads the row and at once writes today's date, the inactive flag
 * and the current user into tblMain, leaving the reason for the user to type. Nothing is logged or
 * announced until SaveChanges has applied the row. The Saved message sent then carries the
 * patient, which is how an open problem list knows that it must reload.
 */
#include "uProblemRemovalEditor.h"
#include "Problem.Editor.h"

#include "uDiagnosisData.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "KelDBDatePicker.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>

#include <cmath>

KV_DEFINE_CLASS(TfrmProblemRemovalEditor, TfrmProblemRecordEditor)

namespace {

QString PrText(const char *Source) {
    return QCoreApplication::translate("uProblemRemovalEditor", Source);
}

} // namespace

TfrmProblemRemovalEditor::TfrmProblemRemovalEditor(TComponent *AOwner)
    : TfrmProblemRecordEditor(AOwner) {
    SetCaption(PrText("Remove Problem"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(460);
    SetClientHeight(150);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    lblProblem = new QLabel(Client);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    Layout->addRow(PrText("Problem"), lblProblem);
    fdpRemoveDate = new TKelDBDatePicker(this);
    fdpRemoveDate->setObjectName(QStringLiteral("fdpRemoveDate"));
    fdpRemoveDate->setParent(Client);
    fdpRemoveDate->SetDataSource(dsrMain);
    fdpRemoveDate->SetDataField(QStringLiteral("REMOVEDATE"));
    Layout->addRow(PrText("Remove Date"), fdpRemoveDate);
    edtRemoveReason = new TDBEdit(this);
    edtRemoveReason->SetName(QStringLiteral("edtRemoveReason"));
    edtRemoveReason->setParent(Client);
    edtRemoveReason->SetDataSource(dsrMain);
    edtRemoveReason->SetDataField(QStringLiteral("REMOVEREASON"));
    edtRemoveReason->setMaxLength(30);
    Layout->addRow(PrText("Reason for Removal"), edtRemoveReason);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("REMOVEDATE"), fdpRemoveDate);
    FieldToControlMapList()->Add(tblMain, edtRemoveReason);
}

TfrmProblemRemovalEditor::~TfrmProblemRemovalEditor() = default;

// Opened, the record is being removed: today, inactive, by the user logged in.
bool TfrmProblemRemovalEditor::Edit(const QString &ID, QWidget *AParentForm) {
    if (!LoadRecord(ID, AParentForm))
        return false;
    SetCaption(PrText("Remove Problem"));
    TdatDiagnosisData Diagnosis;
    // A diagnosis code that the lookup does not find leaves the label unset but does not stop the
    // removal.
    if (Diagnosis.LookupDiagnosis(
            tblMain->FieldByName(QStringLiteral("DIAGNOSISCODEID"))->AsInteger()))
        lblProblem->setText(
            Diagnosis.qryDiagCode->FieldByName(QStringLiteral("DiagnosisCode"))->AsString() +
            QStringLiteral(" - ") +
            Diagnosis.qryDiagCode->FieldByName(QStringLiteral("DiagnosisCodeName"))->AsString());
    if (!ReadOnly()) {
        tblMain->Edit();
        // The value counts days, with the time of day as its fraction, so floor keeps the bare
        // date: 45000.6 would become 45000.
        tblMain->FieldByName(QStringLiteral("REMOVEDATE"))
            ->SetAsDateTime(TDateTime(std::floor(Date().Value())));
        tblMain->FieldByName(QStringLiteral("PROBLEMINACTIVE"))->SetAsString(QStringLiteral("T"));
        TZOLTGlobals *Globals = ZOLTGlobals();
        // Without a logged-in user the removal is recorded under -1.
        tblMain->FieldByName(QStringLiteral("REMOVEUSERID"))
            ->SetAsInteger(Globals && Globals->Login ? Globals->Login->UserID : -1);
        // The fields above were changed by code, so the form is marked modified even if the user
        // types nothing before saving.
        SetModified(true);
    }
    return AutoShowForm ? ClassFormShow() : true;
}

// Problems are added by the problem editor only.
void TfrmProblemRemovalEditor::NewRecord() {
    throw Exception(PrText("A problem is added with the problem editor."));
}

void TfrmProblemRemovalEditor::SaveChanges() {
    // Calls TfrmKelvaEditorDA by name and so passes over the direct base class; the log entry and
    // the message for a removal are made below instead.
    TfrmKelvaEditorDA::SaveChanges();
    ApplyTableUpdates();
    // Changes still pending after the update mean that the row was not applied. Returning here
    // keeps the log and the listening forms from hearing of a removal that did not take place.
    if (tblMain->ChangeCount() > 0)
        return;
    const std::int32_t Patient = tblMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->Login)
        if (TZOLTLogging *Log = Globals->Login->Log())
            Log->AddLogEntry(2, Globals->Login->UserName, Patient,
                             PrText("Removed Problem: %1").arg(lblProblem->text()));
    // The patient goes last because TfrmProblemSubform::HandMessage compares that parameter with
    // its own patient.
    ProblemMessages::Send(ProblemMessages::Saved, PKValue(), Patient);
}

void uProblemRemovalEditor::RemoveProblem(const QString &ProblemID, QWidget *ParentForm) {
    EditorClassOf<TfrmProblemRemovalEditor>().NewOrShowExisting(ProblemID, ParentForm);
}
