// A record kind against KVLocalServer, proved on the drop-down values: the manager lists the
// session user's values of one list type, an editor opened from it saves a change and the
// manager refreshes from the server's data-change event; an empty value gets the server's
// validation balloon at the value's edit and nothing is stored; the select frame lists the
// kind's rows; the kind's own server operations (its manager search, its delete behind the
// permission) answer as declared.

#include "ZOLTSearchTestSupport.h"

#include "LocalServerFixture.h"
#include "../../LocalServer/LocalServerLogin.h"
#include "WaitFor.h"

#include "uDropDownDataIncludeShared.h"
#include "uDropDownEditor.h"
#include "uDropDownManager.h"
#include "uDropDownSelectDataFrame.h"
#include "uKelvaRecordKind.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindSelectDataFrame.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDataIDs.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTEventDirector.h"
#include "uZOLTFrame.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPermissions.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"

#include "DA/DADataTable.h"
#include "DA/DADataStreamer.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RO/Proxy.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The chief-complaint list of the demo practice: the administrator's three values, and one of
// the front desk's.
const QString ComplaintTypeID = QStringLiteral("66405A629D4B4BFF9F7CB7149094C19F");
const QString HeadacheID = QStringLiteral("6A1F0C2B9D4E4F7A8B3C5D6E7F809101");
const QString SoreThroatID = QStringLiteral("6A1F0C2B9D4E4F7A8B3C5D6E7F809103");
// The value reads "Back pain". The last test deletes this row from the shared database, so tests
// that expect it have to run before that one.
const QString FrontDeskValueID = QStringLiteral("6A1F0C2B9D4E4F7A8B3C5D6E7F809105");
// A second list type, whose value for the administrator is "Recheck in two weeks". It shows that
// reads and refreshes of the complaint type leave other types out.
const QString FollowUpTypeID = QStringLiteral("54DBE30300314CE2AF8D337227A759E9");

// A session of its own on the server.
struct TSession : LocalServerLogin::TSession {
    using LocalServerLogin::TSession::TSession;
    // The proxy is built on this session's own message and channel, so a call runs as the user who
    // logged in here, not as the session set current in the service list.
    TInterfacePtr<IDropDownSvc> DropDownSvc() const {
        return CoDropDownSvc::Create(Message, Channel);
    }
};

// A second kind, declared here only: the demo locations, integer-keyed, with an active flag and
// a rule of the editor's own.
const TKelvaRecordKind &LocationKind() {
    // Built once, on the first call, and kept until the program ends, so the editor, the frame and
    // the permission entry all work from the same object.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Locations");
        K.DisplayName = QStringLiteral("Location");
        K.ServiceName = QStringLiteral("DemoDataSvc");
        K.KeyField = QStringLiteral("LOCATIONID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorTable = QStringLiteral("Locations");
        K.DatabaseTable = QStringLiteral("LOCATIONS");
        // Each entry gives name, type, size and caption. The size becomes the edit's length limit,
        // 60 for the name, and a field with an empty caption such as LOCATIONINACTIVE gets no
        // edit.
        K.EditorFields = {
            {QStringLiteral("LOCATIONID"), TFieldType::ftAutoInc, 0, {}},
            {QStringLiteral("LOCATIONNAME"), TFieldType::ftString, 60, QStringLiteral("&Name")},
            {QStringLiteral("LOCATIONINACTIVE"), TFieldType::ftString, 1, {}},
            {QStringLiteral("CITY"), TFieldType::ftString, 30, QStringLiteral("&City")}};
        K.Rules = {TKelvaRecordKindRule::Required(QStringLiteral("LOCATIONNAME"),
                                                  QStringLiteral("A location needs a name."))};
        // The flag works in reverse of what the member's name suggests: 'T' marks a location as
        // inactive and takes it out of the select list.
        K.ActiveField = QStringLiteral("LOCATIONINACTIVE");
        return K;
    }();
    return Kind;
}

class TfrmTestLocationEditor final : public TfrmKelvaRecordKindEditor {
public:
    explicit TfrmTestLocationEditor(TComponent *AOwner)
        : TfrmKelvaRecordKindEditor(AOwner, LocationKind()) {}
};

class TTestLocationFrame final : public TKelvaRecordKindSelectDataFrame {
public:
    explicit TTestLocationFrame(TComponent *AOwner)
        : TKelvaRecordKindSelectDataFrame(AOwner, LocationKind()) {}
};

