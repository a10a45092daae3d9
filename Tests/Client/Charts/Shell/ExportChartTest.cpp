// The records request against the local server: the patient's documents found and ticked, each
// printed through its viewer on the test printer, its comments faxed as fax pages to the chosen
// recipient, the right asked for (by the window and by the server) and what left logged once,
// after it left.
#include "ChartsSuite.h"

#include "uExportChart.h"

#include "uContactManager.h"
#include "uObjectManagerInclude.h"
#include "uPatientManager.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"

#include "ExceptionText.h"
#include "ReportCapture.h"
#include "TiffInfo.h"

#include "DA/DADataTable.h"
#include "DB/DBClient.h"
#include "Report/ReportPages.h"
#include "RTL/Streams.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using DT = TObjectManagerConstsDataType;

// The shared prefix E104 lets SetUp remove the comments of earlier tests with one LIKE pattern;
// the X104 rows in Obj point to these IDs through ObjManID.
const QString ExtLetter = QStringLiteral("E1040000000000000000000000000001");
const QString ExtLab = QStringLiteral("E1040000000000000000000000000002");
const QString ExtOther = QStringLiteral("E1040000000000000000000000000003");

// The chart suite's fax-taking globals over the product's object manager.
using TExtGlobals = TObjManTestGlobals<TChartsTestGlobals>;

