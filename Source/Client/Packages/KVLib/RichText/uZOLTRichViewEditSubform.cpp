/*
 * Edits a rich-text document held in a field, a pair of streams or a file, and carries its mail
 * merge through design and execution. The first stream holds the document, the second a side XML
 * with merge items, options and page headers. A merge token in the text carries a number as its
 * tag; the matching item waits in FDocMMItems, or in FDocMMItemsUndo while only the undo history
 * holds the token. Loading parses the side XML into plain values, then changes the form under
 * FLoading, which silences change and token reports. Print, preview and fax draw headers through
 * PrintPagePrepaint.
 */
#include "uZOLTRichViewEditSubform.h"

#include "uZOLTMailMergeItemRender.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTParamCollection.h"
#include "uZOLTRichViewEditFax.h"
#include "uZOLTRichViewEditor.h"
#include "uZOLTRichViewGlobals.h"

#include "DB/DB.h"
#include "Log/CodeSite.h"
#include "RTL/ComponentStream.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "RichText/RVItem.h"
#include "RichText/RVNative.h"
#include "RichText/RVRtf.h"
#include "Spell/Spell.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QActionGroup>
#include <QPushButton>
#include <QSpinBox>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>

#include <cmath>

IZOLTRichViewEditFaxCallback::~IZOLTRichViewEditFaxCallback() = default;

// -- the plain text of stored comments

namespace {

// RTF is 7-bit; a character beyond that (a memo field keeps characters, not bytes) goes to the
// reader as the \uN it stands for.
QByteArray RtfBytesOfText(const QString &Text) {
    QByteArray Bytes;
    Bytes.reserve(Text.size());
    for (QChar C : Text) {
        if (C.unicode() < 0x80)
            Bytes.append(char(C.unicode()));
        else
            Bytes += "\\u" + QByteArray::number(qint16(C.unicode())) + "?";
    }
    return Bytes;
}

// A memo field, and any field of text, keeps characters: plain text as it is, RTF as its 7-bit
// text. Only a blob keeps bytes.
bool IsMemo(const TField *Field) {
    // A field that is no blob, or a blob that is a memo, answers true. RefreshFromField and
    // SaveToField choose between characters and bytes by this, and CheckField refuses RVF for such
    // fields.
    return !dynamic_cast<const TBlobField *>(Field) || dynamic_cast<const TMemoField *>(Field);
}

bool LooksLikeRtf(const QByteArray &Bytes) {
    return Bytes.startsWith("{\\rtf");
}

} // namespace

// Text that does not start as RTF comes back unchanged, trailing blanks included. RTF goes through
// RtfBytesOfText to the reader; if the reader refuses it, the answer is an empty string and not an
// exception. Trailing white space is cut from converted text only.
QString RichTextToPlainText(const QString &Text) {
    if (!Text.startsWith(QStringLiteral("{\\rtf")))
        return Text;
    QString Result;
    try {
        Result = RTFToPlainText(RtfBytesOfText(Text));
    } catch (const ERichTextError &) {
        return QString();
    }
    while (!Result.isEmpty() && Result.back().isSpace())
        Result.chop(1);
    return Result;
}

// -- header slots

TZOLTRichViewEditHeaderFooterObj::TZOLTRichViewEditHeaderFooterObj(QWidget *Parent)
    : DocMMItems(true)
    , RichViewEdit(new TRichViewEdit(Parent)) {
    // The editor is hidden: it holds the slot's document in parsed form, for printing, for the
    // tokens GetValuesNeeded walks and for the merge. Stream1 keeps the same document as stored
    // bytes, so a change to one has to be carried to the other.
    RichViewEdit->hide();
    TRVStyle Style;
    Style.StyleMode = TRVStyleMode::rvsmDynamic;
    RichViewEdit->SetStyle(Style);
}

TZOLTRichViewEditHeaderFooterObj::~TZOLTRichViewEditHeaderFooterObj() = default;

void TZOLTRichViewEditHeaderFooterObj::Clear() {
    Stream1.Clear();
    Stream2.Clear();
    DocMMItems.Clear();
    RichViewEdit->Clear();
    // Runs after the document is emptied, when no text refers to the styles any more; before that,
    // the styles in use would be kept.
    RichViewEdit->Style().DeleteUnusedStyles(*RichViewEdit->document());
}

// -- the clipboard holder

KV_DEFINE_CLASS(TZOLTRichViewEditMMItems, TOwnedCollection)

TZOLTRichViewEditMMItems::TZOLTRichViewEditMMItems(TPersistent *Owner)
    : TOwnedCollection(Owner, TZOLTMailMergeInsertedItem::StaticClassInfo()) {}

TZOLTRichViewEditMMItems::~TZOLTRichViewEditMMItems() = default;

TZOLTMailMergeInsertedItem *TZOLTRichViewEditMMItems::Add() {
    return static_cast<TZOLTMailMergeInsertedItem *>(TCollection::Add());
}

TZOLTMailMergeInsertedItem *TZOLTRichViewEditMMItems::Item(int Index) const {
    return ItemsAs<TZOLTMailMergeInsertedItem>(Index);
}

KV_DEFINE_CLASS(TZOLTRichViewEditMMUserVarDefList, TOwnedCollection)

TZOLTRichViewEditMMUserVarDefList::TZOLTRichViewEditMMUserVarDefList(TPersistent *Owner)
    : TOwnedCollection(Owner, TZOLTMailMergeUserVariable::StaticClassInfo()) {}

TZOLTRichViewEditMMUserVarDefList::~TZOLTRichViewEditMMUserVarDefList() = default;

TZOLTMailMergeUserVariable *TZOLTRichViewEditMMUserVarDefList::Add() {
    return static_cast<TZOLTMailMergeUserVariable *>(TCollection::Add());
}

TZOLTMailMergeUserVariable *TZOLTRichViewEditMMUserVarDefList::Item(int Index) const {
    return ItemsAs<TZOLTMailMergeUserVariable>(Index);
}

// Linear search with an exact, case-sensitive match; null when no definition has the ID.
// CopyToMime relies on the null to add each user variable's definition once, and PasteFromMime to
// see whether a pasted item brought one.
TZOLTMailMergeUserVariable *
TZOLTRichViewEditMMUserVarDefList::FindItemByVariableID(const QString &UserVariableID) const {
    for (int I = 0; I < Count(); ++I)
        if (Item(I)->UserVariableID == UserVariableID)
            return Item(I);
    return nullptr;
}

KV_BEGIN_CLASS(TZOLTRichViewEditMMClipboard, TComponent)
    .Property("MMItems", &TZOLTRichViewEditMMClipboard::MMItems)
    .Property("MMUserVariableDefinitions",
              &TZOLTRichViewEditMMClipboard::MMUserVariableDefinitions);
KV_END_CLASS

TZOLTRichViewEditMMClipboard::TZOLTRichViewEditMMClipboard(TComponent *AOwner)
    : TComponent(AOwner)
    , FMMUserVariableDefinitions(std::make_unique<TZOLTRichViewEditMMUserVarDefList>(this))
    , FMMItems(std::make_unique<TZOLTRichViewEditMMItems>(this)) {}

TZOLTRichViewEditMMClipboard::~TZOLTRichViewEditMMClipboard() = default;

// The block is a four-byte little-endian length followed by the streamed component. The length is
// not known until the component is written, so a zero holds its place and is overwritten at the
// end: 120 streamed bytes give a block of 124 whose first four bytes say 120.
QByteArray TZOLTRichViewEditMMClipboard::SaveToBlock() const {
    TMemoryStream Stream;
    const quint32 Placeholder = 0;
    Stream.Write(&Placeholder, 4);
    WriteComponentToStream(Stream, const_cast<TZOLTRichViewEditMMClipboard *>(this));
    QByteArray Block = Stream.Bytes();
    qToLittleEndian<quint32>(quint32(Block.size() - 4), Block.data());
    return Block;
}

void TZOLTRichViewEditMMClipboard::LoadFromBlock(const QByteArray &Block) {
    // Refuses a block too short to hold its length, or whose length does not match what follows,
    // such as one of 124 bytes saying 119. The size test comes first because reading the length
    // needs four bytes.
    if (Block.size() < 4 ||
        qFromLittleEndian<quint32>(Block.constData()) != quint32(Block.size() - 4))
        throw EReadError(QStringLiteral("The merge items on the clipboard are damaged."));
    // Read into a fresh holder, so a damaged stream leaves this one untouched.
    TZOLTRichViewEditMMClipboard Read;
    TBytesStream Stream(Block.mid(4));
    ReadComponentOfClassFromStream(Stream, &Read);
    MoveCollectionItems(*Read.FMMItems, *FMMItems);
    MoveCollectionItems(*Read.FMMUserVariableDefinitions, *FMMUserVariableDefinitions);
}

void PutMMItemsOnClipboard(QMimeData &Data, const TZOLTRichViewEditMMClipboard &Items) {
    Data.setData(QLatin1String(ZOLTMailMergeItemsClipboardFormat), Items.SaveToBlock());
}

// False means the clipboard holds no merge items. A block that is there but damaged raises from
// LoadFromBlock instead, so false does not stand for a failed read.
bool ReadMMItemsFromClipboard(TZOLTRichViewEditMMClipboard &Items) {
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
    if (!Data || !Data->hasFormat(QLatin1String(ZOLTMailMergeItemsClipboardFormat)))
        return false;
    Items.LoadFromBlock(Data->data(QLatin1String(ZOLTMailMergeItemsClipboardFormat)));
    return true;
}

// -- the side XML, read into plain values first so that a refused text changes nothing

struct TRVSideXMLItem {
    // The number that ties the item to its token: the token in the document carries it as its tag.
    int UniqueID = 0;
    QString ItemID;
    TZOLTMailMergeItemType Type = TZOLTMailMergeItemType::sitData;
    QStringList Options;
};

// One header of the side XML. Data1 is the header's own document, Data2 the side XML that belongs
// to it, and Items what was parsed from Data2; Slot indexes FHeadersFootersList.
struct TRVSideXMLHeader {
    int Slot = 0;
    QByteArray Data1;
    QByteArray Data2;
    std::vector<TRVSideXMLItem> Items;
};

// Everything read from one side XML before the form is touched. In header mode only Version and
// Items are filled; the other fields keep these defaults.
struct TRVSideXML {
    int Version = 1;
    int NextID = 10000;
    QStringList Options;
    std::vector<TRVSideXMLItem> Items;
    std::vector<TRVSideXMLHeader> Headers;
};

