/*
 * Prints employer invoices, starting a new one whenever LinkedTransactionID changes from one line
 * to the next. OpenDatasets fills cdsInvoiceLines from a single joined query, and LoadProcedures
 * refills cdsProcedures for the line being printed. The group header clears InvoiceTotal and looks
 * up the employer, the detail band adds each amount and the group footer prints the sum, so the
 * total depends on the bands running in that order. Options must be filled before EmployerInvoices
 * is called.
 */
#include "uStatementEmployerInvoice.h"

#include "uStatementPrintParts.h"

#include "uBillingReports.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QDate>

#include <array>

KV_DEFINE_CLASS(TfrmStatementEmployerInvoice, TfrmZOLTReport)

namespace {

QString SiText(const char *Text) {
    return QCoreApplication::translate("uStatementEmployerInvoice", Text);
}

using namespace StatementPrint;

} // namespace

// Both datasets and FOffice must be ready before BuildBands, which hands cdsProcedures to its band
// and the office block to the header.
TfrmStatementEmployerInvoice::TfrmStatementEmployerInvoice(TComponent *AOwner)
    : TfrmZOLTReport(AOwner) {
    LoggingName = QStringLiteral("Employer Invoices");
    qrpReport->ReportTitle = SiText("Invoice");
    cdsInvoiceLines = new TMemDataSet(this);
    cdsInvoiceLines->SetName(QStringLiteral("cdsInvoiceLines"));
    // TransactionType is not printed; LoadProcedures needs it to recognise a visit line.
    for (const char *Field :
         {"TransactionDate", "TransactionDescription", "TransactionType", "PatientName",
          "SocialSecurity", "Street", "Street2", "CSZ", "EmployerID"})
        cdsInvoiceLines->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 120);
    // These are keys, not printed text: LinkedTransactionID separates the invoices, while DetailID
    // and StatementID become query parameters.
    for (const char *Field : {"LinkedTransactionID", "DetailID", "StatementID"})
        cdsInvoiceLines->FieldDefs().Add(QLatin1String(Field), TFieldType::ftInteger);
    // Stays a currency value because the detail band adds it up; the amounts in cdsProcedures are
    // only shown and so are stored as formatted text.
    cdsInvoiceLines->FieldDefs().Add(QStringLiteral("TransactionAmount"), TFieldType::ftCurrency);
    cdsInvoiceLines->CreateDataSet();
    qrpReport->DataSet = cdsInvoiceLines;
    cdsProcedures = new TMemDataSet(this);
    cdsProcedures->SetName(QStringLiteral("cdsProcedures"));
    for (const char *Field : {"ProcedureCode", "ProcedureCodeName", "Quantity", "Price", "Total"})
        cdsProcedures->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 120);
    cdsProcedures->CreateDataSet();
    FOffice = ReadStatementOffice();
    BuildBands();
}

TfrmStatementEmployerInvoice::~TfrmStatementEmployerInvoice() = default;

