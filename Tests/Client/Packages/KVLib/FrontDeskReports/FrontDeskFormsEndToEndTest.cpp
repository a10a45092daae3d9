// The front desk's forms against KVLocalServer: the new patient form and the sign-in sheet
// options with their kept settings, the excuse letter's window with its checks and patient
// choice, the records each window sends (noted on their way to the server) and the pages the
// server renders from them; and the server's own refusals.

#include "InsuranceTestSuite.h"
#include "KeyTyping.h"
#include "ReportOptionsTestSupport.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uExcuseOptions.h"
#include "uKelvaConfig.h"
#include "uNewPatientFormOptions.h"
#include "uPatientManager.h"
#include "uPracticeSelectDataFrames.h"
#include "uPreviewFastReport.h"
#include "uRichViewEditSubform.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"

#include "ZOLT.TempFile.Lib.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "KelDatePicker.h"

#include "UI/RichViewEdit.h"
#include "UI/frxPreview.h"

#include "RTL/DateTime.h"
#include "RTL/Streams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The core reports service, noting each front-desk record before it goes to the server.
class TNotingReports : public TReportsCoreSvc_Proxy {
public:
    using TReportsCoreSvc_Proxy::TReportsCoreSvc_Proxy;
    // The record is noted before the call goes out, so it is kept even if the server refuses it.
    // The real proxy still does the work, and the pages come from the server.
    QString NewPatientForm(TNewPatientFormReportOptions *O) override {
        // Booleans appear as 0 or 1. The title is filled in last: with chained arg() calls, a "%1"
        // typed into it would otherwise be taken as a place for a later value.
        Sent << QStringLiteral("NewPatientForm copies=%1 policies=%2 signature=%3 line=%4 "
                               "referral=%5 referredby=%6 type=%7 title=%8")
                    .arg(O->NumberOfCopies())
                    .arg(O->NumberOfInsurances())
                    .arg(O->ShowAuthorization())
                    .arg(O->LineThickness())
                    .arg(O->ShowReferral())
                    .arg(O->ShowReferredBy())
                    .arg(int(O->FormType()))
                    .arg(O->SignatureTitle());
        return TReportsCoreSvc_Proxy::NewPatientForm(O);
    }
    QString SigninSheet(TSigninSheetOptions *O) override {
        Sent << QStringLiteral("SigninSheet date=%1 copies=%2 line=%3 header=%4 main=%5 "
                               "secondary=%6 doctor=%7 percolumn=%8")
                    .arg(DateTimeToQDate(O->SelectedDate()).toString(Qt::ISODate))
                    .arg(O->NumberOfCopies())
                    .arg(O->LineThickness())
                    .arg(int(O->HeaderType()))
                    .arg(O->HeaderMain(), O->HeaderSecondary(), O->DoctorName())
                    .arg(O->PerColumnNumbering());
        return TReportsCoreSvc_Proxy::SigninSheet(O);
    }
    QString SigninSheetCutStyle(TSigninSheetCutStyleOptions *O) override {
        Sent << QStringLiteral("SigninSheetCutStyle copies=%1 line=%2")
                    .arg(O->NumberOfCopies())
                    .arg(O->LineThickness());
        return TReportsCoreSvc_Proxy::SigninSheetCutStyle(O);
    }
    // A return date of 0 means that none was given. It is noted as "none", because converting 0
    // would yield a real but meaningless day.
    QString Excuse(TExcuseOptions *O) override {
        Sent << QStringLiteral("Excuse patient=%1 %2 type=%3 from=%4 to=%5 return=%6 nature=%7 "
                               "restrictions=%8 lightwork=%9 ")
                        .arg(O->PatientID())
                        .arg(O->PatientName())
                        .arg(int(O->ExcuseType()))
                        .arg(DateTimeToQDate(O->StartDate()).toString(Qt::ISODate),
                             DateTimeToQDate(O->EndDate()).toString(Qt::ISODate),
                             O->ReturnDate() > 0
                                 ? DateTimeToQDate(O->ReturnDate()).toString(Qt::ISODate)
                                 : QStringLiteral("none"),
                             O->Nature())
                        .arg(O->Restrictions())
                        .arg(O->LightWork()) +
                    QStringLiteral("physed=%1 recess=%2").arg(O->PhysEd(), O->Recess());
        // Holds the comments of the latest letter and is overwritten by the next, whereas Sent
        // grows by one line with each call.
        Comments = O->GetComments()->Bytes();
        return TReportsCoreSvc_Proxy::Excuse(O);
    }
    QStringList Sent;
    QByteArray Comments;
};

QString Iso(const QDate &Day) {
    return Day.toString(Qt::ISODate);
}

