#include "uANSIX12v5010.h"

#include "uEDIPlugInManager.h"

#include "uModuleNeighbourWindows.h"
#include "ZOLT.TempFile.Lib.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/SysUtils.h"
#include "RTL/Strings.h"

#include <QStringList>

namespace {

using T = TZOLTParamCollItemType;

bool IsTrue(const TStringList &Params, const char *Name) {
    return Params.Values(QLatin1String(Name)) == QLatin1String("T");
}

} // namespace

// -- TANSI837Params

TANSI837Params::TANSI837Params(const TStringList &RcvParams) {
    const auto Value = [&RcvParams](const char *Name) {
        return RcvParams.Values(QLatin1String(Name));
    };
    const QString SecInfoPos = Value("SECINFOPOS");
    if (SecInfoPos.isEmpty() || SecInfoPos == QLatin1String("L")) {
        SecLineLevel = true;
        SecClaimLevel = false;
    } else if (SecInfoPos == QLatin1String("C") || SecInfoPos == QLatin1String("B")) {
        SecLineLevel = true;
        SecClaimLevel = true;
    } else {
        throw Exception(QStringLiteral("SecClaimLevel and SecLineLevel cannot both be false!"));
    }
    FileName = Value("FILENAME");
    CompFileName = Value("COMPFILENAME");
    AuthorizationInfo = Value("AUTHORIZATIONINFO");
    SecurityInfo = Value("SECURITYINFO");
    InterchangeSenderIDQual = Value("INTERCHANGESENDERIDQUAL");
    InterchangeSenderID = Value("INTERCHANGESENDERID");
    InterchangeReceiverIDQual = Value("INTERCHANGERECEIVERIDQUAL");
    InterchangeReceiverID = Value("INTERCHANGERECEIVERID");
    ApplicationSendersCode = Value("APPLICATIONSENDERSCODE");
    ApplicationReceiversCode = Value("APPLICATIONRECEIVERSCODE");
    SubmitterName = Value("SUBMITTERNAME");
    SubmitterID = Value("SUBMITTERID");
    ReceiverName = Value("RECEIVERNAME");
    ReceiverID = Value("RECEIVERID");
    SubElementSeparator = Value("SUBELEMENTSEPARATOR");
    if (SubElementSeparator.isEmpty())
        SubElementSeparator = QStringLiteral(":");
    EDIContactName = Value("EDICONTACTNAME");
    EDIContactPhone = Value("EDICONTACTPHONE");
    InsurancePayorID = Value("INSURANCEPAYORID");
    // The control number is a decimal text; anything else is the first submission.
    SubNum = Value("SUBNUM").trimmed().toInt();
    Test = IsTrue(RcvParams, "TEST");
    UpperCase = IsTrue(RcvParams, "UPPERCASE");
    RequiresTaxonomy = IsTrue(RcvParams, "REQUIRESTAXONOMY");
    RequiresTOSCodes = IsTrue(RcvParams, "REQUIRESTOSCODES");
    OnlyPrimary = IsTrue(RcvParams, "ONLYPRIMARY");
    Requires2310B = IsTrue(RcvParams, "REQUIRES2310B");
    IDFor2010AA = IsTrue(RcvParams, "IDFOR2010AA");
    UseOfficeNameAsGroupName = IsTrue(RcvParams, "USEOFFICENAMEASGROUPNAME");
    AdmitDischargeInpatientOnly = IsTrue(RcvParams, "ADMITDISCHARGEINPATIENTONLY");
    ValidateOnly = IsTrue(RcvParams, "VALIDATEONLY");
    const QString UseNPIValue = Value("USENPI");
    UseNPI = UseNPIValue == QLatin1String("O")   ? TNPIUse::NPIOnly
             : UseNPIValue == QLatin1String("B") ? TNPIUse::NPIAndLegacy
                                                 : TNPIUse::Legacy;
    ProcNotesAsNTE = Value("PROCNOTES") == QLatin1String("N");
}

QString TANSI837Params::FilePath(const TStringList &RcvParams, const QString &Folder) {
    const QString FileName = RcvParams.Values(QStringLiteral("FILENAME"));
    if (FileName.trimmed().isEmpty())
        throw Exception(QStringLiteral("Claim filename in claim profile is blank.  Please update "
                                       "the claim profile to include a claim filename."));
    if (FileName.contains(QLatin1Char('/')) || FileName.contains(QLatin1Char('\\')) ||
        FileName.contains(QLatin1String("..")))
        throw Exception(QStringLiteral("Claim filename in claim profile \"") + FileName +
                        QStringLiteral("\" may not name a folder.  Please update the claim "
                                       "profile to give a plain file name."));
    QString Result = Folder;
    if (!Result.isEmpty() && !Result.endsWith(QLatin1Char('/')))
        Result += QLatin1Char('/');
    return Result + FileName;
}

