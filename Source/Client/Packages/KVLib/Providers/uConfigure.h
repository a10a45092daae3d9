#pragma once

#include "KVLibGlobal.h"
#include "uZOLTConfigure.h"

// "Configuration": the configuration panels of the modules (personal settings and the like).
class KVLIB_EXPORT TfrmConfigure : public TfrmZOLTConfigure {
    Q_OBJECT
    KV_CLASS(TfrmConfigure, TfrmZOLTConfigure)

public:
    explicit TfrmConfigure(TComponent *AOwner);
    ~TfrmConfigure() override;
};

// After login: the open window comes to front, else a new MDI window on the panels, at the
// page of that title when given.
KVLIB_EXPORT int OpenConfigureMain(QWidget *ParentForm, const QString &PageName = QString());
// Before login, application-modal, with the panels shown before login.
KVLIB_EXPORT int OpenConfigureMainLocal(QWidget *ParentForm);
