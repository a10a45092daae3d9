// The main program's modules panel, crash-report parser and viewer, crash-report settings,
// logging panel and frame, and the diagnostic tools logged out and against a real server.

#include "uCodeSiteAdmin.h"
#include "uConfigModules.h"
#include "uDiagnosticToolsAdmin.h"
#include "uDiagnosticToolsSvcClient.h"
#include "uExceptionHandlerAdmin.h"
#include "uMainCrashReport.h"
#include "uZOLTMadExceptReportParser.h"
#include "uZOLTMadExceptReportViewer.h"

#include "MainTestMessageBoxes.h"

#include "MainLoginTestSupport.h"
#include "ZOLTLoginTestSupport.h"

#include "KVSvrCore_Intf.h"
#include "uLoginEntryCustom.h"
#include "uKelvaSelectors.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTCodeSitePersistedConfig.h"
#include "uZOLTDataList.h"
#include "uZOLTLogin.h"
#include "uZOLTMadExceptPersistedConfig.h"
#include "uZOLTMessageBox.h"
#include "uZOLTModuleList.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "UiTestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// -- modules ----------------------------------------------------------------------------------

// The product's panel with the open dialog answered by the test.
class TTestConfigModules : public TfrmConfigModules {
public:
    using TfrmConfigModules::TfrmConfigModules;
    // Full paths handed to the Add action in place of the user's choice; empty until a test fills
    // it.
    QStringList Chosen;

protected:
    QStringList SelectModuleFiles() override { return Chosen; }
};

// Creates an empty file, or empties one that exists. A failed ASSERT leaves this function but not
// the calling test, which goes on with the failure recorded.
void Touch(const QString &File) {
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
}

// Calls the grid's draw handler directly with a cell that holds just the name, so nothing has to
// be painted. The handler answers through the cell's font colour.
bool DrawnGrey(TfrmZOLTConfigModules &Panel, const QString &Name) {
    TDBGridCellDraw Cell;
    Cell.Text = Name;
    Panel.grdModules->OnCustomDrawCell(Panel.grdModules, Cell);
    return Cell.FontColor == clGrayText;
}

TEST(ConfigModules, AMissingModuleStaysListedInGreyAndIsSavedBackInOrder) {
    QTemporaryDir Folder;
    // KVSched.kvp gets no file and so is the absent one. It comes first in the stored list, which
    // would show if absent names were moved to the end or dropped.
    Touch(Folder.filePath(QStringLiteral("KVBilling.kvp")));
    TZOLTModuleListMemory Stored(QStringList{"KVSched.kvp", "KVBilling.kvp"});
    Stored.ReadModuleList();
    TTestConfigModules Panel(nullptr, &Stored, Folder.path());
    EXPECT_EQ(Panel.ModuleNames(), QStringList({"KVSched.kvp", "KVBilling.kvp"}));
    EXPECT_TRUE(DrawnGrey(Panel, QStringLiteral("KVSched.kvp")));
    EXPECT_FALSE(DrawnGrey(Panel, QStringLiteral("KVBilling.kvp")));
    // isVisibleTo() tells whether the label would show once the panel does. The panel is not shown
    // in this test, so isVisible() would be false whatever the label's state.
    EXPECT_FALSE(Panel.lblNoModules->isVisibleTo(&Panel));
    EXPECT_TRUE(Panel.lblRestart->text().startsWith(QStringLiteral("IMPORTANT!")));
    Panel.Save();
    EXPECT_EQ(Stored.Strings(0), QStringLiteral("KVSched.kvp"));
    EXPECT_EQ(Stored.Strings(1), QStringLiteral("KVBilling.kvp"));

    // Removing every row leaves the hint, no Remove, and an empty list to save.
    Panel.bbnRemove->trigger();
    // Nothing selects a row between the two calls, so after the first removal the remaining row
    // has to become the current one by itself.
    Panel.bbnRemove->trigger();
    EXPECT_TRUE(Panel.lblNoModules->isVisibleTo(&Panel));
    EXPECT_FALSE(Panel.bbnRemove->isEnabled());
    Panel.Save();
    EXPECT_EQ(Stored.Count(), 0);
}

TEST(ConfigModules, CoreFilesAndListedNamesAreRefusedWhateverTheirCaseOneMessageEach) {
    const QString Core = QStringLiteral("The module you selected is part of the core functionality "
                                        "of the application and cannot be added to the module "
                                        "list.");
    const QString Listed = QStringLiteral("The module you selected is already in the list of "
                                          "modules to be loaded.  Please select a different "
                                          "module.");
    const QString LibFile = QFileInfo(ZOLTPlugInLib::SharedLibFileName()).fileName();
    // With an empty name the first two cases would have no file to refuse.
    ASSERT_FALSE(LibFile.isEmpty());
    const struct {
        QStringList Files;
        QStringList Added;
        QStringList Messages;
    } Cases[] = {
        {{LibFile.toUpper()}, {}, {Core}},
        {{LibFile.toLower()}, {}, {Core}},
        {{"KVCHARTS.KVP"}, {}, {Listed}},
        // Five files, one of them a duplicate among themselves; a missing file goes silently.
        {{"A.kvp", "B.kvp", "a.KVP", "C.kvp", "D.kvp", "Gone.kvp"},
         {"A.kvp", "B.kvp", "C.kvp", "D.kvp"},
         {Listed}},
    };
    for (const auto &Case : Cases) {
        QTemporaryDir Folder;
        TZOLTModuleListMemory Stored(QStringList{"KVCharts.kvp"});
        Stored.ReadModuleList();
        TTestConfigModules Panel(nullptr, &Stored, Folder.path());
        // Gone.kvp is left out here but still chosen below, as if the file had vanished between
        // the dialog and the check.
        for (const QString &File : Case.Files)
            if (File != QLatin1String("Gone.kvp"))
                Touch(Folder.filePath(File));
        for (const QString &File : Case.Files)
            Panel.Chosen << Folder.filePath(File);
        // A new collector for each case, so Texts holds the messages of this case alone.
        TMessageBoxes Boxes;
        Panel.bbnAdd->trigger();
        // The module already listed stays in front and the new ones follow in the order chosen. In
        // the last case A, B, C and D are added, and a.KVP is refused because it equals A.kvp when
        // case is ignored, even where the file system keeps both as separate files.
        EXPECT_EQ(Panel.ModuleNames(), QStringList{"KVCharts.kvp"} + Case.Added)
            << Case.Files.join(u' ').toStdString();
        EXPECT_EQ(Boxes.Texts, Case.Messages) << Case.Files.join(u' ').toStdString();
    }
    // The program's own file and both shared libraries, as installed.
    const QStringList CoreFiles = TfrmConfigModules::CoreFileNames();
    EXPECT_EQ(CoreFiles, QStringList({QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                      LibFile, QStringLiteral("libKVComponents.so")}));
    // The check for core files has to work without a stored list as well.
    TfrmConfigModules Panel(nullptr, nullptr, QDir::tempPath());
    for (const QString &Name : CoreFiles)
        EXPECT_FALSE(Panel.IsModuleAllowed(Name.toUpper())) << Name.toStdString();
    EXPECT_TRUE(Panel.IsModuleAllowed(QStringLiteral("KVCHARTS.KVP")));
}

