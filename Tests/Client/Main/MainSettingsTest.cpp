// The main program's settings windows: the server connections panel and its editor (before
// login, against a real server for the next login), personal settings, the initial set-up
// window against the server's open steps, and the version and About windows.

#include "uAbout.h"
#include "uConfigPersonalSettings.h"
#include "uConfigUserManagement.h"
#include "uConnectionEditor.h"
#include "uConnectionsAdmin.h"
#include "uCloudSettingsAdmin.h"
#include "uInitialSetup.h"
#include "uVersionInformation.h"

#include "uConfigure.h"

#include "MainLoginTestSupport.h"
#include "ZOLTLoginTestSupport.h"

#include "uAdministration.h"
#include "uFrameColorPicker.h"
#include "uKelvaSelectors.h"
#include "uLoginEntryCustom.h"
#include "uOfficeEditor.h"
#include "uRoleEditor.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTConfigure.h"
#include "uZOLTDataList.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"
#include "KeyTyping.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "UI/Controls.h"
#include "UI/DBCtrls.h"

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "UiTestSupport.h"

#include "UI/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// A stored list that notes its writes.
class TNotedConnectionList : public TZOLTConnectionList {
public:
    // Counts the call and stores nothing, so a test can tell one write from none and still read
    // the saved entries straight from the list in memory.
    void WriteToStorage() override { ++Writes; }
    // Left empty so that a read cannot replace the entries a test has put in with AddStored.
    void ReadFromStorage() override {}
    int Writes = 0;
};

// The panel with its delete question answered by the test.
class TTestConnectionsAdmin : public TfrmConnectionsAdmin {
public:
    using TfrmConnectionsAdmin::TfrmConnectionsAdmin;
    // Stands for the user's Yes (true) or No (false). A test sets it before it calls
    // itmDeleteClick.
    bool Answer = true;

protected:
    // Replaces the real question, so a delete runs straight through without a window to answer.
    // The end-to-end test uses the plain panel instead and answers the real message box.
    bool ConfirmDelete() override { return Answer; }
};

// Puts an entry into the stored list as an earlier save could have left it. UniqueID is not set
// here, so a test that needs a known one sets it afterwards. The default poll interval of 10000 ms
// shows as 10 seconds in the panel.
void AddStored(TZOLTConnectionList &List, const QString &Name, int OrderID, int PollMS = 10000) {
    TZOLTConnection *C = List.Add();
    C->ConnectionName = Name;
    C->OrderID = OrderID;
    C->PollIntervalInMS = PollMS;
    C->ServerAddr = QStringLiteral("host-") + Name;
    C->Port = 8095;
}

// "name:order" in the shown order.
QStringList Shown(TfrmZOLTConnectionsAdmin &Panel) {
    // The order comes first in the pair because std::pair compares its first member first. The
    // sort below then gives the order by OrderID, with the name deciding between equal numbers.
    QList<std::pair<int, QString>> Rows;
    TMemDataSet *Data = Panel.cdsConnections;
    // The walk below moves the dataset's current row, which is also the panel's focused
    // connection. It is remembered by UniqueID because a name may occur twice.
    const QString Current = Data->IsEmpty() ? QString() : Data->FieldByName("UniqueID")->AsString();
    for (Data->First(); !Data->Eof(); Data->Next())
        Rows << std::pair{Data->FieldByName(QStringLiteral("OrderID"))->AsInteger(),
                          Data->FieldByName(QStringLiteral("ConnectionName"))->AsString()};
    // Puts the focus back, so that a test can call this between two moves without changing which
    // connection the next one acts on. With no rows there is nothing to go back to.
    if (!Current.isEmpty())
        Data->Locate(QStringLiteral("UniqueID"), Variant(Current));
    // Makes the result independent of the sequence in which the dataset hands out its rows: (1, A)
    // and (0, B) give "B:0", "A:1".
    std::sort(Rows.begin(), Rows.end());
    QStringList Result;
    for (const auto &[Order, Name] : Rows)
        Result << Name + u':' + QString::number(Order);
    return Result;
}

// As the user types it into the box.
void Type(QLineEdit *Edit, const QString &Text) {
    // Selecting everything first makes the keys replace what the box holds. Without it a port
    // typed into a new connection would be mixed with the default 8090.
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
}

// Makes the named connection the current one. The buttons are updated explicitly, so that their
// enabled state belongs to this row before a test reads or triggers them.
void Focus(TfrmZOLTConnectionsAdmin &Panel, const QString &Name) {
    // A failed assertion leaves just this helper, not the calling test, which goes on with the
    // failure recorded and the buttons not updated.
    ASSERT_TRUE(Panel.cdsConnections->Locate(QStringLiteral("ConnectionName"), Variant(Name)));
    Panel.UpdateButtons();
}

// Gives the text of the newest balloon. Without a balloon it is an empty string, so a comparison
// with an expected message fails instead of reading past the list.
QString Balloon(const TfrmZOLTForm &Form) {
    return Form.bhmZOLT->Count() > 0
               ? Form.bhmZOLT->Balloons(Form.bhmZOLT->Count() - 1)->PrimaryMessage()
               : QString();
}

} // namespace

// -- the connections panel --

