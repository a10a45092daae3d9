// The module's code in this program, which offers the module's entry as the running program's,
// asked through the host's plug-in manager: its tables of registrations, the stand-ins of the
// windows still to come, its objects, and the login's check against KVLocalServer.
#include "LoadedModule.h"
#include "ZOLTEditorTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerSuite.h"

#include "uActiveSchedulerSetup.h"
#include "uActiveScheduling.h"
#include "uLogConstsSchedule.h"
#include "uPlugInIntfSchedule.h"
#include "uScheduleGlobals.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduleRegistrations.h"
#include "uScheduleReports.h"
#include "uSchedulers.h"

#include "uCentralInclude.h"
#include "uPatientAlertInclude.h"
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTConstHelper.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTDataIDs.h"
#include "uZOLTEditorBase.h"
#include "uZOLTLib.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

namespace T = ZOLTPlugInItemTypes;

// The item type of the two rows that begin with 2A9A366C in the expected table below.
constexpr char PatientAlertLocations[] = "2A9A366CA480468CAD622E40AFAC44FD";

// Puts a local server session and the client's globals together, and makes this program known to
// the plug-in manager as a module. The helpers then see the schedule items only through that
// manager, as a consumer in the client would.
class ScheduleEndToEnd : public TLocalServerSuite<TZOLTGlobalsTest<TSearchTestGlobals, 1000, 760>,
                                                  LocalServerLogin::TSession> {
protected:
    // The base has to run first, since the next step already reads ZOLTGlobals() and its plug-in
    // manager.
    void SetUp() override {
        TLocalServerSuite::SetUp();
        TZOLTPlugInManager &Plugins = *ZOLTGlobals()->PlugInManager;
        // The running program and the shared library are added only where the manager lacks them,
        // so a manager that already knows them does not list their items twice.
        for (const QString &File :
             {ZOLTLib::GetModuleFileName(nullptr), ZOLTPlugInLib::SharedLibFileName()})
            if (Plugins.IndexOf(File) < 0)
                Plugins.AddPlugIn(File, false, true);
        // Done after the adds, so that what the manager kept from before does not stand in for the
        // modules just added.
        Plugins.ClearCache();
    }

    // The host's items of a type, as the consumer asking for Supports gets them.
    static QList<const TZOLTPlugInItem *> HostItems(const char *Type,
                                                    const QString &Supports = QString()) {
        // The pointers returned are used after both local lists are gone. That works only because
        // lists made with false leave their items alive, so this flag must not change without
        // changing what is returned.
        TZOLTPlugInGroupList Groups{false};
        TZOLTPlugInItemList Items{false};
        ZOLTGlobals()->PlugInManager->LoadItems(QLatin1String(Type), Groups, Items, false,
                                                Supports);
        QList<const TZOLTPlugInItem *> Result;
        for (int I = 0; I < Items.Count(); ++I)
            Result << Items.Items(I);
        // The order is the one the manager delivered, and the tests below compare titles in that
        // order.
        return Result;
    }
    // The titles of the module's items among them.
    static QStringList Titles(const QList<const TZOLTPlugInItem *> &Items) {
        // The host's list can also hold items of the shared library, so an item counts only if its
        // Index is the ID of a row in the module's table. The host's order is kept.
        QStringList Result;
        for (const TZOLTPlugInItem *Item : Items)
            for (const auto &Row : ScheduleRegistrations::ItemRows())
                if (Item->Index == QLatin1String(Row.ID))
                    Result << Item->Title;
        return Result;
    }
    // Gives the first item of the type with exactly this ID, or null if there is none. Callers
    // check the result before they use it.
    static const TZOLTPlugInItem *HostItem(const char *Type, const QString &ID) {
        for (const TZOLTPlugInItem *Item : HostItems(Type))
            if (Item->Index == ID)
                return Item;
        return nullptr;
    }
};

} // namespace

