#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uZOLTFlatFile.h"

// The payer's audit-trail reports: the 80-column report of a dozen record types and the version
// 2 report of one 300- or 500-column record type. Both are read, by the billing module and the
// EDI viewer.
class KVCORE_EXPORT TALBCBSAuditTrail : public TZOLTFlatFile {
public:
    TALBCBSAuditTrail();
    ~TALBCBSAuditTrail() override;
    QString FVersion;
    // Given to the date fields of the records made after it is set.
    QString DateFormat;

protected:
    // Lines of an unknown type are skipped.
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};

class KVCORE_EXPORT TALBCBSAuditTrailV2 : public TZOLTFlatFile {
public:
    TALBCBSAuditTrailV2();
    ~TALBCBSAuditTrailV2() override;
    QString FVersion;
    QString DateFormat;

protected:
    // A first line of 500 columns makes every record a 500-column one.
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;
};

struct TALBCBSATFieldDef {
    const char *Name;
    short StartPos;
    short EndPos;
    bool FileDate; // dated in the file's DateFormat
    const char *Format;
    const char *Value; // written when the record is made
};

// A fixed-width record of the reports, its fields from a table.
class KVCORE_EXPORT TALBCBSATRecord : public TClaimRecord {
public:
    TALBCBSATRecord(TZOLTFlatFile *AOwner, const char *Name, int Length,
                    std::initializer_list<std::pair<const TALBCBSATFieldDef *, int>> Tables);
    // The 80-column report's records.
    static constexpr int ReportWidth = 80;
};

#define KV_ALBCBSAT_RECORD(Class)                                                                  \
    class KVCORE_EXPORT Class : public TALBCBSATRecord {                                           \
    public:                                                                                        \
        explicit Class(TZOLTFlatFile *AOwner);                                                     \
    }
KV_ALBCBSAT_RECORD(TALBCBSATHHH);
KV_ALBCBSAT_RECORD(TALBCBSATRPT);
KV_ALBCBSAT_RECORD(TALBCBSATRPX);
KV_ALBCBSAT_RECORD(TALBCBSATBS);
KV_ALBCBSAT_RECORD(TALBCBSATBSC);
KV_ALBCBSAT_RECORD(TALBCBSATBSA);
KV_ALBCBSAT_RECORD(TALBCBSATBSE);
KV_ALBCBSAT_RECORD(TALBCBSATBSL);
KV_ALBCBSAT_RECORD(TALBCBSATBST);
KV_ALBCBSAT_RECORD(TALBCBSATBSZ);
KV_ALBCBSAT_RECORD(TALBCBSATPB);
KV_ALBCBSAT_RECORD(TALBCBSATPBC);
KV_ALBCBSAT_RECORD(TALBCBSATPBA);
KV_ALBCBSAT_RECORD(TALBCBSATPBE);
KV_ALBCBSAT_RECORD(TALBCBSATPBL);
KV_ALBCBSAT_RECORD(TALBCBSATPBT);
KV_ALBCBSAT_RECORD(TALBCBSATPBZ);
KV_ALBCBSAT_RECORD(TALBCBSATTTT);
KV_ALBCBSAT_RECORD(TALBCBSATRecV1);
KV_ALBCBSAT_RECORD(TALBCBSATRecV1_1);
#undef KV_ALBCBSAT_RECORD
