/*
 * Describes the patient authorization record to the generic record editor and builds the form that
 * edits one. The edits, pickers and provider frame are bound to tblMain through dsrMain; the
 * patient box and the discharge box are kept in step by hand, through FPatientID and FDataChange.
 * A new record takes its patient from Add before NewRecord fills in the defaults, while a stored
 * one supplies it in OpenDatasets. Deletion is static and needs no open form.
 */
#include "uAuthorizationEditor.h"
#include "uAuthorizationSvcClient.h"

#include "uKelvaRecordKind.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uPracticeSelectDataFrames.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"

#include "KelDBDatePicker.h"
#include "KVSvrBilling_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmAuthorizationEditor, TfrmKelvaRecordKindEditor)

namespace {

QString AeText(const char *Source) {
    return QCoreApplication::translate("uAuthorizationEditor", Source);
}

const QString DischargeField = QStringLiteral("DISCHARGEDATE");
const char *const AuthorizationAmounts[] = {"AMOUNTALLOWED", "AMOUNTUSED", "AMOUNTTHRESHOLD"};

} // namespace

// Built on the first call and kept for the life of the program, so a reference to it stays valid.
// The translated texts are fixed at that call; a translator installed later does not change them.
const TKelvaRecordKind &AuthorizationRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Patient Authorizations");
        K.DisplayName = AeText("Authorization");
        K.ServiceName = QStringLiteral("AuthorizationSvc");
        K.KeyField = QStringLiteral("PATAUTHID");
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = AeText("Authorization Editor");
        K.EditorTable = QStringLiteral("AuthorizationEditor");
        K.DatabaseTable = QStringLiteral("PATAUTH");
        // The size counts for text fields and is 0 for the others. AUTHCODE and PATAUTHDESCRIPTION
        // have 50 here and the same 50 as typing limit in the constructor, so change both
        // together. The discharge box reads DISCHARGEDATE, not PATIENTDISCHARGED.
        K.EditorFields = {{QStringLiteral("PATAUTHID"), F::ftString, 32, {}},
                          {QStringLiteral("PATIENTID"), F::ftInteger, 0, {}},
                          {QStringLiteral("STARTDATE"), F::ftDateTime, 0, {}},
                          {QStringLiteral("ENDDATE"), F::ftDateTime, 0, {}},
                          {QStringLiteral("REFERDOCTORID"), F::ftInteger, 0, {}},
                          {QStringLiteral("AUTHCODE"), F::ftString, 50, {}},
                          {QStringLiteral("PATAUTHDESCRIPTION"), F::ftString, 50, {}},
                          {QStringLiteral("DOCTORID"), F::ftInteger, 0, {}},
                          {QStringLiteral("VISITSALLOWED"), F::ftInteger, 0, {}},
                          {QStringLiteral("VISITSUSED"), F::ftInteger, 0, {}},
                          {QStringLiteral("VISITSTHRESHOLD"), F::ftInteger, 0, {}},
                          {QStringLiteral("AMOUNTALLOWED"), F::ftCurrency, 0, {}},
                          {QStringLiteral("AMOUNTUSED"), F::ftCurrency, 0, {}},
                          {QStringLiteral("AMOUNTTHRESHOLD"), F::ftCurrency, 0, {}},
                          {QStringLiteral("PATIENTDISCHARGED"), F::ftString, 1, {}},
                          {QStringLiteral("DATELASTSEEN"), F::ftDateTime, 0, {}},
                          {QStringLiteral("HASCOMMENTS"), F::ftString, 1, {}},
                          {DischargeField, F::ftDateTime, 0, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmAuthorizationEditor::TfrmAuthorizationEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, AuthorizationRecordKind(), false) {
    resize(640, 560);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // Makes an edit bound to one field and enters it in the field-to-control map. A MaxLength of 0
    // leaves the control's own limit, as for the visit and amount boxes.
    const auto Edit = [this](QWidget *Parent, const char *Field, int MaxLength = 0) {
        auto *Box = new TDBEdit(this);
        Box->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Box->setParent(Parent);
        Box->SetDataSource(dsrMain);
        Box->SetDataField(QLatin1String(Field));
        if (MaxLength > 0)
            Box->setMaxLength(MaxLength);
        FieldToControlMapList()->Add(tblMain, Box);
        return Box;
    };
    // Pickers are not entered in the map here; STARTDATE and ENDDATE are added by name further
    // down. Only the date last seen passes true for Clears: the discharge date is emptied by
    // unchecking its box instead.
    const auto Date = [this](QWidget *Parent, const char *Name, const char *Field, bool Clears) {
        auto *Picker = new TKelDBDatePicker(this);
        Picker->SetName(QLatin1String(Name));
        Picker->setParent(Parent);
        Picker->SetDataSource(dsrMain);
        Picker->SetDataField(QLatin1String(Field));
        Picker->SetAbleToClear(Clears);
        return Picker;
    };

    auto *Top = new QFormLayout;
    bedPatientID = new TZOLTButtonEdit(this);
    bedPatientID->SetName(QStringLiteral("bedPatientID"));
    bedPatientID->setParent(Client);
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    bedPatientID->OnButtonClick = [this] { bedPatientIDButtonClick(); };
    Top->addRow(AeText("&Patient"), bedPatientID);
    edtAuthCode = Edit(Client, "AUTHCODE", 50);
    Top->addRow(AeText("&Authorization Number"), edtAuthCode);
    Layout->addLayout(Top);

    pgeMain = new QTabWidget(Client);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    tabInformation = new QWidget(pgeMain);
    tabInformation->setObjectName(QStringLiteral("tabInformation"));
    tabComments = new QWidget(pgeMain);
    tabComments->setObjectName(QStringLiteral("tabComments"));
    pgeMain->addTab(tabInformation, AeText("Information"));
    pgeMain->addTab(tabComments, AeText("Comments"));
    Layout->addWidget(pgeMain, 1);

    auto *Page = new QGridLayout(tabInformation);
    const auto Group = [&](const QString &Title, int Row, int Column) {
        auto *Box = new QGroupBox(Title, tabInformation);
        Page->addWidget(Box, Row, Column);
        return Box;
    };
    // Allowed, used, and the number left at which to warn.
    const auto Limits = [&](QGroupBox *Box, const char *Allowed, const char *Used,
                            const char *Warn) {
        auto *Form = new QFormLayout(Box);
        Form->addRow(AeText("Allowed"), Edit(Box, Allowed));
        Form->addRow(AeText("Used"), Edit(Box, Used));
        auto *WarnRow = new QHBoxLayout;
        WarnRow->addWidget(Edit(Box, Warn), 1);
        WarnRow->addWidget(new QLabel(AeText("left"), Box));
        Form->addRow(AeText("Warn when"), WarnRow);
    };
    Limits(Group(AeText("Visits Allowed"), 0, 0), "VISITSALLOWED", "VISITSUSED", "VISITSTHRESHOLD");
    Limits(Group(AeText("Amount Allowed"), 0, 1), "AMOUNTALLOWED", "AMOUNTUSED", "AMOUNTTHRESHOLD");

    QGroupBox *Details = Group(AeText("Details"), 1, 0);
    // Group has already put the box in one cell; adding it again moves it to span both columns.
    Page->addWidget(Details, 1, 0, 1, 2);
    auto *DetailsForm = new QFormLayout(Details);
    DetailsForm->addRow(AeText("&Description"), Edit(Details, "PATAUTHDESCRIPTION", 50));
    fdpStartDate = Date(Details, "fdpStartDate", "STARTDATE", false);
    fdpEndDate = Date(Details, "fdpEndDate", "ENDDATE", false);
    auto *Dates = new QHBoxLayout;
    Dates->addWidget(fdpStartDate);
    Dates->addWidget(new QLabel(AeText("End Date"), Details));
    Dates->addWidget(fdpEndDate);
    Dates->addStretch(1);
    // The row's field is a layout, so addRow would give its label no buddy; this label is built by
    // hand so that its shortcut key reaches the start date.
    auto *lblStartDate = new QLabel(AeText("&Start Date"), Details);
    lblStartDate->setBuddy(fdpStartDate);
    DetailsForm->addRow(lblStartDate, Dates);
    fraReferDoctor = TZOLTSelectDataFrame::CreateBound<TReferDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("REFERDOCTORID"));
    fraReferDoctor->SetName(QStringLiteral("fraReferDoctor"));
    fraReferDoctor->setParent(Details);
    DetailsForm->addRow(AeText("&Referring Provider"), fraReferDoctor);
    fdpDateLastSeen = Date(Details, "fdpDateLastSeen", "DATELASTSEEN", true);
    DetailsForm->addRow(AeText("Date &Last Seen by Referring Provider"), fdpDateLastSeen);

    QGroupBox *Discharged = Group(AeText("Discharged"), 2, 0);
    Page->addWidget(Discharged, 2, 0, 1, 2);
    auto *DischargeRow = new QHBoxLayout(Discharged);
    chkPatientDischarged = new QCheckBox(AeText("Patient has been discharged."), Discharged);
    chkPatientDischarged->setObjectName(QStringLiteral("chkPatientDischarged"));
    lblDischargeDate = new QLabel(AeText("Date"), Discharged);
    lblDischargeDate->setObjectName(QStringLiteral("lblDischargeDate"));
    fdpDischargeDate = Date(Discharged, "fdpDischargeDate", "DISCHARGEDATE", false);
    DischargeRow->addWidget(chkPatientDischarged);
    DischargeRow->addStretch(1);
    DischargeRow->addWidget(lblDischargeDate);
    DischargeRow->addWidget(fdpDischargeDate);
    Page->setRowStretch(3, 1);

    // The server's problems at these controls.
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTID"), bedPatientID);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("REFERDOCTORID"), fraReferDoctor);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("STARTDATE"), fdpStartDate);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("ENDDATE"), fdpEndDate);

    // toggled also fires when code calls setChecked, not just on a click, so the handler tells the
    // two apart by FDataChange.
    connect(chkPatientDischarged, &QCheckBox::toggled, this,
            [this] { Guarded([this] { chkPatientDischargedClick(); }); });
    // A null Field names no single field, so the discharge date may have changed too; a change
    // named for another field cannot affect the box.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field || Field->FieldName().compare(DischargeField, Qt::CaseInsensitive) == 0)
            Guarded([this] { dsrMainDataChange(); });
    };
    SetDisplayFormats();
}

