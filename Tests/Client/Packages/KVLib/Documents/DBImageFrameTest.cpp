/*
 * Drives the database image frame through its menu actions, drops, double clicks and print calls,
 * then judges it by the bytes left in the field, the message boxes shown and the report pages
 * captured. The fixture chains a one-record in-memory data set through a data source to the frame,
 * which is bound to the Card field. Tests that need a picture call Data.Edit, write the blob and
 * then call Frame->Update before acting on the frame. The scanning test stands apart from the
 * fixture, because it installs its own globals and has to do so before its frame is created.
 */
#include "ZOLTEditorTestSupport.h"

#include "ExceptionText.h"
#include "ReportCapture.h"
#include "TestScanner.h"
#include "WaitFor.h"

#include "uDBImageFrame.h"
#include "uDBImageMagnify.h"
#include "uImageReport.h"
#include "uImageRepositoryIncludeClient.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTPermissions.h"
#include "uZOLTScanManager.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "UI/frxPreview.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes a plain coloured picture in memory. JPEG is lossy, so the tests compare sizes or whole
// byte arrays and never pixel colours.
QByteArray Jpeg(QColor Colour, QSize Size = QSize(60, 40)) {
    QImage Image(Size, QImage::Format_RGB888);
    Image.fill(Colour);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "JPEG");
    return Bytes;
}

// The picture dialogs answered by the test.
class TTestDBImage : public TfraDBImage {
public:
    using TfraDBImage::TfraDBImage;
    // Set this before triggering a load; the override hands it back as if the user had chosen that
    // path.
    QString OpenFile;
    QString SaveFile;

protected:
    QString ExecuteOpenPictureDialog() override { return OpenFile; }
    QString ExecuteSavePictureDialog() override { return SaveFile; }
};

// Answers every ID with the same 30x20 bitmap and notes the ID, so a test can check both which
// image was requested and, by its size, that it reached the field.
class TFakeRepository : public TInterfacedObject, public IImgRepDrag {
    KV_INTERFACES(TInterfacedObject, IImgRepDrag)

public:
    void GetBitmap(const QString &ImgRepImageID, TStream *Stream) override {
        Asked << ImgRepImageID;
        QImage Image(30, 20, QImage::Format_RGB32);
        Image.fill(Qt::darkGreen);
        QByteArray Bytes;
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        Image.save(&Buffer, "BMP");
        Stream->WriteBytes(Bytes);
    }
    QStringList Asked;
};

class DBImageFrame : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        // Grants printing to the whole fixture. The report test later overrides this with 0 to get
        // a refusal.
        Login().Values.insert(PrintImagesPermission(), 17);
        Capture = std::make_unique<TReportCapture>();
        Data.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Data.FieldDefs().Add(QStringLiteral("Card"), TFieldType::ftBlob);
        Data.FieldDefs().Add(QStringLiteral("Back"), TFieldType::ftBlob);
        // Fields are created from the definitions before CreateDataSet, and the record below gives
        // its values in the same order.
        for (const TFieldDef &Def : Data.FieldDefs())
            Data.AddField(Def.Name, Def.DataType, Def.Size);
        Data.CreateDataSet();
        // Card and Back start as null, which is why a fresh frame counts as empty.
        Data.AppendRecord({1, Variant(), Variant()});
        Source.SetDataSet(&Data);
        Frame = TZOLTFrame::Create<TTestDBImage>(Main);
        Frame->setParent(Main);
        Frame->setGeometry(10, 10, 220, 160);
        // The report test finds these sizes again as 2125 and 3375, a thousand report units for
        // each unit given here.
        Frame->Init(2.125f, 3.375f, TZOLTScanType::stIDCard);
        Frame->SetDataSource(&Source);
        Frame->SetDataField(QStringLiteral("Card"));
        Frame->show();
    }
    void TearDown() override {
        // Released first, while the base fixture is still set up.
        Capture.reset();
        ZOLTEditorTest::TearDown();
    }
    TField *Card() { return Data.FieldByName(QStringLiteral("Card")); }
    // Goes through the real clipboard and the menu action. The 50x30 size differs from the 60x40
    // of Jpeg, so a pasted picture can be told from a seeded one.
    void Paste(QColor Colour) {
        QImage Image(50, 30, QImage::Format_RGB32);
        Image.fill(Colour);
        QGuiApplication::clipboard()->setImage(Image);
        Frame->itmPaste->trigger();
    }
    // Reads the action states without opening the menu, so the frame must refresh them whenever
    // its picture changes, not just when the menu pops up. Texts come back in menu order.
    QStringList Enabled() const {
        QStringList Names;
        for (QAction *A : Frame->popMain->actions())
            if (A->isEnabled() && !A->isSeparator())
                Names << A->text();
        return Names;
    }

    TMemDataSet Data;
    // Declared after Data, and therefore destroyed before the data set it points to.
    TDataSource Source;
    TTestDBImage *Frame = nullptr;
    std::unique_ptr<TReportCapture> Capture;
    QList<TRptDocument> &Previews() { return Capture->Previews; }
    QTemporaryDir Dir;
};

