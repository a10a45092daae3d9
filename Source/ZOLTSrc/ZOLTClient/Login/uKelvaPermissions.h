#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPermissions.h"

#include <memory>

class TKelvaConfigIOHandler;

// The product's permission list, made by the product login with the name "PERMISSION": kept
// on the server under ("PERMISSION", group ID) through the legacy service, every value
// encrypted under the encryption object's default key, the key's name and the group ID. A
// refusal that is not silent is shown in a message box; an unknown key raises
// "Permission not found: " and the key.
class KVLIB_EXPORT TKelvaPermissions : public TZOLTPermissions {
public:
    // The handler is owned; nil makes the default one (the session's legacy service, the
    // globals' encryption).
    TKelvaPermissions(const QString &ConfigName, IInterface *SessionObj,
                      std::unique_ptr<TKelvaConfigIOHandler> AIOHandler = nullptr);
    ~TKelvaPermissions() override;

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override;
    QString OnReadConfigFromDB(const QString &ConfigName, int LookupID) override;
    void OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                             const QString &Value) override;

    // How a refusal names what was refused: "Execute / Print" for an executable item's view,
    // "Unknown" for its other flags; "View", "Add", "Edit" or "Delete" otherwise.
    static QString ActionName(TZOLTPermissionFlag Flag, bool IsExecute);
    // "You do not have permission to do this task." and, after an empty line, the item's
    // description, " - " and the action.
    static QString DeniedMessage(const QString &ItemDesc, TZOLTPermissionFlag Flag, bool IsExecute);

protected:
    void PermissionDenied(bool ShowMessage, const QString &ItemDesc, TZOLTPermissionFlag Flag,
                          bool IsExecute) override;
    void PermissionNotFound(const QString &ItemName) override;

private:
    std::unique_ptr<TKelvaConfigIOHandler> FIOHandler;
};
