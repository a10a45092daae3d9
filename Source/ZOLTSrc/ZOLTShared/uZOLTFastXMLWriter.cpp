/*
 * Builds XML text piece by piece and hands each piece to the virtual Write, where the descendants
 * turn it into a buffered UTF-8 file, a UTF-8 memory stream or a string. The layout depends on the
 * last tag action and the indention level, which AppendTag reads and updates. Tags must therefore
 * be created in document order, and CreateTag moves that state even if its text is not written.
 * Element names are not compared: the caller keeps opening and closing tags matched.
 */
#include "uZOLTFastXMLWriter.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcZOLTFastXMLWriter, "kelva.xmlwriter")

namespace {

const QString XmlCRLF = QStringLiteral("\r\n");
constexpr char16_t XmlReplacement = 0xFFFD;
constexpr qsizetype XmlFileBufferSize = 64 * 1024;

enum class TXmlEscape { Text, Attribute, CDATA };

// A cheap first test. True only means a closer look: a valid surrogate pair or a lone ">" in CDATA
// gets it too, and XmlAppendEscaped then keeps it.
bool XmlNeedsWork(char16_t C, TXmlEscape Mode) {
    if (C < 0x20)
        return Mode == TXmlEscape::Attribute || (C != 0x09 && C != 0x0A && C != 0x0D);
    // U+E000 to U+FFFD is plain text and answers false here; the surrogates, U+FFFE and U+FFFF
    // answer true.
    if (C >= 0xD800)
        return (C <= 0xDFFF) || C >= 0xFFFE;
    switch (Mode) {
    case TXmlEscape::Text:
        return C == u'&' || C == u'<' || C == u'>';
    case TXmlEscape::Attribute:
        return C == u'&' || C == u'<' || C == u'>' || C == u'"';
    case TXmlEscape::CDATA:
        return C == u'>';
    }
    return false;
}

bool XmlNeedsAny(const QString &S, TXmlEscape Mode) {
    const char16_t *data = reinterpret_cast<const char16_t *>(S.constData());
    const qsizetype size = S.size();
    for (qsizetype i = 0; i < size; ++i)
        if (XmlNeedsWork(data[i], Mode))
            return true;
    return false;
}

// One pass for every kind of escaping, appending to Out.
void XmlAppendEscaped(QString &Out, const QString &S, TXmlEscape Mode) {
    const char16_t *data = reinterpret_cast<const char16_t *>(S.constData());
    const qsizetype size = S.size();
    // done is the start of the text not yet copied. flush(To) copies up to To and steps over the
    // character there, which the caller replaces. For "a<b", flush(1) appends "a" and sets done to
    // 2, the entity follows, and the last flush(3) appends "b".
    qsizetype done = 0;
    const auto flush = [&](qsizetype To) {
        if (To > done)
            Out.append(S.constData() + done, To - done);
        done = To + 1;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (!XmlNeedsWork(c, Mode))
            continue;
        switch (c) {
        case u'&':
            flush(i);
            Out += QLatin1String("&amp;");
            continue;
        case u'<':
            flush(i);
            Out += QLatin1String("&lt;");
            continue;
        case u'>':
            if (Mode != TXmlEscape::CDATA) {
                flush(i);
                Out += QLatin1String("&gt;");
            } else if (i >= 2 && data[i - 1] == u']' && data[i - 2] == u']') {
                // "]]>" would end the section: end it after "]]" and start another.
                flush(i);
                Out += QLatin1String("]]><![CDATA[>");
            }
            // Without a flush the ">" stays in the run and is copied with it later.
            continue;
        case u'"':
            flush(i);
            Out += QLatin1String("&quot;");
            continue;
        // Attribute values are normalised by readers; references keep these characters.
        case u'\t':
            flush(i);
            Out += QLatin1String("&#9;");
            continue;
        case u'\n':
            flush(i);
            Out += QLatin1String("&#10;");
            continue;
        case u'\r':
            flush(i);
            Out += QLatin1String("&#13;");
            continue;
        default:
            break;
        }
        // A valid pair stays in the run whole. Stepping over the low half matters: met alone it
        // would be replaced.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1])) {
            ++i;
            continue;
        }
        // Forbidden controls, U+FFFE, U+FFFF and unpaired halves get here, one replacement for
        // each code unit.
        flush(i);
        Out += QChar(XmlReplacement);
    }
    // Copies the tail; when the last character was replaced, done equals size and nothing is
    // added.
    flush(size);
}

