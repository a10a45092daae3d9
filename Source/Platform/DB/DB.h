#pragma once

#include "DB/DBConsts.h"

#include "RTL/Components.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Variants.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDataLink;
class TDataSet;
class TDataSource;
class TField;
class TParams;
class TStream;
class TDBFilterExpression;

// A position a dataset can come back to. Empty means none.
using TBookmark = QByteArray;

using TDataSetNotifyEvent = std::function<void(TDataSet *dataSet)>;
using TFieldNotifyEvent = std::function<void(TField *sender)>;
using TFieldGetTextEvent = std::function<void(TField *sender, QString &text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField *sender, const QString &text)>;

// -- field definitions ------------------------------------------------------------------------

struct KVRTL_EXPORT TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    bool Required = false;
    bool ReadOnly = false;
    // 1-based, in definition order.
    int FieldNo = 0;
    TProviderFlags ProviderFlags = pfDefault;
};

class KVRTL_EXPORT TFieldDefs {
public:
    TFieldDef &Add(const QString &name, TFieldType dataType, int size = 0, bool required = false);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const TFieldDef &Items(int index) const { return FItems.at(size_t(index)); }
    TFieldDef &Items(int index) { return FItems.at(size_t(index)); }
    // -1 when none; letter case is ignored.
    int IndexOf(const QString &name) const;
    const TFieldDef *Find(const QString &name) const;
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TFieldDef> FItems;
};

// -- indexes ----------------------------------------------------------------------------------

struct KVRTL_EXPORT TIndexDef {
    QString Name;
    // "LastName;FirstName"
    QString Fields;
    // Fields sorted descending when the whole index is not (ixDescending sorts all).
    QString DescFields;
    QString CaseInsFields;
    TIndexOptions Options = 0;
};

class KVRTL_EXPORT TIndexDefs {
public:
    TIndexDef &Add(const QString &name, const QString &fields, TIndexOptions options = 0);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const TIndexDef &Items(int index) const { return FItems.at(size_t(index)); }
    int IndexOf(const QString &name) const;
    const TIndexDef *Find(const QString &name) const;

private:
    std::vector<TIndexDef> FItems;
};

// -- parameters -------------------------------------------------------------------------------

class KVRTL_EXPORT TParam : public TObject {
public:
    TParam(const QString &name = QString(), TFieldType dataType = TFieldType::ftUnknown,
           TParamType paramType = TParamType::ptInput);
    ~TParam() override;

    const QString &Name() const { return FName; }
    void SetName(const QString &value) { FName = value; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType value) { FDataType = value; }
    // A display property changed: the data-aware controls show the value again.
    void PropertyChanged();
    TParamType ParamType() const { return FParamType; }
    void SetParamType(TParamType value) { FParamType = value; }
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    // Set once a value was given (Clear included), as a statement binds only bound parameters.
    bool Bound() const { return FBound; }
    void SetBound(bool value) { FBound = value; }

    const Variant &Value() const { return FValue; }
    // Keeps the data type when one is set, else takes it from the value.
    void SetValue(const Variant &value);
    bool IsNull() const { return VarIsClear(FValue); }
    void Clear();

    QString AsString() const { return VarToStr(FValue); }
    void SetAsString(const QString &value);
    int AsInteger() const;
    void SetAsInteger(int value);
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t value);
    double AsFloat() const;
    void SetAsFloat(double value);
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    void SetAsDate(TDateTime value);
    QByteArray AsBlob() const;
    void SetAsBlob(const QByteArray &value);
    void SetAsMemo(const QString &value);

    void Assign(const TParam &source);
    // Takes the field's name, type and value.
    void AssignField(const TField *field);

private:
    QString FName;
    TFieldType FDataType;
    TParamType FParamType;
    int FSize = 0;
    bool FBound = false;
    Variant FValue;
};

class KVRTL_EXPORT TParams : public TObject {
public:
    TParams();
    ~TParams() override;
    TParams(const TParams &) = delete;
    TParams &operator=(const TParams &) = delete;

