#pragma once

#include "KVLibGlobal.h"

#include "UI/Controls.h"
#include "UI/Forms.h"

#include <QChar>
#include <QWidget>

#include <functional>

// The invisible focus catcher of a base form: while the form is disabled it holds the focus,
// so that no control of the form can have it, and its click, key and exit events let the form
// send the user to the window that blocks it. It belongs on a form.
class KVLIB_EXPORT TZOLTEmptyBox : public QWidget, public TControl {
    KV_CLASS(TZOLTEmptyBox, TControl)

public:
    explicit TZOLTEmptyBox(TComponent *AOwner = nullptr);
    ~TZOLTEmptyBox() override;

    // A key typed while it has the focus; setting Key to 0 swallows it.
    TKeyPressEvent OnKeyPress;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
