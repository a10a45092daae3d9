// Select-data lookups against KVLocalServer: a window's frames are filled in one call with
// their requests in registration order, two frames of one type keep their own results, a new
// record takes the only row or the all entry, a manager's choice that is not listed is refused,
// another session's new row reaches the lists with the next event poll; and the
// registry of data IDs.

#include "ZOLTSearchTestSupport.h"

#include "LocalServerFixture.h"
#include "DemoLocations.h"
#include "LocalServerSession.h"

#include "uZOLTDBForm.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTDataIDs.h"
#include "uZOLTEventDirector.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataFrame.h"
#include "uZOLTSelectDataGenericConsumer.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTConstHelper.h"
#include "uZOLTMessageInclude.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/MemDataSet.h"
#include "RO/Proxy.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A select-data frame with nothing added but its type. The data ID comes through the constructor
// and the kind of key through the template parameter, so DataIDInteger works on a TIntFrame and
// throws on a TTextFrame.
template <bool Integer> class TTestFrame : public TZOLTSelectDataFrame {
public:
    TTestFrame(TComponent *AOwner, QString AID)
        : TZOLTSelectDataFrame(AOwner)
        , FID(std::move(AID)) {}
    QString DataID() const override { return FID; }
    bool IsInteger() const override { return Integer; }

private:
    QString FID;
};
using TIntFrame = TTestFrame<true>;
using TTextFrame = TTestFrame<false>;

// A window over one record with a key field per lookup.
class TfrmLookups : public TfrmZOLTDBForm {
public:
    explicit TfrmLookups(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        // The columns must exist before CreateDataSet makes the empty table, and the data source
        // is connected last.
        cdsMain = new TMemDataSet(this);
        for (const char *Field : {"LOCATIONID", "OTHERLOCATIONID", "USERID", "GROUPID"})
            cdsMain->AddField(QLatin1String(Field), TFieldType::ftInteger);
        // The one text column, for a lookup whose key is not an integer; the other four hold
        // integer keys.
        cdsMain->AddField(QStringLiteral("GROUPTEXT"), TFieldType::ftString, 32);
        cdsMain->CreateDataSet();
        dsrMain = new TDataSource(this);
        dsrMain->SetDataSet(cdsMain);
    }
    // Binding comes before AfterConstruction, which looks for the handler among the owners and
    // throws if there is none; the unique_ptr frees the frame in that case. On success the form
    // owns it. The order of these calls is also the order in which the frames' results come back.
    template <class T> T *Lookup(const QString &DataID, const QString &Field) {
        auto Frame = std::make_unique<T>(this, DataID);
        Frame->Bind(dsrMain, Field);
        Frame->AfterConstruction();
        Frame->SetParent(this);
        return Frame.release();
    }

    TMemDataSet *cdsMain;
    TDataSource *dsrMain;
};

// The names a frame lists, in order.
QStringList Listed(TZOLTSelectDataFrame *Frame) {
    // Taken from the combo box, so it shows what the user would see, including an added "(All)"
    // row.
    QStringList Result;
    for (int i = 0; i < Frame->cbxData->count(); ++i)
        Result << Frame->cbxData->itemText(i);
    return Result;
}

// A session of its own on the server, logged in as the administrator.
struct TSession : LocalServerLogin::TSession {
    using LocalServerLogin::TSession::TSession;
    // A location added through the demo data service, as another workstation would.
    void AddLocation(const QString &Name, bool Inactive = false) {
        // The row exists only in this client's table until ApplyUpdates sends it. Every call opens
        // the table anew, so nothing is left over from an earlier one.
        TDemoLocations Locations(Message, Channel);
        TDAMemDataTable &Table = Locations.Table;
        Table.Open();
        Table.Append();
        Table.FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(Name);
        // The flag is text, "T" or "F". An inactive location is saved like any other but is left
        // out of the lookup lists, unless a request names its ID.
        Table.FieldByName(QStringLiteral("LOCATIONINACTIVE"))
            ->SetValue(Inactive ? QStringLiteral("T") : QStringLiteral("F"));
        Table.Post();
        Table.ApplyUpdates();
    }
};

