/*
 * Prints or previews one prepared set of patient statements, or a receipt. StatementPatients makes
 * a shared keeper for the set, and RunStatement creates the form, gives it options and keeper, and
 * calls Execute. Execute reads the set into memory, then the report engine steps FRow through
 * FLines while band callbacks take their text from the current line and statement. The bands are
 * built once in the constructor; office settings and options later switch or move parts of them.
 * Sets that are not group sets are deleted when the last keeper reference goes.
 */
#include "uStatement.h"

#include "DiagnosisCodeLib.h"
#include "KVSvrBilling_Intf.h"
#include "uKelvaAppGlobals.h"
#include "uOfficeData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTReport.h"
#include "uZOLTSearchInclude.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "Report/QuickRpt.h"
#include "Report/frxRichView.h"
#include "RichText/RVNative.h"
#include "RichText/RVRtf.h"
#include "RichText/RVStyle.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTextDocument>

#include <limits>
#include <memory>
#include <vector>

// Named: the unit shares a unity batch with the other statement units.
namespace uStatementPrint {

QString StText(const char *Source) {
    return QCoreApplication::translate("uStatement", Source);
}

// The part after the semicolon formats negative amounts: 1234.5 gives $1,234.50 and -1234.5 gives
// ($1,234.50).
const QString rs_CurrencyFormat = QStringLiteral("$#,##0.00;($#,##0.00)");
const QString rs_DateFormat = QStringLiteral("mm/dd/yyyy");
// The statement options window's class, which message 64 goes to.
const QString StatementOptionsClass = QStringLiteral("TfrmStatementOptions");
constexpr int StatementBatchPrintedMessage = 64;

QString Money(Currency Value) {
    return FormatCurr(rs_CurrencyFormat, Value);
}

// A zero date value stands for no date and prints as blank, not as the calendar's day zero.
QString DateText(TDateTime Value) {
    return Value.Value() == 0 ? QString() : FormatDateTime(rs_DateFormat, Value);
}

// A missing field counts as false, and so does any text other than exactly "T", lower case "t"
// included.
bool IsTrue(TField *Field) {
    return Field && Field->AsString() == QLatin1String("T");
}

// Rich text as stored (the native form or RTF), plain text otherwise.
void LoadRichText(QTextDocument &Doc, TRVStyle &Style, const QByteArray &Data) {
    // The format is told from the data itself. Bytes that neither test recognises are read as
    // UTF-8 text, so they are shown as they are.
    if (IsRVF(Data))
        LoadRVF(Doc, Style, Data);
    else if (IsRTF(Data))
        LoadRTF(Doc, Style, Data);
    else
        Doc.setPlainText(QString::fromUtf8(Data));
}

bool IsEmptyText(const QTextDocument &Doc) {
    return Doc.toPlainText().trimmed().isEmpty();
}

// A rich text with its style, reused from one statement to the next. Load drops the former content
// first, so loading an empty array blanks it. Empty is also set for text that is only white space,
// and the callers use it to leave the text out.
struct TRichText {
    std::unique_ptr<QTextDocument> Doc = std::make_unique<QTextDocument>();
    TRVStyle Style;
    bool Empty = true;
    void Load(const QByteArray &Data) {
        Doc->clear();
        if (!Data.isEmpty())
            LoadRichText(*Doc, Style, Data);
        Empty = Data.isEmpty() || IsEmptyText(*Doc);
    }
};

// The billing history service on the session's channel.
class TBillingHistorySvcClient : public TZOLTROSvcClientDataModule {
public:
    TInterfacePtr<IBillingHistorySvc> BillingHistorySvc() const {
        return Svc<IBillingHistorySvc>();
    }
};

class TStatementSvcClient : public TZOLTROSvcClientDataModule {
public:
    TInterfacePtr<IStatementSvc> StatementSvc() const { return Svc<IStatementSvc>(); }
};

// One statement of the set (a StatePat row).
struct TStatementRow {
    // Links the statement to its StateDet lines in LoadLines, and is what prints as the account
    // number.
    int ResponsiblePatientID = 0;
    int StatementCount = 0;
    QString MailingName;
    QString Street;
    QString Street2;
    QString CSZ;
    Currency PatientBalance;
    Currency InsuranceBalance;
    // Amounts by age from youngest to oldest. The index matches FDunning and the captions of the
    // aging boxes, so the three have to keep one order.
    Currency Aging[5];
    TDateTime LastPatientPaymentDate;
    // False for a missing or zero payment date. LastPatientPaymentDate means something only while
    // this is true.
    bool HasPayment = false;
};

// One printed line (a StateDet row).
struct TLineRow {
    int Statement = 0;  // index into the statements
    bool Empty = false; // a statement without lines still prints its page
    // Lines of a statement with the same OrderID form one group with its own balance. A payment
    // line with a negative one gets the plain "Balance:" caption.
    int OrderID = 0;
    int PatientID = 0;
    // Finds the insurance remarks of a payment line in FRemarks; zero and negative values are not
    // looked up.
    int TransactionID = 0;
    // Matched against VisitID when a visit line's diagnoses and procedures are looked up.
    int DetailID = 0;
    TDateTime TransactionDate;
    QString TransactionType;
    QString TransactionDescription;
    QString PatientName;
    Currency TransactionAmount;
    // Holds back the diagnoses and procedures of a visit line; the line itself still prints.
    bool Private = false;
};

struct TDiagnosisRow {
    // The position of the diagnosis, which prints as a letter. The row with slot 1 also carries
    // the "Diagnosis" caption.
    int Slot = 0;
    QString Code;
    QString Name;
};

// A column of a line: its caption and where it stands.
struct TColumn {
    const char *Field;
    const char *Caption;
    double Left;
    double Width;
    bool Right;
};

struct TProcedureRow {
    QString Code;
    QString Name;
    QString Diagnosis;
    double Quantity = 0;
    Currency Price;
    Currency Total;
};

// Without the application globals a fixed colour is used, so the report can be built in their
// absence.
std::int32_t BandColor() {
    const TKelvaAppGlobals *Globals = KelvaAppGlobals();
    return Globals ? Globals->BandColor : 13816530;
}

// An individual or receipt set lives as long as its print: it goes when the last holder lets
// go, the report or a preview window that can still print it.
struct TStatementSetKeeper {
    int StatementID = 0;
    bool Delete = false;
    ~TStatementSetKeeper() {
        // Group sets come with Delete false and are left alone.
        if (!Delete)
            return;
        // Destructors are noexcept by default, so an exception from the service call that got out
        // of here would end the program. The call therefore runs inside Guarded.
        Guarded([this] {
            const TZOLTSearchWaitCursor Hourglass;
            const TStatementSvcClient Client;
            Client.StatementSvc()->DeleteStatementData(StatementID);
        });
    }
};

// Declared ahead because the preview's print request, defined with the form, starts a new run
// through it.
bool RunStatement(const TStatementPatientOptionSet &Options, QWidget *Parent,
                  std::shared_ptr<TStatementSetKeeper> Keeper);

// The printed patient statement (or receipt) of one statement set.
class TfrmStatement : public TfrmZOLTReport {
    KV_CLASS(TfrmStatement, TfrmZOLTReport)

public:
    explicit TfrmStatement(TComponent *AOwner);
    ~TfrmStatement() override;

    void OpenDatasets() override;
    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    std::function<void()> PreviewPrintRequest() override;

    // The job now: the preview, or the printer options and the print, then the billing history
    // and the printed mark of what printed. True when shown or printed and recorded; errors
    // pass on, a cancel answers false.
    bool Execute(QWidget *Parent);

    // Has to be filled before Execute, since the queries, the layout switches and the print
    // callbacks read it.
    TStatementPatientOptionSet OptionSet;
    // Shared with the print request given to the preview, so the set can outlive this form.
    std::shared_ptr<TStatementSetKeeper> SetKeeper;

