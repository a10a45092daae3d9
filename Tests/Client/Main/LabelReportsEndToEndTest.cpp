// The folder, mailing and return-address labels and the license and insurance card report
// against KVLocalServer: start positions, copies and skipped people on the finished pages, the
// sheets against the label templates of glabels-data, the options windows as a user drives them
// and the current insurance's cards.

#include "uMainReports.h"
#include "uDataMining.h"
#include "uPatientLabels.h"
#include "uPatientLicenseAndInsuranceCard.h"

#include "InsuranceTestSuite.h"
#include "MainTestMessageBoxes.h"
#include "ReportOptionsTestSupport.h"
#include "KeyTyping.h"
#include "LabelTemplates.h"
#include "QStringPrinting.h"
#include "ReportCapture.h"
#include "TestImages.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uFramePatientMultiSelect.h"
#include "uPatientManager.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPrinterOptions.h"

#include "KelButton.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A text item of the finished pages: page, top left corner in inches, text, size in points.
struct TPlaced {
    // Counts from 0, so items of the first sheet have Page 0.
    int Page;
    // The corner of the text item, not of its label. The tests add the item's inset within the
    // label to Position(), or subtract it again to get the label's corner.
    QPointF At;
    QString Text;
    double Points;
};

// Walks the pages in order and keeps the items in the order the document holds them, so callers
// can use indexes such as Names[0] for the first label printed. The document counts in thousandths
// of an inch and hundredths of a point: Left 583 becomes 0.583 inches and Size 800 becomes 8
// points.
QList<TPlaced> Placed(const TRptDocument &Doc, const std::function<bool(const QString &)> &Take) {
    QList<TPlaced> Result;
    for (int P = 0; P < Doc.Pages.size(); ++P)
        for (const TRptItem &Item : Doc.Pages[P].Items)
            if (Item.Kind == TRptItemKind::Text && Take(Item.Text))
                Result.append({P, QPointF(Item.Left / 1000.0, Item.Top / 1000.0), Item.Text,
                               Item.Font.Size / 100.0});
    return Result;
}

// Matches by prefix, not by the whole text, so "ID" would also find an item beginning with these
// letters. Counts made with it rest on no other text of the report starting the same way.
QList<TPlaced> Placed(const TRptDocument &Doc, const QString &Prefix) {
    return Placed(Doc, [&](const QString &Text) { return Text.startsWith(Prefix); });
}

// The corner of the k-th position (from 0) of a sheet filled column by column.
QPointF Position(const TLabelSheet &Sheet, int K) {
    // What is left of a page 8.5 inches wide after both side margins and the gaps between columns,
    // shared equally by the columns.
    const double Width =
        (8.5 - 2 * Sheet.SideMargin - (Sheet.Columns - 1) * Sheet.ColumnGap) / Sheet.Columns;
    // K may run past one sheet and then starts again at the first position; the caller has to
    // check the page itself. On a sheet of 2 columns and 15 rows, K = 17 gives column 17 / 15 = 1
    // and row 17 % 15 = 2, both from 0: the third label of the second column.
    const int Index = K % (Sheet.Columns * Sheet.Rows);
    return {Sheet.SideMargin + (Index / Sheet.Rows) * (Width + Sheet.ColumnGap),
            0.5 + (Index % Sheet.Rows) * Sheet.LabelHeight};
}

// Fixture for the report windows without their options windows. A test creates a report, fills its
// table with Fill() or opens its datasets, sets FOptions directly and has Pages() turn it into a
// finished document, which Placed() then searches. People with IDs from 8000 up belong to these
// tests; three of them are set up anew before each test.
class LabelReports : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        for (const char *Key : {"Patient Folder Labels", "Patient / Non-Patient Mailing Labels",
                                "Return Address Labels", "License and Insurance Card"})
            Login().Values[QLatin1String(Key)] = 0xF;
        // The application's setting as the program registers it: numbers are patient IDs.
        TZOLTDataList *Application = Login().LookUpConfig(QStringLiteral("Application"));
        if (!Application)
            Application = Login().AddConfig(QStringLiteral("Application"));
        // Added only where it is missing; a value that is already registered stays as it is.
        if (!Application->LookUp(QStringLiteral("UseChartNumber")))
            Application->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        // Leftovers of an earlier test would collide with the fixed IDs below. The link rows in
        // PatInsLi go before the policies and periods they point to, and people go after their
        // cards, phones and addresses. The last statement drops the saved settings of the label
        // windows, so that a window opens with its defaults; the pattern doesn't match the card
        // window's class name.
        for (const char *Sql : {"DELETE FROM PATCARDS WHERE PatientID >= 8000",
                                "DELETE FROM PatInsLi WHERE PatientInsuranceHistoryID >= 8000",
                                "DELETE FROM PatIns WHERE PatientInsuranceID >= 8000",
                                "DELETE FROM PatInsHi WHERE PatientInsuranceHistoryID >= 8000",
                                "DELETE FROM InsComp WHERE INSURANCEID >= 8000",
                                "DELETE FROM PatFone WHERE PatientID >= 8000",
                                "DELETE FROM PatAddr WHERE PatientID >= 8000",
                                "DELETE FROM Patients WHERE PatientID >= 8000",
                                "DELETE FROM ConfigStore WHERE ConfigName LIKE '%LabelsOptions'"})
            Exec(QLatin1String(Sql));
        // Zoë has a second street line, Bob none, Nina no mailing address.
        Person(8001, "Zoë", "Ångström", "12 Elm Street", "Apt 4", "5555550123");
        // Without a phone as well, so a folder label that prints the phone can be tested on
        // somebody who has none.
        Person(8002, "Bob", "Able", "9 Oak Road", "", "");
        Person(8003, "Nina", "Nowhere", "", "", "");
        // Made after the data is in place and dropped before the base class tears down, so it
        // lives only while the test can print or preview.
        Capture = std::make_unique<TReportCapture>();
    }
    void TearDown() override {
        Capture.reset();
        TInsuranceTestSuite::TearDown();
    }

    // Adds a person and, for a street or phone that is not empty, the row for it. The arguments
    // must not be null, since their first character is read; an empty string means "none". Names
    // are read as UTF-8 but streets and phones as Latin-1, so keep the latter two to plain ASCII.
    static void Person(int ID, const char *First, const char *Last, const char *Street,
                       const char *Street2, const char *Phone) {
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, ChartNumber, FirstName, LastName, "
                            "Sex, BirthDate) VALUES (%1, 'C%1', '%2', '%3', 'F', %4)")
                 .arg(ID)
                 .arg(QString::fromUtf8(First), QString::fromUtf8(Last))
                 .arg(QDateToDateTime(QDate(1980, 5, 17)).Value()));
        // The address takes the person's ID as its own key, and the person is then pointed to it
        // through MailingAddressID. With no street both steps are left out and the person has no
        // mailing address at all, which is what the skipping of Nina depends on.
        if (*Street) {
            Exec(
                QStringLiteral("INSERT INTO PatAddr (PatientAddressID, PatientID, Street, Street2, "
                               "City, State, Zipcode) VALUES (%1, %1, '%2', '%3', "
                               "'Springfield', 'IL', '62704')")
                    .arg(ID)
                    .arg(QLatin1String(Street), QLatin1String(Street2)));
            Exec(QStringLiteral("UPDATE Patients SET MailingAddressID = %1 WHERE PatientID = %1")
                     .arg(ID));
        }
        // Same pattern as the address: the row alone isn't enough, MainPhoneID has to name it too.
        if (*Phone) {
            Exec(
                QStringLiteral("INSERT INTO PatFone (PatientPhoneNumberID, PatientID, PhoneNumber, "
                               "PhoneType) VALUES (%1, %1, '%2', 'Home')")
                    .arg(ID)
                    .arg(QLatin1String(Phone)));
            Exec(QStringLiteral("UPDATE Patients SET MainPhoneID = %1 WHERE PatientID = %1")
                     .arg(ID));
        }
    }

    // A person label report's table: the people in this order.
    static void Fill(TMemDataSet *Table,
                     std::initializer_list<std::pair<int, const char *>> People) {
        // Values go in by position, so the table's first two columns must be the ID and the name.
        // The name is taken as given: folder labels are filled with "Last, First", mailing labels
        // with "First Last".
        for (const auto &[ID, Name] : People)
            Table->AppendRecord({Variant(ID), Variant(QString::fromUtf8(Name))});
    }
    // Prepares the report, takes the finished document and deletes the report. The pointer is dead
    // afterwards, so anything a test wants from the report itself, such as a band's height, has to
    // be read before the call.
    template <class T> static TRptDocument Pages(T *Report) {
        Report->qrpReport->Prepare();
        TRptDocument Doc = Report->qrpReport->QRPrinter();
        delete Report;
        return Doc;
    }

    std::unique_ptr<TReportCapture> Capture;
};

