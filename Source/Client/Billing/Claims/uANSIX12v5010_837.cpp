/*
 * Defines the 837 claim file, professional or dental, and its scrubber, with the helpers that the
 * 277 and 835 scrubbers borrow. The scrubber walks the records once, in file order: an NM1 decides
 * whether the REF and PER segments behind it belong to a person, and the next NM1, HL or CLM
 * decides anew. Addresses and birth dates are replaced wherever they stand, without regard to that
 * flag. The parameter added in DefineParams must exist before DoScrub runs.
 */
#include "uANSIX12v5010_837.h"

#include "uEDIInclude.h"

#include "EDI/uANSIX12v5010Include.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTParamCollection.h"

#include "RTL/SysUtils.h"

#include <QStringList>

// -- TANSIX12v5010_837

TANSIX12v5010_837::TANSIX12v5010_837()
    : Dental(KelvaAppGlobals() && KelvaAppGlobals()->Dental) {}

// Takes the guide from the first GS, so the Dental flag decides only while there is no GS or its
// GS08 is blank. With Dental set, a file whose GS08 is 005010X222A1 still gives the professional
// version.
QByteArray TANSIX12v5010_837::NeedIndustryIdentifierVersion() const {
    using C = TANSIX12v5010_837Consts;
    for (int i = 0; i < RecordCount(); ++i)
        if (RecordName(i) == QLatin1String("GS")) {
            const auto *GS = dynamic_cast<TX12v5010GS *>(ClaimRecord(i));
            if (GS && GS->VersionReleaseIndustryIdentifierCode()->AsString() ==
                          QLatin1String(C::DentalVersion))
                return QByteArray(C::DentalVersion);
            // Any other GS08 that is not blank counts as professional, even one that names neither
            // guide.
            if (GS && !GS->VersionReleaseIndustryIdentifierCode()->IsBlank())
                return QByteArray(C::ProfessionalVersion);
            // Only the first group is asked, even if the interchange holds more.
            break;
        }
    return QByteArray(Dental ? C::DentalVersion : C::ProfessionalVersion);
}

// The envelope segments are listed one by one here, not through AddX12v5010EnvelopeClasses as in
// the 277 and the 835, so a change to that helper does not reach this set.
void TANSIX12v5010_837::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    List.push_back(RecordWithIDClass<TX12v5010NM1>());
    List.push_back(RecordWithIDClass<TX12v5010BHT>());
    List.push_back(RecordWithIDClass<TX12v5010REF>());
    List.push_back(RecordWithIDClass<TX12v5010PER>());
    List.push_back(RecordWithIDClass<TX12v5010PRV>());
    List.push_back(RecordWithIDClass<TX12v5010SBR>());
    List.push_back(RecordWithIDClass<TX12v5010PAT>());
    List.push_back(RecordWithIDClass<TX12v5010DMG>());
    List.push_back(RecordWithIDClass<TX12v5010DTP>());
    List.push_back(RecordWithIDClass<TX12v5010CLM>());
    List.push_back(RecordWithIDClass<TX12v5010PWK>());
    List.push_back(RecordWithIDClass<TX12v5010AMT>());
    List.push_back(RecordWithIDClass<TX12v5010SV1>());
    List.push_back(RecordWithIDClass<TX12v5010SV6>());
    List.push_back(RecordWithIDClass<TX12v5010CN1>());
    List.push_back(RecordWithIDClass<TX12v5010CR1>());
    List.push_back(RecordWithIDClass<TX12v5010CR2>());
    List.push_back(RecordWithIDClass<TX12v5010CRC>());
    List.push_back(RecordWithIDClass<TX12v5010MEA>());
    List.push_back(RecordWithIDClass<TX12v5010NTE>());
    List.push_back(RecordWithIDClass<TX12v5010PS1>());
    List.push_back(RecordWithIDClass<TX12v5010IEA>());
    List.push_back(RecordWithIDClass<TX12v5010DN1>());
    List.push_back(RecordWithIDClass<TX12v5010DN2>());
    List.push_back(RecordWithIDClass<TX12v5010TOO>());
    List.push_back(RecordWithIDClass<TX12v5010SV3>());
    List.push_back(RecordWithIDClass<TX12v5010SVD>());
    List.push_back(RecordWithIDClass<TX12v5010CAS>());
    List.push_back(RecordWithIDClass<TX12v5010LIN>());
    List.push_back(RecordWithIDClass<TX12v5010CTP>());
    List.push_back(RecordWithIDClass<TX12v5010GS>());
    List.push_back(RecordWithIDClass<TX12v5010ST>());
    List.push_back(RecordWithIDClass<TX12v5010HL>());
    List.push_back(RecordWithIDClass<TX12v5010N3>());
    List.push_back(RecordWithIDClass<TX12v5010N4>());
    List.push_back(RecordWithIDClass<TX12v5010HI>());
    List.push_back(RecordWithIDClass<TX12v5010LS>());
    List.push_back(RecordWithIDClass<TX12v5010LE>());
    List.push_back(RecordWithIDClass<TX12v5010OI>());
    List.push_back(RecordWithIDClass<TX12v5010LX>());
    List.push_back(RecordWithIDClass<TX12v5010SE>());
    List.push_back(RecordWithIDClass<TX12v5010GE>());
    // The interchange header is no record class of the set, yet a file is read through it.
    List.push_back(RecordWithIDClass<TX12v5010ISA>());
}

