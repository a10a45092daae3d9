// The Claims Manager and the sent-claims manager against KVLocalServer with the demo practice,
// driven with the mouse and the keyboard: the searches' criteria, checks and look-ups, status
// changes counted where the server's dispatcher logs each call, the server's refusal, a batch's
// own claims sent again, the details read once after the last move, the stored files in the
// viewer and an acknowledgement loaded from a file.
#include "BillingSuite.h"
#include "KeyTyping.h"
#include "RemitFixtures.h"

#include "uClaimManager.h"
#include "uClaimSentManager.h"
#include "uEDILoadFromFileFuncAck.h"

#include "uBillingNeighbourWindows.h"
#include "uCentral.h"
#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uPatientEditor.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTEDIViewer.h"
#include "uZOLTEDIViewerFrame.h"

#include "KelButton.h"
#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/Variants.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <algorithm>

namespace {

using namespace RemitFixtures;

// The window is activated and waited for because the tests send it keys and depend on keyboard
// focus. The result of the wait is dropped, so a timeout shows up in a later check and not here.
void ShowAtOwnSize(QWidget &Window) {
    Window.show();
    QApplication::setActiveWindow(Window.window());
    (void)QTest::qWaitForWindowActive(Window.window());
}

// Gives the message of the newest balloon, or an empty string when there is none; without the
// count check the index would be -1.
QString Balloon(const TfrmZOLTForm &Form) {
    return Form.bhmZOLT->Count() > 0
               ? Form.bhmZOLT->Balloons(Form.bhmZOLT->Count() - 1)->PrimaryMessage()
               : QString();
}

// Day numbers of the database for a date.
QString Day(const char *Iso) {
    // Returns an SQL expression, not a number, so it has to be spliced into a statement unquoted.
    // SQLite's julianday of 2023-12-30 at midnight is 2460308.5, and less 2415018.5 that is day
    // 45290, a whole number for a date without a time.
    return QStringLiteral("julianday('%1') - 2415018.5").arg(QLatin1String(Iso));
}

// Claims of Linda Chen (7) made for these tests: four ready ones around a year end (the second
// of 125.00), and one of an order she has no insurance for. Their visit is 92000.
void AddTestClaims() {
    // A claim is tied to its transaction by Trans.DetailID = PatClaim.PatientClaimID. Here both
    // rows use the same number, so the tests can name a claim by either one.
    TBillingSuite::Exec(QStringLiteral(
        "INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus) VALUES "
        "(92001, 1, 'R'), (92002, 1, 'R'), (92003, 1, 'R'), (92004, 1, 'R'), (92005, 9, 'R')"));
    // Claim amounts are stored negative and in ten-thousandths: -1250000 is the claim of 125.00.
    // Claims 92004 and 92005 share the day %4 but have doctors 1 and 2, so a search for that day
    // can tell them apart by the doctor alone.
    TBillingSuite::Exec(
        QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
            "HasComments, UserID) VALUES "
            "(92000, 'V', 7, %1, 0, 92000, 4000000, 1, 1, 'P', 'F', 1), "
            "(92001, 'I', 7, %1, 92000, 92001, -1000000, 1, 1, 'P', 'F', 1), "
            "(92002, 'I', 7, %2, 92000, 92002, -1250000, 1, 1, 'P', 'F', 1), "
            "(92003, 'I', 7, %3, 92000, 92003, -1000000, 1, 1, 'P', 'F', 1), "
            "(92004, 'I', 7, %4, 92000, 92004, -1000000, 1, 1, 'P', 'F', 1), "
            "(92005, 'I', 7, %4, 92000, 92005, -500000, 2, 1, 'P', 'F', 1)")
            .arg(Day("2023-12-29"), Day("2023-12-30"), Day("2024-01-02"), Day("2024-01-03")));
}

// The ranges reach to 92199 and cover the T921 batches as well, so they also take the visits,
// claims and batches that the resubmit test adds for itself. New test rows should stay within
// these numbers to be removed too.
void RemoveTestClaims() {
    TBillingSuite::Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 92000 AND "
                                       "92199"));
    TBillingSuite::Exec(QStringLiteral("DELETE FROM PatClaim WHERE PatientClaimID BETWEEN 92000 "
                                       "AND 92199"));
    TBillingSuite::Exec(QStringLiteral("DELETE FROM BillHist WHERE BillingHistoryID LIKE 'T921%'"));
}

// The claims the dataset lists, by transaction.
QSet<int> Listed(TfrmClaimManager &Form) {
    QSet<int> IDs;
    TClientDataSet *Data = Form.cdsSearch;
    // A dataset that is not open counts as listing nothing, so a refused search can be checked in
    // the same way as one without hits.
    if (!Data->Active())
        return IDs;
    for (int Row = 0; Row < Data->RecordCount(); ++Row)
        IDs << VarToStr(Data->RowValue(Row, Data->FieldByName(QStringLiteral("TransactionID"))))
                   .toInt();
    return IDs;
}

