// The statement options window as a user works it, against KVLocalServer with the demo practice
// and its two statement sets: the report item opening it, the lists of a set, include and
// exclude, the due-date check, every print path (patient statements through a stand-in for the
// printed statement, the employer prints for real), the individual page through the builder,
// the export checked against its schema, and the server refusing an export without the right.
#include "../Reports/BillingReportsSuite.h"

#include "uStatementEmployer.h"
#include "uStatementEmployerInvoice.h"
#include "uStatementOptions.h"
#include "uStatementWizard.h"

#include "uBillingNeighbourWindows.h"

#include "KVSvrBilling_Intf.h"
#include "uFramePatientMultiSelect.h"
#include "uZOLTROSvcClientDataModule.h"

#include "KelDatePicker.h"

#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"

#include <QAction>
#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const char StatementsItemID[] = "76A929A6452F4321BB8C388B81FEFE97";
// The demo's sets of Demo/statement-sets.sql, the two newest.
constexpr int DemoPatientSet = 21;
// The two numbers are also written out as 21 and 22 in the SQL of several tests, so changing a
// constant means changing those statements too.
constexpr int DemoEmployerSet = 22;

// Reaches the statement service without the window, for cleanup and for calls the window would not
// make. The tests create it as a temporary, which lives until the end of the statement that uses
// it.
class TStatementOptionsClient : public TZOLTROSvcClientDataModule {
public:
    TInterfacePtr<IStatementSvc> Statements() const { return Svc<IStatementSvc>(); }
};

// Google Test builds a new fixture object for each test, so the recorded prints start empty every
// time. The database rows are not undone that way, so the tests that write rows also remove them.
class StatementOptions : public TBillingReportsSuite {
protected:
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        LogInWithMainForm();
    }
    // The window as the report item opens it, on the batch page (or as Run opens it), its
    // prints going to the lists below.
    TfrmStatementOptions *Open(const std::function<void()> &Run = [] {
        RunItem(StatementsItemID);
    }) {
        Run();
        // When no window came up this is null and goes back as null with nothing replaced, which
        // is why each caller asserts on the result before using it.
        TfrmStatementOptions *Form = Last<TfrmStatementOptions>();
        if (Form) {
            Form->PrintPatientStatements = [this](const TStatementPatientOptionSet &O, QWidget *) {
                Patients << O;
                return true;
            };
            Form->PrintEmployerStatements = [this](const TStatementEmployerOptionSet &O,
                                                   QWidget *) {
                Employers << O;
                return true;
            };
            Form->PrintEmployerInvoices = [this](const TStatementEmployerInvoiceOptions &O,
                                                 QWidget *) {
                Invoices << O;
                return true;
            };
        }
        return Form;
    }
    // Rows count from 0. The events are processed at once so that anything the row change has
    // queued is done before the test reads the dependent lists.
    static void Select(TdxDBGrid *Grid, int Row) {
        Grid->SetFocusedRow(Row);
        QCoreApplication::processEvents();
    }
    // Walks the window's own dataset, not a copy, so the cursor is left at the end. A test that
    // needs a certain row selects it after reading a column.
    static QStringList Column(TDataSet &List, const char *Field) {
        QStringList Values;
        for (List.First(); !List.Eof(); List.Next())
            Values << List.FieldByName(QLatin1String(Field))->AsString();
        return Values;
    }
    static void Click(TKelButton *Button) { QTest::mouseClick(Button, Qt::LeftButton); }
    // A set of the test's own: patients 1 and 5 in batch 1, 9 in batch 2.
    static void AddSet(int Number, const QString &Printed = QStringLiteral("F")) {
        // The subtraction turns a Julian day into days since 1899-12-30, the scale of TDateTime:
        // 2024-01-20 is 2460329.5, less 2415018.5 gives 45311. The 3 statements and 2 batches
        // declared here have to agree with the rows inserted below.
        Exec(QStringLiteral("INSERT INTO StateInf (StateInformationID, GenerateDate, "
                            "NumberOfStatements, NumberOfBatches, StatementTarget) VALUES (%1, "
                            "julianday('now') - 2415018.5, 3, 2, 'P')")
                 .arg(Number));
        // The first arg call fills every %1 with the set number and the second fills %2. Printed
        // therefore reaches batch 1 alone; batch 2 starts as not printed whatever the caller
        // passes.
        Exec(QStringLiteral("INSERT INTO StateBat (StatementID, StatementBatchID, "
                            "NumberOfStatements, BatchDescription, Printed) VALUES (%1, 1, 2, "
                            "'One', '%2'), (%1, 2, 1, 'Two', 'F')")
                 .arg(Number)
                 .arg(Printed));
        // ExcludeReason is left out, so it holds no text until a patient is excluded. All three
        // start with PrintStatement 'T', which makes them included.
        Exec(QStringLiteral("INSERT INTO StatePat (StatementID, ResponsiblePatientID, "
                            "StatementCount, StatementBatchID, FirstName, LastName, "
                            "PrintStatement) VALUES (%1, 1, 1, 1, 'Marco', 'Alvarez', 'T'), (%1, "
                            "5, 2, 1, 'Thomas', 'Brennan', 'T'), (%1, 9, 3, 2, 'Dana', 'Okafor', "
                            "'T')")
                 .arg(Number));
    }
    // These tables carry the number as StatementID, while StateInf calls it StateInformationID and
    // so needs its own statement. Tables AddSet does not fill are cleared as well, and deleting
    // from them when they hold nothing does no harm.
    static void DropSet(int Number) {
        for (const char *Table : {"StateBat", "StatePat", "StateDet", "StatePrc", "StateEmp"})
            Exec(QStringLiteral("DELETE FROM %1 WHERE StatementID = %2")
                     .arg(QLatin1String(Table))
                     .arg(Number));
        Exec(QStringLiteral("DELETE FROM StateInf WHERE StateInformationID = %1").arg(Number));
    }
    // The set of that number chosen in the set list.
    static void ChooseSet(TfrmStatementOptions &Form, int Number) {
        // Rows written by SQL go past the window, so the list is read again before the search.
        Form.RefreshSets();
        for (int Row = 0; Row < Form.cdsSets->RecordCount(); ++Row) {
            // The selected number follows the focused row, so the search moves the focus down row
            // by row. Returning at the match leaves that set chosen, which is the result the
            // caller wants.
            Select(Form.grdBatchSets, Row);
            if (Form.SelectedStatementID() == Number)
                return;
        }
        // Records the failure without ending the test, which goes on with the last row looked at
        // still focused.
        ADD_FAILURE() << "set " << Number << " not listed";
    }

    QList<TStatementPatientOptionSet> Patients;
    QList<TStatementEmployerOptionSet> Employers;
    QList<TStatementEmployerInvoiceOptions> Invoices;
};