// dsrMain comes from the base class and outlives this body. Its handler captures this, so it is
// removed first; a data change during the base's teardown would otherwise reach a half-destroyed
// form.
TfrmAuthorizationEditor::~TfrmAuthorizationEditor() {
    dsrMain->OnDataChange = nullptr;
}

// FindField and the cast let a missing or non-numeric field pass without an error. Without format
// settings the fields keep the format they have.
void TfrmAuthorizationEditor::SetDisplayFormats() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->FormatSettings)
        return;
    for (const char *Money : AuthorizationAmounts)
        if (auto *Field = dynamic_cast<TNumericField *>(tblMain->FindField(QLatin1String(Money))))
            Field->SetDisplayFormat(Globals->FormatSettings->CurrencyFormat);
}

bool TfrmAuthorizationEditor::Add(std::int32_t PatientID, QWidget *AParentForm) {
    FPatientID = PatientID;
    return TfrmKelvaRecordKindEditor::Add(AParentForm);
}

// The base call comes first, since the defaults go into the record it starts. Both dates begin as
// today, and a null discharge date is what leaves the box unchecked. In a fresh editor given no
// patient, PATIENTID gets 0 and the patient box shows its no-patient text.
void TfrmAuthorizationEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    pgeMain->setCurrentWidget(tabInformation);
    const auto Field = [this](const char *Name) {
        return tblMain->FieldByName(QLatin1String(Name));
    };
    Field("PATIENTID")->SetAsInteger(FPatientID);
    Field("STARTDATE")->SetAsDateTime(Date());
    Field("ENDDATE")->SetAsDateTime(Date());
    for (const char *Count : {"VISITSALLOWED", "VISITSUSED", "VISITSTHRESHOLD"})
        Field(Count)->SetAsInteger(0);
    for (const char *Money : AuthorizationAmounts)
        Field(Money)->SetAsCurrency(Currency());
    Field("HASCOMMENTS")->SetAsString(QStringLiteral("F"));
    Field("DISCHARGEDATE")->Clear();
    ShowPatient();
    dsrMainDataChange();
}

