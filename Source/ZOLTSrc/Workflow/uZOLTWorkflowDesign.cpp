/*
 * Holds the logic model beside a flow diagram: data with named fields, decisions attached to
 * diagram blocks, and action groups. A design owns its data list and decision map, and the map
 * gives each decision a pointer to that same data list. Expressions must be resolved before a
 * decision is evaluated: resolving turns a text such as "data.field" into a field pointer, and
 * evaluating then reads whatever value that field holds at the time. Clearing a design empties all
 * its lists and lets the registered template, if there is one, fill the data list again.
 */
#include "uZOLTWorkflowDesign.h"

#include "uZOLTFlowDiagram.h"

#include "RTL/SysUtils.h"

#include <algorithm>

// -- data -----------------------------------------------------------------------------------------

TZOLTWorkflowDataField::TZOLTWorkflowDataField() = default;
TZOLTWorkflowDataField::~TZOLTWorkflowDataField() = default;

QString TZOLTWorkflowDataField::ToString() const {
    return FFieldName;
}

TZOLTWorkflowData::TZOLTWorkflowData()
    : FFieldList(std::make_unique<TZOLTWorkflowDataFieldList>()) {}

TZOLTWorkflowData::~TZOLTWorkflowData() = default;

void TZOLTWorkflowData::DefineFields(TZOLTWorkflowDataFieldList &) {}

// The field is stored under its ID, and that key, not FieldName, is what the part after the dot in
// an expression is matched against. The list takes ownership; the returned pointer is for further
// setup.
TZOLTWorkflowDataField *TZOLTWorkflowData::AddField(const QString &ID, const QString &FieldName,
                                                    const QString &DataType) {
    auto Field = std::make_unique<TZOLTWorkflowDataField>();
    Field->FID = ID;
    Field->FFieldName = FieldName;
    Field->FDataType = DataType;
    return FFieldList->Add(ID, std::move(Field));
}

// -- conditions -----------------------------------------------------------------------------------

TZOLTWorkflowConditionExpression::TZOLTWorkflowConditionExpression() = default;
TZOLTWorkflowConditionExpression::~TZOLTWorkflowConditionExpression() = default;

// Has to run again after the data list changes, because a field expression keeps a raw pointer
// into it.
void TZOLTWorkflowConditionExpression::Resolve(const TZOLTWorkflowDataList &DataList) {
    if (LinkType == TZOLTWorkflowExpressionLinkType::ltLiteral) {
        // Case does not matter: "TRUE" becomes the Boolean value true. Any other literal text
        // leaves LiteralValue and Resolved as they were.
        const QString Text = Expression.toLower();
        if (Text == QLatin1String("true") || Text == QLatin1String("false")) {
            LiteralValue = Variant(Text == QLatin1String("true"));
            Resolved = true;
        }
        return;
    }
    // Dropping the earlier result first means a failed lookup cannot leave a pointer from a
    // previous run.
    Field = nullptr;
    Resolved = false;
    // The split is at the first dot: "order.customer.name" looks for data "order" and in it the
    // field "customer.name". Without a dot the expression stays unresolved.
    const int Dot = Expression.indexOf(QLatin1Char('.'));
    if (Dot < 0)
        return;
    if (TZOLTWorkflowData *Data = DataList.Find(Expression.left(Dot)))
        if (TZOLTWorkflowDataField *Found = Data->FFieldList->Find(Expression.mid(Dot + 1))) {
            Field = Found;
            Resolved = true;
        }
}

// Reads the field at call time, so a changed value shows without resolving again. An unresolved
// field yields an empty Variant.
Variant TZOLTWorkflowConditionExpression::EvalValue() const {
    if (LinkType == TZOLTWorkflowExpressionLinkType::ltField)
        return Field ? Field->FValue : Variant();
    return LiteralValue;
}

TZOLTWorkflowCondition::TZOLTWorkflowCondition(TZOLTWorkflowDecision *Decision)
    : FLeftSide(std::make_unique<TZOLTWorkflowConditionExpression>())
    , FRightSide(std::make_unique<TZOLTWorkflowConditionExpression>())
    , FDecision(Decision) {
    if (!Decision)
        throw Exception(QStringLiteral("A workflow condition needs its decision"));
}