TEST(ConnectionsAdmin, LoadsInStoredOrderPuttingNegativeOrdersLastAndNumbersFromZero) {
    // Whatever gaps the stored numbers have, the shown ones run from zero without any: 7, 3, -4
    // and 0 come out as D:0, C:1, B:2, A:3. A negative order need not end up at the very end, as C
    // with -4 lands between the stored 0 and 3.
    const struct {
        std::vector<std::pair<const char *, int>> Stored;
        QStringList Expected;
    } Cases[] = {
        {{{"A", -1}, {"B", -1}, {"C", -1}}, {"A:0", "B:1", "C:2"}},
        // A put-aside connection takes the order after the one appended just before it.
        {{{"A", 5}, {"B", -1}, {"C", 2}}, {"C:0", "B:1", "A:2"}},
        {{{"A", 7}, {"B", 3}, {"C", -4}, {"D", 0}}, {"D:0", "C:1", "B:2", "A:3"}},
        {{}, {}},
    };
    for (const auto &Case : Cases) {
        // Each case gets its own list, so the count of writes starts at zero and no entry is
        // carried over from the case before.
        TNotedConnectionList Stored;
        for (const auto &[Name, Order] : Case.Stored)
            AddStored(Stored, QLatin1String(Name), Order);
        TTestConnectionsAdmin Panel(nullptr, &Stored);
        EXPECT_EQ(Shown(Panel), Case.Expected);
        // The panel is not shown in this test, so isVisible would be false in any case.
        // isVisibleTo asks whether the label would show if the panel did.
        EXPECT_EQ(Panel.lblEmpty->isVisibleTo(&Panel), Case.Expected.isEmpty());
        EXPECT_EQ(Panel.itmEdit->isEnabled(), !Case.Expected.isEmpty());
        // This holds for the empty case as well, where there is no row to move.
        EXPECT_FALSE(Panel.itmMoveUp->isEnabled()) << "the first row is focused";

        Panel.Save();
        EXPECT_EQ(Stored.Writes, 1);
        QStringList Saved;
        // The entries are read by position and not sorted, so the comparison covers both their
        // place in the list and the OrderID written into them.
        for (int I = 0; I < Stored.Count(); ++I)
            Saved << Stored.Items(I)->ConnectionName + u':' +
                         QString::number(Stored.Items(I)->OrderID);
        EXPECT_EQ(Saved, Case.Expected) << "saved in the shown order with the new numbers";
    }
}

// The ID is what identifies a connection across sessions, so neither loading nor saving may
// replace it. A has one from the start, while B enters without one and has to receive it in the
// first pass.
TEST(ConnectionsAdmin, AConnectionKeepsItsStoredIDThroughReopenAndSave) {
    TNotedConnectionList Stored;
    AddStored(Stored, QStringLiteral("A"), 0);
    AddStored(Stored, QStringLiteral("B"), 1);
    Stored.Items(0)->UniqueID = QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0");
    QStringList Seen;
    // Each pass opens a new panel on the same list and notes two IDs, so Seen holds A and B of the
    // first pass at 0 and 1, and A and B of the second at 2 and 3.
    for (int Open = 0; Open < 2; ++Open) {
        TTestConnectionsAdmin Panel(nullptr, &Stored);
        ASSERT_TRUE(Panel.cdsConnections->Locate(QStringLiteral("ConnectionName"), Variant("A")));
        Seen << Panel.cdsConnections->FieldByName(QStringLiteral("UniqueID"))->AsString();
        // One stored without an ID gets one, which the save keeps.
        ASSERT_TRUE(Panel.cdsConnections->Locate(QStringLiteral("ConnectionName"), Variant("B")));
        Seen << Panel.cdsConnections->FieldByName(QStringLiteral("UniqueID"))->AsString();
        Panel.Save();
    }
    EXPECT_EQ(Seen[0], "0F1E2D3C4B5A69788796A5B4C3D2E1F0");
    EXPECT_EQ(Seen[2], Seen[0]);
    // The generated value differs from run to run, so its length is checked: 32 characters, as
    // long as the ID given to A.
    EXPECT_EQ(Seen[1].size(), 32);
    EXPECT_EQ(Seen[3], Seen[1]);
    EXPECT_EQ(Stored.Items(1)->UniqueID, Seen[1]);
}

// The panel's PollInterval field holds seconds while the list holds milliseconds. The halves show
// the rounding: 1500 goes up to 2 but 2500 goes down to 2, so an exact half goes to the even
// second, while 1499 and 2501 go to the nearest one.
TEST(ConnectionsAdmin, PollIntervalsLoadInWholeSecondsAndSaveInMilliseconds) {
    TNotedConnectionList Stored;
    const int Stored_MS[] = {1499, 1500, 2500, 2501, 0};
    const int Seconds[] = {1, 2, 2, 3, 0};
    for (int I = 0; I < 5; ++I)
        AddStored(Stored, QString::number(I), I, Stored_MS[I]);
    TTestConnectionsAdmin Panel(nullptr, &Stored);
    for (int I = 0; I < 5; ++I) {
        ASSERT_TRUE(Panel.cdsConnections->Locate(QStringLiteral("OrderID"), Variant(I)));
        EXPECT_EQ(Panel.cdsConnections->FieldByName(QStringLiteral("PollInterval"))->AsInteger(),
                  Seconds[I])
            << Stored_MS[I];
    }
    // Nothing was edited, yet the save writes the rounded seconds back: 1499 ms becomes 1000 and
    // 2501 ms becomes 3000.
    Panel.Save();
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(Stored.Items(I)->PollIntervalInMS, Seconds[I] * 1000);
}

