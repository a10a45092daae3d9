/*
 * Loads one transaction and its procedure lines into two memory tables and previews them as an
 * estimate. Both ways in, the report item's custom data and the named billing window, reduce their
 * input to a transaction ID and meet in OpenEstimateReportOptions. From there TempEntryPoint
 * stores the ID, Print creates the report, Fill copies the data and Run opens the preview. Fill
 * has to succeed before Run, because the bands print from the tables that it fills.
 */
#include "uEstimateReport.h"

#include "uBillingNeighbourWindows.h"
#include "uBillingReports.h"

#include "uDoctorsData.h"
#include "uPatientData.h"
#include "uPatientStatistics.h"
#include "uProcedureData.h"
#include "uTransactionData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTInterfacedObjects.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "Report/QuickRpt.h"

#include <QCoreApplication>
#include <QHash>

#include <memory>

KV_DEFINE_CLASS(TfrmEstimateReport, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmEstimateReportOptions, TfrmZOLTReportOptions)

namespace {

constexpr const char *EstimateItemID = "5D1DC385E8F6401E89587AAFAC6D85DD";

QString ErText(const char *Source) {
    return QCoreApplication::translate("uEstimateReport", Source);
}

// One report column. Caption is the text to translate, Field is both the dataset field and the
// ending of the label's name, and Money selects the money control and right alignment. The caption
// and its value share Left and Width, which keeps them lined up across bands.
struct TErColumn {
    const char *Caption;
    const char *Field;
    double Left;
    double Width;
    bool Money;
};

} // namespace

TfrmEstimateReport::TfrmEstimateReport(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetCaption(ErText("Estimate"));
    LoggingName = QStringLiteral("Estimate");
    qrpReport->ReportTitle = ErText("Estimate");
    using F = TFieldType;
    cdsEstimate = PatientStatistics::NewTable(this, QStringLiteral("cdsEstimate"),
                                              {{"TransactionDate", F::ftDateTime},
                                               {"TransactionAmount", F::ftCurrency},
                                               {"PatientID", F::ftInteger},
                                               {"PatientName", F::ftString},
                                               {"DoctorID", F::ftInteger},
                                               {"DoctorName", F::ftString},
                                               {"TransactionID", F::ftInteger}});
    cdsEstimate->CreateDataSet();
    cdsDetails = PatientStatistics::NewTable(this, QStringLiteral("cdsDetails"),
                                             {{"ProcedureID", F::ftInteger},
                                              {"ProcedureCode", F::ftString},
                                              {"ProcedureName", F::ftString},
                                              {"Quantity", F::ftFloat},
                                              {"Amount", F::ftCurrency},
                                              {"Total", F::ftCurrency},
                                              {"TransactionID", F::ftInteger}});
    cdsDetails->CreateDataSet();
    qrpReport->DataSet = cdsEstimate;

    auto *Header = new TQRBand(qrpReport);
    Header->SetName(QStringLiteral("bndColumnHeader"));
    Header->BandType = TQRBandType::rbColumnHeader;
    Header->Height = 0.25;
    SetHeaderColor(Header);
    const TErColumn HeaderColumns[] = {{"Date", "TransactionDate", 0.05, 1.0, false},
                                       {"Patient", "PatientName", 1.15, 2.6, false},
                                       {"Provider", "DoctorName", 3.85, 2.4, false},
                                       {"Amount", "TransactionAmount", 6.3, 1.1, true}};
    // This band holds the estimate's own values at the top and, from 0.28 down, the captions of
    // the procedure lines, so its height has to cover both rows.
    DetailBand1->Height = 0.5;
    for (const TErColumn &C : HeaderColumns) {
        TQRLabel *Label = AddLabel(Header, QStringLiteral("lbl") + QLatin1String(C.Field),
                                   ErText(C.Caption), C.Left, 0.03, C.Width);
        if (C.Money) {
            Label->Alignment = TAlignment::taRightJustify;
            AddBillingReportMoney(DetailBand1, cdsEstimate, QLatin1String(C.Field), C.Left,
                                  C.Width);
        } else if (QLatin1String(C.Field) == QLatin1String("TransactionDate")) {
            // The date is read in a callback, when the text is asked for; at this point
            // cdsEstimate is still empty.
            AddBillingReportText(
                DetailBand1, QStringLiteral("txtTransactionDate"), C.Left, 0.03, C.Width, [this] {
                    return BillingReportDate(
                        cdsEstimate->FieldByName(QStringLiteral("TransactionDate")));
                });
        } else {
            PatientStatistics::AddDBText(DetailBand1, cdsEstimate, QLatin1String(C.Field), C.Left,
                                         C.Width);
        }
    }
    const TErColumn LineColumns[] = {{"Code", "ProcedureCode", 0.3, 1.0, false},
                                     {"Procedure", "ProcedureName", 1.35, 3.4, false},
                                     {"Quantity", "Quantity", 4.8, 0.8, false},
                                     {"Amount", "Amount", 5.65, 0.85, true},
                                     {"Total", "Total", 6.55, 0.85, true}};
    // Prints a row for each record of cdsDetails. Nothing links the two tables by TransactionID
    // here, which works because Fill loads the lines of a single transaction.
    auto *Lines = new TQRSubDetail(qrpReport);
    Lines->SetName(QStringLiteral("bndDetails"));
    Lines->DataSet = cdsDetails;
    Lines->Height = 0.2;
    for (const TErColumn &C : LineColumns) {
        // The captions go on the estimate's band rather than on Lines, so they appear once above
        // the lines and not with each of them.
        TQRLabel *Label = AddLabel(DetailBand1, QStringLiteral("lblLine") + QLatin1String(C.Field),
                                   ErText(C.Caption), C.Left, 0.28, C.Width);
        Label->Font()->SetStyle(fsBold);
        TQRCustomLabel *Value =
            C.Money
                ? AddBillingReportMoney(Lines, cdsDetails, QLatin1String(C.Field), C.Left, C.Width)
                : PatientStatistics::AddDBText(Lines, cdsDetails, QLatin1String(C.Field), C.Left,
                                               C.Width);
        // Quantity is not money but is a number too, so its caption and value are also aligned
        // right.
        if (C.Money || QLatin1String(C.Field) == QLatin1String("Quantity"))
            Label->Alignment = Value->Alignment = TAlignment::taRightJustify;
    }
}

