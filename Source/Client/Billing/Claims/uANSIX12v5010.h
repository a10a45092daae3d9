#pragma once

#include "uEDIInclude.h"

#include "uZOLTInterfacedObjects.h"

#include <QString>

#include <functional>

class TANSI837CoordinationOfBenefits;

class TStringList;

// The X12 5010 claim formats of the billing module. The claim writer's parameters, as a run of
// the 837 writer reads them from the profile's values and the caller's keys.
struct TANSI837Params {
    // Which provider identifiers are written.
    enum class TNPIUse { Legacy, NPIOnly, NPIAndLegacy };

    // A missing key reads as empty and a flag is on only for exactly "T". Raises before
    // anything is written when SECINFOPOS is not "L", "C", "B" or empty.
    explicit TANSI837Params(const TStringList &RcvParams);

    // The file a run writes: Folder followed by the FILENAME value. Raises when it is blank, or
    // holds a path separator or "..", so a profile can never write outside the run's folder.
    static QString FilePath(const TStringList &RcvParams, const QString &Folder);

    QString FileName;
    QString CompFileName;
    QString AuthorizationInfo;
    QString SecurityInfo;
    QString InterchangeSenderIDQual;
    QString InterchangeSenderID;
    QString InterchangeReceiverIDQual;
    QString InterchangeReceiverID;
    QString ApplicationSendersCode;
    QString ApplicationReceiversCode;
    QString SubmitterName;
    QString SubmitterID;
    QString ReceiverName;
    QString ReceiverID;
    // ":" when the profile leaves it empty.
    QString SubElementSeparator;
    QString EDIContactName;
    QString EDIContactPhone;
    QString InsurancePayorID;
    int SubNum = 0;
    bool Test = false;
    bool UpperCase = false;
    bool RequiresTaxonomy = false;
    bool RequiresTOSCodes = false;
    bool OnlyPrimary = false;
    bool Requires2310B = false;
    bool IDFor2010AA = false;
    bool UseOfficeNameAsGroupName = false;
    bool AdmitDischargeInpatientOnly = false;
    bool ValidateOnly = false;
    TNPIUse UseNPI = TNPIUse::Legacy;
    // Line-level adjustments are always written; "C" and "B" add the claim level.
    bool SecLineLevel = true;
    bool SecClaimLevel = false;
    // "N": procedure notes as NTE segments; otherwise in SV101-7.
    bool ProcNotesAsNTE = false;
};

// The 837 claim file writer, registered as "ANSI X12 837 5010".
class TIANSI8375010 : public TZOLTInterfacedObject, public IEDIClaim {
    KV_INTERFACES(TZOLTInterfacedObject, IEDIClaim)

public:
    void RequestParams(TZOLTParamCollection &RetParams) override;
    // Sets "FILENAME" in RetParams, checks the parameters and writes the claims' interchange
    // there. A failure shows "There was an unhandled exception while generating." with the
    // patient and visit, leaves no file and raises again.
    void PrepareClaimFile(const TStringList &RcvParams, TStringList &RetParams,
                          TdatClaimData *datClaims, const TZOLTStatusProc &Status,
                          IEDIMsgs *EDIMsgs) override;

    // Where the failure text goes; empty: a message box.
    std::function<void(const QString &Text)> ShowFailure;
    // The other-payer loops; empty: those of the ledger (TANSI837COB).
    TANSI837CoordinationOfBenefits *OtherPayers = nullptr;

    // SUBNUM is the interchange control number: a whole number from 1 to 999999999.
    static void CheckSubmissionNumber(const TStringList &RcvParams);
};

namespace ANSIX12v5010 {
// The persistent EDIIDs of the X12 formats.
inline constexpr const char *Claim837EDIID = "549E4FFDC764461281EEB8CE4F2F659A";
} // namespace ANSIX12v5010
