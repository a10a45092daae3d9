/*
 * Registers the library's real windows with the shared neighbour window table. Navigator items get
 * factories that create a wrapper object on demand, while data IDs get editor and manager classes.
 * The IDs must equal the DataID texts of the record kinds.
 */
#include "uScheduleLibraryWindows.h"

#include "AppointmentResource.Editor.h"
#include "AppointmentResource.Manager.h"
#include "AppointmentSlot.Editor.h"
#include "uAppointmentTypeEditor.h"
#include "uAppointmentTypeManager.h"
#include "uExamRoomEditor.h"
#include "uExamRoomManager.h"
#include "uScheduleNeighbourWindows.h"

#include "uZOLTEditorBase.h"
#include "uZOLTSearchExBase.h"

namespace {

template <class TWrapper> TZOLTPlugInFactoryProc WrapperFactory() {
    // The lambda captures nothing and makes a new wrapper each time it is called, so registering
    // creates no window or wrapper yet.
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>()); };
}

} // namespace

void RegisterScheduleLibraryWindows() {
    // Held by reference, so that the entries land in the shared table and not in a copy.
    TModuleNeighbourWindows &Windows = ScheduleNeighbourWindows();
    Windows.SetOpener(QStringLiteral("FF76171F4CBA4460907FE6F07CE7B015"),
                      WrapperFactory<TAppointmentTypeWrapper>());
    Windows.SetOpener(QStringLiteral("E737312C70DB4271B887B626A4E93F1F"),
                      WrapperFactory<TExamRoomManagerWrapper>());
    Windows.SetOpener(QStringLiteral("BC259D2EA92D420BB96C05A3D4C92871"),
                      WrapperFactory<TAppointmentResourceWrapper>());
    const QString Types = QStringLiteral("Appointment Types");
    Windows.SetEditorClass(Types, &EditorClassOf<TfrmAppointmentTypeEditor>());
    Windows.SetManagerClass(Types, &SearchExClassOf<TfrmAppointmentTypeManager>());
    // Only the editor is registered by data ID; the exam room manager is reached through its
    // wrapper above.
    Windows.SetEditorClass(QStringLiteral("Exam Rooms"), &EditorClassOf<TfrmExamRoomEditor>());
    Windows.SetEditorClass(QStringLiteral("APPOINTMENTRESOURCE"),
                           &EditorClassOf<TfrmAppointmentResourceEditor>());
    Windows.SetEditorClass(QStringLiteral("APPOINTMENTSLOT"),
                           &EditorClassOf<TfrmAppointmentSlotEditor>());
}
