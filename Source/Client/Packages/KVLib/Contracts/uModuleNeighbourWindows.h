#pragma once

#include "KVLibGlobal.h"
#include "uCentralInclude.h"
#include "uCrossModuleIncludeScheduleClient.h"
#include "uDataMiningInclude.h"
#include "uEDIProfileTypes.h"
#include "uTaskInclude.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTEditorBase.h"
#include "uZOLTEditorPlugIn.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchExBase.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QLabel;

// The windows a module registers before they are built. Each item's factory, and each editor
// and manager class the module registers by data ID, asks a module's registry when it is used,
// so a window that comes later plugs in with SetOpener (SetEditorClass, SetManagerClass) and no
// registration moves. Until then the stand-in says its text: as a message when executed, as a
// label where it is placed.

// How a stand-in is hosted: an action is executed (also as a task, appointment, data-mining or
// EDI profile type action) or shown as a settings panel; a tab is placed in a window (Central
// and chart-explorer tabs, editor pages) and never executed; a dock item is docked by the main
// window's bar; a notification hears of Central's tabs and shows nothing.
enum class TModuleNeighbourHost { nhAction, nhTab, nhDock, nhNotification };

// "<Title> is not available yet." (menu accelerators left out).
KVLIB_EXPORT QString ModuleNotAvailableYetText(const QString &Title);

// What a stand-in shows: its text as a label filling the parent it is placed in.
class KVLIB_EXPORT TModuleNeighbourPanel : public TZOLTInterfacedObject {
public:
    explicit TModuleNeighbourPanel(QString AText);
    ~TModuleNeighbourPanel() override;

    const QString &Text() const { return FText; }

protected:
    void PreparePanel(QWidget *Parent);
    QWidget *Panel() const;
    void FreeLabel();

private:
    QString FText;
    QPointer<QLabel> FLabel;
};

// A stand-in tab: the panel, Central tab and editor page interfaces and no execute, so
// executing it does nothing.
class KVLIB_EXPORT TModuleNeighbourTab : public TModuleNeighbourPanel,
                                         public IZOLTPlugInItemIntf,
                                         public IZOLTPlugInItemPanelIntf,
                                         public ICentralPlugInIntf,
                                         public IZOLTEditorPlugIn {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemPanelIntf,
                  ICentralPlugInIntf, IZOLTEditorPlugIn)

public:
    using TModuleNeighbourPanel::TModuleNeighbourPanel;

    void Prepare(QWidget *Parent) override { PreparePanel(Parent); }
    QWidget *GetWinControl() override { return Panel(); }
    void FreePanel() override { FreeLabel(); }
    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &) override {}
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return false; }
    void Init(const Variant &, const TInterfacePtr<IZOLTEditorPlugInCallback> &,
              const TInterfacePtr<IZOLTEditorPlugInHelperCallback> &) override {}
    void SetParent(QWidget *Parent) override { PreparePanel(Parent); }
    bool CheckValidity() override { return true; }
    void Save() override {}
    void SetPlugInIndex(int) override {}
};

// A stand-in action: says its text in a box titled Caption when executed in any of the ways the
// host's windows execute an item, shows it as a settings panel. A data-mining criterion it
// stands for is not added.
class KVLIB_EXPORT TModuleNeighbourAction : public TModuleNeighbourPanel,
                                            public virtual IZOLTPlugInItemIntf,
                                            public IZOLTPlugInItemExecuteIntf,
                                            public IZOLTConfigurePlugInIntf,
                                            public ITaskPlugInItemIntf,
                                            public ISchedulerPlugInItemIntf,
                                            public IEDIProfileType,
                                            public IDataMiningCriteriaPlugInIntf,
                                            public IDataMiningResultsToolbarPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf,
                  IZOLTConfigurePlugInIntf, IZOLTPlugInItemPanelIntf, ITaskPlugInItemIntf,
                  ISchedulerPlugInItemIntf, IEDIProfileType, IDataMiningCriteriaPlugInIntf,
                  IDataMiningResultsToolbarPlugInItemIntf)

public:
    TModuleNeighbourAction(QString AText, QString ACaption);

    void Execute(const QString &) override { Say(); }
    void ExecuteTask(TTaskNotifier *) override { Say(); }
    void Execute(TSchedulingPlugInPassObj *) override { Say(); }
    void Execute(int) override { Say(); }
    void Add(QWidget *) override { Say(); }
    void Edit(const QString &, QWidget *) override { Say(); }
    bool EditCriteria(TDataMiningCriteria *, bool) override {
        Say();
        return false;
    }
    // A saved set that holds the criterion cannot be mined without it.
    void Mine(TDataMiningCriteria *, TDataMiningResultList *, const QString &) override;
    void Prepare(QWidget *Parent) override { PreparePanel(Parent); }
    QWidget *GetWinControl() override { return Panel(); }
    void FreePanel() override { FreeLabel(); }
    bool CheckValidity() override { return true; }
    void Save() override {}
    void SetFormHandler(TZOLTFormHandler *) override {}

    const QString &Caption() const { return FCaption; }

