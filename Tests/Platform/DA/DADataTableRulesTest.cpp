/*
 * Checks the typed views that a business rules ID attaches to a data table. The fixture's Load
 * fills FTable with two rows, sets the ID and fetches the IGetDoctors view into FDoctors; the
 * tests then move and edit through the view and compare with the raw fields of the table. View and
 * table share one cursor and one edit state, so a Next or Edit on FDoctors shows in FTable. The
 * last test works on the registry that maps IDs to factory functions and uses its own table.
 */
#include "TestSchemaClient_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include <gtest/gtest.h>

using namespace TestSchemaClient;

namespace {

// A doctors table as the server streams it. `renamed` gives the columns other names (in the
// schema's order), as a table whose layout differs from the schema by name only.
class DADataTableRulesTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE leaves the enclosing function with a plain return. Tests
    // call it first, since FDoctors is empty until then.
    void Load(bool renamed = false) {
        TDAStreamedDataset data;
        data.Name = QStringLiteral("GetDoctors");
        const auto name = [&](const char *n, const char *other) {
            return QString::fromLatin1(renamed ? other : n);
        };
        // The order must follow the schema, because the typed accessors find their columns by
        // position.
        data.Fields = {{name("DOCTORID", "A"), TDADataType::datInteger},
                       {name("DoctorFullName", "B"), TDADataType::datString, 80},
                       {name("NOTES", "C"), TDADataType::datMemo},
                       {name("SIGNATURE", "D"), TDADataType::datBlob},
                       {name("BIRTHDATE", "E"), TDADataType::datDateTime},
                       {name("ISACTIVE", "F"), TDADataType::datBoolean}};
        // Row 1 has a value in every column, so a later null proves that something cleared it. Row
        // 2 has only its key and a one-line memo, which shows whether anything of row 1 is left
        // over.
        data.Rows.push_back({Variant(7), Variant(QStringLiteral("Dr. Who")),
                             Variant(QStringLiteral("line 1\r\nline 2\r\n")),
                             Variant(QByteArray("\x01\x02\x03")), Variant(EncodeDate(1960, 5, 4)),
                             Variant(true)});
        data.Rows.push_back({Variant(8), Variant(Null), Variant(QStringLiteral("other\r\n")),
                             Variant(Null), Variant(Null), Variant(Null)});
        FTable.SetLogicalName(QStringLiteral("GetDoctors"));
        FTable.LoadStreamedDataset(data);
        FTable.SetBusinessRulesID(QLatin1String(RID_GetDoctors));
        ASSERT_TRUE(Supports(&FTable, FDoctors));
    }

    // Declared before FDoctors on purpose: members are destroyed in reverse order, so the view
    // reference goes before the table and its rules.
    TDAMemDataTable FTable;
    TInterfacePtr<IGetDoctors> FDoctors;
};

TEST_F(DADataTableRulesTest, RulesIDAttachesTheTypedView) {
    Load();
    EXPECT_FALSE(Supports(&FTable, IInsuranceGroups::IID));
    {
        // References count nothing and must be let go before the rules go.
        TInterfacePtr<IDAStronglyTypedDataTable> base;
        ASSERT_TRUE(Supports(&FTable, base));
        EXPECT_EQ(base->GetDataTable(), &FTable);
        EXPECT_EQ(base->GetRecordCount(), 2);
    }
    EXPECT_EQ(FDoctors->GetDOCTORIDValue(), 7);
    FDoctors->Next();
    EXPECT_EQ(FDoctors->GetDOCTORIDValue(), 8);
    // Record numbers start at 1, and standing on the last row is not yet EOF.
    EXPECT_TRUE(FDoctors->GetEOF() == false && FDoctors->GetRecNo() == 2);
    // Locate moves the shared cursor back to row 1, so the name read next is that of doctor 7.
    EXPECT_TRUE(FDoctors->Locate(QStringLiteral("DOCTORID"), Variant(7)));
    EXPECT_EQ(FDoctors->GetDoctorFullNameValue(), QStringLiteral("Dr. Who"));

    // An unknown ID is refused and the rules stay as they were.
    EXPECT_THROW(
        FTable.SetBusinessRulesID(QStringLiteral("{00000000-0000-0000-0000-000000000001}")),
        EDAException);
    EXPECT_EQ(FTable.BusinessRulesID(), QLatin1String(RID_GetDoctors));
    EXPECT_TRUE(Supports(&FTable, IGetDoctors::IID));

    // The reference is dropped first because clearing the ID removes the rules it points into.
    FDoctors.reset();
    FTable.SetBusinessRulesID(QString());
    EXPECT_FALSE(Supports(&FTable, IGetDoctors::IID));
    // The ID is matched without regard to case.
    FTable.SetBusinessRulesID(QString::fromLatin1(RID_InsuranceGroups).toLower());
    EXPECT_TRUE(Supports(&FTable, IInsuranceGroups::IID));
}

