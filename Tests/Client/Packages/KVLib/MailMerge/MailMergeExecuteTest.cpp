// Running a merge against a KVLocalServer with the demo practice: the wizard, its criteria
// panels, the finish dialog with the Print panel, and the patients of stored data-mining runs.
// Letters go to a test printer: the rich-text editor of a test object type whose Print notes
// the merged text instead of reaching a printer.

#include "ZOLTEditorTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "ExceptionText.h"
#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "ObjManTestGlobals.h"
#include "PatientDemoServer.h"

#include "KelButton.h"
#include "uDoctorManager.h"
#include "uMailMergeCriteriaPanels.h"
#include "uMailMergeDataIncludeShared.h"
#include "uMailMergeExecute.h"
#include "uMailMergeFinishPrint.h"
#include "uMailMergeKVLib.h"
#include "uMailMergeManager.h"
#include "uMailMergeSvcClient.h"
#include "uObjectManagerInclude.h"
#include "uPatientProcedures.h"
#include "uReferData.h"
#include "uReferManager.h"
#include "uRichViewEditSubform.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEditor.h"
#include "uZOLTLib.h"
#include "uZOLTMailMergeCriteriaPanel.h"
#include "uZOLTMailMergeFinishPanel.h"
#include "uZOLTObjectFrame.h"
#include "uZOLTParamCollection.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The document type of the test letters.
constexpr int LetterType = 9901;

// What the test printer was given: per print, whether the printer dialog showed, and the
// letters it printed.
struct TTestPrinter {
    // One entry per Print call, cancelled ones included, so this list can be longer than Letters:
    // a cancelled first dialog followed by two printed letters gives three entries here and two
    // there.
    QList<bool> Dialogs;
    QStringList Letters;
    // How many of the coming printer dialogs to answer with Cancel. Only a print that shows the
    // dialog uses one up.
    int CancelDialogs = 0;
    // Counts the calls that fill a letter with values. Tests note it before an action and compare
    // afterwards, to prove that one change renders exactly once or, when silent, not at all.
    int Merges = 0;
};
// One instance for the whole program, because the plug-in factory creates the editors and a test
// has no other way to reach what they printed. SetUp replaces its contents before each test.
TTestPrinter &Printer() {
    static TTestPrinter Instance;
    return Instance;
}

// The plug-in that opens objects of type LetterType. Loading and merging stay those of the base
// class; printing goes to Printer() and each merge is counted.
class TTestLetterEditor final : public TRichViewEditPlugInWrapper {
public:
    // Notes the dialog flag before it looks at CancelDialogs, so a cancelled print is recorded
    // too. False tells the caller that nothing was printed, which makes the Print panel show the
    // dialog again for the next patient.
    bool Print(bool ShowPrintOptions) override {
        Printer().Dialogs << ShowPrintOptions;
        if (ShowPrintOptions && Printer().CancelDialogs > 0) {
            --Printer().CancelDialogs;
            return false;
        }
        // Takes the text at the moment of printing, so each letter holds the patient the merge
        // stands on just then.
        Printer().Letters << Subform().rveMain->PlainText();
        return true;
    }
    // Counts first, then lets the base class fill in the values, so an attempt is counted even if
    // the base raises.
    void MergeValues(TZOLTMailMergeValueList &Values) override {
        ++Printer().Merges;
        TRichViewEditPlugInWrapper::MergeValues(Values);
    }
};

// "Store": a module's finish panel for single merges only; it keeps what it was handed.
class TTestStorePanel final : public TfrmZOLTMailMergeFinishPanel {
public:
    using TfrmZOLTMailMergeFinishPanel::TfrmZOLTMailMergeFinishPanel;
    // Asks the wizard for the merged document and notes its type and whether the main stream holds
    // data. A test letter with content gives "9901:1".
    bool Execute() override {
        TMemoryStream S1, S2;
        int Type = 0, Comp = 0;
        ExecFormIntf->GetAllInfo(S1, S2, Type, Comp);
        Stored() << QStringLiteral("%1:%2").arg(Type).arg(S1.Size() > 0);
        return true;
    }
    void BeforeExecute() override {}
    // Answers true whatever the state, so this panel cannot be the one that keeps the finish
    // dialog from running.
    bool CheckValidity() override { return true; }
    // Static because the plug-in factory creates the panel and the list must outlive it. SetUp
    // clears the list before each test.
    static QStringList &Stored() {
        static QStringList List;
        return List;
    }
};

// A second iterator over many records, for a merge type that brings two.
class TTestIteratorPanel final : public TfrmZOLTMailMergeCriterialPanel,
                                 public IZOLTPlugInItemMailMergeMultiIterator {
    KV_INTERFACES(TfrmZOLTMailMergeCriterialPanel, IZOLTPlugInItemMailMergeMultiIterator)

public:
    using TfrmZOLTMailMergeCriterialPanel::TfrmZOLTMailMergeCriterialPanel;
    void Initialize() override {}
    void First() override {}
    void Next() override {}
    // At the end from the start and, below, with a count of 0: stepping through it would stop at
    // once. The tests need only its presence as a second iterator, not any records.
    bool Eof() override { return true; }
    int Count() override { return 0; }
};

// Serves two registrations below: index 99 as a proper multi-record type, and index 98 as a plain
// plug-in item, which the wizard turns down for the class of its item.
class TTwoIteratorsType final : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemIntf,
                                public IZOLTPlugInItemMailMergeTypeIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemMailMergeTypeIntf)

public:
    // Under a multi-record type both IDs lead to a panel that iterates: the patient collection to
    // the data-mining runs, TESTITER to TTestIteratorPanel. The wizard accepts only one such
    // panel.
    void GetValColls(TStrings &ValColls) override {
        ValColls.Add(MailMergeSharedConsts().ValColls->Patient->ID);
        ValColls.Add(QStringLiteral("TESTITER"));
    }
};

// A multi-record type whose collections bring no iterator.
class TNoIteratorType final : public TZOLTInterfacedObject,
                              public IZOLTPlugInItemIntf,
                              public IZOLTPlugInItemMailMergeTypeIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemMailMergeTypeIntf)

public:
    // The Misc collection has no panel among those registered for multi-record merges, so a
    // template of this type ends up with no criteria panels and nothing to step through.
    void GetValColls(TStrings &ValColls) override {
        ValColls.Add(MailMergeSharedConsts().ValColls->Misc->ID);
    }
};

// A function-local static is built on first use, so it is ready even when the registrar below asks
// for it during static initialisation. The plug-in entry at the end of the file names the same
// function.
TZOLTPlugInClientHelper *ProgramPlugIn() {
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

// Adds the test's own plug-in items. The Index of a merge type is the number a template row stores
// as its type: 97, 98 and 99 come from here, 1 and 2 from the product, and 77 is left unregistered
// for the error test. An Index starting with TEST is skipped by the registration test at the end.
const TZOLTPlugInRegistrar TestItems([] {
    const TZOLTMailMergePlugInTypeIDs TypeIDs = ZOLTMailMergeConsts().PlugInTypeIDs();
    // The Index is the object type as text. A letter stored with type 9901 therefore opens in
    // TTestLetterEditor, which is how its printing reaches the test printer.
    auto Editor = std::make_unique<TZOLTPlugInItem>();
    Editor->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::DocumentObjectViewers);
    Editor->Index = QString::number(LetterType);
    Editor->Title = QStringLiteral("Test Letter");
    ProgramPlugIn()->AddPlugInItem(std::move(Editor), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestLetterEditor>());
    });
    // Sets no Supports, while the Print item lists MultiMailMerge there. That is why Store is
    // offered in a single merge and missing from the finish dialog of a multiple one.
    auto Store = std::make_unique<TZOLTPlugInItem>();
    Store->ItemTypeID = TypeIDs.Finish;
    Store->Index = QStringLiteral("TESTSTORE");
    Store->Title = QStringLiteral("Store");
    Store->OrderID = 10;
    ProgramPlugIn()->AddPlugInItem(std::move(Store),
                                   ZOLTMailMergeFinishPanelItemFactory<TTestStorePanel>());
    // A TZOLTPlugInItem on purpose, not a TZOLTMailMergePlugInItem: the wizard must find the item
    // under type 98 and then refuse it because of its class.
    auto Plain = std::make_unique<TZOLTPlugInItem>();
    Plain->ItemTypeID = TypeIDs.MailMergeType;
    Plain->Index = QStringLiteral("98");
    Plain->Title = QStringLiteral("Plain Type");
    ProgramPlugIn()->AddPlugInItem(std::move(Plain), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTwoIteratorsType>());
    });
    // IsMultiMerge makes the wizard look for its panels under ValueCollectionUIMulti, where both
    // collections of the type have an iterator.
    auto Two = std::make_unique<TZOLTMailMergePlugInItem>();
    Two->ItemTypeID = TypeIDs.MailMergeType;
    Two->Index = QStringLiteral("99");
    Two->Title = QStringLiteral("Two Iterators");
    Two->IsMultiMerge = true;
    ProgramPlugIn()->AddPlugInItem(std::move(Two), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTwoIteratorsType>());
    });
    // A multi-record type that is valid in itself but finds no panel, so a template of type 97
    // opens and only finishing it fails.
    auto None = std::make_unique<TZOLTMailMergePlugInItem>();
    None->ItemTypeID = TypeIDs.MailMergeType;
    None->Index = QStringLiteral("97");
    None->Title = QStringLiteral("No Iterator");
    None->IsMultiMerge = true;
    ProgramPlugIn()->AddPlugInItem(std::move(None), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TNoIteratorType>());
    });
    // Registered among the multi-record panels under the ID that TTwoIteratorsType names as its
    // second collection.
    auto Iterator = std::make_unique<TZOLTPlugInItem>();
    Iterator->ItemTypeID = TypeIDs.ValueCollectionUIMulti;
    Iterator->Index = QStringLiteral("TESTITER");
    ProgramPlugIn()->AddPlugInItem(std::move(Iterator),
                                   ZOLTMailMergeCriteriaPanelFactory<TTestIteratorPanel>());
});