// -- the crash-report parser and viewer -------------------------------------------------------

struct TCollected : IZOLTMadExceptReportParserCallback {
    // Takes a copy, so the reports can be examined after the parse call has returned.
    void ParsedResult(const TZOLTMadExceptReport &Report) override { Reports.push_back(Report); }
    std::vector<TZOLTMadExceptReport> Reports;
};

// Builds a report with CRLF line ends, from the "customer id" line that starts one to the message
// line that closes the header. User name, database name and location name are left out, so the
// parser has to cope with a header that lacks them.
QString Report(const char *Class, const char *Message, const char *DateTime,
               const QStringList &Body) {
    // One arg() call with three texts fills the places in a single pass, so a "%1" inside a
    // message would stay as it is.
    QString Text = QStringLiteral("customer id             : C-1\r\n"
                                  "Kelvaro user id         : 7\r\n"
                                  "date/time               : %1\r\n"
                                  "version                 : 7.1.2\r\n"
                                  "exception class         : %2\r\n"
                                  "exception number        : 3\r\n"
                                  "exception message       : %3\r\n")
                       .arg(QLatin1String(DateTime), QLatin1String(Class), QLatin1String(Message));
    for (const QString &Line : Body)
        Text += Line + QStringLiteral("\r\n");
    return Text;
}

// A day number plus the time as a fraction of a day: 13:45:22 is 49522 of 86400 seconds, about
// 0.5732.
TDateTime At(int Y, int M, int D, int H, int N, int S) {
    return TDateTime(EncodeDate(Y, M, D).Value() + EncodeTime(H, N, S, 0).Value());
}

TEST(MadExceptReportParser, SplitsReportsAtStarterLinesAndKeepsTheLastBodyLine) {
    // One parser serves every case, so a header left unfinished must not leak into the next text.
    // The last case ends in just that state, and the two-report text after the loop must still
    // give exactly two.
    TZOLTMadExceptReportParser Parser;
    const struct {
        const char *Name;
        QString Text;
        QStringList Messages;
        QString LastBody;
    } Cases[] = {
        {"three reports",
         Report("E1", "one", "2015-03-04, 13:45:22", {"a"}) +
             Report("E2", "two", "2015-03-05, 08:00:00", {"b"}) +
             Report("E3", "three", "2015-03-06, 09:00:00", {"c", "last line"}),
         {"one", "two", "three"},
         "c\r\nlast line\r\n"},
        {"text before the first header",
         QStringLiteral("noise\r\nmore noise\r\n") +
             Report("E", "m", "2015-03-04, 13:45:22", {"x"}),
         {"m"},
         "x\r\n"},
        {"no starter line",
         QStringLiteral("version : 1\r\nexception message : m\r\nbody\r\n"),
         {},
         ""},
        {"a header that never reaches its message",
         QStringLiteral("customer id : C\r\nversion : 1\r\n"),
         {},
         ""},
    };
    for (const auto &Case : Cases) {
        TCollected Got;
        Parser.ParseFromString(Case.Text, Got);
        QStringList Messages;
        for (const auto &R : Got.Reports)
            Messages << R.ExceptionMessage;
        EXPECT_EQ(Messages, Case.Messages) << Case.Name;
        // Two cases expect no report at all, and back() on an empty vector is undefined, so their
        // empty LastBody is not compared.
        if (!Got.Reports.empty()) {
            EXPECT_EQ(Got.Reports.back().Body, Case.LastBody) << Case.Name;
            // Lines before the first starter line belong to no report, neither to its body nor to
            // its original text.
            EXPECT_FALSE(Got.Reports.back().OriginalReport.contains(QStringLiteral("noise")));
            EXPECT_TRUE(Got.Reports.back().OriginalReport.startsWith(QStringLiteral("customer id")))
                << Case.Name;
        }
    }
    // A report followed by another ends just before the next starter line.
    TCollected Two;
    Parser.ParseFromString(Report("E1", "one", "2015-03-04, 13:45:22", {"a"}) +
                               Report("E2", "two", "2015-03-05, 08:00:00", {"b"}),
                           Two);
    ASSERT_EQ(Two.Reports.size(), 2u);
    // The body begins after the message line and keeps its own line end. The starter line of the
    // second report must not appear in it.
    EXPECT_EQ(Two.Reports[0].Body, QStringLiteral("a\r\n"));
    // OriginalReport keeps header and body together as they were read, padding included.
    EXPECT_TRUE(Two.Reports[0].OriginalReport.endsWith(QStringLiteral("exception message       : "
                                                                      "one\r\na\r\n")));
}

