/*
 * Shows one loaded text in two ways: as a record tree with a field grid, and as raw text with find
 * and XML formatting. The load methods end in LoadData, which clears the old state, looks for a
 * format and either parses through ShowFlatFile or falls back to decoded text. In a parsed file
 * the focused tree row drives ShowRecord, which fills the grid, while FillRawText builds the raw
 * text later from kept bytes. FFlatFile owns the records that FShownRecord points to, so that
 * pointer and the tree are cleared before the file is reset. Masking helpers stand between record
 * data and the controls filled here.
 */
#include "uZOLTEDIViewerFrame.h"

#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"

#include "UI/Guard.h"
#include "UI/SynEdit.h"

#include "EDI/uZOLTFlatFileLines.h"

#include "RTL/CodePage.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const TClassRegistrar EDIViewerFrameClasses({&TfraZOLTEDIViewerFrame::StaticClassInfo()});

// The widths of the field table's texts; a field's value is shown whole.
constexpr int FieldNameWidth = 255;
constexpr int FieldNumWidth = 10;

// These values are column positions. They have to match the three header labels and the column
// count of 3 given to the grid, and fcValue also decides which column the focus is moved to.
enum TFieldColumn { fcFieldNum = 0, fcFieldName = 1, fcValue = 2 };
// Both roles sit on the item in the number column. FieldSelected reads the index back from there,
// so a row keeps its link to the record's field even if the shown number is cut to FieldNumWidth.
// A sub-index of -1 marks a row for a whole field.
constexpr int FieldIndexRole = Qt::UserRole;
constexpr int FieldSubIndexRole = Qt::UserRole + 1;
constexpr char SecretMaskChar = '*';

// Data no registered format took: anything, shown as its text.
class TZOLTEDIViewerDefaultFormatWrapper : public TZOLTEDIViewerFormatWrapper {
public:
    // Without a flat file class LoadData skips parsing and hides the record tab, so this format
    // leads to the raw view alone.
    explicit TZOLTEDIViewerDefaultFormatWrapper(TZOLTEDIViewerRawViewerFormat Format)
        : TZOLTEDIViewerFormatWrapper(nullptr, Format, QString()) {}
    // LoadData creates this format itself once the search has found nothing, so this answer does
    // not decide between formats there.
    bool IsDataThisClaimFile(TStrings &) const override { return true; }
};

QLabel *ViewerCaption(const QString &Caption, QWidget *Parent) {
    auto *Label = new QLabel(Caption, Parent);
    // A label leaves its background to the parent by default; without the automatic fill the Mid
    // role would not show.
    Label->setAutoFillBackground(true);
    Label->setBackgroundRole(QPalette::Mid);
    return Label;
}

QLabel *NamedLabel(const char *Name, const QString &Text, QWidget *Parent) {
    auto *Label = new QLabel(Text, Parent);
    Label->setObjectName(QLatin1String(Name));
    return Label;
}

// The whole text as the flat file reads it: by its byte-order mark, else Windows-1252.
QString DecodeData(const QByteArray &Data) {
    // Each mark is dropped before decoding, 3 bytes for UTF-8 and 2 for UTF-16, so that it does
    // not turn up as a character at the start. Data without a mark, empty data included, falls
    // through to the last line.
    if (Data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Data.constData() + 3, Data.size() - 3);
    if (Data.startsWith("\xFF\xFE"))
        return DecodeText(Data.mid(2), TTextEncoding::Unicode);
    if (Data.startsWith("\xFE\xFF"))
        return DecodeText(Data.mid(2), TTextEncoding::BigEndianUnicode);
    return Windows1252ToString(Data);
}

QString JoinLines(const TStrings &Lines) {
    QString Text;
    for (int i = 0; i < Lines.Count(); ++i) {
        // Breaks go between lines and not after the last one: three lines give two breaks, one
        // line gives none and an empty list gives an empty string.
        if (i > 0)
            Text += QLatin1Char('\n');
        Text += Lines.Get(i);
    }
    return Text;
}

