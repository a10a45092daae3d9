/*
 * Runs the Claims Workshop window and keeps at most one page alive at a time. The constructor
 * makes an empty sheet for each page the user has the view right to; Open builds the first, and a
 * later tab change goes to BuildPage, which frees the old page before it makes the new one. A page
 * is either the submission form, made here, or a panel obtained from the billing neighbour
 * windows. While Busy holds, neither the tab nor the window can be left.
 */
#include "uClaimsMain.h"

#include "uEDITransactionRun.h"
#include "uSubmitClaims.h"

#include "uBillingNeighbourWindows.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionsInclude.h"

#include "KelStatus.h"

#include "UI/Guard.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmClaimsMain, TfrmZOLTForm)

namespace {

QString CmText(const char *Source) {
    return QCoreApplication::translate("uClaimsMain", Source);
}

constexpr char CmItemID[] = "2E52A947215F49359C36C8057DAEBEB6";

struct TCmPage {
    const char *Caption;
    // The view right that shows the tab ("Audit Trials" as the system spells it).
    const char *Permission;
    // The neighbour window placed in it; nullptr for the submission list.
    const char *Panel;
};

const TCmPage CmPages[] = {
    {"Submission / Status", "Transmit / Print Claims", nullptr},
    {"Audit Trails", "Audit Trials", BillingWindows::AuditTrails},
    {"Electronic Remits", "Electronic Remits", BillingWindows::ElectronicRemits},
    {"Sent Claims", "Sent Claims Management", BillingWindows::SentClaims},
};

const TCmPage *PageOf(const QWidget *Sheet) {
    const int Index = Sheet ? Sheet->property("kvPage").toInt() : -1;
    return Index >= 0 && Index < int(std::size(CmPages)) ? &CmPages[Index] : nullptr;
}

} // namespace

TfrmClaimsMain::TfrmClaimsMain(TComponent *AOwner)
    : TfrmZOLTForm(AOwner)
    , FRASMgr(std::make_unique<TEDIRASManagement>()) {
    SetName(QStringLiteral("frmClaimsMain"));
    SetCaption(CmText("Claims Workshop"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    pgeMain = new QTabWidget(Client);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    Layout->addWidget(pgeMain);
    for (int i = 0; i < int(std::size(CmPages)); ++i) {
        if (!ZOLTCheckPermission(ClassName(), QLatin1String(CmPages[i].Permission),
                                 TZOLTPermissionFlag::perView, true))
            continue;
        auto *Sheet = new QWidget(pgeMain);
        Sheet->setObjectName(QStringLiteral("tsPage%1").arg(i));
        // The sheet remembers its row in CmPages, because tab numbers shift when a right is
        // missing: without the second page's right, tab 1 carries kvPage 2, the "Electronic
        // Remits" row.
        Sheet->setProperty("kvPage", i);
        auto *SheetLayout = new QVBoxLayout(Sheet);
        SheetLayout->setContentsMargins(0, 0, 0, 0);
        pgeMain->addTab(Sheet, CmText(CmPages[i].Caption));
    }
    connect(pgeMain, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            // FShown is -1 until Open has built a page; until then tab changes are ignored, as
            // Open calls BuildPage itself.
            if (Index == FShown || FShown < 0)
                return;
            // A page at work keeps its tab.
            if (Busy()) {
                // Going back to the old tab is itself a tab change; the blocker keeps it from
                // being announced.
                const QSignalBlocker Quiet(pgeMain);
                pgeMain->setCurrentIndex(FShown);
                return;
            }
            BuildPage(Index);
        });
    });
    SetClientWidth(760);
    SetClientHeight(480);
}

TfrmClaimsMain::~TfrmClaimsMain() {
    // The page goes first, while FRASMgr still exists: the submission form was given a bare
    // pointer to it and would otherwise be freed only later, with the child widgets.
    FreePage();
}

QStringList TfrmClaimsMain::TabCaptions() const {
    QStringList Captions;
    for (int i = 0; i < pgeMain->count(); ++i)
        Captions << pgeMain->tabText(i);
    return Captions;
}