TEST(MadExceptReportParser, ReadsTheHeaderFieldsAndTheDateInMonthDayYearSettings) {
    TZOLTMadExceptReportParser Parser;
    TCollected Got;
    Parser.ParseFromString(Report("EAccess", "Boom: it", "2015-03-04, 13:45:22", {"stack"}), Got);
    ASSERT_EQ(Got.Reports.size(), 1u);
    const TZOLTMadExceptReport &R = Got.Reports[0];
    EXPECT_EQ(R.CustomerID, QStringLiteral("C-1"));
    EXPECT_EQ(R.KelvaUserID, QStringLiteral("7"));
    EXPECT_EQ(R.Version, QStringLiteral("7.1.2"));
    EXPECT_EQ(R.ExceptionClass, QStringLiteral("EAccess"));
    EXPECT_EQ(R.ExceptionMessage, QStringLiteral("Boom: it")) << "only the first colon splits";
    EXPECT_EQ(R.ExceptionNumber, 3);
    // The expected value is built from numbers, so a reader that swapped month and day would give
    // 3 April instead of 4 March and fail.
    EXPECT_DOUBLE_EQ(R.ExceptionDateTime.Value(), At(2015, 3, 4, 13, 45, 22).Value());

    // Only a line that begins with the key sets the date; unreadable values give zero.
    TCollected Other;
    // The keys here have a single blank before the colon, so the parser must not depend on the
    // padding the program writes. "the date/time" contains the key but does not begin with it.
    Parser.ParseFromString(QStringLiteral("customer id : C\r\nthe date/time : 2015-03-04, "
                                          "13:45:22\r\nexception number : x\r\nexception "
                                          "message : m\r\nbody\r\n"),
                           Other);
    ASSERT_EQ(Other.Reports.size(), 1u);
    EXPECT_DOUBLE_EQ(Other.Reports[0].ExceptionDateTime.Value(), 0.0);
    EXPECT_EQ(Other.Reports[0].ExceptionNumber, 0);
    // Unreadable text gives zero and raises nothing, so one bad date does not cost the whole
    // report.
    EXPECT_DOUBLE_EQ(TZOLTMadExceptReportParser::ReadDateTime(QStringLiteral("garbage")).Value(),
                     0.0);
}

TEST(MadExceptReportParser, AReportOfTheProgramParsesWithAllItsHeaderFields) {
    QTemporaryDir Folder;
    TMainCrashReport::SetOutputFolder(Folder.path());
    // Two writes into one folder give one file with both reports in the order written, which the
    // message checks at the end rely on.
    ASSERT_TRUE(TMainCrashReport::WriteReport(Exception(QStringLiteral("First"))));
    ASSERT_TRUE(TMainCrashReport::WriteReport(Exception(QStringLiteral("Second"))));
    // The folder setting is static, so it is put back once the reports are written. The parser
    // below takes its path from Folder and does not need the setting.
    TMainCrashReport::SetOutputFolder(QString());
    TCollected Got;
    TZOLTMadExceptReportParser().ParseFromFile(Folder.filePath(QStringLiteral("bugreport.txt")),
                                               Got);
    ASSERT_EQ(Got.Reports.size(), 2u);
    for (const TZOLTMadExceptReport &R : Got.Reports) {
        // The program's globals do not exist in this test, so these five fields carry the
        // placeholder, which must come through the parser unchanged.
        for (const QString &Value :
             {R.CustomerID, R.KelvaUserID, R.KelvaUserName, R.DatabaseName, R.LocationName})
            EXPECT_EQ(Value, QStringLiteral("<AppGlobals not defined or value is blank>"));
        EXPECT_EQ(R.ExceptionClass, QStringLiteral("Exception"));
        // Both reports carry 1, so the number is not a running count within the file.
        EXPECT_EQ(R.ExceptionNumber, 1);
        // Day 40000 lies in the year 2009. A date of today passes, while the zero that stands for
        // an unreadable date fails.
        EXPECT_GT(R.ExceptionDateTime.Value(), 40000.0);
        EXPECT_TRUE(R.Body.contains(QStringLiteral("active control:")));
    }
    EXPECT_EQ(Got.Reports[0].ExceptionMessage, QStringLiteral("First"));
    EXPECT_EQ(Got.Reports[1].ExceptionMessage, QStringLiteral("Second"));
}

TEST(MadExceptReportParser, AFileIsReadAsUTF8WhenItIsAndAsTheProgramsANSIOtherwise) {
    QTemporaryDir Folder;
    // Report() takes its texts as Latin-1, which would garble UTF-8 literals. So ASCII markers go
    // in first and are then replaced; being upper case, they do not hit "exception class" or
    // "exception message".
    const QString Text = Report("CLASS", "MESSAGE", "2015-03-04, 13:45:22", {"BODY"})
                             .replace(QStringLiteral("CLASS"), QStringLiteral("EÜberlauf"))
                             .replace(QStringLiteral("MESSAGE"), QStringLiteral("Grüße aus Köln"))
                             .replace(QStringLiteral("BODY"), QStringLiteral("été"));
    // In Latin-1 the "ü" is the single byte FC, which is not valid UTF-8, and so the last file can
    // be told from the first. The byte order mark must not stay in the text, or the first line
    // would no longer begin with "customer id".
    const struct {
        const char *Name;
        QByteArray Bytes;
    } Files[] = {{"utf8.txt", Text.toUtf8()},
                 {"bom.txt", "\xEF\xBB\xBF" + Text.toUtf8()},
                 {"ansi.txt", Text.toLatin1()}};
    for (const auto &File : Files) {
        QFile Out(Folder.filePath(QLatin1String(File.Name)));
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(File.Bytes);
        // Closing writes out what is buffered before the parser opens the file by its name.
        Out.close();
        TCollected Got;
        TZOLTMadExceptReportParser().ParseFromFile(Out.fileName(), Got);
        ASSERT_EQ(Got.Reports.size(), 1u) << File.Name;
        EXPECT_EQ(Got.Reports[0].ExceptionClass, QStringLiteral("EÜberlauf")) << File.Name;
        EXPECT_EQ(Got.Reports[0].ExceptionMessage, QStringLiteral("Grüße aus Köln")) << File.Name;
        EXPECT_EQ(Got.Reports[0].Body, QStringLiteral("été\r\n")) << File.Name;
    }
}

