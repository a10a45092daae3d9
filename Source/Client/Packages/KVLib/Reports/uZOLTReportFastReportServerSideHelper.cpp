/*
 * Brings a report generated on the server to the printer or the preview: it gets the file's ID
 * from the consumer, downloads the file and hands it to a new factory. An empty ID or an empty
 * local path ends the run without showing anything. Responsibility for the temporary file passes
 * on with the factory's Print call.
 */
#include "uZOLTReportFastReportServerSideHelper.h"

#include "uZOLTFileTransferHelpers.h"
#include "uZOLTPreviewFastReport.h"
#include "uZOLTSearchInclude.h"

#include "ZOLTServerReportLib_Intf.h"

#include "RTL/SysUtils.h"

#include <QFile>

#include <memory>

TZOLTReportFastReportServerSideHelper::TZOLTReportFastReportServerSideHelper() = default;

TZOLTReportFastReportServerSideHelper::~TZOLTReportFastReportServerSideHelper() = default;

void TZOLTReportFastReportServerSideHelper::GeneratePullAndPrint(
    IZOLTReportFastReportServerSideHelperConsumer *Consumer, bool Preview) {
    Q_ASSERT(Consumer);
    if (!Consumer)
        throw Exception(QStringLiteral("A server-side report needs its window"));
    const TZOLTSearchWaitCursor Hourglass;
    QString FileID;
    try {
        Consumer->GetReportFromServer(FileID);
    } catch (const EZOLTReportEmpty &) {
        // The consumer may have set the ID before it raised; clearing it makes sure the download
        // below is skipped.
        FileID.clear();
        Consumer->ReportEmpty();
    }
    if (!FileID.isEmpty())
        PullAndPrint(FileID, Preview);
}

void TZOLTReportFastReportServerSideHelper::PullAndPrint(const QString &FileID, bool Preview) {
    Q_ASSERT(!FileID.isEmpty());
    if (FileID.isEmpty())
        throw Exception(QStringLiteral("A server-side report needs the ID of its file"));
    QString LocalFile;
    {
        // The block frees the transfer helper before anything is shown.
        const std::unique_ptr<TZOLTServerToClientFileTransferQueueSvcHelper> Transfer(
            NeedFileTransferHelper());
        if (!Transfer->GetFileToPrivateTempFile(FileID, LocalFile))
            LocalFile.clear();
    }
    if (LocalFile.isEmpty())
        return;
    // Until the factory has it, the download is ours to delete; the factory deletes it also
    // when it cannot show it.
    TZOLTPreviewFastReportFactory *Factory = nullptr;
    try {
        Factory = NeedPreviewFactory();
        if (!Factory)
            throw EAssertionFailed(QStringLiteral("NeedPreviewFactory gave no factory"));
    } catch (...) {
        QFile::remove(LocalFile);
        throw;
    }
    // Set before Print, which may already send the pages to the printer. The factory frees itself,
    // so nothing here touches it after Print.
    Factory->OnPagesPrinted = OnPagesPrinted;
    Factory->Print(Preview, LocalFile, true);
}
