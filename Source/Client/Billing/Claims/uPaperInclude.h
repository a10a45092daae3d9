#pragma once

#include "RTL/Interfaces.h"

// A paper claim form of the billing module's paper-form registry (uEDIPlugInManager); the
// claims subsystem adds its operations with the forms.
class IPaperIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{904F1B2E-1F57-4A4A-BE70-EE8706C0D0B5}")
};
