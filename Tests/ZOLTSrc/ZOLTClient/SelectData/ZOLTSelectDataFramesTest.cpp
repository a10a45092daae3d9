// The image-edit and manager select-data frames and the pop-up form against KVLocalServer: two
// image-edit frames of one type keep their own results, another session's change refetches only
// the frame of its type, a new record takes the only row, "Edit Selected" only for a real
// record, a manager frame shows the manager's choice; a pop-up near the screen's bottom-right
// corner opens above its control, right-aligned.

#include "ZOLTSearchTestSupport.h"

#include "DemoLocations.h"
#include "LocalServerFixture.h"
#include "LocalServerSession.h"

#include "uCommonSelectDataFrames.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDBForm.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTEventDirector.h"
#include "uZOLTPopupForm.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchExBaseDA.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTSelectDataImageEditFrame.h"
#include "uZOLTSelectDataManagerFrame.h"
#include "uZOLTServiceList.h"
#include "uZipcodeManager.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An image-edit frame of any type that counts the results it takes.
template <bool Integer> class TCountingFrame : public TZOLTSelectDataImageEditFrame {
public:
    // The data ID comes in at run time and the kind of key at compile time, so one class serves
    // any lookup type a test needs.
    TCountingFrame(TComponent *AOwner, QString AID)
        : TZOLTSelectDataImageEditFrame(AOwner)
        , FID(std::move(AID)) {}
    QString DataID() const override { return FID; }
    bool IsInteger() const override { return Integer; }
    int Results = 0;

protected:
    void ProcessResult(TZOLTSelectDataResult *Result) override {
        // Counted first, then handed on, so the frame still fills its list as usual. Only results
        // that the frame accepts as its own arrive here, which lets the tests tell a refetch from
        // a result meant for another frame.
        ++Results;
        TZOLTSelectDataImageEditFrame::ProcessResult(Result);
    }

private:
    QString FID;
};
using TIntImageFrame = TCountingFrame<true>;
using TTextImageFrame = TCountingFrame<false>;

// A window over one record with a key field per lookup.
class TfrmImageLookups : public TfrmZOLTDBForm, public IZOLTSelectDataManagerFrameCallback {
    // The callback interface is declared along with the base form. A manager frame whose owner
    // does not offer it throws in AfterConstruction.
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTSelectDataManagerFrameCallback)

public:
    explicit TfrmImageLookups(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        // The fields have to be in place before CreateDataSet builds the empty table, and the data
        // source is attached last. Both objects are owned by the form.
        cdsMain = new TMemDataSet(this);
        for (const char *Field : {"USERID", "OTHERUSERID", "LOCATIONID", "GROUPID"})
            cdsMain->AddField(QLatin1String(Field), TFieldType::ftInteger);
        cdsMain->CreateDataSet();
        dsrMain = new TDataSource(this);
        dsrMain->SetDataSet(cdsMain);
    }
    // The frame is bound before AfterConstruction, so it already knows its field when construction
    // completes; a frame never bound keeps its key in a row of its own instead. The unique_ptr
    // frees the frame if a step throws. After release() the form, passed as owner, is responsible
    // for it, and the caller gets a plain pointer.
    template <class T, class... A> T *Lookup(const QString &Field, A &&...Args) {
        auto Frame = std::make_unique<T>(this, std::forward<A>(Args)...);
        Frame->Bind(dsrMain, Field);
        Frame->AfterConstruction();
        Frame->SetParent(this);
        return Frame.release();
    }
    void SelectDataManagerFrameValueChanged(TZOLTSelectDataManagerFrame *Frame) override {
        // The ID is noted as it stands at the moment of the call, so an empty string in Changes
        // means a notification while nothing was selected.
        Changes << Frame->DataIDString();
    }

    TMemDataSet *cdsMain;
    TDataSource *dsrMain;
    QStringList Changes;
};

