/*
 * Reads two payer audit-trail report layouts and turns them into rows for trails, claims and claim
 * lines. Each reader loads the file, then walks its records in order inside RunAuditTrailWrite,
 * collecting rows in a TdatAuditTrailParseData. ApplyUpdates comes after the walk, so an exception
 * on the way leaves the collected rows unapplied. Record order carries meaning: a header opens a
 * trail, and the claims, lines and totals behind it are tied to that trail. The helpers convert
 * report text and build rows, and a static registrar ties each reader to its plug-in ID.
 */
#include "uALBCBSAuditTrailReaders.h"

#include "uAuditTrailParseData.h"
#include "uEDIPlugInManager.h"

#include "EDI/uALBCBSAuditTrail.h"
#include "uZOLTLib.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QDate>
#include <QStringList>

namespace {

using TRow = TdatAuditTrailParseData::TRow;

// The registrar uses these two IDs both to set and to clear an opener, so each must stay the same
// in both places.
const char *const NonHIPAAEDIID = "706AF1D505D04535988E005F080D161C";
const char *const HIPAAEDIID = "C935DD569D5543EF927EFC09F7A80094";

QString Text(const TClaimRecord &Record, const char *Field) {
    return Record.LookupField(QLatin1String(Field))->AsString();
}

// A text of whole cents (leading zeros, no point): "0001500" is 15.00.
Currency Cents(const QString &Value) {
    // Blank text, a decimal point or a stray letter fails the conversion and raises, so a damaged
    // amount stops the import instead of counting as zero.
    bool Ok = false;
    const qint64 Number = Value.trimmed().toLongLong(&Ok);
    if (!Ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid amount").arg(Value.trimmed()));
    // Scale is the raw units in one whole, so Scale / 100 is the raw units in a cent. With a scale
    // of 10000, "0001500" becomes 1500 * 100 = 150000 raw, which is 15.00.
    return Currency::FromRaw(Number * (Currency::Scale / 100));
}

// A date in the report's own form; Null when Strict is false and it does not read.
Variant FileDate(const QString &Value, const QString &Format, bool Strict) {
    // The day must exist as well as fit the format: "20240230" under yyyyMMdd is invalid, which
    // raises when Strict is true and gives Null when it is false.
    const QDate Day = QDate::fromString(Value.trimmed(), Format);
    if (!Day.isValid()) {
        if (!Strict)
            return Null;
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Value.trimmed()));
    }
    return QDateToDateTime(Day);
}

// Reads a six-digit service date and raises on one that cannot be read. "031524" first reads as
// 1924, is below 1950 and moves to 2024-03-15; "031585" stays 1985-03-15.
Variant ServiceDate(const QString &MMDDYY) {
    QDate Day = QDate::fromString(MMDDYY.trimmed(), QStringLiteral("MMddyy"));
    if (!Day.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(MMDDYY.trimmed()));
    // Qt reads yy as 19yy: years before 50 are this century's.
    if (Day.year() < 1950)
        Day = Day.addYears(100);
    return QDateToDateTime(Day);
}

// Builds the row of a new trail. The counts and amounts start at a typed zero, not Null, because
// Add reads the old value before adding to it, and the second reader leaves RejectedAmount as set
// here.
TRow NewAuditTrl(const QString &AuditTrailID, int ClaimProfileID, const Variant &ReportDate,
                 const QString &OrigFileName) {
    return {{QStringLiteral("AuditTrailID"), AuditTrailID},
            {QStringLiteral("ClaimProfileID"), ClaimProfileID},
            {QStringLiteral("BatchAccepted"), QStringLiteral("T")},
            {QStringLiteral("AuditTrailDate"), ReportDate},
            {QStringLiteral("AuditTrailDateReceived"), Date()},
            {QStringLiteral("OriginalFileName"), OrigFileName},
            {QStringLiteral("AcceptedClaims"), 0},
            {QStringLiteral("RejectedClaims"), 0},
            {QStringLiteral("AcceptedAmount"), Currency()},
            {QStringLiteral("RejectedAmount"), Currency()},
            {QStringLiteral("PlainText"), QStringLiteral("F")},
            {QStringLiteral("AuditTrailStatus"), QStringLiteral("U")}};
}