    TParam *CreateParam(TFieldType dataType, const QString &name, TParamType paramType);
    TParam *Add(const QString &name = QString());
    void Clear();
    int Count() const { return int(FItems.size()); }
    // Raises EListError outside the bounds.
    TParam *Items(int index) const;
    TParam *operator[](int index) const { return Items(index); }
    // Letter case is ignored; nullptr when none.
    TParam *FindParam(const QString &name) const;
    // Raises EDatabaseError "Parameter 'X' not found".
    TParam *ParamByName(const QString &name) const;
    void Assign(const TParams &source);
    // Values by name: when a name occurs once per statement this is the bound order.
    Variant ParamValues(const QString &name) const { return ParamByName(name)->Value(); }

    // Replaces each ":Name" outside quotes with "?" and answers the names in order of
    // occurrence (a name used twice appears twice). "::" stands for one colon. With doCreate,
    // a parameter is added for each new name.
    QString ParseSQL(const QString &sql, bool doCreate, QStringList *occurrences = nullptr);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

// -- provider support -------------------------------------------------------------------------

enum class TPSCommandType {
    ctUnknown,
    ctQuery,
    ctTable,
    ctStoredProc,
    ctSelect,
    ctInsert,
    ctUpdate,
    ctDelete,
    ctDDL
};

// One field of a delta or data packet.
struct KVRTL_EXPORT TFieldDesc {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    bool Required = false;
    bool ReadOnly = false;
    TProviderFlags ProviderFlags = pfDefault;
};

// Rows with their field layout, as a provider hands them to a client dataset.
struct KVRTL_EXPORT TDataPacket {
    std::vector<TFieldDesc> Fields;
    std::vector<std::vector<Variant>> Rows;
    int FieldIndex(const QString &name) const;
};

// One change of a client dataset: old values for modifications and deletions (as the row was
// read), new values for insertions and modifications.
struct KVRTL_EXPORT TDeltaRecord {
    TUpdateKind UpdateKind = TUpdateKind::ukModify;
    std::vector<Variant> OldValues;
    std::vector<Variant> NewValues;
    // The client's record, for reconciling the result.
    std::int64_t RecordID = 0;
};

struct KVRTL_EXPORT TDelta {
    std::vector<TFieldDesc> Fields;
    std::vector<TDeltaRecord> Records;
    bool IsEmpty() const { return Records.empty(); }
    int FieldIndex(const QString &name) const;
    // The new value for insertions and modifications, the old one for deletions.
    Variant Value(int record, int field) const;
    // True when a modification changed the field.
    bool Changed(int record, int field) const;
};

// What a provider asks of the dataset it reads and writes through. The dataset framework gives
// defaults; a query forwards them to its back end.
class KVRTL_EXPORT IProviderSupport : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7AF8F684-0660-47B5-A1B3-E168D2ACB908}")

    virtual void PSEndTransaction(bool commit) = 0;
    virtual void PSExecute() = 0;
    // Runs one statement with "?" parameters bound in order; answers the rows affected, or -1
    // when not known (a statement queued for a batch).
    virtual int PSExecuteStatement(const QString &sql, TParams *params) = 0;
    virtual void PSGetAttributes(QList<QPair<QString, Variant>> &list) = 0;
    virtual QString PSGetCommandText() = 0;
    virtual TPSCommandType PSGetCommandType() = 0;
    virtual QString PSGetDefaultOrder() = 0;
    virtual std::vector<TIndexDef> PSGetIndexDefs(TIndexOptions options) = 0;
    virtual QString PSGetKeyFields() = 0;
    virtual TParams *PSGetParams() = 0;
    virtual QString PSGetQuoteChar() = 0;
    virtual QString PSGetTableName() = 0;
    // Turns an error of a statement into the update error reported for the row.
    virtual EUpdateError PSGetUpdateException(const Exception &error) = 0;
    virtual bool PSInTransaction() = 0;
    virtual bool PSIsSQLBased() = 0;
    virtual bool PSIsSQLSupported() = 0;
    virtual void PSReset() = 0;
    virtual void PSSetCommandText(const QString &commandText) = 0;
    virtual void PSSetParams(TParams *params) = 0;
    virtual void PSStartTransaction() = 0;
    // True when the dataset applied the change itself; false lets the resolver write it.
    virtual bool PSUpdateRecord(TUpdateKind updateKind, const TDelta &delta, int record) = 0;
};

