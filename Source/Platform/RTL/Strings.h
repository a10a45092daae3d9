#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TStream;
class TStringList;

// The encodings a text file or text stream is read and written in. ANSI is Windows-1252, the
// code page of the stored files; Unicode is UTF-16 little-endian.
enum class TTextEncoding { ANSI, UTF8, Unicode, BigEndianUnicode };

// Text to bytes and back in one encoding, without a byte-order mark.
KVRTL_EXPORT QByteArray EncodeText(const QString &text, TTextEncoding encoding);
KVRTL_EXPORT QString DecodeText(const QByteArray &bytes, TTextEncoding encoding);
// The byte-order mark written before text in `encoding` (none for ANSI).
KVRTL_EXPORT QByteArray EncodingPreamble(TTextEncoding encoding);
// Decodes bytes that may start with a UTF-8 or UTF-16 byte-order mark; without one they are
// `fallback`. `detected`, when given, receives the encoding used.
KVRTL_EXPORT QString DecodeTextWithBOM(const QByteArray &bytes,
                                       TTextEncoding fallback = TTextEncoding::ANSI,
                                       TTextEncoding *detected = nullptr);

enum class TDuplicates { dupIgnore, dupAccept, dupError };

// The abstract list of strings with an object beside each. Descendants supply storage (a string
// list, a widget's lines) through the virtual accessors; everything else is built on them.
class KVRTL_EXPORT TStrings : public TObject {
public:
    TStrings();
    TStrings(const TStrings &) = delete;
    TStrings &operator=(const TStrings &) = delete;
    ~TStrings() override;

    // The storage a descendant supplies.
    virtual QString Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Put(int index, const QString &s);
    virtual TObject *GetObject(int index) const;
    virtual void PutObject(int index, TObject *object);
    virtual void Insert(int index, const QString &s) = 0;
    virtual void InsertObject(int index, const QString &s, TObject *object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    virtual int Add(const QString &s);
    virtual int AddObject(const QString &s, TObject *object);
    TStrings &AddPair(const QString &name, const QString &value);
    TStrings &AddPair(const QString &name, const QString &value, TObject *object);
    void Append(const QString &s) { Add(s); }
    virtual void AddStrings(const TStrings &strings);
    void AddStrings(const QStringList &strings);
    // Copies the strings, objects (as pointers: ownership stays with the source) and the text
    // properties. Objects of an owning list are freed first.
    virtual void Assign(const TStrings &source);
    // True when both hold the same strings in the same order (case counts).
    bool Equals(const TStrings &strings) const;
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);

    virtual int IndexOf(const QString &s) const;
    virtual int IndexOfName(const QString &name) const;
    int IndexOfObject(const TObject *object) const;

    int Count() const { return GetCount(); }
    QString Strings(int index) const { return Get(index); }
    void SetStrings(int index, const QString &s) { Put(index, s); }
    QString operator[](int index) const { return Get(index); }
    TObject *Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject *object) { PutObject(index, object); }

    // Name=Value lines. A line without the separator has an empty name and an empty value.
    QString Names(int index) const;
    // The whole line when it has no separator.
    QString KeyNames(int index) const;
    QString Values(const QString &name) const;
    // An empty value removes the line.
    void SetValues(const QString &name, const QString &value);
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString &value);

    QString Text() const;
    // Splits on CR LF, LF or CR while LineBreak is one of them, else on LineBreak.
    virtual void SetText(const QString &text);
    QString CommaText() const;
    void SetCommaText(const QString &text);
    QString DelimitedText() const;
    void SetDelimitedText(const QString &text);

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar value) { FDelimiter = value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar value) { FQuoteChar = value; }
    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar value) { FNameValueSeparator = value; }
    // Off: spaces and control characters delimit too, and are trimmed around items.
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }
    const QString &LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString &value) { FLineBreak = value; }
    bool TrailingLineBreak() const { return FTrailingLineBreak; }
    void SetTrailingLineBreak(bool value) { FTrailingLineBreak = value; }

    // Batches changes: OnChanging fires when the first BeginUpdate starts, OnChange when the
    // last EndUpdate ends, and none in between.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Reading honours a UTF-8 or UTF-16 byte-order mark; without one the bytes are
    // Windows-1252. Encoding() is what the last load found; saving without an encoding uses it,
    // so a loaded file keeps its encoding.
    void LoadFromFile(const QString &fileName);
    void LoadFromStream(TStream &stream);
    void SaveToFile(const QString &fileName) const;
    void SaveToFile(const QString &fileName, TTextEncoding encoding) const;
    void SaveToStream(TStream &stream) const;
    void SaveToStream(TStream &stream, TTextEncoding encoding) const;
    TTextEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TTextEncoding value) { FEncoding = value; }
    // Whether UTF-8 and UTF-16 saves start with a byte-order mark (on by default).
    bool WriteBOM() const { return FWriteBOM; }
    void SetWriteBOM(bool value) { FWriteBOM = value; }

    QStringList ToStringList() const;
    void FromStringList(const QStringList &strings);

    // Read-only iteration over the strings: for (const QString &s : list).
    class const_iterator {
    public:
        const_iterator(const TStrings *strings, int index)
            : FStrings(strings)
            , FIndex(index) {}
        QString operator*() const { return FStrings->Get(FIndex); }
        const_iterator &operator++() {
            ++FIndex;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return FIndex == other.FIndex; }
        bool operator!=(const const_iterator &other) const { return FIndex != other.FIndex; }

    private:
        const TStrings *FStrings;
        int FIndex;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, GetCount()}; }

