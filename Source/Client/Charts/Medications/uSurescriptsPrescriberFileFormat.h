#pragma once

#include "Surescripts.Pharmacy.FileFormat.h"

class TSurescriptsPrescriberClaimRecord : public TSurescriptsDirectoryRecord {
public:
    explicit TSurescriptsPrescriberClaimRecord(TZOLTFlatFile *AOwner);
    static constexpr int RecordLength = 1416;
};

// The prescriber directory: one record per line, as the pharmacy directory.
class TSurescriptsPrescriberFlatFile : public TSurescriptsDirectoryFlatFile {
public:
    TSurescriptsPrescriberFlatFile();
    ~TSurescriptsPrescriberFlatFile() override;

    // A first line longer than 337 characters that starts with thirteen digits (SPI), then 318
    // characters, two letters (State) and five digits (Zip).
    bool IsDataThisFormat(TStrings &Data) override;

protected:
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};
