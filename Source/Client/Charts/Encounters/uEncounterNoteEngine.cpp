/*
 * Writes the note of an encounter into a rich text document, or lays out its sections with edit
 * buttons. BuildEncounterNode reads the encounter row, then copies in the stored document of a
 * signed note or renders the header, complaint and sections from the tables; RenderBrokers walks
 * the sections and RenderBroker picks a renderer by type code. Template answers are read as a flat
 * list, linked into a tree, turned into sentences from the leaves up and written from the top
 * down. Several renderers share FQuery, so one result must be used up before the next is opened.
 */
#include "uEncounterNoteEngine.h"
#include "uPatientEducationData.h"

#include "uEncounterNotePanels.h"

#include "FamilyHealthHistory.Include.Shared.h"
#include "Vaccine.Include.Shared.h"
#include "uMedicationData.h"

#include "uDiagnosisData.h"
#include "uEncounterData.h"
#include "uFollowUpInclude.h"
#include "uObjectManagerInclude.h"
#include "uOfficeData.h"
#include "uProcedureData.h"
#include "uReferInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "Log/CodeSite.h"
#include "RTL/Streams.h"
#include "RichText/RVBuilder.h"
#include "RichText/RVItem.h"
#include "RichText/RVNative.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QHash>
#include <QLocale>
#include <QPalette>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <optional>
#include <utility>

KV_DEFINE_CLASS(TfrmEncounterNoteEngine, TfrmZOLTForm)

// One stored answer while its section is rendered.
class TfrmEncounterNoteEngine::TItem {
public:
    // Filled for type "M" answers alone, where it is also the key of the stored text when the row
    // itself holds none.
    QString ValueItemID;
    QString TemplateItemID;
    // Names the parent's template item, not its answer, so LinkValueTree has to search the answers
    // for it. "-1" marks a root.
    QString ParentID;
    // Stays null for roots and for answers whose parent is not found. This pointer and those in
    // Items point into the vector held by RenderUserValues and own nothing.
    TItem *ParentItem = nullptr;
    QString ItemType;
    // The sentence pattern: its first "~" takes the value, its first "^" the joined phrases of the
    // children.
    QString GrammaticText;
    // Lead-in of the positive phrases. NegText leads the negative ones, but only when there are no
    // positives before them. Both stay empty when neither the pattern nor the value has a "^".
    QString PosText;
    QString NegText;
    // For type "P", "T" counts as positive and anything else as negative.
    QString Value;
    std::vector<TItem *> Items;
    // Turns the finished sentence into a phrase for the parent's "^" instead of text of its own.
    bool RenderInParent = false;
    bool NewLineAfter = false;
    bool NewLineBefore = false;
    // Set only when the sentence was not handed to the parent; while it is empty, OutputUserItems
    // writes no sentence for the item.
    QString Grammar;
    // Phrases handed up by the children, in the children's order. They must be complete before
    // this item's own pattern is worked out.
    QStringList Positives;
    QStringList Negatives;
    // The lines of a type "M" answer, written in place of Grammar.
    QStringList Memo;
};

namespace {

// The document lays itself out once, when the block ends, not after every piece added (and a
// cursor's move to the end costs no line lookup meanwhile). Blocks nest.
class TEncNoteEditBlock {
public:
    explicit TEncNoteEditBlock(QTextDocument &Doc)
        : FCursor(&Doc) {
        // The destructor ends the block, so it is also closed when a renderer throws in between,
        // as RenderAssessment does on an unknown diagnosis.
        FCursor.beginEditBlock();
    }
    // A copy would end a block it had not begun, and begin and end must pair up.
    TEncNoteEditBlock(const TEncNoteEditBlock &) = delete;
    TEncNoteEditBlock &operator=(const TEncNoteEditBlock &) = delete;
    ~TEncNoteEditBlock() { FCursor.endEditBlock(); }

private:
    QTextCursor FCursor;
};

// "a", "a and b", "a, b, and c".
QString EncNoteJoined(const QStringList &Entries, const QString &Conjunction) {
    // Conjunction brings its own spaces. No entries give an empty text, one comes back as it is,
    // and two need no comma. From three on the last is split off: "a, b", then ",", then " and ",
    // then "c".
    if (Entries.size() < 3)
        return Entries.join(Conjunction);
    return QStringList(Entries.mid(0, Entries.size() - 1)).join(QStringLiteral(", ")) +
           QLatin1Char(',') + Conjunction + Entries.last();
}

} // namespace

// With TemplateRenderOnly the data modules are not created. Such an engine can render answers and
// free text, but must not be given assessment sections or the plan's orders and medications, which
// look their codes up in those modules.
TfrmEncounterNoteEngine::TfrmEncounterNoteEngine(TComponent *AOwner, bool TemplateRenderOnly)
    : TfrmZOLTForm(AOwner)
    , FTemplateRenderOnly(TemplateRenderOnly) {
    if (!TemplateRenderOnly) {
        FDiagnosisData = new TdatDiagnosisData(this);
        FOfficeData = new TdatOfficeData(this);
        FPatientEducationData = new TdatPatientEducationData(this);
        FProcedureData = new TdatProcedureData(this);
        FMedicationData = new TdatMedicationData(this);
        FEncounterData = new TdatEncounterData(this);
    }
    // Without globals the object manager stays unset until SetObjMan is called, and both load
    // methods then return empty results.
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
}

TfrmEncounterNoteEngine::~TfrmEncounterNoteEngine() = default;

// Replaces the manager taken from the globals. Notes, pictures and texts loaded from now on come
// through this one.
void TfrmEncounterNoteEngine::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    FObjMan = ObjMan;
}

// Returns an empty text when there is no manager, no such object, or an object that is not plain
// text, so callers cannot tell these cases from a text that is really empty. Exceptions other than
// the unknown ID go on to the caller.
QString TfrmEncounterNoteEngine::LoadPlainTextObject(const QString &ObjManID) {
    if (!FObjMan)
        return QString();
    TMemoryStream Stream;
    int DataType = TObjectManagerConstsDataType::Unknown;
    int Compression = 0;
    try {
        if (!FObjMan->GetObject(ObjManID, &Stream, nullptr, DataType, Compression) ||
            DataType != TObjectManagerConstsDataType::PlainText)
            return QString();
    } catch (const Exception &E) {
        // A section nobody has typed in yet has no object: its note is empty, not the visit's.
        if (!IsUnknownObjManID(E))
            throw;
        return QString();
    }
    return QString::fromUtf8(Stream.Bytes());
}

// Turns the flat list into a forest, keeping the order of the rows among siblings. Take three
// answers: item 10 with parent -1, item 11 with parent 10, item 12 with parent 99. If no answer
// has item 99, Roots becomes 10 and 12, and 11 hangs under 10.
void TfrmEncounterNoteEngine::LinkValueTree(const std::vector<TItem *> &Items,
                                            std::vector<TItem *> &Roots) {
    // The first answer of each template item, as a parent is looked up by it.
    QHash<QString, TItem *> ByTemplateItem;
    ByTemplateItem.reserve(qsizetype(Items.size()));
    // Walks backwards because insert replaces an earlier entry: the first answer of a template
    // item is inserted last and so is the one that stays.
    for (auto It = Items.rbegin(); It != Items.rend(); ++It)
        ByTemplateItem.insert((*It)->TemplateItemID, *It);
    // Kept apart so that they come after the real roots, wherever they stood in the rows.
    std::vector<TItem *> Orphans;
    for (TItem *Item : Items) {
        if (Item->ParentID == QLatin1String("-1")) {
            Roots.push_back(Item);
            continue;
        }
        TItem *Parent = ByTemplateItem.value(Item->ParentID);
        // An answer is never its own parent: the next one of that template item is.
        if (Parent == Item) {
            // The hash holds one answer per template item, so a second one has to be searched for
            // in the list. If there is none, the item ends up among the orphans.
            Parent = nullptr;
            for (TItem *Candidate : Items)
                if (Candidate != Item && Candidate->TemplateItemID == Item->ParentID) {
                    Parent = Candidate;
                    break;
                }
        }
        if (Parent) {
            Parent->Items.push_back(Item);
            Item->ParentItem = Parent;
        } else {
            // Its parent was taken off the template: the answer still belongs in the note.
            Orphans.push_back(Item);
        }
    }
    Roots.insert(Roots.end(), Orphans.begin(), Orphans.end());
}

