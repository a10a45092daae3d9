// The template broker manager and its export, import and results windows against the local
// server with the demo practice, driven as a person does: the search by name and status, making
// a broker inactive, and brokers going out to a file and back in.
#include "ChartsSuite.h"

#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "uTemplateBrokerManager.h"
#include "uTemplateData.h"
#include "uTemplateExchangeWindows.h"
#include "uTemplateInclude.h"

#include "ExceptionText.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Compared in two ways: the manager's box must equal this text exactly, while the error the server
// raises only has to contain it. Changing the wording on either side breaks the delete test.
const char SystemRefusal[] = "The template broker you have specified is a system template broker "
                             "and cannot be modified or deleted.";
// These IDs begin with the prefix that SetUp spares when it deletes brokers, so both rows last
// through the whole suite. Tests rely on their names, "Abdomen Exam" and "Pain, Abdominal".
const QString Abdomen = QStringLiteral("7B000000000000000000000000000031");
const QString Pain = QStringLiteral("7B000000000000000000000000000032");

// The tests share one server and its demo rows, and they change them: a broker is made inactive,
// others are imported, a trigger is created. SetUp therefore undoes such leftovers before each
// test, so that no test depends on which one ran before it.
class TemplateBrokerWindows : public TChartsSuite {
protected:
    // The base version is hidden by this one and has to be called by name, and first, because the
    // demo practice is applied to the Server used here. The data is loaded once for the suite, not
    // once per test.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Templates"});
        // The import test creates this trigger and leaves it in place. Without the drop, any later
        // test inserting an item named 'Onset' would be aborted. IF EXISTS covers the runs where
        // it was never created.
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS TbwRefuseBoom"));
        // The delete test leaves Pain inactive, and searches with "Active Only" would then miss
        // it.
        Exec(QStringLiteral("UPDATE ChTmpBrk SET TEMPLATEBROKERINACTIVE = 'F' WHERE "
                            "TEMPLATEBROKERID IN ('%1', '%2')")
                 .arg(Abdomen, Pain));
        // Two conditions protect the demo rows: system brokers such as VITALS are kept by the
        // flag, the others by their ID prefix. What goes is any other broker left by an import,
        // which would upset the exact name lists the searches expect.
        Exec(QStringLiteral("DELETE FROM ChTmpBrk WHERE SYSTEMTEMPLATE = 'F' AND "
                            "TEMPLATEBROKERID NOT LIKE '7B00000000000000000000000000%'"));
        // googletest builds a new fixture object for each test, so each has its own directory,
        // removed with its files when the object is destroyed. A file name used in one test can't
        // collide with another's.
        ASSERT_TRUE(Dir.isValid());
    }
    // Windows close in the reverse of the order they were opened, results first and the manager
    // last, and all of them before the base class tears down what they run on.
    void TearDown() override {
        CloseAll<TfrmTemplateImportResults>();
        CloseAll<TfrmTemplateImport>();
        CloseAll<TfrmTemplateExport>();
        CloseAll<TfrmTemplateBrokerManager>();
        TChartsSuite::TearDown();
    }
    // Closes windows of type T until Last finds none. FreeReleased has to run in each round: a
    // closed form is released later, and until it is really gone Last could return the same one
    // again.
    template <class T> static void CloseAll() {
        while (auto *Form = Last<T>()) {
            Form->close();
            FreeReleased();
        }
    }

    // The window is looked up with Last after the call. The result is null when none was opened,
    // so callers assert it before use.
    TfrmTemplateBrokerManager *OpenManager() {
        uTemplateBrokerManager::ManageTemplateBrokers(nullptr);
        auto *Manager = Last<TfrmTemplateBrokerManager>();
        if (Manager)
            ShowActive(*Manager);
        return Manager;
    }
    // Works through the same rows and button a person uses, then reads the names from the result
    // dataset rather than from the painted grid. The list keeps the dataset's order, so
    // comparisons with it check the sorting too.
    static QStringList Search(TfrmTemplateBrokerManager *Manager, const QString &Name,
                              const char *Status) {
        Manager->rowElementName->SetText(Name);
        Manager->rowActiveStatus->SetText(QLatin1String(Status));
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        return Column(Manager->cdsSearch, "TEMPLATEBROKERNAME");
    }
    // A click on the broker's row, with Ctrl to add it to the selection.
    static void ClickRow(TfrmTemplateBrokerManager *Manager, const QString &ID,
                         Qt::KeyboardModifiers Keys = {}) {
        // Locate moves the dataset's cursor and the grid's current index follows it, which is how
        // the click below finds the row's rectangle. A failed assertion here leaves only this
        // helper; the calling test carries on.
        ASSERT_TRUE(Manager->cdsSearch->Locate(QStringLiteral("TEMPLATEBROKERID"), Variant(ID)));
        TdxDBGrid *Grid = Manager->grdSearch;
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, Keys,
                          Grid->visualRect(Grid->currentIndex()).center());
    }
    // Reads the stored flag from the database, not from the window. With no such broker the result
    // is an empty string, which equals neither "F" nor "T", so a missing row fails either
    // expectation.
    static QString Inactive(const QString &ID) {
        return Rows(QStringLiteral("SELECT TEMPLATEBROKERINACTIVE FROM ChTmpBrk WHERE "
                                   "TEMPLATEBROKERID = '%1'")
                        .arg(ID))
            .value(0);
    }

    // Whole at its default size, and kept as a picture beside the window sweep's.
    static void ExpectReadable(QWidget &Window, const char *Picture) {
        // Only this check decides the outcome. The picture saved below is for looking at, in a
        // "sweep" folder beside the test program.
        EXPECT_EQ(WindowTextFaults(Window), QStringList{}) << Picture;
        const QDir Sweep(QCoreApplication::applicationDirPath());
        Sweep.mkpath(QStringLiteral("sweep"));
        Window.grab().save(
            Sweep.filePath(QStringLiteral("sweep/%1.png").arg(QLatin1String(Picture))));
    }

    QTemporaryDir Dir;
};

