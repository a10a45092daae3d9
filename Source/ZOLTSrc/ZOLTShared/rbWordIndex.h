#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Components.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TStream;

// The word-index kit: for each word of a text table's indexed columns, one row of a words table
// lists the text rows (locations) the word occurs in. The kit reads and writes both tables only
// through its two links, which a database layer implements; the engines here build an index
// (make), keep it up to date row by row (update) and evaluate search expressions (search).

KV_DECLARE_EXCEPTION(ErbError, Exception, KVCORE_EXPORT)

// The kit's error numbers (also the exception's HelpContext).
inline constexpr int rbeUnsupportedFieldType = 30475;
inline constexpr int rbeNoProperties = 30495;
inline constexpr int rbeNoNearLocation = 30503;
inline constexpr int rbeBadLocationData = 30510;
inline constexpr int rbeBadExpression = 30520;
inline constexpr int rbeNoLink = 30530;

// "Word index error N: Detail".
[[noreturn]] KVCORE_EXPORT void RaiseRubiconError(int Code, const QString &Detail);

// The word of the properties row: two DEL characters, "Properties", two DEL characters.
KVCORE_EXPORT QString rbPropertiesWord();

// The words' location data: a 4-byte little-endian count, then the first location (zig-zag) and
// the gap to each next one, ascending, as variable-length integers of 7 bits a byte, low first.
// A word's row stores the part after the count; rbCount holds the count.
class KVCORE_EXPORT TrbLocationData {
public:
    static constexpr int HeaderSize = 4;
    // Locations must be ascending without repeats.
    static QByteArray Encode(const std::vector<qint32> &Locations);
    // Raises error 30510 for data that is not of this form (a damaged row never reads past its
    // end).
    static std::vector<qint32> Decode(const QByteArray &Data);
    static QByteArray Body(const QByteArray &Data) { return Data.mid(HeaderSize); }
    static QByteArray WithHeader(qint32 Count, const QByteArray &Body);
};

// The characters a word may be made of; a word with any other character is not indexed. Vowels
// make the like key: a word's first letter and the rest of it without vowels or repeats.
class KVCORE_EXPORT TrbAccept : public TComponent {
    KV_CLASS(TrbAccept, TComponent)

public:
    explicit TrbAccept(TComponent *AOwner = nullptr);
    ~TrbAccept() override;

    bool Accept() const { return FAccept; }
    void SetAccept(bool Value) { FAccept = Value; }
    const QString &Alpha() const { return FAlpha; }
    void SetAlpha(const QString &Value) { FAlpha = Value; }
    const QString &Numeric() const { return FNumeric; }
    void SetNumeric(const QString &Value) { FNumeric = Value; }
    const QString &Vowels() const { return FVowels; }
    void SetVowels(const QString &Value) { FVowels = Value; }

    // Word upper-cased.
    bool Accepts(const QString &Word) const;
    QString LikeKey(const QString &Word) const;

private:
    bool FAccept = true;
    QString FAlpha = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString FNumeric = QStringLiteral("0123456789");
    QString FVowels = QStringLiteral("AEIOUY");
};

// The 36 delimiters of the make engine: "<<< " then the punctuation and both quotes.
KVCORE_EXPORT QString rbDefaultWordDelimiters();

// The words of Text, upper-cased, in order, repeats kept: split at the delimiters and at any
// control character, without the words shorter than MinWordLength or (with Accept) refused.
KVCORE_EXPORT QStringList rbSplitWords(const QString &Text, const QString &Delimiters,
                                       int MinWordLength, const TrbAccept *Accept);

// The index's settings as the make engine wrote them into the properties row, which update and
// search read back.
struct KVCORE_EXPORT TrbIndexProperties {
    int MinWordLength = 3;
    QString WordDelimiters = rbDefaultWordDelimiters();
    int SegmentSize = 2147483647;
    int FirstSegment = 0;
    qint64 Lowest = 0;
    qint64 Highest = -1;
    int Words = 0;

    QByteArray Save() const;
    // Unknown names are skipped, so an older program reads a newer row.
    static TrbIndexProperties Load(const QByteArray &Data);
};

// The engines' states, told to the words link before each (BeforeState).
enum class TrbEngineState { esStart, esReadText, esWriteWords, esDone, esSearch, esUpdate };

// The words table as the engines see it.
class KVCORE_EXPORT TrbCustomWordsLink : public TComponent {
    KV_CLASS(TrbCustomWordsLink, TComponent)

public:
    explicit TrbCustomWordsLink(TComponent *AOwner = nullptr);
    ~TrbCustomWordsLink() override;

