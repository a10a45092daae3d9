#include "uStatementEmployer.h"

#include "uBillingReports.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTReportGeneric.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QDate>

#include <array>
#include <utility>
#include <vector>

KV_DEFINE_CLASS(TfrmStatementEmployer, TfrmZOLTReport)
KV_DEFINE_CLASS(TfrmStatementEmployerInvoice, TfrmZOLTReport)

namespace {

QString SeText(const char *SeField) {
    return QCoreApplication::translate("uStatementEmployer", SeField);
}

using TSeValues = std::vector<std::pair<QString, Variant>>;

std::unique_ptr<TZOLTAbstractQuery> SeOpen(const QString &Sql, const TSeValues &Params) {
    auto Query = std::make_unique<TZOLTAbstractQuery>();
    Query->SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        Query->ParamByName(Name)->SetValue(Value);
    Query->Open();
    return Query;
}

QString SeField(TDataSet &Row, const char *Field) {
    TField *F = Row.FindField(QLatin1String(Field));
    return F ? F->AsString().trimmed() : QString();
}

QString SeDate(TDateTime Day) {
    if (Day.Value() == 0)
        return {};
    return DateTimeToQDate(Day).toString(QStringLiteral("MM/dd/yyyy"));
}

QString SePhone(const QString &Digits) {
    if (Digits.size() != 10)
        return Digits;
    return QStringLiteral("(%1) %2-%3").arg(Digits.left(3), Digits.mid(3, 3), Digits.mid(6));
}

// The lines of a block whose second street line may be missing: the lines below it move up.
std::array<QString, 4> SeBlock(const QStringList &Lines) {
    std::array<QString, 4> Result;
    int Next = 0;
    for (int i = 0; i < Lines.size() && Next < 4; ++i)
        if (i != 1 || !Lines[i].isEmpty())
            Result[std::size_t(Next++)] = Lines[i];
    return Result;
}

TQRBand *SeNewBand(TComponent *Report, const QString &Name, TQRBandType Kind, double Height) {
    auto *Band = new TQRBand(Report);
    Band->SetName(Name);
    Band->BandType = Kind;
    Band->Height = Height;
    return Band;
}

TQRLabel *SeNewLabel(TQRCustomBand *Band, const QString &Name, const QString &Caption, double Left,
                     double Top, double Width, bool Bold = false) {
    auto *Label = new TQRLabel(Band);
    Label->SetName(Name);
    Label->Caption = Caption;
    Label->Left = Left;
    Label->Top = Top;
    Label->Width = Width;
    if (Bold)
        Label->Font()->SetStyle(fsBold);
    return Label;
}

TQRCustomLabel *SeNewText(TQRCustomBand *Band, const QString &Name, double Left, double Top,
                          double Width, std::function<QString()> Value, bool Right = false) {
    TQRCustomLabel *Label = AddBillingReportText(Band, Name, Left, Top, Width, std::move(Value));
    if (Right)
        Label->Alignment = TAlignment::taRightJustify;
    return Label;
}

TQRShape *SeNewBox(TQRCustomBand *Band, const QString &Name, double Left, double Top, double Width,
                   double Height) {
    auto *Box = new TQRShape(Band);
    Box->SetName(Name);
    Box->Left = Left;
    Box->Top = Top;
    Box->Width = Width;
    Box->Height = Height;
    return Box;
}

// Every element tagged for it takes the application's band colour.
void SeBandColour(TQRCustomBand *Band) {
    TfrmZOLTReportGeneric::SetHeaderColor(Band);
}

// The office block at the top right of each page; Lines are SeBlock(...) of the office.
void SeAddOfficeBlock(TQRCustomBand *Band, const TStatementOfficeBlock &Office) {
    const std::array<QString, 4> Lines =
        SeBlock({Office.Street, Office.Street2, Office.CityStateZip, Office.Phone});
    SeNewLabel(Band, QStringLiteral("lblOfficeName"), Office.Name, 0.0, 0.0, 3.6, true);
    for (int i = 0; i < 4; ++i)
        SeNewLabel(Band, QStringLiteral("lblOfficeLine%1").arg(i + 1), Lines[std::size_t(i)], 0.0,
                   0.2 + i * 0.18, 3.6);
}

// The fold marks at one third and two thirds of the page.
void SeAddFoldMarks(TQRCustomBand *Band, TCustomQuickRep *Report) {
    const double Length = Report->Page()->Length();
    for (int i = 1; i <= 2; ++i) {
        TQRShape *Mark = SeNewBox(Band, QStringLiteral("shpFold%1").arg(i), -0.4,
                                  Length * i / 3 - Report->Page()->TopMargin, 0.15, 0);
        Mark->Shape = TQRShapeType::qrsHorLine;
    }
}

// The report a caller starts: freed, and the error shown, when starting fails.
template <class TReport, class TOptions>
bool SeStart(const TOptions &Options, void (TReport::*Run)()) {
    TReport *Report = nullptr;
    try {
        Report = TfrmZOLTForm::Create<TReport>(&Application());
        Report->Options = Options;
        (Report->*Run)();
        return true;
    } catch (const EAbort &) {
    } catch (const Exception &E) {
        AppMsgBox(sZOLTError(), sZOLTError(), E.Message(), QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
                  nullptr);
    }
    delete Report;
    return false;
}

} // namespace

