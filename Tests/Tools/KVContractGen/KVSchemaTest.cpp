/*
 * Feeds small schema texts through the parser and the generator and compares the result with
 * expected fields, error messages and pieces of generated C++. Most checks stay in memory:
 * ParseText yields a SchemaDef, and Generate turns that into a header and a source held as
 * strings. One test instead runs the built tool as a separate process on files in a temporary
 * directory. The expected field positions and line numbers are counted by hand from the schema
 * texts, so moving a field or a line in a text means changing the numbers checked against it.
 */
#include "KVSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace KVSchema;

namespace {

// Shared by three tests, and its layout is part of what they check: a comment line, an ID in lower
// case, two fields on one line split by a semicolon, two names before one colon, and an opening
// brace on its own line. Positions count from 0 in the order written, so NOTES is 3 and ISPRIMARY
// is 6. Adding a field in the middle shifts the positions expected from the generated source.
const char *const DoctorSchema = R"(# two tables of one server schema
schema DoctorSvcSchemaClient
option export KVCORE_EXPORT "KVCoreGlobal.h"

table GetDoctors {3d6163f5-14c8-4295-bd27-c3f0de791cdc} registration {870143A4-49E2-44BE-A37B-A86913F3FC75} {
  DOCTORID: Integer
  DoctorFullName: String(80)
  DOCTORINACTIVE: String(1); NOTES: Memo
  SIGNATURE: Blob
  BIRTHDATE: DateTime
  ISPRIMARY: boolean
}
table InsuranceGroups {AC4C6C5D-6C0B-4C59-9C1D-3F2B0E8E4C11} registration {5B1C4D2E-0E5E-4C8B-8B5A-9D0E1F2A3B4C}
{
  INSURANCEGROUPID, GROUPNAME: String
}
)";

// The file name matters even though the text comes from memory, because a schema must carry the
// base name of its file. The default suits DoctorSvcSchemaClient; a text that declares another
// schema must pass its own name or be refused.
std::shared_ptr<const SchemaDef>
Parse(const QString &text, const QString &file = QStringLiteral("DoctorSvcSchemaClient.kvschema")) {
    // The path only labels the text for the name check and the error messages; nothing is written
    // there.
    return ParseText(text, QDir::temp().filePath(file));
}

TEST(KVSchema, ReadsTablesFieldsAndIDs) {
    const auto schema = Parse(QString::fromUtf8(DoctorSchema));
    EXPECT_EQ(schema->Name, QStringLiteral("DoctorSvcSchemaClient"));
    EXPECT_EQ(schema->ExportMacro, QStringLiteral("KVCORE_EXPORT"));
    ASSERT_EQ(schema->Tables.size(), 2);
    const TableDef &doctors = schema->Tables[0];
    EXPECT_EQ(doctors.Name, QStringLiteral("GetDoctors"));
    // The schema text has this ID in lower case, so the match also shows that the parser turns IDs
    // into upper case. The generated header is expected to carry the same upper-case form.
    EXPECT_EQ(doctors.InterfaceID, QStringLiteral("{3D6163F5-14C8-4295-BD27-C3F0DE791CDC}"));
    EXPECT_EQ(doctors.RegistrationID, QStringLiteral("{870143A4-49E2-44BE-A37B-A86913F3FC75}"));
    QStringList names;
    for (const FieldDef &f : doctors.Fields)
        names.append(f.Name);
    // Joining the names checks their number, order and exact case in one comparison. NOTES must
    // come straight after DOCTORINACTIVE although both stand on one line.
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(),
              "DOCTORID DoctorFullName DOCTORINACTIVE NOTES SIGNATURE BIRTHDATE ISPRIMARY");
    // Index 1 is DoctorFullName, whose size comes from String(80).
    EXPECT_EQ(doctors.Fields[1].Size, 80);
    EXPECT_EQ(doctors.Fields[3].Kind, FieldKind::Memo);
    EXPECT_EQ(doctors.Fields[6].Kind, FieldKind::Boolean);
    // One line declares both fields, and the kind after the colon goes to each name before it, so
    // the second one is a String as well.
    EXPECT_EQ(schema->Tables[1].Fields.size(), 2);
    EXPECT_EQ(schema->Tables[1].Fields[1].Kind, FieldKind::String);
}

