#include "ServerUpdateServices.h"

#include "GroupPermissions.h"
#include "LocalLongProcesses.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerAutoUpdateLib_Intf.h"
#include "ZOLTUpdateServerSharedLib_Intf.h"

#include "uZOLTAppUpdateInclude.h"
#include "uZOLTAppUpdateSignature.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlQuery>
#include <QThread>
#include <QVersionNumber>

#include <memory>

namespace {

const QString SrvUpdPermission = QStringLiteral("Administration - Server Updates");
const QString SrvUpdPackage = QStringLiteral("server.zip");
const QStringList SrvUpdReleaseTypes = {QStringLiteral("alpha"), QStringLiteral("beta"),
                                        QStringLiteral("release")};
constexpr int SrvUpdSteps = 20;

// What all calls share: the update that runs now, if any.
struct TSrvUpdState {
    QMutex Lock;
    QString RunningID;
};

QString SrvUpdSetting(TLocalServer &server, const QString &name) {
    QSqlQuery q =
        LocalSqlRun(server.Database().Database(),
                    QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = ?"), {name});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

[[noreturn]] void SrvUpdRefuse(const QString &text) {
    throw EZOLTServerAutoUpdate(text, text);
}

class TServerAutoUpdateService final : public TServerAutoUpdateSvc_ServiceImpl {
public:
    TServerAutoUpdateService(TLocalServer &server, TROServerSession &session,
                             std::shared_ptr<TSrvUpdState> state)
        : FServer(server)
        , FSession(session)
        , FState(std::move(state)) {}

    std::unique_ptr<TZOLTServerAutoUpdateConfig> GetConfig() override {
        Require("Reading the update settings");
        QSqlQuery q = LocalSqlRun(Db(), QStringLiteral("SELECT RELEASETYPE, SCHEDULEDCHECKING, "
                                                       "DAYS, CHECKTIME FROM ServerUpdateConfig"));
        auto config = std::make_unique<TZOLTServerAutoUpdateConfig>();
        if (!q.next())
            return config;
        config->SetReleaseType(q.value(0).toString());
        config->SetScheduledChecking(q.value(1).toString() == QLatin1String("T"));
        const int days = q.value(2).toInt();
        TZOLTServerAutoUpdateConfigDays *d = config->Days();
        d->SetMonday(days & 1);
        d->SetTuesday(days & 2);
        d->SetWednesday(days & 4);
        d->SetThursday(days & 8);
        d->SetFriday(days & 16);
        d->SetSaturday(days & 32);
        d->SetSunday(days & 64);
        config->SetTime(TDateTime(q.value(3).toDouble()));
        return config;
    }

    void SetConfig(TZOLTServerAutoUpdateConfig *NewConfig) override {
        Require("Changing the update settings");
        if (!NewConfig)
            throw EZOLTServerAutoUpdateInvalidConfig(QStringLiteral("No settings were sent"),
                                                     QStringLiteral("No settings were sent"));
        CheckReleaseType(NewConfig->ReleaseType());
        const TZOLTServerAutoUpdateConfigDays *d = NewConfig->Days();
        const bool days[] = {d->Monday(), d->Tuesday(),  d->Wednesday(), d->Thursday(),
                             d->Friday(), d->Saturday(), d->Sunday()};
        int bits = 0;
        for (int i = 0; i < 7; ++i)
            bits |= days[i] ? 1 << i : 0;
        LocalSqlRun(Db(),
                    QStringLiteral("UPDATE ServerUpdateConfig SET RELEASETYPE = ?, "
                                   "SCHEDULEDCHECKING = ?, DAYS = ?, CHECKTIME = ?"),
                    {NewConfig->ReleaseType(),
                     NewConfig->ScheduledChecking() ? QStringLiteral("T") : QStringLiteral("F"),
                     bits, double(NewConfig->Time().Value())});
    }

    void ValidateConfig() override {
        Require("Checking the update settings");
        CheckReleaseType(ReleaseType());
    }

    bool CheckForAppUpdate(QString &ReleaseVersion) override {
        Require("Checking for a server update");
        const QVersionNumber offered = OfferedVersion(OfferFolder());
        ReleaseVersion = offered.toString();
        return QVersionNumber::compare(offered, OwnVersion()) > 0;
    }

    void AppUpdateViaWeb(QString &LongProcessID) override {
        const TLoginSessionUser user = Require("Updating the server");
        const QMutexLocker locker(&FState->Lock);
        if (!FState->RunningID.isEmpty())
            SrvUpdRefuse(QStringLiteral("An update of the server is already in progress."));
        const QDir offer = OfferFolder();
        const QVersionNumber version = OfferedVersion(offer);
        if (QVersionNumber::compare(version, OwnVersion()) <= 0)
            SrvUpdRefuse(QStringLiteral("This is the most up-to-date version."));
        const QString staged = StageVerified(offer);

        TLocalServer &server = FServer;
        const std::shared_ptr<TSrvUpdState> state = FState;
        const QString delaySetting = SrvUpdSetting(server, QStringLiteral("ServerUpdateStepDelay"));
        const int stepDelay = delaySetting.isEmpty() ? 250 : qBound(0, delaySetting.toInt(), 10000);
        const QString userName = user.UserName;
        LongProcessID = StartLongProcess(
            server, QStringLiteral("Server Update"), userName, true,
            [&server, state, staged, version, stepDelay, userName](TLocalLongProcess &process) {
                // Whatever happens, the next update may start and nothing unapplied stays.
                struct TDone {
                    std::shared_ptr<TSrvUpdState> State;
                    QString Staged;
                    ~TDone() {
                        QFile::remove(Staged);
                        const QMutexLocker locker(&State->Lock);
                        State->RunningID.clear();
                    }
                } done{state, staged};
                for (int step = 1; step <= SrvUpdSteps; ++step) {
                    if (process.Cancelled())
                        return QStringLiteral("Canceled");
                    QThread::msleep(stepDelay);
                    process.Progress(
                        step * 100 / SrvUpdSteps,
                        QStringLiteral("Applying server version %1...").arg(version.toString()));
                }
                const QString name = QStringLiteral("server-%1.zip").arg(version.toString());
                const QString target = QFileInfo(staged).dir().filePath(name);
                QSqlDatabase db = server.Database().Database();
                TLocalTransaction transaction(db);
                LocalSqlRun(db,
                            QStringLiteral("INSERT INTO ServerUpdates (VERSION, APPLIEDAT, "
                                           "USERNAME, PACKAGEFILE) VALUES (?, ?, ?, ?)"),
                            {version.toString(), double(Now().Value()), userName, name});
                QFile::remove(target);
                if (!QFile::rename(staged, target))
                    throw Exception(QStringLiteral("The update could not be staged"));
                transaction.Commit();
                server.Log(QStringLiteral("server version %1 staged").arg(version.toString()));
                return QStringLiteral("Server version %1 applied; it takes effect when the "
                                      "server restarts.")
                    .arg(version.toString());
            });
        FState->RunningID = LongProcessID;
    }

    void AppUpdateByFileID(const QString &, QString &) override {
        Require("Updating the server");
        SrvUpdRefuse(QStringLiteral("Updating the server from a sent file is not supported by "
                                    "this server."));
    }

    std::unique_ptr<TZOLTServerAutoUpdateCurrentStatus> CurrentStatus() override {
        Require("Reading the update status");
        auto status = std::make_unique<TZOLTServerAutoUpdateCurrentStatus>();
        const QMutexLocker locker(&FState->Lock);
        status->SetLongProcessID(FState->RunningID);
        return status;
    }

    std::unique_ptr<TZOLTUpdSvrDataAvailableResultList>
    DataAvailable(const QString &NameFilter) override {
        Require("Listing the data sets");
        QSqlQuery q = LocalSqlRun(
            Db(),
            QStringLiteral("SELECT DATAID, DATATYPEID, DATANAME, UNRESTRICTED FROM ServerDataSets "
                           "WHERE ? = '' OR UPPER(DATANAME) LIKE '%' || ? || '%' ESCAPE '\\' "
                           "ORDER BY DATANAME"),
            {LocalContainsPattern(NameFilter), LocalContainsPattern(NameFilter)});
        auto list = std::make_unique<TZOLTUpdSvrDataAvailableResultList>();
        while (q.next()) {
            TZOLTUpdSvrDataAvailableResult *r = list->Add();
            r->SetDataID(q.value(0).toString());
            r->SetDataTypeID(q.value(1).toString());
            r->SetDataName(q.value(2).toString());
            r->SetUnrestricted(q.value(3).toString() == QLatin1String("T"));
        }
        return list;
    }

    void ForceCheckDataUpdatesNow() override {
        const TLoginSessionUser user = Require("Checking the data sets");
        LocalSqlRun(
            Db(),
            QStringLiteral("UPDATE ServerDataMonitor SET LASTCHECKDATE = ?, LASTCHECKUSERID = ?, "
                           "UPDATEVERSION = (SELECT s.VERSION FROM ServerDataSets s WHERE s.DATAID "
                           "= ServerDataMonitor.DATAID), UPDATEAVAILABLE = CASE WHEN (SELECT "
                           "s.VERSION FROM ServerDataSets s WHERE s.DATAID = "
                           "ServerDataMonitor.DATAID) > VERSION THEN 'T' ELSE 'F' END"),
            {double(Now().Value()), user.UserID});
    }

    // Each data set once, all or none; an ID the stored list lacks is refused.
    void AddDataIDsToMonitor(TZOLTServerDataUpdateList *DataList) override {
        Require("Watching data sets");
        if (!DataList)
            return;
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        for (int i = 0; i < DataList->Count(); ++i) {
            const QString id = DataList->GetItems(i)->DataID().trimmed();
            QSqlQuery known = LocalSqlRun(
                db, QStringLiteral("SELECT 1 FROM ServerDataSets WHERE DATAID = ?"), {id});
            if (!known.next())
                throw EROException(
                    QStringLiteral("The update server offers no data set %1").arg(id.left(32)));
            LocalSqlRun(db,
                        QStringLiteral("INSERT OR IGNORE INTO ServerDataMonitor (DATAID) VALUES "
                                       "(?)"),
                        {id});
        }
        transaction.Commit();
    }

    void RemoveDataIDsToMonitor(const QString &DataIDs) override {
        Require("Watching data sets");
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        for (const QString &id : DataIDs.split(QLatin1Char(','), Qt::SkipEmptyParts))
            LocalSqlRun(db, QStringLiteral("DELETE FROM ServerDataMonitor WHERE DATAID = ?"),
                        {id.trimmed()});
        transaction.Commit();
    }

    std::unique_ptr<TZOLTServerDataUpdateToMonitorList> GetDataIDsToMonitor() override {
        Require("Listing the watched data sets");
        QSqlQuery q = LocalSqlRun(
            Db(), QStringLiteral("SELECT m.DATAID, s.DATANAME, m.VERSION, m.LASTCHECKDATE, "
                                 "m.LASTCHECKUSERID, m.UPDATEAVAILABLE, m.UPDATEVERSION FROM "
                                 "ServerDataMonitor m JOIN ServerDataSets s ON s.DATAID = "
                                 "m.DATAID ORDER BY s.DATANAME"));
        auto list = std::make_unique<TZOLTServerDataUpdateToMonitorList>();
        while (q.next()) {
            TZOLTServerDataUpdateToMonitor *m = list->Add();
            m->SetDataID(q.value(0).toString());
            m->SetDataName(q.value(1).toString());
            m->SetVersion(q.value(2).toInt());
            m->SetLastCheckDate(TDateTime(q.value(3).toDouble()));
            m->SetLastCheckUserID(q.value(4).toInt());
            m->SetUpdateAvailable(q.value(5).toString() == QLatin1String("T"));
            m->SetUpdateVersion(q.value(6).toInt());
        }
        return list;
    }

private:
    QSqlDatabase Db() const { return FServer.Database().Database(); }

    TLoginSessionUser Require(const char *what) const {
        return GroupPermissions::RequireAdministrativeRight(FServer, FSession, SrvUpdPermission,
                                                            SrvUpdPermission, QLatin1String(what));
    }

    static void CheckReleaseType(const QString &type) {
        if (!SrvUpdReleaseTypes.contains(type)) {
            const QString problem =
                QStringLiteral("The release type must be alpha, beta or release.");
            throw EZOLTServerAutoUpdateInvalidConfig(problem, problem);
        }
    }

    QString ReleaseType() const {
        QSqlQuery q =
            LocalSqlRun(Db(), QStringLiteral("SELECT RELEASETYPE FROM ServerUpdateConfig"));
        return q.next() ? q.value(0).toString() : QStringLiteral("release");
    }

    // The release type's folder; its name is one of three, never a text of a client.
    QDir OfferFolder() const {
        const QString root = SrvUpdSetting(FServer, QStringLiteral("ServerUpdateFolder"));
        const QString type = ReleaseType();
        if (root.isEmpty() || !SrvUpdReleaseTypes.contains(type) ||
            !QFileInfo(QDir(root).filePath(type)).isDir()) {
            const QString problem = QStringLiteral("No update folder is set for this server.");
            throw EZOLTServerAutoUpdateInvalidConfig(problem, problem);
        }
        return QDir(QDir(root).filePath(type));
    }

    static QVersionNumber OfferedVersion(const QDir &offer) {
        QFile file(offer.filePath(QStringLiteral("version.txt")));
        QVersionNumber version;
        if (file.open(QIODevice::ReadOnly))
            version = QVersionNumber::fromString(QString::fromUtf8(file.read(64)).trimmed());
        if (version.isNull())
            SrvUpdRefuse(QStringLiteral("The update server offers no readable version."));
        return version;
    }

    QVersionNumber OwnVersion() const {
        QSqlQuery q = LocalSqlRun(
            Db(), QStringLiteral("SELECT VERSION FROM ServerUpdates ORDER BY SERVERUPDATEID DESC "
                                 "LIMIT 1"));
        const QString own =
            q.next() ? q.value(0).toString() : QCoreApplication::applicationVersion();
        return QVersionNumber::fromString(own.isEmpty() ? QStringLiteral("1.0") : own);
    }

    QString PublicKeyFile() const {
        const QString named =
            SrvUpdSetting(FServer, QString(AppUpdateConsts.Signature.PublicKeyFileSetting)
                                       .prepend(QStringLiteral("Server")));
        return named.isEmpty() ? QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QString(AppUpdateConsts.Signature.PublicKeyFile))
                               : named;
    }

    // The server's own folder for updates, beside the database, made 0700.
    QDir StagingFolder() const {
        const QFileInfo db(FServer.Database().FileName());
        const QString path =
            db.dir().filePath(db.completeBaseName() + QStringLiteral("-server-updates"));
        if (!QDir().mkpath(path) ||
            !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            throw Exception(QStringLiteral("The server's update folder cannot be made"));
        return QDir(path);
    }

    // A copy of the offered package whose signature holds; the copy is what gets applied, so
    // the offered file changing later changes nothing.
    QString StageVerified(const QDir &offer) const {
        const QString package = offer.filePath(SrvUpdPackage);
        const QString staged = StagingFolder().filePath(QStringLiteral("incoming.zip"));
        QFile::remove(staged);
        if (!QFile::copy(package, staged))
            SrvUpdRefuse(QStringLiteral("The update package could not be read."));
        try {
            QFile signature(ZOLTAppUpdateSignature::SignatureFileOf(package));
            if (!signature.open(QIODevice::ReadOnly))
                throw EZOLTAppUpdateSignatureError(QStringLiteral("no signature"));
            ZOLTAppUpdateSignature::VerifyFile(
                staged, signature.read(ZOLTAppUpdateSignature::SignatureSize + 1), PublicKeyFile());
        } catch (const EZOLTAppUpdateSignatureError &e) {
            QFile::remove(staged);
            FServer.Log(QStringLiteral("server update refused: %1").arg(e.Message()));
            SrvUpdRefuse(QStringLiteral("The update package is not signed with this "
                                        "installation's key; it was refused and nothing was "
                                        "changed."));
        }
        return staged;
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<TSrvUpdState> FState;
};

} // namespace

void RegisterServerUpdateServices(TLocalServer &server) {
    auto state = std::make_shared<TSrvUpdState>();
    for (const char *name : {"ServerAutoUpdateSvc", "ZOLTServerAutoUpdateSvc"})
        server.RegisterService(QLatin1String(name), [&server, state](TROServerSession &session) {
            return TInterfacePtr<IInterface>(
                NewInterfaced<TServerAutoUpdateService>(server, session, state));
        });
}
