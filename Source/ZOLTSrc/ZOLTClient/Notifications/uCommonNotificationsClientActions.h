#pragma once

#include "KVLibGlobal.h"
#include "ZOLT.Notifications.Client.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <functional>

// What a payload about a patient offers the common patient actions.
class KVLIB_EXPORT ICommonNotificationsClientActionPatient : public virtual IInterface {
public:
    KV_INTERFACE_ID("{C62FD7C4-BB32-4636-BFE6-00E3FA555AB4}")
    virtual int GetPatientID() = 0;

protected:
    ~ICommonNotificationsClientActionPatient() override;
};

// Where the common patient actions open the patient's windows. The patient windows belong to
// a later part of the product, which fills these in; until then the actions report that the
// windows are not available.
struct TCommonNotificationsPatientWindows {
    std::function<void(int PatientID)> EditPatientMDI;
    std::function<void(int PatientID)> OpenCentral;
};
KVLIB_EXPORT TCommonNotificationsPatientWindows &CommonNotificationsPatientWindows();

// "Edit Patient / Non-Patient": the patient editor of the payload's patient. Neither action
// dismisses the notification. Both raise EAssertionFailed for a payload that names no patient.
class KVLIB_EXPORT TCommonNotificationsClientActionEditPatient
    : public TZOLTNotificationClientAction {
public:
    static QString ActionDesc();
    void DoExecute(TZOLTNotificationsData *Data, bool &Dismiss) override;
};

// "Open In Central": the patient's Central window.
class KVLIB_EXPORT TCommonNotificationsClientActionOpenInCentral
    : public TZOLTNotificationClientAction {
public:
    static QString ActionDesc();
    void DoExecute(TZOLTNotificationsData *Data, bool &Dismiss) override;
};