TEST_F(DBImageFrame, AnEmptyImageOnlyTakesAPictureAndAsksNothing) {
    EXPECT_TRUE(Frame->IsEmpty());
    EXPECT_EQ(Enabled(),
              (QStringList{"Scan", "Load Image From Disk", "Paste Image From Clipboard"}));
    // No answers are supplied, since pasting into an empty field must not ask anything.
    TMessageBoxAnswerer Answers({});
    Paste(QColor(200, 30, 30));
    EXPECT_TRUE(Answers.Shown.isEmpty());
    // The test never calls Data.Edit, so the paste itself has to put the data set into edit mode.
    EXPECT_EQ(Data.State(), TDataSetState::dsEdit);
    const QByteArray Stored = Card()->AsBytes();
    // The clipboard held a raw image; these two bytes open a JPEG stream, so the frame converted
    // it before storing.
    EXPECT_TRUE(Stored.startsWith("\xFF\xD8")) << "stored as JPEG";
    EXPECT_EQ(QImage::fromData(Stored).size(), QSize(50, 30));
    EXPECT_EQ(Enabled().size(), 9);
}

TEST_F(DBImageFrame, NoToTheOverwriteQuestionLeavesTheFieldAsItWas) {
    Data.Edit();
    Card()->SetAsBytes(Jpeg(Qt::blue));
    Frame->Update();
    const QByteArray Before = Card()->AsBytes();
    // Shown records each box as its kind, a bar and the text. Pasting and loading are expected to
    // ask the same question.
    const QString Question = QStringLiteral(
        "Question|This will overwrite the current image.  Are you sure you want to do this?");
    {
        // One No for the paste and one for the load. The block ends this answerer before the next
        // one is created below.
        TMessageBoxAnswerer Answers({mrNo, mrNo});
        Paste(Qt::red);
        Frame->OpenFile = QStringLiteral("/nowhere/never-asked.png");
        Frame->itmLoadClick();
        EXPECT_EQ(Answers.Shown, (QStringList{Question, Question}));
    }
    EXPECT_EQ(Card()->AsBytes(), Before);
    // The space and the non-ASCII letter also check that such paths survive loading.
    const QString File = Dir.filePath(QStringLiteral("Karte ä.png"));
    QImage Big(120, 80, QImage::Format_RGB32);
    Big.fill(Qt::yellow);
    ASSERT_TRUE(Big.save(File));
    TMessageBoxAnswerer Answers({mrYes});
    Frame->OpenFile = File;
    Frame->itmLoadClick();
    EXPECT_EQ(QImage::fromData(Card()->AsBytes()).size(), QSize(120, 80));
}