// Reads the lists in the order a user meets them, first for the patient set and then for the
// employer set, whose buttons and batches differ.
TEST_F(StatementOptions, TheReportItemListsTheDemoSetsTheirBatchesAndPatients) {
    const TReportCapture Printers;
    TfrmStatementOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Statement Options"));
    EXPECT_EQ(Form->pgeStatements->currentWidget(), Form->tabBatch);
    EXPECT_FALSE(Form->bbnPrint->isVisible()) << "the batch page prints with its own buttons";
    // Newest first: the patient set, then the employer set.
    EXPECT_EQ(Column(*Form->cdsSets, "StatementTargetName").mid(0, 2),
              (QStringList{"Patient", "Employer"}));
    // Just the first two rows are compared, so older sets further down do not matter.
    EXPECT_EQ(Column(*Form->cdsSets, "StateInformationID").mid(0, 2),
              (QStringList{QString::number(DemoPatientSet), QString::number(DemoEmployerSet)}));
    // Reading the columns above moved the cursor, so the patient set is focused again before its
    // batches are read.
    Select(Form->grdBatchSets, 0);
    // Batch 2 counts only Dana: the Kowalski family is excluded.
    EXPECT_EQ(Column(*Form->cdsBatches, "CountIncluded"), (QStringList{"2", "1"}));
    EXPECT_EQ(Column(*Form->cdsBatches, "PrintedText"), (QStringList{"No", "No"}));
    // A patient set offers no invoices. The same button is checked as visible once the employer
    // set is chosen below.
    EXPECT_FALSE(Form->bbnPrintInvoices->isVisible());
    Grab(Form, QStringLiteral("StatementOptions"));

    Form->pgeBatches->setCurrentWidget(Form->tabIncluded);
    EXPECT_EQ(Column(*Form->cdsIncluded, "FullName"),
              (QStringList{"Alvarez, Marco Antonio", "Brennan, Thomas J", "Okafor, Dana"}));
    Form->pgeBatches->setCurrentWidget(Form->tabExcluded);
    EXPECT_EQ(Column(*Form->cdsExcluded, "ExcludeReason"), (QStringList{"Manually excluded"}));
    // The box and the label take turns: the box shows while somebody is excluded, the label when
    // nobody is. The opposite state is checked in the test that includes the patient again.
    EXPECT_TRUE(Form->boxExcluded->isVisible());
    EXPECT_FALSE(Form->lblNoExcluded->isVisible());
    Grab(Form, QStringLiteral("StatementOptionsExcluded"));

    // The employer set: the invoice buttons, and no batches (its patients carry none).
    Form->pgeBatches->setCurrentWidget(Form->tabPrintBatches);
    // Row 1 is the employer set by the order checked at the start of the test.
    Select(Form->grdBatchSets, 1);
    EXPECT_TRUE(Form->bbnPrintInvoices->isVisible());
    EXPECT_EQ(Form->cdsBatches->RecordCount(), 0);
    Grab(Form, QStringLiteral("StatementOptionsEmployer"));
    // "Print Batch" then prints every employer statement of the set.
    Click(Form->bbnPrintBatch);
    // An assertion rather than an expectation, because the next lines index the list and would
    // read past its end if nothing had been printed.
    ASSERT_EQ(Employers.size(), 1);
    EXPECT_EQ(Employers[0].StatementID, DemoEmployerSet);
    // With no batch in the list to take a number from, the options carry 0, and the print covers
    // the whole set.
    EXPECT_EQ(Employers[0].BatchID, 0);
    EXPECT_FALSE(Employers[0].Preview);
    // The same button serves both kinds of set, so this shows that the target of the set decided
    // which print was called.
    EXPECT_TRUE(Patients.isEmpty());

    // Opening again brings the same window forward.
    RunItem(StatementsItemID);
    // The same pointer means the window was reused and no second one was created.
    EXPECT_EQ(Last<TfrmStatementOptions>(), Form);
}

