// The database layer and the legacy data back end against a running KVLocalServer: the
// client's own queries, statements and transactions, after a login.

#include "LocalServerFixture.h"
#include "LocalServerSession.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uLegacyData.h"
#include "uZOLTServiceList.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTTempData.h"

#include "RO/RO.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

// A server, logged in as the administrator, and the session's connection pointing at it.
class LegacyDataEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The login and each later call share this one message and channel, so the statements run
        // in the session that the login opened. ASSERT_TRUE ends SetUp on a refused login: the
        // list is then never pointed at the server, and gtest skips the test body but still runs
        // TearDown.
        FMessage = FServer.CreateMessage();
        FChannel = FServer.CreateChannel();
        ASSERT_TRUE(LocalServerLogin::LogInAsAdministrator(*CoLoginSvc::Create(FMessage, FChannel),
                                                           FServer));
        ZOLTServiceList()->SetCurrent(FMessage, FChannel);
    }
    void TearDown() override {
        // LegacyDataSvcClient is shared by the whole process, so a transaction left open by a
        // failed assertion would make the next test's statements queue instead of run. Clearing
        // the list then keeps later calls from going to this test's server.
        LegacyDataSvcClient().Rollback();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // The parameters are set anew on each call, so one statement prepared by MakeInsert serves for
    // many rows. Outside a transaction ExecSQL sends the row at once; inside one it only queues
    // it, and a refusal shows at Commit.
    void Insert(TZOLTAbstractQuery &statement, const QString &key, int number,
                const QString &dataID) {
        statement.ParamByName(QStringLiteral("Key"))->SetAsString(key);
        statement.ParamByName(QStringLiteral("Number"))->SetAsInteger(number);
        statement.ParamByName(QStringLiteral("DataID"))->SetAsString(dataID);
        statement.ExecSQL();
    }
    // The data IDs stored under the key, in row order.
    QStringList Stored(const QString &key) {
        // A new query for each call, so the rows come from the server as it is now. It reads past
        // the client's queue: rows inserted in an open transaction are not among them.
        TZOLTAbstractQuery query;
        query.SQL()->Add(QStringLiteral("SELECT TempSearchDataID FROM TmpSrch"));
        query.SQL()->Add(QStringLiteral("WHERE TempSearchID = :Key ORDER BY TempSearchResultID"));
        query.ParamByName(QStringLiteral("Key"))->SetAsString(key);
        query.Open();
        QStringList ids;
        for (; !query.Eof(); query.Next())
            ids << query.FieldByName(QStringLiteral("TempSearchDataID"))->AsString();
        return ids;
    }
    // The parameter names must stay those that Insert looks up: Key, Number and DataID.
    static void MakeInsert(TZOLTAbstractQuery &statement) {
        statement.SQL()->Add(QStringLiteral("INSERT INTO TmpSrch (TempSearchID, "
                                            "TempSearchResultID, TempSearchDataID)"));
        statement.SQL()->Add(QStringLiteral("VALUES (:Key, :Number, :DataID)"));
    }

    // Declared first and therefore destroyed last: the message and the channel are released while
    // the server still exists.
    LocalServerFixture FServer;
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FChannel;
};

TEST_F(LegacyDataEndToEnd, AQueryWithNamedParametersReturnsTheRows) {
    TZOLTAbstractQuery statement;
    MakeInsert(statement);
    Insert(statement, QStringLiteral("A"), 0, QStringLiteral("P1"));
    Insert(statement, QStringLiteral("A"), 1, QStringLiteral("P2"));
    // Each condition of the query below has one row to keep out: the key drops P3, and From = 1
    // drops P1, which has number 0. Only P2 is left.
    Insert(statement, QStringLiteral("B"), 0, QStringLiteral("P3"));

    TZOLTAbstractQuery query;
    query.SQL()->Add(QStringLiteral("SELECT TempSearchResultID, TempSearchDataID FROM TmpSrch"));
    query.SQL()->Add(QStringLiteral("WHERE TempSearchID = :Key AND TempSearchResultID >= :From"));
    query.ParamByName(QStringLiteral("Key"))->SetAsString(QStringLiteral("A"));
    query.ParamByName(QStringLiteral("From"))->SetAsInteger(1);
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldByName(QStringLiteral("TempSearchResultID"))->AsInteger(), 1);
    EXPECT_EQ(query.FieldByName(QStringLiteral("TempSearchDataID"))->AsString(),
              QStringLiteral("P2"));
    query.Next();
    EXPECT_TRUE(query.Eof());
}

TEST_F(LegacyDataEndToEnd, ADateTravelsAsTheDayNumberTheClientComputesWith) {
    // A TDateTime counts days from 30 December 1899, so this date is the whole number 31000.
    const TDateTime birth = EncodeDate(1984, 11, 14);
    TZOLTAbstractQuery statement;
    statement.SQL()->Add(QStringLiteral("INSERT INTO Patients (LastName, BirthDate) VALUES "
                                        "(:LastName, :BirthDate)"));
    // The first letter lies outside ASCII, so the text's encoding is tested on the way in and on
    // the way back.
    statement.ParamByName(QStringLiteral("LastName"))->SetAsString(QStringLiteral("Ødegaard"));
    statement.ParamByName(QStringLiteral("BirthDate"))->SetAsDate(birth);
    statement.ExecSQL();

    TZOLTAbstractQuery query;
    query.SQL()->Add(QStringLiteral("SELECT LastName, BirthDate FROM Patients WHERE BirthDate "
                                    "BETWEEN :From AND :To"));
    // The bounds are 30999 and 31000.5. The row is found only if the stored date compares as a day
    // number between them.
    query.ParamByName(QStringLiteral("From"))->SetAsDateTime(birth - 1);
    query.ParamByName(QStringLiteral("To"))->SetAsDateTime(birth + 0.5);
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldByName(QStringLiteral("LastName"))->AsString(),
              QStringLiteral("Ødegaard"));
    // Written with SetAsDate, the value still comes back as a date with time. Equality with birth
    // shows that no time of day or zone shift was added.
    EXPECT_EQ(query.FieldByName(QStringLiteral("BirthDate"))->DataType(), TFieldType::ftDateTime);
    EXPECT_EQ(query.FieldByName(QStringLiteral("BirthDate"))->AsDateTime(), birth);
}

