/*
 * Builds the aging report: what patients and insurance companies owe, spread over five age
 * buckets. Print on the options form creates the report, runs the pass behind a status window and,
 * unless that was cancelled or found nothing, starts the printing. The pass reads the charges
 * through two queries, adds them up in maps and writes two memory tables: cdsReport with the rows,
 * cdsPatToIns with the patients under each company, linked by ParentID. The bands read those
 * tables, so the pass must be finished before they print. The report form keeps the running sums
 * for the section and grand totals.
 */
#include "uAgingReport.h"

#include "uBillingNeighbourWindows.h"
#include "uBillingReports.h"

#include "uAccountingAging.h"
#include "uInsuranceGroupInclude.h"
#include "uInsuranceInclude.h"
#include "uPatientInsuranceProcedures.h"
#include "uPatientProcedures.h"
#include "uPatientStatistics.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportSql.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDataList.h"
#include "uZOLTMessageBox.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTSelectDataFrame.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "Report/QuickRpt.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

KV_DEFINE_CLASS(TAgingReportData, TComponent)
KV_DEFINE_CLASS(TfrmAgingReport, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmAgingReportOptions, TfrmZOLTReportOptions)

namespace {

constexpr const char *AgItemID = "46E26826D9144AF194229B6177D6CB87";
// The position in this list is the bucket number everywhere: BucketOf's result, the sums and the
// column headings from "0 - 30" to "121+" all rely on this order.
const char *const AgBuckets[] = {"D030", "D3160", "D6190", "D91120", "D121Plus"};

QString AgText(const char *Source) {
    return QCoreApplication::translate("uAgingReport", Source);
}

// Makes one of the two tables, owned by Owner. The fields must be defined before CreateDataSet.
// The index decides the print order: cdsReport goes by IDType and name, which puts "I" rows before
// "P" rows and keeps each section together for the group band; cdsPatToIns goes by ParentID and
// name.
TMemDataSet *AgTable(TComponent *Owner, const QString &Name, bool WithParent) {
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(Name);
    TFieldDefs &Defs = Table->FieldDefs();
    Defs.Add(QStringLiteral("ID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("IDType"), TFieldType::ftString, 50);
    Defs.Add(QStringLiteral("IDName"), TFieldType::ftString, 50);
    for (const char *Bucket : AgBuckets)
        Defs.Add(QLatin1String(Bucket), TFieldType::ftCurrency);
    Defs.Add(QStringLiteral("Total"), TFieldType::ftCurrency);
    Defs.Add(QStringLiteral("PatientClass"), TFieldType::ftString, 30);
    if (WithParent) {
        Defs.Add(QStringLiteral("ParentID"), TFieldType::ftInteger);
        Table->AddIndex(QStringLiteral("PARENTID"), QStringLiteral("ParentID;IDName"));
    } else {
        Table->AddIndex(QStringLiteral("IDTypeName"), QStringLiteral("IDType;IDName"));
    }
    Table->CreateDataSet();
    Table->SetIndexName(WithParent ? QStringLiteral("PARENTID") : QStringLiteral("IDTypeName"));
    return Table;
}

// One row of the report while the pass adds to it.
struct TAgRow {
    QString Name;
    QString PatientClass;
    std::array<Currency, 5> Buckets{};
    // Equals the sum of Buckets, because the pass adds each amount to both. It is what the minimum
    // balance is compared with.
    Currency Total;
};

struct TAgPatient {
    QString Name;
    QString PatientClass;
};

// Every patient's coverage periods with their billing orders, read once: the lookup the pass
// makes for each line is then a walk of a few entries.
class TAgCoverage {
public:
    // The left joins keep a period that has no policy linked to it; it ends up with an empty
    // Orders. The sort order matters too: the loop below depends on the rows of one period
    // standing together.
    void Load() {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral(
            "SELECT PatInsHi.PatientInsuranceHistoryID, PatInsHi.PatientID, PatInsHi.StartDate, "
            "PatInsHi.EndDate, PatInsLi.OrderID, PatIns.InsuranceID\n"
            "FROM PatInsHi\n"
            "LEFT JOIN PatInsLi ON (PatInsLi.PatientInsuranceHistoryID = "
            "PatInsHi.PatientInsuranceHistoryID)\n"
            "LEFT JOIN PatIns ON (PatIns.PatientInsuranceID = PatInsLi.PatientInsuranceID)\n"
            "ORDER BY PatInsHi.PatientID, PatInsHi.PatientInsuranceHistoryID, PatInsLi.OrderID, "
            "PatInsLi.PatientInsuranceLinkID"));
        Query.Open();
        TField *History = Query.FieldByName(QStringLiteral("PatientInsuranceHistoryID"));
        TField *Patient = Query.FieldByName(QStringLiteral("PatientID"));
        TField *Start = Query.FieldByName(QStringLiteral("StartDate"));
        TField *End = Query.FieldByName(QStringLiteral("EndDate"));
        TField *Order = Query.FieldByName(QStringLiteral("OrderID"));
        TField *Insurance = Query.FieldByName(QStringLiteral("InsuranceID"));
        // A new period begins when the history ID differs from the last one stored. Rows (patient
        // 7, history 3, order 1), (7, 3, 2) and (7, 5, 1) give patient 7 two periods, the first
        // with orders 1 and 2, the second with order 1.
        for (; !Query.Eof(); Query.Next()) {
            QList<TPeriod> &Periods = FPeriods[Patient->AsInteger()];
            const int ID = History->AsInteger();
            if (Periods.isEmpty() || Periods.last().ID != ID)
                Periods.append({ID,
                                Start->IsNull() ? TDateTime() : Start->AsDateTime(),
                                End->IsNull() ? TDateTime() : End->AsDateTime(),
                                {}});
            // Taken after the append, which may move the entries of the list. A link without a
            // company is stored as 0 and still occupies its order, so a later link of the same
            // order is not used instead.
            TPeriod &Period = Periods.last();
            // The first link of an order counts, as the patient data's own lookup takes it.
            if (!Order->IsNull() && !Period.Orders.contains(Order->AsInteger()))
                Period.Orders.insert(Order->AsInteger(),
                                     Insurance->IsNull() ? 0 : Insurance->AsInteger());
        }
    }
    // The company of the patient's policy of that order in the period in force on ADate; 0
    // when there is none.
    int InsuranceOf(int PatientID, TDateTime ADate, int OrderID) const {
        const auto Found = FPeriods.constFind(PatientID);
        if (Found == FPeriods.constEnd() || OrderID < 1)
            return 0;
        // The first period that holds the date decides, in the order of history IDs. If it has no
        // policy of that order the answer is 0, and later periods are not tried. With orders {1:
        // 40}, order 1 gives 40 and order 2 gives 0.
        for (const TPeriod &Period : *Found)
            if (IsInDatePeriod(ADate, Period.Start, Period.End))
                return Period.Orders.value(OrderID, 0);
        return 0;
    }

private:
    struct TPeriod {
        int ID;
        TDateTime Start;
        TDateTime End;
        // Billing order to InsuranceID, 0 for a link without a company.
        QHash<int, int> Orders;
    };
    // By PatientID, each list in rising order of history ID.
    QHash<int, QList<TPeriod>> FPeriods;
};

struct TAgCompany {
    QString Name;
    int GroupID = 0;
};

// All companies by ID, read once, since the pass needs the name for a new row and the group for
// the group filter. An ID that is not in the table reads as an empty name and group 0.
QHash<int, TAgCompany> AgCompanies() {
    QHash<int, TAgCompany> Result;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT InsuranceID, InsuranceName, InsuranceGroupID FROM InsComp"));
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        Result.insert(Query.FieldByName(QStringLiteral("InsuranceID"))->AsInteger(),
                      {Query.FieldByName(QStringLiteral("InsuranceName"))->AsString(),
                       Query.FieldByName(QStringLiteral("InsuranceGroupID"))->AsInteger()});
    return Result;
}

// The names and classes of those patients, in one statement.
QHash<int, TAgPatient> AgPatients(const QList<int> &IDs) {
    QHash<int, TAgPatient> Result;
    if (IDs.isEmpty())
        return Result;
    TZOLTAbstractQuery Query;
    // The IDs travel as one parameter that json_each unfolds, so the statement stays the same
    // however many there are. An ID listed twice does no harm inside IN.
    Query.SQL()->SetText(QStringLiteral(
        "SELECT PATIENTS.PATIENTID, PATIENTS.FIRSTNAME, PATIENTS.LASTNAME, PATIENTS.MIDDLENAME, "
        "PATIENTS.GOBYNAME, PATCLASS.PATIENTCLASSNAME\n"
        "FROM Patients\n"
        "LEFT JOIN PATCLASS ON (PATCLASS.PATIENTCLASSID = PATIENTS.PATIENTCLASSID)\n"
        "WHERE PATIENTS.PATIENTID IN (SELECT value FROM json_each(:PatientIDs))"));
    Query.ParamByName(QStringLiteral("PatientIDs"))->SetAsString(ZOLTSqlList(IDs));
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        Result.insert(Query.FieldByName(QStringLiteral("PATIENTID"))->AsInteger(),
                      {BuildPatientName(Query.FieldByName(QStringLiteral("FIRSTNAME"))->AsString(),
                                        Query.FieldByName(QStringLiteral("MIDDLENAME"))->AsString(),
                                        Query.FieldByName(QStringLiteral("LASTNAME"))->AsString(),
                                        Query.FieldByName(QStringLiteral("GOBYNAME"))->AsString()),
                       Query.FieldByName(QStringLiteral("PATIENTCLASSNAME"))->AsString()});
    return Result;
}

// Appends one finished row to either table. The cuts to 50 and 30 characters match the field sizes
// set in AgTable.
void AgWriteRow(TMemDataSet &Table, int ID, const QString &Type, const TAgRow &Row,
                const int *ParentID) {
    Table.Append();
    Table.FieldByName(QStringLiteral("ID"))->SetAsInteger(ID);
    Table.FieldByName(QStringLiteral("IDType"))->SetAsString(Type);
    Table.FieldByName(QStringLiteral("IDName"))->SetAsString(Row.Name.left(50));
    for (int B = 0; B < 5; ++B)
        Table.FieldByName(QLatin1String(AgBuckets[B]))->SetAsCurrency(Row.Buckets[size_t(B)]);
    Table.FieldByName(QStringLiteral("Total"))->SetAsCurrency(Row.Total);
    Table.FieldByName(QStringLiteral("PatientClass"))->SetAsString(Row.PatientClass.left(30));
    // Null for cdsReport, which was made without a ParentID field.
    if (ParentID)
        Table.FieldByName(QStringLiteral("ParentID"))->SetAsInteger(*ParentID);
    Table.Post();
}

} // namespace

// -- the pass ----------------------------------------------------------------------------------

TAgingReportData::TAgingReportData(TComponent *AOwner)
    : TComponent(AOwner) {
    // Both tables are owned by this component and are freed with it. The flag gives only the
    // second one its ParentID.
    cdsReport = AgTable(this, QStringLiteral("cdsReport"), false);
    cdsPatToIns = AgTable(this, QStringLiteral("cdsPatToIns"), true);
}

TAgingReportData::~TAgingReportData() = default;

// The result indexes the bucket arrays, so a negative number must not get out of here.
int TAgingReportData::BucketOf(TDateTime ADate, TDateTime AToday) {
    // A charge dated after today has not aged at all: it is as current as today's.
    return std::max(0, TAging::BucketOf(ADate, AToday));
}

// Builds one of the two charge queries. With Lines it reads the 'V' transactions, one record for
// each SubTPaid entry with that entry's own amounts, billing order and aging date; without, it
// reads the 'B' transactions with the amounts of TranPaid. Both return PatientID, TransactionDate,
// PatientOwes and InsuranceOwes under the same names, which lets Run handle them in one loop. The
// filters that follow are shared.
TReportSql TAgingReportData::ChargesSql(const TAgingCriteria &Criteria, bool Lines) {
    // Whole statements, each as the server translates it.
    TReportSql Sql(
        Lines ? QStringLiteral(
                    "SELECT Trans.PatientID, Trans.TransactionDate, SubTPaid.PatientOwes, "
                    "SubTPaid.InsuranceOwes, SubTPaid.InsuranceOrderID, SubTPaid.AgingDate\n"
                    "FROM Trans\n"
                    "INNER JOIN TranPaid ON (TranPaid.TransactionID = Trans.TransactionID)\n"
                    "INNER JOIN Patients ON (Patients.PatientID = Trans.PatientID)\n"
                    "INNER JOIN SubTrans ON (SubTrans.TransactionID = Trans.TransactionID)\n"
                    "INNER JOIN SubTPaid ON (SubTPaid.SubTransactionID = "
                    "SubTrans.SubTransactionID)")
              : QStringLiteral(
                    "SELECT Trans.PatientID, Trans.TransactionDate, TranPaid.PatientOwes, "
                    "TranPaid.InsuranceOwes\n"
                    "FROM Trans\n"
                    "INNER JOIN TranPaid ON (TranPaid.TransactionID = Trans.TransactionID)\n"
                    "INNER JOIN Patients ON (Patients.PatientID = Trans.PatientID)"));
    Sql.Where(Lines ? QStringLiteral("Trans.TransactionType = 'V'")
                    : QStringLiteral("Trans.TransactionType = 'B'"));
    Sql.Where(QStringLiteral("Trans.PostStatus = 'P'"));
    if (Criteria.HideCollections)
        Sql.Where(QStringLiteral("Patients.SentToCollections = 'F'"));
    if (!Criteria.AllDates)
        Sql.WhereDays(QStringLiteral("Trans.TransactionDate"), Criteria.StartDate,
                      Criteria.EndDate);
    // A key of 0 means no filter, here and for the patient. The patient filter counts only when
    // patients are part of the report.
    if (Criteria.DoctorID > 0)
        Sql.WhereKey(QStringLiteral("Trans.DoctorID"), Criteria.DoctorID);
    if (Criteria.Patients && Criteria.PatientID > 0)
        Sql.WhereKey(QStringLiteral("Trans.PatientID"), Criteria.PatientID);
    // Half a cent is the limit, so leftovers of rounding do not count as debt. The test looks at
    // the totals of the whole transaction, also for lines, so a line that owes nothing itself can
    // still come back; Run skips such amounts.
    if (Criteria.Patients && !Criteria.Insurance)
        Sql.Where(QStringLiteral("TranPaid.PatientOwes > 0.005"));
    else if (!Criteria.Patients && Criteria.Insurance)
        Sql.Where(QStringLiteral("TranPaid.InsuranceOwes > 0.005"));
    else
        Sql.Where(
            QStringLiteral("(TranPaid.PatientOwes > 0.005 OR TranPaid.InsuranceOwes > 0.005)"));
    return Sql;
}

// Fills both tables from the charges. It returns false as soon as Progress does, and the tables
// are then empty, because they are cleared here and written only at the end. True means the pass
// ran through, even when no charge qualified.
bool TAgingReportData::Run(const TAgingCriteria &C, const TProgress &Progress) {
    cdsReport->EmptyDataSet();
    cdsPatToIns->EmptyDataSet();
    // The day the ages are counted to: the one given in the criteria, without its time, or the
    // current date when that is zero.
    const TDateTime Today = double(C.Today) != 0 ? DateOf(C.Today) : Date();
    using TKey = std::pair<int, int>; // (ID, 0 patient / 1 insurance), (PatientID, ParentID)
    // The second half of the key keeps patient 12 and company 12 apart. A std::map does not move
    // its entries, so the references returned by the helpers below stay good while more rows are
    // added.
    std::map<TKey, TAgRow> Rows;
    std::map<TKey, TAgRow> Itemized;
    TAgCoverage Coverage;
    QHash<int, TAgCompany> Companies;
    // The coverage and the companies serve insurance amounts only, so a report on patients alone
    // saves reading them.
    if (C.Insurance) {
        Coverage.Load();
        Companies = AgCompanies();
    }
    // The single place where amounts are added, which keeps Total equal to the sum of the buckets.
    // An amount that BucketOf puts in 1 shows under "31 - 60".
    const auto Add = [Today](TAgRow &Row, Currency Amount, TDateTime Dated) {
        Row.Buckets[size_t(BucketOf(Dated, Today))] += Amount;
        Row.Total += Amount;
    };
    // With TotalsOnly all patients fall together on ID 0, which is later named "Patients".
    const auto PatientRow = [&](int PatientID) -> TAgRow & {
        const int ID = C.TotalsOnly ? 0 : PatientID;
        return Rows[{ID, 0}];
    };
    // Finds or makes a company's row and reports the ID it was filed under in RowID, which is 0
    // for all of them with TotalsOnly. The name is set once, when try_emplace has made a new row.
    const auto InsuranceRow = [&](int InsuranceID, int &RowID) -> TAgRow & {
        RowID = C.TotalsOnly ? 0 : InsuranceID;
        auto [At, Fresh] = Rows.try_emplace({RowID, 1});
        if (Fresh)
            At->second.Name = RowID == 0                       ? AgText("Insurance")
                              : RowID == UnassignedInsuranceID ? AgText("< Unassigned Insurance >")
                                                               : Companies.value(RowID).Name;
        return At->second;
    };
    // Insurance owed is listed under its company, or under the unassigned row when no company
    // can be given to it (no policy in force, no billing order, a miscellaneous charge).
    const auto AddInsurance = [&](int PatientID, int InsuranceID, Currency Amount,
                                  TDateTime Dated) {
        // A company filter goes before a group filter, and with neither all amounts pass,
        // including those without a company. With group 3 chosen, a company of group 3 passes,
        // while an amount with InsuranceID 0 does not.
        const bool Qualifies =
            C.InsuranceID != 0 ? InsuranceID == C.InsuranceID
            : C.InsuranceGroupID > 0
                ? InsuranceID > 0 && Companies.value(InsuranceID).GroupID == C.InsuranceGroupID
                : true;
        if (!Qualifies)
            return;
        int RowID = 0;
        // InsuranceRow sets RowID during this call, so the itemized entry below must come after
        // it. That entry then hangs under the very row the amount was added to.
        Add(InsuranceRow(InsuranceID > 0 ? InsuranceID : UnassignedInsuranceID, RowID), Amount,
            Dated);
        if (!C.ItemizeUnderIns)
            return;
        Add(Itemized[{PatientID, RowID}], Amount, Dated);
    };

    TZOLTAbstractQuery Lines, Misc;
    ChargesSql(C, true).ApplyTo(Lines);
    ChargesSql(C, false).ApplyTo(Misc);
    // Asked once before the queries are opened, so that a cancel can come before the slow part.
    if (Progress && !Progress(0))
        return false;
    Lines.Open();
    Misc.Open();
    const int Total = Lines.RecordCount() + Misc.RecordCount();
    int Done = 0;
    for (TZOLTAbstractQuery *Query : {&Misc, &Lines}) {
        const bool IsLine = Query == &Lines;
        TField *PatientID = Query->FieldByName(QStringLiteral("PatientID"));
        TField *TransDate = Query->FieldByName(QStringLiteral("TransactionDate"));
        TField *PatientOwes = Query->FieldByName(QStringLiteral("PatientOwes"));
        TField *InsuranceOwes = Query->FieldByName(QStringLiteral("InsuranceOwes"));
        // The miscellaneous query has neither column, so both pointers are null for it and IsLine
        // must be tested before they are used.
        TField *Order = IsLine ? Query->FieldByName(QStringLiteral("InsuranceOrderID")) : nullptr;
        TField *AgingDate = IsLine ? Query->FieldByName(QStringLiteral("AgingDate")) : nullptr;
        for (; !Query->Eof(); Query->Next(), ++Done) {
            // Progress is reported every 64 records, starting with the first. Done 128 of 200
            // gives 64 percent. The product is taken in 64 bits, as a large count times 100 could
            // overflow an int, and the divisor is kept at 1 or more.
            if (Progress && Done % 64 == 0 &&
                !Progress(int(qint64(Done) * 100 / std::max(1, Total))))
                return false;
            const int Patient = PatientID->AsInteger();
            const TDateTime Dated = TransDate->AsDateTime();
            const Currency ByPatient = PatientOwes->AsCurrency();
            // A negative patient amount is added too and lowers the row. The patient's part ages
            // from the line's own AgingDate when there is one: a line of January 5 with an
            // AgingDate of March 1 ages from March 1.
            if (C.Patients && ByPatient != Currency())
                Add(PatientRow(Patient), ByPatient,
                    IsLine && !AgingDate->IsNull() ? AgingDate->AsDateTime() : Dated);
            const Currency ByInsurance = InsuranceOwes->AsCurrency();
            // Only positive amounts count here, aged from the transaction date, which also picks
            // the coverage period. A miscellaneous charge passes company 0 and so comes under the
            // unassigned row, if the filters let it through.
            if (C.Insurance && ByInsurance > Currency())
                AddInsurance(Patient,
                             IsLine ? Coverage.InsuranceOf(Patient, Dated, Order->AsInteger()) : 0,
                             ByInsurance, Dated);
        }
    }
    // With a minimum of 50.00 a row of 49.99 goes and one of 50.00 stays. The patients itemized
    // under a dropped company remain in their map, but have no row left to be printed under.
    if (C.Minimum && C.MinAmount != Currency())
        for (auto At = Rows.begin(); At != Rows.end();)
            At = At->second.Total < C.MinAmount ? Rows.erase(At) : std::next(At);
    // The names of the patients listed, read once.
    QList<int> Listed;
    // Names are looked up after the rows below the minimum are gone, so fewer are read. ID 0 is
    // the totals row and no patient.
    for (const auto &[Key, Row] : Rows)
        if (Key.second == 0 && Key.first > 0)
            Listed << Key.first;
    for (const auto &[Key, Row] : Itemized)
        if (Key.first > 0)
            Listed << Key.first;
    const QHash<int, TAgPatient> Patients = AgPatients(Listed);
    // A patient who was not found gets an empty name and class; ID 0 gets the general caption.
    const auto Name = [&](TAgRow &Row, int PatientID) {
        Row.Name = PatientID == 0 ? AgText("Patients") : Patients.value(PatientID).Name;
        Row.PatientClass = Patients.value(PatientID).PatientClass;
    };
    for (auto &[Key, Row] : Rows)
        if (Key.second == 0)
            Name(Row, Key.first);
    for (auto &[Key, Row] : Itemized)
        Name(Row, Key.first);
    for (const auto &[Key, Row] : Rows)
        AgWriteRow(*cdsReport, Key.first, Key.second ? QStringLiteral("I") : QStringLiteral("P"),
                   Row, nullptr);
    // Marked "P" because these rows are patients, which makes PlaceColumns' number column print
    // for them. Key.second is the ID of the cdsReport row they belong to.
    for (const auto &[Key, Row] : Itemized)
        AgWriteRow(*cdsPatToIns, Key.first, QStringLiteral("P"), Row, &Key.second);
    cdsReport->MergeChangeLog();
    cdsPatToIns->MergeChangeLog();
    cdsReport->First();
    // The answer is not looked at: the tables are complete by now, so a late cancel does not undo
    // them here.
    if (Progress)
        Progress(100);
    return true;
}

// -- the report --------------------------------------------------------------------------------

namespace {

// Inches across the 7.5 in page: the ID, the name, the class, the five buckets and the total.
constexpr double AgIDLeft = 0.0, AgIDWidth = 0.6;
constexpr double AgNameLeft = 0.65, AgNameWidth = 1.85;
constexpr double AgClassLeft = 2.55, AgClassWidth = 0.7;
// Six amounts of 0.7 from 3.3 end exactly at 7.5, the page width. A wider column or another one
// needs room taken from the name or the class.
constexpr double AgAmountLeft = 3.3, AgAmountWidth = 0.7;

TQRBand *AgBand(TQuickRep *Report, const char *Name, TQRBandType Type, double Height) {
    auto *Band = new TQRBand(Report);
    Band->SetName(QLatin1String(Name));
    Band->BandType = Type;
    Band->Height = Height;
    return Band;
}

TQRDBText *AgField(TQRCustomBand *Band, TMemDataSet *Data, const char *Field, double Left,
                   double Width) {
    return PatientStatistics::AddDBText(Band, Data, QLatin1String(Field), Left, Width);
}

} // namespace

TfrmAgingReport::TfrmAgingReport(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetCaption(AgText("Aging Report"));
    // The report owns the data component; the two table pointers beside it are short cuts into it
    // and must not be freed.
    datAging = new TAgingReportData(this);
    cdsReport = datAging->cdsReport;
    cdsPatToIns = datAging->cdsPatToIns;
    qrpReport->DataSet = cdsReport;
    qrpReport->ReportTitle = AgText("Aging Report");

    bndColumnHeader = AgBand(qrpReport, "bndColumnHeader", TQRBandType::rbColumnHeader, 0.25);
    SetHeaderColor(bndColumnHeader);
    AddLabel(bndColumnHeader, QStringLiteral("lblName"), AgText("Name"), AgNameLeft, 0.03,
             AgNameWidth);
    const char *const Headers[] = {"0 - 30", "31 - 60", "61 - 90", "91 - 120", "121+", "Total"};
    for (int I = 0; I < 6; ++I) {
        TQRLabel *Label =
            AddLabel(bndColumnHeader, QStringLiteral("lblBucket%1").arg(I), AgText(Headers[I]),
                     AgAmountLeft + I * AgAmountWidth, 0.03, AgAmountWidth);
        Label->Alignment = TAlignment::taRightJustify;
    }

    // Starts a new section whenever IDType changes. That gives one section for insurance and one
    // for patients only because the table's index sorts by IDType first.
    grpIDType = new TQRGroup(qrpReport);
    grpIDType->SetName(QStringLiteral("grpIDType"));
    grpIDType->Expression = QStringLiteral("IDType");
    grpIDType->Height = 0.28;
    TQRLabel *Section = AddLabel(grpIDType, QStringLiteral("lblSection"), QString(), 0, 0.05, 3);
    Section->Font()->SetStyle(fsBold);
    // The kind of section is noted when its header prints. The heading and the footer caption use
    // this note instead of the current row, which may already belong to the next section when the
    // footer prints.
    grpIDType->BeforePrint = [this](TQRCustomBand *, bool &) {
        FInsuranceSection = cdsReport->FieldByName(QStringLiteral("IDType"))->AsString() == u"I";
    };
    Section->OnPrint = [this](TQRCustomLabel *, QString &Value) {
        Value = FInsuranceSection ? AgText("Insurance Aging") : AgText("Patient Aging");
    };

    DetailBand1->Height = 0.2;
    PlaceColumns(DetailBand1, cdsReport);
    DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) { DetailBeforePrint(); };
    // Room for notes under a row. DetailBeforePrint turns it off for a row whose patients are
    // itemized, so that they follow it directly; bndSpacer gives the room there.
    bndRowSpacer = new TQRChildBand(qrpReport);
    bndRowSpacer->SetName(QStringLiteral("bndRowSpacer"));
    bndRowSpacer->ParentBand = DetailBand1;
    bndRowSpacer->Height = 0.35;

