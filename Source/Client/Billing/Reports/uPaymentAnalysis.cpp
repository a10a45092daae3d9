/*
 * Sums insurance payments per payor on the client and prints them as a banded report. The options
 * window turns its frames into a TPeriodCriteria, creates the report form and lets Fill aggregate
 * the rows of Sql into that form's own memReport while a status is shown. An empty result ends in
 * a message; otherwise Run sets the description lines and prints. The bands read memReport
 * directly, and the summary band takes its totals from members that OpenDatasets adds up from the
 * same table.
 */
#include "uPaymentAnalysis.h"

#include "uBillingReports.h"

#include "uFrameDateSelect.h"
#include "uPatientStatistics.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaFacilityFrame.h"
#include "uReportCriteriaLocationFrame.h"
#include "uReportSql.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "Report/QuickRpt.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TfrmPaymentAnalysis, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmPaymentAnalysisOptions, TfrmPeriodReportOptions)

namespace {

constexpr const char *PaItemID = "915F406D90164B4299D74F317DCDC31C";

QString PaText(const char *Source) {
    return QCoreApplication::translate("uPaymentAnalysis", Source);
}

// The payor's name by its key, each looked up once; empty when it no longer exists.
class TPaPayorNames {
public:
    QString Name(bool Group, int ID) {
        // Packs the kind into the bits above the 32-bit ID: company 7 gets key 7, group 7 gets
        // 4294967303. The quint32 cast matters for a negative ID, whose sign bits would otherwise
        // cover the group flag and give both kinds the same key.
        const qint64 Key = (qint64(Group) << 32) | quint32(ID);
        if (const auto Found = FNames.constFind(Key); Found != FNames.constEnd())
            return *Found;
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            Group ? QStringLiteral("SELECT InsuranceGroupName FROM InsGroup WHERE "
                                   "InsuranceGroupID = :ID")
                  : QStringLiteral("SELECT InsuranceName FROM InsComp WHERE InsuranceID = :ID"));
        Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(ID);
        Query.Open();
        // A missing record and a blank name both come out empty, and Fill shows its placeholder
        // for either. The empty result is cached too, so a deleted payor is not queried again.
        const QString Name = Query.Eof() ? QString() : Query.Fields()[0]->AsString();
        FNames.insert(Key, Name);
        return Name;
    }

private:
    QHash<qint64, QString> FNames;
};

} // namespace

TfrmPaymentAnalysis::TfrmPaymentAnalysis(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetCaption(PaText("Payment Analysis"));
    // Created before the bands because the report and the detail texts below are bound to it. The
    // form is its owner.
    memReport = NewTable(this);
    qrpReport->DataSet = memReport;
    qrpReport->ReportTitle = PaText("Payment Analysis");

    // Gives back a callback that reads the table's current record when it is called, not now. It
    // keeps the bare Field pointer, so pass string literals, which outlive the report.
    const auto Percent = [this](const char *Field) {
        return [this, Field] {
            // Fill has already multiplied the share by 100, so 12.5 shows as 12.50% and -3 as
            // (3.00%).
            return FormatFloat(QStringLiteral("#,##0.00%;(#,##0.00%)"),
                               memReport->FieldByName(QLatin1String(Field))->AsFloat());
        };
    };
    auto *Header = new TQRBand(qrpReport);
    Header->SetName(QStringLiteral("bndColumnHeader"));
    Header->BandType = TQRBandType::rbColumnHeader;
    Header->Height = 0.25;
    SetHeaderColor(Header);
    struct TColumn {
        const char *Caption;
        double Left;
        double Width;
    };
    // The detail and summary bands repeat these offsets and widths as literals, so a column that
    // is moved or widened here has to be changed there as well.
    const TColumn Columns[] = {{"Payor", 0.05, 3.2},
                               {"Amount", 3.35, 1.0},
                               {"Percent", 4.45, 0.9},
                               {"Count", 5.45, 0.7},
                               {"Percent", 6.25, 0.9}};
    for (int I = 0; I < 5; ++I) {
        TQRLabel *Label =
            AddLabel(Header, QStringLiteral("lblColumn%1").arg(I), PaText(Columns[I].Caption),
                     Columns[I].Left, 0.03, Columns[I].Width);
        // Captions after the first stand over figures and are right-aligned like them.
        if (I > 0)
            Label->Alignment = TAlignment::taRightJustify;
    }
    DetailBand1->Height = 0.22;
    PatientStatistics::AddDBText(DetailBand1, memReport, QStringLiteral("PayorName"), 0.05, 3.2);
    AddBillingReportMoney(DetailBand1, memReport, QStringLiteral("Amount"), 3.35, 1.0);
    AddBillingReportText(DetailBand1, QStringLiteral("txtPercentAmount"), 4.45, 0.02, 0.9,
                         Percent("PercentAmount"))
        ->Alignment = TAlignment::taRightJustify;
    PatientStatistics::AddDBText(DetailBand1, memReport, QStringLiteral("Count"), 5.45, 0.7)
        ->Alignment = TAlignment::taRightJustify;
    AddBillingReportText(DetailBand1, QStringLiteral("txtPercentCount"), 6.25, 0.02, 0.9,
                         Percent("PercentCount"))
        ->Alignment = TAlignment::taRightJustify;

    auto *Summary = new TQRBand(qrpReport);
    Summary->SetName(QStringLiteral("bndSummary"));
    Summary->BandType = TQRBandType::rbSummary;
    Summary->Height = 0.3;
    SetHeaderColor(Summary);
    AddLabel(Summary, QStringLiteral("lblGrandTotals"), PaText("Grand Totals"), 0.05, 0.05, 3)
        ->Font()
        ->SetStyle(fsBold);
    // Both total callbacks read the members when the text is produced. At construction the totals
    // are still zero, so OpenDatasets has to run before the summary band is printed.
    AddBillingReportText(Summary, QStringLiteral("txtTotalAmount"), 3.35, 0.05, 1.0, [this] {
        return FormatFloat(QStringLiteral("#,##0.00"), FTotalAmount.ToDouble());
    })->Alignment = TAlignment::taRightJustify;
    AddBillingReportText(Summary, QStringLiteral("txtTotalCount"), 5.45, 0.05, 0.7, [this] {
        return QString::number(FTotalCount);
    })->Alignment = TAlignment::taRightJustify;
}