namespace {

using Names = TZOLTRichViewEditXMLNames;

// What a token turns into when the merge has no value for it.
const QString InvalidMergeText = QStringLiteral("<INVALID!>");
constexpr int FirstUniqueID = 10000;
// Documents are printed on letter paper.
constexpr double LetterWidthMM = 215.9;
// Index of "Mail Merge Item" in MainStyleSheet: "Normal text" is 0 and the Add calls follow in
// order. A style put in front of it there moves this number.
constexpr int MailMergeItemStyle = 6;
// Names of the header slots in the XML, by slot number. Slots 1 and 3 have none, so ParseSideXML
// and WriteXML deal with 0 and 2 only.
const char *const HeaderTypes[] = {"FIRSTPAGEHEADER", nullptr, "OTHERPAGESHEADER", nullptr};

QDomElement Child(const QDomElement &Parent, const char *Name) {
    return Parent.firstChildElement(QLatin1String(Name));
}

// Name=Value lines; an empty value removes the name, a later one overwrites an earlier.
void ReadOptions(const QDomElement &Parent, QStringList &Lines) {
    TStringList List;
    for (QDomElement E = Child(Parent, Names::Options); !E.isNull();
         E = E.nextSiblingElement(QLatin1String(Names::Options)))
        List.SetValues(Child(E, Names::Name).text(), Child(E, Names::Value).text());
    for (int I = 0; I < List.Count(); ++I)
        Lines << List.Strings(I);
}

// An item without a kind is a data field. A code has to match a known ID exactly, so a lookup that
// answers with some other entry is refused just like one that finds nothing.
TZOLTMailMergeItemType ItemTypeOfCode(const QDomElement &Item) {
    const QDomElement E = Child(Item, Names::MailMergeItemType);
    if (E.isNull())
        return TZOLTMailMergeItemType::sitData;
    const auto *Kind = ZOLTMailMergeConsts().MailMergeItemTypes().GetItemByID(E.text());
    if (!Kind || Kind->ID != E.text())
        throw EConvertError(QStringLiteral("\"%1\" is not a merge item kind; a merge item is "
                                           "\"D\" (data field) or \"U\" (user variable).")
                                .arg(E.text()));
    return static_cast<const TZOLTMailMergeItemTypesConstItem *>(Kind)->StrongType;
}

// A missing list needs no test: the child of a null element is null, so the loop does not run and
// the result is empty.
std::vector<TRVSideXMLItem> ReadItems(const QDomElement &Root) {
    std::vector<TRVSideXMLItem> Items;
    const QDomElement List = Child(Root, Names::MailMergeItems);
    for (QDomElement E = Child(List, Names::MailMergeItem); !E.isNull();
         E = E.nextSiblingElement(QLatin1String(Names::MailMergeItem))) {
        TRVSideXMLItem Item;
        Item.UniqueID = StrToInt(Child(E, Names::UniqueID).text());
        Item.ItemID = Child(E, Names::MailMergeItemID).text();
        Item.Type = ItemTypeOfCode(E);
        ReadOptions(E, Item.Options);
        Items.push_back(std::move(Item));
    }
    return Items;
}

// The default stands in for a missing element, an empty one and one that is no whole number: " 12
// " gives 12, "12.5" the default.
int IntOr(const QDomElement &E, int Default) {
    bool Ok = false;
    const int V = E.text().trimmed().toInt(&Ok);
    return E.isNull() || !Ok ? Default : V;
}

void LoadModel(QDomDocument &Model, const QByteArray &Text) {
    QString Error;
    int Line = 0, Column = 0;
    if (!Model.setContent(Text, &Error, &Line, &Column))
        throw EReadError(
            QStringLiteral("The document's XML cannot be read: %1 (line %2, column %3)")
                .arg(Error)
                .arg(Line)
                .arg(Column));
}

// Only counts reach the log: the XML carries patients' text.
void LogCounts(const char *What, const TRVSideXML &Side) {
    CodeSite().Send(QLatin1String(What), QStringLiteral("%1 merge items, %2 options, %3 headers")
                                             .arg(Side.Items.size())
                                             .arg(Side.Options.size())
                                             .arg(Side.Headers.size()));
}

// Reads the side XML into plain values and changes nothing but Model, so a caller can still back
// out when it raises. Header mode is for the XML that belongs to a page header: it takes the
// version and the items and skips IDs, options and nested headers. That also bounds the recursion
// to one level, since the call for Data2 passes true.
TRVSideXML ParseSideXML(QDomDocument &Model, const QByteArray &Text, bool HeaderMode) {
    LoadModel(Model, Text);
    TRVSideXML Side;
    const QDomElement Root = Model.documentElement();
    Side.Version = IntOr(Child(Root, Names::Version), 1);
    if (!HeaderMode) {
        if (!Root.isNull())
            Side.NextID = IntOr(Child(Root, Names::NextID), FirstUniqueID);
        // A missing or unreadable NextID gives 10000, 10250 stays 10250, and a number below 10000
        // such as 500 is replaced by 15000.
        if (Side.NextID < FirstUniqueID)
            Side.NextID = 15000;
        // Documents written before the version element keep no options.
        if (!Child(Root, Names::Version).isNull())
            ReadOptions(Root, Side.Options);
        const QDomElement List = Child(Root, Names::HeadersFooters);
        for (QDomElement E = Child(List, Names::HeaderFooter); !E.isNull();
             E = E.nextSiblingElement(QLatin1String(Names::HeaderFooter))) {
            TRVSideXMLHeader Header;
            const QString Type = Child(E, Names::Type).text();
            if (Type == QLatin1String(HeaderTypes[0]))
                Header.Slot = 0;
            else if (Type == QLatin1String(HeaderTypes[2]))
                Header.Slot = 2;
            else
                continue;
            Header.Data1 = QByteArray::fromBase64(Child(E, Names::Data1).text().toLatin1());
            Header.Data2 = QByteArray::fromBase64(Child(E, Names::Data2).text().toLatin1());
            if (!Header.Data1.isEmpty()) {
                // A damaged header document is refused before anything changes.
                QTextDocument Probe;
                TRVStyle Style;
                LoadRVF(Probe, Style, Header.Data1);
            }
            // The header's own XML is parsed by the same rules, so a damaged one refuses the whole
            // document too.
            if (!Header.Data2.isEmpty()) {
                QDomDocument HeaderModel;
                Header.Items = ParseSideXML(HeaderModel, Header.Data2, true).Items;
            }
            Side.Headers.push_back(std::move(Header));
        }
    }
    Side.Items = ReadItems(Root);
    return Side;
}

// Appends to the list and does not empty it; callers clear it first, or a second load would leave
// each item in it twice.
void FillList(const std::vector<TRVSideXMLItem> &Items, TZOLTMailMergeInsertedItemList &List) {
    for (const TRVSideXMLItem &Read : Items) {
        auto *Item = new TZOLTMailMergeInsertedItem;
        List.Add(Item);
        Item->UniqueID = Read.UniqueID;
        Item->MailMergeItemID = Read.ItemID;
        Item->MailMergeItemType = Read.Type;
        for (const QString &Line : Read.Options)
            Item->Options->Add(Line);
    }
}

// Parent is taken by value: a QDomElement is a handle, so appending to the copy changes the same
// tree. The text goes in as a text node, which the DOM escapes when it is written out.
QDomElement AddText(QDomDocument &Doc, QDomElement Parent, const char *Name, const QString &Text) {
    QDomElement E = Doc.createElement(QLatin1String(Name));
    E.appendChild(Doc.createTextNode(Text));
    Parent.appendChild(E);
    return E;
}

// Splits at the first equals sign: "LEFTMARGIN=0.75" becomes the name LEFTMARGIN and the value
// 0.75, and "A=B=C" the name A and the value B=C. A line without one becomes a name with an empty
// value.
void AddOption(QDomDocument &Doc, QDomElement Parent, const QString &Line) {
    QDomElement E = Doc.createElement(QLatin1String(Names::Options));
    Parent.appendChild(E);
    const qsizetype At = Line.indexOf(u'=');
    AddText(Doc, E, Names::Name, At < 0 ? Line : Line.left(At));
    AddText(Doc, E, Names::Value, At < 0 ? QString() : Line.mid(At + 1));
}

// Base64 turns the bytes into plain ASCII, and its alphabet has no square bracket, so the data
// can't end the CDATA section early.
void AddCData(QDomDocument &Doc, QDomElement Parent, const char *Name, const QByteArray &Bytes) {
    QDomElement E = Doc.createElement(QLatin1String(Name));
    E.appendChild(Doc.createCDATASection(QString::fromLatin1(Bytes.toBase64())));
    Parent.appendChild(E);
}

// The edit control of the subform: its copies and pastes go through the subform, which adds
// the merge items.
class TSubformEdit : public TRichViewEdit {
public:
    TSubformEdit(TfrmZOLTRichViewEditSubform *Form, QWidget *Parent)
        : TRichViewEdit(Parent)
        , FForm(Form) {}
    // These two reach the base class's copy and paste. CopyToMime and PasteFromMime have to use
    // them, as the overrides below lead back to the form and would call each other without end.
    QMimeData *EditorMime() const { return TRichViewEdit::createMimeDataFromSelection(); }
    void EditorPaste(const QMimeData &Data) { TRichViewEdit::insertFromMimeData(&Data); }

protected:
    // Tab, Enter and Space end a word: it is auto-corrected, an address typed before them
    // becomes a link, and what follows a link is no longer part of it. A word delimiter only
    // auto-corrects.
    void keyPressEvent(QKeyEvent *Event) override {
        const int K = Event->key();
        // Ctrl, Alt or Meta makes the key a command, so no word ends; Shift and the keypad count
        // as plain typing.
        const bool Plain =
            !isReadOnly() && !(Event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (Plain &&
            (K == Qt::Key_Tab || K == Qt::Key_Return || K == Qt::Key_Enter || K == Qt::Key_Space)) {
            Guarded([this] {
                AutoCorrect();
                DetectURL();
                TerminateHyperlink();
            });
        } else if (Plain && Event->text().size() == 1 && WordDelimiters.contains(Event->text())) {
            Guarded([this] { AutoCorrect(); });
        }
        // The key itself comes last, so the corrections above run before its character is in the
        // text.
        TRichViewEdit::keyPressEvent(Event);
    }
    // The subform's own menu: spelling suggestions for a misspelled word, then its actions.
    void contextMenuEvent(QContextMenuEvent *Event) override {
        Guarded([&] {
            QMenu Menu(this);
            Menu.setObjectName(QStringLiteral("popMain"));
            // The word under the mouse, not under the caret. Each suggestion's action keeps copies
            // of the cursor and the word and selects that word first, so the caret may stand
            // anywhere.
            QTextCursor Word = cursorForPosition(Event->pos());
            if (!isReadOnly() && IsMisspelledAt(Word.position())) {
                Word.select(QTextCursor::WordUnderCursor);
                const QString Text = Word.selectedText();
                const QStringList Suggestions =
                    ZOLTRichViewGlobals().splchkRichView().Suggest(Text).mid(0, 5);
                for (const QString &S : Suggestions)
                    connect(Menu.addAction(S), &QAction::triggered, this, [this, Word, Text, S] {
                        Guarded([&] {
                            setTextCursor(Word);
                            ReplaceSelection(Text, S, rvsoMatchCase);
                        });
                    });
                if (Suggestions.isEmpty())
                    Menu.addAction(QStringLiteral("(no suggestions)"))->setEnabled(false);
                Menu.addSeparator();
            }
            FForm->AddContextActions(Menu);
            Menu.exec(Event->globalPos());
        });
    }
    // Qt calls this for copy, cut and drag, and insertFromMimeData for paste and drop, so the
    // merge items travel each of these ways.
    QMimeData *createMimeDataFromSelection() const override { return FForm->CopyToMime(); }
    void insertFromMimeData(const QMimeData *Data) override {
        Guarded([&] { FForm->PasteFromMime(*Data); });
    }

private:
    TfrmZOLTRichViewEditSubform *FForm;
};

// The base style sheet, built fresh by each call. TextStyles[0] and ParaStyles[0] exist already
// and are only named; the rest is appended, and the order gives the numbers. Clear puts this sheet
// back, and InsertMailMergeItem takes the token style from it when the document lacks one.
TRVStyle MainStyleSheet() {
    TRVStyle S;
    S.TextStyles[0].StyleName = QStringLiteral("Normal text");
    auto Add = [&S](const char *Name, QColor Color, void (*Look)(TFontInfo &)) {
        TFontInfo F;
        F.StyleName = QLatin1String(Name);
        F.Color = Color;
        if (Look)
            Look(F);
        S.TextStyles.push_back(F);
    };
    Add("Heading", Qt::blue, [](TFontInfo &F) { F.Bold = true; });
    Add("Subheading", QColor(0, 0, 128), [](TFontInfo &F) { F.Bold = true; });
    Add("Keywords", QColor(128, 0, 0), [](TFontInfo &F) { F.Italic = true; });
    Add("Jump 1", QColor(0, 128, 0), [](TFontInfo &F) { F.Underline = F.Jump = true; });
    Add("Jump 2", QColor(0, 128, 0), [](TFontInfo &F) { F.Underline = F.Jump = true; });
    Add("Mail Merge Item", Qt::black, [](TFontInfo &F) {
        F.Protection = rvprModifyProtect | rvprConcateProtect | rvprDoNotAutoSwitch;
    });
    Add("User Var Item", Qt::black, [](TFontInfo &F) {
        F.Protection = rvprModifyProtect | rvprConcateProtect | rvprDoNotAutoSwitch;
    });
    S.ParaStyles[0].StyleName = QStringLiteral("Paragraph Style");
    TParaInfo Centered;
    Centered.StyleName = QStringLiteral("Centered");
    Centered.Alignment = TRVAlignment::rvaCenter;
    S.ParaStyles.push_back(Centered);
    return S;
}

// The document's tokens with their tags replaced as the map says.
QByteArray RenumberTokens(const QByteArray &Rvf, const QMap<int, int> &NewIDs, TRVStyle Style) {
    // Works on a scratch document: load, retag, save. Style is a copy, so what the load does to it
    // stays out of the editor's sheet. A token whose tag isn't in the map, or maps to itself, is
    // left alone.
    QTextDocument Doc;
    LoadRVF(Doc, Style, Rvf);
    for (const TRVTokenInfo &T : DocumentTokens(Doc)) {
        const auto It = NewIDs.find(T.Tag);
        if (It == NewIDs.end() || It.value() == T.Tag)
            continue;
        QTextCursor C(&Doc);
        // A token takes one character, so a selection of one covers it. Giving it a new format
        // moves nothing, which keeps the positions of the remaining tokens valid.
        C.setPosition(T.Position);
        C.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        QTextCharFormat F = C.charFormat();
        F.setProperty(RVProp::Tag, It.value());
        C.setCharFormat(F);
    }
    return SaveRVF(Doc, Style);
}

// Runs a change with a flag set, clearing it whatever happens.
class TFlagScope {
public:
    explicit TFlagScope(bool &Flag)
        : FFlag(Flag)
        , FOld(Flag) {
        FFlag = true;
    }
    // Puts back the earlier value, not false: a scope opened inside another with the same flag
    // doesn't end the outer one early.
    ~TFlagScope() { FFlag = FOld; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &FFlag;
    bool FOld;
};

} // namespace

// -- the subform

KV_DEFINE_CLASS(TfrmZOLTRichViewEditSubform, TfrmZOLTForm)

TfrmZOLTRichViewEditSubform::TfrmZOLTRichViewEditSubform(TComponent *AOwner)
    : TfrmZOLTForm(AOwner)
    , FDocMMItems(true)
    , FDocMMItemsUndo(true)
    , FOptions(std::make_unique<TStringList>())
    , XML(std::make_unique<QDomDocument>())
    , rphHeader(std::make_unique<TRVReportHelper>()) {
    setObjectName(QStringLiteral("frmZOLTRichViewEditSubform"));
    BuildParts();
    // Four slots to match HeaderTypes, indexed by number throughout the class; the editors inside
    // them become children of the form.
    for (int I = 0; I < 4; ++I)
        FHeadersFootersList.push_back(std::make_unique<TZOLTRichViewEditHeaderFooterObj>(this));
    InitXML();
}

TfrmZOLTRichViewEditSubform::~TfrmZOLTRichViewEditSubform() {
    // The editors go with their parent; nothing they report matters any more.
    rveMain->OnItemAction = nullptr;
    if (FMMMode == TZOLTMailMergeSupportMode::mmoDesign) {
        FRenderTBX.reset();
        delete FRenderPopup;
    }
}

void TfrmZOLTRichViewEditSubform::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    FPasteMode = false;
    FBusy = false;
    FMMMode = TZOLTMailMergeSupportMode::mmoNone;
}

void TfrmZOLTRichViewEditSubform::FormDestroy(TObject *Sender) {
    // Leaves design mode while the form is still whole, which hides the merge bar and frees the
    // chooser.
    Guarded([&] { SetMailMergeMode(TZOLTMailMergeSupportMode::mmoNone); });
    TfrmZOLTForm::FormDestroy(Sender);
}

void TfrmZOLTRichViewEditSubform::CheckField(TField *BlobField,
                                             TZOLTRichViewEditSubformFormat Format) {
    // Raises when there is no field, or when RVF is asked for a field that keeps characters: RVF
    // is bytes and needs a blob that is not a memo. Plain text and RTF are accepted for any field.
    if (!BlobField)
        throw Exception(QStringLiteral("Field is not assigned!"));
    if (Format == TZOLTRichViewEditSubformFormat::rvfRVF && IsMemo(BlobField))
        throw Exception(QStringLiteral("RVF format requires a TBlobField."));
}

// Places the form in its host, notes the field, format and callback, then loads. FFormat has to be
// set before RefreshFromField, since the loader picks its reader by it. Without a field nothing is
// loaded, and a caller can load by streams. The modified flag is cleared last, so a freshly loaded
// form counts as unchanged.
void TfrmZOLTRichViewEditSubform::Setup(TField *BlobField, TZOLTRichViewEditSubformFormat Format,
                                        IZOLTObjectEditorCallback *Callback, TComponent *AOwner,
                                        bool AReadOnly, bool AShowRuler) {
    if (AOwner && AOwner != Owner())
        AOwner->InsertComponent(this);
    // The host's own layout is used if it has one, since a widget can hold only one.
    if (QWidget *Host = EmbeddedParent()) {
        QLayout *Layout = Host->layout() ? Host->layout() : new QVBoxLayout(Host);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->addWidget(this);
        FParentForm = Host->window();
    }
    FField = BlobField;
    FFormat = Format;
    FCallback = Callback;
    FShowRuler = AShowRuler;
    SetReadOnly(AReadOnly);
    show();
    if (FField) {
        RefreshFromField();
        FModed = false;
    }
}

// Makes the form's widgets and actions and wires them, once, from the constructor. The bars are
// put into rows here only for a start; ArrangeToolbars deals them out again. The call to
// UpdateFormActions has to stay at the end, as it touches the ruler, bars and actions made before
// it.
void TfrmZOLTRichViewEditSubform::BuildParts() {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    dckMain = new QWidget(this);
    dckMain->setObjectName(QStringLiteral("dckMain"));
    auto *Dock = new QVBoxLayout(dckMain);
    Dock->setContentsMargins(0, 0, 0, 0);
    Dock->setSpacing(0);
    auto *Row1 = new QHBoxLayout;
    auto *Row2 = new QHBoxLayout;
    Dock->addLayout(Row1);
    Dock->addLayout(Row2);
    // The third row is empty here, but ArrangeToolbars fills three rows by index and needs it to
    // exist.
    Dock->addLayout(new QHBoxLayout);
    Layout->addWidget(dckMain);

    auto *Edit = new TSubformEdit(this, this);
    rveMain = Edit;
    rveMain->setObjectName(QStringLiteral("rveMain"));
    rveMain->SetStyle(MainStyleSheet());
    rulMain = new TRVRuler(rveMain, this);
    Layout->addWidget(rulMain);
    Layout->addWidget(rveMain, 1);
    rveWork = new TRichViewEdit(this);
    rveWork->hide();
    rveWork->SetStyle(MainStyleSheet());

    auto Bar = [&](const char *Name, const QString &Title, QHBoxLayout *Row) {
        auto *B = new QToolBar(Title, dckMain);
        B->setObjectName(QLatin1String(Name));
        Row->addWidget(B);
        return B;
    };
    // Makes an action that runs through Guarded and puts it on a bar. One with keys is also added
    // to the form itself, because its shortcut is to work while the form or a child of it has the
    // focus, not just the bar.
    auto Act = [this](QToolBar *B, const char *Name, const QString &Caption, auto &&Run,
                      QKeySequence Keys = {}) {
        auto *A = new QAction(Caption, this);
        A->setObjectName(QLatin1String(Name));
        if (!Keys.isEmpty()) {
            A->setShortcut(Keys);
            A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(A);
        }
        connect(A, &QAction::triggered, this, [Run] { Guarded(Run); });
        B->addAction(A);
        return A;
    };

    tbrFile = Bar("tbrFile", QStringLiteral("File"), Row1);
    actNew = Act(tbrFile, "actNew", QStringLiteral("New"), [this] { NewDocument(); });
    actOpen = Act(tbrFile, "actOpen", QStringLiteral("&Open..."), [this] {
        const QString Name = QFileDialog::getOpenFileName(this, QStringLiteral("Open"));
        if (!Name.isEmpty())
            OpenFile(Name);
    });
    actSaveAs = Act(tbrFile, "actSaveAs", QStringLiteral("Save &As..."), [this] {
        const QString Name =
            QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), FCurrentDocument);
        if (!Name.isEmpty())
            SaveFileAs(Name);
    });
    actPrintPreview = Act(tbrFile, "actPrintPreview", QStringLiteral("P&rint Preview..."),
                          [this] { PrintPreview(); });
    actPrint = Act(tbrFile, "actPrint", QStringLiteral("&Print..."), [this] { Print(true); });
    actPageSetup = Act(tbrFile, "actPageSetup", QStringLiteral("Page Set&up..."),
                       [this] { PageSetupDialog(); });

    tbrEdit = Bar("tbrEdit", QStringLiteral("Edit"), Row1);
    actUndo = Act(tbrEdit, "actUndo", QStringLiteral("&Undo"), [this] { rveMain->Undo(); });
    actRedo = Act(tbrEdit, "actRedo", QStringLiteral("&Redo"), [this] { rveMain->Redo(); });
    actCut = Act(tbrEdit, "actCut", QStringLiteral("Cu&t"), [this] { rveMain->cut(); });
    actCopy = Act(tbrEdit, "actCopy", QStringLiteral("&Copy"), [this] { rveMain->copy(); });
    actPaste = Act(tbrEdit, "actPaste", QStringLiteral("&Paste"), [this] { rveMain->paste(); });

    tbrFonts = Bar("tbrFonts", QStringLiteral("Font Properties"), Row2);
    cbxFontName = new QComboBox(tbrFonts);
    cbxFontName->setObjectName(QStringLiteral("cbxFontName"));
    cbxFontName->setEditable(true);
    cbxFontName->addItems(QFontDatabase::families());
    cbxFontName->setEditText(QStringLiteral("Arial"));
    tbrFonts->addWidget(cbxFontName);
    cbxFontSize = new QComboBox(tbrFonts);
    cbxFontSize->setObjectName(QStringLiteral("cbxFontSize"));
    cbxFontSize->setEditable(true);
    for (int S : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cbxFontSize->addItem(QString::number(S));
    cbxFontSize->setEditText(QStringLiteral("10"));
    tbrFonts->addWidget(cbxFontSize);
    auto ApplyName = [this] {
        if (FUpdating)
            return;
        const QString Name = cbxFontName->currentText().trimmed();
        // The name has to be in the list, in upper or lower case: "arial" finds Arial. Anything
        // else only beeps and the text keeps its font.
        if (cbxFontName->findText(Name, Qt::MatchFixedString) < 0) {
            QApplication::beep();
            return;
        }
        rveMain->ApplyFontName(Name);
        rveMain->setFocus();
    };
    // As for the name: a size must be a whole number above 0, so "10.5" and "0" beep. FUpdating
    // keeps the boxes from writing back what UpdateFontBoxes shows in them.
    auto ApplySize = [this] {
        if (FUpdating)
            return;
        bool Ok = false;
        const int Size = cbxFontSize->currentText().trimmed().toInt(&Ok);
        if (!Ok || Size <= 0) {
            QApplication::beep();
            return;
        }
        rveMain->ApplyFontSize(Size);
        rveMain->setFocus();
    };
    connect(cbxFontName, &QComboBox::activated, this, [ApplyName] { Guarded(ApplyName); });
    connect(cbxFontName->lineEdit(), &QLineEdit::returnPressed, this,
            [ApplyName] { Guarded(ApplyName); });
    connect(cbxFontSize, &QComboBox::activated, this, [ApplySize] { Guarded(ApplySize); });
    connect(cbxFontSize->lineEdit(), &QLineEdit::returnPressed, this,
            [ApplySize] { Guarded(ApplySize); });
    // Makes a checkable look button out of Act: the empty handler Act connected is cut off, and
    // one that knows Set and Get takes its place. The new state is the opposite of the caret's
    // look, not of the button's check mark, which Qt has flipped already; UpdateFontBoxes then
    // sets the mark by the text.
    auto LookAct = [&](const char *Name, const QString &Caption, void (*Set)(TFontInfo &, bool),
                       bool (*Get)(const TFontInfo &), QKeySequence Keys) {
        QAction *A = Act(
            tbrFonts, Name, Caption, [] {}, Keys);
        A->setCheckable(true);
        A->disconnect(this);
        connect(A, &QAction::triggered, this, [this, Set, Get] {
            Guarded([&] {
                // The caret's look says which way; each run keeps the rest of its own.
                const bool On = !Get(rveMain->Style().TextStyle(rveMain->CurTextStyleNo()));
                rveMain->ChangeTextStyles([&](TFontInfo &Info) { Set(Info, On); });
                UpdateFontBoxes();
            });
        });
        return A;
    };
    actBold = LookAct(
        "actBold", QStringLiteral("&Bold"), [](TFontInfo &F, bool V) { F.Bold = V; },
        [](const TFontInfo &F) { return F.Bold; }, QKeySequence::Bold);
    actItalic = LookAct(
        "actItalic", QStringLiteral("&Italic"), [](TFontInfo &F, bool V) { F.Italic = V; },
        [](const TFontInfo &F) { return F.Italic; }, QKeySequence::Italic);
    actUnderline = LookAct(
        "actUnderline", QStringLiteral("&Underline"), [](TFontInfo &F, bool V) { F.Underline = V; },
        [](const TFontInfo &F) { return F.Underline; }, QKeySequence::Underline);
    actStrikeOut = LookAct(
        "actStrikeOut", QStringLiteral("&Strikeout"), [](TFontInfo &F, bool V) { F.StrikeOut = V; },
        [](const TFontInfo &F) { return F.StrikeOut; }, QKeySequence());
    actOverline = LookAct(
        "actOverline", QStringLiteral("&Overline"), [](TFontInfo &F, bool V) { F.Overline = V; },
        [](const TFontInfo &F) { return F.Overline; }, QKeySequence());
    actFontGrow = Act(
        tbrFonts, "actFontGrow", QStringLiteral("&Grow Font"),
        [this] {
            rveMain->GrowFont(1);
            UpdateFontBoxes();
        },
        QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    actFontShrink = Act(
        tbrFonts, "actFontShrink", QStringLiteral("S&hrink Font"),
        [this] {
            rveMain->GrowFont(-1);
            UpdateFontBoxes();
        },
        QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    actAllCaps = LookAct(
        "actAllCaps", QStringLiteral("&All Capitals"), [](TFontInfo &F, bool V) { F.AllCaps = V; },
        [](const TFontInfo &F) { return F.AllCaps; }, QKeySequence());
    actObjectProperties = Act(tbrFonts, "actObjectProperties", QStringLiteral("Object &Properties..."),
                              [this] { ObjectPropertiesDialog(); });
    actObjectProperties->setIconText(QStringLiteral("Object"));
    actFontGrow->setIconText(QStringLiteral("A+"));
    actFontShrink->setIconText(QStringLiteral("A-"));

    tbrInsert = Bar("tbrInsert", QStringLiteral("Insert Objects"), Row2);
    actInsertPicture = Act(tbrInsert, "actInsertPicture", QStringLiteral("&Picture..."), [this] {
        const QString Name =
            QFileDialog::getOpenFileName(this, QStringLiteral("Insert Picture"), QString(),
                                         QStringLiteral("Pictures (*.png *.jpg *.jpeg)"));
        if (Name.isEmpty())
            return;
        QFile F(Name);
        if (!F.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\".").arg(Name));
        rveMain->InsertPicture(F.readAll());
    });
    actInsertPageBreak = Act(tbrInsert, "actInsertPageBreak", QStringLiteral("Page &Break"),
                             [this] { rveMain->InsertPageBreak(); });

    actInsertHyperlink = Act(tbrInsert, "actInsertHyperlink", QStringLiteral("&Hyperlink..."),
                             [this] { InsertHyperlinkDialog(); });
    actInsertSymbol = Act(tbrInsert, "actInsertSymbol", QStringLiteral("&Symbol..."),
                          [this] { InsertSymbolDialog(); });
    actInsertTable = Act(tbrInsert, "actInsertTable", QStringLiteral("Insert &Table..."),
                         [this] { InsertTableDialog(); });
    mnuTable = new QMenu(QStringLiteral("T&able"), this);
    mnuTable->setObjectName(QStringLiteral("mnuTable"));
    using TTableRun = bool (*)(TRichViewEdit &);
    // One row per table command. Run is a plain function pointer, so these lambdas can't capture;
    // each connection copies it, because the array is gone once this method returns.
    const struct {
        const char *Name;
        const char *Caption;
        TTableRun Run;
    } TableActs[] = {
        {"actTableInsertRowAbove", "Insert Row &Above",
         [](TRichViewEdit &E) { return E.TableInsertRows(false); }},
        {"actTableInsertRowBelow", "Insert Row &Below",
         [](TRichViewEdit &E) { return E.TableInsertRows(true); }},
        {"actTableInsertColumnLeft", "Insert Column &Left",
         [](TRichViewEdit &E) { return E.TableInsertColumns(false); }},
        {"actTableInsertColumnRight", "Insert Column &Right",
         [](TRichViewEdit &E) { return E.TableInsertColumns(true); }},
        {"actTableDeleteRows", "&Delete Rows", [](TRichViewEdit &E) { return E.TableDeleteRows(); }},
        {"actTableDeleteColumns", "Delete &Columns",
         [](TRichViewEdit &E) { return E.TableDeleteColumns(); }},
        {"actTableMergeCells", "&Merge Cells", [](TRichViewEdit &E) { return E.TableMergeCells(); }},
        {"actTableSplitCell", "&Split Cell", [](TRichViewEdit &E) { return E.TableSplitCell(); }}};
    for (const auto &T : TableActs) {
        auto *A = mnuTable->addAction(QLatin1String(T.Caption));
        A->setObjectName(QLatin1String(T.Name));
        const TTableRun Run = T.Run;
        connect(A, &QAction::triggered, this, [this, Run] {
            Guarded([&] {
                Run(*rveMain);
                rveMain->setFocus();
            });
        });
    }
    // Only in a table is there anything to do.
    connect(mnuTable, &QMenu::aboutToShow, this, [this] {
        for (QAction *A : mnuTable->actions())
            A->setEnabled(!FReadOnly && rveMain->CurTable());
    });
    tbrInsert->addAction(mnuTable->menuAction());
    if (auto *B = qobject_cast<QToolButton *>(tbrInsert->widgetForAction(mnuTable->menuAction())))
        B->setPopupMode(QToolButton::InstantPopup);
    actInsertHorizontalLine =
        Act(tbrInsert, "actInsertHorizontalLine", QStringLiteral("&Horizontal Line"), [this] {
            rveMain->InsertHorizontalLine();
            rveMain->setFocus();
        });

    tbrSearch = Bar("tbrSearch", QStringLiteral("Search and Replace"), Row1);
    actFind = Act(
        tbrSearch, "actFind", QStringLiteral("&Find..."), [this] { ShowFindDialog(false); },
        QKeySequence::Find);
    actFindNext = Act(
        tbrSearch, "actFindNext", QStringLiteral("Find &Next"), [this] { FindNext(); },
        QKeySequence::FindNext);
    actReplace = Act(
        tbrSearch, "actReplace", QStringLiteral("&Replace..."), [this] { ShowFindDialog(true); },
        QKeySequence(Qt::CTRL | Qt::Key_H));

    tbrParagraph = Bar("tbrParagraph", QStringLiteral("Paragraph"), Row2);
    // Through the paragraph's style: the stored forms keep the style, not the look.
    const struct {
        const char *Name;
        const char *Caption;
        TRVAlignment Align;
    } Aligns[] = {{"actAlignLeft", "Align &Left", TRVAlignment::rvaLeft},
                  {"actAlignCenter", "&Center", TRVAlignment::rvaCenter},
                  {"actAlignRight", "Align &Right", TRVAlignment::rvaRight},
                  {"actAlignJustify", "&Justify", TRVAlignment::rvaJustify}};
    for (const auto &A : Aligns) {
        // Copied out of the row for the lambda, which runs long after the array is gone.
        const TRVAlignment Align = A.Align;
        actAlignments << Act(tbrParagraph, A.Name, QLatin1String(A.Caption), [this, Align] {
            rveMain->ChangeParagraphs([Align](TParaInfo &Info) { Info.Alignment = Align; });
        });
    }

    // Half an inch a step, as a tab stop.
    actIndent = Act(tbrParagraph, "actIndent", QStringLiteral("&Increase Indent"),
                    [this] { rveMain->ChangeIndent(36); });
    actOutdent = Act(tbrParagraph, "actOutdent", QStringLiteral("&Decrease Indent"),
                     [this] { rveMain->ChangeIndent(-36); });
    actParagraph = Act(tbrParagraph, "actParagraph", QStringLiteral("&Paragraph..."),
                       [this] { ParagraphDialog(); });
    // The group lets a click check one spacing at a time; UpdateParagraphActions may also leave
    // none checked.
    auto *Spacing = new QActionGroup(this);
    const struct {
        const char *Name;
        const char *Caption;
        double Percent;
        QAction **Into;
    } Spacings[] = {{"actLineSpacing100", "Single Line Spacing", 100, &actLineSpacing100},
                    {"actLineSpacing150", "1.5 Line Spacing", 150, &actLineSpacing150},
                    {"actLineSpacing200", "Double Line Spacing", 200, &actLineSpacing200}};
    for (const auto &L : Spacings) {
        const double Percent = L.Percent;
        QAction *A = Act(tbrParagraph, L.Name, QLatin1String(L.Caption), [this, Percent] {
            rveMain->SetLineSpacing(Percent);
            UpdateParagraphActions();
        });
        A->setCheckable(true);
        Spacing->addAction(A);
        *L.Into = A;
    }
    actBullets = Act(tbrParagraph, "actBullets", QStringLiteral("&Bullets"), [this] {
        rveMain->ToggleList(true);
        UpdateParagraphActions();
    });
    actNumbering = Act(tbrParagraph, "actNumbering", QStringLiteral("&Numbering"), [this] {
        rveMain->ToggleList(false);
        UpdateParagraphActions();
    });
    for (QAction *A : {actBullets, actNumbering})
        A->setCheckable(true);
    actLineSpacing100->setIconText(QStringLiteral("1.0"));
    actLineSpacing150->setIconText(QStringLiteral("1.5"));
    actLineSpacing200->setIconText(QStringLiteral("2.0"));
    actIndent->setIconText(QStringLiteral("Indent"));
    actOutdent->setIconText(QStringLiteral("Outdent"));

    actShowSpecialCharacters = Act(
        tbrParagraph, "actShowSpecialCharacters", QStringLiteral("Show Special &Characters"),
        [this] {
            // Qt has flipped the check mark before this runs, so it already tells the wanted
            // state. Only the two flags change; the other text options stay.
            QTextOption Option = rveMain->document()->defaultTextOption();
            Option.setFlags(actShowSpecialCharacters->isChecked()
                                ? Option.flags() | QTextOption::ShowTabsAndSpaces |
                                      QTextOption::ShowLineAndParagraphSeparators
                                : Option.flags() & ~(QTextOption::ShowTabsAndSpaces |
                                                     QTextOption::ShowLineAndParagraphSeparators));
            rveMain->document()->setDefaultTextOption(Option);
        });
    actShowSpecialCharacters->setCheckable(true);

    tbrTools = Bar("tbrTools", QStringLiteral("Tools"), Row2);
    actSpellCheck = Act(tbrTools, "actSpellCheck", QStringLiteral("&Spell Check"),
                        [this] { ZOLTRichViewGlobals().CheckRichViewEdit(rveMain, this); });
    actThesaurus = Act(
        tbrTools, "actThesaurus", QStringLiteral("&Thesaurus"), [this] { ThesaurusDialog(); },
        QKeySequence(Qt::SHIFT | Qt::Key_F7));

    tbrColor = Bar("tbrColor", QStringLiteral("Colors"), Row2);
    actTextColor = Act(tbrColor, "actTextColor", QStringLiteral("Text &Color..."),
                       [this] { TextColorDialog(); });
    actTextColor->setCheckable(true);
    actParaColor = Act(tbrColor, "actParaColor", QStringLiteral("Paragraph &Background Color..."),
                       [this] { ParaColorDialog(); });
    actParaColor->setCheckable(true);

    tbrMailMerge = Bar("tbrMailMerge", QStringLiteral("Mail Merge"), Row2);
    itmAddDataField = new QMenu(QStringLiteral("Add Data Field"), this);
    itmAddDataField->setObjectName(QStringLiteral("itmAddDataField"));
    tbrMailMerge->addAction(itmAddDataField->menuAction());
    if (auto *B = qobject_cast<QToolButton *>(
            tbrMailMerge->widgetForAction(itmAddDataField->menuAction())))
        B->setPopupMode(QToolButton::InstantPopup);
    itmMMChooser = Act(tbrMailMerge, "itmMMChooser", QStringLiteral("Chooser"), [this] {
        if (FRenderPopup)
            FRenderPopup->show();
    });
    itmMMProperties = Act(tbrMailMerge, "itmMMProperties", QStringLiteral("Properties"),
                          [this] { itmMMPropertiesClick(); });
    // The bar stays hidden until SetMailMergeMode enters design mode, and UpdateFormActions leaves
    // it out, so a change of the read-only state doesn't bring it up.
    tbrMailMerge->hide();

    // The editor reports here what happens to its tokens; ItemAction moves their items to match.
    rveMain->OnItemAction = [this](TRVItemAction Action, int Tag) { ItemAction(int(Action), Tag); };
    rveMain->OnCurTextStyleChanged = [this] { UpdateFontBoxes(); };
    rveMain->SetWordAcceptable(
        [](const QString &Word) { return ZOLTRichViewGlobals().WordAcceptable(Word); });
    rveMain->SetAutoCorrection([](const QString &Word) {
        return ZOLTRichViewGlobals().splchkRichView().AutoCorrection(Word);
    });
    connect(rveMain->document(), &QTextDocument::contentsChanged, this,
            [this] { Guarded([this] { DocumentChanged(); }); });
    connect(rveMain, &QTextEdit::cursorPositionChanged, this,
            [this] { Guarded([this] { UpdateParagraphActions(); }); });
    // Moving the caret with Shift held extends a selection, which the next connection reports;
    // here only plain moves count. Loading is left out, as tokens and items don't match up until
    // it is done.
    connect(rveMain, &QTextEdit::cursorPositionChanged, this, [this] {
        Guarded([this] {
            if (!FLoading && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
                UpdateMailMergePropertiesButton();
        });
    });
    connect(rveMain, &QTextEdit::selectionChanged, this, [this] {
        Guarded([this] {
            if (!FLoading)
                UpdateMailMergePropertiesButton();
        });
    });
    UpdateFormActions();
}

// Brings visibility in line with the three flags. Minimal UI hides the whole dock and the ruler
// with it, whatever FShowRuler says; read-only hides the bars and actions that change text. Hidden
// bars still get places in ArrangeToolbars, so they are in order when they show again.
void TfrmZOLTRichViewEditSubform::UpdateFormActions() {
    dckMain->setVisible(!FMinimalUI);
    rulMain->setVisible(FShowRuler && !FMinimalUI);
    for (QToolBar *B : {tbrInsert, tbrParagraph, tbrFonts, tbrTools, tbrColor})
        B->setVisible(!FReadOnly);
    for (QAction *A : {actNew, actOpen, actCut, actPaste, actUndo, actRedo, actReplace, actPageSetup})
        A->setVisible(!FReadOnly);
    ArrangeToolbars();
}

// Deals the bars into the dock's three rows. A layout item is only a place, so emptying a row
// deletes the items and not the bars. Both tables need three lists, even if one is empty, since
// rows are found by index and a row without a list would not be emptied.
void TfrmZOLTRichViewEditSubform::ArrangeToolbars() {
    auto *Dock = static_cast<QVBoxLayout *>(dckMain->layout());
    // Read-only leaves the file, edit and search bars, side by side on the first row.
    const QList<QList<QToolBar *>> Rows =
        FReadOnly ? QList<QList<QToolBar *>>{{tbrFile, tbrEdit, tbrSearch},
                                             {tbrFonts, tbrInsert, tbrParagraph, tbrTools,
                                              tbrColor, tbrMailMerge},
                                             {}}
                  : QList<QList<QToolBar *>>{{tbrFile, tbrEdit, tbrInsert},
                                             {tbrFonts, tbrColor, tbrSearch, tbrTools},
                                             {tbrParagraph, tbrMailMerge}};
    for (int R = 0; R < Rows.size(); ++R) {
        auto *Row = static_cast<QHBoxLayout *>(Dock->itemAt(R)->layout());
        while (QLayoutItem *Item = Row->takeAt(0))
            delete Item; // the bars stay: only their places go
        for (QToolBar *B : Rows[R])
            Row->addWidget(B);
        Row->addStretch();
    }
}

void TfrmZOLTRichViewEditSubform::SetReadOnly(bool Value) {
    FReadOnly = Value;
    rveMain->setReadOnly(Value);
    UpdateFormActions();
}

void TfrmZOLTRichViewEditSubform::SetShowRuler(bool Value) {
    FShowRuler = Value;
    UpdateFormActions();
}

void TfrmZOLTRichViewEditSubform::SetMinimalUI(bool Value) {
    FMinimalUI = Value;
    UpdateFormActions();
}

namespace {
template <class T> T *Part(QWidget *In, const char *Name) {
    return In->findChild<T *>(QLatin1String(Name));
}

// A modal window with a form of rows and OK and Cancel; true when confirmed.
bool RunForm(QWidget *Parent, const char *Name, const QString &Title,
             const QList<QPair<QString, QWidget *>> &Rows) {
    QDialog Dialog(Parent);
    Dialog.setObjectName(QLatin1String(Name));
    Dialog.setWindowTitle(Title);
    auto *Form = new QFormLayout(&Dialog);
    for (const auto &[Caption, Field] : Rows)
        Form->addRow(Caption, Field);
    auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Form->addRow(Buttons);
    const bool Ok = Dialog.exec() == QDialog::Accepted;
    // The dialog became the fields' parent and would delete them with itself. They are taken out
    // first, because the caller still reads their values and frees them through its own pointers.
    for (const auto &Row : Rows)
        Row.second->setParent(nullptr);
    return Ok;
}

// The search options the find window's boxes say.
int FindOptions(QWidget *Dialog) {
    int Options = 0;
    if (Part<QCheckBox>(Dialog, "chkMatchCase")->isChecked())
        Options |= rvsoMatchCase;
    if (Part<QCheckBox>(Dialog, "chkWholeWord")->isChecked())
        Options |= rvsoWholeWord;
    if (Part<QCheckBox>(Dialog, "chkUp")->isChecked())
        Options |= rvsoUp;
    return Options;
}
} // namespace

// The window is made on the first call and kept, so its text and boxes last from one search to the
// next. It isn't modal: the document stays editable beside it. FindNext, FindOptions and this
// method look up its parts by object name, so a name can't be changed in one place alone.
void TfrmZOLTRichViewEditSubform::ShowFindDialog(bool WithReplace) {
    if (!dlgFind) {
        dlgFind = new QDialog(this);
        dlgFind->setObjectName(QStringLiteral("dlgFind"));
        auto *Form = new QFormLayout(dlgFind);
        auto *What = new QLineEdit(dlgFind);
        What->setObjectName(QStringLiteral("edtFindWhat"));
        Form->addRow(QStringLiteral("Fi&nd what:"), What);
        auto *With = new QLineEdit(dlgFind);
        With->setObjectName(QStringLiteral("edtReplaceWith"));
        Form->addRow(QStringLiteral("Re&place with:"), With);
        for (const auto &[Name, Caption] :
             {std::pair{"chkMatchCase", "Match &case"}, std::pair{"chkWholeWord", "&Whole word"},
              std::pair{"chkUp", "Search &up"}}) {
            auto *Box = new QCheckBox(QLatin1String(Caption), dlgFind);
            Box->setObjectName(QLatin1String(Name));
            Form->addRow(Box);
        }
        auto *Buttons = new QHBoxLayout;
        auto Button = [&](const char *Name, const QString &Caption, auto &&Run) {
            auto *B = new QPushButton(Caption, dlgFind);
            B->setObjectName(QLatin1String(Name));
            B->setAutoDefault(false);
            Buttons->addWidget(B);
            connect(B, &QPushButton::clicked, this, [Run] { Guarded(Run); });
            return B;
        };
        Button("btnFindNext", QStringLiteral("&Find Next"), [this] {
            FindNext();
        })->setDefault(true);
        // The selection is dealt with first, then the search moves on, so pressing Replace
        // repeatedly walks through the matches.
        Button("btnReplace", QStringLiteral("&Replace"), [this, What, With] {
            rveMain->ReplaceSelection(What->text(), With->text(), FindOptions(dlgFind));
            FindNext();
        });
        Button("btnReplaceAll", QStringLiteral("Replace &All"), [this, What, With] {
            const int Count = rveMain->ReplaceAll(What->text(), With->text(), FindOptions(dlgFind));
            Part<QLabel>(dlgFind, "lblStatus")
                ->setText(QStringLiteral("%1 replacement(s) made.").arg(Count));
        });
        Form->addRow(Buttons);
        auto *Status = new QLabel(dlgFind);
        Status->setObjectName(QStringLiteral("lblStatus"));
        Form->addRow(Status);
    }
    // In a read-only form Replace opens as a plain find.
    const bool Replace = WithReplace && !FReadOnly;
    dlgFind->setWindowTitle(Replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto *Form = static_cast<QFormLayout *>(dlgFind->layout());
    Form->setRowVisible(Part<QLineEdit>(dlgFind, "edtReplaceWith"), Replace);
    for (const char *Name : {"btnReplace", "btnReplaceAll"})
        Part<QPushButton>(dlgFind, Name)->setVisible(Replace);
    Part<QLabel>(dlgFind, "lblStatus")->clear();
    auto *What = Part<QLineEdit>(dlgFind, "edtFindWhat");
    // A selection within one paragraph becomes the search text; one over several wouldn't fit the
    // single-line box, so the earlier text stays.
    if (rveMain->textCursor().hasSelection() &&
        !rveMain->textCursor().selectedText().contains(QChar::ParagraphSeparator))
        What->setText(rveMain->textCursor().selectedText());
    dlgFind->show();
    dlgFind->raise();
    dlgFind->activateWindow();
    What->setFocus();
    What->selectAll();
}

// Called before the window exists, it opens it and answers false without searching. Afterwards the
// outcome also goes to the window's status line, and a hit clears an older message there.
bool TfrmZOLTRichViewEditSubform::FindNext() {
    if (!dlgFind) {
        ShowFindDialog(false);
        return false;
    }
    const QString Text = Part<QLineEdit>(dlgFind, "edtFindWhat")->text();
    const bool Found = rveMain->SearchText(Text, FindOptions(dlgFind));
    Part<QLabel>(dlgFind, "lblStatus")
        ->setText(Found ? QString()
                        : QStringLiteral("The search string \"%1\" was not found.").arg(Text));
    return Found;
}

void TfrmZOLTRichViewEditSubform::InsertHyperlinkDialog() {
    auto *Text = new QLineEdit;
    Text->setObjectName(QStringLiteral("edtLinkText"));
    if (rveMain->textCursor().hasSelection())
        Text->setText(rveMain->textCursor().selectedText());
    auto *Target = new QLineEdit;
    Target->setObjectName(QStringLiteral("edtLinkTarget"));
    // RunForm hands the fields back without a parent, and these pointers free them on each way
    // out.
    std::unique_ptr<QLineEdit> KeepText(Text), KeepTarget(Target);
    if (!RunForm(this, "dlgHyperlink", QStringLiteral("Hyperlink"),
                 {{QStringLiteral("&Text:"), Text}, {QStringLiteral("T&arget:"), Target}}))
        return;
    // An empty target inserts nothing, while an empty text shows the target itself.
    const QString Link = Target->text().trimmed();
    if (Link.isEmpty())
        return;
    const QString Shown = Text->text().isEmpty() ? Link : Text->text();
    // The selected text was offered as the link's text, so it is taken out before the link goes in
    // its place.
    rveMain->textCursor().removeSelectedText();
    rveMain->InsertHyperlink(Shown, Link);
    rveMain->setFocus();
}

void TfrmZOLTRichViewEditSubform::InsertTableDialog() {
    auto *Rows = new QSpinBox;
    Rows->setObjectName(QStringLiteral("spnRows"));
    auto *Columns = new QSpinBox;
    Columns->setObjectName(QStringLiteral("spnColumns"));
    for (QSpinBox *S : {Rows, Columns})
        S->setRange(1, 64);
    Rows->setValue(2);
    Columns->setValue(2);
    std::unique_ptr<QSpinBox> KeepRows(Rows), KeepColumns(Columns);
    if (!RunForm(this, "dlgInsertTable", QStringLiteral("Insert Table"),
                 {{QStringLiteral("&Rows:"), Rows}, {QStringLiteral("&Columns:"), Columns}}))
        return;
    rveMain->InsertTable(Rows->value(), Columns->value());
    rveMain->setFocus();
}

void TfrmZOLTRichViewEditSubform::InsertSymbolDialog() {
    static const QString Symbols = QStringLiteral(
        "\u00a9\u00ae\u2122\u00a7\u00b6\u00b0\u00b1\u00d7\u00f7\u00b5\u20ac\u00a3\u00a5"
        "\u00a2\u00bd\u00bc\u00be\u00b2\u00b3\u03b1\u03b2\u03b3\u03b4\u03a9\u2190\u2191"
        "\u2192\u2193\u2022\u2026\u2013\u2014\u2264\u2265\u2260\u221e\u2713\u00ab\u00bb");
    QDialog Dialog(this);
    Dialog.setObjectName(QStringLiteral("dlgSymbol"));
    Dialog.setWindowTitle(QStringLiteral("Symbol"));
    auto *Grid = new QGridLayout(&Dialog);
    QString Chosen;
    // Each symbol is a single QChar, so one position is one symbol. Ten go into a row: number 23
    // lands in row 2, column 3, both counted from 0.
    for (qsizetype I = 0; I < Symbols.size(); ++I) {
        auto *B = new QToolButton(&Dialog);
        B->setText(Symbols.mid(I, 1));
        B->setObjectName(QStringLiteral("btnSymbol%1").arg(I));
        connect(B, &QToolButton::clicked, &Dialog, [&Dialog, &Chosen, B] {
            Chosen = B->text();
            Dialog.accept();
        });
        Grid->addWidget(B, int(I / 10), int(I % 10));
    }
    if (Dialog.exec() != QDialog::Accepted || Chosen.isEmpty())
        return;
    rveMain->InsertText(Chosen);
    rveMain->setFocus();
}

void TfrmZOLTRichViewEditSubform::ParagraphDialog() {
    // Starts from a copy of the caret paragraph's style, puts the fields into it and applies the
    // style number FindOrAddParaStyle gives. What the dialog doesn't show, such as the background
    // colour, comes along from the copy.
    TParaInfo Info = rveMain->Style().ParaStyle(rveMain->CurParaStyleNo());
    auto *Align = new QComboBox;
    Align->setObjectName(QStringLiteral("cbxAlignment"));
    // In the order of TRVAlignment.
    Align->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center"),
                     QStringLiteral("Justify")});
    Align->setCurrentIndex(int(Info.Alignment));
    std::unique_ptr<QComboBox> KeepAlign(Align);
    std::vector<std::unique_ptr<QDoubleSpinBox>> Keep;
    QList<QPair<QString, QWidget *>> Rows{{QStringLiteral("&Alignment:"), Align}};
    const struct {
        const char *Name;
        const char *Caption;
        double TParaInfo::*Field;
    } Lengths[] = {{"spnLeftIndent", "&Left indent (pt):", &TParaInfo::LeftIndent},
                   {"spnRightIndent", "&Right indent (pt):", &TParaInfo::RightIndent},
                   {"spnFirstIndent", "&First line (pt):", &TParaInfo::FirstIndent},
                   {"spnSpaceBefore", "Space &before (pt):", &TParaInfo::SpaceBefore},
                   {"spnSpaceAfter", "Space a&fter (pt):", &TParaInfo::SpaceAfter}};
    for (const auto &L : Lengths) {
        auto *Box = new QDoubleSpinBox;
        Box->setObjectName(QLatin1String(L.Name));
        // Only the first line may go negative, for a hanging indent; 720 pt is ten inches.
        Box->setRange(L.Field == &TParaInfo::FirstIndent ? -720 : 0, 720);
        Box->setDecimals(1);
        Box->setValue(Info.*L.Field);
        Keep.emplace_back(Box);
        Rows << qMakePair(QLatin1String(L.Caption), static_cast<QWidget *>(Box));
    }
    auto *Spacing = new QDoubleSpinBox;
    Spacing->setObjectName(QStringLiteral("spnLineSpacing"));
    Spacing->setRange(50, 500);
    Spacing->setDecimals(0);
    Spacing->setSingleStep(50);
    Spacing->setValue(Info.LineSpacing);
    std::unique_ptr<QDoubleSpinBox> KeepSpacing(Spacing);
    Rows << qMakePair(QStringLiteral("Line &spacing (%):"), static_cast<QWidget *>(Spacing));
    if (!RunForm(this, "dlgParagraph", QStringLiteral("Paragraph"), Rows))
        return;
    Info.Alignment = TRVAlignment(Align->currentIndex());
    // Keep was filled in the order of Lengths, so one index serves both.
    for (size_t I = 0; I < Keep.size(); ++I)
        Info.*Lengths[I].Field = Keep[I]->value();
    Info.LineSpacing = Spacing->value();
    rveMain->ApplyParaStyle(rveMain->Style().FindOrAddParaStyle(Info));
    UpdateParagraphActions();
    rveMain->setFocus();
}

void TfrmZOLTRichViewEditSubform::TextColorDialog() {
    const TFontInfo &Info = rveMain->Style().TextStyle(rveMain->CurTextStyleNo());
    // The button looks pressed while the dialog is open and is released however it ends, since a
    // click would otherwise leave its mark flipped. Cancel gives an invalid colour, which changes
    // nothing.
    actTextColor->setChecked(true);
    const QColor Color = QColorDialog::getColor(Info.Color, this, QStringLiteral("Text Color"));
    actTextColor->setChecked(false);
    if (!Color.isValid())
        return;
    rveMain->ChangeTextStyles([&](TFontInfo &Run) { Run.Color = Color; });
    rveMain->setFocus();
}

void TfrmZOLTRichViewEditSubform::ParaColorDialog() {
    TParaInfo Info = rveMain->Style().ParaStyle(rveMain->CurParaStyleNo());
    actParaColor->setChecked(true);
    // A paragraph without a background has an invalid colour, so the dialog starts at white;
    // accepted as it is, that white turns back into no background below.
    const QColor Color =
        QColorDialog::getColor(Info.BackColor.isValid() ? Info.BackColor : QColor(Qt::white), this,
                               QStringLiteral("Paragraph Background Color"));
    actParaColor->setChecked(false);
    if (!Color.isValid())
        return;
    // White is no background: the paper shows through.
    rveMain->SetParaBackColor(Color == QColor(Qt::white) ? QColor() : Color);
    rveMain->setFocus();
}

namespace {
// The picture just before the caret or selected alone, as a cursor over it.
bool PictureAtCaret(const QTextCursor &Caret, QTextCursor &Picture) {
    // Qt stores a picture as one character. Without a selection the one before the caret is tried,
    // which the start of a paragraph doesn't have; a selection has to be exactly one character
    // long.
    Picture = Caret;
    if (!Caret.hasSelection()) {
        if (Caret.atBlockStart())
            return false;
        Picture.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    } else if (Caret.selectionEnd() - Caret.selectionStart() != 1) {
        return false;
    }
    // A cursor's charFormat is that of the character before it, so the position has to be the end
    // of the picture.
    QTextCursor At = Picture;
    At.setPosition(Picture.selectionEnd());
    return IsPicture(At.charFormat());
}

QDoubleSpinBox *LengthBox(const char *Name, double Value, double Max) {
    auto *Box = new QDoubleSpinBox;
    Box->setObjectName(QLatin1String(Name));
    Box->setRange(0, Max);
    Box->setDecimals(1);
    Box->setValue(Value);
    return Box;
}
} // namespace

// Serves a picture at the caret first, then the table around the caret; with neither it beeps.
// Both dialogs start from the current format, and the changed format goes back as a whole, so
// properties that aren't shown stay.
void TfrmZOLTRichViewEditSubform::ObjectPropertiesDialog() {
    if (FReadOnly)
        return;
    QTextCursor Picture;
    if (PictureAtCaret(rveMain->textCursor(), Picture)) {
        QTextCursor At = Picture;
        At.setPosition(Picture.selectionEnd());
        QTextImageFormat F = At.charFormat().toImageFormat();
        std::unique_ptr<QDoubleSpinBox> Width(LengthBox("spnWidth", F.width(), 2000)),
            Height(LengthBox("spnHeight", F.height(), 2000));
        if (!RunForm(this, "dlgPicture", QStringLiteral("Picture"),
                     {{QStringLiteral("&Width (pt):"), Width.get()},
                      {QStringLiteral("&Height (pt):"), Height.get()}}))
            return;
        // A picture with no stored size shows 0, and OK with a 0 left in changes nothing, so a
        // picture can't be given a width or height of zero here.
        if (Width->value() <= 0 || Height->value() <= 0)
            return;
        F.setWidth(Width->value());
        F.setHeight(Height->value());
        Picture.setCharFormat(F);
        rveMain->setFocus();
        return;
    }
    QTextTable *T = rveMain->CurTable();
    if (!T) {
        QApplication::beep();
        return;
    }
    QTextTableFormat TF = T->format();
    std::unique_ptr<QDoubleSpinBox> Border(LengthBox("spnBorder", TF.border(), 20)),
        Padding(LengthBox("spnPadding", TF.cellPadding(), 50)),
        Spacing(LengthBox("spnSpacing", TF.cellSpacing(), 50));
    if (!RunForm(this, "dlgTable", QStringLiteral("Table"),
                 {{QStringLiteral("&Border:"), Border.get()},
                  {QStringLiteral("Cell &padding:"), Padding.get()},
                  {QStringLiteral("Cell &spacing:"), Spacing.get()}}))
        return;
    TF.setBorder(Border->value());
    TF.setCellPadding(Padding->value());
    TF.setCellSpacing(Spacing->value());
    T->setFormat(TF);
    rveMain->setFocus();
}

// The margins are edited in inches, kept in FOptions as inches and used in millimetres. With 19 mm
// set the box shows 0.75, which is stored as "0.75" and comes back as 19.05, rounded to 19.
// SetOptions sets the printer margins and the ruler in one step; Changed is called here because no
// text was touched that would report it.
void TfrmZOLTRichViewEditSubform::PageSetupDialog() {
    const struct {
        const char *Name;
        const char *Caption;
        const char *Option;
    } Margins[] = {{"spnLeftMargin", "&Left margin (in):", "LEFTMARGIN"},
                   {"spnRightMargin", "&Right margin (in):", "RIGHTMARGIN"},
                   {"spnTopMargin", "&Top margin (in):", "TOPMARGIN"},
                   {"spnBottomMargin", "&Bottom margin (in):", "BOTTOMMARGIN"}};
    // In the order of Margins, which the loops below rely on.
    const double Now[] = {rprMain.LeftMarginMM, rprMain.RightMarginMM, rprMain.TopMarginMM,
                          rprMain.BottomMarginMM};
    std::vector<std::unique_ptr<QDoubleSpinBox>> Keep;
    QList<QPair<QString, QWidget *>> Rows;
    for (size_t I = 0; I < std::size(Margins); ++I) {
        auto *Box = new QDoubleSpinBox;
        Box->setObjectName(QLatin1String(Margins[I].Name));
        Box->setRange(0, 4);
        Box->setDecimals(2);
        Box->setSingleStep(0.25);
        Box->setValue(Now[I] / 25.4);
        Keep.emplace_back(Box);
        Rows << qMakePair(QLatin1String(Margins[I].Caption), static_cast<QWidget *>(Box));
    }
    if (!RunForm(this, "dlgPageSetup", QStringLiteral("Page Setup"), Rows))
        return;
    for (size_t I = 0; I < std::size(Margins); ++I)
        FOptions->SetValues(QLatin1String(Margins[I].Option),
                           QString::number(Keep[I]->value(), 'g', 6));
    SetOptions(FOptions->Text());
    Changed();
}

void TfrmZOLTRichViewEditSubform::ThesaurusDialog() {
    // Looks up the selected word, or the one at the caret when nothing or more than one paragraph
    // is selected. The window can wander from word to word; only Replace changes the document, and
    // that swaps the word it started from, held in Word, for the text in the last field.
    QTextCursor Word = rveMain->textCursor();
    if (!Word.hasSelection() || Word.selectedText().contains(QChar::ParagraphSeparator)) {
        Word.clearSelection();
        Word.select(QTextCursor::WordUnderCursor);
    }
    const QString Original = Word.selectedText().trimmed();
    QDialog Dialog(this);
    Dialog.setObjectName(QStringLiteral("dlgThesaurus"));
    Dialog.setWindowTitle(QStringLiteral("Thesaurus"));
    auto *Form = new QFormLayout(&Dialog);
    auto *LookUp = new QLineEdit(Original, &Dialog);
    LookUp->setObjectName(QStringLiteral("edtLookUp"));
    auto *Meanings = new QListWidget(&Dialog);
    Meanings->setObjectName(QStringLiteral("lstMeanings"));
    auto *Synonyms = new QListWidget(&Dialog);
    Synonyms->setObjectName(QStringLiteral("lstSynonyms"));
    auto *With = new QLineEdit(&Dialog);
    With->setObjectName(QStringLiteral("edtReplaceWith"));
    auto *Status = new QLabel(&Dialog);
    Status->setObjectName(QStringLiteral("lblStatus"));
    Form->addRow(QStringLiteral("&Looked up:"), LookUp);
    Form->addRow(QStringLiteral("&Meanings:"), Meanings);
    Form->addRow(QStringLiteral("&Synonyms:"), Synonyms);
    Form->addRow(QStringLiteral("Replace &with:"), With);
    Form->addRow(Status);
    auto *Buttons = new QDialogButtonBox(&Dialog);
    auto *Replace = Buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::AcceptRole);
    Replace->setObjectName(QStringLiteral("btnReplace"));
    auto *Again = Buttons->addButton(QStringLiteral("&Look Up"), QDialogButtonBox::ActionRole);
    Again->setObjectName(QStringLiteral("btnLookUp"));
    Buttons->addButton(QDialogButtonBox::Cancel);
    Form->addRow(Buttons);
    QList<TSpellChecker::TMeaning> Found;
    auto ShowSynonyms = [&] {
        Synonyms->clear();
        // Clearing the meanings can report row -1 while Found is already the new result, so the
        // row is tested at both ends.
        const int Row = Meanings->currentRow();
        if (Row >= 0 && Row < Found.size())
            Synonyms->addItems(Found[Row].Synonyms);
        if (Synonyms->count())
            Synonyms->setCurrentRow(0);
    };
    auto Look = [&] {
        Found = ZOLTRichViewGlobals().splchkRichView().Thesaurus(LookUp->text().trimmed());
        Meanings->clear();
        for (const auto &M : Found)
            Meanings->addItem(M.Meaning);
        Status->setText(Found.isEmpty() ? QStringLiteral("No meanings were found for \"%1\".")
                                              .arg(LookUp->text().trimmed())
                                        : QString());
        if (Meanings->count())
            Meanings->setCurrentRow(0);
        ShowSynonyms();
    };
    connect(Meanings, &QListWidget::currentRowChanged, &Dialog, [&] { Guarded(ShowSynonyms); });
    connect(Synonyms, &QListWidget::currentTextChanged, &Dialog,
            [&](const QString &Text) { With->setText(Text); });
    // A double click looks the synonym up in turn; With already holds it, as the click made it
    // current.
    connect(Synonyms, &QListWidget::itemDoubleClicked, &Dialog, [&] {
        LookUp->setText(With->text());
        Guarded(Look);
    });
    connect(Again, &QPushButton::clicked, &Dialog, [&] { Guarded(Look); });
    connect(LookUp, &QLineEdit::returnPressed, &Dialog, [&] { Guarded(Look); });
    connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Replace->setEnabled(!FReadOnly && !Original.isEmpty());
    Replace->setAutoDefault(false);
    Again->setAutoDefault(false);
    Look();
    // The lookup also works in a read-only form and without a word, but nothing is replaced then.
    if (Dialog.exec() != QDialog::Accepted || FReadOnly || Original.isEmpty())
        return;
    const QString Text = With->text().trimmed();
    if (Text.isEmpty())
        return;
    // The word keeps its run's look.
    rveMain->setTextCursor(Word);
    rveMain->ReplaceSelection(Word.selectedText(), Text, rvsoMatchCase);
    rveMain->setFocus();
}

