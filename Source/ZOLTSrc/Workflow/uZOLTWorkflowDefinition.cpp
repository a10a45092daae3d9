/*
 * Gives the workflow chart, the catalogue of things it can be built from and the results of
 * validating it their run-time class data, copying and lookup, and turns such components into
 * bytes and back. A definition holds objects and the links between them; links name their ends by
 * string ID, so lookup and removal go by comparing IDs. The property tables name the members
 * registered for each class, while the Assign methods copy some members that are not in those
 * tables. For loading, the root class name is peeked from the bytes before the reader gets to fill
 * the component.
 */
#include "uZOLTWorkflowDefinition.h"

#include "RTL/ComponentStream.h"
#include "RTL/Streams.h"

// The local static is built on the first call, so the property tables below can ask for it during
// static initialisation without depending on the order in which globals are constructed.
const TEnumInfo &ZOLTWorkflowDefinitionObjTypeInfo() {
    static const TEnumInfo Info(QStringLiteral("TZOLTWorkflowDefinitionObjType"),
                                {"otTrigger", "otFlowControl", "otAction", "otEndPoint"});
    return Info;
}

// The order here is not that of TZOLTDiagramSide: lcpLeft comes first and lcpTop third, while
// sdTop is 0 and sdLeft is 2. Going between a stored connection point and a side of a diagram
// block needs a mapping by name, not a cast.
const TEnumInfo &ZOLTWorkflowDefinitionLinkConnPointInfo() {
    static const TEnumInfo Info(QStringLiteral("TZOLTWorkflowDefinitionLinkConnPoint"),
                                {"lcpLeft", "lcpRight", "lcpTop", "lcpBottom"});
    return Info;
}

const TEnumInfo &ZOLTWorkflowAvailableActionRunAtInfo() {
    static const TEnumInfo Info(QStringLiteral("TZOLTWorkflowAvailableActionRunAt"),
                                {"wastClient", "wastServer"});
    return Info;
}

// -- the definition -------------------------------------------------------------------------------

KV_BEGIN_CLASS(TZOLTWorkflowDefinitionObject, TCollectionItem)
    .Property("ID", &TZOLTWorkflowDefinitionObject::ID)
    .Property("DefinitionID", &TZOLTWorkflowDefinitionObject::DefinitionID)
    .Enum("ObjectType", ZOLTWorkflowDefinitionObjTypeInfo(),
          &TZOLTWorkflowDefinitionObject::ObjectType)
    .Property("Comment", &TZOLTWorkflowDefinitionObject::Comment);
KV_END_CLASS

TZOLTWorkflowDefinitionObject::TZOLTWorkflowDefinitionObject(TCollection *Collection)
    : TCollectionItem(Collection) {}

TZOLTWorkflowDefinitionObject::~TZOLTWorkflowDefinitionObject() = default;

// Copies the ID unchanged, so links that name the source by ID match the copy as well; two such
// objects in one list share an ID, and FindObjectByID then returns the first. PosAndSize is copied
// too, although it is not among the properties registered above. A new member has to be added here
// by hand.
void TZOLTWorkflowDefinitionObject::Assign(const TPersistent *Source) {
    if (auto *Other = dynamic_cast<const TZOLTWorkflowDefinitionObject *>(Source)) {
        ID = Other->ID;
        DefinitionID = Other->DefinitionID;
        ObjectType = Other->ObjectType;
        PosAndSize = Other->PosAndSize;
        Comment = Other->Comment;
        return;
    }
    // Reached for a null Source as well, since dynamic_cast of a null pointer gives null.
    TCollectionItem::Assign(Source);
}

// A link holds its two ends as ID strings, not pointers, so deleting an object does not touch the
// links that name it; RemoveObjectByID of the link list is there for that.
KV_BEGIN_CLASS(TZOLTWorkflowDefinitionLink, TCollectionItem)
    .Property("ObjectID1", &TZOLTWorkflowDefinitionLink::ObjectID1)
    .Enum("ObjectConnectionPoint1", ZOLTWorkflowDefinitionLinkConnPointInfo(),
          &TZOLTWorkflowDefinitionLink::ObjectConnectionPoint1)
    .Property("ObjectID2", &TZOLTWorkflowDefinitionLink::ObjectID2)
    .Enum("ObjectConnectionPoint2", ZOLTWorkflowDefinitionLinkConnPointInfo(),
          &TZOLTWorkflowDefinitionLink::ObjectConnectionPoint2);
