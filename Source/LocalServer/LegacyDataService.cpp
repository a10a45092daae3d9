/*
 * Serves the clients' SQL, their batched commits, the administrator's direct SQL, and small
 * routines for counters, configuration and exports. A call that carries client SQL takes its
 * thread's TSqlExecutor, puts the session's rights on it through TUserAdministration, runs its
 * statements and clears the rights again. Temporary triggers installed when the executor is
 * created read those rights and refuse writes the session may not make. Refusals that concern
 * signed content are recognised by their text and written to the audit log.
 * RegisterLegacyDataServices ties the services to the server and lets the accounting routines run
 * inside a client's transaction.
 */
#include "LegacyDataService.h"
#include "ScheduleBookingGuard.h"

#include "EDIProfileServices.h"
#include "BillingRepairs.h"
#include "ClaimTransmissionServices.h"
#include "ClaimProfileServices.h"

#include "AllergyServices.h"

#include "GroupPermissions.h"
#include "ImageRepositoryServices.h"
#include "LocalDALBackEnd.h"
#include "LocalFileTransfers.h"
#include "LocalMail.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "QuestExports.h"
#include "QuickPickServices.h"
#include "SqlDialect.h"
#include "SqlExecutor.h"
#include "TaskServices.h"
#include "ProblemServices.h"
#include "TemplateServices.h"
#include "TransactionServices.h"
#include "UserAdministrationServices.h"

#include "KVSvrCoreBatch_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSQLDirectLib_Intf.h"
#include "uAccounting.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DA/DADataStreamer.h"

#include "RO/BinSerializer.h"
#include "RO/Exceptions.h"
#include "RO/Server.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Being noreturn lets the overrides that only call this leave out a return value, whatever type
// they declare.
[[noreturn]] void NotSupported(const char *operation) {
    throw EROException(QStringLiteral("The operation %1 is not supported by this server")
                           .arg(QLatin1String(operation)));
}

// Copies the text and the parameters in the order they came, each as a name with its value, so
// values reach the executor apart from the SQL text. A null entry stops the whole request; its
// index in the message counts from 0.
TSqlCommand Command(const TLegacySQL &request) {
    TSqlCommand command;
    command.SQL = request.SQL();
    const DataParameterArray *parameters = request.RequestInfo()->Parameters();
    for (int i = 0; i < parameters->Count(); ++i) {
        const DataParameter *p = parameters->GetItems(i);
        if (!p)
            throw EROException(QStringLiteral("Parameter %1 of the statement is missing").arg(i));
        command.Parameters.append({p->Name(), p->Value()});
    }
    return command;
}

// A null array gives an empty batch, so callers for whom statements are optional need no check of
// their own. A null entry inside the array is an error, and because the conversion is finished
// before anything runs, it stops the batch with nothing executed.
std::vector<TSqlCommand> BatchOf(const TLegacySQLArray *SQLArray) {
    std::vector<TSqlCommand> batch;
    for (int i = 0; SQLArray && i < SQLArray->Count(); ++i) {
        const TLegacySQL *request = SQLArray->GetItems(i);
        if (!request)
            throw EROException(QStringLiteral("Statement %1 of the batch is missing").arg(i));
        batch.push_back(Command(*request));
    }
    return batch;
}

using TExecutorPtr = std::shared_ptr<TSqlExecutor>;

// What the session may do, for the statements of one call only.
struct TSessionRights {
    // The defaults grant nothing: a field that RightsOf does not fill leaves the session without
    // that right.
    bool UserAdministration = false;
    bool Administrator = false;
    bool MaySign = false;
    bool MayEditLocked = false;
    qint32 UserID = 0;
    // Of each guarded record table (TSqlExecutor::GuardTable), the bits the session holds.
    QHash<QString, int> TableRights;
    // Of each key the server's triggers ask (TSqlExecutor::AskPermission), the bits held.
    QHash<QString, int> PermissionRights;
};

// Holds the session's rights on the executor for the length of a scope. The executor is kept per
// thread and serves one session after another, so the rights must come off on each way out,
// exceptions included. Declare it before the first statement runs and keep it alive until the last
// one has finished.
class TUserAdministration {
public:
    TUserAdministration(TSqlExecutor &executor, const TSessionRights &rights)
        : FExecutor(executor) {
        FExecutor.SetSessionRights(rights.UserAdministration, rights.Administrator);
        FExecutor.SetSessionMaySign(rights.MaySign);
        FExecutor.SetSessionMayEditLocked(rights.MayEditLocked);
        FExecutor.SetSessionUserID(rights.UserID);
        FExecutor.SetTableRights(rights.TableRights);
        FExecutor.SetPermissionRights(rights.PermissionRights);
    }
    // Puts back the state without rights: no flags, user 0 and empty tables. A right added to the
    // constructor needs its counterpart here, or it would stay on the executor for the next
    // session on this thread.
    ~TUserAdministration() {
        FExecutor.SetSessionRights(false, false);
        FExecutor.SetSessionMaySign(false);
        FExecutor.SetSessionMayEditLocked(false);
        FExecutor.SetSessionUserID(0);
        FExecutor.SetTableRights({});
        FExecutor.SetPermissionRights({});
    }
    // A copy would clear the rights when it is destroyed, while the first object's statements may
    // still be running.
    TUserAdministration(const TUserAdministration &) = delete;
    TUserAdministration &operator=(const TUserAdministration &) = delete;

private:
    TSqlExecutor &FExecutor;
};

// The tables of a service of SQL texts are no Data Abstract tables: these operations do not
// apply.
template <class TBase> class TSqlTextService : public TBase {
public:
    // The base is a template parameter because two generated service classes, those of the legacy
    // data service and of SQL direct, declare the same operations and both refuse them in the same
    // way.
    QString GetSchema(const QString &) override { NotSupported("GetSchema"); }
    std::unique_ptr<TROBinaryMemoryStream> GetData(StringArray *,
                                                   TableRequestInfoArray *) override {
        NotSupported("GetData");
    }
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *) override {
        NotSupported("UpdateData");
    }
    qint32 ExecuteCommand(const QString &, DataParameterArray *) override {
        NotSupported("ExecuteCommand");
    }
    qint32 ExecuteCommandEx(const QString &, DataParameterArray *,
                            std::unique_ptr<DataParameterArray> &) override {
        NotSupported("ExecuteCommandEx");
    }
    QString GetTableSchema(StringArray *) override { NotSupported("GetTableSchema"); }
    QString GetCommandSchema(StringArray *) override { NotSupported("GetCommandSchema"); }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetDataEx(const QString &, bool, qint32,
                                                        const QString &) override {
        NotSupported("SQLGetDataEx");
    }
    qint32 SQLExecuteCommandEx(const QString &, const QString &) override {
        NotSupported("SQLExecuteCommandEx");
    }
    QString GetDatasetScripts(const QString &) override { NotSupported("GetDatasetScripts"); }
    void RegisterForDataChangeNotification(const QString &) override {
        NotSupported("RegisterForDataChangeNotification");
    }
    void UnregisterForDataChangeNotification(const QString &) override {
        NotSupported("UnregisterForDataChangeNotification");
    }
};