class FrontDeskForms : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        // The windows' temporary files go to a directory of this test, so that a test can check
        // that none is left. TearDown restores the old path before the Temp member deletes the
        // directory.
        FBeforeTemp = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
        for (const char *Key : {"New Patient Form", "Sign-In Sheet", "Patients"})
            Login().Values[QLatin1String(Key)] = 0xF;
        Login()
            .AddConfig(QStringLiteral("Application"))
            ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        // The suite's one server keeps what a test left.
        Exec(QStringLiteral("DELETE FROM Doctors WHERE DoctorID = 931"));
        // The row is deleted first because the server is shared, and a second insert with the same
        // key would fail.
        Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES (931, "
                            "'Jörg', 'Öztürk')"));
        // Both windows store their settings when they close. Without this, a test would open them
        // with the choices of the one before and not with the defaults.
        Exec(QStringLiteral("DELETE FROM ConfigStore WHERE ConfigName IN "
                            "('TfrmNewPatientFormOptions', 'TfrmSigninSheetOptions')"));
        // Set anew for each test, since one of them renames the office.
        Exec(QStringLiteral("UPDATE Office SET OfficeName = 'Praxis Süd'"));
    }
    void TearDown() override {
        ZOLTTempFileLib().SetDefaultTempPath(FBeforeTemp);
        TInsuranceTestSuite::TearDown();
    }
    // The window's service calls go through a noting proxy from now on.
    TNotingReports &Note(TfrmReportOptionsFastReportServerSideMain *Form) {
        auto *Noting = NewInterfaced<TNotingReports>(Admin->Message, Admin->Channel);
        // The form's interface pointer keeps the proxy alive, so the returned reference is good
        // only as long as the form exists. Read Sent and Comments before the form is closed and
        // freed.
        Form->ReportsMainSvc = TInterfacePtr<IReportsCoreSvc>(Noting);
        return *Noting;
    }
    // The text of the pages a preview from the window shows, then the page count and the widest
    // line's pen (thousandths of an inch); the preview is closed again.
    QString Shown(TfrmZOLTReportOptions *Form) {
        Click(Form->bbnPreview);
        auto *Preview = Last<TfrmPreviewFastReport>();
        // Without a preview the result is empty, and the checks for expected text then fail with
        // the name of their case.
        if (!Preview)
            return QString();
        // This is a reference into the preview, so the text has to be put together before the
        // preview is closed and freed.
        const TRptDocument &Pages = Preview->FRPreview->Pages();
        // Lines broken where the page wraps them read as one text.
        int Pen = 0;
        for (const TRptPage &Page : Pages.Pages)
            for (const TRptItem &Item : Page.Items)
                if (Item.Kind == TRptItemKind::Line)
                    Pen = std::max(Pen, int(Item.PenWidth));
        // Page count and pen width are appended to the text, so a case can list "|pages=2|pen=42"
        // among its expected parts. The expected pens fit a line unit of 1/96 inch: thickness 1
        // gives 10, 2 gives 21 and 4 gives 42.
        const QString Text = Pages.PlainText().simplified() +
                             QStringLiteral("|pages=%1|pen=%2").arg(Pages.Pages.size()).arg(Pen);
        Preview->Close();
        FreeReleased();
        return Text;
    }
    static void Tick(QAbstractButton *Button) {
        // Clicks near the left edge, where the box or circle is. Qt ignores clicks beyond the
        // label, so the middle of a wide control with a short caption might hit nothing.
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, Button->height() / 2));
    }
    // Select all and delete, then the keys of Text.
    static void Retype(QWidget *Edit, const QString &Text) {
        Edit->setFocus();
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Edit, Qt::Key_Delete);
        TypeKeys(Edit, Text);
    }
    static void SetSpin(QSpinBox *Spin, int Value) {
        Retype(Spin, QString::number(Value));
        // Leaving the field makes the spin box take over the typed text as its value.
        QTest::keyClick(Spin, Qt::Key_Tab);
    }
    static QString FirstBalloon(TfrmZOLTForm *Form) {
        // The empty string stands for "no balloon", which lets the cases use it as the expected
        // result of valid input.
        return Form->bhmZOLT->Count() ? Form->bhmZOLT->Balloons(0)->PrimaryMessage() : QString();
    }
    static int Count(const QString &Text, const QString &Part) { return int(Text.count(Part)); }
    // Every one of Shown is in the pages' Text, none of Absent.
    static void ExpectPages(const char *Name, const QString &Text, const QStringList &Shown,
                            const QStringList &Absent) {
        // These are EXPECTs, so one run reports each part that is not as expected and not just the
        // first.
        for (const QString &Expected : Shown)
            EXPECT_TRUE(Text.contains(Expected)) << Name << ": " << Expected.toStdString() << "\n"
                                                 << Text.toStdString();
        for (const QString &Left : Absent)
            EXPECT_FALSE(Text.contains(Left)) << Name << ": " << Left.toStdString();
    }

    QTemporaryDir Temp;

private:
    QString FBeforeTemp;
};

// -- the new patient form

TEST_F(FrontDeskForms, TheMessageIsThePracticesDefaultUntilANonBlankTextIsKept) {
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmNewPatientFormOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("New Patient Form Options"));
    EXPECT_EQ(Form->HelpContext(), 1204);
    const QString Default = Form->memSignatureMessage->toPlainText();
    // The default text names the practice in two places, and both must come from the Office table.
    EXPECT_EQ(Count(Default, QStringLiteral("Praxis Süd")), 2) << Default.toStdString();
    EXPECT_TRUE(Default.startsWith(QStringLiteral("I authorize the release of any medical")));
    EXPECT_TRUE(Default.contains(QStringLiteral("original.\n\nSignature ____")))
        << "an empty line between the paragraphs";
    EXPECT_EQ(Form->edtSignatureTitle->text(),
              QStringLiteral("Authorization to Release Information and Assignment of Benefits"));
    EXPECT_TRUE(Form->rbRegular->isChecked());
    EXPECT_TRUE(Form->chkSignatureBlock->isChecked());
    EXPECT_FALSE(Form->chkReferringPhysician->isChecked() || Form->chkReferredBy->isChecked());
    EXPECT_EQ(Form->speCopies->value(), 1);
    EXPECT_EQ(Form->speLineThickness->value(), 1);
    EXPECT_EQ(Form->speInsuranceCount->value(), 2);
    Retype(Form->memSignatureMessage, QStringLiteral("Bitte hier [unterschreiben]."));
    // Closing alone keeps the message; nothing was previewed or printed.
    Form->Close();
    FreeReleased();

    // A text of its own is kept, whatever the office is called now.
    Exec(QStringLiteral("UPDATE Office SET OfficeName = 'Praxis Nord'"));
    Form = TfrmZOLTReportOptions::GenericOpen<TfrmNewPatientFormOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->memSignatureMessage->toPlainText(),
              QStringLiteral("Bitte hier [unterschreiben]."));
    // Blanks are typed rather than the field left empty, to show that the text is judged without
    // its spaces.
    Retype(Form->memSignatureMessage, QStringLiteral("   "));
    Form->Close();
    FreeReleased();

    // Blanks only are no text: the default again, with today's office name.
    Form = TfrmZOLTReportOptions::GenericOpen<TfrmNewPatientFormOptions>(Main);
    ASSERT_TRUE(Form);
    // The default text has "\n\r" where the edit control returns "\n\n", so it is converted before
    // the comparison.
    EXPECT_EQ(Form->memSignatureMessage->toPlainText(),
              TfrmNewPatientFormOptions::DefaultSignatureMessage(QStringLiteral("Praxis Nord"))
                  .replace(QLatin1String("\n\r"), QLatin1String("\n\n")));
    Form->Close();
}

