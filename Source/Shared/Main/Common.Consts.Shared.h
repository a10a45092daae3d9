#pragma once

#include "KVCoreGlobal.h"
#include "KVServerSharedLib_Intf.h"
#include "ZOLT.ConstHelper.h"

// The shared instances of the typed list, made once in Common.Consts.Shared.cpp.
extern template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TSex>;
extern template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TRace>;
extern template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TEthnicity>;
extern template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TRelationship>;
extern template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TDiagnosisCodeType>;

// The demographic tables client and server share: the stored codes of a patient's sex, race,
// ethnicity and relationship, their captions and their enumeration values. Items are in the
// order users are offered them.
class KVCORE_EXPORT TSexConsts : public TZOLTConstItemTypedList<TSex> {
public:
    explicit TSexConsts(TZOLTConsts *Owner = nullptr);
    ~TSexConsts() override;

    TItem *const Unknown;
    TItem *const Male;
    TItem *const Female;
};

class KVCORE_EXPORT TRaceConsts : public TZOLTConstItemTypedList<TRace> {
public:
    explicit TRaceConsts(TZOLTConsts *Owner = nullptr);
    ~TRaceConsts() override;

    TItem *const Unknown;
    TItem *const DeclinedToSpecify;
    TItem *const AmericanIndianOrAlaskaNative;
    TItem *const Asian;
    TItem *const BlackOrAfricanAmerican;
    TItem *const NativeHawaiianOrOtherPacificIslander;
    TItem *const White;
};

class KVCORE_EXPORT TEthnicityConsts : public TZOLTConstItemTypedList<TEthnicity> {
public:
    explicit TEthnicityConsts(TZOLTConsts *Owner = nullptr);
    ~TEthnicityConsts() override;

    TItem *const HispanicOrLatino;
    TItem *const NotHispanicOrLatino;
    TItem *const Unknown;
    TItem *const DeclinedToSpecify;
};

// The IDs follow the order the items were added in, not the enumeration's order: Grandmother
// is C and Grandfather D, before Son E.
class KVCORE_EXPORT TRelationshipConsts : public TZOLTConstItemTypedList<TRelationship> {
public:
    explicit TRelationshipConsts(TZOLTConsts *Owner = nullptr);
    ~TRelationshipConsts() override;

    TItem *const Unknown;
    TItem *const Mother;
    TItem *const Father;
    TItem *const Grandmother;
    TItem *const Grandfather;
    TItem *const Son;
    TItem *const Daughter;
    TItem *const Spouse;
    TItem *const Self;
};

class KVCORE_EXPORT TCommonConsts : public TZOLTConsts {
public:
    TCommonConsts();
    ~TCommonConsts() override;

    // Owned by the container; made in this order.
    TSexConsts *const Sex;
    TRaceConsts *const Race;
    TEthnicityConsts *const Ethnicity;
    TRelationshipConsts *const Relationship;
};

// The shared container lives in the library that holds this unit: made when it loads, freed
// when it unloads.
extern template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstsFactory<TCommonConsts>;

// The factory by its own name: CommonConsts::Instance()->Sex.
class CommonConsts : public ZOLT::ConstHelper::TZOLTConstsFactory<TCommonConsts> {};
