/*
 * Runs a window around one patient, with two levels of tabs filled from plug-in groups and items,
 * and registers the ways to open it. At most one tab item's plug-in is current: ItemTabChange
 * releases the old one, creates the new one and gives it the patient. A patient change goes
 * through SetPatientID and reaches the current tab later, by a short timer and ChangesMade. Open
 * loads the tabs and picks one while FUpdating and the detached top handler keep signals quiet,
 * then starts the chosen tab once. A busy plug-in blocks tab changes and closing.
 */
#include "uCentral.h"

#include "uPatientEditor.h"
#include "uPatientManager.h"
#include "uPatientSvcClient.h"
#include "uPlugInItemLinkEditor.h"

#include "Common.Consts.Shared.h"
#include "uCommonNotificationsClientActions.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTNavItem.h"
#include "uZOLTPermissions.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmCentral, TfrmZOLTDBForm)

namespace {

QString CentralText(const char *Source) {
    return QCoreApplication::translate("uCentral", Source);
}

const QString CentralProductName = QStringLiteral("Kelvaro");
// Names the sheet property that holds an item's position in FPIItems. LoadPlugInItems writes it,
// and the methods that go from a tab back to its item read it.
const char *const CentralItemProperty = "CentralItemIndex";
const QString CentralPrintItem = QStringLiteral("itmPrint");
const QString CentralDefaultTabItem = QStringLiteral("DefaultTab");
// Superbill, a separator, folder and mailing labels.
const QString CentralDefaultPrint =
    QStringLiteral("AD588AC9779F4AE9A5DE979710834DF7\n\nBBF1CBBA1FA1496D9262304F97D9B3CF\n"
                   "B8E8B40901114AC28E413F3D23CE9470");

// The right the window asks for, and its caption.
QString TransactionsKey() {
    return QStringLiteral("Transactions");
}

// One value shared by all Central windows, 0 until a patient has been set. As a function-local
// static it is ready at its first use, whatever the order of static initialization.
std::int32_t &LastPatient() {
    static std::int32_t ID = 0;
    return ID;
}

QString CentralTitle() {
    return CentralProductName + QLatin1Char(' ') + CentralText("Central");
}

// Makes object names from titles: "Patient Chart" becomes "PatientChart".
QString CentralNoBlanks(QString Title) {
    return Title.remove(QLatin1Char(' '));
}

// Null when there are no globals or no plug-in manager; callers must test for it.
TZOLTPlugInManager *CentralPlugIns() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->PlugInManager.get() : nullptr;
}

// Searches the constants table from the enum value back to its ID. A value without a row gives an
// empty string.
QString CentralSexCode(TSex Sex) {
    const TSexConsts *Table = TZOLTConstsFactory<TCommonConsts>::Instance()->Sex;
    for (int i = 0; i < Table->Count(); ++i)
        if (const auto *Item = Table->GetItem(i); Item->Typed() == Sex)
            return Item->ID();
    return QString();
}

} // namespace

std::int32_t CentralLastPatientID() {
    return LastPatient();
}