// Turns the text rows of a one-column query into numbers, to be compared with Listed. Being sets,
// both ignore order and repeats.
QSet<int> Column(const QStringList &Rows) {
    QSet<int> IDs;
    for (const QString &Row : Rows)
        IDs << Row.toInt();
    return IDs;
}

// The grid's row of the dataset row that holds Value in Field.
int GridRowOf(TDataSet &Data, const char *Field, const QString &Value) {
    // The first match wins, and -1 means the value is not listed. Callers that click the row need
    // it to be there.
    for (int Row = 0; Row < Data.RecordCount(); ++Row)
        if (VarToStr(Data.RowValue(Row, Data.FieldByName(QLatin1String(Field)))) == Value)
            return Row;
    return -1;
}

// visualRect gives viewport coordinates, hence the click goes to the viewport and not to the grid.
// Nothing here scrolls, so the row has to be in view. Keys carries Ctrl for building up a
// selection.
void ClickRow(TdxDBGrid *Grid, int Row, Qt::KeyboardModifiers Keys = {}) {
    const QRect At = Grid->visualRect(Grid->model()->index(Row, 0));
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Keys, At.center());
}

// The calls of one operation the server's dispatcher logged since the last look.
class TCallCounter {
public:
    // The first Take throws away what was logged before, so a counter counts from the line where
    // it is made. Make it right before the action to be measured.
    TCallCounter(LocalServerFixture &Server, const char *Operation)
        : FServer(Server)
        , FOperation(QLatin1String(Operation)) {
        Take();
    }
    int Take() {
        // Counts the operation's name in the whole log and subtracts what earlier looks have seen.
        // With 4 mentions at construction and 7 now, it returns 3 and remembers 7. This relies on
        // the log only growing and on one mention per call.
        const QString All = FServer.ErrorOutput();
        const int Calls = int(All.count(FOperation)) - FSeen;
        FSeen += Calls;
        return Calls;
    }

private:
    // Held by reference: the server fixture has to outlive the counter.
    LocalServerFixture &FServer;
    QString FOperation;
    // The initializer matters, because the constructor body already reads this through Take.
    int FSeen = 0;
};

} // namespace

// Fixture for both windows: it puts the test claims into the database around each test, opens the
// windows and offers the mouse and keyboard steps that the tests share.
class ClaimManager : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        // Removing first frees the fixed numbers if an earlier run ended before its TearDown.
        RemoveTestClaims();
        AddTestClaims();
    }
    void TearDown() override {
        // Closes what a failed assertion may have left open. The QPointer turns null if deleting
        // one form takes a later one with it, and a dynamic_cast of null is null, so such a form
        // is not deleted twice.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmClaimManager *>(Form.data()) ||
                dynamic_cast<TfrmZOLTEDIViewer *>(Form.data()) ||
                dynamic_cast<TfrmEDILoadFromFile *>(Form.data()))
                delete Form.data();
        // The item is released before the widget it was prepared on, and both go before the main
        // window. A test may have deleted the page already; then FPage is null and the delete does
        // nothing.
        FPageItem.reset();
        delete FPage;
        CloseMainWindow();
        // Lets events that are still queued run before the rows they might refer to are removed.
        Application().ProcessMessages();
        RemoveTestClaims();
        TBillingSuite::TearDown();
    }
    // Returns null when no manager came up, so each test asserts the result before using it.
    TfrmClaimManager *OpenManager() {
        TClaimsManagerWrapper().Execute(QString());
        auto *Form = Last<TfrmClaimManager>();
        if (Form)
            ShowAtOwnSize(*Form);
        return Form;
    }
    static void Click(QAbstractButton *Button) {
        // Clicks near the left edge at half height, where a check box or radio button has its
        // indicator. The centre of a wide one can lie beyond its label, where Qt does not take a
        // click.
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(8, Button->height() / 2));
    }
    // The progress dialog of a search leaves no window active on this platform.
    static void Activate(QWidget *Window) {
        QApplication::setActiveWindow(Window->window());
        (void)QTest::qWaitForWindowActive(Window->window());
    }
    // Digits are month, day and year without separators: 12302023 is 12/30/2023. Selecting all
    // first makes them replace the old date, and Tab leaves the field as a user would.
    static void TypeDate(TKelDatePicker *Picker, const QString &Digits) {
        Activate(Picker);
        Picker->setFocus();
        Picker->selectAll();
        TypeKeys(Picker, Digits);
        QTest::keyClick(Picker, Qt::Key_Tab);
    }
    static void Search(TfrmClaimManager *Form) {
        // A previous search may have left no window active, so the form is activated again before
        // the click. The messages are processed afterwards so that the callers can read the result
        // at once.
        Activate(Form);
        QTest::mouseClick(Form->bbnSearch, Qt::LeftButton);
        Application().ProcessMessages();
    }
    // A click toggles, so just the boxes that differ from the wanted state are clicked. From the
    // cleared state with Ready and Hold ticked, (false, false, true) clicks all three.
    static void SetStatuses(TfrmClaimManager *Form, bool Ready, bool Hold, bool Sent) {
        for (auto [Box, On] : {std::pair{Form->chkReady, Ready}, std::pair{Form->chkHold, Hold},
                               std::pair{Form->chkSent, Sent}})
            if (Box->isChecked() != On)
                Click(Box);
    }
    static void CustomRange(TfrmClaimManager *Form, const QString &Start, const QString &End) {
        // The custom range is chosen before the dates are typed, so that they are entered with
        // that choice in force.
        Click(Form->fraDateSelect->rdoCustomDateRange);
        TypeDate(Form->fraDateSelect->fdpStartDate, Start);
        TypeDate(Form->fraDateSelect->fdpEndDate, End);
    }
    // The sent-claims manager as the workshop's page makes it, in a window of its own.
    TfrmClaimSentManager *OpenSentPage() {
        // Null comes back at three points: no such item, an item without the panel interface, or a
        // page on which no form was made. In the last case FPage exists all the same, and the test
        // of the missing right relies on that.
        FPageItem = BillingNeighbourWindows().Create(QLatin1String(BillingWindows::SentClaims));
        TInterfacePtr<IZOLTPlugInItemPanelIntf> Panel;
        if (!FPageItem || !Supports(FPageItem, Panel))
            return nullptr;
        // The page has no parent, so the fixture owns it and TearDown deletes it.
        FPage = new QWidget;
        FPage->resize(1000, 640);
        Panel->Prepare(FPage);
        ShowAtOwnSize(*FPage);
        return FPage->findChild<TfrmClaimSentManager *>();
    }
    static void ShowAll(TfrmClaimSentManager *Form) {
        ClickToolbarItem(Form->barSearch, Form->itmShowAll);
        Application().ProcessMessages();
    }
    static void Focus(TfrmClaimSentManager *Form, const QString &Batch) {
        const int Row = GridRowOf(*Form->cdsSearch, "BILLINGHISTORYID", Batch);
        // ASSERT_GE leaves just this function, not the calling test, which goes on with the focus
        // where it was. The message names the batch that was not listed.
        ASSERT_GE(Row, 0) << Batch.toStdString();
        ClickRow(Form->grdSearch, Row);
    }
    // Leaves 150 ms to spare over the 300 ms delay after which the details are read.
    static void WaitForDetails() { QTest::qWait(450); }
    // The page's item holds the panel as the workshop does.
    TInterfacePtr<IZOLTPlugInItemIntf> FPageItem;
    // A QPointer, because one test deletes the page itself and TearDown then has to find null.
    QPointer<QWidget> FPage;
};