    // Runs through cdsPatToIns for each row of the report. DetailBeforePrint has set the filter to
    // the right company by then.
    bndItemized = new TQRSubDetail(qrpReport);
    bndItemized->SetName(QStringLiteral("bndItemized"));
    bndItemized->DataSet = cdsPatToIns;
    bndItemized->Height = 0.18;
    PlaceColumns(bndItemized, cdsPatToIns);
    for (TQRPrintable *Item : bndItemized->Printables())
        Item->Font()->SetSize(8);
    // The report's sub-details are fixed when it starts: a row that is not itemized leaves its
    // rows out one by one.
    bndItemized->BeforePrint = [this](TQRCustomBand *, bool &Print) { Print = FItemizeRow; };
    bndSpacer = new TQRChildBand(qrpReport);
    bndSpacer->SetName(QStringLiteral("bndSpacer"));
    bndSpacer->ParentBand = bndItemized;
    bndSpacer->Height = 0.35;

    bndGroupFooter = AgBand(qrpReport, "bndGroupFooter", TQRBandType::rbGroupFooter, 0.3);
    grpIDType->FooterBand = bndGroupFooter;
    bndGroupFooter->Frame()->DrawTop = true;
    // The text is worked out when the band prints, so one caption serves both sections.
    TQRCustomLabel *FooterCaption = AddBillingReportText(
        bndGroupFooter, QStringLiteral("lblSectionTotal"), 0, 0.05, 3.2, [this] {
            return FInsuranceSection ? AgText("Total for Insurance Aging:")
                                     : AgText("Totals for Patient Aging:");
        });
    FooterCaption->Font()->SetStyle(fsBold);
    bndSummary = AgBand(qrpReport, "bndSummary", TQRBandType::rbSummary, 0.35);
    SetHeaderColor(bndSummary);
    TQRLabel *Grand =
        AddLabel(bndSummary, QStringLiteral("lblGrandTotals"), AgText("Grand Totals"), 0, 0.08, 3);
    Grand->Font()->SetStyle(fsBold);
    // Puts the same six sums on the section footer and on the summary. Each text keeps a pointer
    // to its member array and so shows what has been added up to the moment its band prints.
    for (int I = 0; I < 6; ++I) {
        for (auto [Band, Sums] :
             {std::pair{static_cast<TQRCustomBand *>(bndGroupFooter), &FSection},
              std::pair{static_cast<TQRCustomBand *>(bndSummary), &FGrand}}) {
            TQRCustomLabel *Sum = AddBillingReportText(
                Band, QStringLiteral("lblSum%1").arg(I), AgAmountLeft + I * AgAmountWidth,
                Band == bndSummary ? 0.08 : 0.05, AgAmountWidth,
                [Sums, I] { return SumText(*Sums, I); });
            Sum->Alignment = TAlignment::taRightJustify;
            Sum->Font()->SetStyle(fsBold);
        }
    }
    // Cleared after the footer has printed, so the next section starts from zero, while FGrand
    // runs on to the summary.
    bndGroupFooter->AfterPrint = [this](TQRCustomBand *, bool) { FSection.fill(Currency()); };
}

