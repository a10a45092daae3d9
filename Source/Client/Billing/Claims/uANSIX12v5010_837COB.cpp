/*
 * Writes what earlier payers did into a claim to a later payer: the loops of the other insurances,
 * and each line's contract amount, adjudication and adjustments. BeginClaim must come first, as it
 * rebuilds the list of payers, with their payments, adjustment rows and write-offs, that the other
 * methods read. WriteOtherSubscribers and WriteLineAdjudication add up per payer what they put in
 * the file, and EndClaim holds those sums against the payer's total and the claim's charge, so it
 * comes last. Blank IDs, addresses and dates are reported through Run.Msg; a missing company or
 * person, or too many CAS segments, raises.
 */
#include "uANSIX12v5010_837COB.h"

#include "uANSIX12v5010.h"
#include "uANSIX12v5010_837Lib.h"
#include "uClaimDataObj.h"

#include "EDI/uANSIX12v5010File.h"
#include "EDI/uANSIX12v5010Include.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

using namespace ANSI837Lib;

namespace {

// BeginClaim reads these columns by name, so a column taken out here must go there too.
constexpr const char *CobSqlInsComp =
    "SELECT INSURANCENAME, INSURANCEMAILINGNAME, INSURANCETYPE, INSURANCETYPECODEMSP, "
    "INSURANCEGROUPID FROM InsComp WHERE INSURANCEID = :ID";

// The guide takes up to five CAS segments in a 2320 or a 2430 loop, six reasons in each.
constexpr int CobCASPerLoop = 5;
// With five segments this allows 30 reasons in a loop at best, and fewer when they spread over
// groups, as a CAS holds one group only.
constexpr int CobReasonsPerCAS = 6;

// One group's reason codes with their amounts, a reason met again added to its first place.
struct TCobGroup {
    QString Code;
    QList<QPair<QString, Currency>> Reasons;
    void Add(const QString &Reason, Currency Amount) {
        for (auto &Entry : Reasons)
            if (Entry.first == Reason) {
                // Amounts that cancel, such as 10.00 and -10.00, leave an entry of 0 here;
                // WriteCAS drops it.
                Entry.second += Amount;
                return;
            }
        Reasons.append({Reason, Amount});
    }
};

// An insurance order of the patient on the visit date, with what that payer did on the visit.
struct TCobPayer {
    int Order = 0;
    int InsuredID = 0;
    int InsuranceID = 0;
    int GroupID = 0;
    // Only noted by BeginClaim; WriteOtherSubscribers raises on it, and not for the claim's own
    // payer.
    bool CompanyFound = false;
    bool SubscriberIsPatient = false;
    bool AcceptAssignment = false;
    QString GroupNumber, ClaimIDNumber, Relationship;
    QString Name, MailingName, Type, MSPCode, PayorID;
    // Its payments by posting date, their adjustment rows and write-offs per line.
    QList<TInsurancePayment *> Payments;
    // Copies, filled in BeginClaim alone. The writers collect pointers to these rows, so the
    // vector must not grow while a claim is written.
    std::vector<TANSI837Data::TAdjCode> AdjCodes;
    // Keyed by the line's SubTransactionID. A write-off is a negative amount here:
    // WriteLineContract adds it to the charge.
    std::map<int, Currency> WriteOffs;
    bool PayorMessageGiven = false;
    // What the file says of it, for the balance.
    Currency LinesPaid, LineAdjustments, ClaimAdjustments;

    // True for a payment of 0 as well, as when the payer refused the claim: it still answered, so
    // its AMT and SVD are written.
    bool Paid() const { return !Payments.isEmpty(); }
    // A type that begins with C is taken as Medicare; a blank one is not.
    bool IsMedicare() const { return Type.startsWith(u'C'); }
    // The payer's total paid: its payments on the visit, as a positive amount in whole cents.
    Currency TotalPaid() const {
        Currency Sum;
        // TransAmount is negative for money received, so it is subtracted: -80.00 and -15.50 give
        // 95.50.
        for (const TInsurancePayment *Payment : Payments)
            Sum -= Payment->TransAmount;
        return WrCents(Sum);
    }
    Currency PaidOnLine(int Line) const {
        Currency Sum;
        for (const TInsurancePayment *Payment : Payments)
            Sum -= Payment->LineItems.SumByLinkedSubTransID(Line);
        return WrCents(Sum);
    }
};

} // namespace

