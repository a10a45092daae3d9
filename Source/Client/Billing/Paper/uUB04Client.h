#pragma once

#include "uPaperInclude.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTReportFastReportServerSideHelper.h"

#include <memory>

class TStrings;
class TUB04Options;

// The UB-04 paper form: the claims and the print settings go to the billing report service,
// whose UB04 operation draws the form; the prepared pages come back and are printed or
// previewed. Printed claims get the confirmation of the other paper forms.

// The request's settings from a profile's lines: PrintTextOnly only for "T", the offsets as
// decimal numbers (0 when they are none).
void ReadUB04Params(TUB04Options &Options, const TStrings &Params);

class TIUB04 : public TZOLTInterfacedObject,
               public IPaperIntf,
               public IZOLTReportFastReportServerSideHelperConsumer {
    KV_INTERFACES(TZOLTInterfacedObject, IPaperIntf, IZOLTReportFastReportServerSideHelperConsumer)

public:
    TIUB04();
    ~TIUB04() override;

    bool PrintClaims(const TStringList &RcvParams, bool APreview,
                     TdatClaimData *datClaims) override;
    bool PrintSample(const TStringList &RcvParams, bool Preview) override;
    void RequestParams(const QString &svcReq, const QString &Param1,
                       TZOLTParamCollection &RetParams) override;
    bool PrepareClaims(const TStringList &RcvParams, TStringList &RetParams) override;

    void GetReportFromServer(QString &FileID) override;
    void ReportEmpty() override;

private:
    void Print(const TStringList &Params, bool Preview, std::shared_ptr<TdatClaimData> Claims);

    // The options of the print under way.
    TUB04Options *FOptions = nullptr;
};