// Works out the sentence of an item and of everything below it. The result lands in one of two
// places: in the item's own Grammar, or as a phrase in the parent's Positives or Negatives. It is
// run once per root after the linking; a second run would append the phrases again.
void TfrmEncounterNoteEngine::BuildItemGrammar(TItem &Item) {
    // Children go first, since their phrases must be in Positives and Negatives before the "^"
    // below is replaced.
    for (TItem *Child : Item.Items)
        BuildItemGrammar(*Child);
    if (Item.GrammaticText.isEmpty())
        return;
    QString Text = Item.GrammaticText;
    const int Tilde = Text.indexOf(u'~');
    // Only the first "~" is replaced, and it stays in the text when the value is empty or the type
    // is "B".
    if (Item.ItemType != QLatin1String("B") && Tilde >= 0 && !Item.Value.isEmpty()) {
        QString With = Item.Value;
        // A yes/no answer shows a sign, not its stored letter: "Cough ~" with "T" becomes "Cough
        // (+)".
        if (Item.ItemType == QLatin1String("P"))
            With = Item.Value == QLatin1String("T") ? QStringLiteral("(+)") : QStringLiteral("(-)");
        Text.replace(Tilde, 1, With);
    }
    // Searched after the value has gone in, so a "^" that came with the value counts too.
    const int Caret = Text.indexOf(u'^');
    if (Caret >= 0) {
        QString Phrase;
        // Example: the pattern "Reports^" with positives fever, chills, cough and the negative
        // nausea gives "Reports fever, chills, and cough, but not nausea". With the negative alone
        // and NegText "no" it gives "Reports no nausea".
        if (!Item.Positives.isEmpty()) {
            if (!Item.PosText.isEmpty())
                Phrase += Item.PosText + QLatin1Char(' ');
            Phrase += EncNoteJoined(Item.Positives, QStringLiteral(" and "));
        }
        if (!Item.Negatives.isEmpty()) {
            if (!Item.Positives.isEmpty())
                Phrase += QStringLiteral(", but not ");
            else if (!Item.NegText.isEmpty())
                Phrase += Item.NegText + QLatin1Char(' ');
            Phrase += EncNoteJoined(Item.Negatives, QStringLiteral(" or "));
        }
        // The space is added here, so a pattern may put "^" right after a word. With no phrases at
        // all the "^" becomes that single space.
        Text.replace(Caret, 1, QLatin1Char(' ') + Phrase);
    }
    // An orphan may have the flag set but has no parent to take the phrase, so the pointer is
    // checked too and the sentence stays with the item.
    if (Item.RenderInParent && Item.ParentItem) {
        // A negative sign counts only for type "P"; an answer of another type goes to the
        // positives whatever its value is.
        if (Item.ItemType == QLatin1String("P") && Item.Value != QLatin1String("T"))
            Item.ParentItem->Negatives.append(std::move(Text));
        else
            Item.ParentItem->Positives.append(std::move(Text));
    } else {
        Item.Grammar = std::move(Text);
    }
}

// Writes an item, then its children, depth first. First and Last tell whether the item opens or
// closes its group; they hold back a blank line at the edge of the group.
void TfrmEncounterNoteEngine::OutputUserItems(TRVDocumentBuilder &View, TItem &Item, bool First,
                                              bool Last, bool Logging) {
    // Traced only while somebody logs (asked once per section): a note has thousands of
    // answers, each through here.
    std::optional<TCodeSiteMethodTrace> Trace;
    if (Logging)
        Trace.emplace(CodeSite().TraceMethod(QStringLiteral("OutputUserItems")));
    if (!First && Item.NewLineBefore) {
        if (Logging)
            CodeSite().Send(QStringLiteral("Adding line break"));
        View.AddEmptyPara();
    }
    // A memo is written as it was typed, with its line breaks; a sentence built for the same item
    // is not shown.
    if (Item.ItemType == QLatin1String("M")) {
        View.AddTextNLW(Item.Memo.join(u'\n'), 0, TRVDocumentBuilder::ContinuePara, 0, true);
    } else if (!Item.Grammar.isEmpty()) {
        if (Logging)
            CodeSite().Send(QStringLiteral("Adding"), Item.Grammar);
        View.AddNL(Item.Grammar + QLatin1Char(' '), 0, TRVDocumentBuilder::ContinuePara);
    }
    // Children get First as false, because the parent comes before them; a child's blank line
    // before is therefore kept even when the parent opens the section.
    for (size_t I = 0; I < Item.Items.size(); ++I)
        OutputUserItems(View, *Item.Items[I], false, I + 1 == Item.Items.size(), Logging);
    if (Item.NewLineAfter && !Last) {
        if (Logging)
            CodeSite().Send(QStringLiteral("Adding line break"));
        View.AddEmptyPara();
    }
}

// Renders the answers of one section in four steps: read the rows, link them, build the sentences,
// write them. Reading starts at the dataset's current row, so Values must be open and still on its
// first row. Row order decides the order in the note.
void TfrmEncounterNoteEngine::RenderUserValues(TEncRenderData &Data, TDataSet &Values) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("RenderUserValues"));
    TRVDocumentBuilder &View = *Data.RichView;
    const TEncNoteEditBlock Block(View.Document());
    View.AddEmptyPara();
    // Looked up once: by name, a field is a search of the dataset's fields.
    const auto Field = [&](const char *Name) { return Values.FieldByName(QLatin1String(Name)); };
    // The field pointers belong to the dataset and are good for this loop only as long as Values
    // is not closed or reopened.
    TField *const ValueItemID = Field("VALUEITEMID");
    TField *const TemplateItemID = Field("TEMPLATEITEMID");
    TField *const ParentID = Field("PARENTID");
    TField *const ItemType = Field("ITEMTYPE");
    TField *const ItemValue = Field("ITEMVALUE");
    TField *const GrammaticText = Field("GRAMMATICTEXT");
    TField *const PosText = Field("POSTEXT");
    TField *const NegText = Field("NEGTEXT");
    TField *const NewLineBefore = Field("NEWLINEBEFORE");
    TField *const NewLineAfter = Field("NEWLINEAFTER");
    TField *const RenderInParent = Field("RENDERINPARENT");
    TField *const MemoField = Field("ITEMMEMOVALUE");
    const auto Flag = [](TField *F) { return F->AsString() == QLatin1String("T"); };
    // The answers side by side, made in place; linked by plain pointers once all are read.
    std::vector<TItem> All;
    // The count is just a hint for the reserve, and a negative one is taken as 0. The vector may
    // still grow while the rows are read, which is why no pointer to an element is kept until the
    // loop is done.
    All.reserve(size_t(std::max(Values.RecordCount(), 0)));
    for (; !Values.Eof(); Values.Next()) {
        TItem &Item = All.emplace_back();
        Item.TemplateItemID = TemplateItemID->AsString();
        Item.ParentID = ParentID->AsString();
        Item.ItemType = ItemType->AsString();
        Item.Value = ItemValue->AsString();
        Item.GrammaticText = GrammaticText->AsString();
        // A list's lead-ins are read only where a list can go (a value may bring the "^" too).
        if (Item.GrammaticText.contains(u'^') || Item.Value.contains(u'^')) {
            Item.PosText = PosText->AsString();
            Item.NegText = NegText->AsString();
        }
        Item.NewLineBefore = Flag(NewLineBefore);
        Item.NewLineAfter = Flag(NewLineAfter);
        // Only an answer under another is rendered into it.
        Item.RenderInParent = Item.ParentID != QLatin1String("-1") && Flag(RenderInParent);
        if (Item.ItemType == QLatin1String("M")) {
            // The row's own memo wins. The stored object is loaded only when the memo column is
            // null and the item has no pattern either, which spares a trip to the object manager
            // for the other rows.
            Item.ValueItemID = ValueItemID->AsString();
            const QString Memo = !MemoField->IsNull() || !Item.GrammaticText.isEmpty()
                                     ? MemoField->AsString()
                                     : LoadPlainTextObject(Item.ValueItemID);
            Item.Memo = Memo.split(u'\n');
        }
    }
    // From here on All must not grow or shrink: the items, their parents and the roots all refer
    // to its elements by address.
    std::vector<TItem *> Items;
    Items.reserve(All.size());
    for (TItem &Item : All)
        Items.push_back(&Item);
    std::vector<TItem *> Roots;
    LinkValueTree(Items, Roots);
    // All sentences are finished before anything is written, because a phrase moves up into a
    // parent that is written before its children.
    for (TItem *Root : Roots)
        BuildItemGrammar(*Root);
    const bool Logging = CodeSite().IsActive();
    for (size_t I = 0; I < Roots.size(); ++I)
        OutputUserItems(View, *Roots[I], I == 0, I + 1 == Roots.size(), Logging);
}