TEST(KVSchema, RefusesBadDefinitionsWithTheirLine) {
    const QString head = QStringLiteral("schema DoctorSvcSchemaClient\n");
    const QString table =
        QStringLiteral("table T {11111111-1111-1111-1111-111111111111} registration "
                       "{22222222-2222-2222-2222-222222222222} {\n");
    const struct {
        QString Text;
        const char *Error;
    } cases[] = {
        {QStringLiteral("schema Other\n"),
         ":1: error: schema Other must be declared in a file named Other.kvschema"},
        {table + QStringLiteral("A: Integer\n}\n"), ":1: error: 'schema' must come before 'table'"},
        {head, ":1: error: schema DoctorSvcSchemaClient declares no table"},
        {head + table + QStringLiteral("}\n"), ":2: error: table T has no fields"},
        {head + table + QStringLiteral("A: LargeInt\n}\n"),
         ":3: error: field kind LargeInt is not supported on this system yet"},
        {head + table + QStringLiteral("A: Integer primary\n}\n"),
         ":3: error: unknown field mark 'primary'"},
        {head + table + QStringLiteral("A: Integer key calculated\n}\n"),
         ":3: error: a calculated field cannot be in the key"},
        {head + table + QStringLiteral("A: Integer untyped\nB: Integer\n}\n"),
         ":4: error: table T: typed field B must come before the untyped ones"},
        {head + table + QStringLiteral("A: Integer calculated\nB: Integer untyped\n}\n"),
         ":4: error: table T: delivered field B must come before the calculated ones"},
        {head + table + QStringLiteral("A: Text\n}\n"), ":3: error: unknown field kind 'Text'"},
        {head + table + QStringLiteral("A: Integer(4)\n}\n"),
         ":3: error: only a String field has a size"},
        {head + table + QStringLiteral("A: Integer\na: String\n}\n"),
         ":4: error: table T: field a is already declared on line 3"},
        {head + table + QStringLiteral("class: Integer\n}\n"),
         ":3: error: 'class' is a C++ keyword and cannot be a name"},
        {head + QStringLiteral("table T {11111111-1111-1111-1111-111111111111} registration "
                               "{11111111-1111-1111-1111-111111111111} {\nA: Integer\n}\n"),
         ":2: error: table T: the registration ID must differ from the interface ID"},
        {head + table + QStringLiteral("A: Integer\n}\n") +
             QStringLiteral("table U {22222222-2222-2222-2222-222222222222} registration "
                            "{33333333-3333-3333-3333-333333333333} {\nA: Integer\n}\n"),
         ":5: error: table U: the ID {22222222-2222-2222-2222-222222222222} is already used by "
         "table T"},
        {head + QStringLiteral("table T {11111111-1111-1111-1111-111111111111} {\n"),
         ":2: error: expected 'registration', found '{'"},
    };
    // Every text is parsed under the default file name, which is why the first case, declaring the
    // schema Other, is refused.
    for (const auto &c : cases) {
        // Adds the schema text to any failure inside the loop, since all cases fail on the same
        // source lines.
        SCOPED_TRACE(c.Text.toStdString());
        try {
            Parse(c.Text);
            // Reached only when Parse accepts the text. It records a failure without throwing, so
            // the loop goes on with the next case.
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            // Only the end is compared because the message begins with the path in the temporary
            // directory, which differs between machines.
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QLatin1String(c.Error))) << e.what();
        }
    }
}