void TfrmZOLTRichViewEditSubform::AddContextActions(QMenu &Menu) {
    Menu.addActions({actUndo, actRedo});
    Menu.addSeparator();
    Menu.addActions({actCut, actCopy, actPaste});
    Menu.addSeparator();
    if (!FReadOnly) {
        Menu.addActions({actParagraph, actInsertHyperlink});
        if (rveMain->CurTable())
            Menu.addMenu(mnuTable);
    }
    Menu.addAction(actThesaurus);
}

void TfrmZOLTRichViewEditSubform::UpdateParagraphActions() {
    // Line spacing is a percentage compared exactly: 120 leaves all three buttons unchecked. List
    // kind 1 is bullets and 2 numbering; with any other kind neither is checked.
    const TParaInfo &Info = rveMain->Style().ParaStyle(rveMain->CurParaStyleNo());
    actLineSpacing100->setChecked(Info.LineSpacing == 100);
    actLineSpacing150->setChecked(Info.LineSpacing == 150);
    actLineSpacing200->setChecked(Info.LineSpacing == 200);
    actBullets->setChecked(rveMain->CurListKind() == 1);
    actNumbering->setChecked(rveMain->CurListKind() == 2);
}

void TfrmZOLTRichViewEditSubform::UpdateFontBoxes() {
    // The flag stops the boxes' own handlers, which would apply the shown font and size back to
    // the text.
    TFlagScope Updating(FUpdating);
    const TFontInfo &Info = rveMain->Style().TextStyle(rveMain->CurTextStyleNo());
    cbxFontName->setEditText(Info.FontName);
    cbxFontSize->setEditText(QString::number(Info.Size));
    actBold->setChecked(Info.Bold);
    actItalic->setChecked(Info.Italic);
    actUnderline->setChecked(Info.Underline);
    actStrikeOut->setChecked(Info.StrikeOut);
    actOverline->setChecked(Info.Overline);
    actAllCaps->setChecked(Info.AllCaps);
}

