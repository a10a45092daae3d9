#pragma once

#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include <initializer_list>
#include <utility>

// The payers' formulary and benefit file as the network hands it on: '|'-delimited, one record
// per line, the record type (the line's first field) one of 22 three-letter IDs. Read only, to
// be shown as the network sent it; no code value is interpreted.

class TSurescriptsFormularyFile : public TZOLTFlatFileWithRecordIDs {
public:
    TSurescriptsFormularyFile();
    ~TSurescriptsFormularyFile() override;

    // The first line starts with "HDR", in capitals.
    bool IsDataThisFormat(TStrings &Data) override;

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override;
};

// A field as declared: its name, its minimum and maximum length, and whether it is a date in
// "yyyymmdd".
struct TSurescriptsFormularyFieldDef {
    const char *Name;
    short MinLength;
    short MaxLength;
    bool Dated;
    // A password: the viewer shows it masked.
    bool Secret;
};
using TSurescriptsFormularyFieldList = std::pair<const TSurescriptsFormularyFieldDef *, int>;

// The base of the 22 record classes; made only with a formulary file as owner (EInvalidCast
// otherwise).
class TSurescriptsFormularyRecord : public TZOLTFlatFileRecordWithID {
public:
    explicit TSurescriptsFormularyRecord(TZOLTFlatFile *Owner);
    ~TSurescriptsFormularyRecord() override;

protected:
    // Fields 2, 3, ... from the lists in order.
    void DefineFieldsFrom(std::initializer_list<TSurescriptsFormularyFieldList> Lists);
};

#define KV_SURESCRIPTS_FORMULARY_RECORD(Class, ID)                                                 \
    class Class : public TSurescriptsFormularyRecord {                                             \
    public:                                                                                        \
        ZOLT_RECORD_ID(ID)                                                                         \
        using TSurescriptsFormularyRecord::TSurescriptsFormularyRecord;                            \
                                                                                                   \
    protected:                                                                                     \
        void DefineFields() override;                                                              \
    }
KV_SURESCRIPTS_FORMULARY_RECORD(THDR, "HDR");
KV_SURESCRIPTS_FORMULARY_RECORD(TTRL, "TRL");
KV_SURESCRIPTS_FORMULARY_RECORD(TFHD, "FHD");
KV_SURESCRIPTS_FORMULARY_RECORD(TFDT, "FDT");
KV_SURESCRIPTS_FORMULARY_RECORD(TFTR, "FTR");
KV_SURESCRIPTS_FORMULARY_RECORD(TAHD, "AHD");
KV_SURESCRIPTS_FORMULARY_RECORD(TADT, "ADT");
KV_SURESCRIPTS_FORMULARY_RECORD(TATR, "ATR");
KV_SURESCRIPTS_FORMULARY_RECORD(TGHD, "GHD");
KV_SURESCRIPTS_FORMULARY_RECORD(TDDT, "DDT");
KV_SURESCRIPTS_FORMULARY_RECORD(TGDA, "GDA");
KV_SURESCRIPTS_FORMULARY_RECORD(TGDT, "GDT");
KV_SURESCRIPTS_FORMULARY_RECORD(TQDT, "QDT");
KV_SURESCRIPTS_FORMULARY_RECORD(TMDT, "MDT");
KV_SURESCRIPTS_FORMULARY_RECORD(TRRT, "RRT");
KV_SURESCRIPTS_FORMULARY_RECORD(TRDT, "RDT");
KV_SURESCRIPTS_FORMULARY_RECORD(TTDT, "TDT");
KV_SURESCRIPTS_FORMULARY_RECORD(TGTR, "GTR");
KV_SURESCRIPTS_FORMULARY_RECORD(TCHD, "CHD");
KV_SURESCRIPTS_FORMULARY_RECORD(TCRT, "CRT");
KV_SURESCRIPTS_FORMULARY_RECORD(TCDT, "CDT");
KV_SURESCRIPTS_FORMULARY_RECORD(TCTR, "CTR");
#undef KV_SURESCRIPTS_FORMULARY_RECORD
