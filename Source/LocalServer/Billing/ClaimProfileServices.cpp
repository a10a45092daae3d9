/*
 * Keeps the communication tokens of claim profiles sealed in ClmProfl and ties changes of their
 * scripts to a right and a log. Registration sets the table guards and seals the rows already
 * stored. After that, each SQL executor has to go through PrepareClaimProfileSql, whose functions
 * and temporary triggers seal, check and log what its statements write. A run gets the opened
 * tokens back through ClaimProfileTokensForRun, which asks for the transmit right first. Sealing
 * and opening must use the same key, LocalMail::PasswordKey.
 */
#include "ClaimProfileServices.h"

#include "EDIProfileServices.h"
#include "GroupPermissions.h"
#include "LocalMail.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "SqlExecutor.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QCryptographicHash>
#include <QSqlQuery>

namespace {

const QString ClaimProfileRightsKey = QStringLiteral("Claim Profiles");
constexpr int ClaimTransmitBit = 16;

// What the demo practice, an older server or a client's SQL before this rule stored in the clear.
void SealStoredClaimProfileTokens(TLocalServer &server) {
    const QByteArray key = LocalMail::PasswordKey(server);
    QSqlDatabase db = server.Database().Database();
    TLocalTransaction transaction(db);
    QSqlQuery rows = LocalSqlRun(db, QStringLiteral("SELECT ClaimProfileID, COMMTOKENVALS FROM "
                                                    "ClmProfl WHERE COMMTOKENVALS IS NOT NULL"));
    // Changes are gathered first and written once the query is finished, so no row is updated
    // while the SELECT still steps through the same table.
    std::vector<std::pair<qint32, QString>> changed;
    while (rows.next()) {
        const QString stored = rows.value(1).toString();
        // Sealing a sealed value gives it back unchanged, so the comparison skips such rows and a
        // repeated start writes nothing for them.
        const QString sealed = SealEDIProfileTokens(key, stored);
        if (sealed != stored)
            changed.emplace_back(rows.value(0).toInt(), sealed);
    }
    rows.finish();
    for (const auto &[id, sealed] : changed)
        LocalSqlRun(
            db, QStringLiteral("UPDATE ClmProfl SET COMMTOKENVALS = ? WHERE ClaimProfileID = ?"),
            {sealed, id});
    transaction.Commit();
}

} // namespace

void RegisterClaimProfileServices(TLocalServer &server) {
    // With true the right is asked by the row's action; the claim formats below pass false, where
    // add or edit is enough.
    TSqlExecutor::GuardTable(QStringLiteral("ClmProfl"), ClaimProfileRightsKey, true);
    TSqlExecutor::WrittenByServiceOnly(QStringLiteral("ClmProflScriptLog"));
    // The claim format of an EDI profile goes with the profile.
    TSqlExecutor::GuardTable(QStringLiteral("EDIPROFILESCLAIM"), QStringLiteral("EDIPROFILES"),
                             false);
    SealStoredClaimProfileTokens(server);
}