TStatementOfficeBlock ReadStatementOffice() {
    TStatementOfficeBlock Office;
    auto Q = SeOpen(QStringLiteral("SELECT OfficeName, Street, Street2, City, State, Zipcode, "
                                   "PhoneNumber FROM Office WHERE OfficeID = :OfficeID"),
                    {{QStringLiteral("OfficeID"), 1}});
    if (Q->Eof())
        return Office;
    Office.Name = SeField(*Q, "OfficeName");
    Office.Street = SeField(*Q, "Street");
    Office.Street2 = SeField(*Q, "Street2");
    Office.CityStateZip =
        StatementCityStateZip(SeField(*Q, "City"), SeField(*Q, "State"), SeField(*Q, "Zipcode"));
    Office.Phone = SePhone(SeField(*Q, "PhoneNumber"));
    return Office;
}

QString StatementCityStateZip(const QString &City, const QString &State, const QString &Zipcode) {
    QString Zip = Zipcode.trimmed();
    if (Zip.size() == 9)
        Zip = Zip.left(5) + u'-' + Zip.mid(5);
    QString Result = City.trimmed();
    const QString StateZip = (State.trimmed() + u' ' + Zip).trimmed();
    if (!StateZip.isEmpty())
        Result = Result.isEmpty() ? StateZip : Result + QStringLiteral(", ") + StateZip;
    return Result;
}

QString MaskedSocialSecurity(const QString &LastFour) {
    const QString Digits = LastFour.trimmed().right(4);
    return Digits.isEmpty() ? QString() : QStringLiteral("XXX-XX-") + Digits;
}

// ---- the employer statement

