#pragma once

#include "uKelvaRecordKindEditor.h"

#include <cstdint>

struct TKelvaRecordKind;

// A patient's immunization registry settings ("PATIENTIMMUNIZATION", the table
// "PatientsImmunization" of "VaccineSvc", keyed by the patient): the current VFC eligibility, the
// protection and the publicity codes.
const TKelvaRecordKind &PatientImmunizationRecordKind();

// The settings of one patient, opened by the patient's ID; a patient without settings gets a
// row at opening, which the first save stores.
class TfrmPatientImmunizationEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientImmunizationEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmPatientImmunizationEditor(TComponent *AOwner);
    ~TfrmPatientImmunizationEditor() override;

    // The settings are never deleted on their own.
    static void Delete(const TfrmZOLTEditorBaseClass &, const QString &, bool, QWidget *) {}
    static void DoDelete(const TfrmZOLTEditorBaseClass &, const QString &) {}

    // The ID as the patient's number.
    bool Edit(const QString &ID, QWidget *AParentForm) override;
    bool EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm) override;
    using TfrmKelvaRecordKindEditor::Edit;
    void OpenDatasets() override;

    std::int32_t PatientID() const { return FPatientID; }

private:
    std::int32_t FPatientID = 0;
};
