#include "KVSchema.h"
#include "KVIdlText.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace KVSchema {

namespace {

// ---- reading

using KVIdl::Tok;
using KVIdl::Token;

bool IsCppKeyword(const QString &name) {
    static const QSet<QString> keywords{
        QStringLiteral("alignas"),   QStringLiteral("alignof"),  QStringLiteral("and"),
        QStringLiteral("asm"),       QStringLiteral("auto"),     QStringLiteral("bool"),
        QStringLiteral("break"),     QStringLiteral("case"),     QStringLiteral("catch"),
        QStringLiteral("char"),      QStringLiteral("class"),    QStringLiteral("const"),
        QStringLiteral("continue"),  QStringLiteral("default"),  QStringLiteral("delete"),
        QStringLiteral("do"),        QStringLiteral("double"),   QStringLiteral("else"),
        QStringLiteral("enum"),      QStringLiteral("explicit"), QStringLiteral("export"),
        QStringLiteral("extern"),    QStringLiteral("false"),    QStringLiteral("float"),
        QStringLiteral("for"),       QStringLiteral("friend"),   QStringLiteral("goto"),
        QStringLiteral("if"),        QStringLiteral("inline"),   QStringLiteral("int"),
        QStringLiteral("long"),      QStringLiteral("mutable"),  QStringLiteral("namespace"),
        QStringLiteral("new"),       QStringLiteral("not"),      QStringLiteral("nullptr"),
        QStringLiteral("operator"),  QStringLiteral("or"),       QStringLiteral("private"),
        QStringLiteral("protected"), QStringLiteral("public"),   QStringLiteral("register"),
        QStringLiteral("return"),    QStringLiteral("short"),    QStringLiteral("signed"),
        QStringLiteral("sizeof"),    QStringLiteral("static"),   QStringLiteral("struct"),
        QStringLiteral("switch"),    QStringLiteral("template"), QStringLiteral("this"),
        QStringLiteral("throw"),     QStringLiteral("true"),     QStringLiteral("try"),
        QStringLiteral("typedef"),   QStringLiteral("typename"), QStringLiteral("union"),
        QStringLiteral("unsigned"),  QStringLiteral("using"),    QStringLiteral("virtual"),
        QStringLiteral("void"),      QStringLiteral("volatile"), QStringLiteral("while"),
        QStringLiteral("xor")};
    return keywords.contains(name);
}

struct KindName {
    const char *Name;
    FieldKind Kind;
};
constexpr KindName KindNames[] = {
    {"String", FieldKind::String},     {"Integer", FieldKind::Integer},
    {"DateTime", FieldKind::DateTime}, {"Boolean", FieldKind::Boolean},
    {"Memo", FieldKind::Memo},         {"Blob", FieldKind::Blob},
    {"Float", FieldKind::Float},       {"Currency", FieldKind::Currency},
};
// Kinds of the data-table layer that no schema of the system uses yet.
constexpr const char *LaterKinds[] = {"LargeInt", "AutoInc", "Guid", "WideString",
                                      "WideMemo", "Decimal", "Xml"};

class Parser : KVIdl::TokenReader {
public:
    Parser(const QString &text, const QString &file)
        : TokenReader(text, file, QStringLiteral("{}():;,")) {}

    std::shared_ptr<SchemaDef> Run() {
        FSchema = std::make_shared<SchemaDef>();
        FSchema->FileName = FFile;
        SkipSeparators();
        while (Peek().Kind != Tok::End) {
            Statement();
            EndOfStatement();
        }
        if (FSchema->Name.isEmpty())
            throw Error({FFile, 1}, QStringLiteral("the definition declares no schema"));
        if (FSchema->Tables.isEmpty())
            throw Error({FFile, 1},
                        QStringLiteral("schema %1 declares no table").arg(FSchema->Name));
        return FSchema;
    }

private:
    Token ExpectName(const QString &what) {
        const Token t = Expect(Tok::Ident, what);
        if (IsCppKeyword(t.Text))
            throw Error(PosOf(t),
                        QStringLiteral("'%1' is a C++ keyword and cannot be a name").arg(t.Text));
        return t;
    }
    void ExpectWord(const char *word) {
        if (Peek().Kind != Tok::Ident || Peek().Text != QLatin1String(word))
            Fail(Peek(), QStringLiteral("'%1'").arg(QLatin1String(word)));
        Next();
    }
    void Statement() {
        const Token t = Peek();
        if (t.Kind != Tok::Ident)
            Fail(t, QStringLiteral("a declaration"));
        if (t.Text == QLatin1String("schema"))
            Schema();
        else if (t.Text == QLatin1String("option"))
            Option();
        else if (FSchema->Name.isEmpty())
            throw Error(PosOf(t), QStringLiteral("'schema' must come before '%1'").arg(t.Text));
        else if (t.Text == QLatin1String("table"))
            Table();
        else
            throw Error(PosOf(t), QStringLiteral("unknown declaration '%1'").arg(t.Text));
    }

