#pragma once

#include "uChartTabExplorer.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <cstdint>
#include <memory>

class TDataSource;
class TdxDBGrid;
class TMemDataSet;
class TZOLTDataList;

// The chart's "Allergies" tab: every allergy the patient ever had, removed ones with the day
// they were removed. It only lists; the Summary's allergy list changes them.
class TfrmExploreAllergies : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmExploreAllergies, TfrmZOLTDBForm)

public:
    explicit TfrmExploreAllergies(TComponent *AOwner);
    ~TfrmExploreAllergies() override;

    // Loads the patient's allergies and logs the chart access against the patient.
    void Init(std::int32_t PatientID);
    void LoadAllergies();
    std::int32_t PatientID() const { return FPatientID; }
    int Loads() const { return FLoads; }

    void FormDestroy(TObject *Sender) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    TMemDataSet *memAllergies = nullptr;
    TDataSource *dsrAllergies = nullptr;
    TdxDBGrid *grdAllergies = nullptr;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
    std::int32_t FPatientID = 0;
    int FLoads = 0;
};

// The object of the chart-explorer item "Allergies": owns its window until the panel is freed.
class TChartAllergiesWrapper : public TChartsTabWrapper {
public:
    TChartAllergiesWrapper();

    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmExploreAllergies *Form() const;
};

namespace uExploreAllergies {
// The chart-explorer item of the "Allergies" group: a new wrapper per tab.
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uExploreAllergies
