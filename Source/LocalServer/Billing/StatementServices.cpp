/*
 * Serves statement sets and the statement settings row. TStatementService deletes or exports sets,
 * and both calls pass NeedRight before they touch any data. TStatementSettingsService answers for
 * the settings, which SettingsEditor describes as a table and SoundSettings checks as its rule.
 * RegisterStatementServices ties both to the server: one through a lambda that builds the service
 * for a session, the other through the library.
 */
#include "StatementServices.h"

#include "StatementDataDump.h"

#include "GroupPermissions.h"
#include "LibraryServices.h"
#include "LocalFileTransfers.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

using T = TDADataType;

// NeedRight asks for this key together with ExecuteBit, for deleting and exporting alike.
const QString StatementsKey = QStringLiteral("Statements");
// One key in three places: it guards the STATESET table, goes into the settings registration and
// is the record kind's DataID. They have to stay the same.
const QString SettingsKey = QStringLiteral("STATEMENTSETTINGS");
constexpr int ExecuteBit = 16;

// The working tables of a statement set, by the column that holds its number.
const char *const StatementTables[][2] = {
    {"StateInf", "StateInformationID"}, {"StateBat", "StatementID"}, {"StatePat", "StatementID"},
    {"StatePa1", "StatementID"},        {"StateTr1", "StatementID"}, {"StateTr2", "StatementID"},
    {"StateDet", "StatementID"},        {"StateDia", "StatementID"}, {"StatePrc", "StatementID"},
    {"StateInR", "StatementID"},        {"StateEmp", "StatementID"},
};

class TStatementService final : public TStatementSvc_DefaultImpl {
public:
    // Server and session are kept as references and must outlive this object. The transfers are
    // shared and may be null, which StatementDataDump checks for.
    TStatementService(TLocalServer &server, TROServerSession &session,
                      std::shared_ptr<TLocalFileTransfers> transfers)
        : FServer(server)
        , FSession(session)
        , FTransfers(std::move(transfers)) {}

    // The export of the sets as a file on the queue; its ID is what the client pulls.
    QString StatementDataDump(const QString &StatementIDs) override {
        // The list is still unparsed text from the caller here, so at most 40 characters of it go
        // into a refusal's log line.
        NeedRight(QStringLiteral("exported"), StatementIDs.left(40), QStringLiteral("Exporting"));
        // Checked before the sets are read, as an export without a queue would have nowhere to go.
        if (!FTransfers)
            throw EROException(QStringLiteral("This server keeps no file transfers."));
        const QList<qint32> ids = StatementDataDump::ParseStatementIDs(StatementIDs);
        // The whole export is held in memory before it is queued. A bad list or an unknown set
        // number raises before this line completes, so nothing is queued for it.
        const QByteArray xml = StatementDataDump::Write(FServer.Database().Database(), ids);
        return FTransfers->QueueBytes(xml,
                                      QStringLiteral("The statement export could not be written."));
    }