using TMergeGlobals = TObjManTestGlobals<TSearchTestGlobals>;

// The IDs of the stored runs. The result rows get IDs made of the first 31 characters of the run's
// ID and one digit.
const QString RunOfThree = QStringLiteral("A0000000000000000000000000000003");
// Receives a patient in SetUpTestSuite and loses it again, so the run exists but has no result
// rows.
const QString EmptiedRun = QStringLiteral("B0000000000000000000000000000000");
// Has the latest run date, 45010, and one patient, so it is the run focused when the panel opens.
const QString NewestRun = QStringLiteral("C0000000000000000000000000000001");

// A data item or, with a leading "{", a user variable of that ID.
struct TToken {
    // With an empty Caption this is literal text of the letter instead of an ID.
    QString ID;
    // What the token is called in the template. An empty caption marks the part as plain text.
    QString Caption;
};

const TMailMergeSharedValColls &Colls() {
    return *MailMergeSharedConsts().ValColls;
}

// The server, the demo practice and the runs are set up once and shared by the tests of the suite.
// Session, plug-ins and test printer are renewed for each test, and templates and user variables
// are deleted after it. A test that changes other tables must undo that itself.
class MailMergeExecute : public TLocalServerSuite<TZOLTGlobalsTest<TMergeGlobals, 1000, 760>> {
protected:
    // Writes the runs straight into the server's database file, once for the suite. Tests may read
    // them but must leave them as they are, since later tests count on their number and order.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        // RunDate is a day number and RunTime a fraction of a day: 45000 and 0.5 are shown as
        // 03/15/2023 12:00 PM in the test of the multiple-patient merge.
        Exec(QStringLiteral("INSERT INTO DatMinMN (DataMiningID, RunDate, RunTime, UserID, "
                            "DATAMININGNAME) VALUES ('%1', 45000, 0.5, 1, 'Birthdays'), ('%2', "
                            "45001, 0.25, 1, 'Emptied')")
                 .arg(RunOfThree, EmptiedRun));
        // Result order is the rows' order, not the patients'.
        for (const auto &[Row, Patient] : {std::pair{"1", 7}, std::pair{"2", 1}, std::pair{"3", 5}})
            Exec(QStringLiteral("INSERT INTO DatMinRS VALUES ('%1%2', '%3', %4)")
                     .arg(RunOfThree.left(31), QLatin1String(Row), RunOfThree)
                     .arg(Patient));
        // Row and deletion together leave a run that once had a result. The server must answer it
        // with an empty list, and the panel must leave it out.
        Exec(QStringLiteral("INSERT INTO DatMinRS VALUES ('%1', '%2', 2)")
                 .arg(EmptiedRun.left(31) + QLatin1Char('9'), EmptiedRun));
        Exec(QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = '%1'").arg(EmptiedRun));
        // Inserted last and also dated last; its later date is what puts it ahead of RunOfThree in
        // the panel.
        Exec(QStringLiteral("INSERT INTO DatMinMN (DataMiningID, RunDate, RunTime, UserID, "
                            "DATAMININGNAME) VALUES ('%1', 45010, 0.75, 1, 'Newest')")
                 .arg(NewestRun));
        Exec(QStringLiteral("INSERT INTO DatMinRS VALUES ('%1', '%2', 9)")
                 .arg(NewestRun.left(31) + QLatin1Char('1'), NewestRun));
    }
    // The session has to be current before anything talks to the server, and the plug-ins have to
    // be loaded before a wizard looks for its merge types, editors and panels.
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // Grants the right to the mail merge templates. The cast finds the test login that keeps
        // rights in a table; with another kind of login nothing is set.
        if (auto *Login = dynamic_cast<TTestPermissionsLogin *>(FGlobals->Login.get()))
            Login->Values[MailMergeDataIncludeShared::DataID()] = 15;
        // Brings in the shared library's plug-in items, in addition to those of the test program
        // added next.
        ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager,
                                       ZOLTPlugInLib::SharedLibFileName());
        // Adds the running program itself as a plug-in file, which brings the items registered
        // through ProgramPlugIn.
        FGlobals->PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
        // Assigning a fresh value also resets CancelDialogs, so a cancel left unused by one test
        // cannot hit the next.
        Printer() = {};
        TTestStorePanel::Stored().clear();
    }
    // Wizards go first, while their session, templates and server still exist. Then the rows they
    // used are deleted, and only after that is the session taken down.
    void TearDown() override {
        for (QPointer<TfrmMailMergeExecuteForm> &Form : Wizards)
            if (Form) {
                // Closes without the question that close() asks, as no one is there to answer a
                // message box at this point.
                Form->CloseExecuteForm();
                // Deferred deletions normally wait for an event loop, and the test runs none.
                // Sending them by hand destroys the wizard now instead of at some later point,
                // when its session is gone.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        // The server lives on for the next test. Templates left behind would appear in the
        // template manager, where tests rely on the first row being their own.
        Exec(QStringLiteral("DELETE FROM MailMUsr"));
        Exec(QStringLiteral("DELETE FROM MailMerg"));
        TLocalServerSuite::TearDown();
        // Cleared last, so that no service call can go to the session that was just taken down.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // Opens the database file for this one statement and closes it on return, beside the running
    // server. The server sees the change at its next query, which the permission test relies on.
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(Sql);
    }

    // A stored template of the merge type whose letter is the text and tokens in turn.
    QString Template(const QString &Name, int MergeType, const QList<TToken> &Parts) {
        // Parent of the subform below, never shown. It owns the editor and deletes it when the
        // function returns.
        QWidget Window;
        auto *Letter = TfrmRichViewEditSubform::CreateNonDB(
            &Window, TZOLTRichViewEditSubformFormat::rvfRVF, nullptr, nullptr, false, false);
        // Design mode goes on before the first token is inserted, since the template has to store
        // the tokens themselves and not merged values.
        Letter->SetMailMergeMode(TZOLTMailMergeSupportMode::mmoDesign);
        for (const TToken &Part : Parts) {
            // Plain text is typed at the cursor, so the parts line up in the order of the list.
            if (Part.Caption.isEmpty()) {
                Letter->rveMain->textCursor().insertText(Part.ID);
                continue;
            }
            TZOLTMailMergeItem Item;
            // The brace only marks the kind and is cut off: "{V1" becomes the user variable V1,
            // while an ID without a brace is taken whole as a data item.
            const bool User = Part.ID.startsWith(QLatin1Char('{'));
            Item.MailMergeItemID = User ? Part.ID.mid(1) : Part.ID;
            Item.MailMergeItemType =
                User ? TZOLTMailMergeItemType::sitUser : TZOLTMailMergeItemType::sitData;
            Item.MailMergeItemName = Part.Caption;
            Letter->InsertMailMergeItem(&Item);
        }
        TMemoryStream S1, S2;
        // The letter is stored as two streams, and both go to the object manager under one object
        // ID.
        Letter->SaveToStreams(&S1, &S2, true);
        TInterfacePtr<IZOLTObjMan> ObjMan;
        FGlobals->NeedLegacyObjManIntf(ObjMan);
        const QString ObjID = ZOLTEditorNewStringID();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the ID. LetterType is what makes the wizard open the letter in TTestLetterEditor.
        EXPECT_TRUE(ObjMan->AddObject(ObjID, &S1, &S2, LetterType, 1));
        const QString ID = ZOLTEditorNewStringID();
        // The template row links name and merge type to the stored letter through the object ID.
        // The first arg call fills %1 and %2 together, the next ones %3 and %4.
        Exec(QStringLiteral("INSERT INTO MailMerg VALUES ('%1', '%2', %3, '%4', 'F', NULL)")
                 .arg(ID, Name)
                 .arg(MergeType)
                 .arg(ObjID));
        return ID;
    }
    // A letter reading "Dear", first name, last name. Without a patient both names are empty and
    // the two spaces remain, so the preview is "Dear  ".
    QString NameLetter(const QString &Name, int MergeType) {
        const auto &P = Colls().Patient->Fields();
        return Template(Name, MergeType,
                        {{QStringLiteral("Dear "), {}},
                         {P.FirstName->ID, QStringLiteral("First Name")},
                         {QStringLiteral(" "), {}},
                         {P.LastName->ID, QStringLiteral("Last Name")}});
    }
    // Notes the wizard before returning it, so TearDown closes it even when an ASSERT ends the
    // test early.
    TfrmMailMergeExecuteForm *Open(const QString &ID, const QString &Name) {
        TfrmMailMergeExecuteForm *Form = ExecuteMailMergeMDI(ID, Name, Main);
        Wizards << Form;
        return Form;
    }
    // The text the wizard shows right now. Empty when no editor is loaded or the current one is
    // not a rich-text editor, so a comparison fails instead of crashing.
    static QString Preview(const TfrmMailMergeExecuteForm &Form) {
        auto *Editor =
            dynamic_cast<TRichViewEditPlugInWrapperBase *>(Form.FObjFrame->CurrentEditor());
        return Editor && Editor->Form ? Editor->Form->rveMain->PlainText() : QString();
    }
    // The wizard lists wrappers, so the search goes through each wrapper to its form and returns
    // the first of type T, or null. The pointer is good only until the next template is chosen, as
    // that replaces the panels.
    template <class T> static T *PanelOf(const TfrmMailMergeExecuteForm &Form) {
        for (const auto &Panel : Form.Panels())
            if (auto *Wrapper = dynamic_cast<TZOLTMailMergeCriteriaPanelWrapper *>(Panel.get()))
                if (auto *Found = dynamic_cast<T *>(Wrapper->Form()))
                    return Found;
        return nullptr;
    }
    // Finds the dialog through the screen's form list, because the wizard opens it itself and
    // hands out no pointer. A closed dialog may still be found until its deferred deletion has
    // been sent.
    static TfrmMailMergeExecuteFinish *FinishDialog() {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Dialog = qobject_cast<TfrmMailMergeExecuteFinish *>(Form.data()))
                return Dialog;
        return nullptr;
    }
    // Same path as PanelOf, for the finish panels: from the wrapper to its form, null if Print is
    // not offered.
    static TfrmMailMergeFinishPrint *PrintPanel(const TfrmMailMergeExecuteFinish &Dialog) {
        for (const auto &Panel : Dialog.Panels())
            if (auto *Wrapper = dynamic_cast<TZOLTMailMergeFinishPanelWrapper *>(Panel.get()))
                if (auto *Print = qobject_cast<TfrmMailMergeFinishPrint *>(Wrapper->Form()))
                    return Print;
        return nullptr;
    }

    // QPointers turn null when a test has already closed its wizard, and TearDown then skips them.
    // A wizard not opened through Open() has to be added by hand.
    QList<QPointer<TfrmMailMergeExecuteForm>> Wizards;
};

} // namespace

