#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"
#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <typeinfo>
#include <vector>

class QIODevice;
class TStream;
class TStrings;
class TZOLTFlatFile;
class TClaimRecord;
class TClaimField;

// Every interchange file is held as a flat file: records of 8-bit (Windows-1252) text, each cut
// into fields. The record text is the only storage; a field read cuts its text out of the
// record, a field write splices the new text in.
//
// Objects whose classes declare their contents in virtual hooks (a record's fields, a field's
// components) are made through Create<T>(owner), which runs the hooks once the object is whole.
//
// A parsed file costs about what its bytes cost: the records a format parses keep their text as
// a place in the file's bytes and share their class's fields, declared once per class and parse.
// A record's object is made when it is first asked for (ClaimRecord), and its own copy of a
// field when that field is first asked for; RecordName, RecordText and RecordDefinition answer
// without making either.

// A format's structural fault, raised by Parse once the whole input has been read: the first
// fault with its record number and how many there were. The records read stay in the file.
KV_DECLARE_EXCEPTION(EZOLTFlatFileFormatError, Exception, KVCORE_EXPORT)

enum class TClaimRecordType { crtFixed, crtVariable };

// Sender, percentage, and Abort set by the callee to stop after the current record.
using TClaimFileProgress = void (*)(TZOLTFlatFile *Sender, int Progress, bool &Abort);

struct TClaimFileCounter {
    bool Enabled = false;
    int Count = 0;
};
// Indexed 1 to 10, as counters are numbered; slot 0 is unused.
using TClaimFileCounters = std::array<TClaimFileCounter, 11>;

// A value cut to a field's width or maximum length; the value itself is not kept.
struct TZOLTFlatFileTruncation {
    QString RecordName;
    QString FieldName;
    int OrigLineNumber = 0;
    int ValueLength = 0;
    int StoredLength = 0;
};

struct TZOLTFlatFileError {
    int RecordNumber = 0;
    QString Text;
};

class KVCORE_EXPORT IZOLTFlatFileCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{62B8C028-7701-477A-BA22-B74444DA08DA}")
    virtual void AddMessage(const QString &Text) = 0;
    virtual void AddWarning(const QString &Text) = 0;
    virtual void AddError(const QString &Text) = 0;
};

// The class name messages give: the C++ name of the object's class.
KVCORE_EXPORT QString ZOLTFlatFileClassName(const std::type_info &Type);

// Class references: a class's factory, used without an instance. CreateBare makes the object
// alone, without running its hooks: what a copy of a declared field or a parsed record is made
// from.
struct TClaimFieldClassInfo {
    std::unique_ptr<TClaimField> (*Create)(TClaimRecord *Owner);
    std::unique_ptr<TClaimField> (*CreateBare)(TClaimRecord *Owner);
};
using TClaimFieldClass = const TClaimFieldClassInfo *;
struct TClaimRecordClassInfo {
    std::unique_ptr<TClaimRecord> (*Create)(TZOLTFlatFile *Owner);
    std::unique_ptr<TClaimRecord> (*CreateBare)(TZOLTFlatFile *Owner);
};
using TClaimRecordClass = const TClaimRecordClassInfo *;
struct TZOLTFlatFileClassInfo {
    std::unique_ptr<TZOLTFlatFile> (*Create)();
};
using TZOLTFlatFileClass = const TZOLTFlatFileClassInfo *;

template <class T> TClaimFieldClass ClaimFieldClass();
template <class T> TClaimRecordClass ClaimRecordClass();
template <class T> TZOLTFlatFileClass ZOLTFlatFileClass();

// -- string helpers on 8-bit text; positions are 1-based

