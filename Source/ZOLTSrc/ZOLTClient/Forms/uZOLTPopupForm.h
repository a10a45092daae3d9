#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include <QPoint>
#include <QSize>

// A borderless form that pops up under a control and closes itself once it loses activation.
class KVLIB_EXPORT TZOLTPopupForm : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TZOLTPopupForm, TfrmZOLTForm)

public:
    explicit TZOLTPopupForm(TComponent *AOwner);
    ~TZOLTPopupForm() override;

    // PositionPopup for the control, then shown.
    virtual void Popup(QWidget *Control);
    void PositionPopup(QWidget *Control);

    // Where the form goes for a control whose client point (-2, -2) is at Origin on the
    // screen: under the control, left edges together; above it when it would leave the
    // bottom of the screen, right edges together when it would leave the right side.
    static QPoint PopupPlace(QPoint Origin, QSize Control, QSize Form, QSize Screen);
};
