/*
 * Works out an E&M visit code from ticked findings. BuildWindow makes the controls and wires the
 * boxes, spins and risk buttons to Recalc, which copies them into the FEMValue tree (component,
 * then element), reads back levels, status texts and the code, and paints them. Choosing a visit
 * type replaces FEMValue, without which Recalc does nothing; choosing an exam type replaces
 * EMExam. FUpdating and FReset hold recalculation back while several things change together. The
 * documentation page is built from the same tree and controls, then saved, printed or copied.
 * Accepting hands the code to the callback and closes the window.
 */
#include "uEandMCoder.h"

#include "uEMCalc.h"
#include "uEMCodeTables.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"
#include "KelLabelList.h"

#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include "RichText/RVBuilder.h"
#include "RichText/RVRtf.h"

#include "RTL/Strings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int EandMCoderHelpContext = 1418;
const char *const EandMCoderTitle = "E and M Coder - Documentation";

// The new layout installs itself on the box, so callers add their controls through Box->layout().
QGroupBox *CoderPanel(const QString &Title, QWidget *Parent) {
    auto *Box = new QGroupBox(Title, Parent);
    new QVBoxLayout(Box);
    return Box;
}

// The toolbar is the connection's context, so the connection goes when the toolbar does. Run is
// copied into the lambda and called inside Guarded; some of these handlers throw, such as
// itmHelpClick, and btnSaveClick through SaveDocumentation.
QAction *AddCoderAction(QToolBar *Bar, const char *Caption, std::function<void()> Run) {
    QAction *Action = Bar->addAction(QString::fromUtf8(Caption));
    QObject::connect(Action, &QAction::triggered, Bar, [Run] { Guarded(Run); });
    return Action;
}

// The positions matter: BuildDocumentation and GenDocAddText refer to these styles by index, 0 for
// plain text, 1 for bold headers and 2 for the larger section headings. A style inserted in the
// middle would shift the look of the whole document.
TRVStyle CoderDocStyle() {
    TRVStyle Style;
    Style.TextStyles.resize(3);
    Style.TextStyles[0].StyleName = QStringLiteral("Normal text");
    Style.TextStyles[1].StyleName = QStringLiteral("Header Text");
    Style.TextStyles[1].Bold = true;
    Style.TextStyles[2].StyleName = QStringLiteral("Large Header");
    Style.TextStyles[2].Bold = true;
    Style.TextStyles[2].Size = 12;
    for (TFontInfo &Font : Style.TextStyles)
        Font.FontName = QStringLiteral("Arial");
    return Style;
}

// A QPointer turns null by itself once its window is destroyed, so LastOpened does not return a
// dangling pointer after the coder has closed.
QPointer<TfrmEandMCoder> &LastCoderPointer() {
    static QPointer<TfrmEandMCoder> Last;
    return Last;
}

} // namespace

KV_DEFINE_CLASS(TfrmEandMCoder, TfrmZOLTForm)

TfrmEandMCoder::TfrmEandMCoder(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetHelpContext(EandMCoderHelpContext);
    BuildWindow();
}

// The exam was given this form and pnlExam in Init, so it is released here in the body, while the
// form's members and child widgets still exist. Left to the base class, the child widgets would go
// only after the members.
TfrmEandMCoder::~TfrmEandMCoder() {
    EMExam.reset();
    FEMValue.reset();
}

