// The insurance company editor, its contact editors and the insurance manager against
// KVLocalServer, driven as the user would: a company added with claim options and contacts,
// found, edited, and kept while a policy names it.

#include "InsuranceTestSuite.h"

#include "ExceptionText.h"
#include "WaitFor.h"

#include "uCustomFieldValueEditorFrame.h"
#include "uEDISelectDataFrames.h"
#include "uInsuranceContactEditors.h"
#include "uInsuranceEditor.h"
#include "uInsuranceInclude.h"
#include "uInsuranceManager.h"
#include "uPatientInclude.h"
#include "uPatientReports.h"
#include "uZOLTGlobals.h"
#include "uZOLTRichViewEditSubform.h"
#include "../../../Platform/Report/ReportTestSupport.h"
#include "Report/ReportRender.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTEditorBase.h"
#include "uEDIProfileTypes.h"
#include "uEDISelectDataFrames.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"
#include "UI/ThemeIcons.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/Currency.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QCheckBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using TSession = TInsuranceTestSession;

class InsuranceCompanyEndToEnd : public TInsuranceTestSuite {
protected:
    // The base comes first, as the login values written here belong to the session it prepares.
    // Each test starts with both entries at 0xF; a test that needs another entry adds it itself.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[InsuranceInclude::DataID()] = 0xF;
        Login().Values[QStringLiteral("Insurance Groups")] = 0xF;
    }
    // Calls Edit only from browse state, so a row still being inserted or edited stays in that
    // state. Nothing is posted here: the value remains pending in the current row until the editor
    // saves it, and the caller must have put the cursor on the right row.
    static void Set(TDataSet *Data, const char *Field, const Variant &Value) {
        if (Data->State() == TDataSetState::dsBrowse)
            Data->Edit();
        Data->FieldByName(QLatin1String(Field))->SetValue(Value);
    }
    // The claim options every company needs, paper filing only.
    static void FillPaperClaimOptions(TDataSet *Company) {
        // The numbers are keys of rows in the demo data. The electronic fields are left alone, so
        // a company filled this way passes the checks only while electronic filing is off.
        Set(Company, "PAPERCLAIMPROFILEID", Variant(1));
        Set(Company, "PAPERTOSCODECOLLECTIONID", Variant(1));
        Set(Company, "PAPERPOSCODECOLLECTIONID", Variant(1));
        Set(Company, "PAPERPROVIDERNUMBERTYPEID", Variant(2));
    }
    // Gives an empty string when no balloon is up, so a missing message fails as a readable
    // comparison instead of an access past the end. Later balloons are ignored.
    static QString FirstBalloon(TfrmZOLTForm *Form) {
        return Form->bhmZOLT->Count() ? Form->bhmZOLT->Balloons(0)->PrimaryMessage() : QString();
    }
};

