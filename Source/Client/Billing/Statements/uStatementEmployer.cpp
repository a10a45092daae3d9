/*
 * Prints a statement for each employer row of a statement set. OpenDatasets copies the StateEmp
 * rows into cdsEmployers, which drives the report; for each of its rows LoadLines refills cdsLines
 * from StateDet and StatePrc, and the bands' callbacks read both sets as they print. Options has
 * to be filled after construction and before StatementsEmployer, since the query parameters, the
 * due date and the preview choice all come from it. FPage and FLastEmployer carry the page
 * numbering from one page header to the next.
 */
#include "uStatementEmployer.h"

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

KV_DEFINE_CLASS(TfrmStatementEmployer, TfrmZOLTReport)

namespace {

// Looks the text up in the "uStatementEmployer" translation context; without a translation Qt
// returns the text as given.
QString SeText(const char *Text) {
    return QCoreApplication::translate("uStatementEmployer", Text);
}

using namespace StatementPrint;

} // namespace

// The order matters: BuildBands takes the cdsLines pointer and the contents of FOffice, so both
// must be set before it runs. Options still has its defaults here, which is why the bands may read
// it only from callbacks.
TfrmStatementEmployer::TfrmStatementEmployer(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , Today(QDateTimeToDateTime(QDate::currentDate().startOfDay())) {
    LoggingName = QStringLiteral("Employer Statements");
    qrpReport->ReportTitle = SeText("Statement");
    cdsEmployers = new TMemDataSet(this);
    cdsEmployers->SetName(QStringLiteral("cdsEmployers"));
    for (const char *Field : {"EmployerID", "EmployerName", "Street", "Street2", "CSZ"})
        cdsEmployers->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 120);
    // Kept as currency and formatted when the footer prints, while the fields of cdsLines are
    // strings already formatted when they are loaded.
    cdsEmployers->FieldDefs().Add(QStringLiteral("EmployerBalance"), TFieldType::ftCurrency);
    cdsEmployers->CreateDataSet();
    qrpReport->DataSet = cdsEmployers;
    // A visit line's charge lines follow it as rows of their own (Kind "P").
    cdsLines = new TMemDataSet(this);
    cdsLines->SetName(QStringLiteral("cdsLines"));
    for (const char *Field :
         {"Kind", "TransactionDate", "PatientName", "TransactionDescription", "TransactionAmount",
          "SocialSecurity", "ProcedureCode", "ProcedureCodeName"})
        cdsLines->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 120);
    cdsLines->CreateDataSet();
    FOffice = ReadStatementOffice();
    BuildBands();
}

TfrmStatementEmployer::~TfrmStatementEmployer() = default;