TfrmPaymentAnalysis::~TfrmPaymentAnalysis() = default;

// Defines the layout that Fill writes and the bands read. Fields and indexes are declared first,
// and CreateDataSet then makes the empty table from them.
TMemDataSet *TfrmPaymentAnalysis::NewTable(TComponent *Owner) {
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(QStringLiteral("memReport"));
    TFieldDefs &Defs = Table->FieldDefs();
    Defs.Add(QStringLiteral("ID"), TFieldType::ftString, 20);
    Defs.Add(QStringLiteral("PayorName"), TFieldType::ftString, 50);
    Defs.Add(QStringLiteral("Count"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("PercentAmount"), TFieldType::ftFloat);
    Defs.Add(QStringLiteral("Amount"), TFieldType::ftCurrency);
    Defs.Add(QStringLiteral("PercentCount"), TFieldType::ftFloat);
    Table->AddIndex(QStringLiteral("ByID"), QStringLiteral("ID"));
    // This index and the next end in ID, so payors with equal names or equal amounts still come
    // out in a definite order.
    Table->AddIndex(QStringLiteral("ByPayor"), QStringLiteral("PayorName;ID"));
    Table->AddIndex(QStringLiteral("ByAmount"), QStringLiteral("Amount;ID"));
    Table->CreateDataSet();
    return Table;
}

// Selects the payment rows with their ledger amounts. DetailID points to a payment or a visit
// depending on the transaction type, so each join on it must also test the type, or a visit with
// the same number would match.
TReportSql TfrmPaymentAnalysis::Sql(const TPeriodCriteria &C) {
    QString Head = QStringLiteral(
        "SELECT Payments.PaymentID, Payments.PaymentType, Payments.PaidBy, Payments.PaidByID, "
        "TRANSPAY.TransactionAmount\nFROM Payments\nINNER JOIN TRANS TRANSPAY ON "
        "TRANSPAY.DetailID = Payments.PaymentID AND TRANSPAY.TRANSACTIONTYPE = 'P'");
    if (C.FacilityID > 0)
        Head += QStringLiteral("\nLEFT JOIN TRANS TRANSVIS ON TRANSPAY.LINKEDTRANSACTIONID = "
                               "TRANSVIS.TRANSACTIONID\nLEFT JOIN VISITS ON TRANSVIS.DETAILID = "
                               "VISITS.VISITID AND TRANSVIS.TRANSACTIONTYPE = 'V'");
    TReportSql Sql(Head);
    TPeriodCriteria Keys = C;
    // The report is per payor, so a patient key in the criteria is cleared in a copy before the
    // conditions are added.
    Keys.PatientID = 0;
    Keys.AddTo(Sql, QStringLiteral("TRANSPAY"));
    // This condition also drops payments without a linked visit, although the joins above are
    // outer joins: their facility is null and matches no key.
    if (C.FacilityID > 0)
        Sql.WhereKey(QStringLiteral("VISITS.FACILITYID"), C.FacilityID);
    return Sql;
}

// Works in two passes: the first groups the query's rows by payor and adds up the overall figures,
// the second turns each payor's figures into percentages, which need the finished totals.
bool TfrmPaymentAnalysis::Fill(const TPeriodCriteria &C, bool SortByAmount, TMemDataSet &Payors,
                               const TPeriodProgress &Progress) {
    // FindKey below searches the active index, so ByID must stay selected until the grouping is
    // finished. Rows from an earlier run are then discarded.
    Payors.SetIndexName(QStringLiteral("ByID"));
    Payors.EmptyDataSet();
    TPaPayorNames Names;
    Currency Total;
    int Count = 0;
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [&](TDataSet &Row) {
        // Rows rejected here or by the PaidBy test reach neither Total nor Count, so the
        // percentages are shares of the insurance payments kept, not of all payments.
        if (Row.FieldByName(QStringLiteral("PaymentType"))->AsString() != u"I")
            return;
        const QString PaidBy = Row.FieldByName(QStringLiteral("PaidBy"))->AsString();
        if (PaidBy != u"C" && PaidBy != u"G")
            return;
        const bool Group = PaidBy == u"G";
        const int PaidByID = Row.FieldByName(QStringLiteral("PaidByID"))->AsInteger();
        // A group's payment keeps its group's key even when the group is gone, so that it never
        // joins the company of the same number.
        const QString ID =
            (Group ? QStringLiteral("G") : QStringLiteral("I")) + QString::number(PaidByID);
        // The sign is turned for the report: a ledger amount of -80 adds 80, and a positive one
        // reduces the payor's sum.
        const Currency Amount = -Row.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
        // The first row of a payor appends a record and looks up its name; later rows add to that
        // record.
        if (Payors.FindKey({Variant(ID)})) {
            Payors.Edit();
            Payors.FieldByName(QStringLiteral("Count"))
                ->SetAsInteger(Payors.FieldByName(QStringLiteral("Count"))->AsInteger() + 1);
            Payors.FieldByName(QStringLiteral("Amount"))
                ->SetAsCurrency(Payors.FieldByName(QStringLiteral("Amount"))->AsCurrency() +
                                Amount);
        } else {
            const QString Name = Names.Name(Group, PaidByID);
            Payors.Append();
            Payors.FieldByName(QStringLiteral("ID"))->SetAsString(ID);
            // Payors without a name share this text but keep separate records, since the grouping
            // goes by ID.
            Payors.FieldByName(QStringLiteral("PayorName"))
                ->SetAsString(Name.isEmpty() ? PaText("< Unassigned Insurance Payment >") : Name);
            Payors.FieldByName(QStringLiteral("Count"))->SetAsInteger(1);
            Payors.FieldByName(QStringLiteral("Amount"))->SetAsCurrency(Amount);
        }
        Payors.Post();
        Total += Amount;
        ++Count;
    });
    // A stopped run leaves the groups gathered so far in the table without percentages, so the
    // caller must not print them.
    if (!Done)
        return false;
    // A share of a zero total is no share at all.
    for (Payors.First(); !Payors.Eof(); Payors.Next()) {
        // The active index covers ID alone, so posting the percentages does not move the record
        // and the loop meets each payor once.
        Payors.Edit();
        const double Amount = Payors.FieldByName(QStringLiteral("Amount"))->AsCurrency().ToDouble();
        // With amounts of 150 and 50 the total is 200 and the shares are 75 and 25. The total can
        // be zero even with rows present, when positive and negative amounts cancel out.
        Payors.FieldByName(QStringLiteral("PercentAmount"))
            ->SetAsFloat(Total == Currency() ? 0 : Amount / Total.ToDouble() * 100);
        // The factor 100.0 makes this a floating-point division: 1 payment of 3 gives 33.33, not
        // 33.
        Payors.FieldByName(QStringLiteral("PercentCount"))
            ->SetAsFloat(Count == 0 ? 0
                                    : Payors.FieldByName(QStringLiteral("Count"))->AsInteger() *
                                          100.0 / Count);
        Payors.Post();
    }
    Payors.MergeChangeLog();
    // The display order is chosen last because the grouping depended on ByID.
    Payors.SetIndexName(SortByAmount ? QStringLiteral("ByAmount") : QStringLiteral("ByPayor"));
    Payors.First();
    return true;
}