// The database is kept for the whole suite, while SetUp rebuilds the documents for each test.
// FGlobals stands between the window and the outside: it gives access to the object manager,
// collects the faxes in Faxed and FaxedTo, and can withhold the fax service.
class ExportChartEndToEnd : public TChartsSuiteOf<TExtGlobals> {
protected:
    // The base class starts the server, and the demo practice can only be applied to a running
    // one.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // Rights are given afresh for each test, because some tests set RECORDSREQUEST to 0.
        // Contacts is needed by the test that picks the fax recipient.
        Login().Values[QStringLiteral("RECORDSREQUEST")] = 0xF;
        Login().Values[QStringLiteral("Contacts")] = 0xF;
        LoadProgramPlugIns();
        // Put back for each test; one of them switches the fax service off.
        FGlobals->ReceivingFaxes = true;
        // The rows of the previous test are still in the database, and the inserts below use the
        // same IDs again, so the deletes must come first.
        Exec(QStringLiteral("DELETE FROM Obj WHERE ObjectID LIKE 'X104%'"));
        // Linda's documents are the test's own: the demo's lab result document aside.
        Exec(QStringLiteral("DELETE FROM Obj WHERE ObjectID = '1E400000000000000000000000000001'"));
        Exec(QStringLiteral("DELETE FROM ObjTk WHERE OBJMANID LIKE 'E104%'"));
        // Patient 7: a referral letter of March with two pages of comments, a lab report of
        // January without any; patient 5: one of his own.
        Store(ExtLetter, QStringLiteral("Überweisung Ørsted"));
        // Stored without any comment rows, which makes this the document that can be printed
        // without a fax recipient.
        Store(ExtLab, QStringLiteral("Laborbefund Jürgen"));
        Store(ExtOther, QStringLiteral("Someone else's"));
        // ObjManID ties each listed document to the report saved by Store. The letter is inserted
        // before the lab report though its date is later, so a list in date order can't come from
        // insertion order. X1043 belongs to patient 5 and must not show up for patient 7.
        Exec(QStringLiteral(
                 "INSERT INTO Obj (ObjectID, DetailID, ObjectName, ObjectDate, ObjManID) VALUES "
                 "('X1041', 7, 'Überweisung Ørsted', julianday('2024-03-05') - 2415018.5, '%1'), "
                 "('X1042', 7, 'Laborbefund Jürgen', julianday('2024-01-10') - 2415018.5, '%2'), "
                 "('X1043', 5, 'Someone else''s', julianday('2024-02-01') - 2415018.5, '%3')")
                 .arg(ExtLetter, ExtLab, ExtOther));
        // Ninety lines are more than one fax page holds, so the fax test can ask for at least two
        // pages. The umlaut takes non-ASCII text through the same path.
        QStringList Lines;
        for (int I = 1; I <= 90; ++I)
            Lines << QStringLiteral("Zeile %1: Befund übermittelt.").arg(I);
        // The comment is attached by OBJMANID to the letter only. That decides in the tests below
        // whether a document needs a recipient and whether anything is faxed.
        Exec(QStringLiteral("INSERT INTO ObjTk (OBJECTTRACKID, OBJECTTRACKDATE, OBJMANID, USERID, "
                            "OBJECTCOMMENTS, ACTIONTAKEN) VALUES ('%1', julianday('2024-03-06') - "
                            "2415018.5, '%2', 1, '%3', 'C')")
                 .arg(QStringLiteral("T1040000000000000000000000000001"), ExtLetter,
                      Lines.join(QLatin1Char('\n'))));
    }
    void TearDown() override {
        // A closed window is freed before Last is asked again, so that the loop moves on to the
        // next one or ends.
        while (auto *Form = Last<TfrmExportChart>()) {
            Form->close();
            FreeReleased();
        }
        TLocalServerSuite::TearDown();
        // The service list is global and outlasts the test, so its current message and channel are
        // cleared once the base class has ended the session.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // A one-page prepared report under the object ID, titled Title.
    void Store(const QString &ID, const QString &Title) {
        // Title is used twice: as the text on the page and as the report's title, which comes back
        // as the title of the print job. The tests recognise printed documents by it.
        TRptDocument Report;
        Report.Title = Title;
        TRptPage Page;
        TRptItem Item;
        Item.Left = Item.Top = 600;
        Item.Width = 3000;
        Item.Height = 200;
        Item.Text = Title;
        Page.Items.append(Item);
        Report.Pages.append(Page);
        // The pages are written in their stored form, and the type and compression given to
        // EditObject must describe exactly these bytes: a report, uncompressed. The stream is a
        // local, so EditObject has to be done with it before Store returns.
        TMemoryStream Stored;
        Stored.WriteBytes(SaveReportPages(Report));
        TInterfacePtr<IZOLTObjMan> ObjMan;
        FGlobals->NeedLegacyObjManIntf(ObjMan);
        ObjMan->EditObject(ID, &Stored, nullptr, DT::FastReport,
                           TObjectManagerConstsCompression::None);
    }
    // One text per disclosure: patient, subtype, document IDs, user, description. Ordering by
    // LOGID puts new entries at the end, so tests take a copy first and look only at what follows
    // it. The type is compared in capitals.
    static QStringList Disclosures() {
        return Rows(
            QStringLiteral("SELECT PATIENTID || '|' || SUBTYPEID || '|' || PRIMARYKEYVALUES "
                           "|| '|' || USERID || '|' || LOGDESCRIPTION FROM DataLog WHERE "
                           "TYPEID = 'RECORDSREQUEST' ORDER BY LOGID"));
    }
    // The window for patient 7 after "Click to Search".
    TfrmExportChart *Opened() {
        // Without the right no window opens and Last gives null, so the search is clicked only
        // when there is a window, and callers have to check the result.
        OpenExportChart(7, Main);
        auto *Form = Last<TfrmExportChart>();
        if (Form)
            QTest::mouseClick(Form->pnlSearch, Qt::LeftButton);
        return Form;
    }
    // Reads the grid's model and not the data set, so the dates come out as the user sees them.
    // Column 0 is the tick box, 1 the name, 2 the date.
    static QStringList Listed(TfrmExportChart &Form) {
        QStringList Names;
        TdxDBGrid &Grid = *Form.grdSelect;
        for (int Row = 0; Row < Grid.model()->rowCount(); ++Row)
            Names << Grid.model()->index(Row, 1).data().toString() + QLatin1Char('|') +
                         Grid.model()->index(Row, 2).data().toString();
        return Names;
    }
    // A click on the row's "Selected" box.
    static void Tick(TfrmExportChart &Form, int Row) {
        // The click toggles, so a second Tick on the same row takes the tick away. visualRect is
        // in the viewport's coordinates, which is why the click goes to the viewport and not to
        // the grid. For patient 7, row 0 is the lab report and row 1 the letter.
        TdxDBGrid &Grid = *Form.grdSelect;
        const QRect Box = Grid.visualRect(Grid.model()->index(Row, 0));
        QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Box.center());
    }
};