TEST_F(DBImageFrame, ClearingAsksAndEmptiesTheField) {
    Data.Edit();
    Card()->SetAsBytes(Jpeg(Qt::blue));
    Frame->Update();
    {
        TMessageBoxAnswerer Answers({mrNo});
        Frame->itmClear->trigger();
        EXPECT_EQ(Answers.Shown,
                  QStringList{QStringLiteral("Question|This will clear the current image.  Are "
                                             "you sure you want to do this?")});
    }
    EXPECT_FALSE(Frame->IsEmpty());
    TMessageBoxAnswerer Answers({mrYes});
    Frame->itmClear->trigger();
    EXPECT_TRUE(Frame->IsEmpty());
    // Print has to be disabled together with the clearing, without the menu being opened.
    EXPECT_FALSE(Frame->itmPrint->isEnabled());
}

TEST_F(DBImageFrame, SavingWritesTheJpegAsStoredABitmapOrNothing) {
    Data.Edit();
    Card()->SetAsBytes(Jpeg(Qt::blue));
    Frame->Update();
    // The extension alone picks the format, whatever its case: karte.JPG receives the stored
    // bytes, karte.bmp a converted bitmap, while karte.png and a name without extension leave no
    // file behind.
    const struct {
        const char *Name;
        bool Written;
    } Cases[] = {{"karte.JPG", true}, {"karte.bmp", true}, {"karte.png", false}, {"karte", false}};
    for (const auto &Case : Cases) {
        Frame->SaveFile = Dir.filePath(QLatin1String(Case.Name));
        Frame->itmSave->trigger();
        QFile File(Frame->SaveFile);
        EXPECT_EQ(File.exists(), Case.Written) << Case.Name;
        if (!Case.Written || !File.open(QIODevice::ReadOnly))
            continue;
        const QByteArray Bytes = File.readAll();
        // This comparison is case-sensitive and matches the table as written; a new entry ending
        // in "jpg" would be checked as a bitmap.
        if (QByteArray(Case.Name).endsWith("JPG"))
            EXPECT_EQ(Bytes, Card()->AsBytes());
        else
            EXPECT_TRUE(Bytes.startsWith("BM")) << "a bitmap";
    }
}

TEST_F(DBImageFrame, PrintingAnEmptyImageSaysSoAndAPictureGoesToTheReport) {
    {
        TMessageBoxAnswerer Answers({mrOk});
        Frame->PrintImage(true);
        EXPECT_EQ(Answers.Shown,
                  QStringList{QStringLiteral("Problem|This image is empty.  There is nothing to "
                                             "print.")});
    }
    Data.Edit();
    Card()->SetAsBytes(Jpeg(Qt::blue));
    Frame->Update();
    // Title arrives already holding "Image", so appending gives the "Image - Müller" expected
    // below. Lines added to Description are printed too.
    Frame->OnGetReportTitle([](QString &Title, TStrings *Description) {
        Title += QStringLiteral(" - Müller");
        Description->Add(QStringLiteral("Vorderseite"));
    });
    Frame->itmPreview->trigger();
    // The preview may turn up after the trigger returns, so the test waits for it before indexing
    // Previews.
    ASSERT_TRUE(WaitFor([&] { return !Previews().isEmpty(); }));
    ASSERT_EQ(Previews()[0].Pages.size(), 1);
    int Pictures = 0;
    for (const TRptItem &Item : Previews()[0].Pages[0].Items)
        if (Item.Kind == TRptItemKind::Image) {
            ++Pictures;
            EXPECT_EQ(Item.Width, 2125);
            EXPECT_EQ(Item.Height, 3375);
        }
    EXPECT_EQ(Pictures, 1);
    EXPECT_TRUE(Previews()[0].PlainText().contains(QStringLiteral("Image - Müller")));
    EXPECT_TRUE(Previews()[0].PlainText().contains(QStringLiteral("Vorderseite")));
}

