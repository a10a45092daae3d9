#include "LogServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSqlQuery>
#include <QThread>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString LogPatientsDataID = QStringLiteral("Patients");

// Who made the changes being committed: the call the server is answering, if any.
struct TLogCaller {
    std::optional<qint32> UserID;
    QString SessionID;
};

struct TLogRow {
    TLocalDataChange Change;
    TLogCaller Caller;
    TDateTime When;
};

QString TypeOf(TLocalDataChange::TKind kind) {
    switch (kind) {
    case TLocalDataChange::TKind::Added:
        return QStringLiteral("Add");
    case TLocalDataChange::TKind::Deleted:
        return QStringLiteral("Delete");
    case TLocalDataChange::TKind::Edited:
        break;
    }
    return QStringLiteral("Edit");
}

QString VerbOf(TLocalDataChange::TKind kind) {
    switch (kind) {
    case TLocalDataChange::TKind::Added:
        return QStringLiteral("added");
    case TLocalDataChange::TKind::Deleted:
        return QStringLiteral("deleted");
    case TLocalDataChange::TKind::Edited:
        break;
    }
    return QStringLiteral("changed");
}

QVariant NullInteger() {
    return QVariant(QMetaType::fromType<qint32>());
}

void InsertRow(const QSqlDatabase &db, TDateTime when, const TLogCaller &caller,
               const QString &typeID, const QString &subTypeID, const QVariant &patientID,
               const QString &primaryKey, const QString &description, const QString &details) {
    const double day = std::floor(when.Value());
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO DataLog (LOGDATE, LOGTIME, USERID, LOGSESSIONID, "
                               "TYPEID, SUBTYPEID, PATIENTID, PRIMARYKEYVALUES, LOGDESCRIPTION, "
                               "LOGDETAILS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {day, when.Value() - day, caller.UserID ? QVariant(*caller.UserID) : NullInteger(),
                 caller.SessionID.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                            : QVariant(caller.SessionID),
                 typeID, subTypeID, patientID, primaryKey, description, details});
}

// Follows the calls and the changes they commit, and writes the rows once SQLite is done: a
// call's at its end, on its own thread and connection; those the server made outside any call
// on the event loop.
class TDataLogWriter {
public:
    explicit TDataLogWriter(TLocalServer &server)
        : FServer(server)
        , FContext(std::make_unique<QObject>()) {}

    // A call passed the login's gate: its changes are this session's until it returns.
    void CallStarted(const TROServerSession &session) {
        TLogCaller caller;
        if (const std::optional<TLoginSessionUser> user = LoginSessionUser(FServer, session))
            caller.UserID = user->UserID;
        caller.SessionID = LoginSessionReference(FServer, session.SessionID);
        const QMutexLocker lock(&FLock);
        FCalls[QThread::currentThread()].Caller = caller;
    }

    void CallEnded() {
        std::vector<TLogRow> rows;
        {
            const QMutexLocker lock(&FLock);
            const auto it = FCalls.find(QThread::currentThread());
            if (it == FCalls.end())
                return;
            rows.swap(it->Pending);
            FCalls.erase(it);
        }
        Write(rows);
    }

    // Inside SQLite's commit: only note them.
    void Committed(const TLocalDataChanges &changes) {
        const TDateTime when = Now();
        const QMutexLocker lock(&FLock);
        if (const auto it = FCalls.find(QThread::currentThread()); it != FCalls.end()) {
            for (const TLocalDataChange &change : changes)
                it->Pending.push_back(TLogRow{change, it->Caller, when});
            return;
        }
        for (const TLocalDataChange &change : changes)
            FOwnChanges.push_back(TLogRow{change, TLogCaller{}, when});
        if (FFlushQueued || FOwnChanges.empty())
            return;
        FFlushQueued = true;
        QMetaObject::invokeMethod(
            FContext.get(),
            [this] {
                std::vector<TLogRow> rows;
                {
                    const QMutexLocker lock(&FLock);
                    FFlushQueued = false;
                    rows.swap(FOwnChanges);
                }
                Write(rows);
            },
            Qt::QueuedConnection);
    }

private:
    struct TCall {
        TLogCaller Caller;
        std::vector<TLogRow> Pending;
    };