// Text that needs no escaping is returned shared, uncopied.
QString XmlEscape(const QString &S, TXmlEscape Mode) {
    if (!XmlNeedsAny(S, Mode))
        return S;
    QString out;
    out.reserve(S.size() + S.size() / 8 + 16);
    XmlAppendEscaped(out, S, Mode);
    return out;
}

void XmlAppendIndention(QString &Out, int Level) {
    if (Level > 0)
        Out.resize(Out.size() + 2 * Level, QLatin1Char(' '));
}

} // namespace

void TZOLTFastXMLWriterAttribute::SetBoth(const QString &AName, const QString &AValue) {
    Name = AName;
    Value = AValue;
}

// ---------------------------------------------------------------------------------------------
// TZOLTFastXMLWriter

TZOLTFastXMLWriter::TZOLTFastXMLWriter(bool aFormattedOutput)
    : FFormattedOutput(aFormattedOutput) {}

TZOLTFastXMLWriter::~TZOLTFastXMLWriter() = default;

QString TZOLTFastXMLWriter::EscapeString(const QString &SomeStr) {
    return XmlEscape(SomeStr, TXmlEscape::Text);
}

QString TZOLTFastXMLWriter::EscapeCDATAContent(const QString &SomeStr) {
    return XmlEscape(SomeStr, TXmlEscape::CDATA);
}

QString TZOLTFastXMLWriter::CurrentIndention() const {
    QString result;
    XmlAppendIndention(result, FCurrentIndention);
    return result;
}

void TZOLTFastXMLWriter::IncreaseIndent() {
    ++FCurrentIndention;
}

void TZOLTFastXMLWriter::DecreaseIndent() {
    // Stops at zero, so surplus closing tags cannot make the level negative.
    if (FCurrentIndention > 0)
        --FCurrentIndention;
}

QString TZOLTFastXMLWriter::CreateTag(const QString &ElementName, bool IsOpen,
                                      const TZOLTFastXMLWriterAttributeArray &Attributes) {
    QString result;
    AppendTag(result, ElementName, IsOpen, Attributes);
    return result;
}

void TZOLTFastXMLWriter::AppendTag(QString &Out, const QString &ElementName, bool IsOpen,
                                   const TZOLTFastXMLWriterAttributeArray &Attributes) {
    // Checked before anything is appended or any state changes, so after the exception the writer
    // can go on.
    if (!IsOpen && !Attributes.isEmpty())
        throw Exception(QStringLiteral("Attributes are not supported on close tag!"));
    if (FFormattedOutput) {
        // A closing tag ends its own line, so only an opening tag after another tag (or at the
        // start) begins a new one.
        const TZOLTFastXMLWriterAction last = FLastAction;
        // Take b nested in a. Opening a gives a line break at level 0; opening b, after an opening
        // tag, gives a break and level 1, two blanks. Closing b follows its own opening, so it
        // stays on that line and ends it. Closing a follows a closing tag, so the level drops to 0
        // before its indention.
        if (IsOpen) {
            if (last != TZOLTFastXMLWriterAction::xwaClose)
                Out += XmlCRLF;
            if (last == TZOLTFastXMLWriterAction::xwaOpen)
                IncreaseIndent();
        } else if (last == TZOLTFastXMLWriterAction::xwaClose) {
            DecreaseIndent();
        }
        if (IsOpen || last == TZOLTFastXMLWriterAction::xwaClose)
            XmlAppendIndention(Out, FCurrentIndention);
    }
    Out += IsOpen ? QLatin1String("<") : QLatin1String("</");
    Out += ElementName;
    for (const TZOLTFastXMLWriterAttribute &attribute : Attributes) {
        Out += QLatin1Char(' ');
        Out += attribute.Name;
        Out += QLatin1String("=\"");
        XmlAppendEscaped(Out, attribute.Value, TXmlEscape::Attribute);
        Out += QLatin1Char('"');
    }
    Out += QLatin1Char('>');
    if (FFormattedOutput && !IsOpen)
        Out += XmlCRLF;
    FLastAction = IsOpen ? TZOLTFastXMLWriterAction::xwaOpen : TZOLTFastXMLWriterAction::xwaClose;
}

