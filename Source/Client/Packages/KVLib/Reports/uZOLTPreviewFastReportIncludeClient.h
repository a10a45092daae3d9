#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

class TfrxPreview;

// What the object of a FastReport preview toolbar item does when it is chosen: it gets the
// preview control of the window it was chosen in.
class KVLIB_EXPORT IZOLTPreviewFastReportItem : public virtual IInterface {
public:
    KV_INTERFACE_ID("{5D14BA4C-E724-452E-AE47-2B6759497AC1}")
    virtual void Execute(TfrxPreview *Preview) = 0;

protected:
    ~IZOLTPreviewFastReportItem() override;
};