// -- the note ---------------------------------------------------------------------------------

namespace {

// Style numbers for the text (EncNoteText0, EncNoteBold) and paragraph arguments (EncNoteNewPara,
// EncNoteSame) of the builder's calls. Both kinds are plain ints, so the compiler will not notice
// when they are swapped.
constexpr int EncNoteText0 = 0;
constexpr int EncNoteBold = 1;
constexpr int EncNoteNewPara = 0;
constexpr int EncNoteSame = TRVDocumentBuilder::ContinuePara;
// The most memory one decoded picture may take (32-bit pixels).
constexpr qint64 EncNoteMaxPictureBytes = 64 * 1024 * 1024;

QString EncNoteField(TDataSet &Set, const char *Name) {
    return Set.FieldByName(QLatin1String(Name))->AsString();
}

// No list means that everything is shown; an empty list shows nothing. The keys are mixed:
// "HEADER" and "CC", section and document IDs, and the "PLAN..." names of RenderPlan.
bool EncNoteShows(const QStringList *ShowList, const QString &Key) {
    return !ShowList || ShowList->contains(Key);
}

// Numbers as the note writes them: no trailing zeros.
QString EncNoteNumber(TField *Field) {
    // The "g" format with 12 significant digits drops trailing zeros: 0.50 is written "0.5" and
    // 2.0 is written "2". Null gives an empty text, so a missing amount is not shown as 0.
    return Field->IsNull() ? QString() : QString::number(Field->AsFloat(), 'g', 12);
}

// The view's own background: the document's when it has one, else what a view paints behind
// its text.
QBrush EncNoteBackground(const QTextDocument &Doc) {
    const QBrush Own = Doc.rootFrame()->frameFormat().background();
    return Own.style() == Qt::NoBrush ? QGuiApplication::palette().base() : Own;
}

// Borders of width 0 in the view's background, table and cells alike, padding 2, spacing 1,
// the whole width. The first column's width of 15 pixels is a best width: Qt widens a fixed
// column to its content, so "10)" is never cut.
QTextTableFormat EncNoteTableFormat(const QBrush &Background) {
    QTextTableFormat Format;
    Format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    Format.setBorderBrush(Background);
    Format.setBorder(0);
    Format.setBorderCollapse(false);
    Format.setCellPadding(2);
    Format.setCellSpacing(1);
    Format.setBackground(Background);
    Format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    Format.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 15), QTextLength(QTextLength::VariableLength, 0)});
    return Format;
}

// Repeats the table's border and padding for the single cell; EncNoteTable sets it on both cells
// of a row.
QTextTableCellFormat EncNoteCellFormat(const QBrush &Background) {
    QTextTableCellFormat Format;
    Format.setBorder(0);
    Format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    Format.setBorderBrush(Background);
    Format.setPadding(2);
    return Format;
}

// A two-column note table of Rows rows; Fill writes the second cell of row n (from 1).
void EncNoteTable(TRVDocumentBuilder &View, int Rows,
                  const std::function<void(int, QTextCursor &)> &Fill) {
    // Taken when the table is made: the border colour is fixed from then on and does not follow a
    // later change of the background.
    const QBrush Background = EncNoteBackground(View.Document());
    QTextTable *Table = View.AddTable(Rows, 2, EncNoteTableFormat(Background));
    const QTextTableCellFormat Cells = EncNoteCellFormat(Background);
    for (int Row = 0; Row < Rows; ++Row) {
        Table->cellAt(Row, 0).setFormat(Cells);
        Table->cellAt(Row, 1).setFormat(Cells);
        QTextCursor Number = Table->cellAt(Row, 0).firstCursorPosition();
        Number.setBlockFormat(View.Style().BlockFormat(0));
        InsertStyledText(Number, View.Style(), EncNoteText0, QString::number(Row + 1) + u')');
        // Fill gets a cursor at the start of an empty cell whose paragraph format is already set.
        // The row number it gets counts from 1, so callers index their lists with N - 1.
        QTextCursor Text = Table->cellAt(Row, 1).firstCursorPosition();
        Text.setBlockFormat(View.Style().BlockFormat(0));
        Fill(Row + 1, Text);
    }
}

} // namespace

// Runs SQL with its one named parameter and returns the open query on its first row. The query is
// made on first use, with this form as owner, and its pointer is written back to the caller.
// Calling it again with the same pointer closes the earlier result, and references to that query
// then show the new rows.
TZOLTAbstractQuery &TfrmEncounterNoteEngine::Reopen(TZOLTAbstractQuery *&Query, const QString &SQL,
                                                    const QString &Param, const Variant &Value) {
    if (!Query)
        Query = new TZOLTAbstractQuery(this);
    Query->Close();
    Query->SQL()->SetText(SQL);
    Query->ParamByName(Param)->SetValue(Value);
    Query->Open();
    return *Query;
}

// Opens a plan part through FQuery and writes its heading only when there are rows; null tells the
// caller to write nothing. The query returned is FQuery itself, so its rows last until the next
// Reopen on it.
TZOLTAbstractQuery *TfrmEncounterNoteEngine::OpenPlanPart(TEncRenderData &Data, const QString &SQL,
                                                          const QString &Heading) {
    TZOLTAbstractQuery &Rows =
        Reopen(FQuery, SQL, QStringLiteral("EncounterID"), Variant(Data.EncounterID));
    if (Rows.Eof())
        return nullptr;
    Data.RichView->AddEmptyPara();
    Data.RichView->AddNL(Heading, EncNoteBold, EncNoteNewPara);
    return &Rows;
}

// Returns the stored bytes and their type, whatever the type is. Nothing is caught here, so an
// exception of the object manager reaches the caller, unlike the unknown ID in
// LoadPlainTextObject.
QByteArray TfrmEncounterNoteEngine::LoadObject(const QString &ObjManID, int &DataType) {
    // Reset first, so that callers who compare the type never see a leftover value when nothing is
    // loaded.
    DataType = TObjectManagerConstsDataType::Unknown;
    if (!FObjMan)
        return QByteArray();
    TMemoryStream Stream;
    int Compression = 0;
    if (!FObjMan->GetObject(ObjManID, &Stream, nullptr, DataType, Compression))
        return QByteArray();
    return Stream.Bytes();
}

namespace {

// False, with nothing added, when Stored is not a document of the native form.
bool AppendStoredDocument(TRVDocumentBuilder &View, const QByteArray &Stored) {
    if (!IsRVF(Stored))
        return false;
    // Loaded into a separate document with a copy of the styles: when loading breaks off halfway,
    // the note itself has not been touched yet.
    QTextDocument Copy;
    TRVStyle Sheet = View.Style();
    try {
        LoadRVF(Copy, Sheet, Stored);
    } catch (const ERichTextError &E) {
        CodeSite().SendException(E);
        return false;
    }
    View.AddEmptyPara();
    // A fresh cursor stands at the start of the document; it has to be moved to put the stored
    // text after what is already there.
    QTextCursor End(&View.Document());
    End.movePosition(QTextCursor::End);
    InsertDocument(End, Copy);
    return true;
}

} // namespace

