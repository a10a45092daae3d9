#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

class TZOLTButtonEdit;
class TZOLTSelectDataManagerFrame;

// The owner of a manager frame hears of every new choice.
class KVLIB_EXPORT IZOLTSelectDataManagerFrameCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{1E950325-C96F-4D4A-8DFD-CE8836267FBA}")
    virtual void SelectDataManagerFrameValueChanged(TZOLTSelectDataManagerFrame *Frame) = 0;
};

// A choice of one record of a data type through its manager instead of a drop-down: the box
// shows the chosen record's name ("< None Selected >" before), a click or the space bar opens
// the data ID's manager in select mode.
class KVLIB_EXPORT TZOLTSelectDataManagerFrame : public TZOLTFrame, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TZOLTSelectDataManagerFrame, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTSearchSelectResult)

public:
    explicit TZOLTSelectDataManagerFrame(TComponent *AOwner);
    ~TZOLTSelectDataManagerFrame() override;

    virtual QString DataID() const = 0;
    virtual bool IsInteger() const = 0;
    // The name of the row the manager SearchForm has chosen.
    virtual QString GetDataName(TForm *SearchForm) = 0;

    // Finds the callback up the owner chain ("Could not find an
    // IZOLTSelectDataManagerFrameCallback to handle select data" when none) and shows the
    // choice.
    void AfterConstruction() override;

    QString DataIDString() const { return FDataID; }
    // "Trying to read integer but IsInteger is false" for a text-keyed frame.
    int DataIDInteger() const;
    QString DataName() const { return FDataName; }
    // Must not be nil.
    void SetCallback(IZOLTSelectDataManagerFrameCallback *Callback);

    // A new key takes the manager's name for it and tells the callback; the same key nothing.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    TZOLTButtonEdit *edtData = nullptr;

protected:
    void ValueChanged();
    void OpenManager();

    QString FDataID;
    QString FDataName;
    bool FIsInteger = false;
    IZOLTSelectDataManagerFrameCallback *FCallback = nullptr;
};
