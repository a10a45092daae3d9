/*
 * Builds, updates and searches a word index that maps each upper-cased word to the ascending row
 * numbers whose text holds it. TrbMake reads all rows through the text link and writes a new table
 * through the words link; TrbUpdate adds or removes one row's number; TrbSearch parses an
 * expression and combines the number lists as sets. They share the packed list format of
 * TrbLocationData, the splitting rules of rbSplitWords and the properties saved with the index. An
 * index has to be made before it is updated or searched, because both begin by reading those
 * properties.
 */
#include "rbWordIndex.h"

#include "RTL/Streams.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

KV_DEFINE_EXCEPTION(ErbError)

void RaiseRubiconError(int Code, const QString &Detail) {
    // The code goes into the text and also into the help context, so a handler can tell the cases
    // apart without parsing the message.
    ErbError E(QStringLiteral("Word index error %1: %2").arg(Code).arg(Detail));
    E.SetHelpContext(Code);
    throw E;
}

QString rbPropertiesWord() {
    // rbSplitWords ends a word at 0x7F, so no word taken from text can equal this one. CollectScan
    // relies on that to skip the properties entry.
    const QChar Del(0x7F);
    return QString(2, Del) + QStringLiteral("Properties") + QString(2, Del);
}

// -- location data -----------------------------------------------------------------------------

namespace {

void PutVarUInt(QByteArray &Out, quint32 Value) {
    // Seven bits go out per byte, lowest first, and the high bit says that more follow. 300
    // becomes AC 02: the low seven bits are 2C, plus the 80 flag, and 300 >> 7 is 2.
    while (Value >= 0x80) {
        Out.append(char((Value & 0x7F) | 0x80));
        Value >>= 7;
    }
    Out.append(char(Value));
}

bool GetVarUInt(const QByteArray &In, qsizetype &Pos, quint32 &Value) {
    Value = 0;
    // Five bytes at most, with shifts 0 to 28. Pos moves past the bytes read even when the result
    // is false.
    for (int Shift = 0; Shift < 35; Shift += 7) {
        if (Pos >= In.size())
            return false;
        const quint8 B = quint8(In[Pos++]);
        Value |= quint32(B & 0x7F) << Shift;
        // A fifth byte has room for only four bits of a 32-bit value, so 0x10 or more there would
        // overflow and is refused.
        if (!(B & 0x80))
            return Shift < 28 || B < 0x10;
    }
    return false;
}

// Four bytes, lowest first, whatever the byte order of the machine; Decode puts them together the
// same way.
void PutCount(QByteArray &Out, qint32 Count) {
    for (int I = 0; I < 4; ++I)
        Out.append(char((quint32(Count) >> (8 * I)) & 0xFF));
}

} // namespace

// Stores the count, then the first location, then the distance from each location to the next. The
// list must be strictly ascending, since Decode refuses a distance of 0. {5, 7, 300} gives 03 00
// 00 00, then 0A for 5, 02 for the step to 7, and A5 02 for the step of 293.
QByteArray TrbLocationData::Encode(const std::vector<qint32> &Locations) {
    QByteArray Out;
    Out.reserve(qsizetype(HeaderSize + Locations.size() * 2));
    PutCount(Out, qint32(Locations.size()));
    qint32 Previous = 0;
    for (size_t I = 0; I < Locations.size(); ++I) {
        if (I == 0) {
            const qint32 V = Locations[0];
            // The sign moves to the lowest bit so that small negative numbers stay short: 5
            // becomes 10 and -3 becomes 5.
            PutVarUInt(Out, (quint32(V) << 1) ^ quint32(V >> 31));
        } else {
            // Widened to 64 bits because the distance between a negative and a large positive
            // location may not fit in 32 signed bits.
            PutVarUInt(Out, quint32(qint64(Locations[I]) - Previous));
        }
        Previous = Locations[I];
    }
    return Out;
}

