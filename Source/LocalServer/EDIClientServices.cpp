/*
 * Manages the EDI clients, the agents that run as them, and the queues of outgoing items.
 * Administrators edit clients and request runs through a permission-checked service; an agent
 * first registers by its unit ID, which ties its session to a client row, and then fetches work,
 * configuration and files through a second service. The two agent services share one locked map
 * from session to client, and agent calls throw until the registration is made. Requests, status
 * text and connection flags pass between administrators and agents through columns of EDIClients,
 * while connecting and disconnecting also raise an event. The queue service is separate and works
 * on EDIOutgoingItems by profile.
 */
#include "EDIClientServices.h"

#include "EDIFileServices.h"
#include "EDIProfileServices.h"
#include "EventServices.h"
#include "GroupPermissions.h"
#include "LocalMail.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QHash>
#include <QMutex>
#include <QSqlQuery>

#include <memory>

namespace {

using T = TDADataType;

// Serves both as the permission looked up for the session and as the record kind's data ID, so
// changing the text changes both.
const QString EDIClientsKey = QStringLiteral("Configure - EDI Clients");
const QString EDIClientAdminSink = QStringLiteral("EDIClientAdminEvt");

QSqlDatabase EDIClientDb(TLocalServer &server) {
    return server.Database().Database();
}

// Throws unless the session holds the given bit of the permission. The callers here pass 1 to
// read, 4 to request a run and 8 to delete; row changes take their bit from EDIClientChangeBit.
void CheckEDIClientsPermission(TLocalServer &server, const TROServerSession &session, int bit) {
    if (!GroupPermissions::SessionHolds(server, session, EDIClientsKey, bit))
        throw EZOLTPermissionDenied(
            QStringLiteral("You may not change or view EDI clients: the permission \"%1\" is "
                           "needed.")
                .arg(EDIClientsKey));
}

// Maps a row change to its permission bit: an insert needs 2, a delete 8, and whatever else
// arrives needs 4. The 8 matches the bit that DeleteEDIClient checks, so both ways of deleting
// need the same right.
int EDIClientChangeBit(TDAChangeType type) {
    return type == TDAChangeType::ctInsert ? 2 : type == TDAChangeType::ctDelete ? 8 : 4;
}

const TLocalRecordKind &EDIClientKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("EDIClientAdminSvc");

        TDAServerTable main;
        main.Name = QStringLiteral("EDIClientEditorMain");
        main.Source = QStringLiteral("EDIClients");
        main.KeyFields = {QStringLiteral("EDICLIENTID")};
        main.Fields = {
            ServerField("EDICLIENTID", T::datString, 32, true),
            Captioned(ServerField("EDICLIENTNAME", T::datString, 50, true), "EDI Client Name"),
            ServerField("EDICLIENTCOMMENTS", T::datMemo),
            ServerField("EDICLIENTINACTIVE", T::datString, 1),
            ServerField("HASCOMMENTS", T::datString, 1),
            ServerField("EDICLIENTUNITID", T::datString, 32)};
        schema->Tables.push_back(main);

        // The rows come from a join, but writes go to EDIClientProfiles alone. The profile's name
        // and type belong to EDIPROFILES and are therefore read-only here. The key needs both IDs,
        // since a client can have several profiles and a profile several clients.
        TDAServerTable links;
        links.Name = QStringLiteral("EDIClientEditorProfileLinks");
        links.Source = QStringLiteral(
            "SELECT l.EDICLIENTID, l.EDIPROFILEID, l.EDIPROFILEINTERVAL, p.EDIProfileName AS "
            "EDIPROFILENAME, p.EDIPROFILETYPEID AS EDIPROFILETYPEID FROM EDIClientProfiles l "
            "JOIN EDIPROFILES p ON p.EDIProfileID = l.EDIPROFILEID WHERE l.EDICLIENTID = "
            ":EDICLIENTID ORDER BY p.EDIProfileName");
        links.UpdateTable = QStringLiteral("EDIClientProfiles");
        links.KeyFields = {QStringLiteral("EDICLIENTID"), QStringLiteral("EDIPROFILEID")};
        links.Fields = {ServerField("EDICLIENTID", T::datString, 32, true),
                        ServerField("EDIPROFILEID", T::datString, 32, true),
                        ServerField("EDIPROFILEINTERVAL", T::datInteger),
                        ReadOnlyField("EDIPROFILENAME", T::datString, 30),
                        ReadOnlyField("EDIPROFILETYPEID", T::datString, 32)};
        schema->Tables.push_back(links);

