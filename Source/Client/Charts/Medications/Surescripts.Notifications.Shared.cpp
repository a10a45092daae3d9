/*
 * Describes the notification data classes to the class system, base classes before those derived
 * from them, and defines their constructors and destructors. The patient is a property of the
 * common base, and the prescription or refill response ID one of the base for that message. The
 * verified and error classes add nothing but their type.
 */
#include "Surescripts.Notifications.Shared.h"

// The text is the name the value is known by outside C++, so renaming the member alone leaves that
// name unchanged.
KV_BEGIN_CLASS(TSurescriptsNotificationData::TBaseData, TZOLTNotificationsData)
    .Property("PatientID", &TSurescriptsNotificationData::TBaseData::PatientID);
KV_END_CLASS
KV_BEGIN_CLASS(TSurescriptsNotificationData::NewRx::TNewRxBaseData,
               TSurescriptsNotificationData::TBaseData)
    .Property("MedicationID", &TSurescriptsNotificationData::NewRx::TNewRxBaseData::MedicationID);
// VerifyReceived and ErrorReceived have no fields of their own, so a plain definition is enough; a
// new field in one needs a property block like this one.
KV_END_CLASS
KV_DEFINE_CLASS(TSurescriptsNotificationData::NewRx::VerifyReceived,
                TSurescriptsNotificationData::NewRx::TNewRxBaseData)
KV_DEFINE_CLASS(TSurescriptsNotificationData::NewRx::ErrorReceived,
                TSurescriptsNotificationData::NewRx::TNewRxBaseData)
KV_BEGIN_CLASS(TSurescriptsNotificationData::RefillResponse::TRefResBaseData,
               TSurescriptsNotificationData::TBaseData)
    .Property("RefillResponseID",
              &TSurescriptsNotificationData::RefillResponse::TRefResBaseData::RefillResponseID);
KV_END_CLASS
KV_DEFINE_CLASS(TSurescriptsNotificationData::RefillResponse::VerifyReceived,
                TSurescriptsNotificationData::RefillResponse::TRefResBaseData)
KV_DEFINE_CLASS(TSurescriptsNotificationData::RefillResponse::ErrorReceived,
                TSurescriptsNotificationData::RefillResponse::TRefResBaseData)

TSurescriptsNotificationData::TBaseData::TBaseData() = default;
TSurescriptsNotificationData::TBaseData::~TBaseData() = default;
// A new object has PatientID 0 and an empty MedicationID until they are filled in.
TSurescriptsNotificationData::NewRx::TNewRxBaseData::TNewRxBaseData() = default;
TSurescriptsNotificationData::NewRx::TNewRxBaseData::~TNewRxBaseData() = default;
TSurescriptsNotificationData::NewRx::VerifyReceived::VerifyReceived() = default;
TSurescriptsNotificationData::NewRx::VerifyReceived::~VerifyReceived() = default;
TSurescriptsNotificationData::NewRx::ErrorReceived::ErrorReceived() = default;
TSurescriptsNotificationData::NewRx::ErrorReceived::~ErrorReceived() = default;
// Likewise PatientID 0 and an empty RefillResponseID.
TSurescriptsNotificationData::RefillResponse::TRefResBaseData::TRefResBaseData() = default;
TSurescriptsNotificationData::RefillResponse::TRefResBaseData::~TRefResBaseData() = default;
TSurescriptsNotificationData::RefillResponse::VerifyReceived::VerifyReceived() = default;
TSurescriptsNotificationData::RefillResponse::VerifyReceived::~VerifyReceived() = default;
TSurescriptsNotificationData::RefillResponse::ErrorReceived::ErrorReceived() = default;
TSurescriptsNotificationData::RefillResponse::ErrorReceived::~ErrorReceived() = default;
