/*
 * Holds the IDs of the notifications and the data classes that go with them, in two matching
 * trees: message first, then outcome. NewRx.ErrorReceived.PlugInID among the constants thus
 * belongs to the class NewRx::ErrorReceived. Data classes build up in three levels, patient, then
 * message ID, then outcome, and the last level carries its meaning in the type alone.
 */
#pragma once

#include "ZOLT.Notifications.Data.h"
#include "uCommonNotificationsClientActions.h"

#include <QString>

// The e-prescribing network's four notifications: a new prescription or a refill response
// verified by the network, or come back with an error.
struct TSurescriptsNotificationsConsts {
    struct TVerifyReceived {
        const char *PlugInID;
    };
    struct TErrorRecevied {
        const char *PlugInID;
    };
    // The order of these two members matters to the braces below, which fill them by position.
    struct TMessage {
        TVerifyReceived VerifyReceived;
        TErrorRecevied ErrorReceived;
    };
    // Verified comes first, error second. Both are plain text pointers, so swapped strings would
    // still compile and exchange the two notifications.
    static constexpr TMessage NewRx{{"NEWRXVERIFYRECEIVED"}, {"NEWRXERRORRECEIVED"}};
    static constexpr TMessage RefillResponse{{"REFILLRESPONSEVERIFYRECEIVED"},
                                             {"REFILLRESPONSEERRORRECEIVED"}};
};

namespace TSurescriptsNotificationData {

// The patient the message was about (key "PATIENTID").
class TBaseData : public TZOLTNotificationsData, public ICommonNotificationsClientActionPatient {
    KV_CLASS(TSurescriptsNotificationData::TBaseData, TZOLTNotificationsData)
    KV_INTERFACES(TZOLTNotificationsData, ICommonNotificationsClientActionPatient)

public:
    TBaseData();
    ~TBaseData() override;
    // Gives the patient through the interface, so code that knows just the interface needs no
    // knowledge of the message; 0 until PatientID is set.
    int GetPatientID() override { return PatientID; }

    int PatientID = 0;
};

namespace NewRx {
// The prescription sent (key "MEDICATIONID").
class TNewRxBaseData : public TBaseData {
    KV_CLASS(TSurescriptsNotificationData::NewRx::TNewRxBaseData, TBaseData)

public:
    TNewRxBaseData();
    ~TNewRxBaseData() override;

    // The reprocess action sends this to the server as its only entry.
    QString MedicationID;
};
class VerifyReceived : public TNewRxBaseData {
    KV_CLASS(TSurescriptsNotificationData::NewRx::VerifyReceived, TNewRxBaseData)

public:
    VerifyReceived();
    ~VerifyReceived() override;
};
// A type of its own although it adds no data: the reprocess action's cast accepts this class and
// refuses its sibling VerifyReceived.
class ErrorReceived : public TNewRxBaseData {
    KV_CLASS(TSurescriptsNotificationData::NewRx::ErrorReceived, TNewRxBaseData)

public:
    ErrorReceived();
    ~ErrorReceived() override;
};
} // namespace NewRx

namespace RefillResponse {
// The answer sent (key "REFILLRESPONSEID").
class TRefResBaseData : public TBaseData {
    KV_CLASS(TSurescriptsNotificationData::RefillResponse::TRefResBaseData, TBaseData)

public:
    TRefResBaseData();
    ~TRefResBaseData() override;

    QString RefillResponseID;
};
// Unrelated to NewRx::VerifyReceived beyond the patient base, so a cast from one to the other
// gives null.
class VerifyReceived : public TRefResBaseData {
    KV_CLASS(TSurescriptsNotificationData::RefillResponse::VerifyReceived, TRefResBaseData)

public:
    VerifyReceived();
    ~VerifyReceived() override;
};
class ErrorReceived : public TRefResBaseData {
    KV_CLASS(TSurescriptsNotificationData::RefillResponse::ErrorReceived, TRefResBaseData)

public:
    ErrorReceived();
    ~ErrorReceived() override;
};
} // namespace RefillResponse

} // namespace TSurescriptsNotificationData
