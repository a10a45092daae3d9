#include "AuditTrailServices.h"

#include "FileServices.h"
#include "LibraryServices.h"
#include "LocalObjectStore.h"
#include "LocalSql.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uAuditTrailPersistentObjects.h"
#include "uZOLTLib.h"

#include "RTL/DateTime.h"

#include <QSqlQuery>

namespace {

const QString AuditTrailsKey = QStringLiteral("Audit Trials");
// The object manager's data type of a plain-text file, stored uncompressed.
constexpr qint32 PlainTextObjectType = 12;

QVariant DayOf(const TZOLTPersistentDateTimeField &Field) {
    if (!Field.IsDefined() || Field.RawIsNull())
        return QVariant(QMetaType::fromType<double>());
    return Field.RawValue().Value();
}

QVariant DateOnlyOf(const TZOLTPersistentDateTimeField &Field) {
    const QVariant Day = DayOf(Field);
    return Day.isNull() ? Day : QVariant(double(qint64(Day.toDouble())));
}

QString Flag(bool Value) {
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

// What LegacySaveAuditTrailToDB read: refused whole when it is not a wrapper's stream.
std::unique_ptr<TAuditTrailListWrapper> ReadWrapper(TROBinaryMemoryStream *Data) {
    if (!Data || Data->Size() == 0)
        throw EROException(QStringLiteral("There are no audit trails to store."));
    if (Data->Size() > AuditTrailStreamLimit)
        throw EROException(QStringLiteral("The audit trails are larger than %1 MB.")
                               .arg(AuditTrailStreamLimit / (1024 * 1024)));
    auto Wrapper = std::make_unique<TAuditTrailListWrapper>();
    try {
        Data->SetPosition(0);
        TZOLTPersistentReaderBinary().ReadObjectFromStream(*Data, Wrapper.get());
    } catch (const Exception &E) {
        throw EROException(QStringLiteral("The audit trails could not be read: ") + E.Message());
    }
    if (Data->Position() != Data->Size())
        throw EROException(QStringLiteral("The audit trails could not be read: the stream holds "
                                          "more than one list."));
    return Wrapper;
}

class TAuditTrailService final : public TRecordKindService<TAuditTrailSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    void LegacySaveAuditTrailToDB(TROBinaryMemoryStream *AuditTrailData) override {
        CheckPermission(2);
        const std::unique_ptr<TAuditTrailListWrapper> Wrapper = ReadWrapper(AuditTrailData);
        QSqlDatabase db = Server().Database().Database();
        for (const auto &Trail : *Wrapper->Items()) {
            CheckProfile(db, Trail->ClaimProfileID());
            if (Trail->OriginalFilename().size() > 255)
                throw EROException(QStringLiteral("The audit trail's file name is longer than "
                                                  "255 characters."));
            for (const auto &Claim : *Trail->ClaimList())
                for (const auto &Line : *Claim->LineItemList())
                    if (Line->ProcedureCode().size() > 48)
                        throw EROException(
                            QStringLiteral("The procedure code \"%1\" is longer than 48 "
                                           "characters.")
                                .arg(Line->ProcedureCode().left(48)));
        }

        // The files first, each stored whole on its own; taken back when the rows fail.
        TLocalObjectStore Store(Server().Database(), LocalObjectStoreFolder(Server()));
        QStringList Stored;
        try {
            for (const auto &Trail : *Wrapper->Items()) {
                Stored << ZOLTLib::CreateGUIDAsString();
                // The reader made the text from the file's 8-bit bytes: the same bytes again.
                Store.StoreBytes(Stored.constLast(), PlainTextObjectType,
                                 Trail->RawFileData().toLatin1());
            }
            TLocalTransaction Transaction(db);
            int Index = 0;
            for (const auto &Trail : *Wrapper->Items())
                InsertTrail(db, *Trail, Stored.value(Index++));
            Transaction.Commit();
        } catch (...) {
            for (const QString &ObjManID : Stored)
                Store.Delete(ObjManID);
            throw;
        }
    }

private:
    void CheckProfile(const QSqlDatabase &db, int ClaimProfileID) const {
        QSqlQuery Found =
            LocalSqlRun(db, QStringLiteral("SELECT 1 FROM ClmProfl WHERE CLAIMPROFILEID = ?"),
                        {ClaimProfileID});
        if (!Found.next())
            throw EROException(
                QStringLiteral("The claim profile %1 does not exist.").arg(ClaimProfileID));
    }

    static void InsertTrail(const QSqlDatabase &db, const TAuditTrail &Trail,
                            const QString &ObjManID) {
        const QString TrailID = ZOLTLib::CreateGUIDAsString();
        LocalSqlRun(db,
                    QStringLiteral(
                        "INSERT INTO AuditTrl (AuditTrailID, ClaimProfileID, BatchAccepted, "
                        "AuditTrailDate, AuditTrailDateReceived, AcceptedClaims, RejectedClaims, "
                        "AcceptedAmount, RejectedAmount, OriginalFileName, ObjManID, "
                        "AuditTrailMessage, PlainText, AuditTrailStatus) VALUES (?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, 'U')"),
                    {TrailID, Trail.ClaimProfileID(), Flag(Trail.BatchAccepted()),
                     DayOf(*Trail.AuditTrailDate()), DateOnlyOf(*Trail.DateReceived()),
                     Trail.AcceptedClaims(), Trail.RejectedClaims(),
                     qint64(Trail.AcceptedAmount().Raw()), qint64(Trail.RejectedAmount().Raw()),
                     Trail.OriginalFilename(), ObjManID, Trail.AuditTrailMessage(),
                     Flag(Trail.PlainText())});
        for (const auto &Claim : *Trail.ClaimList()) {
            const QString ClaimID = ZOLTLib::CreateGUIDAsString();
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO AuditTCL (AuditTrailClaimID, AuditTrailID, "
                                       "PatientID, ClaimAccepted, ClaimAmount, ClaimMessage, "
                                       "ClaimCorrected) VALUES (?, ?, ?, ?, ?, ?, 'F')"),
                        {ClaimID, TrailID, Claim->PatientID(), Flag(Claim->ClaimAccepted()),
                         qint64(Claim->ClaimAmount().Raw()), Claim->ClaimMessage()->Value()});
            for (const auto &Line : *Claim->LineItemList())
                LocalSqlRun(
                    db,
                    QStringLiteral("INSERT INTO AuditTLI (AuditTrailLineItemID, "
                                   "AuditTrailClaimID, ServiceDateStart, ServiceDateEnd, "
                                   "ProcedureCode, LineItemCharges, LineItemMessage) VALUES (?, "
                                   "?, ?, ?, ?, ?, ?)"),
                    {ZOLTLib::CreateGUIDAsString(), ClaimID, DayOf(*Line->ServiceDateStart()),
                     DayOf(*Line->ServiceDateEnd()), Line->ProcedureCode(),
                     qint64(Line->LineItemAmount().Raw()), Line->LineItemMessage()->Value()});
        }
    }
};

} // namespace

void RegisterAuditTrailSvc(TLibraryServices &library) {
    TSqlExecutor::GuardTable(QStringLiteral("AuditTrl"), AuditTrailsKey, true);
    TSqlExecutor::GuardTable(QStringLiteral("AuditTCL"), AuditTrailsKey, false);
    TSqlExecutor::GuardTable(QStringLiteral("AuditTLI"), AuditTrailsKey, false);
    library.Data<TAuditTrailService>("AuditTrailSvc", {}, {AuditTrailsKey, QString()});
}