void TfrmStatementEmployerInvoice::BuildBands() {
    TQuickRep *R = qrpReport;
    // Forgetting the employer makes the first invoice of a further run read it again, rather than
    // reuse what the last run left.
    R->BeforePrint = [this](TCustomQuickRep *Sender, bool &Print) {
        qrpReportBeforePrint(Sender, Print);
        FEmployerID.clear();
    };
    // One invoice per visit, on a new page: the office, the patient, the employer, the title.
    auto *Group = new TQRGroup(R);
    Group->SetName(QStringLiteral("grpInvoice"));
    // A group breaks on a change between neighbouring rows, so the lines of one invoice must come
    // together in the sort order of OpenDatasets.
    Group->Expression = QStringLiteral("LinkedTransactionID");
    Group->Height = 2.55;
    Group->ForceNewPage = true;
    // The total is cleared before the early return because every invoice needs that, even when the
    // employer stays the same. Three visits in a row for one employer mean three resets but a
    // single query.
    Group->BeforePrint = [this](TQRCustomBand *, bool &) {
        InvoiceTotal = Currency();
        // The employer of the current line, read again when it changes.
        const QString EmployerID = FieldText(*cdsInvoiceLines, "EmployerID");
        if (EmployerID == FEmployerID)
            return;
        FEmployerID = EmployerID;
        // Emptied before the query, so that an employer with no StateEmp row prints blank instead
        // of under the previous employer's name and address.
        FEmployer = {};
        auto Q = Open(QStringLiteral("SELECT * FROM StateEmp\nWHERE StatementID = :StatementID AND "
                                     "EmployerID = :EmployerID"),
                      {{QStringLiteral("StatementID"),
                        cdsInvoiceLines->FieldByName(QStringLiteral("StatementID"))->AsInteger()},
                       {QStringLiteral("EmployerID"), EmployerID}});
        // Only the first matching row is used.
        if (!Q->Eof())
            FEmployer = {FieldText(*Q, "EmployerName"), FieldText(*Q, "Street"),
                         FieldText(*Q, "Street2"),
                         StatementCityStateZip(FieldText(*Q, "City"), FieldText(*Q, "State"),
                                               FieldText(*Q, "Zipcode"))};
    };
    AddOfficeBlock(Group, FOffice);
    NewLabel(Group, QStringLiteral("lblTitle"), SiText("Invoice"), 5.0, 0.0, 2.5, true)
        ->Font()
        ->SetSize(16);
    NewLabel(Group, QStringLiteral("lblPatient"), SiText("Patient"), 0.0, 1.0, 3.4, true);
    // The callback holds just the pointer to the field name, so it must be given a string literal.
    const auto Line = [this](const char *Name) {
        return [this, Name] { return FieldText(*cdsInvoiceLines, Name); };
    };
    NewText(Group, QStringLiteral("txtPatientName"), 0.0, 1.2, 3.4, Line("PatientName"));
    // cdsInvoiceLines holds the number as it was read, and the masking happens only here. Any
    // other text that shows this field has to go through the same call.
    NewText(Group, QStringLiteral("txtSocialSecurity"), 0.0, 1.38, 3.4,
            [this] { return MaskedSocialSecurity(FieldText(*cdsInvoiceLines, "SocialSecurity")); });
    // The address lines stand at 1.56, 1.74 and 1.92, above the column captions at 2.3. The
    // employer's begin at 1.38, one step of 0.18 higher, because no number is printed under the
    // employer's name.
    for (int i = 0; i < 3; ++i)
        NewText(Group, QStringLiteral("txtPatientLine%1").arg(i + 1), 0.0, 1.56 + i * 0.18, 3.4,
                [this, i] {
                    return Block({FieldText(*cdsInvoiceLines, "Street"),
                                  FieldText(*cdsInvoiceLines, "Street2"),
                                  FieldText(*cdsInvoiceLines, "CSZ")})[std::size_t(i)];
                });
    NewLabel(Group, QStringLiteral("lblEmployer"), SiText("Employer"), 4.0, 1.0, 3.4, true);
    NewText(Group, QStringLiteral("txtEmployerName"), 4.0, 1.2, 3.4,
            [this] { return FEmployer.Name; });
    for (int i = 0; i < 3; ++i)
        NewText(Group, QStringLiteral("txtEmployerLine%1").arg(i + 1), 4.0, 1.38 + i * 0.18, 3.4,
                [this, i] {
                    return Block({FEmployer.Street, FEmployer.Street2,
                                  FEmployer.CityStateZip})[std::size_t(i)];
                });
    // The captions share their left edges, 0.0, 0.95 and 2.1, with the texts of bndDetail; move
    // them together.
    NewLabel(Group, QStringLiteral("lblDateCaption"), SiText("Date"), 0.0, 2.3, 0.9, true);
    NewLabel(Group, QStringLiteral("lblAmountCaption"), SiText("Amount"), 0.95, 2.3, 0.95, true)
        ->Alignment = TAlignment::taRightJustify;
    NewLabel(Group, QStringLiteral("lblDescriptionCaption"), SiText("Description"), 2.1, 2.3, 5.0,
             true);
    AddFoldMarks(Group, R);

    TQRBand *Detail = NewBand(R, QStringLiteral("bndDetail"), TQRBandType::rbDetail, 0.2);
    NewText(Detail, QStringLiteral("txtTransactionDate"), 0.0, 0.02, 0.9, Line("TransactionDate"));
    NewText(
        Detail, QStringLiteral("txtTransactionAmount"), 0.95, 0.02, 0.95,
        [this] {
            return BillingReportMoney(
                cdsInvoiceLines->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency());
        },
        true);
    NewText(Detail, QStringLiteral("txtTransactionDescription"), 2.1, 0.02, 5.3,
            Line("TransactionDescription"));
    // Adds the amount as the line's band is about to print, so InvoiceTotal is a running sum:
    // lines of 120.00 and -20.00 leave 100.00 for the footer. The handler has to run once per row,
    // or the total no longer matches the lines.
    Detail->BeforePrint = [this](TQRCustomBand *, bool &) {
        InvoiceTotal +=
            cdsInvoiceLines->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
    };

    auto *Procedures = new TQRSubDetail(R);
    Procedures->SetName(QStringLiteral("bndProcedures"));
    Procedures->DataSet = cdsProcedures;
    Procedures->Height = 0.18;
    // Runs for each invoice line, not once per invoice, so the charges come directly under the
    // visit line they belong to.
    Procedures->OnMasterRow = [this](TQRSubDetail *) { LoadProcedures(); };
    const auto Charge = [this](const char *Name) {
        return [this, Name] { return FieldText(*cdsProcedures, Name); };
    };
    NewText(Procedures, QStringLiteral("txtProcedureCode"), 2.3, 0.02, 0.8,
            Charge("ProcedureCode"));
    // A long name wraps under itself rather than into the quantity.
    TQRCustomLabel *Name = NewText(Procedures, QStringLiteral("txtProcedureCodeName"), 3.15, 0.02,
                                   2.25, Charge("ProcedureCodeName"));
    Name->WordWrap = true;
    Name->AutoStretch = true;
    // The band has to grow along with the name; its fixed height of 0.18 has room for one line
    // only. The name column ends at 5.4, just short of the quantity at 5.5.
    Procedures->Stretch = true;
    NewText(Procedures, QStringLiteral("txtQuantity"), 5.5, 0.02, 0.45, Charge("Quantity"), true);
    NewText(Procedures, QStringLiteral("txtPrice"), 6.0, 0.02, 0.7, Charge("Price"), true);
    NewText(Procedures, QStringLiteral("txtTotal"), 6.75, 0.02, 0.75, Charge("Total"), true);

    TQRBand *Footer =
        NewBand(R, QStringLiteral("bndInvoiceFooter"), TQRBandType::rbGroupFooter, 0.4);
    // Ties the footer to the group, so that it prints when the invoice ends: after the last line
    // has been added, and before the next group header clears the total.
    Group->FooterBand = Footer;
    NewLabel(Footer, QStringLiteral("lblTotal"), SiText("Total"), 0.0, 0.1, 0.5, true);
    // The total is read when the footer prints; while the bands are being built it is still zero.
    NewText(
        Footer, QStringLiteral("txtInvoiceTotal"), 0.55, 0.1, 1.35,
        [this] { return BillingReportMoney(InvoiceTotal); }, true)
        ->Font()
        ->SetStyle(fsBold);
    BandColour(Footer);
}

