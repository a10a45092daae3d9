/*
 * Lets users search contacts and turns the current result row into a fax recipient, a display name
 * plus a number as text. The record kind shared with the contact editor sets up the form, and the
 * code here adds the focus, the naming and the fax hand-over. Static registrars at the end
 * announce the form under "Contacts", in the reference navigator and in the fax recipient lists.
 */
#include "uContactManager.h"

#include "uContactEditor.h"
#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

KV_DEFINE_CLASS(TfrmContactManager, TfrmKelvaRecordKindManager)

TfrmContactManager::TfrmContactManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ContactRecordKind()) {
    SetCaption(ContactRecordKind().ManagerCaption);
    SetHelpContext(1251);
}

TfrmContactManager::~TfrmContactManager() = default;

void TfrmContactManager::ClearParams() {
    TfrmKelvaRecordKindManager::ClearParams();
    // front() on an empty vector is undefined, so the focus moves only when there is a criterion
    // to take it.
    if (!Criteria.empty())
        insSearch->SetFocusedRow(Criteria.front());
}

bool TfrmContactManager::CurrentFaxRecipient(QString &Name, QString &FaxNumber) const {
    // Cleared before the first test, so a false return leaves no earlier recipient in the caller's
    // strings.
    Name.clear();
    FaxNumber.clear();
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return false;
    auto Value = [this](const char *Field) {
        return dtSearch->FieldByName(QLatin1String(Field))->AsString();
    };
    // A contact without a fax number is no fax recipient.
    if (Value("FAXNUMBER").trimmed().isEmpty())
        return false;
    Name = ZOLTLib::BuildPrettyName(Value("FIRSTNAME"), Value("MIDDLENAME"), Value("LASTNAME"));
    // A go-by name of " Bob " adds " (Bob)" after the built name; a blank one adds nothing.
    if (!Value("GOBYNAME").trimmed().isEmpty())
        Name += QStringLiteral(" (") + Value("GOBYNAME").trimmed() + QLatin1Char(')');
    FaxNumber = ZOLTPhoneNumberText(Value("FAXNUMBER"));
    return true;
}

void TfrmContactManager::GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) {
    SelectFaxRecipientsOf(this, ParentForm, false, std::move(Callback));
}

void ManageContactsMDI(QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDI<TfrmContactManager>(&Application())->Manage(ParentForm);
}

namespace {
const TZOLTManagerRegistrar ContactManagerRegistrar(QStringLiteral("Contacts"),
                                                    SearchExClassOf<TfrmContactManager>());

const TZOLTPlugInRegistrar ContactItems([] {
    AddReferenceNavigatorItem({"DE607E223C494892AB2E879BA2DD1029", ZOLTPlugInGroups::Management,
                               "Contacts", 7, QStringLiteral("Contacts"), "ContactsLarge"},
                              ReferenceNavigatorOpener([] { ManageContactsMDI(nullptr); }));
    AddFaxRecipientListItem(
        "AFAB951941BE459E8E99BAF752B1B51B", "Contacts", []() -> IZOLTPlugInItemIntf * {
            // Every call creates a new form, handed out through one of its plug-in interfaces.
            return TfrmZOLTForm::CreateSimModal<TfrmContactManager>(&Application(), nullptr);
        });
});
} // namespace