TEST_F(MailMergeExecute, TheServerAnswersARunsPatientsInResultOrderToThoseWhoMayViewTemplates) {
    TMailMergeCriteriaCoreSvcClient Client;
    const auto IDs = Client.MailMergeCriteriaCoreSvc()->MultiPatientGetPatientIDs(RunOfThree);
    ASSERT_EQ(IDs->Count(), 3);
    // The rows were numbered 1, 2, 3 for patients 7, 1, 5, an order that sorting by patient would
    // not give.
    EXPECT_EQ((QList<int>{IDs->GetItems(0), IDs->GetItems(1), IDs->GetItems(2)}),
              (QList<int>{7, 1, 5}));
    // The sample is the first patient of the result, not the lowest number.
    EXPECT_EQ(Client.MailMergeCriteriaCoreSvc()->MultiPatientGetSamplePatientID(RunOfThree), 7);
    // A run without patients is a valid answer of zero; only an unknown run raises.
    EXPECT_EQ(Client.MailMergeCriteriaCoreSvc()->MultiPatientGetPatientIDs(EmptiedRun)->Count(), 0);
    // section(':', 1) drops the exception class and keeps everything after the first colon, the
    // later colon in the message included. trimmed() then removes the space in front.
    EXPECT_EQ(MessageOf([&] {
                  Client.MailMergeCriteriaCoreSvc()->MultiPatientGetPatientIDs(
                      QStringLiteral("NOSUCHRUN"));
              })
                  .section(u':', 1)
                  .trimmed(),
              QStringLiteral("Data mining result not found: NOSUCHRUN"));

    // The front desk without the view right of the templates is refused.
    LocalServerLogin::TSession FrontDesk(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    // Switched before the next client is created, so that its calls run as the front desk and no
    // longer as the administrator.
    FGlobals->UseSession(FrontDesk.Message, FrontDesk.Channel);
    TMailMergeCriteriaCoreSvcClient Staff;
    // The counter-check: the front desk may read the run as long as the row below is missing, so
    // the refusal afterwards comes from that row alone.
    EXPECT_EQ(Staff.MailMergeCriteriaCoreSvc()->MultiPatientGetPatientIDs(RunOfThree)->Count(), 3);
    // Taken away while the front desk is logged in. The next call is already refused, without a
    // new login.
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) VALUES (2, 'Mail Merge Templates', 0)"));
    // Only the part before the first colon is compared, which is the exception's class.
    EXPECT_EQ(LocalServerLogin::Raised([&] {
                  Staff.MailMergeCriteriaCoreSvc()->MultiPatientGetPatientIDs(RunOfThree);
              }).section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    // The permission row lives in the shared database and TearDown does not touch that table, so
    // it would stay in force for later tests.
    Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE GroupID = 2 AND PermissionKey = "
                        "'Mail Merge Templates'"));
}

