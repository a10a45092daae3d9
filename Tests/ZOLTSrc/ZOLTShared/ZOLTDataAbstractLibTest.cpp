/*
 * Checks the static helpers of ZOLTDataAbstractLib against objects that live in memory, so no
 * server is needed. The condition tests build a TDAWhere and compare its whole clause text, which
 * shows both how values are written and where operators are put. Fake connection and dataset
 * classes record or hold just enough state to show which calls the helpers pass on. The remaining
 * tests cover parameters, copying rows from a dataset to a table through a streamer, edit state
 * and the old and new values of a delta change.
 */
#include "ZOLT.DataAbstract.Lib.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Currency.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using Lib = ZOLTDataAbstractLib;

// One row of the clause table: the condition and value passed for field F, and the exact clause
// expected from an empty TDAWhere. Name goes into the failure trace.
struct TConditionCase {
    const char *Name;
    TDASQLCondition Condition;
    Variant Value;
    const char *Clause;
};

TEST(ZOLTDataAbstractLib, AddConditionWritesEveryValueAsALiteral) {
    // Text is quoted with inner apostrophes doubled, so O'Brien becomes 'O''Brien'. Numbers stay
    // unquoted with a decimal point, and the single 0.1f comes out as 0.1 rather than with its
    // binary rounding digits. The two null tests write no value at all, which is why the 1 given
    // to cIsNotNull leaves no trace.
    const TConditionCase cases[] = {
        {"text", TDASQLCondition::cEqual, Variant(QStringLiteral("Smith")), "(F = 'Smith')"},
        {"quote in text", TDASQLCondition::cDifferent, Variant(QStringLiteral("O'Brien")),
         "(F <> 'O''Brien')"},
        {"like keeps the caller's wildcards", TDASQLCondition::cLike,
         Variant(QStringLiteral("%ab_")), "(F LIKE '%ab_')"},
        {"containing", TDASQLCondition::cContaining, Variant(QStringLiteral("x")),
         "(F CONTAINING 'x')"},
        // A text for IN is one value, quoted: it can never close the list.
        {"in with text", TDASQLCondition::cIn, Variant(QStringLiteral("a') OR (1=1")),
         "(F IN ('a'') OR (1=1'))"},
        {"in with a list", TDASQLCondition::cIn,
         Variant(TVariantArray{Variant(QStringLiteral("a")), Variant(3)}), "(F IN ('a',3))"},
        {"in with a number", TDASQLCondition::cIn, Variant(5), "(F IN (5))"},
        {"date", TDASQLCondition::cMajorOrEqual, Variant(EncodeDate(2024, 1, 31)),
         "(F >= '2024-01-31')"},
        {"date and time", TDASQLCondition::cLess,
         Variant(EncodeDateTime(2024, 1, 31, 13, 5, 0, 250)), "(F < '2024-01-31 13:05:00.250')"},
        {"double", TDASQLCondition::cMajor, Variant(1.5), "(F > 1.5)"},
        {"single", TDASQLCondition::cLessOrEqual, Variant(0.1f), "(F <= 0.1)"},
        {"currency", TDASQLCondition::cEqual,
         Variant(Currency::FromString(QStringLiteral("-1234.5678"))), "(F = -1234.5678)"},
        {"integer zero", TDASQLCondition::cEqual, Variant(0), "(F = 0)"},
        {"boolean", TDASQLCondition::cEqual, Variant(true), "(F = True)"},
        {"null", TDASQLCondition::cEqual, Variant(Null), "(F = NULL)"},
        {"is null", TDASQLCondition::cIsNull, Variant(), "(F IS NULL)"},
        {"is not null", TDASQLCondition::cIsNotNull, Variant(1), "(F IS NOT NULL)"},
    };
    // A user whose locale writes "1,5" and "31.01.2024" gets the same clause.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // These settings belong to the whole process, so a copy is kept and put back after the loop.
    // Without that, later tests would run with a decimal comma.
    const TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    FormatSettings().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TDAWhere where;
        // The last argument is false, so empty values are not skipped and the Null row yields "(F
        // = NULL)".
        EXPECT_TRUE(Lib::AddCondition(&where, QStringLiteral("F"), c.Condition, c.Value, false));
        EXPECT_EQ(where.Clause().toStdString(), c.Clause);
    }
    // The comma is still in force after the loop, so the helper did not get its decimal points by
    // leaving the user's settings changed.
    EXPECT_EQ(FormatSettings().DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    FormatSettings() = saved;
    QLocale::setDefault(QLocale::c());
}

