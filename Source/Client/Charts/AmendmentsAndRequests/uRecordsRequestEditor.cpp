/*
 * Describes the records request as a record kind and builds its editor on the general record-kind
 * editor. The date pickers and the status box are bound to the main table through dsrMain. The
 * patient frame, the inactive box and the business-days label are not: OpenDatasets, NewRecord and
 * ShowRecord copy values into them, and the box's click handler and PatientSelectionChanged write
 * back to the table. After a complete save the row is fetched again. The registrar at the end ties
 * the data ID to the editor class.
 */
#include "uRecordsRequestEditor.h"
#include "RecordsRequest.Include.Shared.h"

#include "uKelvaRecordKind.h"

#include "uZOLTEditor.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>

#include <cmath>

KV_DEFINE_CLASS(TRecordsRequestSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TfrmRecordsRequestEditor, TfrmKelvaRecordKindEditor)

namespace {

QString ReText(const char *Source) {
    return QCoreApplication::translate("uRecordsRequestEditor", Source);
}

const QString ReKey = QStringLiteral("RECORDSREQUESTID");
const QString RePatient = QStringLiteral("PATIENTID");
const QString ReInactive = QStringLiteral("REQUESTINACTIVE");

} // namespace

// Built once, on the first call, and shared by reference from then on. ManagerCaption is
// translated at that moment and keeps that language.
const TKelvaRecordKind &RecordsRequestRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = RecordsRequestIncludeShared::DataID();
        K.DisplayName = RecordsRequestIncludeShared::DataName(true);
        K.ServiceName = QStringLiteral("RecordsRequestSvc");
        K.KeyField = ReKey;
        K.EditorCaption = RecordsRequestIncludeShared::DataName(true);
        K.EditorTable = QStringLiteral("RecordsRequestEditor");
        K.DatabaseTable = QStringLiteral("CHRECORDSREQUEST");
        // The code below looks fields up by these names. The four name fields come with the row,
        // so OpenDatasets can fill the patient frame from it. Status and inactive flag are
        // one-character codes, such as "P" and "T".
        K.EditorFields = {{ReKey, F::ftString, 32},
                          {RePatient, F::ftInteger},
                          {QStringLiteral("FIRSTNAME"), F::ftString, 15},
                          {QStringLiteral("MIDDLENAME"), F::ftString, 15},
                          {QStringLiteral("LASTNAME"), F::ftString, 20},
                          {QStringLiteral("GOBYNAME"), F::ftString, 15},
                          {QStringLiteral("REQUESTDATE"), F::ftDateTime},
                          {QStringLiteral("REQUESTSTATUS"), F::ftString, 1},
                          {QStringLiteral("COMPLETEDDATE"), F::ftDateTime},
                          {QStringLiteral("BUSINESSDAYSTOCOMPLETE"), F::ftInteger},
                          {ReInactive, F::ftString, 1}};
        K.ManagerCaption = ReText("Records Request Manager");
        K.ManagerTable = QStringLiteral("RecordsRequestManager");
        // Must come after EditorFields is filled, as it copies the list: the 11 editor fields plus
        // the two added below make 13.
        K.ManagerFields = K.EditorFields;
        K.ManagerFields.push_back({QStringLiteral("BIRTHDATE"), F::ftDateTime});
        K.ManagerFields.push_back({QStringLiteral("SEX"), F::ftString, 1});
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// -- the service client

TRecordsRequestSvcClient::TRecordsRequestSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("RecordsRequestSvc")) {}

TRecordsRequestSvcClient::~TRecordsRequestSvcClient() = default;

// The qualified name is needed: this Svc hides the base class's template of the same name.
TInterfacePtr<IRecordsRequestSvc> TRecordsRequestSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<IRecordsRequestSvc>();
}

// -- the editor

TfrmRecordsRequestEditor::TfrmRecordsRequestEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, RecordsRequestRecordKind(), false) {
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(460);
    SetClientHeight(230);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(Client);
    Layout->addRow(ReText("Patient"), fraPatient);
    // Makes a date picker bound to a field of the main table, which therefore needs no copying in
    // ShowRecord.
    const auto Date = [this, Client](const char *Name, const char *Field) {
        auto *Picker = new TKelDBDatePicker(this);
        Picker->setObjectName(QLatin1String(Name));
        Picker->setParent(Client);
        Picker->SetDataSource(dsrMain);
        Picker->SetDataField(QLatin1String(Field));
        return Picker;
    };
    fdpRequestDate = Date("fdpRequestDate", "REQUESTDATE");
    Layout->addRow(ReText("Request Date"), fdpRequestDate);
    cbxRequestStatus = new TKelDBIDComboBox(this);
    cbxRequestStatus->setObjectName(QStringLiteral("cbxRequestStatus"));
    cbxRequestStatus->setParent(Client);
    {
        // The lists run in parallel: an ID and the name at the same index belong together. The ID
        // goes with the field's value, the name is what the user sees.
        TStringList IDs, Names;
        RecordsRequestConstsShared::Instance()->Status->FillList(IDs, Names);
        cbxRequestStatus->SetItems(&IDs);
        cbxRequestStatus->SetShowItems(&Names);
    }
    cbxRequestStatus->SetDataSource(dsrMain);
    cbxRequestStatus->SetDataField(QStringLiteral("REQUESTSTATUS"));
    Layout->addRow(ReText("Request Status"), cbxRequestStatus);
    fdpCompletedDate = Date("fdpCompletedDate", "COMPLETEDDATE");
    Layout->addRow(ReText("Completed Date"), fdpCompletedDate);
    // Not bound to the table; ShowRecord sets its text.
    lblBusinessDays = new QLabel(Client);
    lblBusinessDays->setObjectName(QStringLiteral("lblBusinessDays"));
    Layout->addRow(ReText("Business Days to Complete"), lblBusinessDays);
    chkInactive = new QCheckBox(ReText("This records request is inactive."), Client);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    // Qt emits clicked for the user's clicks but not for setChecked. With toggled instead,
    // ShowRecord would put the table into edit mode and mark the record modified just by
    // displaying it.
    QObject::connect(chkInactive, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            if (!tblMain->Editing())
                tblMain->Edit();
            tblMain->FieldByName(ReInactive)
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
            SetModified(true);
        });
    });
    Layout->addRow(chkInactive);
    // The patient field is mapped to the ID edit inside the frame, not to the frame itself.
    FieldToControlMapList()->Add(tblMain, RePatient, fraPatient->edtPatientID);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("COMPLETEDDATE"), fdpCompletedDate);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("REQUESTDATE"), fdpRequestDate);
}