// ---- the report windows

TEST_F(LabelReports, FolderLabelsLeaveTheLabelsBeforeTheStartBlankAndRepeatEachPersonInOrder) {
    auto *Report = TfrmZOLTForm::Create<TfrmPatientFolderLabels>(&Application());
    // Deliberately not in ID order, so that the order on the pages shows whether SortReport() did
    // its work.
    Fill(Report->cdsReport, {{8002, "Able, Bob"}, {8001, "Ångström, Zoë"}});
    // Column 2, row 3 on 15 rows leaves (2 - 1) * 15 + (3 - 1) = 17 labels blank.
    Report->FOptions->StartCol = 2;
    Report->FOptions->StartRow = 3;
    Report->FOptions->NumberPerPatient = 3;
    Report->FOptions->PrintPhoneNumber = false;
    // Sorts the rows already in the table, so it has to come after Fill() and after the options it
    // reads are set.
    Report->SortReport();
    const TRptDocument Doc = Pages(Report);
    // The comma followed by a space picks out the names. The count of 6, two people three times,
    // also shows that no other text on the labels matches.
    const QList<TPlaced> Names = Placed(Doc, [](const QString &T) { return T.contains(u", "); });
    ASSERT_EQ(Names.size(), 6);
    const TLabelSheet &Sheet = FolderLabelSheet();
    for (int I = 0; I < 6; ++I) {
        // Sorted by ID: Zoë (8001) first; 17 blank labels before her.
        EXPECT_EQ(Names[I].Text,
                  I < 3 ? QStringLiteral("Ångström, Zoë") : QStringLiteral("Able, Bob"))
            << I;
        const QPointF Corner = Position(Sheet, 17 + I);
        // The name sits 0.583 inches right of the label's corner and a third of an inch below it.
        // The tolerance is two of the document's thousandths, enough for a value like 1/3 that has
        // no exact form there.
        EXPECT_NEAR(Names[I].At.x(), Corner.x() + 0.583, 0.002) << I;
        EXPECT_NEAR(Names[I].At.y(), Corner.y() + 1.0 / 3, 0.002) << I;
        EXPECT_EQ(Names[I].Points, 10);
    }
    // The first line: ID and birth date; no phone unless chosen.
    const QList<TPlaced> First = Placed(Doc, [](const QString &T) {
        return T == u"ID" || T == u"8001" || T == u"DOB" || T == u"05/17/1980";
    });
    ASSERT_GE(First.size(), 4);
    QStringList Texts;
    for (const TPlaced &Item : First.mid(0, 4))
        Texts << Item.Text;
    EXPECT_EQ(Texts, QStringList({"ID", "8001", "DOB", "05/17/1980"}));
    EXPECT_EQ(Placed(Doc, QStringLiteral("8001")).size(), 3);
    EXPECT_EQ(Placed(Doc, QStringLiteral("8002")).size(), 3);
    // Both people have a birth date, so its caption is on all six labels, while an ID is on the
    // three of its owner.
    EXPECT_EQ(Placed(Doc, QStringLiteral("DOB")).size(), 6);
    EXPECT_TRUE(Placed(Doc, QStringLiteral("Phone")).isEmpty());
    const QPointF Corner = Position(Sheet, 17);
    EXPECT_NEAR(First[1].At.x(), Corner.x() + 0.25, 0.002);
    EXPECT_NEAR(First[1].At.y(), Corner.y() + 1.0 / 6, 0.002);
    EXPECT_NEAR(First[3].At.x(), Corner.x() + 1.167, 0.002);
    EXPECT_EQ(First[3].Points, 8);
}

TEST_F(LabelReports, FolderLabelsSortedByNameAndWithThePhone) {
    auto *Report = TfrmZOLTForm::Create<TfrmPatientFolderLabels>(&Application());
    // No row of Patients has the ID 8999, neither from SetUp() nor left over, as SetUp() deletes
    // from 8000 up. The report meets an ID it can't look up.
    Fill(Report->cdsReport, {{8001, "Ångström, Zoë"},
                             {8003, "Nowhere, Nina"},
                             {8999, "Gone, Gail"},
                             {8002, "Able, Bob"}});
    // The order by ID would be Zoë, Bob, Nina, Gail; by name it differs from that and from the
    // order of filling. Ångström is expected after Nowhere: Å comes after the plain letters and
    // isn't sorted as an A.
    Report->FOptions->SortBy = TPatientFolderLabelSort::pflsPatientName;
    Report->FOptions->PrintPatientID = false;
    Report->SortReport();
    const TRptDocument Doc = Pages(Report);
    QStringList Names;
    for (const TPlaced &Item : Placed(Doc, [](const QString &T) { return T.contains(u", "); }))
        Names << Item.Text;
    // Gail (8999) was deleted since she was chosen: her label has the name alone.
    EXPECT_EQ(Names, QStringList({"Able, Bob", "Gone, Gail", "Nowhere, Nina", "Ångström, Zoë"}));
    EXPECT_TRUE(Placed(Doc, QStringLiteral("ID")).isEmpty());
    // Four labels, four captions, though only Zoë has a number: the caption doesn't hang on there
    // being a phone. The birth date comes from the person's row, so only three labels have it.
    EXPECT_EQ(Placed(Doc, QStringLiteral("Phone")).size(), 4);
    EXPECT_EQ(Placed(Doc, QStringLiteral("05/17/1980")).size(), 3);
    const QString Text = Doc.PlainText();
    // Looks for a run of digits within the number and not for the whole of it, so the check holds
    // however the number is punctuated.
    EXPECT_TRUE(Text.contains(QStringLiteral("555"))) << Text.toStdString();
}