// During an insert the record is not asked for its patient, so the one given to Add stays: Add
// with 412 keeps 412, while opening a stored record whose PATIENTID is 87 sets FPatientID to 87.
// ShowPatient reads that member, so it comes later.
void TfrmAuthorizationEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    if (tblMain->State() != TDataSetState::dsInsert)
        FPatientID = tblMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    fraReferDoctor->AlwaysLoadID =
        tblMain->FieldByName(QStringLiteral("REFERDOCTORID"))->AsString();
    SetDisplayFormats();
    ShowPatient();
    dsrMainDataChange();
}

// Shows FPatientID, not the field, so callers set the member first. Zero and negative values give
// the no-patient text; 412 gives "412 - " and the looked-up name.
void TfrmAuthorizationEditor::ShowPatient() {
    if (FPatientID < 1) {
        bedPatientID->SetText(AeText("< No Patient Selected >"));
        return;
    }
    bedPatientID->SetText(QString::number(FPatientID) + QStringLiteral(" - ") +
                          LookupPatientName(FPatientID));
}

void TfrmAuthorizationEditor::bedPatientIDButtonClick() {
    SelectPatient(this, FPatientReceiver.get());
}

// Keeps FPatientID, the PATIENTID field and the text in the box in step. A table that is just
// browsing has to go into edit state before its field is set.
void TfrmAuthorizationEditor::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                     TZOLTSearchCancel &) {
    FPatientID = ID.AsInteger();
    if (!tblMain->Editing())
        tblMain->Edit();
    tblMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
    SetModified(true);
    ShowPatient();
}

