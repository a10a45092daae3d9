/*
 * Builds a read-only window that lists system and program facts as headed groups of name and value
 * lines, with buttons to print or copy the whole text. FillInfo clears the view and writes it from
 * top to bottom through AddHeader and AddDetail, which append at the end of the document. Both
 * take their formats from the style sheet given to the view in the constructor, so that must be
 * set before the first line is written.
 */
#include "uZOLTDiagnosticInformation.h"

#include "uZOLTDiagnosticInfoLib.h"
#include "uZOLTFastReportRichViewClient.h"
#include "uZOLTGlobals.h"

#include "RichText/RVItem.h"
#include "RichText/RVStyle.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TfrmZOLTDiagnosticInformation, TfrmZOLTChoice)

namespace {

// AddHeader and AddDetail pick entries from the two style lists through constants such as
// FieldPara and HeaderStyle, so the order of the lists has to agree with those constants.
TRVStyle DiagnosticStyleSheet() {
    TRVStyle Sheet;
    TFontInfo Value;
    Value.StyleName = QStringLiteral("Field Value");
    Value.FontName = QStringLiteral("Arial");
    Value.Size = 8;
    // Starts as a copy of the value style, so a new font or size there carries over to the names.
    TFontInfo Name = Value;
    Name.StyleName = QStringLiteral("Field Name");
    Name.Bold = true;
    Name.Color = Qt::black;
    TFontInfo Header;
    Header.StyleName = QStringLiteral("Header");
    Header.FontName = QStringLiteral("Arial");
    Header.Bold = true;
    Sheet.TextStyles = {Value, Name, Header};
    TParaInfo Field;
    Field.StyleName = QStringLiteral("Field Para");
    // The tab stop that lines up the values; AddDetail puts a tab between name and value.
    Field.Tabs = {120};
    TParaInfo Head;
    Head.StyleName = QStringLiteral("Header Para");
    Head.SpaceAfter = 5;
    Sheet.ParaStyles = {Field, Head};
    Sheet.StyleMode = TRVStyleMode::rvsmPredefined;
    return Sheet;
}

QIcon DiagnosticIcon(const char *Name) {
    return QIcon(QPixmap::fromImage(ZOLTResImage(QString::fromLatin1(Name))));
}

} // namespace

TfrmZOLTDiagnosticInformation::TfrmZOLTDiagnosticInformation(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QStringLiteral("Diagnostic Information"));
    SetClientWidth(560);
    SetClientHeight(420);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    tbrMain = new QToolBar(QStringLiteral("Main"), Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    itmPrint = tbrMain->addAction(DiagnosticIcon("ZOLTPrintSmall"), QStringLiteral("Print"));
    itmPrint->setObjectName(QStringLiteral("itmPrint"));
    tbrMain->addSeparator();
    itmCopyAll = tbrMain->addAction(DiagnosticIcon("ZOLTEditsCopy"), QStringLiteral("Copy All"));
    itmCopyAll->setObjectName(QStringLiteral("itmCopyAll"));
    connect(itmPrint, &QAction::triggered, this, [this] { Guarded([this] { itmPrintClick(); }); });
    connect(itmCopyAll, &QAction::triggered, this,
            [this] { Guarded([this] { itmCopyAllClick(); }); });
    rvwMain = new TRichViewEdit(Client);
    rvwMain->setObjectName(QStringLiteral("rvwMain"));
    rvwMain->SetStyle(DiagnosticStyleSheet());
    // Blocks only the user's typing. AddHeader and AddDetail write through a cursor on the
    // document, which this setting doesn't affect.
    rvwMain->setReadOnly(true);
    Layout->addWidget(tbrMain);
    Layout->addWidget(rvwMain, 1);
}

TfrmZOLTDiagnosticInformation::~TfrmZOLTDiagnosticInformation() = default;

