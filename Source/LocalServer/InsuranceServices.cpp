/*
 * Serves insurance groups and insurance companies: their tables, their deletion, the company
 * search and the lists that other screens choose from. InsuranceSchema describes the tables,
 * InsuranceGroupKind wraps them as a record kind, and TInsuranceService adds what the general
 * record service does not do. The central piece is UpdateData, which checks the rights, rewrites
 * changes of a group's member list into updates of the companies' group column, passes the request
 * to the base class and translates the answer back. MembersTable is therefore the name the client
 * works with and MembershipTable the one that is written.
 */
#include "InsuranceServices.h"

#include "GroupPermissions.h"
#include "InsuranceCompanyServices.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SelectDataServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RTL/SysUtils.h"

#include <QSqlQuery>

namespace {

const QString GroupsDataID = QStringLiteral("Insurance Groups");
// Used for two things here: the right checked in DeleteInsurance and the ID of the selection list
// registered at the end.
const QString CompaniesDataID = QStringLiteral("Insurance Companies");
const QString MembersTable = QStringLiteral("InsCompsMatchingGroup");
// Where the members' changes are written: the companies' group column, nothing else.
const QString MembershipTable = QStringLiteral("InsuranceGroupMembership");

std::shared_ptr<TDAServiceSchema> InsuranceSchema() {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("InsuranceSvc");

    TDAServerTable editor;
    editor.Name = QStringLiteral("InsuranceGroupEditor");
    // Reads the one group being edited; changes go to InsGroup.
    editor.Source = QStringLiteral("SELECT INSURANCEGROUPID, INSURANCEGROUPNAME FROM InsGroup "
                                   "WHERE INSURANCEGROUPID = :INSURANCEGROUPID");
    editor.UpdateTable = QStringLiteral("InsGroup");
    editor.KeyFields = {QStringLiteral("INSURANCEGROUPID")};
    editor.Fields = {ServerField("INSURANCEGROUPID", TDADataType::datInteger, 0, true),
                     Captioned(ServerField("INSURANCEGROUPNAME", TDADataType::datString, 30, true),
                               "Insurance Group Name")};
    // A name of 30 characters passes and one of 31 gets the issue. Deletions are skipped, so the
    // limit cannot keep a group from being removed.
    editor.Rules = {[](TDARuleRow &row) {
        if (row.ChangeType() != TDAChangeType::ctDelete &&
            row.Value(QStringLiteral("INSURANCEGROUPNAME")).AsString().size() > 30)
            row.AddIssue(QStringLiteral("INSURANCEGROUPNAME"),
                         QStringLiteral("Insurance Group Name may be at most 30 characters"));
    }};
    schema->Tables.push_back(editor);

    // The previous group is the editor's to fill for the companies it adds.
    TDAServerTable members;
    members.Name = MembersTable;
    // The last column is a constant empty text that only gives the client a field to fill; no
    // table stores it. The description names no update table, because UpdateData replaces this
    // table's delta by one for MembershipTable before anything is saved.
    members.Source = QStringLiteral(
        "SELECT INSURANCEID, INSURANCENAME, INSURANCEGROUPID, '' AS PREVIOUSINSURANCEGROUPNAME "
        "FROM InsComp WHERE INSURANCEGROUPID = :INSURANCEGROUPID ORDER BY INSURANCENAME");
    members.KeyFields = {QStringLiteral("INSURANCEID")};
    members.Fields = {ServerField("INSURANCEID", TDADataType::datInteger),
                      ServerField("INSURANCENAME", TDADataType::datString, 50),
                      ServerField("INSURANCEGROUPID", TDADataType::datInteger),
                      ServerField("PREVIOUSINSURANCEGROUPNAME", TDADataType::datString, 30)};
    schema->Tables.push_back(members);

    TDAServerTable membership;
    membership.Name = MembershipTable;
    // A plain table name, not a query. Only the key and the group column are declared, which keeps
    // the table narrowed to the link between a company and its group.
    membership.Source = QStringLiteral("InsComp");
    membership.KeyFields = {QStringLiteral("INSURANCEID")};
    membership.Fields = {ServerField("INSURANCEID", TDADataType::datInteger),
                         ServerField("INSURANCEGROUPID", TDADataType::datInteger)};
    // Runs on the rows that UpdateData builds, which are always updates, and equally on a delta
    // that names this table itself. A clear group means that the company leaves its group and is
    // accepted without a lookup; a given one must exist in InsGroup. The lookup uses the row's own
    // database, and so the connection on which the change is being made.
    membership.Rules = {[](TDARuleRow &row) {
        const Variant group = row.Value(QStringLiteral("INSURANCEGROUPID"));
        if (row.ChangeType() != TDAChangeType::ctUpdate)
            row.AddIssue(QStringLiteral("INSURANCEID"),
                         QStringLiteral("Companies join and leave groups; they are not added or "
                                        "deleted here"));
        else if (!VarIsClear(group) &&
                 !LocalSqlRun(row.Database(),
                              QStringLiteral("SELECT 1 FROM InsGroup WHERE INSURANCEGROUPID = ?"),
                              {group.AsInteger()})
                      .next())
            row.AddIssue(QStringLiteral("INSURANCEGROUPID"),
                         QStringLiteral("The insurance group does not exist"));
    }};
    schema->Tables.push_back(membership);

    TDAServerTable manager;
    manager.Name = QStringLiteral("InsuranceGroupManager");
    manager.Source =
        QStringLiteral("SELECT INSURANCEGROUPID, INSURANCEGROUPNAME FROM InsGroup ORDER BY "
                       "INSURANCEGROUPNAME");
    manager.KeyFields = {QStringLiteral("INSURANCEGROUPID")};
    manager.Fields = {ServerField("INSURANCEGROUPID", TDADataType::datInteger),
                      ServerField("INSURANCEGROUPNAME", TDADataType::datString, 30)};
    schema->Tables.push_back(manager);
    // The groups a report's lookup offers.
    TDAServerTable groups = manager;
    groups.Name = QStringLiteral("InsuranceGroups");
    schema->Tables.push_back(groups);

    // The patterns come escaped and upper-cased (InsuranceManager below); an empty one matches
    // everything.
    TDAServerTable companies;
    companies.Name = QStringLiteral("InsuranceManager");
    // ShowAll = 1 switches off all the other conditions. Otherwise the three must hold together,
    // with ActiveStatus 0 for every company, 1 for the active and 2 for the inactive ones. A group
    // pattern leaves out companies without a group, because their joined name is null and LIKE
    // then yields null. The left joins keep companies that have no group or no claim address when
    // no group pattern is given. The names are upper-cased to match the patterns, which must
    // arrive in upper case.
    companies.Source = QStringLiteral(
        "SELECT c.INSURANCEID AS INSURANCEID, c.INSURANCENAME AS INSURANCENAME, "
        "c.INSURANCEGROUPID AS INSURANCEGROUPID, g.INSURANCEGROUPNAME AS INSURANCEGROUPNAME, "
        "c.INSURANCEINACTIVE AS INSURANCEINACTIVE, a.STREET AS STREET, a.STREET2 AS STREET2, "
        "a.CITY AS CITY, a.STATE AS STATE, a.ZIPCODE AS ZIPCODE "
        "FROM InsComp c LEFT JOIN InsGroup g ON g.INSURANCEGROUPID = c.INSURANCEGROUPID "
        "LEFT JOIN InsAddr a ON a.INSURANCEADDRESSID = c.CLAIMADDRESSID "
        "WHERE :ShowAll = 1 OR ("
        "(:NamePattern = '' OR UPPER(c.INSURANCENAME) LIKE '%' || :NamePattern || '%' ESCAPE "
        "'\\') AND (:GroupPattern = '' OR UPPER(g.INSURANCEGROUPNAME) LIKE '%' || "
        ":GroupPattern || '%' ESCAPE '\\') AND (:ActiveStatus = 0 OR (:ActiveStatus = 1 AND "
        "c.INSURANCEINACTIVE <> 'T') OR (:ActiveStatus = 2 AND c.INSURANCEINACTIVE = 'T'))) "
        "ORDER BY c.INSURANCENAME");
    companies.KeyFields = {QStringLiteral("INSURANCEID")};
    companies.Fields = {ServerField("INSURANCEID", TDADataType::datInteger),
                        ServerField("INSURANCENAME", TDADataType::datString, 50),
                        ServerField("INSURANCEGROUPID", TDADataType::datInteger),
                        ServerField("INSURANCEGROUPNAME", TDADataType::datString, 30),
                        ServerField("INSURANCEINACTIVE", TDADataType::datString, 1),
                        ServerField("STREET", TDADataType::datString, 50),
                        ServerField("STREET2", TDADataType::datString, 50),
                        ServerField("CITY", TDADataType::datString, 30),
                        ServerField("STATE", TDADataType::datString, 2),
                        ServerField("ZIPCODE", TDADataType::datString, 10)};
    schema->Tables.push_back(companies);
    // The company editor's tables.
    AddInsuranceCompanyTables(*schema);
    return schema;
}

const TLocalRecordKind &InsuranceGroupKind() {
    // Built on the first call and kept for the life of the process, so the reference handed out
    // stays valid and the schema is assembled once.
    static const TLocalRecordKind Kind = [] {
        TLocalRecordKind kind;
        kind.DataID = GroupsDataID;
        kind.PermissionKey = GroupsDataID;
        kind.Schema = InsuranceSchema();
        kind.SelectTable = QStringLiteral("InsGroup");
        kind.SelectIDColumn = QStringLiteral("INSURANCEGROUPID");
        kind.SelectNameColumn = QStringLiteral("INSURANCEGROUPNAME");
        kind.SelectOrder = QStringLiteral("INSURANCEGROUPNAME");
        return kind;
    }();
    return Kind;
}

// Compares table names without regard to case, as they come from the client's request.
bool SameTable(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class TInsuranceService final : public TRecordKindService<TInsuranceSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    void LegacyADTUpdate(qint32) override {
        throw EROException(
            QStringLiteral("The operation LegacyADTUpdate is not supported by this server"));
    }

    // The companies leave the group first, so none is left pointing at a group that is gone.
    void DeleteInsuranceGroup(qint32 InsuranceGroupID) override {
        // The right is checked before the transaction opens, so a refused request touches nothing.
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        LocalSqlRun(db,
                    QStringLiteral("UPDATE InsComp SET INSURANCEGROUPID = NULL WHERE "
                                   "INSURANCEGROUPID = ?"),
                    {InsuranceGroupID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM InsGroup WHERE INSURANCEGROUPID = ?"),
                    {InsuranceGroupID});
        transaction.Commit();
    }

    // The company with its contact rows and payor IDs; a company that patients' policies
    // still refer to stays.
    void DeleteInsurance(qint32 InsuranceID) override {
        // Checked against the companies' right by name, because CheckPermission covers the record
        // kind of this service, which is the groups.
        if (!GroupPermissions::SessionHolds(Server(), Session(), CompaniesDataID, 8))
            throw EZOLTPermissionDenied(
                QStringLiteral("You may not delete records of %1").arg(CompaniesDataID));
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // The dependent rows go before the company they refer to. The names come from this fixed
        // list, so putting them into the SQL as text is no matter of user input; the ID is bound.
        for (const char *table : {"InsAddr", "InsFone", "InsElec", "INSPAYORIDSLINK"})
            LocalSqlRun(
                db,
                QStringLiteral("DELETE FROM %1 WHERE INSURANCEID = ?").arg(QLatin1String(table)),
                {InsuranceID});
        // The database's foreign keys decide whether the company is still in use; there is no
        // query beforehand. The failure is recognised by the words "FOREIGN KEY" in the message
        // and replaced by one a user can understand, while other errors go on unchanged. In both
        // cases Commit is not reached, so the deletions above are not committed either.
        try {
            LocalSqlRun(db, QStringLiteral("DELETE FROM InsComp WHERE INSURANCEID = ?"),
                        {InsuranceID});
        } catch (const EROException &e) {
            if (e.Message().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive))
                throw EROException(QStringLiteral("The insurance company cannot be deleted: "
                                                  "patients' policies refer to it."));
            throw;
        }
        transaction.Commit();
    }

    std::unique_ptr<TROBinaryMemoryStream>
    InsuranceManager(TInsuranceManagerSearch *Search) override {
        // Stands in when the client sends no search object; it is a local of the whole method
        // because the reference below may refer to it.
        TInsuranceManagerSearch empty;
        const TInsuranceManagerSearch &s = Search ? *Search : empty;
        // The parameter names must match those in the InsuranceManager query of InsuranceSchema.
        // ShowAll is passed as 1 or 0, since the SQL compares it with 1.
        return ReadTable(
            QStringLiteral("InsuranceManager"),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(s.InsuranceName()))},
             {QStringLiteral("GroupPattern"),
              Variant(LocalContainsPattern(s.InsuranceGroupName()))},
             {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))}});
    }

    // A member row is a company's link to the group: its insertion and deletion become
    // changes of the company's group column, sent on with the rest of the request so that
    // the whole request is applied, or none of it.
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        std::vector<std::unique_ptr<TDADelta>> deltas;
        // A delta that cannot be read is reported as EROException with the reader's own message.
        try {
            deltas = TDAStreamReader(aDelta ? aDelta->Bytes() : QByteArray()).ReadDeltas();
        } catch (const Exception &e) {
            throw EROException(e.Message());
        }
        // Works on the deltas as the client sent them and comes before either path below, so
        // neither writes without it.
        CheckRights(deltas);
        int members = -1;
        for (size_t i = 0; i < deltas.size(); ++i)
            if (SameTable(deltas[i]->LogicalName(), MembersTable))
                members = int(i);
        // Without member changes the client's stream is passed on as it came, and the answer needs
        // no translation.
        if (members < 0)
            return TRecordKindService::UpdateData(aDelta);

        const TDADelta &original = *deltas[size_t(members)];
        const int id = original.CheckedFieldIndex(QStringLiteral("INSURANCEID"));
        const int group = original.CheckedFieldIndex(QStringLiteral("INSURANCEGROUPID"));
        TDAFieldInfo idField;
        idField.Name = QStringLiteral("INSURANCEID");
        idField.DataType = TDADataType::datInteger;
        idField.InPrimaryKey = true;
        TDAFieldInfo groupField;
        groupField.Name = QStringLiteral("INSURANCEGROUPID");
        groupField.DataType = TDADataType::datInteger;
        // The order of these two fields fixes the indexes used in the loop below: 0 is the
        // company's ID and 1 its group.
        auto membership = std::make_unique<TDADelta>(
            MembershipTable, std::vector<TDAFieldInfo>{idField, groupField});
        for (int i = 0; i < original.Count(); ++i) {
            const TDADeltaChange &c = original.Changes(i);
            // One update for each client change, in the same order and with the same record ID;
            // the answer is matched up by position later, so no change may be skipped here.
            TDADeltaChange &m = membership->Add(TDAChangeType::ctUpdate, c.RecID());
            switch (c.ChangeType()) {
            case TDAChangeType::ctInsert:
                // Company 7 joining group 3 arrives as an inserted row (7, 3) and becomes an
                // update of company 7 with new group 3. The old group is left unset, since an
                // inserted row has no old values to take it from.
                m.OldValues()[0] = c.NewValues()[size_t(id)];
                m.NewValues()[0] = c.NewValues()[size_t(id)];
                m.NewValues()[1] = c.NewValues()[size_t(group)];
                break;
            case TDAChangeType::ctDelete:
                // Company 7 leaving group 3 arrives as a deleted row (7, 3). The new group is left
                // unset, which the rule of MembershipTable accepts as leaving, and the company
                // itself remains.
                m.OldValues()[0] = c.OldValues()[size_t(id)];
                m.NewValues()[0] = c.OldValues()[size_t(id)];
                m.OldValues()[1] = c.OldValues()[size_t(group)];
                break;
            case TDAChangeType::ctUpdate:
                // The key is taken from the old values on both sides, so an update can move a
                // company to another group but cannot change its ID.
                m.OldValues()[0] = c.OldValues()[size_t(id)];
                m.NewValues()[0] = c.OldValues()[size_t(id)];
                m.OldValues()[1] = c.OldValues()[size_t(group)];
                m.NewValues()[1] = c.NewValues()[size_t(group)];
                break;
            }
        }

        // Writes the whole request again in its original order, with only the member delta
        // exchanged. The other deltas must travel in the same call, or a failure among them could
        // leave the member changes saved on their own.
        TDAStreamWriter request;
        for (size_t i = 0; i < deltas.size(); ++i)
            request.WriteDelta(int(i) == members ? *membership : *deltas[i]);
        TROBinaryMemoryStream sent(request.Finish());
        const std::unique_ptr<TROBinaryMemoryStream> answer = TRecordKindService::UpdateData(&sent);

        // The answer in the client's terms: its own member changes with the outcome of theirs.
        std::vector<std::unique_ptr<TDADelta>> answered =
            TDAStreamReader(answer->Bytes()).ReadDeltas();
        TDAStreamWriter reply;
        for (size_t i = 0; i < answered.size(); ++i) {
            // Answers for the other tables go back untouched; the client knows them under the
            // names it sent.
            if (!SameTable(answered[i]->LogicalName(), MembershipTable)) {
                reply.WriteDelta(*answered[i]);
                continue;
            }
            TDADelta &client = *deltas[size_t(members)];
            // The client's own changes take over status and message by position: the outcome of
            // the second update belongs to the second member change. The second bound covers an
            // answer that holds fewer changes than were sent.
            for (int c = 0; c < client.Count() && c < answered[i]->Count(); ++c) {
                client.Changes(c).SetStatus(answered[i]->Changes(c).Status());
                client.Changes(c).SetMessage(answered[i]->Changes(c).Message());
            }
            reply.WriteDelta(client);
        }
        return std::make_unique<TROBinaryMemoryStream>(reply.Finish());
    }

