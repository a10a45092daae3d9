/*
 * Shows the open set-up steps the server reports and runs the chosen one, first on the server and
 * then through the client class registered for its ID. Load lets the virtual LoadSteps collect
 * steps through AddStep and then rebuilds the list, keeping description and ID in data roles of
 * the entry; Execute reads the ID back from there. The base window owns the display and the order
 * of calls, while TfrmInitialSetup supplies the service calls. A registrar ties the window to the
 * menu, the client classes and the main window's login hook.
 */
#include "uInitialSetup.h"

#include "uMain.h"
#include "uMainItems.h"
#include "uPlugIn.h"

#include "uAdministration.h"
#include "uDoctorEditor.h"
#include "uOfficeEditor.h"
#include "uZOLTPlugInClientHelper.h"

#include "KVSvrCore_Intf.h"

#include "UI/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uInitialSetup", Text);
}

constexpr char MainMenuAndToolbars[] = "AE87046BAD484F7A825A98326EA2EA4E";
constexpr char HelpGroupID[] = "3EE89E26120B4A04989957E3AD9708CD";
constexpr char InitialSetupItemID[] = "1528F4944FB04481B0721CA48E6D9244";

// The first lambda registers and the second takes back the hook and the three classes. The hook
// goes first there, so the main window cannot open this window through it while the classes are
// being removed.
const TZOLTPlugInRegistrar InitialSetupRegistrar(
    [] {
        auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
        Item->ItemTypeID = QLatin1String(MainMenuAndToolbars);
        Item->Index = QLatin1String(InitialSetupItemID);
        Item->GroupIndex = QLatin1String(HelpGroupID);
        Item->Title = Tr("Initial Setup");
        Item->OrderID = 300;
        Item->SeparatorBefore = true;
        // The menu entry always opens the window, without a window to centre on.
        MainPlugIn()->AddPlugInItem(std::move(Item), MainActionFactory([](const QString &) {
                                        auto *Form = TfrmZOLTForm::CreateMDI<TfrmInitialSetup>(
                                            &Application());
                                        Form->Open(nullptr);
                                    }));
        // The classes name their step by a static PlugInID, such as NODOCTORS. Execute hands
        // RunPlugIn the ID that came from the server, so both sides must use the same text.
        ZOLTInitialSetupPlugInList().Add(
            ZOLTInitialSetupPlugInClassOf<TCloudAdminInitialSetupPlugIn>());
        ZOLTInitialSetupPlugInList().Add(
            ZOLTInitialSetupPlugInClassOf<TDoctorInitialSetupPlugIn>());
        ZOLTInitialSetupPlugInList().Add(
            ZOLTInitialSetupPlugInClassOf<TOfficeInitialSetupPlugIn>());
        // After each login the main window opens the window while steps are open.
        TfrmMain::SetInitialSetupHook(
            [] { TfrmZOLTInitialSetupMain::OpenIfNeeded<TfrmInitialSetup>(frmMain()); });
    },
    [] {
        TfrmMain::SetInitialSetupHook({});
        ZOLTInitialSetupPlugInList().Remove(
            ZOLTInitialSetupPlugInClassOf<TCloudAdminInitialSetupPlugIn>());
        ZOLTInitialSetupPlugInList().Remove(
            ZOLTInitialSetupPlugInClassOf<TDoctorInitialSetupPlugIn>());
        ZOLTInitialSetupPlugInList().Remove(
            ZOLTInitialSetupPlugInClassOf<TOfficeInitialSetupPlugIn>());
    });