TfrmEstimateReport::~TfrmEstimateReport() = default;

// Both tables are emptied first, so a failed lookup leaves no rows of an earlier estimate behind.
// An ID of 0 or less is refused without a query. The tables hold copies, so the report no longer
// needs the local query objects once this returns.
bool TfrmEstimateReport::Fill(int TransactionID) {
    cdsEstimate->EmptyDataSet();
    cdsDetails->EmptyDataSet();
    TdatTransactionData Transactions;
    if (TransactionID <= 0 || !Transactions.LookupTransaction(TransactionID))
        return false;
    TDataSet *Trans = Transactions.qryTrans;
    const auto From = [Trans](const char *Name) { return Trans->FieldByName(QLatin1String(Name)); };
    const int PatientID = From("PatientID")->AsInteger();
    const int DoctorID = From("DoctorID")->AsInteger();
    TdatPatientData Patients;
    TdatDoctorsData Doctors;
    cdsEstimate->Append();
    const auto Set = [this](const char *Name) {
        return cdsEstimate->FieldByName(QLatin1String(Name));
    };
    Set("TransactionDate")->SetAsDateTime(From("TransactionDate")->AsDateTime());
    Set("TransactionAmount")->SetAsCurrency(From("TransactionAmount")->AsCurrency());
    Set("PatientID")->SetAsInteger(PatientID);
    // An unknown patient or doctor does not stop the report: the ID is stored and the name stays
    // unset.
    if (Patients.LookupPatient(PatientID))
        Set("PatientName")->SetAsString(Patients.qryPatientsFullName());
    Set("DoctorID")->SetAsInteger(DoctorID);
    if (Doctors.LookupDoctor(DoctorID))
        Set("DoctorName")->SetAsString(Doctors.qryDoctorsFullName());
    Set("TransactionID")->SetAsInteger(TransactionID);
    cdsEstimate->Post();

    // A line whose treatment is gone is left out; the header keeps the transaction's amount.
    TZOLTAbstractQuery Lines;
    Lines.SQL()->SetText(
        QStringLiteral("SELECT SubTransactionID, DetailID, SubTransactionAmount FROM SubTrans\n"
                       "WHERE TransactionID = :TransactionID\nORDER BY SubTransactionID"));
    Lines.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
    Lines.Open();
    TdatProcedureData Procedures;
    for (; !Lines.Eof(); Lines.Next()) {
        // The lookup comes before Append, so a skipped line leaves no half-filled record in
        // cdsDetails.
        if (!Transactions.LookupTreatment(
                Lines.FieldByName(QStringLiteral("DetailID"))->AsInteger()))
            continue;
        TDataSet *Treatment = Transactions.qryTreatmnt;
        const int ProcedureID =
            Treatment->FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger();
        cdsDetails->Append();
        const auto Line = [this](const char *Name) {
            return cdsDetails->FieldByName(QLatin1String(Name));
        };
        Line("TransactionID")->SetAsInteger(TransactionID);
        Line("ProcedureID")->SetAsInteger(ProcedureID);
        // Without a matching procedure the line still prints with its amounts, but has no code or
        // name.
        if (Procedures.LookupProcedure(ProcedureID)) {
            TDataSet *Code = Procedures.qryProcCode;
            Line("ProcedureCode")
                ->SetAsString(Code->FieldByName(QStringLiteral("ProcedureCode"))->AsString());
            Line("ProcedureName")
                ->SetAsString(Code->FieldByName(QStringLiteral("ProcedureCodeName"))->AsString());
        }
        // Quantity and Amount come from the treatment, Total from the transaction line; Total is
        // not calculated. A treatment with quantity 2 and price 50.00 whose line amount is 90.00
        // prints as 2, 50.00 and 90.00.
        Line("Quantity")->SetAsFloat(Treatment->FieldByName(QStringLiteral("Quantity"))->AsFloat());
        Line("Amount")->SetAsCurrency(
            Treatment->FieldByName(QStringLiteral("Price"))->AsCurrency());
        Line("Total")->SetAsCurrency(
            Lines.FieldByName(QStringLiteral("SubTransactionAmount"))->AsCurrency());
        cdsDetails->Post();
    }
    // Folds the appended records into the tables' base data, then puts both cursors on the first
    // record for printing.
    cdsEstimate->MergeChangeLog();
    cdsDetails->MergeChangeLog();
    cdsEstimate->First();
    cdsDetails->First();
    return true;
}

