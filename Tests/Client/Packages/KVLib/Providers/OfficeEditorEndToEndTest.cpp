// The office editor against KVLocalServer, driven by keys and clicks: the hours grid's typed times
// and presets, the payment checks, the first save of a practice without its office row, and the
// message the other windows get.

#include "InsuranceTestSuite.h"
#include "RichTextTyping.h"

#include "uOfficeEditor.h"
#include "uZipcodeEditor.h"
#include "uZOLTForm.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Notes the numbered messages the open windows are sent.
class TMessageListener : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class handles the message first, then its number is noted; the sender and both
    // parameters are dropped.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        Messages << Msg;
    }
    // Numbers in order of arrival, repeats included, so a test asks whether one is contained and
    // not how often it came.
    QList<int> Messages;
};

// Each test starts with exactly one Office row, OfficeID 1, whatever the test before it saved.
// Tests that need another start change the table before they call Open, because the editor shows
// what it loaded.
class OfficeEditorEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[QStringLiteral("Office Information")] = 0xF;
        // The demo office, open 8 to 5 on weekdays, and its set-up step not done.
        Exec(QStringLiteral("DELETE FROM Office"));
        // Times are stored as fractions of a day: 8.0 / 24 is 0.3333 for 8 AM, 17.0 / 24 is 0.7083
        // for 5 PM. The decimal point matters, as 8 / 24 in whole numbers would give 0. A start of
        // 1 marks a closed day, so Sunday and Saturday have no end.
        Exec(QStringLiteral(
            "INSERT INTO Office (OfficeID, OfficeName, Street, City, State, Zipcode, SUNSTART, "
            "MONSTART, MONEND, TUESTART, TUEEND, WEDSTART, WEDEND, THURSTART, THUREND, FRISTART, "
            "FRIEND, SATSTART) VALUES (1, 'Springfield Family Practice', '100 Main Street', "
            "'Springfield', 'IL', '627010400', 1, 8.0 / 24, 17.0 / 24, 8.0 / 24, 17.0 / 24, "
            "8.0 / 24, 17.0 / 24, 8.0 / 24, 17.0 / 24, 8.0 / 24, 17.0 / 24, 1)"));
        // Reset to 0 so that a 1 read later can only come from the editor's save.
        Exec(QStringLiteral("UPDATE InitialSetupSteps SET IsComplete = 0 WHERE PlugInID = "
                            "'VERIFYOFFICEINFO'"));
    }
    void TearDown() override {
        // Runs after a failed test too, when the editor may hold unsaved typing or may never have
        // opened. The flag is cleared first so that Close meets an editor with nothing to save,
        // and the window is gone before the base class tears down.
        if (TfrmOfficeEditor *Editor = Last<TfrmOfficeEditor>()) {
            Editor->SetModified(false);
            Editor->Close();
        }
        TInsuranceTestSuite::TearDown();
    }

    // Returns null after noting the failure, since ASSERT_TRUE cannot be used in a function that
    // returns a value; each caller asserts the pointer itself. Activating the window and running
    // the events matters because QApplication::focusWidget() only answers for the active window.
    TfrmOfficeEditor *Open(int Page) {
        TfrmOfficeEditor *Editor = EditOfficeMDIOpenToPage(Main, Page);
        EXPECT_TRUE(Editor);
        if (Editor) {
            Editor->activateWindow();
            QApplication::processEvents();
        }
        return Editor;
    }

    // A click on the cell, the text typed as keys, Enter.
    static void TypeIntoCell(QTableWidget *Grid, int Row, int Column, const QString &Text) {
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the grid.
        const QRect Cell = Grid->visualItemRect(Grid->item(Row, Column));
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
        Grid->setFocus();
        // The first character opens the cell's edit, which takes the focus; the rest must go to
        // that new widget. For "530p" the grid gets "5" and the edit gets "30p"; for "9" nothing
        // is left for the edit but Enter.
        TypeText(Grid, Text.left(1));
        QWidget *Editor = QApplication::focusWidget();
        // A failure here leaves only this helper: the calling test goes on and its own check of
        // the cell fails as well.
        ASSERT_TRUE(Editor && Editor != Grid) << "typing starts the cell's edit";
        TypeText(Editor, Text.mid(1));
        QTest::keyClick(Editor, Qt::Key_Return);
        // The delegate commits on the next turn of the event loop.
        QApplication::processEvents();
    }

    // A click on the box's own square: the middle of a wide box is no part of it.
    static void Click(QCheckBox *Box) {
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
    }

    static QString Cell(QTableWidget *Grid, int Row, int Column) {
        return Grid->item(Row, Column)->text();
    }

    // The text is pasted into the SELECT as it stands, so callers pass whole SQL expressions and
    // get one string per office row. Joining with || gives NULL as soon as one part is NULL, so
    // columns that may be empty need COALESCE.
    static QStringList Stored(const char *Columns) {
        return Rows(QStringLiteral("SELECT %1 FROM Office").arg(QLatin1String(Columns)));
    }
};