KVCORE_EXPORT QByteArray ValidCharsOnly(const QByteArray &Data, const QByteArray &ValidChars);
// Raises "AnsiString is not long enough to fill!" when S is shorter than EndPos.
KVCORE_EXPORT void FillWithChar(QByteArray &S, char Ch, int StartPos, int EndPos);
KVCORE_EXPORT void InitString(QByteArray &S, char Ch, int Len);
// 0 when none.
KVCORE_EXPORT int PosInStr(const QByteArray &S, char Ch, int StartPos);
// EndPos 0 is the end of S.
KVCORE_EXPORT int CountDelimiters(const QByteArray &S, char Ch, int StartPos, int EndPos);
// Where element N starts in Data[StartPos, EndPos) (EndPos 0: to the end): StartPos for N = 1,
// else just after the (N-1)-th delimiter, or StartPos plus the stretch's length when there are
// fewer.
KVCORE_EXPORT int FindDelimiterPos(const QByteArray &Data, int N, char Delimiter, int EndPos,
                                   int StartPos = 1);

class KVCORE_EXPORT TClaimField : public TObject {
public:
    explicit TClaimField(TClaimRecord *AOwner);
    ~TClaimField() override;
    TClaimField(const TClaimField &) = delete;
    TClaimField &operator=(const TClaimField &) = delete;

    template <class T = TClaimField> static std::unique_ptr<T> Create(TClaimRecord *Owner);

    int StartPos = 0;
    int EndPos = 0;
    int ClaimFieldID = 0;
    QString ClaimFieldName;
    // Date format; empty is "mmddyyyy".
    QString ClaimFieldFormat;
    char SubClaimFieldDelimiter = 0;
    // Empty: every character is allowed.
    QByteArray ValidChars;
    // A password or the like: a viewer shows it masked.
    bool Secret = false;
    QString CurrencyFormat = QStringLiteral("0.00");
    bool CurrencyIgnoreFormatOnZero = false;

    TClaimRecord *Owner() const { return FOwner; }
    TClaimField *SubFieldOwner() const { return FSubFieldOwner; }
    int SubFieldCount() const { return int(FSubClaimFields.size()); }
    TClaimField *SubClaimField(int Index) const { return FSubClaimFields.at(Index).get(); }
    // 1-based place in its record (an element) or composite (a component); 0 before it joins.
    int Position() const { return FPosition; }

    int ClaimFieldLength() const;

    TClaimField *AddNewSubField(int ID, const QString &Name, int AStartPos, int AEndPos,
                                TClaimFieldClass FieldClass = nullptr);
    TClaimField *AddSubField(std::unique_ptr<TClaimField> Field);
    TClaimField *LookupSubField(const QString &Name) const;

    QByteArray RawValue() const;
    // The value this field reads from another text of its record's kind, in its file's
    // separators: a parsed record's text read through its class's field.
    QByteArray ValueIn(QByteArrayView RecordText) const;
    void SetRawValue(const QByteArray &Value);
    QString AsString() const;
    void SetAsString(const QString &Value);
    int AsInteger() const;
    void SetAsInteger(int Value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime Value);
    Currency AsCurrency() const;
    void SetAsCurrency(Currency Value);
    Currency AsCurrencyDef(Currency Default) const;
    bool IsValidDateTime() const;
    bool IsBlank() const;
    bool IsNull() const { return IsBlank(); }

    virtual QString ClassName() const { return ZOLTFlatFileClassName(typeid(*this)); }

protected:
    // A composite field class declares its components here.
    virtual void DefineSubFields() {}

private:
    friend class TClaimRecord;
    friend class TZOLTFlatFile;
    // This field (and its components) made again for Owner: the copy a record takes of its
    // class's field. Only fields made through a class reference can be copied.
    std::unique_ptr<TClaimField> CopyFor(TClaimRecord *Owner) const;
    bool CanCopy() const;
    bool IsFixed() const;
    void WriteFixed(const QByteArray &Value);
    void WriteDelimited(const QByteArray &Value);
    void CheckReserved(const QByteArray &Value) const;
    void NoteTruncation(int ValueLength, int StoredLength) const;
    [[noreturn]] void RaiseTooLarge(const char *What) const;

    TClaimRecord *FOwner;
    TClaimField *FSubFieldOwner = nullptr;
    // How the field was made, so that it can be made again; null for one handed in whole.
    TClaimFieldClass FClass = nullptr;
    int FPosition = 0;
    std::vector<std::unique_ptr<TClaimField>> FSubClaimFields;
};

