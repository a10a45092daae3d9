/*
 * Lists patients who hold a credit, each with the transactions behind it and grand totals, and
 * supplies the options window that starts the report. The window turns its controls into criteria
 * and has the report's Collect run one or two SQL stages into two in-memory tables, one row per
 * patient in cdsReport and the matching transactions in cdsDetails. Printing then walks cdsReport
 * as master and filters cdsDetails by PatientID for the patient being printed. Collect must finish
 * and Options must be set before Run, because the layout built in the constructor reads both
 * tables and the sort order while it renders. A static object at the end makes the options window
 * available under this report's ID.
 */
#include "uCreditBalance.h"

#include "uBillingReports.h"

#include "uAccountingConsts.h"
#include "uFrameDateSelect.h"
#include "uPatientData.h"
#include "uPatientStatistics.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportSql.h"
#include "uZOLTDataList.h"

#include "KelDatePicker.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "Report/QuickRpt.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmCreditBalance, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmCreditBalanceOptions, TfrmPeriodReportOptions)

namespace {

// Registration and removal at the end of the code both use this key, so the two calls must keep
// sharing it.
constexpr const char *CbItemID = "0DC25167ED1C4E44B34789D6ACE7E153";
// This name and the next are the keys under which the window's choices are stored; changing one
// leaves values saved under the old name unread.
const QString CbBalancesToShowItem = QStringLiteral("BalancesToShow");
const QString CbSortByItem = QStringLiteral("SortBy");

// Looks the text up in the "uCreditBalance" translation context. Without an installed translation
// Qt returns the source text itself.
QString CbText(const char *Source) {
    return QCoreApplication::translate("uCreditBalance", Source);
}

// An empty balance prints nothing.
QString CbMoney(TField *Field) {
    // Null and zero differ here: a null field leaves the column blank, while a stored zero still
    // goes through the money format. Second-stage detail rows rely on this, since they never set
    // TransactionBalanceIns.
    return Field->IsNull() ? QString() : BillingReportMoney(Field->AsCurrency());
}

} // namespace

