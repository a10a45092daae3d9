// Managers against KVLocalServer: a Data Abstract manager over the demo locations searches,
// lists, opens a record through the editor registry and hands chosen keys over in select mode;
// typed quotes, wildcards and semicolons are found literally; the server's refusal of criteria
// shows at the criteria; a query manager reads through the legacy data service.

#include "ZOLTSearchTestSupport.h"

#include "LocalServerFixture.h"
#include "DemoLocations.h"
#include "LocalServerSession.h"

#include "ExceptionText.h"

#include "uKelvaSearchExGridDA.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTSearchExGrid.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageInclude.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DBClient.h"
#include "RO/Proxy.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Ties the parts together: the editor and the manager are registered under this ID, the manager
// returns it from NeedDataID, and the view right and the change message use it too.
const QString LocationsDataID = QStringLiteral("3C5D7E9F1A2B4C6D8E0F1A3B5C7D9E1F");

// The records the editor registry opened, by key.
QStringList &OpenedRecords() {
    // A local static is built at first use, so the list exists whenever an editor asks for it. It
    // lives on across tests, which is why SetUp clears it.
    static QStringList List;
    return List;
}

// Notes which record it was asked to open and loads nothing, so a test can see what the registry
// passed on.
class TfrmLocationEditor : public TfrmZOLTEditorBase {
public:
    explicit TfrmLocationEditor(TComponent *AOwner)
        : TfrmZOLTEditorBase(AOwner) {}

    bool EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm) override {
        // Stored before Edit is called, so that PKValue already answers with the key while the
        // editor opens.
        FPK = aPKValue;
        OpenedRecords() << aPKValue;
        return Edit(aParentForm);
    }
    QString PKValue() override { return FPK; }
    void NewRecord() override { OpenedRecords() << QStringLiteral("new"); }

private:
    QString FPK;
};

// Registers during static initialisation, before a test runs. Objects in one file are initialised
// from top to bottom, so LocationsDataID has to stand above this one.
TZOLTEditorRegistrar LocationEditorRegistrar(LocationsDataID, EditorClassOf<TfrmLocationEditor>());

// The demo practice's locations: name contains, city contains, state equal, all upper-cased.
class TfrmLocationManager : public TfrmKelvaSearchExGridDA {
public:
    explicit TfrmLocationManager(TComponent *AOwner)
        : TfrmKelvaSearchExGridDA(AOwner) {
        DataSvc->SetServiceName(QStringLiteral("DemoDataSvc"));
        dtSearch->SetLogicalName(QStringLiteral("Locations"));
        TFieldDef &Key =
            dtSearch->FieldDefs().Add(QStringLiteral("LOCATIONID"), TFieldType::ftAutoInc);
        // KeyField is not set in this class; the form finds it by this flag, as the first test
        // checks.
        Key.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
        dtSearch->FieldDefs().Add(QStringLiteral("LOCATIONNAME"), TFieldType::ftString, 60);
        dtSearch->FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftString, 30);
        dtSearch->FieldDefs().Add(QStringLiteral("STATE"), TFieldType::ftString, 2);
        for (const char *Field : {"LOCATIONID", "LOCATIONNAME", "CITY", "STATE"})
            grdSearch->CreateColumn(QLatin1String(Field));
        rowName = AddCriterion(QStringLiteral("Name"));
        rowCity = AddCriterion(QStringLiteral("City"));
        rowState = AddCriterion(QStringLiteral("State"));
    }

    TInspectorTextRow *rowName;
    TInspectorTextRow *rowCity;
    TInspectorTextRow *rowState;
    // A criterion of the manager's own that the server does not take.
    QString ExtraMacro;