// Runs one panel through moves, a refused delete and deletes down to the empty list. Each step
// starts from the order the one before it left, so the steps cannot be rearranged on their own.
TEST(ConnectionsAdmin, MovesSwapNeighboursAndDeleteRenumbers) {
    TNotedConnectionList Stored;
    for (const char *Name : {"A", "B", "C"})
        AddStored(Stored, QLatin1String(Name), -1);
    TTestConnectionsAdmin Panel(nullptr, &Stored);
    Focus(Panel, QStringLiteral("A"));
    EXPECT_FALSE(Panel.itmMoveUp->isEnabled());
    EXPECT_TRUE(Panel.itmMoveDown->isEnabled());
    Panel.itmMoveDown->trigger();
    EXPECT_EQ(Shown(Panel), QStringList({"B:0", "A:1", "C:2"}));
    EXPECT_EQ(Panel.cdsConnections->FieldByName(QStringLiteral("ConnectionName"))->AsString(),
              QStringLiteral("A"))
        << "the moved row stays focused";
    // There is no new Focus here: the second move acts on A because the first one left it current.
    Panel.itmMoveDown->trigger();
    EXPECT_EQ(Shown(Panel), QStringList({"B:0", "C:1", "A:2"}));
    EXPECT_FALSE(Panel.itmMoveDown->isEnabled()) << "now the last row";
    Panel.itmMoveUp->trigger();
    EXPECT_EQ(Shown(Panel), QStringList({"B:0", "A:1", "C:2"}));

    Panel.Answer = false;
    // The handler is called directly, so ConfirmDelete alone decides the outcome here, whatever
    // state the action is in.
    Panel.itmDeleteClick();
    EXPECT_EQ(Shown(Panel).size(), 3) << "No keeps it";
    Panel.Answer = true;
    Focus(Panel, QStringLiteral("B"));
    Panel.itmDeleteClick();
    // B had 0, so A drops from 1 to 0 and C from 2 to 1, which closes the gap.
    EXPECT_EQ(Shown(Panel), QStringList({"A:0", "C:1"}));
    // The panel works on its own dataset. The stored list still has its three entries after the
    // delete, so leaving the panel without Save would lose nothing.
    EXPECT_EQ(Stored.Count(), 3) << "nothing stored before Save";
    EXPECT_EQ(Stored.Writes, 0);
    for (const QString &Name : {QStringLiteral("A"), QStringLiteral("C")}) {
        Focus(Panel, Name);
        Panel.itmDeleteClick();
    }
    // With no row left there is nothing to move or delete, and the label for the empty list takes
    // over.
    EXPECT_FALSE(Panel.itmMoveUp->isEnabled());
    EXPECT_FALSE(Panel.itmMoveDown->isEnabled());
    EXPECT_FALSE(Panel.itmDelete->isEnabled());
    EXPECT_TRUE(Panel.lblEmpty->isVisibleTo(&Panel));
}

// Checks the values a new connection starts with, before the user has typed anything, and the
// place it gets when the editor closes with OK.
TEST(ConnectionsAdmin, ANewConnectionGetsTheDefaultsAndTheLastPlaceOnceSaved) {
    const TCaughtExceptions Caught;
    TNotedConnectionList Stored;
    AddStored(Stored, QStringLiteral("A"), 0);
    AddStored(Stored, QStringLiteral("B"), 1);
    TTestConnectionsAdmin Panel(nullptr, &Stored);
    QStringList Defaults;
    TModalDriver Driver;
    // Has to be queued before the action is triggered, because the editor is modal and the handler
    // is what closes it. Control comes back to the test after the click on OK.
    Driver.Then("TfrmConnectionEditor", [&](QWidget *Window) {
        auto *Editor = qobject_cast<TfrmConnectionEditor *>(Window);
        TDataSet *Data = Editor->cdsMain;
        // Read before anything is typed, so these are the editor's own starting values. They are
        // only collected here and compared once the editor has closed.
        for (const char *Field : {"ConnectionType", "BandwidthType", "OrderID", "PollInterval",
                                  "DiscoveryPort", "AutoDiscovery", "EncryptionEnabled", "Port"})
            Defaults << QLatin1String(Field) + u'=' +
                            Data->FieldByName(QLatin1String(Field))->AsString();
        // The ID is different for each new connection, so its length goes into the list instead of
        // its value.
        Defaults << QString::number(
            Data->FieldByName(QStringLiteral("UniqueID"))->AsString().size());
        // Only what the local server speaks is offered.
        Defaults << QStringLiteral("Types=") + Editor->cbxConnectionType->itemText(0) +
                        QString::number(Editor->cbxConnectionType->count());
        Type(Editor->edtConnectionName, QStringLiteral("New"));
        Type(Editor->edtServerAddr, QStringLiteral("server.local"));
        Editor->bbnOk->Click();
    });
    Panel.itmAdd->trigger();
    EXPECT_TRUE(Driver.Done()) << Driver.Unexpected.join(u' ').toStdString();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    // The starting OrderID is the largest int, which sorts the new row behind the existing ones.
    // The renumbering then turns it into 2, after A:0 and B:1.
    EXPECT_EQ(Defaults, QStringList({"ConnectionType=1", "BandwidthType=2",
                                     "OrderID=" + QString::number(std::numeric_limits<int>::max()),
                                     "PollInterval=10", "DiscoveryPort=8090", "AutoDiscovery=False",
                                     "EncryptionEnabled=False", "Port=8090", "32", "Types=TCP1"}))
        << Defaults.join(u' ').toStdString();
    EXPECT_EQ(Shown(Panel), QStringList({"A:0", "B:1", "New:2"}));
    ASSERT_TRUE(Panel.cdsConnections->Locate(QStringLiteral("ConnectionName"), Variant("New")));
    // The port was not touched in the editor, so the default has to arrive in the panel's row.
    EXPECT_EQ(Panel.cdsConnections->FieldByName(QStringLiteral("Port"))->AsInteger(), 8090);
}

