/*
 * Reads an EDI profile's envelope options from its lines and supplies the character sets that
 * element values are limited to. The combined sets are built from Alpha, Num and SD, so a change
 * to one of these reaches every set made from it.
 */
#include "EDI/uANSIX12v5010Include.h"

#include "EDI/uANSIX12MainConstsShared.h"
#include "uZOLTLib.h"

#include "RTL/Strings.h"

// Each field is assigned, so loading again leaves nothing of the earlier values behind. The lookup
// names come from the shared constants, which keeps them the same as those the profile is stored
// with.
void ANSITypedOptions::LoadFromStringList(const TStrings &StringList) {
    const TANSIX12MainConstsSharedSharedOptions &Options =
        *ANSIX12MainConstsSharedServer().Shared.Options;
    SecurityInformation = StringList.Values(Options.SecurityInformation->ID);
    InterchangeSenderID = StringList.Values(Options.InterchangeSenderID->ID);
    InterchangeReceiverID = StringList.Values(Options.InterchangeReceiverID->ID);
    ApplicationSendersCode = StringList.Values(Options.ApplicationSendersCode->ID);
    ApplicationReceiversCode = StringList.Values(Options.ApplicationReceiversCode->ID);
    IsTestMode = ZOLTLib::StrToBool(StringList.Values(Options.TestMode->ID));
}

QByteArray TANSIX12v5010ConstsValidChars::Alpha() {
    return QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

QByteArray TANSIX12v5010ConstsValidChars::Num() {
    return QByteArrayLiteral("0123456789");
}

QByteArray TANSIX12v5010ConstsValidChars::SD() {
    return QByteArrayLiteral("- ");
}

QByteArray TANSIX12v5010ConstsValidChars::AlphaNum() {
    return Alpha() + Num();
}

QByteArray TANSIX12v5010ConstsValidChars::AlphaSD() {
    return Alpha() + SD();
}

QByteArray TANSIX12v5010ConstsValidChars::AlphaNumSD() {
    return Alpha() + Num() + SD();
}

QByteArray TANSIX12v5010ConstsValidChars::Curr() {
    return Num() + QByteArrayLiteral("-.");
}
