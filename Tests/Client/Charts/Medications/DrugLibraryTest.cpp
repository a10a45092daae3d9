// The drug library against the local server, driven with keys and clicks: a new drug with its
// form and instructions, forms retired with their instructions and never deleted, one editor
// per drug, the instructions editor of a medication editor, the manager's search; and the
// medication area's constants, exchange objects and look-ups.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uDrugEditor.h"
#include "uDrugInclude.h"
#include "uDrugManager.h"
#include "uMedicationData.h"
#include "uMedicationInclude.h"
#include "uMedicationPersistentObjects.h"
#include "uMedicationSvcClients.h"

#include "ExceptionText.h"
#include "ZOLT.DB.Lib.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Amoxicillin and its 500 mg form come with the practice's data; the fixture below doesn't insert
// them, so tests should add to them and not change them.
const QString Amoxicillin = QStringLiteral("D1000000000000000000000000000001");
const QString Amoxicillin500 = QStringLiteral("F1000000000000000000000000000001");
// A drug with two forms, the first with two instructions.
const QString Keflex = QStringLiteral("D9000000000000000000000000000001");
// This form carries both instructions and the 500 mg form has none. Retiring this one therefore
// leaves a list without instructions.
const QString Keflex250 = QStringLiteral("F9000000000000000000000000000001");
const QString Keflex500 = QStringLiteral("F9000000000000000000000000000002");

// Run in this order before each test: instructions and forms are deleted before the drugs, and
// inserted after them. Keys starting with D9 belong to these tests. Texts starting with "Test:"
// are removed by their wording, since they hang on Amoxicillin, and Cefalexin by its name, since
// its key isn't known beforehand. The drug 50AB'x is a decoy: if the search took % and _ as
// wildcards, 50%_'x would match it as well, with A for the % and B for the _.
const char *const DlFixtureSql[] = {
    "DELETE FROM ChDrInst WHERE DRUGID LIKE 'D9%' OR DRUGINSTRUCTIONS LIKE 'Test:%'",
    "DELETE FROM ChMed WHERE RXCUI = '83367'",
    "DELETE FROM ChDrForm WHERE DRUGID LIKE 'D9%'",
    "DELETE FROM ChDrugs WHERE DRUGID LIKE 'D9%' OR TRADENAME IN ('Cefalexin')",
    "INSERT INTO ChDrugs (DRUGID, TRADENAME, RXOTC, DRUGINACTIVE, USERDEFINEDTYPE) VALUES "
    "('D9000000000000000000000000000001', 'Keflex', 'R', 'F', 'N'), "
    "('D9000000000000000000000000000002', 'Co-amoxiclav', 'R', 'F', 'N'), "
    "('D9000000000000000000000000000003', 'AMOX', 'R', 'F', 'N'), "
    "('D9000000000000000000000000000004', '50%_''x', 'R', 'F', 'N'), "
    "('D9000000000000000000000000000005', '50AB''x', 'R', 'F', 'N'), "
    "('D9000000000000000000000000000006', 'Amoxil', 'R', 'T', 'N')",
    "INSERT INTO ChDrForm (DRUGFORMID, DRUGID, DOSAGE, DOSAGEINACTIVE) VALUES "
    "('F9000000000000000000000000000001', 'D9000000000000000000000000000001', '250 mg capsule', "
    "'F'), ('F9000000000000000000000000000002', 'D9000000000000000000000000000001', '500 mg "
    "capsule', 'F')",
    "INSERT INTO ChDrInst (DRUGINSTRUCTIONSID, DRUGFORMID, DRUGID, DRUGINSTRUCTIONS, "
    "DRUGINSTRUCTIONSINACTIVE) VALUES ('I9000000000000000000000000000001', "
    "'F9000000000000000000000000000001', 'D9000000000000000000000000000001', 'Take 1 capsule "
    "twice daily', 'F'), ('I9000000000000000000000000000002', "
    "'F9000000000000000000000000000001', 'D9000000000000000000000000000001', 'Take 2 capsules "
    "at bedtime', 'F')",
};

