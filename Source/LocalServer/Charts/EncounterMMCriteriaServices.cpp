/*
 * Serves the encounter mail-merge selection presets as one record kind: a schema of three tables,
 * built once, and a service for the calls that plain table reads and writes don't cover. Ownership
 * is checked in two places, by a per-session rule when detail rows are written and by the delete
 * method itself. The default preset is not a flag on the preset but an ID kept in CHENCMMDEFAULT,
 * so reading, setting and deleting all have to deal with that second table.
 */
#include "EncounterMMCriteriaServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "RecordKindServices.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using T = TDADataType;
// One key serves as the kind's data ID, as its permission key and as the right checked when the
// default is set, so the three can't drift apart.
const QString PresetKey = QStringLiteral("ENCMMSELECTCRITERIA");

// A code field holds one of the two codes.
TDATableRule IncludeOrExclude(const char *field, const char *message) {
    // The rule outlives this call but copies neither text: QLatin1String and the message pointer
    // only refer to the caller's characters. Pass string literals, as both uses below do.
    return [field = QLatin1String(field), message](TDARuleRow &row) {
        // A deleted row has no code left to judge, so a row with a bad code can still be removed.
        if (row.ChangeType() == TDAChangeType::ctDelete)
            return;
        const QString code = row.Value(field).AsString();
        // The comparison is exact: "I" passes, while "i" or an empty code adds an issue to the
        // field.
        if (code != QLatin1String("I") && code != QLatin1String("E"))
            row.AddIssue(field, QLatin1String(message));
    };
}

