// The configuration and administration windows over test panels that this program offers:
// which panels are listed, which one shows, what OK and Cancel store and tell.

#include "ZOLTConfigureTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "uAdministration.h"
#include "uZOLTConfigUserManagement.h"
#include "uZOLTConfigure.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTPlugInClientHelper.h"

#include "ExceptionText.h"
#include "KelButton.h"
#include "UiTestSupport.h"

#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ConfigureTest {

// The panels write each step here in the order it happens, and the tests compare that order. The
// list is static and outlives the windows, so what a panel writes while it is destroyed can still
// be read.
QStringList &Log() {
    static QStringList List;
    return List;
}

// Titles of the panels that answer CheckValidity with false.
QStringList &Invalid() {
    static QStringList List;
    return List;
}

// Titles of the panels whose DoSave throws.
QStringList &Failing() {
    static QStringList List;
    return List;
}

// Titles of the panels whose DoInit throws.
QStringList &FailingInit() {
    static QStringList List;
    return List;
}

} // namespace ConfigureTest

namespace {

using namespace ConfigureTest;

// Has to be the number that the window sends after OK; with another one the panels would log no
// change of settings.
constexpr int SettingsChanged = 60005;

// Made at the first call, so it is ready when panels are added to it, whatever the order in which
// static objects are set up.
TZOLTPlugInClientHelper *ProgramPlugIn() {
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

// Logs each call under its title and fails on demand: the lists above are asked at each call, so a
// test can make a panel fail or recover while the window is open.
class TTestPanel : public TfrmZOLTConfigurePanel {
public:
    TTestPanel(TComponent *AOwner, QString ATitle)
        : TfrmZOLTConfigurePanel(AOwner)
        , Title(std::move(ATitle)) {}
    // Lets the tests see that closing the window really destroys its panels.
    ~TTestPanel() override { Log() << Title + QStringLiteral(" gone"); }

    void DoInit() override {
        // Written before the throw, so an attempt that fails counts too; the test of a second load
        // counts on this.
        Log() << Title + QStringLiteral(" init");
        if (FailingInit().contains(Title))
            throw Exception(Title + QStringLiteral(" cannot be loaded"));
    }
    void DoSave() override {
        // The attempt is logged even when the save then fails.
        Log() << Title + QStringLiteral(" save");
        if (Failing().contains(Title))
            throw Exception(Title + QStringLiteral(" cannot be stored"));
    }
    bool CheckValidity() override { return !Invalid().contains(Title); }
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        // The base class gets every message first; only the change of settings is logged.
        TfrmZOLTConfigurePanel::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == SettingsChanged)
            Log() << Title + QStringLiteral(" settings changed");
    }

    QString Title;
};

// Describes one panel and adds it together with a function that makes its wrapper on request;
// nothing of the panel itself is built here.
template <class TItem>
void AddPanel(const char *Type, const char *Index, const char *Title, int Order,
              const char *Permission, bool PreloginVisible,
              TZOLTConfigurePanelPlugInWrapper::TFactory Factory) {
    auto Item = std::make_unique<TItem>();
    Item->ItemTypeID = QLatin1String(Type);
    Item->Index = QLatin1String(Index);
    Item->Title = QLatin1String(Title);
    Item->OrderID = Order;
    Item->Permission = QLatin1String(Permission);
    // Only configuration items carry this mark. For a plain item the assignment isn't compiled and
    // the argument has no effect.
    if constexpr (std::is_same_v<TItem, TZOLTConfigurePlugInItem>)
        Item->PreloginVisible = PreloginVisible;
    // The factory is copied into the function, which may be called long after this one has
    // returned.
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [Factory] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTConfigurePanelPlugInWrapper>(Factory));
    });
}

template <class TItem>
void AddTestPanel(const char *Index, const char *Title, int Order, const char *Permission,
                  bool PreloginVisible) {
    // Copied into a QString that the factory keeps by value, so each panel made later gets its own
    // title.
    const QString Name = QLatin1String(Title);
    AddPanel<TItem>(AdministrationItemTypeID, Index, Title, Order, Permission, PreloginVisible,
                    [Name](QWidget *) { return TfrmZOLTForm::Create<TTestPanel>(nullptr, Name); });
}

