#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Collections.h"
#include "RTL/Components.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

// The objects of one workflow, the catalogue of building blocks the server offers and the
// result of a server-side validation. Client and server exchange them as component streams
// ("TPF0") of their published properties, enumerations by name: the property names, their
// order and the value names are the wire format, so they never change.

enum class TZOLTWorkflowDefinitionObjType { otTrigger, otFlowControl, otAction, otEndPoint };
enum class TZOLTWorkflowDefinitionLinkConnPoint { lcpLeft, lcpRight, lcpTop, lcpBottom };
enum class TZOLTWorkflowAvailableActionRunAt { wastClient, wastServer };

KVCORE_EXPORT const TEnumInfo &ZOLTWorkflowDefinitionObjTypeInfo();
KVCORE_EXPORT const TEnumInfo &ZOLTWorkflowDefinitionLinkConnPointInfo();
KVCORE_EXPORT const TEnumInfo &ZOLTWorkflowAvailableActionRunAtInfo();

// Typed access to a collection of T items (a TCollection or TOwnedCollection beneath).
template <class T, class Base = TCollection> class TZOLTWorkflowTypedCollection : public Base {
public:
    using Base::Base;
    T *Add() { return static_cast<T *>(TCollection::Add()); }
    T *GetItem(int Index) const { return this->template ItemsAs<T>(Index); }
    void SetItem(int Index, const T *Value) { this->SetItems(Index, Value); }
};

// -- the definition -------------------------------------------------------------------------------

class KVCORE_EXPORT TZOLTWorkflowDefinitionObject : public TCollectionItem {
    KV_CLASS(TZOLTWorkflowDefinitionObject, TCollectionItem)

public:
    explicit TZOLTWorkflowDefinitionObject(TCollection *Collection = nullptr);
    ~TZOLTWorkflowDefinitionObject() override;
    void Assign(const TPersistent *Source) override;

    QString ID;
    // The ID of the available object it was made from.
    QString DefinitionID;
    TZOLTWorkflowDefinitionObjType ObjectType = TZOLTWorkflowDefinitionObjType::otTrigger;
    // Declared for the designer; the stream carries no record values, so it is not written.
    QRect PosAndSize;
    QString Comment;
    // The diagram block that shows it (not owned, not streamed).
    void *DiagramObject = nullptr;
};

class KVCORE_EXPORT TZOLTWorkflowDefinitionLink : public TCollectionItem {
    KV_CLASS(TZOLTWorkflowDefinitionLink, TCollectionItem)

public:
    explicit TZOLTWorkflowDefinitionLink(TCollection *Collection = nullptr);
    ~TZOLTWorkflowDefinitionLink() override;
    void Assign(const TPersistent *Source) override;

    // From object 1 to object 2.
    QString ObjectID1;
    TZOLTWorkflowDefinitionLinkConnPoint ObjectConnectionPoint1 =
        TZOLTWorkflowDefinitionLinkConnPoint::lcpLeft;
    QString ObjectID2;
    TZOLTWorkflowDefinitionLinkConnPoint ObjectConnectionPoint2 =
        TZOLTWorkflowDefinitionLinkConnPoint::lcpLeft;
    // The diagram line that shows it (not owned, not streamed).
    void *DiagramObject = nullptr;
};

class KVCORE_EXPORT TZOLTWorkflowDefinitionObjectList
    : public TZOLTWorkflowTypedCollection<TZOLTWorkflowDefinitionObject, TOwnedCollection> {
    KV_CLASS(TZOLTWorkflowDefinitionObjectList, TOwnedCollection)

public:
    explicit TZOLTWorkflowDefinitionObjectList(TPersistent *Owner = nullptr);
    ~TZOLTWorkflowDefinitionObjectList() override;

    // The first object with that ID; nullptr when none.
    TZOLTWorkflowDefinitionObject *FindObjectByID(const QString &ID) const;
};

