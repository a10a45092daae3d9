#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"

#include <QString>

struct TKelvaRecordKind;

// Superbill definitions (Suprbill): the page layout a visit's superbill prints with, its
// ordered groups (SBGroups) and each group's ordered items (SBItems).
namespace SuperbillDataIncludeShared {
// "Superbills - Add/Edit": data ID, permission and select-data source.
KVLIB_EXPORT QString DataID();
} // namespace SuperbillDataIncludeShared

// "SuperbillSvc": editor table "SuperbillEditor" ("SUPRBILL") with its details
// "SuperbillGroups" and "SuperbillItems", manager table "SuperbillManager" (read with a search
// structure).
KVLIB_EXPORT const TKelvaRecordKind &SuperbillRecordKind();

// The lookup of a superbill definition (integer keys).
class KVLIB_EXPORT TSuperbillSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TSuperbillSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TSuperbillSelectDataFrame(TComponent *AOwner);
    ~TSuperbillSelectDataFrame() override;
};
