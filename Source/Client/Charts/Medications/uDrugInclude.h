#pragma once

#include "uChartsConsts.h"

#include "uCommonPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include <QString>

// What kind of drug a library drug is, beyond a plain one (CHDRUGS.USERDEFINEDTYPE).
enum class TDrugUserDefinedType { dstNone, dstCompound, dstSupplies, dstOther };

// "N" None, "C" Compound, "S" Supplies, "O" Other.
class TDrugConstsUserDefinedType : public TZOLTConstItemTypedList<TDrugUserDefinedType> {
public:
    explicit TDrugConstsUserDefinedType(TZOLTConsts *Owner);
    ~TDrugConstsUserDefinedType() override;

    TItem *const None;
    TItem *const Compound;
    TItem *const Supplies;
    TItem *const Other;
};

class TDrugConsts : public TZOLTConsts {
public:
    TDrugConsts();
    ~TDrugConsts() override;

private:
    TChartsConstsLife FLife{"TDrugConsts"};

public:
    TDrugConstsUserDefinedType *const UserDefinedTypes;
};

// The one instance, made on first use and freed when the module unloads.
class DrugConsts : public TZOLTConstsFactory<TDrugConsts> {};

// The drug of an exchanged medication (clinical summaries): names and strength as the document
// gives them and its codes; nothing of the library's tables maps to it.
class TDrug : public TZOLTPersistent {
    KV_CLASS(TDrug, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, ProductName)
    ZOLT_PERSISTENT_VALUE(QString, BrandName)
    ZOLT_PERSISTENT_VALUE(QString, Strength)
    ZOLT_PERSISTENT_VALUE(QString, Form)
    ZOLT_PERSISTENT_VALUE(QString, Concentration)
    ZOLT_PERSISTENT_VALUE(QString, Size)
    ZOLT_PERSISTENT_OBJECT(uCommonPersistentObjects::THIECodes, Codes)
};