TEST_F(LabelReports, MailingLabelsSkipAPersonWithoutAddressAndMoveTheCityLineUp) {
    auto *Report = new TfrmPatientMailingLabels(&Application());
    // Nina comes first on purpose. If a skipped person still used up a label, Zoë would be one
    // position further on.
    Fill(Report->cdsReport, {{8003, "Nina Nowhere"}, {8001, "Zoë Ångström"}, {8002, "Bob Able"}});
    Report->FOptions->StartCol = 1;
    // Beyond the 10 rows of a column: (1 - 1) * 10 + (11 - 1) = 10 blank labels, the same place as
    // column 2, row 1.
    Report->FOptions->StartRow = 11;
    const TRptDocument Doc = Pages(Report);
    const TLabelSheet &Sheet = MailingLabelSheet();
    const QList<TPlaced> Names = Placed(Doc, [](const QString &T) {
        return T == u"Nina Nowhere" || T == u"Zoë Ångström" || T == u"Bob Able";
    });
    ASSERT_EQ(Names.size(), 2) << "Nina has no address";
    // Row 11 of column 1 is the top of column 2; Bob follows Zoë with no gap for Nina.
    for (int I = 0; I < 2; ++I) {
        const QPointF Corner = Position(Sheet, 10 + I);
        EXPECT_NEAR(Names[I].At.x(), Corner.x() + 1.0 / 12, 0.002) << I;
        EXPECT_NEAR(Names[I].At.y(), Corner.y() + 1.0 / 12, 0.002) << I;
    }
    EXPECT_EQ(Names[0].Text, QStringLiteral("Zoë Ångström"));
    const QList<TPlaced> Cities = Placed(Doc, QStringLiteral("Springfield, IL 62704"));
    ASSERT_EQ(Cities.size(), 2);
    // Measured from the name, which sits 1/12 inch below the label's top: the city line is 0.583
    // inches down with a second street line and 0.417 without. The difference is the one line that
    // Bob lacks.
    EXPECT_NEAR(Cities[0].At.y() - Names[0].At.y(), 0.583 - 1.0 / 12, 0.002);
    EXPECT_NEAR(Cities[1].At.y() - Names[1].At.y(), 0.417 - 1.0 / 12, 0.002) << "moved up";
    // Zoë's second street line, once; Bob's empty one leaves nothing with this text.
    EXPECT_EQ(Placed(Doc, QStringLiteral("Apt 4")).size(), 1);
}

TEST_F(LabelReports, AHundredReturnAddressesFromTheLastPositionPutOneOnTheFirstSheet) {
    auto *Report = TfrmZOLTForm::Create<TfrmReturnAddressLabels>(&Application());
    // With 4 columns of 20 rows the last position is 3 * 20 + 19 = 79, counted from 0. So 1 label
    // goes on the first sheet, 80 on the second and 19 on the third.
    Report->FOptions->Count = 100;
    Report->FOptions->StartCol = 4;
    Report->FOptions->StartRow = 20;
    Report->OpenDatasets();
    const TRptDocument Doc = Pages(Report);
    const QList<TPlaced> Names = Placed(Doc, QStringLiteral("Springfield Family Practice"));
    // Must hold before Names[0] is read below.
    ASSERT_EQ(Names.size(), 100);
    ASSERT_EQ(Doc.Pages.size(), 3);
    EXPECT_EQ(
        std::count_if(Names.begin(), Names.end(), [](const TPlaced &P) { return P.Page == 0; }), 1);
    const QPointF Last = Position(ReturnAddressLabelSheet(), 79);
    EXPECT_NEAR(Names[0].At.x(), Last.x() + 1.0 / 24, 0.002);
    EXPECT_NEAR(Names[0].At.y(), Last.y() + 1.0 / 24, 0.002);
    EXPECT_EQ(Names[0].Points, 6) << "small";
    // Name, street and the masked zip code; no empty second street line.
    QStringList Lines;
    // With a single label on the first page, its texts can be compared as a complete list, which
    // also shows that nothing else is printed there. Empty items are left out of the comparison.
    for (const TRptItem &Item : Doc.Pages[0].Items)
        if (Item.Kind == TRptItemKind::Text && !Item.Text.isEmpty())
            Lines << Item.Text;
    EXPECT_EQ(Lines, QStringList({"Springfield Family Practice", "100 Main Street",
                                  "Springfield, IL 62701-0400"}));
}