TfrmCentral::TfrmCentral(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FFormHandler(std::make_unique<TZOLTFormHandler>()) {
    FFormHandler->SetMainForm(this);
    FFormHandler->SetName(QStringLiteral("Central"));
    SetCaption(CentralTitle());
    resize(900, 620);
    auto *Layout = new QVBoxLayout(this);
    auto *Bar = new QHBoxLayout;
    Layout->addLayout(Bar);
    Bar->addWidget(new QLabel(CentralText("Patient:"), this));
    auto Button = [&](const char *Name, const QString &Caption) {
        auto *B = new QPushButton(Caption, this);
        B->setObjectName(QLatin1String(Name));
        Bar->addWidget(B);
        return B;
    };
    btnPatient = Button("btnPatient", CentralText("< No Patient Selected >"));
    btnPatient->setMinimumWidth(260);
    btnAddPerson = Button("btnAddPerson", CentralText("Add Person"));
    btnEdit = Button("btnEdit", CentralText("Edit"));
    btnPrint = Button("btnPrint", CentralText("Print"));
    Bar->addStretch(1);
    btnClose = Button("btnClose", CentralText("Close"));
    connect(btnPatient, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            auto *Search = TfrmZOLTForm::CreateSimModal<TfrmPatientManager>(&Application(),
                                                                            FFormHandler.get());
            // The window passes itself to Select; a picked patient comes in through
            // ZOLTSearchSelectResult.
            OpenPatientWindow(Search,
                              [&] { return Search->Select(this, this, false, false, nullptr); });
        });
    });
    connect(btnAddPerson, &QPushButton::clicked, this,
            [this] { Guarded([&] { AddPatientMDI(this); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            if (FPatient.PatientID != 0)
                EditPatientMDI(FPatient.PatientID, this);
        });
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { Guarded([&] { Close(); }); });

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *MakeDefault = new QAction(CentralText("Make this tab the default"), pgcMain);
    pgcMain->addAction(MakeDefault);
    connect(MakeDefault, &QAction::triggered, this, [this] { Guarded([&] { MakeDefaultTab(); }); });
    Layout->addWidget(pgcMain, 1);

    auto *Status = new QHBoxLayout;
    Layout->addLayout(Status);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    Status->addWidget(lblStatus, 1);
    prgStatus = new QProgressBar(this);
    prgStatus->setVisible(false);
    Status->addWidget(prgStatus);

    tmrChange = new QTimer(this);
    // Starting a running timer begins its wait again, so several quick patient changes end in one
    // ChangesMade(true), 300 ms after the last of them.
    tmrChange->setSingleShot(true);
    tmrChange->setInterval(300);
    connect(tmrChange, &QTimer::timeout, this, [this] {
        Guarded([&] {
            tmrChange->stop();
            ChangesMade(true);
        });
    });

    // Both items are declared with their defaults here, so the later LookUp calls find them.
    // Settings can be absent, which is why each use tests FSettings first.
    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &List) {
        List.AddConfigItem(CentralPrintItem, CentralDefaultPrint);
        List.AddConfigItem(CentralDefaultTabItem, QString());
    });
    if (FSettings)
        FDefaultTab = FSettings->LookUp(CentralDefaultTabItem)->AsString();

    mnuPrint = new QMenu(btnPrint);
    btnPrint->setMenu(mnuPrint);
    if (CentralPlugIns()) {
        // The saved print list has its line breaks escaped, as SaveSettings wrote it, and they are
        // restored here. Without settings the built-in list is used as it is. The link gets its
        // patient values later, from SetPatientID.
        FPrintLink = TZOLTPlugInItemLink::Create<TPlugInItemLinkTBX>(
            static_cast<QWidget *>(mnuPrint), static_cast<TComponent *>(this),
            QString::fromLatin1(ZOLTPlugInItemTypes::Reports),
            FSettings ? ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(CentralPrintItem)->AsString())
                      : CentralDefaultPrint,
            QStringLiteral("PATIENTID"), TZOLTPlugInItemLinkExecuteEvent(), nullptr, false);
    }

    // The tab-notification consumers, for the window's life.
    if (TZOLTPlugInManager *Plugins = CentralPlugIns()) {
        TZOLTPlugInGroupList Groups{false};
        TZOLTPlugInItemList Items{false};
        Plugins->LoadItems(QString::fromLatin1(ZOLTPlugInItemTypes::CentralToolbarAlerts), Groups,
                           Items);
        // An item whose instance can't be created is skipped, so FNotifications holds no null
        // entries.
        for (int i = 0; i < Items.Count(); ++i)
            if (auto Instance = Plugins->CreateInstance(*Items.Items(i)))
                FNotifications.push_back(Instance);
    }
    // The empty window's texts; its tabs are told nothing before it opens.
    FUpdating = true;
    SetPatientID(0);
    FUpdating = false;
}

TfrmCentral::~TfrmCentral() {
    // The plug-in's panel is freed while its sheet still exists, since child widgets are destroyed
    // only after this body ends. Saving is guarded because an exception must not leave a
    // destructor.
    ReleaseCurrent();
    FNotifications.clear();
    Guarded([&] { SaveSettings(); });
}

void TfrmCentral::SaveSettings() {
    if (!FSettings)
        return;
    // The print list is written back only if the user changed it, so an untouched one isn't
    // rewritten.
    if (FPrintLink && FPrintLink->Modified)
        FSettings->LookUp(CentralPrintItem)
            ->SetAsString(ZOLTLib::EscapeLineBreaks(FPrintLink->GetIndexList()));
    FSettings->LookUp(CentralDefaultTabItem)->SetAsString(FDefaultTab);
    // Sent only when an item changed; the store keeps each item on one line.
    FSettings->WriteConfigToStorage();
}