// Writes the identity lines from the encounter row alone; the names come from its own columns, not
// from a lookup. Referring provider, supervisor and facility are left out when not set, the other
// lines appear even when empty.
void TfrmEncounterNoteEngine::RenderHeader(TDataSet &Encounter, TRVDocumentBuilder &View) {
    // The label opens a new paragraph in bold and the value continues it in plain text.
    auto Row = [&](const QString &Label, const QString &Value) {
        View.AddNL(Label, EncNoteBold, EncNoteNewPara);
        View.AddNL(Value, EncNoteText0, EncNoteSame);
    };
    Row(QStringLiteral("Patient: "), EncNoteField(Encounter, "PATIENTNAME"));
    View.AddNL(QStringLiteral(" ID: "), EncNoteBold, EncNoteSame);
    View.AddNL(EncNoteField(Encounter, "PATIENTID"), EncNoteText0, EncNoteSame);
    TField *Birth = Encounter.FieldByName(QStringLiteral("PATIENTBIRTHDATE"));
    Row(QStringLiteral("DOB: "), Birth->IsNull()
                                     ? QString()
                                     : QLocale::c().toString(DateTimeToQDate(Birth->AsDateTime()),
                                                             QStringLiteral("MM/dd/yyyy")));
    // The C locale keeps day and month names in English whatever language the desktop uses.
    const QLocale C = QLocale::c();
    // Date and time of the visit are two columns. The day is taken from the first and the time of
    // day from the second, so a date part in the time column does no harm.
    const QDate Day =
        DateTimeToQDate(Encounter.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime());
    const QTime Time =
        DateTimeToQDateTime(Encounter.FieldByName(QStringLiteral("ENCOUNTERTIME"))->AsDateTime())
            .time();
    Row(QStringLiteral("Visit Date: "), C.toString(Day, QStringLiteral("dddd, MMMM d, yyyy")) +
                                            QStringLiteral(" - ") +
                                            C.toString(Time, QStringLiteral("h:mm ap")).toLower());
    Row(QStringLiteral("Provider: "), EncNoteField(Encounter, "DOCTORNAME"));
    if (!EncNoteField(Encounter, "REFERDOCTORNAME").isEmpty())
        Row(QStringLiteral("Referring Provider: "), EncNoteField(Encounter, "REFERDOCTORNAME"));
    if (Encounter.FieldByName(QStringLiteral("SUPERVISINGDOCTORID"))->AsInteger() > 0)
        Row(QStringLiteral("Supervised by: "), EncNoteField(Encounter, "SUPERVISINGDOCTORNAME"));
    Row(QStringLiteral("Location: "), EncNoteField(Encounter, "LOCATIONNAME"));
    if (!EncNoteField(Encounter, "FACILITYNAME").isEmpty())
        Row(QStringLiteral("Facility: "), EncNoteField(Encounter, "FACILITYNAME"));
    View.AddEmptyPara();
}

// Appends the whole note to RichView. A signed encounter without a ShowList shows its stored
// document; with a ShowList, even a signed one is rendered from the current tables, since single
// parts cannot be picked from the stored document. Throws when the encounter does not exist.
void TfrmEncounterNoteEngine::BuildEncounterNode(const QString &EncounterID,
                                                 TRVDocumentBuilder &RichView, bool ReadOnly,
                                                 QList<TTemplateBrokerInfo *> *Items,
                                                 const TEncNoteNavAction &NavAction,
                                                 const QStringList *ShowList) {
    FReadOnly = ReadOnly;
    // This drops the pointers but deletes no object. For a stored signed note the list then stays
    // empty, as no section is rendered.
    if (Items)
        Items->clear();
    TZOLTAbstractQuery *EncounterQuery = nullptr;
    TZOLTAbstractQuery &Encounter =
        Reopen(EncounterQuery,
               QStringLiteral("SELECT * FROM ChEncntr WHERE EncounterID = "
                              ":EncounterID"),
               QStringLiteral("EncounterID"), Variant(EncounterID));
    // The encounter and its sections have queries of their own, because the section renderers
    // reopen FQuery while these rows are still needed. The pointers free them at the end of the
    // call, also when a renderer throws.
    std::unique_ptr<TZOLTAbstractQuery> OwnEncounter(EncounterQuery);
    if (Encounter.Eof())
        throw Exception(ClassName() + QStringLiteral(": could not find encounter in chencntr!"));
    const bool Signed = EncNoteField(Encounter, "ENCOUNTERSTATUS") == QLatin1String("S");
    if (Signed && !ShowList) {
        int DataType = 0;
        const QByteArray Stored = LoadObject(EncounterID, DataType);
        if (!AppendStoredDocument(RichView, Stored)) {
            // Showing nothing would pass for an empty note.
            CodeSite().SendError(QStringLiteral("The signed note of encounter %1 is missing or "
                                                "not rich text")
                                     .arg(EncounterID));
            RichView.AddNL(QStringLiteral("The signed note of this encounter was not found."),
                           EncNoteText0, EncNoteNewPara);
        }
    } else {
        if (EncNoteShows(ShowList, QStringLiteral("HEADER")))
            RenderHeader(Encounter, RichView);
        if (EncNoteShows(ShowList, QStringLiteral("CC"))) {
            RichView.AddNL(QStringLiteral("CC: "), EncNoteBold, EncNoteNewPara);
            RichView.AddNL(EncNoteField(Encounter, "CHIEFCOMPLAINT"), EncNoteText0, EncNoteNewPara);
            RichView.AddEmptyPara();
        }
        // A whole-document encounter's own document, keyed apart from the signed note.
        const QString Document = EncNoteField(Encounter, "DOCUMENTOBJMANID");
        // Needs three things: the template type "T", a document ID and, with a ShowList, that ID
        // in the list. When the document cannot be used this is logged and the sections still
        // follow.
        if (EncNoteField(Encounter, "TEMPLATETYPE") == QLatin1String("T") && !Document.isEmpty() &&
            EncNoteShows(ShowList, Document)) {
            int DataType = 0;
            const QByteArray Stored = LoadObject(Document, DataType);
            if (!AppendStoredDocument(RichView, Stored))
                CodeSite().SendError(
                    QStringLiteral("The document %1 of encounter %2 is missing or not rich text")
                        .arg(Document, EncounterID));
        }
        const int PatientID = Encounter.FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
        TZOLTAbstractQuery *SectionsQuery = nullptr;
        TZOLTAbstractQuery &Sections = Reopen(
            SectionsQuery,
            QStringLiteral("SELECT BRIDGEID, ORDERID, TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL "
                           "FROM ChBridge WHERE OwnerID = :EncounterID AND PatientID = "
                           ":PatientID AND BridgeType = '' ORDER BY OrderID"),
            QStringLiteral("EncounterID"), Variant(EncounterID));
        std::unique_ptr<TZOLTAbstractQuery> OwnSections(SectionsQuery);
        // Reopen sets one parameter, and this query has two. It is closed, given the patient and
        // opened again, so the rows used below are those of the second opening.
        Sections.Close();
        Sections.ParamByName(QStringLiteral("PatientID"))->SetValue(Variant(PatientID));
        Sections.Open();
        // The handler for new entries is passed empty and the seed is 1. Without sections and with
        // editing on, the panel for a first entry therefore gets position 2.
        RenderBrokers(
            EncounterID, PatientID, Encounter.FieldByName(QStringLiteral("DOCTORID"))->AsInteger(),
            Encounter.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime(), Sections,
            RichView, ReadOnly, Items, NavAction, TEncNoteNavAction(), 1, ShowList);
    }
    // Addenda are read from their table on each call and put after either form of a signed note;
    // the stored document itself is not changed.
    if (Signed)
        AppendAddendum(EncounterID, RichView);
}

