/*
 * Edits one amendment request held in tblMain. The constructor builds three groups of controls;
 * dates, times, codes and the summary are bound to their fields through dsrMain, while the patient
 * frame and the two memos are kept in step by hand. NewRecord sets the starting values and
 * OpenDatasets shows a stored row; both end in ShowMemos, which raises FShowingMemos so that
 * filling a memo is not taken for typing. DoDelete needs no open editor: it builds its own table
 * from the field list in AmendmentRecordKind.
 */
#include "uAmendmentEditor.h"
#include "Amendment.Include.Shared.h"

#include "uKelvaRecordKind.h"

#include "uZOLTEditor.h"
#include "uZOLTROSvcClientDataModule.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmAmendmentEditor, TfrmKelvaRecordKindEditor)

namespace {

QString AeText(const char *Source) {
    return QCoreApplication::translate("uAmendmentEditor", Source);
}

const QString AeKey = QStringLiteral("AMENDMENTID");
const QString AePatient = QStringLiteral("PATIENTID");
const QString AeDetails = QStringLiteral("AMENDMENTDETAILS");
const QString AeInformation = QStringLiteral("INFORMATIONDETAILS");

} // namespace

const TKelvaRecordKind &AmendmentRecordKind() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The names are translated at that moment, once.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("AMENDMENT");
        K.DisplayName = AeText("Amendment");
        K.ServiceName = QStringLiteral("AmendmentSvc");
        K.KeyField = AeKey;
        K.EditorCaption = AeText("Amendment");
        K.EditorTable = QStringLiteral("AmendmentEditor");
        K.DatabaseTable = QStringLiteral("CHAMENDMENT");
        // DoDelete builds its table from this same list, so a field added here reaches the
        // deletion too. The PAT name fields are there for OpenDatasets, which shows them in the
        // patient frame.
        K.EditorFields = {{AeKey, F::ftString, 32},
                          {AePatient, F::ftInteger},
                          {QStringLiteral("PATFIRSTNAME"), F::ftString, 15},
                          {QStringLiteral("PATMIDDLENAME"), F::ftString, 15},
                          {QStringLiteral("PATLASTNAME"), F::ftString, 20},
                          {QStringLiteral("PATGOBYNAME"), F::ftString, 15},
                          {QStringLiteral("PATIENTGENERATION"), F::ftString, 5},
                          {QStringLiteral("REQUESTDATE"), F::ftDateTime},
                          {QStringLiteral("REQUESTTIME"), F::ftDateTime},
                          {QStringLiteral("AMENDMENTSUMMARY"), F::ftString, 100},
                          {AeDetails, F::ftMemo},
                          {QStringLiteral("AMENDMENTSTATUS"), F::ftString, 1},
                          {QStringLiteral("STATUSDATE"), F::ftDateTime},
                          {QStringLiteral("STATUSTIME"), F::ftDateTime},
                          {QStringLiteral("INFORMATIONSOURCE"), F::ftString, 1},
                          {QStringLiteral("INFORMATIONDATE"), F::ftDateTime},
                          {QStringLiteral("INFORMATIONTIME"), F::ftDateTime},
                          {AeInformation, F::ftMemo}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmAmendmentEditor::TfrmAmendmentEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, AmendmentRecordKind(), false) {
    SetHelpContext(1566);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(600);
    SetClientHeight(560);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // The helpers below create a control with the form as owner, then move it into the group box
    // that displays it. The bound ones need no further code to follow the current row.
    const auto Date = [this](const char *Name, const char *Field, QWidget *Parent) {
        auto *Picker = new TKelDBDatePicker(this);
        Picker->setObjectName(QLatin1String(Name));
        Picker->setParent(Parent);
        Picker->SetDataSource(dsrMain);
        Picker->SetDataField(QLatin1String(Field));
        return Picker;
    };
    const auto Time = [this](const char *Name, const char *Field, QWidget *Parent) {
        auto *Edit = new TZOLTDBTimeEdit(this);
        Edit->setObjectName(QLatin1String(Name));
        Edit->setParent(Parent);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Field));
        return Edit;
    };
    // Shows the names but stores the codes: choosing "Accepted" puts "A" in the field. The two
    // lists match by position, so both must come from the same FillList call.
    const auto Codes = [this](const char *Name, const char *Field, TZOLTConstItemList &List,
                              QWidget *Parent) {
        auto *Box = new TKelDBIDComboBox(this);
        Box->setObjectName(QLatin1String(Name));
        Box->setParent(Parent);
        TStringList IDs, Names;
        List.FillList(IDs, Names);
        Box->SetItems(&IDs);
        Box->SetShowItems(&Names);
        Box->SetDataSource(dsrMain);
        Box->SetDataField(QLatin1String(Field));
        return Box;
    };
    // A QPlainTextEdit knows nothing of data sources, so this handler carries typed text to the
    // field, and ShowMemos carries the field to the box.
    const auto Memo = [this](const char *Name, const QString &Field, QWidget *Parent) {
        auto *Box = new QPlainTextEdit(Parent);
        Box->setObjectName(QLatin1String(Name));
        // Box and Field are captured by value because the handler outlives this constructor and
        // the arguments of the helper. Passing the form as context ends the connection when the
        // form goes.
        QObject::connect(Box, &QPlainTextEdit::textChanged, this, [this, Box, Field] {
            Guarded([&] {
                // Text set by ShowMemos, a closed table and a read-only editor must not lead to a
                // write. Without the first test, merely opening a record would run the code below.
                if (FShowingMemos || !tblMain->Active() || ReadOnly())
                    return;
                const QString Text = Box->toPlainText();
                // Equal text leaves the record unmodified. The comparison is with the field's
                // present value, not the stored one: typing "a" into an empty memo and deleting it
                // writes twice, and the record stays marked as modified.
                if (tblMain->FieldByName(Field)->AsString() == Text)
                    return;
                // A field accepts a value only while the table is being edited; after the first
                // keystroke it already is, and Edit is skipped.
                if (!tblMain->Editing())
                    tblMain->Edit();
                tblMain->FieldByName(Field)->SetAsString(Text);
                SetModified(true);
            });
        });
        return Box;
    };

    // -- the request
    auto *grpRequest = new QGroupBox(AeText("  Request"), Client);
    auto *Request = new QGridLayout(grpRequest);
    Request->addWidget(new QLabel(AeText("Patient"), grpRequest), 0, 0);
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(grpRequest);
    Request->addWidget(fraPatient, 0, 1, 1, 3);
    Request->addWidget(new QLabel(AeText("Request Date"), grpRequest), 1, 0);
    fdpRequestDate = Date("fdpRequestDate", "REQUESTDATE", grpRequest);
    Request->addWidget(fdpRequestDate, 1, 1);
    Request->addWidget(new QLabel(AeText("Request Time"), grpRequest), 1, 2);
    edtRequestTime = Time("edtRequestTime", "REQUESTTIME", grpRequest);
    Request->addWidget(edtRequestTime, 1, 3);
    Request->addWidget(new QLabel(AeText("Summary of Request"), grpRequest), 2, 0);
    edtSummary = new TDBEdit(this);
    edtSummary->SetName(QStringLiteral("edtSummary"));
    edtSummary->setParent(grpRequest);
    edtSummary->SetDataSource(dsrMain);
    edtSummary->SetDataField(QStringLiteral("AMENDMENTSUMMARY"));
    // Equals the size of AMENDMENTSUMMARY in the field list; change the two together.
    edtSummary->setMaxLength(100);
    Request->addWidget(edtSummary, 2, 1, 1, 3);
    Request->addWidget(new QLabel(AeText("Full Request Details"), grpRequest), 3, 0, Qt::AlignTop);
    mmoDetails = Memo("mmoDetails", AeDetails, grpRequest);
    Request->addWidget(mmoDetails, 3, 1, 1, 3);
    Request->setColumnStretch(1, 1);
    Request->setColumnStretch(3, 1);
    Layout->addWidget(grpRequest, 1);

    // -- the decision
    auto *grpStatus = new QGroupBox(AeText("  Status"), Client);
    auto *Status = new QGridLayout(grpStatus);
    Status->addWidget(new QLabel(AeText("Status"), grpStatus), 0, 0);
    // The choices come from the shared list, so a status added there appears here without a
    // change.
    cbxStatus =
        Codes("cbxStatus", "AMENDMENTSTATUS", *AmendmentConsts::Instance()->Status, grpStatus);
    Status->addWidget(cbxStatus, 0, 1);
    Status->addWidget(new QLabel(AeText("Accept/Deny Date"), grpStatus), 1, 0);
    fdpStatusDate = Date("fdpStatusDate", "STATUSDATE", grpStatus);
    Status->addWidget(fdpStatusDate, 1, 1);
    edtStatusTime = Time("edtStatusTime", "STATUSTIME", grpStatus);
    Status->addWidget(edtStatusTime, 1, 2);
    btnStampStatus = new QPushButton(AeText("Timestamp"), grpStatus);
    btnStampStatus->setObjectName(QStringLiteral("btnStampStatus"));
    QObject::connect(btnStampStatus, &QPushButton::clicked, this,
                     [this] { Guarded([&] { StampStatusClick(); }); });
    Status->addWidget(btnStampStatus, 1, 3);
    Status->setColumnStretch(1, 1);
    Layout->addWidget(grpStatus);

    // -- the information
    auto *grpInformation = new QGroupBox(AeText("  Amendment Information"), Client);
    auto *Information = new QGridLayout(grpInformation);
    Information->addWidget(new QLabel(AeText("Information Source"), grpInformation), 0, 0);
    cbxSource = Codes("cbxSource", "INFORMATIONSOURCE", *AmendmentConsts::Instance()->Source,
                      grpInformation);
    Information->addWidget(cbxSource, 0, 1);
    Information->addWidget(new QLabel(AeText("Information Date"), grpInformation), 1, 0);
    fdpInformationDate = Date("fdpInformationDate", "INFORMATIONDATE", grpInformation);
    Information->addWidget(fdpInformationDate, 1, 1);
    edtInformationTime = Time("edtInformationTime", "INFORMATIONTIME", grpInformation);
    Information->addWidget(edtInformationTime, 1, 2);
    btnStampInformation = new QPushButton(AeText("Timestamp"), grpInformation);
    btnStampInformation->setObjectName(QStringLiteral("btnStampInformation"));
    QObject::connect(btnStampInformation, &QPushButton::clicked, this,
                     [this] { Guarded([&] { StampInformationClick(); }); });
    Information->addWidget(btnStampInformation, 1, 3);
    mmoInformation = Memo("mmoInformation", AeInformation, grpInformation);
    Information->addWidget(mmoInformation, 2, 0, 1, 4);
    Information->setColumnStretch(1, 1);
    Layout->addWidget(grpInformation, 1);

    // The patient frame is not bound to a field, so its field name is given explicitly; edtSummary
    // already carries its own.
    FieldToControlMapList()->Add(tblMain, AePatient, fraPatient->edtPatientID);
    FieldToControlMapList()->Add(tblMain, edtSummary);
}

