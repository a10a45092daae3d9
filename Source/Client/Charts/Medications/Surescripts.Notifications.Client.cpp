/*
 * Ties four e-prescribing notifications to what the user can do with them. Each handler names its
 * notification by a shared ID, gives the data class that goes with it and fills the list of
 * actions; the registrar objects at the end make the handlers known during static initialisation.
 * The one action defined here sends a failed prescription back to the server and then opens the
 * prescriptions wizard for its patient.
 */
#include "Surescripts.Notifications.Client.h"
#include "Surescripts.Notifications.Shared.h"
#include "uMedicationSvcClients.h"
#include "uProcessPrescriptionsEx.h"

#include "uCommonNotificationsClientActions.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace SurescriptsNotificationsDetail {

// Each handler calls this last, so the two patient actions are added after the inherited ones and
// after "Reprocess Medication" where that is offered.
void AddPatientActions(TZOLTNotificationClientActionClassList &List) {
    List.Add(ZOLTNotificationClientActionClassOf<TCommonNotificationsClientActionEditPatient>());
    List.Add(ZOLTNotificationClientActionClassOf<TCommonNotificationsClientActionOpenInCentral>());
}

} // namespace SurescriptsNotificationsDetail

QString TSurescriptsNotificationsNewRxErrorReceivedClientHandler::PlugInID() {
    return QLatin1String(TSurescriptsNotificationsConsts::NewRx.ErrorReceived.PlugInID);
}
TZOLTNotificationsDataClass
TSurescriptsNotificationsNewRxErrorReceivedClientHandler::NotificationDataClass() {
    // The reprocess action casts its data to this same class, so the two must be changed together.
    return &ZOLTNotificationsDataClassOf<TSurescriptsNotificationData::NewRx::ErrorReceived>;
}
void TSurescriptsNotificationsNewRxErrorReceivedClientHandler::FillActionClassList(
    TZOLTNotificationClientActionClassList &List) {
    TZOLTNotificationClientHandler::FillActionClassList(List);
    List.Add(
        ZOLTNotificationClientActionClassOf<TSurescriptsNotificationsReprocessMedicationAction>());
    SurescriptsNotificationsDetail::AddPatientActions(List);
}

QString TSurescriptsNotificationsNewRxVerifyReceivedClientHandler::PlugInID() {
    return QLatin1String(TSurescriptsNotificationsConsts::NewRx.VerifyReceived.PlugInID);
}
TZOLTNotificationsDataClass
TSurescriptsNotificationsNewRxVerifyReceivedClientHandler::NotificationDataClass() {
    return &ZOLTNotificationsDataClassOf<TSurescriptsNotificationData::NewRx::VerifyReceived>;
}
// "Reprocess Medication" is left out: its DoExecute accepts NewRx::ErrorReceived and throws on
// VerifyReceived, although both carry a MedicationID.
void TSurescriptsNotificationsNewRxVerifyReceivedClientHandler::FillActionClassList(
    TZOLTNotificationClientActionClassList &List) {
    TZOLTNotificationClientHandler::FillActionClassList(List);
    SurescriptsNotificationsDetail::AddPatientActions(List);
}

QString TSurescriptsNotificationsRefResErrorReceivedClientHandler::PlugInID() {
    return QLatin1String(TSurescriptsNotificationsConsts::RefillResponse.ErrorReceived.PlugInID);
}
TZOLTNotificationsDataClass
TSurescriptsNotificationsRefResErrorReceivedClientHandler::NotificationDataClass() {
    // The short name ErrorReceived also exists under NewRx; the namespace alone tells the two
    // classes apart.
    return &ZOLTNotificationsDataClassOf<
        TSurescriptsNotificationData::RefillResponse::ErrorReceived>;
}
// Refill response data holds a RefillResponseID and no MedicationID, so there is nothing here that
// ReprocessMedications could be given.
void TSurescriptsNotificationsRefResErrorReceivedClientHandler::FillActionClassList(
    TZOLTNotificationClientActionClassList &List) {
    TZOLTNotificationClientHandler::FillActionClassList(List);
    SurescriptsNotificationsDetail::AddPatientActions(List);
}

QString TSurescriptsNotificationsRefResVerifyReceivedClientHandler::PlugInID() {
    return QLatin1String(TSurescriptsNotificationsConsts::RefillResponse.VerifyReceived.PlugInID);
}
TZOLTNotificationsDataClass
TSurescriptsNotificationsRefResVerifyReceivedClientHandler::NotificationDataClass() {
    return &ZOLTNotificationsDataClassOf<
        TSurescriptsNotificationData::RefillResponse::VerifyReceived>;
}
void TSurescriptsNotificationsRefResVerifyReceivedClientHandler::FillActionClassList(
    TZOLTNotificationClientActionClassList &List) {
    TZOLTNotificationClientHandler::FillActionClassList(List);
    SurescriptsNotificationsDetail::AddPatientActions(List);
}

// Translated on each call, so the caption follows the translator installed at that moment.
QString TSurescriptsNotificationsReprocessMedicationAction::ActionDesc() {
    return QCoreApplication::translate("Surescripts.Notifications.Client", "Reprocess Medication");
}

// Dismiss is set as the very last step, so an exception from the check, the server call or the
// wizard leaves the caller's value as it was.
void TSurescriptsNotificationsReprocessMedicationAction::DoExecute(TZOLTNotificationsData *Data,
                                                                   bool &Dismiss) {
    // The cast gives null for a null Data as well as for another class, and both end in the
    // exception below.
    auto *Payload = dynamic_cast<TSurescriptsNotificationData::NewRx::ErrorReceived *>(Data);
    if (!Payload)
        throw EAssertionFailed(QStringLiteral("The data of a new prescription's error is a "
                                              "TSurescriptsNotificationData.NewRx.ErrorReceived"));
    {
        // The inner block destroys the service client before the wizard opens, so it does not live
        // on while the wizard is created.
        TPrescriptionSvcClient Client;
        TZOLTStringArray MedicationIDs;
        // The service takes a list, so the single prescription goes as an array of one, which
        // outlives the call.
        MedicationIDs.Add(Payload->MedicationID);
        Client.PrescriptionSvc->ReprocessMedications(&MedicationIDs);
    }
    // The wizard gets the patient, not the prescription that was reprocessed.
    TfrmProcessPrescriptionsEx::CreateAndOpen(Payload->PatientID);
    Dismiss = true;
}

namespace {
// In the order new prescription error, verified, refill response error, verified.
const TZOLTNotificationClientHandlerRegistrar
    NewRxErrorRegistrar(ZOLTNotificationClientHandlerClassOf<
                        TSurescriptsNotificationsNewRxErrorReceivedClientHandler>());
// Objects at namespace scope in one source file are built from top to bottom, so moving a
// definition changes the order of registration.
const TZOLTNotificationClientHandlerRegistrar
    NewRxVerifyRegistrar(ZOLTNotificationClientHandlerClassOf<
                         TSurescriptsNotificationsNewRxVerifyReceivedClientHandler>());
const TZOLTNotificationClientHandlerRegistrar
    RefResErrorRegistrar(ZOLTNotificationClientHandlerClassOf<
                         TSurescriptsNotificationsRefResErrorReceivedClientHandler>());
// Nothing refers to the registrars by name; they are there for what their constructors do, and
// removing one would leave its handler unregistered.
const TZOLTNotificationClientHandlerRegistrar
    RefResVerifyRegistrar(ZOLTNotificationClientHandlerClassOf<
                          TSurescriptsNotificationsRefResVerifyReceivedClientHandler>());
} // namespace
