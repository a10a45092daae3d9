/*
 * Runs the 5010 837 claim export as an EDI plug-in. RequestParams lists the settings a claim
 * profile offers, and TANSI837Params turns the received name and value texts into typed fields.
 * PrepareClaimFile ties these together: it works out the path, reads the settings, checks the
 * submission number and only then has the claim file written. A failure on the way is shown to the
 * user and passed on to the caller. The parameter names are the link between the two sides, so a
 * name changed in one place must be changed in the other.
 */
#include "uANSIX12v5010.h"

#include "uANSIX12v5010_837COB.h"
#include "uANSIX12v5010_837Writer.h"
#include "uClaimData.h"
#include "uEDIPlugInManager.h"

#include "uModuleNeighbourWindows.h"
#include "ZOLT.TempFile.Lib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/SysUtils.h"
#include "RTL/Strings.h"

#include <QStringList>

namespace {

using T = TZOLTParamCollItemType;

// Only an exact "T" is true. A missing parameter, "F" or a lower-case "t" all read as false.
bool IsTrue(const TStringList &Params, const char *Name) {
    return Params.Values(QLatin1String(Name)) == QLatin1String("T");
}

} // namespace

// -- TANSI837Params

TANSI837Params::TANSI837Params(const TStringList &RcvParams) {
    const auto Value = [&RcvParams](const char *Name) {
        return RcvParams.Values(QLatin1String(Name));
    };
    // A blank value, as from a profile that never set it, is taken as "L": line level only. Text
    // other than L, C or B stops the run here, before any file is written.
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
    // Components need a separator, so a blank setting falls back to the same colon that
    // RequestParams offers as its default.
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
    // "O" gives NPI only and "B" gives both. Everything else, including "L" and a blank, means
    // legacy only, so a profile without this choice sends no NPI-only claims.
    const QString UseNPIValue = Value("USENPI");
    UseNPI = UseNPIValue == QLatin1String("O")   ? TNPIUse::NPIOnly
             : UseNPIValue == QLatin1String("B") ? TNPIUse::NPIAndLegacy
                                                 : TNPIUse::Legacy;
    // Only "N" selects the NTE record; "S" and a blank both leave this false.
    ProcNotesAsNTE = Value("PROCNOTES") == QLatin1String("N");
}

// Builds the output path from the profile's file name, which must be a plain name, and the folder
// given by the caller.
QString TANSI837Params::FilePath(const TStringList &RcvParams, const QString &Folder) {
    const QString FileName = RcvParams.Values(QStringLiteral("FILENAME"));
    if (FileName.trimmed().isEmpty())
        throw Exception(QStringLiteral("Claim filename in claim profile is blank.  Please update "
                                       "the claim profile to include a claim filename."));
    // Keeps the file inside Folder. "claims.txt" passes, "out/claims.txt" is refused, and so is
    // "a..b", because two dots are refused wherever they stand.
    if (FileName.contains(QLatin1Char('/')) || FileName.contains(QLatin1Char('\\')) ||
        FileName.contains(QLatin1String("..")))
        throw Exception(QStringLiteral("Claim filename in claim profile \"") + FileName +
                        QStringLiteral("\" may not name a folder.  Please update the claim "
                                       "profile to give a plain file name."));
    return ClaimRunFilePath(Folder, FileName);
}

// -- TIANSI8375010

