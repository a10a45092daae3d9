/*
 * Runs the window in which a user picks a report's criteria and starts it. Opening goes through
 * Execute, which checks the view right before it loads data and shows the window; Graph, Print and
 * Preview then share one click handler that validates, logs and dispatches. The virtual methods
 * call the events of the ZOLTReportOptionsOptions component, so a report may set handlers or
 * override. Setting that component's buttons calls back into UpdateButtons. The class value finds
 * an open window or makes a new one, and the plug-in wrapper opens through it.
 */
#include "uZOLTReportOptions.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTPrinterLib.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"

#include <QImage>

namespace {

// The user-action log's code for a report run.
constexpr int ReportRunAction = 4;

} // namespace

// -- class values --

TfrmZOLTReportOptions *TfrmZOLTReportOptionsClass::GenericOpen(QWidget *ParentForm) const {
    if (TfrmZOLTReportOptions *Open = BringOpenToFront())
        return Open;
    return GenericOpenNew(ParentForm);
}

// Walks the main form's MDI children from the last to the first, passing over windows already
// being released. The name must match exactly, so an open window of a descendant class does not
// count. Without a TForm as main form the result is nullptr.
TfrmZOLTReportOptions *TfrmZOLTReportOptionsClass::BringOpenToFront() const {
    if (auto *Main = qobject_cast<TForm *>(Application().MainForm())) {
        for (int i = Main->MDIChildCount() - 1; i >= 0; --i) {
            TForm *Form = Main->MDIChildren(i);
            if (!Form || Form->Releasing() || FormClassName(Form) != ClassName)
                continue;
            if (auto *Options = dynamic_cast<TfrmZOLTReportOptions *>(Form)) {
                BringToFrontExistingWindow(Options);
                return Options;
            }
        }
    }
    return nullptr;
}

TfrmZOLTReportOptions *TfrmZOLTReportOptionsClass::GenericOpenNew(QWidget *ParentForm) const {
    TfrmZOLTReportOptions *Form = Create();
    // Execute's result is dropped; a refused permission leaves through Abort, so no pointer to the
    // cancelled window is returned.
    Form->Execute(ParentForm);
    return Form;
}

// -- the window --

KV_DEFINE_CLASS(TfrmZOLTReportOptions, TfrmZOLTDBForm)

TfrmZOLTReportOptions::TfrmZOLTReportOptions(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(QStringLiteral("Report Options"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu, TBorderIcon::biHelp}));

    pnlSideBar = new TZOLTSideBarPanel(this);
    pnlSideBar->SetName(QStringLiteral("pnlSideBar"));
    pnlSideBar->SetParent(this);
    pnlSideBar->SetAlign(TAlign::alRight);
    pnlSideBar->setAutoFillBackground(true);
    pnlSideBar->setBackgroundRole(QPalette::Base);

    const auto Run = [this](TObject *Sender) { bbnPreviewClick(Sender); };
    bbnGraph = pnlSideBar->NewButton(this, QStringLiteral("bbnGraph"));
    bbnGraph->OnClick = Run;
    bbnPrint = pnlSideBar->NewButton(this, QStringLiteral("bbnPrint"));
    bbnPrint->OnClick = Run;
    bbnPreview = pnlSideBar->NewButton(this, QStringLiteral("bbnPreview"));
    bbnPreview->OnClick = Run;
    bbnCancel = pnlSideBar->NewButton(this, QStringLiteral("bbnCancel"));
    bbnCancel->OnClick = [this](TObject *Sender) { bbnCancelClick(Sender); };
    bbnCancel->SetCancel(true);
    bbnHelp = pnlSideBar->NewButton(this, QStringLiteral("bbnHelp"));
    bbnHelp->OnClick = [this](TObject *Sender) { bbnHelpClick(Sender); };

    // Created after the buttons, because SetButtons below calls back into UpdateButtons, which
    // touches all five of them.
    ZOLTReportOptionsOptions = new TZOLTReportOptionsOptions(this);
    ZOLTReportOptionsOptions->SetName(QStringLiteral("ZOLTReportOptionsOptions"));
    // Graph is left out, so the starting set is bits 1 to 4, 2 + 4 + 8 + 16 = 30; a report with a
    // graph has to add orbGraph.
    ZOLTReportOptionsOptions->SetButtons(ReportOptionsButtons(
        {TZOLTReportOptionsButton::orbPrint, TZOLTReportOptionsButton::orbPreview,
         TZOLTReportOptionsButton::orbCancel, TZOLTReportOptionsButton::orbHelp}));
}

