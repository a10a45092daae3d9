#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"
#include "RTL/Variants.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TZOLTDiagramBlock;
class TZOLTFlowDiagram;
class TZOLTWorkflowDecision;
class TZOLTWorkflowDesign;

// The model of a flow-chart design: the named workflow data its decisions look at, the
// decisions' conditions and the action groups, over a flow diagram.

// An owning dictionary that keeps the order things were added in (the designer lists them so).
template <class T> class TZOLTOrderedDictionary {
public:
    int Count() const { return int(FItems.size()); }
    bool ContainsKey(const QString &Key) const { return Find(Key) != nullptr; }
    // nullptr when the key is not there.
    T *Find(const QString &Key) const {
        for (const auto &[K, V] : FItems)
            if (K == Key)
                return V.get();
        return nullptr;
    }
    // Replaces an item of the same key.
    T *Add(const QString &Key, std::unique_ptr<T> Value) {
        Remove(Key);
        T *Result = Value.get();
        FItems.emplace_back(Key, std::move(Value));
        return Result;
    }
    void Remove(const QString &Key) {
        for (auto It = FItems.begin(); It != FItems.end(); ++It)
            if (It->first == Key) {
                FItems.erase(It);
                return;
            }
    }
    void Clear() { FItems.clear(); }
    const QString &KeyAt(int Index) const { return FItems.at(size_t(Index)).first; }
    T *ValueAt(int Index) const { return FItems.at(size_t(Index)).second.get(); }

private:
    std::vector<std::pair<QString, std::unique_ptr<T>>> FItems;
};

class KVLIB_EXPORT TZOLTWorkflowDataField : public TObject {
public:
    TZOLTWorkflowDataField();
    ~TZOLTWorkflowDataField() override;
    virtual QString ToString() const;

    QString FFieldName;
    QString FID;
    bool FReadOnly = false;
    bool FRequired = false;
    bool FIsBlank = false;
    Variant FValue;
    QString FDataType;
};

using TZOLTWorkflowDataFieldList = TZOLTOrderedDictionary<TZOLTWorkflowDataField>;

// One named piece of workflow data with its fields. A descendant defines its fields in
// DefineFields, which Create calls once the object is made.
class KVLIB_EXPORT TZOLTWorkflowData : public TObject {
public:
    TZOLTWorkflowData();
    ~TZOLTWorkflowData() override;

    template <class T = TZOLTWorkflowData, class... A>
    static std::unique_ptr<T> Create(A &&...Args) {
        std::unique_ptr<T> Data(new T(std::forward<A>(Args)...));
        Data->DefineFields(*Data->FFieldList);
        return Data;
    }

    // The base defines none.
    virtual void DefineFields(TZOLTWorkflowDataFieldList &FieldList);
    // A field with the ID, name and data type, replacing one of the same ID.
    TZOLTWorkflowDataField *AddField(const QString &ID, const QString &FieldName,
                                     const QString &DataType = QString());

    QString FName;
    QString FTypeID;
    QString FID;
    std::unique_ptr<TZOLTWorkflowDataFieldList> FFieldList;
    bool FFromTemplate = false;
};

using TZOLTWorkflowDataList = TZOLTOrderedDictionary<TZOLTWorkflowData>;

enum class TZOLTWorkflowExpressionLinkType { ltField, ltLiteral };
enum class TZOLTWorkflowConditionOp { opEqual, opNotEqual };

class KVLIB_EXPORT TZOLTWorkflowConditionExpression : public TObject {
public:
    TZOLTWorkflowConditionExpression();
    ~TZOLTWorkflowConditionExpression() override;

    // A literal side: "true" or "false" (any case) become that Boolean, other text leaves the
    // value as it was. A field side: "DATAID.FIELDID" points at that field of the data list,
    // when it has it.
    void Resolve(const TZOLTWorkflowDataList &DataList);
    // The field's current value, or the literal; Empty for an unresolved field.
    Variant EvalValue() const;

    QString Expression;
    bool Resolved = false;
    TZOLTWorkflowExpressionLinkType LinkType = TZOLTWorkflowExpressionLinkType::ltField;
    // Not owned.
    TZOLTWorkflowDataField *Field = nullptr;
    Variant LiteralValue;
};

class KVLIB_EXPORT TZOLTWorkflowCondition : public TObject {
public:
    // The decision is required.
    explicit TZOLTWorkflowCondition(TZOLTWorkflowDecision *Decision);
    ~TZOLTWorkflowCondition() override;

    // Equal sides hold for opEqual, unequal ones for opNotEqual. Empty equals only Empty.
    bool Evaluate() const;

    TZOLTWorkflowConditionOp FOp = TZOLTWorkflowConditionOp::opEqual;
    std::unique_ptr<TZOLTWorkflowConditionExpression> FLeftSide;
    std::unique_ptr<TZOLTWorkflowConditionExpression> FRightSide;
    TZOLTWorkflowDecision *FDecision;
};

class KVLIB_EXPORT TZOLTWorkflowConditionList : public TObject {
public:
    int Count() const { return int(FItems.size()); }
    TZOLTWorkflowCondition *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    TZOLTWorkflowCondition *Add(std::unique_ptr<TZOLTWorkflowCondition> Condition);
    void Remove(TZOLTWorkflowCondition *Condition);
    void Clear() { FItems.clear(); }
    void ResolveExpressions(const TZOLTWorkflowDataList &DataList);

private:
    std::vector<std::unique_ptr<TZOLTWorkflowCondition>> FItems;
};

