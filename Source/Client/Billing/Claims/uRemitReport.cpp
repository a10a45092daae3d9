/*
 * Reads remittances from the database and prints them as remittance advices. AddRemit queues ids;
 * OpenDatasets then reads each remit whole into FRemits and fills cdsRows with rows of keys and
 * indexes, which the report engine walks. The bands, built once in the constructor, hold closures
 * that find the current remit, claim and line through those indexes while printing. The group
 * headers set the shown remit and claim, and the footers rely on them. Amounts stay in whole cents
 * until RemitReportMoney turns them into text.
 */
#include "uRemitReport.h"

#include "uStatementPrintParts.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>

#include <cstdlib>

KV_DEFINE_CLASS(TfrmRemitReport, TfrmZOLTReport)

namespace {

using namespace StatementPrint;

// The context string is part of the lookup key: a translation filed under another context is not
// found, and the caption prints as written here.
QString RrText(const char *Text) {
    return QCoreApplication::translate("uRemitReport", Text);
}

// The GRP/RC-AMT column holds this many characters a line.
constexpr int AdjustmentWidth = 15;

// One source for the whole process, made on first use. While it is empty, ReadRemit takes the
// descriptions from TableGlossary.
TRemitRemarkGlossary &GlossarySource() {
    static TRemitRemarkGlossary Source;
    return Source;
}

// The practice's remark-code table, every code bound.
std::vector<std::pair<QString, QString>> TableGlossary(const QStringList &Codes) {
    std::vector<std::pair<QString, QString>> Found;
    // No codes would make "in ()", which is not valid SQL.
    if (Codes.isEmpty())
        return Found;
    QStringList Names;
    TValues Params;
    // Each code gets its own parameter, so its text never becomes part of the SQL. Two codes give
    // "in (:Code0, :Code1)".
    for (int I = 0; I < Codes.size(); ++I) {
        Names << QStringLiteral(":Code%1").arg(I);
        Params.emplace_back(QStringLiteral("Code%1").arg(I), Variant(Codes[I]));
    }
    auto Q = Open(QStringLiteral("SELECT REMITREMARKCODE, REMITREMARKDESC FROM REMITREMARKS\n"
                                 "WHERE REMITREMARKCODE in (%1)\nORDER BY REMITREMARKCODE")
                      .arg(Names.join(QStringLiteral(", "))),
                  Params);
    // A code that the table lacks yields no row, so it is left out of the glossary even though it
    // prints on its claim.
    for (; !Q->Eof(); Q->Next())
        Found.emplace_back(FieldText(*Q, "REMITREMARKCODE"), FieldText(*Q, "REMITREMARKDESC"));
    return Found;
}

// The column must already hold whole cents: 12345 prints as 123.45. A missing column and a null
// both count as 0, so callers can add up without checking.
std::int64_t Cents(TDataSet &Row, const char *Name) {
    TField *Field = Row.FindField(QLatin1String(Name));
    return Field && !Field->IsNull() ? Field->AsLargeInt() : 0;
}

QString DayText(TDataSet &Row, const char *Name, const char *Format) {
    TField *Field = Row.FindField(QLatin1String(Name));
    // A zero date counts as not set, just like a null or a missing column, and prints as nothing.
    if (!Field || Field->IsNull() || Field->AsDateTime().Value() == 0)
        return QString();
    return DateTimeToQDate(Field->AsDateTime()).toString(QLatin1String(Format));
}

// The name and address lines of a payer or payee block.
QStringList AddressBlock(TDataSet &Row, const char *Name, const char *Prefix) {
    QStringList Lines{FieldText(Row, Name)};
    // Joins prefix and field, as in PAYER + STREET. The temporary byte array lives until FieldText
    // has returned, so the pointer is good for the whole call.
    const auto Part = [&](const char *Field) {
        return FieldText(Row,
                         (QLatin1String(Prefix) + QLatin1String(Field)).toLatin1().constData());
    };
    // Without a street the city line is dropped too and the block is the name alone. With both
    // street lines the block has four lines, as many as BuildBands makes text items for.
    if (!Part("STREET").isEmpty()) {
        Lines << Part("STREET");
        if (!Part("STREET2").isEmpty())
            Lines << Part("STREET2");
        Lines << Part("CITY") + QStringLiteral(", ") + Part("STATE") + u' ' + Part("ZIPCODE");
    }
    return Lines;
}

// The columns of the claim lines (inches from the left margin).
struct TRemitColumn {
    // The key that Column looks for, and the tail of the names of the heading and text items made
    // from it.
    const char *Name;
    const char *Caption;
    double Left;
    double Width;
    // Right-aligns both the heading and the values, so that the amounts line up on their last
    // digit.
    bool Right;
};
// The headings, line values and claim totals all take their place from this table, so moving a
// column here moves all three. A Courier New character is 0.6 of its size wide: at 7 points about
// 0.058 inch, so the 15 characters of GRP/RC-AMT need about 0.875 of its 0.98 inch. Keep that in
// mind when changing the width, the font size or AdjustmentWidth.
constexpr TRemitColumn Columns[] = {{"RendProv", "REND PROV", 0.00, 0.62, false},
                                    {"ServDate", "SERV DATE", 0.65, 0.70, false},
                                    {"POS", "POS", 1.39, 0.25, false},
                                    {"NOS", "NOS", 1.65, 0.25, false},
                                    {"Proc", "PROC", 1.91, 0.45, false},
                                    {"Mods", "MODS", 2.36, 0.70, false},
                                    {"Billed", "BILLED", 3.06, 0.65, true},
                                    {"Allowed", "ALLOWED", 3.71, 0.65, true},
                                    {"Deduct", "DEDUCT", 4.36, 0.60, true},
                                    {"Coins", "COINS", 4.96, 0.60, true},
                                    {"GrpRc", "GRP/RC-AMT", 5.66, 0.98, false},
                                    {"ProvPd", "Prov PD", 6.70, 0.78, true}};

// The names are compared by content, as equal literals need not share an address. A name not in
// the table gets the first column's place instead of an error, so a misspelt one shows up at the
// left margin.
const TRemitColumn &Column(const char *Name) {
    for (const TRemitColumn &C : Columns)
        if (qstrcmp(C.Name, Name) == 0)
            return C;
    return Columns[0];
}

// In inches, about 10 points, which leaves some space between lines of the 7-point face.
constexpr double LineHeight = 0.14;

// Value is kept as a function, not a text, because the bands are built before any remit is read.
// The prefix keeps item names apart between bands: txtLineBilled in the detail band,
// txtTotalBilled in the claim footer.
TQRCustomLabel *ColumnText(TQRCustomBand *Band, const char *Name, const QString &Prefix, double Top,
                           std::function<QString()> Value) {
    const TRemitColumn &C = Column(Name);
    return NewText(Band, Prefix + QLatin1String(C.Name), C.Left, Top, C.Width, std::move(Value),
                   C.Right);
}

// The amounts of a claim line or totals line, from BILLED to Prov PD.
struct TAmounts {
    std::int64_t Billed, Allowed, Deduct, Coins, ProvPd;
    QStringList GrpRc;
};

} // namespace