    TQRBand *bndPageHeader = nullptr;
    TQRGroup *grpStatement = nullptr;
    TQRBand *bndPatientGroupFooter = nullptr;
    TQRChildBand *bndMessage = nullptr;
    TQRGroup *grpOrder = nullptr;
    TQRBand *bndOrderFooter = nullptr;
    TQRBand *bndDetail = nullptr;
    TQRSubDetail *subDiagnosis = nullptr;
    TQRSubDetail *subProcedureCaption = nullptr;
    TQRSubDetail *subProcedures = nullptr;
    TQRSubDetail *subRemarks = nullptr;

private:
    void BuildPageHeader();
    void BuildStatementHeader();
    void BuildLines();
    void BuildFooters();
    TQRCustomLabel *Text(TQRCustomBand *Band, const QString &Name, double Left, double Top,
                         double Width, std::function<QString()> Value, double Size = 0);
    TQRLabel *Label(TQRCustomBand *Band, const QString &Name, const QString &Caption, double Left,
                    double Top, double Width, double Size = 0);
    TQRShape *Box(TQRCustomBand *Band, const QString &Name, double Left, double Top, double Width,
                  double Height, bool Tagged = false);
    void LoadStatements();
    void LoadLines();
    void ApplyOffice();
    void PageHeaderBeforePrint();
    void StatementHeaderBeforePrint();
    void DetailBeforePrint();
    void StatementFooterBeforePrint();
    void RecordPrinted();
    bool Receipt() const { return OptionSet.StatementType == TStatementType::stReceipt; }
    // There is no range check: FCurrent is valid as long as FStatements has a row, and Execute
    // stops before any output when it has none.
    const TStatementRow &Current() const { return FStatements[std::size_t(FCurrent)]; }
    // Null before the first row and after the last. Footers and page headers can run in the second
    // state, so callers there need the check.
    const TLineRow *Line() const {
        return FRow >= 0 && FRow < int(FLines.size()) ? &FLines[std::size_t(FRow)] : nullptr;
    }

    // The data of the set, read once.
    std::vector<TStatementRow> FStatements;
    // The lines of the whole set, placed one statement after another in the order of FStatements.
    // Grouping works by change of value, so lines of one group have to stay adjacent.
    std::vector<TLineRow> FLines;
    QHash<int, QList<TDiagnosisRow>> FDiagnoses;
    // Keyed by VisitID like FDiagnoses, and looked up with a line's DetailID.
    QHash<int, QList<TProcedureRow>> FProcedures;
    QHash<int, QStringList> FRemarks;
    bool FShowDiagnosis = false;
    bool FShowProcedures = false;
    bool FShowAging = false;
    // Days since the last patient payment up to and including this number print no dunning text.
    int FSuppressDunningDays = 0;
    QByteArray FDunning[5];
    TRichText FStatementMessage;
    TRichText FDunningText;
    QString FPhone;
    bool FOfficeStreet2 = true;

    // The sub-detail rows of the current line.
    TMemDataSet *cdsDiagnosis = nullptr;
    TMemDataSet *cdsProcedures = nullptr;
    TMemDataSet *cdsRemarks = nullptr;

    // Running state of a generation.
    int FRow = -1;
    // Index of the statement being printed. The statement header sets it, and it stays behind
    // while FRow already points to the next statement's first line, so the footer still shows the
    // right balances.
    int FCurrent = 0;
    // True from the end of a statement's last band until the next statement header. The page
    // header uses it to tell whom a new page belongs to.
    bool FStatementDone = true;
    int FPageNumber = 1;
    // The statement of the latest page header, -1 before the first page. A change restarts the
    // page number.
    int FPageStatement = -1;
    // Running sum of the current order group: zeroed by the group header, added to by the detail
    // band and printed by the group footer. Lines of 120.00 and -50.00 print a balance of 70.00.
    Currency FVisitBalance;
    QString FBalanceCaption;
    // True until the first order group of a statement has begun, so that no gap is printed
    // directly under the column captions.
    bool FFirstGroup = true;
    bool FBoldLine = false;

