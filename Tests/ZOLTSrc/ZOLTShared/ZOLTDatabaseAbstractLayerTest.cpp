// The database layer on a back end of the test's own: queries, connections, the shared
// transaction, the SQL log, the connection manager and the temporary search data.

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTTempData.h"

#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include "CapturedMessages.h"
#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

// A back end over a memory dataset: Open fills it through OnOpen, ExecSQL notes the text and
// the parameters. The last one made is reachable for the test.
class TTestBackEnd : public TZOLTAbstractQueryInterface, public IProviderSupport {
    KV_CLASS(TTestBackEnd, TZOLTAbstractQueryInterface)
    KV_INTERFACES(TZOLTAbstractQueryInterface, IProviderSupport)

public:
    // The memory table is created with this object as its owner, and FDataSet points at the same
    // table, so whatever a test does to Table is what the query layer reads.
    explicit TTestBackEnd(TComponent *owner = nullptr)
        : TZOLTAbstractQueryInterface(owner)
        , Table(new TMemDataSet(this)) {
        FDataSet = Table;
        // Every change of the SQL text rebuilds the parameter list from the new text. Values
        // already set are carried over by name before the list is replaced, so adding a line to a
        // statement keeps them; a name that is no longer in the text is dropped with its value.
        FSQL.OnChange = [this](TObject *) {
            TParams fresh;
            fresh.ParseSQL(FSQL.Text(), true);
            for (int i = 0; i < fresh.Count(); ++i)
                if (TParam *old = Params->FindParam(fresh[i]->Name()))
                    fresh[i]->Assign(*old);
            Params->Assign(fresh);
        };
        // Each construction overwrites this, so after two queries are made it points at the second
        // one's back end. A test must fetch it before it makes another query or back end.
        Last() = this;
    }
    // Returned by reference, so the same call both reads and sets it. The pointer owns nothing and
    // is not cleared when the back end dies; the fixture's TearDown sets it back to null.
    static TTestBackEnd *&Last() {
        static TTestBackEnd *last = nullptr;
        return last;
    }
    // How the next Open fills the table (its field definitions and rows).
    static std::function<void(TTestBackEnd &)> &OnOpen() {
        static std::function<void(TTestBackEnd &)> onOpen;
        return onOpen;
    }

    TStrings *GetSQL() override { return &FSQL; }
    void SetSQL(const TStrings &value) override { FSQL.Assign(value); }
    bool GetPrepared() override { return FPrepared; }
    void SetPrepared(bool value) override { FPrepared = value; }
    // A fixed number that the tests can recognise when it comes back through RowsAffected.
    int GetRowAffected() override { return 7; }
    void Prepare() override { FPrepared = true; }
    void UnPrepare() override { FPrepared = false; }
    // Notes one line per call: the trimmed text, " | ", then the parameters as name=value in list
    // order, joined by commas, for example "... | Name=Chan,ID=12". A parameter with an empty
    // value ends at its equals sign.
    void ExecSQL() override {
        QStringList values;
        for (int i = 0; i < Params->Count(); ++i)
            values << Params->Items(i)->Name() + QLatin1Char('=') + Params->Items(i)->AsString();
        Executed << FSQL.Text().trimmed() + QStringLiteral(" | ") + values.join(u',');
    }
    // Rebuilds the table from nothing on each call. The order matters: the old definitions go
    // first, OnOpen supplies the new ones and the rows, CreateDataSet needs the definitions, and
    // only then can rows be appended. Edits made to the table since the last Open are therefore
    // lost.
    void Open() override {
        ++Opens;
        Table->Close();
        Table->FieldDefs().Clear();
        // Calling an empty std::function would throw, so with no filler set the step is skipped
        // and Rows is used as it stands.
        if (OnOpen())
            OnOpen()(*this);
        Table->CreateDataSet();
        for (const auto &row : Rows)
            Table->AppendRecord(row);
        // Appending leaves the table on the last row, while a freshly opened query has to start on
        // the first.
        Table->First();
    }
    // Lets a filler or a test read what the query layer has set, as text. The temporary search
    // fixture uses it to pick rows by key.
    QString Param(const QString &name) { return Params->ParamByName(name)->AsString(); }
    // Clears only the inherited pointer; Table still exists. This brings about the state in which
    // DataSet() has to raise.
    void DropDataSet() { FDataSet = nullptr; }