// -- fields -----------------------------------------------------------------------------------

class KVRTL_EXPORT TField : public TComponent {
    KV_CLASS(TField, TComponent)

public:
    explicit TField(TComponent *owner = nullptr);
    ~TField() override;

    TDataSet *DataSet() const { return FDataSet; }
    // Adds the field to the dataset's fields (the dataset must be closed).
    void SetDataSet(TDataSet *value);

    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value);
    TFieldType DataType() const { return FDataType; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind value);
    bool Calculated() const { return FFieldKind != TFieldKind::fkData; }
    // 1-based position of its definition while open; 0 for calculated fields.
    int FieldNo() const { return FFieldNo; }
    // Position in the dataset's fields.
    int Index() const;
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // The field name when none is set.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString &value);
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;
    void SetDisplayWidth(int value) { FDisplayWidth = value; }
    const QString &EditMask() const { return FEditMask; }
    void SetEditMask(const QString &value) { FEditMask = value; }
    TProviderFlags ProviderFlags() const { return FProviderFlags; }
    void SetProviderFlags(TProviderFlags value) { FProviderFlags = value; }
    bool HasProviderFlag(TProviderFlag flag) const { return FProviderFlags & ProviderFlag(flag); }
    const QString &Origin() const { return FOrigin; }
    void SetOrigin(const QString &value) { FOrigin = value; }
    bool IsBlob() const { return IsBlobFieldType(FDataType); }
    bool CanModify() const;

    // The current record's value; Null when it holds none.
    Variant Value() const;
    // Converts to the field's type; raises EDatabaseError when the value does not fit, or the
    // dataset is not being edited.
    void SetValue(const Variant &value);
    Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant &value) { SetValue(value); }
    // The value the record had before the current edit (or when it was read, for a row
    // changed since).
    Variant OldValue() const;
    bool IsNull() const;
    void Clear() { SetValue(Variant(Null)); }

    QString AsString() const;
    void SetAsString(const QString &value);
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(Variant(value)); }
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t value) { SetValue(Variant(value)); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value) { SetValue(Variant(value)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray &value) { SetValue(Variant(value)); }
    TGUID AsGuid() const;
    void SetAsGuid(const TGUID &value) { SetValue(Variant(value.ToString())); }

    // The text shown in a grid (display format, mask, OnGetText) and the one edited.
    QString DisplayText() const { return GetTextOf(true); }
    QString Text() const { return GetTextOf(false); }
    // Through OnSetText when assigned, else as AsString.
    void SetText(const QString &value);

    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;
    TFieldNotifyEvent OnChange;
    // Called before a new value is stored; raise to refuse it.
    TFieldNotifyEvent OnValidate;

protected:
    TField(TComponent *owner, TFieldType dataType, int size = 0);
    // The text of a non-null value; descendants format their type.
    virtual QString FormatText(const Variant &value, bool displayText) const;
    // From text to the stored form; descendants parse their type.
    virtual Variant ParseText(const QString &text) const;
    void SetDataType(TFieldType value) { FDataType = value; }
    // A display property changed: the data-aware controls show the value again.
    void PropertyChanged();

private:
    friend class TDataSet;
    QString GetTextOf(bool displayText) const;
    Variant Stored(const Variant &value) const;

    TDataSet *FDataSet = nullptr;
    QString FFieldName;
    TFieldType FDataType = TFieldType::ftUnknown;
    TFieldKind FFieldKind = TFieldKind::fkData;
    int FFieldNo = 0;
    int FCalcIndex = -1;
    int FSize = 0;
    bool FRequired = false;
    bool FReadOnly = false;
    bool FVisible = true;
    bool FValidating = false;
    int FDisplayWidth = 0;
    QString FDisplayLabel;
    QString FEditMask;
    QString FOrigin;
    TProviderFlags FProviderFlags = pfDefault;
};

class KVRTL_EXPORT TStringField : public TField {
    KV_CLASS(TStringField, TField)

public:
    explicit TStringField(TComponent *owner = nullptr);
    ~TStringField() override;

protected:
    TStringField(TComponent *owner, TFieldType dataType, int size);
    QString FormatText(const Variant &value, bool displayText) const override;
};

