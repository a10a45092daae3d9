/*
 * Fills the code tables of the refill request: each constructor adds its items to the base list,
 * tying a short code to a caption and an enum value, and keeps the returned item in a named
 * member. Callers can therefore reach an item by name as well as through the list.
 * TPrescriptionRefillRequestConsts builds the five tables and passes itself to each as owner.
 * Codes are unique only within their own table, so a code means nothing until the table is known.
 */
#include "uPrescriptionRefillRequestIncludeShared.h"

#include <QCoreApplication>

namespace {
// The first argument is the translation context and has to match the one in the translation files;
// if no translation is found, Qt returns the source text. The lookup runs while a table is being
// built, so a translator installed later does not alter the captions already passed to Add.
QString RfcText(const char *Source) {
    return QCoreApplication::translate("uPrescriptionRefillRequestIncludeShared", Source);
}
} // namespace

namespace RefillConstsDetail {
using Q = TDrugQuantityQualifier;
using RQ = TDrugRefillQuantityQualifier;
using RR = TRefillRequestRefillRenewalResponse;
using DR = TRefillRequestRefillDeniedReason;
using RS = TRefillRequestStatus;
} // namespace RefillConstsDetail

// The base list is constructed before the members, which is why Add can be called in their
// initialisers. C++ runs these in the order the members are declared in the header, not in the
// order written here, so the header decides the order in which items are added. Keep both in step.
TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts::
    TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , OriginalQuantity(Add(QStringLiteral("O"), RfcText("Original Quantity"),
                           RefillConstsDetail::Q::qqOriginalQty))
    , RemainingQuantity(Add(QStringLiteral("M"), RfcText("Remaining Quantity"),
                            RefillConstsDetail::Q::qqRemainingQty))
    , QuantityReceived(Add(QStringLiteral("R"), RfcText("Quantity Received"),
                           RefillConstsDetail::Q::qqQtyReceived))
    , QuantitySufficient(Add(QStringLiteral("S"), RfcText("Quantity Sufficient"),
                             RefillConstsDetail::Q::qqQtySufficient)) {}

TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts::
    ~TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts() = default;

// "R" is the number of refills here but the quantity received in the table above, and "A" and "N"
// have other meanings again in the response table below. Look a code up in the table of its own
// field.
TPrescriptionRefillRequestRefillQuantityQualifierConsts::
    TPrescriptionRefillRequestRefillQuantityQualifierConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , NumberOfRefills(Add(QStringLiteral("R"), RfcText("Number of Refills"),
                          RefillConstsDetail::RQ::rqqNumberOfRefills))
    , PharmacyRequestedRefills(Add(QStringLiteral("P"), RfcText("Pharmacy Requested Refills"),
                                   RefillConstsDetail::RQ::rqqPharmacyRequestedRefills))
    , AdditionalRefillsAuthorized(Add(QStringLiteral("A"), RfcText("Additional Refills Authorized"),
                                      RefillConstsDetail::RQ::rqqAdditionalRefillsAuthorized))
    , AsNeeded(
          Add(QStringLiteral("N"), RfcText("As Needed"), RefillConstsDetail::RQ::rqqAsNeeded)) {}

TPrescriptionRefillRequestRefillQuantityQualifierConsts::
    ~TPrescriptionRefillRequestRefillQuantityQualifierConsts() = default;

// The items start at enum value 1: Approved is added first but rrApproved is 1, and
// DeniedNewToFollow is added fourth with value 4. A position counted from zero is therefore one
// less than the enum value, and the two must not be swapped.
TPrescriptionRefillRequestRefillRenewalResponseConsts::
    TPrescriptionRefillRequestRefillRenewalResponseConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Approved(Add(QStringLiteral("A"), RfcText("Approved"), RefillConstsDetail::RR::rrApproved))
    , ApprovedWithChanges(Add(QStringLiteral("C"), RfcText("Approved with changes"),
                              RefillConstsDetail::RR::rrApprovedWithChanges))
    , Denied(Add(QStringLiteral("D"), RfcText("Denied"), RefillConstsDetail::RR::rrDenied))
    , DeniedNewToFollow(Add(QStringLiteral("N"), RfcText("Denied, new to follow"),
                            RefillConstsDetail::RR::rrDeniedNewToFollow)) {}

TPrescriptionRefillRequestRefillRenewalResponseConsts::
    ~TPrescriptionRefillRequestRefillRenewalResponseConsts() = default;