// Builds a claim row tied to its trail by AuditTrailID. PatientID must be whole-number text once
// trimmed, as it is stored as an integer. An empty message is stored as Null, which is how
// accepted claims are written.
TRow NewClaim(const QString &ClaimID, const QString &AuditTrailID, const QString &PatientID,
              bool Accepted, Currency Amount, const QString &Message) {
    return {{QStringLiteral("AuditTrailClaimID"), ClaimID},
            {QStringLiteral("AuditTrailID"), AuditTrailID},
            {QStringLiteral("PatientID"), StrToInt(PatientID.trimmed())},
            {QStringLiteral("ClaimAccepted"), Accepted ? QStringLiteral("T") : QStringLiteral("F")},
            {QStringLiteral("ClaimAmount"), Amount},
            {QStringLiteral("ClaimMessage"), Message.isEmpty() ? Variant(Null) : Variant(Message)}};
}

// Adds to a column the row already has. The type of Amount picks the arithmetic: a Currency from
// Cents is summed as currency, an int from StrToInt as an integer, so the caller must pass the
// type that suits the column.
void Add(TRow &Row, const char *Column, const Variant &Amount) {
    const QString Name = QLatin1String(Column);
    const Variant Old = TdatAuditTrailParseData::Value(Row, Name);
    if (Amount.VarType() == varCurrency)
        TdatAuditTrailParseData::SetValue(Row, Name, Old.AsCurrency() + Amount.AsCurrency());
    else
        TdatAuditTrailParseData::SetValue(Row, Name, Old.AsInteger() + Amount.AsInteger());
}

} // namespace

// -- TIALBCBSAuditTrailV1

void TIALBCBSAuditTrailV1::RequestParams(TZOLTParamCollection &) {}