    // The number of deleted rows is not looked at: a StatementID without rows in these tables
    // commits without an error.
    void DeleteStatementData(qint32 StatementID) override {
        NeedRight(QStringLiteral("deleted"), QString::number(StatementID),
                  QStringLiteral("Deleting"));
        QSqlDatabase db = FServer.Database().Database();
        TLocalTransaction transaction(db);
        // SQL cannot bind table or column names, so they are put into the text from the fixed list
        // and only the number is bound. The first round runs DELETE FROM StateInf WHERE
        // StateInformationID = ?.
        for (const auto &table : StatementTables)
            LocalSqlRun(db,
                        QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                            .arg(QLatin1String(table[0]), QLatin1String(table[1])),
                        {StatementID});
        // Reached only when each delete has run; an exception from one of them leaves the loop
        // before the commit.
        transaction.Commit();
    }

private:
    // The "Statements" execute right, or a logged refusal.
    void NeedRight(const QString &done, const QString &sets, const QString &doing) {
        if (GroupPermissions::SessionHolds(FServer, FSession, StatementsKey, ExecuteBit))
            return;
        // The user is looked up just for the log, and "-" stands in when the session yields none,
        // as in "statement set 12 not deleted for user -: no right".
        const std::optional<TLoginSessionUser> user = LoginSessionUser(FServer, FSession);
        FServer.Log(QStringLiteral("statement set %1 not %2 for user %3: no right")
                        .arg(sets, done, user ? user->UserName : QStringLiteral("-")));
        throw EZOLTPermissionDenied(
            QStringLiteral("%1 statements needs the permission \"Statements\" with its execute "
                           "right.")
                .arg(doing));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

// The office's Accept* flags in the order the office information lists them.
const char *const PaymentKinds[][2] = {
    {"AcceptCash", "Cash"},
    {"AcceptChecks", "Checks"},
    {"AcceptDebitCards", "Debit Cards"},
    {"AcceptCreditCards", "Credit Cards"},
    {"AcceptVisa", "Visa"},
    {"AcceptMasterCard", "MasterCard"},
    {"AcceptAmericanExpress", "American Express"},
    {"AcceptDiscover", "Discover"},
};

class TStatementSettingsService final
    : public TRecordKindService<TStatementSettingsSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // PaymentKinds drives both halves: its first column builds the select list, and its position
    // is the index by which the value is read back. A new kind therefore needs only a new row
    // there.
    QString GetPaymentTypes() override {
        QString columns;
        for (const auto &kind : PaymentKinds)
            columns +=
                (columns.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(kind[0]);
        // With several offices, the one with the lowest OfficeID decides.
        QSqlQuery office = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT %1 FROM Office ORDER BY OfficeID LIMIT 1").arg(columns), {});
        QStringList accepted;
        // Without an office row the answer is an empty string. Only an exact "T" counts as
        // accepted, so NULL leaves its kind out: T for AcceptCash and AcceptVisa alone gives
        // "Cash, Visa".
        if (office.next())
            for (int i = 0; i < int(std::size(PaymentKinds)); ++i)
                if (office.value(i).toString() == QLatin1String("T"))
                    accepted << QLatin1String(PaymentKinds[i][1]);
        return accepted.join(QStringLiteral(", "));
    }
};

// Row 1 is the one statements read; it is edited, never added or removed.
void SoundSettings(TDARuleRow &row) {
    // An insert or delete gets this one issue and skips the value checks below.
    if (row.ChangeType() != TDAChangeType::ctUpdate) {
        row.AddIssue(QStringLiteral("STATESETID"),
                     QStringLiteral("The statement settings are edited, never added or removed."));
        return;
    }
    // The comparison is exact, so a lower-case "t" is refused. Issues add up: a row with two bad
    // flags gets one for each.
    for (const char *flag : {"SHOWDIAGNOSIS", "SHOWPROCEDURES", "SHOWPATIENTAGING"}) {
        const QString value = row.Value(QLatin1String(flag)).AsString();
        if (value != QLatin1String("T") && value != QLatin1String("F"))
            row.AddIssue(QLatin1String(flag), QStringLiteral("%1 must be T or F").arg(flag));
    }
    // Zero is allowed.
    if (row.Value(QStringLiteral("SUPPRESSDUNNINGDAYS")).AsInteger() < 0)
        row.AddIssue(QStringLiteral("SUPPRESSDUNNINGDAYS"),
                     QStringLiteral("The days cannot be negative."));
    // Characters are counted, punctuation included: "555-123-4567" has 12 and is refused,
    // "5551234567" has 10 and passes. The limit equals the field's size in SettingsEditor.
    const QString phone = row.Value(QStringLiteral("PHONENUMBER")).AsString();
    if (phone.size() > 10)
        row.AddIssue(QStringLiteral("PHONENUMBER"),
                     QStringLiteral("The phone number may be at most 10 digits."));
}

TDAServerTable SettingsEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("StatementSettingsEditor");
    // The caller names the row through :STATESETID. The field list below repeats these columns in
    // the same order, so a column added here needs its field there.
    table.Source = QStringLiteral(
        "SELECT STATESETID, SHOWVISITDETAILS, STATEMENTMESSAGE, DUNNING030, DUNNING3160, "
        "DUNNING6190, DUNNING91120, DUNNING121PLUS, SHOWDIAGNOSIS, SHOWPROCEDURES, "
        "APPLYSTATEMENTCHARGE, STATEMENTCHARGE, SHOWPATIENTAGING, SUPPRESSDUNNINGDAYS, "
        "PHONENUMBER FROM STATESET WHERE STATESETID = :STATESETID");
    table.UpdateTable = QStringLiteral("STATESET");
    table.KeyFields = {QStringLiteral("STATESETID")};
    table.Fields = {ServerField("STATESETID", T::datInteger, 0, true),
                    ServerField("SHOWVISITDETAILS", T::datString, 1),
                    ServerField("STATEMENTMESSAGE", T::datMemo),
                    ServerField("DUNNING030", T::datMemo),
                    ServerField("DUNNING3160", T::datMemo),
                    ServerField("DUNNING6190", T::datMemo),
                    ServerField("DUNNING91120", T::datMemo),
                    ServerField("DUNNING121PLUS", T::datMemo),
                    ServerField("SHOWDIAGNOSIS", T::datString, 1),
                    ServerField("SHOWPROCEDURES", T::datString, 1),
                    ServerField("APPLYSTATEMENTCHARGE", T::datString, 1),
                    ServerField("STATEMENTCHARGE", T::datFloat),
                    ServerField("SHOWPATIENTAGING", T::datString, 1),
                    ServerField("SUPPRESSDUNNINGDAYS", T::datInteger),
                    ServerField("PHONENUMBER", T::datString, 10)};
    table.Rules = {&SoundSettings};
    return table;
}

} // namespace

// The lambda holds the server by reference, so the server must outlive the registration, but it
// copies the shared pointer and so keeps the transfers alive.
void RegisterStatementServices(TLocalServer &server, TLibraryServices &library,
                               std::shared_ptr<TLocalFileTransfers> transfers) {
    TSqlExecutor::GuardTable(QStringLiteral("STATESET"), SettingsKey, true);
    server.RegisterService(QStringLiteral("StatementSvc"),
                           [&server, transfers](TROServerSession &session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TStatementService>(server, session, transfers));
                           });
    // "StatementSettingsEditor" has to match the table name set in SettingsEditor.
    library.Data<TStatementSettingsService>(
        "StatementSettingsSvc", {SettingsEditor()},
        {SettingsKey, QStringLiteral("StatementSettingsEditor")},
        [](TLocalRecordKind &kind) { kind.DataID = SettingsKey; });
}