TEST_F(MailMergeExecute, AMultiplePatientMergePrintsOneLetterPerPatientAfterOnePrinterDialog) {
    const QString ID = NameLetter(QStringLiteral("Birthday letters"), 2);
    TfrmMailMergeExecuteForm *Wizard = Open(ID, QStringLiteral("Birthday letters"));
    // A multi-record merge has no step for changes, since one edited letter could not stand for
    // many patients: Finish is offered at once and Next is hidden.
    EXPECT_TRUE(Wizard->IsMultiMailMerge());
    EXPECT_TRUE(Wizard->itmFinish->isVisible());
    EXPECT_FALSE(Wizard->itmNext->isVisible());
    EXPECT_EQ(Wizard->lblStep->text(), QStringLiteral("STEP 1: Select Data to Merge"));
    ASSERT_EQ(Wizard->Panels().size(), 1);
    auto *Runs = PanelOf<TfrmMailMergeCriteriaMultiplePatients>(*Wizard);
    ASSERT_NE(Runs, nullptr);
    EXPECT_TRUE(Wizard->MultiIterator());
    // The runs that still have patients, newest first; the first is focused.
    EXPECT_EQ(Runs->cdsRuns->RecordCount(), 2);
    // 45010 is later than 45000, so this run comes before RunOfThree; the emptied one is not
    // listed.
    EXPECT_EQ(Runs->DataMiningID(), NewestRun);
    const int Merges = Printer().Merges;
    // The true asks for a silent change: the selection moves, but the preview is not rendered
    // again.
    Runs->SetDataMiningID(RunOfThree, true);
    EXPECT_EQ(Runs->DataMiningID(), RunOfThree);
    EXPECT_EQ(Printer().Merges, Merges) << "silently: no rendering";
    EXPECT_EQ(Runs->cdsRuns->FieldByName(QStringLiteral("PATIENTS"))->AsInteger(), 3);
    EXPECT_EQ(Runs->cdsRuns->FieldByName(QStringLiteral("RUNDATETIME"))->DisplayText(),
              QStringLiteral("03/15/2023 12:00 PM"));
    EXPECT_EQ(Runs->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::ValidColor);
    // The two spaces are what remains around the empty names. The iterator steps to a patient only
    // when the merge is finished.
    EXPECT_EQ(Preview(*Wizard), QStringLiteral("Dear  ")) << "no patient before finishing";

    // The trigger returns while the dialog is still open, which lets the test look it up and work
    // its controls.
    Wizard->itmFinish->trigger();
    TfrmMailMergeExecuteFinish *Dialog = FinishDialog();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("Finish Merge"));
    EXPECT_EQ(Dialog->bbnCancel->Caption(), QStringLiteral("Done"));
    // "Store" does not support many records: Print alone, selected.
    ASSERT_EQ(Dialog->Panels().size(), 1);
    TfrmMailMergeFinishPrint *Print = PrintPanel(*Dialog);
    ASSERT_NE(Print, nullptr);
    EXPECT_TRUE(Print->chkPrint->isChecked());
    // Opening the dialog already moved the iterator to its first record, patient 7.
    EXPECT_EQ(Preview(*Wizard), QStringLiteral("Dear Linda Chen")) << "the first patient";

    // Turns null when the wizard is destroyed, which is the only proof of closing that does not
    // touch a deleted object.
    const QPointer<TfrmMailMergeExecuteForm> Alive(Wizard);
    int Finished = 0;
    Wizard->OnMergeFinished = [&Finished] { ++Finished; };
    {
        // Answers the message boxes shown while it exists, here one with Yes, and keeps their
        // title and text joined by a bar.
        TMessageBoxAnswerer Answers({mrYes});
        Dialog->bbnOk->click();
        EXPECT_EQ(Answers.Shown, (QStringList{"Confirm|Finishing options have completed.  Are you "
                                              "completely finished with this merge?"}));
    }
    EXPECT_EQ(Finished, 1) << "the caller hears of the finished merge";
    // One print per patient. Only the first shows the printer dialog, and its settings serve the
    // other two.
    EXPECT_EQ(Printer().Dialogs, (QList<bool>{true, false, false}));
    EXPECT_EQ(Printer().Letters,
              (QStringList{"Dear Linda Chen", "Dear Marco Alvarez", "Dear Thomas Brennan"}));
    // Closing only posts the deletion, so it has to be sent before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Alive.isNull()) << "Yes closes the wizard without asking";
}

TEST_F(MailMergeExecute, ACancelledPrinterDialogIsShownAgainForTheNextPatient) {
    const QString ID = NameLetter(QStringLiteral("Recall"), 2);
    TfrmMailMergeExecuteForm *Wizard = Open(ID, QStringLiteral("Recall"));
    // The first dialog, which belongs to patient 7, will be cancelled.
    Printer().CancelDialogs = 1;
    // The user focuses the run in the grid.
    auto *Runs = PanelOf<TfrmMailMergeCriteriaMultiplePatients>(*Wizard);
    ASSERT_NE(Runs, nullptr);
    // Goes through the grid instead of SetDataMiningID, so the panel has to pick up the run from
    // the focused row.
    Runs->grdRuns->SetFocusedNode(Runs->grdRuns->FindNodeByKeyValue(Variant(RunOfThree)));
    EXPECT_EQ(Runs->DataMiningID(), RunOfThree);
    Wizard->itmFinish->trigger();
    TfrmMailMergeExecuteFinish *Dialog = FinishDialog();
    ASSERT_NE(Dialog, nullptr);
    {
        TMessageBoxAnswerer Answers({mrNo});
        Dialog->bbnOk->click();
    }
    // Patient 7: dialog, cancelled. Patient 1: dialog again, printed. Patient 5: printed without
    // one. The dialog is skipped only once a print has gone through, and a cancel loses that one
    // letter without ending the merge.
    EXPECT_EQ(Printer().Dialogs, (QList<bool>{true, true, false}));
    EXPECT_EQ(Printer().Letters, (QStringList{"Dear Marco Alvarez", "Dear Thomas Brennan"}));
    EXPECT_EQ(FinishDialog(), Dialog) << "No keeps the dialog";
    // The dialog is still open after No and is closed here with its Done button.
    Dialog->bbnCancel->click();
}

TEST_F(MailMergeExecute, ACallersPatientIsUsedWhenTheTemplateIsChosenAndSurvivesASwitch) {
    const QString First = NameLetter(QStringLiteral("Anmeldung Köln"), 1);
    const QString Second = NameLetter(QStringLiteral("Welcome"), 1);
    // Built by hand because the parameter has to be in Params before ExecuteMailMerge runs; Open()
    // would do both in one go.
    auto *Wizard = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeExecuteForm>(&Application());
    Wizards << Wizard;
    auto *Patient = new TMailMergeParamSinglePatient;
    Patient->PatientID = 5;
    Wizard->Params->Add(Patient);
    Wizard->NotifyPanelsOfParamsChanged();
    // An empty ID opens the wizard without a template, so the patient has to wait in Params until
    // a type brings the panel for it.
    Wizard->ExecuteMailMerge(QString(), QString(), Main);

    // No template yet: the information balloon at the left and only the two own panels.
    ASSERT_GT(Wizard->bhmZOLT->Count(), 0);
    EXPECT_EQ(Wizard->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("Select a mail merge item to begin the merge process."));
    // Criteria panels belong to the merge type, and without a template there is none yet.
    EXPECT_TRUE(Wizard->Panels().isEmpty());
    EXPECT_TRUE(Wizard->FMailMergeSelect->isVisibleTo(Wizard));
    EXPECT_FALSE(Wizard->FMailMergeUserDefs->isVisibleTo(Wizard));
    EXPECT_EQ(Wizard->FMailMergeSelect->HeaderColor(),
              TfrmZOLTMailMergeCriterialPanel::InvalidColor);

    // The space bar in the chooser opens the template manager; its first row is chosen.
    QTest::keyClick(Wizard->FMailMergeSelect->bedMailMerge, Qt::Key_Space);
    TfrmMailMergeManager *Manager = nullptr;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = qobject_cast<TfrmMailMergeManager *>(Form.data()))
            Manager = Found;
    ASSERT_NE(Manager, nullptr);
    // Loads the rows first. The check that follows makes sure the focus is on the expected
    // template before it is selected.
    Manager->itmShowAllClick(nullptr);
    ASSERT_EQ(Manager->MailMergeName(), QStringLiteral("Anmeldung Köln"));
    Manager->itmSelect->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Wizard->MailMergeID(), First);
    EXPECT_EQ(Wizard->FMailMergeSelect->Title(), QStringLiteral("Mail Merge: Anmeldung Köln"));
    EXPECT_EQ(Wizard->FMailMergeSelect->bedMailMerge->Text(), QStringLiteral("Anmeldung Köln"));
    EXPECT_EQ(Wizard->FMailMergeSelect->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::ValidColor);
    // The panels of the type's collections, in their order.
    QStringList Titles;
    for (const auto &Panel : Wizard->Panels())
        Titles << dynamic_cast<TZOLTMailMergeCriteriaPanelWrapper *>(Panel.get())->Form()->Title();
    // The order is that of the type's collections, not of the registered OrderIDs: Referred by is
    // listed ahead of Rendering Provider in the registration test, but comes after it here.
    EXPECT_EQ(Titles, (QStringList{"Patient: " + LookupPatientName(5),
                                   "Rendering Provider: < None >", "Referred by Provider: < None >",
                                   "Referred To Provider: < None >", "Location: < None >"}));
    auto *PatientPanel = PanelOf<TfrmMailMergeCriteriaSinglePatient>(*Wizard);
    ASSERT_NE(PatientPanel, nullptr);
    // Compares pointers: the panel adopted the very object added above instead of making its own
    // copy, so changes on either side are seen by both.
    EXPECT_EQ(PatientPanel->Param(), Patient) << "the caller's parameter is shared";
    EXPECT_EQ(PatientPanel->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::ValidColor);
    EXPECT_EQ(Preview(*Wizard), QStringLiteral("Dear Thomas Brennan"));

    Wizard->FMailMergeSelect->SetMailMergeID(Second, QStringLiteral("Welcome"));
    // Choosing the second template replaced the panels, so the earlier pointer must not be used
    // any more.
    PatientPanel = PanelOf<TfrmMailMergeCriteriaSinglePatient>(*Wizard);
    ASSERT_NE(PatientPanel, nullptr);
    EXPECT_EQ(PatientPanel->Key(), 5);
    // The patient handed in plus one for each of the other four panels. Had the second template
    // added its own set, the count would have grown.
    EXPECT_EQ(Wizard->Params->Count(), 5) << "one parameter per kind, none twice";
    EXPECT_EQ(Preview(*Wizard), QStringLiteral("Dear Thomas Brennan"));
}

