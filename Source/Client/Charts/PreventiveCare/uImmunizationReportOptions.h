#pragma once

#include "uPatientSelectFrame.h"
#include "uReportOptionsFastReportServerSideCharts.h"
#include "uZOLTReportOptions.h"

#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class TZOLTCriteriaDateSelect;
class TZOLTDataList;

// "Vaccination List Options": the doses of a range of dates, laid out by the server.
class TfrmVaccinationListOptionsDA : public TfrmReportOptionsFastReportServerSideCharts {
    Q_OBJECT
    KV_CLASS(TfrmVaccinationListOptionsDA, TfrmReportOptionsFastReportServerSideCharts)

public:
    explicit TfrmVaccinationListOptionsDA(TComponent *AOwner);
    ~TfrmVaccinationListOptionsDA() override;

    void FormDestroy(TObject *Sender) override;
    void GetReportFromServer(QString &FileID) override;

    TZOLTCriteriaDateSelect *fraDates = nullptr;

private:
    // The user's settings of the window, named after its class.
    std::unique_ptr<TZOLTDataList> FSettings;
};

// The report item "Vaccination List": the open options window to front, else a new one.
class TVaccinationListWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TVaccinationListWrapper();
};

// "Alabama Certificate of Immunization (Blue Card)": one patient's certificate, its expiration
// date left blank when "Force Blank Expiration Date" is checked.
class TfrmImmunizationAlabamaBlueCardOptions : public TfrmReportOptionsFastReportServerSideCharts,
                                               public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmImmunizationAlabamaBlueCardOptions, TfrmReportOptionsFastReportServerSideCharts)
    KV_INTERFACES(TfrmReportOptionsFastReportServerSideCharts, IPatientSelectCallback)

public:
    explicit TfrmImmunizationAlabamaBlueCardOptions(TComponent *AOwner);
    ~TfrmImmunizationAlabamaBlueCardOptions() override;

    void SetPatientID(std::int32_t PatientID, const QString &PatientName);
    void PatientSelectionChanged(std::int32_t) override {}
    void GetReportFromServer(QString &FileID) override;

    TPatientSelectFrame *fraPatient = nullptr;
    QCheckBox *chkForceBlankExpirationDate = nullptr;
};

// The report item "Alabama Certificate of Immunization (Blue Card)": its custom data's lines
// PATIENTID and PATIENTNAME set the patient of the window, which is opened or brought forward.
class TImmunizationCardWrapper : public TZOLTInterfacedObject,
                                 public IZOLTPlugInItemIntf,
                                 public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};