void TfrmCentral::Open(std::int32_t APatientID, int ATab, QWidget *ParentForm) {
    // Checked before anything is loaded: without the right, no patient is read and no tab is
    // built.
    if (!ZOLTCheckPermission(FormClassName(this), TransactionsKey(),
                             TZOLTPermissionFlag::perView, false)) {
        Close();
        return;
    }
    Center(ParentForm);
    // While this is set, the three steps below only set up state. No timer starts, the top handler
    // stays detached and FindTabByPlugInIndex creates no plug-in; ChangesMade(false) then does
    // that once for the final tab.
    FUpdating = true;
    try {
        SetPatientID(APatientID);
        LoadPlugInItems();
        QString ID;
        // -1 asks for the user's default tab. A number outside -1 to 2, such as 7, leaves ID
        // empty; no tab is then searched for and the current one stays.
        switch (ATab) {
        case -1:
            ID = FDefaultTab;
            break;
        case 0:
            ID = QLatin1String(CentralTabItems::Transactions);
            break;
        case 1:
            ID = QLatin1String(CentralTabItems::Appointments);
            break;
        case 2:
            ID = QLatin1String(CentralTabItems::Summary);
            break;
        default:
            break;
        }
        FindTabByPlugInIndex(ID);
    } catch (...) {
        // If the flag stayed set after a failure, later patient changes would no longer start the
        // timer.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    // LoadPlugInItems and FindTabByPlugInIndex left the handler off because FUpdating was set, so
    // it is attached here, after the tabs have settled.
    AttachTopHandler(true);
    ChangesMade(false);
    ClassFormShow();
}

void TfrmCentral::UpdateStatus(const QString &Text, int Position) {
    lblStatus->setText(Text);
    prgStatus->setValue(Position);
    prgStatus->setVisible(Position > 0);
    // Lets the label and bar repaint during long work. Other waiting events run too, user input
    // included, so the window's state may differ once this returns. A position of 0 hides the bar.
    QCoreApplication::processEvents();
}

void TfrmCentral::SetPatientID(std::int32_t ID) {
    // Clearing the window with 0 keeps the previous value, so the last patient can still be
    // reopened.
    if (ID > 0)
        LastPatient() = ID;
    // Starts from an empty record so that no name, sex or birth date of the former patient
    // remains.
    FPatient = PatientPassRec();
    FPatient.PatientID = ID;
    QString Shown = CentralText("< No Patient Selected >");
    if (ID != 0) {
        std::unique_ptr<TPatientNameMinDemo> Name;
        {
            // The client lives only in this block and is gone before a message box can keep the
            // method waiting. The result outlives it through Name.
            TPatientSvcClient Client;
            Name = Client.PatientSvc->GetPatientNameMinDemo(ID);
        }
        // A locked patient is treated like one that was not found: the record is emptied again and
        // the window shows no patient.
        if (Name && !Name->MinDemo()->Locked()) {
            const TPatientSubStructName *N = Name->Name();
            FPatient.PatientName =
                ZOLTLib::BuildName(N->First(), N->Middle(), N->Last(), N->GoBy());
            Shown = QString::number(ID) + QStringLiteral(" - ") + FPatient.PatientName;
            FPatient.RespPatientID = Name->MinDemo()->ResponsiblePatientID();
            FPatient.Sex = CentralSexCode(Name->MinDemo()->Sex());
            if (!Name->MinDemo()->BirthDate()->IsNull())
                FPatient.BirthDate = Name->MinDemo()->BirthDate()->Value();
            // Keeps the reports in the print menu on the patient now shown.
            if (FPrintLink) {
                FPrintLink->CustomStrData.SetValues(QStringLiteral("PATIENTID"),
                                                    QString::number(ID));
                FPrintLink->CustomStrData.SetValues(QStringLiteral("PATIENTNAME"),
                                                    FPatient.PatientName);
            }
        } else {
            FPatient = PatientPassRec();
            AppMsgBox(CentralText("Error"), CentralText("Error"),
                      CentralText("The patient you selected was either not found or the patient is "
                                  "locked and cannot be viewed without first being unlocked."),
                      QString(), QString(), TZOLTMessageBoxKind::fkError,
                      TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), FFormHandler.get());
        }
    }
    btnPatient->setText(Shown);
    SetCaption(CentralTitle() + QStringLiteral(" - ") + Shown);
    const bool Has = FPatient.PatientID != 0;
    btnEdit->setEnabled(Has);
    btnPrint->setEnabled(Has);
    pgcMain->setVisible(Has);
    // The current tab isn't told here but when the timer fires. Open leaves the timer alone and
    // starts the tab itself.
    if (!FUpdating)
        tmrChange->start();
}

