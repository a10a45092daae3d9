/*
 * Queues report pages and charts in the same way: QueueWritten gets a function that saves the
 * document to the path it names.
 */
#include "LocalReports.h"

#include "LocalFileTransfers.h"

#include "Charts/Chart.h"
#include "Report/ReportPages.h"

QString QueueReportPages(TLocalFileTransfers &transfers, const TRptDocument &pages) {
    return transfers.QueueWritten(
        [&pages](const QString &path) { SaveReportPagesToFile(pages, path); });
}

QString QueueChart(TLocalFileTransfers &transfers, const TCustomChart &chart) {
    return transfers.QueueWritten([&chart](const QString &path) { chart.SaveToFile(path); });
}