void TIANSI8375010::RequestParams(TZOLTParamCollection &RetParams) {
    RequestClaimFileParams(RetParams);
    // These two helpers fix the parameter type, so the list below needs only ID, caption and
    // default.
    const auto Str = [&RetParams](const char *ID, const char *Caption, const char *Default = "") {
        AddEDIParam(RetParams, QLatin1String(ID), QLatin1String(Caption), T::pctString,
                    QLatin1String(Default));
    };
    const auto Bool = [&RetParams](const char *ID, const char *Caption, const char *Default = "") {
        AddEDIParam(RetParams, QLatin1String(ID), QLatin1String(Caption), T::pctBoolean,
                    QLatin1String(Default));
    };
    // The IDs must match the names TANSI837Params reads, letter for letter; a mismatch raises no
    // error and the setting just reads as blank or false.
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
    // Boolean defaults are written as "T" or "F" because IsTrue compares with "T".
    Bool("UPPERCASE", "All Uppercase", "T");
    Str("EDICONTACTNAME", "EDI Contact Name");
    Str("EDICONTACTPHONE", "EDI Contact Phone Number");
    Bool("REQUIRESTAXONOMY", "Requires Taxonomy Codes");
    Bool("REQUIRESTOSCODES", "Requires TOS Codes");
    Bool("ONLYPRIMARY", "Primary payors only");
    Bool("REQUIRES2310B", "Requires 2310B Rendering Information");
    Bool("IDFOR2010AA", "Use Group Number in loop 2010");
    // The first text of each pair is the code the constructor compares with, the second is the
    // wording for the user. No default is given, so a blank must keep its meaning there.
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
                                     TdatClaimData *datClaims, const TZOLTStatusProc &Status,
                                     IEDIMsgs *EDIMsgs) {
    // Declared outside the try so that the handler can still read it: the writer is handed it by
    // the call below, and the failure text is built from it.
    TANSI837RunPlace Place;
    try {
        const QString Path =
            TANSI837Params::FilePath(RcvParams, ZOLTTempFileLib().DefaultTempPath());
        // The caller gets the full path, not the bare name from the profile. It is set before the
        // later checks, so its presence does not mean that a file was written.
        RetParams.SetValues(QStringLiteral("FILENAME"), Path);
        const TANSI837Params Params(RcvParams);
        // Must come before the writer: the settings above turn an unreadable number into 0 without
        // complaint, and this is what stops it.
        CheckSubmissionNumber(RcvParams);
        if (!datClaims)
            throw Exception(QStringLiteral("There are no claims to generate file for!"));
        // Used only when no OtherPayers source has been set. It lives until the end of the try
        // block, which covers the whole write.
        TANSI837COB FromLedger;
        WriteANSI837ClaimFile(Params, Path, *datClaims, Status, EDIMsgs,
                              OtherPayers ? *OtherPayers : FromLedger, Place);
    } catch (const Exception &) {
        // The message is built from Place, not from the exception's own text. It goes to
        // ShowFailure when that is set and otherwise to a message box.
        const QString Text = ANSI837FailureText(Place);
        if (ShowFailure)
            ShowFailure(Text);
        else
            ZOLTShowMessage(Text);
        // Rethrows the same exception, so the caller also learns that the file failed and does not
        // carry on as if it were ready.
        throw;
    }
}

// Tests the text itself instead of the converted number, so that the message can quote what was
// entered.
void TIANSI8375010::CheckSubmissionNumber(const TStringList &RcvParams) {
    const QString Text = RcvParams.Values(QStringLiteral("SUBNUM")).trimmed();
    bool Whole = !Text.isEmpty();
    // isDigit also accepts digits of other scripts, so the limit of 128 keeps this to 0 to 9. A
    // sign, a point or an inner space makes the text not whole.
    for (QChar C : Text)
        Whole = Whole && C.isDigit() && C.unicode() < 128;
    // Texts that are not whole or are over nine characters become 0 and are refused below.
    // "000000123" gives 123, while "0000000001" is refused for its ten characters although its
    // value is 1.
    const qint64 Value = Whole && Text.size() <= 9 ? Text.toLongLong() : 0;
    // ISA13 holds nine digits; a control number of 0 or one that does not fit cannot be matched
    // to its acknowledgement.
    if (Value < 1 || Value > 999999999)
        throw Exception(QStringLiteral("The submission number \"%1\" must be a whole number from "
                                       "1 to 999999999.")
                            .arg(Text));
}

namespace {

// The first callback sets an opener that makes a new plug-in object per call; the second puts an
// empty one in its place under the same ID.
const TZOLTPlugInRegistrar ANSIX12v5010Formats(
    [] {
        SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::Claim837EDIID), [] {
            return TInterfacePtr<IInterface>(NewInterfaced<TIANSI8375010>());
        });
    },
    [] { SetEDIPlugInOpener(QLatin1String(ANSIX12v5010::Claim837EDIID), {}); });

} // namespace
