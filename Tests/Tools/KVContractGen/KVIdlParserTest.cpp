/*
 * Checks the definition parser in-process, without running the generator program. ParseText takes
 * a text with a path that need not exist; ParseFile reads from disk, which the tests of imports
 * and includes need. Either gives a contract whose lists hold the declarations in order, and whose
 * members and types are then looked up with AllMembers, AlphabeticalMembers and ResolveType. A
 * definition that breaks a rule throws Error instead, with file, line and message, and the table
 * at the end compares all three.
 */
#include "KVIdl.h"
#include "KVIdlGenerator.h"
#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace KVIdl;

namespace {

// Keeps the order of the list, so one comparison checks both which members there are and how they
// are sorted.
QStringList Names(const QList<MemberRef> &members) {
    QStringList names;
    for (const MemberRef &m : members)
        names.append(m.Field->Name);
    return names;
}

// Writes definition files into a temporary folder, so imports resolve as on disk.
class KVIdlFiles : public ::testing::Test {
protected:
    // The name may hold folders, as in "core/Login.kvidl"; they are made first, because opening a
    // file for writing does not create them. The file is closed when f goes out of scope, so the
    // text is written out before the caller parses it.
    QString Write(const QString &name, const QString &text) {
        const QString path = FDir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    QString Path(const QString &name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
};

const char *const FullDefinition = R"(# a contract with one of everything
library Shop
option collections
option export SHOP_EXPORT "Shop/ShopGlobal.h"

enum TColour { clRed, clGreen = 1
  clBlue }
struct TName { First, Last: UnicodeString; Generation: string }
struct TPerson {
  PersonID: Integer
  Name: TName            # nested
  Colours: TColourList
}
struct TCustomer : TPerson { Balance: Currency; Since: DateTime }
struct TEmpty {}
array TPeople of TPerson
array TColourList of TColour
exception ENoSuchPerson { PersonID: Integer }
exception EShopClosed
service PeopleSvc {2efd86ad-d5aa-486f-a4aa-fd63a149bc9e} {
  Find(PersonID: Integer): TPerson
  Rename(in PersonID: Integer; var Name: TName
         out Done: Boolean)
  Ping()
}
service VipSvc {9F8EE296-A97E-4674-9D58-14ECB0A5B63F} : PeopleSvc library "OtherLib"
eventsink PeopleEvt {8575AC1C-2B93-44AB-B5A4-A6368A9CB44F} {
  Renamed(PersonID: Integer, Name: TName); Cleared()
}
)";

} // namespace

TEST(KVIdlParser, ReadsEveryKindOfDeclaration) {
    // No file is read here, but the base name of the path matters: library Shop has to be in a
    // Shop.kvidl.
    const auto c = ParseText(QString::fromUtf8(FullDefinition), QStringLiteral("/x/Shop.kvidl"));
    EXPECT_EQ(c->Library, "Shop");
    EXPECT_TRUE(c->Collections);
    EXPECT_EQ(c->ExportMacro, "SHOP_EXPORT");
    EXPECT_EQ(c->ExportHeader, "Shop/ShopGlobal.h");

    ASSERT_EQ(c->Enums.size(), 1);
    // "clGreen = 1" is accepted because it is the second value and ordinals count from 0; clBlue
    // follows after a line end with no comma.
    EXPECT_EQ(c->Enums[0].Values, QStringList({"clRed", "clGreen", "clBlue"}));

    ASSERT_EQ(c->Structs.size(), 4);
    EXPECT_EQ(Names(AllMembers(*c, c->Structs[0])), QStringList({"First", "Last", "Generation"}));
    EXPECT_EQ(c->Structs[0].Fields[2].Type, "string");
    EXPECT_EQ(c->Structs[1].Fields[1].Pos.Line, 11);
    EXPECT_EQ(c->Structs[2].Ancestor, "TPerson");
    // Ancestors come first here, each level in the order it was declared: three members from
    // TPerson, then the two of TCustomer. AlphabeticalMembers below sorts both levels as one list,
    // so the inherited Colours lands between Balance and Name.
    EXPECT_EQ(Names(AllMembers(*c, c->Structs[2])),
              QStringList({"PersonID", "Name", "Colours", "Balance", "Since"}));
    EXPECT_EQ(Names(AlphabeticalMembers(*c, c->Structs[2])),
              QStringList({"Balance", "Colours", "Name", "PersonID", "Since"}));
    EXPECT_TRUE(c->Structs[3].Fields.isEmpty());

    ASSERT_EQ(c->Arrays.size(), 2);
    // Arrays keep their element type as a name; ResolveType finds what it stands for, a structure
    // for TPeople and an enumeration for TColourList.
    EXPECT_EQ(ResolveType(*c, c->Arrays[0].ElementType).TypeKind, TypeRef::Kind::Struct);
    EXPECT_EQ(ResolveType(*c, c->Arrays[1].ElementType).TypeKind, TypeRef::Kind::Enum);

    ASSERT_EQ(c->Exceptions.size(), 2);
    EXPECT_EQ(c->Exceptions[0].Fields.size(), 1);
    EXPECT_TRUE(c->Exceptions[1].Fields.isEmpty());

    ASSERT_EQ(c->Services.size(), 2);
    const ServiceDef &people = c->Services[0];
    // The definition spells this GUID in lower case; the parser gives it back in upper case, with
    // its braces.
    EXPECT_EQ(people.Guid, "{2EFD86AD-D5AA-486F-A4AA-FD63A149BC9E}");
    ASSERT_EQ(people.Operations.size(), 3);
    EXPECT_EQ(people.Operations[0].ResultType, "TPerson");
    const OperationDef &rename = people.Operations[1];
    ASSERT_EQ(rename.Params.size(), 3);
    EXPECT_EQ(rename.Params[0].Dir, ParamDir::In);
    EXPECT_EQ(rename.Params[1].Dir, ParamDir::Var);
    EXPECT_EQ(rename.Params[2].Dir, ParamDir::Out);
    EXPECT_TRUE(rename.ResultType.isEmpty());
    EXPECT_TRUE(people.Operations[2].Params.isEmpty());
    EXPECT_EQ(c->Services[1].Ancestor, "PeopleSvc");
    EXPECT_EQ(c->Services[1].RequestLibrary, "OtherLib");
    EXPECT_TRUE(c->Services[1].Operations.isEmpty());

    ASSERT_EQ(c->EventSinks.size(), 1);
    EXPECT_EQ(c->EventSinks[0].Events.size(), 2);
    EXPECT_EQ(c->EventSinks[0].Events[0].Params.size(), 2);
}

// The wire's member order, with the examples the contracts rely on.
TEST(KVIdlParser, ComparesMemberNamesAsTheWireOrdersThem) {
    const QStringList doctor{"CLIANumber", "DEANumber",   "DoctorID",       "EIN",
                             "FirstName",  "GroupNumber", "LastName",       "MiddleName",
                             "NameAlias",  "NamePrefix",  "NameSuffix",     "NPIGroupNumber",
                             "NPINumber",  "PINNumber",   "ProviderNumber", "ProviderNumberTypeID",
                             "Sex",        "SSN",         "SuperbillID",    "TaxonomyCode"};
    // Sorting the reversed list back shows that the comparison, and not the order of the input,
    // gives the result. Sex before SSN is a telling pair: by character codes S (83) comes before e
    // (101), and SSN would be first.
    QStringList shuffled = doctor;
    std::reverse(shuffled.begin(), shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(),
              [](const QString &a, const QString &b) { return CompareMemberNames(a, b) < 0; });
    EXPECT_EQ(shuffled, doctor);

    struct Case {
        const char *Before;
        const char *After;
    };
    // Case is ignored: Name comes before NCPDPID because a comes before c, where character codes
    // would put C (67) before a (97). Digits come before letters, so Supports24HourStore precedes
    // SupportsFax. A name that is the start of another comes first, as Id before ID2.
    for (const Case &c : {Case{"ActiveStatus", "aUnitName"},
                          Case{"Supports24HourStore", "SupportsFax"}, Case{"Name", "NCPDPID"},
                          Case{"Name", "NameAlias"}, Case{"A1", "AB"}, Case{"Id", "ID2"}}) {
        EXPECT_LT(CompareMemberNames(QLatin1String(c.Before), QLatin1String(c.After)), 0)
            << c.Before << " before " << c.After;
        // The swapped call must change sign: std::sort needs a comparison that never puts two
        // names each before the other.
        EXPECT_GT(CompareMemberNames(QLatin1String(c.After), QLatin1String(c.Before)), 0);
    }
    // Names that differ only in case compare equal and so have no order between them; the parser
    // refuses such a pair within one structure, as the case with X and x in the table below shows.
    EXPECT_EQ(CompareMemberNames(QStringLiteral("NpiNumber"), QStringLiteral("NPINUMBER")), 0);
}

TEST_F(KVIdlFiles, ImportedAncestorsInterleaveWithOwnMembers) {
    Write("base/Shared.kvidl",
          "library Shared\n"
          "struct TPatientSubStructName { First: string; Last: string }\n"
          "struct TPatientName { PatientID: Integer; Name: TPatientSubStructName }\n"
          "struct TSearch { ShowAll: Boolean }\n"
          "service BaseSvc {11111111-2222-3333-4444-555555555555} { Get(): Integer }\n");
    const QString top =
        Write("Core.kvidl", "library Core\n"
                            "import \"base/Shared.kvidl\"\n"
                            "struct TMinDemo { Sex: Integer }\n"
                            "struct TPatientNameMinDemo : TPatientName { MinDemo: TMinDemo }\n"
                            "struct TDiagnosisManagerSearch : TSearch {\n"
                            "  DiagnosisCode: string; DiagnosisName: string\n"
                            "  CodeType: Integer; ActiveStatus: Integer\n"
                            "}\n"
                            "service CoreSvc {11111111-2222-3333-4444-666666666666} : BaseSvc\n");
    const auto c = ParseFile(top);
    ASSERT_EQ(c->Imports.size(), 1);
    EXPECT_EQ(c->Imports[0].Contract->Library, "Shared");
    // Imported structures are not in c->Structs, so index 1 is TPatientNameMinDemo. Its own
    // MinDemo goes ahead of the inherited Name and PatientID: a descendant's members can land
    // anywhere among its ancestor's, not just after them.
    EXPECT_EQ(Names(AlphabeticalMembers(*c, c->Structs[1])),
              QStringList({"MinDemo", "Name", "PatientID"}));
    EXPECT_EQ(
        Names(AlphabeticalMembers(*c, c->Structs[2])),
        QStringList({"ActiveStatus", "CodeType", "DiagnosisCode", "DiagnosisName", "ShowAll"}));
    EXPECT_EQ(Names(AllMembers(*c, c->Structs[2])).first(), "ShowAll");
    const QList<MemberRef> members = AllMembers(*c, c->Structs[1]);
    // Owner is the contract that declares the member, not the one AllMembers was asked about:
    // PatientID at index 0 belongs to Shared, MinDemo at index 2 to Core.
    EXPECT_EQ(members[0].Owner->Library, "Shared");
    EXPECT_EQ(members[2].Owner->Library, "Core");
    // Core.kvidl does not name this type itself; it is found through the import.
    EXPECT_EQ(ResolveType(*c, QStringLiteral("TPatientSubStructName")).Owner->Library, "Shared");
}

TEST_F(KVIdlFiles, ErrorsInAnImportNameTheImportedFile) {
    Write("Bad.kvidl", "library Bad\nstruct TX { A: Nope }\n");
    const QString top = Write("Top.kvidl", "library Top\nimport \"Bad.kvidl\"\n");
    try {
        ParseFile(top);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.Pos().File, Path("Bad.kvidl"));
        EXPECT_EQ(e.Pos().Line, 2);
        EXPECT_EQ(e.Message(), "unknown type Nope");
        EXPECT_EQ(QString::fromStdString(e.what()),
                  Path("Bad.kvidl") + ":2: error: unknown type Nope");
    }
}

