/*
 * Stores a received text report unparsed and adds one audit trail row that refers to it.
 * ParseAuditTrailFile does both inside RunAuditTrailWrite, and a static registrar makes the reader
 * available to the plug-in manager under PlainTextEDIID.
 */
#include "uPlainTextAuditTrail.h"

#include "uAuditTrailParseData.h"
#include "uEDIPlugInManager.h"

#include "uZOLTLib.h"

#include "RTL/DateTime.h"

namespace {
const char *const PlainTextEDIID = "D0DADAA369584EB0B3B71B0D782D7EFB";
} // namespace

void TIPlainTextAuditTrail::RequestParams(TZOLTParamCollection &) {}

void TIPlainTextAuditTrail::ParseAuditTrailFile(const QString &FileName,
                                                const QString &OrigFileName, int ClaimProfileID,
                                                const TZOLTStatusProc &) {
    // FileID is both the key the file is stored under and the row's ObjManID; the two must stay
    // equal or the row loses its file.
    const QString FileID = ZOLTLib::CreateGUIDAsString();
    const QString AuditTrailID = ZOLTLib::CreateGUIDAsString();
    RunAuditTrailWrite(FileID, [&] {
        TdatAuditTrailParseData Data;
        const TDateTime Today = Date();
        Data.AppendAuditTrl({{QStringLiteral("AuditTrailID"), AuditTrailID},
                             {QStringLiteral("ClaimProfileID"), ClaimProfileID},
                             {QStringLiteral("BatchAccepted"), QStringLiteral("T")},
                             {QStringLiteral("AuditTrailDate"), Today},
                             {QStringLiteral("AuditTrailDateReceived"), Today},
                             {QStringLiteral("OriginalFileName"), OrigFileName},
                             {QStringLiteral("ObjManID"), FileID},
                             {QStringLiteral("PlainText"), QStringLiteral("T")},
                             {QStringLiteral("AuditTrailStatus"), QStringLiteral("U")}});
        // The file is stored before the row is applied: if storing raises, ApplyUpdates is not
        // reached and no row points at a missing file.
        StoreAuditTrailFile(FileID, FileName);
        Data.ApplyUpdates();
    });
}

namespace {
// Registers during static initialisation and clears the opener with an empty function on
// destruction.
struct TPlainTextRegistrar {
    TPlainTextRegistrar() {
        SetEDIPlugInOpener(QLatin1String(PlainTextEDIID), []() -> TInterfacePtr<IInterface> {
            return TInterfacePtr<IEDIAuditTrailReader>(NewInterfaced<TIPlainTextAuditTrail>());
        });
    }
    ~TPlainTextRegistrar() { SetEDIPlugInOpener(QLatin1String(PlainTextEDIID), {}); }
} ThePlainTextRegistrar;
} // namespace