TEST_F(StatementOptions, AWizardRunGeneratesASetThatLeadsTheList) {
    TfrmStatementOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    // The highest number so far is the mark to beat: a generated set must come out above it. An
    // empty table would give 0.
    const int Before =
        Rows(QStringLiteral("SELECT max(StateInformationID) FROM StateInf")).value(0).toInt();
    // The employer wizard, every page at its default, finished.
    bool Driven = false;
    QTimer Poll;
    // Triggering the action runs the wizard before it returns, so the test cannot click from the
    // lines after it. The timer is started first and looks for the visible wizard from inside the
    // event loop.
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        for (QWidget *Top : QApplication::topLevelWidgets())
            if (auto *Wizard = dynamic_cast<TfrmStatementWizard *>(Top);
                Wizard && Wizard->isVisible() && !Driven) {
                // Set before the clicks, since a click can let events run and the timer fire
                // again; a second pass would then press the buttons twice.
                Driven = true;
                for (int i = 0; i < 2; ++i)
                    Click(Wizard->bbnNext);
                Click(Wizard->bbnFinish);
            }
    });
    Poll.start(10);
    Form->actGenerateEmployer->trigger();
    Poll.stop();
    ASSERT_TRUE(Driven);
    // The window is expected to select the set it has just generated, so the number is read from
    // the selection.
    const int Number = Form->SelectedStatementID();
    EXPECT_GT(Number, Before) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Form->SelectedTarget(), QStringLiteral("E"));
    EXPECT_TRUE(Form->bbnPrintInvoices->isVisible());
    // Deletes just what this test made. Had nothing been generated, the selection would still be
    // an older set, perhaps a demo one that other tests need.
    if (Number > Before)
        TStatementOptionsClient().Statements()->DeleteStatementData(Number);
}