// Hands back the source that was in place, so a caller can restore it afterwards. Setting an empty
// source returns to the practice's table.
TRemitRemarkGlossary SetRemitRemarkGlossary(TRemitRemarkGlossary Source) {
    return std::exchange(GlossarySource(), std::move(Source));
}

// The sign is taken first because the division would lose it for small amounts: -5 has 0 whole
// units but must print as -0.05. A larger case, -123456789, becomes -1,234,567.89.
QString RemitReportMoney(std::int64_t Cents) {
    const bool Negative = Cents < 0;
    const std::int64_t Whole = std::llabs(Cents) / 100;
    QString Digits = QString::number(Whole);
    // Works from the right so that a comma put in does not shift the places still to come: 1234567
    // gets one at 4, then at 1.
    for (int At = Digits.size() - 3; At > 0; At -= 3)
        Digits.insert(At, u',');
    return (Negative ? QStringLiteral("-") : QString()) + Digits + u'.' +
           QStringLiteral("%1").arg(std::llabs(Cents) % 100, 2, 10, QLatin1Char('0'));
}

QStringList RemitAdjustmentLines(const QString &GroupCode, const QString &AdjustmentCode,
                                 std::int64_t Cents) {
    const QString Code = GroupCode + u'-' + AdjustmentCode;
    const QString Amount = RemitReportMoney(Cents);
    // The strict comparison keeps at least one space between code and amount. CO-45 with 1,234.56
    // is 5 + 8 = 13 characters, so two spaces fill the line to 15; CO-253 with 12,345.67 is
    // already 15 and takes two lines.
    if (Code.size() + Amount.size() < AdjustmentWidth)
        return {Code + QString(AdjustmentWidth - Code.size() - Amount.size(), u' ') + Amount};
    // Too long for one line: the amount goes under its code rather than stopping the report.
    return {Code, Amount.rightJustified(AdjustmentWidth, u' ')};
}

