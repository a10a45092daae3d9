/*
 * Registers the stream properties of the audit trail classes and puts their date fields into a
 * null starting state. Each KV_BEGIN_CLASS block ties a property name to accessors: plain values
 * get a getter and a setter, while owned lists, message texts and date fields get a getter alone,
 * so the registration offers no way to swap those objects. The constructors run before any
 * property is filled, so a date that nobody supplies stays null.
 */
#include "uAuditTrailPersistentObjects.h"

KV_DEFINE_CLASS(TAuditTrailStringEx, TZOLTPersistentStringEx)

void TAuditTrailStringEx::AddCodeDescIfNotBlank(const QString &Code, const QString &Desc) {
    // The trim serves the test only: " A1 " with "Paid" gives " A1 : Paid", while a code of spaces
    // adds no line. Desc is not tested, so "A1" with an empty description still gives "A1: ".
    if (!Code.trimmed().isEmpty())
        AddLine(Code + QStringLiteral(": ") + Desc);
}

// The registered name is a string apart from the C++ member, so renaming the member alone leaves
// the stream's name as it was.
KV_BEGIN_CLASS(TAuditTrailLineItem, TZOLTPersistent)
    .Property("LineItemAmount", &TAuditTrailLineItem::LineItemAmount,
              &TAuditTrailLineItem::SetLineItemAmount)
    .Property("LineItemMessage", &TAuditTrailLineItem::LineItemMessage)
    .Property("ProcedureCode", &TAuditTrailLineItem::ProcedureCode,
              &TAuditTrailLineItem::SetProcedureCode)
    .Property("ServiceDateStart", &TAuditTrailLineItem::ServiceDateStart)
    .Property("ServiceDateEnd", &TAuditTrailLineItem::ServiceDateEnd);
KV_END_CLASS

TAuditTrailLineItem::TAuditTrailLineItem() {
    FServiceDateStart->SetIsNull(true);
    FServiceDateEnd->SetIsNull(true);
}

KV_BEGIN_CLASS(TAuditTrailClaim, TZOLTPersistent)
    .Property("ClaimAccepted", &TAuditTrailClaim::ClaimAccepted,
              &TAuditTrailClaim::SetClaimAccepted)
    .Property("ClaimAmount", &TAuditTrailClaim::ClaimAmount, &TAuditTrailClaim::SetClaimAmount)
    .Property("ClaimMessage", &TAuditTrailClaim::ClaimMessage)
    .Property("LineItemList", &TAuditTrailClaim::LineItemList)
    .Property("PatientID", &TAuditTrailClaim::PatientID, &TAuditTrailClaim::SetPatientID)
    .Property("ServiceDateStart", &TAuditTrailClaim::ServiceDateStart)
    .Property("ServiceDateEnd", &TAuditTrailClaim::ServiceDateEnd);
KV_END_CLASS

TAuditTrailClaim::TAuditTrailClaim() {
    // The claim's dates are separate from those of its line items: filling one level leaves the
    // other null.
    FServiceDateStart->SetIsNull(true);
    FServiceDateEnd->SetIsNull(true);
}

// The accepted and rejected counts and amounts are stored values, not sums over ClaimList, so code
// that changes the claims has to set them as well.
KV_BEGIN_CLASS(TAuditTrail, TZOLTPersistent)
    .Property("AcceptedAmount", &TAuditTrail::AcceptedAmount, &TAuditTrail::SetAcceptedAmount)
    .Property("AcceptedClaims", &TAuditTrail::AcceptedClaims, &TAuditTrail::SetAcceptedClaims)
    .Property("AuditTrailDate", &TAuditTrail::AuditTrailDate)
    .Property("DateReceived", &TAuditTrail::DateReceived)
    .Property("RawFileData", &TAuditTrail::RawFileData, &TAuditTrail::SetRawFileData)
    .Property("AuditTrailMessage", &TAuditTrail::AuditTrailMessage,
              &TAuditTrail::SetAuditTrailMessage)
    .Property("BatchAccepted", &TAuditTrail::BatchAccepted, &TAuditTrail::SetBatchAccepted)
    .Property("ClaimList", &TAuditTrail::ClaimList)
    .Property("ClaimProfileID", &TAuditTrail::ClaimProfileID, &TAuditTrail::SetClaimProfileID)
    .Property("OriginalFilename", &TAuditTrail::OriginalFilename, &TAuditTrail::SetOriginalFilename)
    .Property("PlainText", &TAuditTrail::PlainText, &TAuditTrail::SetPlainText)
    .Property("RejectedAmount", &TAuditTrail::RejectedAmount, &TAuditTrail::SetRejectedAmount)
    .Property("RejectedClaims", &TAuditTrail::RejectedClaims, &TAuditTrail::SetRejectedClaims);
KV_END_CLASS

TAuditTrail::TAuditTrail() {
    FAuditTrailDate->SetIsNull(true);
    FDateReceived->SetIsNull(true);
}

KV_BEGIN_CLASS(TAuditTrailListWrapper, TZOLTPersistent)
    .Property("Items", &TAuditTrailListWrapper::Items);
KV_END_CLASS
