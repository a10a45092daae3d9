/*
 * Checks the order of rows under an index and what depends on it: the place a posted record takes,
 * searching, bookmarks and master-detail links. Names supplies six rows with repeated, differently
 * cased and null names, so ties and nulls matter in the expected ID lists. The master-detail
 * fixture links two datasets through a data source, and the detail shows the rows that match the
 * master's current key.
 */
#include "DBTestUtil.h"

#include "DB/MemDataSet.h"

#include <gtest/gtest.h>

namespace {

// IDs 1..6 with names that repeat, differ in case and include nulls.
std::unique_ptr<TMemDataSet> Names() {
    auto ds = MakePeople();
    const char *names[] = {"bob", "Ann", nullptr, "ann", "Bob", nullptr};
    // Amount runs 0, 1, 2, 0, 1, 2, so each value is shared by two rows and a second index field
    // has ties to settle.
    for (int i = 0; i < 6; ++i)
        AddPerson(ds.get(), i + 1, names[i] ? Variant(names[i]) : Variant(Null), Currency(i % 3));
    return ds;
}

struct IndexCase {
    const char *fields;
    TIndexOptions options;
    // Reverses just the fields named here, while ixDescending in the options reverses the whole
    // index.
    const char *descFields;
    const char *caseInsFields;
    const char *ids;
};

TEST(Indexes, OrderWithNullsDuplicatesCaseAndDirection) {
    const TIndexOptions desc = IndexOption(TIndexOption::ixDescending);
    const TIndexOptions nocase = IndexOption(TIndexOption::ixCaseInsensitive);
    const IndexCase cases[] = {
        // Nulls first, then ordinal text; duplicates keep the order they were added in.
        {"Name", 0, "", "", "3,6,2,5,4,1"},
        {"Name", nocase, "", "", "3,6,2,4,1,5"},
        {"Name", desc, "", "", "1,4,5,2,3,6"},
        {"Amount;Name", 0, "", "", "4,1,2,5,3,6"},
        {"Amount;Name", 0, "Amount", "", "3,6,2,5,4,1"},
        {"Amount;Name", 0, "Name", "", "1,4,5,2,3,6"},
        {"", 0, "", "", "1,2,3,4,5,6"},
    };
    for (const IndexCase &c : cases) {
        SCOPED_TRACE(c.fields);
        auto ds = Names();
        ds->AddIndex("ix", c.fields, c.options, c.descFields, c.caseInsFields);
        ds->SetIndexName("ix");
        EXPECT_EQ(Column(ds.get(), "ID").join(','), QString::fromLatin1(c.ids));
    }
}

TEST(Indexes, IndexFieldNamesAndIndexNameReplaceEachOtherAndKeepTheCurrentRecord) {
    auto ds = Names();
    ds->AddIndex("byAmount", "Amount;ID", IndexOption(TIndexOption::ixDescending));
    // Record 4 is the one to follow: its position changes with each index, but it has to stay
    // current.
    ds->Locate("ID", 4);
    ds->SetIndexFieldNames("Name");
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 4);
    ds->SetIndexName("byAmount");
    // Only one way of ordering is active at a time, so choosing a named index clears the field
    // list.
    EXPECT_TRUE(ds->IndexFieldNames().isEmpty());
    EXPECT_EQ(Column(ds.get(), "ID").join(','), "6,3,5,2,4,1");
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 4);
    EXPECT_THROW(ds->SetIndexName("nope"), EDatabaseError);
    EXPECT_THROW(ds->SetIndexFieldNames("Nope"), EDatabaseError);
    EXPECT_EQ(ds->IndexName(), "byAmount") << "a refused index leaves the old one";
    // An empty field list ends indexing and brings back the order the rows were added in.
    ds->SetIndexFieldNames("");
    EXPECT_EQ(Column(ds.get(), "ID").join(','), "1,2,3,4,5,6");
}

