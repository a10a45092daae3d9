/*
 * Feeds generated acknowledgement files to the 999 reader and checks what each one leaves in the
 * database. SetUp puts two batches into BillHist, 7001 with two rows and 7002 with one; Load
 * writes a file and runs the reader on it, and Batches reads the rows back as text for comparison.
 * Batch 7002 is never answered, so its row shows that an acknowledgement touches its own batch
 * alone. Where node and node-x12 are installed, the expected 999 statuses are checked against that
 * library too.
 */
#include "BillingSuite.h"
#include "RemitFixtures.h"

#include "uANSIX12v5010FuncAck.h"
#include "uEDIPlugInManager.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace RemitFixtures;

// Where scripts/setup installs node-x12.
const QString FuncAckNodeModules = QStringLiteral("/opt/kelva-node/node_modules");

bool HaveNodeX12For999() {
    return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() &&
           QFileInfo::exists(FuncAckNodeModules + QStringLiteral("/node-x12/package.json"));
}

// node-x12's reading of the 999: "<batch> <status>" a line.
QString NodeX12Status(const QString &Path) {
    QProcess Node;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("NODE_PATH"), FuncAckNodeModules);
    Node.setProcessEnvironment(Environment);
    Node.start(
        QStringLiteral("node"),
        {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-999-status.js"), Path});
    Node.waitForFinished(30000);
    return QString::fromUtf8(Node.readAllStandardOutput() + Node.readAllStandardError()).trimmed();
}

class FuncAckReader : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        // Deleted first, so that the insert gives these three rows alone, whatever an earlier run
        // left under the two control numbers.
        Exec(QStringLiteral("DELETE FROM BillHist WHERE EDICount IN (7001, 7002)"));
        Exec(QStringLiteral("INSERT INTO BillHist (BillingHistoryID, BillingHistoryType, "
                            "BatchStatus, EDICount) VALUES ('FA7001A', 'E', 'P', 7001), "
                            "('FA7001B', 'E', 'P', 7001), ('FA7002A', 'E', 'P', 7002)"));
        LogInAsAdmin();
    }
    // Returns an empty string on success and the exception's message on failure, so that a test
    // can compare or search the outcome in one expression.
    QString Load(const QString &Text) {
        const QString Path = WriteFile(Dir, QStringLiteral("ack-0306.999"), Text);
        TInterfacePtr<IEDIFuncAck> Reader =
            GetEDIFuncAckIntf(QLatin1String(ANSIX12v5010::FuncAck999EDIID));
        if (!Reader)
            return QStringLiteral("no reader");
        try {
            Reader->ProcessFuncAckFile(Path, QStringLiteral("ack-0306.999"), 0, {});
        } catch (const Exception &Error) {
            return Error.Message();
        }
        return {};
    }
    // One string a row: ID, status, file name and number of stored objects. A row with no
    // acknowledgement reads FA7002A|P||0, because COALESCE blanks the null name and a null
    // FAOBJMANID equals no object's ID.
    static QStringList Batches() {
        return Rows(QStringLiteral(
            "SELECT BillingHistoryID || '|' || BatchStatus || '|' || COALESCE(FAORIGFILENAME, '') "
            "|| '|' || (SELECT COUNT(*) FROM ObjManObjects WHERE ObjManID = FAOBJMANID) FROM "
            "BillHist WHERE EDICount IN (7001, 7002) ORDER BY BillingHistoryID"));
    }
    QTemporaryDir Dir;
};

TEST_F(FuncAckReader, TheStatusOfTheFileGoesOntoEveryRowOfItsBatch) {
    // The second case shows a rejected set deciding the status: with A, R and E under an AK9 of P,
    // the R wins over both the E and the group's P.
    const struct {
        const char *Case;
        QString File;
        const char *Status;
    } Cases[] = {
        {"IK5 A, E, A", Ack999(7001, {"A", "E", "A"}, "E"), "E"},
        {"IK5 A, R, E", Ack999(7001, {"A", "R", "E"}, "P"), "R"},
        {"IK5 M", Ack999(7001, {"M"}, "R"), "R"},
        {"AK9 R over IK5 A", Ack999(7001, {"A"}, "R"), "R"},
        {"only A", Ack999(7001, {"A", "A"}, "A"), "A"},
        {"TA1 alone, TA104 A", AckTA1(7001, "A"), "A"},
        {"TA1 alone, TA104 R", AckTA1(7001, "R"), "R"},
    };
    const bool Oracle = HaveNodeX12For999();
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        // node-x12 reads the 999s (a TA1 outside a group it refuses) to the same status.
        if (Oracle && !QLatin1String(Case.Case).startsWith(u"TA1"))
            EXPECT_EQ(NodeX12Status(WriteFile(Dir, QStringLiteral("oracle.999"), Case.File)),
                      QStringLiteral("7001 %1").arg(QLatin1String(Case.Status)));
        // The cases run on the same rows with no reset between them, so each load must replace the
        // status the one before it wrote.
        ASSERT_EQ(Load(Case.File), QString());
        const QString Row = QStringLiteral("|%1|ack-0306.999|1").arg(QLatin1String(Case.Status));
        EXPECT_EQ(Batches(),
                  (QStringList{QStringLiteral("FA7001A") + Row, QStringLiteral("FA7001B") + Row,
                               QStringLiteral("FA7002A|P||0")}));
    }
}

TEST_F(FuncAckReader, AControlNumberOfNoBatchIsAnErrorAndStoresNothing) {
    const QStringList Before = Batches();
    const int Objects = Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0).toInt();
    EXPECT_TRUE(Load(Ack999(7999, {"A"}, "A")).contains(QStringLiteral("control number 7999")));
    // A failed update leaves no file behind.
    Exec(QStringLiteral("CREATE TRIGGER RefuseAck BEFORE UPDATE ON BillHist BEGIN SELECT "
                        "RAISE(ABORT, 'refused'); END"));
    EXPECT_TRUE(Load(Ack999(7001, {"A"}, "A")).contains(QStringLiteral("refused")));
    // Dropped before the last checks; while it exists, every update of a BillHist row aborts.
    Exec(QStringLiteral("DROP TRIGGER RefuseAck"));
    EXPECT_EQ(Batches(), Before);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0).toInt(), Objects);
}

} // namespace
