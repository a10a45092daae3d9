#pragma once

class TLibraryServices;

// The billing library's "AuthorizationSvc": a patient's authorizations (PATAUTH) behind
// "AuthorizationEditor" (by PATAUTHID) and "AuthorizationsByPatient" (by PATIENTID, with the
// referring provider's name parts), and DeleteAuthorization. Everything needs a right of
// "Patient Authorizations": reads its view bit, a change its add or edit bit, a delete its delete
// bit. A row names a patient that exists, a referring provider that exists (or none), a start
// on or before its end, and no negative count or amount; a problem is reported at its field.
void RegisterAuthorizationSvc(TLibraryServices &library);
