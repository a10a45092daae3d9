/*
 * Declares the enumerations and code lists for immunization data and one object that holds all the
 * lists. Each typed list pairs a stored code with an enumerator, and its public items let code
 * name an entry without repeating the letter. Callers reach the lists through the single
 * VaccineConsts instance, for example to turn a record's site code into its caption. An entry
 * exists in three places that have to agree: the enumerator, the item member and the Add call in
 * the constructor.
 */
#pragma once

#include "uChartsConsts.h"

// The code tables of immunization data: each maps the stored code to its caption and, for the
// typed lists, to a value of its enumeration. One code may mean different things in different
// lists ("N" is Inhalation as a route, Not Applicable as a site).

enum class TAdministrationRoute { arSubcutaneous, arIntramuscular, arInhalation, arOral };
// Not applicable is a value of its own, for vaccines given without an injection, such as oral
// ones.
enum class TInjectionSite { isNotApplicable, isRightArm, isLeftArm, isRightThigh, isLeftThigh };
enum class TRefusalReason { rrParentalDecision, rrReligiousExemption, rrOther, rrPatientDecision };
// Only isNewRecord stands for a new record; a test for history can therefore be written as a
// comparison with that one value.
enum class TInformationSource {
    isNewRecord,
    isHistoricalSourceUnspecified,
    isHistoricalOtherProvider,
    isHistoricalPatientsWrittenRecord,
    isHistoricalPatentsRecall,
    isHistoricalOtherRegistry,
    isHistoricalBirthCert,
    isHistoricalSchoolRecord,
    isHistoricalPublicAgency
};
// The enumerators follow the digits of the codes, so veEligibleUninsured has the value 3 and the
// code "3". Inserting one in the middle would break that match.
enum class TVFCEligibility {
    veUnknown,
    veNotEligible,
    veEligibleMedicaid,
    veEligibleUninsured,
    veEligibleAmericanIndian,
    veEligibleFederallyQualified,
    veEligibleStateSpecific
};
// The values do not match the letters by position alone: puUnknown comes first with "U", and
// puNoReminderRecall is 1 with "A".
enum class TPublicity {
    puUnknown,
    puNoReminderRecall,
    puReminderRecallAnyMethod,
    puReminderRecallNoCalls,
    puReminderOnlyAnyMethod,
    puReminderOnlyNoCalls,
    puRecallOnlyAnyMethod,
    puRecallOnlyNoCalls,
    puReminderRecallToProvider,
    puReminderToProvider,
    puReminderOnlyToProvider,
    puRecallToProvider,
    puRecallOnlyToProvider
};
// Three states, so an unknown protection is not taken for none.
enum class TProtection { prUnknown, prProtection, prNoProtection };

// The items are constant pointers set once in the constructor; they cannot be pointed at another
// entry later.
class TVaccinationRoutesConsts : public TZOLTConstItemTypedList<TAdministrationRoute> {
public:
    explicit TVaccinationRoutesConsts(TZOLTConsts *Owner);
    ~TVaccinationRoutesConsts() override;

    TItem *const Subcutaneous;
    TItem *const Intramuscular;
    TItem *const Inhalation;
    TItem *const Oral;
};

// The vaccination list uses this table to show a site's caption, so a code missing here has no
// entry to take its caption from.
class TInjectionSiteConsts : public TZOLTConstItemTypedList<TInjectionSite> {
public:
    explicit TInjectionSiteConsts(TZOLTConsts *Owner);
    ~TInjectionSiteConsts() override;

    TItem *const NotApplicable;
    TItem *const RightArm;
    TItem *const LeftArm;
    TItem *const RightThigh;
    TItem *const LeftThigh;
};

// The vaccine groups a vaccine's map value names; codes and captions differ for most.
class THardcodedVaccines : public TZOLTConstItemList {
public:
    explicit THardcodedVaccines(TZOLTConsts *Owner);
    ~THardcodedVaccines() override;

    ZOLT::ConstHelper::TZOLTConstItem *const MMR;
    ZOLT::ConstHelper::TZOLTConstItem *const DTaP;
    ZOLT::ConstHelper::TZOLTConstItem *const IPV;
    ZOLT::ConstHelper::TZOLTConstItem *const Hib;
    ZOLT::ConstHelper::TZOLTConstItem *const HepB;
    ZOLT::ConstHelper::TZOLTConstItem *const HepA;
    ZOLT::ConstHelper::TZOLTConstItem *const VZV;
    ZOLT::ConstHelper::TZOLTConstItem *const PCV;
    ZOLT::ConstHelper::TZOLTConstItem *const RV;
    ZOLT::ConstHelper::TZOLTConstItem *const Influenza;
    ZOLT::ConstHelper::TZOLTConstItem *const Pnuemonia;
};