// Each row fills the fields of a new connection and names the message that must stop it, or none.
// Rows that differ in one value show which rule that value triggers.
TEST(ConnectionEditor, ValidatesInOrderAndShowsTheProblemAtTheControl) {
    const struct {
        const char *Name, *Addr, *Port, *Poll;
        bool Auto;
        // The value of the ConnectionType field. The two rows that differ only here show its
        // effect: with 0 an empty poll interval passes, with 1 it is refused.
        int Type;
        const char *Expected; // the start of the balloon; empty: valid
    } Cases[] = {
        {"", "h", "1", "", false, 0, "The connection name cannot be blank."},
        {"N", "", "1", "", false, 0, "The connection address cannot be blank."},
        {"N", "h", "", "", false, 0,
         "The connection port cannot be blank or accept a value "
         "less than 1."},
        {"N", "h", "0", "", false, 0, "The connection port cannot be blank"},
        // SuperTCP without discovery may leave the poll interval empty.
        {"N", "h", "1", "", false, 0, ""},
        {"N", "h", "1", "", false, 1,
         "The event polling interval cannot be left blank or "
         "accept a value less than 1 second when choosing a "
         "connection type that is not SuperTCP."},
        // Discovering every time: no address or port needed, but a poll interval.
        {"N", "", "", "", true, 0, "The event polling interval cannot be left blank"},
        {"N", "", "", "5", true, 0, ""},
    };
    for (const auto &Case : Cases) {
        TNotedConnectionList Stored;
        TTestConnectionsAdmin Panel(nullptr, &Stored);
        auto *Editor = TfrmZOLTForm::Create<TfrmConnectionEditor>(&Application());
        // Starts a new record for the panel's dataset and returns at once, so the test can fill
        // the fields itself without a modal driver.
        Editor->Add(Panel.cdsConnections, nullptr, nullptr);
        TDataSet *Data = Editor->cdsMain;
        // An empty value clears the field and is not skipped. A new connection starts with port
        // 8090 and a poll interval of 10, and these defaults would otherwise hide the missing
        // value.
        auto Set = [&](const char *Field, const char *Value) {
            if (*Value)
                Data->FieldByName(QLatin1String(Field))->SetAsString(QLatin1String(Value));
            else
                Data->FieldByName(QLatin1String(Field))->Clear();
        };
        Set("ConnectionName", Case.Name);
        Set("ServerAddr", Case.Addr);
        Set("Port", Case.Port);
        Set("PollInterval", Case.Poll);
        Data->FieldByName(QStringLiteral("ConnectionType"))->SetAsInteger(Case.Type);
        Data->FieldByName(QStringLiteral("AutoDiscovery"))->SetAsBoolean(Case.Auto);
        // An empty Expected means valid: its first character is the terminating zero, so the
        // negation gives true.
        EXPECT_EQ(Editor->CheckValidity(), !*Case.Expected) << Case.Expected;
        if (*Case.Expected) {
            EXPECT_TRUE(Balloon(*Editor).startsWith(QLatin1String(Case.Expected)))
                << Balloon(*Editor).toStdString();
        }
        // The flag was set on the field and not by a click, so this also shows that the controls
        // follow the data.
        EXPECT_EQ(Editor->edtServerAddr->isEnabled(), !Case.Auto);
        EXPECT_EQ(Editor->edtPassphrase->isEnabled(), false) << "not encrypted";
        // Ends the editor while the panel and its dataset still exist. Both are destroyed at the
        // end of this pass.
        Editor->Cancel(true);
    }
}