void TfrmStatementEmployer::BuildBands() {
    TQuickRep *R = qrpReport;
    // Every page carries the office and the statement's boxes, the first included.
    R->Options |= FirstPageHeader;
    // This handler calls qrpReportBeforePrint itself so that its work is still done. The two
    // resets make a further run of the same report object number its pages from 1 again.
    R->BeforePrint = [this](TCustomQuickRep *Sender, bool &Print) {
        qrpReportBeforePrint(Sender, Print);
        FPage = 1;
        FLastEmployer.clear();
    };
    TQRBand *Header = NewBand(R, QStringLiteral("bndPageHeader"), TQRBandType::rbPageHeader, 1.35);
    AddOfficeBlock(Header, FOffice);
    NewLabel(Header, QStringLiteral("lblTitle"), SeText("Statement"), 4.6, 0.0, 2.9, true)
        ->Font()
        ->SetSize(16);
    // Name becomes part of the label's name, "lbl" plus Name, and the search for the due date
    // caption below depends on it.
    const struct {
        const char *Name;
        const char *Caption;
    } Boxes[] = {{"StatementDate", "Statement Date"},
                 {"DueDate", "Due Date"},
                 {"PageNumber", "Page Number"},
                 {"AccountNumber", "Account Number"}};
    // The boxes start at 3.9, 4.8, 5.7 and 6.6, and a width of 0.88 leaves a gap of 0.02 between
    // them. The value texts below repeat these positions as plain numbers, so move both together.
    for (int i = 0; i < 4; ++i) {
        const double Left = 3.9 + i * 0.9;
        TQRLabel *Caption = NewLabel(Header, QStringLiteral("lbl") + QLatin1String(Boxes[i].Name),
                                     SeText(Boxes[i].Caption), Left, 0.45, 0.88, true);
        Caption->Alignment = TAlignment::taCenter;
        Caption->Font()->SetSize(8);
    }
    // Today is read when the text prints, so a date set after construction is the one shown.
    NewText(Header, QStringLiteral("txtStatementDate"), 3.9, 0.68, 0.88, [this] {
        return Date(Today);
    })->Alignment = TAlignment::taCenter;
    TQRCustomLabel *Due = NewText(Header, QStringLiteral("txtDueDate"), 4.8, 0.68, 0.88,
                                  [this] { return Date(Options.DueDate); });
    Due->Alignment = TAlignment::taCenter;
    TQRLabel *DueCaption = nullptr;
    // The loop above keeps no pointer to its labels, so the caption is found by name. If the
    // "DueDate" entry were renamed, DueCaption would stay null and the caption would print even
    // without a due date.
    for (TQRPrintable *P : Header->Printables())
        if (P->Name() == QLatin1String("lblDueDate"))
            DueCaption = static_cast<TQRLabel *>(P);
    // The due date and its caption only with a due date.
    const auto DueShown = [this](TQRPrintable *, bool &Print) {
        Print = Options.DueDate.Value() != 0;
    };
    Due->BeforePrint = DueShown;
    if (DueCaption)
        DueCaption->BeforePrint = DueShown;
    // Reading the number also advances it, so this text must be evaluated just once per page.
    NewText(Header, QStringLiteral("txtPageNumber"), 5.7, 0.68, 0.88, [this] {
        return QString::number(FPage++);
    })->Alignment = TAlignment::taCenter;
    NewText(Header, QStringLiteral("txtAccountNumber"), 6.6, 0.68, 0.88, [this] {
        return FieldText(*cdsEmployers, "EmployerID");
    })->Alignment = TAlignment::taCenter;
    // Restarts the numbering when the current employer differs from that of the last header. If A
    // takes two pages and B one, the pages read 1, 2, 1: FPage stands at 3 when B's header comes,
    // is set back to 1 here and is then printed. Neighbouring rows with the same EmployerID go on
    // counting.
    Header->BeforePrint = [this](TQRCustomBand *, bool &) {
        const QString Employer = FieldText(*cdsEmployers, "EmployerID");
        if (Employer != FLastEmployer) {
            FLastEmployer = Employer;
            FPage = 1;
        }
    };
    AddFoldMarks(Header, R);

    // One employer: its address, the payment box and the column captions, on a new page.
    TQRBand *Employer = NewBand(R, QStringLiteral("bndEmployer"), TQRBandType::rbDetail, 1.45);
    // The numbering relies on this too: the new page brings a new header, and only there is a
    // change of employer noticed.
    Employer->ForceNewPage = true;
    NewText(Employer, QStringLiteral("txtEmployerName"), 0.3, 0.1, 3.5,
            [this] { return FieldText(*cdsEmployers, "EmployerName"); });
    // Each of the three texts builds the whole address block and takes its own element, 0 to 2.
    // The index is captured by value because the loop variable is gone by the time the text
    // prints.
    for (int i = 0; i < 3; ++i)
        NewText(Employer, QStringLiteral("txtEmployerLine%1").arg(i + 1), 0.3, 0.28 + i * 0.18, 3.5,
                [this, i] {
                    return Block({FieldText(*cdsEmployers, "Street"),
                                  FieldText(*cdsEmployers, "Street2"),
                                  FieldText(*cdsEmployers, "CSZ")})[std::size_t(i)];
                });
    NewLabel(Employer, QStringLiteral("lblPaymentAmount"), SeText("Payment Amount"), 5.2, 0.1, 2.2,
             true);
    NewBox(Employer, QStringLiteral("shpPaymentAmount"), 5.2, 0.3, 2.2, 0.35);
    // The column captions sit at the foot of the employer's own band, so they print with the
    // address and not with the page header.
    TQRBand *Captions = Employer;
    // Left and Width match the texts of bndLines below; change a column in both places, or its
    // caption no longer stands over its values.
    const struct {
        const char *Name;
        const char *Caption;
        double Left;
        double Width;
        bool Right;
    } Columns[] = {{"Date", "Date", 0.0, 0.85, false},
                   {"Patient", "Patient", 0.9, 1.8, false},
                   {"Description", "Description", 2.75, 2.55, false},
                   {"Amount", "Amount", 5.35, 0.95, true},
                   {"SSN", "SSN", 6.4, 1.1, false}};
    for (const auto &C : Columns) {
        TQRLabel *L = NewLabel(
            Captions, QStringLiteral("lbl") + QLatin1String(C.Name) + QStringLiteral("Caption"),
            SeText(C.Caption), C.Left, 1.2, C.Width, true);
        if (C.Right)
            L->Alignment = TAlignment::taRightJustify;
    }

    // Its lines, and under a visit line its charge lines.
    auto *Lines = new TQRSubDetail(R);
    Lines->SetName(QStringLiteral("bndLines"));
    Lines->DataSet = cdsLines;
    Lines->Height = 0.2;
    // Refills cdsLines for the employer row the report has reached, so the band does not go on
    // with the previous employer's lines.
    Lines->OnMasterRow = [this](TQRSubDetail *) { LoadLines(); };
    // Both kinds of row share this band, and their texts overlap: the procedure code at 1.1 lies
    // inside the patient column, which runs from 0.9 to 2.7. Each text therefore needs one of
    // these two handlers, which are exact opposites. A row of any Kind other than "P" counts as a
    // line.
    const auto Line = [this](TQRPrintable *, bool &Print) {
        Print = FieldText(*cdsLines, "Kind") != QLatin1String("P");
    };
    const auto Charge = [this](TQRPrintable *, bool &Print) {
        Print = FieldText(*cdsLines, "Kind") == QLatin1String("P");
    };
    // The returned callback keeps the pointer and not a copy of the text, so pass string literals,
    // which live as long as the program.
    const auto LineText = [this](const char *Name) {
        return [this, Name] { return FieldText(*cdsLines, Name); };
    };
    NewText(Lines, QStringLiteral("txtTransactionDate"), 0.0, 0.02, 0.85,
            LineText("TransactionDate"))
        ->BeforePrint = Line;
    NewText(Lines, QStringLiteral("txtPatientName"), 0.9, 0.02, 1.8, LineText("PatientName"))
        ->BeforePrint = Line;
    NewText(Lines, QStringLiteral("txtTransactionDescription"), 2.75, 0.02, 2.55,
            LineText("TransactionDescription"))
        ->BeforePrint = Line;
    NewText(Lines, QStringLiteral("txtTransactionAmount"), 5.35, 0.02, 0.95,
            LineText("TransactionAmount"), true)
        ->BeforePrint = Line;
    NewText(Lines, QStringLiteral("txtSocialSecurity"), 6.4, 0.02, 1.1, LineText("SocialSecurity"))
        ->BeforePrint = Line;
    NewText(Lines, QStringLiteral("txtProcedureCode"), 1.1, 0.02, 0.8, LineText("ProcedureCode"))
        ->BeforePrint = Charge;
    NewText(Lines, QStringLiteral("txtProcedureCodeName"), 1.95, 0.02, 3.3,
            LineText("ProcedureCodeName"))
        ->BeforePrint = Charge;

    // The employer's balance.
    auto *Footer = new TQRSubDetail(R);
    Footer->SetName(QStringLiteral("bndEmployerFooter"));
    Footer->Height = 0.4;
    NewLabel(Footer, QStringLiteral("lblBalance"), SeText("Balance"), 4.3, 0.1, 1.0, true);
    NewText(
        Footer, QStringLiteral("txtEmployerBalance"), 5.35, 0.1, 0.95,
        [this] {
            return BillingReportMoney(
                cdsEmployers->FieldByName(QStringLiteral("EmployerBalance"))->AsCurrency());
        },
        true)
        ->Font()
        ->SetStyle(fsBold);
    BandColour(Footer);
}