class KVRTL_EXPORT TWideStringField : public TStringField {
    KV_CLASS(TWideStringField, TStringField)

public:
    explicit TWideStringField(TComponent *owner = nullptr);
    ~TWideStringField() override;
};

// Held as braced text ("{...}"), 38 characters.
class KVRTL_EXPORT TGuidField : public TStringField {
    KV_CLASS(TGuidField, TStringField)

public:
    explicit TGuidField(TComponent *owner = nullptr);
    ~TGuidField() override;
};

// Shared by the integer, float and money fields: display and edit formats.
class KVRTL_EXPORT TNumericField : public TField {
    KV_CLASS(TNumericField, TField)

public:
    ~TNumericField() override;
    const QString &DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &value);
    const QString &EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString &value) { FEditFormat = value; }

protected:
    TNumericField(TComponent *owner, TFieldType dataType);
    // The format for the text asked for: the edit format when editing and one is set.
    const QString &FormatFor(bool displayText) const {
        return displayText || FEditFormat.isEmpty() ? FDisplayFormat : FEditFormat;
    }

private:
    QString FDisplayFormat;
    QString FEditFormat;
};

class KVRTL_EXPORT TIntegerField : public TNumericField {
    KV_CLASS(TIntegerField, TNumericField)

public:
    explicit TIntegerField(TComponent *owner = nullptr);
    ~TIntegerField() override;

protected:
    TIntegerField(TComponent *owner, TFieldType dataType);
    QString FormatText(const Variant &value, bool displayText) const override;
};

class KVRTL_EXPORT TSmallintField : public TIntegerField {
    KV_CLASS(TSmallintField, TIntegerField)

public:
    explicit TSmallintField(TComponent *owner = nullptr);
    ~TSmallintField() override;
};

class KVRTL_EXPORT TWordField : public TIntegerField {
    KV_CLASS(TWordField, TIntegerField)

public:
    explicit TWordField(TComponent *owner = nullptr);
    ~TWordField() override;
};

// Numbered by the dataset when a record is posted without a value.
class KVRTL_EXPORT TAutoIncField : public TIntegerField {
    KV_CLASS(TAutoIncField, TIntegerField)

public:
    explicit TAutoIncField(TComponent *owner = nullptr);
    ~TAutoIncField() override;
};

class KVRTL_EXPORT TLargeintField : public TNumericField {
    KV_CLASS(TLargeintField, TNumericField)

public:
    explicit TLargeintField(TComponent *owner = nullptr);
    ~TLargeintField() override;

protected:
    QString FormatText(const Variant &value, bool displayText) const override;
};

class KVRTL_EXPORT TFloatField : public TNumericField {
    KV_CLASS(TFloatField, TNumericField)

public:
    explicit TFloatField(TComponent *owner = nullptr);
    ~TFloatField() override;
    // Significant digits without a format.
    int Precision() const { return FPrecision; }
    void SetPrecision(int value) { FPrecision = value; }

protected:
    QString FormatText(const Variant &value, bool displayText) const override;

private:
    int FPrecision = 15;
};

// Money, held exactly as Currency.
class KVRTL_EXPORT TCurrencyField : public TNumericField {
    KV_CLASS(TCurrencyField, TNumericField)

public:
    explicit TCurrencyField(TComponent *owner = nullptr);
    ~TCurrencyField() override;
    // Without a format: shown as money when set, else as its exact number.
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool value) { FCurrency = value; }

protected:
    TCurrencyField(TComponent *owner, TFieldType dataType);
    QString FormatText(const Variant &value, bool displayText) const override;

private:
    bool FCurrency = true;
};

// A decimal field read into exact money (the stored files' BCD columns).
class KVRTL_EXPORT TBCDField : public TCurrencyField {
    KV_CLASS(TBCDField, TCurrencyField)

public:
    explicit TBCDField(TComponent *owner = nullptr);
    ~TBCDField() override;
};