void TfrmEandMCoder::BuildWindow() {
    SetCaption(QStringLiteral("E&M Coder"));
    auto *Layout = new QVBoxLayout(this);
    tbrMain = new QToolBar(this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    Layout->addWidget(tbrMain);

    // A labelled drop-down; its caption shows the chosen entry.
    auto DropDown = [this](const char *Label, const char *Caption) {
        tbrMain->addWidget(new QLabel(QLatin1String(Label), tbrMain));
        auto *Button = new QToolButton(tbrMain);
        Button->setPopupMode(QToolButton::InstantPopup);
        Button->setText(QLatin1String(Caption));
        Button->setMenu(new QMenu(Button));
        tbrMain->addWidget(Button);
        return Button;
    };
    // The menu belongs to the button passed in, so one helper fills both drop-downs. The form is
    // the connection's context because the handlers call its methods.
    auto AddEntry = [this](QToolButton *Button, const char *Caption, std::function<void()> Run) {
        QAction *Item = Button->menu()->addAction(QLatin1String(Caption));
        connect(Item, &QAction::triggered, this, [Run] { Guarded(Run); });
        return Item;
    };
    btnVisitType = DropDown("Visit Type ", "Visit Type");
    // Starts below any section the loop compares, so the first entry gets no separator above it.
    // With sections 0, 0, 1 a single separator appears, before the third entry.
    int Section = -1;
    for (const TEMVisitType &Type : EMVisitTypes()) {
        if (!*Type.Caption)
            continue;
        if (Section >= 0 && Type.MenuSection != Section)
            btnVisitType->menu()->addSeparator();
        Section = Type.MenuSection;
        // The handler runs long after the loop has ended, so it captures a copy of the kind and
        // not the loop's reference.
        const TEMVisitKind Kind = Type.Kind;
        VisitItems.push_back(
            AddEntry(btnVisitType, Type.Caption, [this, Kind] { itmNewPatientClick(Kind); }));
    }
    btnExamType = DropDown("Exam Type ", "Exam Type");
    for (const TEMExamType &Type : EMExamTypes()) {
        const TEMExamKind Kind = Type.Kind;
        ExamItems.push_back(
            AddEntry(btnExamType, Type.Caption, [this, Kind] { itmExamGeneralMSClick(Kind); }));
    }
    tbrMain->addSeparator();
    itmReset = AddCoderAction(tbrMain, "&Reset", [this] { itmResetClick(); });
    itmCancel = AddCoderAction(tbrMain, "Cancel", [this] { Close(); });
    itmHelp = AddCoderAction(tbrMain, "&Help", [this] { itmHelpClick(); });

    auto *Body = new QHBoxLayout;
    Layout->addLayout(Body, 1);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Body->addWidget(pgcMain, 1);

    // Makes a box that recalculates on every change. Tag is the box's weight in SumOf. A null List
    // keeps the box out of the sums, for the two boxes that Recalc treats as overrides; ResetAll
    // then has to clear such a box by name.
    auto Check = [this](QWidget *Parent, const char *Caption, std::vector<TTagged> *List,
                        int Tag = 1) {
        auto *Box = new QCheckBox(QString::fromUtf8(Caption), Parent);
        Parent->layout()->addWidget(Box);
        // toggled also fires when code changes the box, not just on a click, which is why ResetAll
        // raises FReset before it clears the boxes.
        connect(Box, &QCheckBox::toggled, this, [this] { Guarded([&] { Recalc(); }); });
        if (List)
            List->push_back({Box, Tag});
        return Box;
    };
    auto Status = [](QWidget *Parent) {
        auto *Label = new QLabel(Parent);
        // Without this the label would not paint the palette's Window colour that ShowEMStatus
        // sets to tell known from unknown.
        Label->setAutoFillBackground(true);
        Label->setWordWrap(true);
        Parent->layout()->addWidget(Label);
        return Label;
    };

    // History / Exam page.
    tabHistoryExam = new QWidget;
    auto *HistoryLayout = new QGridLayout(tabHistoryExam);
    QGroupBox *Hpi = CoderPanel(QStringLiteral("  HPI Elements"), tabHistoryExam);
    chkLocation = Check(Hpi, "Location", &FHPIBoxes);
    chkSeverity = Check(Hpi, "Severity", &FHPIBoxes);
    chkTiming = Check(Hpi, "Timing", &FHPIBoxes);
    chkQuality = Check(Hpi, "Quality", &FHPIBoxes);
    chkDuration = Check(Hpi, "Duration", &FHPIBoxes);
    chkContext = Check(Hpi, "Context", &FHPIBoxes);
    chkModifiers = Check(Hpi, "Modifiers", &FHPIBoxes);
    chkSigns = Check(Hpi, "Symptoms", &FHPIBoxes);
    // Not in FHPIBoxes: when ticked, it replaces the sum of the eight boxes above instead of
    // adding to it.
    chk3Conditions = Check(Hpi, ">= 3 conditons", nullptr);
    chk3Conditions->setToolTip(
        QStringLiteral("Only select this if there is documentation of 3 different conditions"));
    lblHPIStatus = Status(Hpi);
    QGroupBox *Histories = CoderPanel(QStringLiteral("  Histories"), tabHistoryExam);
    chkPast = Check(Histories, "Past medical", &FHistoryBoxes);
    chkFamily = Check(Histories, "Family", &FHistoryBoxes);
    chkSocial = Check(Histories, "Social", &FHistoryBoxes);
    lblHistoryStatus = Status(Histories);
    QGroupBox *Ros = CoderPanel(QStringLiteral("  ROS"), tabHistoryExam);
    chkConstitutional = Check(Ros, "Constitutional", &FROSBoxes);
    chkRespiratory = Check(Ros, "Respiratory", &FROSBoxes);
    chkCardiovascular = Check(Ros, "Cardiovascular", &FROSBoxes);
    chkGenitourinary = Check(Ros, "Genitourinary", &FROSBoxes);
    chkAllergic = Check(Ros, "Allergic", &FROSBoxes);
    chkLymphatic = Check(Ros, "Lymphatic", &FROSBoxes);
    chkNeurological = Check(Ros, "Neurological", &FROSBoxes);
    chkSkin = Check(Ros, "Skin", &FROSBoxes);
    chkGastrointestinal = Check(Ros, "Gastrointestinal", &FROSBoxes);
    chkEndocrine = Check(Ros, "Endocrine", &FROSBoxes);
    chkMusculoskeletal = Check(Ros, "Musculoskeletal ", &FROSBoxes);
    chkEyes = Check(Ros, "Eyes", &FROSBoxes);
    chkENT = Check(Ros, "ENT", &FROSBoxes);
    chkPsychiatric = Check(Ros, "Psychiatric", &FROSBoxes);
    // Kept out of FROSBoxes because it overrides the count of the fourteen systems above.
    chkAllOthersNeg = Check(Ros, "\"All others negative\"", nullptr);
    lblROSStatus = Status(Ros);
    QGroupBox *ExamBox = CoderPanel(QStringLiteral("  Exam"), tabHistoryExam);
    lblExamStatus = Status(ExamBox);
    pnlExam = new QWidget(ExamBox);
    pnlExam->setObjectName(QStringLiteral("pnlExam"));
    auto *ExamLayout = new QVBoxLayout(pnlExam);
    ExamLayout->setContentsMargins(0, 0, 0, 0);
    ExamBox->layout()->addWidget(pnlExam);
    // The cast holds because CoderPanel gives its boxes a QVBoxLayout. The stretch lets the exam's
    // own controls take the spare height below the status label.
    static_cast<QVBoxLayout *>(ExamBox->layout())->setStretchFactor(pnlExam, 1);
    // HPI and the histories share the first column; ROS and the exam each span both rows, and the
    // exam column takes the spare width.
    HistoryLayout->addWidget(Hpi, 0, 0);
    HistoryLayout->addWidget(Histories, 1, 0);
    HistoryLayout->addWidget(Ros, 0, 1, 2, 1);
    HistoryLayout->addWidget(ExamBox, 0, 2, 2, 1);
    HistoryLayout->setColumnStretch(2, 1);
    pgcMain->addTab(tabHistoryExam, QStringLiteral("History / Exam"));

    // Medical Decision Making page.
    tabMDM = new QWidget;
    auto *MdmLayout = new QHBoxLayout(tabMDM);
    QGroupBox *Diags = CoderPanel(QStringLiteral("  Number of Diagnosis or Treatment Opt"), tabMDM);
    // Makes one row of caption, count and weight. Tag is the points each problem earns, shown as
    // "x 2", and Maximum caps how many count: the minor problems can give at most 2 x 1 = 2
    // points, and a new problem without workup at most 1 x 3 = 3.
    auto Spin = [&](const char *Label, int Tag, int Maximum) {
        auto *Row = new QWidget(Diags);
        auto *RowLayout = new QHBoxLayout(Row);
        RowLayout->setContentsMargins(0, 0, 0, 0);
        auto *Caption = new QLabel(QString::fromUtf8(Label), Row);
        // The page is as wide as the window: a long caption takes a second line.
        Caption->setWordWrap(true);
        auto *Edit = new QSpinBox(Row);
        Edit->setRange(0, Maximum);
        // The caption is a separate label, so the spin box needs the name set on itself for screen
        // readers.
        Edit->setAccessibleName(Caption->text());
        RowLayout->addWidget(Caption, 1);
        RowLayout->addWidget(Edit);
        RowLayout->addWidget(new QLabel(QStringLiteral("x %1").arg(Tag), Row));
        Diags->layout()->addWidget(Row);
        connect(Edit, &QSpinBox::valueChanged, this, [this] { Guarded([&] { Recalc(); }); });
        FDiagSpins.emplace_back(Edit, Tag);
        return Edit;
    };
    spnMinor = Spin("Minor (stable, improved, or worsening - Max 2)", 1, 2);
    spnEstProbStable = Spin("Est. problem stable", 1, 10);
    spnEstProbWorse = Spin("Est. problem worsening", 2, 10);
    spnNewProbNoWrk = Spin("New problem, no addt workup planned (Max 1)", 3, 1);
    spnNewProbWrk = Spin("New problem, additional workup planned", 4, 10);
    lblDiagsStatus = Status(Diags);
    QGroupBox *Risk = CoderPanel(QStringLiteral("  Risk of Complications"), tabMDM);
    // Tag is the risk level that Recalc passes on when this button is the chosen one.
    auto Radio = [&](const char *Caption, int Tag) {
        auto *Button = new QRadioButton(QString::fromUtf8(Caption), Risk);
        Risk->layout()->addWidget(Button);
        // clicked and not toggled: moving the choice toggles two buttons but clicks one, so a
        // change recalculates once. Clearing the buttons in code does not fire it, and ResetAll
        // calls Recalc itself.
        connect(Button, &QRadioButton::clicked, this, [this] { Guarded([&] { Recalc(); }); });
        FRiskButtons.emplace_back(Button, Tag);
        return Button;
    };
    rdoMinimal = Radio("Minimal", 1);
    rdoLow = Radio("Low", 2);
    rdoModerate = Radio("Moderate", 3);
    rdoExtensive = Radio("Extensive", 4);
    lblRiskStatus = Status(Risk);
    QGroupBox *Data = CoderPanel(QStringLiteral("  Amount / Complexity of Data"), tabMDM);
    // The last argument is the box's weight: labs at 1 and a second interpretation at 2 give an
    // amount of data of 3.
    chkLabs = Check(Data, "Labs ordered / reviewed", &FDataBoxes, 1);
    chkRadiology = Check(Data, "Radiology ordered / reviewed", &FDataBoxes, 1);
    chkMedicine = Check(Data, "Studies - medicine ordered / reviewed", &FDataBoxes, 1);
    chkRequestRecords = Check(Data, "Records / history acquisition", &FDataBoxes, 1);
    chkReviewRecords = Check(Data, "Records / history review or summary", &FDataBoxes, 2);
    chkVisualization = Check(Data, "Second interpretation", &FDataBoxes, 2);
    lblAmountDataStatus = Status(Data);
    MdmLayout->addWidget(Diags);
    MdmLayout->addWidget(Risk);
    MdmLayout->addWidget(Data);
    pgcMain->addTab(tabMDM, QStringLiteral("Medical Decision Making"));

    // Documentation page.
    tabDocumentation = new QWidget;
    auto *DocLayout = new QVBoxLayout(tabDocumentation);
    tbrDocumentation = new QToolBar(tabDocumentation);
    btnSave = AddCoderAction(tbrDocumentation, "Sa&ve", [this] { btnSaveClick(); });
    btnPrint = AddCoderAction(tbrDocumentation, "&Print", [this] { btnPrintClick(); });
    btnCopy = AddCoderAction(tbrDocumentation, "&Copy to Clipboard", [this] { btnCopyClick(); });
    rveDocumentation = new TRichViewEdit(tabDocumentation);
    rveDocumentation->SetStyle(CoderDocStyle());
    // The text is generated and replaced on every rebuild, so typing into it is not allowed.
    rveDocumentation->setReadOnly(true);
    DocLayout->addWidget(tbrDocumentation);
    DocLayout->addWidget(rveDocumentation, 1);
    pgcMain->addTab(tabDocumentation, QStringLiteral("Documentation"));
    // Connected after the pages are in, because QTabWidget reports a page change when its first
    // page is added and PageChanged should not run for that.
    connect(pgcMain, &QTabWidget::currentChanged, this,
            [this](int Index) { Guarded([&] { PageChanged(Index); }); });

    // Right-hand panel.
    auto *Right = new QVBoxLayout;
    Body->addLayout(Right);
    // Builds one list of levels for the right-hand panel. Its entries must stay in rising order of
    // level, as Recalc selects the entry by the component's calculated number.
    auto Steps = [&](const char *Title, QStringList Captions) {
        QGroupBox *Box = CoderPanel(QLatin1String(Title), this);
        auto *List = new TKelLabelList;
        TStringList Items;
        for (const QString &Caption : Captions)
            Items.Add(Caption);
        List->SetItems(Items);
        List->SetSelectedStyles(SelectedStyle(TSelectedStyle::ssChangeColor) |
                                SelectedStyle(TSelectedStyle::ssMakeBold));
        Box->layout()->addWidget(List);
        Right->addWidget(Box);
        return List;
    };
    const QStringList Levels{QStringLiteral("Problem Focused"),
                             QStringLiteral("Exp. Prob. Focused"), QStringLiteral("Detailed"),
                             QStringLiteral("Comprehensive")};
    llsHistory = Steps("  History", Levels);
    llsExam = Steps("  Exam", Levels);
    llsComplexity =
        Steps("  Complexity", {QStringLiteral("Straighforward"), QStringLiteral("Low Complex"),
                               QStringLiteral("Moderate Complex"), QStringLiteral("High Complex")});
    QGroupBox *Code = CoderPanel(QStringLiteral("  Calculated Code"), this);
    txtCalculatedCode = new QLabel(Code);
    QFont Large = txtCalculatedCode->font();
    Large.setPointSize(20);
    Large.setBold(true);
    txtCalculatedCode->setFont(Large);
    txtCalculatedCode->setAlignment(Qt::AlignCenter);
    bbnOk = new TKelButton(this);
    bbnOk->setText(QStringLiteral("Accept Code"));
    bbnOk->OnClick = [this](TObject *) { bbnOkClick(); };
    lblUnknownInfo = new QLabel(QStringLiteral("One or more items is unknown."), Code);
    QFont Bold = lblUnknownInfo->font();
    Bold.setBold(true);
    lblUnknownInfo->setFont(Bold);
    lblUnknownInfo->setAlignment(Qt::AlignCenter);
    lblUnknownInfo->setWordWrap(true);
    // The code, the accept button and the message share this panel. Recalc shows and hides them,
    // so an ended code stays visible with the warning in place of the button.
    Code->layout()->addWidget(txtCalculatedCode);
    Code->layout()->addWidget(bbnOk);
    Code->layout()->addWidget(lblUnknownInfo);
    Right->addWidget(Code);
    Right->addStretch(1);
    resize(1000, 640);
}

void TfrmEandMCoder::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    SetClientHeight(std::max(386, height()));
    FOk = false;
    // Both handlers below would otherwise call Recalc themselves. With the flag up the exam and
    // the visit are put in place first, and the one call after the block works on the complete
    // pair. The scope guard lowers the flag even if a handler throws.
    FUpdating = true;
    {
        const auto Clear = qScopeGuard([this] { FUpdating = false; });
        itmExamGeneralMSClick(TEMExamKind::GeneralMS);
        itmNewPatientClick(TEMVisitKind::OutpatientEst);
    }
    Recalc();
    FReset = false;
    pgcMain->setCurrentIndex(0);
}

