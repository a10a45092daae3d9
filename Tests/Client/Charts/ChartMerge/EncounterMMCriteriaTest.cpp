// The encounter mail-merge selection presets against KVLocalServer: the editor's brokers and
// default action, the manager's rows and default, and whose presets a user may change.
#include "ChartsSuite.h"
#include "ExceptionText.h"
#include "UiTestSupport.h"

#include "uChartsSvcClients.h"
#include "uEncounterMMCriteriaEditor.h"

#include "uZOLTEditorBase.h"

#include "KVSvrCharts_Intf.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "UI/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr char Abdomen[] = "7B000000000000000000000000000031";
constexpr char Pain[] = "7B000000000000000000000000000032";

// The fixture keeps one demo practice for the whole suite and resets the preset tables before a
// test, so the tests may run in any order.
class EncounterMMCriteria : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"ENCMMSELECTCRITERIA", "Templates"});
        // Presets whose ID starts with EC survive, and the manager test counts on them beside its
        // own row. The default row is blanked, not deleted, because a later UPDATE of
        // CHENCMMDEFAULT would change nothing without a row.
        Exec(QStringLiteral("DELETE FROM CHENCMMCRITERIA WHERE ENCMMCRITERIAID NOT LIKE 'EC%'"));
        Exec(QStringLiteral("UPDATE CHENCMMDEFAULT SET ENCMMCRITERIAID = ''"));
    }
    // Reads through the model and not the painted cells, so rows scrolled out of view count too.
    // Booleans arrive as the texts "True" and "False".
    static QStringList GridColumn(TdxDBGrid *Grid, int Column) {
        QStringList Texts;
        QAbstractItemModel *Model = Grid->model();
        for (int Row = 0; Row < Model->rowCount(); ++Row)
            Texts << Model->data(Model->index(Row, Column)).toString();
        return Texts;
    }
    // visualRect is in viewport coordinates, so the click has to go to the viewport and not to the
    // grid itself. Row counts from 0 and must be scrolled into view.
    static void ClickRow(TdxDBGrid *Grid, int Row) {
        const QModelIndex Index = Grid->model()->index(Row, 0);
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(Index).center());
    }
    // The editor is shown before it is returned, because isVisible() is false for children of a
    // window that is not shown and typed keys need the focus.
    TfrmEncounterMMCriteriaEditor *AddPreset() {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmEncounterMMCriteriaEditor>(FOwner.get());
        Editor->Add(Main);
        ShowActive(*Editor);
        return Editor;
    }
};

TEST_F(EncounterMMCriteria, ANewPresetListsEachBrokerOnceAndSavesForItsUser) {
    TfrmEncounterMMCriteriaEditor *Editor = AddPreset();
    EXPECT_EQ(Editor->cboDefaultType->ShowText(Editor->cboDefaultType->currentIndex()),
              QStringLiteral("Include All Items"));
    EXPECT_TRUE(Editor->lblNoDetails->isVisible());
    EXPECT_FALSE(Editor->actRemove->isEnabled());
    EXPECT_FALSE(Editor->actRemoveAll->isEnabled());
    // If no edit has this object name, the loop below falls back to the last visible one, since it
    // does not stop at the first hit.
    auto *Name = Editor->findChild<QLineEdit *>(QStringLiteral("edtENCMMCRITERIANAME"));
    if (!Name)
        for (QLineEdit *Edit : Editor->findChildren<QLineEdit *>())
            if (Edit->isVisible())
                Name = Edit;
    ASSERT_TRUE(Name);
    Name->setFocus();
    // The umlaut makes the name a check of the text's way to the database and back as well.
    QTest::keyClicks(Name, QStringLiteral("Übersicht"));
    EXPECT_TRUE(Editor->AddBroker(QLatin1String(Abdomen), QStringLiteral("Abdomen Exam")));
    // The same broker ID a second time is refused with false and adds no row, which the two-row
    // grid below confirms.
    EXPECT_FALSE(Editor->AddBroker(QLatin1String(Abdomen), QStringLiteral("Abdomen Exam")));
    EXPECT_TRUE(Editor->AddBroker(QLatin1String(Pain), QStringLiteral("Pain, Abdominal")));
    EXPECT_EQ(GridColumn(Editor->grdDetails, 0), (QStringList{"Abdomen Exam", "Pain, Abdominal"}));
    EXPECT_EQ(GridColumn(Editor->grdDetails, 1), (QStringList{"Include", "Include"}));
    EXPECT_FALSE(Editor->lblNoDetails->isVisible());
    EXPECT_TRUE(Editor->actRemoveAll->isEnabled());
    // Remove asks; No keeps the row, Yes takes it.
    ClickRow(Editor->grdDetails, 1);
    // AnsweredBoxes returns the questions asked. Its second argument false answers No, and leaving
    // it out answers Yes.
    EXPECT_EQ(AnsweredBoxes([&] { Editor->actRemove->trigger(); }, false),
              QStringList{"Are you sure you wish to remove this selection criteria?"});
    EXPECT_EQ(Editor->grdDetails->model()->rowCount(), 2);
    // There is no new click before this trigger: the row refused a moment ago must still be the
    // selected one.
    AnsweredBoxes([&] { Editor->actRemove->trigger(); });
    EXPECT_EQ(GridColumn(Editor->grdDetails, 0), QStringList{"Abdomen Exam"});
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT c.ENCMMCRITERIANAME || ' ' || c.USERID || ' ' || "
                                  "c.DEFAULTTYPE || ' ' || d.TEMPLATEBROKERNAME || ' ' || "
                                  "d.CRITERIAACTION FROM CHENCMMCRITERIA c JOIN "
                                  "CHENCMMCRITERIADETAILS d ON d.ENCMMCRITERIAID = "
                                  "c.ENCMMCRITERIAID WHERE c.ENCMMCRITERIAID NOT LIKE 'EC%'")),
              QStringList{"Übersicht 1 I Abdomen Exam I"});
    // Remove All empties the list after its question.
    EXPECT_EQ(AnsweredBoxes([&] { Editor->actRemoveAll->trigger(); }),
              QStringList{"Are you sure you wish to remove all selection criteria?"});
    EXPECT_TRUE(Editor->lblNoDetails->isVisible());
    // Remove All came after the save, so the editor holds an unsaved change. The No is there for a
    // question on closing, which would otherwise wait for an answer.
    AnsweredBoxes([&] { Editor->close(); }, false);
}

