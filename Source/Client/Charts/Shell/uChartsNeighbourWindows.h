#pragma once

#include "uCentralInclude.h"
#include "uTaskInclude.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTPlugInClientHelper.h"

#include <QPointer>
#include <QString>

#include <map>

// The windows behind the module's items, by item ID. Each registered item's factory asks here
// when its object is made, so a window that comes later is plugged in with SetOpener and no
// registration moves. Until then an item says what it is waiting for: the module's own
// windows that they are not available yet, those of the medication, order and template
// subsystems which subsystem brings them.
enum class TChartsNeighbourKind {
    // A window of this module, built later.
    nkOwn,
    nkMedications,
    nkOrders,
    nkTemplates,
};

// How the stand-in is hosted: a tab is placed in a window and never executed (Central and
// chart-explorer tabs); an action is executed, or shown as a settings panel.
enum class TChartsNeighbourHost { nhAction, nhTab };

class TChartsNeighbourWindows {
public:
    TChartsNeighbourWindows() = default;
    TChartsNeighbourWindows(const TChartsNeighbourWindows &) = delete;
    TChartsNeighbourWindows &operator=(const TChartsNeighbourWindows &) = delete;

    // The item's entry; a second Add of the ID keeps the first.
    void Add(const QString &ItemID, const QString &Title, TChartsNeighbourKind Kind,
             TChartsNeighbourHost Host);
    // The real window of the item from now on; an empty opener brings the stand-in back.
    void SetOpener(const QString &ItemID, TZOLTPlugInFactoryProc Opener);
    // Unknown IDs and items with an opener that makes nothing give nothing.
    TInterfacePtr<IZOLTPlugInItemIntf> Create(const QString &ItemID) const;
    // The factory to register the item with: it asks Create when called.
    TZOLTPlugInFactoryProc Factory(const QString &ItemID) const;
    // What the item's stand-in says; empty for an unknown ID.
    QString Text(const QString &ItemID) const;
    void Clear() { FEntries.clear(); }

private:
    struct TEntry {
        QString Title;
        TChartsNeighbourKind Kind = TChartsNeighbourKind::nkOwn;
        TChartsNeighbourHost Host = TChartsNeighbourHost::nhAction;
        TZOLTPlugInFactoryProc Opener;
    };
    std::map<QString, TEntry> FEntries;
};

// The module's registry; emptied when the module unloads.
TChartsNeighbourWindows &ChartsNeighbourWindows();

// What a stand-in of the kind says for the window of that title.
QString ChartsNeighbourText(TChartsNeighbourKind Kind, const QString &Title);

class QLabel;

// What a stand-in shows: its text as a label filling the parent it is placed in.
class TChartsNeighbourPanel : public TZOLTInterfacedObject {
public:
    explicit TChartsNeighbourPanel(QString AText);
    ~TChartsNeighbourPanel() override;

    const QString &Text() const { return FText; }

protected:
    void PreparePanel(QWidget *Parent);
    QWidget *Panel() const;
    void FreeLabel();

private:
    QString FText;
    QPointer<QLabel> FLabel;
};

// A stand-in tab: the panel and Central tab interfaces and no execute, so executing it does
// nothing.
class TChartsNeighbourTab : public TChartsNeighbourPanel,
                            public IZOLTPlugInItemIntf,
                            public IZOLTPlugInItemPanelIntf,
                            public ICentralPlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemPanelIntf,
                  ICentralPlugInIntf)

public:
    using TChartsNeighbourPanel::TChartsNeighbourPanel;

    void Prepare(QWidget *Parent) override { PreparePanel(Parent); }
    QWidget *GetWinControl() override { return Panel(); }
    void FreePanel() override { FreeLabel(); }
    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &) override {}
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return false; }
};

// A stand-in action: says its text when executed (also as a task action), shows it as a
// settings panel.
class TChartsNeighbourAction : public TChartsNeighbourPanel,
                               public IZOLTPlugInItemIntf,
                               public IZOLTPlugInItemExecuteIntf,
                               public IZOLTConfigurePlugInIntf,
                               public ITaskPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf,
                  IZOLTConfigurePlugInIntf, IZOLTPlugInItemPanelIntf, ITaskPlugInItemIntf)

public:
    using TChartsNeighbourPanel::TChartsNeighbourPanel;

    void Execute(const QString &) override { Say(); }
    void ExecuteTask(TTaskNotifier *) override { Say(); }
    void Prepare(QWidget *Parent) override { PreparePanel(Parent); }
    QWidget *GetWinControl() override { return Panel(); }
    void FreePanel() override { FreeLabel(); }
    bool CheckValidity() override { return true; }
    void Save() override {}
    void SetFormHandler(TZOLTFormHandler *) override {}

private:
    void Say();
};

TInterfacePtr<IZOLTPlugInItemIntf> NewChartsNeighbourObject(const QString &Text,
                                                            TChartsNeighbourHost Host);

// The opener of a named stand-in class (a window of another subsystem under its own name).
template <class TWrapper> TZOLTPlugInFactoryProc ChartsNeighbourOpener() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>()); };
}