// Callback receives the accepted code and may be empty. Recalc runs again after the date is
// stored, because whether the code had ended depends on the visit's date; an invalid date makes it
// use today's.
void TfrmEandMCoder::EandMCoder(TZOLTFormHandler *AFormHandler, QWidget *AParentForm,
                                TEandMCoderCallback Callback, const QDate &VisitDate) {
    FCallback = std::move(Callback);
    FFormHandler = AFormHandler;
    FVisitDate = VisitDate;
    Recalc();
    Center(AParentForm);
    ClassFormShow();
}

// Replaces the whole value tree. Nothing is lost by that, since the answers live in the controls
// and Recalc writes them into the new tree. A type without a Create function throws and leaves
// FEMValue null, a state that Recalc and DocumentationAllowed test for.
void TfrmEandMCoder::itmNewPatientClick(TEMVisitKind Kind) {
    FEMValue.reset();
    const TEMVisitType &Type = EMVisitType(Kind);
    if (!Type.Create)
        throw Exception(QStringLiteral("FEMValue not defined"));
    FEMValue = Type.Create();
    btnVisitType->setText(QLatin1String(Type.Caption));
    if (!FUpdating)
        Recalc();
}

// Unlike a visit type, an exam holds its own selections, so replacing it discards them and the
// user is asked first. Choosing the current kind again takes the same path. Any answer but yes
// keeps the old exam and its caption.
void TfrmEandMCoder::itmExamGeneralMSClick(TEMExamKind Kind) {
    if (EMExam && EMExam->HasChecks() &&
        AskYesNo(QStringLiteral("Current Exam Has Values Selected"),
                 QStringLiteral("The current exam has items selected.  Switching exam types will "
                                "discard all current exam selections.  Are you sure you want to "
                                "switch to a different exam?")) != 1)
        return;
    // The old exam is released before the new one is created, as both are built for the same
    // pnlExam.
    EMExam.reset();
    EMExam = TInterfacePtr<IEMExam>(NewInterfaced<TEandMWrapper>(Kind));
    EMExam->Init(this, pnlExam);
    btnExamType->setText(QLatin1String(EMExamType(Kind).Caption));
    if (!FUpdating)
        Recalc();
}