// A non-owning list of links.
class KVCORE_EXPORT TZOLTWorkflowDefinitionLinkSublist : public TObject {
public:
    int Count() const { return int(FItems.size()); }
    TZOLTWorkflowDefinitionLink *Items(int Index) const { return FItems.at(Index); }
    void Add(TZOLTWorkflowDefinitionLink *Link) { FItems.append(Link); }
    void Clear() { FItems.clear(); }

private:
    QList<TZOLTWorkflowDefinitionLink *> FItems;
};

class KVCORE_EXPORT TZOLTWorkflowDefinitionLinkList
    : public TZOLTWorkflowTypedCollection<TZOLTWorkflowDefinitionLink, TOwnedCollection> {
    KV_CLASS(TZOLTWorkflowDefinitionLinkList, TOwnedCollection)

public:
    explicit TZOLTWorkflowDefinitionLinkList(TPersistent *Owner = nullptr);
    ~TZOLTWorkflowDefinitionLinkList() override;

    // Every link with the ID at either end, in collection order; raises "ResultList cannot be
    // nil!" without a list.
    void FindLinksWithObjectID(const QString &ID, TZOLTWorkflowDefinitionLinkSublist *ResultList);
    // Frees every link touching the object, clearing its diagram reference first.
    void RemoveObjectByID(const QString &ID);
};

// One workflow: the root of a definition stream.
class KVCORE_EXPORT TZOLTWorkflowDefinition : public TComponent {
    KV_CLASS(TZOLTWorkflowDefinition, TComponent)

public:
    explicit TZOLTWorkflowDefinition(TComponent *AOwner = nullptr);
    ~TZOLTWorkflowDefinition() override;

    QString WorkflowID;
    QString WorkflowName;
    TZOLTWorkflowDefinitionObjectList *Objects() const { return FObjects.get(); }
    TZOLTWorkflowDefinitionLinkList *Links() const { return FLinks.get(); }
    // Empties ID, name, objects and links (a stream read replaces only what it carries).
    void Clear();

private:
    std::unique_ptr<TZOLTWorkflowDefinitionObjectList> FObjects;
    std::unique_ptr<TZOLTWorkflowDefinitionLinkList> FLinks;
};

// -- the available objects ----------------------------------------------------------------------

