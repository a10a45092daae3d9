#pragma once

#include "uChartsConsts.h"

// The family members a family-history entry names, in the order the lists show them.
class TFamilyMembersConsts : public TZOLTConstItemList {
public:
    explicit TFamilyMembersConsts(TZOLTConsts *Owner);
    ~TFamilyMembersConsts() override;
};

class TFamilyHealthHistoryConsts : public TZOLTConsts {
public:
    TFamilyHealthHistoryConsts();
    ~TFamilyHealthHistoryConsts() override;

private:
    TChartsConstsLife FLife{"TFamilyHealthHistoryConsts"};

public:
    TFamilyMembersConsts *const FamilyMembers;
};

// The one instance: built when the module loads, freed when it unloads.
class FamilyHealthHistoryConsts : public TZOLTConstsFactory<TFamilyHealthHistoryConsts> {};