// Indented through the stream reader and writer: no DTD is acted on and no entity is expanded
// (a declared one fails the formatting), so nothing outside the text gets in.
bool IndentXML(const QString &Text, QString &Result, QString &Error) {
    QXmlStreamReader Reader(Text);
    // With namespace processing off, prefixes stay as written and xmlns declarations are reported
    // as plain attributes, so the loop copies them with the rest. Turned on, they would be missing
    // from attributes() and so from the output.
    Reader.setNamespaceProcessing(false);
    Reader.setEntityExpansionLimit(0);
    QString Out;
    QXmlStreamWriter Writer(&Out);
    Writer.setAutoFormatting(true);
    Writer.setAutoFormattingIndent(2);
    // Each token is written back as it is read, and the writer adds the line breaks and indents.
    // atEnd also turns true on an error, so malformed text ends the loop and is dealt with after
    // it.
    while (!Reader.atEnd()) {
        switch (Reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (Reader.isStandaloneDocument())
                Writer.writeStartDocument(Reader.documentVersion().toString(), true);
            else
                Writer.writeStartDocument(Reader.documentVersion().toString());
            break;
        case QXmlStreamReader::EndDocument:
            Writer.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement:
            Writer.writeStartElement(Reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &A : Reader.attributes())
                Writer.writeAttribute(A.qualifiedName().toString(), A.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            Writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // CDATA goes back as CDATA so that its text is not escaped. Text that is only
            // whitespace is dropped, because the old indentation would otherwise mix with the
            // writer's own.
            if (Reader.isCDATA())
                Writer.writeCDATA(Reader.text().toString());
            else if (!Reader.isWhitespace())
                Writer.writeCharacters(Reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            Writer.writeComment(Reader.text().toString());
            break;
        case QXmlStreamReader::DTD:
            Writer.writeDTD(Reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            Writer.writeEntityReference(Reader.name().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            Writer.writeProcessingInstruction(Reader.processingInstructionTarget().toString(),
                                              Reader.processingInstructionData().toString());
            break;
        default:
            break;
        }
    }
    // On failure the partly written Out is thrown away and Result stays untouched, so the caller
    // can go on showing the original text.
    if (Reader.hasError()) {
        Error = QStringLiteral("%1 (line %2, column %3)")
                    .arg(Reader.errorString())
                    .arg(Reader.lineNumber())
                    .arg(Reader.columnNumber());
        return false;
    }
    Result = Out.trimmed();
    return true;
}

bool IsSecret(const TClaimField &Field) {
    // A sub-field is also secret through its owner: if a secret field is split in two, both parts
    // count as secret even when neither is marked. The owner is tested first because a field that
    // is not a sub-field has none.
    return Field.Secret || (Field.SubFieldOwner() && Field.SubFieldOwner()->Secret);
}

// By the record's definition: no record or field is made to find out.
bool HasSecrets(const TClaimRecord &Record) {
    for (int i = 0; i < Record.FieldCount(); ++i) {
        const TClaimField *Field = Record.FieldDefinition(i);
        if (Field->Secret)
            return true;
        // A record whose only secret is a sub-field has to count too, or MaskedRecordData would
        // return its data unmasked at the first test.
        for (int j = 0; j < Field->SubFieldCount(); ++j)
            if (Field->SubClaimField(j)->Secret)
                return true;
    }
    return false;
}

QString FieldValueText(const TClaimField &Field) {
    const QString Value = Windows1252ToString(Field.RawValue());
    // One asterisk stands for each character: "1234" is shown as "****" and an empty value stays
    // empty, so the grid still tells filled fields from blank ones.
    return IsSecret(Field) ? QString(Value.size(), QLatin1Char(SecretMaskChar)) : Value;
}

} // namespace

// -- field grid -----------------------------------------------------------------------------

TZOLTEDIViewerFieldGrid::TZOLTEDIViewerFieldGrid(QWidget *Parent)
    : QTableWidget(0, 3, Parent) {}

TZOLTEDIViewerFieldGrid::~TZOLTEDIViewerFieldGrid() = default;

bool TZOLTEDIViewerFieldGrid::IsColumnEditable(int Column) const {
    return Column == fcValue;
}

// Walks cell by cell from the current one until it meets an editable column, going on to the next
// or previous row at the edge. Forward from column 0 it passes column 1 and stops at column 2 of
// the same row. Backward from column 1 it passes column 0, wraps to column 2 and stops there one
// row higher. With no current cell, or one already editable, nothing moves.
void TZOLTEDIViewerFieldGrid::MoveToEditable(bool Forward) {
    int Row = currentRow();
    int Column = currentColumn();
    if (Row < 0 || IsColumnEditable(Column))
        return;
    FGoForward = Forward;
    FWrapped = false;
    while (true) {
        Column += FGoForward ? 1 : -1;
        if (Column >= columnCount()) {
            Column = 0;
            ++Row;
            FWrapped = true;
        } else if (Column < 0) {
            Column = columnCount() - 1;
            --Row;
            FWrapped = true;
        }
        // Running off the first or last row leaves the current cell where it was. This test also
        // ends the loop if no editable column is met on the way.
        if (Row < 0 || Row >= rowCount())
            return;
        if (IsColumnEditable(Column)) {
            setCurrentCell(Row, Column);
            return;
        }
    }
}

void TZOLTEDIViewerFieldGrid::keyPressEvent(QKeyEvent *Event) {
    // A key event that arrives while another is being handled goes to the base class alone;
    // otherwise the nested call would move the cell a second time.
    if (FInKey) {
        QTableWidget::keyPressEvent(Event);
        return;
    }
    bool Forward = true;
    // The direction says where to go on looking after the base class has moved the cell. Home
    // counts as forward because it lands in the first column, with the value to its right; End
    // counts as backward because it lands at the other edge. Keys not listed here keep their
    // normal behaviour.
    switch (Event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Home:
    case Qt::Key_Right:
    case Qt::Key_Down:
        break;
    case Qt::Key_Backtab:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
        Forward = false;
        break;
    default:
        QTableWidget::keyPressEvent(Event);
        return;
    }
    FInKey = true;
    Guarded([&] {
        QTableWidget::keyPressEvent(Event);
        // Enter goes on to the next cell, as Tab does, before looking for an editable one.
        if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
            state() != EditingState && currentRow() >= 0) {
            // From the value column of row 3, 2 + 1 >= 3 makes Last true, so the cell goes to row
            // 4, column 0, and MoveToEditable then brings it to column 2. In the last cell of the
            // last row nothing moves. An open cell editor keeps Enter to itself through the state
            // test above.
            const bool Last = currentColumn() + 1 >= columnCount();
            if (!Last || currentRow() + 1 < rowCount())
                setCurrentCell(Last ? currentRow() + 1 : currentRow(),
                               Last ? 0 : currentColumn() + 1);
        }
        MoveToEditable(Forward);
        // Accepted whatever the base class decided, so the key does not travel on to the parent
        // widget.
        Event->accept();
    });
    FInKey = false;
}

void TZOLTEDIViewerFieldGrid::mousePressEvent(QMouseEvent *Event) {
    // The base class makes the clicked cell current first. MoveToEditable starts from there, so a
    // left click on a field's number or name ends in its value.
    QTableWidget::mousePressEvent(Event);
    if (Event->button() == Qt::LeftButton)
        Guarded([&] { MoveToEditable(true); });
}

// -- frame ----------------------------------------------------------------------------------

KV_BEGIN_CLASS(TfraZOLTEDIViewerFrame, TZOLTFrame)
    .Property("SoundOn", &TfraZOLTEDIViewerFrame::SoundOn, &TfraZOLTEDIViewerFrame::SetSoundOn);
KV_END_CLASS

TfraZOLTEDIViewerFrame::TfraZOLTEDIViewerFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    SetName(QStringLiteral("fraZOLTEDIViewerFrame"));
    resize(760, 560);

    // Messages
    auto *pnlMessages = new QWidget;
    lblMessages = ViewerCaption(QStringLiteral("  Messages and Warnings"), pnlMessages);
    lvMessages = new QTreeWidget(pnlMessages);
    lvMessages->setObjectName(QStringLiteral("lvMessages"));
    lvMessages->setHeaderLabels({QStringLiteral("Message")});
    lvMessages->setHeaderHidden(true);
    lvMessages->setRootIsDecorated(false);
    auto *MessagesLayout = new QVBoxLayout(pnlMessages);
    MessagesLayout->setContentsMargins(0, 0, 0, 0);
    MessagesLayout->setSpacing(0);
    MessagesLayout->addWidget(lblMessages);
    MessagesLayout->addWidget(lvMessages);

    pgcMain = new QTabWidget;
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tabRecordView = new QWidget;
    tabRawView = new QWidget;
    pgcMain->addTab(tabRecordView, QStringLiteral("Record View"));
    pgcMain->addTab(tabRawView, QStringLiteral("Raw View"));

    // Record View: the tree
    auto *pnlRecords = new QWidget;
    lblRecords = ViewerCaption(QStringLiteral("  Records"), pnlRecords);
    tlRecords = new TZOLTEDIViewerRecordTree(pnlRecords);
    tlRecords->setObjectName(QStringLiteral("tlRecords"));
    popRecords = new QMenu(this);
    itmExpandAll = popRecords->addAction(QStringLiteral("Expand All"));
    itmCollapseAll = popRecords->addAction(QStringLiteral("Collapse All"));
    tlRecords->setContextMenuPolicy(Qt::CustomContextMenu);
    lblRecord = NamedLabel("lblRecord", QStringLiteral("Record"), pnlRecords);
    edtRecordNumber = new QLineEdit(pnlRecords);
    edtRecordNumber->setObjectName(QStringLiteral("edtRecordNumber"));
    edtRecordNumber->setMaximumWidth(80);
    lblRecordCount = NamedLabel("lblRecordCount", QStringLiteral("of 0"), pnlRecords);
    auto *RecordNumberLayout = new QHBoxLayout;
    RecordNumberLayout->setContentsMargins(4, 2, 4, 2);
    RecordNumberLayout->addWidget(lblRecord);
    RecordNumberLayout->addWidget(edtRecordNumber);
    RecordNumberLayout->addWidget(lblRecordCount);
    RecordNumberLayout->addStretch(1);
    auto *RecordsLayout = new QVBoxLayout(pnlRecords);
    RecordsLayout->setContentsMargins(0, 0, 0, 0);
    RecordsLayout->setSpacing(0);
    RecordsLayout->addWidget(lblRecords);
    RecordsLayout->addWidget(tlRecords, 1);
    RecordsLayout->addLayout(RecordNumberLayout);

    // Record View: the fields
    auto *pnlFields = new QWidget;
    lblFields = ViewerCaption(QStringLiteral("  Fields"), pnlFields);
    pnlRawValue = new QWidget(pnlFields);
    pnlRawValue->setObjectName(QStringLiteral("pnlRawValue"));
    edtRawValue = new QLineEdit(pnlRawValue);
    edtRawValue->setObjectName(QStringLiteral("edtRawValue"));
    edtRawValue->setReadOnly(true);
    // The filter refreshes the position labels on key and mouse release, in addition to the two
    // signals connected further down.
    edtRawValue->installEventFilter(this);
    lblLength = NamedLabel("lblLength", QStringLiteral("Length"), pnlRawValue);
    lblLengthValue = NamedLabel("lblLengthValue", QStringLiteral("0"), pnlRawValue);
    lblCurPos = NamedLabel("lblCurPos", QStringLiteral("Cur Pos"), pnlRawValue);
    lblCurPosValue = NamedLabel("lblCurPosValue", QStringLiteral("0"), pnlRawValue);
    lblSelected = NamedLabel("lblSelected", QStringLiteral("Selected"), pnlRawValue);
    lblStart = NamedLabel("lblStart", QStringLiteral("Start:"), pnlRawValue);
    lblStartValue = NamedLabel("lblStartValue", QStringLiteral("0"), pnlRawValue);
    lblEnd = NamedLabel("lblEnd", QStringLiteral("End:"), pnlRawValue);
    lblEndValue = NamedLabel("lblEndValue", QStringLiteral("0"), pnlRawValue);
    lblLen = NamedLabel("lblLen", QStringLiteral("Len:"), pnlRawValue);
    lblLenValue = NamedLabel("lblLenValue", QStringLiteral("0"), pnlRawValue);
    auto *LabelsLayout = new QHBoxLayout;
    for (QLabel *L : {lblLength, lblLengthValue, lblCurPos, lblCurPosValue, lblSelected, lblStart,
                      lblStartValue, lblEnd, lblEndValue, lblLen, lblLenValue})
        LabelsLayout->addWidget(L);
    LabelsLayout->addStretch(1);
    auto *RawValueLayout = new QVBoxLayout(pnlRawValue);
    // The line is as wide as its panel less the margin on either side.
    RawValueLayout->setContentsMargins(8, 4, 8, 4);
    RawValueLayout->addWidget(edtRawValue);
    RawValueLayout->addLayout(LabelsLayout);
    grdFields = new TZOLTEDIViewerFieldGrid(pnlFields);
    grdFields->setObjectName(QStringLiteral("grdFields"));
    grdFields->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Field"), QStringLiteral("Value")});
    grdFields->verticalHeader()->hide();
    grdFields->horizontalHeader()->setStretchLastSection(true);
    grdFields->setColumnWidth(fcFieldNum, 50);
    grdFields->setColumnWidth(fcFieldName, 220);
    grdFields->setSelectionMode(QAbstractItemView::SingleSelection);
    stbRecords = new QStatusBar(pnlFields);
    stbRecords->setObjectName(QStringLiteral("stbRecords"));
    stbRecords->setSizeGripEnabled(false);
    auto *FieldsLayout = new QVBoxLayout(pnlFields);
    FieldsLayout->setContentsMargins(0, 0, 0, 0);
    FieldsLayout->setSpacing(0);
    FieldsLayout->addWidget(lblFields);
    FieldsLayout->addWidget(pnlRawValue);
    FieldsLayout->addWidget(grdFields, 1);
    // While the grid is hidden this empty stretch takes up the free height and keeps the status
    // bar at the bottom. With the grid visible, its stretch factor of 1 wins over the 0 here.
    FieldsLayout->addStretch(0);
    FieldsLayout->addWidget(stbRecords);
    // Both stay hidden until ShowRecord finds a record with fields, and LoadData hides them again
    // when a parse is broken off.
    pnlRawValue->hide();
    grdFields->hide();

    splRecords = new QSplitter(Qt::Horizontal, tabRecordView);
    splRecords->setObjectName(QStringLiteral("splRecords"));
    splRecords->addWidget(pnlRecords);
    splRecords->addWidget(pnlFields);
    splRecords->setStretchFactor(1, 1);
    auto *RecordViewLayout = new QVBoxLayout(tabRecordView);
    RecordViewLayout->setContentsMargins(0, 0, 0, 0);
    RecordViewLayout->addWidget(splRecords);

    // Raw View
    tbrRawView = new QToolBar(QStringLiteral("Raw View"), tabRawView);
    tbrRawView->setObjectName(QStringLiteral("tbrRawView"));
    edtFind = new QLineEdit(tbrRawView);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setMaximumWidth(200);
    tbrRawView->addWidget(edtFind);
    itmFind = tbrRawView->addAction(QStringLiteral("&Find"));
    tbrRawView->addSeparator();
    itmSelectAll = tbrRawView->addAction(QStringLiteral("Select &All"));
    itmCopy = tbrRawView->addAction(QStringLiteral("&Copy"));
    itmFormatXML = tbrRawView->addAction(QStringLiteral("Format XML"));
    itmShowSpecialChars = tbrRawView->addAction(QStringLiteral("Show Special Chars"));
    itmRevert = tbrRawView->addAction(QStringLiteral("Revert"));
    itmSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    itmCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    itmShowSpecialChars->setCheckable(true);
    // SetRawText enables this for XML data, and FormatXMLText enables Revert once there is an
    // original to go back to.
    itmFormatXML->setEnabled(false);
    itmRevert->setEnabled(false);
    synRaw = new TSynEdit(tabRawView);
    synRaw->setObjectName(QStringLiteral("synRaw"));
    synRaw->SetReadOnly(true);
    synXML = new TSynXMLSyn(this);
    synRaw->SetHighlighter(synXML);
    synRaw->SetHighlighterEnabled(false);
    // Lets eventFilter catch Ctrl+F in the editor and send the focus to the find box.
    synRaw->installEventFilter(this);
    const QList<QAction *> RawGroup{itmSelectAll, itmCopy, itmFormatXML, itmShowSpecialChars,
                                    itmRevert};
    // The shortcuts work only with the focus in or under a widget that carries the action. With a
    // window-wide context, Ctrl+A and Ctrl+C would compete with the other edit fields of the
    // window.
    for (QAction *A : RawGroup)
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    synRaw->addActions({itmSelectAll, itmCopy});
    popRaw = new QMenu(this);
    popRaw->addActions(RawGroup);
    synRaw->setContextMenuPolicy(Qt::CustomContextMenu);
    stbRaw = new QStatusBar(tabRawView);
    stbRaw->setObjectName(QStringLiteral("stbRaw"));
    stbRaw->setSizeGripEnabled(false);
    lblCaret = NamedLabel("lblCaret", QStringLiteral("1:1"), stbRaw);
    stbRaw->addWidget(lblCaret);
    auto *RawLayout = new QVBoxLayout(tabRawView);
    RawLayout->setContentsMargins(0, 0, 0, 0);
    RawLayout->setSpacing(0);
    RawLayout->addWidget(tbrRawView);
    RawLayout->addWidget(synRaw, 1);
    RawLayout->addWidget(stbRaw);

    splMessages = new QSplitter(Qt::Vertical, this);
    splMessages->setObjectName(QStringLiteral("splMessages"));
    splMessages->addWidget(pnlMessages);
    splMessages->addWidget(pgcMain);
    splMessages->setStretchFactor(1, 1);
    splMessages->setSizes({100, 460});
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(splMessages);
    pgcMain->setCurrentIndex(0);

    // Wiring
    connect(tlRecords, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { popRecords->popup(tlRecords->viewport()->mapToGlobal(At)); });
    });
    connect(itmExpandAll, &QAction::triggered, this,
            [this] { Guarded([&] { tlRecords->FullExpand(); }); });
    connect(itmCollapseAll, &QAction::triggered, this,
            [this] { Guarded([&] { tlRecords->FullCollapse(); }); });
    connect(tlRecords, &TZOLTEDIViewerRecordTree::RowFocused, this,
            [this](int Row) { Guarded([&] { ShowRecord(Row); }); });
    // The raw text of a parsed file is costly to lay out and mask, so it is made when the tab is
    // first opened and not at load time.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        if (pgcMain->widget(Index) == tabRawView)
            Guarded([&] { FillRawText(); });
    });
    connect(edtRecordNumber, &QLineEdit::returnPressed, this,
            [this] { Guarded([&] { ShowRecordNumber(); }); });
    // ShowRecord blocks this signal while it refills the grid and then calls FieldSelected itself.
    connect(grdFields, &QTableWidget::currentCellChanged, this,
            [this] { Guarded([&] { FieldSelected(); }); });
    connect(edtRawValue, &QLineEdit::selectionChanged, this,
            [this] { Guarded([&] { UpdatePositionLabels(); }); });
    connect(edtRawValue, &QLineEdit::cursorPositionChanged, this,
            [this] { Guarded([&] { UpdatePositionLabels(); }); });
    connect(edtFind, &QLineEdit::returnPressed, this, [this] { Guarded([&] { Find(); }); });
    connect(itmFind, &QAction::triggered, this, [this] { Guarded([&] { Find(); }); });
    connect(itmSelectAll, &QAction::triggered, this,
            [this] { Guarded([&] { synRaw->SelectAll(); }); });
    connect(itmCopy, &QAction::triggered, this,
            [this] { Guarded([&] { synRaw->CopyToClipboard(); }); });
    connect(itmFormatXML, &QAction::triggered, this, [this] { Guarded([&] { FormatXML(); }); });
    connect(itmRevert, &QAction::triggered, this, [this] { Guarded([&] { Revert(); }); });
    connect(itmShowSpecialChars, &QAction::toggled, this,
            [this](bool On) { Guarded([&] { synRaw->SetShowSpecialChars(On); }); });
    connect(synRaw, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { popRaw->popup(synRaw->viewport()->mapToGlobal(At)); });
    });
    // This is a plain callback and not a signal, so Qt does not take it away with the frame; the
    // destructor clears it by hand.
    synRaw->OnStatusChange = [this] { UpdateCaretPanel(); };
}

