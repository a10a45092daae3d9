/*
 * Reads an 835 remittance file into the remittance datasets. T835Reader moves one cursor, FIndex,
 * over the segments and builds remittances, claims, lines and adjustments in memory; a method that
 * reads a part starts on that part's first segment and leaves the cursor on the first segment
 * after it. AppendRows turns the result into rows once the whole file has parsed, and
 * ParseRemitFile applies them while the file is stored. Amounts are whole cents throughout, so
 * CheckBalances can compare sums exactly. A segment that cannot be read ends the import, while
 * sums that disagree only give warnings.
 */
#include "uANSIX12v5010Remit.h"

#include "uANSIX12v5010_835.h"
#include "uEDIPlugInManager.h"
#include "uRemitParseData.h"

#include "EDI/uANSIX12v5010Include.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInClientHelper.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace {

// The sign is written apart from the digits, because -5 / 100 is 0 and would lose it: -5 gives
// "-0.05" and 123456 gives "1234.56".
QString MoneyText(std::int64_t Cents) {
    const std::int64_t Whole = std::llabs(Cents);
    return QStringLiteral("%1%2.%3")
        .arg(Cents < 0 ? QStringLiteral("-") : QString())
        .arg(Whole / 100)
        .arg(int(Whole % 100), 2, 10, QLatin1Char('0'));
}

QString NewID() {
    return ZOLTLib::CreateGUIDAsString();
}

// The whole text must be a number: "12A" and an empty text both give Default.
int IntegerOr(const QString &Text, int Default) {
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : Default;
}

} // namespace

// -- T835Reader

T835Reader::T835Reader(TANSIX12v5010_835 &File, TdatParseRemits &Data)
    : FFile(File)
    , FData(Data) {}

// Works on the digits as text, so no binary rounding can creep in: "12.5" splits into "12" and "5"
// and gives 1200 + 50 = 1250. An empty element counts as zero.
std::int64_t T835Reader::Cents(const QString &Text) {
    static const QRegularExpression Amount(QStringLiteral("^(-?)(\\d*)(?:\\.(\\d*))?$"));
    const QString Value = Text.trimmed();
    if (Value.isEmpty())
        return 0;
    const QRegularExpressionMatch Match = Amount.match(Value);
    // The pattern also matches a lone "-" or ".", hence the test for digits on either side. At
    // most 15 whole digits keep the product with 100 well inside 64 bits.
    if (!Match.hasMatch() || (Match.captured(2).isEmpty() && Match.captured(3).isEmpty()) ||
        Match.captured(2).size() > 15)
        throw Exception(QStringLiteral("\"%1\" is not an amount").arg(Value));
    QString Decimals = Match.captured(3);
    // Zeros past the cents change nothing; any other digit there would be lost.
    while (Decimals.size() > 2 && Decimals.endsWith(QLatin1Char('0')))
        Decimals.chop(1);
    if (Decimals.size() > 2)
        throw Exception(QStringLiteral("The amount %1 has more than two decimals").arg(Value));
    // Padding on the right makes ".5" fifty cents and not five, and turns missing decimals into
    // "00".
    Decimals = Decimals.leftJustified(2, QLatin1Char('0'));
    // The sign is applied last, to the sum; on the whole part alone it would be lost for "-0.50",
    // where that part is 0.
    const std::int64_t Result = Match.captured(2).toLongLong() * 100 + Decimals.toLongLong();
    return Match.captured(1).isEmpty() ? Result : -Result;
}

// Empty past the last segment, so a file that breaks off fails in Expect with a message instead of
// reading beyond the end.
QString T835Reader::ID() const {
    return FIndex < FFile.RecordCount() ? FFile.RecordName(FIndex) : QString();
}

// Element counts as the X12 guides do, so E(2) in a BPR is BPR02. X12 senders drop empty elements
// at the end of a segment, so one beyond the field count reads as empty.
QString T835Reader::E(int Element) const {
    TClaimRecord *Record = FFile.ClaimRecord(FIndex);
    return Element < Record->FieldCount() ? Record->ClaimField(Element)->AsString().trimmed()
                                          : QString();
}