TEST(MadExceptReportViewer, ListsReportsNewestFirstAndShowsTheCurrentOne) {
    TZOLTMadExceptReportViewer Viewer(nullptr);
    // The source has a text even before anything is opened.
    EXPECT_EQ(Viewer.CurrentSource(), QStringLiteral("None"));
    const QStringList Columns{
        QStringLiteral("ID"), QStringLiteral("Date/Time"), QStringLiteral("Exception Class"),
        QStringLiteral("Exception Message"), QStringLiteral("Exception Number")};
    EXPECT_EQ(ShownColumnCaptions(Viewer.grdReports), Columns);
    // The dates are out of order on purpose: E2 is of 6 March, E3 of 5 March and E1 of 4 March,
    // while the IDs follow the order in the text.
    Viewer.OpenFromString(Report("E1", "one", "2015-03-04, 13:45:22", {"a"}) +
                              Report("E2", "two", "2015-03-06, 08:00:00", {"b"}) +
                              Report("E3", "three", "2015-03-05, 09:00:00", {"c"}),
                          QStringLiteral("Server Error Log File"));
    EXPECT_EQ(Viewer.CurrentSource(), QStringLiteral("Server Error Log File"));
    ASSERT_EQ(Viewer.memReports->RecordCount(), 3);
    QList<int> Shown;
    for (int I = 0; I < Viewer.grdReports->RecordCount(); ++I) {
        Viewer.memReports->RecNo();
        Shown << Viewer.grdReports->Records(I) + 1;
    }
    EXPECT_EQ(Shown, (QList<int>{2, 3, 1})) << "newest first by IDs 1 to 3";
    // The grid sorts its rows but the dataset keeps loading order. The current record after
    // opening is therefore E1, the oldest, and Last() below goes to E3, the third one loaded.
    EXPECT_TRUE(Viewer.memReport->toPlainText().contains(QStringLiteral("exception message       : "
                                                                        "one")));
    Viewer.memReports->Last();
    EXPECT_TRUE(Viewer.memReport->toPlainText().contains(QStringLiteral("three")));

    // The two copy actions differ: this one takes the report on display, while the other gives the
    // name of the source here.
    Viewer.actCopyReport->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Viewer.memReport->toPlainText());
    Viewer.actCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Server Error Log File"));

    // A clipboard without text leaves the viewer empty, the source says where it looked.
    QGuiApplication::clipboard()->clear();
    // Three reports are still loaded at this point, so opening has to clear the old records and
    // the text beside them, even when there is nothing new to show.
    Viewer.actOpenFromClipboard->trigger();
    EXPECT_EQ(Viewer.CurrentSource(), QStringLiteral("Clipboard"));
    EXPECT_EQ(Viewer.memReports->RecordCount(), 0);
    EXPECT_TRUE(Viewer.memReport->toPlainText().isEmpty());
}

// -- the crash-report settings ------------------------------------------------------------------

class TTestExceptionHandlerAdmin : public TfrmExceptionHandlerAdmin {
public:
    // The base constructor runs before List is set, and a virtual call made from it would not
    // reach the override below. The list can therefore be used from Prepare() on, not earlier.
    TTestExceptionHandlerAdmin(TZOLTDataList *AList)
        : TfrmExceptionHandlerAdmin(nullptr)
        , List(AList) {}
    // Not owned here; the test declares the list before the panel, so it outlives it.
    TZOLTDataList *List;

protected:
    // Gives the panel the test's list, so the settings can be edited without a login or a service.
    TZOLTDataList *NeedPersistentStorage() override { return List; }
};

TEST(ExceptionHandlerSettings, ShowsTheStoredRowsMasksThePasswordAndSavesWithDefaults) {
    TZOLTMemoryDataList List(QStringLiteral("ExceptionHandling"));
    // Has to come first: it creates the entries that the LookUp() calls below use without a check.
    ZOLTMadExceptPersistedConfig().InitDataList(List);
    List.LookUp(QStringLiteral("SMTPMailRole"))->SetAsInteger(1);
    List.LookUp(QStringLiteral("SMTPPassword"))->SetAsString(QStringLiteral("sécret"));
    QWidget Host;
    TTestExceptionHandlerAdmin Panel(&List);
    Panel.Prepare(&Host);
    EXPECT_EQ(Panel.rowSMTPMailRole->Text(), QStringLiteral("SMTP Client"));
    // The row shows stars, but the real text is still behind it, as the check after saving proves.
    EXPECT_EQ(Panel.rowSMTPPassword->DisplayText(), QStringLiteral("******"));
    EXPECT_TRUE(Panel.lblNotMailed->isVisibleTo(&Panel));
    EXPECT_TRUE(Panel.CheckValidity());

    // UserEdited() hands a row a new text as if the user had entered it, so no editor has to be
    // opened. The role goes from client, stored as 1, to server, stored as 0.
    Panel.insSettings->UserEdited(Panel.rowSMTPMailRole, QStringLiteral("SMTP Server"));
    Panel.insSettings->UserEdited(Panel.rowFreezeCheckingTimeout, QStringLiteral("soon"));
    Panel.insSettings->UserEdited(Panel.rowSMTPServerPort, QStringLiteral("x25"));
    Panel.insSettings->UserEdited(Panel.rowSMTPServer, QStringLiteral("  mail.example  "));
    Panel.insSettings->UserEdited(Panel.rowSMTPUsername, QStringLiteral(" Ana "));
    // The switch starts off, so one toggle turns it on.
    Panel.rowFreezeChecking->Toggle();
    Panel.Save();
    EXPECT_EQ(List.LookUp(QStringLiteral("SMTPMailRole"))->AsInteger(), 0);
    // Text that is not a number does not stop the save: "soon" is stored as 30, and "x25" below
    // ends up as 25.
    EXPECT_EQ(List.LookUp(QStringLiteral("FreezeCheckingTimeout"))->AsInteger(), 30);
    EXPECT_EQ(List.LookUp(QStringLiteral("SMTPServerPort"))->AsInteger(), 25);
    EXPECT_EQ(List.LookUp(QStringLiteral("SMTPServer"))->AsString(),
              QStringLiteral("mail.example"));
    EXPECT_EQ(List.LookUp(QStringLiteral("SMTPUsername"))->AsString(), QStringLiteral("Ana"));
    // The password row was not edited, so saving must keep the stored text and not write the stars
    // over it.
    EXPECT_EQ(List.LookUp(QStringLiteral("SMTPPassword"))->AsString(), QStringLiteral("sécret"));
    EXPECT_TRUE(List.LookUp(QStringLiteral("FreezeChecking"))->AsBoolean());
    // Saving must also leave the mark that the password is to be kept encrypted.
    EXPECT_TRUE(List.LookUp(QStringLiteral("SMTPPassword"))->Encrypted);
}

