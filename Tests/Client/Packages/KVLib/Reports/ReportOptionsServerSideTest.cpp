// Server-side reports end to end: the verification report's window driven with the mouse
// against a server whose report operation renders real pages from a fax log of its own (and
// against KVLocalServer, which has no fax data yet), the downloads landing in the temporary
// folder and leaving it again, the no-data and no-printer paths, and the graph base with a
// chart preview standing in for the one still to come.

#include "ReportOptionsTestSupport.h"

#include "KeyTyping.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "uFaxTransmissionVerificationOptions.h"
#include "uFeeScheduleDataIncludeShared.h"
#include "uFeeScheduleReportCriteriaFrame.h"
#include "uFramePharmacyMultiSelect.h"
#include "uPatientSelectDataFrames.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTBalloonHint.h"
#include "uListReportOptions.h"
#include "uPreviewFastReport.h"
#include "uPreviewTeeChart.h"
#include "uReportOptionsTeeChartServerSideMain.h"
#include "uReportFastReportServerSideHelper.h"
#include "uReportsCoreSvcClient.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTReportOptionsTeeChartServerSide.h"
#include "uZOLTServiceList.h"

#include "ZOLT.TempFile.Lib.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "DB/DBClient.h"
#include "KelDatePicker.h"

#include "UI/DBChart.h"
#include "UI/frxPreview.h"

#include "Report/ReportRender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

// The verification report behind a permission of its own.
class TfrmGuardedFaxOptions : public TfrmFaxTransmissionVerificationOptions {
public:
    using TfrmFaxTransmissionVerificationOptions::TfrmFaxTransmissionVerificationOptions;
    // The base answers first and kind 2 is then replaced, so other kinds keep the base's strings.
    // Kind 2 is where GenericOpen gets the name of the permission to ask for, as the login's
    // record "Fax Verification:0!" shows in the permission test.
    void FormNeedString(int Kind, QString &Text) override {
        TfrmFaxTransmissionVerificationOptions::FormNeedString(Kind, Text);
        if (Kind == 2)
            Text = QStringLiteral("Fax Verification");
    }
};

// A graph of the core reports service: the test server's graph of a fax's events, or on the
// local server the patients by sex.
class TfrmTestGraphOptions : public TfrmReportOptionsTeeChartServerSideMain {
public:
    using TfrmReportOptionsTeeChartServerSideMain::TfrmReportOptionsTeeChartServerSideMain;
    // The fax's ID travels in the export filter field of the options, as this operation has no
    // field for a fax. The test server picks its events by it: "fax-1" has some, "fax-9" has none.
    // The local server is asked with an empty ID.
    void GetGraphFromServer(QString &FileID) override {
        auto Options = std::make_unique<TPatientSexGraphOptions>();
        Options->SetExportFilterID(CommunicationID);
        FileID = ReportsMainSvc->PatientSexGraph(Options.get());
    }
    // Read when the Graph button is clicked and not before, so a test may change it between two
    // clicks on the same window.
    QString CommunicationID;
};

// Any report of the core reports service, asked with the options record a test builds.
class TfrmTestListOptions : public TfrmReportOptionsFastReportServerSideMain {
public:
    using TfrmReportOptionsFastReportServerSideMain::TfrmReportOptionsFastReportServerSideMain;
    // Ask must be set before Preview is clicked: calling an empty std::function throws
    // std::bad_function_call.
    void GetReportFromServer(QString &FileID) override { FileID = Ask(*ReportsMainSvc); }
    std::function<QString(IReportsCoreSvc &)> Ask;
};

// Adds to a globals fixture what both server tests need: a printer that writes files, a temporary
// folder of the test's own, and helpers that open and close the windows. Printer and folder are
// process-wide settings, so SetUp remembers the old values and TearDown puts them back.
template <class TBase> class TServerSideReportTest : public TBase {
protected:
    void SetUp() override {
        TBase::SetUp();
        FBeforePrinter = ReportPrinter();
        SetReportPrinter(&Printer);
        FBeforeTemp = ZOLTTempFileLib().DefaultTempPath();
        // Downloads now land in a fresh folder, so TempFiles() sees the files of this test and no
        // leftovers from others.
        ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
    }
    void TearDown() override {
        // Both settings refer to members of this fixture, the printer by a plain pointer, so they
        // must be undone before the members are destroyed.
        ZOLTTempFileLib().SetDefaultTempPath(FBeforeTemp);
        SetReportPrinter(FBeforePrinter);
        TBase::TearDown();
        // Comes after the base's TearDown, so windows that close there still find the connection.
        // Leaving it set would hand this test's message and channel to the next one.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // Counts the files directly in the folder. Subfolders are left out, and so is what is printed,
    // which goes to Dir.
    QStringList TempFiles() const { return QDir(Temp.path()).entryList(QDir::Files); }
    TfrmFaxTransmissionVerificationOptions *OpenFax(const QString &CommunicationID) {
        auto *Form =
            TfrmZOLTForm::CreateMDI<TfrmFaxTransmissionVerificationOptions>(&Application());
        Form->Open(CommunicationID);
        return Form;
    }
    // Opens the graph window with the Graph and Cancel buttons alone. The members of a base that
    // depends on TBase are not found by plain name, hence this->Main.
    TfrmTestGraphOptions *OpenGraph(const QString &CommunicationID) {
        auto *Form = TfrmZOLTForm::CreateMDI<TfrmTestGraphOptions>(&Application());
        Form->Execute(this->Main);
        Form->SetButtons(ReportOptionsButtons(
            {TZOLTReportOptionsButton::orbGraph, TZOLTReportOptionsButton::orbCancel}));
        Form->CommunicationID = CommunicationID;
        return Form;
    }
    // Closing does not destroy a window at once: messages must run and released forms be freed
    // before the preview is gone and its file with it. So tests call this before they expect an
    // empty folder. A QPointer whose form is already deleted is null, and the cast then skips it.
    static void ClosePreviews() {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Preview = dynamic_cast<TfrmPreviewFastReport *>(Form.data()))
                Preview->Close();
        Application().ProcessMessages();
        TBase::FreeReleased();
    }

    // Both folders must stay above Printer, whose initialiser reads Dir.path(). The list names the
    // printers there are; an empty list, as used further down, means there is no default printer.
    QTemporaryDir Dir;
    QTemporaryDir Temp;
    TRptFilePrinter Printer{Dir.path(), {QStringLiteral("File Printer")}};

private:
    TRptPrinter *FBeforePrinter = nullptr;
    QString FBeforeTemp;
};

// Tests against the server that has a fax log. One server process runs for the whole suite, so its
// output keeps growing and calls are counted as a difference from the start of the test.
class ServerSideReports
    : public TServerSideReportTest<TZOLTGlobalsTest<TOptionsTestGlobals, 1000, 760>> {
protected:
    // Runs once before the first test of the suite, since starting a server for each test would
    // add nothing: these tests leave its fax log as it is.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture(QStringLiteral(KV_REPORT_TEST_SERVER_PATH));
    }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override {
        TServerSideReportTest::SetUp();
        // A new message and channel for the test, taken from the shared server. The report clients
        // pick them up from the service list, so this must be done before a window asks for a
        // report.
        ZOLTServiceList()->SetCurrent(Server->CreateMessage(), Server->CreateChannel());
        // Taken last, when the setup can no longer add calls. With 5 calls logged before and 7
        // now, ReportCalls() gives 2.
        FCallsBefore = AllReportCalls();
    }
    // The report calls the server logged since the test began.
    int ReportCalls() const { return AllReportCalls() - FCallsBefore; }
    // Looks for the operation's name in all the server has written to its error output so far. A
    // change that makes the server write the name twice for a call would double the counts.
    static int AllReportCalls() {
        return int(
            Server->ErrorOutput().count(QStringLiteral("FaxTransmissionVerificationReport")));
    }
    int FCallsBefore = 0;
    static inline LocalServerFixture *Server = nullptr;
};