TEST_F(LabelReports, TheThreeSheetsMatchTheirLabelTemplates) {
    // The templates come from an installed package, not from the tests, so a machine without them
    // skips this test instead of failing it.
    if (!QFile::exists(LabelTemplatesFile()))
        GTEST_SKIP() << "glabels-data is not installed (scripts/setup installs it): "
                     << LabelTemplatesFile().toStdString();
    // Generous compared with the 0.002 of the other tests: those check our own layout, this one a
    // sheet described by somebody else.
    const double Tolerance = 1.0 / 16;
    struct TCase {
        const char *Part;
        const TLabelSheet *Sheet;
        // Names as found on the pages, one for each label, in the order of printing.
        QList<TPlaced> Labels;
        // The name's place within its label, as the tests above expect it. Taking it off At gives
        // the corner of the label.
        QPointF Offset;
    };
    auto *Folder = TfrmZOLTForm::Create<TfrmPatientFolderLabels>(&Application());
    Fill(Folder->cdsReport, {{8002, "Able, Bob"}});
    // One person repeated to fill exactly one sheet: 2 * 15 folder labels, 3 * 10 mailing labels
    // and, further down, 80 return addresses. One more would start a second page and fail the
    // check of Label.Page.
    Folder->FOptions->NumberPerPatient = 30;
    auto *Mailing = new TfrmPatientMailingLabels(&Application());
    Fill(Mailing->cdsReport, {{8002, "Bob Able"}});
    Mailing->FOptions->NumberPerPatient = 30;
    auto *Return = TfrmZOLTForm::Create<TfrmReturnAddressLabels>(&Application());
    Return->FOptions->Count = 80;
    Return->OpenDatasets();
    // Read here because Pages(), called while Cases is being filled, deletes the three reports.
    // The order of the heights must match the order of Cases, as both are indexed with C.
    const double Band[] = {Folder->bndDetail->Height, Mailing->bndDetail->Height,
                           Return->bndDetail->Height};
    TCase Cases[] = {{"5366",
                      &FolderLabelSheet(),
                      Placed(Pages(Folder), QStringLiteral("Able, Bob")),
                      {0.583, 1.0 / 3}},
                     {"5160",
                      &MailingLabelSheet(),
                      Placed(Pages(Mailing), QStringLiteral("Bob Able")),
                      {1.0 / 12, 1.0 / 12}},
                     {"5167",
                      &ReturnAddressLabelSheet(),
                      Placed(Pages(Return), QStringLiteral("Springfield Family")),
                      {1.0 / 24, 1.0 / 24}}};
    for (int C = 0; C < 3; ++C) {
        const TCase &Case = Cases[C];
        const TTemplate T = LabelTemplate(QLatin1String(Case.Part));
        // Stops before the divisions by T.NY below, which need a template that was found.
        ASSERT_GT(T.NX, 0) << "glabels-data has no template " << Case.Part;
        const TLabelSheet &S = *Case.Sheet;
        ASSERT_EQ(Case.Labels.size(), T.NX * T.NY) << Case.Part;
        // The same formula as in Position(); labels have no width of their own in the sheet's
        // data, it follows from the margins and gaps.
        const double Width = (8.5 - 2 * S.SideMargin - (S.Columns - 1) * S.ColumnGap) / S.Columns;
        EXPECT_LE(std::abs(Width - T.Width), Tolerance) << Case.Part;
        EXPECT_LE(std::abs(Band[C] - T.Height), Tolerance) << Case.Part;
        for (int K = 0; K < Case.Labels.size(); ++K) {
            const TPlaced &Label = Case.Labels[K];
            EXPECT_EQ(Label.Page, 0) << Case.Part << ' ' << K;
            const QPointF Ours = Label.At - Case.Offset;
            // Column by column like Position(): with 10 rows, K = 12 is column 1, row 2, both from
            // 0. Rows and columns come from the template, so a sheet filled in another order would
            // miss.
            const QPointF Theirs(T.X0 + (K / T.NY) * T.DX, T.Y0 + (K % T.NY) * T.DY);
            // Compares the centres and not the corners. Where our label is a little wider or
            // narrower than the template's, half the difference lies on either side and the print
            // is still centred on the label.
            EXPECT_LE(std::abs(Ours.x() + Width / 2 - Theirs.x() - T.Width / 2), Tolerance)
                << Case.Part << ' ' << K;
            EXPECT_LE(std::abs(Ours.y() + Band[C] / 2 - Theirs.y() - T.Height / 2), Tolerance)
                << Case.Part << ' ' << K;
        }
    }
}

// ---- the options windows

class LabelOptions : public LabelReports {
protected:
    // Creates the window through its registered class, as the program would, and runs it. A
    // patient has to be applied before Execute(). The return address item has no ApplyPatient, so
    // call it for that window without a patient.
    template <class T> T *Open(int PatientID = 0) {
        auto *Form = static_cast<T *>(TfrmZOLTReportOptions::ClassOf<T>().Create());
        if (PatientID > 0)
            MainReportOptions(ItemOf<T>())->ApplyPatient(Form, PatientID, QString());
        Form->Execute(nullptr);
        // Widgets get the keyboard focus only in the active window, and Type() and the key clicks
        // of the tests depend on it.
        QApplication::setActiveWindow(Form->window());
        return Form;
    }
    // The ID under which the program knows the window's menu item. The last branch takes whatever
    // type is left, so a new options class needs a branch of its own or it would get the card
    // window's ID.
    template <class T> static QString ItemOf() {
        if constexpr (std::is_same_v<T, TfrmPatientFolderLabelsOptions>)
            return QStringLiteral("BBF1CBBA1FA1496D9262304F97D9B3CF");
        else if constexpr (std::is_same_v<T, TfrmPatientMailingLabelsOptions>)
            return QStringLiteral("B8E8B40901114AC28E413F3D23CE9470");
        else if constexpr (std::is_same_v<T, TfrmReturnAddressLabelsOptions>)
            return QStringLiteral("453DB154FD2A44C4B9EC22623EB815F1");
        else
            return QStringLiteral("A301B9A3868C4915B3A596F7CCB2F413");
    }
    // The spin box set as a user would: select all, type the digits, Tab.
    static void Type(QSpinBox *Spin, const QString &Digits) {
        Spin->setFocus();
        QTest::keyClick(Spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Spin, Digits);
        // Leaving the box makes it take over the typed text as its value, so a click on a button
        // afterwards works with the new number.
        QTest::keyClick(Spin, Qt::Key_Tab);
    }
    // Count is the total since the test began, not the number of new previews: after a first
    // preview, wait for 2. A surplus preview doesn't match either.
    bool WaitForPreviews(int Count) {
        return WaitFor([&] { return Capture->Previews.size() == Count; });
    }
};

TEST_F(LabelOptions, TheProgramsLabelAndCardItemsOpenTheirWindows) {
    const std::pair<QString, const char *> Cases[] = {
        {ItemOf<TfrmPatientFolderLabelsOptions>(), "TfrmPatientFolderLabelsOptions"},
        {ItemOf<TfrmPatientMailingLabelsOptions>(), "TfrmPatientMailingLabelsOptions"},
        {ItemOf<TfrmReturnAddressLabelsOptions>(), "TfrmReturnAddressLabelsOptions"},
        {ItemOf<TfrmPatientLicenseAndInsuranceCardOptions>(),
         "TfrmPatientLicenseAndInsuranceCardOptions"}};
    for (const auto &[ID, Class] : Cases) {
        const TMainReportOptions *Options = MainReportOptions(ID);
        ASSERT_NE(Options, nullptr) << Class;
        EXPECT_EQ(Options->Class.ClassName, QLatin1String(Class));
        // Three of the four items can be opened for a patient. Return addresses are the office's
        // own, so a patient means nothing there.
        EXPECT_EQ(bool(Options->ApplyPatient), ID != ItemOf<TfrmReturnAddressLabelsOptions>());
    }
}

