#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include <QByteArray>
#include <QString>

class TStrings;

// The separators and version of a message.
struct HL7InfoRec {
    char Delimiter = 0;
    char Terminator = 0;
    char ComponentDelimiter = 0;
    char RepeatDelimiter = 0;
    char EscapeCharacter = 0;
    char SubcomponentDelimiter = 0;
    QByteArray Version;
};

// What the two HL7 message classes share: they stay parallel classes, each with its own
// segment library and version.
class KVCORE_EXPORT TZOLTHL7File : public TZOLTFlatFileWithRecordIDs {
public:
    ~TZOLTHL7File() override;

    QString FVersion;
    QString DateFormat = QStringLiteral("yyyymmdd");
    QString DateTimeFormat = QStringLiteral("yyyymmddhhnn");
    QString TimeFormat;
    HL7InfoRec HL7Info;

    // Finds the first MSH and reads its separators (fields split at its own MSH-1) and version
    // into Info. Info is left as it was without an MSH, its encoding characters when MSH-2 does
    // not start with four valid ones.
    static void ReadHL7Info(TStrings &Data, HL7InfoRec &Info);
    // The same from the MSH's own text.
    static void ReadMSHInfo(QByteArrayView Text, HL7InfoRec &Info);

protected:
    explicit TZOLTHL7File(const QString &Version);
    // Reads the file through TZOLTHL7Reader: a broken file goes to AddError (the segments read
    // stay for the viewer); then the message's own separators replace HL7Info and the file's.
    void BeforeParse(TZOLTFlatFileLines &Data, IZOLTFlatFileCallback *Callback) override;
    // Whether the first line is an MSH, FHS or BHS.
    static bool IsHL7Start(TStrings &Data);
    static bool IsVersion251(TStrings &Data);
};

enum THL7ElementFormat : unsigned char { HL7NoFormat, HL7Date, HL7DateTime };

// One element or component of a segment as the library declares it; a composite names its
// class and is followed by its ComponentCount components.
struct THL7ElementDef {
    const char *Name;
    short MinLength;
    short MaxLength;
    THL7ElementFormat Format;
    short ComponentCount;
    TClaimFieldClass (*CompositeClass)();
};

[[noreturn]] KVCORE_EXPORT void RaiseHL7InvalidCast();

// The base of each unit's THL7Record.
class KVCORE_EXPORT TZOLTHL7RecordBase : public TZOLTFlatFileRecordWithID {
public:
    // EInvalidCast when Owner is not an HL7 message.
    explicit TZOLTHL7RecordBase(TZOLTFlatFile *Owner);
    ~TZOLTHL7RecordBase() override;

    TZOLTHL7File *HL7File() const;

protected:
    // Declares elements 2 onward from the library's table.
    void DefineElements(const THL7ElementDef *Entries, int Count);
    // MSH, FHS and BHS: the message's encoding characters into element 2; MSH also its version.
    void SetHeaderDefaults();
};

// A composite field of a segment library.
class KVCORE_EXPORT TZOLTHL7Field : public TClaimField {
public:
    using TClaimField::TClaimField;

    // Declares one field (or component) of a table: its lengths, format and, for a composite,
    // the message's component delimiter and its inline components.
    static TClaimField *Declare(TClaimRecord *Record, TClaimField *Parent, int ID,
                                const THL7ElementDef *Entries, int Index);

protected:
    // For a type that declares its own components.
    void DefineComponents(const THL7ElementDef *Entries, int Count);
};

class KVCORE_EXPORT TZOLTHL7PhoneField : public TZOLTHL7Field {
public:
    using TZOLTHL7Field::TZOLTHL7Field;
    // The area code into "Area Code", prefix and number into "Local Number"; a number that does
    // not parse changes nothing.
    void Set10DigitPhone(const QString &PhoneNumber);
};
