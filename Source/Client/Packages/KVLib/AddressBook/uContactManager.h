#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uPharmacyDataIncludeShared.h"
#include "uZOLTPlugInManager.h"

#include <QString>

class IZOLTSearchSelectResult;

// "Contact Manager": the contacts the server shows the user (shared ones and his own), found
// by any part of their names, company or job title. Opened by GetFaxRecipient it hands a chosen
// contact with a fax number to the caller.
class KVLIB_EXPORT TfrmContactManager final : public TfrmKelvaRecordKindManager,
                                              public IFaxRecipientPlugInIntf,
                                              public IZOLTPlugInItemIntf {
    Q_OBJECT
    KV_CLASS(TfrmContactManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IFaxRecipientPlugInIntf, IZOLTPlugInItemIntf)

public:
    explicit TfrmContactManager(TComponent *AOwner);
    ~TfrmContactManager() override;

    void GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) override;

    // The current row as a fax recipient: the name built from its names, the fax number as
    // shown; false for a contact without a fax number.
    bool CurrentFaxRecipient(QString &Name, QString &FaxNumber) const;

protected:
    void ClearParams() override;
};

KVLIB_EXPORT void ManageContactsMDI(QWidget *ParentForm);
