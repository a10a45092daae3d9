/*
 * Exercises the dataset through its public calls: state changes, events, field conversion and
 * validation, display formats, calculated and lookup fields, data sources, blob streams and SQL
 * parameters. Most tests start from the fixture's three people with the cursor on Ann, change
 * something and then read back state, rows and current record. Values are written between Edit,
 * Insert or Append and the closing Post or Cancel. Tests that need other fields close the dataset
 * first, change its fields or definitions and call CreateDataSet again.
 */
#include "DBTestUtil.h"

#include "DB/DB.h"
#include "DB/DBLookupFields.h"
#include "DB/MemDataSet.h"

#include "RTL/DateTime.h"
#include "RTL/Streams.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds = MakePeople();
        ds->SetName(QStringLiteral("cdsPeople"));
        AddPerson(ds.get(), 1, "Ann", Currency(10), EncodeDate(1980, 1, 5), true);
        AddPerson(ds.get(), 2, "Bob", Currency(20), EncodeDate(1990, 2, 6), false);
        AddPerson(ds.get(), 3, "Cyd", Currency(30), Variant(Null), true);
        // Appending leaves the cursor on the last row, and the tests count on starting at Ann.
        ds->First();
    }
    TField *F(const char *name) { return ds->FieldByName(QString::fromLatin1(name)); }
    std::unique_ptr<TMemDataSet> ds;
};

struct StateCase {
    const char *name;
    std::function<void(TMemDataSet *)> steps;
    TDataSetState state;
    // Compared only when the steps end in browse state, so a case that stays in edit can leave it
    // empty.
    QStringList names;
    const char *current; // the Name of the current record after the steps
};

TEST_F(DataSetTest, StateTransitions) {
    const std::vector<StateCase> cases = {
        {"edit in insert stays in insert",
         [](TMemDataSet *d) {
             d->Append();
             d->FieldByName("Name")->SetAsString("Dee");
             // Edit must not turn the pending insert into an edit of another record; Dee would
             // then not be added as a fourth row.
             d->Edit();
             EXPECT_EQ(d->State(), TDataSetState::dsInsert);
             d->Post();
         },
         TDataSetState::dsBrowse, L({"Ann", "Bob", "Cyd", "Dee"}), "Dee"},
        {"cancel after post keeps the posted change",
         [](TMemDataSet *d) {
             d->Edit();
             d->FieldByName("Name")->SetAsString("Amy");
             d->Post();
             d->Cancel();
         },
         TDataSetState::dsBrowse, L({"Amy", "Bob", "Cyd"}), "Amy"},
        {"delete at the end moves to the new last record",
         [](TMemDataSet *d) {
             d->Last();
             d->Delete();
             // Deleting Cyd, the last row, puts the cursor on Bob, which is a real record, so Eof
             // stays false.
             EXPECT_FALSE(d->Eof());
         },
         TDataSetState::dsBrowse, L({"Ann", "Bob"}), "Bob"},
        {"deleting every record from the first leaves it empty",
         [](TMemDataSet *d) {
             // Each Delete brings the next row under the cursor: Ann goes and Bob is current, then
             // Cyd. Eof turns true once the last one is gone, which ends the loop without a Next.
             while (!d->Eof())
                 d->Delete();
             EXPECT_TRUE(d->IsEmpty());
         },
         TDataSetState::dsBrowse, QStringList(), ""},
        {"insert goes before the current record",
         [](TMemDataSet *d) {
             d->Next();
             d->Insert();
             d->FieldByName("Name")->SetAsString("Abe");
             d->Post();
         },
         TDataSetState::dsBrowse, L({"Ann", "Abe", "Bob", "Cyd"}), "Abe"},
        {"cancelled insert goes back where it was",
         [](TMemDataSet *d) {
             // Next makes Bob current, so Bob is the record that Cancel has to return to, not Ann
             // at the start.
             d->Next();
             d->Insert();
             d->FieldByName("Name")->SetAsString("Abe");
             d->Cancel();
         },
         TDataSetState::dsBrowse, L({"Ann", "Bob", "Cyd"}), "Bob"},
        {"delete while inserting cancels the insert",
         [](TMemDataSet *d) {
             // Append starts from Ann. Delete drops the unposted row and removes no stored one, so
             // all three names remain and Ann is current again.
             d->Append();
             d->Delete();
         },
         TDataSetState::dsBrowse, L({"Ann", "Bob", "Cyd"}), "Ann"},
        {"moving posts a pending edit",
         [](TMemDataSet *d) {
             d->Edit();
             d->FieldByName("Name")->SetAsString("Amy");
             // The move itself stores Amy, with no explicit Post, and then lands on Bob.
             d->Next();
         },
         TDataSetState::dsBrowse, L({"Amy", "Bob", "Cyd"}), "Bob"},
        {"an edit left open is still editing",
         [](TMemDataSet *d) {
             d->Next();
             d->Edit();
             d->FieldByName("Name")->SetAsString("Bo");
         },
         TDataSetState::dsEdit, L({}), "Bo"},
    };
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new dataset for each case, since the steps of the case before have changed the
        // rows. GoogleTest itself runs SetUp only once, ahead of the test body.
        SetUp();
        c.steps(ds.get());
        EXPECT_EQ(ds->State(), c.state);
        // Column moves through the rows, and moving would post an open edit, so the list is read
        // only while browsing.
        if (ds->State() == TDataSetState::dsBrowse) {
            EXPECT_EQ(Column(ds.get(), "Name"), c.names);
        }
        // Column has put the cursor back by now, so this still reads the record the steps ended
        // on. In an emptied dataset the field reads as empty text.
        EXPECT_EQ(F("Name")->AsString(), QString::fromLatin1(c.current));
    }
}

