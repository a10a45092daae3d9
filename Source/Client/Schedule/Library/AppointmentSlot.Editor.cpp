/*
 * Builds the form for one slot definition in code and deletes definitions through the service
 * client. The bound controls work on tblMain by themselves, while the overbooking spin box is
 * filled by ShowRecord and writes its field from its own signal handler; FShowing keeps these two
 * directions apart. NewRecord and OpenDatasets both end in ShowRecord, so that the colours and the
 * spin box follow the record. A delete stores the resource to leave out in IgnoredResource and
 * runs DeleteRecord; DoDelete then reads that shared value, so it has to stay set until
 * DeleteRecord returns.
 */
#include "AppointmentSlot.Editor.h"
#include "AppointmentSlot.Svc.Client.h"

#include "uAppointmentTypeSelectDataFrame.h"
#include "uScheduleLibraryKinds.h"

#include "uFrameColorPicker.h"
#include "uKelvaRecordKind.h"
#include "uPracticeSelectDataFrames.h"

#include "uZOLTChatInclude.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTUIHelper.h"

#include "KVSvrSchedule_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmAppointmentSlotEditor, TfrmKelvaRecordKindEditor)

namespace {

QString SeText(const char *Source) {
    return QCoreApplication::translate("AppointmentSlot.Editor", Source);
}

const QString TextColorField = QStringLiteral("TEXTCOLOR");
const QString BackgroundColorField = QStringLiteral("BACKGROUNDCOLOR");
const QString OverbookingField = QStringLiteral("MAXOVERBOOKING");
// Red, green and blue are equal in both colours (192 each here, 128 each in the grey), so the byte
// order of a TColor makes no difference to them.
constexpr TColor clSlotSilver = 12632256;
constexpr TColor clSlotGrey = 8421504;

// The resource whose own placements the delete under way leaves out (0: none); the editors'
// delete hands DoDelete only the key.
int &IgnoredResource() {
    // One value is shared by all callers, so one delete has to finish before the next sets it.
    static int Resource = 0;
    return Resource;
}

} // namespace

TfrmAppointmentSlotEditor::TfrmAppointmentSlotEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, AppointmentSlotRecordKind(), false) {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Fields = new QFormLayout;
    edtName = new TDBEdit(this);
    edtName->SetName(QStringLiteral("edtName"));
    edtName->SetDataSource(dsrMain);
    edtName->SetDataField(QStringLiteral("APPOINTMENTSLOTNAME"));
    edtName->setMaxLength(30);
    FieldToControlMapList()->Add(tblMain, edtName);
    Fields->addRow(SeText("Slot &Name"), edtName);
    fraLocation = TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
        this, dsrMain, QStringLiteral("LOCATIONID"));
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    Fields->addRow(SeText("&Location"), fraLocation);
    fraType = TZOLTSelectDataImageEditFrame::CreateBound<TAppointmentTypeSelectDataFrame>(
        this, dsrMain, QStringLiteral("APPOINTMENTTYPEID"));
    fraType->setObjectName(QStringLiteral("fraType"));
    Fields->addRow(SeText("Appointment &Type"), fraType);
    spnMaxOverbooking = new QSpinBox(this);
    spnMaxOverbooking->setObjectName(QStringLiteral("spnMaxOverbooking"));
    // The spin box clamps what it is given: a stored 1500 would show as 999. The record keeps its
    // 1500 until the user changes the number, because showing does not write back.
    spnMaxOverbooking->setRange(0, 999);
    spnMaxOverbooking->setMaximumWidth(80);
    connect(spnMaxOverbooking, &QSpinBox::valueChanged, this, [this](int Value) {
        // setValue in ShowRecord raises this signal too. Without the FShowing test, merely showing
        // a record would put the table into edit mode and make it look changed.
        if (FShowing || !tblMain->Active())
            return;
        Guarded([&] {
            // The field can be written once the table is in edit or insert state. A new record is
            // already there, so Edit is called just for one that is being browsed.
            if (!tblMain->Editing())
                tblMain->Edit();
            tblMain->FieldByName(OverbookingField)->SetAsInteger(Value);
        });
    });
    Fields->addRow(SeText("Maximum Number of Overbookings (0 for unlimted)"), spnMaxOverbooking);
    Layout->addLayout(Fields);
    auto *Colors = new QGroupBox(SeText("Colors"), Client);
    auto *ColorsLayout = new QVBoxLayout(Colors);
    fraColors = new TfraColorPickerDA(this);
    fraColors->SetName(QStringLiteral("fraColors"));
    fraColors->setParent(Colors);
    ColorsLayout->addWidget(fraColors);
    Layout->addWidget(Colors);
    Layout->addStretch(1);
    resize(520, 300);
}