class KVCORE_EXPORT TZOLTWorkflowAvailableBase : public TCollectionItem {
    KV_CLASS(TZOLTWorkflowAvailableBase, TCollectionItem)

public:
    explicit TZOLTWorkflowAvailableBase(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableBase() override;
    void Assign(const TPersistent *Source) override;

    QString ID;
    QString Name;
};

// A typed owning collection of available items.
template <class T> class TZOLTWorkflowAvailableList : public TZOLTWorkflowTypedCollection<T> {
public:
    TZOLTWorkflowAvailableList()
        : TZOLTWorkflowTypedCollection<T>(T::StaticClassInfo()) {}
};

class KVCORE_EXPORT TZOLTWorkflowAvailableVariableExposed : public TZOLTWorkflowAvailableBase {
    KV_CLASS(TZOLTWorkflowAvailableVariableExposed, TZOLTWorkflowAvailableBase)

public:
    explicit TZOLTWorkflowAvailableVariableExposed(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableVariableExposed() override;
};

class KVCORE_EXPORT TZOLTWorkflowAvailableVariableAccepted : public TZOLTWorkflowAvailableBase {
    KV_CLASS(TZOLTWorkflowAvailableVariableAccepted, TZOLTWorkflowAvailableBase)

public:
    explicit TZOLTWorkflowAvailableVariableAccepted(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableVariableAccepted() override;
    void Assign(const TPersistent *Source) override;

    bool Required = false;
};

class KVCORE_EXPORT TZOLTWorkflowAvailableVariableDataItem : public TZOLTWorkflowAvailableBase {
    KV_CLASS(TZOLTWorkflowAvailableVariableDataItem, TZOLTWorkflowAvailableBase)

public:
    explicit TZOLTWorkflowAvailableVariableDataItem(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableVariableDataItem() override;
};

using TZOLTWorkflowAvailableVariableExposedList =
    TZOLTWorkflowAvailableList<TZOLTWorkflowAvailableVariableExposed>;
using TZOLTWorkflowAvailableVariableAcceptedList =
    TZOLTWorkflowAvailableList<TZOLTWorkflowAvailableVariableAccepted>;
using TZOLTWorkflowAvailableVariableDataItemList =
    TZOLTWorkflowAvailableList<TZOLTWorkflowAvailableVariableDataItem>;

class KVCORE_EXPORT TZOLTWorkflowAvailableVariable : public TZOLTWorkflowAvailableBase {
    KV_CLASS(TZOLTWorkflowAvailableVariable, TZOLTWorkflowAvailableBase)

public:
    explicit TZOLTWorkflowAvailableVariable(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableVariable() override;

    TZOLTWorkflowAvailableVariableDataItemList *DataItems() const { return FDataItems.get(); }

private:
    std::unique_ptr<TZOLTWorkflowAvailableVariableDataItemList> FDataItems;
};

class KVCORE_EXPORT TZOLTWorkflowAvailableTrigger : public TZOLTWorkflowAvailableBase {
    KV_CLASS(TZOLTWorkflowAvailableTrigger, TZOLTWorkflowAvailableBase)

public:
    explicit TZOLTWorkflowAvailableTrigger(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableTrigger() override;
    void Assign(const TPersistent *Source) override;

    TZOLTWorkflowAvailableVariableExposedList *VariablesExposed() const {
        return FVariablesExposed.get();
    }
    // Not streamed.
    QString Criteria;

private:
    std::unique_ptr<TZOLTWorkflowAvailableVariableExposedList> FVariablesExposed;
};

class KVCORE_EXPORT TZOLTWorkflowAvailableAction : public TZOLTWorkflowAvailableBase {
    KV_CLASS(TZOLTWorkflowAvailableAction, TZOLTWorkflowAvailableBase)

public:
    explicit TZOLTWorkflowAvailableAction(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableAction() override;
    void Assign(const TPersistent *Source) override;

    TZOLTWorkflowAvailableActionRunAt Target = TZOLTWorkflowAvailableActionRunAt::wastClient;
    QString Options;
    TZOLTWorkflowAvailableVariableAcceptedList *VariablesAccepted() const {
        return FVariablesAccepted.get();
    }

private:
    std::unique_ptr<TZOLTWorkflowAvailableVariableAcceptedList> FVariablesAccepted;
};

class KVCORE_EXPORT TZOLTWorkflowAvailableFlowControl : public TZOLTWorkflowAvailableBase {
    KV_CLASS(TZOLTWorkflowAvailableFlowControl, TZOLTWorkflowAvailableBase)

public:
    explicit TZOLTWorkflowAvailableFlowControl(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableFlowControl() override;
};

class KVCORE_EXPORT TZOLTWorkflowAvailableEndPoint : public TZOLTWorkflowAvailableBase {
    KV_CLASS(TZOLTWorkflowAvailableEndPoint, TZOLTWorkflowAvailableBase)

public:
    explicit TZOLTWorkflowAvailableEndPoint(TCollection *Collection = nullptr);
    ~TZOLTWorkflowAvailableEndPoint() override;
};

using TZOLTWorkflowAvailableTriggerList = TZOLTWorkflowAvailableList<TZOLTWorkflowAvailableTrigger>;
using TZOLTWorkflowAvailableActionList = TZOLTWorkflowAvailableList<TZOLTWorkflowAvailableAction>;
using TZOLTWorkflowAvailableFlowControlList =
    TZOLTWorkflowAvailableList<TZOLTWorkflowAvailableFlowControl>;
using TZOLTWorkflowAvailableEndPointList =
    TZOLTWorkflowAvailableList<TZOLTWorkflowAvailableEndPoint>;

// The catalogue: the root of the available-objects stream.
class KVCORE_EXPORT TZOLTWorkflowAvailableObjects : public TComponent {
    KV_CLASS(TZOLTWorkflowAvailableObjects, TComponent)

public:
    explicit TZOLTWorkflowAvailableObjects(TComponent *AOwner = nullptr);
    ~TZOLTWorkflowAvailableObjects() override;