// Here the boxes are clicked as a user would, so the path goes from the control to the field and
// from there to the other controls.
TEST(ConnectionEditor, ThePassphraseIsMaskedAndFollowsTheEncryptedBox) {
    TNotedConnectionList Stored;
    TTestConnectionsAdmin Panel(nullptr, &Stored);
    auto *Editor = TfrmZOLTForm::Create<TfrmConnectionEditor>(&Application());
    Editor->Add(Panel.cdsConnections, nullptr, nullptr);
    EXPECT_EQ(Editor->edtPassphrase->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(Editor->edtPassphrase->isEnabled());
    Editor->chkEncrypted->click();
    EXPECT_TRUE(Editor->edtPassphrase->isEnabled());
    EXPECT_TRUE(Editor->cdsMain->FieldByName(QStringLiteral("EncryptionEnabled"))->AsBoolean());
    // Discovery finds the server itself, so the type and the Discover button are locked. The poll
    // interval stays open because validation asks for one in this mode.
    Editor->chkAutoDiscovery->click();
    EXPECT_FALSE(Editor->cbxConnectionType->isEnabled());
    EXPECT_FALSE(Editor->bbnDiscover->isEnabled());
    EXPECT_TRUE(Editor->edtPollInterval->isEnabled());
    Editor->Cancel(true);
}

// The case: a workstation whose only connection goes nowhere gets a working one before
// anybody logs in, and the next login uses it.
TEST(ConnectionsAdminEndToEnd, ANewConnectionAddedBeforeLoginIsUsedByTheNextLogin) {
    LocalServerFixture Server;
    const TCaughtExceptions Caught;
    // The session's own connection gets port 1 and not the fixture's port, so the login at the end
    // has to go through the connection added here.
    TLoginTestSession Session(1);
    TLoginTestGlobals &Globals = Session.Globals();
    const QString Program = ZOLTLib::GetModuleFileName(nullptr);
    // The program is looked up first so that it is not entered in the plug-in list a second time.
    if (Globals.PlugInManager->IndexOf(Program) < 0)
        Globals.PlugInManager->AddPlugIn(Program, false, true);

    auto *Form = TfrmZOLTForm::Create<TfrmAdministration>(&Application());
    Form->OpenLocal(nullptr);
    // Stays -1 if no line has the title, so the assertion below stops the test before an invalid
    // row is selected.
    int Row = -1;
    for (int I = 0; I < int(Form->Lines().size()); ++I)
        if (Form->Lines()[size_t(I)].Title == QLatin1String("Server Connections"))
            Row = I;
    ASSERT_GE(Row, 0) << "offered before login";
    ASSERT_TRUE(Form->SelectLine(Row));
    auto *Panel = Form->pnlPanelHost->findChild<TfrmConnectionsAdmin *>();
    ASSERT_TRUE(Panel);
    EXPECT_EQ(Shown(*Panel), QStringList{"Practice server:0"});

    TModalDriver Driver;
    Driver.Then("TfrmConnectionEditor", [&](QWidget *Window) {
        auto *Editor = qobject_cast<TfrmConnectionEditor *>(Window);
        Type(Editor->edtConnectionName, QStringLiteral("Local server"));
        Editor->cbxConnectionType->setCurrentIndex(Editor->cbxConnectionType->findText("TCP"));
        Type(Editor->edtServerAddr, QStringLiteral("127.0.0.1"));
        // The fixture's port is known only at run time and replaces the default 8090 in the box.
        Type(Editor->edtPort, QString::number(Server.Port()));
        Editor->bbnOk->Click();
    });
    Panel->itmAdd->trigger();
    ASSERT_TRUE(Driver.Done()) << Driver.Unexpected.join(u' ').toStdString()
                               << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Shown(*Panel), QStringList({"Practice server:0", "Local server:1"}));
    Panel->itmMoveUp->trigger();
    Focus(*Panel, QStringLiteral("Practice server"));
    // Within the configure window the question is modal only to it: a window of its own, not
    // the application's modal widget, that the user answers like any other.
    QStringList Asked;
    // The delete action does not return until its question is answered, so the answer has to come
    // from a timer that fires while the box waits.
    QTimer Answer;
    // Ten seconds are allowed for the box to appear. Without a limit, a box that stayed hidden
    // would hold up the whole test run.
    const QDeadlineTimer GiveUp(10000);
    QObject::connect(&Answer, &QTimer::timeout, [&] {
        for (QWidget *Window : QApplication::topLevelWidgets())
            if (auto *Box = qobject_cast<TfrmMessageBox *>(Window); Box && Box->isVisible()) {
                // Stopped before the click, so that no later tick finds the same box while it is
                // closing and answers it twice.
                Answer.stop();
                Asked << Box->Caption();
                Box->bbnYes->Click();
                return;
            }
        // No visible box yet: the next tick looks again until the time is up.
        if (!GiveUp.hasExpired())
            return;
        // Not to be seen: end its wait rather than the test's.
        Answer.stop();
        // This text takes the place of the caption, so the comparison after the delete fails with
        // a readable reason.
        Asked << QStringLiteral("(no visible box)");
        // Searches all widgets and not just the visible windows, since the box was not found among
        // those. The cancel result ends its wait without confirming the delete.
        for (QWidget *Widget : QApplication::allWidgets())
            if (auto *Box = qobject_cast<TfrmMessageBox *>(Widget))
                Box->SetModalResult(mrCancel);
    });
    Answer.start(20);
    Panel->itmDelete->trigger();
    // Covers the case that the action returned without asking. A timer still running could
    // otherwise answer a message box of the login further down.
    Answer.stop();
    EXPECT_EQ(Asked, QStringList{"Confirm Delete"});
    EXPECT_TRUE(Driver.Done()) << Driver.Unexpected.join(u' ').toStdString();
    EXPECT_EQ(Shown(*Panel), QStringList{"Local server:0"});
    Form->bbnOk->click();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    {
        TKelvaSvcDoubleState &Service = Session.Workstation().Service();
        // Guards the service's state while it is read. The enclosing block releases the lock
        // before the login below starts.
        const QMutexLocker Lock(&Service.Lock);
        ASSERT_EQ(Service.Connections.size(), 1u);
        EXPECT_EQ(Service.Connections[0]->ConnectionName(), QStringLiteral("Local server"));
        EXPECT_EQ(Service.Connections[0]->Port(), Server.Port());
        // The default of 10 seconds arrives at the service in milliseconds.
        EXPECT_EQ(Service.Connections[0]->PollInterval(), 10000);
    }

    const QString Password =
        LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk"));
    // The login asks for the database first and for the user second, and the two handlers are
    // queued in that sequence. Both must be in place before Login is called, as it runs these
    // windows itself.
    Driver.Then("TfrmDatabaseSelector", [](QWidget *Window) {
        qobject_cast<TfrmDatabaseSelector *>(Window)->bbnOk->Click();
    });
    Driver.Then("TfrmLoginEntryCustom", [&](QWidget *Window) {
        auto *Entry = qobject_cast<TfrmLoginEntryCustom *>(Window);
        Entry->edtUserName->setText(QStringLiteral("frontdesk"));
        Entry->edtPassword->setText(Password);
        Entry->bbnOk->Click();
    });
    ASSERT_TRUE(Session.Login().Login())
        << Caught.Messages.join(u'\n').toStdString() << Driver.Unexpected.join(u' ').toStdString();
    ASSERT_TRUE(Globals.Connection());
    // The name shows which connection the login took, as the preset one had been deleted before.
    EXPECT_EQ(Globals.Connection()->ConnectionName, QStringLiteral("Local server"));
    EXPECT_TRUE(Session.Login().LogOut(false));
}

// -- personal settings and the initial set-up, logged in --

class MainSettingsLoggedIn : public ::testing::Test {
protected:
    // Logs the administrator in against the fixture's server and then puts up an MDI main window
    // for the forms the tests open. The answer to the login window is queued before Login, which
    // waits for it.
    void SetUp() override {
        Session = std::make_unique<TLoginTestSession>(Server.Port());
        AnswerProgramLogin(Driver, QStringLiteral("admin"),
                           LocalServerLogin::AdministratorPassword(Server));
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
        Main = TForm::CreateForm<TForm>(nullptr);
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Application().SetMainForm(Main);
        Main->Show();
    }
    // googletest runs this even after a failed assertion in SetUp, so Main may still be null and
    // the session not logged in. The forms go first, while the login they work with still exists.
    void TearDown() override {
        // The list holds QPointers, which turn null if deleting one form takes another with it.
        // That is why each entry is tested before it is deleted.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main)
                delete Form.data();
        // Detached before the delete, so the application does not keep a pointer to a destroyed
        // form.
        Application().SetMainForm(nullptr);
        delete Main;
        // Lets events posted during the deletes run while the session is still there.
        Application().ProcessMessages();
        // A test may have logged out itself, as the version information test does.
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }
    // The callers use the result without a null check, so the name must be that of an existing
    // item.
    TZOLTDataListItem *Item(const char *Name) {
        return Session->Login().LookUpItem(QLatin1String(Name));
    }