TEST_F(TemplateBrokerWindows, TheManagerFindsNamesAnywhereInAnyCaseAsTypedAndByStatus) {
    TfrmTemplateBrokerManager *Manager = OpenManager();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->windowTitle(), QStringLiteral("Template Broker Manager"));
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              (QStringList{"Template Element Name", "Inactive"}));
    // The status cases add up: "EXAM" finds five names with "Any", four of them active and one
    // inactive. "ABD" matches at the start of "Abdomen Exam" and in the middle of "Pain,
    // Abdominal", and the comma and space in "PAIN, A" are searched for as typed.
    const struct {
        const char *Name;
        const char *Status;
        QStringList Found;
    } Cases[] = {
        {"ABD", "Active Only", {"Abdomen Exam", "Pain, Abdominal"}},
        {"abd", "Active Only", {"Abdomen Exam", "Pain, Abdominal"}},
        {"EXAM",
         "Any",
         {"Abdomen Exam", "Exam", "Examination", "Physical Exam", "Physical Exam (2019)"}},
        {"EXAM", "Active Only", {"Abdomen Exam", "Exam", "Examination", "Physical Exam"}},
        {"EXAM", "Inactive Only", {"Physical Exam (2019)"}},
        // Quotes and wildcards are plain characters.
        {"'", "Any", {}},
        {"%", "Any", {}},
        {"PAIN, A", "Any", {"Pain, Abdominal"}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(std::string(Case.Name) + " " + Case.Status);
        EXPECT_EQ(Search(Manager, QString::fromUtf8(Case.Name), Case.Status), Case.Found);
    }
    // Export goes with Edit: off without results.
    Search(Manager, QStringLiteral("NO SUCH BROKER"), "Any");
    EXPECT_FALSE(Manager->itmExport->isEnabled());
    Search(Manager, QStringLiteral("ABD"), "Any");
    EXPECT_TRUE(Manager->itmExport->isEnabled());
    // Cleared: no name, active brokers only, the name row focused.
    ClickToolbarItem(Manager->barSearch, Manager->itmClear);
    EXPECT_EQ(Manager->rowElementName->Text(), QString());
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    // A second request brings the open manager forward.
    uTemplateBrokerManager::ManageTemplateBrokers(nullptr);
    int Open = 0;
    // Adds 1 for each top-level window that is a manager and 0 for every other kind, so a second
    // manager would make the sum 2.
    for (QWidget *W : QApplication::topLevelWidgets())
        Open += qobject_cast<TfrmTemplateBrokerManager *>(W) != nullptr;
    EXPECT_LE(Open, 1);
}

