/*
 * Builds HL7 text with TZOLTHL7Writer and checks it against exact bytes and by reading it back.
 * OwnValues reads through TZOLTHL7Reader and PythonValues through an outside script. Both bring a
 * message to the same nested TValues, so two independent readings can be compared with ==. The
 * remaining tests cover separators other than the default, the counts in batch and file trailers,
 * and the calls the writer must refuse with EZOLTHL7WriterError.
 */
#include "EDI/ZOLT.HL7.Writer.h"

#include "HL7PythonValues.h"
#include "QStringPrinting.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// Each segment as the reader hands it out: fields from 0 (the ID), each a list of components,
// each a list of decoded subcomponents, as the first repetition holds them; a header's fields 1
// and 2 as they stand.
using TValues = QList<QList<QList<QStringList>>>;

// QBuffer works on a non-const array it does not own, so the bytes are copied into a local that
// outlives the reader.
TValues OwnValues(const QByteArray &Bytes) {
    QByteArray Copy = Bytes;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTHL7Reader Reader(Buffer);
    THL7Segment Segment;
    TValues Result;
    while (Reader.Next(Segment)) {
        const THL7Separators &S = Reader.Separators();
        const QByteArrayView ID = Segment.ID();
        // Next() has already taken the envelope segment in, so skipping it leaves the reader's
        // trailer checks in force and keeps only message segments in the result.
        if (ID == "FHS" || ID == "BHS" || ID == "BTS" || ID == "FTS")
            continue;
        QList<QList<QStringList>> Fields;
        for (int i = 0; i < Segment.FieldCount(); ++i) {
            const QByteArray Field = Segment.Field(i).toByteArray();
            // These are taken whole because a header's field 2 is made of separators: splitting
            // ^~\& at ~ and then ^ would leave two empty components.
            if (i == 0 || (Segment.IsHeader() && i <= 2)) {
                Fields.append({{QString::fromUtf8(Field)}});
                continue;
            }
            QList<QStringList> Components;
            // Splitting comes before decoding. Smith^John travels as Smith\S\John, and decoding it
            // first would bring back a ^ that then splits the value in two. An empty field still
            // gives one component with one empty subcomponent.
            for (const QByteArray &C : Field.split(S.Repetition).first().split(S.Component)) {
                QStringList Subs;
                for (const QByteArray &Sub : C.split(S.Subcomponent)) {
                    QByteArray Out;
                    TZOLTHL7Reader::Decode(Sub, S, Out);
                    Subs.append(QString::fromUtf8(Out));
                }
                Components.append(Subs);
            }
            Fields.append(Components);
        }
        Result.append(Fields);
    }
    return Result;
}

// The same through the Debian hl7 package (Tests/.../hl7-values.py).
TValues PythonValues(const QByteArray &Bytes) {
    QTemporaryDir Dir;
    QFile File(Dir.filePath(u"message.hl7"_s));
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    // Closing flushes the bytes before the script opens the file.
    File.close();
    TValues Result;
    // The JSON nests as segments, fields, components, subcomponents. Output that does not parse
    // gives an empty array and so an empty result, which fails the callers' comparisons.
    for (const QJsonValue &Segment :
         QJsonDocument::fromJson(HL7PythonValues(File.fileName())).array()) {
        QList<QList<QStringList>> Fields;
        for (const QJsonValue &Field : Segment.toArray()) {
            QList<QStringList> Components;
            for (const QJsonValue &Component : Field.toArray()) {
                QStringList Subs;
                for (const QJsonValue &Sub : Component.toArray())
                    Subs.append(Sub.toString());
                Components.append(Subs);
            }
            Fields.append(Components);
        }
        Result.append(Fields);
    }
    return Result;
}

// Values start at field 3, since the writer puts in the ID and the two separator fields itself;
// KELVA is therefore MSH-3 and 2.3.1 is MSH-12.
QList<THL7Field> MessageHeader() {
    return {"KELVA", "Praxis", "LAB",  "", "20250301120000", "", THL7Field{"ORM", "O01"},
            "MSG1",  "P",      "2.3.1"};
}

TEST(HL7Writer, WritesSegmentsWithTheHeadersSeparatorsAndDropsTrailingEmptyPieces) {
    TZOLTHL7Writer Writer;
    Writer.Add(u"MSH", MessageHeader());
    // Only trailing empties go: the four after field 3 vanish, while the empty field 2 and the
    // three empty components before MR stay, as they hold the position of what follows.
    Writer.Add(u"PID", {"1", "", THL7Field{"4711", "", "", "", "MR"}, "", "", "", ""});
    Writer.Add(u"NTE", {});
    EXPECT_EQ(Writer.Text(), QByteArray("MSH|^~\\&|KELVA|Praxis|LAB||20250301120000||ORM^O01|MSG1|"
                                        "P|2.3.1\rPID|1||4711^^^^MR\rNTE\r"));
    EXPECT_EQ(Writer.SegmentCount(), 3);
}

