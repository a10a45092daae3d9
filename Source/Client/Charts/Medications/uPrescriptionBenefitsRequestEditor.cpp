/*
 * Describes the prescription benefit request as a record kind and edits one such request. The
 * kind's tables, fields and captions serve both this editor and the manager. In the editor the
 * provider frame is bound to its field, while the patient frame is synchronized by hand:
 * OpenDatasets shows the stored patient in it and PatientSelectionChanged writes a new choice back
 * to the record.
 */
#include "uPrescriptionBenefitsRequestEditor.h"

#include "uMedicationHistoryRequestEditor.h"

#include "uKelvaRecordKind.h"
#include "uPracticeSelectDataFrames.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEditorBase.h"
#include "uZOLTSelectDataFrame.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>

KV_DEFINE_CLASS(TfrmPrescriptionBenefitsRequestEditor, TfrmKelvaRecordKindEditor)

namespace {
QString PbrText(const char *Source) {
    return QCoreApplication::translate("uPrescriptionBenefitsRequestEditor", Source);
}
} // namespace

const TKelvaRecordKind &PrescriptionBenefitsRequestRecordKind() {
    // Built once, on the first call, and then shared, so the reference stays valid for callers to
    // keep. The translated captions are fixed at that moment too.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("PRESCRIPTIONBENEFITREQ");
        K.DisplayName = PbrText("Prescription Benefit Request");
        K.ServiceName = QStringLiteral("PrescriptionBenefitsSvc");
        K.KeyField = QStringLiteral("PRESCRIPTIONBENEFITREQUESTID");
        K.EditorCaption = PbrText("Prescription Benefit Request");
        K.EditorTable = QStringLiteral("PrescriptionBenefitsRequestEditor");
        K.DatabaseTable = QStringLiteral("CHRXBENEFITREQUEST");
        K.EditorFields = {{QStringLiteral("PRESCRIPTIONBENEFITREQUESTID"), F::ftString, 32, {}},
                          {QStringLiteral("PATIENTID"), F::ftInteger, 0, {}},
                          {QStringLiteral("DOCTORID"), F::ftInteger, 0, {}},
                          {QStringLiteral("REQUESTDATE"), F::ftDateTime, 0, {}}};
        K.ManagerCaption = PbrText("Prescription Benefits Manager");
        K.ManagerTable = QStringLiteral("PrescriptionBenefitsManager");
        // Both IDs are text of 32 characters; the manager needs the response ID to find a row's
        // report.
        for (const char *Name : {"PRESCRIPTIONBENEFITREQUESTID", "PRESCRIPTIONBENEFITRESPONSEID"})
            K.ManagerFields.push_back({QLatin1String(Name), F::ftString, 32, {}});
        K.ManagerFields.push_back({QStringLiteral("PATIENTID"), F::ftInteger, 0, {}});
        K.ManagerFields.push_back({QStringLiteral("REQUESTDATE"), F::ftDateTime, 0, {}});
        AddRequestManagerNameFields(K);
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmPrescriptionBenefitsRequestEditor::TfrmPrescriptionBenefitsRequestEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PrescriptionBenefitsRequestRecordKind(), false) {
    SetClientWidth(460);
    SetClientHeight(110);
    const auto Label = [this](const char *Caption, int Top, QWidget *Buddy) {
        auto *L = new QLabel(PbrText(Caption), this);
        // Four pixels down centres the 18 high label on its 26 high frame: for a frame at 16 the
        // label starts at 20, and both have their middle at 29.
        L->setGeometry(12, Top + 4, 80, 18);
        L->setBuddy(Buddy);
    };
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    fraPatient->setParent(this);
    fraPatient->setGeometry(96, 16, 356, 26);
    // The frame is made with plain new, so this step is called by hand, once its name, parent and
    // place are set.
    fraPatient->AfterConstruction();
    Label("Patient", 16, fraPatient);
    // Bound to DOCTORID through dsrMain, so this class needs no code to copy the provider to and
    // from the record.
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraProvider->setObjectName(QStringLiteral("fraProvider"));
    fraProvider->SetParent(this);
    fraProvider->setGeometry(96, 56, 356, 26);
    Label("Provider", 56, fraProvider);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTID"), fraPatient->edtPatientID);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("DOCTORID"), fraProvider);
}

TfrmPrescriptionBenefitsRequestEditor::~TfrmPrescriptionBenefitsRequestEditor() = default;

void TfrmPrescriptionBenefitsRequestEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // The base has to start the new record first; the date is then written into it.
    tblMain->FieldByName(QStringLiteral("REQUESTDATE"))->SetAsDateTime(Now());
    fraPatient->Clear();
}

void TfrmPrescriptionBenefitsRequestEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    const std::int32_t Patient = tblMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    // An ID of 0 or below means no patient yet, and the frame is left as it is.
    if (Patient > 0)
        fraPatient->SetIDandName(Patient, QString());
}

void TfrmPrescriptionBenefitsRequestEditor::PatientSelectionChanged(std::int32_t PatientID) {
    TField *Patient = tblMain->FieldByName(QStringLiteral("PATIENTID"));
    // Choosing the patient already stored changes nothing: with 12 in the field, a selection of 12
    // returns here and the record is not marked modified. The null test comes first so that an
    // empty field counts as different from whatever ID is chosen, 0 included.
    if (!Patient->IsNull() && Patient->AsInteger() == PatientID)
        return;
    tblMain->DisableControls();
    // Runs on every way out, also when an exception is thrown below, so the DisableControls above
    // is matched.
    const auto Resume = qScopeGuard([this] { tblMain->EnableControls(); });
    // A field can be written only while the table is in an editing state.
    if (!tblMain->Editing())
        tblMain->Edit();
    Patient->SetAsInteger(PatientID);
    SetModified(true);
}

namespace {
// Registers the editor at static initialization under the same ID as the manager, which is also
// the kind's DataID.
const TZOLTEditorRegistrar
    BenefitsEditorRegistrar(QStringLiteral("PRESCRIPTIONBENEFITREQ"),
                            EditorClassOf<TfrmPrescriptionBenefitsRequestEditor>());
} // namespace
