// Notifications without a server: the payload's text, the cache's handling of the server's
// events, the handler registry, and the viewer's rows and actions over a cache of the test's.

#include "ZOLTNotificationsTestSupport.h"

#include "ExceptionText.h"

#include "ZOLT.Notifications.Viewer.h"
#include "ZOLT.ServerShutdown.Notifications.Client.h"
#include "uCommonNotificationsClientActions.h"

#include "ZOLT.Notifications.Data.h"
#include "ZOLT.ServerShutdown.Notifications.Shared.h"

#include "UI/Forms.h"
#include "UI/TreeList.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A payload about a patient, one field stored under a name of its own.
class TPatientPayload : public TZOLTNotificationsData,
                        public ICommonNotificationsClientActionPatient {
    // The interface list lets an action ask a plain TZOLTNotificationsData for its patient, and
    // the property list registered further down tells GetAsString and SetAsString which fields to
    // carry.
    KV_CLASS(TPatientPayload, TZOLTNotificationsData)
    KV_INTERFACES(TZOLTNotificationsData, ICommonNotificationsClientActionPatient)
public:
    int GetPatientID() override { return PatientID; }
    int PatientID = 0;
    QString Note;

protected:
    // An empty answer keeps the property's own name. PatientID thus travels as PATIENTID, while
    // Note travels as REMARK.
    QString FieldNameAttribute(const QString &PropertyName) const override {
        return PropertyName == QLatin1String("Note") ? QStringLiteral("Remark") : QString();
    }
};

// Money has no place in a payload.
class TFloatPayload : public TZOLTNotificationsData {
    KV_CLASS(TFloatPayload, TZOLTNotificationsData)
public:
    // An int is a supported kind, as PatientID shows, so the refusal can only be caused by Amount.
    int Count = 3;
    double Amount = 1.5;
};

// Has neither properties nor the patient interface, and so serves two refusals: that of
// GetAsString and that of an action that needs a patient.
class TEmptyPayload : public TZOLTNotificationsData {
    KV_CLASS(TEmptyPayload, TZOLTNotificationsData)
};

} // namespace

// The names given here are what FieldNameAttribute is asked about, so its comparison with "Note"
// depends on this spelling.
KV_BEGIN_CLASS(TPatientPayload, TZOLTNotificationsData)
    .Property("PatientID", &TPatientPayload::PatientID)
    .Property("Note", &TPatientPayload::Note);
KV_END_CLASS

KV_BEGIN_CLASS(TFloatPayload, TZOLTNotificationsData)
    .Property("Count", &TFloatPayload::Count)
    .Property("Amount", &TFloatPayload::Amount);
KV_END_CLASS

KV_DEFINE_CLASS(TEmptyPayload, TZOLTNotificationsData)

