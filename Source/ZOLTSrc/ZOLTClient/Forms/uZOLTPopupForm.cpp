#include "uZOLTPopupForm.h"

#include "UI/Forms.h"

KV_DEFINE_CLASS(TZOLTPopupForm, TfrmZOLTForm)

TZOLTPopupForm::TZOLTPopupForm(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetClientWidth(646);
    SetClientHeight(438);
    OnDeactivate = [this](TObject *) { Close(); };
}

TZOLTPopupForm::~TZOLTPopupForm() = default;

void TZOLTPopupForm::Popup(QWidget *Control) {
    PositionPopup(Control);
    Show();
}

void TZOLTPopupForm::PositionPopup(QWidget *Control) {
    if (!Control)
        return;
    const QPoint Origin = Control->mapToGlobal(QPoint(-2, -2));
    const QPoint Place =
        PopupPlace(Origin, Control->size(), size(), ::Screen().ScreenRect().size());
    // Through the form's bounds, so that showing it keeps the place.
    SetBounds(Place.x(), Place.y(), Width(), Height());
}

QPoint TZOLTPopupForm::PopupPlace(QPoint Origin, QSize Control, QSize Form, QSize Screen) {
    QPoint Place(Origin.x(), Origin.y() + Control.height());
    if (Place.y() + Form.height() > Screen.height())
        Place.setY(Origin.y() - Form.height());
    if (Place.x() + Form.width() > Screen.width())
        Place.setX(Origin.x() + Control.width() - Form.width());
    return Place;
}