TEST_F(TemplateBrokerWindows, DeleteMakesABrokerInactiveAfterTheQuestionAndNeverASystemOne) {
    TfrmTemplateBrokerManager *Manager = OpenManager();
    ASSERT_TRUE(Manager);
    ASSERT_EQ(Search(Manager, QStringLiteral("ABD"), "Active Only"),
              (QStringList{"Abdomen Exam", "Pain, Abdominal"}));
    ClickRow(Manager, Pain);
    // No: nothing changes.
    QStringList Boxes =
        AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmDelete); }, false);
    // An assertion rather than an expectation, because Boxes[0] is read next and must exist.
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QLatin1String("Due to the nature of how template brokers")));
    EXPECT_EQ(Inactive(Pain), QStringLiteral("F"));
    // Yes: the row stays, inactive, and leaves the active results.
    ClickRow(Manager, Pain);
    Boxes = AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmDelete); });
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Inactive(Pain), QStringLiteral("T"));
    // No new search is made here: the manager itself has to refresh its results after the delete,
    // or Pain would still be listed.
    EXPECT_EQ(Column(Manager->cdsSearch, "TEMPLATEBROKERNAME"), QStringList{"Abdomen Exam"});

    // A system broker: its message and nothing else.
    ASSERT_EQ(Search(Manager, QStringLiteral("VITALS"), "Any"), QStringList{"Vitals"});
    ClickRow(Manager, QStringLiteral("VITALS"));
    Boxes = AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmDelete); });
    EXPECT_EQ(Boxes, QStringList{QLatin1String(SystemRefusal)});
    EXPECT_EQ(Inactive(QStringLiteral("VITALS")), QStringLiteral("F"));
    // A client that skips the check is refused by the server.
    EXPECT_TRUE(RaisedMessage([] {
                    // Goes straight to the table, past the manager and its check, so the refusal
                    // can only come from the database side.
                    TZOLTAbstractQuery Update;
                    Update.SQL()->SetText(
                        QStringLiteral("UPDATE ChTmpBrk SET TemplateBrokerInactive = 'T' WHERE "
                                       "TemplateBrokerID = 'VITALS'"));
                    Update.ExecSQL();
                }).contains(QLatin1String(SystemRefusal)));

    // Without the delete right the question is never asked.
    Login().Values[QStringLiteral("Templates")] = 7;
    ASSERT_EQ(Search(Manager, QStringLiteral("ABD"), "Active Only"), QStringList{"Abdomen Exam"});
    ClickRow(Manager, Abdomen);
    Boxes = AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmDelete); });
    // Some other message may appear, and its wording is left open. What is ruled out is the
    // question, and the flag below must stay unchanged.
    for (const QString &Box : Boxes)
        EXPECT_FALSE(Box.startsWith(QLatin1String("Due to the nature"))) << Box.toStdString();
    EXPECT_EQ(Inactive(Abdomen), QStringLiteral("F"));
}

