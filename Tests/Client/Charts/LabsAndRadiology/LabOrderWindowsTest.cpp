// The lab order manager and the requisitions against the local server with the demo practice's
// lab orders, driven with the mouse and keys: the manager's default list and criteria, the printed
// toggle, the release to the lab with the order's message in the lab's outbox, the requisitions
// ticked, printed to PDF and marked printed; and the rights the server checks for a client that
// skips the windows' own checks.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "../../ZOLTSrc/ZOLTShared/EDI/HL7PythonValues.h"
#include "../../Platform/Report/ReportTestSupport.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WaitFor.h"
#include "WindowAudit.h"

#include "uChartsSvcClients.h"
#include "uLabOrderManager.h"
#include "uLabOrderRequisitionOptions.h"

#include "uPatientEditor.h"
#include "uZOLTEventDirector.h"
#include "uZOLTServiceList.h"

#include "ZOLT.TempFile.Lib.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "EDI/ZOLT.HL7.Reader.h"
#include "EDI/ZOLT.HL7.v231.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Drives both windows against a local server that one suite shares, over four orders whose state
// the search results depend on: two for Linda, one for Marco, one for Thomas. A test acts through
// clicks, keys or menu actions, then compares what the window shows with what the database holds,
// read by SQL. A second session polls for "Lab Orders" events, so an open list can follow a change
// the server has stored; those checks wait, the database checks do not. Two tests leave the
// windows out and call the services directly. SetUp puts the rows back, so changes outside its
// statements must be undone by the test that made them.
const QString Linda1 = QStringLiteral("1C000000000000000000000000000001");
const QString Linda2 = QStringLiteral("1C000000000000000000000000000002");
// The one order already released, and also the oldest: it has specimen 1003 and a date at least
// two days back, which the search cases count on. Thomas's order is printed and finalized but not
// released.
const QString Marco = QStringLiteral("1C000000000000000000000000000003");
const QString Thomas = QStringLiteral("1C000000000000000000000000000004");