TEST(Indexes, PostingMovesARecordToItsPlaceInTheIndex) {
    auto ds = Names();
    ds->SetIndexFieldNames("ID");
    ds->First();
    ds->Edit();
    ds->FieldByName("ID")->SetAsInteger(10);
    ds->Post();
    // ID 1 has become 10, the largest of six, so the record moves from first to last and the
    // cursor goes with it.
    EXPECT_EQ(ds->RecNo(), 6);
    // Insert opens the new row before the current one, at the end. The Post then files it by its
    // key, and 0 puts it first.
    ds->Insert();
    ds->FieldByName("ID")->SetAsInteger(0);
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(Column(ds.get(), "ID").join(','), "0,2,3,4,5,6,10");
}

TEST(Indexes, AppendedRowsTakeTheSamePlacesAsPostedOnes) {
    auto posted = Names();
    posted->SetIndexFieldNames("Name");
    AddPerson(posted.get(), 7, "ann", Currency(5));
    AddPerson(posted.get(), 8, Variant(Null));
    auto appended = Names();
    appended->SetIndexFieldNames("Name");
    // Marks whichever row is current, and the ID is read alongside it, to show later that a bulk
    // append does not upset bookmarks.
    const TBookmark kept = appended->GetBookmark();
    const int keptID = appended->FieldByName("ID")->AsInteger();
    std::vector<std::vector<Variant>> rows;
    rows.push_back({7, "ann", Currency(5)});
    rows.push_back({8}); // the missing values are null
    appended->AppendRows(std::move(rows));
    // Both ways must give the same order, with ties after the rows already there: the second ann
    // follows 4, and the new null follows 3 and 6.
    EXPECT_EQ(Column(appended.get(), "ID"), Column(posted.get(), "ID"));
    EXPECT_EQ(Column(appended.get(), "Amount"), Column(posted.get(), "Amount"));
    EXPECT_EQ(Column(appended.get(), "Born"), Column(posted.get(), "Born"));
    EXPECT_EQ(appended->RecNo(), 1) << "the cursor is on the first record";
    EXPECT_EQ(appended->RecordCount(), 8);
    ASSERT_TRUE(appended->BookmarkValid(kept));
    appended->GotoBookmark(kept);
    EXPECT_EQ(appended->FieldByName("ID")->AsInteger(), keptID);

    appended->SetReadOnly(true);
    // A read-only dataset refuses the append outright, and the count stays at 8.
    EXPECT_THROW(appended->AppendRows({{9, "Cy"}}), EDatabaseError);
    EXPECT_EQ(appended->RecordCount(), 8);
}

struct LocateCase {
    const char *fields;
    Variant values;
    TLocateOptions options;
    const char *matches; // every matching ID
};

TEST(Locate, FindsTheFirstMatchInTheCurrentOrderWithOrWithoutAnIndex) {
    const TLocateOptions ci = LocateOption(TLocateOption::loCaseInsensitive);
    const TLocateOptions partial = LocateOption(TLocateOption::loPartialKey);
    // The values show how matching works: "an" as a partial key finds ann (4) but not Ann unless
    // case is ignored too, null finds the null names, and the text "4" is converted to match an
    // integer field.
    const LocateCase cases[] = {
        {"Name", Variant("Bob"), 0, "5"},
        {"Name", Variant("BOB"), ci, "1,5"},
        {"Name", Variant("an"), partial, "4"},
        {"Name", Variant("AN"), TLocateOptions(ci | partial), "2,4"},
        {"Name", Variant(Null), 0, "3,6"},
        {"Name", Variant("Zed"), 0, ""},
        {"Amount;Name", VarArrayOf({Currency(1), Variant("Bob")}), 0, "5"},
        {"Amount;Name", VarArrayOf({Currency(2), Variant(Null)}), 0, "3,6"},
        {"ID", Variant("4"), 0, "4"},
    };
    // Unindexed (the order added), then under indexes that do and do not serve the search.
    const char *indexes[] = {"", "Name", "Name;ID", "Amount;Name", "ID"};
    for (const char *index : indexes)
        for (const LocateCase &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 (matches %2) under '%3'")
                             .arg(c.fields, c.matches, index)
                             .toStdString());
            auto ds = Names();
            ds->SetIndexFieldNames(index);
            // The expected ID is the first match met while walking the rows in index order. "BOB"
            // without case matches 1 and 5: in the order added 1 comes first, but under Name
            // capitals lead, so 5 does.
            const QStringList matches =
                QString::fromLatin1(c.matches).split(',', Qt::SkipEmptyParts);
            QString expected;
            for (const QString &id : Column(ds.get(), "ID"))
                if (expected.isEmpty() && matches.contains(id))
                    expected = id;
            // Starts at the last row, so a search that only looked forward from the cursor would
            // miss matches. A failed Locate must leave the cursor on this row.
            ds->Last();
            const QString before = ds->FieldByName("ID")->AsString();
            EXPECT_EQ(ds->Locate(c.fields, c.values, c.options), !expected.isEmpty());
            EXPECT_EQ(ds->FieldByName("ID")->AsString(), expected.isEmpty() ? before : expected);
        }
}

