#pragma once

#include "uChartTabExplorer.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QToolBar;
class TDataSource;
class TdxDBGrid;
class TMemDataSet;
class TZOLTPendingTimerCall;

// The chart's "Medications" tab: every medication the patient ever had, newest first, with its
// prescriber, removal and whether it was routed, and below it the delivery history of the
// focused one. A removed medication's place on the removed list is toggled here, routed
// prescriptions sent back to be routed again and the prescriptions wizard opened.
class TfrmExploreMedications : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmExploreMedications, TfrmZOLTDBForm)

public:
    explicit TfrmExploreMedications(TComponent *AOwner);
    ~TfrmExploreMedications() override;

    // Loads the patient's medications and logs the chart access against the patient.
    void Init(std::int32_t PatientID, const QString &PatientName = QString());
    void LoadMedications();
    void LoadDeliveries();

    void GroupingClick();
    void ToggleRemoveListClick();
    void ReprocessClick();
    void ProcessPrescriptionsClick();

    std::int32_t PatientID() const { return FPatientID; }
    // The pool's handle of the waiting delivery-history load; -1 when none waits.
    int TimerHandle() const;
    // How often each list was read, for the tests.
    int Loads() const { return FLoads; }
    int DeliveryLoads() const { return FDeliveryLoads; }

    void FormDestroy(TObject *Sender) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    QToolBar *tbrMedications = nullptr;
    QAction *actGrouping = nullptr;
    QAction *actToggleRemoveList = nullptr;
    QAction *actReprocess = nullptr;
    QAction *actProcess = nullptr;
    TMemDataSet *memMedications = nullptr;
    TDataSource *dsrMedications = nullptr;
    TdxDBGrid *grdMedications = nullptr;
    TMemDataSet *memDeliveries = nullptr;
    TDataSource *dsrDeliveries = nullptr;
    TdxDBGrid *grdDeliveries = nullptr;

private:
    void StartDeliveryTimer();
    QString FocusedMedicationID() const;

    std::int32_t FPatientID = 0;
    QString FPatientName;
    std::unique_ptr<TZOLTPendingTimerCall> FTimer;
    int FLoads = 0;
    int FDeliveryLoads = 0;
};

// The object of the chart-explorer item "Medications": owns its window until the panel is freed.
class TChartMedicationsWrapper : public TChartsTabWrapper {
public:
    TChartMedicationsWrapper();

    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmExploreMedications *Form() const;
};

namespace uExploreMedications {
// The chart-explorer item of the "Medications" group: a new wrapper per tab.
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uExploreMedications
