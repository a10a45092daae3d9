/*
 * Runs the two patient actions by reading a patient ID from the notification's payload and passing
 * it to a window callback. The callbacks sit in one process-wide struct, which must be filled
 * through the returned reference before either action can open anything.
 */
#include "uCommonNotificationsClientActions.h"

#include "RTL/SysUtils.h"

namespace {

int PatientIDOf(TZOLTNotificationsData *Data) {
    TInterfacePtr<ICommonNotificationsClientActionPatient> Patient;
    if (!Data || !Supports(Data, Patient) || !Patient)
        throw EAssertionFailed(QStringLiteral("The notification's data does not name a patient"));
    return Patient->GetPatientID();
}

// Calling an empty std::function would throw std::bad_function_call, so the check raises a
// readable message instead.
void Open(const std::function<void(int)> &Window, int PatientID) {
    if (!Window)
        throw Exception(QStringLiteral("The patient windows are not available"));
    Window(PatientID);
}

} // namespace

ICommonNotificationsClientActionPatient::~ICommonNotificationsClientActionPatient() = default;

TCommonNotificationsPatientWindows &CommonNotificationsPatientWindows() {
    static TCommonNotificationsPatientWindows Windows;
    return Windows;
}

QString TCommonNotificationsClientActionEditPatient::ActionDesc() {
    return QStringLiteral("Edit Patient / Non-Patient");
}

void TCommonNotificationsClientActionEditPatient::DoExecute(TZOLTNotificationsData *Data, bool &) {
    // PatientIDOf runs before the body of Open, so a payload without a patient raises
    // EAssertionFailed even while the callback is unset.
    Open(CommonNotificationsPatientWindows().EditPatientMDI, PatientIDOf(Data));
}

QString TCommonNotificationsClientActionOpenInCentral::ActionDesc() {
    return QStringLiteral("Open In Central");
}

void TCommonNotificationsClientActionOpenInCentral::DoExecute(TZOLTNotificationsData *Data,
                                                              bool &) {
    Open(CommonNotificationsPatientWindows().OpenCentral, PatientIDOf(Data));
}
