/*
 * Fills the code tables for immunization records. Each table's constructor registers its entries
 * through Add in the member initialisers and keeps the returned items as named members, so callers
 * can use an item directly or look a code up in the list. TVaccineConsts creates the tables and
 * passes itself to each as owner. Captions come either from the translator or fixed from the
 * source, depending on the helper an entry uses.
 */
#include "Vaccine.Include.Shared.h"

#include <QCoreApplication>

namespace {

// The captions a translator may change; the registry codes' own captions stay as they are.
QString VcText(const char *Source) {
    // The lookup happens while a table is being built, so a translator installed later does not
    // change captions already taken. Without a translation Qt returns the source text itself.
    return QCoreApplication::translate("Vaccine.Include.Shared", Source);
}

// Reads the text as UTF-8 without any lookup, so these captions are the same in every language.
// Text moved from here to VcText becomes translatable.
QString VcFixed(const char *Text) {
    return QString::fromUtf8(Text);
}

} // namespace

// The base list is complete before the first member initialiser runs, which is what allows Add to
// be called here. The letters are not simply initials: Intramuscular has "I", so Inhalation is
// stored as "N".
TVaccinationRoutesConsts::TVaccinationRoutesConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Subcutaneous(
          Add(QStringLiteral("S"), VcText("Subcutaneous"), TAdministrationRoute::arSubcutaneous))
    , Intramuscular(
          Add(QStringLiteral("I"), VcText("Intramuscular"), TAdministrationRoute::arIntramuscular))
    , Inhalation(Add(QStringLiteral("N"), VcText("Inhalation"), TAdministrationRoute::arInhalation))
    , Oral(Add(QStringLiteral("O"), VcText("Oral"), TAdministrationRoute::arOral)) {}

// The item members are plain pointers, so this destructor deletes none of them itself.
TVaccinationRoutesConsts::~TVaccinationRoutesConsts() = default;

// The letters do not show the side or the limb: "M" is the right arm, "A" the left arm, "H" the
// right thigh and "T" the left thigh. Compare through the named items or the enumeration rather
// than by literal letters, and keep the letters as they are, since existing records are read by
// them.
TInjectionSiteConsts::TInjectionSiteConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , NotApplicable(
          Add(QStringLiteral("N"), VcText("Not Applicable"), TInjectionSite::isNotApplicable))
    , RightArm(Add(QStringLiteral("M"), VcText("Right Arm"), TInjectionSite::isRightArm))
    , LeftArm(Add(QStringLiteral("A"), VcText("Left Arm"), TInjectionSite::isLeftArm))
    , RightThigh(Add(QStringLiteral("H"), VcText("Right Thigh"), TInjectionSite::isRightThigh))
    , LeftThigh(Add(QStringLiteral("T"), VcText("Left Thigh"), TInjectionSite::isLeftThigh)) {}

TInjectionSiteConsts::~TInjectionSiteConsts() = default;

// An untyped list: its entries have a code and a caption but no enumeration value. Code and
// caption must not be swapped in a comparison: DTaP has the code "DTP", RV has "RTV" and Influenza
// has "FLU", while MMR, IPV, VZV and PCV read the same in both.
THardcodedVaccines::THardcodedVaccines(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner)
    , MMR(Add(QStringLiteral("MMR"), VcText("MMR")))
    , DTaP(Add(QStringLiteral("DTP"), VcText("DTaP")))
    , IPV(Add(QStringLiteral("IPV"), VcText("IPV")))
    , Hib(Add(QStringLiteral("HIB"), VcText("Hib")))
    , HepB(Add(QStringLiteral("HPB"), VcText("HepB")))
    , HepA(Add(QStringLiteral("HPA"), VcText("HepA")))
    , VZV(Add(QStringLiteral("VZV"), VcText("VZV")))
    , PCV(Add(QStringLiteral("PCV"), VcText("PCV")))
    , RV(Add(QStringLiteral("RTV"), VcText("RV")))
    , Influenza(Add(QStringLiteral("FLU"), VcText("Influenza")))
    , Pnuemonia(Add(QStringLiteral("PNU"), VcText("Pnuemonia"))) {}

THardcodedVaccines::~THardcodedVaccines() = default;