// Message 118 as the open windows hear it.
class TDrugMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class handles the message first. Param1 is read as a notifier for this one message;
    // for another number the cast could point at something else.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == MedicationMessages::DrugChanged)
            Heard << reinterpret_cast<TGUIDNotifier *>(Param1)->ID;
    }
    // Keys in the order heard, repeats included. Comparing the whole list therefore also shows
    // that a save was announced once and not several times.
    QStringList Heard;
};

class DrugLibrary : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Drugs", "Medications", "DRUGFORMULARY"});
        // Done before the recorder exists, so the fixture's rows play no part in what it hears.
        for (const char *Sql : DlFixtureSql)
            Exec(QLatin1String(Sql));
        // A new recorder for each test, so Heard starts empty. FOwner owns it; the pointer here is
        // just for looking.
        Recorder = TfrmZOLTForm::CreateMDI<TDrugMessageRecorder>(FOwner.get());
    }

    // Goes through the same entry point as the program and then takes the latest drug editor. It
    // gives null if none is open, so callers assert the result before using it. The editor is made
    // active because keys and clicks need a window that has the focus.
    static TfrmDrugEditor *OpenDrug(const QString &ID) {
        uDrugEditor::EditDrug(ID, nullptr);
        TfrmDrugEditor *Editor = Last<TfrmDrugEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    static QStringList Shown(TDataSet *Data, const char *Field) {
        return FieldValues(Data, QLatin1String(Field));
    }
    // Clicks the add command, takes the editor that it opened and types the text. Works for both
    // child editors because each has its box in edtText. Nothing is saved here: the caller checks
    // the editor first and then clicks save itself.
    template <class TEditor>
    static TEditor *TypeInNew(QAction *Add, QToolBar *Bar, const QString &Text) {
        ClickToolbarItem(Bar, Add);
        auto *Editor = Last<TEditor>();
        if (!Editor)
            return nullptr;
        FocusAndType(Editor->edtText, Text);
        return Editor;
    }

    TDrugMessageRecorder *Recorder = nullptr;
};

} // namespace

