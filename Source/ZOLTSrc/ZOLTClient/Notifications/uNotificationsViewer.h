#pragma once

#include "KVLibGlobal.h"
#include "ZOLT.Notifications.Viewer.h"

// The product's notifications viewer, with its help page; "See All" opens the product's window.
class KVLIB_EXPORT TfrmNotificationsViewer : public TfrmZOLTNotificationsViewer {
    Q_OBJECT
    KV_CLASS(TfrmNotificationsViewer, TfrmZOLTNotificationsViewer)

public:
    TfrmNotificationsViewer(TComponent *AOwner, TZOLTNotificationType AType);
    ~TfrmNotificationsViewer() override;

    TZOLTNotificationsViewerClass NeedDescendentClass() const override;
};