    // 0: the database, 1: the table name.
    virtual QString GetDataSetInfo(int Index) = 0;
    virtual void SetDataSetInfo(int Index, const QString &Name) = 0;
    virtual void AddWordIndex() = 0;
    virtual void AddLikeIndex() = 0;
    virtual void AddReverseIndex() = 0;
    // Drops the table (ignoring an error) and creates it empty.
    virtual void CreateDataSet() = 0;
    virtual bool GotoWord(const QString &Word, int Segment, bool ReadOnly) = 0;
    virtual void SetWord(const QString &Word) = 0;
    virtual void SetWordCount(int Count) = 0;
    virtual void SetSegment(int N) = 0;
    virtual void SetLike(const QString &Text) = 0;
    virtual void Insert() = 0;
    virtual void Edit() = 0;
    // Data with its count header.
    virtual void SaveData(const QByteArray &Data) = 0;
    virtual void Post() = 0;
    virtual void Delete() = 0;
    // The words matching Text (AnyChar any run of characters, OneChar one character), read
    // with ScanEof / CurrentWord / ScanNext.
    virtual void PrepareScan(const QString &Text, QChar AnyChar, QChar OneChar) = 0;
    virtual bool ScanEof() = 0;
    virtual void ScanNext() = 0;
    // The current row's word and its location data (with the count header).
    virtual QString CurrentWord() = 0;
    virtual QByteArray LoadData() = 0;
    // The words whose like key is Key, read like a scan; only with a like field.
    virtual void PrepareLikeScan(const QString &Key) = 0;
    virtual void StartTransactions();
    virtual void CommitTransactions();
    virtual void ReadProperties(TStream &Stream) = 0;
    virtual void SaveProperties(TStream &Stream) = 0;
    virtual void BeforeState(TrbEngineState State) {}

    // 0 (the default) for no rbChar column.
    int CharFieldSize() const { return FCharFieldSize; }
    void SetCharFieldSize(int Value) { FCharFieldSize = Value; }
    int LikeFieldSize() const { return FLikeFieldSize; }
    void SetLikeFieldSize(int Value) { FLikeFieldSize = Value; }
    int ReverseFieldSize() const { return FReverseFieldSize; }
    void SetReverseFieldSize(int Value) { FReverseFieldSize = Value; }
    bool Segmented() const { return FSegmented; }
    void SetSegmented(bool Value) { FSegmented = Value; }
    // Writes per transaction; 0 for none.
    int Transactions() const { return FTransactions; }
    void SetTransactions(int Value) { FTransactions = Value; }

protected:
    // The kit's count of writes for its transaction batches: at Transactions, commits and
    // starts the next.
    void CountWrite();
    virtual void StartTransaction() {}
    virtual void CommitTransaction() {}

private:
    int FCharFieldSize = 0;
    int FLikeFieldSize = 0;
    int FReverseFieldSize = 0;
    bool FSegmented = false;
    int FTransactions = 0;
    int FWrites = 0;
    bool FInBatch = false;
};

// The text table as the engines see it: rows in ascending location.
class KVCORE_EXPORT TrbCustomTextLink : public TComponent {
    KV_CLASS(TrbCustomTextLink, TComponent)

public:
    explicit TrbCustomTextLink(TComponent *AOwner = nullptr);
    ~TrbCustomTextLink() override;

    virtual bool GotoLocation(qint64 N) = 0;
    // The first row at or after N.
    virtual bool GotoNearestLocation(qint64 N) = 0;
    virtual bool Eof() = 0;
    virtual void Next() = 0;
    virtual qint64 GetLocation() = 0;
    // The indexed fields of the current row, separated by blanks.
    virtual QString GetText() = 0;
    virtual qint64 Highest() = 0;
    virtual qint64 Lowest() = 0;

    // Rows read per statement while walking the table.
    int Window() const { return FWindow; }
    void SetWindow(int Value) { FWindow = Value; }
    // The highest and lowest location when the kit knows them (from the properties row);
    // -1 and 0 when it does not.
    qint64 KnownHighest = -1;
    bool KnowsLowest = false;
    qint64 KnownLowest = 0;

private:
    int FWindow = 500;
};

// Settings of the kit's memory: kept for the data modules; our engines hold what they need.
class KVCORE_EXPORT TrbCache : public TComponent {
    KV_CLASS(TrbCache, TComponent)

public:
    explicit TrbCache(TComponent *AOwner = nullptr);
    ~TrbCache() override;

    bool AlternateMemoryManager() const { return FAlternate; }
    void SetAlternateMemoryManager(bool Value) { FAlternate = Value; }
    int MemoryLimit() const { return FMemoryLimit; }
    void SetMemoryLimit(int Value) { FMemoryLimit = Value; }

private:
    bool FAlternate = false;
    int FMemoryLimit = 1000;
};

