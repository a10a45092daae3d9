/*
 * Lets an administrator edit the list of plug-in modules to load. The constructor copies the
 * stored list into an in-memory dataset shown in a grid; Add and Remove change only that dataset,
 * and DoSave replaces the stored list with its contents. Names without a file in the program
 * folder are kept in FMissing, which the grid uses to draw them grey. The base class handles the
 * list and the controls, while TfrmConfigModules decides which files are core parts of the
 * application and may not be added.
 */
#include "uConfigModules.h"

#include "uMainItems.h"
#include "uPlugIn.h"

#include "uZOLTClientPersistedConfig.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTModuleList.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "KVComponentsReg.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {

QString ModulesTr(const char *Text) {
    return QCoreApplication::translate("uConfigModules", Text);
}

constexpr char LoadedModulesItemID[] = "3625AE633FEE45E4B02FAD35D8FA9CB7";

const TZOLTPlugInRegistrar LoadedModulesItem([] {
    AddMainPanelItem(AdministrationItemTypeID, LoadedModulesItemID, ModulesTr("Loaded Modules"), 0,
                     QStringLiteral("Configure - Loaded Modules"), true,
                     [] { return new TfrmConfigModules(nullptr); });
});

// The file a function of a loaded library lives in.
QString LibraryFileNameOf(void *Address) {
    // dladdr returns 0 when no loaded object contains the address, and the name may be null even
    // on success. Both give an empty string, which IsModuleAllowed skips. Otherwise the folder is
    // cut off: "/opt/app/libx.so" gives "libx.so".
    Dl_info Info{};
    if (::dladdr(Address, &Info) == 0 || !Info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(Info.dli_fname)).fileName();
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTConfigModules, TfrmZOLTConfigurePanel)

TfrmZOLTConfigModules::TfrmZOLTConfigModules(TComponent *AOwner, TZOLTModuleList *AModules,
                                             const QString &AProgramFolder)
    : TfrmZOLTConfigurePanel(AOwner)
    , FModules(AModules)
    , FProgramFolder(AProgramFolder) {
    SetCaption(ModulesTr("Loaded Modules"));
    if (FProgramFolder.isEmpty())
        FProgramFolder = QFileInfo(ZOLTLib::GetModuleFileName(nullptr)).absolutePath();
    // LoadModules joins folder and name directly, so the separator must be there: "/opt/app"
    // becomes "/opt/app/", and "a.kvp" is then looked up as "/opt/app/a.kvp".
    if (!FProgramFolder.endsWith(u'/'))
        FProgramFolder += u'/';

    // The working copy of the list. Leaving the panel without DoSave leaves the stored list as it
    // was.
    memModules = new TMemDataSet(this);
    memModules->SetName(QStringLiteral("memModules"));
    memModules->FieldDefs().Add(QStringLiteral("ModuleName"), TFieldType::ftString, 200);
    memModules->FieldDefs().Add(QStringLiteral("ModuleExists"), TFieldType::ftBoolean);
    memModules->CreateDataSet();
    dsrModules = new TDataSource(this);
    dsrModules->SetDataSet(memModules);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    tbrConfigurePlugins = new QToolBar(ModulesTr("Configure Plugins"), Client);
    tbrConfigurePlugins->setObjectName(QStringLiteral("tbrConfigurePlugins"));
    popModules = new QMenu(this);
    // Puts one and the same action into the toolbar and the context menu, so disabling Remove in
    // UpdateControls affects both. The toolbar and the menu must exist before the first call.
    auto NewAction = [this](const char *Name, const QString &Text) {
        auto *Action = new QAction(Text, this);
        Action->setObjectName(QLatin1String(Name));
        tbrConfigurePlugins->addAction(Action);
        popModules->addAction(Action);
        return Action;
    };
    bbnAdd = NewAction("bbnAdd", ModulesTr("Add"));
    bbnRemove = NewAction("bbnRemove", ModulesTr("Remove"));
    Layout->addWidget(tbrConfigurePlugins);

    grdModules = new TdxDBGrid(this);
    grdModules->setObjectName(QStringLiteral("grdModules"));
    grdModules->setParent(Client);
    grdModules->SetDataSource(dsrModules);
    // Rows are identified by module name, which is one reason AddModules refuses a name that is
    // already listed.
    grdModules->SetKeyFieldName(QStringLiteral("ModuleName"));
    grdModules->SetOption(TDBGridOption::gopEditing, false);
    grdModules->SetOption(TDBGridOption::gopColumnSorting, true);
    grdModules->CreateColumn(QStringLiteral("ModuleName"))
        ->SetCaption(ModulesTr("Module File Name"));
    TDBGridColumn *Exists = grdModules->CreateColumn(QStringLiteral("ModuleExists"));
    Exists->SetCaption(ModulesTr("Exists"));
    Exists->SetVisible(false);
    // A listed file that is not in the program folder stays listed, in grey.
    grdModules->OnCustomDrawCell = [this](TdxDBGrid *, TDBGridCellDraw &Cell) {
        // The match is on the cell's text, in upper case because LoadModules stores the names that
        // way: a missing "Foo.kvp" is held as "FOO.KVP".
        if (FMissing.contains(Cell.Text.toUpper()))
            Cell.FontColor = clGrayText;
    };
    grdModules->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position inside the grid, but popup expects screen coordinates.
    QObject::connect(grdModules, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint &At) { popModules->popup(grdModules->mapToGlobal(At)); });
    Layout->addWidget(grdModules, 1);
    lblNoModules =
        new QLabel(ModulesTr("There are currently no modules selected to load."), Client);
    lblNoModules->setObjectName(QStringLiteral("lblNoModules"));
    lblNoModules->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblNoModules, 1);
    lblRestart = new QLabel(
        ModulesTr("IMPORTANT!  Changes will not take effect until application is restarted."),
        Client);
    lblRestart->setObjectName(QStringLiteral("lblRestart"));
    lblRestart->setWordWrap(true);
    Layout->addWidget(lblRestart);

    QObject::connect(bbnAdd, &QAction::triggered, this,
                     [this] { Guarded([&] { bbnAddClick(); }); });
    QObject::connect(bbnRemove, &QAction::triggered, this,
                     [this] { Guarded([&] { bbnRemoveClick(); }); });

    // Must come last: it fills the dataset and then calls UpdateControls, which touches the label,
    // the grid and the Remove action.
    LoadModules();
}