    // Elements the office and the options switch.
    QList<TQRPrintable *> FCardBlock;
    QList<TQRPrintable *> FCvv;
    // One list per card kind, in the order Visa, Mastercard, American Express, Discover.
    // ApplyOffice walks its setting names in the same order.
    QList<TQRPrintable *> FCards[4];
    QList<TQRPrintable *> FPaymentBox;
    QList<TQRPrintable *> FAging;
    TQRCustomLabel *txtPayable = nullptr;
    TQRCustomLabel *txtOfficeStreet2 = nullptr;
    TQRCustomLabel *txtOfficeCSZ = nullptr;
    TQRCustomLabel *txtOfficePhone = nullptr;
    TQRCustomLabel *txtStreet2 = nullptr;
    TQRCustomLabel *txtCSZ = nullptr;
    TQRShape *shpBalance = nullptr;
    TQRCustomLabel *lblBalance = nullptr;
    TQRCustomLabel *txtBalance = nullptr;
    TQRItemsPrintable *rtfDunning = nullptr;
    TQRItemsPrintable *rtfMessage = nullptr;
    QList<TQRCustomLabel *> FLineTexts;
    QString FOfficeName, FOfficeStreet, FOfficeStreet2Text, FOfficeCSZ;
};

KV_DEFINE_CLASS(TfrmStatement, TfrmZOLTReport)

TfrmStatement::TfrmStatement(TComponent *AOwner)
    : TfrmZOLTReport(AOwner) {
    SetCaption(StText("Statement"));
    LoggingName = QStringLiteral("Statement");
    qrpReport->ReportTitle = StText("Statement");
    qrpReport->Options = FirstPageHeader | LastPageFooter;
    qrpReport->PrintIfEmpty = false;
    // FRow starts at -1 and is raised before the test. With three lines the calls give rows 0, 1
    // and 2, and the fourth answers false with FRow at 3, where Line() is null.
    qrpReport->OnNeedData = [this](TObject *, bool &More) {
        ++FRow;
        More = FRow < int(FLines.size());
    };

    // Creates an in-memory table owned by the form. String fields get a length of 120; the other
    // types take 0 because their size is fixed.
    const auto Table = [this](const QString &Name,
                              const QList<QPair<const char *, TFieldType>> &F) {
        auto *Data = new TMemDataSet(this);
        Data->SetName(Name);
        for (const auto &[FieldName, Type] : F)
            Data->FieldDefs().Add(QLatin1String(FieldName), Type,
                                  Type == TFieldType::ftString ? 120 : 0);
        Data->CreateDataSet();
        return Data;
    };
    cdsDiagnosis =
        Table(QStringLiteral("cdsDiagnosis"), {{"OrderID", TFieldType::ftInteger},
                                               {"DiagnosisCode", TFieldType::ftString},
                                               {"DiagnosisCodeName", TFieldType::ftString}});
    cdsProcedures =
        Table(QStringLiteral("cdsProcedures"), {{"ProcedureCode", TFieldType::ftString},
                                                {"ProcedureCodeName", TFieldType::ftString},
                                                {"Diagnosis", TFieldType::ftString},
                                                {"Quantity", TFieldType::ftFloat},
                                                {"Price", TFieldType::ftCurrency},
                                                {"Total", TFieldType::ftCurrency}});
    cdsRemarks = Table(QStringLiteral("cdsRemarks"), {{"InsReasonName", TFieldType::ftString}});

    // The order matters: BuildLines takes pointers to the three tables above, and BuildFooters
    // attaches its bands to the groups made by BuildStatementHeader and BuildLines.
    BuildPageHeader();
    BuildStatementHeader();
    BuildLines();
    BuildFooters();
}

TfrmStatement::~TfrmStatement() = default;

TQRCustomLabel *TfrmStatement::Text(TQRCustomBand *Band, const QString &Name, double Left,
                                    double Top, double Width, std::function<QString()> Value,
                                    double Size) {
    // The label is made with an empty caption and asks Value for its text as it prints. One label
    // can so serve all lines and statements, since the callback reads the running state at that
    // moment.
    TQRLabel *Result = Label(Band, Name, QString(), Left, Top, Width, Size);
    Result->OnPrint = [Value = std::move(Value)](TQRCustomLabel *, QString &Printed) {
        Printed = Value();
    };
    return Result;
}

TQRLabel *TfrmStatement::Label(TQRCustomBand *Band, const QString &Name, const QString &Caption,
                               double Left, double Top, double Width, double Size) {
    auto *Result = new TQRLabel(Band);
    Result->SetName(Name);
    Result->Caption = Caption;
    Result->Left = Left;
    Result->Top = Top;
    Result->Width = Width;
    Result->Height = 0.17;
    // A size of 0 leaves the label's font size as it is.
    if (Size > 0)
        Result->Font()->SetSize(Size);
    return Result;
}

TQRShape *TfrmStatement::Box(TQRCustomBand *Band, const QString &Name, double Left, double Top,
                             double Width, double Height, bool Tagged) {
    auto *Result = new TQRShape(Band);
    Result->SetName(Name);
    Result->Left = Left;
    Result->Top = Top;
    Result->Width = Width;
    Result->Height = Height;
    // A tagged box is filled with the band colour, as behind the column and aging captions.
    if (Tagged) {
        Result->Filled = true;
        Result->BrushColor = BandColor();
    }
    return Result;
}

void TfrmStatement::BuildPageHeader() {
    bndPageHeader = new TQRBand(qrpReport);
    bndPageHeader->SetName(QStringLiteral("bndPageHeader"));
    bndPageHeader->BandType = TQRBandType::rbPageHeader;
    bndPageHeader->Height = 1.3;
    bndPageHeader->BeforePrint = [this](TQRCustomBand *, bool &) { PageHeaderBeforePrint(); };

    Text(
        bndPageHeader, QStringLiteral("txtOfficeName"), 0, 0, 4.2, [this] { return FOfficeName; },
        12)
        ->Font()
        ->SetStyle(fsBold);
    Text(bndPageHeader, QStringLiteral("txtOfficeStreet"), 0, 0.24, 4.2,
         [this] { return FOfficeStreet; });
    txtOfficeStreet2 = Text(bndPageHeader, QStringLiteral("txtOfficeStreet2"), 0, 0.41, 4.2,
                            [this] { return FOfficeStreet2Text; });
    txtOfficeCSZ = Text(bndPageHeader, QStringLiteral("txtOfficeCSZ"), 0, 0.58, 4.2,
                        [this] { return FOfficeCSZ; });
    txtOfficePhone = Text(bndPageHeader, QStringLiteral("txtOfficePhone"), 0, 0.75, 4.2,
                          [this] { return FPhone; });

    Text(
        bndPageHeader, QStringLiteral("lblTitle"), 4.6, 0, 2.9,
        [this] { return Receipt() ? StText("Receipt") : StText("Statement"); }, 16)
        ->Font()
        ->SetStyle(fsBold);
    Box(bndPageHeader, QStringLiteral("shpInfo"), 4.6, 0.36, 2.9, 0.78);
    Text(bndPageHeader, QStringLiteral("lblStatementDate"), 4.68, 0.4, 1.4, [this] {
        return (Receipt() ? StText("Receipt") : StText("Statement")) + StText(" Date");
    });
    Text(bndPageHeader, QStringLiteral("txtStatementDate"), 6.1, 0.4, 1.35, [] {
        return DateText(Date());
    })->Alignment = TAlignment::taRightJustify;
    Label(bndPageHeader, QStringLiteral("lblDueDate"), StText("Due Date"), 4.68, 0.58, 1.4);
    Text(bndPageHeader, QStringLiteral("txtDueDate"), 6.1, 0.58, 1.35, [this] {
        // A due date of zero counts as not given and prints "On Receipt".
        return OptionSet.DueDate.Value() != 0 ? DateText(OptionSet.DueDate) : StText("On Receipt");
    })->Alignment = TAlignment::taRightJustify;
    Label(bndPageHeader, QStringLiteral("lblPageNumber"), StText("Page Number"), 4.68, 0.76, 1.4);
    Text(bndPageHeader, QStringLiteral("txtPageNumber"), 6.1, 0.76, 1.35, [this] {
        // Printing this label is what advances the page number, so it may be printed once per page
        // and no other callback may use the post-increment. PageHeaderBeforePrint sets it back to
        // 1 for a new statement.
        return QString::number(FPageNumber++);
    })->Alignment = TAlignment::taRightJustify;
    Label(bndPageHeader, QStringLiteral("lblAccountNumber"), StText("Account Number"), 4.68, 0.94,
          1.4);
    Text(bndPageHeader, QStringLiteral("txtAccountNumber"), 6.1, 0.94, 1.35, [this] {
        // Uses the page's statement instead of FCurrent: on a statement's first page the page
        // header can print before the statement header has moved FCurrent on.
        return FPageStatement < 0
                   ? QString()
                   : QString::number(FStatements[std::size_t(FPageStatement)].ResponsiblePatientID);
    })->Alignment = TAlignment::taRightJustify;

    // Fold marks at a third and two thirds of the paper, in the left margin.
    const double Length = qrpReport->Page()->Length();
    for (int i = 1; i <= 2; ++i) {
        auto *Mark = new TQRShape(bndPageHeader);
        Mark->SetName(QStringLiteral("shpFold%1").arg(i));
        Mark->Shape = TQRShapeType::qrsHorLine;
        // A negative position places the mark left of the print area, within the margin.
        Mark->Left = -0.45;
        Mark->Width = 0.25;
        Mark->Height = 0.02;
        // The fold is measured from the paper's edge but Top counts from the top margin, so the
        // margin is taken off, and 0.01 more to centre the 0.02 high mark. With a length of 11 and
        // a top margin of 0.5 the marks stand at about 3.16 and 6.82.
        Mark->Top = Length * i / 3 - qrpReport->Page()->TopMargin - 0.01;
    }
}

void TfrmStatement::BuildStatementHeader() {
    grpStatement = new TQRGroup(qrpReport);
    grpStatement->SetName(QStringLiteral("bndPatientGroupHeader"));
    grpStatement->ForceNewPage = true;
    grpStatement->Height = 2.55;
    // The statement's index is the group key, so a change of index starts a new statement, and
    // ForceNewPage puts it on a page of its own.
    grpStatement->OnGetValue = [this](TQRGroup *) {
        const TLineRow *L = Line();
        return L ? QString::number(L->Statement) : QString();
    };
    grpStatement->BeforePrint = [this](TQRCustomBand *, bool &) { StatementHeaderBeforePrint(); };
    TQRGroup *B = grpStatement;

    Text(B, QStringLiteral("txtMailingName"), 0.5, 0.35, 3.3,
         [this] { return Current().MailingName; });
    Text(B, QStringLiteral("txtStreet"), 0.5, 0.52, 3.3, [this] { return Current().Street; });
    txtStreet2 =
        Text(B, QStringLiteral("txtStreet2"), 0.5, 0.69, 3.3, [this] { return Current().Street2; });
    txtCSZ = Text(B, QStringLiteral("txtCSZ"), 0.5, 0.86, 3.3, [this] { return Current().CSZ; });

    // What the patient sends back.
    FPaymentBox << Label(B, QStringLiteral("lblPaymentAmount"), StText("Payment Amount"), 0.5, 1.28,
                         1.3)
                << Box(B, QStringLiteral("shpPaymentAmount"), 1.85, 1.22, 1.7, 0.3);
    txtPayable = Text(B, QStringLiteral("txtPayable"), 0.5, 1.62, 3.3, [this] {
        // PayableTo is read at print time. qrpReportBeforePrint disables the whole line when it is
        // empty, so the phrase doesn't print without a name.
        return StText("Please make checks payable to: ") + OptionSet.PayableTo;
    });
    txtPayable->WordWrap = true;
    txtPayable->AutoStretch = true;

    FCardBlock << Box(B, QStringLiteral("shpCardBlock"), 4.0, 0.0, 3.5, 1.95);
    TQRLabel *Caption =
        Label(B, QStringLiteral("lblCardCaption"),
              StText("IF PAYING BY CREDIT CARD, FILL OUT BELOW"), 4.08, 0.05, 3.35, 8);
    Caption->Font()->SetStyle(fsBold);
    FCardBlock << Caption;
    const char *Cards[] = {"Visa", "Mastercard", "American Express", "Discover"};
    const double CardLeft[] = {4.08, 4.7, 5.58, 6.75};
    for (int i = 0; i < 4; ++i) {
        auto *Check = new TQRCheckBox(B);
        Check->SetName(QStringLiteral("chkCard%1").arg(i + 1));
        Check->Left = CardLeft[i];
        Check->Top = 0.27;
        Check->Width = Check->Height = 0.12;
        // The check box and its label go into one list so that a card the office doesn't accept
        // disappears as a whole.
        FCards[i] << Check
                  << Label(B, QStringLiteral("lblCard%1").arg(i + 1), StText(Cards[i]),
                           CardLeft[i] + 0.16, 0.25, 1.1, 8);
    }
    // Makes a caption with an empty box 0.15 below it, and returns both so that the caller can add
    // them to the list that switches them.
    const auto Field = [&](const QString &Name, const char *Caption, double Left, double Top,
                           double Width) {
        QList<TQRPrintable *> Parts;
        Parts << Label(B, QStringLiteral("lbl") + Name, StText(Caption), Left, Top, Width, 8)
              << Box(B, QStringLiteral("shp") + Name, Left, Top + 0.15, Width, 0.22);
        return Parts;
    };
    FCardBlock << Field(QStringLiteral("CardNumber"), "Card Number", 4.08, 0.45, 3.34)
               << Field(QStringLiteral("ExpDate"), "Exp. Date", 4.08, 0.86, 1.0)
               << Field(QStringLiteral("CardAmount"), "Amount", 5.2, 0.86, 1.3)
               << Field(QStringLiteral("Signature"), "Signature", 4.08, 1.27, 3.34);
    // Kept out of FCardBlock because these parts need two conditions: cards are accepted and the
    // office asks for the code.
    FCvv << Field(QStringLiteral("CVV"), "CVV*", 6.62, 0.86, 0.8);
    FCvv << Label(B, QStringLiteral("lblCVVInfo"),
                  StText("*CVV is the 3 or 4 digit security code on the back of the credit card"),
                  4.08, 1.72, 3.4, 7);

    // Column captions on the band colour.
    Box(B, QStringLiteral("shpColumns"), 0, 2.3, 7.5, 0.22, true)->PenWidth = 0;
    const TColumn Columns[] = {{"Date", "Date", 0.05, 0.8, false},
                               {"Patient", "Patient", 0.9, 1.6, false},
                               {"Description", "Description", 2.6, 3.6, false},
                               {"Amount", "Amount", 6.4, 1.05, true}};
    for (const auto &C : Columns) {
        TQRLabel *L = Label(B, QStringLiteral("lblColumn") + QLatin1String(C.Field),
                            StText(C.Caption), C.Left, 2.32, C.Width);
        L->Font()->SetStyle(fsBold);
        if (C.Right)
            L->Alignment = TAlignment::taRightJustify;
    }
}

void TfrmStatement::BuildLines() {
    grpOrder = new TQRGroup(qrpReport);
    grpOrder->SetName(QStringLiteral("bndOrderGroupHeader"));
    grpOrder->Height = 0.06;
    // The key joins statement and order. If statement 0 ends with order 7 and statement 1 begins
    // with order 7, the keys "0/7" and "1/7" still differ and the balances stay apart.
    grpOrder->OnGetValue = [this](TQRGroup *) {
        const TLineRow *L = Line();
        return L ? QStringLiteral("%1/%2").arg(L->Statement).arg(L->OrderID) : QString();
    };
    grpOrder->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        // The callback runs for the first group too, although the band is then not printed, so the
        // balance is zeroed at the start of each group.
        FVisitBalance = Currency();
        Print = !FFirstGroup;
        FFirstGroup = false;
    };