TEST_F(KVIdlFiles, RefusesImportCyclesAndMissingFiles) {
    Write("A.kvidl", "library A\nimport \"B.kvidl\"\n");
    Write("B.kvidl", "library B\nimport \"A.kvidl\"\n");
    EXPECT_THROW(
        {
            try {
                ParseFile(Path("A.kvidl"));
            } catch (const Error &e) {
                // A is still being parsed when B asks for it, so the error arises at the second
                // import. The message names the file holding that import first and the file it
                // asked for second.
                EXPECT_EQ(e.Message(), "B.kvidl imports itself through A.kvidl");
                // Thrown again so that EXPECT_THROW sees it; if it ended here, the test would fail
                // for want of an exception.
                throw;
            }
        },
        Error);
    const QString top = Write("C.kvidl", "library C\nimport \"Missing.kvidl\"\n");
    EXPECT_THROW(ParseFile(top), Error);
}

// Included files add their declarations to the including contract, in the include's place.
TEST_F(KVIdlFiles, IncludedFilesBelongToTheIncludingLibrary) {
    // An included file has no library line. Core.kvidl declares TInfo only after including this
    // file, so type names cannot be looked up until the rest of the including text has been read.
    Write("core/Login.kvidl", "struct TLoginResult { Success: Boolean; Info: TInfo }\n"
                              "service LoginSvc {11111111-2222-3333-4444-777777777777} {\n"
                              "  Login(Name: string): TLoginResult\n}\n");
    Write("core/Twice.kvidl", "struct TInfo { Text: string }\n");
    Write("Base.kvidl", "library Base\nstruct TBase {}\n");
    // The path is relative to the folder of the file that names it, core/, so it leads to the same
    // Base.kvidl that Core.kvidl imports directly.
    Write("core/Derived.kvidl", "import \"../Base.kvidl\"\nstruct TDerived : TBase {}\n");
    const QString top = Write("Core.kvidl", "library Core\n"
                                            "struct TFirst {}\n"
                                            "include \"core/Login.kvidl\"\n"
                                            "struct TInfo { Text: string }\n"
                                            "import \"Base.kvidl\"\n"
                                            "include \"core/Derived.kvidl\"\n");
    const auto c = ParseFile(top);
    // These are TFirst, TLoginResult, TInfo and TDerived; TBase stays with its import. Base.kvidl
    // is imported from two files but counts once.
    ASSERT_EQ(c->Structs.size(), 4);
    EXPECT_EQ(c->Imports.size(), 1);
    EXPECT_EQ(c->Structs[1].Name, "TLoginResult");
    EXPECT_EQ(c->Structs[1].Pos.File, Path("core/Login.kvidl"));
    EXPECT_EQ(c->Services.size(), 1);
    // The file itself comes first, then its includes, then the imports, so Base.kvidl is last
    // though its import stands before the include of Derived.kvidl.
    EXPECT_EQ(DefinitionFiles(*c), QStringList({Path("Core.kvidl"), Path("core/Login.kvidl"),
                                                Path("core/Derived.kvidl"), Path("Base.kvidl")}));

    const QString clash =
        Write("Clash.kvidl", "library Clash\nstruct TInfo {}\ninclude \"core/Twice.kvidl\"\n");
    try {
        ParseFile(clash);
        FAIL() << "no error";
    } catch (const Error &e) {
        // The error is placed at the second declaration, in the included file. Its message names
        // Clash.kvidl because the first declaration is in another file; a clash within one file
        // gives the line only.
        EXPECT_EQ(e.Pos().File, Path("core/Twice.kvidl"));
        EXPECT_EQ(e.Message(), "TInfo is already declared in Clash.kvidl on line 2");
    }
    Write("Self.kvidl", "library Self\ninclude \"Self.kvidl\"\n");
    EXPECT_THROW(ParseFile(Path("Self.kvidl")), Error);
    Write("Lib.kvidl", "library Lib\ninclude \"core/HasLibrary.kvidl\"\n");
    Write("core/HasLibrary.kvidl", "library Other\n");
    EXPECT_THROW(ParseFile(Path("Lib.kvidl")), Error);
}