void TfrmStatementEmployer::StatementsEmployer() {
    PrintReport(Options.Preview);
}

void TfrmStatementEmployer::OpenDatasets() {
    TfrmZOLTReport::OpenDatasets();
    QStringList Sql{QStringLiteral("SELECT * FROM StateEmp"),
                    QStringLiteral("WHERE StatementID = :StatementID")};
    TValues Params{{QStringLiteral("StatementID"), Options.StatementID}};
    // With BatchID 7 only rows of batch 7 with PrintStatement 'T' are read. With 0 or less both
    // conditions go, so rows with another PrintStatement value print as well. The parameter is
    // added together with its clause, so that the names in the text and in the list agree.
    if (Options.BatchID > 0) {
        Sql << QStringLiteral("AND PrintStatement = 'T'")
            << QStringLiteral("AND StatementBatchID = :StatementBatchID");
        Params.push_back({QStringLiteral("StatementBatchID"), Options.BatchID});
    }
    Sql << QStringLiteral("ORDER BY StatementCount");
    auto Q = Open(Sql.join(u'\n'), Params);
    // Emptied first, so that opening again does not add the same employers twice.
    cdsEmployers->EmptyDataSet();
    for (; !Q->Eof(); Q->Next()) {
        cdsEmployers->Append();
        for (const char *Field : {"EmployerID", "EmployerName", "Street", "Street2"})
            cdsEmployers->FieldByName(QLatin1String(Field))->SetAsString(FieldText(*Q, Field));
        cdsEmployers->FieldByName(QStringLiteral("CSZ"))
            ->SetAsString(StatementCityStateZip(FieldText(*Q, "City"), FieldText(*Q, "State"),
                                                FieldText(*Q, "Zipcode")));
        cdsEmployers->FieldByName(QStringLiteral("EmployerBalance"))
            ->SetAsCurrency(Q->FieldByName(QStringLiteral("EmployerBalance"))->AsCurrency());
        cdsEmployers->Post();
    }
    cdsEmployers->MergeChangeLog();
    // The appends leave the cursor on the last row; the report has to start from the first.
    cdsEmployers->First();
}

