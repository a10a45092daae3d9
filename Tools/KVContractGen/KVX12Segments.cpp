#include "KVX12Segments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace KVX12Segments {

namespace {

[[noreturn]] void Fail(const QString &file, int line, const QString &message) {
    throw KVIdl::Error(KVIdl::SourcePos{file, line}, message);
}

bool IsPictureNote(const QString &word) {
    static const QRegularExpression picture(QStringLiteral("^[S9V0-9()]*\\([0-9]+\\)[S9V0-9()]*$"));
    return picture.match(word).hasMatch();
}

QString CString(const QString &text) {
    QString r = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r + QLatin1Char('"');
}

QString KindName(const ElementDef &e) {
    if (e.Kind == QLatin1String("money"))
        return QStringLiteral("X12Money");
    if (e.Kind == QLatin1String("range"))
        return QStringLiteral("X12Range");
    if (e.Kind == QLatin1String("component"))
        return QStringLiteral("X12ByComponent");
    if (e.Kind == QLatin1String("repetition"))
        return QStringLiteral("X12ByRepetition");
    return QStringLiteral("X12Plain");
}

QString FormatName(const QString &format) {
    if (format == QLatin1String("date"))
        return QStringLiteral("X12DateLong");
    if (format == QLatin1String("shortdate"))
        return QStringLiteral("X12DateShort");
    if (format == QLatin1String("time"))
        return QStringLiteral("X12Time");
    return QStringLiteral("X12NoFormat");
}

QString CharsName(const QString &chars) {
    return chars.isEmpty() ? QStringLiteral("X12AnyChars") : QStringLiteral("X12") + chars;
}

bool IsComposite(const ElementDef &e) {
    return e.Kind == QLatin1String("component") || e.Kind == QLatin1String("repetition");
}

} // namespace

bool IsSegmentFile(const QString &fileName) {
    return fileName.endsWith(QLatin1String(".kvx12"), Qt::CaseInsensitive) || IsHL7File(fileName);
}

bool IsHL7File(const QString &fileName) {
    return fileName.endsWith(QLatin1String(".kvhl7"), Qt::CaseInsensitive);
}

QString MemberName(const QString &elementName) {
    static const QRegularExpression separators(QStringLiteral("[\\s/\\-]+"));
    // A note in parentheses ("(3rd position of TOB)") goes; a parenthesised abbreviation
    // ("(DFI)") is a word of the name.
    static const QRegularExpression note(QStringLiteral("\\([^()]*\\s[^()]*\\)"));
    QString name = elementName;
    name.remove(note);
    QString result;
    for (QString word : name.split(separators, Qt::SkipEmptyParts)) {
        if (IsPictureNote(word))
            continue;
        word.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        if (word.isEmpty())
            continue;
        result += word.at(0).toUpper() + word.mid(1);
    }
    return result;
}