// Tied to a scope, so the cursor also comes back when loading throws. Qt stacks override cursors,
// so every set needs exactly one restore.
struct THourglass {
    THourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// Load writes these roles; the delegate reads the description and Execute and StepIDs read the ID.
// The name needs no role of its own, as it is the entry's text.
constexpr int StepIDRole = Qt::UserRole;
constexpr int StepDescriptionRole = Qt::UserRole + 1;
constexpr int StepMargin = 6;

// An entry of two rows: the step's name in a larger font over its description, wrapped.
class TInitialSetupStepDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Shared by paint and sizeHint, so that the height reserved for the name matches the font it
    // is drawn in. A 10 point base gives 12 point bold.
    static QFont NameFont(const QFont &Base) {
        QFont Font = Base;
        Font.setPointSizeF(Base.pointSizeF() * 1.2);
        Font.setBold(true);
        return Font;
    }

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override {
        QStyleOptionViewItem Item = Option;
        initStyleOption(&Item, Index);
        const QString Name = Item.text;
        // With the text cleared, the style draws the background and selection but no name; the two
        // rows are then painted over that by hand.
        Item.text.clear();
        const QWidget *View = Option.widget;
        QStyle *Style = View ? View->style() : QApplication::style();
        Style->drawControl(QStyle::CE_ItemViewItem, &Item, Painter, View);
        const bool Selected = Option.state & QStyle::State_Selected;
        Painter->save();
        Painter->setPen(
            Option.palette.color(Selected ? QPalette::HighlightedText : QPalette::Text));
        // Leaves 6 pixels at the sides and 3 above. sizeHint adds 9 pixels to the two text
        // heights, which makes 3 above and 6 below, so a change here belongs there too.
        const QRect Text = Option.rect.adjusted(StepMargin, StepMargin / 2, -StepMargin, 0);
        const QFont Larger = NameFont(Option.font);
        const int NameHeight = QFontMetrics(Larger).height();
        Painter->setFont(Larger);
        // Shrinks the rectangle to the name's row: with a text area 50 high and a name height of
        // 20 the bottom moves up by 30, leaving 20.
        Painter->drawText(Text.adjusted(0, 0, 0, NameHeight - Text.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Name);
        Painter->setFont(Option.font);
        Painter->drawText(Text.adjusted(0, NameHeight, 0, 0), Qt::AlignLeft | Qt::TextWordWrap,
                          Index.data(StepDescriptionRole).toString());
        Painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
        const QWidget *View = Option.widget;
        // The description's height depends on the wrap width, so the width is worked out from the
        // view. A view 784 wide with a scroll bar extent of 16 gives 784 - 32 - 12 = 740; a view
        // not yet given a useful width falls back to 100.
        const int Width = std::max(
            100, (View ? View->width() - 2 * View->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                       : Option.rect.width()) -
                     2 * StepMargin);
        // The height of 10000 is just room to wrap in; boundingRect returns the height the wrapped
        // text really takes.
        const QRect Description = QFontMetrics(Option.font)
                                      .boundingRect(QRect(0, 0, Width, 10000), Qt::TextWordWrap,
                                                    Index.data(StepDescriptionRole).toString());
        return {Width, QFontMetrics(NameFont(Option.font)).height() + Description.height() +
                           StepMargin * 3 / 2};
    }
};

} // namespace

KV_DEFINE_CLASS(TfrmZOLTInitialSetupMain, TfrmZOLTChoice)

TfrmZOLTInitialSetupMain::TfrmZOLTInitialSetupMain(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(Tr("Initial Setup"));
    SetClientWidth(784);
    SetClientHeight(562);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    tbrMain = new QToolBar(Tr("Main"), Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    popMain = new QMenu(this);
    itmExecute = new QAction(Tr("Execute"), this);
    itmExecute->setObjectName(QStringLiteral("itmExecute"));
    itmRefresh = new QAction(Tr("Refresh"), this);
    itmRefresh->setObjectName(QStringLiteral("itmRefresh"));
    // Toolbar and context menu share the same QAction objects, so disabling itmExecute once covers
    // both.
    for (QAction *Action : {itmExecute, itmRefresh}) {
        tbrMain->addAction(Action);
        popMain->addAction(Action);
    }
    Layout->addWidget(tbrMain);
    lstSteps = new QListWidget(Client);
    lstSteps->setObjectName(QStringLiteral("lstSteps"));
    lstSteps->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted.
    lstSteps->setItemDelegate(new TInitialSetupStepDelegate(lstSteps));
    // Adjust lays the entries out again when the view is resized, which they need because their
    // height follows from its width.
    lstSteps->setResizeMode(QListView::Adjust);
    Layout->addWidget(lstSteps, 1);
    lblAllDone = new QLabel(Tr("All items have been completed."), Client);
    lblAllDone->setObjectName(QStringLiteral("lblAllDone"));
    lblAllDone->setAlignment(Qt::AlignCenter);
    // Has the same stretch as the list. UpdateStepButtons shows one of the two at a time, and that
    // one gets the whole space.
    Layout->addWidget(lblAllDone, 1);

    QObject::connect(itmExecute, &QAction::triggered, this,
                     [this] { Guarded([this] { Execute(); }); });
    QObject::connect(itmRefresh, &QAction::triggered, this,
                     [this] { Guarded([this] { Load(); }); });
    // A double click does not pass through itmExecute, so a disabled action does not stop it;
    // Execute checks the enabled state itself for that reason.
    QObject::connect(lstSteps, &QListWidget::itemDoubleClicked, this,
                     [this] { Guarded([this] { Execute(); }); });
    QObject::connect(lstSteps, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint &At) { popMain->popup(lstSteps->mapToGlobal(At)); });
    UpdateStepButtons();
}

TfrmZOLTInitialSetupMain::~TfrmZOLTInitialSetupMain() = default;

void TfrmZOLTInitialSetupMain::Open(QWidget *ParentForm) {
    if (ParentForm)
        Center(ParentForm);
    ClassFormShow();
    Load();
}

void TfrmZOLTInitialSetupMain::AddStep(const QString &Name, const QString &Description,
                                       const QString &StepID) {
    // Just collects; the visible list stays untouched until LoadSteps has returned without an
    // exception.
    FLoading.push_back({Name, Description, StepID});
}

