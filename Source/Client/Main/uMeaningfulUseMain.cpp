/*
 * Builds the dashboard window and fills its tree from one server call. The button runs Go, which
 * moves the focus, shows the wait cursor and calls LoadResults; that drops the old tree, fetches
 * the results for the dates and adds three levels of nodes: group, measure and provider. The nodes
 * hold raw pointers into FMUResults, so they must be cleared before the results are freed, on a
 * reload as well as in the destructor. The last column stores True or False as text, which the
 * cell painter turns into a picture.
 */
#include "uMeaningfulUseMain.h"

#include "uMainItems.h"

#include "uListReportOptions.h"
#include "uPracticeSelectDataFrames.h"
#include "uWebPatientEditor.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTSearchInclude.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "Log/CodeSite.h"
#include "UI/Forms.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmMeaningfulUseMain, TfrmZOLTDBForm)

namespace {

// Looks texts up under one fixed context, so the captions kept as plain C strings in the tables
// below are translated when they are used.
QString MuMainTr(const char *Text) {
    return QCoreApplication::translate("uMeaningfulUseMain", Text);
}

// The application's percent format; the defaults without globals.
QString MuPercentText(Currency Percent) {
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
        return Globals->FormatSettings->FormatPercent(Percent);
    // Built on the first call that finds no globals and reused after that.
    static const TZOLTFormatSettings Defaults;
    return Defaults.FormatPercent(Percent);
}

// The words are data as well as text: the cell painter compares the column with "True", so
// translating or changing them here would select the wrong picture.
QString MuBoolText(bool Value) {
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

// Unfocused cells by level: the groups bold.
const QColor MuLevelColors[] = {QColor(80, 160, 98), QColor(126, 190, 141), QColor(207, 231, 213)};

// Keeps no state of its own: each Execute creates another dashboard owned by the application and
// shows it.
class TMeaningfulUseDashboardWrapper : public TZOLTInterfacedObject,
                                       public IZOLTPlugInItemIntf,
                                       public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &) override {
        TfrmZOLTForm::CreateMDISizeable<TfrmMeaningfulUseMain>(&Application())->ClassFormShow();
    }
};

} // namespace

TZOLTPlugInFactoryProc MeaningfulUseDashboardFactory() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TMeaningfulUseDashboardWrapper>());
    };
}

