#pragma once

#include <QtGlobal>

class TLibraryServices;

// AuditTrailSvc's own operation LegacySaveAuditTrailToDB: the audit trails a reader built (a
// binary persistent stream of at most AuditTrailStreamLimit bytes holding a
// TAuditTrailListWrapper) stored in AuditTrl, AuditTCL and AuditTLI in one transaction, each
// file's text in the object store. Needs the add right of "Audit Trials"; every audit trail
// must name an existing claim profile. A stream that does not read whole, or any refusal,
// stores nothing. The text readers' own SQL writes the tables under the same right.
// The manager's tables: "AuditTrailManager" (its search, AuditTrailManager) and
// "AuditTrailDetails" (an audit trail's claims and lines by AUDITTRAILID), read with the view
// right; SetStatus and SetClaimCorrected need the edit right and change exactly one row.
void RegisterAuditTrailSvc(TLibraryServices &library);

inline constexpr qint64 AuditTrailStreamLimit = 64 * 1024 * 1024;
