/*
 * Lets the user write one new addendum to an encounter and sends it to the server through a remote
 * data table. AddEncounterAddendum creates the window and calls Add, which stores the encounter
 * and patient before the base class starts the record. NewRecord then fills the row and the labels
 * from those stored values. The memo is not bound to the table, so its text reaches the row in
 * SaveChanges, which posts and applies it.
 */
#include "uEncounterAddendumEditor.h"

#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmEncounterAddendumEditor, TfrmKelvaEditorDA)

namespace {

QString AddendumText(const char *Source) {
    return QCoreApplication::translate("uEncounterAddendumEditor", Source);
}

// Uses the global format settings if there are any, otherwise a default-constructed set. Defaults
// is a local of the function so that the reference stays valid until the text is made.
QString AddendumFormatDateTime(TDateTime When) {
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    return Format.FormatDateTime(When);
}

} // namespace

TfrmEncounterAddendumEditor::TfrmEncounterAddendumEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(AddendumText("Encounter Addendum"));
    SetHelpContext(1562);
    resize(560, 360);
    svcMain->SetServiceName(QStringLiteral("EncounterSvc"));
    tblMain->SetLogicalName(QStringLiteral("AddendumEditor"));
    // Key refers to the definition inside the table, so the flag set through it marks ADDENDUMID
    // as the key column there.
    TFieldDef &Key =
        tblMain->FieldDefs().Add(QStringLiteral("ADDENDUMID"), TFieldType::ftString, 32);
    Key.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    tblMain->FieldDefs().Add(QStringLiteral("ENCOUNTERID"), TFieldType::ftString, 32);
    tblMain->FieldDefs().Add(QStringLiteral("USERID"), TFieldType::ftInteger);
    tblMain->FieldDefs().Add(QStringLiteral("ADDENDUMDATE"), TFieldType::ftDateTime);
    tblMain->FieldDefs().Add(QStringLiteral("ADDENDUMTIME"), TFieldType::ftDateTime);
    tblMain->FieldDefs().Add(QStringLiteral("ADDENDUMTEXT"), TFieldType::ftMemo);
    SetKeyField(QStringLiteral("ADDENDUMID"));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblPatient = new QLabel(Client);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    lblEncounterDateTime = new QLabel(Client);
    lblEncounterDateTime->setObjectName(QStringLiteral("lblEncounterDateTime"));
    lblAddendumDateTime = new QLabel(Client);
    lblAddendumDateTime->setObjectName(QStringLiteral("lblAddendumDateTime"));
    mmoAddendum = new QPlainTextEdit(Client);
    mmoAddendum->setObjectName(QStringLiteral("mmoAddendum"));
    // The casts give the list a single element type. The order of the list is the order from top
    // to bottom in the window.
    for (QWidget *W :
         {static_cast<QWidget *>(lblPatient), static_cast<QWidget *>(lblEncounterDateTime),
          static_cast<QWidget *>(lblAddendumDateTime), static_cast<QWidget *>(mmoAddendum)})
        Layout->addWidget(W);
}

TfrmEncounterAddendumEditor::~TfrmEncounterAddendumEditor() = default;

// The new window is owned by the application object. It is returned whatever Add reports, so the
// result does not tell whether the window was shown.
TfrmEncounterAddendumEditor *TfrmEncounterAddendumEditor::AddEncounterAddendum(
    const QString &AEncounterID, TDateTime AEncounterDateTime, const PatientPassRec &APatient,
    QWidget *AParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmEncounterAddendumEditor>(&Application());
    Editor->Add(AEncounterID, AEncounterDateTime, APatient, AParentForm);
    return Editor;
}

bool TfrmEncounterAddendumEditor::Add(const QString &AEncounterID, TDateTime AEncounterDateTime,
                                      const PatientPassRec &APatient, QWidget *AParentForm) {
    // These three must be set before the base Add, because NewRecord reads them for the row and
    // the labels.
    FEncounterID = AEncounterID;
    FEncounterDateTime = AEncounterDateTime;
    FPatient = APatient;
    return TfrmKelvaEditorDA::Add(AParentForm);
}

void TfrmEncounterAddendumEditor::DoDelete(const TfrmZOLTEditorBaseClass &Self,
                                           const QString &PKValue) {
    // Addenda are never deleted: nothing is asked of the server.
    (void)Self;
    (void)PKValue;
    throw Exception(QStringLiteral("Delete is not implemented for the Encounter Addendum Editor"));
}

QString TfrmEncounterAddendumEditor::NeedDataID() {
    return QStringLiteral("EncounterAddendum");
}

QString TfrmEncounterAddendumEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? QStringLiteral("Encounter Addendum")
                       : QStringLiteral("encounter addendum");
}

// The author and moment shown here are the client's guess; the server stamps its own.
void TfrmEncounterAddendumEditor::NewRecord() {
    TfrmKelvaEditorDA::NewRecord();
    // The clock is read once, so the date, the time and the label describe the same moment even
    // around midnight.
    const TDateTime Moment = Now();
    // A TDateTime counts days, with the time as the fraction. A moment of 45000.75 is split into
    // the date 45000 and the time 0.75, which is 18:00.
    const double Day = std::floor(Moment.Value());
    tblMain->FieldByName(QStringLiteral("ENCOUNTERID"))->SetAsString(FEncounterID);
    // Without a login the row carries user -1.
    tblMain->FieldByName(QStringLiteral("USERID"))
        ->SetAsInteger(ZOLTGlobals() && ZOLTGlobals()->Login ? ZOLTGlobals()->Login->UserID : -1);
    tblMain->FieldByName(QStringLiteral("ADDENDUMDATE"))->SetAsDateTime(TDateTime(Day));
    tblMain->FieldByName(QStringLiteral("ADDENDUMTIME"))
        ->SetAsDateTime(TDateTime(Moment.Value() - Day));
    lblPatient->setText(AddendumText("Creating addendum for patient:") + QLatin1Char(' ') +
                        QString::number(FPatient.PatientID) + QStringLiteral(" - ") +
                        FPatient.PatientName);
    lblEncounterDateTime->setText(AddendumText("Encounter Date/Time:") + QLatin1Char(' ') +
                                  AddendumFormatDateTime(FEncounterDateTime));
    lblAddendumDateTime->setText(AddendumText("Addendum Date/Time:") + QLatin1Char(' ') +
                                 AddendumFormatDateTime(Moment));
}

void TfrmEncounterAddendumEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // The base save can leave the row in browse state, where fields cannot be written, so it is
    // put back into edit first.
    if (tblMain->State() == TDataSetState::dsBrowse)
        tblMain->Edit();
    // This is where the typed text enters the row. It has to be posted before ApplyUpdates, which
    // sends the posted changes of this one table.
    tblMain->FieldByName(QStringLiteral("ADDENDUMTEXT"))->SetAsString(mmoAddendum->toPlainText());
    tblMain->Post();
    rdaMain->ApplyUpdates({tblMain});
}