void TfrmCentral::CentralRefresh() {
    // Reads the same patient again. If the record has since been locked or removed, the window
    // falls back to no patient.
    SetPatientID(FPatient.PatientID);
}

void TfrmCentral::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool, TZOLTSearchCancel &) {
    SetPatientID(ID.AsInteger());
}

void TfrmCentral::AttachTopHandler(bool Attach) {
    // Makes repeated calls harmless; a second connect would run TopTabChanged twice for each
    // change.
    if (Attach == FTopAttached)
        return;
    FTopAttached = Attach;
    if (Attach)
        connect(pgcMain, &QTabWidget::currentChanged, this, &TfrmCentral::TopTabChanged);
    else
        disconnect(pgcMain, &QTabWidget::currentChanged, this, &TfrmCentral::TopTabChanged);
}

void TfrmCentral::TopTabChanged() {
    Guarded([&] {
        // A busy tab keeps its group: the click, key or wheel that moved it is undone.
        if (IsBusy()) {
            // The signal comes after the tab has moved, so the move is reversed. The held group is
            // found from the running item, not from the visible tab. Signals are blocked so that
            // moving back doesn't call this handler again.
            if (const TGroup2Tab *Held = CurrentGroup();
                Held && pgcMain->currentWidget() != Held->GrpTabSheet) {
                const QSignalBlocker Quiet(pgcMain);
                pgcMain->setCurrentWidget(Held->GrpTabSheet);
            }
            return;
        }
        ChangesMade(false);
    });
}

void TfrmCentral::Notify(bool Focused, QWidget *Tab, const QString &GrpIdx) {
    // Consumers that don't offer the tab interface are passed over. Focused chooses between the
    // focus call and the creation call.
    for (const auto &Consumer : FNotifications)
        if (auto Tabs = TInterfacePtr<ICentralTabNotification>::Query(Consumer)) {
            if (Focused)
                Tabs->TabFocused(Tab, GrpIdx, FPatient.PatientID);
            else
                Tabs->TabCreated(Tab, GrpIdx, FPatient.PatientID);
        }
}