void TfrmStatementEmployerInvoice::EmployerInvoices() {
    PrintReport(Options.Preview);
}

void TfrmStatementEmployerInvoice::OpenDatasets() {
    TfrmZOLTReport::OpenDatasets();
    // Both joins are inner, so a line without a matching StatePat or StateEmp row is left out.
    // They also count on one match each: a second match would repeat the line and add its amount
    // to the invoice twice. StateEmp is joined for its StatementCount, which sorts the employers.
    // There is no batch condition, so the whole set is read.
    auto Q = Open(
        QStringLiteral("SELECT STATEDET.*, STATEPAT.STREET, STATEPAT.STREET2, STATEPAT.CITY, "
                       "STATEPAT.STATE, STATEPAT.ZIPCODE, STATEEMP.STATEMENTCOUNT FROM STATEPAT "
                       "INNER JOIN STATEDET ON (STATEDET.PATIENTID = "
                       "STATEPAT.RESPONSIBLEPATIENTID) AND (STATEDET.STATEMENTID = "
                       "STATEPAT.STATEMENTID) INNER JOIN STATEEMP ON (STATEDET.ID = "
                       "STATEEMP.EMPLOYERID) AND (STATEDET.STATEMENTID = STATEEMP.STATEMENTID) "
                       "WHERE STATEDET.StatementID = :StatementID ORDER BY "
                       "STATEEMP.STATEMENTCOUNT, STATEDET.ID, STATEDET.OrderID, "
                       "STATEDET.TransactionDate, STATEDET.TransactionType DESC"),
        {{QStringLiteral("StatementID"), Options.StatementID}});
    // Clears the rows of an earlier opening, which would otherwise print again alongside the new
    // ones.
    cdsInvoiceLines->EmptyDataSet();
    for (; !Q->Eof(); Q->Next()) {
        cdsInvoiceLines->Append();
        // Writes to the row that Append has just opened, so use it only before the Post below.
        const auto Set = [this](const char *Field, const QString &Value) {
            cdsInvoiceLines->FieldByName(QLatin1String(Field))->SetAsString(Value);
        };
        Set("TransactionDate",
            Date(Q->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()));
        for (const char *Field : {"TransactionDescription", "TransactionType", "PatientName",
                                  "SocialSecurity", "Street", "Street2"})
            Set(Field, FieldText(*Q, Field));
        // City, state and zip code are joined here once, leaving the print callbacks a single
        // field to read.
        Set("CSZ", StatementCityStateZip(FieldText(*Q, "City"), FieldText(*Q, "State"),
                                         FieldText(*Q, "Zipcode")));
        // In StateDet the employer's key is the ID column, the same one the query joins to
        // StateEmp.EmployerID.
        Set("EmployerID", FieldText(*Q, "ID"));
        for (const char *Field : {"LinkedTransactionID", "DetailID", "StatementID"})
            cdsInvoiceLines->FieldByName(QLatin1String(Field))
                ->SetAsInteger(Q->FieldByName(QLatin1String(Field))->AsInteger());
        cdsInvoiceLines->FieldByName(QStringLiteral("TransactionAmount"))
            ->SetAsCurrency(Q->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency());
        cdsInvoiceLines->Post();
    }
    cdsInvoiceLines->MergeChangeLog();
    // Printing starts from the current row, and the appends have left that at the end.
    cdsInvoiceLines->First();
}

