/*
 * Builds the coded lists that the lab windows share and hands out the one instance of them. A
 * list's constructor runs AddItem for each entry, which takes a code and its translated caption
 * and gives back the item that the named member then points to. LabConsts builds the whole set on
 * first use and FreeLabConsts drops it, both through one static slot, so a pointer from the first
 * is good only until the second runs. The question data types further down are typed lists
 * instead: their entries also carry an enumeration value.
 */
#include "Lab.Include.Shared.h"

#include "uReadDefinitionIncludeShared.h"

#include "KVSvrCharts_Intf.h"

#include <QCoreApplication>

#include <memory>

namespace {

// The first argument is the translation context, so captions are looked up under exactly that
// name. The look-up runs when a list is built: a caption keeps the language of that moment until
// the lists are built again.
QString LabConstText(const char *Source) {
    return QCoreApplication::translate("Lab.Include.Shared", Source);
}

// A static inside the function is constructed on the first call, so a caller that runs during
// another unit's static start-up still finds a ready, empty slot.
std::unique_ptr<TLabConsts> &LabConstsSlot() {
    static std::unique_ptr<TLabConsts> Consts;
    return Consts;
}

} // namespace

// A macro and not a function, because QStringLiteral takes only a literal. It is evaluated in
// member initialisers, so entries are added in the order in which the header declares the members,
// whatever order is written here.
#define LAB_ITEM(Code, Caption) AddItem(QStringLiteral(Code), LabConstText(Caption))

// A code has a meaning only within its own list: "I" is Intermediate here and a pending result in
// the observation status, and "S" is Suseptible here and a partial result there.
TLabAbnormalConsts::TLabAbnormalConsts()
    : CriticalHigh(LAB_ITEM(">", "Critical High"))
    , CriticalLow(LAB_ITEM("<", "Critical Low"))
    , AlertHigh(LAB_ITEM(")", "Alert High"))
    , AlertLow(LAB_ITEM("(", "Alert Low"))
    , High(LAB_ITEM("H", "High"))
    , Low(LAB_ITEM("L", "Low"))
    , Normal(LAB_ITEM("N", "Normal"))
    , Abnormal(LAB_ITEM("A", "Abnormal"))
    , VeryAbnormal(LAB_ITEM("V", "Very Abnormal"))
    , Suseptible(LAB_ITEM("S", "Suseptible"))
    , Resistant(LAB_ITEM("R", "Resistant"))
    , Intermediate(LAB_ITEM("I", "Intermediate"))
    , ModeratelySuseptible(LAB_ITEM("T", "Moderately Suseptible"))
    , VerySuseptible(LAB_ITEM("U", "Very Suseptible")) {}
TLabAbnormalConsts::~TLabAbnormalConsts() = default;

TLabObservationResultStatusConsts::TLabObservationResultStatusConsts()
    : CompleteAndVerified(LAB_ITEM("F", "Result Complete and Verified"))
    , CorrectedResult(LAB_ITEM("C", "Corrected Result"))
    , Deleted(LAB_ITEM("D", "Deleted"))
    , DescriptionOnly(LAB_ITEM("O", "Description Only (No Result)"))
    , PartialResults(LAB_ITEM("S", "Partial Result"))
    , Pending(LAB_ITEM("I", "Result Pending"))
    , Preliminary(LAB_ITEM("P", "Preliminary Result"))
    , PreliminaryChangedToFinal(LAB_ITEM("U", "Preliminary Changed to Final"))
    , ProcedureNotDone(
          LAB_ITEM("X", "Procedure cannot be done.  Result cancelled due to Non-Performance (NTP)"))
    , ProcedureNotReported(
          LAB_ITEM("N", "Procedure completed but will not be reported or result cancelled (DNR)"))
    , ResultsNotVerified(LAB_ITEM("R", "Results Not Verified"))
    , Wrong(LAB_ITEM("W", "Result Was Wrong")) {}
TLabObservationResultStatusConsts::~TLabObservationResultStatusConsts() = default;

TLabProviderIdentifierConsts::TLabProviderIdentifierConsts()
    : UPIN(LAB_ITEM("U", "UPIN"))
    , NPI(LAB_ITEM("N", "NPI"))
    , Other(LAB_ITEM("O", "Other...")) {}