// Looks for exact pieces of the generated text, spaces included, so a change of layout in the
// generator can fail here even when the C++ means the same.
TEST(KVSchema, GeneratesInterfaceRulesAndRegistration) {
    const auto schema = Parse(QString::fromUtf8(DoctorSchema));
    const KVIdl::GeneratedUnit unit =
        Generate(*schema, QStringLiteral("DoctorSvcSchemaClient_Intf.h"));
    const QString &h = unit.Header;
    const QString &s = unit.Source;
    EXPECT_TRUE(h.contains(QLatin1String("namespace DoctorSvcSchemaClient {")));
    EXPECT_TRUE(h.contains(QLatin1String(
        "inline constexpr char RID_GetDoctors[] = \"{870143A4-49E2-44BE-A37B-A86913F3FC75}\";")));
    EXPECT_TRUE(h.contains(QLatin1String(
        "class KVCORE_EXPORT IGetDoctors : public virtual IDAStronglyTypedDataTable {")));
    EXPECT_TRUE(
        h.contains(QLatin1String("KV_INTERFACE_ID(\"{3D6163F5-14C8-4295-BD27-C3F0DE791CDC}\")")));
    EXPECT_TRUE(h.contains(QLatin1String("class KVCORE_EXPORT TGetDoctorsDataTableRules : public "
                                         "TDADataTableRules, public IGetDoctors {")));
    // The interface's own operations in field order, four per field and three for memo and blob.
    const QStringList order{
        QStringLiteral("GetDOCTORIDValue"),       QStringLiteral("SetDOCTORIDValue"),
        QStringLiteral("GetDOCTORIDIsNull"),      QStringLiteral("SetDOCTORIDIsNull"),
        QStringLiteral("GetDoctorFullNameValue"), QStringLiteral("GetNOTESValue"),
        QStringLiteral("GetNOTESIsNull"),         QStringLiteral("SetNOTESIsNull"),
        QStringLiteral("GetSIGNATUREValue"),      QStringLiteral("GetISPRIMARYIsNull")};
    // Each search starts where the previous name was found, so a name that is present but too
    // early counts as missing. A missing name gives -1, which fails the comparison; the next
    // search then starts at the last character, so the names after it fail too. Only the first
    // failure tells where the order broke.
    qsizetype at = 0;
    for (const QString &op : order) {
        const qsizetype next = h.indexOf(op, at);
        EXPECT_GT(next, at) << op.toStdString();
        at = next;
    }
    // Memo and blob fields have a getter for the value and both null operations, but no setter for
    // the value.
    EXPECT_FALSE(h.contains(QLatin1String("SetNOTESValue")));
    EXPECT_FALSE(h.contains(QLatin1String("SetSIGNATUREValue")));
    EXPECT_TRUE(
        h.contains(QLatin1String("virtual TInterfacePtr<IROStrings> GetNOTESValue() = 0;")));
    EXPECT_TRUE(h.contains(QLatin1String("TInterfacePtr<IROStream> f_SIGNATURE;")));
    EXPECT_TRUE(h.contains(QLatin1String("void NOTES_OnChange(TObject *Sender);")));
    // The insurance groups table has no members of its own.
    const QString groups =
        h.mid(h.indexOf(QLatin1String("class KVCORE_EXPORT TInsuranceGroupsDataTableRules")));
    // InsuranceGroups is the last table in the schema, so the text from its class to the end of
    // the header holds no member of the GetDoctors class, which does keep objects for its memo and
    // blob.
    EXPECT_FALSE(groups.contains(QLatin1String("private:")));
    // Fields by position; registrations in declaration order.
    EXPECT_TRUE(s.contains(QLatin1String("    return FieldAt(6).AsBoolean();")));
    EXPECT_TRUE(s.contains(QLatin1String("    ReadMemo(3, *f_NOTES);")));
    const qsizetype first =
        s.indexOf(QLatin1String("RegisterDataTableRules(QLatin1String(RID_GetDoctors)"));
    const qsizetype second =
        s.indexOf(QLatin1String("RegisterDataTableRules(QLatin1String(RID_InsuranceGroups)"));
    // A missing text gives -1, so this also proves that the first registration exists, and the
    // next line then proves the second.
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
}

