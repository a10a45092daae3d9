// The e-prescribing network's three EDI profile types against KVLocalServer, driven as a user
// does: each added from the profile manager, its outgoing format chosen from the formats the
// server offers its type, an option set and saved into the type's table; reopening; and the
// relay's script declarations in the profile script compiler.

#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uEDIProfileEditorEPrescribing.h"
#include "uEDIProfileEditorMedicationHistory.h"
#include "uEDIProfileEditorPrescriptionBenefits.h"

#include "uEDIDataTypesIncludeChartsShared.h"

#include "uEDIClientScriptEngineCompile.h"
#include "Script/ScriptComponent.h"
#include "uEDIProfileManager.h"
#include "uEDIProfileTypes.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One demo practice serves the whole fixture, and the profiles inserted with fixed ids share the
// E7 prefix that SetUp clears before each test. AddFromManager or EditEDIProfileMDI opens an
// editor, the small helpers read and move its format box, and Save is then followed into the
// tables by SQL, so a value that is only right on screen still fails. The fixture tests therefore
// look at both ends: the controls and the stored row. The script test at the end stands apart,
// with no fixture and no server, and only compiles text.
const QString NewRx = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B01");
const QString RefillResponse = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B02");
const QString HistoryRequest = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B03");
const QString Benefits270 = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B04");

class EPrescribingProfiles : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"EDIPROFILES"});
        // The reopening test inserts fixed ids, so rows left by an earlier run have to go first.
        Exec(QStringLiteral("DELETE FROM EDIPROFILES WHERE EDIProfileID LIKE 'E7%'"));
    }

    // The manager's Add menu, the type chosen by its title.
    template <class TEditor> TEditor *AddFromManager(const QString &Title) {
        // Goes by way of the manager window, then hands back the editor that the chosen entry
        // opened. The result is null when no manager appeared, so callers assert on it before
        // using it.
        ManageEDIProfilesMDI(Main);
        auto *Manager = Last<TfrmEDIProfileManager>();
        if (!Manager)
            return nullptr;
        // A menu sends this signal just before it opens. Sending it by hand lets a handler fill
        // the menu without showing it, so it must come before the actions are read.
        emit Manager->mnuAddType->aboutToShow();
        // An entry's text may carry an ampersand for its shortcut letter; it is removed so that
        // the plain type name matches.
        for (QAction *Entry : Manager->mnuAddType->actions())
            if (Entry->text().remove(u'&') == Title)
                Entry->trigger();
        Manager->Close();
        return Last<TEditor>();
    }
    // Lists the texts as the box shows them, in box order, with the empty choice "< None >"
    // included as the first.
    static QStringList Offered(TfrmEDIProfileEditorOutgoing *Editor) {
        QStringList Names;
        for (int i = 0; i < Editor->cboOutgoingFormat->count(); ++i)
            Names << Editor->cboOutgoingFormat->ShowText(i);
        return Names;
    }
    static QString Shown(TKelDBIDComboBox *Combo) { return Combo->ShowText(Combo->currentIndex()); }
    // The Down key until the box shows Text, as a user picks from a closed list.
    static bool Choose(TKelDBIDComboBox *Combo, const QString &Text) {
        // Moves downwards only, from the present entry, and gives up after 20 presses. A format
        // that is not offered ends in false and not in an endless loop, and an entry above the
        // present one is not reached.
        Combo->setFocus();
        for (int I = 0; I < 20 && Shown(Combo) != Text; ++I)
            QTest::keyClick(Combo, Qt::Key_Down);
        return Shown(Combo) == Text;
    }
    // Writes the general profile row alone. The row in the type's own table is left to the caller,
    // which is how the reopening test gets a history profile without one.
    static void InsertProfile(const QString &ID, const QString &Name, const QString &TypeID) {
        Exec(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                            "EDIProfileInactive, EDIPROFILETYPEID) VALUES ('%1', '%2', 'F', '%3')")
                 .arg(ID, Name, TypeID));
    }
    // Counts open editors of all three types, since each derives from the outgoing editor. Forms
    // already destroyed (a null pointer) or being released are left out; otherwise a closed window
    // could still be counted.
    static int OpenEditors() {
        int Count = 0;
        for (const QPointer<TForm> &Form : Screen().FormList())
            Count += Form && !Form->Releasing() &&
                     dynamic_cast<TfrmEDIProfileEditorOutgoing *>(Form.data());
        return Count;
    }
};

} // namespace

