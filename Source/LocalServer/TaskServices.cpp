/*
 * Changes rows of the table Tasks on behalf of a session, and prepares an SQL connection so that
 * the client sees and writes only its own user's task types. Deletes and provider changes go
 * through Run, and completing and reopening through SetStatus; the handover makes its own
 * permission check. Where a task ID is given, the change runs first and its affected row count
 * decides: only on zero is an error chosen. PrepareTaskSql is separate from the service: it sets
 * up a view with triggers on an executor's connection.
 */
#include "TaskServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "SqlExecutor.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RO/Server.h"

#include <QSqlQuery>

namespace {

class TTasksService final : public TTasksSvc_ServiceImpl {
public:
    TTasksService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    void DeleteTaskByTaskID(const QString &TaskID) override {
        // The ID goes in twice: as the bound value, and as the argument that makes Run refuse a
        // delete that hit no row.
        Run(QStringLiteral("DELETE FROM Tasks WHERE TASKID = ?"), {TaskID}, TaskID);
    }

    void DeleteTaskByDetailID(const QString &DetailID) override {
        // No task ID is passed on, so a detail without tasks is a normal outcome and raises
        // nothing.
        Run(QStringLiteral("DELETE FROM Tasks WHERE DETAILID = ?"), {DetailID});
    }

    // The detail's tasks of the old provider go to the new one and to the user.
    void ChangeTaskDoctor(qint32 OldDoctorID, qint32 NewDoctorID, qint32 UserID,
                          const QString &DetailID) override {
        // The values follow the order of the question marks, not of the parameters: new provider,
        // user, detail, old provider.
        Run(QStringLiteral("UPDATE Tasks SET DOCTORID = ?, USERID = ? WHERE DETAILID = ? AND "
                           "DOCTORID = ?"),
            {NewDoctorID, UserID, DetailID, OldDoctorID});
    }

    void CompleteTask(const QString &TaskID) override { SetStatus(TaskID, QStringLiteral("C")); }

    void OpenTask(const QString &TaskID) override { SetStatus(TaskID, QStringLiteral("O")); }

    // Handing a task over is an edit of it, and only an open task changes hands.
    void ChangeTaskUserID(const QString &TaskID, qint32 UserID) override {
        if (!GroupPermissions::SessionHolds(FServer, FSession, QStringLiteral("Task"), 4))
            throw EZOLTPermissionDenied(
                QStringLiteral("You do not have permission to change the user of a task"));
        const QSqlDatabase db = FServer.Database().Database();
        // The status test is part of the UPDATE, so a task completed a moment earlier is not
        // handed over. Zero rows means a completed or a missing task, which the SELECT below tells
        // apart.
        if (LocalSqlRun(db,
                        QStringLiteral("UPDATE Tasks SET USERID = ? WHERE TASKID = ? AND "
                                       "TASKSTATUS = 'O'"),
                        {UserID, TaskID})
                .numRowsAffected() > 0)
            return;
        if (LocalSqlRun(db, QStringLiteral("SELECT 1 FROM Tasks WHERE TASKID = ?"), {TaskID})
                .next())
            throw EROException(QStringLiteral("The task %1 is completed; it cannot be handed over")
                                   .arg(ROEscapeLogText(TaskID.left(64))));
        NoSuchTask(TaskID);
    }

