#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

class TZOLTNewFax;

// The fax hand-over to the document module. The receiver takes the subject and recipients,
// calls GetTIFFile and loads the pages from it; it neither keeps nor frees the object.
class KVLIB_EXPORT IZOLTGlobalsFax : public virtual IInterface {
public:
    KV_INTERFACE_ID("{58C5DB68-91EE-443E-AA4C-E0F2CEA9F75B}")
    virtual void SendFax(TZOLTNewFax *FaxInfo) = 0;

protected:
    ~IZOLTGlobalsFax() override;
};

// The globals' fax interface; raises "ZOLTGlobals does not support IZOLTGlobalsFax!" when they
// have none (or there are no globals).
KVLIB_EXPORT TInterfacePtr<IZOLTGlobalsFax> CheckZOLTGlobalsForFaxIntf();