// Each value goes out escaped and comes back whole, through our reader and through another.
TEST(HL7Writer, EveryValueRoundTripsThroughBothReaders) {
    const QString Values[] = {
        u"a|b"_s,  u"Smith^John"_s,     u"one~two"_s,         u"C:\\lab\\"_s,
        u"R&D"_s,  u"line 1\nline 2"_s, u"Zoë Müller-Groß"_s, u"\\F\\ typed"_s,
        u"end|"_s,
    };
    for (const QString &Value : Values) {
        SCOPED_TRACE(Value.toStdString());
        TZOLTHL7Writer Writer;
        Writer.Add(u"MSH", MessageHeader());
        Writer.Add(u"PID", {"1", "", "", "", THL7Field{Value, u"Zoë"_s}});
        Writer.Add(u"OBX", {"1", "ST", THL7Field::WithSubcomponents({{Value, u"x"_s}, {u"y"_s}})});
        const TValues Own = OwnValues(Writer.Text());
        ASSERT_EQ(Own.size(), 3);
        // Field 0 is the ID, so index 5 is the fifth value given to Add.
        EXPECT_EQ(Own[1][5], (QList<QStringList>{{Value}, {u"Zoë"_s}}));
        EXPECT_EQ(Own[2][3], (QList<QStringList>{{Value, u"x"_s}, {u"y"_s}}));
        // Own has just been checked against the input, so equality here holds the other reader to
        // the same values, header included.
        EXPECT_EQ(PythonValues(Writer.Text()), Own);
    }
    // A CR LF pair is one line break, as a lone CR is.
    TZOLTHL7Writer Writer;
    // The bytes are compared because both breaks become the same \.br\, and reading back could not
    // tell CR LF from CR.
    Writer.Add(u"NTE", {"1", "", u"a\r\nb\rc"_s});
    EXPECT_EQ(Writer.Text(), QByteArray("NTE|1||a\\.br\\b\\.br\\c\r"));
}

TEST(HL7Writer, OwnSeparatorsGoIntoTheHeaderAndTheEscapes) {
    THL7Separators S;
    S.Field = '#';
    S.Component = '$';
    S.Repetition = '*';
    S.Escape = '!';
    S.Subcomponent = '@';
    TZOLTHL7Writer Writer(S);
    Writer.Add(u"MSH", MessageHeader());
    // The default separators are plain text under this set, so |^~\& goes out unescaped, while #
    // and $ become !F! and !S!.
    Writer.Add(u"PID", {"1", "", THL7Field{u"a#b$c"_s, u"|^~\\&"_s}});
    EXPECT_TRUE(Writer.Text().startsWith("MSH#$*!@#KELVA#"));
    EXPECT_TRUE(Writer.Text().contains("PID#1##a!F!b!S!c$|^~\\&\r"));
    const TValues Own = OwnValues(Writer.Text());
    ASSERT_EQ(Own.size(), 2);
    EXPECT_EQ(Own[1][3], (QList<QStringList>{{u"a#b$c"_s}, {u"|^~\\&"_s}}));
}

// The reader checks the trailers' counts, so it reading the file through is the proof.
TEST(HL7Writer, BatchesAndFilesCountWhatTheyHold) {
    TZOLTHL7Writer Writer;
    Writer.BeginFile({"KELVA"});
    // Two batches of two and one messages, two segments each: BTS|2 and BTS|1 count messages, not
    // segments, and FTS|2 counts batches, not the three messages.
    for (int Messages : {2, 1}) {
        Writer.BeginBatch({"KELVA"});
        for (int i = 0; i < Messages; ++i) {
            Writer.Add(u"MSH", MessageHeader());
            Writer.Add(u"PID", {"1"});
        }
        Writer.EndBatch();
    }
    Writer.EndFile();
    const QByteArray Text = Writer.Text();
    EXPECT_TRUE(Text.startsWith("FHS|^~\\&|KELVA\rBHS|^~\\&|KELVA\rMSH|"));
    EXPECT_TRUE(Text.contains("\rBTS|2\rBHS|"));
    EXPECT_TRUE(Text.endsWith("\rBTS|1\rFTS|2\r"));
    EXPECT_EQ(OwnValues(Text).size(), 6);
    EXPECT_EQ(PythonValues(Text).size(), 6);
}

TEST(HL7Writer, RefusesWhatItCannotWrite) {
    // Repetition now equals the default component separator. Both bad sets are refused by the
    // constructor, before any segment is added.
    THL7Separators Twice;
    Twice.Repetition = '^';
    THL7Separators Letter;
    Letter.Field = 'X';
    EXPECT_THROW(TZOLTHL7Writer{Twice}, EZOLTHL7WriterError);
    EXPECT_THROW(TZOLTHL7Writer{Letter}, EZOLTHL7WriterError);
    struct TCase {
        const char *Name;
        std::function<void(TZOLTHL7Writer &)> Do;
    };
    const TCase Cases[] = {
        {"a short ID", [](TZOLTHL7Writer &W) { W.Add(u"PI", {}); }},
        {"a long ID", [](TZOLTHL7Writer &W) { W.Add(u"PIDX", {}); }},
        {"a small-letter ID", [](TZOLTHL7Writer &W) { W.Add(u"pid", {}); }},
        {"an ID with the separator", [](TZOLTHL7Writer &W) { W.Add(u"P|D", {}); }},
        {"a batch never begun", [](TZOLTHL7Writer &W) { W.EndBatch(); }},
        {"a file never begun", [](TZOLTHL7Writer &W) { W.EndFile(); }},
        {"a file closed over its batch",
         [](TZOLTHL7Writer &W) {
             W.BeginFile();
             W.BeginBatch();
             W.EndFile();
         }},
        {"a file begun after a message",
         [](TZOLTHL7Writer &W) {
             W.Add(u"MSH", MessageHeader());
             W.BeginFile();
         }},
        {"a batch inside a batch",
         [](TZOLTHL7Writer &W) {
             W.BeginBatch();
             W.BeginBatch();
         }},
    };
    // Each case gets a fresh writer, so state left by one refusal cannot cause the next. A try
    // block stands in for EXPECT_THROW because the message's prefix is checked too.
    for (const TCase &C : Cases) {
        TZOLTHL7Writer Writer;
        try {
            C.Do(Writer);
            ADD_FAILURE() << C.Name << " was written";
        } catch (const EZOLTHL7WriterError &E) {
            EXPECT_TRUE(E.Message().startsWith(u"TZOLTHL7Writer: "_s)) << C.Name;
        }
    }
}

} // namespace