// All tests of the suite share one server and one login, so server data changed by a test remains
// for those after it. Each test makes its own windows.
class ZOLTSelectData : public ZOLTSearchTest {
protected:
    static void SetUpTestSuite() {
        Server = new LocalServerFixture;
        Session = new TSession(*Server);
        ASSERT_TRUE(Session->LoggedIn);
    }
    // The session goes first, as it depends on the server.
    static void TearDownTestSuite() {
        delete Session;
        delete Server;
    }
    void SetUp() override {
        ZOLTSearchTest::SetUp();
        ZOLTServiceList()->SetCurrent(Session->Message, Session->Channel);
    }
    // The base class clears up while the connection is still current; the service list lets go of
    // it afterwards.
    void TearDown() override {
        ZOLTSearchTest::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // The select-data calls the server has logged so far.
    static int Calls() {
        // Counts the log lines that name both the service and its method. The log grows as long as
        // the shared server lives, so only the difference between two counts says anything about a
        // single test.
        int Count = 0;
        for (const QString &Line : Server->ErrorOutput().split(QLatin1Char('\n')))
            if (Line.contains(QLatin1String("SelectDataSvc")) &&
                Line.contains(QLatin1String("GetData")))
                ++Count;
        return Count;
    }
    // The window is not shown: these tests work through the frames' methods and not through real
    // keys. FOwner owns it.
    TfrmLookups *NewWindow() { return TfrmZOLTForm::Create<TfrmLookups>(FOwner.get()); }

    static inline LocalServerFixture *Server = nullptr;
    static inline TSession *Session = nullptr;
};

// Notes each result list it sees, as "DataID:DistinguishID" in list order.
class TListConsumer : public TZOLTSelectDataGenericConsumer {
public:
    using TZOLTSelectDataGenericConsumer::TZOLTSelectDataGenericConsumer;
    void ProcessResultList(TZOLTSelectDataResultList *ResultList) override {
        // Seen holds the latest list only. It takes in every entry, including those meant for
        // other consumers, before the base class looks for its own. A null list leaves it empty.
        Seen.clear();
        for (int i = 0; ResultList && i < ResultList->Count(); ++i)
            Seen << ResultList->GetItems(i)->DataID() + QLatin1Char(':') +
                        ResultList->GetItems(i)->DistinguishID();
        TZOLTSelectDataGenericConsumer::ProcessResultList(ResultList);
    }
    QStringList Seen;
};

} // namespace

TEST_F(ZOLTSelectData, AWindowsLookupsAreFilledInOneCallInRegistrationOrder) {
    TfrmLookups *Form = NewWindow();
    auto *Location = Form->Lookup<TIntFrame>(QStringLiteral("Locations"), "LOCATIONID");
    auto *OtherLocation = Form->Lookup<TIntFrame>(QStringLiteral("Locations"), "OTHERLOCATIONID");
    auto *User = Form->Lookup<TIntFrame>(QStringLiteral("USER"), "USERID");
    auto *Group = Form->Lookup<TTextFrame>(QStringLiteral("GROUPS"), "GROUPTEXT");
    // The two consumers without a frame register when they are constructed, so they follow the
    // four frames and take places five and six in the answer.
    TListConsumer Last(Form, QStringLiteral("GROUPS"), TZOLTSelectDataOptionalInclude::oiNoInclude);
    TZOLTSelectDataGenericConsumerSelfContained Names(Form, QStringLiteral("GROUPS"),
                                                      TZOLTSelectDataOptionalInclude::oiIncludeAll);

    // Calls made by earlier tests are in the log too, so the count starts from here.
    const int Before = Calls();
    Form->SelectDataHandler()->GetData();
    // Six consumers, yet a single call to the server.
    EXPECT_EQ(Calls() - Before, 1) << Server->ErrorOutput().toStdString();
    // The server answers in request order: the order the consumers registered.
    EXPECT_EQ(Last.Seen,
              (QStringList{"Locations:" + Location->DistinguishID,
                           "Locations:" + OtherLocation->DistinguishID,
                           "USER:" + User->DistinguishID, "GROUPS:" + Group->DistinguishID,
                           "GROUPS:" + Last.DistinguishID(), "GROUPS:" + Names.DistinguishID()}));
    EXPECT_NE(Location->DistinguishID, OtherLocation->DistinguishID);
    EXPECT_EQ(Location->DistinguishID.size(), 32);

    EXPECT_FALSE(Listed(Location).isEmpty());
    // Same type and same options give equal lists, although each frame has a result of its own.
    EXPECT_EQ(Listed(Location), Listed(OtherLocation));
    EXPECT_EQ(Listed(Group), (QStringList{"Administrators", "Staff"}));
    EXPECT_EQ(Group->GetNameByID(QStringLiteral("2")), QStringLiteral("Staff"));
    EXPECT_THROW(Group->DataIDInteger(), Exception);
    // No record has been added yet, so there is no key and the custom data is empty. Once USERID
    // is 1 below, the same call finds the row and returns "0".
    EXPECT_EQ(User->CustomDataValue(QStringLiteral("DTLID")), QString()) << "no user shown";
    Form->cdsMain->Append();
    Form->cdsMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(1);
    EXPECT_EQ(User->CustomDataValue(QStringLiteral("DTLID")), QStringLiteral("0"));
    // "(All)" with the key -1 at the front, then the two groups.
    EXPECT_EQ(Names.Count(), 3);
    EXPECT_EQ(Names.ID(0), QStringLiteral("-1"));
    EXPECT_EQ(Names.GetNameByID(QStringLiteral("2")), QStringLiteral("Staff"));
    // An ID that is not listed gives an empty name, not an exception.
    EXPECT_EQ(Names.GetNameByID(QStringLiteral("99")), QString());

    // A handler without consumers makes no call, not even for a consumer named to it.
    TZOLTSelectDataHandler Empty;
    // This handler is separate from the window's, so Location is registered elsewhere and naming
    // it here has no effect.
    Empty.GetData();
    Empty.SelectDataUpdateNow(Location);
    EXPECT_EQ(Calls() - Before, 1);
}

