// The legacy data back end and the session's service list, against a legacy data service of
// the test's own served in-process through the real proxy, message and dispatcher.

#include "KVSvrCore_Intf.h"
#include "uLegacyData.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTServiceList.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DA/DADataStreamer.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RO/RO.h"
#include "RTL/Strings.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One request as the server saw it: the text and "Name=value:type" per parameter.
struct TSeenSQL {
    // The text exactly as received, line ends included.
    QString SQL;
    QStringList Params;
};

// Names the type a value arrived with, since an integer 5 and a string "5" would print alike. A
// type not listed gives its number, so an unexpected one shows up in the failed comparison.
QString VarTypeText(const Variant &value) {
    switch (VarType(value)) {
    case varEmpty:
        return QStringLiteral("Empty");
    case varNull:
        return QStringLiteral("Null");
    case varInteger:
        return QStringLiteral("Integer");
    case varInt64:
        return QStringLiteral("Int64");
    case varCurrency:
        return QStringLiteral("Currency");
    case varDate:
        return QStringLiteral("Date");
    case varUString:
        return QStringLiteral("String");
    default:
        return QString::number(VarType(value));
    }
}

// Copies the text and the parameters out of the request, so that a test can compare them after the
// call is over.
TSeenSQL Seen(const TLegacySQL &request) {
    TSeenSQL seen{request.SQL(), {}};
    DataParameterArray *params = request.RequestInfo()->Parameters();
    for (int i = 0; i < params->Count(); ++i) {
        const Variant &value = params->GetItems(i)->Value();
        // Dates as their day numbers and money as ten-thousandths: nothing locale-dependent.
        const QString text = VarType(value) == varDate ? QString::number(value.AsDouble())
                             : VarType(value) == varCurrency
                                 ? QString::number(value.AsCurrency().Raw())
                                 : VarToStr(value);
        // A day number of 45000 gives "Since=45000:Date", and a raw currency of 5, which is
        // 0.0005, gives "Balance=5:Currency". A null has no text: "Chart=:Null". QString::number
        // keeps six significant digits, so whole days print exactly but a time of day is rounded.
        seen.Params << params->GetItems(i)->Name() + QLatin1Char('=') + text + QLatin1Char(':') +
                           VarTypeText(value);
    }
    return seen;
}

// What the fake server was asked, and how it answers.
struct TFakeServer {
    // In order of arrival. A query asked after a pending batch is entered here as well, because
    // GetLegacyDataAfter ends in GetLegacyData.
    QList<TSeenSQL> Queries;
    // One entry for each batch call, refused ones included: the outer size counts the calls, the
    // inner size the statements that travelled together.
    QList<QList<TSeenSQL>> Batches;
    // For each query asked after a pending batch, that batch's texts.
    QList<QStringList> PendingBefore;
    // The rows of a query, as a data stream.
    std::function<QByteArray(const TSeenSQL &)> Answer;
    // When set, every batch is refused with this text.
    QString RefuseBatch;
    // The charges and patients each batch asked to be recalculated with it.
    QList<QList<int>> Recalculated;
};

// Serves only the queries and batches of the legacy back end and refuses the rest of the
// interface, so a client that took another route would fail visibly. What it sees goes into the
// TFakeServer, which it does not own: the dispatcher's factory makes the service objects, and a
// test could not reach into them.
class TFakeLegacyDataSvc : public TLegacyDataSvc_ServiceImpl {
public:
    explicit TFakeLegacyDataSvc(TFakeServer *server)
        : FServer(server) {}

