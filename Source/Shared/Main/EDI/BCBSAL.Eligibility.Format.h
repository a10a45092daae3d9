/*
 * Declares the record types of four fixed-width messages and the file types that parse them. Each
 * record class offers its message ID both as a static method and through a virtual one, so it can
 * be matched before a record exists and named once it does. A small descriptor per record class
 * joins the ID, the factory and the type name. File classes register descriptors, and the shared
 * base looks them up and creates the records.
 */
#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uZOLTFlatFile.h"

#include <QByteArray>

#include <memory>
#include <vector>

// The payer's own fixed-width benefits inquiry: the plan description request AB50 and its
// response AB5A, the options request AB51 and its response AB5B.
class KVCORE_EXPORT TBCBSALEligibilityRecord : public TClaimRecord {
public:
    explicit TBCBSALEligibilityRecord(TZOLTFlatFile *AOwner);
    ~TBCBSALEligibilityRecord() override;

protected:
    // Lets base code reach the static ClassMessageID of the concrete class through an instance.
    virtual QByteArray DoClassMessageID() const = 0;
    // Must be repeatable: it runs after construction, and the response records run it again for
    // each new text. An override has to set all its field pointers or reset them.
    virtual void DefineFields() = 0;
    void AfterConstruction() override;
    // Adds one field at 1-based, inclusive columns and returns it for the record's named member.
    TClaimField *Field(int ID, const char *Name, int StartPos, int EndPos);
    // Templates because the records declare their own members of the same names, with no common
    // base holding them. The bodies are in the .cpp, so a DefineFields that uses them has to be
    // defined there as well.
    template <class T> static void DefineRequestHead(T &R);
    template <class T> static void DefineResponseHead(T &R);
};

// Stands in for a class reference: it allows a record class to be stored in a list, asked for its
// ID and used to create records, all without an instance.
struct TBCBSALEligibilityRecordClassInfo {
    TClaimRecordClass RecordClass;
    // Points at the static ClassMessageID of the record class, so a lookup needs no record.
    QByteArray (*ClassMessageID)();
    // From typeid, so its spelling depends on the compiler; it is used only for the error text in
    // FindRecordClass.
    const char *ClassName;
};
using TBCBSALEligibilityRecordClass = const TBCBSALEligibilityRecordClassInfo *;
using TBCBSALEligibilityRecordClassList = std::vector<TBCBSALEligibilityRecordClass>;

// The descriptor is a function static, so the pointer stays valid in the lists and nobody has to
// free it. T must have a public static ClassMessageID.
template <class T> TBCBSALEligibilityRecordClass BCBSALEligibilityRecordClass() {
    static const TBCBSALEligibilityRecordClassInfo Info{ClaimRecordClass<T>(), &T::ClassMessageID,
                                                        typeid(T).name()};
    return &Info;
}

