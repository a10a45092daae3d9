/*
 * Declares the enums and typed code tables for refill requests: the two quantity qualifiers, the
 * prescriber's response, the reason for a denial and the state of the request. Each table is a
 * list of items over one enum, with a named pointer to each item that its constructor adds.
 * TPrescriptionRefillRequestConsts groups the tables, and the factory at the end gives access to
 * one shared set.
 */
#pragma once

#include "uChartsConsts.h"

#include <QString>

// The code tables of a pharmacy's refill (renewal) request and the prescriber's answer.

enum class TDrugQuantityQualifier { qqOriginalQty, qqRemainingQty, qqQtyReceived, qqQtySufficient };
// The zero value means not specified, so a zero-initialised variable claims nothing.
// TDrugQuantityQualifier has no such member: its zero is already qqOriginalQty.
enum class TDrugRefillQuantityQualifier {
    rqqNotSpecified,
    rqqNumberOfRefills,
    rqqPharmacyRequestedRefills,
    rqqAdditionalRefillsAuthorized,
    rqqAsNeeded
};
// Zero is rrUnknown, which keeps a response not yet known apart from the four real answers.
enum class TRefillRequestRefillRenewalResponse {
    rrUnknown,
    rrApproved,
    rrApprovedWithChanges,
    rrDenied,
    rrDeniedNewToFollow
};
// There is no neutral member: zero is rdrPatientUnknown, a real reason. Code that holds this type
// needs another sign, such as a denied response, to tell whether a reason applies at all.
enum class TRefillRequestRefillDeniedReason {
    rdrPatientUnknown,
    rdrPatientNeverSeen,
    rdrPatientNoLongerSeen,
    rdrRefillTooSoon,
    rdrMedicationNeverPrescribed,
    rdrPatientContactRequired,
    rdrRefillNotAppropriate,
    rdrPatientPickedUp,
    rdrPatientPickedUpPartial,
    rdrDrugReturnedToStock,
    rdrChangeNotAppropriate,
    rdrPatientNeedsAppointment,
    rdrPrescriberNotHere,
    rdrNoPriorAuth,
    rdrAlreadyResponded
};
// The order differs from that of the status table, where Complete comes before NeedNewRx.
enum class TRefillRequestStatus { rsOpen, rsNeedNewRxToFollow, rsComplete };

// This table covers its enum in full: four values, four items.
class TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts
    : public TZOLTConstItemTypedList<TDrugQuantityQualifier> {
public:
    explicit TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts(TZOLTConsts *Owner);
    ~TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts() override;
    // The pointers are const and are set once, in the constructor. Their order here is the order
    // in which the items are added, so moving a line changes the list.
    TItem *const OriginalQuantity;
    TItem *const RemainingQuantity;
    TItem *const QuantityReceived;
    TItem *const QuantitySufficient;
};

// rqqNotSpecified has no item.
class TPrescriptionRefillRequestRefillQuantityQualifierConsts
    : public TZOLTConstItemTypedList<TDrugRefillQuantityQualifier> {
public:
    explicit TPrescriptionRefillRequestRefillQuantityQualifierConsts(TZOLTConsts *Owner);
    ~TPrescriptionRefillRequestRefillQuantityQualifierConsts() override;
    TItem *const NumberOfRefills;
    TItem *const PharmacyRequestedRefills;
    TItem *const AdditionalRefillsAuthorized;
    TItem *const AsNeeded;
};

// rrUnknown has no item.
class TPrescriptionRefillRequestRefillRenewalResponseConsts
    : public TZOLTConstItemTypedList<TRefillRequestRefillRenewalResponse> {
public:
    explicit TPrescriptionRefillRequestRefillRenewalResponseConsts(TZOLTConsts *Owner);
    ~TPrescriptionRefillRequestRefillRenewalResponseConsts() override;
    TItem *const Approved;
    TItem *const ApprovedWithChanges;
    TItem *const Denied;
    TItem *const DeniedNewToFollow;
};

// "AA" to "AP" without a code whose second letter is I.
class TPrescriptionRefillRequestRefillDeniedReasonConsts
    : public TZOLTConstItemTypedList<TRefillRequestRefillDeniedReason> {
public:
    explicit TPrescriptionRefillRequestRefillDeniedReasonConsts(TZOLTConsts *Owner);
    ~TPrescriptionRefillRequestRefillDeniedReasonConsts() override;
    TItem *const PatientUnknown;
    TItem *const PatientNeverSeen;
    TItem *const PatientNoLongerSeen;
    TItem *const RefillTooSoon;
    TItem *const MedicationNeverPrescribed;
    TItem *const PatientContactRequired;
    TItem *const RefillNotAppropriate;
    TItem *const PatientPickedUp;
    TItem *const PatientPickedUpPartial;
    TItem *const DrugReturnedToStock;
    TItem *const ChangeNotAppropriate;
    TItem *const PatientNeedsAppointment;
    TItem *const PrescriberNotHere;
    TItem *const NoPriorAuth;
    TItem *const AlreadyResponded;
};

// The members have the short names Open and Complete; the matching enum values are rsOpen and
// rsComplete, and NeedNewRx goes with rsNeedNewRxToFollow.
class TPrescriptionRefillRequestRequestStatusConsts
    : public TZOLTConstItemTypedList<TRefillRequestStatus> {
public:
    explicit TPrescriptionRefillRequestRequestStatusConsts(TZOLTConsts *Owner);
    ~TPrescriptionRefillRequestRequestStatusConsts() override;
    TItem *const Open;
    TItem *const Complete;
    TItem *const NeedNewRx;
};

// One object holds all five tables, so they are built together and share one owner.
class TPrescriptionRefillRequestConsts : public TZOLTConsts {
public:
    TPrescriptionRefillRequestConsts();
    ~TPrescriptionRefillRequestConsts() override;

    // The tables are created in the order of these members.
    TPrescriptionRefillRequestPrescriptionQuantityQualifierConsts
        *const PrescriptionQuantityQualifier;
    TPrescriptionRefillRequestRefillQuantityQualifierConsts *const RefillQuantityQualifier;
    TPrescriptionRefillRequestRefillRenewalResponseConsts *const RefillRenewalResponse;
    TPrescriptionRefillRequestRefillDeniedReasonConsts *const RefillDeniedReasons;
    TPrescriptionRefillRequestRequestStatusConsts *const RequestStatus;
};

// Made on first use, freed when the module unloads.
class PrescriptionRefillRequestConsts
    : public TZOLTConstsFactory<TPrescriptionRefillRequestConsts> {};
