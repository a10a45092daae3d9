#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSelectDataFrame.h"

// Lookups of shared reference data that any window places.

// "STATES": the USPS state codes; string keys.
class KVLIB_EXPORT TStateSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TStateSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TStateSelectDataFrame(TComponent *AOwner);
    ~TStateSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};

// "GROUPS": the user groups; integer keys.
class KVLIB_EXPORT TGroupSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TGroupSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TGroupSelectDataFrame(TComponent *AOwner);
    ~TGroupSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return true; }
};

// "PAYORIDGROUP": the payor ID groups; string keys.
class KVLIB_EXPORT TPayorIDGroupSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TPayorIDGroupSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TPayorIDGroupSelectDataFrame(TComponent *AOwner);
    ~TPayorIDGroupSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};