// The fixture for all tests here. The demo practice is started once for the suite while the
// session, the event director and the order rows are renewed for each test, so no test may count
// on what another left behind.
class LabOrderWindows : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    // Undoes what the tests do to the orders: both of Linda's go back to unprinted and unreleased,
    // and her second also loses its signature, since two tests finalize it. The diagnoses get
    // their sequence 0 and 1 again after the printing test swaps them, and the ORM rows are
    // deleted so that every test starts with an empty outbox. Marco's and Thomas's releases are
    // not touched because no test changes them.
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Lab Orders", "Patients"});
        // The requisitions have a permission of their own beside "Lab Orders". The rights test
        // shows the server refusing the value 1 for this key and accepting 17.
        Login().Values[QStringLiteral("LABORDERREQUISITION")] = 17;
        // The demo's orders as they were made, from test to test.
        for (const char *Sql :
             {"UPDATE CHORDLAB SET BEENPRINTED = 'F', RELEASEDUSERID = NULL, RELEASEDDATETIME = "
              "NULL WHERE LABORDERID IN ('1C000000000000000000000000000001', "
              "'1C000000000000000000000000000002')",
              // An order saved before the printed mark had a default has none: not printed.
              "UPDATE CHORDLAB SET SIGNEDUSERID = NULL, BEENPRINTED = NULL WHERE LABORDERID = "
              "'1C000000000000000000000000000002'",
              "UPDATE CHORDLABDIAG SET ORDERID = CASE LABORDERDIAGNOSISID WHEN "
              "'6C500000000000000000000000000002' THEN 1 ELSE 0 END",
              "UPDATE CHORDLAB SET BEENPRINTED = 'T' WHERE LABORDERID IN "
              "('1C000000000000000000000000000003', '1C000000000000000000000000000004')",
              "UPDATE CHORDLAB SET LABORDERCOMMENTS = 'Draw before noon' WHERE LABORDERID = "
              "'1C000000000000000000000000000001'",
              "DELETE FROM EDIFiles WHERE ORIGINALFILENAME LIKE 'ORM%'"})
            Exec(QLatin1String(Sql));
        // The poller logs in for itself, so its polling runs over its own channel and not the one
        // the windows call through.
        FPoller = std::make_unique<LocalServerLogin::TSession>(*Server);
        ASSERT_TRUE(FPoller->LoggedIn);
        FDirector = std::make_unique<TZOLTEventDirector>();
        FDirector->SetConnection(FPoller->Channel, FPoller->Message);
        // A short interval against the 5000 ms the tests wait at most: a change can be picked up
        // within a few polls, and a slow machine still has many left.
        FDirector->SetPollIntervalInMS(20);
        FDirector->AddDataTypeID(QStringLiteral("Lab Orders"));
        // Activated last, when the connection, the interval and the data type to watch are all in
        // place.
        FDirector->SetActive(true);
    }
    void TearDown() override {
        // Closing one form can take others with it; the QPointer is then null and the form is
        // skipped. Main belongs to the suite and stays open.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main)
                Form->Close();
        FreeReleased();
        FDirector.reset();
        // A test may have set an opener that writes to one of its local variables by reference.
        // That variable is gone by now, so the opener must not outlive the test.
        uLabOrderManager::SetLabOrderOpener({});
        TChartsSuite::TearDown();
    }
    // Shows the window at the size it had before, since showing may change it and the texts are to
    // be measured at the window's own size. Events are processed first so that the layout has
    // settled. The saved picture is only for looking at; the test's result is the returned list,
    // which is empty when every text passes.
    static QStringList ShowAndAudit(QWidget &Window, const QString &Name) {
        const QSize Size = Window.size();
        ShowActive(Window);
        Window.resize(Size);
        QApplication::processEvents();
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/grabs"));
        Window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/grabs/") +
                           Name + QStringLiteral(".png"));
        return WindowTextFaults(Window);
    }
    TfrmLabOrderManager *OpenManager() {
        uLabOrderManager::ManageLabOrders(Main);
        return Last<TfrmLabOrderManager>();
    }
    // The row's editor opened as a click on it opens it; the widget keys go to.
    static QWidget *OpenEditor(TfrmLabOrderManager *Manager, TInspectorRow *Row) {
        // The inspector gets the focus and the row before the click, so the click lands on the
        // focused row at its current place.
        Manager->insSearch->setFocus();
        Manager->insSearch->SetFocusedRow(Row);
        QTest::mouseClick(Manager->insSearch->viewport(), Qt::LeftButton, {},
                          Manager->insSearch->RowRect(Row).center());
        // The click may have opened the editor already; only if it has not is it opened by call.
        // The result is null when neither worked, so callers assert on it before typing.
        if (!Manager->insSearch->Editing())
            Manager->insSearch->ShowEditor();
        return Manager->insSearch->Editing() ? QApplication::focusWidget() : nullptr;
    }
    // The IDs come back sorted, so comparisons do not depend on the grid's order by patient name.
    // Expected lists must therefore be written in ascending ID order: Linda1, Linda2, Marco,
    // Thomas.
    static QStringList Listed(TfrmLabOrderManager *Manager) {
        QStringList IDs = Column(Manager->dtSearch, "LABORDERID");
        IDs.sort();
        return IDs;
    }
    static void ClickRow(TdxDBGrid *Grid, int Row) {
        const QModelIndex Index = Grid->model()->index(Row, 1);
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(Index).center());
    }
    // The manager's row of the order focused with the mouse.
    static void Focus(TfrmLabOrderManager *Manager, const QString &ID) {
        // An order that is not listed fails here, before any row is clicked.
        const QStringList IDs = Column(Manager->dtSearch, "LABORDERID");
        ASSERT_TRUE(IDs.contains(ID));
        QAbstractItemModel *Model = Manager->grdSearch->model();
        // Clicks down the grid until the table's current record is the wanted order. The table
        // follows the focused row, so its field tells which order was hit without assuming that
        // grid and table share an order. Rows above the wanted one are focused on the way.
        for (int Row = 0; Row < Model->rowCount(); ++Row) {
            ClickRow(Manager->grdSearch, Row);
            if (Manager->dtSearch->FieldByName(QStringLiteral("LABORDERID"))->AsString() == ID)
                return;
        }
        FAIL() << "no row of " << ID.toStdString();
    }
    // Columns is put into the SELECT as it is, so it can be an expression: "RELEASEDUSERID IS
    // NULL" gives "1" for an unreleased order. Where a NULL must be told apart, callers wrap it in
    // ifnull(..., '-'). An ID without a row gives an empty string.
    static QString Stored(const QString &ID, const char *Columns) {
        return Rows(QStringLiteral("SELECT %1 FROM CHORDLAB WHERE LABORDERID = '%2'")
                        .arg(QLatin1String(Columns), ID))
            .value(0);
    }
    // One line per lab message, joined as name|profile|type|sent, so a single comparison checks
    // both the number of messages and their contents. A line ending in "|" has an empty
    // EDIFILESENT.
    static QStringList Outbox() {
        return Rows(QStringLiteral("SELECT ORIGINALFILENAME || '|' || EDIPROFILEID || '|' || "
                                   "EDIFILETYPE || '|' || EDIFILESENT FROM EDIFiles WHERE "
                                   "ORIGINALFILENAME LIKE 'ORM%' ORDER BY ORIGINALFILENAME"));
    }

    // Declared before the director, which uses this session's channel: members are destroyed in
    // reverse order, so the session outlives it. TearDown keeps to the same order by resetting the
    // director first.
    std::unique_ptr<LocalServerLogin::TSession> FPoller;
    std::unique_ptr<TZOLTEventDirector> FDirector;
};

} // namespace