protected:
    QString NeedDataID() override { return LocationsDataID; }
    QString NeedDataName(bool Capitalised) override {
        return Capitalised ? QStringLiteral("Location") : QStringLiteral("location");
    }
    // Adds one expression per criterion and joins them. A row left empty does not restrict the
    // result, so a search by city alone works although the state is compared for equality.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override {
        if (!ShowAll) {
            // The last two arguments ask for upper-casing and for a match anywhere in the text.
            // The state passes false for the second, so "il" finds IL but a part of a state would
            // find nothing.
            ExpList.AddStringExp(WhereBuilder, QStringLiteral("L"), QStringLiteral("LOCATIONNAME"),
                                 60, rowName->Text(), true, true);
            ExpList.AddStringExp(WhereBuilder, QStringLiteral("CITY"), 30, rowCity->Text(), true,
                                 true);
            ExpList.AddStringExp(WhereBuilder, QStringLiteral("STATE"), 2, rowState->Text(), true,
                                 false);
            // Builds a comparison of the macro with a constant. It goes to the server like the
            // other criteria, so the refusal comes from there and not from the form.
            if (!ExtraMacro.isEmpty())
                ExpList.AddToList(WhereBuilder.NewBinaryExpression(
                    WhereBuilder.NewMacro(ExtraMacro),
                    WhereBuilder.NewConstant(QStringLiteral("x")), TDABinaryOperator::dboEqual));
        }
        // Also runs for Show All, where the list is empty; the empty expression then takes the
        // place of the criteria of an earlier search.
        WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
    }
    void ClearParams() override {
        for (TInspectorTextRow *Row : {rowName, rowCity, rowState})
            Row->SetText(QString());
    }

private:
    TInspectorTextRow *AddCriterion(const QString &Caption) {
        auto *Row = insSearch->AddRow<TInspectorTextRow>();
        Row->SetCaption(Caption);
        return Row;
    }
};

// Lets ZOLTManagers() create this form from the data ID alone, for Manage as well as for Select.
TZOLTManagerRegistrar LocationManagerRegistrar(LocationsDataID,
                                               SearchExClassOf<TfrmLocationManager>());

// The same locations through an SQL statement, the name criterion bound as a parameter.
class TfrmLocationQueryManager : public TfrmZOLTSearchExGrid {
public:
    explicit TfrmLocationQueryManager(TComponent *AOwner)
        : TfrmZOLTSearchExGrid(AOwner) {
        // Set by hand, since this form declares no fields whose key flag could supply it.
        KeyField = QStringLiteral("LOCATIONID");
        grdSearch->CreateColumn(QStringLiteral("LOCATIONID"));
        grdSearch->CreateColumn(QStringLiteral("LOCATIONNAME"));
        rowName = insSearch->AddRow<TInspectorTextRow>();
    }
    // The connection name has to be set while the form is being created; the last test shows that
    // a form without one is refused.
    void FormCreate(TObject *Sender) override {
        TfrmZOLTSearchExGrid::FormCreate(Sender);
        SetConnectionName(QStringLiteral("DBMain"));
    }

    TInspectorTextRow *rowName;
    // Gets one entry each time the statement is built, so it shows both the mode and the number of
    // the searches.
    QStringList ShowAllSeen;

protected:
    // The order of the lines matters, as together they form one statement: WHERE goes between the
    // SELECT and the ORDER BY and is left out for Show All.
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override {
        ShowAllSeen << (ShowAll ? QStringLiteral("all") : QStringLiteral("criteria"));
        SQL.Add(QStringLiteral("SELECT LOCATIONID, LOCATIONNAME FROM LOCATIONS"));
        if (!ShowAll)
            SQL.Add(QStringLiteral("WHERE UPPER(LOCATIONNAME) LIKE :NAME ESCAPE '\\'"));
        SQL.Add(QStringLiteral("ORDER BY LOCATIONID"));
    }
    // Tests the same flag as FillSQLStringList, because the parameter NAME exists only if the
    // WHERE line was added.
    void FillSQLParams(bool ShowAll) override {
        // The typed text is upper-cased to match UPPER(LOCATIONNAME), and its own wildcards are
        // escaped with the backslash named in the ESCAPE clause. The outer percent signs remain
        // wildcards: 100% is bound as %100\%%.
        if (!ShowAll)
            qrySearch->ParamByName(QStringLiteral("NAME"))
                ->SetAsString(QLatin1Char('%') + DAWhereLikeLiteral(rowName->Text().toUpper()) +
                              QLatin1Char('%'));
    }
    void ClearParams() override { rowName->SetText(QString()); }
    void Add() override {}
    void Edit() override {}
    void Delete() override {}
};

// The demo locations the tests add to the two of a new database.
const char *const ExtraLocations[][2] = {
    {"O'Brien; Clinic", "Shelbyville"}, {"100% Care", "Capital City"},
    {"100 Care", "Capital City"},       {"Care_Plus", "Ogdenville"},
    {"CareXPlus", "Ogdenville"},        {"x'); DROP TABLE LOCATIONS; --", "Nowhere"},
};