TEST_F(DADataTableRulesTest, AccessorsGoByPositionNotName) {
    // The columns are now called A to F, so an accessor that looked for DOCTORID by name would
    // find nothing.
    Load(true);
    EXPECT_EQ(FDoctors->GetDOCTORIDValue(), 7);
    EXPECT_EQ(FDoctors->GetDoctorFullNameValue(), QStringLiteral("Dr. Who"));
    EXPECT_EQ(FDoctors->GetBIRTHDATEValue(), EncodeDate(1960, 5, 4));
    EXPECT_TRUE(FDoctors->GetISACTIVEValue());
    FDoctors->Edit();
    FDoctors->SetDOCTORIDValue(70);
    FDoctors->SetDoctorFullNameValue(QStringLiteral("Dr. No"));
    FDoctors->SetBIRTHDATEValue(EncodeDate(2001, 2, 3));
    FDoctors->SetISACTIVEValue(false);
    FDoctors->Post();
    // Reads through the table by the new names, bypassing the view, to show that each setter
    // reached the right column.
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("A"))->AsInteger(), 70);
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("B"))->AsString(), QStringLiteral("Dr. No"));
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("E"))->AsDateTime(), EncodeDate(2001, 2, 3));
    EXPECT_FALSE(FTable.FieldByName(QStringLiteral("F"))->AsBoolean());
}

TEST_F(DADataTableRulesTest, IsNullFalseNeverChangesAndTrueClearsEveryKind) {
    Load();
    FDoctors->Edit();
    // Passing false does not write at all: the 7 stays.
    FDoctors->SetDOCTORIDIsNull(false);
    EXPECT_EQ(FDoctors->GetDOCTORIDValue(), 7);
    FDoctors->SetDOCTORIDIsNull(true);
    FDoctors->SetDoctorFullNameIsNull(true);
    FDoctors->SetNOTESIsNull(true);
    FDoctors->SetSIGNATUREIsNull(true);
    FDoctors->SetBIRTHDATEIsNull(true);
    FDoctors->SetISACTIVEIsNull(true);
    FDoctors->Post();
    // Goes through all six columns, so a field kind whose setter did not clear would be named in
    // the failure.
    for (TField *f : FTable.Fields())
        EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();
    EXPECT_TRUE(FDoctors->GetNOTESIsNull() && FDoctors->GetSIGNATUREIsNull());
    FDoctors->Edit();
    // On a field that is already null, false does not bring back a value or put in a default such
    // as 0.
    FDoctors->SetDOCTORIDIsNull(false);
    EXPECT_TRUE(FDoctors->GetDOCTORIDIsNull());
}

TEST_F(DADataTableRulesTest, MemoIsOneObjectRefilledOnEachRead) {
    Load();
    const TInterfacePtr<IROStrings> notes = FDoctors->GetNOTESValue();
    // The line break at the end of the text closes the second line and does not open a third.
    EXPECT_EQ(notes->GetCount(), 2);
    FDoctors->Next();
    // The getter does the refilling: it returns the same object, which now holds the memo of row
    // 2.
    EXPECT_EQ(FDoctors->GetNOTESValue(), notes);
    EXPECT_EQ(notes->GetText(), QStringLiteral("other\r\n"));

    // Not editing: the change stays in the object and the next read replaces it.
    notes->Add(QStringLiteral("lost"));
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("NOTES"))->AsString(), QStringLiteral("other\r\n"));
    // The list held two lines after the Add; the read fills it again from the field, and one is
    // left.
    EXPECT_EQ(FDoctors->GetNOTESValue()->GetCount(), 1);

    // Editing: each change writes the whole text; reading it back is no change.
    FDoctors->Edit();
    // Refilling the list changes it too, and that must not count as an edit, or merely reading a
    // memo would mark the row as modified.
    FDoctors->GetNOTESValue();
    EXPECT_FALSE(FTable.Modified());
    notes->Add(QStringLiteral("kept"));
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("NOTES"))->AsString(), notes->GetText());
    // Replacing a line writes through just as adding one does, so the field ends up with "first"
    // and "kept".
    notes->SetStrings(0, QStringLiteral("first"));
    FDoctors->Post();
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("NOTES"))->AsString(), notes->GetText());
    EXPECT_TRUE(notes->GetText().startsWith(QStringLiteral("first")));
}