// -- TANSIX12v5010_837Scrubber

namespace {

// A payer (PR) or receiver (40) is not in the list, so its name stays readable after a scrub.
bool IsProvider(const QString &Entity) {
    // Billing, pay-to, rendering, referring, supervising, ordering and primary care providers.
    static const QStringList Providers{
        QStringLiteral("85"), QStringLiteral("87"), QStringLiteral("82"), QStringLiteral("DN"),
        QStringLiteral("DQ"), QStringLiteral("DK"), QStringLiteral("P3")};
    return Providers.contains(Entity);
}

} // namespace

// Keeps a blank element blank, so that scrubbing does not add a value the file never gave. Field
// is used without a test and must not be null.
void SetIfPresent(TClaimField *Field, const QString &Value) {
    if (!Field->IsBlank())
        Field->SetAsString(Value);
}

// Tells the record's type by dynamic_cast, so a null Record matches nothing and gives false. True
// tells the caller that the record is done with.
bool ScrubAddressOrBirthDate(TClaimRecord *Record) {
    if (auto *N3 = dynamic_cast<TX12v5010N3 *>(Record)) {
        N3->AddressInformation1()->SetAsString(QStringLiteral("123 ANYWHERE ST"));
        N3->AddressInformation2()->SetAsString(QString());
    } else if (auto *N4 = dynamic_cast<TX12v5010N4 *>(Record)) {
        // The state is left as sent, and a blank city or postal code stays blank.
        SetIfPresent(N4->CityName(), QStringLiteral("ANYTOWN"));
        SetIfPresent(N4->PostalCode(), QStringLiteral("99999"));
    } else if (auto *DMG = dynamic_cast<TX12v5010DMG *>(Record)) {
        // A fixed date in the guide's own form, whatever the workstation's date format.
        DMG->DateTimePeriodFormatQualifier()->SetAsString(QStringLiteral("D8"));
        DMG->DateTimePeriod()->SetAsString(QStringLiteral("19800102"));
    } else {
        return false;
    }
    return true;
}

TANSIX12v5010_837Scrubber::TANSIX12v5010_837Scrubber(TZOLTFlatFile *aFlatFile)
    : TZOLTFlatFileScrubber(aFlatFile)
    , FFile(FlatFileAs<TANSIX12v5010_837>()) {}