// With no record to edit, Edit falls back to an insert instead of failing.
TEST_F(DataSetTest, EditOnAnEmptyDatasetStartsAnInsert) {
    ds->EmptyDataSet();
    ds->Edit();
    EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
}

TEST_F(DataSetTest, EventsOfAnAppendAndPostComeInOrder) {
    QStringList log;
    // Makes a handler that logs a fixed event name. The name is captured by value because the
    // handler runs after rec has returned; the log is captured by reference so that all handlers
    // fill the same list.
    auto rec = [&log](const char *name) { return [&log, name](TDataSet *) { log << name; }; };
    ds->BeforeInsert = rec("BeforeInsert");
    ds->AfterInsert = rec("AfterInsert");
    ds->OnNewRecord = [&log](TDataSet *d) {
        log << "OnNewRecord";
        d->FieldByName("Active")->SetAsBoolean(true);
    };
    ds->BeforeScroll = rec("BeforeScroll");
    ds->AfterScroll = rec("AfterScroll");
    ds->BeforePost = rec("BeforePost");
    ds->AfterPost = rec("AfterPost");
    ds->Append();
    // OnNewRecord has already set Active here, and Modified must stay false until a value is set
    // from outside that event.
    EXPECT_FALSE(ds->Modified()) << "defaults set by OnNewRecord are not a change";
    F("ID")->SetAsInteger(9);
    EXPECT_TRUE(ds->Modified());
    ds->Post();
    // The insert scrolls to the new row, so BeforeScroll comes before the defaults are filled in
    // and AfterScroll comes last of the insert events. The Post adds its own two events and no
    // further scroll.
    EXPECT_EQ(log, L({"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                      "BeforePost", "AfterPost"}));
    EXPECT_TRUE(F("Active")->AsBoolean());
}

TEST_F(DataSetTest, ARequiredFieldWithoutValueRefusesThePostAndKeepsTheEdit) {
    F("Name")->SetRequired(true);
    ds->Append();
    F("ID")->SetAsInteger(4);
    try {
        ds->Post();
        FAIL() << "posted without a name";
    } catch (const EDatabaseError &e) {
        // The message starts with the dataset's name from SetUp, so the text depends on that
        // SetName call.
        EXPECT_EQ(e.Message(), QStringLiteral("cdsPeople: Field 'Name' must have a value"));
    }
    // The refused Post leaves the insert open with the typed ID, so a user could add the name and
    // post again. The pending row is not counted, hence still three records.
    EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
    EXPECT_EQ(F("ID")->AsInteger(), 4);
    EXPECT_EQ(ds->RecordCount(), 3);
}

TEST_F(DataSetTest, BadValuesAreRefusedWithAClearErrorAndLoseNothing) {
    ds->Edit();
    F("ID")->SetAsInteger(7);
    // A refused assignment leaves the field as it was: 7, set in this same edit, survives the bad
    // text, and the edit stays open for the Post below.
    EXPECT_THROW(F("ID")->SetAsString("abc"), EDatabaseError);
    EXPECT_EQ(F("ID")->AsInteger(), 7);
    EXPECT_THROW(F("Amount")->SetValue(Variant("12,,5")), EDatabaseError);
    // February 30 has the right form but is no real day. Date text fails with the conversion
    // error, while the bad integer and money values above raise the database error.
    EXPECT_THROW(F("Born")->SetAsString("02/30/2001"), EConvertError);
    ds->Post();
    EXPECT_EQ(F("ID")->AsInteger(), 7);
    EXPECT_EQ(F("Amount")->AsCurrency(), Currency(10));

    // Nothing is pending after the Post, so this changes nothing, and the assignment that follows
    // is refused because the dataset is browsing.
    ds->Cancel();
    try {
        F("Name")->SetAsString("x");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("cdsPeople: Dataset not in edit or insert mode"));
    }
    EXPECT_THROW(ds->FieldByName("Nope"), EDatabaseError);
}

TEST_F(DataSetTest, OnValidateSeesTheNewValueAndARefusalKeepsTheOld) {
    // The handler reads the proposed value through the field itself, before it is accepted.
    // Throwing rejects it, and the field then reads Ann again.
    F("Name")->OnValidate = [](TField *f) {
        if (f->AsString().isEmpty())
            throw EDatabaseError(QStringLiteral("Name needed"));
    };
    ds->Edit();
    EXPECT_THROW(F("Name")->SetAsString(""), EDatabaseError);
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Ann"));
    F("Name")->SetAsString("Amy");
    // OldValue gives the value from before the edit, so it is still Ann although the field already
    // reads Amy.
    EXPECT_EQ(F("Name")->OldValue().AsString(), QStringLiteral("Ann"));
    ds->Post();
    EXPECT_EQ(F("Name")->AsString(), QStringLiteral("Amy"));
}

TEST_F(DataSetTest, MoneyIsExactAndDatesAreDayNumbers) {
    ds->Edit();
    F("Amount")->SetAsString("0.1");
    ds->Post();
    ds->Edit();
    // Adds in Currency throughout. In binary doubles 0.1 + 0.2 is not equal to 0.3, so a detour
    // through double could break the exact comparison below.
    F("Amount")->SetAsCurrency(F("Amount")->AsCurrency() + Currency::FromString("0.2"));
    ds->Post();
    EXPECT_EQ(F("Amount")->AsCurrency(), Currency::FromString("0.3"));
    // The variant keeps the money type, and further down the date type, so callers that look at
    // the type can tell them from plain numbers.
    EXPECT_EQ(F("Amount")->Value().VarType(), varCurrency);
    EXPECT_EQ(F("Born")->AsDateTime().Value(), EncodeDate(1980, 1, 5).Value());
    EXPECT_EQ(F("Born")->Value().VarType(), varDate);
}

TEST(DataSetFormats, DisplayFormatsAndMasksOfThePatientLookups) {
    TMemDataSet ds;
    ds.FieldDefs().Add("Copay", TFieldType::ftFloat);
    ds.FieldDefs().Add("BirthDate", TFieldType::ftDate);
    ds.FieldDefs().Add("SocialSecurity", TFieldType::ftString, 9);
    ds.FieldDefs().Add("PhoneNumber", TFieldType::ftString, 10);
    ds.FieldDefs().Add("Zipcode", TFieldType::ftString, 9);
    ds.FieldDefs().Add("Balance", TFieldType::ftCurrency);
    ds.FieldDefs().Add("Active", TFieldType::ftBoolean);
    ds.CreateDataSet();
    // SetDisplayFormat belongs to the derived field classes, so the cast has to agree with the
    // type given in the definition: numeric for ftFloat, date for ftDate. The part after the
    // semicolon formats negative numbers, so -3.0 shows as ($3.00).
    static_cast<TNumericField *>(ds.FieldByName("Copay"))
        ->SetDisplayFormat("$#,##0.00;($#,##0.00)");
    static_cast<TDateTimeField *>(ds.FieldByName("BirthDate"))->SetDisplayFormat("mm/dd/yyyy");
    // The masks add separators for display only. The field keeps bare digits: 123456789 is stored
    // and 123-45-6789 is shown.
    ds.FieldByName("SocialSecurity")->SetEditMask("999\\-99\\-9999;0;_");
    ds.FieldByName("PhoneNumber")->SetEditMask("!\\(999\\) 000-0000;0;_");
    ds.FieldByName("Zipcode")->SetEditMask("00000\\-9999;0;_");
    static_cast<TBooleanField *>(ds.FieldByName("Active"))->SetDisplayValues("Yes;No");
    ds.AppendRecord({1234.5, EncodeDate(1975, 3, 9), "123456789", "5552013344", "123456789",
                     Currency::FromString("1234.5"), true});
    // The second row holds the awkward values: negative amounts, and nulls that must show as empty
    // text instead of a mask with blanks in it.
    ds.AppendRecord({-3.0, Variant(Null), Variant(Null), Variant(Null), Variant(Null),
                     Currency::FromString("-0.25"), false});
    ds.First();
    EXPECT_EQ(ds.FieldByName("Copay")->DisplayText(), "$1,234.50");
    EXPECT_EQ(ds.FieldByName("BirthDate")->DisplayText(), "03/09/1975");
    // Text is the form used for editing. It ignores the display format, so month and day have no
    // leading zero.
    EXPECT_EQ(ds.FieldByName("BirthDate")->Text(), "3/9/1975");
    EXPECT_EQ(ds.FieldByName("SocialSecurity")->DisplayText(), "123-45-6789");
    EXPECT_EQ(ds.FieldByName("SocialSecurity")->AsString(), "123456789");
    EXPECT_EQ(ds.FieldByName("PhoneNumber")->DisplayText(), "(555) 201-3344");
    EXPECT_EQ(ds.FieldByName("Zipcode")->DisplayText(), "12345-6789");
    // Balance was given no format, so this is how a money field shows itself by default, while
    // AsString gives the plain number.
    EXPECT_EQ(ds.FieldByName("Balance")->DisplayText(), "$1,234.50");
    EXPECT_EQ(ds.FieldByName("Balance")->AsString(), "1234.5");
    EXPECT_EQ(ds.FieldByName("Active")->DisplayText(), "Yes");
    ds.Next();
    EXPECT_EQ(ds.FieldByName("Copay")->DisplayText(), "($3.00)");
    EXPECT_EQ(ds.FieldByName("BirthDate")->DisplayText(), "");
    EXPECT_EQ(ds.FieldByName("PhoneNumber")->DisplayText(), "");
    EXPECT_EQ(ds.FieldByName("Balance")->DisplayText(), "($0.25)");
    EXPECT_EQ(ds.FieldByName("Active")->DisplayText(), "No");
    ds.Edit();
    // Text is matched against the display values without regard to letter case, so "yes" is taken
    // for "Yes".
    ds.FieldByName("Active")->SetText("yes");
    EXPECT_TRUE(ds.FieldByName("Active")->AsBoolean());
}

TEST_F(DataSetTest, CalculatedFieldsFollowTheRecordAndTheEdit) {
    ds->Close();
    // Turns each definition into an explicit data field, ahead of the calculated one, while the
    // dataset is closed.
    for (const TFieldDef &def : ds->FieldDefs())
        ds->AddField(def.Name, def.DataType, def.Size);
    TField *label = ds->AddField("Label", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    // Runs for whichever record is being read and may write to Label, although a calculated field
    // refuses the same assignment while browsing, as checked below.
    ds->OnCalcFields = [](TDataSet *d) {
        d->FieldByName("Label")->SetAsString(d->FieldByName("Name")->AsString() +
                                             QStringLiteral(" #") +
                                             d->FieldByName("ID")->AsString());
    };
    ds->CreateDataSet();
    AddPerson(ds.get(), 1, "Ann");
    AddPerson(ds.get(), 2, "Bob");
    ds->First();
    EXPECT_EQ(label->AsString(), "Ann #1");
    ds->Next();
    EXPECT_EQ(label->AsString(), "Bob #2");
    ds->Edit();
    F("Name")->SetAsString("Bo");
    // The label is worked out again from the unsaved name, without a Post, and Cancel takes it
    // back to Bob #2.
    EXPECT_EQ(label->AsString(), "Bo #2");
    ds->Cancel();
    EXPECT_EQ(label->AsString(), "Bob #2");
    EXPECT_THROW(F("Label")->SetAsString("x"), EDatabaseError) << "not while browsing";
    // The cursor is on Bob, so row 0 has to be calculated from Ann's values and not from the
    // current record's.
    EXPECT_EQ(ds->RowText(0, label, true), "Ann #1");
}

// Lookup fields alone on a dataset: the data fields still come from the definitions, first,
// and only they go at close.
TEST_F(DataSetTest, LookupFieldsShowTheResultOfTheKeyAndFollowIt) {
    auto names = MakePeople();
    AddPerson(names.get(), 7, "Ann");
    AddPerson(names.get(), 8, "Bob");
    ds->Close();
    TField *boss = ds->AddField("NameID", TFieldType::ftInteger, 0, TFieldKind::fkLookup);
    // The braces give the key field here, the dataset to search, its matching field and the field
    // to return. A row named Ann finds Ann in the other list and shows her ID, 7.
    SetLookupFieldDef(boss, {"Name", names.get(), "Name", "ID"});
    ds->CreateDataSet();
    ASSERT_EQ(ds->FieldCount(), 6);
    EXPECT_EQ(ds->Fields()[0]->FieldName(), "ID");
    // The lookup field was added first but comes last, after the five data fields, so the
    // positions of the data fields don't shift.
    EXPECT_EQ(ds->Fields()[5], boss);
    AddPerson(ds.get(), 1, "Ann");
    AddPerson(ds.get(), 2, "Zed");
    AddPerson(ds.get(), 3, Variant(Null));
    EXPECT_EQ(Column(ds.get(), "NameID"), L({"7", "<null>", "<null>"}))
        << "an unknown key and a null key show nothing";
    EXPECT_EQ(ds->RowText(0, boss, true), "7");
    ds->First();
    ds->Edit();
    F("Name")->SetAsString("Bob");
    // The lookup follows the unposted name: Bob gives 8 at once, and Cancel brings back 7.
    EXPECT_EQ(boss->AsInteger(), 8) << "the edit's key";
    EXPECT_FALSE(boss->CanModify());
    ds->Cancel();
    EXPECT_EQ(boss->AsInteger(), 7);
    // Adding Bob last left that list on ID 8. Searching it for Ann in between must not move its
    // cursor.
    EXPECT_EQ(names->FieldByName("ID")->AsInteger(), 8) << "the lookup list stays where it was";
    ds->Close();
    // Closing drops the five fields made from the definitions and keeps the lookup field, so the
    // next CreateDataSet reaches six again and not seven.
    EXPECT_EQ(ds->FieldCount(), 1);
    ds->CreateDataSet();
    EXPECT_EQ(ds->FieldCount(), 6);
}

TEST_F(DataSetTest, DataSourcesHearChangesAndDisableControlsHoldsThemBack) {
    TDataSource source;
    source.SetDataSet(ds.get());
    int dataChanges = 0, stateChanges = 0;
    TObject *stateSender = nullptr;
    source.OnDataChange = [&](TObject *, TField *) { ++dataChanges; };
    source.OnStateChange = [&](TObject *sender) {
        ++stateChanges;
        stateSender = sender;
    };
    ds->Edit();
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(stateSender, &source);
    EXPECT_EQ(source.State(), TDataSetState::dsEdit);
    ds->Cancel();

    // Starts the counts afresh, since the Edit and Cancel above have already been heard.
    dataChanges = stateChanges = 0;
    // Disabling is counted: two calls need two EnableControls before listeners hear anything. The
    // loop between them moves, edits and posts on three rows without a single notice.
    ds->DisableControls();
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ds->Edit();
        F("Amount")->SetAsCurrency(F("Amount")->AsCurrency() * Currency(2));
        ds->Post();
    }
    ds->EnableControls();
    EXPECT_EQ(dataChanges + stateChanges, 0) << "still disabled once";
    ds->EnableControls();
    // All that was held back arrives as one data change when the count reaches zero.
    EXPECT_EQ(dataChanges, 1);
    EXPECT_FALSE(ds->ControlsDisabled());

    source.SetEnabled(false);
    // A disabled source reports itself inactive even though its dataset is still open.
    EXPECT_EQ(source.State(), TDataSetState::dsInactive);
}

TEST_F(DataSetTest, BlobStreamsWriteThroughIntoTheField) {
    ds->Close();
    ds->FieldDefs().Add("Photo", TFieldType::ftBlob);
    ds->CreateDataSet();
    AddPerson(ds.get(), 1, "Ann");
    ds->Edit();
    {
        auto stream = ds->CreateBlobStream(F("Photo"), TBlobStreamMode::bmWrite);
        // The length is passed explicitly, so the array takes exactly these three bytes and does
        // not look for an ending null. The inner scope destroys the stream before the Post.
        stream->WriteBytes(QByteArray("\x01\x02\x03", 3));
    }
    ds->Post();
    auto reader = ds->CreateBlobStream(F("Photo"), TBlobStreamMode::bmRead);
    EXPECT_EQ(reader->ReadBytes(), QByteArray("\x01\x02\x03", 3));
    // A blob shows a fixed marker, not its bytes.
    EXPECT_EQ(F("Photo")->DisplayText(), "(BLOB)");
}

TEST(DataSetParams, ParseSQLTurnsNamesIntoMarksOutsideQuotes) {
    TParams params;
    QStringList names;
    // Parameter names outside quotes and comments become question marks. 'work:x', '12::00' and
    // :Comment stay as written, and the doubled colon before D becomes a single one.
    const QString sql = params.ParseSQL(
        "SELECT * FROM PatFone WHERE PatientID = :PATIENTID and PHONETYPE CONTAINING 'work:x'"
        " AND A = :A OR B = :PatientID -- :Comment\n AND T = '12::00' AND C = CAST(X AS D)::D",
        true, &names);
    EXPECT_EQ(sql, "SELECT * FROM PatFone WHERE PatientID = ? and PHONETYPE CONTAINING 'work:x'"
                   " AND A = ? OR B = ? -- :Comment\n AND T = '12::00' AND C = CAST(X AS D):D");
    // The names list has one entry per mark, in order and spelled as in the text, so a repeated
    // name appears again. That lets a value be found for each of the three marks although there
    // are just two parameters.
    EXPECT_EQ(names, L({"PATIENTID", "A", "PatientID"}));
    EXPECT_EQ(params.Count(), 2) << "one parameter per name, letter case ignored";
    params.ParamByName("patientid")->SetAsInteger(5);
    // Setting an integer also gives the parameter its type. Item 0 is PATIENTID, found here
    // through a lower-case name.
    EXPECT_EQ(params.Items(0)->DataType(), TFieldType::ftInteger);
    try {
        params.ParamByName("Missing");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "Parameter 'Missing' not found");
    }
}

} // namespace
