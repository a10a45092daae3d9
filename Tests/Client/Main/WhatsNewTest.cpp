// What's New: the version check at login, the window's order, rendering, filters and counters,
// and its opening only once the items arrived.

#include "uWhatsNew.h"

#include "uZOLTDataList.h"
#include "uZOLTLogin.h"

#include "ZOLTServerWhatsNewLib_Intf.h"

#include "UiTestSupport.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/ThemeIcons.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The five per-user items as the login registers them.
class TUserItems {
public:
    // The default value gives each item its type: text, 32-bit integer or boolean. Dates are kept
    // as whole day numbers, with 0 for none.
    TUserItems() {
        List.AddConfigItem(QStringLiteral("LastUsedVersion1"), QString());
        List.AddConfigItem(QStringLiteral("LastUsedVersionDate1"), std::int32_t(0));
        List.AddConfigItem(QStringLiteral("LastUsedVersion2"), QString());
        List.AddConfigItem(QStringLiteral("LastUsedVersionDate2"), std::int32_t(0));
        List.AddConfigItem(QStringLiteral("WhatsNewShow"), false);
        List.ReadConfigFromStorage();
    }
    TZOLTDataListItem *Item(const QString &Name) const { return List.LookUp(Name); }
    // Name must be one of the five registered above, as the item found is used without a check.
    QString Str(const char *Name) const { return Item(QLatin1String(Name))->AsString(); }
    int Int(const char *Name) const { return Item(QLatin1String(Name))->AsInteger(); }
    // The program file's date is passed as noon of FileDay, so the stored date is right only if
    // the time of day is dropped: 46000.5 must be stored as 46000.
    bool Check(const QString &Current, int FileDay) {
        return TZOLTWhatsNewHelper::CheckVersion(Current, TDateTime(FileDay + 0.5),
                                                 [this](const QString &N) { return Item(N); });
    }
    TZOLTMemoryDataList List{QStringLiteral("Users")};
};

// The date expected for a stored version that has none, when the same version logs in again.
const int Oct2014 = int(EncodeDate(2014, 10, 10).Value());

TEST(WhatsNewVersionCheck, DecidesAndStoresPerCase) {
    // Last, LastDate and Show are stored before the check and Current is the running version. V1
    // and D1 are then the expected last version and its date, V2 and D2 the expected previous
    // pair. ExpectShow holds for both the returned value and the stored flag.
    struct TCase {
        const char *Name;
        const char *Last;
        int LastDate;
        bool Show;
        const char *Current;
        bool ExpectShow;
        const char *V1;
        int D1;
        const char *V2;
        int D2;
    };
    const int Day = 46000;
    const TCase Cases[] = {
        {"first login", "", 0, false, "5.1.0.10", true, "5.1.0.10", Day, "5.1.0.10", 0},
        // The date default is stored, but the upgrade's previous date is the one read.
        {"stored without date, upgraded", "5.0.0.1", 0, false, "5.1.0.10", true, "5.1.0.10", Day,
         "5.0.0.1", 0},
        {"stored without date, same", "5.1.0.10", 0, false, "5.1.0.10", false, "5.1.0.10", Oct2014,
         "", 0},
        {"same version after closing", "5.1.0.10", 45000, false, "5.1.0.10", false, "5.1.0.10",
         45000, "", 0},
        {"same version not closed", "5.1.0.10", 45000, true, "5.1.0.10", true, "5.1.0.10", 45000,
         "", 0},
        {"upgrade", "5.0.9.999", 44000, false, "5.1.0.10", true, "5.1.0.10", Day, "5.0.9.999",
         44000},
        {"older program", "5.2.0.0", 45000, false, "5.1.0.10", false, "5.2.0.0", 45000, "", 0},
        {"damaged stored version", "5.x.1", 45000, false, "5.1.0.10", true, "5.1.0.10", Day,
         "5.1.0.10", 45000},
    };
    for (const TCase &C : Cases) {
        // Fresh items for each case: the second pair starts as empty text and 0, so those values
        // in the table mean that it was not written.
        TUserItems U;
        U.Item(QStringLiteral("LastUsedVersion1"))->SetAsString(QLatin1String(C.Last));
        U.Item(QStringLiteral("LastUsedVersionDate1"))->SetAsInteger(C.LastDate);
        U.Item(QStringLiteral("WhatsNewShow"))->SetAsBoolean(C.Show);
        EXPECT_EQ(U.Check(QLatin1String(C.Current), Day), C.ExpectShow) << C.Name;
        EXPECT_EQ(U.Str("LastUsedVersion1"), QLatin1String(C.V1)) << C.Name;
        EXPECT_EQ(U.Int("LastUsedVersionDate1"), C.D1) << C.Name;
        EXPECT_EQ(U.Str("LastUsedVersion2"), QLatin1String(C.V2)) << C.Name;
        EXPECT_EQ(U.Int("LastUsedVersionDate2"), C.D2) << C.Name;
        EXPECT_EQ(U.Item(QStringLiteral("WhatsNewShow"))->AsBoolean(), C.ExpectShow) << C.Name;
    }
}