TEST_F(ExportChartEndToEnd, ThePatientsDocumentsAreListedOldestFirstAndTickedByClickOrAll) {
    TfrmExportChart *Form = Opened();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Records Request"));
    EXPECT_EQ(Form->HelpContext(), 1351);
    EXPECT_TRUE(Form->rowPatient->Text().startsWith(QStringLiteral("7 - ")))
        << Form->rowPatient->Text().toStdString();
    EXPECT_EQ(Form->rowOrderBy->DisplayText(), QStringLiteral("Date"));
    EXPECT_TRUE(Form->pnlResults->isVisible());
    // In the application's date format.
    EXPECT_EQ(Listed(*Form),
              (QStringList{"Laborbefund Jürgen|01/10/2024", "Überweisung Ørsted|03/05/2024"}));
    EXPECT_TRUE(Form->itmSelectAll->isEnabled());
    EXPECT_TRUE(Form->itmClearAll->isEnabled());
    TClientDataSet &Rows = *Form->memSelect;
    // A click in the grid can leave its record in edit mode; CheckBrowseMode posts that change
    // before the scan reads it. The IDs are sorted, so X1041 comes before X1042 although the list
    // shows them the other way round by date.
    const auto Ticked = [&] {
        Rows.CheckBrowseMode();
        QStringList Names;
        for (Rows.First(); !Rows.Eof(); Rows.Next())
            if (Rows.FieldByName(QStringLiteral("Selected"))->AsBoolean())
                Names << Rows.FieldByName(QStringLiteral("DetailID"))->AsString();
        Names.sort();
        return Names;
    };
    EXPECT_EQ(Ticked(), QStringList());
    // Row 1 is the letter, the later of the two dates, hence X1041.
    Tick(*Form, 1);
    EXPECT_EQ(Ticked(), QStringList{"X1041"});
    Tick(*Form, 1);
    EXPECT_EQ(Ticked(), QStringList());
    Form->itmSelectAll->trigger();
    EXPECT_EQ(Ticked(), (QStringList{"X1041", "X1042"}));
    Form->itmClearAll->trigger();
    EXPECT_EQ(Ticked(), QStringList());
    // ResultID carries the 32-character object ID, like ExtLetter, and not the shorter Obj key
    // kept in DetailID.
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        EXPECT_EQ(Rows.FieldByName(QStringLiteral("ResultType"))->AsString(), "O");
        EXPECT_EQ(Rows.FieldByName(QStringLiteral("ResultID"))->AsString().size(), 32);
    }

    // Patient 0 and a patient without documents find nothing.
    for (std::int32_t Patient : {0, 4242}) {
        // The list still holds the two documents from above on the first pass, so this also shows
        // that a search which finds nothing empties it and disables the item for ticking all.
        Form->SetPatientID(Patient);
        QTest::mouseClick(Form->pnlSearch, Qt::LeftButton);
        EXPECT_EQ(Listed(*Form), QStringList()) << Patient;
        EXPECT_FALSE(Form->itmSelectAll->isEnabled());
    }
}