TfrmAgingReport::~TfrmAgingReport() = default;

// Places one row's columns on a band. The order of the calls matters: the constructor calls this
// for the detail band first, so FNameTexts.first() is the detail's name and the entries after it
// belong to the itemized band.
void TfrmAgingReport::PlaceColumns(TQRCustomBand *Band, TMemDataSet *Data) {
    TQRDBText *ID = AgField(Band, Data, "ID", AgIDLeft, AgIDWidth);
    ID->Alignment = TAlignment::taRightJustify;
    // Insurance rows and the section totals carry no number worth printing.
    ID->OnPrint = [Data](TQRCustomLabel *, QString &Value) {
        if (Data->FieldByName(QStringLiteral("IDType"))->AsString() != u"P" ||
            Data->FieldByName(QStringLiteral("ID"))->AsInteger() <= 0)
            Value.clear();
    };
    FIDTexts << ID;
    FNameTexts << AgField(Band, Data, "IDName", AgNameLeft, AgNameWidth);
    AgField(Band, Data, "PatientClass", AgClassLeft, AgClassWidth);
    for (int B = 0; B < 5; ++B)
        AddBillingReportMoney(Band, Data, QLatin1String(AgBuckets[B]),
                              AgAmountLeft + B * AgAmountWidth, AgAmountWidth);
    AddBillingReportMoney(Band, Data, QStringLiteral("Total"), AgAmountLeft + 5 * AgAmountWidth,
                          AgAmountWidth);
}