TEST_F(ZOLTSelectData, TwoFramesOfOneTypeTakeOnlyTheirOwnResult) {
    TfrmLookups *Form = NewWindow();
    auto *All = Form->Lookup<TIntFrame>(QStringLiteral("GROUPS"), "GROUPID");
    All->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    // The USERID column merely serves as a second integer key here; what the frame lists is
    // groups.
    auto *Plain = Form->Lookup<TIntFrame>(QStringLiteral("GROUPS"), "USERID");
    Form->SelectDataHandler()->GetData();
    EXPECT_EQ(Listed(All), (QStringList{"(All)", "Administrators", "Staff"}));
    EXPECT_EQ(Listed(Plain), (QStringList{"Administrators", "Staff"}));

    // A result list without an entry for the frame leaves its rows.
    TZOLTSelectDataResultList Foreign;
    // Only the type is set, not the DistinguishID. The type alone must not be enough for Plain to
    // take this empty result, or its list would be wiped.
    Foreign.Add()->SetDataID(QStringLiteral("GROUPS"));
    Plain->ProcessResultList(&Foreign);
    EXPECT_EQ(Listed(Plain), (QStringList{"Administrators", "Staff"}));
}

TEST_F(ZOLTSelectData, ANewRecordTakesTheOnlyRowOrTheAllEntryAnEditedOneKeepsItsKey) {
    TfrmLookups *Form = NewWindow();
    auto *Single = Form->Lookup<TIntFrame>(QStringLiteral("GROUPS"), "GROUPID");
    auto *All = Form->Lookup<TIntFrame>(QStringLiteral("Locations"), "LOCATIONID");
    All->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    QStringList Changes;
    // Both handlers write to one list, so it shows which frame changed and also in what order.
    Single->OnChange = [&](TObject *) { Changes << QStringLiteral("single"); };
    All->OnChange = [&](TObject *) { Changes << QStringLiteral("all"); };

    // The record has to be new before the results arrive, because the choice is made while a
    // result is processed.
    Form->cdsMain->Append();
    Form->SelectDataHandler()->GetData();
    // Two groups: nothing chosen for the plain frame; the all entry for the other.
    EXPECT_TRUE(Single->CheckIsNull());
    // The all entry is chosen even though there are several rows, unlike an ordinary row, which is
    // taken only if it stands alone.
    EXPECT_EQ(All->LookupKeyValue().AsInteger(), -1);
    EXPECT_TRUE(All->IsAllOrNoneSelected());
    EXPECT_EQ(All->cbxData->Text(), QStringLiteral("(All)"));
    // Called directly to have the menu's items brought up to date. The all entry is no record, so
    // it cannot be edited.
    All->popMenuPopup();
    EXPECT_FALSE(All->itmEdit->isEnabled());
    // The frame left without a choice did not report a change.
    EXPECT_EQ(Changes, QStringList{"all"});

    // Exactly one row on a new record: taken, OnChange fires.
    TZOLTSelectDataResultList One;
    // Built by hand with the frame's own DistinguishID, since the server would answer with two
    // groups and the rule needs one.
    TZOLTSelectDataResult *Result = One.Add();
    Result->SetDataID(QStringLiteral("GROUPS"));
    Result->SetDistinguishID(Single->DistinguishID);
    TZOLTIDNamePair *Pair = Result->DataList()->Add();
    Pair->SetID(QStringLiteral("2"));
    Pair->SetName(QStringLiteral("Staff"));
    Single->ProcessResultList(&One);
    EXPECT_EQ(Form->cdsMain->FieldByName(QStringLiteral("GROUPID"))->AsInteger(), 2);
    // One more entry, from the key taken for the new record.
    EXPECT_EQ(Changes, (QStringList{"all", "single"}));
    Single->popMenuPopup();
    EXPECT_TRUE(Single->itmEdit->isEnabled());

    // A record being edited keeps what it holds; only the list changes.
    Form->cdsMain->Post();
    Form->cdsMain->Edit();
    // The record holds 1 while the list about to be processed has only 2, so a key taken by
    // mistake would be seen at once.
    Form->cdsMain->FieldByName(QStringLiteral("GROUPID"))->SetValue(Variant(1));
    Single->ProcessResultList(&One);
    EXPECT_EQ(Form->cdsMain->FieldByName(QStringLiteral("GROUPID"))->AsInteger(), 1);
    EXPECT_EQ(Listed(Single), QStringList{"Staff"});
    EXPECT_EQ(Single->cbxData->Text(), QString()) << "1 is not listed any more";
}