TfrmZOLTReportOptions::~TfrmZOLTReportOptions() = default;

void TfrmZOLTReportOptions::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    struct TLook {
        TKelButton *Button;
        const char *Glyph;
        const char *Hint;
        const char *Caption;
    };
    for (const TLook &Look : {
             TLook{bbnGraph, "ZOLTGraphSmall", "Generate graph", "&Graph"},
             TLook{bbnPrint, "ZOLTPrintSmall", "Send this report to the printer", "&Print"},
             TLook{bbnPreview, "ZOLTPreviewSmall", "Print the report to the screen", "Pre&view"},
             TLook{bbnCancel, "ZOLTCancelSmall", "Cancel changes", "&Cancel"},
             TLook{bbnHelp, "ZOLTHelpSmall",
                   "Brings up help for the screen that you are currently on", "&Help"},
         }) {
        Look.Button->SetGlyph(ZOLTResImage(QString::fromLatin1(Look.Glyph)));
        Look.Button->SetHint(QString::fromLatin1(Look.Hint));
        Look.Button->SetCaption(QString::fromLatin1(Look.Caption));
    }
}

void TfrmZOLTReportOptions::AfterConstruction() {
    TfrmZOLTDBForm::AfterConstruction();
    SelectDataHandler()->GetData();
}

TZOLTReportOptionsButtons TfrmZOLTReportOptions::Buttons() const {
    return ZOLTReportOptionsOptions->Buttons();
}

void TfrmZOLTReportOptions::SetButtons(TZOLTReportOptionsButtons Value) {
    ZOLTReportOptionsOptions->SetButtons(Value);
}

void TfrmZOLTReportOptions::UpdateButtons() {
    // The pointer is still null while the component's own constructor runs; a callback in that
    // time has no settings to read.
    if (!ZOLTReportOptionsOptions)
        return;
    const TZOLTReportOptionsButtons Set = ZOLTReportOptionsOptions->Buttons();
    const auto Has = [Set](TZOLTReportOptionsButton B) { return HasReportOptionsButton(Set, B); };
    bbnGraph->SetVisible(Has(TZOLTReportOptionsButton::orbGraph));
    bbnPrint->SetVisible(Has(TZOLTReportOptionsButton::orbPrint));
    bbnPreview->SetVisible(Has(TZOLTReportOptionsButton::orbPreview));
    bbnCancel->SetVisible(Has(TZOLTReportOptionsButton::orbCancel));
    // Help needs more than its bit in the set: help must be available and a click handler
    // assigned.
    bbnHelp->SetVisible(Has(TZOLTReportOptionsButton::orbHelp) && IsHelpAvailable() &&
                        bool(bbnHelp->OnClick));
    TZOLTSideBarPanel::StackButtons({bbnGraph, bbnPrint, bbnPreview}, {bbnCancel, bbnHelp},
                                    bbnPrint->Height() + 3);
}

// A value set on the component wins; FormNeedString is asked only when it is empty. If both are
// empty the callers skip their step: Execute checks no permission and a run writes no log line.
QString TfrmZOLTReportOptions::NeedString(int Kind, const QString &Given) {
    if (!Given.isEmpty())
        return Given;
    QString Text;
    FormNeedString(Kind, Text);
    return Text;
}

bool TfrmZOLTReportOptions::CheckValidity() {
    // Starts as true, so a run goes ahead when there is no handler or the handler leaves Valid
    // alone.
    bool Valid = true;
    if (ZOLTReportOptionsOptions->OnCheckValidity)
        ZOLTReportOptionsOptions->OnCheckValidity(this, Valid);
    return Valid;
}

void TfrmZOLTReportOptions::OpenDataSets() {
    if (ZOLTReportOptionsOptions->OnOpenDataSets)
        ZOLTReportOptionsOptions->OnOpenDataSets(this);
}