    bndDetail = new TQRBand(qrpReport);
    bndDetail->SetName(QStringLiteral("subStatementDetails"));
    bndDetail->Height = 0.19;
    bndDetail->Stretch = true;
    bndDetail->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        // Called before Print is decided, because it adds the line to the balance, picks the
        // caption and sets the font. The placeholder of a statement without lines prints no
        // detail, yet brings out its header and footer.
        DetailBeforePrint();
        Print = Line() && !Line()->Empty;
    };
    FLineTexts << Text(bndDetail, QStringLiteral("txtTransactionDate"), 0.05, 0.01, 0.8,
                       [this] { return DateText(Line()->TransactionDate); })
               << Text(bndDetail, QStringLiteral("txtPatientName"), 0.9, 0.01, 1.65,
                       [this] { return Line()->PatientName; })
               << Text(bndDetail, QStringLiteral("txtTransactionDescription"), 2.6, 0.01, 3.75,
                       [this] { return Line()->TransactionDescription; });
    FLineTexts.last()->WordWrap = true;
    FLineTexts.last()->AutoStretch = true;
    TQRCustomLabel *Amount = Text(bndDetail, QStringLiteral("txtTransactionAmount"), 6.4, 0.01,
                                  1.05, [this] { return Money(Line()->TransactionAmount); });
    Amount->Alignment = TAlignment::taRightJustify;
    FLineTexts << Amount;

    const auto Sub = [this](const QString &Name, TDataSet *Data) {
        auto *Band = new TQRSubDetail(qrpReport);
        Band->SetName(Name);
        Band->DataSet = Data;
        Band->Height = 0.17;
        return Band;
    };
    // Returns a callback that reads the table's current record at print time. It keeps the bare
    // name pointer, so Name has to be a string literal or something else that lives as long as the
    // report.
    const auto Field = [](TDataSet *Data, const char *Name) {
        return [Data, Name] { return Data->FieldByName(QLatin1String(Name))->AsString(); };
    };
    subDiagnosis = Sub(QStringLiteral("subDiagnosis"), cdsDiagnosis);
    TQRCustomLabel *DiagnosisCaption = Text(
        subDiagnosis, QStringLiteral("lblDiagnosis"), 0.9, 0, 0.8,
        [] { return StText("Diagnosis"); }, 8);
    // The caption stands beside the first diagnosis only: slots 1, 2 and 3 print it once, next to
    // slot 1.
    DiagnosisCaption->BeforePrint = [this](TQRPrintable *, bool &Print) {
        Print = cdsDiagnosis->FieldByName(QStringLiteral("OrderID"))->AsInteger() == 1;
    };
    Text(
        subDiagnosis, QStringLiteral("txtDiagnosisSlot"), 1.75, 0, 0.2,
        [this] {
            return MapCountToLetter(
                cdsDiagnosis->FieldByName(QStringLiteral("OrderID"))->AsInteger());
        },
        8);
    Text(subDiagnosis, QStringLiteral("txtDiagnosisCode"), 2.0, 0, 0.8,
         Field(cdsDiagnosis, "DiagnosisCode"), 8);
    Text(subDiagnosis, QStringLiteral("txtDiagnosisCodeName"), 2.85, 0, 3.5,
         Field(cdsDiagnosis, "DiagnosisCodeName"), 8);

    // This band has no table of its own. Its BeforePrint below shows it when the line has
    // procedures, so the column captions don't stand over nothing.
    subProcedureCaption = Sub(QStringLiteral("subProcedureCaption"), nullptr);
    subProcedures = Sub(QStringLiteral("subProcedures"), cdsProcedures);
    const TColumn Columns[] = {{"ProcedureCode", "Code", 0.9, 0.65, false},
                               {"ProcedureCodeName", "Procedure", 1.6, 2.5, false},
                               {"Diagnosis", "Diagnosis", 4.15, 0.8, false},
                               {"Quantity", "Quantity", 4.95, 0.6, true},
                               {"Price", "Price", 5.6, 0.75, true},
                               {"Total", "Total", 6.4, 0.75, true}};
    for (const auto &C : Columns) {
        TQRLabel *Caption =
            Label(subProcedureCaption, QStringLiteral("lblProc") + QLatin1String(C.Field),
                  StText(C.Caption), C.Left, 0, C.Width, 8);
        Caption->Font()->SetStyle(fsBold);
        // QLatin1String keeps a pointer and no copy. The callback may hold it after Columns is
        // gone, because it points to a string literal.
        const QLatin1String Name(C.Field);
        TQRCustomLabel *Value = Text(
            subProcedures, QStringLiteral("txtProc") + Name, C.Left, 0, C.Width,
            [this, Name] {
                TField *F = cdsProcedures->FieldByName(Name);
                // The field type picks the format: currency as money, and the quantity without
                // needless decimals, so 2 prints as "2" and 2.5 as "2.5".
                if (F->DataType() == TFieldType::ftCurrency)
                    return Money(F->AsCurrency());
                if (F->DataType() == TFieldType::ftFloat)
                    return FormatFloat(QStringLiteral("0.##"), F->AsFloat());
                return F->AsString();
            },
            8);
        if (C.Right)
            Caption->Alignment = Value->Alignment = TAlignment::taRightJustify;
    }

    subRemarks = Sub(QStringLiteral("subRemarks"), cdsRemarks);
    Text(subRemarks, QStringLiteral("txtInsReasonName"), 2.75, 0, 3.6,
         Field(cdsRemarks, "InsReasonName"), 8)
        ->Font()
        ->SetStyle(fsItalic);

    // The sub-detail rows of the line, or none.
    subDiagnosis->OnMasterRow = [this](TQRSubDetail *) {
        // All three tables are filled here, in the callback of the first sub-detail, so the
        // procedure and remark bands after it find their rows ready.
        const TLineRow *L = Line();
        // Emptied before any test, so a line without details doesn't repeat the rows of the line
        // before it.
        cdsDiagnosis->EmptyDataSet();
        cdsProcedures->EmptyDataSet();
        cdsRemarks->EmptyDataSet();
        if (!L || L->Empty)
            return;
        // Diagnoses and procedures belong to visit lines that are not private; the set's two show
        // flags then decide on each kind separately.
        const bool Visit = L->TransactionType == QLatin1String("V") && !L->Private;
        // value() gives an empty list for a visit without diagnoses and adds no key to the hash.
        if (Visit && FShowDiagnosis)
            for (const TDiagnosisRow &D : FDiagnoses.value(L->DetailID)) {
                cdsDiagnosis->Append();
                cdsDiagnosis->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(D.Slot);
                cdsDiagnosis->FieldByName(QStringLiteral("DiagnosisCode"))->SetAsString(D.Code);
                cdsDiagnosis->FieldByName(QStringLiteral("DiagnosisCodeName"))->SetAsString(D.Name);
                cdsDiagnosis->Post();
            }
        if (Visit && FShowProcedures)
            for (const TProcedureRow &P : FProcedures.value(L->DetailID)) {
                cdsProcedures->Append();
                cdsProcedures->FieldByName(QStringLiteral("ProcedureCode"))->SetAsString(P.Code);
                cdsProcedures->FieldByName(QStringLiteral("ProcedureCodeName"))
                    ->SetAsString(P.Name);
                cdsProcedures->FieldByName(QStringLiteral("Diagnosis"))->SetAsString(P.Diagnosis);
                cdsProcedures->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(P.Quantity);
                cdsProcedures->FieldByName(QStringLiteral("Price"))->SetAsCurrency(P.Price);
                cdsProcedures->FieldByName(QStringLiteral("Total"))->SetAsCurrency(P.Total);
                cdsProcedures->Post();
            }
        // Remarks print under payment lines with a real transaction ID, whatever the show flags
        // say.
        if (L->TransactionType == QLatin1String("P") && L->TransactionID > 0)
            for (const QString &Remark : FRemarks.value(L->TransactionID)) {
                cdsRemarks->Append();
                cdsRemarks->FieldByName(QStringLiteral("InsReasonName"))->SetAsString(Remark);
                cdsRemarks->Post();
            }
    };
    subProcedureCaption->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        Print = !cdsProcedures->IsEmpty();
    };
}

