#pragma once

#include "uEDIAuditTrailReader.h"

#include "RTL/Interfaces.h"

#include <QString>
#include <QStringList>

#include <memory>

class TANSIX12v5010ParseHelper;
class TANSIX12v5010_277;
class TANSIX12v5010_277ClaimStatusCodes;
class TAuditTrail;
class TAuditTrailClaim;
class TAuditTrailList;
class TX12v5010STC;

// Reads a 277CA claim acknowledgement (005010X214) into audit trails: one per interchange (the
// claims and counts of all its transaction sets), one claim per patient level with a line item
// for each of its service lines, and the readable messages of every status that is not "WQ".
// Raises, with nothing added to the list, when a required segment is missing or out of place.
class TANSIX12v5010t277CAParser {
public:
    TANSIX12v5010t277CAParser();
    ~TANSIX12v5010t277CAParser();

    void ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                             TAuditTrailList *List, int ClaimProfileID);

    // The published description of a claim status category code (A0 to A8); "Unknown" for any
    // other.
    static QString CategoryDescription(const QString &Code);

private:
    void ParseInterchange(TAuditTrail &Trail);
    void ParseSourceAndReceiver(TAuditTrail &Trail);
    void ParseReceiver(TAuditTrail &Trail);
    // HL03 of the current segment; empty when it is no HL.
    QString LevelCode() const;
    void ParseProvider();
    void ParsePatient(TAuditTrail &Trail);
    // Passes the STCs of a level above the claims: each that is not "WQ" rejects the batch and
    // adds its message behind Prefix.
    void ParseBatchStatuses(const QString &Prefix);
    void SkipToHLOrIEA();
    bool AtEndOfInterchange() const;
    // The dictionary's text of a status code that is a whole number of 0 or more; empty else.
    QString StatusText(const QString &Code) const;

    std::unique_ptr<TANSIX12v5010_277ClaimStatusCodes> FCodes;
    std::unique_ptr<TANSIX12v5010_277> FFile;
    std::unique_ptr<TANSIX12v5010ParseHelper> FHelper;
    QStringList FMessages;
    bool FBatchAccepted = true;
};

// The 277CA reader of the audit-trail registry, "ANSI X12 277 5010": the file read, the audit
// trails handed to the billing server, which stores them.
class TIANSI2775010 : public TInterfacedObject, public IEDIAuditTrailReader {
    KV_INTERFACES(TInterfacedObject, IEDIAuditTrail, IEDIAuditTrailReader)

public:
    void RequestParams(TZOLTParamCollection &RetParams) override;
    void ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                             int ClaimProfileID, const TZOLTStatusProc &Status) override;
};

namespace ANSIX12v5010 {
inline constexpr const char *AuditTrail277EDIID = "5BB8A021C5F344CE945D9B27563DAC63";
} // namespace ANSIX12v5010