    void ChangeTaskDoctorID(const QString &DetailID, qint32 OldDoctorID,
                            qint32 NewDoctorID) override {
        Run(QStringLiteral("UPDATE Tasks SET DOCTORID = ? WHERE DETAILID = ? AND DOCTORID = ?"),
            {NewDoctorID, DetailID, OldDoctorID});
    }

private:
    // The addressee's, or anyone's for a task of every user; the check and the change are one
    // statement.
    void SetStatus(const QString &taskID, const QString &status) {
        const std::optional<TLoginSessionUser> user = LoginSessionUser(FServer, FSession);
        if (!user)
            throw EROSessionNotFound(QStringLiteral("The session is not logged in"));
        const QSqlDatabase db = FServer.Database().Database();
        // For session user 5, a task with USERID 5 or 0 matches; one with USERID 7 does not, and
        // the SELECT then finds it and reports another user's task. SQLite counts matched rows,
        // not altered values, so completing a completed task succeeds.
        if (LocalSqlRun(db,
                        QStringLiteral("UPDATE Tasks SET TASKSTATUS = ? WHERE TASKID = ? AND "
                                       "USERID IN (0, ?)"),
                        {status, taskID, user->UserID})
                .numRowsAffected() > 0)
            return;
        if (LocalSqlRun(db, QStringLiteral("SELECT 1 FROM Tasks WHERE TASKID = ?"), {taskID})
                .next())
            throw EZOLTPermissionDenied(QStringLiteral("The task %1 belongs to another user")
                                            .arg(ROEscapeLogText(taskID.left(64))));
        NoSuchTask(taskID);
    }

    // With a task ID, that task must exist.
    void Run(const QString &sql, const QVariantList &values, const QString &taskID = QString()) {
        // Zero rows is an error only when the caller passed a task ID; the calls by detail leave
        // it null.
        QSqlQuery query = LocalSqlRun(FServer.Database().Database(), sql, values);
        if (!taskID.isNull() && query.numRowsAffected() == 0)
            NoSuchTask(taskID);
    }

    [[noreturn]] static void NoSuchTask(const QString &taskID) {
        // The ID is text from the client, so it is cut to 64 characters and escaped before it
        // enters the message.
        throw EROException(
            QStringLiteral("The task %1 does not exist").arg(ROEscapeLogText(taskID.left(64))));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

void RegisterTaskServices(TLocalServer &server) {
    server.RegisterService(QStringLiteral("TasksSvc"), [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TTasksService>(server, session));
    });
}

void PrepareTaskSql(TSqlExecutor &executor) {
    // The ID is asked of the executor whenever SQL calls the function, so the view and triggers
    // need no user ID written into their text. The executor is held by reference and must outlive
    // the function.
    executor.AddFunction(QStringLiteral("KVSESSIONUSERID"), 0, [&executor](const QList<Variant> &) {
        return Variant(qint64(executor.SessionUserID()));
    });
    executor.RunTrusted(QStringLiteral("CREATE TEMP VIEW TASKSUSR AS SELECT USERID, TASKTYPE FROM "
                                       "main.TasksUserTypes WHERE USERID = KVSESSIONUSERID()"));
    // IS NOT also refuses a null USERID: with <> the comparison would give null, the WHERE would
    // not hold and the row would pass. The text ends in a semicolon so that the write can follow
    // it.
    const QString refused = QStringLiteral(
        "SELECT RAISE(ABORT, 'The task types of another user cannot be changed.') WHERE "
        "NEW.USERID IS NOT KVSESSIONUSERID(); ");
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER TasksUsrInsert INSTEAD OF INSERT ON "
                                       "TASKSUSR BEGIN ") +
                        refused +
                        QStringLiteral("INSERT INTO TasksUserTypes (USERID, TASKTYPE) VALUES "
                                       "(NEW.USERID, NEW.TASKTYPE); END"));
    // Only NEW needs the check here: it stops a user from giving one of his rows to another by
    // changing USERID.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER TasksUsrUpdate INSTEAD OF UPDATE ON "
                                       "TASKSUSR BEGIN ") +
                        refused +
                        QStringLiteral("UPDATE TasksUserTypes SET USERID = NEW.USERID, TASKTYPE = "
                                       "NEW.TASKTYPE WHERE USERID = OLD.USERID AND TASKTYPE = "
                                       "OLD.TASKTYPE; END"));
    // The view holds the session user's rows only, so OLD is always one of his.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER TasksUsrDelete INSTEAD OF DELETE ON "
                                       "TASKSUSR BEGIN DELETE FROM TasksUserTypes WHERE USERID = "
                                       "OLD.USERID AND TASKTYPE = OLD.TASKTYPE; END"));
    executor.ReachOnlyThroughView(QStringLiteral("TasksUserTypes"));
}