TfrmStatementEmployer::TfrmStatementEmployer(TComponent *AOwner)
    : TfrmZOLTReport(AOwner)
    , Today(QDateTimeToDateTime(QDate::currentDate().startOfDay())) {
    SetName(QStringLiteral("frmStatementEmployer"));
    LoggingName = QStringLiteral("Employer Statements");
    qrpReport->ReportTitle = SeText("Statement");
    cdsEmployers = new TMemDataSet(this);
    cdsEmployers->SetName(QStringLiteral("cdsEmployers"));
    for (const char *Field : {"EmployerID", "EmployerName", "Street", "Street2", "CSZ"})
        cdsEmployers->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 120);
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
    R->BeforePrint = [this](TCustomQuickRep *Sender, bool &Print) {
        qrpReportBeforePrint(Sender, Print);
        FPage = 1;
        FLastEmployer.clear();
    };
    TQRBand *Header =
        SeNewBand(R, QStringLiteral("bndPageHeader"), TQRBandType::rbPageHeader, 1.35);
    SeAddOfficeBlock(Header, FOffice);
    SeNewLabel(Header, QStringLiteral("lblTitle"), SeText("Statement"), 4.6, 0.0, 2.9, true)
        ->Font()
        ->SetSize(16);
    const struct {
        const char *Name;
        const char *Caption;
    } Boxes[] = {{"StatementDate", "Statement Date"},
                 {"DueDate", "Due Date"},
                 {"PageNumber", "Page Number"},
                 {"AccountNumber", "Account Number"}};
    for (int i = 0; i < 4; ++i) {
        const double Left = 3.9 + i * 0.9;
        TQRLabel *Caption = SeNewLabel(Header, QStringLiteral("lbl") + QLatin1String(Boxes[i].Name),
                                       SeText(Boxes[i].Caption), Left, 0.45, 0.88, true);
        Caption->Alignment = TAlignment::taCenter;
        Caption->Font()->SetSize(8);
    }
    SeNewText(Header, QStringLiteral("txtStatementDate"), 3.9, 0.68, 0.88, [this] {
        return SeDate(Today);
    })->Alignment = TAlignment::taCenter;
    TQRCustomLabel *Due = SeNewText(Header, QStringLiteral("txtDueDate"), 4.8, 0.68, 0.88,
                                    [this] { return SeDate(Options.DueDate); });
    Due->Alignment = TAlignment::taCenter;
    TQRLabel *DueCaption = nullptr;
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
    SeNewText(Header, QStringLiteral("txtPageNumber"), 5.7, 0.68, 0.88, [this] {
        return QString::number(FPage++);
    })->Alignment = TAlignment::taCenter;
    SeNewText(Header, QStringLiteral("txtAccountNumber"), 6.6, 0.68, 0.88, [this] {
        return SeField(*cdsEmployers, "EmployerID");
    })->Alignment = TAlignment::taCenter;
    Header->BeforePrint = [this](TQRCustomBand *, bool &) {
        const QString Employer = SeField(*cdsEmployers, "EmployerID");
        if (Employer != FLastEmployer) {
            FLastEmployer = Employer;
            FPage = 1;
        }
    };
    SeAddFoldMarks(Header, R);

    // One employer: its address, the payment box and the column captions, on a new page.
    TQRBand *Employer = SeNewBand(R, QStringLiteral("bndEmployer"), TQRBandType::rbDetail, 1.45);
    Employer->ForceNewPage = true;
    SeNewText(Employer, QStringLiteral("txtEmployerName"), 0.3, 0.1, 3.5,
              [this] { return SeField(*cdsEmployers, "EmployerName"); });
    for (int i = 0; i < 3; ++i)
        SeNewText(Employer, QStringLiteral("txtEmployerLine%1").arg(i + 1), 0.3, 0.28 + i * 0.18,
                  3.5, [this, i] {
                      return SeBlock({SeField(*cdsEmployers, "Street"),
                                      SeField(*cdsEmployers, "Street2"),
                                      SeField(*cdsEmployers, "CSZ")})[std::size_t(i)];
                  });
    SeNewLabel(Employer, QStringLiteral("lblPaymentAmount"), SeText("Payment Amount"), 5.2, 0.1,
               2.2, true);
    SeNewBox(Employer, QStringLiteral("shpPaymentAmount"), 5.2, 0.3, 2.2, 0.35);
    TQRBand *Captions = Employer;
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
        TQRLabel *L = SeNewLabel(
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
    Lines->OnMasterRow = [this](TQRSubDetail *) { LoadLines(); };
    const auto Line = [this](TQRPrintable *, bool &Print) {
        Print = SeField(*cdsLines, "Kind") != QLatin1String("P");
    };
    const auto Charge = [this](TQRPrintable *, bool &Print) {
        Print = SeField(*cdsLines, "Kind") == QLatin1String("P");
    };
    const auto Field = [this](const char *Name) {
        return [this, Name] { return SeField(*cdsLines, Name); };
    };
    SeNewText(Lines, QStringLiteral("txtTransactionDate"), 0.0, 0.02, 0.85,
              Field("TransactionDate"))
        ->BeforePrint = Line;
    SeNewText(Lines, QStringLiteral("txtPatientName"), 0.9, 0.02, 1.8, Field("PatientName"))
        ->BeforePrint = Line;
    SeNewText(Lines, QStringLiteral("txtTransactionDescription"), 2.75, 0.02, 2.55,
              Field("TransactionDescription"))
        ->BeforePrint = Line;
    SeNewText(Lines, QStringLiteral("txtTransactionAmount"), 5.35, 0.02, 0.95,
              Field("TransactionAmount"), true)
        ->BeforePrint = Line;
    SeNewText(Lines, QStringLiteral("txtSocialSecurity"), 6.4, 0.02, 1.1, Field("SocialSecurity"))
        ->BeforePrint = Line;
    SeNewText(Lines, QStringLiteral("txtProcedureCode"), 1.1, 0.02, 0.8, Field("ProcedureCode"))
        ->BeforePrint = Charge;
    SeNewText(Lines, QStringLiteral("txtProcedureCodeName"), 1.95, 0.02, 3.3,
              Field("ProcedureCodeName"))
        ->BeforePrint = Charge;

    // The employer's balance.
    auto *Footer = new TQRSubDetail(R);
    Footer->SetName(QStringLiteral("bndEmployerFooter"));
    Footer->Height = 0.4;
    SeNewLabel(Footer, QStringLiteral("lblBalance"), SeText("Balance"), 4.3, 0.1, 1.0, true);
    SeNewText(
        Footer, QStringLiteral("txtEmployerBalance"), 5.35, 0.1, 0.95,
        [this] {
            return BillingReportMoney(
                cdsEmployers->FieldByName(QStringLiteral("EmployerBalance"))->AsCurrency());
        },
        true)
        ->Font()
        ->SetStyle(fsBold);
    SeBandColour(Footer);
}