class KVRTL_EXPORT TBooleanField : public TField {
    KV_CLASS(TBooleanField, TField)

public:
    explicit TBooleanField(TComponent *owner = nullptr);
    ~TBooleanField() override;
    // "True;False" by default: the texts for true and false.
    const QString &DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString &value);

protected:
    QString FormatText(const Variant &value, bool displayText) const override;
    Variant ParseText(const QString &text) const override;

private:
    QString FDisplayValues;
    QString FTrueText;
    QString FFalseText;
};

class KVRTL_EXPORT TDateTimeField : public TField {
    KV_CLASS(TDateTimeField, TField)

public:
    explicit TDateTimeField(TComponent *owner = nullptr);
    ~TDateTimeField() override;
    const QString &DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &value);

protected:
    TDateTimeField(TComponent *owner, TFieldType dataType);
    QString FormatText(const Variant &value, bool displayText) const override;
    Variant ParseText(const QString &text) const override;

private:
    QString FDisplayFormat;
};

class KVRTL_EXPORT TDateField : public TDateTimeField {
    KV_CLASS(TDateField, TDateTimeField)

public:
    explicit TDateField(TComponent *owner = nullptr);
    ~TDateField() override;
};

class KVRTL_EXPORT TTimeField : public TDateTimeField {
    KV_CLASS(TTimeField, TDateTimeField)

public:
    explicit TTimeField(TComponent *owner = nullptr);
    ~TTimeField() override;
};

class KVRTL_EXPORT TSQLTimeStampField : public TDateTimeField {
    KV_CLASS(TSQLTimeStampField, TDateTimeField)

public:
    explicit TSQLTimeStampField(TComponent *owner = nullptr);
    ~TSQLTimeStampField() override;
};

class KVRTL_EXPORT TBlobField : public TField {
    KV_CLASS(TBlobField, TField)

public:
    explicit TBlobField(TComponent *owner = nullptr);
    ~TBlobField() override;
    void LoadFromStream(TStream &stream);
    void SaveToStream(TStream &stream) const;
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
    int BlobSize() const { return int(AsBytes().size()); }

protected:
    TBlobField(TComponent *owner, TFieldType dataType);
    QString FormatText(const Variant &value, bool displayText) const override;
    Variant ParseText(const QString &text) const override;
};

class KVRTL_EXPORT TMemoField : public TBlobField {
    KV_CLASS(TMemoField, TBlobField)

public:
    explicit TMemoField(TComponent *owner = nullptr);
    ~TMemoField() override;

protected:
    TMemoField(TComponent *owner, TFieldType dataType);
    QString FormatText(const Variant &value, bool displayText) const override;
    Variant ParseText(const QString &text) const override;
};

class KVRTL_EXPORT TWideMemoField : public TMemoField {
    KV_CLASS(TWideMemoField, TMemoField)

public:
    explicit TWideMemoField(TComponent *owner = nullptr);
    ~TWideMemoField() override;
};

// A new field of the class that holds `type`; raises EDatabaseError for a type the layer has no
// field for.
KVRTL_EXPORT TField *CreateFieldOfType(TFieldType type, TComponent *owner);
// A number type (integers, floats, currency and BCD): views align its values right.
KVRTL_EXPORT bool IsNumericFieldType(TFieldType type);

class KVRTL_EXPORT TFields {
public:
    int Count() const { return int(FItems.size()); }
    // Raises EListError outside the bounds.
    TField *Fields(int index) const;
    TField *operator[](int index) const { return Fields(index); }
    int IndexOf(const TField *field) const;
    TField *FindField(const QString &name) const;
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    friend class TDataSet;
    std::vector<TField *> FItems;
};

// -- datasets ---------------------------------------------------------------------------------

// The dataset framework: states, navigation, the editing cycle, events, field access, bookmarks,
// filters and data-source notifications. Descendants supply the rows through the protected
// cursor operations.
class KVRTL_EXPORT TDataSet : public TComponent, public IProviderSupport {
    KV_CLASS(TDataSet, TComponent)
    KV_INTERFACES(TComponent, IProviderSupport)

public:
    explicit TDataSet(TComponent *owner = nullptr);
    ~TDataSet() override;

    void Open();
    void Close();
    bool Active() const { return FState != TDataSetState::dsInactive; }
    void SetActive(bool value);
    TDataSetState State() const { return FState; }