// The child controls are destroyed after this body, by the base classes. Until then they could
// still call into a frame whose own members are gone, so the callbacks are cut first and the model
// is emptied after that.
TfraZOLTEDIViewerFrame::~TfraZOLTEDIViewerFrame() {
    synRaw->OnStatusChange = nullptr;
    // Null for signal and slot removes every connection from this control to the frame, the
    // lambdas included, because they were connected with the frame as their context.
    disconnect(tlRecords, nullptr, this, nullptr);
    disconnect(pgcMain, nullptr, this, nullptr);
    disconnect(grdFields, nullptr, this, nullptr);
    disconnect(edtRawValue, nullptr, this, nullptr);
    // The flat file goes before the controls that show it, the tree's rows first.
    FShownRecord = nullptr;
    tlRecords->RecordModel()->Clear();
    FFlatFile.reset();
}

// -- loading

bool TfraZOLTEDIViewerFrame::LoadFromFile(const QString &FileName) {
    // A folder or a missing path stops here with a message and false. The contents on screen stay,
    // since clearing them is left to LoadData.
    if (!QFileInfo(FileName).isFile()) {
        ShowProblem(QStringLiteral("Error"),
                    QStringLiteral("Unable to open file: invalid file path"),
                    QStringLiteral("You have specified an invalid file path.  Please choose "
                                   "another path and try again."));
        return false;
    }
    // Read once: detection, records and raw view all see the same bytes.
    QFile File(FileName);
    // A file that exists but cannot be opened raises an exception instead of returning false. The
    // old contents are still in place at this point too.
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(FileName), File.errorString()));
    LoadData(File.readAll());
    return true;
}