struct TANSI837COB::TPrivate {
    ClaimDataObj::TClaims Claims;
    TANSI837Data Data;
    T837Lookup PatIns{WrSqlPatIns};
    T837Lookup InsComp{CobSqlInsComp};
    T837Lookup PayorID{WrSqlPayorID};
    T837Lookup Person{WrSqlPatient};
    T837Lookup PatAddr{WrSqlPatAddr};
    // Orders 1 to 3 in turn, up to the first the patient lacks.
    std::vector<TCobPayer> Payers;

    // Null when the patient has no such order. The pointer goes stale with the next BeginClaim,
    // which clears the vector.
    TCobPayer *PayerOf(int Order) {
        for (TCobPayer &Payer : Payers)
            if (Payer.Order == Order)
                return &Payer;
        return nullptr;
    }
    // The payers before the claim's own, which its figures must repeat.
    std::vector<TCobPayer *> EarlierPayers(const TClaim &Claim) {
        // Empty for a claim to order 1; for order 3 it holds orders 1 and 2, if both were found.
        std::vector<TCobPayer *> Result;
        for (TCobPayer &Payer : Payers)
            if (Payer.Order < Claim.InsuranceOrderID)
                Result.push_back(&Payer);
        return Result;
    }
    void PayorMessage(TRun &Run, TCobPayer &Payer);
    // The CAS segments of these rows, group by group in Order (other groups after them, as
    // met); rows of amount 0 are left out, a row without its reason code is message 38. The
    // sum of what was written.
    Currency WriteCAS(TRun &Run, const TClaim &Claim,
                      const std::vector<const TANSI837Data::TAdjCode *> &Rows,
                      std::initializer_list<const char *> Order);
    QString MoneyText(Currency Value) const { return WrMoneyText(WrCents(Value)); }
};

void TANSI837COB::TPrivate::PayorMessage(TRun &Run, TCobPayer &Payer) {
    if (!Payer.PayorID.isEmpty() || Payer.PayorMessageGiven)
        return;
    // The flag lives with the payer, so the message comes once per claim and payer, though each
    // line's SVD asks again.
    Payer.PayorMessageGiven = true;
    Run.Msg(4, WrText("Payor ID blank for insurance: %1").arg(Payer.Name),
            QString::number(Payer.InsuranceID));
}