// Buckets 0 to 4 are shown as they are, and 5 stands for the total: sums of 10, 20, 0, 0 and 5
// give 35.
QString TfrmAgingReport::SumText(const TSums &Sums, int Bucket) {
    if (Bucket < 5)
        return BillingReportMoney(Sums[size_t(Bucket)]);
    Currency Total;
    for (const Currency &Sum : Sums)
        Total += Sum;
    return BillingReportMoney(Total);
}

void TfrmAgingReport::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    cdsReport->First();
}

// Prepares a run from OptionSet, which must be filled by now. The sums are set to zero here so
// that a second run of the same report does not add to the first.
void TfrmAgingReport::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReportGeneric::qrpReportBeforePrint(Sender, PrintReport);
    FGrand.fill(Currency());
    FSection.fill(Currency());
    grpIDType->Enabled = !OptionSet.ShowTotals;
    bndGroupFooter->Enabled = grpIDType->Enabled;
    // Totals only: the name takes the number's room.
    for (TQRPrintable *ID : FIDTexts)
        ID->Enabled = !OptionSet.ShowTotals;
    // Leaves out the detail band's name, whose place depends on the row and is set in
    // DetailBeforePrint.
    for (TQRPrintable *Name : FNameTexts.mid(1)) {
        Name->Left = OptionSet.ShowTotals ? AgIDLeft : AgNameLeft;
        Name->Width = OptionSet.ShowTotals ? AgNameWidth + AgNameLeft : AgNameWidth;
    }
    bndSpacer->Enabled = OptionSet.Spacer;
    cdsReport->First();
}