// Creates the two empty tables and the whole band layout once. The callbacks given to the bands
// run later, during rendering, so they read whatever Collect has put in the tables by then.
TfrmCreditBalance::TfrmCreditBalance(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetCaption(CbText("Credit Balances"));
    LoggingName = QStringLiteral("Credit Balances");
    qrpReport->ReportTitle = CbText("Credit Balances");
    using F = TFieldType;
    cdsReport = PatientStatistics::NewTable(this, QStringLiteral("cdsReport"),
                                            {{"PatientID", F::ftInteger},
                                             {"ChartNumber", F::ftString},
                                             {"PatientName", F::ftString},
                                             {"BalancePat", F::ftCurrency},
                                             {"BalanceIns", F::ftCurrency}});
    cdsReport->CreateDataSet();
    cdsDetails = PatientStatistics::NewTable(this, QStringLiteral("cdsDetails"),
                                             {{"PatientID", F::ftInteger},
                                              {"TransactionID", F::ftInteger},
                                              {"TransactionDate", F::ftDateTime},
                                              {"TransactionType", F::ftString},
                                              {"TransactionBalancePat", F::ftCurrency},
                                              {"TransactionBalanceIns", F::ftCurrency},
                                              {"TransactionTypeName", F::ftString}});
    cdsDetails->CreateDataSet();
    // Keeps a patient's transactions together and in date order, even though the two stages of
    // Collect append them in separate passes.
    cdsDetails->SetIndexFieldNames(QStringLiteral("PatientID;TransactionDate"));
    qrpReport->DataSet = cdsReport;

    const auto Bold = [](TQRCustomLabel *Label) {
        Label->Font()->SetStyle(fsBold);
        return Label;
    };
    // One column of a heading and its value row, so both share the same left edge and width. Money
    // selects right alignment and the currency format.
    struct TCbColumn {
        const char *Caption;
        const char *Field;
        double Left;
        double Width;
        bool Money;
    };
    auto *Header = new TQRBand(qrpReport);
    Header->SetName(QStringLiteral("bndColumnHeader"));
    Header->BandType = TQRBandType::rbColumnHeader;
    Header->Height = 0.25;
    SetHeaderColor(Header);
    const TCbColumn Patients[] = {{"Unique ID", "PatientID", 0.05, 0.8, false},
                                  {"Chart Number", "ChartNumber", 0.95, 1.1, false},
                                  {"Patient", "PatientName", 2.15, 3.0, false},
                                  {"Pat Balance", "BalancePat", 5.25, 1.05, true},
                                  {"Ins Balance", "BalanceIns", 6.4, 1.05, true}};
    DetailBand1->Height = 0.22;
    for (const TCbColumn &C : Patients) {
        TQRLabel *Label = AddLabel(Header, QStringLiteral("lbl") + QLatin1String(C.Field),
                                   CbText(C.Caption), C.Left, 0.03, C.Width);
        if (C.Money) {
            Label->Alignment = TAlignment::taRightJustify;
            // The callback outlives the Patients array, but Field only views a string literal,
            // which lives as long as the program. Money columns use a callback rather than a bound
            // text so that null balances go through CbMoney.
            AddBillingReportText(DetailBand1, QStringLiteral("txt") + QLatin1String(C.Field),
                                 C.Left, 0.02, C.Width,
                                 [this, Field = QLatin1String(C.Field)] {
                                     return CbMoney(cdsReport->FieldByName(Field));
                                 })
                ->Alignment = TAlignment::taRightJustify;
        } else {
            PatientStatistics::AddDBText(DetailBand1, cdsReport, QLatin1String(C.Field), C.Left,
                                         C.Width);
        }
    }
    // Sums the balances as patient rows are about to print, so the totals are complete only when
    // the summary band is reached. Null balances are skipped: rows of -20.00 and null leave the
    // total at -20.00. qrpReportBeforePrint must clear the sums first, or a second rendering would
    // add to the previous one.
    DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (auto [Field, Total] : {std::pair{"BalancePat", &FTotPat}, {"BalanceIns", &FTotIns}}) {
            TField *Value = cdsReport->FieldByName(QLatin1String(Field));
            if (!Value->IsNull())
                *Total += Value->AsCurrency();
        }
    };

    // Each patient's own rows, oldest first.
    auto *DetailHeader = new TQRSubDetail(qrpReport);
    DetailHeader->SetName(QStringLiteral("bndDetailHeader"));
    DetailHeader->Height = 0.2;
    auto *Details = new TQRSubDetail(qrpReport);
    Details->SetName(QStringLiteral("bndDetails"));
    Details->DataSet = cdsDetails;
    Details->Height = 0.19;
    // Narrows the details to the current master row; with patient 42 current, the filter becomes
    // "PatientID = 42". The filter stays on after the last patient, which is why
    // qrpReportBeforePrint switches it off again.
    Details->OnMasterRow = [this](TQRSubDetail *) {
        cdsDetails->SetFilter(
            QStringLiteral("PatientID = %1")
                .arg(cdsReport->FieldByName(QStringLiteral("PatientID"))->AsInteger()));
        cdsDetails->SetFiltered(true);
    };
    const TCbColumn Lines[] = {{"Date", "TransactionDate", 0.95, 1.0, false},
                               {"Type", "TransactionTypeName", 2.15, 2.0, false},
                               {"Pat Balance", "TransactionBalancePat", 5.25, 1.05, true},
                               {"Ins Balance", "TransactionBalanceIns", 6.4, 1.05, true}};
    for (const TCbColumn &C : Lines) {
        TQRCustomLabel *Label =
            Bold(AddLabel(DetailHeader, QStringLiteral("lblDetail") + QLatin1String(C.Field),
                          CbText(C.Caption), C.Left, 0.02, C.Width, 8));
        const QString Field = QLatin1String(C.Field);
        // C is captured by value, which copies the column, so the callback doesn't depend on the
        // Lines array after the constructor returns.
        TQRCustomLabel *Value = AddBillingReportText(
            Details, QStringLiteral("txt") + Field, C.Left, 0.02, C.Width, [this, Field, C] {
                // Three formats by column: money through CbMoney, the transaction date through
                // BillingReportDate, and the type name as plain text.
                TField *Data = cdsDetails->FieldByName(Field);
                return C.Money                                     ? CbMoney(Data)
                       : Field == QLatin1String("TransactionDate") ? BillingReportDate(Data)
                                                                   : Data->AsString();
            });
        if (C.Money)
            Label->Alignment = Value->Alignment = TAlignment::taRightJustify;
    }

    auto *Summary = new TQRBand(qrpReport);
    Summary->SetName(QStringLiteral("bndSummary"));
    Summary->BandType = TQRBandType::rbSummary;
    Summary->Height = 0.75;
    Bold(AddLabel(Summary, QStringLiteral("lblGrandTotals"), CbText("Grand Totals"), 0.05, 0.1,
                  1.5));
    Bold(AddLabel(Summary, QStringLiteral("lblTotPat"), CbText("Patient"), 4.0, 0.1, 1.2));
    Bold(AddLabel(Summary, QStringLiteral("lblTotIns"), CbText("Insurance"), 4.0, 0.35, 1.2));
    // Reads the member when the summary prints, not when the band is built, so it shows the sum
    // gathered by the patient rows.
    AddBillingReportText(Summary, QStringLiteral("txtTotPat"), 5.25, 0.1, 1.05, [this] {
        return BillingReportMoney(FTotPat);
    })->Alignment = TAlignment::taRightJustify;
    AddBillingReportText(Summary, QStringLiteral("txtTotIns"), 6.4, 0.35, 1.05, [this] {
        return BillingReportMoney(FTotIns);
    })->Alignment = TAlignment::taRightJustify;
}

