#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <functional>

#include "uZOLTPlugInClientHelper.h"

class IZOLTPlugInItemIntf;
class QWidget;
class TfrmZOLTSearchExBase;

// A main-navigator (or other) item of a kind of reference data, added to the shared library's
// plug-in while the library is loaded: its item ID, group, title, order, permission and bitmap, and
// what it opens.
struct TReferenceNavigatorItem {
    const char *ItemID;
    const char *GroupID;
    const char *Title;
    int OrderID;
    QString Permission;
    const char *Bitmap;
    // Null: a main-navigator item.
    const char *ItemType = nullptr;
};

KVLIB_EXPORT void AddReferenceNavigatorItem(const TReferenceNavigatorItem &Item,
                                            TZOLTPlugInFactoryProc Factory);

// The factory of an item that runs Open with no parent form.
KVLIB_EXPORT TZOLTPlugInFactoryProc ReferenceNavigatorOpener(std::function<void()> Open);

// A recipient list of the fax window: a toolbar item of the communication-recipient type with
// no group, order 10. Create makes the list's manager, which answers IFaxRecipientPlugInIntf.
KVLIB_EXPORT void AddFaxRecipientListItem(const char *ItemID, const char *Title,
                                          std::function<IZOLTPlugInItemIntf *()> Create);

// Manager in select mode for fax recipients: each chosen row, while the manager stands on it, is
// read by ReadRow and handed to Callback, unless ReadRow answers that it is no recipient.
KVLIB_EXPORT void
SelectFaxRecipients(TfrmZOLTSearchExBase *Manager, QWidget *ParentForm, bool AllowMultiSelect,
                    std::function<bool(QString &Name, QString &FaxNumber)> ReadRow,
                    std::function<void(const QString &Name, const QString &FaxNumber)> Callback);
// The same for a manager that reads its current row with CurrentFaxRecipient(Name, FaxNumber).
template <class TManager>
void SelectFaxRecipientsOf(
    TManager *Manager, QWidget *ParentForm, bool AllowMultiSelect,
    std::function<void(const QString &Name, const QString &FaxNumber)> Callback) {
    SelectFaxRecipients(
        Manager, ParentForm, AllowMultiSelect,
        [Manager](QString &Name, QString &FaxNumber) {
            return Manager->CurrentFaxRecipient(Name, FaxNumber);
        },
        std::move(Callback));
}
