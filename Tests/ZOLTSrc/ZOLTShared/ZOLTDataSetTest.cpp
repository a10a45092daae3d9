/*
 * Exercises the ZOLTDBLib dataset helpers against in-memory datasets, so no database connection is
 * needed. Two local helpers carry the ordering checks: one builds a small table from a list of
 * order numbers, the other reads that column back without moving the cursor. The tests follow
 * dataset state closely, since the helpers under test switch between browse, edit and insert and
 * may post pending changes themselves. The last test covers plain value conversions, where empty
 * input becomes null and malformed text raises.
 */
#include "ZOLT.DB.Lib.h"

#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "DB/Provider.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Codes count from C0 in list order, so {1, 2, 4, 5} gives C2 the order 4. A row can thus still be
// identified after its order number changes.
std::unique_ptr<TMemDataSet> Orders(std::initializer_list<int> orders) {
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add("Code", TFieldType::ftString, 10);
    ds->FieldDefs().Add("OrderID", TFieldType::ftInteger);
    ds->CreateDataSet();
    int i = 0;
    for (int order : orders)
        ds->AppendRecord({QStringLiteral("C%1").arg(i++), order});
    return ds;
}

QList<int> OrderColumn(TDataSet *ds) {
    QList<int> out;
    // The loop runs to Eof, so the bookmark is what lets a caller check the current row
    // afterwards.
    const TBookmark here = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
        out << ds->FieldByName("OrderID")->AsInteger();
    ds->GotoBookmark(here);
    return out;
}

TEST(ZOLTDBLib, AddToSQLWhereStartsWithWhereThenAnds) {
    // The flag is false until a WHERE has been produced; the call then sets it, which is why the
    // second condition gets AND.
    bool first = false;
    EXPECT_EQ(ZOLTDBLib::AddToSQLWhere("PatientID = :PatientID", first),
              "WHERE PatientID = :PatientID");
    EXPECT_TRUE(first);
    EXPECT_EQ(ZOLTDBLib::AddToSQLWhere("EndDate IS NULL", first), "AND EndDate IS NULL");
    EXPECT_TRUE(first);
}

TEST(ZOLTDBLib, EditModeKeepsAnInsertAndPostIfNeededPostsOnlyEdits) {
    auto ds = Orders({1, 2});
    EXPECT_FALSE(ZOLTDBLib::IsInEditMode(ds.get()));
    // In browse state this call must be harmless: there is nothing to post.
    ZOLTDBLib::PostIfNeeded(ds.get());
    ZOLTDBLib::EditMode(ds.get());
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    ds->Cancel();
    ds->Append();
    // An insert already accepts changes, so the state must stay dsInsert rather than turn into
    // dsEdit.
    ZOLTDBLib::EditMode(ds.get());
    EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(ZOLTDBLib::IsInEditMode(ds.get()));
    ds->FieldByName("OrderID")->SetAsInteger(3);
    ZOLTDBLib::PostIfNeeded(ds.get());
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds->RecordCount(), 3);
}

TEST(ZOLTDBLib, ApplyUpdatesRaisesWhenARecordIsRejectedAndKeepsIt) {
    // Owns the three components created with new below, so they are released when the test ends.
    TComponent form;
    auto *source = new TMemDataSet(&form); // no table: every change is rejected
    source->FieldDefs().Add("ID", TFieldType::ftInteger);
    source->CreateDataSet();
    source->AppendRecord({1});
    auto *provider = new TDataSetProvider(&form);
    provider->SetName("dspMain");
    provider->SetDataSet(source);
    auto *cds = new TClientDataSet(&form);
    cds->SetName("cdsMain");
    cds->SetProviderName("dspMain");
    cds->Open();
    cds->Edit();
    cds->FieldByName("ID")->SetAsInteger(2);
    try {
        ZOLTDBLib::ApplyUpdates(cds);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "cdsMain: Could not post records!");
        // The handler would also catch derived classes, so the name check pins the exact type.
        EXPECT_EQ(e.ClassName(), "Exception");
    }
    // The rejected edit stays pending with its new value, so the user's input survives the error.
    EXPECT_EQ(cds->ChangeCount(), 1);
    EXPECT_EQ(cds->FieldByName("ID")->AsInteger(), 2);
}

TEST(ZOLTDBLib, AnyFieldIsNullStopsAtTheFirstNullAndKnowsNoUnknownFields) {
    auto ds = Orders({1});
    ds->Edit();
    ds->FieldByName("Code")->Clear();
    ds->Post();
    EXPECT_TRUE(ZOLTDBLib::AnyFieldIsNull(ds.get(), {"OrderID", "Code"}));
    EXPECT_FALSE(ZOLTDBLib::AnyFieldIsNull(ds.get(), {"OrderID"}));
    EXPECT_FALSE(ZOLTDBLib::AnyFieldIsNull(ds.get(), {}));
    // Matching ignores case, and the null in Code ends the search before "Nope" is looked up.
    EXPECT_TRUE(ZOLTDBLib::AnyFieldIsNull(ds.get(), {"code", "Nope"})) << "stops at Code";
    EXPECT_THROW(ZOLTDBLib::AnyFieldIsNull(ds.get(), {"Nope"}), EDatabaseError);
}