TEST_F(DADataTableRulesTest, BlobIsOneStreamAtPositionZero) {
    Load();
    const TInterfacePtr<IROStream> sig = FDoctors->GetSIGNATUREValue();
    EXPECT_EQ(sig->GetPosition(), 0);
    EXPECT_EQ(sig->Bytes(), QByteArray("\x01\x02\x03"));

    // In update mode the stream is handed back as it is, at position 0.
    sig->BeginUpdate();
    // Position 3 is the end of the three bytes, so the write appends.
    sig->SetPosition(3);
    sig->Write("\x04", 1);
    FDoctors->Next();
    // Although the cursor is on row 2, the read does not refill a stream in update mode: the four
    // bytes stay and only the position goes back to 0.
    EXPECT_EQ(FDoctors->GetSIGNATUREValue(), sig);
    EXPECT_EQ(sig->GetPosition(), 0);
    EXPECT_EQ(sig->Bytes(), QByteArray("\x01\x02\x03\x04"));
    sig->EndUpdate();
    // Row 2 holds no signature: the read empties the stream, leaving nothing of row 1.
    EXPECT_EQ(FDoctors->GetSIGNATUREValue()->GetSize(), 0);

    // Editing: writes go into the field.
    FDoctors->Edit();
    // The read above left the stream empty at position 0, so the field receives just these two
    // bytes.
    sig->Write("\x0A\x0B", 2);
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("SIGNATURE"))->AsBytes(), QByteArray("\x0A\x0B"));
    // BeginUpdate holds back the transfer to the field. The third byte shows up there only after
    // EndUpdate, which hands over the whole stream, 0A 0B 0C.
    sig->BeginUpdate();
    sig->Write("\x0C", 1);
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("SIGNATURE"))->AsBytes(), QByteArray("\x0A\x0B"));
    sig->EndUpdate();
    EXPECT_EQ(FTable.FieldByName(QStringLiteral("SIGNATURE"))->AsBytes(),
              QByteArray("\x0A\x0B\x0C"));
    FDoctors->Post();
}

// A factory separate from the template one, giving rules with a different interface, so the test
// can tell which registration is in force.
std::unique_ptr<TDADataTableRules> OtherRules(TDADataTable *table) {
    return std::make_unique<TInsuranceGroupsDataTableRules>(table);
}

TEST(DADataTableRulesRegistry, RegisteringAgainReplacesAndUnregisterKeepsAReplacement) {
    const QString id = QStringLiteral("{1A2B3C4D-0000-4000-8000-000000000001}");
    TDAMemDataTable table;
    RegisterDataTableRules<TGetDoctorsDataTableRules>(id);
    // The same ID again is no error: the later factory takes over, and the table gets
    // IInsuranceGroups from it.
    RegisterDataTableRules(id, &OtherRules);
    table.SetBusinessRulesID(id);
    EXPECT_TRUE(Supports(&table, IInsuranceGroups::IID));
    // Names the factory that was replaced, so nothing is removed. Only the call with the current
    // factory, OtherRules, ends the registration, and the ID is free again when the test is over.
    UnregisterDataTableRules(id, &NewDataTableRules<TGetDoctorsDataTableRules>);
    EXPECT_TRUE(DataTableRulesRegistered(id));
    UnregisterDataTableRules(id, &OtherRules);
    EXPECT_FALSE(DataTableRulesRegistered(id));
}

} // namespace