KV_END_CLASS

TZOLTWorkflowDefinitionLink::TZOLTWorkflowDefinitionLink(TCollection *Collection)
    : TCollectionItem(Collection) {}

TZOLTWorkflowDefinitionLink::~TZOLTWorkflowDefinitionLink() = default;

// Copies the two ends and their connection points. DiagramObject is left as it is, so the copy
// does not take over the source's pointer to something on a diagram.
void TZOLTWorkflowDefinitionLink::Assign(const TPersistent *Source) {
    if (auto *Other = dynamic_cast<const TZOLTWorkflowDefinitionLink *>(Source)) {
        ObjectID1 = Other->ObjectID1;
        ObjectConnectionPoint1 = Other->ObjectConnectionPoint1;
        ObjectID2 = Other->ObjectID2;
        ObjectConnectionPoint2 = Other->ObjectConnectionPoint2;
        return;
    }
    TCollectionItem::Assign(Source);
}

// The class data names TOwnedCollection as the parent, although the constructor goes through
// TZOLTWorkflowTypedCollection. The item class is fixed by the class info passed in that
// constructor.
KV_DEFINE_CLASS(TZOLTWorkflowDefinitionObjectList, TOwnedCollection)

TZOLTWorkflowDefinitionObjectList::TZOLTWorkflowDefinitionObjectList(TPersistent *Owner)
    : TZOLTWorkflowTypedCollection(Owner, TZOLTWorkflowDefinitionObject::StaticClassInfo()) {}

TZOLTWorkflowDefinitionObjectList::~TZOLTWorkflowDefinitionObjectList() = default;

// Linear search with an exact, case-sensitive comparison. With duplicate IDs the first in list
// order is returned, with no match nullptr, so callers must test the result.
TZOLTWorkflowDefinitionObject *
TZOLTWorkflowDefinitionObjectList::FindObjectByID(const QString &ID) const {
    for (int I = 0; I < Count(); ++I)
        if (GetItem(I)->ID == ID)
            return GetItem(I);
    return nullptr;
}

KV_DEFINE_CLASS(TZOLTWorkflowDefinitionLinkList, TOwnedCollection)

TZOLTWorkflowDefinitionLinkList::TZOLTWorkflowDefinitionLinkList(TPersistent *Owner)
    : TZOLTWorkflowTypedCollection(Owner, TZOLTWorkflowDefinitionLink::StaticClassInfo()) {}

TZOLTWorkflowDefinitionLinkList::~TZOLTWorkflowDefinitionLinkList() = default;

// Gathers the links that have the ID at either end, in list order. A link from an object to itself
// matches on both sides but is added once, because both tests share one condition.
void TZOLTWorkflowDefinitionLinkList::FindLinksWithObjectID(
    const QString &ID, TZOLTWorkflowDefinitionLinkSublist *ResultList) {
    if (!ResultList)
        throw Exception(QStringLiteral("ResultList cannot be nil!"));
    // Earlier contents go first, so the result is empty, not stale, when nothing matches.
    ResultList->Clear();
    for (int I = 0; I < Count(); ++I)
        if (TZOLTWorkflowDefinitionLink *Link = GetItem(I);
            Link->ObjectID1 == ID || Link->ObjectID2 == ID)
            ResultList->Add(Link);
}

// Removes the links attached to the object, not the object itself, which is in another list. The
// links are gathered before the first is deleted, so the loop does not rely on this collection's
// count or indexes while it shrinks. ID is not read after the gathering, so it may refer to a
// string inside one of the links that go.
void TZOLTWorkflowDefinitionLinkList::RemoveObjectByID(const QString &ID) {
    TZOLTWorkflowDefinitionLinkSublist Found;
    FindLinksWithObjectID(ID, &Found);
    for (int I = 0; I < Found.Count(); ++I) {
        TZOLTWorkflowDefinitionLink *Link = Found.Items(I);
        Link->DiagramObject = nullptr;
        delete Link;
    }
}

