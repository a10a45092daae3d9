#pragma once
// The E&M coder: what was documented for a visit in, the suggested E&M code out. It owns one
// calculation tree (uEMCalc) and one exam frame (uEandMExamFrames), recalculates after every
// input and hands the accepted code to its opener.
#include "uEandMExamFrames.h"

#include "uZOLTForm.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QPrinter;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class TEM0Visit;
class TKelButton;
class TKelLabelList;
class TRichViewEdit;
enum class TEMVisitKind;

using TEandMCoderCallback = std::function<void(const QString &Code)>;

class TfrmEandMCoder : public TfrmZOLTForm, public IEMExamCallback {
    KV_CLASS(TfrmEandMCoder, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IEMExamCallback)

public:
    explicit TfrmEandMCoder(TComponent *AOwner);
    ~TfrmEandMCoder() override;

    // VisitDate: the opener's encounter date; none: today. A code that had ended by then is
    // shown with its warning and cannot be accepted.
    void EandMCoder(TZOLTFormHandler *AFormHandler, QWidget *AParentForm,
                    TEandMCoderCallback Callback, const QDate &VisitDate = QDate());
    void ResetAll();
    void GenDocAddText(const QString &SomeText, bool IsHeader) override;
    void Recalc() override;
    TZOLTFormHandler *GetFormHandler() override { return FFormHandler; }

    void FormCreate(TObject *Sender) override;

    // What the toolbar's entries do.
    void itmNewPatientClick(TEMVisitKind Kind);
    void itmExamGeneralMSClick(TEMExamKind Kind);
    void itmResetClick();
    void itmHelpClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnCopyClick();
    void bbnOkClick();

    // Saves the documentation: rich text when the name ends in ".rtf" (any case), else plain.
    void SaveDocumentation(const QString &FileName) const;
    // Prints the documentation with 20 mm margins on every side.
    void PrintDocumentation(QPrinter &Printer) const;
    void BuildDocumentation();
    IEMExam *Exam() const { return EMExam.get(); }
    TEM0Visit *Visit() const { return FEMValue.get(); }

    // History / Exam page.
    QCheckBox *chkLocation = nullptr, *chkSeverity = nullptr, *chkTiming = nullptr,
              *chkQuality = nullptr, *chkDuration = nullptr, *chkContext = nullptr,
              *chkModifiers = nullptr, *chkSigns = nullptr, *chk3Conditions = nullptr;
    QCheckBox *chkPast = nullptr, *chkFamily = nullptr, *chkSocial = nullptr;
    QCheckBox *chkConstitutional = nullptr, *chkRespiratory = nullptr, *chkCardiovascular = nullptr,
              *chkGenitourinary = nullptr, *chkAllergic = nullptr, *chkLymphatic = nullptr,
              *chkNeurological = nullptr, *chkSkin = nullptr, *chkGastrointestinal = nullptr,
              *chkEndocrine = nullptr, *chkMusculoskeletal = nullptr, *chkEyes = nullptr,
              *chkENT = nullptr, *chkPsychiatric = nullptr, *chkAllOthersNeg = nullptr;
    QLabel *lblHPIStatus = nullptr, *lblROSStatus = nullptr, *lblHistoryStatus = nullptr,
           *lblExamStatus = nullptr;
    QWidget *pnlExam = nullptr;
    // Medical Decision Making page.
    QSpinBox *spnMinor = nullptr, *spnEstProbStable = nullptr, *spnEstProbWorse = nullptr,
             *spnNewProbNoWrk = nullptr, *spnNewProbWrk = nullptr;
    QRadioButton *rdoMinimal = nullptr, *rdoLow = nullptr, *rdoModerate = nullptr,
                 *rdoExtensive = nullptr;
    QCheckBox *chkLabs = nullptr, *chkRadiology = nullptr, *chkMedicine = nullptr,
              *chkRequestRecords = nullptr, *chkReviewRecords = nullptr,
              *chkVisualization = nullptr;
    QLabel *lblDiagsStatus = nullptr, *lblAmountDataStatus = nullptr, *lblRiskStatus = nullptr;
    // Toolbar, right-hand panel, pages.
    QToolBar *tbrMain = nullptr;
    QToolButton *btnVisitType = nullptr, *btnExamType = nullptr;
    QAction *itmReset = nullptr, *itmCancel = nullptr, *itmHelp = nullptr;
    std::vector<QAction *> VisitItems, ExamItems;
    TKelLabelList *llsHistory = nullptr, *llsExam = nullptr, *llsComplexity = nullptr;
    QLabel *txtCalculatedCode = nullptr, *lblUnknownInfo = nullptr;
    TKelButton *bbnOk = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabHistoryExam = nullptr, *tabMDM = nullptr, *tabDocumentation = nullptr;
    QToolBar *tbrDocumentation = nullptr;
    QAction *btnSave = nullptr, *btnPrint = nullptr, *btnCopy = nullptr;
    TRichViewEdit *rveDocumentation = nullptr;

protected:
    bool CloseQuery() override;

private:
    struct TTagged {
        QCheckBox *Box;
        int Tag;
    };
    void BuildWindow();
    int SumOf(const std::vector<TTagged> &Boxes) const;
    void WriteElement(const QString &Component, const QString &Element, quint32 Value,
                      QLabel *Status);
    void PageChanged(int Index);
    bool DocumentationAllowed();
    int AskYesNo(const QString &Title, const QString &Message);

    bool FUpdating = false;
    TZOLTFormHandler *FFormHandler = nullptr;
    std::unique_ptr<TEM0Visit> FEMValue;
    bool FReset = false;
    TEandMCoderCallback FCallback;
    bool FOk = false;
    TInterfacePtr<IEMExam> EMExam;
    QDate FVisitDate;
    int FPage = 0;
    bool FChangingPage = false;
    std::vector<TTagged> FHPIBoxes, FROSBoxes, FHistoryBoxes, FDataBoxes;
    std::vector<std::pair<QSpinBox *, int>> FDiagSpins;
    std::vector<std::pair<QRadioButton *, int>> FRiskButtons;
};

// The navigator's "E and M Coder": opens the coder stand-alone.
class TEandMCoderWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
    // The window the last Execute opened, while it is open.
    static TfrmEandMCoder *LastOpened();
};

TZOLTPlugInFactoryProc EandMCoderOpener();