// The defaults are finalized Yes, released No and a start date of today. Linda's second order is
// left out because it is not finalized, Marco's because it is released and older.
TEST_F(LabOrderWindows, TheManagerOpensOnTodaysFinalizedOrdersNotYetReleased) {
    TfrmLabOrderManager *Manager = OpenManager();
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Lab Order Manager"));
    EXPECT_EQ(ShowAndAudit(*Manager, QStringLiteral("LabOrderManager")), QStringList());
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              (QStringList{"Patient ID", "Patient Name", "Provider", "Location", "Specimen ID",
                           "Lab", "Service Date", "Been Printed", "Finalized", "Released"}));
    EXPECT_EQ(Manager->rowFinalized->Text(), QStringLiteral("Yes"));
    EXPECT_EQ(Manager->rowReleased->Text(), QStringLiteral("No"));
    // The floor drops any time of day, leaving the day number to compare with today.
    EXPECT_EQ(QString::number(std::floor(Manager->rowStartDate->Date().Value())), Today());
    EXPECT_EQ(Manager->rowPatient->Text(), QStringLiteral("< Any >"));
    EXPECT_EQ(Listed(Manager), (QStringList{Linda1, Thomas}));
    // Sorted by the patient's name, which the server builds.
    EXPECT_EQ(Column(Manager->dtSearch, "PATIENTFULLNAME").first(),
              QStringLiteral("Brennan, Thomas J (Tom)"));
    EXPECT_EQ(Column(Manager->dtSearch, "DOCTORFULLNAME").first(),
              QStringLiteral("Helen R Whitfield, MD"));
    EXPECT_FALSE(Manager->itmAdd->isVisible());
    EXPECT_FALSE(Manager->itmDelete->isVisible());
    // The menu items and the patient getters go by the focused row, so the order is focused before
    // they are checked.
    Focus(Manager, Linda1);
    EXPECT_TRUE(Manager->itmReleaseOrder->isEnabled());
    EXPECT_TRUE(Manager->itmEditPatient->isEnabled());
    EXPECT_EQ(Manager->PatientID(), 7);
    EXPECT_EQ(Manager->PatientFullName(), QStringLiteral("Chen, Linda Mei"));
    // The pop-up menu's "Print Reqs" opens the requisitions with this order ticked, "Edit
    // Patient" the patient's editor.
    Manager->itmPrintReqs->trigger();
    auto *Requisitions = Last<TfrmLabOrderRequisitionOptions>();
    ASSERT_NE(Requisitions, nullptr);
    // Only the order that was focused in the manager is ticked, though Linda's other unprinted
    // order is listed there too.
    EXPECT_EQ(Requisitions->TickedIDs(), QStringList{Linda1});
    Requisitions->Close();
    FreeReleased();
    // Checked apart from the trigger below, which would work even if the action were not in the
    // grid's menu.
    EXPECT_TRUE(Manager->grdSearch->actions().contains(Manager->itmEditPatient));
    Manager->itmEditPatient->trigger();
    auto *Patient = Last<TfrmPatientEditor>();
    ASSERT_NE(Patient, nullptr);
    EXPECT_EQ(Patient->PatientID(), 7);
    Patient->Close();
    FreeReleased();

    // Cleared, nothing is left of the defaults; an order not finalized keeps Release disabled.
    Manager->itmClear->trigger();
    EXPECT_TRUE(Manager->rowStartDate->IsNull());
    EXPECT_EQ(Manager->rowFinalized->Text(), QStringLiteral("Any"));
    Manager->itmSearch->trigger();
    EXPECT_EQ(Listed(Manager), (QStringList{Linda1, Linda2, Marco, Thomas}));
    Focus(Manager, Linda2);
    EXPECT_FALSE(Manager->itmReleaseOrder->isEnabled());
    // The window looks only at the finalized mark when it enables Release. That an order is not
    // sent twice is ensured by the server, which the release test checks.
    Focus(Manager, Marco);
    EXPECT_TRUE(Manager->itmReleaseOrder->isEnabled()) << "released, still finalized";
}

