/*
 * Serves three changes to a claim and hands out a claim profile's token values. The three setters
 * each fix a column name and pass the value to Change, which checks the edit right, updates one
 * PatClaim row in a transaction and commits only if exactly one row was hit. The token request
 * goes to ClaimProfileTokensForRun with the caller's session and does not pass through
 * RequireEditRight.
 */
#include "ClaimServices.h"

#include "ClaimProfileServices.h"

#include "GroupPermissions.h"
#include "LibraryServices.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>

namespace {

class TClaimService final : public TRecordKindService<TClaimSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    void UpdateClaimStatus(qint32 ClaimID, const QString &ClaimStatus) override {
        // The length test is needed beside contains, which would also accept an empty text or a
        // run such as "HS". The match is case-sensitive, so "r" is refused.
        if (ClaimStatus.size() != 1 || !QStringLiteral("RHSC").contains(ClaimStatus))
            throw EROException(
                QStringLiteral("\"%1\" is not a claim status (R, H, S or C).").arg(ClaimStatus));
        Change(ClaimID, QStringLiteral("ClaimStatus"), ClaimStatus);
    }
    void SetCorrectedClaim(qint32 ClaimID, bool Corrected) override {
        Change(ClaimID, QStringLiteral("CorrectedClaim"),
               Corrected ? QStringLiteral("T") : QStringLiteral("F"));
    }
    void SetVoidedClaim(qint32 ClaimID, bool Voided) override {
        Change(ClaimID, QStringLiteral("VoidedClaim"),
               Voided ? QStringLiteral("T") : QStringLiteral("F"));
    }
    QString GetClaimProfileTokenValues(qint32 ClaimProfileID) override {
        return ClaimProfileTokensForRun(Server(), Session(), ClaimProfileID);
    }

private:
    void RequireEditRight() const {
        constexpr int EditBit = 4;
        // Either permission is enough: the loop returns at the first one held with bit 4.
        for (const char *Key : {"Transactions", "Sent Claims Management"})
            if (GroupPermissions::SessionHolds(Server(), Session(), QLatin1String(Key), EditBit))
                return;
        const std::optional<TLoginSessionUser> user = LoginSessionUser(Server(), Session());
        Server().Log(QStringLiteral("claim change refused for user %1: no edit right")
                         .arg(user ? user->UserName : QStringLiteral("-")));
        throw EZOLTPermissionDenied(QStringLiteral(
            "Changing a claim needs the permission \"Transactions\" or \"Sent Claims "
            "Management\" with its edit right."));
    }
    // Column is one of the three names above, never the caller's text.
    void Change(qint32 ClaimID, const QString &Column, const QString &Value) {
        RequireEditRight();
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        QSqlQuery updated = LocalSqlRun(
            db, QStringLiteral("UPDATE PatClaim SET %1 = ? WHERE PatientClaimID = ?").arg(Column),
            {Value, ClaimID});
        // An unknown ID updates no row, and the exception then leaves before Commit is reached.
        if (updated.numRowsAffected() != 1)
            throw EROException(QStringLiteral("The claim %1 does not exist.").arg(ClaimID));
        // Ends the statement so that it is no longer active when the transaction commits.
        updated.finish();
        transaction.Commit();
    }
};

} // namespace

void RegisterClaimSvc(TLibraryServices &library) {
    library.Data<TClaimService>("ClaimSvc");
}