bool TfrmClaimsMain::Busy() const {
    return FBusy || (FSubmit && FSubmit->Busy());
}

void TfrmClaimsMain::Open(QWidget *AParentForm) {
    Center(AParentForm);
    if (pgeMain->count() == 0) {
        KelMsgBox(CmText("Information"), CmText("Information"),
                  CmText("You do not have access to any of the items in the Claims Workshop."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  0, 0, false);
        Release();
        return;
    }
    ClassFormShow();
    pgeMain->setCurrentIndex(0);
    BuildPage(0);
}

void TfrmClaimsMain::FreePage() {
    if (FPanel) {
        FPanel->FreePanel();
        FPanel = {};
    }
    if (FSubmit)
        delete FSubmit.data();
    FSubmit = nullptr;
}

void TfrmClaimsMain::BuildPage(int Index) {
    FBusy = true;
    // Clears FBusy on every way out, early returns and exceptions included. While it is set, a tab
    // change that arrives during the build is turned back.
    struct TNotBusy {
        bool &Busy;
        ~TNotBusy() { Busy = false; }
    } NotBusy{FBusy};
    FreePage();
    FShown = Index;
    QWidget *Sheet = pgeMain->widget(Index);
    const TCmPage *Page = PageOf(Sheet);
    if (!Page)
        return;
    if (!Page->Panel) {
        FSubmit = TfrmZOLTForm::CreateEmbedded<TfrmSubmitClaims>(Sheet);
        Sheet->layout()->addWidget(FSubmit);
        // From here the submission form's own Busy decides. Left set, FBusy would keep the
        // workshop busy for as long as Open runs.
        FBusy = false;
        FSubmit->Open(FRASMgr.get(), this);
        return;
    }
    FPanel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(
        BillingNeighbourWindows().Create(QLatin1String(Page->Panel)));
    // A neighbour that gives no panel interface leaves FPanel null and the sheet empty.
    if (FPanel)
        FPanel->Prepare(Sheet);
}

bool TfrmClaimsMain::CloseQuery() {
    return !Busy() && TfrmZOLTForm::CloseQuery();
}

void TfrmClaimsMain::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTForm::FormClose(Sender, Action);
    if (FRASMgr->IsEmpty())
        return;
    TKelStatus Status;
    Status.SetFormCaption(CmText("Hanging up active connections"));
    Status.SetStatusMessage(CmText("Please wait..."));
    Status.OnStartProcessing = [this, &Status] {
        FRASMgr->HangUpAll(
            [&Status](const QString &Entry, int Index, int Count, const QString &Result) {
                QString Text = CmText("Hanging up active connection %1 (%2 of %3)")
                                   .arg(Entry)
                                   .arg(Index)
                                   .arg(Count);
                if (!Result.isEmpty())
                    Text += QStringLiteral(": ") + Result;
                Status.SetStatusMessage(Text);
                // Entry 1 of 4 gives 25 and the last one 100; the double keeps 1 / 4 from becoming
                // 0.
                Status.SetProgress(int(double(Index) / Count * 100));
                QCoreApplication::processEvents();
            });
    };
    Status.Execute();
}

void TClaimsMainWrapper::Execute(const QString &) {
    bool Found = false;
    GetExistingWindow(QStringLiteral("TfrmClaimsMain"),
                      [&Found](TForm *Form, bool &Cancel, bool &ResultOfGet) {
                          Form->BringToFront();
                          Found = true;
                          Cancel = true;
                          ResultOfGet = true;
                      });
    if (Found)
        return;
    TfrmZOLTForm::CreateMDISizeable<TfrmClaimsMain>(&Application())->Open(nullptr);
}

namespace {

// A static object: its constructor enters the workshop's opener under CmItemID when this code is
// loaded, and its destructor replaces it with an empty one.
const struct TClaimsMainRegistrar {
    TClaimsMainRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(CmItemID),
                                            BillingOpener<TClaimsMainWrapper>());
    }
    ~TClaimsMainRegistrar() { BillingNeighbourWindows().SetOpener(QLatin1String(CmItemID), {}); }
} ClaimsMainRegistrar;

} // namespace
