/*
 * Builds the chart's summary page and feeds it a patient. The factory makes a wrapper, whose
 * constructor creates the form; the wrapper then passes on the Central object and each patient.
 * The form's constructor makes the toolbar, panels and four frames, while the three history
 * subforms appear only in FormCreate, which must have run before SetPatient gets a nonzero
 * patient. Toolbar actions read the stored patient when clicked, so they follow the last
 * SetPatient call.
 */
#include "uChartTabCurrentHealth.h"
#include "uAllergySubform.h"
#include "uChartsNeighbourWindows.h"
#include "uChartsNeighbourWrappers.h"
#include "uExportChart.h"
#include "uFlowsheetChartTab.h"
#include "uHistorySubform.h"
#include "uMedicationSubform.h"
#include "uPlugInIntfCharts.h"
#include "uProblemSubform.h"

#include "uObjectManagerInclude.h"

#include "uKelvaAppGlobals.h"
#include "uLogSvcClient.h"
#include "uZOLTEditor.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTRouteInclude.h"

#include "KVSvrCore_Intf.h"

#include "UI/Guard.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmChartTabCurrentHealth, TfrmZOLTDBForm)

namespace {

constexpr char ChCurrentHealthReport[] = "DCE24F3FB4FB42BC81DC313F965CBFBD";

// A later subsystem's window: its opener, else what the stand-in says.
template <class F, class... A>
void ChOpenOrSay(const F &Opener, TChartsNeighbourKind Kind, const char *Title, A &&...Args) {
    // An empty std::function tests false here; calling it would throw std::bad_function_call. The
    // caller's arguments are evaluated before this test, so they are computed even when only the
    // message is shown.
    if (Opener)
        Opener(std::forward<A>(Args)...);
    else
        ZOLTShowMessage(ChartsNeighbourText(Kind, QLatin1String(Title)));
}

} // namespace

TChartsSummaryWindows &ChartsSummaryWindows() {
    // One table for the whole process, built on the first call and returned by reference. The
    // toolbar looks into it at each click, so an opener assigned after the form was built still
    // takes effect.
    static TChartsSummaryWindows Windows;
    return Windows;
}

TfrmChartTabCurrentHealth::TfrmChartTabCurrentHealth(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    barMain = new QToolBar(this);
    barMain->setObjectName(QStringLiteral("barMain"));
    barMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Layout->addWidget(barMain);
    auto *Top = new QHBoxLayout;
    Layout->addLayout(Top, 1);
    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    Top->addWidget(pnlLeft, 1);
    Top->addWidget(pnlRight, 1);
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setMinimumHeight(160);
    Layout->addWidget(pnlBottom, 1);
    // The lists the frames hold are on the message bus, not the frames.
    fraAllergy = new TfraAllergyFrame(this);
    // The side panels get no layout, so the frames have no geometry of their own here; LayoutSides
    // places them when a panel is resized.
    fraAllergy->setParent(pnlLeft);
    fraFlowsheet = new TfraFlowsheet(this);
    fraFlowsheet->setParent(pnlLeft);
    fraMedications = new TfraFrameMedications(this);
    fraMedications->setParent(pnlRight);
    fraProblems = new TfraFrameProblems(this);
    fraProblems->setParent(pnlRight);
    // Installed only once the four frames exist, because LayoutSides uses them without a null
    // check.
    for (QWidget *Panel : {pnlLeft, pnlRight, pnlBottom})
        Panel->installEventFilter(this);

    // The form is the connection's context object, so Qt drops the connection when the form is
    // destroyed and the captured pointer is not used after that.
    const auto Add = [this](const char *Caption, std::function<void()> Action) {
        QObject::connect(barMain->addAction(QLatin1String(Caption)), &QAction::triggered, this,
                         [Action = std::move(Action)] { Guarded(Action); });
    };
    Add("Print Current Health Summary", [this] { PrintSummary(); });
    Add("Generate HIE File", [this] {
        ChOpenOrSay(ChartsSummaryWindows().OpenHealthInfoExchange,
                    TChartsNeighbourKind::nkMedications, "", FPatient.PatientID);
    });
    Add("Write Prescription", [this] {
        ChOpenOrSay(ChartsSummaryWindows().OpenPrescriptionWriter,
                    TChartsNeighbourKind::nkMedications, "", FPatient.PatientID,
                    ZOLTEditorNewStringID(), static_cast<QWidget *>(this));
    });
    Add("Process Prescriptions", [this] {
        ChOpenOrSay(ChartsSummaryWindows().OpenProcessPrescriptions,
                    TChartsNeighbourKind::nkMedications, "", FPatient.PatientID);
    });
    Add("New Message", [this] { NewMessage(); });
    Add("Records Request (BETA)", [this] { OpenExportChart(FPatient.PatientID, this); });
}

