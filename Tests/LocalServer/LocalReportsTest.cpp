// Report pages and charts the server queues reach the client as the files its previews read;
// the graph operations bind their statements and build the chart of the rows.

#include "LocalDatabase.h"
#include "LocalFileTransfers.h"
#include "LocalReports.h"
#include "LocalSql.h"
#include "ReportServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "Charts/Chart.h"
#include "RO/Exceptions.h"
#include "Report/frxClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a client pulls of a queued file, written where it can be read.
QString Downloaded(TLocalFileTransfers &transfers, const QString &fileID, const QString &path) {
    // The size announced at the start does not steer the loop; it is compared with the bytes
    // received at the end, so a lost or repeated chunk shows up.
    const qint64 size = transfers.BeginDownload(QStringLiteral("session"), fileID);
    QByteArray bytes;
    // Chunks are counted from 1, and the first empty one marks the end of the file.
    for (qint32 chunk = 1;; ++chunk) {
        const QByteArray part = transfers.DownloadChunk(fileID, chunk);
        if (part.isEmpty())
            break;
        bytes += part;
    }
    transfers.FinishDownload(fileID);
    EXPECT_EQ(bytes.size(), size);
    // The file is a local object, so its destructor flushes and closes it before the caller opens
    // the returned path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(LocalReports, QueuedPagesDownloadAsThePageFileTheClientReads) {
    QTemporaryDir dir;
    TLocalFileTransfers transfers(dir.filePath("db-files"));
    TRptDocument pages;
    pages.Title = QStringLiteral("Fax Transmission Verification");
    // Each page carries its own number in its text, so pages that were lost, doubled or swapped
    // make the documents differ.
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

    TfrxPreviewPages preview;
    preview.LoadFromFile(Downloaded(transfers, fileID, dir.filePath("report.rpt")));
    // Compares the whole document after the round trip through queue, chunks and file, not just
    // its page count.
    EXPECT_EQ(preview.Document(), pages);
    EXPECT_EQ(preview.Count(), 3);
}

// The exports queue what they wrote; the file written beside the queue goes either way.
TEST(LocalReports, QueuedBytesLeaveNoFileBesideTheQueueEvenWhenWritingFails) {
    QTemporaryDir dir;
    TLocalFileTransfers transfers(dir.filePath("db-files"));
    // The umlaut takes two bytes in UTF-8: 23 characters become 24 bytes, so a length counted in
    // characters would cut the content short.
    const QByteArray xml = QStringLiteral("<Export>Müller</Export>").toUtf8();
    const QString fileID = transfers.QueueBytes(xml, QStringLiteral("not written"));
    EXPECT_EQ(QDir(transfers.Folder()).entryList(QDir::Files), QStringList());
    QFile got(Downloaded(transfers, fileID, dir.filePath("export.xml")));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), xml);

    // Filled in by the callback, because the queue chooses the path and the test learns it only
    // there.
    QString written;
    EXPECT_THROW(transfers.QueueWritten([&](const QString &path) {
        written = path;
        QFile part(path);
        // A failed ASSERT returns from the lambda alone; nothing is thrown then, and the
        // surrounding EXPECT_THROW fails as well.
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("half");
        // Closed before the throw, so that a part file with content really is on disk when the
        // writing fails.
        part.close();
        throw EROException(QStringLiteral("The export could not be written."));
    }),
                 EROException);
    // Without this the next check could pass for the wrong reason: no file exists under an empty
    // path either.
    EXPECT_FALSE(written.isEmpty());
    EXPECT_FALSE(QFile::exists(written)) << "a failed export leaves no part behind";
    EXPECT_EQ(transfers.QueuedCount(), 0);
}

// Runs one graph operation first without and then with patients, reading the stored chart back as
// a client would; an unknown graph name comes last.
TEST(LocalGraphs, ThePatientsBySexGraphIsQueuedAsAStoredChartOrFindsNoData) {
    QTemporaryDir dir;
    TLocalDatabase database;
    database.Open(dir.filePath("graphs.db"));
    const QSqlDatabase db = database.Database();
    // Shared with the graph operations, so the test can count and download what they queue.
    const auto transfers = std::make_shared<TLocalFileTransfers>(dir.filePath("db-files"));
    TLocalGraphOperations graphs(transfers);
    RegisterCoreGraphOperations(graphs);
    TPatientSexGraphOptions options;
    // Empties the table first, so the run finds no rows whatever a new database starts with; an
    // empty report must raise and queue nothing.
    LocalSqlRun(db, QStringLiteral("DELETE FROM Patients"));
    EXPECT_THROW(graphs.Run(QStringLiteral("PatientSexGraph"), db, options), EZOLTReportEmpty);
    EXPECT_EQ(transfers->QueuedCount(), 0);

    // The increment comes before the use, so the patients get the IDs 901 to 904. The last one's
    // invalid QVariant is bound as NULL.
    int id = 900;
    for (const QVariant &sex : {QVariant("F"), QVariant("M"), QVariant("F"), QVariant()})
        LocalSqlRun(
            db, QStringLiteral("INSERT INTO Patients (PatientID, LastName, Sex) VALUES (?, ?, ?)"),
            {++id, QStringLiteral("Ölund"), sex});
    const QString fileID = graphs.Run(QStringLiteral("PatientSexGraph"), db, options);
    EXPECT_EQ(transfers->QueuedCount(), 1);
    TCustomChart chart;
    chart.LoadFromFile(Downloaded(*transfers, fileID, dir.filePath("graph.kvc")));
    EXPECT_EQ(chart.TitleText(), QStringLiteral("Patients by Sex"));
    ASSERT_EQ(chart.Series.size(), 1u);
    QStringList slices;
    for (const TChartPoint &point : chart.Series[0].Points)
        slices << QStringLiteral("%1 %2").arg(point.Label).arg(point.Y);
    // The rows F, M, F and NULL give three slices: NULL is counted as Unknown instead of being
    // dropped, and the order of the slices is checked along with their counts.
    EXPECT_EQ(slices, QStringList({"Unknown 1", "Female 2", "Male 1"}));

    // Caught by hand because the message matters too; ADD_FAILURE reports a call that returns
    // without raising.
    try {
        graphs.Run(QStringLiteral("NoSuchGraph"), db, options);
        ADD_FAILURE() << "answered";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The report NoSuchGraph is not available on this server yet"));
    }
}