// Reads the combo box itself, not the result, so an added row such as "(All)" appears at its place
// in the list.
QStringList ImageListed(const TZOLTSelectDataImageEditFrame *Frame) {
    QStringList Result;
    for (int i = 0; i < Frame->cbxData->count(); ++i)
        Result << Frame->cbxData->itemText(i);
    return Result;
}

// A result of one row for the frame.
void OneRow(TZOLTSelectDataResultList &List, const TZOLTSelectDataImageEditFrame *Frame,
            const QString &ID, const QString &Name) {
    // Both IDs are copied from the frame because a frame picks its result by the pair: with the
    // DistinguishID of another frame, even one of the same data type, the row would be passed
    // over. The list keeps the result and its pair.
    TZOLTSelectDataResult *Result = List.Add();
    Result->SetDataID(Frame->DataID());
    Result->SetDistinguishID(Frame->DistinguishID);
    TZOLTIDNamePair *Pair = Result->DataList()->Add();
    Pair->SetID(ID);
    Pair->SetName(Name);
}

// Whether "Edit Selected" is offered when the user asks for the context menu of the frame.
bool EditOffered(TZOLTSelectDataImageEditFrame *Frame) {
    // The event goes straight to the combo box. The menu item is read while the menu is open, and
    // the menu is closed again before returning, so that calls can follow one another. The checks
    // are EXPECT and not ASSERT because a fatal assertion cannot be used in a function that
    // returns a value.
    QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            Frame->cbxData->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(Frame->cbxData, &Event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frame->popMenu->isVisible(); }, 2000));
    const bool Offered = Frame->itmEdit->isEnabled();
    QTest::keyClick(Frame->popMenu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Frame->popMenu->isVisible(); }, 2000));
    return Offered;
}

struct TFramesSession : LocalServerLogin::TSession {
    using LocalServerLogin::TSession::TSession;
    void AddLocation(const QString &Name) {
        // Post leaves the new row in the client's table; ApplyUpdates is what sends it to the
        // server, where other sessions can see it.
        TDemoLocations Locations(Message, Channel);
        TDAMemDataTable &Table = Locations.Table;
        Table.Open();
        Table.Append();
        Table.FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(Name);
        Table.FieldByName(QStringLiteral("LOCATIONINACTIVE"))->SetValue(QStringLiteral("F"));
        Table.Post();
        Table.ApplyUpdates();
    }
};

// One server and one login serve the whole suite, so rows added by one test are still there for
// the tests after it. Windows belong to the single test.
class ZOLTSelectDataFrames : public ZOLTSearchTest {
protected:
    // The session logs in on the server, so the server has to be created first; TearDownTestSuite
    // deletes them the other way round.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture;
        Session = new TFramesSession(*Server);
        ASSERT_TRUE(Session->LoggedIn);
    }
    static void TearDownTestSuite() {
        delete Session;
        delete Server;
    }
    void SetUp() override {
        ZOLTSearchTest::SetUp();
        ZOLTServiceList()->SetCurrent(Session->Message, Session->Channel);
    }
    // The base class cleans up while the session is still current, and only then is the service
    // list emptied. SetUp has the opposite order.
    void TearDown() override {
        ZOLTSearchTest::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // The form is shown at once because the tests send it focus, keys and menu events. FOwner owns
    // it, so the tests never delete it.
    TfrmImageLookups *NewWindow() {
        auto *Form = TfrmZOLTForm::Create<TfrmImageLookups>(FOwner.get());
        Form->Show();
        return Form;
    }

    static inline LocalServerFixture *Server = nullptr;
    static inline TFramesSession *Session = nullptr;
};

} // namespace