// Adds the row to both sums and sets up the bands that follow it. The totals are right only if
// this runs once for each row printed.
void TfrmAgingReport::DetailBeforePrint() {
    for (int B = 0; B < 5; ++B) {
        const Currency Value = cdsReport->FieldByName(QLatin1String(AgBuckets[B]))->AsCurrency();
        FGrand[size_t(B)] += Value;
        FSection[size_t(B)] += Value;
    }
    const bool Insurance = cdsReport->FieldByName(QStringLiteral("IDType"))->AsString() == u"I";
    const bool Itemize = OptionSet.ItemizePatientsUnderIns && Insurance;
    // Read by the BeforePrint of bndItemized, which comes after this band.
    FItemizeRow = Itemize;
    bndRowSpacer->Enabled = OptionSet.Spacer && !Itemize;
    // A company's name starts at the left edge, where a patient's number stands.
    TQRPrintable *Name = FNameTexts.first();
    const bool Wide = Insurance || OptionSet.ShowTotals;
    Name->Left = Wide ? AgIDLeft : AgNameLeft;
    Name->Width = Wide ? AgNameWidth + AgNameLeft : AgNameWidth;
    // A row for company 12 gets the filter "PARENTID=12". The filter is not taken off for other
    // rows; FItemizeRow keeps the itemized band from printing there. The cursor goes back to the
    // start, as it may stand anywhere after the last company.
    if (Itemize) {
        cdsPatToIns->SetFilter(
            QStringLiteral("PARENTID=") +
            QString::number(cdsReport->FieldByName(QStringLiteral("ID"))->AsInteger()));
        cdsPatToIns->SetFiltered(true);
        cdsPatToIns->First();
    }
}

// -- the options -------------------------------------------------------------------------------

