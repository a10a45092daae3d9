#pragma once

#include "EDI/uZOLTFlatFile.h"
#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include "RTL/CodePage.h"
#include "RTL/Interfaces.h"
#include "RTL/Strings.h"

#include <QStringList>

#include <memory>

// Collects what a parse reports, each line prefixed with its kind.
class TCollectingFlatFileCallback : public TNoRefCountObject, public IZOLTFlatFileCallback {
    KV_INTERFACES(TNoRefCountObject, IZOLTFlatFileCallback)
public:
    void AddMessage(const QString &Text) override { Lines << QStringLiteral("message: ") + Text; }
    void AddWarning(const QString &Text) override { Lines << QStringLiteral("warning: ") + Text; }
    void AddError(const QString &Text) override { Lines << QStringLiteral("error: ") + Text; }
    QStringList Lines;
};

// A plain flat file: each line becomes a fixed record holding it.
class TLineFlatFile : public TZOLTFlatFile {
protected:
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override {
        Clear();
        for (int i = 0; i < Data.Count(); ++i) {
            auto Record = TClaimRecord::Create(this);
            Record->OrigLineNumber = i + 1;
            Record->SetClaimRecordData(StringToWindows1252(Data.Get(i)));
            AddRecord(std::move(Record));
        }
    }
};

// A delimited record of Count elements named E1..En, each of length 0 to 80.
inline TClaimRecord *AddDelimitedRecord(TZOLTFlatFile &File, const QString &Name, int Count) {
    auto Record = TClaimRecord::Create(&File);
    Record->ClaimRecordType = TClaimRecordType::crtVariable;
    Record->ClaimRecordName = Name;
    for (int i = 1; i <= Count; ++i)
        Record->AddNewField(i, QStringLiteral("E%1").arg(i), 0, 80);
    Record->InitRecord();
    return File.AddRecord(std::move(Record));
}
