#pragma once

#include <QString>

#include <memory>
#include <vector>

class TDADelta;
class TLocalServer;
struct TDAServiceSchema;
struct TROServerSession;

// The insurance company editor's tables of "InsuranceSvc" (Schema/011 and 018):
// "InsuranceEditor" (one InsComp row), its contact rows "InsAddressesByInsurance",
// "InsPhoneNumbersByInsurance", "InsElectronicAddressesByInsurance", its payor IDs
// "InsPayorIDsByInsurance" (INSPAYORIDSLINK with the group's name) and the payor ID groups
// "InsurancePayorIDGroups" (read only).
void AddInsuranceCompanyTables(TDAServiceSchema &schema);

// The rights of "Insurance Companies" that a request's changes of those tables need: add for a
// new company (and the rows that come with it), edit for a changed one or any change of its
// rows, delete for a deleted one. Raises EZOLTPermissionDenied.
void CheckInsuranceCompanyRights(TLocalServer &server, const TROServerSession &session,
                                 const std::vector<std::unique_ptr<TDADelta>> &deltas);
