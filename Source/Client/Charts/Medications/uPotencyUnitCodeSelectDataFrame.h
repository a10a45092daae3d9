#pragma once

#include "uZOLTSelectDataFrame.h"

// The lookup of the NCPDP potency unit codes a prescription's quantity is counted in
// ("POTENCYUNITCODES", text keys).
class TPotencyUnitCodeSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TPotencyUnitCodeSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TPotencyUnitCodeSelectDataFrame(TComponent *AOwner);
    ~TPotencyUnitCodeSelectDataFrame() override;

    QString DataID() const override;
    bool IsInteger() const override;
};