TEST_F(LabOrderWindows, EachCriterionNarrowsTheSearch) {
    TfrmLabOrderManager *Manager = OpenManager();
    ASSERT_NE(Manager, nullptr);
    const double Today = std::floor(Date().Value());
    // Set changes a criterion on a manager that has just been cleared; Expected lists the orders
    // then found, in ascending ID order.
    struct TCase {
        const char *Name;
        std::function<void(TfrmLabOrderManager &)> Set;
        QStringList Expected;
    };
    // "not printed" must find Linda's second order too, whose mark is NULL and not 'F': a plain
    // comparison with 'F' would miss it. The date cases count in whole days from today, so "until
    // two days ago" finds Marco's order alone.
    const TCase Cases[] = {
        {"nothing", [](TfrmLabOrderManager &) {}, {Linda1, Linda2, Marco, Thomas}},
        {"Linda",
         [](TfrmLabOrderManager &M) { M.SetPatientCriterion(7, u"Chen, Linda"_s); },
         {Linda1, Linda2}},
        {"printed",
         [](TfrmLabOrderManager &M) { M.rowBeenPrinted->SetText(u"Yes"_s); },
         {Marco, Thomas}},
        {"not printed",
         [](TfrmLabOrderManager &M) { M.rowBeenPrinted->SetText(u"No"_s); },
         {Linda1, Linda2}},
        {"not finalized",
         [](TfrmLabOrderManager &M) { M.rowFinalized->SetText(u"No"_s); },
         {Linda2}},
        {"released", [](TfrmLabOrderManager &M) { M.rowReleased->SetText(u"Yes"_s); }, {Marco}},
        {"from yesterday",
         [Today](TfrmLabOrderManager &M) { M.rowStartDate->SetDate(TDateTime(Today - 1)); },
         {Linda1, Linda2, Thomas}},
        {"until two days ago",
         [Today](TfrmLabOrderManager &M) { M.rowEndDate->SetDate(TDateTime(Today - 2)); },
         {Marco}},
        {"specimen 1003",
         [](TfrmLabOrderManager &M) { M.rowSpecimenID->SetText(u"1003"_s); },
         {Marco}},
        {"an unknown specimen",
         [](TfrmLabOrderManager &M) { M.rowSpecimenID->SetText(u"999"_s); },
         {}},
    };
    for (const TCase &C : Cases) {
        // Cleared before each case, otherwise the opening defaults or the case before would narrow
        // the result as well.
        Manager->itmClear->trigger();
        C.Set(*Manager);
        Manager->itmSearch->trigger();
        EXPECT_EQ(Listed(Manager), C.Expected) << C.Name;
    }
    // The last case searched for specimen 999 and found nothing, so four orders here show that
    // Show All does not filter by it.
    Manager->itmShowAll->trigger();
    EXPECT_EQ(Listed(Manager).size(), 4);
    EXPECT_TRUE(Manager->LastSearch()->ShowAll());
}

// Typed letters are dropped; a pasted text that is no number searches every specimen.
TEST_F(LabOrderWindows, TheSpecimenTakesDigitsOnly) {
    TfrmLabOrderManager *Manager = OpenManager();
    ASSERT_NE(Manager, nullptr);
    ShowActive(*Manager);
    Manager->itmClear->trigger();
    QWidget *Editor = OpenEditor(Manager, Manager->rowSpecimenID);
    ASSERT_NE(Editor, nullptr);
    // The a, é, x and minus sign are dropped as they are typed, which leaves 1, 0, 0 and 3:
    // Marco's specimen number.
    TypeKeys(Editor, u"1aé0x0-3"_s);
    ASSERT_NE(qobject_cast<QLineEdit *>(Editor), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(Editor)->text(), u"1003"_s);
    // Leaving the row keeps what was typed.
    Manager->insSearch->PostEditor();
    EXPECT_EQ(Manager->rowSpecimenID->Text(), QStringLiteral("1003"));
    Manager->itmSearch->trigger();
    EXPECT_EQ(Listed(Manager), QStringList{Marco});

    // Emptied first, so the pasted text stands alone and is not added to 1003.
    Manager->rowSpecimenID->SetText(QString());
    QApplication::clipboard()->setText(u"12ab"_s);
    Editor = OpenEditor(Manager, Manager->rowSpecimenID);
    ASSERT_NE(Editor, nullptr);
    // Pasting gets past the filter on typed keys, so the row can hold a text that is no number and
    // the search has to cope with it.
    QTest::keyClick(Editor, Qt::Key_V, Qt::ControlModifier);
    Manager->insSearch->PostEditor();
    EXPECT_EQ(Manager->rowSpecimenID->Text(), QStringLiteral("12ab"));
    Manager->itmSearch->trigger();
    // Here -1 means no specimen criterion, so all four orders are found. A real number that no
    // order has, such as 999, finds none.
    EXPECT_EQ(Manager->LastSearch()->SpecimenID(), -1);
    EXPECT_EQ(Listed(Manager).size(), 4);
}

TEST_F(LabOrderWindows, ToggleReleaseAndEditGoWhereTheirButtonsSay) {
    QStringList Opened;
    // Takes the place of the real editor: opening an order only notes its ID, so the double click
    // can be checked without another window.
    uLabOrderManager::SetLabOrderOpener([&Opened](const QString &ID, QWidget *) { Opened << ID; });
    TfrmLabOrderManager *Manager = OpenManager();
    ASSERT_NE(Manager, nullptr);
    ShowActive(*Manager);
    Focus(Manager, Linda1);
    ClickToolbarItem(Manager->barManage, Manager->itmToggleBeenPrinted);
    // The database is read directly and has the change as soon as the click returns. The list
    // learns of it through the poller, hence the wait below.
    EXPECT_EQ(Stored(Linda1, "BEENPRINTED"), QStringLiteral("T"));
    EXPECT_TRUE(WaitFor(
        [&] {
            return Manager->dtSearch->Locate(QStringLiteral("LABORDERID"), Variant(Linda1), {}) &&
                   Manager->dtSearch->FieldByName(QStringLiteral("BEENPRINTED"))->AsString() ==
                       u"T";
        },
        5000))
        << "the list follows the server's change";

    // Release: asked first; No changes nothing, Yes sends the order and it leaves the list.
    Focus(Manager, Linda1);
    // With false the box is answered No. The question's text comes back and is compared, so a
    // release without asking would fail here as well.
    QStringList Boxes = AnsweredBoxes(
        [&] { ClickToolbarItem(Manager->barManage, Manager->itmReleaseOrder); }, false);
    EXPECT_EQ(Boxes, QStringList{"Once released, this order will be electronically submitted to "
                                 "the lab. Are you sure you wish to release this Lab Order?"});
    EXPECT_EQ(Stored(Linda1, "RELEASEDUSERID IS NULL"), QStringLiteral("1"));
    Focus(Manager, Linda1);
    AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmReleaseOrder); });
    EXPECT_EQ(Stored(Linda1, "RELEASEDUSERID"), QStringLiteral("1"));
    EXPECT_EQ(Outbox(), QStringList{"ORM_" + Linda1 + ".hl7|D0E0D0E0D0E0D0E0D0E0D0E0D0E0D0A1|O|"});
    // Once released, the order no longer meets the default "released No" and drops out at the next
    // refresh. Its changed printed mark plays no part, as that is not among the defaults.
    EXPECT_TRUE(WaitFor([&] { return Listed(Manager) == QStringList{Thomas}; }, 5000));

    // A double click edits through the lab order editor's opener.
    const QModelIndex First = Manager->grdSearch->model()->index(0, 1);
    QTest::mouseDClick(Manager->grdSearch->viewport(), Qt::LeftButton, {},
                       Manager->grdSearch->visualRect(First).center());
    EXPECT_EQ(Opened, QStringList{Thomas});
}