// Sorts the rows into groups first, then writes each group's segments. Rows PR/1 20.00, CO/45
// 30.00 and PR/2 10.00 with Order PR, CO, OA give one CAS for PR with two reasons, one for CO,
// none for OA, and 60.00 as the result.
Currency TANSI837COB::TPrivate::WriteCAS(TRun &Run, const TClaim &Claim,
                                         const std::vector<const TANSI837Data::TAdjCode *> &Rows,
                                         std::initializer_list<const char *> Order) {
    QList<TCobGroup> Groups;
    for (const char *Code : Order)
        Groups.append({QLatin1String(Code), {}});
    for (const TANSI837Data::TAdjCode *Row : Rows) {
        // Tested before the code, so a row of no amount gives no message 38 for its missing code.
        if (WrCents(Row->AdjustmentAmount) == Currency())
            continue;
        if (Row->AdjustmentCode.isEmpty()) {
            Run.Msg(38,
                    WrText("An adjustment for the following visit is missing an adjustment "
                           "code: %1")
                        .arg(Claim.VisitLabel),
                    Claim.PatientRecordID);
            // The amount is left out of the result too, so the balance checks count it as missing.
            continue;
        }
        auto It = std::find_if(Groups.begin(), Groups.end(),
                               [Row](const TCobGroup &G) { return G.Code == Row->GroupCode; });
        if (It == Groups.end()) {
            Groups.append({Row->GroupCode, {}});
            // Appending may move the list's memory, so the iterator is taken anew.
            It = Groups.end() - 1;
        }
        It->Add(Row->AdjustmentCode, WrCents(Row->AdjustmentAmount));
    }
    int Segments = 0;
    Currency Written;
    for (const TCobGroup &Group : Groups) {
        // A reason whose rows add up to 0 vanishes here, and a group left without reasons writes
        // no segment.
        QList<QPair<QString, Currency>> Reasons;
        for (const auto &Reason : Group.Reasons)
            if (Reason.second != Currency())
                Reasons << Reason;
        // A seventh reason of a group opens a further CAS of that group.
        for (int From = 0; From < Reasons.size(); From += CobReasonsPerCAS) {
            // Counted over all groups of this call. Raising keeps the adjustments whole, where
            // leaving the rest out would upset the balance.
            if (++Segments > CobCASPerLoop)
                throw Exception(WrText("An earlier payer's adjustments need more than five CAS "
                                       "segments in one loop: %1")
                                    .arg(Claim.VisitLabel));
            auto *CAS = Run.Gen().AddRecord<TX12v5010CAS>();
            Run.Put(CAS, 1, Group.Code);
            for (int k = 0; k < CobReasonsPerCAS && From + k < Reasons.size(); ++k) {
                // Each reason takes three elements: code, amount and a quantity that is not set.
                // The first reason fills 2 and 3, the sixth 17 and 18.
                Run.Put(CAS, 2 + 3 * k, Reasons[From + k].first);
                CAS->ClaimField(3 + 3 * k)->SetAsString(MoneyText(Reasons[From + k].second));
                // Adds the rounded amounts, the ones that stand in the file, so the balances match
                // what its reader adds up.
                Written += Reasons[From + k].second;
            }
        }
    }
    return Written;
}

TANSI837COB::TANSI837COB()
    : d(std::make_unique<TPrivate>()) {}

TANSI837COB::~TANSI837COB() = default;

