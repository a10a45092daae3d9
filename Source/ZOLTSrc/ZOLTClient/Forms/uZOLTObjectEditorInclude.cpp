/*
 * Holds an object editor together with its widget, and makes a new broker from a stored factory
 * function, handing it the container's object type ID.
 */
#include "uZOLTObjectEditorInclude.h"

#include "RTL/SysUtils.h"

IObjectEditor::~IObjectEditor() = default;

TObjectEditorBroker::TObjectEditorBroker() = default;

TObjectEditorBroker::~TObjectEditorBroker() {
    TObjectEditorBroker::DeInit();
}

void TObjectEditorBroker::DeInit() {
    FObjectEditor = nullptr;
    // The guarded pointer reads null if the widget is already gone, and deleting null does
    // nothing, so DeInit may run repeatedly.
    delete ObjectEditorObj.data();
    ObjectEditorObj = nullptr;
}

TObjectEditorContainer::TObjectEditorContainer(int AObjectTypeID, TObjectEditorBrokerClass ABroker)
    : ObjectTypeID(AObjectTypeID)
    , BrokerClass(ABroker) {}

TObjectEditorContainer::~TObjectEditorContainer() = default;

std::unique_ptr<TObjectEditorBroker> TObjectEditorContainer::GetBroker() const {
    if (!BrokerClass)
        throw Exception(QStringLiteral("TObjectEditorContainer: BrokerClass is not defined!"));
    std::unique_ptr<TObjectEditorBroker> broker = BrokerClass();
    broker->ObjectTypeID = ObjectTypeID;
    return broker;
}
