#pragma once

#include "RTL/Interfaces.h"

// The interfaces of the billing module's EDI plug-ins, one for each of its registries
// (uEDIPlugInManager). The claims subsystem adds their operations with the formats that
// implement them; a registry hands out only implementations of its own interface.

// A claim file writer.
class IEDIClaim : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7157AEB8-BAAB-495E-8347-FAABF0085AE4}")
};

// A remittance (835) reader.
class IEDIRemit : public virtual IInterface {
public:
    KV_INTERFACE_ID("{E9886559-F192-4C8D-A9E2-C7EE9AA3790D}")
};

// A functional-acknowledgement (999) reader.
class IEDIFuncAck : public virtual IInterface {
public:
    KV_INTERFACE_ID("{D598AEF2-69B3-45AB-BD40-211FF8794D5D}")
};

// An audit-trail reader (277 and the payers' text reports).
class IEDIAuditTrail : public virtual IInterface {
public:
    KV_INTERFACE_ID("{E4B0C5E6-D84B-40EE-BC51-6C68EC185DDC}")
};
