/*
 * Copies the new-patient columns of one appointment row into a fresh object that the caller owns,
 * leaving the query to decide whether there is anything to copy.
 */
#include "ScheduleNewPatients.h"

#include "LocalSql.h"

#include "Common.Consts.Shared.h"
#include "KVSvrSchedule_Intf.h"

#include <QSqlQuery>

#include <cmath>

namespace ScheduleNewPatients {

std::unique_ptr<TGetInfoForNewPatient> ReadInfoForNewPatient(const QSqlDatabase &db,
                                                             qint32 appointmentID) {
    // A PatientID of null and one of 0 both mean that no patient is on file.
    QSqlQuery row = LocalSqlRun(
        db,
        QStringLiteral("SELECT NewPatientFirstName, NewPatientMiddleName, NewPatientLastName, "
                       "NewPatientBirthDate, NewPatientSex, NewPatientSocialSecurity, "
                       "NewPatientPhoneNumber FROM Appt WHERE AppointmentID = ? AND "
                       "COALESCE(PatientID, 0) = 0"),
        {appointmentID});
    if (!row.next())
        return nullptr;
    auto info = std::make_unique<TGetInfoForNewPatient>();
    TPatientSubStructName &name = *info->Name();
    name.SetFirst(row.value(0).toString());
    name.SetMiddle(row.value(1).toString());
    name.SetLast(row.value(2).toString());
    TPatientSubStructMinDemo &demo = *info->MinDemo();
    const QVariant born = row.value(3);
    // The null flag is set apart from the value, since a null read as a number would be 0, a real
    // date in 1899.
    demo.BirthDate()->SetIsNull(born.isNull());
    if (!born.isNull())
        demo.BirthDate()->SetValue(TDateTime(std::floor(born.toDouble())));
    // A stored code that is not in the list gives no item and becomes sexUnknown.
    const auto *sex = CommonConsts::Instance()->Sex->GetItemByID(row.value(4).toString());
    demo.SetSex(sex ? sex->Typed() : TSex::sexUnknown);
    demo.SetSocialSecurity(row.value(5).toString());
    info->Phone()->SetPhoneNumber(row.value(6).toString());
    return info;
}

} // namespace ScheduleNewPatients