protected:
    // Negative, zero or positive. Case-insensitive here; a string list may make it sensitive.
    virtual int CompareStrings(const QString &s1, const QString &s2) const;
    // Called when the update count leaves or returns to zero.
    virtual void SetUpdateState(bool updating);
    [[noreturn]] static void ListIndexError(int index);

private:
    QChar FDelimiter = QLatin1Char(',');
    QChar FQuoteChar = QLatin1Char('"');
    QChar FNameValueSeparator = QLatin1Char('=');
    bool FStrictDelimiter = false;
    bool FTrailingLineBreak = true;
    bool FWriteBOM = true;
    QString FLineBreak = QStringLiteral("\r\n");
    TTextEncoding FEncoding = TTextEncoding::ANSI;
    int FUpdateCount = 0;
};

// Compare function for TStringList::CustomSort: negative, zero or positive for the strings at
// index1 and index2.
using TStringListSortCompare = std::function<int(TStringList *list, int index1, int index2)>;

class KVRTL_EXPORT TStringList : public TStrings {
public:
    TStringList();
    explicit TStringList(bool ownsObjects);
    TStringList(QChar quoteChar, QChar delimiter);
    ~TStringList() override;

    QString Get(int index) const override;
    int GetCount() const override;
    void Put(int index, const QString &s) override;
    TObject *GetObject(int index) const override;
    // Never frees the object it replaces, so Objects[i] := nil takes an object out of an
    // owning list.
    void PutObject(int index, TObject *object) override;
    void Insert(int index, const QString &s) override;
    void InsertObject(int index, const QString &s, TObject *object) override;
    void Delete(int index) override;
    void Clear() override;
    // On a sorted list an ignored duplicate is not stored: the caller keeps its object.
    int Add(const QString &s) override;
    int AddObject(const QString &s, TObject *object) override;
    void Assign(const TStrings &source) override;
    void Exchange(int index1, int index2) override;
    void Move(int curIndex, int newIndex) override;
    int IndexOf(const QString &s) const override;

    // Binary search on a sorted list; `index` receives the match (the first one when duplicates
    // are accepted) or where `s` would go.
    virtual bool Find(const QString &s, int &index) const;
    virtual void Sort();
    // Does nothing on a sorted list, as Sorted keeps its own order. Stable.
    virtual void CustomSort(const TStringListSortCompare &compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool value) { FOwnsObjects = value; }

    std::function<void(TObject *sender)> OnChange;
    std::function<void(TObject *sender)> OnChanging;

protected:
    int CompareStrings(const QString &s1, const QString &s2) const override;
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();
    void InsertItem(int index, const QString &s, TObject *object);

private:
    struct TStringItem {
        QString FString;
        TObject *FObject = nullptr;
    };
    std::vector<TStringItem> FList;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
};