void TfrmStatement::BuildFooters() {
    bndOrderFooter = new TQRBand(qrpReport);
    bndOrderFooter->SetName(QStringLiteral("bndOrderGroupFooter"));
    bndOrderFooter->BandType = TQRBandType::rbGroupFooter;
    bndOrderFooter->Height = 0.22;
    // Ties the footer to its group, so it prints as the order changes, while FVisitBalance still
    // holds that group's sum.
    grpOrder->FooterBand = bndOrderFooter;
    bndOrderFooter->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        // The caption is cleared at the start of a statement and set by its lines. A statement
        // with just the placeholder line keeps it empty and prints no balance row.
        Print = !FBalanceCaption.isEmpty();
    };
    TQRCustomLabel *Caption = Text(bndOrderFooter, QStringLiteral("txtBalanceCaption"), 4.6, 0.02,
                                   1.75, [this] { return FBalanceCaption; });
    Caption->Alignment = TAlignment::taRightJustify;
    Caption->Font()->SetStyle(fsBold);
    TQRCustomLabel *Value = Text(bndOrderFooter, QStringLiteral("txtVisitBalance"), 6.4, 0.02, 1.05,
                                 [this] { return Money(FVisitBalance); });
    Value->Alignment = TAlignment::taRightJustify;
    Value->Font()->SetStyle(fsBold);

    bndPatientGroupFooter = new TQRBand(qrpReport);
    bndPatientGroupFooter->SetName(QStringLiteral("bndPatientGroupFooter"));
    bndPatientGroupFooter->BandType = TQRBandType::rbGroupFooter;
    bndPatientGroupFooter->Height = 1.0;
    bndPatientGroupFooter->Stretch = true;
    grpStatement->FooterBand = bndPatientGroupFooter;
    bndPatientGroupFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        StatementFooterBeforePrint();
    };
    bndPatientGroupFooter->AfterPrint = [this](TQRCustomBand *, bool) {
        // Without a message the footer ends the statement. With one, the message band does, so a
        // page begun between the two still counts as the old statement's.
        if (!bndMessage->Enabled)
            FStatementDone = true;
    };
    TQRCustomBand *F = bndPatientGroupFooter;
    const char *Buckets[] = {"0 - 30", "31 - 60", "61 - 90", "90 - 120", "121+"};
    for (int i = 0; i < 5; ++i) {
        // Five columns of 0.95 end at 4.75, just left of the insurance and balance area that
        // begins at 4.85.
        const double Left = i * 0.95;
        FAging << Box(F, QStringLiteral("shpAgingCaption%1").arg(i + 1), Left, 0.1, 0.95, 0.2,
                      true);
        TQRLabel *L = Label(F, QStringLiteral("lblAging%1").arg(i + 1), StText(Buckets[i]), Left,
                            0.12, 0.95, 8);
        L->Alignment = TAlignment::taCenter;
        FAging << L << Box(F, QStringLiteral("shpAging%1").arg(i + 1), Left, 0.3, 0.95, 0.25);
        TQRCustomLabel *V = Text(
            F, QStringLiteral("txtAging%1").arg(i + 1), Left, 0.34, 0.9,
            [this, i] { return Money(Current().Aging[i]); }, 8);
        V->Alignment = TAlignment::taRightJustify;
        FAging << V;
    }
    Label(F, QStringLiteral("lblInsurance"), StText("Insurance"), 4.92, 0.0, 1.2, 8);
    Label(F, QStringLiteral("lblAmountPending"), StText("Amount Pending"), 4.92, 0.13, 1.2, 8);
    Text(F, QStringLiteral("txtInsuranceBalance"), 6.1, 0.07, 1.35, [this] {
        return Money(Current().InsuranceBalance);
    })->Alignment = TAlignment::taRightJustify;
    // Made at the position for a report without aging; qrpReportBeforePrint sets the top of the
    // box and its two labels anew for each run.
    shpBalance = Box(F, QStringLiteral("shpBalance"), 4.85, 0.542, 2.65, 0.3, true);
    lblBalance = Label(F, QStringLiteral("lblBalance"), StText("Balance"), 4.92, 0.583, 1.0);
    lblBalance->Font()->SetStyle(fsBold);
    txtBalance = Text(F, QStringLiteral("txtPatientBalance"), 5.95, 0.583, 1.5,
                      [this] { return Money(Current().PatientBalance); });
    txtBalance->Alignment = TAlignment::taRightJustify;
    txtBalance->Font()->SetStyle(fsBold);

    rtfDunning = new TQRItemsPrintable(F);
    rtfDunning->SetName(QStringLiteral("rtfDunning"));
    rtfDunning->Top = 0.92;
    rtfDunning->Width = 7.5;
    rtfDunning->Height = 0.05;
    rtfDunning->AutoStretch = true;
    // Lays out the text that StatementFooterBeforePrint chose for this statement. With no items
    // the area keeps its small base height, and with more it stretches the footer.
    rtfDunning->OnLayOut = [this](TRptUnit Width) {
        return FDunningText.Empty
                   ? QList<TRptItem>()
                   : RichTextToReportItems(*FDunningText.Doc, FDunningText.Style, Width);
    };

    bndMessage = new TQRChildBand(qrpReport);
    bndMessage->SetName(QStringLiteral("bndStatementMessage"));
    bndMessage->ParentBand = bndPatientGroupFooter;
    bndMessage->Height = 0.1;
    bndMessage->Stretch = true;
    bndMessage->AfterPrint = [this](TQRCustomBand *, bool) { FStatementDone = true; };
    rtfMessage = new TQRItemsPrintable(bndMessage);
    rtfMessage->SetName(QStringLiteral("rtfStatementMessage"));
    rtfMessage->Top = 0.05;
    rtfMessage->Width = 7.5;
    rtfMessage->Height = 0.05;
    rtfMessage->AutoStretch = true;
    // No test for empty text is needed here, because OpenDatasets disables the band when the
    // message is empty.
    rtfMessage->OnLayOut = [this](TRptUnit Width) {
        return RichTextToReportItems(*FStatementMessage.Doc, FStatementMessage.Style, Width);
    };
}

