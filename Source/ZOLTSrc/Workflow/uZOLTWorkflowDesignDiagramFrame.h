#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"
#include "uZOLTFrame.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QWidget;
class TZOLTFlowDiagram;
class TZOLTWorkflowCondition;
class TZOLTWorkflowDecision;
class TZOLTWorkflowDesign;
class TZOLTWorkflowDiagramExecute;

// The flow-chart designer: a chart of start and end blocks, decisions and action groups, the
// decisions' conditions over the design's workflow data, and a test mode that runs the chart.
class KVLIB_EXPORT TZOLTWorkflowDesignDiagramFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TZOLTWorkflowDesignDiagramFrame, TZOLTFrame)

public:
    explicit TZOLTWorkflowDesignDiagramFrame(TComponent *AOwner);
    ~TZOLTWorkflowDesignDiagramFrame() override;

    // A start block at (100, 30), an end block at (100, 130), the wire between them; design
    // mode.
    void Clear();
    bool TestMode() const;
    void SetTestMode(bool Value);
    // Fills the data tree and the test inspector from the design's data.
    void FillDataLists();

    TZOLTWorkflowDesign *Design() const { return FDesign.get(); }
    // The decision the panel shows; nullptr when none.
    TZOLTWorkflowDecision *SelectedDecision() const;
    // The condition of the focused line of the decision panel; nullptr when none.
    TZOLTWorkflowCondition *FocusedCondition() const;

    // -- the decision panel's commands, as its controls run them
    void AddCondition();
    void RemoveCondition();
    // "DATAID.FIELDID" as the focused condition's left side.
    void SetLeftExpression(const QString &Expression);
    // A literal right side.
    void SetRightExpression(const QString &Text);
    void SetOperator(bool NotEqual);
    // The test panel's Execute.
    void ExecuteTest();

    TZOLTFlowDiagram *Diagram = nullptr;
    QToolBar *tbrDesign = nullptr;
    QAction *actSelect = nullptr;
    QAction *actAddDecision = nullptr;
    QAction *actAddActionGroup = nullptr;
    QAction *actAddLine = nullptr;
    QAction *actDelete = nullptr;
    QAction *actUndo = nullptr;
    QWidget *pnlDesign = nullptr;
    QTreeWidget *tvData = nullptr;
    QWidget *pnlDecision = nullptr;
    QListWidget *lstConditions = nullptr;
    QPushButton *btnAddCondition = nullptr;
    QPushButton *btnRemoveCondition = nullptr;
    QComboBox *cbxLeft = nullptr;
    QComboBox *cbxOperator = nullptr;
    QLineEdit *edtRight = nullptr;
    QWidget *pnlActionGroup = nullptr;
    QWidget *pnlTest = nullptr;
    QTreeWidget *insTest = nullptr;
    QCheckBox *chkTest = nullptr;
    QPushButton *btnExecute = nullptr;
    QLabel *lblTestResult = nullptr;
    QTabBar *tabMode = nullptr;

private:
    void DiagramSelectionChange();
    void ShowConditions();
    void FocusedConditionChanged();
    static QString ConditionText(const TZOLTWorkflowCondition &Condition);

    std::unique_ptr<TZOLTWorkflowDesign> FDesign;
    std::unique_ptr<TZOLTWorkflowDiagramExecute> FExecutor;
    // The decision panel's lines: line i shows condition i of the selected decision.
    TZOLTWorkflowDecision *FShownDecision = nullptr;
    bool FUpdating = false;
};

// The stand-alone window of the designer.
class KVLIB_EXPORT TfrmWorkflowEditorEx : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmWorkflowEditorEx, TfrmZOLTForm)

public:
    explicit TfrmWorkflowEditorEx(TComponent *AOwner);
    ~TfrmWorkflowEditorEx() override;

    TZOLTWorkflowDesignDiagramFrame *fraDesign = nullptr;
};

// The quick-navigation item's object: a sizeable MDI window with a cleared design each run.
class KVLIB_EXPORT TWorkflowEditorExWrapper : public TZOLTInterfacedObject,
                                              public IZOLTPlugInItemIntf,
                                              public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    TWorkflowEditorExWrapper();
    ~TWorkflowEditorExWrapper() override;
    void Execute(const QString &CustomStrData) override;
};

inline constexpr char WorkflowEditorExItemID[] = "574731F3E8F94B05A3DB400B65660C1E";