TEST_F(ZOLTSelectData, AnUnboundFrameKeepsItsOwnKeyAndTakesTheUsersChoice) {
    TfrmLookups *Form = NewWindow();
    auto *Frame = TZOLTFrame::Create<TIntFrame>(Form, QStringLiteral("GROUPS"));
    // Set before the rows are fetched; the key 2 then shows as "Staff" as soon as they arrive.
    Frame->DefaultKeyValue = Variant(2);
    Form->SelectDataHandler()->GetData();
    EXPECT_EQ(Frame->cbxData->Text(), QStringLiteral("Staff"));
    // The row of the key shown, wherever the list's cursor stands.
    EXPECT_EQ(Frame->DataIDInteger(), 2);
    EXPECT_EQ(Frame->DataName(), QStringLiteral("Staff"));
    int Changes = 0;
    // Attached after the first fill, so only the user's choice is counted.
    Frame->OnChange = [&](TObject *) { ++Changes; };
    // Sends the combo box's signal for row 0, as a choice by the user would. Row 0 is
    // "Administrators", whose key is 1.
    Frame->cbxData->activated(0);
    EXPECT_EQ(Frame->LookupKeyValue().AsInteger(), 1);
    EXPECT_EQ(Frame->DataName(), QStringLiteral("Administrators"));
    EXPECT_EQ(Changes, 1);
}

TEST_F(ZOLTSelectData, AFrameWithoutAHandlerInItsOwnersIsRefused) {
    TComponent Owner;
    auto Frame = std::make_unique<TIntFrame>(&Owner, QStringLiteral("GROUPS"));
    try {
        // The owner is a bare component, so the search for a handler finds nothing. The frame was
        // built without Create so that this step can be tried by itself.
        Frame->AfterConstruction();
        FAIL() << "no handler";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("Could not find an IZOLTSelectDataHandler to handle select data"));
    }
}

// A manager over the groups whose current key the test sets.
class TfrmGroupChooser : public TfrmZOLTSearchExBase {
public:
    using TfrmZOLTSearchExBase::TfrmZOLTSearchExBase;
    // The key is whatever the test last put into Key, which lets one chooser stand for both a
    // listed and an unlisted choice.
    QString PKValue() override { return Key; }
    QString Key;

protected:
    // The test needs nothing from the manager but its key, so the remaining overrides do no work.
    void GetResults(bool) override {}
    void AutoDetectKeyField() override {}
    QAbstractItemView *OnNeedGrid() override { return nullptr; }
    TDataSource *OnNeedDataSource() override { return nullptr; }
    void ClearDataset() override {}
    void ClearParams() override {}
    void Add() override {}
    void Edit() override {}
    void Delete() override {}
};