    // Provider support: the memory table's, which is enough here.
    void PSEndTransaction(bool commit) override { Table->PSEndTransaction(commit); }
    void PSExecute() override {}
    // Notes the bare statement, without the " | " part that ExecSQL adds, in the same list. The
    // parameters are ignored and the answer is one affected row.
    int PSExecuteStatement(const QString &sql, TParams *) override {
        Executed << sql;
        return 1;
    }
    void PSGetAttributes(QList<QPair<QString, Variant>> &list) override {}
    QString PSGetCommandText() override { return {}; }
    TPSCommandType PSGetCommandType() override { return TPSCommandType::ctSelect; }
    QString PSGetDefaultOrder() override { return {}; }
    std::vector<TIndexDef> PSGetIndexDefs(TIndexOptions) override { return {}; }
    // This and the table name below are fixed answers; the forwarding test compares them with what
    // the query returns to show that the call reached this object.
    QString PSGetKeyFields() override { return QStringLiteral("ID"); }
    TParams *PSGetParams() override { return nullptr; }
    QString PSGetQuoteChar() override { return {}; }
    QString PSGetTableName() override { return QStringLiteral("Patients"); }
    EUpdateError PSGetUpdateException(const Exception &e) override {
        return EUpdateError(e.Message());
    }
    bool PSInTransaction() override { return false; }
    bool PSIsSQLBased() override { return true; }
    bool PSIsSQLSupported() override { return true; }
    void PSReset() override {}
    void PSSetCommandText(const QString &) override {}
    void PSSetParams(TParams *) override {}
    void PSStartTransaction() override {}
    bool PSUpdateRecord(TUpdateKind, const TDelta &, int) override { return false; }

    TMemDataSet *Table;
    // The rows to append at the next Open. They stay here between calls, so a filler must assign
    // the list or clear it first, or the rows of the last Open come back as well.
    std::vector<std::vector<Variant>> Rows;
    // Statements from both ExecSQL and PSExecuteStatement, in the order they were run.
    QStringList Executed;
    int Opens = 0;

private:
    // Its OnChange handler, set in the constructor, keeps Params in step with the text.
    TStringList FSQL;
    bool FPrepared = false;
};
KV_DEFINE_CLASS(TTestBackEnd, TZOLTAbstractQueryInterface)

// A back end that cannot resolve changes.
class TBackEndWithoutProviderSupport : public TTestBackEnd {
    KV_CLASS(TBackEndWithoutProviderSupport, TTestBackEnd)

public:
    using TTestBackEnd::TTestBackEnd;
    // Refuses just the one interface and passes every other request on. The class still inherits
    // IProviderSupport in C++, so only code that asks through QueryInterface sees it as absent.
    // The out pointer is set to null along with the failure code, as COM callers expect.
    HRESULT QueryInterface(const TGUID &iid, void **obj) override {
        if (iid == IProviderSupport::IID) {
            *obj = nullptr;
            return E_NOINTERFACE;
        }
        return TTestBackEnd::QueryInterface(iid, obj);
    }
};
KV_DEFINE_CLASS(TBackEndWithoutProviderSupport, TTestBackEnd)

// The form designer's owner: queries made on it get no back end.
class TDesignedForm : public TComponent {
public:
    // The state is set in the constructor so that it is already on when a query is given this form
    // as its owner.
    TDesignedForm() { SetState(TComponentStateItem::csDesigning, true); }
};

// A transaction control reduced to one flag and two counters. Starting twice does not nest: one
// Commit ends it. Commit and Rollback count every call, even when nothing is open, so the counters
// show exactly which calls were forwarded.
class TCountingTransControl : public TInterfacedObject, public IZOLTTransControl {
    KV_INTERFACES(TInterfacedObject, IZOLTTransControl)
public:
    bool InTransaction() override { return Open; }
    void StartTransaction() override { Open = true; }
    void Commit() override {
        Open = false;
        ++Commits;
    }
    void Rollback() override {
        Open = false;
        ++Rollbacks;
    }
    bool Open = false;
    int Commits = 0;
    int Rollbacks = 0;
};

