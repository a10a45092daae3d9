#include "CloudAdminServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"

#include "RO/Envelope.h"
#include "RO/Exceptions.h"

#include <QSqlQuery>
#include <QTcpSocket>

#include <atomic>

namespace {

const QString CloudPermission = QStringLiteral("Administration - Cloud Settings");
const QString CloudSealPrefix = QStringLiteral("KVSEAL1:");
constexpr int CloudTestTimeOut = 5000;

QByteArray CloudSealContext() {
    return QByteArrayLiteral("CloudSettings password");
}

// Whether the last test of this run got through.
std::atomic<bool> &CloudConnected() {
    static std::atomic<bool> Connected{false};
    return Connected;
}

class TCloudAdminService : public TCloudAdminSvc_ServiceImpl {
public:
    TCloudAdminService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TCloudSettings> GetCloudSettings() override {
        Require(QStringLiteral("Reading the cloud settings"));
        auto result = std::make_unique<TCloudSettings>();
        QSqlQuery q = Stored();
        if (q.next()) {
            result->SetHost(q.value(0).toString());
            result->SetPort(q.value(1).toInt());
            result->SetCustomerID(q.value(2).toString());
            result->SetVerificationID(q.value(3).toString());
        }
        // The password stays here: an empty one means "unchanged" on the way back.
        return result;
    }

    void SetCloudSettings(TCloudSettings *Settings) override {
        Require(QStringLiteral("Changing the cloud settings"));
        if (!Settings)
            throw EROException(QStringLiteral("No cloud settings were sent"));
        const QString host = Settings->Host().trimmed();
        if (host.size() > 50)
            throw EROException(QStringLiteral("The cloud host may be at most 50 characters"));
        if (Settings->Port() < 0 || Settings->Port() > 65535)
            throw EROException(QStringLiteral("The cloud port must be between 0 and 65535"));
        if (Settings->CustomerID().size() > 32 || Settings->VerificationID().size() > 32)
            throw EROException(
                QStringLiteral("The customer and verification IDs may be at most 32 characters"));
        if (Settings->Password().size() > 50)
            throw EROException(QStringLiteral("The cloud password may be at most 50 characters"));
        QSqlDatabase db = FServer.Database().Database();
        TLocalTransaction transaction(db);
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO CloudSettings (CLOUDSETTINGSID, HOST, PORT, "
                                   "CUSTOMERID, VERIFICATIONID) VALUES (1, ?, ?, ?, ?) ON "
                                   "CONFLICT (CLOUDSETTINGSID) DO UPDATE SET HOST = excluded.HOST, "
                                   "PORT = excluded.PORT, CUSTOMERID = excluded.CUSTOMERID, "
                                   "VERIFICATIONID = excluded.VERIFICATIONID"),
                    {host, host.isEmpty() ? 0 : Settings->Port(), Settings->CustomerID(),
                     Settings->VerificationID()});
        if (!Settings->Password().isEmpty())
            LocalSqlRun(db,
                        QStringLiteral("UPDATE CloudSettings SET PASSWORD = ? WHERE "
                                       "CLOUDSETTINGSID = 1"),
                        {Seal(Settings->Password())});
        transaction.Commit();
        FServer.Log(QStringLiteral("cloud settings stored"));
    }

    bool IsConnected() override {
        Require(QStringLiteral("Asking for the cloud connection"));
        return CloudConnected();
    }

    bool TestConnection(QString &Msgs) override {
        Require(QStringLiteral("Testing the cloud connection"));
        QSqlQuery q = Stored();
        const QString host = q.next() ? q.value(0).toString() : QString();
        const int port = host.isEmpty() ? 0 : q.value(1).toInt();
        q.finish();
        if (host.isEmpty() || port <= 0) {
            CloudConnected() = false;
            Msgs = QStringLiteral("This server has no default cloud service: enter the host and "
                                  "port of the cloud service.");
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(host, quint16(port));
        const bool connected = socket.waitForConnected(CloudTestTimeOut);
        CloudConnected() = connected;
        if (!connected) {
            Msgs = QStringLiteral("The cloud service at %1:%2 could not be reached: %3")
                       .arg(host)
                       .arg(port)
                       .arg(socket.errorString());
            return false;
        }
        socket.abort();
        return true;
    }

private:
    void Require(const QString &what) const {
        GroupPermissions::RequireAdministrativeRight(FServer, FSession, CloudPermission,
                                                     CloudPermission, what);
    }

    QSqlQuery Stored() const {
        return LocalSqlRun(FServer.Database().Database(),
                           QStringLiteral("SELECT HOST, PORT, CUSTOMERID, VERIFICATIONID FROM "
                                          "CloudSettings WHERE CLOUDSETTINGSID = 1"));
    }

    QString Seal(const QString &password) const {
        const QByteArray key = FServer.Database().Secret(QStringLiteral("CloudPasswordKey"));
        return CloudSealPrefix +
               QString::fromLatin1(
                   ROCrypto::Seal(key, CloudSealContext(), password.toUtf8()).toBase64());
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

void RegisterCloudAdminServices(TLocalServer &server) {
    server.RegisterService(QStringLiteral("CloudAdminSvc"), [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TCloudAdminService>(server, session));
    });
}