TfrmCreditBalance::~TfrmCreditBalance() = default;

// Stage 1 selects transactions whose owed amounts are negative; any other number gives the second
// query, type 'P' transactions that are linked to no other. The date and doctor conditions apply
// to both. Collect reads the columns by name, so each SELECT must keep the ones its stage uses.
TReportSql TfrmCreditBalance::StageSql(int Stage, const TCreditBalanceCriteria &C) {
    TReportSql Sql;
    if (Stage == 1) {
        Sql = TReportSql(QStringLiteral(
            "SELECT Trans.TransactionDate, Trans.PatientID, Trans.TransactionID, "
            "Trans.TransactionType, TranPaid.PatientOwes, TranPaid.InsuranceOwes FROM Trans\n"
            "INNER JOIN TranPaid ON Trans.TransactionID = TranPaid.TransactionID"));
        // Half a cent: an owed amount is a credit only below -0.005.
        switch (C.Show) {
        case TCreditBalancesToShow::Both:
            // One negative side is enough: PatientOwes -10.00 with InsuranceOwes 25.00 is
            // selected, and the detail line then shows both amounts. An amount of -0.01 qualifies,
            // a rounding remainder of -0.004 doesn't.
            Sql.Where(QStringLiteral(
                "(TranPaid.InsuranceOwes < -0.005 OR TranPaid.PatientOwes < -0.005)"));
            break;
        case TCreditBalancesToShow::InsuranceOnly:
            Sql.Where(QStringLiteral("(TranPaid.InsuranceOwes < -0.005)"));
            break;
        case TCreditBalancesToShow::PatientOnly:
            Sql.Where(QStringLiteral("(TranPaid.PatientOwes < -0.005)"));
            break;
        }
    } else {
        Sql = TReportSql(
            QStringLiteral("SELECT Trans.TransactionDate, Trans.PatientID, Trans.TransactionID, "
                           "Trans.TransactionType, Trans.TransactionAmount FROM Trans"));
        // This query has no join to TranPaid, so it returns the transaction's amount instead of a
        // patient and an insurance share. A null LinkedTransactionID doesn't match, because SQL's
        // comparison with 0 isn't true for null.
        Sql.Where(
            QStringLiteral("(Trans.TransactionType = 'P' AND Trans.LinkedTransactionID = 0)"));
    }
    if (!C.AllDates)
        Sql.WhereDays(QStringLiteral("Trans.TransactionDate"), C.StartDate, C.EndDate);
    // A negative DoctorID means all doctors; CreditCriteria passes -1 for that. Zero counts as a
    // real key.
    if (C.DoctorID >= 0)
        Sql.WhereKey(QStringLiteral("Trans.DoctorID"), C.DoctorID);
    return Sql;
}

