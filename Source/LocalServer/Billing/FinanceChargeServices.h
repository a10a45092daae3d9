#pragma once

#include "RTL/Currency.h"

#include <array>

class TLibraryServices;

// What a finance-charge profile charges: the rates (per cent) of the buckets 31-60, 61-90,
// 91-120 and over 120 days, the fixed fees of the last two, the minimum and the grace days.
struct TFinanceChargeRates {
    std::array<Currency, 4> Rates{};
    Currency Fee90, Fee120, Minimum;
    int GraceDays = 30;
};

// The charge on a patient's share aged into those four buckets: each bucket's rate on its sum
// rounded half-up to the cent, each fee where its bucket holds money, a total under the minimum
// raised to it. Nothing aged, nothing charged.
Currency FinanceChargeOf(const TFinanceChargeRates &rates, const std::array<Currency, 4> &aged);

// The billing library's "FinanceChargesSvc": the profiles behind "FinanceChargeProfileEditor"
// (permission "FINANCECHARGEPROFILE") and CreateFinanceCharges, which needs the add right of
// "Transactions". A run ages each patient's share of the posted charges as of the server's day
// (the charges it posted itself are not charged on), skips a patient paid within the grace
// days, posts each charge as a misc charge ('B') with the recalculation of its owed amount and
// the balances, all in one transaction; a second run of a profile on one day adds nothing.
void RegisterFinanceChargesSvc(TLibraryServices &library);
