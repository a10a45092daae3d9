/*
 * Reaches an EDI profile's type through the plug-in manager to open its editor, and deletes a
 * profile through the service before telling the open forms with message 217.
 */
#include "uEDIProfileTypes.h"

#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.DB.Lib.h"

TEDIProfileTypePlugInItem::TEDIProfileTypePlugInItem() = default;
TEDIProfileTypePlugInItem::~TEDIProfileTypePlugInItem() = default;

std::unique_ptr<TZOLTPlugInItem> TEDIProfileTypePlugInItem::Create() const {
    return std::make_unique<TEDIProfileTypePlugInItem>();
}

void EditEDIProfileMDI(const QString &ID, const QString &ProfileTypeID, QWidget *ParentForm) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    TZOLTPlugInManager *Manager = Globals ? Globals->PlugInManager.get() : nullptr;
    if (!Manager)
        return;
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = Manager->CreateInstance(
        QLatin1String(TEDIProfileConstsClient::PlugInTypeID), ProfileTypeID);
    TInterfacePtr<IEDIProfileType> Type;
    // An unknown type ID, or an item that does not answer IEDIProfileType, ends here with no
    // editor and no message.
    if (Instance && Supports(Instance, Type))
        Type->Edit(ID, ParentForm);
}

bool DeleteEDIProfile(IEDIProfileSvc &Svc, const QString &ID, QWidget *ParentForm, bool Verify) {
    if (!PrepareToDelete(Verify,
                         QStringLiteral("Are you sure you wish to delete this EDI profile?"),
                         ParentForm, QStringLiteral("EDIPROFILES"), 8))
        return false;
    Svc.Delete(ID);
    TGUIDNotifier Notifier;
    // Notifier lives on this stack frame and travels as a bare pointer, so a receiver must copy
    // the ID and not keep the address.
    Notifier.ID = ID;
    AppMessage(nullptr, QString(), 217, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
    return true;
}