// Adds the master row for a patient once, however many transactions lead here. The balances come
// from the patient's balance row and not from the selected transactions, so the date range and
// doctor decide who is listed but don't alter the figures. If a lookup fails, the row is still
// posted with its ID, and the fields not found stay null and print blank.
void TfrmCreditBalance::AddPatient(int PatientID) {
    if (cdsReport->Locate(QStringLiteral("PatientID"), PatientID))
        return;
    TdatPatientData Patients;
    cdsReport->Append();
    cdsReport->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    if (Patients.LookupPatient(PatientID)) {
        cdsReport->FieldByName(QStringLiteral("ChartNumber"))
            ->SetAsString(
                Patients.qryPatients->FieldByName(QStringLiteral("ChartNumber"))->AsString());
        cdsReport->FieldByName(QStringLiteral("PatientName"))
            ->SetAsString(Patients.qryPatientsFullName());
    }
    // The balance row keeps the total in Balance and the patient's part in BalanceIns.
    if (Patients.LookupPatientBalance(PatientID)) {
        // With Balance -50.00 and BalanceIns -20.00, the report shows -20.00 for the patient and
        // -50.00 - (-20.00) = -30.00 for insurance.
        const Currency Total =
            Patients.qryBalance->FieldByName(QStringLiteral("Balance"))->AsCurrency();
        const Currency Patient =
            Patients.qryBalance->FieldByName(QStringLiteral("BalanceIns"))->AsCurrency();
        cdsReport->FieldByName(QStringLiteral("BalancePat"))->SetAsCurrency(Patient);
        cdsReport->FieldByName(QStringLiteral("BalanceIns"))->SetAsCurrency(Total - Patient);
    }
    cdsReport->Post();
}

// Refills both tables from scratch, so it can be called again with other criteria. Returns false
// as soon as a stage doesn't run to its end; the tables then hold a partial result that shouldn't
// be printed. Stage, which may be empty, is told the number of the stage about to start.
bool TfrmCreditBalance::Collect(const TCreditBalanceCriteria &C,
                                const std::function<void(int)> &Stage,
                                const TPeriodProgress &Progress) {
    cdsReport->EmptyDataSet();
    cdsDetails->EmptyDataSet();
    // The second stage fills only the patient's column, so a report limited to insurance credits
    // leaves it out.
    const int Stages = C.Show == TCreditBalancesToShow::InsuranceOnly ? 1 : 2;
    for (int N = 1; N <= Stages; ++N) {
        if (Stage)
            Stage(N);
        const bool Done = ForEachPeriodRow(StageSql(N, C), Progress, [this, N](TDataSet &Row) {
            const int PatientID = Row.FieldByName(QStringLiteral("PatientID"))->AsInteger();
            // Comes before the detail row so that no detail is without a master row; details are
            // reached only through their patient when printing.
            AddPatient(PatientID);
            const QString Type = Row.FieldByName(QStringLiteral("TransactionType"))->AsString();
            cdsDetails->Append();
            const auto Set = [this](const char *Name) {
                return cdsDetails->FieldByName(QLatin1String(Name));
            };
            Set("PatientID")->SetAsInteger(PatientID);
            Set("TransactionID")
                ->SetAsInteger(Row.FieldByName(QStringLiteral("TransactionID"))->AsInteger());
            Set("TransactionDate")
                ->SetAsDateTime(Row.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
            Set("TransactionType")->SetAsString(Type);
            Set("TransactionTypeName")->SetAsString(GetTransactionTypeName(Type));
            if (N == 1) {
                Set("TransactionBalancePat")
                    ->SetAsCurrency(Row.FieldByName(QStringLiteral("PatientOwes"))->AsCurrency());
                Set("TransactionBalanceIns")
                    ->SetAsCurrency(Row.FieldByName(QStringLiteral("InsuranceOwes"))->AsCurrency());
            } else {
                // The whole amount goes to the patient's column. TransactionBalanceIns stays null,
                // which prints as blank rather than as a zero amount.
                Set("TransactionBalancePat")
                    ->SetAsCurrency(
                        Row.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency());
            }
            cdsDetails->Post();
        });
        if (!Done)
            return false;
    }
    // Folds the appended rows into the base data, so they no longer count as pending changes, then
    // puts both tables on their first row.
    cdsReport->MergeChangeLog();
    cdsDetails->MergeChangeLog();
    cdsReport->First();
    cdsDetails->First();
    return true;
}

// Runs at the start of each rendering, after the base class's own preparation, and brings sums,
// sort order, filter and position back to a known start.
void TfrmCreditBalance::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReportGeneric::qrpReportBeforePrint(Sender, PrintReport);
    // Every rendering starts again: a print from the preview shows the preview's totals.
    FTotPat = Currency();
    FTotIns = Currency();
    // Indexed by the numeric value of Options.SortBy, so the order of these names must follow the
    // order of the enum's values. A new sort choice needs an entry here as well.
    static const char *const Sorts[] = {"PatientID", "PatientName", "ChartNumber"};
    cdsReport->SetIndexFieldNames(QLatin1String(Sorts[int(Options.SortBy)]));
    // Drops the filter left by the last patient of an earlier rendering; OnMasterRow sets a new
    // one for each patient row.
    cdsDetails->SetFiltered(false);
    cdsReport->First();
}