// Registered in the wrong order on purpose: the window lists them by their order.
const TZOLTPlugInRegistrar Registrar([] {
    // By their order the positions are Users 0, Practice 1, Printers 2, Mail 3 and Modules 4; the
    // local indexes in the tests refer to these.
    AddTestPanel<TZOLTConfigurePlugInItem>("A4", "Mail", 4, "", true);
    AddTestPanel<TZOLTConfigurePlugInItem>("A1", "Users", 1, "", true);
    // Guarded and not offered before login.
    AddTestPanel<TZOLTConfigurePlugInItem>("A2", "Practice", 2, "Test Practice", false);
    // A plain item, which shows that the window lists these as well after login, though not
    // before.
    AddTestPanel<TZOLTPlugInItem>("A3", "Printers", 3, "", true);
    // Marked as visible before login but also guarded, so both rules meet in it.
    AddTestPanel<TZOLTConfigurePlugInItem>("A5", "Modules", 5, "Test Modules", true);
    // Added under another item type, so it must not turn up among the administration panels.
    AddPanel<TZOLTConfigurePlugInItem>(
        UserManagementType, "U1", "User Management", 1, "", false,
        [](QWidget *) { return TfrmZOLTForm::Create<TfrmZOLTConfigUserManagement>(nullptr); });
});

QStringList Titles(const TfrmZOLTConfigure &Form) {
    QStringList Result;
    for (const TZOLTConfigLine &Line : Form.Lines())
        Result << Line.Title;
    return Result;
}

QList<int> LocalIndexes(const TfrmZOLTConfigure &Form) {
    QList<int> Result;
    for (const TZOLTConfigLine &Line : Form.Lines())
        Result << Line.LocalIdx;
    return Result;
}

// A negative current line means that no page is shown, which gives an empty title.
QString CurrentTitle(const TfrmZOLTConfigure &Form) {
    return Form.CurrentLine() < 0 ? QString() : Form.Lines()[size_t(Form.CurrentLine())].Title;
}

// The test panel of that title inside the window, or nullptr.
TTestPanel *PanelOf(const TfrmZOLTConfigure &Form, const QString &Title) {
    // A panel that is being released can still be a child of the host, so it is passed over;
    // otherwise a dropped panel could be taken for the live one.
    for (TTestPanel *Panel : Form.pnlPanelHost->findChildren<TTestPanel *>())
        if (Panel->Title == Title && !Panel->Releasing())
            return Panel;
    return nullptr;
}

class ZOLTConfigure : public ZOLTSearchTest {
protected:
    void SetUp() override {
        ZOLTSearchTest::SetUp();
        // Offers the program as a plug-in of its own, which is how the windows find the panels
        // registered above.
        OfferProgram(*FGlobals);
        // The four lists are static and would carry one test's entries into the next.
        Log().clear();
        Invalid().clear();
        Failing().clear();
        FailingInit().clear();
        // Practice may be viewed and Modules may not, so the usual list is Users, Practice,
        // Printers, Mail.
        Login().Values[QStringLiteral("Test Practice")] = 1;
        Login().Values[QStringLiteral("Test Modules")] = 0;
    }

    // The page name is a panel title in any letter case; an empty or unknown one leaves the window
    // on its first line.
    TfrmZOLTConfigure *OpenWindow(const QString &PageName = QString()) {
        auto *Form = TfrmZOLTForm::CreateMDI<TfrmZOLTConfigure>(&Application());
        Form->Open(QLatin1String(AdministrationItemTypeID), Main, PageName);
        return Form;
    }
    // The tree has one top-level item for each line, in the same order, so a title's place in the
    // list is its row in the tree. The window may refuse the change and go back, so a test that
    // needs the page checks it afterwards.
    void Choose(TfrmZOLTConfigure *Form, const QString &Title) {
        const int Row = int(Titles(*Form).indexOf(Title));
        ASSERT_GE(Row, 0) << Title.toStdString();
        Form->tlsMain->setCurrentItem(Form->tlsMain->topLevelItem(Row));
    }
    // Destroys released windows first, then compares pointers only. Form may already be gone by
    // then, and it is never dereferenced.
    bool IsOpen(TfrmZOLTConfigure *Form) {
        FreeReleased();
        return Last<TfrmZOLTConfigure>() == Form;
    }
};

} // namespace

