#pragma once

#include "uChartsConsts.h"

#include "uZOLTMailMergeInclude.h"

#include <QStringList>

#include <functional>

class QWidget;

// How an encounter selection set treats items no detail names: "I" include all, "E" exclude.
class TEncounterMMCriteriaDefaultTypes : public TZOLTConstItemList {
public:
    explicit TEncounterMMCriteriaDefaultTypes(TZOLTConsts *Owner);
    ~TEncounterMMCriteriaDefaultTypes() override;

    ZOLT::ConstHelper::TZOLTConstItem *const IncludeAll;
    ZOLT::ConstHelper::TZOLTConstItem *const ExcludeAll;
};

// What a set's detail does with its broker's sections: "I" include, "E" exclude.
class TEncounterMMCriteriaActions : public TZOLTConstItemList {
public:
    explicit TEncounterMMCriteriaActions(TZOLTConsts *Owner);
    ~TEncounterMMCriteriaActions() override;

    ZOLT::ConstHelper::TZOLTConstItem *const Include;
    ZOLT::ConstHelper::TZOLTConstItem *const Exclude;
};

class TEncounterMMCriteriaConsts : public TZOLTConsts {
public:
    TEncounterMMCriteriaConsts();
    ~TEncounterMMCriteriaConsts() override;

private:
    TChartsConstsLife FLife{"TEncounterMMCriteriaConsts"};

public:
    TEncounterMMCriteriaDefaultTypes *const DefaultTypes;
    TEncounterMMCriteriaActions *const CriteriaActions;
};

// Built on the first call, freed by the module's unload; never null.
TEncounterMMCriteriaConsts *EncounterMMCriteriaConsts();
void FreeEncounterMMCriteriaConsts();

// The mail-merge parameter of encounter-based merges.
class TMailMergeParamEncounter : public TZOLTMailMergeParam {
public:
    TMailMergeParamEncounter();
    ~TMailMergeParamEncounter() override;
    // Empty: no encounter chosen.
    QString EncounterID;
    // The note sections to render, as the section selection frame lists them.
    QStringList ExtraInfo;
};

// The manager of encounter selection sets (MDI), which the chart merge brings; its changes are
// messages 212 and 213. Until then the opener below says so.
namespace EncounterMMCriteriaMessages {
inline constexpr int Added = 212;
inline constexpr int Changed = 213;
} // namespace EncounterMMCriteriaMessages
void ManageEncounterMMCriteria(QWidget *ParentForm, bool Limited);
void SetEncounterMMCriteriaManagerOpener(std::function<void(QWidget *, bool)> Opener);
