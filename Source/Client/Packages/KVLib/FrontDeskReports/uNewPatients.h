#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class TDataSource;
class TKelStatus;
class TMemDataSet;
class TQRSubDetail;
class TfraDateSelect;
class TfraDoctorSelect;

// How new patients are put into periods.
enum class TNewPatientsGrouping { Day, Month, Year };

// What a count of new patients selects: created dates from Start to the day before End (both
// midnights; all dates when AllDates), one provider when DoctorID > 0.
struct KVLIB_EXPORT TNewPatientsCriteria {
    TNewPatientsGrouping Grouping = TNewPatientsGrouping::Month;
    bool AllDates = true;
    TDateTime Start;
    TDateTime End;
    int DoctorID = 0;
    bool Itemize = false;
};

// The periods (cdsData) and the patients of each period (cdsPatientData) of one count.
class KVLIB_EXPORT TdatNewPatientsData : public TComponent {
    KV_CLASS(TdatNewPatientsData, TComponent)

public:
    explicit TdatNewPatientsData(TComponent *AOwner = nullptr);
    ~TdatNewPatientsData() override;

    // Progress gets the whole percent of rows done and answers false to stop.
    using TProgress = std::function<bool(int Percent)>;
    // Counts the real patients (a visit, an encounter or a filed document) created per period
    // into Periods, and when itemizing lists them in Patients. False when the selection has no
    // row; stopped by Progress, what was counted so far stays.
    static bool Count(const TNewPatientsCriteria &Criteria, TMemDataSet &Periods,
                      TMemDataSet *Patients, const TProgress &Progress);
    // The SELECT of a count; its parameters are those of the criteria.
    static QString CountSQL(const TNewPatientsCriteria &Criteria);

    // "PeriodDate", "Legend", "NumberOfNewPatients".
    TMemDataSet *cdsData = nullptr;
    // "PeriodDate", "PatientID", "PatientName"; indexed by period, then name or ID.
    TMemDataSet *cdsPatientData = nullptr;
};

struct KVLIB_EXPORT TNewPatientsOptions {
    bool Preview = false;
    bool ItemizePatientInfo = false;
    bool SortByPatientName = true;
};

// "New Patients": a line per period and, when itemizing, that period's patients below it.
class KVLIB_EXPORT TfrmNewPatients : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmNewPatients, TfrmZOLTReportGeneric)

public:
    explicit TfrmNewPatients(TComponent *AOwner);
    ~TfrmNewPatients() override;

    void OpenDatasets() override;
    void Run();

    TNewPatientsOptions Options;
    TdatNewPatientsData *datNewPatients = nullptr;
    TMemDataSet *FNewPatientsInfo = nullptr;
    TMemDataSet *FItemizedPatientInfo = nullptr;
    TQRBand *bndHeaderInfo = nullptr;
    TQRSubDetail *bndPatients = nullptr;

private:
    // The sub-detail, the detail band's frame and the patients' order as the options say.
    void PrepareItemizing();

    TDataSource *FPeriodSource = nullptr;
};

// "Number of New Patients": the count per day, month or year as a bar graph or a report.
class KVLIB_EXPORT TfrmNewPatientsOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmNewPatientsOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmNewPatientsOptions(TComponent *AOwner);
    ~TfrmNewPatientsOptions() override;

    bool CheckValidity() override;
    void Graph() override;
    void Print(bool Preview) override;

    // The criteria as the window shows them.
    TNewPatientsCriteria Criteria() const;
    // "Number of New Patients by Month (All Dates)".
    QString TitleLine() const;

    void pgeMainChange();
    void chkItemizeClick();
    void stsGraphStartProcessing();

    QTabWidget *pgeMain = nullptr;
    QWidget *tabGraph = nullptr;
    QWidget *tabReport = nullptr;
    QRadioButton *rdoDay = nullptr;
    QRadioButton *rdoMonth = nullptr;
    QRadioButton *rdoYear = nullptr;
    TfraDateSelect *fraDateSelect = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
    QGroupBox *grpAdditional = nullptr;
    QCheckBox *chkItemize = nullptr;
    QLabel *lblOrderBy = nullptr;
    QRadioButton *rdoPatientName = nullptr;
    QRadioButton *rdoPatientID = nullptr;
    TKelStatus *stsGraph = nullptr;

private:
    // The status dialog over the tables; false when it did not complete.
    bool RunCount(TMemDataSet *Periods, TMemDataSet *Patients);

    bool FItemizePatientInfo = false;
    TfrmNewPatients *FReport = nullptr;
    TMemDataSet *FcdsTemp = nullptr;
    TMemDataSet *FcdsPatData = nullptr;
};