TEST(ZOLTDBLib, CopyRecordCopiesDataFieldsButNotKeysOrBlobs) {
    TMemDataSet ds;
    ds.FieldDefs().Add("ID", TFieldType::ftAutoInc);
    ds.FieldDefs().Add("Name", TFieldType::ftString, 20);
    ds.FieldDefs().Add("Fee", TFieldType::ftCurrency);
    ds.FieldDefs().Add("Notes", TFieldType::ftMemo);
    ds.FieldDefs().Add("Scan", TFieldType::ftBlob);
    // Fields are created explicitly so that the calculated one can be added beside them; it has no
    // field definition.
    for (const TFieldDef &def : ds.FieldDefs())
        ds.AddField(def.Name, def.DataType, def.Size);
    ds.AddField("Shown", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    ds.OnCalcFields = [](TDataSet *d) {
        d->FieldByName("Shown")->SetAsString(d->FieldByName("Name")->AsString());
    };
    ds.CreateDataSet();
    ds.AppendRecord(
        {Variant(), "Visit", Currency::FromString("12.34"), "long text", QByteArray("\x01", 1)});
    // The row is deliberately left in edit state: the copy must carry "Office visit", and the
    // original must have it saved too.
    ds.Edit();
    ds.FieldByName("Name")->SetAsString("Office visit");
    ZOLTDBLib::CopyRecord(&ds); // posts the edit first
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(ds.FieldByName("Name")->AsString(), "Office visit");
    EXPECT_EQ(ds.FieldByName("Fee")->AsCurrency(), Currency::FromString("12.34"));
    EXPECT_TRUE(ds.FieldByName("Notes")->IsNull());
    EXPECT_TRUE(ds.FieldByName("Scan")->IsNull());
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 2) << "a new key, not a copy";
    ds.First();
    EXPECT_EQ(ds.FieldByName("Name")->AsString(), "Office visit");
}

// Only orders above the given one drop by one: with 3, {1, 2, 4, 5} becomes {1, 2, 3, 4}, while
// both 3s in {1, 3, 3, 4} stay.
TEST(ZOLTDBLib, UpdateDatasetOrderingClosesTheGapAndKeepsTheCurrentRow) {
    auto ds = Orders({1, 2, 4, 5});
    ds->Locate("OrderID", 4);
    ZOLTDBLib::UpdateDatasetOrdering(ds.get(), "OrderID", 3);
    EXPECT_EQ(OrderColumn(ds.get()), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(ds->FieldByName("Code")->AsString(), "C2");
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(ds->ControlsDisabled());

    auto dup = Orders({1, 3, 3, 4});
    ZOLTDBLib::UpdateDatasetOrdering(dup.get(), "OrderID", 3);
    EXPECT_EQ(OrderColumn(dup.get()), QList<int>({1, 3, 3, 3})) << "equal orders are kept";

    auto empty = Orders({});
    ZOLTDBLib::UpdateDatasetOrdering(empty.get(), "OrderID", 3);
    EXPECT_THROW(ZOLTDBLib::UpdateDatasetOrdering(ds.get(), "Nope", 3), EDatabaseError);
    // Controls must be enabled again even when the call leaves by an exception.
    EXPECT_FALSE(ds->ControlsDisabled());
}

TEST(ZOLTDBLib, EmptyTextAndZeroBecomeNull) {
    EXPECT_TRUE(ZOLTDBLib::StrOrNull("").IsNull());
    EXPECT_EQ(ZOLTDBLib::DBStrOrNull(" ").AsString(), " ");
    EXPECT_TRUE(ZOLTDBLib::DBFloatOrNull(0).IsNull());
    EXPECT_EQ(ZOLTDBLib::DBFloatOrNull(-0.5).AsDouble(), -0.5);
    EXPECT_TRUE(ZOLTDBLib::StrToDateTimeOrNull("").IsNull());
    // This date is day zero of TDateTime, so it counts as zero and becomes null.
    EXPECT_TRUE(ZOLTDBLib::DBStrToDateTimeOrNull("12/30/1899").IsNull());
    // Text is read month first: 1/5 is January 5.
    EXPECT_EQ(ZOLTDBLib::StrToDateTimeOrNull("1/5/2015 1:30 PM").AsDateTime().Value(),
              EncodeDateTime(2015, 1, 5, 13, 30, 0, 0).Value());
    EXPECT_THROW(ZOLTDBLib::StrToDateTimeOrNull("13/45/2015"), EConvertError);
    EXPECT_TRUE(ZOLTDBLib::DBStrToIntOrNull("").IsNull());
    EXPECT_EQ(ZOLTDBLib::DBStrToIntOrNull("42").AsInteger(), 42);
    EXPECT_THROW(ZOLTDBLib::DBStrToIntOrNull("4x"), EConvertError);
    EXPECT_EQ(ZOLTDBLib::DBStrToFloatOrNull("2.5").AsDouble(), 2.5);
    EXPECT_TRUE(ZOLTDBLib::DBStrToFloatOrNull("").IsNull());
    EXPECT_THROW(ZOLTDBLib::DBStrToFloatOrNull("two"), EConvertError);
}

} // namespace