    void First();
    void Last();
    void Next();
    void Prior();
    // Moves up to `distance` records (negative: back); answers how far it went.
    int MoveBy(int distance);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const;
    virtual int RecordCount() const;
    // 1-based position in the current order; -1 when not known.
    virtual int RecNo() const;
    // Moves to the record at that position; nothing happens outside the rows.
    void SetRecNo(int value);
    bool IsUniDirectional() const { return FIsUniDirectional; }
    // Re-reads the rows, keeping the position where the dataset can.
    void Refresh();

    void Append();
    void Insert();
    // Does nothing in insert or edit state: a record being inserted stays in insert.
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Appends a record with the values in field order (Unassigned leaves a field as it is) and
    // posts it.
    void AppendRecord(const std::vector<Variant> &values);
    void InsertRecord(const std::vector<Variant> &values);
    // Posts a pending edit.
    void CheckBrowseMode();
    // Asks the data-aware controls to write their pending edits into the fields.
    void UpdateRecord();
    void ClearFields();
    bool Modified() const { return FModified; }
    bool CanModify() const;

    // The first record in the current order whose key fields ("A;B") equal the values (a
    // single value, or an array for several fields); moves there and answers true, or stays.
    // An index whose leading fields are the key is searched by halving.
    bool Locate(const QString &keyFields, const Variant &keyValues, TLocateOptions options = 0);
    // The result fields (an array for several) of the first matching record, without moving;
    // Null when none matches.
    Variant Lookup(const QString &keyFields, const Variant &keyValues, const QString &resultFields);

    TBookmark GetBookmark() const;
    // Raises EDatabaseError "Record not found" for a bookmark of a record that is gone or
    // outside the current filter.
    void GotoBookmark(const TBookmark &bookmark);
    virtual bool BookmarkValid(const TBookmark &bookmark) const;
    // Negative, zero or positive in the current order; empty bookmarks sort first.
    virtual int CompareBookmarks(const TBookmark &a, const TBookmark &b) const;
    void FreeBookmark(TBookmark &bookmark) const { bookmark.clear(); }

    TFields &Fields() { return FFields; }
    const TFields &Fields() const { return FFields; }
    int FieldCount() const { return FFields.Count(); }
    TFieldDefs &FieldDefs() { return FFieldDefs; }
    const TFieldDefs &FieldDefs() const { return FFieldDefs; }
    // Raises EDatabaseError "Field 'X' not found" (with the dataset's name before it).
    TField *FieldByName(const QString &name) const;
    TField *FindField(const QString &name) const;
    // The fields named in "A;B", in that order; raises for an unknown name.
    std::vector<TField *> GetFieldList(const QString &fieldNames) const;
    // Creates a persistent field of the class for `type`, owned by the dataset. The dataset
    // must be closed.
    TField *AddField(const QString &name, TFieldType type, int size = 0,
                     TFieldKind kind = TFieldKind::fkData);
    // Whether the fields were made from the definitions at open (and are freed at close).
    bool DefaultFields() const { return FDefaultFields; }

