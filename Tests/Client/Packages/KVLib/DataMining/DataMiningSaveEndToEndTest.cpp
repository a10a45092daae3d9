// Saved criteria sets and stored runs against a running KVLocalServer: the save editor, the
// save manager, the typed tables and the service's delete operations, with the owner of every
// set and run kept apart from the other users.

#include "ZOLTEditorTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "ServerKeyGlobals.h"

#include "DataMiningSchemaClient_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uDataMiningSaveEditor.h"
#include "uDataMiningSaveManager.h"
#include "uDataMiningSvcClient.h"
#include "uZOLTDatabaseObjectManagerData.h"
#include "uZOLTEditorBase.h"
#include "uZOLTServiceList.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RO/Proxy.h"
#include "RTL/Streams.h"

#include "ExceptionText.h"

#include <QTest>

#include <tuple>

#include <gtest/gtest.h>

using namespace DataMiningSchemaClient;

namespace {

using TSession = LocalServerLogin::TSession;

// Both keys are 32 characters long, the same length that is expected of an ID the editor makes.
// SetUpTestSuite stores the front desk's rows under them, and the tests then ask for those rows by
// these keys.
const QString OthersSet = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString OthersRun = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");
// Held as UTF-8 bytes because the tests compare it byte for byte after compressing and
// decompressing. The letters outside ASCII make a wrong text conversion on the way show up as a
// difference.
const QByteArray Document =
    QStringLiteral("<?xml version=\"1.0\"?>\r\n<DATAMINING><CRITERIALIST><NAME>This a test of "
                   "the name</NAME><CRITERIA><UNIQUEID>1</UNIQUEID><PLUGINITEMIDX>AND"
                   "</PLUGINITEMIDX><DISPLAYTEXT>Åsa Nordström, 東京</DISPLAYTEXT></CRITERIA>"
                   "</CRITERIALIST></DATAMINING>")
        .toUtf8();

// A logical table of "DataMiningSvc" read on a session of its own.
struct TDataMiningTable {
    // Wires the three members to each other by address, so an object of this type must stay where
    // it was built. The declaration order matters too: members are destroyed in reverse, so the
    // table goes before the adapter it points to, and the adapter before its service.
    TDataMiningTable(const TSession &Session, const QString &Name)
        : Service(Session.Message, Session.Channel) {
        Service.SetServiceName(QStringLiteral("DataMiningSvc"));
        Adapter.SetRemoteService(&Service);
        Table.SetLogicalName(Name);
        Table.SetRemoteDataAdapter(&Adapter);
    }
    // Returns the object itself so that calls can be chained up to Column() or Table.Open().
    // Parameters have to be added before the table is opened, since opening is what sends the
    // request.
    TDataMiningTable &Param(const QString &Name, const Variant &Value) {
        Table.Params().Add(Name)->SetValue(Value);
        return *this;
    }
    // Opens the table and gives one field of its rows as text, in the order they arrived. Nothing
    // is sorted here, so a test that compares the list also checks the server's order.
    QStringList Column(const QString &Field) {
        Table.Open();
        QStringList Out;
        for (Table.First(); !Table.Eof(); Table.Next())
            Out << Table.FieldByName(Field)->AsString();
        return Out;
    }