// Component counts from 0, unlike Element: in an SVC01 of "HC:99213:25", C(1, 1) is "99213" and
// C(1, 2) is "25".
QString T835Reader::C(int Element, int Component) const {
    TClaimRecord *Record = FFile.ClaimRecord(FIndex);
    if (Element >= Record->FieldCount())
        return {};
    TClaimField *Field = Record->ClaimField(Element);
    return Component < Field->SubFieldCount()
               ? Field->SubClaimField(Component)->AsString().trimmed()
               : QString();
}

// Adds the place to the plain message of Cents, for instance "CLP03: ...", before Fail puts the
// segment's position in front. Nothing is returned after the catch, so Fail must go on throwing.
std::int64_t T835Reader::Amount(int Element) const {
    try {
        return Cents(E(Element));
    } catch (const Exception &Error) {
        Fail(QStringLiteral("%1%2: %3")
                 .arg(ID())
                 .arg(Element, 2, 10, QLatin1Char('0'))
                 .arg(Error.Message()));
    }
}

// An empty element gives 0, which stands for no date throughout; SetDate later leaves such a field
// unset. Text that is present but no valid yyyyMMdd date raises.
TDateTime T835Reader::DateOf(int Element) const {
    const QString Text = E(Element);
    if (Text.isEmpty())
        return 0;
    const QDate Date = QDate::fromString(Text, QStringLiteral("yyyyMMdd"));
    if (!Date.isValid())
        Fail(QStringLiteral("%1%2: \"%3\" is not a date")
                 .arg(ID())
                 .arg(Element, 2, 10, QLatin1Char('0'))
                 .arg(Text));
    return QDateToDateTime(Date);
}

// The position is counted from 1, as a person counts the segments of the file.
void T835Reader::Fail(const QString &Text) const {
    throw Exception(QStringLiteral("Segment %1: %2").arg(FIndex + 1).arg(Text));
}

void T835Reader::Expect(const char *SegmentID) const {
    if (!At(SegmentID))
        throw Exception(QStringLiteral("Expected: ") + QLatin1String(SegmentID) +
                        QStringLiteral(" - Actual: ") + ID());
}

// Follows the envelope: interchanges (ISA to IEA) hold groups (GS to GE), which hold sets (ST to
// SE). The do loops demand at least one group in an interchange and one set in a group. A file may
// hold several interchanges one after the other.
std::vector<T835Remit> T835Reader::Read() {
    std::vector<T835Remit> Result;
    FIndex = 0;
    while (FIndex < FFile.RecordCount()) {
        Expect("ISA");
        Advance();
        do {
            Expect("GS");
            // Every remittance takes the date of its own functional group.
            FGroupDate = DateOf(4);
            Advance();
            do {
                Expect("ST");
                // ReadSet gets a reference into the vector. It is good only until the next
                // emplace_back, which may move the elements, so it must not be kept.
                Result.emplace_back();
                ReadSet(Result.back());
            } while (At("ST"));
            Expect("GE");
            Advance();
        } while (At("GS"));
        Expect("IEA");
        Advance();
    }
    // Left until the last segment has been read, so a file that fails to parse yields the
    // exception and no warnings.
    for (const T835Remit &Remit : Result)
        CheckBalances(Remit);
    return Result;
}

