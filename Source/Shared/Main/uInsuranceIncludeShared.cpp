/*
 * Builds the insurance code lists, the EDI data type list and the choices for a signature combo
 * box. Each list constructor adds its items and keeps the returned pointers as named members, so
 * callers can compare against a name instead of a literal code. InsuranceConsts and
 * EDIDataTypesConstsMain each hand out one shared instance made on first use, while
 * FillSignatureComboBox keeps nothing and writes into the caller's two lists.
 */
#include "uInsuranceIncludeShared.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

namespace {

// Looks a text up under this file's one translation context. Qt returns the text itself when there
// is no translation, so the English wording is both the key and the fallback.
QString Caption(const char *Text) {
    return QCoreApplication::translate("uInsuranceIncludeShared", Text);
}

} // namespace

// The base is constructed before the members, so AddItem already has a list to work on. C++ runs
// the member initialisers in the order the class declares them, whatever the order here, so the
// declarations decide the order of the items. The 3 equals the number of AddItem calls and should
// change with them.
TInsuranceConditionType::TInsuranceConditionType()
    : TZOLTConstListStr(3)
    , AutoAccident(AddItem(QStringLiteral("A"), Caption("Auto Accident")))
    , Employment(AddItem(QStringLiteral("E"), Caption("Employment")))
    , OtherAccident(AddItem(QStringLiteral("O"), Caption("Other Accident"))) {}

TInsuranceConditionType::~TInsuranceConditionType() = default;

// The code is typed twice for each item, once as the stored value and once at the front of the
// caption. Nothing here ties the two together, so a changed code must be edited in both.
TInsuranceInsuranceTypeCodeMSP::TInsuranceInsuranceTypeCodeMSP()
    : TZOLTConstListStr(9)
    , WorkingAgedBeneficiary(
          AddItem(QStringLiteral("12"), Caption("12 - Medicare Secondary Working Aged Beneficiary "
                                                "or Spouse with Employer Group Health Plan")))
    , EndStageRenalDisease(
          AddItem(QStringLiteral("13"), Caption("13 - Medicare Secondary End-Stage Renal Disease "
                                                "Beneficiary")))
    , NoFaultInsurance(AddItem(QStringLiteral("14"),
                               Caption("14 - Medicare Secondary, No-fault Insurance including "
                                       "Auto is Primary")))
    , WorkersCompensation(
          AddItem(QStringLiteral("15"), Caption("15 - Medicare Secondary Worker's Compensation")))
    , PublicHealthService(AddItem(QStringLiteral("16"),
                                  Caption("16 - Medicare Secondary Public Health Service (PHS) "
                                          "or Other Federal Agency")))
    , BlackLung(AddItem(QStringLiteral("41"), Caption("41 - Medicare Secondary Black Lung")))
    , VeteransAdministration(AddItem(
          QStringLiteral("42"), Caption("42 - Medicare Secondary Veteran\u2019s Administration")))
    , DisabledBeneficiary(AddItem(QStringLiteral("43"),
                                  Caption("43 - Medicare Secondary Disabled Beneficiary Under Age "
                                          "65 with Large Group Health Plan")))
    , OtherLiabilityInsurancePrimary(
          AddItem(QStringLiteral("47"),
                  Caption("47 - Medicare Secondary, Other Liability Insurance is Primary"))) {}

TInsuranceInsuranceTypeCodeMSP::~TInsuranceInsuranceTypeCodeMSP() = default;

// These two-character codes are separate from the one-letter codes of TInsuranceTypes: Medicaid is
// "MC" here and "D" there, so a value from one list cannot be looked up in the other.
TInsuranceInsuranceTypeCode::TInsuranceInsuranceTypeCode()
    : TZOLTConstListStr(14)
    , AutoInsurancePolicy(AddItem(QStringLiteral("AP"), Caption("AP - Auto Insurance Policy")))
    , Commercial(AddItem(QStringLiteral("C1"), Caption("C1 - Commercial")))
    , MedicareConditionallyPrimary(
          AddItem(QStringLiteral("CP"), Caption("CP - Medicare Conditionally Primary")))
    , GroupPolicy(AddItem(QStringLiteral("GP"), Caption("GP - Group Policy")))
    , HealthMaintenanceOrganization(
          AddItem(QStringLiteral("HM"), Caption("HM - Health Maintenance Organization (HMO)")))
    , IndividualPolicy(AddItem(QStringLiteral("IP"), Caption("IP - Individual Policy")))
    , LongTermPolicy(AddItem(QStringLiteral("LD"), Caption("LD - Long Term Policy")))
    , Litigation(AddItem(QStringLiteral("LT"), Caption("LT - Litigation")))
    , MedicarePartB(AddItem(QStringLiteral("MB"), Caption("MB - Medicare Part B")))
    , Medicaid(AddItem(QStringLiteral("MC"), Caption("MC - Medicaid")))
    , MedigapPartB(AddItem(QStringLiteral("MI"), Caption("MI - Medigap Part B")))
    , Other(AddItem(QStringLiteral("OT"), Caption("OT - Other")))
    , PersonalPayment(
          AddItem(QStringLiteral("PP"), Caption("PP - Personal Payment (Cash - No Insurance)")))
    , SupplementalPolicy(AddItem(QStringLiteral("SP"), Caption("SP - Supplemental Policy"))) {}