TEST_F(MailMergeExecute, ChoosingARenderingProviderRendersOnceAndTurnsItsHeaderGreen) {
    const auto &D = Colls().Provider->Fields();
    const QString ID = Template(
        QStringLiteral("Provider note"), 1,
        {{QStringLiteral("From "), {}}, {D.LastName->ID, QStringLiteral("Provider Last Name")}});
    TfrmMailMergeExecuteForm *Wizard = Open(ID, QStringLiteral("Provider note"));
    auto *Provider = PanelOf<TfrmMailMergeCriteriaRenderingProvider>(*Wizard);
    ASSERT_NE(Provider, nullptr);
    // No provider is chosen yet, and the header shows that as invalid.
    EXPECT_EQ(Provider->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::InvalidColor);
    EXPECT_EQ(Provider->lblSelect->text(), QStringLiteral("Select Rendering Provider"));

    // A click on the edit opens the provider manager; the user picks Dr. Whitfield there.
    if (auto *Login = dynamic_cast<TTestPermissionsLogin *>(FGlobals->Login.get()))
        Login->Values[QStringLiteral("Providers")] = 15;
    // The right to the providers is granted above, before the click, because the manager opens
    // under that login.
    QTest::mouseClick(Provider->bedRecord, Qt::LeftButton);
    TfrmDoctorManager *Manager = nullptr;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = qobject_cast<TfrmDoctorManager *>(Form.data()))
            Manager = Found;
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Provider Manager"));
    Manager->itmShowAllClick(nullptr);
    // Locate moves the manager's current record, and Select takes the current record. It works on
    // loaded rows, hence the show-all before it.
    ASSERT_TRUE(Manager->DataSource->DataSet()->Locate(QStringLiteral("DoctorID"), Variant(1)));
    // Taken after the manager is open and the record located, so that only the selection itself is
    // counted.
    const int Before = Printer().Merges;
    Manager->itmSelect->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Printer().Merges, Before + 1) << "one change renders once";
    EXPECT_EQ(Provider->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::ValidColor);
    EXPECT_EQ(Provider->Title(), QStringLiteral("Rendering Provider: Whitfield, Helen R"));
    EXPECT_EQ(Provider->bedRecord->Text(), QStringLiteral("Whitfield, Helen R"));
    EXPECT_EQ(Preview(*Wizard), QStringLiteral("From Whitfield"));
    // The merged letter as a fax page.
    TMemoryStream Tiff;
    Wizard->GetTiff(Tiff);
    // The two byte orders a TIFF file can start with: II for little-endian, MM for big-endian.
    EXPECT_TRUE(Tiff.Bytes().startsWith("II*") || Tiff.Bytes().startsWith("MM"));
    // Silent asks every panel and answers true; otherwise the first invalid one complains.
    EXPECT_TRUE(Wizard->CheckPanelsValidity(true));
    // The provider is valid by now, but the patient panel is still empty, so it is the one that
    // shows its balloon.
    EXPECT_FALSE(Wizard->CheckPanelsValidity(false));
    auto *Patient = PanelOf<TfrmMailMergeCriteriaSinglePatient>(*Wizard);
    ASSERT_GT(Patient->bhmZOLT->Count(), 0);
    EXPECT_EQ(Patient->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("No patient has been selected."));
}

TEST_F(MailMergeExecute, TheFinishDialogNeedsAnOptionAsksBeforeItIsDoneAndDoneReturnsToTheWizard) {
    const QString ID = NameLetter(QStringLiteral("Welcome"), 1);
    TfrmMailMergeExecuteForm *Wizard = Open(ID, QStringLiteral("Welcome"));
    // Neither No to "finished?", nor Done, nor closing the wizard is a finished merge.
    int Finished = 0;
    Wizard->OnMergeFinished = [&Finished] { ++Finished; };
    // The false asks for the normal, not silent, change, so the letter is rendered for patient 1
    // right away.
    PanelOf<TfrmMailMergeCriteriaSinglePatient>(*Wizard)->SetPatientID(1, false);
    // Step 2 first: "Finish" belongs to it in a single merge.
    EXPECT_TRUE(Wizard->itmNext->isVisible());
    EXPECT_EQ(Wizard->itmNext->text(), QStringLiteral("STEP 2: Make Changes"));
    EXPECT_FALSE(Wizard->itmPrevious->isEnabled());
    // Step 2 hides the criteria at the left and unlocks the letter for editing.
    Wizard->itmNext->trigger();
    EXPECT_TRUE(Wizard->MakeChangesMode());
    EXPECT_FALSE(Wizard->pnlLeft->isVisibleTo(Wizard));
    EXPECT_TRUE(Wizard->itmFinish->isVisible());
    EXPECT_FALSE(Wizard->FObjFrame->ReadOnly());
    {
        // Going back renders the letter anew and would lose what was typed, so the wizard asks
        // first. No has to leave everything as it is.
        TMessageBoxAnswerer Answers({mrNo});
        Wizard->itmPrevious->trigger();
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown[0].startsWith(QStringLiteral("Warning!|")));
        EXPECT_TRUE(Answers.Shown[0].contains(
            QStringLiteral("Going back to the \"Select Data to Merge\" will overwrite")))
            << Answers.Shown[0].toStdString();
    }
    EXPECT_TRUE(Wizard->MakeChangesMode()) << "No stays in step 2";
    {
        TMessageBoxAnswerer Answers({mrYes});
        Wizard->itmPrevious->trigger();
    }
    EXPECT_FALSE(Wizard->MakeChangesMode());
    EXPECT_TRUE(Wizard->pnlLeft->isVisibleTo(Wizard));
    // Back in step 1 the letter is locked again, since any change of the criteria overwrites it.
    EXPECT_TRUE(Wizard->FObjFrame->ReadOnly());
    // Forward once more, because Finish belongs to step 2 in a single merge.
    Wizard->itmNext->trigger();

    Wizard->itmFinish->trigger();
    TfrmMailMergeExecuteFinish *Dialog = FinishDialog();
    ASSERT_NE(Dialog, nullptr);
    // Print and the module's Store: Print comes ticked, Store not.
    ASSERT_EQ(Dialog->Panels().size(), 2);
    TfrmMailMergeFinishPrint *Print = PrintPanel(*Dialog);
    ASSERT_NE(Print, nullptr);
    EXPECT_TRUE(Print->chkPrint->isChecked());
    // The space bar toggles the box as a user would, and the panel's selected state has to follow
    // it.
    QTest::keyClick(Print->chkPrint, Qt::Key_Space);
    EXPECT_FALSE(Print->GetSelected());
    {
        TMessageBoxAnswerer Answers({mrOk});
        Dialog->bbnOk->click();
        EXPECT_EQ(Answers.Shown,
                  (QStringList{"Confirm|There are no options selected.  You must select "
                               "at least one option or click the 'Done' button"}));
    }
    // The message alone is not enough: with nothing ticked, OK must not have printed anything
    // either.
    EXPECT_TRUE(Printer().Dialogs.isEmpty());
    QTest::keyClick(Print->chkPrint, Qt::Key_Space);
    EXPECT_TRUE(Print->GetSelected());
    // Print is ticked again at this point, so the loop in effect adds Store.
    for (const auto &Panel : Dialog->Panels())
        if (Panel.get() != nullptr && !Panel->GetSelected())
            Panel->SetSelected(true);
    {
        TMessageBoxAnswerer Answers({mrNo});
        Dialog->bbnOk->click();
    }
    EXPECT_EQ(Printer().Dialogs, (QList<bool>{true})) << "a single merge always asks";
    EXPECT_EQ(Printer().Letters, (QStringList{"Dear Marco Alvarez"}));
    // "9901:1" stands for the letter's own type and a main stream that is not empty.
    EXPECT_EQ(TTestStorePanel::Stored(), (QStringList{QStringLiteral("%1:1").arg(LetterType)}))
        << "the merged document and its type go to a storing panel";
    ASSERT_EQ(FinishDialog(), Dialog) << "No keeps the dialog open";
    Dialog->bbnCancel->click();
    // The closed dialog stays in the form list until its deletion is sent, and the next check
    // would still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FinishDialog(), nullptr);

    // The wizard asks before closing.
    const QPointer<TfrmMailMergeExecuteForm> Alive(Wizard);
    {
        TMessageBoxAnswerer Answers({mrNo});
        Wizard->itmCancel->trigger();
        EXPECT_EQ(Answers.Shown,
                  (QStringList{"Confirm|Cancelling will lose any changes that you made "
                               "to this document.  Are you sure you want to cancel the changes?"}));
    }
    // Sent after a No as well: if the wizard had posted its deletion in spite of the answer, it
    // would be gone now and the next line would notice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Alive.isNull());
    {
        TMessageBoxAnswerer Answers({mrYes});
        // Closes the window itself instead of using the Cancel item, and is answered with Yes.
        Wizard->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Alive.isNull());
    EXPECT_EQ(Finished, 0);
}

