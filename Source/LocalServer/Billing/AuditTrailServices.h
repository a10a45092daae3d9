#pragma once

#include <QtGlobal>

class TLibraryServices;

// AuditTrailSvc's own operation LegacySaveAuditTrailToDB: the audit trails a reader built (a
// binary persistent stream of at most AuditTrailStreamLimit bytes holding a
// TAuditTrailListWrapper) stored in AuditTrl, AuditTCL and AuditTLI in one transaction, each
// file's text in the object store. Needs the add right of "Audit Trials"; every audit trail
// must name an existing claim profile. A stream that does not read whole, or any refusal,
// stores nothing. The text readers' own SQL writes the tables under the same right.
void RegisterAuditTrailSvc(TLibraryServices &library);

inline constexpr qint64 AuditTrailStreamLimit = 64 * 1024 * 1024;