TEST_F(EPrescribingProfiles, EachTypeSavesItsOutgoingFormatAndOptionInItsTable) {
    const TEDIDataTypesConstsCharts &Types = EDIDataTypesConstsCharts();
    const struct {
        QString Title;
        // Each case opens a different editor class; the function returns the shared base, so the
        // loop below can treat them alike.
        std::function<TfrmEDIProfileEditorOutgoing *()> Add;
        const char *Group;
        QString Format;
        QString FormatName;
        // Each query gives three fields: format, options and a flag that must be 1. For
        // e-prescribing the flag tells that the refill-response format is null; the other two
        // tables are given a constant 1, so one check serves all cases.
        const char *Stored;
        // Offered to the other network types only.
        QString NotOffered;
    } Cases[] = {
        {Types.EPrescribing->Name,
         [&] { return AddFromManager<TfrmEDIProfileEditorEPrescribing>(Types.EPrescribing->Name); },
         "Outgoing (NEWRX) Format", NewRx, QStringLiteral("NCPDP SCRIPT NewRx"),
         "SELECT NEWRXFORMATID, NEWRXFORMATOPTIONS, REFILLRESFORMATID IS NULL FROM "
         "EDIPROFILESEPRESCRIBE WHERE EDIPROFILEID = '%1'",
         QStringLiteral("NCPDP SCRIPT Medication History Request")},
        {Types.MedicationHistory->Name,
         [&] {
             return AddFromManager<TfrmEDIProfileEditorMedicationHistory>(
                 Types.MedicationHistory->Name);
         },
         "Outgoing Format", HistoryRequest,
         QStringLiteral("NCPDP SCRIPT Medication History Request"),
         "SELECT FORMATID, FORMATOPTIONS, 1 FROM EDIPROFILESMEDHIST WHERE EDIPROFILEID = '%1'",
         QStringLiteral("NCPDP SCRIPT NewRx")},
        {Types.PrescriptionBenefits->Name,
         [&] {
             return AddFromManager<TfrmEDIProfileEditorPrescriptionBenefits>(
                 Types.PrescriptionBenefits->Name);
         },
         "Outgoing Format", Benefits270, QStringLiteral("X12 270 Prescription Benefits Inquiry"),
         "SELECT FORMATID, FORMATOPTIONS, 1 FROM EDIPROFILESPRESCRIPTIONBENEFITS WHERE "
         "EDIPROFILEID = '%1'",
         QStringLiteral("NCPDP SCRIPT Refill Response")},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Title.toStdString());
        TfrmEDIProfileEditorOutgoing *Editor = C.Add();
        ASSERT_TRUE(Editor);
        EXPECT_EQ(Editor->boxOutgoing->title(), QLatin1String(C.Group));
        const QStringList Formats = Offered(Editor);
        EXPECT_EQ(Formats.first(), QStringLiteral("< None >"));
        EXPECT_TRUE(Formats.contains(C.FormatName));
        EXPECT_FALSE(Formats.contains(C.NotOffered)) << Formats.join(u',').toStdString();
        // The list compares whole entries, so "NCPDP SCRIPT NewRx" does not count as a match for
        // "NCPDP SCRIPT".
        EXPECT_FALSE(Formats.contains(QStringLiteral("NCPDP SCRIPT"))) << "parsers are not";

        // The accented letter takes a non-ASCII name through typing and saving.
        FocusAndType(Editor->edtName, QStringLiteral("Réseau ") + C.Title.left(12));
        ASSERT_TRUE(Choose(Editor->cboOutgoingFormat, C.FormatName));
        // The options belong to the chosen format, so they can be read only after the choice. The
        // assertion also guards the access to item 0 below.
        ASSERT_GE(Editor->insOutgoingOptions->Count(), 1);
        EXPECT_EQ(Editor->insOutgoingOptions->Items(0)->Caption(),
                  C.Format == Benefits270 ? QStringLiteral("Submitter ID")
                                          : QStringLiteral("Sender ID"));
        Editor->insOutgoingOptions->UserEdited(Editor->insOutgoingOptions->Items(0),
                                               QStringLiteral("ACCT-7"));
        // The profile has its id before it is first saved. It is kept here because the checks
        // after the save look up rows by it.
        const QString ID = Editor->ProfileID();
        // Collects exceptions raised while saving, so that a failure is reported with its
        // messages.
        TCaughtExceptions Caught;
        ASSERT_TRUE(Editor->Save(true, false, true));
        EXPECT_TRUE(Caught.Messages.isEmpty()) << qPrintable(Caught.Messages.join('\n'));
        // A row comes back as one string with its fields parted by bars, for example the format
        // id, then "SENDERID=ACCT-7", then 1.
        const QStringList Row = Rows(QString::fromLatin1(C.Stored).arg(ID));
        ASSERT_EQ(Row.size(), 1);
        EXPECT_EQ(Row[0].section(u'|', 0, 0), C.Format);
        // Only the start is compared, because further options of the format may follow the first.
        EXPECT_TRUE(Row[0]
                        .section(u'|', 1, 1)
                        .startsWith((C.Format == Benefits270 ? QStringLiteral("SUBMITTERID")
                                                             : QStringLiteral("SENDERID")) +
                                    QStringLiteral("=ACCT-7")))
            << Row[0].toStdString();
        // Taken from the end, so the flag is found whatever the options text holds.
        EXPECT_EQ(Row[0].section(u'|', -1), QStringLiteral("1"));
        EXPECT_EQ(Rows(QStringLiteral("SELECT EDIPROFILETYPEID FROM EDIPROFILES WHERE "
                                      "EDIProfileID = '%1'")
                           .arg(ID)),
                  QStringList{Types.GetItemByName(C.Title)->ID});
        // Removed by its own id, because the cleanup in SetUp matches only ids that begin with E7.
        Exec(QStringLiteral("DELETE FROM EDIPROFILES WHERE EDIProfileID = '%1'").arg(ID));
    }
}