    const QString &Filter() const { return FFilterText; }
    // Parses the text at once when the filter is on; a bad text raises and leaves the previous
    // filter in force.
    void SetFilter(const QString &value);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool value);
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions value);

    // Stops notifications to data sources until the matching EnableControls, which then tells
    // them once that everything changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // Rows by position in the current order (0-based), for item models: a record being
    // inserted is one of them. Only datasets that keep their rows answer true to CanReadRows.
    virtual bool CanReadRows() const { return false; }
    virtual int RowCount() const { return RecordCount(); }
    // The row of the current record (-1 when none).
    virtual int CurrentRow() const { return RecNo() - 1; }
    // Null outside the rows.
    virtual Variant RowValue(int row, TField *field);
    // The field's text at that row (display or edit text, OnGetText included); empty outside
    // the rows.
    virtual QString RowText(int row, TField *field, bool displayText);

    // A stream on a blob field of the current record; writing stores the bytes when the stream
    // is freed (the dataset must be in edit or insert state).
    virtual std::unique_ptr<TStream> CreateBlobStream(TField *field, TBlobStreamMode mode);

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;

    // Provider support defaults: not SQL based, no transactions, no table.
    void PSEndTransaction(bool commit) override;
    void PSExecute() override;
    int PSExecuteStatement(const QString &sql, TParams *params) override;
    void PSGetAttributes(QList<QPair<QString, Variant>> &list) override;
    QString PSGetCommandText() override;
    TPSCommandType PSGetCommandType() override;
    QString PSGetDefaultOrder() override;
    std::vector<TIndexDef> PSGetIndexDefs(TIndexOptions options) override;
    QString PSGetKeyFields() override;
    TParams *PSGetParams() override;
    QString PSGetQuoteChar() override;
    QString PSGetTableName() override;
    EUpdateError PSGetUpdateException(const Exception &error) override;
    bool PSInTransaction() override;
    bool PSIsSQLBased() override;
    bool PSIsSQLSupported() override;
    void PSReset() override;
    void PSSetCommandText(const QString &commandText) override;
    void PSSetParams(TParams *params) override;
    void PSStartTransaction() override;
    bool PSUpdateRecord(TUpdateKind updateKind, const TDelta &delta, int record) override;

protected:
    // -- what a descendant supplies --
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() const = 0;
    // Fills FieldDefs.
    virtual void InternalInitFieldDefs() {}
    // Cursor moves: true when a record is current afterwards. Next and Prior stay put and
    // answer false at the ends.
    virtual bool CursorFirst() = 0;
    virtual bool CursorLast() = 0;
    virtual bool CursorNext() = 0;
    virtual bool CursorPrior() = 0;
    // After the rows changed under the cursor: true when a record is current.
    virtual bool CursorResync() { return !IsEmpty(); }
    // The current record's stored value of the data field with that FieldNo; false when it
    // holds none.
    virtual bool GetFieldData(int fieldNo, Variant &value) const = 0;
    // The value the current record had when read (for OldValue); default: the current value.
    virtual Variant GetOldFieldData(int fieldNo) const;
    virtual bool GetCanModify() const { return false; }
    // Editing: the new record becomes current (before the cursor, or at the end for Append).
    virtual void InternalInsert(bool append);
    virtual void InternalEdit() {}
    // Writes FEditValues; in insert state a new record.
    virtual void InternalPost();
    virtual void InternalCancel() {}
    virtual void InternalDelete();
    virtual void InternalRefresh() {}
    virtual TBookmark InternalGetBookmark() const { return {}; }
    // Makes the record at the 1-based position current; false outside the rows.
    virtual bool CursorRecNo(int recNo) { return false; }
    // A new record's edit values were cleared: descendants may fill some (OnNewRecord follows).
    virtual void InternalInitRecord() {}
    // True when the record is in the current rows (and now current).
    virtual bool InternalGotoBookmark(const TBookmark &bookmark);
    virtual bool LocateRecord(const std::vector<TField *> &fields,
                              const std::vector<Variant> &values, TLocateOptions options,
                              bool syncCursor, TBookmark *found);
    // The filter changed: descendants re-read their rows through FilterRecord.
    virtual void FilterChanged() {}
    // Field layout changed (fields added or removed while closed).
    virtual void FieldListChanged() {}

    // -- helpers for descendants --
    bool ReadFieldData(const TField *field, Variant &value) const {
        return field->FieldNo() > 0 && GetFieldData(field->FieldNo(), value);
    }
    void SetUniDirectional(bool value) { FIsUniDirectional = value; }
    // True when `values` (a row's stored values by FieldNo - 1) passes the filter.
    bool FilterRecord(const Variant *values) const;
    bool HasFilter() const { return FFiltered && FFilterExpr; }
    // The values being edited, by FieldNo - 1.
    std::vector<Variant> &EditValues() { return FEditValues; }
    const std::vector<Variant> &EditValues() const { return FEditValues; }
    // Tells the data sources; honours DisableControls.
    void DataEvent(TDataEvent event, TField *field = nullptr);
    // The rows under the cursor changed: recalculate and tell the links. With `resetEnds` the
    // cursor is on a record afterwards unless the rows are empty.
    void Resync(bool resetEnds = false);
    void CalculateFields();
    // The rows were chosen anew (filter, range): go to the first and tell the links that
    // everything changed.
    void ResetToFirst();
    void CheckActive() const;
    void CheckInactive() const;
    [[noreturn]] void Error(const QString &message) const { DatabaseError(message, this); }
    // Between these, fields read the record a descendant presents through GetFieldData (not
    // the edit buffer) and calculated fields are worked out for it; the current record's
    // calculated values come back at the end.
    void BeginRowRead();
    void EndRowRead();
    void SetState(TDataSetState value);