// Registers the test back end as the one new queries get and gives it a small patients table. The
// registered class, the transaction control, the filler and the log switch are global state, so
// what SetUp or a test changes must be undone in TearDown.
class AbstractQuery : public ::testing::Test {
protected:
    void SetUp() override {
        FSavedClass = DefaultIntfClass();
        FSavedTrans = DefaultTrans();
        // Queries pick up the registered class when they are constructed, so this has to come
        // before a test makes its first query.
        DefaultIntfClass() = &TTestBackEnd::StaticClassInfo();
        TTestBackEnd::OnOpen() = [](TTestBackEnd &b) {
            b.Table->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
            // The wide string here and the time stamp below are types the query is expected to
            // present differently, as plain string and date-time fields.
            b.Table->FieldDefs().Add(QStringLiteral("LastName"), TFieldType::ftWideString, 40);
            b.Table->FieldDefs().Add(QStringLiteral("LastVisit"), TFieldType::ftTimeStamp);
            // The first visit falls at noon, half a day past day 45000, so a lost time part would
            // show. The second is null, to check that null passes through as null.
            b.Rows = {{Variant(1), Variant(QStringLiteral("Åberg")), Variant(TDateTime(45000.5))},
                      {Variant(2), Variant(QStringLiteral("Brown")), Variant(Null)}};
        };
    }
    void TearDown() override {
        DefaultIntfClass() = FSavedClass;
        DefaultTrans() = FSavedTrans;
        // A derived fixture's filler captures that fixture, so it must not outlive the test.
        TTestBackEnd::OnOpen() = nullptr;
        TTestBackEnd::Last() = nullptr;
        ZOLTDALLogging() = false;
    }

    TZOLTAbstractQueryInterfaceClass FSavedClass = nullptr;
    // An interface pointer, so the earlier control is held here while a test puts its own in
    // place.
    TInterfacePtr<IZOLTTransControl> FSavedTrans;
};

// Follows one query through open, read, move, end, close and reopen, comparing it with the back
// end's own table at each stage.
TEST_F(AbstractQuery, ReadsTheBackEndRowsForwardAsStringAndDateTimeColumns) {
    TZOLTAbstractQuery query;
    TTestBackEnd *backEnd = TTestBackEnd::Last();
    query.SQL()->Clear();
    query.SQL()->Add(QStringLiteral("SELECT * FROM Patients"));
    query.SQL()->Add(QStringLiteral("WHERE LastVisit > :LastVisitDate"));
    // The parameter exists already because adding the WHERE line above made the back end parse the
    // text again.
    query.ParamByName(QStringLiteral("LastVisitDate"))->SetAsDateTime(TDateTime(44000));
    query.Open();

    // The query hands out itself and not the back end's table, so callers go through its own field
    // types and cursor rules.
    EXPECT_EQ(query.DataSet(), &query);
    EXPECT_TRUE(query.IsUniDirectional());
    EXPECT_FALSE(query.CanModify());
    ASSERT_EQ(query.FieldCount(), 3);
    EXPECT_EQ(query.FieldByName(QStringLiteral("LastName"))->DataType(), TFieldType::ftString);
    EXPECT_EQ(query.FieldByName(QStringLiteral("LastVisit"))->DataType(), TFieldType::ftDateTime);
    // The count is known although the query reads forward only, because the back end can supply
    // it.
    EXPECT_EQ(query.RecordCount(), 2);

    EXPECT_EQ(query.FieldByName(QStringLiteral("LastName"))->AsString(), QStringLiteral("Åberg"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("LastVisit"))->AsDateTime(), TDateTime(45000.5));
    // Nothing is buffered: a change of the back end's row shows at once.
    backEnd->Table->Edit();
    backEnd->Table->FieldByName(QStringLiteral("LastName"))->SetAsString(QStringLiteral("Abbot"));
    backEnd->Table->Post();
    EXPECT_EQ(query.FieldByName(QStringLiteral("LastName"))->AsString(), QStringLiteral("Abbot"));

    query.Next();
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(query.FieldByName(QStringLiteral("PatientID"))->AsInteger(), 2);
    EXPECT_TRUE(query.FieldByName(QStringLiteral("LastVisit"))->IsNull());
    query.Next();
    EXPECT_TRUE(query.Eof());
    // Past the last row the fields read as null; they do not keep the values of row 2.
    EXPECT_TRUE(query.FieldByName(QStringLiteral("PatientID"))->IsNull());
    // Moving back is refused because the query is unidirectional.
    EXPECT_THROW(query.Prior(), EDatabaseError);

    query.Close();
    EXPECT_FALSE(backEnd->Table->Active());
    // Opening again runs the back end's Open a second time and starts from row 1.
    query.Open();
    EXPECT_EQ(backEnd->Opens, 2);
    EXPECT_EQ(query.FieldByName(QStringLiteral("PatientID"))->AsInteger(), 1);
}

