#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QSqlDatabase;
class TCustomChart;
class TDataSet;
class TLocalFileTransfers;
class TLocalServer;
class TZOLTReportOptions;
class TComponent;
class TfrxMemoView;
class TfrxReport;
struct TROServerSession;

// One statement of a report and the values bound to its "?" in order; values never become
// part of the text. No statement: the report has no data source yet, so no data.
struct TLocalReportQuery {
    QString Sql;
    QVariantList Values;
};

// A column of a plain list report: its heading, the field of the rows, its width in pixels.
struct TLocalReportColumn {
    QString Caption;
    QString Field;
    double Width = 120;
};

// A report the server renders: the statement for the request's options, and the layout of
// its rows (which reach the layout as text fields named as the statement's columns).
struct TLocalReportOperation {
    std::function<TLocalReportQuery(const TZOLTReportOptions &Options)> Query;
    std::function<void(TfrxReport &Report, TDataSet &Rows, const TZOLTReportOptions &Options)>
        Layout;
};

// The report operations by name: each run binds its statement's values, renders the finished
// pages with the banded report engine and queues the page file for the client to pull; the
// answer is the file ID. A statement that finds no rows raises EZOLTReportEmpty and queues
// nothing. Filled before the server serves its first call, read-only afterwards.
class TLocalReportOperations {
public:
    explicit TLocalReportOperations(std::shared_ptr<TLocalFileTransfers> Transfers);
    ~TLocalReportOperations();

    void Register(const QString &Name, TLocalReportOperation Operation);
    // Typed options for the callbacks; the request's options are of that class.
    template <class TOptions>
    void Register(const QString &Name, std::function<TLocalReportQuery(const TOptions &)> Query,
                  std::function<void(TfrxReport &, TDataSet &, const TOptions &)> Layout) {
        Register(Name, TLocalReportOperation{
                           [Query](const TZOLTReportOptions &Options) {
                               return Query(static_cast<const TOptions &>(Options));
                           },
                           [Layout](TfrxReport &Report, TDataSet &Rows,
                                    const TZOLTReportOptions &Options) {
                               Layout(Report, Rows, static_cast<const TOptions &>(Options));
                           }});
    }
    bool Contains(const QString &Name) const { return FOperations.contains(Name); }

    // Raises EROException for a name nobody registered.
    QString Run(const QString &Name, const QSqlDatabase &Database,
                const TZOLTReportOptions &Options) const;

private:
    std::shared_ptr<TLocalFileTransfers> FTransfers;
    QHash<QString, TLocalReportOperation> FOperations;
};

// A graph the server builds: the statement for the request's options, and the chart made from
// its rows.
struct TLocalGraphOperation {
    std::function<TLocalReportQuery(const TZOLTReportOptions &Options)> Query;
    std::function<void(TCustomChart &Chart, TDataSet &Rows, const TZOLTReportOptions &Options)>
        Build;
};

// The graph operations by name, beside the report operations: each run binds its statement's
// values, builds the chart from the rows and queues its stored form for the client to pull;
// the answer is the file ID. No rows, or a chart without points, raise EZOLTReportEmpty and
// queue nothing. Filled before the server serves its first call, read-only afterwards.
class TLocalGraphOperations {
public:
    explicit TLocalGraphOperations(std::shared_ptr<TLocalFileTransfers> Transfers);
    ~TLocalGraphOperations();

    void Register(const QString &Name, TLocalGraphOperation Operation);
    template <class TOptions>
    void Register(const QString &Name, std::function<TLocalReportQuery(const TOptions &)> Query,
                  std::function<void(TCustomChart &, TDataSet &, const TOptions &)> Build) {
        Register(Name, TLocalGraphOperation{
                           [Query](const TZOLTReportOptions &Options) {
                               return Query(static_cast<const TOptions &>(Options));
                           },
                           [Build](TCustomChart &Chart, TDataSet &Rows,
                                   const TZOLTReportOptions &Options) {
                               Build(Chart, Rows, static_cast<const TOptions &>(Options));
                           }});
    }
    bool Contains(const QString &Name) const { return FOperations.contains(Name); }