TEST_F(LabelOptions, APatientContextFillsANewWindowAndOnlyBringsAnOpenOneForward) {
    // Goes the way of a plug-in item: the factory for the ID makes an object, which is asked for
    // its execute interface and given the context as text. An ASSERT inside a lambda leaves only
    // the lambda, so the tests after it check the windows again.
    const auto Run = [](const QString &ID, const QString &Custom) {
        TInterfacePtr<IZOLTPlugInItemExecuteIntf> Execute;
        ASSERT_TRUE(Supports(MainReportFactory(ID, QStringLiteral("Labels"))(), Execute));
        Execute->Execute(Custom);
    };
    // Hides the fixture's Open() within this test. Lists the options windows on screen and passes
    // over those already closed but not yet freed, which would spoil the counts.
    const auto Open = [] {
        QList<TfrmZOLTReportOptions *> Found;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Window = dynamic_cast<TfrmZOLTReportOptions *>(Form.data());
                Window && !Window->Releasing())
                Found << Window;
        return Found;
    };
    // Moves the list's own cursor and leaves it at the end.
    const auto People = [](TfrmPersonLabelsOptions *Form) {
        QStringList IDs;
        TDataSet *List = Form->fraPatientMultiSelect->memList;
        for (List->First(); !List->Eof(); List->Next())
            IDs << List->FieldByName(QStringLiteral("PatientID"))->AsString();
        return IDs;
    };
    Run(ItemOf<TfrmPatientMailingLabelsOptions>(), QStringLiteral("PATIENTID=8001"));
    ASSERT_EQ(Open().size(), 1);
    auto *Mailing = dynamic_cast<TfrmPatientMailingLabelsOptions *>(Open()[0]);
    ASSERT_NE(Mailing, nullptr);
    EXPECT_EQ(People(Mailing), QStringList{"8001"});
    // Same item, other patient: still one window, and its list isn't touched. Otherwise a choice
    // the user is working on would be replaced.
    Run(ItemOf<TfrmPatientMailingLabelsOptions>(), QStringLiteral("PATIENTID=8002"));
    EXPECT_EQ(Open().size(), 1);
    EXPECT_EQ(People(Mailing), QStringList{"8001"}) << "the open window keeps its own";

    // None of the three is open yet, so each opens its own window; with the mailing labels that
    // makes four. A context that can't be used, a word in place of a number or a patient for
    // return addresses, doesn't stop the window from opening.
    Run(ItemOf<TfrmPatientFolderLabelsOptions>(), QStringLiteral("PATIENTID=abc"));
    Run(ItemOf<TfrmReturnAddressLabelsOptions>(), QStringLiteral("PATIENTID=8001"));
    Run(ItemOf<TfrmPatientLicenseAndInsuranceCardOptions>(), QStringLiteral("PATIENTID=8002"));
    ASSERT_EQ(Open().size(), 4);
    // Open() is called once for the loop, so closing windows on the way doesn't change the list it
    // runs over.
    for (TfrmZOLTReportOptions *Form : Open()) {
        if (auto *Folder = dynamic_cast<TfrmPatientFolderLabelsOptions *>(Form))
            EXPECT_TRUE(People(Folder).isEmpty()) << "not a number: no patient";
        if (auto *Cards = dynamic_cast<TfrmPatientLicenseAndInsuranceCardOptions *>(Form))
            EXPECT_EQ(Cards->PatientID(), 8002);
        Form->Close();
    }
    FreeReleased();
}

TEST_F(LabelOptions, DataMiningsPrintLabelsOpensMailingLabelsForTheRunsPatients) {
    // A hook that the program has to fill in; if it were empty, calling it would fail, hence the
    // check first.
    const TDataMiningPrintLabelsProc &Print = DataMiningPrintLabels();
    ASSERT_TRUE(Print) << "the program gives data mining its mailing labels";
    Print({8002, 8001}, nullptr);
    TfrmPatientMailingLabelsOptions *Form = nullptr;
    for (const QPointer<TForm> &Open : Screen().FormList())
        if (auto *Window = dynamic_cast<TfrmPatientMailingLabelsOptions *>(Open.data());
            Window && !Window->Releasing())
            Form = Window;
    ASSERT_NE(Form, nullptr);
    QStringList IDs;
    TDataSet *List = Form->fraPatientMultiSelect->memList;
    for (List->First(); !List->Eof(); List->Next())
        IDs << List->FieldByName(QStringLiteral("PatientID"))->AsString();
    // Only who is in the list matters here, not in which order. Sorting as text is enough for IDs
    // of equal length.
    IDs.sort();
    EXPECT_EQ(IDs, QStringList({"8001", "8002"}));
    Form->Close();
    FreeReleased();
}

TEST_F(LabelOptions, FolderLabelsPreviewThroughTheWindowAndKeepTheirSettingsForEveryone) {
    auto *Form = Open<TfrmPatientFolderLabelsOptions>();
    EXPECT_EQ(Form->Caption(), QStringLiteral("Patient Folder Label Options"));
    EXPECT_EQ(Form->HelpContext(), 1205);
    // One sheet's layout sets the limits: 15 rows and 2 columns, the numbers Position() uses for
    // the folder sheet.
    EXPECT_EQ(Form->speRow->maximum(), 15);
    EXPECT_EQ(Form->speColumn->maximum(), 2);
    EXPECT_EQ(Form->speNumber->maximum(), 30);
    // The defaults, visible because SetUp() deleted the settings stored under the window's class
    // name.
    EXPECT_TRUE(Form->chkPatientID->isChecked() && Form->chkBirthDate->isChecked() &&
                Form->chkPhoneNumber->isChecked());
    EXPECT_TRUE(Form->rbPatientID->isChecked());

    // Nobody chosen: the balloon, nothing printed.
    Click(Form->bbnPreview);
    ASSERT_EQ(Form->bhmZOLT->Count(), 1);
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("No patient has been selected.  Please select a patient."));
    // Gives a preview that was started by mistake the time to arrive; checking at once would pass
    // without proving anything.
    QTest::qWait(300);
    EXPECT_TRUE(Capture->Previews.isEmpty());

    // Bob before Zoë is the reverse of the ID order, but also the order by name chosen below.
    Form->fraPatientMultiSelect->AddOrUpdatePatient(8002);
    Form->fraPatientMultiSelect->AddOrUpdatePatient(8001);
    Type(Form->speColumn, QStringLiteral("2"));
    Type(Form->speRow, QStringLiteral("3"));
    Type(Form->speNumber, QStringLiteral("2"));
    // Clicks near the left edge, on the button's mark. The middle of a wide radio button or check
    // box can lie beyond its text, where a click has no effect.
    QTest::mouseClick(Form->rbPatientName, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Form->chkBirthDate, Qt::LeftButton, {}, QPoint(6, 6));
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitForPreviews(1));
    QStringList Names;
    for (const TPlaced &P :
         Placed(Capture->Previews[0], [](const QString &T) { return T.contains(u", "); }))
        Names << P.Text;
    EXPECT_EQ(Names, QStringList({"Able, Bob", "Able, Bob", "Ångström, Zoë", "Ångström, Zoë"}));
    EXPECT_TRUE(Placed(Capture->Previews[0], QStringLiteral("DOB")).isEmpty());
    // Column 2, row 3 typed into the window leads to the same 17 blank labels as in the report's
    // own test; here the height of the first name is enough to show it.
    EXPECT_NEAR(Placed(Capture->Previews[0], QStringLiteral("Able"))[0].At.y(),
                Position(FolderLabelSheet(), 17).y() + 1.0 / 3, 0.002);
    Form->Close();
    FreeReleased();

    // A second window, made after the first was freed, so the values can only come from what was
    // stored.
    auto *Again = Open<TfrmPatientFolderLabelsOptions>();
    EXPECT_EQ(Again->speColumn->value(), 2);
    EXPECT_EQ(Again->speRow->value(), 3);
    EXPECT_EQ(Again->speNumber->value(), 2);
    EXPECT_TRUE(Again->rbPatientName->isChecked());
    EXPECT_FALSE(Again->chkBirthDate->isChecked());
    // The pattern has no wildcard, so it counts the rows under the window's class name alone: one,
    // not one more for each time the window closes or prints.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ConfigStore WHERE ConfigName LIKE "
                                  "'TfrmPatientFolderLabelsOptions'")),
              QStringList{"1"});
    Again->Close();
}