TEST_F(ExportChartEndToEnd, ThePatientRowsButtonTakesThePatientChosenInTheManager) {
    // The button opens the patient manager, which has a right of its own that SetUp does not give.
    Login().Values[QStringLiteral("Patients")] = 0xF;
    OpenExportChart(5, Main);
    TfrmExportChart *Form = Last<TfrmExportChart>();
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->rowPatient->Text().startsWith(QStringLiteral("5 - ")));
    Form->rowPatient->ButtonClick();
    TfrmPatientManager *Manager = Last<TfrmPatientManager>();
    ASSERT_TRUE(Manager);
    EXPECT_TRUE(Manager->itmSelect->isVisible()) << "select mode";
    // Lists the patients first, because Locate can only move to a record that is loaded. The
    // select item then takes the record the data set stands on.
    QTest::mouseClick(Manager->barSearch->widgetForAction(Manager->itmShowAll), Qt::LeftButton);
    ASSERT_TRUE(Manager->cdsSearch->Locate(QStringLiteral("PatientID"), Variant(7)));
    Manager->itmSelect->trigger();
    EXPECT_EQ(Form->PatientID(), 7);
    EXPECT_EQ(Form->rowPatient->Text(), QStringLiteral("7 - Chen, Linda Mei"));
    QTest::mouseClick(Form->pnlSearch, Qt::LeftButton);
    // Patient 5, with whom the window was opened, has one stored document in SetUp and patient 7
    // has two, so the number shows whose documents were searched.
    EXPECT_EQ(Form->memSelect->RecordCount(), 2);
}

// Nothing to print, or comments to fax and no one to fax them to: nothing leaves and the window
// stays with its balloon. A document without comments needs no recipient.
TEST_F(ExportChartEndToEnd, AnEmptyListOrCommentsWithoutRecipientKeepTheWindowWithItsBalloon) {
    TReportCapture Capture;
    const QStringList Before = Disclosures();
    OpenExportChart(4242, Main);
    TfrmExportChart *Form = Last<TfrmExportChart>();
    ASSERT_TRUE(Form);
    // The order matters: the second case leaves the window on patient 7, where the last part of
    // the test carries on. Row 1 in it is the letter, the only document with comments.
    const struct {
        bool Patient7;
        int Ticked; // the row ticked, -1 none
        const char *Message;
    } Cases[] = {
        {false, -1, "There is nothing in the selection to print/fax."},
        {true, 1, "Choose the fax recipient of the records request."},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Message);
        Form->SetPatientID(Case.Patient7 ? 7 : 4242);
        QTest::mouseClick(Form->pnlSearch, Qt::LeftButton);
        if (Case.Ticked >= 0)
            Tick(*Form, Case.Ticked);
        // Removes the balloon of the previous case, so that the count of 1 and index 0 refer to
        // the one raised by this click.
        Form->ClearBalloons();
        QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
        ASSERT_EQ(Form->bhmZOLT->Count(), 1);
        EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryCaption(), QStringLiteral("Problem"));
        EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(), QLatin1String(Case.Message));
        EXPECT_TRUE(Form->isVisible());
    }
    // Checked after both cases, so it covers the log, the printer and the fax for either refusal.
    EXPECT_EQ(Disclosures(), Before);
    EXPECT_EQ(Capture.Printer.Jobs().size(), 0);
    EXPECT_EQ(FGlobals->Faxed.size(), 0);

    // The lab report alone has no comments: printed without anyone to fax to.
    QTest::mouseClick(Form->pnlSearch, Qt::LeftButton);
    // The search just before has rebuilt the list without ticks, so the letter ticked in the
    // second case does not go along and only the lab report is printed.
    Tick(*Form, 0);
    QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
    ASSERT_EQ(Capture.Printer.Jobs().size(), 1);
    EXPECT_EQ(FGlobals->Faxed.size(), 0);
    // The description names what was printed with its date, and has no part about faxes when none
    // was sent.
    EXPECT_EQ(
        Disclosures().mid(Before.size()),
        QStringList{"7|Obj|X1042|1|Records request: printed Laborbefund Jürgen (01/10/2024)"});
}