// The items follow the enum's order, but the second letter cannot be turned into the enum value by
// arithmetic. Up to "AH" it fits: H is seven after A and rdrPatientPickedUp is 7. The missing
// letter then shifts the rest by one: J is nine after A but rdrPatientPickedUpPartial is 8, and P
// is fifteen after A but rdrAlreadyResponded is 14.
TPrescriptionRefillRequestRefillDeniedReasonConsts::
    TPrescriptionRefillRequestRefillDeniedReasonConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , PatientUnknown(Add(QStringLiteral("AA"), RfcText("Patient unknown to the provider"),
                         RefillConstsDetail::DR::rdrPatientUnknown))
    , PatientNeverSeen(Add(QStringLiteral("AB"), RfcText("Patient never under provider care"),
                           RefillConstsDetail::DR::rdrPatientNeverSeen))
    , PatientNoLongerSeen(Add(QStringLiteral("AC"),
                              RfcText("Patient no longer under provider care"),
                              RefillConstsDetail::DR::rdrPatientNoLongerSeen))
    , RefillTooSoon(Add(QStringLiteral("AD"), RfcText("Refill too soon"),
                        RefillConstsDetail::DR::rdrRefillTooSoon))
    , MedicationNeverPrescribed(Add(QStringLiteral("AE"),
                                    RfcText("Medication never prescribed for patient"),
                                    RefillConstsDetail::DR::rdrMedicationNeverPrescribed))
    , PatientContactRequired(Add(QStringLiteral("AF"), RfcText("Patient should contact provider"),
                                 RefillConstsDetail::DR::rdrPatientContactRequired))
    , RefillNotAppropriate(Add(QStringLiteral("AG"), RfcText("Refill not appropriate"),
                               RefillConstsDetail::DR::rdrRefillNotAppropriate))
    , PatientPickedUp(Add(QStringLiteral("AH"), RfcText("Patient has picked up prescription"),
                          RefillConstsDetail::DR::rdrPatientPickedUp))
    , PatientPickedUpPartial(Add(QStringLiteral("AJ"),
                                 RfcText("Patient has picked up partial fill of prescription"),
                                 RefillConstsDetail::DR::rdrPatientPickedUpPartial))
    , DrugReturnedToStock(
          Add(QStringLiteral("AK"),
              RfcText("Patient has not picked up prescription, drug returned to stock"),
              RefillConstsDetail::DR::rdrDrugReturnedToStock))
    , ChangeNotAppropriate(Add(QStringLiteral("AL"), RfcText("Change not appropriate"),
                               RefillConstsDetail::DR::rdrChangeNotAppropriate))
    , PatientNeedsAppointment(Add(QStringLiteral("AM"), RfcText("Patient needs appointment"),
                                  RefillConstsDetail::DR::rdrPatientNeedsAppointment))
    , PrescriberNotHere(Add(QStringLiteral("AN"),
                            RfcText("Prescriber not associated with this practice or location"),
                            RefillConstsDetail::DR::rdrPrescriberNotHere))
    , NoPriorAuth(Add(QStringLiteral("AO"),
                      RfcText("No attempt will be made to obtain Prior Authorization"),
                      RefillConstsDetail::DR::rdrNoPriorAuth))
    , AlreadyResponded(
          Add(QStringLiteral("AP"),
              RfcText("Request already responded to by other means (e.g. phone or fax)"),
              RefillConstsDetail::DR::rdrAlreadyResponded)) {}

TPrescriptionRefillRequestRefillDeniedReasonConsts::
    ~TPrescriptionRefillRequestRefillDeniedReasonConsts() = default;

// The status captions are fixed texts, never translated.
TPrescriptionRefillRequestRequestStatusConsts::TPrescriptionRefillRequestRequestStatusConsts(
    TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Open(Add(QStringLiteral("O"), QStringLiteral("Open"), RefillConstsDetail::RS::rsOpen))
    , Complete(
          Add(QStringLiteral("C"), QStringLiteral("Complete"), RefillConstsDetail::RS::rsComplete))
    , NeedNewRx(Add(QStringLiteral("N"), QStringLiteral("Need NewRx"),
                    RefillConstsDetail::RS::rsNeedNewRxToFollow)) {}

// The status items are added as Open, Complete, NeedNewRx, while the enum has rsNeedNewRxToFollow
// before rsComplete. Complete is thus second in the table but has enum value 2, so go by the
// item's value and not by its place.
TPrescriptionRefillRequestRequestStatusConsts::~TPrescriptionRefillRequestRequestStatusConsts() =
    default;

// The base part is complete when these initialisers run, so the tables may take this as their
// owner. The members of this class are still being filled at that point: a table's constructor
// must not reach for a sibling through its owner, as those declared later are not set yet.
TPrescriptionRefillRequestConsts::TPrescriptionRefillRequestConsts()
    : PrescriptionQuantityQualifier(
          new TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts(this))
    , RefillQuantityQualifier(new TPrescriptionRefillRequestRefillQuantityQualifierConsts(this))
    , RefillRenewalResponse(new TPrescriptionRefillRequestRefillRenewalResponseConsts(this))
    , RefillDeniedReasons(new TPrescriptionRefillRequestRefillDeniedReasonConsts(this))
    , RequestStatus(new TPrescriptionRefillRequestRequestStatusConsts(this)) {}

// The table members are plain pointers, and this destructor deletes nothing through them. The
// tables were given to the owner when they were made, so do not add a delete here without checking
// what the base class does with them.
TPrescriptionRefillRequestConsts::~TPrescriptionRefillRequestConsts() = default;