TEST_F(ZOLTSelectDataFrames, TwoImageEditFramesOfOneTypeTakeTheirOwnResults) {
    TfrmImageLookups *Form = NewWindow();
    auto *All = Form->Lookup<TUserSelectDataFrame>("USERID");
    // Set before GetData, since the include option has to be known when the request is made.
    All->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    auto *Plain = Form->Lookup<TUserSelectDataFrame>("OTHERUSERID");
    // Both frames ask for the same data type, so this ID is all that tells their results apart.
    ASSERT_NE(All->DistinguishID, Plain->DistinguishID);
    Form->SelectDataHandler()->GetData();
    const QStringList Users = ImageListed(Plain);
    ASSERT_FALSE(Users.isEmpty());
    // The two lists differ by exactly one row: "(All)" on top of the same users.
    EXPECT_EQ(ImageListed(All), QStringList{"(All)"} + Users);
    // Values runs parallel to the rows, one key for each, which is why Values.first() below is the
    // key of Users.first().
    EXPECT_EQ(Plain->cbxData->Values.size(), Users.size());

    // The user's choice with real keys goes into the record, with the row's parsed custom data.
    Form->cdsMain->Append();
    // Nothing is selected in the new record, so one press of the down key lands on the first row.
    Plain->cbxData->setFocus();
    QTest::keyClick(Plain->cbxData, Qt::Key_Down);
    ASSERT_FALSE(Plain->CheckIsNull());
    EXPECT_EQ(Form->cdsMain->FieldByName(QStringLiteral("OTHERUSERID"))->AsString(),
              Plain->cbxData->Values.first());
    EXPECT_EQ(Plain->DataName(), Users.first());
    // Custom data is looked up by name in the row now selected, and the value comes back as text.
    EXPECT_EQ(Plain->CustomDataValue(QLatin1String(TUserSelectDataCustomDataIDs::DetailID)),
              QStringLiteral("0"));
    EXPECT_EQ(Plain->DataIDInteger(), Plain->cbxData->Values.first().toInt());
    EXPECT_TRUE(Form->cdsMain->FieldByName(QStringLiteral("USERID"))->IsNull())
        << "the other frame's key is its own";

    // A key that is not listed names nothing.
    Form->cdsMain->FieldByName(QStringLiteral("OTHERUSERID"))->SetAsInteger(987);
    // The key stays in the record, but with no row to match it the name and the custom data come
    // back empty and nothing is thrown.
    EXPECT_EQ(Plain->DataName(), QString());
    EXPECT_EQ(Plain->CustomData(), QString());
    EXPECT_EQ(Plain->CustomDataValue(QStringLiteral("DTLID")), QString());
}

TEST_F(ZOLTSelectDataFrames, AnotherSessionsChangeRefetchesOnlyTheFrameOfItsType) {
    TfrmImageLookups *Form = NewWindow();
    auto *Locations = Form->Lookup<TIntImageFrame>("LOCATIONID", QStringLiteral("Locations"));
    auto *Groups = Form->Lookup<TIntImageFrame>("GROUPID", QStringLiteral("GROUPS"));
    Form->SelectDataHandler()->GetData();
    // One result each from the first fill. The counts at the end are measured from here.
    ASSERT_EQ(Locations->Results, 1);
    ASSERT_EQ(Groups->Results, 1);

    // The poller has its own login, apart from the window's session and from the one that makes
    // the change.
    TFramesSession Poller(*Server);
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    // Channel first, then message: the reverse of the order in SetCurrent.
    Director.SetConnection(Poller.Channel, Poller.Message);
    Director.SetPollIntervalInMS(20);
    // Only this type is watched.
    Director.AddDataTypeID(QStringLiteral("Locations"));
    // Polling starts before the location is added, so the change falls within the time watched.
    Director.SetActive(true);
    TFramesSession Other(*Server);
    ASSERT_TRUE(Other.LoggedIn);
    Other.AddLocation(QStringLiteral("Überlingen Annex"));
    // qWaitFor keeps the event loop running, which a plain sleep would not, so timers and queued
    // work proceed during the wait of up to 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ImageListed(Locations).contains(QStringLiteral("Überlingen Annex")); },
        10000));
    // Stopped before counting, so that no later poll can alter the numbers.
    Director.SetActive(false);
    // The first fill plus one refetch.
    EXPECT_EQ(Locations->Results, 2);
    EXPECT_EQ(Groups->Results, 1) << "a change of another type fetches nothing for it";
}