// A window with a select-data handler holding one lookup of each kind.
class TfrmLookupHost : public TfrmZOLTDBForm {
public:
    explicit TfrmLookupHost(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        Frame = new TDropDownSelectDataFrame(this);
        Frame->SetParent(this);
        // The frame is made with plain new, so AfterConstruction is called by hand, and only after
        // the parent is set. The other frames made this way follow the same order.
        Frame->AfterConstruction();
        Locations = new TTestLocationFrame(this);
        Locations->SetParent(this);
        Locations->AfterConstruction();
    }
    TDropDownSelectDataFrame *Frame = nullptr;
    TTestLocationFrame *Locations = nullptr;
};

// Notes the related data IDs of the data-change messages on the bus.
class TRelatedNotes : public TZOLTFrame {
public:
    using TZOLTFrame::TZOLTFrame;
    // The base class handles the message first. The cast then passes over messages that are not
    // data changes, and the pairs are appended in order of arrival with repeats kept, so a second
    // event for one save would show up in the list.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override {
        TZOLTFrame::HandMessageEx(Sender, Msg);
        if (auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg))
            for (int i = 0; i < Change->RelatedDataIDList().Count(); ++i)
                Related << qMakePair(Change->RelatedDataIDList().Items(i)->DataID,
                                     Change->RelatedDataIDList().Items(i)->ID);
    }
    // Pairs of data ID and record ID, such as DROPDOWNTYPE with the key of the changed list type.
    QList<QPair<QString, QString>> Related;
};

class ZOLTRecordKindEndToEnd : public ZOLTSearchTest {
protected:
    // One server and one administrator session serve the whole suite. What a test stores stays in
    // the database for the tests after it: "Headache" is "Migraine" once the manager test has run,
    // and added complaint values remain.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture;
        Admin = new TSession(*Server, QStringLiteral("admin"),
                             LocalServerLogin::AdministratorPassword(*Server));
    }
    static void TearDownTestSuite() {
        // The session goes before the server it is connected to.
        delete Admin;
        delete Server;
    }
    void SetUp() override {
        ZOLTSearchTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test works on a session
        // that did not log in.
        ASSERT_TRUE(Admin->LoggedIn);
        // Makes the administrator's session the one the client's windows and frames use for their
        // server calls.
        ZOLTServiceList()->SetCurrent(Admin->Message, Admin->Channel);
        // 0xF is 15, the same four bits the permission list holds as the kind's default.
        Login().Values[DropDownDataIncludeShared::DataID()] = 0xF;
        Login().Values[LocationKind().DataID] = 0xF;
        // The client's login is the administrator's session: new values are his.
        Login().UserID = 1;
    }
    void TearDown() override {
        // The base class cleans up while the administrator's session is still current; the service
        // list lets go of it afterwards.
        ZOLTSearchTest::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // Reads the database file directly instead of asking the server or a client dataset, so it
    // shows what was really stored. "(none)" means that no row has the key.
    static QString StoredValue(const QString &ID) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        const QStringList Rows = File.Rows(
            QStringLiteral("SELECT DROPDOWNVALUE FROM DropDown WHERE DROPDOWNID = '%1'").arg(ID));
        return Rows.isEmpty() ? QStringLiteral("(none)") : Rows.first();
    }

    // The select-data calls the server has logged so far.
    static int SelectDataCalls() {
        // The count runs from the server's start and takes log lines that name both the service
        // and the method. A test therefore reads it before and after a step and compares the
        // difference.
        int Count = 0;
        for (const QString &Line : Server->ErrorOutput().split(QLatin1Char('\n')))
            if (Line.contains(QLatin1String("SelectDataSvc")) &&
                Line.contains(QLatin1String("GetData")))
                ++Count;
        return Count;
    }

    static inline LocalServerFixture *Server = nullptr;
    static inline TSession *Admin = nullptr;
};