// Builds the drug from top to bottom: name, form, then instructions. Nothing may reach the
// database until the drug editor itself is saved, and the whole is then announced once.
TEST_F(DrugLibrary, ANewDrugWithAFormAndTwoInstructionsIsSavedTogetherAndAnnounced) {
    uDrugEditor::AddDrug(nullptr);
    TfrmDrugEditor *Editor = Last<TfrmDrugEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    ASSERT_TRUE(Editor->edtName->isEnabled()) << "a new drug's name is typed";
    FocusAndType(Editor->edtName, QStringLiteral("Cefalexin"));
    EXPECT_TRUE(Editor->lblNoForms->isVisible());
    // An instruction belongs to a form, so the command stays off while the drug has none.
    EXPECT_FALSE(Editor->itmAddInstruction->isEnabled());

    // No form yet: the save is refused at the forms list.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("There must be at least one form for a drug.  "
                                              "Please enter a form (for instance: 25 mg tablet)"));
    // The fixture removed this name beforehand, so a count of 0 shows that the refused save wrote
    // no drug without forms.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChDrugs WHERE TRADENAME = 'Cefalexin'")),
              QStringList{"0"});

    auto *Form = TypeInNew<TfrmDrugFormEditor>(Editor->itmAddForm, Editor->tbrForms,
                                               QStringLiteral("500 mg capsule"));
    ASSERT_TRUE(Form);
    EXPECT_FALSE(Editor->FormEnabled()) << "modal to the drug editor";
    QTest::mouseClick(Form->bbnSaveAndClose, Qt::LeftButton);
    // Lets the closed form editor go before the next child editor is opened and looked up.
    FreeReleased();
    EXPECT_EQ(Shown(Editor->cdsForms, "DOSAGE"), QStringList{"500 mg capsule"});
    // The second text has a dash outside ASCII. It is compared again after the save, which shows
    // that it gets through the keys and the database unchanged.
    for (const QString &Text : {QStringLiteral("Take 1 capsule four times daily"),
                                QStringLiteral("Take 2 capsules twice daily — with food")}) {
        auto *Instructions = TypeInNew<TfrmDrugInstructionsEditor>(Editor->itmAddInstruction,
                                                                   Editor->tbrInstructions, Text);
        ASSERT_TRUE(Instructions);
        // Neither the drug nor its form is in the database yet, so the heading must come from what
        // the drug editor holds.
        EXPECT_EQ(Instructions->lblInstructionsFor->text(),
                  QStringLiteral("Instructions for Cefalexin (500 mg capsule)"));
        QTest::mouseClick(Instructions->bbnSaveAndClose, Qt::LeftButton);
        FreeReleased();
    }
    EXPECT_EQ(Shown(Editor->cdsInstructions, "DRUGINSTRUCTIONS").size(), 2);
    // The child editors wrote into the drug editor only.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChDrInst WHERE DRUGINSTRUCTIONS = "
                                  "'Take 1 capsule four times daily'")),
              QStringList{"0"});

    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    ASSERT_FALSE(Editor->Modified());
    // Taken after the save; the queries below and the recorder's list are compared with this key.
    const QString ID = Editor->DrugID();
    // Only the name was typed. R, F and N are what a new drug gets by itself, F meaning not
    // inactive and N the type None.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TRADENAME, RXOTC, DRUGINACTIVE, USERDEFINEDTYPE FROM "
                                  "ChDrugs WHERE DRUGID = '%1'")
                       .arg(ID)),
              QStringList{"Cefalexin|R|F|N"});
    // The comparison of the two DRUGID columns comes out as 1 when the instruction carries the
    // same drug key as its form. The order by text makes the two rows come in a fixed sequence,
    // "Take 1" before "Take 2".
    EXPECT_EQ(Rows(QStringLiteral("SELECT f.DOSAGE, f.DOSAGEINACTIVE, i.DRUGINSTRUCTIONS, "
                                  "i.DRUGID = f.DRUGID, i.DRUGINSTRUCTIONSINACTIVE FROM ChDrForm f "
                                  "JOIN ChDrInst i ON i.DRUGFORMID = f.DRUGFORMID WHERE f.DRUGID = "
                                  "'%1' ORDER BY i.DRUGINSTRUCTIONS")
                       .arg(ID)),
              (QStringList{"500 mg capsule|F|Take 1 capsule four times daily|1|F",
                           "500 mg capsule|F|Take 2 capsules twice daily — with food|1|F"}));
    // One message for the drug, although a form and two instructions were saved with it.
    EXPECT_EQ(Recorder->Heard, QStringList{ID});
    EXPECT_FALSE(Editor->edtName->isEnabled()) << "saved, the name is the drug's for good";
    Editor->Close();
}