// Grid rows by weekday, Sunday first; Monday is written as Sunday + 1 below.
constexpr int Sunday = 0, Tuesday = 2, Wednesday = 3;
// Grid columns; column 0 holds the day's name.
constexpr int Preset = TfrmOfficeEditor::hcPreset, Start = TfrmOfficeEditor::hcStart,
              End = TfrmOfficeEditor::hcEnd;

// One editor stays open through typing, preset, save and the return to "Custom", so every step
// builds on the cells the step before it left.
TEST_F(OfficeEditorEndToEnd, TypedHoursReadInOfficeHoursAndNoHoursOnDayStoresOne) {
    // Opened before the save, because the message goes to the windows that are open at that
    // moment.
    auto *Listener = TfrmZOLTForm::CreateMDI<TMessageListener>(&Application());
    TfrmOfficeEditor *Editor = Open(TfrmOfficeEditor::pgOfficeHours);
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->pgcOffice->currentIndex(), 2);
    QTableWidget *Grid = Editor->grdHours;
    EXPECT_EQ(Cell(Grid, Sunday, 0), QStringLiteral("Sunday"));
    EXPECT_EQ(Cell(Grid, Sunday, Start), QStringLiteral("N/A")) << "the demo office is closed";
    EXPECT_EQ(Cell(Grid, Tuesday, Start), QStringLiteral("08:00 AM"));
    EXPECT_EQ(Cell(Grid, Tuesday, End), QStringLiteral("05:00 PM"));

    // Typed times read inside office hours; what cannot be read is the opening time.
    const struct {
        // The same bare digit can mean morning or afternoon: "9" as a start is 9 AM, "2" as an end
        // is 2 PM. "530p" needs no colon. Typed is read as UTF-8 because of the "ä", while Shown
        // is plain Latin text.
        int Row, Column;
        const char *Typed, *Shown;
    } Typings[] = {{Tuesday, Start, "9", "09:00 AM"},
                   {Tuesday, End, "2", "02:00 PM"},
                   {Sunday + 1, End, "530p", "05:30 PM"},
                   {Sunday + 1, Start, "ä?", "08:00 AM"}};
    for (const auto &T : Typings) {
        TypeIntoCell(Grid, T.Row, T.Column, QString::fromUtf8(T.Typed));
        EXPECT_EQ(Cell(Grid, T.Row, T.Column), QLatin1String(T.Shown)) << T.Typed;
    }
    EXPECT_TRUE(Editor->Modified());

    // "No Hours On Day" on Wednesday, chosen with the keyboard.
    auto *WednesdayPreset = qobject_cast<QComboBox *>(Grid->cellWidget(Wednesday, Preset));
    // The preset is a combo box set into the cell, not the text of an item, so it is fetched with
    // cellWidget.
    ASSERT_TRUE(WednesdayPreset);
    WednesdayPreset->setFocus();
    QTest::keyClick(WednesdayPreset, Qt::Key_Down);
    EXPECT_EQ(WednesdayPreset->currentText(), QStringLiteral("No Hours On Day"));
    EXPECT_EQ(Cell(Grid, Wednesday, Start), QStringLiteral("N/A"));
    EXPECT_EQ(Cell(Grid, Wednesday, End), QStringLiteral("N/A"));
    // A day without hours also locks its time cells, so no time can be typed while the preset
    // stands.
    EXPECT_FALSE(Grid->item(Wednesday, Start)->flags() & Qt::ItemIsEditable);

    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified());
    // Wednesday is 1 for no hours, Tuesday 9 to 14, Monday ends at 17.5 for 5:30 PM, and the
    // untouched Sunday is still 1. Multiplying by 24 turns the stored fraction back into hours;
    // rounding hides the error of the division and gives "9.0" instead of "9".
    EXPECT_EQ(Stored("WEDSTART || '|' || round(TUESTART * 24, 4) || '|' || round(TUEEND * 24, 4) "
                     "|| '|' || round(MONEND * 24, 4) || '|' || SUNSTART"),
              QStringList{"1|9.0|14.0|17.5|1"});
    EXPECT_TRUE(Listener->Messages.contains(4)) << "the open windows hear of the change";
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsComplete FROM InitialSetupSteps WHERE PlugInID = "
                                  "'VERIFYOFFICEINFO'")),
              QStringList{"1"});

    // Back to "Custom": the day shows times again and keeps its end.
    QTest::keyClick(WednesdayPreset, Qt::Key_Up);
    // The end comes back although the save has just stored the day as closed. Only the end is held
    // to a fixed time; the start merely has to be a time again.
    EXPECT_EQ(Cell(Grid, Wednesday, End), QStringLiteral("05:00 PM"));
    EXPECT_NE(Cell(Grid, Wednesday, Start), QStringLiteral("N/A"));
    EXPECT_TRUE(Grid->item(Wednesday, Start)->flags() & Qt::ItemIsEditable);

    // The open editor is taken again and switched to the page asked for.
    EXPECT_EQ(EditOfficeMDIOpenToPage(Main, TfrmOfficeEditor::pgPaymentsAccepted), Editor);
    // Asking again yields the same editor pointer, so a second request makes no second window and
    // only turns the page.
    EXPECT_EQ(Editor->pgcOffice->currentIndex(), 1);
    Listener->Close();
}