void TANSI837COB::BeginClaim(TRun &Run, const TClaim &Claim) {
    // The payers point to payments held by d->Claims, so they must go before TempLoadData replaces
    // that data.
    d->Payers.clear();
    // A claim to the first payer repeats no one's figures.
    d->Claims.TempLoadData(Claim.InsuranceOrderID > 1 ? Claim.LinkedTransactionID : 0);
    const TInsurancePaymentList &Payments = d->Claims.ClaimData()->OtherInsurancePayments;
    // The list stops at the first gap: with orders 1 and 3 but no 2, a claim to order 1 has one
    // payer here.
    for (int Order = 1; Order <= 3; ++Order) {
        if (!d->PatIns.Bind("PatientID", Claim.PatientID)
                 .Bind("OrderID", Order)
                 .Bind("OnDate", Claim.VisitDate)
                 .Bind("OnDate2", Claim.VisitDate)
                 .Open()) {
            // A missing order ends the list; the claim's own is there by the time it is written.
            if (Order == Claim.InsuranceOrderID)
                continue;
            break;
        }
        TCobPayer Payer;
        Payer.Order = Order;
        // PatientID in this row is the insured person, who may be someone other than the claim's
        // patient.
        Payer.InsuredID = d->PatIns.I("PatientID");
        Payer.InsuranceID = d->PatIns.I("InsuranceID");
        Payer.SubscriberIsPatient = Payer.InsuredID == Claim.PatientID;
        Payer.AcceptAssignment = d->PatIns.B("AcceptAssignment");
        Payer.GroupNumber = d->PatIns.S("GroupNumber").trimmed();
        Payer.ClaimIDNumber = d->PatIns.S("ClaimIDNumber").trimmed();
        Payer.Relationship = d->PatIns.S("RelationshipToInsured");
        Payer.CompanyFound = d->InsComp.Bind("ID", Payer.InsuranceID).Open();
        Payer.Name = d->InsComp.S("INSURANCENAME").trimmed();
        Payer.MailingName = d->InsComp.S("INSURANCEMAILINGNAME").trimmed();
        Payer.Type = d->InsComp.S("INSURANCETYPE").trimmed();
        Payer.MSPCode = d->InsComp.S("INSURANCETYPECODEMSP").trimmed();
        Payer.GroupID = d->InsComp.I("INSURANCEGROUPID");
        // The ID is looked up for the company within the group set for this run, so a company may
        // carry another ID in another run.
        d->PayorID.Bind("ID", Payer.InsuranceID)
            .Bind("GroupID", Run.Params().InsurancePayorID.trimmed())
            .Open();
        Payer.PayorID = d->PayorID.S("PAYORID").trimmed();
        d->Payers.push_back(std::move(Payer));
    }
    // Each payment is one payer's: the order of the company it names, else the first order in
    // the group it names, so that two orders of one group never count it twice.
    for (const auto &Payment : Payments) {
        const auto Named = [&Payment](const TCobPayer &P) {
            return Payment->PaidBy == u"C" && Payment->PaidByID == P.InsuranceID;
        };
        const auto InGroup = [&Payment](const TCobPayer &P) {
            // The test for GroupID > 0 keeps a company without a group from taking a group payment
            // whose PaidByID is 0.
            return Payment->PaidBy == u"G" && P.GroupID > 0 && Payment->PaidByID == P.GroupID;
        };
        // All orders are tried by company before any is tried by group. If orders 1 and 2 are both
        // in group 7, a payment by group 7 goes to order 1 alone.
        auto It = std::find_if(d->Payers.begin(), d->Payers.end(), Named);
        if (It == d->Payers.end())
            It = std::find_if(d->Payers.begin(), d->Payers.end(), InGroup);
        // A payment of the claim's own payer or of a later one is no earlier result and is not
        // repeated.
        if (It == d->Payers.end() || It->Order >= Claim.InsuranceOrderID)
            continue;
        It->Payments << Payment.get();
        for (const TANSI837Data::TAdjCode &Row : d->Data.AdjCodes(Payment->TransID))
            It->AdjCodes.push_back(Row);
        // Write-offs of several payments on one line add up: -15.00 and -5.00 become -20.00.
        for (const auto &[Line, Amount] : d->Data.InsWriteOffs(Payment->TransID))
            It->WriteOffs[Line] += Amount;
    }
}