bool TfraZOLTEDIViewerFrame::LoadFromStream(TMemoryStream &Stream) {
    // Takes the buffer from its start, whatever the stream's position. The bytes are copied, so
    // the caller may free the stream as soon as this returns.
    LoadData(QByteArray(Stream.Memory(), qsizetype(Stream.Size())));
    return true;
}

bool TfraZOLTEDIViewerFrame::LoadFromString(const QByteArray &Data) {
    LoadData(Data);
    return true;
}

bool TfraZOLTEDIViewerFrame::LoadFromClipboard() {
    // The question comes before the clipboard is looked at, and only when a parsed file is loaded.
    // Answering no returns false and changes nothing.
    if (FFlatFile &&
        !AskToLoad(QStringLiteral("Load from Clipboard"),
                   QStringLiteral("Are you sure you wish to load the contents of the clipboard "
                                  "into the EDI Viewer?  This will clear the current contents.")))
        return false;
    const QMimeData *Mime = QApplication::clipboard()->mimeData();
    if (Mime && Mime->hasText())
        return LoadFromString(StringToWindows1252(Mime->text()));
    ShowProblem(QStringLiteral("Problem"), QStringLiteral("No Data Available"),
                QStringLiteral("There is no data in text format available to load from the "
                               "clipboard."));
    return false;
}