TEST_F(ZOLTSelectDataFrames, OnlyANewRecordTakesTheOnlyRowAndAStandaloneFrameTheAllRow) {
    TfrmImageLookups *Form = NewWindow();
    auto *Bound = Form->Lookup<TIntImageFrame>("GROUPID", QStringLiteral("GROUPS"));
    TZOLTSelectDataResultList One;
    // The result is made by hand because the server lists two groups, and the rule tested needs
    // exactly one row.
    OneRow(One, Bound, QStringLiteral("2"), QStringLiteral("Staff"));

    Form->cdsMain->Append();
    // The record is in insert state here, the one state in which the only row is taken without
    // being asked for.
    Bound->ProcessResultList(&One);
    EXPECT_EQ(Form->cdsMain->FieldByName(QStringLiteral("GROUPID"))->AsInteger(), 2);
    EXPECT_EQ(Bound->cbxData->Text(), QStringLiteral("Staff"));
    // The key is cleared so that a row wrongly taken would show. Post followed by Edit then turns
    // the same record from a new one into an edited one.
    Form->cdsMain->FieldByName(QStringLiteral("GROUPID"))->Clear();
    Form->cdsMain->Post();
    Form->cdsMain->Edit();
    Bound->ProcessResultList(&One);
    EXPECT_TRUE(Bound->CheckIsNull()) << "an edited record keeps what it holds";
    // Cancel goes back to browse state, the third case for the same result.
    Form->cdsMain->Cancel();
    Bound->ProcessResultList(&One);
    EXPECT_TRUE(Bound->CheckIsNull()) << "nor does a browsed one change";

    // A frame nobody bound keeps its key in its own row.
    auto *All = TZOLTFrame::Create<TTextImageFrame>(Form, QStringLiteral("GROUPS"));
    All->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    auto *Plain = TZOLTFrame::Create<TTextImageFrame>(Form, QStringLiteral("GROUPS"));
    Form->SelectDataHandler()->GetData();
    // Without a Bind the frame makes a data set of its own, and its key is held there.
    ASSERT_TRUE(All->cdsDummy);
    // The all row has the key -1, read here as text because this frame's keys are not integers.
    EXPECT_EQ(All->DataIDString(), QStringLiteral("-1"));
    EXPECT_EQ(All->cbxData->Text(), QStringLiteral("(All)"));
    // No all row and more than one group, so nothing is chosen for this frame.
    EXPECT_TRUE(Plain->CheckIsNull());
    EXPECT_THROW(Plain->DataIDInteger(), Exception);
    try {
        // Called a second time because EXPECT_THROW checks only the type of the exception, not its
        // message.
        Plain->DataIDInteger();
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Trying to read integer but IsInteger is false"));
    }

    // A result list without this frame's result leaves its rows.
    TZOLTSelectDataResultList Foreign;
    // The data type is the one Plain uses, but the DistinguishID is Bound's, so matching by type
    // alone would wrongly replace Plain's rows.
    OneRow(Foreign, Bound, QStringLiteral("1"), QStringLiteral("Administrators"));
    const QStringList Before = ImageListed(Plain);
    Plain->ProcessResultList(&Foreign);
    EXPECT_EQ(ImageListed(Plain), Before);
}