void TfrmCreditBalance::Run() {
    PrintReport(Options.Preview);
}

// -- the options window --------------------------------------------------------------------------

TfrmCreditBalanceOptions::TfrmCreditBalanceOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(AOwner, CbText("Credit Balance Report"),
                              QStringLiteral("Credit Balances"), QStringLiteral("Credit Balances"),
                              false, 12, CbText("Processing")) {
    using B = TZOLTReportOptionsButton;
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    QWidget *Panel = CriteriaLayout->parentWidget();
    AddCriterion(fraDateSelect);
    // Builds one titled box of radio buttons and stores each new button in the member whose
    // address is passed. The buttons of a box share that box as parent, which makes Qt treat them
    // as exclusive among themselves, so the two groups don't clear each other's choice.
    const auto Group =
        [this, Panel](const char *Name, const char *Caption,
                      std::initializer_list<std::pair<const char *, QRadioButton **>> Buttons) {
            auto *Box = new QGroupBox(CbText(Caption), Panel);
            Box->setObjectName(QLatin1String(Name));
            auto *Layout = new QVBoxLayout(Box);
            for (const auto &[Text, Button] : Buttons) {
                *Button = new QRadioButton(CbText(Text), Box);
                Layout->addWidget(*Button);
            }
            AddCriterion(Box);
        };
    Group("rgpSortBy", "Sort By",
          {{"Unique ID", &rdoSortUniqueID},
           {"Patient Name", &rdoSortPatientName},
           {"Chart Number", &rdoSortChartNumber}});
    Group("rgpBalancesToShow", "Balances To Show",
          {{"Insurance and Patient Credits", &rdoBoth},
           {"Insurance Credits Only", &rdoInsuranceOnly},
           {"Patient Credits Only", &rdoPatientOnly}});
    rdoSortUniqueID->setObjectName(QStringLiteral("rdoSortUniqueID"));
    rdoSortPatientName->setObjectName(QStringLiteral("rdoSortPatientName"));
    rdoSortChartNumber->setObjectName(QStringLiteral("rdoSortChartNumber"));
    rdoBoth->setObjectName(QStringLiteral("rdoBoth"));
    rdoInsuranceOnly->setObjectName(QStringLiteral("rdoInsuranceOnly"));
    rdoPatientOnly->setObjectName(QStringLiteral("rdoPatientOnly"));
    // These defaults stand when FormCreate gets no settings object.
    rdoSortUniqueID->setChecked(true);
    rdoBoth->setChecked(true);
    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(Panel);
    fraDoctor->AfterConstruction();
    AddCriterion(fraDoctor);
    CriteriaLayout->addStretch(1);
}

TfrmCreditBalanceOptions::~TfrmCreditBalanceOptions() = default;

// Restores the last choices. The items are registered with default 0 before the read, so LookUp
// has something to find even when nothing was stored. Any stored number other than 1 or 2 falls
// back to the first choice of its group.
void TfrmCreditBalanceOptions::FormCreate(TObject *Sender) {
    TfrmPeriodReportOptions::FormCreate(Sender);
    // One set of values for all users.
    FSettings = NewBillingReportSettings(this, false);
    if (!FSettings)
        return;
    FSettings->AddConfigItem(CbBalancesToShowItem, 0);
    FSettings->AddConfigItem(CbSortByItem, 0);
    FSettings->ReadConfigFromStorage();
    const int Show = FSettings->LookUp(CbBalancesToShowItem)->AsInteger();
    (Show == 1 ? rdoInsuranceOnly : Show == 2 ? rdoPatientOnly : rdoBoth)->setChecked(true);
    const int Sort = FSettings->LookUp(CbSortByItem)->AsInteger();
    (Sort == 1   ? rdoSortPatientName
     : Sort == 2 ? rdoSortChartNumber
                 : rdoSortUniqueID)
        ->setChecked(true);
}

