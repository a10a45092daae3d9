#pragma once

#include "DA/DATypes.h"
#include "DB/DBConsts.h"
#include "RTL/Components.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/GUID.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class TDADataTable;
class TDataSet;
class TStream;

// The Data Abstract binary data stream: tables (field layout and rows) and change deltas, in the
// byte layout of DA/README.md. The layout is stored and travels, so it only changes with a new
// version number.

KV_DECLARE_EXCEPTION(EDAException, Exception, KVRTL_EXPORT)
// A stream that cannot be read: "Invalid data stream: ...". Nothing already loaded is touched.
KV_DECLARE_EXCEPTION(EDAStreamError, EDAException, KVRTL_EXPORT)

// One field of a streamed table or delta, in the table's field order.
struct KVRTL_EXPORT TDAFieldInfo {
    QString Name;
    TDADataType DataType = TDADataType::datString;
    // Characters for strings; 0 otherwise.
    int Size = 0;
    bool InPrimaryKey = false;
    bool Required = false;
    bool ReadOnly = false;

    bool IsAutoInc() const {
        return DataType == TDADataType::datAutoInc || DataType == TDADataType::datLargeAutoInc;
    }
};

// The dataset layer's field type of a Data Abstract type, and back. EDAException for a type that
// has no counterpart.
KVRTL_EXPORT TFieldType DADataTypeToFieldType(TDADataType type);
KVRTL_EXPORT TDADataType FieldTypeToDADataType(TFieldType type);
// A value in the form a field of that type stores (text, 32- or 64-bit integer, double, Currency,
// TDateTime, Boolean, bytes, GUID text); Null stays Null. EDAException naming the field when the
// value does not convert.
KVRTL_EXPORT Variant DAFieldValue(TDADataType type, const Variant &value, const QString &fieldName);

using TDARow = std::vector<Variant>;

// A table as the stream carries it.
struct KVRTL_EXPORT TDAStreamedDataset {
    QString Name;
    std::vector<TDAFieldInfo> Fields;
    // One value per field, in field order; Null for none.
    std::vector<TDARow> Rows;

    // Without regard to case; -1 when none.
    int FieldIndex(const QString &name) const;
};

enum class TDAChangeType { ctInsert, ctUpdate, ctDelete };
// Pending: not applied (also every change of a delta that failed as a whole); resolved: applied;
// failed: refused, with Message saying why.
enum class TDAChangeStatus { csPending, csResolved, csFailed };

class TDADelta;

// One change of a delta: old values for updates and deletions (as the row was read), new values
// for insertions and updates; the other list holds Nulls.
class KVRTL_EXPORT TDADeltaChange {
public:
    TDADeltaChange(const TDADelta *delta, TDAChangeType changeType, std::int64_t recID);

    const TDADelta *Delta() const { return FDelta; }
    TDAChangeType ChangeType() const { return FChangeType; }
    // The client's record, to find it again when the answer comes back.
    std::int64_t RecID() const { return FRecID; }
    TDAChangeStatus Status() const { return FStatus; }
    void SetStatus(TDAChangeStatus value) { FStatus = value; }
    const QString &Message() const { return FMessage; }
    void SetMessage(const QString &value) { FMessage = value; }

    TDARow &OldValues() { return FOldValues; }
    const TDARow &OldValues() const { return FOldValues; }
    TDARow &NewValues() { return FNewValues; }
    const TDARow &NewValues() const { return FNewValues; }
    // By field name (any case); EDAException "Field 'X' not found in the delta of 'T'".
    Variant OldValueByName(const QString &fieldName) const;
    Variant NewValueByName(const QString &fieldName) const;
    void SetOldValueByName(const QString &fieldName, const Variant &value);
    void SetNewValueByName(const QString &fieldName, const Variant &value);

private:
    const TDADelta *FDelta;
    TDAChangeType FChangeType;
    std::int64_t FRecID;
    TDAChangeStatus FStatus = TDAChangeStatus::csPending;
    QString FMessage;
    TDARow FOldValues;
    TDARow FNewValues;
};

// The changes of one logical table, in the order they were made.
class KVRTL_EXPORT TDADelta {
public:
    TDADelta(const QString &logicalName, std::vector<TDAFieldInfo> fields);
    TDADelta(const TDADelta &) = delete;
    TDADelta &operator=(const TDADelta &) = delete;
    ~TDADelta();

    const QString &LogicalName() const { return FLogicalName; }
    const std::vector<TDAFieldInfo> &Fields() const { return FFields; }
    // Without regard to case; -1 when none.
    int FieldIndex(const QString &name) const;
    // EDAException when there is none.
    int CheckedFieldIndex(const QString &name) const;

    int Count() const { return int(FChanges.size()); }
    TDADeltaChange &Changes(int index) { return *FChanges.at(size_t(index)); }
    const TDADeltaChange &Changes(int index) const { return *FChanges.at(size_t(index)); }
    // A new change with Null values for every field.
    TDADeltaChange &Add(TDAChangeType changeType, std::int64_t recID);
    // Changes that failed.
    int FailedCount() const;

private:
    QString FLogicalName;
    std::vector<TDAFieldInfo> FFields;
    std::vector<std::unique_ptr<TDADeltaChange>> FChanges;
};

// Builds a data stream: tables and deltas in the order written.
class KVRTL_EXPORT TDAStreamWriter {
public:
    TDAStreamWriter();
    ~TDAStreamWriter();

    // A table written row by row: BeginDataset, WriteRow for each row, EndDataset.
    void BeginDataset(const QString &name, const std::vector<TDAFieldInfo> &fields);
    // One value per field; each is converted to its field's type (EDAException naming the field
    // when it does not convert).
    void WriteRow(const Variant *values);
    void EndDataset();