// Walks the sections from the dataset's current row to the end, writing for each a heading or
// button panel, its content and an empty paragraph. NavAction serves the panels of existing
// entries, NewAction the panels that add one at the start of an empty note or at its end.
void TfrmEncounterNoteEngine::RenderBrokers(const QString &EncounterID, int PatientID, int DoctorID,
                                            TDateTime EncounterDate, TDataSet &dsBrokers,
                                            TRVDocumentBuilder &RichView, bool ReadOnly,
                                            QList<TTemplateBrokerInfo *> *Items,
                                            const TEncNoteNavAction &NavAction,
                                            const TEncNoteNavAction &NewAction, int SeedOrdID,
                                            const QStringList *ShowList) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("RenderBrokers"));
    const TEncNoteEditBlock Block(RichView.Document());
    TEncRenderData Data;
    Data.EncounterID = EncounterID;
    Data.PatientID = PatientID;
    Data.DoctorID = DoctorID;
    Data.EncounterDate = EncounterDate;
    Data.RichView = &RichView;
    Data.Items = Items;
    Data.NavAction = NavAction;
    Data.ShowList = ShowList;
    // Two buttons of 13 pixels at 0 and 14 in a panel 28 wide. Position is the order number a new
    // entry would take, given as the panel's last-but-three number before the sizes and buttons.
    auto AddPanel = [&](int Position) {
        AddNotePanel(RichView, QStringLiteral("Panel"), 0, Position, 28, 13,
                     {{0, 13, 13, 1, QStringLiteral("Add new entry via Template"),
                       QStringLiteral("ChartTemplate")},
                      {14, 13, 13, 2, QStringLiteral("Add new entry via Free Text"),
                       QStringLiteral("ChartFreeText")}},
                     NewAction);
    };
    // Checked before the loop moves the dataset. An empty note gets this one panel; the one after
    // the loop is then held back, because LastOrderID is still -1.
    if (!ReadOnly && dsBrokers.Eof())
        AddPanel(SeedOrdID + 1);
    int LastOrderID = -1;
    for (; !dsBrokers.Eof(); dsBrokers.Next()) {
        const QString BridgeID = EncNoteField(dsBrokers, "BRIDGEID");
        // Noted before the ShowList is asked, so the closing panel comes after the last section of
        // the encounter even if that one is not shown. With a last order number of 7 it gets 8.
        LastOrderID = dsBrokers.FieldByName(QStringLiteral("ORDERID"))->AsInteger();
        if (ShowList && !ShowList->contains(BridgeID))
            continue;
        CodeSite().Send(QStringLiteral("OrderID"),
                        dsBrokers.FieldByName(QStringLiteral("ORDERID"))->AsInteger());
        Data.NewTag = 0;
        if (Items) {
            // The entry's index in Items becomes the tag of its heading or panel, which leads from
            // a click back to the section. The objects are made here and handed over with the
            // list; nothing in this code deletes them. Without a list all tags are 0.
            auto *Info = new TTemplateBrokerInfo;
            Info->BridgeID = BridgeID;
            Items->append(Info);
            Data.NewTag = int(Items->size()) - 1;
        }
        const QString Label = EncNoteField(dsBrokers, "TEMPLATEBROKERLABEL");
        if (ReadOnly && !Label.trimmed().isEmpty()) {
            RichView.AddNL(Label, EncNoteBold, EncNoteNewPara, Data.NewTag);
        } else if (!ReadOnly) {
            const bool Blank = Label.trimmed().isEmpty();
            const QString Caption = Blank ? QStringLiteral("No Description") : Label;
            const int LabelWidth = NotePanelTextWidth(Caption);
            // The numbers before the hints tell the buttons apart and differ from those in
            // AddPanel: 1 is "via Template" there and "Move this entry up" here. The two panels
            // must keep separate handlers for this reason.
            QList<TNotePanelButton> Buttons{
                {0, 13, 17, 5, QStringLiteral("Add new entry via Template"),
                 QStringLiteral("ChartTemplate")},
                {14, 13, 17, 6, QStringLiteral("Add new entry via Free Text"),
                 QStringLiteral("ChartFreeText")},
                {28, 13, 17, 1, QStringLiteral("Move this entry up"),
                 QStringLiteral("ChartElementMoveUp")},
                {42, 13, 17, 2, QStringLiteral("Move this entry down"),
                 QStringLiteral("ChartElementMoveDown")},
                {56, 13, 17, 3, QStringLiteral("Delete this entry"),
                 QStringLiteral("ChartElementDelete")},
                {70, LabelWidth, 17, 4, QStringLiteral("Click to edit this entry"), QString(),
                 Caption, Blank ? QColor(Qt::blue) : QColor()}};
            // Five icons of 13 pixels with a gap of 1 after each take 70, which is where the
            // caption starts. A caption 80 wide makes the panel 150 wide; another icon means
            // changing both the sum and the caption's offset.
            AddNotePanel(RichView, QStringLiteral("Panel"), Data.NewTag, Data.NewTag,
                         5 * 13 + LabelWidth + 5, 17, Buttons, NavAction);
        }
        Data.BridgeID = BridgeID;
        Data.TemplateBrokerType = EncNoteField(dsBrokers, "TEMPLATEBROKERTYPE");
        Data.TemplateBrokerLabel = Label;
        RenderBroker(Data);
        RichView.AddEmptyPara();
    }
    if (!ReadOnly && LastOrderID >= 0)
        AddPanel(LastOrderID + 1);
}

// Chooses the renderer by the section's type code. A code not listed adds no content, though
// RenderBrokers has already written its heading or panel.
void TfrmEncounterNoteEngine::RenderBroker(TEncRenderData &Data) {
    const QString &Type = Data.TemplateBrokerType;
    if (Type == QLatin1String("AST"))
        RenderAssessment(Data);
    else if (Type == QLatin1String("IMG"))
        RenderPicture(Data);
    else if (Type == QLatin1String("TXT"))
        RenderFreeText(Data);
    else if (Type == QLatin1String("PLN"))
        RenderPlan(Data);
    else if (Type == QLatin1String("FHX"))
        RenderFamilyHistory(Data);
    else if (QStringList{"USR", "AGY", "CHS", "PRO", "MED", "VIT"}.contains(Type)) {
        // These six types all keep their answers in ChTmpVal and are rendered alike. OrderID sets
        // the order of the answers, and with it which one counts as the first of its template
        // item.
        TZOLTAbstractQuery &Values =
            Reopen(FQuery,
                   QStringLiteral("SELECT * FROM ChTmpVal WHERE BridgeID = :BridgeID ORDER BY "
                                  "BridgeID, OrderID"),
                   QStringLiteral("BridgeID"), Variant(Data.BridgeID));
        RenderUserValues(Data, Values);
    }
}

// Lists the problems recorded for the encounter as a numbered table. All lines are gathered first,
// because the table needs its row count when it is made.
void TfrmEncounterNoteEngine::RenderAssessment(TEncRenderData &Data) {
    TZOLTAbstractQuery &Problems =
        Reopen(FQuery,
               QStringLiteral("SELECT DIAGNOSISCODEID FROM ChProb WHERE EncounterID = :EncounterID "
                              "ORDER BY ORDERID"),
               QStringLiteral("EncounterID"), Variant(Data.EncounterID));
    QStringList Lines;
    for (; !Problems.Eof(); Problems.Next()) {
        // An unknown code stops the whole note with an exception, where RenderPlanOrders logs it
        // and goes on. Each lookup replaces the row in qryDiagCode, so its texts are copied at
        // once.
        if (!FDiagnosisData->LookupDiagnosis(
                Problems.FieldByName(QStringLiteral("DIAGNOSISCODEID"))->AsInteger()))
            throw Exception(ClassName() + QStringLiteral(": could not find diagnosis!"));
        TDataSet &Found = *FDiagnosisData->qryDiagCode;
        Lines << EncNoteField(Found, "DiagnosisCode") + QStringLiteral(" - ") +
                     EncNoteField(Found, "DiagnosisCodeName");
    }
    if (Lines.isEmpty())
        return;
    EncNoteTable(*Data.RichView, int(Lines.size()), [&](int N, QTextCursor &Cell) {
        InsertStyledText(Cell, Data.RichView->Style(), EncNoteText0, Lines[N - 1]);
    });
}

// The picture is stored under the section's own ID. Another data type or an empty object is passed
// over without a log entry; a picture that cannot be read is logged.
void TfrmEncounterNoteEngine::RenderPicture(TEncRenderData &Data) {
    int DataType = 0;
    const QByteArray Picture = LoadObject(Data.BridgeID, DataType);
    if (DataType != TObjectManagerConstsDataType::Bitmap || Picture.isEmpty())
        return;
    // A damaged or oversized picture is left out, never half drawn.
    QBuffer Buffer;
    Buffer.setData(Picture);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer);
    const QSize Size = Reader.size();
    // The size is checked before the picture is inserted. At 4 bytes a pixel, 4096 x 4096 is
    // exactly the 64 MB limit and passes; one more column does not. The 64-bit cast comes before
    // the multiplication, so a huge size cannot overflow and look small.
    if (!Reader.canRead() || !Size.isValid() ||
        qint64(Size.width()) * Size.height() * 4 > EncNoteMaxPictureBytes) {
        CodeSite().SendError(
            QStringLiteral("The picture of section %1 is damaged or too large").arg(Data.BridgeID));
        return;
    }
    if (Data.RichView->IsEmpty())
        Data.RichView->AddEmptyPara();
    QTextCursor End(&Data.RichView->Document());
    End.movePosition(QTextCursor::End);
    InsertPicture(End, Picture);
}

// The text is stored under the section's ID. A section without text yet adds nothing, and no error
// is raised.
void TfrmEncounterNoteEngine::RenderFreeText(TEncRenderData &Data) {
    const QString Text = LoadPlainTextObject(Data.BridgeID);
    if (!Text.isEmpty())
        Data.RichView->AddTextNLW(Text, EncNoteText0, EncNoteNewPara, EncNoteNewPara, true);
}