TEST_F(ZOLTRecordKindEndToEnd, TheKindIsRegisteredUnderItsDataID) {
    const TKelvaRecordKind &Kind = DropDownRecordKind();
    EXPECT_EQ(Kind.DataID, QStringLiteral("DROPDOWN"));
    EXPECT_EQ(Kind.DataName(false), QStringLiteral("dropdown value"));
    // The key is given in lower case although the kind's DataID is upper case, so the lookup has
    // to ignore case.
    EXPECT_TRUE(ZOLTEditors()->FindEditorClass(QStringLiteral("dropdown")));
    EXPECT_TRUE(ZOLTManagers()->FindManagerClass(QStringLiteral("DROPDOWN")));
    TZOLTDataListItem *Permission = ZOLTPermissionsMasterList()->LookUp(QStringLiteral("DROPDOWN"));
    ASSERT_TRUE(Permission);
    // 15 is 1 + 2 + 4 + 8, every one of the four rights. The last test stores 7 instead, which
    // leaves out the 8, and deleting is then refused.
    EXPECT_EQ(Permission->AsInteger(), 15);
    EXPECT_EQ(ZOLTDataIDsMasterList().GetItemName(QStringLiteral("DROPDOWN")),
              QStringLiteral("Dropdown Value"));
    EXPECT_EQ(ZOLTDataIDsMasterList().GetItemName(QStringLiteral("DROPDOWNTYPE")),
              QStringLiteral("Dropdown Type"));
}

TEST_F(ZOLTRecordKindEndToEnd, AnEditorFromTheManagerSavesAndTheManagerRefreshesFromTheEvent) {
    // The server's changes of the kind reach the bus through a poller of the test's own.
    TZOLTEventDirector Director;
    // The director gets its connection, interval and data type before it is switched on. It polls
    // every 20 ms, so the event arrives well within the wait further down.
    Director.SetConnection(Admin->Channel, Admin->Message);
    Director.SetPollIntervalInMS(20);
    Director.AddDataTypeID(DropDownDataIncludeShared::DataID());
    Director.SetActive(true);

    // The 200 is the size of the value field, which the manager hands on to the editors it opens.
    ManageDropdownDataMDI(ComplaintTypeID, 200, Main);
    auto *Manager = Last<TfrmDropdownManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Dropdown Data Manager"));
    ASSERT_EQ(Manager->grdSearch->ColumnCount(), 1);
    EXPECT_EQ(Manager->grdSearch->Columns(0)->Caption(), QStringLiteral("Description"));
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("DROPDOWNVALUE")),
              (QStringList{"Annual physical", "Headache", "Sore throat"}))
        << "the session user's values of the type, by value";

    // The second call asks for another type and a size of 50, but the open manager keeps what it
    // was first given: the editor opened below still has a limit of 200.
    ManageDropdownDataMDI(QStringLiteral("another type"), 50, Main);
    EXPECT_EQ(Last<TfrmDropdownManager>(), Manager) << "one manager, brought to front";

    // The manager is examined again after the editor has saved, so it has to stay open when the
    // editor is opened from it.
    Manager->itmLeaveOpen->setChecked(true);
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("DROPDOWNID"), Variant(HeadacheID)));
    Manager->itmEdit->trigger();
    auto *Editor = Last<TfrmDropDownEditor>();
    ASSERT_TRUE(Editor);
    QPointer<TfrmDropDownEditor> EditorGuard(Editor);
    EXPECT_EQ(Editor->PKValue(), HeadacheID);
    ASSERT_TRUE(Editor->edtValue);
    EXPECT_EQ(Editor->edtValue->Text(), QStringLiteral("Headache"));
    EXPECT_EQ(Editor->edtValue->maxLength(), 200) << "the manager's field size";

    // The record has to be in edit state before a field can be set.
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("DROPDOWNVALUE"))
        ->SetAsString(QStringLiteral("Migraine"));
    EXPECT_TRUE(Editor->Save(true, false, true));
    // Checked before the wait, so a failure to store can be told apart from a failure to refresh.
    EXPECT_EQ(StoredValue(HeadacheID), QStringLiteral("Migraine"));

    // The refresh comes from a polled event and not from Save itself, so the test waits until the
    // manager's dataset shows the new value.
    EXPECT_TRUE(WaitFor([&] {
        return FieldValues(Manager->dtSearch, QStringLiteral("DROPDOWNVALUE")).contains("Migraine");
    })) << "the data-change event searched again";
    // Still three rows: the changed record has replaced its old entry, and "Migraine" stands in
    // order between the other two.
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("DROPDOWNVALUE")),
              (QStringList{"Annual physical", "Migraine", "Sore throat"}));
    Director.SetActive(false);
}