class KVLIB_EXPORT TZOLTWorkflowDecision : public TObject {
public:
    explicit TZOLTWorkflowDecision(TZOLTWorkflowDataList *DataList);
    ~TZOLTWorkflowDecision() override;

    // A new condition with both sides empty.
    TZOLTWorkflowCondition *AddCondition();
    // True when every condition holds, checked in order up to the first that does not; true
    // without conditions.
    bool Evaluate() const;

    std::unique_ptr<TZOLTWorkflowConditionList> FConditionList;
    // The design's, not owned.
    TZOLTWorkflowDataList *FDataList;
};

class KVLIB_EXPORT TZOLTWorkflowAction : public TObject {
public:
    ~TZOLTWorkflowAction() override;
    // Nothing yet: what an action does is not settled.
    virtual void Execute();
};

class KVLIB_EXPORT TZOLTWorkflowActionGroup : public TObject {
public:
    TZOLTWorkflowActionGroup();
    ~TZOLTWorkflowActionGroup() override;
    // Each action in order.
    void Execute();

    std::vector<std::unique_ptr<TZOLTWorkflowAction>> FActionList;
};

// Decision blocks and their decisions (keys not owned).
class KVLIB_EXPORT TZOLTWorkflowDesignDecisionMap : public TObject {
public:
    explicit TZOLTWorkflowDesignDecisionMap(TZOLTWorkflowDesign *Design);
    ~TZOLTWorkflowDesignDecisionMap() override;

    // A new decision over the design's data list, mapped to the block.
    TZOLTWorkflowDecision *Add(TZOLTDiagramBlock *DecisionBlock);
    // nullptr when the block has none.
    TZOLTWorkflowDecision *Get(TZOLTDiagramBlock *DecisionBlock) const;
    void Remove(TZOLTDiagramBlock *DecisionBlock);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    TZOLTDiagramBlock *Keys(int Index) const { return FItems.at(size_t(Index)).first; }
    void ResolveExpressions();

private:
    TZOLTWorkflowDesign *FDesign;
    std::vector<std::pair<TZOLTDiagramBlock *, std::unique_ptr<TZOLTWorkflowDecision>>> FItems;
};

// Fills a design's data list; modules register theirs under a template ID.
class KVLIB_EXPORT TZOLTWorkflowDesignTemplate : public TObject {
public:
    ~TZOLTWorkflowDesignTemplate() override;
    // Raises "DataList is required" without a list.
    virtual void FillDataList(TZOLTWorkflowDataList *DataList);
};

using TZOLTWorkflowDesignTemplateClass =
    std::function<std::unique_ptr<TZOLTWorkflowDesignTemplate>()>;
// The process-wide templates by ID.
KVLIB_EXPORT TZOLTOrderedDictionary<TZOLTWorkflowDesignTemplateClass> &
ZOLTWorkflowDesignTemplateList();

// Registers a template while its library is loaded: a static object in the module's unit.
class KVLIB_EXPORT TZOLTWorkflowDesignTemplateRegistrar {
public:
    TZOLTWorkflowDesignTemplateRegistrar(const QString &TemplateID,
                                         TZOLTWorkflowDesignTemplateClass TemplateClass);
    ~TZOLTWorkflowDesignTemplateRegistrar();
    TZOLTWorkflowDesignTemplateRegistrar(const TZOLTWorkflowDesignTemplateRegistrar &) = delete;
    TZOLTWorkflowDesignTemplateRegistrar &
    operator=(const TZOLTWorkflowDesignTemplateRegistrar &) = delete;

private:
    QString FTemplateID;
};

class KVLIB_EXPORT TZOLTWorkflowDesign : public TObject {
public:
    // An empty template ID and a diagram of its own.
    TZOLTWorkflowDesign();
    // The given diagram (required, not owned) and template.
    TZOLTWorkflowDesign(TZOLTFlowDiagram *ExistingDiagram, const QString &TemplateID);
    ~TZOLTWorkflowDesign() override;

    // Empties data, decisions and action groups, then InitTemplate.
    void Clear();
    // The template's data, when the template ID is registered.
    void InitTemplate();

    TZOLTFlowDiagram *Diagram() const { return FDiagram; }
    const QString &TemplateID() const { return FTemplateID; }
    TZOLTWorkflowDataList *DataList() const { return FDataList.get(); }
    std::vector<std::unique_ptr<TZOLTWorkflowActionGroup>> &ActionGroupList() {
        return FActionGroupList;
    }
    TZOLTWorkflowDesignDecisionMap *DecisionMap() const { return FDecisionMap.get(); }

private:
    void CreateLists();

    TZOLTFlowDiagram *FDiagram = nullptr;
    std::unique_ptr<TZOLTFlowDiagram> FOwnedDiagram;
    [[maybe_unused]] bool FOwnsDiagram = false;
    QString FTemplateID;
    std::unique_ptr<TZOLTWorkflowDataList> FDataList;
    std::vector<std::unique_ptr<TZOLTWorkflowActionGroup>> FActionGroupList;
    std::unique_ptr<TZOLTWorkflowDesignDecisionMap> FDecisionMap;
};
