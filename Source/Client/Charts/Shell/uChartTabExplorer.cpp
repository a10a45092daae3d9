/*
 * Fills an outer tab control with a page per plug-in group and an inner one with a page per item,
 * and holds a plug-in object only for the inner page on show. FormCreate picks the manager and
 * builds the pages; after that the currentChanged signals lead through pgeExplorerChange, or
 * straight to InnerTabChange, which releases the old object before it makes the next. Patient and
 * central are stored in the form, so that an object made later gets them too. The wrappers at the
 * end let such a form be hosted as a plug-in item itself.
 */
#include "uChartTabExplorer.h"

#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include "UI/Controls.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "RTL/Strings.h"

#include <QImage>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Holds the item's index in FItems->Items(). A sheet without the property would read as 0, the
// first item, because an invalid QVariant converts to 0.
const char *const ExplorerItemProperty = "kvExplorerItem";

// Returned by reference, so the setter writes the same variable that FormCreate reads; a manager
// once set serves later forms until it is replaced.
TZOLTPlugInManager *&ExplorerManagerForNewForms() {
    static TZOLTPlugInManager *Manager = nullptr;
    return Manager;
}

} // namespace

KV_DEFINE_CLASS(TfrmChartTabExplorer, TfrmZOLTDBForm)

TfrmChartTabExplorer::TfrmChartTabExplorer(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(QStringLiteral("Chart Explorer"));
    iltMain = new TImageList(this);
    iltMain->SetName(QStringLiteral("iltMain"));
    pgeExplorer = new QTabWidget(this);
    pgeExplorer->setObjectName(QStringLiteral("pgeExplorer"));
    auto *Fill = new QVBoxLayout(this);
    Fill->setContentsMargins(0, 0, 0, 0);
    Fill->addWidget(pgeExplorer);
}

// Runs before the base class deletes the child sheets, so the hosted window goes through its
// wrapper first. After FormDestroy there is nothing left to release.
TfrmChartTabExplorer::~TfrmChartTabExplorer() {
    ReleaseCurrent();
}

void TfrmChartTabExplorer::SetPlugInManagerForNewForms(TZOLTPlugInManager *Manager) {
    ExplorerManagerForNewForms() = Manager;
}

void TfrmChartTabExplorer::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    FTabTags = std::make_unique<TStringList>();
    FManager = ExplorerManagerForNewForms();
    if (!FManager && ZOLTGlobals())
        FManager = ZOLTGlobals()->PlugInManager.get();
    // Without a manager FItems stays null, and BuildTabs then leaves the explorer without pages.
    if (FManager)
        FItems = std::make_unique<TZOLTPlugInConsumerHelper>(
            *FManager, QLatin1String(ZOLTPlugInItemTypes::ChartExplorerTabs), QString());
    BuildTabs();
}

// The current item was looked up through FItems, so it is dropped before FItems goes.
void TfrmChartTabExplorer::FormDestroy(TObject *Sender) {
    ReleaseCurrent();
    TfrmZOLTDBForm::FormDestroy(Sender);
    FItems.reset();
    FTabTags.reset();
    FGroups.clear();
}

// Disconnecting first means that attaching twice still leaves one connection.
void TfrmChartTabExplorer::AttachOuterHandler(bool Attach) {
    disconnect(pgeExplorer, &QTabWidget::currentChanged, this, nullptr);
    if (Attach)
        connect(pgeExplorer, &QTabWidget::currentChanged, this,
                [this] { Guarded([&] { pgeExplorerChange(); }); });
}

// Returns the index in iltMain, or -1 for a missing or null picture, which callers take as "no
// icon".
int TfrmChartTabExplorer::AddImage(const QImage *Bitmap) {
    if (!Bitmap || Bitmap->isNull())
        return -1;
    const QRgb Corner = Bitmap->pixel(0, Bitmap->height() - 1);
    // A picture with its own transparency needs no mask colour.
    if (Bitmap->hasAlphaChannel() && qAlpha(Corner) < 255)
        return iltMain->Add(*Bitmap);
    // The bottom left pixel gives the mask colour, with red in the lowest byte: red 255, green
    // 128, blue 0 becomes 255 + 128 * 256 = 33023.
    return iltMain->AddMasked(*Bitmap,
                              TColor(qRed(Corner) | (qGreen(Corner) << 8) | (qBlue(Corner) << 16)));
}

