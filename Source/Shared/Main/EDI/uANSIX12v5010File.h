#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include "RTL/DateTime.h"

#include <QByteArray>
#include <QString>

class TANSIX12v5010File;
class TX12v5010HL;
class TX12v5010N3;
class TX12v5010N4;
class TX12v5010ST;
class TX12v5010SE;

struct ANSIX12v5010FileVersions {
    QByteArray InterchangeControl;
    QByteArray IndustryIdentifier;
};

struct ANSIX12v5010RD8Value {
    TDateTime StartDate;
    TDateTime EndDate;
};

// An X12 5010 interchange: a file with record IDs whose records are segments. The separators
// are those of the ISA once a file has been read.
class KVCORE_EXPORT TANSIX12v5010File : public TZOLTFlatFileWithRecordIDs {
public:
    TANSIX12v5010File();
    ~TANSIX12v5010File() override;

    char RepetitionSeparator = '^';
    char ComponentSeparator = ':';
    QString DateFormatShort = QStringLiteral("yymmdd");
    QString DateFormatLong = QStringLiteral("yyyymmdd");
    QString TimeFormat = QStringLiteral("hhmm");
    // IndustryIdentifier is the set's guide until a writer changes it.
    ANSIX12v5010FileVersions &Versions();

    // The implementation guide the set is written to.
    virtual QByteArray NeedIndustryIdentifierVersion() const = 0;

    void PrettyFormat(TStrings &Data) override;

protected:
    // Reads the interchange with TANSIX12v5010Reader, so the envelope is checked as in every
    // other reader: the segments read stay, a fault goes to AddError.
    void BeforeParse(TZOLTFlatFileLines &Data, IZOLTFlatFileCallback *Callback) override;

private:
    // A constructor cannot ask the subclass for its guide, so the first use of Versions does.
    ANSIX12v5010FileVersions FVersions;
    bool FVersionsSet = false;
};

// Kinds of the segment library's table entries.
enum TX12v5010ElementKind : unsigned char {
    X12Plain,
    X12Money,
    X12Range,
    X12ByComponent,
    X12ByRepetition
};
enum TX12v5010ElementFormat : unsigned char { X12NoFormat, X12DateLong, X12DateShort, X12Time };
enum TX12v5010ElementChars : unsigned char { X12AnyChars, X12AlphaSD, X12AlphaNumSD, X12AlphaNum };

// One element (or component) of a segment as the library declares it; a composite is
// followed by its ComponentCount components.
struct TX12v5010ElementDef {
    const char *Name;
    short MinLength;
    short MaxLength;
    TX12v5010ElementKind Kind;
    TX12v5010ElementFormat Format;
    TX12v5010ElementChars Chars;
    const char *CurrencyFormat;
    short ComponentCount;
    TClaimFieldClass (*CompositeClass)();
};

struct TX12v5010SegmentDef {
    const char *ID;
    int ElementCount;
    const TX12v5010ElementDef *Entries;
    int EntryCount;
    TZOLTFlatFileRecordWithIDClass (*RecordClass)();
};

class KVCORE_EXPORT TANSIX12v5010Record : public TZOLTFlatFileRecordWithID {
public:
    // EInvalidCast when Owner is not an X12 5010 file.
    explicit TANSIX12v5010Record(TZOLTFlatFile *Owner);
    ~TANSIX12v5010Record() override;

    TANSIX12v5010File *TypedOwner() const;

protected:
    // Declares elements 2 onward from the library's table.
    void DefineElements(const TX12v5010ElementDef *Entries, int Count);
};
using TANSIX12v5010RecordClass = TZOLTFlatFileRecordWithIDClass;
using TANSIX12RecordClassList = TZOLTFlatFileRecordWithIDClassList;

class KVCORE_EXPORT TANSIX12v5010Field : public TClaimField {
public:
    using TClaimField::TClaimField;
    // "start-end" in the file's long date format; asserts that the text holds a dash.
    ANSIX12v5010RD8Value AsRD8DateRange() const;
    void SetAsRD8DateRange(const ANSIX12v5010RD8Value &Value);
};

// Amounts with two decimals and no leading zero, zero as "0".
class KVCORE_EXPORT TANSIX12v5010MonetaryAmountField : public TANSIX12v5010Field {
public:
    explicit TANSIX12v5010MonetaryAmountField(TClaimRecord *AOwner);
};

// ISA, IEA, GS, GE, ST and SE, in that order: the envelope every set registers first.
KVCORE_EXPORT void AddX12v5010EnvelopeClasses(TZOLTFlatFileRecordWithIDClassList &List);

class KVCORE_EXPORT TANSIX12v5010ParseHelper : public TZOLTFlatFileWithRecordIDsParseHelper {
public:
    using TZOLTFlatFileWithRecordIDsParseHelper::TZOLTFlatFileWithRecordIDsParseHelper;
    void AdvanceToNextSTOrEnd(bool IncRecordFirst);
    bool AtStartOfBlock() const;
};

class KVCORE_EXPORT TANSIX12v5010GeneratorHelper
    : public TZOLTFlatFileWithRecordIDsGeneratorHelper {
public:
    explicit TANSIX12v5010GeneratorHelper(TZOLTFlatFileWithRecordIDs *aFlatFile);

    TANSIX12v5010File *FlatFile() const;
    TX12v5010HL *GenHL(int ID, int ParentID, int LevelCode, int ChildCode);
    TX12v5010HL *GenHL(int ID, int LevelCode, int ChildCode);
    TX12v5010N3 *GenN3(const QString &Street1, const QString &Street2);
    TX12v5010N4 *GenN4(const QString &City, const QString &State, const QString &Zipcode);
    // Starts the count of the set's segments.
    TX12v5010ST *GenST(const QString &TransSetIDCode, int UniqueRequestID);
    // Counts from the ST that GenST wrote to this SE; raises without one.
    TX12v5010SE *GenSE(int UniqueRequestID);

private:
    int FSTRecordIndex = -1;
};