// Groups the diagnoses under one heading per family member. The rows are chosen by patient, not by
// encounter, so a note rendered from the tables shows the history as it stands now.
void TfrmEncounterNoteEngine::RenderFamilyHistory(TEncRenderData &Data) {
    TZOLTAbstractQuery &Rows = Reopen(
        FQuery,
        QStringLiteral("SELECT FAMILYHEALTHHISTORY.FAMILYMEMBER, DIAGCODE.DIAGNOSISCODENAME FROM "
                       "FAMILYHEALTHHISTORY INNER JOIN DIAGCODE ON DIAGCODE.DIAGNOSISCODEID = "
                       "FAMILYHEALTHHISTORY.DIAGNOSISCODEID WHERE FAMILYHEALTHHISTORY.PATIENTID = "
                       ":PatientID ORDER BY FAMILYHEALTHHISTORY.FAMILYMEMBER"),
        QStringLiteral("PatientID"), Variant(Data.PatientID));
    TRVDocumentBuilder &View = *Data.RichView;
    QString Shown;
    for (; !Rows.Eof(); Rows.Next()) {
        const QString Member = EncNoteField(Rows, "FAMILYMEMBER");
        // A heading is written when the member changes, which relies on the query's ORDER BY;
        // unsorted rows would repeat headings. The empty paragraph goes between groups, not before
        // the first.
        if (Member != Shown) {
            if (!Shown.isEmpty())
                View.AddEmptyPara();
            View.AddNL(FamilyHealthHistoryConsts::Instance()->FamilyMembers->GetItemName(Member) +
                           u':',
                       EncNoteText0, EncNoteNewPara);
            Shown = Member;
        }
        View.AddNL(EncNoteField(Rows, "DIAGNOSISCODENAME"), EncNoteText0, EncNoteNewPara);
    }
}

// Runs the parts of the plan in the order of this table, which is their order in the note. With a
// ShowList, a part appears when its key is listed and the ID of the plan section is listed too, as
// RenderBrokers has already filtered by that ID.
void TfrmEncounterNoteEngine::RenderPlan(TEncRenderData &Data) {
    const std::pair<const char *, void (TfrmEncounterNoteEngine::*)(TEncRenderData &)> Parts[] = {
        {"PLANORDERS", &TfrmEncounterNoteEngine::RenderPlanOrders},
        {"PLANMEDS", &TfrmEncounterNoteEngine::RenderPlanMeds},
        {"PLANLABORDERS", &TfrmEncounterNoteEngine::RenderPlanLabs},
        {"PLANVACCINATIONS", &TfrmEncounterNoteEngine::RenderPlanVaccinations},
        {"PLANRADIOLOGYORDERS", &TfrmEncounterNoteEngine::RenderPlanRadiology},
        {"PLANREFERRALS", &TfrmEncounterNoteEngine::RenderPlanReferrals},
        {"PLANEDUCATION", &TfrmEncounterNoteEngine::RenderPlanEducation},
        {"PLANFOLLOWUPS", &TfrmEncounterNoteEngine::RenderPlanFollowUps},
    };
    // Each part finishes with its rows before the next one starts; that is what lets them share
    // FQuery.
    for (const auto &[Key, Render] : Parts)
        if (EncNoteShows(Data.ShowList, QLatin1String(Key)))
            (this->*Render)(Data);
}

// Unlike the parts opened through OpenPlanPart, this one writes its heading even when there are no
// orders.
void TfrmEncounterNoteEngine::RenderPlanOrders(TEncRenderData &Data) {
    TRVDocumentBuilder &View = *Data.RichView;
    View.AddNL(QStringLiteral("Orders"), EncNoteBold, EncNoteNewPara);
    TZOLTAbstractQuery &Orders = Reopen(
        FQuery,
        QStringLiteral("SELECT PROCEDURECODEID, QUANTITY, MODIFIER1, MODIFIER2, MODIFIER3, "
                       "MODIFIER4 FROM ChOrder WHERE EncounterID = :EncounterID ORDER BY OrderID"),
        QStringLiteral("EncounterID"), Variant(Data.EncounterID));
    int N = 0;
    for (; !Orders.Eof(); Orders.Next()) {
        // Counted before the lookup, so a number stands for the order's place in the list: if the
        // second of three codes is not found, the note shows 1) and 3).
        ++N;
        const int ProcedureID = Orders.FieldByName(QStringLiteral("PROCEDURECODEID"))->AsInteger();
        if (!FProcedureData->LookupProcedure(ProcedureID)) {
            // The gap in the numbers stays; the log tells which code went.
            CodeSite().SendError(QStringLiteral("Order %1 of encounter %2: procedure %3 not found")
                                     .arg(N)
                                     .arg(Data.EncounterID)
                                     .arg(ProcedureID));
            continue;
        }
        TDataSet &Found = *FProcedureData->qryProcCode;
        QString Line = QString::number(N) + QStringLiteral(") ") +
                       EncNoteField(Found, "ProcedureCode") + QStringLiteral(" - ") +
                       EncNoteField(Found, "ProcedureCodeName") + QStringLiteral(" Qty: ") +
                       EncNoteField(Orders, "QUANTITY");
        QString Modifiers;
        // Filled modifiers are joined in column order, whichever of the four are empty.
        for (const char *Name : {"MODIFIER1", "MODIFIER2", "MODIFIER3", "MODIFIER4"})
            if (!EncNoteField(Orders, Name).isEmpty())
                Modifiers += EncNoteField(Orders, Name) + u' ';
        if (!Modifiers.isEmpty())
            Line += QStringLiteral(" Modifiers: ") + Modifiers;
        View.AddNL(Line, EncNoteText0, EncNoteNewPara);
    }
    View.AddEmptyPara();
}

// Lists the medications of the encounter, each with its form, instructions, quantity, refills and
// samples as far as they can be looked up. The rows come from the encounter data module, not from
// FQuery.
void TfrmEncounterNoteEngine::RenderPlanMeds(TEncRenderData &Data) {
    TRVDocumentBuilder &View = *Data.RichView;
    View.AddNL(QStringLiteral("Processed Medications"), EncNoteBold, EncNoteNewPara);
    // Here the heading stays and "None" is written below it, so the reader sees that no medication
    // was recorded.
    if (!FEncounterData->LookupMedsByEncounter(Data.EncounterID)) {
        View.AddNL(QStringLiteral("None"), EncNoteText0, EncNoteNewPara);
        return;
    }
    TDataSet &Meds = *FEncounterData->qryMedsByEncounter;
    int N = 0;
    for (; !Meds.Eof(); Meds.Next()) {
        ++N;
        const auto Key = [&](const char *Name) { return EncNoteField(Meds, Name); };
        if (FMedicationData->LookupDrug(Key("DRUGID")))
            View.AddNL(QString::number(N) + QStringLiteral(") ") + FMedicationData->TradeName(),
                       EncNoteText0, EncNoteNewPara);
        else
            CodeSite().SendError(QStringLiteral("Drug %1 not found").arg(Key("DRUGID")));
        // A missing form or instruction is logged only when the row names one; an empty ID just
        // means that none was chosen.
        if (FMedicationData->LookupDrugForm(Key("DRUGFORMID")))
            View.AddNL(QStringLiteral(" (") + FMedicationData->Dosage() + u')', EncNoteText0,
                       EncNoteSame);
        else if (!Key("DRUGFORMID").isEmpty())
            CodeSite().SendError(QStringLiteral("Drug form %1 not found").arg(Key("DRUGFORMID")));
        if (FMedicationData->LookupDrugInstruction(Key("DRUGINSTRUCTIONSID"))) {
            View.AddNL(QStringLiteral(" Ins: "), EncNoteBold, EncNoteSame);
            View.AddNL(FMedicationData->DrugInstructions(), EncNoteText0, EncNoteSame);
        } else if (!Key("DRUGINSTRUCTIONSID").isEmpty()) {
            CodeSite().SendError(
                QStringLiteral("Drug instruction %1 not found").arg(Key("DRUGINSTRUCTIONSID")));
        }
        // "30" with units "tabs" gives "30 tabs". When one of the two is empty the other stands
        // alone, without a stray space.
        QString Quantity = Key("QUANTITY");
        if (!Quantity.isEmpty() && !Key("QUANTITYUNITS").isEmpty())
            Quantity += u' ' + Key("QUANTITYUNITS");
        else if (Quantity.isEmpty())
            Quantity = Key("QUANTITYUNITS");
        View.AddNL(QStringLiteral(" Qty: "), EncNoteBold, EncNoteSame);
        View.AddNL(Quantity, EncNoteText0, EncNoteSame);
        View.AddNL(QStringLiteral(" Refills: "), EncNoteBold, EncNoteSame);
        View.AddNL(Key("REFILLS"), EncNoteText0, EncNoteSame);
        if (Key("SAMPLESGIVEN") == QLatin1String("T")) {
            // Samples can be ticked without a count; a number below 1 is therefore shown as "Yes"
            // and not as 0.
            const int Samples = Meds.FieldByName(QStringLiteral("SAMPLESGIVENNUM"))->AsInteger();
            View.AddNL(QStringLiteral(" Samples Given: "), EncNoteBold, EncNoteSame);
            View.AddNL(Samples < 1 ? QStringLiteral("Yes") : QString::number(Samples), EncNoteText0,
                       EncNoteSame);
        }
    }
}