TEST_F(ScheduleEndToEnd, TheItemsAreTheTableRowByRow) {
    // Type, ID, group, title, order, permission, supports (lines joined by "/"), in load order.
    const QStringList Expected{
        "9C7F042A|FF76171F4CBA4460907FE6F07CE7B015|2F9C3142650B437082A8AD06794214D1|Appointment "
        "Types|50|Appointment Types|",
        "9C7F042A|E737312C70DB4271B887B626A4E93F1F|2F9C3142650B437082A8AD06794214D1|Exam "
        "Rooms|0|Exam Rooms|",
        "BFAFB7E6|SFU||Schedule follow-up appointment|0||",
        "2A9A366C|83BBB348CC5D4FCF9F9CFF0DEFE1F4B7|Scheduling|Appointment Editor|100||",
        "2A9A366C|F909A342FD0B498E824501A39457983F|Scheduling|Central Tab - Appointments|50||",
        "D585AF74|16D4A2C4DEE744C2B012547EA8447B1A||SCHEDULE|0||",
        "9C7F042A|BC259D2EA92D420BB96C05A3D4C92871|2F9C3142650B437082A8AD06794214D1|Appointment "
        "Resources|1|APPOINTMENTRESOURCE|",
        "B0B93BB3|77E873D14945469DB73C97D156B4CE92||Appointment List|0|Appointment "
        "List|APPOINTMENTID",
        "9C7F042A|ED5B9C3AB62C409DAAFF69D36EC7F8A0|2F9C3142650B437082A8AD06794214D1|Appointment "
        "Manager|0|Appointments|",
        "9C7F042A|4D0BCC4435FA48F882C6036411953B50|00E60E5BBDA342838FF0AACBEFD14582|Scheduler|3|"
        "Appointments|",
        "AE87046B|785839F41FED454798CB3294FC2B9806|52385A19ACBF42D7A0999B15D82D6699|Scheduler|20|"
        "Appointments|",
        "84E3A7C3|25A8ED25CCD14AD69F0CB78638DCF9BD||Scheduler|0|Appointments|",
        "4458F3F5|90C6639BC1F3410AA3EC77B04349BCDF|6BB45E1F2CFE48CDA1194A9B13A171B5|"
        "Appointments|0||",
        "0F0A98BD|BD7FF08A80B24A94BBC9DF53DA847E18||DevuzudIdori Settings|0||",
        "AE87046B|816DCAA78D2F487A95447FF19F8ACEF3|52385A19ACBF42D7A0999B15D82D6699|"
        "DevuzudIdori|40||",
        "0F0A98BD|DFAC3F42435D4790AFED178E80473318||Scheduler Settings|0|Configure - Person "
        "Scheduler Settings|",
        "0F0A98BD|E8787328ED054AE6A78B63DD1BB16FE9||Global Scheduler Settings|0|Configure - "
        "Global Scheduler Settings|",
        "B0B93BB3|283C87B807CC4B6985B5217355E8043F||Number of Appointments|0|Number of "
        "Appointments|",
        "0F0A98BD|945EF9D1966F4A1BAFAEEC02AA28CF6F||Scheduling Data Validation|1|Configure - "
        "Scheduling Data Validation|",
        "B0B93BB3|1D20FF437C5F40D49E4D00C74CA06E27||Appointments Per Hour|0|Appointments Per "
        "Hour|",
        "B0B93BB3|ECF28B84C87C41DF873FB00D79A1DCF8||Appointment Time Breakdown|0|Appointment "
        "Time Breakdown|APPOINTMENTID",
        "B0B93BB3|135BDDB712854D0FBE0474B8ADD94792||Superbill By Appointments|0|Superbill by "
        "Appointments|APPOINTMENTID/PATIENTID",
        "B0B93BB3|A875D1BB71884339B30713AC75EDC5EB||Appointment Reminders|0|Appointment "
        "Reminders|PATIENTID",
    };
    // Checked first and fatally: with a different number of rows, the long comparison below would
    // say little about what was added or lost.
    ASSERT_EQ(ScheduleRegistrations::ItemRows().size(), 23u);
    // The key is the full type ID followed by the item ID, so an ID used under two types would
    // still give two entries.
    QMap<QString, const TZOLTPlugInItem *> ByID;
    QStringList Registered;
    for (const auto &Row : ScheduleRegistrations::ItemRows()) {
        // The host is asked for a type when a row of it is not found yet, and all its items go
        // into the map at once. The rows of that type that follow are then mostly served from the
        // map; a row the host does not know asks again.
        if (!ByID.contains(QLatin1String(Row.TypeID) + QLatin1String(Row.ID)))
            for (const TZOLTPlugInItem *Item : HostItems(Row.TypeID))
                ByID.insert(Item->ItemTypeID + Item->Index, Item);
        const TZOLTPlugInItem *Item = ByID.value(QLatin1String(Row.TypeID) + QLatin1String(Row.ID));
        // An item the host lacks becomes "missing" and its ID, so the comparison names it in its
        // place instead of stopping at a null pointer. For the others the type is cut to 8
        // characters, and line breaks in Supports become slashes: the superbill's two lines read
        // APPOINTMENTID/PATIENTID.
        Registered << (Item ? QStringList{Item->ItemTypeID.left(8), Item->Index, Item->GroupIndex,
                                          Item->Title, QString::number(Item->OrderID),
                                          Item->Permission,
                                          QString(Item->Supports).replace(u'\n', u'/')}
                                  .join(u'|')
                            : QStringLiteral("missing ") + QLatin1String(Row.ID));
    }
    EXPECT_EQ(Registered, Expected);

    // The kinds the host tells apart by class, and their flags.
    for (const TZOLTPlugInItem *Item : HostItems(T::Reports)) {
        // Items arrive as their base class, so the cast shows that the registration made the
        // report kind, which alone carries these flags.
        const auto *Report = dynamic_cast<const TZOLTPlugInItemReport *>(Item);
        ASSERT_TRUE(Report) << Item->Title.toStdString();
        // Exactly one of Graph and Report must be set: Number of Appointments is the graph, every
        // other item of this type is a report.
        const bool Graph = Report->Title == QLatin1String("Number of Appointments");
        EXPECT_EQ(Report->Graph, Graph) << Report->Title.toStdString();
        EXPECT_EQ(Report->Report, !Graph) << Report->Title.toStdString();
        EXPECT_TRUE(Report->ShowInMasterList);
    }
    for (const TZOLTPlugInItem *Item : HostItems(T::ConfigPanels))
        EXPECT_TRUE(dynamic_cast<const TZOLTConfigurePlugInItem *>(Item))
            << Item->Title.toStdString();
    // Both show types are expected at each place, so an alert can be shown there normally as well
    // as in a popup.
    for (const TZOLTPlugInItem *Item : HostItems(PatientAlertLocations)) {
        const auto *Alert = dynamic_cast<const TPatientAlertPlugInItem *>(Item);
        ASSERT_TRUE(Alert) << Item->Title.toStdString();
        EXPECT_TRUE(Alert->ShowTypes.Contains(TPatientAlertShowType::stNormal));
        EXPECT_TRUE(Alert->ShowTypes.Contains(TPatientAlertShowType::stPopup));
    }
    // The map gives null for an unknown key and the cast passes null on, so the assertion below
    // covers both a missing item and one of the wrong class.
    const auto *Dock = dynamic_cast<const TZOLTPlugInItemToolbar *>(
        ByID.value(QLatin1String(T::MainMenuToolbar) + "816DCAA78D2F487A95447FF19F8ACEF3"));
    ASSERT_TRUE(Dock);
    EXPECT_TRUE(Dock->SeparatorBefore && Dock->ShowCaption && Dock->AutoCheck);
    // Pictures: a real one where the table names one; the manager's empty one reaches the host
    // as none.
    for (const TZOLTPlugInItem *Item : HostItems(T::MainNavigator)) {
        SCOPED_TRACE(Item->Title.toStdString());
        // No bitmap and an empty bitmap count alike as no picture. The comparison runs both ways:
        // Appointment Manager must have none, and every other navigator item must have one.
        EXPECT_EQ(!Item->Bitmap || Item->Bitmap->isNull(),
                  Item->Title == QLatin1String("Appointment Manager"));
    }
    EXPECT_FALSE(ByID.value(QLatin1String(T::TaskActions) + "SFU")->Bitmap);
}