    TRORemoteService Service;
    TDARemoteDataAdapter Adapter;
    TDAMemDataTable Table;
};

// One server and its database serve the whole suite, and rows are seeded once, so tests see what
// earlier ones left behind. Code that goes through the globals acts as the administrator; a test
// that wants the other side passes FrontDesk explicitly. The seeded run is deleted by its owner in
// one of the tests, so a new test that needs it must not run after that one.
class DataMiningSaveEndToEnd
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>,
                               TSession> {
protected:
    static void SetUpTestSuite() {
        // The base comes first because the login and the database file below both need Server.
        TLocalServerSuite::SetUpTestSuite();
        FrontDesk =
            new TSession(*Server, QStringLiteral("frontdesk"),
                         LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
        // The rows are written straight into the database file, past the service and its ownership
        // checks. That is how user 10 gets data without any client of that user having saved it.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        // If no such user is found, value(0) gives an empty string and AdminID becomes 0.
        AdminID = File.Rows(QStringLiteral("SELECT UserID FROM Users WHERE UserName = 'admin'"))
                      .value(0)
                      .toInt();
        // The front desk's own set and run.
        File.Exec(QStringLiteral("INSERT INTO DataMiningSave VALUES ('%1', 'Front desk recalls', "
                                 "x'00', 10)")
                      .arg(OthersSet));
        // Date and time are stored in separate columns, here 45000 and 0.5. The typed table later
        // delivers them as one RUNDATETIME, 45000.5.
        File.Exec(QStringLiteral("INSERT INTO DatMinMN (DataMiningID, RunDate, RunTime, UserID, "
                                 "DATAMININGNAME) VALUES ('%1', 45000, 0.5, 10, 'Front desk run')")
                      .arg(OthersRun));
        // Two result rows, written in the other order, each with a value of the run's column.
        for (const char *Row : {"2', '%1', 5", "1', '%1', 1"})
            File.Exec(QStringLiteral("INSERT INTO DatMinRS VALUES ('%1%2)")
                          .arg(OthersRun.left(31), QString::fromLatin1(Row).arg(OthersRun)));
        // The key 'C' is what the two values below refer to as their column.
        File.Exec(QStringLiteral("INSERT INTO DATAMININGCOLUMNS VALUES ('C', '%1', 'Visits', 'I')")
                      .arg(OthersRun));
        // V2 with 7 belongs to the result row whose key ends in 2, V1 with 3 to the one ending in
        // 1. They are inserted in reverse, so reading 3 and then 7 cannot come from insertion
        // order. The first arg call fills %1 to %3 together and leaves %4 for the number; 30 zeros
        // plus two characters make a 32-character key.
        for (const auto &[Value, Row, Number] :
             {std::tuple{"V2", "2", 7}, std::tuple{"V1", "1", 3}})
            File.Exec(QStringLiteral("INSERT INTO DATAMININGVALUES VALUES ('%1', '%2', '%3', 'C', "
                                     "NULL, NULL, %4, NULL)")
                          .arg(QString(30, QLatin1Char('0')) + QLatin1String(Value), OthersRun,
                               OthersRun.left(31) + QLatin1String(Row))
                          .arg(Number));
    }
    static void TearDownTestSuite() {
        // The session was opened on *Server, so it goes before the base class tears its part down.
        delete FrontDesk;
        FrontDesk = nullptr;
        TLocalServerSuite::TearDownTestSuite();
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // A failed front desk login is reported here, and a fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(FrontDesk->LoggedIn);
        // From here on, editors, managers and service clients that take no session of their own
        // work as the administrator. The user ID and the rights set below must belong to that same
        // user, because saved rows are expected to carry AdminID.
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().UserID = AdminID;
        for (const char *ID : {"Data Mining Criteria", "Data Mining Result"})
            Login().Values[QLatin1String(ID)] = 0xF;
    }
    void TearDown() override {
        TLocalServerSuite::TearDown();
        // Cleared after the base has finished, so its teardown still runs with whatever was
        // current during the test.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // Opens the file anew and asks the database directly, so a test sees what was really stored
    // and not what a client table still holds. Each row comes back as one string, which is why
    // queries for two columns join them with '|'.
    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        return File.Rows(Sql);
    }
    // The manager's rows for a description typed into its criterion (all rows with ShowAll).
    QStringList Search(const QString &Description, bool ShowAll = false) {
        // Every search gets a fresh manager, so no text or result of an earlier search can carry
        // over.
        auto *Manager = TfrmZOLTForm::CreateMDI<TfrmDataMiningSaveManager>(&Application());
        Manager->rowDescription()->SetText(Description);
        (ShowAll ? Manager->itmShowAll : Manager->itmSearch)->trigger();
        QStringList Names;
        TDataSet *Data = Manager->dtSearch;
        for (Data->First(); !Data->Eof(); Data->Next())
            Names << Data->FieldByName(QStringLiteral("DATAMININGSAVENAME"))->AsString();
        // Closed last, because Data belongs to the manager; the names have been copied into the
        // list by then.
        Manager->Close();
        return Names;
    }

    // Owned by the suite: created in SetUpTestSuite, deleted and set back to null in
    // TearDownTestSuite.
    static inline TSession *FrontDesk = nullptr;
    static inline int AdminID = 0;
};

// Follows one set through its whole life: typed and saved in the editor, found in the manager,
// read back through a typed table, then deleted. The database is queried directly after the save
// and after the deletion.
TEST_F(DataMiningSaveEndToEnd, ASetIsSavedFoundLoadedBackAndDeleted) {
    TdatDatabaseObjectManagerData Zip;
    TBytesStream Plain(Document);
    TMemoryStream Zipped;
    // The editor is handed the compressed stream. The same compression type, 1, has to be used
    // again when the stored blob is unpacked below.
    ASSERT_TRUE(Zip.CompressStream(&Plain, &Zipped, 1));

    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDataMiningSaveEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Zipped, Main));
    // The name arrives as key events, one per QChar, so it passes through the control's own input
    // handling instead of being set from code. This works for "ü" because it is a single QChar.
    Editor->edtDataMiningSaveName->setFocus();
    // Keys as a keyboard gives them (QTest::keyClicks takes ASCII only).
    for (const QChar C : QStringLiteral("Diabetics über 60"))
        QTest::sendKeyEvent(QTest::Click, Editor->edtDataMiningSaveName, Qt::Key_unknown,
                            QString(C), Qt::NoModifier);
    ASSERT_TRUE(Editor->Save(true, false, true));
    // ID and owner come back as one string such as "<32 characters>|<user>", which section()
    // splits at the bar. The size is asserted before first() is called, as first() needs a
    // non-empty list.
    const QStringList Saved = Rows(QStringLiteral(
        "SELECT DATAMININGSAVEID || '|' || USERID FROM DataMiningSave WHERE DATAMININGSAVENAME = "
        "'Diabetics über 60'"));
    ASSERT_EQ(Saved.size(), 1);
    const QString ID = Saved.first().section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(ID.size(), 32);
    EXPECT_EQ(Saved.first().section(QLatin1Char('|'), 1), QString::number(AdminID));