TEST_F(LabelOptions, MailingLabelsWithAPatientPreviewAndWithoutSayNobodyIsSelected) {
    auto *Form = Open<TfrmPatientMailingLabelsOptions>(8001);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Patient / Non-Patient Mailing Label Options"));
    // Goes past the 10 rows of a column up to the 30 labels of the sheet. Row 11 of column 1 is
    // therefore a valid entry and means the top of column 2.
    EXPECT_EQ(Form->speRow->maximum(), 30);
    EXPECT_EQ(Form->speColumn->maximum(), 3);
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitForPreviews(1));
    EXPECT_EQ(Placed(Capture->Previews[0], QStringLiteral("Zoë Ångström")).size(), 1);
    EXPECT_EQ(Capture->Previews[0].Title, QStringLiteral("Patient Mailing Labels"));

    // Removing works on the current row, so the cursor is put on Zoë first. She is the only one in
    // the list, which is empty afterwards.
    Form->fraPatientMultiSelect->memList->First();
    Form->fraPatientMultiSelect->RemoveFromListClick();
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return Form->bhmZOLT->Count() == 1; }));
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("There are no patients / non-patients selected.  At least one "
                             "patient / non-patient must be selected to print this report."));
    // The earlier preview remains in the capture, so the count has to stay at 1.
    QTest::qWait(300);
    EXPECT_EQ(Capture->Previews.size(), 1);
    Form->Close();
}

TEST_F(LabelOptions, AManagerLeftOpenAfterItsLabelWindowClosesHasNobodyToHandRowsTo) {
    Login().Values[QStringLiteral("Patients")] = 0xF;
    auto *Form = Open<TfrmPatientMailingLabelsOptions>();
    // Opens the patient manager that would hand its selected rows back to this window.
    Form->fraPatientMultiSelect->AddToListClick();
    // A guarded pointer, since the last line checks that the manager itself is gone once it has
    // been closed and freed.
    QPointer<TfrmPatientManager> Manager = Last<TfrmPatientManager>();
    ASSERT_FALSE(Manager.isNull());
    Form->Close();
    // The label window is really deleted here, not just hidden, so the selection below has no
    // receiver left. Getting through the trigger without a crash is the main thing tested.
    FreeReleased();
    Manager->rowLastName->SetText(QStringLiteral("Able"));
    Manager->itmSearch->trigger();
    Manager->grdSearch->SetRowSelected(0, true);
    Manager->itmSelect->trigger();
    Manager->Close();
    FreeReleased();
    EXPECT_TRUE(Manager.isNull());
}

TEST_F(LabelOptions, PrintingMailingLabelsWaitsForThePrinterOptionsAndCancellingPrintsNothing) {
    auto *Form = Open<TfrmPatientMailingLabelsOptions>(8002);
    // Sets up the click for the next printer options dialog that appears. It has to be called
    // before the Print button is clicked, and once for each dialog.
    const auto Answer = [](bool Print) {
        WhenShown<TfrmZOLTPrinterOptions>([Print](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Print ? Dialog.bbnPrint : Dialog.bbnCancel, Qt::LeftButton);
        });
    };
    Answer(false);
    Click(Form->bbnPrint);
    // Waits in case a job is still on its way after Cancel. Since none arrives, the one job
    // counted further down must be from the second try.
    QTest::qWait(500);
    EXPECT_TRUE(Capture->Printer.Jobs().isEmpty());
    Answer(true);
    Click(Form->bbnPrint);
    ASSERT_TRUE(WaitFor([&] { return Capture->Printer.Jobs().size() == 1; }));
    // Printing goes to the printer directly, with no preview on the way.
    EXPECT_TRUE(Capture->Previews.isEmpty());
    Form->Close();
}

