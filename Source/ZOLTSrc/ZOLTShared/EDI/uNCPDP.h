#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uZOLTFlatFile.h"

#include <QByteArray>
#include <QString>

class TStrings;

// NCPDP SCRIPT interchanges, read for the EDI viewer: nothing writes them. The separators come
// from the UNA service string at the start of the file, else the defaults.
class KVCORE_EXPORT TNCPDPScript : public TZOLTFlatFile {
public:
    TNCPDPScript();
    ~TNCPDPScript() override;

    char ComponentDataElementSeparator = ':';
    char DataElementSeparator = '+';
    char DecimalNotation = '.';
    char ReleaseIndicator = '?';
    char RepetitionSeparator = '*';
    char SegmentTerminator = '\'';
    QString DateFormat = QStringLiteral("yyyymmdd");
    QString TimeFormat = QStringLiteral("hhnnss");

    // One line becomes one line per segment (and an empty one after the last terminator);
    // text of several lines is left as it is.
    void PrettyFormat(TStrings &Data) override;

protected:
    void ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) override;

private:
    void ResetSeparators();
    // From a UNA at the start of the text; false, keeping the defaults, when there is none or
    // its separators clash.
    bool ReadServiceString(QByteArrayView First);
};

// A component of a composite element as a segment declares it.
struct TNCPDPComponentDef {
    const char *Name;
    short MinLength;
    short MaxLength;
    unsigned char Format; // 0 none, 1 the file's date format, 2 its time format
};

// A composite element: its components split at the file's component separator as it was when
// the record was built.
class KVCORE_EXPORT TNCPDPScriptComposite : public TClaimField {
public:
    explicit TNCPDPScriptComposite(TClaimRecord *AOwner);

protected:
    void DefineComponents(const TNCPDPComponentDef *Defs, int Count);
};

// An element of a segment: a composite names its class.
struct TNCPDPElementDef {
    const char *Name;
    short MinLength;
    short MaxLength;
    TClaimFieldClass (*CompositeClass)();
};

#define KV_NCPDP_COMPOSITE(Name)                                                                   \
    class KVCORE_EXPORT Name : public TNCPDPScriptComposite {                                      \
    public:                                                                                        \
        using TNCPDPScriptComposite::TNCPDPScriptComposite;                                        \
                                                                                                   \
    protected:                                                                                     \
        void DefineSubFields() override;                                                           \
    }

class KVCORE_EXPORT TNCPDPScriptRecord : public TClaimRecord {
public:
    explicit TNCPDPScriptRecord(TZOLTFlatFile *AOwner);
    ~TNCPDPScriptRecord() override;

    KV_NCPDP_COMPOSITE(TSegmentTag);
    KV_NCPDP_COMPOSITE(TEventTime);
    KV_NCPDP_COMPOSITE(TInteractiveMessageIdentifier);
    KV_NCPDP_COMPOSITE(TDialogueReference);
    KV_NCPDP_COMPOSITE(TInterChangeControlCount);
    KV_NCPDP_COMPOSITE(TReferenceNumber);
    KV_NCPDP_COMPOSITE(TProviderSpecialty);
    KV_NCPDP_COMPOSITE(TName);
    KV_NCPDP_COMPOSITE(TAddress);
    KV_NCPDP_COMPOSITE(TCommunicationNumber);
    KV_NCPDP_COMPOSITE(TDrug);
    KV_NCPDP_COMPOSITE(TQuantity);
    KV_NCPDP_COMPOSITE(TDirections);
    KV_NCPDP_COMPOSITE(TDate);
    KV_NCPDP_COMPOSITE(TDiagnosis);

protected:
    // The segment's tag and elements, declared once the object is whole (Create).
    void SetSegment(const char *Tag, const TNCPDPElementDef *Elements, int Count) {
        FTag = Tag;
        FElements = Elements;
        FElementCount = Count;
        ClaimRecordName = QString::fromLatin1(Tag);
    }
    // SegmentTag, then Elements, then the text with the tag written.
    void DefineSegment(const char *Tag, const TNCPDPElementDef *Elements, int Count);
    void AfterConstruction() override;
    bool TakesParsedTextAsIs() const override { return true; }

private:
    const char *FTag = nullptr;
    const TNCPDPElementDef *FElements = nullptr;
    int FElementCount = 0;
};

class KVCORE_EXPORT TNCPDPScriptUNA : public TNCPDPScriptRecord {
public:
    explicit TNCPDPScriptUNA(TZOLTFlatFile *AOwner);

protected:
    void AfterConstruction() override;
};

class KVCORE_EXPORT TNCPDPScriptUIB : public TNCPDPScriptRecord {
public:
    explicit TNCPDPScriptUIB(TZOLTFlatFile *AOwner);

    KV_NCPDP_COMPOSITE(TSyntaxIdentifier);
    KV_NCPDP_COMPOSITE(TTransactionReference);
    KV_NCPDP_COMPOSITE(TInterchangeIdentifier);
};

#undef KV_NCPDP_COMPOSITE

#define KV_NCPDP_SEGMENT(Tag)                                                                      \
    class KVCORE_EXPORT TNCPDPScript##Tag : public TNCPDPScriptRecord {                            \
    public:                                                                                        \
        explicit TNCPDPScript##Tag(TZOLTFlatFile *AOwner);                                         \
    }
KV_NCPDP_SEGMENT(UIH);
KV_NCPDP_SEGMENT(REQ);
KV_NCPDP_SEGMENT(RES);
KV_NCPDP_SEGMENT(STS);
KV_NCPDP_SEGMENT(PVD);
KV_NCPDP_SEGMENT(PTT);
KV_NCPDP_SEGMENT(DRU);
KV_NCPDP_SEGMENT(UIT);
KV_NCPDP_SEGMENT(UIZ);
#undef KV_NCPDP_SEGMENT
