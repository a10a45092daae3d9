#pragma once

#include "KVLibGlobal.h"
#include "uZOLTParamCollection.h"

#include "RTL/Interfaces.h"

#include <QPointer>

class TInspector;
class TInspectorRow;

// The owner of an inspector-bound collection: runs the custom items' buttons and hears of
// every value the user changes.
class KVLIB_EXPORT IZOLTParamCollectionCallbackIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{5F638DE9-C5DB-456F-8F1D-F2526DE73F88}")
    virtual bool ParamCollCustomItemExecute(TZOLTParamCollItem *Item) = 0;
    virtual void ParamCollModified(TZOLTParamCollItem *Item) = 0;

protected:
    ~IZOLTParamCollectionCallbackIntf() override;
};

// Shows any collection as inspector rows, one per item, without binding them.
class KVLIB_EXPORT TZOLTParamCollectionRenderInspector {
public:
    static void RenderCollection(TZOLTParamCollection *Coll, TInspector *dxIns);
};

// A collection bound to one inspector (which it does not own): what the user enters becomes
// the items' values, and the callback hears of it.
class KVLIB_EXPORT TZOLTParamCollectionInspector : public TZOLTParamCollection {
public:
    TZOLTParamCollectionInspector(TInspector *Inspector,
                                  IZOLTParamCollectionCallbackIntf *Callback);
    ~TZOLTParamCollectionInspector() override;

    TInspector *Inspector() const { return FInspector; }
    // Replaces every row and binds every item again.
    void RenderCollection();
    // Raises "No callback assigned" without one.
    void CheckCallback() const;
    // The inspector's edited event: the row's item takes its text.
    void InspectorEdited(TObject *Sender, TInspectorRow *Row);
    // A custom item's button: the callback's answer for the focused row's item; false when
    // there is none.
    bool ButtonRowClick();

private:
    void Unhook();

    QPointer<TInspector> FInspector;
    TInterfacePtr<IZOLTParamCollectionCallbackIntf> FCallback;
};