void TfrmCentral::LoadPlugInItems() {
    // The first page added to an empty tab widget becomes current and emits currentChanged, which
    // must not start a plug-in while tabs are being built.
    AttachTopHandler(false);
    TZOLTPlugInManager *Plugins = CentralPlugIns();
    if (!Plugins)
        return;
    Plugins->LoadItems(QString::fromLatin1(ZOLTPlugInItemTypes::CentralTabs), FPIGroups, FPIItems);
    for (int g = 0; g < FPIGroups.Count(); ++g) {
        const TZOLTPlugInGroup *Group = FPIGroups.Items(g);
        // A group that already has a tab keeps it.
        if (std::any_of(FGroups.begin(), FGroups.end(),
                        [&](const TGroup2Tab &T) { return T.GrpIdx == Group->GroupIndex; }))
            continue;
        // A group whose module is not loaded has nothing to open: an empty page would stand
        // first, where the patient's chart should.
        bool HasItems = false;
        for (int i = 0; i < FPIItems.Count() && !HasItems; ++i)
            HasItems = FPIItems.Items(i)->GroupIndex == Group->GroupIndex;
        if (!HasItems)
            continue;
        // It has no parent until addTab takes it, so the catch block has to delete it if a step
        // fails. The FGroups entry is removed first, or it would point to a deleted widget.
        auto *Tab = new QWidget;
        Tab->setObjectName(QStringLiteral("tab") + CentralNoBlanks(Group->GroupTitle));
        try {
            auto *Nested = new QTabWidget(Tab);
            Nested->setObjectName(QStringLiteral("pge") + CentralNoBlanks(Group->GroupTitle));
            Nested->setTabPosition(QTabWidget::West);
            auto *Fill = new QVBoxLayout(Tab);
            Fill->setContentsMargins(0, 0, 0, 0);
            Fill->addWidget(Nested);
            pgcMain->addTab(Tab, Group->GroupTitle);
            FGroups.push_back({Group->GroupIndex, Nested, Tab});
            Notify(false, Tab, Group->GroupIndex);
        } catch (...) {
            // A half-built group tab goes.
            if (!FGroups.empty() && FGroups.back().GrpTabSheet == Tab)
                FGroups.pop_back();
            delete Tab;
            throw;
        }
    }
    for (int i = 0; i < FPIItems.Count(); ++i) {
        const TZOLTPlugInItem *Item = FPIItems.Items(i);
        const auto Group = std::find_if(FGroups.begin(), FGroups.end(), [&](const TGroup2Tab &T) {
            return T.GrpIdx == Item->GroupIndex;
        });
        // Items whose group got no tab are left out.
        if (Group == FGroups.end())
            continue;
        auto *Sheet = new QWidget;
        Sheet->setObjectName(QStringLiteral("tab") + CentralNoBlanks(Item->Title));
        // The position i is valid only as long as FPIItems keeps its order.
        Sheet->setProperty(CentralItemProperty, i);
        const int At = Group->PageCtl->addTab(Sheet, Item->Title);
        if (Item->Bitmap && !Item->Bitmap->isNull())
            Group->PageCtl->setTabIcon(At, QIcon(QPixmap::fromImage(*Item->Bitmap)));
    }
    for (const TGroup2Tab &Group : FGroups) {
        // A group with a single page needs no inner tabs: with one page the bar is hidden, with
        // two it shows.
        Group.PageCtl->tabBar()->setVisible(Group.PageCtl->count() > 1);
        QTabWidget *PageCtl = Group.PageCtl;
        // Drops the connection of an earlier call, which would otherwise handle each change twice.
        // Connecting after the pages are in also keeps addTab from triggering ItemTabChange.
        disconnect(PageCtl, &QTabWidget::currentChanged, this, nullptr);
        // PageCtl is captured by value because the loop variable is gone when the signal arrives.
        connect(PageCtl, &QTabWidget::currentChanged, this, [this, PageCtl] {
            Guarded([&] {
                // Nor does a busy tab give way to its neighbour.
                if (IsBusy()) {
                    HoldCurrentItemTab(PageCtl);
                    return;
                }
                ItemTabChange(PageCtl);
            });
        });
    }
    AttachTopHandler(!FUpdating);
}

void TfrmCentral::ReleaseCurrent() {
    // The panel is freed through the plug-in before the last use of the reference here. Afterwards
    // IsBusy is false and CurrentGroup is null. Calling this with nothing current does nothing.
    if (auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(FCurrPlugIn))
        Panel->FreePanel();
    FCurrPlugIn.reset();
    FCurrPlugInItem = nullptr;
}

void TfrmCentral::ItemTabChange(QTabWidget *PageCtl) {
    // The old plug-in goes first, also when the new sheet turns out to have nothing to create.
    ReleaseCurrent();
    QWidget *Sheet = PageCtl ? PageCtl->currentWidget() : nullptr;
    TZOLTPlugInManager *Plugins = CentralPlugIns();
    if (!Sheet || !Plugins)
        return;
    const int Index = Sheet->property(CentralItemProperty).toInt();
    if (Index < 0 || Index >= FPIItems.Count())
        return;
    const TZOLTPlugInItem *Item = FPIItems.Items(Index);
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = Plugins->CreateInstance(*Item);
    if (!Instance)
        return;
    // Stored before Prepare and Init run, so if one of them throws, the next ReleaseCurrent still
    // frees the panel. The order below is fixed: the panel is prepared on its sheet, then Init
    // gets the window, then SetPatient the patient.
    FCurrPlugIn = Instance;
    FCurrPlugInItem = Item;
    if (auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Instance))
        Panel->Prepare(Sheet);
    // A tab without the Central interface is a plain page.
    if (auto Tab = TInterfacePtr<ICentralPlugInIntf>::Query(Instance)) {
        Tab->Init(this);
        Tab->SetPatient(FPatient);
    }
}

// Moves the inner tabs back to the page of the running item, which is recognized by its pointer
// into FPIItems. Blocking signals keeps the move from starting ItemTabChange.
void TfrmCentral::HoldCurrentItemTab(QTabWidget *PageCtl) {
    for (int t = 0; t < PageCtl->count(); ++t) {
        const int Index = PageCtl->widget(t)->property(CentralItemProperty).toInt();
        if (Index >= 0 && Index < FPIItems.Count() && FPIItems.Items(Index) == FCurrPlugInItem &&
            PageCtl->currentIndex() != t) {
            const QSignalBlocker Quiet(PageCtl);
            PageCtl->setCurrentIndex(t);
        }
    }
}