    TZOLTWorkflowAvailableTriggerList *Triggers() const { return FTriggers.get(); }
    TZOLTWorkflowAvailableActionList *Actions() const { return FActions.get(); }
    TZOLTWorkflowAvailableFlowControlList *FlowControl() const { return FFlowControl.get(); }
    TZOLTWorkflowAvailableEndPointList *EndPoints() const { return FEndPoints.get(); }
    // The available object of that ID in any of the four lists, and its kind; nullptr when none.
    TZOLTWorkflowAvailableBase *FindByID(const QString &ID,
                                         TZOLTWorkflowDefinitionObjType *Kind = nullptr) const;

private:
    std::unique_ptr<TZOLTWorkflowAvailableTriggerList> FTriggers;
    std::unique_ptr<TZOLTWorkflowAvailableActionList> FActions;
    std::unique_ptr<TZOLTWorkflowAvailableFlowControlList> FFlowControl;
    std::unique_ptr<TZOLTWorkflowAvailableEndPointList> FEndPoints;
};

// -- the validation result ----------------------------------------------------------------------

class KVCORE_EXPORT TZOLTWorkflowDefinitionValidatorIssue : public TCollectionItem {
    KV_CLASS(TZOLTWorkflowDefinitionValidatorIssue, TCollectionItem)

public:
    explicit TZOLTWorkflowDefinitionValidatorIssue(TCollection *Collection = nullptr);
    ~TZOLTWorkflowDefinitionValidatorIssue() override;

    QString IssueTypeID;
    QString Msg;
    QString LinkID;
    QString ObjectID;
};

class KVCORE_EXPORT TZOLTWorkflowDefinitionValidatorIssueList
    : public TZOLTWorkflowTypedCollection<TZOLTWorkflowDefinitionValidatorIssue> {
    KV_CLASS(TZOLTWorkflowDefinitionValidatorIssueList, TCollection)

public:
    TZOLTWorkflowDefinitionValidatorIssueList();
    ~TZOLTWorkflowDefinitionValidatorIssueList() override;

    using TZOLTWorkflowTypedCollection::Add;
    TZOLTWorkflowDefinitionValidatorIssue *Add(const QString &IssueTypeID, const QString &Msg,
                                               const QString &LinkID, const QString &ObjectID);
};

// The root of the validation-result stream.
class KVCORE_EXPORT TZOLTWorkflowDefinitionValidatorResults : public TComponent {
    KV_CLASS(TZOLTWorkflowDefinitionValidatorResults, TComponent)

public:
    explicit TZOLTWorkflowDefinitionValidatorResults(TComponent *AOwner = nullptr);
    ~TZOLTWorkflowDefinitionValidatorResults() override;

    TZOLTWorkflowDefinitionValidatorIssueList *Warnings() const { return FWarnings.get(); }
    TZOLTWorkflowDefinitionValidatorIssueList *Errors() const { return FErrors.get(); }
    // Warnings do not count.
    bool ValidatedSuccessfully() const { return FErrors->Count() == 0; }

private:
    std::unique_ptr<TZOLTWorkflowDefinitionValidatorIssueList> FWarnings;
    std::unique_ptr<TZOLTWorkflowDefinitionValidatorIssueList> FErrors;
};

// -- streams --------------------------------------------------------------------------------------

// The component's whole tree as a component stream.
KVCORE_EXPORT QByteArray ZOLTWorkflowWriteComponent(TComponent *Component);
// Reads a component stream into Root from its start. A stream of another root class raises
// EReadError "The stream holds a <class>, not a <class>"; an empty one leaves Root as it is.
KVCORE_EXPORT void ZOLTWorkflowReadComponent(const QByteArray &Bytes, TComponent *Root);