int TfraZOLTEDIViewerFrame::RecordRowCount() const {
    return tlRecords->RecordModel()->RowCount();
}

void TfraZOLTEDIViewerFrame::ClearLoad() {
    ClearData();
    lvMessages->clear();
    // This is the insert position for the next error, so it has to go back to 0 together with the
    // emptied list.
    FErrorRows = 0;
}

void TfraZOLTEDIViewerFrame::ClearData() {
    // The shown record and the tree refer into the flat file, so both let go before it is
    // destroyed. The message list is left alone, which is why LoadData can call this after a
    // failed parse and still leave the messages on screen.
    FShownRecord = nullptr;
    tlRecords->RecordModel()->Clear();
    FFlatFile.reset();
    FFlatFileClass = nullptr;
    FFlatFileScrubberClass = nullptr;
    FDamaged = false;
    FRawBytes = QByteArray();
    FRawPending = false;
    stbRecords->clearMessage();
    lblRecordCount->setText(QStringLiteral("of 0"));
}

// Runs in a fixed order: clear, detect, parse or fall back, tell the callback, set the raw text. A
// format error during the parse is absorbed in ShowFlatFile; other exceptions clean up here and go
// on to the caller.
void TfraZOLTEDIViewerFrame::LoadData(QByteArray Data) {
    ClearLoad();
    // The lines as a list of them holds them, without making each one's text.
    TZOLTFlatFileLines Lines;
    Lines.SetLines(TZOLTFlatFileLines::CodePageBytes(Data));
    // Data without lines is not offered to the formats and is handled as undetected.
    TZOLTEDIViewerFormatWrapper *Format =
        Lines.Count() > 0 ? ZOLTEDIViewerFormatList().FindFormat(Lines) : nullptr;
    AddMessage(Format ? QStringLiteral("File format autodetected as: ") + Format->FormatName()
                      : QStringLiteral("File format could not be autodetected"));
    std::unique_ptr<TZOLTEDIViewerFormatWrapper> Fallback;
    QString Text;
    // The whole text is decoded only if it is to be shown at once. For a parsed file Text stays
    // empty, and the raw view is filled later from FRawBytes.
    if (!Format || !Format->FlatFileClass())
        Text = DecodeData(Data);
    // A parsed file is shown from its lines alone.
    Data = QByteArray();
    if (!Format) {
        // The declaration may stand anywhere in the text. XML without one is shown as plain text,
        // with Format XML disabled.
        Fallback = std::make_unique<TZOLTEDIViewerDefaultFormatWrapper>(
            Text.contains(QLatin1String("<?xml")) ? TZOLTEDIViewerRawViewerFormat::rvfXML
                                                  : TZOLTEDIViewerRawViewerFormat::rvfPlainText);
        // The fallback is destroyed when this method ends. It has no flat file class and so does
        // not reach ShowFlatFile, where the tree is handed a pointer to its format that must live
        // longer.
        Format = Fallback.get();
    }

    if (Format->FlatFileClass()) {
        try {
            ShowFlatFile(*Format, Lines);
        } catch (...) {
            // Nothing half-read stays behind to be shown or scrubbed; the messages stay.
            ClearData();
            // These could still show a record of the file that has just been dropped, so they go
            // out of sight along with it.
            pnlRawValue->hide();
            grdFields->hide();
            SetRawText(QString(), TZOLTEDIViewerRawViewerFormat::rvfPlainText);
            // The callback is told before the exception goes on, since the normal notification
            // further down is not reached.
            if (FCallback)
                FCallback->NewDataLoaded(false);
            throw;
        }
    } else {
        // The record tab is left before it is hidden. The change of tab calls FillRawText, which
        // returns at once because ClearData has reset FRawPending.
        if (pgcMain->currentIndex() == 0)
            pgcMain->setCurrentIndex(1);
        pgcMain->setTabVisible(0, false);
    }
    if (FDamaged)
        stbRecords->showMessage(QStringLiteral("The file is incomplete or damaged"));
    if (FCallback)
        FCallback->NewDataLoaded(CanScrub());
    // For a parsed file this puts in the empty Text, which removes what the previous load left in
    // the editor.
    SetRawText(Text, Format->RawViewerFormat());
    // If the raw tab is already in front, no change of tab will come to trigger the fill, so it is
    // done here, after SetRawText, which would otherwise wipe the result.
    if (FRawPending && pgcMain->currentWidget() == tabRawView)
        FillRawText();
}