TEST_F(FrontDeskForms, BothReferralQuestionsKeptComeBackAsTheFirstAndExcludeEachOther) {
    {
        // The block writes the settings and lets the object go before the window opens and reads
        // them.
        TKelvaConfig Settings(QStringLiteral("TfrmNewPatientFormOptions"));
        // As another program might have kept them: both at once.
        Settings.AddConfigItem(QStringLiteral("ReferringPhysician"), false)->SetAsBoolean(true);
        Settings.AddConfigItem(QStringLiteral("ReferredBy"), false)->SetAsBoolean(true);
        Settings.AddConfigItem(QStringLiteral("NewPatientFormType"), std::int32_t(0))
            ->SetAsInteger(1);
        Settings.AddConfigItem(QStringLiteral("NumberOfInsurance"), std::int32_t(2))
            ->SetAsInteger(3);
        Settings.WriteConfigToStorage();
    }
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmNewPatientFormOptions>(Main);
    ASSERT_TRUE(Form);
    // With both stored as true, the referring physician wins and the other box is cleared. The
    // window must not open with both ticked.
    EXPECT_TRUE(Form->chkReferringPhysician->isChecked());
    EXPECT_FALSE(Form->chkReferredBy->isChecked());
    EXPECT_TRUE(Form->rbPediatric->isChecked());
    EXPECT_EQ(Form->speInsuranceCount->value(), 3);
    // Ticking either box has to clear the other, so both directions are tried.
    Tick(Form->chkReferredBy);
    EXPECT_TRUE(Form->chkReferredBy->isChecked());
    EXPECT_FALSE(Form->chkReferringPhysician->isChecked());
    Tick(Form->chkReferringPhysician);
    EXPECT_FALSE(Form->chkReferredBy->isChecked());
    Form->Close();
}

// Each case: what a person does in a new window, the record sent, and what the pages show.
TEST_F(FrontDeskForms, TheNewPatientFormSendsItsChoicesAndTheServerLaysThemOut) {
    // Sent is compared as a whole, while Shown and Absent are parts looked for in the pages. That
    // way a case covers both what the window asked for and what the server made of it.
    const struct {
        const char *Name;
        std::function<void(TfrmNewPatientFormOptions &)> Do;
        const char *Sent;
        QStringList Shown;
        QStringList Absent;
    } Cases[] = {
        {"the defaults",
         [](TfrmNewPatientFormOptions &) {},
         "NewPatientForm copies=1 policies=2 signature=1 line=1 referral=0 referredby=0 type=0 "
         "title=Authorization to Release Information and Assignment of Benefits",
         {"Praxis Süd", "New Patient Form", "Primary Insurance", "Secondary Insurance",
          "Authorization to Release", "authorize Praxis Süd to apply", "directly to Praxis Süd",
          "|pages=1|pen=10"},
         {"Pediatric", "Tertiary Insurance", "Referring Physician", "Referred By"}},
        {"pediatric, three policies, two copies, referred by, no signature",
         [](TfrmNewPatientFormOptions &F) {
             Tick(F.rbPediatric);
             SetSpin(F.speInsuranceCount, 3);
             // The form takes one page per copy, so two copies are expected as two pages.
             SetSpin(F.speCopies, 2);
             SetSpin(F.speLineThickness, 4);
             Tick(F.chkReferredBy);
             // Without the signature block the title is still sent, as the expected record shows,
             // but the server must not print it. "Zustimmung" is therefore in the list of absent
             // texts.
             Tick(F.chkSignatureBlock);
             Retype(F.edtSignatureTitle, QStringLiteral("Zustimmung [1]"));
         },
         "NewPatientForm copies=2 policies=3 signature=0 line=4 referral=0 referredby=1 type=1 "
         "title=Zustimmung [1]",
         {"Pediatric New Patient Form", "Parent or Guardian", "Referred By", "Primary Insurance",
          "Secondary Insurance", "Tertiary Insurance", "|pages=2|pen=42"},
         {"Referring Physician", "Zustimmung", "Authorization"}},
        {"a title with brackets prints as typed",
         [](TfrmNewPatientFormOptions &F) {
             Tick(F.chkReferringPhysician);
             // Square brackets mark expressions in a report's text. The title has to come out as
             // typed and not with a page number in its place.
             Retype(F.edtSignatureTitle, QStringLiteral("Zustimmung [Page#]"));
         },
         "NewPatientForm copies=1 policies=2 signature=1 line=1 referral=1 referredby=0 type=0 "
         "title=Zustimmung [Page#]",
         {"Referring Physician", "Zustimmung [Page#]"},
         {"Referred By"}},
    };
    for (const auto &C : Cases) {
        // Closing the window of the previous round stored its choices. Without this, the later
        // cases would not start from the defaults that their records expect.
        Exec(QStringLiteral("DELETE FROM ConfigStore WHERE ConfigName = "
                            "'TfrmNewPatientFormOptions'"));
        auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmNewPatientFormOptions>(Main);
        ASSERT_TRUE(Form) << C.Name;
        ShowActive(*Form);
        // The proxy must be in place before the preview, because the request goes out when the
        // button is clicked.
        TNotingReports &Noted = Note(Form);
        C.Do(*Form);
        const QString Text = Shown(Form);
        // Comparing the whole list also shows that one preview sends exactly one request.
        EXPECT_EQ(Noted.Sent, QStringList{QString::fromUtf8(C.Sent)}) << C.Name;
        ExpectPages(C.Name, Text, C.Shown, C.Absent);
        Form->Close();
        FreeReleased();
    }
    // After three previews the directory is empty again: neither the windows nor the previews
    // leave files behind.
    EXPECT_TRUE(QDir(Temp.path()).entryList(QDir::Files).isEmpty());
}

