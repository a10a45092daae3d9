/*
 * Gives the program's plug-in items their working objects and offers helpers for settings, layouts
 * and toolbars. The factory functions return closures that make a new wrapper on each call: one
 * that announces a missing window, one that runs an action, or one that hosts a settings panel.
 * AddMainPanelItem fills in an item and hands it with its panel factory to AddMainPlugInItem,
 * where registration errors stop. The layout functions go through two templates shared by grids
 * and trees, which escape line breaks on the way into the settings and restore them on the way
 * out.
 */
#include "uMainItems.h"
#include "uPlugIn.h"

#include "uZOLTClientPersistedConfig.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTLib.h"
#include "uZOLTTreeListLib.h"
#include "uZOLTUIHelper.h"

#include "uZOLTInterfacedObjects.h"

#include "UI/Guard.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Executed or hosted as a panel, it says that its window is not there yet.
class TNotAvailableYetWrapper : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemIntf,
                                public IZOLTPlugInItemExecuteIntf,
                                public IZOLTConfigurePlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf,
                  IZOLTConfigurePlugInIntf, IZOLTPlugInItemPanelIntf)

public:
    explicit TNotAvailableYetWrapper(QString ATitle)
        : FTitle(std::move(ATitle)) {}
    // Takes the label along if it still exists. If the parent widget has deleted it first, the
    // QPointer is null and the delete does nothing.
    ~TNotAvailableYetWrapper() override { FreePanel(); }

    void Execute(const QString &) override { ShowMainNotAvailableYet(FTitle); }

    void Prepare(QWidget *Parent) override {
        // A second call while the label lives changes nothing. After FreePanel, or once the parent
        // has deleted the label, a new one is made.
        if (FLabel)
            return;
        FLabel = new QLabel(MainNotAvailableYetText(FTitle), Parent);
        FLabel->setObjectName(QStringLiteral("lblNotAvailableYet"));
        FLabel->setAlignment(Qt::AlignCenter);
        if (Parent) {
            // A layout the parent already has is kept and the label added to it, since a widget
            // can have only one.
            if (!Parent->layout())
                new QVBoxLayout(Parent);
            Parent->layout()->addWidget(FLabel);
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        FLabel->show();
    }
    // Null before Prepare and after FreePanel.
    QWidget *GetWinControl() override { return FLabel; }
    void FreePanel() override { delete FLabel.data(); }
    bool CheckValidity() override { return true; }
    void Save() override {}
    void SetFormHandler(TZOLTFormHandler *) override {}

private:
    QString FTitle;
    QPointer<QLabel> FLabel;
};

// Passes the string given to Execute on to the stored action; what the action throws reaches the
// caller.
class TActionWrapper : public TZOLTInterfacedObject,
                       public IZOLTPlugInItemIntf,
                       public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    explicit TActionWrapper(std::function<void(const QString &)> AAction)
        : FAction(std::move(AAction)) {}
    void Execute(const QString &CustomStrData) override { FAction(CustomStrData); }

private:
    std::function<void(const QString &)> FAction;
};

// Menu accelerators are no part of a window's name.
QString Plain(const QString &Title) {
    // "&Tasks" becomes "Tasks", in the caption as well as in the sentence.
    QString Result = Title;
    return Result.remove(QLatin1Char('&'));
}

} // namespace

QString MainNotAvailableYetText(const QString &Title) {
    return QStringLiteral("%1 is not available yet.").arg(Plain(Title));
}

void ShowMainNotAvailableYet(const QString &Title) {
    AppMsgBox(Plain(Title), QStringLiteral("Not Available Yet"), MainNotAvailableYetText(Title),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, false, nullptr);
}

TZOLTPlugInFactoryProc MainNotAvailableYetFactory(const QString &Title) {
    // The title is captured by value because the factory is kept and called after the caller's
    // string may be gone.
    return [Title] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TNotAvailableYetWrapper>(Title));
    };
}

QString MainNotSupportedText(const QString &Title) {
    return QStringLiteral("%1 is not supported on this system.").arg(Plain(Title));
}

void ShowMainNotSupported(const QString &Title) {
    AppMsgBox(Plain(Title), QStringLiteral("Not Supported"), MainNotSupportedText(Title), QString(),
              QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
              false, nullptr);
}

TZOLTPlugInFactoryProc MainActionFactory(std::function<void(const QString &)> Action) {
    // The closure keeps its own copy and gives another to each wrapper, so the factory can be
    // called repeatedly.
    return [Action = std::move(Action)] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TActionWrapper>(Action));
    };
}

TZOLTPlugInFactoryProc MainPanelFactory(std::function<TfrmZOLTForm *()> Make) {
    return [Make = std::move(Make)] {
        // Make does not run here: it is handed on inside a function that builds the panel for a
        // given parent. It must return a new form each time, as the parent then owns it.
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTConfigurePanelPlugInWrapper>([Make](QWidget *AParent) {
                TfrmZOLTForm *Panel = Make();
                Panel->setParent(AParent);
                return Panel;
            }));
    };
}

void AddMainPanelItem(const char *ItemTypeID, const char *ItemID, const QString &Title, int OrderID,
                      const QString &Permission, bool PreloginVisible,
                      std::function<TfrmZOLTForm *()> Make, bool Lib) {
    auto Item = std::make_unique<TZOLTConfigurePlugInItem>();
    Item->ItemTypeID = QLatin1String(ItemTypeID);
    Item->Index = QLatin1String(ItemID);
    Item->Title = Title;
    Item->OrderID = OrderID;
    Item->Permission = Permission;
    Item->PreloginVisible = PreloginVisible;
    // The flag picks the plug-in object only; the item and its panel factory are the same either
    // way.
    AddMainPlugInItem(Lib ? *ZOLTLibPlugIn() : *MainPlugIn(), std::move(Item),
                      MainPanelFactory(std::move(Make)));
}

