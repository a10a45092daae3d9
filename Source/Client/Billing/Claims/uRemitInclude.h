#pragma once

#include "uZOLTConstHelper.h"

#include "RTL/Currency.h"

#include <QString>

#include <cstdint>
#include <memory>

// The status letters of remittances and remitted claims and the levels of an adjustment, as the
// remittance tables store them (Remits.REMITSTATUS, RemitsCL.REMITCLAIMSTATUS,
// RemitsAdj.DETAILTYPE). "P" is "Posted" for a remittance but "Posted No Changes" for a claim:
// the two lists are kept apart.
enum class TRemitStatus { rsUnposted, rsPosted, rsPartiallyPosted, rsManuallyPosted };
enum class TRemitLineItemStatus { lisUnposted, lisPostedNoChanges, lisPostedWithChanges };
enum class TAdjustmentDetailType { adtClaimLevel, adtLineLevel };

// An item that also carries its enumeration value.
template <class TStrong> class TRemitConstItem : public TZOLTConstItemStr {
public:
    TRemitConstItem(TZOLTConstList *List, const QString &AID, const QString &AName,
                    TStrong AStrongType)
        : TZOLTConstItemStr(List, AID, AName)
        , StrongType(AStrongType) {}
    TStrong StrongType;
};
using TRemitStatusConstItem = TRemitConstItem<TRemitStatus>;
using TRemitLineItemStatusConstItem = TRemitConstItem<TRemitLineItemStatus>;
using TAdjustmentDetailTypeConstItem = TRemitConstItem<TAdjustmentDetailType>;

template <class TStrong> class TRemitConstList : public TZOLTConstListStr {
public:
    using TItem = TRemitConstItem<TStrong>;
    // The first item of that value, or nothing.
    TItem *GetItemByStrongType(TStrong Value) const {
        for (int I = 0; I < Count(); ++I)
            if (auto *Found = dynamic_cast<TItem *>(Item(I)); Found && Found->StrongType == Value)
                return Found;
        return nullptr;
    }
    TItem *Add(const char *Code, const QString &Caption, TStrong Value) {
        return AddItem<TItem>(QLatin1String(Code), Caption, Value);
    }
};

class TRemitStatusConsts : public TRemitConstList<TRemitStatus> {
public:
    TRemitStatusConsts();
    TItem *const Unposted;
    TItem *const Posted;
    TItem *const PartiallyPosted;
    TItem *const ManuallyPosted;
};

class TRemitLineItemStatusConsts : public TRemitConstList<TRemitLineItemStatus> {
public:
    TRemitLineItemStatusConsts();
    TItem *const Unposted;
    TItem *const PostedNoChanges;
    TItem *const PostedWithChanges;
};

class TAdjustmentDetailTypeConsts : public TRemitConstList<TAdjustmentDetailType> {
public:
    TAdjustmentDetailTypeConsts();
    TItem *const ClaimLevel;
    TItem *const LineLevel;
};

class TRemitConsts : public TZOLTConst {
public:
    TRemitConsts();
    ~TRemitConsts() override;
    std::unique_ptr<TRemitStatusConsts> RemitStatus;
    std::unique_ptr<TRemitLineItemStatusConsts> RemitLineItemStatus;
    std::unique_ptr<TAdjustmentDetailTypeConsts> AdjustmentDetailType;
};

namespace uRemitInclude {
// The process's one set, made on the first call.
TRemitConsts &RemitConsts();
} // namespace uRemitInclude

// An amount of the remittance tables (whole cents) as money, exactly; and back, truncated toward
// zero as the tables keep it.
Currency RemitCentsToCurrency(std::int64_t Cents);
std::int64_t RemitCurrencyToCents(Currency Amount);