// The first check must replace the unreadable version, or the second would meet it again.
TEST(WhatsNewVersionCheck, ADamagedStoredVersionRaisesNoMoreAtTheNextLogin) {
    TUserItems U;
    U.Item(QStringLiteral("LastUsedVersion1"))->SetAsString(QStringLiteral("garbage"));
    U.Item(QStringLiteral("LastUsedVersionDate1"))->SetAsInteger(45000);
    EXPECT_TRUE(U.Check(QStringLiteral("5.1.0.10"), 46000));
    // Cleared as closing the window does. With the flag still set, the same version would answer
    // true, as in the case "same version not closed".
    U.Item(QStringLiteral("WhatsNewShow"))->SetAsBoolean(false);
    // The inner check tests the answer, the outer one that nothing is thrown on the way to it.
    EXPECT_NO_THROW(EXPECT_FALSE(U.Check(QStringLiteral("5.1.0.10"), 46000)));
}

// Unlike a damaged stored version, which is repaired, an empty running version is an error that
// reaches the caller.
TEST(WhatsNewVersionCheck, ARunningProgramWithoutVersionRaises) {
    TUserItems U;
    U.Item(QStringLiteral("LastUsedVersion1"))->SetAsString(QStringLiteral("5.1.0.10"));
    EXPECT_ANY_THROW(U.Check(QString(), 46000));
}

// Plain data for one server item. Day is a whole day number, Help is 0 for an item without a help
// link, and the texts are UTF-8 literals.
struct TFixtureItem {
    int ID;
    int Day;
    TZOLTROWhatsNewChangeType Kind;
    int Help;
    const char *Description;
    TZOLTROWhatsNewPriority Priority;
    const char *Module;
};

// The window with the server call replaced by a fixture; remembers what it was asked.
class TTestWhatsNew : public TfrmWhatsNew {
public:
    // The form keeps only a reference to the user items, so they must outlive it; TOpenWindow
    // holds them and deletes the form before they go.
    TTestWhatsNew(TComponent *AOwner, TUserItems &AUser)
        : TfrmWhatsNew(AOwner)
        , User(AUser) {}

    // Fixture and Fail are read at the time of the fetch, so they must be set before the window is
    // opened.
    std::vector<TFixtureItem> Fixture;
    bool Fail = false;
    QList<std::pair<double, double>> Calls;
    // Stays -1 until a link is followed, which tells "not called" from a help context of 0.
    int HelpShown = -1;

protected:
    TZOLTDataListItem *ConfigItem(const QString &Name) const override { return User.Item(Name); }
    bool ConnectionReady() const override { return true; }
    void ShowHelpContext(int HelpContext) override { HelpShown = HelpContext; }
    std::unique_ptr<TZOLTROWhatsNewItems> GetItemsByDate(TDateTime FromDate, TDateTime ToDate,
                                                         const QString &) override {
        // Noted before the failure is thrown, so a failing fetch is counted as well.
        Calls << std::pair{FromDate.Value(), ToDate.Value()};
        if (Fail)
            throw Exception(QStringLiteral("There is no service WhatsNewSvc"));
        auto Items = std::make_unique<TZOLTROWhatsNewItems>();
        // The items are handed over in the fixture's order; sorting and grouping are left to the
        // window.
        for (const TFixtureItem &F : Fixture) {
            TZOLTROWhatsNewItem *I = Items->Add();
            I->SetUniqueID(F.ID);
            I->SetItemDate(TDateTime(F.Day));
            I->SetChangeType(F.Kind);
            I->SetHelpContextID(F.Help);
            I->SetDescription(QString::fromUtf8(F.Description));
            I->SetPriority(F.Priority);
            I->SetModule(QString::fromUtf8(F.Module));
        }
        return Items;
    }

private:
    TUserItems &User;
};

using K = TZOLTROWhatsNewChangeType;
using P = TZOLTROWhatsNewPriority;

// The dates rise from the first to the last item and the modules are mixed, so an unsorted list
// cannot pass the order test. Only item 3 has high priority and a help context; item 4 is
// critical, which the window treats differently.
const std::vector<TFixtureItem> Fixture = {
    {1, 45100, K::ctNew, 0, "Zahlungen für Konten", P::prNormal, "Billing"},
    // Filed under no module: a change of the whole program.
    {2, 45200, K::ctFix, 0, "Older common fix", P::prNormal, ""},
    {3, 45300, K::ctImproved, 77, "Newer billing change", P::prHigh, "Billing"},
    {4, 45400, K::ctFix, 0, "Critical appointment fix", P::prCritical, "Appointments"},
    {5, 45500, K::ctNew, 0, "Newest common item", P::prNormal, "Common"},
};