namespace {

// The layout installs itself on the group when it is made. The helpers below add their controls
// through Group->layout() and depend on it being there.
QGroupBox *AgGroup(QWidget *Parent, const char *Name, const QString &Title) {
    auto *Group = new QGroupBox(Title, Parent);
    Group->setObjectName(QLatin1String(Name));
    new QVBoxLayout(Group);
    return Group;
}

// Radio buttons with the same parent exclude one another, so each group box holds one independent
// choice.
QRadioButton *AgChoice(QGroupBox *Group, const char *Name, const QString &Caption) {
    auto *Button = new QRadioButton(Caption, Group);
    Button->setObjectName(QLatin1String(Name));
    Group->layout()->addWidget(Button);
    return Button;
}

QCheckBox *AgCheck(QGroupBox *Group, const char *Name, const QString &Caption) {
    auto *Box = new QCheckBox(Caption, Group);
    Box->setObjectName(QLatin1String(Name));
    Group->layout()->addWidget(Box);
    return Box;
}

// A caption over its control, both in Group.
QLabel *AgLabelled(QGroupBox *Group, const QString &Caption, QWidget *Control) {
    auto *Label = new QLabel(Caption, Group);
    // The buddy takes the focus when the caption's shortcut is pressed, as with the "&" in the
    // minimum balance caption.
    Label->setBuddy(Control);
    Group->layout()->addWidget(Label);
    Group->layout()->addWidget(Control);
    return Label;
}

// Names of the settings kept between uses. FormCreate and FormDestroy look them up by the same
// texts, so a name changed here must be changed there too.
const char *const AgSettingNames[] = {"chkShowTotalsOnly", "chkSpacer", "chkItemizeUnderIns"};

} // namespace

TfrmAgingReportOptions::TfrmAgingReportOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(AgText("Aging Report Options"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Aging Report"));

    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 640, 560);
    auto *Grid = new QGridLayout(Panel);
    Grid->setContentsMargins(0, 0, 0, 0);
    auto *Left = new QVBoxLayout;
    auto *Right = new QVBoxLayout;
    Grid->addLayout(Left, 0, 0);
    Grid->addLayout(Right, 0, 1);

    grpShow = AgGroup(Panel, "grpShow", AgText("Show"));
    rdoPatientsAndInsurance =
        AgChoice(grpShow, "rdoPatientsAndInsurance", AgText("Patients and Insurance"));
    rdoPatientsOnly = AgChoice(grpShow, "rdoPatientsOnly", AgText("Patients Only"));
    rdoInsuranceOnly = AgChoice(grpShow, "rdoInsuranceOnly", AgText("Insurance Only"));
    chkItemizeUnderIns =
        AgCheck(grpShow, "chkItemizeUnderIns", AgText("Itemize patient accounts under insurance"));
    chkHideCollections =
        AgCheck(grpShow, "chkHideCollections", AgText("Hide patients in collection"));
    rdoPatientsAndInsurance->setChecked(true);
    Left->addWidget(grpShow);

    grpPatient = AgGroup(Panel, "grpPatient", AgText("Patient Options"));
    rdoAllPatients = AgChoice(grpPatient, "rdoAllPatients", AgText("Include all patients"));
    rdoSpecificPatient =
        AgChoice(grpPatient, "rdoSpecificPatient", AgText("Select a specific patient"));
    rdoAllPatients->setChecked(true);
    PatientBox = new TBillingReportPatientBox(this, grpPatient, QStringLiteral("edtPatient"));
    lblPatient = AgLabelled(grpPatient, AgText("Patient Name"), PatientBox->Edit());
    Left->addWidget(grpPatient);

    grpInsurance = AgGroup(Panel, "grpInsurance", AgText("Insurance Options"));
    rdoAllInsurance =
        AgChoice(grpInsurance, "rdoAllInsurance", AgText("Include all insurance companies"));
    rdoSpecificInsurance = AgChoice(grpInsurance, "rdoSpecificInsurance",
                                    AgText("Select a specific insurance company"));
    rdoSpecificInsuranceGroup = AgChoice(grpInsurance, "rdoSpecificInsuranceGroup",
                                         AgText("Select a specific insurance group"));
    rdoAllInsurance->setChecked(true);
    sdfInsurance = new TInsuranceSelectDataFrame(this);
    sdfInsurance->SetName(QStringLiteral("sdfInsurance"));
    sdfInsurance->SetParent(grpInsurance);
    sdfInsurance->AfterConstruction();
    lblInsurance = AgLabelled(grpInsurance, AgText("Insurance Company"), sdfInsurance);
    sdfInsuranceGroup = new TInsuranceGroupSelectDataFrame(this);
    sdfInsuranceGroup->SetName(QStringLiteral("sdfInsuranceGroup"));
    sdfInsuranceGroup->SetParent(grpInsurance);
    sdfInsuranceGroup->AfterConstruction();
    lblInsuranceGroup = AgLabelled(grpInsurance, AgText("Insurance Group"), sdfInsuranceGroup);
    Left->addWidget(grpInsurance);

    grpDates = AgGroup(Panel, "grpDates", AgText("Dates"));
    rdoAllDates = AgChoice(grpDates, "rdoAllDates", AgText("Include all dates"));
    rdoCustomDates = AgChoice(grpDates, "rdoCustomDates", AgText("Specify custom date range"));
    rdoAllDates->setChecked(true);
    dtpStartDate = new TKelDatePicker(this);
    dtpStartDate->setParent(grpDates);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    lblStartDate = AgLabelled(grpDates, AgText("Start Date"), dtpStartDate);
    dtpEndDate = new TKelDatePicker(this);
    dtpEndDate->setParent(grpDates);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    lblEndDate = AgLabelled(grpDates, AgText("End Date"), dtpEndDate);
    Right->addWidget(grpDates);

    grpAmounts = AgGroup(Panel, "grpAmounts", AgText("Amounts"));
    grpAmounts->layout()->addWidget(new QLabel(AgText("Select Amounts by:"), grpAmounts));
    rdoMinimum = AgChoice(grpAmounts, "rdoMinimum", AgText("Minimum"));
    rdoAllAmounts = AgChoice(grpAmounts, "rdoAllAmounts", AgText("All Amounts"));
    rdoAllAmounts->setChecked(true);
    edtMinimum = new QLineEdit(QStringLiteral("0.00"), grpAmounts);
    edtMinimum->setObjectName(QStringLiteral("edtMinimum"));
    // Digits and one decimal point: a dollar amount, never a sign.
    edtMinimum->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtMinimum));
    lblMinimum =
        AgLabelled(grpAmounts, AgText("M&inimum account balance to be included"), edtMinimum);
    Right->addWidget(grpAmounts);

    grpDisplay = AgGroup(Panel, "grpDisplay", AgText("Display"));
    chkShowTotalsOnly = AgCheck(
        grpDisplay, "chkShowTotalsOnly",
        AgText("Do not itemize accounts.  Show only the totals for insurance and/or patients."));
    chkSpacer = AgCheck(grpDisplay, "chkSpacer",
                        AgText("Add space between items (useful for making notes directly on "
                               "report)"));
    // Across both columns: its captions are long.
    Grid->addWidget(grpDisplay, 1, 0, 1, 2);

    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(Panel);
    fraDoctor->AfterConstruction();
    Right->addWidget(fraDoctor);
    Left->addStretch(1);
    Right->addStretch(1);
    Grid->setRowStretch(2, 1);

    stsAging = new TKelStatus(this);
    PatientStatistics::PrepareStatus(*stsAging, AgText("Generating Aging Report"));
    // The pass does not run here: Print calls Execute on the status window, and the work is done
    // in this callback.
    stsAging->OnStartProcessing = [this] { stsAgingStartProcessing(); };

    // clicked comes from the user and not from setChecked. The handlers can therefore reset other
    // groups without setting off more handlers, but code that changes a button has to call the
    // handler itself, as ShowClick and FormShow do.
    for (QRadioButton *Button : {rdoPatientsAndInsurance, rdoPatientsOnly, rdoInsuranceOnly})
        connect(Button, &QRadioButton::clicked, this, [this] { Guarded([this] { ShowClick(); }); });
    for (QRadioButton *Button : {rdoAllPatients, rdoSpecificPatient})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { PatientOptionClick(); }); });
    for (QRadioButton *Button : {rdoAllInsurance, rdoSpecificInsurance, rdoSpecificInsuranceGroup})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { InsuranceOptionClick(); }); });
    for (QRadioButton *Button : {rdoAllDates, rdoCustomDates})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { DatesClick(); }); });
    for (QRadioButton *Button : {rdoMinimum, rdoAllAmounts})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { AmountsClick(); }); });
    resize(std::max(width(), 780), std::max(height(), 590));
}