void TfraZOLTEDIViewerFrame::ShowFlatFile(const TZOLTEDIViewerFormatWrapper &Format,
                                          TZOLTFlatFileLines &Lines) {
    // The two classes are kept because Scrub needs them later to create a second file and its
    // scrubber.
    FFlatFileClass = Format.FlatFileClass();
    FFlatFileScrubberClass = Format.FlatFileScrubberClass();
    FFlatFile = FFlatFileClass->Create();
    // The parse may cut the lines otherwise: the raw view keeps them as they came.
    FRawBytes = Lines.Bytes();
    // The bytes alone do not say this, so FlatFileRawText sets both again before the lines are
    // laid out.
    FRawLastLineEnded = Lines.LastLineEnded();
    try {
        FFlatFile->Parse(Lines, this);
    } catch (const EZOLTFlatFileFormatError &) {
        // Each fault is in the message list already; what was read is shown, marked.
        FDamaged = true;
    }
    // The parse's pieces go; the bytes stay with the file and the raw view.
    Lines.SetBytes(QByteArray());
    TZOLTEDIViewerRecordArrangement Arrangement;
    Format.ArrangeDisplayRecords(*FFlatFile, Arrangement);
    // The model gets plain pointers while the frame goes on owning the file, so each path that
    // resets FFlatFile has to clear the model first.
    tlRecords->RecordModel()->SetRecords(FFlatFile.get(), &Format, std::move(Arrangement));
    MarkFaults();
    pgcMain->setTabVisible(0, true);
    // Focusing a row is meant to raise RowFocused, which calls ShowRecord. A file without records
    // has no top node, and then no row is focused.
    if (TZOLTEDIViewerRecordNode *First = tlRecords->TopNode())
        tlRecords->FocusRow(First->Row());
    // Marks the raw text as due. It takes effect on the next call of FillRawText, which also needs
    // FFlatFile to be set.
    FRawPending = true;
}

void TfraZOLTEDIViewerFrame::MarkFaults() {
    const TZOLTFlatFile &File = *FFlatFile;
    for (const TZOLTFlatFileError &Error : File.Errors()) {
        // The last record read at or before the fault's place: a fault past the end (a
        // missing trailer) marks the last record.
        int Low = 0, High = File.RecordCount();
        while (Low < High) {
            const int Mid = Low + (High - Low) / 2;
            if (File.RecordLineNumber(Mid) <= Error.RecordNumber)
                Low = Mid + 1;
            else
                High = Mid;
        }
        // A fault before the first record leaves Low at 0; max turns the resulting -1 into record
        // 0.
        tlRecords->RecordModel()->MarkFault(std::max(Low - 1, 0), Error.Text);
    }
}

// Rebuilds the lines from the kept bytes in a local list, lets the file's own PrettyFormat arrange
// them and masks the joined text last, so the masking has to cope with a layout that differs from
// the records.
QString TfraZOLTEDIViewerFrame::FlatFileRawText() const {
    TZOLTFlatFileLines Lines;
    Lines.SetBytes(FRawBytes);
    Lines.SetLastLineEnded(FRawLastLineEnded);
    FFlatFile->PrettyFormat(Lines);
    return MaskedRawText(JoinLines(Lines));
}

void TfraZOLTEDIViewerFrame::FillRawText() const {
    // Called on a change of tab, after a load, by Find and by RawText. Once the text has been
    // made, or if no file was parsed, later calls cost nothing and leave the editor alone.
    if (!FRawPending || !FFlatFile)
        return;
    FRawPending = false;
    const QString Text = FlatFileRawText();
    // The bytes are let go only now, because FlatFileRawText reads them. From here on the editor
    // holds the text.
    FRawBytes = QByteArray();
    synRaw->SetText(Text);
}

void TfraZOLTEDIViewerFrame::SetRawText(const QString &Text, TZOLTEDIViewerRawViewerFormat Format) {
    const bool XML = Format == TZOLTEDIViewerRawViewerFormat::rvfXML;
    synRaw->clear();
    // Any text saved for Revert belongs to the previous contents, so it must not be put back over
    // the new ones.
    itmRevert->setEnabled(false);
    itmFormatXML->setEnabled(XML);
    synRaw->SetHighlighterEnabled(XML);
    synRaw->SetText(Text);
    // Comes last because success turns Revert on again and replaces the text set above. If
    // formatting fails, the original stays in the editor and a warning is added.
    if (XML)
        FormatXMLText(Text);
}

// -- messages

void TfraZOLTEDIViewerFrame::AddMessageRow(const QString &Text, TMessageKind Kind) {
    // Indexed by the message kind, so the order has to follow the values of TMessageKind: message,
    // warning, error.
    static const QStyle::StandardPixmap Icons[] = {QStyle::SP_MessageBoxInformation,
                                                   QStyle::SP_MessageBoxWarning,
                                                   QStyle::SP_MessageBoxCritical};
    auto *Item = new QTreeWidgetItem({Text});
    Item->setIcon(0, style()->standardIcon(Icons[Kind]));
    Item->setData(0, Qt::UserRole, int(Kind));
    if (Kind == mkError) {
        // Errors stand at the top, in the order they came, in red.
        Item->setForeground(0, Qt::red);
        // FErrorRows counts the errors already at the top. The first goes in at row 0 and the
        // second at row 1, below the first and above the messages and warnings.
        lvMessages->insertTopLevelItem(FErrorRows++, Item);
    } else {
        lvMessages->addTopLevelItem(Item);
    }
}

void TfraZOLTEDIViewerFrame::AddMessage(const QString &Text) {
    AddMessageRow(Text, mkMessage);
}

void TfraZOLTEDIViewerFrame::AddWarning(const QString &Text) {
    AddMessageRow(Text, mkWarning);
}

void TfraZOLTEDIViewerFrame::AddError(const QString &Text) {
    AddMessageRow(Text, mkError);
}

// -- records and fields