TfrmRemitReport::TfrmRemitReport(TComponent *AOwner)
    : TfrmZOLTReport(AOwner) {
    LoggingName = QStringLiteral("Remit Report");
    qrpReport->ReportTitle = RrText("Remit Report");
    // A payer's remittance advice is set in a fixed-width face: its columns line up.
    qrpReport->Font()->SetName(QStringLiteral("Courier New"));
    qrpReport->Font()->SetSize(7);
    // The queue of remit ids that AddRemit fills and OpenDatasets walks. The form owns both
    // datasets.
    memReport = new TMemDataSet(this);
    memReport->SetName(QStringLiteral("memReport"));
    memReport->FieldDefs().Add(QStringLiteral("RemitID"), TFieldType::ftString, 32);
    memReport->CreateDataSet();
    cdsRows = new TMemDataSet(this);
    cdsRows->SetName(QStringLiteral("cdsRows"));
    // The texts that the two group bands break on: a change of value ends one group and starts the
    // next.
    for (const char *Field : {"RemitKey", "ClaimKey"})
        cdsRows->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 40);
    // Positions in FRemits, in that remit's ClaimList and in that claim's Lines; -1 means there is
    // no such claim or line.
    for (const char *Field : {"Remit", "Claim", "Line"})
        cdsRows->FieldDefs().Add(QLatin1String(Field), TFieldType::ftInteger);
    cdsRows->CreateDataSet();
    qrpReport->DataSet = cdsRows;
    BuildBands();
}

TfrmRemitReport::~TfrmRemitReport() = default;

// Only queues the id; the database is not read until OpenDatasets. An id queued twice prints
// twice, as each queue row becomes a remit of its own.
void TfrmRemitReport::AddRemit(const QString &RemitID) {
    memReport->Append();
    memReport->FieldByName(QStringLiteral("RemitID"))->SetAsString(RemitID);
    memReport->Post();
}

// The group headers keep which remit and claim print: a footer prints once the data has moved
// on to the next group's first row.
const TfrmRemitReport::TRemit &TfrmRemitReport::CurrentRemit() const {
    // Stands in when the index is out of range, so the text closures can read members without a
    // check. It is static because a reference to it is returned.
    static const TRemit None;
    return FShownRemit >= 0 && FShownRemit < int(FRemits.size()) ? FRemits[std::size_t(FShownRemit)]
                                                                 : None;
}

const TfrmRemitReport::TClaim &TfrmRemitReport::CurrentClaim() const {
    static const TClaim None;
    // The claim index counts within the current remit, so it means something only together with
    // FShownRemit; the claim header sets the two together.
    const TRemit &Remit = CurrentRemit();
    return FShownClaim >= 0 && FShownClaim < int(Remit.ClaimList.size())
               ? Remit.ClaimList[std::size_t(FShownClaim)]
               : None;
}

const TfrmRemitReport::TLine *TfrmRemitReport::CurrentLine() const {
    const TClaim &Claim = CurrentClaim();
    // Unlike the remit and claim, the line index comes straight from the current row. That suits
    // the detail band, but a footer would already see the next group's row.
    const int Index = cdsRows->FieldByName(QStringLiteral("Line"))->AsInteger();
    return Index >= 0 && Index < int(Claim.Lines.size()) ? &Claim.Lines[std::size_t(Index)]
                                                         : nullptr;
}