TEST_F(ClaimManager, TheSearchListsTheClaimsOfItsCriteria) {
    LogInAsAdmin();
    OpenMainWindow();
    TfrmClaimManager *Form = OpenManager();
    ASSERT_TRUE(Form);
    // The expected set is read from the database, so it follows the demo data. Requiring at least
    // three claims keeps the exact comparison below from being met by two empty sets.
    const QSet<int> Sent = Column(Rows(QStringLiteral(
        "SELECT TransactionID FROM Trans JOIN PatClaim ON PatClaim.PatientClaimID = "
        "Trans.DetailID WHERE TransactionType = 'I' AND PostStatus = 'P' AND ClaimStatus = 'S'")));
    ASSERT_GE(Sent.size(), 3);
    struct TCase {
        const char *Name;
        std::function<void(TfrmClaimManager *)> Criteria;
        QSet<int> Included;
        QSet<int> Excluded;
        // False where demo claims other than those named may match too: then Included need only be
        // part of the result. Excluded is checked in both cases.
        bool Exactly;
    };
    const TCase Cases[] = {
        {"cleared: all dates, all doctors, Ready and Hold",
         [](TfrmClaimManager *) {},
         {1108, 1109, 4632, 92001, 92002, 92003, 92004, 92005},
         {1102, 1103},
         false},
        {"all dates, only Sent: the sent claims of every date",
         [](TfrmClaimManager *F) { SetStatuses(F, false, false, true); },
         Sent,
         {},
         true},
        {"12/30 to 01/02 over the year end: those days' claims",
         [](TfrmClaimManager *F) {
             // Both ends count as inside: 92002 is on the first day and 92003 on the last, while
             // 92001 on 12/29 and 92004 on 01/03 lie one day outside.
             CustomRange(F, QStringLiteral("12302023"), QStringLiteral("01022024"));
         },
         {92002, 92003},
         {},
         true},
        {"one doctor: his claims only",
         [](TfrmClaimManager *F) {
             Click(F->fraDoctorSelect->rdoSpecificDoctor);
             F->fraDoctorSelect->cbxDoctorID->setCurrentIndex(
                 F->fraDoctorSelect->cbxDoctorID->findText(QStringLiteral("Whitfield"),
                                                           Qt::MatchStartsWith));
             // On this day there is one test claim for each of two doctors, so 92005 can be
             // missing from the result only because of the doctor.
             CustomRange(F, QStringLiteral("01032024"), QStringLiteral("01032024"));
         },
         {92004},
         {92005},
         true},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The cases share one form, so each starts from cleared criteria; the two radio buttons
        // are checked to prove that the previous case left nothing behind.
        QTest::mouseClick(Form->bbnClear, Qt::LeftButton);
        EXPECT_TRUE(Form->fraDateSelect->rdoIncludeAllDates->isChecked());
        EXPECT_TRUE(Form->fraDoctorSelect->rdoAllDoctors->isChecked());
        EXPECT_FALSE(Form->chkComplete->isVisible());
        Case.Criteria(Form);
        Search(Form);
        EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
        const QSet<int> Found = Listed(*Form);
        if (Case.Exactly)
            EXPECT_EQ(Found, Case.Included);
        else
            EXPECT_TRUE(Found.contains(Case.Included));
        EXPECT_FALSE(Found.intersects(Case.Excluded));
    }

    // The row look-ups: the patient's name, the claim's insurance or "Unknown", the amount as
    // claimed, the status's name.
    QTest::mouseClick(Form->bbnClear, Qt::LeftButton);
    Search(Form);
    TClientDataSet *Data = Form->cdsSearch;
    // Reads a cell as the text of a look-up column, finding the row by transaction. The claim has
    // to be in the current result, as GridRowOf would otherwise give -1.
    const auto Cell = [Data](int ID, const char *Field) {
        const int Row = GridRowOf(*Data, "TransactionID", QString::number(ID));
        return Data->RowText(Row, Data->FieldByName(QLatin1String(Field)), true);
    };
    // 92005 points to order 9, which is none of this patient's insurances. It still has to be
    // listed, with the substitute name, and not be dropped by the look-up.
    EXPECT_EQ(Cell(92005, "InsuranceName"), QStringLiteral("Unknown"));
    EXPECT_NE(Cell(92002, "InsuranceName"), QStringLiteral("Unknown"));
    // Stored as -1250000; the sign belongs to the bookkeeping and must not reach the grid.
    EXPECT_TRUE(Cell(92002, "TransactionAmount").contains(QStringLiteral("125.00")));
    EXPECT_FALSE(Cell(92002, "TransactionAmount").contains(u'-'));
    EXPECT_EQ(Cell(92002, "PatientName"), QStringLiteral("Chen, Linda Mei"));
    EXPECT_EQ(Cell(1109, "ClaimStatusName"), QStringLiteral("Hold"));
    EXPECT_EQ(Cell(92002, "TransactionDate"), QStringLiteral("12/30/2023"));

    // A sort order chosen on the title holds for the next search's rows.
    const auto Names = [Data] {
        QStringList Out;
        for (int Row = 0; Row < Data->RowCount(); ++Row)
            Out << Data->RowText(Row, Data->FieldByName(QStringLiteral("PatientName")), true);
        return Out;
    };
    QHeaderView *Header = Form->grdSearch->header();
    const int Section = Form->grdSearch->ColumnsInHeaderOrder().indexOf(
        Form->grdSearch->ColumnByFieldName(QStringLiteral("PatientName")));
    // The column's place in the header order is a visual position, while sectionViewportPosition
    // wants the logical index, hence the conversion. Ten pixels to the right is inside the title
    // and clear of the edge that resizes it.
    QTest::mouseClick(Header->viewport(), Qt::LeftButton, {},
                      QPoint(Header->sectionViewportPosition(Header->logicalIndex(Section)) + 10,
                             Header->height() / 2));
    QStringList Sorted = Names();
    // The expectation is the displayed list itself, sorted again without regard to case: if it is
    // in order already, the sort changes nothing. It is stable, so names that differ in case alone
    // keep their places.
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const QString &A, const QString &B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    });
    // With too few rows nearly any order would pass as sorted.
    ASSERT_GT(Sorted.size(), 3);
    EXPECT_EQ(Names(), Sorted);
    const QSet<int> Before = Listed(*Form);
    // The criteria are unchanged, so the second search has to bring the same claims, and in the
    // chosen order without another click on the title.
    Search(Form);
    EXPECT_EQ(Names(), Sorted);
    EXPECT_EQ(Listed(*Form), Before);

    QStringList Captions;
    for (TDBGridColumn *Column : Form->grdSearch->ColumnsInHeaderOrder())
        Captions << Column->Caption();
    EXPECT_EQ(Captions, (QStringList{"Claim Date", "ID", "Patient", "Insurance", "Location Name",
                                     "Status", "Amount"}));
    EXPECT_TRUE(ClippedTexts(*Form).isEmpty()) << ClippedTexts(*Form).join(u' ').toStdString();
    // The picture is saved beside the test program for looking at; nothing compares it.
    Form->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/ClaimManager.png"));
}

