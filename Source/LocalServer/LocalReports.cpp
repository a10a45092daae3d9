#include "LocalReports.h"

#include "LocalFileTransfers.h"

#include "Charts/Chart.h"
#include "Report/ReportPages.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Written beside the queue, then queued as the client's own copy and let go.
QString QueueWritten(TLocalFileTransfers &transfers,
                     const std::function<void(const QString &path)> &write) {
    const QString path = QDir(transfers.Folder()).filePath(TLocalFileTransfers::NewFileName());
    struct TRemove {
        QString Path;
        ~TRemove() { QFile::remove(Path); }
    } remove{path};
    write(path);
    return transfers.QueueCopyOf(path);
}

} // namespace

QString QueueReportPages(TLocalFileTransfers &transfers, const TRptDocument &pages) {
    return QueueWritten(transfers,
                        [&pages](const QString &path) { SaveReportPagesToFile(pages, path); });
}

QString QueueChart(TLocalFileTransfers &transfers, const TCustomChart &chart) {
    return QueueWritten(transfers, [&chart](const QString &path) { chart.SaveToFile(path); });
}