// Writes each lab order as a line with the lab, fasting and comments, followed by its numbered
// tests. The inner join on the tests means that an order without tests does not appear, while a
// lab or test missing from its list leaves just the name blank.
void TfrmEncounterNoteEngine::RenderPlanLabs(TEncRenderData &Data) {
    TZOLTAbstractQuery *LabsRows = OpenPlanPart(
        Data,
        QStringLiteral("SELECT CHORDLAB.LABORDERID, CHLABS.LABNAME AS LabName, CHORDLAB.FASTING, "
                       "CHORDLAB.LABORDERCOMMENTS, CHORDLABTEST.STAT, CHLBTEST.LABTESTNAME AS "
                       "LabTestName FROM CHORDLAB INNER JOIN CHORDLABTEST ON "
                       "CHORDLABTEST.LABORDERID = CHORDLAB.LABORDERID LEFT JOIN CHLABS ON "
                       "CHLABS.LABID = CHORDLAB.LABID LEFT JOIN CHLBTEST ON CHLBTEST.LABTESTID = "
                       "CHORDLABTEST.LABTESTID WHERE CHORDLAB.ENCOUNTERID = :EncounterID ORDER BY "
                       "CHORDLAB.LABORDERID, CHLBTEST.LABTESTNAME"),
        QStringLiteral("Labs Ordered"));
    if (!LabsRows)
        return;
    TZOLTAbstractQuery &Labs = *LabsRows;
    TRVDocumentBuilder &View = *Data.RichView;
    QString Order;
    int N = 0;
    for (; !Labs.Eof(); Labs.Next()) {
        // A new order ID starts a new group. The query sorts by that ID first, so the tests of an
        // order stay together.
        if (EncNoteField(Labs, "LABORDERID") != Order) {
            Order = EncNoteField(Labs, "LABORDERID");
            View.AddEmptyPara();
            QString Line = EncNoteField(Labs, "LabName");
            if (EncNoteField(Labs, "FASTING") == QLatin1String("T"))
                Line += QStringLiteral(", Fasting");
            if (!EncNoteField(Labs, "LABORDERCOMMENTS").trimmed().isEmpty())
                Line += QStringLiteral(", ") + EncNoteField(Labs, "LABORDERCOMMENTS");
            View.AddNL(Line, EncNoteText0, EncNoteNewPara);
            // The numbers restart with each order: orders of two and three tests show 1) 2) and
            // then 1) 2) 3).
            N = 0;
        }
        View.AddNL(QString::number(++N) + QStringLiteral(") ") + EncNoteField(Labs, "LabTestName") +
                       (EncNoteField(Labs, "STAT") == QLatin1String("T") ? QStringLiteral(", STAT")
                                                                         : QString()),
                   EncNoteText0, EncNoteNewPara);
    }
}

// One numbered line per vaccination. The route and site columns hold codes, which are turned into
// names through the vaccine constants.
void TfrmEncounterNoteEngine::RenderPlanVaccinations(TEncRenderData &Data) {
    TZOLTAbstractQuery *ShotsRows = OpenPlanPart(
        Data,
        QStringLiteral("SELECT CHVACCINES.VACCINENAME, CHVACCINATIONS.VACCINEAMOUNT, "
                       "CHVACCINATIONS.VACCINATIONROUTE, CHVACCINATIONS.VACCINATIONSITE, "
                       "CHVACCINATIONS.VACCINATIONCOMMENTS FROM CHVACCINATIONS INNER JOIN "
                       "CHVACCINES ON CHVACCINES.VACCINEID = CHVACCINATIONS.VACCINEID WHERE "
                       "CHVACCINATIONS.ENCOUNTERID = :EncounterID ORDER BY CHVACCINES.VACCINENAME"),
        QStringLiteral("Vaccinations Administered"));
    if (!ShotsRows)
        return;
    TZOLTAbstractQuery &Shots = *ShotsRows;
    TRVDocumentBuilder &View = *Data.RichView;
    const TVaccineConsts &Consts = *VaccineConsts::Instance();
    int N = 0;
    for (; !Shots.Eof(); Shots.Next()) {
        QString Line =
            QString::number(++N) + QStringLiteral(") ") + EncNoteField(Shots, "VACCINENAME");
        const QString Amount =
            EncNoteNumber(Shots.FieldByName(QStringLiteral("VACCINEAMOUNT"))).trimmed();
        // A null amount leaves out the unit as well; 0.50 is written as " 0.5 mL".
        if (!Amount.isEmpty())
            Line += u' ' + Amount + QStringLiteral(" mL");
        Line += QStringLiteral(", Route: ") +
                Consts.VaccinationRoute->GetItemName(EncNoteField(Shots, "VACCINATIONROUTE"));
        Line += QStringLiteral(", Site: ") +
                Consts.InjectionSite->GetItemName(EncNoteField(Shots, "VACCINATIONSITE"));
        if (!EncNoteField(Shots, "VACCINATIONCOMMENTS").trimmed().isEmpty())
            Line += QStringLiteral(", Comments: ") + EncNoteField(Shots, "VACCINATIONCOMMENTS");
        View.AddNL(Line, EncNoteText0, EncNoteNewPara);
    }
}

// Built like the lab part, with the facility as the group's line. STAT belongs to the whole order
// here and stands beside the facility, whereas RenderPlanLabs puts it beside the single test.
void TfrmEncounterNoteEngine::RenderPlanRadiology(TEncRenderData &Data) {
    TZOLTAbstractQuery *TestsRows = OpenPlanPart(
        Data,
        QStringLiteral(
            "SELECT CHORDRADIOLOGYTESTS.RADIOLOGYORDERID, "
            "CHRADIOLOGYFACILITIES.RADIOLOGYFACILITYNAME, CHORDRADIOLOGY.STAT, "
            "CHRADIOLOGYTESTS.RADIOLOGYTESTNAME FROM CHORDRADIOLOGYTESTS INNER JOIN "
            "CHORDRADIOLOGY ON CHORDRADIOLOGY.RADIOLOGYORDERID = "
            "CHORDRADIOLOGYTESTS.RADIOLOGYORDERID AND CHORDRADIOLOGY.ENCOUNTERID = :EncounterID "
            "LEFT JOIN CHRADIOLOGYFACILITIES ON CHRADIOLOGYFACILITIES.RADIOLOGYFACILITYID = "
            "CHORDRADIOLOGY.RADIOLOGYFACILITYID LEFT JOIN CHRADIOLOGYTESTS ON "
            "CHRADIOLOGYTESTS.RADIOLOGYTESTID = CHORDRADIOLOGYTESTS.RADIOLOGYTESTID LEFT JOIN "
            "DIAGCODE ON DIAGCODE.DIAGNOSISCODEID = CHORDRADIOLOGYTESTS.DIAGNOSISCODEID ORDER BY "
            "CHRADIOLOGYFACILITIES.RADIOLOGYFACILITYNAME, CHORDRADIOLOGYTESTS.RADIOLOGYORDERID, "
            "CHRADIOLOGYTESTS.RADIOLOGYTESTNAME"),
        QStringLiteral("Radiology Tests Ordered"));
    if (!TestsRows)
        return;
    TZOLTAbstractQuery &Tests = *TestsRows;
    TRVDocumentBuilder &View = *Data.RichView;
    QString Order;
    int N = 0;
    for (; !Tests.Eof(); Tests.Next()) {
        // The group is the order, not the facility: two orders at one facility get a line each. An
        // order has one facility, so sorting by facility name first does not split it.
        if (EncNoteField(Tests, "RADIOLOGYORDERID") != Order) {
            Order = EncNoteField(Tests, "RADIOLOGYORDERID");
            View.AddEmptyPara();
            View.AddNL(EncNoteField(Tests, "RADIOLOGYFACILITYNAME") +
                           (EncNoteField(Tests, "STAT") == QLatin1String("T")
                                ? QStringLiteral(", STAT")
                                : QString()),
                       EncNoteText0, EncNoteNewPara);
            N = 0;
        }
        View.AddNL(QString::number(++N) + QStringLiteral(") ") +
                       EncNoteField(Tests, "RADIOLOGYTESTNAME"),
                   EncNoteText0, EncNoteNewPara);
    }
}