// Print lets go of FReport when it ends, so this frees only a report left behind when Print was
// broken off by an exception. Deleting null does nothing.
TfrmAgingReportOptions::~TfrmAgingReportOptions() {
    delete FReport;
}

// The items are added with a default of false before the stored values are read. Without settings
// the boxes keep the state the constructor gave them.
void TfrmAgingReportOptions::FormCreate(TObject *Sender) {
    TfrmZOLTReportOptions::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, true);
    if (!FSettings)
        return;
    for (const char *Name : AgSettingNames)
        FSettings->AddConfigItem(QLatin1String(Name), false);
    FSettings->ReadConfigFromStorage();
    chkShowTotalsOnly->setChecked(
        FSettings->LookUp(QStringLiteral("chkShowTotalsOnly"))->AsBoolean());
    chkSpacer->setChecked(FSettings->LookUp(QStringLiteral("chkSpacer"))->AsBoolean());
    chkItemizeUnderIns->setChecked(
        FSettings->LookUp(QStringLiteral("chkItemizeUnderIns"))->AsBoolean());
}

// The boxes are saved before the inherited part runs, and FSettings is dropped so that a second
// call does not write again.
void TfrmAgingReportOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        FSettings->LookUp(QStringLiteral("chkShowTotalsOnly"))
            ->SetAsBoolean(chkShowTotalsOnly->isChecked());
        FSettings->LookUp(QStringLiteral("chkSpacer"))->SetAsBoolean(chkSpacer->isChecked());
        FSettings->LookUp(QStringLiteral("chkItemizeUnderIns"))
            ->SetAsBoolean(chkItemizeUnderIns->isChecked());
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmZOLTReportOptions::FormDestroy(Sender);
}

void TfrmAgingReportOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = QStringLiteral("Aging Report");
    else
        TfrmZOLTReportOptions::FormNeedString(Kind, Value);
}

// Calls the handlers once so that the visible controls agree with the buttons set in the
// constructor. ShowClick covers the patient and insurance groups as well.
void TfrmAgingReportOptions::FormShow(TObject *Sender) {
    TfrmZOLTReportOptions::FormShow(Sender);
    dtpStartDate->SetSelectedDate(Date());
    dtpEndDate->SetSelectedDate(Date());
    ShowClick();
    DatesClick();
    AmountsClick();
}

// A group about to be hidden is set back to "all", so that a choice the user can no longer see
// does not narrow the report. After picking a specific patient and then "Insurance Only", Criteria
// gives PatientID 0 again.
void TfrmAgingReportOptions::ShowClick() {
    if (rdoPatientsAndInsurance->isChecked()) {
        rdoAllPatients->setChecked(true);
        rdoAllInsurance->setChecked(true);
    } else if (rdoPatientsOnly->isChecked()) {
        rdoAllInsurance->setChecked(true);
    } else {
        rdoAllPatients->setChecked(true);
    }
    grpPatient->setVisible(rdoPatientsOnly->isChecked());
    grpInsurance->setVisible(rdoInsuranceOnly->isChecked());
    PatientOptionClick();
    InsuranceOptionClick();
}

// Forgets the chosen patient on every call, also when the specific choice is clicked again, so the
// patient has to be picked afterwards.
void TfrmAgingReportOptions::PatientOptionClick() {
    PatientBox->SetPatientID(0);
    lblPatient->setVisible(rdoSpecificPatient->isChecked());
    PatientBox->Edit()->setVisible(rdoSpecificPatient->isChecked());
}

void TfrmAgingReportOptions::InsuranceOptionClick() {
    lblInsurance->setVisible(rdoSpecificInsurance->isChecked());
    sdfInsurance->setVisible(rdoSpecificInsurance->isChecked());
    lblInsuranceGroup->setVisible(rdoSpecificInsuranceGroup->isChecked());
    sdfInsuranceGroup->setVisible(rdoSpecificInsuranceGroup->isChecked());
}

// Custom dates start as the last year, for example 06/15/2023 to 06/15/2024, and dates already
// entered are replaced when the button is clicked again. Without custom dates the start is
// cleared.
void TfrmAgingReportOptions::DatesClick() {
    const bool Custom = rdoCustomDates->isChecked();
    if (Custom) {
        dtpStartDate->SetSelectedDate(QDateToDateTime(DateTimeToQDate(Date()).addYears(-1)));
    } else {
        dtpStartDate->ClearDate();
    }
    dtpEndDate->SetSelectedDate(Date());
    for (QWidget *Control :
         std::initializer_list<QWidget *>{lblStartDate, dtpStartDate, lblEndDate, dtpEndDate})
        Control->setVisible(Custom);
}

// Puts the hidden amount back to zero, so an old entry does not return when "Minimum" is chosen
// again.
void TfrmAgingReportOptions::AmountsClick() {
    if (rdoAllAmounts->isChecked())
        edtMinimum->setText(QStringLiteral("0.00"));
    lblMinimum->setVisible(rdoMinimum->isChecked());
    edtMinimum->setVisible(rdoMinimum->isChecked());
}

