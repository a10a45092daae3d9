/*
 * Shows a header over a content area and folds the content away when the header is clicked. Init
 * ties the panel to the execute form, after which parameter changes arrive through
 * NotifyParamsChanged and folding is reported back with ExpandChanged. Both ways end in
 * UpdateState, which asks the virtual CheckValidity and recolours the header. Derived panels
 * supply RegisterParams, ParamsChanged and CheckValidity. The wrapper at the end carries the same
 * operations to a form it holds.
 */
#include "uZOLTMailMergeCriteriaPanel.h"

#include "UI/Forms.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>

KV_DEFINE_CLASS(TfrmZOLTMailMergeCriterialPanel, TfrmZOLTDBForm)

TfrmZOLTMailMergeCriterialPanel::TfrmZOLTMailMergeCriterialPanel(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    pnlHeader = new QFrame(this);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setAutoFillBackground(true);
    pnlHeader->setGeometry(0, 0, width(), HeaderHeight);
    auto *HeaderLayout = new QHBoxLayout(pnlHeader);
    HeaderLayout->setContentsMargins(4, 1, 4, 1);
    imgPlusMinus = new QLabel(pnlHeader);
    imgPlusMinus->setObjectName(QStringLiteral("imgPlusMinus"));
    imgPlusMinus->setFixedSize(9, 9);
    lblTitle = new QLabel(pnlHeader);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont Bold = lblTitle->font();
    Bold.setBold(true);
    lblTitle->setFont(Bold);
    HeaderLayout->addWidget(imgPlusMinus);
    HeaderLayout->addWidget(lblTitle, 1);
    pnlContent = new QWidget(this);
    pnlContent->setObjectName(QStringLiteral("pnlContent"));
    // Only the picture and the title react to the mouse, and both toggle the panel through
    // eventFilter.
    imgPlusMinus->installEventFilter(this);
    lblTitle->installEventFilter(this);
    SetContentHeight(60);
    DrawPlusMinus();
}

TfrmZOLTMailMergeCriterialPanel::~TfrmZOLTMailMergeCriterialPanel() = default;

// Gives the content its height and remembers the full one: 60 with the 20 of the header makes 80.
// A collapsed panel keeps its present height and takes the new one when it is next expanded.
void TfrmZOLTMailMergeCriterialPanel::SetContentHeight(int Height) {
    pnlContent->setGeometry(0, HeaderHeight, width(), Height);
    FLastHeight = HeaderHeight + Height;
    if (FExpanded)
        setFixedHeight(FLastHeight);
}

bool TfrmZOLTMailMergeCriterialPanel::eventFilter(QObject *Watched, QEvent *Event) {
    if ((Watched == lblTitle || Watched == imgPlusMinus) &&
        Event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] { SetExpanded(!FExpanded); });
        return true;
    }
    // The form's own resizes arrive here only after Init has installed the filter on the form
    // itself. Header and content follow the new width, while the content keeps its height.
    if (Event->type() == QEvent::Resize && Watched == this) {
        pnlHeader->setGeometry(0, 0, width(), HeaderHeight);
        pnlContent->setGeometry(0, HeaderHeight, width(), pnlContent->height());
    }
    return TfrmZOLTDBForm::eventFilter(Watched, Event);
}

void TfrmZOLTMailMergeCriterialPanel::Init(IZOLTMailMergeExecuteFormIntf *Intf, QWidget *AParent) {
    if (!Intf)
        throw Exception(ClassName() + QStringLiteral(".Init: No intf passed"));
    ExecuteFormIntf = Intf;
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetParent(AParent);
    installEventFilter(this);
    // At the bottom of the stack: panels stand in the order they were made.
    if (AParent && AParent->layout())
        AParent->layout()->addWidget(this);
    // Parameters are registered before the first UpdateState, so a validity check that depends on
    // them finds them in place.
    RegisterParams();
    UpdateState();
    Show();
}

void TfrmZOLTMailMergeCriterialPanel::UpdateState() {
    bool Valid = true;
    // Asked silently, because this runs on each change and not only when the user wants to go on.
    CheckValidity(true, Valid);
    FHeaderColor = Valid ? ValidColor : InvalidColor;
    QPalette Palette = pnlHeader->palette();
    Palette.setColor(QPalette::Window, ColorToQColor(FHeaderColor));
    pnlHeader->setPalette(Palette);
    DrawPlusMinus();
}

