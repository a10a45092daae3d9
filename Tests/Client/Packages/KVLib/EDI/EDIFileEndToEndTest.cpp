// EDI files against KVLocalServer, driven as the user would: files and pasted text loaded under
// a profile and a format, then found in the file manager with their status and error, shown in
// its viewer pane, saved byte for byte and reprocessed only once the user agrees.

#include "InsuranceTestSuite.h"

#include "EDITestFiles.h"
#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "uEDIFileManager.h"
#include "uZOLTEDIViewerFrame.h"

#include "KVSvrCore_Intf.h"

#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using namespace EDITestFiles;

const QString FileProfileID = QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE11");

// Stands in for the file dialog: triggering itmAdd takes the paths in Chosen, so set them first.
class TTestLoader final : public TfrmEDILoadFromFile {
public:
    using TfrmEDILoadFromFile::TfrmEDILoadFromFile;
    QStringList Chosen;

protected:
    QStringList PromptForFileNames() override { return Chosen; }
};

// Answers the save dialog with SaveAs, which must be set before itmSaveToFile is triggered.
class TTestFileManager final : public TfrmEDIFileManager {
public:
    using TfrmEDIFileManager::TfrmEDIFileManager;
    QString SaveAs;

protected:
    QString PromptForSaveFileName() override { return SaveAs; }
};

class EDIFileEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[QStringLiteral("EDI Files")] = 0xF;
        Login().Values[QStringLiteral("EDIPROFILES")] = 0xF;
        // Both tables are emptied because the test counts all rows, and files or profiles left by
        // an earlier run would spoil those counts.
        Exec(QStringLiteral("DELETE FROM EDIFiles"));
        Exec(QStringLiteral("DELETE FROM EDIPROFILES"));
        // The name is what the test later picks in the loader's profile combo, so the row has to
        // exist before the form is created.
        Exec(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                            "EDIPROFILETYPEID) VALUES ('%1', 'Eligibility In', 'T')")
                 .arg(FileProfileID));
        ASSERT_TRUE(Folder.isValid());
    }

    // The file is closed, and so flushed, when Out goes out of scope, which makes the returned
    // path ready for the loader to read.
    QString Write(const QString &Name, const QByteArray &Data) {
        const QString Path = Folder.filePath(Name);
        QFile Out(Path);
        EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Data);
        return Path;
    }
    // findText gives -1 for a missing text, and setting that index clears the selection, so the
    // result is false and no earlier choice lingers.
    static bool Choose(QComboBox *Combo, const QString &Text) {
        Combo->setCurrentIndex(Combo->findText(Text));
        return Combo->currentIndex() >= 0;
    }
    // The row of the file named so becomes the current one.
    static bool GoTo(TfrmEDIFileManager *Manager, const QString &Name) {
        TDataSet *Data = Manager->dtSearch;
        // Returning from inside the loop leaves the cursor on the match, so later FieldByName and
        // FileData calls read that row. Without a match the cursor ends at Eof.
        for (Data->First(); !Data->Eof(); Data->Next())
            if (Data->FieldByName(QStringLiteral("ORIGINALFILENAME"))->AsString() == Name)
                return true;
        return false;
    }

    QTemporaryDir Folder;
};

} // namespace

