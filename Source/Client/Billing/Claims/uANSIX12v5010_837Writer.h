#pragma once

#include "uZOLTInclude.h"

#include "RTL/DateTime.h"

#include <QString>

#include <functional>

class IEDIMsgs;
class TANSIX12v5010GeneratorHelper;
class TStringList;
class TdatClaimData;
struct TANSI837Params;

// The claim's other coverages (loops 2320 to 2330B) and each line's adjudication by the
// payers before this one (loop 2430). The run asks at those places; this base writes nothing.
class TANSI837CoordinationOfBenefits {
public:
    struct TClaim {
        int LinkedTransactionID = 0;
        int PatientID = 0;
        int InsuranceOrderID = 0;
    };
    virtual ~TANSI837CoordinationOfBenefits() = default;
    virtual void WriteOtherSubscribers(TANSIX12v5010GeneratorHelper &, const TClaim &) {}
    virtual void WriteLineAdjudication(TANSIX12v5010GeneratorHelper &, const TClaim &,
                                       int SubTransactionID) {}
};

// The validation message numbers this writer adds to the table of the claim writers: a claim
// with nothing to claim, a line whose procedure is missing, a value that would break the file.
namespace ANSI837Msgs {
inline constexpr int NoClaimedLine = 39;
inline constexpr int ProcedureNotFound = 40;
inline constexpr int ValueHoldsSeparator = 41;
} // namespace ANSI837Msgs

// The claim being written, for the text of a failure: patient 0 while the parameters are read,
// -1 before the first claim.
struct TANSI837RunPlace {
    int PatientID = 0;
    TDateTime VisitDate;
};

// One run of the 837 writer: the interchange of the claims of datClaims written to Path, under
// a temporary name first and then renamed, readable by its owner only. A failure raises and
// leaves no file, the temporary one included.
void WriteANSI837ClaimFile(const TANSI837Params &Params, const QString &Path,
                           TdatClaimData &datClaims, const TZOLTStatusProc &Status,
                           IEDIMsgs *EDIMsgs, TANSI837CoordinationOfBenefits &COB,
                           TANSI837RunPlace &Place);

// "There was an unhandled exception while generating." with the patient and visit date.
QString ANSI837FailureText(const TANSI837RunPlace &Place);