// The outer handler is off while pages are added, since the first addTab already emits
// currentChanged and would open an item before the inner tabs exist. Reattach restores it on every
// way out, the early return and exceptions included.
void TfrmChartTabExplorer::BuildTabs() {
    AttachOuterHandler(false);
    struct TReattach {
        TfrmChartTabExplorer *Form;
        // Also when a step failed: the explorer keeps what it built.
        ~TReattach() {
            Form->AttachOuterHandler(true);
            Guarded([&] { Form->pgeExplorerChange(); });
        }
    } Reattach{this};
    if (!FItems)
        return;
    const TZOLTPlugInGroupList &Groups = FItems->Groups();
    for (int G = 0; G < Groups.Count(); ++G) {
        const TZOLTPlugInGroup *Group = Groups.Items(G);
        // Two modules may bring the same group: one tab.
        if (FTabTags->IndexOf(Group->GroupIndex) >= 0)
            continue;
        auto *Sheet = new QWidget;
        try {
            Sheet->setObjectName(QStringLiteral("tsh") + Group->GroupIndex);
            // The tag is the position of the group ID in FTabTags; pgeExplorerChange turns it back
            // into the ID.
            const int Tag = FTabTags->Add(Group->GroupIndex);
            Sheet->setProperty("Tag", Tag);
            auto *Inner = new QTabWidget(Sheet);
            Inner->setObjectName(QStringLiteral("pge") + Group->GroupIndex);
            Inner->setTabPosition(QTabWidget::West);
            auto *Fill = new QVBoxLayout(Sheet);
            Fill->setContentsMargins(0, 0, 0, 0);
            Fill->addWidget(Inner);
            const int At = pgeExplorer->addTab(Sheet, Group->GroupTitle);
            const int Image = AddImage(Group->Bitmap.get());
            if (Image >= 0)
                pgeExplorer->setTabIcon(At, iltMain->GetIcon(Image));
            FGroups.push_back({Group->GroupIndex, Inner, Sheet});
        } catch (...) {
            // The comparison keeps an earlier group's entry in place when the failure came before
            // this sheet was pushed.
            if (!FGroups.empty() && FGroups.back().GrpTabSheet == Sheet)
                FGroups.pop_back();
            // Deleting the sheet also takes its page out of the tab control, along with the inner
            // control if it was made.
            delete Sheet;
            throw;
        }
    }
    const TZOLTPlugInItemList &Items = FItems->Items();
    for (int I = 0; I < Items.Count(); ++I) {
        const TZOLTPlugInItem *Item = Items.Items(I);
        const auto Group = std::find_if(FGroups.begin(), FGroups.end(), [&](const TGroup2Tab &T) {
            return T.GrpIdx == Item->GroupIndex;
        });
        if (Group == FGroups.end())
            continue;
        auto *Sheet = new QWidget;
        try {
            Sheet->setObjectName(QStringLiteral("tsh") + Item->Index);
            // The index counts the whole item list, not the tabs of the group. If items 0 and 2
            // belong to group A and item 1 to group B, the second tab of A carries 2.
            Sheet->setProperty(ExplorerItemProperty, I);
            const int At = Group->PageCtl->addTab(Sheet, Item->Title);
            const int Image = AddImage(Item->Bitmap.get());
            if (Image >= 0)
                Group->PageCtl->setTabIcon(At, iltMain->GetIcon(Image));
        } catch (...) {
            delete Sheet;
            throw;
        }
    }
    for (const TGroup2Tab &Group : FGroups) {
        // One item takes the whole area.
        Group.PageCtl->tabBar()->setVisible(Group.PageCtl->count() != 1);
        QTabWidget *PageCtl = Group.PageCtl;
        // Connected after the pages are in, so filling a group opens nothing. The lambda copies
        // the pointer, as the loop variable ends with the loop.
        connect(PageCtl, &QTabWidget::currentChanged, this,
                [this, PageCtl] { Guarded([&] { InnerTabChange(PageCtl); }); });
    }
}

void TfrmChartTabExplorer::pgeExplorerChange() {
    QWidget *Active = pgeExplorer->currentWidget();
    if (!Active)
        return;
    ReleaseCurrent();
    const int Tag = Active->property("Tag").toInt();
    if (Tag < 0 || Tag >= FTabTags->Count())
        return;
    const QString GroupID = FTabTags->Strings(Tag);
    for (const TGroup2Tab &Group : FGroups)
        if (Group.GrpIdx == GroupID)
            return InnerTabChange(Group.PageCtl);
}

