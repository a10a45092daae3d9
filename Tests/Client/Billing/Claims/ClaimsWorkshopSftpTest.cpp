// The whole road with the mouse: the Claims Workshop sends the demo practice's electronic claim
// with the profile's stored script over SFTP to a loopback sshd, which holds a 999 and an 835
// the test placed; the run fetches and reads both. The upload is the 837 writer's file (the
// copy kept with the batch), and two readers of other implementations parse it.

#include "BillingSuite.h"
#include "RemitFixtures.h"

#include "uClaimsMain.h"
#include "uClaimsScriptEngine.h"
#include "uClaimsTransfer.h"
#include "uEDIStoredFiles.h"
#include "uEDITransaction.h"
#include "uEDITransactionRun.h"
#include "uSubmitClaims.h"

#include "uBillingNeighbourWindows.h"
#include "uZOLTGlobals.h"

#include "KelButton.h"
#include "LoopbackSshd.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Net/NetSftp.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace RemitFixtures;

// Doubles single quotes so the text can stand inside a quoted SQL literal: 'inbox' comes out as
// ''inbox''. The replacement works on a copy, because replace changes its string in place and Text
// is const.
QString SqlQuoted(const QString &Text) {
    return QString(Text).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// What another implementation's X12 reader makes of the file: its exit code and output.
QString ParseWith(const QString &Program, const QStringList &Args, const QString &NodePath = {}) {
    QProcess P;
    // The child's environment starts as a copy of this process's own, so PATH and the rest survive
    // and NODE_PATH is added. With no NodePath the process simply inherits the environment.
    if (!NodePath.isEmpty()) {
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert(QStringLiteral("NODE_PATH"), NodePath);
        P.setProcessEnvironment(Environment);
    }
    P.start(Program, Args);
    P.waitForFinished(30000);
    // The exit code comes first, then a space, then standard output followed by standard error.
    // The trimming covers the output part alone, so a silent success still gives "0 " and callers
    // can test that prefix.
    return QStringLiteral("%1 ").arg(P.exitCode()) +
           QString::fromUtf8(P.readAllStandardOutput() + P.readAllStandardError()).trimmed();
}

// Gives the test an sshd on this machine whose remote folder lies in a temporary directory, and
// puts the claim, batch and remittance rows into a known state before the run.
class ClaimsWorkshopSftp : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        ASSERT_TRUE(Temp.isValid());
        // Without sshd the test is skipped, not failed. Googletest still calls TearDown after a
        // skip in SetUp, so TearDown has to cope with a server that was not started.
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/sshd")))
            GTEST_SKIP() << "no sshd";
        Home = Temp.filePath(QStringLiteral("remote"));
        QDir().mkpath(Home + QStringLiteral("/inbox"));
        ASSERT_TRUE(AuthorizeNewUserKey(Temp.path()));
        // The port is settled before the server starts because two sides need the same number:
        // sshd listens on it, and the test writes it into the profile's PORT token.
        Port = FreePort();
        const QString HostKey = Temp.filePath(QStringLiteral("host_ed25519"));
        ASSERT_TRUE(SshKeyGen(HostKey));
        // The starter answers with an error text, and an empty one means that the server is up.
        const QString Error = StartLoopbackSshd(Server, Temp.path(), Port, HostKey);
        ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
        // Claim 1103 must be ready ('R') for the run to have something to send. Old batches of
        // profile 2 go, because the test expects exactly one BillHist row for it.
        Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID = 1103"));
        Exec(QStringLiteral("DELETE FROM BillHist WHERE ClaimProfileID = 2"));
        // The test compares the whole content of Remits with a single row, so remittance rows left
        // by earlier tests would break it.
        for (const char *Table : {"ResponseFileHashes", "RemitsLR", "RemitsAdj", "REMITCR",
                                  "RemitsLI", "RemitsCL", "Remits"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(Table)));
        Exec(QStringLiteral("UPDATE Doctors SET NPINUMBER = '1467503221' WHERE DoctorID = 2"));
    }
    void TearDown() override {
        // The server is stopped and waited for here, while its folder still exists; Temp removes
        // that folder later, when the fixture is destroyed.
        Server.terminate();
        Server.waitForFinished();
        // The list holds QPointers, so a form that has meanwhile been freed reads as null and is
        // passed over. The workshop goes before the main window is closed.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && dynamic_cast<TfrmClaimsMain *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }
    // Writes a file into the server's inbox, one byte per character. A failed ASSERT here leaves
    // this helper but not the calling test, which would go on without the file.
    void Place(const QString &Name, const QString &Text) {
        QFile File(Home + QStringLiteral("/inbox/") + Name);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Text.toLatin1());
    }
    // Predicts the EDICount of the next batch: the counter's last value plus one, so 41 gives 42.
    // With no counter row the empty text converts to 0 and the answer is 1.
    static int NextEDICount() {
        return Rows(QStringLiteral("SELECT LastValue FROM AutonumberCounters WHERE FieldName = "
                                   "'EDICOUNT' AND TableName = ''"))
                   .value(0)
                   .toInt() +
               1;
    }
    // Yields the stored file's bytes, or the word "none" if it cannot be read, so a failed read
    // shows up as a plain mismatch in the comparison.
    static QByteArray StoredObject(const QString &ObjManID) {
        QByteArray Bytes;
        return ReadStoredEDIFile(ObjManID, Bytes) ? Bytes : QByteArray("none");
    }

    // Declared before Server and therefore destroyed after it, so the folder outlives the process
    // object that uses it.
    QTemporaryDir Temp;
    QString Home;
    QProcess Server;
    int Port = 0;
};

} // namespace