// Stops at the first problem, shows it at its control and returns false, so one message comes at a
// time.
bool TfrmAgingReportOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    const QString Problem = AgText("Problem");
    if (rdoMinimum->isChecked()) {
        Currency Amount;
        // The validator only limits the characters: an empty box or "1.2.3" gets past it, so the
        // text has to be parsed here.
        if (!Currency::TryFromString(edtMinimum->text().trimmed(), Amount)) {
            IssueAtControl(edtMinimum, Problem,
                           AgText("%s is not a valid dollar amount.")
                               .replace(QStringLiteral("%s"), AgText("Minimum Balance")),
                           TZOLTFormUserNotificationType::untError);
            return false;
        }
        if (Amount < Currency()) {
            IssueAtControl(edtMinimum, Problem,
                           AgText("The minimum balance cannot be less than 0.00.  Please set the "
                                  "minimum balance higher."),
                           TZOLTFormUserNotificationType::untError);
            return false;
        }
    }
    // Equal dates are allowed and select a single day.
    if (rdoCustomDates->isChecked() && dtpStartDate->SelectedDate() > dtpEndDate->SelectedDate()) {
        IssueAtControl(dtpStartDate, Problem,
                       AgText("The start date cannot be greater that the end date.  Enter a start "
                              "date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Reads the controls afresh on each call; the pass, the description and Print all take their
// values from here. Today is not set by this method.
TAgingCriteria TfrmAgingReportOptions::Criteria() const {
    TAgingCriteria C;
    // With "Patients and Insurance" neither of the other two buttons is checked, so both flags
    // come out true.
    C.Patients = !rdoInsuranceOnly->isChecked();
    C.Insurance = !rdoPatientsOnly->isChecked();
    C.AllDates = rdoAllDates->isChecked();
    C.StartDate = dtpStartDate->SelectedDate();
    C.EndDate = dtpEndDate->SelectedDate();
    C.PatientID = rdoSpecificPatient->isChecked() ? PatientBox->PatientID() : 0;
    // A specific company or group with nothing chosen selects nothing.
    C.InsuranceID =
        rdoSpecificInsurance->isChecked() ? std::max(sdfInsurance->DataIDInteger(), 0) : 0;
    C.InsuranceGroupID = rdoSpecificInsuranceGroup->isChecked()
                             ? std::max(sdfInsuranceGroup->DataIDInteger(), 0)
                             : 0;
    // An ID of 0 would mean all companies to the pass. The value -2 makes it compare and reject
    // instead.
    if ((rdoSpecificInsurance->isChecked() && C.InsuranceID == 0) ||
        (rdoSpecificInsuranceGroup->isChecked() && C.InsuranceGroupID == 0))
        C.InsuranceID = -2;
    // A negative key becomes 0, which the query takes as all providers.
    C.DoctorID = fraDoctor->IsAllSelected() ? 0 : std::max(fraDoctor->SelectedIntegerKey(), 0);
    C.HideCollections = chkHideCollections->isChecked();
    C.Minimum = rdoMinimum->isChecked();
    // The result is not tested, as C.Minimum decides whether the amount is used and CheckValidity
    // has a test for that case.
    Currency::TryFromString(edtMinimum->text().trimmed(), C.MinAmount);
    C.TotalsOnly = chkShowTotalsOnly->isChecked();
    C.ItemizeUnderIns = chkItemizeUnderIns->isChecked();
    return C;
}

// The lines printed under the title to tell which criteria were used, in fixed order: dates,
// balance, who owes, provider.
QStringList TfrmAgingReportOptions::DescriptionLines() const {
    const TAgingCriteria C = Criteria();
    const QString DateFormat = QStringLiteral("mm/dd/yyyy");
    QStringList Lines;
    Lines << (C.AllDates
                  ? AgText("All Dates")
                  : AgText("Specific Date Range: ") + FormatDateTime(DateFormat, C.StartDate) +
                        QStringLiteral(" - ") + FormatDateTime(DateFormat, C.EndDate));
    Lines << (C.Minimum ? AgText("Minimum Balance: ") + BillingReportMoney(C.MinAmount)
                        : AgText("All Balances"));
    // The insurance choices can be tested without asking for "Insurance Only" first, because
    // ShowClick sets them back to "all" for the other two.
    if (rdoPatientsAndInsurance->isChecked())
        Lines << AgText("Owed by Patients and Insurance");
    else if (rdoPatientsOnly->isChecked())
        Lines << (rdoSpecificPatient->isChecked()
                      ? AgText("Specific Patient: ") + PatientBox->Edit()->text()
                      : AgText("Owed by Patients Only"));
    else if (rdoSpecificInsurance->isChecked())
        Lines << AgText("Specific Insurance: ") + sdfInsurance->DataName();
    else if (rdoSpecificInsuranceGroup->isChecked())
        Lines << AgText("Specific Insurance Group: ") + sdfInsuranceGroup->DataName();
    else
        Lines << AgText("Owed by Insurance Only");
    Lines << fraDoctor->GenerateDesc();
    return Lines;
}

// Runs the pass into the report Print has just made, so FReport must not be null here.
void TfrmAgingReportOptions::stsAgingStartProcessing() {
    stsAging->SetProgress(0);
    stsAging->SetStatusMessage(AgText("Choosing transactions..."));
    // processEvents lets the window repaint and take a click on its cancel button. Canceled is
    // read after it, so that the click counts at once.
    const bool Done = FReport->datAging->Run(Criteria(), [this](int Percent) {
        stsAging->SetProgress(Percent);
        QCoreApplication::processEvents();
        return !stsAging->Canceled;
    });
    if (!Done)
        return;
    // An empty result is told to the user and the status window aborted, so that Print drops the
    // report instead of printing empty pages.
    if (FReport->cdsReport->RecordCount() == 0) {
        PatientStatistics::Inform(
            AgText("There are no transactions that fit the criteria specified."));
        stsAging->Abort();
    }
}

// Creates the report, runs the pass, fills the option set and prints, in that order. The report
// has to exist before Execute, since the pass writes into its tables, and the options must be set
// before PrintReport, since the bands read them.
void TfrmAgingReportOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    delete FReport;
    FReport = TfrmZOLTForm::Create<TfrmAgingReport>(&Application());
    TStrings *Description = FReport->qrpReport->Description();
    Description->Clear();
    for (const QString &Line : DescriptionLines())
        Description->Add(Line);
    // After a cancel or an aborted pass the report is deleted and the pointer cleared, so neither
    // the destructor nor the next Print frees it twice.
    if (!stsAging->Execute() || stsAging->Canceled) {
        delete FReport;
        FReport = nullptr;
        return;
    }
    if (chkShowTotalsOnly->isChecked())
        Description->Add(AgText("Showing Grand Totals Only"));
    TAgingOptionSet &Set = FReport->OptionSet;
    const TAgingCriteria C = Criteria();
    Set.StartDate = dtpStartDate->SelectedDate();
    Set.EndDate = dtpEndDate->SelectedDate();
    Set.Patients = C.Patients;
    Set.Insurance = C.Insurance;
    Set.PatientID = C.PatientID;
    Set.PatientName = PatientBox->Edit()->text();
    Set.DoctorID = C.DoctorID;
    Set.ShowTotals = chkShowTotalsOnly->isChecked();
    Set.Spacer = chkSpacer->isChecked();
    Set.Preview = Preview;
    Set.ItemizePatientsUnderIns = chkItemizeUnderIns->isChecked();
    FReport->grpIDType->Enabled = !Set.ShowTotals;
    FReport->bndGroupFooter->Enabled = !Set.ShowTotals;
    // FReport is cleared before the printing starts, so that closing this form or printing again
    // does not delete a report still in use.
    TfrmAgingReport *Report = FReport;
    // The print run owns it from now on.
    FReport = nullptr;
    Report->PrintReport(Preview);
}

TAgingReportWrapper::TAgingReportWrapper()
    : TZOLTReportOptionsPlugInWrapper(TfrmZOLTReportOptions::ClassOf<TfrmAgingReportOptions>()) {}

namespace {

// Registers the options form while the static objects are built and removes it when they are
// destroyed, under the same ID.
const struct TAgingReportRegistrar {
    TAgingReportRegistrar() {
        SetBillingReportOpener(AgItemID, TfrmZOLTReportOptions::ClassOf<TfrmAgingReportOptions>());
    }
    ~TAgingReportRegistrar() { ClearBillingReportOpener(AgItemID); }
} AgingReportRegistrar;

} // namespace