TfrmMeaningfulUseMain::TfrmMeaningfulUseMain(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FSvc(std::make_unique<TMeaningfulUseSvcClient>()) {
    SetCaption(MuMainTr("Meaningful Use Dashboard"));
    SetHelpContext(1499);
    setMinimumSize(640, 420);
    SetClientWidth(900);
    SetClientHeight(560);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    actPrintReport = AddMainToolbarAction(this, tbrMain, "actPrintReport", MuMainTr("Print Report"),
                                          [this] { PrintReport(); });
    actHelp = AddMainToolbarAction(this, tbrMain, "actHelp", MuMainTr("Help"),
                                   [this] { ShowHelpContext(HelpContext()); });
    actClose =
        AddMainToolbarAction(this, tbrMain, "actClose", MuMainTr("Close"), [this] { Close(); });
    Layout->addWidget(tbrMain);

    auto *Body = new QHBoxLayout;
    Layout->addLayout(Body, 1);
    auto *Left = new QWidget(Client);
    Left->setObjectName(QStringLiteral("pnlLeft"));
    Left->setFixedWidth(300);
    auto *LeftLayout = new QVBoxLayout(Left);
    lblProvider = new QLabel(MuMainTr("Provider"), Left);
    lblProvider->setObjectName(QStringLiteral("lblProvider"));
    LeftLayout->addWidget(lblProvider);
    DoctorSelect = new TDoctorSelectDataFrame(this);
    DoctorSelect->SetName(QStringLiteral("DoctorSelect"));
    DoctorSelect->SetParent(Left);
    DoctorSelect->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    // The frame is made with plain new, so this step after the constructor is called by hand, once
    // the name, parent and include option are set. The date frame below is handled the same way.
    DoctorSelect->AfterConstruction();
    LeftLayout->addWidget(DoctorSelect);
    DateSelect = new TZOLTCriteriaDateSelect(this);
    DateSelect->SetName(QStringLiteral("DateSelect"));
    DateSelect->SetParent(Left);
    DateSelect->AfterConstruction();
    // Gives both date pickers a value from the start, as LoadResults reads them without asking
    // whether a date was chosen.
    DateSelect->ThisYear();
    LeftLayout->addWidget(DateSelect);
    btnGetResults = new TKelButton(this);
    btnGetResults->setObjectName(QStringLiteral("btnGetResults"));
    btnGetResults->setParent(Left);
    btnGetResults->SetCaption(MuMainTr("Get Results"));
    btnGetResults->OnClick = [this](TObject *) { Go(); };
    LeftLayout->addWidget(btnGetResults);
    LeftLayout->addStretch(1);
    Body->addWidget(Left);

    tlsMetrics = new TdxTreeList(this);
    tlsMetrics->setObjectName(QStringLiteral("tlsMetrics"));
    tlsMetrics->setParent(Client);
    // In the order of TMetricColumn, whose values serve as column indexes when nodes are filled
    // and painted. A column inserted here needs its enum value at the same place.
    const std::pair<const char *, int> Columns[] = {{"Description", 380},
                                                    {"Denominator", 90},
                                                    {"Numerator", 90},
                                                    {"Percentage", 90},
                                                    {"Meets Threshold", 110}};
    for (const auto &[Caption, Width] : Columns) {
        TTreeListColumn *Column = tlsMetrics->CreateColumn();
        Column->SetCaption(MuMainTr(Caption));
        Column->SetWidth(Width);
        Column->SetReadOnly(true);
    }
    tlsMetrics->OnCustomDrawCell = [this](TObject *, TTreeListCellDraw &Cell) {
        // The focused row keeps the colours and font it comes with, so it stays recognisable among
        // the rows coloured by level.
        if (!Cell.Node->Focused()) {
            // Groups are level 0, measures 1 and providers 2. The clamp keeps the index inside the
            // three colours, should a deeper level be added.
            const int Level = std::clamp(Cell.Node->Level(), 0, 2);
            Cell.Color = QColorToColor(MuLevelColors[Level]);
            Cell.Font.setBold(Level == 0);
        }
        if (!Cell.Column || Cell.Column->Index() != mcMeets)
            return;
        // The value as a picture.
        Cell.Done = true;
        Cell.Canvas.fillRect(Cell.Rect, ColorToQColor(Cell.Color, tlsMetrics->palette()));
        const QString Value = Cell.Node->Strings(mcMeets);
        if (Value.isEmpty())
            return;
        const QImage Image =
            ZOLTResImage(Value == QLatin1String("True") ? QStringLiteral("ZOLTChatAvailable")
                                                        : QStringLiteral("ZOLTChatUnavailable"));
        if (Image.isNull())
            return;
        // Limits each side to the cell, then centres the picture vertically: 16 by 16 in a cell 20
        // high starts 2 pixels down, while in a cell 12 high it is drawn 12 high.
        const QSize Size = Image.size().boundedTo(Cell.Rect.size());
        Cell.Canvas.drawImage(
            QRect(QPoint(Cell.Rect.left() + 2,
                         Cell.Rect.top() + (Cell.Rect.height() - Size.height()) / 2),
                  Size),
            Image);
    };
    MainUserHighlight(tlsMetrics);
    Body->addWidget(tlsMetrics, 1);
}

TfrmMeaningfulUseMain::~TfrmMeaningfulUseMain() {
    // The nodes point into the results.
    tlsMetrics->ClearNodes();
}

void TfrmMeaningfulUseMain::AfterConstruction() {
    TfrmZOLTDBForm::AfterConstruction();
    // Loads only the lookup data; the tree stays empty until Go runs.
    SelectDataHandler()->GetData();
}

void TfrmMeaningfulUseMain::Go() {
    // Held in a named local so that it lives until the method returns; an unnamed temporary would
    // be gone at the end of this line. The same goes for Wait below.
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("Go"));
    tlsMetrics->setFocus();
    // Lets the events caused by the focus change run before LoadResults reads the dates and the
    // provider.
    Application().ProcessMessages();
    const TZOLTSearchWaitCursor Wait;
    LoadResults();
}