void TANSI837COB::WriteOtherSubscribers(TRun &Run, const TClaim &Claim) {
    TANSIX12v5010GeneratorHelper &Gen = Run.Gen();
    // Each payer's segments keep the guide's order: SBR, CAS, AMT, OI, the insured's NM1 with N3
    // and N4, then the payer's NM1. A block moved within this loop would break it.
    for (TCobPayer &Payer : d->Payers) {
        if (Payer.Order == Claim.InsuranceOrderID)
            continue;
        if (!Payer.CompanyFound)
            throw Exception(WrText("Could not find insurance - rec 2320!"));
        Run.SetContext(WrText("insurance %1").arg(Payer.Name));
        auto *SBR = Gen.AddRecord<TX12v5010SBR>();
        Run.Put(SBR, 1, QLatin1String(Payer.Order == 1 ? "P" : Payer.Order == 2 ? "S" : "T"));
        Run.Put(SBR, 2,
                Payer.SubscriberIsPatient ? QStringLiteral("18")
                                          : WrRelationshipCode(Payer.Relationship));
        Run.Put(SBR, 3, Payer.GroupNumber);
        if (Payer.GroupNumber.isEmpty() && !Payer.IsMedicare())
            Run.Put(SBR, 4, Payer.MailingName.isEmpty() ? Payer.Name : Payer.MailingName);
        // SBR05 tells why Medicare is not the first to pay, so it is given only for Medicare in
        // second or third place.
        if (Payer.Order >= 2 && Payer.IsMedicare()) {
            Run.Put(SBR, 5, Payer.MSPCode);
            if (Payer.MSPCode.isEmpty())
                Run.Msg(15,
                        WrText("The Insurance Type Code MSP is blank for insurance: %1")
                            .arg(Payer.Name),
                        QString::number(Payer.InsuranceID));
        }
        Run.Put(SBR, 9, WrFilingIndicator(Payer.Type));
        // A later payer, such as order 3 on a claim to order 2, gets its subscriber and name but
        // no amounts.
        if (Payer.Order < Claim.InsuranceOrderID && Payer.Paid()) {
            // Only the adjustments of no line: a line's own go to its 2430 alone, or the
            // guide's balance would count them twice.
            if (Run.Params().SecClaimLevel) {
                std::vector<const TANSI837Data::TAdjCode *> Rows;
                for (const TANSI837Data::TAdjCode &Row : Payer.AdjCodes)
                    if (Row.LinkedSubTransactionID == 0)
                        Rows.push_back(&Row);
                // Kept for EndClaim, which takes it off the charge; it stays 0 when SecClaimLevel
                // is off.
                Payer.ClaimAdjustments = d->WriteCAS(Run, Claim, Rows, {"PR", "OA", "CO"});
            }
            auto *AMT = Gen.AddRecord<TX12v5010AMT>();
            Run.Put(AMT, 1, QStringLiteral("D"));
            AMT->ClaimField(2)->SetAsString(d->MoneyText(Payer.TotalPaid()));
        }
        auto *OI = Gen.AddRecord<TX12v5010OI>();
        Run.Put(OI, 3, QLatin1String(Payer.AcceptAssignment ? "Y" : "N"));
        Run.Put(OI, 6, QStringLiteral("Y"));

        if (!d->Person.Bind("ID", Payer.InsuredID).Open())
            throw Exception(WrText("Could not find patient - rec 2320!"));
        const QString InsuredLabel = QString::number(Payer.InsuredID) + QStringLiteral(" - ") +
                                     d->Person.S("LastName").trimmed() + QStringLiteral(", ") +
                                     d->Person.S("FirstName").trimmed();
        Run.SetContext(WrText("patient %1").arg(InsuredLabel));
        auto *Insured = Gen.AddRecord<TX12v5010NM1>();
        Run.Put(Insured, 1, QStringLiteral("IL"));
        Run.Put(Insured, 2, QStringLiteral("1"));
        Run.Put(Insured, 3, d->Person.S("LastName").trimmed());
        Run.Put(Insured, 4, d->Person.S("FirstName").trimmed());
        Run.Put(Insured, 5, d->Person.S("MiddleName").trimmed());
        Run.Put(Insured, 7, d->Person.S("PatientGeneration").trimmed());
        Run.Put(Insured, 8, QStringLiteral("MI"));
        Run.Put(Insured, 9, Payer.ClaimIDNumber);
        if (Payer.ClaimIDNumber.isEmpty())
            Run.Msg(
                9,
                WrText("Claim ID number is blank for patient / non-patient: %1").arg(InsuredLabel),
                QString::number(Payer.InsuredID));
        const bool HaveAddress = d->PatAddr.Bind("ID", d->Person.I("MailingAddressID")).Open();
        const T837Address Address =
            WrAddressOf(d->PatAddr, "Street", "Street2", "City", "State", "Zipcode");
        // N3 and N4 are written both or not at all; an incomplete address gives message 6 in their
        // place.
        if (HaveAddress && Address.Complete()) {
            auto *N3 = Gen.AddRecord<TX12v5010N3>();
            Run.Put(N3, 1, Address.Street);
            Run.Put(N3, 2, Address.Street2);
            auto *N4 = Gen.AddRecord<TX12v5010N4>();
            Run.Put(N4, 1, Address.City);
            Run.Put(N4, 2, Address.State);
            Run.Put(N4, 3, WrZipDigits(Address.Zipcode));
        } else {
            Run.Msg(6,
                    WrText("Address information incomplete for patient / non-patient: %1")
                        .arg(InsuredLabel),
                    QString::number(Payer.InsuredID));
        }

        // The insured's part changed the context, so it is set back for the payer's segments.
        Run.SetContext(WrText("insurance %1").arg(Payer.Name));
        auto *PayerName = Gen.AddRecord<TX12v5010NM1>();
        Run.Put(PayerName, 1, QStringLiteral("PR"));
        Run.Put(PayerName, 2, QStringLiteral("2"));
        Run.Put(PayerName, 3, Payer.Name);
        // Without a payor ID the payer stays unnamed rather than take one made up.
        if (!Payer.PayorID.isEmpty()) {
            Run.Put(PayerName, 8, QStringLiteral("PI"));
            Run.Put(PayerName, 9, Payer.PayorID);
        }
        d->PayorMessage(Run, Payer);
    }
}