TEST_F(LabelOptions, ReturnAddressLabelsInLargePrintAndWithoutAnOfficeNothing) {
    auto *Form = Open<TfrmReturnAddressLabelsOptions>();
    EXPECT_EQ(Form->speNumber->maximum(), 1000);
    EXPECT_TRUE(Form->rbSmall->isChecked());
    Type(Form->speNumber, QStringLiteral("3"));
    QTest::mouseClick(Form->rbLarge, Qt::LeftButton, {}, QPoint(6, 6));
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitForPreviews(1));
    const QList<TPlaced> Names =
        Placed(Capture->Previews[0], QStringLiteral("Springfield Family Practice"));
    ASSERT_EQ(Names.size(), 3);
    // Against 6 points in small print, the default.
    EXPECT_EQ(Names[0].Points, 8);

    // Office isn't among the tables that SetUp() above clears and fills, so the test keeps a copy,
    // empties the table and puts the rows back itself. The names are read before and after to
    // prove it.
    const QStringList Office = Rows(QStringLiteral("SELECT OfficeName FROM Office"));
    Exec(QStringLiteral("CREATE TABLE OfficeSaved AS SELECT * FROM Office"));
    Exec(QStringLiteral("DELETE FROM Office"));
    // Set up before the click, so that the message is collected in Texts and can be compared.
    TMessageBoxes Boxes;
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return !Boxes.Texts.isEmpty(); }));
    EXPECT_EQ(Boxes.Texts,
              QStringList{"There is no office information to print return address labels."});
    QTest::qWait(300);
    // Still the large print preview from above; without an office none was added.
    EXPECT_EQ(Capture->Previews.size(), 1);
    Exec(QStringLiteral("INSERT INTO Office SELECT * FROM OfficeSaved"));
    Exec(QStringLiteral("DROP TABLE OfficeSaved"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT OfficeName FROM Office")), Office);
    Form->Close();
}

// ---- cards

class CardReport : public LabelOptions {
protected:
    // The companies are the same for the tests below; periods and policies differ and are added by
    // each test. The company IDs reuse 8001 and 8002, which are also people: in Period(8001, 8001,
    // ...) the first number is the period, the second the person, and the number in each policy is
    // the company.
    void SetUp() override {
        LabelOptions::SetUp();
        Exec(QStringLiteral("INSERT INTO InsComp (INSURANCEID, INSURANCENAME) VALUES (8001, "
                            "'Prairie Mutual'), (8002, 'Lakeside Health')"));
    }
    // A coverage period of the person from Start to End (days from today; End may be null)
    // with its policies in billing order; a policy with Front gets a card image.
    static void Period(int ID, int Person, int Start, std::optional<int> End,
                       std::initializer_list<std::pair<int, QByteArray>> Policies) {
        // A whole number of days. Five digits fit into the six that Qt writes for a double by
        // default, so the dates reach the SQL unrounded.
        const double Today = Date().Value();
        Exec(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                            "StartDate, EndDate) VALUES (%1, %2, %3, %4)")
                 .arg(ID)
                 .arg(Person)
                 .arg(Today + Start)
                 .arg(End ? QString::number(Today + *End) : QStringLiteral("NULL")));
        int Order = 0;
        for (const auto &[Company, Front] : Policies) {
            // Period 8001 gets the policies 80011 and 80012. They are distinct between periods as
            // long as a period has at most 9 policies, and they stay above 8000, so SetUp()
            // removes them.
            const int Policy = ID * 10 + ++Order;
            Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, "
                                "InsuranceCardFront) VALUES (%1, %2, %3, %4)")
                     .arg(Policy)
                     .arg(Person)
                     .arg(Company)
                     .arg(Front.isEmpty()
                              ? QStringLiteral("NULL")
                              : QStringLiteral("X'%1'").arg(QLatin1String(Front.toHex()))));
            // The link joins policy and period and carries the billing order, counted from 1. Its
            // own key is the policy's number again, which works because a policy is linked only
            // once here.
            Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                                "PatientInsuranceHistoryID, PatientInsuranceID, OrderID) VALUES "
                                "(%1, %2, %1, %3)")
                     .arg(Policy)
                     .arg(ID)
                     .arg(Order));
        }
    }
    // Only updates, so the person must exist already. The picture is written as a hexadecimal blob
    // literal.
    static void License(int Person, const QByteArray &Scan) {
        Exec(QStringLiteral("UPDATE Patients SET DriversLicenseScan = X'%1' WHERE PatientID = %2")
                 .arg(QLatin1String(Scan.toHex()))
                 .arg(Person));
    }
    // The card list as "name|type|T or F", where T is a ticked card. It reads the window's table
    // and not the grid, and leaves the table's cursor at the end.
    static QStringList Cards(TfrmPatientLicenseAndInsuranceCardOptions *Form) {
        QStringList Result;
        TDataSet *Cards = Form->memAllCards;
        for (Cards->First(); !Cards->Eof(); Cards->Next())
            Result << QStringLiteral("%1|%2|%3")
                          .arg(Cards->FieldByName(QStringLiteral("CardName"))->AsString(),
                               Cards->FieldByName(QStringLiteral("CardType"))->AsString(),
                               Cards->FieldByName(QStringLiteral("CardSelected"))->AsBoolean()
                                   ? QStringLiteral("T")
                                   : QStringLiteral("F"));
        return Result;
    }
    // Small but readable; 40 by 25 is close to the proportions of a card.
    static QByteArray Jpeg() { return EncodedImage(QSize(40, 25), Qt::darkCyan, "JPEG"); }
};

TEST_F(CardReport, OnlyTheCurrentInsurancesCardsAreListed) {
    // Start and end both count as covered days: a period is current if it has begun by today and
    // has no end or one not before today. So -30 to 0 and 0 to 30 are current, -30 to -1 ended
    // yesterday, and 10 without an end hasn't begun.
    const struct {
        int Start;
        std::optional<int> End;
        bool Current;
    } Cases[] = {{-30, std::nullopt, true},
                 {10, std::nullopt, false},
                 {-30, 0, true},
                 {-30, 30, true},
                 {0, 30, true},
                 {-30, -1, false},
                 {5, 30, false}};
    int ID = 8000;
    for (const auto &C : Cases) {
        ++ID;
        // Removes the period of the previous case, so the window's list depends on one period
        // only. The IDs run from 8001 to 8007.
        Exec(QStringLiteral("DELETE FROM PatInsLi WHERE PatientInsuranceHistoryID >= 8000"));
        Exec(QStringLiteral("DELETE FROM PatIns WHERE PatientInsuranceID >= 8000"));
        Exec(QStringLiteral("DELETE FROM PatInsHi WHERE PatientInsuranceHistoryID >= 8000"));
        Period(ID, 8001, C.Start, C.End, {{8001, Jpeg()}});
        auto *Form = Open<TfrmPatientLicenseAndInsuranceCardOptions>(8001);
        // An end that is null shows as 999 in the failure message.
        EXPECT_EQ(Cards(Form).size(), C.Current ? 1 : 0) << C.Start << ' ' << C.End.value_or(999);
        // The note that there are no cards must agree with the list: shown exactly when it is
        // empty.
        EXPECT_EQ(Form->lblNoCards->isVisible(), !C.Current);
        Form->Close();
        FreeReleased();
    }
}

TEST_F(CardReport, TwoInsurancesOneWithACardGiveOneRowCaptionedByItsOrder) {
    // Both policies are current, but the second has no picture, so it gives no row to tick and no
    // caption on the page.
    Period(8001, 8001, -10, std::nullopt, {{8001, Jpeg()}, {8002, QByteArray()}});
    auto *Form = Open<TfrmPatientLicenseAndInsuranceCardOptions>(8001);
    EXPECT_EQ(Form->Caption(), QStringLiteral("License and Insurance Card(s)"));
    // Only the end is compared; what stands before the name is left open.
    EXPECT_TRUE(Form->bedPatientID->Text().endsWith(QStringLiteral(" - Ångström, Zoë")))
        << Form->bedPatientID->Text().toStdString();
    EXPECT_EQ(Cards(Form), QStringList{"Prairie Mutual|Insurance|T"});
    EXPECT_FALSE(Form->lblNoPerson->isVisible());
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitForPreviews(1));
    // Refers into the capture's list, so don't take another preview while it is in use.
    const TRptDocument &Doc = Capture->Previews[0];
    EXPECT_EQ(Placed(Doc, QStringLiteral("Insurance #1 - Prairie Mutual (Front)")).size(), 1);
    EXPECT_TRUE(Placed(Doc, QStringLiteral("Insurance #2")).isEmpty());
    EXPECT_EQ(Doc.Title, Form->bedPatientID->Text());
    int Images = 0;
    for (const TRptItem &Item : Doc.Pages[0].Items)
        if (Item.Kind == TRptItemKind::Image) {
            ++Images;
            // In thousandths of an inch, 3.375 by 2.125 inches. The size is that of the printed
            // card, whatever the pixels of the picture; the test's has 40 by 25.
            EXPECT_EQ(Item.Width, 3375);
            EXPECT_EQ(Item.Height, 2125);
        }
    EXPECT_EQ(Images, 1);
    Form->Close();
}

