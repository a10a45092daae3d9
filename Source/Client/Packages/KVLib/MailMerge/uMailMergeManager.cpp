/*
 * Runs the window that finds mail merge templates and lets the user add, merge or export them. The
 * constructor builds the menu and toolbar, BuildWhere turns the search rows into a search object,
 * and UpdateFormInfo enables the actions according to the rows found. Merging goes through a
 * replaceable procedure held by MailMergeExecuteMerge, and exporting is handed to
 * TdatMailMergeData. Static registrars at the end make the form known under its data ID and in the
 * navigator.
 */
#include "uMailMergeManager.h"

#include "uMailMergeData.h"
#include "uMailMergeDataIncludeShared.h"
#include "uMailMergeEditor.h"
#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uRichViewEditSubform.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTMailMergeInclude.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmMailMergeManager, TfrmKelvaNameStatusManager)

namespace {
// The context string is the key under which translations are stored, so renaming it would detach
// the existing ones. A text without a translation comes back as the source text.
QString MMManText(const char *Source) {
    return QCoreApplication::translate("uMailMergeManager", Source);
}
} // namespace

// Returned by reference so that another unit can assign the procedure that runs a merge. Being a
// local static, it is built on the first call, which makes assignment during static initialisation
// possible whatever the order of the units. Until assigned it is empty, and ExecuteMerge tests for
// that.
TMailMergeExecuteProc &MailMergeExecuteMerge() {
    static TMailMergeExecuteProc Proc;
    return Proc;
}

TfrmMailMergeManager::TfrmMailMergeManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, MailMergeRecordKind()) {
    catStandard->SetCaption(MMManText(" Standard"));
    rowName->SetCaption(MMManText("Mail Merge Name"));

    mnuAdd = new QMenu(MMManText("&Add"), this);
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    itmAddMenu = mnuAdd->menuAction();
    itmAddMenu->setObjectName(QStringLiteral("itmAddMenu"));
    // Puts the menu directly before itmAdd in the bar. The bar may be absent, in which case the
    // menu exists but is not placed.
    if (barManage)
        barManage->insertAction(itmAdd, itmAddMenu);

    barImportExport = new QToolBar(MMManText("Import/Export"), this);
    barImportExport->setObjectName(QStringLiteral("barImportExport"));
    itmExecuteMerge = barImportExport->addAction(MMManText("Execute Merge"));
    itmExecuteMerge->setObjectName(QStringLiteral("itmExecuteMerge"));
    itmImport = barImportExport->addAction(MMManText("Import"));
    itmImport->setObjectName(QStringLiteral("itmImport"));
    itmExport = barImportExport->addAction(MMManText("Export"));
    itmExport->setObjectName(QStringLiteral("itmExport"));
    if (barManage && barManage->parentWidget())
        barImportExport->setParent(barManage->parentWidget());
    connect(itmExecuteMerge, &QAction::triggered, this,
            [this] { Guarded([this] { ExecuteMerge(); }); });
    connect(itmExport, &QAction::triggered, this,
            [this] { Guarded([this] { ExportTemplates(); }); });
    // No search has run yet, so there is no row to work on. UpdateFormInfo switches both actions
    // on once the dataset has rows.
    itmExecuteMerge->setEnabled(false);
    itmExport->setEnabled(false);
    BuildAddMenu();
}

TfrmMailMergeManager::~TfrmMailMergeManager() = default;

void TfrmMailMergeManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                      TDAWhereBuilder &WhereBuilder) {
    // Held in a member, not a local, because UseSearchCall receives only a raw pointer and the
    // object has to survive this method. Each call replaces the previous search.
    FSearch = std::make_unique<TMailMergeManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the name and status rows are ignored, even if they are filled in.
    if (!ShowAll) {
        FSearch->SetMailMergeName(rowName->Text());
        // The row's index is cast straight to the enum, so the order of the choices in the row
        // must match the order of the enum's values.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

// Does nothing because a new template needs a merge type and an object type, and those come from
// the submenu entries made in BuildAddMenu.
void TfrmMailMergeManager::Add() {}

bool TfrmMailMergeManager::Manage(QWidget *ParentForm) {
    // Multiple selection is what ExportTemplates relies on. The flag is or-ed in to keep the
    // grid's other options, and set before the base call so that it already applies when the form
    // is put to use.
    grdSearch->SetOptions(grdSearch->Options() | DBGridOption(TDBGridOption::gopMultiSelect));
    return TfrmKelvaNameStatusManager::Manage(ParentForm);
}

QString TfrmMailMergeManager::MailMergeName() const {
    TDataSet *Data = DataSource ? DataSource->DataSet() : nullptr;
    // The tests run from left to right, so IsEmpty is asked only of an open dataset. Without a
    // current row the result is an empty string.
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    return Data->FieldByName(QStringLiteral("MAILMERGENAME"))->AsString();
}

void TfrmMailMergeManager::UpdateFormInfo(bool Requery) {
    // The base class goes first because it may requery; the row test below has to see the new
    // result.
    TfrmKelvaNameStatusManager::UpdateFormInfo(Requery);
    TDataSet *Data = DataSource ? DataSource->DataSet() : nullptr;
    const bool HasRows = Data && Data->Active() && !Data->IsEmpty();
    if (itmExecuteMerge)
        itmExecuteMerge->setEnabled(HasRows);
    if (itmExport)
        itmExport->setEnabled(HasRows);
}

void TfrmMailMergeManager::BuildAddMenu() {
    // Clearing first lets the menu be rebuilt without doubled entries. If there is no plug-in
    // manager, it stays empty.
    mnuAdd->clear();
    TZOLTPlugInManager *Manager = ZOLTGlobals() ? ZOLTGlobals()->PlugInManager.get() : nullptr;
    if (!Manager)
        return;
    TZOLTPlugInGroupList ObjGroups(false);
    TZOLTPlugInItemList ObjTypes(false);
    Manager->LoadItems(QString::fromLatin1(ZOLTMailMergeTemplateObjectTypes), ObjGroups, ObjTypes);
    ObjTypes.SortByOrderID();
    TZOLTPlugInGroupList TypeGroups(false);
    TZOLTPlugInItemList MergeTypes(false);
    Manager->LoadItems(ZOLTMailMergeConsts().PlugInTypeIDs().MailMergeType, TypeGroups, MergeTypes);
    MergeTypes.SortByOrderID();
    // Makes one submenu per object type, with every merge type inside it: two object types and
    // three merge types give two submenus of three entries, six in all.
    for (int O = 0; O < ObjTypes.Count(); ++O) {
        const TZOLTPlugInItem *ObjType = ObjTypes.Items(O);
        QMenu *Sub = mnuAdd->addMenu(ObjType->Title);
        for (int T = 0; T < MergeTypes.Count(); ++T) {
            const TZOLTPlugInItem *MergeType = MergeTypes.Items(T);
            // Copied into plain integers because the lists and their items are local to this
            // method, while the lambda runs much later. An Index that is not a number becomes 0.
            const int ObjTypeID = ObjType->Index.toInt();
            const int MMTypeID = MergeType->Index.toInt();
            QAction *Entry = Sub->addAction(MergeType->Title);
            connect(Entry, &QAction::triggered, this, [this, MMTypeID, ObjTypeID] {
                Guarded([&] {
                    // The form closes only after this call returns, so an exception from it leaves
                    // the window open.
                    AddMailMergeMDI(MMTypeID, ObjTypeID, this);
                    if (!itmLeaveOpen || !itmLeaveOpen->isChecked())
                        close();
                });
            });
        }
    }
}

void TfrmMailMergeManager::ExecuteMerge() {
    TDataSet *Data = DataSource ? DataSource->DataSet() : nullptr;
    if (!Data || !Data->Active() || Data->IsEmpty())
        return;
    // Takes the current row only; further rows selected in the grid play no part in a merge.
    const QString ID = Data->FieldByName(QStringLiteral("MAILMERGEID"))->AsString();
    if (!MailMergeExecuteMerge()) {
        AppMsgBox(MMManText("Information"), MMManText("Information"),
                  MMManText("Running a mail merge is not available yet."), QString(), QString(),
                  TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), GetFormHandler());
        return;
    }
    MailMergeExecuteMerge()(ID, MailMergeName(), this);
}

QString TfrmMailMergeManager::PromptForExportFileName() {
    return QFileDialog::getSaveFileName(this, MMManText("Export"),
                                        QStringLiteral("MailMergeTemplates.xml"),
                                        MMManText("XML Files (*.xml);;All Files (*.*)"));
}

void TfrmMailMergeManager::ExportTemplates() {
    TDataSet *Data = DataSource ? DataSource->DataSet() : nullptr;
    if (!Data || !Data->Active() || Data->IsEmpty())
        return;
    TStringList IDs;
    Data->DisableControls();
    {
        // The guard re-enables the controls on leaving the block, also when a bookmark or field
        // access raises. Without it the grid would stay frozen.
        const auto Restore = qScopeGuard([&] { Data->EnableControls(); });
        const TBookmark Here = Data->GetBookmark();
        for (const TBookmark &Row : grdSearch->SelectedBookmarks()) {
            Data->GotoBookmark(Row);
            IDs.Add(Data->FieldByName(QStringLiteral("MAILMERGEID"))->AsString());
        }
        // With nothing selected the loop has not moved the cursor, so the current row is still the
        // user's and is exported alone.
        if (IDs.Count() == 0)
            IDs.Add(Data->FieldByName(QStringLiteral("MAILMERGEID"))->AsString());
        // Returns to the row the user was on, since walking the selection moved the dataset.
        Data->GotoBookmark(Here);
    }
    if (IDs.Count() == 0)
        return;
    const QString FileName = PromptForExportFileName();
    // An empty name means the dialog was cancelled; nothing has been written by then.
    if (FileName.isEmpty())
        return;
    TdatMailMergeData Exporter;
    // The message reports the number returned by the exporter, not the number of rows selected.
    const int Count = Exporter.ExportMailMergeTemplates(FileName, IDs);
    AppMsgBox(MMManText("Information"), MMManText("Information"),
              QString::number(Count) + MMManText(" mail merge templates successfully exported."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), GetFormHandler());
}

void ManageMailMergeMDI(QWidget *ParentForm) {
    // The application object is passed as owner, so the form outlives this function and is not
    // deleted here.
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmMailMergeManager>(&Application());
    Form->Manage(ParentForm);
}

namespace {
const TZOLTManagerRegistrar MailMergeManagerRegistrar(MailMergeDataIncludeShared::DataID(),
                                                      SearchExClassOf<TfrmMailMergeManager>());

// Offers the same form in two places, once in the common libraries group and once as a quick
// navigation item. The entries share one factory, which makes a new wrapper per call, but need
// different IDs to be told apart.
const TZOLTPlugInRegistrar MailMergeManagerItems([] {
    const auto Factory = [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmMailMergeManager>(), false, false));
    };
    AddReferenceNavigatorItem({"77075A7FF56E4E06831622F0A671CAB4",
                               ZOLTPlugInGroups::LibrariesCommon, "Mail Merge", 100,
                               MailMergeDataIncludeShared::DataID(), "MergeLarge"},
                              Factory);
    AddReferenceNavigatorItem({"6849A3EEC9404C03A5B4D573F6EB2D5F", nullptr, "Mail Merge", 0,
                               QString(), "", ZOLTPlugInItemTypes::QuickNav},
                              Factory);
});
} // namespace
