/*
 * Records that statements went out, as rows in BillHist with their charge lines in BillHDt. Both
 * entry points check the right first, then open a transaction, check that the set exists, let
 * RecordStatements write the rows and commit last, so a throw on the way leaves nothing committed.
 * They differ in the kind they write and in how they treat repeats: the electronic one leaves a
 * row in StateEHi that blocks a second run, the printed one records again at each call.
 */
#include "BillingHistoryServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"
#include "RTL/GUID.h"

#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace {

const QString HistoryRightKey = QStringLiteral("Statements");
constexpr int HistoryExecuteBit = 16;

// Statements are billing history of the patients' charges: only those who may print them record
// it, whatever the client's window checked.
void CheckRight(TLocalServer &server, TROServerSession &session, qint32 StatementID) {
    if (GroupPermissions::SessionHolds(server, session, HistoryRightKey, HistoryExecuteBit))
        return;
    // Looked up only for the log line; a session without a user is logged as "-" and is refused
    // just the same.
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    server.Log(QStringLiteral("billing history of statement set %1 not recorded for user %2: no "
                              "right")
                   .arg(StatementID)
                   .arg(user ? user->UserName : QStringLiteral("-")));
    throw EZOLTPermissionDenied(QStringLiteral(
        "Recording statement billing history needs the permission \"Statements\" with its "
        "execute right."));
}

// A new GUID for each call, used as the key of one BillHist or BillHDt row. The BillHist key is
// repeated in the detail rows that belong to it.
QString NewKey() {
    return TGUID::NewGuid().ToString(false, false);
}

// One BillHist row of the kind per statement chosen, one BillHDt per charge line of it (per
// sub-transaction of the charge, or one with sub-transaction 0 when it has none). Answers the
// number of statements recorded. Runs inside the caller's transaction.
int RecordStatements(QSqlDatabase &db, qint32 StatementID, const QString &Filter,
                     const QVariantList &FilterValues, const QString &Kind) {
    // The filter text is appended after the StatementID condition, so it must start with " AND"
    // and its values must follow the statement's in the same order as its question marks.
    QVariantList values{StatementID};
    values += FilterValues;
    QSqlQuery statements = LocalSqlRun(
        db,
        QStringLiteral("SELECT ResponsiblePatientID FROM StatePat WHERE StatementID = ?") + Filter +
            QStringLiteral(" ORDER BY StatementCount"),
        values);
    QList<int> patients;
    while (statements.next())
        patients << statements.value(0).toInt();

    // Read once, so the rows of one run share the same date and time. The whole part is the day
    // and the fraction the time: 45000.75 is stored as day 45000 and time 0.75, which is 18:00.
    const double now = Now().Value();
    const double day = std::floor(now);
    const double time = now - day;
    for (const int patient : patients) {
        // The parent row is written before its lines are read, so a statement without charge lines
        // still gets its BillHist row and still counts in the answer.
        const QString key = NewKey();
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO BillHist (BillingHistoryID, BillingHistoryDate, "
                                   "BillingHistoryTime, BillingHistoryType) VALUES (?, ?, ?, ?)"),
                    {key, day, time, Kind});
        QSqlQuery lines = LocalSqlRun(
            db,
            QStringLiteral(
                "SELECT StateDet.PatientID, StateDet.TransactionID, SubTrans.SubTransactionID "
                "FROM StateDet LEFT JOIN SubTrans ON SubTrans.TransactionID = "
                "StateDet.TransactionID WHERE StateDet.StatementID = ? AND "
                "StateDet.ResponsiblePatientID = ? AND StateDet.TransactionType IN ('V', 'B') "
                "ORDER BY StateDet.StatementDetailID, SubTrans.SubTransactionID"),
            {StatementID, patient});
        // The left join gives a charge with three sub-transactions three rows here, and a charge
        // without any a single row whose null sub-transaction is stored as 0.
        while (lines.next())
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO BillHDt (BillingHistoryDetailID, "
                                       "BillingHistoryID, PatientID, TransactionID, "
                                       "SubTransactionID) VALUES (?, ?, ?, ?, ?)"),
                        {NewKey(), key, lines.value(0), lines.value(1),
                         lines.value(2).isNull() ? 0 : lines.value(2).toInt()});
    }
    return int(patients.size());
}

// A set has no row of its own in this check: it exists when StateBat holds at least one batch for
// it.
bool SetExists(QSqlDatabase &db, qint32 StatementID) {
    return LocalSqlRun(db, QStringLiteral("SELECT 1 FROM StateBat WHERE StatementID = ? LIMIT 1"),
                       {StatementID})
        .next();
}

} // namespace

void BillingHistory::AddByStatement(TLocalServer &server, TROServerSession &session,
                                    qint32 StatementID) {
    CheckRight(server, session, StatementID);
    QSqlDatabase db = server.Database().Database();
    TLocalTransaction transaction(db);
    if (!SetExists(db, StatementID))
        throw EROException(QStringLiteral("The statement set %1 does not exist.").arg(StatementID));
    // The StateEHi row is the mark that this set was recorded. It is looked up inside the same
    // transaction that later writes it, before any history row is added.
    if (LocalSqlRun(db, QStringLiteral("SELECT 1 FROM StateEHi WHERE StatementID = ?"),
                    {StatementID})
            .next())
        throw EROException(
            QStringLiteral("The billing history of the statement set %1 has already been added.")
                .arg(StatementID));
    const int recorded = RecordStatements(
        db, StatementID, QStringLiteral(" AND PrintStatement = 'T'"), {}, QStringLiteral("T"));
    // Written even when no statement was marked for printing: such a set is stored with a count of
    // 0, and a later call for it is refused as already added.
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO StateEHi (StatementID, RecordedDate, Statements) "
                               "VALUES (?, ?, ?)"),
                {StatementID, std::floor(Now().Value()), recorded});
    transaction.Commit();
}

void BillingHistory::AddByPrintedStatement(TLocalServer &server, TROServerSession &session,
                                           qint32 StatementID, qint32 StatementBatchID) {
    CheckRight(server, session, StatementID);
    QSqlDatabase db = server.Database().Database();
    TLocalTransaction transaction(db);
    if (!SetExists(db, StatementID))
        throw EROException(QStringLiteral("The statement set %1 does not exist.").arg(StatementID));
    // A batch number has to belong to this very set; an unknown pair is refused before any history
    // is written.
    if (StatementBatchID > 0) {
        if (!LocalSqlRun(db,
                         QStringLiteral("SELECT 1 FROM StateBat WHERE StatementID = ? AND "
                                        "StatementBatchID = ?"),
                         {StatementID, StatementBatchID})
                 .next())
            throw EROException(QStringLiteral("The statement set %1 has no batch %2.")
                                   .arg(StatementID)
                                   .arg(StatementBatchID));
        RecordStatements(db, StatementID,
                         QStringLiteral(" AND PrintStatement = 'T' AND StatementBatchID = ?"),
                         {StatementBatchID}, QStringLiteral("S"));
        LocalSqlRun(db,
                    QStringLiteral("UPDATE StateBat SET Printed = 'T' WHERE StatementID = ? AND "
                                   "StatementBatchID = ?"),
                    {StatementID, StatementBatchID});
    } else {
        // With a batch of 0 or less the filter is empty, so statements not marked for printing are
        // recorded too, and StateBat is left as it is.
        RecordStatements(db, StatementID, QString(), {}, QStringLiteral("S"));
    }
    transaction.Commit();
}
