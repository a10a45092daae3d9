/*
 * Adds two "Administration" items to the plug-in list and opens the window behind them. Each item
 * carries an opener function; when the item is run, a wrapper object made by the item's factory
 * calls that opener. The main menu item reuses an open window or creates an MDI one, while the
 * logged-out item creates an application-modal one.
 */
#include "uAdministration.h"

#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"

#include "UI/Forms.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uAdministration", Text);
}

constexpr char MainGroupID[] = "52385A19ACBF42D7A0999B15D82D6699";
constexpr char MainMenuAndToolbars[] = "AE87046BAD484F7A825A98326EA2EA4E";
constexpr char LoggedOutToolbarLinks[] = "C8975F27647B476C963D543B1CE9E2AA";

// Runs its window's opener.
class TMainGroupItemWrapper : public TZOLTInterfacedObject,
                              public IZOLTPlugInItemExecuteIntf,
                              public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)
public:
    explicit TMainGroupItemWrapper(std::function<void()> Open)
        : FOpen(std::move(Open)) {}
    void Execute(const QString &) override { FOpen(); }

private:
    std::function<void()> FOpen;
};

// The two items share title, group and picture but need different IDs, since each is an entry of
// its own with its own opener.
const TZOLTPlugInRegistrar AdministrationItems([] {
    AddMainGroupItem(MainMenuAndToolbars, "5283FD79070744AAA08E6003554AECF3",
                     Tr("Administration"), [] { OpenAdministrationMain(nullptr, QString()); });
    AddMainGroupItem(LoggedOutToolbarLinks, "5DF82ADE19184A329AF7FD95BC8BF49D",
                     Tr("Administration"), [] { OpenAdministrationLocal(nullptr); });
});

} // namespace

void AddMainGroupItem(const char *ItemTypeID, const char *ItemID, const QString &Title,
                      std::function<void()> Open) {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = QLatin1String(ItemTypeID);
    Item->Index = QLatin1String(ItemID);
    Item->GroupIndex = QLatin1String(MainGroupID);
    Item->Title = Title;
    Item->OrderID = 0;
    const QImage Image = ZOLTResImage(QStringLiteral("ConfigureSmall"));
    // Without the picture the item is still added, only with no bitmap.
    if (!Image.isNull())
        Item->Bitmap = std::make_unique<QImage>(Image);
    // The factory keeps Open and copies it into each wrapper, so it can be called repeatedly.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [Open = std::move(Open)] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TMainGroupItemWrapper>(Open));
    });
}

KV_DEFINE_CLASS(TfrmAdministration, TfrmZOLTConfigure)

TfrmAdministration::TfrmAdministration(TComponent *AOwner)
    : TfrmZOLTConfigure(AOwner) {
    SetCaption(Tr("Administration"));
    SetHelpContext(1394);
}

TfrmAdministration::~TfrmAdministration() = default;

// The qualified call picks the base overload that takes an item type, which limits the window to
// the administration panels.
int TfrmAdministration::Open(QWidget *ParentForm, const QString &PageName) {
    return TfrmZOLTConfigure::Open(QLatin1String(AdministrationItemTypeID), ParentForm, PageName);
}

int TfrmAdministration::OpenLocal(QWidget *ParentForm) {
    return TfrmZOLTConfigure::OpenLocal(QLatin1String(AdministrationItemTypeID), ParentForm);
}

int OpenAdministrationMain(QWidget *ParentForm, const QString &PageName) {
    // An open window ends the call with 1; PageName is passed on only to a newly created one.
    if (ShowExistingWindow(QStringLiteral("TfrmAdministration")))
        return 1;
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmAdministration>(&Application());
    return Form->Open(ParentForm, PageName);
}

int OpenAdministrationLocal(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateAppModal<TfrmAdministration>(&Application());
    return Form->OpenLocal(ParentForm);
}