KV_BEGIN_CLASS(TZOLTWorkflowDefinition, TComponent)
    .Property("WorkflowID", &TZOLTWorkflowDefinition::WorkflowID)
    .Property("WorkflowName", &TZOLTWorkflowDefinition::WorkflowName)
    .Property("Objects", &TZOLTWorkflowDefinition::Objects)
    .Property("Links", &TZOLTWorkflowDefinition::Links);
KV_END_CLASS

TZOLTWorkflowDefinition::TZOLTWorkflowDefinition(TComponent *AOwner)
    : TComponent(AOwner)
    , FObjects(std::make_unique<TZOLTWorkflowDefinitionObjectList>(this))
    , FLinks(std::make_unique<TZOLTWorkflowDefinitionLinkList>(this)) {}

TZOLTWorkflowDefinition::~TZOLTWorkflowDefinition() = default;

// Empties the two lists but keeps the list objects, so pointers to the lists stay valid while
// pointers to their items do not. Links go before objects, so no link is left naming an object
// already removed.
void TZOLTWorkflowDefinition::Clear() {
    WorkflowID.clear();
    WorkflowName.clear();
    FLinks->Clear();
    FObjects->Clear();
}

// -- the available objects ----------------------------------------------------------------------

KV_BEGIN_CLASS(TZOLTWorkflowAvailableBase, TCollectionItem)
    .Property("ID", &TZOLTWorkflowAvailableBase::ID)
    .Property("Name", &TZOLTWorkflowAvailableBase::Name);
KV_END_CLASS

TZOLTWorkflowAvailableBase::TZOLTWorkflowAvailableBase(TCollection *Collection)
    : TCollectionItem(Collection) {}

TZOLTWorkflowAvailableBase::~TZOLTWorkflowAvailableBase() = default;

void TZOLTWorkflowAvailableBase::Assign(const TPersistent *Source) {
    if (auto *Other = dynamic_cast<const TZOLTWorkflowAvailableBase *>(Source)) {
        ID = Other->ID;
        Name = Other->Name;
        return;
    }
    TCollectionItem::Assign(Source);
}

KV_DEFINE_CLASS(TZOLTWorkflowAvailableVariableExposed, TZOLTWorkflowAvailableBase)
TZOLTWorkflowAvailableVariableExposed::TZOLTWorkflowAvailableVariableExposed(TCollection *C)
    : TZOLTWorkflowAvailableBase(C) {}
TZOLTWorkflowAvailableVariableExposed::~TZOLTWorkflowAvailableVariableExposed() = default;

KV_BEGIN_CLASS(TZOLTWorkflowAvailableVariableAccepted, TZOLTWorkflowAvailableBase)
    .Property("Required", &TZOLTWorkflowAvailableVariableAccepted::Required);
KV_END_CLASS
TZOLTWorkflowAvailableVariableAccepted::TZOLTWorkflowAvailableVariableAccepted(TCollection *C)
    : TZOLTWorkflowAvailableBase(C) {}
TZOLTWorkflowAvailableVariableAccepted::~TZOLTWorkflowAvailableVariableAccepted() = default;

// The base part runs first for every source, then Required is added when the source has it. From a
// plain TZOLTWorkflowAvailableBase only ID and Name arrive, and Required keeps its old value.
void TZOLTWorkflowAvailableVariableAccepted::Assign(const TPersistent *Source) {
    TZOLTWorkflowAvailableBase::Assign(Source);
    if (auto *Other = dynamic_cast<const TZOLTWorkflowAvailableVariableAccepted *>(Source))
        Required = Other->Required;
}

KV_DEFINE_CLASS(TZOLTWorkflowAvailableVariableDataItem, TZOLTWorkflowAvailableBase)
TZOLTWorkflowAvailableVariableDataItem::TZOLTWorkflowAvailableVariableDataItem(TCollection *C)
    : TZOLTWorkflowAvailableBase(C) {}