// -- the sign-in sheet

TEST_F(FrontDeskForms, TheSigninSheetsControlsFollowItsTypesAndItsLayoutIsKept) {
    auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmSigninSheetOptions>(Main);
    ASSERT_TRUE(Form);
    ShowActive(*Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Sign-in Sheet Options"));
    EXPECT_EQ(Form->HelpContext(), 1209);
    EXPECT_TRUE(Form->rbFullSheet->isChecked());
    EXPECT_TRUE(Form->rbOneHeader->isChecked());
    EXPECT_EQ(Form->lblHeaderLeft->text(), QStringLiteral("Header &Note"));
    EXPECT_FALSE(Form->edtHeaderRight->isVisibleTo(Form));
    EXPECT_FALSE(Form->lblHeaderRight->isVisibleTo(Form));
    EXPECT_TRUE(Form->pnlFullSheet->isVisibleTo(Form));
    EXPECT_EQ(DateTimeToQDate(Form->dtpDate->SelectedDate()), QDate::currentDate());
    EXPECT_FALSE(Form->dtpDate->AbleToClear());
    // The same upper limit that the server enforces; the last test in this file tries 201 there.
    EXPECT_EQ(Form->speCopies->maximum(), 200);

    // The choice gives the left field a new caption and brings out the right one, so the right
    // header can be typed only after this click.
    Tick(Form->rbHeaderPerColumn);
    EXPECT_EQ(Form->lblHeaderLeft->text(), QStringLiteral("Header Left"));
    EXPECT_TRUE(Form->edtHeaderRight->isVisibleTo(Form));
    Retype(Form->edtHeaderLeft, QStringLiteral("Bitte anmelden"));
    Retype(Form->edtHeaderRight, QStringLiteral("Ärztin heute: Dr. Öz"));
    Tick(Form->chkNumberPerColumn);
    SetSpin(Form->speLineThickness, 3);
    // Cut-style strips have neither headers nor a date, so both groups disappear.
    Tick(Form->rbCutStyle);
    EXPECT_FALSE(Form->pnlFullSheet->isVisibleTo(Form));
    EXPECT_FALSE(Form->grpDate->isVisibleTo(Form));
    Form->Close();
    FreeReleased();

    Form = TfrmZOLTReportOptions::GenericOpen<TfrmSigninSheetOptions>(Main);
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->rbCutStyle->isChecked());
    EXPECT_FALSE(Form->pnlFullSheet->isVisibleTo(Form)) << "followed at once";
    // Cut style hides these choices but does not reset them. They were made before the switch and
    // come back along with it.
    EXPECT_TRUE(Form->rbHeaderPerColumn->isChecked());
    EXPECT_EQ(Form->lblHeaderLeft->text(), QStringLiteral("Header Left"));
    EXPECT_EQ(Form->edtHeaderLeft->text(), QStringLiteral("Bitte anmelden"));
    EXPECT_EQ(Form->edtHeaderRight->text(), QStringLiteral("Ärztin heute: Dr. Öz"));
    EXPECT_TRUE(Form->chkNumberPerColumn->isChecked());
    EXPECT_EQ(Form->speLineThickness->value(), 3);
    EXPECT_EQ(Form->speCopies->value(), 1) << "the copies are not kept";
    Form->Close();
}