void TfrmZOLTRichViewEditSubform::DocumentChanged() {
    // Changes made by a load, a merge or Clear arrive here too; the flag filters them out, so that
    // only editing marks the form modified.
    if (FLoading)
        return;
    Changed();
}

// Reports directly, past FLoading. Code that changes something other than the text, such as
// options or a header, has to call it itself, since the document won't report that.
void TfrmZOLTRichViewEditSubform::Changed() {
    FModed = true;
    if (FCallback)
        FCallback->OnModified(this);
}

// -- merge tokens through their life

void TfrmZOLTRichViewEditSubform::ItemAction(int Action, int Tag) {
    // Keeps the items in step with their tokens. Deleting token 10003 moves its item to
    // FDocMMItemsUndo, undoing the deletion brings it back to FDocMMItems, and when the history is
    // dropped it is removed for good. Tag 0 is ordinary content. While loading or merging, the
    // caller rebuilds or clears the lists itself, so reports are ignored.
    if (Tag == 0 || FLoading)
        return;
    switch (TRVItemAction(Action)) {
    case TRVItemAction::rviaDestroying:
        // A token the history held goes too when the history is forgotten.
        if (auto *Item = FDocMMItems.FindByUniqueID(Tag))
            FDocMMItems.Remove(Item);
        else if (auto *Kept = FDocMMItemsUndo.FindByUniqueID(Tag))
            FDocMMItemsUndo.Remove(Kept);
        break;
    case TRVItemAction::rviaMovingToUndoList:
        if (auto *Item = FDocMMItems.FindByUniqueID(Tag))
            FDocMMItemsUndo.Add(FDocMMItems.Extract(Item));
        break;
    case TRVItemAction::rviaInserting:
        // PasteFromMime adds the items itself, under numbers it has already settled.
        if (FPasteMode)
            break;
        if (auto *Item = FDocMMItemsUndo.FindByUniqueID(Tag))
            FDocMMItems.Add(FDocMMItemsUndo.Extract(Item));
        break;
    }
}

