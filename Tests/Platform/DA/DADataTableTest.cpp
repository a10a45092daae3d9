/*
 * Takes a TDAMemDataTable through loading, editing and merging with no remote adapter attached.
 * The tests that need rows load the same three-row dataset, and their edits gather in the table's
 * change log. GetDelta hands that log out, Answer turns a sent delta into a reply such as a server
 * would give, and MergeDelta takes the reply back into the table. The business rules test swaps a
 * shared factory function, so it has to put the old one back on every way out.
 */
#include "DA/DADataTable.h"

#include "DB/DB.h"

#include <gtest/gtest.h>

// The memory table without a server: loading streamed rows, the delta it sends, and taking the
// server's answer back.

namespace {

// The tests lean on these exact rows: the third QTY is null, the second row is the one deleted,
// and ITEMID alone carries the key flag.
TDAStreamedDataset Items() {
    TDAStreamedDataset data;
    data.Name = QStringLiteral("Items");
    data.Fields = {{QStringLiteral("ITEMID"), TDADataType::datAutoInc, 0, true},
                   {QStringLiteral("NAME"), TDADataType::datString, 40},
                   {QStringLiteral("QTY"), TDADataType::datInteger}};
    data.Rows = {{Variant(1), Variant(QStringLiteral("one")), Variant(10)},
                 {Variant(2), Variant(QStringLiteral("two")), Variant(20)},
                 {Variant(3), Variant(QStringLiteral("three")), Variant(Null)}};
    return data;
}

// The answer a server gives to a delta: every change resolved, or the listed ones failed.
std::unique_ptr<TDADelta> Answer(const TDADelta &sent, const QList<int> &failed = {}) {
    auto answer = std::make_unique<TDADelta>(sent.LogicalName(), sent.Fields());
    for (int i = 0; i < sent.Count(); ++i) {
        const TDADeltaChange &c = sent.Changes(i);
        // Each reply change sits at the index of the change it answers, with the same record ID
        // and values, so a test can alter one value and leave the rest as sent.
        TDADeltaChange &a = answer->Add(c.ChangeType(), c.RecID());
        a.OldValues() = c.OldValues();
        a.NewValues() = c.NewValues();
        // The numbers in failed are positions in the delta, not record IDs. For two changes and
        // {1}, change 1 is csFailed with a message and change 0 is csPending; with an empty list
        // both are csResolved.
        a.SetStatus(failed.isEmpty()     ? TDAChangeStatus::csResolved
                    : failed.contains(i) ? TDAChangeStatus::csFailed
                                         : TDAChangeStatus::csPending);
        if (failed.contains(i))
            a.SetMessage(QStringLiteral("refused"));
    }
    return answer;
}

class ITestTypedView : public virtual IInterface {
public:
    KV_INTERFACE_ID("{5E1B0C2A-8F0D-4C1E-9D33-0A7B5E2F6C11}")
};

// The table must expose this interface while the rules are attached, though it does not implement
// it itself; Supports on the table shows whether it does.
class TFakeRules : public TNoRefCountObject, public ITestTypedView {
    KV_INTERFACES(TNoRefCountObject, ITestTypedView)
};

} // namespace

TEST(DADataTable, TakesTheStreamsFieldsInTheirOrderAndTheKeyFlags) {
    TDAMemDataTable table;
    table.SetLogicalName(QStringLiteral("Items"));
    table.LoadStreamedDataset(Items());
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 3);
    TDAFieldCollection fields = table.GetFieldsProperty();
    ASSERT_EQ(fields.Count(), 3);
    EXPECT_EQ(fields.GetFields(0).Name(), QStringLiteral("ITEMID"));
    EXPECT_EQ(fields.GetFields(0).DataType(), TDADataType::datAutoInc);
    EXPECT_TRUE(fields.GetFields(0).InPrimaryKey());
    EXPECT_FALSE(fields.GetFields(1).InPrimaryKey());
    EXPECT_EQ(fields.GetFields(1).Size(), 40);
    table.Last();
    // The field collection was fetched before Last, yet it reads the third row: it follows the
    // cursor rather than holding the values of one record.
    EXPECT_EQ(fields.GetFields(1).AsString(), QStringLiteral("three"));
    EXPECT_TRUE(fields.GetFields(2).IsNull());
    // Valid indexes are 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(fields.GetFields(3), EListError);
}

TEST(DADataTable, WithoutTheSchemaItsOwnFieldsAreFilledByName) {
    TDAMemDataTable table;
    table.AddField(QStringLiteral("QTY"), TFieldType::ftInteger);
    table.AddField(QStringLiteral("MISSING"), TFieldType::ftString, 5);
    table.AddField(QStringLiteral("NAME"), TFieldType::ftString, 40);
    // With false the table keeps the fields it declared and the stream only fills those it knows
    // by name. QTY comes first here although it is third in the stream, MISSING stays null, and
    // ITEMID is not added.
    table.LoadStreamedDataset(Items(), false);
    TDAFieldCollection fields = table.GetFieldsProperty();
    ASSERT_EQ(fields.Count(), 3);
    EXPECT_EQ(fields.GetFields(0).AsInteger(), 10);
    EXPECT_TRUE(fields.GetFields(1).IsNull());
    EXPECT_EQ(fields.GetFields(2).AsString(), QStringLiteral("one"));
    EXPECT_EQ(table.FindField(QStringLiteral("ITEMID")), nullptr);
}