// "N" marks a record made new; the other eight codes mark history taken from some other source.
// The captions are fixed, so they do not follow the user's language. The letters follow no order:
// "W" is the patient's written record, "M" the recall and "G" another registry.
TInformationSourceConsts::TInformationSourceConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , NewRecord(Add(QStringLiteral("N"), VcFixed("New Immunization Record"),
                    TInformationSource::isNewRecord))
    , HistoricalSourceUnspecified(Add(QStringLiteral("U"),
                                      VcFixed("Historical - Source Unspecified"),
                                      TInformationSource::isHistoricalSourceUnspecified))
    , HistoricalOtherProvider(Add(QStringLiteral("O"), VcFixed("Historical - Other Provider"),
                                  TInformationSource::isHistoricalOtherProvider))
    , HistoricalPatientsWrittenRecord(Add(QStringLiteral("W"),
                                          VcFixed("Historical - Patient's Written Record"),
                                          TInformationSource::isHistoricalPatientsWrittenRecord))
    , HistoricalPatentsRecall(Add(QStringLiteral("M"), VcFixed("Historical - Patent's Recall"),
                                  TInformationSource::isHistoricalPatentsRecall))
    , HistoricalOtherRegistry(Add(QStringLiteral("G"), VcFixed("Historical - Other Registry"),
                                  TInformationSource::isHistoricalOtherRegistry))
    , HistoricalBirthCert(Add(QStringLiteral("B"), VcFixed("Historical - Birth Certificate"),
                              TInformationSource::isHistoricalBirthCert))
    , HistoricalSchoolRecord(Add(QStringLiteral("S"), VcFixed("Historical - School Record"),
                                 TInformationSource::isHistoricalSchoolRecord))
    , HistoricalPublicAgency(Add(QStringLiteral("A"), VcFixed("Historical - Public Agency"),
                                 TInformationSource::isHistoricalPublicAgency)) {}

TInformationSourceConsts::~TInformationSourceConsts() = default;

// Parental and patient decisions are separate codes, "L" and "P", so who refused stays readable
// from the record. "O" is Other in this list but Oral among the routes, so a code has a meaning
// only together with its list.
TRefusalReasonConsts::TRefusalReasonConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , ParentalDecision(Add(QStringLiteral("L"), VcFixed("Parental Decision"),
                           TRefusalReason::rrParentalDecision))
    , ReligiousExemption(Add(QStringLiteral("R"), VcFixed("Religious Exemption"),
                             TRefusalReason::rrReligiousExemption))
    , Other(Add(QStringLiteral("O"), VcFixed("Other"), TRefusalReason::rrOther))
    , PatientDecision(Add(QStringLiteral("P"), VcFixed("Patient Decision"),
                          TRefusalReason::rrPatientDecision)) {}

TRefusalReasonConsts::~TRefusalReasonConsts() = default;

// The digit repeats the number in the caption: "2" goes with V02 and "6" with V06. A new entry has
// to keep code, caption and enumerator in step. "0" is a real code for unknown eligibility and
// differs from an empty column.
TVFCEligibilityConsts::TVFCEligibilityConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Unknown(Add(QStringLiteral("0"), VcFixed("V00 - Unknown"), TVFCEligibility::veUnknown))
    , NotEligible(Add(QStringLiteral("1"), VcFixed("V01 - Not VFC Eligible"),
                      TVFCEligibility::veNotEligible))
    , EligibleMedicaid(Add(QStringLiteral("2"),
                           VcFixed("V02 - VFC Eligible - Medicaid/Medcaid Managed Care"),
                           TVFCEligibility::veEligibleMedicaid))
    , EligibleUninsured(Add(QStringLiteral("3"), VcFixed("V03 - VFC Eligible - Uninsured"),
                            TVFCEligibility::veEligibleUninsured))
    , EligibleAmericanIndian(Add(QStringLiteral("4"),
                                 VcFixed("V04 - VFC Eligible - American Indian/Alaskan Native"),
                                 TVFCEligibility::veEligibleAmericanIndian))
    , EligibleFederallyQualified(
          Add(QStringLiteral("5"),
              VcFixed("V05 - VFC Eligible - Federally Qualified Health Center Patient"),
              TVFCEligibility::veEligibleFederallyQualified))
    , EligibleStateSpecific(Add(QStringLiteral("6"),
                                VcFixed("V06 - VFC Eligible - State-specific Eligibility"),
                                TVFCEligibility::veEligibleStateSpecific)) {}