// Follows one set from three included patients down to one, checking the table as well as the
// lists after the changes.
TEST_F(StatementOptions, ExcludingKeepsAReasonIncludingLeavesItAndTheLastCannotGo) {
    AddSet(9101);
    TfrmStatementOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    ChooseSet(*Form, 9101);
    Form->pgeBatches->setCurrentWidget(Form->tabIncluded);
    // Dana, the only patient of batch 2, goes: the batch leaves the batch list.
    Select(Form->grdIncluded, 2);
    Form->actExclude->trigger();
    // In SQL, joining text with NULL gives NULL, so this comparison also fails if the reason was
    // never written.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PrintStatement || '|' || ExcludeReason FROM StatePat "
                                  "WHERE StatementID = 9101 AND ResponsiblePatientID = 9")),
              (QStringList{"F|Manually excluded"}));
    Form->pgeBatches->setCurrentWidget(Form->tabPrintBatches);
    EXPECT_EQ(Column(*Form->cdsBatches, "StatementBatchID"), (QStringList{"1"}));
    // Back in, with the reason kept as it was.
    Form->pgeBatches->setCurrentWidget(Form->tabExcluded);
    // No row is selected first: the excluded list holds the one patient just taken out, and the
    // action works on that.
    Form->actInclude->trigger();
    EXPECT_EQ(Rows(QStringLiteral("SELECT PrintStatement || '|' || ExcludeReason FROM StatePat "
                                  "WHERE StatementID = 9101 AND ResponsiblePatientID = 9")),
              (QStringList{"T|Manually excluded"}));
    EXPECT_FALSE(Form->boxExcluded->isVisible());
    EXPECT_TRUE(Form->lblNoExcluded->isVisible());
    // Two of three out; the last is refused and stays.
    Form->pgeBatches->setCurrentWidget(Form->tabIncluded);
    // Each trigger takes out one patient, so the included count goes from 3 to 2 to 1. The third
    // attempt, below, is the one refused.
    Form->actExclude->trigger();
    Form->actExclude->trigger();
    const QStringList Boxes = AnsweredBoxes([&] { Form->actExclude->trigger(); });
    EXPECT_EQ(Boxes, (QStringList{"You cannot remove the last patient or family.  At least one "
                                  "patient or family is required to print statements."}));
    // The box alone would not prove the refusal, so the table is asked too whether the last
    // patient is still included.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM StatePat WHERE StatementID = 9101 AND "
                                  "PrintStatement = 'T'")),
              (QStringList{"1"}));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    DropSet(9101);
}

TEST_F(StatementOptions, DueDatesPrintAllAndTheInvoicesPrintAsTheyShould) {
    // Batch 1 starts as already printed, which leaves batch 2 as the one thing for "Print All" to
    // do.
    AddSet(9102, QStringLiteral("T"));
    const TReportCapture Printers;
    TfrmStatementOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    ChooseSet(*Form, 9102);
    // The accented letter shows whether the text reaches the print options unchanged.
    Form->edtPayableTo->setText(QStringLiteral("Springfield Family Práctica"));
    // Yesterday is refused at its control and nothing prints; today passes.
    const QDate Today = QDate::currentDate();
    Form->fdpDueDate->SetSelectedDate(QDateTimeToDateTime(Today.addDays(-1).startOfDay()));
    // The empty list means no message box came up: the refusal shows at the control, and the empty
    // print list below proves that it held.
    EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnPreviewBatch); }), QStringList());
    EXPECT_TRUE(Patients.isEmpty());
    // Midnight today is earlier than the present moment, so accepting it means days are compared
    // and not times.
    Form->fdpDueDate->SetSelectedDate(QDateTimeToDateTime(Today.startOfDay()));
    EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnPreviewBatch); }), QStringList())
        << Caught.Messages.join(u'\n').toStdString();
    ASSERT_EQ(Patients.size(), 1);
    EXPECT_TRUE(Patients[0].Preview);
    EXPECT_EQ(Patients[0].StatementID, 9102);
    // Batch 1 is previewed although it is marked as printed; the mark holds back "Print All" and
    // not a batch the user has chosen.
    EXPECT_EQ(Patients[0].BatchID, 1);
    EXPECT_EQ(Patients[0].StatementType, TStatementType::stGroup);
    EXPECT_EQ(DateTimeToQDate(Patients[0].DueDate), Today);
    EXPECT_EQ(Patients[0].PayableTo, QStringLiteral("Springfield Family Práctica"));
    // Print All: batch 1 is printed, batch 2 goes.
    Patients.clear();
    Click(Form->bbnPrintAll);
    ASSERT_EQ(Patients.size(), 1);
    EXPECT_EQ(Patients[0].BatchID, 2);
    EXPECT_FALSE(Patients[0].Preview);
    // With every batch printed it says so and prints nothing.
    Exec(QStringLiteral("UPDATE StateBat SET Printed = 'T' WHERE StatementID = 9102"));
    // The mark was set by SQL, so the page's change handler is called directly to read the batches
    // again. Without it the window would still hold batch 2 as not printed.
    Form->pgeBatchesChange();
    Patients.clear();
    const QStringList Boxes = AnsweredBoxes([&] { Click(Form->bbnPrintAll); });
    EXPECT_EQ(Boxes, (QStringList{"All statement batches have already been marked as printed.  "
                                  "To reprint a specific batch, select a batch and click the "
                                  "print button."}));
    EXPECT_TRUE(Patients.isEmpty());

    // The invoices of the employer set: "Print All" prints the set once.
    ChooseSet(*Form, DemoEmployerSet);
    // The patients of this demo set carry no batch, so its batch list is empty. Giving them batch
    // 1 and adding a batch 2 makes two batches, without which printing the set once would prove
    // nothing.
    Exec(QStringLiteral("UPDATE StatePat SET StatementBatchID = 1 WHERE StatementID = 22"));
    Exec(QStringLiteral("INSERT INTO StateBat (StatementID, StatementBatchID, NumberOfStatements, "
                        "BatchDescription, Printed) VALUES (22, 2, 0, 'Extra', 'F')"));
    // A batch with no included patient does not appear in the list, so the extra batch needs a
    // patient of its own.
    Exec(QStringLiteral("INSERT INTO StatePat (StatementID, ResponsiblePatientID, StatementCount, "
                        "StatementBatchID, PrintStatement) VALUES (22, 11, 2, 2, 'T')"));
    Form->pgeBatchesChange();
    ASSERT_EQ(Form->cdsBatches->RecordCount(), 2);
    Click(Form->bbnPrintAllInvoices);
    // Two batches are listed and yet one print is recorded: the invoices go by set and not by
    // batch.
    ASSERT_EQ(Invoices.size(), 1);
    EXPECT_EQ(Invoices[0].StatementID, DemoEmployerSet);
    EXPECT_FALSE(Invoices[0].Preview);
    Click(Form->bbnPreviewInvoices);
    // The list was not cleared after the first print, so the preview is the second entry.
    ASSERT_EQ(Invoices.size(), 2);
    EXPECT_TRUE(Invoices[1].Preview);
    // Puts the demo set back as it was: the extra patient and batch go, and the others lose their
    // batch number again. Another test expects this set to list no batches.
    Exec(QStringLiteral(
        "DELETE FROM StatePat WHERE StatementID = 22 AND ResponsiblePatientID = 11"));
    Exec(QStringLiteral("DELETE FROM StateBat WHERE StatementID = 22 AND StatementBatchID = 2"));
    Exec(QStringLiteral("UPDATE StatePat SET StatementBatchID = NULL WHERE StatementID = 22"));
    DropSet(9102);
}