struct TOpenWindow {
    TUserItems User;
    QPointer<TTestWhatsNew> Form;
    explicit TOpenWindow(const std::vector<TFixtureItem> &Items, bool Fail = false) {
        // The two stored dates become the range of the first query: from 45000, the previous
        // version's, to 46000, the current one's.
        User.Item(QStringLiteral("LastUsedVersion1"))->SetAsString(QStringLiteral("5.1.0.10"));
        User.Item(QStringLiteral("LastUsedVersionDate1"))->SetAsInteger(46000);
        User.Item(QStringLiteral("LastUsedVersion2"))->SetAsString(QStringLiteral("5.0.0.1"));
        User.Item(QStringLiteral("LastUsedVersionDate2"))->SetAsInteger(45000);
        User.Item(QStringLiteral("WhatsNewShow"))->SetAsBoolean(true);
        // The helper calls this to make the form. The fixture is filled in before the form is
        // returned, so that it is there when the items are fetched.
        TZOLTWhatsNewHelper Helper([this, Items, Fail] {
            auto *F = TfrmZOLTForm::Create<TTestWhatsNew>(&Application(), User);
            F->Fixture = Items;
            F->Fail = Fail;
            Form = F;
            return F;
        });
        Helper.OpenWhatsNew(nullptr);
    }
    // The pointer turns null when the form has already been destroyed, and deleting null does
    // nothing. If the constructor throws, this does not run, and removing the window is left to
    // the code that opened it.
    ~TOpenWindow() { delete Form.data(); }
    QString Text() const { return Form->rvwWhatsNew->toPlainText(); }
    QString Html() const { return Form->rvwWhatsNew->toHtml(); }
    // A click on a check item of the "Show" menu, as a user opens it from the toolbar.
    void ClickShow(QAction *Item) {
        auto *Bar = Form->findChild<QToolBar *>(QStringLiteral("tbrWhatsNew"));
        // Found by the action it contains, so the test does not depend on the menu's caption or
        // its place in the bar.
        QMenu *Show = nullptr;
        for (QAction *A : Bar->actions())
            if (A->menu() && A->menu()->actions().contains(Item))
                Show = A->menu();
        ASSERT_NE(Show, nullptr);
        // Queued before the button is pressed, so that the click on the item comes from the event
        // loop once the menu is open, even if the press does not return until the menu closes.
        QTimer::singleShot(0, [Show, Item] {
            QTest::mouseClick(Show, Qt::LeftButton, {}, Show->actionGeometry(Item).center());
        });
        auto *Button = qobject_cast<QToolButton *>(Bar->widgetForAction(Show->menuAction()));
        QTest::mouseClick(Button, Qt::LeftButton);
        QTest::qWait(50);
    }
};

TEST(WhatsNewWindow, OpensOnlyAfterTheItemsArrived) {
    std::optional<TOpenWindow> W;
    try {
        // The constructor opens the window, so the error comes out of this call and the optional
        // stays empty.
        W.emplace(Fixture, true);
        ADD_FAILURE() << "the failing fetch did not raise";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("There is no service WhatsNewSvc"));
    }
    // The window that could not fetch its items is gone, not left open and empty.
    EXPECT_TRUE(QApplication::topLevelWidgets().end() ==
                std::find_if(QApplication::topLevelWidgets().begin(),
                             QApplication::topLevelWidgets().end(), [](QWidget *Wd) {
                                 return Wd->isVisible() && dynamic_cast<TTestWhatsNew *>(Wd);
                             }));
}