TEST_F(DBImageFrame, TwoImagesShareOnePageAndABadBlobOrARefusalPrintsNothing) {
    Data.Edit();
    Card()->SetAsBytes(Jpeg(Qt::blue));
    Data.FieldByName(QStringLiteral("Back"))->SetAsBytes(Jpeg(Qt::red));
    Print2ImageReport(Card(), Data.FieldByName(QStringLiteral("Back")), QStringLiteral("Karte"),
                      2.125f, 3.375f, nullptr, true);
    ASSERT_TRUE(WaitFor([&] { return !Previews().isEmpty(); }));
    ASSERT_EQ(Previews()[0].Pages.size(), 1);
    int Pictures = 0;
    for (const TRptItem &Item : Previews()[0].Pages[0].Items)
        Pictures += Item.Kind == TRptItemKind::Image;
    EXPECT_EQ(Pictures, 2);

    // The bytes are present but cannot be decoded, which must raise an error instead of printing a
    // page with one picture missing. Card still holds a good picture, so the failure comes from
    // Back alone.
    Data.FieldByName(QStringLiteral("Back"))->SetAsBytes(QByteArray("not a picture"));
    EXPECT_EQ(RaisedMessage([&] {
                  Print2ImageReport(Card(), Data.FieldByName(QStringLiteral("Back")),
                                    QStringLiteral("Karte"), 2, 3, nullptr, true);
              }),
              QStringLiteral("The image could not be read: it is not a picture."));
    TZOLTDataListItem *Registered =
        ZOLTPermissionsMasterList()->LookUp(QStringLiteral("Print Images"));
    ASSERT_TRUE(Registered);
    EXPECT_EQ(Registered->AsInteger(), 17) << "view and execute";
    // Replaces the 17 from SetUp, so the next print call is refused although its picture is valid.
    Login().Values.insert(PrintImagesPermission(), 0);
    PrintImageReport(Card(), QStringLiteral("Karte"), 2, 3, nullptr, true);
    // An absent preview cannot be waited for, so a fixed pause gives a late one time to appear.
    // The count of 1 is the first report; neither the bad blob nor the refusal added to it.
    QTest::qWait(300);
    EXPECT_EQ(Previews().size(), 1);
    EXPECT_TRUE(Login().Asked.contains(PrintImagesPermission() + QStringLiteral(":0!")));
}

TEST_F(DBImageFrame, OnlyAnImageOfTheRepositoryIsTakenWhenDropped) {
    auto *Repository = NewInterfaced<TFakeRepository>();
    // Keeps a reference for the whole test, so that Repository can still be read after the drop.
    TInterfacePtr<IImgRepDrag> Keep(Repository);
    TImgRepImage Image;
    Image.ImgRepImageID = QStringLiteral("7A1B");
    // Sends the events straight to the image control and follows the order of a real drag: the
    // drop is delivered only if the enter event was accepted. The result tells whether the data
    // was taken.
    auto Drop = [&](QMimeData *Mime) {
        const QPoint At = Frame->imgDBImage->rect().center();
        QDragEnterEvent Enter(At, Qt::CopyAction, Mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Frame->imgDBImage, &Enter);
        if (!Enter.isAccepted())
            return false;
        QDropEvent DropEvent(At, Qt::CopyAction, Mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Frame->imgDBImage, &DropEvent);
        return true;
    };
    // Ordinary image data is refused, even though the same kind of picture could be pasted.
    QMimeData Plain;
    Plain.setImageData(QImage(10, 10, QImage::Format_RGB32));
    EXPECT_FALSE(Drop(&Plain));
    TImgRepDragObj Dragged;
    Dragged.ImgRepImage = &Image;
    Dragged.ImgRep = Keep;
    EXPECT_TRUE(Drop(&Dragged));
    EXPECT_EQ(Repository->Asked, QStringList{QStringLiteral("7A1B")});
    // 30x20 is the size the fake repository delivers, so the field was filled from its stream.
    EXPECT_EQ(QImage::fromData(Card()->AsBytes()).size(), QSize(30, 20));
}

