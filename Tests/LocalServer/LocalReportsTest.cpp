// Report pages the server queues reach the client as the page file its preview reads.

#include "LocalFileTransfers.h"
#include "LocalReports.h"

#include "Report/frxClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LocalReports, QueuedPagesDownloadAsThePageFileTheClientReads) {
    QTemporaryDir dir;
    TLocalFileTransfers transfers(dir.filePath("db-files"));
    TRptDocument pages;
    pages.Title = QStringLiteral("Fax Transmission Verification");
    for (int p = 1; p <= 3; ++p) {
        TRptPage page;
        TRptItem text;
        text.Text = QStringLiteral("Page %1").arg(p);
        text.Left = text.Top = 500;
        text.Width = 2000;
        text.Height = 160;
        page.Items.append(text);
        pages.Pages.append(page);
    }
    const QString fileID = QueueReportPages(transfers, pages);
    EXPECT_EQ(transfers.QueuedCount(), 1);
    EXPECT_EQ(QDir(transfers.Folder()).entryList(QDir::Files), QStringList())
        << "only the queue keeps the file";

    const qint64 size = transfers.BeginDownload(QStringLiteral("session"), fileID);
    QByteArray bytes;
    for (qint32 chunk = 1;; ++chunk) {
        const QByteArray part = transfers.DownloadChunk(fileID, chunk);
        if (part.isEmpty())
            break;
        bytes += part;
    }
    transfers.FinishDownload(fileID);
    EXPECT_EQ(bytes.size(), size);
    const QString downloaded = dir.filePath("report.rpt");
    QFile file(downloaded);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    TfrxPreviewPages preview;
    preview.LoadFromFile(downloaded);
    EXPECT_EQ(preview.Document(), pages);
    EXPECT_EQ(preview.Count(), 3);
}