// The server sends once, only what is finalized, and writes the order whole.
TEST_F(LabOrderWindows, AReleasedOrdersMessageReadsWholeAndASecondReleaseIsRefused) {
    Exec(u"UPDATE CHORDLAB SET LABORDERCOMMENTS = 'Call back | Müller ^ ~ \\ & done' WHERE "
         "LABORDERID = '1C000000000000000000000000000001'"_s);
    TLabOrderSvcClient Client;
    EXPECT_EQ(LocalServerLogin::Raised([&] { Client.Svc()->Release(Linda2); }),
              QStringLiteral("EROException: This lab order must be finalized before it is "
                             "released."));
    // This order is finalized, so it goes through and leaves the one message the outbox counts
    // below expect.
    Client.Svc()->Release(Linda1);
    EXPECT_EQ(LocalServerLogin::Raised([&] { Client.Svc()->Release(Linda1); }),
              QStringLiteral("EROException: This lab order has been released already; it is not "
                             "sent again."));
    EXPECT_EQ(Outbox().size(), 1);
    // A lab without an EDI profile has nowhere to get the order: refused, nothing stamped.
    Exec(
        u"UPDATE CHLABS SET EDIPROFILEID = NULL WHERE LABID = '1A000000000000000000000000000002'"_s);
    // Finalized first, so the refusal that follows can only come from the missing EDI profile and
    // not from the check for a signature.
    Client.Svc()->Sign(Linda2);
    EXPECT_EQ(LocalServerLogin::Raised([&] { Client.Svc()->Release(Linda2); }),
              QStringLiteral("EROException: This lab order cannot be released: its lab has no EDI "
                             "profile to send it through."));
    EXPECT_EQ(Stored(Linda2, "ifnull(RELEASEDUSERID, '-')"), QStringLiteral("-"));
    // SetUp resets neither the labs nor the tasks and the server is shared by the suite, so the
    // profile is put back here and the order's task rows are deleted below.
    Exec(u"UPDATE CHLABS SET EDIPROFILEID = 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D0A1' WHERE LABID = "
         "'1A000000000000000000000000000002'"_s);
    Exec(
        u"DELETE FROM Tasks WHERE TASKTYPE = 'LRO' AND DETAILID = '1C000000000000000000000000000002'"_s);
    // Still the first message alone: none of the refused releases queued anything.
    EXPECT_EQ(Outbox().size(), 1);
    // Read as hex because Rows returns text; the bytes of the stored message, its carriage returns
    // and UTF-8 included, come through unchanged.
    const QByteArray Message = QByteArray::fromHex(
        Rows(u"SELECT hex(EDIFILEDATA) FROM EDIFiles WHERE ORIGINALFILENAME LIKE 'ORM%'"_s)
            .value(0)
            .toLatin1());

    // Our reader: every segment, the comment decoded as written.
    QByteArray Copy = Message;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTHL7Reader Reader(Buffer);
    THL7Segment Segment;
    QStringList IDs;
    QString Comment, Name, Tests;
    QStringList Diagnoses, Answers;
    // Segment is filled anew by each Next, so whatever is checked later is copied out within the
    // loop.
    while (Reader.Next(Segment)) {
        IDs << QString::fromLatin1(Segment.ID().toByteArray());
        QByteArray Out;
        // There are two NTE segments; the one numbered 2 has the order's comment. It is unescaped
        // with the separators the message itself declares and only then read as UTF-8.
        if (Segment.ID() == "NTE" && Segment.Field(1) == "2")
            Comment = QString::fromUtf8(
                TZOLTHL7Reader::Decoded(Segment.Field(3), Reader.Separators(), Out).toByteArray());
        if (Segment.ID() == "PID")
            Name = QString::fromUtf8(Segment.Field(5).toByteArray());
        if (Segment.ID() == "OBR")
            Tests += QString::fromUtf8(Segment.Field(4).toByteArray()) + u' ';
        if (Segment.ID() == "DG1")
            Diagnoses << QString::fromUtf8(Segment.Field(1).toByteArray()) + u' ' +
                             QString::fromUtf8(Segment.Field(3).toByteArray());
        // These fields are the number, value type, question, answer and status. The answer
        // 20240301 is the onset date that the printed requisition shows as 03/01/2024.
        if (Segment.ID() == "OBX")
            for (int F : {1, 2, 3, 5, 11})
                Answers << QString::fromUtf8(Segment.Field(F).toByteArray());
    }
    // Each test's group: the notes after the last test, the diagnoses in the order's sequence
    // and the test's own answers (the strep test's onset date).
    EXPECT_EQ(IDs, (QStringList{"MSH", "PID", "ORC", "OBR", "DG1", "DG1", "OBR", "NTE", "NTE",
                                "DG1", "DG1", "OBX"}));
    const QString Diabetes = u"1 E11.9^Type 2 diabetes mellitus without complications^I10"_s,
                  Hyperglycemia = u"2 E11.65^Type 2 diabetes mellitus with hyperglycemia^I10"_s;
    // Each test carries the order's full set of diagnoses, so two tests with two diagnoses make
    // four DG1 segments, numbered from 1 again in each group.
    EXPECT_EQ(Diagnoses, (QStringList{Diabetes, Hyperglycemia, Diabetes, Hyperglycemia}));
    EXPECT_EQ(Answers, (QStringList{"1", "DT", "6C400000000000000000000000000003^Symptom onset^L",
                                    "20240301", "O"}));
    EXPECT_EQ(Comment, QStringLiteral("Call back | Müller ^ ~ \\ & done"));
    EXPECT_EQ(Name, QStringLiteral("Chen^Linda^Mei"));
    EXPECT_EQ(Tests, QStringLiteral("005009^Complete blood count^L 018200^Rapid strep test^L "));
    // The header declares the delimiters that the rest of the message is split and unescaped by.
    EXPECT_TRUE(Message.startsWith("MSH|^~\\&|KELVA||City Lab|CL-20417|"));
    EXPECT_TRUE(Message.contains("|ORM^O01|"));
    EXPECT_TRUE(Message.contains("|P|2.3.1\r"));
    // The segment classes of the 2.3.1 library hold it without an error.
    TZOLTHL7 File;
    File.ReadFromString(QString::fromUtf8(Message));
    // The same twelve segments as in the list of IDs above.
    EXPECT_EQ(File.RecordCount(), 12);

    // Another reader: the Debian hl7 package, the comment unescaped as written.
    QTemporaryDir Dir;
    QFile Out(Dir.filePath(u"orm.hl7"_s));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Message);
    // Closed before the other reader opens the file, so that nothing is left in the write buffer.
    Out.close();
    const QJsonArray Segments = QJsonDocument::fromJson(HL7PythonValues(Out.fileName())).array();
    // An assert, because the lines below index into the segments.
    ASSERT_EQ(Segments.size(), 12);
    // Segments count from 0, so 8 is the second NTE; then come the field, the repetition and the
    // component. Field numbers match HL7's because index 0 is the segment's name. In the same way
    // [3] and [4] below are the first OBR and its test code.
    EXPECT_EQ(Segments[8].toArray()[3].toArray()[0].toArray()[0].toString(),
              QStringLiteral("Call back | Müller ^ ~ \\ & done"));
    EXPECT_EQ(Segments[3].toArray()[4].toArray()[0].toArray()[0].toString(), u"005009"_s);
}