TEST_F(InsuranceCompanyEndToEnd, ACompanyIsAddedWithClaimOptionsAndContactsFoundEditedAndKept) {
    // -- added; with one active paper profile, which the demo's CMS-1500 profile would make two
    Exec(QStringLiteral("UPDATE ClmProfl SET CLAIMPROFILEINACTIVE = 'T' WHERE CLAIMPROFILEID = 4"));
    // The guard puts the profile back even when an ASSERT leaves the test half way.
    const auto ProfileBack = qScopeGuard([] {
        Exec(QStringLiteral(
            "UPDATE ClmProfl SET CLAIMPROFILEINACTIVE = 'F' WHERE CLAIMPROFILEID = 4"));
    });
    ASSERT_TRUE(AddInsuranceMDI(Main));
    auto *Editor = Last<TfrmInsuranceEditor>();
    ASSERT_TRUE(Editor);
    // Points into the editor, so it is used only up to the save that finishes this editor.
    TDataSet *Company = Editor->tblMain;
    // The key is already assigned before anything is saved, which lets the test look for rows
    // under it both before and after the save.
    const int ID = Editor->PKValue().toInt();
    EXPECT_GT(ID, 5) << "the next number of INSCOMP";
    // The values a new company starts with, compared as text. In CLAIMADDRESSID and
    // EMCCLAIMPROFILEID a 0 stands for none chosen.
    for (const auto &[Field, Value] :
         {std::pair{"ACCEPTASSIGNMENT", "T"}, std::pair{"INSURANCEINACTIVE", "F"},
          std::pair{"ISPERCENT", "F"}, std::pair{"SIGNATURESDOCTOR", "S"},
          std::pair{"SIGNATURESPATIENT", "S"}, std::pair{"USEFOURDIGITYEARS", "T"},
          std::pair{"PRINTPROVIDERNUMBERIN24K", "F"}, std::pair{"CLAIMADDRESSID", "0"},
          std::pair{"EMCCLAIMPROFILEID", "0"}})
        EXPECT_EQ(Company->FieldByName(QLatin1String(Field))->AsString(), QLatin1String(Value))
            << Field;
    EXPECT_TRUE(Editor->chkAcceptAssignment->isChecked());
    EXPECT_FALSE(Editor->chkFileElectronically->isChecked());
    EXPECT_TRUE(Editor->pnlElectronic->isHidden());
    // Every payor ID group is listed, with no payor ID yet.
    EXPECT_EQ(FieldValues(Editor->tblPayorIDs, QStringLiteral("INSURANCEPAYORIDNAME")),
              (QStringList{"Clearinghouse", "Eligibility Service"}));
    // A new company counts as modified from the start, unlike an existing one that has just been
    // opened.
    EXPECT_TRUE(Editor->Modified());
    EXPECT_FALSE(Editor->actEditAddress->isEnabled()) << "no address to edit yet";
    EXPECT_TRUE(Editor->lblNoAddresses->isVisibleTo(Editor));

    Set(Company, "INSURANCENAME", Variant(QStringLiteral("Harbor Health Alliance")));
    Set(Company, "INSURANCETYPE", Variant(QStringLiteral("F")));
    // The amount is kept as a whole number with four decimals, so the 30 entered here is read back
    // from the database as 300000.
    Set(Company, "DEFAULTCOPAY", Variant(Currency::FromInt64(30)));
    Set(Company, "INSURANCETYPECODE", Variant(QStringLiteral("C1")));

    // Each claim profile lookup lists its own kind; the only paper one is chosen by itself.
    EXPECT_EQ(FieldValues(Editor->sdfPaperClaimProfile->cdsData, QStringLiteral("DATANAME")),
              QStringList{"Standard Paper Claim"});
    EXPECT_EQ(FieldValues(Editor->sdfEMCClaimProfile->cdsData, QStringLiteral("DATANAME")),
              QStringList{"Electronic Claims"});
    // The test has not set this field yet, so the 1 comes from the editor's own choice.
    EXPECT_EQ(Company->FieldByName(QStringLiteral("PAPERCLAIMPROFILEID"))->AsInteger(), 1);
    // Takes that choice away again; otherwise the check for a missing paper profile could not be
    // reached.
    Set(Company, "PAPERCLAIMPROFILEID", Variant(Null));
    // The claim options are checked in their order, each shown on the Claim Options page.
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_EQ(Editor->pgcMain->currentWidget(), Editor->tabClaimOptions);
    EXPECT_EQ(FirstBalloon(Editor),
              QStringLiteral("Each insurance company MUST have a paper claim profile selected.  "
                             "Please select a claim profile from the list."));
    FillPaperClaimOptions(Company);
    // All paper options are filled and one is put back to 0, so the message can only be about this
    // one. It also shows that 0 counts as not chosen, just as Null did for the profile.
    Set(Company, "PAPERTOSCODECOLLECTIONID", Variant(0));
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Editor),
              QStringLiteral("There must be a TOS code collection selected for each insurance "
                             "company.  Please pick the appropriate value."));
    Set(Company, "PAPERTOSCODECOLLECTIONID", Variant(1));
    // Only the data is changed here, yet the box is ticked and the panel appears: the controls
    // follow the field.
    Set(Company, "EMCCLAIMPROFILEID", Variant(2));
    EXPECT_TRUE(Editor->chkFileElectronically->isChecked());
    EXPECT_FALSE(Editor->pnlElectronic->isHidden());
    // The demo's one POS and one TOS collection are chosen for a new company by themselves.
    EXPECT_EQ(Company->FieldByName(QStringLiteral("EMCTOSCODECOLLECTIONID"))->AsInteger(), 1);
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Editor),
              QStringLiteral("There must be a provider number selected for each insurance "
                             "company.  Please pick the appropriate value."))
        << "electronic filing asks for its own selections";
    // Switched off, the electronic options are not asked for.
    Editor->chkFileElectronically->setChecked(false);
    EXPECT_EQ(Company->FieldByName(QStringLiteral("EMCCLAIMPROFILEID"))->AsInteger(), 0);
    EXPECT_TRUE(Editor->pnlElectronic->isHidden());

    // -- its contacts, through their editors
    Editor->actAddAddress->trigger();
    auto *Address = Last<TfrmInsuranceAddressEditor>();
    ASSERT_TRUE(Address);
    EXPECT_FALSE(Address->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Address),
              QStringLiteral("The address street cannot be blank.  Please enter a value for it."));
    // A city is typed first to show that the zip code lookup replaces it.
    Set(Address->cdsMain, "CITY", Variant(QStringLiteral("Typed")));
    Set(Address->cdsMain, "ZIPCODE", Variant(QStringLiteral("60601")));
    EXPECT_EQ(Address->cdsMain->FieldByName(QStringLiteral("CITY"))->AsString() + QLatin1Char(' ') +
                  Address->cdsMain->FieldByName(QStringLiteral("STATE"))->AsString(),
              QStringLiteral("CHICAGO IL"))
        << "a stored zip code fills city and state";
    Set(Address->cdsMain, "STREET", Variant(QStringLiteral("9 Harbor Way")));
    // City and state come after the zip code on purpose. In the other order the lookup would put
    // CHICAGO over the typed Chicago, and the mixed case expected in the database below would be
    // lost.
    Set(Address->cdsMain, "CITY", Variant(QStringLiteral("Chicago")));
    Set(Address->cdsMain, "STATE", Variant(QStringLiteral("IL")));
    Set(Address->cdsMain, "ADDRESSTYPE", Variant(QStringLiteral("Claims Processing")));
    ASSERT_TRUE(Address->Save(true, false, true));
    // The list shows the address as soon as its editor has saved, although the database holds none
    // so far.
    ASSERT_EQ(Editor->lvwAddresses->topLevelItemCount(), 1);
    EXPECT_EQ(Editor->lvwAddresses->topLevelItem(0)->text(0), QStringLiteral("9 Harbor Way"));
    EXPECT_TRUE(Editor->actSetMailingAddress->isEnabled());
    // Makes the only address the claim address; the query after the save checks that
    // CLAIMADDRESSID holds that address's final key.
    Editor->actSetMailingAddress->trigger();

    Editor->actAddPhoneNumber->trigger();
    auto *Phone = Last<TfrmInsurancePhoneNumberEditor>();
    ASSERT_TRUE(Phone);
    Set(Phone->cdsMain, "PHONENUMBER", Variant(QStringLiteral("3125550199")));
    // A type typed freely is kept as typed.
    Set(Phone->cdsMain, "PHONETYPE", Variant(QStringLiteral("Provider Relations")));
    ASSERT_TRUE(Phone->Save(true, false, true));
    // Works like the mailing address above: the company's MAINPHONENUMBERID has to match the
    // stored phone row.
    Editor->actSetMainPhoneNumber->trigger();

    Editor->actAddElectronicAddress->trigger();
    auto *Mail = Last<TfrmInsuranceElectronicAddressEditor>();
    ASSERT_TRUE(Mail);
    EXPECT_FALSE(Mail->Save(false, false, true));
    EXPECT_EQ(FirstBalloon(Mail), QStringLiteral("The electronic address cannot be blank.  "
                                                 "Please enter a value for it."));
    Set(Mail->cdsMain, "ELECTRONICADDRESS", Variant(QStringLiteral("claims@harbor.example")));
    ASSERT_TRUE(Mail->Save(true, false, true));

    // Set writes to the current row, so the cursor must be on the Clearinghouse group first. The
    // other group keeps its empty payor ID.
    ASSERT_TRUE(Editor->tblPayorIDs->Locate(QStringLiteral("INSURANCEPAYORIDNAME"),
                                            Variant(QStringLiteral("Clearinghouse"))));
    Set(Editor->tblPayorIDs, "PAYORID", Variant(QStringLiteral("HHA01")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM InsComp WHERE INSURANCEID = %1").arg(ID)),
              QStringList{"0"})
        << "nothing is written before the save";

    // One save writes the company together with its address, phone number, electronic address and
    // payor IDs.
    ASSERT_TRUE(Editor->Save(true, false, true));
    // The two comparisons give 1 when the company refers to its own address and phone row. Joining
    // with || turns the whole text to NULL if one part is NULL, so an unset field fails the check
    // too. The inner selects count on a single row each.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT INSURANCENAME || '|' || INSURANCETYPE || '|' || DEFAULTCOPAY "
                            "|| '|' || EMCCLAIMPROFILEID || '|' || INSURANCETYPECODE || '|' || "
                            "(CLAIMADDRESSID = (SELECT INSURANCEADDRESSID FROM InsAddr WHERE "
                            "INSURANCEID = %1)) || '|' || (MAINPHONENUMBERID = (SELECT "
                            "INSURANCEPHONENUMBERID FROM InsFone WHERE INSURANCEID = %1)) FROM "
                            "InsComp WHERE INSURANCEID = %1")
                 .arg(ID)),
        QStringList{"Harbor Health Alliance|F|300000|0|C1|1|1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT STREET || '|' || CITY || '|' || STATE || '|' || "
                                  "ZIPCODE FROM InsAddr WHERE INSURANCEID = %1")
                       .arg(ID)),
              QStringList{"9 Harbor Way|Chicago|IL|60601"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT PHONENUMBER || '|' || PHONETYPE FROM InsFone WHERE "
                                  "INSURANCEID = %1")
                       .arg(ID)),
              QStringList{"3125550199|Provider Relations"});
    EXPECT_EQ(
        Rows(
            QStringLiteral("SELECT ELECTRONICADDRESS FROM InsElec WHERE INSURANCEID = %1").arg(ID)),
        QStringList{"claims@harbor.example"});
    // Both groups get a link row, also the one without a payor ID. COALESCE turns a missing value
    // into an empty string, so the two rows can be compared as text.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(PAYORID, '') FROM INSPAYORIDSLINK WHERE "
                                  "INSURANCEID = %1 ORDER BY INSURANCEPAYORID")
                       .arg(ID)),
              (QStringList{"HHA01", ""}));

    // -- found in the manager
    ManageInsuranceMDI(Main);
    auto *Manager = Last<TfrmInsuranceManager>();
    ASSERT_TRUE(Manager);
    // Clearing puts the criteria back to their defaults, and the active-only default is what keeps
    // the inactive company out of the next search.
    Manager->itmClear->trigger();
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    Manager->itmSearch->trigger();
    EXPECT_FALSE(FieldValues(Manager->dtSearch, QStringLiteral("INSURANCENAME"))
                     .contains(QStringLiteral("Riverbend Workers Comp Fund")))
        << "the default search lists active companies only";
    // Typed in capitals and as the first word only, so the search has to ignore case and accept
    // part of a name.
    Manager->rowCompanyName->SetText(QStringLiteral("HARBOR"));
    Manager->itmSearch->trigger();
    ASSERT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("INSURANCENAME")),
              QStringList{"Harbor Health Alliance"});
    EXPECT_EQ(Manager->InsuranceID(), ID);
    EXPECT_EQ(Manager->lblStreet->text(), QStringLiteral("9 Harbor Way"));
    // Only the first 12 characters are compared: 7 for Chicago, then the comma, a space, IL and a
    // space. How the zip code is written out is left open.
    EXPECT_EQ(Manager->lblCSZ->text().left(12), QStringLiteral("Chicago, IL "));

    // -- edited: the claim address deleted leaves no claim address
    EditInsuranceMDI(ID, Main);
    auto *Again = Last<TfrmInsuranceEditor>();
    ASSERT_TRUE(Again);
    // The editor that added the company must not be handed out again; this one has loaded the
    // saved rows from the server.
    ASSERT_NE(Again, Editor);
    EXPECT_FALSE(Again->Modified()) << "every payor ID group is listed already";
    EXPECT_EQ(Again->lvwAddresses->topLevelItemCount(), 1);
    // Answers the confirmation with Yes and records its text. It has to exist before the delete is
    // triggered, or the question would wait for a user.
    TMessageBoxAnswerer Answerer({mrYes});
    Again->actDeleteAddress->trigger();
    EXPECT_EQ(Answerer.Shown, QStringList{"Confirm Delete|Are you sure you wish to delete this "
                                          "mailing address?"});
    // The claim address pointed at the deleted row, so deleting the address must also put the
    // reference back to 0. At this point that is true in the editor only; the query after the save
    // checks the database.
    EXPECT_EQ(Again->tblMain->FieldByName(QStringLiteral("CLAIMADDRESSID"))->AsInteger(), 0);
    EXPECT_FALSE(Again->actEditAddress->isEnabled());
    Set(Again->tblMain, "INSURANCENAME", Variant(QStringLiteral("Harbor Health")));
    ASSERT_TRUE(Again->Save(true, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT INSURANCENAME || '|' || CLAIMADDRESSID || '|' || "
                                  "(SELECT COUNT(*) FROM InsAddr WHERE INSURANCEID = %1) FROM "
                                  "InsComp WHERE INSURANCEID = %1")
                       .arg(ID)),
              QStringList{"Harbor Health|0|0"});

    // -- kept while a policy names it, whichever way the delete comes
    Exec(QStringLiteral("INSERT INTO Patients (PatientID, LastName, FirstName) VALUES (9001, "
                        "'Policy', 'Holder')"));
    Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID) VALUES "
                        "(9001, 9001, %1)")
             .arg(ID));
    const QString Refused =
        QStringLiteral("The insurance company cannot be deleted: patients' policies refer to it.");
    // First way: the delete of the editor class, which takes the key as text and must raise
    // exactly this message.
    EXPECT_EQ(
        RaisedMessage([&] { EditorClassOf<TfrmInsuranceEditor>().DoDelete(QString::number(ID)); }),
        Refused);
    // Second way: plain SQL sent through the data service. The message may have other text around
    // it here, so the test asks only that it contains the refusal.
    EXPECT_TRUE(RaisedMessage([&] {
                    LocalServerLogin::ExecuteSQL(
                        *CoLegacyDataSvc::Create(Admin->Message, Admin->Channel),
                        QStringLiteral("DELETE FROM InsComp WHERE INSURANCEID = %1").arg(ID));
                }).contains(Refused))
        << "the client's own SQL meets the same rule";
    // Company and phone number are both still there, so the refusal came before any dependent row
    // was removed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM InsComp WHERE INSURANCEID = %1) "
                                  "|| '|' || (SELECT COUNT(*) FROM InsFone WHERE INSURANCEID = %1)")
                       .arg(ID)),
              QStringList{"1|1"})
        << "the refused delete took no contact row with it";

    // The policy goes before the patient it refers to. With the policy gone the same delete call
    // succeeds.
    Exec(QStringLiteral("DELETE FROM PatIns WHERE PatientInsuranceID = 9001"));
    Exec(QStringLiteral("DELETE FROM Patients WHERE PatientID = 9001"));
    EditorClassOf<TfrmInsuranceEditor>().DoDelete(QString::number(ID));
    // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty for
    // this company. Addresses are not counted, as the only one was deleted above.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM InsComp WHERE INSURANCEID = %1) "
                                  "+ (SELECT COUNT(*) FROM InsFone WHERE INSURANCEID = %1) + "
                                  "(SELECT COUNT(*) FROM INSPAYORIDSLINK WHERE INSURANCEID = %1)")
                       .arg(ID)),
              QStringList{"0"});
}