// An item may support several data IDs, and one match is enough. The superbill report names both
// and so appears in both answers, while Number of Appointments and Appointments Per Hour name none
// and appear in neither. The order is that of the registrations, not of the alphabet.
TEST_F(ScheduleEndToEnd, AConsumerOfAppointmentsOrOfPatientsFindsTheSuperbillReport) {
    EXPECT_EQ(Titles(HostItems(T::Reports, QStringLiteral("APPOINTMENTID"))),
              (QStringList{"Appointment List", "Appointment Time Breakdown",
                           "Superbill By Appointments"}));
    EXPECT_EQ(Titles(HostItems(T::Reports, QStringLiteral("PATIENTID"))),
              (QStringList{"Superbill By Appointments", "Appointment Reminders"}));
}

TEST_F(ScheduleEndToEnd, PermissionsConfigurationItemsEditorsAndManagersAreTheTables) {
    // These nine are the entries the plug-in hands out itself. Number of Appointments is not among
    // them: it is looked for in the master list below, though it is a report too.
    QStringList Module;
    for (const TZOLTPlugInClientHelperPerm &Perm : SchedulePlugIn()->Perms())
        Module << Perm.PermID + u'|' + Perm.PermName + u'|' + QString::number(Perm.PermVal);
    EXPECT_EQ(Module, (QStringList{
                          "Appointment List|Appointment List|17",
                          "Configure - DevuzudIdori|Configure - DevuzudIdori|17",
                          "Configure - Person Scheduler Settings|Configure - Person Scheduler "
                          "Settings|17",
                          "Configure - Global Scheduler Settings|Configure - Global Scheduler "
                          "Settings|17",
                          "Configure - Scheduling Data Validation|Configure - Scheduling Data "
                          "Validation|17",
                          "Appointments Per Hour|Appointments Per Hour|17",
                          "Appointment Time Breakdown|Appointment Time Breakdown|17",
                          "Superbill by Appointments|Superbill by Appointments|17",
                          "Appointment Reminders|Appointment Reminders|17",
                      }));
    // The master list's, with their bits, and the data IDs beside them.
    const struct {
        const char *Key;
        const char *Caption;
        int Bits;
        // Tells whether the key must also be in the list of data IDs. Number of Appointments is
        // the one row with a permission and no data ID, which agrees with the 0 for it in the
        // footprint of the load test.
        bool DataID;
    } Master[] = {
        {"Appointment Types", "Appointment Type", 15, true},
        {"APPOINTMENTRESOURCE", "Appointment Resource", 15, true},
        {"Appointments", "Appointment", 15, true},
        {"Scheduler Events", "Appointment Event", 15, true},
        {"APPOINTMENTSLOT", "Appointment Slot", 15, true},
        {"Exam Rooms", "Exam Rooms", 15, true},
        {"Recalls", "Recall", 15, true},
        {"Number of Appointments", "Number of Appointments", 17, false},
    };
    for (const auto &Row : Master)
        ExpectMasterListEntry(Row.Key, Row.Caption, Row.Bits, Row.DataID);

    QStringList Configs;
    // The value is read from the field its type selects: a boolean prints as true or false, all
    // other types print ConfigValInt. So SchedulerAutoRefresh, shown as 0, is a number, and
    // ActiveSchedulerShowResColors, shown as false, is a boolean.
    for (const TZOLTPlugInClientHelperConfig &C : SchedulePlugIn()->Configs())
        Configs << C.ConfigName + u'|' + C.ConfigItemName + u'|' +
                       (C.ConfigValType == TZOLTPlugInClientHelperConfigType::hctBoolean
                            ? (C.ConfigValBool ? QStringLiteral("true") : QStringLiteral("false"))
                            : QString::number(C.ConfigValInt));
    EXPECT_EQ(Configs, (QStringList{
                           "Application|AppointmentInterval|15",
                           "Application|AppointmentDuration|15",
                           "Application|ScheduleReqSSNNewPat|false",
                           "Application|ScheduleReqBirthDateNewPat|false",
                           "Users|SchedulerPosition|-1",
                           "Users|SchedulerSize|-1",
                           "Users|SchedulerHistorySize|10",
                           "Users|SchedulerAutoRefresh|0",
                           "Users|SchedulerTab|0",
                           "Users|ShowCanceledAppointments|true",
                           "Users|SchedulerOpenToTime|-1",
                           "Users|ActiveSchedulerSettings|0",
                           "Users|ActiveSchedulerShowResColors|false",
                           "Users|ActiveSchedulerShowAllRes|true",
                           "Users|ActiveSchedulerRefreshInterval|0",
                           "Users|ActiveSchedulerShowAppointmentTypeBox|true",
                       }));

    // The six editors come first and the two managers after them, in the order of the ID lists.
    // Appointment Types is in both lists and must give a different class in each.
    QStringList Classes;
    for (const char *DataID : {"Appointment Types", "Scheduler Events", "APPOINTMENTSLOT",
                               "APPOINTMENTRESOURCE", "Exam Rooms", "Recalls"})
        Classes << ZOLTEditors()->FindEditorClass(QLatin1String(DataID))->ClassName();
    for (const char *DataID : {"Appointment Types", "Appointments"})
        Classes << ZOLTManagers()->FindManagerClass(QLatin1String(DataID))->ClassName();
    EXPECT_EQ(Classes, (QStringList{"TfrmAppointmentTypeEditor", "TfrmAppointmentEventEditor",
                                    "TfrmAppointmentSlotEditor", "TfrmAppointmentResourceEditor",
                                    "TfrmExamRoomEditor", "TfrmRecallEditor",
                                    "TfrmAppointmentTypeManager", "TfrmAppointmentManager"}));
    // Compared as a full literal because clipboard data is found by its exact format name; a
    // changed name would no longer match data put there under the old one.
    EXPECT_EQ(ScheduleClipboardFormat(), QStringLiteral("application/x-kelva-scheduler-items"));
}