TEST_F(ExportChartEndToEnd, EachDocumentIsPrintedAndOnlyCommentsAreFaxedThenLoggedOnce) {
    TReportCapture Capture;
    const QStringList Before = Disclosures();
    TfrmExportChart *Form = Opened();
    ASSERT_TRUE(Form);
    Form->SetRecipient(QStringLiteral("Dr. Ørsted"), QStringLiteral("555-0199"));
    Form->itmSelectAll->trigger();
    // The fax is the last to leave: nothing is on record yet when it goes.
    QStringList AtFax;
    // Takes a copy of the log at the moment the fax is sent. If the disclosure were written
    // earlier, AtFax would already contain it and differ from Before.
    FGlobals->OnSendFax = [&] { AtFax = Disclosures(); };
    QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
    // The callback refers to the local AtFax, while FGlobals lives on after this function, so it
    // is removed once the click is done.
    FGlobals->OnSendFax = nullptr;
    // After a successful run the window closes itself; it is freed here so that Last finds none.
    FreeReleased();
    EXPECT_FALSE(Last<TfrmExportChart>());
    EXPECT_EQ(AtFax, Before);

    // Both documents printed, oldest first; only the letter has comments.
    QStringList Printed;
    for (const TRptPrintJob &Job : Capture.Printer.Jobs())
        Printed << Job.Title;
    EXPECT_EQ(Printed, (QStringList{"Laborbefund Jürgen", "Überweisung Ørsted"}));
    // Two documents are ticked but one fax is sent, since the lab report has no comments to fax.
    ASSERT_EQ(FGlobals->Faxed.size(), 1);
    EXPECT_EQ(FGlobals->FaxedTo, QStringList{"Dr. Ørsted|555-0199"});
    const QList<TTiffInfoPage> Pages = TiffInfo(FGlobals->Faxed[0]);
    // The second page comes from the ninety comment lines stored by SetUp. Every page is then
    // checked for size and compression, not just the first.
    ASSERT_GE(Pages.size(), 2);
    for (const TTiffInfoPage &Page : Pages) {
        EXPECT_EQ(Page.Width, 1728);
        EXPECT_EQ(Page.Compression, QStringLiteral("CCITT Group 4"));
    }

    // One disclosure: the patient, what was printed, what was faxed to whom, the user stamped.
    EXPECT_EQ(Disclosures().mid(Before.size()),
              QStringList{"7|Obj|X1042;X1041|1|Records request: printed Laborbefund Jürgen "
                          "(01/10/2024), Überweisung Ørsted (03/05/2024); comments faxed to Dr. "
                          "Ørsted (555-0199): Überweisung Ørsted (03/05/2024)"});
}

TEST_F(ExportChartEndToEnd, ADocumentWithoutCommentsIsPrintedNotFaxed) {
    TReportCapture Capture;
    const QStringList Before = Disclosures();
    TfrmExportChart *Form = Opened();
    ASSERT_TRUE(Form);
    // A recipient is set on purpose: the missing fax then follows from the document having no
    // comments, not from there being no one to send to.
    Form->SetRecipient(QStringLiteral("Records Desk"), QStringLiteral("555-0100"));
    Tick(*Form, 0);
    QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
    ASSERT_EQ(Capture.Printer.Jobs().size(), 1);
    EXPECT_EQ(Capture.Printer.Jobs()[0].Title, QStringLiteral("Laborbefund Jürgen"));
    EXPECT_EQ(FGlobals->Faxed.size(), 0);
    // Printing alone still leaves one disclosure.
    EXPECT_EQ(Disclosures().size(), Before.size() + 1);
}