TEST(DADataTable, TheDeltaHoldsTheChangesInOrderUnderTheLogicalName) {
    TDAMemDataTable table;
    table.SetLogicalName(QStringLiteral("Items"));
    table.LoadStreamedDataset(Items());
    table.First();
    table.Edit();
    table.FieldByName(QStringLiteral("QTY"))->SetAsInteger(11);
    table.Post();
    // The cursor moves from the edited row to "two", so the delete hits the second record and
    // becomes the second change.
    table.Next();
    table.Delete();
    table.Append();
    table.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("four"));
    table.Post();

    const std::unique_ptr<TDADelta> delta = table.GetDelta();
    EXPECT_EQ(delta->LogicalName(), QStringLiteral("Items"));
    EXPECT_TRUE(delta->Fields()[0].InPrimaryKey);
    ASSERT_EQ(delta->Count(), 3);
    EXPECT_EQ(delta->Changes(0).ChangeType(), TDAChangeType::ctUpdate);
    EXPECT_EQ(delta->Changes(0).OldValueByName(QStringLiteral("QTY")).AsInteger(), 10);
    EXPECT_EQ(delta->Changes(0).NewValueByName(QStringLiteral("QTY")).AsInteger(), 11);
    EXPECT_EQ(delta->Changes(1).ChangeType(), TDAChangeType::ctDelete);
    EXPECT_EQ(delta->Changes(1).OldValueByName(QStringLiteral("NAME")).AsString(),
              QStringLiteral("two"));
    EXPECT_EQ(delta->Changes(2).ChangeType(), TDAChangeType::ctInsert);
    EXPECT_EQ(delta->Changes(2).NewValueByName(QStringLiteral("NAME")).AsString(),
              QStringLiteral("four"));
}

TEST(DADataTable, ResolvedChangesLeaveTheLogWithTheServersValuesAndFailedOnesStay) {
    TDAMemDataTable table;
    table.SetLogicalName(QStringLiteral("Items"));
    table.LoadStreamedDataset(Items());
    // The append comes before the edit so that the insert is change 0 and the update change 1; the
    // indexes used below depend on it.
    table.Append();
    table.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("four"));
    table.Post();
    table.First();
    table.Edit();
    table.FieldByName(QStringLiteral("QTY"))->SetAsInteger(99);
    table.Post();

    // A failure: nothing leaves the log.
    std::unique_ptr<TDADelta> sent = table.GetDelta();
    // MergeDelta returns the number of failed changes. Change 0 was merely pending, yet it stays
    // in the log too.
    EXPECT_EQ(table.MergeDelta(*Answer(*sent, {1})), 1);
    EXPECT_EQ(table.ChangeCount(), 2);

    // Success, with the server's autonumber for the new row; the user's events stay quiet.
    std::unique_ptr<TDADelta> answer = Answer(*sent);
    // The same sent delta can be answered again because the failed merge left the log as it was.
    // 500 stands for the key the server chose for "four".
    answer->Changes(0).SetNewValueByName(QStringLiteral("ITEMID"), Variant(500));
    int posts = 0;
    // Set only now, so that the test's own Post calls are not counted and any count would come
    // from the merge writing 500 into the row.
    table.AfterPost = [&](TDataSet *) { ++posts; };
    table.First();
    EXPECT_EQ(table.MergeDelta(*answer), 0);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(table.ChangeCount(), 0);
    EXPECT_EQ(table.FieldByName(QStringLiteral("ITEMID"))->AsInteger(), 1) << "cursor kept";
    ASSERT_TRUE(table.Locate(QStringLiteral("NAME"), Variant(QStringLiteral("four"))));
    EXPECT_EQ(table.FieldByName(QStringLiteral("ITEMID"))->AsInteger(), 500);
    EXPECT_EQ(table.UpdateStatus(), TUpdateStatus::usUnmodified);
}

TEST(DADataTable, AnUnknownBusinessRulesIDIsRefusedAndKnownRulesAnswerQueries) {
    // The registry's own factory comes back whatever happens here.
    struct TRestore {
        // The current factory is saved as restore is built, which must happen before the
        // replacement below; the destructor then runs even if an assertion returns early.
        TDABusinessRulesFactory Saved = DABusinessRulesFactory();
        ~TRestore() { SetDABusinessRulesFactory(Saved); }
    } restore;
    SetDABusinessRulesFactory([](const QString &id, TDADataTable &) {
        if (id != QStringLiteral("{870143A4-49E2-44BE-A37B-A86913F3FC75}"))
            throw EDAException(QStringLiteral("No business rules are registered under ") + id);
        return std::unique_ptr<TNoRefCountObject>(new TFakeRules);
    });
    TDAMemDataTable table;
    EXPECT_FALSE(Supports<ITestTypedView>(&table));
    EXPECT_THROW(table.SetBusinessRulesID(QStringLiteral("{00000000-0000-0000-0000-000000000001}")),
                 EDAException);
    // The ID is not stored when the factory throws, so the table never names rules it does not
    // have.
    EXPECT_TRUE(table.BusinessRulesID().isEmpty());
    table.SetBusinessRulesID(QStringLiteral("{870143A4-49E2-44BE-A37B-A86913F3FC75}"));
    EXPECT_TRUE(Supports<ITestTypedView>(&table));
    table.SetBusinessRulesID(QString());
    EXPECT_FALSE(Supports<ITestTypedView>(&table));
}