void TfrmZOLTReportOptions::Print(bool Preview) {
    // Only a real print stops here; a preview goes on without a printer. Abort throws, so neither
    // OnPrint nor the rest of an override that called this method runs.
    if (!Preview && !ZOLTPrinterLib().HasDefaultPrinter()) {
        AppMsgBox(QStringLiteral("Problem"), QStringLiteral("Problem"),
                  QStringLiteral("There is no default printer.  You cannot print reports and it "
                                 "is possible that the preview will not look correct because of "
                                 "this.  If you add a printer, you will need to restart the "
                                 "application before the new printer will be available."),
                  QString(), QString(), TZOLTMessageBoxKind::fkWarning,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
        Abort();
    }
    if (ZOLTReportOptionsOptions->OnPrint)
        ZOLTReportOptionsOptions->OnPrint(this, Preview);
}

void TfrmZOLTReportOptions::Graph() {
    if (ZOLTReportOptionsOptions->OnGraph)
        ZOLTReportOptionsOptions->OnGraph(this);
}

int TfrmZOLTReportOptions::Execute(QWidget *ParentForm) {
    const QString Key = NeedString(2, ZOLTReportOptionsOptions->Permission());
    if (!Key.isEmpty()) {
        bool Allowed = false;
        // An error in the check must not leave the unshown window behind, so it is closed before
        // the exception goes on.
        try {
            Allowed =
                ZOLTCheckPermission(FormClassName(this), Key, TZOLTPermissionFlag::perView, false);
        } catch (...) {
            Cancel();
            throw;
        }
        if (!Allowed) {
            // Cancel comes first, since Abort throws and ends the method.
            Cancel();
            Abort();
        }
    }
    Center(ParentForm);
    // Loaded after the permission check, so a refused user opens no data sets, and before the
    // show, so the window appears with its data.
    OpenDataSets();
    return ClassFormShow() ? mrOk : mrCancel;
}

void TfrmZOLTReportOptions::ReportEmpty() {
    AppMsgBox(QStringLiteral("Information"), QStringLiteral("No Data For Report"),
              QStringLiteral("There was no data for the report with the selected criteria."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
}

void TfrmZOLTReportOptions::Cancel() {
    ZOLTFormClose(mrCancel);
}

void TfrmZOLTReportOptions::SetButtonEnable(bool Enabled) {
    for (TKelButton *Button : {bbnGraph, bbnPrint, bbnPreview, bbnCancel, bbnHelp})
        Button->SetEnabled(Enabled);
}

void TfrmZOLTReportOptions::bbnPreviewClick(TObject *Sender) {
    // Lives until the handler is left, so it also spans the early return and exceptions such as
    // the Abort from Print.
    const TZOLTButtonsDisabled Disabled(this);
    if (!CheckValidity())
        return;
    // Logged before the run starts, so a print that then aborts for want of a default printer has
    // its line already.
    const QString LogText = NeedString(3001, ZOLTReportOptionsOptions->LogEntry());
    if (!LogText.isEmpty()) {
        TZOLTGlobals *Globals = ZOLTGlobals();
        if (Globals && Globals->Login && Globals->Login->LoggedIn())
            if (TZOLTLogging *Log = Globals->Login->Log())
                Log->AddLogEntry(ReportRunAction, Globals->Login->UserName, 0, LogText);
    }
    // bbnPreview gives Print(true); bbnPrint, or any sender other than the two compared here,
    // gives Print(false).
    if (Sender == bbnGraph)
        Graph();
    else
        Print(Sender == bbnPreview);
}

void TfrmZOLTReportOptions::bbnCancelClick(TObject *) {
    const TZOLTButtonsDisabled Disabled(this);
    Cancel();
}

void TfrmZOLTReportOptions::bbnHelpClick(TObject *) {
    if (HelpContext() > 0)
        ShowHelpContext(HelpContext());
}

// -- the plug-in wrapper --

TZOLTReportOptionsPlugInWrapper::TZOLTReportOptionsPlugInWrapper(
    TfrmZOLTReportOptionsClass ReportOptionsClass)
    : FClass(std::move(ReportOptionsClass)) {}

TZOLTReportOptionsPlugInWrapper::~TZOLTReportOptionsPlugInWrapper() = default;

void TZOLTReportOptionsPlugInWrapper::Execute(const QString &) {
    // Running the item again brings the open window forward instead of making a second one.
    FClass.GenericOpen(nullptr);
}