TEST_F(ZOLTRecordKindEndToEnd, AValuesChangeNamesItsListTypeAndOnlyThatTypesLookupReadsAgain) {
    auto *Host = TfrmZOLTForm::Create<TfrmLookupHost>(&Application());
    // Deletes the host at the end of the test, together with the frames it owns. It is declared
    // before the director, so the director is destroyed first.
    std::unique_ptr<TfrmLookupHost> Hold(Host);
    Host->Frame->SetDropDownTypeID(ComplaintTypeID);
    // A third frame on the same host, set to the other list type. One GetData of the handler fills
    // it along with the host's own frames.
    auto *FollowUp = new TDropDownSelectDataFrame(Host);
    FollowUp->SetParent(Host);
    FollowUp->AfterConstruction();
    FollowUp->SetDropDownTypeID(FollowUpTypeID);
    Host->SelectDataHandler()->GetData();
    EXPECT_EQ(FieldValues(FollowUp->cdsData, QStringLiteral("DATANAME")),
              QStringList{"Recheck in two weeks"});

    // The polling has a session of its own here, apart from the administrator's session that saves
    // the new value.
    TSession Poller(*Server, QStringLiteral("admin"),
                    LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    Director.SetConnection(Poller.Channel, Poller.Message);
    Director.SetPollIntervalInMS(20);
    Director.AddDataTypeID(DropDownDataIncludeShared::DataID());
    auto *Notes = TZOLTFrame::Create<TRelatedNotes>(Host);
    const QList<QPair<QString, QString>> &Related = Notes->Related;
    Director.SetActive(true);
    // Read after the first load, so the calls that filled the frames are not counted.
    const int Before = SelectDataCalls();
    ASSERT_TRUE(AddDropDownMDI(ComplaintTypeID, QStringLiteral("Earache"), 50, Main));
    auto *Editor = Last<TfrmDropDownEditor>();
    ASSERT_TRUE(Editor);
    // No call of Edit is needed: the new record is already being inserted, with "Earache" filled
    // in from the arguments.
    ASSERT_TRUE(Editor->Save(true, false, true));
    EXPECT_TRUE(WaitFor([&] {
        return FieldValues(Host->Frame->cdsData, QStringLiteral("DATANAME")).contains("Earache");
    }));
    // The checks below prove that something did not happen, so they need time for it to show. 300
    // ms is about fifteen polls at 20 ms, enough for a second event or a late read to appear.
    QTest::qWait(300);
    Director.SetActive(false);
    // One pair from one save, and it names the list type instead of the new value's own key. That
    // is how a lookup can tell whether its list is concerned.
    EXPECT_EQ(Related, (QList<QPair<QString, QString>>{{"DROPDOWNTYPE", ComplaintTypeID}}));
    EXPECT_EQ(SelectDataCalls() - Before, 1) << "the follow-up list is not read again";
    EXPECT_EQ(FieldValues(FollowUp->cdsData, QStringLiteral("DATANAME")),
              QStringList{"Recheck in two weeks"});
}

TEST_F(ZOLTRecordKindEndToEnd, AnEmptyValueGetsTheServersBalloonAtItsEditAndIsNotStored) {
    ASSERT_TRUE(AddDropDownMDI(ComplaintTypeID, QString(), 50, Main));
    auto *Editor = Last<TfrmDropDownEditor>();
    ASSERT_TRUE(Editor);
    // The key exists before the first save. It is kept here so that the database can be asked for
    // the same record after the refused save and after the successful one.
    const QString NewID = Editor->PKValue();
    // A GUID has 16 bytes, which makes 32 hexadecimal digits without dashes or braces.
    EXPECT_EQ(NewID.size(), 32) << "a new GUID key";
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("DROPDOWNTYPEID"))->AsString(),
              ComplaintTypeID);
    EXPECT_EQ(Editor->edtValue->maxLength(), 50);

    EXPECT_FALSE(Editor->Save(false, false, true));
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryCaption(), QStringLiteral("Problem"));
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(), QStringLiteral("Value is required"));
    // The map leads from a table and field name to the control that shows the field.
    TZOLTEditorFieldControlMap *Map = Editor->FieldToControlMapList()->Find(
        QStringLiteral("DropDownEditor"), QStringLiteral("DROPDOWNVALUE"));
    ASSERT_TRUE(Map);
    EXPECT_EQ(Map->Control, Editor->edtValue) << "the balloon's control";
    EXPECT_TRUE(Editor->Modified()) << "the window stays open with the changes";
    EXPECT_EQ(StoredValue(NewID), QStringLiteral("(none)"));

    // Filled in, the same record is stored under its new key.
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("DROPDOWNVALUE"))
        ->SetAsString(QStringLiteral("Dizziness"));
    EXPECT_TRUE(Editor->Save(true, false, true));
    // The refused save left the key as it was; a record stored under a new key would still give
    // "(none)" here.
    EXPECT_EQ(StoredValue(NewID), QStringLiteral("Dizziness"));
}