TfrmChartTabCurrentHealth::~TfrmChartTabCurrentHealth() = default;

void TfrmChartTabCurrentHealth::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    FFamily = TfrmZOLTForm::CreateEmbedded<TfrmFamilyHealthHistorySubform>(pnlBottom);
    FSocial = TfrmZOLTForm::CreateEmbedded<TfrmHistorySubform>(pnlBottom);
    FMedical = TfrmZOLTForm::CreateEmbedded<TfrmHistorySubform>(pnlBottom);
    // The cast gives the braced list a single element type; the other two already have it.
    for (TfrmHistorySubform *Subform :
         {static_cast<TfrmHistorySubform *>(FFamily), FSocial, FMedical})
        Subform->setContentsMargins(2, 2, 2, 2);
}

// Deletes in reverse order of creation and before the base class's own cleanup. The cleared
// FFamily makes LayoutBottom return early if the panel is resized afterwards.
void TfrmChartTabCurrentHealth::FormDestroy(TObject *Sender) {
    delete FMedical;
    FMedical = nullptr;
    delete FSocial;
    FSocial = nullptr;
    delete FFamily;
    FFamily = nullptr;
    TfrmZOLTDBForm::FormDestroy(Sender);
}

// Captions double as keys: the match is exact and case-sensitive, so rewording a button breaks
// lookups by its old text. The first match wins, and an unknown caption gives nullptr.
QAction *TfrmChartTabCurrentHealth::ToolbarAction(const QString &Caption) const {
    for (QAction *Action : barMain->actions())
        if (Action->text() == Caption)
            return Action;
    return nullptr;
}

void TfrmChartTabCurrentHealth::SetPatient(const PatientPassRec &Patient,
                                           TZOLTFormHandler *FormHandler) {
    // Stored before the zero check, so the toolbar also sees patient 0. In that case nothing is
    // logged and the frames and subforms are not initialised again.
    FPatient = Patient;
    FCentralFormHandler = FormHandler;
    if (Patient.PatientID == 0)
        return;
    {
        // The access entry is made before any frame loads, so an exception here leaves the new
        // patient's data unloaded. The block ends the log client's life before the loading starts.
        TLogSvcClient Log;
        Log.LogSvc()->AddLogEntry(QStringLiteral("ACCESSSUMMARY"), QString(), QString(),
                                  Patient.PatientID, QStringLiteral("Accessing summary tab"));
    }
    fraAllergy->Init(Patient.PatientID);
    fraProblems->Init(Patient.PatientID);
    fraMedications->Init(Patient.PatientID);
    fraFlowsheet->Init(Patient);
    FFamily->Init(Patient.PatientID, QStringLiteral("FH"), FormHandler,
                  QStringLiteral("Family History"), QStringLiteral("FH"));
    // The social and medical subforms share one class; only the codes and the caption passed here
    // tell them apart.
    FSocial->Init(Patient.PatientID, QStringLiteral("SOH"), FormHandler,
                  QStringLiteral("Social History"), QStringLiteral("SOH"));
    FMedical->Init(Patient.PatientID, QStringLiteral("SUH"), FormHandler,
                   QStringLiteral("Medical History"), QStringLiteral("SUH"));
    // Covers a panel whose last resize came before FormCreate had made the subforms, when
    // LayoutBottom had nothing to place.
    LayoutBottom();
}