// Progress of a make: nothing is shown on this layer; a window may follow OnProgress.
class KVCORE_EXPORT TrbProgress : public TComponent {
    KV_CLASS(TrbProgress, TComponent)

public:
    explicit TrbProgress(TComponent *AOwner = nullptr);
    ~TrbProgress() override;

    bool CloseSelf = false;
    bool Expanded = true;
    std::function<void(const QString &Step, qint64 Done, qint64 Total)> OnProgress;
};

// Builds the whole index: reads every text row, then writes the words table afresh and its
// properties row.
class KVCORE_EXPORT TrbMake : public TComponent {
    KV_CLASS(TrbMake, TComponent)

public:
    explicit TrbMake(TComponent *AOwner = nullptr);
    ~TrbMake() override;

    TrbCustomWordsLink *WordsLink = nullptr;
    TrbCustomTextLink *TextLink = nullptr;
    TrbAccept *AcceptFilter = nullptr;
    TrbCache *Cache = nullptr;
    TrbProgress *Progress = nullptr;
    bool Ansi = false;
    int CounterLimit = 0;
    int FirstSegment = 0;
    int MinWordLength = 3;
    int SegmentSize = 2147483647;
    QString WordDelimiters = rbDefaultWordDelimiters();

    void Execute();
};

// Keeps an index up to date for single text rows, with the settings of its properties row.
class KVCORE_EXPORT TrbUpdate : public TComponent {
    KV_CLASS(TrbUpdate, TComponent)

public:
    explicit TrbUpdate(TComponent *AOwner = nullptr);
    ~TrbUpdate() override;

    TrbCustomWordsLink *WordsLink = nullptr;
    TrbCustomTextLink *TextLink = nullptr;
    TrbAccept *AcceptFilter = nullptr;
    TrbCache *Cache = nullptr;
    bool DelayedWrites = false;

    // Adds the row's words at N (as the text table has it now); nothing when the row is gone.
    void AddLocation(qint64 N);
    // Removes N from the words of the row's text as the text table has it now (before the row
    // changes or goes); a word left without locations loses its row.
    void DeleteLocation(qint64 N);

private:
    TrbIndexProperties ReadIndexProperties();
    void WriteIndexProperties(const TrbIndexProperties &Properties);
    QStringList RowWords(qint64 N, const TrbIndexProperties &Properties, bool &Found);
    using TWordChange =
        std::function<void(const QString &Word, int Segment, TrbIndexProperties &Properties)>;
    // Runs Change for each word of row N (nothing when the row is gone) and Finish after them,
    // between reading and writing the properties row, in one batch of the words link.
    void ChangeRowWords(qint64 N, const TWordChange &Change,
                        const std::function<void(TrbIndexProperties &)> &Finish = {});
};

enum class TrbSearchLogic { slSmart, slAnd, slOr };

// Evaluates an expression: words (all of them, unless "or" joins them), "and", "or", "not"
// (and not), "like" (words beginning so, or sounding alike with a like field), "near" (both
// within NearDistance words of one row), wildcards * and ?, and parentheses. Words below the
// index's minimum length are left out.
class KVCORE_EXPORT TrbSearch : public TComponent {
    KV_CLASS(TrbSearch, TComponent)

public:
    explicit TrbSearch(TComponent *AOwner = nullptr);
    ~TrbSearch() override;

    TrbCustomWordsLink *WordsLink = nullptr;
    TrbCustomTextLink *TextLink = nullptr;
    TrbCache *Cache = nullptr;
    TrbSearchLogic SearchLogic = TrbSearchLogic::slSmart;
    bool International = false;
    int Options = 0;
    int TimeLimit = 0;
    QString AndWord = QStringLiteral("and");
    QString OrWord = QStringLiteral("or");
    QString NotWord = QStringLiteral("not");
    QString LikeWord = QStringLiteral("like");
    QString NearWord = QStringLiteral("near");
    int NearDistance = 5;
    QChar AnyChar = QLatin1Char('*');
    QChar OneChar = QLatin1Char('?');

    const QString &Expression() const { return FExpression; }
    void SetExpression(const QString &Value) { FExpression = Value; }

    // Raises error 30520 for an expression it cannot read (an unmatched parenthesis, an
    // operator without its word).
    void Execute();
    // The matching locations, ascending.
    const std::vector<qint32> &Locations() const { return FLocations; }
    int Count() const { return int(FLocations.size()); }

private:
    QString FExpression;
    std::vector<qint32> FLocations;
};
