#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"

#include <QString>

struct TKelvaRecordKind;

// Insurance companies as a data ID: "Insurance Companies" ("Insurance Company"), with the
// modifiable-data permission of the same key, registered while the library is loaded.
namespace InsuranceInclude {
KVLIB_EXPORT QString DataID();
} // namespace InsuranceInclude

// The kind of the companies: "InsuranceSvc", integer key INSURANCEID, inactive by
// INSURANCEINACTIVE. Its editor and manager are windows of their own.
KVLIB_EXPORT const TKelvaRecordKind &InsuranceRecordKind();

// The lookup of an insurance company; the current row's custom data carries
// TInsuranceSelectDataCustomDataIDs (uInsuranceIncludeShared).
class KVLIB_EXPORT TInsuranceSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TInsuranceSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TInsuranceSelectDataFrame(TComponent *AOwner);
    ~TInsuranceSelectDataFrame() override;
};