private:
    // The group's rights: add for a new group, edit for a changed one and for any change of
    // its members, delete for a deleted one (the client's delete goes through
    // DeleteInsuranceGroup).
    void CheckRights(const std::vector<std::unique_ptr<TDADelta>> &deltas) const {
        // The company tables have rights of their own and are checked first; the loop below
        // concerns only the groups and their members.
        CheckInsuranceCompanyRights(Server(), Session(), deltas);
        for (const auto &delta : deltas) {
            const bool groups =
                SameTable(delta->LogicalName(), QStringLiteral("InsuranceGroupEditor"));
            // The internal table counts as well, so a delta sent under that name needs the same
            // edit right as a change of the member list.
            const bool members = SameTable(delta->LogicalName(), MembersTable) ||
                                 SameTable(delta->LogicalName(), MembershipTable);
            for (int i = 0; (groups || members) && i < delta->Count(); ++i) {
                const TDAChangeType type = delta->Changes(i).ChangeType();
                // A company joining or leaving is an edit (4) of the group even though its row is
                // an insertion or deletion. Only changes of the group row itself ask for add (2)
                // or delete (8).
                if (members || type == TDAChangeType::ctUpdate)
                    CheckPermission(4);
                else
                    CheckPermission(type == TDAChangeType::ctInsert ? 2 : 8);
            }
        }
    }
};

} // namespace