// Each refused save leaves its faults in place for the next step, so the control that gets the
// focus shows which check runs first.
TEST_F(OfficeEditorEndToEnd, PaymentChecksAreValidatedInOrderAndARefusedSaveStoresNothing) {
    TfrmOfficeEditor *Editor = Open(TfrmOfficeEditor::pgPaymentsAccepted);
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->chkCash->isChecked());
    EXPECT_FALSE(Editor->pnlCreditCards->isVisible()) << "the demo office takes no cards";
    // Taken before the first click; every refused save must leave the row equal to this.
    const QStringList Before = Stored("OfficeName || AcceptCash || AcceptChecks");

    // A refusal has to keep the changes marked as unsaved, turn to the page of the faulty control,
    // give that control the focus and write nothing. On a wrong focus the message names the widget
    // that has it.
    const auto SaveIsRefusedAt = [&](QWidget *Control, int Page) {
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        EXPECT_TRUE(Editor->Modified());
        EXPECT_EQ(Editor->pgcOffice->currentIndex(), Page);
        EXPECT_EQ(QApplication::focusWidget(), Control)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                            : QStringLiteral("none"))
                   .toStdString();
        EXPECT_EQ(Stored("OfficeName || AcceptCash || AcceptChecks"), Before);
    };

    // Both boxes start checked, so the two clicks clear them and leave no way to pay.
    Click(Editor->chkCash);
    Click(Editor->chkChecks);
    SaveIsRefusedAt(Editor->chkCash, TfrmOfficeEditor::pgPaymentsAccepted);

    Click(Editor->chkCreditCards);
    EXPECT_TRUE(Editor->pnlCreditCards->isVisible());
    // Taking cards counts as a way to pay, so the refusal moves on from Cash to the missing kind
    // of card.
    SaveIsRefusedAt(Editor->chkVisa, TfrmOfficeEditor::pgPaymentsAccepted);

    // The name comes first, wherever the user is.
    Editor->pgcOffice->setCurrentIndex(TfrmOfficeEditor::pgOfficeInformation);
    // No kind of card is ticked yet, so two faults stand at once when the name is emptied. The
    // save is started from the payments page, and the refusal must still turn back to the name.
    Editor->edtOfficeName->setFocus();
    Editor->edtOfficeName->selectAll();
    QTest::keyClick(Editor->edtOfficeName, Qt::Key_Delete);
    Editor->pgcOffice->setCurrentIndex(TfrmOfficeEditor::pgPaymentsAccepted);
    SaveIsRefusedAt(Editor->edtOfficeName, TfrmOfficeEditor::pgOfficeInformation);
    // The refused save has left the focus in the empty name box, so typing goes straight in.
    TypeText(Editor->edtOfficeName, QStringLiteral("Clínica Ñandú"));

    Editor->pgcOffice->setCurrentIndex(TfrmOfficeEditor::pgPaymentsAccepted);
    Click(Editor->chkVisa);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified());
    // The letters stand for cash, checks, cards, Visa and MasterCard in that order: F, F, T, T, F.
    EXPECT_EQ(Stored("OfficeName || '|' || AcceptCash || AcceptChecks || AcceptCreditCards || "
                     "AcceptVisa || AcceptMasterCard"),
              QStringList{"Clínica Ñandú|FFTTF"});

    Click(Editor->chkCreditCards);
    EXPECT_FALSE(Editor->pnlCreditCards->isVisible()) << "no cards: the kinds are hidden";
}