    // Found by any part of the description in any case; never the front desk's set.
    EXPECT_EQ(Search(QStringLiteral("ÜBER")), QStringList({"Diabetics über 60"}));
    EXPECT_EQ(Search(QStringLiteral("betic")), QStringList({"Diabetics über 60"}));
    // "Front desk recalls" does contain this word, but it belongs to user 10, so the list must be
    // empty.
    EXPECT_TRUE(Search(QStringLiteral("recalls")).isEmpty());
    // Showing all still means all of the user's own sets: two sets are stored at this point and
    // one is listed.
    EXPECT_EQ(Search(QString(), true), QStringList({"Diabetics über 60"}));

    // Loaded back as the window loads a set: the same document.
    TDataMiningTable Xml(*Admin, QStringLiteral("DataMiningSaveXML"));
    Xml.Param(QStringLiteral("DATAMININGSAVEID"), Variant(ID)).Table.Open();
    ASSERT_EQ(Xml.Table.RecordCount(), 1);
    TBytesStream Stored(Xml.Table.FieldByName(QStringLiteral("DATAMININGSAVEXML"))->AsBytes());
    TMemoryStream Unzipped;
    ASSERT_TRUE(Zip.DecompressStream(&Stored, &Unzipped, 1));
    EXPECT_EQ(Unzipped.Bytes(), Document);

    // Deletion goes through the editor's class, with no editor window open for the set.
    EditorClassOf<TfrmDataMiningSaveEditor>().DoDelete(ID);
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM DataMiningSave WHERE DATAMININGSAVEID = '%1'").arg(ID))
            .isEmpty());
    // The registry is searched by the same text that SetUp uses as the key for the rights, and
    // must lead to the editor class used above.
    const TfrmZOLTEditorBaseClass *Registered =
        ZOLTEditors()->FindEditorClass(QStringLiteral("Data Mining Criteria"));
    ASSERT_TRUE(Registered);
    EXPECT_EQ(Registered->ClassName(), QStringLiteral("TfrmDataMiningSaveEditor"));
}

// The run is inserted by hand for the administrator, given a name in the results editor and then
// deleted through the editor's class.
TEST_F(DataMiningSaveEndToEnd, ARunsDescriptionIsEditedAndTheRunDeleted) {
    const QString Run = QStringLiteral("ABABABABABABABABABABABABABABABAB");
    {
        // The inner block ends the life of File before the editor asks the server for the run.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        // DATAMININGNAME is left out, so the text typed below makes up the whole name and can be
        // compared as it stands.
        File.Exec(QStringLiteral("INSERT INTO DatMinMN (DataMiningID, RunDate, RunTime, UserID) "
                                 "VALUES ('%1', 45001, 0.25, %2)")
                      .arg(Run)
                      .arg(AdminID));
    }
    EditDataMiningResult(Run, Main);
    // EditDataMiningResult gives no editor back to the test, so the one it opened is picked up
    // here and checked for null.
    auto *Editor = Last<TfrmDataMiningResultsEditor>();
    ASSERT_TRUE(Editor);
    Editor->edtDataMiningName->setFocus();
    for (const QChar C : QStringLiteral("Recall März"))
        QTest::sendKeyEvent(QTest::Click, Editor->edtDataMiningName, Qt::Key_unknown, QString(C),
                            Qt::NoModifier);
    ASSERT_TRUE(Editor->Save(true, false, true));
    // The owner is read along with the name, to show that editing the description leaves the run
    // with its user.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DATAMININGNAME || '|' || UserID FROM DatMinMN WHERE "
                                  "DataMiningID = '%1'")
                       .arg(Run)),
              QStringList({"Recall März|" + QString::number(AdminID)}));
    EditorClassOf<TfrmDataMiningResultsEditor>().DoDelete(Run);
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM DatMinMN WHERE DataMiningID = '%1'").arg(Run))
                    .isEmpty());
}

