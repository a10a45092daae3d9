#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"
#include "RTL/Strings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Reads comma-separated text record by record: one record per line (a line break inside
// quotes ends the record too), values split at commas, a value that starts with a double quote
// runs to the next lone one, with doubled quotes standing for one.
class KVCORE_EXPORT TZOLTCSVReader : public TObject {
public:
    TZOLTCSVReader();
    TZOLTCSVReader(const TZOLTCSVReader &) = delete;
    TZOLTCSVReader &operator=(const TZOLTCSVReader &) = delete;
    ~TZOLTCSVReader() override;

    // A UTF-8 or UTF-16 byte-order mark decides the encoding, else the bytes are Windows-1252.
    void LoadFromFile(const QString &Filename);
    // CR LF, CR or LF end a line.
    void LoadFromString(const QString &Data);

    void First();
    void Next();
    bool Eof() const;
    bool Bof() const;
    // From 1; 0 before the first record.
    int RecNo() const { return FRecNo; }
    int RecordCount() const { return int(FLines.size()); }
    int ValueCount() const { return int(FValues.size()); }
    // From 0. Outside 0..ValueCount()-1 raises the string list's index error.
    QString GetValue(int ColIdx) const;
    void Clear();

protected:
    void AfterLoad();
    // For descendants that look at the data once it is loaded (a header line, say).
    virtual void DoAfterLoad();

private:
    struct TSpan {
        qsizetype Start = 0;
        qsizetype Length = 0;
        // Holds doubled quotes that stand for one.
        bool Doubled = false;
    };
    template <class Char> void IndexLines(const Char *Data, qsizetype Size);
    template <class Char> void SplitRecord(const Char *Data, const TSpan &Line);
    void SplitCurrent();

    int FRecNo = 0;
    // The loaded text is kept whole, 8-bit as read (decoded value by value) or as UTF-16.
    QByteArray FBytes;
    QString FText;
    bool FWide = false;
    TTextEncoding FEncoding = TTextEncoding::ANSI;
    std::vector<TSpan> FLines;
    std::vector<TSpan> FValues;
};

// Writes comma-separated lines with every value quoted. Descendants receive the lines; each
// descendant's constructor calls WriteHeader once it can receive them.
class KVCORE_EXPORT TZOLTCSVWriter : public TObject {
public:
    explicit TZOLTCSVWriter(int ColumnCount);
    TZOLTCSVWriter(int ColumnCount, const QStringList &HeaderValues);
    TZOLTCSVWriter(const TZOLTCSVWriter &) = delete;
    TZOLTCSVWriter &operator=(const TZOLTCSVWriter &) = delete;
    ~TZOLTCSVWriter() override;

    void AddRow(const QStringList &RowValues);
    int ColumnCount() const { return FColumnCount; }

    // The value in double quotes with its own double quotes doubled; separators and line
    // breaks stay inside the quotes.
    static QString ProcessValue(const QString &Value);
    static QString ProcessValues(const QStringList &Values);

protected:
    // Receives each finished line, without its line break.
    virtual void Write(const QString &Line) = 0;
    // Writes the header line, when there is one.
    void WriteHeader();

private:
    QStringList FHeaderValues;
    int FColumnCount = 0;
};

// The lines joined by CR LF, without a break after the last.
class KVCORE_EXPORT TZOLTCSVWriterString : public TZOLTCSVWriter {
public:
    explicit TZOLTCSVWriterString(int ColumnCount);
    TZOLTCSVWriterString(int ColumnCount, const QStringList &HeaderValues);
    ~TZOLTCSVWriterString() override;

    const QString &Value() const { return FValue; }

protected:
    void Write(const QString &Line) override;

private:
    QString FValue;
};