TEST_F(ZOLTRecordKindEndToEnd, AValueIsStoredOnlyForTheSessionsOwnUser) {
    ASSERT_TRUE(AddDropDownMDI(ComplaintTypeID, QStringLiteral("Vertigo"), 50, Main));
    auto *Editor = Last<TfrmDropDownEditor>();
    ASSERT_TRUE(Editor);
    const QString NewID = Editor->PKValue();
    // Another user's key, as a client could send it.
    Editor->tblMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(10);
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_EQ(StoredValue(NewID), QStringLiteral("(none)"));
    // After the refused save the record is put back into edit state before the user is corrected.
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(1);
    EXPECT_TRUE(Editor->Save(true, false, true));
    EXPECT_EQ(StoredValue(NewID), QStringLiteral("Vertigo"));
}

TEST_F(ZOLTRecordKindEndToEnd, TheKindsRulesAreCheckedAtTheirControlsBeforeTheServerIsAsked) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTestLocationEditor>(&Application());
    // The key is passed as text although the kind's key is an integer.
    ASSERT_TRUE(Editor->EditByPrimaryKey(QStringLiteral("2"), Main));
    TDBEdit *Name = Editor->EditOf(QStringLiteral("LOCATIONNAME"));
    ASSERT_TRUE(Name);
    EXPECT_EQ(Name->Text(), QStringLiteral("North Clinic"));
    EXPECT_EQ(Name->maxLength(), 60);
    EXPECT_TRUE(Editor->EditOf(QStringLiteral("CITY")));
    EXPECT_FALSE(Editor->EditOf(QStringLiteral("LOCATIONINACTIVE"))) << "no caption, no edit";

    Editor->tblMain->Edit();
    // Two blanks, not an empty string: the required rule has to treat blank text as missing.
    Editor->tblMain->FieldByName(QStringLiteral("LOCATIONNAME"))->SetAsString(QStringLiteral("  "));
    EXPECT_FALSE(Editor->Save(false, false, true));
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("A location needs a name."));
    LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
    EXPECT_EQ(File.Rows(QStringLiteral("SELECT LOCATIONNAME FROM LOCATIONS WHERE LOCATIONID = 2")),
              QStringList{"North Clinic"});
    // Drops the pending change, so no modified editor is left over when the test is torn down.
    Editor->Cancel(true);
}