// The remit's rows are read remit-wide, a statement a table, and put together here: a remit of
// thousands of claims is a handful of round trips, not one per claim and line.
TfrmRemitReport::TRemit TfrmRemitReport::ReadRemit(const QString &RemitID) {
    TRemit Remit;
    const TValues Key{{QStringLiteral("RemitID"), Variant(RemitID)}};
    auto R = Open(QStringLiteral("SELECT * FROM Remits WHERE RemitID = :RemitID"), Key);
    // An unknown id gives an empty remit, not an error. OpenDatasets still writes a row for it.
    if (R->Eof())
        return Remit;
    // The name column is spelt PAYOR while the address columns start with PAYER, hence the two
    // separate arguments.
    Remit.Payer = AddressBlock(*R, "PAYOR", "PAYER");
    Remit.Payee = AddressBlock(*R, "PAYEE", "PAYEE");
    Remit.RemitDate = DayText(*R, "REMITDATE", "MM/dd/yyyy");
    Remit.CheckDate = DayText(*R, "REMITCHECKDATE", "MM/dd/yyyy");
    Remit.CheckNumber = FieldText(*R, "REMITCHECKNUMBER");
    Remit.CheckAmount = Cents(*R, "REMITAMOUNT");

    // Every adjustment of the remit's claims and lines, by level and key.
    struct TAdjustment {
        QString Group, Code;
        std::int64_t Amount;
    };
    // Keys look like "C|id" for a claim and "L|id" for a line. The level is needed because both
    // kinds of id share the DetailID column and could be equal.
    QHash<QString, std::vector<TAdjustment>> Adjustments;
    // One statement fetches both levels; the same remit id is bound under two names, one for each
    // place in the SQL. The sort decides the order in which a line's or claim's adjustments print.
    auto A = Open(
        QStringLiteral("SELECT DetailType, DetailID, GroupCode, AdjustmentCode, AdjustmentAmount "
                       "FROM REMITSADJ\nWHERE DetailID IN (SELECT REMITCLAIMID FROM RemitsCL "
                       "WHERE RemitID = :RemitID) OR DetailID IN (SELECT l.REMITLINEITEMID FROM "
                       "RemitsLI l JOIN RemitsCL c ON c.REMITCLAIMID = l.REMITCLAIMID WHERE "
                       "c.REMITID = :RemitID2)\nORDER BY DetailID, GroupCode, AdjustmentCode"),
        {{QStringLiteral("RemitID"), Variant(RemitID)},
         {QStringLiteral("RemitID2"), Variant(RemitID)}});
    for (; !A->Eof(); A->Next())
        Adjustments[FieldText(*A, "DETAILTYPE") + u'|' + FieldText(*A, "DETAILID")].push_back(
            {FieldText(*A, "GROUPCODE"), FieldText(*A, "ADJUSTMENTCODE"),
             Cents(*A, "ADJUSTMENTAMOUNT")});
    // Adds to the totals it is given and does not reset them, which lets a claim's own adjustments
    // go on top of the sums from its lines.
    const auto Classify = [&Adjustments](const QString &Level, const QString &ID,
                                         std::int64_t &Deduct, std::int64_t &Coins,
                                         QStringList &GrpRc) {
        for (const TAdjustment &Adj : Adjustments.value(Level + u'|' + ID)) {
            // Only the adjustment code decides, not the group: 1 is the deductible, 2 coinsurance
            // and 3 copayment, the last two sharing a column. With PR-1 of 1000, PR-2 of 500, PR-3
            // of 200 and CO-45 of 2500 cents, Deduct grows by 1000, Coins by 700, and CO-45 alone
            // is listed in GrpRc.
            if (Adj.Code == QLatin1String("1"))
                Deduct += Adj.Amount;
            else if (Adj.Code == QLatin1String("2") || Adj.Code == QLatin1String("3"))
                Coins += Adj.Amount;
            else
                GrpRc << RemitAdjustmentLines(Adj.Group, Adj.Code, Adj.Amount);
        }
    };
    // The claims' remark codes, each claim's in the order they came.
    QHash<QString, QStringList> Remarks;
    auto K = Open(QStringLiteral("SELECT * FROM REMITCR \nWHERE REMITCLAIMID IN (SELECT "
                                 "REMITCLAIMID FROM RemitsCL WHERE RemitID = :RemitID)"),
                  Key);
    for (; !K->Eof(); K->Next())
        Remarks[FieldText(*K, "REMITCLAIMID")] << FieldText(*K, "REMITREMARKCODE");
    // The lines, by claim.
    QHash<QString, std::vector<TLine>> Lines;
    auto L = Open(QStringLiteral("SELECT * FROM RemitsLI WHERE RemitClaimID IN (SELECT "
                                 "REMITCLAIMID FROM RemitsCL WHERE RemitID = :RemitID)\nORDER BY "
                                 "RemitClaimID, ServiceFromDate, LineItemControlNumber, "
                                 "RemitLineItemID"),
                  Key);
    for (; !L->Eof(); L->Next()) {
        TLine Line;
        // The year is given only once, at the end: 3 to 5 January 2024 prints as "0103 010524".
        Line.ServDate =
            DayText(*L, "SERVICEFROMDATE", "MMdd") + u' ' + DayText(*L, "SERVICETODATE", "MMddyy");
        Line.POS = FieldText(*L, "POSCODE");
        // Number formatting drops trailing zeros, so a quantity of 1.0 prints as 1 and 1.5 stays
        // 1.5.
        Line.NOS = QString::number(L->FieldByName(QStringLiteral("QUANTITY"))->AsFloat());
        Line.Proc = FieldText(*L, "PROCEDURECODE");
        // Empty modifiers are skipped, so a gap among the four leaves no hole in the text.
        for (const char *Modifier : {"PROCEDURECODEMODIFIER1", "PROCEDURECODEMODIFIER2",
                                     "PROCEDURECODEMODIFIER3", "PROCEDURECODEMODIFIER4"})
            if (!FieldText(*L, Modifier).isEmpty())
                Line.Mods += u' ' + FieldText(*L, Modifier);
        Line.Billed = Cents(*L, "SUBMITTEDAMOUNT");
        Line.ProvPd = Cents(*L, "PAYMENTAMOUNT");
        // The allowed amount is worked out, not read: 8000 cents paid and 2000 owed by the patient
        // make 10000 allowed.
        Line.Allowed = Cents(*L, "PATIENTRESPAMOUNT") + Line.ProvPd;
        Classify(QStringLiteral("L"), FieldText(*L, "REMITLINEITEMID"), Line.Deduct, Line.Coins,
                 Line.GrpRc);
        // The line is moved away here, so everything that fills it has to come before.
        Lines[FieldText(*L, "REMITCLAIMID")].push_back(std::move(Line));
    }

    // This order is the print order, since ClaimList is filled and later walked in the same
    // sequence.
    auto C = Open(QStringLiteral("SELECT * FROM RemitsCL WHERE RemitID = :RemitID\nORDER BY "
                                 "DoctorID, PatientName, RemitClaimID"),
                  Key);
    for (; !C->Eof(); C->Next()) {
        TClaim Claim;
        const QString ClaimID = FieldText(*C, "REMITCLAIMID");
        Claim.Name = FieldText(*C, "PATIENTNAME");
        Claim.HIC = FieldText(*C, "HIC");
        Claim.Account = FieldText(*C, "PATIENTID");
        Claim.ICN = FieldText(*C, "CLAIMCONTROLNUMBER");
        Claim.TransferredTo = FieldText(*C, "TRANSFERREDTO");
        Claim.PatientResp = Cents(*C, "PATIENTRESPAMOUNT");
        Claim.Billed = Cents(*C, "CLAIMAMOUNT");
        Claim.WriteOff = Cents(*C, "WRITEOFFAMOUNT");
        Claim.ProvPd = Cents(*C, "PAYMENTAMOUNT");
        Claim.Interest = Cents(*C, "INTERESTPAID");
        Claim.LateFiling = Cents(*C, "LATEFILINGCHARGE");
        const QStringList Codes = Remarks.value(ClaimID);
        // The remit keeps each code once, in the order first met, for the glossary. The claim's
        // MOA text below keeps its full list, repeats included.
        for (const QString &Code : Codes)
            if (!Code.isEmpty() && !Remit.Codes.contains(Code))
                Remit.Codes << Code;
        Claim.MOA = Codes.join(u' ');
        // Takes the lines out of the hash rather than copying them; a claim without lines gets an
        // empty list.
        Claim.Lines = Lines.take(ClaimID);
        // Allowed, Deduct and Coins are summed from the lines, while Billed, ProvPd and WriteOff
        // come from the claim's own row. The two kinds need not agree if the data does not.
        for (const TLine &Line : Claim.Lines) {
            Claim.Allowed += Line.Allowed;
            Claim.Deduct += Line.Deduct;
            Claim.Coins += Line.Coins;
        }
        // The claim's own adjustments belong on its totals line.
        Classify(QStringLiteral("C"), ClaimID, Claim.Deduct, Claim.Coins, Claim.GrpRc);
        // The remit's totals are added up only now, after the claim's own adjustments are in, and
        // before the claim is moved into the list. Interest and late-filing charges are not
        // totalled.
        ++Remit.Claims;
        Remit.Billed += Claim.Billed;
        Remit.Allowed += Claim.Allowed;
        Remit.Deduct += Claim.Deduct;
        Remit.Coins += Claim.Coins;
        Remit.WriteOff += Claim.WriteOff;
        Remit.ProvPd += Claim.ProvPd;
        Remit.ClaimList.push_back(std::move(Claim));
    }
    // Without remark codes neither the glossary source nor the table is asked, and the glossary
    // stays empty.
    if (!Remit.Codes.isEmpty()) {
        const TRemitRemarkGlossary &Source = GlossarySource();
        QStringList Text;
        // Each entry is followed by an empty string, which leaves a blank line between entries
        // once the list is joined.
        for (const auto &[Code, Description] :
             Source ? Source(Remit.Codes) : TableGlossary(Remit.Codes))
            Text << Code + QStringLiteral("  ") + Description << QString();
        Remit.Glossary = Text.join(u'\n');
    }
    return Remit;
}