    void Schema() {
        const Token kw = Next();
        if (!FSchema->Name.isEmpty())
            throw Error(PosOf(kw), QStringLiteral("the schema is already declared"));
        const Token name = ExpectName(QStringLiteral("a schema name"));
        if (name.Text != QFileInfo(FFile).completeBaseName())
            throw Error(PosOf(name),
                        QStringLiteral("schema %1 must be declared in a file named %1.kvschema")
                            .arg(name.Text));
        FSchema->Name = name.Text;
    }

    void Option() {
        Next();
        const Token name = Expect(Tok::Ident, QStringLiteral("an option name"));
        if (name.Text != QLatin1String("export"))
            throw Error(PosOf(name), QStringLiteral("unknown option '%1'").arg(name.Text));
        FSchema->ExportMacro = ExpectName(QStringLiteral("an export macro")).Text;
        FSchema->ExportHeader =
            Expect(Tok::String, QStringLiteral("the header of the export macro")).Text;
    }

    void Table() {
        const Token kw = Next();
        TableDef table;
        table.Pos = PosOf(kw);
        const Token name = ExpectName(QStringLiteral("a table name"));
        table.Name = name.Text;
        table.InterfaceID = Expect(Tok::Guid, QStringLiteral("the interface ID")).Text;
        ExpectWord("registration");
        const Token rid = Expect(Tok::Guid, QStringLiteral("the registration ID"));
        table.RegistrationID = rid.Text;
        if (table.RegistrationID == table.InterfaceID)
            throw Error(PosOf(rid),
                        QStringLiteral("table %1: the registration ID must differ from the "
                                       "interface ID")
                            .arg(table.Name));
        for (const TableDef &other : FSchema->Tables) {
            if (other.Name == table.Name)
                throw Error(PosOf(name), QStringLiteral("table %1 is already declared on line %2")
                                             .arg(table.Name)
                                             .arg(other.Pos.Line));
            for (const QString &id : {table.InterfaceID, table.RegistrationID})
                if (id == other.InterfaceID || id == other.RegistrationID)
                    throw Error(PosOf(name), QStringLiteral("table %1: the ID %2 is already used "
                                                            "by table %3")
                                                 .arg(table.Name, id, other.Name));
        }
        while (Peek().Kind == Tok::Newline)
            Next();
        ExpectPunct("{");
        for (;;) {
            SkipSeparators();
            if (AcceptPunct("}"))
                break;
            Fields(table);
            if (!IsPunct("}"))
                EndOfStatement();
        }
        if (table.Fields.isEmpty())
            throw Error(table.Pos, QStringLiteral("table %1 has no fields").arg(table.Name));
        FSchema->Tables.append(table);
    }