// Entered on the ST and left after the SE. BPR has to follow the ST directly; the optional
// segments after it are taken in runs, and those without a use here are stepped over.
void T835Reader::ReadSet(T835Remit &Remit) {
    if (E(1) != QLatin1String("835"))
        Fail(QStringLiteral("Expected: 835 - Actual: ") + E(1));
    Remit.ID = NewID();
    Remit.RemitDate = FGroupDate;
    Advance();
    Expect("BPR");
    Remit.Amount = Amount(2);
    Remit.EFT = E(4) == QLatin1String("ACH");
    Remit.CheckDate = DateOf(16);
    Advance();
    bool HaveTRN = false;
    while (At("TRN") || At("CUR") || At("REF") || At("DTM")) {
        // Only the first TRN names the payment; a later one must not replace the check number.
        if (At("TRN") && !HaveTRN) {
            Remit.CheckNumber = E(2);
            HaveTRN = true;
        }
        Advance();
    }
    // The payer (1000A), then the payee (1000B) whose NPI names the provider of every claim.
    int PayeeProvider = -1;
    // Any N1 that is not "PR" is taken as the payee. The address segments that follow belong to
    // the N1 before them, so Payer is fixed before the cursor moves on.
    while (At("N1")) {
        const bool Payer = E(1) == QLatin1String("PR");
        if (Payer) {
            Remit.Payor = E(2);
        } else {
            Remit.Payee = E(2);
            if (E(3) == QLatin1String("XX"))
                PayeeProvider = FData.LookupProviderByNPI(E(4));
        }
        Advance();
        if (At("N2"))
            Advance();
        if (At("N3")) {
            (Payer ? Remit.PayerStreet : Remit.PayeeStreet) = E(1);
            (Payer ? Remit.PayerStreet2 : Remit.PayeeStreet2) = E(2);
            Advance();
        }
        if (At("N4")) {
            (Payer ? Remit.PayerCity : Remit.PayeeCity) = E(1);
            (Payer ? Remit.PayerState : Remit.PayeeState) = E(2);
            (Payer ? Remit.PayerZipCode : Remit.PayeeZipCode) = E(3);
            Advance();
        }
        while (At("REF") || At("PER"))
            Advance();
    }
    // Header-number loops (2000), each holding its claims (2100); the provider of a TS3
    // counts for the claims of its own loop only.
    int HeaderProvider = -1;
    while (!At("SE")) {
        if (At("LX")) {
            // Without this reset, a loop that has no TS3 would inherit the provider of the loop
            // before it.
            HeaderProvider = -1;
            Advance();
            if (At("TS3")) {
                HeaderProvider = FData.LookupProviderByNPI(E(1));
                Advance();
            }
            if (At("TS2"))
                Advance();
        } else if (At("CLP")) {
            ReadClaim(Remit, HeaderProvider, PayeeProvider);
        } else if (At("PLB")) {
            // PLB holds up to six pairs of reason and amount from element 3 on, so the amounts are
            // elements 4, 6, 8, 10, 12 and 14. Pairs that are missing read as empty and add 0.
            for (int Element = 4; Element <= 14; Element += 2)
                Remit.ProviderAdjustments += Amount(Element);
            Advance();
        } else {
            // The loop condition has already ruled out SE, so this raises for whatever else stands
            // here. It is also what ends the loop when the file stops before its SE.
            Expect("SE");
        }
    }
    Advance();
}