TEST_F(TemplateBrokerWindows, SelectedBrokersAreExportedToAKtmFile) {
    TfrmTemplateBrokerManager *Manager = OpenManager();
    ASSERT_TRUE(Manager);
    ASSERT_EQ(Search(Manager, QStringLiteral("EXAM"), "Active Only").size(), 4);
    // The plain click starts the selection and the two with Ctrl extend it, giving three of the
    // four rows found.
    ClickRow(Manager, Abdomen);
    ClickRow(Manager, QStringLiteral("EXAM"), Qt::ControlModifier);
    ClickRow(Manager, QStringLiteral("7B000000000000000000000000000022"), Qt::ControlModifier);
    EXPECT_EQ(Manager->SelectedBrokerIDs(),
              (QStringList{Abdomen, "EXAM", "7B000000000000000000000000000022"}));
    ClickToolbarItem(Manager->barManage, Manager->itmExport);
    auto *Export = Last<TfrmTemplateExport>();
    ASSERT_TRUE(Export);
    EXPECT_EQ(Export->lblCount->text(), QStringLiteral("3 templates marked for export."));
    EXPECT_EQ(Export->edtFileName->text(), QStringLiteral("< No File Selected >"));
    ExpectReadable(*Export, "TfrmTemplateExport");

    // OK without a file says so and stays.
    Export->bbnOk->Click();
    EXPECT_EQ(Balloon(Export), QStringLiteral("No file has been selected to export to.  Please "
                                              "select a file using the 'select' button to "
                                              "continue."));
    // The same pointer shows that the window stayed open and was not closed or replaced.
    ASSERT_EQ(Last<TfrmTemplateExport>(), Export);

    // Only a lower-case ".ktm" ending counts as present. "brokers.KTM" therefore gets a second
    // ending, and "brokers.xml" keeps its own and has ".ktm" added after it.
    const struct {
        const char *Typed;
        const char *Used;
    } Names[] = {{"brokers", "brokers.ktm"},
                 {"brokers.ktm", "brokers.ktm"},
                 {"brokers.KTM", "brokers.KTM.ktm"},
                 {"brokers.xml", "brokers.xml.ktm"}};
    for (const auto &Name : Names) {
        Export->UseFileName(Dir.filePath(QLatin1String(Name.Typed)));
        EXPECT_EQ(Export->FileName(), Dir.filePath(QLatin1String(Name.Used))) << Name.Typed;
        EXPECT_EQ(Export->edtFileName->text(), Export->FileName());
    }
    // The loop above left "brokers.xml.ktm" as the chosen file, so the name is set again; the file
    // read back below is "brokers.ktm".
    Export->UseFileName(Dir.filePath(QStringLiteral("brokers")));
    const QStringList Boxes = AnsweredBoxes([&] { Export->bbnOk->Click(); });
    EXPECT_EQ(Boxes, QStringList{"3 templates successfully exported!"});
    QFile File(Dir.filePath(QStringLiteral("brokers.ktm")));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(File.readAll());
    EXPECT_EQ(Text.count(QLatin1String("<TemplateBroker>")), 3);
    EXPECT_TRUE(Text.contains(QLatin1String("Abdomen Exam")));

    // One broker is counted in the singular before, and as any number after.
    uTemplateExchangeWindows::ShowTemplateExport({Pain}, Manager);
    auto *One = Last<TfrmTemplateExport>();
    ASSERT_TRUE(One);
    EXPECT_EQ(One->lblCount->text(), QStringLiteral("1 template marked for export."));
    One->UseFileName(Dir.filePath(QStringLiteral("one")));
    EXPECT_EQ(AnsweredBoxes([&] { One->bbnOk->Click(); }),
              QStringList{"1 templates successfully exported!"});
}