// Runs the real program to cover what the in-memory tests can't: its arguments, exit code, error
// output and written files. The temporary directory goes away with its contents when the test
// ends.
TEST(KVSchema, TheToolWritesASchemaUnitAndNothingForABadOne) {
    QTemporaryDir dir;
    // The file object is destroyed on return, which flushes and closes the file before the tool
    // opens it.
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // Returns the exit code with the error output, so that a caller can show the tool's own
    // message when a check fails.
    const auto run = [&](const QString &def, const QString &unit) {
        QProcess p;
        p.start(QStringLiteral(KVCONTRACTGEN_PATH),
                {def, QStringLiteral("--header"), dir.filePath(unit + ".h"),
                 QStringLiteral("--source"), dir.filePath(unit + ".cpp"),
                 QStringLiteral("--depfile"), dir.filePath(unit + ".d")});
        // Returns false when the tool doesn't start or is still running after 30 seconds, so a
        // hanging tool fails the test instead of blocking the run.
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    const QString good = write(QStringLiteral("DoctorSvcSchemaClient.kvschema"), DoctorSchema);
    const auto [rc, err] = run(good, QStringLiteral("DoctorSvcSchemaClient_Intf"));
    // Stops the test here on failure, because the dependency file read next exists only after a
    // good run.
    ASSERT_EQ(rc, 0) << err.toStdString();
    QFile dep(dir.filePath(QStringLiteral("DoctorSvcSchemaClient_Intf.d")));
    ASSERT_TRUE(dep.open(QIODevice::ReadOnly));
    // The dependency file has to name the schema, or a build that reads it would not run the tool
    // again after the schema changes.
    EXPECT_TRUE(
        QString::fromUtf8(dep.readAll()).contains(QLatin1String("DoctorSvcSchemaClient.kvschema")));

    const QString bad = write(QStringLiteral("Bad.kvschema"), "schema Bad\ntable T\n");
    const auto [badRc, badErr] = run(bad, QStringLiteral("Bad_Intf"));
    EXPECT_EQ(badRc, 1);
    EXPECT_TRUE(badErr.contains(QLatin1String("Bad.kvschema:2: error:"))) << badErr.toStdString();
    // A header left behind by a failed run could be taken for a finished one by the build.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Bad_Intf.h"))));
}

} // namespace

// Accessors for the typed fields alone, by their positions; the layout lists every field.
TEST(KVSchema, UntypedAndCalculatedFieldsFollowTheTypedOnesInTheLayoutOnly) {
    // Covers the three sorts of field in their required order: typed first, then untyped, then
    // calculated. The second argument is needed because the schema isn't called
    // DoctorSvcSchemaClient.
    const auto schema = Parse(QStringLiteral(R"(schema VisitSchemaClient
table PastNDC {11111111-1111-1111-1111-111111111111} registration {22222222-2222-2222-2222-222222222222} {
  NDCID: String(32) key
  QUANTITY: Float
  CODE5: String(15) untyped
  DOCTORNAME: String(50) calculated
}
)"),
                              QStringLiteral("VisitSchemaClient.kvschema"));
    const TableDef &t = schema->Tables[0];
    ASSERT_EQ(t.Fields.size(), 4);
    EXPECT_TRUE(t.Fields[0].Key);
    EXPECT_EQ(t.Fields[1].Kind, FieldKind::Float);
    EXPECT_FALSE(t.Fields[2].Typed);
    EXPECT_TRUE(t.Fields[3].Calculated);
    const KVIdl::GeneratedUnit unit = Generate(*schema, QStringLiteral("VisitSchemaClient_Intf.h"));
    EXPECT_TRUE(unit.Header.contains(QLatin1String("virtual double GetQUANTITYValue() = 0;")));
    // QUANTITY is the second field, so its getter and its setter must both use position 1.
    EXPECT_TRUE(unit.Source.contains(QLatin1String("    return FieldAt(1).AsFloat();")));
    EXPECT_TRUE(unit.Source.contains(QLatin1String("    FieldAt(1).SetAsFloat(aValue);")));
    // The name without Get or Set in front rules out both accessors at once.
    EXPECT_FALSE(unit.Header.contains(QLatin1String("CODE5Value")));
    EXPECT_FALSE(unit.Header.contains(QLatin1String("DOCTORNAMEValue")));
    // After the name, type and size, the two flags are key and calculated: NDCID has true, false
    // and DOCTORNAME has false, true. CODE5 has false for both, as the row doesn't say that a
    // field is untyped. A kind without a size, such as Float, gets 0.
    EXPECT_TRUE(unit.Header.contains(
        QLatin1String("inline constexpr TDASchemaField PastNDCFields[] = {\n"
                      "    {\"NDCID\", TDADataType::datString, 32, true, false},\n"
                      "    {\"QUANTITY\", TDADataType::datFloat, 0, false, false},\n"
                      "    {\"CODE5\", TDADataType::datString, 15, false, false},\n"
                      "    {\"DOCTORNAME\", TDADataType::datString, 50, false, true},\n"
                      "};")))
        << unit.Header.toStdString();
}