class ZOLTSearchEndToEnd : public ZOLTSearchTest {
protected:
    // Server, session and database are shared by all tests of the suite, so a change one test
    // makes to the data is seen by the tests that run after it.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture;
        // The session is built on the running server, so it is created second and deleted first.
        Session = new LocalServerLogin::TSession(*Server);
        // Nothing below can work without a login; a failed ASSERT leaves this function before the
        // rows are added.
        ASSERT_TRUE(Session->LoggedIn);

        // The demo rows, through the data service's own update path.
        TDemoLocations Locations(Session->Message, Session->Channel);
        TDAMemDataTable &Table = Locations.Table;
        Table.Open();
        for (const auto &[Name, City] : ExtraLocations) {
            Table.Append();
            Table.FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(QString::fromUtf8(Name));
            Table.FieldByName(QStringLiteral("LOCATIONINACTIVE"))->SetValue(QStringLiteral("F"));
            Table.FieldByName(QStringLiteral("CITY"))->SetValue(QString::fromUtf8(City));
            Table.Post();
        }
        // Up to this point the new rows exist only in the memory table; this call sends them to
        // the server together.
        Table.ApplyUpdates();
    }
    static void TearDownTestSuite() {
        delete Session;
        delete Server;
    }
    void SetUp() override {
        ZOLTSearchTest::SetUp();
        // Gives the forms the session of the suite, so that they need no login of their own. It
        // follows the base SetUp and is undone in TearDown.
        ZOLTServiceList()->SetCurrent(Session->Message, Session->Channel);
        OpenedRecords().clear();
        // The view right of the locations is the data ID's.
        Login().Values[LocationsDataID] = 0xF;
    }
    void TearDown() override {
        ZOLTSearchTest::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // The names of the listed rows, in the dataset's order.
    static QStringList Names(TDataSet *Data) {
        QStringList Result;
        if (!Data->Active())
            return Result;
        const TBookmark Back = Data->GetBookmark();
        for (Data->First(); !Data->Eof(); Data->Next())
            Result << Data->FieldByName(QStringLiteral("LOCATIONNAME"))->AsString();
        Data->GotoBookmark(Back);
        return Result;
    }
    // Counts through a form of its own, so the form under test keeps its rows and criteria. The
    // count is read before the form is deleted, because dtSearch goes with it.
    static int LocationCount() {
        auto *Form = TfrmZOLTForm::Create<TfrmLocationManager>(&Application());
        Form->itmShowAllClick(Form->itmShowAll);
        const int Count = Form->dtSearch->RecordCount();
        delete Form;
        return Count;
    }
    // Makes the record with this key the current row, which is the one that Edit and a single
    // selection act on.
    static void Focus(TfrmLocationManager *Form, int ID) {
        ASSERT_TRUE(Form->dtSearch->Locate(QStringLiteral("LOCATIONID"), Variant(ID)));
    }

    static inline LocalServerFixture *Server = nullptr;
    static inline LocalServerLogin::TSession *Session = nullptr;
};

TEST_F(ZOLTSearchEndToEnd, AManagerSearchesListsAndOpensTheChosenRecordByDataID) {
    ZOLTManagers()->Manage(LocationsDataID, Main);
    // The registry creates the form itself, so the test has to look it up afterwards.
    TfrmLocationManager *Form = Last<TfrmLocationManager>();
    ASSERT_TRUE(Form);
    QPointer<TfrmLocationManager> Guard(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Location"));
    EXPECT_EQ(Form->KeyField, QStringLiteral("LOCATIONID")) << "found by its key flag";
    EXPECT_FALSE(Form->dtSearch->Active()) << "Manage opens cleared";

    Form->rowCity->SetText(QStringLiteral("spring"));
    Form->itmSearch->trigger();
    EXPECT_EQ(Names(Form->dtSearch), (QStringList{"Main Location", "North Clinic"}));
    EXPECT_EQ(Form->pnlResultCount->text(), QStringLiteral("2 result(s)"));

    Form->rowCity->SetText(QStringLiteral("spring"));
    // Criteria are combined with AND: "spring" alone lists two locations, and "north" leaves one
    // of them.
    Form->rowName->SetText(QStringLiteral("north"));
    Form->itmSearch->trigger();
    EXPECT_EQ(Names(Form->dtSearch), QStringList{"North Clinic"});

    Form->itmShowAll->trigger();
    EXPECT_TRUE(Form->dtSearch->DynamicWhere().IsEmpty()) << "Show All sends no criteria";
    // The two rows of a new database plus the six added ones make 8.
    EXPECT_EQ(Form->dtSearch->RecordCount(), 2 + int(std::size(ExtraLocations)));

    Focus(Form, 2);
    Form->itmEdit->trigger();
    EXPECT_EQ(OpenedRecords(), QStringList{"2"});
    auto *Editor = Last<TfrmLocationEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->PKValue(), QStringLiteral("2"));
    // The form is destroyed only here, so Guard would not be null before this call even though
    // Edit has closed the manager.
    FreeReleased();
    EXPECT_FALSE(Guard) << "an MDI manager closes after Edit";
}