private:
    void Say();
    QString FCaption;
};

// A stand-in dock item: its text in the dock site it is prepared in.
class KVLIB_EXPORT TModuleNeighbourDock : public TModuleNeighbourPanel,
                                          public IZOLTPlugInItemIntf,
                                          public IZOLTPlugInItemDockItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemDockItemIntf)

public:
    using TModuleNeighbourPanel::TModuleNeighbourPanel;

    void Prepare(QWidget *Parent) override { PreparePanel(Parent); }
    QWidget *GetWinControl() override { return Panel(); }
    void FreePanel() override { FreeLabel(); }
    void Init(TZOLTPlugInItemDockItemPassObj *) override {}
};

// A stand-in hook of Central's tabs: it hears of them and adds nothing.
class KVLIB_EXPORT TModuleNeighbourNotification : public TZOLTInterfacedObject,
                                                  public IZOLTPlugInItemIntf,
                                                  public ICentralTabNotification {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ICentralTabNotification)

public:
    void TabCreated(QWidget *, const QString &, std::int32_t) override {}
    void TabFocused(QWidget *, const QString &, std::int32_t) override {}
};

// A module's registry of the windows still to come, by item ID (or any key the module gives a
// window its items do not open).
class KVLIB_EXPORT TModuleNeighbourWindows {
public:
    // Caption: the title of the stand-ins' message boxes.
    explicit TModuleNeighbourWindows(QString Caption);
    virtual ~TModuleNeighbourWindows();
    TModuleNeighbourWindows(const TModuleNeighbourWindows &) = delete;
    TModuleNeighbourWindows &operator=(const TModuleNeighbourWindows &) = delete;

    // The entry with the stand-in's text; a second Add of the ID keeps the first, an opener set
    // before it stays.
    void Add(const QString &ItemID, const QString &Text, TModuleNeighbourHost Host);
    // The real window of the item from now on; an empty opener brings the stand-in back. It may
    // come before the item's Add: the units of a module register in no fixed order.
    void SetOpener(const QString &ItemID, TZOLTPlugInFactoryProc Opener);
    bool HasOpener(const QString &ItemID) const;
    // Whether the item was added.
    bool Contains(const QString &ItemID) const;
    // Items not added and items with an opener that makes nothing give nothing.
    TInterfacePtr<IZOLTPlugInItemIntf> Create(const QString &ItemID) const;
    // The factory to register the item with: it asks Create when called.
    TZOLTPlugInFactoryProc Factory(const QString &ItemID) const;
    // What the item's stand-in says; empty for an item not added.
    QString Text(const QString &ItemID) const;
    // Executes the window its opener makes, or says the stand-in's text (whatever its host);
    // an item not added does nothing. For windows no item opens (an editor another window calls,
    // a keyboard-wedge command).
    void Open(const QString &ItemID, const QString &CustomStrData = QString()) const;
    // A stand-in object of the host's kind that says Text.
    TInterfacePtr<IZOLTPlugInItemIntf> NewStandIn(const QString &Text,
                                                  TModuleNeighbourHost Host) const;
    const QString &Caption() const { return FCaption; }

    // The editor class to register for the data ID: it opens the real class once one is set,
    // else says "<Title> is not available yet." and stops (a silent abort). Made once per ID;
    // ClassName is the real class's name.
    const TfrmZOLTEditorBaseClass &EditorClass(const QString &DataID, const QString &ClassName,
                                               const QString &Title);
    // The real class from now on; nullptr brings the stand-in back.
    void SetEditorClass(const QString &DataID, const TfrmZOLTEditorBaseClass *Real);
    // The same for the managers of a data ID.
    const TfrmZOLTSearchExBaseClass &ManagerClass(const QString &DataID, const QString &ClassName,
                                                  const QString &Title);
    void SetManagerClass(const QString &DataID, const TfrmZOLTSearchExBaseClass *Real);

    // Forgets every entry (the module unloads); classes handed out must be unregistered first.
    void Clear();

private:
    struct TEntry {
        bool Added = false;
        QString Text;
        TModuleNeighbourHost Host = TModuleNeighbourHost::nhAction;
        TZOLTPlugInFactoryProc Opener;
    };
    class TEditorClass;
    class TManagerClass;
    // The entry of an added item; nullptr for any other ID.
    const TEntry *AddedEntry(const QString &ItemID) const;
    void SayNotAvailable(const QString &Title) const;
    std::function<void(const QString &)> Sayer() const;

    QString FCaption;
    std::map<QString, TEntry> FEntries;
    std::map<QString, std::unique_ptr<TEditorClass>> FEditors;
    std::map<QString, std::unique_ptr<TManagerClass>> FManagers;
};