namespace {

// The cache over a list of the test's; what it was asked to mark viewed is noted.
class TFakeNotificationsCache : public TZOLTNotificationsCache {
public:
    // One entry for each call of DoMarkViewed, holding the IDs of that call. The list is static
    // because the globals make the cache from its class; it therefore outlives the cache, and the
    // fixture has to clear it before each test.
    static QList<QStringList> &Marked() {
        static QList<QStringList> List;
        return List;
    }

protected:
    // Starts empty; the tests fill the cache by sending the events a server would send.
    std::unique_ptr<TZOLTNotificationList> DoGetList() override {
        return std::make_unique<TZOLTNotificationList>();
    }
    // Only notes the request and sends no viewed event back, so a test can look at the state
    // between the request and the server's answer.
    void DoMarkViewed(const QStringList &NotificationIDs) override { Marked() << NotificationIDs; }
};

// A plug-in's handler: a patient payload, the two patient actions and one that dismisses.
class TDismissingAction : public TZOLTNotificationClientAction {
public:
    static QString ActionDesc() { return QStringLiteral("Done"); }
    // Does not touch the payload. Setting Dismiss makes the caller mark the notification viewed,
    // which arrives in Marked().
    void DoExecute(TZOLTNotificationsData *, bool &Dismiss) override { Dismiss = true; }
};

// PlugInID ties the handler to the notifications that carry this ID, and NotificationDataClass
// says which payload class their text is read into before an action runs.
class TPatientHandler : public TZOLTNotificationClientHandler {
public:
    static QString PlugInID() { return QStringLiteral("TESTPATIENTPLUGIN"); }
    static TZOLTNotificationsDataClass NotificationDataClass() {
        return &ZOLTNotificationsDataClassOf<TPatientPayload>;
    }

protected:
    void FillActionClassList(TZOLTNotificationClientActionClassList &List) override {
        // The base class adds its own actions first. The order of the list is the order in the
        // menu, and the tests count on exactly three entries, with indexes 0 to 2.
        TZOLTNotificationClientHandler::FillActionClassList(List);
        List.Add(
            ZOLTNotificationClientActionClassOf<TCommonNotificationsClientActionEditPatient>());
        List.Add(
            ZOLTNotificationClientActionClassOf<TCommonNotificationsClientActionOpenInCentral>());
        List.Add(ZOLTNotificationClientActionClassOf<TDismissingAction>());
    }
};

// Constructing this object enters the handler in the registry, which happens before main runs the
// tests. No test has to register it.
const TZOLTNotificationClientHandlerRegistrar
    PatientHandlerRegistrar(ZOLTNotificationClientHandlerClassOf<TPatientHandler>());

QStringList Captions(const QMenu *Menu) {
    QStringList Result;
    for (const QAction *Action : Menu->actions())
        Result << Action->text();
    return Result;
}

QAction *ActionNamed(const QMenu *Menu, const QString &Caption) {
    for (QAction *Action : Menu->actions())
        if (Action->text() == Caption)
            return Action;
    return nullptr;
}

} // namespace

TEST(ZOLTNotificationsData, PropertiesTravelAsUpperCasedLinesAndBack) {
    TPatientPayload Out;
    Out.PatientID = 42;
    Out.Note = QStringLiteral("Call back");
    // Names are upper-cased while values keep their case. CR LF stands between the lines, with
    // none after the last.
    EXPECT_EQ(Out.GetAsString(), QStringLiteral("PATIENTID=42\r\nREMARK=Call back"));

    TPatientPayload In;
    In.SetAsString(Out.GetAsString());
    EXPECT_EQ(In.PatientID, 42);
    EXPECT_EQ(In.Note, QStringLiteral("Call back"));

    // What the text lacks, or holds as no number, reads as nothing.
    In.SetAsString(QStringLiteral("PATIENTID=abc"));
    EXPECT_EQ(In.PatientID, 0);
    EXPECT_EQ(In.Note, QString());

    TZOLTServerShutdownNotificationsData Shutdown;
    Shutdown.SetInitiatedByUserID(7);
    EXPECT_EQ(Shutdown.GetAsString(), QStringLiteral("INITIATEDBYUSERID=7"));
}

TEST(ZOLTNotificationsData, OtherKindsAndClassesWithoutPropertiesAreRefused) {
    TFloatPayload Float;
    EXPECT_EQ(Raised([&] { Float.GetAsString(); }), "Unsupported data type for fieldname: AMOUNT");
    TEmptyPayload Empty;
    // This check fixes the exception's class as well as its text: a class without properties is an
    // assertion failure, not an ordinary error.
    EXPECT_EQ(RaisedMessage<EAssertionFailed>([&] { Empty.GetAsString(); }),
              QStringLiteral("Object must have at least one published property"));
}

TEST(ZOLTServerShutdownNotifications, TheTextsOfTheNotices) {
    // 17:05 has to come out on the twelve-hour clock with a leading zero, and without the date or
    // the seconds.
    EXPECT_EQ(TZOLTServerShutdownNotificationsConsts::InitUpd::Msg(
                  EncodeDateTime(2024, 3, 5, 17, 5, 0, 0), QStringLiteral("admin")),
              QStringLiteral("Server shutdown at 05:05 PM requested by admin"));
    EXPECT_EQ(TZOLTServerShutdownNotificationsConsts::Canceled::Msg(QStringLiteral("jane")),
              QStringLiteral("Server shutdown has been canceled by jane"));
}