TEST(ZOLTDataAbstractLib, EmptyValuesAreSkippedAndConditionsJoined) {
    TDAWhere where(TDADefaultOperator::doAnd);
    // With the last argument true, an empty text, Null and a zero date add nothing and return
    // false. An integer 0 does count as a value, as the N condition below shows, and IS NULL needs
    // none, so it is added even with Null.
    for (const Variant &empty : {Variant(QString()), Variant(Null), Variant(TDateTime(0.0))})
        EXPECT_FALSE(
            Lib::AddCondition(&where, QStringLiteral("F"), TDASQLCondition::cEqual, empty, true));
    EXPECT_TRUE(where.Empty());
    EXPECT_TRUE(Lib::AddCondition(&where, QStringLiteral("T"), QStringLiteral("F"),
                                  TDASQLCondition::cIsNull, Variant(Null), true));
    EXPECT_TRUE(
        Lib::AddCondition(&where, QStringLiteral("N"), TDASQLCondition::cEqual, Variant(0), true));
    // The leading false switches the condition off, whatever its value. The clause checked next
    // has no trace of X and no dangling AND.
    EXPECT_FALSE(Lib::AddCondition(false, &where, QStringLiteral("X"), TDASQLCondition::cEqual,
                                   Variant(1), false));
    EXPECT_EQ(where.Clause(), QStringLiteral("(T.F IS NULL) AND (N = 0)"));

    // After an explicit operator the default one is not added again.
    Lib::AddOperatorIfNeeded(&where, TDASQLOperator::opOR);
    Lib::AddCondition(true, &where, QStringLiteral("M"), TDASQLCondition::cEqual, Variant(2),
                      false);
    EXPECT_EQ(where.Clause(), QStringLiteral("(T.F IS NULL) AND (N = 0) OR (M = 2)"));

    // Without a default operator, conditions are set side by side with nothing between them.
    // Asking for an operator on an empty clause writes nothing, or the clause would begin with
    // AND.
    TDAWhere none(TDADefaultOperator::doNone);
    Lib::AddOperatorIfNeeded(&none, TDASQLOperator::opAND);
    EXPECT_TRUE(none.Empty());
    Lib::AddCondition(&none, QStringLiteral("A"), TDASQLCondition::cEqual, Variant(1), false);
    Lib::AddCondition(&none, QStringLiteral("B"), TDASQLCondition::cEqual, Variant(2), false);
    EXPECT_EQ(none.Clause(), QStringLiteral("(A = 1)(B = 2)"));

    // A value that cannot be written leaves the clause as it was.
    const QString before = none.Clause();
    EXPECT_THROW(Lib::AddCondition(&none, QStringLiteral("C"), TDASQLCondition::cEqual,
                                   Variant(std::nan("")), false),
                 EConvertError);
    // A list is a value for IN, as in the table of the first test. With cEqual it is refused, and
    // the clause must not be left half written.
    EXPECT_THROW(Lib::AddCondition(&none, QStringLiteral("C"), TDASQLCondition::cEqual,
                                   Variant(TVariantArray{Variant(1)}), false),
                 EArgumentException);
    EXPECT_EQ(none.Clause(), before);
    EXPECT_EQ(Lib::BuildFieldName(QString(), QStringLiteral("F")), QStringLiteral("F"));
    EXPECT_EQ(Lib::BuildFieldName(QStringLiteral("T"), QStringLiteral("F")), QStringLiteral("T.F"));
}

TEST(ZOLTDataAbstractLib, AddConditionInQuotesEachValue) {
    TDAWhere where;
    TStringList lines;
    lines.Add(QStringLiteral("a"));
    lines.Add(QStringLiteral("b'c"));
    EXPECT_TRUE(
        Lib::AddConditionIn(&where, QStringLiteral("T"), QStringLiteral("F"), &lines, true));
    EXPECT_EQ(where.Clause(), QStringLiteral("(T.F IN ('a','b''c'))"));
    TDAWhere empty;
    EXPECT_FALSE(Lib::AddConditionIn(&empty, QStringLiteral("F"), QStringList(), true));
    EXPECT_TRUE(empty.Empty());
    // The cast picks the overload taking TStrings. A null list is a failed assertion, unlike an
    // empty one, which just returns false.
    EXPECT_THROW(
        Lib::AddConditionIn(&empty, QStringLiteral("F"), static_cast<TStrings *>(nullptr), true),
        EAssertionFailed);
}

