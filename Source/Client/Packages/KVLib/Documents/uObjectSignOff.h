#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include "RTL/Interfaces.h"

#include <QString>

class QLabel;
class QLineEdit;
class TKelButton;

// Told of a sign-off while it is being saved, inside its transaction: the object and its
// object-manager key.
class KVLIB_EXPORT ISignOffFinish : public virtual IInterface {
public:
    KV_INTERFACE_ID("{DC4E55D2-CB3B-4B07-8325-96B14690945C}")
    virtual void SignOffFinish(const QString &ObjectID, const QString &ObjManID) = 0;
};

// "Object Sign Off": signs a document object for good after a warning. The status change is
// conditional on the object not being signed yet, checked by the server with the session's
// right to sign, so two users cannot both sign it.
class KVLIB_EXPORT TfrmObjectSignOff : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmObjectSignOff, TfrmZOLTForm)

public:
    explicit TfrmObjectSignOff(TComponent *AOwner);
    ~TfrmObjectSignOff() override;

    // Without the execute right of "SIGNOBJECTS", or for a signed object, the message, the
    // dialog released and the silent abort; else the dialog's answer.
    TModalResult SignOff(const QString &ObjectID, QWidget *ParentForm, ISignOffFinish *Finish);
    // OK: in one transaction the status, the tracking row and the callback; after the commit
    // application message 60011 with the folder and the object.
    void SaveSignOff();

    QLabel *lblWarning = nullptr;
    QLabel *lblText = nullptr;
    QLabel *imgWarning = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *edtPassword = nullptr;
    TKelButton *bbnOk = nullptr;
    TKelButton *bbnCancel = nullptr;

private:
    QString FObjectID;
    ISignOffFinish *FFinish = nullptr;
};

KVLIB_EXPORT TModalResult ObjectSignOff(const QString &ObjectID, QWidget *OwnerForm,
                                        ISignOffFinish *Finish);