void TfraZOLTEDIViewerFrame::ShowRecord(int Row) {
    if (Row < 0 || !FFlatFile)
        return;
    // Tree rows and records are numbered separately, so the row is translated first. A row that
    // stands for no valid record leaves the display as it is.
    const int ID = tlRecords->RecordModel()->RecordOfRow(Row);
    if (ID < 0 || ID >= FFlatFile->RecordCount())
        return;
    TClaimRecord *Record = FFlatFile->ClaimRecord(ID);
    FShownRecord = Record;
    // The line is masked before it reaches the edit. Each secret is replaced by as many asterisks,
    // so the character positions used by FieldSelected still fit.
    edtRawValue->setText(Windows1252ToString(MaskedRecordData(*Record, Record->ClaimRecordData())));

    // Emptying and filling the grid changes the current cell. Without the blocker FieldSelected
    // would run in the middle of the refill, when a row may not have its items yet.
    const QSignalBlocker Blocker(grdFields);
    grdFields->setRowCount(0);
    const auto AddRow = [this](const QString &Num, const QString &Name, const QString &Value,
                               int Index, int SubIndex) {
        const int Row = grdFields->rowCount();
        grdFields->insertRow(Row);
        auto *NumItem = new QTableWidgetItem(Num.left(FieldNumWidth));
        NumItem->setData(FieldIndexRole, Index);
        NumItem->setData(FieldSubIndexRole, SubIndex);
        auto *NameItem = new QTableWidgetItem(Name.left(FieldNameWidth));
        // Number and name are read-only; only the value item keeps the editable flag, in line with
        // IsColumnEditable.
        for (QTableWidgetItem *Item : {NumItem, NameItem})
            Item->setFlags(Item->flags() & ~Qt::ItemIsEditable);
        grdFields->setItem(Row, fcFieldNum, NumItem);
        grdFields->setItem(Row, fcFieldName, NameItem);
        grdFields->setItem(Row, fcValue, new QTableWidgetItem(Value));
    };
    for (int i = 0; i < Record->FieldCount(); ++i) {
        const TClaimField *Field = Record->ClaimField(i);
        // A field with sub-fields gets no row of its own, only one for each part. Field 4 with two
        // parts gives the rows "4.0" and "4.1", while a plain field 5 gives "5" with a sub-index
        // of -1.
        if (Field->SubFieldCount() == 0) {
            AddRow(QString::number(i), Field->ClaimFieldName, FieldValueText(*Field), i, -1);
            continue;
        }
        for (int j = 0; j < Field->SubFieldCount(); ++j) {
            const TClaimField *Sub = Field->SubClaimField(j);
            AddRow(QStringLiteral("%1.%2").arg(i).arg(j),
                   Field->ClaimFieldName + QStringLiteral("->") + Sub->ClaimFieldName,
                   FieldValueText(*Sub), i, j);
        }
    }
    const bool Any = grdFields->rowCount() > 0;
    // A long field name (a sub-field's with its field's) is read whole.
    grdFields->resizeColumnToContents(fcFieldName);
    // The column is widened for long names but does not get narrower than its initial 220.
    grdFields->setColumnWidth(fcFieldName, std::max(220, grdFields->columnWidth(fcFieldName)));
    pnlRawValue->setVisible(Any);
    grdFields->setVisible(Any);
    edtRecordNumber->setEnabled(Any);
    // Record indexes start at 0 and the number box at 1; ShowRecordNumber subtracts the 1 again.
    edtRecordNumber->setText(QString::number(ID + 1));
    lblRecordCount->setText(QStringLiteral("of %1").arg(RecordRowCount()));
    if (Any)
        grdFields->setCurrentCell(0, fcFieldName);
    // Called by hand because the signal that normally does it is still blocked. It also refreshes
    // the labels for a record without fields.
    FieldSelected();
}

void TfraZOLTEDIViewerFrame::ShowRecordNumber() {
    bool Ok = false;
    // Text that is not a number, or one below 1, is ignored and stays in the box. Typing 7 looks
    // up record 6, and a record without a row in the tree is ignored as well.
    const int Number = edtRecordNumber->text().trimmed().toInt(&Ok);
    if (!Ok || Number < 1 || !FFlatFile)
        return;
    const int Row = tlRecords->RecordModel()->RowOfRecord(Number - 1);
    if (Row >= 0)
        tlRecords->FocusRow(Row);
}

void TfraZOLTEDIViewerFrame::FieldSelected() {
    const int Row = grdFields->currentRow();
    // Only fixed records have positions to select by. A row for a sub-field selects the whole
    // field it belongs to, as only the field index is read here.
    if (FShownRecord && Row >= 0 && FShownRecord->ClaimRecordType == TClaimRecordType::crtFixed) {
        const int Index = grdFields->item(Row, fcFieldNum)->data(FieldIndexRole).toInt();
        const TClaimField *Field = FShownRecord->ClaimField(Index);
        // StartPos and EndPos count from 1 and include both ends, while the edit counts from 0. A
        // field from 10 to 14 selects 5 characters from position 9.
        edtRawValue->setSelection(Field->StartPos - 1, Field->EndPos - Field->StartPos + 1);
    }
    UpdatePositionLabels();
}

void TfraZOLTEDIViewerFrame::UpdatePositionLabels() {
    const QString Selected = edtRawValue->selectedText();
    // With a selection the start is its left edge, whichever way it was dragged; without one it is
    // the cursor. A selection of 5 characters from 9 shows start 9, end 14 and length 5, so the
    // end is the position after the last selected character.
    const int Start = edtRawValue->hasSelectedText() ? edtRawValue->selectionStart()
                                                     : edtRawValue->cursorPosition();
    lblLengthValue->setText(QString::number(edtRawValue->text().size()));
    lblCurPosValue->setText(QString::number(Start));
    lblStartValue->setText(QString::number(Start));
    lblEndValue->setText(QString::number(Start + Selected.size()));
    lblLenValue->setText(QString::number(Selected.size()));
}

QByteArray TfraZOLTEDIViewerFrame::MaskedRecordData(const TClaimRecord &Definition,
                                                    QByteArray Data) {
    if (!HasSecrets(Definition))
        return Data;
    const bool Fixed = Definition.ClaimRecordType == TClaimRecordType::crtFixed;
    // Values are looked up in this untouched copy. Reading them from Data would go wrong once an
    // earlier field had been starred and its delimiters or text were changed.
    const QByteArray Text = Data;
    const auto Mask = [&](const TClaimField &Field, bool ByPosition) {
        // Positions count from 1 with both ends included. For 3 to 5 in "ABCDEFG" the loop covers
        // indexes 2 to 4 and gives "AB***FG"; in "ABCD" the end is cut to 4 and the result is
        // "AB**". A field without usable positions falls through to masking by value.
        if (ByPosition && Field.StartPos >= 1 && Field.EndPos >= Field.StartPos) {
            const int End = std::min<int>(Field.EndPos, int(Data.size()));
            for (int p = Field.StartPos - 1; p < End; ++p)
                Data[p] = SecretMaskChar;
            return;
        }
        const QByteArray Value = Field.ValueIn(Text);
        // The value is starred wherever it stands in the record. Blank values are skipped, since a
        // value of three spaces would otherwise star each run of three spaces in the data.
        if (!Value.trimmed().isEmpty())
            Data.replace(Value, QByteArray(Value.size(), SecretMaskChar));
    };
    for (int i = 0; i < Definition.FieldCount(); ++i) {
        const TClaimField *Field = Definition.FieldDefinition(i);
        if (Field->Secret)
            Mask(*Field, Fixed);
        // Sub-fields are masked by value even in a fixed record. IsSecret also takes in the parts
        // of a field that is itself secret.
        for (int j = 0; j < Field->SubFieldCount(); ++j)
            if (IsSecret(*Field->SubClaimField(j)))
                Mask(*Field->SubClaimField(j), false);
    }
    return Data;
}