// Returns 1 for yes and 0 for every other result of the box, so callers treat an unexpected result
// as a refusal.
int TfrmEandMCoder::AskYesNo(const QString &Title, const QString &Message) {
    return AppMsgBox(QStringLiteral("Confirm"), Title, Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     ZOLTSoundOn(), FFormHandler) == TZOLTMessageBoxResult::frYes
               ? 1
               : 0;
}

// Adds the tags of the ticked boxes. With tags of 1 this is a plain count; in FDataBoxes, where
// some weigh 2, it is a score. No ticks give 0.
int TfrmEandMCoder::SumOf(const std::vector<TTagged> &Boxes) const {
    int Sum = 0;
    for (const TTagged &Box : Boxes)
        Sum += Box.Box->isChecked() ? Box.Tag : 0;
    return Sum;
}

namespace {

// The tooltip keeps the text as it came, while the label indents each line by two spaces: "A\r\nB"
// is shown as "  A" above "  B". Line ends are made uniform first, or a carriage return would stay
// behind at the end of each line. Unknown gives white on red, known gives black on green.
void ShowEMStatus(QLabel *Label, const QString &Text, bool Unknown) {
    Label->setToolTip(Text);
    QString Shown = Text;
    Shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Shown.replace(QLatin1Char('\n'), QStringLiteral("\n  "));
    Label->setText(QStringLiteral("  ") + Shown);
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::Window, Unknown ? QColor(255, 106, 106) : QColor(126, 237, 185));
    Palette.setColor(QPalette::WindowText, Unknown ? Qt::white : Qt::black);
    Label->setPalette(Palette);
}

} // namespace

