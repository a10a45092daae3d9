/*
 * Turns the text of a .kvidl definition into a checked ContractDef and answers name lookups on it.
 * A Parser first collects declarations with type names left as text, then resolves and checks
 * them, so a declaration may refer to a later one. An import is parsed by a nested Parser into a
 * contract of its own, while an include adds to the current contract; nested parsers share a cache
 * of finished contracts and a stack of open files. Lookups return raw pointers into the contracts,
 * good while those live unchanged. The first problem found raises Error.
 */
#include "KVIdl.h"
#include "KVIdlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>

namespace KVIdl {

// what() carries the whole line, such as "/defs/Sales.kvidl:12: error: unknown type Foo", while
// FPos and FMessage keep the parts for a caller that wants them apart.
Error::Error(const SourcePos &pos, const QString &message)
    : std::runtime_error(
          QStringLiteral("%1:%2: error: %3").arg(pos.File).arg(pos.Line).arg(message).toStdString())
    , FPos(pos)
    , FMessage(message) {}

namespace {

// The match is case-sensitive and the first one wins. The result points into the list itself, so
// appending to that list may leave it dangling, and null means the name is absent.
template <class T> const T *FindByName(const QList<T> &list, const QString &name) {
    for (const T &item : list)
        if (item.Name == name)
            return &item;
    return nullptr;
}

} // namespace

// Like its siblings below, this looks in the contract's own list and not in its imports;
// ResolveType, FindStructDeep and FindServiceDeep are the lookups that go through imports.
const EnumDef *ContractDef::FindEnum(const QString &name) const {
    return FindByName(Enums, name);
}
const StructDef *ContractDef::FindStruct(const QString &name) const {
    return FindByName(Structs, name);
}
const ArrayDef *ContractDef::FindArray(const QString &name) const {
    return FindByName(Arrays, name);
}
const ExceptionDef *ContractDef::FindException(const QString &name) const {
    return FindByName(Exceptions, name);
}
const ServiceDef *ContractDef::FindService(const QString &name) const {
    return FindByName(Services, name);
}
const EventSinkDef *ContractDef::FindEventSink(const QString &name) const {
    return FindByName(EventSinks, name);
}

namespace {

struct SimpleName {
    const char *Name;
    SimpleType Type;
};

// Both directions of the name mapping read this table, so a new simple type needs one row here to
// be found by name and to be printed.
constexpr SimpleName SimpleNames[] = {
    {"UnicodeString", SimpleType::UnicodeString},
    {"AnsiString", SimpleType::AnsiString},
    {"Utf8String", SimpleType::Utf8String},
    {"WideString", SimpleType::WideString},
    {"Integer", SimpleType::Integer},
    {"Int64", SimpleType::Int64},
    {"Double", SimpleType::Double},
    {"Currency", SimpleType::Currency},
    {"DateTime", SimpleType::DateTime},
    {"Boolean", SimpleType::Boolean},
    {"Variant", SimpleType::Variant},
    {"Binary", SimpleType::Binary},
    {"Guid", SimpleType::Guid},
    {"Decimal", SimpleType::Decimal},
    {"Xml", SimpleType::Xml},
};

} // namespace

// Ignores case, so "integer" and "INTEGER" both give Integer. On a miss it returns false and
// leaves result as it was, which ResolveType relies on when it passes in a field of its own
// result.
bool FindSimpleType(const QString &name, SimpleType &result) {
    // "string" is a second spelling kept out of the table, so SimpleTypeName turns UnicodeString
    // back into "UnicodeString" and not into the alias.
    if (name.compare(QLatin1String("string"), Qt::CaseInsensitive) == 0) {
        result = SimpleType::UnicodeString;
        return true;
    }
    for (const SimpleName &s : SimpleNames)
        if (name.compare(QLatin1String(s.Name), Qt::CaseInsensitive) == 0) {
            result = s.Type;
            return true;
        }
    return false;
}

QString SimpleTypeName(SimpleType type) {
    for (const SimpleName &s : SimpleNames)
        if (s.Type == type)
            return QLatin1String(s.Name);
    return QString();
}

namespace {

// Visits the contract and then its imports, depth first, each contract once.
template <class F> bool VisitContracts(const ContractDef &contract, F &&visit) {
    // Two imports may share a third contract. The test is made when a contract is taken off the
    // stack, because the same one can be waiting there twice.
    QSet<const ContractDef *> seen;
    QList<const ContractDef *> stack{&contract};
    while (!stack.isEmpty()) {
        const ContractDef *c = stack.takeFirst();
        if (seen.contains(c))
            continue;
        seen.insert(c);
        // A visitor that returns true ends the walk at once, and that is also the function's
        // result; one that returns false throughout sees the whole import tree.
        if (visit(*c))
            return true;
        QList<const ContractDef *> next;
        for (const ImportDef &imp : c->Imports)
            if (imp.Contract)
                next.append(imp.Contract.get());
        // Putting a contract's imports ahead of what is still waiting makes the walk depth first.
        // If A imports B and C, and B imports D, the order is A, B, D, C.
        stack = next + stack;
    }
    return false;
}

} // namespace

// Simple types are tried first, then enumerations, structures and arrays of the contract and its
// imports. Simple names ignore case while declared names must match exactly. A name found nowhere
// leaves TypeKind as None, which Parser::Resolve turns into an error. Exceptions, services and
// event sinks are not types a member can have, so they are not looked for.
TypeRef ResolveType(const ContractDef &contract, const QString &name) {
    TypeRef ref;
    if (FindSimpleType(name, ref.Simple)) {
        ref.TypeKind = TypeRef::Kind::Simple;
        return ref;
    }
    VisitContracts(contract, [&](const ContractDef &c) {
        if (const EnumDef *e = c.FindEnum(name)) {
            ref.TypeKind = TypeRef::Kind::Enum;
            ref.Enum = e;
        } else if (const StructDef *s = c.FindStruct(name)) {
            ref.TypeKind = TypeRef::Kind::Struct;
            ref.Struct = s;
        } else if (const ArrayDef *a = c.FindArray(name)) {
            ref.TypeKind = TypeRef::Kind::Array;
            ref.Array = a;
        } else {
            return false;
        }
        // Owner is set for declared types only. CheckStruct compares it with the contract being
        // parsed to tell a local ancestor from an imported one.
        ref.Owner = &c;
        return true;
    });
    return ref;
}

// The contract's own structures come before those of its imports. owner may be null; when nothing
// is found, *owner keeps the value it had, so test the result before using it.
const StructDef *FindStructDeep(const ContractDef &contract, const QString &name,
                                const ContractDef **owner) {
    const StructDef *found = nullptr;
    VisitContracts(contract, [&](const ContractDef &c) {
        found = c.FindStruct(name);
        if (found && owner)
            *owner = &c;
        return found != nullptr;
    });
    return found;
}

// Works as FindStructDeep does, with the same rule for owner. CheckService depends on it when it
// passes one variable both as the contract to search and as the place for the new owner.
const ServiceDef *FindServiceDeep(const ContractDef &contract, const QString &name,
                                  const ContractDef **owner) {
    const ServiceDef *found = nullptr;
    VisitContracts(contract, [&](const ContractDef &c) {
        found = c.FindService(name);
        if (found && owner)
            *owner = &c;
        return found != nullptr;
    });
    return found;
}

// Climbs from the structure to its root ancestor, prepending at each step, so the members come out
// root first and in declaration order within a structure. With Base {Id} and Order : Base {Total}
// the result is Id, Total. The field pointers refer to the contracts' lists, or to the structure
// passed in, and are not copies.
QList<MemberRef> AllMembers(const ContractDef &contract, const StructDef &structure) {
    QList<const StructDef *> chain;
    QList<const ContractDef *> owners;
    const StructDef *s = &structure;
    const ContractDef *owner = &contract;
    // The parser refuses cycles, but a bound keeps a broken model from hanging the tool.
    while (s && chain.size() < 1000) {
        chain.prepend(s);
        owners.prepend(owner);
        if (s->Ancestor.isEmpty())
            break;
        const ContractDef *next = owner;
        // The ancestor is looked up from the contract that declares the current structure, since
        // an imported structure may descend from one in its own imports. An unknown ancestor gives
        // null and ends the climb with the members found so far; CheckStruct is what reports it.
        s = FindStructDeep(*owner, s->Ancestor, &next);
        owner = next;
    }
    QList<MemberRef> result;
    // chain and owners were prepended in step, so index i in one belongs to index i in the other.
    for (qsizetype i = 0; i < chain.size(); ++i)
        for (const FieldDef &f : chain[i]->Fields)
            result.append(MemberRef{&f, chain[i], owners[i]});
    return result;
}

// Orders names by upper-cased UTF-16 unit and independent of locale. "Item2" comes before "ItemA"
// because '2' is 0x32 and 'A' is 0x41, and "item10" comes before "Item2" because digits are
// compared one by one and not as a number. The underscore, 0x5F, lands after the letters A to Z;
// lower-casing would put it before them.
int CompareMemberNames(const QString &a, const QString &b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Upper-casing puts digits (and every other ASCII sign below 'A') before letters.
        const char16_t ca = a[i].toUpper().unicode();
        const char16_t cb = b[i].toUpper().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With the common part equal, the shorter name goes first: "Id" before "IdCode". Zero means
    // the names differ in case at most.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Inherited and own members are sorted together, so an ancestor's member can end up between two of
// the structure's own. The stable sort keeps root-first order for names that compare equal, which
// CheckStruct refuses in a parsed contract.
QList<MemberRef> AlphabeticalMembers(const ContractDef &contract, const StructDef &structure) {
    QList<MemberRef> members = AllMembers(contract, structure);
    std::stable_sort(members.begin(), members.end(), [](const MemberRef &x, const MemberRef &y) {
        return CompareMemberNames(x.Field->Name, y.Field->Name) < 0;
    });
    return members;
}

namespace {

// ---- names

bool IsCppKeyword(const QString &name) {
    // The set is built once, on the first call. The lookup is case-sensitive as C++ is, so "class"
    // is refused as a name and "Class" is not.
    static const QSet<QString> keywords = [] {
        QSet<QString> set;
        for (const char *k : {"alignas",       "alignof",     "and",
                              "and_eq",        "asm",         "auto",
                              "bitand",        "bitor",       "bool",
                              "break",         "case",        "catch",
                              "char",          "char8_t",     "char16_t",
                              "char32_t",      "class",       "compl",
                              "concept",       "const",       "consteval",
                              "constexpr",     "constinit",   "const_cast",
                              "continue",      "co_await",    "co_return",
                              "co_yield",      "decltype",    "default",
                              "delete",        "do",          "double",
                              "dynamic_cast",  "else",        "enum",
                              "explicit",      "export",      "extern",
                              "false",         "float",       "for",
                              "friend",        "goto",        "if",
                              "inline",        "int",         "long",
                              "mutable",       "namespace",   "new",
                              "noexcept",      "not",         "not_eq",
                              "nullptr",       "operator",    "or",
                              "or_eq",         "private",     "protected",
                              "public",        "register",    "reinterpret_cast",
                              "requires",      "return",      "short",
                              "signed",        "sizeof",      "static",
                              "static_assert", "static_cast", "struct",
                              "switch",        "template",    "this",
                              "thread_local",  "throw",       "true",
                              "try",           "typedef",     "typeid",
                              "typename",      "union",       "unsigned",
                              "using",         "virtual",     "void",
                              "volatile",      "wchar_t",     "while",
                              "xor",           "xor_eq"})
            set.insert(QLatin1String(k));
        return set;
    }();
    return keywords.contains(name);
}

// Member names that would collide with what the generated classes declare themselves; an
// exception class also has the remote exception's own (a structure may well carry a Message).
bool IsReservedMemberName(const QString &name, bool ofException) {
    // The lists are compared without regard to case, so "clone" is refused as well as "Clone".
    // "Message" is refused in an exception and accepted in a structure.
    static const QStringList reserved{
        QStringLiteral("Assign"),       QStringLiteral("AssignTo"),
        QStringLiteral("Clone"),        QStringLiteral("ReadComplex"),
        QStringLiteral("WriteComplex"), QStringLiteral("ClassName"),
        QStringLiteral("ClassInfo"),    QStringLiteral("StaticClassInfo"),
        QStringLiteral("InheritsFrom"), QStringLiteral("GetNamePath"),
        QStringLiteral("GetOwner")};
    static const QStringList reservedInException{
        QStringLiteral("ReadException"), QStringLiteral("WriteException"),
        QStringLiteral("Message"), QStringLiteral("Throw"), QStringLiteral("HelpContext")};
    const auto in = [&](const QStringList &list) {
        for (const QString &r : list)
            if (name.compare(r, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    return in(reserved) || (ofException && in(reservedInException));
}

using ContractCache = QHash<QString, std::shared_ptr<const ContractDef>>;

// One Parser handles one file. The token reader it builds on holds the text's tokens and the read
// position FPos; the methods here consume tokens from left to right and put what they read into
// FContract. An imported file's parser makes its own FContract through Run, while an included
// file's parser is handed the including one's and runs Statements alone.
class Parser : TokenReader {
public:
    Parser(const QString &text, const QString &file, ContractCache &cache, QStringList &stack)
        : TokenReader(text, file, QStringLiteral("{}():;,=-"))
        , FCache(cache)
        , FStack(stack) {}

    // Used for the main file and for imports. Check has to wait until the last statement, included
    // files among them, has been read, because names are resolved there and may be declared in any
    // order.
    std::shared_ptr<ContractDef> Run() {
        FContract = std::make_shared<ContractDef>();
        FContract->FileName = FFile;
        Statements();
        if (FContract->Library.isEmpty())
            throw Error({FFile, 1}, QStringLiteral("the definition declares no library"));
        Check();
        return FContract;
    }

private:
    void Statements() {
        SkipSeparators();
        while (Peek().Kind != Tok::End) {
            Statement();
            EndOfStatement();
        }
    }

    // ---- token handling

    SourcePos Here() const { return PosOf(Peek()); }
    bool IsWord(const char *w) const {
        return Peek().Kind == Tok::Ident && Peek().Text == QLatin1String(w);
    }
    // For names that are declared here and become C++ identifiers. References to types are read
    // with Expect(Tok::Ident) instead; a keyword used as a type needs no test of its own, since
    // nothing can be declared under that name and Resolve reports it as unknown.
    Token ExpectIdent(const QString &what) {
        if (Peek().Kind != Tok::Ident)
            Fail(Peek(), what);
        const Token t = Next();
        if (IsCppKeyword(t.Text))
            throw Error(PosOf(t),
                        QStringLiteral("'%1' is a C++ keyword and cannot be a name").arg(t.Text));
        return t;
    }
    void SkipNewlines() {
        while (Peek().Kind == Tok::Newline)
            Next();
    }
    // Skips line ends when an opening brace follows them: a block may start on the next line,
    // but a declaration without a block ends at its line.
    bool BlockFollows() {
        // Looks ahead on a copy of the position. When no brace follows, FPos must stay on the line
        // end, because that line end is what finishes a declaration without a block.
        qsizetype i = FPos;
        while (FTokens[i].Kind == Tok::Newline)
            ++i;
        if (FTokens[i].Kind != Tok::Punct || FTokens[i].Text != QLatin1String("{"))
            return false;
        // The brace itself is consumed here, so callers go straight on to the first entry of the
        // block.
        FPos = i + 1;
        return true;
    }

    // ---- statements

    void Statement() {
        // Looks at the first word without taking it: the handlers call Next themselves, and some
        // need the keyword's position for their messages. Words are case-sensitive. Library,
        // option and import may come in any order at the top; the others need the library to be
        // known, and an included file meets that through the contract it shares.
        const Token t = Peek();
        if (t.Kind != Tok::Ident)
            Fail(t, QStringLiteral("a declaration"));
        const QString word = t.Text;
        if (word == QLatin1String("library"))
            Library();
        else if (word == QLatin1String("option"))
            Option();
        else if (word == QLatin1String("import"))
            Import();
        else if (FContract->Library.isEmpty())
            throw Error(PosOf(t), QStringLiteral("'library' must come before '%1'").arg(word));
        else if (word == QLatin1String("enum"))
            Enum();
        else if (word == QLatin1String("struct"))
            Struct();
        else if (word == QLatin1String("array"))
            Array();
        else if (word == QLatin1String("exception"))
            Exception();
        else if (word == QLatin1String("service"))
            Service();
        else if (word == QLatin1String("eventsink"))
            EventSink();
        else if (word == QLatin1String("include"))
            Include();
        else if (word == QLatin1String("register"))
            Register();
        else
            throw Error(PosOf(t), QStringLiteral("unknown declaration '%1'").arg(word));
    }

    void Library() {
        const Token kw = Next();
        // A non-empty name is the mark that the library is declared. An included file sees the
        // name already set, so a library line in it is refused here.
        if (!FContract->Library.isEmpty())
            throw Error(PosOf(kw), QStringLiteral("the library is already declared on line %1")
                                       .arg(FContract->LibraryPos.Line));
        const Token name = ExpectIdent(QStringLiteral("a library name"));
        // The library name must equal the file name without its last extension, case included:
        // library Sales belongs in Sales.kvidl, and in sales.kvidl it is an error.
        const QString base = QFileInfo(FFile).completeBaseName();
        if (name.Text != base)
            throw Error(PosOf(name),
                        QStringLiteral("library %1 must be declared in a file named %1.kvidl")
                            .arg(name.Text));
        FContract->Library = name.Text;
        FContract->LibraryPos = PosOf(name);
    }

    void Option() {
        Next();
        // Read with Expect and not ExpectIdent because "export" is a C++ keyword, and ExpectIdent
        // would refuse that option.
        const Token name = Expect(Tok::Ident, QStringLiteral("an option name"));
        if (name.Text == QLatin1String("collections")) {
            FContract->Collections = true;
        } else if (name.Text == QLatin1String("defaults")) {
            FContract->Defaults = true;
        } else if (name.Text == QLatin1String("export")) {
            FContract->ExportMacro = ExpectIdent(QStringLiteral("an export macro")).Text;
            FContract->ExportHeader =
                Expect(Tok::String, QStringLiteral("the header of the export macro")).Text;
        } else {
            throw Error(PosOf(name), QStringLiteral("unknown option '%1'").arg(name.Text));
        }
    }

    // Gives the contract a link to another file's finished contract. The nested parser's Run also
    // checks it, so by the time this contract is checked its imports have passed their own checks.
    void Import() {
        const Token kw = Next();
        const Token path = Expect(Tok::String, QStringLiteral("the path of a .kvidl file"));
        // The path is relative to the file that holds the import line, not to the working
        // directory. Cleaning it makes "Common.kvidl" and "./Common.kvidl" one key for the stack
        // and the cache.
        const QString full = QDir::cleanPath(QFileInfo(FFile).absoluteDir().filePath(path.Text));
        ImportDef imp{path.Text, PosOf(kw), nullptr};
        // The stack holds the files still being parsed, so finding the path there means a circle,
        // such as A importing B importing A. Without this test the nested parsers would recurse
        // without end. A file that is already finished is no longer on the stack and may be
        // imported again from elsewhere.
        if (FStack.contains(full))
            throw Error(PosOf(path), QStringLiteral("%1 imports itself through %2")
                                         .arg(QFileInfo(FFile).fileName(), path.Text));
        // Reusing the finished contract saves parsing, but also keeps one object per path. The
        // duplicate test below and the seen set of VisitContracts compare addresses and need that.
        auto cached = FCache.constFind(full);
        if (cached != FCache.constEnd()) {
            imp.Contract = *cached;
        } else {
            QFile f(full);
            if (!f.open(QIODevice::ReadOnly))
                throw Error(PosOf(path),
                            QStringLiteral("cannot read %1: %2").arg(full, f.errorString()));
            const QString text = QString::fromUtf8(f.readAll());
            FStack.append(full);
            Parser sub(text, full, FCache, FStack);
            imp.Contract = sub.Run();
            FStack.removeLast();
            // Stored only after Run has returned, so the cache holds checked contracts and not
            // half-read ones.
            FCache.insert(full, imp.Contract);
        }
        // Files of one library may each import what they use.
        for (const ImportDef &other : FContract->Imports)
            if (other.Contract == imp.Contract) {
                // The same import twice in one file is an error. When the two lines stand in
                // different files, the contract's main file and an included one or two included
                // ones, the second is dropped silently, since the contract already has the link.
                if (other.Pos.File == imp.Pos.File)
                    throw Error(PosOf(path),
                                QStringLiteral("%1 is already imported").arg(path.Text));
                return;
            }
        FContract->Imports.append(imp);
    }

    // A large library is written as several files: an included file's declarations belong to
    // this contract, in the place of the include line.
    void Include() {
        Next();
        const Token path = Expect(Tok::String, QStringLiteral("the path of a .kvidl file"));
        const QString full = QDir::cleanPath(QFileInfo(FFile).absoluteDir().filePath(path.Text));
        // Two tests are needed: the stack catches a file that is still open, such as one including
        // itself, and Includes catches one that was read to its end earlier in this contract.
        // Reading it again would declare its names twice.
        if (FStack.contains(full) || FContract->Includes.contains(full))
            throw Error(
                PosOf(path),
                QStringLiteral("%1 is already part of %2").arg(path.Text, FContract->Library));
        QFile f(full);
        if (!f.open(QIODevice::ReadOnly))
            throw Error(PosOf(path),
                        QStringLiteral("cannot read %1: %2").arg(full, f.errorString()));
        FContract->Includes.append(full);
        FStack.append(full);
        Parser sub(QString::fromUtf8(f.readAll()), full, FCache, FStack);
        // Sharing the contract makes the included declarations land in the same lists. The names
        // are copied in and copied back below, so a name declared before, inside or after the
        // include clashes with the others as if it stood in one file.
        sub.FContract = FContract;
        sub.FNames = FNames;
        // Statements and not Run: Run would start a new contract and check it, while the included
        // part may use types that the including file declares further down.
        sub.Statements();
        FNames = sub.FNames;
        FStack.removeLast();
    }

    void Enum() {
        Next();
        EnumDef e;
        const Token name = ExpectIdent(QStringLiteral("an enumeration name"));
        e.Name = name.Text;
        e.Pos = PosOf(name);
        // An enumeration must have a block, so line ends before the brace are skipped outright.
        // Structures, exceptions, services and event sinks go through BlockFollows because their
        // block may be absent.
        SkipNewlines();
        ExpectPunct("{");
        SkipListSeparators();
        while (!AcceptPunct("}")) {
            const Token v = ExpectIdent(QStringLiteral("a value name"));
            if (e.Values.contains(v.Text))
                throw Error(PosOf(v),
                            QStringLiteral("value %1 is already in %2").arg(v.Text, e.Name));
            // A written ordinal documents the position and cannot change it. In "Red, Green = 1,
            // Blue = 5" Green passes, as one value is stored before it, and Blue fails, as its
            // number is 2.
            if (AcceptPunct("=")) {
                const Token n = Expect(Tok::Number, QStringLiteral("an ordinal"));
                if (n.Text.toInt() != e.Values.size())
                    throw Error(PosOf(n), QStringLiteral("%1 has ordinal %2 but is value number %3 "
                                                         "(ordinals count from 0 in order)")
                                              .arg(v.Text, n.Text)
                                              .arg(e.Values.size()));
            }
            e.Values.append(v.Text);
            if (!IsPunct("}") && !IsPunct(",") && Peek().Kind != Tok::Newline)
                Fail(Peek(), QStringLiteral("',' or '}'"));
            SkipListSeparators();
        }
        if (e.Values.isEmpty())
            throw Error(e.Pos, QStringLiteral("enumeration %1 has no values").arg(e.Name));
        // AddName raises on a clash, so it comes before the append and the contract's lists do not
        // get a second declaration of a name. The other declarations keep the same order.
        AddName(e.Name, e.Pos);
        FContract->Enums.append(e);
    }

    // A library spread over several files by subject may register in an order of its own.
    void Register() {
        const Token kw = Next();
        // Line numbers count from 1, so a line above 0 marks the order as given. The position is
        // in the shared contract, which allows one register block for the library and its included
        // files together.
        if (FContract->RegisterPos.Line > 0)
            throw Error(PosOf(kw),
                        QStringLiteral("the registration order is already given on line %1")
                            .arg(FContract->RegisterPos.Line));
        FContract->RegisterPos = PosOf(kw);
        SkipNewlines();
        ExpectPunct("{");
        SkipListSeparators();
        while (!AcceptPunct("}")) {
            const Token n = ExpectIdent(QStringLiteral("a structure or array name"));
            if (FContract->RegisterOrder.contains(n.Text))
                throw Error(PosOf(n),
                            QStringLiteral("%1 is already in the registration order").arg(n.Text));
            // The two lists grow together: RegisterOrderPos[i] is where RegisterOrder[i] was
            // written. The names are not looked up yet, since they may be declared further down;
            // CheckRegisterOrder does it.
            FContract->RegisterOrder.append(n.Text);
            FContract->RegisterOrderPos.append(PosOf(n));
            if (!IsPunct("}") && !IsPunct(",") && Peek().Kind != Tok::Newline)
                Fail(Peek(), QStringLiteral("',' or '}'"));
            SkipListSeparators();
        }
    }

    // Without a register block there is nothing to check. With one, the first loop refuses names
    // that are not structures or arrays of this very contract, imported ones included, and the
    // second part refuses structures and arrays left out. As Register refuses repeats, the order
    // then names each structure and array exactly once.
    void CheckRegisterOrder() const {
        const ContractDef &c = *FContract;
        if (c.RegisterPos.Line == 0)
            return;
        for (int i = 0; i < c.RegisterOrder.size(); ++i)
            if (!c.FindStruct(c.RegisterOrder[i]) && !c.FindArray(c.RegisterOrder[i]))
                throw Error(c.RegisterOrderPos[i],
                            QStringLiteral("%1 is not a structure or array of %2")
                                .arg(c.RegisterOrder[i], c.Library));
        auto listed = [&](const QString &name, const SourcePos &pos) {
            if (!c.RegisterOrder.contains(name))
                throw Error(pos, QStringLiteral("%1 is missing from the registration order on "
                                                "line %2")
                                     .arg(name)
                                     .arg(c.RegisterPos.Line));
        };
        for (const StructDef &s : c.Structs)
            listed(s.Name, s.Pos);
        for (const ArrayDef &a : c.Arrays)
            listed(a.Name, a.Pos);
    }

    void SkipListSeparators() {
        // Commas and line ends are taken in any number and mixture, so a trailing comma before the
        // brace and an empty line between entries are both fine.
        while (Peek().Kind == Tok::Newline || IsPunct(","))
            Next();
    }

    // Fields "Name: Type", one a line or separated by ';'; "A, B: Type" declares both.
    QList<FieldDef> FieldBlock() {
        // No block gives an empty list, so "struct Marker" on a line by itself is a structure
        // without members of its own.
        QList<FieldDef> fields;
        if (!BlockFollows())
            return fields;
        SkipSeparators();
        while (!AcceptPunct("}")) {
            QList<Token> names{ExpectIdent(QStringLiteral("a member name"))};
            while (AcceptPunct(","))
                names.append(ExpectIdent(QStringLiteral("a member name")));
            ExpectPunct(":");
            const Token type = Expect(Tok::Ident, QStringLiteral("a type"));
            // The type and starting value are read once, after the names, and go to each of them:
            // "X, Y: Integer = 5" gives two members that both start at 5. Their positions stay
            // separate, so an error points at the right name.
            const QString start = StartingValue(type);
            for (const Token &n : names)
                fields.append(FieldDef{n.Text, type.Text, PosOf(n), start});
            if (!IsPunct("}") && !IsPunct(";") && Peek().Kind != Tok::Newline)
                Fail(Peek(), QStringLiteral("';', end of line or '}'"));
            SkipSeparators();
        }
        return fields;
    }

    // "= N" after an Integer member's type: the value a new instance starts with, for the
    // platform's structures whose own constructors set one (none of the product's do).
    QString StartingValue(const Token &type) {
        // An empty string stands for "no starting value", which differs from "0" written in the
        // definition.
        if (!AcceptPunct("="))
            return QString();
        const bool negative = AcceptPunct("-");
        const Token n = Expect(Tok::Number, QStringLiteral("a whole number"));
        SimpleType simple;
        if (!FindSimpleType(type.Text, simple) || simple != SimpleType::Integer)
            throw Error(PosOf(n),
                        QStringLiteral("only an Integer member can have a starting value"));
        bool ok = false;
        // The sign is joined on before conversion, so the limits apply to the signed value:
        // -2147483648 is accepted and 2147483648 is not. ok turns false for a number too large
        // even for 64 bits. Returning the converted number and not the text gives one spelling, so
        // "-0" comes back as "0".
        const qlonglong value =
            (negative ? QStringLiteral("-") : QString()).append(n.Text).toLongLong(&ok);
        if (!ok || value < std::numeric_limits<qint32>::min() ||
            value > std::numeric_limits<qint32>::max())
            throw Error(PosOf(n), QStringLiteral("%1%2 does not fit in an Integer")
                                      .arg(negative ? QStringLiteral("-") : QString(), n.Text));
        return QString::number(value);
    }

    void Struct() {
        Next();
        StructDef s;
        const Token name = ExpectIdent(QStringLiteral("a structure name"));
        s.Name = name.Text;
        s.Pos = PosOf(name);
        // The ancestor is kept as a name here. It may be declared later or in an import, and
        // CheckStruct finds out whether it exists and is a structure.
        if (AcceptPunct(":"))
            s.Ancestor = ExpectIdent(QStringLiteral("the ancestor structure")).Text;
        s.Fields = FieldBlock();
        AddName(s.Name, s.Pos);
        FContract->Structs.append(s);
    }

    void Array() {
        Next();
        ArrayDef a;
        const Token name = ExpectIdent(QStringLiteral("an array name"));
        a.Name = name.Text;
        a.Pos = PosOf(name);
        // "of" is compared as an ordinary word and has meaning in this place only, as "in", "out",
        // "var" and "async" have in theirs.
        if (!IsWord("of"))
            Fail(Peek(), QStringLiteral("'of'"));
        Next();
        a.ElementType = Expect(Tok::Ident, QStringLiteral("the element type")).Text;
        AddName(a.Name, a.Pos);
        FContract->Arrays.append(a);
    }

    void Exception() {
        Next();
        ExceptionDef e;
        const Token name = ExpectIdent(QStringLiteral("an exception name"));
        e.Name = name.Text;
        e.Pos = PosOf(name);
        // Structures and services take an ancestor after the colon, so the same spelling on an
        // exception gets a message of its own.
        if (IsPunct(":"))
            throw Error(Here(), QStringLiteral("an exception descends from EROException only"));
        e.Fields = FieldBlock();
        AddName(e.Name, e.Pos);
        FContract->Exceptions.append(e);
    }

    // Reads one operation or event, from its name to its optional result type. ResultType stays
    // empty when there is none, and CheckOperations tests for that.
    OperationDef Operation(bool isEvent) {
        OperationDef op;
        const Token name = ExpectIdent(isEvent ? QStringLiteral("an event name")
                                               : QStringLiteral("an operation name"));
        op.Name = name.Text;
        op.Pos = PosOf(name);
        ExpectPunct("(");
        SkipNewlines();
        while (!AcceptPunct(")")) {
            ParamDef p;
            // Points at the direction word first, for the event error below, and moves to the
            // parameter's name once that is read, where later checks report.
            p.Pos = Here();
            // One of these words at the start of a parameter is taken as its direction, so "out:
            // Integer" fails for lack of a name.
            if (IsWord("in") || IsWord("out") || IsWord("var")) {
                const QString dir = Next().Text;
                p.Dir = dir == QLatin1String("in")    ? ParamDir::In
                        : dir == QLatin1String("out") ? ParamDir::Out
                                                      : ParamDir::Var;
                if (isEvent && p.Dir != ParamDir::In)
                    throw Error(p.Pos, QStringLiteral("event parameters are in-parameters only"));
            }
            const Token pname = ExpectIdent(QStringLiteral("a parameter name"));
            p.Name = pname.Text;
            p.Pos = PosOf(pname);
            ExpectPunct(":");
            p.Type = Expect(Tok::Ident, QStringLiteral("a type")).Text;
            op.Params.append(p);
            // Parameters are separated by ';', ',' or a line end.
            bool separated = Peek().Kind == Tok::Newline;
            SkipNewlines();
            if (AcceptPunct(";") || AcceptPunct(",")) {
                SkipNewlines();
                continue;
            }
            if (!separated && !IsPunct(")"))
                Fail(Peek(), QStringLiteral("';' or ')'"));
        }
        if (AcceptPunct(":")) {
            const Token result = Expect(Tok::Ident, QStringLiteral("a result type"));
            if (isEvent)
                throw Error(PosOf(result), QStringLiteral("an event has no result"));
            op.ResultType = result.Text;
        }
        return op;
    }

    QList<OperationDef> OperationBlock(bool isEvent) {
        QList<OperationDef> ops;
        if (!BlockFollows())
            return ops;
        SkipSeparators();
        while (!AcceptPunct("}")) {
            ops.append(Operation(isEvent));
            if (!IsPunct("}") && !IsPunct(";") && Peek().Kind != Tok::Newline)
                Fail(Peek(), QStringLiteral("end of line or '}'"));
            SkipSeparators();
        }
        return ops;
    }

    void Service() {
        Next();
        ServiceDef s;
        const Token name = ExpectIdent(QStringLiteral("a service name"));
        s.Name = name.Text;
        s.Pos = PosOf(name);
        // The rest of the heading is read in a fixed order: GUID, ancestor, library, async. The
        // last three are optional, but "async" before "library" does not parse. The heading stays
        // on one line; only the block may start on the next.
        s.Guid = Expect(Tok::Guid, QStringLiteral("the interface GUID {XXXXXXXX-XXXX-...}")).Text;
        if (AcceptPunct(":"))
            s.Ancestor = ExpectIdent(QStringLiteral("the ancestor service")).Text;
        if (IsWord("library")) {
            Next();
            s.RequestLibrary = Expect(Tok::String, QStringLiteral("a library name")).Text;
        }
        if (IsWord("async")) {
            Next();
            s.AsyncGuid =
                Expect(Tok::Guid, QStringLiteral("the asynchronous interface's GUID")).Text;
        }
        s.Operations = OperationBlock(false);
        AddName(s.Name, s.Pos);
        FContract->Services.append(s);
    }

    void EventSink() {
        Next();
        EventSinkDef e;
        const Token name = ExpectIdent(QStringLiteral("an event sink name"));
        e.Name = name.Text;
        e.Pos = PosOf(name);
        e.Guid = Expect(Tok::Guid, QStringLiteral("the sink GUID {XXXXXXXX-XXXX-...}")).Text;
        e.Events = OperationBlock(true);
        AddName(e.Name, e.Pos);
        FContract->EventSinks.append(e);
    }

    // ---- checks

    void AddName(const QString &name, const SourcePos &pos) {
        // Built-in names are refused without regard to case, because ResolveType tries them first
        // and a structure named "integer" could not be reached by its name.
        SimpleType st;
        if (FindSimpleType(name, st))
            throw Error(pos, QStringLiteral("%1 is the name of a built-in type").arg(name));
        // Enumerations, structures, arrays, exceptions, services and event sinks share this one
        // set, so an exception cannot reuse a structure's name. Names here differ by case.
        auto it = FNames.constFind(name);
        if (it != FNames.constEnd())
            throw Error(
                pos,
                it->File == pos.File
                    ? QStringLiteral("%1 is already declared on line %2").arg(name).arg(it->Line)
                    : QStringLiteral("%1 is already declared in %2 on line %3")
                          .arg(name, QFileInfo(it->File).fileName())
                          .arg(it->Line));
        FNames.insert(name, pos);
    }

    // The checked form of ResolveType: it returns a type that exists or raises Error at the given
    // position.
    TypeRef Resolve(const QString &type, const SourcePos &pos) const {
        const TypeRef ref = ResolveType(*FContract, type);
        if (ref.TypeKind == TypeRef::Kind::None)
            throw Error(pos, QStringLiteral("unknown type %1").arg(type));
        return ref;
    }

    void CheckMemberName(const QString &name, const SourcePos &pos, bool ofException) const {
        if (IsReservedMemberName(name, ofException))
            throw Error(pos, QStringLiteral("a member cannot be named %1").arg(name));
        CheckNotATypeName(name, pos, QStringLiteral("member"));
    }

    // In the generated C++ a member or parameter of a type's name would hide the type.
    void CheckNotATypeName(const QString &name, const SourcePos &pos, const QString &what) const {
        static const QStringList cppTypes{QStringLiteral("Currency"), QStringLiteral("Variant"),
                                          QStringLiteral("TDateTime"), QStringLiteral("TGUID"),
                                          QStringLiteral("QString")};
        // Simple types are let through, so a member may be called Guid or DateTime, but not
        // Currency or Variant, which the list above names as C++ types. FNames adds the contract's
        // exceptions, services and event sinks, which ResolveType does not look for.
        const TypeRef ref = ResolveType(*FContract, name);
        if (cppTypes.contains(name) ||
            (ref.TypeKind != TypeRef::Kind::None && ref.TypeKind != TypeRef::Kind::Simple) ||
            FNames.contains(name))
            throw Error(pos,
                        QStringLiteral("a %1 cannot have the name of the type %2").arg(what, name));
    }

    // Runs once per contract. Clashes with imports go first, so that afterwards a name of this
    // contract cannot also mean something in an import. The remaining checks go by kind of
    // declaration, and the first failure ends them.
    void Check() {
        const ContractDef &c = *FContract;
        for (const ImportDef &imp : c.Imports)
            VisitContracts(*imp.Contract, [&](const ContractDef &other) {
                // FNames holds this contract's names, those from included files too, with their
                // positions, so the error points at the local declaration. The visitor returns
                // false to go on through indirect imports as well.
                for (auto it = FNames.cbegin(); it != FNames.cend(); ++it)
                    if (other.FindEnum(it.key()) || other.FindStruct(it.key()) ||
                        other.FindArray(it.key()) || other.FindException(it.key()) ||
                        other.FindService(it.key()) || other.FindEventSink(it.key()))
                        throw Error(it.value(), QStringLiteral("%1 is already declared by %2")
                                                    .arg(it.key(), other.Library));
                return false;
            });

        for (const StructDef &s : c.Structs)
            CheckStruct(s);
        CheckRegisterOrder();
        // Elements may be enumerations, structures or simple types other than Binary. An array
        // name as the element type is refused even when that array is imported.
        for (const ArrayDef &a : c.Arrays) {
            const TypeRef t = Resolve(a.ElementType, a.Pos);
            if (t.TypeKind == TypeRef::Kind::Array)
                throw Error(a.Pos, QStringLiteral("an array of arrays is not supported"));
            if (t.TypeKind == TypeRef::Kind::Simple && t.Simple == SimpleType::Binary)
                throw Error(a.Pos, QStringLiteral("an array of Binary is not supported"));
        }
        for (const ExceptionDef &e : c.Exceptions) {
            // Keys are upper-cased, so Code and CODE count as one member, as CheckStruct has it
            // for structures.
            QHash<QString, int> seen;
            for (const FieldDef &f : e.Fields) {
                CheckMemberName(f.Name, f.Pos, true);
                if (seen.contains(f.Name.toUpper()))
                    throw Error(f.Pos, QStringLiteral("member %1 is already declared on line %2")
                                           .arg(f.Name)
                                           .arg(seen.value(f.Name.toUpper())));
                seen.insert(f.Name.toUpper(), f.Pos.Line);
                Resolve(f.Type, f.Pos);
            }
        }
        // One set covers service, asynchronous and event sink GUIDs, so a service cannot use the
        // same GUID for both of its interfaces. It compares the texts within this contract and
        // does not look at imports.
        QHash<QString, int> guids;
        auto checkGuid = [&](const QString &guid, const SourcePos &pos) {
            if (guids.contains(guid))
                throw Error(pos, QStringLiteral("GUID %1 is already used on line %2")
                                     .arg(guid)
                                     .arg(guids.value(guid)));
            guids.insert(guid, pos.Line);
        };
        for (const ServiceDef &s : c.Services) {
            checkGuid(s.Guid, s.Pos);
            if (!s.AsyncGuid.isEmpty())
                checkGuid(s.AsyncGuid, s.Pos);
            CheckService(s);
        }
        for (const EventSinkDef &e : c.EventSinks) {
            checkGuid(e.Guid, e.Pos);
            CheckOperations(e.Events, QStringList());
        }
    }

    // Takes the element of the contract's own list and not a copy: the comparisons with &s below
    // and in CheckNotNested go by address. The ancestor comes before the members, since AllMembers
    // follows the ancestors.
    void CheckStruct(const StructDef &s) {
        if (!s.Ancestor.isEmpty()) {
            const TypeRef t = Resolve(s.Ancestor, s.Pos);
            if (t.TypeKind != TypeRef::Kind::Struct)
                throw Error(
                    s.Pos,
                    QStringLiteral("ancestor %1 of %2 is not a structure").arg(s.Ancestor, s.Name));
            // Ancestors from imports are checked already, so a cycle runs through this file.
            QSet<QString> chain{s.Name};
            const StructDef *a = t.Struct;
            // A name met twice stops the walk: with A : B and B : A, checking A stores A and B and
            // then meets A again. FindStruct looks in this contract only, so the walk ends with
            // null where the chain passes into an import or to an unknown name; the latter is
            // reported when its own descendant is checked.
            while (a && t.Owner == FContract.get()) {
                if (chain.contains(a->Name))
                    throw Error(s.Pos, QStringLiteral("%1 descends from itself").arg(s.Name));
                chain.insert(a->Name);
                if (a->Ancestor.isEmpty())
                    break;
                a = c().FindStruct(a->Ancestor);
            }
        }
        // Names that differ only in case would be one name to a serializer that ignores case.
        QHash<QString, MemberRef> seen;
        // Members come root first, so on a clash the stored one is the earlier or more basic
        // declaration and m is the later one.
        for (const MemberRef &m : AllMembers(*FContract, s)) {
            const QString key = m.Field->Name.toUpper();
            if (seen.contains(key)) {
                const MemberRef first = seen.value(key);
                // If s declares the second member itself, the error points at that member; if both
                // are inherited, s has no line for it and its own position is used. With Base {Id}
                // and Order : Base {ID}, the error stands at ID and names Base.
                throw Error(m.Declarer == &s ? m.Field->Pos : s.Pos,
                            first.Declarer == m.Declarer
                                ? QStringLiteral("member %1 of %2 is already declared on line %3")
                                      .arg(m.Field->Name, s.Name)
                                      .arg(first.Field->Pos.Line)
                                : QStringLiteral("member %1 of %2 is already declared by %3")
                                      .arg(m.Field->Name, s.Name, first.Declarer->Name));
            }
            seen.insert(key, m);
        }
        for (const FieldDef &f : s.Fields) {
            CheckMemberName(f.Name, f.Pos, false);
            Resolve(f.Type, f.Pos);
        }
        CheckNotNested(s);
    }

    // A structure member is created and written even when never set, so a structure that
    // holds itself, through any chain of structure members, would be written without end.
    void CheckNotNested(const StructDef &s) const {
        QSet<const StructDef *> seen;
        // Returns the member of from that leads to s, or null. In A {Part: B}, B {Owner: A}, the
        // search from A goes through Part to B, finds Owner of type A, and reports Part, the first
        // step of the circle. Inherited members count too: with Base {Next: Derived} and Derived :
        // Base, Derived is refused.
        std::function<const FieldDef *(const StructDef &)> reaches =
            [&](const StructDef &from) -> const FieldDef * {
            for (const MemberRef &m : AllMembers(*FContract, from)) {
                // ResolveType and not Resolve, because a structure further down may not be checked
                // yet. Its unknown type is passed over here and reported by its own check. Arrays
                // are passed over as well, which is why an array may lead back to s.
                const TypeRef t = ResolveType(*FContract, m.Field->Type);
                if (t.TypeKind != TypeRef::Kind::Struct)
                    continue;
                if (t.Struct == &s)
                    return m.Field;
                if (seen.contains(t.Struct))
                    continue;
                // Marked before descending, so a circle that does not contain s cannot trap the
                // search. That circle is found when one of its own structures is checked.
                seen.insert(t.Struct);
                if (reaches(*t.Struct))
                    return m.Field;
            }
            return nullptr;
        };
        if (const FieldDef *f = reaches(s))
            throw Error(f->Pos, QStringLiteral("%1 holds itself through member %2; an array of it "
                                               "may hold it instead")
                                    .arg(s.Name, f->Name));
    }

    const ContractDef &c() const { return *FContract; }

    // Serves services and event sinks. Operation names are compared exactly, and one name cannot
    // be declared twice even with other parameters; parameter names are compared without case. For
    // event sinks inherited is empty.
    void CheckOperations(const QList<OperationDef> &ops, const QStringList &inherited) {
        QHash<QString, int> names;
        for (const OperationDef &op : ops) {
            if (inherited.contains(op.Name))
                throw Error(
                    op.Pos,
                    QStringLiteral("%1 is already an operation of an ancestor").arg(op.Name));
            if (names.contains(op.Name))
                throw Error(op.Pos, QStringLiteral("%1 is already declared on line %2")
                                        .arg(op.Name)
                                        .arg(names.value(op.Name)));
            names.insert(op.Name, op.Pos.Line);
            QSet<QString> params;
            for (const ParamDef &p : op.Params) {
                if (params.contains(p.Name.toUpper()))
                    throw Error(p.Pos, QStringLiteral("parameter %1 of %2 is already declared")
                                           .arg(p.Name, op.Name));
                // An operation without a result may have a parameter named Result; with one, the
                // name is refused in any case, such as "result".
                if (!op.ResultType.isEmpty() &&
                    p.Name.compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0)
                    throw Error(p.Pos, QStringLiteral("a parameter cannot be named Result in an "
                                                      "operation with a result"));
                params.insert(p.Name.toUpper());
                CheckNotATypeName(p.Name, p.Pos, QStringLiteral("parameter"));
                Resolve(p.Type, p.Pos);
            }
            if (!op.ResultType.isEmpty())
                Resolve(op.ResultType, op.Pos);
        }
    }

    void CheckService(const ServiceDef &s) {
        QStringList inherited;
        if (!s.Ancestor.isEmpty()) {
            const ContractDef *owner = nullptr;
            // Searches this contract before its imports. A service naming itself as ancestor is
            // found as &s and refused just below; longer circles are left to the chain.
            const ServiceDef *a = FindServiceDeep(*FContract, s.Ancestor, &owner);
            if (!a || a == &s)
                throw Error(
                    s.Pos,
                    QStringLiteral("ancestor %1 of %2 is not a service").arg(s.Ancestor, s.Name));
            // The asynchronous proxy builds on its ancestor's.
            if (!s.AsyncGuid.isEmpty() && a && a != &s && a->AsyncGuid.isEmpty())
                throw Error(s.Pos, QStringLiteral("%1 is async but its ancestor %2 is not")
                                       .arg(s.Name, s.Ancestor));
            QSet<const ServiceDef *> chain{&s};
            // Collects operation names from the whole line of ancestors, so in C : B : A an
            // operation of A cannot be declared again in C. owner moves along with a, because an
            // ancestor's ancestor is to be found from the contract that declares it. The async
            // test above needs the nearest ancestor only, as that one is held to the same rule
            // itself.
            while (a) {
                if (chain.contains(a))
                    throw Error(s.Pos, QStringLiteral("%1 descends from itself").arg(s.Name));
                chain.insert(a);
                for (const OperationDef &op : a->Operations)
                    inherited.append(op.Name);
                if (a->Ancestor.isEmpty())
                    break;
                a = FindServiceDeep(*owner, a->Ancestor, &owner);
            }
        }
        CheckOperations(s.Operations, inherited);
    }

    // Finished imports by cleaned full path. Like FStack it is a reference to a local of
    // ParseText, shared by the nested parsers of one run.
    ContractCache &FCache;
    QStringList &FStack;
    std::shared_ptr<ContractDef> FContract;
    // Top-level names with the place of their declaration, for AddName's messages and the clash
    // test against imports. Includes pass it along; an import starts with an empty one.
    QHash<QString, SourcePos> FNames;
};

} // namespace

// The text comes from the caller, but fileName still matters: it must match the library's name,
// and imports and includes are found relative to its directory. Cache and stack last for this
// call; imported contracts live on through the shared pointers in Imports.
std::shared_ptr<const ContractDef> ParseText(const QString &text, const QString &fileName) {
    const QString full = QFileInfo(fileName).absoluteFilePath();
    ContractCache cache;
    // The main file starts on the stack, so an import or include that leads back to it is refused.
    QStringList stack{full};
    Parser parser(text, full, cache, stack);
    return parser.Run();
}

std::shared_ptr<const ContractDef> ParseFile(const QString &fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Error({fileName, 0}, QStringLiteral("cannot read the file: %1").arg(f.errorString()));
    return ParseText(QString::fromUtf8(f.readAll()), fileName);
}

} // namespace KVIdl