TEST_F(LegacyDataEndToEnd, ATransactionOfThreeStatementsCommitsTogether) {
    TZOLTAbstractQuery statement;
    MakeInsert(statement);
    statement.Connection()->StartTransaction();
    // These two rows only join the client's queue. The read that follows goes to the server at
    // once, finds neither, and does not push the queue out, so the third row still joins the same
    // batch.
    Insert(statement, QStringLiteral("T"), 0, QStringLiteral("P1"));
    Insert(statement, QStringLiteral("T"), 1, QStringLiteral("P2"));
    EXPECT_TRUE(Stored(QStringLiteral("T")).isEmpty()) << "queued, not sent";
    Insert(statement, QStringLiteral("T"), 2, QStringLiteral("P3"));
    statement.Connection()->Commit();
    EXPECT_EQ(Stored(QStringLiteral("T")),
              (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}));
}

TEST_F(LegacyDataEndToEnd, ATransactionWhoseSecondStatementFailsChangesNothing) {
    TZOLTAbstractQuery statement;
    MakeInsert(statement);
    TZOLTAbstractQuery broken;
    broken.SQL()->Add(QStringLiteral("UPDATE NoSuchTable SET A = :A"));
    broken.ParamByName(QStringLiteral("A"))->SetAsInteger(1);

    DefaultTrans()->StartTransaction();
    Insert(statement, QStringLiteral("F"), 0, QStringLiteral("P1"));
    // No error here, although the table does not exist: the statement is only queued, and it is
    // the server that finds out, at Commit.
    broken.ExecSQL();
    Insert(statement, QStringLiteral("F"), 1, QStringLiteral("P2"));
    const QString error = MessageOf([] { DefaultTrans()->Commit(); });
    EXPECT_TRUE(error.contains(QStringLiteral("no such table: NoSuchTable")))
        << error.toStdString();
    // A failed commit must end the transaction too, or the Insert further down would be queued and
    // never reach the server.
    EXPECT_FALSE(DefaultTrans()->InTransaction());
    // P1 came before the failing statement and would have succeeded alone. That it is missing
    // shows the server undoes the whole batch.
    EXPECT_TRUE(Stored(QStringLiteral("F")).isEmpty());

    // The session goes on as before.
    Insert(statement, QStringLiteral("F"), 2, QStringLiteral("P3"));
    EXPECT_EQ(Stored(QStringLiteral("F")), QStringList{QStringLiteral("P3")});
}

TEST_F(LegacyDataEndToEnd, TemporarySearchDataIsWrittenFoundAndDeletedByKey) {
    const QString key = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    TdatZOLTTempData data(nullptr, nullptr, QStringLiteral("TMPSRCH"));
    // A lookup that finds nothing returns false and leaves the query closed. One that finds rows
    // leaves it open on the first row, which the field members then read.
    EXPECT_FALSE(data.LookupTempSearch(key));
    EXPECT_FALSE(data.qryTmpSrch->Active());
    data.DeleteTempSearch(key); // nothing to delete: no error

    // Both rows go out together at Commit. The lookup has to wait for that, since a query does not
    // see queued rows by itself.
    DefaultTrans()->StartTransaction();
    data.InsertTempSearch(key, 0, QStringLiteral("11"), QString());
    data.InsertTempSearch(key, 1, QStringLiteral("12"), QStringLiteral("X"));
    DefaultTrans()->Commit();
    ASSERT_TRUE(data.LookupTempSearch(key));
    EXPECT_EQ(data.qryTmpSrchTEMPSEARCHDATAID->AsString(), QStringLiteral("11"));
    data.qryTmpSrch->Next();
    EXPECT_EQ(data.qryTmpSrchTEMPSEARCHRESULTID->AsInteger(), 1);
    EXPECT_EQ(data.qryTmpSrchTEMPSEARCHDATAID2->AsString(), QStringLiteral("X"));

    // Outside a transaction the deletion is sent at once. The lookup after it has to ask the
    // server again rather than answer from the rows loaded before.
    data.DeleteTempSearch(key);
    EXPECT_FALSE(data.LookupTempSearch(key));
}

TEST_F(LegacyDataEndToEnd, WithoutALoginTheServerRefusesTheStatements) {
    // The same server, but a new message and channel that never logged in: the login made in SetUp
    // does not carry over to them.
    ZOLTServiceList()->SetCurrent(FServer.CreateMessage(), FServer.CreateChannel());
    TZOLTAbstractQuery query;
    query.SQL()->Add(QStringLiteral("SELECT * FROM TmpSrch"));
    EXPECT_THROW(query.Open(), EROException);
    EXPECT_FALSE(query.Active());
}

} // namespace
