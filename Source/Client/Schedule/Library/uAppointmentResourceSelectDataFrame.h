#pragma once

#include "uZOLTSelectDataImageEditFrame.h"

// The resource picker of data-bound windows: the active resources in their order, integer keys;
// where a window offers the all or the none entry, that entry's key is -1.
class TAppointmentResourceSelectDataFrame : public TZOLTSelectDataImageEditFrame {
    Q_OBJECT
    KV_CLASS(TAppointmentResourceSelectDataFrame, TZOLTSelectDataImageEditFrame)

public:
    explicit TAppointmentResourceSelectDataFrame(TComponent *AOwner);
    ~TAppointmentResourceSelectDataFrame() override;

    QString DataID() const override;
    bool IsInteger() const override { return true; }
};