// The value has to be set before Status and Unknown are read, since both describe the node's
// current value. Element names are looked up under their component, so the two strings must match
// the tree's names.
void TfrmEandMCoder::WriteElement(const QString &Component, const QString &Element, quint32 Value,
                                  QLabel *Status) {
    TEMValue *Node = FEMValue->ValueByName(Component)->ValueByName(Element);
    Node->SetValue(Value);
    ShowEMStatus(Status, Node->Status, Node->Unknown);
}

// Pushes the controls' state into the tree and repaints the results. The elements of a component
// are written before its CalcValue is asked for, and all three components before the visit's own
// result. It reads everything afresh, so calling it an extra time does no harm.
void TfrmEandMCoder::Recalc() {
    if (FReset || !FEMValue)
        return;
    const QString History = QStringLiteral("History");
    // The three-conditions box counts as 4 whatever else is ticked, so it also replaces a higher
    // sum: with six elements ticked the value goes from 6 to 4.
    WriteElement(History, QStringLiteral("HPI"),
                 chk3Conditions->isChecked() ? 4 : quint32(SumOf(FHPIBoxes)), lblHPIStatus);
    // 16 is more than the fourteen system boxes can add up to, so this box outranks any selection
    // of them.
    WriteElement(History, QStringLiteral("ROS"),
                 chkAllOthersNeg->isChecked() ? 16 : quint32(SumOf(FROSBoxes)), lblROSStatus);
    WriteElement(History, QStringLiteral("PFSH"), quint32(SumOf(FHistoryBoxes)), lblHistoryStatus);
    llsHistory->SetSelectedItem(int(FEMValue->ValueByName(History)->CalcValue()));

    if (EMExam) {
        QString Status;
        bool Unknown = true;
        // The exam works out its own level and supplies the status text and unknown flag through
        // the arguments. The level goes into the element "Exam" of the component "Exam", two nodes
        // of the same name.
        const int Level = EMExam->GetLevel(Status, Unknown);
        TEMValue *Exam = FEMValue->ValueByName(QStringLiteral("Exam"));
        Exam->ValueByName(QStringLiteral("Exam"))->SetValue(quint32(Level));
        ShowEMStatus(lblExamStatus, Status, Unknown);
        llsExam->SetSelectedItem(int(Exam->CalcValue()));
    }

    const QString Complexity = QStringLiteral("Complexity");
    int Diags = 0;
    // Each count is multiplied by its weight: two stable problems and one worsening give 2 x 1 + 1
    // x 2 = 4.
    for (const auto &[Spin, Tag] : FDiagSpins)
        Diags += Spin->value() * Tag;
    WriteElement(Complexity, QStringLiteral("NumDiags"), quint32(Diags), lblDiagsStatus);
    WriteElement(Complexity, QStringLiteral("AmtOfData"), quint32(SumOf(FDataBoxes)),
                 lblAmountDataStatus);
    // The buttons exclude each other, so the sum is the tag of the chosen one, or 0 while none is
    // chosen.
    int Risk = 0;
    for (const auto &[Button, Tag] : FRiskButtons)
        Risk += Button->isChecked() ? Tag : 0;
    WriteElement(Complexity, QStringLiteral("Risk"), quint32(Risk), lblRiskStatus);
    llsComplexity->SetSelectedItem(int(FEMValue->ValueByName(Complexity)->CalcValue()));

    const bool Invalid = FEMValue->Invalid();
    // An invalid visit counts as having no code, which hides both the code and the accept button
    // and shows the message instead.
    const QString Code = Invalid ? QString() : FEMValue->CalcValueStr();
    txtCalculatedCode->setText(Code);
    txtCalculatedCode->setVisible(!Code.isEmpty());
    // A code deleted from the code set by the visit's date is shown but cannot be accepted.
    const QDate VisitDate = FVisitDate.isValid() ? FVisitDate : QDate::currentDate();
    const bool Ended = !Code.isEmpty() && FEMValue->CalcCodeEnded(VisitDate);
    bbnOk->setVisible(!Code.isEmpty() && !Ended);
    lblUnknownInfo->setVisible(Code.isEmpty() || Ended);
    // The order decides the message: an ended code has a warning of its own, an invalid visit
    // explains itself through Status, and the general text remains for missing answers. When a
    // current code is shown, the label is hidden and its text does not matter.
    if (Ended)
        lblUnknownInfo->setText(
            EMCodeEndedWarning(Code, FEMValue->CodeEndDate(int(FEMValue->CalcValue())), VisitDate));
    else if (Invalid)
        lblUnknownInfo->setText(FEMValue->Status);
    else
        lblUnknownInfo->setText(QStringLiteral("One or more items is unknown."));
    // The visit and exam menus stay within reach on the documentation page, so a change made there
    // has to refresh the text being looked at.
    if (pgcMain->currentWidget() == tabDocumentation)
        BuildDocumentation();
}

