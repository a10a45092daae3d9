#pragma once

#include "RTL/Interfaces.h"

#include <QString>

class TStringList;
class TZOLTParamCollection;
class TdatClaimData;

// A paper claim form of the billing module's paper-form registry (uEDIPlugInManager).
class IPaperIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{904F1B2E-1F57-4A4A-BE70-EE8706C0D0B5}")
    // The claims selected in datClaims, printed or previewed; false when nothing was printed.
    virtual bool PrintClaims(const TStringList &RcvParams, bool APreview,
                             TdatClaimData *datClaims) = 0;
    virtual bool PrintSample(const TStringList &RcvParams, bool Preview) = 0;
    virtual void RequestParams(const QString &svcReq, const QString &Param1,
                               TZOLTParamCollection &RetParams) = 0;
    virtual bool PrepareClaims(const TStringList &RcvParams, TStringList &RetParams) = 0;
};