// -- TIANSI8375010

void TIANSI8375010::RequestParams(TZOLTParamCollection &RetParams) {
    RequestClaimFileParams(RetParams);
    const auto Str = [&RetParams](const char *ID, const char *Caption, const char *Default = "") {
        AddEDIParam(RetParams, QLatin1String(ID), QLatin1String(Caption), T::pctString,
                    QLatin1String(Default));
    };
    const auto Bool = [&RetParams](const char *ID, const char *Caption, const char *Default = "") {
        AddEDIParam(RetParams, QLatin1String(ID), QLatin1String(Caption), T::pctBoolean,
                    QLatin1String(Default));
    };
    Str("AUTHORIZATIONINFO", "Authorization Information");
    Str("INTERCHANGESENDERIDQUAL", "Interchange Sender ID Qualifier", "ZZ");
    Str("INTERCHANGESENDERID", "Interchange Sender ID");
    Str("INTERCHANGERECEIVERIDQUAL", "Interchange Receiver ID Qualifier", "ZZ");
    Str("INTERCHANGERECEIVERID", "Interchange Receiver ID");
    Str("APPLICATIONSENDERSCODE", "Application Sender's Code");
    Str("APPLICATIONRECEIVERSCODE", "Application Receiver's Code");
    Str("SECURITYINFO", "Security Information");
    Str("SUBMITTERNAME", "Submitter Name");
    Str("SUBMITTERID", "Submitter Identifier");
    Str("RECEIVERNAME", "Receiver Name");
    Str("RECEIVERID", "Receiver Identifier");
    Str("SUBELEMENTSEPARATOR", "Sub Element Separator", ":");
    Bool("UPPERCASE", "All Uppercase", "T");
    Str("EDICONTACTNAME", "EDI Contact Name");
    Str("EDICONTACTPHONE", "EDI Contact Phone Number");
    Bool("REQUIRESTAXONOMY", "Requires Taxonomy Codes");
    Bool("REQUIRESTOSCODES", "Requires TOS Codes");
    Bool("ONLYPRIMARY", "Primary payors only");
    Bool("REQUIRES2310B", "Requires 2310B Rendering Information");
    Bool("IDFOR2010AA", "Use Group Number in loop 2010");
    AddEDIParam(RetParams, QStringLiteral("USENPI"), QStringLiteral("Identification to use"),
                T::pctChoice, {},
                {{"O", "NPI only"}, {"B", "NPI and legacy"}, {"L", "Legacy only"}});
    Bool("USEOFFICENAMEASGROUPNAME", "Use office name as group name", "F");
    AddEDIParam(RetParams, QStringLiteral("SECINFOPOS"),
                QStringLiteral("Secondary Other Payor Information Position"), T::pctChoice, {},
                {{"L", "Line level"}, {"C", "Claim level"}, {"B", "Both"}});
    AddEDIParam(RetParams, QStringLiteral("PROCNOTES"),
                QStringLiteral("Record that should hold procedure notes"), T::pctChoice, {},
                {{"N", "NTE"}, {"S", "SV1"}});
    Bool("ADMITDISCHARGEINPATIENTONLY", "Use admit/discharge dates on inpatient only", "F");
}

void TIANSI8375010::PrepareClaimFile(const TStringList &RcvParams, TStringList &RetParams,
                                     TdatClaimData *, const TZOLTStatusProc &, IEDIMsgs *) {
    RetParams.SetValues(QStringLiteral("FILENAME"),
                        TANSI837Params::FilePath(RcvParams, ZOLTTempFileLib().DefaultTempPath()));
    const TANSI837Params Params(RcvParams);
    throw Exception(ModuleNotAvailableYetText(QStringLiteral("Writing 837 claim files")));
}

namespace {

const TZOLTPlugInRegistrar ANSIX12v5010Formats(
    [] {
        SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::Claim837EDIID), [] {
            return TInterfacePtr<IInterface>(NewInterfaced<TIANSI8375010>());
        });
    },
    [] { SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::Claim837EDIID), {}); });

} // namespace