// The action (1 add, 2 change, 3 delete) the statements of a text try first, for the audit.
int TriedAction(const QString &sql) {
    // Works on tokens and compares whole words of type Word, without regard to case. The first
    // match decides: "UPDATE A ...;DELETE FROM B" gives 2, although a DELETE follows.
    for (const TSqlToken &t : SqlTokenize(sql)) {
        if (t.Type != TSqlToken::TType::Word)
            continue;
        const QString word = t.Text.toUpper();
        if (word == QLatin1String("INSERT"))
            return 1;
        if (word == QLatin1String("DELETE"))
            return 3;
        if (word == QLatin1String("UPDATE"))
            return 2;
    }
    // A text with none of the three words counts as a change, for example one that starts with
    // REPLACE INTO and contains no INSERT, DELETE or UPDATE.
    return 2;
}

// Runs `run`; a refused write to signed content is audited on its way to the client.
template <class TRun>
auto AuditingSignedWrites(TLocalServer &server, const TROServerSession &session, const QString &sql,
                          TRun run) {
    // Returning run() directly also works when it returns nothing, so queries and commands share
    // this wrapper. The text is used for naming the action in the audit only; whether a failure is
    // audited depends on the exception's message.
    try {
        return run();
    } catch (const Exception &e) {
        if (IsSignedRecordRefusal(e.Message()))
            AuditRefusedSignedWrite(server, session, TriedAction(sql), e.Message());
        // The bare throw passes on the original exception with its own type, so the client gets
        // the same error whether or not it was audited.
        throw;
    }
}

// The owed amounts of the charges and the balances of the patients that a save has
// recalculated with it, by the client's accounting routines run here inside the save's
// transaction, as the client's own statements would run (its rights, the guarding triggers).
class TAccountsToUpdate {
public:
    // Copies the IDs out of the request's arrays, either of which may be null. The object then no
    // longer depends on the arrays while the transaction runs.
    TAccountsToUpdate(const TIntegerArray *transactionIDs, const TIntegerArray *patientIDs) {
        for (int i = 0; transactionIDs && i < transactionIDs->Count(); ++i)
            FTransactions.push_back({(*transactionIDs)[i]});
        for (int i = 0; patientIDs && i < patientIDs->Count(); ++i)
            FPatients.push_back({(*patientIDs)[i]});
    }
    // Must be called inside the transaction of the save, from the callback given to ExecuteThen,
    // so that an exception from the recalculation also undoes the save. Without any IDs it returns
    // before it sets up the accounting.
    void Update(TSqlExecutor &executor) const {
        if (FTransactions.empty() && FPatients.empty())
            return;
        // The scope makes this executor the one that ClientSqlExecutor finds, which is where the
        // key hook set in RegisterLegacyDataServices draws its keys. It must therefore outlive
        // both accounting calls below.
        const TClientSqlScope scope(executor);
        TAccounting accounting;
        // The routines are the client's and can show a progress window; here they run on a server
        // thread.
        accounting.UseProgressWindow = false;
        accounting.UpdateTransactions(FTransactions);
        accounting.UpdatePatientBalances(FPatients);
    }

private:
    std::vector<TUpdateTransaction> FTransactions;
    std::vector<TUpdatePatientBalance> FPatients;
};

// The parts of commits too large for one message, kept compressed until the last part comes:
// one batch per session, and no more than MaxStagedBytes over all sessions (a batch left idle
// longer than StaleSeconds gives way to a new part).
class TStagedBatches {
public:
    // The limit is 1 << 30 = 1073741824 bytes, counted after compression. A part that exactly
    // fills it is still accepted, since the checks refuse only what goes beyond.
    static constexpr qint64 MaxStagedBytes = qint64(1) << 30;
    // Measured from the last Begin or Add of a batch. The comparison is strict, so a batch idle
    // for exactly 600 seconds is still kept.
    static constexpr qint64 StaleSeconds = 600;

    // A session that begins again loses its earlier batch: the old ID no longer matches, and a
    // later Add or Take with it throws. Dropping first also takes the old bytes off FTotal, which
    // overwriting the entry would not do.
    QString Begin(const TGUID &session) {
        const QMutexLocker lock(&FLock);
        Drop(session);
        TBatch &batch = FBatches[session];
        batch.ID = TGUID::NewGuid().ToString(false, false);
        batch.Touched = QDateTime::currentSecsSinceEpoch();
        return batch.ID;
    }

    void Add(const TGUID &session, const QString &id, TLegacySQLArray *part) {
        // Serialising and compressing happen before the lock is taken, so a large part does not
        // hold up other sessions. The request's array is only read here; what stays in the store
        // is the packed copy.
        TROBinSerializer writer;
        writer.WriteArray(PartName(), part, TLegacySQLArray::StaticClassInfo());
        // Level 1 is zlib's fastest setting; the parts live only until the batch is run, cancelled
        // or dropped.
        const QByteArray packed = qCompress(writer.Buffer(), 1);
        const QMutexLocker lock(&FLock);
        TBatch &batch = Find(session, id);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        if (FTotal + packed.size() > MaxStagedBytes)
            for (auto it = FBatches.begin(); it != FBatches.end();)
                if (it.key() != session && now - it->Touched > StaleSeconds) {
                    FTotal -= it->Bytes;
                    it = FBatches.erase(it);
                } else {
                    ++it;
                }
        // A part that still does not fit costs the session its whole batch. Keeping the earlier
        // parts would allow a commit with a gap in it, and they would go on occupying the space
        // that is short.
        if (FTotal + packed.size() > MaxStagedBytes) {
            Drop(session);
            throw EROException(QStringLiteral("The server holds too many changes waiting to be "
                                              "stored; the batch was dropped. Try again later."));
        }
        batch.Parts.push_back(packed);
        batch.Bytes += packed.size();
        batch.Touched = now;
        FTotal += packed.size();
    }

    // The batch's parts in order; the batch is gone.
    std::vector<QByteArray> Take(const TGUID &session, const QString &id) {
        const QMutexLocker lock(&FLock);
        // Moves the parts out but leaves the entry's Bytes as they were, so the Drop that follows
        // still subtracts the full amount from FTotal. Find throws for an unknown ID, and then
        // nothing has been removed.
        std::vector<QByteArray> parts = std::move(Find(session, id).Parts);
        Drop(session);
        return parts;
    }

    void Cancel(const TGUID &session, const QString &id) {
        const QMutexLocker lock(&FLock);
        // The ID is compared so that a late cancel of a replaced batch does not remove the one the
        // session has begun since. An unknown ID is ignored, which makes a repeated cancel
        // harmless.
        const auto it = FBatches.constFind(session);
        if (it != FBatches.constEnd() && it->ID == id)
            Drop(session);
    }

