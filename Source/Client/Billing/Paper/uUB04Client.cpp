/*
 * Prints the UB-04 form by sending claims and settings to the billing report service. PrintClaims
 * and PrintSample both end in Print, which copies the claim rows into an options object, notes its
 * address in FOptions and starts the helper. GetReportFromServer then reads FOptions to request
 * the form, so it works only while Print is running. The claim data is shared with the
 * confirmation callback and lives as long as either needs it.
 */
#include "uUB04Client.h"

#include "uBillingReports.h"
#include "uClaimData.h"
#include "uEDIInclude.h"
#include "uEDIPlugInManager.h"
#include "uPaperClaimReport.h"
#include "uReportFastReportServerSideHelper.h"
#include "uZOLTPlugInClientHelper.h"

#include "KVSvrBilling_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString UbText(const char *Source) {
    return QCoreApplication::translate("uUB04Client", Source);
}

double UbNumber(const TStrings &Params, const QString &Name) {
    bool Ok = false;
    const double Value = Params.Values(Name).trimmed().toDouble(&Ok);
    return Ok && std::isfinite(Value) ? Value : 0;
}

} // namespace

void ReadUB04Params(TUB04Options &Options, const TStrings &Params) {
    Options.SetPrintTextOnly(Params.Values(QStringLiteral("PRINTTEXTONLY")) == u"T");
    Options.SetXOffset(UbNumber(Params, QStringLiteral("XOFFSET")));
    Options.SetYOffset(UbNumber(Params, QStringLiteral("YOFFSET")));
}

TIUB04::TIUB04() = default;

TIUB04::~TIUB04() = default;

bool TIUB04::PrintClaims(const TStringList &RcvParams, bool APreview, TdatClaimData *datClaims) {
    // The claim list is ours from here, however the print ends.
    std::shared_ptr<TdatClaimData> Claims(datClaims);
    Print(RcvParams, APreview, std::move(Claims));
    return true;
}

bool TIUB04::PrintSample(const TStringList &RcvParams, bool Preview) {
    Print(RcvParams, Preview, nullptr);
    return true;
}

void TIUB04::Print(const TStringList &Params, bool Preview, std::shared_ptr<TdatClaimData> Claims) {
    TUB04Options Options;
    Options.SetLegacyClaims(new TLegacyClaims());
    if (Claims) {
        TClientDataSet *Rows = Claims->cdsClaims;
        for (Rows->First(); !Rows->Eof(); Rows->Next()) {
            TLegacyClaim *Claim = Options.LegacyClaims()->Add();
            const auto Int = [Rows](const char *Name) {
                return Rows->FieldByName(QLatin1String(Name))->AsInteger();
            };
            Claim->SetTransactionID(Int("TransactionID"));
            Claim->SetDoctorID(Int("DoctorID"));
            Claim->SetPatientID(Int("PatientID"));
            Claim->SetLinkedTransactionID(Int("LinkedTransactionID"));
            Claim->SetInsuranceOrderID(Int("InsuranceOrderID"));
            Claim->SetTransactionAmount(
                Rows->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency());
            Claim->SetClaimProfileID(Int("ClaimProfileID"));
            Claim->SetDetailID(Int("DetailID"));
            // LocationID is the one column looked up with a null test, so a claim list without it
            // still prints.
            if (const TField *Location = Rows->FindField(QStringLiteral("LocationID")))
                Claim->SetLocationID(Location->AsInteger());
        }
    }
    // A sample is told by the missing claim data, not by an empty list: claim data with no rows
    // still counts as a real print.
    Options.SetSampleOnly(!Claims);
    ReadUB04Params(Options, Params);
    // Options is a local, so FOptions must not outlive this call. Reset clears it on the way out,
    // also when the print throws.
    FOptions = &Options;
    struct TReset {
        TUB04Options *&Options;
        ~TReset() { Options = nullptr; }
    } Reset{FOptions};
    TReportFastReportServerSideHelper Helper;
    // Printed claims are confirmed as the other forms' are; a sample records nothing.
    if (Claims)
        Helper.OnPagesPrinted = [Claims](int Pages) { ConfirmPaperPrint(Claims, Pages); };
    Helper.GeneratePullAndPrint(this, Preview);
}

void TIUB04::RequestParams(const QString &, const QString &, TZOLTParamCollection &RetParams) {
    using T = TZOLTParamCollItemType;
    // Cleared first so that a collection used before does not keep its old entries. The default
    // "T" below is the exact text ReadUB04Params compares with.
    RetParams.Clear();
    AddEDIParam(RetParams, QStringLiteral("XOFFSET"), UbText("X Offset"), T::pctString,
                QStringLiteral("0"));
    AddEDIParam(RetParams, QStringLiteral("YOFFSET"), UbText("Y Offset"), T::pctString,
                QStringLiteral("0"));
    AddEDIParam(RetParams, QStringLiteral("PRINTTEXTONLY"), UbText("PrintTextOnly"), T::pctBoolean,
                QStringLiteral("T"));
}

bool TIUB04::PrepareClaims(const TStringList &, TStringList &) {
    return true;
}

void TIUB04::GetReportFromServer(QString &FileID) {
    if (!FOptions)
        throw EAssertionFailed(QStringLiteral("TIUB04.GetReportFromServer: no print under way"));
    const std::unique_ptr<TReportsBillingSvcClient> Client(new TReportsBillingSvcClient());
    FileID = Client->ReportsBillingSvc->UB04(FOptions);
}

void TIUB04::ReportEmpty() {}

namespace {

// The first function installs the opener for "UB04", the second replaces it with an empty one.
const TZOLTPlugInRegistrar UB04Form(
    [] {
        SetEDIPlugInOpener(QStringLiteral("UB04"),
                           [] { return TInterfacePtr<IInterface>(NewInterfaced<TIUB04>()); });
    },
    [] { SetEDIPlugInOpener(QStringLiteral("UB04"), {}); });

} // namespace