void TfrmStatement::OpenDatasets() {
    TfrmZOLTReport::OpenDatasets();
    TZOLTAbstractQuery Settings;
    Settings.SQL()->SetText(QStringLiteral("SELECT * FROM StateSet"));
    Settings.Open();
    // Returns the text as UTF-8 bytes for TRichText. A missing or null field gives an empty array,
    // which loads as no text.
    const auto Memo = [&Settings](const char *Name) {
        TField *F = Settings.FindField(QLatin1String(Name));
        return F && !F->IsNull() ? F->AsString().toUtf8() : QByteArray();
    };
    // Without a settings row the show flags stay false, the dunning texts stay empty and the phone
    // number comes from the office.
    if (!Settings.Eof()) {
        FShowDiagnosis = IsTrue(Settings.FindField(QStringLiteral("ShowDiagnosis")));
        FShowProcedures = IsTrue(Settings.FindField(QStringLiteral("ShowProcedures")));
        FShowAging = IsTrue(Settings.FindField(QStringLiteral("ShowPatientAging")));
        FSuppressDunningDays =
            Settings.FieldByName(QStringLiteral("SuppressDunningDays"))->AsInteger();
        const char *Dunning[] = {"Dunning030", "Dunning3160", "Dunning6190", "Dunning91120",
                                 "Dunning121Plus"};
        // The names run in the order of the aging amounts, so the bucket found in the footer picks
        // its text by the same index.
        for (int i = 0; i < 5; ++i)
            FDunning[i] = Memo(Dunning[i]);
        FPhone = Settings.FieldByName(QStringLiteral("PHONENUMBER"))->AsString().trimmed();
    }
    // A receipt prints the note from its options in the place where a statement prints the set's
    // message.
    FStatementMessage.Load(Receipt() ? OptionSet.Notes : Memo("StatementMessage"));
    bndMessage->Enabled = !FStatementMessage.Empty;
    // Runs after the settings are read, since it falls back to the office's phone number only if
    // the set gave none.
    ApplyOffice();
    // Has to come before LoadLines, which places the lines by walking FStatements.
    LoadStatements();
    LoadLines();
}

void TfrmStatement::ApplyOffice() {
    TdatOfficeData Office;
    const auto Value = [&Office](const char *Name) {
        TField *F = Office.qryOffice->FindField(QLatin1String(Name));
        return F ? F->AsString() : QString();
    };
    const auto Accepts = [&Value](const char *Name) { return Value(Name) == QLatin1String("T"); };
    FOfficeName = Office.GetOfficeName();
    FOfficeStreet = Value("Street");
    FOfficeStreet2Text = Value("Street2");
    FOfficeCSZ = Office.OfficeCSZ();
    // A number from the set takes precedence over the office's. Either one then goes through the
    // formatter when it is available.
    if (FPhone.isEmpty())
        FPhone = Value("PhoneNumber");
    const TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->FormatSettings)
        FPhone = Globals->FormatSettings->FormatPhoneNumber(FPhone, QString());

    // Without a second street line the city line and the phone move up one line each.
    FOfficeStreet2 = !FOfficeStreet2Text.trimmed().isEmpty();
    txtOfficeStreet2->Enabled = FOfficeStreet2;
    txtOfficeCSZ->Top = FOfficeStreet2 ? 0.58 : 0.41;
    txtOfficePhone->Top = FOfficeStreet2 ? 0.75 : 0.58;

    // A receipt asks for no payment, so it drops the card block, and the payment box below as
    // well, whatever the office accepts.
    const bool Cards = Accepts("AcceptCreditCards") && !Receipt();
    for (TQRPrintable *P : std::as_const(FCardBlock))
        P->Enabled = Cards;
    // These two loops narrow the card block further: the code field and the single cards need
    // Cards and their own office setting.
    for (TQRPrintable *P : std::as_const(FCvv))
        P->Enabled = Cards && Accepts("CVVREQUIRED");
    const char *Kinds[] = {"AcceptVisa", "AcceptMasterCard", "AcceptAmericanExpress",
                           "AcceptDiscover"};
    for (int i = 0; i < 4; ++i)
        for (TQRPrintable *P : std::as_const(FCards[i]))
            P->Enabled = Cards && Accepts(Kinds[i]);
    for (TQRPrintable *P : std::as_const(FPaymentBox))
        P->Enabled = !Receipt();
}

void TfrmStatement::LoadStatements() {
    TZOLTAbstractQuery Query;
    QString Sql = QStringLiteral("SELECT * FROM StatePat\nWHERE StatementID = :StatementID");
    // With a batch, only rows of that batch marked for printing are taken; with a batch ID of 0 or
    // less, the rows of the whole set.
    if (OptionSet.BatchID > 0)
        Sql += QStringLiteral("\nAND PrintStatement = 'T'\nAND StatementBatchID = :BatchID");
    Sql += QStringLiteral("\nORDER BY StatementCount");
    Query.SQL()->SetText(Sql);
    Query.ParamByName(QStringLiteral("StatementID"))->SetAsInteger(OptionSet.StatementID);
    // The parameter is bound under the same condition that put it into the SQL text; otherwise the
    // query has no such parameter.
    if (OptionSet.BatchID > 0)
        Query.ParamByName(QStringLiteral("BatchID"))->SetAsInteger(OptionSet.BatchID);
    Query.Open();
    FStatements.clear();
    const auto S = [&Query](const char *Name) {
        return Query.FieldByName(QLatin1String(Name))->AsString();
    };
    const char *Aging[] = {"Aging030", "Aging3160", "Aging6190", "Aging91120", "Aging121Plus"};
    for (; !Query.Eof(); Query.Next()) {
        TStatementRow Row;
        Row.ResponsiblePatientID =
            Query.FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
        Row.StatementCount = Query.FieldByName(QStringLiteral("StatementCount"))->AsInteger();
        // Blank parts are left out before joining, so a missing middle name doesn't leave two
        // spaces between the others.
        QStringList Name;
        for (const char *Part : {"FirstName", "MiddleName", "LastName"})
            if (!S(Part).trimmed().isEmpty())
                Name << S(Part).trimmed();
        Row.MailingName = Name.join(u' ');
        Row.Street = S("Street");
        Row.Street2 = S("Street2");
        Row.CSZ = ZOLTLib::BuildCSZ(S("City"), S("State"),
                                    TdatOfficeData::FormatZipcode(S("Zipcode").trimmed()));
        Row.PatientBalance = Query.FieldByName(QStringLiteral("PatientBalance"))->AsCurrency();
        Row.InsuranceBalance = Query.FieldByName(QStringLiteral("InsuranceBalance"))->AsCurrency();
        for (int i = 0; i < 5; ++i)
            Row.Aging[i] = Query.FieldByName(QLatin1String(Aging[i]))->AsCurrency();
        TField *Paid = Query.FieldByName(QStringLiteral("LastPatientPaymentDate"));
        // A null field and a zero date both count as no payment, which the dunning rule treats as
        // an unlimited number of days.
        Row.HasPayment = !Paid->IsNull() && Paid->AsDateTime().Value() != 0;
        if (Row.HasPayment)
            Row.LastPatientPaymentDate = Paid->AsDateTime();
        FStatements.push_back(Row);
    }
}

