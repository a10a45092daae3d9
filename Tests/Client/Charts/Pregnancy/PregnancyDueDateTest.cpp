// The pregnancy due date list against KVLocalServer with the demo practice, driven through its
// options window: every combination of the three exclusions, a range against all dates, one
// provider and one location, the exclusions kept for the practice, one window at a time, the
// "no data" answer, and the printed file read back with pdftotext.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "ReportOptionsTestSupport.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uPregnancyDueDateOptions.h"

#include "uPlugInIntfCharts.h"

#include "uPreviewFastReport.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaLocationFrame.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uPracticeSelectDataFrames.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTSelectDataFrame.h"

#include "RTL/DateTime.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr char DueDateItem[] = "DF2D9F12A02A4E0589D9A33888AB4B24";

// The demo's pregnancies with a due date, by due date: Linda's delivered and discharged one,
// Dana's delivered one, Elena's discharged one, the inactive walk-in's, Dana's and Linda's
// under way.
const char *const LindaDelivered = "06/18/2023";
const char *const DanaDelivered = "10/14/2024";
const char *const ElenaDischarged = "01/20/2027";
const char *const WalkInInactive = "02/10/2027";
const char *const DanaDue = "03/15/2027";
const char *const LindaDue = "05/02/2027";
const char *const AllDue[] = {LindaDelivered, DanaDelivered, ElenaDischarged,
                              WalkInInactive, DanaDue,       LindaDue};

class PregnancyDueDate : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({});
        Login().Values[QStringLiteral("PREGNANCYDUEDATE")] = 0x11;
    }
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        FreeReleased();
        TChartsSuite::TearDown();
    }
    static TfrmPregnancyDueDateOptions *Open() {
        ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                    QLatin1String(DueDateItem), QString());
        return Last<TfrmPregnancyDueDateOptions>();
    }
    static void Close(TForm *Form) {
        Form->Close();
        FreeReleased();
    }
    // On its box, where a click toggles it.
    static void SetCheck(QCheckBox *Box, bool Checked) {
        if (Box->isChecked() != Checked)
            QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
        EXPECT_EQ(Box->isChecked(), Checked) << Box->objectName().toStdString();
    }
    // Arrow keys on the lookup until it shows the row of the key (0: the all row).
    static void Choose(TReportCriteriaLookupFrame &Frame, TZOLTSelectDataFrame &Lookup, int Key) {
        QWidget *Combo = Lookup.cbxData;
        Combo->setFocus();
        const auto Shown = [&] {
            return Key == 0 ? Frame.IsAllSelected()
                            : !Frame.IsAllSelected() && Frame.SelectedIntegerKey() == Key;
        };
        for (int I = 0; I < 20 && !Shown(); ++I)
            QTest::keyClick(Combo, Qt::Key_Down);
        for (int I = 0; I < 20 && !Shown(); ++I)
            QTest::keyClick(Combo, Qt::Key_Up);
        EXPECT_TRUE(Shown()) << Key;
    }
    // The due dates the previewed list shows, in the order shown; the boxes the run showed.
    static QStringList Previewed(TfrmPregnancyDueDateOptions &Form, QStringList *Boxes = nullptr) {
        const QStringList Shown = AnsweredBoxes([&] { Click(Form.bbnPreview); });
        if (Boxes)
            *Boxes = Shown;
        auto *Preview = Last<TfrmPreviewFastReport>();
        if (!Preview)
            return {};
        const QString Text = Preview->FRPreview->Pages().PlainText();
        Close(Preview);
        return DueDatesIn(Text);
    }
    // After the headings: the criteria line above them may name a due date too.
    static QStringList DueDatesIn(const QString &Text) {
        QList<std::pair<qsizetype, QString>> Found;
        const qsizetype Rows = Text.indexOf(QStringLiteral("Due Date"), Text.indexOf(u'\n'));
        for (const char *Due : AllDue)
            if (const qsizetype At = Text.indexOf(QLatin1String(Due), std::max<qsizetype>(Rows, 0));
                At >= 0)
                Found.append({At, QLatin1String(Due)});
        std::sort(Found.begin(), Found.end());
        QStringList Dates;
        for (const auto &Date : Found)
            Dates << Date.second;
        return Dates;
    }
};

} // namespace

