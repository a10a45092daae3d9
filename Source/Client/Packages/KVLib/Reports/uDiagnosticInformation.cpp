/*
 * Adds session details to the diagnostic window and offers it on the Help menu. The registrar
 * describes the menu item and gives a factory for its wrapper; the wrapper's Execute calls Open,
 * which creates, fills and shows the window.
 */
#include "uDiagnosticInformation.h"

#include "uFastReportRichViewClient.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInClientHelper.h"

KV_DEFINE_CLASS(TfrmDiagnosticInformation, TfrmZOLTDiagnosticInformation)

TfrmDiagnosticInformation::TfrmDiagnosticInformation(TComponent *AOwner)
    : TfrmZOLTDiagnosticInformation(AOwner) {
    SetHelpContext(1514);
}

TfrmDiagnosticInformation::~TfrmDiagnosticInformation() = default;

void TfrmDiagnosticInformation::FillInfo() {
    // The base's details go in first, so the session's follow them.
    TfrmZOLTDiagnosticInformation::FillInfo();
    // The cast gives null when there are no globals or they are of another type; the rows are
    // still added, with empty values.
    auto *Globals = dynamic_cast<TKelvaAppGlobals *>(ZOLTGlobals());
    TZOLTLogin *Login = ZOLTGlobals() ? ZOLTGlobals()->Login.get() : nullptr;
    AddDetail(QStringLiteral("Customer ID"), Globals ? Globals->CustomerID : QString());
    // A negative ID is shown as empty, while 0 appears as "0".
    AddDetail(QStringLiteral("User ID"),
              Login && Login->UserID >= 0 ? QString::number(Login->UserID) : QString());
    AddDetail(QStringLiteral("User Name"), Login ? Login->UserName : QString());
    AddDetail(QStringLiteral("Database Name"), Globals ? Globals->DatabaseName : QString());
    AddDetail(QStringLiteral("Location Name"), Globals ? Globals->LocationName : QString());
}

TZOLTFastReportRichViewClient *TfrmDiagnosticInformation::NeedZOLTFastReportViewClient() {
    return new TFastReportRichViewClient;
}

TfrmDiagnosticInformation *TfrmDiagnosticInformation::Open() {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmDiagnosticInformation>(&Application());
    // Filled before it is shown, so the window doesn't first appear without its details.
    Form->FillInfo();
    Form->Show();
    return Form;
}

void TDiagnosticInformationWrapper::Execute(const QString &) {
    TfrmDiagnosticInformation::Open();
}

namespace {

const TZOLTPlugInRegistrar DiagnosticInformationItems([] {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::MainMenuToolbar);
    Item->Index = QString::fromLatin1(DiagnosticInformationItem);
    Item->GroupIndex = QString::fromLatin1(ZOLTPlugInGroups::MainMenuHelp);
    Item->Title = QStringLiteral("Diagnostic Information");
    Item->SeparatorBefore = true;
    Item->OrderID = 900;
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDiagnosticInformationWrapper>());
    });
});

} // namespace