TEST_F(StatementOptions, APrintedMarkRefreshesTheBatchesAndASetIsDeletedOnlyOnYes) {
    AddSet(9103);
    TfrmStatementOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    ChooseSet(*Form, 9103);
    // The printed statement marks batch 1 and tells the window; another set's mark is not ours.
    Exec(QStringLiteral("UPDATE StateBat SET Printed = 'T' WHERE StatementID = 9103 AND "
                        "StatementBatchID = 1"));
    // The table already says 'T' for batch 1, but the message names set 1 and not the chosen one.
    // The list is therefore not read again and still shows "No", and this has to be checked before
    // the right message is sent.
    AppMessage(nullptr, QStringLiteral("TfrmStatementOptions"), 64, 1, 0);
    EXPECT_EQ(Column(*Form->cdsBatches, "PrintedText"), (QStringList{"No", "No"}));
    AppMessage(nullptr, QStringLiteral("TfrmStatementOptions"), 64, 9103, 0);
    EXPECT_EQ(Column(*Form->cdsBatches, "PrintedText"), (QStringList{"Yes", "No"}));
    // "Update History" asks first; the server's answer comes back to the user.
    EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnUpdateHistory); }),
              (QStringList{"This will add electronic statements billing history to the "
                           "transactions of the selected batch.  This cannot be undone.  Are you "
                           "sure this is what you want to do?"}));
    // No keeps the set; Yes removes it from the server and the list.
    const QString Ask = QStringLiteral("Are you sure want to delete this statement batch set?");
    // No answer is passed here, so the question is not answered with Yes and the set stays. The
    // second click passes Yes.
    EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnDeleteSet); }), (QStringList{Ask}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM StatePat WHERE StatementID = 9103")),
              (QStringList{"3"}));
    EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnDeleteSet); }, {TAnswer::Yes}),
              (QStringList{Ask}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM StatePat WHERE StatementID = 9103")),
              (QStringList{"0"}));
    EXPECT_FALSE(Column(*Form->cdsSets, "StateInformationID").contains(QStringLiteral("9103")));
}