// Reverses Encode and raises rbeBadLocationData on damaged input, so callers get an ascending list
// without duplicates or an exception. Bytes after the last counted location are not looked at.
std::vector<qint32> TrbLocationData::Decode(const QByteArray &Data) {
    if (Data.size() < HeaderSize)
        RaiseRubiconError(rbeBadLocationData, QStringLiteral("the location data is too short"));
    quint32 Count = 0;
    for (int I = 0; I < 4; ++I)
        Count |= quint32(quint8(Data[I])) << (8 * I);
    // Every location takes a byte at least.
    if (Count > quint32(Data.size() - HeaderSize))
        RaiseRubiconError(rbeBadLocationData, QStringLiteral("the location count is too large"));
    std::vector<qint32> Out;
    Out.reserve(Count);
    qsizetype Pos = HeaderSize;
    qint64 Previous = 0;
    for (quint32 I = 0; I < Count; ++I) {
        quint32 V = 0;
        if (!GetVarUInt(Data, Pos, V))
            RaiseRubiconError(rbeBadLocationData, QStringLiteral("the location data is damaged"));
        qint64 Location;
        if (I == 0) {
            // Undoes the sign folding: 5 gives 2 xor all ones, which is -3, and 10 gives 5 xor 0,
            // which is 5.
            Location = qint32((V >> 1) ^ (~(V & 1) + 1));
        } else {
            if (V == 0)
                RaiseRubiconError(rbeBadLocationData,
                                  QStringLiteral("the locations are not ascending"));
            // Added up in 64 bits, so passing the 32-bit limit is noticed below instead of
            // wrapping round.
            Location = Previous + V;
            if (Location > std::numeric_limits<qint32>::max())
                RaiseRubiconError(rbeBadLocationData, QStringLiteral("a location is too large"));
        }
        Out.push_back(qint32(Location));
        Previous = Location;
    }
    return Out;
}

// Body has to be in the coded form already; it is appended as it stands and not compared with
// Count.
QByteArray TrbLocationData::WithHeader(qint32 Count, const QByteArray &Body) {
    QByteArray Out;
    Out.reserve(HeaderSize + Body.size());
    PutCount(Out, Count);
    Out.append(Body);
    return Out;
}

// -- words -------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TrbAccept, TComponent)

TrbAccept::TrbAccept(TComponent *AOwner)
    : TComponent(AOwner) {}

TrbAccept::~TrbAccept() = default;

bool TrbAccept::Accepts(const QString &Word) const {
    // With the filter off every word passes. With it on, each character must be in one of the two
    // sets; rbSplitWords passes words in upper case, so the sets are compared with capitals.
    if (!FAccept)
        return true;
    for (const QChar C : Word)
        if (!FAlpha.contains(C) && !FNumeric.contains(C))
            return false;
    return true;
}

// Reduces a word to its first letter and the later non-vowels, so that similar spellings share a
// key. With A, E, I, O and U as vowels, LETTER gives LTR. The first letter stays even when it is a
// vowel.
QString TrbAccept::LikeKey(const QString &Word) const {
    if (Word.isEmpty())
        return QString();
    QString Key(Word[0]);
    for (qsizetype I = 1; I < Word.size(); ++I) {
        const QChar C = Word[I];
        // Compared with the last character kept, not the last one read, so equal consonants with
        // just vowels between them also collapse: BANANA gives BN.
        if (FVowels.contains(C) || C == Key.back())
            continue;
        Key.append(C);
    }
    return Key;
}

QString rbDefaultWordDelimiters() {
    return QStringLiteral("<<< ,.;:?![]{}()<>/+-*=\\|_&#%$@^^~\"'");
}

// Returns the words in text order with repeats kept, which Near needs for counting positions.
// Callers that want each word once remove the repeats themselves.
QStringList rbSplitWords(const QString &Text, const QString &Delimiters, int MinWordLength,
                         const TrbAccept *Accept) {
    QStringList Words;
    QString Word;
    auto Flush = [&] {
        // The lower bound of 1 keeps the empty runs between neighbouring delimiters out, even when
        // MinWordLength is 0: "a,,b" gives A and B.
        if (Word.size() >= std::max(1, MinWordLength)) {
            const QString Upper = Word.toUpper();
            if (!Accept || Accept->Accepts(Upper))
                Words.append(Upper);
        }
        Word.clear();
    };
    for (const QChar C : Text) {
        // Control characters and 0x7F separate words whatever the delimiter list says.
        if (C.unicode() < 0x20 || C.unicode() == 0x7F || Delimiters.contains(C))
            Flush();
        else
            Word.append(C);
    }
    // The last word has no delimiter after it, so it is flushed here.
    Flush();
    return Words;
}

// -- properties --------------------------------------------------------------------------------

QByteArray TrbIndexProperties::Save() const {
    // One Name=Value line for each property, in UTF-8. Load finds lines by name, so their order
    // does not matter to it.
    QStringList Lines;
    Lines << QStringLiteral("Version=1") << QStringLiteral("MinWordLength=%1").arg(MinWordLength)
          << QStringLiteral("WordDelimiters=") + WordDelimiters
          << QStringLiteral("SegmentSize=%1").arg(SegmentSize)
          << QStringLiteral("FirstSegment=%1").arg(FirstSegment)
          << QStringLiteral("Lowest=%1").arg(Lowest) << QStringLiteral("Highest=%1").arg(Highest)
          << QStringLiteral("Words=%1").arg(Words);
    return Lines.join(QLatin1Char('\n')).toUtf8();
}

