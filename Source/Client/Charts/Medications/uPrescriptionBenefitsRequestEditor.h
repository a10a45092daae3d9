#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uPatientSelectFrame.h"

#include <cstdint>

class TDoctorSelectDataFrame;
struct TKelvaRecordKind;

// Prescription benefits requests ("PRESCRIPTIONBENEFITREQ"): editor table
// "PrescriptionBenefitsRequestEditor", manager table "PrescriptionBenefitsManager".
const TKelvaRecordKind &PrescriptionBenefitsRequestRecordKind();

// "Prescription Benefit Request": the patient and the provider; a new one is made now.
class TfrmPrescriptionBenefitsRequestEditor : public TfrmKelvaRecordKindEditor,
                                              public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmPrescriptionBenefitsRequestEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IPatientSelectCallback)

public:
    explicit TfrmPrescriptionBenefitsRequestEditor(TComponent *AOwner);
    ~TfrmPrescriptionBenefitsRequestEditor() override;

    void NewRecord() override;
    void OpenDatasets() override;
    // Another patient than the row's is written to it; the same one changes nothing.
    void PatientSelectionChanged(std::int32_t PatientID) override;

    TPatientSelectFrame *fraPatient = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
};
