/*
 * Describes the scheduling set-up records as data, so that generic editors and managers can work
 * from one description per kind. Each accessor builds its kind on first use from the schema unit's
 * field list, with KindFields adding captions and CheckColumn marking a flag column. The rest is
 * shared by the managers: a wrapper that opens one from the navigator, the search conditions for
 * name and active status, and the default appointment length.
 */
#include "uScheduleLibraryKinds.h"
#include "uScheduleGlobals.h"

#include "AppointmentResourceSchemaClient_Intf.h"
#include "AppointmentSlotSchemaClient_Intf.h"
#include "AppointmentTypeSchemaClient_Intf.h"
#include "ExamRoomSchemaClient_Intf.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "DA/DADataStreamer.h"
#include "DA/DAWhereBuilder.h"
#include "RTL/Variants.h"

#include <QCoreApplication>

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace {

QString SlText(const char *Source) {
    // The context string is part of the lookup key for translations, so renaming it loses the
    // translated texts.
    return QCoreApplication::translate("uScheduleLibraryKinds", Source);
}

// The schema unit's fields in its order, those named in Captions shown under their captions.
std::vector<TKelvaRecordKindField>
KindFields(std::span<const TDASchemaField> Fields,
           std::initializer_list<std::pair<const char *, QString>> Captions = {}) {
    std::vector<TKelvaRecordKindField> Result;
    for (const TDASchemaField &Field : Fields) {
        // Name, type and size come from the schema; the caption is left unset unless a pair below
        // names the field. With {"EXAMROOMNAME", "Exam Room"} only that field gets a caption. The
        // comparison is case-sensitive, and a name that matches no field is passed over silently.
        TKelvaRecordKindField Made{QLatin1String(Field.Name), DADataTypeToFieldType(Field.DataType),
                                   Field.Size};
        for (const auto &[Name, Caption] : Captions)
            if (Made.FieldName == QLatin1String(Name))
                Made.Caption = Caption;
        Result.push_back(std::move(Made));
    }
    return Result;
}

// The inactive flag as a manager's check column.
void CheckColumn(std::vector<TKelvaRecordKindField> &Fields, const char *Name) {
    // Changes the finished list in place, so it has to run after KindFields. A name that is not in
    // the list changes nothing.
    for (TKelvaRecordKindField &Field : Fields)
        if (Field.FieldName == QLatin1String(Name)) {
            Field.Caption = SlText("Inactive");
            Field.Check = true;
        }
}

} // namespace