TEST_F(ServerSideReports, PreviewDownloadsShowsTheServersPagesAndDeletesItsFileWithTheWindow) {
    // The whole way of a preview: the window asks the server for a report, gets a file ID,
    // downloads that file and shows its pages.
    TfrmFaxTransmissionVerificationOptions *Form = OpenFax(QStringLiteral("fax-1"));
    EXPECT_EQ(Form->Caption(), QStringLiteral("Fax Transmission Verification Report"));
    EXPECT_EQ(Form->lblNoOptions->text(), QStringLiteral("There are no options for this report."));
    Click(Form->bbnPreview);
    auto *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_TRUE(Preview);
    const QString Text = Preview->FRPreview->Pages().PlainText();
    // Plain string literals are read as UTF-8 here, so the umlaut survives the comparison.
    for (const char *Expected : {"Fax Transmission Verification", "Connected", "3 pages sent",
                                 "Dr. Müller", "Page 1 of 1"})
        EXPECT_TRUE(Text.contains(QString::fromUtf8(Expected))) << Expected;
    // The preview still needs its file, so exactly one must be there until the window is
    // destroyed.
    EXPECT_EQ(TempFiles().size(), 1) << "the download lives as long as its preview";
    EXPECT_EQ(ReportCalls(), 1);
    EXPECT_TRUE(Form->isVisible()) << "the options stay for another run";

    ClosePreviews();
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ServerSideReports, PreviewThenPrintDownloadsTwiceAndDeletesBothFiles) {
    TfrmFaxTransmissionVerificationOptions *Form = OpenFax(QStringLiteral("fax-1"));
    // The preview stays open while the same report is printed, so the two downloads exist side by
    // side and must not share a file name.
    Click(Form->bbnPreview);
    Click(Form->bbnPrint);
    ASSERT_EQ(Printer.Jobs().size(), 1);
    EXPECT_EQ(Printer.Jobs()[0].Title, QStringLiteral("Fax Transmission Verification"));
    // The print run does not reuse the pages on screen; it asks the server again.
    EXPECT_EQ(ReportCalls(), 2);
    // A printed report has no window to wait for, so its file is deleted right after the job. The
    // one left belongs to the open preview.
    EXPECT_EQ(TempFiles().size(), 1) << "the printed one went at once";
    ClosePreviews();
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ServerSideReports, NoRowsShowTheNoDataMessageAndDownloadNothing) {
    // Catches message boxes while it lives, so none waits for a click. Shown holds one entry per
    // box with its parts joined by bars.
    TBoxNotes Boxes;
    // Bound, never pasted: the quote trick finds no row but its own.
    for (const char *ID : {"fax-2", "O'Brien' OR '1'='1' --", "x' OR '1'='1"}) {
        // The second and third IDs would turn the condition into one that holds for all rows if
        // they were put into the SQL text. Finding nothing shows they are compared as plain
        // values.
        TfrmFaxTransmissionVerificationOptions *Form = OpenFax(QString::fromUtf8(ID));
        Click(Form->bbnPreview);
        Form->Close();
    }
    // Three IDs give the same message three times; a missing or additional box changes the list.
    EXPECT_EQ(Boxes.Shown, QStringList(3, "Information|No Data For Report|There was no data for "
                                          "the report with the selected criteria."));
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), nullptr);
    EXPECT_TRUE(TempFiles().isEmpty());

    // This very text, quotes included, is the ID of a row in the log, so a preview opens. It shows
    // the name from that row and not the doctor of "fax-1", which a condition true for all rows
    // would have brought in too.
    TfrmFaxTransmissionVerificationOptions *Quoted = OpenFax(QStringLiteral("O'Brien' OR '1'='1"));
    Click(Quoted->bbnPreview);
    ASSERT_TRUE(Last<TfrmPreviewFastReport>());
    const QString Text = Last<TfrmPreviewFastReport>()->FRPreview->Pages().PlainText();
    EXPECT_TRUE(Text.contains(QStringLiteral("O'Brien")));
    EXPECT_FALSE(Text.contains(QStringLiteral("Dr. Müller")));
    ClosePreviews();
}

TEST_F(ServerSideReports, PrintWithoutADefaultPrinterWarnsWithoutCallingTheServer) {
    // A printer with no names stands for a computer without a default printer. TearDown puts the
    // earlier printer back.
    TRptFilePrinter NoPrinter(Dir.path(), {});
    SetReportPrinter(&NoPrinter);
    TfrmFaxTransmissionVerificationOptions *Form = OpenFax(QStringLiteral("fax-1"));
    {
        // Limited to this block, so what it caught can come from the Print click alone.
        TBoxNotes Boxes;
        Click(Form->bbnPrint);
        ASSERT_EQ(Boxes.Shown.size(), 1);
        EXPECT_TRUE(
            Boxes.Shown[0].startsWith(QStringLiteral("Problem|Problem|There is no default")));
    }
    // The printer is checked before the report is asked for, so the server does not render pages
    // that could not be printed.
    EXPECT_EQ(ReportCalls(), 0);
    EXPECT_TRUE(TempFiles().isEmpty());
    // The missing printer blocks printing but not the preview on the same window.
    Click(Form->bbnPreview);
    EXPECT_NE(Last<TfrmPreviewFastReport>(), nullptr);
    EXPECT_EQ(ReportCalls(), 1);
    ClosePreviews();
}

TEST_F(ServerSideReports, AUserWithoutTheViewRightGetsNoWindowAndTheServerNoCall) {
    // The value 0 refuses the right. The login of the test globals also notes what it was asked,
    // which is compared below.
    Login().Values[QStringLiteral("Fax Verification")] = 0;
    // The refusal comes as EAbort, the exception that ends an action without an error message.
    EXPECT_THROW(TfrmZOLTReportOptions::GenericOpen<TfrmGuardedFaxOptions>(Main), EAbort);
    // A refused window may still wait for its release, so messages run and released forms are
    // freed before the search for one.
    Application().ProcessMessages();
    FreeReleased();
    EXPECT_EQ(Last<TfrmGuardedFaxOptions>(), nullptr);
    // One entry in the list means the right was asked for once, and under the name that
    // FormNeedString gives.
    EXPECT_EQ(Login().Asked, QStringList{"Fax Verification:0!"});
    EXPECT_EQ(ReportCalls(), 0);
}

TEST_F(ServerSideReports, AGraphIsDownloadedShownWithItsFileDeletedOrTellsOfNoData) {
    auto *Form = OpenGraph(QStringLiteral("fax-1"));
    // The graph goes the same way as a report, with a chart window at the end of it.
    Click(Form->bbnGraph);
    auto *Preview = Last<TfrmPreviewTeeChart>();
    ASSERT_NE(Preview, nullptr);
    EXPECT_EQ(Preview->Caption(), QStringLiteral("Fax fax-1"));
    const TCustomChart &Chart = Preview->chtPreview->Chart();
    // The test stops here unless there is exactly one series, as the loop below reads Series[0].
    ASSERT_EQ(Chart.Series.size(), 1u);
    QStringList Labels;
    for (const TChartPoint &Point : Chart.Series[0].Points)
        Labels << Point.Label;
    // The labels are the events of "fax-1" in the order of the log, so the points must not be
    // sorted on the way.
    EXPECT_EQ(Labels, QStringList({"Dialled", "Connected", "3 pages sent"}));
    EXPECT_EQ(Preview->PageCount(), 2);
    // Unlike a report preview, the chart window keeps nothing open: the file can go while the
    // window is still showing.
    EXPECT_TRUE(TempFiles().isEmpty()) << "the chart file goes once it is read";
    Preview->Close();
    FreeReleased();

    TBoxNotes Boxes;
    // The same window is used again with an ID that has no events; the first chart was closed
    // above so that the search for a chart window can come back null.
    Form->CommunicationID = QStringLiteral("fax-9");
    Click(Form->bbnGraph);
    EXPECT_EQ(Boxes.Shown, QStringList{"Information|No Data For Report|There was no data for the "
                                       "report with the selected criteria."});
    EXPECT_EQ(Last<TfrmPreviewTeeChart>(), nullptr);
    EXPECT_TRUE(TempFiles().isEmpty());
}

// The helper's own paths, with a consumer and factories of the test's.
class TCountingHelper : public TReportFastReportServerSideHelper {
public:
    // Counts how far the helper gets. Both overrides add one and then let the base do the work, so
    // 0 transfers prove that nothing was fetched and 0 factories that the preview was not reached.
    int Factories = 0;
    int Transfers = 0;

protected:
    // Asked for after the download: the last step of the test below, where the fetch fails, leaves
    // this count at 0.
    TZOLTPreviewFastReportFactory *NeedPreviewFactory() override {
        ++Factories;
        return TReportFastReportServerSideHelper::NeedPreviewFactory();
    }
    TZOLTServerToClientFileTransferQueueSvcHelper *NeedFileTransferHelper() override {
        ++Transfers;
        return TReportFastReportServerSideHelper::NeedFileTransferHelper();
    }
};

// Stands in for the options window: it answers with a chosen ID, raises a chosen error and counts
// the calls of ReportEmpty. Tests keep it on the stack and change its members between runs.
class TTestConsumer : public TZOLTInterfacedObjectNoRef,
                      public IZOLTReportFastReportServerSideHelperConsumer {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTReportFastReportServerSideHelperConsumer)

public:
    // The ID is set before the exception is thrown, so a failed call leaves a usable-looking ID
    // behind. The helper must not fetch with it.
    void GetReportFromServer(QString &FileID) override {
        FileID = Answer;
        if (Raise)
            Raise();
    }
    void ReportEmpty() override { ++Empty; }
    QString Answer = QStringLiteral("stale");
    std::function<void()> Raise;
    int Empty = 0;
};

TEST_F(ServerSideReports, TheHelperFetchesNothingForNoDataOrAnEmptyIDAndPassesOtherErrorsOn) {
    TCountingHelper Helper;
    TTestConsumer Consumer;
    // The server's way to say that there are no rows. The helper catches this one type and calls
    // ReportEmpty instead of passing it on.
    Consumer.Raise = [] { throw EZOLTReportEmpty(QStringLiteral("none")); };
    Helper.GeneratePullAndPrint(&Consumer, true);
    EXPECT_EQ(Consumer.Empty, 1);
    EXPECT_EQ(Helper.Transfers, 0) << "the ID of a failed call is not fetched";

    Consumer.Raise = [] { throw EROException(QStringLiteral("Der Server antwortet nicht")); };
    // Any other error has to reach the caller, and the wait cursor must be taken back on that way
    // out too.
    EXPECT_THROW(Helper.GeneratePullAndPrint(&Consumer, true), EROException);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is restored";

    // No file: nothing fetched, nothing said.
    Consumer.Raise = nullptr;
    Consumer.Answer.clear();
    Helper.GeneratePullAndPrint(&Consumer, true);
    EXPECT_EQ(Helper.Transfers, 0);
    // Still 1 from the first step: an empty ID without an exception ends the run in silence and is
    // not reported as missing data.
    EXPECT_EQ(Consumer.Empty, 1);

    // An ID the queue does not hold downloads nothing and shows nothing.
    Consumer.Answer = QStringLiteral("stale");
    // Now the ID is passed on and the fetch fails because the queue has no such file. The kind of
    // exception is left open; what counts is that no factory was asked for and no partial file
    // stays.
    EXPECT_ANY_THROW(Helper.GeneratePullAndPrint(&Consumer, true));
    EXPECT_EQ(Helper.Factories, 0);
    EXPECT_TRUE(TempFiles().isEmpty());
}

// Reports hold patients' data: the download lands in a folder only the user may enter, readable
// by the user alone, and goes when no preview can be made of it.
TEST_F(ServerSideReports, TheDownloadIsPrivateAndGoesWhenThePreviewCannotBeMade) {
    QTemporaryDir Shared;
    // QTemporaryDir makes a folder for its owner alone, so it is opened up here to owner rwx and
    // group and others r-x. In such a folder the download must not be placed directly.
    ASSERT_TRUE(QFile::setPermissions(
        Shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    ZOLTTempFileLib().SetDefaultTempPath(Shared.path());
    // The private subfolder is named after the user's numeric ID, so several users can share one
    // temporary folder without meeting in the same subfolder.
    const QString Own =
        QDir(Shared.path()).filePath(QStringLiteral("kelva-%1").arg(qulonglong(::getuid())));
    Click(OpenFax(QStringLiteral("fax-1"))->bbnPreview);
    ASSERT_TRUE(Last<TfrmPreviewFastReport>());
    // The folder open to others holds no file itself; the download is one level below.
    EXPECT_TRUE(QDir(Shared.path()).entryList(QDir::Files).isEmpty());
    // A mask of all rights of group and others. Combined with the permissions by &, a result of 0
    // means that none of them is set.
    const QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFileInfo Folder(Own);
    ASSERT_TRUE(Folder.isDir());
    EXPECT_FALSE(Folder.permissions() & Others);
    // The owner needs all three: without the execute right, a folder cannot be entered even by its
    // owner.
    EXPECT_TRUE(
        Folder.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QFileInfoList Files = QDir(Own).entryInfoList(QDir::Files);
    ASSERT_EQ(Files.size(), 1);
    // On the file the execute bit is refused for the owner as well, which leaves read and write
    // for the owner and nothing else.
    EXPECT_FALSE(Files[0].permissions() & (Others | QFile::ExeOwner));
    EXPECT_TRUE(Files[0].permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // The file goes with its window, while the check below still looks into the subfolder itself.
    ClosePreviews();
    EXPECT_TRUE(QDir(Own).entryList(QDir::Files).isEmpty());

    // A preview that cannot be made, from the factory or from the file: nothing is left.
    class TNoPreviewHelper : public TReportFastReportServerSideHelper {
    protected:
        // By the time the factory is asked for, the download is complete, so this exception
        // strikes while the file is already on disk. The helper has to delete it before passing
        // the error on.
        TZOLTPreviewFastReportFactory *NeedPreviewFactory() override {
            throw EROException(QStringLiteral("no preview here"));
        }
    };
    class TFaxConsumer : public TTestConsumer {
    public:
        // Asks the server for a real report, because a made-up ID would fail at the fetch and the
        // step to be tested would not be reached. The inherited Answer and Raise play no part
        // here.
        void GetReportFromServer(QString &FileID) override {
            TReportsCoreSvcClient Client;
            TFaxTransmissionVerificationReportOptions Options;
            Options.SetCommunicationID(QStringLiteral("fax-1"));
            FileID = Client.ReportsSvcCore->FaxTransmissionVerificationReport(&Options);
        }
    };
    TFaxConsumer Consumer;
    TNoPreviewHelper NoPreview;
    EXPECT_THROW(NoPreview.GeneratePullAndPrint(&Consumer, true), EROException);
    EXPECT_TRUE(QDir(Own).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), nullptr);
    // Shared is deleted at the end of this test, so the setting must stop pointing to it.
    ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
}

// KVLocalServer itself: the verification report has no fax data yet, and other reports of the
// contract are not there yet.
class ServerSideReportsOnTheLocalServer
    : public TServerSideReportTest<TZOLTGlobalsTest<TOptionsTestGlobals, 1000, 760>> {
protected:
    void SetUp() override {
        TServerSideReportTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // failed login.
        ASSERT_TRUE(Admin.LoggedIn);
        // Windows opened by the tests talk to the server as this session, whatever the rights in
        // Login() say; those are the client's own check.
        ZOLTServiceList()->SetCurrent(Admin.Message, Admin.Channel);
    }
    // The pages a preview from the window shows; the preview is closed again.
    QString Shown(TfrmZOLTReportOptions *Form) {
        // An empty string means that no preview opened. The window with the options stays open, so
        // a test can change a choice and call this again.
        Click(Form->bbnPreview);
        auto *Preview = Last<TfrmPreviewFastReport>();
        const QString Text = Preview ? Preview->FRPreview->Pages().PlainText() : QString();
        ClosePreviews();
        return Text;
    }
    // On the box and its text, where a click takes.
    static void Tick(QAbstractButton *Button) {
        // A button can be wider than its box and text, and a click on the empty part does nothing.
        // So the click goes 6 pixels from the left edge at half the height, not to the middle.
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, Button->height() / 2));
    }
    // The Down key until the list shows Text.
    static void ChooseByKeys(QComboBox *Combo, const QString &Text) {
        // Keys go through the same signals as a user's choice, which setting the index directly
        // might not. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(ChooseByDownKeys(Combo, Text)) << Combo->currentText().toStdString();
    }
    // A server for each test and not one for the suite, because the tests write rows and
    // permissions to its database. It must stay above Admin, whose initialiser logs in to it.
    LocalServerFixture Server;
    LocalServerLogin::TSession Admin{Server};
};

TEST_F(ServerSideReportsOnTheLocalServer, TheVerificationReportFindsNoDataAndOthersAreRefused) {
    TBoxNotes Boxes;
    TfrmFaxTransmissionVerificationOptions *Form = OpenFax(QStringLiteral("fax-1"));
    Click(Form->bbnPreview);
    EXPECT_EQ(Boxes.Shown, QStringList{"Information|No Data For Report|There was no data for the "
                                       "report with the selected criteria."});
    EXPECT_TRUE(TempFiles().isEmpty());

    TReportsCoreSvcClient Client;
    TLocationListOptions Options;
    // Caught by hand instead of with EXPECT_THROW so that the text can be compared; ADD_FAILURE
    // covers the case that the call returns.
    try {
        Client.ReportsSvcCore->LocationList(&Options);
        ADD_FAILURE() << "answered";
    } catch (const EROException &E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("The report LocationList is not available on this server yet"));
    }
    // The product's own graph, over a database without patients: no data, no chart window.
    Click(OpenGraph(QString())->bbnGraph);
    // Boxes has been collecting since the start of the test, so the report's message is entry one
    // and the graph's is entry two, with the same text.
    EXPECT_EQ(Boxes.Shown.size(), 2);
    EXPECT_EQ(Boxes.Shown.last(), Boxes.Shown.first());
    EXPECT_EQ(Last<TfrmPreviewTeeChart>(), nullptr);
    EXPECT_TRUE(TempFiles().isEmpty());

    // Without a login the server answers nothing.
    const TInterfacePtr<IReportsCoreSvc> Anonymous =
        CoReportsCoreSvc::Create(Server.CreateMessage(), Server.CreateChannel());
    TFaxTransmissionVerificationReportOptions Fax;
    // This message and channel are new and have not logged in, unlike the Admin session, and the
    // call is refused before any question of data arises.
    EXPECT_THROW(Anonymous->FaxTransmissionVerificationReport(&Fax), EROException);
}