TEST_F(AbstractQuery, ForwardsParametersStatementsAndPreparation) {
    TZOLTAbstractQuery query;
    TTestBackEnd *backEnd = TTestBackEnd::Last();
    TStringList text;
    text.Add(QStringLiteral("UPDATE Patients SET LastName = :Name WHERE PatientID = :ID"));
    query.SetSQL(text);
    // The same pointer, not an equal copy: SetSQL fills the back end's own list, and later edits
    // through SQL() reach it directly.
    EXPECT_EQ(query.SQL(), backEnd->GetSQL());
    query.ParamByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Chan"));
    // Indexes count from zero in the order the names appear in the text, so 1 is ID.
    query.ParamByIndex(1)->SetAsInteger(12);
    query.ExecSQL();
    EXPECT_EQ(backEnd->Executed,
              QStringList{QStringLiteral("UPDATE Patients SET LastName = :Name WHERE PatientID = "
                                         ":ID | Name=Chan,ID=12")});
    EXPECT_EQ(query.RowsAffected(), 7);

    EXPECT_EQ(MessageOf([&] { query.ParamByName(QStringLiteral("Missing")); }),
              QStringLiteral("EDatabaseError: Parameter 'Missing' not found"));
    // With two parameters the valid indexes are 0 and 1. A bad index raises a plain Exception,
    // while an unknown name above raises EDatabaseError.
    EXPECT_EQ(MessageOf([&] { query.ParamByIndex(2); }),
              QStringLiteral("Exception: ParamByIndex: Parameter \"2\" not found!"));

    // Running the statement above did not mark it prepared; only an explicit call does.
    EXPECT_FALSE(query.Prepared());
    query.SetPrepared(true);
    EXPECT_TRUE(backEnd->GetPrepared());
    query.UnPrepare();
    EXPECT_FALSE(query.Prepared());

    // Provider support is the back end's.
    EXPECT_EQ(query.PSGetTableName(), QStringLiteral("Patients"));
    EXPECT_EQ(query.PSGetKeyFields(), QStringLiteral("ID"));
    EXPECT_EQ(
        query.PSExecuteStatement(QStringLiteral("DELETE FROM Patients WHERE ID = ?"), nullptr), 1);
    EXPECT_EQ(backEnd->Executed.last(), QStringLiteral("DELETE FROM Patients WHERE ID = ?"));
}

TEST_F(AbstractQuery, EveryQueryWorksOnTheGlobalConnectionAndItsOneTransaction) {
    TZOLTAbstractQuery first;
    TZOLTAbstractQuery second;
    TZOLTAbstractConnection other;
    ASSERT_NE(first.Connection(), nullptr);
    // Neither assignment takes effect: both queries keep reporting the shared connection, as the
    // comparisons below show.
    first.SetConnection(&other);
    second.SetConnection(TKelvaDummyDALObj().FindConnection(QStringLiteral("DBMain")));
    EXPECT_EQ(first.Connection(), second.Connection());
    EXPECT_NE(first.Connection(), &other);
    EXPECT_EQ(first.Connection()->DriverName(), QStringLiteral("INTRBASE"));
    EXPECT_EQ(first.Connection()->StationID(), QStringLiteral("TEST"));

    // With no control registered, asking about a transaction gives a quiet false, but starting one
    // raises, so work cannot go on as if it were protected by a transaction.
    DefaultTrans() = nullptr;
    EXPECT_FALSE(other.InTransaction());
    EXPECT_EQ(MessageOf([&] { other.StartTransaction(); }),
              QStringLiteral("Exception: TZOLTAbstractConnection.StartTransaction: no "
                             "transaction control is registered"));

    auto *trans = NewInterfaced<TCountingTransControl>();
    // The global interface pointer keeps the control alive, so the plain pointer stays usable for
    // reading the counters until TearDown puts the saved control back.
    DefaultTrans() = trans;
    first.Connection()->StartTransaction();
    EXPECT_TRUE(other.InTransaction()) << "any connection reads the one transaction";
    // Started a second time through another connection while already open; the single Commit that
    // follows still ends it for all connections.
    other.StartTransaction();
    other.Commit();
    EXPECT_FALSE(second.Connection()->InTransaction());
    // Nothing is open any more, yet the call is still passed on, which is why the counter below is
    // 1.
    other.Rollback();
    EXPECT_EQ(trans->Commits, 1);
    EXPECT_EQ(trans->Rollbacks, 1);
}