TZOLTWorkflowAvailableVariableDataItem::~TZOLTWorkflowAvailableVariableDataItem() = default;

// The data items are in a list of the variable's own, made in the constructor without an owner
// argument, unlike the lists of TZOLTWorkflowDefinition, which are given the definition.
KV_BEGIN_CLASS(TZOLTWorkflowAvailableVariable, TZOLTWorkflowAvailableBase)
    .Property("DataItems", &TZOLTWorkflowAvailableVariable::DataItems);
KV_END_CLASS
TZOLTWorkflowAvailableVariable::TZOLTWorkflowAvailableVariable(TCollection *C)
    : TZOLTWorkflowAvailableBase(C)
    , FDataItems(std::make_unique<TZOLTWorkflowAvailableVariableDataItemList>()) {}
TZOLTWorkflowAvailableVariable::~TZOLTWorkflowAvailableVariable() = default;

KV_BEGIN_CLASS(TZOLTWorkflowAvailableTrigger, TZOLTWorkflowAvailableBase)
    .Property("VariablesExposed", &TZOLTWorkflowAvailableTrigger::VariablesExposed);
KV_END_CLASS
TZOLTWorkflowAvailableTrigger::TZOLTWorkflowAvailableTrigger(TCollection *C)
    : TZOLTWorkflowAvailableBase(C)
    , FVariablesExposed(std::make_unique<TZOLTWorkflowAvailableVariableExposedList>()) {}
TZOLTWorkflowAvailableTrigger::~TZOLTWorkflowAvailableTrigger() = default;

// Copies Criteria as well, which is not a registered property. The variables go through the list's
// own Assign, so each trigger keeps its own list object and the pointer is not shared.
void TZOLTWorkflowAvailableTrigger::Assign(const TPersistent *Source) {
    if (auto *Other = dynamic_cast<const TZOLTWorkflowAvailableTrigger *>(Source)) {
        ID = Other->ID;
        Name = Other->Name;
        Criteria = Other->Criteria;
        FVariablesExposed->Assign(Other->FVariablesExposed.get());
        return;
    }
    // Another kind of available item still passes on its ID and Name here; Criteria and the
    // exposed variables then stay as they were.
    TZOLTWorkflowAvailableBase::Assign(Source);
}

KV_BEGIN_CLASS(TZOLTWorkflowAvailableAction, TZOLTWorkflowAvailableBase)
    .Enum("Target", ZOLTWorkflowAvailableActionRunAtInfo(), &TZOLTWorkflowAvailableAction::Target)
    .Property("Options", &TZOLTWorkflowAvailableAction::Options)
    .Property("VariablesAccepted", &TZOLTWorkflowAvailableAction::VariablesAccepted);
KV_END_CLASS
TZOLTWorkflowAvailableAction::TZOLTWorkflowAvailableAction(TCollection *C)
    : TZOLTWorkflowAvailableBase(C)
    , FVariablesAccepted(std::make_unique<TZOLTWorkflowAvailableVariableAcceptedList>()) {}
TZOLTWorkflowAvailableAction::~TZOLTWorkflowAvailableAction() = default;

// Follows the trigger's pattern: an action is copied with its target, options and accepted
// variables, while any other available item gives just ID and Name through the base.
void TZOLTWorkflowAvailableAction::Assign(const TPersistent *Source) {
    if (auto *Other = dynamic_cast<const TZOLTWorkflowAvailableAction *>(Source)) {
        ID = Other->ID;
        Name = Other->Name;
        Target = Other->Target;
        Options = Other->Options;
        FVariablesAccepted->Assign(Other->FVariablesAccepted.get());
        return;
    }
    TZOLTWorkflowAvailableBase::Assign(Source);
}

// Registers nothing beyond ID and Name. What tells FindByID that an item is flow control is the
// list it sits in, not a field of the item.
KV_DEFINE_CLASS(TZOLTWorkflowAvailableFlowControl, TZOLTWorkflowAvailableBase)
TZOLTWorkflowAvailableFlowControl::TZOLTWorkflowAvailableFlowControl(TCollection *C)
    : TZOLTWorkflowAvailableBase(C) {}