TrbIndexProperties TrbIndexProperties::Load(const QByteArray &Data) {
    TrbIndexProperties P;
    for (const QString &Line : QString::fromUtf8(Data).split(QLatin1Char('\n'))) {
        // The first equals sign ends the name, so a delimiter list that itself contains one comes
        // back whole. Lines without a name are skipped, unknown names are ignored, and properties
        // that are absent keep their defaults.
        const qsizetype Eq = Line.indexOf(QLatin1Char('='));
        if (Eq <= 0)
            continue;
        const QString Name = Line.left(Eq);
        const QString Value = Line.mid(Eq + 1);
        if (Name == QLatin1String("MinWordLength"))
            P.MinWordLength = Value.toInt();
        else if (Name == QLatin1String("WordDelimiters"))
            P.WordDelimiters = Value;
        else if (Name == QLatin1String("SegmentSize"))
            P.SegmentSize = Value.toInt();
        else if (Name == QLatin1String("FirstSegment"))
            P.FirstSegment = Value.toInt();
        else if (Name == QLatin1String("Lowest"))
            P.Lowest = Value.toLongLong();
        else if (Name == QLatin1String("Highest"))
            P.Highest = Value.toLongLong();
        else if (Name == QLatin1String("Words"))
            P.Words = Value.toInt();
    }
    return P;
}

// -- links -------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TrbCustomWordsLink, TComponent)

TrbCustomWordsLink::TrbCustomWordsLink(TComponent *AOwner)
    : TComponent(AOwner) {}

TrbCustomWordsLink::~TrbCustomWordsLink() = default;

void TrbCustomWordsLink::StartTransactions() {
    // A batch size of zero or less means no batching: FInBatch stays false, and CountWrite and
    // CommitTransactions then do nothing.
    if (FTransactions <= 0)
        return;
    StartTransaction();
    FInBatch = true;
    FWrites = 0;
}

void TrbCustomWordsLink::CommitTransactions() {
    if (!FInBatch)
        return;
    CommitTransaction();
    FInBatch = false;
    FWrites = 0;
}

// Commits and reopens the transaction after every FTransactions writes, which bounds its size.
// With a size of 3, the third write commits and the count starts again at 0.
void TrbCustomWordsLink::CountWrite() {
    if (!FInBatch || ++FWrites < FTransactions)
        return;
    CommitTransaction();
    StartTransaction();
    FWrites = 0;
}

KV_DEFINE_CLASS(TrbCustomTextLink, TComponent)

TrbCustomTextLink::TrbCustomTextLink(TComponent *AOwner)
    : TComponent(AOwner) {}

TrbCustomTextLink::~TrbCustomTextLink() = default;

KV_DEFINE_CLASS(TrbCache, TComponent)

TrbCache::TrbCache(TComponent *AOwner)
    : TComponent(AOwner) {}

TrbCache::~TrbCache() = default;

KV_DEFINE_CLASS(TrbProgress, TComponent)

TrbProgress::TrbProgress(TComponent *AOwner)
    : TComponent(AOwner) {}

TrbProgress::~TrbProgress() = default;

namespace {

void CheckLinks(const TrbCustomWordsLink *Words, const TrbCustomTextLink *Text) {
    if (!Words)
        RaiseRubiconError(rbeNoLink, QStringLiteral("the engine has no words link"));
    if (!Text)
        RaiseRubiconError(rbeNoLink, QStringLiteral("the engine has no text link"));
}

TrbIndexProperties ReadPropertiesOf(TrbCustomWordsLink &Words) {
    TMemoryStream Stream;
    Words.ReadProperties(Stream);
    return TrbIndexProperties::Load(Stream.Bytes());
}

void WritePropertiesOf(TrbCustomWordsLink &Words, const TrbIndexProperties &Properties) {
    TMemoryStream Stream;
    const QByteArray Data = Properties.Save();
    Stream.Write(Data.constData(), Data.size());
    // Back to the start, so that a link reading from the current position gets the whole text.
    Stream.SetPosition(0);
    Words.SaveProperties(Stream);
}

// Locations must be ascending and free of duplicates, as Encode requires. The like key is cut to
// the field's size, and the segment is set just for tables that have one.
void NewWordRow(TrbCustomWordsLink &Words, const QString &Word,
                const std::vector<qint32> &Locations, int Segment, const TrbAccept *Accept) {
    Words.Insert();
    Words.SetWord(Word);
    Words.SetWordCount(int(Locations.size()));
    if (Words.Segmented())
        Words.SetSegment(Segment);
    if (Words.LikeFieldSize() > 0)
        Words.SetLike((Accept ? Accept->LikeKey(Word) : Word).left(Words.LikeFieldSize()));
    Words.SaveData(TrbLocationData::Encode(Locations));
    Words.Post();
}

// -1 stands for a table without segments; the search passes the same value to GotoWord.
int SegmentOf(const TrbCustomWordsLink &Words, const TrbIndexProperties &P) {
    return Words.Segmented() ? P.FirstSegment : -1;
}

} // namespace

