#pragma once

#include "uANSIX12v5010_837Writer.h"

#include <memory>

// The 837's coordination of benefits from the ledger: the patient's other coverages in loops
// 2320 to 2330B and, on a claim to the second or third payer, what each payer before it paid
// and adjusted - its total and claim-level adjustments in its 2320, and per line its paid
// amount, adjustments and date in a 2430 of its own. A payer's figures are the payments that
// name its company or its group; where they do not add up as the guide balances them, a
// validation message names the visit, the payer and the difference.
class TANSI837COB : public TANSI837CoordinationOfBenefits {
public:
    TANSI837COB();
    ~TANSI837COB() override;

    void BeginClaim(TRun &Run, const TClaim &Claim) override;
    void WriteOtherSubscribers(TRun &Run, const TClaim &Claim) override;
    void WriteLineContract(TRun &Run, const TClaim &Claim, const TLine &Line) override;
    void WriteLineAdjudication(TRun &Run, const TClaim &Claim, const TLine &Line) override;
    void EndClaim(TRun &Run, const TClaim &Claim, Currency ClaimTotal) override;

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d;
};