// The list reports on the practice's own rows: each case's texts appear in its order, and what
// the options leave out does not appear.
TEST_F(ServerSideReportsOnTheLocalServer, ListReportsShowTheRowsTheirOptionsAskForInOrder) {
    {
        // Writes straight to the server's database file. The block ends before the first report is
        // asked for, so the file is closed and the rows are in place by then.
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        // Fees are stored as whole ten-thousandths: 1234567 is 123.4567 and prints as 123.46,
        // 50000 prints as 5.00 and 10000 as 1.00. The rows are chosen so that a wrong sort or
        // filter shows in the cases below.
        for (const char *Sql :
             {"INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName, "
              "DiagnosisCodeInactive) VALUES (9001, 'AA1', 'Zebra kick', 'F'), (9002, 'ZZ1', "
              "'Aardvark bite', 'F'), (9003, 'QQ9', 'Gone code', 'T')",
              "INSERT INTO Employers (EmployerID, EmployerName, City, State, EMPLOYERINACTIVE) "
              "VALUES (9001, 'Ärztehaus Nord', 'Köln', 'NW', 'F'), (9002, 'Closed Mill', NULL, "
              "NULL, 'T')",
              "INSERT INTO Patients (PatientID, ChartNumber, FirstName, LastName) VALUES "
              "(9001, 'C-002', 'Ann', 'Zyla'), (9002, 'C-001', 'Bob', 'Abel')",
              "INSERT INTO PatEmpHi (EmploymentHistoryID, PatientID, StartDate, EmployerID) "
              "VALUES (9001, 9001, 45000, 9001), (9002, 9002, 45000, 9001)",
              "INSERT INTO RefrNum (ReferNumberID, ReferNumberTypeID, ReferDoctorID, "
              "ReferNumber) VALUES (9001, 1, 2, 'LIC-4711')",
              "INSERT INTO FeeSched (FeeScheduleID, FeeScheduleName) VALUES (9001, 'Ünique "
              "Fees'), (9002, 'Other Fees')",
              "INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName) VALUES "
              "(9001, 'ZP1', 'Zeta probe'), (9002, 'AP1', 'Alpha probe')",
              "INSERT INTO ProcFees (FeeScheduleID, ProcedureCodeID, ProcedureFee) VALUES (9001, "
              "9001, 1234567), (9001, 9002, 50000), (9002, 9001, 10000)",
              // Both patients seen by one provider, one of them with a problem on file.
              "INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES (9001, 'Zed', 'Alpha')",
              "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, DOCTORID) VALUES "
              "(9001, 9001, 45000, 9001), (9002, 9002, 45001.5, 9001)",
              "INSERT INTO ChProb (PROBLEMID, PATIENTID) VALUES ('P9001', 9001)"})
            File.Exec(QString::fromUtf8(Sql));
    }
    // A case names the call, the texts that must follow one another in the report and the texts
    // that must not appear anywhere in it.
    const struct {
        const char *Name;
        std::function<QString(IReportsCoreSvc &)> Ask;
        QStringList InOrder;
        QStringList Absent;
    } Cases[] = {
        {"diagnoses by name",
         [](IReportsCoreSvc &Svc) {
             // The names run against the codes: "Aardvark bite" has code ZZ1 and "Zebra kick" has
             // AA1. A report sorted by code would fail this case, and the next case fails if
             // sorted by name.
             TDiagnosisListOptions O;
             O.SetSortBy(TDiagnosisListOptionsSortBy::dlsDiagnosisName);
             return Svc.DiagnosisList(&O);
         },
         {"Diagnosis List", "Aardvark bite", "Zebra kick"},
         {"Gone code"}},
        {"diagnoses by code",
         [](IReportsCoreSvc &Svc) {
             TDiagnosisListOptions O;
             O.SetSortBy(TDiagnosisListOptionsSortBy::dlsDiagnosisCode);
             return Svc.DiagnosisList(&O);
         },
         {"AA1", "ZZ1"},
         {"Gone code"}},
        {"active employers",
         [](IReportsCoreSvc &Svc) {
             // The inactive employer must be missing here and present in the next case, where the
             // flag is off. City and state are joined as "Köln, NW".
             TEmployerListOptions O;
             O.SetActiveOnly(true);
             return Svc.EmployerList(&O);
         },
         {"Employer List", "Ärztehaus Nord", "Köln, NW"},
         {"Closed Mill"}},
        {"every employer",
         [](IReportsCoreSvc &Svc) {
             TEmployerListOptions O;
             O.SetActiveOnly(false);
             return Svc.EmployerList(&O);
         },
         {"Closed Mill", "Ärztehaus Nord"},
         {}},
        {"zip codes by state",
         [](IReportsCoreSvc &Svc) {
             // No statement above inserts zip codes; these rows come with the server's database.
             TZipcodeListOptions O;
             O.SetSortBy(TZipcodeListSortBy::zsStateCity);
             return Svc.ZipcodeList(&O);
         },
         {"ATLANTA", "CHICAGO", "NEW YORK"},
         {}},
        {"zip codes by code",
         [](IReportsCoreSvc &Svc) {
             // The New York code 10001 comes before Atlanta's 30301, the reverse of the order by
             // state, so the two sorts cannot be mistaken for each other.
             TZipcodeListOptions O;
             O.SetSortBy(TZipcodeListSortBy::zsZipcode);
             return Svc.ZipcodeList(&O);
         },
         {"10001", "30301", "46204"},
         {}},
        {"chart numbers by name",
         [](IReportsCoreSvc &Svc) {
             TPatientChartNumberIndexOptions O;
             O.SetSortBy(TPatientChartNumberIndexSortBy::sbPatientName);
             return Svc.PatientChartNumberIndex(&O);
         },
         {"Abel, Bob", "Zyla, Ann"},
         {}},
        {"chart numbers by number",
         [](IReportsCoreSvc &Svc) {
             TPatientChartNumberIndexOptions O;
             O.SetSortBy(TPatientChartNumberIndexSortBy::sbChartNumber);
             return Svc.PatientChartNumberIndex(&O);
         },
         {"C-001", "C-002"},
         {}},
        {"patients of one employer by ID",
         [](IReportsCoreSvc &Svc) {
             // The name is sent in lower case and must still match "Ärztehaus Nord", including the
             // umlaut, which a comparison limited to ASCII would miss.
             TPatientsByEmployerOptions O;
             O.SetEmployerName(QStringLiteral("ärztehaus nord"));
             // By ID, patient 9001 comes before 9002, although the last names would put them the
             // other way round.
             O.SetSortBy(TPatientsByEmployerSortBy::esbPatientID);
             return Svc.PatientsByEmployer(&O);
         },
         {"Zyla, Ann", "Abel, Bob"},
         {}},
        {"procedures of one fee schedule by price",
         [](IReportsCoreSvc &Svc) {
             // By price 5.00 comes before 123.46, while the codes AP1 and ZP1 are entered in the
             // opposite order of their IDs. The fee of 1.00 belongs to the other schedule and must
             // stay out.
             TProcedureListOptions O;
             O.SetSortBy(TProcedureListSortBy::psProcedurePrice);
             O.GetFeeSchedule()->SetAllFeeSchedules(false);
             O.GetFeeSchedule()->SetFeeScheduleID(9001);
             return Svc.ProcedureList(&O);
         },
         {"Procedure List", "Ünique Fees", "Alpha probe", "5.00", "Zeta probe", "123.46"},
         {"Other Fees", "1.00"}},
        {"procedures of every fee schedule by code",
         [](IReportsCoreSvc &Svc) {
             // The schedules follow one another by name, with the codes sorted inside each. ZP1 is
             // listed twice on purpose: once under "Other Fees" and once after AP1 under "Ünique
             // Fees".
             TProcedureListOptions O;
             O.SetSortBy(TProcedureListSortBy::psProcedureCode);
             O.GetFeeSchedule()->SetAllFeeSchedules(true);
             return Svc.ProcedureList(&O);
         },
         {"Other Fees", "ZP1", "1.00", "Ünique Fees", "AP1", "ZP1"},
         {}},
        {"pharmacies chosen",
         [](IReportsCoreSvc &Svc) {
             // Two IDs are sent; a third pharmacy of the database, which was not asked for, must
             // be missing.
             TPharmacyListOptions O;
             O.GetPharmacyIDs()->Add(QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F03"));
             O.GetPharmacyIDs()->Add(QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F01"));
             return Svc.PharmacyList(&O);
         },
         {"Pharmacy List", "Corner Drug", "Old Town Apothecary"},
         {"Mail Rx Service"}},
        {"referring providers with their numbers",
         [](IReportsCoreSvc &Svc) {
             // The number inserted with type 1 is printed under the label "State License". The
             // last case runs the same report without numbers and expects neither the number nor
             // its heading.
             TReferListOptions O;
             O.SetIncludeProviderNumbers(true);
             return Svc.ReferList(&O);
         },
         {"Provider Numbers", "State License: LIC-4711"},
         {}},
        {"meaningful use of the days with encounters",
         [](IReportsCoreSvc &Svc) {
             // The encounters are at 45000 and 45001.5, so the second is half a day past the end
             // date 45001 and still counts: the end date covers its whole day. One of two patients
             // has a problem on file, which gives 50.00%, and as the measure wants more than 80%
             // the answer is "No".
             TMeaningfulUseReportOptions O;
             O.SetStartDate(TDateTime(44990));
             O.SetEndDate(TDateTime(45001));
             return Svc.MeaningfulUseReport(&O);
         },
         {"Meaningful Use Report", "Stage 1 Core", "Maintain an up-to-date problem list (> 80%)",
          "Office", "50.00%", "No", "Zed Alpha", "Stage 2 Menu",
          "Preferred pharmacy, practice-wide (> 50%)"},
         {}},
        {"referring providers without",
         [](IReportsCoreSvc &Svc) {
             TReferListOptions O;
             O.SetIncludeProviderNumbers(false);
             return Svc.ReferList(&O);
         },
         {"Refer To / From Provider List", "NPI"},
         {"LIC-4711", "Provider Numbers"}},
    };
    for (const auto &C : Cases) {
        // A new window for each case, with the case's call as its report, so the request passes
        // through the same preview path as in the real windows.
        auto *Form = TfrmZOLTForm::CreateMDI<TfrmTestListOptions>(&Application());
        Form->Ask = C.Ask;
        Form->Execute(Main);
        Click(Form->bbnPreview);
        auto *Preview = Last<TfrmPreviewFastReport>();
        // Stops the whole test, not just this case, since the pages could not be read without a
        // preview.
        ASSERT_TRUE(Preview) << C.Name;
        const QString Text = Preview->FRPreview->Pages().PlainText();
        // Starts at -1 so that the first search begins at position 0. If a text is found at 40,
        // the next search starts at 41, which is how a text listed twice must appear twice.
        qsizetype At = -1;
        for (const QString &Expected : C.InOrder) {
            const qsizetype Found = Text.indexOf(Expected, At + 1);
            EXPECT_GT(Found, At) << C.Name << ": " << Expected.toStdString() << "\n"
                                 << Text.toStdString();
            // A missing text gives -1; keeping the larger value lets the remaining texts be
            // searched from the last one found instead of from the start.
            At = std::max(At, Found);
        }
        for (const QString &Left : C.Absent)
            EXPECT_FALSE(Text.contains(Left)) << C.Name << ": " << Left.toStdString();
        // The preview has to be gone before the next case, or a case that opens none could be
        // judged by the pages of the one before.
        ClosePreviews();
        Form->Close();
    }
    EXPECT_TRUE(TempFiles().isEmpty());

    // No pharmacy chosen: no data, and nothing to download.
    TBoxNotes Boxes;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmTestListOptions>(&Application());
    // The options go out with an empty list of IDs. The server treats that as no data, not as a
    // request for all pharmacies.
    Form->Ask = [](IReportsCoreSvc &Svc) {
        TPharmacyListOptions O;
        return Svc.PharmacyList(&O);
    };
    Form->Execute(Main);
    Click(Form->bbnPreview);
    EXPECT_EQ(Boxes.Shown, QStringList{"Information|No Data For Report|There was no data for the "
                                       "report with the selected criteria."});
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), nullptr);
    Form->Close();
}