// A bad definition stops the build at the line that is wrong, with a message saying why.
TEST(KVIdlParser, ReportsBadDefinitionsWithTheirLine) {
    struct Case {
        const char *Text;
        int Line;
        const char *Message;
    };
    const Case cases[] = {
        {"struct TA { X: Integer }\n", 1, "'library' must come before 'struct'"},
        {"# nothing\n", 1, "the definition declares no library"},
        {"library Other\n", 1, "library Other must be declared in a file named Other.kvidl"},
        {"library T\nlibrary T\n", 2, "the library is already declared on line 1"},
        {"library T\noption fast\n", 2, "unknown option 'fast'"},
        {"library T\nwidget TA\n", 2, "unknown declaration 'widget'"},
        {"library T\nstruct TA { X: Integer }\nstruct TA {}\n", 3,
         "TA is already declared on line 2"},
        {"library T\nstruct TA {\n X: Integer\n x: string\n}\n", 4,
         "member x of TA is already declared on line 3"},
        {"library T\nstruct TA { X: Integer }\nstruct TB : TA {\n  X: string }\n", 4,
         "member X of TB is already declared by TA"},
        {"library T\nstruct TA { X: Widget }\n", 2, "unknown type Widget"},
        {"library T\nstruct TA {\n  B: TB\n}\nstruct TB { A: TA }\n", 3,
         "TA holds itself through member B; an array of it may hold it instead"},
        {"library T\nstruct TA : TB {}\nstruct TB : TA {}\n", 2, "TA descends from itself"},
        {"library T\nenum TE { a }\nstruct TA : TE {}\n", 3,
         "ancestor TE of TA is not a structure"},
        {"library T\nstruct TA { Assign: Integer }\n", 2, "a member cannot be named Assign"},
        {"library T\nexception EA { Message: string }\n", 2, "a member cannot be named Message"},
        {"library T\nstruct TA { Currency: Currency }\n", 2,
         "a member cannot have the name of the type Currency"},
        {"library T\nstruct TA { TA: Integer }\n", 2,
         "a member cannot have the name of the type TA"},
        {"library T\nenum TE { a }\nservice S {11111111-2222-3333-4444-555555555555} { Get(TE: TE) "
         "}\n",
         3, "a parameter cannot have the name of the type TE"},
        {"library T\nstruct TA { delete: Integer }\n", 2,
         "'delete' is a C++ keyword and cannot be a name"},
        {"library T\nstruct TA { X Integer }\n", 2, "expected ':', found 'Integer'"},
        {"library T\nstruct TA { X: Integer Y: Integer }\n", 2,
         "expected ';', end of line or '}', found 'Y'"},
        {"library T\nstruct Integer {}\n", 2, "Integer is the name of a built-in type"},
        {"library T\nstruct TA {\n  X: string = 1\n}\n", 3,
         "only an Integer member can have a starting value"},
        {"library T\nstruct TA { X: Integer = 2147483648 }\n", 2,
         "2147483648 does not fit in an Integer"},
        {"library T\nstruct TA { X: Integer = -2147483649 }\n", 2,
         "-2147483649 does not fit in an Integer"},
        {"library T\nstruct TA { X: Integer = - }\n", 2, "expected a whole number, found '}'"},
        {"library T\nenum TE { a, b, a }\n", 2, "value a is already in TE"},
        {"library T\nenum TE { a, b = 2 }\n", 2,
         "b has ordinal 2 but is value number 1 (ordinals count from 0 in order)"},
        {"library T\nenum TE {}\n", 2, "enumeration TE has no values"},
        {"library T\narray TL TA\n", 2, "expected 'of', found 'TA'"},
        {"library T\narray TL of TL\n", 2, "an array of arrays is not supported"},
        {"library T\narray TL of Binary\n", 2, "an array of Binary is not supported"},
        {"library T\nexception EA : EB\n", 2, "an exception descends from EROException only"},
        {"library T\nservice S { Ping() }\n", 2,
         "expected the interface GUID {XXXXXXXX-XXXX-...}, found '{'"},
        {"library T\nservice S {11111111-2222-3333-4444-555555555555} { Ping(); Ping() }\n", 2,
         "Ping is already declared on line 2"},
        {"library T\nservice S {11111111-2222-3333-4444-555555555555} {\n Get(X: Integer; x: "
         "string)\n}\n",
         3, "parameter x of Get is already declared"},
        {"library T\nservice S {11111111-2222-3333-4444-555555555555} { Get(out Result: Integer): "
         "Integer }\n",
         2, "a parameter cannot be named Result in an operation with a result"},
        {"library T\nservice S {11111111-2222-3333-4444-555555555555} : Nope\n", 2,
         "ancestor Nope of S is not a service"},
        {"library T\nservice S {11111111-2222-3333-4444-555555555555} { Get() }\n"
         "service U {11111111-2222-3333-4444-555555555556} : S { Get() }\n",
         3, "Get is already an operation of an ancestor"},
        {"library T\nservice S {11111111-2222-3333-4444-555555555555}\n"
         "eventsink E {11111111-2222-3333-4444-555555555555}\n",
         3, "GUID {11111111-2222-3333-4444-555555555555} is already used on line 2"},
        {"library T\neventsink E {11111111-2222-3333-4444-555555555555} { Done(out X: Integer) }\n",
         2, "event parameters are in-parameters only"},
        {"library T\neventsink E {11111111-2222-3333-4444-555555555555} { Done(): Integer }\n", 2,
         "an event has no result"},
        {"library T\nstruct TA { X: \"text }\n", 2, "unterminated string"},
        {"library T\nstruct TA { X: Integer } @\n", 2, "unexpected character '@'"},
        {"library T\nimport \"T.kvidl\"\n", 2, "T.kvidl imports itself through T.kvidl"},
        {"library T\nstruct TA {}\nregister { TA, TB }\n", 3,
         "TB is not a structure or array of T"},
        {"library T\nstruct TA {}\nregister { TA,\n  TA }\n", 4,
         "TA is already in the registration order"},
        {"library T\nregister { TA }\nstruct TA {}\narray TL of TA\n", 4,
         "TL is missing from the registration order on line 2"},
        {"library T\nregister {}\nregister {}\n", 3,
         "the registration order is already given on line 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseText(QString::fromUtf8(c.Text), QStringLiteral("/defs/T.kvidl"));
            // ADD_FAILURE notes the missing error and lets the loop go on to the remaining cases;
            // FAIL would end the test here.
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.Pos().Line, c.Line);
            // The whole message is compared, so a change of wording in the parser needs the same
            // change in the table.
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
            EXPECT_EQ(e.Pos().File, QStringLiteral("/defs/T.kvidl"));
        }
    }
}