// Walks the report once. A header starts a trail, accepted and rejected claims become claim rows,
// a rejected claim takes the line records right behind it, and totals records fill the trail's
// counts. The counts come from the report's own totals and are not worked out from the claims.
void TIALBCBSAuditTrailV1::ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                                               int ClaimProfileID, const TZOLTStatusProc &) {
    TALBCBSAuditTrail File;
    File.ReadFromFile(FileName);
    // Parsing runs inside the callback, so an exception from a bad date, amount or record order
    // leaves through RunAuditTrailWrite before ApplyUpdates is reached.
    RunAuditTrailWrite(QString(), [&] {
        TdatAuditTrailParseData Data;
        QString AuditTrailID;
        for (int i = 0; i < File.RecordCount(); ++i) {
            const QString Type = File.RecordName(i);
            const TClaimRecord &Record = *File.ClaimRecord(i);
            if (Type == QLatin1String("HHH")) {
                // Each header gets a fresh ID, which the claims after it use until the next
                // header. One file can so give several trails.
                AuditTrailID = ZOLTLib::CreateGUIDAsString();
                Data.AppendAuditTrl(NewAuditTrl(
                    AuditTrailID, ClaimProfileID,
                    FileDate(Text(Record, "ERF Date Report"), QStringLiteral("yyyyMMdd"), true),
                    OrigFileName));
                continue;
            }
            // The report has two families of records, BS and PB, whose third letter gives the
            // role: A accepted, E rejected, Z totals. Both are handled alike, and other types fall
            // through unused.
            const bool Accepted = Type == QLatin1String("BSA") || Type == QLatin1String("PBA");
            const bool Rejected = Type == QLatin1String("BSE") || Type == QLatin1String("PBE");
            const bool Totals = Type == QLatin1String("BSZ") || Type == QLatin1String("PBZ");
            // Until a header is read the ID is empty, so a claim would have no trail to point at
            // and totals no row to add to. Record types that store nothing are let through.
            if ((Accepted || Rejected || Totals) && AuditTrailID.isEmpty())
                throw Exception(QStringLiteral("The report has a %1 record before its header "
                                               "(HHH), at line %2.")
                                    .arg(Type)
                                    .arg(Record.OrigLineNumber));
            if (Accepted) {
                Data.AppendAuditTCl(NewClaim(ZOLTLib::CreateGUIDAsString(), AuditTrailID,
                                             Text(Record, "ERF Medical Record"), true,
                                             Cents(Text(Record, "ERF Total Charges")), QString()));
            } else if (Rejected) {
                // Kept in a variable, unlike the accepted claim's ID, because the line items below
                // must carry it to point back at this claim.
                const QString ClaimID = ZOLTLib::CreateGUIDAsString();
                Data.AppendAuditTCl(NewClaim(ClaimID, AuditTrailID,
                                             Text(Record, "ERF Medical Record"), false, Currency(),
                                             Text(Record, "ERF Message").trimmed()));
                // Lines must be of the claim's own family: BSE takes only BSL records, and PBE
                // only PBL.
                const QString Line =
                    Type == QLatin1String("BSE") ? QStringLiteral("BSL") : QStringLiteral("PBL");
                // Looks one record ahead and moves the outer index along, so that the outer loop
                // does not meet these lines again. With a rejected claim at 4 and lines at 5 and
                // 6, i ends at 6 and the outer loop goes on at 7. The bound is tested first, so a
                // claim that ends the file reads nothing past it.
                for (; i + 1 < File.RecordCount() && File.RecordName(i + 1) == Line; ++i) {
                    const TClaimRecord &Item = *File.ClaimRecord(i + 1);
                    Data.AppendAuditTLI(
                        {{QStringLiteral("AuditTrailLineItemID"), ZOLTLib::CreateGUIDAsString()},
                         {QStringLiteral("AuditTrailClaimID"), ClaimID},
                         {QStringLiteral("ServiceDateStart"),
                          ServiceDate(Text(Item, "ERF Service Date From"))},
                         {QStringLiteral("ServiceDateEnd"),
                          ServiceDate(Text(Item, "ERF Service Date Thru"))},
                         {QStringLiteral("ProcedureCode"),
                          Text(Item, "ERF Procedure Code").trimmed()},
                         {QStringLiteral("LineItemCharges"),
                          Item.LookupField(QStringLiteral("ERF Total Charges"))->AsCurrency()},
                         {QStringLiteral("LineItemMessage"), Text(Item, "ERF Message").trimmed()}});
                }
            } else if (Totals) {
                // Its own header's row: the last appended is the header this record closes.
                TRow &Trail = Data.CurrentAuditTrl();
                // Added, not set, because one header can be followed by more than one totals
                // record: a BSZ with 3 rejected claims and a PBZ with 4 give 7.
                Add(Trail, "RejectedClaims",
                    StrToInt(Text(Record, "ERF Rejected Claims").trimmed()));
                Add(Trail, "RejectedAmount", Cents(Text(Record, "ERF Rejected Charges")));
                Add(Trail, "AcceptedClaims",
                    StrToInt(Text(Record, "ERF Accepted Claims").trimmed()));
                Add(Trail, "AcceptedAmount", Cents(Text(Record, "ERF Accepted Charges")));
            }
        }
        // The only point where the collected rows are written, reached once every record has been
        // read without an exception.
        Data.ApplyUpdates();
    });
}

// -- TIALBCBSAuditTrailV2

void TIALBCBSAuditTrailV2::RequestParams(TZOLTParamCollection &) {}