    // Declared first and so destroyed last: the members below can still reach the server while
    // they are taken down.
    LocalServerFixture Server;
    TCaughtExceptions Caught;
    TModalDriver Driver;
    // Held by pointer because it needs the server's port and has to end in TearDown, before the
    // other members go.
    std::unique_ptr<TLoginTestSession> Session;
    // Owned by the fixture: created in SetUp and deleted by hand in TearDown.
    TForm *Main = nullptr;
};

// The "Configuration" window lists the configuration panels, the personal settings among them.
TEST_F(MainSettingsLoggedIn, TheConfigurationWindowOpensThePersonalSettings) {
    // The name is passed in lower case while the line's title reads "Personal Settings", so the
    // search must ignore case.
    OpenConfigureMain(nullptr, QStringLiteral("personal settings"));
    TForm *Form = nullptr;
    ASSERT_TRUE(ShowExistingWindow(QStringLiteral("TfrmConfigure"), Form));
    auto *Configure = dynamic_cast<TfrmConfigure *>(Form);
    ASSERT_TRUE(Configure);
    EXPECT_EQ(Configure->Caption(), QStringLiteral("Configuration"));
    ASSERT_GE(Configure->CurrentLine(), 0);
    EXPECT_EQ(Configure->Lines()[size_t(Configure->CurrentLine())].Title,
              QStringLiteral("Personal Settings"));
    EXPECT_EQ(OpenConfigureMain(nullptr), 1) << "the open window comes to front";
    Configure->Close();
}

TEST_F(MainSettingsLoggedIn, PersonalSettingsShowAndSaveTheUsersItems) {
    Item("VerifyCloseApp")->SetAsBoolean(true);
    Item("SoundOn")->SetAsBoolean(false);
    // Deliberately above the spin box's maximum, so that loading has to cut it down to 999.
    Item("AutoLogoffInterval")->SetAsInteger(1500);
    Item("HighlightBackground")->SetAsInteger(0x00FFFF);
    TfrmConfigPersonalSettings Panel(nullptr);
    EXPECT_TRUE(Panel.chkVerifyCloseApp->isChecked());
    EXPECT_FALSE(Panel.chkSoundOn->isChecked());
    EXPECT_EQ(Panel.speAutoLogoffInterval->value(), 999) << "kept within 1 to 999";
    EXPECT_EQ(Panel.fraColorPicker->BackgroundColor(), 0x00FFFF);

    Panel.chkVerifyCloseApp->setChecked(false);
    Panel.chkSoundOn->setChecked(true);
    // Below the minimum, so the box takes 1 instead. The 7 set afterwards is the value that gets
    // saved.
    Panel.speAutoLogoffInterval->setValue(0);
    EXPECT_EQ(Panel.speAutoLogoffInterval->value(), 1);
    Panel.speAutoLogoffInterval->setValue(7);
    Panel.fraColorPicker->SetTextColor(0x0000FF);
    ASSERT_TRUE(Panel.CheckValidity());
    Panel.Save();
    EXPECT_FALSE(Item("VerifyCloseApp")->AsBoolean());
    EXPECT_TRUE(Item("SoundOn")->AsBoolean());
    EXPECT_EQ(Item("AutoLogoffInterval")->AsInteger(), 7);
    EXPECT_EQ(Item("HighlightFont")->AsInteger(), 0x0000FF);

    // Stored for the user: read back from the server they are the same.
    Session->Login().WriteConfigToStorage();
    // Changes the value in memory after the write, so the 7 found below can only have come from
    // reading the storage again.
    Item("AutoLogoffInterval")->SetAsInteger(20);
    Session->Login().ReadConfigFromStorage();
    EXPECT_EQ(Item("AutoLogoffInterval")->AsInteger(), 7);
    EXPECT_FALSE(Item("VerifyCloseApp")->AsBoolean());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// A provider step whose window fails after the provider was stored elsewhere.
class TFailingDoctorStep : public TZOLTInitialSetupPlugIn {
public:
    // The same ID as the regular provider step, so this class can stand in for it in the step
    // list.
    static QString PlugInID() { return QStringLiteral("NODOCTORS"); }
    // Static because the list is given the class and not an object, which leaves the test no
    // instance to pass the path to. It must be set before the step runs.
    static inline QString DatabaseFile;

protected:
    // Writes the provider straight into the server's database and then fails. The step is thus
    // done on the server although its window reported an error, which shows whether the list is
    // read again after a failure.
    void DoExecute() override {
        LocalServerLogin::TDatabaseFile(DatabaseFile)
            .Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, LastName) VALUES (1, 'Okafor')"));
        throw Exception(QStringLiteral("The provider editor failed"));
    }
};