TEST_F(ZOLTSelectDataFrames, EditSelectedIsOfferedOnlyForARealRecord) {
    TfrmImageLookups *Form = NewWindow();
    auto *Frame = Form->Lookup<TIntImageFrame>("GROUPID", QStringLiteral("GROUPS"));
    Frame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    Form->SelectDataHandler()->GetData();
    Form->cdsMain->Append();
    EXPECT_FALSE(EditOffered(Frame)) << "null";
    // -1 is the key of the all row: it is listed and not null, yet there is no record behind it to
    // edit.
    Form->cdsMain->FieldByName(QStringLiteral("GROUPID"))->SetAsInteger(-1);
    EXPECT_FALSE(EditOffered(Frame)) << "the all row";
    Form->cdsMain->FieldByName(QStringLiteral("GROUPID"))->SetAsInteger(2);
    EXPECT_TRUE(EditOffered(Frame));
    EXPECT_EQ(Frame->itmSearch->text(), QStringLiteral("Advanced Search"));
    EXPECT_EQ(Frame->itmAdd->text(), QStringLiteral("Add New"));
    EXPECT_EQ(Frame->itmEdit->text(), QStringLiteral("Edit Selected"));

    // A manager's choice goes into the record, edit state first.
    Form->cdsMain->Post();
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // The Post above left the record in browse state, so the edit state checked next can only come
    // from the frame itself. No search form is passed; the key 1 alone is enough to find
    // "Administrators" among the listed rows.
    Frame->ZOLTSearchSelectResult(nullptr, Variant(1), true, Cancel);
    EXPECT_EQ(Form->cdsMain->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Frame->DataName(), QStringLiteral("Administrators"));
}

TEST_F(ZOLTSelectDataFrames, FramesWithoutTheirOwnersInterfaceAreRefused) {
    // A bare component offers neither interface, so both frames fail on the same owner. They are
    // declared after it and so destroyed before it.
    TComponent Owner;
    auto Image = std::make_unique<TIntImageFrame>(&Owner, QStringLiteral("GROUPS"));
    try {
        // The frame is built directly and not through Create, so the search for a handler can be
        // started as a step of its own. FAIL is reached only if that step does not throw.
        Image->AfterConstruction();
        FAIL() << "no handler";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("Could not find an IZOLTSelectDataHandler to handle select data"));
    }
    class TZipFrame : public TZOLTSelectDataManagerFrame {
    public:
        using TZOLTSelectDataManagerFrame::TZOLTSelectDataManagerFrame;
        QString DataID() const override { return QStringLiteral("Zipcodes"); }
        bool IsInteger() const override { return false; }
        QString GetDataName(TForm *) override { return QString(); }
    };
    auto Manager = std::make_unique<TZipFrame>(&Owner);
    try {
        Manager->AfterConstruction();
        FAIL() << "no callback";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Could not find an "
                                              "IZOLTSelectDataManagerFrameCallback to handle "
                                              "select data"));
    }
}

namespace {
// Zip codes chosen through their manager, named by city.
class TZipcodeManagerFrame : public TZOLTSelectDataManagerFrame {
public:
    using TZOLTSelectDataManagerFrame::TZOLTSelectDataManagerFrame;
    QString DataID() const override { return QStringLiteral("Zipcodes"); }
    bool IsInteger() const override { return false; }
    // The name comes from the row on which the manager's cursor stands. A null form, or one that
    // is not of the expected base, makes the cast give null, and the name is then empty.
    QString GetDataName(TForm *SearchForm) override {
        auto *Manager = dynamic_cast<TfrmZOLTSearchExBaseDA *>(SearchForm);
        return Manager ? Manager->dtSearch->FieldByName(QStringLiteral("CITY"))->AsString()
                       : QString();
    }
};
} // namespace