TLabProviderIdentifierConsts::~TLabProviderIdentifierConsts() = default;

// The observation status uses these five letters too, but not always alike: "X" is a plain
// cancellation here and a procedure that cannot be done there.
TLabOrderResultStatusConsts::TLabOrderResultStatusConsts()
    : Corrected(LAB_ITEM("C", "Corrected"))
    , Final(LAB_ITEM("F", "Final"))
    , Preliminary(LAB_ITEM("P", "Preliminary"))
    , Cancelled(LAB_ITEM("X", "Cancelled"))
    , Pending(LAB_ITEM("I", "Pending")) {}
TLabOrderResultStatusConsts::~TLabOrderResultStatusConsts() = default;

TLabBillTypeConsts::TLabBillTypeConsts()
    : Patient(LAB_ITEM("P", "Patient"))
    , Customer(LAB_ITEM("C", "Client"))
    , ThirdParty(LAB_ITEM("T", "Third Party")) {}
TLabBillTypeConsts::~TLabBillTypeConsts() = default;

TLabResultMapValueConsts::TLabResultMapValueConsts()
    : HemoglobinA1c(LAB_ITEM("HEMA1C", "Hemoglobin A1c"))
    , LDL(LAB_ITEM("LABLDL", "LDL")) {}
TLabResultMapValueConsts::~TLabResultMapValueConsts() = default;

// Listed in this order, not by code.
TLabOrderPatientRaceConsts::TLabOrderPatientRaceConsts()
    : AmericanIndian(LAB_ITEM("3", "American Indian"))
    , Asian(LAB_ITEM("4", "Asian"))
    , Black(LAB_ITEM("2", "African-American"))
    , Other(LAB_ITEM("5", "Other"))
    , WhiteCaucasian(LAB_ITEM("1", "White/Caucasian"))
    , Unknown(LAB_ITEM("9", "Unknown/Not Indicated")) {}
TLabOrderPatientRaceConsts::~TLabOrderPatientRaceConsts() = default;

TLabOrderHispanicHeritageConsts::TLabOrderHispanicHeritageConsts()
    : No(LAB_ITEM("2", "No"))
    , Yes(LAB_ITEM("1", "Yes"))
    , Unknown(LAB_ITEM("9", "Unknown")) {}
TLabOrderHispanicHeritageConsts::~TLabOrderHispanicHeritageConsts() = default;

TLabOrderBloodLeadTypeConsts::TLabOrderBloodLeadTypeConsts()
    : FingerStickBlood(LAB_ITEM("F", "Finger stick"))
    , VenousBlood(LAB_ITEM("V", "Venous")) {}
TLabOrderBloodLeadTypeConsts::~TLabOrderBloodLeadTypeConsts() = default;

TLabOrderBloodLeadPurposeConsts::TLabOrderBloodLeadPurposeConsts()
    : FollowUp(LAB_ITEM("F", "Follow-up"))
    , Initial(LAB_ITEM("I", "Initial"))
    , Repeat(LAB_ITEM("R", "Repeat")) {}
TLabOrderBloodLeadPurposeConsts::~TLabOrderBloodLeadPurposeConsts() = default;

// The member True has the code "T" and the caption "Yes". Unknown has the code "U", so it can be
// told apart from a field that was left empty.
TLabOrderBooleanExConsts::TLabOrderBooleanExConsts()
    : True(LAB_ITEM("T", "Yes"))
    , False(LAB_ITEM("F", "No"))
    , Unknown(LAB_ITEM("U", "Unknown")) {}
TLabOrderBooleanExConsts::~TLabOrderBooleanExConsts() = default;

TLabOrderGACalcMethodConsts::TLabOrderGACalcMethodConsts()
    : EDDEDC(LAB_ITEM("E", "EDD/EDC"))
    , LMP(LAB_ITEM("L", "LMP"))
    , Ultrasound(LAB_ITEM("U", "Ultrasound")) {}
TLabOrderGACalcMethodConsts::~TLabOrderGACalcMethodConsts() = default;

