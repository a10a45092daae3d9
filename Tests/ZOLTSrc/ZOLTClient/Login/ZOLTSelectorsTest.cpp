// The connection and database selectors: driven as a user would while they are shown modally,
// the product's database list from a running KVLocalServer.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "ZOLTEditorTestSupport.h"

#include "uKelvaSelectors.h"
#include "uZOLTConnection.h"
#include "uZOLTServiceList.h"

#include "DB/MemDataSet.h"
#include "UI/DBGrid.h"
#include "UI/ImgList.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the step on the first visible form of the class, once, while a modal loop waits.
class TWhenShown {
public:
    // Has to be created before the call that opens the window, because that call does not return
    // until the window closes. The timer fires inside the modal loop and so gets the step to run
    // there.
    TWhenShown(const QString &ClassName, std::function<void(TForm *)> Step)
        : FClassName(ClassName)
        , FStep(std::move(Step)) {
        // The lambda holds this, which is sound because the timer is a member: no timeout can
        // arrive once the object is gone.
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(10);
    }
    bool Ran = false;

private:
    void Poll() {
        if (Ran)
            return;
        // Forms are held by QPointer, which turns null when a form is destroyed, so each is tested
        // before use. The class name is compared exactly; the steps rely on that when they cast
        // the form.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->Visible() && FormClassName(Form) == FClassName) {
                // Set before the step runs. A step may itself wait in an event loop, where the
                // timer keeps firing, and without this the step would be entered again.
                Ran = true;
                FStep(Form);
                // Leaves the loop at once, since the step may have closed the form or changed
                // which forms exist.
                return;
            }
    }

    QString FClassName;
    std::function<void(TForm *)> FStep;
    QTimer FTimer;
};

// Storage is cut off in both directions, so the list holds exactly what a test adds and leaves
// nothing behind.
class TTestConnections : public TZOLTConnectionList {
public:
    void WriteToStorage() override {}
    void ReadFromStorage() override {}
    void Add(const QString &Name, int OrderID) {
        // Qualified because the Add declared here hides the one of the base class.
        TZOLTConnection *Connection = TZOLTConnectionList::Add();
        Connection->ConnectionName = Name;
        Connection->OrderID = OrderID;
    }
};

// Databases of the test's own choosing.
class TTestDatabaseSelector : public TfrmZOLTDatabaseSelector {
public:
    using TfrmZOLTDatabaseSelector::TfrmZOLTDatabaseSelector;
    // Row 0 is offline and row 1 online, and the focus starts on the offline one. Emptying first
    // keeps a repeated fill from doubling the rows.
    void FillDatabases() override {
        mdsDatabases->EmptyDataSet();
        mdsDatabases->AppendRecord({Variant(QStringLiteral("Main")), Variant(false)});
        mdsDatabases->AppendRecord({Variant(QStringLiteral("Main Two")), Variant(true)});
        grdDatabases->GotoFirst();
    }
};

// The dataset row shown at a display position of the grid.
QString Shown(TdxDBGrid *Grid, int Position, const QString &Field) {
    return Grid->RowDisplayText(Grid->Records(Position), Grid->ColumnByFieldName(Field));
}

class ZOLTSelectorsTest : public ZOLTEditorTest {};

} // namespace

