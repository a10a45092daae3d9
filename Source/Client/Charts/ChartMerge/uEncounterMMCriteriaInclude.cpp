/*
 * Holds the code lists for encounter selection sets and the merge parameter that carries the
 * chosen encounter, and lets another module install the window that manages the sets. The lists
 * live in one shared instance, built through the constants factory on request and dropped by the
 * free function. An opener has to be installed before ManageEncounterMMCriteria can show the
 * manager; until then the user gets a message.
 */
#include "uEncounterMMCriteriaInclude.h"
#include "uChartsNeighbourWindows.h"
#include "uMailMergeCharts.h"

#include "uZOLTMessageBox.h"

TEncounterMMCriteriaDefaultTypes::TEncounterMMCriteriaDefaultTypes(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner)
    , IncludeAll(Add(QStringLiteral("I"), QStringLiteral("Include All Items")))
    , ExcludeAll(Add(QStringLiteral("E"), QStringLiteral("Exclude All Items"))) {}

TEncounterMMCriteriaDefaultTypes::~TEncounterMMCriteriaDefaultTypes() = default;

TEncounterMMCriteriaActions::TEncounterMMCriteriaActions(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner)
    , Include(Add(QStringLiteral("I"), QStringLiteral("Include")))
    , Exclude(Add(QStringLiteral("E"), QStringLiteral("Exclude"))) {}

TEncounterMMCriteriaActions::~TEncounterMMCriteriaActions() = default;

TEncounterMMCriteriaConsts::TEncounterMMCriteriaConsts()
    : DefaultTypes(new TEncounterMMCriteriaDefaultTypes(this))
    , CriteriaActions(new TEncounterMMCriteriaActions(this)) {}

TEncounterMMCriteriaConsts::~TEncounterMMCriteriaConsts() = default;

TEncounterMMCriteriaConsts *EncounterMMCriteriaConsts() {
    return TZOLTConstsFactory<TEncounterMMCriteriaConsts>::Instance();
}

void FreeEncounterMMCriteriaConsts() {
    TZOLTConstsFactory<TEncounterMMCriteriaConsts>::FreeInstance();
}

// Sets the ID under which the encounter collection looks this parameter up; without it that lookup
// finds nothing and the merge throws.
TMailMergeParamEncounter::TMailMergeParamEncounter() {
    ParamID = MailMergeChartsConsts().Params.EncounterID;
}

TMailMergeParamEncounter::~TMailMergeParamEncounter() = default;

namespace {
std::function<void(QWidget *, bool)> &EmmManagerOpener() {
    static std::function<void(QWidget *, bool)> Opener;
    return Opener;
}
} // namespace

// Passing an empty function removes the opener again, because an empty std::function tests false
// in ManageEncounterMMCriteria.
void SetEncounterMMCriteriaManagerOpener(std::function<void(QWidget *, bool)> Opener) {
    EmmManagerOpener() = std::move(Opener);
}

void ManageEncounterMMCriteria(QWidget *ParentForm, bool Limited) {
    if (EmmManagerOpener()) {
        EmmManagerOpener()(ParentForm, Limited);
        return;
    }
    ZOLTShowMessage(ChartsNeighbourText(TChartsNeighbourKind::nkTemplates,
                                        QStringLiteral("Encounter Mail Merge Criteria")));
}