void TfrmPaymentAnalysis::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    // Cleared first so that opening the datasets again does not add the same rows twice.
    FTotalAmount = Currency();
    FTotalCount = 0;
    for (memReport->First(); !memReport->Eof(); memReport->Next()) {
        FTotalAmount += memReport->FieldByName(QStringLiteral("Amount"))->AsCurrency();
        FTotalCount += memReport->FieldByName(QStringLiteral("Count"))->AsInteger();
    }
    // The loop leaves the cursor at the end; the report has to start from the first payor.
    memReport->First();
}

// Expects memReport to be filled and Options.Preview to be set, since both are used by the
// printing started here.
void TfrmPaymentAnalysis::Run(const QStringList &Description) {
    TStrings *Lines = qrpReport->Description();
    Lines->Clear();
    for (const QString &Line : Description)
        Lines->Add(Line);
    PrintReport(Options.Preview);
}

TfrmPaymentAnalysisOptions::TfrmPaymentAnalysisOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(
          AOwner, PaText("Payment Analysis Options"), QStringLiteral("Payment Analysis"),
          QStringLiteral("Payment Analysis"), false, 1, PaText("Gathering Data")) {
    using B = TZOLTReportOptionsButton;
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    AddCriterion(fraDateSelect);
    auto *Sort = new QGroupBox(PaText("Sort By"));
    Sort->setObjectName(QStringLiteral("grpSortBy"));
    auto *SortLayout = new QHBoxLayout(Sort);
    rdoPayor = new QRadioButton(PaText("Payor"), Sort);
    rdoAmount = new QRadioButton(PaText("Amount"), Sort);
    rdoPayor->setChecked(true);
    SortLayout->addWidget(rdoPayor);
    SortLayout->addWidget(rdoAmount);
    AddCriterion(Sort);
    fraFacility = new TReportCriteriaFacilityFrame(this);
    fraFacility->SetName(QStringLiteral("fraFacility"));
    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraLocation = new TReportCriteriaLocationFrame(this);
    fraLocation->SetName(QStringLiteral("fraLocation"));
    // The casts give the three frames one common type, which the braced list needs. Its order is
    // the order on screen, below the dates and the sort box.
    for (TReportCriteriaLookupFrame *Frame :
         {static_cast<TReportCriteriaLookupFrame *>(fraFacility),
          static_cast<TReportCriteriaLookupFrame *>(fraDoctor),
          static_cast<TReportCriteriaLookupFrame *>(fraLocation)}) {
        Frame->SetParent(CriteriaLayout->parentWidget());
        Frame->AfterConstruction();
        CriteriaLayout->addWidget(Frame);
    }
    CriteriaLayout->addStretch(1);
}