TEST_F(MailMergeExecute, TemplatesWithoutTheirRowTypeOrWithTwoIteratorsRaiseTheirErrors) {
    // One wizard without a template takes the failing ones in turn, which also shows that it stays
    // usable after each error.
    TfrmMailMergeExecuteForm *Wizard = Open(QString(), QString());
    const auto Raised = [&](const QString &ID) {
        return MessageOf([&] { Wizard->SetMailMergeID(ID); });
    };
    EXPECT_EQ(Raised(QStringLiteral("NOSUCHTEMPLATE")),
              QStringLiteral("Exception: Mail Merge record not found!"));
    // No plug-in item has the index 77, so the row is found but its type is not.
    EXPECT_EQ(Raised(NameLetter(QStringLiteral("Unknown"), 77)),
              QStringLiteral("Exception: Could not find mail merge plug in item!"));
    // Type 98 exists, but as a plain plug-in item. The message names it by its title.
    EXPECT_EQ(Raised(NameLetter(QStringLiteral("Plain"), 98)),
              QStringLiteral("Exception: Plugin item is NOT TZOLTMailMergePlugInItem: Plain Type"));
    // The patient collection brings the first iterator and TESTITER the second, and the second one
    // raises.
    EXPECT_EQ(Raised(NameLetter(QStringLiteral("Two"), 99)),
              QStringLiteral("Exception: Mail merge can only have one multi iterator!"));

    // A document whose editor cannot merge: rendering, the TIFF and the streams all refuse.
    {
        TInterfacePtr<IZOLTObjMan> ObjMan;
        FGlobals->NeedLegacyObjManIntf(ObjMan);
        TMemoryStream Text, Side;
        // Eight bytes, the text without its terminating zero.
        Text.Write("Nur Text", 8);
        const QString ObjID = ZOLTEditorNewStringID();
        // Stored as plain text instead of LetterType, so the wizard opens it in an editor that has
        // no merge support.
        ASSERT_TRUE(
            ObjMan->AddObject(ObjID, &Text, &Side, TObjectManagerConstsDataType::PlainText, 1));
        Exec(
            QStringLiteral("INSERT INTO MailMerg VALUES ('PLAINTEXT', 'Plain', 1, '%1', 'F', NULL)")
                .arg(ObjID));
    }
    EXPECT_EQ(Raised(QStringLiteral("PLAINTEXT")),
              QStringLiteral("Exception: Object does not support mail merge"));
    TMemoryStream Tiff, S1, S2;
    int Type = 0, Comp = 0;
    // The failed template is still the current one, so asking for its fax page or its streams runs
    // into the same refusal.
    EXPECT_EQ(MessageOf([&] { Wizard->GetTiff(Tiff); }),
              QStringLiteral("Exception: Object does not support mail merge"));
    EXPECT_EQ(MessageOf([&] { Wizard->GetAllInfo(S1, S2, Type, Comp); }),
              QStringLiteral("Exception: Object does not support mail merge"));

    // The panels of an earlier template go with it, the iterator's included.
    Wizard->SetMailMergeID(NameLetter(QStringLiteral("Many"), 2));
    // Makes sure there is an iterator to lose before the switch to a single merge.
    ASSERT_TRUE(Wizard->MultiIterator());
    Wizard->SetMailMergeID(NameLetter(QStringLiteral("One"), 1));
    EXPECT_FALSE(Wizard->MultiIterator());
    // The wizard's own two panels, chooser and user variables, plus the five of type 1. A leftover
    // of the earlier template would raise the number.
    EXPECT_EQ(
        Wizard->pnlCriteria
            ->findChildren<TfrmZOLTMailMergeCriterialPanel *>(QString(), Qt::FindDirectChildrenOnly)
            .size(),
        2 + 5);

    // A multi-record merge without an iterator has nothing to step through: finishing says so
    // and opens no dialog.
    Wizard->SetMailMergeID(NameLetter(QStringLiteral("Nothing to step"), 97));
    // Type 97 is valid and opens, but no panel is registered for its collection; the error comes
    // only with Finish.
    EXPECT_TRUE(Wizard->Panels().isEmpty());
    EXPECT_EQ(MessageOf([&] { Wizard->Finish(); }),
              QStringLiteral("Exception: This mail merge has no records to merge."));
    EXPECT_EQ(FinishDialog(), nullptr);

    // Created without a parent or a wizard, so the test has to delete it. Init must refuse to work
    // without the interface it is given.
    auto *Lone = TfrmZOLTForm::Create<TfrmMailMergeCriteriaLocation>(nullptr);
    EXPECT_EQ(MessageOf([&] { Lone->Init(nullptr, nullptr); }),
              QStringLiteral("Exception: TfrmMailMergeCriteriaLocation.Init: No intf passed"));
    delete Lone;

    // Page numbers from page 2.
    QString L, C = QStringLiteral("x"), R;
    // Page 1 of 3: the centre text passed in comes back unchanged. On page 2 it is replaced by the
    // page number.
    Wizard->GetFooter(nullptr, 1, 3, L, C, R);
    EXPECT_EQ(C, QStringLiteral("x"));
    Wizard->GetFooter(nullptr, 2, 3, L, C, R);
    EXPECT_EQ(C, QStringLiteral("2"));
}