class KVCORE_EXPORT TClaimRecord : public TObject {
public:
    explicit TClaimRecord(TZOLTFlatFile *AOwner);
    ~TClaimRecord() override;
    TClaimRecord(const TClaimRecord &) = delete;
    TClaimRecord &operator=(const TClaimRecord &) = delete;

    template <class T = TClaimRecord> static std::unique_ptr<T> Create(TZOLTFlatFile *Owner) {
        auto Result = std::make_unique<T>(Owner);
        static_cast<TClaimRecord *>(Result.get())->AfterConstruction();
        return Result;
    }

    int ClaimRecordLength() const { return FClaimRecordLength; }
    // Re-initialises the text.
    void SetClaimRecordLength(int Value);
    TClaimRecordType ClaimRecordType = TClaimRecordType::crtFixed;
    // A copy of the text.
    QByteArray ClaimRecordData() const;
    // The text without a copy: valid until it changes, or until the file is cleared or freed.
    QByteArrayView ClaimRecordText() const { return FClaimRecordData; }
    // Passes DoBeforeSetClaimRecordData first.
    void SetClaimRecordData(const QByteArray &Data);
    TZOLTFlatFile *Owner() const { return FOwner; }
    int OrigLineNumber = 0;
    int ClaimRecordID = 0;
    QString ClaimRecordName;

    int FieldCount() const;
    // A parsed record makes its own copy of its class's field on first use.
    TClaimField *ClaimField(int Index) const;
    // The field as declared, without making the record's own copy: its definition, and its
    // value through ValueIn. The record's own field once it has one.
    const TClaimField *FieldDefinition(int Index) const;
    // The definition of the field of that name, ignoring case; null when there is none.
    const TClaimField *FieldDefinitionNamed(const QString &Name) const;

    // Raises when StartPos exceeds EndPos.
    TClaimField *AddNewField(int ID, const QString &Name, int StartPos, int EndPos,
                             TClaimFieldClass FieldClass = nullptr);
    TClaimField *AddField(std::unique_ptr<TClaimField> Field);
    void Clear();
    // Ignoring case; raises when there is none.
    TClaimField *LookupField(const QString &Name) const;
    void InitRecord();
    // Text with Count copies of Delimiter, the first at Position (0: before the last character).
    static QByteArray InsertDelimiter(const QByteArray &Text, int Count, int Position,
                                      char Delimiter);

    virtual QString ClaimRecordDisplayName() const { return ClaimRecordName; }
    virtual QString ClassName() const { return ZOLTFlatFileClassName(typeid(*this)); }

protected:
    // May rewrite a text before it is stored.
    virtual void DoBeforeSetClaimRecordData(QByteArray &Data) {}
    // Runs once the object is whole (Create); the base has nothing to do.
    virtual void AfterConstruction() {}
    // Whether a parsed line can be stored as it stands, so that the class's parsed records share
    // its fields: false when DoBeforeSetClaimRecordData rewrites text or declares fields.
    virtual bool TakesParsedTextAsIs() const { return false; }

private:
    friend class TClaimField;
    friend class TZOLTFlatFile;
    // A parsed record: the fields of its class's Prototype (each copied on first use) and its
    // text, a place in its file's bytes.
    void AdoptClassFields(const TClaimRecord &Prototype, QByteArrayView Text);
    void SetOwnText(QByteArray Text);
    // Sized to the class's fields once any is asked for.
    std::vector<std::unique_ptr<TClaimField>> &OwnFields() const;

    int FClaimRecordLength = 0;
    // The record's own bytes, or (FTextIsView) a view of its file's parsed bytes.
    QByteArray FClaimRecordData;
    bool FTextIsView = false;
    TZOLTFlatFile *FOwner;
    const TClaimRecord *FPrototype = nullptr;
    mutable std::vector<std::unique_ptr<TClaimField>> FClaimFields;
};

class KVCORE_EXPORT TZOLTFlatFile : public TObject {
public:
    TZOLTFlatFile();
    ~TZOLTFlatFile() override;
    TZOLTFlatFile(const TZOLTFlatFile &) = delete;
    TZOLTFlatFile &operator=(const TZOLTFlatFile &) = delete;

