/*
 * Tells which set-up steps are still open and runs one on request, with the kept state in the
 * table InitialSetupSteps. IsInitialSetupNeeded and GetPlugInList read the same query, so they
 * agree on what counts as complete. Execute either leaves a step alone, because something else
 * completes it, or marks it complete, for DatabaseCheckStep after a check of the database.
 */
#include "InitialSetupServices.h"

#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"

#include "RO/Exceptions.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// StepsQuery spells this ID out again in its SQL, so the two must change together.
constexpr char ProviderStep[] = "NODOCTORS";
// Completed by the office's first save (a trigger of the Office table), not by running it.
constexpr char OfficeStep[] = "VERIFYOFFICEINFO";
constexpr char DatabaseCheckStep[] = "DatabaseCheck";
// Completed when the cloud settings are stored (CloudAdminSvc), not by opening them.
constexpr char CloudStep[] = "CLOUDNOTCONFIGURED";

// Each step's completion: the provider step's is the practice's state, the others' are kept.
const QString StepsQuery = QStringLiteral(
    "SELECT PlugInID, PlugInName, PlugInDescription, HelpContextID, "
    "CASE WHEN PlugInID = 'NODOCTORS' "
    "THEN EXISTS (SELECT 1 FROM Doctors WHERE DoctorInactive <> 'T') "
    "ELSE IsComplete END AS Complete FROM InitialSetupSteps ORDER BY OrderID, PlugInID");

// The message reaches the log: only an identifier of a reasonable length is named back.
bool IsPlainID(const QString &ID) {
    static const QRegularExpression Plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return Plain.match(ID).hasMatch();
}

class TInitialSetupService : public TInitialSetupSvc_ServiceImpl {
public:
    explicit TInitialSetupService(TLocalServer &server)
        : FServer(server) {}

    bool IsInitialSetupNeeded() override {
        QSqlQuery q = LocalSqlRun(Db(), StepsQuery);
        // Stops at the first open step; with no steps in the table the answer is false. A null in
        // the column reads as 0 and so as open.
        while (q.next())
            if (q.value(4).toInt() == 0)
                return true;
        return false;
    }

    std::unique_ptr<TInitialSetupPlugInList> GetPlugInList() override {
        auto result = std::make_unique<TInitialSetupPlugInList>();
        QSqlQuery q = LocalSqlRun(Db(), StepsQuery);
        while (q.next()) {
            // The indexes follow the column order of StepsQuery; a column put in before Complete
            // would shift them here and in IsInitialSetupNeeded.
            TInitialSetupPlugIn *step = result->Add();
            step->SetPlugInID(q.value(0).toString());
            step->SetPlugInName(q.value(1).toString());
            step->SetPlugInDescription(q.value(2).toString());
            step->SetHelpContextID(q.value(3).toInt());
            step->SetIsComplete(q.value(4).toInt() != 0);
        }
        return result;
    }

    void Execute(const QString &PlugInID) override {
        const QSqlDatabase db = Db();
        // Looked up first, because the update further down would simply match no row for an
        // unknown ID. "NO DOCTORS", with its blank, is not a plain ID and gets the message without
        // the name.
        if (!LocalSqlRun(db, QStringLiteral("SELECT 1 FROM InitialSetupSteps WHERE PlugInID = ?"),
                         {PlugInID})
                 .next())
            throw EROException(IsPlainID(PlugInID)
                                   ? QStringLiteral("Unknown set-up step \"%1\"").arg(PlugInID)
                                   : QStringLiteral("Unknown set-up step"));
        // Returning before the update keeps these steps from being marked complete merely by being
        // opened. For the provider step a stored mark would have no effect, since StepsQuery works
        // its state out afresh.
        if (PlugInID == QLatin1String(ProviderStep) || PlugInID == QLatin1String(OfficeStep) ||
            PlugInID == QLatin1String(CloudStep))
            return;
        // Throws when it finds a problem, so the update below is not reached and the stored mark
        // stays as it was.
        if (PlugInID == QLatin1String(DatabaseCheckStep))
            CheckDatabase(db);
        LocalSqlRun(
            db, QStringLiteral("UPDATE InitialSetupSteps SET IsComplete = 1 WHERE PlugInID = ?"),
            {PlugInID});
        FServer.Log(QStringLiteral("set-up step %1 done").arg(PlugInID));
    }

private:
    QSqlDatabase Db() const { return FServer.Database().Database(); }

    static void CheckDatabase(const QSqlDatabase &db) {
        // SQLite answers a single row "ok" when it finds nothing and otherwise rows that describe
        // the problems, so the rows other than "ok" are gathered into one message.
        QSqlQuery check = LocalSqlRun(db, QStringLiteral("PRAGMA integrity_check"));
        QStringList problems;
        while (check.next())
            if (check.value(0).toString() != QLatin1String("ok"))
                problems << check.value(0).toString();
        if (!problems.isEmpty())
            throw EROException(QStringLiteral("The database check found problems: %1")
                                   .arg(problems.join(QStringLiteral("; "))));
    }

    TLocalServer &FServer;
};

} // namespace

void RegisterInitialSetupServices(TLocalServer &server) {
    server.RegisterService(QStringLiteral("InitialSetupSvc"), [&server](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TInitialSetupService>(server));
    });
}