void TfrmZOLTInitialSetupMain::Load() {
    const THourglass Hourglass;
    // Drops what an earlier LoadSteps that threw halfway may have left, which would otherwise
    // appear twice.
    FLoading.clear();
    LoadSteps();
    lstSteps->clear();
    for (const TStep &Step : FLoading) {
        // Passing the list to the constructor appends the entry and gives the list ownership, so
        // there is no separate add and no delete.
        auto *Entry = new QListWidgetItem(Step.Name, lstSteps);
        Entry->setData(StepDescriptionRole, Step.Description);
        Entry->setData(StepIDRole, Step.ID);
    }
    FLoading.clear();
    // Gives Execute a current entry at once. The focus therefore returns to the first step after
    // every load.
    if (lstSteps->count() > 0)
        lstSteps->setCurrentRow(0);
    UpdateStepButtons();
}

void TfrmZOLTInitialSetupMain::UpdateStepButtons() {
    const bool Any = lstSteps->count() > 0;
    itmExecute->setEnabled(Any);
    lstSteps->setVisible(Any);
    lblAllDone->setVisible(!Any);
}

QStringList TfrmZOLTInitialSetupMain::StepIDs() const {
    QStringList IDs;
    for (int I = 0; I < lstSteps->count(); ++I)
        IDs << lstSteps->item(I)->data(StepIDRole).toString();
    return IDs;
}

void TfrmZOLTInitialSetupMain::Execute() {
    if (!itmExecute->isEnabled() || !lstSteps->currentItem())
        return;
    // Copied out of the entry before anything runs, because Load clears the list and deletes its
    // entries.
    const QString StepID = lstSteps->currentItem()->data(StepIDRole).toString();
    // When the server call throws, neither the client class nor Load runs, and the list stays as
    // it was.
    ExecuteOnServer(StepID);
    // A step without a client class is the server's alone. Its server part is done even when
    // its window fails: the list shows the server's view either way.
    try {
        ZOLTInitialSetupPlugInList().RunPlugIn(StepID);
    } catch (...) {
        // Refreshes the list before the original exception goes on to the caller.
        Load();
        throw;
    }
    Load();
}

// ---------------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TInitialSetupSvcClient, TZOLTROSvcClientDataModule)

TInitialSetupSvcClient::TInitialSetupSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("InitialSetupSvc")) {}

TInitialSetupSvcClient::~TInitialSetupSvcClient() = default;

TInterfacePtr<IInitialSetupSvc> TInitialSetupSvcClient::InitialSetupSvc() const {
    return Svc<IInitialSetupSvc>();
}

// ---------------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmInitialSetup, TfrmZOLTInitialSetupMain)

TfrmInitialSetup::TfrmInitialSetup(TComponent *AOwner)
    : TfrmZOLTInitialSetupMain(AOwner)
    , FSvcClient(std::make_unique<TInitialSetupSvcClient>()) {}

TfrmInitialSetup::~TfrmInitialSetup() = default;

bool TfrmInitialSetup::NeedsInitialSetup() {
    // Static, with a client of its own, because OpenIfNeeded asks before a window and its
    // FSvcClient exist.
    const TInitialSetupSvcClient Client;
    return Client.InitialSetupSvc()->IsInitialSetupNeeded();
}

void TfrmInitialSetup::LoadSteps() {
    // The list is owned here and freed on return; AddStep stores copies of the strings, so nothing
    // points into it afterwards.
    const std::unique_ptr<TInitialSetupPlugInList> Steps =
        FSvcClient->InitialSetupSvc()->GetPlugInList();
    // A nil list or entry in the answer: nothing to do.
    if (!Steps)
        return;
    for (int I = 0; I < Steps->Count(); ++I) {
        const TInitialSetupPlugIn *Step = Steps->GetItems(I);
        // Completed steps are left out and the server's order is kept: of three steps with the
        // second complete, the first and third are shown.
        if (Step && !Step->IsComplete())
            AddStep(Step->PlugInName(), Step->PlugInDescription(), Step->PlugInID());
    }
}

void TfrmInitialSetup::ExecuteOnServer(const QString &StepID) {
    FSvcClient->InitialSetupSvc()->Execute(StepID);
}

// ---------------------------------------------------------------------------------------------

void TCloudAdminInitialSetupPlugIn::DoExecute() {
    // Runs through RunPlugIn after the server's part. An exception from here still reaches the
    // user, but after the list has been reloaded.
    OpenAdministrationMain(frmMain(), QStringLiteral("Cloud Settings"));
}

// The step stays open on the server until a provider is active.
void TDoctorInitialSetupPlugIn::DoExecute() {
    AddDoctorMDI(frmMain());
}

// The step stays open on the server until the office is saved.
void TOfficeInitialSetupPlugIn::DoExecute() {
    EditOfficeMDI(frmMain());
}
