/*
 * Gives the permission list its storage, its encryption and its answers to a refused or unknown
 * permission. Reading, writing, encrypting and decrypting all go to one owned handler, so a test
 * or another product part can replace them together. A refusal builds its text, looks up the sound
 * setting and opens a message box, or does nothing when it is to be silent. An unknown permission
 * ends in an exception instead.
 */
#include "uKelvaPermissions.h"

#include "uKelvaConfig.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"

#include "RTL/SysUtils.h"

namespace {

// The user's "SoundOn" setting; on while nobody has one.
bool DeniedSoundOn() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return true;
    // The lists are searched in their own order and the first one holding the setting decides; a
    // different value in a later list is not looked at.
    const TZOLTDataListList &Lists = Globals->Login->ConfigList();
    for (int I = 0; I < Lists.Count(); ++I)
        if (const TZOLTDataListItem *Item = Lists.Items(I)->LookUp(QStringLiteral("SoundOn")))
            return Item->AsBoolean();
    return true;
}

} // namespace

// A null handler is replaced here, so FIOHandler is set from construction on and the four
// forwarding methods use it without a check.
TKelvaPermissions::TKelvaPermissions(const QString &ConfigName, IInterface *SessionObj,
                                     std::unique_ptr<TKelvaConfigIOHandler> AIOHandler)
    : TZOLTPermissions(ConfigName, SessionObj)
    , FIOHandler(AIOHandler ? std::move(AIOHandler) : std::make_unique<TKelvaConfigIOHandler>()) {}

// Defined here and not in the header, where the handler is only forward declared: unique_ptr needs
// the complete type to delete it.
TKelvaPermissions::~TKelvaPermissions() = default;

QString TKelvaPermissions::OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) {
    // The ID is the list's current ConfigLookupID and not a parameter, so it must be the same when
    // a value is encrypted and when it is decrypted.
    return FIOHandler->OnEncryptString(Value, Item, ConfigLookupID);
}

QString TKelvaPermissions::OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) {
    return FIOHandler->OnDecryptString(Value, Item, ConfigLookupID);
}

QString TKelvaPermissions::OnReadConfigFromDB(const QString &ConfigName, int LookupID) {
    return FIOHandler->OnReadConfigFromDB(ConfigName, LookupID);
}

void TKelvaPermissions::OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                                            const QString &Value) {
    FIOHandler->OnWriteConfigFromDB(ConfigName, LookupID, Value);
}

QString TKelvaPermissions::ActionName(TZOLTPermissionFlag Flag, bool IsExecute) {
    if (IsExecute)
        return Flag == TZOLTPermissionFlag::perView ? QStringLiteral("Execute / Print")
                                                    : QStringLiteral("Unknown");
    switch (Flag) {
    case TZOLTPermissionFlag::perView:
        return QStringLiteral("View");
    case TZOLTPermissionFlag::perAdd:
        return QStringLiteral("Add");
    case TZOLTPermissionFlag::perEdit:
        return QStringLiteral("Edit");
    case TZOLTPermissionFlag::perDelete:
        return QStringLiteral("Delete");
    }
    // Reached only by a value outside the four enumerators. Leaving out a default label lets a
    // compiler warn when an enumerator is added.
    return QStringLiteral("Unknown");
}

QString TKelvaPermissions::DeniedMessage(const QString &ItemDesc, TZOLTPermissionFlag Flag,
                                         bool IsExecute) {
    // The message box breaks lines at "\n" only.
    return QStringLiteral("You do not have permission to do this task.\n\n") + ItemDesc +
           QStringLiteral(" - ") + ActionName(Flag, IsExecute);
}

void TKelvaPermissions::PermissionDenied(bool ShowMessage, const QString &ItemDesc,
                                         TZOLTPermissionFlag Flag, bool IsExecute) {
    if (!ShowMessage)
        return;
    // The sound setting is read again for each message, so a change counts from the next refusal
    // on.
    AppMsgBox(QStringLiteral("Problem"), QStringLiteral("Problem"),
              DeniedMessage(ItemDesc, Flag, IsExecute), QString(), QString(),
              TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0, 0, DeniedSoundOn(),
              nullptr);
}

void TKelvaPermissions::PermissionNotFound(const QString &ItemName) {
    throw Exception(QStringLiteral("Permission not found: ") + ItemName);
}