TEST_F(CardReport, ALicenseAloneIsAFrontOnTheLeftAndUntickingEveryCardPrintsNone) {
    License(8001, Jpeg());
    // A second card, with a front and no back, so that one card can be unticked while another
    // still prints.
    Exec(QStringLiteral("INSERT INTO PATCARDS (PatCardID, PatientID, PatCardName, PatCardFront, "
                        "PatCardBack) VALUES ('c1', 8001, 'Gym', X'%1', NULL)")
             .arg(QLatin1String(Jpeg().toHex())));
    auto *Form = Open<TfrmPatientLicenseAndInsuranceCardOptions>(8001);
    EXPECT_EQ(Cards(Form), QStringList({"Driver's License|License|T", "Gym|Additional|T"}));

    // Untick the gym card with the right button, as any button does.
    TdxDBGrid *Grid = Form->grdCards;
    // Row 1 is the gym card, as the list above shows. The cell's rectangle is in viewport
    // coordinates, which is why the mouse events go to the viewport and not to the grid.
    const QRect Cell = Grid->visualRect(Grid->model()->index(1, 0));
    QTest::mousePress(Grid->viewport(), Qt::RightButton, {}, Cell.center());
    QTest::mouseRelease(Grid->viewport(), Qt::RightButton, {}, Cell.center());
    EXPECT_EQ(Cards(Form), QStringList({"Driver's License|License|T", "Gym|Additional|F"}));
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitForPreviews(1));
    const QList<TPlaced> Captions = Placed(Capture->Previews[0], QStringLiteral("Driver"));
    // One caption means that the license has a front only; a back would bring a second.
    ASSERT_EQ(Captions.size(), 1);
    EXPECT_EQ(Captions[0].Text, QStringLiteral("Driver's License"));
    EXPECT_NEAR(Captions[0].At.x(), 0.5 + 1.0 / 24, 0.002) << "on the left";
    EXPECT_TRUE(Placed(Capture->Previews[0], QStringLiteral("Additional")).isEmpty());

    const QRect First = Grid->visualRect(Grid->model()->index(0, 0));
    // Now the left button, on the license; with the gym card already unticked nothing is left to
    // print.
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, First.center());
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitForPreviews(2));
    // The preview still comes and has a page, but without pictures.
    for (const TRptItem &Item : Capture->Previews[1].Pages[0].Items)
        EXPECT_NE(Item.Kind, TRptItemKind::Image);
    EXPECT_TRUE(Placed(Capture->Previews[1], QStringLiteral("Driver")).isEmpty());
    Form->Close();
}

TEST_F(CardReport, SpaceInThePersonBoxChoosesThroughThePatientManager) {
    Login().Values[QStringLiteral("Patients")] = 0xF;
    License(8002, Jpeg());
    auto *Form = Open<TfrmPatientLicenseAndInsuranceCardOptions>();
    QTest::keyClick(Form->bedPatientID, Qt::Key_Space);
    auto *Manager = Last<TfrmPatientManager>();
    ASSERT_NE(Manager, nullptr);
    Manager->rowLastName->SetText(QStringLiteral("Able"));
    Manager->itmSearch->trigger();
    // Makes sure that the row selected next is Bob's and not one of several matches.
    ASSERT_EQ(Manager->cdsSearch->RecordCount(), 1);
    Manager->grdSearch->SetRowSelected(0, true);
    Manager->itmSelect->trigger();
    // The choice came back from the manager, and the card list was loaded along with it.
    EXPECT_EQ(Form->PatientID(), 8002);
    EXPECT_EQ(Cards(Form), QStringList{"Driver's License|License|T"});
    Form->Close();
}

TEST_F(CardReport, AnotherPersonReplacesTheListAndADamagedPictureIsNoted) {
    License(8001, Jpeg());
    // Keeps the first 4 bytes of a real JPEG and fills up with 200 bytes of nonsense, so the data
    // begins like a picture but can't be decoded.
    QByteArray Damaged = Jpeg().left(4) + QByteArray(200, '\x5a');
    Exec(QStringLiteral("INSERT INTO PATCARDS (PatCardID, PatientID, PatCardName, PatCardFront, "
                        "PatCardBack) VALUES ('c2', 8002, 'Club', X'%1', X'%2')")
             .arg(QLatin1String(Damaged.toHex()), QLatin1String(Jpeg().toHex())));
    auto *Form = Open<TfrmPatientLicenseAndInsuranceCardOptions>();
    EXPECT_EQ(Form->bedPatientID->Text(), QStringLiteral("No Person Selected"));
    // Two notes for two situations: nobody chosen, or somebody without cards. With no person only
    // the first may show.
    EXPECT_TRUE(Form->lblNoPerson->isVisible());
    EXPECT_FALSE(Form->lblNoCards->isVisible());
    Click(Form->bbnPreview);
    ASSERT_EQ(Form->bhmZOLT->Count(), 1);
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("No Patient / Non-Patient Selected"));

    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // Calls the handler that takes the result of a search, without opening the manager. Cancel is
    // a variable because the handler expects one to work with, though the test doesn't look at it
    // afterwards.
    Form->ZOLTSearchSelectResult(nullptr, Variant(8001), true, Cancel);
    EXPECT_EQ(Cards(Form), QStringList{"Driver's License|License|T"});
    // A list that was added to would now hold the license as well; only Bob's card may be left.
    Form->ZOLTSearchSelectResult(nullptr, Variant(8002), true, Cancel);
    EXPECT_EQ(Cards(Form), QStringList{"Club|Additional|T"});
    Click(Form->bbnPreview);
    ASSERT_TRUE(WaitForPreviews(1));
    const TRptDocument &Doc = Capture->Previews[0];
    // The note stands in for the front alone, so it appears once, and one unreadable picture
    // doesn't stop the rest of the report.
    EXPECT_EQ(Placed(Doc, QStringLiteral("The picture could not be read.")).size(), 1);
    EXPECT_EQ(Placed(Doc, QStringLiteral("Additional - Club (Back)")).size(), 1);
    int Images = 0;
    for (const TRptItem &Item : Doc.Pages[0].Items)
        Images += Item.Kind == TRptItemKind::Image;
    EXPECT_EQ(Images, 1) << "the back still prints";
    Form->Close();
}

} // namespace
