/*
 * Presents contacts in the general record-kind manager, set up with the contact record kind, and
 * adds picking a fax recipient. GetFaxRecipient stores the callback and a receiver, then starts
 * the selection; the receiver reads the chosen row and calls back with name and number. The
 * objects at the end register the manager and its navigator item.
 */
#include "uContactManager.h"

#include "uContactEditor.h"
#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QPointer>

KV_DEFINE_CLASS(TfrmContactManager, TfrmKelvaRecordKindManager)

class TfrmContactManager::TFaxReceiver : public TZOLTInterfacedObject,
                                         public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TFaxReceiver(TfrmContactManager *Manager)
        : FManager(Manager) {}

    // The arguments are ignored; the values come from the current row of the manager's search
    // table.
    void ZOLTSearchSelectResult(TForm *, const Variant &, bool, TZOLTSearchCancel &) override {
        if (!FManager || !FManager->FFaxCallback)
            return;
        TDataSet *Data = FManager->dtSearch;
        auto Value = [Data](const char *Field) {
            return Data->FieldByName(QLatin1String(Field))->AsString();
        };
        // A contact without a fax number is no fax recipient.
        if (Value("FAXNUMBER").trimmed().isEmpty())
            return;
        QString Name = ZOLTLib::BuildPrettyName(Value("FIRSTNAME"), Value("MIDDLENAME"),
                                                Value("LASTNAME"));
        // A go-by name of "Annie" adds " (Annie)"; one of blanks alone adds nothing.
        if (!Value("GOBYNAME").trimmed().isEmpty())
            Name += QStringLiteral(" (") + Value("GOBYNAME").trimmed() + QLatin1Char(')');
        FManager->FFaxCallback(Name, ZOLTPhoneNumberText(Value("FAXNUMBER")));
    }

private:
    // Turns null when the manager is destroyed, which the first test in ZOLTSearchSelectResult
    // relies on.
    QPointer<TfrmContactManager> FManager;
};

TfrmContactManager::TfrmContactManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ContactRecordKind()) {
    SetCaption(ContactRecordKind().ManagerCaption);
    SetHelpContext(1251);
}

TfrmContactManager::~TfrmContactManager() = default;

void TfrmContactManager::ClearParams() {
    // The base class clears first; the focus then returns to the first criterion, if there is one.
    TfrmKelvaRecordKindManager::ClearParams();
    if (!Criteria.empty())
        insSearch->SetFocusedRow(Criteria.front());
}

// Callback and receiver are stored before Select, because Select gets only a raw pointer and
// FFaxReceiver keeps the object alive. A further call replaces both.
void TfrmContactManager::GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) {
    FFaxCallback = std::move(Callback);
    FFaxReceiver = TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TFaxReceiver>(this));
    Select(ParentForm, FFaxReceiver.get(), false, false, nullptr);
}

void ManageContactsMDI(QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDI<TfrmContactManager>(&Application())->Manage(ParentForm);
}

namespace {
const TZOLTManagerRegistrar ContactManagerRegistrar(QStringLiteral("Contacts"),
                                                    SearchExClassOf<TfrmContactManager>());

// The navigator has no parent form to offer, so the opener passes nullptr.
const TZOLTPlugInRegistrar ContactItems([] {
    AddReferenceNavigatorItem({"DE607E223C494892AB2E879BA2DD1029", ZOLTPlugInGroups::Management,
                               "Contacts", 7, QStringLiteral("Contacts"), "ContactsLarge"},
                              ReferenceNavigatorOpener([] { ManageContactsMDI(nullptr); }));
});
} // namespace
