#pragma once

#include "ZOLT.Notifications.Client.h"

#include <QString>

// What a user may do with the e-prescribing network's notifications: the common patient
// actions, and on a new prescription's error first "Reprocess Medication".

class TSurescriptsNotificationsNewRxErrorReceivedClientHandler
    : public TZOLTNotificationClientHandler {
public:
    static QString PlugInID();
    static TZOLTNotificationsDataClass NotificationDataClass();

protected:
    void FillActionClassList(TZOLTNotificationClientActionClassList &List) override;
};

class TSurescriptsNotificationsNewRxVerifyReceivedClientHandler
    : public TZOLTNotificationClientHandler {
public:
    static QString PlugInID();
    static TZOLTNotificationsDataClass NotificationDataClass();

protected:
    void FillActionClassList(TZOLTNotificationClientActionClassList &List) override;
};

class TSurescriptsNotificationsRefResErrorReceivedClientHandler
    : public TZOLTNotificationClientHandler {
public:
    static QString PlugInID();
    static TZOLTNotificationsDataClass NotificationDataClass();

protected:
    void FillActionClassList(TZOLTNotificationClientActionClassList &List) override;
};

class TSurescriptsNotificationsRefResVerifyReceivedClientHandler
    : public TZOLTNotificationClientHandler {
public:
    static QString PlugInID();
    static TZOLTNotificationsDataClass NotificationDataClass();

protected:
    void FillActionClassList(TZOLTNotificationClientActionClassList &List) override;
};

// "Reprocess Medication": the server routes the prescription again, then the prescriptions
// wizard opens for the patient; the notification is dismissed. A failed call opens nothing.
class TSurescriptsNotificationsReprocessMedicationAction : public TZOLTNotificationClientAction {
public:
    static QString ActionDesc();
    void DoExecute(TZOLTNotificationsData *Data, bool &Dismiss) override;
};