// A picture of the window where whoever runs the tests asks for one (KELVA_SCREENSHOT_DIR).
void SaveWindowShot(QWidget *Window, const QString &Name) {
    const QString Folder = qEnvironmentVariable("KELVA_SCREENSHOT_DIR");
    // Without the variable, or without a window, nothing is written, so ordinary runs leave no
    // pictures behind.
    if (Folder.isEmpty() || !Window)
        return;
    QDir().mkpath(Folder);
    // A window inside the MDI area is grabbed through its parent, so its frame is in the picture
    // as well.
    QWidget *Frame = Window->parentWidget() ? Window->parentWidget() : Window;
    Frame->grab().save(QDir(Folder).filePath(Name));
}

// As a user meets them: Show All says it lists every company, the Inactive column shows a
// check, not a code; an untouched company's editor offers Close and goes with Escape without a
// question; once something is typed, Cancel asks first.
TEST_F(InsuranceCompanyEndToEnd, TheManagerSaysWhatItListsAndAnUntouchedEditorClosesOnEscape) {
    ManageInsuranceMDI(Main);
    auto *Manager = Last<TfrmInsuranceManager>();
    ASSERT_TRUE(Manager);
    Manager->itmShowAll->trigger();
    EXPECT_TRUE(FieldValues(Manager->dtSearch, QStringLiteral("INSURANCENAME"))
                    .contains(QStringLiteral("Riverbend Workers Comp Fund")));
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Any"))
        << "every company is listed, the inactive one too";
    // Looked up by field name, so the test does not depend on the column order. It stays null if
    // the grid has no such column, which the ASSERT below reports.
    TDBGridColumn *Inactive = nullptr;
    for (int I = 0; I < Manager->grdSearch->ColumnCount(); ++I)
        if (Manager->grdSearch->Columns(I)->FieldName() == QLatin1String("INSURANCEINACTIVE"))
            Inactive = Manager->grdSearch->Columns(I);
    ASSERT_TRUE(Inactive);
    EXPECT_EQ(Inactive->Kind(), TDBGridColumnKind::gckCheck);
    // The mailing address closes up where the company has no second street line.
    const auto LineGap = [Manager](const char *Company) {
        Manager->dtSearch->Locate(QStringLiteral("INSURANCENAME"),
                                  Variant(QString::fromUtf8(Company)));
        QApplication::processEvents();
        return Manager->lblCSZ->y() - Manager->lblStreet->geometry().bottom();
    };
    // A gap higher than a label means that a line fits between. The second company has no such
    // line, so there the gap must be smaller than a label.
    EXPECT_GT(LineGap("Medicare Part B"), Manager->lblStreet->height()) << "Suite 12 between";
    EXPECT_EQ(Manager->lblStreet2->text(), QStringLiteral("Suite 12"));
    EXPECT_LT(LineGap("State Medicaid"), Manager->lblStreet->height());
    EXPECT_FALSE(Manager->lblStreet2->isVisibleTo(Manager));
    SaveWindowShot(Manager, QStringLiteral("insurance-manager.png"));
    // Names are collected instead of failing at the first, so one run reports every action that
    // lacks a picture.
    QStringList NoPicture;
    for (QAction *A : {Manager->itmAdd, Manager->itmEdit, Manager->itmDelete, Manager->itmSelect,
                       Manager->itmSearch, Manager->itmClear, Manager->itmShowAll,
                       Manager->itmRefresh, Manager->itmClose})
        if (!IsRealPicture(A->icon().pixmap(16).toImage()))
            NoPicture << A->text();
    EXPECT_TRUE(NoPicture.isEmpty()) << NoPicture.join(u',').toStdString();
    // Clear also undoes the status Any that Show All had set; the following search leaves the
    // inactive company out again.
    Manager->itmClear->trigger();
    Manager->itmSearch->trigger();
    EXPECT_FALSE(FieldValues(Manager->dtSearch, QStringLiteral("INSURANCENAME"))
                     .contains(QStringLiteral("Riverbend Workers Comp Fund")));

    EditInsuranceMDI(3, Main);
    // A QPointer becomes null when the window is deleted. Escape may do just that, and a plain
    // pointer would then dangle in the checks below.
    QPointer<TfrmInsuranceEditor> Editor = Last<TfrmInsuranceEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_FALSE(Editor->Modified());
    EXPECT_TRUE(Editor->bbnClose->isVisibleTo(Editor));
    EXPECT_FALSE(Editor->bbnCancel->isVisibleTo(Editor));
    SaveWindowShot(Editor, QStringLiteral("insurance-editor.png"));
    // Every entry of the contact lists shows whole ("Peoria, IL  61602-0077" in bold, the
    // mailing address's, among them).
    QApplication::processEvents();
    QStringList CutOff;
    for (QTreeWidget *List :
         {Editor->lvwAddresses, Editor->lvwPhoneNumbers, Editor->lvwElectronicAddresses})
        for (int Row = 0; Row < List->topLevelItemCount(); ++Row)
            for (int C = 0; C < List->columnCount(); ++C) {
                const QTreeWidgetItem *Item = List->topLevelItem(Row);
                // A column reaches as far as its width, except the last one: its room ends where
                // the visible part of the list ends, so it is counted from its left edge to the
                // edge of the viewport.
                const int Room = C + 1 < List->columnCount()
                                     ? List->columnWidth(C)
                                     : List->viewport()->width() - List->columnViewportPosition(C);
                // An item's font may set no more than bold. Resolving it against the list's font
                // gives the one really painted, and bold text is wider than plain.
                const QFont Shown = Item->font(C).resolve(List->font());
                // The 6 pixels allow for the space the list keeps around a text, so an entry that
                // would just touch the edge counts as cut off.
                if (QFontMetrics(Shown).horizontalAdvance(Item->text(C)) + 6 > Room)
                    CutOff << Item->text(C);
            }
    EXPECT_TRUE(CutOff.isEmpty()) << CutOff.join(u',').toStdString();
    EXPECT_TRUE(IsRealPicture(Editor->bbnClose->Glyph()));
    ASSERT_GT(Editor->lvwPhoneNumbers->topLevelItemCount(), 0);
    EXPECT_TRUE(Editor->lvwPhoneNumbers->topLevelItem(0)->text(0).startsWith(
        QStringLiteral("(800) 555-03")))
        << "a phone number reads as one, not as its stored digits";
    {
        // Should a question come up against expectation, it is answered with No instead of
        // blocking the test, and its text shows in the failure.
        TMessageBoxAnswerer Answerer({mrNo});
        Editor->edtInsuranceName->setFocus();
        QTest::keyClick(Editor->edtInsuranceName, Qt::Key_Escape);
        // Deleted and hidden both count as closed, and the null test must come first because the
        // window may be gone already.
        WaitFor([&] { return !Editor || !Editor->Visible(); }, 2000);
        EXPECT_TRUE(Answerer.Shown.isEmpty()) << Answerer.Shown.join(u'\n').toStdString();
    }
    EXPECT_TRUE(!Editor || !Editor->Visible()) << "Escape closed the untouched editor";

    EditInsuranceMDI(3, Main);
    QPointer<TfrmInsuranceEditor> Changed = Last<TfrmInsuranceEditor>();
    ASSERT_TRUE(Changed);
    Changed->edtInsuranceName->setFocus();
    // The cursor goes to the end first, so the new characters are appended and do not replace a
    // selected name.
    QTest::keyClick(Changed->edtInsuranceName, Qt::Key_End);
    QTest::keyClick(Changed->edtInsuranceName, Qt::Key_Space);
    // The text is passed along explicitly, because QTest works out the text of a key by itself for
    // ASCII keys only.
    QTest::sendKeyEvent(QTest::Click, Changed->edtInsuranceName, Qt::Key_Eacute,
                        QStringLiteral("\u00c9"), Qt::ShiftModifier);
    EXPECT_TRUE(Changed->Modified());
    ASSERT_TRUE(Changed->bbnCancel->isVisibleTo(Changed)) << "Cancel takes Close's place";
    {
        TMessageBoxAnswerer Answerer({mrNo});
        QTest::mouseClick(Changed->bbnCancel, Qt::LeftButton);
        // The question may come after the click has returned, so the test waits for it before it
        // counts.
        WaitFor([&] { return !Answerer.Shown.isEmpty(); }, 2000);
        ASSERT_EQ(Answerer.Shown.size(), 1);
        EXPECT_TRUE(Answerer.Shown.first().startsWith(QStringLiteral("Confirm Cancel of Changes")))
            << Answerer.Shown.first().toStdString();
    }
    ASSERT_TRUE(Changed && Changed->Visible()) << "No keeps the changes";
    // Leaves without saving, so company 3 keeps its stored name.
    Changed->Cancel(true);
}