// Emptying comes before the type test, so a line that is not a visit ends with no charges instead
// of showing those of the visit before it.
void TfrmStatementEmployerInvoice::LoadProcedures() {
    cdsProcedures->EmptyDataSet();
    if (FieldText(*cdsInvoiceLines, "TransactionType") == QLatin1String("V")) {
        // The DetailID of a visit line is the VisitID in StatePrc; the statement number keeps the
        // charges to this set.
        auto P = Open(QStringLiteral("SELECT * FROM StatePrc\nWHERE VisitID = :VisitID\nAND "
                                     "StatementID = :StatementID"),
                      {{QStringLiteral("VisitID"),
                        cdsInvoiceLines->FieldByName(QStringLiteral("DetailID"))->AsInteger()},
                       {QStringLiteral("StatementID"),
                        cdsInvoiceLines->FieldByName(QStringLiteral("StatementID"))->AsInteger()}});
        for (; !P->Eof(); P->Next()) {
            cdsProcedures->Append();
            for (const char *Field : {"ProcedureCode", "ProcedureCodeName"})
                cdsProcedures->FieldByName(QLatin1String(Field))->SetAsString(FieldText(*P, Field));
            // QString::number writes no trailing zeros: a quantity of 2.00 shows as 2 and one of
            // 1.50 as 1.5.
            cdsProcedures->FieldByName(QStringLiteral("Quantity"))
                ->SetAsString(
                    QString::number(P->FieldByName(QStringLiteral("Quantity"))->AsFloat()));
            for (const char *Field : {"Price", "Total"})
                cdsProcedures->FieldByName(QLatin1String(Field))
                    ->SetAsString(
                        BillingReportMoney(P->FieldByName(QLatin1String(Field))->AsCurrency()));
            cdsProcedures->Post();
        }
    }
    cdsProcedures->MergeChangeLog();
    cdsProcedures->First();
}

// The options are copied into the report, so the caller's own need not outlive this call. On
// success Application owns the report and it is not freed here; after a failed start it is
// deleted, with Report still null if Create was what failed.
bool EmployerInvoices(const TStatementEmployerInvoiceOptions &Options, QWidget *) {
    TfrmStatementEmployerInvoice *Report = nullptr;
    const bool Started = StatementPrint::ShowStartError([&] {
        Report = TfrmZOLTForm::Create<TfrmStatementEmployerInvoice>(&Application());
        Report->Options = Options;
        Report->EmployerInvoices();
    });
    if (!Started)
        delete Report;
    return Started;
}