void TANSI837COB::WriteLineContract(TRun &Run, const TClaim &Claim, const TLine &Line) {
    // Medicare billed second after a payer that is not: CN102 is the primary's allowed amount,
    // the charge less what it wrote off. Without its payment there is nothing to write.
    TCobPayer *Primary = d->PayerOf(1);
    TCobPayer *Secondary = d->PayerOf(2);
    if (Claim.InsuranceOrderID < 2 || !Primary || !Secondary || Primary->IsMedicare() ||
        !Secondary->IsMedicare() || !Primary->Paid())
        return;
    // No entry means nothing was written off, so the allowed amount is the whole charge. A charge
    // of 100.00 with a write-off of -20.00 gives 80.00.
    const auto It = Primary->WriteOffs.find(Line.SubTransactionID);
    const Currency Allowed =
        Line.Charge + (It == Primary->WriteOffs.end() ? Currency() : WrCents(It->second));
    auto *CN1 = Run.Gen().AddRecord<TX12v5010CN1>();
    Run.Put(CN1, 1, QStringLiteral("09"));
    CN1->ClaimField(2)->SetAsString(d->MoneyText(Allowed));
}

void TANSI837COB::WriteLineAdjudication(TRun &Run, const TClaim &Claim, const TLine &Line) {
    // Each SVD01 names a payer of a 2330B; without the other subscribers there is none.
    if (Run.Params().OnlyPrimary)
        return;
    for (TCobPayer *Payer : d->EarlierPayers(Claim)) {
        // An earlier payer without a payment gets a message and no SVD; the next payer is still
        // looked at.
        if (!Payer->Paid()) {
            Run.Msg(
                12,
                WrText("There is no primary payment for secondary claim: %1").arg(Claim.VisitLabel),
                Claim.PatientRecordID);
            continue;
        }
        std::vector<const TANSI837Data::TAdjCode *> Rows;
        // Rows of no line (LinkedSubTransactionID 0) are for the 2320 loop and stay out here.
        for (const TANSI837Data::TAdjCode &Row : Payer->AdjCodes)
            if (Row.LinkedSubTransactionID == Line.SubTransactionID)
                Rows.push_back(&Row);
        // The SVD follows even without adjustments, as a line may have been paid in full.
        if (Rows.empty())
            Run.Msg(13,
                    WrText("There are no primary payment adjustment codes for secondary claim: "
                           "%1")
                        .arg(Claim.VisitLabel),
                    Claim.PatientRecordID);
        const Currency Paid = Payer->PaidOnLine(Line.SubTransactionID);
        Run.SetContext(WrText("insurance %1").arg(Payer->Name));
        auto *SVD = Run.Gen().AddRecord<TX12v5010SVD>();
        // Must be the same ID as in NM109 of the payer's 2330B, by which a line's result finds its
        // payer; both are taken from PayorID.
        Run.Put(SVD, 1, Payer->PayorID);
        d->PayorMessage(Run, *Payer);
        SVD->ClaimField(2)->SetAsString(d->MoneyText(Paid));
        for (int c = 0; c < Line.Procedure.size(); ++c)
            Run.Put(SVD, 3, Line.Procedure[c], c + 1);
        Run.Put(SVD, 5, QString::number(Line.Quantity));
        const Currency Adjusted = d->WriteCAS(Run, Claim, Rows, {"PR", "CO", "OA"});
        // These sums run over the lines of the claim until EndClaim compares them, so a line
        // written twice would count twice.
        Payer->LinesPaid += Paid;
        Payer->LineAdjustments += Adjusted;
        // The date of the payer's latest payment on the line, or of its latest at all.
        const TInsurancePayment *Latest = Payer->Payments.last();
        // Payments are in posting order, so the last match wins. A payment counts for the line by
        // an item or by an adjustment row alone, as in a refusal without money. The list cannot be
        // empty, as Paid() was tested above.
        for (const TInsurancePayment *Payment : Payer->Payments) {
            bool OnLine = Payment->LineItems.FindByLinkedSubTransID(Line.SubTransactionID);
            for (const TANSI837Data::TAdjCode *Row : Rows)
                OnLine = OnLine || Row->TransactionID == Payment->TransID;
            if (OnLine)
                Latest = Payment;
        }
        if (Latest->CheckDate.Value() == 0) {
            // No DTP of day zero: the message says what to mend.
            const QString When =
                FormatDateTime(QStringLiteral("mm/dd/yyyy hh:nn"), Latest->TransDate);
            Run.Msg(21,
                    WrText("Check Date blank for patient: %1, transaction date: %2")
                        .arg(Claim.PatientLabel, When),
                    When);
        } else {
            auto *DTP = Run.Gen().AddRecord<TX12v5010DTP>();
            Run.Put(DTP, 1, QStringLiteral("573"));
            Run.Put(DTP, 2, QStringLiteral("D8"));
            Run.Put(DTP, 3, FormatDateTime(QStringLiteral("yyyymmdd"), Latest->CheckDate));
        }
        // 100.00 charged, 80.00 paid and 20.00 adjusted leave 0; with 15.00 adjusted the line is
        // off by 5.00. Adjusted holds only what WriteCAS wrote, so a row skipped for its missing
        // code shows up here.
        const Currency Off = Line.Charge - Paid - Adjusted;
        if (Off != Currency())
            Run.Msg(ANSI837Msgs::LineOutOfBalance,
                    WrText("A line's charge of %1 is not %2's paid amount %3 and adjustments %4 "
                           "(off by %5): %6")
                        .arg(d->MoneyText(Line.Charge), Payer->Name, d->MoneyText(Paid),
                             d->MoneyText(Adjusted), d->MoneyText(Off), Claim.VisitLabel),
                    Claim.PatientRecordID);
    }
}