namespace {

ElementDef ParseElement(const QStringList &cols, int first, bool hl7, const QString &fileName,
                        int lineNo) {
    ElementDef e;
    e.Line = lineNo;
    const QStringList place = cols.at(first).split(QLatin1Char('.'));
    bool ok = false;
    e.Position = place.at(0).toInt(&ok);
    if (ok && place.size() == 2)
        e.Component = place.at(1).toInt(&ok);
    if (!ok || place.size() > 2)
        Fail(fileName, lineNo, QStringLiteral("bad position"));
    e.Name = cols.at(first + 1);
    for (int c = first + 2; c < cols.size(); ++c) {
        const QString mark = cols.at(c);
        static const QRegularExpression length(QStringLiteral("^(\\d+)-(\\d+)$"));
        const auto m = length.match(mark);
        if (m.hasMatch()) {
            e.MinLength = m.captured(1).toInt();
            e.MaxLength = m.captured(2).toInt();
        } else if (mark == QLatin1String("money") || mark == QLatin1String("range")) {
            e.Kind = mark;
        } else if (mark == QLatin1String("date") || mark == QLatin1String("shortdate") ||
                   mark == QLatin1String("time") || (hl7 && mark == QLatin1String("datetime"))) {
            e.Format = mark;
        } else if (mark == QLatin1String("AlphaSD") || mark == QLatin1String("AlphaNumSD") ||
                   mark == QLatin1String("AlphaNum")) {
            e.Chars = mark;
        } else if (mark.startsWith(QLatin1String("currency="))) {
            e.Currency = mark.mid(9);
        } else if (mark.startsWith(QLatin1String("member="))) {
            e.Member = mark.mid(7);
        } else if (mark == QLatin1String("composite=component")) {
            e.Kind = QStringLiteral("component");
        } else if (mark == QLatin1String("composite=repetition")) {
            e.Kind = QStringLiteral("repetition");
        } else if (mark.startsWith(QLatin1String("class="))) {
            e.CompositeClass = mark.mid(6);
        } else {
            Fail(fileName, lineNo, QStringLiteral("unknown mark '%1'").arg(mark));
        }
    }
    if (e.MinLength > e.MaxLength)
        Fail(fileName, lineNo, QStringLiteral("minimum length above the maximum"));
    if (IsComposite(e) == e.CompositeClass.isEmpty())
        Fail(fileName, lineNo, QStringLiteral("a composite needs a class, and only a composite"));
    if (e.Member.isEmpty())
        e.Member = MemberName(e.Name);
    if (e.Member.isEmpty())
        Fail(fileName, lineNo, QStringLiteral("the name gives no member"));
    return e;
}

} // namespace

namespace {

// Whether e comes next after what the list holds: elements in order (after, in a changed
// segment), components right after their composite.
bool ComesNext(const QList<ElementDef> &entries, const ElementDef &e, bool changes) {
    int lastPosition = 0, lastComponent = 0;
    bool inComposite = false;
    for (const ElementDef &p : entries) {
        lastPosition = p.Position;
        lastComponent = p.Component;
        inComposite = p.Component ? true : IsComposite(p);
    }
    if (e.Component)
        return inComposite && e.Position == lastPosition && e.Component == lastComponent + 1;
    return changes ? e.Position > lastPosition : e.Position == lastPosition + 1;
}

// The base segment with the changed elements (each with its components) put in place of
// its own; a changed composite that keeps its class and lists no components keeps them.
void ApplyChanges(SegmentDef &base, const SegmentDef &changes, const QSet<QString> &types) {
    QMap<int, QList<ElementDef>> groups;
    for (const ElementDef &e : base.Entries)
        groups[e.Position].append(e);
    QMap<int, QList<ElementDef>> changed;
    for (const ElementDef &e : changes.Entries)
        changed[e.Position].append(e);
    for (auto it = changed.begin(); it != changed.end(); ++it) {
        QList<ElementDef> group = it.value();
        const QList<ElementDef> old = groups.value(it.key());
        // Only a composite nested in the segment's own class keeps them: the record's shared
        // classes declare their own components or none.
        const QString outer = group.first().CompositeClass.section(QLatin1Char('.'), 0, 0);
        if (group.size() == 1 && !old.isEmpty() && IsComposite(group.first()) &&
            old.first().CompositeClass == group.first().CompositeClass && outer.endsWith(base.ID) &&
            !types.contains(group.first().CompositeClass))
            group += old.mid(1);
        groups[it.key()] = group;
    }
    base.Entries.clear();
    for (const QList<ElementDef> &group : groups)
        base.Entries += group;
    base.ElementCount = changes.ElementCount;
    base.Defaults = changes.Defaults;
}

void CheckSegment(const SegmentDef &seg, const QString &fileName) {
    int count = 0;
    QSet<QString> members;
    QSet<QString> components;
    for (const ElementDef &e : seg.Entries) {
        if (e.Component)
            continue;
        ++count;
        if (members.contains(e.Member))
            Fail(fileName, e.Line,
                 QStringLiteral("member %1 is already in %2").arg(e.Member, seg.ID));
        members.insert(e.Member);
    }
    for (const ElementDef &e : seg.Entries) {
        if (!e.Component) {
            components.clear();
            continue;
        }
        if (components.contains(e.Member))
            Fail(fileName, e.Line, QStringLiteral("component member %1 twice").arg(e.Member));
        components.insert(e.Member);
    }
    if (count != seg.ElementCount)
        Fail(fileName, seg.Line,
             QStringLiteral("%1 declares %2 elements but lists %3")
                 .arg(seg.ID)
                 .arg(seg.ElementCount)
                 .arg(count));
}

// "@type <Outer>.<Class> [base=<class>]" opens a type, "@type <Outer>.<Class> n name ..."
// gives its component n.
void ParseTypeLine(SegmentFile &result, const QStringList &cols, const QString &fileName,
                   int lineNo) {
    if (cols.size() < 2 || !cols.at(1).contains(QLatin1Char('.')))
        Fail(fileName, lineNo, QStringLiteral("expected @type <Outer>.<Class>"));
    const QString outer = cols.at(1).section(QLatin1Char('.'), 0, 0);
    const QString cls = cols.at(1).section(QLatin1Char('.'), 1);
    if (cols.size() <= 3) {
        for (const TypeDef &t : result.Types)
            if (t.Class == cls)
                Fail(fileName, lineNo, QStringLiteral("type %1 declared twice").arg(cls));
        TypeDef t;
        t.Line = lineNo;
        t.Outer = outer;
        t.Class = cls;
        if (cols.size() == 3) {
            if (!cols.at(2).startsWith(QLatin1String("base=")))
                Fail(fileName, lineNo, QStringLiteral("unknown mark '%1'").arg(cols.at(2)));
            t.Base = cols.at(2).mid(5);
        }
        result.Types.append(t);
        return;
    }
    if (result.Types.isEmpty() || result.Types.last().Class != cls)
        Fail(fileName, lineNo, QStringLiteral("component outside its type %1").arg(cls));
    TypeDef &t = result.Types.last();
    ElementDef e = ParseElement(cols, 2, true, fileName, lineNo);
    if (e.Component || e.Position != t.Components.size() + 1)
        Fail(fileName, lineNo, QStringLiteral("component out of order"));
    for (const ElementDef &c : t.Components)
        if (c.Member == e.Member)
            Fail(fileName, lineNo, QStringLiteral("component member %1 twice").arg(e.Member));
    t.Components.append(e);
}

} // namespace

