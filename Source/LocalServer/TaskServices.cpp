#include "TaskServices.h"

#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"

#include "RO/Exceptions.h"
#include "RO/Server.h"

#include <QSqlQuery>

namespace {

class TTasksService final : public TTasksSvc_ServiceImpl {
public:
    TTasksService(TLocalServer &server, TROServerSession &)
        : FServer(server) {}

    void DeleteTaskByTaskID(const QString &TaskID) override {
        Run(QStringLiteral("DELETE FROM Tasks WHERE TASKID = ?"), {TaskID}, TaskID);
    }

    void DeleteTaskByDetailID(const QString &DetailID) override {
        Run(QStringLiteral("DELETE FROM Tasks WHERE DETAILID = ?"), {DetailID});
    }

    // The detail's tasks of the old provider go to the new one and to the user.
    void ChangeTaskDoctor(qint32 OldDoctorID, qint32 NewDoctorID, qint32 UserID,
                          const QString &DetailID) override {
        Run(QStringLiteral("UPDATE Tasks SET DOCTORID = ?, USERID = ? WHERE DETAILID = ? AND "
                           "DOCTORID = ?"),
            {NewDoctorID, UserID, DetailID, OldDoctorID});
    }

    void CompleteTask(const QString &TaskID) override {
        Run(QStringLiteral("UPDATE Tasks SET TASKSTATUS = 'C' WHERE TASKID = ?"), {TaskID}, TaskID);
    }

    void OpenTask(const QString &TaskID) override {
        Run(QStringLiteral("UPDATE Tasks SET TASKSTATUS = 'O' WHERE TASKID = ?"), {TaskID}, TaskID);
    }

    void ChangeTaskUserID(const QString &TaskID, qint32 UserID) override {
        Run(QStringLiteral("UPDATE Tasks SET USERID = ? WHERE TASKID = ?"), {UserID, TaskID},
            TaskID);
    }

    void ChangeTaskDoctorID(const QString &DetailID, qint32 OldDoctorID,
                            qint32 NewDoctorID) override {
        Run(QStringLiteral("UPDATE Tasks SET DOCTORID = ? WHERE DETAILID = ? AND DOCTORID = ?"),
            {NewDoctorID, DetailID, OldDoctorID});
    }

private:
    // With a task ID, that task must exist.
    void Run(const QString &sql, const QVariantList &values, const QString &taskID = QString()) {
        QSqlQuery query = LocalSqlRun(FServer.Database().Database(), sql, values);
        if (!taskID.isNull() && query.numRowsAffected() == 0)
            throw EROException(
                QStringLiteral("The task %1 does not exist").arg(ROEscapeLogText(taskID.left(64))));
    }

    TLocalServer &FServer;
};

} // namespace

void RegisterTaskServices(TLocalServer &server) {
    server.RegisterService(QStringLiteral("TasksSvc"), [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TTasksService>(server, session));
    });
}
