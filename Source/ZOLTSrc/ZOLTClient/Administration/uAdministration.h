#pragma once

#include "KVLibGlobal.h"
#include "uZOLTConfigure.h"

#include <functional>

// The configuration window over the administration panels.
class KVLIB_EXPORT TfrmAdministration : public TfrmZOLTConfigure {
    Q_OBJECT
    KV_CLASS(TfrmAdministration, TfrmZOLTConfigure)

public:
    explicit TfrmAdministration(TComponent *AOwner);
    ~TfrmAdministration() override;
    using TfrmZOLTConfigure::Open;
    using TfrmZOLTConfigure::OpenLocal;
    int Open(QWidget *ParentForm, const QString &PageName = QString());
    int OpenLocal(QWidget *ParentForm);
};

// One administration window after login: the open one comes to front (true), else a new
// sizeable MDI child.
KVLIB_EXPORT int OpenAdministrationMain(QWidget *ParentForm, const QString &PageName = QString());
// Before login, application-modal.
KVLIB_EXPORT int OpenAdministrationLocal(QWidget *ParentForm);

// An item of the "Main" group with the configure picture, on the main menu and toolbars
// ("AE87046BAD484F7A825A98326EA2EA4E") or the logged-out toolbar
// ("C8975F27647B476C963D543B1CE9E2AA"), that runs Open.
KVLIB_EXPORT void AddMainGroupItem(const char *ItemTypeID, const char *ItemID,
                                   const QString &Title, std::function<void()> Open);