TEST_F(ZOLTSelectData, AManagersChoiceMustBeListedAndGoesIntoTheRecord) {
    TfrmLookups *Form = NewWindow();
    auto *Frame = Form->Lookup<TIntFrame>(QStringLiteral("GROUPS"), "GROUPID");
    Form->SelectDataHandler()->GetData();
    Form->cdsMain->Append();
    // Posted so that the record is in browse state when the choice comes in.
    Form->cdsMain->Post();

    // Answers the message box the refusal brings up, which would otherwise wait for a user, and
    // keeps its text.
    TMessageBoxAnswerer Boxes({mrOk});
    // Not built further: only its key is asked for.
    auto *Chooser = new TfrmGroupChooser(FOwner.get());
    Chooser->Key = QStringLiteral("2");
    // The frame reports through this reference. It is still true from the listed key 2 when the
    // second check begins, so the false afterwards is the work of that check.
    bool Valid = true;
    Frame->ZOLTSearchCheckValidity(Chooser, Valid);
    EXPECT_TRUE(Valid);
    Chooser->Key = QStringLiteral("77");
    Frame->ZOLTSearchCheckValidity(Chooser, Valid);
    EXPECT_FALSE(Valid);
    // Exactly one box for two checks: the valid choice passed in silence.
    ASSERT_EQ(Boxes.Shown.size(), 1);
    EXPECT_TRUE(Boxes.Shown.first().startsWith(QStringLiteral("Invalid Choice|")));
    EXPECT_TRUE(Boxes.Shown.first().contains(
        QStringLiteral("|The selection you have made is not available in the selection dropdown, "
                       "so cannot be chosen.  If the entry")))
        << Boxes.Shown.first().toStdString();

    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    Frame->ZOLTSearchSelectResult(Chooser, Variant(2), true, Cancel);
    // The frame itself put the posted record into edit state before writing the key. It does not
    // post, so the user can still cancel.
    EXPECT_EQ(Form->cdsMain->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Form->cdsMain->FieldByName(QStringLiteral("GROUPID"))->AsInteger(), 2);
}