// A new practice's database: every step open; each leaves the list once done on the server.
TEST_F(MainSettingsLoggedIn, TheWizardListsTheOpenStepsUntilEachIsDone) {
    Main->SetBounds(0, 0, 1000, 760);
    TfrmInitialSetup *Form = TfrmZOLTInitialSetupMain::OpenIfNeeded<TfrmInitialSetup>(nullptr);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Initial Setup"));
    EXPECT_EQ(Form->size(), QSize(784, 562));
    EXPECT_EQ(Form->StepIDs(), (QStringList{"NODOCTORS", "VERIFYOFFICEINFO", "CLOUDNOTCONFIGURED",
                                            "DatabaseCheck"}));
    EXPECT_TRUE(Form->itmExecute->isEnabled());
    EXPECT_FALSE(Form->lblAllDone->isVisibleTo(Form));
    // Looks the row up anew on each call, because rows move up as finished steps leave the list. A
    // missing step ends just this lambda, with the failure recorded.
    const auto Run = [&](const QString &StepID) {
        const int Row = Form->StepIDs().indexOf(StepID);
        ASSERT_GE(Row, 0) << StepID.toStdString();
        // visualItemRect gives viewport coordinates, so the clicks go to the viewport and not to
        // the list widget.
        const QRect At = Form->lstSteps->visualItemRect(Form->lstSteps->item(Row));
        // A double click's first click lands first.
        QTest::mouseClick(Form->lstSteps->viewport(), Qt::LeftButton, {}, At.center());
        QTest::mouseDClick(Form->lstSteps->viewport(), Qt::LeftButton, {}, At.center());
    };

    // Done on the server alone, the check leaves the list.
    Run(QStringLiteral("DatabaseCheck"));
    EXPECT_FALSE(Form->StepIDs().contains("DatabaseCheck"));

    // The office step opens the office editor and stays until the office is saved.
    Run(QStringLiteral("VERIFYOFFICEINFO"));
    TForm *Office = nullptr;
    ASSERT_TRUE(ShowExistingWindow(QStringLiteral("TfrmOfficeEditor"), Office));
    EXPECT_TRUE(Form->StepIDs().contains("VERIFYOFFICEINFO"));
    QTest::mouseClick(dynamic_cast<TfrmOfficeEditor *>(Office)->bbnSaveAndClose, Qt::LeftButton);
    // Run came back with the editor still open, so the list is asked to load again once the office
    // has been saved.
    Form->itmRefresh->trigger();
    EXPECT_FALSE(Form->StepIDs().contains("VERIFYOFFICEINFO"));

    // A step's window that fails: the error reaches the user, the list is the server's again.
    ZOLTInitialSetupPlugInList().Remove(ZOLTInitialSetupPlugInClassOf<TDoctorInitialSetupPlugIn>());
    ZOLTInitialSetupPlugInList().Add(ZOLTInitialSetupPlugInClassOf<TFailingDoctorStep>());
    // The list is shared by the whole program. The guard puts the regular class back even if an
    // assertion ends the test early, and the test of the registered classes relies on finding
    // NODOCTORS there.
    const auto Restore = qScopeGuard([] {
        ZOLTInitialSetupPlugInList().Remove(ZOLTInitialSetupPlugInClassOf<TFailingDoctorStep>());
        ZOLTInitialSetupPlugInList().Add(
            ZOLTInitialSetupPlugInClassOf<TDoctorInitialSetupPlugIn>());
    });
    TFailingDoctorStep::DatabaseFile = Server.DatabaseFile();
    Run(QStringLiteral("NODOCTORS"));
    // The exception does not come out of Run: it is caught on the way and reported, so the test
    // simply goes on.
    EXPECT_EQ(Caught.Messages, QStringList{"The provider editor failed"});
    EXPECT_EQ(Form->StepIDs(), QStringList{"CLOUDNOTCONFIGURED"}) << "a provider is there now";

    // The cloud step opens the administration window on its page and stays until the
    // settings are stored there.
    Run(QStringLiteral("CLOUDNOTCONFIGURED"));
    TForm *Administration = nullptr;
    ASSERT_TRUE(ShowExistingWindow(QStringLiteral("TfrmAdministration"), Administration));
    // Opening the page is not enough: the step stays until the settings have been saved.
    EXPECT_EQ(Form->StepIDs(), QStringList{"CLOUDNOTCONFIGURED"});
    auto *Cloud = Administration->findChild<TfrmCloudSettingsAdmin *>();
    ASSERT_NE(Cloud, nullptr);
    FocusAndType(Cloud->edtCustomerID, QStringLiteral("C-1"));
    Cloud->Save();
    Form->itmRefresh->trigger();
    EXPECT_TRUE(Form->StepIDs().isEmpty());
    EXPECT_FALSE(Form->itmExecute->isEnabled());
    EXPECT_TRUE(Form->lblAllDone->isVisibleTo(Form));
    EXPECT_EQ(Form->lblAllDone->text(), QStringLiteral("All items have been completed."));
    Form->Close();

    // Both ways of asking agree once no step is open: nothing is needed, and OpenIfNeeded returns
    // null instead of a window.
    EXPECT_FALSE(TfrmInitialSetup::NeedsInitialSetup());
    EXPECT_EQ(TfrmZOLTInitialSetupMain::OpenIfNeeded<TfrmInitialSetup>(nullptr), nullptr);
}

// The product's user panel opens the product's role editor; its Help shows the role topic.
TEST_F(MainSettingsLoggedIn, TheUserPanelsRolesOpenTheProductsRoleEditor) {
    // Declared before the panel's guard and so destroyed after the panel that has been given its
    // address.
    TZOLTFormHandler Handler;
    auto *Panel = TfrmZOLTForm::Create<TfrmConfigUserManagement>(nullptr);
    const auto Free = qScopeGuard([Panel] { delete Panel; });
    Panel->SetFormHandler(&Handler);
    auto *Host = new QWidget(Main);
    Panel->Prepare(Host);
    QList<int> Topics;
    // The handler writes into the local Topics and must not outlive it. The guard below is
    // declared later than Topics and therefore restores the previous handler before Topics is
    // destroyed.
    const THelpHandler Previous = SetHelpHandler([&Topics](int Topic) { Topics << Topic; });
    const auto Restore = qScopeGuard([&Previous] { SetHelpHandler(Previous); });

    Panel->itmRoleAdd->trigger();
    TfrmRoleEditor *Editor = nullptr;
    // The action returns with the editor open and hands back no pointer to it, so the editor is
    // found by its type among the open forms.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Role = dynamic_cast<TfrmRoleEditor *>(Form.data()))
            Editor = Role;
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->HelpContext(), 1420);
    Editor->bbnHelp->Click();
    EXPECT_EQ(Topics, QList<int>{1420});

    Editor->edtRoleName->setFocus();
    QTest::keyClicks(Editor->edtRoleName, QStringLiteral("Front desk"));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // The filter is switched off so that Locate searches every row, including one the panel would
    // currently hide.
    Panel->cdsRoles->SetFiltered(false);
    EXPECT_TRUE(
        Panel->cdsRoles->Locate(QStringLiteral("ROLENAME"), Variant(QStringLiteral("Front desk"))))
        << "the role waits in the panel for its OK";
}