TZOLTWorkflowAvailableFlowControl::~TZOLTWorkflowAvailableFlowControl() = default;

KV_DEFINE_CLASS(TZOLTWorkflowAvailableEndPoint, TZOLTWorkflowAvailableBase)
TZOLTWorkflowAvailableEndPoint::TZOLTWorkflowAvailableEndPoint(TCollection *C)
    : TZOLTWorkflowAvailableBase(C) {}
TZOLTWorkflowAvailableEndPoint::~TZOLTWorkflowAvailableEndPoint() = default;

KV_BEGIN_CLASS(TZOLTWorkflowAvailableObjects, TComponent)
    .Property("Triggers", &TZOLTWorkflowAvailableObjects::Triggers)
    .Property("Actions", &TZOLTWorkflowAvailableObjects::Actions)
    .Property("FlowControl", &TZOLTWorkflowAvailableObjects::FlowControl)
    .Property("EndPoints", &TZOLTWorkflowAvailableObjects::EndPoints);
KV_END_CLASS

TZOLTWorkflowAvailableObjects::TZOLTWorkflowAvailableObjects(TComponent *AOwner)
    : TComponent(AOwner)
    , FTriggers(std::make_unique<TZOLTWorkflowAvailableTriggerList>())
    , FActions(std::make_unique<TZOLTWorkflowAvailableActionList>())
    , FFlowControl(std::make_unique<TZOLTWorkflowAvailableFlowControlList>())
    , FEndPoints(std::make_unique<TZOLTWorkflowAvailableEndPointList>()) {}

TZOLTWorkflowAvailableObjects::~TZOLTWorkflowAvailableObjects() = default;

// Searches triggers, actions, flow control and end points in that order, and the first match wins:
// an ID used by both a trigger and an end point gives the trigger, with otTrigger. Kind may be
// null; when nothing is found it is not written, so test the returned pointer before reading it.
TZOLTWorkflowAvailableBase *
TZOLTWorkflowAvailableObjects::FindByID(const QString &ID,
                                        TZOLTWorkflowDefinitionObjType *Kind) const {
    // Each list is paired with its kind explicitly because the order differs from that of the enum
    // names above, where otFlowControl comes before otAction. The pointers are borrowed from the
    // members for the length of the call.
    const std::pair<TCollection *, TZOLTWorkflowDefinitionObjType> Lists[] = {
        {FTriggers.get(), TZOLTWorkflowDefinitionObjType::otTrigger},
        {FActions.get(), TZOLTWorkflowDefinitionObjType::otAction},
        {FFlowControl.get(), TZOLTWorkflowDefinitionObjType::otFlowControl},
        {FEndPoints.get(), TZOLTWorkflowDefinitionObjType::otEndPoint}};
    for (const auto &[List, Type] : Lists)
        for (int I = 0; I < List->Count(); ++I)
            if (auto *Item = List->ItemsAs<TZOLTWorkflowAvailableBase>(I); Item->ID == ID) {
                if (Kind)
                    *Kind = Type;
                return Item;
            }
    return nullptr;
}

// -- the validation result ----------------------------------------------------------------------

KV_BEGIN_CLASS(TZOLTWorkflowDefinitionValidatorIssue, TCollectionItem)
    .Property("IssueTypeID", &TZOLTWorkflowDefinitionValidatorIssue::IssueTypeID)
    .Property("Msg", &TZOLTWorkflowDefinitionValidatorIssue::Msg)
    .Property("LinkID", &TZOLTWorkflowDefinitionValidatorIssue::LinkID)
    .Property("ObjectID", &TZOLTWorkflowDefinitionValidatorIssue::ObjectID);
KV_END_CLASS

TZOLTWorkflowDefinitionValidatorIssue::TZOLTWorkflowDefinitionValidatorIssue(TCollection *C)
    : TCollectionItem(C) {}
TZOLTWorkflowDefinitionValidatorIssue::~TZOLTWorkflowDefinitionValidatorIssue() = default;

KV_DEFINE_CLASS(TZOLTWorkflowDefinitionValidatorIssueList, TCollection)