    char Delimiter = 0;
    // Zero: none.
    char Terminator = 0;
    // Zero: none. A delimiter, terminator or release character after it is data; values read
    // without it. Field writes refuse it (ReservedChars), so a written value never needs it.
    char ReleaseCharacter = 0;
    bool AddCarriageReturn = false;
    bool AllUppercase() const { return FAllUppercase; }
    void SetAllUppercase(bool Value) { FAllUppercase = Value; }
    TClaimFileProgress OnProgress() const { return FOnProgress; }
    void SetOnProgress(TClaimFileProgress Proc) { FOnProgress = Proc; }

    int RecordCount() const { return int(FRecords.size()); }
    // A parsed record's object is made on first use and kept.
    TClaimRecord *ClaimRecord(int Index) const;
    // What a record is, without making its object: its name, its text (valid while the record
    // is unchanged and in the file), its input line, and the record whose fields describe it
    // (the record itself once made, else its class's; read values with ValueIn(RecordText)).
    const QString &RecordName(int Index) const;
    QByteArrayView RecordText(int Index) const;
    int RecordLineNumber(int Index) const;
    const TClaimRecord &RecordDefinition(int Index) const;

    // Lines end at CR LF, CR or LF; a byte-order mark selects UTF-8 or UTF-16, otherwise the
    // text is Windows-1252. Each entry point runs ParseLines, then raises
    // EZOLTFlatFileFormatError when the format reported structural faults. Bytes (a file, a
    // stream, a device, ReadFromBytes) and text are read as they are, their last line ended or
    // not; lines handed in as a list are whole.
    void ReadFromFile(const QString &FileName, IZOLTFlatFileCallback *Callback = nullptr);
    void ReadFromStream(TStream &Stream, IZOLTFlatFileCallback *Callback = nullptr);
    void ReadFromDevice(QIODevice &Device, IZOLTFlatFileCallback *Callback = nullptr);
    // The bytes are shared, not copied.
    void ReadFromBytes(const QByteArray &Data, IZOLTFlatFileCallback *Callback = nullptr);
    void ReadFromString(const QString &Data, IZOLTFlatFileCallback *Callback = nullptr);
    void Parse(const QString &Data, IZOLTFlatFileCallback *Callback = nullptr);
    void Parse(TStrings &Data, IZOLTFlatFileCallback *Callback = nullptr);
    void ParseOwned(TStrings &Data, IZOLTFlatFileCallback *Callback = nullptr);
    // The lines ReadFromDevice parses, split and decoded as it does.
    static void ReadLines(QIODevice &Device, TStrings &Lines);

    void WriteToFile(const QString &FileName);
    // From position 0; the position is left at 0.
    void WriteToStream(TStream &Stream);
    QString AsString();
    QByteArray AsBytes();
    void CopyRawDataTo(TZOLTFlatFile &FlatFile);

    // Updates the enabled counters; the file owns the record from then on.
    TClaimRecord *AddRecord(std::unique_ptr<TClaimRecord> Record);
    void DeleteRecord(TClaimRecord *Record);
    void Clear();
    TClaimRecord *LookupRecord(const QString &Name) const;

    void StartRecordCount(int Index);
    int GetRecordCount(int Index) const;
    void Init();

    // Rewrites raw lines for display; nothing in the base.
    virtual void PrettyFormat(TStrings &Data) {}
    virtual bool IsDataThisFormat(TStrings &Data) { return false; }
    // Characters no delimited value may hold: the delimiter and terminator; formats add theirs.
    virtual QByteArray ReservedChars() const;
    virtual QString ClassName() const { return ZOLTFlatFileClassName(typeid(*this)); }

    // Values cut to fit since the list was last cleared, for writers to report.
    const std::vector<TZOLTFlatFileTruncation> &Truncations() const { return FTruncations; }
    void ClearTruncations() { FTruncations.clear(); }
    // The structural faults of the last parse.
    const std::vector<TZOLTFlatFileError> &Errors() const { return FErrors; }