// Saves the choices when the window goes away, whether or not a report was printed. Without a
// settings object nothing is stored, and the reset at the end means a second call would write
// nothing.
void TfrmCreditBalanceOptions::FormDestroy(TObject *Sender) {
    TfrmPeriodReportOptions::FormDestroy(Sender);
    if (!FSettings)
        return;
    // The numbers must match those FormCreate reads: 0 for both kinds, 1 for insurance only, 2 for
    // patient only. The sort below uses 0 for unique ID, 1 for name and 2 for chart number.
    FSettings->LookUp(CbBalancesToShowItem)
        ->SetAsInteger(rdoInsuranceOnly->isChecked() ? 1
                       : rdoPatientOnly->isChecked() ? 2
                                                     : 0);
    FSettings->LookUp(CbSortByItem)
        ->SetAsInteger(rdoSortPatientName->isChecked()   ? 1
                       : rdoSortChartNumber->isChecked() ? 2
                                                         : 0);
    FSettings->WriteConfigToStorage();
    FSettings.reset();
}

bool TfrmCreditBalanceOptions::CheckValidity() {
    return TfrmPeriodReportOptions::CheckValidity();
}

// Takes a snapshot of the controls, so the selection doesn't depend on them while it runs. The
// dates are filled in even when AllDates is set; StageSql ignores them then. DateOf removes the
// time of day, leaving whole days for the range.
TCreditBalanceCriteria TfrmCreditBalanceOptions::CreditCriteria() const {
    TCreditBalanceCriteria C;
    C.Show = rdoInsuranceOnly->isChecked() ? TCreditBalancesToShow::InsuranceOnly
             : rdoPatientOnly->isChecked() ? TCreditBalancesToShow::PatientOnly
                                           : TCreditBalancesToShow::Both;
    C.AllDates = fraDateSelect->AllDates();
    C.StartDate = DateOf(fraDateSelect->fdpStartDate->SelectedDate());
    C.EndDate = DateOf(fraDateSelect->fdpEndDate->SelectedDate());
    C.DoctorID = fraDoctor->IsAllSelected() ? -1 : fraDoctor->SelectedIntegerKey();
    return C;
}

void TfrmCreditBalanceOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // The unique_ptr owns the report while data is being collected, so the early return below
    // destroys it. Ownership is given up only at the final release, once there is something to
    // print.
    std::unique_ptr<TfrmCreditBalance> Report(
        TfrmZOLTForm::Create<TfrmCreditBalance>(&Application()));
    TfrmCreditBalance *Window = Report.get();
    const TCreditBalanceCriteria C = CreditCriteria();
    const bool Done = RunStatus([this, Window, C] {
        // The description lines are rebuilt from the same criteria that Collect receives, so the
        // printed heading matches the selection.
        TStrings *Lines = Window->qrpReport->Description();
        Lines->Clear();
        Lines->Add(fraDateSelect->GenerateDesc());
        Lines->Add(C.Show == TCreditBalancesToShow::InsuranceOnly ? CbText("Insurance credits only")
                   : C.Show == TCreditBalancesToShow::PatientOnly
                       ? CbText("Patient credits only")
                       : CbText("Patient and insurance credits"));
        const bool Read = Window->Collect(
            C,
            [this](int Stage) { stsProcess->SetStatusMessage(CbText("Stage %1 of 2").arg(Stage)); },
            [this](int Percent) { return PatientStatistics::Step(*stsProcess, Percent); });
        // Read is tested first so that an interrupted selection, which may also leave the table
        // empty, isn't reported as having found no credits.
        if (Read && Window->cdsReport->IsEmpty())
            AbortWith(CbText("There are no credit balances for the criteria you specified."), true);
    });
    if (!Done)
        return;
    // Must be set before Run, because qrpReportBeforePrint picks the index from SortBy when
    // rendering starts.
    Window->Options.SortBy = rdoSortPatientName->isChecked()   ? TCreditBalanceSort::cbsPatientName
                             : rdoSortChartNumber->isChecked() ? TCreditBalanceSort::cbsChartNumber
                                                               : TCreditBalanceSort::cbsPatientID;
    Window->Options.Preview = Preview;
    // The report frees itself after its print or preview.
    Report.release()->Run();
}

namespace {

// A static object whose constructor registers the options window's class at program start and
// whose destructor removes it at exit, so no other code has to call a setup function for this
// report.
const struct TCreditBalanceRegistrar {
    TCreditBalanceRegistrar() {
        SetBillingReportOpener(CbItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmCreditBalanceOptions>());
    }
    ~TCreditBalanceRegistrar() { ClearBillingReportOpener(CbItemID); }
} CreditBalanceRegistrar;

} // namespace