TEST_F(ZOLTSelectData, ADataChangeOfTheTypeBringsAnotherSessionsRow) {
    TfrmLookups *Form = NewWindow();
    auto *Frame = Form->Lookup<TIntFrame>(QStringLiteral("Locations"), "LOCATIONID");
    auto *Groups = Form->Lookup<TIntFrame>(QStringLiteral("GROUPS"), "GROUPID");
    Form->SelectDataHandler()->GetData();
    Form->cdsMain->Append();
    // The record holds location 1 before the lists change; the check further down shows that the
    // refetch leaves this key alone.
    Form->cdsMain->FieldByName(QStringLiteral("LOCATIONID"))->SetValue(Variant(1));
    Form->cdsMain->Post();
    const QStringList Before = Listed(Frame);
    ASSERT_FALSE(Before.isEmpty());

    // The server's changes reach the bus through a poller of the test's own, on a session of
    // its own, as the event director of the application would.
    TSession Poller(*Server);
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    // The channel comes before the message here, while SetCurrent takes them the other way round.
    Director.SetConnection(Poller.Channel, Poller.Message);
    Director.SetPollIntervalInMS(20);
    Director.AddDataTypeID(QStringLiteral("Locations"));
    // Active before the rows are added, so that the changes fall within what the poller watches.
    Director.SetActive(true);
    const int CallsBefore = Calls();
    Session->AddLocation(QStringLiteral("Lakeside Annex"));
    Session->AddLocation(QStringLiteral("Closed Branch"), true);
    // The wait runs the event loop, without which neither the polling timer nor the refetch would
    // get its turn.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Listed(Frame).contains(QStringLiteral("Lakeside Annex")); }, 10000))
        << "the next poll brought the data change";
    Director.SetActive(false);
    // At least one, not exactly one: the two additions may arrive with the same poll or with
    // separate ones.
    EXPECT_GE(Calls() - CallsBefore, 1);
    EXPECT_EQ(Listed(Groups).size(), 2) << "the frames of other types stay as they are";
    EXPECT_FALSE(Listed(Frame).contains(QStringLiteral("Closed Branch"))) << "inactive";
    EXPECT_EQ(Form->cdsMain->FieldByName(QStringLiteral("LOCATIONID"))->AsInteger(), 1);

    // The record's own inactive row is listed for it.
    TZOLTSelectDataRequestList Requests;
    // This request is made without a frame, to see the server's answer itself; the DistinguishID
    // can be any text.
    TZOLTSelectDataRequest *Request = Requests.Add();
    Request->SetDataID(QStringLiteral("Locations"));
    Request->SetDistinguishID(QStringLiteral("X"));
    Request->SetOptionalInclude(TZOLTSelectDataOptionalInclude::oiIncludeOther);
    auto Svc = CoZOLTSelectDataSvc::Create(Session->Message, Session->Channel);
    auto Plain = Svc->GetData(&Requests);
    // The ID of the closed branch is worked out from the count: with 3 locations before, the two
    // new ones get 4 and 5, and 3 + 2 is 5. This holds only while IDs run without gaps from 1 and
    // the first list shows every location.
    Request->SetAlwaysLoadID(QString::number(Before.size() + 2));
    // The same request again with only the extra ID changed, so any difference between the answers
    // comes from that ID.
    auto Always = Svc->GetData(&Requests);
    ASSERT_EQ(Plain->Count(), 1);
    ASSERT_EQ(Always->Count(), 1);
    const auto Names = [](TZOLTSelectDataResult *R) {
        QStringList Result;
        for (int i = 0; i < R->DataList()->Count(); ++i)
            Result << R->DataList()->GetItems(i)->Name();
        return Result;
    };
    // The extra "(Other)" row goes at the end, where "(All)" goes at the top.
    EXPECT_EQ(Names(Plain->GetItems(0)).last(), QStringLiteral("(Other)"));
    EXPECT_FALSE(Names(Plain->GetItems(0)).contains(QStringLiteral("Closed Branch")));
    EXPECT_TRUE(Names(Always->GetItems(0)).contains(QStringLiteral("Closed Branch")));
}

TEST_F(ZOLTSelectData, ARequestOfAnUnknownTypeGetsNoResult) {
    TZOLTSelectDataRequestList Requests;
    // The unknown type comes first on purpose of the check below: the single result belongs to the
    // second request, so results must be matched by their IDs and not by position.
    Requests.Add()->SetDataID(QStringLiteral("NOSUCHTYPE"));
    Requests.Add()->SetDataID(QStringLiteral("GROUPS"));
    auto Results =
        CoZOLTSelectDataSvc::Create(Session->Message, Session->Channel)->GetData(&Requests);
    ASSERT_EQ(Results->Count(), 1);
    EXPECT_EQ(Results->GetItems(0)->DataID(), QStringLiteral("GROUPS"));
}

TEST(ZOLTDataIDs, TheSharedListNamesOneRecordAndAPairMayBeRegisteredTwice) {
    TZOLTConstListStr &List = ZOLTDataIDsMasterList();
    EXPECT_EQ(List.GetItemName(QStringLiteral("Facilites")), QStringLiteral("Facility"));
    EXPECT_EQ(List.GetItemName(QStringLiteral("USER")), QStringLiteral("User"));
    const int Count = List.Count();
    {
        // A registrar adds its pair when constructed and takes it back when destroyed. The USER
        // pair is there already, so the two registrars raise the count by one only.
        TZOLTDataIDRegistrar Again(QStringLiteral("USER"), QStringLiteral("User"));
        TZOLTDataIDRegistrar New(QStringLiteral("TESTKIND"), QStringLiteral("Test Kind"));
        EXPECT_EQ(List.Count(), Count + 1);
        // Repeating the same pair is allowed, but a second name for a known ID is refused.
        EXPECT_THROW(ZOLTDataIDsAdd(QStringLiteral("USER"), QStringLiteral("Person")), Exception);
    }
    // The end of the block removed TESTKIND. USER stays, because its first registration still
    // holds after the repeated one is gone.
    EXPECT_EQ(List.Count(), Count);
    EXPECT_EQ(List.GetItemName(QStringLiteral("USER")), QStringLiteral("User"));
    EXPECT_EQ(List.GetItemIndexByID(QStringLiteral("TESTKIND")), -1);
}
