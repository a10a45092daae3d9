/*
 * Opens the configuration window in two ways over one form class: as an MDI window, or
 * application-modal through OpenLocal. Two main-group items, registered when the library loads,
 * lead to these two functions.
 */
#include "uConfigure.h"

#include "uAdministration.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"

#include "UI/Forms.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmConfigure, TfrmZOLTConfigure)

namespace {
QString ConfText(const char *Source) {
    return QCoreApplication::translate("uConfigure", Source);
}
} // namespace

TfrmConfigure::TfrmConfigure(TComponent *AOwner)
    : TfrmZOLTConfigure(AOwner) {
    SetCaption(ConfText("Configuration"));
    SetHelpContext(1159);
}

TfrmConfigure::~TfrmConfigure() = default;

int OpenConfigureMain(QWidget *ParentForm, const QString &PageName) {
    // A window already open is reused and the call ends with 1; PageName is not looked at then.
    if (ShowExistingWindow(QStringLiteral("TfrmConfigure")))
        return 1;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmConfigure>(&Application());
    return Form->Open(QLatin1String(ConfigureItemTypeID), ParentForm, PageName);
}

int OpenConfigureMainLocal(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateAppModal<TfrmConfigure>(&Application());
    return Form->OpenLocal(QLatin1String(ConfigureItemTypeID), ParentForm);
}

namespace {
// Both items carry the same caption; they differ in their IDs and in the function called, without
// a parent form.
const TZOLTPlugInRegistrar ConfigureItems([] {
    AddMainGroupItem("AE87046BAD484F7A825A98326EA2EA4E", "8C8BFAF056C5C35B32714B302C740020",
                     ConfText("Configuration"), [] { OpenConfigureMain(nullptr); });
    AddMainGroupItem("C8975F27647B476C963D543B1CE9E2AA", "20852BAD31ECB3546D9BB3536C0B0FA7",
                     ConfText("Configuration"), [] { OpenConfigureMainLocal(nullptr); });
});
} // namespace