void TfrmRemitReport::OpenDatasets() {
    TfrmZOLTReport::OpenDatasets();
    // Starting afresh keeps a second opening from doubling the report. The queue in memReport is
    // left as it is, so the same remits are read again.
    FRemits.clear();
    cdsRows->EmptyDataSet();
    for (memReport->First(); !memReport->Eof(); memReport->Next()) {
        const QString RemitID = memReport->FieldByName(QStringLiteral("RemitID"))->AsString();
        FRemits.push_back(ReadRemit(RemitID));
        const int RemitIndex = int(FRemits.size()) - 1;
        // Good for this pass only: the next push_back may move the vector's contents.
        const TRemit &Remit = FRemits.back();
        const auto Row = [&](int Claim, int Line) {
            cdsRows->Append();
            cdsRows->FieldByName(QStringLiteral("RemitKey"))
                ->SetAsString(QString::number(RemitIndex));
            // The remit index is part of the key so that the claim group also breaks between
            // remits. With single-claim remits the claim index would be 0 each time, while "0.0"
            // and "1.0" differ.
            cdsRows->FieldByName(QStringLiteral("ClaimKey"))
                ->SetAsString(QStringLiteral("%1.%2").arg(RemitIndex).arg(Claim));
            cdsRows->FieldByName(QStringLiteral("Remit"))->SetAsInteger(RemitIndex);
            cdsRows->FieldByName(QStringLiteral("Claim"))->SetAsInteger(Claim);
            cdsRows->FieldByName(QStringLiteral("Line"))->SetAsInteger(Line);
            cdsRows->Post();
        };
        for (int Claim = 0; Claim < int(Remit.ClaimList.size()); ++Claim) {
            const int Lines = int(Remit.ClaimList[std::size_t(Claim)].Lines.size());
            // A claim without lines still gets one row, with line -1. Its heading and totals then
            // print, and the detail band hides itself.
            for (int Line = 0; Line < std::max(Lines, 1); ++Line)
                Row(Claim, Lines ? Line : -1);
        }
        // A remit without claims gets a single row too, so its header and totals still print while
        // the claim bands stay away.
        if (Remit.ClaimList.empty())
            Row(-1, -1);
    }
    cdsRows->MergeChangeLog();
    // Filling the rows left the cursor at the end.
    cdsRows->First();
}