void TfrmEandMCoder::itmResetClick() {
    if (AskYesNo(QStringLiteral("Confirm"),
                 QStringLiteral("This will clear all selections from this form.  Are you sure "
                                "you want to do this?")) == 1)
        ResetAll();
}

// Clears the answers but keeps the chosen visit and exam types. FReset makes Recalc return at once
// for the signals that each cleared control sends; the guard lowers it even on an exception, and
// it must be down before the final Recalc.
void TfrmEandMCoder::ResetAll() {
    FReset = true;
    {
        const auto Clear = qScopeGuard([this] { FReset = false; });
        for (auto *List : {&FHPIBoxes, &FROSBoxes, &FHistoryBoxes, &FDataBoxes})
            for (const TTagged &Box : *List)
                Box.Box->setChecked(false);
        chk3Conditions->setChecked(false);
        chkAllOthersNeg->setChecked(false);
        for (const auto &[Spin, Tag] : FDiagSpins)
            Spin->setValue(0);
        // Exclusive buttons cannot all be off while they are exclusive.
        for (const auto &[Button, Tag] : FRiskButtons) {
            Button->setAutoExclusive(false);
            Button->setChecked(false);
            Button->setAutoExclusive(true);
        }
        if (EMExam)
            EMExam->Reset();
        rveDocumentation->clear();
    }
    // The page is changed before Recalc: with the documentation page still current, Recalc would
    // fill the text that was just cleared.
    pgcMain->setCurrentIndex(0);
    Recalc();
}

// Uses the same document and style indexes as BuildDocumentation, so text added here matches the
// lines written there.
void TfrmEandMCoder::GenDocAddText(const QString &SomeText, bool IsHeader) {
    TRVDocumentBuilder Builder(*rveDocumentation->document(), rveDocumentation->Style());
    Builder.AddNL(SomeText, IsHeader ? 1 : 0, 0);
}

// FEMValue is tested first because the other tests read through it. An ended code still passes, as
// its text is not empty: it can be documented though not accepted.
bool TfrmEandMCoder::DocumentationAllowed() {
    return FEMValue && !FEMValue->Unknown && !FEMValue->Invalid() &&
           !FEMValue->CalcValueStr().isEmpty();
}