// Shown as a table, whose row count must be known beforehand. That is why the rows are gathered
// first and the heading is written here, not by OpenPlanPart.
void TfrmEncounterNoteEngine::RenderPlanReferrals(TEncRenderData &Data) {
    TZOLTAbstractQuery &Referrals = Reopen(
        FQuery,
        QStringLiteral("SELECT REFERDESCRIPTION AS ReferDescription, REFERTIMEFRAME, DOCTORNOTES "
                       "FROM ChOrdRef WHERE EncounterID = :EncounterID"),
        QStringLiteral("EncounterID"), Variant(Data.EncounterID));
    // Texts and Notes run in step: both get one entry per row, an empty note included, since the
    // table reads them by the same index.
    QStringList Texts;
    QStringList Notes;
    for (; !Referrals.Eof(); Referrals.Next()) {
        QString Text = EncNoteField(Referrals, "ReferDescription");
        const QString Frame = EncNoteField(Referrals, "REFERTIMEFRAME");
        // "N" adds no time frame; another code is appended by name after a dash.
        if (Frame != QLatin1String("N"))
            Text += QStringLiteral(" - ") + GetReferTimeframeName(Frame.toLatin1());
        Texts << Text;
        Notes << EncNoteField(Referrals, "DOCTORNOTES").trimmed();
    }
    if (Texts.isEmpty())
        return;
    TRVDocumentBuilder &View = *Data.RichView;
    View.AddEmptyPara();
    View.AddNL(QStringLiteral("Referrals"), EncNoteBold, EncNoteNewPara);
    EncNoteTable(View, int(Texts.size()), [&](int N, QTextCursor &Cell) {
        InsertStyledText(Cell, View.Style(), EncNoteText0, Texts[N - 1]);
        if (!Notes[N - 1].isEmpty()) {
            // The doctor's notes go into a second paragraph of the same cell, so they line up with
            // the description and not with the number.
            Cell.insertBlock(View.Style().BlockFormat(0), View.Style().CharFormat(0));
            InsertStyledText(Cell, View.Style(), EncNoteText0, Notes[N - 1]);
        }
    });
}

// The inner join leaves out education entries whose material is no longer in ChPatEdu. When no row
// remains, the heading is not written either.
void TfrmEncounterNoteEngine::RenderPlanEducation(TEncRenderData &Data) {
    TZOLTAbstractQuery *EducationRows = OpenPlanPart(
        Data,
        QStringLiteral("SELECT ChPatEdu.PATIENTEDUCATIONNAME AS PatientEducationName FROM "
                       "ChOrdEdu INNER JOIN ChPatEdu ON ChPatEdu.PATIENTEDUCATIONID = "
                       "ChOrdEdu.PATIENTEDUCATIONID WHERE ChOrdEdu.ENCOUNTERID = :EncounterID"),
        QStringLiteral("Patient received the following education:"));
    if (!EducationRows)
        return;
    TZOLTAbstractQuery &Education = *EducationRows;
    TRVDocumentBuilder &View = *Data.RichView;
    int N = 0;
    for (; !Education.Eof(); Education.Next())
        View.AddNL(QString::number(++N) + QStringLiteral(") ") +
                       EncNoteField(Education, "PatientEducationName"),
                   EncNoteText0, EncNoteNewPara);
}

// GetFollowUpType makes the wording from the type, the unit and both unit counts; the reason
// follows after a space.
void TfrmEncounterNoteEngine::RenderPlanFollowUps(TEncRenderData &Data) {
    TZOLTAbstractQuery *FollowUpsRows = OpenPlanPart(
        Data,
        QStringLiteral("SELECT FOLLOWUPTYPE, FOLLOWUPUNITTYPE, FOLLOWUPUNITS, FOLLOWUPUNITS2, "
                       "FOLLOWUPREASON FROM ChOrdFol WHERE EncounterID = :EncounterID"),
        QStringLiteral("Follow Up"));
    if (!FollowUpsRows)
        return;
    TZOLTAbstractQuery &FollowUps = *FollowUpsRows;
    TRVDocumentBuilder &View = *Data.RichView;
    int N = 0;
    for (; !FollowUps.Eof(); FollowUps.Next())
        View.AddNL(QString::number(++N) + QStringLiteral(") ") +
                       GetFollowUpType(
                           EncNoteField(FollowUps, "FOLLOWUPTYPE"),
                           EncNoteField(FollowUps, "FOLLOWUPUNITTYPE"),
                           FollowUps.FieldByName(QStringLiteral("FOLLOWUPUNITS"))->AsInteger(),
                           FollowUps.FieldByName(QStringLiteral("FOLLOWUPUNITS2"))->AsInteger()) +
                       u' ' + EncNoteField(FollowUps, "FOLLOWUPREASON"),
                   EncNoteText0, EncNoteNewPara);
}

// Adds the addenda of a signed encounter, oldest first, each with its time, author and text. The
// left join keeps an addendum whose user is not found; it then has no name.
void TfrmEncounterNoteEngine::AppendAddendum(const QString &EncounterID,
                                             TRVDocumentBuilder &RichView) {
    const TEncNoteEditBlock Block(RichView.Document());
    TZOLTAbstractQuery *AddendaQuery = nullptr;
    TZOLTAbstractQuery &Addenda = Reopen(
        AddendaQuery,
        QStringLiteral("SELECT CHENCNTRADDENDUM.ADDENDUMDATE, CHENCNTRADDENDUM.ADDENDUMTIME, "
                       "CHENCNTRADDENDUM.ADDENDUMTEXT, USERS.FIRSTNAME, USERS.MIDDLENAME, "
                       "USERS.LASTNAME FROM CHENCNTRADDENDUM LEFT JOIN USERS ON USERS.USERID = "
                       "CHENCNTRADDENDUM.USERID WHERE CHENCNTRADDENDUM.ENCOUNTERID = :EncounterID "
                       "ORDER BY CHENCNTRADDENDUM.ADDENDUMDATE, CHENCNTRADDENDUM.ADDENDUMTIME"),
        QStringLiteral("EncounterID"), Variant(EncounterID));
    std::unique_ptr<TZOLTAbstractQuery> Own(AddendaQuery);
    // No heading is written for an encounter without addenda.
    if (Addenda.Eof())
        return;
    RichView.AddNL(QStringLiteral("Addenda"), EncNoteBold, EncNoteNewPara);
    RichView.AddEmptyPara();
    // Takes the place of the shared settings when there are no globals or they hold none, so the
    // times can still be formatted.
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    for (; !Addenda.Eof(); Addenda.Next()) {
        // A TDateTime counts days before the point and the time of day after it. The whole days
        // come from the date column and the fraction from the time column: 45000 and 1.75 give
        // 45000.75, which is 18:00 on that day.
        const double Day =
            std::floor(Addenda.FieldByName(QStringLiteral("ADDENDUMDATE"))->AsFloat());
        const double Time = Addenda.FieldByName(QStringLiteral("ADDENDUMTIME"))->AsFloat();
        const TDateTime When(Day + std::abs(Time - std::trunc(Time)));
        RichView.AddNL(Format.FormatDateTime(When) + QStringLiteral(" - ") +
                           ZOLTLib::BuildName(EncNoteField(Addenda, "FIRSTNAME"),
                                              EncNoteField(Addenda, "MIDDLENAME"),
                                              EncNoteField(Addenda, "LASTNAME"), QString()),
                       EncNoteText0, EncNoteNewPara);
        RichView.AddTextNLW(EncNoteField(Addenda, "ADDENDUMTEXT"), EncNoteText0, EncNoteNewPara,
                            EncNoteNewPara, true);
        RichView.AddEmptyPara();
    }
}