TEST_F(InsuranceCompanyEndToEnd, ACompanyWithoutTheRightsIsNeitherAddedNorChanged) {
    // A second login beside the administrator's, with its own message and channel.
    TSession FrontDesk(*Server, QStringLiteral("frontdesk"),
                       LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    // Replaces an entry that may exist already. The value 1 is stored on the server, while the
    // client still holds the 0xF from SetUp; the name can therefore be typed, and the refusal has
    // to come from the server.
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) VALUES (2, 'Insurance Companies', 1)"));
    // Must happen before the editor opens, so that its reads and its save go out as the front desk
    // user.
    ZOLTServiceList()->SetCurrent(FrontDesk.Message, FrontDesk.Channel);
    EditInsuranceMDI(3, Main);
    auto *Editor = Last<TfrmInsuranceEditor>();
    ASSERT_TRUE(Editor);
    Set(Editor->tblMain, "INSURANCENAME", Variant(QStringLiteral("Renamed")));
    // All paper options are filled, so the save cannot stop at the editor's own checks before it
    // reaches the server.
    FillPaperClaimOptions(Editor->tblMain);
    // Stays false if Save raises before it returns, so a refusal by exception and one by return
    // value both pass.
    bool Saved = false;
    const QString Message = RaisedMessage([&] { Saved = Editor->Save(false, false, true); });
    EXPECT_FALSE(Saved) << "the server refuses a change the user may not make: "
                        << Message.toStdString();
    // The database has the last word: whichever way the save failed, the old name must still be
    // stored.
    EXPECT_EQ(Rows(QStringLiteral("SELECT INSURANCENAME FROM InsComp WHERE INSURANCEID = 3")),
              QStringList{"Prairie Mutual Health"});
    Editor->Cancel(true);
    // Takes the entry away again, so later tests find the group without it.
    Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = 'Insurance "
                        "Companies'"));
}