TEST_F(ZOLTConfigure, ListsThePanelsTheUserMayViewInOrderAndShowsTheChosenPage) {
    struct TCase {
        int PracticeRight;
        const char *PageName;
        QStringList Titles;
        QList<int> LocalIdx;
        const char *Shown;
    };
    const TCase Cases[] = {
        {1, "PRACTICE", {"Users", "Practice", "Printers", "Mail"}, {0, 1, 2, 3}, "Practice"},
        {1, "", {"Users", "Practice", "Printers", "Mail"}, {0, 1, 2, 3}, "Users"},
        {1, "No Such Page", {"Users", "Practice", "Printers", "Mail"}, {0, 1, 2, 3}, "Users"},
        // The position among all the items of the type, not among those listed.
        {0, "mail", {"Users", "Printers", "Mail"}, {0, 2, 3}, "Mail"},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.PageName);
        // Set before the window opens, as the list is built at that moment.
        Login().Values[QStringLiteral("Test Practice")] = C.PracticeRight;
        Log().clear();
        auto *Form = OpenWindow(QLatin1String(C.PageName));
        EXPECT_EQ(Form->Caption(), QStringLiteral("Configuration and Settings"));
        EXPECT_EQ(Titles(*Form), C.Titles);
        EXPECT_EQ(LocalIndexes(*Form), C.LocalIdx);
        EXPECT_EQ(CurrentTitle(*Form), QLatin1String(C.Shown));
        EXPECT_EQ(Form->tlsMain->currentItem()->text(0), QLatin1String(C.Shown));
        EXPECT_EQ(Form->lblConfigName->text(), QLatin1Char(' ') + QLatin1String(C.Shown));
        TTestPanel *Shown = PanelOf(*Form, QLatin1String(C.Shown));
        ASSERT_TRUE(Shown);
        // Asks whether the panel would show if its host did, so the result doesn't depend on the
        // window being on screen.
        EXPECT_TRUE(Shown->isVisibleTo(Form->pnlPanelHost));
        // When the wanted page is the first line, only one panel is made and there is nothing to
        // hide.
        if (QLatin1String(C.Shown) != QLatin1String("Users")) {
            // The first line's panel was shown on the way, and is hidden now.
            EXPECT_EQ(Log(), QStringList({"Users init", QLatin1String(C.Shown) + " init"}));
            EXPECT_FALSE(PanelOf(*Form, QStringLiteral("Users"))->isVisibleTo(Form->pnlPanelHost));
        }
        // The window goes before the next case clears the log and opens its own.
        delete Form;
    }
}

TEST_F(ZOLTConfigure, OkSavesEveryPanelShownInTheOrderMadeAndTellsEveryWindow) {
    // The user's preferences as stored go to the UI helper.
    TZOLTDataList *Settings =
        Login().ConfigList().Add(std::make_unique<TStoredTestDataList>(QStringLiteral("TEST")));
    Settings->AddConfigItem(QStringLiteral("UseEnter"), true);
    Settings->AddConfigItem(QStringLiteral("HighlightBackground"), std::int32_t(0x00C1FFC5));
    // The opposite of the stored value, so that true at the end can only have come from the stored
    // preferences.
    ZOLTUIHelper()->SetUseEnter(false);

    auto *Form = OpenWindow();
    // Chosen out of list order, and Mail twice: panels are made in the order Users, Mail,
    // Practice, and the save order below must follow that and not the list.
    Choose(Form, QStringLiteral("Mail"));
    Choose(Form, QStringLiteral("Practice"));
    Choose(Form, QStringLiteral("Mail"));
    EXPECT_EQ(Log(), QStringList({"Users init", "Mail init", "Practice init"}))
        << "each panel is made once";
    Log().clear();
    Form->bbnOk->click();
    EXPECT_FALSE(IsOpen(Form));
    // The saves come first. What follows them, the messages and the destruction, is checked
    // without regard to order.
    EXPECT_EQ(Log().mid(0, 3), QStringList({"Users save", "Mail save", "Practice save"}))
        << "the never opened Printers panel is not saved";
    for (const char *Title : {"Users", "Mail", "Practice"})
        EXPECT_TRUE(Log().contains(QLatin1String(Title) + " settings changed")) << Title;
    for (const char *Title : {"Users", "Mail", "Practice"})
        EXPECT_TRUE(Log().contains(QLatin1String(Title) + " gone")) << Title;
    EXPECT_FALSE(Log().join(QLatin1Char('|')).contains(QStringLiteral("Printers")));
    // The click alone brought the stored preferences to the helper; the test never sets them there
    // itself.
    EXPECT_TRUE(ZOLTUIHelper()->UseEnter());
    EXPECT_EQ(int(ZOLTUIHelper()->HighlightBackground()), 0x00C1FFC5);
}

TEST_F(ZOLTConfigure, CancelStoresAndTellsNothing) {
    auto *Form = OpenWindow();
    Choose(Form, QStringLiteral("Mail"));
    Log().clear();
    Form->bbnCancel->click();
    EXPECT_FALSE(IsOpen(Form));
    // The whole log after Cancel: both panels are destroyed, with no save and no message before
    // that.
    EXPECT_EQ(Log(), QStringList({"Users gone", "Mail gone"}));
}