// -- logging ----------------------------------------------------------------------------------

class TTestCodeSiteAdmin : public TfrmCodeSiteAdmin {
public:
    explicit TTestCodeSiteAdmin(TZOLTDataList *AList)
        : TfrmCodeSiteAdmin(nullptr)
        , List(AList) {}
    TZOLTDataList *List;

protected:
    TZOLTDataList *NeedPersistentStorage() override { return List; }
};

// A logging list that stays in memory and counts how often it is asked to store itself. The
// constructor creates the entries, and Value() and Flag() expect a name from among them, since
// they use the result of LookUp() at once.
class TNotedLoggingList : public TZOLTMemoryDataList {
public:
    TNotedLoggingList()
        : TZOLTMemoryDataList(QStringLiteral("Logging")) {
        ZOLTCodeSitePersistedConfig::InitDataList(*this);
    }
    // Counting in place of storing lets a test tell one write from none or several.
    void WriteConfigToStorage() override { ++Writes; }
    QString Value(const char *Name) const { return LookUp(QLatin1String(Name))->AsString(); }
    bool Flag(const char *Name) const { return LookUp(QLatin1String(Name))->AsBoolean(); }
    int Writes = 0;
};

// Takes the newest balloon, because a panel checked several times may still hold earlier ones. No
// balloon gives an empty text.
QString Balloon(const TfrmZOLTForm &Form) {
    return Form.bhmZOLT->Count() > 0
               ? Form.bhmZOLT->Balloons(Form.bhmZOLT->Count() - 1)->PrimaryMessage()
               : QString();
}

// As a user types into the row's editor.
void TypeInto(TInspector *Inspector, TInspectorRow *Row, const QString &Text) {
    // The row must be focused before its editor can open, and the editor must then hold the
    // keyboard focus. That works only in an active window, so callers show the host with
    // ShowActive() first.
    Inspector->SetFocusedRow(Row);
    Inspector->ShowEditor();
    QWidget *Editor = QApplication::focusWidget();
    ASSERT_TRUE(Editor && Inspector->Editing());
    // Selecting everything and deleting it replaces the old value. With an empty Text the
    // keyClicks() below sends nothing, and the row is simply cleared.
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor, Qt::Key_Backspace);
    QTest::keyClicks(Editor, Text);
    // Passes the typed text on to the row, so that the checks and the save that follow see it.
    Inspector->PostEditor();
}

TEST(AdvancedLogging, UncheckingSwitchesLoggingOffAndKeepsTheRestForNextTime) {
    TNotedLoggingList List;
    List.LookUp(QStringLiteral("FileLog"))->SetAsBoolean(true);
    List.LookUp(QStringLiteral("LiveLog"))->SetAsBoolean(true);
    List.LookUp(QStringLiteral("FileLogFileName"))->SetAsString(QStringLiteral("kelva-ü.log"));
    List.LookUp(QStringLiteral("TCPHost"))->SetAsString(QStringLiteral("viewer"));
    List.LookUp(QStringLiteral("TCPPort"))->SetAsInteger(4000);
    QWidget Host;
    ShowActive(Host);
    TTestCodeSiteAdmin Panel(&List);
    Panel.Prepare(&Host);
    // A stored file log or live log is enough to check the box. The TCP row stays unchecked
    // although host and port are stored, since they do not say that TCP logging is on.
    EXPECT_TRUE(Panel.chkEnableAdvancedLogging->isChecked());
    EXPECT_TRUE(Panel.insLogging->isVisibleTo(&Panel));
    EXPECT_FALSE(Panel.rowEnableTCPLog->Checked());
    EXPECT_EQ(Panel.rowPort->Text(), QStringLiteral("4000"));

    // A check box reacts to clicks on its indicator and its text, and the middle of a wide one may
    // lie beyond both. Hence a point 5 pixels from the left edge at half the height.
    QTest::mouseClick(Panel.chkEnableAdvancedLogging, Qt::LeftButton, {},
                      QPoint(5, Panel.chkEnableAdvancedLogging->height() / 2));
    EXPECT_FALSE(Panel.chkEnableAdvancedLogging->isChecked());
    EXPECT_FALSE(Panel.insLogging->isVisibleTo(&Panel));
    ASSERT_TRUE(Panel.CheckValidity());
    Panel.Save();
    // One Save() is one write, however many entries it changes.
    EXPECT_EQ(List.Writes, 1);
    // The two switches go off while file name, host and port stay, so checking the box again later
    // finds the old values.
    EXPECT_FALSE(List.Flag("FileLog"));
    EXPECT_FALSE(List.Flag("LiveLog"));
    EXPECT_EQ(List.Value("FileLogFileName"), QStringLiteral("kelva-ü.log"));
    EXPECT_EQ(List.Value("TCPHost"), QStringLiteral("viewer"));
    EXPECT_EQ(List.LookUp(QStringLiteral("TCPPort"))->AsInteger(), 4000);
}

