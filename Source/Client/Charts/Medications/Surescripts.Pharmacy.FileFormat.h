#pragma once

#include "EDI/uZOLTFlatFile.h"

#include <QString>

class QRegularExpression;

// The e-prescribing network's directory files: plain text, one fixed-width record per line, no
// header, trailer or record type. What the pharmacy and the prescriber directory share is here.

struct TSurescriptsDirectoryFieldDef {
    const char *Name;
    short StartPos;
    short EndPos;
};

// A directory line: a fixed-width record named "Record", its fields from its table. The fields
// are declared once the record is whole, so the records of a parsed file share them.
class TSurescriptsDirectoryRecord : public TClaimRecord {
public:
    TSurescriptsDirectoryRecord(TZOLTFlatFile *AOwner, const TSurescriptsDirectoryFieldDef *Fields,
                                int FieldCount, int RecordLength);
    ~TSurescriptsDirectoryRecord() override;

protected:
    void AfterConstruction() override;
    bool TakesParsedTextAsIs() const override { return true; }

private:
    const TSurescriptsDirectoryFieldDef *FFields;
    int FFieldCount;
    int FRecordLength;
};

class TSurescriptsDirectoryFlatFile : public TZOLTFlatFile {
public:
    ~TSurescriptsDirectoryFlatFile() override;

protected:
    // Every line a record of the class, blank and short ones too; each keeps the file's bytes.
    void ParseDirectory(TStrings &Data, TClaimRecordClass RecordClass);
    // The first line, at least MinLength characters long, holds a match of Pattern.
    static bool FirstLineMatches(TStrings &Data, int MinLength, const QRegularExpression &Pattern);
};

class TSurescriptsPharmacyRecord : public TSurescriptsDirectoryRecord {
public:
    explicit TSurescriptsPharmacyRecord(TZOLTFlatFile *AOwner);
    static constexpr int RecordLength = 1493;
};

// The pharmacy directory.
class TSurescriptsPharmacyFlatFile : public TSurescriptsDirectoryFlatFile {
public:
    TSurescriptsPharmacyFlatFile();
    ~TSurescriptsPharmacyFlatFile() override;

    // A first line of 189 characters or more holding, anywhere, seven digits (NCPDPID), 175
    // characters, two letters (State) and five digits (Zip).
    bool IsDataThisFormat(TStrings &Data) override;

protected:
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};