TEST_F(ExportChartEndToEnd, WithoutTheFaxServiceTheDocumentsBeforeTheFirstCommentsStayPrinted) {
    TReportCapture Capture;
    const QStringList Before = Disclosures();
    // FGlobals then no longer offers the fax interface, which the window notices only when it has
    // comments to send.
    FGlobals->ReceivingFaxes = false;
    TfrmExportChart *Form = Opened();
    ASSERT_TRUE(Form);
    Form->SetRecipient(QStringLiteral("Records Desk"), QStringLiteral("555-0100"));
    Form->itmSelectAll->trigger();
    // The handler is called directly and not by a mouse click, so that the exception reaches
    // RaisedMessage without having to pass through Qt's event handling.
    EXPECT_EQ(RaisedMessage([&] { Form->bbnOkClick(nullptr); }),
              QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsFax!"));
    // The lab report comes first and has no comments. The letter is printed too, and only then
    // does faxing its comments raise the error, so both titles are here.
    QStringList Printed;
    for (const TRptPrintJob &Job : Capture.Printer.Jobs())
        Printed << Job.Title;
    EXPECT_EQ(Printed, (QStringList{"Laborbefund Jürgen", "Überweisung Ørsted"}));
    EXPECT_TRUE(Form->isVisible());
    // What did leave is on record.
    EXPECT_EQ(Disclosures().mid(Before.size()),
              QStringList{"7|Obj|X1042;X1041|1|Records request: printed Laborbefund Jürgen "
                          "(01/10/2024), Überweisung Ørsted (03/05/2024)"});
}

TEST_F(ExportChartEndToEnd, AUserWithoutTheRightIsRefused) {
    const QStringList Before = Disclosures();
    Login().Values[QStringLiteral("RECORDSREQUEST")] = 0;
    // Forgets the rights asked for during SetUp, so that the list compared below holds only the
    // question asked on opening the window.
    Login().Asked.clear();
    OpenExportChart(7, Main);
    EXPECT_FALSE(Last<TfrmExportChart>());
    EXPECT_EQ(Login().Asked, QStringList{"RECORDSREQUEST:0!"});

    // Taken away while the window is open: nothing printed, faxed or logged.
    Login().Values[QStringLiteral("RECORDSREQUEST")] = 0xF;
    TReportCapture Capture;
    TfrmExportChart *Form = Opened();
    ASSERT_TRUE(Form);
    Form->SetRecipient(QStringLiteral("Records Desk"), QStringLiteral("555-0100"));
    Form->itmSelectAll->trigger();
    // The window opened while the right was there, so only a second check on OK can stop the
    // request. A recipient and ticked documents are in place, which leaves the right as the sole
    // reason for the refusal.
    Login().Values[QStringLiteral("RECORDSREQUEST")] = 0;
    QTest::mouseClick(Form->bbnOk, Qt::LeftButton);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Capture.Printer.Jobs().size(), 0);
    EXPECT_EQ(FGlobals->Faxed.size(), 0);
    EXPECT_EQ(Disclosures(), Before);
}