// Who or what reported the vaccination, kept as one letter.
class TInformationSourceConsts : public TZOLTConstItemTypedList<TInformationSource> {
public:
    explicit TInformationSourceConsts(TZOLTConsts *Owner);
    ~TInformationSourceConsts() override;

    TItem *const NewRecord;
    TItem *const HistoricalSourceUnspecified;
    TItem *const HistoricalOtherProvider;
    TItem *const HistoricalPatientsWrittenRecord;
    TItem *const HistoricalPatentsRecall;
    TItem *const HistoricalOtherRegistry;
    TItem *const HistoricalBirthCert;
    TItem *const HistoricalSchoolRecord;
    TItem *const HistoricalPublicAgency;
};

// Why a vaccine was refused. The item Other is an entry like the rest, with its own code.
class TRefusalReasonConsts : public TZOLTConstItemTypedList<TRefusalReason> {
public:
    explicit TRefusalReasonConsts(TZOLTConsts *Owner);
    ~TRefusalReasonConsts() override;

    TItem *const ParentalDecision;
    TItem *const ReligiousExemption;
    TItem *const Other;
    TItem *const PatientDecision;
};

// The code is one digit, the caption carries V00 to V06.
class TVFCEligibilityConsts : public TZOLTConstItemTypedList<TVFCEligibility> {
public:
    explicit TVFCEligibilityConsts(TZOLTConsts *Owner);
    ~TVFCEligibilityConsts() override;

    TItem *const Unknown;
    TItem *const NotEligible;
    TItem *const EligibleMedicaid;
    TItem *const EligibleUninsured;
    TItem *const EligibleAmericanIndian;
    TItem *const EligibleFederallyQualified;
    TItem *const EligibleStateSpecific;
};

// Reminder and recall codes of the registries.
class TPublicityConsts : public TZOLTConstItemTypedList<TPublicity> {
public:
    explicit TPublicityConsts(TZOLTConsts *Owner);
    ~TPublicityConsts() override;

    TItem *const Unknown;
    TItem *const NoReminderRecall;
    TItem *const ReminderRecallAnyMethod;
    TItem *const ReminderRecallNoCalls;
    TItem *const ReminderOnlyAnyMethod;
    TItem *const ReminderOnlyNoCalls;
    TItem *const RecallOnlyAnyMethod;
    TItem *const RecallOnlyNoCalls;
    TItem *const ReminderRecallToProvider;
    TItem *const ReminderToProvider;
    TItem *const ReminderOnlyToProvider;
    TItem *const RecallToProvider;
    TItem *const RecallOnlyToProvider;
};

// The item Protection shares its name with the list's member in TVaccineConsts, so the entry is
// reached as Protection->Protection.
class TProtectionConsts : public TZOLTConstItemTypedList<TProtection> {
public:
    explicit TProtectionConsts(TZOLTConsts *Owner);
    ~TProtectionConsts() override;

    TItem *const Unknown;
    TItem *const Protection;
    TItem *const NoProtection;
};

// Holds the lists together for one lifetime, so item pointers taken from them must not be used
// after the instance is freed.
class TVaccineConsts : public TZOLTConsts {
public:
    TVaccineConsts();
    ~TVaccineConsts() override;

private:
    // Declared ahead of the lists, so it is constructed before the first of them and also
    // destroyed if building one of them throws.
    TChartsConstsLife FLife{"TVaccineConsts"};

public:
    // Made in this order.
    TVaccinationRoutesConsts *const VaccinationRoute;
    TInjectionSiteConsts *const InjectionSite;
    // The only list here without an enumeration; its entries are told apart by item or code.
    THardcodedVaccines *const Hardcoded;
    TInformationSourceConsts *const InformationSources;
    TRefusalReasonConsts *const RefusalReasons;
    TPublicityConsts *const Publicity;
    // Declared after Publicity, and so built after it.
    TVFCEligibilityConsts *const VFCEligibility;
    TProtectionConsts *const Protection;
};

// The one instance: built when the module loads, freed when it unloads.
class VaccineConsts : public TZOLTConstsFactory<TVaccineConsts> {};