// Drives the cache through the globals' list of message receivers, the way in for events, with no
// connection and no polling.
class ZOLTNotificationsCacheTest : public ::testing::Test {
protected:
    void SetUp() override { TFakeNotificationsCache::Marked().clear(); }

    // Takes a message made with new, which the callers do not delete afterwards. Receivers have
    // run when it returns, so tests read the cache at once without waiting.
    void Send(TZOLTMessage *Msg) { Globals->MessageReceiverList->SendMessage(nullptr, Msg, true); }
    void Added(const QString &ID, TZOLTNotificationType Type, double Updated,
               const QString &PlugInID = QString(), const QString &Data = QString()) {
        // N lives until Send has returned, so the pointer given to the message stays good
        // throughout the delivery. Updated is a bare number, as only its order against the others
        // matters.
        const auto N = MakeNotification(ID, Type, Updated, PlugInID, Data);
        Send(new TZOLTNotificationAddedMessage(N.get()));
    }
    // In the cache's own order, so the first ID is the top of the list.
    QStringList IDs() const {
        QStringList Result;
        const TZOLTNotificationWorkList &List = Cache->WorkList();
        for (int I = 0; I < List.Count(); ++I)
            Result << List.Items(I)->NotificationID();
        return Result;
    }

    // Must stand before Cache, whose initializer asks for the cache that this holder has created.
    TNotificationsGlobalsHolder Globals{&ZOLTGlobalsPlugInClassOf<TFakeNotificationsCache>};
    TZOLTNotificationsCache *Cache = ZOLTNotificationsCache();
};

