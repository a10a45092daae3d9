#pragma once

class TLibraryServices;

// The billing library's "InsuranceReasonSvc": the deny reasons (IReasons) behind the tables
// "InsuranceReasonEditor" and "InsuranceReasonManager", the manager's search by description and
// active status, and DeleteInsuranceReason. Everything needs a right of "INSURANCEREASON": reads
// its view bit, a change its add or edit bit, the delete its delete bit. A reason that a line
// still names (SubTrans.InsReasonID) is never deleted, by this service or by the clients' SQL
// (a trigger of the schema): it can be made inactive instead. The table takes no delete through
// the editor's table, and the clients' SQL writes it only with the same rights.
void RegisterInsuranceReasonSvc(TLibraryServices &library);