// One long test, because each stage works on the rows left by the one before. Loading makes four:
// good.x12, noiea.x12, a typed text and an empty text. The manager part relies on that number.
TEST_F(EDIFileEndToEnd, LoadedFilesAndTextAreFoundShownSavedAndReprocessed) {
    auto *Loader = TfrmZOLTForm::CreateMDI<TTestLoader>(&Application());
    Loader->ClassFormShow();
    ASSERT_TRUE(Loader->cboProfile->findText(QStringLiteral("Eligibility In")) >= 0);

    // -- two files and a pasted text
    const QString Good = Write(QStringLiteral("good.x12"), X12Eligibility());
    // The false leaves out the closing IEA segment, which gives the manager a file with an error
    // to show.
    const QString NoIEA = Write(QStringLiteral("noiea.x12"), X12Eligibility(3, false));
    Loader->Chosen = {Good, NoIEA};
    Loader->itmAdd->trigger();
    // Adding a listed path again leaves the list as it is and selects the existing entry.
    Loader->AddFiles({Good});
    EXPECT_EQ(Loader->Files(), (QStringList{Good, NoIEA})) << "a file added twice is listed once";
    ASSERT_EQ(Loader->lstFiles->selectedItems().size(), 1);
    EXPECT_EQ(Loader->lstFiles->selectedItems().first()->text(), Good);
    EXPECT_TRUE(Loader->lblNoFiles->isHidden());

    // Without a profile nothing goes to the server: the field says why.
    Loader->btnStart->click();
    EXPECT_EQ(Loader->bhmZOLT->Count(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIFiles")), QStringList{"0"});
    // Profile and format are filled in one at a time, with a start after each step, to show that
    // either one missing keeps the files from being sent.
    ASSERT_TRUE(Choose(Loader->cboProfile, QStringLiteral("Eligibility In")));
    Loader->btnStart->click();
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIFiles")), QStringList{"0"})
        << "nor without a format";
    ASSERT_TRUE(Choose(Loader->cboFormat, QStringLiteral("X12 271 Eligibility Response")));
    {
        // The answers are used up in order, one for each message box, and the block limits them to
        // this step. The size is asserted before first() is read.
        TMessageBoxAnswerer Answers({mrOk});
        Loader->btnStart->click();
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.first().startsWith(QStringLiteral("Complete!")));
    }
    // A completed load empties the list, which brings back the hint and disables removing.
    EXPECT_EQ(Loader->lstFiles->count(), 0);
    EXPECT_FALSE(Loader->lblNoFiles->isHidden());
    EXPECT_FALSE(Loader->itmRemove->isEnabled());

    // Start sends what the current tab holds, so the tab is switched first. The window is shown
    // and active before setFocus so that the typed keys reach the memo.
    Loader->pgcMain->setCurrentWidget(Loader->tabText);
    ShowActive(*Loader);
    Loader->memText->setFocus();
    // Twelve characters, but fourteen bytes in UTF-8. The stored length of 12 checked below shows
    // that ü and ß count once each.
    TypeKeys(Loader->memText, QStringLiteral("ISA*00*Grüße"));
    {
        // Two starts, each ending in one message: the first sends the typed text, the second the
        // cleared memo.
        TMessageBoxAnswerer Answers({mrOk, mrOk});
        Loader->btnStart->click();
        Loader->memText->clear();
        Loader->btnStart->click();
    }
    EXPECT_EQ(Loader->memText->toPlainText(), QString());
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT EDIFILESTATUS || ':' || length(EDIFILEDATA) FROM "
                            "EDIFiles WHERE ORIGINALFILENAME IS NULL OR ORIGINALFILENAME = '' "
                            "ORDER BY length(EDIFILEDATA)")),
        (QStringList{"E:0", "E:12"}))
        << "the empty memo still sends one file of no data";

    // -- found in the manager
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TTestFileManager>(&Application());
    Manager->Manage(Main);
    // Clearing restores the default criteria, which are any profile and today's dates. The search
    // sends "< Any >" as an empty profile ID.
    Manager->itmClear->trigger();
    EXPECT_EQ(Manager->rowProfile->Text(), QStringLiteral("< Any >"));
    Manager->itmSearch->trigger();
    ASSERT_NE(Manager->LastSearch(), nullptr);
    EXPECT_EQ(Manager->LastSearch()->EDIProfileID(), QString());
    EXPECT_FALSE(Manager->LastSearch()->StartDate()->IsNull());
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("EDIFILEID")).size(), 4);
    // A file of long ago is outside today's dates and inside no dates at all.
    Exec(QStringLiteral("INSERT INTO EDIFiles (EDIFILEID, FORMATID, EDIFILESTATUS, EDIFILETYPE, "
                        "ORIGINALFILENAME, CREATEDDATE, CREATEDTIME, EDIPROFILEID, "
                        "EDIPROFILENAME, EDIFILEDATA) SELECT 'OOOOOOOOOOOOOOOOOOOOOOOOOOOOOO01', "
                        "FORMATID, EDIFILESTATUS, EDIFILETYPE, 'old.x12', CREATEDDATE - 4000, "
                        "CREATEDTIME, EDIPROFILEID, EDIPROFILENAME, EDIFILEDATA FROM EDIFiles "
                        "WHERE ORIGINALFILENAME = 'noiea.x12'"));
    // The added row is a copy of noiea.x12 dated 4000 days earlier, so the default dates still
    // find four.
    Manager->itmSearch->trigger();
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("EDIFILEID")).size(), 4);
    // An empty text removes the limit at that end; with both gone, the old row makes five.
    Manager->rowStartDate->SetText(QString());
    Manager->rowEndDate->SetText(QString());
    Manager->itmSearch->trigger();
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("ORIGINALFILENAME")).size(), 5);
    EXPECT_TRUE(FieldValues(Manager->dtSearch, QStringLiteral("ORIGINALFILENAME"))
                    .contains(QStringLiteral("old.x12")));
    // Removing the old row and restoring the default dates returns to the four rows the later
    // steps expect.
    Exec(QStringLiteral("DELETE FROM EDIFiles WHERE ORIGINALFILENAME = 'old.x12'"));
    Manager->itmClear->trigger();
    Manager->itmSearch->trigger();
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("EDIFILEID")).size(), 4);

    ASSERT_TRUE(GoTo(Manager, QStringLiteral("noiea.x12")));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("EDIFILESTATUS"))->AsString(),
              QStringLiteral("E"));
    EXPECT_TRUE(Manager->dtSearch->FieldByName(QStringLiteral("ERRORMSG"))
                    ->AsString()
                    .contains(QStringLiteral("Missing IEA")));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("EDIFILEFORMATTYPE"))->AsString(),
              QStringLiteral("X12 271 Eligibility Response"));

    ASSERT_TRUE(GoTo(Manager, QStringLiteral("good.x12")));
    EXPECT_EQ(Manager->dtSearch->FieldByName(QStringLiteral("EDIFILESTATUS"))->AsString(),
              QStringLiteral("P"));
    // FileData returns a QString, so it is turned back into one byte per character to compare with
    // what was written.
    EXPECT_EQ(Manager->FileData().toLatin1(), X12Eligibility());
    EXPECT_FALSE(Manager->fraViewer->isHidden());
    EXPECT_TRUE(Manager->lblNoData->isHidden());

    // Saved as stored, byte for byte.
    Manager->SaveAs = Folder.filePath(QStringLiteral("saved.x12"));
    Manager->itmSaveToFile->trigger();
    QFile Saved(Manager->SaveAs);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(Saved.readAll(), X12Eligibility());

    // Declined, nothing is reprocessed; agreed, the file is.
    {
        // One box means just the question was asked: after No there is no result message.
        TMessageBoxAnswerer Answers({mrNo});
        Manager->itmReprocess->trigger();
        EXPECT_EQ(Answers.Shown.size(), 1);
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIFiles WHERE REPROCESSED = 'T'")),
              QStringList{"0"});
    {
        // Yes answers the question and OK closes the message that follows, which makes two boxes.
        TMessageBoxAnswerer Answers({mrYes, mrOk});
        Manager->itmReprocess->trigger();
        EXPECT_EQ(Answers.Shown.size(), 2);
    }
    // Just the current row is marked. The cursor has stayed on good.x12 since GoTo, so a step
    // added in between must not move it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORIGINALFILENAME FROM EDIFiles WHERE REPROCESSED = "
                                  "'T'")),
              QStringList{"good.x12"});

    // The file of no data hides the viewer.
    TDataSet *Data = Manager->dtSearch;
    // Looks for the row by its content, since pasted texts have no file name to search for.
    // FileData follows the cursor, and stopping before Eof means the empty file was found.
    Data->First();
    while (!Data->Eof() && !Manager->FileData().isEmpty())
        Data->Next();
    ASSERT_FALSE(Data->Eof());
    EXPECT_TRUE(Manager->fraViewer->isHidden());
    EXPECT_FALSE(Manager->lblNoData->isHidden());
    EXPECT_EQ(Manager->lblNoData->text(),
              QStringLiteral("There is no data to show for this EDI file."));

    // "Data Contains" is matched as typed, never as SQL.
    Manager->rowDataContains->SetText(QStringLiteral("x' OR '1'='1"));
    // Were the quote to end an SQL literal, the OR '1'='1' part would match every row. Finding
    // none shows that it stayed part of the searched text.
    Manager->itmSearch->trigger();
    EXPECT_TRUE(FieldValues(Manager->dtSearch, QStringLiteral("EDIFILEID")).isEmpty());
    Manager->rowDataContains->SetText(QStringLiteral("submitterid"));
    Manager->itmSearch->trigger();
    // Neither pasted text holds the word, which leaves the two X12 files.
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("EDIFILEID")).size(), 2);
    // Both forms are closed before FreeReleased so that one call covers them both.
    Manager->Close();
    Loader->Close();
    FreeReleased();
}