TEST_F(InsuranceCompanyEndToEnd, TheManagerIsTheRegisteredOneAndOnTheNavigator) {
    // Manager and editor are registered under the same data ID, and the class name shows that it
    // is the insurance one each time.
    const TfrmZOLTSearchExBaseClass *Manager =
        ZOLTManagers()->FindManagerClass(InsuranceInclude::DataID());
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->ClassName(), QStringLiteral("TfrmInsuranceManager"));
    const TfrmZOLTEditorBaseClass *Editor =
        ZOLTEditors()->FindEditorClass(InsuranceInclude::DataID());
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->ClassName(), QStringLiteral("TfrmInsuranceEditor"));

    TZOLTPlugInGroupList Groups(true);
    TZOLTPlugInItemList Items;
    // Fills both lists with what the loaded modules offer for the main navigator; the item is then
    // picked by its fixed ID and not by its title, which is checked separately.
    ZOLTLibPlugIn()->GetItems(QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator), Groups,
                              Items, QString(), QString());
    TZOLTPlugInItem *Item = Items.FindItem(QStringLiteral("6E7B31931F1A41B6956D491040C61224"));
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->Title, QStringLiteral("Insurance Companies"));
    EXPECT_EQ(Item->GroupIndex, QStringLiteral("548D85B1306F46A2A317CA9034E72A85"));
    EXPECT_EQ(Item->OrderID, 5);
    // The same key that the rights test above stores in GroupPermissions; if the two differed, the
    // navigator entry would follow another right than the data.
    EXPECT_EQ(Item->Permission, QStringLiteral("Insurance Companies"));
}

// -- the patient reports' rows