// Takes the segments in the fixed order of the claim loop: CAS, NM1, MIA, MOA, REF, DTM, PER, AMT,
// then the SVC lines. A segment out of that order is not consumed here and goes back to ReadSet,
// which raises unless it can start something there.
void T835Reader::ReadClaim(T835Remit &Remit, int HeaderProvider, int PayeeProvider) {
    Remit.Claims.emplace_back();
    T835Claim &Claim = Remit.Claims.back();
    Claim.ID = NewID();
    Claim.SubmitterID = E(1);
    // The submitter's claim number doubles as the patient's number. One that is not a whole number
    // gives -1, while SubmitterID keeps the text for the warnings.
    Claim.PatientID = IntegerOr(E(1), -1);
    Claim.StatusCode = E(2);
    Claim.Charge = Amount(3);
    Claim.Payment = Amount(4);
    Claim.PatientResp = Amount(5);
    Claim.ControlNumber = E(7);
    const QString FacilityCode = E(8);
    // The payee's provider goes before that of the TS3. -1 means none found yet; then the
    // rendering provider's NM1 below and the lines' REF segments in ReadLine are tried in turn.
    int Provider = PayeeProvider != -1 ? PayeeProvider : HeaderProvider;
    Advance();
    std::int64_t Ignored = 0;
    // No total of patient responsibility is asked for: the claim's figure was already taken from
    // CLP05, and CheckBalances compares it with the adjustments later.
    while (At("CAS"))
        ReadAdjustment(Claim.Adjustments, nullptr, &Claim.WriteOff, Ignored);
    while (At("NM1")) {
        const QString Entity = E(1);
        if (Entity == QLatin1String("QC")) {
            // NM1 carries the last name in element 3, the first in 4 and the middle in 5, hence
            // the order of the arguments.
            Claim.PatientName = ZOLTLib::BuildName(E(4), E(5), E(3), QString());
            Claim.HICQualifier = E(8);
            Claim.HIC = E(9);
            Claim.ClaimIDNumber = E(9);
        } else if (Entity == QLatin1String("82") && Provider == -1) {
            if (E(8) == QLatin1String("XX"))
                Provider = FData.LookupProviderByNPI(E(9));
            else if (E(8) == QLatin1String("UP"))
                Provider = FData.LookupProviderByUPIN(E(9));
        } else if (Entity == QLatin1String("TT")) {
            Claim.TransferredTo = E(3);
            Claim.IDCodeQualifier = E(8);
            Claim.IDCode = E(9);
        }
        Advance();
    }
    if (At("MIA"))
        Advance();
    if (At("MOA")) {
        // MOA03 to MOA07 hold the remark codes; gaps between them are skipped.
        for (int Element = 3; Element <= 7; ++Element)
            if (!E(Element).isEmpty())
                Claim.Remarks << E(Element);
        Advance();
    }
    while (At("REF"))
        Advance();
    bool StatementEnd = false;
    bool DateTaken = false;
    while (At("DTM")) {
        // The statement end wins over the start; of several starts the first.
        if (E(1) == QLatin1String("233") || (E(1) == QLatin1String("232") && !DateTaken)) {
            // Once a statement end has been taken, a second one does not replace it.
            if (!StatementEnd)
                Claim.ClaimDate = DateOf(2);
            StatementEnd = StatementEnd || E(1) == QLatin1String("233");
            DateTaken = true;
        }
        Advance();
    }
    while (At("PER"))
        Advance();
    while (At("AMT")) {
        if (E(1) == QLatin1String("I"))
            Claim.Interest = Amount(2);
        Advance();
    }
    while (At("SVC"))
        ReadLine(Claim, Provider, FacilityCode);
    // The claim's write-off is its own CAS amounts plus those of its lines. With no statement date
    // on the claim, the latest service end among the lines becomes the claim date: lines ending on
    // the 3rd and the 5th give the 5th.
    for (const T835Line &Line : Claim.Lines) {
        Claim.WriteOff += Line.WriteOff;
        if (!DateTaken && Line.ToDate > Claim.ClaimDate)
            Claim.ClaimDate = Line.ToDate;
    }
    // Stored only after the lines, because ReadLine may still find the provider through its
    // reference.
    Claim.DoctorID = Provider;
}

// A CAS is one group code and up to six triples of reason, amount and quantity, so triple k has
// its reason in element 2 + 3k and its amount in 3 + 3k: for k = 1, CAS05 and CAS06. The quantity
// is not read. Into, the two totals and Sum are added to and not reset, so the caller can loop
// over several CAS segments.
void T835Reader::ReadAdjustment(std::vector<T835Adjustment> &Into, std::int64_t *PatientResp,
                                std::int64_t *WriteOff, std::int64_t &Sum) {
    const QString Group = E(1);
    std::int64_t Total = 0;
    for (int k = 0; k < 6; ++k) {
        const QString Reason = E(2 + 3 * k);
        // An empty reason skips its triple alone; those after it are still read.
        if (Reason.isEmpty())
            continue;
        T835Adjustment Adjustment;
        Adjustment.ID = NewID();
        Adjustment.GroupCode = Group;
        Adjustment.ReasonCode = Reason;
        Adjustment.Amount = Amount(3 + 3 * k);
        Total += Adjustment.Amount;
        Into.push_back(std::move(Adjustment));
    }
    Sum += Total;
    // PR is what the patient owes; CO, OA and PI count as written off. Another group code still
    // enters Into and Sum but neither total. A null pointer means the caller does not want that
    // total.
    if (Group == QLatin1String("PR")) {
        if (PatientResp)
            *PatientResp += Total;
    } else if (Group == QLatin1String("CO") || Group == QLatin1String("OA") ||
               Group == QLatin1String("PI")) {
        if (WriteOff)
            *WriteOff += Total;
    }
    Advance();
}