// A client that skips the window's check: the server writes no disclosure for a session whose
// group holds no "RECORDSREQUEST" right, and one for a group that holds it.
TEST_F(ExportChartEndToEnd, TheServerRefusesTheDisclosureToASessionWithoutTheRight) {
    {
        // The inner block closes the direct access to the database file before the sessions below
        // work with it through the server.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        // These statements can be run again on a database that already has the rows: IGNORE keeps
        // an existing group, REPLACE sets the permission to the wanted value.
        File.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES "
                                 "(184, 'Desk without records'), (185, 'Records clerks')"));
        File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                 "PermissionKey, PermissionValue) VALUES (184, 'RECORDSREQUEST', "
                                 "0), (185, 'RECORDSREQUEST', 1)"));
        // Both users are added together, so looking for 184 is enough to know about 185.
        if (File.Rows(QStringLiteral("SELECT 1 FROM Users WHERE UserID = 184")).isEmpty()) {
            LocalServerLogin::AddUserWithAdministratorPassword(File, 184,
                                                               QStringLiteral("deskonly"), 184);
            LocalServerLogin::AddUserWithAdministratorPassword(File, 185,
                                                               QStringLiteral("recordsclerk"), 185);
        }
    }
    const QStringList Before = Disclosures();
    // Signs in as the given user and calls the log service directly, with no window involved. It
    // returns the text of the exception raised, or "no exception" when the entry was accepted.
    // Each call has its own session, which ends with the lambda.
    const auto Disclose = [](const char *User, const char *TypeID) {
        LocalServerLogin::TSession Session(*Server, QLatin1String(User),
                                           LocalServerLogin::AdministratorPassword(*Server));
        // The lambda returns a text, so a failed login can only be noted here, not end the test.
        EXPECT_TRUE(Session.LoggedIn) << User;
        return LocalServerLogin::Raised([&] {
            CoLogSvc::Create(Session.Message, Session.Channel)
                ->AddLogEntry(QLatin1String(TypeID), QStringLiteral("Obj"), QStringLiteral("X1041"),
                              7, QStringLiteral("Records request: x"));
        });
    };
    const QString Refused = QStringLiteral("EZOLTPermissionDenied: A records request needs the "
                                           "permission \"Records Request\".");
    EXPECT_EQ(Disclose("deskonly", "RECORDSREQUEST"), Refused);
    // The type in small letters is refused too, so a different spelling of the case is no way past
    // the permission. Disclosures would not list such a row, which makes the returned text the
    // real check.
    EXPECT_EQ(Disclose("deskonly", "recordsrequest"), Refused);
    EXPECT_EQ(Disclosures(), Before);
    EXPECT_EQ(Disclose("recordsclerk", "RECORDSREQUEST"), QStringLiteral("no exception"));
    // AddLogEntry is given no user, yet the row carries 185: the server takes the user from the
    // session.
    EXPECT_EQ(Disclosures().mid(Before.size()), QStringList{"7|Obj|X1041|185|Records request: x"});
    // Other entries need no right of their own.
    EXPECT_EQ(Disclose("deskonly", "ACCESSSUMMARY"), QStringLiteral("no exception"));
}

TEST_F(ExportChartEndToEnd, TheFaxToRowTakesAContactWithAFaxNumber) {
    // Clears what an earlier run left, because the inserts use fixed IDs.
    Exec(QStringLiteral("DELETE FROM ContactPhone WHERE CONTACTID LIKE 'C104%'"));
    Exec(QStringLiteral("DELETE FROM Contact WHERE CONTACTID LIKE 'C104%'"));
    // MAINFAXID names the phone row inserted next; through it the contact gets its fax number.
    Exec(QStringLiteral("INSERT INTO Contact (CONTACTID, LASTNAME, FIRSTNAME, USERID, MAINFAXID) "
                        "VALUES ('C1040000000000000000000000000001', 'Ørsted', 'Åse', 1, "
                        "'P1040000000000000000000000000001')"));
    Exec(QStringLiteral("INSERT INTO ContactPhone (CONTACTPHONENUMBERID, CONTACTID, PHONENUMBER) "
                        "VALUES ('P1040000000000000000000000000001', "
                        "'C1040000000000000000000000000001', '5555550911')"));
    TfrmExportChart *Form = Opened();
    ASSERT_TRUE(Form);
    Form->rowFaxTo->ButtonClick();
    auto *Contacts = Last<TfrmContactManager>();
    ASSERT_TRUE(Contacts);
    // Runs the search first, so that the new contact is among the loaded records when Locate looks
    // for it.
    Contacts->itmSearch->trigger();
    ASSERT_TRUE(
        Contacts->dtSearch->Locate(QStringLiteral("LASTNAME"), Variant(QStringLiteral("Ørsted"))));
    Contacts->itmSelect->trigger();
    EXPECT_EQ(Form->RecipientName(), QStringLiteral("Åse Ørsted"));
    // The expected text goes through the same formatting function as the product, so the test does
    // not fix a phone format of its own. The stored number has digits only.
    EXPECT_EQ(Form->RecipientFax(), ZOLTPhoneNumberText(QStringLiteral("5555550911")));
    EXPECT_EQ(Form->rowFaxTo->Text(),
              "Åse Ørsted (" + ZOLTPhoneNumberText(QStringLiteral("5555550911")) + ")");
}

} // namespace