// -- make --------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TrbMake, TComponent)

TrbMake::TrbMake(TComponent *AOwner)
    : TComponent(AOwner) {}

TrbMake::~TrbMake() = default;

// Collects the complete index in memory first and then writes it, so memory use grows with the
// number of distinct words and their rows.
void TrbMake::Execute() {
    CheckLinks(WordsLink, TextLink);
    auto Report = [this](const QString &Step, qint64 Done, qint64 Total) {
        if (Progress && Progress->OnProgress)
            Progress->OnProgress(Step, Done, Total);
    };
    WordsLink->BeforeState(TrbEngineState::esStart);

    // Every row is read before the table is dropped, so a failing read leaves the old index.
    WordsLink->BeforeState(TrbEngineState::esReadText);
    std::map<QString, std::vector<qint32>> Index;
    TrbIndexProperties Properties;
    Properties.MinWordLength = MinWordLength;
    Properties.WordDelimiters = WordDelimiters;
    Properties.SegmentSize = SegmentSize;
    Properties.FirstSegment = FirstSegment;
    qint64 Rows = 0;
    bool Any = false;
    const qint64 Low = TextLink->Lowest();
    // A text table with no row to go to still produces an index, with zero words and its
    // properties.
    if (TextLink->GotoNearestLocation(Low)) {
        while (!TextLink->Eof()) {
            const qint64 N = TextLink->GetLocation();
            if (!Any)
                Properties.Lowest = N;
            Any = true;
            Properties.Highest = std::max(Properties.Highest, N);
            for (const QString &Word :
                 rbSplitWords(TextLink->GetText(), WordDelimiters, MinWordLength, AcceptFilter)) {
                std::vector<qint32> &Locations = Index[Word];
                // A word repeated within a row is recorded once. Looking at the last entry is
                // enough because a row's words are handled together; the text link must deliver
                // rows in ascending order for the list to suit Encode.
                if (Locations.empty() || Locations.back() != qint32(N))
                    Locations.push_back(qint32(N));
            }
            // Reported every 1000 rows, with -1 as the total because the number of rows is not
            // known while reading.
            if (++Rows % 1000 == 0)
                Report(QStringLiteral("Reading"), Rows, -1);
            TextLink->Next();
        }
    }

    WordsLink->BeforeState(TrbEngineState::esWriteWords);
    WordsLink->CreateDataSet();
    WordsLink->AddWordIndex();
    if (WordsLink->LikeFieldSize() > 0)
        WordsLink->AddLikeIndex();
    if (WordsLink->ReverseFieldSize() > 0)
        WordsLink->AddReverseIndex();
    // Begun after the table and its indexes exist, so the batch covers the word rows and the
    // properties.
    WordsLink->StartTransactions();
    qint64 Done = 0;
    // The map is ordered, so the rows are written in ascending order of word.
    for (const auto &[Word, Locations] : Index) {
        NewWordRow(*WordsLink, Word, Locations, FirstSegment, AcceptFilter);
        if (++Done % 1000 == 0)
            Report(QStringLiteral("Writing"), Done, qint64(Index.size()));
    }
    Properties.Words = int(Index.size());
    // Written before the final commit, so the properties are stored together with the last word
    // rows.
    WritePropertiesOf(*WordsLink, Properties);
    WordsLink->CommitTransactions();
    WordsLink->BeforeState(TrbEngineState::esDone);
    Report(QStringLiteral("Done"), Done, qint64(Index.size()));
}

// -- update ------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TrbUpdate, TComponent)

TrbUpdate::TrbUpdate(TComponent *AOwner)
    : TComponent(AOwner) {}

TrbUpdate::~TrbUpdate() = default;

TrbIndexProperties TrbUpdate::ReadIndexProperties() {
    return ReadPropertiesOf(*WordsLink);
}

void TrbUpdate::WriteIndexProperties(const TrbIndexProperties &Properties) {
    WritePropertiesOf(*WordsLink, Properties);
}

// Splits by the delimiters and minimum length saved with the index, so the words match those the
// index was made with. The accept filter is not among the saved properties, so AcceptFilter must
// be the one used for making.
QStringList TrbUpdate::RowWords(qint64 N, const TrbIndexProperties &Properties, bool &Found) {
    Found = TextLink->GotoLocation(N);
    if (!Found)
        return {};
    QStringList Words = rbSplitWords(TextLink->GetText(), Properties.WordDelimiters,
                                     Properties.MinWordLength, AcceptFilter);
    // Each word is changed once per row, however often the row repeats it.
    Words.removeDuplicates();
    return Words;
}