void TfrmStatement::LoadLines() {
    // The lines and their diagnoses, charge lines and remarks of the whole set in one read each,
    // in place of one read per statement and line.
    const auto Open = [this](TZOLTAbstractQuery &Query, const QString &Sql) {
        // The SQL passed in has to contain :StatementID, as the parameter is set without a check.
        Query.SQL()->SetText(Sql);
        Query.ParamByName(QStringLiteral("StatementID"))->SetAsInteger(OptionSet.StatementID);
        Query.Open();
    };
    // Lines are gathered by responsible patient first, because they are read in patient order
    // while the statements print in the order of StatementCount.
    QHash<int, std::vector<TLineRow>> ByStatement;
    {
        TZOLTAbstractQuery Query;
        // Sorting by OrderID keeps the lines of a group together, which the group key depends on.
        // Within a day the type sorts downwards, so a visit "V" stands above its payments "P".
        Open(Query, QStringLiteral("SELECT * FROM StateDet\nWHERE StatementID = :StatementID\n"
                                   "ORDER BY ResponsiblePatientID, OrderID, TransactionDate, "
                                   "TransactionType DESC, StatementDetailID"));
        // The field object is fetched once and gives the value of the current record as Next moves
        // on.
        TField *Responsible = Query.FieldByName(QStringLiteral("ResponsiblePatientID"));
        for (; !Query.Eof(); Query.Next()) {
            TLineRow L;
            L.OrderID = Query.FieldByName(QStringLiteral("OrderID"))->AsInteger();
            L.PatientID = Query.FieldByName(QStringLiteral("PatientID"))->AsInteger();
            L.TransactionID = Query.FieldByName(QStringLiteral("TransactionID"))->AsInteger();
            L.DetailID = Query.FieldByName(QStringLiteral("DetailID"))->AsInteger();
            L.TransactionDate = Query.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime();
            L.TransactionType = Query.FieldByName(QStringLiteral("TransactionType"))->AsString();
            L.TransactionDescription =
                Query.FieldByName(QStringLiteral("TransactionDescription"))->AsString();
            L.PatientName = Query.FieldByName(QStringLiteral("PatientName"))->AsString();
            L.TransactionAmount =
                Query.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
            L.Private = IsTrue(Query.FieldByName(QStringLiteral("TransactionPrivate")));
            ByStatement[Responsible->AsInteger()].push_back(L);
        }
    }
    FLines.clear();
    // Follows the statements as they will print. Lines of patients without a loaded statement,
    // such as those outside the batch, are not looked up and so stay out of FLines.
    for (int i = 0; i < int(FStatements.size()); ++i) {
        // The [] operator adds an empty vector for a patient without lines, which the next test
        // then fills.
        std::vector<TLineRow> &Lines =
            ByStatement[FStatements[std::size_t(i)].ResponsiblePatientID];
        if (Lines.empty()) {
            // The report is driven by lines, so a statement with none would not print at all. The
            // placeholder gives it one row that brings out its page, header and footer.
            TLineRow Empty;
            Empty.Empty = true;
            Lines.push_back(Empty);
        }
        for (TLineRow &L : Lines) {
            // The index is set before the copy is pushed; the group keys and FCurrent come from
            // it.
            L.Statement = i;
            FLines.push_back(L);
        }
    }

    // The loops below append to existing keys, so without clearing, a second load would double the
    // details.
    FDiagnoses.clear();
    FProcedures.clear();
    FRemarks.clear();
    {
        TZOLTAbstractQuery Query;
        Open(Query, QStringLiteral("SELECT * FROM StateDia\nWHERE StatementID = :StatementID\n"
                                   "ORDER BY VisitID, OrderID"));
        // The rows arrive sorted by visit and slot, so appending keeps the diagnoses of a visit in
        // slot order.
        for (; !Query.Eof(); Query.Next())
            FDiagnoses[Query.FieldByName(QStringLiteral("VisitID"))->AsInteger()].append(
                {Query.FieldByName(QStringLiteral("OrderID"))->AsInteger(),
                 Query.FieldByName(QStringLiteral("DiagnosisCode"))->AsString(),
                 Query.FieldByName(QStringLiteral("DiagnosisCodeName"))->AsString()});
    }
    {
        TZOLTAbstractQuery Query;
        Open(Query, QStringLiteral("SELECT * FROM StatePrc\nWHERE StatementID = :StatementID\n"
                                   "ORDER BY VisitID, TreatmentID"));
        // The values fill TProcedureRow in the order its members are declared; changing the order
        // in one place means changing it in the other.
        for (; !Query.Eof(); Query.Next())
            FProcedures[Query.FieldByName(QStringLiteral("VisitID"))->AsInteger()].append(
                {Query.FieldByName(QStringLiteral("ProcedureCode"))->AsString(),
                 Query.FieldByName(QStringLiteral("ProcedureCodeName"))->AsString(),
                 Query.FieldByName(QStringLiteral("Diagnosis"))->AsString(),
                 Query.FieldByName(QStringLiteral("Quantity"))->AsFloat(),
                 Query.FieldByName(QStringLiteral("Price"))->AsCurrency(),
                 Query.FieldByName(QStringLiteral("Total"))->AsCurrency()});
    }
    {
        TZOLTAbstractQuery Query;
        // Sorted by name within a transaction, so the remarks under a payment print
        // alphabetically.
        Open(Query, QStringLiteral("SELECT TransactionID, InsReasonName FROM StateInR\nWHERE "
                                   "StatementID = :StatementID\nORDER BY TransactionID, "
                                   "InsReasonName"));
        for (; !Query.Eof(); Query.Next())
            FRemarks[Query.FieldByName(QStringLiteral("TransactionID"))->AsInteger()].append(
                Query.FieldByName(QStringLiteral("InsReasonName"))->AsString());
    }
}

void TfrmStatement::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReport::qrpReportBeforePrint(Sender, PrintReport);
    qrpReport->ReportTitle = Receipt() ? StText("Receipt") : StText("Statement");
    // The running state is reset for each generation of the report. Without this, a second run
    // would begin with FRow past the last line and find no data.
    FRow = -1;
    FCurrent = 0;
    FStatementDone = true;
    FPageNumber = 1;
    FPageStatement = -1;
    FFirstGroup = true;
    FBalanceCaption.clear();
    txtPayable->Enabled = !OptionSet.PayableTo.isEmpty();
    // Receipts leave out the aging boxes even when the set asks for them.
    const bool Aging = FShowAging && !Receipt();
    for (TQRPrintable *P : std::as_const(FAging))
        P->Enabled = Aging;
    // Beside the aging boxes the balance moves up to stay level with their amounts, and without
    // them it sits lower. The labels are 0.041 below the top of the box: 0.364 or 0.583.
    const double Top = Aging ? 0.323 : 0.542;
    shpBalance->Top = Top;
    lblBalance->Top = txtBalance->Top = Top + 0.041;
}

