/*
 * Supplies the user and role editors for the base panel and registers the panel as a configuration
 * page with a permission attached. Both editors are created under the panel's own form handler,
 * and the registrar passes on a factory instead of a finished panel.
 */
#include "uConfigUserManagement.h"

#include "uMainItems.h"
#include "uPlugIn.h"

#include "uRoleEditor.h"
#include "uUserEditor.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTForm.h"

KV_DEFINE_CLASS(TfrmConfigUserManagement, TfrmZOLTConfigUserManagement)

TfrmConfigUserManagement::TfrmConfigUserManagement(TComponent *AOwner)
    : TfrmZOLTConfigUserManagement(AOwner) {}

TfrmConfigUserManagement::~TfrmConfigUserManagement() = default;

TfrmZOLTUserEditor *TfrmConfigUserManagement::OnNeedUserEditor() {
    return TfrmZOLTForm::CreateMDIModal<TfrmUserEditor>(this, PanelFormHandler());
}

TfrmZOLTRoleEditor *TfrmConfigUserManagement::OnNeedRoleEditor() {
    return TfrmZOLTForm::CreateMDIModal<TfrmRoleEditor>(this, PanelFormHandler());
}

namespace {

const TZOLTPlugInRegistrar UserManagementItem([] {
    auto Item = std::make_unique<TZOLTConfigurePlugInItem>();
    Item->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::ConfigPanels);
    Item->Index = QLatin1String(UserManagementItemID);
    Item->Title = QStringLiteral("User Management");
    Item->Permission = QStringLiteral("Configure - Groups and Users");
    AddMainPlugInItem(*MainPlugIn(), std::move(Item), [] {
        // The callback ignores the widget it is given and creates the panel with a null argument,
        // so the panel gets no owner from here.
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTConfigurePanelPlugInWrapper>(
            [](QWidget *) { return TfrmZOLTForm::Create<TfrmConfigUserManagement>(nullptr); }));
    });
});

} // namespace