// The frame shared by AddLocation and DeleteLocation: it reads the properties once, lets Change
// alter the index word by word, and writes the properties back in the same batch. Change and
// Finish work on that one copy.
void TrbUpdate::ChangeRowWords(qint64 N, const TWordChange &Change,
                               const std::function<void(TrbIndexProperties &)> &Finish) {
    CheckLinks(WordsLink, TextLink);
    WordsLink->BeforeState(TrbEngineState::esUpdate);
    TrbIndexProperties Properties = ReadIndexProperties();
    bool Found = false;
    const QStringList Words = RowWords(N, Properties, Found);
    // A row that is not in the text table changes nothing, and no transaction has been started
    // yet.
    if (!Found)
        return;
    const int Segment = SegmentOf(*WordsLink, Properties);
    WordsLink->StartTransactions();
    for (const QString &Word : Words)
        Change(Word, Segment, Properties);
    if (Finish)
        Finish(Properties);
    WriteIndexProperties(Properties);
    WordsLink->CommitTransactions();
}

// Enters row N under each word of its present text, so the row must be in the text table already.
// Adding the same row again leaves its lists unchanged.
void TrbUpdate::AddLocation(qint64 N) {
    const auto Add = [this, N](const QString &Word, int Segment, TrbIndexProperties &Properties) {
        if (WordsLink->GotoWord(Word, Segment, false)) {
            std::vector<qint32> Locations = TrbLocationData::Decode(WordsLink->LoadData());
            // The list is sorted, so this is the place that keeps it ascending: 5 goes before the
            // 9 in {3, 9}. If N is there already, only this word is left alone and the next one
            // follows.
            const auto It = std::lower_bound(Locations.begin(), Locations.end(), qint32(N));
            if (It != Locations.end() && *It == qint32(N))
                return;
            Locations.insert(It, qint32(N));
            WordsLink->Edit();
            WordsLink->SetWordCount(int(Locations.size()));
            WordsLink->SaveData(TrbLocationData::Encode(Locations));
            WordsLink->Post();
        } else {
            NewWordRow(*WordsLink, Word, {qint32(N)}, Properties.FirstSegment, AcceptFilter);
            ++Properties.Words;
        }
    };
    ChangeRowWords(N, Add, [N](TrbIndexProperties &Properties) {
        // Highest below Lowest marks an index without any range yet, so the first row sets both
        // ends; later rows can only widen it.
        if (Properties.Highest < Properties.Lowest) {
            Properties.Lowest = N;
            Properties.Highest = N;
        } else {
            Properties.Lowest = std::min(Properties.Lowest, N);
            Properties.Highest = std::max(Properties.Highest, N);
        }
    });
}

// Finds the words through the row's present text, so it has to run before that text is changed or
// the row removed. To reindex a changed row, call this with the old text in place, then change the
// text and call AddLocation.
void TrbUpdate::DeleteLocation(qint64 N) {
    ChangeRowWords(N, [this, N](const QString &Word, int Segment, TrbIndexProperties &Properties) {
        if (!WordsLink->GotoWord(Word, Segment, false))
            return;
        std::vector<qint32> Locations = TrbLocationData::Decode(WordsLink->LoadData());
        const auto It = std::lower_bound(Locations.begin(), Locations.end(), qint32(N));
        if (It == Locations.end() || *It != qint32(N))
            return;
        Locations.erase(It);
        // A word without rows leaves the index, which keeps Words equal to the number of words
        // stored. Lowest and Highest are not narrowed.
        if (Locations.empty()) {
            WordsLink->Delete();
            --Properties.Words;
            return;
        }
        WordsLink->Edit();
        WordsLink->SetWordCount(int(Locations.size()));
        WordsLink->SaveData(TrbLocationData::Encode(Locations));
        WordsLink->Post();
    });
}

// -- search ------------------------------------------------------------------------------------

namespace {

using TLocations = std::vector<qint32>;

// What a part of an expression matched: its rows and the words that matched them (for near).
struct TMatch {
    // Ascending and without duplicates, as the set operations below require. An empty list means
    // that nothing matched, while a missing TMatch means that the part says nothing about rows, as
    // with words too short to be indexed.
    TLocations Locations;
    QSet<QString> Words;
};

// Both lists must be sorted, here and in Unite and Subtract; the result is sorted again and can be
// fed to the next operation.
TLocations Intersect(const TLocations &A, const TLocations &B) {
    TLocations Out;
    std::set_intersection(A.begin(), A.end(), B.begin(), B.end(), std::back_inserter(Out));
    return Out;
}

TLocations Unite(const TLocations &A, const TLocations &B) {
    TLocations Out;
    std::set_union(A.begin(), A.end(), B.begin(), B.end(), std::back_inserter(Out));
    return Out;
}

TLocations Subtract(const TLocations &A, const TLocations &B) {
    TLocations Out;
    std::set_difference(A.begin(), A.end(), B.begin(), B.end(), std::back_inserter(Out));
    return Out;
}

// A recursive descent parser that evaluates while it reads. From loosest to tightest the levels
// are "or", then "and", "not" and plain neighbours, then "near", then "like", parentheses and
// single words. FPos only moves forward, so an evaluator serves for one run.
class TEvaluator {
public:
    TEvaluator(TrbSearch &Search, const TrbIndexProperties &Properties, const QStringList &Tokens)
        : S(Search)
        , P(Properties)
        , FTokens(Tokens) {}

