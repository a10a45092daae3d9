#pragma once

class TLibraryServices;

// ClaimSvc's own operations on a patient's claims (PatClaim by PatientClaimID): the status
// (R, H, S or C) and the corrected and voided flags. Only a user holding "Transactions" or "Sent
// Claims Management" with the edit bit changes a claim; an unknown claim or status is an error
// and changes nothing.
void RegisterClaimSvc(TLibraryServices &library);