TEST(AdvancedLogging, OnlyTCPStoresNothingLettersAsPortSave3434AndTheHostIsCheckedFirst) {
    TNotedLoggingList List;
    QWidget Host;
    ShowActive(Host);
    {
        // This panel is destroyed at the end of the block, before a second one is prepared on the
        // same host, so what the second shows can come only from the list.
        TTestCodeSiteAdmin Panel(&List);
        Panel.Prepare(&Host);
        EXPECT_FALSE(Panel.chkEnableAdvancedLogging->isChecked());
        Panel.chkEnableAdvancedLogging->setChecked(true);
        Panel.rowEnableTCPLog->Toggle();
        // Host and port are emptied together, so two errors exist at once and the balloon tells
        // which check comes first.
        TypeInto(Panel.insLogging, Panel.rowHost, QString());
        TypeInto(Panel.insLogging, Panel.rowPort, QString());
        EXPECT_FALSE(Panel.CheckValidity());
        EXPECT_EQ(Balloon(Panel),
                  QStringLiteral("You have selected to enable TCP logging, but no host has been "
                                 "specified to log to.  Please enter a host, or disable TCP "
                                 "logging."));
        TypeInto(Panel.insLogging, Panel.rowHost, QStringLiteral("viewer"));
        EXPECT_FALSE(Panel.CheckValidity());
        EXPECT_EQ(Balloon(Panel),
                  QStringLiteral("You have selected to enable TCP logging, but have not entered "
                                 "a port to log to.  Please enter a TCP port, or disable TCP "
                                 "logging."));
        // "abc" is not empty and therefore passes the validity check. It is the save that turns it
        // into 3434.
        TypeInto(Panel.insLogging, Panel.rowPort, QStringLiteral("abc"));
        ASSERT_TRUE(Panel.CheckValidity());
        Panel.Save();
    }
    EXPECT_FALSE(List.Flag("FileLog"));
    EXPECT_FALSE(List.Flag("LiveLog"));
    EXPECT_EQ(List.LookUp(QStringLiteral("TCPPort"))->AsInteger(), 3434);
    // With TCP alone switched on, both stored switches are false, so a panel opened again on the
    // same list takes logging to be off.
    TTestCodeSiteAdmin Again(&List);
    Again.Prepare(&Host);
    EXPECT_FALSE(Again.chkEnableAdvancedLogging->isChecked()) << "the TCP switch is not stored";

    // A file log needs its path.
    Again.chkEnableAdvancedLogging->setChecked(true);
    // No path has been entered up to here, so switching on the file log is enough to fail the
    // check.
    Again.rowEnableFileLog->Toggle();
    EXPECT_FALSE(Again.CheckValidity());
    EXPECT_TRUE(
        Balloon(Again).startsWith(QStringLiteral("You have selected to enable file logging")));

    // Without a list there is nothing to edit.
    TTestCodeSiteAdmin None(nullptr);
    // Prepare() raises an error and does not open an empty panel whose entries could not be saved.
    EXPECT_THROW(None.Prepare(&Host), Exception);
}

struct TChanges : IZOLTCodeSitePersistedConfigFrameCallback {
    void ConfigChanged() override { ++Count; }
    int Count = 0;
};

TEST(CodeSitePersistedConfigFrame, EditsAListOrARecordAndTellsOfUserEditsOnly) {
    TfraZOLTCodeSitePersistedConfigFrame Frame(nullptr);
    TChanges Changes;
    // The callback is set before the list is loaded, so a notice sent by the loading itself would
    // be counted and fail the check for 0.
    Frame.SetCallback(&Changes);
    TNotedLoggingList List;
    List.LookUp(QStringLiteral("LiveLog"))->SetAsBoolean(true);
    List.LookUp(QStringLiteral("TCPPort"))->SetAsInteger(5000);
    Frame.ConfigToUI(&List);
    EXPECT_EQ(Changes.Count, 0);
    EXPECT_EQ(Frame.insConfig->FocusedRow(), Frame.rowHost);
    CodeSiteConfig Config;
    // Reads the rows back into a record: the live log and port 5000 come from the list, while the
    // host was not set by this test.
    Frame.UIToConfig(Config);
    EXPECT_TRUE(Config.LiveLog);
    EXPECT_EQ(Config.Host, QStringLiteral("localhost"));
    EXPECT_EQ(Config.Port, 5000);

    // Text that is no valid port still counts as a user edit, so two edits give two notices. The
    // port is put right to 3434 when it is read back.
    Frame.insConfig->UserEdited(Frame.rowPort, QStringLiteral("port"));
    Frame.insConfig->UserEdited(Frame.rowFilePath, QStringLiteral("server.log"));
    EXPECT_EQ(Changes.Count, 2);
    // Writing into a second list proves that the values come from the rows and were not simply
    // left over in the first.
    TNotedLoggingList Written;
    Frame.UIToConfig(&Written);
    EXPECT_EQ(Written.LookUp(QStringLiteral("TCPPort"))->AsInteger(), 3434);
    EXPECT_EQ(Written.Value("FileLogFileName"), QStringLiteral("server.log"));
    EXPECT_TRUE(Written.Flag("LiveLog"));

    // Written out with try and catch because the message is checked too, which EXPECT_THROW alone
    // would not do.
    try {
        Frame.ConfigToUI(static_cast<TZOLTDataList *>(nullptr));
        ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Assertion failure"));
    }
}

// -- the diagnostic tools ---------------------------------------------------------------------