void TfrmStatementEmployer::StatementsEmployer() {
    PrintReport(Options.Preview);
}

void TfrmStatementEmployer::OpenDatasets() {
    TfrmZOLTReport::OpenDatasets();
    QStringList Sql{QStringLiteral("SELECT * FROM StateEmp"),
                    QStringLiteral("WHERE StatementID = :StatementID")};
    TSeValues Params{{QStringLiteral("StatementID"), Options.StatementID}};
    if (Options.BatchID > 0) {
        Sql << QStringLiteral("AND PrintStatement = 'T'")
            << QStringLiteral("AND StatementBatchID = :StatementBatchID");
        Params.push_back({QStringLiteral("StatementBatchID"), Options.BatchID});
    }
    Sql << QStringLiteral("ORDER BY StatementCount");
    auto Q = SeOpen(Sql.join(u'\n'), Params);
    cdsEmployers->EmptyDataSet();
    for (; !Q->Eof(); Q->Next()) {
        cdsEmployers->Append();
        for (const char *Field : {"EmployerID", "EmployerName", "Street", "Street2"})
            cdsEmployers->FieldByName(QLatin1String(Field))->SetAsString(SeField(*Q, Field));
        cdsEmployers->FieldByName(QStringLiteral("CSZ"))
            ->SetAsString(StatementCityStateZip(SeField(*Q, "City"), SeField(*Q, "State"),
                                                SeField(*Q, "Zipcode")));
        cdsEmployers->FieldByName(QStringLiteral("EmployerBalance"))
            ->SetAsCurrency(Q->FieldByName(QStringLiteral("EmployerBalance"))->AsCurrency());
        cdsEmployers->Post();
    }
    cdsEmployers->MergeChangeLog();
    cdsEmployers->First();
}

