/*
 * Holds what patient alerts share: the constants for alert and show types, the registration of
 * their rights, the location item, the service client and the handler that shows alerts. A handler
 * is built with a service and a location ID; GetPatientAlerts fetches one list, which
 * RenderToAlertPanel and ShowPopup then each filter by show type. Both draw through the same
 * helper, so an alert looks alike in the tab panel and in the pop-up. Fetching must come first, as
 * an unfetched list counts as empty.
 */
#include "uPatientAlertInclude.h"

#include "uZOLTConstHelper.h"
#include "uZOLTDataIDs.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"

#include "KVSvrCore_Intf.h"

#include "KelGauge.h"
#include "qnAlertPanel.h"
#include "qnResImageList.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QBoxLayout>
#include <QVBoxLayout>

// Instantiated and exported here so that other modules can link to these lists instead of building
// their own copies.
template class KVLIB_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TPatientAlertAlertType>;
template class KVLIB_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TPatientAlertShowType>;

namespace {

// Looks the text up in the translation context "uPatientAlertInclude"; Qt returns the source text
// itself when no translation is found.
QString AlText(const char *Source) {
    return QCoreApplication::translate("uPatientAlertInclude", Source);
}

// In milliseconds, the wait before a delayed pop-up opens.
constexpr int PopupDelay = 300;

} // namespace

TPatientAlertShowTypes::TPatientAlertShowTypes(std::initializer_list<TPatientAlertShowType> Types) {
    for (TPatientAlertShowType Type : Types)
        Include(Type);
}