TEST(Locate, LookupAnswersWithoutMoving) {
    auto ds = Names();
    ds->Locate("ID", 2);
    EXPECT_EQ(ds->Lookup("ID", 5, "Name").AsString(), "Bob");
    // Asking for two fields gives an array in the order they were named. The match respects case,
    // so "ann" is record 4 and not 2.
    const Variant both = ds->Lookup("Name", "ann", "ID;Amount");
    EXPECT_EQ(both.ArrayItem(0).AsInteger(), 4);
    EXPECT_EQ(both.ArrayItem(1).AsCurrency(), Currency(0));
    // No match gives null, not an error.
    EXPECT_TRUE(ds->Lookup("ID", 99, "Name").IsNull());
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 2);
    EXPECT_THROW(ds->Locate("Amount;Name", 1), EDatabaseError) << "one value for two fields";
}

TEST(Locate, FindKeyAndFindNearestUseTheActiveIndex) {
    auto ds = Names();
    // Names sets no index, and a key search has nothing to search by without one.
    EXPECT_THROW(ds->FindKey({Variant(1)}), EDatabaseError);
    ds->AddIndex("byName", "Name;ID", IndexOption(TIndexOption::ixCaseInsensitive));
    ds->SetIndexName("byName");
    // Fewer values than index fields are allowed. Ann (2) and ann (4) both match without case, and
    // the ID in the index puts 2 first.
    EXPECT_TRUE(ds->FindKey({Variant("ANN")}));
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 2);
    EXPECT_TRUE(ds->FindKey({Variant("bob"), Variant(5)}));
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 5);
    // A key has to match the whole text, so the beginning of Bob is not enough.
    EXPECT_FALSE(ds->FindKey({Variant("Bo")}));
    // Goes to the first row at or after the key. Without case, "Az" falls between ann and bob,
    // which gives bob (1); nothing follows "zz", so the cursor ends at Eof.
    ds->FindNearest({Variant("Az")});
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 1);
    ds->FindNearest({Variant("zz")});
    EXPECT_TRUE(ds->Eof());
}

TEST(Bookmarks, SurviveInsertsDeletesAndIndexChanges) {
    auto ds = Names();
    ds->Locate("ID", 4);
    const TBookmark four = ds->GetBookmark();
    ds->Locate("ID", 2);
    const TBookmark two = ds->GetBookmark();
    ds->Locate("ID", 6);
    const TBookmark six = ds->GetBookmark();
    // Bookmarks compare by the rows' places in the current order, so the sign depends on the index
    // in use.
    EXPECT_LT(ds->CompareBookmarks(two, four), 0);

    ds->First();
    // Three rows go in ahead of the marked ones, then one marked row is deleted and the order
    // changes. A bookmark that stored a row number would now point to the wrong record.
    for (int i = 0; i < 3; ++i)
        ds->InsertRecord({100 + i, "new"});
    ds->Locate("ID", 6);
    ds->Delete();
    ds->SetIndexFieldNames("Name;ID");

    ds->GotoBookmark(four);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 4);
    ds->GotoBookmark(two);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 2);
    EXPECT_GT(ds->CompareBookmarks(four, two), 0) << "name order now: Ann(2) before ann(4)";
    EXPECT_FALSE(ds->BookmarkValid(six));
    EXPECT_THROW(ds->GotoBookmark(six), EDatabaseError);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 2) << "a failed jump stays put";

    ds->SetFilter("ID <> 4");
    ds->SetFiltered(true);
    // A bookmark to a hidden row counts as invalid for as long as the filter hides it, whereas the
    // one to the deleted row stays invalid.
    EXPECT_FALSE(ds->BookmarkValid(four)) << "filtered out";
    ds->SetFiltered(false);
    EXPECT_TRUE(ds->BookmarkValid(four));
}