void TfrmStatementEmployer::LoadLines() {
    cdsLines->EmptyDataSet();
    auto Q = SeOpen(QStringLiteral("SELECT * FROM StateDet\nWHERE StatementID = :StatementID AND "
                                   "ID = :ID\nORDER BY OrderID, TransactionDate, TransactionType "
                                   "DESC"),
                    {{QStringLiteral("StatementID"), Options.StatementID},
                     {QStringLiteral("ID"), SeField(*cdsEmployers, "EmployerID")}});
    for (; !Q->Eof(); Q->Next()) {
        cdsLines->Append();
        cdsLines->FieldByName(QStringLiteral("Kind"))->SetAsString(QStringLiteral("L"));
        cdsLines->FieldByName(QStringLiteral("TransactionDate"))
            ->SetAsString(SeDate(Q->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()));
        cdsLines->FieldByName(QStringLiteral("PatientName"))
            ->SetAsString(SeField(*Q, "PatientName"));
        cdsLines->FieldByName(QStringLiteral("TransactionDescription"))
            ->SetAsString(SeField(*Q, "TransactionDescription"));
        cdsLines->FieldByName(QStringLiteral("TransactionAmount"))
            ->SetAsString(BillingReportMoney(
                Q->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency()));
        cdsLines->FieldByName(QStringLiteral("SocialSecurity"))
            ->SetAsString(MaskedSocialSecurity(SeField(*Q, "SocialSecurity")));
        cdsLines->Post();
        if (SeField(*Q, "TransactionType") != QLatin1String("V"))
            continue;
        auto P = SeOpen(
            QStringLiteral("SELECT * FROM StatePrc\nWHERE VisitID = :VisitID\nAND "
                           "StatementID = :StatementID"),
            {{QStringLiteral("VisitID"), Q->FieldByName(QStringLiteral("DetailID"))->AsInteger()},
             {QStringLiteral("StatementID"), Options.StatementID}});
        for (; !P->Eof(); P->Next()) {
            cdsLines->Append();
            cdsLines->FieldByName(QStringLiteral("Kind"))->SetAsString(QStringLiteral("P"));
            cdsLines->FieldByName(QStringLiteral("ProcedureCode"))
                ->SetAsString(SeField(*P, "ProcedureCode"));
            cdsLines->FieldByName(QStringLiteral("ProcedureCodeName"))
                ->SetAsString(SeField(*P, "ProcedureCodeName"));
            cdsLines->Post();
        }
    }
    cdsLines->MergeChangeLog();
    cdsLines->First();
}

// ---- the employer invoice