    std::unique_ptr<TROBinaryMemoryStream> GetLegacyData(TLegacySQL *SQL) override {
        // Recorded before Answer runs, so last() is this very request. Answer must be set, since
        // calling an empty std::function throws.
        FServer->Queries << Seen(*SQL);
        return std::make_unique<TROBinaryMemoryStream>(FServer->Answer(FServer->Queries.last()));
    }
    std::unique_ptr<TROBinaryMemoryStream> GetLegacyDataAfter(TLegacySQLArray *SQLArray,
                                                              TLegacySQL *SQL) override {
        QStringList pending;
        for (int i = 0; i < SQLArray->Count(); ++i)
            pending << SQLArray->GetItems(i)->SQL();
        // The pending statements are noted here and not in Batches: they are shown to the server
        // for this one read, not carried out.
        FServer->PendingBefore << pending;
        return GetLegacyData(SQL);
    }
    void LegacyExecSQL(TLegacySQLArray *SQLArray) override {
        QList<TSeenSQL> batch;
        for (int i = 0; i < SQLArray->Count(); ++i)
            batch << Seen(*SQLArray->GetItems(i));
        // Noted before the refusal, so that a test can count the refused batches too.
        FServer->Batches << batch;
        if (!FServer->RefuseBatch.isEmpty())
            throw EROException(FServer->RefuseBatch);
    }
    void LegacyExecSQLUpdatingAccounts(TLegacySQLArray *SQLArray, TIntegerArray *TransactionIDs,
                                       TIntegerArray *PatientIDs) override {
        // Both lists go into one row, each closed by -1. Transactions {5} and patients {7, 8} give
        // 5, -1, 7, 8, -1. An empty list still leaves its -1, so the two cannot be confused.
        QList<int> ids;
        for (TIntegerArray *list : {TransactionIDs, PatientIDs}) {
            for (int i = 0; i < list->Count(); ++i)
                ids << (*list)[i];
            ids << -1;
        }
        FServer->Recalculated << ids;
        // Continues as an ordinary batch: it is counted once in Batches, and RefuseBatch applies
        // to it as well.
        LegacyExecSQL(SQLArray);
    }
    void ApplyUpdates() override { NotServed(); }

    QString GetSchema(const QString &) override { NotServed(); }
    std::unique_ptr<TROBinaryMemoryStream> GetData(StringArray *,
                                                   TableRequestInfoArray *) override {
        NotServed();
    }
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *) override {
        NotServed();
    }
    qint32 ExecuteCommand(const QString &, DataParameterArray *) override { NotServed(); }
    qint32 ExecuteCommandEx(const QString &, DataParameterArray *,
                            std::unique_ptr<DataParameterArray> &) override {
        NotServed();
    }
    QString GetTableSchema(StringArray *) override { NotServed(); }
    QString GetCommandSchema(StringArray *) override { NotServed(); }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetData(const QString &, bool, qint32) override {
        NotServed();
    }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetDataEx(const QString &, bool, qint32,
                                                        const QString &) override {
        NotServed();
    }
    qint32 SQLExecuteCommand(const QString &) override { NotServed(); }
    qint32 SQLExecuteCommandEx(const QString &, const QString &) override { NotServed(); }
    QString GetDatasetScripts(const QString &) override { NotServed(); }
    void RegisterForDataChangeNotification(const QString &) override { NotServed(); }
    void UnregisterForDataChangeNotification(const QString &) override { NotServed(); }

private:
    // Being noreturn, it lets the overrides that return a value consist of this call alone,
    // without a return statement.
    [[noreturn]] static void NotServed() { throw EROException(QStringLiteral("not served")); }
    TFakeServer *FServer;
};

// Hands each request straight to a dispatcher serving the fake.
class TInProcessChannel : public TROTransportChannel {
public:
    // The service must be registered under the name the client asks for. The factory keeps the
    // server's bare address, so the server has to outlive the channel.
    explicit TInProcessChannel(TFakeServer *server) {
        FDispatcher.RegisterInvokers(KVSvrCore_Invokers());
        FDispatcher.RegisterService(QStringLiteral("LegacyDataSvc"), [server](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TFakeLegacyDataSvc>(server));
        });
    }

protected:
    QByteArray IntDispatch(const QByteArray &request) override {
        // Request and response pass as bytes, so the real encoding is exercised without a socket.
        // The session is a member: all requests over one channel share it.
        return FDispatcher.Dispatch(request, FSession);
    }

private:
    TRODispatcher FDispatcher;
    TROServerSession FSession;
};