    // "NAME: Kind", "A, B: Kind", "NAME: String(50)".
    void Fields(TableDef &table) {
        QList<Token> names{ExpectName(QStringLiteral("a field name"))};
        while (AcceptPunct(","))
            names.append(ExpectName(QStringLiteral("a field name")));
        ExpectPunct(":");
        const Token kindToken = Expect(Tok::Ident, QStringLiteral("a field kind"));
        FieldKind kind = FieldKind::String;
        bool known = false;
        for (const KindName &k : KindNames)
            if (kindToken.Text.compare(QLatin1String(k.Name), Qt::CaseInsensitive) == 0) {
                kind = k.Kind;
                known = true;
            }
        if (!known) {
            for (const char *later : LaterKinds)
                if (kindToken.Text.compare(QLatin1String(later), Qt::CaseInsensitive) == 0)
                    throw Error(PosOf(kindToken),
                                QStringLiteral("field kind %1 is not supported on this system "
                                               "yet")
                                    .arg(kindToken.Text));
            throw Error(PosOf(kindToken),
                        QStringLiteral("unknown field kind '%1'").arg(kindToken.Text));
        }
        int size = 0;
        if (AcceptPunct("(")) {
            const Token number = Expect(Tok::Number, QStringLiteral("the size in characters"));
            if (kind != FieldKind::String)
                throw Error(PosOf(number), QStringLiteral("only a String field has a size"));
            bool ok = false;
            size = number.Text.toInt(&ok);
            if (!ok || size <= 0)
                throw Error(PosOf(number), QStringLiteral("a size must be a positive number"));
            ExpectPunct(")");
        }
        // Marks: "key", "untyped" (delivered, reached by name), "calculated" (the client's own).
        bool key = false, typed = true, calculated = false;
        while (Peek().Kind == Tok::Ident) {
            const Token mark = Next();
            if (mark.Text == QLatin1String("key"))
                key = true;
            else if (mark.Text == QLatin1String("untyped"))
                typed = false;
            else if (mark.Text == QLatin1String("calculated"))
                typed = false, calculated = true;
            else
                throw Error(PosOf(mark), QStringLiteral("unknown field mark '%1'").arg(mark.Text));
            if (key && calculated)
                throw Error(PosOf(mark), QStringLiteral("a calculated field cannot be in the key"));
        }
        for (const Token &n : names) {
            for (const FieldDef &f : table.Fields)
                if (f.Name.compare(n.Text, Qt::CaseInsensitive) == 0)
                    throw Error(PosOf(n), QStringLiteral("table %1: field %2 is already declared "
                                                         "on line %3")
                                              .arg(table.Name, n.Text)
                                              .arg(f.Pos.Line));
            // The accessors count positions: typed fields first, then the other delivered ones,
            // then what the client calculates.
            if (!table.Fields.isEmpty()) {
                const FieldDef &last = table.Fields.last();
                if (typed && !last.Typed)
                    throw Error(PosOf(n), QStringLiteral("table %1: typed field %2 must come "
                                                         "before the untyped ones")
                                              .arg(table.Name, n.Text));
                if (!calculated && last.Calculated)
                    throw Error(PosOf(n), QStringLiteral("table %1: delivered field %2 must "
                                                         "come before the calculated ones")
                                              .arg(table.Name, n.Text));
            }
            table.Fields.append(FieldDef{n.Text, kind, size, key, typed, calculated, PosOf(n)});
        }
    }

    std::shared_ptr<SchemaDef> FSchema;
};

// ---- writing

using KVIdl::Code;

bool HasValueSetter(FieldKind kind) {
    return kind != FieldKind::Memo && kind != FieldKind::Blob;
}

QString ValueType(FieldKind kind) {
    switch (kind) {
    case FieldKind::String:
        return QStringLiteral("QString");
    case FieldKind::Integer:
        return QStringLiteral("qint32");
    case FieldKind::DateTime:
        return QStringLiteral("TDateTime");
    case FieldKind::Boolean:
        return QStringLiteral("bool");
    case FieldKind::Memo:
        return QStringLiteral("TInterfacePtr<IROStrings>");
    case FieldKind::Blob:
        return QStringLiteral("TInterfacePtr<IROStream>");
    case FieldKind::Float:
        return QStringLiteral("double");
    case FieldKind::Currency:
        return QStringLiteral("Currency");
    }
    return QString();
}

QString ParamType(FieldKind kind) {
    return kind == FieldKind::String ? QStringLiteral("const QString &")
                                     : QStringLiteral("const %1 ").arg(ValueType(kind));
}

// The field accessor of a simple kind.
QString Accessor(FieldKind kind) {
    switch (kind) {
    case FieldKind::String:
        return QStringLiteral("AsString");
    case FieldKind::Integer:
        return QStringLiteral("AsInteger");
    case FieldKind::DateTime:
        return QStringLiteral("AsDateTime");
    case FieldKind::Float:
        return QStringLiteral("AsFloat");
    case FieldKind::Currency:
        return QStringLiteral("AsCurrency");
    default:
        return QStringLiteral("AsBoolean");
    }
}

QString DataType(FieldKind kind) {
    switch (kind) {
    case FieldKind::String:
        return QStringLiteral("datString");
    case FieldKind::Integer:
        return QStringLiteral("datInteger");
    case FieldKind::DateTime:
        return QStringLiteral("datDateTime");
    case FieldKind::Boolean:
        return QStringLiteral("datBoolean");
    case FieldKind::Memo:
        return QStringLiteral("datMemo");
    case FieldKind::Blob:
        return QStringLiteral("datBlob");
    case FieldKind::Float:
        return QStringLiteral("datFloat");
    case FieldKind::Currency:
        return QStringLiteral("datCurrency");
    }
    return QString();
}

QList<FieldDef> TypedFields(const TableDef &t) {
    QList<FieldDef> typed;
    for (const FieldDef &f : t.Fields)
        if (f.Typed)
            typed.append(f);
    return typed;
}

class Generator {
public:
    Generator(const SchemaDef &schema, const QString &headerName)
        : D(schema)
        , FHeaderName(headerName)
        , FExport(schema.ExportMacro.isEmpty() ? QString()
                                               : schema.ExportMacro + QLatin1Char(' ')) {}