private:
    friend class TField;
    friend class TDataSource;

    Variant GetFieldValue(const TField *field) const;
    void SetFieldValue(TField *field, const Variant &value);
    void AddFieldToList(TField *field);
    void RemoveFieldFromList(TField *field);
    void CreateDefaultFields();
    void BindFields(bool binding);
    void DestroyDefaultFields();
    void CheckRequiredFields();
    void DoInsert(bool append);
    void ScrollTo(bool moved, bool atStart, bool atEnd);
    void CompileFilter(const QString &text, TFilterOptions options,
                       std::unique_ptr<TDBFilterExpression> &result) const;
    void ChangeFilter(const QString &text, bool filtered, TFilterOptions options);
    void AddDataSource(TDataSource *source);
    void RemoveDataSource(TDataSource *source);
    void SendEvent(TDataEvent event, TField *field);
    void Fire(const TDataSetNotifyEvent &event) {
        if (event)
            event(this);
    }
    std::vector<Variant> KeyValues(const std::vector<TField *> &fields,
                                   const Variant &keyValues) const;

    TDataSetState FState = TDataSetState::dsInactive;
    bool FBof = true;
    bool FEof = true;
    // No record in the rows (Bof and Eof are both true on a one-row set read past its end).
    bool FEmpty = true;
    bool FModified = false;
    bool FIsUniDirectional = false;
    bool FDefaultFields = false;
    bool FFiltered = false;
    bool FInCalc = false;
    bool FRowOverride = false;
    bool FEnableStatePending = false;
    int FDisableCount = 0;
    TFilterOptions FFilterOptions = 0;
    QString FFilterText;
    std::unique_ptr<TDBFilterExpression> FFilterExpr;
    TFields FFields;
    TFieldDefs FFieldDefs;
    std::vector<Variant> FEditValues;
    std::vector<Variant> FCalcValues;
    std::vector<Variant> FSavedCalcValues;
    std::vector<TDataSource *> FDataSources;
};

// -- data sources and links -------------------------------------------------------------------

class KVRTL_EXPORT TDataSource : public TComponent {
    KV_CLASS(TDataSource, TComponent)

public:
    explicit TDataSource(TComponent *owner = nullptr);
    ~TDataSource() override;

    TDataSet *DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet *value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool value) { FAutoEdit = value; }
    // dsInactive without a dataset or while disabled.
    TDataSetState State() const;
    // Puts the dataset into edit when AutoEdit is on and it is browsing.
    void Edit();
    bool IsLinkedTo(const TDataSet *dataSet) const;

    std::function<void(TObject *sender, TField *field)> OnDataChange;
    std::function<void(TObject *sender)> OnStateChange;
    std::function<void(TObject *sender)> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, TField *field);
    void AddLink(TDataLink *link);
    void RemoveLink(TDataLink *link);
    void NotifyState();

    TDataSet *FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FLastState = TDataSetState::dsInactive;
    std::vector<TDataLink *> FLinks;
};

// A control's (or a detail's) connection to a data source; descendants override the hooks.
class KVRTL_EXPORT TDataLink : public TObject {
public:
    TDataLink();
    ~TDataLink() override;
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;

    TDataSource *DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource *value);
    TDataSet *DataSet() const;
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    // Puts the dataset into edit through the data source (AutoEdit); answers Editing.
    bool Edit();

protected:
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled() { DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField *field) {}
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField *field);
    void UpdateState();

    TDataSource *FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
};

// Splits "A;B" into names, blanks trimmed and empty names dropped.
KVRTL_EXPORT QStringList SplitFieldNames(const QString &fieldNames);