TZOLTWorkflowDefinitionValidatorIssueList::TZOLTWorkflowDefinitionValidatorIssueList()
    : TZOLTWorkflowTypedCollection(TZOLTWorkflowDefinitionValidatorIssue::StaticClassInfo()) {}
TZOLTWorkflowDefinitionValidatorIssueList::~TZOLTWorkflowDefinitionValidatorIssueList() = default;

// Stores the four strings as given, without checking that LinkID or ObjectID names anything. The
// item itself comes from the overload without arguments.
TZOLTWorkflowDefinitionValidatorIssue *
TZOLTWorkflowDefinitionValidatorIssueList::Add(const QString &IssueTypeID, const QString &Msg,
                                               const QString &LinkID, const QString &ObjectID) {
    TZOLTWorkflowDefinitionValidatorIssue *Issue = Add();
    Issue->IssueTypeID = IssueTypeID;
    Issue->Msg = Msg;
    Issue->LinkID = LinkID;
    Issue->ObjectID = ObjectID;
    return Issue;
}

// Both lists have the same class and an issue has no severity property, so whether it is a warning
// or an error shows only in which list it was added to.
KV_BEGIN_CLASS(TZOLTWorkflowDefinitionValidatorResults, TComponent)
    .Property("Warnings", &TZOLTWorkflowDefinitionValidatorResults::Warnings)
    .Property("Errors", &TZOLTWorkflowDefinitionValidatorResults::Errors);
KV_END_CLASS

TZOLTWorkflowDefinitionValidatorResults::TZOLTWorkflowDefinitionValidatorResults(TComponent *AOwner)
    : TComponent(AOwner)
    , FWarnings(std::make_unique<TZOLTWorkflowDefinitionValidatorIssueList>())
    , FErrors(std::make_unique<TZOLTWorkflowDefinitionValidatorIssueList>()) {}

TZOLTWorkflowDefinitionValidatorResults::~TZOLTWorkflowDefinitionValidatorResults() = default;

// -- streams --------------------------------------------------------------------------------------

QByteArray ZOLTWorkflowWriteComponent(TComponent *Component) {
    TMemoryStream Stream;
    WriteComponentToStream(Stream, Component);
    return Stream.Bytes();
}

namespace {
// The class name of a stream's root: after the signature, a short string, unless a filer
// prefix comes first (then unknown: empty).
QString StreamRootClassName(const QByteArray &Bytes) {
    // The size test must come first, as byte 4 is read next. Bytes 0 to 3 are skipped without
    // being checked. A high nibble of 0xF marks a filer prefix, so a name length can be recognised
    // up to 0xEF, 239 characters.
    if (Bytes.size() < 5 || (quint8(Bytes.at(4)) & 0xF0) == 0xF0)
        return QString();
    // The cast keeps lengths above 127 from turning negative where char is signed. For
    // TZOLTWorkflowDefinition the byte is 23, the name fills bytes 5 to 27, and at least 28 bytes
    // are needed; a shorter array counts as unknown.
    const int Length = quint8(Bytes.at(4));
    if (Bytes.size() < 5 + Length)
        return QString();
    return QString::fromLatin1(Bytes.mid(5, Length));
}
} // namespace

// Empty input leaves Root as it was and is not an error, so a caller cannot tell it from a
// successful read.
void ZOLTWorkflowReadComponent(const QByteArray &Bytes, TComponent *Root) {
    if (Bytes.isEmpty())
        return;
    // The reader fills whatever root it is given; a stream of another kind must not be taken
    // for ours.
    const QString Streamed = StreamRootClassName(Bytes);
    // The name must be that of Root's own class, apart from case; a descendant's or an ancestor's
    // is refused. An unknown name passes and is left to the reader. The test comes before reading,
    // so a refused stream has changed nothing in Root.
    if (!Streamed.isEmpty() && Streamed.compare(Root->ClassName(), Qt::CaseInsensitive) != 0)
        throw EReadError(
            QStringLiteral("The stream holds a %1, not a %2").arg(Streamed, Root->ClassName()));
    TBytesStream Stream(Bytes);
    ReadComponentFromStream(Stream, Root);
}