    std::optional<TMatch> Run() {
        std::optional<TMatch> M = OrExpr();
        // OrExpr stops at a closing parenthesis it did not open, so a stray one is left over and
        // reported here.
        if (FPos < FTokens.size())
            Fail(QStringLiteral("\"%1\" was not expected").arg(FTokens[FPos]));
        return M;
    }

private:
    bool IsOp(const QString &Token, const QString &Op) const {
        return Token.compare(Op, Qt::CaseInsensitive) == 0;
    }
    bool IsOperator(const QString &T) const {
        return IsOp(T, S.AndWord) || IsOp(T, S.OrWord) || IsOp(T, S.NotWord) ||
               IsOp(T, S.LikeWord) || IsOp(T, S.NearWord);
    }
    bool AtEnd() const { return FPos >= FTokens.size(); }
    // Needs a token to be left; callers test AtEnd first.
    const QString &Peek() const { return FTokens[FPos]; }
    [[noreturn]] void Fail(const QString &Why) const {
        RaiseRubiconError(rbeBadExpression,
                          QStringLiteral("the search text cannot be read: ") + Why);
    }

    std::optional<TMatch> OrExpr() {
        std::optional<TMatch> Left = AndExpr();
        while (!AtEnd() && IsOp(Peek(), S.OrWord)) {
            ++FPos;
            if (AtEnd() || Peek() == QLatin1String(")") || IsOp(Peek(), S.OrWord))
                Fail(QStringLiteral("\"%1\" has no word after it").arg(S.OrWord));
            std::optional<TMatch> Right = AndExpr();
            // A side that says nothing gives way to the other. With a minimum length of 4, "the or
            // heart" finds just the rows of HEART.
            if (!Left)
                Left = std::move(Right);
            else if (Right) {
                Left->Locations = Unite(Left->Locations, Right->Locations);
                Left->Words.unite(Right->Words);
            }
        }
        return Left;
    }

    // Words next to each other must all match, unless the logic is "or"; "not" excludes.
    std::optional<TMatch> AndExpr() {
        // Works from left to right without precedence between "and", "not" and neighbours. With
        // "or" logic, "a b and c" means the rows of a or b, cut down to those of c.
        std::optional<TMatch> Left;
        bool First = true;
        while (!AtEnd() && Peek() != QLatin1String(")") && !IsOp(Peek(), S.OrWord)) {
            // Remembers a written "and", which intersects even when the search logic joins
            // neighbours by "or".
            bool Explicit = false;
            if (IsOp(Peek(), S.AndWord)) {
                if (First)
                    Fail(QStringLiteral("\"%1\" has no word before it").arg(Peek()));
                ++FPos;
                Explicit = true;
            }
            bool Negate = false;
            if (!AtEnd() && IsOp(Peek(), S.NotWord)) {
                ++FPos;
                Negate = true;
            }
            if (AtEnd() || Peek() == QLatin1String(")"))
                Fail(QStringLiteral("an operator has no word after it"));
            std::optional<TMatch> Right = NearExpr();
            // Cleared before the skip below, so a word too short to be indexed still counts as
            // standing before a following "and".
            First = false;
            if (!Right)
                continue;
            if (Negate) {
                // With nothing on the left, exclusion starts from the whole table: rows {1, 2, 3}
                // without a word found in {2} leave {1, 3}. The excluded words are not added to
                // Words, so "near" never measures from them.
                Left = Left ? Left : AllRows();
                Left->Locations = Subtract(Left->Locations, Right->Locations);
            } else if (!Left) {
                Left = std::move(Right);
            } else if (S.SearchLogic == TrbSearchLogic::slOr && !Explicit) {
                Left->Locations = Unite(Left->Locations, Right->Locations);
                Left->Words.unite(Right->Words);
            } else {
                Left->Locations = Intersect(Left->Locations, Right->Locations);
                Left->Words.unite(Right->Words);
            }
        }
        return Left;
    }

    // Groups from the left: in "a near b near c", c may be close to either a or b, because Near
    // joins the words of both sides. A side that says nothing is left out.
    std::optional<TMatch> NearExpr() {
        std::optional<TMatch> Left = Unary();
        while (!AtEnd() && IsOp(Peek(), S.NearWord)) {
            ++FPos;
            if (AtEnd())
                Fail(QStringLiteral("\"%1\" has no word after it").arg(S.NearWord));
            std::optional<TMatch> Right = Unary();
            if (!Left) {
                Left = std::move(Right);
                continue;
            }
            if (!Right)
                continue;
            Left = Near(*Left, *Right);
        }
        return Left;
    }