// The connections are added with orders 5, 1 and 9 and must appear as 1, 5, 9, that is First,
// Second, Third.
TEST_F(ZOLTSelectorsTest, ConnectionsAreListedByOrderAndTheFocusedOneIsTaken) {
    TTestConnections Connections;
    Connections.Add(QStringLiteral("Second"), 5);
    Connections.Add(QStringLiteral("First"), 1);
    Connections.Add(QStringLiteral("Third"), 9);

    QPointer<TfrmConnectionSelector> Seen;
    TWhenShown Choose(QStringLiteral("TfrmConnectionSelector"), [&](TForm *Form) {
        auto *Selector = static_cast<TfrmConnectionSelector *>(Form);
        Seen = Selector;
        TdxDBGrid *Grid = Selector->grdConnections;
        EXPECT_EQ(Selector->Caption(), QStringLiteral("Select a Connection"));
        EXPECT_EQ(
            Selector->lblHeader->text(),
            QStringLiteral("You have access to one or more connections.  Please select one."));
        ASSERT_EQ(Grid->RecordCount(), 3);
        EXPECT_EQ(Shown(Grid, 0, QStringLiteral("ConnectionName")), QStringLiteral("First"));
        EXPECT_EQ(Shown(Grid, 1, QStringLiteral("ConnectionName")), QStringLiteral("Second"));
        EXPECT_EQ(Grid->header()->isSectionHidden(
                      Grid->ColumnByFieldName(QStringLiteral("ORDERID"))->Index()),
                  true);
        EXPECT_EQ(Grid->FocusedRow(), Grid->Records(0));
        // The second row shown is "Second", which was added first. The result must therefore be
        // Items(0): the grid's sorting maps back to the right connection and leaves the list's own
        // order alone.
        Grid->SetFocusedRow(Grid->Records(1));
        QTest::keyClick(Grid, Qt::Key_Return);
    });
    TZOLTConnection *Chosen = SelectConnection(Connections);
    EXPECT_TRUE(Choose.Ran);
    ASSERT_TRUE(Chosen);
    EXPECT_EQ(Chosen, Connections.Items(0));
    // Closing only hid it; the call frees it.
    FreeReleased();
    EXPECT_FALSE(Seen);

    TWhenShown Cancel(QStringLiteral("TfrmConnectionSelector"), [](TForm *Form) {
        static_cast<TfrmZOLTChoice *>(Form)->bbnCancelClick(nullptr);
    });
    EXPECT_EQ(SelectConnection(Connections), nullptr);
    EXPECT_TRUE(Cancel.Ran);
}