// The server checks each report's right itself: a caller that skips the windows is refused.
TEST_F(ServerSideReportsOnTheLocalServer, TheServerRefusesAReportWithoutItsRight) {
    // A second login on the same server, next to Admin's, with the password that the server
    // generated for this user.
    LocalServerLogin::TSession FrontDesk(
        Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    {
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        // Sets two rights of group 2 to 0 outright and replaces rows that may be there. The other
        // reports are expected to be refused without a row written here.
        File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                 "PermissionKey, PermissionValue) VALUES (2, 'ZIPCODELIST', 0), "
                                 "(2, 'EMPLOYERLIST', 0)"));
    }
    // Bound to the front desk's own connection. The service list still holds Admin's, under which
    // these calls would be allowed.
    const TInterfacePtr<IReportsCoreSvc> Svc =
        CoReportsCoreSvc::Create(FrontDesk.Message, FrontDesk.Channel);
    const struct {
        // The calls use default options, as the refusal must come before the options matter. The
        // order counts: Calls[4] is used again below for EmployerList, so a new entry belongs
        // after it.
        const char *Name;
        std::function<void()> Call;
    } Calls[] = {
        {"DiagnosisList",
         [&] {
             TDiagnosisListOptions O;
             Svc->DiagnosisList(&O);
         }},
        {"PharmacyList",
         [&] {
             // With the right, this empty list would be answered as no data. The expected error
             // shows that the right is checked before the choice of pharmacies.
             TPharmacyListOptions O;
             Svc->PharmacyList(&O);
         }},
        {"ProcedureList",
         [&] {
             TProcedureListOptions O;
             Svc->ProcedureList(&O);
         }},
        {"ReferList",
         [&] {
             TReferListOptions O;
             Svc->ReferList(&O);
         }},
        {"EmployerList",
         [&] {
             TEmployerListOptions O;
             Svc->EmployerList(&O);
         }},
        {"InsuranceGroupList",
         [&] {
             TInsuranceGroupListOptions O;
             Svc->InsuranceGroupList(&O);
         }},
        {"InsuranceList",
         [&] {
             TInsuranceListOptions O;
             Svc->InsuranceList(&O);
         }},
        {"PatientChartNumberIndex",
         [&] {
             TPatientChartNumberIndexOptions O;
             Svc->PatientChartNumberIndex(&O);
         }},
        {"PatientsByEmployer",
         [&] {
             TPatientsByEmployerOptions O;
             Svc->PatientsByEmployer(&O);
         }},
        {"ZipcodeList",
         [&] {
             TZipcodeListOptions O;
             Svc->ZipcodeList(&O);
         }},
        {"MeaningfulUseReport",
         [&] {
             TMeaningfulUseReportOptions O;
             Svc->MeaningfulUseReport(&O);
         }},
        {"PatientSexGraph",
         [&] {
             TPatientSexGraphOptions O;
             Svc->PatientSexGraph(&O);
         }},
    };
    // Raised gives the exception as "Class: text"; the part before the first colon is its class,
    // so the wording may differ between the reports.
    for (const auto &C : Calls)
        EXPECT_EQ(LocalServerLogin::Raised(C.Call).section(u':', 0, 0),
                  QStringLiteral("EZOLTPermissionDenied"))
            << C.Name;
    EXPECT_TRUE(TempFiles().isEmpty());

    // Granted, the same call is answered with its file; the other keys stay refused.
    {
        // The right is changed while the front desk stays logged in. The next call on the same
        // connection succeeds, so the server does not rely on rights read at login.
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        File.Exec(QStringLiteral("UPDATE GroupPermissions SET PermissionValue = 1 WHERE GroupID "
                                 "= 2 AND PermissionKey = 'ZIPCODELIST'"));
    }
    TZipcodeListOptions Zipcodes;
    EXPECT_FALSE(Svc->ZipcodeList(&Zipcodes).isEmpty());
    // Calls[4] is EmployerList, whose right is still 0. Here the full text is compared, which
    // names the missing permission in readable form.
    EXPECT_EQ(LocalServerLogin::Raised(Calls[4].Call),
              QStringLiteral("EZOLTPermissionDenied: The report needs the permission \"Employer "
                             "List\"."));
}