TEST_F(ZOLTNotificationsCacheTest, TheServersEventsKeepTheListNewestFirst) {
    Added(QStringLiteral("A"), TZOLTNotificationType::ntInfo, 1);
    Added(QStringLiteral("B"), TZOLTNotificationType::ntNeedsAttention, 2);
    Added(QStringLiteral("C"), TZOLTNotificationType::ntInfo, 3);
    EXPECT_EQ(IDs(), (QStringList{"C", "B", "A"}));

    // An update replaces the old copy and moves it to the top.
    auto Changed = MakeNotification(QStringLiteral("A"), TZOLTNotificationType::ntInfo, 4);
    Changed->SetNotificationMessage(QStringLiteral("Changed"));
    Send(new TZOLTNotificationUpdatedMessage(Changed.get()));
    EXPECT_EQ(IDs(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(Cache->FindNotification(QStringLiteral("A"))->NotificationMessage(),
              QStringLiteral("Changed"));

    // A and C are the two of type ntInfo; replacing A by its update has not counted it twice.
    EXPECT_EQ(Cache->CountNotViewed(TZOLTNotificationType::ntInfo), 2);
    Send(new TZOLTNotificationViewedMessage(QStringLiteral("C")));
    // An ID the cache does not hold has to pass without an error and without changing a count.
    Send(new TZOLTNotificationViewedMessage(QStringLiteral("unknown")));
    EXPECT_TRUE(Cache->FindNotification(QStringLiteral("C"))->Viewed());
    EXPECT_EQ(Cache->CountNotViewed(TZOLTNotificationType::ntInfo), 1);
}

TEST_F(ZOLTNotificationsCacheTest, MarkingViewedAsksTheServerAndChangesNothingYet) {
    Added(QStringLiteral("A"), TZOLTNotificationType::ntInfo, 1);
    Added(QStringLiteral("B"), TZOLTNotificationType::ntInfo, 2);
    Added(QStringLiteral("C"), TZOLTNotificationType::ntNeedsAttention, 3);
    // A is viewed beforehand, so marking by type has to leave it out and ask for B alone.
    Send(new TZOLTNotificationViewedMessage(QStringLiteral("A")));

    Cache->MarkViewedByType(TZOLTNotificationType::ntInfo);
    Cache->MarkViewedByID(QStringLiteral("C"));
    // One entry for each call: the first by type, the second by ID.
    EXPECT_EQ(TFakeNotificationsCache::Marked(), (QList<QStringList>{{"B"}, {"C"}}));
    EXPECT_FALSE(Cache->FindNotification(QStringLiteral("C"))->Viewed());

    // Nothing left to mark: no call.
    Send(new TZOLTNotificationViewedMessage(QStringLiteral("B")));
    Cache->MarkViewedByType(TZOLTNotificationType::ntInfo);
    // Still the two calls from before. C is not viewed as far as the cache knows, but it is of the
    // other type and must not cause a call.
    EXPECT_EQ(TFakeNotificationsCache::Marked().size(), 2);
}

TEST_F(ZOLTNotificationsCacheTest, ASubListTakesViewedOnesOnlyUpToTheMinimum) {
    for (int I = 1; I <= 4; ++I)
        Added(QString::number(I), TZOLTNotificationType::ntInfo, I);
    Added(QStringLiteral("X"), TZOLTNotificationType::ntNeedsAttention, 5);
    // Leaves 3 and 1 as the ones not viewed, with a viewed one ahead of each in the order newest
    // first.
    Send(new TZOLTNotificationViewedMessage(QStringLiteral("4")));
    Send(new TZOLTNotificationViewedMessage(QStringLiteral("2")));

    const struct {
        int MinNumToGet;
        QStringList Expected;
    } Cases[] = {{0, {"3", "1"}}, {1, {"4", "3", "1"}}, {3, {"4", "3", "2", "1"}}};
    for (const auto &Case : Cases) {
        QList<TZOLTNotification *> List;
        Cache->WorkList().GetSubList(TZOLTNotificationType::ntInfo, Case.MinNumToGet, List);
        QStringList Got;
        for (const TZOLTNotification *N : List)
            Got << N->NotificationID();
        EXPECT_EQ(Got, Case.Expected) << Case.MinNumToGet;
    }
}

TEST(ZOLTNotificationClientHandlers, TheRegistryFindsByPlugInIDAndTheCacheMakesOneHandler) {
    EXPECT_NE(ZOLTNotificationClientHandlerClassList().Find(QStringLiteral("TESTPATIENTPLUGIN")),
              nullptr);
    EXPECT_NE(ZOLTNotificationClientHandlerClassList().Find(
                  QString(TZOLTServerShutdownNotificationsConsts::InitUpd::PlugInID)),
              nullptr);
    // The cancellation notice has no client handler, which is why the viewer offers nothing but
    // "Dismiss" for it.
    EXPECT_EQ(ZOLTNotificationClientHandlerClassList().Find(
                  QString(TZOLTServerShutdownNotificationsConsts::Canceled::PlugInID)),
              nullptr);

    TZOLTNotificationClientHandlerCache Handlers;
    TZOLTNotificationClientHandler *Handler =
        Handlers.GetHandler(QStringLiteral("TESTPATIENTPLUGIN"));
    ASSERT_NE(Handler, nullptr);
    // Asking again gives the same object, which stays with the cache; the test does not delete it.
    EXPECT_EQ(Handlers.GetHandler(QStringLiteral("TESTPATIENTPLUGIN")), Handler);
    EXPECT_EQ(Handlers.GetHandler(QStringLiteral("NOSUCHPLUGIN")), nullptr);
    bool Dismiss = false;
    // Index 3 is one past the handler's three actions. The data is null, so the index has to be
    // checked before an action gets to run.
    EXPECT_EQ(Raised([&] { Handler->ActionClassList().Execute(3, nullptr, Dismiss); }),
              "List index out of bounds (3)");
}

// Adds a viewer to the cache fixture. Viewers read the same fake cache, so an event sent by a test
// changes the rows directly.
class ZOLTNotificationsViewerTest : public ZOLTNotificationsCacheTest {
protected:
    void TearDown() override {
        if (Viewer)
            delete Viewer.data();
        // The windows' functions are global and a test may set lambdas that capture its locals.
        // Emptying them here keeps such a lambda from outliving its test, even one that stops
        // early.
        CommonNotificationsPatientWindows() = {};
    }
    // Puts the new viewer into the one pointer TearDown deletes, so a test closes or deletes the
    // first before it opens a second.
    void Open(TZOLTNotificationType Type) {
        Viewer = TfrmZOLTForm::Create<TfrmZOLTNotificationsViewer>(nullptr, Type);
    }
    // Reads the IDs from colID, a column the user does not see, as colMessage is the only visible
    // one.
    QStringList Rows() const {
        QStringList Result;
        for (int I = 0; I < Viewer->tlNotifications->Count(); ++I)
            Result << Viewer->tlNotifications->Items(I)->Strings(Viewer->colID->Index());
        return Result;
    }
    // Moves the focus as a user would, after which pmActions holds the actions of that row. An
    // unknown ID leaves the focus where it was.
    void Focus(const QString &ID) {
        for (int I = 0; I < Viewer->tlNotifications->Count(); ++I)
            if (Viewer->tlNotifications->Items(I)->Strings(Viewer->colID->Index()) == ID)
                Viewer->tlNotifications->SetFocusedNode(Viewer->tlNotifications->Items(I));
    }

    QPointer<TfrmZOLTNotificationsViewer> Viewer;
};

TEST_F(ZOLTNotificationsViewerTest, RowsFollowTheCacheNewestFirstAndKeepTheSelection) {
    Added(QStringLiteral("A"), TZOLTNotificationType::ntNeedsAttention, 1);
    Added(QStringLiteral("B"), TZOLTNotificationType::ntNeedsAttention, 3);
    Added(QStringLiteral("I"), TZOLTNotificationType::ntInfo, 4);
    Open(TZOLTNotificationType::ntNeedsAttention);
    EXPECT_EQ(Rows(), (QStringList{"B", "A"}));
    EXPECT_EQ(Viewer->FocusedNotificationID(), QStringLiteral("B"));
    EXPECT_EQ(Viewer->Caption(), QStringLiteral("Notifications"));
    // The time stands below the message, not in a column of its own.
    TTreeListNode *Top = Viewer->tlNotifications->TopNode();
    const QRect Message = Viewer->tlNotifications->CellRect(Top, Viewer->colMessage->Index());
    const QRect Updated = Viewer->tlNotifications->CellRect(Top, Viewer->colUpdated->Index());
    // QRect's bottom() is the last row of pixels inside the rectangle, so one more means directly
    // below, with no gap.
    EXPECT_EQ(Updated.top(), Message.bottom() + 1);
    EXPECT_EQ(Updated.left(), Message.left());
    EXPECT_EQ(Viewer->tlNotifications->VisibleColumns(),
              QList<TTreeListColumn *>{Viewer->colMessage});

    // The focus starts on the top row, so the test picks the last one; otherwise a selection that
    // was merely reset would look like one that was kept.
    Focus(QStringLiteral("A"));
    // Arrives last but carries time 2, so it belongs between B with 3 and A with 1.
    Added(QStringLiteral("C"), TZOLTNotificationType::ntNeedsAttention, 2);
    EXPECT_EQ(Rows(), (QStringList{"B", "C", "A"})) << "by the time it last changed";
    EXPECT_EQ(Viewer->FocusedNotificationID(), QStringLiteral("A"));

    auto Moved = MakeNotification(QStringLiteral("A"), TZOLTNotificationType::ntNeedsAttention, 5);
    Send(new TZOLTNotificationUpdatedMessage(Moved.get()));
    EXPECT_EQ(Rows(), (QStringList{"A", "B", "C"}));
}

TEST_F(ZOLTNotificationsViewerTest, TheActionsOfANotificationDependOnItsTypeAndPlugIn) {
    TZOLTServerShutdownNotificationsData Payload;
    Payload.SetInitiatedByUserID(1);
    Added(QStringLiteral("S"), TZOLTNotificationType::ntNeedsAttention, 1,
          QString(TZOLTServerShutdownNotificationsConsts::InitUpd::PlugInID),
          Payload.GetAsString());
    // Sent without data, as its single action does not need a payload.
    Added(QStringLiteral("X"), TZOLTNotificationType::ntNeedsAttention, 2,
          QString(TZOLTServerShutdownNotificationsConsts::Canceled::PlugInID));
    Added(QStringLiteral("I"), TZOLTNotificationType::ntInfo, 3);

    Open(TZOLTNotificationType::ntNeedsAttention);
    Focus(QStringLiteral("S"));
    // "Dismiss" comes from the notification's type and stands first; the plug-in's own actions
    // follow.
    EXPECT_EQ(Captions(Viewer->pmActions), (QStringList{"Dismiss", "Cancel Shutdown"}));
    Focus(QStringLiteral("X"));
    EXPECT_EQ(Captions(Viewer->pmActions), (QStringList{"Dismiss"}));

    // Dismissing asks the server; the row stays as it is until the server says viewed.
    ActionNamed(Viewer->pmActions, QStringLiteral("Dismiss"))->trigger();
    EXPECT_EQ(TFakeNotificationsCache::Marked(), (QList<QStringList>{{"X"}}));
    EXPECT_FALSE(Cache->FindNotification(QStringLiteral("X"))->Viewed());
    delete Viewer.data();

    // Information without a handler: nothing to do, and no action panel.
    Open(TZOLTNotificationType::ntInfo);
    EXPECT_TRUE(Viewer->pmActions->actions().isEmpty());
    // isVisibleTo answers whether the panel would show once the viewer does, so the check holds
    // without a viewer on the screen.
    EXPECT_FALSE(Viewer->pnlActions->isVisibleTo(Viewer));
}

TEST_F(ZOLTNotificationsViewerTest, APlugInsActionGetsThePayloadAndMayDismiss) {
    // The text has the form GetAsString writes, so the handler's payload class can read patient 42
    // from it.
    Added(QStringLiteral("P"), TZOLTNotificationType::ntInfo, 1,
          QStringLiteral("TESTPATIENTPLUGIN"), QStringLiteral("PATIENTID=42"));
    Open(TZOLTNotificationType::ntInfo);
    // Information gets no "Dismiss" of its own; these are the handler's actions alone, in the
    // order they were added.
    EXPECT_EQ(Captions(Viewer->pmActions),
              (QStringList{"Edit Patient / Non-Patient", "Open In Central", "Done"}));

    // Without the patient windows the actions say so; a payload must name the patient.
    const TCommonNotificationsPatientWindows SavedWindows = CommonNotificationsPatientWindows();
    CommonNotificationsPatientWindows().OpenCentral = nullptr;
    TPatientPayload Patient;
    Patient.PatientID = 42;
    bool Dismiss = false;
    TCommonNotificationsClientActionOpenInCentral Central;
    EXPECT_EQ(Raised([&] { Central.DoExecute(&Patient, Dismiss); }),
              "The patient windows are not available");
    TEmptyPayload Nobody;
    // OpenCentral is still null here, yet the message is about the patient: the payload is checked
    // before the window.
    EXPECT_EQ(RaisedMessage<EAssertionFailed>([&] { Central.DoExecute(&Nobody, Dismiss); }),
              QStringLiteral("The notification's data does not name a patient"));

    QList<int> Opened;
    CommonNotificationsPatientWindows().OpenCentral = [&](int ID) { Opened << ID; };
    // The negative ID tells the two actions apart in one list: 42 comes from "Open In Central" and
    // -42 from "Edit Patient / Non-Patient".
    CommonNotificationsPatientWindows().EditPatientMDI = [&](int ID) { Opened << -ID; };
    ActionNamed(Viewer->pmActions, QStringLiteral("Open In Central"))->trigger();
    ActionNamed(Viewer->pmActions, QStringLiteral("Edit Patient / Non-Patient"))->trigger();
    EXPECT_EQ(Opened, (QList<int>{42, -42}));
    EXPECT_TRUE(TFakeNotificationsCache::Marked().isEmpty()) << "neither dismisses";

    ActionNamed(Viewer->pmActions, QStringLiteral("Done"))->trigger();
    EXPECT_EQ(TFakeNotificationsCache::Marked(), (QList<QStringList>{{"P"}}));
    CommonNotificationsPatientWindows() = SavedWindows;
}

TEST_F(ZOLTNotificationsViewerTest, ClosingAnInformationViewerMarksTheInformationViewed) {
    Added(QStringLiteral("A"), TZOLTNotificationType::ntInfo, 1);
    Added(QStringLiteral("B"), TZOLTNotificationType::ntInfo, 2);
    Added(QStringLiteral("N"), TZOLTNotificationType::ntNeedsAttention, 3);
    Open(TZOLTNotificationType::ntInfo);
    Viewer->Close();
    // A single call with both IDs, newest first, and without N, which is of the other type.
    EXPECT_EQ(TFakeNotificationsCache::Marked(), (QList<QStringList>{{"B", "A"}}));

    TFakeNotificationsCache::Marked().clear();
    // Closing must not count as having dealt with a notification that needs attention, so this
    // viewer asks for nothing.
    Open(TZOLTNotificationType::ntNeedsAttention);
    Viewer->Close();
    EXPECT_TRUE(TFakeNotificationsCache::Marked().isEmpty());
}

TEST_F(ZOLTNotificationsViewerTest, APopupKeepsFewerViewedRowsAndSeeAllOpensTheWindow) {
    for (int I = 1; I <= 12; ++I)
        Added(QString::number(I), TZOLTNotificationType::ntInfo, I);
    // With all twelve viewed, the rows shown come solely from the minimum the viewer asks for.
    for (int I = 1; I <= 12; ++I)
        Send(new TZOLTNotificationViewedMessage(QString::number(I)));
    Added(QStringLiteral("N"), TZOLTNotificationType::ntNeedsAttention, 20);
    Send(new TZOLTNotificationViewedMessage(QStringLiteral("N")));

    // The full window is an MDI child of the main form.
    const auto Owner = std::make_unique<TComponent>(nullptr);
    // Owned by Owner, which frees the form at the end of the test; the application's pointer to it
    // has to be cleared before that.
    TForm *Main = TForm::CreateForm<TForm>(Owner.get());
    Main->SetFormStyle(TFormStyle::fsMDIForm);
    Application().SetMainForm(Main);
    Main->Show();

    Viewer = TfrmZOLTNotificationsViewer::CreateAsPopup(TZOLTNotificationType::ntInfo, nullptr,
                                                        QPoint(400, 300));
    // None is left that was not viewed, so the popup stops at its minimum of 10, whereas the full
    // window further down shows all 12.
    EXPECT_EQ(Viewer->tlNotifications->Count(), 10);
    EXPECT_TRUE(Viewer->lblSeeAll->isVisibleTo(Viewer));
    Viewer->SeeAll();
    // Searches below the main form, where an MDI child is found; the popup was created without a
    // parent and is not counted.
    const auto Windows = Main->findChildren<TfrmZOLTNotificationsViewer *>();
    ASSERT_EQ(Windows.size(), 1);
    TfrmZOLTNotificationsViewer *Full = Windows.first();
    ASSERT_NE(Full, nullptr);
    EXPECT_EQ(Full->tlNotifications->Count(), 12);
    EXPECT_EQ(Full->NotificationType(), TZOLTNotificationType::ntInfo);
    // Deleted while the main form still exists, and before the application forgets that form.
    delete Full;
    Application().SetMainForm(nullptr);

    // Held in a local and deleted here, since Viewer was used for the first popup. The only
    // notification of this type is viewed, and unlike information it is not kept to fill up the
    // popup.
    auto *Attention = TfrmZOLTNotificationsViewer::CreateAsPopup(
        TZOLTNotificationType::ntNeedsAttention, nullptr, QPoint(400, 300));
    EXPECT_EQ(Attention->tlNotifications->Count(), 0) << "a viewed one needs no attention";
    delete Attention;
}