TEST_F(DrugLibrary, RemovingAFormRetiresItWithItsInstructionsAndDeletesNothing) {
    TfrmDrugEditor *Editor = OpenDrug(Keflex);
    ASSERT_TRUE(Editor);
    EXPECT_FALSE(Editor->edtName->isEnabled()) << "an existing drug keeps its name";
    ASSERT_EQ(Shown(Editor->cdsForms, "DOSAGE"), (QStringList{"250 mg capsule", "500 mg capsule"}));
    // Makes the 250 mg form current. The instructions list follows the current form, and the
    // remove command below acts on it.
    Editor->cdsForms->First();
    ASSERT_EQ(Shown(Editor->cdsInstructions, "DRUGINSTRUCTIONS"),
              (QStringList{"Take 1 capsule twice daily", "Take 2 capsules at bedtime"}));

    // No keeps all; Yes retires the focused form's instructions, then the form.
    for (const bool Yes : {false, true}) {
        const QStringList Boxes =
            AnsweredBoxes([&] { ClickToolbarItem(Editor->tbrForms, Editor->itmRemoveForm); }, Yes);
        EXPECT_EQ(Boxes, QStringList{"Are you sure you wish to remove this dosage, and all "
                                     "corresponding instructions?"});
    }
    // The retired form leaves the list at once, though the save is still to come. The 500 mg form
    // becomes the current one, and having no instructions it brings up the label.
    EXPECT_EQ(Shown(Editor->cdsForms, "DOSAGE"), QStringList{"500 mg capsule"});
    EXPECT_TRUE(Editor->lblNoInstructions->isVisible());
    EXPECT_TRUE(Editor->Modified());
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    ASSERT_FALSE(Editor->Modified());
    // Both forms are still in the table, the removed one marked T. Medications that refer to its
    // key can still find it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DRUGFORMID, DOSAGEINACTIVE FROM ChDrForm WHERE DRUGID = "
                                  "'%1' ORDER BY DRUGFORMID")
                       .arg(Keflex)),
              (QStringList{Keflex250 + "|T", Keflex500 + "|F"}));
    // Two rows with T: the instructions were marked along with their form, and neither was
    // deleted.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DRUGINSTRUCTIONSINACTIVE FROM ChDrInst WHERE DRUGID = "
                                  "'%1'")
                       .arg(Keflex)),
              (QStringList{"T", "T"}));
    EXPECT_EQ(Recorder->Heard, QStringList{Keflex});
    Editor->Close();
}

TEST_F(DrugLibrary, ASecondEditDrugOfADrugBringsItsEditorToFront) {
    TfrmDrugEditor *First = OpenDrug(Keflex);
    ASSERT_TRUE(First);
    // A second drug's editor is opened so that the first one is no longer in front.
    uDrugEditor::EditDrug(Amoxicillin, nullptr);
    // Collects the open drug editors anew at each call. An entry whose form is already gone holds
    // null, which the cast passes on as null, so it is skipped. The returned list is a copy, so
    // closing editors while going through it below does no harm to the loop.
    auto Editors = [] {
        QList<TfrmDrugEditor *> Found;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmDrugEditor *>(Form.data()))
                Found << Editor;
        return Found;
    };
    ASSERT_EQ(Editors().size(), 2);
    QMdiArea *Area = Main->findChild<QMdiArea *>();
    ASSERT_TRUE(Area);
    // Without this the last check would prove nothing, as the first editor could have been in
    // front all along.
    ASSERT_NE(Area->activeSubWindow()->widget(), First);
    uDrugEditor::EditDrug(Keflex, nullptr);
    // Still two: asking for Keflex again reuses its editor, where a second one could overwrite the
    // changes of the first.
    EXPECT_EQ(Editors().size(), 2);
    EXPECT_EQ(Area->activeSubWindow()->widget(), First);
    for (TfrmDrugEditor *Editor : Editors())
        Editor->Close();
}