void AddMainPlugInItem(TZOLTPlugInClientHelper &PlugIn, std::unique_ptr<TZOLTPlugInItem> Item,
                       TZOLTPlugInFactoryProc Factory) {
    try {
        // Both arguments are given away, so after a failure the item is simply not there.
        // Exceptions of types not derived from Exception still get through.
        PlugIn.AddPlugInItem(std::move(Item), std::move(Factory));
    } catch (const Exception &) {
        // AddPlugInItem has logged it.
    }
}

bool MainPanelPermitted(const QString &Permission) {
    TZOLTGlobals *G = ZOLTGlobals();
    // Nobody is logged in yet, so there are no rights to ask about. Once logged in the rule turns
    // round: without a permissions object the answer is no.
    if (!G || !G->Login || !G->Login->LoggedIn())
        return true;
    TInterfacePtr<IZOLTPermissions> Perms = ZOLTPermissions();
    return Perms && Perms->GetPermission(Permission, TZOLTPermissionFlag::perView, false);
}

TZOLTDataList *MainWorkstationList(const QString &ConfigName) {
    if (!ZOLTGlobals() || !ZOLTGlobals()->PersistedConfig())
        return nullptr;
    return ZOLTGlobals()->PersistedConfig()->FindDataList(ConfigName);
}

TZOLTDataListItem &MainListItem(TZOLTDataList &List, const QString &ItemName) {
    // The answer refers to the item inside the list, so it must not be used after the list or the
    // item is gone.
    TZOLTDataListItem *Found = List.LookUp(ItemName);
    if (!Found)
        throw Exception(
            QStringLiteral("The list %1 has no item %2").arg(List.ConfigName(), ItemName));
    return *Found;
}

int MainNumberOr(const QString &Text, int Default) {
    bool Ok = false;
    // " 42 " gives 42; an empty text, "4x", "12.5" or a number too large for an int gives Default.
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : Default;
}

namespace {
// Only borrowed: whoever sets it keeps ownership and must set it back to null before the list is
// destroyed.
TCustomImageList *MainSmallGlyphs = nullptr;
} // namespace

TCustomImageList *MainApplicationSmallGlyphs() {
    return MainSmallGlyphs;
}

void SetMainApplicationSmallGlyphs(TCustomImageList *Glyphs) {
    MainSmallGlyphs = Glyphs;
}

void MainUserHighlight(QAbstractItemView *View) {
    if (!ZOLTGlobals())
        return;
    try {
        ZOLTUIHelper()->SetTreeListColors(View);
    } catch (const Exception &) {
        // Without the user's preferences the view keeps the system's colours.
    }
}

QAction *AddMainToolbarAction(QWidget *Owner, QToolBar *Bar, const char *Name, const QString &Text,
                              std::function<void()> Click) {
    // Owner deletes the action. It is also the context of the connection below, so no click runs
    // once the window is gone.
    auto *Action = new QAction(Text, Owner);
    Action->setObjectName(QLatin1String(Name));
    Bar->addAction(Action);
    QObject::connect(Action, &QAction::triggered, Owner,
                     [Click = std::move(Click)] { Guarded(Click); });
    return Action;
}

namespace {

template <class TView>
void ReadLayoutItem(TZOLTDataList *Settings, const QString &ItemName, TView *View) {
    if (!Settings)
        return;
    // The settings must already define the item, as the result of LookUp is used unchecked. An
    // empty text means no layout has been stored, and the view is left alone.
    const QString Text = ZOLTLib::UnescapeLineBreaks(Settings->LookUp(ItemName)->AsString());
    if (Text.isEmpty())
        return;
    try {
        ZOLTTreeListLib::ReadTreeListSettingsFromString(View, Text);
    } catch (const Exception &) {
        // A layout that no longer reads leaves the designed one.
    }
}

template <class TView>
void WriteLayoutItem(TZOLTDataList *Settings, const QString &ItemName, TView *View) {
    if (!Settings)
        return;
    Settings->LookUp(ItemName)->SetAsString(
        ZOLTLib::EscapeLineBreaks(ZOLTTreeListLib::WriteTreeListSettingsToString(View)));
    // Written at once, so the layout does not depend on a later save of the settings.
    Settings->WriteConfigToStorage();
}

} // namespace

void MainReadLayout(TZOLTDataList *Settings, const QString &ItemName, TdxDBGrid *Grid) {
    // The overloads keep the static type, so the template picks the matching library function for
    // grids and for trees.
    ReadLayoutItem(Settings, ItemName, Grid);
}

void MainReadLayout(TZOLTDataList *Settings, const QString &ItemName, TCustomdxTreeList *Tree) {
    ReadLayoutItem(Settings, ItemName, Tree);
}

void MainWriteLayout(TZOLTDataList *Settings, const QString &ItemName, TdxDBGrid *Grid) {
    WriteLayoutItem(Settings, ItemName, Grid);
}

void MainWriteLayout(TZOLTDataList *Settings, const QString &ItemName, TCustomdxTreeList *Tree) {
    WriteLayoutItem(Settings, ItemName, Tree);
}