TEST_F(MailMergeExecute, UserVariablesFillTheLetterAndSizeTheirPanel) {
    // The leading brace makes V1 a user variable; its value comes from the row inserted next.
    const QString ID = Template(
        QStringLiteral("Note"), 1,
        {{QStringLiteral("Reason: "), {}}, {QStringLiteral("{V1"), QStringLiteral("Reason")}});
    // Inserted after the template because the rows refer to its ID; arg() replaces both places of
    // %1. The choices of V2 are one text with a line break between them, which the panel splits
    // into two values.
    Exec(QStringLiteral("INSERT INTO MailMUsr VALUES ('V1', '%1', 'Reason', NULL, 'Kontrolle', 0, "
                        "-1, NULL), ('V2', '%1', 'Tone', NULL, 'warm', 1, -2, 'warm\r\ncool')")
             .arg(ID));
    TfrmMailMergeExecuteForm *Wizard = Open(ID, QStringLiteral("Note"));
    TfrmMailMergeCriteriaUserDefs *Vars = Wizard->FMailMergeUserDefs;
    EXPECT_TRUE(Vars->isVisibleTo(Wizard));
    ASSERT_EQ(Vars->Variables().Count(), 2);
    EXPECT_EQ(Vars->Variables().Items(1)->ParamType, TZOLTParamCollItemType::pctSimpleChoice);
    EXPECT_EQ(Vars->Variables().Items(1)->ChoiceValues.Count(), 2);
    EXPECT_GE(Vars->height(), 42);
    EXPECT_LE(Vars->height(), 400);
    // The stored default is merged at once, before anyone edits the variable.
    EXPECT_EQ(Preview(*Wizard), QStringLiteral("Reason: Kontrolle"));

    const int Before = Printer().Merges;
    // Enters the value the way the inspector does after typing, so the change has to reach the
    // letter through the panel and render it once.
    Vars->insVariables->UserEdited(Vars->insVariables->Items(0), QStringLiteral("Nachsorge ü"));
    EXPECT_EQ(Printer().Merges, Before + 1);
    EXPECT_EQ(Preview(*Wizard), QStringLiteral("Reason: Nachsorge ü"));

    // Thirty variables stop at 400 pixels; none hides the panel.
    QString Many = NameLetter(QStringLiteral("Many"), 1);
    // The number fills every %1 of the statement, so the rows are M0 with "Var 0" up to M29 with
    // "Var 29". The second arg call then puts the template's ID in %2.
    for (int I = 0; I < 30; ++I)
        Exec(QStringLiteral("INSERT INTO MailMUsr VALUES ('M%1', '%2', 'Var %1', NULL, '', %1, "
                            "-%1, NULL)")
                 .arg(I)
                 .arg(Many));
    Wizard->FMailMergeSelect->SetMailMergeID(Many, QStringLiteral("Many"));
    EXPECT_EQ(Vars->Variables().Count(), 30);
    EXPECT_EQ(Vars->height(), 400);
    // Chosen in the same wizard, so the panel has to drop the thirty variables of the previous
    // template, not merely start out empty.
    Wizard->FMailMergeSelect->SetMailMergeID(NameLetter(QStringLiteral("None"), 1),
                                             QStringLiteral("None"));
    EXPECT_FALSE(Vars->isVisibleTo(Wizard));
}

TEST_F(MailMergeExecute, CollapsingLeavesTheHeaderAndTheMarkerFollowsTheLastPanel) {
    const QString ID = NameLetter(QStringLiteral("Welcome"), 1);
    TfrmMailMergeExecuteForm *Wizard = Open(ID, QStringLiteral("Welcome"));
    // The last of the five panels, which is why the marker below depends on it.
    auto *Location = PanelOf<TfrmMailMergeCriteriaLocation>(*Wizard);
    ASSERT_NE(Location, nullptr);
    EXPECT_TRUE(Wizard->pnlMarker->isVisibleTo(Wizard));
    // The marker sits one pixel below the bottom edge of the last panel.
    EXPECT_EQ(Wizard->pnlMarker->y(), Location->AbsoluteBottom() + 1);
    const int Expanded = Location->height();
    // Kept as a copy, to compare with the image after the click.
    const QImage Minus = Location->PlusMinusImage();
    QTest::mouseClick(Location->lblTitle, Qt::LeftButton);
    EXPECT_FALSE(Location->IsExpanded());
    EXPECT_LT(Location->height(), Expanded);
    EXPECT_FALSE(Location->pnlContent->isVisibleTo(Location));
    // With the last panel collapsed the marker is hidden, not moved up.
    EXPECT_FALSE(Wizard->pnlMarker->isVisibleTo(Wizard));
    EXPECT_NE(Location->PlusMinusImage(), Minus) << "the plus has its upright bar";
    // A pixel on the upright bar, the part that tells the plus from the minus.
    EXPECT_EQ(Location->PlusMinusImage().pixelColor(4, 3), QColor(Qt::black));
    // The symbol toggles just as the title does, and expanding must bring back the exact former
    // height.
    QTest::mouseClick(Location->imgPlusMinus, Qt::LeftButton);
    EXPECT_TRUE(Location->IsExpanded());
    EXPECT_EQ(Location->height(), Expanded);
    EXPECT_TRUE(Wizard->pnlMarker->isVisibleTo(Wizard));
}

TEST_F(MailMergeExecute, ReferredToQuickPicksFillTheListAndAChosenDoctorJoinsIt) {
    // Four doctors to tell the cases apart: with and without middle name and alias. 81 to 83
    // become quick picks, while 84 is held back to be chosen later.
    Exec(QStringLiteral("INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, "
                        "MIDDLENAME, LASTNAME, NAMEALIAS) VALUES (81, 1, 'Ann', 'B', 'Ørsted', "
                        "'Annie'), (82, 1, 'Carl', '', 'Diaz', ''), (83, 1, 'Eve', '', 'Fox', ''), "
                        "(84, 1, 'Gil', 'H', 'Ito', '')"));
    auto *Wizard = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeExecuteForm>(&Application());
    Wizards << Wizard;
    auto *ReferTo = new TMailMergeParamReferToDoc;
    // -1 stands for no choice yet, so the header starts out invalid. That differs from 0, which
    // counts as a choice.
    ReferTo->ReferToDocID = -1;
    for (int Key : {81, 82, 83}) {
        auto *Doc = new uReferData::TReferDoc;
        // Lives only for this turn of the loop, so the doctor found is copied into an object of
        // its own before it is gone.
        TdatReferData Refer;
        *Doc = *Refer.GetReferDoc(Key);
        ReferTo->QuickIDs << Doc;
    }
    Wizard->Params->Add(ReferTo);
    // Runs after the parameter is in Params, so the panel finds the quick picks when it is
    // created.
    Wizard->ExecuteMailMerge(NameLetter(QStringLiteral("Referral"), 1), QStringLiteral("Referral"),
                             Main);
    auto *Panel = PanelOf<TfrmMailMergeCriteriaReferToDoctor>(*Wizard);
    ASSERT_NE(Panel, nullptr);
    QStringList Names;
    for (int I = 0; I < Panel->lcbReferToDoc->count(); ++I)
        Names << Panel->lcbReferToDoc->itemText(I);
    // Last name, first name, middle name, then the alias in brackets, with empty parts left out.
    // The order is that of QuickIDs and not alphabetical.
    EXPECT_EQ(Names, (QStringList{"Ørsted, Ann B (Annie)", "Diaz, Carl", "Fox, Eve"}));
    EXPECT_FALSE(ReferTo->QuickIDsChanged);
    EXPECT_EQ(Panel->Title(), QStringLiteral("Referred To Provider: < None >"));
    EXPECT_EQ(Panel->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::InvalidColor);

    const int Before = Printer().Merges;
    TZOLTSearchCancel Cancel{};
    // Hands over key 84 as a finished search would, without opening the manager. The doctor is not
    // in the list yet, so it is added as the fourth item and selected.
    Panel->ZOLTSearchSelectResult(nullptr, Variant(84), true, Cancel);
    EXPECT_EQ(Panel->lcbReferToDoc->count(), 4);
    EXPECT_EQ(Panel->lcbReferToDoc->currentText(), QStringLiteral("Ito, Gil H"));
    EXPECT_EQ(ReferTo->ReferToDocID, 84);
    EXPECT_EQ(Panel->Title(), QStringLiteral("Referred To Provider: Ito, Gil H"));
    EXPECT_EQ(Printer().Merges, Before + 1);
    EXPECT_EQ(Panel->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::ValidColor);
    // A key without a doctor is the referral data's error.
    EXPECT_EQ(MessageOf([&] { Panel->SetReferToDocID(999, true); }).section(u':', 1).trimmed(),
              QStringLiteral("Refer doctor not found"));
    // TearDown clears only the mail merge tables, so these doctors have to be removed here.
    Exec(QStringLiteral("DELETE FROM ReferDoc WHERE REFERDOCTORID BETWEEN 81 AND 84"));
}