        // A read-only listing. The CASE turns the stored 'T' into 1 and any other value, null
        // included, into 0, to fit the Boolean field.
        TDAServerTable manager;
        manager.Name = QStringLiteral("EDIClientsManager");
        manager.Source = QStringLiteral(
            "SELECT EDICLIENTID, EDICLIENTNAME, EDICLIENTUNITID, EDICLIENTINACTIVE, "
            "CASE WHEN EDICLIENTCONNECTED = 'T' THEN 1 ELSE 0 END AS EDICLIENTCONNECTED FROM "
            "EDIClients ORDER BY EDICLIENTNAME");
        manager.KeyFields = {QStringLiteral("EDICLIENTID")};
        manager.Fields = {ReadOnlyField("EDICLIENTID", T::datString, 32),
                          ReadOnlyField("EDICLIENTNAME", T::datString, 50),
                          ReadOnlyField("EDICLIENTUNITID", T::datString, 32),
                          ReadOnlyField("EDICLIENTINACTIVE", T::datString, 1),
                          ReadOnlyField("EDICLIENTCONNECTED", T::datBoolean)};
        schema->Tables.push_back(manager);

        TDAServerTable count;
        count.Name = QStringLiteral("EDIClientCount");
        count.Source = QStringLiteral("SELECT COUNT(*) AS COUNT FROM EDIClients");
        count.Fields = {ReadOnlyField("COUNT", T::datInteger)};
        schema->Tables.push_back(count);

        // No PermissionKey is set on this kind; the rights are enforced by the rules added below
        // and by the checks in the service's own methods.
        TLocalRecordKind kind;
        kind.DataID = EDIClientsKey;
        kind.Schema = schema;
        // Every change needs the bit of its kind; a group without a value holds none.
        kind.SessionRules = [](TDAServiceSchema &own, TLocalServer &server,
                               TROServerSession &session) {
            // Adds the same rule to each table of the schema it is given. The lambda keeps
            // references to the server and the session, so a schema carrying these rules must not
            // be used after that session is gone.
            for (TDAServerTable &table : own.Tables)
                table.Rules.push_back([&server, &session](TDARuleRow &row) {
                    // A refused row gets an issue on the table's first key field instead of an
                    // exception. For a table without key fields, such as EDIClientCount, value(0)
                    // yields an empty name rather than failing.
                    if (!GroupPermissions::SessionHolds(server, session, EDIClientsKey,
                                                        EDIClientChangeBit(row.ChangeType())))
                        row.AddIssue(row.Table().KeyFields.value(0),
                                     QStringLiteral("You may not change EDI clients."));
                });
        };
        return kind;
    }();
    return Kind;
}

// Which EDI client each agent's session registered as.
struct TEDIAgentState {
    // Guards ClientOfSession, which service objects of different sessions share. It is not
    // recursive, so a method holding it must not call RegisteredClient, which locks it too.
    QMutex Lock;
    // Maps the text of a session's ClientID to an EDICLIENTID. It is held in memory only, so after
    // a server restart each agent has to register again.
    QHash<QString, QString> ClientOfSession;
};

// Tells the sessions listening on the admin event sink that a client connected or disconnected.
// With no listeners it returns before creating a writer.
void RaiseEDIClientEvent(TLocalServer &server, const QString &clientID, bool connected) {
    const QList<TGUID> sessions = EventSinkSessions(server, EDIClientAdminSink);
    if (sessions.isEmpty())
        return;
    // The writer takes its receivers as one string, so the session IDs are joined with commas.
    QStringList ids;
    for (const TGUID &id : sessions)
        ids << id.ToString();
    auto writer = NewInterfaced<TEDIClientAdminEvt_Writer>(
        TInterfacePtr<IROEventRepository>(server.Events().Repository().get()));
    // The session that caused the event is not left out, so it hears of it too if it is among the
    // listeners.
    writer->SetExcludeSender(false);
    writer->SetSessionList(ids.join(u','));
    if (connected)
        writer->EDIClientConnected(TGUID(), clientID);
    else
        writer->EDIClientDisconnected(TGUID(), clientID);
}