TZOLTWorkflowCondition::~TZOLTWorkflowCondition() = default;

namespace {
// Two empty values are equal, and an empty one never equals a filled one. Deciding this first
// keeps empties out of the Variant comparison.
bool SameValue(const Variant &A, const Variant &B) {
    if (VarIsEmpty(A) || VarIsEmpty(B))
        return VarIsEmpty(A) && VarIsEmpty(B);
    try {
        return VarCompareValue(A, B) == TVariantRelationship::vrEqual;
    } catch (const Exception &) {
        // A text that is no number against a number: not the same.
        return false;
    }
}
} // namespace

// Every operator other than opEqual is the plain negation, so values that cannot be compared count
// as different and make such a condition true.
bool TZOLTWorkflowCondition::Evaluate() const {
    const bool Equal = SameValue(FLeftSide->EvalValue(), FRightSide->EvalValue());
    return FOp == TZOLTWorkflowConditionOp::opEqual ? Equal : !Equal;
}

TZOLTWorkflowCondition *
TZOLTWorkflowConditionList::Add(std::unique_ptr<TZOLTWorkflowCondition> Condition) {
    FItems.push_back(std::move(Condition));
    return FItems.back().get();
}

// Matches by address and destroys the condition, so the caller's pointer is dead afterwards. A
// pointer that is not in the list changes nothing.
void TZOLTWorkflowConditionList::Remove(TZOLTWorkflowCondition *Condition) {
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                                [Condition](const auto &C) { return C.get() == Condition; }),
                 FItems.end());
}

void TZOLTWorkflowConditionList::ResolveExpressions(const TZOLTWorkflowDataList &DataList) {
    for (const auto &Condition : FItems) {
        Condition->FLeftSide->Resolve(DataList);
        Condition->FRightSide->Resolve(DataList);
    }
}

TZOLTWorkflowDecision::TZOLTWorkflowDecision(TZOLTWorkflowDataList *DataList)
    : FConditionList(std::make_unique<TZOLTWorkflowConditionList>())
    , FDataList(DataList) {}

TZOLTWorkflowDecision::~TZOLTWorkflowDecision() = default;

TZOLTWorkflowCondition *TZOLTWorkflowDecision::AddCondition() {
    return FConditionList->Add(std::make_unique<TZOLTWorkflowCondition>(this));
}

// All conditions must hold, and the first false one ends the check. A decision without conditions
// is true.
bool TZOLTWorkflowDecision::Evaluate() const {
    for (int I = 0; I < FConditionList->Count(); ++I)
        if (!FConditionList->Items(I)->Evaluate())
            return false;
    return true;
}

// -- actions --------------------------------------------------------------------------------------

TZOLTWorkflowAction::~TZOLTWorkflowAction() = default;

void TZOLTWorkflowAction::Execute() {}

TZOLTWorkflowActionGroup::TZOLTWorkflowActionGroup() = default;
TZOLTWorkflowActionGroup::~TZOLTWorkflowActionGroup() = default;

// Runs the actions in list order; an exception from one leaves the later ones unexecuted.
void TZOLTWorkflowActionGroup::Execute() {
    for (const auto &Action : FActionList)
        Action->Execute();
}

// -- decision map ---------------------------------------------------------------------------------

TZOLTWorkflowDesignDecisionMap::TZOLTWorkflowDesignDecisionMap(TZOLTWorkflowDesign *Design)
    : FDesign(Design) {}

TZOLTWorkflowDesignDecisionMap::~TZOLTWorkflowDesignDecisionMap() = default;

// A block has at most one decision: adding again destroys the earlier one with its conditions, and
// pointers to it become invalid. The block serves only as a key and is not owned.
TZOLTWorkflowDecision *TZOLTWorkflowDesignDecisionMap::Add(TZOLTDiagramBlock *DecisionBlock) {
    Remove(DecisionBlock);
    FItems.emplace_back(DecisionBlock,
                        std::make_unique<TZOLTWorkflowDecision>(FDesign->DataList()));
    return FItems.back().second.get();
}

// Returns nullptr for a block that has no decision.
TZOLTWorkflowDecision *TZOLTWorkflowDesignDecisionMap::Get(TZOLTDiagramBlock *DecisionBlock) const {
    for (const auto &[Block, Decision] : FItems)
        if (Block == DecisionBlock)
            return Decision.get();
    return nullptr;
}

