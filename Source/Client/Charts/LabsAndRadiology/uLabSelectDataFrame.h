#pragma once

#include "uZOLTSelectDataFrame.h"

namespace uLabPersistentObjects {
enum class TLabType;
}

// "Labs": the active labs (a record's own lab too when the window asks for it), string keys;
// the pick list of the lab order editor and of lab results.
class TLabSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TLabSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TLabSelectDataFrame(TComponent *AOwner);
    ~TLabSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }

    // Asks the server for each lab's in-house flag and type (TLabDataCustomDataIDs); before the
    // window's fetch.
    void AskForLabDetails();
    // The chosen lab's, once asked for: false and ltGeneric without a lab.
    bool LabInHouse() const;
    uLabPersistentObjects::TLabType LabType() const;
};