// Answers the current number and steps on: with FNextID 10000 the token gets 10000 and the next
// one 10001.
int TfrmZOLTRichViewEditSubform::GetNextID() {
    return FNextID++;
}

// Makes the item first and the token second, tied by the new number, so whoever reacts to the
// insertion finds the item in place. A data field shows its name in angle brackets, any other kind
// in braces; that text is for the reader, while lookups go by the tag.
void TfrmZOLTRichViewEditSubform::InsertMailMergeItem(TZOLTMailMergeItem *Item) {
    TFlagScope Updating(FUpdating);
    auto *Inserted = new TZOLTMailMergeInsertedItem;
    FDocMMItems.Add(Inserted);
    Inserted->UniqueID = GetNextID();
    Inserted->MailMergeItemID = Item->MailMergeItemID;
    Inserted->MailMergeItemType = Item->MailMergeItemType;
    // A loaded document may have brought its own numbering of the sheet.
    int StyleNo = rveMain->Style().FindTextStyle(QStringLiteral("Mail Merge Item"));
    if (StyleNo < 0)
        StyleNo =
            rveMain->Style().FindOrAddTextStyle(MainStyleSheet().TextStyles[MailMergeItemStyle]);
    rveMain->SetCurTextStyleNo(StyleNo);
    const bool Data = Item->MailMergeItemType == TZOLTMailMergeItemType::sitData;
    const QString Text = (Data ? QStringLiteral("<") : QStringLiteral("{")) +
                         Item->MailMergeItemName +
                         (Data ? QStringLiteral(">") : QStringLiteral("}"));
    rveMain->InsertToken(Text, StyleNo, Inserted->UniqueID);
    rveMain->setFocus();
}

