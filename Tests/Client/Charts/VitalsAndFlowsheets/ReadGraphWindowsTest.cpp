// Reading graphs against the local server with the demo practice's "Weight for Age" (two
// reference series, the men's highlighted): the point file read whole before it replaces a
// series, the editor's age kind, the manager's export read back with xmllint, and the preview
// drawing Thomas's (5) weights over the series the server picks for his sex.
#include "ChartsSuite.h"
#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"
#include "ZOLTSearchTestSupport.h"

#include "uReadGraphs.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBChart.h"
#include "UI/DBGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString WeightForAge = u"38500000000000000000000000000001"_s;
const QString MenSeries = u"38600000000000000000000000000001"_s;

class ReadGraphWindows : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Reading Graphs", "Vital/Lab Readings"});
    }
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        FreeReleased();
        TChartsSuite::TearDown();
    }
    QString WriteFile(const QString &Name, const QByteArray &Text) {
        const QString Path = FDir.filePath(Name);
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Text);
        return Path;
    }
    static QStringList StoredPoints(const QString &DataID) {
        return Rows(u"SELECT VALUEX || '=' || VALUEY FROM CHREADGRAPHDATAITEMS WHERE "
                    "READGRAPHDATAID = '%1' ORDER BY VALUEX"_s.arg(DataID));
    }
    static void TypeIntoCell(TdxDBGrid *Grid, int Row, int Column, const QString &Text) {
        const QModelIndex Index = Grid->model()->index(Row, Column);
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(Index).center());
        Grid->setFocus();
        Grid->setCurrentIndex(Index);
        QWidget *Target = Grid;
        TypeKeys(Target, Text.left(1));
        if (QWidget *Editor = QApplication::focusWidget(); Editor && Editor != Grid) {
            Target = Editor;
            TypeKeys(Target, Text.mid(1));
            QTest::keyClick(Target, Qt::Key_Tab);
        }
    }
    QTemporaryDir FDir;
};

// Pixels whose colour differs by more than a trace from the kept picture, in thousandths.
int DifferentPerMille(const QImage &A, const QImage &B) {
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    int Off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) > 48)
                ++Off;
        }
    return int(qint64(Off) * 1000 / (a.width() * a.height()));
}

} // namespace

TEST(ReadGraphPoints, AFileIsReadWholeOrNotAtAll) {
    const struct {
        const char *Text;
        int BadLine;
        std::vector<std::pair<double, double>> Points;
    } Cases[] = {
        {"2=12.5\n3=4\n", 0, {{2, 12.5}, {3, 4}}},
        {"1=2\r\n3=4", 0, {{1, 2}, {3, 4}}},
        {" 0.5 = -1 \n", 0, {{0.5, -1}}},
        {"", 0, {}},
        {"2,5=12\n", 1, {}},
        {"1=2\n\n3=4\n", 2, {}},
        {"1=2\n3\n", 2, {}},
        {"1=2=3\n", 1, {}},
        {"x=1\n", 1, {}},
        {"1=nan\n", 1, {}},
    };
    for (const auto &C : Cases) {
        std::vector<std::pair<double, double>> Points{{9, 9}};
        int Bad = -1;
        const bool Read = uReadGraphPoints::Parse(QString::fromUtf8(C.Text), Points, Bad);
        EXPECT_EQ(Read, C.BadLine == 0) << C.Text;
        EXPECT_EQ(Bad, C.BadLine) << C.Text;
        if (Read)
            EXPECT_EQ(Points, C.Points) << C.Text;
        else
            EXPECT_EQ(Points, (std::vector<std::pair<double, double>>{{9, 9}})) << C.Text;
    }
}