TEST(DiagnosticTools, LoggedOutOnlyTheClientsActionsAreOfferedAndTheLogIsLookedFor) {
    // Set up before the panel, so exceptions raised by its buttons are noted here and can be
    // compared.
    TCaughtExceptions Caught;
    QTemporaryDir Folder;
    // A new, empty folder has no report file yet, so the first click on the log button must end in
    // the message that names the path.
    TMainCrashReport::SetOutputFolder(Folder.path());
    {
        TfrmDiagnosticToolsAdmin Panel(nullptr);
        EXPECT_FALSE(Panel.LoggedIn());
        EXPECT_FALSE(Panel.grpServer->isVisibleTo(&Panel));
        EXPECT_FALSE(Panel.grpServerCodeSite->isVisibleTo(&Panel));
        EXPECT_FALSE(Panel.bbnServerException->isEnabled());
        EXPECT_TRUE(Panel.bbnClientException->isVisibleTo(&Panel));
        EXPECT_FALSE(Panel.bbnClientUnitTests->isVisibleTo(&Panel));

        TMessageBoxes Boxes;
        Panel.bbnViewClientLog->click();
        EXPECT_EQ(Boxes.Texts, QStringList{QStringLiteral("The bug report file cannot be found: ") +
                                           Folder.filePath(QStringLiteral("bugreport.txt"))});

        // The client's exception reaches the crash reporter, whose file the viewer then opens.
        Panel.bbnClientException->click();
        EXPECT_EQ(Caught.Messages, QStringList{"Sample Exception"});
        // The click above was only noted by the test, so the report is written by hand. The record
        // count of 1 at the end confirms that the click added none of its own.
        ASSERT_TRUE(TMainCrashReport::WriteReport(Exception(QStringLiteral("Sample Exception"))));
        Panel.bbnViewClientLog->click();
    }
    // The folder setting is static and is put back before the first check that could leave the
    // test.
    TMainCrashReport::SetOutputFolder(QString());
    QPointer<TZOLTMadExceptReportViewer> Viewer;
    // The panel is gone by now, so the viewer has to live without it. The button gives no pointer
    // back, hence the search by type through the top-level windows.
    for (QWidget *W : QApplication::topLevelWidgets())
        if (auto *V = qobject_cast<TZOLTMadExceptReportViewer *>(W))
            Viewer = V;
    ASSERT_TRUE(Viewer);
    EXPECT_EQ(Viewer->CurrentSource(), Folder.filePath(QStringLiteral("bugreport.txt")));
    EXPECT_EQ(Viewer->memReports->RecordCount(), 1);
    // Otherwise a later test that searches the top-level windows could find this viewer instead of
    // its own.
    delete Viewer.data();
}

class DiagnosticToolsLoggedIn : public ::testing::Test {
protected:
    // The answers are prepared before Login(), since that call does not come back until its dialog
    // has been answered. If the login fails, the ASSERT leaves this method, and the test itself
    // goes on.
    void LogIn(const QString &UserName, const QString &Password) {
        Session = std::make_unique<TLoginTestSession>(Server.Port());
        AnswerProgramLogin(Driver, UserName, Password);
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
    }
    void TearDown() override {
        // Guarded pointers, so a viewer that is destroyed along with another becomes null, which
        // is harmless to delete.
        QList<QPointer<QWidget>> Viewers;
        for (QWidget *W : QApplication::topLevelWidgets())
            if (qobject_cast<TZOLTMadExceptReportViewer *>(W))
                Viewers << W;
        qDeleteAll(Viewers);
        // Logs out while the server object still exists. A test that has logged out itself is
        // skipped here.
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }

    // Members are destroyed in reverse order, so the server, declared first, goes last and
    // outlives the session that talks to it.
    LocalServerFixture Server;
    TCaughtExceptions Caught;
    TModalDriver Driver;
    std::unique_ptr<TLoginTestSession> Session;
};

TEST_F(DiagnosticToolsLoggedIn, TheAdministratorSeesUptimesSetsTheServersLoggingAndReadsItsLog) {
    LogIn(QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server));
    TfrmDiagnosticToolsAdmin Panel(nullptr);
    ASSERT_TRUE(Panel.LoggedIn());
    EXPECT_TRUE(Panel.grpServerCodeSite->isVisibleTo(&Panel));
    // The fixture has only just started the server, so its uptime is 0 days. The hardware line
    // below depends on the machine, so no number is expected there.
    EXPECT_TRUE(Panel.lblAppUptime->text().startsWith(
        QStringLiteral("Kelvaro Server Application Uptime: 0 days, ")))
        << Panel.lblAppUptime->text().toStdString();
    EXPECT_TRUE(Panel.lblHardwareUptime->text().startsWith(
        QStringLiteral("Kelvaro Server Hardware Uptime: ")));
    EXPECT_EQ(Panel.fraServerCodeSite->rowPort->Text(), QStringLiteral("3434"));

    // The name is entered and the file log switched on in the panel first; the button then sends
    // both to the server together.
    Panel.fraServerCodeSite->insConfig->UserEdited(Panel.fraServerCodeSite->rowFilePath,
                                                   QStringLiteral("diagnostics.log"));
    Panel.fraServerCodeSite->rowFileEnable->Toggle();
    Panel.bbnSetConfig->click();
    Panel.bbnAppStatus->click();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    // A plain name ends up in the server's own Logs folder. That the file exists shows the
    // settings really took effect there.
    EXPECT_TRUE(QFileInfo::exists(Server.Folder() + QStringLiteral("/Logs/diagnostics.log")));

    // A name with a folder is the server's to refuse; the panel shows what the server keeps.
    Panel.fraServerCodeSite->insConfig->UserEdited(Panel.fraServerCodeSite->rowFilePath,
                                                   QStringLiteral("../elsewhere.log"));
    Panel.bbnSetConfig->click();
    // An ASSERT, because the count is the base for what follows: a second message must come from
    // the provoked exception.
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_EQ(Panel.fraServerCodeSite->rowFilePath->Text(), QStringLiteral("../elsewhere.log"))
        << "the panel keeps its state";

    // This button must raise nothing. The count goes from 1 to 2, and that one belongs to the
    // exception button after it.
    Panel.bbnTestNotifications->click();
    Panel.bbnServerException->click();
    ASSERT_EQ(Caught.Messages.size(), 2);
    EXPECT_TRUE(Caught.Messages[1].contains(QStringLiteral("Unhandled exception raised")));
    Panel.bbnViewServerLog->click();
    TZOLTMadExceptReportViewer *Viewer = nullptr;
    for (QWidget *W : QApplication::topLevelWidgets())
        if (auto *V = qobject_cast<TZOLTMadExceptReportViewer *>(W))
            Viewer = V;
    ASSERT_TRUE(Viewer);
    EXPECT_EQ(Viewer->CurrentSource(), QStringLiteral("Server Error Log File"));
    // The server's errors come as reports: the refused file name and the provoked exception.
    ASSERT_EQ(Viewer->memReports->RecordCount(), 2);
    // The records keep the order of the log: the refused file name is first, so the last is the
    // provoked exception.
    Viewer->memReports->Last();
    EXPECT_EQ(Viewer->memReports->FieldByName(QStringLiteral("ExceptionClass"))->AsString(),
              QStringLiteral("EROException"));
    EXPECT_TRUE(Viewer->memReport->toPlainText().contains(
        QStringLiteral("KVSvrCore/DiagnosticToolsSvc.UnhandledException failed")));
}