// Builds the data stream that the client reads as a query's result. WriteRow gets only the address
// of the first value, so each row must hold three values in the order of the columns. With no rows
// the columns are still described, and the query opens empty.
QByteArray PatientRows(const std::vector<std::vector<Variant>> &rows) {
    TDAStreamWriter writer;
    // Only PatientID has the last flag set. It is the column that PSGetKeyFields names and the one
    // the provider's UPDATE uses in its WHERE.
    writer.BeginDataset(QStringLiteral("DATA"),
                        {{QStringLiteral("PatientID"), TDADataType::datInteger, 0, true},
                         {QStringLiteral("LastName"), TDADataType::datWideString, 40},
                         {QStringLiteral("Balance"), TDADataType::datCurrency}});
    for (const auto &row : rows)
        writer.WriteRow(row.data());
    writer.EndDataset();
    return writer.Finish();
}

class LegacyData : public ::testing::Test {
protected:
    void SetUp() override {
        // The same two rows answer whatever is asked, as the fake does not interpret the text. The
        // raw amount 12345678 is 1234.5678, and the second patient's balance is null. A test that
        // needs other rows replaces Answer.
        FServer.Answer = [](const TSeenSQL &) {
            return PatientRows({{Variant(1), Variant(QStringLiteral("Adams")),
                                 Variant(Currency::FromRaw(12345678))},
                                {Variant(2), Variant(QStringLiteral("Brown")), Variant(Null)}});
        };
        Connect(FServer);
    }
    void TearDown() override {
        // First the shared client's queue is dropped, then the list lets go of the channel, which
        // holds the address of FServer and must not be used after it.
        LegacyDataSvcClient().Rollback();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // Makes the server the target of all later calls. It is not copied, so it must live until
    // another connection, or none, is set.
    void Connect(TFakeServer &server) {
        ZOLTServiceList()->SetCurrent(
            TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()),
            TInterfacePtr<IROTransportChannel>(NewInterfaced<TInProcessChannel>(&server)));
    }
    // Replaces the whole text with one line. The parameters follow the text, so they are set after
    // this call.
    static void SetText(TZOLTAbstractQuery &query, const QString &text) {
        query.SQL()->Clear();
        query.SQL()->Add(text);
    }
    static QStringList Texts(const QList<TSeenSQL> &batch) {
        QStringList texts;
        for (const TSeenSQL &s : batch)
            texts << s.SQL.trimmed();
        return texts;
    }

    TFakeServer FServer;
};

TEST_F(LegacyData, IsTheBackEndAndTheTransactionFromTheStart) {
    EXPECT_EQ(DefaultIntfClass(), &TLegacyQueryInterface::StaticClassInfo());
    // The cast is needed because a base class part may lie at another address than the object
    // itself. Both sides are compared as the same interface.
    EXPECT_EQ(DefaultTrans().get(), static_cast<IZOLTTransControl *>(&LegacyDataSvcClient()));
    TZOLTAbstractQuery query;
    EXPECT_TRUE(query.Prepared());
    // Started through the query's connection, yet seen in the shared client: there is one
    // transaction for all queries, not one for each.
    query.Connection()->StartTransaction();
    EXPECT_TRUE(LegacyDataSvcClient().InTransaction());
    query.Connection()->Rollback();
    EXPECT_FALSE(LegacyDataSvcClient().InTransaction());
}