// Gives the group of the running plug-in, while ActiveGroup gives the group of the visible tab.
// The two differ just after a click on another group. The pointer leads into FGroups and must not
// be kept once that vector changes.
const TGroup2Tab *TfrmCentral::CurrentGroup() const {
    if (!FCurrPlugInItem)
        return nullptr;
    for (const TGroup2Tab &Group : FGroups)
        if (Group.GrpIdx == FCurrPlugInItem->GroupIndex)
            return &Group;
    return nullptr;
}

const TGroup2Tab *TfrmCentral::ActiveGroup() const {
    QWidget *Active = pgcMain->currentWidget();
    for (const TGroup2Tab &Group : FGroups)
        if (Group.GrpTabSheet == Active)
            return &Group;
    return nullptr;
}

// With NotifyOnly the tab stays and only the patient is new, so the running plug-in is kept and
// given the new record. Otherwise the tab has changed, and the plug-in is released and created
// anew for the visible page.
void TfrmCentral::ChangesMade(bool NotifyOnly) {
    lblStatus->clear();
    const TGroup2Tab *Group = ActiveGroup();
    if (!Group)
        return;
    if (NotifyOnly) {
        Notify(true, Group->GrpTabSheet, Group->GrpIdx);
        if (auto Tab = TInterfacePtr<ICentralPlugInIntf>::Query(FCurrPlugIn))
            Tab->SetPatient(FPatient);
        return;
    }
    // Released before Notify, so consumers hear of the new tab when the old plug-in is gone. The
    // second release inside ItemTabChange then finds nothing to do.
    ReleaseCurrent();
    Notify(true, Group->GrpTabSheet, Group->GrpIdx);
    ItemTabChange(Group->PageCtl);
}

// Looks for the page whose plug-in item has this ID, selects its group and page, and tells whether
// it was found. An empty ID counts as not found.
bool TfrmCentral::FindTabByPlugInIndex(const QString &ID) {
    AttachTopHandler(false);
    bool Found = false;
    if (!ID.isEmpty()) {
        for (const TGroup2Tab &Group : FGroups) {
            for (int t = 0; t < Group.PageCtl->count() && !Found; ++t) {
                QWidget *Sheet = Group.PageCtl->widget(t);
                const int Index = Sheet->property(CentralItemProperty).toInt();
                if (Index < 0 || Index >= FPIItems.Count() || FPIItems.Items(Index)->Index != ID)
                    continue;
                Found = true;
                pgcMain->setCurrentWidget(Group.GrpTabSheet);
                if (Group.PageCtl->currentIndex() != t) {
                    // The page's plug-in is started by the explicit call below; an unblocked
                    // signal would start it a second time.
                    const QSignalBlocker Quiet(Group.PageCtl);
                    Group.PageCtl->setCurrentIndex(t);
                }
                if (!FUpdating)
                    ItemTabChange(Group.PageCtl);
            }
            if (Found)
                break;
        }
    }
    AttachTopHandler(!FUpdating);
    // Outside Open, a failed search starts the visible tab again, so the window isn't left without
    // a running plug-in.
    if (!FUpdating && !Found)
        ChangesMade(false);
    return Found;
}

void TfrmCentral::MakeDefaultTab() {
    // Only remembered here; SaveSettings writes it out when the window is destroyed.
    if (FCurrPlugInItem)
        FDefaultTab = FCurrPlugInItem->Index;
}

bool TfrmCentral::IsBusy() const {
    // Without a running plug-in, or with one that lacks the Central interface, the window is never
    // busy.
    auto Tab = TInterfacePtr<ICentralPlugInIntf>::Query(FCurrPlugIn);
    return Tab && Tab->IsBusy();
}

bool TfrmCentral::CloseQuery() {
    // A busy window refuses at once, before the base class is asked.
    return !IsBusy() && TfrmZOLTDBForm::CloseQuery();
}

void TfrmCentral::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                              TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Param1 is compared as a patient ID, so messages about other patients are ignored, and an
    // empty window reacts to none.
    if (FPatient.PatientID == 0 || std::int32_t(Param1) != FPatient.PatientID)
        return;
    if (Msg == 3)
        CentralRefresh();
    else if (Msg == 44)
        SetPatientID(0);
}