// Gives the items for the tokens in the selection. Without a selection it takes the whole
// document, so callers that mean the caret alone test for a selection first. Tags with no item are
// passed over, and a tag that occurs twice gives its item twice.
QList<TZOLTMailMergeInsertedItem *> TfrmZOLTRichViewEditSubform::GetMMItemsInSelection() const {
    QList<TZOLTMailMergeInsertedItem *> Items;
    QList<TRVTokenInfo> Tokens;
    const QTextCursor C = rveMain->textCursor();
    if (C.hasSelection()) {
        // The selection as it would be copied: cell ranges of tables included.
        QTextDocument Part;
        QTextCursor(&Part).insertFragment(QTextDocumentFragment(C));
        Tokens = DocumentTokens(Part);
    } else {
        Tokens = DocumentTokens(*rveMain->document());
    }
    for (const TRVTokenInfo &T : Tokens)
        if (auto *Item = FDocMMItems.FindByUniqueID(T.Tag))
            Items << Item;
    return Items;
}

void TfrmZOLTRichViewEditSubform::UpdateMailMergePropertiesButton() {
    if (FMMMode != TZOLTMailMergeSupportMode::mmoDesign)
        return;
    // Properties works for several items only if they share one options dialog. Two items with the
    // dialog ID A enable it; A and B don't, nor does an item with no dialog. Items the available
    // list doesn't know are passed over, and a selection with none it knows leaves the button off.
    // Without a selection the item at the caret decides.
    auto OptionsUIID = [this](const TZOLTMailMergeInsertedItem *Item) -> const QString * {
        const TZOLTMailMergeItem *Available =
            FMMItemList ? FMMItemList->FindByItemID(Item->MailMergeItemID) : nullptr;
        return Available ? &Available->MailMergeItemOptionsUIID : nullptr;
    };
    bool Enable = false;
    if (rveMain->textCursor().hasSelection()) {
        QString ID;
        bool First = true;
        Enable = true;
        for (TZOLTMailMergeInsertedItem *Item : GetMMItemsInSelection()) {
            const QString *UI = OptionsUIID(Item);
            if (!UI)
                continue;
            if ((First && UI->isEmpty()) || (!First && *UI != ID)) {
                Enable = false;
                break;
            }
            ID = *UI;
            First = false;
        }
        // First still being set means that no known item was met.
        Enable = Enable && !First;
    } else if (const int Tag = rveMain->CurItemTag(); Tag > 0) {
        if (const auto *Item = FDocMMItems.FindByUniqueID(Tag))
            if (const QString *UI = OptionsUIID(Item))
                Enable = !UI->isEmpty();
    }
    itmMMProperties->setEnabled(Enable);
}

void TfrmZOLTRichViewEditSubform::itmMMPropertiesClick() {
    QList<TZOLTMailMergeInsertedItem *> Items;
    if (rveMain->textCursor().hasSelection())
        Items = GetMMItemsInSelection();
    else if (auto *Item = FDocMMItems.FindByUniqueID(rveMain->CurItemTag()))
        Items << Item;
    ZOLTEditMMItemOptions(Items, FMMItemList, this, FParentForm);
}

void ZOLTEditMMItemOptions(const QList<TZOLTMailMergeInsertedItem *> &Items,
                           const TZOLTMailMergeItemList *MMItemList,
                           IZOLTMailMergeEditorIntf *EditorIntf, QWidget *ParentForm) {
    // Opens one options dialog for several items. The first item whose plug-in can be made decides
    // the dialog; later items join if they name the same one and are left out otherwise, so with
    // A, B, A the first and third are edited. The plug-in gets the items' own option lists, not
    // copies. Without a usable item nothing opens.
    QString UIID;
    TInterfacePtr<IZOLTPlugInItemMailMergeOptionsUIIntf> UI;
    QList<TStrings *> Lists;
    for (TZOLTMailMergeInsertedItem *Item : Items) {
        const TZOLTMailMergeItem *Available =
            MMItemList ? MMItemList->FindByItemID(Item->MailMergeItemID) : nullptr;
        if (!Available || Available->MailMergeItemOptionsUIID.isEmpty())
            continue;
        if (!UI) {
            TZOLTPlugInManager *Plugins =
                ZOLTGlobals() ? ZOLTGlobals()->PlugInManager.get() : nullptr;
            if (!Plugins)
                continue;
            auto Instance =
                Plugins->CreateInstance(ZOLTMailMergeConsts().PlugInTypeIDs().ItemOptionsUI,
                                        Available->MailMergeItemOptionsUIID);
            // Skipping leaves UI null, so the next item gets its own try.
            if (!Supports(Instance, UI))
                continue;
            UIID = Available->MailMergeItemOptionsUIID;
        }
        if (Available->MailMergeItemOptionsUIID == UIID)
            Lists << Item->Options.get();
    }
    if (UI && !Lists.isEmpty())
        UI->EditOptions(Lists, EditorIntf, ParentForm);
}

// Adds the merge items to what the editor itself copies, in design mode and with a selection;
// otherwise the editor's data goes out alone. The holder gets copies of the items and, for user
// variables, their definitions, each once, so that a paste into another document can create the
// variable there.
QMimeData *TfrmZOLTRichViewEditSubform::CopyToMime() const {
    QMimeData *Data = static_cast<const TSubformEdit *>(rveMain)->EditorMime();
    if (FMMMode != TZOLTMailMergeSupportMode::mmoDesign || !rveMain->textCursor().hasSelection())
        return Data;
    Guarded([&] {
        TZOLTRichViewEditMMClipboard Holder;
        TInterfacePtr<IZOLTMailMergeUserVariableIntf> Variables;
        // A callback without this interface leaves Variables null; the items are then copied
        // without definitions.
        Supports(FCallback, Variables);
        for (TZOLTMailMergeInsertedItem *Item : GetMMItemsInSelection()) {
            Holder.MMItems()->Add()->Assign(Item);
            if (Item->MailMergeItemType != TZOLTMailMergeItemType::sitUser || !Variables ||
                Holder.MMUserVariableDefinitions()->FindItemByVariableID(Item->MailMergeItemID))
                continue;
            if (TZOLTMailMergeUserVariable *Def =
                    Variables->GetUserVariableInfo(Item->MailMergeItemID))
                Holder.MMUserVariableDefinitions()->Add()->Assign(Def);
        }
        PutMMItemsOnClipboard(*Data, Holder);
    });
    return Data;
}

// Pastes merge items in three steps: settle a number for each copied item, retag the tokens in the
// RVF to match, then hand the items to the document and paste the text. The items join FDocMMItems
// only after the block was read and retagged, so damaged data leaves that list alone. Without a
// block or RVF, outside design mode or when read-only, it is the editor's ordinary paste.
void TfrmZOLTRichViewEditSubform::PasteFromMime(const QMimeData &Data) {
    auto *Edit = static_cast<TSubformEdit *>(rveMain);
    const QString Block = QLatin1String(ZOLTMailMergeItemsClipboardFormat);
    if (FMMMode != TZOLTMailMergeSupportMode::mmoDesign || !Data.hasFormat(Block) ||
        !Data.hasFormat(TRichViewEdit::RVFMimeType) || rveMain->isReadOnly()) {
        Edit->EditorPaste(Data);
        return;
    }
    TFlagScope Pasting(FPasteMode);
    FPasteNextID = -1;
    TZOLTRichViewEditMMClipboard Holder;
    Holder.LoadFromBlock(Data.data(Block));
    TInterfacePtr<IZOLTMailMergeUserVariableIntf> Variables;
    Supports(FCallback, Variables);
    // Copies share their originals' IDs and a document may already hold the IDs of another:
    // every pasted token whose ID is taken gets a new one, the others keep theirs.
    QMap<int, int> NewIDs;
    QSet<int> Taken;
    std::vector<std::unique_ptr<TZOLTMailMergeInsertedItem>> Pasted;
    for (int I = 0; I < Holder.MMItems()->Count(); ++I) {
        const TZOLTMailMergeInsertedItem *Source = Holder.MMItems()->Item(I);
        auto Item = std::make_unique<TZOLTMailMergeInsertedItem>();
        Item->Assign(Source);
        if (Item->MailMergeItemType == TZOLTMailMergeItemType::sitUser && Variables)
            if (auto *Def = Holder.MMUserVariableDefinitions()->FindItemByVariableID(
                    Item->MailMergeItemID)) {
                // The callback may answer another ID than the copied one; the item then follows
                // it, while an empty answer keeps the old.
                const QString ID = Variables->AddToUserVariables(Def);
                if (!ID.isEmpty() && ID != Item->MailMergeItemID)
                    Item->MailMergeItemID = ID;
            }
        const int Old = Source->UniqueID;
        int New = Old;
        // With 10002 in use and FNextID at 10010, a pasted 10002 becomes 10010. A free 10050
        // stays, and FNextID goes to 10051 so it isn't given out later. The undo list counts as in
        // use too, since undoing can bring those tokens back. Taken holds the numbers given in
        // this paste.
        if (Old <= 0 || NewIDs.contains(Old) || Taken.contains(Old) ||
            FDocMMItems.FindByUniqueID(Old) || FDocMMItemsUndo.FindByUniqueID(Old))
            New = GetNextID();
        else
            FNextID = std::max(FNextID, Old + 1);
        NewIDs.insert(Old, New);
        Taken.insert(New);
        Item->UniqueID = New;
        Pasted.push_back(std::move(Item));
    }
    QMimeData Renumbered;
    Renumbered.setData(
        TRichViewEdit::RVFMimeType,
        RenumberTokens(Data.data(TRichViewEdit::RVFMimeType), NewIDs, rveMain->Style()));
    // The list has to know the items before the tokens arrive, as ItemAction adds none during a
    // paste.
    for (auto &Item : Pasted)
        FDocMMItems.Add(Item.release());
    Edit->EditorPaste(Renumbered);
}

// -- the document

void TfrmZOLTRichViewEditSubform::LoadDocument(TRichViewEdit &Edit, const QByteArray &Bytes,
                                               TZOLTRichViewEditSubformFormat AFormat) {
    // No bytes means an empty document, whatever the format, so the RVF and RTF readers aren't
    // given an empty input.
    if (Bytes.isEmpty()) {
        Edit.Clear();
        return;
    }
    switch (AFormat) {
    case TZOLTRichViewEditSubformFormat::rvfPlainText:
        Edit.LoadText(QString::fromUtf8(Bytes));
        break;
    case TZOLTRichViewEditSubformFormat::rvfRTF:
        // Comments typed before they were rich text are plain.
        if (LooksLikeRtf(Bytes))
            Edit.LoadRTF(Bytes);
        else
            Edit.LoadText(QString::fromUtf8(Bytes));
        break;
    case TZOLTRichViewEditSubformFormat::rvfRVF:
        Edit.LoadRVF(Bytes);
        break;
    }
}

QByteArray TfrmZOLTRichViewEditSubform::SaveDocument(const TRichViewEdit &Edit,
                                                     TZOLTRichViewEditSubformFormat AFormat) const {
    // The counterpart of LoadDocument: plain text as UTF-8, RTF and RVF as the editor writes them.
    // RVF leaves the switch for the final return, which gives every path a value.
    switch (AFormat) {
    case TZOLTRichViewEditSubformFormat::rvfPlainText:
        return Edit.PlainText().toUtf8();
    case TZOLTRichViewEditSubformFormat::rvfRTF:
        return Edit.SaveRTF();
    case TZOLTRichViewEditSubformFormat::rvfRVF:
        break;
    }
    return Edit.SaveRVF();
}

// The order matters. The side XML is parsed first; then, under FLoading, the text is loaded, the
// slots, items, numbering and options are reset, and the side values are applied on top. FNextID
// is set before ClearXML because the fresh XML records it. Without a second stream the document
// has no items and default margins.
void TfrmZOLTRichViewEditSubform::LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) {
    // Everything is read before anything changes: a refused stream leaves the document as it
    // was.
    TRVSideXML Side;
    QDomDocument Model;
    const bool HasSide = Stream2 && Stream2->Size() > 0;
    if (HasSide) {
        CodeSite().Send(QStringLiteral("ReadXML"));
        Side = ParseSideXML(Model, Stream2->Bytes(), false);
        LogCounts("XML", Side);
    }
    TFlagScope Loading(FLoading);
    if (Stream1)
        Stream1->SetPosition(0);
    LoadDocument(*rveMain, Stream1 ? Stream1->Bytes() : QByteArray(), FFormat);
    for (auto &Slot : FHeadersFootersList)
        Slot->Clear();
    FDocMMItems.Clear();
    FDocMMItemsUndo.Clear();
    FNextID = FirstUniqueID;
    ClearXML();
    FOptions->Clear();
    SetOptions(QString());
    if (HasSide) {
        *XML = Model;
        ApplySideXML(Side, false, FDocMMItems);
    }
    UpdateFontBoxes();
}

void TfrmZOLTRichViewEditSubform::ApplySideXML(const TRVSideXML &Side, bool HeaderMode,
                                               TZOLTMailMergeInsertedItemList &List) {
    // In header mode only the items are taken. Otherwise each header fills its slot twice: as
    // bytes in the streams, which WriteXML stores and the header editor opens, and parsed in the
    // hidden editor and item list, which print and merge use. The item list given isn't cleared
    // here, so callers reset the form first.
    if (!HeaderMode) {
        FXMLVer = Side.Version;
        FNextID = Side.NextID;
        FOptions->Clear();
        for (const QString &Line : Side.Options)
            FOptions->Add(Line);
        SetOptions(FOptions->Text());
        for (const TRVSideXMLHeader &Header : Side.Headers) {
            TZOLTRichViewEditHeaderFooterObj &Slot = *FHeadersFootersList[Header.Slot];
            if (!Header.Data1.isEmpty()) {
                Slot.Stream1.Clear();
                Slot.Stream1.WriteBytes(Header.Data1);
                Slot.Stream1.SetPosition(0);
                Slot.RichViewEdit->LoadRVF(Header.Data1);
            }
            if (!Header.Data2.isEmpty()) {
                Slot.Stream2.Clear();
                Slot.Stream2.WriteBytes(Header.Data2);
                Slot.Stream2.SetPosition(0);
                Slot.DocMMItems.Clear();
                FillList(Header.Items, Slot.DocMMItems);
            }
        }
    }
    FillList(Side.Items, List);
}

void TfrmZOLTRichViewEditSubform::SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                                bool ResetModified) {
    // Writes the document to Stream1 and, in design mode, the side XML to Stream2; in other modes
    // Stream2 stays as it was. The document is made before Stream1 is cleared, so a failure while
    // making it keeps the old bytes. Both are left at their start, ready to be read. Stream1 must
    // not be null.
    const bool Design = FMMMode == TZOLTMailMergeSupportMode::mmoDesign;
    // Checked first, so a refused save leaves both streams as they were.
    if (Design && !Stream2)
        throw Exception(QStringLiteral("Stream2 not defined"));
    const QByteArray Doc = SaveDocument(*rveMain, FFormat);
    Stream1->Clear();
    Stream1->WriteBytes(Doc);
    Stream1->SetPosition(0);
    if (Design) {
        WriteXML(true);
        Stream2->Clear();
        Stream2->WriteBytes(XMLText());
        Stream2->SetPosition(0);
    }
    if (ResetModified)
        FModed = false;
}