    // Reverses the packing done in Add: uncompress, then read the array under the same name and
    // class. The caller owns the result. The reader works under the given message limits, so a
    // stored part is read back by the same rules as the dispatcher's messages.
    static std::unique_ptr<TLegacySQLArray> Part(const QByteArray &packed,
                                                 const TROMessageLimits &limits) {
        TROBinSerializer reader(limits);
        reader.Reset(qUncompress(packed));
        TROArray *ref = nullptr;
        reader.ReadArray(PartName(), TLegacySQLArray::StaticClassInfo(), ref);
        return std::unique_ptr<TLegacySQLArray>(static_cast<TLegacySQLArray *>(ref));
    }

private:
    struct TBatch {
        QString ID;
        std::vector<QByteArray> Parts;
        // The sum of the packed sizes in Parts. It has to agree with what was added to FTotal for
        // this batch, because exactly this amount is subtracted when the batch goes.
        qint64 Bytes = 0;
        qint64 Touched = 0;
    };

    // Writer and reader must use the same name; sharing it here keeps them from drifting apart.
    static QString PartName() { return QStringLiteral("SQLArray"); }

    // Call with FLock held, and use the reference only while it stays held. The ID must match as
    // well as the session, so a request for a batch that was dropped or replaced ends in an error
    // instead of running an incomplete set of changes.
    TBatch &Find(const TGUID &session, const QString &id) {
        const auto it = FBatches.find(session);
        if (it == FBatches.end() || it->ID != id || id.isEmpty())
            throw EROException(QStringLiteral("The batch %1 is not waiting on the server; its "
                                              "changes were not stored")
                                   .arg(id));
        return *it;
    }
    // Call with FLock held; QMutex is not recursive, so locking here again would block the thread
    // for good. A session without a batch is accepted, which lets Begin call this unconditionally.
    void Drop(const TGUID &session) {
        const auto it = FBatches.find(session);
        if (it == FBatches.end())
            return;
        FTotal -= it->Bytes;
        FBatches.erase(it);
    }

    // Guards both FBatches and FTotal. One store serves the sessions of all worker threads.
    QMutex FLock;
    QHash<TGUID, TBatch> FBatches;
    qint64 FTotal = 0;
};

// Runs the clients' statements, each call as a unit of its own. The rights come as a function and
// not as a value, so they are worked out anew in each call and a change to the user's group counts
// from the next one.
class TLegacyDataService : public TSqlTextService<TLegacyDataSvc_ServiceImpl> {
public:
    TLegacyDataService(TLocalServer &server, TROServerSession &session, TExecutorPtr executor,
                       std::function<TSessionRights()> rights)
        : FServer(server)
        , FSession(session)
        , FExecutor(std::move(executor))
        , FRights(std::move(rights)) {}

    // Does nothing, since LegacyExecSQL runs its statements within the call itself and leaves no
    // updates waiting.
    void ApplyUpdates() override {}

    std::unique_ptr<TROBinaryMemoryStream> GetLegacyData(TLegacySQL *SQL) override {
        if (!SQL)
            throw EROException(QStringLiteral("The statement is missing"));
        const TableRequestInfo *info = SQL->RequestInfo();
        // A text filter would be SQL pasted into the statement.
        if (!info->UserFilter().trimmed().isEmpty())
            throw EROException(QStringLiteral("A text filter is not accepted; put the condition "
                                              "into the statement with parameters"));
        // FRights() is evaluated before the executor is touched; if it throws, no rights have been
        // set. The object then stays until the answer's stream is complete.
        const TUserAdministration administration(*FExecutor, FRights());
        const TSqlCommand command = Command(*SQL);
        // A statement sent for its rows can also write, so its refusals go through the same audit
        // as those of LegacyExecSQL.
        return AuditingSignedWrites(FServer, FSession, command.SQL, [&] {
            return std::make_unique<TROBinaryMemoryStream>(
                FExecutor->Query(command, info->MaxRecords()));
        });
    }

    // Runs the statements and then the query in a single executor call, so the rows show what the
    // batch has just changed. A null array is an empty batch and leaves just the query; the query
    // itself is required.
    std::unique_ptr<TROBinaryMemoryStream> GetLegacyDataAfter(TLegacySQLArray *SQLArray,
                                                              TLegacySQL *SQL) override {
        if (!SQL)
            throw EROException(QStringLiteral("The statement is missing"));
        const std::vector<TSqlCommand> batch = Batch(SQLArray);
        const TableRequestInfo *info = SQL->RequestInfo();
        if (!info->UserFilter().trimmed().isEmpty())
            throw EROException(QStringLiteral("A text filter is not accepted; put the condition "
                                              "into the statement with parameters"));
        const TUserAdministration administration(*FExecutor, FRights());
        const TSqlCommand command = Command(*SQL);
        return std::make_unique<TROBinaryMemoryStream>(
            FExecutor->QueryAfter(batch, command, info->MaxRecords()));
    }

    // A null array is accepted as nothing to do. Otherwise the whole request is converted before
    // the rights are set, so a missing statement or parameter is reported before any statement has
    // run.
    void LegacyExecSQL(TLegacySQLArray *SQLArray) override {
        if (!SQLArray)
            return;
        const std::vector<TSqlCommand> batch = Batch(SQLArray);
        const TUserAdministration administration(*FExecutor, FRights());
        QStringList texts;
        for (const TSqlCommand &command : batch)
            texts << command.SQL;
        // The texts are joined for TriedAction only; the executor gets the separate commands with
        // their parameters. The audited action is therefore that of the first writing word in the
        // batch, which need not be the statement that was refused.
        AuditingSignedWrites(FServer, FSession, texts.join(u';'),
                             [&] { return FExecutor->Execute(batch); });
    }

    // The client's accounting routines run here on what the batch stored, as the client's own
    // statements would (its rights, the guarding triggers), and commit with it: a save and the
    // owed amounts and balances it changes are one server transaction and one call.
    void LegacyExecSQLUpdatingAccounts(TLegacySQLArray *SQLArray, TIntegerArray *TransactionIDs,
                                       TIntegerArray *PatientIDs) override {
        // Unlike LegacyExecSQL this does not return early on a null array: the batch is then empty
        // and the accounts named by the IDs are still recalculated.
        const std::vector<TSqlCommand> batch = Batch(SQLArray);
        const TAccountsToUpdate accounts(TransactionIDs, PatientIDs);
        const TUserAdministration administration(*FExecutor, FRights());
        QStringList texts;
        for (const TSqlCommand &command : batch)
            texts << command.SQL;
        AuditingSignedWrites(FServer, FSession, texts.join(u';'), [&] {
            // The callback runs after the batch and before the commit, so the recalculation reads
            // the new rows, and a failure in it takes the batch back too.
            return FExecutor->ExecuteThen(batch, [&] { accounts.Update(*FExecutor); });
        });
    }

    std::unique_ptr<TROBinaryMemoryStream> SQLGetData(const QString &, bool, qint32) override {
        NotSupported("SQLGetData");
    }
    qint32 SQLExecuteCommand(const QString &) override { NotSupported("SQLExecuteCommand"); }

private:
    static std::vector<TSqlCommand> Batch(const TLegacySQLArray *SQLArray) {
        return BatchOf(SQLArray);
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    TExecutorPtr FExecutor;
    std::function<TSessionRights()> FRights;
};

// The commits too large for one message, in parts (KVSvrCoreBatch): the parts wait in `staged`
// and run, with the last one, as LegacyExecSQL and LegacyExecSQLUpdatingAccounts run theirs.
class TLegacyBatchService : public TLegacyBatchSvc_ServiceImpl {
public:
    // The store is shared by the service objects, because the calls that build up one batch may be
    // served by different objects on different threads. The executor, in contrast, belongs to the
    // thread the object was made for.
    TLegacyBatchService(TLocalServer &server, TROServerSession &session, TExecutorPtr executor,
                        std::function<TSessionRights()> rights,
                        std::shared_ptr<TStagedBatches> staged)
        : FServer(server)
        , FSession(session)
        , FExecutor(std::move(executor))
        , FRights(std::move(rights))
        , FStaged(std::move(staged)) {}