// Gives a record class its ID in both forms and declares its DefineFields, which still has to be
// written. It ends in "public:", so the members after it are public unless the class says
// otherwise.
#define KV_BCBSAL_MESSAGE(ID)                                                                      \
public:                                                                                            \
    static QByteArray ClassMessageID() {                                                           \
        return QByteArrayLiteral(ID);                                                              \
    }                                                                                              \
    QByteArray DoClassMessageID() const override {                                                 \
        return ClassMessageID();                                                                   \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    void DefineFields() override;                                                                  \
                                                                                                   \
public:

// A request of fixed size: the shared request head, then the group and service date fields up to
// column 86.
class KVCORE_EXPORT TAB50Record : public TBCBSALEligibilityRecord {
    KV_BCBSAL_MESSAGE("AB50")
    using TBCBSALEligibilityRecord::TBCBSALEligibilityRecord;
    // The null initializers run after the base constructor, so fields defined there would be lost
    // again; they are set from AfterConstruction instead.
    TClaimField *Length = nullptr, *MessageID = nullptr, *Release = nullptr, *SubmitterID = nullptr,
                *Filler1 = nullptr, *Password = nullptr, *Filler2 = nullptr,
                *ProviderIDQualifier = nullptr, *ProviderID = nullptr, *TypeOfBusiness = nullptr,
                *GroupNumber = nullptr, *Division = nullptr, *Filler3 = nullptr,
                *DateOfService = nullptr, *CategoryGroup = nullptr, *ContractPrefix = nullptr;
};

// The shared request head and nothing more, columns 1 to 60.
class KVCORE_EXPORT TAB51Record : public TBCBSALEligibilityRecord {
    KV_BCBSAL_MESSAGE("AB51")
    using TBCBSALEligibilityRecord::TBCBSALEligibilityRecord;
    TClaimField *Length = nullptr, *MessageID = nullptr, *Release = nullptr, *SubmitterID = nullptr,
                *Filler1 = nullptr, *Password = nullptr, *Filler2 = nullptr,
                *ProviderIDQualifier = nullptr, *ProviderID = nullptr, *TypeOfBusiness = nullptr;
};

// Its text lines follow the fixed part, 72 columns each, as many as "Text Line Count" says.
class KVCORE_EXPORT TAB5ARecord : public TBCBSALEligibilityRecord {
    KV_BCBSAL_MESSAGE("AB5A")
    using TBCBSALEligibilityRecord::TBCBSALEligibilityRecord;
    // TextLine is one field for all the lines, not one per line, and is null until the record is
    // given a text.
    TClaimField *Length = nullptr, *MessageID = nullptr, *Release = nullptr,
                *ProviderIDQualifier = nullptr, *ProviderID = nullptr, *TypeOfBusiness = nullptr,
                *GroupNumber = nullptr, *Division = nullptr, *Filler = nullptr,
                *EffectiveDate = nullptr, *CategoryGroup = nullptr, *ContractPrefix = nullptr,
                *GroupName = nullptr, *SequenceNumber = nullptr, *GroupPlanCategoryCode = nullptr,
                *TextLineCount = nullptr, *TextLine = nullptr;

protected:
    // Has to read the count from Data itself, because the record does not hold the new text yet.
    void DoBeforeSetClaimRecordData(QByteArray &Data) override;
};

// One repeat of an AB5B: a 3-column group and a 60-column description. The pointers refer to
// fields of the record and are valid only for its current layout.
struct TAB5BCategory {
    TClaimField *CategoryGroup = nullptr;
    TClaimField *OptionCodeDescription = nullptr;
};

// Its categories follow the fixed part, 63 columns each, as many as "Category Group Count" says.
class KVCORE_EXPORT TAB5BRecord : public TBCBSALEligibilityRecord {
    KV_BCBSAL_MESSAGE("AB5B")
    using TBCBSALEligibilityRecord::TBCBSALEligibilityRecord;
    TClaimField *Length = nullptr, *MessageID = nullptr, *Release = nullptr,
                *ProviderIDQualifier = nullptr, *ProviderID = nullptr, *TypeOfBusiness = nullptr,
                *CategoryGroupCount = nullptr;
    // In text order, so entry 0 starts at column 36. Emptied and filled again whenever the record
    // is given a text, since the old entries point at the old fields.
    std::vector<TAB5BCategory> CategoryList;

protected:
    void DoBeforeSetClaimRecordData(QByteArray &Data) override;
};
#undef KV_BCBSAL_MESSAGE

// Common base of the four file types. A derived class names its record classes and chooses how
// lines become records.
class KVCORE_EXPORT TALBCBSEligibility : public TZOLTFlatFile {
public:
    ~TALBCBSEligibility() override;
    // The first registered class of that message ID, or null.
    TBCBSALEligibilityRecordClass FindRecordClass(const QByteArray &ID);

protected:
    TALBCBSEligibility();
    // Called once per file object, at the first FindRecordClass, so classes added to the result
    // later than that are not seen.
    virtual void AddClassesToList(TBCBSALEligibilityRecordClassList &List) = 0;
    // Number becomes the record's OrigLineNumber: 1 for the single-record files, the record's
    // position for an AB5A.
    void AddRecordOf(TBCBSALEligibilityRecordClass Class, const QByteArray &Text, int Number);
    // The first line as one request record; an unknown message ID is only a warning.
    void ParseRequest(TStrings &Data, IZOLTFlatFileCallback *Callback);

private:
    TBCBSALEligibilityRecordClassList FRecordClassList;
    // Set once the list is filled; a separate flag, so even an empty list is not requested twice.
    bool FListed = false;
};

// Accepts only the AB50 message ID; a first line with another ID gives no record.
class KVCORE_EXPORT TBCBSALEligibilityAB50Request : public TALBCBSEligibility {
protected:
    void AddClassesToList(TBCBSALEligibilityRecordClassList &List) override;
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};

// Differs from the AB50 file only in the record class it registers.
class KVCORE_EXPORT TBCBSALEligibilityAB51Request : public TALBCBSEligibility {
protected:
    void AddClassesToList(TBCBSALEligibilityRecordClassList &List) override;
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};

// The lines joined with "~", then cut into records by their length fields.
class KVCORE_EXPORT TBCBSALEligibilityAB5AResponse : public TALBCBSEligibility {
protected:
    void AddClassesToList(TBCBSALEligibilityRecordClassList &List) override;
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};

// Holds at most one record, made from the first line without checking its message ID.
class KVCORE_EXPORT TBCBSALEligibilityAB5BResponse : public TALBCBSEligibility {
protected:
    void AddClassesToList(TBCBSALEligibilityRecordClassList &List) override;
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};