// Turns the field into the bytes LoadDocument expects: a blob as stored, RTF in a text field as
// 7-bit RTF, other text as UTF-8. A null or missing field loads an empty document. No side stream
// goes along, so a field brings no merge items, options or headers.
void TfrmZOLTRichViewEditSubform::RefreshFromField() {
    TMemoryStream Stream;
    if (FField && !FField->IsNull()) {
        if (!IsMemo(FField))
            Stream.WriteBytes(FField->AsBytes());
        else if (FFormat == TZOLTRichViewEditSubformFormat::rvfRTF &&
                 FField->AsString().startsWith(QStringLiteral("{\\rtf")))
            Stream.WriteBytes(RtfBytesOfText(FField->AsString()));
        else
            Stream.WriteBytes(FField->AsString().toUtf8());
    }
    LoadFromStreams(&Stream, nullptr);
}

// Does nothing for an unchanged document. The dataset is put into edit state, unless it is editing
// or inserting already, before the field is set. An empty document clears the field, so no empty
// RTF or RVF shell is stored.
void TfrmZOLTRichViewEditSubform::SaveToField() {
    if (!FField)
        throw Exception(QStringLiteral("Field is not assigned!"));
    if (!FModed)
        return;
    TDataSet *Data = FField->DataSet();
    if (Data && Data->State() != TDataSetState::dsEdit && Data->State() != TDataSetState::dsInsert)
        Data->Edit();
    if (IsEmpty()) {
        FField->Clear();
        FModed = false;
        return;
    }
    TMemoryStream Stream;
    SaveToStreams(&Stream, nullptr, true);
    // The reverse of RefreshFromField: RTF is 7-bit, so Latin-1 gives its characters one for one,
    // while plain text was written as UTF-8.
    if (!IsMemo(FField))
        FField->SetAsBytes(Stream.Bytes());
    else if (FFormat == TZOLTRichViewEditSubformFormat::rvfRTF)
        FField->SetAsString(QString::fromLatin1(Stream.Bytes()));
    else
        FField->SetAsString(QString::fromUtf8(Stream.Bytes()));
}

// Empties the document with all that belongs to it, under FLoading so that nothing is reported; a
// caller that wants it marked modified calls Changed. FNextID isn't reset here, NewDocument does
// that itself.
void TfrmZOLTRichViewEditSubform::Clear() {
    TFlagScope Loading(FLoading);
    rveMain->Clear();
    // The sheet's own styles stay; what documents brought goes.
    rveMain->SetStyle(MainStyleSheet());
    for (auto &Slot : FHeadersFootersList)
        Slot->Clear();
    FDocMMItems.Clear();
    FDocMMItemsUndo.Clear();
    FOptions->Clear();
    SetOptions(QString());
    ClearXML();
}

bool TfrmZOLTRichViewEditSubform::IsEmpty() const {
    // Empty means no table, which would be a child frame, one paragraph, and nothing in it but its
    // end mark, which counts 1 in length. A single space makes the length 2 and counts as content.
    const QTextDocument *Doc = rveMain->document();
    return Doc->rootFrame()->childFrames().isEmpty() && Doc->blockCount() == 1 &&
           Doc->firstBlock().length() <= 1;
}

TZOLTRichViewEditHeaderFooterObj &TfrmZOLTRichViewEditSubform::HeaderFooter(int Slot) const {
    // The list has four entries and at() checks the range, so a slot outside 0 to 3 raises
    // std::out_of_range.
    return *FHeadersFootersList.at(Slot);
}

// -- side XML

void TfrmZOLTRichViewEditSubform::InitXML() {
    // Does nothing while a root exists; ClearXML removes it first to force a new one. The new XML
    // has a version and the next number but no items.
    if (!XML->documentElement().isNull())
        return;
    XML->setContent(QByteArrayLiteral("<?xml version=\"1.0\"?><RichViewEditRoot/>"));
    AddText(*XML, XML->documentElement(), Names::Version, QStringLiteral("1"));
    SetNextIDToXML();
}

void TfrmZOLTRichViewEditSubform::ClearXML() {
    XML->clear();
    InitXML();
}

void TfrmZOLTRichViewEditSubform::SetNextIDToXML() {
    // Replaces the number in place if the element exists, else adds it. The old text goes first,
    // so two numbers can't end up run together.
    QDomElement Root = XML->documentElement();
    QDomElement E = Child(Root, Names::NextID);
    if (E.isNull()) {
        AddText(*XML, Root, Names::NextID, QString::number(FNextID));
        return;
    }
    while (E.hasChildNodes())
        E.removeChild(E.firstChild());
    E.appendChild(XML->createTextNode(QString::number(FNextID)));
}

int TfrmZOLTRichViewEditSubform::GetNextIDFromXML(const QDomDocument &Model) const {
    // The same rule as in ParseSideXML: a missing number gives 10000, one below that 15000.
    const QDomElement Root = Model.documentElement();
    int ID = Root.isNull() ? FirstUniqueID : IntOr(Child(Root, Names::NextID), FirstUniqueID);
    return ID < FirstUniqueID ? 15000 : ID;
}

bool TfrmZOLTRichViewEditSubform::HasExtHeadersFooters() const {
    for (const auto &Slot : FHeadersFootersList)
        if (Slot->Stream1.Size() > 0)
            return true;
    return false;
}

void TfrmZOLTRichViewEditSubform::WriteXML(bool WithItems) {
    // Builds the XML anew from the form's state: items, options, then headers. Without items, as
    // after a merge, the headers' own side XML is left out too. Counts serves only the log line at
    // the end, so its items and headers are empty entries.
    ClearXML();
    QDomElement Root = XML->documentElement();
    TRVSideXML Counts;
    if (WithItems) {
        QDomElement List = XML->createElement(QLatin1String(Names::MailMergeItems));
        Root.appendChild(List);
        for (const TZOLTMailMergeInsertedItem *Item : FDocMMItems) {
            QDomElement E = XML->createElement(QLatin1String(Names::MailMergeItem));
            List.appendChild(E);
            AddText(*XML, E, Names::UniqueID, QString::number(Item->UniqueID));
            AddText(*XML, E, Names::MailMergeItemID, Item->MailMergeItemID);
            AddText(*XML, E, Names::MailMergeItemType,
                    ZOLTMailMergeConsts()
                        .MailMergeItemTypes()
                        .GetItemByStonglyTyped(Item->MailMergeItemType)
                        ->ID);
            for (int I = 0; I < Item->Options->Count(); ++I)
                AddOption(*XML, E, Item->Options->Strings(I));
            Counts.Items.emplace_back();
        }
    }
    for (int I = 0; I < FOptions->Count(); ++I) {
        AddOption(*XML, Root, FOptions->Strings(I));
        Counts.Options << FOptions->Strings(I);
    }
    if (HasExtHeadersFooters()) {
        QDomElement List = XML->createElement(QLatin1String(Names::HeadersFooters));
        Root.appendChild(List);
        for (int Slot : {0, 2}) {
            TZOLTRichViewEditHeaderFooterObj &H = *FHeadersFootersList[Slot];
            if (!H.HasContent())
                continue;
            H.Stream1.SetPosition(0);
            H.Stream2.SetPosition(0);
            QDomElement E = XML->createElement(QLatin1String(Names::HeaderFooter));
            List.appendChild(E);
            AddText(*XML, E, Names::Type, QLatin1String(HeaderTypes[Slot]));
            AddCData(*XML, E, Names::Data1, H.Stream1.Bytes());
            if (WithItems)
                AddCData(*XML, E, Names::Data2, H.Stream2.Bytes());
            Counts.Headers.emplace_back();
        }
    }
    LogCounts("XML", Counts);
}

void TfrmZOLTRichViewEditSubform::ReadXML(QDomDocument &Model, TMemoryStream &Stream,
                                          bool HeaderMode, TZOLTMailMergeInsertedItemList &List) {
    CodeSite().Send(QStringLiteral("ReadXML"));
    // Parsing finishes before anything is applied, so an XML that is refused leaves the form and
    // List untouched. Model keeps the parsed tree for the caller.
    Stream.SetPosition(0);
    const TRVSideXML Side = ParseSideXML(Model, Stream.Bytes(), HeaderMode);
    LogCounts("XML", Side);
    ApplySideXML(Side, HeaderMode, List);
}

QByteArray TfrmZOLTRichViewEditSubform::XMLText() const {
    // The declaration as stored documents have it (the DOM writer quotes it singly).
    QString Text = XML->toString(2);
    if (Text.startsWith(QLatin1String("<?xml version='1.0'?>")))
        Text.replace(0, 21, QStringLiteral("<?xml version=\"1.0\"?>"));
    return Text.toUtf8();
}

// -- options

void TfrmZOLTRichViewEditSubform::SetOptions(const QString &Values) {
    FOptions->SetText(Values);
    // Inches to whole millimetres: 0.75 is 19.05 and becomes 19. A missing or unreadable value
    // gives 20 mm. The C locale reads the decimal point the same way whatever the user's settings
    // are.
    auto Margin = [this](const char *Name) {
        bool Ok = false;
        const double Inches = QLocale::c().toDouble(FOptions->Values(QLatin1String(Name)), &Ok);
        return Ok ? double(std::lround(Inches * 25.4)) : 20.0;
    };
    rprMain.RightMarginMM = Margin("RIGHTMARGIN");
    rprMain.LeftMarginMM = Margin("LEFTMARGIN");
    rprMain.TopMarginMM = Margin("TOPMARGIN");
    rprMain.BottomMarginMM = Margin("BOTTOMMARGIN");
    // The ruler shows the margins of the page the document is printed on.
    if (rulMain)
        rulMain->SetPage(LetterWidthMM, rprMain.LeftMarginMM, rprMain.RightMarginMM);
}

// Offers the margins and the two headers as parameters to edit. A margin not set yet shows as
// 0.75; the headers are custom items whose value is only a prompt, and ParamCollCustomItemExecute
// opens the header editor for them.
void TfrmZOLTRichViewEditSubform::GetOptions(TZOLTParamCollection &Values) {
    Values.Clear();
    const struct {
        const char *ID;
        const char *Caption;
    } Margins[] = {{"RIGHTMARGIN", "Right Margin"},
                   {"LEFTMARGIN", "Left Margin"},
                   {"TOPMARGIN", "Top Margin"},
                   {"BOTTOMMARGIN", "Bottom Margin"}};
    for (const auto &M : Margins) {
        TZOLTParamCollItem *Item = Values.Add();
        Item->ID = QLatin1String(M.ID);
        Item->DisplayText = QLatin1String(M.Caption);
        Item->ParamType = TZOLTParamCollItemType::pctString;
        Item->Required = true;
        const QString Value = FOptions->Values(Item->ID);
        Item->SetValue(Value.isEmpty() ? QStringLiteral("0.75") : Value);
    }
    for (int Slot : {0, 2}) {
        TZOLTParamCollItem *Item = Values.Add();
        Item->ID = QLatin1String(HeaderTypes[Slot]);
        Item->DisplayText = HeaderSlotCaption(Slot);
        Item->ParamType = TZOLTParamCollItemType::pctCustom;
        Item->Required = true;
        Item->SetValue(QStringLiteral("< Click to edit >"));
    }
}

QString TfrmZOLTRichViewEditSubform::HeaderSlotCaption(int Slot) const {
    return Slot == 0 ? QStringLiteral("First Page Header")
                     : QStringLiteral("Subsequent Page Header");
}

void TfrmZOLTRichViewEditSubform::OptionsModified(TObject *) {
    Changed();
}

// True tells that the item was one of the two headers and has been dealt with; for others the
// answer is false and nothing happens.
bool TfrmZOLTRichViewEditSubform::ParamCollCustomItemExecute(TZOLTParamCollItem *Item) {
    if (Item->ID == QLatin1String(HeaderTypes[0]))
        EditHeader(0, HeaderSlotCaption(0));
    else if (Item->ID == QLatin1String(HeaderTypes[2]))
        EditHeader(2, HeaderSlotCaption(2));
    else
        return false;
    return true;
}

void TfrmZOLTRichViewEditSubform::ParamCollModified(TZOLTParamCollItem *) {}

// Lets another editor form work on the slot's two streams directly, then rebuilds what is derived
// from them: the hidden editor and the item list. Without that, print and merge would go on with
// the old header. The header is RVF whatever the main format is.
void TfrmZOLTRichViewEditSubform::EditHeader(int Slot, const QString &Caption) {
    TZOLTRichViewEditHeaderFooterObj &H = *FHeadersFootersList[Slot];
    const bool ChooserShown = FRenderPopup && FRenderPopup->isVisible();
    if (FRenderPopup)
        FRenderPopup->hide();
    // Brings the chooser back on every way out, an exception included, but only if it was showing
    // before.
    auto Restore = qScopeGuard([&] {
        if (FRenderPopup && ChooserShown)
            FRenderPopup->show();
    });
    TZOLTRichViewEditSubformClass Class = NeedRichViewEditSubformClass();
    auto *Editor = TfrmZOLTRichViewEditor::CreateAppModal(Class, this);
    Editor->EditViaStreams(&H.Stream1, &H.Stream2, QStringLiteral("Edit ") + Caption,
                           TZOLTRichViewEditSubformFormat::rvfRVF, FMMItemList, FCallback.get(),
                           FParentForm);
    Changed();
    H.RichViewEdit->Clear();
    if (H.Stream1.Size() > 0)
        H.RichViewEdit->LoadRVF(H.Stream1.Bytes());
    H.DocMMItems.Clear();
    if (H.Stream2.Size() > 0) {
        QDomDocument Model;
        ReadXML(Model, H.Stream2, true, H.DocMMItems);
    }
}

// -- mail merge

void TfrmZOLTRichViewEditSubform::CheckMailMergeMode(TZOLTMailMergeSupportMode Mode) const {
    if (FMMMode != Mode)
        throw Exception(QStringLiteral("Not in proper mail merge mode!"));
}

// Checks before it changes: a mode other than none needs RVF, and a refusal leaves the current
// mode as it was. Leaving design frees the field menu's renderer and the chooser, entering it
// makes new ones, so both exist in design mode only. Asking for the current mode does nothing.
void TfrmZOLTRichViewEditSubform::SetMailMergeMode(TZOLTMailMergeSupportMode Mode) {
    if (Mode != TZOLTMailMergeSupportMode::mmoNone &&
        FFormat != TZOLTRichViewEditSubformFormat::rvfRVF)
        throw Exception(QStringLiteral("Mailmerge must be done with RVF format!"));
    if (Mode == FMMMode)
        return;
    if (FMMMode == TZOLTMailMergeSupportMode::mmoDesign) {
        tbrMailMerge->hide();
        FRenderTBX.reset();
        delete FRenderPopup;
        FRenderPopup = nullptr;
    }
    FMMMode = Mode;
    if (Mode == TZOLTMailMergeSupportMode::mmoDesign) {
        SetShowRuler(true);
        tbrMailMerge->show();
        FRenderTBX =
            std::make_unique<TZOLTMailMergeItemRenderTBX>(FMMItemList, itmAddDataField, this);
        FRenderPopup = TfrmZOLTMailMergeItemRenderPopupList::Create(FMMItemList, this, this);
    }
}

// The mode check guards the two pointers used below, which are null outside design mode. The list
// is kept by pointer, so it has to live as long as the form uses it.
void TfrmZOLTRichViewEditSubform::AddMMItems(TZOLTMailMergeItemList *Items) {
    CheckMailMergeMode(TZOLTMailMergeSupportMode::mmoDesign);
    FMMItemList = Items;
    FRenderTBX->SetItems(Items);
    FRenderTBX->Render();
    FRenderPopup->FItems = Items;
    FRenderPopup->Render();
}

void TfrmZOLTRichViewEditSubform::WalkValues(const TRichViewEdit &Edit, int GroupID,
                                             const TZOLTMailMergeInsertedItemList &Items,
                                             TZOLTMailMergeValueList &Values) {
    // Adds one value per token. A token without an item still gets a blank value, whose ID and
    // group aren't set here. The options are copied, so what happens to the value later doesn't
    // reach the item.
    for (const TRVTokenInfo &T : DocumentTokens(*Edit.document())) {
        auto *Value = new TZOLTMailMergeValue;
        Values.Add(Value);
        if (const TZOLTMailMergeInsertedItem *Item = Items.FindByUniqueID(T.Tag)) {
            Value->MailMergeItemID = Item->MailMergeItemID;
            Value->MailMergeItemType = Item->MailMergeItemType;
            Value->UniqueID = Item->UniqueID;
            Value->Options->Assign(*Item->Options);
            Value->GroupID = GroupID;
        }
    }
}