    // The returned ID must accompany each later call for this batch. The expected order is Begin,
    // any number of Adds, then Exec or Cancel.
    QString LegacyBatchBegin() override { return FStaged->Begin(SessionKey()); }

    void LegacyBatchAdd(const QString &BatchID, TLegacySQLArray *SQLArray) override {
        if (!SQLArray)
            throw EROException(QStringLiteral("The part of the batch is missing"));
        // Whatever goes wrong with a part, the batch is given up, so the client cannot go on to
        // execute it with that part absent. Cancel compares the ID, so a failed Add with an
        // outdated ID leaves the session's present batch alone.
        try {
            FStaged->Add(SessionKey(), BatchID, SQLArray);
        } catch (...) {
            FStaged->Cancel(SessionKey(), BatchID);
            throw;
        }
    }

    void LegacyBatchCancel(const QString &BatchID) override {
        FStaged->Cancel(SessionKey(), BatchID);
    }

    // The parts run in the order they came, each read back only when its turn comes, and the
    // last one after them: one transaction for all, as a batch of one message would be.
    void LegacyBatchExec(const QString &BatchID, TLegacySQLArray *SQLArray,
                         TIntegerArray *TransactionIDs, TIntegerArray *PatientIDs) override {
        // Taken before anything runs: the batch leaves the store whether the execution succeeds or
        // fails, and a client that wants to retry has to send the parts again. An unknown ID
        // throws here, before the transaction starts.
        std::vector<QByteArray> parts = FStaged->Take(SessionKey(), BatchID);
        const TAccountsToUpdate accounts(TransactionIDs, PatientIDs);
        const TUserAdministration administration(*FExecutor, FRights());
        // Keeps the text of the statement being run. When one is refused, the audit names the
        // action of that very statement, which would be out of reach otherwise because the parts
        // are unpacked one at a time.
        QString running;
        const auto run = [&](const TLegacySQLArray *part) {
            for (const TSqlCommand &command : BatchOf(part)) {
                running = command.SQL;
                FExecutor->ExecuteHere(command);
            }
        };
        try {
            // ExecuteThen gets an empty batch, so all the work happens in its callback.
            // ExecuteHere adds each statement to the transaction already open, and an exception
            // from any of them leaves the callback and ends the whole commit.
            FExecutor->ExecuteThen({}, [&] {
                for (QByteArray &packed : parts) {
                    // The unpacked array is a temporary that lives until run returns, so only one
                    // part at a time exists in its full size.
                    run(TStagedBatches::Part(packed, FServer.Dispatcher().Limits()).get());
                    // Frees the packed bytes of a part that has run; the remaining memory shrinks
                    // as the commit goes on.
                    packed = QByteArray();
                }
                // The last part comes with this call and was never staged. It may be null, which
                // adds no statements.
                run(SQLArray);
                accounts.Update(*FExecutor);
            });
        } catch (const Exception &e) {
            if (IsSignedRecordRefusal(e.Message()))
                AuditRefusedSignedWrite(FServer, FSession, TriedAction(running), e.Message());
            throw;
        }
    }

private:
    // A batch in parts belongs to the login session that began it.
    TGUID SessionKey() const {
        // Without this check, callers that are not logged in would share the empty ID as their key
        // and could replace or run one another's batches.
        if (FSession.SessionID.IsEmpty())
            throw EROSessionNotFound(QStringLiteral("A batch belongs to a logged-in session"));
        return FSession.SessionID;
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    TExecutorPtr FExecutor;
    std::function<TSessionRights()> FRights;
    std::shared_ptr<TStagedBatches> FStaged;
};

// -- the small routines -----------------------------------------------------------------------

QSqlQuery Run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {}) {
    return LocalSqlRun(db, sql, values);
}

// Identifiers cannot be bound as parameters, so they are quoted for the SQL text, with inner
// quotes doubled: a"b becomes "a""b". The copy is needed because replace changes the string it is
// called on.
QString Quoted(const QString &identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// SQLite matches table names without regard to case, hence the NOCASE comparison. Only tables are
// found; a view of the same name does not count.
bool HasTable(const QSqlDatabase &db, const QString &table) {
    return LocalSqlRun(db,
                       QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                      "name = ? COLLATE NOCASE"),
                       {table})
        .next();
}

// Expects a query with a single number in its first column; an answer without rows counts as 0.
qint32 Count(const QSqlDatabase &db, const QString &sql, const QVariantList &values) {
    QSqlQuery q = LocalSqlRun(db, sql, values);
    return q.next() ? q.value(0).toInt() : 0;
}

class TLegacyService : public TLegacySvc_ServiceImpl {
public:
    TLegacyService(TLocalServer &server, TROServerSession &session,
                   std::shared_ptr<TLocalFileTransfers> transfers)
        : FServer(server)
        , FSession(session)
        , FTransfers(std::move(transfers)) {}

    // The session user's unread items of the inbox folder ("-1") and open tasks, those for
    // every user (USERID 0) included. A module whose table the database lacks counts 0.
    void InboxTaskCounts(qint32 &InboxCount, qint32 &TaskCount) override {
        // Both results are set before the first check, so they are defined even for a module that
        // is skipped below.
        InboxCount = 0;
        TaskCount = 0;
        const std::optional<TLoginSessionUser> user = LoginSessionUser(FServer, FSession);
        if (!user)
            throw EROSessionNotFound(QStringLiteral("The counts are those of a logged-in user"));
        const QSqlDatabase db = FServer.Database().Database();
        if (HasTable(db, QStringLiteral("Comms")))
            InboxCount = Count(db,
                               QStringLiteral("SELECT COUNT(*) FROM Comms WHERE USERID = ? AND "
                                              "COMMFOLDERID = '-1' AND "
                                              "COALESCE(BEENREAD, 'F') <> 'T'"),
                               {user->UserID});
        if (HasTable(db, QStringLiteral("Tasks")))
            TaskCount = Count(db,
                              QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE TASKSTATUS = 'O' "
                                             "AND USERID IN (?, 0)"),
                              {user->UserID});
    }

