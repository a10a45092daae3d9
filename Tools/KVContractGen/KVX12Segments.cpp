#include "KVX12Segments.h"

#include <QFile>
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
    return fileName.endsWith(QLatin1String(".kvx12"), Qt::CaseInsensitive);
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

SegmentFile ParseText(const QString &text, const QString &fileName) {
    SegmentFile result;
    result.FileName = fileName;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QSet<QString> ids;
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        QString line = lines.at(n);
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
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
            result.Segments.append(seg);
            continue;
        }
        if (result.Segments.isEmpty() || result.Segments.last().ID != id)
            Fail(fileName, lineNo, QStringLiteral("element outside its segment %1").arg(id));
        SegmentDef &seg = result.Segments.last();
        ElementDef e;
        e.Line = lineNo;
        const QStringList place = cols.at(1).split(QLatin1Char('.'));
        bool ok = false;
        e.Position = place.at(0).toInt(&ok);
        if (ok && place.size() == 2)
            e.Component = place.at(1).toInt(&ok);
        if (!ok || place.size() > 2)
            Fail(fileName, lineNo, QStringLiteral("bad position"));
        e.Name = cols.at(2);
        for (int c = 3; c < cols.size(); ++c) {
            const QString mark = cols.at(c);
            static const QRegularExpression length(QStringLiteral("^(\\d+)-(\\d+)$"));
            const auto m = length.match(mark);
            if (m.hasMatch()) {
                e.MinLength = m.captured(1).toInt();
                e.MaxLength = m.captured(2).toInt();
            } else if (mark == QLatin1String("money") || mark == QLatin1String("range")) {
                e.Kind = mark;
            } else if (mark == QLatin1String("date") || mark == QLatin1String("shortdate") ||
                       mark == QLatin1String("time")) {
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
            Fail(fileName, lineNo,
                 QStringLiteral("a composite needs a class, and only a composite"));
        if (e.Member.isEmpty())
            e.Member = MemberName(e.Name);
        if (e.Member.isEmpty())
            Fail(fileName, lineNo, QStringLiteral("the name gives no member"));
        // Elements come in order, components right after their composite.
        int lastPosition = 0, lastComponent = 0;
        bool inComposite = false;
        for (const ElementDef &p : seg.Entries) {
            lastPosition = p.Position;
            lastComponent = p.Component;
            inComposite = p.Component ? true : IsComposite(p);
        }
        const bool next = e.Component == 0 ? e.Position == lastPosition + 1
                                           : inComposite && e.Position == lastPosition &&
                                                 e.Component == lastComponent + 1;
        if (!next)
            Fail(fileName, lineNo, QStringLiteral("element out of order"));
        seg.Entries.append(e);
    }
    for (const SegmentDef &seg : result.Segments) {
        int count = 0;
        QSet<QString> members;
        QString composite;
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
    return result;
}

SegmentFile ParseFile(const QString &fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        Fail(fileName, 0, QStringLiteral("cannot read the file"));
    return ParseText(QString::fromUtf8(f.readAll()), fileName);
}

KVIdl::GeneratedUnit Generate(const SegmentFile &file, const QString &headerName) {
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
        for (const ElementDef &e : seg.Entries) {
            if (e.Component)
                continue;
            if (IsComposite(e))
                h += QStringLiteral(
                         "    %1 *%2() const { return static_cast<%1 *>(ClaimField(%3)); }\n")
                         .arg(e.CompositeClass, e.Member)
                         .arg(e.Position);
            else
                h += QStringLiteral("    TClaimField *%1() const { return ClaimField(%2); }\n")
                         .arg(e.Member)
                         .arg(e.Position);
        }
        h += QStringLiteral("\nprotected:\n    void DefineFields() override;\n");
        if (seg.Defaults)
            h += QStringLiteral("    void SetDefaultValues() override;\n");
        h += QStringLiteral("};\n\n");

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

} // namespace KVX12Segments
