/*
 * Shows the files of the loaded plug-ins with version, date and folder, together with the database
 * version of the connected server. A registrar object adds the menu item, whose action calls
 * OpenVersionInformation. That function gathers the file names from the plug-in manager and hands
 * them to the form's Open, which stores them, fills the in-memory table through LoadVersions and
 * only then shows the window. The base form works for whatever file list it is given; the derived
 * one adds no behaviour of its own.
 */
#include "uVersionInformation.h"

#include "uMain.h"
#include "uMainItems.h"
#include "uPlugIn.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTVersionLib.h"

#include "ZOLTServerAdminLib_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Gives the free functions and the form one shared translation context, so texts are looked up
// under "uVersionInformation" and not under a class name.
QString Tr(const char *Text) {
    return QCoreApplication::translate("uVersionInformation", Text);
}

constexpr char MainMenuAndToolbars[] = "AE87046BAD484F7A825A98326EA2EA4E";
constexpr char HelpGroupID[] = "3EE89E26120B4A04989957E3AD9708CD";
constexpr char VersionInformationItemID[] = "65B1B61DEBD14C72958D8CEC3604738C";

// Nothing calls this object by name: constructing it at namespace scope is what hands the lambda
// over for registration.
const TZOLTPlugInRegistrar VersionInformationItem([] {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = QLatin1String(MainMenuAndToolbars);
    Item->Index = QLatin1String(VersionInformationItemID);
    Item->GroupIndex = QLatin1String(HelpGroupID);
    Item->Title = Tr("Version Information");
    Item->OrderID = 902;
    Item->SeparatorBefore = true;
    // Item is moved away here, so its properties must all be set before this call.
    MainPlugIn()->AddPlugInItem(
        std::move(Item), MainActionFactory([](const QString &) { OpenVersionInformation(); }));
});

// The database administration service, only for the time of one question.
class TDatabaseAdminSvcClient : public TZOLTROSvcClientDataModule {
public:
    // No owner is passed, because the object is a local variable in DatabaseVersion and goes away
    // when that function returns.
    TDatabaseAdminSvcClient()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("ZOLTDatabaseAdminSvc")) {}
    TInterfacePtr<IZOLTDatabaseAdminSvc> Svc() const {
        return TZOLTROSvcClientDataModule::Svc<IZOLTDatabaseAdminSvc>();
    }
};

} // namespace

KV_DEFINE_CLASS(TfrmZOLTVersionInformation, TfrmZOLTChoice)

TfrmZOLTVersionInformation::TfrmZOLTVersionInformation(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(Tr("Version Information"));
    SetClientWidth(640);
    SetClientHeight(420);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));

    memFiles = new TMemDataSet(this);
    memFiles->SetName(QStringLiteral("memFiles"));
    memFiles->FieldDefs().Add(QStringLiteral("Filename"), TFieldType::ftString, 260);
    memFiles->FieldDefs().Add(QStringLiteral("Version"), TFieldType::ftString, 30);
    memFiles->FieldDefs().Add(QStringLiteral("Date"), TFieldType::ftDateTime);
    memFiles->FieldDefs().Add(QStringLiteral("Path"), TFieldType::ftString, 1024);
    // Creates the table from the definitions above, so a new field has to be added before this
    // call.
    memFiles->CreateDataSet();
    dsrFiles = new TDataSource(this);
    dsrFiles->SetDataSet(memFiles);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Database = new QGroupBox(Tr("  Database Version"), Client);
    auto *DatabaseRow = new QHBoxLayout(Database);
    lblDBVer = new QLabel(Tr("Main Database Version:"), Database);
    txtDBVer = new QLabel(Database);
    txtDBVer->setObjectName(QStringLiteral("txtDBVer"));
    DatabaseRow->addWidget(lblDBVer);
    DatabaseRow->addWidget(txtDBVer, 1);
    Layout->addWidget(Database);
    auto *FileBox = new QGroupBox(Tr("  File Versions"), Client);
    auto *FileLayout = new QVBoxLayout(FileBox);
    grdFiles = new TdxDBGrid(this);
    grdFiles->setObjectName(QStringLiteral("grdFiles"));
    grdFiles->setParent(FileBox);
    grdFiles->SetDataSource(dsrFiles);
    grdFiles->SetKeyFieldName(QStringLiteral("Filename"));
    // Each name serves twice, as the field to bind and, through Tr, as the caption. Renaming a
    // field in memFiles means changing it here and in LoadVersions too.
    for (const char *Field : {"Filename", "Version", "Date", "Path"})
        grdFiles->CreateColumn(QLatin1String(Field))->SetCaption(Tr(Field));
    FileLayout->addWidget(grdFiles);
    Layout->addWidget(FileBox, 1);
}

