/*
 * Builds the form for one appointment type in code, fills in a new type's defaults and deletes
 * types through the service. The edits and the inactive check box are bound to dsrMain, while the
 * colour picker is tied to its two fields by ShowRecord. OpenDatasets calls ShowRecord once the
 * base has opened the table, and NewRecord calls it again after writing the defaults. Delete goes
 * through DeleteRecord, and DoDelete makes the service call for the key.
 */
#include "uAppointmentTypeEditor.h"

#include "uAppointmentTypeSvcClient.h"
#include "uScheduleLibraryKinds.h"

#include "uFrameColorPicker.h"
#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uZOLTForm.h"

#include "KVSvrSchedule_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "UI/DBCtrls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmAppointmentTypeEditor, TfrmKelvaRecordKindEditor)

namespace {

QString AtText(const char *Source) {
    return QCoreApplication::translate("uAppointmentTypeEditor", Source);
}

const QString TextColorField = QStringLiteral("TEXTCOLOR");
const QString BackgroundColorField = QStringLiteral("BACKGROUNDCOLOR");
const QString InactiveField = QStringLiteral("APPOINTMENTTYPEINACTIVE");

} // namespace

TfrmAppointmentTypeEditor::TfrmAppointmentTypeEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, AppointmentTypeRecordKind(), false) {
    SetHelpContext(660);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Fields = new QFormLayout;
    // Makes an edit bound to one field and enters it in the field-to-control map. The object name
    // is "edt" plus the field, as in edtDEFAULTDURATION, so it differs from the member's name. A
    // Size of 0 sets no length limit, as for the duration, which is a number.
    const auto Edit = [this](const char *Field, int Size) {
        auto *Made = new TDBEdit(this);
        Made->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        if (Size > 0)
            Made->setMaxLength(Size);
        FieldToControlMapList()->Add(tblMain, Made);
        return Made;
    };
    edtDescription = Edit("APPOINTMENTTYPENAME", 20);
    Fields->addRow(AtText("Appointment Type &Description"), edtDescription);
    edtDefaultDuration = Edit("DEFAULTDURATION", 0);
    edtDefaultDuration->setMaximumWidth(80);
    Fields->addRow(AtText("Default Duration"), edtDefaultDuration);
    Layout->addLayout(Fields);

    grpColors = new QGroupBox(AtText("Colors"), Client);
    auto *ColorsLayout = new QVBoxLayout(grpColors);
    fraColors = new TfraColorPickerDA(this);
    fraColors->SetName(QStringLiteral("fraColors"));
    fraColors->setParent(grpColors);
    ColorsLayout->addWidget(fraColors);
    Layout->addWidget(grpColors);

    grpActiveStatus = new QGroupBox(AtText("Active Status"), Client);
    auto *ActiveLayout = new QVBoxLayout(grpActiveStatus);
    // The callback marks the editor as modified when the flag changes.
    chkInactive = KelvaAddressBook::NewFlagCheck(
        grpActiveStatus, dsrMain, InactiveField,
        AtText("This appointment type is no longer acti&ve."), 0, [this] { SetModified(true); });
    ActiveLayout->addWidget(chkInactive);
    // The field is named here, unlike for the edits above, which are added to the map without one.
    FieldToControlMapList()->Add(tblMain, InactiveField, chkInactive);
    Layout->addWidget(grpActiveStatus);
    Layout->addStretch(1);
    resize(520, 330);
}

TfrmAppointmentTypeEditor::~TfrmAppointmentTypeEditor() = default;

void TfrmAppointmentTypeEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                       bool Verify, QWidget *AParentForm) {
    // Self is passed on so that DeleteRecord knows which editor class the delete is for.
    DeleteRecord(Self, AppointmentTypeRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmAppointmentTypeEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // The client lives for this one call and gives up its interface on the way out, also when the
    // call throws. Nothing is caught here, so a refusal by the server reaches the caller.
    TAppointmentTypeSvcClient Client;
    // The editors pass keys as text, while this service takes an integer; text that is not a
    // number raises an exception before the service is called.
    Client.AppointmentTypeSvc->DeleteAppointmentType(StrToInt(PKValue));
}

void TfrmAppointmentTypeEditor::NewRecord() {
    // The base has to come first, since the defaults are written into the row it makes.
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(BackgroundColorField)->SetAsInteger(clWhite);
    tblMain->FieldByName(TextColorField)->SetAsInteger(clBlack);
    // The flag is stored as text, "F" for active and "T" for inactive, and the manager's check
    // column and its status search work on the same field.
    tblMain->FieldByName(InactiveField)->SetAsString(QStringLiteral("F"));
    // Read from the application's setting at this moment, so a later change of the setting does
    // not alter types already made.
    tblMain->FieldByName(QStringLiteral("DEFAULTDURATION"))
        ->SetAsInteger(ScheduleLibrary::AppointmentDuration());
    // The base opened the datasets before these were set.
    ShowRecord();
}

void TfrmAppointmentTypeEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    ShowRecord();
}

void TfrmAppointmentTypeEditor::ShowRecord() {
    // Binding again replaces the fields looked up before, so the picker works on those of the
    // table as it is now open.
    fraColors->MakeDataBound(tblMain, tblMain->FieldByName(TextColorField),
                             tblMain->FieldByName(BackgroundColorField));
    KelvaAddressBook::ShowFlagChecks(grpActiveStatus);
}
