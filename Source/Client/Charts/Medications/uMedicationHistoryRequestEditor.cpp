/*
 * Describes the medication history request record and provides the form that edits it. The record
 * kind is built once and handed to the editor's base class; the manager window uses the same one.
 * The date pickers, doctor frame and consent box are bound through dsrMain, while the date radio
 * buttons and the patient frame are synchronized by hand: ApplyDateChoice and
 * PatientSelectionChanged write them to tblMain, and OpenDatasets reads them back. A registrar at
 * the end ties the form to the record's data ID.
 */
#include "uMedicationHistoryRequestEditor.h"

#include "uKelvaRecordKind.h"
#include "uPracticeSelectDataFrames.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEditorBase.h"
#include "uZOLTSelectDataFrame.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>

KV_DEFINE_CLASS(TfrmMedicationHistoryRequestEditor, TfrmKelvaRecordKindEditor)

namespace {
QString MhrText(const char *Source) {
    return QCoreApplication::translate("uMedicationHistoryRequestEditor", Source);
}
} // namespace

// The manager's calculated name columns look these fields up by the same names, and a missing one
// reads as empty there. Renaming one here alone would therefore blank names in the grid without an
// error.
void AddRequestManagerNameFields(TKelvaRecordKind &Kind) {
    for (const char *Name :
         {"PATIENTFIRSTNAME", "PATIENTMIDDLENAME", "PATIENTLASTNAME", "PATIENTGOBYNAME",
          "DOCTORFIRSTNAME", "DOCTORMIDDLENAME", "DOCTORLASTNAME", "DOCTORNAMEALIAS"})
        Kind.ManagerFields.push_back({QLatin1String(Name), TFieldType::ftString, 60, {}});
}

