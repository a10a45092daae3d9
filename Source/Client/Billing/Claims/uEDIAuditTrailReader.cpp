/*
 * Turns a registry lookup by ID into a reader with the parsing operations, raising an exception
 * when the lookup finds nothing.
 */
#include "uEDIAuditTrailReader.h"

#include "uEDIPlugInManager.h"

#include "RTL/SysUtils.h"

TInterfacePtr<IEDIAuditTrailReader> AuditTrailReaderOf(const QString &EDIID) {
    const TInterfacePtr<IEDIAuditTrail> Found = GetEDIAuditTrailIntf(EDIID);
    if (!Found)
        throw Exception(QStringLiteral("Could not find Audit Trail EDI intf for: ") + EDIID);
    return As<IEDIAuditTrailReader>(Found);
}