void TZOLTWorkflowDesignDecisionMap::Remove(TZOLTDiagramBlock *DecisionBlock) {
    FItems.erase(
        std::remove_if(FItems.begin(), FItems.end(),
                       [DecisionBlock](const auto &I) { return I.first == DecisionBlock; }),
        FItems.end());
}

void TZOLTWorkflowDesignDecisionMap::ResolveExpressions() {
    for (const auto &Item : FItems)
        Item.second->FConditionList->ResolveExpressions(*FDesign->DataList());
}

// -- templates ------------------------------------------------------------------------------------

TZOLTWorkflowDesignTemplate::~TZOLTWorkflowDesignTemplate() = default;

// The base adds no data and only enforces that a list is given.
void TZOLTWorkflowDesignTemplate::FillDataList(TZOLTWorkflowDataList *DataList) {
    if (!DataList)
        throw Exception(QStringLiteral("DataList is required"));
}

TZOLTOrderedDictionary<TZOLTWorkflowDesignTemplateClass> &ZOLTWorkflowDesignTemplateList() {
    // Being local to the function, the list is created on first use, so a registrar with static
    // storage in another source file can register during start-up whatever the initialisation
    // order. It also outlives such a registrar, whose destructor still needs it.
    static TZOLTOrderedDictionary<TZOLTWorkflowDesignTemplateClass> List;
    return List;
}

TZOLTWorkflowDesignTemplateRegistrar::TZOLTWorkflowDesignTemplateRegistrar(
    const QString &TemplateID, TZOLTWorkflowDesignTemplateClass TemplateClass)
    : FTemplateID(TemplateID) {
    ZOLTWorkflowDesignTemplateList().Add(
        TemplateID, std::make_unique<TZOLTWorkflowDesignTemplateClass>(std::move(TemplateClass)));
}

// The template ID is available only as long as its registrar lives.
TZOLTWorkflowDesignTemplateRegistrar::~TZOLTWorkflowDesignTemplateRegistrar() {
    ZOLTWorkflowDesignTemplateList().Remove(FTemplateID);
}

// -- the design -----------------------------------------------------------------------------------

TZOLTWorkflowDesign::TZOLTWorkflowDesign()
    : FOwnedDiagram(std::make_unique<TZOLTFlowDiagram>())
    , FOwnsDiagram(true) {
    FDiagram = FOwnedDiagram.get();
    CreateLists();
}

TZOLTWorkflowDesign::TZOLTWorkflowDesign(TZOLTFlowDiagram *ExistingDiagram,
                                         const QString &TemplateID)
    : FDiagram(ExistingDiagram)
    , FTemplateID(TemplateID) {
    // Checked before the lists are built, so no template runs for a design without a diagram. The
    // given diagram stays outside FOwnedDiagram.
    if (!ExistingDiagram)
        throw Exception(QStringLiteral("A workflow design needs its diagram"));
    CreateLists();
}

TZOLTWorkflowDesign::~TZOLTWorkflowDesign() = default;

// Both objects must exist before Clear, which dereferences them and also does the first template
// fill.
void TZOLTWorkflowDesign::CreateLists() {
    FDataList = std::make_unique<TZOLTWorkflowDataList>();
    FDecisionMap = std::make_unique<TZOLTWorkflowDesignDecisionMap>(this);
    Clear();
}

// Decisions go together with the data because their expressions may point at its fields. The
// template comes last, so what it adds survives.
void TZOLTWorkflowDesign::Clear() {
    FDataList->Clear();
    FDecisionMap->Clear();
    FActionGroupList.clear();
    InitTemplate();
}

// An empty or unregistered ID leaves the data list empty without an error. The template object
// lives only for this call, so the data it supplies must not depend on it afterwards.
void TZOLTWorkflowDesign::InitTemplate() {
    if (FTemplateID.isEmpty())
        return;
    if (TZOLTWorkflowDesignTemplateClass *Class =
            ZOLTWorkflowDesignTemplateList().Find(FTemplateID))
        if (*Class)
            if (std::unique_ptr<TZOLTWorkflowDesignTemplate> Template = (*Class)())
                Template->FillDataList(FDataList.get());
}