TEST_F(LegacyData, AQuerySendsItsTextAndNamedParametersAndReadsTheRows) {
    TZOLTAbstractQuery query;
    // The lines are sent joined by CR LF, with one more after the last, as the expected text below
    // shows.
    query.SQL()->Add(QStringLiteral("SELECT PatientID, LastName, Balance FROM Patients"));
    query.SQL()->Add(QStringLiteral("WHERE LastName LIKE :Name AND LastVisit > :Since"));
    query.SQL()->Add(QStringLiteral("AND Balance <> :Balance AND ChartID = :Chart"));
    // Three of the four parameters get a value. Chart is left alone on purpose and must still be
    // sent, as a null, because the text names it. The server gets them in the order of the text,
    // whatever their types.
    query.ParamByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("A%"));
    query.ParamByName(QStringLiteral("Since"))->SetAsDateTime(TDateTime(45000));
    query.ParamByName(QStringLiteral("Balance"))->SetAsCurrency(Currency::FromRaw(5));
    query.Open();

    ASSERT_EQ(FServer.Queries.size(), 1);
    EXPECT_EQ(FServer.Queries[0].SQL,
              QStringLiteral("SELECT PatientID, LastName, Balance FROM Patients\r\nWHERE LastName "
                             "LIKE :Name AND LastVisit > :Since\r\nAND Balance <> :Balance AND "
                             "ChartID = :Chart\r\n"));
    EXPECT_EQ(FServer.Queries[0].Params,
              (QStringList{QStringLiteral("Name=A%:String"), QStringLiteral("Since=45000:Date"),
                           QStringLiteral("Balance=5:Currency"), QStringLiteral("Chart=:Null")}));

    // The stream's wide string column appears to the client as a plain string field.
    EXPECT_EQ(query.FieldByName(QStringLiteral("LastName"))->DataType(), TFieldType::ftString);
    EXPECT_EQ(query.FieldByName(QStringLiteral("Balance"))->AsCurrency(),
              Currency::FromRaw(12345678));
    EXPECT_EQ(query.PSGetKeyFields(), QStringLiteral("PatientID"));
    // The second row has a null balance, which must stay null and not turn into zero.
    query.Next();
    EXPECT_EQ(query.FieldByName(QStringLiteral("LastName"))->AsString(), QStringLiteral("Brown"));
    EXPECT_TRUE(query.FieldByName(QStringLiteral("Balance"))->IsNull());
    query.Next();
    EXPECT_TRUE(query.Eof());

    // A query opened again brings the server's rows of now.
    query.Close();
    // Changed between the two openings: an empty result and a second recorded query show that no
    // rows were kept from the first.
    FServer.Answer = [](const TSeenSQL &) { return PatientRows({}); };
    query.Open();
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_EQ(FServer.Queries.size(), 2);
}

TEST_F(LegacyData, StatementsTravelAloneOutsideATransactionAndTogetherAtCommit) {
    TZOLTAbstractQuery statement;
    TZOLTAbstractQuery lookup;
    SetText(lookup, QStringLiteral("SELECT * FROM Patients"));
    SetText(statement, QStringLiteral("DELETE FROM TmpSrch WHERE TempSearchID = :Key"));
    statement.ParamByName(QStringLiteral("Key"))->SetAsString(QStringLiteral("K0"));
    // With no transaction open, the statement is a batch of its own and is sent within this call.
    statement.ExecSQL();
    ASSERT_EQ(FServer.Batches.size(), 1);
    EXPECT_EQ(FServer.Batches[0][0].Params, QStringList{QStringLiteral("Key=K0:String")});
    // LegacyExecSQL returns nothing, so there is no count from the server to report.
    EXPECT_EQ(statement.RowsAffected(), 0);

    TZOLTAbstractConnection *connection = statement.Connection();
    connection->StartTransaction();
    // One statement is queued three times with a new value each time, so each queue entry needs
    // its own copy of the value.
    for (const char *key : {"K1", "K2", "K3"}) {
        statement.ParamByName(QStringLiteral("Key"))->SetAsString(QLatin1String(key));
        statement.ExecSQL();
    }
    connection->StartTransaction(); // no nesting: changes nothing
    // A query inside the transaction reads what the server has now, without the queue.
    lookup.Open();
    // The query was answered at once, while Batches still holds only the K0 statement and the
    // three others wait on the client.
    EXPECT_EQ(FServer.Queries.size(), 1);
    EXPECT_EQ(FServer.Batches.size(), 1);
    EXPECT_EQ(LegacyDataSvcClient().PendingCount(), 3);

    connection->Commit();
    ASSERT_EQ(FServer.Batches.size(), 2);
    ASSERT_EQ(FServer.Batches[1].size(), 3);
    // The third entry carries K3, so the batch keeps the order in which the statements were
    // executed.
    EXPECT_EQ(FServer.Batches[1][2].Params, QStringList{QStringLiteral("Key=K3:String")});
    EXPECT_FALSE(connection->InTransaction());

    // An empty commit sends nothing; a rollback never reaches the server.
    DefaultTrans()->StartTransaction();
    DefaultTrans()->Commit();
    DefaultTrans()->StartTransaction();
    statement.ExecSQL();
    statement.ExecSQL();
    DefaultTrans()->Rollback();
    // Still two: the one with K0 and the one with K1 to K3.
    EXPECT_EQ(FServer.Batches.size(), 2);
    EXPECT_EQ(LegacyDataSvcClient().PendingCount(), 0);
    EXPECT_FALSE(DefaultTrans()->InTransaction());
}