TfrmZOLTVersionInformation::~TfrmZOLTVersionInformation() = default;

void TfrmZOLTVersionInformation::Open(const QStringList &AFiles, QWidget *ParentForm) {
    // Must come before LoadVersions, which takes its list from this member and not from a
    // parameter.
    Files = AFiles;
    LoadVersions();
    if (ParentForm)
        Center(ParentForm);
    ClassFormShow();
}

// Returns an empty string when there are no globals or no connection, which LoadVersions turns
// into a readable text. With a connection the number is asked afresh on every call, and a failing
// call leaves as an exception.
QString TfrmZOLTVersionInformation::DatabaseVersion() {
    const TKelvaAppGlobals *G = KelvaAppGlobals();
    if (!G || !G->Connection())
        return QString();
    const TDatabaseAdminSvcClient Client;
    return QString::number(Client.Svc()->DBVersionGet());
}

void TfrmZOLTVersionInformation::LoadVersions() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    grdFiles->BeginUpdate();
    // The destructor ends the grid update and takes back the wait cursor on every way out,
    // including an exception from the database question below. Without it the grid would stay
    // locked and the cursor would keep waiting.
    struct TRestore {
        TdxDBGrid *Grid;
        ~TRestore() {
            Grid->EndUpdate();
            QGuiApplication::restoreOverrideCursor();
        }
    } Restore{grdFiles};
    // Clears the rows of an earlier load, so calling this again replaces the list and does not
    // append to it.
    memFiles->EmptyDataSet();
    for (const QString &File : Files) {
        const QFileInfo Info(File);
        memFiles->Append();
        memFiles->FieldByName(QStringLiteral("Filename"))->SetAsString(Info.fileName().toUpper());
        // A file that is not on disk still gets a row, with "N/A" as version and with date and
        // path left unset. A file lib/abc.dll that exists gives the name ABC.DLL and, as path, the
        // absolute folder without the file name.
        if (Info.exists()) {
            memFiles->FieldByName(QStringLiteral("Version"))
                ->SetAsString(ZOLTVersionLib::GetFileVersion(Info.absoluteFilePath()));
            memFiles->FieldByName(QStringLiteral("Date"))
                ->SetAsDateTime(QDateTimeToDateTime(Info.lastModified()));
            memFiles->FieldByName(QStringLiteral("Path"))->SetAsString(Info.absolutePath());
        } else {
            memFiles->FieldByName(QStringLiteral("Version"))->SetAsString(QStringLiteral("N/A"));
        }
        memFiles->Post();
    }
    // Appending leaves the cursor on the last row; this puts it back at the top of the list.
    memFiles->First();
    const QString Version = DatabaseVersion();
    txtDBVer->setText(Version.isEmpty() ? Tr("Not currently connected to a server") : Version);
}

KV_DEFINE_CLASS(TfrmVersionInformation, TfrmZOLTVersionInformation)

TfrmVersionInformation::TfrmVersionInformation(TComponent *AOwner)
    : TfrmZOLTVersionInformation(AOwner) {}

TfrmVersionInformation::~TfrmVersionInformation() = default;

// Gives an empty list while there are no globals or no plug-in manager; the window then opens with
// no file rows.
QStringList LoadedPlugInFiles() {
    QStringList Files;
    const TZOLTGlobals *G = ZOLTGlobals();
    if (!G || !G->PlugInManager)
        return Files;
    for (int I = 0; I < G->PlugInManager->PlugInCount(); ++I)
        Files << G->PlugInManager->PlugInItems(I)->PlugInFileName;
    return Files;
}

TfrmVersionInformation *OpenVersionInformation() {
    TKelvaAppGlobals *G = KelvaAppGlobals();
    // The handler comes from the globals when they exist, else null is passed. Open then centres
    // the form over the main window.
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmVersionInformation>(
        &Application(), G ? G->MainMenuFormHandler.get() : nullptr);
    Form->Open(LoadedPlugInFiles(), frmMain());
    return Form;
}