TEST_F(AbstractQuery, ClosingTheBackEndClosesTheQuery) {
    TZOLTAbstractQuery query;
    // The name is set because it appears in the error message checked further down.
    query.SetName(QStringLiteral("qryPatients"));
    query.SQL()->Add(QStringLiteral("SELECT * FROM Patients"));
    query.Open();
    TTestBackEnd *backEnd = TTestBackEnd::Last();
    // The query is not called here. It learns of the close through the table's AfterClose event
    // and closes itself.
    backEnd->Table->Close();
    EXPECT_FALSE(query.Active());

    // A back end closed under an open query: reading a field says so.
    query.Open();
    TField *id = query.FieldByName(QStringLiteral("PatientID"));
    // Taking the handler away stops the query from hearing of the close, so it stays open over a
    // closed table. The field object was fetched beforehand so that only the read can fail.
    backEnd->Table->AfterClose = nullptr;
    backEnd->Table->Close();
    EXPECT_EQ(MessageOf([&] { id->AsInteger(); }),
              QStringLiteral("Exception: TZOLTAbstractQuery:qryPatients: dataset closed!"));
    // Closing the query must still work when its table is closed already.
    query.Close();

    // Used directly, without a query around it, to reach the check in DataSet() itself. The
    // message starts with the component's name.
    TTestBackEnd bare;
    bare.SetName(QStringLiteral("qryBare"));
    bare.DropDataSet();
    EXPECT_EQ(MessageOf([&] { bare.DataSet(); }),
              QStringLiteral("Exception: qryBare: Connection has not been defined!"));
}

TEST_F(AbstractQuery, IsMadeOnlyWithABackEndThatResolvesChanges) {
    // The failure comes from the constructor, so the query is made inside the function passed to
    // MessageOf and no half-made object remains.
    DefaultIntfClass() = nullptr;
    EXPECT_EQ(MessageOf([] { TZOLTAbstractQuery query; }),
              QStringLiteral("Exception: TZOLTAbstractQuery: no database back end is registered"));
    DefaultIntfClass() = &TBackEndWithoutProviderSupport::StaticClassInfo();
    EXPECT_EQ(MessageOf([] { TZOLTAbstractQuery query; }),
              QStringLiteral("Exception: QueryIntf does not support IProviderSupport"));

    // In the form designer a query has no back end, and answers for itself.
    TDesignedForm form;
    TZOLTAbstractQuery designed(&form);
    EXPECT_FALSE(designed.IsDefined());
    // Answers false here and does not raise, so the designer can ask without an error.
    EXPECT_FALSE(designed.CheckDefined(true));
    EXPECT_EQ(designed.RecordCount(), -1);
    EXPECT_EQ(designed.RecNo(), 1);
    EXPECT_FALSE(designed.Prepared());
    EXPECT_EQ(designed.RowsAffected(), 0);
    // Null where a query with a back end would raise for an unknown name; code that may run in the
    // designer has to allow for it.
    EXPECT_EQ(designed.ParamByName(QStringLiteral("X")), nullptr);
    EXPECT_EQ(designed.Connection(), nullptr);
    // With no back end to lend its list, the text is kept by the query itself and can still be
    // edited.
    designed.SQL()->Add(QStringLiteral("SELECT 1"));
    EXPECT_EQ(designed.SQL()->Count(), 1);
    // Must simply return, with nothing to run the statement on.
    designed.ExecSQL();
}

