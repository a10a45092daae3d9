#pragma once

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include <QString>

class TDAWhereBuilder;
class TZOLTDADynWhereExpList;
class QWidget;
struct TKelvaRecordKind;

// The scheduling library's set-up records as record kinds: appointment types ("Appointment
// Types" of "AppointmentTypeSvc", keys from the counter "APPTTYPE"), exam rooms ("Exam Rooms" of
// "ExamRoomSvc", counter "ExamRoom") and appointment resources ("APPOINTMENTRESOURCE" of
// "AppointmentResourceSvc"). Their fields are the schema units' (AppointmentTypeSchemaClient and
// the others), in their order. The module's registrations give their permissions and data IDs,
// so the kinds register nothing themselves.
const TKelvaRecordKind &AppointmentTypeRecordKind();
const TKelvaRecordKind &ExamRoomRecordKind();
// The editor's fields are the resource table's first 23 (the conversion's key left out).
const TKelvaRecordKind &AppointmentResourceRecordKind();
// Slot definitions ("APPOINTMENTSLOT" of "AppointmentSlotSvc", text keys): an editor, no manager;
// resources list them in their own editor.
const TKelvaRecordKind &AppointmentSlotRecordKind();

// The plug-in object of a manager's navigator item: executed, it opens the manager the way its
// Manage routine does (with no parent form); the item's custom data is not used.
class TScheduleManagerWrapper : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemExecuteIntf,
                                public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    explicit TScheduleManagerWrapper(void (*Manage)(QWidget *ParentForm));
    ~TScheduleManagerWrapper() override;

    void Execute(const QString &CustomStrData) override;

private:
    void (*FManage)(QWidget *ParentForm);
};

namespace ScheduleLibrary {

// The managers' name criterion: the text anywhere in the field, in any letter case, a % or _ in
// it standing for itself. A blank text adds nothing; a text longer than the field is still a
// criterion, so it finds no name rather than every one.
void AddNameCondition(TZOLTDADynWhereExpList &ExpList, TDAWhereBuilder &Where,
                      const QString &FieldName, const QString &Text);
// "Active Status" (0 "Any", 1 "Active Only", 2 "Inactive Only"): the flag field "F" for active
// only, "T" for inactive only, nothing for any.
void AddActiveStatusCondition(TZOLTDADynWhereExpList &ExpList, TDAWhereBuilder &Where,
                              const QString &FieldName, int Status);

// The application setting "AppointmentDuration": the minutes a new appointment lasts (15 while
// no login holds the setting).
int AppointmentDuration();

} // namespace ScheduleLibrary
