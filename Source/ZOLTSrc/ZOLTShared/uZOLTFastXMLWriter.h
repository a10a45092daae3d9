#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <memory>

class TFileStream;
class TMemoryStream;

enum class TZOLTFastXMLWriterAction { xwaUnknown, xwaOpen, xwaClose };

struct KVCORE_EXPORT TZOLTFastXMLWriterAttribute {
    QString Name;
    QString Value;

    void SetBoth(const QString &AName, const QString &AValue);
};

using TZOLTFastXMLWriterAttributeArray = QList<TZOLTFastXMLWriterAttribute>;

// Writes XML forward only, without a document tree. With formatted output nested elements go
// on lines of their own, indented two blanks a level. No XML declaration is written: a caller
// that wants one writes it through Write. Characters that XML 1.0 cannot carry (C0 controls but
// tab and line breaks, U+FFFE, U+FFFF, unpaired surrogates) become U+FFFD wherever the writer
// escapes, so the output always parses.
class KVCORE_EXPORT TZOLTFastXMLWriter : public TObject {
public:
    explicit TZOLTFastXMLWriter(bool aFormattedOutput);
    TZOLTFastXMLWriter(const TZOLTFastXMLWriter &) = delete;
    TZOLTFastXMLWriter &operator=(const TZOLTFastXMLWriter &) = delete;
    ~TZOLTFastXMLWriter() override;

    // Receives every piece of text produced.
    virtual void Write(const QString &StrData) = 0;

    void WriteTagOpen(const QString &ElementName);
    void WriteTagOpen(const QString &ElementName,
                      const TZOLTFastXMLWriterAttributeArray &Attributes);
    void WriteTagClose(const QString &ElementName);
    // Opening tag, data and closing tag as one piece. Unescaped data (a CDATA section from
    // CreateCDATA, say) goes out as given.
    void WriteFullElement(const QString &ElementName, const QString &CharData, bool Escape);
    void WriteFullElement(const QString &ElementName,
                          const TZOLTFastXMLWriterAttributeArray &Attributes,
                          const QString &CharData, bool Escape);
    void WriteFullElement(const QString &ElementName, int IntData);
    void WriteFullElement(const QString &ElementName,
                          const TZOLTFastXMLWriterAttributeArray &Attributes, int IntData);
    void WriteComment(const QString &Comment);

    // Returned, not written.
    QString CreateCDATA(const QString &SomeStr);
    // The tag's text; records it as the last action. A closing tag takes no attributes.
    QString CreateTag(const QString &ElementName, bool IsOpen,
                      const TZOLTFastXMLWriterAttributeArray &Attributes = {});
    // "&", "<" and ">" as entities.
    static QString EscapeString(const QString &SomeStr);
    // Splits every "]]>" across two sections.
    static QString EscapeCDATAContent(const QString &SomeStr);

    QString CurrentIndention() const;
    void IncreaseIndent();
    void DecreaseIndent();

    bool FormattedOutput() const { return FFormattedOutput; }
    TZOLTFastXMLWriterAction LastAction() const { return FLastAction; }

private:
    void AppendTag(QString &Out, const QString &ElementName, bool IsOpen,
                   const TZOLTFastXMLWriterAttributeArray &Attributes);

    bool FFormattedOutput = false;
    int FCurrentIndention = 0;
    TZOLTFastXMLWriterAction FLastAction = TZOLTFastXMLWriterAction::xwaUnknown;
    QString FPiece;
};

// UTF-8 without a byte-order mark into a file created (or emptied) by the constructor. Output
// is buffered: Flush raises when the file cannot take it; freeing the writer flushes what is
// left and closes the file.
class KVCORE_EXPORT TZOLTFastXMLWriterFile : public TZOLTFastXMLWriter {
public:
    TZOLTFastXMLWriterFile(bool aFormattedOutput, const QString &FileName);
    ~TZOLTFastXMLWriterFile() override;

    void Write(const QString &StrData) override;
    void Flush();

private:
    std::unique_ptr<TFileStream> FFileStream;
    QStringEncoder FEncoder;
    QByteArray FBuffer;
};

// UTF-8 appended to a memory stream.
class KVCORE_EXPORT TZOLTFastXMLWriterMemoryStream : public TZOLTFastXMLWriter {
public:
    explicit TZOLTFastXMLWriterMemoryStream(bool aFormattedOutput);
    ~TZOLTFastXMLWriterMemoryStream() override;

    void Write(const QString &StrData) override;
    void SaveToFile(const QString &Filename) const;
    TMemoryStream &MemoryStream() const { return *FMemoryStream; }

private:
    std::unique_ptr<TMemoryStream> FMemoryStream;
    QStringEncoder FEncoder;
    QByteArray FScratch;
};

class KVCORE_EXPORT TZOLTFastXMLWriterString : public TZOLTFastXMLWriter {
public:
    explicit TZOLTFastXMLWriterString(bool aFormattedOutput);
    ~TZOLTFastXMLWriterString() override;

    void Write(const QString &StrData) override;
    const QString &Output() const { return FOutput; }

private:
    QString FOutput;
};