void TfrmStatement::PageHeaderBeforePrint() {
    // The header of a page that a new statement starts belongs to that statement (its row is
    // read already); any other page to the statement being printed.
    const TLineRow *L = Line();
    // If a footer spills onto a new page, FRow is already on the next statement's line but
    // FStatementDone is still false, so FCurrent is used. After the last line L is null, and
    // FCurrent serves there too.
    const int Statement = FStatementDone ? (L ? L->Statement : FCurrent) : FCurrent;
    if (Statement != FPageStatement) {
        FPageStatement = Statement;
        FPageNumber = 1;
    }
}

void TfrmStatement::StatementHeaderBeforePrint() {
    // From here on Current() means the new statement. The group header prints with a row read, so
    // Line() is not null.
    FCurrent = Line()->Statement;
    FStatementDone = false;
    // Set again for each statement, so the gap is left out above its first group as well.
    FFirstGroup = true;
    FVisitBalance = Currency();
    FBalanceCaption.clear();
    const bool Street2 = !Current().Street2.trimmed().isEmpty();
    txtStreet2->Enabled = Street2;
    // Without a second street line the city line moves up into its place, so the address block has
    // no hole in it.
    txtCSZ->Top = Street2 ? 0.86 : 0.69;
}

void TfrmStatement::DetailBeforePrint() {
    const TLineRow *L = Line();
    // The placeholder adds nothing to the balance and leaves the caption empty, which keeps the
    // order footer away.
    if (!L || L->Empty)
        return;
    // A visit or balance line sets its own caption, and so does a payment with a negative OrderID.
    // Other lines keep the caption they find, so a payment following its visit stays under "Visit
    // Balance:".
    if (L->TransactionType == QLatin1String("V"))
        FBalanceCaption = StText("Visit Balance:");
    else if (L->TransactionType == QLatin1String("B"))
        FBalanceCaption = StText("Balance:");
    else if (L->TransactionType == QLatin1String("P") && L->OrderID < 0)
        FBalanceCaption = StText("Balance:");
    else if (FBalanceCaption.isEmpty())
        FBalanceCaption = StText("Balance:");
    // The group's balance is the sum of its lines.
    FVisitBalance += L->TransactionAmount;
    // On a receipt the lines of the receipt's day stand out in bold. Both dates are cut to whole
    // days, so a time of day doesn't spoil the match.
    const bool Bold =
        Receipt() && DateOf(L->TransactionDate).Value() == DateOf(OptionSet.ReceiptDate).Value();
    // The same labels print each line, so the style is set both ways; otherwise bold would carry
    // over to the lines after it.
    for (TQRCustomLabel *Text : std::as_const(FLineTexts))
        Text->Font()->SetStyle(Bold ? fsBold : 0);
}

void TfrmStatement::StatementFooterBeforePrint() {
    // Cleared first, so a statement that gets no dunning text doesn't show the one of the
    // statement before.
    FDunningText.Load({});
    if (Receipt())
        return;
    const TStatementRow &S = Current();
    // Counts whole days from the last payment to the statement date. A patient who has not paid
    // gets the largest int, which stands for longer than any usual limit.
    const int Days = S.HasPayment ? int(DateOf(OptionSet.StatementDate).Value() -
                                        DateOf(S.LastPatientPaymentDate).Value())
                                  : std::numeric_limits<int>::max();
    // The limit itself still suppresses: with 30 set, a payment 30 days back prints no text and
    // one 31 days back does.
    if (Days <= FSuppressDunningDays)
        return;
    int Bucket = 0;
    // Searches from the oldest amount down and stops at the first above zero. For 50, 0, 20, 0, 0
    // it stops at index 2 and takes the 61 to 90 day text. With no positive amount Bucket stays 0,
    // the youngest text.
    for (int i = 4; i >= 1; --i)
        if (S.Aging[i] > Currency()) {
            Bucket = i;
            break;
        }
    FDunningText.Load(FDunning[Bucket]);
}

std::function<void()> TfrmStatement::PreviewPrintRequest() {
    // The preview's Print prints the set as the print button does, history included; an
    // individual or receipt set stays while the preview can print it.
    TStatementPatientOptionSet Options = OptionSet;
    // The copy is turned into a print job; with Preview left on, the button would just open
    // another preview.
    Options.Preview = false;
    // Options and keeper are captured by value and the form is not, so the request stays usable
    // after this form is gone, and the set is kept as long as the request exists.
    return [Options, Keeper = SetKeeper] { RunStatement(Options, nullptr, Keeper); };
}

bool TfrmStatement::Execute(QWidget *Parent) {
    Preview = OptionSet.Preview;
    {
        // The wait cursor covers the reading alone and is gone before a message, a preview or the
        // printer dialog appears.
        const TZOLTSearchWaitCursor Hourglass;
        OpenDatasets();
    }
    if (FStatements.empty()) {
        ZOLTShowMessage(StText("There are no statements to print."));
        return false;
    }
    // Showing a preview writes no billing history. Printing from it starts a new run through
    // PreviewPrintRequest, and that run does the recording.
    if (Preview) {
        qrpReport->Preview();
        return true;
    }
    // Cancelling the printer options ends the job before anything is printed or recorded.
    if (!uZOLTPrinterOptions::OpenPrinterOptions(qrpReport, Parent))
        return false;
    qrpReport->Print();
    // The job succeeded: only now are the statements billing history.
    if (!Receipt())
        RecordPrinted();
    return true;
}

void TfrmStatement::RecordPrinted() {
    {
        const TZOLTSearchWaitCursor Hourglass;
        const TBillingHistorySvcClient Client;
        // Batch IDs below zero are passed as 0, so the service sees one value for printing without
        // a batch.
        Client.BillingHistorySvc()->AddBillingHistoryByPrintedStatement(
            OptionSet.StatementID, std::max(OptionSet.BatchID, 0));
    }
    // The message names the set whose batch has printed. Printing without a batch sends none.
    if (OptionSet.BatchID > 0)
        AppMessage(this, StatementOptionsClass, StatementBatchPrintedMessage, OptionSet.StatementID,
                   0);
}

bool RunStatement(const TStatementPatientOptionSet &Options, QWidget *Parent,
                  std::shared_ptr<TStatementSetKeeper> Keeper) {
    // The form can be destroyed while Execute runs. QPointer then turns null, and the cleanup
    // below is skipped instead of touching a dead object.
    QPointer<TfrmStatement> Form = TfrmZOLTForm::Create<TfrmStatement>(&Application());
    Form->OptionSet = Options;
    Form->SetKeeper = std::move(Keeper);
    bool Done = false;
    // EAbort ends the run silently, while other exceptions are reported through HandleException.
    // In both cases Done stays false and the cleanup still runs.
    try {
        Done = Form->Execute(Parent);
    } catch (const EAbort &) {
    } catch (...) {
        HandleException();
    }
    if (Form) {
        // The form's reference is dropped at once, so deletion of the set doesn't wait for the
        // form to be destroyed. A preview's print request that holds its own reference still keeps
        // the set.
        Form->SetKeeper.reset();
        // A form that is already on its way out is not released a second time.
        if (!Form->Releasing())
            Form->Release();
    }
    return Done;
}

} // namespace uStatementPrint

bool StatementPatients(const TStatementPatientOptionSet &Options, QWidget *Parent) {
    auto Keeper = std::make_shared<uStatementPrint::TStatementSetKeeper>();
    Keeper->StatementID = Options.StatementID;
    // Only group sets remain after printing; individual and receipt sets go with their last
    // holder, even if the run was cancelled or failed.
    Keeper->Delete = Options.StatementType != TStatementType::stGroup;
    // The reference is moved on, so this function holds none itself that would delay the deletion.
    return uStatementPrint::RunStatement(Options, Parent, std::move(Keeper));
}