// Provider is the caller's variable, so a provider found on one line holds for the lines after it
// and for the claim itself.
void T835Reader::ReadLine(T835Claim &Claim, int &Provider, const QString &FacilityCode) {
    Claim.Lines.emplace_back();
    T835Line &Line = Claim.Lines.back();
    Line.ID = NewID();
    Line.ProcedureCode = C(1, 1);
    for (int k = 0; k < 4; ++k)
        Line.Modifiers[k] = C(1, 2 + k);
    bool Ok = false;
    const double Quantity = E(5).toDouble(&Ok);
    // A quantity that is missing or no number counts as one unit; a 0 that was sent stays 0.
    Line.Quantity = Ok ? Quantity : 1;
    Line.Submitted = Amount(2);
    // Stored as sent: a line paid nothing is paid nothing.
    Line.Payment = Amount(3);
    Advance();
    while (At("DTM")) {
        const QString Qualifier = E(1);
        // 150 is the start of service, 151 the end, and 472 a single day that fills both.
        if (Qualifier == QLatin1String("150") || Qualifier == QLatin1String("472"))
            Line.FromDate = DateOf(2);
        if (Qualifier == QLatin1String("151") || Qualifier == QLatin1String("472"))
            Line.ToDate = DateOf(2);
        Advance();
    }
    std::int64_t Adjusted = 0;
    while (At("CAS"))
        ReadAdjustment(Line.Adjustments, &Line.PatientResp, &Line.WriteOff, Adjusted);
    QString Location;
    while (At("REF")) {
        if (E(1) == QLatin1String("6R")) {
            Line.ControlNumber = IntegerOr(E(2), -1);
        } else if (E(1) == QLatin1String("LU")) {
            Location = E(2);
            // A value longer than two characters is tried as a provider number while no provider
            // is known. It is then cleared, so that the claim's facility code becomes the line's
            // place of service.
            if (Location.size() > 2 && Provider == -1) {
                Provider = FData.LookupProviderByProvNum(Location);
                Location.clear();
            }
        }
        Advance();
    }
    Line.POSCode = Location.isEmpty() ? FacilityCode : Location;
    while (At("AMT")) {
        if (E(1) == QLatin1String("KH"))
            Claim.LateFiling = Amount(2);
        Advance();
    }
    while (At("LQ")) {
        if (!E(2).isEmpty())
            Line.Remarks << E(2);
        Advance();
    }
}