// The list windows as a person uses them: the defaults first, then each choice clicked over.
TEST_F(ServerSideReportsOnTheLocalServer, TheListWindowsSendTheirChoicesToTheServer) {
    // The reports' keys in the catalogue, which the program registers.
    for (const char *Key :
         {"Diagnosis Code List", "EMPLOYERLIST", "INSURANCELIST", "Referral Provider List"})
        Login().Values[QLatin1String(Key)] = 1;
    {
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        for (const char *Sql :
             {"INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName) VALUES "
              "(9001, 'AA1', 'Zebra kick'), (9002, 'ZZ1', 'Aardvark bite')",
              "INSERT INTO Employers (EmployerID, EmployerName, EMPLOYERINACTIVE) VALUES (9001, "
              "'Open Mill', 'F'), (9002, 'Closed Mill', 'T')",
              "INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCEINACTIVE) VALUES (9001, "
              "'Gone Mutual', 'T')",
              "INSERT INTO RefrNum (ReferNumberID, ReferNumberTypeID, ReferDoctorID, ReferNumber) "
              "VALUES (9001, 2, 3, 'UP-0815')"})
            File.Exec(QString::fromUtf8(Sql));
    }
    // True if First is found and stands before Second. A missing Second gives -1, which no found
    // position is smaller than, so both texts must be in the report.
    auto Before = [](const QString &Text, const char *First, const char *Second) {
        const qsizetype A = Text.indexOf(QLatin1String(First));
        return A >= 0 && A < Text.indexOf(QLatin1String(Second));
    };

    // GenericOpen asks the login for the right first, which is why the keys were set to 1 above.
    auto *Diagnoses = TfrmZOLTReportOptions::GenericOpen<TfrmDiagnosisListOptions>(Main);
    ASSERT_TRUE(Diagnoses);
    EXPECT_EQ(Diagnoses->Caption(), QStringLiteral("Diagnosis List Options"));
    EXPECT_EQ(Diagnoses->HelpContext(), 1212);
    // The window starts with the order by code, where AA1 "Zebra kick" leads. Ticking the name
    // turns the two rows round, so the choice must have reached the server.
    EXPECT_TRUE(Diagnoses->rbDiagnosisCode->isChecked());
    EXPECT_TRUE(Before(Shown(Diagnoses), "Zebra kick", "Aardvark bite")) << "by code";
    Tick(Diagnoses->rbDiagnosisName);
    EXPECT_TRUE(Before(Shown(Diagnoses), "Aardvark bite", "Zebra kick")) << "by name";
    Diagnoses->Close();

    auto *Employers = TfrmZOLTReportOptions::GenericOpen<TfrmEmployerListOptions>(Main);
    ASSERT_TRUE(Employers);
    EXPECT_EQ(Employers->chkActiveOnly->text(), QStringLiteral("Show only active employers"));
    // The box starts ticked, so the first run leaves out the inactive employer and the run after
    // unticking it brings that one in.
    QString Text = Shown(Employers);
    EXPECT_TRUE(Text.contains(QStringLiteral("Open Mill")));
    EXPECT_FALSE(Text.contains(QStringLiteral("Closed Mill")));
    Tick(Employers->chkActiveOnly);
    EXPECT_TRUE(Shown(Employers).contains(QStringLiteral("Closed Mill")));
    Employers->Close();

    // Unchecked "Include Inactive" asks for active companies only.
    auto *Insurances = TfrmZOLTReportOptions::GenericOpen<TfrmInsuranceListOptions>(Main);
    ASSERT_TRUE(Insurances);
    // The tick here has the opposite sense to the one for employers: the window must turn it round
    // before it fills in the options.
    EXPECT_FALSE(Insurances->chkIncludeInactive->isChecked());
    EXPECT_FALSE(Shown(Insurances).contains(QStringLiteral("Gone Mutual")));
    Tick(Insurances->chkIncludeInactive);
    EXPECT_TRUE(Shown(Insurances).contains(QStringLiteral("Gone Mutual")));
    Insurances->Close();

    auto *Refers = TfrmZOLTReportOptions::GenericOpen<TfrmReferListOptions>(Main);
    ASSERT_TRUE(Refers);
    EXPECT_EQ(Refers->Caption(), QStringLiteral("Refer To / From Provider List"));
    Text = Shown(Refers);
    EXPECT_TRUE(Text.contains(QStringLiteral("NPI")));
    EXPECT_FALSE(Text.contains(QStringLiteral("UP-0815")));
    Tick(Refers->chkProviderNumbers);
    // The number inserted with type 2 is printed under the label "UPIN".
    EXPECT_TRUE(Shown(Refers).contains(QStringLiteral("UPIN: UP-0815")));
    Refers->Close();
    EXPECT_TRUE(TempFiles().isEmpty());
}

// Opened for the dashboard's dates; opened again, the window keeps its own.
TEST_F(ServerSideReportsOnTheLocalServer, TheMeaningfulUseWindowRunsForItsDatesAndOpensOnce) {
    Login().Values[QStringLiteral("MEANINGFULUSE")] = 1;
    {
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        for (const char *Sql :
             {"INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (9001, 'Åsa', 'Berg')",
              "INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES (9001, 'Zoë', 'Ek')",
              "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, DOCTORID) VALUES "
              "(9001, 9001, 45000, 9001)"})
            File.Exec(QString::fromUtf8(Sql));
    }
    // Goes through the main window's children and skips those about to be released, because a
    // closed window can still be among them. What is left is the number of windows really open.
    const auto Windows = [this] {
        QList<TfrmMeaningfulUseReportOptions *> Found;
        for (int I = 0; I < Main->MDIChildCount(); ++I)
            if (auto *Form = dynamic_cast<TfrmMeaningfulUseReportOptions *>(Main->MDIChildren(I));
                Form && !Form->Releasing())
                Found << Form;
        return Found;
    };
    // The encounter inserted above is at 45000, inside 44995 to 45005, so the provider's name must
    // be in the report.
    TfrmMeaningfulUseReportOptions::OpenWithDates(Main, TDateTime(44995), TDateTime(45005));
    ASSERT_EQ(Windows().size(), 1);
    TfrmMeaningfulUseReportOptions *Form = Windows().first();
    EXPECT_EQ(Form->Caption(), QStringLiteral("Meaningful Use Report Options"));
    EXPECT_EQ(Form->HelpContext(), 1519);
    EXPECT_EQ(Form->DateSelectFrame->fdpStartDate->SelectedDate().Value(), 44995);
    EXPECT_EQ(Form->DateSelectFrame->fdpEndDate->SelectedDate().Value(), 45005);
    const QString Text = Shown(Form);
    EXPECT_TRUE(Text.contains(QStringLiteral("Zoë Ek"))) << Text.toStdString();

    // The second call brings other dates, yet the window found is the same one and its start date
    // is still 44995: dates are taken over when the window is created, not when it is brought up
    // again.
    TfrmMeaningfulUseReportOptions::OpenWithDates(Main, TDateTime(30000), TDateTime(30001));
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows().first(), Form);
    EXPECT_EQ(Form->DateSelectFrame->fdpStartDate->SelectedDate().Value(), 44995);

    // Days without an encounter: no data, nothing downloaded.
    TBoxNotes Boxes;
    // Writes the dates through the frame's values, the way the window reads them for its options.
    // No encounter lies between 30000 and 30001.
    Form->DateSelectFrame->Values()->SetStartDate(TDateTime(30000));
    Form->DateSelectFrame->Values()->SetEndDate(TDateTime(30001));
    Click(Form->bbnPreview);
    EXPECT_EQ(Boxes.Shown, QStringList{"Information|No Data For Report|There was no data for the "
                                       "report with the selected criteria."});
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), nullptr);
    EXPECT_TRUE(TempFiles().isEmpty());
    Form->Close();
}