    std::optional<TMatch> Unary() {
        if (AtEnd())
            Fail(QStringLiteral("a word is missing"));
        const QString T = FTokens[FPos++];
        if (T == QLatin1String("(")) {
            // Starts again at the loosest level; it stops at the closing parenthesis, which is
            // checked and consumed here.
            std::optional<TMatch> M = OrExpr();
            if (AtEnd() || Peek() != QLatin1String(")"))
                Fail(QStringLiteral("a parenthesis is not closed"));
            ++FPos;
            return M;
        }
        if (T == QLatin1String(")"))
            Fail(QStringLiteral("a parenthesis is not opened"));
        if (IsOp(T, S.LikeWord)) {
            // "like" applies to one plain word, so an operator or a parenthesis after it is an
            // error.
            if (AtEnd() || IsOperator(Peek()) || Peek() == QLatin1String("(") ||
                Peek() == QLatin1String(")"))
                Fail(QStringLiteral("\"%1\" has no word after it").arg(S.LikeWord));
            return Like(FTokens[FPos++]);
        }
        if (IsOperator(T))
            Fail(QStringLiteral("\"%1\" has no word before it").arg(T));
        return Term(T);
    }

    // Adds a piece's match to its token's: the rows every piece matches.
    static void AddPiece(std::optional<TMatch> &All, TMatch M) {
        if (!All) {
            All = std::move(M);
        } else {
            All->Locations = Intersect(All->Locations, M.Locations);
            All->Words.unite(M.Words);
        }
    }

    // A token may hold several words ("heart-failure"): all of them must match.
    std::optional<TMatch> Term(const QString &Token) {
        // Stays missing when all pieces are too short for the index, and the token then does not
        // restrict the search. A piece with a wildcard is scanned whatever its length.
        std::optional<TMatch> All;
        for (const QString &Piece : Pieces(Token)) {
            std::optional<TMatch> M =
                Piece.contains(S.AnyChar) || Piece.contains(S.OneChar) ? Scan(Piece) : Word(Piece);
            if (M)
                AddPiece(All, std::move(*M));
        }
        return All;
    }

    std::optional<TMatch> Like(const QString &Token) {
        std::optional<TMatch> All;
        for (const QString &Piece : Pieces(Token)) {
            if (Piece.size() < P.MinWordLength)
                continue;
            // Words that begin with the piece always count as alike; a table with a like field
            // adds those that share its key.
            std::optional<TMatch> M = Scan(Piece + S.AnyChar);
            if (S.WordsLink->LikeFieldSize() > 0) {
                TrbAccept Accept;
                // The key is cut to the field's size, as NewWordRow cuts the stored one.
                S.WordsLink->PrepareLikeScan(
                    Accept.LikeKey(Piece).left(S.WordsLink->LikeFieldSize()));
                CollectScan(*M);
            }
            AddPiece(All, std::move(*M));
        }
        return All;
    }

    // The token split at the index's delimiters, wildcards kept, upper-cased.
    QStringList Pieces(const QString &Token) const {
        // The default delimiters include * and ?, so a wildcard using one of them would split the
        // token if it were not taken out.
        QString Delimiters = P.WordDelimiters;
        Delimiters.remove(S.AnyChar);
        Delimiters.remove(S.OneChar);
        // Length 1 and no filter let every piece through; the callers decide what a short one
        // means.
        return rbSplitWords(Token, Delimiters, 1, nullptr);
    }

    std::optional<TMatch> Word(const QString &W) {
        // Shorter words are not in the index, so they say nothing about a row.
        if (W.size() < P.MinWordLength)
            return std::nullopt;
        // A word long enough but not found returns an empty match, not a missing one, so joining
        // it by "and" leaves no rows.
        TMatch M;
        if (S.WordsLink->GotoWord(W, S.WordsLink->Segmented() ? P.FirstSegment : -1, true)) {
            M.Locations = TrbLocationData::Decode(S.WordsLink->LoadData());
            M.Words.insert(W);
        }
        return M;
    }

    std::optional<TMatch> Scan(const QString &Pattern) {
        TMatch M;
        S.WordsLink->PrepareScan(Pattern, S.AnyChar, S.OneChar);
        CollectScan(M);
        return M;
    }

