/*
 * Checks the typed views of 32 schema tables against an in-memory table filled from a data stream.
 * Cases() describes each table by its IDs, a string of column kinds and two functions that read or
 * write every column through the typed interface. LoadFixture builds the table from the kinds, the
 * rules ID attaches the typed view, and the results are compared as text with values worked out
 * from kind and position alone. The rules ID has to be set before Typed can return a view. Further
 * tests cover the uniqueness of the IDs, two tables of the same name, and memo and blob objects.
 */
#include "DataMiningSchemaClient_Intf.h"
#include "DoctorSvcSchemaClient_Intf.h"
#include "EDIClientAdminSchemaClient_Intf.h"
#include "EDIProfileSchemaClient_Intf.h"
#include "EligibilitySchemaClient_Intf.h"
#include "FeeScheduleSchemaClient_Intf.h"
#include "InsuranceDataSchemaClient_Intf.h"
#include "InsuranceSchemaClient_Intf.h"
#include "LocationSvcSchemaClient_Intf.h"
#include "PatientSvcSchemaClient_Intf.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/GUID.h"
#include "RTL/SysUtils.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every schema table typed over a table read from a data stream. The fixture's columns are named
// F0, F1... so that only the position can lead an accessor to its field; row 1 holds a value of
// the field's kind in every column, row 2 only Nulls.