// A window whose server has no open steps (or answers none at all).
class TNoStepsInitialSetup : public TfrmZOLTInitialSetupMain {
public:
    using TfrmZOLTInitialSetupMain::TfrmZOLTInitialSetupMain;
    // Counts the steps sent to the server, which must stay at zero.
    int Executed = 0;

protected:
    // Adds nothing and asks no server, so the window can be tested without a login.
    void LoadSteps() override {}
    void ExecuteOnServer(const QString &) override { ++Executed; }
};

// Covers the empty list: the window must open, say that all is done and cope with both Execute and
// a refresh.
TEST(InitialSetupSteps, AWindowWithoutStepsSaysAllIsDoneAndExecutesNothing) {
    auto *Form = TfrmZOLTForm::Create<TNoStepsInitialSetup>(&Application());
    Form->Open(nullptr);
    EXPECT_TRUE(Form->StepIDs().isEmpty());
    EXPECT_TRUE(Form->lblAllDone->isVisibleTo(Form));
    EXPECT_FALSE(Form->itmExecute->isEnabled());
    // Called directly, past the disabled action, so Execute itself has to cope with having no step
    // to run.
    Form->Execute();
    Form->itmRefresh->trigger();
    EXPECT_EQ(Form->Executed, 0);
    Form->Close();
}

// The wizard finds a step's window through this list by the step's ID. DatabaseCheck is not among
// the three, as it is done on the server alone.
TEST(InitialSetupSteps, TheProgramsThreeStepClassesAreRegistered) {
    for (const char *ID : {"CLOUDNOTCONFIGURED", "NODOCTORS", "VERIFYOFFICEINFO"}) {
        TZOLTInitialSetupPlugInClass Class;
        EXPECT_TRUE(ZOLTInitialSetupPlugInList().TryGetValue(QLatin1String(ID), Class)) << ID;
    }
}

// -- version information and About --

TEST_F(MainSettingsLoggedIn, VersionInformationListsTheFilesAndTheDatabaseVersion) {
    QTemporaryDir Folder;
    const QString Present = Folder.filePath(QStringLiteral("Module.kvp"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The file therefore has a date to show, while the second name passed to Open
    // has no file behind it.
    QFile(Present).open(QIODevice::WriteOnly);
    auto *Form = TfrmZOLTForm::Create<TfrmVersionInformation>(&Application());
    Form->Open({Present, Folder.filePath(QStringLiteral("gone.kvp"))}, nullptr);
    const QStringList Columns{QStringLiteral("Filename"), QStringLiteral("Version"),
                              QStringLiteral("Date"), QStringLiteral("Path")};
    EXPECT_EQ(ShownColumnCaptions(Form->grdFiles), Columns);
    TDataSet *Files = Form->memFiles;
    Files->First();
    // The name is shown in capitals, while the path keeps its spelling.
    EXPECT_EQ(Files->FieldByName(QStringLiteral("Filename"))->AsString(), "MODULE.KVP");
    EXPECT_EQ(Files->FieldByName(QStringLiteral("Path"))->AsString(), Folder.path());
    EXPECT_FALSE(Files->FieldByName(QStringLiteral("Date"))->IsNull());
    Files->Next();
    EXPECT_EQ(Files->FieldByName(QStringLiteral("Filename"))->AsString(), "GONE.KVP");
    // A file that does not exist keeps its row, with "N/A" as its version and an empty path.
    EXPECT_EQ(Files->FieldByName(QStringLiteral("Version"))->AsString(), "N/A");
    EXPECT_TRUE(Files->FieldByName(QStringLiteral("Path"))->AsString().isEmpty());
    bool Ok = false;
    // The text is the bare number when the database could be asked. A message in its place fails
    // the conversion and is printed with the failure.
    Form->txtDBVer->text().toInt(&Ok);
    EXPECT_TRUE(Ok) << Form->txtDBVer->text().toStdString()
                    << Caught.Messages.join(u'\n').toStdString();

    Session->Login().LogOut(false);
    // The window stays open across the logout, so the versions are loaded again to replace the
    // number read before.
    Form->LoadVersions();
    EXPECT_EQ(Form->txtDBVer->text(), QStringLiteral("Not currently connected to a server"));
    Form->Close();
}

TEST(About, TheAcknowledgementsNameTheLibrariesTheProgramShipsWith) {
    TfrmAbout Form(nullptr);
    EXPECT_EQ(Form.Caption(), QStringLiteral("About Kelvaro"));
    // The product's release beside the build's own number.
    const QString Build = Form.lblVersion->text().mid(QStringLiteral("Build #: ").size());
    EXPECT_TRUE(Form.lblVersion->text().startsWith(QStringLiteral("Build #: ")));
    EXPECT_EQ(Build.count(u'.'), 3) << Build.toStdString();
    EXPECT_EQ(Form.lblAppName->text(), QStringLiteral("Kelvaro 7.0"));
    const QString Text = Form.rvwMain->toPlainText();
    EXPECT_TRUE(
        Text.startsWith(QStringLiteral("This software contains source from the following:")));
    for (const char *Library :
         {"Qt 6", "zlib", "OpenSSL", "SQLite", "libjpeg-turbo", "LibTIFF", "libzip", "Hunspell"})
        EXPECT_TRUE(Text.contains(QLatin1String(Library))) << Library;
    EXPECT_FALSE(Text.contains(QStringLiteral("Async Pro"))) << "not the original's packs";
}