TLabOrderChorionicityTypeConsts::TLabOrderChorionicityTypeConsts()
    : Dichorionic(LAB_ITEM("D", "Dichorionic"))
    , Monochorionic(LAB_ITEM("M", "Monochorionic"))
    , Unknown(LAB_ITEM("U", "Unknown")) {}
TLabOrderChorionicityTypeConsts::~TLabOrderChorionicityTypeConsts() = default;

TLabOrderSonographerCredByConsts::TLabOrderSonographerCredByConsts()
    : FMF(LAB_ITEM("F", "FMF"))
    , NTQR(LAB_ITEM("N", "NTQR"))
    , Other(LAB_ITEM("O", "Other")) {}
TLabOrderSonographerCredByConsts::~TLabOrderSonographerCredByConsts() = default;

TLabTypeConsts::TLabTypeConsts()
    : Labcorp(LAB_ITEM("L", "LabCorp"))
    , Generic(LAB_ITEM("G", "Generic")) {}
TLabTypeConsts::~TLabTypeConsts() = default;

#undef LAB_ITEM

TLabConsts::TLabConsts() = default;
TLabConsts::~TLabConsts() = default;

TLabConsts *LabConsts() {
    std::unique_ptr<TLabConsts> &Held = LabConstsSlot();
    // Builds on the first call, and again on the first call after FreeLabConsts.
    if (!Held)
        Held = std::make_unique<TLabConsts>();
    // Lent, not given: the slot keeps the ownership, so a caller must not delete it.
    return Held.get();
}

// The lists are members of the set and go with it, so no reference to a list taken through
// LabConsts may be used after this. With nothing built the call does nothing.
void FreeLabConsts() {
    LabConstsSlot().reset();
}

// -- the questions' data types

#define LAB_AOE_ITEM(Code, Caption, Value) Add(QStringLiteral(Code), LabConstText(Caption), Value)

// The base gets its owner first; then each entry ties a letter and a caption to an enumeration
// value, for example "P" to dtPickList.
TLabOrderAOEQuestionDataTypeConsts::TLabOrderAOEQuestionDataTypeConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , FreeText(LAB_AOE_ITEM("F", "Free Text", TLabOrderAOEQuestionDataType::dtFreeText))
    , PickList(LAB_AOE_ITEM("P", "Pick List", TLabOrderAOEQuestionDataType::dtPickList))
    , Date(LAB_AOE_ITEM("D", "Date", TLabOrderAOEQuestionDataType::dtDate))
    , Number(LAB_AOE_ITEM("N", "Number", TLabOrderAOEQuestionDataType::dtNumber)) {}
TLabOrderAOEQuestionDataTypeConsts::~TLabOrderAOEQuestionDataTypeConsts() = default;

TLabOrderConstsShared::TLabOrderConstsShared()
    : AOEQuestionDataType(new TLabOrderAOEQuestionDataTypeConsts(this)) {}
TLabOrderConstsShared::~TLabOrderConstsShared() = default;

QString TLabOrderConstsShared::EDIDataTypeID() const {
    return QStringLiteral("LABORDER");
}

// The same four letters and captions as in the ordering side's list, but over a different
// enumeration. Both are scoped enumerations, so neither converts to the other without a cast.
TLabTestAOEDataTypeConsts::TLabTestAOEDataTypeConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , FreeText(LAB_AOE_ITEM("F", "Free Text", TLabTestAOEDataTypes::adtFreeText))
    , PickList(LAB_AOE_ITEM("P", "Pick List", TLabTestAOEDataTypes::adtPickList))
    , Date(LAB_AOE_ITEM("D", "Date", TLabTestAOEDataTypes::adtDate))
    , Number(LAB_AOE_ITEM("N", "Number", TLabTestAOEDataTypes::adtNumber)) {}
TLabTestAOEDataTypeConsts::~TLabTestAOEDataTypeConsts() = default;

#undef LAB_AOE_ITEM

TLabTestAOEConsts::TLabTestAOEConsts()
    : DataTypes(new TLabTestAOEDataTypeConsts(this)) {}
TLabTestAOEConsts::~TLabTestAOEConsts() = default;

// The readings' messages travel the same way.
void LabMessages::Send(int Msg, const QString &ID) {
    ReadDefMessages::Send(Msg, ID);
}