// Temporary triggers belong to one connection and call functions registered on it, so an executor
// that skips this step writes tokens as they come and logs no script.
void PrepareClaimProfileSql(TSqlExecutor &executor, const QByteArray &key) {
    executor.AddFunction(QStringLiteral("KVSEALCLAIMTOKENS"), 1, [key](const QList<Variant> &a) {
        // NULL stays NULL, so a profile without tokens does not get a sealed empty text.
        return VarIsClear(a[0]) ? Null : Variant(SealEDIProfileTokens(key, a[0].AsString()));
    });
    executor.AddFunction(QStringLiteral("KVSHA256"), 1, [](const QList<Variant> &a) {
        // A cleared script is hashed as empty text, so its log row still carries a hash.
        const QByteArray text = VarIsClear(a[0]) ? QByteArray() : a[0].AsString().toUtf8();
        return Variant(QString::fromLatin1(
            QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()));
    });
    // Rights are read each time a trigger asks, not fixed here. The lambda holds the executor by
    // reference and must not outlive it.
    executor.AddFunction(
        QStringLiteral("KVCLAIMPROFILERIGHTS"), 0, [&executor](const QList<Variant> &) {
            return Variant(qint64(executor.SessionTableRights(QStringLiteral("ClmProfl"))));
        });
    // After the row is written, so that its key is known; what is sealed already stays.
    const char *const sealings[][2] = {{"ClmProflSealInsert", "INSERT"},
                                       {"ClmProflSealUpdate", "UPDATE OF COMMTOKENVALS"}};
    // The insert trigger's own UPDATE sets COMMTOKENVALS and so fires the update trigger as well;
    // this works because sealing twice changes nothing.
    for (const auto &[name, when] : sealings)
        executor.RunTrusted(
            QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON main.ClmProfl BEGIN UPDATE ClmProfl "
                           "SET COMMTOKENVALS = KVSEALCLAIMTOKENS(NEW.COMMTOKENVALS) WHERE "
                           "ClaimProfileID = NEW.ClaimProfileID; END")
                .arg(QLatin1String(name), QLatin1String(when)));
    // A script runs with the clearinghouse login: adding one is an edit of what runs.
    const QString refused = QStringLiteral(
        " AND (KVCLAIMPROFILERIGHTS() & 4) = 0 BEGIN SELECT RAISE(ABORT, 'Changing the "
        "communications script of a claim profile needs the permission \"Claim Profiles\" with "
        "its edit right.'); END");
    // Rights of 3 give 3 & 4 = 0 and abort the statement before the row is written; rights of 5
    // pass. A profile inserted without a script needs no edit right.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ClmProflScriptInsertRight BEFORE "
                                       "INSERT ON main.ClmProfl WHEN coalesce(NEW.COMMSCRIPT, '') "
                                       "<> ''") +
                        refused);
    // NULL and empty text count as equal, so saving one over the other is no change, while
    // clearing an existing script is one and needs the right.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ClmProflScriptUpdateRight BEFORE "
                                       "UPDATE OF COMMSCRIPT ON main.ClmProfl WHEN "
                                       "coalesce(NEW.COMMSCRIPT, '') IS NOT "
                                       "coalesce(OLD.COMMSCRIPT, '')") +
                        refused);
    // Who set which script (its hash: the text may hold a login), beside the data log's entry.
    const QString logged = QStringLiteral(
        " BEGIN INSERT INTO ClmProflScriptLog (ChangedAt, UserID, ClaimProfileID, ScriptSHA256) "
        "VALUES (julianday('now', 'localtime') - 2415018.5, NULLIF(KVSESSIONUSERID(), 0), "
        "NEW.ClaimProfileID, KVSHA256(NEW.COMMSCRIPT)); END");
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ClmProflScriptInsertLog AFTER INSERT "
                                       "ON main.ClmProfl WHEN coalesce(NEW.COMMSCRIPT, '') <> ''") +
                        logged);
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ClmProflScriptUpdateLog AFTER UPDATE "
                                       "OF COMMSCRIPT ON main.ClmProfl WHEN "
                                       "coalesce(NEW.COMMSCRIPT, '') IS NOT "
                                       "coalesce(OLD.COMMSCRIPT, '')") +
                        logged);
}

QString ClaimProfileTokensForRun(TLocalServer &server, const TROServerSession &session,
                                 qint32 claimProfileID) {
    // The right comes before the lookup, so a refused session does not learn whether the profile
    // exists.
    if (!GroupPermissions::SessionHolds(server, session, QStringLiteral("Transmit / Print Claims"),
                                        ClaimTransmitBit)) {
        const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
        server.Log(QStringLiteral("claim profile tokens refused for user %1: no transmit right")
                       .arg(user ? user->UserName : QStringLiteral("-")));
        throw EZOLTPermissionDenied(QStringLiteral(
            "Transmitting claims needs the permission \"Transmit / Print Claims\"."));
    }
    QSqlDatabase db = server.Database().Database();
    QSqlQuery row = LocalSqlRun(
        db, QStringLiteral("SELECT COMMTOKENVALS FROM ClmProfl WHERE ClaimProfileID = ?"),
        {claimProfileID});
    if (!row.next())
        throw EROException(
            QStringLiteral("The claim profile %1 does not exist.").arg(claimProfileID));
    // The result is the opened text, which callers must keep out of logs and tables. A NULL column
    // arrives here as an empty string.
    return OpenEDIProfileTokens(LocalMail::PasswordKey(server), row.value(0).toString());
}