TfrmStatementEmployerInvoice::TfrmStatementEmployerInvoice(TComponent *AOwner)
    : TfrmZOLTReport(AOwner) {
    SetName(QStringLiteral("frmStatementEmployerInvoice"));
    LoggingName = QStringLiteral("Employer Invoices");
    qrpReport->ReportTitle = SeText("Invoice");
    cdsInvoiceLines = new TMemDataSet(this);
    cdsInvoiceLines->SetName(QStringLiteral("cdsInvoiceLines"));
    for (const char *Field :
         {"TransactionDate", "TransactionDescription", "TransactionType", "PatientName",
          "SocialSecurity", "Street", "Street2", "CSZ", "EmployerID"})
        cdsInvoiceLines->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 120);
    for (const char *Field : {"LinkedTransactionID", "DetailID", "StatementID"})
        cdsInvoiceLines->FieldDefs().Add(QLatin1String(Field), TFieldType::ftInteger);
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
    R->BeforePrint = [this](TCustomQuickRep *Sender, bool &Print) {
        qrpReportBeforePrint(Sender, Print);
        FEmployerID.clear();
    };
    // One invoice per visit, on a new page: the office, the patient, the employer, the title.
    auto *Group = new TQRGroup(R);
    Group->SetName(QStringLiteral("grpInvoice"));
    Group->Expression = QStringLiteral("LinkedTransactionID");
    Group->Height = 2.55;
    Group->ForceNewPage = true;
    Group->BeforePrint = [this](TQRCustomBand *, bool &) {
        InvoiceTotal = Currency();
        // The employer of the current line, read again when it changes.
        const QString EmployerID = SeField(*cdsInvoiceLines, "EmployerID");
        if (EmployerID == FEmployerID)
            return;
        FEmployerID = EmployerID;
        FEmployer = {};
        auto Q =
            SeOpen(QStringLiteral("SELECT * FROM StateEmp\nWHERE StatementID = :StatementID AND "
                                  "EmployerID = :EmployerID"),
                   {{QStringLiteral("StatementID"),
                     cdsInvoiceLines->FieldByName(QStringLiteral("StatementID"))->AsInteger()},
                    {QStringLiteral("EmployerID"), EmployerID}});
        if (!Q->Eof())
            FEmployer = {SeField(*Q, "EmployerName"), SeField(*Q, "Street"), SeField(*Q, "Street2"),
                         StatementCityStateZip(SeField(*Q, "City"), SeField(*Q, "State"),
                                               SeField(*Q, "Zipcode"))};
    };
    SeAddOfficeBlock(Group, FOffice);
    SeNewLabel(Group, QStringLiteral("lblTitle"), SeText("Invoice"), 5.0, 0.0, 2.5, true)
        ->Font()
        ->SetSize(16);
    SeNewLabel(Group, QStringLiteral("lblPatient"), SeText("Patient"), 0.0, 1.0, 3.4, true);
    const auto Line = [this](const char *Name) {
        return [this, Name] { return SeField(*cdsInvoiceLines, Name); };
    };
    SeNewText(Group, QStringLiteral("txtPatientName"), 0.0, 1.2, 3.4, Line("PatientName"));
    SeNewText(Group, QStringLiteral("txtSocialSecurity"), 0.0, 1.38, 3.4,
              [this] { return MaskedSocialSecurity(SeField(*cdsInvoiceLines, "SocialSecurity")); });
    for (int i = 0; i < 3; ++i)
        SeNewText(Group, QStringLiteral("txtPatientLine%1").arg(i + 1), 0.0, 1.56 + i * 0.18, 3.4,
                  [this, i] {
                      return SeBlock({SeField(*cdsInvoiceLines, "Street"),
                                      SeField(*cdsInvoiceLines, "Street2"),
                                      SeField(*cdsInvoiceLines, "CSZ")})[std::size_t(i)];
                  });
    SeNewLabel(Group, QStringLiteral("lblEmployer"), SeText("Employer"), 4.0, 1.0, 3.4, true);
    SeNewText(Group, QStringLiteral("txtEmployerName"), 4.0, 1.2, 3.4,
              [this] { return FEmployer.Name; });
    for (int i = 0; i < 3; ++i)
        SeNewText(Group, QStringLiteral("txtEmployerLine%1").arg(i + 1), 4.0, 1.38 + i * 0.18, 3.4,
                  [this, i] {
                      return SeBlock({FEmployer.Street, FEmployer.Street2,
                                      FEmployer.CityStateZip})[std::size_t(i)];
                  });
    SeNewLabel(Group, QStringLiteral("lblDateCaption"), SeText("Date"), 0.0, 2.3, 0.9, true);
    SeNewLabel(Group, QStringLiteral("lblAmountCaption"), SeText("Amount"), 0.95, 2.3, 0.95, true)
        ->Alignment = TAlignment::taRightJustify;
    SeNewLabel(Group, QStringLiteral("lblDescriptionCaption"), SeText("Description"), 2.1, 2.3, 5.0,
               true);
    SeAddFoldMarks(Group, R);

    TQRBand *Detail = SeNewBand(R, QStringLiteral("bndDetail"), TQRBandType::rbDetail, 0.2);
    SeNewText(Detail, QStringLiteral("txtTransactionDate"), 0.0, 0.02, 0.9,
              Line("TransactionDate"));
    SeNewText(
        Detail, QStringLiteral("txtTransactionAmount"), 0.95, 0.02, 0.95,
        [this] {
            return BillingReportMoney(
                cdsInvoiceLines->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency());
        },
        true);
    SeNewText(Detail, QStringLiteral("txtTransactionDescription"), 2.1, 0.02, 5.3,
              Line("TransactionDescription"));
    Detail->BeforePrint = [this](TQRCustomBand *, bool &) {
        InvoiceTotal +=
            cdsInvoiceLines->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
    };

    auto *Procedures = new TQRSubDetail(R);
    Procedures->SetName(QStringLiteral("bndProcedures"));
    Procedures->DataSet = cdsProcedures;
    Procedures->Height = 0.18;
    Procedures->OnMasterRow = [this](TQRSubDetail *) { LoadProcedures(); };
    const auto Charge = [this](const char *Name) {
        return [this, Name] { return SeField(*cdsProcedures, Name); };
    };
    SeNewText(Procedures, QStringLiteral("txtProcedureCode"), 2.3, 0.02, 0.8,
              Charge("ProcedureCode"));
    // A long name wraps under itself rather than into the quantity.
    TQRCustomLabel *Name = SeNewText(Procedures, QStringLiteral("txtProcedureCodeName"), 3.15, 0.02,
                                     2.25, Charge("ProcedureCodeName"));
    Name->WordWrap = true;
    Name->AutoStretch = true;
    Procedures->Stretch = true;
    SeNewText(Procedures, QStringLiteral("txtQuantity"), 5.5, 0.02, 0.45, Charge("Quantity"), true);
    SeNewText(Procedures, QStringLiteral("txtPrice"), 6.0, 0.02, 0.7, Charge("Price"), true);
    SeNewText(Procedures, QStringLiteral("txtTotal"), 6.75, 0.02, 0.75, Charge("Total"), true);

    TQRBand *Footer =
        SeNewBand(R, QStringLiteral("bndInvoiceFooter"), TQRBandType::rbGroupFooter, 0.4);
    Group->FooterBand = Footer;
    SeNewLabel(Footer, QStringLiteral("lblTotal"), SeText("Total"), 0.0, 0.1, 0.5, true);
    SeNewText(
        Footer, QStringLiteral("txtInvoiceTotal"), 0.55, 0.1, 1.35,
        [this] { return BillingReportMoney(InvoiceTotal); }, true)
        ->Font()
        ->SetStyle(fsBold);
    SeBandColour(Footer);
}

