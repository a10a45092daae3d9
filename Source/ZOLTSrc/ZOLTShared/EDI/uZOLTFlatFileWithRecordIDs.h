#pragma once

#include "EDI/uZOLTFlatFile.h"

#include <QByteArray>

#include <initializer_list>
#include <memory>
#include <vector>

class TZOLTFlatFileLines;
class TZOLTFlatFileWithRecordIDs;
class TZOLTFlatFileRecordWithID;

// A typed record's class: its ID and its factories (CreateBare makes the object alone, what a
// parsed record is made from), usable without an instance.
struct TZOLTFlatFileRecordWithIDClassInfo {
    QByteArray (*ClassRecordID)();
    std::unique_ptr<TZOLTFlatFileRecordWithID> (*Create)(TZOLTFlatFile *Owner);
    std::unique_ptr<TClaimRecord> (*CreateRecord)(TZOLTFlatFile *Owner);
    std::unique_ptr<TClaimRecord> (*CreateBare)(TZOLTFlatFile *Owner);
};
using TZOLTFlatFileRecordWithIDClass = const TZOLTFlatFileRecordWithIDClassInfo *;
using TZOLTFlatFileRecordWithIDClassList = std::vector<TZOLTFlatFileRecordWithIDClass>;

// Gives a record class its ID, for the class and for its instances:
//     class TNM1 : public TZOLTFlatFileRecordWithID {
//     public:
//         ZOLT_RECORD_ID("NM1")
//         using TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID;
//     protected:
//         void DefineFields() override { ... }
//     };
#define ZOLT_RECORD_ID(ID)                                                                         \
    static QByteArray StaticClassRecordID() {                                                      \
        return QByteArrayLiteral(ID);                                                              \
    }                                                                                              \
    QByteArray ClassRecordID() const override {                                                    \
        return StaticClassRecordID();                                                              \
    }

template <class T> TZOLTFlatFileRecordWithIDClass RecordWithIDClass();

// A delimited record whose element 1 is its ID. Made through Create (or its class's factory),
// it already carries its ID and its default values. A parsed line is stored as it stands, so
// the class's parsed records share its fields: their objects are made without DefineFields, so
// a class reaches its fields through ClaimField, never through pointers of its own (a class
// that keeps them, or whose DoBeforeSetClaimRecordData rewrites text or declares fields,
// answers false to TakesParsedTextAsIs).
class KVCORE_EXPORT TZOLTFlatFileRecordWithID : public TClaimRecord {
public:
    // EInvalidCast when Owner is not a file with record IDs.
    explicit TZOLTFlatFileRecordWithID(TZOLTFlatFile *Owner);
    ~TZOLTFlatFileRecordWithID() override;

    TZOLTFlatFileWithRecordIDs *TypedOwner() const;
    TClaimField *RecordID() const { return ClaimField(0); }

    virtual QByteArray ClassRecordID() const = 0;

protected:
    // Declares elements 2, 3, ... in order.
    virtual void DefineFields() = 0;
    // The base writes the ID; a class calls it first, then writes its fixed values.
    virtual void SetDefaultValues();
    void AfterConstruction() override;
    bool TakesParsedTextAsIs() const override { return true; }
};

// A file whose lines become records of the registered classes by their leading ID.
class KVCORE_EXPORT TZOLTFlatFileWithRecordIDs : public TZOLTFlatFile {
public:
    TZOLTFlatFileWithRecordIDs();
    ~TZOLTFlatFileWithRecordIDs() override;

    // Exact, with letter case; nil when none.
    TZOLTFlatFileRecordWithIDClass FindRecordClass(const QByteArray &ID) const;
    const TZOLTFlatFileRecordWithIDClassList &RecordClassList() const;

protected:
    // The format adds its record classes; asked once, on first use.
    virtual void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) = 0;
    // May cut the input otherwise (one long line into segments: SetPieces) and set the
    // separators.
    virtual void BeforeParse(TZOLTFlatFileLines &Data, IZOLTFlatFileCallback *Callback) {}
    // Whether a record's ID is the text before its first delimiter. Formats of fixed-width
    // records with IDs answer false: their lines are matched by the longest registered prefix.
    virtual bool IDsEndAtDelimiter() const { return Delimiter != 0; }

    // Clear, BeforeParse, then each line (or piece) of Data a record of its class.
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;