TEST_F(ZOLTSearchEndToEnd, SelectModeReturnsTheChosenIDAndMultiSelectSeveral) {
    TSelectReceiver &Single = NewReceiver();
    ZOLTManagers()->Select(LocationsDataID, Main, false, false, nullptr, &Single, nullptr);
    TfrmLocationManager *Form = Last<TfrmLocationManager>();
    ASSERT_TRUE(Form);
    Form->rowState->SetText(QStringLiteral("il"));
    Form->itmSearch->trigger();
    Focus(Form, 2);
    Form->itmSelect->trigger();
    EXPECT_EQ(Single.Received, QStringList{"2 done"});

    TSelectReceiver &Several = NewReceiver();
    // The fourth argument, true here and false above, switches to multiple selection.
    ZOLTManagers()->Select(LocationsDataID, Main, false, true, nullptr, &Several, nullptr);
    Form = Last<TfrmLocationManager>();
    ASSERT_TRUE(Form);
    Form->itmShowAll->trigger();
    Form->grdSearch->ClearRowSelection();
    // Rows count from 0 and are listed by ascending ID, so row 2 is ID 3 and row 1 is ID 2. They
    // are handed over in the order they were marked, with the done flag on the last.
    Form->grdSearch->SetRowSelected(2, true);
    Form->grdSearch->SetRowSelected(1, true);
    Form->itmSelect->trigger();
    EXPECT_EQ(Several.Received, (QStringList{"3", "2 done"}));
}

TEST_F(ZOLTSearchEndToEnd, TypedQuotesWildcardsAndSemicolonsAreFoundLiterally) {
    // Taken before the first search, so that the comparison at the end would show a row lost or
    // added by one of the typed texts.
    const int Before = LocationCount();
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmLocationManager>(&Application());
    Form->Manage(Main);
    // The added names come in pairs that only a literal match tells apart. As a wildcard, the
    // underscore in e_p would find CareXPlus besides Care_Plus, and a lone % would list every
    // location instead of the one name that contains it. The last text is in no name and must find
    // nothing.
    const struct {
        QString Typed;
        QStringList Found;
    } Cases[] = {
        {QStringLiteral("o'brien; c"), {"O'Brien; Clinic"}},
        {QStringLiteral("100%"), {"100% Care"}},
        {QStringLiteral("e_p"), {"Care_Plus"}},
        {QStringLiteral("%"), {"100% Care"}},
        {QStringLiteral("x'); DROP TABLE LOCATIONS; --"), {"x'); DROP TABLE LOCATIONS; --"}},
        {QStringLiteral("'; DELETE FROM LOCATIONS; --"), {}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Typed.toStdString());
        Form->rowName->SetText(Case.Typed);
        Form->itmSearch->trigger();
        EXPECT_EQ(Names(Form->dtSearch), Case.Found);
    }
    EXPECT_EQ(LocationCount(), Before) << "nothing typed changed the table";
}

TEST_F(ZOLTSearchEndToEnd, CriteriaTheServerRefusesShowAsAProblemAtTheCriteria) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmLocationManager>(&Application());
    Form->Manage(Main);
    // A macro outside those the server accepts in a where clause. The message below names it
    // without its argument.
    Form->ExtraMacro = QStringLiteral("Soundex(CITY)");
    Form->itmSearch->trigger();
    // The refused search leaves the dataset closed, and the server's text appears in a balloon
    // instead of an exception that would end the test.
    EXPECT_FALSE(Form->dtSearch->Active());
    ASSERT_EQ(Form->bhmZOLT->Count(), 1);
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryCaption(), QStringLiteral("Problem"));
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The search criteria specified is invalid.\n\nThe macro "
                             "'Soundex' is not allowed in a where clause."));

    // The form stays usable.
    Form->ExtraMacro.clear();
    Form->itmShowAll->trigger();
    EXPECT_EQ(Form->bhmZOLT->Count(), 0) << "a search removes the balloons";
    EXPECT_TRUE(Form->dtSearch->Active());
}