// Headers and body number their tokens on their own, so the same number can occur in each. The
// group keeps them apart: slot 0 is group 1, slot 2 is group 3, the body is 0. MergeValues uses
// the same groups to find the values again.
void TfrmZOLTRichViewEditSubform::GetValuesNeeded(TZOLTMailMergeValueList &Values) {
    for (int Slot = 0; Slot < int(FHeadersFootersList.size()); ++Slot) {
        TZOLTRichViewEditHeaderFooterObj &H = *FHeadersFootersList[Slot];
        if (H.Stream1.Size() > 0)
            WalkValues(*H.RichViewEdit, Slot + 1, H.DocMMItems, Values);
    }
    WalkValues(*rveMain, 0, FDocMMItems, Values);
}

void TfrmZOLTRichViewEditSubform::MergeEditor(TRichViewEdit &Edit, int GroupID,
                                              TZOLTMailMergeValueList &Values) {
    // Replaces each token by its value, found by tag and group. A text value goes in as styled
    // text, an empty text with a filled stream as a formatted document, and with neither the token
    // just disappears.
    QTextDocument &Doc = *Edit.document();
    // A merged letter has no history: the tokens replaced go for good.
    Doc.setUndoRedoEnabled(false);
    auto Restore = qScopeGuard([&] { Doc.setUndoRedoEnabled(true); });
    const QList<TRVTokenInfo> Tokens = DocumentTokens(Doc);
    // Last to first, so a replacement never moves a token still to be merged.
    for (auto It = Tokens.crbegin(); It != Tokens.crend(); ++It) {
        QTextCursor C(&Doc);
        C.beginEditBlock();
        C.setPosition(It->Position);
        C.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        C.removeSelectedText();
        const TZOLTMailMergeValue *Value = Values.FindByUniqueID(It->Tag, GroupID);
        // Without a value the text is the invalid mark, which isn't empty, so the stream branch
        // below is reached only when Value is set.
        QString Text = Value ? Value->StrValue : InvalidMergeText;
        // Windows line ends first, then single carriage returns; the other way round each pair
        // would turn into two lines.
        Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Text.replace(u'\r', u'\n');
        if (!Text.isEmpty()) {
            // Every line in the token's own protected style, the first in its paragraph.
            InsertStyledText(C, Edit.Style(), It->StyleNo, Text);
        } else if (Value->Stream->Size() > 0) {
            QTextDocument Part;
            LoadRVF(Part, Edit.Style(), Value->Stream->Bytes());
            InsertDocument(C, Part);
        }
        C.endEditBlock();
    }
}

// Runs in execute mode only. FLoading keeps the removed tokens from being sorted into the item
// lists and the form from counting as modified.
void TfrmZOLTRichViewEditSubform::MergeValues(TZOLTMailMergeValueList &Values) {
    CheckMailMergeMode(TZOLTMailMergeSupportMode::mmoExecute);
    TFlagScope Loading(FLoading);
    for (int Slot = 0; Slot < int(FHeadersFootersList.size()); ++Slot)
        MergeEditor(*FHeadersFootersList[Slot]->RichViewEdit, Slot + 1, Values);
    MergeEditor(*rveMain, 0, Values);
    // The tokens are gone, and their items with them.
    FDocMMItems.Clear();
    FDocMMItemsUndo.Clear();
}

void TfrmZOLTRichViewEditSubform::SaveMergedToStreams(TMemoryStream &Stream1,
                                                      TMemoryStream &Stream2) {
    // Each slot in use first gets its merged text written back to Stream1, because WriteXML takes
    // headers from there and not from the hidden editors; Stream2 is emptied, as the items it
    // described are gone. The XML then carries options and headers but no items.
    CheckMailMergeMode(TZOLTMailMergeSupportMode::mmoExecute);
    const QByteArray Doc = SaveDocument(*rveMain, FFormat);
    for (auto &Slot : FHeadersFootersList)
        if (Slot->Stream1.Size() > 0) {
            const QByteArray Merged = Slot->RichViewEdit->SaveRVF();
            Slot->Stream1.Clear();
            Slot->Stream2.Clear();
            Slot->Stream1.WriteBytes(Merged);
            Slot->Stream1.SetPosition(0);
        }
    WriteXML(false);
    Stream1.Clear();
    Stream1.WriteBytes(Doc);
    Stream1.SetPosition(0);
    Stream2.Clear();
    Stream2.WriteBytes(XMLText());
    Stream2.SetPosition(0);
}

void TfrmZOLTRichViewEditSubform::SaveMergedTiffToStream(TMemoryStream &Stream) {
    // The form is the fax's callback, so PrintPagePrepaint draws the same headers as on paper.
    TZOLTRichViewEditFax Fax(this);
    Fax.SaveTiffToStream(*rveMain, rveMain->Style(), &Stream);
}

void TfrmZOLTRichViewEditSubform::Fax() {
    TZOLTRichViewEditFax Fax(this);
    Fax.Fax(*rveMain, rveMain->Style());
}

// -- pages

void TfrmZOLTRichViewEditSubform::PrintPagePrepaint(int TotalPages, int PageNo, QPainter &Canvas,
                                                    QRect PageRect, QRect PrintAreaRect) {
    Q_UNUSED(PageRect);
    const int Dpi = Canvas.device() ? Canvas.device()->logicalDpiY() : 96;
    // The document's own headers win over the callback's. Page 1 takes slot 0 and the others slot
    // 2; if that slot is empty the page gets no header at all, and the callback isn't asked for
    // one.
    if (HasExtHeadersFooters()) {
        TZOLTRichViewEditHeaderFooterObj &Slot = *FHeadersFootersList[PageNo == 1 ? 0 : 2];
        if (Slot.Stream1.Size() == 0)
            return;
        rphHeader->SetDocument(*Slot.RichViewEdit->document(), Slot.RichViewEdit->Style());
        // An empty paragraph at the end adds its height to the header and so keeps the text a line
        // away from the body.
        QTextCursor End(&rphHeader->Document());
        End.movePosition(QTextCursor::End);
        End.insertBlock();
        // The header hangs upwards from the print area: with a height of 60 and an area starting
        // at 96 it is drawn from 36.
        const int Height = rphHeader->FormattedHeight(PrintAreaRect.width(), Dpi);
        rphHeader->Format(PrintAreaRect.width(), PrintAreaRect.height(), Dpi);
        // The header ends where the print area starts.
        rphHeader->DrawPage(1, Canvas, QPoint(PrintAreaRect.left(), PrintAreaRect.top() - Height),
                            Dpi);
        return;
    }
    if (!FCallback)
        return;
    // Save and restore keep the font, pen and brush set here away from the body, which is drawn
    // with the same painter afterwards.
    Canvas.save();
    QFont Font(rveMain->Style().TextStyle(0).FontName);
    Font.setPointSizeF(8);
    Canvas.setFont(QFont(Font, Canvas.device()));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(Qt::black);
    const QFontMetrics Metrics(Canvas.font(), Canvas.device());
    // 15 pixels at 96 dpi, scaled to the device: at 600 dpi it is 93.
    const int Gap = 15 * Dpi / 96;
    // Draws the left, middle and right part of one line. Top is the line's upper edge, while
    // drawText wants the baseline, hence the ascent. The middle part is centred by half its width:
    // 100 wide around 400 starts at 350.
    auto Line = [&](int Top, const QString &L, const QString &C, const QString &R) {
        const int Base = Top + Metrics.ascent();
        if (!L.isEmpty())
            Canvas.drawText(PrintAreaRect.left(), Base, L);
        if (!C.isEmpty())
            Canvas.drawText(PrintAreaRect.center().x() - Metrics.horizontalAdvance(C) / 2, Base, C);
        if (!R.isEmpty())
            Canvas.drawText(PrintAreaRect.right() - Metrics.horizontalAdvance(R), Base, R);
    };
    QString L, C, R;
    FCallback->GetHeader(this, PageNo, TotalPages, L, C, R);
    Line(PrintAreaRect.top() - Metrics.boundingRect(QStringLiteral("Sample")).height() - Gap, L, C,
         R);
    // Cleared so that a callback that leaves a footer part alone doesn't repeat the header's.
    L.clear();
    C.clear();
    R.clear();
    FCallback->GetFooter(this, PageNo, TotalPages, L, C, R);
    Line(PrintAreaRect.bottom() + Gap, L, C, R);
    Canvas.restore();
}

// Lays the document out and keeps the page size and resolution for DrawPage, which needs them for
// the print area. It has to run before DrawPage, and again when the text or the device changes.
int TfrmZOLTRichViewEditSubform::FormatPages(QSize PagePx, int Dpi) {
    FPagePx = PagePx;
    FPageDpi = Dpi;
    return rprMain.FormatPages(*rveMain->document(), rveMain->Style(), PagePx, Dpi);
}

void TfrmZOLTRichViewEditSubform::DrawPage(int PageNo, QPainter &Painter) {
    PrintPagePrepaint(rprMain.PageCount(), PageNo, Painter, QRect(QPoint(0, 0), FPagePx),
                      rprMain.PrintArea(FPagePx, FPageDpi));
    rprMain.DrawPage(PageNo, Painter);
}

// The device's margins are set to zero so that its width and height cover the page; rprMain's
// margins then make the print area. The pages are laid out for this very device, and a new sheet
// is begun before each page but the first, so no blank one is left at the end.
void TfrmZOLTRichViewEditSubform::PrintTo(QPagedPaintDevice &Device) {
    Device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter Painter(&Device);
    const int Pages = FormatPages(QSize(Device.width(), Device.height()), Device.logicalDpiY());
    for (int Page = 1; Page <= Pages; ++Page) {
        if (Page > 1)
            Device.newPage();
        DrawPage(Page, Painter);
    }
}

// Answers false when the user cancels. The pages are counted before the dialog to give it a page
// range, and PrintTo lays them out again, since the dialog can change the printer or the paper.
bool TfrmZOLTRichViewEditSubform::Print(bool ShowPrintOptions) {
    QPrinter Printer(QPrinter::HighResolution);
    // Output to a file needs no installed printer, so the name is tested for native output only.
    if (Printer.outputFormat() == QPrinter::NativeFormat && Printer.printerName().isEmpty())
        throw Exception(QStringLiteral("There is no printer installed."));
    const int Pages = FormatPages(QSize(Printer.width(), Printer.height()), Printer.logicalDpiY());
    if (ShowPrintOptions) {
        QPrintDialog Dialog(&Printer, this);
        Dialog.setMinMax(1, Pages);
        Dialog.setFromTo(1, Pages);
        if (Dialog.exec() != QDialog::Accepted)
            return false;
    }
    Printer.setDocName(QStringLiteral("Document"));
    PrintTo(Printer);
    return true;
}

// Paragraphs starting on pages 1, 1, 2, 2, 4 give breaks at paragraphs 2 and 4, counted from 0.
// With the setting off an empty list goes to the editor all the same. The page count is answered
// either way.
int TfrmZOLTRichViewEditSubform::ShowSoftPageBreaks(QSize PagePx, int Dpi) {
    const int Pages = FormatPages(PagePx, Dpi);
    QList<int> Breaks;
    if (ZOLTRichViewGlobals().rcpMain.ShowSoftPageBreaks) {
        const QList<int> Starts = rprMain.Helper().ParagraphPages();
        for (qsizetype I = 1; I < Starts.size(); ++I)
            if (Starts[I] > Starts[I - 1])
                Breaks << int(I);
    }
    rveMain->SetSoftPageBreaks(Breaks);
    return Pages;
}

void TfrmZOLTRichViewEditSubform::PrintPreview() {
    QPrinter Printer(QPrinter::HighResolution);
    {
        // The block ends the wait cursor before the preview opens; the guard restores it also when
        // the layout raises.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto Restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        ShowSoftPageBreaks(QSize(Printer.width(), Printer.height()), Printer.logicalDpiY());
    }
    QPrintPreviewDialog Dialog(&Printer, this);
    // The preview asks again when its paper or orientation changes, so PrintTo lays the pages out
    // each time for the printer as it then is.
    connect(&Dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *P) { Guarded([&] { PrintTo(*P); }); });
    Dialog.setWindowState(Qt::WindowMaximized);
    Dialog.exec();
}

// -- files

namespace {

QString SideFileOf(const QString &FileName) {
    // The side file stands beside the document, with the last suffix replaced: letter.v2.rvf goes
    // with letter.v2.XML. Documents in one folder that differ only in that suffix share a side
    // file.
    const QFileInfo Info(FileName);
    return Info.path() + QLatin1Char('/') + Info.completeBaseName() + QStringLiteral(".XML");
}

} // namespace

// Decides the format by the file's content, not by its name or FFormat. The side file is optional,
// but one that exists has to open and parse before the document is touched. Inside the scope the
// form is reset and filled much as in LoadFromStreams; Changed comes after it and marks the opened
// text as modified.
void TfrmZOLTRichViewEditSubform::OpenFile(const QString &FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\".").arg(FileName));
    const QByteArray Bytes = File.readAll();
    TRVSideXML Side;
    QDomDocument Model;
    const QString SideFile = SideFileOf(FileName);
    const bool HasSide = QFileInfo::exists(SideFile);
    if (HasSide) {
        QFile F(SideFile);
        if (!F.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\".").arg(SideFile));
        Side = ParseSideXML(Model, F.readAll(), false);
        LogCounts("XML", Side);
    }
    {
        TFlagScope Loading(FLoading);
        if (IsRVF(Bytes))
            rveMain->LoadRVF(Bytes);
        else if (LooksLikeRtf(Bytes))
            rveMain->LoadRTF(Bytes);
        else
            rveMain->LoadText(QString::fromUtf8(Bytes));
        for (auto &Slot : FHeadersFootersList)
            Slot->Clear();
        FDocMMItems.Clear();
        FDocMMItemsUndo.Clear();
        FOptions->Clear();
        SetOptions(QString());
        ClearXML();
        FNextID = FirstUniqueID;
        if (HasSide) {
            *XML = Model;
            ApplySideXML(Side, false, FDocMMItems);
        }
    }
    if (!HasSide) {
        // A tagged token without a side file has no item behind it, so the user is told that the
        // merge won't work.
        bool Tagged = false;
        for (const TRVTokenInfo &T : DocumentTokens(*rveMain->document()))
            Tagged = Tagged || T.Tag != 0;
        if (Tagged)
            KelMsgBox(QStringLiteral("Warning!"), QStringLiteral("Document XML Missing!"),
                      QStringLiteral("This document appears to be a mail merge document, but the "
                                     "required accompanying XML document is missing.  For this "
                                     "document to function as a mail merge document, it must be "
                                     "re-loaded with the required accompanying XML document "
                                     "present."),
                      QString(), QString(), TZOLTMessageBoxKind::fkWarning,
                      TZOLTMessageBoxButtons::fbOk, 0, 0, true);
    }
    FCurrentDocument = FileName;
    Changed();
    UpdateFontBoxes();
}

// The suffix chooses the format: rtf, txt as UTF-8, and RVF for anything else. The side file is
// written only when there are items, options or headers to keep. FCurrentDocument changes last, so
// a write that raises leaves the old name.
void TfrmZOLTRichViewEditSubform::SaveFileAs(const QString &FileName) {
    const QString Suffix = QFileInfo(FileName).suffix().toLower();
    QByteArray Bytes;
    if (Suffix == QLatin1String("rtf"))
        Bytes = rveMain->SaveRTF();
    else if (Suffix == QLatin1String("txt"))
        Bytes = rveMain->PlainText().toUtf8();
    else
        Bytes = rveMain->SaveRVF();
    auto Write = [](const QString &Name, const QByteArray &Data) {
        QFile F(Name);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Data) != Data.size())
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\".").arg(Name));
    };
    Write(FileName, Bytes);
    WriteXML(true);
    if (FDocMMItems.Count() || FOptions->Count() || HasExtHeadersFooters())
        Write(SideFileOf(FileName), XMLText());
    FCurrentDocument = FileName;
}

void TfrmZOLTRichViewEditSubform::NewDocument() {
    if (KelMsgBox(QStringLiteral("Confirm"), QStringLiteral("Confirm"),
                  QStringLiteral("Are you sure you want to clear this entire document?"), QString(),
                  QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                  0, 0, true) != TZOLTMessageBoxResult::frYes)
        return;
    // Called here because Clear works under FLoading and reports nothing. Numbering can start
    // again at 10000 afterwards, as both item lists are empty by then.
    Changed();
    Clear();
    FNextID = FirstUniqueID;
}
