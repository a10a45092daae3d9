/*
 * Repairs one patient's billing records by deleting rows that point at something gone or no longer
 * linked. Each repair first demands the execute right of its own tool, then gives DeleteSelected a
 * query that names the keys to remove. DeleteSelected does the removal in one transaction and
 * answers the number of keys, so a patient with nothing to repair gives 0.
 */
#include "BillingRepairs.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace BillingRepairs {
namespace {

// The key is both the permission looked up and the name shown in the log and in the error, so it
// has to be spelled as the permission is.
void RequireTool(TLocalServer &server, const TROServerSession &session, const QString &key) {
    constexpr int ExecuteBit = 16;
    if (GroupPermissions::SessionHolds(server, session, key, ExecuteBit))
        return;
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    server.Log(QStringLiteral("%1 refused for user %2: no execute right")
                   .arg(key, user ? user->UserName : QStringLiteral("-")));
    throw EZOLTPermissionDenied(
        QStringLiteral("The tool needs the permission \"%1\" with its execute right.").arg(key));
}

// Deletes the rows the selection names (its first column) from the table by that key, and the
// rows of the dependent table of the same key; answers how many went from the table.
qint32 DeleteSelected(QSqlDatabase db, const QString &selection, const QVariantList &values,
                      const QString &table, const QString &key, const QString &dependent = {}) {
    TLocalTransaction transaction(db);
    // The keys are read to the end and the query is finished before the first delete, because the
    // selection reads the same table the rows are deleted from.
    QSqlQuery found = LocalSqlRun(db, selection, values);
    QVariantList keys;
    while (found.next())
        keys << found.value(0);
    found.finish();
    for (const QVariant &id : keys) {
        // Dependent rows go first, while the row they hang on still exists. Table and key names
        // are put into the SQL as text, so they must be fixed names from the code; the ids are
        // bound.
        if (!dependent.isEmpty())
            LocalSqlRun(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(dependent, key),
                        {id});
        LocalSqlRun(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {id});
    }
    transaction.Commit();
    // Counts the keys selected, not the rows each delete removed, and leaves dependent rows out.
    // The selection must therefore name a key once.
    return qint32(keys.size());
}

} // namespace

qint32 RemoveOrphanedSubtransactions(TLocalServer &server, const TROServerSession &session,
                                     qint32 patientID) {
    RequireTool(server, session, QStringLiteral("Admin Tools - Remove Orphaned Subtransactions"));
    // A line whose own transaction is gone belongs to the patient of the line it applies to.
    const QString orphans =
        QStringLiteral("SELECT s.SubTransactionID FROM SubTrans s "
                       "LEFT JOIN Trans t ON t.TransactionID = s.TransactionID "
                       "LEFT JOIN SubTrans l ON l.SubTransactionID = s.LinkedSubTransactionID "
                       "LEFT JOIN Trans lt ON lt.TransactionID = l.TransactionID "
                       "WHERE s.LinkedSubTransactionID <> 0 "
                       "AND (t.PatientID = ? OR (t.TransactionID IS NULL AND lt.PatientID = ?)) "
                       "AND (t.TransactionID IS NULL OR l.SubTransactionID IS NULL "
                       "OR t.LinkedTransactionID <> l.TransactionID) "
                       "ORDER BY s.SubTransactionID");
    return DeleteSelected(server.Database().Database(), orphans, {patientID, patientID},
                          QStringLiteral("SubTrans"), QStringLiteral("SubTransactionID"),
                          QStringLiteral("SubTPaid"));
}

qint32 FixPhantomInsurance(TLocalServer &server, const TROServerSession &session,
                           qint32 patientID) {
    RequireTool(server, session, QStringLiteral("Admin Tools - Fix Phantom Insurance"));
    // The inner join to PatInsHi ties a link to the patient; the left join to PatIns finds no row
    // when the policy is gone, and that null picks the link. The coverage period itself stays.
    const QString phantoms = QStringLiteral(
        "SELECT li.PatientInsuranceLinkID FROM PatInsLi li "
        "JOIN PatInsHi hi ON hi.PatientInsuranceHistoryID = li.PatientInsuranceHistoryID "
        "LEFT JOIN PatIns p ON p.PatientInsuranceID = li.PatientInsuranceID "
        "WHERE hi.PatientID = ? AND p.PatientInsuranceID IS NULL "
        "ORDER BY li.PatientInsuranceLinkID");
    return DeleteSelected(server.Database().Database(), phantoms, {patientID},
                          QStringLiteral("PatInsLi"), QStringLiteral("PatientInsuranceLinkID"));
}

} // namespace BillingRepairs
