/*
 * Records the cancellation of an existing appointment and lets the user type a reason before
 * saving. Edit keeps the status and hands over to the base editor; once the row is there,
 * OpenDatasets puts it in edit mode and stamps status, user, date and time, which leaves the
 * reason to be typed. SaveChanges posts the row, applies the update and then tells the rest of the
 * application with a message. Callers come in through EditRemoval or, by window name, through the
 * wrapper that RegisterWindows sets up.
 */
#include "uAppointmentRemovalEditor.h"
#include "Appointment.Editor.h"
#include "uScheduleNeighbourWindows.h"

#include "uAppointmentInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInClientHelper.h"

#include "AppointmentSchemaClient_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmAppointmentRemovalEditor, TfrmKelvaEditorDA)

namespace {

QString ArText(const char *Source) {
    return QCoreApplication::translate("uAppointmentRemovalEditor", Source);
}

// Gives 0 when there are no globals or nobody is logged in. The appointments tab builds its
// removal text from user number 1 up, so a row stamped with 0 shows no such text there.
int ArLoggedInUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : 0;
}

} // namespace

TfrmAppointmentRemovalEditor::TfrmAppointmentRemovalEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(ArText("Cancellation Editor"));
    svcMain->SetServiceName(QStringLiteral("AppointmentSvc"));
    tblMain->SetLogicalName(QStringLiteral("AppointmentEditor"));
    DACreateSchemaFields(*tblMain, AppointmentSchemaClient::AppointmentEditorFields);
    SetKeyField(QStringLiteral("APPOINTMENTID"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(8, 8, 8, 8);
    lblBeingCanceled = new QLabel(ArText("Appointment being cancelled"), Client);
    lblBeingCanceled->setObjectName(QStringLiteral("lblBeingCanceled"));
    QFont Bold = lblBeingCanceled->font();
    Bold.setBold(true);
    lblBeingCanceled->setFont(Bold);
    Layout->addWidget(lblBeingCanceled);
    lblDescription = new QLabel(Client);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    Layout->addWidget(lblDescription);
    edtReason = new TDBEdit(this);
    edtReason->SetName(QStringLiteral("edtReason"));
    edtReason->setParent(Client);
    // The edit is bound to the row itself, so the typed reason reaches REMOVEREASON without any
    // copying in SaveChanges.
    edtReason->SetDataSource(dsrMain);
    edtReason->SetDataField(QStringLiteral("REMOVEREASON"));
    edtReason->setMaxLength(50);
    auto *Caption = new QLabel(ArText("Reason for Cancellation"), Client);
    Caption->setBuddy(edtReason);
    Layout->addSpacing(6);
    Layout->addWidget(Caption);
    Layout->addWidget(edtReason);
    lblNote = new QLabel(ArText("Note: Once the appointment is cancelled, the cancellation reason "
                                "can be viewed in the Kelvaro Central appointments tab."),
                         Client);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    Layout->addWidget(lblNote);
    Layout->addStretch(1);
    resize(460, 250);
}

TfrmAppointmentRemovalEditor::~TfrmAppointmentRemovalEditor() = default;

bool TfrmAppointmentRemovalEditor::Edit(int ID, const QString &Status, const QString &Description,
                                        QWidget *AParentForm) {
    // Must be set before the base Edit below, because opening the table runs OpenDatasets, which
    // writes FStatus into the row.
    FStatus = Status;
    // Every status other than "O" is worded as a cancellation by the patient; the status is not
    // checked here.
    lblBeingCanceled->setText(Status == QLatin1String("O")
                                  ? ArText("Appointment being canceled by office")
                                  : ArText("Appointment being canceled by patient"));
    lblDescription->setText(Description);
    const bool Opened = TfrmKelvaEditorDA::Edit(ID, AParentForm);
    // The cancellation is written on open: Save and Cancel are offered at once.
    if (tblMain->Active() && !tblMain->IsEmpty())
        SetModified(true);
    return Opened;
}

QString TfrmAppointmentRemovalEditor::NeedDataID() {
    return QStringLiteral("Appointments");
}

QString TfrmAppointmentRemovalEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? ArText("Appointment") : ArText("appointment");
}

void TfrmAppointmentRemovalEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    // An ID without a row leaves nothing to stamp, and writing fields of an empty table would fail
    // or start a new row.
    if (!tblMain->Active() || tblMain->IsEmpty())
        return;
    ZOLTDBLib::EditMode(tblMain);
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    Field("APPOINTMENTSTATUS")->SetAsString(FStatus);
    Field("REMOVEUSERID")->SetAsInteger(ArLoggedInUserID());
    // The clock is read once so that date and time belong together even around midnight. With At =
    // 45000.75, REMOVEDATE gets 45000 and REMOVETIME gets 45000.75, which is 18:00 on that day.
    const TDateTime At = Now();
    Field("REMOVEDATE")->SetAsDateTime(TDateTime(std::floor(At.Value())));
    Field("REMOVETIME")->SetAsDateTime(At);
}

void TfrmAppointmentRemovalEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited is not yet part of the table's pending changes, so it is posted
    // before the updates are applied.
    if (ZOLTDBLib::IsInEditMode(tblMain))
        tblMain->Post();
    ApplyTableUpdates();
    // Changes still pending after the apply mean that the update did not go through, so nobody is
    // told of a cancellation that was not stored.
    if (tblMain->ChangeCount() > 0)
        return;
    // The message carries the address of this local record, which is good only until the function
    // returns. A receiver has to copy what it wants to keep.
    TAppointmentModified Modified;
    AppointmentEditor::FillModified(*tblMain, Modified);
    AppMessage(nullptr, QString(), AppointmentEditor::Modified, Modified.AppointmentID,
               reinterpret_cast<TZOLTMessageParam>(&Modified));
}

namespace AppointmentRemovalEditor {

bool EditRemoval(int AppointmentID, const QString &Status, const QString &Description,
                 QWidget *ParentForm, TZOLTFormHandler *FormHandler) {
    auto *Form =
        TfrmZOLTForm::CreateSimModal<TfrmAppointmentRemovalEditor>(&Application(), FormHandler);
    return Form->Edit(AppointmentID, Status, Description, ParentForm);
}

namespace {

class TRemovalEditorWrapper final : public TZOLTInterfacedObject,
                                    public IZOLTPlugInItemExecuteIntf,
                                    public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    void Execute(const QString &CustomStrData) override {
        TStringList Values;
        Values.SetText(CustomStrData);
        // A missing or non-numeric value becomes 0 here and is turned away by the check on ID
        // below.
        const int ID = Values.Values(QStringLiteral("APPOINTMENTID")).toInt();
        const QString Status = Values.Values(QStringLiteral("STATUS"));
        // Only the two cancellations are recorded here.
        if (ID <= 0 || (Status != QLatin1String("O") && Status != QLatin1String("C")))
            return;
        EditRemoval(ID, Status, Values.Values(QStringLiteral("DESCRIPTION")), nullptr);
    }
};

} // namespace

// The opener builds a new wrapper on each call, so no state is carried from one opening to the
// next.
void RegisterWindows() {
    ScheduleNeighbourWindows().SetOpener(
        QLatin1String(ScheduleWindows::AppointmentRemovalEditor),
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TRemovalEditorWrapper>()); });
}

} // namespace AppointmentRemovalEditor
