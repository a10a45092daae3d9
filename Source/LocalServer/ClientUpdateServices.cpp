#include "ClientUpdateServices.h"

#include "LocalFileTransfers.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerClientUpdateLib_Intf.h"

#include "uZOLTAppUpdateInclude.h"
#include "uZOLTAppUpdateSignature.h"

#include "RO/Exceptions.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVersionNumber>

namespace {

const QString UpdateFolderSetting = QStringLiteral("ClientUpdateFolder");
const QString ApplicationPackage = QStringLiteral("application.zip");
const QString UpdaterPackage = QStringLiteral("updater.zip");

// What the server reads of a manifest: the application's version and the updater's files.
struct TUpdManifest {
    QVersionNumber AppVersion;
    struct TFile {
        QVersionNumber Version;
        QString Timestamp;
    };
    // By file name, compared without regard to case.
    QHash<QString, TFile> UpdaterFiles;
};

QString ChildText(const QDomElement &parent, const QString &name) {
    return parent.firstChildElement(name).text().trimmed();
}

// The workstation's manifest arrives as text, the offered one is read as the file's bytes.
template <class TText> TUpdManifest ParseManifest(const TText &xml, const char *whose) {
    QDomDocument doc;
    if (!doc.setContent(xml))
        throw EROException(
            QStringLiteral("The %1 manifest could not be read").arg(QLatin1String(whose)));
    const auto &names = AppUpdateConsts.Manifest.XML;
    const QDomElement root = doc.documentElement();
    TUpdManifest manifest;
    manifest.AppVersion = QVersionNumber::fromString(ChildText(root, names.AppVersion));
    const auto &file = names.Updater.UpdateFile;
    for (QDomElement e =
             root.firstChildElement(names.Updater.RootName).firstChildElement(file.RootName);
         !e.isNull(); e = e.nextSiblingElement(file.RootName)) {
        const QString fileName = e.attribute(file.Attributes.FileName).trimmed();
        if (fileName.isEmpty())
            continue;
        TUpdManifest::TFile entry;
        entry.Version = QVersionNumber::fromString(ChildText(e, file.Version));
        entry.Timestamp = ChildText(e, file.Timestamp);
        manifest.UpdaterFiles.insert(fileName.toLower(), entry);
    }
    return manifest;
}

bool IsNewer(const TUpdManifest::TFile &offered, const TUpdManifest::TFile &installed) {
    const int order = QVersionNumber::compare(offered.Version, installed.Version);
    return order > 0 || (order == 0 && offered.Timestamp > installed.Timestamp);
}

class TClientUpdateService : public TClientUpdateSvc_ServiceImpl {
public:
    TClientUpdateService(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers)
        : FServer(server)
        , FTransfers(std::move(transfers)) {}

    bool UpdateToProduct(const QString &AppID, const QString &AppManifestXML,
                         QString &FileID) override {
        const QDir folder = UpdateFolder();
        const TUpdManifest offered = OfferedManifest(folder);
        const TUpdManifest installed = ParseManifest(AppManifestXML, "workstation's");
        const bool newer = QVersionNumber::compare(offered.AppVersion, installed.AppVersion) > 0;
        return Offer(folder, ApplicationPackage, newer, AppID, FileID);
    }

    bool UpdateToServiceUpdater(const QString &AppID, const QString &AppManifestXML,
                                QString &FileID) override {
        const QDir folder = UpdateFolder();
        const TUpdManifest offered = OfferedManifest(folder);
        const TUpdManifest installed = ParseManifest(AppManifestXML, "workstation's");
        bool newer = false;
        for (auto it = offered.UpdaterFiles.cbegin(); it != offered.UpdaterFiles.cend(); ++it) {
            const auto have = installed.UpdaterFiles.constFind(it.key());
            if (have == installed.UpdaterFiles.cend() || IsNewer(it.value(), have.value()))
                newer = true;
        }
        return Offer(folder, UpdaterPackage, newer, AppID, FileID);
    }

private:
    QDir UpdateFolder() const {
        QSqlQuery q = LocalSqlRun(FServer.Database().Database(),
                                  QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = ?"),
                                  {UpdateFolderSetting});
        const QString path = q.next() ? q.value(0).toString().trimmed() : QString();
        if (path.isEmpty() || !QFileInfo(path).isDir())
            throw EZOLTClientUpdateUnavailable(
                QStringLiteral("Client updates are not available on this server"));
        return QDir(path);
    }

    static TUpdManifest OfferedManifest(const QDir &folder) {
        QFile file(folder.filePath(AppUpdateConsts.Manifest.FileName));
        if (!file.open(QIODevice::ReadOnly))
            throw EZOLTClientUpdateUnavailable(
                QStringLiteral("Client updates are not available on this server"));
        return ParseManifest(file.readAll(), "offered");
    }

    bool Offer(const QDir &folder, const QString &package, bool newer, const QString &appID,
               QString &fileID) {
        fileID.clear();
        const QString path = folder.filePath(package);
        if (!newer || !QFileInfo(path).isFile())
            return false;
        const QString signature = ZOLTAppUpdateSignature::SignatureFileOf(path);
        const QString packageID = FTransfers->QueueCopyOf(path);
        fileID = QFileInfo(signature).isFile()
                     ? JoinUpdateFileIDs(packageID, FTransfers->QueueCopyOf(signature))
                     : packageID;
        FServer.Log(
            QStringLiteral("update %1 offered to %2").arg(package, appID.left(40).simplified()));
        return true;
    }

    TLocalServer &FServer;
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

} // namespace

void RegisterClientUpdateServices(TLocalServer &server,
                                  std::shared_ptr<TLocalFileTransfers> transfers) {
    for (const char *name : {"ClientUpdateSvc", "ZOLTClientUpdateSvc"})
        server.RegisterService(QLatin1String(name), [&server, transfers](TROServerSession &) {
            return TInterfacePtr<IInterface>(
                NewInterfaced<TClientUpdateService>(server, transfers));
        });
}