TEST_F(ZOLTConfigure, AnInvalidPanelKeepsItsPageAndTheWindowAndAFailedSaveKeepsTheWindow) {
    {
        Invalid() = QStringList{QStringLiteral("Users")};
        auto *Form = OpenWindow();
        // Leaving Users asks that panel whether its input is valid; it says no, so both the page
        // and the selected item stay with Users.
        Choose(Form, QStringLiteral("Mail"));
        EXPECT_EQ(CurrentTitle(*Form), QStringLiteral("Users"));
        EXPECT_EQ(Form->tlsMain->currentItem()->text(0), QStringLiteral("Users"));
        Log().clear();
        Form->bbnOk->click();
        EXPECT_TRUE(IsOpen(Form));
        // Validity is checked before anything is saved, so the refused OK leaves no trace in the
        // log.
        EXPECT_TRUE(Log().isEmpty()) << Log().join(QLatin1Char('|')).toStdString();

        // The same window must accept OK once the panel is valid: the refusal leaves nothing
        // behind that blocks it.
        Invalid().clear();
        Form->bbnOk->click();
        EXPECT_FALSE(IsOpen(Form));
        EXPECT_TRUE(Log().contains(QStringLiteral("Users save")));
    }
    {
        Failing() = QStringList{QStringLiteral("Users")};
        // Has to live through the click, as it collects the exception that the save throws.
        TCaughtExceptions Caught;
        auto *Form = OpenWindow();
        Log().clear();
        Form->bbnOk->click();
        EXPECT_EQ(Caught.Messages, QStringList({"Users cannot be stored"}));
        EXPECT_TRUE(IsOpen(Form));
        // The message about changed settings follows a complete save only.
        EXPECT_FALSE(Log().contains(QStringLiteral("Users settings changed")));
        // The failed save left the window open, so the test removes it.
        delete Form;
    }
}

// A panel that could not load its settings would save what its controls hold, which was never
// read: it is dropped, never saved, and loaded again when chosen again.
TEST_F(ZOLTConfigure, APanelThatFailedToLoadIsNeverSavedAndLoadsAgainWhenChosenAgain) {
    FailingInit() = QStringList{QStringLiteral("Mail")};
    auto *Form = OpenWindow();
    {
        TCaughtExceptions Caught;
        Choose(Form, QStringLiteral("Mail"));
        EXPECT_EQ(Caught.Messages, QStringList({"Mail cannot be loaded"}));
    }
    // Also drops the failed first load, so the count of loads further down begins with the second
    // window.
    Log().clear();
    Form->bbnOk->click();
    EXPECT_FALSE(IsOpen(Form));
    EXPECT_TRUE(Log().contains(QStringLiteral("Users save")));
    // The OK above goes through although Mail was chosen once: the dropped panel no longer takes
    // part.
    EXPECT_FALSE(Log().contains(QStringLiteral("Mail save")));

    Form = OpenWindow();
    {
        TCaughtExceptions Caught;
        Choose(Form, QStringLiteral("Mail"));
        Choose(Form, QStringLiteral("Users"));
        // From here on the panel loads. Users was chosen in between so that choosing Mail again is
        // a real change of page.
        FailingInit().clear();
        Choose(Form, QStringLiteral("Mail"));
        EXPECT_EQ(Caught.Messages, QStringList({"Mail cannot be loaded"})) << "once only";
    }
    EXPECT_EQ(CurrentTitle(*Form), QStringLiteral("Mail"));
    // One failed load and one that worked, both in the second window.
    EXPECT_EQ(Log().count(QStringLiteral("Mail init")), 2);
    Log().clear();
    Form->bbnOk->click();
    EXPECT_FALSE(IsOpen(Form));
    // The panel made at the second attempt is saved like any other, after Users, which was made
    // before it.
    EXPECT_EQ(Log().mid(0, 2), QStringList({"Users save", "Mail save"}));
}

TEST_F(ZOLTConfigure, BeforeLoginOnlyConfigurationItemsMarkedSoAreListedAndNothingIsTold) {
    auto *Form = TfrmZOLTForm::Create<TfrmAdministration>(&Application());
    Form->OpenLocal(Main);
    EXPECT_EQ(Titles(*Form), QStringList({"Users", "Mail"}))
        << "not Printers, a plain item, nor Practice";
    // Mail keeps position 3 among all five items, although only two are listed. Modules is marked
    // as visible but has the value 0, so it is left out as well.
    EXPECT_EQ(LocalIndexes(*Form), QList<int>({0, 3}));
    Log().clear();
    Form->bbnOk->click();
    EXPECT_FALSE(IsOpen(Form));
    EXPECT_TRUE(Log().contains(QStringLiteral("Users save")));
    // Users is saved all the same; only the message to the windows is left out.
    EXPECT_FALSE(Log().contains(QStringLiteral("Users settings changed")));
}

