#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"

#include <QString>

struct TKelvaRecordKind;

// Insurance groups collect insurance companies under one name (InsGroup; a company points to
// at most one group through InsComp.INSURANCEGROUPID). Provider-number types are the kinds of
// numbers a provider bills under. Both are data IDs with a modifiable-data permission of the
// same key, registered while the library is loaded.
namespace InsuranceGroupInclude {
// "Insurance Groups" ("Insurance Group").
KVLIB_EXPORT QString DataID();
// "PROVIDERNUMBERTYPES" ("Provider Number Type"), with the data ID "PROVIDERNUMBER"
// ("Provider Number") beside it.
KVLIB_EXPORT QString ProviderNumberTypesDataID();
KVLIB_EXPORT QString ProviderNumberDataID();
} // namespace InsuranceGroupInclude

// "InsuranceSvc": editor table "InsuranceGroupEditor" (INSURANCEGROUPID, INSURANCEGROUPNAME;
// table INSGROUP), manager table "InsuranceGroupManager".
KVLIB_EXPORT const TKelvaRecordKind &InsuranceGroupRecordKind();
KVLIB_EXPORT const TKelvaRecordKind &ProviderNumberTypeRecordKind();

class KVLIB_EXPORT TInsuranceGroupSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TInsuranceGroupSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TInsuranceGroupSelectDataFrame(TComponent *AOwner);
    ~TInsuranceGroupSelectDataFrame() override;
};

class KVLIB_EXPORT TProviderNumberTypeSelectDataFrame : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TProviderNumberTypeSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TProviderNumberTypeSelectDataFrame(TComponent *AOwner);
    ~TProviderNumberTypeSelectDataFrame() override;
};