    // The next value of a table's key field is above every key the table holds, also when rows
    // came in by other ways than this counter.
    qint32 NextAutonumberID(const QString &FieldName, const QString &TableName) override {
        // Draws the next number of a counter, which belongs either to a field of a table or, with
        // an empty table name, to a name of its own. Example: with LastValue 7 stored and 12 the
        // highest key in the table, the result is 13 and 13 is stored. For a named counter the 12
        // does not exist, and the result is 8.
        if (FieldName.trimmed().isEmpty())
            throw EROException(QStringLiteral("A counter needs a field name"));
        // A named counter's table is '' (never NULL, which the key refuses).
        QString table = QStringLiteral("");
        QString field = FieldName.trimmed();
        if (!TableName.trimmed().isEmpty()) {
            // The names are looked up in the schema and its spelling is used from here on. That
            // gives a field one counter row however the client writes it, and only known names get
            // into the SQL text below. Views and hidden tables are reported as unknown.
            const TLocalTable *t = FServer.Database().Schema().FindTable(TableName.trimmed());
            if (!t || t->IsView || TSqlExecutor::IsHiddenTable(t->Name))
                throw EROException(QStringLiteral("Unknown table %1").arg(TableName));
            const TLocalColumn *c = t->FindColumn(field);
            if (!c)
                throw EROException(
                    QStringLiteral("Table %1 has no field %2").arg(t->Name, FieldName));
            table = t->Name;
            field = c->Name;
        }
        QSqlDatabase db = FServer.Database().Database();
        // Reading the last value, comparing it with the table and storing the new one belong
        // together; two callers that both read 7 must not both be given 8.
        TLocalTransaction transaction(db);
        QSqlQuery last = Run(db,
                             QStringLiteral("SELECT LastValue FROM AutonumberCounters WHERE "
                                            "TableName = ? AND FieldName = ?"),
                             {table, field});
        qint64 value = last.next() ? last.value(0).toLongLong() : 0;
        // Ends the read before the same connection writes to this table below.
        last.finish();
        if (!table.isEmpty()) {
            QSqlQuery highest =
                Run(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(Quoted(field), Quoted(table)));
            // MAX over an empty table gives one row holding NULL, so the row alone does not prove
            // there is a key. The larger of the two numbers wins, which also keeps numbers from
            // being given again after the highest rows were deleted.
            if (highest.next() && !highest.value(0).isNull())
                value = std::max(value, highest.value(0).toLongLong());
        }
        // The value is kept in 64 bits but returned in 32. The highest number that can be drawn is
        // 2147483647, from a last value of 2147483646; after that the counter refuses instead of
        // wrapping round to negative keys.
        if (value >= INT32_MAX)
            throw EROException(
                QStringLiteral("The counter %1 of %2 has run out of numbers")
                    .arg(field, table.isEmpty() ? QStringLiteral("the server") : table));
        ++value;
        Run(db,
            QStringLiteral("INSERT OR REPLACE INTO AutonumberCounters (TableName, FieldName, "
                           "LastValue) VALUES (?, ?, ?)"),
            {table, field, value});
        transaction.Commit();
        return qint32(value);
    }

    void WriteConfig(const QString &ConfigName, qint32 LookupID, const QString &Value) override {
        // Checked ahead of the rights, so a blank name is reported as such and never becomes a row
        // of ConfigStore.
        CheckConfigName(ConfigName);
        QString text = Value;
        QSqlDatabase db = FServer.Database().Database();
        // A panel's right changes that panel's items, nothing else of the list.
        const QStringList panelItems =
            GroupPermissions::PanelWritableItems(FServer, FSession, ConfigName, LookupID);
        if (panelItems.isEmpty())
            GroupPermissions::CheckConfigWrite(FServer, FSession, ConfigName, LookupID);
        if (GroupPermissions::IsPermissionList(ConfigName))
            return GroupPermissions::Write(FServer, LookupID, Value);
        // The stored text is read inside the transaction that writes it back, so a panel's items
        // are merged into the list as it stands and the other items come out unchanged.
        TLocalTransaction transaction(db);
        if (!panelItems.isEmpty())
            text = GroupPermissions::WithItems(ReadConfig(ConfigName, LookupID), Value, panelItems);
        Run(db,
            QStringLiteral("INSERT OR REPLACE INTO ConfigStore (ConfigName, LookupID, "
                           "ConfigValue, ChangedAt) VALUES (?, ?, ?, ?)"),
            {ConfigName, LookupID, text, double(Now().Value())});
        transaction.Commit();
    }

    // An empty text for what was never written.
    QString ReadConfig(const QString &ConfigName, qint32 LookupID) override {
        CheckConfigName(ConfigName);
        // Permission lists are kept by GroupPermissions and not in ConfigStore, so reading has to
        // branch in the same way as WriteConfig does.
        if (GroupPermissions::IsPermissionList(ConfigName))
            return GroupPermissions::Read(FServer, LookupID);
        QSqlQuery q = Run(FServer.Database().Database(),
                          QStringLiteral("SELECT ConfigValue FROM ConfigStore WHERE ConfigName = "
                                         "? AND LookupID = ?"),
                          {ConfigName, LookupID});
        return q.next() ? q.value(0).toString() : QString();
    }

    // The client does not send the user: the entry names the session's.
    void AddLogEntry(qint32 Action, const QString &Details, qint32 PatientID) override {
        WriteAuditLog(FServer, FSession, Action, Details, PatientID);
    }

    qint32 FixPhantomInsurance(qint32 PatientID) override {
        return BillingRepairs::FixPhantomInsurance(FServer, FSession, PatientID);
    }
    qint32 RemoveOrphanedSubtransactions(qint32 PatientID) override {
        return BillingRepairs::RemoveOrphanedSubtransactions(FServer, FSession, PatientID);
    }

    QString ExportQuestPatientData() override {
        return QueueQuestExport(TQuestExport::Patients, QStringLiteral("Quest Data Dump"));
    }
    QString ExportQuestInsuranceData() override {
        return QueueQuestExport(TQuestExport::Insurance, QStringLiteral("Quest Insurance Dump"));
    }

private:
    // The flat file goes to the download queue; the ID is the queued file's.
    QString QueueQuestExport(TQuestExport kind, const QString &permission) {
        // The right is required before any patient data is read.
        GroupPermissions::RequireAdministrativeRight(FServer, FSession, permission, permission,
                                                     QStringLiteral("The laboratory export"));
        const QByteArray bytes = QuestExportFlatFile(FServer.Database().Database(), kind);
        // The X's are replaced to give a unique name. QTemporaryFile removes its file when this
        // function ends, so the queue has to make its copy before then.
        QTemporaryFile file(FTransfers->Folder() + QStringLiteral("/quest-XXXXXX.txt"));
        // The flush matters because the copy is made through the file's name: bytes still in this
        // object's buffer would be missing from it. A short write counts as a failure, so no
        // cut-off export is queued.
        if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
            throw EROException(QStringLiteral("The laboratory export could not be written"));
        return FTransfers->QueueCopyOf(file.fileName());
    }

