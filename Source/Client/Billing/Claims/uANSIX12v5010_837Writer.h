#pragma once

#include "uZOLTInclude.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>

class IEDIMsgs;
class TANSIX12v5010GeneratorHelper;
class TClaimRecord;
class TStringList;
class TdatClaimData;
struct TANSI837Params;

// The claim's other coverages (loops 2320 to 2330B) and each line's adjudication by the
// payers before this one (loop 2430, with the line's contract segment). The run asks at those
// places; this base writes nothing.
class TANSI837CoordinationOfBenefits {
public:
    // What the run lends the loops it asks for.
    class TRun {
    public:
        virtual TANSIX12v5010GeneratorHelper &Gen() = 0;
        virtual const TANSI837Params &Params() const = 0;
        // Sets an element (Pos) or a composite's component (Pos, Comp from 1) as the run sets
        // its own: an empty value is skipped, one holding a separator is left out with a
        // message naming the context.
        virtual void Put(TClaimRecord *Record, int Pos, const QString &Value, int Comp = 0) = 0;
        // A validation message with the "ID" value RecordID (none when empty).
        virtual void Msg(int ID, const QString &Text, const QString &RecordID = {}) = 0;
        virtual void SetContext(const QString &What) = 0;

    protected:
        ~TRun() = default;
    };
    struct TClaim {
        int LinkedTransactionID = 0;
        int PatientID = 0;
        int InsuranceOrderID = 0;
        TDateTime VisitDate;
        // "<ID> - <name>" of the claim's patient, and that with " - Visit: <date>".
        QString PatientLabel;
        QString VisitLabel;
        // The patient's ID as the messages give it.
        QString PatientRecordID;
    };
    // A claimed line as its service segment was written.
    struct TLine {
        int SubTransactionID = 0;
        Currency Charge;
        // "HC" or "AD", the procedure code and up to four modifiers.
        QStringList Procedure;
        int Quantity = 1;
    };
    virtual ~TANSI837CoordinationOfBenefits() = default;
    // Before the claim's other subscribers, whether or not they are written.
    virtual void BeginClaim(TRun &, const TClaim &) {}
    virtual void WriteOtherSubscribers(TRun &, const TClaim &) {}
    // After the line's measurements, before its line control number.
    virtual void WriteLineContract(TRun &, const TClaim &, const TLine &) {}
    virtual void WriteLineAdjudication(TRun &, const TClaim &, const TLine &) {}
    // After the lines, with CLM02 as written.
    virtual void EndClaim(TRun &, const TClaim &, Currency ClaimTotal) {}
};

// The validation message numbers this writer adds to the table of the claim writers: a claim
// with nothing to claim, a line whose procedure is missing, a value that would break the file.
namespace ANSI837Msgs {
inline constexpr int NoClaimedLine = 39;
inline constexpr int ProcedureNotFound = 40;
inline constexpr int ValueHoldsSeparator = 41;
// An earlier payer's figures that do not add up, as the guide balances them: a line's charge
// against its paid amount and adjustments, the payer's total paid against its lines, the
// claim's charge against the payer's paid amount and adjustments.
inline constexpr int LineOutOfBalance = 42;
inline constexpr int PaidOutOfBalance = 43;
inline constexpr int ClaimOutOfBalance = 44;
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