TInsuranceInsuranceTypeCode::~TInsuranceInsuranceTypeCode() = default;

// These captions do not go through Caption, so they stay in English whatever translator is
// installed, and they do not show the code.
TInsuranceTypes::TInsuranceTypes()
    : TZOLTConstListStr(10)
    , WorkersComp(AddItem(QStringLiteral("B"), QStringLiteral("Worker's Comp")))
    , Medicare(AddItem(QStringLiteral("C"), QStringLiteral("Medicare")))
    , Medicaid(AddItem(QStringLiteral("D"), QStringLiteral("Medicaid")))
    , Champus(AddItem(QStringLiteral("H"), QStringLiteral("Champus")))
    , ChampVA(AddItem(QStringLiteral("V"), QStringLiteral("ChampVA")))
    , Commercial(AddItem(QStringLiteral("F"), QStringLiteral("Commercial")))
    , BCBS(AddItem(QStringLiteral("G"), QStringLiteral("Blue Cross Blue Shield")))
    , FECA(AddItem(QStringLiteral("Y"), QStringLiteral("FECA Black Lung")))
    , HMO(AddItem(QStringLiteral("I"), QStringLiteral("HMO")))
    , Other(AddItem(QStringLiteral("Z"), QStringLiteral("Other"))) {}

TInsuranceTypes::~TInsuranceTypes() = default;

// Each list is owned by its unique_ptr, so item pointers taken from a list are good only while
// this object lives.
TInsuranceConsts::TInsuranceConsts()
    : ConditionType(std::make_unique<TInsuranceConditionType>())
    , InsuranceTypeCodeMSP(std::make_unique<TInsuranceInsuranceTypeCodeMSP>())
    , InsuranceTypeCode(std::make_unique<TInsuranceInsuranceTypeCode>())
    , InsuranceTypes(std::make_unique<TInsuranceTypes>()) {}

TInsuranceConsts::~TInsuranceConsts() = default;

// The first call also fixes the language of the translated captions, since they are looked up
// while the lists are built.
TInsuranceConsts &InsuranceConsts() {
    static TInsuranceConsts Instance;
    return Instance;
}

// The stored values are long identifiers rather than short codes, so the caption is the only
// readable part. Captions are not translated.
TEDIDataTypesConstsMain::TEDIDataTypesConstsMain()
    : TZOLTConstListStr(2)
    , Eligibility(AddItem(QStringLiteral("1BC81388D8EF435F86B7DEBC89AB6EFE"),
                          QStringLiteral("Eligibility")))
    , DemographicsSync(AddItem(QStringLiteral("86A8E268E1294171A1A4AEB60AD1FAF7"),
                               QStringLiteral("Demographics Sync"))) {}

TEDIDataTypesConstsMain::~TEDIDataTypesConstsMain() = default;

TEDIDataTypesConstsMain &EDIDataTypesConstsMain() {
    static TEDIDataTypesConstsMain Instance;
    return Instance;
}

// Fills two parallel lists: the code at an index belongs to the caption at the same index, so a
// selected row can be turned into its code. Both are emptied first, so a repeated call does not
// double the rows.
void FillSignatureComboBox(TStrings &Codes, TStrings &Captions, bool IncludeProvider) {
    Codes.Clear();
    Captions.Clear();
    // Adding a code and its caption in one step keeps the two lists the same length.
    auto Add = [&](const char *Code, const char *Text) {
        Codes.Add(QLatin1String(Code));
        Captions.Add(Caption(Text));
    };
    Add("B", "Leave Blank");
    Add("N", "Print Name");
    Add("S", "Print Signature On File");
    // The optional row comes last, so B, N and S keep indexes 0, 1 and 2 with or without it, and P
    // gets 3.
    if (IncludeProvider)
        Add("P", "Print Provider's Signature");
}