    KVIdl::GeneratedUnit Run() {
        Header();
        Source();
        return {H.Text(), S.Text()};
    }

private:
    QString Rules(const TableDef &t) const {
        return QStringLiteral("T%1DataTableRules").arg(t.Name);
    }

    void Header() {
        H(QStringLiteral("// Generated by KVContractGen from %1: do not edit.")
              .arg(QFileInfo(D.FileName).fileName()));
        H(QStringLiteral("#pragma once"));
        H();
        if (!D.ExportHeader.isEmpty())
            H(QStringLiteral("#include \"%1\"").arg(D.ExportHeader));
        H(QStringLiteral("#include \"DA/DADataTableRules.h\""));
        H(QStringLiteral("#include \"DA/DATypes.h\""));
        H(QStringLiteral("#include \"DA/ROStreams.h\""));
        H(QStringLiteral("#include \"RTL/Currency.h\""));
        H(QStringLiteral("#include \"RTL/DateTime.h\""));
        H(QStringLiteral("#include \"RTL/Interfaces.h\""));
        H();
        H(QStringLiteral("#include <QString>"));
        H();
        H(QStringLiteral("class TDADataTable;"));
        H(QStringLiteral("class TObject;"));
        H();
        H(QStringLiteral("// Table names repeat across schemas, so each schema is a namespace."));
        H(QStringLiteral("namespace %1 {").arg(D.Name));
        H();
        for (const TableDef &t : D.Tables)
            H(QStringLiteral("inline constexpr char RID_%1[] = \"%2\";")
                  .arg(t.Name, t.RegistrationID));
        H();
        for (const TableDef &t : D.Tables)
            HeaderLayout(t);
        for (const TableDef &t : D.Tables)
            HeaderTable(t);
        H(QStringLiteral("} // namespace %1").arg(D.Name));
    }

