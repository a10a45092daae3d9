#pragma once

#include <cstdint>

// Prints the claim of one claim transaction (a Trans row whose DetailID is its PatClaim row) on
// the paper form of a claim profile, always with preview. A profile that does not exist prints
// nothing and says nothing; a profile that is not paper based, a form that is not registered
// and a form that fails raise.
void PrintPaperClaim(std::int32_t TransactionID, std::int32_t ClaimProfileID);
