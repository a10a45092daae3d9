/*
 * Builds the common frame of the preview windows: a toolbar at the top, a status bar at the bottom
 * and a client panel for descendants to fill. The image list is loaded first, since AddToolbarItem
 * finds each icon there by name. The navigation entries call the descendant's moves and then
 * UpdateFormActions, which asks CurrentPage and PageCount what to enable. The constructor leaves
 * the enabled states alone, so a descendant calls UpdateFormActions once its pages control exists.
 */
#include "uZOLTPreview.h"

#include "uZOLTGlobals.h"

#include "qnResImageList.h"

#include "UI/Controls.h"
#include "UI/Guard.h"

#include "RTL/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTPreview, TfrmZOLTDBForm)

namespace {
QString PvText(const char *Source) {
    return QCoreApplication::translate("uZOLTPreview", Source);
}
} // namespace

TfrmZOLTPreview::TfrmZOLTPreview(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(PvText("Preview"));
    setMinimumSize(640, 480);

    iltMain = new TqnResImageList(this);
    iltMain->SetName(QStringLiteral("iltMain"));
    if (TZOLTGlobals *Globals = ZOLTGlobals())
        iltMain->SetMaster(Globals->ResImageMasterZOLT);
    TStringList Images;
    // AddToolbarItem searches by these names, so an entry whose image is not listed gets no icon.
    // The zoom and save images are here for descendants; the base's own entries do not use them.
    for (const char *Name :
         {"ZOLTPreviewPageLast", "ZOLTPreviewPageNext", "ZOLTPreviewPagePrevious",
          "ZOLTPreviewPageFirst", "ZOLTCloseSmall", "ZOLTHelpSmall", "ZOLTPrintSmall",
          "ZOLTPreviewZoomToWidth", "ZOLTPreviewZoomToFit", "ZOLTPreviewZoom1to1", "ZOLTSaveSmall"})
        Images.Add(QLatin1String(Name));
    iltMain->SetItems(&Images);
    iltMain->UpdateImages();

    dckMain = new TFrame(this);
    dckMain->SetName(QStringLiteral("dckMain"));
    dckMain->SetParent(this);
    dckMain->resize(width(), 28);
    dckMain->SetAlign(TAlign::alTop);
    tbrMain = new QToolBar(PvText("Main"), dckMain);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setFloatable(false);
    tbrMain->setMovable(false);
    tbrMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *DockLayout = new QVBoxLayout(dckMain);
    DockLayout->setContentsMargins(0, 0, 0, 0);
    DockLayout->addWidget(tbrMain);

    auto *StatusPanel = new TFrame(this);
    StatusPanel->SetName(QStringLiteral("pnlStatus"));
    StatusPanel->SetParent(this);
    StatusPanel->resize(width(), 22);
    StatusPanel->SetAlign(TAlign::alBottom);
    sbrMain = new QStatusBar(StatusPanel);
    sbrMain->setObjectName(QStringLiteral("sbrMain"));
    auto *StatusLayout = new QVBoxLayout(StatusPanel);
    StatusLayout->setContentsMargins(0, 0, 0, 0);
    StatusLayout->addWidget(sbrMain);

    pnlClient = ZOLTNewClientPanel(this);
    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));

    // The member pointer names a pure virtual method, and calling it through this runs the
    // descendant's override. The buttons are refreshed afterwards because the move may have
    // reached the first or last page.
    const auto Step = [this](void (TfrmZOLTPreview::*Move)()) {
        return [this, Move] {
            (this->*Move)();
            UpdateFormActions();
        };
    };
    itmFirst = AddToolbarItem("itmFirst", PvText("First"), QStringLiteral("ZOLTPreviewPageFirst"),
                              Step(&TfrmZOLTPreview::First));
    itmPrevious =
        AddToolbarItem("itmPrevious", PvText("Previous"), QStringLiteral("ZOLTPreviewPagePrevious"),
                       Step(&TfrmZOLTPreview::Previous));
    itmNext = AddToolbarItem("itmNext", PvText("Next"), QStringLiteral("ZOLTPreviewPageNext"),
                             Step(&TfrmZOLTPreview::Next));
    itmLast = AddToolbarItem("itmLast", PvText("Last"), QStringLiteral("ZOLTPreviewPageLast"),
                             Step(&TfrmZOLTPreview::Last));
    tbrMain->addSeparator();
    itmPrint = AddToolbarItem("itmPrint", PvText("&Print"), QStringLiteral("ZOLTPrintSmall"),
                              [this] { PrevPrint(); });
    itmPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The toolbar shows icons only, and Print alone gets its caption beside the icon. Its button
    // exists only once the action is on the toolbar.
    if (auto *Button = tbrMain->widgetForAction(itmPrint))
        if (auto *Tool = qobject_cast<QToolButton *>(Button))
            Tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrMain->addSeparator();
    itmHelp = AddToolbarItem("itmHelp", PvText("Help"), QStringLiteral("ZOLTHelpSmall"),
                             [this] { ShowHelpContext(HelpContext()); });
    itmClose = AddToolbarItem("itmClose", PvText("Close"), QStringLiteral("ZOLTCloseSmall"),
                              [this] { Close(); });
}

TfrmZOLTPreview::~TfrmZOLTPreview() = default;

QAction *TfrmZOLTPreview::AddToolbarItem(const char *Name, const QString &Caption,
                                         const QString &ImageName, std::function<void()> Click) {
    QAction *Action = tbrMain->addAction(Caption);
    Action->setObjectName(QLatin1String(Name));
    // Shortcuts work wherever the focus is in this window, and in no other MDI child.
    Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut context is measured from the widgets that hold the action. On the toolbar
    // alone, a shortcut would not fire while the focus is in the pages, so the window holds the
    // action too.
    addAction(Action);
    const int Index = iltMain->Items()->IndexOf(ImageName);
    if (Index >= 0 && Index < iltMain->Count())
        Action->setIcon(iltMain->GetIcon(Index));
    QObject::connect(Action, &QAction::triggered, this,
                     [Click = std::move(Click)] { Guarded(Click); });
    return Action;
}

// On page 1 of 3, First and Previous are off while Next and Last are on; on page 3 it is the other
// way round. With page 0 of 0 all four are off. This calls pure virtual methods, so the base
// constructor must not call it.
void TfrmZOLTPreview::UpdateFormActions() {
    const int Page = CurrentPage();
    const int Count = PageCount();
    itmFirst->setEnabled(Page > 1);
    itmPrevious->setEnabled(itmFirst->isEnabled());
    itmNext->setEnabled(Page < Count);
    itmLast->setEnabled(itmNext->isEnabled());
}

void TfrmZOLTPreview::SetPreviewCaption(const QString &Caption) {
    SetCaption(Caption);
}