TEST_F(ScheduleEndToEnd, WindowsToComeSayTheyAreNotAvailableYetUntilOneIsSet) {
    TZOLTPlugInManager &Host = *ZOLTGlobals()->PlugInManager;
    // The appointment list report stands for every window still to come (built by now, so its
    // stand-in is brought back for the look and the real one set again after).
    const QString ReportID = QStringLiteral("77E873D14945469DB73C97D156B4CE92");
    // Fetched once and used to the end of the test: changing the opener changes what running the
    // item does, not the item the host holds.
    const TZOLTPlugInItem *Report = HostItem(T::Reports, ReportID);
    ASSERT_TRUE(Report);
    ScheduleNeighbourWindows().SetOpener(ReportID, {});
    // A guard and not a last statement, because a failed assertion returns early and the real
    // windows must be back for the tests that run after this one in the same process.
    const auto ListBack = qScopeGuard([] { ScheduleReports::RegisterWindows(); });
    {
        // Two answers for the two boxes expected. The inner block ends the answering before the
        // placed windows are looked at, which should show no box.
        TMessageBoxAnswerer Boxes({mrOk, mrOk});
        Host.ExecuteItem(*Report, {});
        // A window other windows open by its key.
        Guarded(
            [] { ScheduleNeighbourWindows().Open(QLatin1String(ScheduleWindows::SchedulerSync)); });
        const QString Box = QStringLiteral("Kelvaro Scheduling|");
        // Each box is recorded as its caption, a bar and its text. The order is that of the two
        // calls: first the report by its item ID, then the synchronization window by its key.
        EXPECT_EQ(Boxes.Shown,
                  (QStringList{Box + "Appointment List is not available yet.",
                               Box + "Scheduler Synchronization is not available yet."}));
    }
    // Placed ones show it where they are put: a settings panel, the dock (both built by now, so
    // their stand-ins are brought back for the look and the real ones set again after).
    for (const char *Built :
         {"BD7FF08A80B24A94BBC9DF53DA847E18", "816DCAA78D2F487A95447FF19F8ACEF3"})
        ScheduleNeighbourWindows().SetOpener(QLatin1String(Built), {});
    // Both real windows are registered again however the test ends, for the same reason as the
    // report list above.
    const auto Rebuilt = qScopeGuard([] {
        uActiveScheduling::RegisterWindows();
        uActiveSchedulerSetup::RegisterWindows();
    });
    const struct {
        const char *Type;
        const char *ID;
        const char *Text;
    } Placed[] = {
        {T::ConfigPanels, "BD7FF08A80B24A94BBC9DF53DA847E18",
         "DevuzudIdori Settings is not available yet."},
        {T::MainMenuToolbar, "816DCAA78D2F487A95447FF19F8ACEF3",
         "DevuzudIdori is not available yet."},
    };
    for (const auto &P : Placed) {
        SCOPED_TRACE(P.ID);
        TInterfacePtr<IZOLTPlugInItemIntf> Object =
            Host.CreateInstance(QLatin1String(P.Type), QLatin1String(P.ID));
        QWidget Parent;
        // Stays null when the object offers neither interface. The cast to QLabel below then gives
        // null as well, so that case fails at the assertion and not at a call on a null pointer.
        QWidget *Shown = nullptr;
        if (auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Object)) {
            Panel->Prepare(&Parent);
            Shown = Panel->GetWinControl();
        } else if (auto Docked = TInterfacePtr<IZOLTPlugInItemDockItemIntf>::Query(Object)) {
            Docked->Prepare(&Parent);
            Shown = Docked->GetWinControl();
        }
        auto *Label = qobject_cast<QLabel *>(Shown);
        ASSERT_TRUE(Label);
        EXPECT_EQ(Label->text(), QLatin1String(P.Text));
    }

    // A later window plugs in by item ID, and nothing else moves.
    int Opened = 0;
    // The opener only counts and hands back an empty interface, so the host must cope with a
    // window that gives it no object.
    ScheduleNeighbourWindows().SetOpener(ReportID, [&Opened] {
        ++Opened;
        return TInterfacePtr<IZOLTPlugInItemIntf>();
    });
    Host.ExecuteItem(*Report, {});
    ScheduleNeighbourWindows().SetOpener(ReportID, {});
    EXPECT_EQ(Opened, 1);
    EXPECT_EQ(ScheduleNeighbourWindows().Text(ReportID), "Appointment List is not available yet.");
}

