#pragma once

#include "KVLibGlobal.h"

#include "UI/Controls.h"

#include <QLineEdit>

#include <functional>

class QAction;

// A box that shows a chosen record's name and cannot be typed into, with one button; a click
// on the box or the button, or the space bar, asks for a choice (OnButtonClick).
class KVLIB_EXPORT TZOLTButtonEdit : public QLineEdit, public TControl {
    Q_OBJECT
    KV_CLASS(TZOLTButtonEdit, TControl)

public:
    explicit TZOLTButtonEdit(TComponent *AOwner = nullptr);
    ~TZOLTButtonEdit() override;

    QString Text() const { return text(); }
    void SetText(const QString &Value) { setText(Value); }

    QAction *Button = nullptr;
    std::function<void()> OnButtonClick;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    void Click() override;
};
