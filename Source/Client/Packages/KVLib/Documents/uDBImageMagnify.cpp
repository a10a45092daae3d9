/*
 * Shows one picture unscaled in a scrolling MDI window with a Close button. SetBitmap may be
 * called again at any time: it replaces the kept image, the label's pixmap and the size text
 * together, so the three stay in step.
 */
#include "uDBImageMagnify.h"

#include "UI/Guard.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDBImageMagnify, TfrmZOLTForm)

TfrmDBImageMagnify::TfrmDBImageMagnify(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetFormName(QStringLiteral("frmDBImageMagnify"));
    SetCaption(QCoreApplication::translate("uDBImageMagnify", "Magnify"));
    auto *Top = new QWidget(this);
    Top->setObjectName(QStringLiteral("pnlTop"));
    btnClose = new QPushButton(QCoreApplication::translate("uDBImageMagnify", "Close"), Top);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *TopLayout = new QHBoxLayout(Top);
    TopLayout->setContentsMargins(4, 4, 4, 4);
    TopLayout->addWidget(btnClose);
    TopLayout->addStretch();
    scbMain = new QScrollArea(this);
    scbMain->setObjectName(QStringLiteral("scbMain"));
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // and deletes it.
    imgMain = new QLabel;
    imgMain->setObjectName(QStringLiteral("imgMain"));
    scbMain->setWidget(imgMain);
    sbrMain = new QStatusBar(this);
    sbrMain->setObjectName(QStringLiteral("sbrMain"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Top);
    Layout->addWidget(scbMain, 1);
    Layout->addWidget(sbrMain);
    // The button is a child of this form, so the form goes through Release; a plain delete here
    // would destroy the sender in the middle of its own signal.
    connect(btnClose, &QPushButton::clicked, this, [this] { Guarded([&] { Release(); }); });
}

TfrmDBImageMagnify::~TfrmDBImageMagnify() = default;

TfrmDBImageMagnify *TfrmDBImageMagnify::CreateMDI(TComponent *AOwner) {
    return TfrmZOLTForm::CreateMDI<TfrmDBImageMagnify>(AOwner);
}

void TfrmDBImageMagnify::Open(QWidget *ParentForm) {
    Center(ParentForm);
    Show();
}

void TfrmDBImageMagnify::SetBitmap(const QImage &Value) {
    FBitmap = Value;
    imgMain->setPixmap(QPixmap::fromImage(Value));
    // The scroll area does not resize its widget by default. Without this the label would keep its
    // former size and a larger picture would be cut off instead of scrolled.
    imgMain->adjustSize();
    sbrMain->showMessage(QCoreApplication::translate("uDBImageMagnify", "Image Size: ") +
                         QString::number(Value.width()) + QLatin1Char('x') +
                         QString::number(Value.height()));
}