// Leaves FLastAction alone and restores the level, so building a section does not disturb the tags
// around it. The result already has its markup: give it to WriteFullElement with Escape false.
QString TZOLTFastXMLWriter::CreateCDATA(const QString &SomeStr) {
    QString result;
    result.reserve(SomeStr.size() + 2 * FCurrentIndention + 24);
    if (FFormattedOutput) {
        result += XmlCRLF;
        IncreaseIndent();
        XmlAppendIndention(result, FCurrentIndention);
    }
    result += QLatin1String("<![CDATA[");
    XmlAppendEscaped(result, SomeStr, TXmlEscape::CDATA);
    result += QLatin1String("]]>");
    if (FFormattedOutput) {
        result += XmlCRLF;
        DecreaseIndent();
        XmlAppendIndention(result, FCurrentIndention);
    }
    return result;
}

// Pieces are built in one buffer that keeps its capacity from piece to piece.
void TZOLTFastXMLWriter::WriteTagOpen(const QString &ElementName) {
    WriteTagOpen(ElementName, {});
}

void TZOLTFastXMLWriter::WriteTagOpen(const QString &ElementName,
                                      const TZOLTFastXMLWriterAttributeArray &Attributes) {
    // resize(0) keeps the allocation, where clear() would give it up.
    FPiece.resize(0);
    AppendTag(FPiece, ElementName, true, Attributes);
    Write(FPiece);
}

void TZOLTFastXMLWriter::WriteTagClose(const QString &ElementName) {
    FPiece.resize(0);
    AppendTag(FPiece, ElementName, false, {});
    Write(FPiece);
}

void TZOLTFastXMLWriter::WriteFullElement(const QString &ElementName, const QString &CharData,
                                          bool Escape) {
    WriteFullElement(ElementName, {}, CharData, Escape);
}

void TZOLTFastXMLWriter::WriteFullElement(const QString &ElementName,
                                          const TZOLTFastXMLWriterAttributeArray &Attributes,
                                          const QString &CharData, bool Escape) {
    // The closing tag comes right after its opening tag, so it stays on the same line and does not
    // lower the level. A sibling then uses the level as it is, and the parent's closing tag lowers
    // it.
    FPiece.resize(0);
    AppendTag(FPiece, ElementName, true, Attributes);
    if (Escape)
        XmlAppendEscaped(FPiece, CharData, TXmlEscape::Text);
    else
        FPiece += CharData;
    AppendTag(FPiece, ElementName, false, {});
    Write(FPiece);
}

void TZOLTFastXMLWriter::WriteFullElement(const QString &ElementName, int IntData) {
    WriteFullElement(ElementName, {}, QString::number(IntData), true);
}

void TZOLTFastXMLWriter::WriteFullElement(const QString &ElementName,
                                          const TZOLTFastXMLWriterAttributeArray &Attributes,
                                          int IntData) {
    WriteFullElement(ElementName, Attributes, QString::number(IntData), true);
}

void TZOLTFastXMLWriter::WriteComment(const QString &Comment) {
    // FLastAction is left alone, so the line break and indention of the next tag follow from the
    // last tag, not from the comment.
    FPiece.resize(0);
    if (FFormattedOutput)
        XmlAppendIndention(FPiece, FCurrentIndention);
    FPiece += QLatin1String("<!-- ");
    FPiece += Comment;
    FPiece += QLatin1String(" -->");
    if (FFormattedOutput)
        FPiece += XmlCRLF;
    Write(FPiece);
}

