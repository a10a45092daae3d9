#pragma once

#include "uPatientSelectFrame.h"
#include "uReportOptionsFastReportServerSideCharts.h"
#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <cstdint>

class QGroupBox;
class TFlowsheetReportOptions;
class QRadioButton;
class TReportCriteriaDoctorFrame;
class TZOLTButtonEdit;
class TZOLTCriteriaDateSelect;

// "Flowsheet Report Options": the readings of one flowsheet display for one patient, the
// patients of one patient class or all, over all dates or a range, optionally of one provider;
// the server lays the report out. Nothing is asked of the server until every choice is made.
class TfrmFlowsheetReportOptions : public TfrmReportOptionsFastReportServerSideCharts,
                                   public IPatientSelectCallback,
                                   public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmFlowsheetReportOptions, TfrmReportOptionsFastReportServerSideCharts)
    KV_INTERFACES(TfrmReportOptionsFastReportServerSideCharts, IPatientSelectCallback,
                  IZOLTSearchSelectResult)

public:
    explicit TfrmFlowsheetReportOptions(TComponent *AOwner);
    ~TfrmFlowsheetReportOptions() override;

    // A new window over the parent (the framework checks the report's right) with the patient
    // (-1 or 0: none) and the display (empty: none) preset; the choice stays on all patients.
    static TfrmFlowsheetReportOptions *Open(std::int32_t PatientID,
                                            const QString &FlowsheetDisplayID, QWidget *ParentForm);

    void SetPatient(std::int32_t PatientID, const QString &PatientName);
    void SetPatientClass(const QString &PatientClassID, const QString &PatientClassName);
    void SetFlowsheetDisplay(const QString &FlowsheetDisplayID, const QString &DisplayName);
    // Shows the boxes of the chosen patient option; a choice other than theirs clears them.
    void PatientChoiceChanged();

    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;
    // The options as they would be sent.
    void FillOptions(TFlowsheetReportOptions &Options) const;

    void PatientSelectionChanged(std::int32_t PatientID) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t PatientID() const { return FPatientID; }
    const QString &PatientClassID() const { return FPatientClassID; }
    const QString &FlowsheetDisplayID() const { return FFlowsheetDisplayID; }

    TZOLTCriteriaDateSelect *fraDates = nullptr;
    QGroupBox *grpPatient = nullptr;
    QRadioButton *rbAllPatients = nullptr;
    QRadioButton *rbSpecificPatient = nullptr;
    QRadioButton *rbPatientClass = nullptr;
    TPatientSelectFrame *fraPatient = nullptr;
    TZOLTButtonEdit *edtPatientClass = nullptr;
    QGroupBox *grpFlowsheet = nullptr;
    TZOLTButtonEdit *edtFlowsheetDisplay = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;

private:
    std::int32_t FPatientID = -1;
    QString FPatientClassID;
    QString FFlowsheetDisplayID;
    // The patient last chosen or preset, shown again when "Select a specific patient" is.
    std::int32_t FPresetPatientID = -1;
    QString FPresetPatientName;
};

// The report item "Flowsheet Report": the open options window to front, else a new one.
class TFlowsheetReportWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TFlowsheetReportWrapper();
};