    // A row without Variants, for writers that hold typed values (the server reading SQL):
    // BeginRow, then one Add... per field in field order, then EndRow. Each Add must suit the
    // field's type (Text for the string types, Int32 for the 32-bit integers, Int64 for the 64-bit
    // ones...), else EDAException and the row is dropped.
    void BeginRow();
    void AddNull();
    void AddText(QStringView value);
    // Text already in UTF-8, as SQLite hands it out.
    void AddTextUtf8(const char *data, qint64 size);
    void AddInt32(qint32 value);
    void AddInt64(qint64 value);
    void AddDouble(double value);
    void AddCurrency(Currency value);
    void AddDateTime(TDateTime value);
    void AddBoolean(bool value);
    void AddBytes(const QByteArray &value);
    void AddGuid(const TGUID &value);
    void EndRow();

    void WriteDataset(const TDAStreamedDataset &data);
    // Rows of any dataset, from the first (maxRows < 0: all), with its fields as the layout.
    void WriteDataset(TDataSet &source, const QString &name, int maxRows = -1);
    void WriteDelta(const TDADelta &delta);

    // The whole stream; the writer is empty afterwards.
    QByteArray Finish();
    // Bytes written so far, for a writer that must stop at a size.
    qint64 Size() const { return FBody.size(); }

private:
    void BeginElement(std::uint8_t kind, const QString &name,
                      const std::vector<TDAFieldInfo> &fields);
    void EndElement();
    void AppendRow(const Variant *values);
    // The field the next Add fills, checked against the wire form it takes.
    void NextField(int wire);
    void DropRow();

    QByteArray FBody;
    qint64 FRowStart = -1;
    int FRowField = 0;
    std::vector<TDAFieldInfo> FFields;
    qint64 FElementStart = -1;
    qint64 FRowCountAt = -1;
    std::uint32_t FRowCount = 0;
    std::uint32_t FCount = 0;
};

// Reads a data stream. The constructor checks the header and the frame of every element, so a
// truncated stream is refused before anything is read; each element is checked in full when it
// is read.
class KVRTL_EXPORT TDAStreamReader {
public:
    explicit TDAStreamReader(const QByteArray &data);
    ~TDAStreamReader();

    QStringList DatasetNames() const;
    QStringList DeltaNames() const;
    // Without regard to case.
    bool HasDataset(const QString &name) const;
    bool HasDelta(const QString &name) const;
    // EDAException "Dataset 'X' not found in the data stream" / "Delta 'X' not found ...".
    TDAStreamedDataset ReadDataset(const QString &name) const;
    std::unique_ptr<TDADelta> ReadDelta(const QString &name) const;
    // Every delta in stream order.
    std::vector<std::unique_ptr<TDADelta>> ReadDeltas() const;

private:
    struct Element {
        std::uint8_t Kind = 0;
        QString Name;
        qint64 Offset = 0; // of the body, after the name
        qint64 End = 0;
    };
    const Element *Find(std::uint8_t kind, const QString &name) const;
    TDAStreamedDataset ReadDatasetAt(const Element &element) const;
    std::unique_ptr<TDADelta> ReadDeltaAt(const Element &element) const;

    QByteArray FData;
    std::vector<Element> FElements;
};

enum class TDAAdapterInitialization { aiRead, aiWrite };

// The component the tables and adapters use to write and read streams: Initialize on a stream,
// write or read, Finalize (writing: puts what was written onto the stream at its position).
class KVRTL_EXPORT TDADataStreamer : public TComponent {
    KV_CLASS(TDADataStreamer, TComponent)

public:
    explicit TDADataStreamer(TComponent *owner = nullptr);
    ~TDADataStreamer() override;

    // Reading takes in everything from the stream's position (EDAStreamError for a bad stream).
    void Initialize(TStream &stream, TDAAdapterInitialization mode);
    void Finalize();
    bool Initialized() const { return FStream != nullptr; }
    TDAAdapterInitialization Mode() const { return FMode; }

    // -- writing (EDAException when not initialized for writing)
    // The dataset's rows with its fields as the layout, under `name` (empty: the logical name of
    // a Data Abstract table, else the dataset's name).
    void WriteDataset(TDataSet &source, const QString &name = QString(), int maxRows = -1);
    void WriteDataset(const TDAStreamedDataset &data);
    void WriteDelta(const TDADelta &delta);

    // -- reading (EDAException when not initialized for reading)
    QStringList DatasetNames() const;
    QStringList DeltaNames() const;
    TDAStreamedDataset ReadDataset(const QString &name) const;
    // Into a table: its layout is taken from the stream when applySchema is true or the table
    // has no fields of its own; the rows replace the table's, which is then open.
    void ReadDataset(const QString &name, TDADataTable &table, bool applySchema = true) const;
    std::unique_ptr<TDADelta> ReadDelta(const QString &name) const;

private:
    void CheckMode(TDAAdapterInitialization mode) const;

    TStream *FStream = nullptr;
    TDAAdapterInitialization FMode = TDAAdapterInitialization::aiRead;
    std::unique_ptr<TDAStreamWriter> FWriter;
    std::unique_ptr<TDAStreamReader> FReader;
};

// The binary streamer the forms name; the only stream format.
class KVRTL_EXPORT TDABin2DataStreamer : public TDADataStreamer {
    KV_CLASS(TDABin2DataStreamer, TDADataStreamer)

public:
    explicit TDABin2DataStreamer(TComponent *owner = nullptr);
    ~TDABin2DataStreamer() override;
};