// Two members of one family are put in the selection list and a single statement must come out,
// with the search rows and the set made along the way removed again.
TEST_F(StatementOptions, TwoOfOneFamilyGiveOneStatementAndTheirSelectionGoes) {
    // The Account tab's "Statement" opens the individual page with the patient listed.
    TfrmStatementOptions *Form = Open([] {
        BillingNeighbourWindows().Open(QLatin1String(BillingWindows::Statement),
                                       BillingWindowArgs({{"PatientID", QStringLiteral("1")}}));
    });
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->pgeStatements->currentWidget(), Form->tabIndividual);
    EXPECT_TRUE(Form->bbnPreview->isVisible());
    EXPECT_EQ(Form->fraPatientMultiSelect->memList->RecordCount(), 1);
    // Nobody listed: refused at the list.
    Form->fraPatientMultiSelect->memList->First();
    // Takes out the one patient the window was opened with, which leaves the list empty for the
    // first refusal.
    Form->fraPatientMultiSelect->memList->Delete();
    Click(Form->bbnPreview);
    EXPECT_TRUE(Patients.isEmpty());
    // Patients 1 and 4 belong to one family with patient 1 as its head, so the two entries should
    // lead to one statement.
    Form->fraPatientMultiSelect->AddOrUpdatePatient(1);
    Form->fraPatientMultiSelect->AddOrUpdatePatient(4);
    // A start after the end is refused too.
    Form->fdpStartDate->SetSelectedDate(
        QDateTimeToDateTime(QDate::currentDate().addDays(1).startOfDay()));
    Click(Form->bbnPreview);
    EXPECT_TRUE(Patients.isEmpty());
    Form->fdpStartDate->SetSelectedDate(QDateTimeToDateTime(QDate(2020, 1, 1).startOfDay()));
    Grab(Form, QStringLiteral("StatementOptionsIndividual"));
    // The count from before the preview is compared with the count after it, so rows that were
    // there already do not disturb the check.
    const int Before = Rows(QStringLiteral("SELECT count(*) FROM TmpSrch")).value(0).toInt();
    Click(Form->bbnPreview);
    ASSERT_EQ(Patients.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    // A reference into the recorded list, valid as long as nothing more is printed in this test.
    const TStatementPatientOptionSet &O = Patients[0];
    EXPECT_TRUE(O.Preview);
    // The individual page asks for stSingle with batch 0, where the batch page sends stGroup with
    // the number of a batch.
    EXPECT_EQ(O.StatementType, TStatementType::stSingle);
    EXPECT_EQ(O.BatchID, 0);
    // One family statement, for the family head.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ResponsiblePatientID FROM StatePat WHERE StatementID = "
                                  "%1")
                       .arg(O.StatementID)),
              (QStringList{"1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM TmpSrch")).value(0).toInt(), Before);
    // Even a preview stores a generated set in the tables, so it is deleted through the service.
    TStatementOptionsClient().Statements()->DeleteStatementData(O.StatementID);
}