// An editor class set later opens in place of the stand-in; taken back, the stand-in says its
// text again.
TEST_F(ScheduleEndToEnd, AnEditorClassSetLaterIsTheOneTheRegistryOpens) {
    // A replacement that shows no form: it has just enough of the editor class to be registered
    // and to count how often the registry asks it for an editor.
    struct TOpened final : TfrmZOLTEditorBaseClass {
        // Mutable because Create is const in the base class and still has to count.
        mutable int Made = 0;
        // The same class name the registry reports for Recalls in the table test above.
        QString ClassName() const override { return QStringLiteral("TfrmRecallEditor"); }
        bool IsMDISizable() const override { return false; }
        void Delete(const QString &, bool, QWidget *) const override {}
        void DoDelete(const QString &) const override {}
        bool IsClassOf(const TForm *) const override { return false; }
        TfrmZOLTEditorBase *Create(TComponent *) const override {
            // Counted before the throw, so the attempt is recorded although no editor comes out of
            // it. EAbort ends the edit quietly: Guarded shows no box for it, which the single
            // expected box below confirms.
            ++Made;
            throw EAbort();
        }
    } Real;
    // The registry keeps the address of a local object, so the class must be taken back before the
    // test returns. Only non-fatal checks are used here, so no early return can skip that step.
    ScheduleNeighbourWindows().SetEditorClass(QStringLiteral("Recalls"), &Real);
    TMessageBoxAnswerer Boxes({mrOk});
    Guarded(
        [] { ZOLTEditors()->EditorEdit(QStringLiteral("Recalls"), QStringLiteral("3"), nullptr); });
    ScheduleNeighbourWindows().SetEditorClass(QStringLiteral("Recalls"), nullptr);
    Guarded(
        [] { ZOLTEditors()->EditorEdit(QStringLiteral("Recalls"), QStringLiteral("3"), nullptr); });
    EXPECT_EQ(Real.Made, 1);
    EXPECT_EQ(Boxes.Shown, QStringList{"Kelvaro Scheduling|Recall Editor is not available yet."});
}