TEST_F(ClaimManager, TheChecksNameTheCriterionAtFault) {
    LogInAsAdmin();
    OpenMainWindow();
    TfrmClaimManager *Form = OpenManager();
    ASSERT_TRUE(Form);
    // A search that succeeds first shows that there are claims to list. Without it, the empty
    // lists below could just as well come from an empty database.
    Search(Form);
    const QSet<int> Before = Listed(*Form);
    struct TCase {
        const char *Name;
        std::function<void(TfrmClaimManager *)> Criteria;
        QString Message;
        std::function<QWidget *(TfrmClaimManager *)> At;
    };
    const TCase Cases[] = {
        {"a start after the end",
         [](TfrmClaimManager *F) {
             CustomRange(F, QStringLiteral("01032024"), QStringLiteral("12302023"));
         },
         QStringLiteral("The start date cannot be greater that the end date.  Enter a start date "
                        "that is less than the end date."),
         [](TfrmClaimManager *F) -> QWidget * { return F->fraDateSelect->fdpStartDate; }},
        {"no status ticked", [](TfrmClaimManager *F) { SetStatuses(F, false, false, false); },
         QStringLiteral("You must select at least one status to use in your search."),
         [](TfrmClaimManager *F) -> QWidget * { return F->boxStatus; }},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTest::mouseClick(Form->bbnClear, Qt::LeftButton);
        Case.Criteria(Form);
        Search(Form);
        // The whole text is compared, so a change of wording in the window has to be made here
        // too.
        EXPECT_EQ(Balloon(*Form), Case.Message);
        QWidget *Focused = QApplication::focusWidget();
        QWidget *At = Case.At(Form);
        // The focus may sit on a child of the control at fault, such as a check box inside the
        // status group.
        EXPECT_TRUE(Focused == At || At->isAncestorOf(Focused));
        EXPECT_TRUE(Listed(*Form).isEmpty()) << "nothing searched";
    }
    EXPECT_FALSE(Before.isEmpty());
}

