#pragma once

#include "uReportOptionsFastReportServerSideCharts.h"
#include "uZOLTReportOptions.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class TZOLTDataList;
class TfraDateSelect;
class TfraDoctorSelect;

// "Prescription List Options": the prescriptions written in a range of dates, by all providers
// or one, samples only if asked; the server lays the list out. "Samples only" is remembered for
// the user.
class TfrmPrescriptionListOptions : public TfrmReportOptionsFastReportServerSideCharts {
    Q_OBJECT
    KV_CLASS(TfrmPrescriptionListOptions, TfrmReportOptionsFastReportServerSideCharts)

public:
    explicit TfrmPrescriptionListOptions(TComponent *AOwner);
    ~TfrmPrescriptionListOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void GetReportFromServer(QString &FileID) override;

    TfraDateSelect *fraDateSelect = nullptr;
    QGroupBox *grpOptions = nullptr;
    QCheckBox *chkSamplesOnly = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;

private:
    std::unique_ptr<TZOLTDataList> FConfig;
};

// The report item "Prescription List": the open options window to front, else a new one.
class TPrescriptionListWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TPrescriptionListWrapper();
};
