#pragma once

#include "KVLibGlobal.h"
#include "uZOLTConfigure.h"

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
