/*
 * Counts the non-blank lines of an uploaded file in a cancellable long process and keeps a row in
 * ImportRuns for each run it starts. StartImportItems checks the right, turns the file ID into a
 * path and inserts the run's row before it hands the work to StartLongProcess, whose process ID
 * goes back to the client. The process body then reads the file, reports progress and closes that
 * same row with an end time, a count and a status.
 */
#include "ImportServices.h"

#include "GroupPermissions.h"
#include "LocalFileTransfers.h"
#include "LocalLongProcesses.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QFile>
#include <QSqlQuery>

namespace {

const QString ImportPermission = QStringLiteral("Import");

class TImportService final : public TImportSvc_ServiceImpl {
public:
    TImportService(TLocalServer &server, TROServerSession &session,
                   std::shared_ptr<TLocalFileTransfers> transfers)
        : FServer(server)
        , FSession(session)
        , FTransfers(std::move(transfers)) {}

    void StartImportItems(const QString &FileID, QString &LongProcessID) override {
        const TLoginSessionUser user = GroupPermissions::RequireAdministrativeRight(
            FServer, FSession, ImportPermission, ImportPermission, QStringLiteral("An import"));
        if (FileID.trimmed().isEmpty())
            throw EROException(QStringLiteral("No import file was sent to the server"));
        const QString path = FTransfers->UploadedFile(FileID.trimmed());
        QSqlDatabase db = FServer.Database().Database();
        const qint64 run =
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO ImportRuns (STARTEDAT, USERNAME, FILEBYTES) "
                                       "VALUES (?, ?, ?)"),
                        {double(Now().Value()), user.UserName, QFile(path).size()})
                .lastInsertId()
                .toLongLong();

        // The body below takes the server through this local reference and the path and run ID by
        // value, so it does not depend on how long the service object lives.
        TLocalServer &server = FServer;
        LongProcessID = StartLongProcess(
            server, QStringLiteral("Import"), user.UserName, true,
            [&server, path, run](TLocalLongProcess &process) {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    throw Exception(QStringLiteral("The import file could not be read"));
                // Keeps the divisor of the percentage above zero. The division is done in 64 bits
                // and narrowed afterwards: position 512 of 2048 bytes gives 512 * 100 / 2048 = 25.
                const qint64 size = qMax<qint64>(1, file.size());
                process.Progress(0, QStringLiteral("Reading import file..."));
                int items = 0;
                bool cancelled = false;
                while (!file.atEnd()) {
                    // Cancellation is looked at between lines, so the count reached so far still
                    // goes into ITEMCOUNT.
                    if (process.Cancelled()) {
                        cancelled = true;
                        break;
                    }
                    // One read takes at most 1 MiB, which bounds the memory used on a file without
                    // line breaks. Trimming drops the line ending too, so a line of spaces counts
                    // as blank.
                    if (!file.readLine(1 << 20).trimmed().isEmpty())
                        ++items;
                    process.Progress(int(file.pos() * 100 / size),
                                     QStringLiteral("Importing items..."));
                }
                LocalSqlRun(server.Database().Database(),
                            QStringLiteral("UPDATE ImportRuns SET FINISHEDAT = ?, ITEMCOUNT = ?, "
                                           "STATUS = ? WHERE IMPORTRUNID = ?"),
                            {double(Now().Value()), items,
                             cancelled ? QStringLiteral("X") : QStringLiteral("C"), run});
                return cancelled ? QStringLiteral("Canceled")
                                 : QStringLiteral("%1 items imported.").arg(items);
            });
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

} // namespace

void RegisterImportServices(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers) {
    // Both names create the same class. The factory's copy of the shared pointer keeps the file
    // storage alive as long as the factory itself.
    for (const char *name : {"ImportSvc", "ZOLTImportSvc"})
        server.RegisterService(QLatin1String(name),
                               [&server, transfers](TROServerSession &session) {
                                   return TInterfacePtr<IInterface>(
                                       NewInterfaced<TImportService>(server, session, transfers));
                               });
}