const TKelvaRecordKind &MedicationHistoryRequestRecordKind() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The translated captions are fixed at that moment and do not follow a later
    // change of language.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        // The registrar at the end repeats this text, so the two must be changed together.
        K.DataID = QStringLiteral("MEDHXREQUEST");
        K.DisplayName = MhrText("Medication History Request");
        K.ServiceName = QStringLiteral("MedicationHistorySvc");
        K.KeyField = QStringLiteral("MEDICATIONHISTORYREQUESTID");
        K.EditorCaption = MhrText("Medication History Request");
        K.EditorTable = QStringLiteral("MedicationHistoryRequestEditor");
        K.DatabaseTable = QStringLiteral("CHMEDHXREQUEST");
        // The one-character fields hold codes: ALLDATES is "T" or "F", and CONSENTTYPE is one of
        // the letters offered by the consent box.
        K.EditorFields = {{QStringLiteral("MEDICATIONHISTORYREQUESTID"), F::ftString, 32, {}},
                          {QStringLiteral("PATIENTID"), F::ftInteger, 0, {}},
                          {QStringLiteral("DOCTORID"), F::ftInteger, 0, {}},
                          {QStringLiteral("ALLDATES"), F::ftString, 1, {}},
                          {QStringLiteral("STARTDATE"), F::ftDateTime, 0, {}},
                          {QStringLiteral("ENDDATE"), F::ftDateTime, 0, {}},
                          {QStringLiteral("CONSENTTYPE"), F::ftString, 1, {}}};
        K.ManagerCaption = MhrText("Medication History Manager");
        K.ManagerTable = QStringLiteral("MedicationHistoryManager");
        // The response ID is needed in the manager's rows because the request status is worked out
        // from whether it is null.
        for (const char *Name : {"MEDICATIONHISTORYREQUESTID", "MEDICATIONHISTORYRESPONSEID"})
            K.ManagerFields.push_back({QLatin1String(Name), F::ftString, 32, {}});
        K.ManagerFields.push_back({QStringLiteral("PATIENTID"), F::ftInteger, 0, {}});
        K.ManagerFields.push_back({QStringLiteral("ALLDATES"), F::ftString, 1, {}});
        for (const char *Name : {"STARTDATE", "ENDDATE"})
            K.ManagerFields.push_back({QLatin1String(Name), F::ftDateTime, 0, {}});
        AddRequestManagerNameFields(K);
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmMedicationHistoryRequestEditor::TfrmMedicationHistoryRequestEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, MedicationHistoryRequestRecordKind(), false) {
    SetClientWidth(470);
    // The width leaves equal margins around the groups: 8 + 454 + 8 = 470. The lower group ends at
    // 124 + 130 = 254, which leaves 16 below it.
    SetClientHeight(270);
    grpDates = new QGroupBox(MhrText("Date Criteria"), this);
    grpDates->setObjectName(QStringLiteral("grpDates"));
    grpDates->setGeometry(8, 8, 454, 110);
    rbAllDates = new QRadioButton(MhrText("Include all dates"), grpDates);
    rbAllDates->setObjectName(QStringLiteral("rbAllDates"));
    rbAllDates->setGeometry(12, 20, 200, 20);
    rbAllDates->setChecked(true);
    rbCustomRange = new QRadioButton(MhrText("Specify custom date range"), grpDates);
    rbCustomRange->setObjectName(QStringLiteral("rbCustomRange"));
    rbCustomRange->setGeometry(12, 44, 220, 20);
    // The clicked signal comes from the user and not from setChecked, so NewRecord and
    // OpenDatasets can set the buttons without triggering a write to the row.
    for (QRadioButton *Radio : {rbAllDates, rbCustomRange})
        connect(Radio, &QRadioButton::clicked, this,
                [this] { Guarded([this] { ApplyDateChoice(); }); });
    // Both pickers and their labels sit on one panel, so that a single call shows or hides the
    // whole range.
    pnlDates = new QWidget(grpDates);
    pnlDates->setObjectName(QStringLiteral("pnlDates"));
    pnlDates->setGeometry(8, 68, 440, 36);
    const auto DatePicker = [this](const char *Name, const char *Field, const char *Caption,
                                   int Left) {
        auto *Label = new QLabel(MhrText(Caption), pnlDates);
        Label->setGeometry(Left, 8, 70, 18);
        auto *Picker = new TKelDBDatePicker(this);
        Picker->setObjectName(QLatin1String(Name));
        // Geometry is relative to the parent, so the panel becomes the parent before the picker is
        // placed. With Left at 222 the picker spans 294 to 424, inside the panel's width of 440.
        Picker->setParent(pnlDates);
        Picker->setGeometry(Left + 72, 4, 130, 24);
        Picker->SetDataSource(dsrMain);
        Picker->SetDataField(QLatin1String(Field));
        Label->setBuddy(Picker);
        return Picker;
    };
    dtpStartDate = DatePicker("dtpStartDate", "STARTDATE", "Start Date", 4);
    dtpEndDate = DatePicker("dtpEndDate", "ENDDATE", "End Date", 222);

    grpRequest = new QGroupBox(MhrText("Request Criteria"), this);
    grpRequest->setObjectName(QStringLiteral("grpRequest"));
    grpRequest->setGeometry(8, 124, 454, 130);
    const auto Label = [this](const char *Caption, int Top, QWidget *Buddy) {
        auto *L = new QLabel(MhrText(Caption), grpRequest);
        L->setGeometry(12, Top + 4, 100, 18);
        L->setBuddy(Buddy);
    };
    fraDoctor = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraDoctor->setObjectName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(grpRequest);
    fraDoctor->setGeometry(118, 22, 326, 26);
    Label("Doctor", 22, fraDoctor);
    // Unlike the doctor frame, this one is not given dsrMain here; a picked patient reaches the
    // row through PatientSelectionChanged.
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    fraPatient->setParent(grpRequest);
    fraPatient->setGeometry(118, 56, 326, 26);
    fraPatient->AfterConstruction();
    Label("Patient", 56, fraPatient);
    cbxConsentType = new TKelDBIDComboBox(this);
    cbxConsentType->setObjectName(QStringLiteral("cbxConsentType"));
    cbxConsentType->setParent(grpRequest);
    cbxConsentType->setGeometry(118, 92, 200, 24);
    {
        // The two lists are filled in step, so an index means the same choice in both: index 2
        // stores "P" and shows "Prescriber Only". A new code must be a single letter to fit the
        // field.
        TStringList Codes, Captions;
        const std::pair<const char *, const char *> Consents[] = {
            {"Y", "Yes"},
            {"N", "No"},
            {"P", "Prescriber Only"},
            {"X", "Parental (Any)"},
            {"Z", "Parental Prescriber Only"}};
        for (const auto &[Code, Caption] : Consents) {
            Codes.Add(QLatin1String(Code));
            Captions.Add(MhrText(Caption));
        }
        cbxConsentType->SetItems(&Codes);
        cbxConsentType->SetShowItems(&Captions);
    }
    cbxConsentType->SetDataSource(dsrMain);
    cbxConsentType->SetDataField(QStringLiteral("CONSENTTYPE"));
    Label("Consent Type", 92, cbxConsentType);

    FieldToControlMapList()->Add(tblMain, dtpStartDate);
    FieldToControlMapList()->Add(tblMain, dtpEndDate);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTID"), fraPatient->edtPatientID);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("DOCTORID"), fraDoctor);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("CONSENTTYPE"), cbxConsentType);
}