// Told to, a query inside the transaction is answered after the pending statements, which
// still go only with the commit; the transaction's end forgets the request.
TEST_F(LegacyData, AQueryCanBeAnsweredAsThePendingBatchWouldLeaveTheDatabase) {
    TZOLTAbstractQuery statement;
    TZOLTAbstractQuery lookup;
    SetText(lookup, QStringLiteral("SELECT * FROM Patients"));
    SetText(statement, QStringLiteral("DELETE FROM TmpSrch WHERE TempSearchID = 'K'"));
    DefaultTrans()->StartTransaction();
    // Asked for within the transaction it is meant for. The second transaction below does not ask,
    // and its queries are plain ones again.
    LegacyDataSvcClient().SetReadsSeePending(true);
    lookup.Open();
    lookup.Close();
    EXPECT_TRUE(FServer.PendingBefore.isEmpty()) << "nothing pending yet: a plain query";
    statement.ExecSQL();
    lookup.Open();
    lookup.Close();
    ASSERT_EQ(FServer.PendingBefore.size(), 1);
    ASSERT_EQ(FServer.PendingBefore[0].size(), 1);
    // Only the beginning is compared, since the text sent from a query's lines ends in CR LF.
    EXPECT_TRUE(FServer.PendingBefore[0][0].startsWith(u"DELETE FROM TmpSrch"));
    // Showing the statement to the server for a read neither sends it as a batch nor takes it off
    // the queue. The commit that follows still has it to send.
    EXPECT_EQ(FServer.Batches.size(), 0);
    DefaultTrans()->Commit();
    ASSERT_EQ(FServer.Batches.size(), 1);

    DefaultTrans()->StartTransaction();
    statement.ExecSQL();
    // A statement is pending here as before, but this query goes through GetLegacyData, so
    // PendingBefore does not grow.
    lookup.Open();
    lookup.Close();
    EXPECT_EQ(FServer.PendingBefore.size(), 1) << "not told again: the queue is not seen";
    DefaultTrans()->Rollback();
}

TEST_F(LegacyData, ARefusedBatchStillEndsTheTransaction) {
    FServer.RefuseBatch = QStringLiteral("no such table: Nothing");
    TZOLTAbstractQuery statement;
    SetText(statement, QStringLiteral("UPDATE Nothing SET A = 1"));
    DefaultTrans()->StartTransaction();
    statement.ExecSQL();
    statement.ExecSQL();
    // The text begins with the exception's class, so this checks that both the class and the
    // message thrown in the service reach the caller.
    EXPECT_EQ(MessageOf([] { DefaultTrans()->Commit(); }),
              QStringLiteral("EROException: no such table: Nothing"));
    EXPECT_FALSE(DefaultTrans()->InTransaction());
    // The two refused statements are gone from the queue, so they cannot slip into the next batch.
    EXPECT_EQ(LegacyDataSvcClient().PendingCount(), 0);

    // Alone, too.
    EXPECT_THROW(statement.ExecSQL(), EROException);
    EXPECT_EQ(LegacyDataSvcClient().PendingCount(), 0);
    // The refused commit with its two statements counts as one batch, the refused single statement
    // as the other.
    EXPECT_EQ(FServer.Batches.size(), 2);
}