// The object is told to free its window before the reference is dropped, because others may hold
// the object through CurrentPlugIn(). A repeated call finds nothing to free.
void TfrmChartTabExplorer::ReleaseCurrent() {
    // The released wrapper frees its window.
    if (auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(FCurrentPlugIn))
        Panel->FreePanel();
    FCurrentPlugIn.reset();
    FCurrentItem = nullptr;
}

void TfrmChartTabExplorer::InnerTabChange(QTabWidget *PageCtl) {
    // Released before any check, so a page that hosts nothing does not keep the previous window
    // alive.
    ReleaseCurrent();
    QWidget *Sheet = PageCtl ? PageCtl->currentWidget() : nullptr;
    // A group that no loaded module fills hosts nothing.
    if (!Sheet || !FItems || !FManager)
        return;
    const int Index = Sheet->property(ExplorerItemProperty).toInt();
    if (Index < 0 || Index >= FItems->Items().Count())
        return;
    TZOLTPlugInItem *Item = FItems->FindItemByListIndex(Index);
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = FManager->CreateInstance(*Item);
    if (!Instance)
        return;
    // Stored before Prepare and Init: if one of them raises, the next ReleaseCurrent still finds
    // the object. FCurrentItem is set last and stays null until the object is fully set up.
    FCurrentPlugIn = Instance;
    if (auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Instance))
        Panel->Prepare(Sheet);
    if (auto Tab = TInterfacePtr<ICentralPlugInIntf>::Query(Instance)) {
        Tab->Init(FCentral);
        Tab->SetPatient(FPatient);
    }
    FCurrentItem = Item;
}

void TfrmChartTabExplorer::SetPatient(const PatientPassRec &Patient) {
    FPatient = Patient;
    if (auto Tab = TInterfacePtr<ICentralPlugInIntf>::Query(FCurrentPlugIn))
        Tab->SetPatient(FPatient);
}

bool TfrmChartTabExplorer::IsBusy() {
    auto Tab = TInterfacePtr<ICentralPlugInIntf>::Query(FCurrentPlugIn);
    return Tab && Tab->IsBusy();
}

// TCentralExplorerWrapper

TChartsTabWrapper::TChartsTabWrapper(TfrmZOLTForm *Form)
    : FTabForm(Form) {}

TChartsTabWrapper::~TChartsTabWrapper() {
    FreePanel();
}

void ChartsPlaceTabForm(QWidget *Form, QWidget *Parent) {
    if (!Form)
        return;
    // The parent owns it from now on; a form placed as a control fills its parent.
    if (TControl *Control = ControlOf(Form))
        Control->SetParent(Parent);
    else
        Form->setParent(Parent);
    if (Parent) {
        // A widget can have only one layout, so an existing one is reused.
        if (!Parent->layout())
            new QVBoxLayout(Parent);
        Parent->layout()->setContentsMargins(0, 0, 0, 0);
        Parent->layout()->addWidget(Form);
    }
    // Needed because QWidget::setParent hides the widget.
    Form->show();
}

void TChartsTabWrapper::Prepare(QWidget *Parent) {
    if (FTabForm)
        ChartsPlaceTabForm(FTabForm, Parent);
}

// Writes nothing without globals, login or log. For patient 42 the entry ends in ": 42".
void LogChartTabAccess(std::int32_t PatientID, const QString &Text) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->Login)
        if (TZOLTLogging *Log = Globals->Login->Log())
            Log->AddLogEntry(7, Globals->Login->UserName, PatientID,
                             Text + QStringLiteral(": ") + QString::number(PatientID));
}

// The QPointer turns null when the form dies, here or with its parent widget, so a second call
// deletes nothing.
void TChartsTabWrapper::FreePanel() {
    delete FTabForm.data();
}

// Form() casts without a check and relies on this constructor passing a TfrmChartTabExplorer.
TCentralExplorerWrapper::TCentralExplorerWrapper()
    : TChartsTabWrapper(TfrmZOLTForm::Create<TfrmChartTabExplorer>(nullptr)) {}

void TCentralExplorerWrapper::Init(ICentral *Central) {
    if (Form())
        Form()->SetCentral(Central);
}

void TCentralExplorerWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->SetPatient(Patient);
}

bool TCentralExplorerWrapper::IsBusy() {
    return Form() && Form()->IsBusy();
}

TZOLTPlugInFactoryProc CentralExplorerFactory() {
    return
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TCentralExplorerWrapper>()); };
}