void RegisterInsuranceServices(TLocalServer &server) {
    // Registers the service with the groups as its record kind; the companies are not a record
    // kind here and get only the selection list set up below.
    RegisterRecordKind(server, InsuranceGroupKind(), RecordKindServiceFactory<TInsuranceService>());

    TSelectDataSource companies;
    companies.DataID = CompaniesDataID;
    companies.Table = QStringLiteral("InsComp");
    companies.IDColumn = QStringLiteral("INSURANCEID");
    companies.NameColumn = QStringLiteral("INSURANCENAME");
    // The default co-payment exactly, from its ten-thousandths.
    companies.CustomDataColumn = QStringLiteral(
        "'ISPER=' || ISPERCENT || char(13, 10) || 'COPAY=' || "
        "CASE WHEN DEFAULTCOPAY < 0 THEN '-' ELSE '' END || (abs(DEFAULTCOPAY) / 10000) || '.' "
        "|| printf('%04d', abs(DEFAULTCOPAY) % 10000) || char(13, 10) || 'AA=' || "
        "ACCEPTASSIGNMENT");
    companies.ActiveCondition = QStringLiteral("INSURANCEINACTIVE <> 'T'");
    AddSelectDataSource(companies);

    // "PB=T" paper-based claim profiles only, "PB=F" electronic ones.
    TSelectDataSource claimProfiles;
    claimProfiles.DataID = QStringLiteral("Claim Profiles");
    claimProfiles.Table = QStringLiteral("ClmProfl");
    claimProfiles.IDColumn = QStringLiteral("CLAIMPROFILEID");
    claimProfiles.NameColumn = QStringLiteral("CLAIMPROFILENAME");
    claimProfiles.ActiveCondition = QStringLiteral("CLAIMPROFILEINACTIVE <> 'T'");
    // The value after "PB=" is bound to the placeholder and compared with the PAPERBASED column.
    claimProfiles.Parameters = {
        {QStringLiteral("PB"), QStringLiteral("PAPERBASED = ?"), false, QString()}};
    AddSelectDataSource(claimProfiles);

    // No active condition is set for this list, unlike the two above.
    TSelectDataSource types;
    types.DataID = QStringLiteral("PROVIDERNUMBERTYPES");
    types.Table = QStringLiteral("ProvNumT");
    types.IDColumn = QStringLiteral("PROVIDERNUMBERTYPEID");
    types.NameColumn = QStringLiteral("PROVIDERNUMBERTYPENAME");
    AddSelectDataSource(types);
}