    // Adds the words of the prepared scan to M and keeps what M held, so Like can run two scans
    // into one match. PrepareScan or PrepareLikeScan has to come first.
    void CollectScan(TMatch &M) {
        TLocations All;
        const QString Properties = rbPropertiesWord();
        while (!S.WordsLink->ScanEof()) {
            const QString W = S.WordsLink->CurrentWord();
            // The properties entry is not a word and its data is no location list. Words already
            // collected are not decoded again.
            if (!W.isEmpty() && W != Properties && !M.Words.contains(W)) {
                const TLocations L = TrbLocationData::Decode(S.WordsLink->LoadData());
                All.insert(All.end(), L.begin(), L.end());
                M.Words.insert(W);
            }
            S.WordsLink->ScanNext();
        }
        All.insert(All.end(), M.Locations.begin(), M.Locations.end());
        // The lists of different words overlap and follow one another unsorted, so they are sorted
        // and thinned once at the end.
        std::sort(All.begin(), All.end());
        All.erase(std::unique(All.begin(), All.end()), All.end());
        M.Locations = std::move(All);
    }

    // Both sides in one row, at most NearDistance words apart: read from the row's text.
    TMatch Near(const TMatch &A, const TMatch &B) {
        TMatch Out;
        Out.Words = A.Words;
        Out.Words.unite(B.Words);
        for (const qint32 N : Intersect(A.Locations, B.Locations)) {
            // The index may name a row that the text table no longer finds; such a row is passed
            // over.
            if (!S.TextLink->GotoLocation(N))
                continue;
            // Split with length 1 and no filter, so short and refused words still count in the
            // distance. In "heart and lung" the positions are 0 and 2, which is close when
            // NearDistance is 2.
            const QStringList Words =
                rbSplitWords(S.TextLink->GetText(), P.WordDelimiters, 1, nullptr);
            std::vector<qsizetype> PosA, PosB;
            for (qsizetype I = 0; I < Words.size(); ++I) {
                if (A.Words.contains(Words[I]))
                    PosA.push_back(I);
                if (B.Words.contains(Words[I]))
                    PosB.push_back(I);
            }
            const bool Close = std::any_of(PosA.begin(), PosA.end(), [&](qsizetype I) {
                return std::any_of(PosB.begin(), PosB.end(), [&](qsizetype J) {
                    // One occurrence cannot stand for both sides, so a word near itself needs two
                    // occurrences.
                    return I != J && std::abs(I - J) <= S.NearDistance;
                });
            });
            if (Close)
                Out.Locations.push_back(N);
        }
        return Out;
    }

    // For a leading "not": every row of the text table.
    TMatch AllRows() {
        TMatch M;
        if (S.TextLink->GotoNearestLocation(S.TextLink->Lowest()))
            for (; !S.TextLink->Eof(); S.TextLink->Next())
                M.Locations.push_back(qint32(S.TextLink->GetLocation()));
        // Subtract needs sorted input, so this does not depend on the order in which the link
        // delivers the rows.
        std::sort(M.Locations.begin(), M.Locations.end());
        M.Locations.erase(std::unique(M.Locations.begin(), M.Locations.end()), M.Locations.end());
        return M;
    }

    // Both references must outlive the evaluator; TrbSearch::Execute keeps them alive for the
    // whole run.
    TrbSearch &S;
    const TrbIndexProperties &P;
    QStringList FTokens;
    qsizetype FPos = 0;
};

// Parentheses are tokens of their own; blanks and control characters separate tokens.
QStringList Tokenize(const QString &Text) {
    // "(heart or lung)disease" gives the six tokens (, heart, or, lung, ) and disease. Other
    // punctuation stays inside a token and is split later by Pieces.
    QStringList Tokens;
    QString Token;
    auto Flush = [&] {
        if (!Token.isEmpty())
            Tokens.append(Token);
        Token.clear();
    };
    for (const QChar C : Text) {
        if (C == QLatin1Char('(') || C == QLatin1Char(')')) {
            Flush();
            Tokens.append(QString(C));
        } else if (C.unicode() <= 0x20 || C.unicode() == 0x7F) {
            Flush();
        } else {
            Token.append(C);
        }
    }
    Flush();
    return Tokens;
}

} // namespace

KV_DEFINE_CLASS(TrbSearch, TComponent)

TrbSearch::TrbSearch(TComponent *AOwner)
    : TComponent(AOwner) {}

TrbSearch::~TrbSearch() = default;

void TrbSearch::Execute() {
    CheckLinks(WordsLink, TextLink);
    // Emptied first, so a search that raises an error does not leave the rows of the previous one.
    FLocations.clear();
    WordsLink->BeforeState(TrbEngineState::esSearch);
    const TrbIndexProperties Properties = ReadPropertiesOf(*WordsLink);
    TEvaluator Evaluator(*this, Properties, Tokenize(FExpression));
    // An empty expression, or one made up of words too short to be indexed, gives no match object
    // and so no rows.
    if (std::optional<TMatch> M = Evaluator.Run())
        FLocations = std::move(M->Locations);
}