TEST_F(OfficeEditorEndToEnd, AZipcodeFillsItsCityAndStateOrClearsThemWhenUnknown) {
    Login().Values[QStringLiteral("Zipcodes")] = 0xF;
    // The dialogs are shared by the whole program, so a copy is kept and the guard puts it back on
    // every way out, a failed ASSERT included.
    const TLookUpZipcodeDialogs Saved = LookUpZipcodeDialogs();
    const auto Restore = qScopeGuard([&Saved] { LookUpZipcodeDialogs() = Saved; });
    QStringList Asked;
    // Notes the code and declines, so no real question waits for an answer and the unknown code is
    // not added.
    LookUpZipcodeDialogs().AskToAdd = [&Asked](QWidget *, const QString &Zipcode) {
        Asked << Zipcode;
        return false;
    };
    TfrmOfficeEditor *Editor = Open(TfrmOfficeEditor::pgOfficeInformation);
    ASSERT_TRUE(Editor);
    // The old code is removed before the new one is typed. Nothing leaves the second field by key;
    // the click on Save follows directly.
    const auto TypeZip = [](TDBEdit *Edit, const QString &Zip) {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        TypeText(Edit, Zip);
    };
    TypeZip(Editor->edtPhysicalZipcode, QStringLiteral("46204"));
    TypeZip(Editor->edtZipcode, QStringLiteral("99999"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Exactly one entry: the known 46204 raises no question, and 99999 is asked about once and not
    // again by the save.
    EXPECT_EQ(Asked, QStringList{"99999"}) << "the unknown code is offered for adding";
    // The mailing address began as Springfield, IL; both are emptied with the unknown code, while
    // the code itself is stored. COALESCE keeps an emptied NULL column from blanking the whole
    // line.
    EXPECT_EQ(Stored("PHYSICALZIPCODE || '|' || PHYSICALCITY || '|' || PHYSICALSTATE || '|' || "
                     "Zipcode || '|' || COALESCE(City, '') || '|' || COALESCE(State, '')"),
              QStringList{"46204|INDIANAPOLIS|IN|99999||"});
}

TEST_F(OfficeEditorEndToEnd, APracticeWithoutItsOfficeRowGetsOfficeOneOnTheFirstSave) {
    Exec(QStringLiteral("DELETE FROM Office"));
    TfrmOfficeEditor *Editor = Open(TfrmOfficeEditor::pgOfficeInformation);
    ASSERT_TRUE(Editor);
    // With no row to load, the grid still shows a closed Sunday and an 8 AM start on Tuesday.
    EXPECT_EQ(Cell(Editor->grdHours, Sunday, Start), QStringLiteral("N/A"));
    EXPECT_EQ(Cell(Editor->grdHours, Tuesday, Start), QStringLiteral("08:00 AM"));
    Editor->edtOfficeName->setFocus();
    TypeText(Editor->edtOfficeName, QStringLiteral("North Clinic"));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // The save inserts a row numbered 1, with cash accepted and Sunday closed although neither was
    // touched. The editor has closed itself, so only the database is asked from here on.
    EXPECT_EQ(Stored("OfficeID || '|' || OfficeName || '|' || AcceptCash || SUNSTART"),
              QStringList{"1|North Clinic|T1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT IsComplete FROM InitialSetupSteps WHERE PlugInID = "
                                  "'VERIFYOFFICEINFO'")),
              QStringList{"1"});
}

} // namespace
