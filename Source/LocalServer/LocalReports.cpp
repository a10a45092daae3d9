#include "LocalReports.h"

#include "LocalFileTransfers.h"

#include "Report/ReportPages.h"

#include <QDir>
#include <QFile>

QString QueueReportPages(TLocalFileTransfers &transfers, const TRptDocument &pages) {
    // Written beside the queue, then queued as the client's own copy and let go.
    const QString path = QDir(transfers.Folder()).filePath(TLocalFileTransfers::NewFileName());
    SaveReportPagesToFile(pages, path);
    struct TRemove {
        QString Path;
        ~TRemove() { QFile::remove(Path); }
    } remove{path};
    return transfers.QueueCopyOf(path);
}