TEST(ZOLTDataAbstractLib, Parameters) {
    TDAParamCollection params;
    TDAParam *name = params.Add(QStringLiteral("NAME"));
    name->SetSize(5);
    TDAParam *id = params.Add(QStringLiteral("ID"));
    // The name is matched without regard to case. The parameter's size of 5 cuts "Abcdefg" to
    // "Abcde", while ID has no size and takes its text whole further down. A name that is not in
    // the collection is passed over silently.
    Lib::SetParamIfExists(&params, QStringLiteral("name"), Variant(QStringLiteral("Abcdefg")));
    Lib::SetParamIfExists(&params, QStringLiteral("ID"), Variant(42));
    Lib::SetParamIfExists(&params, QStringLiteral("MISSING"), Variant(1));
    EXPECT_EQ(name->AsString(), QStringLiteral("Abcde"));
    EXPECT_EQ(id->AsInteger(), 42);
    Lib::SetStringParamOrClear(name, QString());
    EXPECT_TRUE(name->IsNull());
    Lib::SetStringParamOrClear(id, QStringLiteral("no size, kept whole"));
    EXPECT_EQ(id->AsString(), QStringLiteral("no size, kept whole"));
    // Unlike setting, clearing by name raises for an unknown one. The names are taken in order, so
    // ID has already been cleared when NOPE fails.
    EXPECT_THROW(Lib::ClearParams(&params, {QStringLiteral("ID"), QStringLiteral("NOPE")}),
                 Exception);
    EXPECT_TRUE(id->IsNull());

    // The length is given because the leading zero byte would otherwise end the literal. Loading
    // starts at the stream's current position, so from position 2 the blob receives "rest" and not
    // the two bytes before it.
    TBytesStream stream(QByteArray("\x00\x01rest", 6));
    stream.SetPosition(2);
    TDAParam *blob =
        params.CreateParam(TFieldType::ftBlob, QStringLiteral("B"), TParamType::ptInput);
    Lib::LoadFromStream(blob, &stream);
    EXPECT_EQ(blob->AsBlob(), QByteArray("rest"));
    try {
        Lib::ClearParams(static_cast<TDAParamCollection *>(nullptr));
        ADD_FAILURE();
    } catch (const EAssertionFailed &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ZOLT.DataAbstract.Lib")));
    }
}

// Logs one letter for each transaction call that reaches it, and keeps the flag that the helpers
// ask for through InTransaction.
class TFakeConnection : public TNoRefCountObject, public IDAConnection {
public:
    bool InTransaction() override { return FIn; }
    void BeginTransaction() override { Log += QStringLiteral("B"), FIn = true; }
    void CommitTransaction() override { Log += QStringLiteral("C"), FIn = false; }
    void RollbackTransaction() override { Log += QStringLiteral("R"), FIn = false; }
    QString Log;

private:
    bool FIn = false;
};

TEST(ZOLTDataAbstractLib, TransactionsOnlyWhereTheyApply) {
    TFakeConnection conn;
    Lib::CommitTransaction(&conn);
    Lib::BeginTransaction(&conn);
    Lib::BeginTransaction(&conn);
    Lib::CommitTransaction(&conn);
    Lib::RollbackTransaction(&conn);
    Lib::BeginTransaction(&conn);
    Lib::RollbackTransaction(&conn);
    // The first commit finds no transaction, the second begin finds one already open, and the
    // rollback after the commit finds none again. Those three calls are dropped, which leaves B,
    // C, B, R.
    EXPECT_EQ(conn.Log, QStringLiteral("BCBR"));
}