QString TfraZOLTEDIViewerFrame::MaskedRawText(const QString &Text) const {
    QString Result = Text;
    // Whether a record's definition has secrets, once per definition.
    std::vector<std::pair<const TClaimRecord *, bool>> Known;
    // Keyed by the definition's address, which works because many records can share one
    // definition. The answer is copied out of the list, so a later growth of the vector does not
    // matter.
    const auto Secrets = [&Known](const TClaimRecord &Definition) {
        for (const auto &[D, Has] : Known)
            if (D == &Definition)
                return Has;
        Known.emplace_back(&Definition, HasSecrets(Definition));
        return Known.back().second;
    };
    for (int i = 0; i < FFlatFile->RecordCount(); ++i) {
        const TClaimRecord &Definition = FFlatFile->RecordDefinition(i);
        if (!Secrets(Definition))
            continue;
        const QByteArray Data = FFlatFile->RecordText(i).toByteArray();
        const QString Plain = Windows1252ToString(Data);
        const QString Masked = Windows1252ToString(MaskedRecordData(Definition, Data));
        // Nothing was starred, for instance because the secret fields are blank, so there is no
        // need to search the text.
        if (Plain == Masked)
            continue;
        // When the record stands in the text unchanged, it is swapped as a whole, which keeps the
        // masking within that record's text. The replacement takes all occurrences, so records
        // with the same text are masked together.
        if (Result.contains(Plain)) {
            Result.replace(Plain, Masked);
            continue;
        }
        // The raw lines were laid out otherwise: every secret value goes, wherever it stands.
        for (int f = 0; f < Definition.FieldCount(); ++f) {
            const TClaimField *Field = Definition.FieldDefinition(f);
            const QString Value = Windows1252ToString(Field->ValueIn(Data));
            if (Field->Secret && !Value.trimmed().isEmpty())
                Result.replace(Value, QString(Value.size(), QLatin1Char(SecretMaskChar)));
        }
    }
    return Result;
}

// -- raw view

void TfraZOLTEDIViewerFrame::FormatXML() {
    FormatXMLText(synRaw->Text());
}

void TfraZOLTEDIViewerFrame::FormatXMLText(const QString &Original) {
    QString Formatted, Error;
    if (!IndentXML(Original, Formatted, Error)) {
        AddWarning(QStringLiteral("Raw View data could not be formatted as XML: ") + Error);
        return;
    }
    // Saved only after the formatting has worked, so a failed attempt leaves both the text on
    // screen and an earlier saved original alone.
    FRevertText = Original;
    itmRevert->setEnabled(true);
    AddWarning(QStringLiteral("Raw View data has been formatted and likely modified from the "
                              "actual stored data.  Click Revert button to restore actual "
                              "data."));
    synRaw->SetText(Formatted);
}

void TfraZOLTEDIViewerFrame::Revert() {
    synRaw->SetText(FRevertText);
    itmRevert->setEnabled(false);
    AddMessage(QStringLiteral("Raw View data has been reverted to original data."));
}

QString TfraZOLTEDIViewerFrame::RawText() const {
    // The text may still be waiting to be made; without this a caller would get an empty string
    // for a parsed file whose raw tab was not opened.
    FillRawText();
    return synRaw->Text();
}

void TfraZOLTEDIViewerFrame::Find() {
    // The search runs over the editor's text, so that has to be filled in first. An empty search
    // box does nothing.
    FillRawText();
    const QString What = edtFind->text();
    if (!What.isEmpty())
        synRaw->SearchForward(What);
}

void TfraZOLTEDIViewerFrame::UpdateCaretPanel() {
    lblCaret->setText(synRaw->CaretXYText());
}

bool TfraZOLTEDIViewerFrame::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == edtRawValue &&
        (Event->type() == QEvent::KeyRelease || Event->type() == QEvent::MouseButtonRelease)) {
        Guarded([&] { UpdatePositionLabels(); });
    } else if (Watched == synRaw && Event->type() == QEvent::KeyPress) {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+F passes through. Returning true keeps
        // the key from the editor; all other events go on to the base class.
        if (Key->key() == Qt::Key_F && Key->modifiers() == Qt::ControlModifier) {
            edtFind->setFocus();
            edtFind->selectAll();
            return true;
        }
    }
    return TZOLTFrame::eventFilter(Watched, Event);
}

// -- scrubbing and message boxes

void TfraZOLTEDIViewerFrame::Scrub(TStream *Stream) {
    // The caller has to make sure a scrub is possible, as the window does by enabling its action
    // from NewDataLoaded. A breach raises an exception before anything is written to the stream.
    if (!FFlatFile || !FFlatFileScrubberClass || !Stream)
        throw EAssertionFailed(
            QStringLiteral("Assertion failed: a loaded file, its scrubber and a stream"));
    // A file its format found broken would give a partial copy.
    if (FDamaged)
        throw EAssertionFailed(QStringLiteral("Assertion failed: the file is not damaged"));
    // The work is done on a second file of the same class, so the one on screen keeps its data.
    // The scrubber is declared after the copy it points to and is therefore destroyed before it.
    std::unique_ptr<TZOLTFlatFile> Copy = FFlatFileClass->Create();
    std::unique_ptr<TZOLTFlatFileScrubber> Scrubber = FFlatFileScrubberClass->Create(Copy.get());
    // The copy has to be filled before Scrub runs and written after it; in another order the
    // stream would hold nothing or the unscrubbed data.
    FFlatFile->CopyRawDataTo(*Copy);
    Scrubber->Scrub();
    Copy->WriteToStream(*Stream);
    // Writing leaves the position at the end. Going back to the start lets the caller read the
    // result straight away.
    Stream->SetPosition(0);
}

bool TfraZOLTEDIViewerFrame::AskToLoad(const QString &Title, const QString &Message) {
    TfrmZOLTForm *Form = GetParentZOLTForm();
    // True only for an explicit Yes; any other result counts as a refusal. A frame that stands on
    // no form passes a null handler.
    return AppMsgBox(QStringLiteral("Confirm"), Title, Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 1, 0,
                     FSoundOn,
                     Form ? Form->GetFormHandler() : nullptr) == TZOLTMessageBoxResult::frYes;
}

void TfraZOLTEDIViewerFrame::ShowProblem(const QString &Caption, const QString &Title,
                                         const QString &Message) {
    TfrmZOLTForm *Form = GetParentZOLTForm();
    AppMsgBox(Caption, Title, Message, QString(), QString(), TZOLTMessageBoxKind::fkError,
              TZOLTMessageBoxButtons::fbOk, 1, 0, FSoundOn,
              Form ? Form->GetFormHandler() : nullptr);
}