// Checks each line, each claim and the whole remittance, and only reports: nothing is corrected. A
// claim of 100.00 paid 80.00 with adjustments of CO 15.00 and PR 5.00 balances, since 10000 - 8000
// = 1500 + 500, and its patient responsibility must then be 5.00.
void T835Reader::CheckBalances(const T835Remit &Remit) {
    std::int64_t Paid = 0;
    for (const T835Claim &Claim : Remit.Claims) {
        Paid += Claim.Payment;
        std::int64_t Adjusted = 0;
        std::int64_t PatientResp = 0;
        const auto Add = [&](const std::vector<T835Adjustment> &List) {
            for (const T835Adjustment &Adjustment : List) {
                Adjusted += Adjustment.Amount;
                if (Adjustment.GroupCode == QLatin1String("PR"))
                    PatientResp += Adjustment.Amount;
            }
        };
        Add(Claim.Adjustments);
        for (std::size_t i = 0; i < Claim.Lines.size(); ++i) {
            const T835Line &Line = Claim.Lines[i];
            std::int64_t LineAdjusted = 0;
            for (const T835Adjustment &Adjustment : Line.Adjustments)
                LineAdjusted += Adjustment.Amount;
            // A line charged 50.00 with adjustments of 12.00 must be paid 38.00.
            if (Line.Submitted - LineAdjusted != Line.Payment)
                FWarnings << QStringLiteral("Claim %1, line %2 (%3): the charge of %4 less its "
                                            "adjustments of %5 is not its payment of %6.")
                                 .arg(Claim.SubmitterID)
                                 .arg(i + 1)
                                 .arg(Line.ProcedureCode, MoneyText(Line.Submitted),
                                      MoneyText(LineAdjusted), MoneyText(Line.Payment));
            // Line adjustments count towards the claim as well, because the claim's charge and
            // payment cover its lines.
            Add(Line.Adjustments);
        }
        if (Claim.Charge - Claim.Payment != Adjusted)
            FWarnings << QStringLiteral("Claim %1: the charge of %2 less the payment of %3 is not "
                                        "its adjustments of %4.")
                             .arg(Claim.SubmitterID, MoneyText(Claim.Charge),
                                  MoneyText(Claim.Payment), MoneyText(Adjusted));
        if (Claim.PatientResp != PatientResp)
            FWarnings << QStringLiteral("Claim %1: the patient responsibility of %2 is not its "
                                        "patient responsibility adjustments of %3.")
                             .arg(Claim.SubmitterID, MoneyText(Claim.PatientResp),
                                  MoneyText(PatientResp));
    }
    // A positive provider adjustment lowers the payment: claims paid 500.00 with an adjustment of
    // 20.00 must come to a remittance of 480.00.
    if (Remit.Amount != Paid - Remit.ProviderAdjustments)
        FWarnings << QStringLiteral("Remittance %1: the payment of %2 is not the claims' payments "
                                    "of %3 less the provider adjustments of %4.")
                         .arg(Remit.CheckNumber, MoneyText(Remit.Amount), MoneyText(Paid),
                              MoneyText(Remit.ProviderAdjustments));
}

// -- TIANSI8355010