    // Raises EROException for a name nobody registered.
    QString Run(const QString &Name, const QSqlDatabase &Database,
                const TZOLTReportOptions &Options) const;

private:
    std::shared_ptr<TLocalFileTransfers> FTransfers;
    QHash<QString, TLocalGraphOperation> FOperations;
};

// A text of a layout's band, and a band of a page, placed in pixels.
TfrxMemoView *LocalReportMemo(TComponent *Band, const QString &Text, double Left, double Width,
                              double Height);
template <class B> B *LocalReportBand(TComponent *Page, double Top, double Height) {
    auto *Result = new B(Page);
    Result->Top = Top;
    Result->Height = Height;
    return Result;
}

// A list report: Title on top, the headings, one line per row, "Page n of m" at the foot.
void LayOutListReport(TfrxReport &Report, TDataSet &Rows, const QString &Title,
                      const QList<TLocalReportColumn> &Columns);

// A level of a grouped list: the rows break when Field changes; the heading is Caption and the
// field's value, the footer "Total for" that value with its line count and money sums.
struct TLocalReportGroupLevel {
    QString Field;
    QString Caption;
};

// A grouped list: the title, the criteria lines under it, the columns (MoneyFields hold
// ten-thousandths, printed as "$#,##0.00;($#,##0.00)" and summed exactly), up to two group
// levels (the rows come ordered by them) and a grand total after the last row.
struct TLocalGroupedList {
    QString Title;
    QStringList Criteria;
    QList<TLocalReportColumn> Columns;
    QStringList MoneyFields;
    // Day numbers, printed "mm/dd/yyyy" (empty stays empty).
    QStringList DateFields;
    // Times of day (a day's fraction), printed "hh:nn".
    QStringList TimeFields;
    QList<TLocalReportGroupLevel> Groups;
    // "Lines", "Payments": what the footers count.
    QString CountCaption = QStringLiteral("Lines");
};
void LayOutGroupedListReport(TfrxReport &Report, TDataSet &Rows, const TLocalGroupedList &List);

// The answer of a report whose criteria found nothing: EZOLTReportEmpty.
[[noreturn]] void RaiseLocalReportEmpty();

// Asked before a report of the name is made for the session; raises to refuse it.
using TLocalReportGate = std::function<void(const QString &Name, TROServerSession &Session)>;

// The core reports service ("ReportsCoreSvc"): each operation answered from Graphs when one
// is registered there by its name, else from Operations, once Gate (when set) let it through.
void RegisterReportServices(TLocalServer &Server,
                            std::shared_ptr<const TLocalReportOperations> Operations,
                            std::shared_ptr<const TLocalGraphOperations> Graphs = nullptr,
                            TLocalReportGate Gate = {});
// The product's own core report and graph operations.
void RegisterCoreReportOperations(TLocalReportOperations &Operations);
// "SuperbillPreprinted": the items of the superbill a patient's provider prints, under the
// patient's name; EZOLTReportEmpty for an unknown patient. Part of the core operations.
void RegisterSuperbillPreprintedOperation(TLocalReportOperations &Operations);
void RegisterCoreGraphOperations(TLocalGraphOperations &Graphs);
// The list reports of the practice's reference data and patients (CoreListReports.cpp).
void RegisterCoreListReports(TLocalReportOperations &Operations);
// The front desk's forms (FrontDeskReports.cpp): "NewPatientForm", "SigninSheet",
// "SigninSheetCutStyle" (up to 200 copies each, one page a copy) and the "Excuse" letter of a
// known patient, whose rich-text comments print as their text.
void RegisterFrontDeskReports(TLocalReportOperations &Operations);
// Raises EZOLTPermissionDenied when Name is one of those reports (or the sex graph, or one of
// the front desk's forms) and the session's group lacks the view right of the report's key in
// the program's catalogue.
void CheckCoreListReportRight(TLocalServer &Server, const QString &Name, TROServerSession &Session);
// The EMR library's chart reports service ("ReportsChartsSvc", ChartsReports.cpp): the plan
// summary of an encounter (its assessments, orders and, when asked for, labs, prescriptions,
// referrals and follow-ups); the other reports answer EZOLTReportEmpty until they are built.
void RegisterChartsReportServices(TLocalServer &Server,
                                  std::shared_ptr<TLocalFileTransfers> Transfers);