class MasterDetail : public ::testing::Test {
protected:
    void SetUp() override {
        master.FieldDefs().Add("PatientID", TFieldType::ftInteger);
        master.CreateDataSet();
        for (int id : {1, 2, 3})
            master.AppendRecord({id});
        detail.FieldDefs().Add("LinkID", TFieldType::ftInteger);
        detail.FieldDefs().Add("PatientID", TFieldType::ftInteger);
        detail.FieldDefs().Add("OrderID", TFieldType::ftInteger);
        detail.CreateDataSet();
        // Each row is LinkID, PatientID, OrderID. They are added out of order, so patient 1's rows
        // read 12, 10, 13 by OrderID but 10, 12, 13 as added.
        const int rows[][3] = {{10, 1, 2}, {11, 2, 1}, {12, 1, 1}, {13, 1, 3}, {14, 3, 1}};
        for (const auto &r : rows)
            detail.AppendRecord({r[0], r[1], r[2]});
        source.SetDataSet(&master);
        // The link field leads the index and is matched with the master's PatientID; OrderID sorts
        // the rows within one patient.
        detail.SetIndexFieldNames("PatientID;OrderID");
        detail.SetMasterFields("PatientID");
        detail.SetMasterSource(&source);
        master.First();
    }
    // The source is declared last, so it is destroyed before the two datasets it connects.
    TMemDataSet master, detail;
    TDataSource source;
};

TEST_F(MasterDetail, TheDetailFollowsTheMaster) {
    EXPECT_EQ(Column(&detail, "LinkID"), L({"12", "10", "13"}));
    master.Next();
    EXPECT_EQ(Column(&detail, "LinkID"), L({"11"}));
    EXPECT_EQ(detail.FieldByName("LinkID")->AsInteger(), 11) << "on the first detail row";
    master.Locate("PatientID", 3);
    EXPECT_EQ(Column(&detail, "LinkID"), L({"14"}));

    // A new detail row takes the master's key.
    detail.Append();
    EXPECT_EQ(detail.FieldByName("PatientID")->AsInteger(), 3);
    detail.FieldByName("LinkID")->SetAsInteger(15);
    detail.FieldByName("OrderID")->SetAsInteger(2);
    detail.Post();
    EXPECT_EQ(Column(&detail, "LinkID"), L({"14", "15"}));

    // The master's key changing moves the detail with it.
    master.Edit();
    master.FieldByName("PatientID")->SetAsInteger(2);
    // The detail follows the master's key while the edit is still unposted: 2 shows row 11. Cancel
    // restores 3 and its two rows.
    EXPECT_EQ(Column(&detail, "LinkID"), L({"11"}));
    master.Cancel();
    EXPECT_EQ(Column(&detail, "LinkID"), L({"14", "15"}));

    // An empty master shows no detail rows; no master shows them all.
    master.EmptyDataSet();
    EXPECT_TRUE(detail.IsEmpty());
    detail.SetMasterSource(nullptr);
    // The five rows from SetUp and the one added above: emptying the master hid them but deleted
    // none.
    EXPECT_EQ(detail.RecordCount(), 6);
}

TEST_F(MasterDetail, WithoutAnIndexTheDetailFieldsAreNamedLikeTheMasterFields) {
    detail.SetIndexFieldNames("");
    // Clearing the index removes the sorting but not the link: PatientID is found in the detail by
    // its name, and patient 1's rows appear in the order they were added.
    EXPECT_EQ(Column(&detail, "LinkID"), L({"10", "12", "13"}));
}

} // namespace