// Stores the flag first and raises the event second, so a listener that reads the client list
// again on the event finds the new state.
void SetEDIClientConnected(TLocalServer &server, const QString &clientID, bool connected) {
    LocalSqlRun(
        EDIClientDb(server),
        QStringLiteral("UPDATE EDIClients SET EDICLIENTCONNECTED = ? WHERE EDICLIENTID = ?"),
        {connected ? QStringLiteral("T") : QStringLiteral("F"), clientID});
    RaiseEDIClientEvent(server, clientID, connected);
}

class TEDIClientAdminService final : public TRecordKindService<TEDIClientAdminSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // The read right is checked before the base class reads anything, so it covers all the tables
    // of the schema, the count included.
    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        CheckEDIClientsPermission(Server(), Session(), 1);
        return TRecordKindService::GetData(aTableNameArray, aTableRequestInfoArray);
    }

    void DeleteEDIClient(const QString &EDIClientID) override {
        CheckEDIClientsPermission(Server(), Session(), 8);
        // The profile links go with it.
        LocalSqlRun(EDIClientDb(Server()),
                    QStringLiteral("DELETE FROM EDIClients WHERE EDICLIENTID = ?"), {EDIClientID});
    }

    // Returns the status text that the agent's calls have built up. The text is given even after
    // the agent has disconnected, so its last messages stay readable.
    QString GetEDIClientStatus(const QString &EDIClientID) override {
        CheckEDIClientsPermission(Server(), Session(), 1);
        QSqlQuery q = LocalSqlRun(
            EDIClientDb(Server()),
            QStringLiteral("SELECT EDICLIENTSTATUS, EDICLIENTCONNECTED FROM EDIClients WHERE "
                           "EDICLIENTID = ?"),
            {EDIClientID});
        // An unknown ID is an error, kept apart from a known client that has no status yet.
        if (!q.next())
            throw EROException(QStringLiteral("There is no EDI client %1").arg(EDIClientID));
        const QString status = q.value(0).toString();
        // The fixed message needs both conditions: no text and not connected. A connected client
        // that has reported nothing gets an empty string.
        if (status.isEmpty() && q.value(1).toString() != QLatin1String("T"))
            return QStringLiteral("The EDI client is not connected.");
        return status;
    }

    // Leaves a request on the client's row; nothing runs here. The agent collects it with its next
    // ReadyForNextAction. The request is a flag and not a counter, so two calls before that still
    // give one run. Despite the method's name, only the client with the given ID is marked.
    void FireAllClientsProfiles(const QString &EDIClientID) override {
        CheckEDIClientsPermission(Server(), Session(), 4);
        LocalSqlRun(EDIClientDb(Server()),
                    QStringLiteral("UPDATE EDIClients SET FIREALLREQUESTED = 'T' WHERE "
                                   "EDICLIENTID = ?"),
                    {EDIClientID});
    }
};

// Ties a session to an EDI client. It stands apart from the agent service, whose calls need the
// tie to exist already, and hands the result over through the shared state.
class TEDIClientRegisterService final : public TEDIClientRegisterSvc_ServiceImpl {
public:
    TEDIClientRegisterService(TLocalServer &server, TROServerSession &session,
                              std::shared_ptr<TEDIAgentState> state)
        : FServer(server)
        , FSession(session)
        , FState(std::move(state)) {}

