#pragma once

#include "uZOLTSelectDataFrame.h"

// The names of the custom request data a vaccine lookup may send.
struct TVaccineDataCustomDataIDs {
    // Each vaccine's default amount, answered as "DA=<amount>".
    const char *DefaultAmount;
};
inline constexpr TVaccineDataCustomDataIDs VaccineDataCustomDataIDs{"DA"};

// "Vaccines": the active vaccines (a record's own vaccine too when the window asks for it),
// string keys.
class TVaccineSelectDataFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TVaccineSelectDataFrame, TZOLTSelectDataFrame)

public:
    explicit TVaccineSelectDataFrame(TComponent *AOwner);
    ~TVaccineSelectDataFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};
