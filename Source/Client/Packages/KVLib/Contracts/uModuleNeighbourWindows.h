#pragma once

#include "KVLibGlobal.h"
#include "uCentralInclude.h"
#include "uCrossModuleIncludeScheduleClient.h"
#include "uDataMiningInclude.h"
#include "uEDIProfileTypes.h"
#include "uTaskInclude.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTEditorPlugIn.h"
#include "uZOLTPlugInClientHelper.h"

#include <QPointer>
#include <QString>

#include <map>

class QLabel;

// A module's windows that later work brings, by item ID. Each registered item's factory asks the
// module's registry when its object is made, so a window that comes later is plugged in with
// SetOpener and no registration moves. Until then the item's stand-in says what it waits for:
// by default "<Title> is not available yet.".
enum class TModuleNeighbourHost {
    // Executed, or shown as a settings panel; also a task, appointment, data-mining or EDI
    // profile type action.
    nhAction,
    // Placed in a window and never executed: Central and chart-explorer tabs, editor pages.
    nhTab,
};

// "<Title> is not available yet.", the title without its menu accelerator.
KVLIB_EXPORT QString ModuleNotAvailableYetText(const QString &Title);

class KVLIB_EXPORT TModuleNeighbourWindows {
public:
    // Caption: the message box's, when a stand-in says its text.
    explicit TModuleNeighbourWindows(QString ACaption);
    TModuleNeighbourWindows(const TModuleNeighbourWindows &) = delete;
    TModuleNeighbourWindows &operator=(const TModuleNeighbourWindows &) = delete;
    virtual ~TModuleNeighbourWindows();

    // The item's entry, its stand-in saying Text (empty: not available yet); a second Add of the
    // ID keeps the first, an opener set before it stays.
    void Add(const QString &ItemID, const QString &Title, TModuleNeighbourHost Host,
             const QString &Text = QString());
    // The real window of the item from now on; an empty opener brings the stand-in back. It may
    // come before the item's Add: the units of a module register in no fixed order.
    void SetOpener(const QString &ItemID, TZOLTPlugInFactoryProc Opener);
    bool HasOpener(const QString &ItemID) const;
    // Whether the item was added.
    bool Contains(const QString &ItemID) const;
    // Unknown IDs and items with an opener that makes nothing give nothing.
    TInterfacePtr<IZOLTPlugInItemIntf> Create(const QString &ItemID) const;
    // The factory to register the item with: it asks Create when called.
    TZOLTPlugInFactoryProc Factory(const QString &ItemID) const;
    // What the item's stand-in says; empty for an unknown ID.
    QString Text(const QString &ItemID) const;
    const QString &Caption() const { return FCaption; }
    void Clear() { FEntries.clear(); }

private:
    struct TEntry {
        bool Added = false;
        QString Text;
        TModuleNeighbourHost Host = TModuleNeighbourHost::nhAction;
        TZOLTPlugInFactoryProc Opener;
    };
    QString FCaption;
    std::map<QString, TEntry> FEntries;
};

// What a stand-in shows: its text as a centred label filling the parent it is placed in.
class KVLIB_EXPORT TModuleNeighbourPanel : public TZOLTInterfacedObject {
public:
    TModuleNeighbourPanel(QString AText, QString ACaption);
    ~TModuleNeighbourPanel() override;

    const QString &Text() const { return FText; }
    const QString &Caption() const { return FCaption; }

protected:
    void PreparePanel(QWidget *Parent);
    QWidget *Panel() const;
    void FreeLabel();
    // The text in an information box titled "Not Available Yet".
    void Say() const;

private:
    QString FText;
    QString FCaption;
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

// A stand-in action: says its text when executed in any of the ways the host's windows execute
// an item, and shows it as a settings panel. A data-mining criterion it stands for is not added.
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
    using TModuleNeighbourPanel::TModuleNeighbourPanel;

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
};

KVLIB_EXPORT TInterfacePtr<IZOLTPlugInItemIntf>
NewModuleNeighbourObject(const QString &Text, const QString &Caption, TModuleNeighbourHost Host);