// A save and its recalculation are one call: the batch with the charges and patients to work
// out; the transaction ends with it, refused or not.
TEST_F(LegacyData, ACommitUpdatingAccountsSendsTheBatchAndWhatToRecalculateInOneCall) {
    TZOLTAbstractQuery statement;
    SetText(statement, QStringLiteral("UPDATE Trans SET TransactionAmount = 1"));
    DefaultTrans()->StartTransaction();
    statement.ExecSQL();
    statement.ExecSQL();
    // The first list holds the charges, the second the patients.
    LegacyDataSvcClient().CommitUpdatingAccounts({5}, {7, 8});
    // One entry, since the fake passes this call on to LegacyExecSQL just once. A separate commit
    // before the recalculation would show as a second batch.
    ASSERT_EQ(FServer.Batches.size(), 1);
    EXPECT_EQ(FServer.Batches[0].size(), 2);
    EXPECT_EQ(FServer.Recalculated, (QList<QList<int>>{{5, -1, 7, 8, -1}}));
    EXPECT_FALSE(DefaultTrans()->InTransaction());

    // From here on the refusal comes out of the combined call, and it must leave the client as a
    // refused plain commit does: no transaction and an empty queue.
    FServer.RefuseBatch = QStringLiteral("balance refused");
    DefaultTrans()->StartTransaction();
    statement.ExecSQL();
    EXPECT_EQ(MessageOf([] { LegacyDataSvcClient().CommitUpdatingAccounts({5}, {7}); }),
              QStringLiteral("EROException: balance refused"));
    EXPECT_FALSE(DefaultTrans()->InTransaction());
    EXPECT_EQ(LegacyDataSvcClient().PendingCount(), 0);
}

TEST_F(LegacyData, PositionalMarkersBecomeNumberedParameters) {
    // Params are the names given to the parameters. Their values are v0, v1 and so on by position,
    // so SentParams shows which value ended up under which name.
    struct TCase {
        const char *SQL;
        std::vector<const char *> Params;
        const char *Sent;
        QStringList SentParams;
    };
    // With markers, the parameters are renumbered by position and their own names are dropped:
    // Name and ID become P0 and P1. Once the text has no marker outside quotes, the names are sent
    // as they are.
    const TCase cases[] = {
        {"UPDATE Patients SET LastName = ? WHERE PatientID = ?",
         {"Name", "ID"},
         "UPDATE Patients SET LastName = :P0 WHERE PatientID = :P1",
         {"P0=v0:String", "P1=v1:String"}},
        // A "?" in a quoted text is part of the text, never a marker.
        {"UPDATE Notes SET Memo = 'Why? Who?' WHERE NoteID = ?",
         {"ID"},
         "UPDATE Notes SET Memo = 'Why? Who?' WHERE NoteID = :P0",
         {"P0=v0:String"}},
        {"UPDATE Notes SET Memo = 'Why?' WHERE NoteID = :ID",
         {"ID"},
         "UPDATE Notes SET Memo = 'Why?' WHERE NoteID = :ID",
         {"ID=v0:String"}},
        // Named parameters keep their names, also one the text does not mention.
        {"DELETE FROM Notes WHERE NoteID = :ID",
         {"ID", "Extra"},
         "DELETE FROM Notes WHERE NoteID = :ID",
         {"ID=v0:String", "Extra=v1:String"}},
    };
    TZOLTAbstractQuery query;
    for (const TCase &c : cases) {
        TParams params;
        for (size_t i = 0; i < c.Params.size(); ++i)
            params.Add(QLatin1String(c.Params[i]))->SetAsString(QStringLiteral("v%1").arg(i));
        // The text and the parameters are handed over directly, so the query needs no SQL of its
        // own. The result is 1 even though the service reports no count.
        EXPECT_EQ(query.PSExecuteStatement(QLatin1String(c.SQL), &params), 1);
        // Guards last(), which must not be called on an empty list. No transaction is open, so the
        // last batch is the one this case just sent.
        ASSERT_FALSE(FServer.Batches.isEmpty());
        EXPECT_EQ(FServer.Batches.last()[0].SQL, QLatin1String(c.Sent));
        EXPECT_EQ(FServer.Batches.last()[0].Params, c.SentParams) << c.SQL;
    }
}