// The demo graph opens on the age kind; a good file replaces the men's series, a bad one is
// refused with its line and leaves the series as it was; saved, the server holds the new points.
TEST_F(ReadGraphWindows, TheEditorLoadsAPointFileOnlyWhenEveryLineReads) {
    EditorClassOf<TfrmReadGraphEditor>().NewOrShowExisting(WeightForAge, Main);
    TfrmReadGraphEditor *Editor = Last<TfrmReadGraphEditor>();
    ASSERT_TRUE(Editor);
    const QSize Size = Editor->size();
    ShowActive(*Editor);
    Editor->resize(Size);
    QApplication::processEvents();
    EXPECT_TRUE(Editor->rbAge->isChecked());
    EXPECT_FALSE(Editor->edtReadingX->isVisible());
    EXPECT_EQ(Editor->edtReadingY->Text(), u"Weight"_s);
    QDir().mkpath(u"readgraphs"_s);
    EXPECT_TRUE(Editor->grab().save(u"readgraphs/TfrmReadGraphEditor.png"_s));
    EXPECT_EQ(WindowTextFaults(*Editor), QStringList());

    Editor->pgcMain->setCurrentIndex(1);
    ASSERT_TRUE(Editor->tblData->Locate(u"READGRAPHDATAID"_s, Variant(MenSeries)));
    EXPECT_EQ(Editor->CurrentPoints().size(), 5);
    const QStringList Before = Editor->CurrentPoints();
    QString Refused;
    try {
        Editor->LoadPointFile(WriteFile(u"bad.txt"_s, "2=12.5\n2,5=12\n"));
    } catch (const Exception &E) {
        Refused = E.Message();
    }
    EXPECT_TRUE(Refused.startsWith(u"Line 2 of the point file"_s)) << Refused.toStdString();
    EXPECT_EQ(Editor->CurrentPoints(), Before);

    Editor->OnChoosePointFile = [this](QWidget *) {
        return WriteFile(u"good.txt"_s, "2=12.5\n4=20\n");
    };
    Editor->barItems->actions().at(2)->trigger();
    EXPECT_EQ(Editor->CurrentPoints(), QStringList({"2=12.5", "4=20"}));
    EXPECT_TRUE(Editor->Modified());
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified());
    EXPECT_EQ(StoredPoints(MenSeries), QStringList({"2.0=12.5", "4.0=20.0"}));

    // A new data reading typed into the grid, a point into its own; the points of the other
    // readings stay theirs.
    Editor->barData->actions().at(0)->trigger();
    const int Row = Editor->tblData->RecNo() - 1;
    TypeIntoCell(Editor->grdData, Row, 0, u"Niños, 95.º"_s);
    Editor->barItems->actions().at(0)->trigger();
    EXPECT_EQ(Editor->CurrentPoints(), QStringList{u"0=0"_s});
    TypeIntoCell(Editor->grdItems, 0, 1, u"33.5"_s);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(u"SELECT d.READGRAPHDATANAME || ' ' || i.VALUEX || '=' || i.VALUEY FROM "
                   "CHREADGRAPHDATA d JOIN CHREADGRAPHDATAITEMS i ON i.READGRAPHDATAID = "
                   "d.READGRAPHDATAID WHERE d.READGRAPHDATANAME LIKE 'Ni%'"_s),
              QStringList{u"Niños, 95.º 0.0=33.5"_s});
    EXPECT_EQ(StoredPoints(MenSeries), QStringList({"2.0=12.5", "4.0=20.0"}));

    // "Reading" clears the X reading and its unit; "Age" stores AGE again.
    QTest::mouseClick(Editor->rbReading, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(Editor->tblMain->FieldByName(u"READDEFINITIONIDX"_s)->AsString(), QString());
    EXPECT_EQ(Editor->edtReadingX->Text(), u"<None Selected>"_s);
    QTest::mouseClick(Editor->rbAge, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(Editor->tblMain->FieldByName(u"READDEFINITIONIDX"_s)->AsString(), u"AGE"_s);
    Editor->Cancel(true);
    // The other tests draw the demo's two series.
    Exec(u"DELETE FROM CHREADGRAPHDATAITEMS WHERE READGRAPHDATAID IN (SELECT READGRAPHDATAID "
         "FROM CHREADGRAPHDATA WHERE READGRAPHDATANAME LIKE 'Ni%')"_s);
    Exec(u"DELETE FROM CHREADGRAPHDATA WHERE READGRAPHDATANAME LIKE 'Ni%'"_s);
}

// Every listed graph exported into one file the XML reader accepts, with its series and points.
TEST_F(ReadGraphWindows, TheManagerExportsTheChosenGraphsAsXml) {
    ManageSearchExMDI<TfrmReadGraphManager>(Main);
    auto *Manager = Last<TfrmReadGraphManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->windowTitle(), u"Reading Graph Manager"_s);
    EXPECT_FALSE(Manager->itmExport->isEnabled());
    Manager->itmSearch->trigger();
    EXPECT_EQ(FieldValues(Manager->dtSearch, u"READGRAPHNAME"_s), QStringList{u"Weight for Age"_s});
    EXPECT_TRUE(Manager->itmExport->isEnabled());
    QDir().mkpath(u"readgraphs"_s);
    EXPECT_TRUE(Manager->grab().save(u"readgraphs/TfrmReadGraphManager.png"_s));
    const QString Path = FDir.filePath(u"ReadGraphs.xml"_s);
    Manager->OnChooseExportFile = [&Path](QWidget *) { return Path; };
    EXPECT_EQ(AnsweredBoxes([&] { Manager->ExportClick(); }),
              QStringList{u"Reading Graph Export Complete!"_s});
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QString Xml = QString::fromUtf8(File.readAll());
    for (const char *Holds : {"<ReadGraphs>", "Weight for Age", "Men, median", "Women, median",
                              "<Point X=\"70\" Y=\"155\"/>"})
        EXPECT_TRUE(Xml.contains(QLatin1String(Holds))) << Holds << Xml.toStdString();
    if (!QStandardPaths::findExecutable(u"xmllint"_s).isEmpty())
        EXPECT_EQ(QProcess::execute(u"xmllint"_s, {u"--noout"_s, Path}), 0);
}