TfrmAmendmentEditor::~TfrmAmendmentEditor() = default;

void TfrmAmendmentEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, AmendmentRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// Fetches the one row by its key, deletes it in memory and sends that change to the server.
void TfrmAmendmentEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    const TKelvaRecordKind &Kind = AmendmentRecordKind();
    // The order of declaration matters: the table points to the adapter and the adapter uses the
    // client's service. Destruction runs in reverse, so neither is left with a dangling pointer.
    TZOLTROSvcClientDataModule Client(nullptr, Kind.ServiceName);
    TDARemoteDataAdapter Adapter;
    Adapter.SetRemoteService(Client.RemoteSvc());
    // Makes a failed request raise an exception, so the caller does not take a failed deletion for
    // a finished one.
    Adapter.SetFailureBehavior(TDAFailureBehavior::fbRaiseException);
    TDAMemDataTable Table;
    Table.SetLogicalName(Kind.EditorTable);
    Table.SetRemoteDataAdapter(&Adapter);
    for (const TKelvaRecordKindField &Field : Kind.EditorFields) {
        TFieldDef &Def = Table.FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);
        // Only AMENDMENTID is flagged as key; the flag tells the update which field identifies the
        // row to delete.
        if (Field.FieldName == Kind.KeyField)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // Limits the fetch to the row with this key; it has to be set before Open.
    Table.Params().Add(Kind.KeyField)->SetValue(Variant(PKValue));
    Table.Open();
    // A row that is already gone is no error: there is nothing to delete, and no update is sent.
    if (Table.IsEmpty())
        return;
    // This alone changes only the table in memory; the server learns of it through ApplyUpdates.
    Table.Delete();
    Adapter.ApplyUpdates({&Table});
}