TEST_F(ClaimManager, StatusChangesCallTheServerOncePerSelectedRow) {
    LogInAsAdmin();
    OpenMainWindow();
    TfrmClaimManager *Form = OpenManager();
    ASSERT_TRUE(Form);
    CustomRange(Form, QStringLiteral("12292023"), QStringLiteral("01032024"));
    Search(Form);
    // These five days must hold the test claims and nothing else, since the status changes that
    // follow are written to whatever is selected.
    ASSERT_EQ(Listed(*Form), (QSet<int>{92001, 92002, 92003, 92004, 92005}));
    TClientDataSet *Data = Form->cdsSearch;
    TdxDBGrid *Grid = Form->grdSearch;
    TCallCounter Calls(*Server, "ClaimSvc.UpdateClaimStatus");

    // The plain click starts a new selection, and the Ctrl clicks add to it.
    ClickRow(Grid, GridRowOf(*Data, "TransactionID", QStringLiteral("92001")));
    ClickRow(Grid, GridRowOf(*Data, "TransactionID", QStringLiteral("92002")), Qt::ControlModifier);
    ClickRow(Grid, GridRowOf(*Data, "TransactionID", QStringLiteral("92003")), Qt::ControlModifier);
    ASSERT_EQ(Grid->SelectedCount(), 3);
    Form->itmHold->trigger();
    EXPECT_EQ(Calls.Take(), 3);
    // The inner query sorts by claim before the statuses are joined, so the letters stand for
    // 92001 to 92004 in turn: three on Hold, and the unselected 92004 still Ready.
    EXPECT_EQ(Rows(QStringLiteral("SELECT group_concat(ClaimStatus, '') FROM (SELECT ClaimStatus "
                                  "FROM PatClaim WHERE PatientClaimID BETWEEN 92001 AND 92004 "
                                  "ORDER BY PatientClaimID)")),
              QStringList{QStringLiteral("HHHR")});
    for (int ID : {92001, 92002, 92003}) {
        TDBGridCellDraw Cell;
        Cell.Row = GridRowOf(*Data, "TransactionID", QString::number(ID));
        Cell.Column = Grid->ColumnByFieldName(QStringLiteral("PatientName"));
        // The drawing handler is called directly with a made-up cell, so the colour it chooses can
        // be read without examining pixels.
        Grid->OnCustomDrawCell(Grid, Cell);
        EXPECT_EQ(Cell.FontColor, clRed) << ID;
    }

    // The focused row has the status already: nothing is asked, whatever the others hold.
    ClickRow(Grid, GridRowOf(*Data, "TransactionID", QStringLiteral("92004")), Qt::ControlModifier);
    ClickRow(Grid, GridRowOf(*Data, "TransactionID", QStringLiteral("92001")), Qt::ControlModifier);
    Form->itmHold->trigger();
    EXPECT_EQ(Calls.Take(), 0);

    // The focused claim's patient, in his editor and in Central.
    Form->itmEditPatient->trigger();
    auto *Editor = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->PatientID(), 7);
    // The editor and Central are not among the forms that TearDown deletes, so the test removes
    // them itself.
    delete Editor;
    Form->itmOpenInCentral->trigger();
    auto *Central = Last<TfrmCentral>();
    ASSERT_TRUE(Central);
    EXPECT_EQ(Central->GetPatientID(), 7);
    delete Central;
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