void TfrmEstimateReport::Run() {
    PrintReport(Options.Preview);
}

// -- the options window --------------------------------------------------------------------------

TfrmEstimateReportOptions::TfrmEstimateReportOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(ErText("Estimate Report"));
}

TfrmEstimateReportOptions::~TfrmEstimateReportOptions() = default;

// The ID must be stored before the call, since Print takes it from the member.
void TfrmEstimateReportOptions::TempEntryPoint(int ATransactionID) {
    TransactionID = ATransactionID;
    Print(true);
}

void TfrmEstimateReportOptions::Print(bool Preview) {
    // Always a preview: the default-printer check of a real print does not apply.
    TfrmZOLTReportOptions::Print(true);
    Q_UNUSED(Preview);
    // Until release, the unique_ptr destroys the report if Fill finds no transaction. The report
    // is created with the application, not with this window, because the window is destroyed when
    // OpenEstimateReportOptions returns.
    std::unique_ptr<TfrmEstimateReport> Report(
        TfrmZOLTForm::Create<TfrmEstimateReport>(&Application()));
    if (!Report->Fill(TransactionID))
        return;
    Report->Options.Preview = true;
    // The report frees itself after its preview.
    Report.release()->Run();
}

// Reads name=value lines, ignoring the case of the name. The prefix "TRANSACTIONID=" has 14
// characters, hence mid(14): "TransactionID= 42" gives 42. Trimming also removes the carriage
// return of a CRLF line end. If the name occurs more than once the last line wins, and an
// unreadable number there resets the ID to 0, which Fill refuses.
void TEstimateWrapper::Execute(const QString &CustomStrData) {
    int ID = 0;
    for (QString Line : CustomStrData.split(u'\n', Qt::SkipEmptyParts)) {
        Line = Line.trimmed();
        if (Line.startsWith(QStringLiteral("TRANSACTIONID="), Qt::CaseInsensitive)) {
            bool Ok = false;
            ID = Line.mid(14).trimmed().toInt(&Ok);
            if (!Ok)
                ID = 0;
        }
    }
    OpenEstimateReportOptions(ID);
}

void OpenEstimateReportOptions(int TransactionID) {
    std::unique_ptr<TfrmEstimateReportOptions> Options(
        TfrmZOLTForm::Create<TfrmEstimateReportOptions>(&Application()));
    Options->TempEntryPoint(TransactionID);
}

namespace {

// Sets two openers, one by the item's ID and one by window name, and replaces both with empty ones
// on destruction.
const struct TEstimateReportRegistrar {
    TEstimateReportRegistrar() {
        // The report item's custom data names it in capitals; the Estimates tab's entry as
        // its arguments are spelt.
        BillingNeighbourWindows().SetOpener(QLatin1String(EstimateItemID),
                                            BillingOpener<TEstimateWrapper>());
        BillingNeighbourWindows().SetOpener(
            QLatin1String(BillingWindows::EstimateReport),
            BillingArgsOpener([](const QHash<QString, QString> &Args) {
                // QHash keys are case-sensitive, so the argument must be spelt exactly like this.
                // A missing one yields an empty string, toInt fails and the ID becomes 0.
                bool Ok = false;
                const int ID = Args.value(QStringLiteral("TransactionID")).toInt(&Ok);
                OpenEstimateReportOptions(Ok ? ID : 0);
            }));
    }
    ~TEstimateReportRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(EstimateItemID), {});
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::EstimateReport), {});
    }
} EstimateReportRegistrar;

} // namespace