TfrmRecordsRequestEditor::~TfrmRecordsRequestEditor() = default;

void TfrmRecordsRequestEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                      bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, RecordsRequestRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// Static, so it needs no open editor: a service client is created for this one call. The interface
// pointer is a temporary and is released at the end of the statement, before Client is destroyed.
// A failure reaches the caller as an exception.
void TfrmRecordsRequestEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TRecordsRequestSvcClient Client;
    Client.Svc()->DeleteRecordsRequest(PKValue);
}

// The base class comes first, since the defaults are written into the row it starts. Flooring the
// date keeps whole days: 45000.75 would become 45000. The patient frame is not bound to the table,
// so without Clear it would go on showing the patient of the record before. ShowRecord comes last
// to pick up the new values.
void TfrmRecordsRequestEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("REQUESTSTATUS"))->SetAsString(QStringLiteral("P"));
    tblMain->FieldByName(QStringLiteral("REQUESTDATE"))
        ->SetAsDateTime(TDateTime(std::floor(Date().Value())));
    tblMain->FieldByName(ReInactive)->SetAsString(QStringLiteral("F"));
    fraPatient->Clear();
    ShowRecord();
}

void TfrmRecordsRequestEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // No row means nothing to show. A row being inserted is let through, because the table can
    // still count as empty while it is in that state.
    if (tblMain->IsEmpty() && tblMain->State() != TDataSetState::dsInsert)
        return;
    const int PatientID = tblMain->FieldByName(RePatient)->AsInteger();
    // Without a patient ID above 0 the frame is left as it is.
    if (PatientID > 0) {
        const auto Name = [this](const char *Field) {
            return tblMain->FieldByName(QLatin1String(Field))->AsString();
        };
        fraPatient->SetIDandName(PatientID, Name("FIRSTNAME"), Name("MIDDLENAME"), Name("LASTNAME"),
                                 Name("GOBYNAME"));
    }
    ShowRecord();
}

// Copies the row into the two controls that are not bound. Any flag other than "T", an empty one
// included, leaves the box unchecked. A null day count shows as blank and not as 0, which would
// read as a real count; 5 shows as "5".
void TfrmRecordsRequestEditor::ShowRecord() {
    chkInactive->setChecked(tblMain->FieldByName(ReInactive)->AsString() == QLatin1String("T"));
    TField *Days = tblMain->FieldByName(QStringLiteral("BUSINESSDAYSTOCOMPLETE"));
    lblBusinessDays->setText(Days->IsNull() ? QString() : QString::number(Days->AsInteger()));
}

// Called with the patient chosen in the frame. The table has to be in an edit state before a field
// is written. Only the ID is stored; the row's name fields are not touched here.
void TfrmRecordsRequestEditor::PatientSelectionChanged(std::int32_t PatientID) {
    if (!tblMain->Editing())
        tblMain->Edit();
    tblMain->FieldByName(RePatient)->SetAsInteger(PatientID);
    SetModified(true);
}

// The server counts the business days: the saved row is read again to show them.
void TfrmRecordsRequestEditor::SaveChanges() {
    TfrmKelvaRecordKindEditor::SaveChanges();
    // Changes still pending mean the save did not go through completely. Reopening the table now
    // would throw them away, so the row stays as the user left it.
    if (tblMain->ChangeCount() > 0)
        return;
    // Closing and opening fetches the row anew. ShowRecord must follow, since the label does not
    // pick up the new count by itself.
    tblMain->Close();
    tblMain->Open();
    ShowRecord();
}

namespace {
// Runs during static initialisation, before main. It takes the ID straight from DataID(); going
// through RecordsRequestRecordKind() would build the kind and translate its caption before the
// application exists.
const TZOLTEditorRegistrar RecordsRequestEditorRegistrar(RecordsRequestIncludeShared::DataID(),
                                                         EditorClassOf<TfrmRecordsRequestEditor>());
} // namespace