TEST_F(ZOLTSelectorsTest, AnOfflineDatabaseCannotBeChosen) {
    QStringList Answered;
    TWhenShown Choose(QStringLiteral("TTestDatabaseSelector"), [&](TForm *Form) {
        auto *Selector = static_cast<TfrmZOLTDatabaseSelector *>(Form);
        TdxDBGrid *Grid = Selector->grdDatabases;
        EXPECT_EQ(Selector->Caption(), QStringLiteral("Select a Database"));
        TDBGridColumn *Status = Grid->ColumnByFieldName(QStringLiteral("Online"));
        EXPECT_EQ(Status->Caption(), QStringLiteral("Status"));
        // Each state is painted as its picture and its description.
        QMap<int, QString> Painted;
        // Collects the text of each status cell while it is painted. The handler refers to locals
        // of this step, so it is removed right after the drawing. Grabbing the viewport paints it
        // on the spot, without waiting for the event loop.
        Grid->OnCustomDrawCell = [&](TdxDBGrid *, TDBGridCellDraw &Cell) {
            if (Cell.Column == Status)
                Painted.insert(Cell.Row, Cell.Text);
        };
        const QImage Drawn = Grid->viewport()->grab().toImage();
        Grid->OnCustomDrawCell = nullptr;
        EXPECT_EQ(Painted, (QMap<int, QString>{{0, QStringLiteral("Offline")},
                                               {1, QStringLiteral("Online")}}));
        const auto Picture = [&](int Row) {
            // A dataset row is not necessarily the display row, so it is converted to its position
            // before the cell is looked up. The sample is taken 7 pixels in from the cell's left
            // edge, at half its height.
            const QRect Cell =
                Grid->visualRect(Grid->model()->index(Grid->RecordPosition(Row), Status->Index()));
            return Drawn.pixelColor(Cell.left() + 3 + 4, Cell.center().y());
        };
        EXPECT_EQ(Picture(0), QColor(255, 0, 0));
        EXPECT_EQ(Picture(1), QColor(0, 255, 0));
        // The pictures: a square with a black border, green for online and red for offline.
        const QImage Online = Selector->imgStatus->GetImage(0);
        const QImage Offline = Selector->imgStatus->GetImage(1);
        EXPECT_EQ(Online.pixelColor(4, 8), QColor(0, 255, 0));
        EXPECT_EQ(Offline.pixelColor(4, 8), QColor(255, 0, 0));
        EXPECT_EQ(Online.pixelColor(2, 8), QColor(Qt::black));
        EXPECT_EQ(Online.pixelColor(12, 8), QColor(Qt::white));

        // The offline one, confirmed by a double click on its row, is refused and the window
        // stays; the online one is taken.
        TMessageBoxAnswerer Answers({mrOk});
        Grid->SetFocusedRow(Grid->Records(0));
        const QRect Cell = Grid->visualRect(Grid->model()->index(0, 0));
        QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
        // Waits with the event loop running, so the message may also appear after the double click
        // has returned.
        QTRY_COMPARE_WITH_TIMEOUT(Answers.Shown.size(), 1, 5000);
        // Copied out because the answerer ends with this step, while the text is compared after
        // the window has closed.
        Answered = Answers.Shown;
        EXPECT_TRUE(Selector->Visible());
        Grid->SetFocusedRow(Grid->Records(1));
        // Accepted without a message: the count checked afterwards is still one, from the offline
        // attempt.
        Selector->bbnOkClick(nullptr);
    });
    // The selector is passed as a class and created inside the call, which is why the step finds
    // it by name. The name of the chosen database is returned.
    EXPECT_EQ(ZOLTSelectDatabase(ZOLTDatabaseSelectorClassOf<TTestDatabaseSelector>()),
              QStringLiteral("Main Two"));
    ASSERT_EQ(Answered.size(), 1);
    EXPECT_EQ(Answered.at(0),
              QStringLiteral("Problem|The database you have selected is currently offline.  "
                             "Please contact your system administrator to determine why this "
                             "database is unavailable."));

    TWhenShown Cancel(QStringLiteral("TTestDatabaseSelector"), [](TForm *Form) {
        static_cast<TfrmZOLTChoice *>(Form)->bbnCancelClick(nullptr);
    });
    EXPECT_EQ(ZOLTSelectDatabase(ZOLTDatabaseSelectorClassOf<TTestDatabaseSelector>()), QString());
}

TEST_F(ZOLTSelectorsTest, TheProductListsTheServersDatabases) {
    LocalServerFixture Server;
    // The product's selector asks the server through the current message and channel, so they must
    // be set before it opens. This test makes no login call; listing the databases does not need
    // one.
    ZOLTServiceList()->SetCurrent(Server.CreateMessage(), Server.CreateChannel());
    TWhenShown Choose(QStringLiteral("TfrmDatabaseSelector"), [](TForm *Form) {
        auto *Selector = static_cast<TfrmDatabaseSelector *>(Form);
        EXPECT_EQ(
            Selector->lblHeader->text(),
            QStringLiteral("This server contains one or more databases.  Please select one."));
        ASSERT_EQ(Selector->grdDatabases->RecordCount(), 1);
        EXPECT_EQ(Selector->grdDatabases->FocusedRow(), 0);
        // Uses the keypad's Enter, where the connection test uses Return: both must confirm the
        // focused row.
        QTest::keyClick(Selector->grdDatabases, Qt::Key_Enter);
    });
    const QString Chosen = SelectDatabase();
    // Done before the checks, so the connection is not left in the global list. The last check
    // depends on it too: with no connection the selector must raise instead of opening.
    ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    EXPECT_TRUE(Choose.Ran);
    EXPECT_EQ(Chosen, QStringLiteral("KVLocalServer"));

    // Without a connection there is nothing to list.
    EXPECT_EQ(MessageOf([] { SelectDatabase(); }),
              QStringLiteral("EROException: There is no connection to a server"));
}