    // The table's fields in its order, for a server that declares it and a window that makes
    // its fields (DACreateSchemaFields).
    void HeaderLayout(const TableDef &t) {
        H(QStringLiteral("inline constexpr TDASchemaField %1Fields[] = {").arg(t.Name));
        H.In();
        for (const FieldDef &f : t.Fields)
            H(QStringLiteral("{\"%1\", TDADataType::%2, %3, %4, %5},")
                  .arg(f.Name, DataType(f.Kind))
                  .arg(f.Size)
                  .arg(f.Key ? QStringLiteral("true") : QStringLiteral("false"),
                       f.Calculated ? QStringLiteral("true") : QStringLiteral("false")));
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    void HeaderTable(const TableDef &t) {
        H(QStringLiteral("class %1I%2 : public virtual IDAStronglyTypedDataTable {")
              .arg(FExport, t.Name));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("KV_INTERFACE_ID(\"%1\")").arg(t.InterfaceID));
        H();
        for (const FieldDef &f : TypedFields(t)) {
            H(QStringLiteral("virtual %1 Get%2Value() = 0;").arg(ValueType(f.Kind), f.Name));
            if (HasValueSetter(f.Kind))
                H(QStringLiteral("virtual void Set%1Value(%2aValue) = 0;")
                      .arg(f.Name, ParamType(f.Kind)));
            H(QStringLiteral("virtual bool Get%1IsNull() = 0;").arg(f.Name));
            H(QStringLiteral("virtual void Set%1IsNull(const bool aValue) = 0;").arg(f.Name));
        }
        H.Out();
        H();
        H(QStringLiteral("protected:"));
        H(QStringLiteral("    ~I%1() override;").arg(t.Name));
        H(QStringLiteral("};"));
        H();
        const QString rules = Rules(t);
        H(QStringLiteral("class %1%2 : public TDADataTableRules, public I%3 {")
              .arg(FExport, rules, t.Name));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("explicit %1(TDADataTable *aDataTable);").arg(rules));
        H(QStringLiteral("~%1() override;").arg(rules));
        H();
        H(QStringLiteral("HRESULT QueryInterface(const TGUID &iid, void **obj) override;"));
        H();
        for (const FieldDef &f : TypedFields(t)) {
            H(QStringLiteral("%1 Get%2Value() override;").arg(ValueType(f.Kind), f.Name));
            if (HasValueSetter(f.Kind))
                H(QStringLiteral("void Set%1Value(%2aValue) override;")
                      .arg(f.Name, ParamType(f.Kind)));
            H(QStringLiteral("bool Get%1IsNull() override;").arg(f.Name));
            H(QStringLiteral("void Set%1IsNull(const bool aValue) override;").arg(f.Name));
        }
        H.Out();
        bool members = false;
        for (const FieldDef &f : TypedFields(t))
            members = members || !HasValueSetter(f.Kind);
        if (members) {
            H();
            H(QStringLiteral("protected:"));
            H.In();
            for (const FieldDef &f : TypedFields(t))
                if (!HasValueSetter(f.Kind))
                    H(QStringLiteral("void %1_OnChange(TObject *Sender);").arg(f.Name));
            H.Out();
            H();
            H(QStringLiteral("private:"));
            H.In();
            for (const FieldDef &f : TypedFields(t))
                if (!HasValueSetter(f.Kind))
                    H(QStringLiteral("%1 f_%2;").arg(ValueType(f.Kind), f.Name));
            H.Out();
        }
        H(QStringLiteral("};"));
        H();
    }

    void Source() {
        S(QStringLiteral("// Generated by KVContractGen from %1: do not edit.")
              .arg(QFileInfo(D.FileName).fileName()));
        S(QStringLiteral("#include \"%1\"").arg(FHeaderName));
        S();
        S(QStringLiteral("#include \"DA/DADataTable.h\""));
        S(QStringLiteral("#include \"RTL/Variants.h\""));
        S();
        S(QStringLiteral("namespace %1 {").arg(D.Name));
        S();
        for (const TableDef &t : D.Tables)
            SourceTable(t);
        SourceRegistrar();
        S(QStringLiteral("} // namespace %1").arg(D.Name));
    }