private:
    mutable TZOLTFlatFileRecordWithIDClassList FRecordClassList;
    mutable bool FClassesAdded = false;
};

// Walks a parsed file's records in order, checking the order a format expects.
class KVCORE_EXPORT TZOLTFlatFileWithRecordIDsParseHelper : public TObject {
public:
    explicit TZOLTFlatFileWithRecordIDsParseHelper(TZOLTFlatFileWithRecordIDs *aFile);
    ~TZOLTFlatFileWithRecordIDsParseHelper() override;

    // After the file has been parsed.
    void Initialize();
    // EOF in the original naming; the C library owns that name as a macro.
    bool Eof() const { return !FCurrRec; }
    void NextRec();
    bool IsCurrRecordType(TZOLTFlatFileRecordWithIDClass RecClass) const;
    bool IsCurrRecordType(std::initializer_list<TZOLTFlatFileRecordWithIDClass> RecClasses) const;
    void CheckRecordType(TZOLTFlatFileRecordWithIDClass Expected) const;
    void NextRecCheckType(TZOLTFlatFileRecordWithIDClass Expected);
    void NextUntil(TZOLTFlatFileRecordWithIDClass RecClass, bool RaiseIfNotFound);
    void NextUntil(std::initializer_list<TZOLTFlatFileRecordWithIDClass> RecClasses,
                   bool RaiseIfNotFound);
    void NextWhile(TZOLTFlatFileRecordWithIDClass RecClass);
    void SkipSingleRecordIfType(TZOLTFlatFileRecordWithIDClass RecClass);
    void SkipMultipleRecordsIfType(TZOLTFlatFileRecordWithIDClass RecClass);

    int CurrRecIdx() const { return FCurrRecIdx; }
    TZOLTFlatFileRecordWithID *CurrRec() const { return FCurrRec; }
    // EInvalidCast when the current record is not a T.
    template <class T> T *CurrRecAs() const {
        if (!FCurrRec)
            return nullptr;
        if (auto *Result = dynamic_cast<T *>(FCurrRec))
            return Result;
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }

protected:
    TZOLTFlatFileWithRecordIDs *FFile;

private:
    int FCurrRecIdx = -2;
    TZOLTFlatFileRecordWithID *FCurrRec = nullptr;
};

// Appends typed records to a file.
class KVCORE_EXPORT TZOLTFlatFileWithRecordIDsGeneratorHelper : public TObject {
public:
    explicit TZOLTFlatFileWithRecordIDsGeneratorHelper(TZOLTFlatFileWithRecordIDs *aFlatFile);
    ~TZOLTFlatFileWithRecordIDsGeneratorHelper() override;

    TZOLTFlatFileWithRecordIDs *FlatFile() const { return FFlatFile; }
    TZOLTFlatFileRecordWithID *AddRecord(TZOLTFlatFileRecordWithIDClass RecClass);
    template <class T> T *AddRecord() {
        return static_cast<T *>(AddRecord(RecordWithIDClass<T>()));
    }

private:
    TZOLTFlatFileWithRecordIDs *FFlatFile;
};

template <class T> TZOLTFlatFileRecordWithIDClass RecordWithIDClass() {
    static const TZOLTFlatFileRecordWithIDClassInfo Info{
        &T::StaticClassRecordID,
        [](TZOLTFlatFile *Owner) -> std::unique_ptr<TZOLTFlatFileRecordWithID> {
            return TClaimRecord::Create<T>(Owner);
        },
        [](TZOLTFlatFile *Owner) -> std::unique_ptr<TClaimRecord> {
            return TClaimRecord::Create<T>(Owner);
        },
        [](TZOLTFlatFile *Owner) -> std::unique_ptr<TClaimRecord> {
            return std::make_unique<T>(Owner);
        }};
    return &Info;
}