TEST_F(DBImageFrame, ADoubleClickShowsTheFullImageCentredInTheMainWindow) {
    Data.Edit();
    // Wider than the 640x480 window expected below, so the status bar must report the picture's
    // own size and not the size shown.
    Card()->SetAsBytes(Jpeg(Qt::blue, QSize(700, 300)));
    Frame->Update();
    Frame->OnGetReportTitle(
        [](QString &Title, TStrings *) { Title = QStringLiteral("Karte Weiß"); });
    QTest::mouseDClick(Frame->imgDBImage, Qt::LeftButton);
    auto *Magnify = Last<TfrmDBImageMagnify>();
    ASSERT_NE(Magnify, nullptr);
    EXPECT_EQ(Magnify->Caption(), QStringLiteral("Karte Weiß"));
    EXPECT_EQ(Magnify->sbrMain->currentMessage(), QStringLiteral("Image Size: 700x300"));
    EXPECT_EQ(Magnify->Width(), 640);
    EXPECT_EQ(Magnify->Height(), 480);
    QTest::mouseClick(Magnify->btnClose, Qt::LeftButton);
    // The close button only releases the form; it is gone from Last once the released objects are
    // freed.
    FreeReleased();
    EXPECT_EQ(Last<TfrmDBImageMagnify>(), nullptr);
}

// The scanner menu offers the workstation's ID-card settings; a scan fills the field. The
// system's test scanner stands in for a real one.
TEST(DBImageFrameScanning, TheMenuListsTheIDCardSettingsAndAScanFillsTheField) {
    const TTestScanner Scanner;
    // Declared before Globals, so the settings outlive the scan manager that points to them.
    TZOLTScannerSettingListMemory Settings;
    TZOLTScannerSetting *Card = Settings.AddNew();
    Card->ScanSettingName = QStringLiteral("Card & Licence");
    Card->ScanType = TZOLTScanType::stIDCard;
    TTestScanner::SetUp(*Card);
    // A second setting of another scan type, which must not appear in the menu: one entry is
    // expected from two settings.
    TZOLTScannerSetting *Page = Settings.AddNew();
    Page->ScanSettingName = QStringLiteral("Letter");
    Page->ScanType = TZOLTScanType::stFullPage;
    TKelvaAppGlobals Globals(nullptr, nullptr);
    Globals.ScanManager = std::make_unique<TZOLTScanManager>(&Settings);
    // Must precede the frame's creation, as the scan menu is filled from these settings. The inner
    // block destroys the frame before the globals are withdrawn.
    SetZOLTGlobals(&Globals);
    {
        TMemDataSet Data;
        Data.FieldDefs().Add(QStringLiteral("Card"), TFieldType::ftBlob);
        Data.AddField(QStringLiteral("Card"), TFieldType::ftBlob);
        Data.CreateDataSet();
        Data.AppendRecord({Variant()});
        TDataSource Source;
        Source.SetDataSet(&Data);
        std::unique_ptr<TfraDBImage> Frame(TZOLTFrame::Create<TfraDBImage>(nullptr));
        Frame->SetDataSource(&Source);
        Frame->SetDataField(QStringLiteral("Card"));
        const QList<QAction *> Entries = Frame->mnuScan->actions();
        ASSERT_EQ(Entries.size(), 1);
        // Qt reads a single ampersand in an action text as a shortcut marker, so the setting's
        // name has to be escaped by doubling it.
        EXPECT_EQ(Entries[0]->text(), QStringLiteral("Card && Licence"));
        Entries[0]->trigger();
        const QImage Scanned =
            QImage::fromData(Data.FieldByName(QStringLiteral("Card"))->AsBytes());
        EXPECT_EQ(Scanned.width(), 200);
        // Accepts heights from 97 to 103, while the width must match exactly.
        EXPECT_NEAR(Scanned.height(), 100, 3) << "the test scanner rounds its lines";
    }
    SetZOLTGlobals(nullptr);
}

} // namespace