// Before login the permission list holds nothing to look up: a guarded panel visible before
// login is left out then; with a login to answer, its permission is asked as after login.
TEST_F(ZOLTConfigure, APanelGuardedByAPermissionIsOfferedOnlyWhenALoginCanAnswerForIt) {
    // With no value on file, an answer for this permission could not come from the test's login.
    Login().Values.remove(QStringLiteral("Test Modules"));
    Login().SetLoggedIn(false);
    auto *Local = TfrmZOLTForm::Create<TfrmAdministration>(&Application());
    TCaughtExceptions Caught;
    // MessageOf gives this text when nothing was thrown. Exceptions that are caught on the way are
    // checked apart, through Caught.
    EXPECT_EQ(MessageOf([&] { Local->OpenLocal(Main); }), QStringLiteral("no exception"));
    EXPECT_EQ(Titles(*Local), QStringList({"Users", "Mail"}));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(QLatin1Char('|')).toStdString();
    // Asked records the permissions that were looked up, so this shows the panel was left out
    // without a question.
    EXPECT_FALSE(Login().Asked.join(QLatin1Char('|')).contains(QStringLiteral("Test Modules")))
        << "nothing was asked of the permission list";
    delete Local;

    Login().SetLoggedIn(true);
    // With a login and the value 1, the same local window lists Modules too. Practice stays out,
    // since it isn't marked as visible before login.
    Login().Values[QStringLiteral("Test Modules")] = 1;
    Local = TfrmZOLTForm::Create<TfrmAdministration>(&Application());
    Local->OpenLocal(Main);
    EXPECT_EQ(Titles(*Local), QStringList({"Users", "Mail", "Modules"}));
    delete Local;
    auto *Form = OpenWindow();
    // After login the mark doesn't matter and only the permission counts, so all five are listed.
    EXPECT_EQ(Titles(*Form), QStringList({"Users", "Practice", "Printers", "Mail", "Modules"}));
    delete Form;
}

TEST_F(ZOLTConfigure, TheAdministrationWindowIsOneMdiChildAfterLoginAndModalBefore) {
    EXPECT_EQ(OpenAdministrationMain(Main, QStringLiteral("Mail")), 1);
    auto *Form = Last<TfrmAdministration>();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Administration"));
    EXPECT_EQ(Form->HelpContext(), 1394);
    EXPECT_EQ(Form->FormShowStyle, TZOLTFormShowStyle::fssMDI);
    EXPECT_TRUE(Form->Sizeable());
    EXPECT_EQ(CurrentTitle(*Form), QStringLiteral("Mail"));

    // Again, and through the toolbar item: the same window comes forward.
    EXPECT_EQ(OpenAdministrationMain(Main, QString()), 1);
    ZOLTLibPlugIn()->ExecuteItem(QStringLiteral("AE87046BAD484F7A825A98326EA2EA4E"),
                                 QStringLiteral("5283FD79070744AAA08E6003554AECF3"), QString());
    // Counts the windows after three ways of opening; the two later ones must have found the
    // first.
    int Open = 0;
    for (const QPointer<TForm> &Each : Screen().FormList())
        Open += qobject_cast<TfrmAdministration *>(Each.data()) ? 1 : 0;
    EXPECT_EQ(Open, 1);

    // Logged out: a modal window of the panels visible before login.
    QStringList Seen;
    // A modal window holds up the call that opens it. The timer is therefore started before and
    // fires once that window's event loop runs, reads the titles and cancels, which lets the call
    // return.
    QTimer::singleShot(0, [&Seen] {
        // The first administration window is still open and in the list too, so only the modal one
        // is read and cancelled.
        for (const QPointer<TForm> &Each : Screen().FormList())
            if (auto *Local = qobject_cast<TfrmAdministration *>(Each.data());
                Local && Local->Modal()) {
                Seen = Titles(*Local);
                Local->bbnCancel->click();
            }
    });
    ZOLTLibPlugIn()->ExecuteItem(QStringLiteral("C8975F27647B476C963D543B1CE9E2AA"),
                                 QStringLiteral("5DF82ADE19184A329AF7FD95BC8BF49D"), QString());
    // Seen stays empty if no modal window came up, so this check covers that as well.
    EXPECT_EQ(Seen, QStringList({"Users", "Mail"}));
}

// Makes ProgramPlugIn the plug-in entry of this program, so its own panels are offered like those
// of any other plug-in.
KV_PLUGIN_ENTRY(ProgramPlugIn)
