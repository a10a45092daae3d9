#pragma once

#include "uChartTabExplorer.h"

#include "uPatientInclude.h"
#include "uZOLTDBForm.h"
#include "uZOLTFrame.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ICentral;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QTableWidget;
class QToolBar;
class QToolButton;
class TDBChart;
class TFlowsheetDataAllReadings;
class TFlowsheetDisplays;
class TFlowsheetSvcClient;
class TdxDBGrid;
class TMemDataSet;
class TDataSource;

// The "Flowsheet" tab of a patient's chart: his readings, vital and lab, one row per reading
// and one column per moment they were taken, for the display chosen in the "Viewing" menu (the
// patient's own or the practice's default at first) or all values; abnormal lab values in red,
// and a quick graph of the focused reading. Two moments of one day are two columns, captioned
// with their times.
class TfrmFlowsheetChartTab : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmFlowsheetChartTab, TfrmZOLTForm)

public:
    explicit TfrmFlowsheetChartTab(TComponent *AOwner);
    ~TfrmFlowsheetChartTab() override;

    void Init(ICentral *Central) { FCentral = Central; }
    void SetPatient(const PatientPassRec &Patient);
    // The "Selected" menu again: the displays the server lists, the patient's in bold.
    void RebuildDisplayMenu();
    // The current display item's display, or all values without one.
    void ShowCurrent();
    void ShowDisplay(const QString &FlowsheetDisplayID);
    void ShowAllValues();
    void LoadTable();
    void RefreshGraph();
    void PrintClick();
    void ManageVitalsClick();
    void PrintGraph(bool Preview);
    void ManipulateGraph();

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    std::int32_t PatientID() const { return FPatient.PatientID; }
    const QString &FlowsheetDisplayID() const { return FFlowsheetDisplayID; }
    const QString &DefaultDisplay() const { return FDefaultDisplay; }
    // The caption of the "Selected" menu: the name of what is shown.
    QString ViewingText() const;
    // How often the table was read, for the tests of the messages.
    int Loads() const { return FLoads; }
    // Whether the cell's value is shown as abnormal.
    bool CellAbnormal(int Row, int Column) const;

    QToolBar *tbrMain = nullptr;
    QLabel *lblViewing = nullptr;
    QToolButton *btnSelected = nullptr;
    QMenu *mnuSelected = nullptr;
    QAction *actManageDisplays = nullptr;
    QAction *actAllValues = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actPrint = nullptr;
    QAction *actManageVitals = nullptr;
    QAction *actQuickGraph = nullptr;
    QSplitter *splMain = nullptr;
    QTableWidget *grdFlowsheet = nullptr;
    QLabel *lblNoReadings = nullptr;
    QWidget *pnlGraph = nullptr;
    QToolBar *tbrGraph = nullptr;
    QAction *actGraphPreview = nullptr;
    QAction *actGraphPrint = nullptr;
    QAction *actManipulateGraph = nullptr;
    TDBChart *chtGraph = nullptr;

private:
    void LoadTableOf(const QString &FlowsheetDisplayID);
    void SetViewing(const QString &Text);

    ICentral *FCentral = nullptr;
    PatientPassRec FPatient;
    std::unique_ptr<TFlowsheetSvcClient> FSvc;
    std::unique_ptr<TFlowsheetDataAllReadings> FData;
    std::unique_ptr<TFlowsheetDisplays> FDisplays;
    QString FDefaultDisplay;
    QAction *FCurrDisplayTBXItem = nullptr;
    std::vector<QAction *> FDisplayItems;
    QString FFlowsheetDisplayID;
    bool FLoading = false;
    int FLoads = 0;
};

// The Central tab item's object: owns its form until the panel is freed.
class TCentralFlowsheetWrapper : public TChartsTabWrapper {
public:
    TCentralFlowsheetWrapper();

    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmFlowsheetChartTab *Form() const;
};

// The flowsheet panel of the chart's Summary tab: the latest value of each reading of the
// first active display (by name), with its date. The header opens the vital group manager.
class TfrmFlowsheetSubform : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmFlowsheetSubform, TfrmZOLTDBForm)

public:
    explicit TfrmFlowsheetSubform(TComponent *AOwner);
    ~TfrmFlowsheetSubform() override;

    void Init(const PatientPassRec &Patient);
    void LoadDisplays();
    void LoadRows();
    void ManageVitalsClick();
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    std::int32_t PatientID() const { return FPatient.PatientID; }
    QString ShownDisplayID() const { return FDisplayID; }

    QLabel *lblHeader = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *actManageVitals = nullptr;
    TMemDataSet *memRows = nullptr;
    TDataSource *dsrRows = nullptr;
    TdxDBGrid *grdRows = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    PatientPassRec FPatient;
    QString FDisplayID;
};

// The Summary tab's frame of the flowsheet panel.
class TfraFlowsheet : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraFlowsheet, TZOLTFrame)

public:
    explicit TfraFlowsheet(TComponent *AOwner);
    ~TfraFlowsheet() override;

    void Init(const PatientPassRec &Patient);
    TfrmFlowsheetSubform *Flowsheet() const { return FFlowsheet; }
    std::int32_t PatientID() const;

private:
    TfrmFlowsheetSubform *FFlowsheet = nullptr;
};

namespace uFlowsheetChartTab {
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uFlowsheetChartTab