SegmentFile ParseText(const QString &text, const QString &fileName) {
    SegmentFile result;
    result.FileName = fileName;
    result.HL7 = IsHL7File(fileName);
    const bool hl7 = result.HL7;
    SegmentFile base;
    bool haveBase = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QSet<QString> ids;
    QSet<QString> changedIDs;
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        QString line = lines.at(n);
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (hl7 && cols.at(0) == QLatin1String("@unit")) {
            if (cols.size() != 3)
                Fail(fileName, lineNo,
                     QStringLiteral("expected @unit <namespace> <message class>"));
            result.Namespace = cols.at(1);
            result.MessageClass = cols.at(2);
            continue;
        }
        if (hl7 && cols.at(0) == QLatin1String("@base")) {
            if (cols.size() != 2 || haveBase || !result.Segments.isEmpty())
                Fail(fileName, lineNo, QStringLiteral("one @base, before the segments"));
            const QString baseName = QFileInfo(fileName).dir().filePath(cols.at(1));
            base = ParseFile(baseName);
            haveBase = true;
            continue;
        }
        if (hl7 && cols.at(0) == QLatin1String("@type")) {
            ParseTypeLine(result, cols, fileName, lineNo);
            continue;
        }
        if (cols.size() < 3)
            Fail(fileName, lineNo, QStringLiteral("expected segment, position and name"));
        const QString id = cols.at(0);
        if (cols.at(1) == QLatin1String("=")) {
            if (ids.contains(id))
                Fail(fileName, lineNo, QStringLiteral("segment %1 declared twice").arg(id));
            ids.insert(id);
            SegmentDef seg;
            seg.Line = lineNo;
            seg.ID = id;
            bool ok = false;
            seg.ElementCount = cols.at(2).toInt(&ok);
            if (!ok || seg.ElementCount <= 0)
                Fail(fileName, lineNo, QStringLiteral("bad element count"));
            seg.Defaults = cols.size() > 3 && cols.at(3) == QLatin1String("defaults");
            for (const SegmentDef &b : base.Segments)
                if (b.ID == id)
                    changedIDs.insert(id);
            result.Segments.append(seg);
            continue;
        }
        if (result.Segments.isEmpty() || result.Segments.last().ID != id)
            Fail(fileName, lineNo, QStringLiteral("element outside its segment %1").arg(id));
        SegmentDef &seg = result.Segments.last();
        ElementDef e = ParseElement(cols, 1, hl7, fileName, lineNo);
        if (!ComesNext(seg.Entries, e, changedIDs.contains(id)))
            Fail(fileName, lineNo, QStringLiteral("element out of order"));
        seg.Entries.append(e);
    }
    if (hl7 && result.Namespace.isEmpty())
        Fail(fileName, 1, QStringLiteral("an HL7 file names its @unit"));
    if (haveBase) {
        // The base's segments in its order, changed where this file lists them; new ones after.
        QSet<QString> types;
        for (const TypeDef &t : base.Types + result.Types)
            types.insert(t.Outer + QLatin1Char('.') + t.Class);
        QList<SegmentDef> merged = base.Segments;
        for (const SegmentDef &seg : result.Segments) {
            if (!changedIDs.contains(seg.ID)) {
                merged.append(seg);
                continue;
            }
            for (SegmentDef &b : merged)
                if (b.ID == seg.ID)
                    ApplyChanges(b, seg, types);
        }
        result.Segments = merged;
        result.Types = base.Types + result.Types;
    }
    for (const SegmentDef &seg : result.Segments)
        CheckSegment(seg, fileName);
    return result;
}