TfrmPaymentAnalysisOptions::~TfrmPaymentAnalysisOptions() = default;

// Extends the base criteria with the three lookup keys. "All" becomes 0, and so does a negative
// key: -1 turns into 0, which for the facility means that Sql adds neither join nor condition.
TPeriodCriteria TfrmPaymentAnalysisOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    C.DoctorID = fraDoctor->IsAllSelected() ? 0 : std::max(fraDoctor->SelectedIntegerKey(), 0);
    C.LocationID =
        fraLocation->IsAllSelected() ? 0 : std::max(fraLocation->SelectedIntegerKey(), 0);
    C.FacilityID =
        fraFacility->IsAllSelected() ? 0 : std::max(fraFacility->SelectedIntegerKey(), 0);
    return C;
}

QStringList TfrmPaymentAnalysisOptions::Description() const {
    return {fraDateSelect->GenerateDesc(), fraDoctor->GenerateDesc(), fraLocation->GenerateDesc(),
            fraFacility->GenerateDesc(),
            PaText("Sorted by ") + (rdoAmount->isChecked() ? PaText("Amount") : PaText("Payor"))};
}

void TfrmPaymentAnalysisOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // Owns the report form until release below, so both early returns destroy it together with its
    // table.
    std::unique_ptr<TfrmPaymentAnalysis> Report(
        TfrmZOLTForm::Create<TfrmPaymentAnalysis>(&Application()));
    TMemDataSet *Payors = Report->memReport;
    if (!RunStatus([this, Payors] {
            TfrmPaymentAnalysis::Fill(
                Criteria(), rdoAmount->isChecked(), *Payors,
                [this](int Percent) { return PatientStatistics::Step(*stsProcess, Percent); });
        }))
        return;
    if (Payors->RecordCount() == 0) {
        PatientStatistics::Inform(
            PaText("There is no payment information found in the criteria specified."));
        return;
    }
    // Must be set before Run, which hands the flag to PrintReport.
    Report->Options.Preview = Preview;
    // The report frees itself after its print or preview.
    Report.release()->Run(Description());
}

namespace {

// Its constructor makes the options window available under the report's item ID, and its
// destructor withdraws it at exit.
const struct TPaymentAnalysisRegistrar {
    TPaymentAnalysisRegistrar() {
        SetBillingReportOpener(PaItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmPaymentAnalysisOptions>());
    }
    ~TPaymentAnalysisRegistrar() { ClearBillingReportOpener(PaItemID); }
} PaymentAnalysisRegistrar;

} // namespace