// Builds the kind on the first call and hands out the same object afterwards, so nothing that
// depends on a session may go in here directly; that is what SessionRules is for.
const TLocalRecordKind &PresetKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("MailMergeChartsSvc");
        // Shared by the editor and the manager, so both SELECTs must return these four columns; a
        // field added here has to be added to both queries.
        const std::vector<TDAServerField> preset = {
            ServerField("ENCMMCRITERIAID", T::datString, 32, true),
            ServerField("USERID", T::datInteger),
            ServerField("ENCMMCRITERIANAME", T::datString, 30),
            ServerField("DEFAULTTYPE", T::datString, 1)};
        TDAServerTable editor;
        editor.Name = QStringLiteral("EncMMCriteriaEditor");
        editor.Source = QStringLiteral("SELECT ENCMMCRITERIAID, USERID, ENCMMCRITERIANAME, "
                                       "DEFAULTTYPE FROM CHENCMMCRITERIA WHERE ENCMMCRITERIAID = "
                                       ":ENCMMCRITERIAID");
        editor.UpdateTable = QStringLiteral("CHENCMMCRITERIA");
        editor.KeyFields = {QStringLiteral("ENCMMCRITERIAID")};
        editor.Fields = preset;
        editor.Rules = {
            [](TDARuleRow &row) {
                // Trimmed before the test, so a name of three blanks is refused just like an empty
                // one.
                if (row.ChangeType() != TDAChangeType::ctDelete &&
                    row.Value(QStringLiteral("ENCMMCRITERIANAME")).AsString().trimmed().isEmpty())
                    row.AddIssue(QStringLiteral("ENCMMCRITERIANAME"),
                                 QStringLiteral("The criteria needs a name.  Please "
                                                "enter one."));
            },
            IncludeOrExclude("DEFAULTTYPE", "The default action is I or E.")};
        schema->Tables.push_back(editor);

        TDAServerTable details;
        details.Name = QStringLiteral("EncMMCriteriaDetails");
        details.Source = QStringLiteral("SELECT ENCMMCRITERIADETAILID, ENCMMCRITERIAID, "
                                        "TEMPLATEBROKERID, TEMPLATEBROKERNAME, CRITERIAACTION FROM "
                                        "CHENCMMCRITERIADETAILS WHERE ENCMMCRITERIAID = "
                                        ":ENCMMCRITERIAID");
        details.UpdateTable = QStringLiteral("CHENCMMCRITERIADETAILS");
        details.KeyFields = {QStringLiteral("ENCMMCRITERIADETAILID")};
        details.Fields = {ServerField("ENCMMCRITERIADETAILID", T::datString, 32, true),
                          ServerField("ENCMMCRITERIAID", T::datString, 32, true),
                          ServerField("TEMPLATEBROKERID", T::datString, 32, true),
                          ServerField("TEMPLATEBROKERNAME", T::datString, 30),
                          ServerField("CRITERIAACTION", T::datString, 1)};
        details.Rules = {IncludeOrExclude("CRITERIAACTION", "The action is I or E.")};
        schema->Tables.push_back(details);

        TDAServerTable manager;
        manager.Name = QStringLiteral("EncMMCriteriaManager");
        // Lists the session user's own presets and the shared ones, which carry USERID -1.
        // ISDEFAULT comes as 'F' in each row, since the default is kept in CHENCMMDEFAULT and read
        // through GetDefaultEncounterMailMergeCriteriaID. The ID in the ORDER BY keeps presets of
        // the same name in a steady order.
        manager.Source = QStringLiteral("SELECT ENCMMCRITERIAID, USERID, ENCMMCRITERIANAME, "
                                        "DEFAULTTYPE, 'F' AS ISDEFAULT FROM CHENCMMCRITERIA WHERE "
                                        "USERID IN (:SessionUserID, -1) ORDER BY "
                                        "ENCMMCRITERIANAME, ENCMMCRITERIAID");
        manager.KeyFields = {QStringLiteral("ENCMMCRITERIAID")};
        manager.Fields = preset;
        manager.Fields.push_back(ReadOnlyField("ISDEFAULT", T::datString, 5));
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = PresetKey;
        kind.PermissionKey = PresetKey;
        kind.Schema = schema;
        kind.GuardedMainTable = editor.Name;
        kind.SelectSessionUserColumn = QStringLiteral("USERID");
        kind.SessionUserParameter = true;
        // A detail is changed only within a preset of the session's user.
        kind.SessionRules = [](TDAServiceSchema &own, TLocalServer &server,
                               TROServerSession &session) {
            // The rule is added here and not beside IncludeOrExclude because it needs the session.
            // It holds references to the server and the session, so a schema that carries it must
            // not outlive either.
            for (TDAServerTable &table : own.Tables)
                if (table.Name == QLatin1String("EncMMCriteriaDetails"))
                    table.Rules.push_back([&server, &session](TDARuleRow &row) {
                        const std::optional<TLoginSessionUser> user =
                            LoginSessionUser(server, session);
                        const int userID = user ? user->UserID : -1;
                        // Both the new and the old parent are checked; with the new one alone, a
                        // detail could be moved out of another user's preset into one's own. A
                        // side that is null is skipped.
                        for (const Variant &preset :
                             {row.Value(QStringLiteral("ENCMMCRITERIAID")),
                              row.OldValue(QStringLiteral("ENCMMCRITERIAID"))}) {
                            if (preset.IsNull())
                                continue;
                            QSqlQuery q = LocalSqlRun(row.Database(),
                                                      QStringLiteral("SELECT USERID FROM "
                                                                     "CHENCMMCRITERIA WHERE "
                                                                     "ENCMMCRITERIAID = ?"),
                                                      {preset.AsString()});
                            // A preset that isn't found fails as well, so a new preset must be in
                            // the database before its details are checked.
                            if (!q.next() || q.value(0).toInt() != userID) {
                                row.AddIssue(QStringLiteral("ENCMMCRITERIAID"),
                                             QStringLiteral("The record belongs to another "
                                                            "user."));
                                // Stops at the first failure, so a row whose old and new presets
                                // both fail gets one issue, not two.
                                return;
                            }
                        }
                    });
        };
        return kind;
    }();
    return Kind;
}

