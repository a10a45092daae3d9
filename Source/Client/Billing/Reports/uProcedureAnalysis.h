/*
 * Declares an options form that plugs into its base class by overriding the hooks for creation,
 * destruction, texts and the server request. The controls are plain public pointers that start as
 * null, while the settings list is the one member the form holds through a smart pointer.
 */
#pragma once

#include "uBillingReports.h"

#include <memory>

class QGroupBox;
class QRadioButton;
class TReportCriteriaDoctorFrame;
class TReportCriteriaLocationFrame;
class TZOLTCriteriaDateSelect;
class TZOLTDataList;

// "Procedure Analysis": the server's list of the procedures of posted visits, with their lines,
// quantities and charges, chosen by post, visit or treatment end date.
class TfrmProcedureAnalysisOptions : public TfrmReportOptionsFastReportServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmProcedureAnalysisOptions, TfrmReportOptionsFastReportServerSideBilling)

public:
    explicit TfrmProcedureAnalysisOptions(TComponent *AOwner);
    // Declared here and defined where TZOLTDataList is complete: the unique_ptr in FSettings
    // cannot destroy a type that is only forward declared.
    ~TfrmProcedureAnalysisOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    void GetReportFromServer(QString &FileID) override;

    TZOLTCriteriaDateSelect *fraDates = nullptr;
    QGroupBox *grpSortBy = nullptr;
    QRadioButton *rdoProcedureCode = nullptr;
    QRadioButton *rdoProcedureName = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    TReportCriteriaLocationFrame *fraLocation = nullptr;
    QGroupBox *grpSelectProcedureDatesBy = nullptr;
    QRadioButton *rdoPostDate = nullptr;
    QRadioButton *rdoVisitDate = nullptr;
    QRadioButton *rdoTreatmentEndDate = nullptr;

private:
    std::unique_ptr<TZOLTDataList> FSettings;
};