namespace {

// A date of 0 leaves the field untouched, so the row does not get the zero day of TDateTime as if
// it were a real date.
void SetDate(TDataSet *Data, const char *Field, TDateTime Value) {
    if (Value != 0)
        Data->FieldByName(QLatin1String(Field))->SetAsDateTime(Value);
}

void SetText(TDataSet *Data, const char *Field, const QString &Value) {
    Data->FieldByName(QLatin1String(Field))->SetAsString(Value);
}

// The fields take whole cents: 12.50 is written as 1250.
void SetCents(TDataSet *Data, const char *Field, std::int64_t Value) {
    Data->FieldByName(QLatin1String(Field))->SetAsLargeInt(Value);
}

// Claims and lines share this dataset. DetailType says whose ID is in DetailID: "C" for a claim,
// "L" for a line.
void AppendAdjustments(TdatParseRemits &Data, const std::vector<T835Adjustment> &List,
                       const char *DetailType, const QString &DetailID) {
    for (const T835Adjustment &Adjustment : List) {
        TDataSet *Adj = Data.cdsRemitsAdj;
        Adj->Append();
        SetText(Adj, "REMITADJUSTMENTID", Adjustment.ID);
        SetText(Adj, "DETAILTYPE", QLatin1String(DetailType));
        SetText(Adj, "DETAILID", DetailID);
        SetText(Adj, "GROUPCODE", Adjustment.GroupCode);
        SetText(Adj, "ADJUSTMENTCODE", Adjustment.ReasonCode);
        SetCents(Adj, "ADJUSTMENTAMOUNT", Adjustment.Amount);
        Adj->Post();
    }
}

// Writes parents before their children. The IDs were made while parsing, so a child row can name
// its parent without reading anything back from the datasets. FileID goes on every remittance row
// and ties it to the stored file.
void AppendRows(TdatParseRemits &Data, const std::vector<T835Remit> &Remits,
                const QString &OrigFileName, int ClaimProfileID, const QString &FileID) {
    const TDateTime Today = Date();
    for (const T835Remit &Remit : Remits) {
        TDataSet *R = Data.cdsRemits;
        R->Append();
        SetText(R, "REMITID", Remit.ID);
        SetDate(R, "REMITDATERECEIVED", Today);
        SetDate(R, "REMITDATE", Remit.RemitDate);
        SetText(R, "ORIGINALFILENAME", OrigFileName);
        R->FieldByName(QStringLiteral("CLAIMPROFILEID"))->SetAsInteger(ClaimProfileID);
        SetText(R, "REMITSTATUS", QStringLiteral("U"));
        SetText(R, "OBJMANID", FileID);
        SetCents(R, "REMITAMOUNT", Remit.Amount);
        SetDate(R, "REMITCHECKDATE", Remit.CheckDate);
        SetText(R, "EFT", Remit.EFT ? QStringLiteral("T") : QStringLiteral("F"));
        SetText(R, "REMITCHECKNUMBER", Remit.CheckNumber);
        SetText(R, "PAYOR", Remit.Payor);
        SetText(R, "PAYERSTREET", Remit.PayerStreet);
        SetText(R, "PAYERSTREET2", Remit.PayerStreet2);
        SetText(R, "PAYERCITY", Remit.PayerCity);
        SetText(R, "PAYERSTATE", Remit.PayerState);
        SetText(R, "PAYERZIPCODE", Remit.PayerZipCode);
        SetText(R, "PAYEE", Remit.Payee);
        SetText(R, "PAYEESTREET", Remit.PayeeStreet);
        SetText(R, "PAYEESTREET2", Remit.PayeeStreet2);
        SetText(R, "PAYEECITY", Remit.PayeeCity);
        SetText(R, "PAYEESTATE", Remit.PayeeState);
        SetText(R, "PAYEEZIPCODE", Remit.PayeeZipCode);
        R->Post();
        for (const T835Claim &Claim : Remit.Claims) {
            TDataSet *CL = Data.cdsRemitsCL;
            CL->Append();
            SetText(CL, "REMITCLAIMID", Claim.ID);
            SetText(CL, "REMITID", Remit.ID);
            SetText(CL, "REMITCLAIMSTATUS", QStringLiteral("U"));
            SetText(CL, "CLAIMCONTROLNUMBER", Claim.ControlNumber);
            SetText(CL, "CLAIMSTATUSCODE", Claim.StatusCode);
            CL->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(Claim.PatientID);
            CL->FieldByName(QStringLiteral("DOCTORID"))->SetAsInteger(Claim.DoctorID);
            SetDate(CL, "CLAIMDATE", Claim.ClaimDate);
            SetCents(CL, "CLAIMAMOUNT", Claim.Charge);
            SetCents(CL, "PAYMENTAMOUNT", Claim.Payment);
            SetCents(CL, "PATIENTRESPAMOUNT", Claim.PatientResp);
            SetCents(CL, "WRITEOFFAMOUNT", Claim.WriteOff);
            SetCents(CL, "INTERESTPAID", Claim.Interest);
            SetCents(CL, "LATEFILINGCHARGE", Claim.LateFiling);
            SetText(CL, "PATIENTNAME", Claim.PatientName);
            SetText(CL, "HICQUALIFIER", Claim.HICQualifier);
            SetText(CL, "HIC", Claim.HIC);
            SetText(CL, "CLAIMIDNUMBER", Claim.ClaimIDNumber);
            SetText(CL, "TRANSFERREDTO", Claim.TransferredTo);
            SetText(CL, "IDCODEQUALIFIER", Claim.IDCodeQualifier);
            SetText(CL, "IDCODE", Claim.IDCode);
            CL->Post();
            AppendAdjustments(Data, Claim.Adjustments, "C", Claim.ID);
            for (const QString &Code : Claim.Remarks) {
                TDataSet *CR = Data.cdsREMITCR;
                CR->Append();
                SetText(CR, "REMITCLAIMID", Claim.ID);
                SetText(CR, "REMITREMARKCODE", Code);
                CR->Post();
            }
            for (const T835Line &Line : Claim.Lines) {
                TDataSet *LI = Data.cdsRemitsLI;
                LI->Append();
                SetText(LI, "REMITLINEITEMID", Line.ID);
                SetText(LI, "REMITCLAIMID", Claim.ID);
                SetText(LI, "PROCEDURECODE", Line.ProcedureCode);
                static const char *const Modifiers[] = {
                    "PROCEDURECODEMODIFIER1", "PROCEDURECODEMODIFIER2", "PROCEDURECODEMODIFIER3",
                    "PROCEDURECODEMODIFIER4"};
                for (int k = 0; k < 4; ++k)
                    SetText(LI, Modifiers[k], Line.Modifiers[k]);
                LI->FieldByName(QStringLiteral("QUANTITY"))->SetAsFloat(Line.Quantity);
                LI->FieldByName(QStringLiteral("LINEITEMCONTROLNUMBER"))
                    ->SetAsInteger(Line.ControlNumber);
                SetText(LI, "POSCODE", Line.POSCode);
                SetDate(LI, "SERVICEFROMDATE", Line.FromDate);
                SetDate(LI, "SERVICETODATE", Line.ToDate);
                SetCents(LI, "SUBMITTEDAMOUNT", Line.Submitted);
                SetCents(LI, "PAYMENTAMOUNT", Line.Payment);
                SetCents(LI, "PATIENTRESPAMOUNT", Line.PatientResp);
                SetCents(LI, "WRITEOFFAMOUNT", Line.WriteOff);
                LI->Post();
                AppendAdjustments(Data, Line.Adjustments, "L", Line.ID);
                for (const QString &Code : Line.Remarks) {
                    TDataSet *LR = Data.cdsRemitsLR;
                    LR->Append();
                    // A line's remark row gets an ID of its own here, since the parsed line keeps
                    // only the codes.
                    SetText(LR, "REMITLINETOREMARKID", NewID());
                    SetText(LR, "REMITLINEITEMID", Line.ID);
                    SetText(LR, "REMITREMARKCODE", Code);
                    LR->Post();
                }
            }
        }
    }
}

} // namespace