TEST_F(StatementOptions, TheExportPassesItsSchemaAndItsTotalsAreTheTables) {
    TfrmStatementOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    ChooseSet(*Form, DemoPatientSet);
    QTemporaryDir Dir;
    // Given without an extension, and with a space and a letter outside ASCII. The window has to
    // add ".xml" itself, and the file is looked for under that name.
    const QString File = Dir.filePath(QStringLiteral("Statements ñ"));
    // Answers for the file dialog. The lambda refers to the local name, so the window may call it
    // only while this test is running.
    Form->ChooseExportFile = [&] { return File; };
    const QStringList Boxes = AnsweredBoxes([&] { Click(Form->bbnExport); });
    EXPECT_EQ(Boxes, (QStringList{"Export of statements complete."}))
        << Caught.Messages.join(u'\n').toStdString();
    const QString Saved = File + QStringLiteral(".xml");
    ASSERT_TRUE(QFile::exists(Saved));
    // Starts at -1 so that a tool that never ran is not taken for one that succeeded.
    int Exit = -1;
    ReportTool(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--schema"),
                QStringLiteral(KV_STATEMENT_EXPORT_SCHEMA), Saved},
               &Exit);
    EXPECT_EQ(Exit, 0) << "xmllint --schema";
    QFile Xml(Saved);
    ASSERT_TRUE(Xml.open(QIODevice::ReadOnly));
    QDomDocument Doc;
    ASSERT_TRUE(Doc.setContent(&Xml));
    const QDomElement Totals = Doc.elementsByTagName(QStringLiteral("Totals")).at(0).toElement();
    // Builds one line of statements, balance, lines and amount, parted by bars. Amounts are stored
    // in ten-thousandths, so 900000 / 10000.0 prints as 90.00; the decimal point in the divisor
    // keeps the division from dropping the cents.
    const QStringList Sums = Rows(QStringLiteral(
        "SELECT (SELECT count(*) FROM StatePat WHERE StatementID = 21) || '|' || (SELECT "
        "printf('%.2f', sum(PatientBalance) / 10000.0) FROM StatePat WHERE StatementID = 21) || "
        "'|' || (SELECT count(*) FROM StateDet WHERE StatementID = 21) || '|' || (SELECT "
        "printf('%.2f', sum(TransactionAmount) / 10000.0) FROM StateDet WHERE StatementID = 21)"));
    // Brings the attribute to two decimals as the SQL does, so that "90", "90.0" and "90.00"
    // compare as equal.
    const auto Money = [&](const char *Name) {
        return QString::number(Totals.attribute(QLatin1String(Name)).toDouble(), 'f', 2);
    };
    EXPECT_EQ(Sums,
              (QStringList{
                  Totals.attribute(QStringLiteral("Statements")) + u'|' + Money("PatientBalance") +
                  u'|' + Totals.attribute(QStringLiteral("Lines")) + u'|' + Money("LineAmount")}));
    const QDomElement Set = Doc.elementsByTagName(QStringLiteral("StatementSet")).at(0).toElement();
    EXPECT_EQ(Set.attribute(QStringLiteral("Target")), QStringLiteral("P"));

    // The employer set too; only the last four of a number travel, as the tables keep them.
    ChooseSet(*Form, DemoEmployerSet);
    // This name already ends in ".xml", and the file is read back under exactly that name, so the
    // extension must not be added twice.
    const QString Employer = Dir.filePath(QStringLiteral("employer.xml"));
    Form->ChooseExportFile = [&] { return Employer; };
    AnsweredBoxes([&] { Click(Form->bbnExport); });
    // The first check left 0 here; without the reset a tool that failed to start would pass on the
    // old result.
    Exit = -1;
    ReportTool(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--schema"),
                QStringLiteral(KV_STATEMENT_EXPORT_SCHEMA), Employer},
               &Exit);
    EXPECT_EQ(Exit, 0) << "xmllint --schema, employer set";
    QFile EmployerXml(Employer);
    ASSERT_TRUE(EmployerXml.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(EmployerXml.readAll());
    EXPECT_TRUE(Text.contains(QStringLiteral("SocialSecurityLastFour=\"3456\"")));
    EXPECT_FALSE(Text.contains(QStringLiteral("789123456")));
}

// The export's operation called as a client that skips the window.
class StatementExport : public TBillingSuite {};

// Calls the service directly, so the refusals must come from the server and not from a check in
// the window.
TEST_F(StatementExport, TheServerRefusesUnknownSetsOddTextAndAUserWithoutTheRight) {
    LogInAsAdmin();
    // A number that names no set, and text that is no number.
    for (const char *Ids : {"777777", "1; DROP TABLE StatePat"}) {
        try {
            TStatementOptionsClient().Statements()->StatementDataDump(QLatin1String(Ids));
            // Reached when the call returned normally, which is the failure; the expected
            // exception skips it.
            ADD_FAILURE() << Ids;
        } catch (const Exception &) {
        }
    }
    // The second text carries an SQL statement. That the demo set still has its four patients
    // shows the text was not run.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM StatePat WHERE StatementID = 21")),
              (QStringList{"4"}));
    LogOut();
    Grant(QStringLiteral("Statements"), 1);
    LogInAsFrontDesk();
    try {
        TStatementOptionsClient().Statements()->StatementDataDump(QStringLiteral("1"));
        ADD_FAILURE() << "exported without the right";
    } catch (const Exception &E) {
        // The message has to name the right, which tells this refusal apart from one about the set
        // number.
        EXPECT_TRUE(E.Message().contains(QStringLiteral("Statements")))
            << E.Message().toStdString();
    }
    // Stands after the try block so that it runs whether or not the export was refused, and the
    // front desk does not keep the other grant for later tests.
    Grant(QStringLiteral("Statements"), 17);
}

