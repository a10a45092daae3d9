#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTConfigureInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QTreeWidget;
class QWidget;

// A line of the window's list: one panel item.
struct KVLIB_EXPORT TZOLTConfigLine {
    QString PluginFilename;
    // The item's position among all items of the type, kept or not.
    int LocalIdx = 0;
    QString Title;
    QString ItemTypeID;
    QString Idx;
};

// A panel made for a line.
struct KVLIB_EXPORT TZOLTConfigDefined {
    int LocalIdx = 0;
    TInterfacePtr<IZOLTConfigurePlugInIntf> Intf;
};

// The window that lists the panels of one item type on the left and shows the selected one on
// the right; OK saves every panel that was opened and the settings.
class KVLIB_EXPORT TfrmZOLTConfigure : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTConfigure, TfrmZOLTChoice)

public:
    explicit TfrmZOLTConfigure(TComponent *AOwner);
    ~TfrmZOLTConfigure() override;

    // After login: every panel the user may view; PageName selects the line of that title
    // (without regard to case), else the first.
    virtual int Open(const QString &PlugInItemTypeID, QWidget *ParentForm,
                     const QString &PageName = QString());
    // Before login: only the panels visible before login that no permission guards.
    virtual int OpenLocal(const QString &PlugInItemTypeID, QWidget *ParentForm);

    void LoadPlugInItems(const QString &ItemTypeID);
    // Selects line Row (its panel is made on first selection); false when the current panel
    // refuses to be left.
    bool SelectLine(int Row);
    // The current panel's validity.
    bool CheckValidity() override;
    // Saves the panels in the order they were made, then the settings.
    void GoodClick() override;

    const std::vector<TZOLTConfigLine> &Lines() const { return memMain; }
    int CurrentLine() const { return FCurrentLine; }
    TZOLTFormHandler *ConfigFormHandler() const { return FFormHandler.get(); }

    QWidget *pnlMain = nullptr;
    QWidget *pnlTitle = nullptr;
    QLabel *lblConfigName = nullptr;
    QWidget *pnlPanelHost = nullptr;
    QTreeWidget *tlsMain = nullptr;

private:
    TZOLTConfigDefined *Defined(int LocalIdx);

    std::vector<TZOLTConfigLine> memMain;
    std::vector<std::unique_ptr<TZOLTConfigDefined>> FDefined;
    std::unique_ptr<TZOLTFormHandler> FFormHandler;
    TInterfacePtr<IZOLTConfigurePlugInIntf> FCurrent;
    int FCurrentLine = -1;
    bool PreloginOnly = false;
    bool FSelecting = false;
};