TEST_F(LegacyData, EditingTheTextKeepsTheValuesOfParametersThatStay) {
    TZOLTAbstractQuery query;
    SetText(query, QStringLiteral("SELECT * FROM T WHERE A = :A AND B = :B"));
    query.ParamByName(QStringLiteral("A"))->SetAsInteger(1);
    query.ParamByName(QStringLiteral("B"))->SetAsInteger(2);
    // Replaces the only line in place, which builds the parameters anew from the text. B moves
    // from index 1 to index 0 and keeps its 2, C is new and null, and A no longer exists, so
    // asking for it throws.
    query.SQL()->SetStrings(0, QStringLiteral("SELECT * FROM T WHERE B = :B AND C = :C"));
    EXPECT_EQ(query.ParamByIndex(0)->Name(), QStringLiteral("B"));
    EXPECT_EQ(query.ParamByName(QStringLiteral("B"))->AsInteger(), 2);
    EXPECT_TRUE(query.ParamByName(QStringLiteral("C"))->IsNull());
    EXPECT_THROW(query.ParamByName(QStringLiteral("A")), EDatabaseError);
}

TEST_F(LegacyData, NamesTheOneTableAStatementReadsOrWrites) {
    // A FROM counts only in the statement itself, not in a quoted text, a subquery or a comment:
    // the third case passes over Inner1 and gives Outer1. An alias is left out, and the quotes
    // around a name are taken off.
    const std::pair<const char *, const char *> cases[] = {
        {"SELECT * FROM Patients WHERE PatientID = 1", "Patients"},
        {"select p.LastName from Patients p where p.LastName = 'FROM Other'", "Patients"},
        {"SELECT (SELECT MAX(A) FROM Inner1) AS M FROM Outer1 ORDER BY M", "Outer1"},
        {"SELECT * FROM Patients, Insurance", ""},
        {"SELECT * FROM Patients p JOIN PatIns i ON i.PatientID = p.PatientID", ""},
        {"UPDATE Patients SET A = 1", "Patients"},
        {"INSERT INTO \"Pat Notes\" (A) VALUES (1)", "Pat Notes"},
        {"DELETE FROM TmpSrch WHERE TempSearchID = :Key", "TmpSrch"},
        {"-- FROM Nothing\nSELECT A FROM Charges", "Charges"},
    };
    TZOLTAbstractQuery query;
    for (const auto &[sql, table] : cases) {
        // The same query gets each text in turn, so the name has to come from the current text and
        // not from an earlier one.
        SetText(query, QLatin1String(sql));
        EXPECT_EQ(query.PSGetTableName(), QLatin1String(table)) << sql;
    }
}

TEST_F(LegacyData, AProviderResolvesClientChangesThroughOneBatch) {
    // Owns the query, the provider and the client data set created below and destroys them with
    // itself, which is why nothing here is deleted.
    TComponent form;
    auto *query = new TZOLTAbstractQuery(&form);
    SetText(*query, QStringLiteral("SELECT PatientID, LastName, Balance FROM Patients"));
    auto *provider = new TDataSetProvider(&form);
    provider->SetDataSet(query);
    // The WHERE is to hold only the key. The old LastName therefore does not appear in the
    // expected statement.
    provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    auto *client = new TClientDataSet(&form);
    client->SetProvider(provider);
    client->Open();
    EXPECT_EQ(client->RecordCount(), 2);

    // The client stands on its first row, patient 1. Edit and Post change only the client's own
    // copy; nothing is sent before ApplyUpdates.
    client->Edit();
    client->FieldByName(QStringLiteral("LastName"))->SetAsString(QStringLiteral("Chan"));
    client->Post();
    // The argument is the number of errors tolerated, the result the number that occurred.
    EXPECT_EQ(client->ApplyUpdates(0), 0);
    ASSERT_EQ(FServer.Batches.size(), 1);
    ASSERT_EQ(FServer.Batches[0].size(), 1);
    // Only the changed column is set. There is no line end after the text, because the provider
    // hands its statement over directly instead of through the query's lines.
    EXPECT_EQ(FServer.Batches[0][0].SQL,
              QStringLiteral("UPDATE Patients SET LastName = :P0 WHERE PatientID = :P1"));
    EXPECT_EQ(FServer.Batches[0][0].Params,
              (QStringList{QStringLiteral("P0=Chan:String"), QStringLiteral("P1=1:Integer")}));
    // Resolving must not leave a transaction open, or the statements of other queries would be
    // queued from then on.
    EXPECT_FALSE(LegacyDataSvcClient().InTransaction());
}

