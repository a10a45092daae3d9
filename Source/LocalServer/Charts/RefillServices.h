#pragma once

class TLocalServer;

// "RefillSvc" (data ID and permission "PRESCRIPTIONREFILLREQ"): the pharmacies' renewal requests
// that the e-prescribing profiles' incoming files bring (EPrescribingMessages), the tables
// "RefillManager" (by the sent day) and "RefillEditor" (one request with its patient,
// pharmacy, drugs and prescriber), GetRefillRequest and RespondToRefill. An answer is taken
// once, in one transaction: from a user who holds the execute bit of "REFILLRES", in the name of
// the request's prescriber, recorded beside him; it goes to the pharmacy as one outgoing
// RxRenewalResponse. A request that is answered already raises ERefillRequestAlreadyRespondedTo.
// The e-prescribing notifications the network's answers raise reach their users once the file
// that brought them is stored.
void RegisterRefillServices(TLocalServer &server);

// Hands the waiting e-prescribing notices to their users now; how many.
int TakeEPrescribingNotices(TLocalServer &server);