// Walks a report in which every record has the same fields and its type is read from one of them.
// This reader counts claims and sums accepted amounts itself, and puts them in the trail's row
// when the trailer arrives. All running values are therefore per report and are reset at each
// header.
void TIALBCBSAuditTrailV2::ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                                               int ClaimProfileID, const TZOLTStatusProc &) {
    // Routine success notices that would only clutter the trail's message. They are matched as
    // part of a line, with case counting.
    static const QStringList Ignored{QStringLiteral("BATCH ACCEPTED - NO DUPLICATE FOUND"),
                                     QStringLiteral("CONTAINED NO LEVEL 2 (IG) ERRORS"),
                                     QStringLiteral("CONTAINED NO LEVEL 1 (X12) ERRORS"),
                                     QStringLiteral("FILE UNZIPPED SUCCESSFULLY")};
    TALBCBSAuditTrailV2 File;
    File.ReadFromFile(FileName);
    // One stored copy of the file, which every report of it points at.
    const QString FileID = ZOLTLib::CreateGUIDAsString();
    // FileID is handed over here, written in each trail's row and used again to store the file;
    // all three must be the same ID for a trail to lead to its file.
    RunAuditTrailWrite(FileID, [&] {
        TdatAuditTrailParseData Data;
        QString AuditTrailID, RejectedClaimID;
        QStringList Messages;
        // True between a header and its trailer. Claims, lines and messages are accepted only
        // while it is set.
        bool Open = false;
        int Accepted = 0, Rejected = 0;
        Currency AcceptedAmount;
        for (int i = 0; i < File.RecordCount(); ++i) {
            const TClaimRecord &Record = *File.ClaimRecord(i);
            const QString Type = Text(Record, "Record Type");
            // The third letter alone decides how a record is treated, whatever the first two are.
            // A type that is not three characters long gives a null character and is skipped
            // further down.
            const QChar Kind = Type.size() == 3 ? Type[2] : QChar();
            if (Type == QLatin1String("HHH")) {
                AuditTrailID = ZOLTLib::CreateGUIDAsString();
                // Without this reset a line record in the new report could be tied to a rejected
                // claim of the report before it.
                RejectedClaimID.clear();
                Messages.clear();
                Accepted = Rejected = 0;
                AcceptedAmount = Currency();
                Open = true;
                TRow Trail = NewAuditTrl(
                    AuditTrailID, ClaimProfileID,
                    FileDate(Text(Record, "From Date"), QStringLiteral("yyyyMMdd"), true),
                    OrigFileName);
                // Only this reader adds the column, since the first one stores no copy of its
                // file.
                Trail.emplace_back(QStringLiteral("ObjManID"), FileID);
                Data.AppendAuditTrl(std::move(Trail));
                continue;
            }
            if (Type == QLatin1String("TTT")) {
                if (!Open)
                    throw Exception(QStringLiteral("The report has a trailer (TTT) without its "
                                                   "header (HHH), at line %1.")
                                        .arg(Record.OrigLineNumber));
                TRow &Trail = Data.CurrentAuditTrl();
                // The column is set only when there is something to say, so a trail whose notices
                // were all ignored gets no message.
                if (!Messages.isEmpty())
                    TdatAuditTrailParseData::SetValue(Trail, QStringLiteral("AuditTrailMessage"),
                                                      Messages.join(QStringLiteral("\r\n")));
                // The totals replace the zeros from NewAuditTrl. They count the claim records seen
                // since the header, so two A records and one E record give 2 accepted and 1
                // rejected.
                TdatAuditTrailParseData::SetValue(Trail, QStringLiteral("RejectedClaims"),
                                                  Rejected);
                TdatAuditTrailParseData::SetValue(Trail, QStringLiteral("AcceptedClaims"),
                                                  Accepted);
                TdatAuditTrailParseData::SetValue(Trail, QStringLiteral("AcceptedAmount"),
                                                  AcceptedAmount);
                Open = false;
                continue;
            }
            // Unknown kinds are skipped before the header test, so they raise no error even
            // outside a report.
            if (Kind.isNull() || !QStringLiteral("BDIPSAEL").contains(Kind))
                continue;
            if (!Open)
                throw Exception(QStringLiteral("The report has a %1 record outside a header "
                                               "(HHH) and its trailer (TTT), at line %2.")
                                    .arg(Type)
                                    .arg(Record.OrigLineNumber));
            const QString Message = Text(Record, "Audit Msg Txt").trimmed();
            // These kinds carry messages about the report and not about a claim; they are gathered
            // for the trailer to store as one text.
            if (QStringLiteral("BDIPS").contains(Kind)) {
                const QString Name = Text(Record, "Name").trimmed();
                const QString Line =
                    Name.isEmpty() ? Message : Name + QStringLiteral(": ") + Message;
                // The test runs on the line with its name in front, so "ABC: FILE UNZIPPED
                // SUCCESSFULLY" is dropped just like the bare notice.
                if (std::none_of(Ignored.begin(), Ignored.end(),
                                 [&](const QString &Text) { return Line.contains(Text); }))
                    Messages << Line;
            } else if (Kind == QLatin1Char('A')) {
                // Converted once and used twice, so the claim's row and the trail's accepted total
                // hold the same amount.
                const Currency Amount = Cents(Text(Record, "Total Charge"));
                Data.AppendAuditTCl(NewClaim(ZOLTLib::CreateGUIDAsString(), AuditTrailID,
                                             Text(Record, "Pat Cntl Nr"), true, Amount, QString()));
                ++Accepted;
                AcceptedAmount += Amount;
            } else if (Kind == QLatin1Char('E')) {
                // Remembered beyond this record, because the claim's lines arrive as later records
                // of their own.
                RejectedClaimID = ZOLTLib::CreateGUIDAsString();
                Data.AppendAuditTCl(NewClaim(RejectedClaimID, AuditTrailID,
                                             Text(Record, "Pat Cntl Nr"), false, Currency(),
                                             Message));
                ++Rejected;
            } else if (Kind == QLatin1Char('L')) {
                // A line belongs to the rejected claim before it: one without is no line of any.
                if (RejectedClaimID.isEmpty())
                    throw Exception(QStringLiteral("The report has a claim line with no rejected "
                                                   "claim before it, at line %1.")
                                        .arg(Record.OrigLineNumber));
                // Line dates are read without Strict: one that is blank or cannot be read is
                // stored as Null and does not stop the import, unlike the header's date.
                Data.AppendAuditTLI(
                    {{QStringLiteral("AuditTrailLineItemID"), ZOLTLib::CreateGUIDAsString()},
                     {QStringLiteral("AuditTrailClaimID"), RejectedClaimID},
                     {QStringLiteral("ServiceDateStart"),
                      FileDate(Text(Record, "From Date"), QStringLiteral("yyyyMMdd"), false)},
                     {QStringLiteral("ServiceDateEnd"),
                      FileDate(Text(Record, "Thru Date"), QStringLiteral("yyyyMMdd"), false)},
                     {QStringLiteral("ProcedureCode"), Text(Record, "HCPCS Code").trimmed()},
                     {QStringLiteral("LineItemCharges"),
                      Record.LookupField(QStringLiteral("Total Charge"))->AsCurrency()},
                     {QStringLiteral("LineItemMessage"), Message}});
            }
        }
        // Two cases are caught: a last report that is still open, and a file with no header at
        // all, which leaves Open false and is found only by HasAuditTrl.
        if (Open || !Data.HasAuditTrl())
            throw Exception(QStringLiteral("The report ends without its trailer (TTT): nothing "
                                           "was stored."));
        // Rows go first and the file after them, both still inside the callback, so a failure in
        // either leaves through RunAuditTrailWrite.
        Data.ApplyUpdates();
        StoreAuditTrailFile(FileID, FileName);
    });
}

namespace {
// Its one static object sets the openers when the module's statics are built and clears them when
// they are destroyed. Each opener makes a new reader per call, so no parsing state is shared
// between imports.
struct TALBCBSRegistrar {
    TALBCBSRegistrar() {
        SetEDIPlugInOpener(QLatin1String(NonHIPAAEDIID), []() -> TInterfacePtr<IInterface> {
            return TInterfacePtr<IEDIAuditTrailReader>(NewInterfaced<TIALBCBSAuditTrailV1>());
        });
        SetEDIPlugInOpener(QLatin1String(HIPAAEDIID), []() -> TInterfacePtr<IInterface> {
            return TInterfacePtr<IEDIAuditTrailReader>(NewInterfaced<TIALBCBSAuditTrailV2>());
        });
    }
    // Empty openers replace the lambdas; otherwise the plug-in manager would be left holding code
    // of an unloaded module.
    ~TALBCBSRegistrar() {
        SetEDIPlugInOpener(QLatin1String(NonHIPAAEDIID), {});
        SetEDIPlugInOpener(QLatin1String(HIPAAEDIID), {});
    }
} TheALBCBSRegistrar;
} // namespace
