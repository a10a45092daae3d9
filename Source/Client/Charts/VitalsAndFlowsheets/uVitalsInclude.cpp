/*
 * Packs a set's ID and its patient's ID into the two parameters of an application message, and
 * reads the set's ID back out of one.
 */
#include "uVitalsInclude.h"

#include "ZOLT.DB.Lib.h"

void VitalsMessages::Send(int Msg, const QString &ReadGroupID, std::int32_t PatientID) {
    TGUIDNotifier Notifier;
    Notifier.ID = ReadGroupID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier),
               TZOLTMessageParam(PatientID));
}

QString VitalsMessages::ReadGroupIDOf(TZOLTMessageParam Param1) {
    const auto *Notifier = reinterpret_cast<const TGUIDNotifier *>(Param1);
    return Notifier ? Notifier->ID : QString();
}