// From the encounter's custom data: Thomas as ID and name; "Graph" draws the men's series (his
// sex) and his weights; without a patient the box is empty.
TEST_F(ReadGraphWindows, ThePreviewDrawsThePatientsChartTheServerMakes) {
    auto *Wrapper = NewInterfaced<TReadGraphWrapper>();
    TInterfacePtr<IZOLTPlugInItemIntf> Hold(Wrapper);
    Wrapper->Execute(u"PATIENTID=5"_s);
    TfrmReadGraphPreview *Preview = Last<TfrmReadGraphPreview>();
    ASSERT_TRUE(Preview);
    EXPECT_EQ(Preview->PatientID(), 5);
    EXPECT_TRUE(Preview->edtPatient->Text().startsWith(u"5 - Brennan"_s))
        << Preview->edtPatient->Text().toStdString();
    EXPECT_EQ(Preview->SelectedGraphID(), WeightForAge);
    EXPECT_FALSE(Preview->chtPreview->isVisibleTo(Preview));
    Preview->btnGraph->click();
    ASSERT_TRUE(Preview->chtPreview->isVisibleTo(Preview));
    const TCustomChart &Chart = Preview->chtPreview->Chart();
    // The series for his sex and for all (one a test may have added), his weights last.
    ASSERT_GE(Chart.Series.size(), 2u);
    EXPECT_EQ(Chart.Series.front().Title, u"Men, median"_s);
    EXPECT_EQ(Chart.Series.back().Kind, TChartSeriesKind::Point);
    EXPECT_EQ(Chart.Series.back().Count(), 2) << "his two weights";
    const size_t Series = Chart.Series.size();
    QDir().mkpath(u"readgraphs"_s);
    Preview->resize(860, 560);
    EXPECT_TRUE(Preview->grab().save(u"readgraphs/TfrmReadGraphPreview.png"_s));
    Preview->btnGraph->click();
    EXPECT_EQ(Preview->chtPreview->Chart().Series.size(), Series)
        << "the second replaces the first";
    Preview->Close();
    FreeReleased();

    Wrapper->Execute(QString());
    Preview = Last<TfrmReadGraphPreview>();
    ASSERT_TRUE(Preview);
    EXPECT_EQ(Preview->PatientID(), 0);
    EXPECT_TRUE(Preview->edtPatient->Text().isEmpty());

    // Linda's chart looks as it was kept: the women's series and her two weights. With
    // KV_WRITE_CHART_FIXTURES set the picture is written afresh instead (then look at it).
    Preview->SetPatient(7, u"Chen, Linda"_s);
    Preview->btnGraph->click();
    const QImage Drawn = Preview->chtPreview->Chart().ToImage(QSize(480, 360));
    const QString Kept = QStringLiteral(KV_CHART_FIXTURES "/ReadGraphWeightForAgeLinda.png");
    if (qEnvironmentVariableIsSet("KV_WRITE_CHART_FIXTURES")) {
        ASSERT_TRUE(Drawn.save(Kept));
    } else {
        const QImage Picture(Kept);
        ASSERT_EQ(Picture.size(), Drawn.size()) << Kept.toStdString();
        EXPECT_LE(DifferentPerMille(Drawn, Picture), 5);
    }
}