TfrmAppointmentSlotEditor::~TfrmAppointmentSlotEditor() = default;

void TfrmAppointmentSlotEditor::NewRecord() {
    // The base has to make the new row first, as the colours are written into it. ShowRecord runs
    // again at the end so that the picker and the spin box show the row with these values in it.
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(BackgroundColorField)->SetAsInteger(clSlotSilver);
    tblMain->FieldByName(TextColorField)->SetAsInteger(clSlotGrey);
    ShowRecord();
}

void TfrmAppointmentSlotEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    fraLocation->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    fraType->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    ShowRecord();
}

void TfrmAppointmentSlotEditor::ShowRecord() {
    // The fields are looked up anew on each call, so the picker is bound to those the table has
    // now and not to those of an earlier opening.
    fraColors->MakeDataBound(tblMain, tblMain->FieldByName(TextColorField),
                             tblMain->FieldByName(BackgroundColorField));
    FShowing = true;
    // The guard clears the flag even when reading the field throws; a flag left set would make the
    // handler ignore every later change by the user.
    const auto Done = qScopeGuard([this] { FShowing = false; });
    spnMaxOverbooking->setValue(tblMain->FieldByName(OverbookingField)->AsInteger());
}

void TfrmAppointmentSlotEditor::DeleteWhileIgnoringResourceUsage(const QString &AppointmentSlotID,
                                                                 int ResourceID, bool Verify,
                                                                 QWidget *AParentForm) {
    IgnoredResource() = ResourceID;
    // Runs on each way out, also when the user declines or DeleteRecord throws. Otherwise the next
    // delete to reach DoDelete without setting a resource would leave out this one's placements.
    const auto Reset = qScopeGuard([] { IgnoredResource() = 0; });
    DeleteRecord(EditorClassOf<TfrmAppointmentSlotEditor>(),
                 AppointmentSlotRecordKind().DataName(false), AppointmentSlotID, Verify,
                 AParentForm);
}

void TfrmAppointmentSlotEditor::Delete(const TfrmZOLTEditorBaseClass &, const QString &PKValue,
                                       bool Verify, QWidget *AParentForm) {
    // An ordinary delete leaves out no resource, so placements on every resource count.
    DeleteWhileIgnoringResourceUsage(PKValue, 0, Verify, AParentForm);
}

void TfrmAppointmentSlotEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // The lists refresh whether or not the definition went: a refused one shows again.
    const auto Tell = qScopeGuard([&PKValue] {
        ZOLTChat::SendOnBus(nullptr, new TZOLTMessageStringID(
                                         QStringLiteral("APPOINTMENTSLOT"),
                                         TZOLTDataChangeMessageChangeType::ctDeleted, PKValue));
    });
    try {
        TAppointmentSlotSvcClient Client;
        // The in-use refusal is the one exception handled here; others go on to the caller, with
        // the message still sent on the way.
        Client.AppointmentSlotSvc->DeleteAppointmentSlot(PKValue, IgnoredResource());
    } catch (const EAppointmentSlotInUse &) {
        AppMsgBox(SeText("Cannot Delete"), SeText("Cannot Delete"),
                  SeText("This slot is currently being used by other resources and cannot be "
                         "deleted until it has been removed from all resources."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
    }
}