TEST_F(FrontDeskForms, TheSigninSheetSendsItsChoicesAndTheServerLaysThemOut) {
    // The same day in two forms: ISO as the proxy notes it, and month first as the server prints
    // it.
    const QString Today = Iso(QDate::currentDate());
    const QString Printed = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const struct {
        const char *Name;
        std::function<void(TfrmSigninSheetOptions &)> Do;
        QString Sent;
        QStringList Shown;
        QStringList Absent;
    } Cases[] = {
        {"one centred header still sends the right one typed before",
         [](TfrmSigninSheetOptions &F) {
             Tick(F.rbHeaderPerColumn);
             Retype(F.edtHeaderRight, QStringLiteral("Rechts"));
             // The right header was typed and then hidden. It is still sent as the secondary one,
             // and the server has to leave it out because the header type is 0.
             Tick(F.rbOneHeader);
             Retype(F.edtHeaderLeft, QStringLiteral("Willkommen [Date]"));
         },
         QStringLiteral("SigninSheet date=%1 copies=1 line=1 header=0 main=Willkommen [Date] "
                        "secondary=Rechts doctor= percolumn=0")
             .arg(Today),
         {"Praxis Süd", Printed, "Willkommen [Date]", "1.", "23.", "44.", "|pages=1"},
         {"Rechts", "Provider:"}},
        {"one header per column, the provider, numbers per column, three copies",
         [](TfrmSigninSheetOptions &F) {
             Tick(F.rbHeaderPerColumn);
             Retype(F.edtHeaderLeft, QStringLiteral("Links"));
             Retype(F.edtHeaderRight, QStringLiteral("Rechts"));
             // Numbered straight through, the sheet runs from 1 to 44. Numbered per column, both
             // columns start at 1 and end at 22, so neither 23 nor 44 may appear.
             Tick(F.chkNumberPerColumn);
             SetSpin(F.speCopies, 3);
             F.DoctorSelectDataFrame->SetKeyValue(Variant(931));
         },
         QString(), // the provider's name comes from the server's list
         {"Links", "Rechts", "Provider: ", "|pages=3"},
         {"23.", "44."}},
        {"cut-style strips send no date, provider or headers",
         [](TfrmSigninSheetOptions &F) {
             Retype(F.edtHeaderLeft, QStringLiteral("Kopf"));
             // Header and provider are filled in before the switch to strips. The record for
             // strips has no place for them, so nothing of them may reach the page.
             F.DoctorSelectDataFrame->SetKeyValue(Variant(931));
             Tick(F.rbCutStyle);
             SetSpin(F.speCopies, 2);
             SetSpin(F.speLineThickness, 2);
         },
         QStringLiteral("SigninSheetCutStyle copies=2 line=2"),
         {"Praxis Süd", "Appointment With", "|pages=2|pen=21"},
         {"Kopf", "Provider:", Printed}},
    };
    for (const auto &C : Cases) {
        Exec(QStringLiteral("DELETE FROM ConfigStore WHERE ConfigName = 'TfrmSigninSheetOptions'"));
        auto *Form = TfrmZOLTReportOptions::GenericOpen<TfrmSigninSheetOptions>(Main);
        ASSERT_TRUE(Form) << C.Name;
        ShowActive(*Form);
        TNotingReports &Noted = Note(Form);
        C.Do(*Form);
        const QString Text = Shown(Form);
        // An ASSERT, because the lines below read Sent[0].
        ASSERT_EQ(Noted.Sent.size(), 1) << C.Name;
        // An empty Sent marks the case whose record is put together here, since the provider's
        // display name is known only once the frame has loaded it.
        if (C.Sent.isEmpty()) {
            const QString Doctor = Form->DoctorSelectDataFrame->DataName();
            EXPECT_FALSE(Doctor.isEmpty());
            EXPECT_EQ(Noted.Sent[0],
                      QStringLiteral("SigninSheet date=%1 copies=3 line=1 header=1 main=Links "
                                     "secondary=Rechts doctor=%2 percolumn=1")
                          .arg(Today, Doctor));
            EXPECT_TRUE(Text.contains(QStringLiteral("Provider: ") + Doctor)) << Text.toStdString();
        } else {
            EXPECT_EQ(Noted.Sent[0], C.Sent) << C.Name;
        }
        ExpectPages(C.Name, Text, C.Shown, C.Absent);
        Form->Close();
        FreeReleased();
    }
}

// -- the excuse

class FrontDeskExcuse : public FrontDeskForms {
protected:
    void SetUp() override {
        FrontDeskForms::SetUp();
        // Clears both patients first, so that the inserts work when another test has already run
        // on the same server.
        Exec(QStringLiteral("DELETE FROM Patients WHERE PatientID IN (701, 702)"));
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, MiddleName, LastName, "
                            "GoByName, Sex) VALUES (701, 'Zoë', 'Maria', 'Ångström', 'Zo', 'F'), "
                            "(702, 'Li', '', 'Wei', '', 'M')"));
    }
    TfrmExcuseOptions *Open() {
        // The excuse has a window of its own and is not opened through GenericOpen like the two
        // other forms.
        auto *Form = TfrmZOLTForm::CreateMDI<TfrmExcuseOptions>(&Application());
        Form->Execute(Main);
        ShowActive(*Form);
        return Form;
    }
    static void SetDate(TKelDatePicker *Picker, int Month, int Day) {
        // The year is fixed, so the expected dates do not depend on the day the test runs.
        Picker->SetSelectedDate(QDateToDateTime(QDate(2026, Month, Day)));
    }
};