TfrmMedicationHistoryRequestEditor::~TfrmMedicationHistoryRequestEditor() = default;

void TfrmMedicationHistoryRequestEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    fraPatient->Clear();
    // Setting the field before ApplyDateChoice means that call finds "T" already there. It then
    // only hides the panel, without posting the new row or marking it modified.
    tblMain->FieldByName(QStringLiteral("ALLDATES"))->SetAsString(QStringLiteral("T"));
    rbAllDates->setChecked(true);
    ApplyDateChoice();
}

void TfrmMedicationHistoryRequestEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    const std::int32_t Patient = tblMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    // The row holds just the ID, so the name is passed empty. Without a positive ID the frame is
    // left as it is.
    if (Patient > 0)
        fraPatient->SetIDandName(Patient, QString());
    // Only "F" means a custom range; a blank or other value is shown as all dates. ApplyDateChoice
    // is not called, so opening such a record does not change it, and the panel has to be set
    // here.
    const bool All = tblMain->FieldByName(QStringLiteral("ALLDATES"))->AsString() != u"F";
    (All ? rbAllDates : rbCustomRange)->setChecked(true);
    pnlDates->setVisible(!All);
}

void TfrmMedicationHistoryRequestEditor::ApplyDateChoice() {
    pnlDates->setVisible(!rbAllDates->isChecked());
    const QString Chosen = rbAllDates->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    TField *AllDates = tblMain->FieldByName(QStringLiteral("ALLDATES"));
    // Clicking the button that is already chosen fires the signal again; this test keeps that from
    // marking the record modified. Going from "T" to a custom range gives "F", which differs and
    // is written.
    if (AllDates->AsString() != Chosen) {
        if (!tblMain->Editing())
            tblMain->Edit();
        AllDates->SetAsString(Chosen);
        // Post completes the edit at once, and takes with it other changes pending in the same
        // row.
        tblMain->Post();
        SetModified(true);
    }
}

void TfrmMedicationHistoryRequestEditor::PatientSelectionChanged(std::int32_t PatientID) {
    tblMain->DisableControls();
    // The guard turns the controls back on however the method ends, even by an exception, which
    // keeps the disable and enable calls paired.
    const auto Resume = qScopeGuard([this] { tblMain->EnableControls(); });
    if (!tblMain->Editing())
        tblMain->Edit();
    // The row is left in its editing state here, whereas ApplyDateChoice posts.
    tblMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(PatientID);
    SetModified(true);
}

namespace {
// The constructor does the work during static initialization, so nothing needs to refer to this
// object by name.
const TZOLTEditorRegistrar
    MedicationHistoryEditorRegistrar(QStringLiteral("MEDHXREQUEST"),
                                     EditorClassOf<TfrmMedicationHistoryRequestEditor>());
} // namespace