bool TfrmAmendmentEditor::Add(std::int32_t PatientID, const QString &PatientName,
                              QWidget *AParentForm) {
    // The inherited Add has no arguments for a patient, so the patient waits in these fields for
    // NewRecord and must be set before that call. The values remain afterwards, so a further new
    // record in this editor starts with the same patient.
    FPatientID = PatientID;
    FPatientName = PatientName;
    return TfrmKelvaRecordKindEditor::Add(AParentForm);
}

void TfrmAmendmentEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // The clock is read once, so date and time belong to the same moment even when midnight falls
    // between the assignments.
    const TDateTime Moment = Now();
    // The whole part of a TDateTime is the day and the fraction is the time: 45000.75 splits into
    // day 45000 and 0.75, which is 18:00.
    const double Day = std::floor(Moment.Value());
    // Zero, the initial value, and negative numbers mean that no patient was given. Otherwise the
    // frame and the field are both set, since filling the frame is for display and the field is
    // what gets saved.
    if (FPatientID > 0) {
        fraPatient->SetIDandName(FPatientID, FPatientName);
        tblMain->FieldByName(AePatient)->SetAsInteger(FPatientID);
    } else {
        fraPatient->Clear();
    }
    tblMain->FieldByName(QStringLiteral("REQUESTDATE"))->SetAsDateTime(TDateTime(Day));
    tblMain->FieldByName(QStringLiteral("REQUESTTIME"))
        ->SetAsDateTime(TDateTime(Moment.Value() - Day));
    // "P" is the code for Pending in the status list; a new request has no decision yet.
    tblMain->FieldByName(QStringLiteral("AMENDMENTSTATUS"))->SetAsString(QStringLiteral("P"));
    // Needed because the memos are not bound and would go on showing the text of the previous
    // record.
    ShowMemos();
}

void TfrmAmendmentEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // A row being inserted gets its patient from NewRecord, and an empty table has no row to read
    // a name from.
    if (tblMain->State() != TDataSetState::dsInsert && !tblMain->IsEmpty()) {
        const auto Name = [this](const char *Field) {
            return tblMain->FieldByName(QLatin1String(Field))->AsString();
        };
        fraPatient->SetIDandName(tblMain->FieldByName(AePatient)->AsInteger(), Name("PATFIRSTNAME"),
                                 Name("PATMIDDLENAME"), Name("PATLASTNAME"), Name("PATGOBYNAME"));
    }
    ShowMemos();
}

void TfrmAmendmentEditor::ShowMemos() {
    // setPlainText emits textChanged before it returns, so the memo handler runs while the flag is
    // up. The rollback restores the old value on leaving, also after an exception.
    const QScopedValueRollback<bool> Showing(FShowingMemos, true);
    mmoDetails->setPlainText(tblMain->FieldByName(AeDetails)->AsString());
    mmoInformation->setPlainText(tblMain->FieldByName(AeInformation)->AsString());
}

// Writes the patient chosen in the frame to the record, since the frame itself is not bound to the
// field.
void TfrmAmendmentEditor::PatientSelectionChanged(std::int32_t PatientID) {
    tblMain->DisableControls();
    // Each DisableControls needs its EnableControls; without the catch branch, an exception would
    // leave the bound controls no longer following the table.
    try {
        if (!tblMain->Editing())
            tblMain->Edit();
        tblMain->FieldByName(AePatient)->SetAsInteger(PatientID);
    } catch (...) {
        tblMain->EnableControls();
        throw;
    }
    tblMain->EnableControls();
    SetModified(true);
}

// Shared by both buttons: splits the present moment into a date field and a time field, as
// NewRecord does. A read-only editor ignores the click.
void TfrmAmendmentEditor::Stamp(const char *DateField, const char *TimeField) {
    if (ReadOnly())
        return;
    const TDateTime Moment = Now();
    const double Day = std::floor(Moment.Value());
    if (!tblMain->Editing())
        tblMain->Edit();
    tblMain->FieldByName(QLatin1String(DateField))->SetAsDateTime(TDateTime(Day));
    tblMain->FieldByName(QLatin1String(TimeField))->SetAsDateTime(TDateTime(Moment.Value() - Day));
    SetModified(true);
}

// Sets only the moment of the decision; AMENDMENTSTATUS keeps its value and is chosen separately.
void TfrmAmendmentEditor::StampStatusClick() {
    Stamp("STATUSDATE", "STATUSTIME");
}

void TfrmAmendmentEditor::StampInformationClick() {
    Stamp("INFORMATIONDATE", "INFORMATIONTIME");
}

namespace {
// Constructing this object at start-up registers the editor class. The name must stay equal to the
// DataID in AmendmentRecordKind.
const TZOLTEditorRegistrar AmendmentEditorRegistrar(QStringLiteral("AMENDMENT"),
                                                    EditorClassOf<TfrmAmendmentEditor>());
} // namespace