// The user's data folder in a temporary folder while it lives.
struct TTempDataHome {
    // Members are initialised before this body runs, so Saved already holds the earlier value and
    // Dir exists when the variable is changed.
    TTempDataHome() { qputenv("XDG_DATA_HOME", QFile::encodeName(Dir.path())); }
    // A null array means the variable was not set, and it is removed again instead of being left
    // empty. This runs before Dir is destroyed, so the variable never points at a deleted folder.
    ~TTempDataHome() {
        if (Saved.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", Saved);
    }
    const QByteArray Saved = qgetenv("XDG_DATA_HOME");
    QTemporaryDir Dir;
};

TEST_F(AbstractQuery, LogsTheTextOfOpenedQueriesToTheUsersOwnFile) {
    TTempDataHome home;
    // Asked for only after the folder has been redirected, since the path is derived from that
    // variable.
    const QString logFile = ZOLTDALLogFileName();
    EXPECT_TRUE(logFile.startsWith(home.Dir.path() + QLatin1Char('/')));

    TZOLTAbstractQuery query;
    query.SQL()->Add(QStringLiteral("SELECT *"));
    query.SQL()->Add(QStringLiteral("FROM Patients"));
    query.Open();
    query.Close();
    EXPECT_FALSE(QFile::exists(logFile)) << "not without the switch";

    ZOLTDALLogging() = true;
    query.Open();
    query.Close();
    query.ExecSQL(); // statements are not logged
    query.Open();
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each Open adds one line: the SQL lines are each followed by a space, then CR LF. Two of the
    // three opens came after the switch was turned on, hence two lines.
    EXPECT_EQ(file.readAll(), QByteArray("SELECT * FROM Patients \r\nSELECT * FROM Patients \r\n"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(logFile).constData(), &info), 0);
    // The mask drops the file type bits. What is left says that only the owner can read and write
    // the log, which can hold patient data written into the SQL.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The folder gets the same treatment, with the execute bit the owner needs to enter it.
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(logFile).path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(AbstractQuery, AnUnwritableLogIsReportedOnceAndTheQueriesStillRun) {
    TTempDataHome home;
    // A folder where the file should be: no one, root included, can append to it.
    ASSERT_TRUE(QDir().mkpath(ZOLTDALLogFileName()));
    ZOLTDALLogging() = true;
    TCapturedMessages log(QtWarningMsg);
    // A new query each time round, so "once" is shown to hold across queries and not just within
    // one object.
    for (int i = 0; i < 2; ++i) {
        TZOLTAbstractQuery query;
        query.SQL()->Add(QStringLiteral("SELECT * FROM Patients WHERE SSN = '123-45-6789'"));
        query.Open();
        EXPECT_TRUE(query.Active()) << i;
        EXPECT_EQ(query.FieldByName(QStringLiteral("LastName"))->AsString(), u"\u00C5berg") << i;
    }
    const QStringList messages = log.Messages();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The query log cannot be written:")))
        << messages[0].toStdString();
    // The statement carries a personal number on purpose, so that a warning quoting the SQL would
    // be caught here.
    EXPECT_FALSE(messages[0].contains(QStringLiteral("123-45"))) << "the SQL stays out of it";
}

TEST(DALManager, KeepsConnectionsByExactName) {
    TZOLTDALManager manager;
    auto main = std::make_unique<TZOLTAbstractConnection>();
    main->SetDALConnectionName(QStringLiteral("DBMain"));
    // Taken before the move, because the manager owns the connection afterwards.
    TZOLTAbstractConnection *added = main.get();
    manager.AddConnection(std::move(main));
    EXPECT_EQ(added->Manager, &manager);
    EXPECT_EQ(manager.FindConnection(QStringLiteral("DBMain")), added);
    // Differs only in case and counts as not found. This lookup answers -1, while FindConnection
    // below raises for the same name.
    EXPECT_EQ(manager.IndexOfConnection(QStringLiteral("dbmain")), -1);

    auto again = std::make_unique<TZOLTAbstractConnection>();
    again->SetDALConnectionName(QStringLiteral("DBMain"));
    EXPECT_EQ(MessageOf([&] { manager.AddConnection(std::move(again)); }),
              QStringLiteral("Exception: TZOLTDALManager: A connection named \"DBMain\" already "
                             "exists!"));
    EXPECT_EQ(MessageOf([&] { manager.FindConnection(QStringLiteral("dbmain")); }),
              QStringLiteral("Exception: TZOLTDALManager: Connection \"dbmain\" not found!"));
    // Deleting a name that is not there is silently accepted and leaves the count at 1.
    manager.DeleteConnection(QStringLiteral("Other"));
    EXPECT_EQ(manager.ConnectionCount(), 1);
    manager.DeleteConnection(QStringLiteral("DBMain"));
    EXPECT_EQ(manager.ConnectionCount(), 0);
}

// -- temporary search data

class TempData : public AbstractQuery {
protected:
    // The base SetUp comes first because it installs a filler of its own, which the one set here
    // has to replace.
    void SetUp() override {
        AbstractQuery::SetUp();
        TTestBackEnd::OnOpen() = [this](TTestBackEnd &b) {
            b.Table->FieldDefs().Add(QStringLiteral("TempSearchID"), TFieldType::ftWideString, 32);
            b.Table->FieldDefs().Add(QStringLiteral("TempSearchResultID"), TFieldType::ftInteger);
            b.Table->FieldDefs().Add(QStringLiteral("TempSearchDataID"), TFieldType::ftWideString,
                                     32);
            b.Table->FieldDefs().Add(QStringLiteral("TempSearchDataID2"), TFieldType::ftWideString,
                                     32);
            // Needed because matching rows are appended below; without it a second lookup would
            // also return the first one's rows.
            b.Rows.clear();
            for (const auto &row : Stored)
                if (row[0].AsString() == b.Param(QStringLiteral("TempSearchID")))
                    b.Rows.push_back(row);
            Selects << b.GetSQL()->Text().trimmed();
        };
    }
    // Stands in for the table's contents. The filler applies the key condition itself, since the
    // back end does not interpret SQL.
    std::vector<std::vector<Variant>> Stored;
    QStringList Selects;
};

TEST_F(TempData, WritesLooksUpAndDeletesRowsOfTmpSrchByKey) {
    const QString key = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    TdatZOLTTempData data(nullptr, nullptr, QStringLiteral("SOMETHINGELSE"));
    data.InsertTempSearch(key, 0, QStringLiteral("P1"), QString());
    // The back end is the first component the query owns. Last() would not do, as the data module
    // makes several queries and it points only at the newest. The cast relies on the class
    // registered in SetUp.
    auto *insert = static_cast<TTestBackEnd *>(data.qryInsTmpSrch->Components(0));
    EXPECT_EQ(insert->Executed,
              QStringList{QStringLiteral("INSERT INTO TmpSrch (TempSearchID, TempSearchResultID, "
                                         "TempSearchDataID, TempSearchDataID2) VALUES "
                                         "(:TempSearchID, :TempSearchResultID, :TempSearchDataID, "
                                         ":TempSearchDataID2) | TempSearchID=") +
                          key +
                          QStringLiteral(",TempSearchResultID=0,TempSearchDataID=P1,"
                                         "TempSearchDataID2=")});

    EXPECT_FALSE(data.LookupTempSearch(key));
    EXPECT_FALSE(data.qryTmpSrch->Active()) << "an empty lookup leaves the query closed";

    // Two rows for the key and one for another key; if the key parameter were not passed on
    // correctly, the row count below would be wrong.
    Stored = {
        {Variant(key), Variant(0), Variant(QStringLiteral("P1")), Variant(QString())},
        {Variant(key), Variant(1), Variant(QStringLiteral("P2")), Variant(QStringLiteral("X"))},
        {Variant(QStringLiteral("OTHER")), Variant(0), Variant(QStringLiteral("P9")),
         Variant(QString())}};
    ASSERT_TRUE(data.LookupTempSearch(key));
    EXPECT_TRUE(data.qryTmpSrch->Active());
    // The module's own field objects follow the query's current row, so the same kind of object
    // gives the next row's values after Next.
    EXPECT_EQ(data.qryTmpSrchTEMPSEARCHDATAID->AsString(), QStringLiteral("P1"));
    data.qryTmpSrch->Next();
    EXPECT_EQ(data.qryTmpSrchTEMPSEARCHRESULTID->AsInteger(), 1);
    EXPECT_EQ(data.qryTmpSrchTEMPSEARCHDATAID2->AsString(), QStringLiteral("X"));
    data.qryTmpSrch->Next();
    EXPECT_TRUE(data.qryTmpSrch->Eof());
    // The last statement noted by the filler, which shows that the key travels as a parameter and
    // is not written into the text.
    EXPECT_EQ(Selects.last(),
              QStringLiteral("SELECT * FROM TmpSrch WHERE TempSearchID = :TempSearchID"));

    data.DeleteTempSearch(key);
    auto *remove = static_cast<TTestBackEnd *>(data.qryDelTmpSrch->Components(0));
    EXPECT_EQ(remove->Executed,
              QStringList{QStringLiteral("DELETE FROM TmpSrch WHERE TempSearchID = :TempSearchID "
                                         "| TempSearchID=") +
                          key});
}

} // namespace