// FPage holds the last page that was allowed. The tab has already changed when this runs, so a
// refusal means switching back to FPage.
void TfrmEandMCoder::PageChanged(int Index) {
    if (FChangingPage)
        return;
    if (pgcMain->widget(Index) == tabDocumentation && !DocumentationAllowed()) {
        // Switching back fires currentChanged again; the flag makes that nested call return at
        // once. The page is restored before the message appears, so the empty documentation page
        // is not left standing behind it.
        FChangingPage = true;
        pgcMain->setCurrentIndex(FPage);
        FChangingPage = false;
        AppMsgBox(QStringLiteral("Information"), QStringLiteral("Information"),
                  QStringLiteral("Documentation cannot be generated until all information is "
                                 "filled in and a code has been generated."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), FFormHandler);
        return;
    }
    FPage = Index;
    if (pgcMain->widget(Index) == tabDocumentation)
        BuildDocumentation();
}

// Writes the whole document anew from the controls and the tree, so repeated calls do not pile up
// text. The statuses are those Recalc last stored in the nodes, and the order of the calls below
// is the order of the sections.
void TfrmEandMCoder::BuildDocumentation() {
    // The sheet first: clearing afterwards leaves no styled empty paragraph at the top.
    rveDocumentation->SetStyle(CoderDocStyle());
    rveDocumentation->clear();
    TRVDocumentBuilder Doc(*rveDocumentation->document(), rveDocumentation->Style());
    auto Line = [&](const QString &Text, int Style) { Doc.AddNL(Text, Style, 0); };
    // Lists the captions of the ticked boxes one per line, which makes the captions part of the
    // document: rewording a box rewords the output. NoneWhenEmpty writes "None" when nothing is
    // ticked.
    auto Captions = [&](std::initializer_list<QCheckBox *> Boxes, bool NoneWhenEmpty) {
        bool Any = false;
        for (QCheckBox *Box : Boxes)
            if (Box->isChecked()) {
                Line(Box->text(), 0);
                Any = true;
            }
        if (!Any && NoneWhenEmpty)
            Line(QStringLiteral("None"), 0);
    };
    // With one name it returns the component, whose value is the level; with two, the element
    // below it, whose Status explains the finding.
    auto NodeOf = [this](const char *Component, const char *Element = nullptr) {
        TEMValue *Node = FEMValue->ValueByName(QLatin1String(Component));
        return Element ? Node->ValueByName(QLatin1String(Element)) : Node;
    };
    Line(btnVisitType->text(), 2);
    Line(QString(), 2);
    Line(QStringLiteral("History: ") + NodeOf("History")->CalcValueStr(), 2);
    Line(QStringLiteral("HPI: ") + NodeOf("History", "HPI")->Status, 1);
    Captions({chkLocation, chkSeverity, chkTiming, chkQuality, chkDuration, chkContext,
              chkModifiers, chkSigns, chk3Conditions},
             false);
    Line(QString(), 1);
    Line(QStringLiteral("ROS: ") + NodeOf("History", "ROS")->Status, 1);
    Captions({chkConstitutional, chkRespiratory, chkCardiovascular, chkGenitourinary, chkAllergic,
              chkLymphatic, chkNeurological, chkSkin, chkGastrointestinal, chkEndocrine,
              chkMusculoskeletal, chkEyes, chkENT, chkPsychiatric, chkAllOthersNeg},
             true);
    Line(QString(), 1);
    Line(QStringLiteral("PFSH: ") + NodeOf("History", "PFSH")->Status, 1);
    Captions({chkPast, chkFamily, chkSocial}, true);
    Line(QString(), 1);
    Line(btnExamType->text() + QStringLiteral(": ") + NodeOf("Exam")->CalcValueStr(), 2);
    // The exam is asked here so that its findings come under its heading and ahead of the
    // decision-making section.
    if (EMExam)
        EMExam->GenerateDocumentation();
    Line(QString(), 1);
    Line(QStringLiteral("Complexity of Medical Decision: ") + NodeOf("Complexity")->CalcValueStr(),
         2);
    Line(QStringLiteral("Number of Diagnosis or Treatment Options: ") +
             NodeOf("Complexity", "NumDiags")->Status,
         1);
    // These labels repeat the captions given to Spin in BuildWindow and have to be kept in step
    // with them by hand.
    const std::pair<QSpinBox *, const char *> Spins[] = {
        {spnMinor, "Minor (stable, improved, or worsening - Max 2)"},
        {spnEstProbStable, "Est. problem stable"},
        {spnEstProbWorse, "Est. problem worsening"},
        {spnNewProbNoWrk, "New problem, no addt workup planned (Max 1)"},
        {spnNewProbWrk, "New problem, additional workup planned"}};
    // Writes the count as entered and not the weighted points: two worsening problems appear as 2,
    // though they score 4. Rows at 0 are listed too.
    for (const auto &[Spin, Label] : Spins)
        Line(QLatin1String(Label) + QStringLiteral(": ") + Spin->text(), 0);
    Line(QString(), 1);
    Line(QStringLiteral("Amount and/or Complexity of Data: ") +
             NodeOf("Complexity", "AmtOfData")->Status,
         1);
    Captions(
        {chkLabs, chkRadiology, chkMedicine, chkRequestRecords, chkReviewRecords, chkVisualization},
        true);
    Line(QString(), 1);
    Line(QStringLiteral("Risk of Complications: ") + NodeOf("Complexity", "Risk")->Status, 1);
    Line(QString(), 1);
    Line(QStringLiteral("Calculated code: ") + FEMValue->CalcValueStr(), 2);
}