    // Answers false, without an exception, for a null client, a blank unit ID, or one that no
    // active client has. The unit ID is trimmed and compared without regard to case, so " ab12 "
    // finds a client stored as "AB12".
    bool RegisterClient(TEDIClient *EDIClient) override {
        const QString unit = EDIClient ? EDIClient->EDIClientUnitID().trimmed() : QString();
        if (unit.isEmpty())
            return false;
        QSqlQuery q = LocalSqlRun(EDIClientDb(FServer),
                                  QStringLiteral("SELECT EDICLIENTID FROM EDIClients WHERE "
                                                 "upper(EDICLIENTUNITID) = upper(?) AND "
                                                 "EDICLIENTINACTIVE <> 'T'"),
                                  {unit});
        if (!q.next())
            return false;
        const QString clientID = q.value(0).toString();
        {
            // The lock covers only the map and is released at the end of this block, before the
            // database is written and the event raised. Registering again from the same session
            // replaces its earlier entry.
            QMutexLocker locker(&FState->Lock);
            FState->ClientOfSession.insert(FSession.ClientID.ToString(), clientID);
        }
        // Each registration starts with an empty status, so text from an earlier run does not mix
        // with the new one. It is cleared before the connected event, so a listener that reacts to
        // the event does not read the old text.
        LocalSqlRun(EDIClientDb(FServer),
                    QStringLiteral("UPDATE EDIClients SET EDICLIENTSTATUS = '' WHERE "
                                   "EDICLIENTID = ?"),
                    {clientID});
        SetEDIClientConnected(FServer, clientID, true);
        return true;
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<TEDIAgentState> FState;
};

// The calls of a running agent. Each one finds its client through the session's registration,
// directly or by way of RunProfile or AppendStatus, and throws if there is none.
class TEDIClientAgentService final : public TEDIClientSvc_ServiceImpl {
public:
    TEDIClientAgentService(TLocalServer &server, TROServerSession &session,
                           std::shared_ptr<TEDIAgentState> state)
        : FServer(server)
        , FSession(session)
        , FState(std::move(state)) {}

    void ProcessFiles(const QString &EDIProfileID, TEDIFiles *EDIFiles) override {
        RegisteredClient();
        ProcessEDIFiles(FServer, FSession, EDIProfileID, EDIFiles);
    }
    std::unique_ptr<TEDIClientAction> ReadyForNextAction(const QString &EDIClientID,
                                                         const QString &) override {
        // The client comes from the registration; the ID passed in is only compared with it,
        // ignoring case, and a different one is refused. The queries below use the registered ID.
        const QString clientID = RegisteredClient();
        auto action = std::make_unique<TEDIClientAction>();
        if (EDIClientID.compare(clientID, Qt::CaseInsensitive) != 0)
            throw EROException(QStringLiteral("The session is registered as another EDI client"));
        // Reading the request and clearing it belong to one transaction. A stored 'T' yields one
        // FIREALL action; the next call returns an action with no ID set, unless a run has been
        // requested again meanwhile.
        TLocalTransaction transaction(EDIClientDb(FServer));
        QSqlQuery q = LocalSqlRun(EDIClientDb(FServer),
                                  QStringLiteral("SELECT FIREALLREQUESTED FROM EDIClients WHERE "
                                                 "EDICLIENTID = ?"),
                                  {clientID});
        if (q.next() && q.value(0).toString() == QLatin1String("T")) {
            action->SetActionID(QStringLiteral("FIREALL"));
            LocalSqlRun(EDIClientDb(FServer),
                        QStringLiteral("UPDATE EDIClients SET FIREALLREQUESTED = 'F' WHERE "
                                       "EDICLIENTID = ?"),
                        {clientID});
        }
        transaction.Commit();
        return action;
    }
    void AddToStatus(const QString &SomeStatus) override { AppendStatus(SomeStatus); }
    void UnregisterClient() override {
        // The ID is fetched before the entry is removed, because the disconnect below still needs
        // it. It is also fetched outside the locked block, since RegisteredClient takes the same
        // lock and would otherwise block forever.
        const QString clientID = RegisteredClient();
        {
            QMutexLocker locker(&FState->Lock);
            FState->ClientOfSession.remove(FSession.ClientID.ToString());
        }
        SetEDIClientConnected(FServer, clientID, false);
    }
    // Called for the exception alone: an agent whose registration is gone learns here that it must
    // register again.
    void StillAlive() override { RegisteredClient(); }

