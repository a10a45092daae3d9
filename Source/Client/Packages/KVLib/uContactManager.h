#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uPharmacyDataIncludeShared.h"

#include <QString>

class IZOLTSearchSelectResult;

// "Contact Manager": the contacts the server shows the user (shared ones and his own), found
// by any part of their names, company or job title. Opened by GetFaxRecipient it hands a chosen
// contact with a fax number to the caller.
class KVLIB_EXPORT TfrmContactManager final : public TfrmKelvaRecordKindManager,
                                              public IFaxRecipientPlugInIntf {
    Q_OBJECT
    KV_CLASS(TfrmContactManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IFaxRecipientPlugInIntf)

public:
    explicit TfrmContactManager(TComponent *AOwner);
    ~TfrmContactManager() override;

    void GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) override;

protected:
    void ClearParams() override;

private:
    class TFaxReceiver;
    TInterfacePtr<IZOLTSearchSelectResult> FFaxReceiver;
    TFaxRecipientCallback FFaxCallback;
};

KVLIB_EXPORT void ManageContactsMDI(QWidget *ParentForm);