TEST_F(ZOLTRecordKindEndToEnd, TheSelectFrameListsTheKindsRows) {
    LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
    // Written straight to the database before the frames load, so the location list is read with
    // location 2 already inactive.
    File.Exec(QStringLiteral("UPDATE LOCATIONS SET LOCATIONINACTIVE = 'T' WHERE LOCATIONID = 2"));
    auto *Host = TfrmZOLTForm::Create<TfrmLookupHost>(&Application());
    std::unique_ptr<TfrmLookupHost> Hold(Host);
    EXPECT_EQ(Host->Frame->DataID(), QStringLiteral("DROPDOWN"));
    EXPECT_FALSE(Host->Frame->IsInteger());
    Host->SelectDataHandler()->GetData();
    EXPECT_EQ(FieldValues(Host->Frame->cdsData, QStringLiteral("DATANAME")), QStringList())
        << "no list type, no values";
    // Setting the type is followed by another GetData, since the list loaded before was requested
    // without a type.
    Host->Frame->SetDropDownTypeID(ComplaintTypeID);
    Host->SelectDataHandler()->GetData();
    const QStringList Names = FieldValues(Host->Frame->cdsData, QStringLiteral("DATANAME"));
    // Looked for by name instead of comparing the whole list, because earlier tests add and rename
    // values of this type in the same database.
    EXPECT_TRUE(Names.contains(QStringLiteral("Sore throat"))) << Names.join(u'|').toStdString();
    EXPECT_FALSE(Names.contains(QStringLiteral("Recheck in two weeks"))) << "another type's";
    EXPECT_FALSE(Names.contains(QStringLiteral("Back pain"))) << "another user's value";
    QStringList Sorted = Names;
    Sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(Names, Sorted) << "by value";
    EXPECT_EQ(Host->Frame->GetNameByID(SoreThroatID), QStringLiteral("Sore throat"));

    // The front desk asking for the same type sees only its own value.
    TSession FrontDesk(*Server, QStringLiteral("frontdesk"),
                       LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    TZOLTSelectDataRequestList Requests;
    TZOLTSelectDataRequest *Request = Requests.Add();
    Request->SetDataID(QStringLiteral("DROPDOWN"));
    // The request carries the list type but no user, so the server has to take the user from the
    // session.
    Request->SetCustomData(QStringLiteral("TYPE=") + ComplaintTypeID);
    const auto Results =
        CoZOLTSelectDataSvc::Create(FrontDesk.Message, FrontDesk.Channel)->GetData(&Requests);
    ASSERT_EQ(Results->Count(), 1);
    ASSERT_EQ(Results->GetItems(0)->DataList()->Count(), 1);
    EXPECT_EQ(Results->GetItems(0)->DataList()->GetItems(0)->Name(), QStringLiteral("Back pain"));

    // A kind with an active flag lists its active rows only.
    EXPECT_TRUE(Host->Locations->IsInteger());
    // "North Clinic" is location 2, made inactive at the start of this test, so "Main Location" is
    // left.
    EXPECT_EQ(FieldValues(Host->Locations->cdsData, QStringLiteral("DATANAME")),
              (QStringList{"Main Location"}));
    // Puts the flag back, because the database is shared with the other tests.
    File.Exec(QStringLiteral("UPDATE LOCATIONS SET LOCATIONINACTIVE = 'F' WHERE LOCATIONID = 2"));
}

TEST_F(ZOLTRecordKindEndToEnd, TheKindsOwnServerOperations) {
    TSession FrontDesk(*Server, QStringLiteral("frontdesk"),
                       LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);

    // The manager search answers the caller's own values, whatever the caller asks.
    TDropDownManagerSearch Search;
    Search.SetDropDownTypeID(ComplaintTypeID);
    const std::unique_ptr<TROBinaryMemoryStream> Stream =
        FrontDesk.DropDownSvc()->DropDownManager(&Search);
    // The answer is a binary stream that can hold datasets by name; the reader picks out the one
    // called DropDownManager.
    const TDAStreamedDataset Rows =
        TDAStreamReader(Stream->Bytes()).ReadDataset(QStringLiteral("DropDownManager"));
    ASSERT_EQ(Rows.Rows.size(), 1u);
    EXPECT_EQ(VarToStr(Rows.Rows[0][1]), QStringLiteral("Back pain"));

    // The staff hold the kind's permission by its default: the front desk deletes a value of
    // its own.
    FrontDesk.DropDownSvc()->DeleteDropDown(FrontDeskValueID);
    EXPECT_EQ(StoredValue(FrontDeskValueID), QStringLiteral("(none)"));
    // The call returns without an exception even though nothing is deleted, so the database has to
    // be asked whether the row is still there.
    FrontDesk.DropDownSvc()->DeleteDropDown(HeadacheID);
    // Compared with "(none)" and not with the text, because the manager test may already have
    // renamed the value.
    EXPECT_NE(StoredValue(HeadacheID), QStringLiteral("(none)")) << "another user's value stays";

    // Without the delete right the server refuses.
    LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
    // Overrides the default for group 2. The front desk's session is already logged in and the
    // next call is refused, so the change works without a new login.
    File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                             "PermissionValue) VALUES (2, 'DROPDOWN', 7)"));
    // Raised gives the exception as text, and the part before the first colon is its class name.
    EXPECT_EQ(LocalServerLogin::Raised([&] {
                  FrontDesk.DropDownSvc()->DeleteDropDown(HeadacheID);
              }).section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    EXPECT_NE(StoredValue(HeadacheID), QStringLiteral("(none)"));
    // Removes the override, so the group falls back to the default rights.
    File.Exec(QStringLiteral(
        "DELETE FROM GroupPermissions WHERE GroupID = 2 AND PermissionKey = 'DROPDOWN'"));
}

} // namespace