void TfrmCentral::keyPressEvent(QKeyEvent *Event) {
    Guarded([&] {
        // Escape is used up here even when a busy tab prevents closing, and is never passed to the
        // plug-in.
        if (Event->key() == Qt::Key_Escape) {
            Event->accept();
            if (!IsBusy())
                Close();
            return;
        }
        if (auto Tab = TInterfacePtr<ICentralPlugInIntf>::Query(FCurrPlugIn)) {
            int Key = Event->key();
            Tab->CentralKeyDown(this, Key, Event->modifiers());
            // The plug-in may change Key and sets it to 0 to say it handled the press; any other
            // value goes on to the base class.
            if (Key == 0) {
                Event->accept();
                return;
            }
        }
        TfrmZOLTDBForm::keyPressEvent(Event);
    });
}

void TfrmCentral::changeEvent(QEvent *Event) {
    TfrmZOLTDBForm::changeEvent(Event);
    // A busy tab holds its group tab.
    if (Event->type() == QEvent::EnabledChange)
        pgcMain->setEnabled(isEnabled());
}

// -- opening

void OpenCentralToTab(std::int32_t APatientID, int ATab, QWidget *ParentForm) {
    // Tries an open window with this patient, then any other Central window the user agrees to
    // reuse, and only then creates one. ATab and ParentForm matter only for a new window; a reused
    // one keeps its tab. Taken carries the outcome out of the callbacks.
    bool Taken = false;
    const QString ClassName = KVClassDetail::ClassNameOf(typeid(TfrmCentral));
    // A window showing the patient wins before any other is asked.
    GetExistingWindow(ClassName, [&](TForm *Form, bool &Cancel, bool &Result) {
        auto *Central = dynamic_cast<TfrmCentral *>(Form);
        if (Central && Central->GetPatientID() == APatientID) {
            BringToFrontExistingWindow(Form);
            Taken = Cancel = Result = true;
        }
    });
    if (Taken)
        return;
    GetExistingWindow(ClassName, [&](TForm *Form, bool &Cancel, bool &Result) {
        auto *Central = dynamic_cast<TfrmCentral *>(Form);
        if (!Central)
            return;
        const QString Question =
            CentralText("A window of %1 Central is already open, but to a different "
                        "patient.")
                .arg(CentralProductName) +
            QStringLiteral("\r\r") +
            CentralText("Click Yes to use the %1 Central window that is already open.")
                .arg(CentralProductName) +
            QStringLiteral("\r") +
            CentralText("Click No to open a new %1 Central window.").arg(CentralProductName);
        // Answering No leaves all three flags untouched, so a new window follows unless another
        // open one is accepted.
        if (AppMsgBox(CentralText("Question"), CentralText("Question"), Question, QString(),
                      QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                      nullptr) == TZOLTMessageBoxResult::frYes) {
            BringToFrontExistingWindow(Form);
            // FUpdating is off in an open window, so this starts the timer and the running tab
            // gets the new patient shortly after.
            Central->SetPatientID(APatientID);
            Taken = Cancel = Result = true;
        }
    });
    if (Taken)
        return;
    auto *Central = TfrmZOLTForm::CreateMDISizeable<TfrmCentral>(&Application());
    Central->Open(APatientID, ATab, ParentForm);
}

void OpenCentral(std::int32_t APatientID, QWidget *ParentForm) {
    OpenCentralToTab(APatientID, -1, ParentForm);
}

// -- registrations

namespace {

class TCentralWrapper : public TZOLTInterfacedObject,
                        public IZOLTPlugInItemIntf,
                        public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    // The argument is ignored; patient 0 opens the window with no patient selected.
    void Execute(const QString &) override { OpenCentral(0, nullptr); }
};

class TCentralLastPatientWrapper : public TZOLTInterfacedObject,
                                   public IZOLTPlugInItemIntf,
                                   public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    // The ID is read at the moment of the click. Before any patient has been set it is 0, which
    // does the same as the plain entry.
    void Execute(const QString &) override { OpenCentral(LastPatient(), nullptr); }
};

class TCentralNavItem : public TZOLTNavItem {
public:
    static ZOLTNavItemInfo GetInfo() {
        ZOLTNavItemInfo Info;
        Info.ID = QStringLiteral("7BBAEDC8-94A1-4C13-8C5B-0207199F52C4");
        Info.Title = CentralText("Central");
        Info.Group = CentralText("Management");
        Info.Description =
            CentralText("Central area to manage patient chart, billing, and scheduling.");
        Info.ImagesResName = QStringLiteral("CentralLarge");
        return Info;
    }
    static void Execute() { OpenCentral(0, nullptr); }
};