TEST_F(InsuranceCompanyEndToEnd, ThePatientReportsPrintEachPatientsRowsAndCoverageOfTheDay) {
    // 8001: two street lines, primary and secondary cover on the day; 8002: one street line,
    // a period that ended; 8003: covered, but with no primary link.
    for (const char *Sql :
         {"INSERT INTO Patients (PatientID, ChartNumber, FirstName, LastName, Sex, BirthDate, "
          "MaritalStatus, SocialSecurity, DriversLicense, MailingAddressID, MainPhoneID) "
          "VALUES (8001, 'C-300', 'Ada', 'Report', 'F', julianday('1970-02-03') - 2415018.5, "
          "'M', '123456789', 'D-1', 8001, 8001), (8002, 'C-100', 'Bo', 'Report', 'M', NULL, "
          "'S', NULL, NULL, 8002, NULL), (8003, 'C-200', 'Cy', 'Report', 'U', NULL, NULL, "
          "NULL, NULL, NULL, NULL)",
          "INSERT INTO PatAddr (PatientAddressID, PatientID, Street, Street2, City, State, "
          "Zipcode) VALUES (8001, 8001, '1 Main St', 'Apt 2', 'Peoria', 'IL', '61602'), "
          "(8002, 8002, '5 Elm St', '', 'Peoria', 'IL', '61602')",
          "INSERT INTO PatFone (PatientPhoneNumberID, PatientID, PhoneNumber, PhoneType) "
          "VALUES (8001, 8001, '3095550100', 'Home')",
          "INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, IsPercent, Copay, "
          "GroupNumber, ClaimIDNumber) VALUES (8001, 8001, 3, 'F', 250000, 'G-1', 'K-1'), "
          "(8002, 8001, 1, 'T', 200000, '', 'K-2'), (8003, 8002, 4, 'F', 0, '', 'K-3'), "
          "(8004, 8003, 4, 'F', 0, '', 'K-4')",
          "INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate, EndDate) "
          "VALUES (8001, 8001, julianday('2024-01-01') - 2415018.5, NULL), (8002, 8002, "
          "julianday('2020-01-01') - 2415018.5, julianday('2023-12-31') - 2415018.5), "
          "(8003, 8003, julianday('2024-01-01') - 2415018.5, NULL)",
          "INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
          "PatientInsuranceID, OrderID) VALUES (8001, 8001, 8001, 1), (8002, 8001, 8002, 2), "
          "(8003, 8002, 8003, 1), (8004, 8003, 8004, 2)"})
        Exec(QLatin1String(Sql));

    // Takes the class report by reference and is used for both reports, since the generic one
    // derives from it. Only key, name and chart number are filled in; the report reads everything
    // else from the tables.
    auto Fill = [](TfrmClassPatientReport &Report) {
        // The patients go in by name, and their chart numbers C-300, C-100, C-200 follow another
        // order. A report that did not sort would therefore be noticed.
        for (const auto &[ID, Name, Chart] :
             {std::tuple{8001, "Report, Ada", "C-300"}, std::tuple{8002, "Report, Bo", "C-100"},
              std::tuple{8003, "Report, Cy", "C-200"}}) {
            Report.cdsPatients->Append();
            Report.cdsPatients->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(ID);
            Report.cdsPatients->FieldByName(QStringLiteral("PatientName"))
                ->SetAsString(QLatin1String(Name));
            Report.cdsPatients->FieldByName(QStringLiteral("ChartNumber"))
                ->SetAsString(QLatin1String(Chart));
            Report.cdsPatients->Post();
        }
        // Fixes the day, so the result does not change with the calendar. June 2024 lies in Ada's
        // open period from January 2024 and after the end of Bo's in December 2023. The SQL
        // subtracts 2415018.5 to store dates as days since 30 December 1899; 3 February 1970
        // becomes 25602.
        Report.Today = QDateToDateTime(QDate(2024, 6, 1));
    };

    TfrmGenericPatientReport Generic;
    Fill(Generic);
    // Options are required: a null pointer raises this message and nothing is set up.
    EXPECT_EQ(RaisedMessage([&] { Generic.SetupPatientReport(nullptr); }),
              QStringLiteral("PatientReport: Data is nil!"));
    // Shared by all the set-ups below, each changing only the fields it needs, so ShowInsurance
    // stays on for the class report too.
    TPatientReportOptionSet Options;
    Options.ReportType = TPatientReportType::prtComplete;
    Options.SortBy = TPatientReportSort::prsChartNumber;
    Options.ShowInsurance = true;
    Generic.SetupPatientReport(&Options);
    EXPECT_TRUE(Generic.PrintsInsurance());
    EXPECT_TRUE(Generic.PatientGroupEnabled());
    EXPECT_FALSE(Generic.PartialRowEnabled());
    // From here on the name Rows means this list and hides the helper that runs SQL.
    const std::vector<TPatientReportRow> Rows = Generic.PrintedRows();
    ASSERT_EQ(Rows.size(), 3u);
    EXPECT_EQ(Rows[0].PatientID, 8002) << "sorted by chart number";
    EXPECT_EQ(Rows[1].PatientID, 8003);
    const TPatientReportRow &Ada = Rows[2];
    EXPECT_EQ(Ada.BirthDate, QStringLiteral("02/03/1970"));
    EXPECT_EQ(Ada.DriversLicense, QStringLiteral("D-1"));
    EXPECT_FALSE(Ada.MaritalStatus.isEmpty());
    EXPECT_EQ(Ada.Sex, GetSexName(QStringLiteral("F")));
    EXPECT_EQ(Ada.PhoneType, QStringLiteral("Home"));
    // Two street lines and the city line.
    EXPECT_EQ(Ada.AddressLines.size(), 3);
    ASSERT_EQ(Ada.Insurance.size(), 2u);
    // The order number of the link decides the caption: 1 prints as Primary, 2 as Secondary.
    EXPECT_EQ(Ada.Insurance[0].Order, QStringLiteral("Primary"));
    EXPECT_EQ(Ada.Insurance[0].CompanyName, QStringLiteral("Prairie Mutual Health"));
    EXPECT_EQ(Ada.Insurance[0].GroupNumber, QStringLiteral("G-1"));
    EXPECT_EQ(Ada.Insurance[0].ContractNumber, QStringLiteral("K-1"));
    EXPECT_EQ(Ada.Insurance[1].Order, QStringLiteral("Secondary"));
    EXPECT_EQ(Ada.Insurance[1].CompanyName, QStringLiteral("Medicare Part B"));
    const TPatientReportRow &Bo = Rows[0];
    // Both patients live in the same city with the same zip code, so Ada's city line serves as the
    // expected text for Bo.
    EXPECT_EQ(Bo.AddressLines, (QStringList{"5 Elm St", Ada.AddressLines[2]}))
        << "one street line prints street and city line";
    EXPECT_TRUE(Bo.Insurance.empty()) << "no coverage on the day";
    EXPECT_TRUE(Bo.BirthDate.isEmpty());
    EXPECT_TRUE(Rows[1].Insurance.empty()) << "a coverage without a primary link";

    // The printed report: the bands print those rows, in chart-number order.
    Generic.qrpReport->ReportTitle = QStringLiteral("Patient List");
    // Lays the report out. The title has to be set before, as it is printed on the pages.
    Generic.qrpReport->Prepare();
    const TRptDocument &Pages = Generic.qrpReport->QRPrinter();
    const QStringList Texts = ReportTexts(Pages);
    // Exactly one, because Ada alone has cover that counts on the day; a second would be Bo's or
    // Cy's.
    EXPECT_EQ(Texts.count(QStringLiteral("Primary")), 1) << Texts.join('|').toStdString();
    EXPECT_EQ(Texts.count(QStringLiteral("Secondary")), 1);
    EXPECT_EQ(Texts.count(QStringLiteral("Prairie Mutual Health")), 1);
    EXPECT_TRUE(Texts.contains(QStringLiteral("K-1")));
    EXPECT_FALSE(Texts.contains(QStringLiteral("K-3"))) << "Bo's period ended";
    EXPECT_FALSE(Texts.contains(QStringLiteral("K-4"))) << "Cy has no primary link";
    // Every caption and value fits its box: none runs into the next ("Marital Sts").
    for (const TRptPage &Page : Pages.Pages)
        for (const TRptItem &Item : Page.Items)
            if (Item.Kind == TRptItemKind::Text)
                EXPECT_LE(TRptTextMeasure::TextWidth(Item.Font, Item.Text), Item.Width)
                    << Item.Text.toStdString();
    const TReportTextAt Street = ReportFindText(Pages, QStringLiteral("5 Elm St"));
    // The same city text is printed for two patients, so the last argument picks the occurrence: 0
    // is Bo, who comes first by chart number, and 1 is Ada.
    const TReportTextAt City = ReportFindText(Pages, Ada.AddressLines[2], 0);
    ASSERT_EQ(Street.Page, 0);
    EXPECT_NEAR(City.Top - Street.Top, 0.18, 0.005)
        << "one street line: the city line moves up into the second's place";
    const TReportTextAt AdaStreet2 = ReportFindText(Pages, QStringLiteral("Apt 2"));
    // The same step of 0.18 after Ada's second street line, so the distance to the city line is
    // one line whether or not there is a second street.
    EXPECT_NEAR(ReportFindText(Pages, Ada.AddressLines[2], 1).Top - AdaStreet2.Top, 0.18, 0.005);
    QTemporaryDir PdfDir;
    const QString Pdf = PdfDir.filePath(QStringLiteral("patients.pdf"));
    WriteReportPdf(Pages, Pdf);
    // A missing tool fails the test instead of skipping the check silently.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        ADD_FAILURE() << "poppler-utils are not installed (scripts/setup installs them)";
    } else {
        const QString Text = ReportPdfTexts(Pdf).join('\n');
        const qsizetype Bo = Text.indexOf(QStringLiteral("C-100"));
        const qsizetype Cy = Text.indexOf(QStringLiteral("C-200"));
        const qsizetype Ad = Text.indexOf(QStringLiteral("C-300"));
        EXPECT_TRUE(Text.contains(QStringLiteral("Patient List")));
        // indexOf gives -1 for a missing text, which would pass as smaller than the next position.
        // Asking for Bo >= 0 rules that out, and the chain then does so for the other two.
        EXPECT_TRUE(Bo >= 0 && Bo < Cy && Cy < Ad) << Text.toStdString();
    }

    // The class report: the same patients, no marital status and no insurance.
    TfrmClassPatientReport Class;
    Fill(Class);
    // Sorted by name Ada now comes first, where she was last by chart number.
    Options.SortBy = TPatientReportSort::prsPatientName;
    Class.SetupPatientReport(&Options);
    const std::vector<TPatientReportRow> ClassRows = Class.PrintedRows();
    ASSERT_EQ(ClassRows.size(), 3u);
    EXPECT_EQ(ClassRows[0].PatientID, 8001);
    EXPECT_TRUE(ClassRows[0].MaritalStatus.isEmpty());
    // ShowInsurance is still set in the options, so the class report leaves the insurance out by
    // itself.
    EXPECT_TRUE(ClassRows[0].Insurance.empty());

    Options.ReportType = TPatientReportType::prtPartial;
    // The same report is set up a second time, so the partial layout must replace what the
    // complete one had switched on.
    Class.SetupPatientReport(&Options);
    EXPECT_TRUE(Class.ColumnHeaderEnabled());
    EXPECT_FALSE(Class.DemographicsEnabled());
    Class.qrpReport->Prepare();
    const QStringList Partial = ReportTexts(Class.qrpReport->QRPrinter());
    EXPECT_TRUE(Partial.contains(QStringLiteral("Unique ID")));
    // Number and type are printed as one text, so they are looked for together.
    EXPECT_TRUE(Partial.contains(ClassRows[0].Phone + QStringLiteral(" Home")));
    EXPECT_FALSE(Partial.contains(QStringLiteral("Driver's Lic."))) << "no demographics";
    EXPECT_LT(Partial.indexOf(QStringLiteral("Report, Ada")),
              Partial.indexOf(QStringLiteral("Report, Bo")));
    // Dependent tables come first and Patients last. Each table is cleared by its own key, which
    // the nested choice finds from the table name; 8004 is the highest number inserted above.
    for (const char *Table : {"PatInsLi", "PatInsHi", "PatIns", "PatFone", "PatAddr", "Patients"})
        Exec(QStringLiteral("DELETE FROM %1 WHERE %2 >= 8001 AND %2 <= 8004")
                 .arg(QLatin1String(Table),
                      QLatin1String(qstrcmp(Table, "Patients") == 0   ? "PatientID"
                                    : qstrcmp(Table, "PatAddr") == 0  ? "PatientAddressID"
                                    : qstrcmp(Table, "PatFone") == 0  ? "PatientPhoneNumberID"
                                    : qstrcmp(Table, "PatIns") == 0   ? "PatientInsuranceID"
                                    : qstrcmp(Table, "PatInsHi") == 0 ? "PatientInsuranceHistoryID"
                                                                      : "PatientInsuranceLinkID")));
}

