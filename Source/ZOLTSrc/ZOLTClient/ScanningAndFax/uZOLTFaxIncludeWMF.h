#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFaxInclude.h"

class QPicture;

// A fax of recorded pages; adding one has no effect.
class KVLIB_EXPORT TZOLTNewFaxWMF : public TZOLTNewFax {
public:
    TZOLTNewFaxWMF();
    ~TZOLTNewFaxWMF() override;

    void AddNewMetafilePage(const QPicture &M);
};