TEST_F(FrontDeskExcuse, TheChecksComeInOrderAndEachStopsAtItsControl) {
    TfrmExcuseOptions *Form = Open();
    EXPECT_EQ(Form->Caption(), QStringLiteral("Excuse Options"));
    EXPECT_EQ(Form->bedPatientID->Text(), QStringLiteral("< None Selected >"));
    EXPECT_EQ(Form->lblReturn->text(), QStringLiteral("Can return to work on"));
    EXPECT_TRUE(Form->grpWorkLimitations->isVisibleTo(Form));
    EXPECT_FALSE(Form->grpSchoolLimitations->isVisibleTo(Form));
    EXPECT_EQ(Form->cbxPhysEd->currentText(), QStringLiteral("None"));
    EXPECT_FALSE(Form->fdpStart->AbleToClear());
    EXPECT_TRUE(Form->fdpReturn->AbleToClear());
    const QString NoPatient = QStringLiteral(
        "You have not selected a patient to print an excuse for.  Please select a patient.");
    const QString From = QStringLiteral(
        "The \"from\" date is greater than the \"to\" date.  The \"from\" date must be less than "
        "or equal to the \"to\" date.");
    const QString Return = QStringLiteral(
        "You have set a \"return\" that is less than the \"to\" date.  Please enter a \"return\" "
        "date that is greater than or equal to the \"to\" date.");
    // Some cases have several mistakes at once, to show the order of the checks: patient first,
    // then "from" against "to", then the return date. Equal dates are valid in both comparisons.
    const struct {
        const char *Name;
        int Patient;
        int From, To, Return; // days of March 2026; 0 clears the return date
        QString Problem;
    } Cases[] = {
        {"no patient, dates wrong too", 0, 10, 5, 1, NoPatient},
        {"an ID below zero is no patient either", -1, 1, 5, 5, NoPatient},
        {"from after to", 701, 10, 5, 12, From},
        {"from after to, return before both", 701, 10, 5, 1, From},
        {"equal dates", 701, 5, 5, 5, QString()},
        {"return before to", 701, 1, 5, 4, Return},
        {"return cleared", 701, 1, 5, 0, QString()},
        {"return equal to the end", 701, 1, 5, 5, QString()},
    };
    for (const auto &C : Cases) {
        // The name is the same for the IDs 0 and -1, so a filled-in name is not enough: the check
        // goes by the ID.
        Form->SetPatient(C.Patient, QStringLiteral("Ångström, Zoë Maria (Zo)"));
        SetDate(Form->fdpStart, 3, C.From);
        SetDate(Form->fdpEnd, 3, C.To);
        if (C.Return)
            SetDate(Form->fdpReturn, 3, C.Return);
        else
            QTest::mouseClick(Form->fdpReturn->ClearButton(), Qt::LeftButton);
        // Removes the balloon of the previous case, so that the first one found belongs to this
        // one.
        Form->bhmZOLT->Clear();
        // A case without a problem text is a valid one, so the result has to be true exactly when
        // Problem is empty.
        EXPECT_EQ(Form->CheckValidity(), C.Problem.isEmpty()) << C.Name;
        EXPECT_EQ(FirstBalloon(Form), C.Problem) << C.Name;
    }
    Form->Close();
}

TEST_F(FrontDeskExcuse, ThePatientComesFromThePatientManagerOnly) {
    TfrmExcuseOptions *Form = Open();
    // The patient manager opens modally, and the key press below does not return until it is
    // closed. The selection is therefore made by a timer that fires inside the manager's own event
    // loop.
    QTimer::singleShot(50, [] {
        TfrmPatientManager *Manager = Last<TfrmPatientManager>();
        if (!Manager)
            return;
        Manager->rowUniqueID->SetText(QStringLiteral("701"));
        Manager->itmSearch->trigger();
        Manager->itmSelect->trigger();
    });
    // If the selection did not work, this cancels the manager after ten seconds. The test then
    // fails at the wait below and does not hang.
    QTimer::singleShot(10000, [] {
        if (TfrmPatientManager *Manager = Last<TfrmPatientManager>())
            Manager->SetModalResult(mrCancel);
    });
    Form->bedPatientID->setFocus();
    QTest::keyClick(Form->bedPatientID, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return Form->PatientID() == 701; }));
    EXPECT_EQ(Form->bedPatientID->Text(), QStringLiteral("701 - Ångström, Zoë Maria (Zo)"));

    // Another search window's answer is not a patient.
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // Patient 702 exists, but the sender is the main window and not the patient manager, so the
    // answer must be ignored.
    Form->ZOLTSearchSelectResult(Main, Variant(702), true, Cancel);
    EXPECT_EQ(Form->PatientID(), 701);
    Form->Close();
}

