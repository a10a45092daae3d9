#pragma once

#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"

#include "RTL/Currency.h"

#include "RTL/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class QGroupBox;
class QLayout;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class TKelStatus;
class TMemDataSet;
class TReportSql;
class TfraDateSelect;

// How the period reports put their rows into periods.
enum class TPeriodKind { Day, Month, Year };

// The period of a date and its label, as every period report shows them.
namespace PeriodKey {
// The period's first day: the day itself, the first of its month or January 1 of its year.
TDateTime FirstDay(TDateTime Date, TPeriodKind Kind);
bool Same(TDateTime A, TDateTime B, TPeriodKind Kind);
// "mm/dd/yyyy", "mmm, yyyy" or "yyyy".
QString Legend(TDateTime Date, TPeriodKind Kind);
// " by Day", " by Month" or " by Year".
QString ByText(TPeriodKind Kind);
// " (All Dates)" or " (mm/dd/yyyy - mm/dd/yyyy)".
QString RangeText(bool AllDates, TDateTime Start, TDateTime End);
} // namespace PeriodKey

// Rows read in date order: each date that leaves the current period closes it. A period is
// dated by its first row's date.
class TPeriodRun {
public:
    explicit TPeriodRun(TPeriodKind Kind)
        : FKind(Kind) {}
    // The date of the period this row closes, when it closes one; Date's period is current
    // afterwards. The first row closes nothing.
    std::optional<TDateTime> Step(TDateTime Date);
    bool Started() const { return FStarted; }
    TDateTime Current() const { return FCurrent; }

private:
    TPeriodKind FKind;
    bool FStarted = false;
    TDateTime FCurrent;
};

// What the period reports select by: one provider, location, patient or facility (0 for all)
// and the days of the range, both included.
struct TPeriodCriteria {
    TPeriodKind Kind = TPeriodKind::Month;
    bool AllDates = true;
    TDateTime StartDate;
    TDateTime EndDate;
    int DoctorID = 0;
    int LocationID = 0;
    int PatientID = 0;
    int FacilityID = 0;

    // The range and the keys chosen, on Trans columns of Alias.
    void AddTo(TReportSql &Sql, const QString &Alias) const;
};

// Progress gets the whole percent of rows done and answers false to stop.
using TPeriodProgress = std::function<bool(int Percent)>;

// A run over a query's rows: opened, stepped with progress, false when Progress stopped it.
bool ForEachPeriodRow(const TReportSql &Sql, const TPeriodProgress &Progress,
                      const std::function<void(class TDataSet &Row)> &Each);

// Appends a row to Periods dated Date with its label; the caller sets the rest and posts.
void AppendPeriod(TMemDataSet &Periods, TDateTime Date, TPeriodKind Kind);

// The visit transactions ('V') with their visit's diagnosis slots: TransactionDate, VisitID,
// DiagnosisCodeID1 to DiagnosisCodeID12, for the criteria to narrow.
TReportSql VisitDiagnosisSql();

// An in-memory period table: PeriodDate, Legend (Width characters), then the money columns.
TMemDataSet *NewPeriodTable(class TComponent *Owner, const QString &Name, int LegendWidth,
                            std::initializer_list<const char *> MoneyFields);

// The options window every period report has: the criteria column with "Group By" and the date
// frame (more frames are added by the report), a progress dialog, and optionally the "Graph"
// and "Report" tabs that switch the side bar between Graph and Print, Preview.
class TfrmPeriodReportOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmPeriodReportOptions, TfrmZOLTReportOptions)

public:
    // MonthsBack: how far before today the custom range starts.
    // Key: the permission; LogText: the usage-log text.
    TfrmPeriodReportOptions(TComponent *AOwner, const QString &Caption, const QString &Key,
                            const QString &LogText, bool Tabs, int MonthsBack,
                            const QString &StatusCaption);
    ~TfrmPeriodReportOptions() override;

    bool CheckValidity() override;
    void FormShow(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;

    TPeriodKind Kind() const;
    // The kind, the range and the keys of the frames the base knows.
    virtual TPeriodCriteria Criteria() const;
    // "<Title> by Month (All Dates)".
    QString TitleLine(const QString &Title) const;
    // Runs Work inside the progress dialog; false when it was cancelled or Work aborted it.
    bool RunStatus(const std::function<void()> &Work);
    // The information box, then the dialog stops.
    void AbortWith(const QString &Message, bool Problem = false);
    void pgeMainChange();

    QVBoxLayout *CriteriaLayout = nullptr;
    QTabWidget *pgeMain = nullptr;
    QWidget *tabGraph = nullptr;
    QWidget *tabReport = nullptr;
    QGroupBox *grpGroupBy = nullptr;
    QRadioButton *rdoDay = nullptr;
    QRadioButton *rdoMonth = nullptr;
    QRadioButton *rdoYear = nullptr;
    TfraDateSelect *fraDateSelect = nullptr;
    TKelStatus *stsProcess = nullptr;

protected:
    // The criteria column in the report's order: grpGroupBy and fraDateSelect go where it adds
    // them.
    void AddCriterion(QWidget *Criterion);

private:
    QString FKey;
    QString FLogText;
    int FMonthsBack;
    std::function<void()> FWork;
};

// "Patient Options": "Include all patients" (chosen) or "Select a specific patient", then the
// "Patient Name" label and the patient box; Clicked runs after a click on either button.
QGroupBox *NewPatientChoice(TfrmZOLTReportOptions *Window, const std::function<void()> &Clicked,
                            QRadioButton *&All, QRadioButton *&Specific, class QLabel *&Label,
                            class TBillingReportPatientBox *&Box);

// Chart set-up the period graphs share: the bold title lines, the left axis title, labels at
// 90 degrees without minor ticks.
void PreparePeriodChart(class TCustomChart &Chart, const QStringList &Title,
                        const QString &LeftTitle, bool Legend);

// Amounts in the currency format "$#,##0.00;($#,##0.00)" on the left axis and, with Marks, on
// every series' marks.
void ShowAsMoney(class TCustomChart &Chart, bool Marks);

// A printed column of a period table: its heading and money field; no field is the row's sum
// of the money fields before it.
struct TPeriodColumn {
    QString Caption;
    QString Field;
};

// How wide (inches) the date column, each money column and the gap between them print.
struct TPeriodTableWidths {
    double Date = 1.0;
    double Money = 0.9;
    double Gap = 0.08;
    // The headings' font size in points; 0: the band's.
    double HeadingSize = 0;
};

// A printed period table: "Date" (the legend), the money columns, and a "Grand Totals" line with
// each column's sum.
class TfrmPeriodTableReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmPeriodTableReport, TfrmZOLTReportGeneric)

public:
    TfrmPeriodTableReport(TComponent *AOwner, const QString &Title, int LegendWidth,
                          const QList<TPeriodColumn> &Columns,
                          const TPeriodTableWidths &Widths = {});
    ~TfrmPeriodTableReport() override;

    void OpenDatasets() override;
    // The description lines, then the print or the preview.
    void Run(const QStringList &Description, bool Preview);
    // A row's value in Column (its sum for a total column).
    Currency RowValue(int Column) const;

    TMemDataSet *cdsReport = nullptr;
    QList<Currency> Totals;

private:
    QList<TPeriodColumn> FColumns;
};