void TANSI837COB::EndClaim(TRun &Run, const TClaim &Claim, Currency ClaimTotal) {
    if (Run.Params().OnlyPrimary)
        return;
    for (TCobPayer *Payer : d->EarlierPayers(Claim)) {
        if (!Payer->Paid())
            continue;
        const Currency Total = Payer->TotalPaid();
        // The two differ when a payment holds money on a line that is not on this claim, or on no
        // line at all.
        if (Total != Payer->LinesPaid)
            Run.Msg(ANSI837Msgs::PaidOutOfBalance,
                    WrText("%1's total paid %2 is not the sum of its paid amounts on the claimed "
                           "lines %3 (off by %4): %5")
                        .arg(Payer->Name, d->MoneyText(Total), d->MoneyText(Payer->LinesPaid),
                             d->MoneyText(Total - Payer->LinesPaid), Claim.VisitLabel),
                    Claim.PatientRecordID);
        // A charge of 150.00 with 120.00 paid, 10.00 adjusted on the claim and 20.00 on its lines
        // leaves 0. The two adjustment sums are complete only once WriteOtherSubscribers and the
        // last WriteLineAdjudication have run.
        const Currency Off = ClaimTotal - Total - Payer->ClaimAdjustments - Payer->LineAdjustments;
        if (Off != Currency())
            Run.Msg(ANSI837Msgs::ClaimOutOfBalance,
                    WrText("The claim's charge of %1 is not %2's total paid %3 and adjustments "
                           "%4 (off by %5): %6")
                        .arg(d->MoneyText(ClaimTotal), Payer->Name, d->MoneyText(Total),
                             d->MoneyText(Payer->ClaimAdjustments + Payer->LineAdjustments),
                             d->MoneyText(Off), Claim.VisitLabel),
                    Claim.PatientRecordID);
    }
}