    static void CheckConfigName(const QString &name) {
        if (name.trimmed().isEmpty())
            throw EROException(QStringLiteral("A configuration needs a name"));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

// Makes the service object with the given arguments and hands it out as the plain interface the
// registration functions return.
template <class T, class... Args> TInterfacePtr<IInterface> Serve(Args &&...args) {
    return TInterfacePtr<IInterface>(NewInterfaced<T>(std::forward<Args>(args)...));
}

} // namespace

namespace {

// Room in an answer for what goes around the rows.
constexpr qint64 AnswerOverhead = 64 * 1024;

// Signing a document object is for sessions with the right to, and happens once: the status
// change is conditional on the object not being signed yet, so of two sessions signing at
// once the second fails and its tracking row goes with its transaction.
void PrepareObjectSigningSql(TSqlExecutor &executor) {
    // The triggers below call this function. It asks the executor each time, so triggers installed
    // once follow the rights of whichever session is being served. It holds the executor by
    // reference and must not outlive it.
    executor.AddFunction(
        QStringLiteral("KVSESSIONMAYSIGN"), 0,
        [&executor](const QList<Variant> &) { return Variant(executor.SessionMaySign() ? 1 : 0); });
    const QString refused = QStringLiteral("AND NOT KVSESSIONMAYSIGN() BEGIN SELECT RAISE(ABORT, "
                                           "'You do not have permission to do this task.'); END");
    // Fires when the status becomes 'S' from something else. The coalesce covers a status that was
    // NULL: NULL <> 'S' is itself NULL in SQL, and the trigger would not fire. Being temporary,
    // the triggers exist on this connection only.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ObjSigningNeedsTheRight BEFORE UPDATE "
                                       "OF ObjectStatus ON main.Obj WHEN NEW.ObjectStatus = 'S' "
                                       "AND coalesce(OLD.ObjectStatus, '') <> 'S' ") +
                        refused);
    // Covers the other way to a signed object, inserting it with the status already set.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ObjInsertedSigned BEFORE INSERT ON "
                                       "main.Obj WHEN NEW.ObjectStatus = 'S' ") +
                        refused);
    // Fires when a signed object is given the status 'S' again, with or without the right. The
    // start of the text is listed in IsSignedRecordRefusal, so a changed wording has to be changed
    // there too.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ObjSignedOnce BEFORE UPDATE OF "
                                       "ObjectStatus ON main.Obj WHEN OLD.ObjectStatus = 'S' AND "
                                       "NEW.ObjectStatus = 'S' BEGIN SELECT RAISE(ABORT, 'This "
                                       "object has already been signed.'); END"));
    // Makes one trigger for each event on the tracking table, so an entry that records a signing
    // needs the same right as the status change.
    for (const char *event : {"INSERT", "UPDATE"})
        executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ObjTkSigning%1NeedsTheRight "
                                           "BEFORE %1 ON main.ObjTk WHEN NEW.ACTIONTAKEN = 'S' ")
                                .arg(QLatin1String(event)) +
                            refused);
}

// An encounter is signed and unsigned by the encounter service alone, which also keeps the
// frozen notes, their versions and the addenda's stamps: the clients' SQL touches none of them.
void PrepareEncounterSigningSql(TSqlExecutor &executor) {
    const QString refused = QStringLiteral(
        " BEGIN SELECT RAISE(ABORT, 'Encounters are signed through the encounter service.'); END");
    // Gives nine triggers, one for each table and event, with names such as
    // ObjManFrozenClientINSERT. They have no condition: any client write to these tables is
    // refused.
    for (const char *table : {"ObjManFrozen", "ChEncntrSignedNotes", "ChEncntrAddendumStamp"})
        for (const char *event : {"INSERT", "UPDATE", "DELETE"})
            executor.RunTrusted(
                QStringLiteral("CREATE TEMP TRIGGER %1Client%2 BEFORE %2 ON main.%1")
                    .arg(QLatin1String(table), QLatin1String(event)) +
                refused);
    // Checks the status before and after the change: NEW 'S' stops signing, OLD 'S' stops
    // unsigning and any later change to the signer or the time. An update that sets none of the
    // four columns does not fire it.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ChEncntrClientSigning BEFORE UPDATE OF "
                                       "ENCOUNTERSTATUS, SIGNEDUSERID, SIGNEDDATE, SIGNEDTIME ON "
                                       "main.ChEncntr WHEN coalesce(OLD.ENCOUNTERSTATUS, '') = 'S' "
                                       "OR coalesce(NEW.ENCOUNTERSTATUS, '') = 'S'") +
                        refused);
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER ChEncntrClientInsertSigned BEFORE "
                                       "INSERT ON main.ChEncntr WHEN NEW.ENCOUNTERSTATUS = 'S'") +
                        refused);
}

// The calling thread's executor: each of the server's workers runs the client's SQL on a
// connection of its own.
TExecutorPtr ThreadExecutor(TLocalServer &server) {
    // Only the address matters: it identifies the executor among the objects kept for the thread.
    static const char key = 0;
    return std::static_pointer_cast<TSqlExecutor>(server.Database().ThreadObject(&key, [&server] {
        // The executor opens the database file by name and so has a connection apart from the
        // server's own. The guards that follow are installed on this connection once, before it
        // serves any client SQL.
        auto executor = std::make_shared<TSqlExecutor>(server.Database().FileName());
        PrepareUserAdministrationSql(*executor, LocalMail::PasswordKey(server));
        PrepareEDIProfileSql(*executor, LocalMail::PasswordKey(server));
        PrepareClaimProfileSql(*executor, LocalMail::PasswordKey(server));
        PrepareClaimTransmissionSql(*executor);
        PrepareObjectSigningSql(*executor);
        PrepareEncounterSigningSql(*executor);
        PrepareTaskSql(*executor);
        PrepareProblemQuickSql(*executor);
        PrepareQuickPickSql(*executor);
        PrepareAllergySql(*executor);
        PrepareImageRepositorySql(*executor);
        PrepareTemplateSql(*executor);
        PrepareLockedTransactionSql(*executor);
        ScheduleBookingGuard::PrepareExecutor(*executor);
        // The size limit leaves room for the rest of the message: with a maximum of 10485760
        // bytes, the rows may take 10485760 - 65536 = 10420224.
        executor->SetLimits(server.Options().StatementTimeLimit, server.Database().Stopping(),
                            server.Dispatcher().Limits().MaxMessageSize - AnswerOverhead);
        // Changes made by client statements are reported to the server's events from here, with
        // the server captured by reference.
        executor->WatchDataChanges([&server](const TLocalDataChanges &changes) {
            server.Events().RaiseDataChanges(changes);
        });
        return std::static_pointer_cast<void>(executor);
    }));
}

// Works out the complete set of rights for one call. A session without a user gets UserID 0 and is
// not an administrator; the remaining rights depend on the values GroupPermissions returns for it.
TSessionRights RightsOf(TLocalServer &server, const TROServerSession &session) {
    TSessionRights rights;
    // The group's values read once: every call asks them.
    const GroupPermissions::TSessionValues values =
        GroupPermissions::SessionValues(server, session);
    rights.UserAdministration = values.Holds(GroupPermissions::ConfigureGroupsAndUsers(), 1);
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    rights.Administrator = user && IsAdministrator(server, user->UserID);
    rights.UserID = user ? user->UserID : 0;
    // Registered as an executable item (view and execute); signing is the execute right.
    rights.MaySign = values.Holds(QStringLiteral("SIGNOBJECTS"), 16);
    rights.MayEditLocked = values.Holds(EditLockedTransactionsKey(), 1);
    // Tables whose writes need the session's bits of their permission.
    const auto guarded = TSqlExecutor::GuardedTables();
    // Collects the bits the session holds into one number: with 2 and 8 held but not 4, the entry
    // is 10. A table is entered even when nothing is held, as 0, so it stays known as guarded.
    for (auto it = guarded.cbegin(); it != guarded.cend(); ++it) {
        int held = 0;
        for (const int bit : {2, 4, 8})
            if (values.Holds(it->PermissionKey, bit))
                held |= bit;
        rights.TableRights.insert(it.key(), held);
    }
    // The same collection for permissions the triggers ask by key, here over all five bits;
    // holding 1 and 16 gives 17.
    for (const QString &key : TSqlExecutor::AskedPermissions()) {
        int held = 0;
        for (const int bit : {1, 2, 4, 8, 16})
            if (values.Holds(key, bit))
                held |= bit;
        rights.PermissionRights.insert(key, held);
    }
    return rights;
}