TEST_F(EPrescribingProfiles, ReopeningAnEPrescribingProfileBringsItForwardAndOthersOpenAgain) {
    const TEDIDataTypesConstsCharts &Types = EDIDataTypesConstsCharts();
    const QString ERx = QStringLiteral("E7000000000000000000000000000001");
    const QString History = QStringLiteral("E7000000000000000000000000000002");
    // The two profiles differ on purpose: the first also gets a row in its type's table below, the
    // second has only this one.
    InsertProfile(ERx, QStringLiteral("Network"), Types.EPrescribing->ID);
    InsertProfile(History, QStringLiteral("History"), Types.MedicationHistory->ID);
    // A refill-response format the editor does not show stays as it is.
    Exec(QStringLiteral("INSERT INTO EDIPROFILESEPRESCRIBE (EDIPROFILEID, NEWRXFORMATID, "
                        "NEWRXFORMATOPTIONS, REFILLRESFORMATID, REFILLRESFORMATOPTIONS) VALUES "
                        "('%1', '%2', 'SENDERID=OLD', '%3', 'SENDERID=REFILL')")
             .arg(ERx, NewRx, RefillResponse));

    EditEDIProfileMDI(ERx, Types.EPrescribing->ID, Main);
    auto *First = Last<TfrmEDIProfileEditorEPrescribing>();
    ASSERT_TRUE(First);
    EXPECT_EQ(Shown(First->cboOutgoingFormat), QStringLiteral("NCPDP SCRIPT NewRx"));
    ASSERT_GE(First->insOutgoingOptions->Count(), 1);
    EXPECT_EQ(First->insOutgoingOptions->Items(0)->Text(), QStringLiteral("OLD"))
        << "the stored options fill the grid";
    // Another window takes the focus first. Without it the editor would still be the active one,
    // and the check that reopening brings it forward would prove nothing.
    auto *Other = TfrmZOLTForm::CreateMDI<TfrmZOLTForm>(FOwner.get());
    Other->Show();
    Other->activateWindow();
    EditEDIProfileMDI(ERx, Types.EPrescribing->ID, Main);
    EXPECT_EQ(OpenEditors(), 1);
    // The same object must come back, not a new editor that replaced the first.
    EXPECT_EQ(Last<TfrmEDIProfileEditorEPrescribing>(), First);
    ASSERT_TRUE(First->SubWindow());
    EXPECT_EQ(First->SubWindow()->mdiArea()->activeSubWindow(), First->SubWindow());

    // Another format: its own options, the stored text read into them; "< None >" saves nulls.
    ASSERT_TRUE(Choose(First->cboOutgoingFormat, QStringLiteral("NCPDP SCRIPT Refill Response")));
    EXPECT_EQ(First->insOutgoingOptions->Count(), 2);
    EXPECT_EQ(First->insOutgoingOptions->Items(0)->Text(), QStringLiteral("OLD"));
    First->cboOutgoingFormat->setFocus();
    // Home goes straight to the first entry, "< None >", which Choose could not reach because it
    // only moves down.
    QTest::keyClick(First->cboOutgoingFormat, Qt::Key_Home);
    EXPECT_EQ(First->insOutgoingOptions->Count(), 0);
    ASSERT_TRUE(First->Save(true, false, true));
    // The refill-response format was picked in the outgoing box a moment ago, yet that box writes
    // the NEWRX columns alone. Both of those are now null, while the REFILLRES pair keeps the
    // values inserted at the start.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT NEWRXFORMATID IS NULL, NEWRXFORMATOPTIONS IS NULL, "
                            "REFILLRESFORMATID, REFILLRESFORMATOPTIONS FROM "
                            "EDIPROFILESEPRESCRIBE WHERE EDIPROFILEID = '%1'")
                 .arg(ERx)),
        QStringList{QStringLiteral("1|1|") + RefillResponse + QStringLiteral("|SENDERID=REFILL")});

    // A medication history profile opens a window of its own each time; a profile without a
    // row of its type gets one on opening, written only with a save.
    EditEDIProfileMDI(History, Types.MedicationHistory->ID, Main);
    EditEDIProfileMDI(History, Types.MedicationHistory->ID, Main);
    int HistoryEditors = 0;
    // Counted by the exact editor type; OpenEditors would also take in an e-prescribing editor
    // that is still open.
    for (const QPointer<TForm> &Form : Screen().FormList())
        HistoryEditors += Form && !Form->Releasing() &&
                          dynamic_cast<TfrmEDIProfileEditorMedicationHistory *>(Form.data());
    EXPECT_EQ(HistoryEditors, 2);
    auto *Editor = Last<TfrmEDIProfileEditorMedicationHistory>();
    ASSERT_TRUE(Editor);
    // The editor's dataset already holds the new row while the table still has none, which the
    // next query shows.
    EXPECT_EQ(Editor->cdsType->RecordCount(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILESMEDHIST WHERE EDIPROFILEID = "
                                  "'%1'")
                       .arg(History)),
              QStringList{"0"});
    ASSERT_TRUE(Editor->Save(true, false, true));
    // The single "1" says two things: the save wrote exactly one row, and its format is null
    // because none was chosen.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FORMATID IS NULL FROM EDIPROFILESMEDHIST WHERE "
                                  "EDIPROFILEID = '%1'")
                       .arg(History)),
              QStringList{"1"});
}