TEST_F(DataMiningSaveEndToEnd, ClearingTheManagersSearchEmptiesTheDescriptionAndFocusesIt) {
    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmDataMiningSaveManager>(&Application());
    // Asserted, not just expected, because Items(0) on the next line needs the entry to exist.
    ASSERT_EQ(Manager->insSearch->Count(), 1);
    EXPECT_EQ(Manager->insSearch->Items(0)->Caption(), QStringLiteral(" Search Critieria"));
    EXPECT_EQ(Manager->rowDescription()->Caption(), QStringLiteral("Description"));
    Manager->rowDescription()->SetText(QStringLiteral("recalls"));
    // The focus is taken away first, so finding it on the description afterwards must be the work
    // of the clear action.
    Manager->insSearch->SetFocusedRow(nullptr);
    Manager->itmClear->trigger();
    EXPECT_TRUE(Manager->rowDescription()->Text().isEmpty());
    EXPECT_EQ(Manager->insSearch->FocusedRow(), Manager->rowDescription());
    Manager->Close();
}

TEST_F(DataMiningSaveEndToEnd, AnotherUsersSetsAndRunsAreNeitherReadNorChangedNorDeleted) {
    // Asked for by ID, whatever user the request names.
    TDataMiningTable Set(*Admin, QStringLiteral("DataMiningSaveEditor"));
    // The request claims to come from user 10, the real owner, yet is sent on the administrator's
    // session. An empty answer shows that the session decides and not the parameter.
    EXPECT_TRUE(Set.Param(QStringLiteral("DATAMININGSAVEID"), Variant(OthersSet))
                    .Param(QStringLiteral("SessionUserID"), Variant(10))
                    .Column(QStringLiteral("DATAMININGSAVENAME"))
                    .isEmpty());
    TDataMiningTable Results(*Admin, QStringLiteral("DataMiningResultSet"));
    EXPECT_TRUE(Results.Param(QStringLiteral("DATAMININGID"), Variant(OthersRun))
                    .Column(QStringLiteral("PATIENTID"))
                    .isEmpty());
    TDataMiningTable Runs(*Admin, QStringLiteral("DataMiningResultsByUser"));
    // Here the list itself is asked for by the owner's user ID; the front desk makes the same
    // request further down and gets its run.
    EXPECT_TRUE(Runs.Param(QStringLiteral("USERID"), Variant(10))
                    .Column(QStringLiteral("DATAMININGID"))
                    .isEmpty());

    // The client is given no session, so it uses the administrator's from SetUp. The denial must
    // reach the caller as its own exception type, not as a general error.
    TDataMiningSvcClient Client;
    EXPECT_THROW(Client.DataMiningSvc()->DeleteDataMiningSave(OthersSet), EZOLTPermissionDenied);
    EXPECT_THROW(Client.DataMiningSvc()->DeleteDataMiningResult(OthersRun), EZOLTPermissionDenied);

    // A set made for another user is refused as it is sent.
    TDataMiningTable Mine(*Admin, QStringLiteral("DataMiningSaveEditor"));
    // No set has the ID "none", so the table opens empty but with its fields known, ready for
    // Append().
    Mine.Param(QStringLiteral("DATAMININGSAVEID"), Variant(QStringLiteral("none"))).Table.Open();
    Mine.Table.Append();
    Mine.Table.FieldByName(QStringLiteral("DATAMININGSAVEID"))
        ->SetAsString(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    Mine.Table.FieldByName(QStringLiteral("DATAMININGSAVENAME"))->SetAsString(QStringLiteral("x"));
    Mine.Table.FieldByName(QStringLiteral("USERID"))->SetAsInteger(10);
    // Post() keeps the row in the local table and must succeed; the refusal is expected from
    // ApplyUpdates(), which sends it to the server.
    Mine.Table.Post();
    EXPECT_THROW(Mine.Adapter.ApplyUpdates({&Mine.Table}), Exception);

    // Still exactly one set for user 10: the refused deletion removed nothing and the refused
    // insert added nothing.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM DataMiningSave WHERE USERID = 10")),
              QStringList({"1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM DatMinRS")), QStringList({"2"}));

    // The owner sees them: the result rows and their values in the same order, by row.
    TDataMiningTable Own(*FrontDesk, QStringLiteral("DataMiningResultSet"));
    // Patient 5 was inserted first, under the key ending in 2, so "1", "5" is the order of the row
    // keys. The values below follow the same order, which puts 3 with patient 1 and 7 with patient
    // 5.
    EXPECT_EQ(Own.Param(QStringLiteral("DATAMININGID"), Variant(OthersRun))
                  .Column(QStringLiteral("PATIENTID")),
              QStringList({"1", "5"}));
    TDataMiningTable Values(*FrontDesk, QStringLiteral("DataMiningValues"));
    EXPECT_EQ(Values.Param(QStringLiteral("DATAMININGID"), Variant(OthersRun))
                  .Column(QStringLiteral("INTEGERVALUE")),
              QStringList({"3", "7"}));
    TDataMiningTable Columns(*FrontDesk, QStringLiteral("DataMiningColumns"));
    EXPECT_EQ(Columns.Param(QStringLiteral("DATAMININGID"), Variant(OthersRun))
                  .Column(QStringLiteral("COLUMNNAME")),
              QStringList({"Visits"}));
    TDataMiningTable Criteria(*FrontDesk, QStringLiteral("DataMiningXML"));
    // The run was seeded without any criteria document, so just the number of rows is checked.
    EXPECT_EQ(Criteria.Param(QStringLiteral("DATAMININGID"), Variant(OthersRun))
                  .Column(QStringLiteral("DATAMININGXML"))
                  .size(),
              1);
    TDataMiningTable Others(*Admin, QStringLiteral("DataMiningValues"));
    EXPECT_TRUE(Others.Param(QStringLiteral("DATAMININGID"), Variant(OthersRun))
                    .Column(QStringLiteral("INTEGERVALUE"))
                    .isEmpty());
    TDataMiningTable OwnRuns(*FrontDesk, QStringLiteral("DataMiningResultsByUser"));
    // Opened directly instead of through Column(), because the record count and a floating-point
    // field are needed.
    OwnRuns.Param(QStringLiteral("USERID"), Variant(10)).Table.Open();
    ASSERT_EQ(OwnRuns.Table.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(OwnRuns.Table.FieldByName(QStringLiteral("RUNDATETIME"))->AsFloat(), 45000.5);
    // The service is created on the front desk's session, since the global one would be refused as
    // above. This has to stay behind all the reads of the run.
    CoDataMiningSvc::Create(FrontDesk->Message, FrontDesk->Channel)
        ->DeleteDataMiningResult(OthersRun);
    // The counts cover whole tables, not just this run, so they also rely on other tests removing
    // the runs they add.
    for (const char *Table : {"DatMinMN", "DatMinRS", "DATAMININGCOLUMNS", "DATAMININGVALUES"})
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ") + Table), QStringList({"0"}))
            << Table;
}

TEST_F(DataMiningSaveEndToEnd, TypedTablesClearOnIsNullAndWriteBlobsOnlyWhileEditing) {
    TDataMiningTable Set(*FrontDesk, QStringLiteral("DataMiningSaveEditor"));
    Set.Param(QStringLiteral("DATAMININGSAVEID"), Variant(OthersSet)).Table.Open();
    // The rules ID ties the typed interface to the table, so it is set before Supports() asks the
    // table for that interface.
    Set.Table.SetBusinessRulesID(QLatin1String(RID_DataMiningSaveEditor));
    TInterfacePtr<IDataMiningSaveEditor> Typed;
    ASSERT_TRUE(Supports(&Set.Table, Typed));
    EXPECT_EQ(Typed->GetDATAMININGSAVENAMEValue(), QStringLiteral("Front desk recalls"));
    EXPECT_EQ(Typed->GetUSERIDValue(), 10);

    // Not editing: what is written into the blob's stream stays out of the field.
    const TInterfacePtr<IROStream> Blob = Typed->GetDATAMININGSAVEXMLValue();
    const QByteArray Before = Set.Table.FieldByName(QStringLiteral("DATAMININGSAVEXML"))->AsBytes();
    Blob->Write("changed", 7);
    EXPECT_EQ(Set.Table.FieldByName(QStringLiteral("DATAMININGSAVEXML"))->AsBytes(), Before);

    Typed->Edit();
    // Passing false leaves the value alone; passing true two lines on is what clears it.
    Typed->SetDATAMININGSAVENAMEIsNull(false);
    EXPECT_EQ(Typed->GetDATAMININGSAVENAMEValue(), QStringLiteral("Front desk recalls"));
    Typed->SetDATAMININGSAVENAMEIsNull(true);
    EXPECT_TRUE(Typed->GetDATAMININGSAVENAMEIsNull());
    // Just the end of the field is compared, because the blob already held a byte and the test
    // does not fix whether the new bytes replace it or follow it.
    Typed->GetDATAMININGSAVEXMLValue()->Write("zip", 3);
    EXPECT_TRUE(
        Set.Table.FieldByName(QStringLiteral("DATAMININGSAVEXML"))->AsBytes().endsWith("zip"));
    // Drops the changes, and ApplyUpdates() was never called, so the seeded set stays as it was
    // for the other tests.
    Typed->Cancel();
}

} // namespace