// Goes from the record to the box: a non-null DISCHARGEDATE means discharged. Without the guard,
// setChecked would run chkPatientDischargedClick and mark a record as modified merely for being
// shown. The rollback restores FDataChange on each way out, an exception included.
void TfrmAuthorizationEditor::dsrMainDataChange() {
    if (FDataChange || !tblMain->Active())
        return;
    const QScopedValueRollback<bool> Guard(FDataChange, true);
    const bool Discharged = !tblMain->FieldByName(DischargeField)->IsNull();
    chkPatientDischarged->setChecked(Discharged);
    lblDischargeDate->setVisible(Discharged);
    fdpDischargeDate->setVisible(Discharged);
}

// Goes from the box to the record. Checking keeps a date that is already there, so a stored
// discharge date is not replaced by today's.
void TfrmAuthorizationEditor::chkPatientDischargedClick() {
    if (FDataChange || !tblMain->Active())
        return;
    const QScopedValueRollback<bool> Guard(FDataChange, true);
    if (!tblMain->Editing())
        tblMain->Edit();
    TField *Discharge = tblMain->FieldByName(DischargeField);
    if (chkPatientDischarged->isChecked()) {
        if (Discharge->IsNull())
            Discharge->SetAsDateTime(Date());
    } else {
        Discharge->Clear();
    }
    SetModified(true);
    // The change of DISCHARGEDATE above finds FDataChange set, so dsrMainDataChange returns at
    // once; the label and picker are therefore shown or hidden here.
    lblDischargeDate->setVisible(chkPatientDischarged->isChecked());
    fdpDischargeDate->setVisible(chkPatientDischarged->isChecked());
}

void TfrmAuthorizationEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                     bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, AuthorizationRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// A blank key ends here, without a server call or an error. Otherwise the key goes out trimmed, "
// A12 " as "A12". Nothing is caught, so a failing call raises to the caller.
void TfrmAuthorizationEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    if (PKValue.trimmed().isEmpty())
        return;
    TAuthorizationSvcClient Client;
    Client.AuthorizationSvc()->DeleteAuthorization(PKValue.trimmed());
}

namespace {
// Runs at static initialisation, under the same string as the record kind's DataID. The string is
// written out: calling AuthorizationRecordKind() this early would fix its translated texts before
// main could install a translator.
const TZOLTEditorRegistrar AuthorizationEditorRegistrar(QStringLiteral("Patient Authorizations"),
                                                        EditorClassOf<TfrmAuthorizationEditor>());
} // namespace