// ---------------------------------------------------------------------------------------------
// Descendants

namespace {

// requiredSpace is an upper bound, so the buffer is grown by it, filled, and cut back to what was
// written. The encoder lives as long as its writer and carries a high surrogate at the end of one
// piece over to the next.
void XmlAppendUtf8(QStringEncoder &Encoder, QByteArray &Buffer, const QString &Text) {
    const qsizetype old = Buffer.size();
    Buffer.resize(old + Encoder.requiredSpace(Text.size()));
    char *end = Encoder.appendToBuffer(Buffer.data() + old, Text);
    Buffer.resize(end - Buffer.constData());
}

} // namespace

TZOLTFastXMLWriterFile::TZOLTFastXMLWriterFile(bool aFormattedOutput, const QString &FileName)
    : TZOLTFastXMLWriter(aFormattedOutput)
    , FFileStream(std::make_unique<TFileStream>(FileName, fmCreate))
    , FEncoder(QStringConverter::Utf8) {
    // The spare 4096 bytes let a small piece cross the threshold without a reallocation.
    FBuffer.reserve(XmlFileBufferSize + 4096);
}

TZOLTFastXMLWriterFile::~TZOLTFastXMLWriterFile() {
    // No exception may leave a destructor; a caller that must know calls Flush first.
    try {
        // FFileStream is still open here: members are destroyed after this body.
        Flush();
    } catch (const Exception &E) {
        qCWarning(lcZOLTFastXMLWriter).noquote()
            << "Could not finish" << FFileStream->FileName() << ":" << E.Message();
    }
}

void TZOLTFastXMLWriterFile::Write(const QString &StrData) {
    XmlAppendUtf8(FEncoder, FBuffer, StrData);
    // Tested after appending, so a large piece goes out whole, and between calls the buffer holds
    // less than 64 KB.
    if (FBuffer.size() >= XmlFileBufferSize)
        Flush();
}

void TZOLTFastXMLWriterFile::Flush() {
    if (FBuffer.isEmpty())
        return;
    // Emptied even when the write fails, so that the destructor does not try it again; the
    // buffer keeps its capacity.
    struct TEmpty {
        QByteArray &Buffer;
        ~TEmpty() { Buffer.resize(0); }
    } empty{FBuffer};
    // A failed write drops the buffered text, and the exception goes on to the caller.
    FFileStream->WriteBuffer(FBuffer.constData(), FBuffer.size());
}

TZOLTFastXMLWriterMemoryStream::TZOLTFastXMLWriterMemoryStream(bool aFormattedOutput)
    : TZOLTFastXMLWriter(aFormattedOutput)
    , FMemoryStream(std::make_unique<TMemoryStream>())
    , FEncoder(QStringConverter::Utf8) {}

TZOLTFastXMLWriterMemoryStream::~TZOLTFastXMLWriterMemoryStream() = default;

void TZOLTFastXMLWriterMemoryStream::Write(const QString &StrData) {
    // A reused buffer for the encoded bytes, which go to the stream at once; there is nothing to
    // flush.
    FScratch.resize(0);
    XmlAppendUtf8(FEncoder, FScratch, StrData);
    FMemoryStream->WriteBuffer(FScratch.constData(), FScratch.size());
}

void TZOLTFastXMLWriterMemoryStream::SaveToFile(const QString &Filename) const {
    FMemoryStream->SaveToFile(Filename);
}

TZOLTFastXMLWriterString::TZOLTFastXMLWriterString(bool aFormattedOutput)
    : TZOLTFastXMLWriter(aFormattedOutput) {}

TZOLTFastXMLWriterString::~TZOLTFastXMLWriterString() = default;

void TZOLTFastXMLWriterString::Write(const QString &StrData) {
    // Kept as UTF-16, with no encoding step.
    FOutput += StrData;
}