// The window leaves the right to the server: a session without it changes nothing.
TEST_F(ClaimManager, TheServerRefusesAStatusChangeWithoutTheTransactionsEditRight) {
    // With this value the window still opens and searches, but the server turns the change down.
    Grant(QStringLiteral("Transactions"), 1);
    Grant(QStringLiteral("Sent Claims Management"), 0);
    LogInAsFrontDesk();
    OpenMainWindow();
    TfrmClaimManager *Form = OpenManager();
    ASSERT_TRUE(Form);
    CustomRange(Form, QStringLiteral("12292023"), QStringLiteral("01032024"));
    Search(Form);
    TdxDBGrid *Grid = Form->grdSearch;
    // All five claims are selected, so a loop that went on after a refusal would show up as five
    // calls instead of one.
    Grid->SelectAllRecords();
    TCallCounter Calls(*Server, "ClaimSvc.UpdateClaimStatus");
    Form->itmSent->trigger();
    EXPECT_EQ(Calls.Take(), 1) << "stopped at the first refusal";
    EXPECT_FALSE(Caught.Messages.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM PatClaim WHERE PatientClaimID BETWEEN "
                                  "92001 AND 92005 AND ClaimStatus <> 'R'")),
              QStringList{QStringLiteral("0")});
    TClientDataSet *Data = Form->cdsSearch;
    // The rows in the window must not run ahead of the server: after the refusal they show Ready,
    // just as the database does.
    for (int Row = 0; Row < Data->RecordCount(); ++Row)
        EXPECT_EQ(VarToStr(Data->RowValue(Row, Data->FieldByName(QStringLiteral("ClaimStatus")))),
                  QStringLiteral("R"));
    LogOut();
    // This class's TearDown removes claims but not rights, so the value is set again here.
    Grant(QStringLiteral("Transactions"), 15);
}

// A batch with the primary claim of a visit of three charge lines whose secondary went in
// another batch, and a complete claim of another visit.
TEST_F(ClaimManager, ResubmitPutsBackOnlyTheBatchsOwnClaimsEachOnce) {
    Exec(QStringLiteral(
        "INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus) VALUES "
        "(92101, 1, 'S'), (92102, 2, 'S'), (92103, 1, 'C')"));
    // Transaction 92111 carries claim 92103, so here the two numbers differ and a mix-up of
    // transaction and claim would be noticed. Claims 92101 and 92102 belong to the same visit,
    // 92100.
    Exec(QStringLiteral(
             "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
             "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, "
             "PostStatus, HasComments, UserID) VALUES "
             "(92100, 'V', 7, %1, 0, 92100, 3000000, 1, 1, 'P', 'F', 1), "
             "(92101, 'I', 7, %1, 92100, 92101, -3000000, 1, 1, 'P', 'F', 1), "
             "(92102, 'I', 7, %1, 92100, 92102, -3000000, 1, 1, 'P', 'F', 1), "
             "(92110, 'V', 7, %1, 0, 92110, 1000000, 1, 1, 'P', 'F', 1), "
             "(92111, 'I', 7, %1, 92110, 92103, -1000000, 1, 1, 'P', 'F', 1)")
             .arg(Day("2024-02-05")));
    Exec(QStringLiteral(
             "INSERT INTO BillHist (BillingHistoryID, BillingHistoryDate, BillingHistoryTime, "
             "BillingHistoryType, BatchStatus, EDICount, ClaimProfileID, ObjManID) VALUES "
             "('T921A', %1, 0.5, 'E', 'A', 92001, 2, ''), ('T921B', %1, 0.6, 'E', 'A', 92002, 2, "
             "'')")
             .arg(Day("2024-02-06")));
    // Batch T921A names claim 92101 on three lines and the complete claim 92103 on a fourth. Claim
    // 92102 shares the visit but is listed in T921B alone, so collecting claims by visit instead
    // of by batch line would wrongly include it.
    Exec(QStringLiteral(
        "INSERT INTO BillHDt (BillingHistoryDetailID, BillingHistoryID, PatientID, "
        "TransactionID, SubTransactionID, PatientClaimID) VALUES "
        "('T921A1', 'T921A', 7, 92100, 1, 92101), ('T921A2', 'T921A', 7, 92100, 2, 92101), "
        "('T921A3', 'T921A', 7, 92100, 3, 92101), ('T921A4', 'T921A', 7, 92110, 4, 92103), "
        "('T921B1', 'T921B', 7, 92100, 1, 92102)"));
    LogInAsAdmin();
    OpenMainWindow();
    TfrmClaimSentManager *Form = OpenSentPage();
    ASSERT_TRUE(Form);
    ShowAll(Form);
    Focus(Form, QStringLiteral("T921A"));
    TCallCounter Calls(*Server, "ClaimSvc.UpdateClaimStatus");
    const QStringList Boxes =
        AnsweredBoxes([&] { ClickToolbarItem(Form->barBatch, Form->itmResubmit); }, {TAnswer::Yes});
    // Four lines lead to one call: the three of 92101 count once, and the complete 92103 is left
    // out. The statuses of 92101 to 92103 then read R, S, C.
    EXPECT_EQ(Calls.Take(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT group_concat(ClaimStatus, '') FROM (SELECT ClaimStatus "
                                  "FROM PatClaim WHERE PatientClaimID BETWEEN 92101 AND 92103 "
                                  "ORDER BY PatientClaimID)")),
              QStringList{QStringLiteral("RSC")});
    // The first box asks and gets the Yes; the second reports the claim that was passed over.
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Boxes.value(0), QStringLiteral("Are you sure you want to mark all claims in this "
                                             "batch Ready to Send again?"));
    EXPECT_TRUE(Boxes.value(1).contains(QStringLiteral("1 complete claim(s) keep their status")))
        << Boxes.value(1).toStdString();

    // No: nothing is asked of the server.
    Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'S' WHERE PatientClaimID = 92101"));
    AnsweredBoxes([&] { ClickToolbarItem(Form->barBatch, Form->itmResubmit); }, {TAnswer::No});
    EXPECT_EQ(Calls.Take(), 0);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