TEST_F(ZOLTSelectDataFrames, AManagerFrameShowsTheManagersChoiceAndTellsItsOwnerOnce) {
    Login().Values[QStringLiteral("Zipcodes")] = 0xF;
    TfrmImageLookups *Form = NewWindow();
    auto *Frame = TZOLTFrame::Create<TZipcodeManagerFrame>(Form);
    Frame->SetParent(Form);
    Frame->show();
    EXPECT_EQ(Frame->edtData->Text(), QStringLiteral("< None Selected >"));
    // The owner has been told once already, with an empty ID, before the user has chosen anything.
    EXPECT_EQ(Form->Changes, QStringList{""});
    // IsInteger is false for this type, so reading the key as an integer throws whether or not
    // something is selected.
    EXPECT_THROW(Frame->DataIDInteger(), Exception);

    // Typing does not change it; the space bar opens the manager in select mode.
    Frame->edtData->setFocus();
    // The edit only displays the name, so a typed letter must leave the text as it was.
    QTest::keyClicks(Frame->edtData, QStringLiteral("x"));
    EXPECT_EQ(Frame->edtData->Text(), QStringLiteral("< None Selected >"));
    QTest::keyClick(Frame->edtData, Qt::Key_Space);
    auto *Manager = Last<TfrmZipcodeManager>();
    ASSERT_TRUE(Manager);
    // The manager has to list its rows before the wanted one can be located; the cursor position
    // then decides what Select hands over.
    Manager->itmShowAll->trigger();
    TDataSet *Rows = Manager->dtSearch;
    ASSERT_TRUE(Rows->Locate(QStringLiteral("ZIPCODE"), Variant(QStringLiteral("62701"))));
    // Read before the selection is triggered, while the located row is certain to be the current
    // one.
    const QString City = Rows->FieldByName(QStringLiteral("CITY"))->AsString();
    Manager->itmSelect->trigger();
    EXPECT_EQ(Frame->DataIDString(), QStringLiteral("62701"));
    EXPECT_EQ(City, QStringLiteral("SPRINGFIELD"));
    EXPECT_EQ(Frame->DataName(), City);
    EXPECT_EQ(Frame->edtData->Text(), City);
    // Two entries in all: the empty one from the start and one for this choice.
    EXPECT_EQ(Form->Changes, (QStringList{"", "62701"}));

    // The same row again tells nobody; a mouse click opens the manager too.
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // The key equals the one already held, so the owner gets no further notification and Changes
    // stays at two.
    Frame->ZOLTSearchSelectResult(Manager, Variant(QStringLiteral("62701")), true, Cancel);
    EXPECT_EQ(Form->Changes.size(), 2);
    // Done after the last use of Manager, so that the next lookup by type can only find the newly
    // opened form.
    FreeReleased();
    QTest::mouseClick(Frame->edtData, Qt::LeftButton, {}, QPoint(5, 5));
    // Freed before the frame it would answer.
    std::unique_ptr<TfrmZipcodeManager> Again(Last<TfrmZipcodeManager>());
    EXPECT_TRUE(Again);
}

TEST_F(ZOLTSelectDataFrames, APopupNearTheBottomRightCornerOpensAboveRightAligned) {
    const QSize Screen = QGuiApplication::primaryScreen()->geometry().size();
    QWidget Control(nullptr, Qt::FramelessWindowHint);
    // The control is 100 by 20 pixels, and its right and bottom edges each lie 20 pixels inside
    // the screen: too little room for a pop-up below it or to its right.
    Control.setGeometry(Screen.width() - 120, Screen.height() - 40, 100, 20);
    Control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Control));
    // The pop-up is placed from a point two pixels outside the control's top-left corner, not from
    // the corner itself.
    const QPoint Corner = Control.mapToGlobal(QPoint(-2, -2));
    auto *Popup = new TZOLTPopupForm(FOwner.get());
    Popup->Popup(&Control);
    EXPECT_TRUE(Popup->Visible());
    // On a screen of 800 by 600 the control is at (680, 560) and Corner at (678, 558). A pop-up of
    // 200 by 150 would then go to (678 + 100 - 200, 558 - 150), which is (578, 408).
    EXPECT_EQ(Popup->pos(),
              QPoint(Corner.x() + 100 - Popup->width(), Corner.y() - Popup->height()));

    // Under a control at the top left, left edges together.
    Control.setGeometry(10, 10, 100, 20);
    // A window system may carry out a move later than the call, so the new position is awaited
    // before anything is computed from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Control.pos() == QPoint(10, 10); }, 2000));
    // Places the open pop-up anew without opening it again.
    Popup->PositionPopup(&Control);
    // With the control at (10, 10) the corner is (8, 8), and adding the control's height of 20
    // gives (8, 28).
    EXPECT_EQ(Popup->pos(), Control.mapToGlobal(QPoint(-2, -2)) + QPoint(0, 20));
}