// A namespace-scope object, so the registration happens when the library is loaded.
const TZOLTNavItemRegistrar CentralNavItem(ZOLTNavItemClassOf<TCentralNavItem>());

// Fills the fields the entries share and registers the item with a factory that makes a new
// Wrapper for each request. Fields special to one entry must be set before the call, because Item
// is moved away. A missing image leaves Bitmap null.
template <class Wrapper>
void AddCentralItem(std::unique_ptr<TZOLTPlugInItem> Item, const char *Type, const char *Index,
                    const QString &Title, const char *Bitmap) {
    Item->ItemTypeID = QString::fromLatin1(Type);
    Item->Index = QLatin1String(Index);
    Item->Title = Title;
    if (const QImage Image = ZOLTResImage(QLatin1String(Bitmap)); !Image.isNull())
        Item->Bitmap = std::make_unique<QImage>(Image);
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<Wrapper>());
    });
}

const TZOLTPlugInRegistrar CentralItems([] {
    namespace T = ZOLTPlugInItemTypes;
    auto Navigator = std::make_unique<TZOLTPlugInItem>();
    Navigator->GroupIndex = QStringLiteral("00E60E5BBDA342838FF0AACBEFD14582");
    AddCentralItem<TCentralWrapper>(std::move(Navigator), T::MainNavigator,
                                    "CD99170B9D09459990283FB4A684BC42", CentralTitle(),
                                    "CentralLarge");
    // The toolbar entry needs the derived type for its order and separator, and is passed on as
    // the base type.
    auto Toolbar = std::make_unique<TZOLTPlugInItemToolbar>();
    Toolbar->GroupIndex = QStringLiteral("52385A19ACBF42D7A0999B15D82D6699");
    Toolbar->OrderID = 10;
    Toolbar->SeparatorBefore = true;
    AddCentralItem<TCentralWrapper>(std::move(Toolbar), T::MainMenuToolbar,
                                    "377FB0BA53BB4CCCA6FF7195E13AB884", CentralTitle(),
                                    "CentralSmall");
    AddCentralItem<TCentralWrapper>(std::make_unique<TZOLTPlugInItem>(), T::QuickNav,
                                    "B0646A83E6B54490A992DB4D90F0EADC", CentralTitle(),
                                    "CentralSmall");
    AddCentralItem<TCentralLastPatientWrapper>(
        std::make_unique<TZOLTPlugInItem>(), T::QuickNav, "432DE2FF40F94BBE80F6CFB4E01F3C97",
        CentralText("Open Central to Last Patient"), "CentralSmall");
});

// Other units open the window through the notifications' seam while this one is loaded.
class TCentralWindowsRegistrar {
public:
    TCentralWindowsRegistrar() {
        CommonNotificationsPatientWindows().OpenCentral = [](int PatientID) {
            OpenCentral(PatientID, nullptr);
        };
    }
    // Cleared on unload, so no caller can reach a function whose code is gone.
    ~TCentralWindowsRegistrar() { CommonNotificationsPatientWindows().OpenCentral = nullptr; }
};

const TCentralWindowsRegistrar CentralWindowsRegistrar;

// The window checks the billing module's right "Transactions" (view, add, edit, delete). Until
// that module is loaded to register it, the library gives the key with the module's caption and
// value, so that the window opens for whoever holds it. The module's permissions item puts its
// own entry into the login's list ahead of the master list's, so its entry is the one asked.
class TTransactionsPermissionRegistrar {
public:
    TTransactionsPermissionRegistrar()
        : FAdded(!ZOLTPermissionsMasterList()->LookUp(TransactionsKey())) {
        // The right is added only if nobody has registered the key yet. FAdded remembers this, so
        // the destructor doesn't remove an entry that belongs to another module.
        if (FAdded)
            ZOLTPermissionsMasterList()->AddPermissionModify(TransactionsKey(), TransactionsKey());
    }
    ~TTransactionsPermissionRegistrar() {
        if (FAdded)
            ZOLTPermissionsMasterList()->RemovePermission(TransactionsKey());
    }

private:
    const bool FAdded;
};

const TTransactionsPermissionRegistrar TransactionsPermissionRegistrar;

} // namespace