// A server dataset whose rows are a memory table.
class TFakeDataset : public TNoRefCountObject, public IDADataset {
public:
    TFakeDataset() {
        TDAStreamedDataset data;
        data.Name = QStringLiteral("Source");
        data.Fields = {{QStringLiteral("ID"), TDADataType::datInteger},
                       {QStringLiteral("NAME"), TDADataType::datString, 20}};
        data.Rows = {{Variant(1), Variant(QStringLiteral("one"))},
                     {Variant(2), Variant(QStringLiteral("two"))}};
        FRows.LoadStreamedDataset(data);
    }
    TDAParamCollection &GetParams() override { return FParams; }
    bool GetPrepared() override { return FPrepared; }
    void SetPrepared(bool value) override { FPrepared = value; }
    bool GetActive() override { return FOpened; }
    void Open() override { FOpened = true; }
    void Close() override { FOpened = false; }
    // Hands out the table whether or not the dataset is open, so opening it has to be checked
    // through GetActive.
    TDataSet &DataSet() override { return FRows; }

private:
    TDAMemDataTable FRows;
    TDAParamCollection FParams;
    bool FPrepared = false;
    bool FOpened = false;
};

TEST(ZOLTDataAbstractLib, DatasetToDataTableCopiesTheRows) {
    TFakeDataset source;
    TDAMemDataTable target;
    TDABin2DataStreamer streamer;
    // The target needs a logical name first and a streamer second. Both are checked before
    // copying, so the test supplies them one at a time to meet each assertion.
    EXPECT_THROW(Lib::DatasetToDataTable(&source, &target), EAssertionFailed);
    target.SetLogicalName(QStringLiteral("Copies"));
    try {
        Lib::DatasetToDataTable(&source, &target);
        ADD_FAILURE();
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Tbl.LocalDataStreamer cannot be nil"));
    }
    target.SetLocalDataStreamer(&streamer);
    TMemoryStream work;
    // Old content in the work stream must not end up in the copy. The two source rows still arrive
    // intact.
    work.WriteBytes(QByteArray("left over"));
    Lib::DatasetToDataTableWithWorkstream(&source, &target, &work);
    // The helper opened the source itself and leaves it open.
    EXPECT_TRUE(source.GetActive());
    ASSERT_EQ(target.RecordCount(), 2);
    target.Last();
    EXPECT_EQ(target.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("two"));

    Lib::Prepare(QList<IDADataset *>{&source});
    EXPECT_TRUE(source.GetPrepared());
}

TEST(ZOLTDataAbstractLib, EditCycleAndDelta) {
    TDAMemDataTable table;
    TDAStreamedDataset data;
    data.Name = QStringLiteral("T");
    data.Fields = {{QStringLiteral("ID"), TDADataType::datInteger}};
    data.Rows = {{Variant(1)}, {Variant(2)}, {Variant(3)}};
    table.LoadStreamedDataset(data);
    EXPECT_FALSE(Lib::IsInEditMode(&table));
    Lib::EditMode(&table);
    EXPECT_TRUE(Lib::IsInEditMode(&table));
    table.FieldByName(QStringLiteral("ID"))->SetAsInteger(10);
    // A second call on a table that is already being edited is allowed, and the edit can still be
    // posted.
    Lib::EditMode(&table);
    table.Post();
    Lib::DeleteAll(&table);
    EXPECT_EQ(table.RecordCount(), 0);

    TDADelta delta(QStringLiteral("T"), {{QStringLiteral("ID"), TDADataType::datInteger}});
    TDADeltaChange &deleted = delta.Add(TDAChangeType::ctDelete, 1);
    deleted.SetOldValueByName(QStringLiteral("ID"), Variant(7));
    TDADeltaChange &inserted = delta.Add(TDAChangeType::ctInsert, 2);
    // A deleted row has its old value, 7, and an inserted row its new one. Field names match
    // without case. Until a new value is set, the inserted row reads as null, and as an empty text
    // in string form.
    EXPECT_EQ(Lib::GetOldOrNewValue(&deleted, QStringLiteral("ID")).AsInteger(), 7);
    EXPECT_EQ(Lib::GetOldOrNewValueAsString(&deleted, QStringLiteral("id")), QStringLiteral("7"));
    EXPECT_TRUE(Lib::GetOldOrNewValueIsNull(&inserted, QStringLiteral("ID")));
    EXPECT_EQ(Lib::GetOldOrNewValueAsString(&inserted, QStringLiteral("ID")), QString());
    inserted.SetNewValueByName(QStringLiteral("ID"), Variant(8));
    EXPECT_FALSE(Lib::GetOldOrNewValueIsNull(&inserted, QStringLiteral("ID")));
}

} // namespace
