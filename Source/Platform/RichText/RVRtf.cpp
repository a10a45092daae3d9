/*
 * Reads RTF bytes into a QTextDocument plus a style table, and writes such a document back as RTF.
 * The reader goes through the bytes once and splits them into groups, control words and plain
 * characters. A stack of states gives each group its own scope, and the innermost state decides
 * where characters go. Document text gathers in a run of one look; Flush inserts it after Enter
 * has moved the cursor to the right table cell. The writer walks the document's frames, building
 * the body before the header tables because the body decides which lists exist. LoadRTF runs the
 * reader twice, first as a check on a scratch document and then on the target.
 */
#include "RichText/RVRtf.h"

#include "RichText/RVItem.h"
#include "RTL/CodePage.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <map>
#include <array>
#include <optional>
#include <cmath>
#include <vector>

namespace {

// Caps: a damaged or hostile text must neither nest the reader to death nor make it build
// more than it could hold.
constexpr int MaxGroupDepth = 512;
constexpr int MaxTableDepth = 16;
constexpr int MaxRtfCells = 100000;
constexpr int MaxColumns = 64; // RTF's own limit is 63 cells in a row
constexpr int MaxTableEntries = 32768; // fonts, colours, style-sheet entries
// Bytes of one picture. The hex form takes two digits a byte, so PlainChars compares its digits
// with twice this number.
constexpr qsizetype MaxRtfPicture = 64 << 20;

// Built once, on the first call, by decoding the bytes 0 to 255 in one go. Callers index it with
// an unsigned byte, so the decoder has to give one QChar for each byte.
const std::array<QChar, 256> &CodePage() {
    static const std::array<QChar, 256> Table = [] {
        std::array<QChar, 256> T;
        QByteArray All(256, 0);
        for (int I = 0; I < 256; ++I)
            All[I] = char(I);
        const QString S = Windows1252ToString(All);
        for (int I = 0; I < 256; ++I)
            T[size_t(I)] = S[I];
        return T;
    }();
    return Table;
}

// The control words the reader acts on; the names below are in the same order.
enum TRtfWord : quint8 {
    // Must stay zero and first: it is what a look-up of a word outside the table yields, and it is
    // why the names start at value 1.
    rwUnknown,
    rw_b, rw_blue, rw_brdrb, rw_caps, rw_cb, rw_cbpat, rw_cell, rw_cf, rw_colortbl, rw_cs,
    rw_deff, rw_ds, rw_f, rw_fi, rw_field, rw_fldinst, rw_fldrslt, rw_fonttbl, rw_fs, rw_green,
    rw_highlight, rw_i, rw_ilvl, rw_intbl, rw_itap, rw_jpegblip, rw_levelnfc, rw_levelnfcn,
    rw_li, rw_line, rw_list, rw_listid, rw_listlevel, rw_listoverride, rw_listoverridetable,
    rw_listtable, rw_ls, rw_nestcell, rw_nestrow, rw_nesttableprops, rw_page, rw_pagebb, rw_par,
    rw_pard, rw_pichgoal, rw_pict, rw_picwgoal, rw_plain, rw_pn, rw_pngblip, rw_pnlvlblt,
    rw_pnlvlbody, rw_pnlvlcont, rw_protect, rw_qc, rw_qj, rw_ql, rw_qr, rw_red, rw_ri, rw_row,
    rw_s, rw_sa, rw_sb, rw_shppict, rw_sl, rw_slmult, rw_strike, rw_stylesheet, rw_tab, rw_ts,
    rw_tx, rw_u, rw_uc, rw_ul, rw_ulnone, rw_v,
    rwCount
};

// Entry I - 1 names enumerator I, so rw_b, value 1, is entry 0. A new word has to go in at the
// same place in both lists, or each word behind it gets its neighbour's meaning.
const char *const RtfWordNames[] = {
    "b", "blue", "brdrb", "caps", "cb", "cbpat", "cell", "cf", "colortbl", "cs", "deff", "ds",
    "f", "fi", "field", "fldinst", "fldrslt", "fonttbl", "fs", "green", "highlight", "i",
    "ilvl", "intbl", "itap", "jpegblip", "levelnfc", "levelnfcn", "li", "line", "list",
    "listid", "listlevel", "listoverride", "listoverridetable", "listtable", "ls", "nestcell",
    "nestrow", "nesttableprops", "page", "pagebb", "par", "pard", "pichgoal", "pict",
    "picwgoal", "plain", "pn", "pngblip", "pnlvlblt", "pnlvlbody", "pnlvlcont", "protect", "qc",
    "qj", "ql", "qr", "red", "ri", "row", "s", "sa", "sb", "shppict", "sl", "slmult", "strike",
    "stylesheet", "tab", "ts", "tx", "u", "uc", "ul", "ulnone", "v",
};

// Control words are told apart once, by one look-up, not by a chain of comparisons.
struct TRtfWordInfo {
    TRtfWord No = rwUnknown;
    // The word opens a group whose whole content is dropped.
    bool Skipped = false;
    // The character the word puts in the text, or 0 if it is no character word.
    char16_t Special = 0;
};

// An unlisted word gives a default record: rwUnknown, not skipped, no character. The caller then
// ignores the word but goes on reading the text around it.
TRtfWordInfo RtfWord(const QByteArray &W) {
    static const QHash<QByteArray, TRtfWordInfo> Words = [] {
        QHash<QByteArray, TRtfWordInfo> H;
        for (int I = 1; I < rwCount; ++I)
            H.insert(RtfWordNames[I - 1], {TRtfWord(I)});
        // These words have no enumerator, so operator[] makes their records with No left at
        // rwUnknown. Dropping pntext and listtext keeps list markers from turning up as text
        // beside the real list, and dropping nonshppict keeps a picture given in two forms from
        // being read twice.
        for (const char *N : {"info", "header", "headerl", "headerr", "headerf", "footer",
             "footerl", "footerr", "footerf", "object", "revtbl",
             "rsidtbl", "generator", "nonesttables", "footnote", "annotation", "xmlnstbl",
             "pgdsctbl", "filetbl", "themedata", "colorschememapping", "latentstyles", "datastore",
             "pntext", "listtext", "atnid", "atnauthor", "bkmkstart", "bkmkend", "txe", "xe",
             "tc", "private", "userprops", "mmathPr", "docvar", "fchars", "lchars", "nonshppict"})
            H[N].Skipped = true;
        const std::pair<const char *, char16_t> Specials[] = {{"emdash", 0x2014},
            {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
            {"qmspace", 0x2005}};
        for (const auto &[N, C] : Specials)
            H[N].Special = C;
        return H;
    }();
    return Words.value(W);
}

// The look of text, copied when a group opens and dropped when it closes. Equality decides both
// where a run ends and which cached style fits, so a new field takes part in both through the
// defaulted operator.
struct TRtfCharState {
    // -1 means no font word was seen, and TextStyleFor then uses the document's default font.
    int Font = -1;
    int Size2 = 24; // half-points
    // An index into the colour table. 0 is the automatic entry and gives black text; in Back it
    // gives no background.
    int Color = 0;
    int Back = 0;
    int CharStyle = -1;
    bool Bold = false, Italic = false, Underline = false, Strike = false, Caps = false;
    bool Protect = false, Hidden = false;
    bool operator==(const TRtfCharState &) const = default;
};

// The defaults here are the state after \pard, which simply assigns a new object. Equality serves
// as the key of the paragraph format cache.
struct TRtfParaState {
    int Align = 0; // 0 left, 1 right, 2 centre, 3 justify
    int Li = 0, Ri = 0, Fi = 0, Sb = 0, Sa = 0; // twips
    QList<int> Tabs;
    int Style = -1;
    bool InTable = false;
    // Starts at 1 so that \intbl without \itap means the outermost table. It counts only while
    // InTable is set.
    int Itap = 1;
    bool PageBreak = false;
    int Sl = 0;          // line spacing in twips, or 240ths of a line with \slmult1
    bool SlMult = false;
    int Cbpat = 0;       // paragraph background colour
    bool Rule = false;   // a bottom border: a horizontal line
    int Ls = 0, Ilvl = 0; // a list of the list tables
    int Pn = 0;          // an old-style list: 1 bullets, 2 numbers
    bool operator==(const TRtfParaState &) const = default;
};

// What the characters and words of the current group are for. A nested group inherits the value
// with the rest of the state.
enum class TRtfDest : quint8 {
    Text, Skip, FontTable, ColorTable, StyleSheet, Pict, FieldInst, ListTable, ListOverrides,
    OldList
};

// All that an opening brace copies and a closing brace restores. Whatever has to outlive a group,
// such as the font table or an open table, is kept in the reader itself.
struct TRtfState {
    TRtfCharState Char;
    TRtfParaState Para;
    TRtfDest Dest = TRtfDest::Text;
    int UcSkip = 1;
    // The address of the hyperlink the text belongs to, empty outside links. Being part of the
    // state, it reaches groups nested in the field result and ends with them.
    QString Link;
};

enum class TPictKind : quint8 { None, Png, Jpeg };

class TRtfReader {
public:
    // A checking reader builds the tables only, no paragraphs, runs or pictures: it meets
    // every cap the full reader meets, at a fraction of the cost.
    TRtfReader(const QByteArray &Data, QTextDocument &Doc, TRVStyle &Style, bool Check = false)
        : D(Data), FDoc(Doc), FStyle(Style), FCur(&Doc), FCheck(Check) {}

    // Throws ERichTextError if the text is no RTF or goes over a cap. Each step of the loop
    // returns the index of the next unread byte, and the stack of states must hold at least one
    // entry before a word or character is handled.
    void Run() {
        if (!IsRTF(D))
            throw ERichTextError(QStringLiteral("The text is not RTF."));
        // One edit for the whole text: the document rescans all its frames after each edit
        // that adds a table or a cell, and lays out the cursor's line after each insertion.
        FCur.beginEditBlock();
        const char *P = D.constData();
        const qsizetype N = D.size();
        qsizetype I = 0;
        while (I < N) {
            const char C = P[I];
            if (C == '{') {
                if (FStack.size() >= MaxGroupDepth)
                    Fail(QStringLiteral("groups nested deeper than %1").arg(MaxGroupDepth));
                // The conditional yields a temporary copy, so the pushed value does not refer into
                // the vector while that grows.
                FStack.push_back(FStack.empty() ? TRtfState() : FStack.back());
                FPendingSkip = 0;
                ++I;
                if (!FStack.empty() && FStack.back().Dest == TRtfDest::Skip)
                    I = SkipGroup(I);
                continue;
            }
            if (C == '}') {
                EndGroup();
                ++I;
                // The outermost group has closed, and whatever follows it is not read.
                if (FStack.empty())
                    break;
                continue;
            }
            if (FStack.empty()) { // text before the first group is no part of the document
                ++I;
                continue;
            }
            if (C == '\\') {
                I = Control(I + 1);
                // The word just read may have marked its group as unwanted. Skipping at once, from
                // the byte behind the word, keeps the rest of the group away from the text
                // handlers.
                if (FStack.back().Dest == TRtfDest::Skip)
                    I = SkipGroup(I);
                continue;
            }
            if (C == '\r' || C == '\n') {
                // Line breaks in the source are mere layout in RTF. They are dropped in all
                // destinations, also between the hex digits of a picture.
                ++I;
                continue;
            }
            // A run of plain characters goes out in one step.
            qsizetype J = I;
            while (J < N && P[J] != '{' && P[J] != '}' && P[J] != '\\' && P[J] != '\r' &&
                   P[J] != '\n')
                ++J;
            PlainChars(P + I, J - I);
            I = J;
        }
        Finish();
        FCur.endEditBlock();
    }

private:
    [[noreturn]] void Fail(const QString &What) const {
        throw ERichTextError(QStringLiteral("Damaged RTF: %1.").arg(What));
    }

    // Past a skipped group (the current one); returns the index after its closing brace.
    qsizetype SkipGroup(qsizetype I) {
        const char *P = D.constData();
        const qsizetype N = D.size();
        // Starts at 1 for the group being skipped, whose opening brace is already behind I.
        int Depth = 1;
        while (I < N) {
            const char C = P[I];
            // Two bytes are passed after a backslash, so an escaped brace such as \{ is not
            // counted as a group.
            if (C == '\\') {
                // The bytes after \bin are raw and may contain braces or backslashes, so they are
                // jumped over by their stated length. The digit loop stops once Len reaches the
                // picture cap, which keeps it far from overflow; a length running past the end
                // just ends the outer loop.
                if (I + 4 < N && P[I + 1] == 'b' && P[I + 2] == 'i' && P[I + 3] == 'n') {
                    qsizetype J = I + 4;
                    qint64 Len = 0;
                    while (J < N && P[J] >= '0' && P[J] <= '9' && Len < MaxRtfPicture)
                        Len = Len * 10 + (P[J++] - '0');
                    if (J < N && P[J] == ' ')
                        ++J;
                    I = J + Len;
                    continue;
                }
                I += 2;
                continue;
            }
            if (C == '{' && ++Depth > MaxGroupDepth)
                Fail(QStringLiteral("groups nested deeper than %1").arg(MaxGroupDepth));
            if (C == '}' && --Depth == 0) {
                // The closing brace is consumed here and the main loop does not see it, so the
                // state has to be popped here instead of in EndGroup.
                FStack.pop_back();
                return I + 1;
            }
            ++I;
        }
        FStack.pop_back();
        return N;
    }

    // Takes the index just behind a backslash, handles one control word or symbol, and returns the
    // index behind it, including its number, its one delimiting space and any raw bytes.
    qsizetype Control(qsizetype I) {
        const char *P = D.constData();
        const qsizetype N = D.size();
        if (I >= N)
            return N;
        const char C = P[I];
        if (!((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'))) {
            Symbol(C, I);
            // \' owns the two hex digits behind it. The minimum keeps the index within the data
            // when the text breaks off inside them.
            if (C == '\'')
                return std::min(I + 3, N);
            return I + 1;
        }
        qsizetype J = I;
        while (J < N && J - I < 32 && ((P[J] >= 'a' && P[J] <= 'z') || (P[J] >= 'A' && P[J] <= 'Z')))
            ++J;
        const QByteArray Word = QByteArray::fromRawData(P + I, J - I); // D outlives it
        bool HasParam = false, Negative = false;
        qint64 Param = 0;
        if (J < N && P[J] == '-') {
            Negative = true;
            ++J;
        }
        int Digits = 0;
        // Ten digits fit easily in 64 bits, and the value is brought into int range further down:
        // \li9999999999 arrives as 2147483647.
        while (J < N && P[J] >= '0' && P[J] <= '9' && Digits < 10) {
            Param = Param * 10 + (P[J++] - '0');
            ++Digits;
            HasParam = true;
        }
        // One space ends the word and belongs to it. A second space is text.
        if (J < N && P[J] == ' ')
            ++J;
        if (Negative)
            Param = -Param;
        if (Word == "bin") {
            // A negative length becomes 0 and one beyond the data is cut to what is left, so the
            // returned index stays within N.
            const qint64 Len = std::clamp<qint64>(Param, 0, N - J);
            // Raw bytes outside a picture are still passed over, as they must not be read as RTF.
            if (FStack.back().Dest == TRtfDest::Pict)
                FPictData.append(P + J, Len);
            return J + Len;
        }
        ControlWord(Word, HasParam, int(std::clamp<qint64>(Param, -2147483647, 2147483647)));
        return J;
    }

    void Symbol(char C, qsizetype I) {
        switch (C) {
        case '\\':
        case '{':
        case '}':
            Char(QChar(QLatin1Char(C)));
            break;
        case '\'': {
            if (I + 2 >= D.size())
                break;
            bool Ok = false;
            // For example \'e9 gives 0xE9, which the code page turns into é. Two bytes that are no
            // hex number give no character.
            const int Code = QByteArray(D.constData() + I + 1, 2).toInt(&Ok, 16);
            if (Ok)
                Char(CodePage()[size_t(Code & 0xff)], true);
            break;
        }
        case '*':
            // Only noted here. The next control word reads the mark and clears it, whatever that
            // word is.
            FIgnorable = true;
            break;
        case '~':
            Char(QChar(0xA0));
            break;
        case '_':
            Char(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            ControlWord("par", false, 0);
            break;
        default: // \- \| \: and the like
            break;
        }
    }

    // Works in stages, and their order matters: words that open a destination, words with a
    // meaning in the current destination, words that stand for a character, and last the words
    // that change formatting or structure, for which the pending run must be flushed first.
    void ControlWord(const QByteArray &W, bool HasParam, int Param) {
        // The reference stays valid for the whole call because nothing called from here pushes or
        // pops a state.
        TRtfState &S = FStack.back();
        const bool Ignorable = FIgnorable;
        FIgnorable = false;
        const TRtfWordInfo Info = RtfWord(W);
        const TRtfWord K = Info.No;
        // For switches such as \b: no number or a number other than 0 turns them on, so \b1 is on
        // and \b0 off.
        const bool On = !HasParam || Param != 0;
        // Destinations.
        if (K == rw_fonttbl)
            return SetDest(TRtfDest::FontTable);
        if (K == rw_colortbl) {
            FColors.clear();
            FColorPending = false;
            return SetDest(TRtfDest::ColorTable);
        }
        if (K == rw_stylesheet)
            return SetDest(TRtfDest::StyleSheet);
        if (K == rw_pict) {
            FPictKind = TPictKind::None;
            FPictData.clear();
            FPictHex.clear();
            FPictW = FPictH = 0;
            // Groups nested in the picture inherit its destination, so the depth is kept to tell
            // the picture's own closing brace from theirs.
            FPictDepth = int(FStack.size());
            return SetDest(TRtfDest::Pict);
        }
        if (K == rw_field) {
            // The depth lets EndGroup drop the field when this very group closes. Fields can nest,
            // hence a stack.
            FFields.push_back({int(FStack.size()), QString()});
            return;
        }
        if (K == rw_fldinst)
            return SetDest(FFields.empty() ? TRtfDest::Skip : TRtfDest::FieldInst);
        if (K == rw_fldrslt) {
            // Needs the field instruction to have been read already, as it uses what has been
            // gathered so far. For a field other than a hyperlink the link becomes empty and the
            // result is read as ordinary text.
            if (!FFields.empty())
                S.Link = HyperlinkTarget(FFields.back().Inst);
            return;
        }
        if (K == rw_nesttableprops)
            return; // its row definition and \nestrow are read as they come
        if (K == rw_listtable)
            return SetDest(TRtfDest::ListTable);
        if (K == rw_listoverridetable)
            return SetDest(TRtfDest::ListOverrides);
        if (K == rw_pn)
            return SetDest(TRtfDest::OldList);
        // Comes after the destinations handled above, so those are read with or without the \*
        // mark. An unknown word with the mark loses its group; without the mark only the word
        // itself is ignored and the text stays.
        if (Info.Skipped || (Ignorable && !IsKnownWord(K)))
            return SetDest(TRtfDest::Skip);

        if (S.Dest == TRtfDest::Pict) {
            if (K == rw_pngblip)
                FPictKind = TPictKind::Png;
            else if (K == rw_jpegblip)
                FPictKind = TPictKind::Jpeg;
            else if (K == rw_picwgoal)
                FPictW = Param;
            else if (K == rw_pichgoal)
                FPictH = Param;
            return;
        }
        if (S.Dest == TRtfDest::ColorTable) {
            if (K == rw_red || K == rw_green || K == rw_blue) {
                // The first component of an entry starts from black, so components that are left
                // out count as 0.
                if (!FColorPending)
                    FColorValue = QColor(0, 0, 0);
                FColorPending = true;
                const int V = std::clamp(Param, 0, 255);
                if (K == rw_red)
                    FColorValue.setRed(V);
                else if (K == rw_green)
                    FColorValue.setGreen(V);
                else
                    FColorValue.setBlue(V);
            }
            return;
        }
        if (S.Dest == TRtfDest::FontTable) {
            if (K == rw_f) {
                FEntryNo = Param;
                FEntryName.clear();
            }
            return;
        }
        if (S.Dest == TRtfDest::ListTable) {
            // A list's kind is taken from its first level alone. \listid is where the entry is
            // stored, so it has to come after the levels.
            if (K == rw_list) {
                FListLevels = 0;
                FListNfc = 0;
            } else if (K == rw_listlevel) {
                ++FListLevels;
            } else if ((K == rw_levelnfc || K == rw_levelnfcn) && FListLevels == 1) {
                FListNfc = Param;
            } else if (K == rw_listid) {
                if (FListKinds.size() >= MaxTableEntries)
                    Fail(QStringLiteral("more than %1 lists").arg(MaxTableEntries));
                // 23 is a bullet, 255 no marker; the rest are ways of numbering.
                FListKinds.insert(Param, FListNfc == 23 ? 1 : FListNfc == 255 ? 0 : 2);
            }
            return;
        }
        if (S.Dest == TRtfDest::ListOverrides) {
            // The list id is kept until \ls gives the number to file it under. Without a \listid,
            // -1 is stored; SetList finds no kind for that and takes the list as numbered.
            if (K == rw_listoverride)
                FOverrideList = -1;
            else if (K == rw_listid)
                FOverrideList = Param;
            else if (K == rw_ls) {
                if (FOverrides.size() >= MaxTableEntries)
                    Fail(QStringLiteral("more than %1 lists").arg(MaxTableEntries));
                FOverrides.insert(Param, FOverrideList);
            }
            return;
        }
        // The \pn group has its own copy of the state, which goes when it closes. The kind is
        // therefore written to the enclosing group, one below the top of the stack.
        if (S.Dest == TRtfDest::OldList) {
            // Its words describe the paragraph it stands in.
            if (FStack.size() >= 2 && (K == rw_pnlvlblt || K == rw_pnlvlbody ||
                                       (K == rw_pnlvlcont && FStack[FStack.size() - 2].Para.Pn == 0)))
                FStack[FStack.size() - 2].Para.Pn = K == rw_pnlvlblt ? 1 : 2;
            return;
        }
        // Only numbers and names are taken from the style sheet. Formatting words in it are
        // ignored, so a paragraph's look comes from the words in front of its text.
        if (S.Dest == TRtfDest::StyleSheet) {
            if (K == rw_s || K == rw_cs || K == rw_ds || K == rw_ts) {
                FEntryNo = Param;
                FEntryIsChar = K == rw_cs;
                FEntryIsPara = K == rw_s;
                FEntryName.clear();
            }
            return;
        }
        if (S.Dest != TRtfDest::Text && S.Dest != TRtfDest::FieldInst)
            return;

        // Text: what goes into the run.
        if (K == rw_u) {
            // The parameter is a signed 16-bit number: -10179 means 55357, or 0xD83D. A character
            // beyond 16 bits comes as two such words, and the two halves join up in the run.
            Char(QChar(char16_t(Param < 0 ? Param + 65536 : Param)));
            FPendingSkip = S.UcSkip;
            return;
        }
        FPendingSkip = 0;
        if (K == rw_tab)
            return Char(u'\t');
        if (K == rw_line)
            return Char(QChar::LineSeparator);
        if (Info.Special)
            return Char(QChar(Info.Special));
        // A field instruction gathers characters only; formatting words in it must not touch the
        // text.
        if (S.Dest == TRtfDest::FieldInst)
            return;

        // The waiting run belongs to the state before this word. Flush places it by the current
        // paragraph state, so it has to run before any assignment below.
        Flush();
        TRtfCharState &Ch = S.Char;
        TRtfParaState &Pa = S.Para;
        if (K == rw_par)
            return Paragraph();
        if (K == rw_cell || K == rw_nestcell)
            return Cell();
        if (K == rw_row || K == rw_nestrow)
            return Row(K == rw_nestrow);
        if (K == rw_page)
            return Page();
        if (K == rw_uc)
            S.UcSkip = std::clamp(Param, 0, 10);
        else if (K == rw_plain)
            Ch = TRtfCharState();
        else if (K == rw_b)
            Ch.Bold = On;
        else if (K == rw_i)
            Ch.Italic = On;
        else if (K == rw_ul)
            Ch.Underline = On;
        else if (K == rw_ulnone)
            Ch.Underline = false;
        else if (K == rw_strike)
            Ch.Strike = On;
        else if (K == rw_caps)
            Ch.Caps = On;
        else if (K == rw_protect)
            Ch.Protect = On;
        else if (K == rw_v)
            Ch.Hidden = On;
        else if (K == rw_f)
            Ch.Font = Param;
        else if (K == rw_fs)
            Ch.Size2 = HasParam && Param > 0 ? std::min(Param, 3276) : 24;
        else if (K == rw_cf)
            Ch.Color = Param;
        else if (K == rw_cb || K == rw_highlight)
            Ch.Back = Param;
        else if (K == rw_cs)
            Ch.CharStyle = Param;
        else if (K == rw_deff)
            FDefaultFont = Param;
        else if (K == rw_pard)
            Pa = TRtfParaState();
        else if (K == rw_ql)
            Pa.Align = 0;
        else if (K == rw_qr)
            Pa.Align = 1;
        else if (K == rw_qc)
            Pa.Align = 2;
        else if (K == rw_qj)
            Pa.Align = 3;
        else if (K == rw_li)
            Pa.Li = Param;
        else if (K == rw_ri)
            Pa.Ri = Param;
        else if (K == rw_fi)
            Pa.Fi = Param;
        else if (K == rw_sb)
            Pa.Sb = Param;
        else if (K == rw_sa)
            Pa.Sa = Param;
        else if (K == rw_tx) {
            if (Pa.Tabs.size() < 1000)
                Pa.Tabs.append(Param);
        } else if (K == rw_s)
            Pa.Style = Param;
        else if (K == rw_intbl)
            Pa.InTable = true;
        else if (K == rw_itap) {
            // \itap0 takes the paragraph out of all tables, and a higher number puts it in one
            // even without \intbl.
            Pa.Itap = std::max(Param, 0);
            Pa.InTable = Param > 0;
        } else if (K == rw_pagebb)
            Pa.PageBreak = On;
        else if (K == rw_sl)
            Pa.Sl = Param;
        else if (K == rw_slmult)
            Pa.SlMult = On;
        else if (K == rw_cbpat)
            Pa.Cbpat = Param;
        else if (K == rw_brdrb)
            Pa.Rule = true;
        else if (K == rw_ls)
            Pa.Ls = Param;
        else if (K == rw_ilvl)
            Pa.Ilvl = std::clamp(Param, 0, 8);
    }

    // Words that may stand behind \* without their group being skipped. In the style sheet, for
    // instance, {\*\cs10 Name;} has to be read to get the name of character style 10.
    static bool IsKnownWord(TRtfWord K) {
        return K == rw_fldinst || K == rw_nesttableprops || K == rw_pngblip || K == rw_jpegblip ||
               K == rw_cs || K == rw_shppict;
    }

    // The run is flushed first because it was gathered as document text. The new destination lasts
    // until the group closes.
    void SetDest(TRtfDest Dest) {
        Flush();
        FStack.back().Dest = Dest;
        if (Dest == TRtfDest::FontTable || Dest == TRtfDest::StyleSheet)
            FEntryName.clear();
    }

    // Gives the address from a field instruction, or an empty string if the field is no hyperlink.
    // The first quoted string wins: HYPERLINK "page.html" gives page.html. Without quotes the
    // second word is taken.
    static QString HyperlinkTarget(const QString &Inst) {
        const QString T = Inst.trimmed();
        if (!T.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
            return QString();
        const qsizetype Q = T.indexOf(u'"');
        if (Q >= 0) {
            // If the closing quote is missing, the length -1 takes all that is left.
            const qsizetype E = T.indexOf(u'"', Q + 1);
            return T.mid(Q + 1, E < 0 ? -1 : E - Q - 1);
        }
        const QStringList Parts = T.split(u' ', Qt::SkipEmptyParts);
        return Parts.size() > 1 ? Parts[1] : QString();
    }

    void PlainChars(const char *P, qsizetype Len) {
        TRtfState &S = FStack.back();
        if (S.Dest == TRtfDest::Pict) {
            // The digits are kept as they come and decoded once, when the picture's group closes.
            FPictHex.append(P, Len);
            if (FPictHex.size() > 2 * MaxRtfPicture)
                Fail(QStringLiteral("a picture over %1 bytes").arg(MaxRtfPicture));
            return;
        }
        const auto &Table = CodePage();
        // The fast way for plain document text. It can't be used while fallback characters are
        // still to be dropped, since those are counted one by one in Char.
        if (S.Dest == TRtfDest::Text && FPendingSkip == 0) {
            if (S.Char.Hidden)
                return;
            StartRun(S);
            const qsizetype At = FRun.size();
            FRun.resize(At + Len);
            QChar *Out = FRun.data() + At;
            // The cast matters where char is signed: a byte from 0x80 up would otherwise give a
            // negative index.
            for (qsizetype I = 0; I < Len; ++I)
                Out[I] = Table[size_t(quint8(P[I]))];
            return;
        }
        for (qsizetype I = 0; I < Len; ++I)
            Char(Table[size_t(quint8(P[I]))], true);
    }

    // Text in another look than the run so far starts a new run.
    void StartRun(const TRtfState &S) {
        if (!FRun.isEmpty() && (!(FRunChar == S.Char) || FRunLink != S.Link))
            Flush();
        // An empty run takes the look of the text about to be added. This covers the first text
        // after any flush.
        if (FRun.isEmpty()) {
            FRunChar = S.Char;
            FRunLink = S.Link;
        }
    }

    void Char(QChar C, bool Skippable = false) {
        if (Skippable && FPendingSkip > 0) {
            --FPendingSkip;
            return;
        }
        TRtfState &S = FStack.back();
        switch (S.Dest) {
        case TRtfDest::Text:
            if (S.Char.Hidden)
                return;
            StartRun(S);
            FRun.append(C);
            return;
        case TRtfDest::FontTable:
        case TRtfDest::StyleSheet:
            if (C == u';')
                EndEntry();
            else if (FEntryName.size() < 256)
                FEntryName.append(C);
            return;
        case TRtfDest::ColorTable:
            if (C == u';') {
                if (FColors.size() >= MaxTableEntries)
                    Fail(QStringLiteral("more than %1 colours").arg(MaxTableEntries));
                // An entry without any component becomes an invalid colour, meaning automatic. A
                // table that starts with a bare ";" thus has such an entry at index 0.
                FColors.append(FColorPending ? FColorValue : QColor());
                FColorPending = false;
            }
            return;
        case TRtfDest::FieldInst:
            if (!FFields.empty() && FFields.back().Inst.size() < 4096)
                FFields.back().Inst.append(C);
            return;
        default:
            return;
        }
    }

    // Runs at the ";" that ends a font or style entry. A number met again replaces the earlier
    // name, and style entries that are neither \s nor \cs are dropped.
    void EndEntry() {
        if (FStack.back().Dest == TRtfDest::FontTable) {
            if (FFonts.size() >= MaxTableEntries)
                Fail(QStringLiteral("more than %1 fonts").arg(MaxTableEntries));
            FFonts.insert(FEntryNo, FEntryName.trimmed());
        } else if (FEntryIsChar || FEntryIsPara) {
            if (FCharNames.size() + FParaNames.size() >= MaxTableEntries)
                Fail(QStringLiteral("more than %1 styles").arg(MaxTableEntries));
            (FEntryIsChar ? FCharNames : FParaNames).insert(FEntryNo, FEntryName.trimmed());
        }
        // Without this reset, an entry that has no style word would be filed as the kind of the
        // one before it.
        FEntryName.clear();
        FEntryIsChar = FEntryIsPara = false;
        FEntryNo = 0;
    }

    // The order matters: the run and the picture are placed using the state of the closing group,
    // so both have to be dealt with before the pop. With nothing open the call only flushes.
    void EndGroup() {
        Flush();
        if (FStack.empty())
            return;
        const int Depth = int(FStack.size());
        if (FStack.back().Dest == TRtfDest::Pict && Depth == FPictDepth)
            Picture();
        if (!FFields.empty() && FFields.back().Depth == Depth)
            FFields.pop_back();
        FStack.pop_back();
        FPendingSkip = 0;
    }

    // Text styles and formats for a run, cached: most runs repeat a few looks.
    int TextStyleFor(const TRtfCharState &C, const QString &Link) {
        // The key is the look plus whether there is a link at all. The address is no part of it,
        // because the style only records the Jump flag and Flush adds the address itself.
        for (size_t I = 0; I < FTextCache.size(); ++I)
            if (FTextCache[I].first == C && FTextCacheLink[I] == !Link.isEmpty())
                return FTextCache[I].second;
        TFontInfo F;
        F.StyleName = C.CharStyle >= 0 ? FCharNames.value(C.CharStyle) : QString();
        // Falls back in steps: the run's font, the document's default font, then the font of the
        // first text style, which therefore has to exist.
        F.FontName = FFonts.value(C.Font >= 0 ? C.Font : FDefaultFont,
                                  FFonts.value(FDefaultFont, FStyle.TextStyles[0].FontName));
        F.Size = C.Size2 / 2.0;
        const QColor Color = C.Color > 0 && C.Color < FColors.size() ? FColors[C.Color] : QColor();
        F.Color = Color.isValid() ? Color : QColor(Qt::black);
        // Index 0 and numbers beyond the table leave the background unset.
        if (C.Back > 0 && C.Back < FColors.size())
            F.BackColor = FColors[C.Back];
        F.Bold = C.Bold;
        F.Italic = C.Italic;
        F.Underline = C.Underline;
        F.StrikeOut = C.Strike;
        F.AllCaps = C.Caps;
        F.Protection = C.Protect ? rvprModifyProtect : 0;
        F.Jump = !Link.isEmpty();
        const int No = FStyle.FindOrAddTextStyle(F);
        FTextCache.emplace_back(C, No);
        FTextCacheLink.push_back(!Link.isEmpty());
        return No;
    }

    const QTextCharFormat &CharFormat(int StyleNo) {
        // Formats are made when a style is first used and kept by style number. The returned
        // reference holds until a later call makes this vector grow.
        if (size_t(StyleNo) >= FFormats.size())
            FFormats.resize(size_t(StyleNo) + 1);
        auto &F = FFormats[size_t(StyleNo)];
        if (!F)
            F = FStyle.CharFormat(StyleNo);
        return *F;
    }

    // Gives the current paragraph the format of P, unless it already has it: a new paragraph
    // takes its predecessor's format, and most paragraphs repeat a few looks.
    void SetBlockFormat(const TRtfParaState &P) {
        if (FCheck)
            return;
        size_t Entry = 0;
        // A linear search is enough for the few looks a text has. FParaCache and FBlockFormats
        // grow together, so one index serves both.
        while (Entry < FParaCache.size() && !(FParaCache[Entry].first == P))
            ++Entry;
        if (Entry == FParaCache.size()) {
            FParaCache.emplace_back(P, ParaStyleFor(P));
            FBlockFormats.emplace_back();
        }
        const bool Break = P.PageBreak || FPageBreak;
        // One number for the look and the page break: entry 3 gives 6 without a break and 7 with
        // one. EndParagraph can thus ask again at little cost when nothing has changed since the
        // paragraph began.
        const int Key = int(Entry) * 2 + int(Break);
        if (Key == FBlockKey)
            return;
        auto &F = FBlockFormats[Entry][Break];
        if (!F) {
            F = FStyle.BlockFormat(FParaCache[Entry].second);
            if (Break)
                F->setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            SetHorizontalLine(*F, P.Rule);
        }
        FCur.setBlockFormat(*F);
        FBlockKey = Key;
        // A block carries its list membership in its block format, so the list is settled after
        // the format has been set.
        SetList(P);
    }

    // Puts the current paragraph in the list P names, or out of any: a new paragraph starts
    // in its predecessor's list. Paragraphs of one list-table entry form one list; old-style
    // numbered paragraphs one list per unbroken run.
    void SetList(const TRtfParaState &P) {
        // Kind uses the values of FListKinds: 0 no list, 1 bullets, 2 numbers. A \ls number wins
        // over old-style list words, and one missing from the tables counts as a numbered list.
        int Kind = 0, Level = 1;
        qint64 Key = 0;
        if (P.Ls > 0) {
            const int ListId = FOverrides.value(P.Ls, -1);
            Kind = FListKinds.value(ListId, 2);
            Level = P.Ilvl + 1;
            Key = P.Ls;
        } else if (P.Pn) {
            // A new run number starts at the first old-style paragraph after one without such
            // words, so numbering begins afresh after an interruption.
            if (!FOldListOpen)
                ++FOldListRun;
            FOldListOpen = true;
            Kind = P.Pn;
            // Negative, to keep clear of the positive \ls keys. Run 3 gives -6 for numbers and -7
            // for bullets, so the two kinds never share a list.
            Key = -qint64(FOldListRun) * 2 - (Kind == 1);
        }
        if (!P.Pn)
            FOldListOpen = false;
        const QTextBlock Block = FCur.block();
        QTextList *Have = Block.textList();
        QTextList *Want = nullptr;
        // Level is at most 9 and fits below 16, so list and level can't run into each other: \ls2
        // at level 1 gives 33.
        const qint64 FullKey = Key * 16 + Level;
        if (Kind) {
            auto It = FLists.find(FullKey);
            if (It != FLists.end())
                Want = It->second;
        }
        // Both being null settles it only if no list is wanted. If one is wanted but not made yet,
        // the code has to go on and create it.
        if (Have == Want && (Want || !Kind))
            return;
        if (Have)
            Have->remove(Block);
        if (!Kind)
            return;
        // The first paragraph of a key creates the list and is in it from the start; later ones
        // join it.
        if (Want)
            Want->add(Block);
        else
            FLists[FullKey] = FCur.createList(ListFormat(Kind == 1, Level));
    }

    // Turns twips into points by dividing by 20, so \li720 becomes 36. Line spacing goes from
    // 240ths of a line to per cent: \sl360\slmult1 gives 360 / 2.4 = 150, kept between 50 and 500.
    int ParaStyleFor(const TRtfParaState &P) {
        TParaInfo I;
        I.StyleName = P.Style >= 0 ? FParaNames.value(P.Style) : QString();
        // The order has to match the codes in TRtfParaState::Align.
        static const TRVAlignment Aligns[] = {TRVAlignment::rvaLeft, TRVAlignment::rvaRight,
                                              TRVAlignment::rvaCenter,
                                              TRVAlignment::rvaJustify};
        I.Alignment = Aligns[P.Align & 3];
        I.LeftIndent = P.Li / 20.0;
        I.RightIndent = P.Ri / 20.0;
        I.FirstIndent = P.Fi / 20.0;
        I.SpaceBefore = P.Sb / 20.0;
        I.SpaceAfter = P.Sa / 20.0;
        for (int T : P.Tabs)
            I.Tabs.append(T / 20.0);
        // Multiples of a line; an exact or least height has no like here.
        if (P.SlMult && P.Sl > 0)
            I.LineSpacing = std::clamp(std::round(P.Sl / 2.4), 50.0, 500.0);
        if (P.Cbpat > 0 && P.Cbpat < FColors.size() && FColors[P.Cbpat].isValid())
            I.BackColor = FColors[P.Cbpat];
        return FStyle.FindOrAddParaStyle(I);
    }

    // One open table and the cell being filled. The end of a cell or row only sets a flag, and the
    // move is made when more content arrives. The last cell of a row therefore adds no empty
    // column, and the last row no empty row.
    struct TRtfLevel {
        QTextTable *Table;
        int Row = 0, Col = 0;
        bool PendingRow = false, PendingCell = false;
    };

    // Every jump of the cursor goes through here, because it voids what is known of the current
    // paragraph. FFresh says that the paragraph has had no content or format yet, FFromPar that a
    // paragraph end made it and not a move into or out of a table.
    void MoveTo(QTextCursor C, bool FromPar = false) {
        FCur = C;
        FBlockKey = -1;
        FFresh = true;
        FFromPar = FromPar;
    }

    void CloseTable() {
        QTextTable *T = FTables.back().Table;
        // Rows are added in batches, so some may be left over. With Row at 2 in a table of 4 rows,
        // 3 are in use and the last is removed.
        const int Used = FTables.back().Row + 1;
        if (T->rows() > Used)
            T->removeRows(Used, T->rows() - Used);
        FTables.pop_back();
        QTextCursor After(&FDoc);
        // One past the table's last position is the start of the block behind it, where the text
        // goes on.
        After.setPosition(T->lastPosition() + 1);
        MoveTo(After);
    }

    // Puts the cursor where content of the paragraph P goes: the table level it asks for,
    // the next cell or row, and applies its format to a paragraph just begun.
    void Enter() {
        const TRtfParaState &P = FStack.back().Para;
        // 0 outside tables. \intbl alone gives 1, and \itap2 gives 2.
        const int Level = P.InTable ? std::max(1, P.Itap) : 0;
        if (Level > MaxTableDepth)
            Fail(QStringLiteral("tables nested deeper than %1").arg(MaxTableDepth));
        // Deeper tables close before new ones open, so FTables ends up holding exactly Level
        // entries.
        while (int(FTables.size()) > Level)
            CloseTable();
        while (int(FTables.size()) < Level) {
            // A paragraph just ended before a table is the table's own leading paragraph.
            if (FFresh && FFromPar && !FCheck && FCur.block().length() == 1) {
                FCur.deletePreviousChar();
                FBlockKey = -1;
                FFresh = false;
            }
            // The empty paragraph left in front of the table gets plain defaults, not the format
            // meant for the first cell.
            if (FFresh)
                SetBlockFormat(TRtfParaState());
            FFresh = false;
            QTextTableFormat TF;
            TF.setBorder(1);
            TF.setCellPadding(2);
            TF.setCellSpacing(0);
            // Starts with a single cell and grows as cells and rows arrive, since the reader does
            // not use the row definitions.
            QTextTable *T = FCur.insertTable(1, 1, TF);
            ++FCellCount;
            FTables.push_back({T});
            MoveTo(T->cellAt(0, 0).firstCursorPosition());
        }
        if (!FTables.empty()) {
            TRtfLevel &L = FTables.back();
            if (L.PendingRow) {
                L.PendingRow = L.PendingCell = false;
                ++L.Row;
                L.Col = 0;
                // The new row is counted before it is built, so a text over the cap fails without
                // making the table larger.
                Cells(L.Table->columns());
                // Rows come in doubling batches: every change of a table's shape costs a
                // walk of all its cells. The rows left over go when the table closes.
                if (L.Row >= L.Table->rows())
                    L.Table->appendRows(std::min(L.Table->rows(), 4096));
                MoveTo(L.Table->cellAt(L.Row, 0).firstCursorPosition());
            } else if (L.PendingCell) {
                L.PendingCell = false;
                ++L.Col;
                // This row is wider than those before it. The whole table gets another column, and
                // shorter rows are left with empty cells at their end.
                if (L.Col >= L.Table->columns()) {
                    if (L.Col >= MaxColumns)
                        Fail(QStringLiteral("more than %1 cells in a row").arg(MaxColumns));
                    // A new column costs one cell in each row used so far.
                    Cells(L.Row + 1);
                    L.Table->appendColumns(1);
                }
                MoveTo(L.Table->cellAt(L.Row, L.Col).firstCursorPosition());
            }
        }
        if (FFresh) {
            SetBlockFormat(P);
            FFresh = false;
        }
    }

    void Cells(int More) {
        FCellCount += More;
        if (FCellCount > MaxRtfCells)
            Fail(QStringLiteral("more than %1 table cells").arg(MaxRtfCells));
    }

    void Flush() {
        if (FRun.isEmpty())
            return;
        // Has to come first: it may open, close or move within tables, and so decides where the
        // text lands. The checking pass needs it too, to meet the table caps.
        Enter();
        if (FCheck) {
            FRun.truncate(0); // keeps its buffer for the next run
            return;
        }
        const int No = TextStyleFor(FRunChar, FRunLink);
        if (FRunLink.isEmpty()) {
            FCur.insertText(FRun, CharFormat(No));
        } else {
            // A copy, so that the address does not get into the cached format shared by other
            // links of the same look.
            QTextCharFormat F = CharFormat(No);
            F.setAnchor(true);
            F.setAnchorHref(FRunLink);
            FCur.insertText(FRun, F);
        }
        FRun.truncate(0); // keeps its buffer for the next run
    }

    // Paragraph words may also follow the text, and those in force at the end of the paragraph
    // count. The format is therefore set once more here. The page break is then used up, so it
    // does not pass to the next paragraph.
    void EndParagraph() {
        SetBlockFormat(FStack.back().Para);
        FPageBreak = false;
    }

    void Paragraph() {
        Enter();
        EndParagraph();
        if (!FCheck)
            FCur.insertBlock();
        // Marks the new paragraph as fresh and as made by a paragraph end; Enter and Finish use
        // that to remove it if it stays empty.
        MoveTo(FCur, true);
    }

    // A page break is kept as a property of the paragraph behind it. A paragraph with content is
    // ended first, and the break waits in FPageBreak for the next one.
    void Page() {
        if (!FFresh)
            Paragraph();
        FPageBreak = true;
    }

    void Cell() {
        TRtfParaState &P = FStack.back().Para;
        if (!P.InTable) { // a cell end outside a table: read as a paragraph end
            Paragraph();
            return;
        }
        // Needed for an empty cell as well: it carries out the pending move, so two \cell words in
        // a row really fill two cells. It also makes sure that FTables is not empty below.
        Enter();
        EndParagraph();
        FTables.back().PendingCell = true;
    }

    void Row(bool Nested) {
        if (FTables.empty())
            return;
        // A \row ends a row of the outermost table, so tables still open inside its cells are
        // finished first. \nestrow ends one of the innermost table.
        if (!Nested)
            while (FTables.size() > 1)
                CloseTable();
        FTables.back().PendingRow = true;
        // The step to the next cell is dropped, as the next content starts a new row at column 0.
        FTables.back().PendingCell = false;
    }

    void Picture() {
        if (FPictKind == TPictKind::None)
            return;
        // Raw bytes from \bin win over hex digits. No data, or a format other than PNG and JPEG,
        // gives no picture.
        QByteArray Data = FPictData.isEmpty() ? QByteArray::fromHex(FPictHex) : FPictData;
        if (Data.isEmpty())
            return;
        FStack.back().Dest = TRtfDest::Text;
        Enter();
        if (FCheck)
            return;
        // Twips to points: \picwgoal1440 is 72. If either side is missing or not positive, an
        // unset size is passed on.
        const QSizeF Size = FPictW > 0 && FPictH > 0 ? QSizeF(FPictW / 20.0, FPictH / 20.0)
                                                     : QSizeF();
        InsertPicture(FCur, Data, Size);
    }

    // Places what is left when the text ends, which also covers a text that breaks off before its
    // closing braces.
    void Finish() {
        Flush();
        if (FStack.empty())
            FStack.push_back(TRtfState());
        while (!FTables.empty())
            CloseTable();
        // Texts usually end with \par, which leaves an empty paragraph at the end. It goes only if
        // a paragraph end made it and it is not the document's single block.
        if (FFresh && FFromPar && !FCheck && FCur.block().length() == 1 &&
            FDoc.blockCount() > 1)
            FCur.deletePreviousChar();
    }

    // A reference, not a copy. The bytes must outlive the reader.
    const QByteArray &D;
    QTextDocument &FDoc;
    TRVStyle &FStyle;
    QTextCursor FCur;
    const bool FCheck;
    bool FFresh = true, FFromPar = false, FPageBreak = false;
    // back() is the innermost open group. The size is the nesting depth that pictures and fields
    // are matched by.
    std::vector<TRtfState> FStack;
    bool FIgnorable = false;
    int FPendingSkip = 0;
    QString FRun;
    TRtfCharState FRunChar;
    QString FRunLink;
    QHash<int, QString> FFonts, FCharNames, FParaNames;
    int FDefaultFont = 0;
    QList<QColor> FColors;
    QColor FColorValue;
    bool FColorPending = false;
    int FEntryNo = 0;
    bool FEntryIsChar = false, FEntryIsPara = false;
    QString FEntryName;
    struct TRtfField {
        int Depth;
        QString Inst;
    };
    std::vector<TRtfField> FFields;
    TPictKind FPictKind = TPictKind::None;
    QByteArray FPictHex, FPictData;
    int FPictW = 0, FPictH = 0, FPictDepth = 0;
    std::vector<TRtfLevel> FTables;
    int FCellCount = 0;
    std::vector<std::pair<TRtfCharState, int>> FTextCache;
    // Goes with FTextCache, entry by entry.
    std::vector<bool> FTextCacheLink;
    std::vector<std::pair<TRtfParaState, int>> FParaCache;
    std::vector<std::array<std::optional<QTextBlockFormat>, 2>> FBlockFormats; // by page break
    int FBlockKey = -1; // the format the current paragraph was given, -1: not known
    QHash<int, int> FListKinds; // list id -> 0 no marker, 1 bullets, 2 numbers
    QHash<int, int> FOverrides; // \ls number -> list id
    int FListLevels = 0, FListNfc = 0, FOverrideList = -1;
    int FOldListRun = 0;
    bool FOldListOpen = false;
    // Keyed by list and level as SetList computes it.
    std::map<qint64, QTextList *> FLists;
    std::vector<std::optional<QTextCharFormat>> FFormats;
};

// -- writer

class TRtfWriter : public TRVFrameVisitor {
public:
    TRtfWriter(const QTextDocument &Doc, const TRVStyle &Style) : FDoc(Doc), FStyle(Style) {}

    // The order is fixed by what depends on what. Style fonts and colours are numbered first, as
    // the body refers to them. The body is then written and set aside, and the header goes in
    // front of it with the list tables that the body turned out to need.
    QByteArray Run() {
        for (const TFontInfo &F : FStyle.TextStyles) {
            if (!FFontNames.contains(F.FontName))
                FFontNames.append(F.FontName);
            ColorIndex(F.Color);
            if (F.BackColor.isValid())
                ColorIndex(F.BackColor);
        }
        for (const TParaInfo &P : FStyle.ParaStyles)
            if (P.BackColor.isValid())
                ColorIndex(P.BackColor);
        QByteArray Body;
        std::swap(Body, FOut);
        // The entry for text outside tables, so FLevels.back() is valid from the first paragraph
        // on.
        FLevels.push_back({});
        VisitFrame(FDoc.rootFrame(), *this);
        FlushPending();
        std::swap(Body, FOut);
        FOut += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype I = 0; I < FFontNames.size(); ++I) {
            FOut += "{\\f" + QByteArray::number(I) + "\\fnil\\fcharset0 ";
            Text(FFontNames[I]);
            FOut += ";}";
        }
        // The bare ";" takes index 0 for the automatic colour. That is why ColorIndex counts from
        // 1.
        FOut += "}\n{\\colortbl;";
        for (const QColor &C : FColorList)
            FOut += "\\red" + QByteArray::number(C.red()) + "\\green" +
                    QByteArray::number(C.green()) + "\\blue" + QByteArray::number(C.blue()) + ";";
        FOut += "}\n{\\stylesheet";
        for (size_t I = 0; I < FStyle.ParaStyles.size(); ++I) {
            FOut += "{\\s" + QByteArray::number(qsizetype(I));
            ParaProps(FStyle.ParaStyles[I]);
            FOut += " ";
            Text(FStyle.ParaStyles[I].StyleName);
            FOut += ";}";
        }
        for (size_t I = 0; I < FStyle.TextStyles.size(); ++I) {
            // Character styles are numbered behind the paragraph styles, so no number is used
            // twice in the style sheet.
            FOut += "{\\*\\cs" + QByteArray::number(CharStyleNo(int(I))) + " \\additive";
            CharProps(FStyle.TextStyles[I]);
            FOut += " ";
            Text(FStyle.TextStyles[I].StyleName);
            FOut += ";}";
        }
        FOut += "}\n";
        // Only now are all lists known, since they get their numbers as the body is written.
        ListTables();
        FOut += Body;
        FOut += "}\n";
        return FOut;
    }

    // Each paragraph starts from \pard and states all its properties, not just the style number,
    // because \pard drops those of the paragraph before.
    void Paragraph(const QTextBlock &Block) override {
        FlushPending();
        const TLevelState &L = FLevels.back();
        const QTextBlockFormat BF = Block.blockFormat();
        // A number outside the table is brought to the nearest style. There has to be at least one
        // paragraph style.
        const int ParaNo = std::clamp(ParaStyleNo(BF), 0, int(FStyle.ParaStyles.size()) - 1);
        FOut += "\\pard\\s" + QByteArray::number(ParaNo);
        ParaProps(FStyle.ParaStyle(ParaNo));
        if (BF.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            FOut += "\\pagebb";
        if (IsHorizontalLine(BF))
            FOut += "\\brdrb\\brdrs\\brdrw10\\brsp20";
        if (L.Depth > 0)
            FOut += "\\intbl\\itap" + QByteArray::number(L.Depth);
        const QTextList *List = Block.textList();
        if (List)
            FOut += "\\ls" + QByteArray::number(ListNo(List)) + "\\ilvl0";
        FOut += " ";
        if (List) { // for readers without lists
            FOut += "{\\listtext ";
            Text(ListMarker(Block));
            FOut += "\\tab}";
        }
        for (auto It = Block.begin(); !It.atEnd(); ++It)
            Fragment(It.fragment());
        // The terminator waits: the last paragraph of a cell ends the cell instead.
        FPending = L.Depth == 0 ? "\\par\n" : "\\par ";
    }

    // Writes the cells row by row. The paragraph waiting in front of the table has to be ended
    // first, or its terminator would land inside the first cell.
    void Table(QTextTable &T) override {
        FlushPending();
        const int Depth = FLevels.back().Depth + 1;
        QByteArray RowDef = "\\trowd\\trgaph108";
        // The columns share 9000 twips evenly, and \cellx gives right edges: three columns end at
        // 3000, 6000 and 9000.
        const int Width = 9000 / std::max(1, T.columns());
        for (int C = 0; C < T.columns(); ++C)
            RowDef += "\\cellx" + QByteArray::number((C + 1) * Width);
        const QByteArray CellEnd = Depth == 1 ? "\\cell " : "\\nestcell ";
        for (int R = 0; R < T.rows(); ++R) {
            // The outer table's row is defined before its cells. A nested row's definition follows
            // its cells, together with \nestrow.
            if (Depth == 1)
                FOut += RowDef + "\n";
            for (int C = 0; C < T.columns(); ++C) {
                const QTextTableCell Cell = T.cellAt(R, C);
                FLevels.push_back({Depth});
                // For a place covered by a merged cell, cellAt returns that cell with its own row
                // and column. Content is thus written once, at the cell's top left place.
                if (Cell.row() == R && Cell.column() == C) {
                    VisitCell(T, R, C, *this);
                    // The cell end takes the place of the last paragraph's \par; writing both
                    // would add an empty paragraph to the cell.
                    FPending.clear();
                } else { // a covered cell stays, empty: RTF readers count cells
                    FOut += "\\pard\\intbl\\itap" + QByteArray::number(Depth) + " ";
                }
                FLevels.pop_back();
                FOut += CellEnd;
            }
            // The {\nonesttables\par} part is meant for readers without nested tables. The reader
            // above skips it.
            if (Depth == 1)
                FOut += "\\row\n";
            else
                FOut += "{\\*\\nesttableprops" + RowDef + "\\nestrow}{\\nonesttables\\par}\n";
        }
    }

private:
    struct TLevelState {
        int Depth = 0;
    };

    void FlushPending() {
        FOut += FPending;
        FPending.clear();
    }

    // Lists are numbered from 1 in the order they first appear.
    int ListNo(const QTextList *List) {
        const qsizetype I = FLists.indexOf(List);
        if (I >= 0)
            return int(I) + 1;
        FLists.append(List);
        return int(FLists.size());
    }

    // One simple list per list of the document, and its override of the same number.
    void ListTables() {
        if (FLists.isEmpty())
            return;
        FOut += "{\\*\\listtable";
        for (qsizetype I = 0; I < FLists.size(); ++I) {
            const QByteArray No = QByteArray::number(I + 1);
            // 23 stands for a bullet and 0 for plain numbers, in line with how the reader sorts
            // \levelnfc values.
            const bool Bullet = IsBulletList(FLists[I]->format());
            FOut += "{\\list\\listtemplateid" + No + "\\listsimple{\\listlevel";
            FOut += Bullet ? "\\levelnfc23\\levelnfcn23" : "\\levelnfc0\\levelnfcn0";
            FOut += "\\leveljc0\\levelfollow0\\levelstartat1";
            // \'01 and \'02 are the lengths of the marker text. In the numbered form \'00 is where
            // the number goes, and \levelnumbers gives its place, the first character.
            FOut += Bullet ? "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
                           : "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}";
            FOut += "\\fi-360\\li720}\\listid" + No + "}\n";
        }
        FOut += "}\n{\\*\\listoverridetable";
        for (qsizetype I = 0; I < FLists.size(); ++I) {
            const QByteArray No = QByteArray::number(I + 1);
            FOut += "{\\listoverride\\listid" + No + "\\listoverridecount0\\ls" + No + "}";
        }
        FOut += "}\n";
    }

    int CharStyleNo(int StyleNo) const { return int(FStyle.ParaStyles.size()) + StyleNo; }

    // Returns the colour's number in the table, adding it if it is new. Once the colour table has
    // been written nothing new may be added, which is why Run registers all style colours
    // beforehand.
    int ColorIndex(const QColor &C) {
        const qsizetype I = FColorList.indexOf(C);
        if (I >= 0)
            return int(I) + 1;
        FColorList.append(C);
        return int(FColorList.size());
    }

    // 20 twips make a point, so 36 points become 720. Fractions are rounded to the nearest twip.
    static QByteArray Twips(double Points) {
        return QByteArray::number(qint64(std::llround(Points * 20)));
    }

    // Zero values are left out since \pard and a new style entry start from zero.
    void ParaProps(const TParaInfo &P) {
        static const char *Aligns[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        FOut += Aligns[int(P.Alignment) & 3];
        if (P.LeftIndent)
            FOut += "\\li" + Twips(P.LeftIndent);
        if (P.RightIndent)
            FOut += "\\ri" + Twips(P.RightIndent);
        if (P.FirstIndent)
            FOut += "\\fi" + Twips(P.FirstIndent);
        if (P.SpaceBefore)
            FOut += "\\sb" + Twips(P.SpaceBefore);
        if (P.SpaceAfter)
            FOut += "\\sa" + Twips(P.SpaceAfter);
        for (double T : P.Tabs)
            FOut += "\\tx" + Twips(T);
        // The reverse of what the reader does: 150 per cent becomes 360 with \slmult1. Single
        // spacing needs no word.
        if (P.LineSpacing != 100)
            FOut += "\\sl" + QByteArray::number(qint64(std::llround(P.LineSpacing * 2.4))) +
                    "\\slmult1";
        if (P.BackColor.isValid())
            FOut += "\\cbpat" + QByteArray::number(ColorIndex(P.BackColor));
    }

    // Writes only the switches that are on. That works because each use sits in a group of its
    // own, so nothing is left on from earlier text.
    void CharProps(const TFontInfo &F) {
        FOut += "\\f" + QByteArray::number(FFontNames.indexOf(F.FontName));
        FOut += "\\fs" + QByteArray::number(qint64(std::llround(F.Size * 2)));
        FOut += "\\cf" + QByteArray::number(ColorIndex(F.Color));
        if (F.BackColor.isValid())
            FOut += "\\highlight" + QByteArray::number(ColorIndex(F.BackColor));
        if (F.Bold)
            FOut += "\\b";
        if (F.Italic)
            FOut += "\\i";
        if (F.Underline)
            FOut += "\\ul";
        if (F.StrikeOut)
            FOut += "\\strike";
        if (F.AllCaps)
            FOut += "\\caps";
        if (F.Protection & rvprModifyProtect)
            FOut += "\\protect";
    }

    // The braces confine the formatting to this piece of text.
    void Run(int StyleNo, const QString &S) {
        StyleNo = std::clamp(StyleNo, 0, int(FStyle.TextStyles.size()) - 1);
        FOut += "{\\cs" + QByteArray::number(CharStyleNo(StyleNo));
        CharProps(FStyle.TextStyle(StyleNo));
        FOut += " ";
        Text(S);
        FOut += "}";
    }

    // Writes one stretch of equal format as a picture, a token or text, the last with a hyperlink
    // field around it if it has an address.
    void Fragment(const QTextFragment &Frag) {
        const QTextCharFormat F = Frag.charFormat();
        if (IsPicture(F)) {
            const QByteArray Data = PictureData(FDoc, F);
            // The kind is told from the first bytes of the data. A picture that is neither PNG nor
            // JPEG is left out.
            const char *Kind = Data.startsWith("\x89PNG") ? "\\pngblip"
                               : Data.startsWith("\xff\xd8") ? "\\jpegblip"
                                                             : nullptr;
            if (!Kind)
                return;
            const QTextImageFormat IF = F.toImageFormat();
            // Each inline object is one character, and equal ones side by side share a fragment,
            // so the length is the number of copies.
            for (int I = 0; I < Frag.length(); ++I) {
                FOut += QByteArray("{\\pict") + Kind + "\\picwgoal" + Twips(IF.width()) +
                        "\\pichgoal" + Twips(IF.height()) + "\n";
                const QByteArray Hex = Data.toHex();
                // 128 digits, or 64 bytes, to a line. Readers pass over the line breaks.
                for (qsizetype P = 0; P < Hex.size(); P += 128)
                    FOut += Hex.mid(P, 128) + "\n";
                FOut += "}";
            }
            return;
        }
        if (IsToken(F)) {
            for (int I = 0; I < Frag.length(); ++I)
                Run(TextStyleNo(F), TokenText(F));
            return;
        }
        const QString Href = F.anchorHref();
        if (!Href.isEmpty()) {
            FOut += "{\\field{\\*\\fldinst HYPERLINK \"";
            // A quote would end the quoted address early, so it is written as %22.
            Text(QString(Href).replace(u'"', QLatin1String("%22")));
            FOut += "\"}{\\fldrslt ";
        }
        Run(TextStyleNo(F), Frag.text());
        if (!Href.isEmpty())
            FOut += "}}";
    }

    // Escapes text unit by unit, so that the output is plain ASCII.
    void Text(const QString &S) {
        for (qsizetype I = 0; I < S.size(); ++I) {
            const QChar C = S[I];
            const char16_t U = C.unicode();
            if (U == '\\' || U == '{' || U == '}') {
                FOut += '\\';
                FOut += char(U);
            } else if (U == '\t') {
                // The trailing space ends the word. Without it, letters that follow would be read
                // as part of its name.
                FOut += "\\tab ";
            } else if (U == QChar::LineSeparator) {
                FOut += "\\line ";
            } else if (U >= 0x20 && U < 0x80) {
                FOut += char(U);
            } else if (U < 0x20) {
                continue;
            } else {
                const QByteArray B = StringToWindows1252(QString(C), '\0');
                if (B.size() == 1 && B[0] != '\0' && U < 0x100) {
                    FOut += "\\'" + QByteArray::number(quint8(B[0]), 16).rightJustified(2, '0');
                } else {
                    // RTF wants a signed 16-bit number, so units from 0x8000 up come out negative:
                    // 0xD83D is written as -10179. A surrogate pair gives two such words.
                    FOut += "\\u" + QByteArray::number(qint16(U)) + "?";
                }
            }
        }
    }

    const QTextDocument &FDoc;
    const TRVStyle &FStyle;
    QByteArray FOut;
    QByteArray FPending;
    QStringList FFontNames;
    QList<QColor> FColorList;
    // A list's place here, counted from 1, is its \ls number in the body and its id in the list
    // table.
    QList<const QTextList *> FLists;
    std::vector<TLevelState> FLevels;
};

} // namespace

// Blanks, tabs and line breaks in front are allowed. Empty data gives false.
bool IsRTF(const QByteArray &Data) {
    qsizetype I = 0;
    while (I < Data.size() && (Data[I] == ' ' || Data[I] == '\r' || Data[I] == '\n' ||
                               Data[I] == '\t'))
        ++I;
    return Data.mid(I, 5) == "{\\rtf";
}

QByteArray SaveRTF(const QTextDocument &Doc, const TRVStyle &Style) {
    return TRtfWriter(Doc, Style).Run();
}

void LoadRTF(QTextDocument &Doc, TRVStyle &Style, const QByteArray &Data) {
    // A refused text must leave Doc as it was: a checking pass meets the caps first, then the
    // text is built straight into Doc (copying a built document costs more than the check).
    {
        // The check gets its own copy of the styles and its own document, so a throw here leaves
        // both of the caller's objects untouched.
        TRVStyle Scratch = Style;
        QTextDocument Work;
        Work.setUndoRedoEnabled(false);
        TRtfReader(Data, Work, Scratch, true).Run();
    }
    // Styles found while reading go into a copy, which replaces the caller's only after the whole
    // text has been read.
    TRVStyle NewStyle = Style;
    const bool Undo = Doc.isUndoRedoEnabled();
    Doc.setUndoRedoEnabled(false);
    Doc.clear();
    // Follows clear() and comes before the reader inserts anything, so the text goes into a
    // prepared document.
    PrepareDocument(Doc);
    TRtfReader(Data, Doc, NewStyle).Run();
    Doc.setUndoRedoEnabled(Undo);
    Style = NewStyle;
}

// One pass is enough, as the document is a local one and dropped on failure. Throws ERichTextError
// as LoadRTF does for text that is not RTF or is over a cap.
QString RTFToPlainText(const QByteArray &Data) {
    TRVStyle Style;
    QTextDocument Work;
    Work.setUndoRedoEnabled(false);
    TRtfReader Reader(Data, Work, Style);
    Reader.Run();
    return DocumentToPlainText(Work);
}