TEST_F(FrontDeskExcuse, TheLetterShowsItsVariantsLimitationsAndTheTypedComments) {
    TfrmExcuseOptions *Form = Open();
    // One proxy serves the whole test, so the second preview's record is found at Sent[1].
    TNotingReports &Noted = Note(Form);
    Form->SetPatient(701, QStringLiteral("Ångström, Zoë Maria (Zo)"));
    SetDate(Form->fdpStart, 3, 2);
    SetDate(Form->fdpEnd, 3, 6);
    SetDate(Form->fdpReturn, 3, 9);
    // The brackets must reach the page as typed, as with the title of the new patient form.
    Retype(Form->edtNature, QStringLiteral("Grippe [schwer]"));
    Tick(Form->chkLightWork);
    TRichViewEdit *Comments = Form->Comments()->rveMain;
    Comments->setFocus();
    TypeKeys(Comments, QStringLiteral("Keine schweren Lasten.\nBis Freitag schonen."));
    QString Text = Shown(Form);
    ASSERT_EQ(Noted.Sent.size(), 1);
    EXPECT_EQ(Noted.Sent[0],
              QStringLiteral("Excuse patient=701 Ångström, Zoë Maria (Zo) type=0 from=2026-03-02 "
                             "to=2026-03-06 return=2026-03-09 nature=Grippe [schwer] "
                             "restrictions=0 lightwork=1 physed=None recess=None"));
    EXPECT_TRUE(Noted.Comments.startsWith("{\\rtf")) << "rich text travels";
    // The window holds the name as "Ångström, Zoë Maria (Zo)", but the letter reads "Zoë Maria
    // Ångström". The server therefore builds it from the patient's row and not from the name sent
    // along.
    for (const char *Expected :
         {"Work Excuse", "Praxis Süd", "Patient: Zoë Maria Ångström",
          "from 03/02/2026 to 03/06/2026", "Grippe [schwer]", "return to work on 03/09/2026",
          "Work Limitations", "Light work only.", "Keine schweren Lasten.", "Bis Freitag schonen."})
        EXPECT_TRUE(Text.contains(QString::fromUtf8(Expected))) << Expected << "\n"
                                                                << Text.toStdString();
    // An unticked restriction and the school page's fields must leave no trace in a work excuse.
    for (const char *Absent : {"Restrictions apply.", "Physical Education", "Recess"})
        EXPECT_FALSE(Text.contains(QLatin1String(Absent))) << Absent;

    // The School page: its limitations, the same comments.
    QTest::mouseClick(Form->pgeMain->tabBar(), Qt::LeftButton, {},
                      Form->pgeMain->tabBar()->tabRect(1).center());
    ASSERT_EQ(Form->pgeMain->currentWidget(), Form->tabSchool);
    EXPECT_EQ(Form->lblReturn->text(), QStringLiteral("Can return to school on"));
    EXPECT_TRUE(Form->grpSchoolLimitations->isVisibleTo(Form));
    EXPECT_FALSE(Form->grpWorkLimitations->isVisibleTo(Form));
    Form->cbxPhysEd->setFocus();
    // Both lists start at "None": two steps down reach "Limited" here, and one step reaches "May
    // go outside" in the other.
    QTest::keyClick(Form->cbxPhysEd, Qt::Key_Down);
    QTest::keyClick(Form->cbxPhysEd, Qt::Key_Down);
    Form->cbxRecess->setFocus();
    QTest::keyClick(Form->cbxRecess, Qt::Key_Down);
    // Without a return date the whole sentence is dropped, not just its date. That is why "return
    // to school on" is among the absent texts.
    QTest::mouseClick(Form->fdpReturn->ClearButton(), Qt::LeftButton);
    Text = Shown(Form);
    // The same window is previewed again, and the second record has to show the new page, the
    // cleared date and both choices.
    ASSERT_EQ(Noted.Sent.size(), 2);
    for (const char *Part : {"type=1", "return=none", "physed=Limited recess=May go outside"})
        EXPECT_TRUE(Noted.Sent[1].contains(QLatin1String(Part))) << Noted.Sent[1].toStdString();
    for (const char *Expected :
         {"School Excuse", "School Limitations", "Physical Education: Limited",
          "Recess: May go outside", "Bis Freitag schonen."})
        EXPECT_TRUE(Text.contains(QLatin1String(Expected))) << Expected << "\n"
                                                            << Text.toStdString();
    for (const char *Absent : {"Light work only.", "return to school on"})
        EXPECT_FALSE(Text.contains(QLatin1String(Absent))) << Absent;

    // Comments with a link print the link's words only.
    TMemoryStream Linked;
    // In rich text a link is a field with two parts: fldinst holds the target and fldrslt the
    // words to show. Only "bitte" may be printed, between "Ruhe" and "Ende".
    Linked.WriteBytes("{\\rtf1\\ansi Ruhe {\\field{\\*\\fldinst HYPERLINK "
                      "\"http://example.invalid/x\"}{\\fldrslt bitte}} Ende}");
    // Writing leaves the position at the end of the stream, so it is set back for the window to
    // read from the start.
    Linked.SetPosition(0);
    Form->Comments()->LoadFromStreams(&Linked, nullptr);
    Text = Shown(Form);
    EXPECT_TRUE(Text.contains(QStringLiteral("Ruhe bitte Ende"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QStringLiteral("example.invalid")));
    Form->Close();
}

// -- the server's own checks

TEST_F(FrontDeskExcuse, TheServerCapsCopiesChecksRightsAndReadsCommentsAsTextOnly) {
    // Calls the service directly, because the windows' own limits would not let most of these
    // values through.
    const TInterfacePtr<IReportsCoreSvc> Svc =
        CoReportsCoreSvc::Create(Admin->Message, Admin->Channel);
    // Returns the server's message, or an empty string if the call was accepted. Exceptions of
    // other kinds are not caught and fail the test.
    const auto Refused = [](const std::function<void()> &Call) {
        try {
            Call();
        } catch (const EROException &E) {
            return E.Message();
        }
        return QString();
    };
    // The values just outside the allowed range of 1 to 200, tried on the three reports that take
    // a number of copies.
    for (int Copies : {0, 201}) {
        TNewPatientFormReportOptions Form;
        Form.SetNumberOfCopies(Copies);
        // The other values are valid, so a refusal can only be about the copies.
        Form.SetNumberOfInsurances(2);
        Form.SetLineThickness(1);
        EXPECT_EQ(
            Refused([&] { Svc->NewPatientForm(&Form); }),
            QStringLiteral("The number of copies must be from 1 to 200, not %1.").arg(Copies));
        TSigninSheetOptions Sheet;
        Sheet.SetNumberOfCopies(Copies);
        Sheet.SetLineThickness(1);
        EXPECT_FALSE(Refused([&] { Svc->SigninSheet(&Sheet); }).isEmpty());
        TSigninSheetCutStyleOptions Cut;
        Cut.SetNumberOfCopies(Copies);
        Cut.SetLineThickness(1);
        EXPECT_FALSE(Refused([&] { Svc->SigninSheetCutStyle(&Cut); }).isEmpty());
    }
    // The other ranges of the windows hold at the server too.
    const struct {
        int Policies, Line;
        const char *Refusal;
    } Ranges[] = {
        {0, 1, "The insurance policy count must be from 1 to 3, not 0."},
        {4, 1, "The insurance policy count must be from 1 to 3, not 4."},
        {2, 6, "The line thickness must be from 1 to 5, not 6."},
    };
    for (const auto &R : Ranges) {
        TNewPatientFormReportOptions Form;
        Form.SetNumberOfCopies(1);
        Form.SetNumberOfInsurances(R.Policies);
        Form.SetLineThickness(R.Line);
        EXPECT_EQ(Refused([&] { Svc->NewPatientForm(&Form); }), QLatin1String(R.Refusal));
    }
    TSigninSheetCutStyleOptions Most;
    // The upper limits themselves are still allowed, both in one request.
    Most.SetNumberOfCopies(200);
    Most.SetLineThickness(5);
    EXPECT_FALSE(Svc->SigninSheetCutStyle(&Most).isEmpty());

    // The comments: too large, not rich text, or a picture and a link that print as nothing.
    TExcuseOptions Letter;
    Letter.SetPatientID(702);
    Letter.SetStartDate(QDateToDateTime(QDate(2026, 3, 2)));
    Letter.SetEndDate(QDateToDateTime(QDate(2026, 3, 2)));
    // One day before the start, so the first date check has to refuse the letter.
    Letter.SetEndDate(QDateToDateTime(QDate(2026, 3, 1)));
    EXPECT_EQ(Refused([&] { Svc->Excuse(&Letter); }),
              QStringLiteral("The \"from\" date is greater than the \"to\" date."));
    Letter.SetEndDate(QDateToDateTime(QDate(2026, 3, 2)));
    // The period is now valid, and the return date lies one day before its end.
    Letter.SetReturnDate(QDateToDateTime(QDate(2026, 3, 1)));
    EXPECT_EQ(Refused([&] { Svc->Excuse(&Letter); }),
              QStringLiteral("The \"return\" date is less than the \"to\" date."));
    // 0 means no return date. With the dates in order, the following calls get as far as the
    // comments.
    Letter.SetReturnDate(0);
    // The x's alone are 1048576 bytes, and the opening and closing rich text adds 8 more, so the
    // stream is just over the limit.
    Letter.GetComments()->WriteBytes(QByteArray("{\\rtf1 ") + QByteArray(1024 * 1024, 'x') + "}");
    EXPECT_EQ(Refused([&] { Svc->Excuse(&Letter); }),
              QStringLiteral("The comments of the excuse are larger than 1048576 bytes."));
    // A new stream replaces the large one. Writing into the old one would add to its contents.
    Letter.SetComments(new TROBinaryMemoryStream);
    Letter.GetComments()->WriteBytes("plain words");
    EXPECT_EQ(Refused([&] { Svc->Excuse(&Letter); }),
              QStringLiteral("The comments of the excuse are not rich text."));
    Letter.SetComments(new TROBinaryMemoryStream);
    // Valid rich text with a link and a picture. Neither is a reason to refuse the letter, so a
    // file ID must come back.
    Letter.GetComments()->WriteBytes(
        "{\\rtf1\\ansi Ruhe {\\field{\\*\\fldinst HYPERLINK \"http://example.invalid/x\"}"
        "{\\fldrslt bitte}} {\\pict\\pngblip 89504e47}Ende}");
    const QString FileID = Svc->Excuse(&Letter);
    EXPECT_FALSE(FileID.isEmpty());
    // The comments are valid now, so an unknown patient is the one thing left that can stop the
    // report.
    Letter.SetPatientID(999999);
    EXPECT_EQ(Refused([&] { Svc->Excuse(&Letter); }),
              QStringLiteral("There is no data for the report"));

    // A user without the reports' rights is refused each of them.
    LocalServerLogin::TSession FrontDesk(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    // The value 0 withdraws the three rights from the user's group. The two sign-in reports share
    // a single key.
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) VALUES (2, 'New Patient Form', 0), (2, 'Sign-In "
                        "Sheet', 0), (2, 'Work/School Excuse', 0)"));
    const TInterfacePtr<IReportsCoreSvc> Theirs =
        CoReportsCoreSvc::Create(FrontDesk.Message, FrontDesk.Channel);
    TNewPatientFormReportOptions Form;
    Form.SetNumberOfCopies(1);
    TSigninSheetOptions Sheet;
    TSigninSheetCutStyleOptions Cut;
    // The letter still names patient 999999. The answer must nevertheless be about the right,
    // which shows that rights are checked before any data is looked up. The excuse's caption is
    // written with spaces around the slash, its key without them.
    const std::pair<std::function<void()>, const char *> Calls[] = {
        {[&] { Theirs->NewPatientForm(&Form); }, "New Patient Form"},
        {[&] { Theirs->SigninSheet(&Sheet); }, "Sign-In Sheet"},
        {[&] { Theirs->SigninSheetCutStyle(&Cut); }, "Sign-In Sheet"},
        {[&] { Theirs->Excuse(&Letter); }, "Work / School Excuse"}};
    for (const auto &[Call, Caption] : Calls)
        EXPECT_EQ(
            Refused(Call),
            QStringLiteral("The report needs the permission \"%1\".").arg(QLatin1String(Caption)));
    // Takes the rows out again, since tests that run later use the same server.
    Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE GroupID = 2 AND PermissionKey IN "
                        "('New Patient Form', 'Sign-In Sheet', 'Work/School Excuse')"));
}

} // namespace