// The most rows one query of the SQL direct administration brings.
constexpr int SQLDirectRowLimit = 100000;
const QString SQLDirectDataset = QStringLiteral("DynamicDataset");
const QString SQLDirectInfoDataset = QStringLiteral("DynamicDatasetInfo");

// The size in a declared type such as VARCHAR(50); 0 without.
int DeclaredTypeSize(const QString &declaredType) {
    // Takes the text between the bracket and the first comma, or the closing bracket if there is
    // no comma: DECIMAL(10,2) gives 10. Text that is not a number gives 0, as toInt does.
    const qsizetype open = declaredType.indexOf(QLatin1Char('('));
    if (open < 0)
        return 0;
    const qsizetype close = declaredType.indexOf(QLatin1Char(','), open) >= 0
                                ? declaredType.indexOf(QLatin1Char(','), open)
                                : declaredType.indexOf(QLatin1Char(')'), open);
    return close > open ? declaredType.mid(open + 1, close - open - 1).trimmed().toInt() : 0;
}

// The administrator's own SQL, with the permission "Administration - SQL Direct": run by the
// same executor, authorizer and session rights as the legacy data service, each statement
// audited in SQLDirectAudit (its text, the user and how it ended; never its rows). A query
// brings at most SQLDirectRowLimit rows whatever it asks for; the dataset DynamicDatasetInfo
// that follows the rows says the limit and whether rows were left out.
class TSQLDirectService : public TSqlTextService<TSQLDirectSvc_ServiceImpl> {
public:
    TSQLDirectService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

private:
    // Runs the statement, then keeps its text, its user and its outcome; a failure is kept as
    // its message and raised on.
    template <class TRun>
    auto Audited(const TLoginSessionUser &user, const QString &kind, const QString &sql, TRun run) {
        // Writes through the server's own connection, not the executor's, so the entry does not
        // depend on the statement's transaction and is kept when that fails. The outcome is cut to
        // 1000 characters; the statement's text is stored whole.
        const auto audit = [&](const QString &outcome) {
            LocalSqlRun(FServer.Database().Database(),
                        QStringLiteral("INSERT INTO SQLDirectAudit (LoggedAt, UserID, UserName, "
                                       "SessionID, Kind, SQLText, Outcome) VALUES (?, ?, ?, ?, "
                                       "?, ?, ?)"),
                        {double(Now().Value()), user.UserID, user.UserName,
                         LoginSessionReference(FServer, FSession.ClientID), kind, sql,
                         outcome.left(1000)});
        };
        try {
            // Expects a pair of the result and a text describing the outcome. The rights set
            // inside run are already off the executor when the entry is written.
            auto [result, outcome] = run();
            audit(outcome);
            // The move is required: names from a structured binding are not moved on return by
            // themselves, and the stream's unique_ptr cannot be copied.
            return std::move(result);
        } catch (const Exception &e) {
            audit(QStringLiteral("failed: ") + e.Message());
            throw;
        }
    }

public:
    std::unique_ptr<TZOLTSchema> GetDatabaseSchema() override {
        Require();
        auto schema = std::make_unique<TZOLTSchema>();
        for (const TLocalTable &table : FServer.Database().Schema().Tables()) {
            // Hidden tables are left out here, by the same test with which NextAutonumberID treats
            // them as unknown.
            if (TSqlExecutor::IsHiddenTable(table.Name))
                continue;
            TZOLTSchemaTable *t = schema->Tables()->Add();
            t->SetTableName(table.Name);
            for (const TLocalColumn &column : table.Columns) {
                TZOLTSchemaField *f = t->Fields()->Add();
                f->SetFieldName(column.Name);
                f->SetFieldTypeName(column.DeclaredType);
                f->SetFieldSize(DeclaredTypeSize(column.DeclaredType));
            }
        }
        return schema;
    }

    qint32 ExecuteSQLCommand(const QString &CommandSQL) override {
        // The right is checked outside Audited, because the entry needs the user that Require
        // returns.
        const TLoginSessionUser user = Require();
        const TExecutorPtr executor = ThreadExecutor(FServer);
        TSqlCommand command;
        command.SQL = CommandSQL;
        return Audited(user, QStringLiteral("Command"), CommandSQL, [&] {
            // The rights are set inside the audited part, so a failure while working them out is
            // recorded like a failure of the statement.
            const TUserAdministration administration(*executor, RightsOf(FServer, FSession));
            const qint64 changed = AuditingSignedWrites(
                FServer, FSession, CommandSQL, [&] { return executor->Execute({command}); });
            // The 64-bit row count is capped at 2147483647 for the client, while the audit text
            // keeps the real number.
            return std::make_pair(qint32(std::min<qint64>(changed, INT32_MAX)),
                                  QStringLiteral("%1 rows affected").arg(changed));
        });
    }

    qint32 SQLExecuteCommand(const QString &aSQLText) override {
        return ExecuteSQLCommand(aSQLText);
    }