// The first doctor chosen into the empty list becomes its first item, which the list makes its
// current one as it is added: the choice still reaches the letter.
TEST_F(MailMergeExecute, TheFirstReferredToDoctorChosenIsPrintedInTheLetter) {
    const auto &P = Colls().Patient->Fields();
    const auto &R = Colls().ReferTo->Fields();
    const QString ID = Template(QStringLiteral("Referral"), 1,
                                {{QStringLiteral("Dear "), {}},
                                 {P.FirstName->ID, QStringLiteral("First Name")},
                                 {QStringLiteral(", see Dr. "), {}},
                                 {R.LastName->ID, QStringLiteral("Referred To Last Name")}});
    TfrmMailMergeExecuteForm *Wizard = Open(ID, QStringLiteral("Referral"));
    // The patient is set before the doctor, so the rendering counted later belongs to the doctor
    // alone.
    PanelOf<TfrmMailMergeCriteriaSinglePatient>(*Wizard)->SetPatientID(1, false);
    auto *Panel = PanelOf<TfrmMailMergeCriteriaReferToDoctor>(*Wizard);
    ASSERT_NE(Panel, nullptr);
    // The case under test needs an empty list; with quick picks the new doctor would not be the
    // first item.
    ASSERT_EQ(Panel->lcbReferToDoc->count(), 0);

    // "..." opens the referring providers; the user picks Dr. Raman there.
    if (auto *Login = dynamic_cast<TTestPermissionsLogin *>(FGlobals->Login.get()))
        Login->Values[QStringLiteral("REFERRALLOCATION")] = 15;
    // The right to the referral data is granted just above, before the button opens the manager.
    QTest::mouseClick(Panel->btnSelect, Qt::LeftButton);
    TfrmReferManager *Manager = nullptr;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = qobject_cast<TfrmReferManager *>(Form.data()))
            Manager = Found;
    ASSERT_NE(Manager, nullptr);
    Manager->itmSearch->trigger();
    // Locate searches the rows loaded by the search just triggered, and Select then takes the
    // record it stopped at.
    ASSERT_TRUE(Manager->dtSearch->Locate(QStringLiteral("REFERDOCTORID"), Variant(3)));
    const int Before = Printer().Merges;
    Manager->itmSelect->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Adding the item and making it current are two events in the list, yet the letter must be
    // rendered only once.
    EXPECT_EQ(Printer().Merges, Before + 1) << "the choice renders once";
    EXPECT_EQ(Panel->lcbReferToDoc->currentText(), QStringLiteral("Raman, Priya"));
    EXPECT_EQ(Panel->Title(), QStringLiteral("Referred To Provider: Raman, Priya"));
    EXPECT_EQ(Panel->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::ValidColor);

    // A single merge offers Finish in its second step, so Next comes first.
    Wizard->itmNext->trigger();
    Wizard->itmFinish->trigger();
    TfrmMailMergeExecuteFinish *Dialog = FinishDialog();
    ASSERT_NE(Dialog, nullptr);
    // Print comes ticked.
    ASSERT_NE(PrintPanel(*Dialog), nullptr);
    ASSERT_TRUE(PrintPanel(*Dialog)->GetSelected());
    {
        TMessageBoxAnswerer Answers({mrNo});
        Dialog->bbnOk->click();
    }
    // Checked on the printed letter and not only on the panel, because a title can be right while
    // the parameter behind it was never set.
    EXPECT_EQ(Printer().Letters, QStringList{"Dear Marco, see Dr. Raman"});
    Dialog->bbnCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A key of 0 clears the list and is still a choice.
TEST_F(MailMergeExecute, AReferredToKeyOfZeroStaysValid) {
    TfrmMailMergeExecuteForm *Wizard = Open(NameLetter(QStringLiteral("Zero"), 1),
                                            QStringLiteral("Zero"));
    auto *Panel = PanelOf<TfrmMailMergeCriteriaReferToDoctor>(*Wizard);
    ASSERT_NE(Panel, nullptr);
    // Puts doctor 3 into the empty list as item 0, so there is a selection for the next call to
    // clear.
    Panel->SetReferToDocID(3, false);
    ASSERT_EQ(Panel->lcbReferToDoc->currentIndex(), 0);
    Panel->SetReferToDocID(0, false);
    EXPECT_EQ(Panel->lcbReferToDoc->currentIndex(), -1);
    EXPECT_EQ(Panel->Title(), QStringLiteral("Referred To Provider: < None >"));
    // With the title at < None > the panel looks as if nothing was chosen, but a key of 0 was set
    // on purpose and passes; only a key never set is invalid.
    EXPECT_EQ(Panel->HeaderColor(), TfrmZOLTMailMergeCriterialPanel::ValidColor);
    EXPECT_TRUE(Panel->IsValid(true));
}

TEST_F(MailMergeExecute, TheManagersExecuteMergeOpensTheWizardOnTheFocusedTemplate) {
    const QString ID = NameLetter(QStringLiteral("Anniversary"), 1);
    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmMailMergeManager>(Main);
    Manager->Manage(Main);
    // Loads the templates. Execute Merge is enabled once a row has the focus.
    Manager->itmShowAllClick(nullptr);
    ASSERT_TRUE(Manager->itmExecuteMerge->isEnabled());
    Manager->itmExecuteMerge->trigger();
    TfrmMailMergeExecuteForm *Wizard = nullptr;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = qobject_cast<TfrmMailMergeExecuteForm *>(Form.data()))
            Wizard = Found;
    ASSERT_NE(Wizard, nullptr);
    // This wizard was opened by the manager and not by Open(), so it has to be added here for
    // TearDown to close it.
    Wizards << Wizard;
    EXPECT_EQ(Wizard->MailMergeID(), ID);
    EXPECT_EQ(Wizard->FMailMergeSelect->Title(), QStringLiteral("Mail Merge: Anniversary"));
    EXPECT_EQ(Wizard->Panels().size(), 5);
    EXPECT_EQ(Preview(*Wizard), QStringLiteral("Dear  ")) << "rendered at once, no patient yet";
    // Wizards holds only wizards, so the test deletes the manager itself.
    delete Manager;
}

TEST_F(MailMergeExecute, ThePanelsAndThePrintItemAreRegisteredByTheirCollectionsAndOrders) {
    const TZOLTMailMergePlugInTypeIDs TypeIDs = ZOLTMailMergeConsts().PlugInTypeIDs();
    // Loads the items of one type and writes each as index, title, order and supports, joined by
    // bars. Items whose index starts with TEST come from this test program and are left out.
    const auto Items = [&](const QString &Type) {
        TZOLTPlugInGroupList Groups(false);
        TZOLTPlugInItemList List(false);
        FGlobals->PlugInManager->LoadItems(Type, Groups, List);
        QStringList Out;
        for (int I = 0; I < List.Count(); ++I)
            if (!List.Items(I)->Index.startsWith(QStringLiteral("TEST")))
                Out << QStringLiteral("%1|%2|%3|%4")
                           .arg(List.Items(I)->Index, List.Items(I)->Title)
                           .arg(List.Items(I)->OrderID)
                           .arg(List.Items(I)->Supports);
        return Out;
    };
    const TMailMergeSharedValColls &V = Colls();
    // Sorted by order number. The two items with 4000 share a number, and the expected list fixes
    // their sequence as well.
    EXPECT_EQ(Items(TypeIDs.ValueCollectionUISingle),
              (QStringList{V.Patient->ID + "|Patient Criteria|1000|",
                           V.ReferFrom->ID + "|Referred by Criteria|4000|",
                           V.Provider->ID + "|Rendering Provider Criteria|4000|",
                           V.Location->ID + "|Location Criteria|5000|",
                           V.ReferTo->ID + "|Referred To Criteria|6000|"}));
    // The test iterator is registered here too, but its index TESTITER is filtered out.
    EXPECT_EQ(Items(TypeIDs.ValueCollectionUIMulti),
              (QStringList{V.Patient->ID + "|Multiple Patients Criteria|1000|"}));
    // MultiMailMerge in the last field is what lets Print appear in a merge of many records.
    // Store, the test's own panel, is filtered out.
    EXPECT_EQ(Items(TypeIDs.Finish),
              (QStringList{"A769C8DA8E584FFBB5AA82DF5851FC7A|Print|0|MultiMailMerge"}));
}

// Makes the test program loadable as a plug-in file. SetUp adds the program's own module to the
// plug-in manager, and this entry leads to the helper that holds the items registered above.
KV_PLUGIN_ENTRY(ProgramPlugIn)