    void SourceTable(const TableDef &t) {
        const QString rules = Rules(t);
        S(QStringLiteral("I%1::~I%1() = default;").arg(t.Name));
        S();
        S(QStringLiteral("%1::%1(TDADataTable *aDataTable)").arg(rules));
        S(QStringLiteral("    : TDADataTableRules(aDataTable) {"));
        S.In();
        for (const FieldDef &f : TypedFields(t)) {
            if (f.Kind == FieldKind::Memo)
                S(QStringLiteral("f_%1 = NewMemoStrings([this](TObject *Sender) { "
                                 "%1_OnChange(Sender); });")
                      .arg(f.Name));
            else if (f.Kind == FieldKind::Blob)
                S(QStringLiteral("f_%1 = NewBlobStream([this](TObject *Sender) { "
                                 "%1_OnChange(Sender); });")
                      .arg(f.Name));
        }
        S.Out();
        S(QStringLiteral("}"));
        S();
        S(QStringLiteral("%1::~%1() = default;").arg(rules));
        S();
        S(QStringLiteral("HRESULT %1::QueryInterface(const TGUID &iid, void **obj) {").arg(rules));
        S(QStringLiteral("    if (QueryInterfaceOf<I%1>(this, iid, obj))").arg(t.Name));
        S(QStringLiteral("        return S_OK;"));
        S(QStringLiteral("    return TDADataTableRules::QueryInterface(iid, obj);"));
        S(QStringLiteral("}"));
        S();
        const QList<FieldDef> typed = TypedFields(t);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            const FieldDef &f = typed[i];
            const QString pos = QString::number(i);
            const QString type = ValueType(f.Kind);
            S(QStringLiteral("%1 %2::Get%3Value() {").arg(type, rules, f.Name));
            if (f.Kind == FieldKind::Memo) {
                S(QStringLiteral("    ReadMemo(%1, *f_%2);").arg(pos, f.Name));
                S(QStringLiteral("    return f_%1;").arg(f.Name));
            } else if (f.Kind == FieldKind::Blob) {
                S(QStringLiteral("    ReadBlob(%1, *f_%2);").arg(pos, f.Name));
                S(QStringLiteral("    return f_%1;").arg(f.Name));
            } else {
                S(QStringLiteral("    return FieldAt(%1).%2();").arg(pos, Accessor(f.Kind)));
            }
            S(QStringLiteral("}"));
            S();
            if (HasValueSetter(f.Kind)) {
                S(QStringLiteral("void %1::Set%2Value(%3aValue) {")
                      .arg(rules, f.Name, ParamType(f.Kind)));
                S(QStringLiteral("    FieldAt(%1).Set%2(aValue);").arg(pos, Accessor(f.Kind)));
                S(QStringLiteral("}"));
                S();
            }
            S(QStringLiteral("bool %1::Get%2IsNull() {").arg(rules, f.Name));
            S(QStringLiteral("    return FieldAt(%1).IsNull();").arg(pos));
            S(QStringLiteral("}"));
            S();
            S(QStringLiteral("void %1::Set%2IsNull(const bool aValue) {").arg(rules, f.Name));
            S(QStringLiteral("    if (aValue)"));
            S(QStringLiteral("        ClearFieldAt(%1);").arg(pos));
            S(QStringLiteral("}"));
            S();
            if (!HasValueSetter(f.Kind)) {
                S(QStringLiteral("void %1::%2_OnChange(TObject *) {").arg(rules, f.Name));
                S(QStringLiteral("    %1(%2, *f_%3);")
                      .arg(f.Kind == FieldKind::Memo ? QStringLiteral("MemoChanged")
                                                     : QStringLiteral("BlobChanged"),
                           pos, f.Name));
                S(QStringLiteral("}"));
                S();
            }
        }
    }

    void SourceRegistrar() {
        const QString reg = QStringLiteral("T%1Registrar").arg(D.Name);
        S(QStringLiteral("namespace {"));
        S();
        S(QStringLiteral("// Registers the tables' rules while the library is loaded, in "
                         "declaration order."));
        S(QStringLiteral("class %1 {").arg(reg));
        S(QStringLiteral("public:"));
        S.In();
        S(QStringLiteral("%1() {").arg(reg));
        for (const TableDef &t : D.Tables)
            S(QStringLiteral(
                  "    RegisterDataTableRules(QLatin1String(RID_%1), &NewDataTableRules<%2>);")
                  .arg(t.Name, Rules(t)));
        S(QStringLiteral("}"));
        S(QStringLiteral("~%1() {").arg(reg));
        for (const TableDef &t : D.Tables)
            S(QStringLiteral("    UnregisterDataTableRules(QLatin1String(RID_%1), "
                             "&NewDataTableRules<%2>);")
                  .arg(t.Name, Rules(t)));
        S(QStringLiteral("}"));
        S(QStringLiteral("%1(const %1 &) = delete;").arg(reg));
        S(QStringLiteral("%1 &operator=(const %1 &) = delete;").arg(reg));
        S.Out();
        S(QStringLiteral("};"));
        S();
        S(QStringLiteral("const %1 %2Registrar;").arg(reg, D.Name));
        S();
        S(QStringLiteral("} // namespace"));
        S();
    }

    const SchemaDef &D;
    QString FHeaderName;
    QString FExport;
    Code H;
    Code S;
};

} // namespace

bool IsSchemaFile(const QString &fileName) {
    return fileName.endsWith(QLatin1String(".kvschema"), Qt::CaseInsensitive);
}

std::shared_ptr<const SchemaDef> ParseText(const QString &text, const QString &fileName) {
    return Parser(text, QFileInfo(fileName).absoluteFilePath()).Run();
}

std::shared_ptr<const SchemaDef> ParseFile(const QString &fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Error({fileName, 0},
                    QStringLiteral("cannot read %1: %2").arg(fileName, f.errorString()));
    return ParseText(QString::fromUtf8(f.readAll()), fileName);
}

KVIdl::GeneratedUnit Generate(const SchemaDef &schema, const QString &headerName) {
    return Generator(schema, headerName).Run();
}

} // namespace KVSchema