void TANSIX12v5010_837Scrubber::DefineParams() {
    TZOLTFlatFileScrubber::DefineParams();
    AddEDIParam(Params(), QLatin1String(TANSIX12v5010_837ScrubberParams::ScrubProviderNames.ID),
                QLatin1String(TANSIX12v5010_837ScrubberParams::ScrubProviderNames.Name),
                TZOLTParamCollItemType::pctBoolean, QStringLiteral("T"));
}

void TANSIX12v5010_837Scrubber::DoScrub() {
    using Q = TANSIX12v5010_837Consts::TNM1Qualifiers;
    // Read once, before the loop. The ID must be the one DefineParams added, as the result is used
    // without a test.
    const bool ScrubProviderNames =
        Params()
            .ItemByID(QLatin1String(TANSIX12v5010_837ScrubberParams::ScrubProviderNames.ID))
            ->AsBoolean();
    // The subscriber's and the patient's NM1 open the loops whose REF and PER segments identify
    // the person; the next NM1, HL or CLM closes them.
    bool PersonLoop = false;
    // HL and CLM are here only to reach the last branch, which closes the person loop; without
    // CLM, the REFs of a claim right after the patient's loop would be scrubbed as the patient's.
    static const QStringList Scrubbed{
        QStringLiteral("NM1"), QStringLiteral("N3"),  QStringLiteral("N4"), QStringLiteral("DMG"),
        QStringLiteral("PER"), QStringLiteral("REF"), QStringLiteral("HL"), QStringLiteral("CLM")};
    for (int i = 0; i < FFile->RecordCount(); ++i) {
        if (!Scrubbed.contains(FFile->RecordName(i)))
            continue;
        TClaimRecord *Record = FFile->ClaimRecord(i);
        if (ScrubAddressOrBirthDate(Record))
            continue;
        if (auto *NM1 = dynamic_cast<TX12v5010NM1 *>(Record)) {
            const QString Entity = NM1->EntityIdentifierCode()->AsString();
            PersonLoop = Entity == QLatin1String(Q::Subscriber) || Entity == QLatin1String("QC");
            // PersonLoop and Provider cannot both hold, as neither IL nor QC is in IsProvider's
            // list. Persons are replaced whatever the parameter says.
            const bool Provider = ScrubProviderNames && IsProvider(Entity);
            if (PersonLoop || Provider) {
                NM1->NameLastOrOrganizationName()->SetAsString(
                    PersonLoop ? QStringLiteral("PATIENT") : QStringLiteral("PROVIDER"));
                NM1->NameFirst()->SetAsString(QStringLiteral("SOME"));
                NM1->NameMiddle()->SetAsString(QStringLiteral("M"));
            }
            if (PersonLoop)
                SetIfPresent(NM1->IdentificationCode(), QStringLiteral("TEST000000"));
        } else if (auto *PER = dynamic_cast<TX12v5010PER *>(Record)) {
            // A PER outside a person's loop, such as the submitter's contact, keeps its numbers.
            if (PersonLoop)
                for (TClaimField *Number :
                     {PER->CommunicationNumber1(), PER->CommunicationNumber2(),
                      PER->CommunicationNumber3()})
                    SetIfPresent(Number, QStringLiteral("5555555555"));
        } else if (auto *REF = dynamic_cast<TX12v5010REF *>(Record)) {
            if (PersonLoop)
                SetIfPresent(REF->ReferenceIdentification(), QStringLiteral("TEST"));
        } else {
            PersonLoop = false;
        }
    }
}

// Compares with the ASCII ranges, since QChar's own letter and digit tests would also let accented
// letters and other scripts through. "12-345 6789" gives "123456789"; text of signs alone gives an
// empty string.
QString KeepAlphaNumerics(const QString &Value) {
    QString Result;
    Result.reserve(Value.size());
    for (const QChar C : Value)
        if ((C >= QLatin1Char('0') && C <= QLatin1Char('9')) ||
            (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) ||
            (C >= QLatin1Char('a') && C <= QLatin1Char('z')))
            Result += C;
    return Result;
}
