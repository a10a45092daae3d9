#pragma once

#include "KVCoreGlobal.h"
#include "rbWordIndex.h"

#include <QString>
#include <QStringList>

#include <functional>

class TZOLTAbstractConnection;
class TZOLTAbstractQuery;
class TStrings;

// The word-index kit's links on the database layer: every statement of the words table and of
// the text table runs through one TZOLTAbstractQuery, so an index works wherever the layer's
// back end does (the client's legacy data service, the server's own database).

// Settings of the words link.
struct TrbWordsOptions {
    bool Uppercase = false;
    bool AutoConfig = true;
    bool SaveProperties = true;
};

class KVCORE_EXPORT TrbCustomWordsZOLTDALLink : public TrbCustomWordsLink {
    KV_CLASS(TrbCustomWordsZOLTDALLink, TrbCustomWordsLink)

public:
    explicit TrbCustomWordsZOLTDALLink(TComponent *AOwner = nullptr);
    ~TrbCustomWordsZOLTDALLink() override;

    TZOLTAbstractQuery *SQLQuery() const { return FSQLQuery; }
    void SetSQLQuery(TZOLTAbstractQuery *Value);
    const QString &TableName() const { return FTableName; }
    void SetTableName(const QString &Value) { FTableName = Value; }
    TrbWordsOptions &Options() { return FOptions; }
    const TrbWordsOptions &Options() const { return FOptions; }
    QChar QuoteChar() const { return FQuoteChar; }
    // The column types of the create statement; AutoConfig adjusts them by driver.
    QString VarCharType = QStringLiteral("VARCHAR");
    QString BlobType = QStringLiteral("BLOB");
    QString NullType = QStringLiteral("NULL");
    // The rbWord column's size in the create statement.
    int WordFieldSize = 64;

    QString GetDataSetInfo(int Index) override;
    void SetDataSetInfo(int Index, const QString &Name) override;
    void AddWordIndex() override;
    void AddLikeIndex() override;
    void AddReverseIndex() override;
    void CreateDataSet() override;
    bool GotoWord(const QString &Word, int Segment, bool ReadOnly) override;
    void SetWord(const QString &Word) override;
    void SetWordCount(int Count) override;
    void SetSegment(int N) override;
    void SetLike(const QString &Text) override;
    void Insert() override;
    void Edit() override;
    void SaveData(const QByteArray &Data) override;
    void Post() override;
    void Delete() override;
    void PrepareScan(const QString &Text, QChar AnyChar, QChar OneChar) override;
    void PrepareLikeScan(const QString &Key) override;
    bool ScanEof() override;
    void ScanNext() override;
    QString CurrentWord() override;
    QByteArray LoadData() override;
    // Raises error 30495 when the table has no properties row.
    void ReadProperties(TStream &Stream) override;
    void SaveProperties(TStream &Stream) override;
    void BeforeState(TrbEngineState State) override;

    std::function<void(TrbCustomWordsZOLTDALLink *Sender)> OnAfterPost;

    // The first part of a word's data in rbChar: 3 bytes to 4 characters of 0x21..0x60.
    static QString UUEncode(const QByteArray &Data);
    // Raises error 30510 for a character outside the encoding.
    static QByteArray UUDecode(const QString &Text, int MaxBytes);

protected:
    void StartTransaction() override;
    void CommitTransaction() override;
    // Whether the link may create its table (the make links).
    virtual bool ForMake() const { return false; }

private:
    enum class TKind { None, Goto, GotoSegment, Insert, Edit, Scan, Other };
    void Prepare(TKind Kind, const QString &SQL);
    void Run(const QString &SQL);
    void BindSegmentKey();
    QString KeyCondition() const;
    // The properties row's word as this table spells it.
    QString PropertiesWord() const;
    // The query, open on the properties row (at its end when there is none).
    TZOLTAbstractQuery &OpenProperties();
    TZOLTAbstractQuery &Query() const;

    TZOLTAbstractQuery *FSQLQuery = nullptr;
    QString FTableName;
    TrbWordsOptions FOptions;
    QChar FQuoteChar = QLatin1Char('\'');
    TKind FKind = TKind::None;
    QString FWord;
    int FSegment = 0;
};

class KVCORE_EXPORT TrbWordsZOLTDALLink : public TrbCustomWordsZOLTDALLink {
    KV_CLASS(TrbWordsZOLTDALLink, TrbCustomWordsZOLTDALLink)

public:
    using TrbCustomWordsZOLTDALLink::TrbCustomWordsZOLTDALLink;
    ~TrbWordsZOLTDALLink() override;
};