void TfrmZOLTDiagnosticInformation::AddHeader(const QString &Text) {
    QTextCursor Cursor(rvwMain->document());
    Cursor.movePosition(QTextCursor::End);
    // Has to be read before the separator paragraph goes in, because after that the document no
    // longer counts as untouched.
    const bool Empty = rvwMain->document()->isEmpty();
    const TRVStyle &Sheet = rvwMain->Style();
    // Puts an empty field paragraph between the previous group and this header; the first header
    // has no group above it and gets none.
    if (!FFirstHeader) {
        Cursor.insertBlock(Sheet.BlockFormat(FieldPara));
        InsertStyledText(Cursor, Sheet, FieldNameStyle, QString());
    }
    FFirstHeader = false;
    // Even an empty document has one block. Reformatting that block, where insertBlock would add a
    // second, keeps a blank line from appearing at the top.
    if (Empty)
        Cursor.setBlockFormat(Sheet.BlockFormat(HeaderPara));
    else
        Cursor.insertBlock(Sheet.BlockFormat(HeaderPara));
    InsertStyledText(Cursor, Sheet, HeaderStyle, Text);
}

// Name "Computer Name" and value "box" give "Computer Name:", a tab and "box", the two parts in
// different text styles. An empty value still produces its line.
void TfrmZOLTDiagnosticInformation::AddDetail(const QString &Name, const QString &Value) {
    QTextCursor Cursor(rvwMain->document());
    Cursor.movePosition(QTextCursor::End);
    const TRVStyle &Sheet = rvwMain->Style();
    if (rvwMain->document()->isEmpty())
        Cursor.setBlockFormat(Sheet.BlockFormat(FieldPara));
    else
        Cursor.insertBlock(Sheet.BlockFormat(FieldPara));
    InsertStyledText(Cursor, Sheet, FieldNameStyle, Name + QLatin1Char(':'));
    InsertStyledText(Cursor, Sheet, FieldValueStyle, QStringLiteral("\t") + Value);
}

void TfrmZOLTDiagnosticInformation::FillInfo() {
    // Clearing the view and resetting the flag belong together: with the flag left false, a second
    // fill would begin with a blank paragraph.
    rvwMain->Clear();
    FFirstHeader = true;
    using L = ZOLTDiagnosticInfoLib;
    AddHeader(QStringLiteral("Network"));
    AddDetail(QStringLiteral("IP Addresses"), L::IPAddresses());
    AddHeader(QStringLiteral("Operating System"));
    AddDetail(QStringLiteral("OS Version"), L::OSVersionString());
    AddDetail(QStringLiteral("Computer Name"), L::ComputerName());
    AddDetail(QStringLiteral("System Language"), L::OSLanguageString());
    AddDetail(QStringLiteral("System Uptime"), L::SystemUptimeString());
    AddDetail(QStringLiteral("Program Uptime"), L::ProgramUptimeString());
    AddDetail(QStringLiteral("Processor(s)"), L::ProcessorInformationString());
    AddDetail(QStringLiteral("Physical Memory"), L::SystemMemoryString());
    AddDetail(QStringLiteral("Free Disk Space"), L::FreeDiskSpaceString());
    AddDetail(QStringLiteral("Display Mode"), L::DisplayModeString());
    AddHeader(QStringLiteral("Application"));
    // Without a globals object the version is left empty and the line still appears.
    AddDetail(QStringLiteral("Version"), ZOLTGlobals() ? ZOLTGlobals()->Version : QString());
    AddDetail(QStringLiteral("Command Line"), QCoreApplication::applicationFilePath());
    AddDetail(QStringLiteral("Exec. Date/Time"), L::ExecutableDateTime());
}

void TfrmZOLTDiagnosticInformation::itmPrintClick() {
    // The pointer takes ownership, so the client is deleted once Print has returned or thrown.
    std::unique_ptr<TZOLTFastReportRichViewClient> Client(NeedZOLTFastReportViewClient());
    Client->Print(rvwMain, true, Caption());
}

// Copying works on the selection, so everything is selected first and the selection is dropped
// afterwards. textCursor returns a copy, which is why the cleared cursor has to be set back;
// otherwise the whole text would stay highlighted.
void TfrmZOLTDiagnosticInformation::itmCopyAllClick() {
    rvwMain->selectAll();
    rvwMain->copy();
    QTextCursor Cursor = rvwMain->textCursor();
    Cursor.clearSelection();
    rvwMain->setTextCursor(Cursor);
}