TfrmZOLTConfigModules::~TfrmZOLTConfigModules() = default;

// A list passed to the constructor takes precedence over the one in the global configuration. Null
// means neither exists; LoadModules then shows an empty list and DoSave does nothing.
TZOLTModuleList *TfrmZOLTConfigModules::Modules() const {
    if (FModules)
        return FModules;
    if (ZOLTGlobals() && ZOLTGlobals()->PersistedConfig())
        return ZOLTGlobals()->PersistedConfig()->ModuleList();
    return nullptr;
}

// Reading the names moves the dataset's current row, so the position is bookmarked and restored,
// and the controls are detached meanwhile to keep the grid from following. The early return for an
// empty dataset means the bookmark always refers to a real row.
QStringList TfrmZOLTConfigModules::ModuleNames() const {
    QStringList Names;
    if (memModules->IsEmpty())
        return Names;
    memModules->DisableControls();
    const TBookmark Here = memModules->GetBookmark();
    for (memModules->First(); !memModules->Eof(); memModules->Next())
        Names << memModules->FieldByName(QStringLiteral("ModuleName"))->AsString();
    memModules->GotoBookmark(Here);
    memModules->EnableControls();
    return Names;
}

// Rebuilds the dataset and FMissing together, so the grey names match the rows. Changes not yet
// saved are lost when this is called. The rows keep the order of the stored list.
void TfrmZOLTConfigModules::LoadModules() {
    memModules->DisableControls();
    memModules->EmptyDataSet();
    FMissing.clear();
    if (TZOLTModuleList *Stored = Modules())
        for (int I = 0; I < Stored->Count(); ++I) {
            const QString Name = Stored->Strings(I);
            memModules->Append();
            memModules->FieldByName(QStringLiteral("ModuleName"))->SetAsString(Name);
            const bool Exists = QFileInfo::exists(FProgramFolder + Name);
            memModules->FieldByName(QStringLiteral("ModuleExists"))->SetAsBoolean(Exists);
            memModules->Post();
            if (!Exists)
                FMissing.insert(Name.toUpper());
        }
    memModules->First();
    memModules->EnableControls();
    UpdateControls();
}

