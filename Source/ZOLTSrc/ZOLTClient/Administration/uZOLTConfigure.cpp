/*
 * Lists the configuration plug-ins the user may see in a tree and shows the selected one's panel
 * beside it. Rows of memMain and tree items are added in step, so one row number serves both.
 * SelectLine makes a panel on its first selection, keeps it in FDefined and has it prepared each
 * time it is shown. GoodClick then saves the panels in FDefined, rereads the login's settings and
 * announces the change. FSelecting is raised while code moves the tree's selection, so that the
 * tree's signal does not call SelectLine again.
 */
#include "uZOLTConfigure.h"

#include "uZOLTClientPersistedConfig.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPermissions.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTPlugInManager.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTConfigure", Text);
}

constexpr int SettingsChanged = 60005;

} // namespace

KV_DEFINE_CLASS(TfrmZOLTConfigure, TfrmZOLTChoice)

TfrmZOLTConfigure::TfrmZOLTConfigure(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(Tr("Configuration and Settings"));
    SetClientWidth(820);
    SetClientHeight(560);
    SetButtons(ChoiceButtons(
        {TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel, TZOLTChoiceButton::zcbHelp}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QHBoxLayout(Client);
    tlsMain = new QTreeWidget(Client);
    tlsMain->setObjectName(QStringLiteral("tlsMain"));
    tlsMain->setRootIsDecorated(false);
    tlsMain->setHeaderHidden(true);
    tlsMain->setMaximumWidth(220);
    Layout->addWidget(tlsMain);
    pnlMain = new QWidget(Client);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto *Main = new QVBoxLayout(pnlMain);
    Main->setContentsMargins(0, 0, 0, 0);
    pnlTitle = new QWidget(pnlMain);
    auto *Title = new QHBoxLayout(pnlTitle);
    lblConfigName = new QLabel(pnlTitle);
    lblConfigName->setObjectName(QStringLiteral("lblConfigName"));
    Title->addWidget(lblConfigName);
    Main->addWidget(pnlTitle);
    // A panel taller or wider than the room scrolls rather than being squeezed.
    auto *PanelScroll = new QScrollArea(pnlMain);
    PanelScroll->setObjectName(QStringLiteral("sbxPanelHost"));
    PanelScroll->setFrameShape(QFrame::NoFrame);
    PanelScroll->setWidgetResizable(true);
    // Made without a parent because setWidget gives it to the scroll area, which then owns it.
    pnlPanelHost = new QWidget;
    pnlPanelHost->setObjectName(QStringLiteral("pnlPanelHost"));
    PanelScroll->setWidget(pnlPanelHost);
    Main->addWidget(PanelScroll, 1);
    Layout->addWidget(pnlMain, 1);
    QObject::connect(tlsMain, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem *Now, QTreeWidgetItem *Before) {
                         Guarded([&] {
                             // The signal also fires when code clears, fills or repositions the
                             // tree; FSelecting marks those cases. Now is null when the tree
                             // becomes empty.
                             if (FSelecting || !Now)
                                 return;
                             if (!SelectLine(tlsMain->indexOfTopLevelItem(Now)) && Before) {
                                 // The panel keeps the selection.
                                 FSelecting = true;
                                 tlsMain->setCurrentItem(Before);
                                 FSelecting = false;
                             }
                         });
                     });
    FFormHandler = std::make_unique<TZOLTFormHandler>();
    FFormHandler->SetMainForm(this);
    FormHandler = FFormHandler.get();
}

// The panels hold a raw pointer to the form handler and sit inside this window's host widget.
// Letting go of their references here does it while both still exist. FCurrent is a further
// reference to one of them, so it is cleared too.
TfrmZOLTConfigure::~TfrmZOLTConfigure() {
    FCurrent = nullptr;
    FDefined.clear();
}

TZOLTConfigDefined *TfrmZOLTConfigure::Defined(int LocalIdx) {
    for (const auto &D : FDefined)
        if (D->LocalIdx == LocalIdx)
            return D.get();
    return nullptr;
}

int TfrmZOLTConfigure::Open(const QString &PlugInItemTypeID, QWidget *, const QString &PageName) {
    // Set before LoadPlugInItems, which reads it to choose the lines.
    PreloginOnly = false;
    FCurrent = nullptr;
    // With no current panel and no current line, SelectLine asks no earlier panel for its validity
    // and treats row 0 as a new selection.
    FCurrentLine = -1;
    LoadPlugInItems(PlugInItemTypeID);
    if (!PageName.isEmpty())
        for (int I = 0; I < int(memMain.size()); ++I)
            if (memMain[size_t(I)].Title.compare(PageName, Qt::CaseInsensitive) == 0) {
                tlsMain->setCurrentItem(tlsMain->topLevelItem(I));
                break;
            }
    return ClassFormShow() ? 1 : 0;
}

int TfrmZOLTConfigure::OpenLocal(const QString &PlugInItemTypeID, QWidget *ParentForm) {
    PreloginOnly = true;
    Center(ParentForm);
    FCurrent = nullptr;
    FCurrentLine = -1;
    LoadPlugInItems(PlugInItemTypeID);
    return ClassFormShow() ? 1 : 0;
}

void TfrmZOLTConfigure::LoadPlugInItems(const QString &ItemTypeID) {
    // Clearing the tree and adding items can change its current item, and the handler must not act
    // while memMain is only partly filled.
    FSelecting = true;
    memMain.clear();
    tlsMain->clear();
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    if (ZOLTGlobals() && ZOLTGlobals()->PlugInManager)
        ZOLTGlobals()->PlugInManager->LoadItems(ItemTypeID, Groups, Items);
    for (int I = 0; I < Items.Count(); ++I) {
        const TZOLTPlugInItem *Item = Items.Items(I);
        if (PreloginOnly) {
            const auto *Config = dynamic_cast<const TZOLTConfigurePlugInItem *>(Item);
            if (!Config || !Config->PreloginVisible)
                continue;
            // Its permission is asked next, as after login, when the login can answer it; with
            // nobody logged in nobody holds it, and a guarded panel (Loaded Modules) is not
            // offered before login.
            if (!Item->Permission.isEmpty() &&
                !(ZOLTGlobals() && ZOLTGlobals()->Login && ZOLTGlobals()->Login->LoggedIn()))
                continue;
        }
        // An item without a permission name is shown to everyone.
        if (!Item->Permission.isEmpty() &&
            !ZOLTCheckPermission(FormClassName(this), Item->Permission,
                                 TZOLTPermissionFlag::perView, true))
            continue;
        memMain.push_back({Item->PlugInFileName, I, Item->Title, Item->ItemTypeID, Item->Index});
        tlsMain->addTopLevelItem(new QTreeWidgetItem({Item->Title}));
    }
    FSelecting = false;
    if (!memMain.empty()) {
        FSelecting = true;
        // Moved with the signal muted and followed by a direct call, so the first panel is
        // selected once whether or not the tree had already made this item current.
        tlsMain->setCurrentItem(tlsMain->topLevelItem(0));
        FSelecting = false;
        SelectLine(0);
    }
}

// False means the selection must not move: the row is out of range or the current panel refuses to
// be left. A line for which no panel can be made still returns true, and the current panel stays.
bool TfrmZOLTConfigure::SelectLine(int Row) {
    if (Row < 0 || Row >= int(memMain.size()))
        return false;
    // Checked only when leaving for another row; CheckValidity relies on this for the panels no
    // longer shown.
    if (FCurrent && Row != FCurrentLine && !FCurrent->CheckValidity())
        return false;
    const TZOLTConfigLine &Line = memMain[size_t(Row)];
    TZOLTConfigDefined *Panel = Defined(Line.LocalIdx);
    if (!Panel && ZOLTGlobals() && ZOLTGlobals()->PlugInManager) {
        TInterfacePtr<IZOLTPlugInItemIntf> Instance = ZOLTGlobals()->PlugInManager->CreateInstance(
            Line.ItemTypeID, Line.Idx, Line.PluginFilename);
        TInterfacePtr<IZOLTConfigurePlugInIntf> Intf;
        if (Instance && Supports(Instance, Intf)) {
            FDefined.push_back(
                std::make_unique<TZOLTConfigDefined>(TZOLTConfigDefined{Line.LocalIdx, Intf}));
            Panel = FDefined.back().get();
        }
    }
    if (!Panel)
        return true;
    // Selecting the shown line again must not run Prepare a second time.
    if (Row == FCurrentLine)
        return true;
    if (FCurrent)
        if (QWidget *Control = FCurrent->GetWinControl())
            Control->hide();
    lblConfigName->setText(QLatin1Char(' ') + Line.Title);
    try {
        // Runs on each return to a panel too, so a panel must itself keep from reloading over
        // unsaved edits, as TfrmZOLTConfigUserManagement does with FPrepared.
        Panel->Intf->Prepare(pnlPanelHost);
    } catch (...) {
        // A panel that could not load its settings is never saved (its controls would write
        // what was never read): it goes, and is made and prepared again on its next selection.
        const TInterfacePtr<IZOLTConfigurePlugInIntf> Failed = Panel->Intf;
        FDefined.erase(std::find_if(FDefined.begin(), FDefined.end(),
                                    [Panel](const auto &D) { return D.get() == Panel; }));
        if (QWidget *Control = Failed->GetWinControl())
            Control->hide();
        // The previous panel is already hidden, so no line counts as current and the next
        // selection of any row starts afresh.
        FCurrent = nullptr;
        FCurrentLine = -1;
        throw;
    }
    Panel->Intf->SetFormHandler(FFormHandler.get());
    FCurrent = Panel->Intf;
    FCurrentLine = Row;
    // Brings the tree in line when the call did not come from it.
    if (!FSelecting) {
        FSelecting = true;
        tlsMain->setCurrentItem(tlsMain->topLevelItem(Row));
        FSelecting = false;
    }
    return true;
}

bool TfrmZOLTConfigure::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    // Asking the current panel is enough, since SelectLine asked the others before leaving them.
    return !FCurrent || FCurrent->CheckValidity();
}

void TfrmZOLTConfigure::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    // Only panels selected at least once are here; the rest were never loaded and have nothing to
    // save. If one Save raises, the later panels and all the steps below are skipped, while panels
    // saved before it stay saved.
    for (const auto &Panel : FDefined)
        Panel->Intf->Save();
    if (ZOLTGlobals() && ZOLTGlobals()->PersistedConfig())
        ZOLTGlobals()->PersistedConfig()->WriteAll();
    // Before login there is no login configuration to store, and no message is sent.
    if (PreloginOnly || !ZOLTGlobals() || !ZOLTGlobals()->Login)
        return;
    TZOLTLogin *Login = ZOLTGlobals()->Login.get();
    // Must follow the panels' Save, which puts values such as the password expiry into the login's
    // items. They are written first and then read back; the other order would overwrite them with
    // the stored values.
    Login->WriteConfigToStorage();
    Login->ReadConfigFromStorage();
    if (TZOLTPermissions *Permissions = Login->Permissions())
        Permissions->ReadConfigFromStorage();
    Login->CopyUserItemsToUIHelper();
    // Sent last, so that receivers find the reread settings and permissions.
    AppMessage(this, QString(), SettingsChanged, 0, 0);
}