TEST_F(LegacyData, CallsGoWhereverTheSessionIsConnectedNow) {
    TFakeServer other;
    other.Answer = [](const TSeenSQL &) { return PatientRows({}); };
    // Replaces the connection made in SetUp. The query finds its server when it opens, not through
    // anything stored earlier, so FServer sees nothing.
    Connect(other);
    TZOLTAbstractQuery query;
    SetText(query, QStringLiteral("SELECT * FROM Patients"));
    query.Open();
    EXPECT_EQ(other.Queries.size(), 1);
    EXPECT_TRUE(FServer.Queries.isEmpty());

    ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    // Closed first, since Open does nothing on a query that is already open and would not reach
    // the missing connection.
    query.Close();
    EXPECT_THROW(query.Open(), EROException);
    EXPECT_FALSE(query.Active());
}

TEST(ServiceList, PointsRegisteredServicesAtTheCurrentConnection) {
    // A list of the test's own, so the counts are exact and the session's list is not touched.
    TZOLTServiceList list;
    TRORemoteService early;
    TRORemoteService late;
    // The same service is registered twice on purpose: the list keeps both entries. No connection
    // is set yet, so the service has no channel to take over.
    list.RegisterServices({&early, &early});
    EXPECT_FALSE(early.Channel());

    TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
    // Never connected. The channel serves only as an object whose identity can be compared.
    TInterfacePtr<IROTransportChannel> channel(NewInterfaced<TROTCPChannel>());
    list.SetCurrent(message, channel);
    EXPECT_EQ(early.Channel(), channel);
    EXPECT_EQ(early.Message(), message);
    // Registered after SetCurrent, so the registration itself has to hand over the current message
    // and channel.
    list.RegisterServices({&late});
    EXPECT_EQ(late.Channel(), channel) << "usable at once";

    // Three entries, early twice and late once, become two. The next call removes one of each and
    // leaves none.
    list.UnregisterServices({&early});
    EXPECT_EQ(list.Count(), 2) << "one occurrence goes";
    list.UnregisterServices({&early, &late});
    EXPECT_EQ(list.Count(), 0);
    // With late unregistered, clearing the connection must not reach it, and it keeps the channel
    // it had.
    list.SetCurrent(nullptr, nullptr);
    EXPECT_EQ(late.Channel(), channel) << "an unregistered service no longer follows";
}

TEST(ServiceList, AServiceClientIsInTheSessionsListWhileItLives) {
    TInterfacePtr<IROTransportChannel> channel(NewInterfaced<TROTCPChannel>());
    ZOLTServiceList()->SetCurrent(TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()),
                                  channel);
    // The session's list is shared and may already hold other services, so the counts are compared
    // with this one and not with fixed numbers.
    const int before = ZOLTServiceList()->Count();
    {
        // Registers its service when constructed and removes it when the block ends. The
        // connection was set before, so the service has the channel from the start.
        TZOLTROSvcClientDataModule client(nullptr, QStringLiteral("PatientSvc"));
        EXPECT_EQ(ZOLTServiceList()->Count(), before + 1);
        EXPECT_EQ(client.RemoteSvc()->Channel(), channel);
    }
    EXPECT_EQ(ZOLTServiceList()->Count(), before);
    // The list outlives the test, so the channel is taken out again for the tests that follow.
    ZOLTServiceList()->SetCurrent(nullptr, nullptr);
}

} // namespace