// The employer prints for real, previewed: the masked number, the lines and the balance; an
// invoice of a visit with a payment and an adjustment is three lines and their total.
TEST_F(StatementOptions, EmployerPrintsMaskTheNumberAndTotalEachVisit) {
    TStatementEmployerOptionSet Options;
    Options.StatementID = DemoEmployerSet;
    Options.DueDate = QDateTimeToDateTime(QDate(2027, 2, 1).startOfDay());
    // Declared outside the block because the capture ends with it; the previews are copied here
    // first.
    QList<TRptDocument> Pages;
    {
        TReportCapture Capture;
        ASSERT_TRUE(StatementsEmployer(Options));
        // The result of the wait is not checked here. If no preview arrives in five seconds, the
        // count below fails and prints the caught messages.
        WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000);
        Pages = Capture.Previews;
    }
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    const QStringList Texts = ReportTexts(Pages[0]);
    SavePage(Pages[0], QStringLiteral("StatementEmployer"));
    for (const char *Expected :
         {"Springfield Tool & Die", "400 Industrial Parkway", "Springfield, IL 62707",
          "XXX-XX-3456", "Priya Raman", "$90.00", "Balance", "02/01/2027", "Payment Amount"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Expected))) << Expected;
    EXPECT_FALSE(Texts.join(u' ').contains(QStringLiteral("789123456")));
    // Printed to PDF the same texts come out, and the file is sound.
    {
        TReportCapture Capture;
        // Registered before the print starts, because the options dialog comes up during the call
        // and has to be answered from within it.
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        Options.Preview = false;
        ASSERT_TRUE(StatementsEmployer(Options));
        ASSERT_TRUE(WaitFor([&] { return Capture.Printer.Files().size() == 1; }, 5000));
        const QString Pdf = Capture.Printer.Files().first();
        const QString Layout = ReportPdfTexts(Pdf).join(u'\n');
        for (const char *Expected : {"XXX-XX-3456", "Springfield Tool & Die", "$90.00"})
            EXPECT_TRUE(Layout.contains(QLatin1String(Expected))) << Expected;
        int Exit = -1;
        ReportTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf}, &Exit);
        EXPECT_EQ(Exit, 0) << "qpdf --check";
    }

    // Adds a payment of -500000 and an adjustment of -100000, stored as ten-thousandths: -50.00
    // and -10.00. Both link to transaction 6, so they should be listed under that visit.
    Exec(QStringLiteral("INSERT INTO StateDet (StatementID, StatementDetailID, OrderID, "
                        "ResponsiblePatientID, PatientID, TransactionID, TransactionDate, "
                        "TransactionType, TransactionDescription, TransactionAmount, "
                        "LinkedTransactionID, PatientName, DetailID, SocialSecurity, ID) VALUES "
                        "(22, 2, 1, 10, 10, 7, julianday('2024-01-20') - 2415018.5, 'P', "
                        "'Employer Payment', -500000, 6, 'Priya Raman', 0, '3456', '1'), (22, 3, "
                        "1, 10, 10, 8, julianday('2024-01-21') - 2415018.5, 'A', 'Adjustment', "
                        "-100000, 6, 'Priya Raman', 0, '3456', '1')"));
    TStatementEmployerInvoiceOptions Invoice;
    Invoice.StatementID = DemoEmployerSet;
    {
        TReportCapture Capture;
        ASSERT_TRUE(EmployerInvoices(Invoice));
        WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000);
        Pages = Capture.Previews;
    }
    Exec(QStringLiteral("DELETE FROM StateDet WHERE StatementID = 22 AND StatementDetailID > 1"));
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages[0], QStringLiteral("StatementEmployerInvoice"));
    EXPECT_EQ(Pages[0].Pages.size(), 1);
    const QStringList Invoiced = ReportTexts(Pages[0]);
    // The visit's 90.00 less 50.00 and 10.00 leaves the total of 30.00. Negative amounts print in
    // parentheses.
    for (const char *Expected : {"Invoice", "XXX-XX-3456", "$90.00", "($50.00)", "($10.00)",
                                 "Total", "$30.00", "Employer Payment", "Adjustment"})
        EXPECT_TRUE(Invoiced.contains(QLatin1String(Expected))) << Expected;
}

} // namespace