TEST_F(ScheduleEndToEnd, TheModulesObjectsLiveInsideTheClient) {
    ASSERT_TRUE(ScheduleGlobals());
    // Every name in the module's table of pictures must give a picture. The count is checked as
    // well, since a loop over an empty table would pass without looking at anything.
    for (int I = 0; I < ScheduleImageCount(); ++I)
        EXPECT_FALSE(ScheduleGlobals()->Image(QLatin1String(ScheduleImageName(I))).isNull())
            << ScheduleImageName(I);
    EXPECT_EQ(ScheduleImageCount(), 20);
    // An unknown name gives a null picture and not an exception, so a caller has to test for it.
    EXPECT_TRUE(ScheduleGlobals()->Image(QStringLiteral("NoSuchPicture")).isNull());

    TLogConstsSchedule *Log = LogConstsSchedule();
    EXPECT_EQ(Log->Count(), 7);
    EXPECT_EQ(Log->Appointment->Name(), "Appointment");
    EXPECT_EQ(Log->AppointmentSlot->ID(), "C2A24D1DCDF147D1AE165228B4655873");
    // Looks the name up the other way round, from the ID to the name shown for it.
    EXPECT_EQ(Log->GetItemName(QStringLiteral("7DB2007219E24E04AB527833763FFA1B")), "Recall");

    // The program's own registration ran before these globals: made again inside the client,
    // the list frees the scheduler windows still in it.
    FreeSchedulers();
    CreateSchedulers();
    ASSERT_TRUE(Schedulers());
    // QPointer becomes null by itself when its form is destroyed, so the test can ask later
    // whether the list freed the form without touching freed memory.
    QPointer<TForm> First = TForm::CreateForm<TForm>(nullptr);
    QPointer<TForm> Second = TForm::CreateForm<TForm>(nullptr);
    Schedulers()->Add(First);
    Schedulers()->Add(Second);
    // First is added a second time on purpose. Three adds give two entries, and the deletion of
    // Second takes its entry out again, so Count is 1: the list ignores duplicates and drops a
    // form that is destroyed elsewhere.
    Schedulers()->Add(First);
    delete Second.data();
    EXPECT_EQ(Schedulers()->Count(), 1);
    // First is still in the list here, so freeing the list must destroy it; nothing else in the
    // test deletes that form.
    FreeSchedulers();
    EXPECT_TRUE(First.isNull());
    // Without client globals CreateSchedulers leaves the list unmade, the same rule by which the
    // load test expects no TSchedulers entry in its first log.
    SetZOLTGlobals(nullptr);
    CreateSchedulers();
    EXPECT_FALSE(Schedulers());
    // The fixture still owns these globals, so they are put back before its teardown and before
    // later code reads ZOLTGlobals().
    SetZOLTGlobals(FGlobals.get());
}

