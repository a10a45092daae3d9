#pragma once

#include "uPeriodReports.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

class TReportCriteriaDoctorFrame;
class TReportCriteriaFacilityFrame;
class TReportCriteriaLocationFrame;
class TZOLTAbstractQuery;
class TZOLTReportCriteriaUserFrame;
class TdatDiagnosisData;
class TdatDoctorsData;
class TdatFacilityData;
class TdatInsuranceData;
class TdatOfficeData;
class TdatPatientData;
class TdatProcedureData;
class TdatReferData;
class TdatTransactionData;

// What Visit Detail selects by: the range, both days included, and one provider, location,
// facility (of the visit) or user for each that is not all (0 and up; -1 for all).
struct TVisitDetailCriteria {
    bool AllDates = false;
    TDateTime StartDate;
    TDateTime EndDate;
    int DoctorID = -1;
    int LocationID = -1;
    int FacilityID = -1;
    int UserID = 0;
};

// Whole calendar years from Birth to Today: a birthday counts from its own day on.
int AgeInYears(TDateTime Birth, TDateTime Today);
// The letters of the flagged slots (1 to 12 as "A" to "L"), in slot order, run together.
QString DiagnosisLetters(const QList<int> &FlaggedSlots);

// The printed visit list: for each visit the patient, the insurance in effect on the visit
// date, the visit with its twelve diagnosis slots, its procedure lines and their total. All but
// the visit list is looked up as it prints, one visit at a time.
class TfrmClassVisitDetail : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmClassVisitDetail, TfrmZOLTReportGeneric)

public:
    struct TClassVisitDetailsOptionSet {
        TDateTime StartDate;
        TDateTime EndDate;
        bool Preview = false;
        bool ShowInsurance = true;
    };
    // What one visit prints, worked out before its patient block.
    struct TPrintedVisit {
        QString PatientID;
        QString ChartNumber;
        QString PatientName;
        QString Phone;
        QString Age;
        // "<order> <company>" of each insurance line.
        QStringList Insurance;
        QString VisitDate;
        QString Provider;
        QString Location;
        QString Facility;
        QString ReferredBy;
        QString PriorAuthorization;
        QString DateLastSeen;
        QString RelatedTo;
        QString RelatedToDate;
        QString RelatedToState;
        // "A" to "L", each with the code and name of its slot when it has one.
        QStringList Diagnoses;
    };

    explicit TfrmClassVisitDetail(TComponent *AOwner = nullptr);
    ~TfrmClassVisitDetail() override;

    static TReportSql Sql(const TVisitDetailCriteria &Criteria);
    // Fills cdsReport in the query's order; Visits gets their number. False when Progress
    // stopped it.
    bool Collect(const TVisitDetailCriteria &Criteria, int &Visits,
                 const TPeriodProgress &Progress);
    // The current visit of cdsReport as it prints, its procedure lines into cdsTreatmnt.
    TPrintedVisit LookUpVisit();
    void Run();

    TClassVisitDetailsOptionSet Options;
    // Tooth and surface print in dental mode only; the application's mode unless set.
    bool Dental = false;
    // The day ages are counted to; today unless set.
    TDateTime Today;

    TMemDataSet *cdsReport = nullptr;
    // The current visit's lines: start and end dates, code and name, modifiers, tooth, surface,
    // the diagnosis letters, quantity and price.
    TMemDataSet *cdsTreatmnt = nullptr;
    TMemDataSet *cdsInsurance = nullptr;
    Currency VisitTotal;

    TdatPatientData *datPatientData = nullptr;
    TdatDoctorsData *datDoctorsData = nullptr;
    TdatProcedureData *datProcedureData = nullptr;
    TdatDiagnosisData *datDiagnosisData = nullptr;
    TdatTransactionData *datTransactionData = nullptr;
    TdatReferData *datReferData = nullptr;
    TdatFacilityData *datFacilityData = nullptr;
    TdatOfficeData *datOfficeData = nullptr;
    TdatInsuranceData *datInsuranceData = nullptr;

private:
    void BuildBands();
    TZOLTAbstractQuery *FTreatmnt = nullptr;
    TPrintedVisit FVisit;
    QList<class TQRPrintable *> FDentalOnly;
};

class TfrmVisitDetails : public TfrmClassVisitDetail {
    Q_OBJECT
    KV_CLASS(TfrmVisitDetails, TfrmClassVisitDetail)

public:
    using TfrmClassVisitDetail::TfrmClassVisitDetail;
};

class TfrmVisitDetailOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmVisitDetailOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmVisitDetailOptions(TComponent *AOwner);
    ~TfrmVisitDetailOptions() override;

    // No check of its own: a reversed range finds no visits.
    bool CheckValidity() override;
    void FormShow(TObject *Sender) override;
    TVisitDetailCriteria VisitCriteria() const;
    void Print(bool Preview) override;

    TReportCriteriaLocationFrame *fraLocation = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    TReportCriteriaFacilityFrame *fraFacility = nullptr;
    TZOLTReportCriteriaUserFrame *fraUser = nullptr;
};