// The custom fields are the company's like any other change: an edit enables Save.
TEST_F(InsuranceCompanyEndToEnd, ACustomFieldEditMarksTheEditorModified) {
    // The definition has to exist before the editor opens, as the panels are built from the
    // definitions it finds.
    Exec(QStringLiteral("INSERT INTO CustFldT (CustomFieldDefID, CustomFieldDefTypeID, "
                        "CustomFieldDefDataType, CustomFieldDefName) VALUES (902, 1, 'S', "
                        "'Portal')"));
    EditInsuranceMDI(3, Main);
    auto *Editor = Last<TfrmInsuranceEditor>();
    ASSERT_TRUE(Editor);
    // The frame is examined only after its page has been shown, and showing it must not count as a
    // change.
    Editor->pgcMain->setCurrentWidget(Editor->tabCustomFields);
    ASSERT_TRUE(Editor->fraCustomFields);
    EXPECT_FALSE(Editor->Modified()) << "loading the values is no change";
    // The panel is found by the ID of the definition, so other custom fields in the database do
    // not matter. The pointer stays null if none matches.
    QLineEdit *Value = nullptr;
    for (const auto &Panel : Editor->fraCustomFields->Panels())
        if (Panel.CustomFieldDefID == 902)
            Value = Panel.edtCustomFieldValue;
    ASSERT_TRUE(Value);
    Value->setFocus();
    // Typed into the control and not set in the data, since the test is about whether the frame
    // passes a user's edit on to the editor.
    QTest::keyClicks(Value, QStringLiteral("Åland"));
    EXPECT_TRUE(Editor->Modified());
    Editor->Cancel(true);
}