TEST_F(ClaimsWorkshopSftp, TheDemoClaimGoesOutAndItsAnswersComeIn) {
    // Has to be read before the run, which uses up the number. The 999 placed below must quote it,
    // and the batch row and the ISA segment are checked against it later.
    const int Batch = NextEDICount();
    Place(QStringLiteral("ack.999"), Ack999(Batch, {QStringLiteral("A")}, QStringLiteral("A")));
    Place(QStringLiteral("era.835"), Demo835());
    const QString User = qEnvironmentVariable("USER", QStringLiteral("root"));
    // The demo profile's writer and parameters, the day's file name, and a script that sends and
    // fetches.
    const QString Script = QStringLiteral(
        "begin\n"
        "  if SFTP.ConnectWithPort('127.0.0.1', '{USER}', '{PWD}', {PORT}) then begin\n"
        "    SFTP.ChDir('{HOME}', false);\n"
        "    if CLAIMFILE.Available then\n"
        "      if SFTP.Put(CLAIMFILE.Filename) then\n"
        "        CLAIMFILE.SentSuccessfully;\n"
        "    SFTP.ChDir('inbox', true);\n"
        "    if SFTP.Get('ack.999', SYSTEM.TempPath) then\n"
        "      FUNCACKS.Add(SYSTEM.TempPath + 'ack.999');\n"
        "    if SFTP.Get('era.835', SYSTEM.TempPath) then\n"
        "      REMITS.Add(SYSTEM.TempPath + 'era.835');\n"
        "    SFTP.Disconnect;\n"
        "  end else\n"
        "    LOG.Error('Could not connect');\n"
        "end.");
    // The file name pattern gets a '#', which the run replaces with the day's submission number.
    // That number is set to 3 and its date to today in local time, so this run sends CLM3.837. The
    // token values fill the script's {USER}, {PWD}, {PORT} and {HOME}. Both long texts go in
    // through one arg call, so a percent sign in the first cannot be taken for a place marker.
    Exec(QStringLiteral("UPDATE ClmProfl SET CLAIMPARAMS = replace(CLAIMPARAMS, "
                        "'FILENAME=claims.837', 'FILENAME=CLM#.837'), COMMSCRIPT = '%1', "
                        "COMMTOKENVALS = '%2', DAYSUBMISSIONNUMBER = 3, SUBMISSIONDAYDATE = "
                        "CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) WHERE "
                        "CLAIMPROFILEID = 2")
             .arg(SqlQuoted(Script),
                  SqlQuoted(QStringLiteral("USER=%1\r\nPWD=unused\r\nPORT=%2\r\nHOME=%3")
                                .arg(User)
                                .arg(Port)
                                .arg(Home))));
    LogInAsAdmin();
    OpenMainWindow();
    Guarded([] {
        TInterfacePtr<IZOLTPlugInItemIntf> Item =
            BillingNeighbourWindows().Create(QStringLiteral("2E52A947215F49359C36C8057DAEBEB6"));
        // An item without the execute interface is passed over quietly; the null check on Workshop
        // below then reports that no window came up.
        if (auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get()))
            Run->Execute(QString());
    });
    Application().ProcessMessages();
    TfrmClaimsMain *Workshop = Last<TfrmClaimsMain>();
    ASSERT_NE(Workshop, nullptr);
    TfrmSubmitClaims *List = Workshop->SubmitClaims();
    ASSERT_NE(List, nullptr);
    // The electronic profile's row, clicked.
    for (int Row = 0; Row < List->cdsProfiles->RecordCount(); ++Row) {
        // Moving the grid's focus also moves the dataset's current record, which the next line
        // reads. Leaving the loop at profile 2 keeps that row focused for the actions.
        List->grdProfiles->SetFocusedRow(Row);
        if (List->cdsProfiles->FieldByName(QStringLiteral("CLAIMPROFILEID"))->AsInteger() == 2)
            break;
    }
    // Called directly so that the actions reflect the newly focused row at once, before the
    // visibility check.
    List->UpdateActions();
    ASSERT_TRUE(List->actStartEDI->isVisible());

    // The dialog: Start clicked, then Close once the run is over.
    QStringList Shown;
    // Two flags guard the timer callback. Started keeps a tick that arrives during the run from
    // clicking Start again; Closed makes ticks after the end do nothing.
    bool Started = false, Closed = false;
    QString KnownHosts = Temp.filePath(QStringLiteral("known_hosts"));
    QString Identity = Temp.filePath(QStringLiteral("user_key"));
    QTimer Driver;
    // The click that opens the dialog does not return until the dialog closes, so the dialog is
    // driven from a timer started beforehand. While another window or none is modal, the cast
    // gives null and the next tick tries again.
    QObject::connect(&Driver, &QTimer::timeout, [&] {
        auto *Dialog = qobject_cast<TfrmEDITransaction *>(QApplication::activeModalWidget());
        if (!Dialog || Closed)
            return;
        if (!Started) {
            Started = true;
            EXPECT_TRUE(Dialog->chkTransmit->isChecked());
            // The hook must be in place before Start is clicked. It refers to locals of this test,
            // which is sound because the run is over before the test returns.
            Dialog->OnPrepareRun = [&](TEDITransactionRun &Run) {
                Run.QuarantinePath = Temp.filePath(QStringLiteral("quarantine"));
                Run.PrepareEngine = [&](TdatClaimsScriptEngine &Engine) {
                    Engine.TransferHost().KnownHostsFile = KnownHosts;
                    // The server's host key was generated in SetUp, so no known_hosts entry exists
                    // for it; the callback accepts it without asking anybody.
                    Engine.TransferHost().ConfirmHostKey = [](const QString &, int,
                                                              const QString &) { return true; };
                    Engine.Sftp().Client().SetIdentityFile(Identity);
                };
            };
            QTest::mouseClick(Dialog->btnStart, Qt::LeftButton);
            // By the time the click on Start returns the run has ended, so the message list is
            // complete. It is read before Close is clicked.
            for (int i = 0; i < Dialog->lvMessages->topLevelItemCount(); ++i)
                Shown << Dialog->lvMessages->topLevelItem(i)->text(0);
            Dialog->grab().save(QCoreApplication::applicationDirPath() +
                                QStringLiteral("/EDITransactionRun.png"));
            // Set before the click, so a tick that fires while the dialog is closing leaves it
            // alone.
            Closed = true;
            QTest::mouseClick(Dialog->btnClose, Qt::LeftButton);
        }
    });
    Driver.start(20);
    QTest::mouseClick(
        qobject_cast<QToolButton *>(List->tbrMain->widgetForAction(List->actStartEDI)),
        Qt::LeftButton);
    Driver.stop();
    Application().ProcessMessages();
    // Still false if the dialog did not appear or was not closed; the caught messages then say
    // why.
    ASSERT_TRUE(Closed) << Caught.Messages.join(u' ').toStdString();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(), QStringLiteral("EDI transaction complete."))
        << Shown.join(u'\n').toStdString();

    // The upload: today's third file, the writer's, as kept with the batch.
    QFile Upload(Home + QStringLiteral("/CLM3.837"));
    // The script changes to the HOME folder before it uploads, so the file lies there and not in
    // the inbox.
    ASSERT_TRUE(Upload.open(QIODevice::ReadOnly)) << Shown.join(u'\n').toStdString();
    const QByteArray Sent = Upload.readAll();
    const QStringList Recorded = Rows(QStringLiteral(
        "SELECT BillingHistoryType || '|' || BatchStatus || '|' || EDICount || '|' || ObjManID "
        "FROM BillHist WHERE ClaimProfileID = 2"));
    ASSERT_EQ(Recorded.size(), 1);
    // The row reads type, status, EDICount and object id, for example E|A|42| and then the id. The
    // id is compared below through the file it leads to.
    EXPECT_TRUE(Recorded[0].startsWith(QStringLiteral("E|A|%1|").arg(Batch)))
        << Recorded[0].toStdString();
    // Takes the fourth field to the end of the row as the object id, and demands that the stored
    // copy equal the upload byte for byte.
    EXPECT_EQ(StoredObject(Recorded[0].section(u'|', 3)), Sent);
    EXPECT_TRUE(Sent.startsWith("ISA*")) << Sent.left(120).toStdString();
    // The number is padded with zeros to nine digits between separators: 42 is looked for as
    // *000000042*.
    EXPECT_TRUE(
        Sent.contains(QStringLiteral("*%1*").arg(Batch, 9, 10, QLatin1Char('0')).toLatin1()))
        << "ISA13 is the batch's EDICount";
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 1103")),
              QStringList{QStringLiteral("S")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORIGINALFILENAME || '|' || REMITSTATUS FROM Remits")),
              QStringList{QStringLiteral("era.835|U")});
    // The run used number 3 and moved the profile on to 4 for the next file of the day.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DAYSUBMISSIONNUMBER FROM ClmProfl WHERE "
                                  "CLAIMPROFILEID = 2")),
              QStringList{QStringLiteral("4")});
    // Nothing is left in the temporary folders.
    EXPECT_TRUE(QDir(QDir::tempPath())
                    .entryList({QStringLiteral("CLM3.837"), QStringLiteral("era.835"),
                                QStringLiteral("ack.999")},
                               QDir::Files)
                    .isEmpty());

    // Readers of other implementations parse what went out.
    if (!QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty() &&
        RunTool(QStringLiteral("perl"), {QStringLiteral("-MX12::Parser"), QStringLiteral("-e1")})) {
        // Reached where perl is installed and can load the X12 parser module; elsewhere this check
        // is left out without failing the test.
        const QString Perl =
            ParseWith(QStringLiteral("perl"),
                      {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-loops.pl"),
                       Upload.fileName(),
                       QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/837_005010.cf")});
        EXPECT_TRUE(Perl.startsWith(QLatin1String("0 "))) << Perl.toStdString();
        EXPECT_TRUE(Perl.contains(QLatin1String("CLM*"))) << Perl.toStdString();
    }
    // Passed on as NODE_PATH so that the script finds its module. The check runs only if node and
    // the module's package file are both there.
    const QString NodeModules = QStringLiteral("/opt/kelva-node/node_modules");
    if (!QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() &&
        QFileInfo::exists(NodeModules + QStringLiteral("/node-x12/package.json"))) {
        const QString Node =
            ParseWith(QStringLiteral("node"),
                      {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-check.js"),
                       Upload.fileName()},
                      NodeModules);
        EXPECT_TRUE(Node.startsWith(QLatin1String("0 ok"))) << Node.toStdString();
    }
}