// Each call as a client that skips the windows' checks makes it, by a user whose group holds
// only the rights given.
TEST_F(LabOrderWindows, TheServerChecksEachRightItself) {
    // This and the calls below build their service on the session they are given, so the server
    // sees that session's user and not the administrator the fixture logged in.
    const auto Unprinted = [](LocalServerLogin::TSession &S) {
        CoLabOrderSvc::Create(S.Message, S.Channel)->LabOrderManagerUnprinted();
    };
    const auto Mark = [](LocalServerLogin::TSession &S) {
        TZOLTStringArray IDs;
        IDs.Add(QStringLiteral("1C000000000000000000000000000001"));
        CoLabOrderSvc::Create(S.Message, S.Channel)->MarkBeenPrinted(&IDs);
    };
    const auto Requisition = [](LocalServerLogin::TSession &S) {
        TLabOrderRequisitionOptions Options;
        auto *IDs = new TZOLTStringArray;
        IDs->Add(QStringLiteral("1C000000000000000000000000000001"));
        Options.SetLabOrderIDs(IDs);
        CoReportsChartsSvc::Create(S.Message, S.Channel)->LabOrderRequisition(&Options);
    };
    const auto Search = [](LocalServerLogin::TSession &S) {
        TLabOrderManagerSearch Search;
        Search.SetShowAll(true);
        CoLabOrderSvc::Create(S.Message, S.Channel)->LabOrderManager(&Search);
    };
    const auto Toggle = [](LocalServerLogin::TSession &S) {
        CoLabOrderSvc::Create(S.Message, S.Channel)
            ->ToggleBeenPrinted(QStringLiteral("1C000000000000000000000000000001"));
    };
    const auto Release = [](LocalServerLogin::TSession &S) {
        CoLabOrderSvc::Create(S.Message, S.Channel)
            ->Release(QStringLiteral("1C000000000000000000000000000001"));
    };
    // Signs Linda's second order, the only one not yet finalized.
    const auto Sign = [](LocalServerLogin::TSession &S) {
        CoLabOrderSvc::Create(S.Message, S.Channel)
            ->Sign(QStringLiteral("1C000000000000000000000000000002"));
    };
    const QString NoRequisition =
        QStringLiteral("EZOLTPermissionDenied: Lab order requisitions need the permission \"Lab "
                       "Order Requisition\".");
    // An empty Raised means the call must fail but the text is left open; otherwise the text must
    // match exactly, "no exception" included.
    struct TCase {
        const char *Key;
        int Rights;
        std::function<void(LocalServerLogin::TSession &)> Call;
        QString Raised;
    };
    const QString Fine = QStringLiteral("no exception");
    // The cases that succeed only read, and the others are refused, so their order does not matter
    // and the rows stay as SetUp made them. The last one has the rights of "Lab Orders" but is not
    // the order's provider, which signing asks for as well.
    const TCase Cases[] = {
        {"LABORDERREQUISITION", 1, Unprinted, NoRequisition},
        {"LABORDERREQUISITION", 1, Mark, NoRequisition},
        {"LABORDERREQUISITION", 1, Requisition, NoRequisition},
        {"LABORDERREQUISITION", 17, Unprinted, Fine},
        {"Lab Orders", 0, Search, QString()},
        {"Lab Orders", 1, Search, Fine},
        {"Lab Orders", 1, Toggle, QString()},
        {"Lab Orders", 1, Release, QString()},
        {"Lab Orders", 1, Sign, QString()},
        {"Lab Orders", 15, Sign,
         QStringLiteral("EZOLTPermissionDenied: Only the ordering provider or an administrator "
                        "may finalize this lab order.")},
    };
    for (const TCase &C : Cases) {
        const QString Raised = AsUserWithRightsOf(C.Key, C.Rights, C.Call);
        if (C.Raised.isEmpty())
            EXPECT_NE(Raised, Fine) << C.Key << ' ' << C.Rights;
        else
            EXPECT_EQ(Raised, C.Raised) << C.Key << ' ' << C.Rights;
    }
    // Toggle, Mark and Release were all aimed at this order. "F-" shows that it is still unprinted
    // and has no releasing user, so the refusals came before anything was written.
    EXPECT_EQ(Stored(Linda1, "BEENPRINTED || ifnull(RELEASEDUSERID, '-')"), QStringLiteral("F-"));
    // The order's own provider (Okoye) may finalize it.
    Exec(u"UPDATE Users SET DetailID = 2 WHERE UserID = 95"_s);
    // The same rights were refused in the last case; only the user's link to the provider has
    // changed, so it is the link that decides. It is taken back below for the tests that follow.
    EXPECT_EQ(AsUserWithRightsOf("Lab Orders", 15, Sign), Fine);
    EXPECT_EQ(Stored(Linda2, "SIGNEDUSERID"), QStringLiteral("95"));
    Exec(u"UPDATE Users SET DetailID = 0 WHERE UserID = 95"_s);
    Exec(
        u"DELETE FROM Tasks WHERE TASKTYPE = 'LRO' AND DETAILID = '1C000000000000000000000000000002'"_s);
}