TEST_F(EncounterMMCriteria, TheManagerShowsTheUsersAndEveryonesPresetsAndMovesTheDefault) {
    // One preset belongs to user 1, who is signed in, and one to user 23. The doubled quote is
    // SQL's way to write the apostrophe.
    Exec(QStringLiteral("INSERT INTO CHENCMMCRITERIA (ENCMMCRITERIAID, ENCMMCRITERIANAME, USERID, "
                        "DEFAULTTYPE) VALUES ('AA000000000000000000000000000001', 'Mine', 1, "
                        "'I'), ('AA000000000000000000000000000002', 'Someone else''s', 23, 'E')"));
    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmEncounterMMCriteriaManager>(FOwner.get());
    Manager->Manage(Main);
    ShowActive(*Manager);
    // The rows are read after a search has been run from the toolbar. The preset of user 23 would
    // sort between "Mine" and "Whole Note" and must be missing.
    ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(Manager->Caption(),
              QStringLiteral("Encounter Mail Merge Selection Criteria Manager"));
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch), (QStringList{"Criteria Name", "Default"}));
    EXPECT_EQ(GridColumn(Manager->grdSearch, 0),
              (QStringList{"Chosen Sections", "Mine", "Whole Note"}));
    EXPECT_EQ(GridColumn(Manager->grdSearch, 1), (QStringList{"False", "False", "False"}));
    ClickRow(Manager->grdSearch, 1);
    Manager->actSetDefault->trigger();
    EXPECT_EQ(Manager->DefaultID(), QStringLiteral("AA000000000000000000000000000001"));
    EXPECT_EQ(GridColumn(Manager->grdSearch, 1), (QStringList{"False", "True", "False"}));
    // Row 2 is "Whole Note", a preset the user did not create, and it can still become the
    // default. The flag moves: "Mine" goes back to False.
    ClickRow(Manager->grdSearch, 2);
    Manager->actSetDefault->trigger();
    EXPECT_EQ(GridColumn(Manager->grdSearch, 1), (QStringList{"False", "False", "True"}));
    Manager->Close();
}

TEST_F(EncounterMMCriteria, AnotherUsersPresetIsNotChangedAndADeleteTakesDetailsAndDefault) {
    Exec(QStringLiteral("INSERT INTO CHENCMMCRITERIA (ENCMMCRITERIAID, ENCMMCRITERIANAME, USERID, "
                        "DEFAULTTYPE) VALUES ('AA000000000000000000000000000003', 'Theirs', 1, "
                        "'I')"));
    Exec(QStringLiteral("INSERT INTO CHENCMMCRITERIADETAILS (ENCMMCRITERIADETAILID, "
                        "ENCMMCRITERIAID, TEMPLATEBROKERID, TEMPLATEBROKERNAME, CRITERIAACTION) "
                        "VALUES ('AB000000000000000000000000000003', "
                        "'AA000000000000000000000000000003', '%1', 'Abdomen Exam', 'I')")
             .arg(QLatin1String(Abdomen)));
    // The preset is made the default so that the delete at the end has a default to clear.
    Exec(QStringLiteral("UPDATE CHENCMMDEFAULT SET ENCMMCRITERIAID = "
                        "'AA000000000000000000000000000003'"));
    // The clerk (user 95) holds every right of the presets, but the preset is user 1's.
    const QString Refused = AsUserWithRightsOf("ENCMMSELECTCRITERIA", 0xF, [](auto &Session) {
        CoMailMergeChartsSvc::Create(Session.Message, Session.Channel)
            ->DeleteEncounterMailMergeCriteria(QStringLiteral("AA000000000000000000000000000003"));
    });
    EXPECT_TRUE(Refused.contains(u"belongs to another user")) << Refused.toStdString();
    // A text and not a bool: if the call failed, Listed would stay empty and differ from "0", so a
    // failure cannot pass for "not listed".
    QString Listed;
    AsUserWithRightsOf("ENCMMSELECTCRITERIA", 0xF, [&](auto &Session) {
        Listed = QString::number(CoMailMergeChartsSvc::Create(Session.Message, Session.Channel)
                                     ->EncounterMailMergeCriteriaManager()
                                     ->Bytes()
                                     .contains(QStringLiteral("Theirs").toUtf8()));
    });
    EXPECT_EQ(Listed, QStringLiteral("0")) << "not listed for another user";
    // The refused delete must not have removed the details before it checked the owner.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHENCMMCRITERIADETAILS WHERE "
                                  "ENCMMCRITERIAID = 'AA000000000000000000000000000003'")),
              QStringList{"1"});
    // Its owner's delete takes the details and the default with it.
    TMailMergeChartsSvcClient Client;
    Client.Svc()->DeleteEncounterMailMergeCriteria(
        QStringLiteral("AA000000000000000000000000000003"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHENCMMCRITERIADETAILS WHERE "
                                  "ENCMMCRITERIAID = 'AA000000000000000000000000000003'")),
              QStringList{"0"});
    EXPECT_EQ(Client.Svc()->GetDefaultEncounterMailMergeCriteriaID(), QString());
}

} // namespace