namespace {

// The object store on ObjMan through the database layer of the administrator's session.
TEST_F(DataMiningSaveEndToEnd, ObjectsAreStoredCompressedCopiedAndDeletedByABoundID) {
    TdatDatabaseObjectManagerData Objects;
    // Placed in the SQL text, the quote would end the literal and the rest would run as a
    // statement of its own. The ID therefore has to travel as a parameter through saving, looking
    // up, copying and deleting.
    const QString ID = QStringLiteral("O'Brien'); DELETE FROM ObjMan; --");
    TBytesStream First(Document);
    TBytesStream Second(QByteArray("second part"));
    ASSERT_TRUE(Objects.EditObject(ID, &First, 1, 7, &Second));
    ASSERT_TRUE(Objects.LookupObject(ID));
    // Points to the data set inside Objects, which LookupObject() fills. After each further lookup
    // the same pointer shows the newly found object.
    TClientDataSet *Row = Objects.cdsObjMan;
    EXPECT_EQ(Row->FieldByName(QStringLiteral("ObjManTypeID"))->AsInteger(), 7);
    EXPECT_EQ(Row->FieldByName(QStringLiteral("ObjManCompressionTypeID"))->AsInteger(), 1);
    TBytesStream Stored(Row->FieldByName(QStringLiteral("ObjManData"))->AsBytes());
    TMemoryStream Back;
    ASSERT_TRUE(Objects.DecompressStream(&Stored, &Back, 1));
    EXPECT_EQ(Back.Bytes(), Document);

    // Replaced in place, uncompressed with compression 0.
    TBytesStream Plain(QByteArray("plain"));
    // The second save under the same ID changes data, compression and type together: the bytes are
    // now stored as given and the type goes from 7 to 8.
    ASSERT_TRUE(Objects.EditObject(ID, &Plain, 0, 8));
    ASSERT_TRUE(Objects.LookupObject(ID));
    EXPECT_EQ(Row->FieldByName(QStringLiteral("ObjManData"))->AsBytes(), QByteArray("plain"));

    ASSERT_TRUE(Objects.CopyObject(ID, QStringLiteral("COPY")));
    ASSERT_TRUE(Objects.LookupObject(QStringLiteral("COPY")));
    // The copy has type 8, so it was taken from the replaced object and not from the first one
    // saved.
    EXPECT_EQ(Row->FieldByName(QStringLiteral("ObjManTypeID"))->AsInteger(), 8);
    // Copying from an ID that does not exist is reported by the return value, whereas a missing
    // data stream further down raises an exception.
    EXPECT_FALSE(Objects.CopyObject(QStringLiteral("none"), QStringLiteral("COPY2")));

    EXPECT_TRUE(Objects.DeleteObject(ID));
    EXPECT_FALSE(Objects.LookupObject(ID));
    EXPECT_TRUE(Objects.LookupObject(QStringLiteral("COPY"))) << "the quote deleted nothing else";
    EXPECT_THROW(Objects.EditObject(ID, nullptr, 1, 7), Exception);
    // Removes the copy, so the test leaves neither of its objects in the shared database.
    Objects.DeleteObject(QStringLiteral("COPY"));
}

} // namespace