TEST_F(TemplateBrokerWindows, ImportListsTheFileAndShowsWhatCameInBesideWhatDidNot) {
    const QString Path = Dir.filePath(QStringLiteral("three.ktm"));
    {
        // The file is written through the data module without any window, in the order Abdomen,
        // VITALS, Pain. That order matters below for the selected IDs and the result messages.
        TdatTemplateData Data;
        TMemoryStream Stream;
        Data.ExportTemplateBrokers({Abdomen, QStringLiteral("VITALS"), Pain}, &Stream);
        Stream.SaveToFile(Path);
    }
    TfrmTemplateBrokerManager *Manager = OpenManager();
    ASSERT_TRUE(Manager);
    ClickToolbarItem(Manager->barManage, Manager->itmImport);
    auto *Import = Last<TfrmTemplateImport>();
    ASSERT_TRUE(Import);
    EXPECT_TRUE(Import->lblNoFile->isVisible());
    EXPECT_FALSE(Import->btnImport->isEnabled());

    Import->OpenFile(Path);
    EXPECT_FALSE(Import->lblNoFile->isVisible());
    EXPECT_FALSE(Import->lblNoBrokers->isVisible());
    ASSERT_EQ(Import->grdBrokers->topLevelItemCount(), 3);
    EXPECT_EQ(Import->grdBrokers->topLevelItem(0)->text(1), QStringLiteral("Abdomen Exam"));
    EXPECT_TRUE(Import->btnImport->isEnabled());
    ExpectReadable(*Import, "TfrmTemplateImport");

    // None chosen: said at the grid.
    QTest::mouseClick(Import->btnImport, Qt::LeftButton);
    EXPECT_EQ(Balloon(Import),
              QStringLiteral("There are no template brokers selected to import.  Please select at "
                             "least one template broker then try again."));

    // A click in the "Selected" column toggles; all, none and invert.
    QTreeWidget *Grid = Import->grdBrokers;
    const QRect First = Grid->visualItemRect(Grid->topLevelItem(0));
    // The click is aimed inside the first column, 30 pixels from its left edge and at the height
    // of the first row, because a click there toggles the choice.
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {},
                      QPoint(Grid->header()->sectionPosition(0) + 30, First.center().y()));
    EXPECT_EQ(Import->SelectedBrokerIDs(), QStringList{Abdomen});
    Import->actInvert->trigger();
    EXPECT_EQ(Import->SelectedBrokerIDs(), (QStringList{"VITALS", Pain}));
    Import->actSelectNone->trigger();
    EXPECT_TRUE(Import->SelectedBrokerIDs().isEmpty());
    Import->actSelectAll->trigger();
    // The IDs come in the order of the file, with VITALS before Pain, although the grid shows its
    // rows sorted by name.
    EXPECT_EQ(Import->SelectedBrokerIDs(), (QStringList{Abdomen, "VITALS", Pain}));

    QTest::mouseClick(Import->btnImport, Qt::LeftButton);
    auto *Results = Last<TfrmTemplateImportResults>();
    ASSERT_TRUE(Results);
    EXPECT_TRUE(Results->lblSummary->text().startsWith(
        QLatin1String("<B>2</B> of <B>3</B> template brokers successfully imported!")));
    ASSERT_EQ(Results->lstMessages->count(), 3);
    QStringList Icons;
    for (int I = 0; I < 3; ++I)
        Icons << Results->lstMessages->item(I)->data(Qt::UserRole).toString();
    // Overwritten brokers are warned about; the system broker is refused.
    EXPECT_EQ(Icons, (QStringList{"WarnMinor", "WarnSevere", "WarnMinor"}));
    EXPECT_EQ(Results->lstMessages->currentRow(), 0);
    ExpectReadable(*Results, "TfrmTemplateImportResults");
    // The import window stays for more.
    EXPECT_EQ(Last<TfrmTemplateImport>(), Import);
    QTest::mouseClick(Results->btnOk, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Last<TfrmTemplateImportResults>(), nullptr);

    // A failure half way: what came in before it shows, and the error after it.
    Exec(QStringLiteral("CREATE TRIGGER TbwRefuseBoom BEFORE INSERT ON ChTmpItm WHEN "
                        "NEW.TEMPLATEITEMNAME = 'Onset' BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    Import->cmbExists->setCurrentIndex(1);
    // All three brokers are still chosen from the first import, so the choice is cleared before
    // two are checked by hand.
    Import->actSelectNone->trigger();
    Import->grdBrokers->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The grid is sorted by name: the second row is the abdominal pain.
    Import->grdBrokers->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(Import->btnImport, Qt::LeftButton);
    // The earlier results window was freed above, so the old pointer must not be used again and
    // the new window is fetched.
    Results = Last<TfrmTemplateImportResults>();
    ASSERT_TRUE(Results);
    // Abdomen came in and Pain hit the trigger: one of two, with one message for the success and a
    // severe one carrying the trigger's text.
    EXPECT_TRUE(Results->lblSummary->text().startsWith(QLatin1String("<B>1</B> of <B>2</B>")));
    ASSERT_EQ(Results->lstMessages->count(), 2);
    EXPECT_EQ(Results->lstMessages->item(1)->data(Qt::UserRole).toString(),
              QStringLiteral("WarnSevere"));
    EXPECT_TRUE(Results->lstMessages->item(1)->text().contains(QLatin1String("boom")));

    // A file of another version lists nothing and says so.
    const QString Other = Dir.filePath(QStringLiteral("other.ktm"));
    {
        // The inner block closes the file, so its content is on disk before the import window
        // opens it.
        QFile File(Other);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("<?xml version=\"1.0\"?>\n<KelvaroTemplates><VersionID>00000000000000000000000"
                   "000000000</VersionID></KelvaroTemplates>");
    }
    Import->OpenFile(Other);
    // The three rows of the previous file must be gone as well: opening a file replaces the list
    // even when nothing can be shown.
    EXPECT_EQ(Import->grdBrokers->topLevelItemCount(), 0);
    EXPECT_TRUE(Import->lblNoBrokers->isVisible());
    EXPECT_FALSE(Import->btnImport->isEnabled());
    EXPECT_FALSE(Import->actSelectAll->isEnabled());
}

} // namespace