TEST_F(DrugLibrary, AnInstructionsEditorOfAMedicationEditorSavesAtOnceAndAnnouncesTheDrug) {
    auto *Instructions = TfrmZOLTForm::CreateMDI<TfrmDrugInstructionsEditor>(&Application());
    // Given the keys of a stored drug and form, with no drug editor behind it. That is the
    // difference from the child editor of a drug editor, whose text waits for the drug's own save.
    Instructions->Add(Amoxicillin, Amoxicillin500, Recorder);
    EXPECT_EQ(Instructions->lblInstructionsFor->text(),
              QStringLiteral("Instructions for Amoxicillin (500 mg capsule)"));
    // A blank text is refused at the box.
    FocusAndType(Instructions->edtText, QStringLiteral("   "));
    QTest::mouseClick(Instructions->bbnSaveAndClose, Qt::LeftButton);
    EXPECT_EQ(Balloon(Instructions), QStringLiteral("The drug instructions cannot be saved "
                                                    "blank.  Either enter a value, or cancel the "
                                                    "changes."));
    // The three blanks are still in the box. Selecting them lets the typed text replace them, so
    // the saved text starts with "Test:", the prefix by which the fixture deletes it.
    Instructions->edtText->selectAll();
    TypeKeys(Instructions->edtText, QStringLiteral("Test: take 1 capsule with water"));
    QTest::mouseClick(Instructions->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT DRUGID, DRUGFORMID, DRUGINSTRUCTIONSINACTIVE FROM "
                                  "ChDrInst WHERE DRUGINSTRUCTIONS = 'Test: take 1 capsule with "
                                  "water'")),
              QStringList{Amoxicillin + u'|' + Amoxicillin500 + "|F"});
    // The refused blank save was not announced: the list holds one key, from the save that went
    // through.
    EXPECT_EQ(Recorder->Heard, QStringList{Amoxicillin});

    // A key that does not exist is said so.
    for (const auto &[Drug, Form, Message] :
         {std::tuple{QStringLiteral("no drug"), Amoxicillin500, "Exception: Drug not found!"},
          std::tuple{Amoxicillin, QStringLiteral("no form"),
                     "Exception: Drug dosage not found!"}}) {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDrugInstructionsEditor>(&Application());
        EXPECT_EQ(MessageOf([&] { Editor->Add(Drug, Form, Recorder); }), QLatin1String(Message));
        // The add failed halfway, so the editor is still open and is dismissed here; the next
        // round creates its own.
        Editor->Cancel(true);
    }
    FreeReleased();
}

TEST_F(DrugLibrary, TheManagerFindsNamesAnywhereAtTheBeginningOrWholeAndAsTyped) {
    ASSERT_TRUE(uDrugManager::ManageDrugs(nullptr));
    TfrmDrugManager *Manager = Last<TfrmDrugManager>();
    ASSERT_TRUE(Manager);
    ShowActive(*Manager);
    // Sets all three criteria at each call, so a case doesn't inherit anything from the one
    // before.
    auto Search = [&](const QString &Name, const char *Matches, const char *Status) {
        Manager->rowDrugName->SetText(Name);
        Manager->rowMatches->SetText(QLatin1String(Matches));
        Manager->rowActiveStatus->SetText(QLatin1String(Status));
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        return Shown(Manager->cdsSearch, "TRADENAME");
    };
    // The case of letters doesn't count: "amox" finds AMOX even as a whole name. "anywhere" adds
    // Co-amoxiclav, "beginning only" leaves it out, and Amoxil, being inactive, shows up with
    // "Any" or "Inactive Only". The percent sign is an ordinary character: "%" alone finds the one
    // name that contains it and not the whole library. The blank at the end of "match exactly " is
    // part of the choice's text.
    const struct {
        const char *Name;
        const char *Matches;
        const char *Status;
        QStringList Found;
    } Cases[] = {
        {"amox", "anywhere", "Active Only", {"AMOX", "Amoxicillin", "Co-amoxiclav"}},
        {"amox", "beginning only", "Active Only", {"AMOX", "Amoxicillin"}},
        {"amox", "match exactly ", "Active Only", {"AMOX"}},
        {"amox", "beginning only", "Any", {"AMOX", "Amoxicillin", "Amoxil"}},
        {"amox", "anywhere", "Inactive Only", {"Amoxil"}},
        {"50%_'x", "anywhere", "Any", {"50%_'x"}},
        {"%", "anywhere", "Any", {"50%_'x"}},
    };
    for (const auto &Case : Cases) {
        // Names the case in a failure message, since all cases share the same expectation.
        SCOPED_TRACE(std::string(Case.Name) + " " + Case.Matches + " " + Case.Status);
        EXPECT_EQ(Search(QString::fromUtf8(Case.Name), Case.Matches, Case.Status), Case.Found);
    }
    // Cleared: no name, active drugs only.
    ClickToolbarItem(Manager->barSearch, Manager->itmClear);
    EXPECT_EQ(Manager->rowDrugName->Text(), QString());
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    // With no name the search lists the active drugs, so the check looks for single names and
    // doesn't depend on how many drugs the practice has.
    const QStringList Active = Shown(Manager->cdsSearch, "TRADENAME");
    EXPECT_TRUE(Active.contains("Keflex"));
    EXPECT_FALSE(Active.contains("Amoxil"));
    EXPECT_FALSE(Active.contains("Ranitidine"));
    // Drugs are retired, not deleted: the command says so and stays off.
    EXPECT_FALSE(Manager->itmDelete->isEnabled());
    EXPECT_TRUE(Manager->itmDelete->toolTip().contains(u"Inactive"));
    // A drug saved elsewhere shows at once.
    Exec(QStringLiteral("INSERT INTO ChDrugs (DRUGID, TRADENAME) VALUES "
                        "('D9000000000000000000000000000009', 'Kefzol')"));
    // The row was inserted past the program, so no editor announced it. This message is what makes
    // the manager take it in; no search is clicked in between.
    MedicationMessages::Send(MedicationMessages::DrugChanged,
                             QStringLiteral("D9000000000000000000000000000009"));
    EXPECT_TRUE(Shown(Manager->cdsSearch, "TRADENAME").contains("Kefzol"));
    Manager->Close();
}