// For building: it may drop and create the words table.
class KVCORE_EXPORT TrbMakeWordsZOLTDALLink : public TrbCustomWordsZOLTDALLink {
    KV_CLASS(TrbMakeWordsZOLTDALLink, TrbCustomWordsZOLTDALLink)

public:
    using TrbCustomWordsZOLTDALLink::TrbCustomWordsZOLTDALLink;
    ~TrbMakeWordsZOLTDALLink() override;

protected:
    bool ForMake() const override { return true; }
};

class KVCORE_EXPORT TrbCustomTextZOLTDALLink : public TrbCustomTextLink {
    KV_CLASS(TrbCustomTextZOLTDALLink, TrbCustomTextLink)

public:
    explicit TrbCustomTextZOLTDALLink(TComponent *AOwner = nullptr);
    ~TrbCustomTextZOLTDALLink() override;

    TZOLTAbstractQuery *SQLQuery() const { return FSQLQuery; }
    void SetSQLQuery(TZOLTAbstractQuery *Value) { FSQLQuery = Value; }
    const QString &TableName() const { return FTableName; }
    void SetTableName(const QString &Value) { FTableName = Value; }
    const QString &IndexFieldName() const { return FIndexFieldName; }
    void SetIndexFieldName(const QString &Value) { FIndexFieldName = Value; }
    // The text columns, in the order their text is joined.
    const QStringList &IndexedFields() const { return FIndexedFields; }
    void SetIndexedFields(const QStringList &Value) { FIndexedFields = Value; }
    // Reads every column instead of the key and the text columns.
    bool SelectAll = false;
    // Answers the lowest location instead of the table (the data modules' MinIndex).
    std::function<qint64()> OnLowest;

    bool GotoLocation(qint64 N) override;
    bool GotoNearestLocation(qint64 N) override;
    bool Eof() override;
    void Next() override;
    qint64 GetLocation() override;
    QString GetText() override;
    // Raise error 30503 when the lowest-location event names no row at or after it.
    qint64 Highest() override;
    qint64 Lowest() override;
    // From the connection (none known without a driver).
    void GetFieldNames(TStrings &List);
    void GetIndexNames(TStrings &List);

private:
    TZOLTAbstractQuery &Query() const;
    QString Columns() const;
    void OpenRange(qint64 Low, qint64 High);
    qint64 HighestValue();
    qint64 Aggregate(const char *Function, qint64 Empty);

    TZOLTAbstractQuery *FSQLQuery = nullptr;
    QString FTableName;
    QString FIndexFieldName;
    QStringList FIndexedFields;
    bool FRanging = false;
    qint64 FLast = 0;
    qint64 FLocation = 0;
    bool FHighestKnown = false;
    qint64 FHighest = -1;
};

class KVCORE_EXPORT TrbTextZOLTDALLink : public TrbCustomTextZOLTDALLink {
    KV_CLASS(TrbTextZOLTDALLink, TrbCustomTextZOLTDALLink)

public:
    using TrbCustomTextZOLTDALLink::TrbCustomTextZOLTDALLink;
    ~TrbTextZOLTDALLink() override;
};

class KVCORE_EXPORT TrbMakeTextZOLTDALLink : public TrbCustomTextZOLTDALLink {
    KV_CLASS(TrbMakeTextZOLTDALLink, TrbCustomTextZOLTDALLink)

public:
    using TrbCustomTextZOLTDALLink::TrbCustomTextZOLTDALLink;
    ~TrbMakeTextZOLTDALLink() override;
};

// The set-up the word-index data modules share: each link on its own query of Connection, the
// text link starting at MinIndex when that is not negative; the links' other settings stay
// their defaults, as every index of the product has them.
KVCORE_EXPORT void rbJoinZOLTDALLinks(TZOLTAbstractConnection *Connection, int MinIndex,
                                      TrbCustomWordsZOLTDALLink &Words,
                                      TZOLTAbstractQuery &WordsQuery,
                                      TrbCustomTextZOLTDALLink &Text,
                                      TZOLTAbstractQuery &TextQuery);
// Names an index's words table and its text table, key and text columns.
KVCORE_EXPORT void rbSetZOLTDALTables(TrbCustomWordsZOLTDALLink &Words,
                                      TrbCustomTextZOLTDALLink &Text, const QString &WordsTable,
                                      const QString &TextTable, const QString &IndexFieldName,
                                      const QStringList &IndexedFields);