const TKelvaRecordKind &AppointmentTypeRecordKind() {
    // Built once, on the first call, and the same object is returned from then on, so callers may
    // keep the reference. The texts are translated at that moment: a translator installed later
    // does not change them. The other kinds below work the same way.
    static const TKelvaRecordKind Kind = [] {
        using namespace AppointmentTypeSchemaClient;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Appointment Types");
        K.DisplayName = SlText("Appointment Type");
        K.ServiceName = QStringLiteral("AppointmentTypeSvc");
        K.KeyField = QStringLiteral("APPOINTMENTTYPEID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = SlText("Appointment Type");
        K.EditorTable = QStringLiteral("AppointmentTypeEditor");
        // The key counter's name.
        K.DatabaseTable = QStringLiteral("APPTTYPE");
        K.EditorFields = KindFields(AppointmentTypeEditorFields);
        K.ManagerCaption = SlText("Appointment Type Manager");
        K.ManagerTable = QStringLiteral("AppointmentTypeManager");
        // The manager adds the colour column between the name and the flag itself.
        K.ManagerFields = KindFields(AppointmentTypeManagerFields,
                                     {{"APPOINTMENTTYPENAME", SlText("Appointment Type Name")}});
        // The flag marks inactive types, so "F" in it means active, as AddActiveStatusCondition
        // relies on.
        K.ActiveField = QStringLiteral("APPOINTMENTTYPEINACTIVE");
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &ExamRoomRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using namespace ExamRoomSchemaClient;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Exam Rooms");
        K.DisplayName = SlText("Exam Rooms");
        K.ServiceName = QStringLiteral("ExamRoomSvc");
        K.KeyField = QStringLiteral("EXAMROOMID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = SlText("Exam Rooms");
        K.EditorTable = QStringLiteral("ExamRoomEditor");
        K.DatabaseTable = QStringLiteral("ExamRoom");
        K.EditorFields = KindFields(ExamRoomEditorFields, {{"EXAMROOMNAME", SlText("Exam Room")}});
        K.ManagerCaption = SlText("Exam Room Manager");
        K.ManagerTable = QStringLiteral("ExamRoomManager");
        K.ManagerFields =
            KindFields(ExamRoomManagerFields, {{"EXAMROOMNAME", SlText("Exam Room Name")}});
        // Rooms are offered by the book's own menus, not by lookups.
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &AppointmentResourceRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using namespace AppointmentResourceSchemaClient;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("APPOINTMENTRESOURCE");
        K.DisplayName = SlText("Appointment Resource");
        K.ServiceName = QStringLiteral("AppointmentResourceSvc");
        K.KeyField = QStringLiteral("RESOURCEID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = SlText("Appointment Resource Editor");
        K.EditorTable = QStringLiteral("AppointmentResourceEditor");
        K.DatabaseTable = QStringLiteral("ApptRsrc");
        // Cuts by position, not by name: a field inserted among the first 23 of the schema pushes
        // the last of them out of the editor. The schema list must hold at least 23 fields, since
        // first() does not promise a check.
        K.EditorFields = KindFields(std::span(AppointmentResourceEditorFields).first(23));
        K.ManagerCaption = SlText("Appointment Resource Manager");
        K.ManagerTable = QStringLiteral("AppointmentResourceManager");
        K.ManagerFields = KindFields(AppointmentResourceManagerFields,
                                     {{"RESOURCENAME", SlText("Appointment Resource Name")}});
        // Needs ManagerFields filled by the line above, as it looks the flag up there.
        CheckColumn(K.ManagerFields, "RESOURCEINACTIVE");
        K.ActiveField = QStringLiteral("RESOURCEINACTIVE");
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &AppointmentSlotRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using namespace AppointmentSlotSchemaClient;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("APPOINTMENTSLOT");
        K.DisplayName = SlText("Appointment Slot");
        K.ServiceName = QStringLiteral("AppointmentSlotSvc");
        K.KeyField = QStringLiteral("APPOINTMENTSLOTID");
        // The other three kinds have integer keys; slot keys must be handled as text. No manager
        // table or manager fields are set for this kind.
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = SlText("Appointment Slot Editor");
        K.EditorTable = QStringLiteral("AppointmentSlotEditor");
        K.DatabaseTable = QStringLiteral("APPTSLOT");
        K.EditorFields =
            KindFields(AppointmentSlotEditorFields, {{"APPOINTMENTSLOTNAME", SlText("Slot Name")}});
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TScheduleManagerWrapper::TScheduleManagerWrapper(void (*Manage)(QWidget *ParentForm))
    : FManage(Manage) {}

TScheduleManagerWrapper::~TScheduleManagerWrapper() = default;

void TScheduleManagerWrapper::Execute(const QString &) {
    FManage(nullptr);
}

namespace ScheduleLibrary {

void AddNameCondition(TZOLTDADynWhereExpList &ExpList, TDAWhereBuilder &Where,
                      const QString &FieldName, const QString &Text) {
    // No size: a longer text asks for a name no row can hold.
    ExpList.AddStringExp(Where, FieldName, 0, Text, true, true);
}

void AddActiveStatusCondition(TZOLTDADynWhereExpList &ExpList, TDAWhereBuilder &Where,
                              const QString &FieldName, int Status) {
    // Any status outside 1 and 2 adds no condition, so 0 and unexpected values alike list active
    // and inactive rows together.
    if (Status != 1 && Status != 2)
        return;
    // The field holds the inactive flag, so the letters are the reverse of the status wording:
    // status 1 on RESOURCEINACTIVE gives RESOURCEINACTIVE = "F", and status 2 gives "T".
    ExpList.AddToList(Where.NewBinaryExpression(
        Where.NewField(QString(), FieldName),
        Where.NewConstant(Variant(Status == 1 ? QStringLiteral("F") : QStringLiteral("T")),
                          TDADataType::datString),
        TDABinaryOperator::dboEqual));
}

int AppointmentDuration() {
    // Asked again on each call, so nothing is cached here.
    return ScheduleConfigInteger("Application", "AppointmentDuration", 15);
}

} // namespace ScheduleLibrary