    // The profile's outgoing files that no agent has reported sent, oldest first.
    std::unique_ptr<TEDIFiles> CheckForOutgoing(const QString &EDIProfileID) override {
        // Throws unless the registered client has this profile, so no file is read for a profile
        // of another client.
        RunProfile(EDIProfileID);
        auto files = std::make_unique<TEDIFiles>();
        // An empty EDIFILESENT means not reported yet; MarkOutgoing sets it to S or D. Reading
        // does not mark the files, so the same ones come back on each call until the agent reports
        // them sent or delivered. The file ID as last sort key keeps the order fixed for files
        // created at the same time.
        QSqlQuery q = LocalSqlRun(
            EDIClientDb(FServer),
            QStringLiteral("SELECT EDIFILEID, ORIGINALFILENAME, FORMATID, EDIFILEDATA FROM "
                           "EDIFiles WHERE EDIPROFILEID = ? AND EDIFILETYPE = 'O' AND "
                           "EDIFILESENT = '' ORDER BY CREATEDDATE, CREATEDTIME, EDIFILEID"),
            {EDIProfileID.trimmed()});
        while (q.next()) {
            TEDIFile *file = files->Add();
            file->SetEDIFileID(q.value(0).toString());
            file->SetEDIFileName(q.value(1).toString());
            file->SetFormatID(q.value(2).toString());
            file->SetEDIFileCompressionType(QStringLiteral("N"));
            file->SetEDIFileData(new TROBinaryMemoryStream(q.value(3).toByteArray()));
        }
        return files;
    }
    void EDIClientError() override { AppendStatus(QStringLiteral("The EDI client met an error.")); }
    void UpdateActionStatus(const QString &ActionID, const QString &StatusMsg,
                            qint32 Progress) override {
        // The second percent sign is plain text: action "FIREALL" with progress 40 and message
        // "Sending" adds "FIREALL (40%): Sending".
        AppendStatus(QStringLiteral("%1 (%2%): %3").arg(ActionID).arg(Progress).arg(StatusMsg));
    }
    void ActionComplete(const QString &ActionID, bool Successful,
                        const QString &ResultMsg) override {
        // All three texts go into a single arg call, which fills the places in one pass, so a "%1"
        // inside an action ID or result message stays as it is.
        AppendStatus(QStringLiteral("%1 %2: %3")
                         .arg(ActionID,
                              Successful ? QStringLiteral("completed") : QStringLiteral("failed"),
                              ResultMsg));
    }
    // Whether the outgoing file waits to be sent under a profile this client runs.
    bool GetOutgoingFile(const QString &FileID, const QString &QueueID,
                         const QString &EDIFileType) override {
        // QueueID holds a profile ID: it is checked as one here and compared with EDIPROFILEID
        // below.
        RunProfile(QueueID);
        // An empty file type is accepted as outgoing; any type other than "O" answers false before
        // the file is looked up.
        if (!EDIFileType.isEmpty() && EDIFileType != QLatin1String("O"))
            return false;
        return LocalSqlRun(EDIClientDb(FServer),
                           QStringLiteral("SELECT 1 FROM EDIFiles WHERE EDIFILEID = ? AND "
                                          "EDIPROFILEID = ? AND EDIFILETYPE = 'O' AND "
                                          "EDIFILESENT = ''"),
                           {FileID.trimmed(), QueueID.trimmed()})
            .next();
    }
    void EDIFileSent(const QString &EDIFileID, const QString &EDIProfileID) override {
        MarkOutgoing(EDIFileID, EDIProfileID, "S");
    }
    void EDIFileDelivered(const QString &EDIFileID, const QString &EDIProfileID) override {
        MarkOutgoing(EDIFileID, EDIProfileID, "D");
    }
    // The profiles this client runs, with their scripts and intervals. The cloud settings stay
    // empty: the agent then uses its defaults.
    std::unique_ptr<TEDIClientConfig> GetConfiguration() override {
        // Inactive profiles are left out, and a client without active ones gets an empty list. The
        // interval comes from the link row and not from the profile, so two clients can run the
        // same profile at different intervals.
        const QString clientID = RegisteredClient();
        auto config = std::make_unique<TEDIClientConfig>();
        QSqlQuery q = LocalSqlRun(
            EDIClientDb(FServer),
            QStringLiteral("SELECT p.EDIProfileID, p.EDIProfileName, p.EDIPROFILETYPEID, "
                           "p.EDIPROFILESCRIPT, p.EDIPROFILETOKENVALS, l.EDIPROFILEINTERVAL, "
                           "p.LISTENERPLUGINID, p.LISTENERPLUGINOPTIONS FROM EDIClientProfiles l "
                           "JOIN EDIPROFILES p ON p.EDIProfileID = l.EDIPROFILEID WHERE "
                           "l.EDICLIENTID = ? AND p.EDIProfileInactive <> 'T' ORDER BY "
                           "p.EDIProfileName, p.EDIProfileID"),
            {clientID});
        while (q.next()) {
            TEDIClientProfile *profile = config->ProfileList()->Add();
            profile->SetEDIProfileID(q.value(0).toString());
            profile->SetEDIProfileName(q.value(1).toString());
            profile->SetEDIProfileType(q.value(2).toString());
            profile->SetEDIProfileScript(q.value(3).toString());
            // The agent logs in with the secrets; they leave the server only to it.
            profile->SetEDIProfileTokenVals(
                OpenEDIProfileTokens(LocalMail::PasswordKey(FServer), q.value(4).toString()));
            profile->SetEDIProfileInterval(q.value(5).toInt());
            profile->SetListenerPlugInID(q.value(6).toString());
            profile->SetListenerPlugInOptions(q.value(7).toString());
        }
        return config;
    }

private:
    // Returns the client this session registered as, or throws. The map gives an empty string for
    // an unknown session, which is how a missing registration is recognised. The lock is held for
    // the lookup only.
    QString RegisteredClient() const {
        QMutexLocker locker(&FState->Lock);
        const QString id = FState->ClientOfSession.value(FSession.ClientID.ToString());
        if (id.isEmpty())
            throw EROException(QStringLiteral("The EDI client is not registered"));
        return id;
    }
    // Another client's profile is not this agent's to read or report on.
    void RunProfile(const QString &EDIProfileID) const {
        // The registration is looked up while the query's values are put together, so an
        // unregistered session fails with that error before the profile is checked.
        if (!LocalSqlRun(EDIClientDb(FServer),
                         QStringLiteral("SELECT 1 FROM EDIClientProfiles WHERE EDICLIENTID = ? "
                                        "AND EDIPROFILEID = ?"),
                         {RegisteredClient(), EDIProfileID.trimmed()})
                 .next())
            throw EROException(QStringLiteral("The EDI client does not run the profile \"%1\".")
                                   .arg(EDIProfileID));
    }
    // Adds a line to the client's status. The first text is stored alone and later ones follow a
    // line break, so "A" and then "B" give two lines with no blank line before them. Text is bound
    // twice because each branch of the CASE has its own placeholder.
    void AppendStatus(const QString &Text) const {
        LocalSqlRun(EDIClientDb(FServer),
                    QStringLiteral("UPDATE EDIClients SET EDICLIENTSTATUS = CASE WHEN "
                                   "EDICLIENTSTATUS = '' THEN ? ELSE EDICLIENTSTATUS || char(13, "
                                   "10) || ? END WHERE EDICLIENTID = ?"),
                    {Text, Text, RegisteredClient()});
    }
    // Delivered never goes back to sent.
    void MarkOutgoing(const QString &EDIFileID, const QString &EDIProfileID, const char *State) {
        // The file is also matched by profile below, so a file ID belonging to another profile is
        // not changed.
        RunProfile(EDIProfileID);
        QSqlQuery q = LocalSqlRun(
            EDIClientDb(FServer),
            QStringLiteral("UPDATE EDIFiles SET EDIFILESENT = ? WHERE EDIFILEID = ? AND "
                           "EDIPROFILEID = ? AND EDIFILETYPE = 'O' AND EDIFILESENT <> 'D'"),
            {QLatin1String(State), EDIFileID.trimmed(), EDIProfileID.trimmed()});
        // No row changed can mean two things: the file is already delivered, or there is no such
        // outgoing file. The second query tells them apart. For a file in state D, a late
        // EDIFileSent updates nothing, finds the row here and returns quietly; only a missing file
        // throws.
        if (q.numRowsAffected() == 0 &&
            !LocalSqlRun(EDIClientDb(FServer),
                         QStringLiteral("SELECT 1 FROM EDIFiles WHERE EDIFILEID = ? AND "
                                        "EDIPROFILEID = ? AND EDIFILETYPE = 'O'"),
                         {EDIFileID.trimmed(), EDIProfileID.trimmed()})
                 .next())
            throw EROException(
                QStringLiteral("No outgoing EDI file %1 under the profile.").arg(EDIFileID));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<TEDIAgentState> FState;
};

// -- the outgoing queues

// The items in either of two states.
void AddQueueItems(TLocalServer &server, const QString &profileID, const char *status,
                   const char *alsoStatus, std::unique_ptr<TEDIOutgoingQueueItems> &items) {
    // Whatever the caller's pointer held is replaced, so a queue without items comes back as an
    // empty list and not as null. The SQL always takes two states; a queue with a single one
    // passes it twice, as in "H", "H".
    items = std::make_unique<TEDIOutgoingQueueItems>();
    QSqlQuery q = LocalSqlRun(EDIClientDb(server),
                              QStringLiteral("SELECT ITEMID, ITEMTYPEID, DESCRIPTION, ERRORMSG "
                                             "FROM EDIOutgoingItems WHERE EDIPROFILEID = ? AND "
                                             "STATUS IN (?, ?) ORDER BY SORTORDER, DESCRIPTION"),
                              {profileID, QLatin1String(status), QLatin1String(alsoStatus)});
    while (q.next()) {
        TEDIOutgoingQueueItem *item = items->Add();
        item->SetEDIOutgoingQueueItemID(q.value(0).toString());
        item->SetEDIOutgoingQueueItemTypeID(q.value(1).toString());
        item->SetDescription(q.value(2).toString());
        item->SetErrorMsg(q.value(3).toString());
        // One further query per item. An item is identified by profile, item ID and item type
        // together, so all three are needed to avoid picking up the issues of an item with the
        // same ID but another type.
        QSqlQuery v = LocalSqlRun(
            EDIClientDb(server),
            QStringLiteral("SELECT EDIITEMVALIDATIONID, DESCRIPTION, OTHERDATAID, "
                           "OTHERDATATYPEID FROM EDIItemValidations WHERE EDIPROFILEID = ? AND "
                           "ITEMID = ? AND ITEMTYPEID = ? ORDER BY rowid"),
            {profileID, q.value(0), q.value(1)});
        while (v.next()) {
            TEDIValidationIssue *issue = item->ValidationIssues()->Add();
            issue->SetEDIItemValidationID(v.value(0).toString());
            issue->SetValidationErrorDesc(v.value(1).toString());
            // No other record: 0, which the queue window shows as none.
            issue->SetIntegerID(v.value(2).isNull() ? 0 : v.value(2).toInt());
            issue->SetDataTypeID(v.value(3).toString());
        }
    }
}

// Sorts a profile's outgoing items into queues by a one-letter status and moves them between those
// queues. It keeps no state of its own, and the session passed to the constructor is not used.
class TEDIQueueService final : public TEDIQueueSvc_ServiceImpl {
public:
    TEDIQueueService(TLocalServer &server, TROServerSession &)
        : FServer(server) {}