    // A format's structural fault: to the callback now, raised when the parse ends.
    void AddError(int RecordNumber, const QString &Text);

protected:
    // The entry points hand the input here as a TZOLTFlatFileLines, unless a caller gave its
    // own list of lines.
    virtual void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) = 0;

    // -- records that share their class's fields, for a format's parse

    using TRecordFactory = std::unique_ptr<TClaimRecord> (*)(TZOLTFlatFile *Owner);
    // The bytes that parsed records' texts are places in, kept until Clear.
    void SetParsedBytes(const QByteArray &Bytes);
    // The fields records of a class share, declared on a record Create makes when the class
    // is first met (ClassKey tells classes apart; CreateBare makes a record's object alone);
    // -1 when the class's records cannot share them (each is then made whole).
    int ParsedRecordLayout(const void *ClassKey, TRecordFactory Create, TRecordFactory CreateBare);
    // Appends a record of a layout whose text is Text, a place in the parsed bytes, as
    // AddRecord would; Create makes the record whole when the layout is -1.
    void AddParsedRecord(int Layout, TRecordFactory Create, QByteArrayView Text, int LineNumber);
    // Layouts met from now on are declared again, with the separators as they are then.
    void ForgetRecordLayouts();
    // Room for Count more records.
    void ReserveRecords(qsizetype Count);

private:
    friend class TClaimField;
    void RunParse(TStrings &Data, IZOLTFlatFileCallback *Callback);
    // The records' texts, with CR LF between them (and after the last, AfterLast), as far as
    // OnProgress lets the walk go.
    QByteArray Gather(bool LineEnds, bool AfterLast);
    void CountAdded();

    // A record: its object once made (Layout -1, owned), else its place in the parsed bytes
    // and its class's layout.
    struct TRecordSlot {
        union {
            struct {
                quint32 Offset;
                quint32 Size;
            } Text;
            TClaimRecord *Record;
        };
        qint32 Line;
        qint32 Layout;
    };
    struct TRecordLayout;

    bool FAllUppercase = false;
    TClaimFileProgress FOnProgress = nullptr;
    TClaimFileCounters FCounters;
    bool FCounting = false;
    mutable std::vector<TRecordSlot> FRecords;
    std::vector<std::unique_ptr<TRecordLayout>> FLayouts;
    std::vector<std::pair<const void *, int>> FLayoutOfClass;
    QByteArray FParsedBytes;
    std::vector<TZOLTFlatFileTruncation> FTruncations;
    std::vector<TZOLTFlatFileError> FErrors;
    IZOLTFlatFileCallback *FParseCallback = nullptr;
};

template <class T> TClaimFieldClass ClaimFieldClass() {
    static const TClaimFieldClassInfo Info{[](TClaimRecord *Owner) -> std::unique_ptr<TClaimField> {
                                               return TClaimField::Create<T>(Owner);
                                           },
                                           [](TClaimRecord *Owner) -> std::unique_ptr<TClaimField> {
                                               return std::make_unique<T>(Owner);
                                           }};
    return &Info;
}

template <class T> std::unique_ptr<T> TClaimField::Create(TClaimRecord *Owner) {
    auto Result = std::make_unique<T>(Owner);
    TClaimField *Field = Result.get();
    Field->FClass = ClaimFieldClass<T>();
    Field->DefineSubFields();
    return Result;
}

template <class T> TClaimRecordClass ClaimRecordClass() {
    static const TClaimRecordClassInfo Info{
        [](TZOLTFlatFile *Owner) -> std::unique_ptr<TClaimRecord> {
            return TClaimRecord::Create<T>(Owner);
        },
        [](TZOLTFlatFile *Owner) -> std::unique_ptr<TClaimRecord> {
            return std::make_unique<T>(Owner);
        }};
    return &Info;
}

template <class T> TZOLTFlatFileClass ZOLTFlatFileClass() {
    static const TZOLTFlatFileClassInfo Info{
        []() -> std::unique_ptr<TZOLTFlatFile> { return std::make_unique<T>(); }};
    return &Info;
}