// The choices with topics of their own carry them; the others leave the window's.
TEST_F(ServerSideReportsOnTheLocalServer, TheChoicesCarryTheirOwnHelpTopics) {
    // Created directly and not through GenericOpen, so no right has to be granted for these
    // windows.
    auto *Zipcodes = TfrmZOLTForm::CreateMDI<TfrmZipcodeListOptions>(&Application());
    auto *Procedures = TfrmZOLTForm::CreateMDI<TfrmProcedureListOptions>(&Application());
    auto *Groups = TfrmZOLTForm::CreateMDI<TfrmInsuranceGroupListOptions>(&Application());
    auto *Diagnoses = TfrmZOLTForm::CreateMDI<TfrmDiagnosisListOptions>(&Application());
    // Pairs a choice with the topic it must carry. The 0 stands for a choice without a topic of
    // its own; a property that is not set reads as 0 too.
    const std::pair<QRadioButton *, int> Cases[] = {
        {Zipcodes->rbZipcode, 5119},         {Zipcodes->rbCityState, 5120},
        {Zipcodes->rbStateCity, 5121},       {Procedures->rbProcedureCode, 5064},
        {Procedures->rbProcedureName, 5065}, {Procedures->rbProcedurePrice, 5066},
        {Groups->rbIncludeAllGroups, 5046},  {Groups->rbSelectSpecificGroup, 5047},
        {Diagnoses->rbDiagnosisCode, 0}};
    for (const auto &[Choice, Topic] : Cases)
        EXPECT_EQ(Choice->property("HelpContext").toInt(), Topic) << Choice->text().toStdString();
    // The pointers are of four different types, so the list's type is spelled out for the loop to
    // have one.
    for (TForm *Form : std::initializer_list<TForm *>{Zipcodes, Procedures, Groups, Diagnoses})
        Form->Close();
}

TEST_F(ServerSideReportsOnTheLocalServer, TheSexGraphWindowShowsThePatientsPie) {
    Login().Values[QStringLiteral("Patient Sex Breakdown")] = 1;
    {
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        File.Exec(
            QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) VALUES "
                           "(9001, 'Jo', 'Ma', 'M'), (9002, 'Ky', 'Fe', 'F'), (9003, 'Al', "
                           "'Fi', 'F')"));
    }
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmPatientSexGraphOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Patient Sex Graph"));
    EXPECT_EQ(Form->lblNoOptions->text(), QStringLiteral("There are no options for this graph."));
    // Asked relative to the window, which tells whether the button itself is hidden regardless of
    // what covers the window. A graph can be shown here but not printed from the options.
    EXPECT_TRUE(Form->bbnGraph->isVisibleTo(Form));
    EXPECT_FALSE(Form->bbnPrint->isVisibleTo(Form));
    Click(Form->bbnGraph);
    auto *Preview = Last<TfrmPreviewTeeChart>();
    ASSERT_NE(Preview, nullptr);
    const TCustomChart &Chart = Preview->chtPreview->Chart();
    // The loop below reads Series[0], so the test stops if the chart has no series or more than
    // one.
    ASSERT_EQ(Chart.Series.size(), 1u);
    QStringList Labels;
    for (const TChartPoint &Point : Chart.Series[0].Points)
        Labels << Point.Label;
    // Looks for both labels without fixing their order or the number of slices. The failure text
    // lists what was there.
    EXPECT_TRUE(Labels.contains(QStringLiteral("Female")) &&
                Labels.contains(QStringLiteral("Male")))
        << Labels.join(u',').toStdString();
    Preview->Close();
    FreeReleased();
    EXPECT_TRUE(TempFiles().isEmpty());
    Form->Close();
}

// The order is the practice's: "State, City" the first time, then what was last chosen.
TEST_F(ServerSideReportsOnTheLocalServer, TheZipcodeListKeepsItsOrderForThePractice) {
    Login().Values[QStringLiteral("ZIPCODELIST")] = 1;
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmZipcodeListOptions>(Main);
    ASSERT_TRUE(Form);
    // The window has a preselected choice of its own, and the value stored for the practice must
    // overrule it when the window opens.
    EXPECT_TRUE(Form->rbStateCity->isChecked()) << "the stored default over the preselection";
    Click(Form->bbnPreview);
    auto *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_TRUE(Preview);
    const QString Text = Preview->FRPreview->Pages().PlainText();
    EXPECT_LT(Text.indexOf(QStringLiteral("ATLANTA")), Text.indexOf(QStringLiteral("CHICAGO")));
    ClosePreviews();
    // No report is run after this click, so the order has to be kept by the choice or by closing
    // the window, not by a preview.
    QTest::mouseClick(Form->rbZipcode, Qt::LeftButton, {},
                      QPoint(6, Form->rbZipcode->height() / 2));
    ASSERT_TRUE(Form->rbZipcode->isChecked());
    Form->Close();
    // The closed window must be destroyed before the next one opens, so that the choice seen there
    // was read back from storage.
    FreeReleased();

    Form = TfrmZOLTReportOptions::GenericOpen<TfrmZipcodeListOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->rbZipcode->isChecked());
    EXPECT_FALSE(Form->rbStateCity->isChecked());
    Form->Close();
}

TEST_F(ServerSideReportsOnTheLocalServer, TheChartNumberIndexKeepsItsOrderForThePractice) {
    Login().Values[QStringLiteral("PATIENTCHARTNUMBERINDEX")] = 1;
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmPatientChartNumberIndexOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Patient Chart Number Index Options"));
    // The name is the order at the first opening; after the click below, the next window must
    // start with the chart number.
    EXPECT_TRUE(Form->rbPatientName->isChecked());
    // As with the zip codes, the choice is kept though no report was run from this window.
    QTest::mouseClick(Form->rbChartNumber, Qt::LeftButton, {},
                      QPoint(6, Form->rbChartNumber->height() / 2));
    Form->Close();
    FreeReleased();
    Form = TfrmZOLTReportOptions::GenericOpen<TfrmPatientChartNumberIndexOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->rbChartNumber->isChecked());
    Form->Close();
}

// One fee schedule's prices, in the order kept for the practice.
TEST_F(ServerSideReportsOnTheLocalServer, TheProcedureListShowsOneFeeSchedulesPricesInItsOrder) {
    Login().Values[QStringLiteral("Procedure Code List")] = 1;
    {
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        // The code order would put AP1 "Alpha probe" first, while by price ZP1 leads: 12500 is
        // 1.25 and 990000 is 99.00. So the two orders can be told apart.
        for (const char *Sql :
             {"INSERT INTO FeeSched (FeeScheduleID, FeeScheduleName) VALUES (9001, 'Ünique "
              "Fees'), (9002, 'Other Fees')",
              "INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName) VALUES "
              "(9001, 'AP1', 'Alpha probe'), (9002, 'ZP1', 'Zeta probe')",
              "INSERT INTO ProcFees (FeeScheduleID, ProcedureCodeID, ProcedureFee) VALUES (9001, "
              "9001, 990000), (9001, 9002, 12500), (9002, 9001, 10000)"})
            File.Exec(QString::fromUtf8(Sql));
    }
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmProcedureListOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Procedure List Options"));
    EXPECT_EQ(Form->HelpContext(), 1207);
    EXPECT_TRUE(Form->rbProcedureCode->isChecked());
    QComboBox *Combo = Form->FeeScheduleReportCriteriaFrame->FeeScheduleSelectDataFrame->cbxData;
    // -1 means not found: this window asks for one fee schedule and must not offer a row for all
    // of them.
    EXPECT_EQ(Combo->findText(QStringLiteral("<All>"), Qt::MatchContains), -1);
    ChooseByKeys(Combo, QStringLiteral("Ünique Fees"));
    EXPECT_FALSE(Form->FeeScheduleReportCriteriaFrame->IsAllSelected()) << "no all row";
    Tick(Form->rbProcedurePrice);
    const QString Text = Shown(Form);
    const qsizetype Zeta = Text.indexOf(QStringLiteral("Zeta probe"));
    // Checked on its own because a missing text gives -1, which would pass the comparison below as
    // "comes first".
    EXPECT_GE(Zeta, 0) << Text.toStdString();
    EXPECT_LT(Zeta, Text.indexOf(QStringLiteral("Alpha probe"))) << "by price";
    EXPECT_TRUE(Text.contains(QStringLiteral("1.25")) && Text.contains(QStringLiteral("99.00")));
    EXPECT_FALSE(Text.contains(QStringLiteral("Other Fees")));
    Form->Close();
    FreeReleased();

    // Opened again after the old window was freed; the price order must come from what was stored.
    Form = TfrmZOLTReportOptions::GenericOpen<TfrmProcedureListOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->rbProcedurePrice->isChecked());
    Form->Close();
    EXPECT_TRUE(TempFiles().isEmpty());
}

