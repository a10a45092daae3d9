#pragma once

#include "uMedicationHistoryManager.h"

#include "RTL/DateTime.h"

class QAction;
class TInspectorDateRow;
class TPrescriptionBenefitsManagerSearch;

// "Prescription Benefits Manager": the requests by request date, status and patient;
// "View Response Report" shows a completed request's stored response.
class TfrmPrescriptionBenefitsManager : public TfrmPatientRequestManager {
    Q_OBJECT
    KV_CLASS(TfrmPrescriptionBenefitsManager, TfrmPatientRequestManager)

public:
    explicit TfrmPrescriptionBenefitsManager(TComponent *AOwner);
    ~TfrmPrescriptionBenefitsManager() override;

    // The selected row's.
    std::int32_t PatientID() const;
    QString PatientName() const;
    QString PrescriptionBenefitResponseID() const;
    TDateTime RequestDate() const;

    void ViewResponseReport();

    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;
    QAction *itmViewResponse = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    // Only in select mode does a row open by double-click or key.
    void Edit() override;
    void RowChanged() override;

private:
    std::unique_ptr<TPrescriptionBenefitsManagerSearch> FSearch;
};