void TfrmZOLTMailMergeCriterialPanel::DrawPlusMinus() {
    FPlusMinus = QImage(9, 9, QImage::Format_RGB32);
    FPlusMinus.fill(ColorToQColor(clWindow, palette()));
    QPainter Painter(&FPlusMinus);
    Painter.setPen(QPen(Qt::gray, 1));
    // Qt draws the outline one pixel beyond the given size, so 8 fills the 9 by 9 picture exactly.
    Painter.drawRect(0, 0, 8, 8);
    Painter.setPen(QPen(Qt::black, 1));
    Painter.drawLine(2, 4, 6, 4);
    // The horizontal line alone is the minus of an expanded panel; this one crosses it at the
    // centre (4, 4) and makes the plus.
    if (!FExpanded)
        Painter.drawLine(4, 2, 4, 6);
    Painter.end();
    imgPlusMinus->setPixmap(QPixmap::fromImage(FPlusMinus));
}

// Without an override a panel is valid, and its header takes the valid colour.
void TfrmZOLTMailMergeCriterialPanel::CheckValidity(bool, bool &Valid) {
    Valid = true;
}

void TfrmZOLTMailMergeCriterialPanel::ParamsChanged(TZOLTMailMergeParamList &) {}

void TfrmZOLTMailMergeCriterialPanel::RegisterParams() {}

void TfrmZOLTMailMergeCriterialPanel::SetExpanded(bool Value) {
    if (Value) {
        FExpanded = true;
        pnlContent->show();
        setFixedHeight(FLastHeight);
    } else {
        // Remembered only on the step from expanded to collapsed. A second collapse would
        // otherwise store the header's 20 as the full height, and expanding would show no content.
        if (FExpanded)
            FLastHeight = height();
        FExpanded = false;
        pnlContent->hide();
        setFixedHeight(HeaderHeight);
    }
    // State and height are final before the execute form is told, so it can lay out the panels by
    // their new sizes. Before Init there is nobody to tell.
    UpdateState();
    if (ExecuteFormIntf)
        ExecuteFormIntf->ExpandChanged();
}

void TfrmZOLTMailMergeCriterialPanel::SetTitle(const QString &Value) {
    lblTitle->setText(Value);
}

QString TfrmZOLTMailMergeCriterialPanel::Title() const {
    return lblTitle->text();
}

bool TfrmZOLTMailMergeCriterialPanel::IsValid(bool Silent) {
    // Starts as true, so an override of CheckValidity needs to act only when it finds a problem.
    bool Valid = true;
    CheckValidity(Silent, Valid);
    return Valid;
}

int TfrmZOLTMailMergeCriterialPanel::AbsoluteBottom() {
    // In the parent's coordinates: a panel at 100 with a height of 80 gives 180, where the next
    // one can begin.
    return y() + height();
}

void TfrmZOLTMailMergeCriterialPanel::NotifyParamsChanged(TZOLTMailMergeParamList &Params) {
    ParamsChanged(Params);
    UpdateState();
}

// -- the wrapper

TZOLTMailMergeCriteriaPanelWrapper::TZOLTMailMergeCriteriaPanelWrapper(
    TfrmZOLTMailMergeCriterialPanel *AForm)
    : FForm(AForm) {}

TZOLTMailMergeCriteriaPanelWrapper::~TZOLTMailMergeCriteriaPanelWrapper() {
    delete FForm;
}

HRESULT TZOLTMailMergeCriteriaPanelWrapper::QueryInterface(const TGUID &IID, void **Obj) {
    // The wrapper answers for the panel interface itself, although the form has it too, so that
    // callers hold the counted wrapper. The form is asked last.
    if (QueryInterfaceOf<IZOLTPlugInItemIntf, IZOLTPlugInItemMailMergeCriteriaPanelIntf>(this, IID,
                                                                                         Obj))
        return S_OK;
    if (Succeeded(TZOLTInterfacedObject::QueryInterface(IID, Obj)))
        return S_OK;
    // The form's own interfaces (an iterator) are not counted: the form lives as long as
    // this wrapper, which whoever asked holds as well.
    if (FForm && Succeeded(FForm->QueryInterface(IID, Obj)))
        return S_OK;
    *Obj = nullptr;
    return E_NOINTERFACE;
}

void TZOLTMailMergeCriteriaPanelWrapper::NotifyParamsChanged(TZOLTMailMergeParamList &Params) {
    FForm->NotifyParamsChanged(Params);
}
void TZOLTMailMergeCriteriaPanelWrapper::Expand() {
    FForm->Expand();
}
void TZOLTMailMergeCriteriaPanelWrapper::Collapse() {
    FForm->Collapse();
}
bool TZOLTMailMergeCriteriaPanelWrapper::IsValid(bool Silent) {
    return FForm->IsValid(Silent);
}
bool TZOLTMailMergeCriteriaPanelWrapper::IsExpanded() {
    return FForm->IsExpanded();
}
int TZOLTMailMergeCriteriaPanelWrapper::AbsoluteBottom() {
    return FForm->AbsoluteBottom();
}
void TZOLTMailMergeCriteriaPanelWrapper::Init(IZOLTMailMergeExecuteFormIntf *Intf,
                                              QWidget *AParent) {
    FForm->Init(Intf, AParent);
}