void TfrmRemitReport::BuildBands() {
    TQuickRep *R = qrpReport;
    R->BeforePrint = [this](TCustomQuickRep *Sender, bool &Print) {
        qrpReportBeforePrint(Sender, Print);
    };
    const auto Money = [](std::int64_t Value) { return RemitReportMoney(Value); };

    // The remit: payer, payee, dates and check, on a page of its own.
    auto *Remit = new TQRGroup(R);
    Remit->SetName(QStringLiteral("grpRemit"));
    // The key is the remit's index, not its id, so the same remit queued twice in a row still
    // makes two groups.
    Remit->Expression = QStringLiteral("RemitKey");
    Remit->ForceNewPage = true;
    Remit->Height = 1.0;
    Remit->BeforePrint = [this](TQRCustomBand *, bool &) {
        FShownRemit = cdsRows->FieldByName(QStringLiteral("Remit"))->AsInteger();
    };
    NewLabel(Remit, QStringLiteral("lblTitle"), RrText("REMITTANCE ADVICE"), 2.8, 0.0, 2.0, true);
    // Four items for the longest address block. For a shorter one, value() returns an empty text
    // past the end instead of failing.
    for (int I = 0; I < 4; ++I) {
        NewText(Remit, QStringLiteral("txtPayer%1").arg(I + 1), 0.0, 0.25 + I * LineHeight, 3.0,
                [this, I] { return CurrentRemit().Payer.value(I); });
        NewText(Remit, QStringLiteral("txtPayee%1").arg(I + 1), 3.1, 0.25 + I * LineHeight, 2.4,
                [this, I] { return CurrentRemit().Payee.value(I); });
    }
    const std::tuple<const char *, const char *, QString TRemit::*> Dates[] = {
        {"RemitDate", "Remit Date:", &TRemit::RemitDate},
        {"CheckDate", "Check Date:", &TRemit::CheckDate},
        {"CheckNumber", "Check #:", &TRemit::CheckNumber}};
    int Index = 0;
    // Pointers to members let one loop build all three pairs, each a line lower: 0.25, 0.39 and
    // 0.53 inch.
    for (const auto &[Name, Caption, Member] : Dates) {
        const double Top = 0.25 + Index++ * LineHeight;
        NewLabel(Remit, QStringLiteral("lbl") + QLatin1String(Name), RrText(Caption), 5.6, Top,
                 0.8);
        // Member is captured under its own name again because C++17 does not let a lambda capture
        // a structured binding directly.
        NewText(Remit, QStringLiteral("txt") + QLatin1String(Name), 6.4, Top, 1.1,
                [this, Member = Member] { return CurrentRemit().*Member; });
    }

    // Each claim: the column headings and the claim line.
    auto *Claim = new TQRGroup(R);
    Claim->SetName(QStringLiteral("grpClaim"));
    Claim->Expression = QStringLiteral("ClaimKey");
    Claim->Height = 0.42;
    // Sets both indexes before any text of the band is asked for. Claim -1 marks a remit without
    // claims, and the band is skipped.
    Claim->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        FShownRemit = cdsRows->FieldByName(QStringLiteral("Remit"))->AsInteger();
        FShownClaim = cdsRows->FieldByName(QStringLiteral("Claim"))->AsInteger();
        Print = FShownClaim >= 0;
    };
    for (const TRemitColumn &C : Columns)
        NewLabel(Claim, QStringLiteral("lblHead") + QLatin1String(C.Name), RrText(C.Caption),
                 C.Left, 0.04, C.Width, true)
            ->Alignment = C.Right ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
    NewText(Claim, QStringLiteral("txtClaimLine"), 0.0, 0.22, 7.5, [this] {
        const TClaim &C = CurrentClaim();
        // The values are filled in by one call to arg, so a percent sign and digit within a
        // patient's name is not taken for a place to fill. The braces after ASG are printed as
        // they stand.
        return QStringLiteral("NAME: %1  HIC: %2  ACNT %3  ICN %4  ASG {}  MOA %5")
            .arg(C.Name, C.HIC, C.Account, C.ICN, C.MOA);
    });

    // A service line.
    TQRBand *Detail = NewBand(R, QStringLiteral("bndLine"), TQRBandType::rbDetail, LineHeight);
    // Lets the band grow when the GRP/RC-AMT text below runs to several lines.
    Detail->Stretch = true;
    // The pointer turns into a yes or no: a row with line -1 has no line and prints no detail.
    Detail->BeforePrint = [this](TQRCustomBand *, bool &Print) { Print = CurrentLine(); };
    // Makes a closure for one text member of the line. The member pointer is captured by value
    // because the closure is called long after BuildBands has returned.
    const auto Line = [this](QString TLine::*Member) {
        return [this, Member] { return CurrentLine() ? CurrentLine()->*Member : QString(); };
    };
    const auto LineMoney = [this, Money](std::int64_t TLine::*Member) {
        return [this, Money, Member] {
            return CurrentLine() ? Money(CurrentLine()->*Member) : QString();
        };
    };
    const QString L = QStringLiteral("txtLine");
    ColumnText(Detail, "ServDate", L, 0.0, Line(&TLine::ServDate));
    ColumnText(Detail, "POS", L, 0.0, Line(&TLine::POS));
    ColumnText(Detail, "NOS", L, 0.0, Line(&TLine::NOS));
    ColumnText(Detail, "Proc", L, 0.0, Line(&TLine::Proc));
    ColumnText(Detail, "Mods", L, 0.0, Line(&TLine::Mods));
    ColumnText(Detail, "Billed", L, 0.0, LineMoney(&TLine::Billed));
    ColumnText(Detail, "Allowed", L, 0.0, LineMoney(&TLine::Allowed));
    ColumnText(Detail, "Deduct", L, 0.0, LineMoney(&TLine::Deduct));
    ColumnText(Detail, "Coins", L, 0.0, LineMoney(&TLine::Coins));
    ColumnText(Detail, "GrpRc", L, 0.0, [this] {
        return CurrentLine() ? CurrentLine()->GrpRc.join(u'\n') : QString();
    })->AutoStretch = true;
    ColumnText(Detail, "ProvPd", L, 0.0, LineMoney(&TLine::ProvPd));

    // The claim's totals, the adjustments to them and what it nets.
    TQRBand *ClaimFooter =
        NewBand(R, QStringLiteral("bndClaimFooter"), TQRBandType::rbGroupFooter, 0.5);
    ClaimFooter->Stretch = true;
    // Ties the footer to the claim group, so it prints when ClaimKey changes.
    Claim->FooterBand = ClaimFooter;
    ClaimFooter->BeforePrint = [this](TQRCustomBand *, bool &Print) { Print = FShownClaim >= 0; };
    const QString T = QStringLiteral("txtTotal");
    NewText(ClaimFooter, QStringLiteral("txtPtResp"), 0.0, 0.02, 3.0, [this, Money] {
        return QStringLiteral("PT RESP: ") + Money(CurrentClaim().PatientResp);
    });
    NewLabel(ClaimFooter, QStringLiteral("lblClaimTotals"), RrText("CLAIM TOTALS:"), 0.0,
             0.02 + LineHeight, 1.3);
    const auto ClaimMoney = [this, Money](std::int64_t TClaim::*Member) {
        return [this, Money, Member] { return Money(CurrentClaim().*Member); };
    };
    // The totals share the second line of the band with the CLAIM TOTALS caption, at 0.02 + 0.14 =
    // 0.16 inch, below PT RESP.
    const double TotalsTop = 0.02 + LineHeight;
    ColumnText(ClaimFooter, "Billed", T, TotalsTop, ClaimMoney(&TClaim::Billed));
    ColumnText(ClaimFooter, "Allowed", T, TotalsTop, ClaimMoney(&TClaim::Allowed));
    ColumnText(ClaimFooter, "Deduct", T, TotalsTop, ClaimMoney(&TClaim::Deduct));
    ColumnText(ClaimFooter, "Coins", T, TotalsTop, ClaimMoney(&TClaim::Coins));
    // The write-off total heads the column, the claim's own adjustments follow under it.
    ColumnText(ClaimFooter, "GrpRc", T, TotalsTop, [this, Money] {
        // Padding to the column's 15 characters makes the write-off end where the amounts of the
        // adjustments under it end.
        QStringList Lines{Money(CurrentClaim().WriteOff).rightJustified(AdjustmentWidth, u' ')};
        return (Lines + CurrentClaim().GrpRc).join(u'\n');
    })->AutoStretch = true;
    ColumnText(ClaimFooter, "ProvPd", T, TotalsTop, ClaimMoney(&TClaim::ProvPd));
    // Interest and the late-filing charge are told, not added: the paid amount has them. A
    // band of its own, so that the claim's adjustments above push it down.
    ClaimFooter->Height = 2 * LineHeight + 0.04;
    auto *AdjustTotals = new TQRChildBand(R);
    AdjustTotals->SetName(QStringLiteral("bndAdjustTotals"));
    AdjustTotals->ParentBand = ClaimFooter;
    AdjustTotals->Height = LineHeight + 0.04;
    // Makes the same test as the footer it follows, so a remit without claims does not print a
    // line of zeros here.
    AdjustTotals->BeforePrint = [this](TQRCustomBand *, bool &Print) { Print = FShownClaim >= 0; };
    NewText(AdjustTotals, QStringLiteral("txtAdjustments"), 0.0, 0.0, 7.5, [this, Money] {
        const TClaim &C = CurrentClaim();
        return QStringLiteral("ADJ TO TOTALS: PREV PD  INTEREST: %1  LATE FILING "
                              "CHARGE: %2  NET: %3")
            .arg(Money(C.Interest), Money(C.LateFiling), Money(C.ProvPd));
    });
    auto *Forwarded = new TQRChildBand(R);
    Forwarded->SetName(QStringLiteral("bndForwarded"));
    // Hangs on the previous child band, which puts it last: totals, then adjustments, then the
    // forwarding note.
    Forwarded->ParentBand = AdjustTotals;
    Forwarded->Height = LineHeight + 0.04;
    Forwarded->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        Print = FShownClaim >= 0 && !CurrentClaim().TransferredTo.isEmpty();
    };
    NewText(Forwarded, QStringLiteral("txtForwarded"), 0.0, 0.0, 7.5, [this] {
        return QStringLiteral("CLAIM INFORMATION FORWARDED TO: ") + CurrentClaim().TransferredTo;
    });

    // The remit's totals, then the glossary of the remark codes met.
    TQRBand *RemitFooter =
        NewBand(R, QStringLiteral("bndRemitFooter"), TQRBandType::rbGroupFooter, 0.7);
    // The glossary at the bottom can be of any length, so the band has to grow with it.
    RemitFooter->Stretch = true;
    Remit->FooterBand = RemitFooter;
    NewLabel(RemitFooter, QStringLiteral("lblTotals"), RrText("Totals:"), 0.0, 0.1, 0.6, true);
    // Caption, left edge and value of each total. TOTAL RC AMT is the sum of the claims'
    // write-offs; adjustments listed in GRP/RC-AMT are not added to it. CHECK AMT comes from the
    // remit's own row, so it can differ from the sum of the paid amounts.
    const std::tuple<const char *, double, std::function<QString()>> Totals[] = {
        {"# OF CLAIMS", 0.6, [this] { return QString::number(CurrentRemit().Claims); }},
        {"BILLED AMT", 1.45, [this, Money] { return Money(CurrentRemit().Billed); }},
        {"ALLOWED AMT", 2.3, [this, Money] { return Money(CurrentRemit().Allowed); }},
        {"DEDUCT AMT", 3.15, [this, Money] { return Money(CurrentRemit().Deduct); }},
        {"COINS AMT", 4.0, [this, Money] { return Money(CurrentRemit().Coins); }},
        {"TOTAL RC AMT", 4.85, [this, Money] { return Money(CurrentRemit().WriteOff); }},
        {"PROV PD AMT", 5.8, [this, Money] { return Money(CurrentRemit().ProvPd); }},
        {"CHECK AMT", 6.7, [this, Money] { return Money(CurrentRemit().CheckAmount); }}};
    int Total = 0;
    for (const auto &[Caption, Left, Value] : Totals) {
        const double Width = 0.8;
        // The caption sits at 0.1 inch and its amount one line lower, at 0.24, both right-aligned
        // in the same width.
        NewLabel(RemitFooter, QStringLiteral("lblTotal%1").arg(Total), RrText(Caption), Left, 0.1,
                 Width, true)
            ->Alignment = TAlignment::taRightJustify;
        NewText(RemitFooter, QStringLiteral("txtTotal%1").arg(Total), Left, 0.1 + LineHeight, Width,
                Value, true);
        ++Total;
    }
    TQRCustomLabel *Remarks = NewText(RemitFooter, QStringLiteral("memRemarks"), 0.0, 0.55, 7.5,
                                      [this] { return CurrentRemit().Glossary; });
    // Descriptions wider than the page wrap, and the item grows downwards to hold them all.
    Remarks->AutoStretch = true;
    Remarks->WordWrap = true;
    // Every text in the fixed-width face, headings bold as they were made.
    for (TQRCustomBand *Band : std::initializer_list<TQRCustomBand *>{
             Remit, Claim, Detail, ClaimFooter, AdjustTotals, Forwarded, RemitFooter})
        for (TQRPrintable *Item : Band->Printables()) {
            // This reaches only the bands named in the list and the items they have by now, so a
            // new band must be added to the list and its items made before this loop.
            Item->Font()->SetName(QStringLiteral("Courier New"));
            Item->Font()->SetSize(7);
        }
}