// The name's ending alone picks the format: "visit.RTF" is written as rich text, and any other
// ending as plain UTF-8 text. An existing file is emptied on opening. Failure to open it, or a
// short write, throws with the system's reason.
void TfrmEandMCoder::SaveDocumentation(const QString &FileName) const {
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    // ".RTF" is as much rich text as ".rtf".
    const bool Rtf = FileName.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive);
    const QByteArray Data = Rtf ? SaveRTF(*rveDocumentation->document(), rveDocumentation->Style())
                                : rveDocumentation->document()->toPlainText().toUtf8();
    if (File.write(Data) != Data.size())
        throw Exception(
            QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, File.errorString()));
}

void TfrmEandMCoder::btnSaveClick() {
    QFileDialog Dialog(this);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an ending gets ".rtf", and SaveDocumentation then goes by that ending.
    Dialog.setDefaultSuffix(QStringLiteral("rtf"));
    Dialog.setNameFilters(
        {QStringLiteral("RichText Files (*.rtf)"), QStringLiteral("Text Files (*.txt)")});
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return;
    SaveDocumentation(Dialog.selectedFiles().constFirst());
}

// The margins are set here again because the print dialog runs between btnPrintClick's setup and
// this call and can change the printer's settings. Printing from a clone leaves the document on
// screen alone.
void TfrmEandMCoder::PrintDocumentation(QPrinter &Printer) const {
    Printer.setDocName(QLatin1String(EandMCoderTitle));
    Printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    std::unique_ptr<QTextDocument> Copy(rveDocumentation->document()->clone());
    Copy->print(&Printer);
}

void TfrmEandMCoder::btnPrintClick() {
    QPrinter Printer;
    Printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // The dialog needs a page count before anything is printed, so a clone is laid out at the
    // printer's page size just to be counted. A three-page result offers pages 1 to 3, and the
    // lower bound of 1 keeps the range valid.
    std::unique_ptr<QTextDocument> Copy(rveDocumentation->document()->clone());
    Copy->documentLayout();
    Copy->setPageSize(Printer.pageRect(QPrinter::DevicePixel).size());
    QPrintDialog Dialog(&Printer, this);
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    Dialog.setMinMax(1, std::max(1, Copy->pageCount()));
    if (Dialog.exec() != QDialog::Accepted)
        return;
    PrintDocumentation(Printer);
}

void TfrmEandMCoder::btnCopyClick() {
    // Offers the same text as RTF, HTML and plain text, so the program pasted into can take the
    // richest form it understands. The clipboard takes ownership of Data, which must not be
    // deleted here.
    auto *Data = new QMimeData;
    QTextDocument *Doc = rveDocumentation->document();
    Data->setData(QStringLiteral("text/rtf"), SaveRTF(*Doc, rveDocumentation->Style()));
    Data->setHtml(Doc->toHtml());
    Data->setText(Doc->toPlainText());
    QApplication::clipboard()->setMimeData(Data);
}

void TfrmEandMCoder::itmHelpClick() {
    throw Exception(QStringLiteral("The help file is not supported on this system."));
}

// Needs no check of the code, since Recalc shows this button only for a code that is present and
// has not ended. FOk goes up before Close so that CloseQuery does not ask about cancelling, and
// the callback runs while FEMValue is still there.
void TfrmEandMCoder::bbnOkClick() {
    FOk = true;
    if (FCallback)
        FCallback(FEMValue->CalcValueStr());
    Close();
}

// The base class can refuse first, and then no question is asked. After an accepted code FOk skips
// the question; otherwise any answer but yes keeps the window open.
bool TfrmEandMCoder::CloseQuery() {
    if (!TfrmZOLTForm::CloseQuery())
        return false;
    return FOk || AskYesNo(QStringLiteral("Confirm"),
                           QStringLiteral("Are you sure you want to cancel calculation of E and "
                                          "M code?")) == 1;
}

// -- the navigator item -----------------------------------------------------------------------

void TEandMCoderWrapper::Execute(const QString &) {
    auto *Coder = TfrmZOLTForm::CreateMDI<TfrmEandMCoder>(&Application());
    LastCoderPointer() = Coder;
    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    Coder->EandMCoder(Globals ? Globals->MainMenuFormHandler.get() : nullptr, nullptr, {});
}

// Null before the first coder is opened and after the latest one is destroyed; an earlier coder
// that is still open is not returned.
TfrmEandMCoder *TEandMCoderWrapper::LastOpened() {
    return LastCoderPointer().data();
}

// Returns a factory and not an item: each call of it makes a new wrapper.
TZOLTPlugInFactoryProc EandMCoderOpener() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TEandMCoderWrapper>()); };
}