// Flattens two levels into one list for the current employer. A visit with two charges followed by
// another transaction gives the Kinds L, P, P, L. The batch plays no part here: the lines are
// chosen by statement set and employer alone.
void TfrmStatementEmployer::LoadLines() {
    cdsLines->EmptyDataSet();
    // Within the same OrderID and date, the descending type puts "V" ahead of the letters before
    // it in the alphabet.
    auto Q = Open(QStringLiteral("SELECT * FROM StateDet\nWHERE StatementID = :StatementID AND "
                                 "ID = :ID\nORDER BY OrderID, TransactionDate, TransactionType "
                                 "DESC"),
                  {{QStringLiteral("StatementID"), Options.StatementID},
                   {QStringLiteral("ID"), FieldText(*cdsEmployers, "EmployerID")}});
    for (; !Q->Eof(); Q->Next()) {
        cdsLines->Append();
        cdsLines->FieldByName(QStringLiteral("Kind"))->SetAsString(QStringLiteral("L"));
        cdsLines->FieldByName(QStringLiteral("TransactionDate"))
            ->SetAsString(Date(Q->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()));
        cdsLines->FieldByName(QStringLiteral("PatientName"))
            ->SetAsString(FieldText(*Q, "PatientName"));
        cdsLines->FieldByName(QStringLiteral("TransactionDescription"))
            ->SetAsString(FieldText(*Q, "TransactionDescription"));
        cdsLines->FieldByName(QStringLiteral("TransactionAmount"))
            ->SetAsString(BillingReportMoney(
                Q->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency()));
        cdsLines->FieldByName(QStringLiteral("SocialSecurity"))
            ->SetAsString(MaskedSocialSecurity(FieldText(*Q, "SocialSecurity")));
        cdsLines->Post();
        // Only visit lines have charge lines to look up; the loop header still moves on to the
        // next transaction.
        if (FieldText(*Q, "TransactionType") != QLatin1String("V"))
            continue;
        // For a visit line DetailID holds the visit's number, the key into StatePrc. StatementID
        // is needed as well, to keep to the charges stored for this set.
        auto P = Open(
            QStringLiteral("SELECT * FROM StatePrc\nWHERE VisitID = :VisitID\nAND "
                           "StatementID = :StatementID"),
            {{QStringLiteral("VisitID"), Q->FieldByName(QStringLiteral("DetailID"))->AsInteger()},
             {QStringLiteral("StatementID"), Options.StatementID}});
        for (; !P->Eof(); P->Next()) {
            // Only the Kind and the two procedure fields are filled; the texts for the other
            // fields are hidden on such a row.
            cdsLines->Append();
            cdsLines->FieldByName(QStringLiteral("Kind"))->SetAsString(QStringLiteral("P"));
            cdsLines->FieldByName(QStringLiteral("ProcedureCode"))
                ->SetAsString(FieldText(*P, "ProcedureCode"));
            cdsLines->FieldByName(QStringLiteral("ProcedureCodeName"))
                ->SetAsString(FieldText(*P, "ProcedureCodeName"));
            cdsLines->Post();
        }
    }
    cdsLines->MergeChangeLog();
    cdsLines->First();
}

// The report belongs to Application and outlives this call when the start succeeds. Report is
// captured by reference so that a failure after Create still leaves the pointer here to delete; if
// Create itself fails it is null, and deleting null does nothing.
bool StatementsEmployer(const TStatementEmployerOptionSet &Options, QWidget *) {
    TfrmStatementEmployer *Report = nullptr;
    const bool Started = StatementPrint::ShowStartError([&] {
        Report = TfrmZOLTForm::Create<TfrmStatementEmployer>(&Application());
        Report->Options = Options;
        Report->StatementsEmployer();
    });
    if (!Started)
        delete Report;
    return Started;
}