void TfrmMeaningfulUseMain::LoadResults() {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("LoadResults"));
    const TDateTime StartDate = DateSelect->fdpStartDate->SelectedDate();
    const TDateTime EndDate = DateSelect->fdpEndDate->SelectedDate();
    CodeSite().Send(QStringLiteral("Start Date"), StartDate);
    CodeSite().Send(QStringLiteral("End Date"), EndDate);
    tlsMetrics->BeginUpdate();
    // Ends the update on each way out, so an exception from the server call does not leave the
    // tree in its updating state.
    struct TEndUpdate {
        TdxTreeList *Tree;
        ~TEndUpdate() { Tree->EndUpdate(); }
    } EndUpdate{tlsMetrics};
    // Nodes first, then the results they point into. As both go before the call, a failing call
    // leaves an empty tree and not figures for other dates.
    tlsMetrics->ClearNodes();
    FMUResults.reset();

    CodeSite().Send(QStringLiteral("Calling MeaningfulUseSvc.GetResults"));
    FMUResults = FSvc->MeaningfulUseSvc()->GetResults(StartDate, EndDate);
    CodeSite().Send(QStringLiteral("Call succeeded"));

    // No choice counts as all providers. ChosenID is then 0 and is never compared.
    const bool AllProviders = DoctorSelect->IsAllOrNoneSelected() || DoctorSelect->CheckIsNull();
    const int ChosenID = AllProviders ? 0 : DoctorSelect->DataIDInteger();
    const std::pair<const char *, TMeaningfulUseMetricList *> Groups[] = {
        {"Stage 1 Core Measures", FMUResults->Stage1CoreMetrics()},
        {"Stage 1 Menu Measures", FMUResults->Stage1MenuMetrics()},
        {"Stage 2 Core Measures", FMUResults->Stage2CoreMetrics()},
        {"Stage 2 Menu Measures", FMUResults->Stage2MenuMetrics()}};
    int GroupNumber = 0;
    for (const auto &[Caption, Metrics] : Groups) {
        CodeSite().Send(QStringLiteral("Processing group"), ++GroupNumber);
        TTreeListNode *GroupNode = tlsMetrics->Add();
        GroupNode->SetStrings(mcDescription, MuMainTr(Caption));
        GroupNode->SetData(Metrics);
        CodeSite().Send(QStringLiteral("Parsing metrics"));
        for (int M = 0; M < Metrics->Count(); ++M) {
            TMeaningfulUseMetric *Metric = Metrics->GetItems(M);
            TMeaningfulUseMetricDoctorDataList *Doctors = Metric->DoctorData();
            // The office's and every provider's, whichever are listed.
            bool Meets = Metric->OfficeData()->MeetsThreshold();
            // Runs over all providers even when one is chosen: if the office and provider A meet
            // the threshold and B does not, the measure shows False although A may be the only one
            // listed under it. Without providers the office alone decides.
            for (int D = 0; D < Doctors->Count(); ++D)
                Meets = Meets && Doctors->GetItems(D)->MeetsThreshold();
            TTreeListNode *MetricNode = GroupNode->AddChild();
            MetricNode->SetStrings(mcDescription,
                                   Metric->Description() + QStringLiteral(" (> ") +
                                       MuPercentText(Metric->RequirementThreshold()) +
                                       QLatin1Char(')'));
            MetricNode->SetStrings(mcMeets, MuBoolText(Meets));
            MetricNode->SetData(Metric);
            for (int D = 0; D < Doctors->Count(); ++D) {
                TMeaningfulUseMetricDoctorData *Doctor = Doctors->GetItems(D);
                // Limits only the rows shown; the measure's own result above is not affected.
                if (!AllProviders && Doctor->DoctorID() != ChosenID)
                    continue;
                TTreeListNode *DoctorNode = MetricNode->AddChild();
                DoctorNode->SetStrings(mcDescription, Doctor->DoctorName());
                DoctorNode->SetValues(mcDenominator, Variant(Doctor->Denominator()));
                DoctorNode->SetValues(mcNumerator, Variant(Doctor->Numerator()));
                DoctorNode->SetStrings(mcPercentage, MuPercentText(Doctor->Percentage()));
                DoctorNode->SetStrings(mcMeets, MuBoolText(Doctor->MeetsThreshold()));
                DoctorNode->SetData(Doctor);
            }
        }
    }
    CodeSite().Send(QStringLiteral("Expanding treeview"));
    tlsMetrics->FullExpand();
}

void TfrmMeaningfulUseMain::PrintReport() {
    // Only the dates are handed over; the provider chosen in the dashboard is not.
    TfrmMeaningfulUseReportOptions::OpenWithDates(this, DateSelect->fdpStartDate->SelectedDate(),
                                                  DateSelect->fdpEndDate->SelectedDate());
}