TVFCEligibilityConsts::~TVFCEligibilityConsts() = default;

// After "U" for unknown, the codes run from "A" to "L" in the order of the enumeration. Each
// combines what is sent with how or to whom: "D" is a reminder only by any method, "G" a recall
// only without calls, and "K" a recall to the provider. Several captions differ in one word, so
// check the code and the enumerator together when changing a line.
TPublicityConsts::TPublicityConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Unknown(Add(QStringLiteral("U"), VcFixed("Unknown"), TPublicity::puUnknown))
    , NoReminderRecall(
          Add(QStringLiteral("A"), VcFixed("No reminder/recall"), TPublicity::puNoReminderRecall))
    , ReminderRecallAnyMethod(Add(QStringLiteral("B"), VcFixed("Reminder/recall - any method"),
                                  TPublicity::puReminderRecallAnyMethod))
    , ReminderRecallNoCalls(Add(QStringLiteral("C"), VcFixed("Reminder/recall - no calls"),
                                TPublicity::puReminderRecallNoCalls))
    , ReminderOnlyAnyMethod(Add(QStringLiteral("D"), VcFixed("Reminder only - any method"),
                                TPublicity::puReminderOnlyAnyMethod))
    , ReminderOnlyNoCalls(Add(QStringLiteral("E"), VcFixed("Reminder only - no calls"),
                              TPublicity::puReminderOnlyNoCalls))
    , RecallOnlyAnyMethod(Add(QStringLiteral("F"), VcFixed("Recall only - any method"),
                              TPublicity::puRecallOnlyAnyMethod))
    , RecallOnlyNoCalls(Add(QStringLiteral("G"), VcFixed("Recall only - no calls"),
                            TPublicity::puRecallOnlyNoCalls))
    , ReminderRecallToProvider(Add(QStringLiteral("H"), VcFixed("Reminder/recall - to provider"),
                                   TPublicity::puReminderRecallToProvider))
    , ReminderToProvider(Add(QStringLiteral("I"), VcFixed("Reminder to provider"),
                             TPublicity::puReminderToProvider))
    , ReminderOnlyToProvider(Add(QStringLiteral("J"),
                                 VcFixed("Only reminder to provider, no recall"),
                                 TPublicity::puReminderOnlyToProvider))
    , RecallToProvider(
          Add(QStringLiteral("K"), VcFixed("Recall to provider"), TPublicity::puRecallToProvider))
    , RecallOnlyToProvider(Add(QStringLiteral("L"), VcFixed("Only recall to provider, no reminder"),
                               TPublicity::puRecallOnlyToProvider)) {}

TPublicityConsts::~TPublicityConsts() = default;

// "N" stands for no protections here, and "U" keeps an unknown state apart from it, so the two
// must not be merged into one yes or no value.
TProtectionConsts::TProtectionConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Unknown(Add(QStringLiteral("U"), VcFixed("Unknown"), TProtection::prUnknown))
    , Protection(Add(QStringLiteral("P"), VcFixed("Protection"), TProtection::prProtection))
    , NoProtection(
          Add(QStringLiteral("N"), VcFixed("No protections"), TProtection::prNoProtection)) {}

TProtectionConsts::~TProtectionConsts() = default;

// Members are initialised in the order the class declares them, whatever the order of this list,
// so the two should be kept the same. Each table receives this object while it is still under
// construction.
TVaccineConsts::TVaccineConsts()
    : VaccinationRoute(new TVaccinationRoutesConsts(this))
    , InjectionSite(new TInjectionSiteConsts(this))
    , Hardcoded(new THardcodedVaccines(this))
    , InformationSources(new TInformationSourceConsts(this))
    , RefusalReasons(new TRefusalReasonConsts(this))
    , Publicity(new TPublicityConsts(this))
    , VFCEligibility(new TVFCEligibilityConsts(this))
    , Protection(new TProtectionConsts(this)) {}

// The table pointers are plain too, so nothing is deleted by this body; the tables were given this
// object as their owner when they were created.
TVaccineConsts::~TVaccineConsts() = default;