SegmentFile ParseFile(const QString &fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        Fail(fileName, 0, QStringLiteral("cannot read the file"));
    return ParseText(QString::fromUtf8(f.readAll()), fileName);
}

namespace {

// A segment class's element accessors and its protected declarations, to the class's end.
template <class F> QString SegmentMembers(const SegmentDef &seg, F classOf) {
    QString h;
    for (const ElementDef &e : seg.Entries) {
        if (e.Component)
            continue;
        if (IsComposite(e))
            h +=
                QStringLiteral("    %1 *%2() const { return static_cast<%1 *>(ClaimField(%3)); }\n")
                    .arg(classOf(e.CompositeClass), e.Member)
                    .arg(e.Position);
        else
            h += QStringLiteral("    TClaimField *%1() const { return ClaimField(%2); }\n")
                     .arg(e.Member)
                     .arg(e.Position);
    }
    h += QStringLiteral("\nprotected:\n    void DefineFields() override;\n");
    if (seg.Defaults)
        h += QStringLiteral("    void SetDefaultValues() override;\n");
    return h + QStringLiteral("};\n\n");
}

KVIdl::GeneratedUnit GenerateX12(const SegmentFile &file, const QString &headerName) {
    QString h, s;
    h += QStringLiteral("// Generated by KVContractGen from the segment definitions. Do not edit.\n"
                        "#pragma once\n\n#include \"EDI/uANSIX12v5010File.h\"\n\n");
    s += QStringLiteral("// Generated by KVContractGen from the segment definitions. Do not edit.\n"
                        "#include \"%1\"\n\nnamespace {\n\n")
             .arg(headerName);
    QStringList registry;
    for (const SegmentDef &seg : file.Segments) {
        const QString cls = QStringLiteral("TX12v5010") + seg.ID;
        h += QStringLiteral("class KVCORE_EXPORT %1 : public TANSIX12v5010Record {\npublic:\n")
                 .arg(cls);
        // Composite classes, once each, with their first composite's component names.
        QSet<QString> declared;
        for (int i = 0; i < seg.Entries.size(); ++i) {
            const ElementDef &e = seg.Entries.at(i);
            if (!IsComposite(e) || declared.contains(e.CompositeClass))
                continue;
            declared.insert(e.CompositeClass);
            h += QStringLiteral("    class %1 : public TANSIX12v5010Field {\n    public:\n"
                                "        using TANSIX12v5010Field::TANSIX12v5010Field;\n")
                     .arg(e.CompositeClass);
            if (e.Kind == QLatin1String("repetition")) {
                int reps = 0;
                for (int j = i + 1; j < seg.Entries.size() && seg.Entries.at(j).Component; ++j)
                    ++reps;
                h += QStringLiteral("        static constexpr int MaxRepitions = %1;\n").arg(reps);
            }
            for (int j = i + 1; j < seg.Entries.size() && seg.Entries.at(j).Component; ++j) {
                const ElementDef &c = seg.Entries.at(j);
                h += QStringLiteral(
                         "        TClaimField *%1() const { return SubClaimField(%2); }\n")
                         .arg(c.Member)
                         .arg(c.Component - 1);
            }
            h += QStringLiteral("    };\n");
        }
        h +=
            QStringLiteral(
                "    ZOLT_RECORD_ID(\"%1\")\n    using TANSIX12v5010Record::TANSIX12v5010Record;\n")
                .arg(seg.ID);
        h += SegmentMembers(seg, [](const QString &c) { return c; });

        s += QStringLiteral("const TX12v5010ElementDef %1Elements[] = {\n").arg(seg.ID);
        for (int i = 0; i < seg.Entries.size(); ++i) {
            const ElementDef &e = seg.Entries.at(i);
            int components = 0;
            if (IsComposite(e))
                for (int j = i + 1; j < seg.Entries.size() && seg.Entries.at(j).Component; ++j)
                    ++components;
            int minLength = e.MinLength, maxLength = e.MaxLength;
            if (IsComposite(e)) {
                // A composite holds its components and the separators between them.
                minLength = 0;
                maxLength = components - 1;
                for (int j = i + 1; j <= i + components; ++j)
                    maxLength += seg.Entries.at(j).MaxLength;
            }
            s +=
                QStringLiteral("    {%1, %2, %3, %4, %5, %6, %7, %8, %9},\n")
                    .arg(CString(e.Name))
                    .arg(minLength)
                    .arg(maxLength)
                    .arg(KindName(e), FormatName(e.Format), CharsName(e.Chars),
                         e.Currency.isEmpty() ? QStringLiteral("nullptr") : CString(e.Currency))
                    .arg(components)
                    .arg(IsComposite(e)
                             ? QStringLiteral("&ClaimFieldClass<%1::%2>").arg(cls, e.CompositeClass)
                             : QStringLiteral("nullptr"));
        }
        s += QStringLiteral("};\n\n");
        registry << QStringLiteral("    {\"%1\", %2, %3Elements, int(std::size(%3Elements)), "
                                   "&RecordWithIDClass<%4>},\n")
                        .arg(seg.ID)
                        .arg(seg.ElementCount)
                        .arg(seg.ID, cls);
    }
    s += QStringLiteral("} // namespace\n\n");
    for (const SegmentDef &seg : file.Segments) {
        s += QStringLiteral("void TX12v5010%1::DefineFields() {\n    DefineElements(%1Elements, "
                            "int(std::size(%1Elements)));\n}\n\n")
                 .arg(seg.ID);
    }
    s += QStringLiteral("const TX12v5010SegmentDef X12v5010SegmentDefs[] = {\n") +
         registry.join(QString()) +
         QStringLiteral(
             "};\nconst int X12v5010SegmentDefCount = int(std::size(X12v5010SegmentDefs));\n");
    h += QStringLiteral("// Every segment of the library, for lookups by ID and for checks.\n"
                        "KVCORE_EXPORT extern const TX12v5010SegmentDef X12v5010SegmentDefs[];\n"
                        "KVCORE_EXPORT extern const int X12v5010SegmentDefCount;\n");
    return KVIdl::GeneratedUnit{h, s};
}

QString CppClass(const QString &dotted) {
    return QString(dotted).replace(QLatin1Char('.'), QStringLiteral("::"));
}

QString HL7FormatName(const QString &format) {
    if (format == QLatin1String("date"))
        return QStringLiteral("HL7Date");
    if (format == QLatin1String("datetime"))
        return QStringLiteral("HL7DateTime");
    return QStringLiteral("HL7NoFormat");
}

// One table row; a composite names its class's factory and counts the components after it.
QString HL7Row(const ElementDef &e, int components) {
    return QStringLiteral("    {%1, %2, %3, %4, %5, %6},\n")
        .arg(CString(e.Name))
        .arg(e.MinLength)
        .arg(e.MaxLength)
        .arg(HL7FormatName(e.Format))
        .arg(components)
        .arg(IsComposite(e) ? QStringLiteral("&ClaimFieldClass<%1>").arg(CppClass(e.CompositeClass))
                            : QStringLiteral("nullptr"));
}

QString HL7TypeClass(const TypeDef &t, const QString &indent) {
    QString h =
        QStringLiteral("%1class KVCORE_EXPORT %2 : public %3 {\n%1public:\n"
                       "%1    using %3::%3;\n")
            .arg(indent, t.Class, t.Base.isEmpty() ? QStringLiteral("TZOLTHL7Field") : t.Base);
    for (int i = 0; i < t.Components.size(); ++i)
        h += QStringLiteral("%1    TClaimField *%2() const { return SubClaimField(%3); }\n")
                 .arg(indent, t.Components.at(i).Member)
                 .arg(i);
    return h + QStringLiteral("\n%1protected:\n%1    void DefineSubFields() override;\n%1};\n")
                   .arg(indent);
}

// Composite classes nested in Outer that are no type: they declare no components of their own.
QStringList PlainComposites(const SegmentFile &file, const QString &outer) {
    QSet<QString> types;
    for (const TypeDef &t : file.Types)
        types.insert(t.Outer + QLatin1Char('.') + t.Class);
    QStringList result;
    auto note = [&](const ElementDef &e) {
        if (IsComposite(e) && e.CompositeClass.section(QLatin1Char('.'), 0, 0) == outer &&
            !types.contains(e.CompositeClass) &&
            !result.contains(e.CompositeClass.section(QLatin1Char('.'), 1)))
            result << e.CompositeClass.section(QLatin1Char('.'), 1);
    };
    for (const SegmentDef &seg : file.Segments)
        for (const ElementDef &e : seg.Entries)
            note(e);
    for (const TypeDef &t : file.Types)
        for (const ElementDef &e : t.Components)
            note(e);
    return result;
}

QString PlainClass(const QString &cls, const QString &indent) {
    return QStringLiteral("%1class KVCORE_EXPORT %2 : public TZOLTHL7Field {\n%1public:\n"
                          "%1    using TZOLTHL7Field::TZOLTHL7Field;\n%1};\n")
        .arg(indent, cls);
}

// Rows of a list of elements, each composite followed by its components.
QString HL7Rows(const QList<ElementDef> &entries) {
    QString s;
    for (int i = 0; i < entries.size(); ++i) {
        const ElementDef &e = entries.at(i);
        int components = 0;
        if (!e.Component && IsComposite(e))
            for (int j = i + 1; j < entries.size() && entries.at(j).Component; ++j)
                ++components;
        s += HL7Row(e, components);
    }
    return s;
}

KVIdl::GeneratedUnit GenerateHL7(const SegmentFile &file, const QString &headerName) {
    const QString record = QStringLiteral("THL7Record");
    QString h, s;
    h += QStringLiteral("// Generated by KVContractGen from the segment definitions. Do not edit.\n"
                        "#pragma once\n\n#include \"EDI/ZOLT.HL7.File.h\"\n\nclass %1;\n\n"
                        "namespace %2 {\n\n")
             .arg(file.MessageClass, file.Namespace);
    h += QStringLiteral("class KVCORE_EXPORT THL7Record : public TZOLTHL7RecordBase {\npublic:\n"
                        "    // EInvalidCast when Owner is not a %1.\n"
                        "    explicit THL7Record(TZOLTFlatFile *Owner);\n"
                        "    ::%1 *TypedOwner() const;\n\n")
             .arg(file.MessageClass);
    for (const QString &cls : PlainComposites(file, record))
        h += PlainClass(cls, QStringLiteral("    "));
    for (const TypeDef &t : file.Types)
        if (t.Outer == record)
            h += HL7TypeClass(t, QStringLiteral("    "));
    h += QStringLiteral("};\n\n");

    s += QStringLiteral("// Generated by KVContractGen from the segment definitions. Do not edit.\n"
                        "#include \"%1\"\n\n#include \"EDI/%2.h\"\n\n#include <iterator>\n\n"
                        "namespace %3 {\n\nnamespace {\n\n")
             .arg(headerName, QString(file.Namespace).replace(QLatin1Char('_'), QLatin1Char('.')),
                  file.Namespace);
    QString defs;
    for (const TypeDef &t : file.Types) {
        s += QStringLiteral("const THL7ElementDef %1Components[] = {\n").arg(t.Class) +
             HL7Rows(t.Components) + QStringLiteral("};\n\n");
        defs +=
            QStringLiteral("void %1::%2::DefineSubFields() {\n    DefineComponents(%2Components, "
                           "int(std::size(%2Components)));\n}\n\n")
                .arg(t.Outer, t.Class);
    }
    QStringList registry;
    for (const SegmentDef &seg : file.Segments) {
        const QString cls = QStringLiteral("THL7") + seg.ID;
        h += QStringLiteral("class KVCORE_EXPORT %1 : public THL7Record {\npublic:\n").arg(cls);
        for (const QString &c : PlainComposites(file, cls))
            h += PlainClass(c, QStringLiteral("    "));
        for (const TypeDef &t : file.Types)
            if (t.Outer == cls)
                h += HL7TypeClass(t, QStringLiteral("    "));
        h += QStringLiteral("    ZOLT_RECORD_ID(\"%1\")\n    using THL7Record::THL7Record;\n")
                 .arg(seg.ID);
        h += SegmentMembers(seg, CppClass);
        s += QStringLiteral("const THL7ElementDef %1Elements[] = {\n").arg(seg.ID) +
             HL7Rows(seg.Entries) + QStringLiteral("};\n\n");
        defs += QStringLiteral("void %1::DefineFields() {\n    DefineElements(%2Elements, "
                               "int(std::size(%2Elements)));\n}\n\n")
                    .arg(cls, seg.ID);
        // The headers' defaults are the message's encoding characters (and MSH its version).
        if (seg.Defaults)
            defs +=
                QStringLiteral("void %1::SetDefaultValues() {\n    THL7Record::SetDefaultValues();"
                               "\n    SetHeaderDefaults();\n}\n\n")
                    .arg(cls);
        registry << QStringLiteral("        RecordWithIDClass<%1>(),\n").arg(cls);
    }
    h += QStringLiteral("// The segment classes in the order the message registers them.\n"
                        "KVCORE_EXPORT void AddSegmentClasses(TZOLTFlatFileRecordWithIDClassList "
                        "&List);\n\n} // namespace %1\n")
             .arg(file.Namespace);
    s += QStringLiteral("} // namespace\n\n");
    s += QStringLiteral(
             "THL7Record::THL7Record(TZOLTFlatFile *Owner) : TZOLTHL7RecordBase(Owner) {\n"
             "    if (!dynamic_cast<::%1 *>(Owner))\n        RaiseHL7InvalidCast();\n}\n\n"
             "::%1 *THL7Record::TypedOwner() const {\n"
             "    return static_cast<::%1 *>(HL7File());\n}\n\n")
             .arg(file.MessageClass);
    s += defs;
    s += QStringLiteral("void AddSegmentClasses(TZOLTFlatFileRecordWithIDClassList &List) {\n"
                        "    for (TZOLTFlatFileRecordWithIDClass RecClass : {\n") +
         registry.join(QString()) +
         QStringLiteral("         })\n        List.push_back(RecClass);\n}\n\n} // namespace %1\n")
             .arg(file.Namespace);
    return KVIdl::GeneratedUnit{h, s};
}

} // namespace

KVIdl::GeneratedUnit Generate(const SegmentFile &file, const QString &headerName) {
    return file.HL7 ? GenerateHL7(file, headerName) : GenerateX12(file, headerName);
}

} // namespace KVX12Segments