    void GetQueues(const QString &EDIProfileID, std::unique_ptr<TEDIOutgoingQueueItems> &Pending,
                   std::unique_ptr<TEDIOutgoingQueueItems> &ReadyToSend,
                   std::unique_ptr<TEDIOutgoingQueueItems> &Held,
                   std::unique_ptr<TEDIOutgoingQueueItems> &ValidationErrors,
                   std::unique_ptr<TEDIOutgoingQueueItems> &Errors,
                   std::unique_ptr<TEDIOutgoingQueueItems> &Sent) override {
        // The six calls cover nine codes, each in one queue: P and V, R and I, H, U, E, S and D.
        // They are the letters ChangeStatus accepts, so a new code has to be added in both places
        // or its items appear in no queue.
        AddQueueItems(FServer, EDIProfileID, "P", "V", Pending);
        AddQueueItems(FServer, EDIProfileID, "R", "I", ReadyToSend);
        AddQueueItems(FServer, EDIProfileID, "H", "H", Held);
        AddQueueItems(FServer, EDIProfileID, "U", "U", ValidationErrors);
        AddQueueItems(FServer, EDIProfileID, "E", "E", Errors);
        AddQueueItems(FServer, EDIProfileID, "S", "D", Sent);
    }

    void ChangeStatus(const QString &EDIProfileID, TEDIOutgoingQueueItems *Items,
                      const QString &NewStatus) override {
        static const QString Codes = QStringLiteral("PVURIHESD");
        const QString status = NewStatus.trimmed().toUpper();
        // Case and outer blanks do not matter: " r " becomes "R". The length test is needed beside
        // contains, which would also accept an empty string or a run of letters such as "PV".
        if (status.size() != 1 || !Codes.contains(status))
            throw EROException(QStringLiteral("\"%1\" is not a queue item status").arg(NewStatus));
        QSqlDatabase db = EDIClientDb(FServer);
        TLocalTransaction transaction(db);
        // A null list skips the loop, so the call then changes nothing.
        for (int i = 0; Items && i < Items->Count(); ++i) {
            const TEDIOutgoingQueueItem *item = Items->GetItems(i);
            // Set afresh for each item, because validating can end differently from one to the
            // next: of two items sent with V, the one with a stored issue becomes U and the other
            // R. V itself is therefore not written here.
            QString stored = status;
            // Validating is done here at once: issues hold the item back.
            if (status == QLatin1String("V"))
                stored = LocalSqlRun(db,
                                     QStringLiteral("SELECT 1 FROM EDIItemValidations WHERE "
                                                    "EDIPROFILEID = ? AND ITEMID = ? AND "
                                                    "ITEMTYPEID = ?"),
                                     {EDIProfileID, item->EDIOutgoingQueueItemID(),
                                      item->EDIOutgoingQueueItemTypeID()})
                                 .next()
                             ? QStringLiteral("U")
                             : QStringLiteral("R");
            // An item that is not in the table matches no row and is passed over without an error.
            LocalSqlRun(db,
                        QStringLiteral("UPDATE EDIOutgoingItems SET STATUS = ? WHERE "
                                       "EDIPROFILEID = ? AND ITEMID = ? AND ITEMTYPEID = ?"),
                        {stored, EDIProfileID, item->EDIOutgoingQueueItemID(),
                         item->EDIOutgoingQueueItemTypeID()});
        }
        // The whole list is committed together, after the last item, rather than item by item.
        transaction.Commit();
    }