    std::unique_ptr<TROBinaryMemoryStream> SQLGetData(const QString &aSQLText, bool,
                                                      qint32 aMaxRecords) override {
        const TLoginSessionUser user = Require();
        const TExecutorPtr executor = ThreadExecutor(FServer);
        TSqlCommand command;
        command.SQL = aSQLText;
        // The client may lower the limit but not raise it: 500 stays 500, 250000 becomes 100000,
        // and 0 or a negative number also means 100000.
        const int limit =
            aMaxRecords > 0 ? std::min(aMaxRecords, SQLDirectRowLimit) : SQLDirectRowLimit;
        return Audited(user, QStringLiteral("Query"), aSQLText, [&] {
            bool truncated = false;
            const TUserAdministration administration(*executor, RightsOf(FServer, FSession));
            // The callback adds the second dataset to the same stream and learns from the executor
            // whether more rows were there. It also sets truncated, which is why the outcome text
            // is formed only after Query has returned.
            QByteArray stream = executor->Query(
                command, limit, SQLDirectDataset, [&](TDAStreamWriter &writer, bool more) {
                    truncated = more;
                    std::vector<TDAFieldInfo> fields(2);
                    fields[0].Name = QStringLiteral("RowLimit");
                    fields[0].DataType = TDADataType::datInteger;
                    fields[1].Name = QStringLiteral("Truncated");
                    fields[1].DataType = TDADataType::datBoolean;
                    writer.BeginDataset(SQLDirectInfoDataset, fields);
                    writer.BeginRow();
                    writer.AddInt32(limit);
                    writer.AddBoolean(more);
                    writer.EndRow();
                    writer.EndDataset();
                });
            return std::make_pair(std::make_unique<TROBinaryMemoryStream>(stream),
                                  truncated ? QStringLiteral("rows left out beyond %1").arg(limit)
                                            : QStringLiteral("answered"));
        });
    }

private:
    TLoginSessionUser Require() const {
        const QString key = QStringLiteral("Administration - SQL Direct");
        return GroupPermissions::RequireAdministrativeRight(FServer, FSession, key, key,
                                                            QStringLiteral("SQL direct"));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

// Records an action with the session's user. Without a user the row is still written, with typed
// NULLs for the ID and the name, so attempts of sessions that are not logged in leave a trace as
// well.
void WriteAuditLog(TLocalServer &server, const TROServerSession &session, int action,
                   const QString &details, int patientID) {
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    Run(server.Database().Database(),
        QStringLiteral("INSERT INTO AuditLog (LoggedAt, Action, Details, PatientID, UserID, "
                       "UserName, SessionID, Peer) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {double(Now().Value()), action, details, patientID,
         user ? QVariant(user->UserID) : QVariant(QMetaType::fromType<qint32>()),
         user ? QVariant(user->UserName) : QVariant(QMetaType::fromType<QString>()),
         LoginSessionReference(server, session.SessionID), session.Peer});
}

bool IsSignedRecordRefusal(const QString &message) {
    // The texts the schema's guards of signed encounters raise (068, 092 and the executor's
    // signing triggers), and the executor's refusal of REPLACE.
    static const QStringList refusals{
        QStringLiteral("This encounter has been signed or discarded:"),
        QStringLiteral("A signed object cannot be changed or deleted."),
        QStringLiteral("An addendum cannot be changed or deleted."),
        QStringLiteral("Addenda are written through the addendum editor."),
        QStringLiteral("Encounters are signed through the encounter service."),
        QStringLiteral("A signed encounter cannot be discarded"),
        QStringLiteral("This object has already been signed."),
        // A replacing insert could put a row in the place of a signed one.
        QStringLiteral("REPLACE is not accepted")};
    // Compares the beginnings, because some messages go on with details after the listed text. It
    // works only while the exception carries the trigger's text unprefixed, and a new guard for
    // signed content needs its text added to the list to be audited.
    return std::any_of(refusals.cbegin(), refusals.cend(),
                       [&](const QString &refusal) { return message.startsWith(refusal); });
}

void AuditRefusedSignedWrite(TLocalServer &server, const TROServerSession &session, int action,
                             const QString &message) {
    // The refusal's own transaction is gone: the audit row has one of its own.
    WriteAuditLog(server, session, action, QStringLiteral("Refused: ") + message);
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    // The entry in the server's log comes in addition to the audit row, under a key made of the
    // session's address. A missing user or peer appears as "-".
    server.LogRepeated(QStringLiteral("signed write|") + session.Address,
                       QStringLiteral("write to signed content refused for user %1 from %2: %3")
                           .arg(user ? user->UserName : QStringLiteral("-"),
                                session.Peer.isEmpty() ? QStringLiteral("-") : session.Peer,
                                message));
}

// Gives the file services their view of users, rights and refusals as functions, so they need not
// know the classes used here. The functions hold the server by reference and must not be called
// after it is gone.
TFileServiceChecks FileServiceChecks(TLocalServer &server) {
    TFileServiceChecks checks;
    checks.UserOf = [&server](const TROServerSession &session) {
        const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
        // An empty text stands for a session without a user.
        return user ? QString::number(user->UserID) : QString();
    };
    checks.Holds = [&server](const TROServerSession &session, const QString &key, int bit) {
        return GroupPermissions::SessionHolds(server, session, key, bit);
    };
    checks.Refused = [&server](const TROServerSession &session, int action,
                               const QString &message) {
        // The file services may report any refusal; only those about signed content are written to
        // the audit.
        if (IsSignedRecordRefusal(message))
            AuditRefusedSignedWrite(server, session, action, message);
    };
    return checks;
}

// Runs server code as if the session's client had sent it: under its rights and guards, in one
// transaction that an exception from Work ends. The rights object encloses the transaction, and
// the scope inside makes ClientSqlExecutor find this executor while Work runs.
void RunAsSessionTransaction(TLocalServer &server, TROServerSession &session,
                             const std::function<void()> &Work) {
    const TExecutorPtr executor = ThreadExecutor(server);
    const TUserAdministration administration(*executor, RightsOf(server, session));
    executor->ExecuteThen({}, [&] {
        const TClientSqlScope scope(*executor);
        Work();
    });
}

void RegisterLegacyDataServices(TLocalServer &server,
                                std::shared_ptr<TLocalFileTransfers> transfers) {
    // The accounting routines of LegacyExecSQLUpdatingAccounts: their queries and keys go to the
    // call's own transaction.
    if (!DefaultIntfClass())
        InstallLocalDALBackEnd([&server] { return server.Database().Database(); });
    // The hook is shared by the whole process, so it holds no executor and asks for the current
    // one each time. Called outside a TClientSqlScope it throws, because a key drawn there would
    // belong to no transaction. Note that NextKeyHere takes the table first, the reverse of the
    // hook's own order.
    AccountingNextKey() = [](const QString &FieldName, const QString &TableName) {
        TSqlExecutor *executor = ClientSqlExecutor();
        if (!executor)
            throw Exception(QStringLiteral("No key is drawn outside a client's transaction"));
        return int(executor->NextKeyHere(TableName, FieldName));
    };
    // The function runs for a session on the thread that serves it, which is why the executor is
    // fetched inside it and not once at registration.
    server.RegisterService(QStringLiteral("LegacyDataSvc"), [&server](TROServerSession &session) {
        return Serve<TLegacyDataService>(server, session, ThreadExecutor(server),
                                         [&server, &session] { return RightsOf(server, session); });
    });
    // The batch service's interface is declared in a unit of its own, whose invokers are added to
    // the dispatcher here.
    server.Dispatcher().RegisterInvokers(KVSvrCoreBatch_Invokers());
    // Created once, outside the function below; a store made per service object would lose the
    // parts between two calls. The captured pointer keeps it alive as long as the registration.
    auto staged = std::make_shared<TStagedBatches>();
    server.RegisterService(
        QStringLiteral("LegacyBatchSvc"), [&server, staged](TROServerSession &session) {
            return Serve<TLegacyBatchService>(
                server, session, ThreadExecutor(server),
                [&server, &session] { return RightsOf(server, session); }, staged);
        });
    // Both names lead to the same class, with the same right and the same audit.
    for (const char *name : {"SQLDirectSvc", "ZOLTSQLDirectSvc"})
        server.RegisterService(QLatin1String(name), [&server](TROServerSession &session) {
            return Serve<TSQLDirectService>(server, session);
        });
    server.RegisterService(QStringLiteral("LegacySvc"),
                           [&server, transfers](TROServerSession &session) {
                               return Serve<TLegacyService>(server, session, transfers);
                           });
}