TPatientAlertAlertTypesConstList::TPatientAlertAlertTypesConstList(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Information(
          Add(QStringLiteral("I"), AlText("Information"), TPatientAlertAlertType::atInformation))
    , Warning(Add(QStringLiteral("W"), AlText("Warning"), TPatientAlertAlertType::atWarning))
    , Error(Add(QStringLiteral("E"), AlText("Error"), TPatientAlertAlertType::atError)) {}

TPatientAlertAlertTypesConstList::~TPatientAlertAlertTypesConstList() = default;

// The handler compares an alert's show type with the IDs of these items to choose between panel
// and pop-up.
TPatientAlertShowTypesConstList::TPatientAlertShowTypesConstList(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Normal(Add(QStringLiteral("N"), AlText("Normal"), TPatientAlertShowType::stNormal))
    , Popup(Add(QStringLiteral("P"), AlText("Popup"), TPatientAlertShowType::stPopup)) {}

TPatientAlertShowTypesConstList::~TPatientAlertShowTypesConstList() = default;

TPatientAlertConsts::TPatientAlertConsts()
    : AlertTypes(new TPatientAlertAlertTypesConstList(this))
    , ShowTypes(new TPatientAlertShowTypesConstList(this)) {}

TPatientAlertConsts::~TPatientAlertConsts() = default;

// The instance is created and freed by the registrar below, so don't keep the reference beyond
// that span.
TPatientAlertConsts &PatientAlertConsts() {
    return *TZOLTConstsFactory<TPatientAlertConsts>::Instance();
}

const TPatientAlertMainConsts &PatientAlertMainConsts() {
    static const TPatientAlertMainConsts Consts;
    return Consts;
}

// Deliberately untranslated, unlike the display text: the same key has to match when the right is
// added and when it is removed.
QString PatientAlertsKey() {
    return QStringLiteral("Patient Alerts");
}

QString PatientDynamicAlertsKey() {
    return QStringLiteral("Patient Dynamic Alerts");
}

namespace {

// The first function sets up the constants, rights and data ID; the second takes down the rights
// and then the constants.
const TZOLTPlugInRegistrar PatientAlertRegistrations(
    [] {
        TZOLTConstsFactory<TPatientAlertConsts>::InitInstance();
        // A failure in here is logged and goes no further; the steps after the failing one are
        // skipped, but the constants stay available.
        try {
            ZOLTPermissionsMasterList()->AddPermissionModify(PatientAlertsKey(),
                                                             PatientAlertsKey());
            ZOLTPermissionsMasterList()->AddPermissionModify(PatientDynamicAlertsKey(),
                                                             PatientDynamicAlertsKey());
            // A negative index means the ID is not listed yet, so a repeated run adds no
            // duplicate.
            if (ZOLTDataIDsMasterList().GetItemIndexByID(PatientAlertsKey()) < 0)
                ZOLTDataIDsMasterList().AddItem(PatientAlertsKey(), AlText("Patient Alerts"));
        } catch (const Exception &E) {
            qWarning("%s", qPrintable(E.Message()));
        }
    },
    [] {
        ZOLTPermissionsMasterList()->RemovePermission(PatientAlertsKey());
        ZOLTPermissionsMasterList()->RemovePermission(PatientDynamicAlertsKey());
        TZOLTConstsFactory<TPatientAlertConsts>::FreeInstance();
    });

} // namespace

// -- location item

TPatientAlertPlugInItem::TPatientAlertPlugInItem() {
    ItemTypeID = PatientAlertConsts().PlugInItemTypeID;
}

TPatientAlertPlugInItem::~TPatientAlertPlugInItem() = default;

// The base part is copied from any item. When the source is not an alert location, AlertType and
// ShowTypes keep their present values.
void TPatientAlertPlugInItem::Assign(const TZOLTPlugInItem &Source) {
    TZOLTPlugInItem::Assign(Source);
    if (const auto *Location = dynamic_cast<const TPatientAlertPlugInItem *>(&Source)) {
        AlertType = Location->AlertType;
        ShowTypes = Location->ShowTypes;
    }
}

// Gives a new item with default contents, not a copy; Assign carries the values over.
std::unique_ptr<TZOLTPlugInItem> TPatientAlertPlugInItem::Create() const {
    return std::make_unique<TPatientAlertPlugInItem>();
}

// -- service client

KV_DEFINE_CLASS(TPatientAlertSvcClient, TZOLTROSvcClientDataModule)

TPatientAlertSvcClient::TPatientAlertSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("PatientAlertSvc")) {}

TPatientAlertSvcClient::~TPatientAlertSvcClient() = default;

TInterfacePtr<IPatientAlertSvc> TPatientAlertSvcClient::PatientAlertSvc() const {
    return Svc<IPatientAlertSvc>();
}

// -- presenter

namespace TPatientAlertHandlerInit {

void InitAlertPanel(TqnAlertPanel *Panel) {
    Panel->SetBorderWidth(2);
    Panel->setFrameShape(QFrame::NoFrame);
}

void InitAlertImageList(TqnResImageList *ImageList) {
    ImageList->Clear();
    if (TZOLTGlobals *Globals = ZOLTGlobals())
        ImageList->SetMaster(Globals->ResImageMasterZOLT);
    TStringList Names;
    // The order matters: RenderAlert uses the numeric value of the alert type as the image index,
    // so these names must follow the values of TPatientAlertAlertType.
    for (const char *Name : {"ZOLTBalloonInfo", "ZOLTBalloonWarning", "ZOLTBalloonError"})
        Names.Add(QLatin1String(Name));
    ImageList->SetItems(&Names);
    ImageList->UpdateImages();
}

// Call it once per tab, since every call creates another panel. A null tab is ignored.
void AddCentralTabAlertPanel(QWidget *Tab) {
    if (!Tab)
        return;
    auto *Panel = new TqnAlertPanel(nullptr);
    Panel->setParent(Tab);
    Panel->SetName(QStringLiteral("AlertPanel"));
    // ShowCentralTabAlerts finds the panel by this object name, so the two must stay equal.
    Panel->setObjectName(QStringLiteral("AlertPanel"));
    // The panel owns its pictures, so both go with the tab.
    auto *Images = new TqnResImageList(Panel);
    Panel->SetImages(Images);
    Panel->SetAlign(TAlign::alTop);
    // Index 0 puts the panel above what the box layout already holds.
    if (auto *Box = qobject_cast<QBoxLayout *>(Tab->layout()))
        Box->insertWidget(0, Panel);
    InitAlertPanel(Panel);
    InitAlertImageList(Images);
    Panel->show();
}

void ShowCentralTabAlerts(QWidget *Tab, const QString &PlaceID, std::int32_t PatientID) {
    // Searches direct children alone, so a panel nested deeper in the tab is not taken by mistake.
    auto *Panel = Tab ? Tab->findChild<TqnAlertPanel *>(QStringLiteral("AlertPanel"),
                                                        Qt::FindDirectChildrenOnly)
                      : nullptr;
    if (!Panel)
        return;
    // Declared before the handler and therefore destroyed after it, so the client outlives the
    // handler's use of the service.
    TPatientAlertSvcClient Client;
    TPatientAlertHandler Handler(Client.PatientAlertSvc(), PlaceID);
    Handler.GetPatientAlerts(PatientID);
    Handler.RenderToAlertPanel(Panel);
    // The application's own level: no window's handler holds the pop-up.
    Handler.ShowPopup(nullptr, false);
}

} // namespace TPatientAlertHandlerInit

namespace {

void RenderAlert(TqnAlertPanel *Panel, const TPatientAlert &Alert) {
    TqnAlert *Line = Panel->AddAlert();
    Line->SetCaption(Alert.PatientAlertMessage());
    // A type that is not in the list falls back to the information picture.
    Line->SetImageIndex(int(PatientAlertConsts().AlertTypes->GetItemTypedDef(
        Alert.PatientAlertType(), TPatientAlertAlertType::atInformation)));
    Line->SetColor(TColor(Alert.PatientAlertBackgroundColor()));
    // Works on a copy of the line's font, so family and size stay and just the weight changes.
    QFont Font = Line->Font();
    Font.setBold(Alert.PatientAlertFontBold());
    Line->SetFont(Font);
    QPalette Palette = Line->Label()->palette();
    Palette.setColor(QPalette::WindowText,
                     KelColorToQColor(TColor(Alert.PatientAlertFontColor()), Panel->palette()));
    Line->Label()->setPalette(Palette);
}

} // namespace

TPatientAlertHandler::TPatientAlertHandler(TInterfacePtr<IPatientAlertSvc> PatAlertSvc,
                                           const QString &PatAlertShowPlugInID)
    : FPatAlertShowPlugInID(PatAlertShowPlugInID)
    , FPatAlertSvc(std::move(PatAlertSvc)) {}

TPatientAlertHandler::~TPatientAlertHandler() = default;

void TPatientAlertHandler::GetPatientAlerts(std::int32_t PatientID) {
    // Dropped before the call: if the service throws, the alerts of the previous patient can't be
    // shown for this one.
    FAlerts.reset();
    FAlerts = FPatAlertSvc->GetByPlugInID(PatientID, FPatAlertShowPlugInID);
}

// Replaces the panel's content. With no fetched list the panel ends up empty, and EndUpdate runs
// on the error path too, so the panel is not left locked.
void TPatientAlertHandler::RenderToAlertPanel(TqnAlertPanel *AlertPanel) {
    AlertPanel->BeginUpdate();
    try {
        AlertPanel->Clear();
        for (int i = 0; FAlerts && i < FAlerts->Count(); ++i)
            if ((*FAlerts)[i]->PatientAlertShowType() ==
                PatientAlertConsts().ShowTypes->Normal->ID())
                RenderAlert(AlertPanel, *(*FAlerts)[i]);
    } catch (...) {
        AlertPanel->EndUpdate();
        throw;
    }
    AlertPanel->EndUpdate();
}

// The form is created at the first pop-up alert, so a list without one opens nothing. For the show
// types normal, popup, popup, the first is skipped, the second creates the form and adds a line,
// and the third adds a second line to that same form.
void TPatientAlertHandler::ShowPopup(TZOLTFormHandler *FormHandler, bool UseTimer) {
    TfrmPatientAlertHandlerPopup *Form = nullptr;
    for (int i = 0; FAlerts && i < FAlerts->Count(); ++i) {
        const TPatientAlert &Alert = *(*FAlerts)[i];
        if (Alert.PatientAlertShowType() != PatientAlertConsts().ShowTypes->Popup->ID())
            continue;
        if (!Form) {
            Form = TfrmZOLTForm::CreateSimModal<TfrmPatientAlertHandlerPopup>(&Application(),
                                                                              FormHandler);
            Form->pnlAlerts->BeginUpdate();
        }
        RenderAlert(Form->pnlAlerts, Alert);
    }
    if (!Form)
        return;
    Form->pnlAlerts->EndUpdate();
    // Set before Open, so FLastPopup already points to the form while it is being shown.
    FLastPopup = Form;
    Form->Open(UseTimer);
}

// -- popup

KV_DEFINE_CLASS(TfrmPatientAlertHandlerPopup, TfrmZOLTChoice)

TfrmPatientAlertHandlerPopup::TfrmPatientAlertHandlerPopup(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(AlText("Alerts"));
    SetClientWidth(420);
    SetClientHeight(180);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbHelp}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    iltAlerts = new TqnResImageList(this);
    iltAlerts->SetName(QStringLiteral("iltAlerts"));
    pnlAlerts = new TqnAlertPanel(this);
    pnlAlerts->setObjectName(QStringLiteral("pnlAlerts"));
    Layout->addWidget(pnlAlerts);
    // Takes up the spare height and keeps the alert lines at the top.
    Layout->addStretch();
    TPatientAlertHandlerInit::InitAlertPanel(pnlAlerts);
    TPatientAlertHandlerInit::InitAlertImageList(iltAlerts);
    pnlAlerts->SetImages(iltAlerts);
    tmrOpen = new QTimer(this);
    tmrOpen->setObjectName(QStringLiteral("tmrOpen"));
    tmrOpen->setSingleShot(true);
    tmrOpen->setInterval(PopupDelay);
    QObject::connect(tmrOpen, &QTimer::timeout, this, [this] {
        Guarded([&] {
            tmrOpen->stop();
            // Must pass false: true would start the timer again and the form would never show.
            Open(false);
        });
    });
}

TfrmPatientAlertHandlerPopup::~TfrmPatientAlertHandlerPopup() = default;

// With Delayed it just starts the timer, whose timeout calls back with false to show the form.
// Another delayed call during the wait starts the interval afresh.
void TfrmPatientAlertHandlerPopup::Open(bool Delayed) {
    if (Delayed) {
        tmrOpen->start();
        return;
    }
    Center(nullptr);
    ClassFormShow();
}