TEST_F(ClaimManager, TheSentClaimsPageLoadsTheDetailsOnce300msAfterTheLastMove) {
    LogInAsAdmin();
    OpenMainWindow();
    TfrmClaimSentManager *Form = OpenSentPage();
    ASSERT_TRUE(Form);
    // The cleared criteria: all profiles, the last month; the demo's three recent batches.
    EXPECT_EQ(Form->rowClaimProfile->DisplayText(), QStringLiteral("< All >"));
    EXPECT_EQ(Form->rowStartDate->Date(), QDateToDateTime(DateTimeToQDate(Date()).addMonths(-1)));
    // A profile added elsewhere is offered once message 40 says so.
    Exec(QStringLiteral("INSERT INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, FORMATTYPE, "
                        "PAPERBASED) VALUES (92, 'Zürich Übersee Claims', 'E', 'F')"));
    AppMessage(nullptr, QString(), 40, 92, 0);
    EXPECT_TRUE(Form->rowClaimProfile->Descriptions().contains(u"Zürich Übersee Claims"_qs));
    Exec(QStringLiteral("DELETE FROM ClmProfl WHERE CLAIMPROFILEID = 92"));
    ClickToolbarItem(Form->barSearch, Form->itmSearch);
    Application().ProcessMessages();
    ASSERT_EQ(Form->cdsSearch->RecordCount(), 3);
    // The load set off by the search has to be over before the counter is made, or it would be
    // counted among the reads of the moves.
    WaitForDetails();
    EXPECT_TRUE(ClippedTexts(*FPage).isEmpty()) << ClippedTexts(*FPage).join(u' ').toStdString();
    FPage->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/SentClaims.png"));

    TCallCounter Reads(*Server, "LegacyDataSvc.GetLegacyData");
    Form->grdSearch->setFocus();
    QElapsedTimer Moves;
    Moves.start();
    // From the top of three rows the focus goes to rows 1, 2, 1, 2, 1, counted from 0, so every
    // key really moves it and it ends on the second batch.
    for (int Key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(Form->grdSearch, Qt::Key(Key));
        QTest::qWait(20);
    }
    // The five pauses take 100 ms at the least. Below 280 ms in total, a 300 ms delay cannot have
    // run out even if the first move had started it, so the zero that follows does not depend on
    // the machine's speed.
    ASSERT_LT(Moves.elapsed(), 280) << "the moves came too slowly for this machine";
    EXPECT_EQ(Reads.Take(), 0) << "nothing read while the focus moves";
    WaitForDetails();
    // Five moves end in a single read, for the batch where the focus came to rest.
    EXPECT_EQ(Reads.Take(), 1);
    const QString Focused = Form->FocusedBatchID();
    QStringList Patients;
    for (Form->memDetails->First(); !Form->memDetails->Eof(); Form->memDetails->Next())
        Patients << Form->memDetails->FieldByName(QStringLiteral("PATIENTNAME"))->AsString();
    EXPECT_EQ(Focused, QStringLiteral("D0C1A0E1000000000000000000000005"));
    EXPECT_EQ(Patients, QStringList{QStringLiteral("Brennan, Thomas J (Tom)")});
    EXPECT_TRUE(Form->itmEditPatient->isEnabled());

    // Closed with a move waiting: nothing fires afterwards.
    QTest::keyClick(Form->grdSearch, Qt::Key_Down);
    // Deletes the page while the delay of the last key press is still running. Form goes with it
    // and must not be used from here on, while FPage turns null for TearDown.
    delete FPage;
    WaitForDetails();
    EXPECT_EQ(Reads.Take(), 0);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

TEST_F(ClaimManager, TheViewerEntriesOpenTheStoredFilesAndTheLoaderSettlesTheBatch) {
    LogInAsAdmin();
    OpenMainWindow();
    TfrmClaimSentManager *Form = OpenSentPage();
    ASSERT_TRUE(Form);
    ShowAll(Form);
    // Tells three outcomes apart: empty when no viewer opened, "(viewer)" when one opened without
    // text, otherwise the raw text. The viewer is deleted so that the next case cannot find an old
    // one through Last.
    const auto ViewerText = [] {
        auto *Viewer = Last<TfrmZOLTEDIViewer>();
        if (!Viewer)
            return QString();
        auto *Frame = Viewer->findChild<TfraZOLTEDIViewerFrame *>();
        const QString Text = Frame ? Frame->RawText() : QString();
        delete Viewer;
        return Text.isEmpty() ? QStringLiteral("(viewer)") : Text;
    };
    struct TCase {
        const char *Batch;
        // A pointer to member lets one table run through different menu actions of the form.
        QAction *TfrmClaimSentManager::*Item;
        const char *Shows;
    };
    const TCase Cases[] = {
        {"D0C1A0E1000000000000000000000004", &TfrmClaimSentManager::itmViewClaim, "CLM*1102"},
        {"D0C1A0E1000000000000000000000004", &TfrmClaimSentManager::itmViewFuncAck, "AK1*HC*1002"},
        {"D0C1A0E1000000000000000000000005", &TfrmClaimSentManager::itmViewClaim, ""},
        {"D0C1A0E1000000000000000000000005", &TfrmClaimSentManager::itmViewFuncAck, ""},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(std::string(Case.Batch) + " " + (Form->*Case.Item)->text().toStdString());
        Focus(Form, QLatin1String(Case.Batch));
        ClickToolbarItem(Form->barBatch, Form->*Case.Item);
        Application().ProcessMessages();
        const QString Text = ViewerText();
        // An empty Shows means that no viewer may open at all; one that opened without text would
        // return "(viewer)" and fail.
        if (*Case.Shows)
            EXPECT_TRUE(Text.contains(QLatin1String(Case.Shows))) << Text.left(300).toStdString();
        else
            EXPECT_TRUE(Text.isEmpty()) << "a batch without a file opens nothing";
    }

    // The acknowledgement of file 1003, loaded by hand, settles its batch.
    QTemporaryDir Dir;
    ClickToolbarItem(Form->barBatch, Form->itmLoadFuncAck);
    auto *Loader = Last<TfrmEDILoadFromFileFuncAck>();
    ASSERT_TRUE(Loader);
    ShowAtOwnSize(*Loader);
    // Stands in for the file dialog, which would wait for a user; the path is typed into the field
    // instead.
    Loader->ChooseFile = [](QWidget *) { return QString(); };
    // No profile is chosen, so the batch has to be found without that help.
    Loader->cboProfile->setCurrentIndex(-1);
    Loader->edtFile->setFocus();
    Loader->edtFile->selectAll();
    TypeKeys(Loader->edtFile,
             WriteFile(Dir, QStringLiteral("ack-1003.999"), Ack999(1003, {"A"}, "A")));
    QTest::mouseClick(Loader->bbnOk, Qt::LeftButton);
    Application().ProcessMessages();
    EXPECT_EQ(Rows(QStringLiteral("SELECT BatchStatus FROM BillHist WHERE BillingHistoryID = "
                                  "'D0C1A0E1000000000000000000000005'")),
              QStringList{QStringLiteral("A")});
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
    // Makes the demo batch pending again and clears its acknowledgement, since the last viewer
    // case above expects this batch to have none.
    Exec(QStringLiteral("UPDATE BillHist SET BatchStatus = 'P', FAOrigFileName = NULL, "
                        "FAObjManID = NULL WHERE BillingHistoryID = "
                        "'D0C1A0E1000000000000000000000005'"));
}

// Without the view right the page says so once and stays empty; the workshop goes on.
TEST_F(ClaimManager, TheSentClaimsPageWithoutItsRightStaysEmpty) {
    // Stored as none at all: a key the group has no row of takes its default.
    Grant(QStringLiteral("Sent Claims Management"), 0);
    // The group is looked up through the user, so the explicit zero lands on the group whose
    // rights apply to the session opened next.
    Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) "
                        "SELECT GroupID, 'Sent Claims Management', 0 FROM Users WHERE UserName = "
                        "'frontdesk'"));
    LogInAsFrontDesk();
    OpenMainWindow();
    TfrmClaimSentManager *Form = nullptr;
    // The page is opened inside the call that collects the message boxes, so the box about the
    // missing right is recorded and does not block the test. Form is set from within and stays
    // null when the page holds no manager.
    const QStringList Boxes = AnsweredBoxes([&] { Form = OpenSentPage(); });
    EXPECT_FALSE(Form);
    EXPECT_EQ(Boxes.size(), 1) << Boxes.join(u' ').toStdString();
    EXPECT_TRUE(FPage && FPage->isVisible());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
    LogOut();
    Grant(QStringLiteral("Sent Claims Management"), 0);
}
