#pragma once

#include "uZOLTPlugInClientHelper.h"

#include <QString>

class TZOLTPlugInItem;
class TfrmZOLTForm;

// What an item of a subsystem that is not built yet does: executed, it says so in a message box;
// hosted as a panel (configuration, administration, Central tab), the panel says so.
QString MainNotAvailableYetText(const QString &Title);
void ShowMainNotAvailableYet(const QString &Title);
TZOLTPlugInFactoryProc MainNotAvailableYetFactory(const QString &Title);

// What an item does whose feature needs the original platform.
QString MainNotSupportedText(const QString &Title);
void ShowMainNotSupported(const QString &Title);

// An item's object that runs one action when executed.
TZOLTPlugInFactoryProc MainActionFactory(std::function<void(const QString &CustomStrData)> Action);

// An item's object that hosts a settings panel; Make answers a new unowned panel form, which the
// host then parents.
TZOLTPlugInFactoryProc MainPanelFactory(std::function<TfrmZOLTForm *()> Make);

// Registers a settings panel of the program (a configuration or administration item).
// Lib: on the library's plug-in object rather than the program's.
void AddMainPanelItem(const char *ItemTypeID, const char *ItemID, const QString &Title, int OrderID,
                      const QString &Permission, bool PreloginVisible,
                      std::function<TfrmZOLTForm *()> Make, bool Lib = false);

// Adds an item to a plug-in object, logging instead of raising: a clash found while the units
// register must not stop the program before its entry runs.
void AddMainPlugInItem(TZOLTPlugInClientHelper &PlugIn, std::unique_ptr<TZOLTPlugInItem> Item,
                       TZOLTPlugInFactoryProc Factory);

class QAbstractItemView;
class QAction;
class QToolBar;
class TCustomImageList;
class TCustomdxTreeList;
class TdxDBGrid;
class TZOLTDataList;
class TZOLTDataListItem;

// Whether an item with the permission key is shown: an empty key needs no right, else the view
// right checked silently; a key no loaded unit registers hides the item.
bool MainMayView(const QString &Permission);

// A grid's or tree's layout kept in one item of the settings (its line breaks escaped, as an
// item holds one line): read back when it reads, else the designed layout stays.
void MainReadLayout(TZOLTDataList *Settings, const QString &ItemName, TdxDBGrid *Grid);
void MainReadLayout(TZOLTDataList *Settings, const QString &ItemName, TCustomdxTreeList *Tree);
// Stores the layout and writes the settings.
void MainWriteLayout(TZOLTDataList *Settings, const QString &ItemName, TdxDBGrid *Grid);
void MainWriteLayout(TZOLTDataList *Settings, const QString &ItemName, TCustomdxTreeList *Tree);

// A named action of the window on the toolbar, its click run through the guard.
QAction *AddMainToolbarAction(QWidget *Owner, QToolBar *Bar, const char *Name, const QString &Text,
                              std::function<void()> Click);
// The user's selection colours on the view; without his preferences it keeps the system's.
void MainUserHighlight(QAbstractItemView *View);
// The product's small application glyphs, which hints name as "idx:N" and trees by index; nil
// until the glyph module that owns them sets them.
TCustomImageList *MainApplicationSmallGlyphs();
void SetMainApplicationSmallGlyphs(TCustomImageList *Glyphs);

// The workstation's settings panels are offered before login, when they change only this
// system user's settings. Logged in, the user needs the key's right; a refusal is shown. True
// while logged out.
bool MainPanelPermitted(const QString &Permission);
// The workstation's persisted list of that name; nil without one.
TZOLTDataList *MainWorkstationList(const QString &ConfigName);
// The list's item; raises when the list lacks it.
TZOLTDataListItem &MainListItem(TZOLTDataList &List, const QString &ItemName);
// The text as a whole number; Default when it is not one.
int MainNumberOr(const QString &Text, int Default);