TEST(EPrescribingScripts, ARelayScriptCompilesAndAMisspeltMemberIsToldAtItsLine) {
    const QString Script = QStringLiteral(
        "var Item: DataAgg;\n"
        "    Note: Delivered;\n"
        "    Body: string;\n"
        "begin\n"
        "  KVCloud.SetupComms('relay.example', 443);\n"
        "  KVCloud.SendERx('CUST1', 'UIB+UNOA:0');\n"
        "  KVCloud.DataAggAdd('ERX', 'NEWRX', 'DEST', 'FMT', 'a.xml', '/tmp/a.xml');\n"
        "  if KVCloud.DataAggList('ERX', 'REFREQ') then\n"
        "    while not KVCloud.DataAggEOF do begin\n"
        "      Item := KVCloud.DataAggData;\n"
        "      Body := KVCloud.DataAggGet(Item.DataID) + IntToStr(Item.FileSize);\n"
        "      KVCloud.DataAggNext;\n"
        "    end;\n"
        "  if KVCloud.DeliveredList('ERX', 'NEWRX') then\n"
        "    while not KVCloud.DeliveredEOF do begin\n"
        "      Note := KVCloud.DeliveredData;\n"
        "      Body := Note.MessageID + Note.StatusText + DateToStr(Note.DeliveryDateTime);\n"
        "      KVCloud.DeliveredNext;\n"
        "    end;\n"
        "end.");
    TEDIClientScriptEngineCompile Engine;
    TStringList Msgs;
    // Compiled, and not loaded: the agent binds the class, this program does not.
    Engine.CompileScript(Script, &Msgs, nullptr, true);
    // Compared with an empty list, so a message of any kind fails the test, not just an error.
    EXPECT_EQ(Msgs.ToStringList(), QStringList());
    EXPECT_TRUE(Engine.PSScript()->Compiled());

    QString Misspelt = Script;
    // The name occurs once in the script, so exactly one call is misspelt and all line numbers
    // stay as they were.
    Misspelt.replace(QStringLiteral("KVCloud.DeliveredNext"),
                     QStringLiteral("KVCloud.DeliverdNext"));
    // The same list is used again; clearing it makes the count below belong to the second compile
    // alone.
    Msgs.Clear();
    EXPECT_FALSE(Engine.CompileScript(Misspelt, &Msgs, nullptr, true));
    ASSERT_EQ(Msgs.Count(), 1);
    // The line is fixed and the column after the colon is left open.
    EXPECT_TRUE(Msgs.Get(0).startsWith(QStringLiteral("[Error] (18:")))
        << Msgs.Get(0).toStdString();
    EXPECT_TRUE(Msgs.Get(0).contains(QStringLiteral("DeliverdNext"))) << Msgs.Get(0).toStdString();
}