QString Text(const QString &value) {
    // Strings pass through as they are. The overloads below turn the other kinds into text as
    // well, so that a row of mixed columns fits into one QStringList and a single comparison shows
    // every differing position.
    return value;
}
QString Text(qint32 value) {
    return QString::number(value);
}
QString Text(TDateTime value) {
    // A TDateTime counts days, and the values used here lie whole days apart, so one fixed decimal
    // is enough to tell neighbouring positions from each other and avoids an exponent in the text.
    return QString::number(value.Value(), 'f', 1);
}
QString Text(bool value) {
    // Has to give the same words as the literal "true" in Expected, which does not go through this
    // function.
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString Text(const TInterfacePtr<IROStrings> &value) {
    // GetText ends every line with a line break, the last one too. The fixture's memo text ends in
    // one for that reason; without it the text read back would be longer than the text stored.
    return value->GetText();
}
QString Text(const TInterfacePtr<IROStream> &value) {
    // Latin-1 maps each byte to one character, so no byte can be lost or merged on the way to
    // text.
    return QString::fromLatin1(value->Bytes());
}

// The accessor comes in as a callable and runs only when the column is not Null, so a Null row
// tests the IsNull accessors alone. Its return type chooses the Text overload.
template <class F> QString Read(bool isNull, F value) {
    return isNull ? QStringLiteral("<null>") : Text(value());
}

// The primary template has no body on purpose of use: a setter type without a specialisation below
// fails at link time and does not quietly get a default value.
template <class T> T Written(int position);
template <> QString Written<QString>(int position) {
    // The letter differs from the fixture's: position 3 is "s3" when loaded and "w3" when written,
    // so the two can't be confused.
    return QStringLiteral("w%1").arg(position);
}
template <> qint32 Written<qint32>(int position) {
    // Stays clear of the fixture's numbers. The widest tables have 26 columns, so loaded integers
    // lie between 100 and 125 and written ones between 200 and 225.
    return 200 + position;
}
template <> TDateTime Written<TDateTime>(int position) {
    // One day later for each position, starting in 2010 where the fixture starts in 2001. Position
    // 2 gives 3 March 2010.
    return TDateTime(EncodeDate(2010, 3, 1).Value() + position);
}
template <> bool Written<bool>(int) {
    // The opposite of the fixture's true. A Boolean can't carry its position, which is enough
    // while no table in Cases() has more than one such column.
    return false;
}

// Asks the table for the typed interface its business rules provide. The caller must have set the
// rules ID first, since loading the fixture does not attach any rules.
template <class I> TInterfacePtr<I> Typed(TDADataTable &table) {
    TInterfacePtr<I> result;
    // Throws rather than returning an empty pointer, because the callers use the result at once.
    // The logical name in the message says which table was without its view.
    if (!Supports(&table, result))
        throw Exception(QStringLiteral("no typed view on ") + table.LogicalName());
    return result;
}

// One table of a schema, with everything the parameterised test needs to build it, attach its
// rules and go through its columns. Kinds, ReadAll and WriteAll describe the same columns and have
// to change together.
struct SchemaTableCase {
    // Plain pointers are enough for the text members, because the cases fill them from string
    // literals, which live as long as the program.
    const char *Schema;
    // Not unique by itself: InsuranceGroups occurs under two schemas, so a lookup or a test name
    // has to use the schema as well.
    const char *Table;
    // The ID given to SetBusinessRulesID, in the 38-character form with braces.
    const char *RegistrationID;
    // The GUID of the typed interface, kept as text apart from the C++ type the two functions
    // name. The test thus checks the published ID and the type separately.
    const char *InterfaceID;
    // One letter per field in position order: String, Integer, DateTime, Boolean, Memo, bLob.
    const char *Kinds;
    // Reads the row the cursor is on and returns one text per column in position order. It does
    // not move the cursor; that is up to the caller.
    std::function<QStringList(TDADataTable &)> ReadAll;
    // Every value setter (memo and blob fields have none).
    std::function<void(TDADataTable &)> WriteAll;
};

// Translates a kind letter to the column type of the stream. The same letters are switched on in
// FixtureValue, Expected, FieldText and WrittenText, so a new letter needs a look at each of them.
TDADataType DataTypeOf(char kind) {
    switch (kind) {
    case 'I':
        return TDADataType::datInteger;
    case 'D':
        return TDADataType::datDateTime;
    case 'B':
        return TDADataType::datBoolean;
    case 'M':
        return TDADataType::datMemo;
    case 'L':
        return TDADataType::datBlob;
    // Stands for 'S', and for any letter without a case of its own: a mistyped kind becomes a
    // string column here and in the other switches.
    default:
        return TDADataType::datString;
    }
}

// Gives each column a value that contains its position, so that an accessor bound to a
// neighbouring column reads a visibly wrong value. Booleans are the exception, being true at every
// position.
Variant FixtureValue(char kind, int position) {
    switch (kind) {
    case 'I':
        return Variant(100 + position);
    case 'D':
        // Position 6 gives 7 January 2001, six days after the start.
        return Variant(TDateTime(EncodeDate(2001, 1, 1).Value() + position));
    case 'B':
        return Variant(true);
    case 'M':
        // Two lines, each closed by a line break, so that a memo shows that both its line
        // structure and its last line ending survive.
        return Variant(QStringLiteral("memo %1\r\nline 2\r\n").arg(position));
    case 'L':
        // Stored as bytes and not as text: position 5 gives the six bytes of "blob 5".
        return Variant(QByteArray("blob ") + QByteArray::number(position));
    default:
        return Variant(QStringLiteral("s%1").arg(position));
    }
}

// What a typed read of the fixture's row 1 gives.
QString Expected(char kind, int position) {
    switch (kind) {
    case 'I':
        // Written out here again and not taken from FixtureValue, so the expected text does not
        // depend on how a Variant converts itself.
        return QString::number(100 + position);
    case 'D':
        // The date goes through the same Text overload as the value read, so both sides are
        // rounded and formatted alike.
        return Text(TDateTime(EncodeDate(2001, 1, 1).Value() + position));
    case 'B':
        return QStringLiteral("true");
    case 'M':
        // Must stay identical to the memo in FixtureValue, including the final line break. The
        // memo test further down builds its expectations on this text too.
        return QStringLiteral("memo %1\r\nline 2\r\n").arg(position);
    case 'L':
        return QStringLiteral("blob %1").arg(position);
    default:
        return QStringLiteral("s%1").arg(position);
    }
}

// Reads a column through the plain field and not through the typed interface. A typed setter is
// thereby checked by a path that does not share its accessor, so a getter and setter bound to the
// same wrong column can't agree with each other unnoticed.
QString FieldText(char kind, TField *field) {
    switch (kind) {
    case 'I':
        // The cast selects the qint32 overload of Text whatever integer type the field returns.
        return Text(qint32(field->AsInteger()));
    case 'D':
        return Text(field->AsDateTime());
    case 'B':
        return Text(field->AsBoolean());
    default:
        // Used for strings. Memo and blob columns would land here as well, but the caller leaves
        // them out.
        return field->AsString();
    }
}

// The text that FieldText must give after WriteAll has run. It takes the values from the same
// Written specialisations as the setters, so each setter has to pass its own column's position: an
// integer at position 2 must read "202".
QString WrittenText(char kind, int position) {
    switch (kind) {
    case 'I':
        return Text(Written<qint32>(position));
    case 'D':
        return Text(Written<TDateTime>(position));
    case 'B':
        return Text(Written<bool>(position));
    default:
        return Written<QString>(position);
    }
}

// The table as a server would send it, through the data stream.
void LoadFixture(const SchemaTableCase &c, TDAMemDataTable &table) {
    // The number of letters fixes the number of columns; the stream, both rows and the later
    // comparisons are built from this one string.
    const QString kinds = QString::fromLatin1(c.Kinds);
    std::vector<TDAFieldInfo> fields;
    TDARow values, nulls;
    for (int i = 0; i < kinds.size(); ++i) {
        const char kind = kinds[i].toLatin1();
        // Names carry the position and nothing else, for example F0 for a table whose typed
        // accessor is called COUNT, so a lookup by name would find nothing. String columns get a
        // length of 40, far more than the longest value used, such as "s25" or "w25".
        fields.push_back({QStringLiteral("F%1").arg(i), DataTypeOf(kind), kind == 'S' ? 40 : 0});
        values.push_back(FixtureValue(kind, i));
        // A Null goes in for every kind, so each IsNull accessor is seen answering both ways:
        // false on row 1 and true on row 2.
        nulls.push_back(Variant(Null));
    }
    // The stream is written in a fixed order: the dataset with its columns is opened, rows are
    // added, the dataset is closed, and then Finish hands over the result. Each row must have as
    // many values as there are fields, which the loop above ensures by adding to all three vectors
    // at once.
    TDAStreamWriter writer;
    writer.BeginDataset(QString::fromLatin1(c.Table), fields);
    // The filled row goes in first and the Null row second. The tests rely on this order when they
    // call First and Next.
    writer.WriteRow(values.data());
    writer.WriteRow(nulls.data());
    writer.EndDataset();
    const TDAStreamReader reader(writer.Finish());
    // The logical name is the one that Typed puts into its message when the view is missing.
    table.SetLogicalName(QString::fromLatin1(c.Table));
    // The dataset is asked for by the name it was written under; both come from the same field of
    // the case.
    table.LoadStreamedDataset(reader.ReadDataset(QString::fromLatin1(c.Table)));
}

const std::vector<SchemaTableCase> &Cases() {
    // A local static is built on first use and then kept. The suite is instantiated while
    // namespace-scope objects are being initialised, so a vector at that level would depend on the
    // initialisation order, and references handed out by CaseOf stay valid until the program ends.
    static const std::vector<SchemaTableCase> cases = {
        {"EDIClientAdminSchemaClient", "EDIClientCount", "{1AB2D277-5263-4832-B593-FB58D83E3630}",
         "{D2FF56FD-6301-49F4-8766-B7A040D5891D}", "I",
         [](TDADataTable &d) {
             // The pattern of all the readers: get the typed view, then one Read per column with
             // that column's IsNull and Value accessors. The place in the list is the position, so
             // for this single integer the result is "100", then "<null>" on the second row.
             const auto t = Typed<EDIClientAdminSchemaClient::IEDIClientCount>(d);
             return QStringList{Read(t->GetCOUNTIsNull(), [&] { return t->GetCOUNTValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIClientAdminSchemaClient::IEDIClientCount>(d);
             // The argument of Written is the column's position in the kinds string, and its
             // template type is the column's kind. Both must match, since the check afterwards
             // derives its values from that string.
             t->SetCOUNTValue(Written<qint32>(0));
         }},
        {"EDIClientAdminSchemaClient", "EDIClientEditorMain",
         "{936E0702-9718-4C88-AF8D-E705F1DD2455}", "{E7D49055-21E0-44F8-825D-8169EDA2BDE3}",
         "SSMSSS",
         [](TDADataTable &d) {
             // The comments column at position 2 is a memo, so its accessor returns a strings
             // object and Read gives that object's text. HASCOMMENTS beside it is a plain string
             // and reads "s4".
             const auto t = Typed<EDIClientAdminSchemaClient::IEDIClientEditorMain>(d);
             return QStringList{
                 Read(t->GetEDICLIENTIDIsNull(), [&] { return t->GetEDICLIENTIDValue(); }),
                 Read(t->GetEDICLIENTNAMEIsNull(), [&] { return t->GetEDICLIENTNAMEValue(); }),
                 Read(t->GetEDICLIENTCOMMENTSIsNull(),
                      [&] { return t->GetEDICLIENTCOMMENTSValue(); }),
                 Read(t->GetEDICLIENTINACTIVEIsNull(),
                      [&] { return t->GetEDICLIENTINACTIVEValue(); }),
                 Read(t->GetHASCOMMENTSIsNull(), [&] { return t->GetHASCOMMENTSValue(); }),
                 Read(t->GetEDICLIENTUNITIDIsNull(), [&] { return t->GetEDICLIENTUNITIDValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIClientAdminSchemaClient::IEDIClientEditorMain>(d);
             t->SetEDICLIENTIDValue(Written<QString>(0));
             t->SetEDICLIENTNAMEValue(Written<QString>(1));
             // The position goes from 1 to 3, because position 2 is the memo. The numbers have to
             // follow the columns and not the count of setters.
             t->SetEDICLIENTINACTIVEValue(Written<QString>(3));
             t->SetHASCOMMENTSValue(Written<QString>(4));
             t->SetEDICLIENTUNITIDValue(Written<QString>(5));
         }},
        {"EDIClientAdminSchemaClient", "EDIClientEditorProfileLinks",
         "{202ED49C-02A9-423D-B144-82DA115AC854}", "{F79237AD-D674-4C44-8B94-5D052F8CCA09}",
         "SSISS",
         [](TDADataTable &d) {
             // The interval at position 2 is the one integer between strings, so it reads "102"
             // where its neighbours read "s1" and "s3".
             const auto t = Typed<EDIClientAdminSchemaClient::IEDIClientEditorProfileLinks>(d);
             return QStringList{
                 Read(t->GetEDICLIENTIDIsNull(), [&] { return t->GetEDICLIENTIDValue(); }),
                 Read(t->GetEDIPROFILEIDIsNull(), [&] { return t->GetEDIPROFILEIDValue(); }),
                 Read(t->GetEDIPROFILEINTERVALIsNull(),
                      [&] { return t->GetEDIPROFILEINTERVALValue(); }),
                 Read(t->GetEDIPROFILENAMEIsNull(), [&] { return t->GetEDIPROFILENAMEValue(); }),
                 Read(t->GetEDIPROFILETYPEIDIsNull(),
                      [&] { return t->GetEDIPROFILETYPEIDValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIClientAdminSchemaClient::IEDIClientEditorProfileLinks>(d);
             t->SetEDICLIENTIDValue(Written<QString>(0));
             t->SetEDIPROFILEIDValue(Written<QString>(1));
             t->SetEDIPROFILEINTERVALValue(Written<qint32>(2));
             t->SetEDIPROFILENAMEValue(Written<QString>(3));
             t->SetEDIPROFILETYPEIDValue(Written<QString>(4));
         }},
        {"EDIClientAdminSchemaClient", "EDIClientsManager",
         "{048A0E9A-1A69-429D-907F-26813201AB8E}", "{33700640-E63E-4AAB-A981-86F2F24FC6D0}",
         "SSSSB",
         [](TDADataTable &d) {
             // Holds the one Boolean column of all the cases, EDICLIENTCONNECTED at position 4.
             // EDICLIENTINACTIVE just before it sounds like a flag too but is a string column and
             // reads "s3".
             const auto t = Typed<EDIClientAdminSchemaClient::IEDIClientsManager>(d);
             return QStringList{
                 Read(t->GetEDICLIENTIDIsNull(), [&] { return t->GetEDICLIENTIDValue(); }),
                 Read(t->GetEDICLIENTNAMEIsNull(), [&] { return t->GetEDICLIENTNAMEValue(); }),
                 Read(t->GetEDICLIENTUNITIDIsNull(), [&] { return t->GetEDICLIENTUNITIDValue(); }),
                 Read(t->GetEDICLIENTINACTIVEIsNull(),
                      [&] { return t->GetEDICLIENTINACTIVEValue(); }),
                 Read(t->GetEDICLIENTCONNECTEDIsNull(),
                      [&] { return t->GetEDICLIENTCONNECTEDValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIClientAdminSchemaClient::IEDIClientsManager>(d);
             t->SetEDICLIENTIDValue(Written<QString>(0));
             t->SetEDICLIENTNAMEValue(Written<QString>(1));
             t->SetEDICLIENTUNITIDValue(Written<QString>(2));
             t->SetEDICLIENTINACTIVEValue(Written<QString>(3));
             t->SetEDICLIENTCONNECTEDValue(Written<bool>(4));
         }},
        {"EDIProfileSchemaClient", "EDIProfilesActiveOnly",
         "{2AB3798E-3A3C-4E56-B9F1-B59215E92ADE}", "{9B6A696E-09B0-4FD3-A501-3DE648104646}", "SSS",
         [](TDADataTable &d) {
             // The type ID comes before the name here, which puts the name at position 2. In
             // EDIProfilesByType the name is at position 1, so positions can't be carried over
             // from one table of a schema to another.
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfilesActiveOnly>(d);
             return QStringList{
                 Read(t->GetEDIPROFILEIDIsNull(), [&] { return t->GetEDIPROFILEIDValue(); }),
                 Read(t->GetEDIPROFILETYPEIDIsNull(),
                      [&] { return t->GetEDIPROFILETYPEIDValue(); }),
                 Read(t->GetEDIPROFILENAMEIsNull(), [&] { return t->GetEDIPROFILENAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfilesActiveOnly>(d);
             t->SetEDIPROFILEIDValue(Written<QString>(0));
             t->SetEDIPROFILETYPEIDValue(Written<QString>(1));
             t->SetEDIPROFILENAMEValue(Written<QString>(2));
         }},
        {"EDIProfileSchemaClient", "EDIProfileEditor", "{A2550F82-A74E-40B7-A3DE-39C7D97473C1}",
         "{F5AD22D9-3042-4653-9828-706787971FDA}", "SSSMMS",
         [](TDADataTable &d) {
             // Two memo columns lie side by side at positions 3 and 4. Their texts begin with
             // "memo 3" and "memo 4", so exchanged accessors would show.
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfileEditor>(d);
             return QStringList{
                 Read(t->GetEDIPROFILEIDIsNull(), [&] { return t->GetEDIPROFILEIDValue(); }),
                 Read(t->GetEDIPROFILETYPEIDIsNull(),
                      [&] { return t->GetEDIPROFILETYPEIDValue(); }),
                 Read(t->GetEDIPROFILENAMEIsNull(), [&] { return t->GetEDIPROFILENAMEValue(); }),
                 Read(t->GetEDIPROFILESCRIPTIsNull(),
                      [&] { return t->GetEDIPROFILESCRIPTValue(); }),
                 Read(t->GetEDIPROFILETOKENVALSIsNull(),
                      [&] { return t->GetEDIPROFILETOKENVALSValue(); }),
                 Read(t->GetEDIPROFILEINACTIVEIsNull(),
                      [&] { return t->GetEDIPROFILEINACTIVEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfileEditor>(d);
             t->SetEDIPROFILEIDValue(Written<QString>(0));
             t->SetEDIPROFILETYPEIDValue(Written<QString>(1));
             t->SetEDIPROFILENAMEValue(Written<QString>(2));
             // Position 5, after the two memos at 3 and 4, which WriteAll leaves untouched.
             t->SetEDIPROFILEINACTIVEValue(Written<QString>(5));
         }},
        {"EDIProfileSchemaClient", "EDIProfileManager", "{EAF2C2E6-914C-4574-A548-BAC2C3479A16}",
         "{1C216BF9-5433-44E7-83E0-97141C93A6DD}", "SSSS",
         [](TDADataTable &d) {
             // Has the editor's columns without the two memos, so EDIPROFILEINACTIVE moves from
             // position 5 to position 3.
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfileManager>(d);
             return QStringList{
                 Read(t->GetEDIPROFILEIDIsNull(), [&] { return t->GetEDIPROFILEIDValue(); }),
                 Read(t->GetEDIPROFILETYPEIDIsNull(),
                      [&] { return t->GetEDIPROFILETYPEIDValue(); }),
                 Read(t->GetEDIPROFILENAMEIsNull(), [&] { return t->GetEDIPROFILENAMEValue(); }),
                 Read(t->GetEDIPROFILEINACTIVEIsNull(),
                      [&] { return t->GetEDIPROFILEINACTIVEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfileManager>(d);
             t->SetEDIPROFILEIDValue(Written<QString>(0));
             t->SetEDIPROFILETYPEIDValue(Written<QString>(1));
             t->SetEDIPROFILENAMEValue(Written<QString>(2));
             t->SetEDIPROFILEINACTIVEValue(Written<QString>(3));
         }},
        {"EDIProfileSchemaClient", "EDIProfilesByType", "{A9E93D09-121A-4947-BB5C-BC70D4602599}",
         "{A73D2B2F-2733-47FA-B5E8-844DA4904ADF}", "SS",
         [](TDADataTable &d) {
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfilesByType>(d);
             return QStringList{
                 Read(t->GetEDIPROFILEIDIsNull(), [&] { return t->GetEDIPROFILEIDValue(); }),
                 Read(t->GetEDIPROFILENAMEIsNull(), [&] { return t->GetEDIPROFILENAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfilesByType>(d);
             t->SetEDIPROFILEIDValue(Written<QString>(0));
             t->SetEDIPROFILENAMEValue(Written<QString>(1));
         }},
        {"EDIProfileSchemaClient", "EDIProfilesSingle", "{3C7D503C-8EC2-445C-A0BA-EE1CD655D45A}",
         "{749AD06D-D2AF-437D-B729-D73DD56EBBE7}", "SS",
         [](TDADataTable &d) {
             // The same shape of two strings as EDIProfilesByType, but the second column is the
             // type ID and not the name. The values can't tell these two tables apart; the
             // interface type and the IDs do.
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfilesSingle>(d);
             return QStringList{
                 Read(t->GetEDIPROFILEIDIsNull(), [&] { return t->GetEDIPROFILEIDValue(); }),
                 Read(t->GetEDIPROFILETYPEIDIsNull(),
                      [&] { return t->GetEDIPROFILETYPEIDValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EDIProfileSchemaClient::IEDIProfilesSingle>(d);
             t->SetEDIPROFILEIDValue(Written<QString>(0));
             t->SetEDIPROFILETYPEIDValue(Written<QString>(1));
         }},
        {"InsuranceSchemaClient", "InsCompsMatchingGroup", "{2DBEC12C-414E-4F1E-B972-B2C70F998421}",
         "{1FD75A7C-72EE-4125-B354-F4DA06B32B74}", "ISIS",
         [](TDADataTable &d) {
             // Integers and strings alternate, so a shift by one column would change the kind as
             // well as the number. The expected row is "100", "s1", "102", "s3".
             const auto t = Typed<InsuranceSchemaClient::IInsCompsMatchingGroup>(d);
             return QStringList{
                 Read(t->GetINSURANCEIDIsNull(), [&] { return t->GetINSURANCEIDValue(); }),
                 Read(t->GetINSURANCENAMEIsNull(), [&] { return t->GetINSURANCENAMEValue(); }),
                 Read(t->GetINSURANCEGROUPIDIsNull(),
                      [&] { return t->GetINSURANCEGROUPIDValue(); }),
                 Read(t->GetPREVIOUSINSURANCEGROUPNAMEIsNull(),
                      [&] { return t->GetPREVIOUSINSURANCEGROUPNAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceSchemaClient::IInsCompsMatchingGroup>(d);
             t->SetINSURANCEIDValue(Written<qint32>(0));
             t->SetINSURANCENAMEValue(Written<QString>(1));
             t->SetINSURANCEGROUPIDValue(Written<qint32>(2));
             t->SetPREVIOUSINSURANCEGROUPNAMEValue(Written<QString>(3));
         }},
        {"InsuranceSchemaClient", "InsuranceGroupEditor", "{7F723A7F-4571-4016-9573-4D4DC12F92F8}",
         "{0933EBEA-A01C-4077-814D-18328AFA71E2}", "IS",
         [](TDADataTable &d) {
             // This table, InsuranceGroupManager and both InsuranceGroups tables have the same two
             // columns. They differ in nothing but their IDs and interface types, so a copied case
             // must have all of these changed.
             const auto t = Typed<InsuranceSchemaClient::IInsuranceGroupEditor>(d);
             return QStringList{Read(t->GetINSURANCEGROUPIDIsNull(),
                                     [&] { return t->GetINSURANCEGROUPIDValue(); }),
                                Read(t->GetINSURANCEGROUPNAMEIsNull(),
                                     [&] { return t->GetINSURANCEGROUPNAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceSchemaClient::IInsuranceGroupEditor>(d);
             t->SetINSURANCEGROUPIDValue(Written<qint32>(0));
             t->SetINSURANCEGROUPNAMEValue(Written<QString>(1));
         }},
        {"InsuranceSchemaClient", "InsuranceGroupManager", "{DCA03E71-78AA-4F89-A16E-452B15C82D11}",
         "{7369C76E-A3F8-4F7E-84B4-7596324F36CF}", "IS",
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceSchemaClient::IInsuranceGroupManager>(d);
             return QStringList{Read(t->GetINSURANCEGROUPIDIsNull(),
                                     [&] { return t->GetINSURANCEGROUPIDValue(); }),
                                Read(t->GetINSURANCEGROUPNAMEIsNull(),
                                     [&] { return t->GetINSURANCEGROUPNAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceSchemaClient::IInsuranceGroupManager>(d);
             t->SetINSURANCEGROUPIDValue(Written<qint32>(0));
             t->SetINSURANCEGROUPNAMEValue(Written<QString>(1));
         }},
        {"InsuranceSchemaClient", "InsuranceGroups", "{19404A06-6111-4E20-AF1C-1CEFE7B64DE3}",
         "{F3ECAC9D-5CEB-4321-875D-6960415DAC74}", "IS",
         [](TDADataTable &d) {
             // The namespace is part of the choice: InsuranceDataSchemaClient has an interface of
             // the same name with another GUID. With the other one, Typed would throw, since these
             // rules do not provide it.
             const auto t = Typed<InsuranceSchemaClient::IInsuranceGroups>(d);
             return QStringList{Read(t->GetINSURANCEGROUPIDIsNull(),
                                     [&] { return t->GetINSURANCEGROUPIDValue(); }),
                                Read(t->GetINSURANCEGROUPNAMEIsNull(),
                                     [&] { return t->GetINSURANCEGROUPNAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceSchemaClient::IInsuranceGroups>(d);
             t->SetINSURANCEGROUPIDValue(Written<qint32>(0));
             t->SetINSURANCEGROUPNAMEValue(Written<QString>(1));
         }},
        {"InsuranceDataSchemaClient", "GetInsuranceGroupName",
         "{69499051-BAD4-4BC0-9E63-AAC957DB9955}", "{74E4C734-8AE2-4A3D-8973-94D684DF5697}", "S",
         [](TDADataTable &d) {
             // A single string column, so the complete expected row is "s0" and the written value
             // is "w0".
             const auto t = Typed<InsuranceDataSchemaClient::IGetInsuranceGroupName>(d);
             return QStringList{Read(t->GetINSURANCEGROUPNAMEIsNull(),
                                     [&] { return t->GetINSURANCEGROUPNAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceDataSchemaClient::IGetInsuranceGroupName>(d);
             t->SetINSURANCEGROUPNAMEValue(Written<QString>(0));
         }},
        {"InsuranceDataSchemaClient", "GetInsuranceCompanyName",
         "{E006461C-7E23-4B97-9264-B0A6D21D6EB6}", "{9E6BABA0-8FE5-4125-81C7-E07553381F52}", "S",
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceDataSchemaClient::IGetInsuranceCompanyName>(d);
             return QStringList{
                 Read(t->GetINSURANCENAMEIsNull(), [&] { return t->GetINSURANCENAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceDataSchemaClient::IGetInsuranceCompanyName>(d);
             t->SetINSURANCENAMEValue(Written<QString>(0));
         }},
        {"InsuranceDataSchemaClient", "InsuranceGroups", "{D19C6907-E141-4A2A-8DE9-13A0EA77CA9E}",
         "{6952EECC-B829-46C6-B8C2-9DEDF74760F6}", "IS",
         [](TDADataTable &d) {
             // The namesake of the table in InsuranceSchemaClient, with equal columns and
             // different IDs. A separate test checks that the rules of one do not provide the view
             // of the other.
             const auto t = Typed<InsuranceDataSchemaClient::IInsuranceGroups>(d);
             return QStringList{Read(t->GetINSURANCEGROUPIDIsNull(),
                                     [&] { return t->GetINSURANCEGROUPIDValue(); }),
                                Read(t->GetINSURANCEGROUPNAMEIsNull(),
                                     [&] { return t->GetINSURANCEGROUPNAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<InsuranceDataSchemaClient::IInsuranceGroups>(d);
             t->SetINSURANCEGROUPIDValue(Written<qint32>(0));
             t->SetINSURANCEGROUPNAMEValue(Written<QString>(1));
         }},
        {"FeeScheduleSchemaClient", "FeeScheduleInUse", "{5317C84F-2C96-48F9-B14E-BA7849687317}",
         "{85F7CBAE-41AB-4F8F-A55F-483519DDDB0C}", "I",
         [](TDADataTable &d) {
             // A count that travels as an ordinary integer column at position 0, just as in
             // EDIClientCount.
             const auto t = Typed<FeeScheduleSchemaClient::IFeeScheduleInUse>(d);
             return QStringList{
                 Read(t->GetPATIENTSCOUNTIsNull(), [&] { return t->GetPATIENTSCOUNTValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<FeeScheduleSchemaClient::IFeeScheduleInUse>(d);
             t->SetPATIENTSCOUNTValue(Written<qint32>(0));
         }},
        {"FeeScheduleSchemaClient", "FeeScheduleEditor", "{99252CC1-40F7-4D46-85EC-4E975F287F3D}",
         "{3D680FBE-D30D-40F7-B254-A422819B35D0}", "ISS",
         [](TDADataTable &d) {
             // FEESCHEDULEINACTIVE is a string column in this schema, so it is read and written
             // with string values and not as a Boolean.
             const auto t = Typed<FeeScheduleSchemaClient::IFeeScheduleEditor>(d);
             return QStringList{
                 Read(t->GetFEESCHEDULEIDIsNull(), [&] { return t->GetFEESCHEDULEIDValue(); }),
                 Read(t->GetFEESCHEDULENAMEIsNull(), [&] { return t->GetFEESCHEDULENAMEValue(); }),
                 Read(t->GetFEESCHEDULEINACTIVEIsNull(),
                      [&] { return t->GetFEESCHEDULEINACTIVEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<FeeScheduleSchemaClient::IFeeScheduleEditor>(d);
             t->SetFEESCHEDULEIDValue(Written<qint32>(0));
             t->SetFEESCHEDULENAMEValue(Written<QString>(1));
             t->SetFEESCHEDULEINACTIVEValue(Written<QString>(2));
         }},
        {"FeeScheduleSchemaClient", "FeeScheduleManager", "{6F5B6BA8-179C-4883-B70C-06ED9C49A76C}",
         "{6D0951EF-E4CD-4BAE-AB27-E8084A992142}", "ISS",
         [](TDADataTable &d) {
             const auto t = Typed<FeeScheduleSchemaClient::IFeeScheduleManager>(d);
             return QStringList{
                 Read(t->GetFEESCHEDULEIDIsNull(), [&] { return t->GetFEESCHEDULEIDValue(); }),
                 Read(t->GetFEESCHEDULENAMEIsNull(), [&] { return t->GetFEESCHEDULENAMEValue(); }),
                 Read(t->GetFEESCHEDULEINACTIVEIsNull(),
                      [&] { return t->GetFEESCHEDULEINACTIVEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<FeeScheduleSchemaClient::IFeeScheduleManager>(d);
             t->SetFEESCHEDULEIDValue(Written<qint32>(0));
             t->SetFEESCHEDULENAMEValue(Written<QString>(1));
             t->SetFEESCHEDULEINACTIVEValue(Written<QString>(2));
         }},
        {"LocationSvcSchemaClient", "LocationEditor", "{0BBE51BF-BA99-4595-B0BA-DAF829BE5665}",
         "{E6DAA85C-3963-4C28-A0E0-1CE846D94C1B}", "ISSSSSSSSSSSMS",
         [](TDADataTable &d) {
             // Fourteen columns, with the memo LOCATIONCOMMENTS at position 12. From position 1 to
             // 11 every column is a string, so there the number in the value is the one thing that
             // reveals a wrong binding, for example "s6" read for STREET.
             const auto t = Typed<LocationSvcSchemaClient::ILocationEditor>(d);
             return QStringList{
                 Read(t->GetLOCATIONIDIsNull(), [&] { return t->GetLOCATIONIDValue(); }),
                 Read(t->GetLOCATIONNAMEIsNull(), [&] { return t->GetLOCATIONNAMEValue(); }),
                 Read(t->GetLOCATIONINACTIVEIsNull(),
                      [&] { return t->GetLOCATIONINACTIVEValue(); }),
                 Read(t->GetPHONENUMBERIsNull(), [&] { return t->GetPHONENUMBERValue(); }),
                 Read(t->GetFAXNUMBERIsNull(), [&] { return t->GetFAXNUMBERValue(); }),
                 Read(t->GetSTREETIsNull(), [&] { return t->GetSTREETValue(); }),
                 Read(t->GetSTREET2IsNull(), [&] { return t->GetSTREET2Value(); }),
                 Read(t->GetCITYIsNull(), [&] { return t->GetCITYValue(); }),
                 Read(t->GetSTATEIsNull(), [&] { return t->GetSTATEValue(); }),
                 Read(t->GetZIPCODEIsNull(), [&] { return t->GetZIPCODEValue(); }),
                 Read(t->GetPHONEEXTENSIONIsNull(), [&] { return t->GetPHONEEXTENSIONValue(); }),
                 Read(t->GetHASCOMMENTSIsNull(), [&] { return t->GetHASCOMMENTSValue(); }),
                 Read(t->GetLOCATIONCOMMENTSIsNull(),
                      [&] { return t->GetLOCATIONCOMMENTSValue(); }),
                 Read(t->GetDEFAULTAREACODEIsNull(), [&] { return t->GetDEFAULTAREACODEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<LocationSvcSchemaClient::ILocationEditor>(d);
             t->SetLOCATIONIDValue(Written<qint32>(0));
             t->SetLOCATIONNAMEValue(Written<QString>(1));
             t->SetLOCATIONINACTIVEValue(Written<QString>(2));
             t->SetPHONENUMBERValue(Written<QString>(3));
             t->SetFAXNUMBERValue(Written<QString>(4));
             t->SetSTREETValue(Written<QString>(5));
             t->SetSTREET2Value(Written<QString>(6));
             t->SetCITYValue(Written<QString>(7));
             t->SetSTATEValue(Written<QString>(8));
             t->SetZIPCODEValue(Written<QString>(9));
             t->SetPHONEEXTENSIONValue(Written<QString>(10));
             t->SetHASCOMMENTSValue(Written<QString>(11));
             // Takes position 13 because the memo at 12 has no setter. A 12 here would store "w12"
             // where the check expects "w13".
             t->SetDEFAULTAREACODEValue(Written<QString>(13));
         }},
        {"LocationSvcSchemaClient", "LocationManager", "{497BE5AB-B4B9-4E7F-B6BC-E71C461ACB2E}",
         "{C4A706EB-B68D-4F58-99AC-4FD44D102347}", "ISS",
         [](TDADataTable &d) {
             // The first three columns of LocationEditor again, under their own IDs and interface.
             const auto t = Typed<LocationSvcSchemaClient::ILocationManager>(d);
             return QStringList{
                 Read(t->GetLOCATIONIDIsNull(), [&] { return t->GetLOCATIONIDValue(); }),
                 Read(t->GetLOCATIONNAMEIsNull(), [&] { return t->GetLOCATIONNAMEValue(); }),
                 Read(t->GetLOCATIONINACTIVEIsNull(),
                      [&] { return t->GetLOCATIONINACTIVEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<LocationSvcSchemaClient::ILocationManager>(d);
             t->SetLOCATIONIDValue(Written<qint32>(0));
             t->SetLOCATIONNAMEValue(Written<QString>(1));
             t->SetLOCATIONINACTIVEValue(Written<QString>(2));
         }},
        {"PatientSvcSchemaClient", "PatientClassEditor", "{548DCA17-0635-4F81-AAEE-154E6CFB81E3}",
         "{0C6945A1-5BAD-4198-A068-9FF647441983}", "SS",
         [](TDADataTable &d) {
             // Both columns are strings, the ID included, so the ID reads "s0" and not "100" as
             // the integer IDs of other tables do.
             const auto t = Typed<PatientSvcSchemaClient::IPatientClassEditor>(d);
             return QStringList{
                 Read(t->GetPATIENTCLASSIDIsNull(), [&] { return t->GetPATIENTCLASSIDValue(); }),
                 Read(t->GetPATIENTCLASSNAMEIsNull(),
                      [&] { return t->GetPATIENTCLASSNAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<PatientSvcSchemaClient::IPatientClassEditor>(d);
             t->SetPATIENTCLASSIDValue(Written<QString>(0));
             t->SetPATIENTCLASSNAMEValue(Written<QString>(1));
         }},
        {"PatientSvcSchemaClient", "PatientClassManager", "{3D1D8CAC-C050-4199-89B8-23BC48C45D0D}",
         "{92D03569-4D81-48B3-89D4-727B45DEAEBB}", "SS",
         [](TDADataTable &d) {
             const auto t = Typed<PatientSvcSchemaClient::IPatientClassManager>(d);
             return QStringList{
                 Read(t->GetPATIENTCLASSIDIsNull(), [&] { return t->GetPATIENTCLASSIDValue(); }),
                 Read(t->GetPATIENTCLASSNAMEIsNull(),
                      [&] { return t->GetPATIENTCLASSNAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<PatientSvcSchemaClient::IPatientClassManager>(d);
             t->SetPATIENTCLASSIDValue(Written<QString>(0));
             t->SetPATIENTCLASSNAMEValue(Written<QString>(1));
         }},
        {"PatientSvcSchemaClient", "PatientReferralSourceEditor",
         "{B7224800-C23B-4A20-9170-8E11ADEE9B83}", "{4A2419BF-CEAE-4F90-ACA2-A3543821515B}", "SSS",
         [](TDADataTable &d) {
             // The same three string columns as PatientReferralSourceManager below; the interface
             // type and the two IDs are what separates the cases.
             const auto t = Typed<PatientSvcSchemaClient::IPatientReferralSourceEditor>(d);
             return QStringList{Read(t->GetPATIENTREFERRALSOURCEIDIsNull(),
                                     [&] { return t->GetPATIENTREFERRALSOURCEIDValue(); }),
                                Read(t->GetPATIENTREFERRALSOURCENAMEIsNull(),
                                     [&] { return t->GetPATIENTREFERRALSOURCENAMEValue(); }),
                                Read(t->GetPATIENTREFERRALSOURCEINACTIVEIsNull(),
                                     [&] { return t->GetPATIENTREFERRALSOURCEINACTIVEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<PatientSvcSchemaClient::IPatientReferralSourceEditor>(d);
             t->SetPATIENTREFERRALSOURCEIDValue(Written<QString>(0));
             t->SetPATIENTREFERRALSOURCENAMEValue(Written<QString>(1));
             t->SetPATIENTREFERRALSOURCEINACTIVEValue(Written<QString>(2));
         }},
        {"PatientSvcSchemaClient", "PatientReferralSourceManager",
         "{2FF62D0D-DB59-4374-ADAD-F033728E6C83}", "{04396A7C-F82B-4950-8D0F-66C7036CB821}", "SSS",
         [](TDADataTable &d) {
             const auto t = Typed<PatientSvcSchemaClient::IPatientReferralSourceManager>(d);
             return QStringList{Read(t->GetPATIENTREFERRALSOURCEIDIsNull(),
                                     [&] { return t->GetPATIENTREFERRALSOURCEIDValue(); }),
                                Read(t->GetPATIENTREFERRALSOURCENAMEIsNull(),
                                     [&] { return t->GetPATIENTREFERRALSOURCENAMEValue(); }),
                                Read(t->GetPATIENTREFERRALSOURCEINACTIVEIsNull(),
                                     [&] { return t->GetPATIENTREFERRALSOURCEINACTIVEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<PatientSvcSchemaClient::IPatientReferralSourceManager>(d);
             t->SetPATIENTREFERRALSOURCEIDValue(Written<QString>(0));
             t->SetPATIENTREFERRALSOURCENAMEValue(Written<QString>(1));
             t->SetPATIENTREFERRALSOURCEINACTIVEValue(Written<QString>(2));
         }},
        {"EligibilitySchemaClient", "EligibilityEditorPatIns",
         "{D9AAC45E-9727-47C4-88CA-FED5BD1C4279}", "{0D5FB90A-9B3C-4807-BAFE-93A43E0552C3}",
         "IDDSI",
         [](TDADataTable &d) {
             // The two dates stand next to each other at positions 1 and 2. The fixture gives them
             // 2 and 3 January 2001, so start and end can't be exchanged without a difference of
             // one day showing.
             const auto t = Typed<EligibilitySchemaClient::IEligibilityEditorPatIns>(d);
             return QStringList{
                 Read(t->GetPATIENTINSURANCELINKIDIsNull(),
                      [&] { return t->GetPATIENTINSURANCELINKIDValue(); }),
                 Read(t->GetSTARTDATEIsNull(), [&] { return t->GetSTARTDATEValue(); }),
                 Read(t->GetENDDATEIsNull(), [&] { return t->GetENDDATEValue(); }),
                 Read(t->GetINSURANCENAMEIsNull(), [&] { return t->GetINSURANCENAMEValue(); }),
                 Read(t->GetORDERIDIsNull(), [&] { return t->GetORDERIDValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EligibilitySchemaClient::IEligibilityEditorPatIns>(d);
             t->SetPATIENTINSURANCELINKIDValue(Written<qint32>(0));
             t->SetSTARTDATEValue(Written<TDateTime>(1));
             t->SetENDDATEValue(Written<TDateTime>(2));
             t->SetINSURANCENAMEValue(Written<QString>(3));
             t->SetORDERIDValue(Written<qint32>(4));
         }},
        {"EligibilitySchemaClient", "EligibilityEditor", "{E25429BB-2ABA-48CB-BA2A-F95FE5F22A9E}",
         "{B65015C2-7006-4DB6-B032-D98BA05FF144}", "SIIISSDSSSSSDSSSSDMDDISSSS",
         [](TDADataTable &d) {
             // One of the two widest cases, with 26 columns. The patient's names at positions 7 to
             // 9, the RESP names at 13 to 15 and the EXISTING names at 22 to 24 look alike and are
             // all strings, so the position in each value is what proves which group an accessor
             // reads.
             const auto t = Typed<EligibilitySchemaClient::IEligibilityEditor>(d);
             return QStringList{
                 Read(t->GetELIGIBILITYIDIsNull(), [&] { return t->GetELIGIBILITYIDValue(); }),
                 Read(t->GetPATIENTIDIsNull(), [&] { return t->GetPATIENTIDValue(); }),
                 Read(t->GetPATIENTINSURANCELINKIDIsNull(),
                      [&] { return t->GetPATIENTINSURANCELINKIDValue(); }),
                 Read(t->GetINSURANCEIDIsNull(), [&] { return t->GetINSURANCEIDValue(); }),
                 Read(t->GetCLAIMIDNUMBERIsNull(), [&] { return t->GetCLAIMIDNUMBERValue(); }),
                 Read(t->GetGROUPNUMBERIsNull(), [&] { return t->GetGROUPNUMBERValue(); }),
                 Read(t->GetELIGIBILITYDATEIsNull(), [&] { return t->GetELIGIBILITYDATEValue(); }),
                 Read(t->GetFIRSTNAMEIsNull(), [&] { return t->GetFIRSTNAMEValue(); }),
                 Read(t->GetMIDDLENAMEIsNull(), [&] { return t->GetMIDDLENAMEValue(); }),
                 Read(t->GetLASTNAMEIsNull(), [&] { return t->GetLASTNAMEValue(); }),
                 Read(t->GetSEXIsNull(), [&] { return t->GetSEXValue(); }),
                 Read(t->GetISDEPENDENTIsNull(), [&] { return t->GetISDEPENDENTValue(); }),
                 Read(t->GetBIRTHDATEIsNull(), [&] { return t->GetBIRTHDATEValue(); }),
                 Read(t->GetRESPFIRSTNAMEIsNull(), [&] { return t->GetRESPFIRSTNAMEValue(); }),
                 Read(t->GetRESPMIDDLENAMEIsNull(), [&] { return t->GetRESPMIDDLENAMEValue(); }),
                 Read(t->GetRESPLASTNAMEIsNull(), [&] { return t->GetRESPLASTNAMEValue(); }),
                 Read(t->GetRESPSEXIsNull(), [&] { return t->GetRESPSEXValue(); }),
                 Read(t->GetRESPBIRTHDATEIsNull(), [&] { return t->GetRESPBIRTHDATEValue(); }),
                 Read(t->GetELIGIBILITYRESPONSEIsNull(),
                      [&] { return t->GetELIGIBILITYRESPONSEValue(); }),
                 Read(t->GetCREATEDDATEIsNull(), [&] { return t->GetCREATEDDATEValue(); }),
                 Read(t->GetCREATEDTIMEIsNull(), [&] { return t->GetCREATEDTIMEValue(); }),
                 Read(t->GetCREATEDUSERIDIsNull(), [&] { return t->GetCREATEDUSERIDValue(); }),
                 Read(t->GetEXISTINGFIRSTNAMEIsNull(),
                      [&] { return t->GetEXISTINGFIRSTNAMEValue(); }),
                 Read(t->GetEXISTINGMIDDLENAMEIsNull(),
                      [&] { return t->GetEXISTINGMIDDLENAMEValue(); }),
                 Read(t->GetEXISTINGLASTNAMEIsNull(),
                      [&] { return t->GetEXISTINGLASTNAMEValue(); }),
                 Read(t->GetINSURANCENAMEIsNull(), [&] { return t->GetINSURANCENAMEValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<EligibilitySchemaClient::IEligibilityEditor>(d);
             t->SetELIGIBILITYIDValue(Written<QString>(0));
             t->SetPATIENTIDValue(Written<qint32>(1));
             // Positions 1 to 3 are three integer IDs in a row, written as 201, 202 and 203. An
             // exchange between them would still be of the right kind, and just the number gives
             // it away.
             t->SetPATIENTINSURANCELINKIDValue(Written<qint32>(2));
             t->SetINSURANCEIDValue(Written<qint32>(3));
             t->SetCLAIMIDNUMBERValue(Written<QString>(4));
             t->SetGROUPNUMBERValue(Written<QString>(5));
             t->SetELIGIBILITYDATEValue(Written<TDateTime>(6));
             t->SetFIRSTNAMEValue(Written<QString>(7));
             t->SetMIDDLENAMEValue(Written<QString>(8));
             t->SetLASTNAMEValue(Written<QString>(9));
             t->SetSEXValue(Written<QString>(10));
             t->SetISDEPENDENTValue(Written<QString>(11));
             t->SetBIRTHDATEValue(Written<TDateTime>(12));
             t->SetRESPFIRSTNAMEValue(Written<QString>(13));
             t->SetRESPMIDDLENAMEValue(Written<QString>(14));
             t->SetRESPLASTNAMEValue(Written<QString>(15));
             t->SetRESPSEXValue(Written<QString>(16));
             t->SetRESPBIRTHDATEValue(Written<TDateTime>(17));
             // Goes from 17 to 19, past the memo ELIGIBILITYRESPONSE at 18.
             t->SetCREATEDDATEValue(Written<TDateTime>(19));
             // A time that is held in a DateTime column. It gets a whole date like the others,
             // because the setter is tested for its column and not for a time of day.
             t->SetCREATEDTIMEValue(Written<TDateTime>(20));
             t->SetCREATEDUSERIDValue(Written<qint32>(21));
             t->SetEXISTINGFIRSTNAMEValue(Written<QString>(22));
             t->SetEXISTINGMIDDLENAMEValue(Written<QString>(23));
             t->SetEXISTINGLASTNAMEValue(Written<QString>(24));
             // The last position, 25, which makes this "w25", the longest kind of string value the
             // cases write.
             t->SetINSURANCENAMEValue(Written<QString>(25));
         }},
        {"DataMiningSchemaClient", "DataMiningResultEditor",
         "{DA418C5D-C981-4AE8-9AAF-41EB1EA599BB}", "{728FE6C5-DBC3-4B65-A345-9A1308A14479}",
         "SIDDSL",
         [](TDADataTable &d) {
             // The XML at position 5 is a blob and not a memo, so its accessor returns a stream,
             // whose bytes read as "blob 5". RUNTIME at position 3 is a DateTime, as RUNDATE is.
             const auto t = Typed<DataMiningSchemaClient::IDataMiningResultEditor>(d);
             return QStringList{
                 Read(t->GetDATAMININGIDIsNull(), [&] { return t->GetDATAMININGIDValue(); }),
                 Read(t->GetUSERIDIsNull(), [&] { return t->GetUSERIDValue(); }),
                 Read(t->GetRUNDATEIsNull(), [&] { return t->GetRUNDATEValue(); }),
                 Read(t->GetRUNTIMEIsNull(), [&] { return t->GetRUNTIMEValue(); }),
                 Read(t->GetDATAMININGNAMEIsNull(), [&] { return t->GetDATAMININGNAMEValue(); }),
                 Read(t->GetDATAMININGXMLIsNull(), [&] { return t->GetDATAMININGXMLValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<DataMiningSchemaClient::IDataMiningResultEditor>(d);
             t->SetDATAMININGIDValue(Written<QString>(0));
             t->SetUSERIDValue(Written<qint32>(1));
             t->SetRUNDATEValue(Written<TDateTime>(2));
             t->SetRUNTIMEValue(Written<TDateTime>(3));
             t->SetDATAMININGNAMEValue(Written<QString>(4));
         }},
        {"DataMiningSchemaClient", "DataMiningSaveEditor", "{E1D8E0A7-3327-448A-AAC3-5B62F441E38D}",
         "{94E0322B-9D86-4EAE-A83E-F9A1156E0CD7}", "SSLI",
         [](TDADataTable &d) {
             // The blob stands in the middle, at position 2, with the integer USERID after it. The
             // expected row is "s0", "s1", "blob 2", "103".
             const auto t = Typed<DataMiningSchemaClient::IDataMiningSaveEditor>(d);
             return QStringList{Read(t->GetDATAMININGSAVEIDIsNull(),
                                     [&] { return t->GetDATAMININGSAVEIDValue(); }),
                                Read(t->GetDATAMININGSAVENAMEIsNull(),
                                     [&] { return t->GetDATAMININGSAVENAMEValue(); }),
                                Read(t->GetDATAMININGSAVEXMLIsNull(),
                                     [&] { return t->GetDATAMININGSAVEXMLValue(); }),
                                Read(t->GetUSERIDIsNull(), [&] { return t->GetUSERIDValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<DataMiningSchemaClient::IDataMiningSaveEditor>(d);
             t->SetDATAMININGSAVEIDValue(Written<QString>(0));
             t->SetDATAMININGSAVENAMEValue(Written<QString>(1));
             // Position 3, since the blob at 2 is not written here.
             t->SetUSERIDValue(Written<qint32>(3));
         }},
        {"DataMiningSchemaClient", "DataMiningSaveManager",
         "{F98D321D-4DA6-4D4F-99E4-7E521D22A5C0}", "{5B66B3B8-5963-4BC3-B99D-22973169A835}", "SSLI",
         [](TDADataTable &d) {
             // Column for column the same as DataMiningSaveEditor, so the IDs and the interface
             // type are what this case adds.
             const auto t = Typed<DataMiningSchemaClient::IDataMiningSaveManager>(d);
             return QStringList{Read(t->GetDATAMININGSAVEIDIsNull(),
                                     [&] { return t->GetDATAMININGSAVEIDValue(); }),
                                Read(t->GetDATAMININGSAVENAMEIsNull(),
                                     [&] { return t->GetDATAMININGSAVENAMEValue(); }),
                                Read(t->GetDATAMININGSAVEXMLIsNull(),
                                     [&] { return t->GetDATAMININGSAVEXMLValue(); }),
                                Read(t->GetUSERIDIsNull(), [&] { return t->GetUSERIDValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<DataMiningSchemaClient::IDataMiningSaveManager>(d);
             t->SetDATAMININGSAVEIDValue(Written<QString>(0));
             t->SetDATAMININGSAVENAMEValue(Written<QString>(1));
             t->SetUSERIDValue(Written<qint32>(3));
         }},
        {"DoctorSvcSchemaClient", "GetDoctors", "{870143A4-49E2-44BE-A37B-A86913F3FC75}",
         "{3D6163F5-14C8-4295-BD27-C3F0DE791CDC}", "ISSSSSSSSSSSSSSISSISLSISSS",
         [](TDADataTable &d) {
             // The other case with 26 columns. The integers stand at positions 0, 15, 18 and 22,
             // and the blob DOCTORSIGNATURE at 20; the memo and blob test uses that same index.
             const auto t = Typed<DoctorSvcSchemaClient::IGetDoctors>(d);
             return QStringList{
                 Read(t->GetDOCTORIDIsNull(), [&] { return t->GetDOCTORIDValue(); }),
                 Read(t->GetNAMEPREFIXIsNull(), [&] { return t->GetNAMEPREFIXValue(); }),
                 Read(t->GetFIRSTNAMEIsNull(), [&] { return t->GetFIRSTNAMEValue(); }),
                 Read(t->GetMIDDLENAMEIsNull(), [&] { return t->GetMIDDLENAMEValue(); }),
                 Read(t->GetLASTNAMEIsNull(), [&] { return t->GetLASTNAMEValue(); }),
                 Read(t->GetNAMESUFFIXIsNull(), [&] { return t->GetNAMESUFFIXValue(); }),
                 Read(t->GetSEXIsNull(), [&] { return t->GetSEXValue(); }),
                 Read(t->GetDOCTORFIELDIsNull(), [&] { return t->GetDOCTORFIELDValue(); }),
                 Read(t->GetPINNUMBERIsNull(), [&] { return t->GetPINNUMBERValue(); }),
                 Read(t->GetCLIANUMBERIsNull(), [&] { return t->GetCLIANUMBERValue(); }),
                 Read(t->GetTAXNUMBERIsNull(), [&] { return t->GetTAXNUMBERValue(); }),
                 Read(t->GetISSOCIALSECURITYIsNull(),
                      [&] { return t->GetISSOCIALSECURITYValue(); }),
                 Read(t->GetSTATELICENSENUMBERIsNull(),
                      [&] { return t->GetSTATELICENSENUMBERValue(); }),
                 Read(t->GetSPECIALTYLICENSENUMBERIsNull(),
                      [&] { return t->GetSPECIALTYLICENSENUMBERValue(); }),
                 Read(t->GetDEANUMBERIsNull(), [&] { return t->GetDEANUMBERValue(); }),
                 Read(t->GetSUPERBILLIDIsNull(), [&] { return t->GetSUPERBILLIDValue(); }),
                 Read(t->GetDOCTORINACTIVEIsNull(), [&] { return t->GetDOCTORINACTIVEValue(); }),
                 Read(t->GetDEFAULTDOCTORIsNull(), [&] { return t->GetDEFAULTDOCTORValue(); }),
                 Read(t->GetSUPERVISINGDOCTORIDIsNull(),
                      [&] { return t->GetSUPERVISINGDOCTORIDValue(); }),
                 Read(t->GetTAXONOMYCODEIsNull(), [&] { return t->GetTAXONOMYCODEValue(); }),
                 Read(t->GetDOCTORSIGNATUREIsNull(), [&] { return t->GetDOCTORSIGNATUREValue(); }),
                 Read(t->GetCONVERSIONIDIsNull(), [&] { return t->GetCONVERSIONIDValue(); }),
                 Read(t->GetBILLINGDOCTORIDIsNull(), [&] { return t->GetBILLINGDOCTORIDValue(); }),
                 Read(t->GetNAMEALIASIsNull(), [&] { return t->GetNAMEALIASValue(); }),
                 Read(t->GetNPINUMBERIsNull(), [&] { return t->GetNPINUMBERValue(); }),
                 Read(t->GetNPIGROUPNUMBERIsNull(), [&] { return t->GetNPIGROUPNUMBERValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<DoctorSvcSchemaClient::IGetDoctors>(d);
             t->SetDOCTORIDValue(Written<qint32>(0));
             t->SetNAMEPREFIXValue(Written<QString>(1));
             t->SetFIRSTNAMEValue(Written<QString>(2));
             t->SetMIDDLENAMEValue(Written<QString>(3));
             t->SetLASTNAMEValue(Written<QString>(4));
             t->SetNAMESUFFIXValue(Written<QString>(5));
             t->SetSEXValue(Written<QString>(6));
             t->SetDOCTORFIELDValue(Written<QString>(7));
             t->SetPINNUMBERValue(Written<QString>(8));
             t->SetCLIANUMBERValue(Written<QString>(9));
             t->SetTAXNUMBERValue(Written<QString>(10));
             t->SetISSOCIALSECURITYValue(Written<QString>(11));
             t->SetSTATELICENSENUMBERValue(Written<QString>(12));
             t->SetSPECIALTYLICENSENUMBERValue(Written<QString>(13));
             t->SetDEANUMBERValue(Written<QString>(14));
             t->SetSUPERBILLIDValue(Written<qint32>(15));
             t->SetDOCTORINACTIVEValue(Written<QString>(16));
             t->SetDEFAULTDOCTORValue(Written<QString>(17));
             // An integer among strings: position 18 is stored as 218. Using the string form here
             // would not match the 'I' in the kinds string, from which the expected value is
             // taken.
             t->SetSUPERVISINGDOCTORIDValue(Written<qint32>(18));
             t->SetTAXONOMYCODEValue(Written<QString>(19));
             // Goes from 19 to 21, leaving out the signature blob at 20. CONVERSIONID is a string,
             // unlike the integer BILLINGDOCTORID that follows.
             t->SetCONVERSIONIDValue(Written<QString>(21));
             t->SetBILLINGDOCTORIDValue(Written<qint32>(22));
             t->SetNAMEALIASValue(Written<QString>(23));
             t->SetNPINUMBERValue(Written<QString>(24));
             t->SetNPIGROUPNUMBERValue(Written<QString>(25));
         }},
        {"DoctorSvcSchemaClient", "DoctorList", "{AFF55639-6B93-4950-9C79-8DAC705C247F}",
         "{1C19B9C7-0C61-4CDE-9368-DB1BEC2D0B9B}", "ISSSSSSS",
         [](TDADataTable &d) {
             // Shares its first six columns with GetDoctors, but NAMEALIAS is at position 6 here
             // and at position 23 there. An accessor bound to the other table's position would
             // have no column to read.
             const auto t = Typed<DoctorSvcSchemaClient::IDoctorList>(d);
             return QStringList{
                 Read(t->GetDOCTORIDIsNull(), [&] { return t->GetDOCTORIDValue(); }),
                 Read(t->GetNAMEPREFIXIsNull(), [&] { return t->GetNAMEPREFIXValue(); }),
                 Read(t->GetFIRSTNAMEIsNull(), [&] { return t->GetFIRSTNAMEValue(); }),
                 Read(t->GetMIDDLENAMEIsNull(), [&] { return t->GetMIDDLENAMEValue(); }),
                 Read(t->GetLASTNAMEIsNull(), [&] { return t->GetLASTNAMEValue(); }),
                 Read(t->GetNAMESUFFIXIsNull(), [&] { return t->GetNAMESUFFIXValue(); }),
                 Read(t->GetNAMEALIASIsNull(), [&] { return t->GetNAMEALIASValue(); }),
                 Read(t->GetDoctorFullNameIsNull(), [&] { return t->GetDoctorFullNameValue(); })};
         },
         [](TDADataTable &d) {
             const auto t = Typed<DoctorSvcSchemaClient::IDoctorList>(d);
             t->SetDOCTORIDValue(Written<qint32>(0));
             t->SetNAMEPREFIXValue(Written<QString>(1));
             t->SetFIRSTNAMEValue(Written<QString>(2));
             t->SetMIDDLENAMEValue(Written<QString>(3));
             t->SetLASTNAMEValue(Written<QString>(4));
             t->SetNAMESUFFIXValue(Written<QString>(5));
             t->SetNAMEALIASValue(Written<QString>(6));
             // A column named in mixed case, with accessors to match. It is a field like the
             // others for this test, so the written text is "w7" and is not put together from the
             // name columns.
             t->SetDoctorFullNameValue(Written<QString>(7));
         }},
    };
    return cases;
}

// Carries no state of its own; it exists to bring the case in as a parameter, so each table runs,
// fails and can be selected as a test by itself.
class SchemaTable : public ::testing::TestWithParam<SchemaTableCase> {};

// Takes one table through its whole course: registration, loading, attaching the rules, reading
// the filled row and the Null row, then writing through the typed setters and checking the plain
// fields. The steps build on one another, and the cursor position left by the reads decides which
// row is written.
TEST_P(SchemaTable, RegisteredUnderItsIDsAndTypedByPosition) {
    const SchemaTableCase &c = GetParam();
    const QString kinds = QString::fromLatin1(c.Kinds);
    const QString rid = QString::fromLatin1(c.RegistrationID);
    // Thirty-two hexadecimal digits, four hyphens and two braces make 38 characters, so a cut or
    // badly copied literal stops the test here.
    ASSERT_EQ(rid.size(), 38);
    // The test registers nothing itself, so the rules must already be known from the schema unit.
    // It is fatal because without them no typed view could be attached below.
    ASSERT_TRUE(DataTableRulesRegistered(rid));

    TDAMemDataTable table;
    LoadFixture(c, table);
    // Attaches the typed view. ReadAll and WriteAll depend on it, as their first step is a call to
    // Typed, which throws when the table does not support the interface.
    table.SetBusinessRulesID(rid);
    // Asks by the GUID text of the case. The readers below ask by C++ type, so an ID that doesn't
    // belong to that type fails in one of the two places.
    EXPECT_TRUE(Supports(&table, TGUID::FromString(QString::fromLatin1(c.InterfaceID))));

    // Built from the kinds string and the positions alone, without touching the table, so nothing
    // read can influence what is expected. For "ISS" it is "100", "s1", "s2".
    QStringList expected;
    for (int i = 0; i < kinds.size(); ++i)
        expected << Expected(kinds[i].toLatin1(), i);
    table.First();
    // Compares whole lists, so a column missing from ReadAll fails by its length and an exchanged
    // pair fails by its values.
    EXPECT_EQ(c.ReadAll(table), expected);
    table.Next();
    // One "<null>" for each column. Read does not call a value accessor on this row, so it tests
    // the IsNull accessors and nothing else.
    EXPECT_EQ(c.ReadAll(table), QStringList(kinds.size(), QStringLiteral("<null>")));

    // The cursor is still on the second row. The setters therefore write over Nulls, and none of
    // the fixture's values are there to be taken for a written one. Edit must come first and Post
    // last, as with any dataset change.
    table.Edit();
    c.WriteAll(table);
    table.Post();
    for (int i = 0; i < kinds.size(); ++i) {
        const char kind = kinds[i].toLatin1();
        // Memo and blob columns have no value setter and so still hold their Nulls; changing them
        // through their objects is tested further down.
        if (kind != 'M' && kind != 'L') {
            // Reads by index, the same position the setter was meant to reach. A non-fatal check
            // lets the loop go on, so one run lists every column that went wrong.
            EXPECT_EQ(FieldText(kind, table.Fields()[i]), WrittenText(kind, i)) << "position " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SchemaClients, SchemaTable, ::testing::ValuesIn(Cases()),
                         [](const auto &info) {
                             // Names must be unique within the suite, and the table name alone
                             // would give InsuranceGroups twice. With the schema they become
                             // InsuranceSchemaClient_InsuranceGroups and
                             // InsuranceDataSchemaClient_InsuranceGroups. The first part is made a
                             // std::string because two C strings can't be joined with a plus sign.
                             return std::string(info.param.Schema) + "_" + info.param.Table;
                         });

// Names repeat across schema units, IDs never: each ID attaches its own unit's rules only.
TEST(SchemaClients, EveryTableHasItsOwnIDs) {
    // Registration and interface IDs go into one list, so an ID used once as each kind counts as a
    // duplicate too.
    QStringList ids;
    for (const SchemaTableCase &c : Cases())
        ids << QString::fromLatin1(c.RegistrationID) << QString::fromLatin1(c.InterfaceID);
    // Guards the table against a case lost by accident. Whoever adds a case raises this number by
    // one and the one below by two.
    EXPECT_EQ(Cases().size(), 32u);
    ids.removeDuplicates();
    // Two IDs for each of the 32 cases. A smaller number means that at least one literal was used
    // twice, most easily by copying a case and leaving an ID as it was.
    EXPECT_EQ(ids.size(), 64);
}

TEST(SchemaClients, TheTwoInsuranceGroupsTablesStandSideBySide) {
    // No data is loaded: which interfaces the table supports is decided by the rules ID, not by
    // its columns.
    TDAMemDataTable table;
    // Uses the constants of the schema units, where the cases use literals. The GUIDs below are
    // those of the two InsuranceGroups cases, so the constants are tied to the same interfaces.
    table.SetBusinessRulesID(QLatin1String(InsuranceSchemaClient::RID_InsuranceGroups));
    EXPECT_TRUE(Supports(&table, TGUID{"{F3ECAC9D-5CEB-4321-875D-6960415DAC74}"}));
    EXPECT_FALSE(Supports(&table, TGUID{"{6952EECC-B829-46C6-B8C2-9DEDF74760F6}"}));
    // Setting another ID replaces the earlier rules and does not add to them. The two checks below
    // are the reverse of the two above: the first interface has to be gone and the second one
    // present on the same table.
    table.SetBusinessRulesID(QLatin1String(InsuranceDataSchemaClient::RID_InsuranceGroups));
    EXPECT_FALSE(Supports(&table, TGUID{"{F3ECAC9D-5CEB-4321-875D-6960415DAC74}"}));
    EXPECT_TRUE(Supports(&table, TGUID{"{6952EECC-B829-46C6-B8C2-9DEDF74760F6}"}));
}

const SchemaTableCase &CaseOf(const char *schema, const char *table) {
    // Needs both names, since a table name can occur in two schemas. qstrcmp compares the
    // characters; comparing the pointers would depend on whether equal literals share storage.
    for (const SchemaTableCase &c : Cases())
        if (qstrcmp(c.Schema, schema) == 0 && qstrcmp(c.Table, table) == 0)
            return c;
    // A misspelt name ends the test with an exception, so a caller gets either a reference into
    // the static vector or no reference at all.
    throw Exception(QStringLiteral("no case"));
}

// Memo and blob objects write back through their own change handler, each to its own position.
TEST(SchemaClients, MemoAndBlobObjectsWriteTheirOwnFieldWhileEditing) {
    TDAMemDataTable profiles;
    // The case supplies only the columns and the two rows here; its reader and writer functions
    // are not used.
    LoadFixture(CaseOf("EDIProfileSchemaClient", "EDIProfileEditor"), profiles);
    profiles.SetBusinessRulesID(QLatin1String(EDIProfileSchemaClient::RID_EDIProfileEditor));
    {
        // The braces end the life of this view and of the memo object before the second half,
        // which declares another t for a different table. The cursor is on the filled row after
        // loading, as the comparison with the fixture's text below shows.
        const auto t = Typed<EDIProfileSchemaClient::IEDIProfileEditor>(profiles);
        const TInterfacePtr<IROStrings> script = t->GetEDIPROFILESCRIPTValue();
        // Changes the strings object while the table is not in edit mode. The object accepts the
        // line, but the field must keep the fixture's text.
        script->Add(QStringLiteral("not editing"));
        EXPECT_EQ(profiles.Fields()[3]->AsString(), Expected('M', 3));
        profiles.Edit();
        // Changes the other memo first, through an object fetched just for this call. If the two
        // handlers shared a position, this text would turn up in field 3 or be missing from field
        // 4.
        t->GetEDIPROFILETOKENVALSValue()->SetText(QStringLiteral("A=1\r\n"));
        // The getter gives out the same object as before, so a reference fetched ahead of Edit is
        // still the live one and can go on being used, as the next line does.
        EXPECT_EQ(t->GetEDIPROFILESCRIPTValue(), script);
        script->Add(QStringLiteral("edited"));
        profiles.Post();
        EXPECT_EQ(profiles.Fields()[3]->AsString(),
                  Expected('M', 3) + QStringLiteral("edited\r\n"));
        EXPECT_EQ(profiles.Fields()[4]->AsString(), QStringLiteral("A=1\r\n"));
    }

    TDAMemDataTable doctors;
    LoadFixture(CaseOf("DoctorSvcSchemaClient", "GetDoctors"), doctors);
    doctors.SetBusinessRulesID(QLatin1String(DoctorSvcSchemaClient::RID_GetDoctors));
    const auto t = Typed<DoctorSvcSchemaClient::IGetDoctors>(doctors);
    // The stream is fetched before Edit and written to afterwards, so this half too shows that an
    // object obtained earlier still reaches its field.
    const TInterfacePtr<IROStream> signature = t->GetDOCTORSIGNATUREValue();
    // A stream filled with the field's content has to start at its beginning and not where the
    // filling stopped; otherwise a first read would return nothing.
    EXPECT_EQ(signature->GetPosition(), 0);
    doctors.Edit();
    // Empties the stream first. It holds the seven bytes of "blob 20", and writing three bytes
    // over the start would leave "GIFb 20".
    signature->SetSize(0);
    signature->Write("GIF", 3);
    doctors.Post();
    // Index 20 is where the 'L' stands in the kinds string of GetDoctors. The bytes are compared
    // and not a text, so a wrong length shows as well.
    EXPECT_EQ(doctors.Fields()[20]->AsBytes(), QByteArray("GIF"));
    // Post ended the previous change, so clearing the field needs an Edit of its own.
    doctors.Edit();
    t->SetDOCTORSIGNATUREIsNull(true);
    doctors.Post();
    // Asks for Null and not for an empty value: a signature set back to zero bytes would be a
    // different state from one that is not there.
    EXPECT_TRUE(doctors.Fields()[20]->IsNull());
}

} // namespace