class TMailMergeChartsService final : public TRecordKindService<TMailMergeChartsSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream> EncounterMailMergeCriteriaManager() override {
        CheckPermission(1);
        // No parameters are passed although the query names :SessionUserID; the kind asks for that
        // one with SessionUserParameter.
        return ReadTable(QStringLiteral("EncMMCriteriaManager"), {});
    }

    // The details go with the preset, and a default preset stops being the default (the
    // schema's trigger), all in one transaction; another user's preset is refused.
    void DeleteEncounterMailMergeCriteria(const QString &ENCMMCRITERIAID) override {
        CheckPermission(8);
        const QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        // The owner has to be read before the deletes, as the row that names him is gone
        // afterwards.
        QSqlQuery owner = LocalSqlRun(
            db, QStringLiteral("SELECT USERID FROM CHENCMMCRITERIA WHERE ENCMMCRITERIAID = ?"),
            {ENCMMCRITERIAID});
        // With session user 7, a preset of USERID 7 goes on, while one of 12 or a shared one of -1
        // is refused. An ID without a row passes this test.
        if (owner.next() && owner.value(0).toInt() != RecordKindSessionUserID(Server(), Session()))
            throw EZOLTPermissionDenied(QStringLiteral("The record belongs to another user."));
        // Ends the SELECT, so that no open cursor stays on the connection during the deletes and
        // the commit.
        owner.finish();
        LocalSqlRun(db,
                    QStringLiteral("DELETE FROM CHENCMMCRITERIADETAILS WHERE ENCMMCRITERIAID = ?"),
                    {ENCMMCRITERIAID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHENCMMCRITERIA WHERE ENCMMCRITERIAID = ?"),
                    {ENCMMCRITERIAID});
        // The setting is emptied, not deleted, because SetDefaultEncounterMailMergeCriteriaID only
        // updates the row and would find nothing to change without it.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE CHENCMMDEFAULT SET ENCMMCRITERIAID = '' WHERE "
                                   "ENCMMCRITERIAID = ?"),
                    {ENCMMCRITERIAID});
        transaction.Commit();
    }

    QString GetDefaultEncounterMailMergeCriteriaID() override {
        // The join drops an ID whose preset no longer exists, so a cleared default and a stale one
        // both come back as an empty string.
        QSqlQuery row = LocalSqlRun(
            Db(), QStringLiteral("SELECT D.ENCMMCRITERIAID FROM CHENCMMDEFAULT D JOIN "
                                 "CHENCMMCRITERIA C ON C.ENCMMCRITERIAID = D.ENCMMCRITERIAID"));
        return row.next() ? row.value(0).toString() : QString();
    }

    // An empty ID clears the default; an unknown one is refused.
    void SetDefaultEncounterMailMergeCriteriaID(const QString &ENCMMCRITERIAID) override {
        if (!GroupPermissions::SessionHolds(Server(), Session(), PresetKey, 4))
            throw EZOLTPermissionDenied(
                QStringLiteral("You may not edit records of ENCMMSELECTCRITERIA"));
        // Checked up front because the UPDATE itself would store any text. The empty ID skips the
        // lookup, as it stands for no default.
        if (!ENCMMCRITERIAID.isEmpty() &&
            !LocalSqlRun(Db(),
                         QStringLiteral("SELECT 1 FROM CHENCMMCRITERIA WHERE ENCMMCRITERIAID = ?"),
                         {ENCMMCRITERIAID})
                 .next())
            throw EROException(
                QStringLiteral("Unknown encounter selection set %1").arg(ENCMMCRITERIAID));
        LocalSqlRun(Db(),
                    QStringLiteral("UPDATE CHENCMMDEFAULT SET ENCMMCRITERIAID = ? WHERE "
                                   "SETTINGID = 1"),
                    {ENCMMCRITERIAID});
    }

private:
    // Asks the server for its connection at each call, so the service keeps no handle of its own.
    QSqlDatabase Db() const { return Server().Database().Database(); }
};

} // namespace

void RegisterEncounterMMCriteriaServices(TLocalServer &server) {
    RegisterRecordKind(server, PresetKind(), RecordKindServiceFactory<TMailMergeChartsService>());
}