// Handles each file separately: a refused one shows its message and the loop goes on with the
// next. Anything that is not an existing file, such as a folder, is skipped without a message.
void TfrmZOLTConfigModules::AddModules(const QStringList &Files) {
    for (const QString &File : Files) {
        const QFileInfo Info(File);
        if (!Info.isFile())
            continue;
        // Only the file name is kept, because the list is always read relative to the program
        // folder.
        const QString Name = Info.fileName();
        if (!IsModuleAllowed(Name.toUpper())) {
            Problem(ModulesTr("The module you selected is part of the core functionality of the "
                              "application and cannot be added to the module list."));
            continue;
        }
        // The names are read again for each file, so files of one selection are also compared with
        // each other. If "a.kvp" and "A.kvp" are chosen together, the first is added and the
        // second refused.
        if (ModuleNames().contains(Name, Qt::CaseInsensitive)) {
            Problem(ModulesTr("The module you selected is already in the list of modules to be "
                              "loaded.  Please select a different module."));
            continue;
        }
        memModules->Append();
        memModules->FieldByName(QStringLiteral("ModuleName"))->SetAsString(Name);
        memModules->FieldByName(QStringLiteral("ModuleExists"))->SetAsBoolean(true);
        memModules->Post();
    }
    UpdateControls();
}

// The grid and the label share one place in the layout, so exactly one of them is shown. It must
// run after each change to the number of rows.
void TfrmZOLTConfigModules::UpdateControls() {
    const bool Empty = memModules->IsEmpty();
    lblNoModules->setVisible(Empty);
    grdModules->setVisible(!Empty);
    bbnRemove->setEnabled(!Empty);
}

void TfrmZOLTConfigModules::bbnAddClick() {
    AddModules(SelectModuleFiles());
}

void TfrmZOLTConfigModules::bbnRemoveClick() {
    // Removes the current row from the list only; the module file stays on disk.
    if (!memModules->IsEmpty())
        memModules->Delete();
    UpdateControls();
}

// Refuses nothing at this level; TfrmConfigModules replaces it with the test for core files. The
// argument arrives in upper case.
bool TfrmZOLTConfigModules::IsModuleAllowed(const QString &) {
    return true;
}

QStringList TfrmZOLTConfigModules::SelectModuleFiles() {
    QFileDialog Dialog(this, QString(), FProgramFolder, ModulesTr("Module Files (*.kvp)"));
    Dialog.setFileMode(QFileDialog::ExistingFiles);
    // Cancelling gives an empty list, with which AddModules adds nothing and only refreshes the
    // controls.
    if (Dialog.exec() != QDialog::Accepted)
        return {};
    return Dialog.selectedFiles();
}

void TfrmZOLTConfigModules::Problem(const QString &Text) {
    AppMsgBox(ModulesTr("Problem"), ModulesTr("Problem"), Text, QString(), QString(),
              TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

void TfrmZOLTConfigModules::DoSave() {
    TZOLTModuleList *Stored = Modules();
    if (!Stored)
        return;
    // Collected before Clear, so an exception while reading the dataset leaves the stored list
    // untouched. After that the whole list is replaced, in the order of the rows.
    const QStringList Names = ModuleNames();
    Stored->Clear();
    for (const QString &Name : Names)
        Stored->Add(Name);
}

// ---------------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmConfigModules, TfrmZOLTConfigModules)

TfrmConfigModules::~TfrmConfigModules() = default;

// Names the running program, the shared plug-in library and the library that contains
// RegisterKVComponents. The last one is found through the function's address, so it stays right if
// that library's file is renamed.
QStringList TfrmConfigModules::CoreFileNames() {
    return {QFileInfo(ZOLTLib::GetModuleFileName(nullptr)).fileName(),
            QFileInfo(ZOLTPlugInLib::SharedLibFileName()).fileName(),
            LibraryFileNameOf(reinterpret_cast<void *>(&RegisterKVComponents))};
}

bool TfrmConfigModules::IsModuleAllowed(const QString &UpperFileName) {
    for (const QString &Core : CoreFileNames())
        if (!Core.isEmpty() && Core.compare(UpperFileName, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}