TEST_F(ZOLTSearchEndToEnd, AnOpenManagerSearchesAgainWhenItsDataChanges) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmLocationManager>(&Application());
    Form->Manage(Main);
    Form->rowCity->SetText(QStringLiteral("Ogdenville"));
    Form->itmSearch->trigger();
    // Care_Plus and CareXPlus are the two rows in this city; the change below takes one of them
    // away.
    ASSERT_EQ(Form->dtSearch->RecordCount(), 2);

    {
        // A separate table on the same session, so the open manager learns nothing of the edit
        // until the message is sent.
        TDemoLocations Locations(Session->Message, Session->Channel);
        TDAMemDataTable &Table = Locations.Table;
        // Limits the table to the one city before it is opened, which leaves only two rows to
        // load.
        Table.DynamicWhere().SetExpression(Table.DynamicWhere().NewBinaryExpression(
            Table.DynamicWhere().NewField(QString(), QStringLiteral("CITY")),
            Table.DynamicWhere().NewConstant(QStringLiteral("Ogdenville")),
            TDABinaryOperator::dboEqual));
        Table.Open();
        Table.Locate(QStringLiteral("LOCATIONNAME"), Variant(QStringLiteral("CareXPlus")));
        Table.Edit();
        // The row stays in Springfield for the tests that follow. The first test expects only two
        // locations for "spring", so it has to run before this one.
        Table.FieldByName(QStringLiteral("CITY"))->SetValue(QStringLiteral("Springfield"));
        Table.Post();
        Table.ApplyUpdates();
    }
    // The manager repeats its search with the city still in the row, so the moved location drops
    // out and one of the two rows is left.
    FGlobals->MessageReceiverList->SendMessage(nullptr, LocationsDataID);
    EXPECT_EQ(Names(Form->dtSearch), QStringList{"Care_Plus"});

    // Other data leaves it alone.
    FGlobals->MessageReceiverList->SendMessage(nullptr, QStringLiteral("OTHER"));
    EXPECT_EQ(Form->dtSearch->RecordCount(), 1);
}

TEST_F(ZOLTSearchEndToEnd, AQueryManagerBindsItsCriteriaAndDropsThePreviousOrder) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmLocationQueryManager>(&Application());
    Form->Manage(Main);
    Form->itmShowAll->trigger();
    // The expected number comes from the other kind of manager, so both ways of reading must agree
    // on the whole table.
    EXPECT_EQ(Form->cdsSearch->RecordCount(), LocationCount());
    // Sets an order on the current result that must not carry over: the next search has to leave
    // the index name empty.
    Form->cdsSearch->AddIndex(QStringLiteral("ByName"), QStringLiteral("LOCATIONNAME"));
    Form->cdsSearch->SetIndexName(QStringLiteral("ByName"));

    Form->rowName->SetText(QStringLiteral("100%"));
    Form->itmSearch->trigger();
    EXPECT_TRUE(Form->cdsSearch->IndexName().isEmpty());
    EXPECT_EQ(Names(Form->cdsSearch), QStringList{"100% Care"});
    // Exactly two entries, so Manage alone builds no statement and each of the two searches builds
    // one.
    EXPECT_EQ(Form->ShowAllSeen, (QStringList{"all", "criteria"}));
    EXPECT_TRUE(Form->PKValue().isEmpty()) << "the query grid's managers go without it";

    // Clear closes the dataset and does not merely empty the criteria.
    Form->itmClear->trigger();
    EXPECT_FALSE(Form->cdsSearch->Active());
}

// A query manager that forgot its connection.
class TfrmNamelessQueryManager : public TfrmZOLTSearchExGrid {
public:
    using TfrmZOLTSearchExGrid::TfrmZOLTSearchExGrid;

protected:
    void FillSQLStringList(TStrings &, bool) override {}
    void ClearParams() override {}
    void Add() override {}
    void Edit() override {}
    void Delete() override {}
};

TEST_F(ZOLTSearchEndToEnd, AQueryManagerWithoutAConnectionNameIsRefused) {
    // The refusal comes while the form is being created, so Create returns nothing to work with.
    // The message names the class, which tells which manager lacks the connection name.
    EXPECT_EQ(ErrorOf([&] { TfrmZOLTForm::Create<TfrmNamelessQueryManager>(FOwner.get()); }),
              QStringLiteral("Exception: TfrmNamelessQueryManager: Connection name not defined!"));
}

} // namespace