    // Moves all of the profile's items in state R to S with one statement. Items in other states,
    // such as H or U, stay where they are and have to be set to R first.
    void SendOutgoing(const QString &EDIProfileID) override {
        LocalSqlRun(EDIClientDb(FServer),
                    QStringLiteral("UPDATE EDIOutgoingItems SET STATUS = 'S' WHERE EDIPROFILEID "
                                   "= ? AND STATUS = 'R'"),
                    {EDIProfileID});
    }

    // Lists the profiles that have at least one outgoing item, whatever its status. EXISTS gives
    // each profile once, where a join would repeat it for every item.
    std::unique_ptr<TEDIProfileList> GetEDIProfiles() override {
        auto list = std::make_unique<TEDIProfileList>();
        QSqlQuery q = LocalSqlRun(
            EDIClientDb(FServer),
            QStringLiteral("SELECT p.EDIProfileID, p.EDIPROFILETYPEID, p.EDIProfileName FROM "
                           "EDIPROFILES p WHERE EXISTS (SELECT 1 FROM EDIOutgoingItems i WHERE "
                           "i.EDIPROFILEID = p.EDIProfileID) ORDER BY p.EDIProfileName"));
        while (q.next()) {
            TEDIProfile *profile = list->Add();
            profile->SetEDIProfileID(q.value(0).toString());
            profile->SetEDIProfileTypeID(q.value(1).toString());
            profile->SetEDIProfileName(q.value(2).toString());
        }
        return list;
    }

private:
    TLocalServer &FServer;
};

} // namespace

void RegisterEDIClientServices(TLocalServer &server) {
    RegisterRecordKind(server, EDIClientKind(), RecordKindServiceFactory<TEDIClientAdminService>());
    // One state object for both agent services. Each factory keeps a shared pointer to it, so it
    // lives as long as they do; with separate objects, a client registered through one service
    // would stay unknown to the other.
    auto state = std::make_shared<TEDIAgentState>();
    server.RegisterService(
        QStringLiteral("EDIClientRegisterSvc"), [&server, state](TROServerSession &session) {
            return TInterfacePtr<IInterface>(
                NewInterfaced<TEDIClientRegisterService>(server, session, state));
        });
    server.RegisterService(QStringLiteral("EDIClientSvc"),
                           [&server, state](TROServerSession &session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TEDIClientAgentService>(server, session, state));
                           });
    RegisterSessionService<TEDIQueueService>(server, {"EDIQueueSvc"});
}
