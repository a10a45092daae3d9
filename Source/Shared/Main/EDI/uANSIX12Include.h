#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include <QByteArray>
#include <QString>

// The older X12 004010 interchange, kept for the formats still written in it. Its parse
// reads the envelope through TANSIX12v5010Reader as the 5010 file does, and matches each
// segment by its first three characters, then its first two.
class KVCORE_EXPORT TANSIX12File : public TZOLTFlatFileWithRecordIDs {
public:
    TANSIX12File();
    ~TANSIX12File() override;

    QByteArray Version = QByteArrayLiteral("00401");
    char ComponentSeparator = ':';
    QString DateFormatShort = QStringLiteral("yymmdd");
    QString DateFormatLong = QStringLiteral("yyyymmdd");
    QString TimeFormat = QStringLiteral("hhmm");

    void PrettyFormat(TStrings &Data) override;

protected:
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};

// A 004010 segment; its ID is its class's record name.
class KVCORE_EXPORT TANSIX12Record : public TZOLTFlatFileRecordWithID {
public:
    // EInvalidCast when Owner is not a 004010 file.
    explicit TANSIX12Record(TZOLTFlatFile *Owner);
    ~TANSIX12Record() override;
    TANSIX12File *TypedOwner() const { return static_cast<TANSIX12File *>(Owner()); }
};

#define ANSI_X12_RECORD_NAME(ID)                                                                   \
    ZOLT_RECORD_ID(ID)                                                                             \
    static QString ClassRecordName() {                                                             \
        return QStringLiteral(ID);                                                                 \
    }

class KVCORE_EXPORT TX12ISA : public TANSIX12Record {
public:
    ANSI_X12_RECORD_NAME("ISA")
    using TANSIX12Record::TANSIX12Record;

protected:
    void DefineFields() override;
    void SetDefaultValues() override;
};

class KVCORE_EXPORT TX12IEA : public TANSIX12Record {
public:
    ANSI_X12_RECORD_NAME("IEA")
    using TANSIX12Record::TANSIX12Record;

protected:
    void DefineFields() override;
};

class KVCORE_EXPORT TX12GS : public TANSIX12Record {
public:
    ANSI_X12_RECORD_NAME("GS")
    using TANSIX12Record::TANSIX12Record;

protected:
    void DefineFields() override;
    void SetDefaultValues() override;
};

class KVCORE_EXPORT TX12GE : public TANSIX12Record {
public:
    ANSI_X12_RECORD_NAME("GE")
    using TANSIX12Record::TANSIX12Record;

protected:
    void DefineFields() override;
};