TEST_F(LabOrderWindows, OneTickedRequisitionPrintsWithItsCodesAndOnlyItIsMarkedPrinted) {
    const QString BeforeTemp = ZOLTTempFileLib().DefaultTempPath();
    QTemporaryDir Temp;
    // Files made while printing go to a directory that is removed with the test. The former path
    // is put back at the end, since the setting is global and would otherwise point to a directory
    // that is gone.
    ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
    const TInterfacePtr<IZOLTPlugInItemExecuteIntf> Item(
        NewInterfaced<TLabOrderRequisitionWrapper>());
    // Run without a parameter, the item opens the window with no order ticked.
    Item->Execute(QString());
    auto *Window = Last<TfrmLabOrderRequisitionOptions>();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->Caption(), QStringLiteral("Lab Order Requisition Options"));
    EXPECT_EQ(ShowAndAudit(*Window, QStringLiteral("LabOrderRequisitionOptions")), QStringList());
    EXPECT_EQ(ShownColumnCaptions(Window->lvwOrders),
              (QStringList{"Print", "Patient ID", "Patient Name", "Lab", "Specimen ID",
                           "Order Date", "Location"}));
    // The two orders of Linda's: the list holds unprinted orders only, and a missing mark counts
    // as unprinted.
    ASSERT_EQ(Window->lvwOrders->topLevelItemCount(), 2);
    EXPECT_FALSE(Window->bbnPrint->isEnabled()) << "nothing ticked";
    EXPECT_FALSE(Window->bbnPreview->isEnabled());
    EXPECT_FALSE(Window->bbnMarkPrinted->isEnabled());

    // Linda's City Lab order ticked with the mouse: its row is the one whose lab is City Lab.
    int CityRow = -1;
    // Column 3 is the lab, after Print, Patient ID and Patient Name. The row is looked up because
    // the test does not rely on the list's order.
    for (int I = 0; I < 2; ++I)
        if (Window->lvwOrders->topLevelItem(I)->text(3) == u"City Lab")
            CityRow = I;
    ASSERT_GE(CityRow, 0);
    QTreeWidgetItem *City = Window->lvwOrders->topLevelItem(CityRow);
    QTest::mouseClick(Window->lvwOrders->viewport(), Qt::LeftButton, {},
                      Window->lvwOrders->visualItemRect(City).center());
    EXPECT_EQ(Window->TickedIDs(), QStringList{Linda1});
    EXPECT_TRUE(Window->bbnPrint->isEnabled());
    // The space bar flips the focused row; Invert twice comes back.
    QTest::keyClick(Window->lvwOrders, Qt::Key_Space);
    EXPECT_TRUE(Window->TickedIDs().isEmpty());
    QTest::keyClick(Window->lvwOrders, Qt::Key_Space);
    // With two rows, inverting moves the tick from Linda's first order to her second, and a second
    // time moves it back.
    ClickToolbarItem(Window->barOrders, Window->itmInvertSelection);
    EXPECT_EQ(Window->TickedIDs(), QStringList{Linda2});
    ClickToolbarItem(Window->barOrders, Window->itmInvertSelection);
    EXPECT_EQ(Window->TickedIDs(), QStringList{Linda1});

    // The text of the PDF can be read only where pdftotext is installed. Elsewhere this part is
    // skipped and the marking below is still tested.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        // Its second diagnosis moved first.
        Exec(u"UPDATE CHORDLABDIAG SET ORDERID = 1 - ORDERID WHERE LABORDERID = '"_s + Linda1 +
             u"'"_s);
        // Set up before the click, so that the print job ends in a file the test can read.
        TReportCapture Capture;
        QTest::mouseClick(Window->bbnPrint, Qt::LeftButton);
        ASSERT_EQ(Capture.Printer.Files().size(), 1);
        const QString Pdf = ReportPdfTexts(Capture.Printer.Files().first()).join(u'\n');
        for (const char *Expected :
             {"Lab Order Requisition", "City Lab", "Chen, Linda Mei", "005009",
              "Complete blood count", "018200", "Rapid strep test (STAT)", "Specimen ID: 1001",
              "Draw before noon", "Fasting", "Diagnoses",
              "Type 2 diabetes mellitus without complications", "AOE Questions",
              "Symptom onset: 03/01/2024"})
            EXPECT_TRUE(Pdf.contains(QString::fromUtf8(Expected))) << Expected << "\n"
                                                                   << Pdf.toStdString();
        EXPECT_FALSE(Pdf.contains(QStringLiteral("008847"))) << "the other order's test";
        EXPECT_FALSE(Pdf.contains(QStringLiteral("Fever and exudate"))) << "its answer";
        // The diagnoses in the order's sequence.
        const qsizetype First = Pdf.indexOf(u"E11.65"), Second = Pdf.indexOf(u"E11.9");
        EXPECT_TRUE(First >= 0 && Second > First) << Pdf.toStdString();
    }
    // Printing alone leaves the mark as it was; only the button below sets it, after a question.
    EXPECT_EQ(Stored(Linda1, "BEENPRINTED"), QStringLiteral("F")) << "until marked";

    QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Window->bbnMarkPrinted, Qt::LeftButton); });
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Stored(Linda1, "BEENPRINTED"), QStringLiteral("T"));
    // The order that was not ticked keeps its NULL, so the marking wrote to the ticked one alone.
    EXPECT_EQ(Stored(Linda2, "ifnull(BEENPRINTED, '-')"), QStringLiteral("-"));
    EXPECT_TRUE(WaitFor([&] { return Window->lvwOrders->topLevelItemCount() == 1; }, 5000))
        << "the list follows the change";
    EXPECT_TRUE(Window->TickedIDs().isEmpty());

    // Opened for an order already printed: nothing is ticked.
    TfrmLabOrderRequisitionOptions::OpenWithID(Marco, Main);
    // The open window is used again and its ticks are set anew. Marco's order is printed and so
    // not in the list, which leaves nothing to tick.
    EXPECT_EQ(Last<TfrmLabOrderRequisitionOptions>(), Window);
    EXPECT_TRUE(Window->TickedIDs().isEmpty());
    // For a listed one, just it.
    Item->Execute(QStringLiteral("LABORDERID=") + Linda2);
    EXPECT_EQ(Window->TickedIDs(), QStringList{Linda2});
    ZOLTTempFileLib().SetDefaultTempPath(BeforeTemp);
}