bool TfrmChartTabCurrentHealth::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::Resize)
        Guarded([&] {
            if (Watched == pnlBottom)
                LayoutBottom();
            else
                LayoutSides();
        });
    // The resize is only observed; the base class still decides whether the event goes on to the
    // panel.
    return TfrmZOLTDBForm::eventFilter(Watched, Event);
}

void TfrmChartTabCurrentHealth::LayoutSides() {
    // The flowsheet and the problems take the lower half of their sides.
    const auto Split = [](QWidget *Panel, QWidget *Upper, QWidget *Lower) {
        const QRect R = Panel->contentsRect();
        // An odd pixel goes to the upper widget: a height of 101 gives 51 above and 50 below.
        // QRect::bottom() is top + height - 1, hence the + 1 below; with top 0 the lower widget
        // starts at 100 + 1 - 50 = 51, with no gap or overlap.
        const int Half = R.height() / 2;
        Upper->setGeometry(R.left(), R.top(), R.width(), R.height() - Half);
        Lower->setGeometry(R.left(), R.bottom() + 1 - Half, R.width(), Half);
    };
    Split(pnlLeft, fraAllergy, fraFlowsheet);
    Split(pnlRight, fraMedications, fraProblems);
}

void TfrmChartTabCurrentHealth::LayoutBottom() {
    // The panel can be resized before FormCreate or after FormDestroy, when there are no subforms.
    if (!FFamily)
        return;
    const QRect R = pnlBottom->contentsRect();
    // Each third gives up 2 pixels as a gap: a width of 600 gives 198 each, at offsets 0, 200 and
    // 400. Remainders of the division stay unused at the right edge.
    const int Width = R.width() / 3 - 2;
    int Left = R.left();
    for (QWidget *Subform : {static_cast<QWidget *>(FFamily), static_cast<QWidget *>(FSocial),
                             static_cast<QWidget *>(FMedical)}) {
        Subform->setGeometry(Left, R.top(), Width, R.height());
        Left += Width + 2;
    }
}

void TfrmChartTabCurrentHealth::PrintSummary() {
    // The report receives its patient as text, so patient 42 is sent as "PATIENTID=42".
    ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                QLatin1String(ChCurrentHealthReport),
                                QStringLiteral("PATIENTID=") + QString::number(FPatient.PatientID));
}

void TfrmChartTabCurrentHealth::NewMessage() {
    // Without a route nothing is built or sent, so the route interface is requested only after
    // this check passes.
    if (!KelvaRouteOrSay())
        return;
    TZOLTNewRoute Route;
    Route.UseRouteInfo = true;
    Route.RouteInfo.DetailID = QString::number(FPatient.PatientID);
    Route.ObjTypeID = TObjectManagerConstsDataType::RichView;
    Route.ObjCompID = TObjectManagerConstsCompression::Pkzip;
    CheckZOLTGlobalsForRouteIntf()->SendRoute(&Route, nullptr);
}

// -- the wrapper

TCentralCurrentHealthWrapper::TCentralCurrentHealthWrapper()
    : TChartsTabWrapper(TfrmZOLTForm::Create<TfrmChartTabCurrentHealth>(nullptr)) {}

// Call this before SetPatient, which takes the form handler from the stored pointer and passes
// nullptr while there is none.
void TCentralCurrentHealthWrapper::Init(ICentral *Central) {
    FCentral = Central;
    if (Form())
        Form()->SetCentral(Central);
}

void TCentralCurrentHealthWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->SetPatient(Patient, FCentral ? FCentral->GetFormHandler() : nullptr);
}

// Each call of the returned function makes a new wrapper with its own form, so two tabs share
// neither patient nor Central pointer.
TZOLTPlugInFactoryProc CentralCurrentHealthFactory() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TCentralCurrentHealthWrapper>());
    };
}