TEST_F(ScheduleEndToEnd, TheServerOffersTheLibraryTheModuleChecksFor) {
    const TZOLTPlugInCheckList &CheckList = ZOLTClientAndServerPlugInCheckList();
    // Stays -1 when the ID is not in the list, which the assertion below catches before the index
    // is used. The IDs are compared without regard to case.
    int At = -1;
    for (int I = 0; I < CheckList.Count(); ++I)
        if (CheckList.IDs(I).compare(QLatin1String(ScheduleCheckListID), Qt::CaseInsensitive) == 0)
            At = I;
    ASSERT_GE(At, 0);
    // The paths are compared in canonical form, so a relative path or a symbolic link to the same
    // file still counts as equal.
    EXPECT_EQ(QFileInfo(CheckList.ModuleNames(At)).canonicalFilePath(),
              QFileInfo(ZOLTLib::GetModuleFileName(nullptr)).canonicalFilePath());
    TLoginPlugIns PlugIns;
    TLoginPlugIn *PlugIn = PlugIns.Add();
    // The request is filled from the check list's own entry, so the server is asked about the same
    // ID and module name that the program registered.
    PlugIn->SetID(CheckList.IDs(At));
    PlugIn->SetModuleName(CheckList.ModuleNames(At));
    bool Success = false;
    // Both results start with the opposite of what is expected: false, and a text that is not
    // empty. The checks after the call can therefore pass only if the call has really written
    // both.
    QString Failed = QStringLiteral("left over");
    // Goes to the server over the message and channel of the fixture's logged-in Admin session, so
    // SetUp must have connected it before this point.
    CoLoginSvc::Create(Admin->Message, Admin->Channel)->PlugInCheck(&PlugIns, Success, Failed);
    EXPECT_TRUE(Success);
    EXPECT_EQ(Failed, "");
}