TEST_F(DrugLibrary, TheDrugLookupsAndTheMedicationServiceClient) {
    // The data object keeps the record that was last looked up, and its accessors read from that.
    // A look-up therefore has to succeed before its values are asked for.
    TdatMedicationData Data;
    // The three look-ups go for retired records on purpose. Each is still found and reports itself
    // as inactive, so old medications that refer to it can be shown.
    ASSERT_TRUE(Data.LookupDrug(QStringLiteral("D2000000000000000000000000000005")));
    EXPECT_EQ(Data.TradeName(), "Ranitidine");
    EXPECT_TRUE(Data.DrugInactive());
    EXPECT_EQ(Data.ExtDrugID(), "9143");
    ASSERT_TRUE(Data.LookupDrugForm(QStringLiteral("F2000000000000000000000000000008")));
    EXPECT_EQ(Data.Dosage(), "1000 mg extended release tablet");
    EXPECT_TRUE(Data.DosageInactive());
    ASSERT_TRUE(Data.LookupDrugInstruction(QStringLiteral("I2000000000000000000000000000008")));
    EXPECT_TRUE(Data.DrugInstructionsInactive());

    // The group name again has a dash outside ASCII, and it is read back from the table to show
    // that it was stored as given.
    Data.MoveMedicationToGroup(QStringLiteral("C0000000000000000000000000000001"),
                               QStringLiteral("Asthma — rescue"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT GROUPNAME FROM ChMed WHERE MEDICATIONID = "
                                  "'C0000000000000000000000000000001'")),
              QStringList{"Asthma — rescue"});

    TMedicationSvcClient Client;
    // The caller gives a code and no name; the stored medication gets "Atorvastatin" from the
    // library. The fixture deletes medications with this code first, so exactly one row is
    // expected.
    Client.AddMedicationByRXCUI(7, QStringLiteral("83367"), QStringLiteral("at bedtime"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT MEDICATIONNAME FROM ChMed WHERE PATIENTID = 7 AND "
                                  "RXCUI = '83367' AND MEDICATIONINACTIVE = 'F'")),
              QStringList{"Atorvastatin"});
    // Removing marks the row as inactive. One row with T comes back, where a real delete would
    // give an empty list.
    Client.RemoveMedicationByRXCUI(7, QStringLiteral("83367"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT MEDICATIONINACTIVE FROM ChMed WHERE PATIENTID = 7 AND "
                                  "RXCUI = '83367'")),
              QStringList{"T"});
}

// -- without the server