TEST(WhatsNewWindow, RendersCommonFirstNewestFirstWithBalloonsAndCounters) {
    TOpenWindow W(Fixture);
    ASSERT_TRUE(W.Form->isVisible());
    ASSERT_EQ(W.Form->Calls.size(), 1);
    EXPECT_EQ(W.Form->Calls[0], std::pair(45000.0, 46000.0));
    const QString Text = W.Text();
    // Common comes first, then the modules by name. Within each the newest is on top: in Billing
    // day 45300 stands before 45100. Item 2, which has no module, is expected under Common.
    const QStringList Order = {QStringLiteral("Common"),
                               QStringLiteral("Newest common item"),
                               QStringLiteral("Older common fix"),
                               QStringLiteral("Appointments"),
                               QStringLiteral("Critical appointment fix"),
                               QStringLiteral("Billing"),
                               QStringLiteral("Newer billing change"),
                               QStringLiteral("Zahlungen für Konten")};
    // Each part is searched for after the place of the one before it, so all must appear in this
    // order. A missing part gives -1, which fails the comparison.
    int At = -1;
    for (const QString &Part : Order) {
        const int Next = Text.indexOf(Part, At + 1);
        EXPECT_GT(Next, At) << Part.toStdString();
        At = Next;
    }
    EXPECT_TRUE(Text.contains(QStringLiteral("Improved - Date: ") +
                              FormatDateTime(QStringLiteral("mm/dd/yyyy"), TDateTime(45300))));
    // Only the item with a help context has a link, and it opens that context.
    EXPECT_EQ(Text.count(QStringLiteral("More information...")), 1);
    // High and critical items both get the warning balloon, which makes two, and the three normal
    // ones the information balloon. The counters below split differently: 1 priority and 4
    // information, with the critical item among the latter.
    EXPECT_EQ(W.Html().count(QStringLiteral("ZOLTBalloonWarning")), 2);
    EXPECT_EQ(W.Html().count(QStringLiteral("ZOLTBalloonInfo")), 3);
    // The balloons are pictures, not the view's sign of a missing one.
    for (const char *Balloon : {"ZOLTBalloonInfo", "ZOLTBalloonWarning"})
        EXPECT_TRUE(IsRealPicture(W.Form->rvwWhatsNew->document()
                                      ->resource(QTextDocument::ImageResource,
                                                 QUrl(QLatin1String(Balloon)))
                                      .value<QImage>()))
            << Balloon;
    // The critical item counts as information.
    EXPECT_EQ(W.Form->lblPriorityCount->text(), QStringLiteral("1"));
    EXPECT_EQ(W.Form->lblInfoCount->text(), QStringLiteral("4"));
    QStringList Jumps;
    for (QAction *A : W.Form->mnuJumpTo->actions())
        Jumps << A->text();
    EXPECT_EQ(Jumps, (QStringList{"Common", "Appointments", "Billing"}));
}

TEST(WhatsNewWindow, FiltersByPriorityWithoutQueryingAndAllItemsWithDatesZero) {
    TOpenWindow W(Fixture);
    ShowActive(*W.Form);
    W.ClickShow(W.Form->actOnlyPriority);
    EXPECT_TRUE(W.Form->actOnlyPriority->isChecked());
    // Still the one query made on opening: this filter works on the items already fetched.
    EXPECT_EQ(W.Form->Calls.size(), 1);
    EXPECT_TRUE(W.Text().contains(QStringLiteral("Newer billing change")));
    EXPECT_FALSE(W.Text().contains(QStringLiteral("Critical appointment fix")));
    // Neither common item has high priority, so the heading of the emptied module must go too. The
    // search is case-sensitive and means the heading.
    EXPECT_FALSE(W.Text().contains(QStringLiteral("Common")));

    // The window opened with the date range on, so this click turns it off and fetches again with
    // both dates 0; the next click brings the range back with a third query.
    W.ClickShow(W.Form->actOnlyNew);
    ASSERT_EQ(W.Form->Calls.size(), 2);
    EXPECT_EQ(W.Form->Calls[1], std::pair(0.0, 0.0));
    W.ClickShow(W.Form->actOnlyNew);
    ASSERT_EQ(W.Form->Calls.size(), 3);
    EXPECT_EQ(W.Form->Calls[2], std::pair(45000.0, 46000.0));
}

TEST(WhatsNewWindow, ShowsTheNoItemsLineForAnEmptyResultOrNoPriorityItem) {
    {
        TOpenWindow W({});
        EXPECT_EQ(W.Text(), QStringLiteral("There are no items matching the criteria specified."));
    }
    // Here one item is fetched, but its priority is normal, so the filter leaves nothing to show
    // and the same line must appear.
    TOpenWindow W({Fixture[0]});
    ShowActive(*W.Form);
    W.ClickShow(W.Form->actOnlyPriority);
    EXPECT_EQ(W.Text(), QStringLiteral("There are no items matching the criteria specified."));
}

TEST(WhatsNewWindow, TheLinkOpensItsHelpContextAndClosingClearsTheShowFlag) {
    TOpenWindow W(Fixture);
    ShowActive(*W.Form);
    QTextBrowser *View = W.Form->rvwWhatsNew;
    // Three characters into the link's text, so the click lands within the link and not on its
    // edge.
    const int Pos = View->toPlainText().indexOf(QStringLiteral("More information...")) + 3;
    QTextCursor C(View->document());
    C.setPosition(Pos);
    const QPoint At = View->cursorRect(C).center();
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, At);
    // The help context of item 3, the only one in the fixture that has one.
    EXPECT_EQ(W.Form->HelpShown, 77);
    W.Form->close();
    QTest::qWait(20);
    // Read from the user items and not through the form, which may be gone after closing. With
    // this flag cleared, the next login with the same version does not open the window.
    EXPECT_FALSE(W.User.Item(QStringLiteral("WhatsNewShow"))->AsBoolean());
}

} // namespace