    void Write(const std::vector<TLogRow> &rows) {
        if (rows.empty())
            return;
        try {
            const QSqlDatabase db = FServer.Database().Database();
            TLocalTransaction transaction(db);
            for (const TLogRow &row : rows) {
                const TLocalDataChange &c = row.Change;
                const QVariant patientID = c.DataID == LogPatientsDataID && c.IsInteger
                                               ? QVariant(c.ID.toInt())
                                               : NullInteger();
                InsertRow(db, row.When, row.Caller, TypeOf(c.Kind), c.DataID, patientID, c.ID,
                          QStringLiteral("%1 %2 %3").arg(c.DataID, c.ID, VerbOf(c.Kind)),
                          QStringLiteral("Data ID: %1\nKey: %2").arg(c.DataID, c.ID));
            }
            transaction.Commit();
        } catch (const Exception &e) {
            FServer.Log(
                QStringLiteral("%1 data log rows lost: %2").arg(rows.size()).arg(e.Message()));
        }
    }

    TLocalServer &FServer;
    // Queued calls die with the writer.
    std::unique_ptr<QObject> FContext;
    QMutex FLock;
    QHash<QThread *, TCall> FCalls;
    std::vector<TLogRow> FOwnChanges;
    bool FFlushQueued = false;
};

const TLocalRecordKind &LogKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("LogSvc");

        TDAServerTable log;
        log.Name = QStringLiteral("LogManager");
        // USERID is the row's user whichever column names it: the client's where clause asks
        // for it through either user table's alias.
        log.Source = QStringLiteral(
            "SELECT D.LOGID, D.LOGDATE, D.LOGTIME, D.USERID AS USERIDNEW, "
            "D.LEGACYUSERID AS USERIDLEGACY, U2.UserName AS USERNAMENEW, "
            "U1.UserName AS USERNAMELEGACY, COALESCE(D.LEGACYUSERID, D.USERID) AS USERID, "
            "D.LOGDESCRIPTION, D.TYPEID, D.SUBTYPEID, D.PATIENTID, D.PRIMARYKEYVALUES, "
            "P.LastName AS PATIENTLASTNAME, P.FirstName AS PATIENTFIRSTNAME, "
            "P.MiddleName AS PATIENTMIDDLENAME, D.LOGSESSIONID, D.LOGDETAILS "
            "FROM DataLog D LEFT JOIN Users U2 ON U2.UserID = D.USERID "
            "LEFT JOIN Users U1 ON U1.UserID = D.LEGACYUSERID "
            "LEFT JOIN Patients P ON P.PatientID = D.PATIENTID "
            "ORDER BY D.LOGDATE DESC, D.LOGTIME DESC, D.LOGID DESC");
        log.KeyFields = {QStringLiteral("LOGID")};
        log.Aliases = {QStringLiteral("D"), QStringLiteral("U1"), QStringLiteral("U2")};
        log.Fields = {ReadOnlyField("LOGID", TDADataType::datInteger),
                      ReadOnlyField("LOGDATE", TDADataType::datDateTime),
                      ReadOnlyField("LOGTIME", TDADataType::datDateTime),
                      ReadOnlyField("USERIDNEW", TDADataType::datInteger),
                      ReadOnlyField("USERIDLEGACY", TDADataType::datInteger),
                      ReadOnlyField("USERNAMENEW", TDADataType::datString, 50),
                      ReadOnlyField("USERNAMELEGACY", TDADataType::datString, 50),
                      ReadOnlyField("USERID", TDADataType::datInteger),
                      ReadOnlyField("LOGDESCRIPTION", TDADataType::datString, 255),
                      ReadOnlyField("TYPEID", TDADataType::datString, 32),
                      ReadOnlyField("SUBTYPEID", TDADataType::datString, 32),
                      ReadOnlyField("PATIENTID", TDADataType::datInteger),
                      ReadOnlyField("PRIMARYKEYVALUES", TDADataType::datString, 255),
                      ReadOnlyField("PATIENTLASTNAME", TDADataType::datString, 50),
                      ReadOnlyField("PATIENTFIRSTNAME", TDADataType::datString, 50),
                      ReadOnlyField("PATIENTMIDDLENAME", TDADataType::datString, 50),
                      ReadOnlyField("LOGSESSIONID", TDADataType::datString, 40),
                      ReadOnlyField("LOGDETAILS", TDADataType::datMemo)};
        schema->Tables.push_back(log);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("View Log");
        kind.PermissionKey = ViewLogPermission();
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