TEST(MedicationObjects, TheConstantsListTheirCodesInOrder) {
    // Codes and names are filled side by side, so the same position in both lists belongs
    // together: C is the second code and Compound the second name.
    TStringList IDs, Names;
    DrugConsts::Instance()->UserDefinedTypes->FillList(IDs, Names);
    EXPECT_EQ(IDs.CommaText(), "N,C,S,O");
    EXPECT_EQ(Names.CommaText(), "None,Compound,Supplies,Other");
    EXPECT_EQ(DrugConsts::Instance()->UserDefinedTypes->GetItemTyped(QStringLiteral("C")),
              TDrugUserDefinedType::dstCompound);
    TMedicationDeliveryTypes *Delivery = MedicationConsts()->DeliveryTypes();
    QStringList Codes;
    // Goes by index, because the order is part of what is checked and not just the presence of the
    // four codes.
    for (int I = 0; I < Delivery->Count(); ++I)
        Codes << Delivery->Item(I)->ID + u'=' + Delivery->Item(I)->Name;
    EXPECT_EQ(Codes, (QStringList{"P=Print", "F=Fax", "C=Call", "E=ePrescribe"}));
    // The named member must lead to the same entry as the list does, the one with code E.
    EXPECT_EQ(Delivery->EPrescribe->ID, "E");
}

TEST(MedicationObjects, AnExchangedMedicationOnOneLine) {
    using namespace uMedicationPersistentObjects;
    // A description, when there is one, replaces everything else: the first case drops both "1
    // tablet" and "oral". Without it the parts that are filled get their labels, in the order
    // dose, frequency, route, duration, whatever the order they were set in. Empty parts leave
    // neither label nor semicolon, and a direction with nothing in it gives an empty line.
    const struct {
        const char *Dose, *Route, *Frequency, *Duration, *Description, *Line;
    } Directions[] = {
        {"1 tablet", "oral", "", "", "As directed", "As directed"},
        {"", "oral", "", "", "", "Route: oral"},
        {"1 tablet", "oral", "daily", "10 days", "",
         "Dose: 1 tablet; Frequency: daily; Route: oral; Duration: 10 days"},
        {"", "", "", "", "", ""},
    };
    for (const auto &Case : Directions) {
        THIEMedicationDirection Direction;
        Direction.SetDose(QLatin1String(Case.Dose));
        Direction.SetRoute(QLatin1String(Case.Route));
        Direction.SetFrequency(QLatin1String(Case.Frequency));
        Direction.SetDuration(QLatin1String(Case.Duration));
        Direction.SetDescription(QLatin1String(Case.Description));
        EXPECT_EQ(Direction.AsSingleLine(), QLatin1String(Case.Line)) << Case.Line;
    }

    TMedication Chart;
    Chart.SetMedicationName(QStringLiteral("Amoxicillin"));
    Chart.SetStrength(QStringLiteral("500 mg"));
    Chart.SetRxNorm(QStringLiteral("723"));
    Chart.SetFrequency(QStringLiteral("three times daily"));
    // Day and month differ, so a swap would show: 4 March must come out as 03/04/2024, month
    // first.
    Chart.StartDate()->SetValue(EncodeDate(2024, 3, 4));
    THIEMedication Exchanged;
    // Carries the chart's medication over to the exchange object. Name and strength end up
    // together in the description, and the RxNorm number becomes an entry in the drug's list of
    // codes.
    Exchanged.LoadFromMedication(Chart);
    EXPECT_EQ(Exchanged.Drug()->Codes()->AsSingleLine(), "RxNorm: 723");
    EXPECT_EQ(Exchanged.AsSingleLine(), "[ 03/04/2024 ] Description: Amoxicillin 500 mg; "
                                        "Frequency: three times daily; Active");
    // No start date: unknown; a brand in parentheses.
    THIEMedication Other;
    Other.Drug()->SetProductName(QStringLiteral("amoxicillin"));
    Other.Drug()->SetBrandName(QStringLiteral("Amoxil"));
    Other.Drug()->SetForm(QStringLiteral("capsule"));
    EXPECT_EQ(Other.AsSingleLine(), "[ Unknown ] Description: amoxicillin (Amoxil) capsule");
}
