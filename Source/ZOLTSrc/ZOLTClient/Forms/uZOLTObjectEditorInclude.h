#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class TStream;

// An object editor as its broker holds it; it has no identifier of its own, so it is never
// asked for, only handed over.
class KVLIB_EXPORT IObjectEditor : public virtual IInterface {
protected:
    ~IObjectEditor() override;
};

// Sets up the editor of one object type in a window. Kept for object editors; nothing in the
// system makes brokers yet.
class KVLIB_EXPORT TObjectEditorBroker : public TObject {
public:
    TObjectEditorBroker();
    TObjectEditorBroker(const TObjectEditorBroker &) = delete;
    TObjectEditorBroker &operator=(const TObjectEditorBroker &) = delete;
    // Runs this class's DeInit: a descendant that holds more lets go of it in its own
    // destructor.
    ~TObjectEditorBroker() override;

    virtual void Init(QWidget *Owner, bool ReadOnly, TStream *Stream1, TStream *Stream2) = 0;
    // Drops the editor and frees its control.
    virtual void DeInit();

    bool Defined() const { return !ObjectEditorObj.isNull(); }
    IObjectEditor *ObjectEditor() const { return FObjectEditor.get(); }
    void SetObjectEditor(IObjectEditor *Value) { FObjectEditor = Value; }

    // Owned; the guard notices when its parent window freed it first.
    QPointer<QWidget> ObjectEditorObj;
    int ObjectTypeID = 0;

private:
    TInterfacePtr<IObjectEditor> FObjectEditor;
};

// A broker class: its virtual constructor.
using TObjectEditorBrokerClass = std::unique_ptr<TObjectEditorBroker> (*)();

template <class T> std::unique_ptr<TObjectEditorBroker> ObjectEditorBrokerClassOf() {
    return std::make_unique<T>();
}

// Which broker class serves an object type.
class KVLIB_EXPORT TObjectEditorContainer : public TObject {
public:
    TObjectEditorContainer(int AObjectTypeID, TObjectEditorBrokerClass ABroker);
    ~TObjectEditorContainer() override;

    // A new broker of the class, for the container's object type.
    std::unique_ptr<TObjectEditorBroker> GetBroker() const;

    int ObjectTypeID;
    TObjectEditorBrokerClass BrokerClass;
};