class TLogService final : public TRecordKindService<TLogSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        if (!GroupPermissions::SessionHoldsAdministrativeRight(Server(), Session(),
                                                               ViewLogPermission()))
            throw EZOLTPermissionDenied(QStringLiteral("You may not view the log"));
        return TRecordKindService::GetData(aTableNameArray, aTableRequestInfoArray);
    }

    // A disclosure is recorded only by a session that may make it: a client that skips its
    // window's check gets no entry written in the user's name.
    void CheckEntryRight(const QString &typeID) {
        static const struct {
            const char *TypeID, *Caption, *What;
        } Guarded[] = {{"RECORDSREQUEST", "Records Request", "A records request"}};
        for (const auto &Entry : Guarded)
            if (typeID.trimmed().compare(QLatin1String(Entry.TypeID), Qt::CaseInsensitive) == 0)
                GroupPermissions::RequireAdministrativeRight(
                    Server(), Session(), QLatin1String(Entry.TypeID),
                    QLatin1String(Entry.Caption), QLatin1String(Entry.What));
    }

    // What was done is the server's to record, never a client's to rewrite.
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *) override {
        throw EZOLTPermissionDenied(QStringLiteral("The log cannot be changed"));
    }

    void AddLogEntry(const QString &TypeID, const QString &SubTypeID,
                     const QString &PrimaryKeyValues, qint32 PatientID,
                     const QString &Description) override {
        if (TypeID.trimmed().isEmpty())
            throw EROException(QStringLiteral("A log entry needs a type"));
        CheckEntryRight(TypeID);
        AddSessionLogEntry(Server(), Session(), TypeID, SubTypeID, PrimaryKeyValues, PatientID,
                           Description);
    }
};

} // namespace

QString ViewLogPermission() {
    return QStringLiteral("View Log");
}

void AddSessionLogEntry(TLocalServer &server, TROServerSession &session, const QString &typeID,
                        const QString &subTypeID, const QString &primaryKey, qint32 patientID,
                        const QString &description) {
    TLogCaller caller;
    if (const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session))
        caller.UserID = user->UserID;
    caller.SessionID = LoginSessionReference(server, session.SessionID);
    // The description and details columns take no NULL, which a null text would bind.
    const auto text = [](const QString &value) {
        return value.isNull() ? QStringLiteral("") : value;
    };
    // What the columns cut off is kept whole in the details: a disclosure names every document.
    QString details = QStringLiteral("");
    if (description.size() > 255 || primaryKey.size() > 255)
        details = description + QStringLiteral("\nKey: ") + primaryKey;
    InsertRow(server.Database().Database(), Now(), caller, typeID.left(32), subTypeID.left(32),
              patientID > 0 ? QVariant(patientID) : NullInteger(), primaryKey.left(255),
              text(description.left(255)), details);
}

void RegisterLogServices(TLocalServer &server) {
    auto writer = std::make_shared<TDataLogWriter>(server);
    // After the login's gate: a call that gets through has a user.
    server.SessionGate = [gate = server.SessionGate, writer](TROServerSession &session) {
        if (gate)
            gate(session);
        writer->CallStarted(session);
    };
    server.Dispatcher().OnCallEnd = [previous = server.Dispatcher().OnCallEnd,
                                     writer](TROServerSession &session) {
        if (previous)
            previous(session);
        writer->CallEnded();
    };
    server.Events().DataChangeListeners.push_back(
        [writer](const TLocalDataChanges &changes) { writer->Committed(changes); });
    RegisterRecordKind(server, LogKind(), RecordKindServiceFactory<TLogService>());
}
