#pragma once

#include "uBillingReports.h"
#include "uPeriodReports.h"

#include "RTL/Components.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QGroupBox;
class QRadioButton;
class QSpinBox;
class TReportCriteriaDoctorFrame;
class TReportCriteriaFacilityFrame;
class TReportCriteriaLocationFrame;
class TReportCriteriaProcedureTypeFrame;
class TZOLTCriteriaDateSelect;
class TZOLTDataList;
class TfraDoctorSelect;
class TfraLocationSelect;

// One counted entry of a top list: its key, the text ties are ordered by, and its count.
struct TTopEntry {
    int ID = 0;
    QString TieText;
    int Count = 0;
};

// The first N entries by count, most first; equal counts by TieText, then ID, ascending, so
// the cut-off keeps the same entries on every run.
QList<TTopEntry> TopRanks(const QHash<int, int> &Counts,
                          const std::function<QString(int ID)> &TieText, int N);

// The top charts: the legend at the right names each bar (each its own colour), the bottom
// axis has no labels.
void PrepareTopChart(class TCustomChart &Chart, const QStringList &Title, const QString &LeftTitle);
void ColorEachPoint(class TCustomChart &Chart);

// The "Show the top" number of the top reports: 1 to Maximum, 15 at first.
QSpinBox *NewTopValuesBox(QWidget *Parent, int Maximum);

// The diagnosis codes of the chosen visits counted slot by slot and ranked.
class TdatTopDiagnosis : public TComponent {
    KV_CLASS(TdatTopDiagnosis, TComponent)

public:
    explicit TdatTopDiagnosis(TComponent *AOwner = nullptr);
    ~TdatTopDiagnosis() override;

    // The visits (posted or not) of the range, provider and location, with their twelve slots.
    static TReportSql Sql(const TPeriodCriteria &Criteria);
    // Counts every filled slot of the visits read (Visits: how many) and keeps the top N in
    // cdsReport, ranked in OrderID. False when Progress stopped it.
    bool Fill(const TPeriodCriteria &Criteria, int N, int &Visits, const TPeriodProgress &Progress);

    // DiagnosisCodeID, NumOfVisits, OrderID, DiagnosisCode, DiagnosisCodeName,
    // DiagnosisDescription; index "NumOfVisitsDesc".
    TMemDataSet *cdsReport = nullptr;
};

// The order the ranked list prints in; the rank stays the count's.
enum class TTopDiagnosisSort { tdsOccurences = 0, tdsDiagnosisCode = 1, tdsDiagnosisCodeName = 2 };

// "Top Diagnosis": rank, code, name and number of each diagnosis kept.
class TfrmTopDiagnosis : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmTopDiagnosis, TfrmZOLTReportGeneric)

public:
    struct TTopDiagnosisOptionSet {
        bool Preview = false;
        QString TableName;
        TTopDiagnosisSort SortBy = TTopDiagnosisSort::tdsOccurences;
    };

    // Takes Data over.
    TfrmTopDiagnosis(TComponent *AOwner, std::unique_ptr<TdatTopDiagnosis> Data);
    ~TfrmTopDiagnosis() override;

    void OpenDatasets() override;
    void Run(const QStringList &Description);

    TTopDiagnosisOptionSet Options;
    std::unique_ptr<TdatTopDiagnosis> Data;
};

class TfrmTopDiagnosisOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmTopDiagnosisOptions, TfrmPeriodReportOptions)

public:
    explicit TfrmTopDiagnosisOptions(TComponent *AOwner);
    ~TfrmTopDiagnosisOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    TPeriodCriteria Criteria() const override;
    QStringList Description() const;
    void Graph() override;
    void Print(bool Preview) override;
    void pgeMainChanged();

    QSpinBox *edtTopValues = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
    TfraLocationSelect *fraLocationSelect = nullptr;
    QGroupBox *grpSortBy = nullptr;
    QRadioButton *rdoOccurences = nullptr;
    QRadioButton *rdoCode = nullptr;
    QRadioButton *rdoName = nullptr;

private:
    std::unique_ptr<TdatTopDiagnosis> Collect();
    std::unique_ptr<TZOLTDataList> FSettings;
};

// "Top Procedures": the server's chart of the most used procedures.
class TfrmTopProceduresOptions : public TfrmReportOptionsTeeChartServerSideBilling {
    Q_OBJECT
    KV_CLASS(TfrmTopProceduresOptions, TfrmReportOptionsTeeChartServerSideBilling)

public:
    explicit TfrmTopProceduresOptions(TComponent *AOwner);
    ~TfrmTopProceduresOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    void GetGraphFromServer(QString &FileID) override;

    QSpinBox *edtTopValues = nullptr;
    TReportCriteriaDoctorFrame *fraDoctor = nullptr;
    TZOLTCriteriaDateSelect *fraDates = nullptr;
    TReportCriteriaFacilityFrame *fraFacility = nullptr;
    TReportCriteriaLocationFrame *fraLocation = nullptr;
    TReportCriteriaProcedureTypeFrame *fraProcedureType = nullptr;
    QRadioButton *rdoOccurrenceCount = nullptr;
    QRadioButton *rdoQuantitySum = nullptr;
};
