#pragma once

#include "uCentralInclude.h"
#include "uPatientInclude.h"
#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QPointer>

#include <memory>
#include <vector>

class QTabWidget;
class TImageList;
class TStringList;
class TZOLTPlugInConsumerHelper;
class TZOLTPlugInManager;

// The Central tab "Chart Explorer": one outer tab per chart-explorer group, one inner tab (on
// the west side) per item of the group, and the window of the current inner tab only, made
// when the tab becomes current and freed when another one does.
class TfrmChartTabExplorer : public TfrmZOLTDBForm {
    KV_CLASS(TfrmChartTabExplorer, TfrmZOLTDBForm)

public:
    // An outer tab: the group's ID, its inner page control and its sheet.
    struct TGroup2Tab {
        QString GrpIdx;
        QTabWidget *PageCtl = nullptr;
        QWidget *GrpTabSheet = nullptr;
    };

    explicit TfrmChartTabExplorer(TComponent *AOwner);
    ~TfrmChartTabExplorer() override;

    // Builds the tabs from the groups and items of every loaded module, then opens the first
    // group's current inner tab.
    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    void SetCentral(ICentral *Central) { FCentral = Central; }
    // Kept for the window made later; handed to the current one.
    void SetPatient(const PatientPassRec &Patient);
    // False without a hosted window; else what it says.
    bool IsBusy();

    void pgeExplorerChange();

    // The manager the items come from; the globals' when none is set before FormCreate.
    static void SetPlugInManagerForNewForms(TZOLTPlugInManager *Manager);

    const std::vector<TGroup2Tab> &Groups() const { return FGroups; }
    TZOLTPlugInItem *CurrentItem() const { return FCurrentItem; }
    const TInterfacePtr<IZOLTPlugInItemIntf> &CurrentPlugIn() const { return FCurrentPlugIn; }
    const PatientPassRec &Patient() const { return FPatient; }

    QTabWidget *pgeExplorer = nullptr;
    TImageList *iltMain = nullptr;

private:
    void BuildTabs();
    void InnerTabChange(QTabWidget *PageCtl);
    void ReleaseCurrent();
    int AddImage(const QImage *Bitmap);
    void AttachOuterHandler(bool Attach);

    std::vector<TGroup2Tab> FGroups;
    std::unique_ptr<TStringList> FTabTags;
    std::unique_ptr<TZOLTPlugInConsumerHelper> FItems;
    TZOLTPlugInManager *FManager = nullptr;
    TInterfacePtr<IZOLTPlugInItemIntf> FCurrentPlugIn;
    TZOLTPlugInItem *FCurrentItem = nullptr;
    ICentral *FCentral = nullptr;
    PatientPassRec FPatient;
};

// The object of one of the module's Central tabs: owns its form, made with the object, until
// the panel is freed.
class TChartsTabWrapper : public TZOLTInterfacedObject,
                          public ICentralPlugInIntf,
                          public IZOLTPlugInItemPanelIntf,
                          public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, ICentralPlugInIntf, IZOLTPlugInItemPanelIntf,
                  IZOLTPlugInItemIntf)

public:
    explicit TChartsTabWrapper(TfrmZOLTForm *Form);
    ~TChartsTabWrapper() override;

    void Prepare(QWidget *Parent) override;
    QWidget *GetWinControl() override { return FTabForm; }
    void FreePanel() override;
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}

protected:
    QPointer<TfrmZOLTForm> FTabForm;
};

// The object of the "Chart Explorer" item.
class TCentralExplorerWrapper : public TChartsTabWrapper {
public:
    TCentralExplorerWrapper();

    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override;

    TfrmChartTabExplorer *Form() const {
        return static_cast<TfrmChartTabExplorer *>(FTabForm.data());
    }
};

TZOLTPlugInFactoryProc CentralExplorerFactory();

// A tab item's window into the host's parent, which owns it from then on; shown.
void ChartsPlaceTabForm(QWidget *Form, QWidget *Parent);

// A chart tab's access in the user's log ("Accessing patient chart (<tab>)", translated by the
// caller): the patient is named as the record, so that the access shows in his audit.
void LogChartTabAccess(std::int32_t PatientID, const QString &Text);