// This format asks for no parameters, so the collection stays as it came.
void TIANSI8355010::RequestParams(TZOLTParamCollection &) {}

// The order matters: the file is read, the datasets are opened, and the parse is complete before
// the first row is appended, so a bad segment leaves no rows behind. The rows are applied inside
// the callback of StoreResponseFile, with the FileID they already carry.
void TIANSI8355010::ParseRemitFile(const QString &FileName, const QString &OrigFileName,
                                   int ClaimProfileID, const TZOLTStatusProc &Status) {
    FWarnings.clear();
    TdatParseRemits Data;
    TANSIX12v5010_835 File;
    // Declared outside the try, because its warnings are fetched after it.
    T835Reader Reader(File, Data);
    try {
        File.ReadFromFile(FileName);
        if (File.RecordCount() == 0)
            throw Exception(QStringLiteral("The file holds no segments."));
        Data.OpenAll();
        const std::vector<T835Remit> Remits = Reader.Read();
        const QString FileID = NewID();
        AppendRows(Data, Remits, OrigFileName, ClaimProfileID, FileID);
        StoreResponseFile(FileName, FileID, [&Data] { Data.ApplyAll(); });
    } catch (const Exception &Error) {
        // Which file, as the user received it, and what was wrong with it.
        throw Exception(QStringLiteral("Remit file: ") + OrigFileName + QLatin1Char('\n') +
                        QStringLiteral("Error Message: ") + Error.Message());
    }
    // Reached only after a successful import; on failure the list stays empty from the clear at
    // the start. The file and its rows are stored by now, so Cancelled is required by the
    // signature but has nothing left to stop.
    FWarnings = Reader.Warnings();
    for (const QString &Warning : FWarnings)
        if (Status) {
            bool Cancelled = false;
            Status(100, Warning, Cancelled);
        }
}

namespace {

// Sets the opener that creates a fresh reader on each call, and an empty opener in its place when
// the format is withdrawn.
const TZOLTPlugInRegistrar RemitFormats(
    [] {
        SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::Remit835EDIID), [] {
            return TInterfacePtr<IInterface>(NewInterfaced<TIANSI8355010>());
        });
    },
    [] { SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::Remit835EDIID), {}); });

} // namespace
