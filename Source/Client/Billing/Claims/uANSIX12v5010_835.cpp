/*
 * Defines the 835 remittance advice as a file type and scrubs a parsed one. DoScrub goes through
 * the records once, in file order: a flag tells whether a REF belongs to a claim or to a part of
 * the file that keeps its REFs, and a table gives the replacement name for an NM1 by its entity.
 * The address rules are those of the 837 scrubber, through ScrubAddressOrBirthDate.
 */
#include "uANSIX12v5010_835.h"

#include "uANSIX12v5010_837.h"
#include "uEDIInclude.h"

#include "EDI/uANSIX12v5010Include.h"
#include "uZOLTParamCollection.h"

#include "RTL/SysUtils.h"

#include <QStringList>

// -- TANSIX12v5010_835

QByteArray TANSIX12v5010_835::NeedIndustryIdentifierVersion() const {
    return QByteArrayLiteral("005010X221A1");
}

void TANSIX12v5010_835::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    AddX12v5010EnvelopeClasses(List);
    List.push_back(RecordWithIDClass<TX12v5010BPR>());
    List.push_back(RecordWithIDClass<TX12v5010TRN>());
    List.push_back(RecordWithIDClass<TX12v5010CUR>());
    List.push_back(RecordWithIDClass<TX12v5010REF>());
    List.push_back(RecordWithIDClass<TX12v5010DTM>());
    List.push_back(RecordWithIDClass<TX12v5010PER>());
    List.push_back(RecordWithIDClass<TX12v5010NM1>());
    List.push_back(RecordWithIDClass<TX12v5010TS3>());
    List.push_back(RecordWithIDClass<TX12v5010TS2>());
    List.push_back(RecordWithIDClass<TX12v5010CLP>());
    List.push_back(RecordWithIDClass<TX12v5010CAS>());
    List.push_back(RecordWithIDClass<TX12v5010MIA>());
    List.push_back(RecordWithIDClass<TX12v5010MOA>());
    List.push_back(RecordWithIDClass<TX12v5010AMT>());
    List.push_back(RecordWithIDClass<TX12v5010SVC>());
    List.push_back(RecordWithIDClass<TX12v5010PLB>());
    List.push_back(RecordWithIDClass<TX12v5010N1>());
    List.push_back(RecordWithIDClass<TX12v5010N2>());
    List.push_back(RecordWithIDClass<TX12v5010N3>());
    List.push_back(RecordWithIDClass<TX12v5010N4>());
    List.push_back(RecordWithIDClass<TX12v5010LX>());
    List.push_back(RecordWithIDClass<TX12v5010LQ>());
}

// -- TANSIX12v5010_835Scrubber

TANSIX12v5010_835Scrubber::TANSIX12v5010_835Scrubber(TZOLTFlatFile *aFlatFile)
    : TZOLTFlatFileScrubber(aFlatFile)
    , FFile(FlatFileAs<TANSIX12v5010_835>()) {}

void TANSIX12v5010_835Scrubber::DefineParams() {
    TZOLTFlatFileScrubber::DefineParams();
    AddEDIParam(Params(), QString(), QString(), TZOLTParamCollItemType::pctString);
}

void TANSIX12v5010_835Scrubber::DoScrub() {
    struct TName {
        const char *Entity;
        const char *Last;
        const char *First;
        bool ClearID;
    };
    // ClearID also replaces the identification code, where the file gave one. An NM1 whose entity
    // is not in the table is left as sent.
    static const TName Names[] = {{"PE", "PROVIDER", "SOME", false},
                                  {"QC", "PATIENT", "SOME", true},
                                  {"74", "PATIENT", "CORRECTED", false},
                                  {"IL", "INSURED", "SOME", true}};
    // The REF segments of a claim, before its first service line, identify the patient.
    bool ClaimLoop = false;
    for (int i = 0; i < FFile->RecordCount(); ++i) {
        const QString &ID = FFile->RecordName(i);
        // A CLP opens the claim, and an SVC, LX, PLB or SE ends it: a REF between CLP and the
        // first SVC becomes TEST, one after that SVC or in the header before the first CLP stays.
        if (ID == QLatin1String("CLP"))
            ClaimLoop = true;
        else if (ID == QLatin1String("SVC") || ID == QLatin1String("LX") ||
                 ID == QLatin1String("PLB") || ID == QLatin1String("SE"))
            ClaimLoop = false;
        // Stays null for a record that needs no change. The dynamic_casts below, and those in
        // ScrubAddressOrBirthDate, give null for it, so such a record falls through every branch.
        TClaimRecord *Record = nullptr;
        if (ID == QLatin1String("NM1") || ID == QLatin1String("N3") || ID == QLatin1String("N4") ||
            (ClaimLoop && ID == QLatin1String("REF")))
            Record = FFile->ClaimRecord(i);
        // True means an N3 or N4 was dealt with in full; no DMG is fetched above, so the birth
        // date rule does not come into play.
        if (ScrubAddressOrBirthDate(Record))
            continue;
        if (auto *NM1 = dynamic_cast<TX12v5010NM1 *>(Record)) {
            const QString Entity = NM1->EntityIdentifierCode()->AsString();
            for (const TName &Name : Names)
                if (Entity == QLatin1String(Name.Entity)) {
                    NM1->NameLastOrOrganizationName()->SetAsString(QLatin1String(Name.Last));
                    NM1->NameFirst()->SetAsString(QLatin1String(Name.First));
                    NM1->NameMiddle()->SetAsString(QStringLiteral("M"));
                    if (Name.ClearID)
                        SetIfPresent(NM1->IdentificationCode(), QStringLiteral("TEST000000"));
                }
        } else if (auto *REF = dynamic_cast<TX12v5010REF *>(Record)) {
            SetIfPresent(REF->ReferenceIdentification(), QStringLiteral("TEST"));
        }
    }
}
