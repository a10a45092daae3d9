#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class TCustomChart;
class QLabel;
class QToolBar;
class TDataSource;
class TKelDatePicker;
class TKelStatus;
class TZOLTDataList;
class TMemDataSet;
class TZOLTAbstractQuery;
class TZOLTDataListItem;
class TdxDBGrid;

// Progress gets the whole percent of rows done and answers false to stop.
using TBreakdownProgress = std::function<bool(int Percent)>;

// -- age --------------------------------------------------------------------------------------

// The ranges when the user has none stored: start and end of each on alternate lines.
KVLIB_EXPORT QStringList DefaultAgeRanges();

// "OrderID", "AgePeriod", "Patients", "Percent" (of the counted patients).
KVLIB_EXPORT TMemDataSet *NewAgeBreakdownTable(TComponent *Owner, const QString &Name);

class KVLIB_EXPORT TdatPatientAgeBreakdownData : public TComponent {
    KV_CLASS(TdatPatientAgeBreakdownData, TComponent)

public:
    explicit TdatPatientAgeBreakdownData(TComponent *AOwner = nullptr);
    ~TdatPatientAgeBreakdownData() override;

    // Counts the patients of the practice (those with an encounter; without any encounter in
    // the practice, those with a patient balance and a last visit) into the first range, in
    // Start order, holding their age in whole calendar years on Today. Ranges has "Start" and
    // "End". False when nobody was counted; stopped by Progress, what was counted stays.
    static bool Count(TMemDataSet &Ranges, TMemDataSet &Result, TDateTime Today,
                      const TBreakdownProgress &Progress);

    TMemDataSet *cdsGraphing = nullptr;
};

struct KVLIB_EXPORT TPatientAgeBreakdownOptionSet {
    bool Preview = false;
};

class KVLIB_EXPORT TfrmPatientAgeBreakdown : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmPatientAgeBreakdown, TfrmZOLTReportGeneric)

public:
    explicit TfrmPatientAgeBreakdown(TComponent *AOwner);
    ~TfrmPatientAgeBreakdown() override;

    void OpenDatasets() override;

    TPatientAgeBreakdownOptionSet Options;
    TMemDataSet *cdsReport = nullptr;
    TQRBand *bndColumnHeader = nullptr;
    TQRBand *bndSummary = nullptr;

private:
    int FTotal = 0;
};

// "Patient Age Breakdown Options": the ranges, kept per user, as a pie chart or a report.
class KVLIB_EXPORT TfrmPatientAgeBreakdownOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientAgeBreakdownOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmPatientAgeBreakdownOptions(TComponent *AOwner);
    ~TfrmPatientAgeBreakdownOptions() override;

    void Graph() override;
    void Print(bool Preview) override;
    void FormDestroy(TObject *Sender) override;

    void ReadRanges();
    void SaveRanges();
    void stsReportStartProcessing();

    // The day ages are counted on; today unless set.
    TDateTime Today;

    QLabel *lblRanges = nullptr;
    QToolBar *tbrRanges = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmRemove = nullptr;
    TdxDBGrid *grdRanges = nullptr;
    TMemDataSet *memRange = nullptr;
    TDataSource *dsRange = nullptr;
    TKelStatus *stsReport = nullptr;

private:
    bool RunCount(TMemDataSet *Result);

    TMemDataSet *FData = nullptr;
    std::unique_ptr<TZOLTDataList> FSettings;
    TZOLTDataListItem *FRanges = nullptr;
};

// -- zip code ---------------------------------------------------------------------------------

// Rows of the shared search table TmpSrch under one search ID, for a statement to join.
class KVLIB_EXPORT TZOLTTempSearch : public TObject {
public:
    TZOLTTempSearch();
    ~TZOLTTempSearch() override;

    void Add(const QString &ID, int ResultID, const QString &DataID);
    void Delete(const QString &ID);

    std::unique_ptr<TZOLTAbstractQuery> qryIns;
    std::unique_ptr<TZOLTAbstractQuery> qryDel;
};

class KVLIB_EXPORT TdatPatientZipcodeBreakdownData : public TComponent {
    KV_CLASS(TdatPatientZipcodeBreakdownData, TComponent)

public:
    explicit TdatPatientZipcodeBreakdownData(TComponent *AOwner = nullptr);
    ~TdatPatientZipcodeBreakdownData() override;

    // Counts the mailing addresses of the patients seen since MinVisitDate by zip code, city
    // and state, most first. The search rows are gone afterwards, whatever happened.
    static void Count(TDateTime MinVisitDate, TMemDataSet &Result,
                      const TBreakdownProgress &Progress);

    // The pie of Rows (a cdsReport): with more than 20 zip codes, those under 2 percent of the
    // patients make one slice, "Other".
    static void FillChart(TCustomChart &Chart, TMemDataSet &Rows);

    // "Zipcode", "City", "State", "Count", "Full" (city, state and zip code); index "DescCount".
    TMemDataSet *cdsReport = nullptr;
};

struct KVLIB_EXPORT TPatientZipcodeBreakdownOptions {
    bool Preview = false;
};

class KVLIB_EXPORT TfrmPatientZipcodeBreakdown : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmPatientZipcodeBreakdown, TfrmZOLTReportGeneric)

public:
    explicit TfrmPatientZipcodeBreakdown(TComponent *AOwner);
    ~TfrmPatientZipcodeBreakdown() override;

    // Takes the module over and binds the report to its table.
    void SetData(std::unique_ptr<TdatPatientZipcodeBreakdownData> Data);

    TPatientZipcodeBreakdownOptions Options;
    TQRBand *bndColumnHeader = nullptr;

private:
    std::unique_ptr<TdatPatientZipcodeBreakdownData> FData;
};

class KVLIB_EXPORT TfrmPatientZipcodeBreakdownOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientZipcodeBreakdownOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmPatientZipcodeBreakdownOptions(TComponent *AOwner);
    ~TfrmPatientZipcodeBreakdownOptions() override;

    void Graph() override;
    void Print(bool Preview) override;
    void stsGraphStartProcessing();

    TKelDatePicker *fdpMinVisitDate = nullptr;
    TKelStatus *stsGraph = nullptr;

private:
    bool RunCount(TdatPatientZipcodeBreakdownData *Data);

    TdatPatientZipcodeBreakdownData *FData = nullptr;
};

// -- marital status ---------------------------------------------------------------------------

class KVLIB_EXPORT TdatPatientMaritalStatusGraphData : public TComponent {
    KV_CLASS(TdatPatientMaritalStatusGraphData, TComponent)

public:
    explicit TdatPatientMaritalStatusGraphData(TComponent *AOwner = nullptr);
    ~TdatPatientMaritalStatusGraphData() override;

    // Everyone in the patient table, by the caption of the status.
    void Open();

    // "CountOfMaritalStatus", "MaritalStatus", "MaritalStatusName".
    TMemDataSet *cdsGraphing = nullptr;
};

class KVLIB_EXPORT TfrmPatientMaritalStatusGraph : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPatientMaritalStatusGraph, TfrmZOLTReportOptions)

public:
    explicit TfrmPatientMaritalStatusGraph(TComponent *AOwner);
    ~TfrmPatientMaritalStatusGraph() override;

    void Graph() override;
};