TEST_F(DiagnosticToolsLoggedIn, AServerThatNoLongerAnswersIsReportedAndThePanelStillOpens) {
    LogIn(QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server));
    // Has to happen after the login, which needs the server, and before the panel is created,
    // since the panel asks the server for its data while it is being built. The client still
    // counts as logged in.
    Server.Stop();
    TfrmDiagnosticToolsAdmin Panel(nullptr);
    EXPECT_TRUE(Panel.LoggedIn());
    EXPECT_TRUE(Panel.grpServer->isVisibleTo(&Panel));
    // The logging settings and both uptimes: each failure reported on its own.
    EXPECT_EQ(Caught.Messages.size(), 3) << Caught.Messages.join(u'\n').toStdString();
    // The label must not show an uptime that no server has supplied.
    EXPECT_FALSE(Panel.lblAppUptime->text().contains(QStringLiteral("days")));
    // Logs out here, so TearDown() finds the session logged out and does not try again.
    Session->Login().LogOut(false);
}

TEST_F(DiagnosticToolsLoggedIn, TheFrontDeskIsRefusedTheServersCrashReportAndLoggingByTheServer) {
    LogIn(QStringLiteral("frontdesk"),
          LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    const TDiagnosticToolsSvcClient Client;
    try {
        // Calls the service directly, past the panel and what it hides, so the refusal has to come
        // from the server. The message must name the right that is needed.
        Client.DiagnosticToolsSvc()->GetBugReport();
        ADD_FAILURE() << "the report was served";
    } catch (const Exception &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("Configure - Exception Handler")))
            << E.Message().toStdString();
    }
    // The same user still gets the server group with its uptimes; just the logging settings are
    // hidden.
    TfrmDiagnosticToolsAdmin Panel(nullptr);
    EXPECT_TRUE(Panel.grpServer->isVisibleTo(&Panel));
    EXPECT_FALSE(Panel.grpServerCodeSite->isVisibleTo(&Panel));
    EXPECT_TRUE(Panel.lblAppUptime->text().startsWith(QStringLiteral("Kelvaro Server")));

    // Logged in, the workstation's logging panel needs its right: without it nothing is saved.
    Session->Login()
        .Permissions()
        ->LookUp(QStringLiteral("Administration - Advanced Logging"))
        ->SetAsInteger(0);
    TMessageBoxes Boxes;
    QWidget Host;
    // The product's own class without an override, so it finds its storage through the session, as
    // in the program.
    TfrmCodeSiteAdmin Logging(nullptr);
    Logging.Prepare(&Host);
    EXPECT_FALSE(Logging.isEnabled());
    TKelvaSvcDoubleState &Service = Session->Workstation().Service();
    // The lambda releases the lock when it returns. If it were held on, Save() could wait for it
    // without end when it reached the service.
    const int Writes = [&] {
        const QMutexLocker Lock(&Service.Lock);
        return Service.DataListWrites;
    }();
    Logging.Save();
    const QMutexLocker Lock(&Service.Lock);
    // Compared with the count taken before and not with 0, because the login may already have
    // written something.
    EXPECT_EQ(Service.DataListWrites, Writes);
}

TEST(WorkstationSettingsBeforeLogin, AChangeReachesOnlyThisUsersSettingsWithoutAServer) {
    // No login is made in this test, so nothing has to answer on port 1.
    TLoginTestSession Session(1);
    QWidget Host;
    TfrmCodeSiteAdmin Panel(nullptr);
    Panel.Prepare(&Host);
    Panel.chkEnableAdvancedLogging->setChecked(true);
    // The live log needs neither path nor host, so the check passes with this switch alone. The
    // host is stored as well, although TCP logging is off.
    Panel.rowEnableLiveLog->Toggle();
    Panel.insLogging->UserEdited(Panel.rowHost, QStringLiteral("viewer-ü"));
    ASSERT_TRUE(Panel.CheckValidity());
    Panel.Save();
    // The crash-report password goes to the service marked to be kept encrypted.
    TfrmExceptionHandlerAdmin Settings(nullptr);
    Settings.Prepare(&Host);
    Settings.insSettings->UserEdited(Settings.rowSMTPPassword, QStringLiteral("pässword"));
    Settings.Save();
    TKelvaSvcDoubleState &Service = Session.Workstation().Service();
    // Taken after both saves, because they go through the service this lock guards.
    const QMutexLocker Lock(&Service.Lock);
    // value() gives false for a name it does not know, so this also fails if the password was not
    // written at all.
    EXPECT_TRUE(Service.LastWriteEncrypted.value(QStringLiteral("SMTPPassword")));
    // The service holds its values as text, so a switch that is on arrives as "1". A list that was
    // not written gives an empty text and a plain failed comparison.
    EXPECT_EQ(Service.DataLists.value(QStringLiteral("Logging")).value(QStringLiteral("LiveLog")),
              QStringLiteral("1"));
    EXPECT_EQ(Service.DataLists.value(QStringLiteral("Logging")).value(QStringLiteral("TCPHost")),
              QStringLiteral("viewer-ü"));
}

} // namespace