// Every combination of the three exclusions over all dates, soonest due first; then a range,
// one provider and one location with nothing excluded.
TEST_F(PregnancyDueDate, TheListHoldsThePregnanciesTheCriteriaLeave) {
    TfrmPregnancyDueDateOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), "Pregnancy Due Date List Options");
    Form->fraDates->All();
    const struct {
        bool Delivered, Inactive, Discharged;
        QStringList Listed;
    } Cases[] = {
        {false,
         false,
         false,
         {LindaDelivered, DanaDelivered, ElenaDischarged, WalkInInactive, DanaDue, LindaDue}},
        {true, false, false, {ElenaDischarged, WalkInInactive, DanaDue, LindaDue}},
        {false, true, false, {LindaDelivered, DanaDelivered, ElenaDischarged, DanaDue, LindaDue}},
        {false, false, true, {DanaDelivered, WalkInInactive, DanaDue, LindaDue}},
        {true, true, false, {ElenaDischarged, DanaDue, LindaDue}},
        {true, false, true, {WalkInInactive, DanaDue, LindaDue}},
        {false, true, true, {DanaDelivered, DanaDue, LindaDue}},
        {true, true, true, {DanaDue, LindaDue}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(testing::Message() << "delivered " << Case.Delivered << ", inactive "
                                        << Case.Inactive << ", discharged " << Case.Discharged);
        SetCheck(Form->chkExcludeActual, Case.Delivered);
        SetCheck(Form->chkExcludeInactive, Case.Inactive);
        SetCheck(Form->chkExcludeDischarged, Case.Discharged);
        EXPECT_EQ(Previewed(*Form), Case.Listed);
    }

    // Nothing excluded: early 2027, then provider 1, then location 2.
    SetCheck(Form->chkExcludeActual, false);
    SetCheck(Form->chkExcludeInactive, false);
    SetCheck(Form->chkExcludeDischarged, false);
    Form->fraDates->Values()->SetStartDate(QDateToDateTime(QDate(2027, 1, 1)));
    Form->fraDates->Values()->SetEndDate(QDateToDateTime(QDate(2027, 2, 10)));
    EXPECT_EQ(Previewed(*Form), QStringList({ElenaDischarged, WalkInInactive}))
        << "both days of the range count";
    Form->fraDates->All();
    Choose(*Form->fraDoctor, *Form->fraDoctor->DoctorSelectDataFrame, 1);
    EXPECT_EQ(Previewed(*Form), QStringList({WalkInInactive, LindaDue}));
    Choose(*Form->fraDoctor, *Form->fraDoctor->DoctorSelectDataFrame, 0);
    Choose(*Form->fraLocation, *Form->fraLocation->LocationSelectDataFrame, 2);
    EXPECT_EQ(Previewed(*Form), QStringList({LindaDue}));

    // Nothing in the range: the framework's message, and no preview.
    Choose(*Form->fraLocation, *Form->fraLocation->LocationSelectDataFrame, 0);
    Form->fraDates->Values()->SetStartDate(QDateToDateTime(QDate(2030, 1, 1)));
    Form->fraDates->Values()->SetEndDate(QDateToDateTime(QDate(2030, 12, 31)));
    QStringList Boxes;
    EXPECT_EQ(Previewed(*Form, &Boxes), QStringList());
    EXPECT_EQ(Boxes, QStringList({"There was no data for the report with the selected criteria."}));
    EXPECT_TRUE(Form->isVisible()) << "the window stays for other criteria";
}

// First use ticks all three; the states left are the practice's, offered to the next user too.
// A second run of the item brings the open window forward.
TEST_F(PregnancyDueDate, TheExclusionsAreKeptForEveryUserAndOneWindowServes) {
    TfrmPregnancyDueDateOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    EXPECT_TRUE(Form->chkExcludeActual->isChecked());
    EXPECT_TRUE(Form->chkExcludeInactive->isChecked());
    EXPECT_TRUE(Form->chkExcludeDischarged->isChecked());
    EXPECT_EQ(WindowTextFaults(*Form), QStringList());
    QDir().mkpath(QStringLiteral("pregnancy"));
    Form->grab().save(QStringLiteral("pregnancy/TfrmPregnancyDueDateOptions.png"));
    EXPECT_EQ(Open(), Form);
    int Windows = 0;
    for (const QPointer<TForm> &Other : Screen().FormList())
        Windows += qobject_cast<TfrmPregnancyDueDateOptions *>(Other.data()) != nullptr;
    EXPECT_EQ(Windows, 1);

    SetCheck(Form->chkExcludeInactive, false);
    Close(Form);
    Login().UserID = 2;
    Form = Open();
    ASSERT_NE(Form, nullptr);
    EXPECT_TRUE(Form->chkExcludeActual->isChecked());
    EXPECT_FALSE(Form->chkExcludeInactive->isChecked());
    EXPECT_TRUE(Form->chkExcludeDischarged->isChecked());
    SetCheck(Form->chkExcludeInactive, true);
    Close(Form);
    Login().UserID = 1;
}

// The printed list as a PDF: the patients under way in due-date order, with the criteria.
TEST_F(PregnancyDueDate, ThePrintedFileListsThePatientsByDueDate) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TfrmPregnancyDueDateOptions *Form = Open();
    ASSERT_NE(Form, nullptr);
    Form->fraDates->All();
    SetCheck(Form->chkExcludeActual, true);
    SetCheck(Form->chkExcludeInactive, false);
    SetCheck(Form->chkExcludeDischarged, false);
    TReportCapture Capture;
    Click(Form->bbnPrint);
    ASSERT_EQ(Capture.Printer.Files().size(), 1);
    const QString Pdf = ReportPdfTexts(Capture.Printer.Files().first()).join(u'\n');
    for (const char *Expected : {"Pregnancy Due Date List", "All Dates", "Due Date", "Patient"})
        EXPECT_TRUE(Pdf.contains(QLatin1String(Expected))) << Expected << Pdf.toStdString();
    const QStringList Patients = {"Alvarez, Elena", "Walk-In, Unnamed", "Okafor, Dana",
                                  "Chen, Linda"};
    qsizetype Before = -1;
    for (const QString &Patient : Patients) {
        const qsizetype At = Pdf.indexOf(Patient);
        EXPECT_GT(At, Before) << Patient.toStdString() << "\n" << Pdf.toStdString();
        Before = At;
    }
    EXPECT_EQ(DueDatesIn(Pdf), QStringList({ElenaDischarged, WalkInInactive, DanaDue, LindaDue}));
}
