#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTROSvcClientDataModule.h"

#include "ZOLT.ConstHelper.h"

#include "RTL/Interfaces.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class IPatientAlertSvc;
class QTimer;
class TPatientAlerts;
class TZOLTFormHandler;
class TqnAlertPanel;
class TqnResImageList;

// A patient alert: a short coloured message shown wherever the patient is opened, at each
// location (a window a module registers) as a line of the window's alert panel, as a popup
// that must be acknowledged, or both.

enum class TPatientAlertAlertType { atInformation, atWarning, atError };
enum class TPatientAlertShowType { stNormal, stPopup };

extern template class KVLIB_EXPORT
    ZOLT::ConstHelper::TZOLTConstItemTypedList<TPatientAlertAlertType>;
extern template class KVLIB_EXPORT
    ZOLT::ConstHelper::TZOLTConstItemTypedList<TPatientAlertShowType>;

// The show types a location offers.
class KVLIB_EXPORT TPatientAlertShowTypes {
public:
    TPatientAlertShowTypes() = default;
    TPatientAlertShowTypes(std::initializer_list<TPatientAlertShowType> Types);
    bool Contains(TPatientAlertShowType Type) const { return (FBits & Bit(Type)) != 0; }
    void Include(TPatientAlertShowType Type) { FBits |= Bit(Type); }
    bool operator==(const TPatientAlertShowTypes &) const = default;

private:
    static unsigned Bit(TPatientAlertShowType Type) { return 1u << unsigned(Type); }
    unsigned FBits = 0;
};

// "I" Information, "W" Warning, "E" Error; the value is also the icon's image index.
class KVLIB_EXPORT TPatientAlertAlertTypesConstList
    : public TZOLTConstItemTypedList<TPatientAlertAlertType> {
public:
    explicit TPatientAlertAlertTypesConstList(TZOLTConsts *Owner);
    ~TPatientAlertAlertTypesConstList() override;
    TItem *const Information;
    TItem *const Warning;
    TItem *const Error;
};

// "N" Normal, "P" Popup.
class KVLIB_EXPORT TPatientAlertShowTypesConstList
    : public TZOLTConstItemTypedList<TPatientAlertShowType> {
public:
    explicit TPatientAlertShowTypesConstList(TZOLTConsts *Owner);
    ~TPatientAlertShowTypesConstList() override;
    TItem *const Normal;
    TItem *const Popup;
};

class KVLIB_EXPORT TPatientAlertConsts : public TZOLTConsts {
public:
    TPatientAlertConsts();
    ~TPatientAlertConsts() override;

    // The plug-in item type under which modules register alert locations.
    const QString PlugInItemTypeID = QStringLiteral("2A9A366CA480468CAD622E40AFAC44FD");
    TPatientAlertAlertTypesConstList *const AlertTypes;
    TPatientAlertShowTypesConstList *const ShowTypes;
};
KVLIB_EXPORT TPatientAlertConsts &PatientAlertConsts();

class KVLIB_EXPORT TPatientAlertMainConsts {
public:
    // Reserved for the patient editor, which shows no alerts yet.
    const QString PatientEditor = QStringLiteral("01AEA4FD437642CC9ED0BA6EF0355C3A");
};
KVLIB_EXPORT const TPatientAlertMainConsts &PatientAlertMainConsts();

// The permissions and data ID.
KVLIB_EXPORT QString PatientAlertsKey();        // "Patient Alerts"
KVLIB_EXPORT QString PatientDynamicAlertsKey(); // "Patient Dynamic Alerts"

// A location: item ID the location ID, title its caption, group the module's caption.
class KVLIB_EXPORT TPatientAlertPlugInItem : public TZOLTPlugInItem {
public:
    TPatientAlertPlugInItem();
    ~TPatientAlertPlugInItem() override;

    void Assign(const TZOLTPlugInItem &Source) override;
    std::unique_ptr<TZOLTPlugInItem> Create() const override;

    TPatientAlertAlertType AlertType = TPatientAlertAlertType::atInformation;
    TPatientAlertShowTypes ShowTypes;
};

// The client of the server's "PatientAlertSvc".
class KVLIB_EXPORT TPatientAlertSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPatientAlertSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TPatientAlertSvcClient(TComponent *AOwner = nullptr);
    ~TPatientAlertSvcClient() override;

    TInterfacePtr<IPatientAlertSvc> PatientAlertSvc() const;
};

// The popup of a location's popup alerts: an alert panel over the client area.
class KVLIB_EXPORT TfrmPatientAlertHandlerPopup : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmPatientAlertHandlerPopup, TfrmZOLTChoice)

public:
    explicit TfrmPatientAlertHandlerPopup(TComponent *AOwner);
    ~TfrmPatientAlertHandlerPopup() override;

    // Centred, shown simulated-modal; with Delayed, by the timer 300 ms later.
    void Open(bool Delayed);

    TqnAlertPanel *pnlAlerts = nullptr;
    TqnResImageList *iltAlerts = nullptr;
    QTimer *tmrOpen = nullptr;
};

// What windows use to show a patient's alerts at their location.
class KVLIB_EXPORT TPatientAlertHandler : public TObject {
public:
    TPatientAlertHandler(TInterfacePtr<IPatientAlertSvc> PatAlertSvc,
                         const QString &PatAlertShowPlugInID);
    ~TPatientAlertHandler() override;

    void GetPatientAlerts(std::int32_t PatientID);
    // The loaded normal alerts, in the order received.
    void RenderToAlertPanel(TqnAlertPanel *AlertPanel);
    // One popup with every loaded popup alert; none opens without one. The popup lives on its
    // own until the user closes it; the last one opened stays reachable here for its caller.
    void ShowPopup(TZOLTFormHandler *FormHandler, bool UseTimer);

    const TPatientAlerts *Alerts() const { return FAlerts.get(); }
    TfrmPatientAlertHandlerPopup *LastPopup() const { return FLastPopup; }

private:
    QString FPatAlertShowPlugInID;
    std::unique_ptr<TPatientAlerts> FAlerts;
    TInterfacePtr<IPatientAlertSvc> FPatAlertSvc;
    QPointer<TfrmPatientAlertHandlerPopup> FLastPopup;
};

namespace TPatientAlertHandlerInit {
KVLIB_EXPORT void InitAlertPanel(TqnAlertPanel *Panel);
// "ZOLTBalloonInfo", "ZOLTBalloonWarning", "ZOLTBalloonError" as 0, 1, 2.
KVLIB_EXPORT void InitAlertImageList(TqnResImageList *ImageList);
// What a module's hook of the Central window's tabs does for the tabs of its group: places an
// alert panel named "AlertPanel" at the top of a new tab, and on each focus fills it with the
// patient's alerts chosen for the place, the pop-up ones in the pop-up.
KVLIB_EXPORT void AddCentralTabAlertPanel(QWidget *Tab);
// A tab without the panel (made before the module was loaded) asks nothing.
KVLIB_EXPORT void ShowCentralTabAlerts(QWidget *Tab, const QString &PlaceID,
                                       std::int32_t PatientID);
} // namespace TPatientAlertHandlerInit