// Nothing chosen: a balloon at the list and no call; then the chosen ones in the list's order.
TEST_F(ServerSideReportsOnTheLocalServer, ThePharmacyListNeedsAPharmacyAndSendsTheChosenOnes) {
    Login().Values[QStringLiteral("PHARMACYLIST")] = 1;
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmPharmacyListOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Pharmacy List Options"));
    EXPECT_EQ(Form->HelpContext(), 1017);
    // The list is empty, so the window has to stop at its own check and show a balloon instead of
    // asking the server.
    Click(Form->bbnPreview);
    ASSERT_EQ(Form->bhmZOLT->Count(), 1);
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryCaption(), QStringLiteral("Problem"));
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("There are no pharmacies selected.  You must select at least one "
                             "pharmacy."));
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), nullptr);

    // Adds the rows the way the window does when a pharmacy is picked, without going through the
    // search dialog.
    Form->fraPharmacyMultiSelect->AddOrUpdatePharmacy(
        QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F03"));
    Form->fraPharmacyMultiSelect->AddOrUpdatePharmacy(
        QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F01"));
    TClientDataSet *List = Form->fraPharmacyMultiSelect->memList;
    ASSERT_EQ(List->RecordCount(), 2);
    // Moves to the first row on purpose. Collecting the IDs walks through the whole list, and the
    // check of RecNo below shows that the walk returns to the row the user was on.
    List->First();
    Click(Form->bbnPreview);
    auto *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_TRUE(Preview);
    const QString Text = Preview->FRPreview->Pages().PlainText();
    EXPECT_TRUE(Text.contains(QStringLiteral("Corner Drug")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Old Town Apothecary")));
    // The database holds this pharmacy too, so its absence shows that the chosen IDs were sent.
    EXPECT_FALSE(Text.contains(QStringLiteral("Mail Rx Service")));
    EXPECT_EQ(List->RecNo(), 1) << "the list's row is where it was";
    ClosePreviews();
    Form->Close();
    EXPECT_TRUE(TempFiles().isEmpty());
}

// All employers send no name; a specific one needs a choice, then only its patients come.
TEST_F(ServerSideReportsOnTheLocalServer, PatientsByEmployerSendTheChosenEmployerOrNone) {
    Login().Values[QStringLiteral("PATIENTSBYEMPLOYER")] = 1;
    {
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        for (const char *Sql :
             {"INSERT INTO Employers (EmployerID, EmployerName, EMPLOYERINACTIVE) VALUES (9001, "
              "'Ärztehaus Nord', 'F'), (9002, 'Baumarkt Süd', 'F')",
              "INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (9001, 'Ann', "
              "'Zyla'), (9002, 'Bob', 'Abel'), (9003, 'Cem', 'Öz')",
              "INSERT INTO PatEmpHi (EmploymentHistoryID, PatientID, StartDate, EmployerID) "
              "VALUES (9001, 9001, 45000, 9001), (9002, 9002, 45000, 9001), (9003, 9003, 45000, "
              "9002)"})
            File.Exec(QString::fromUtf8(Sql));
    }
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmPatientsByEmployerOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Patients by Employer Options"));
    EXPECT_TRUE(Form->rbAllEmployers->isChecked());
    EXPECT_TRUE(Form->rbOrderByPatientID->isChecked());
    // The choice of an employer stays hidden until the specific option is ticked, and it is hidden
    // again when all employers are chosen at the end.
    EXPECT_FALSE(Form->pnlEmployer->isVisibleTo(Form));
    QString Text = Shown(Form);
    EXPECT_TRUE(Text.contains(QStringLiteral("Öz, Cem")) && Text.contains(QStringLiteral("Zyla")))
        << "every employer";

    Tick(Form->rbSpecificEmployer);
    EXPECT_TRUE(Form->pnlEmployer->isVisibleTo(Form));
    QComboBox *Combo = Form->EmployerSelect->cbxData;
    // Clears the selection, so that the click below meets a specific search without an employer.
    Combo->setCurrentIndex(-1);
    Click(Form->bbnPreview);
    // The check happens in the window: one balloon, and no preview for a request that would have
    // meant all employers.
    ASSERT_EQ(Form->bhmZOLT->Count(), 1);
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The employer to search by cannot be blank.  Please select an "
                             "employer from the list."));
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), nullptr);

    // Two of the three patients work for this employer. By name 9002 comes before 9001, the
    // reverse of the order by ID that was preselected.
    ChooseByKeys(Combo, QStringLiteral("Ärztehaus Nord"));
    Tick(Form->rbOrderByPatientName);
    Text = Shown(Form);
    EXPECT_FALSE(Text.contains(QStringLiteral("Öz, Cem")));
    const qsizetype Abel = Text.indexOf(QStringLiteral("Abel, Bob"));
    // Needed because a missing name gives -1 and would count as standing first in the next line.
    EXPECT_GE(Abel, 0) << Text.toStdString();
    EXPECT_LT(Abel, Text.indexOf(QStringLiteral("Zyla, Ann"))) << "by name";
    Tick(Form->rbAllEmployers);
    EXPECT_FALSE(Form->pnlEmployer->isVisibleTo(Form));
    Form->Close();
    EXPECT_TRUE(TempFiles().isEmpty());
}

// A specific group is the lookup's; with nothing to choose from, all groups are asked for.
TEST_F(ServerSideReportsOnTheLocalServer, TheInsuranceGroupListSendsTheChosenGroupOrAll) {
    Login().Values[QStringLiteral("INSURANCEGROUPLIST")] = 1;
    // Opens and closes the database file for each statement, so a change is complete before the
    // next click makes the server read it.
    auto Exec = [this](const char *Sql) {
        LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
        File.Exec(QString::fromUtf8(Sql));
    };
    // The companies' references to the groups are cleared first, so that deleting the groups
    // leaves none pointing to a row that is gone.
    Exec("UPDATE InsComp SET INSURANCEGROUPID = NULL");
    Exec("DELETE FROM InsGroup");

    // Opened over an empty group table, then groups come: the specific choice still means all.
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmInsuranceGroupListOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Insurance Group List Options"));
    EXPECT_EQ(Form->HelpContext(), 1203);
    EXPECT_TRUE(Form->rbIncludeAllGroups->isChecked());
    EXPECT_FALSE(Form->pnlInsuranceGroup->isVisibleTo(Form));
    Tick(Form->rbSelectSpecificGroup);
    EXPECT_TRUE(Form->pnlInsuranceGroup->isVisibleTo(Form));
    EXPECT_EQ(Form->cbxInsuranceGroup->count(), 0);
    // Inserted after the window filled its list, so the list stays empty while the server already
    // has two groups. With nothing selected the window must ask for all, and both names appear.
    Exec("INSERT INTO InsGroup (INSURANCEGROUPID, INSURANCEGROUPNAME) VALUES (9001, 'Ärzte "
         "Gruppe'), (9002, 'Bahn Gruppe')");
    QString Text = Shown(Form);
    EXPECT_TRUE(Text.contains(QStringLiteral("Ärzte Gruppe")) &&
                Text.contains(QStringLiteral("Bahn Gruppe")))
        << Text.toStdString();
    Form->Close();
    FreeReleased();

    // With groups, the first is preselected and the chosen one alone is listed.
    Form = TfrmZOLTReportOptions::GenericOpen<TfrmInsuranceGroupListOptions>(Main);
    ASSERT_TRUE(Form);
    // The first row of the lookup is "Bahn Gruppe", so its order puts the Ä after the B, unlike a
    // German dictionary.
    EXPECT_EQ(Form->cbxInsuranceGroup->Text(), QStringLiteral("Bahn Gruppe"));
    Tick(Form->rbSelectSpecificGroup);
    // Has to move off the preselected row; otherwise the report could show the first group without
    // the choice having been sent.
    ChooseByKeys(Form->cbxInsuranceGroup, QStringLiteral("Ärzte Gruppe"));
    Text = Shown(Form);
    EXPECT_TRUE(Text.contains(QStringLiteral("Ärzte Gruppe")));
    EXPECT_FALSE(Text.contains(QStringLiteral("Bahn Gruppe")));
    // Going back to all groups must drop the earlier choice, although the list still has it
    // selected.
    Tick(Form->rbIncludeAllGroups);
    EXPECT_FALSE(Form->pnlInsuranceGroup->isVisibleTo(Form));
    EXPECT_TRUE(Shown(Form).contains(QStringLiteral("Bahn Gruppe")));
    Form->Close();
    EXPECT_TRUE(TempFiles().isEmpty());
}

} // namespace