TEST_F(InsuranceCompanyEndToEnd, CommentsTypedAreSavedAndSwitchTheCommentsTabImage) {
    ASSERT_TRUE(AddInsuranceMDI(Main));
    auto *Editor = Last<TfrmInsuranceEditor>();
    ASSERT_TRUE(Editor);
    const int ID = Editor->PKValue().toInt();
    // Paper options, name, type and type code make the new company complete, so the save further
    // down fails for no other reason than the comments.
    FillPaperClaimOptions(Editor->tblMain);
    Set(Editor->tblMain, "INSURANCENAME", Variant(QStringLiteral("Nordsee Kasse")));
    Set(Editor->tblMain, "INSURANCETYPE", Variant(QStringLiteral("F")));
    Set(Editor->tblMain, "INSURANCETYPECODE", Variant(QStringLiteral("C1")));
    // Reads the icon afresh at each call, since the tab gets another one during the test.
    auto Image = [&] {
        return Editor->pgcMain->tabIcon(Editor->pgcMain->indexOf(Editor->tabComments))
            .pixmap(16, 16)
            .toImage();
    };
    // The resource takes the same way through QIcon and a 16 by 16 pixmap as the tab's icon, so
    // the two images can be compared pixel by pixel.
    auto Resource = [](const char *Name) {
        return QIcon(QPixmap::fromImage(ZOLTResImage(QLatin1String(Name))))
            .pixmap(16, 16)
            .toImage();
    };
    // If the two pictures were equal, the checks of the tab image would prove nothing.
    ASSERT_NE(Resource("ZOLTCommentsYes"), Resource("ZOLTCommentsNo"));
    EXPECT_EQ(Image(), Resource("ZOLTCommentsNo"));
    // The comments page must be shown before its editor is asked for.
    Editor->pgcMain->setCurrentWidget(Editor->tabComments);
    ASSERT_TRUE(Editor->CommentsEditor());
    TRichViewEdit *Text = Editor->CommentsEditor()->rveMain;
    Text->setFocus();
    // One key press for each character, carrying the character as its text. No key code exists
    // here for every letter, so the code is left unknown and the editor has to go by the text.
    for (const QChar C : QStringLiteral("Vorab prüfen: Ärztin")) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(Text, &Press);
    }
    EXPECT_TRUE(Editor->Modified());
    // The image changes while the text is still unsaved.
    EXPECT_EQ(Image(), Resource("ZOLTCommentsYes"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    const QStringList Stored = Rows(
        QStringLiteral("SELECT INSURANCECOMMENTS FROM InsComp WHERE INSURANCEID = %1").arg(ID));
    ASSERT_EQ(Stored.size(), 1);
    // The comment is stored as rich text, so its beginning is checked here and its wording only
    // after conversion to plain text, umlauts included.
    EXPECT_TRUE(Stored[0].startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(RichTextToPlainText(Stored[0]), QStringLiteral("Vorab prüfen: Ärztin"));
}

} // namespace

TEST_F(InsuranceCompanyEndToEnd, TheEDISelectorsListEligibilityProfilesAndElectronicClaimProfiles) {
    // Two active profiles that differ in their type: the eligibility selector has to list the
    // first and leave out the second, which shows that it filters by type.
    Exec(
        QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, EDIProfileInactive, "
                       "EDIPROFILETYPEID) VALUES "
                       "('E1000000000000000000000000000001', 'Eligibility Gateway', 'F', "
                       "'1BC81388D8EF435F86B7DEBC89AB6EFE'), "
                       "('E1000000000000000000000000000002', 'Demographics Feed', 'F', "
                       "'86A8E268E1294171A1A4AEB60AD1FAF7')"));
    EditInsuranceMDI(3, Main);
    auto *Editor = Last<TfrmInsuranceEditor>();
    ASSERT_TRUE(Editor);
    // Returns the entries in the order the list shows them, the line for no selection included.
    const auto Listed = [](TZOLTSelectDataFrame *Frame) {
        QStringList Result;
        for (int i = 0; i < Frame->cbxData->count(); ++i)
            Result << Frame->cbxData->itemText(i);
        return Result;
    };
    (void)QTest::qWaitFor([&] { return Listed(Editor->sdfEligibilityEDIProfile).size() > 1; },
                          5000);
    // The wait before this only gives the list time to fill beyond its first entry. Its result is
    // dropped, because this comparison fails with the real content if the time runs out.
    EXPECT_EQ(Listed(Editor->sdfEligibilityEDIProfile),
              (QStringList{"(None)", "Eligibility Gateway"}));
    EXPECT_FALSE(
        Listed(Editor->sdfEMCClaimProfile).contains(QStringLiteral("Standard Paper Claim")));
    EXPECT_TRUE(Listed(Editor->sdfEMCClaimProfile).contains(QStringLiteral("Electronic Claims")));
    // filter keeps the entries containing the word, so an empty result means that no electronic
    // profile is offered for paper claims.
    EXPECT_EQ(Listed(Editor->sdfPaperClaimProfile).filter(QStringLiteral("Electronic")),
              QStringList());
    Editor->Cancel(true);
    // Empties the whole table, on which the sum of 0 in the next test depends.
    Exec(QStringLiteral("DELETE FROM EDIPROFILES"));
}

TEST_F(InsuranceCompanyEndToEnd, AnEDIProfileIsDeletedWithItsFormatsThroughTheService) {
    // SetUp covers the insurance entries only, so the one for the profiles is added here.
    Login().Values[QStringLiteral("EDIPROFILES")] = 0xF;
    Exec(
        QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, EDIProfileInactive, "
                       "EDIPROFILETYPEID) VALUES ('E1000000000000000000000000000003', 'Gone', 'F', "
                       "'1BC81388D8EF435F86B7DEBC89AB6EFE')"));
    // A dependent row, to show that deleting the profile removes its formats with it.
    Exec(QStringLiteral("INSERT INTO EDIProfileDetails (EDIPROFILEDETAILID, EDIPROFILEID, "
                        "FORMATID) VALUES ('D1000000000000000000000000000003', "
                        "'E1000000000000000000000000000003', 'F1')"));
    auto Svc = CoEDIProfileSvc::Create(Admin->Message, Admin->Channel);
    EXPECT_TRUE(
        DeleteEDIProfile(*Svc, QStringLiteral("E1000000000000000000000000000003"), Main, false));
    // Both tables are counted whole, without a condition, so one leftover row in either makes the
    // sum differ from 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT count(*) FROM EDIPROFILES) + (SELECT count(*) "
                                  "FROM EDIProfileDetails)")),
              QStringList{"0"});
}