void TfrmStatementEmployerInvoice::EmployerInvoices() {
    PrintReport(Options.Preview);
}

void TfrmStatementEmployerInvoice::OpenDatasets() {
    TfrmZOLTReport::OpenDatasets();
    auto Q = SeOpen(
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
    cdsInvoiceLines->EmptyDataSet();
    for (; !Q->Eof(); Q->Next()) {
        cdsInvoiceLines->Append();
        const auto Set = [this](const char *Field, const QString &Value) {
            cdsInvoiceLines->FieldByName(QLatin1String(Field))->SetAsString(Value);
        };
        Set("TransactionDate",
            SeDate(Q->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime()));
        for (const char *Field : {"TransactionDescription", "TransactionType", "PatientName",
                                  "SocialSecurity", "Street", "Street2"})
            Set(Field, SeField(*Q, Field));
        Set("CSZ", StatementCityStateZip(SeField(*Q, "City"), SeField(*Q, "State"),
                                         SeField(*Q, "Zipcode")));
        Set("EmployerID", SeField(*Q, "ID"));
        for (const char *Field : {"LinkedTransactionID", "DetailID", "StatementID"})
            cdsInvoiceLines->FieldByName(QLatin1String(Field))
                ->SetAsInteger(Q->FieldByName(QLatin1String(Field))->AsInteger());
        cdsInvoiceLines->FieldByName(QStringLiteral("TransactionAmount"))
            ->SetAsCurrency(Q->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency());
        cdsInvoiceLines->Post();
    }
    cdsInvoiceLines->MergeChangeLog();
    cdsInvoiceLines->First();
}

void TfrmStatementEmployerInvoice::LoadProcedures() {
    cdsProcedures->EmptyDataSet();
    if (SeField(*cdsInvoiceLines, "TransactionType") == QLatin1String("V")) {
        auto P =
            SeOpen(QStringLiteral("SELECT * FROM StatePrc\nWHERE VisitID = :VisitID\nAND "
                                  "StatementID = :StatementID"),
                   {{QStringLiteral("VisitID"),
                     cdsInvoiceLines->FieldByName(QStringLiteral("DetailID"))->AsInteger()},
                    {QStringLiteral("StatementID"),
                     cdsInvoiceLines->FieldByName(QStringLiteral("StatementID"))->AsInteger()}});
        for (; !P->Eof(); P->Next()) {
            cdsProcedures->Append();
            for (const char *Field : {"ProcedureCode", "ProcedureCodeName"})
                cdsProcedures->FieldByName(QLatin1String(Field))->SetAsString(SeField(*P, Field));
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

bool StatementsEmployer(const TStatementEmployerOptionSet &Options, QWidget *) {
    return SeStart<TfrmStatementEmployer>(Options, &TfrmStatementEmployer::StatementsEmployer);
}

bool EmployerInvoices(const TStatementEmployerInvoiceOptions &Options, QWidget *) {
    return SeStart<TfrmStatementEmployerInvoice>(Options,
                                                 &TfrmStatementEmployerInvoice::EmployerInvoices);
}
