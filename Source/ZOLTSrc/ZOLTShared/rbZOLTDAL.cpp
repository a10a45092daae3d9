/*
 * Runs the word-index kit's reads and writes as SQL, through one link for the words table and one
 * for the text table. Each link puts its statements on the single query it is given, so a new
 * statement loses the row the last one stood on. On the words link GotoWord finds a row, LoadData
 * reads it, Insert or Edit readies the write, SaveData fills it and Post sends it. The text link
 * walks rows in ascending location, one bounded window at a time, and Eof opens the next window.
 * The links' optional-column settings must match the table as it was created.
 */
#include "rbZOLTDAL.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QRegularExpression>

namespace {

// These names serve both as columns and as parameters, which lets Insert build its markers from
// them. Several statements below also spell them out in their text, so a rename must change both,
// and tables already created keep the old names.
const QString rbWord = QStringLiteral("rbWord");
const QString rbCount = QStringLiteral("rbCount");
const QString rbSize = QStringLiteral("rbSize");
const QString rbBlob = QStringLiteral("rbBlob");
const QString rbChar = QStringLiteral("rbChar");
const QString rbSegment = QStringLiteral("rbSegment");
const QString rbLike = QStringLiteral("rbLike");
const QString rbReverse = QStringLiteral("rbReverse");

// Table and column names go into the statements' text, so only plain names are taken.
const QString &CheckedName(const QString &Name, const char *What) {
    // The first character must be a letter or an underscore, so an empty name is refused too, as
    // is one holding a dot, a blank or a quote. Being static, the pattern is built once.
    static const QRegularExpression Plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!Plain.match(Name).hasMatch())
        throw ErbError(QStringLiteral("The word index's %1 \"%2\" is not a plain name")
                           .arg(QLatin1String(What), Name));
    // This is the argument itself and not a copy, so the result must not be kept by reference when
    // Name was a temporary.
    return Name;
}

// Turns an ending into a beginning, which LIKE can match from the left: ING becomes GNI. SetWord
// stores words this way and PrepareScan turns its pattern the same way.
QString Reversed(const QString &Text) {
    QString Out;
    Out.reserve(Text.size());
    for (qsizetype I = Text.size() - 1; I >= 0; --I)
        Out.append(Text[I]);
    return Out;
}

// Closes first, so the former statement's rows are gone before the text changes. FKind is not
// touched here, so a caller in the words link must set it.
void SetText(TZOLTAbstractQuery &Q, const QString &SQL) {
    Q.Close();
    Q.SQL()->SetText(SQL);
}

} // namespace

// -- words link --------------------------------------------------------------------------------

KV_DEFINE_CLASS(TrbCustomWordsZOLTDALLink, TrbCustomWordsLink)

TrbCustomWordsZOLTDALLink::TrbCustomWordsZOLTDALLink(TComponent *AOwner)
    : TrbCustomWordsLink(AOwner) {}

TrbCustomWordsZOLTDALLink::~TrbCustomWordsZOLTDALLink() = default;

void TrbCustomWordsZOLTDALLink::SetSQLQuery(TZOLTAbstractQuery *Value) {
    FSQLQuery = Value;
    // A new query holds none of the link's statements yet, so the next Prepare must set the text
    // whatever its kind.
    FKind = TKind::None;
}

// Raises error 30530 when no query is set, so callers use the reference without a test of their
// own.
TZOLTAbstractQuery &TrbCustomWordsZOLTDALLink::Query() const {
    if (!FSQLQuery)
        RaiseRubiconError(rbeNoLink, QStringLiteral("the words link has no query"));
    return *FSQLQuery;
}

QString TrbCustomWordsZOLTDALLink::GetDataSetInfo(int Index) {
    if (Index == 0) {
        // Tests the pointer instead of calling Query(), so asking for the database before a query
        // is set gives an empty string and no error.
        TZOLTAbstractConnection *Conn = FSQLQuery ? FSQLQuery->Connection() : nullptr;
        return Conn ? Conn->Params()->Values(QStringLiteral("Database")) : QString();
    }
    return Index == 1 ? FTableName : QString();
}

void TrbCustomWordsZOLTDALLink::SetDataSetInfo(int Index, const QString &Name) {
    // Index 0 is ignored: the database is the connection's setting, not the link's.
    if (Index == 1)
        FTableName = Name;
}

// Sets the statement unless the query already holds one of the same kind; then SQL is ignored and
// just the rows are closed. The text of Goto, GotoSegment, Insert and Edit must therefore not
// differ between calls, while Other and Scan are set anew each time. A long run of inserts thus
// repeats one statement with new parameters.
void TrbCustomWordsZOLTDALLink::Prepare(TKind Kind, const QString &SQL) {
    if (FKind == Kind && Kind != TKind::Other && Kind != TKind::Scan) {
        Query().Close();
        return;
    }
    SetText(Query(), SQL);
    FKind = Kind;
}

void TrbCustomWordsZOLTDALLink::Run(const QString &SQL) {
    SetText(Query(), SQL);
    // Without this mark the next Prepare could take the statement replaced here for one still in
    // the query.
    FKind = TKind::Other;
    Query().ExecSQL();
}

// Shared by Edit and Delete. Whoever uses it must bind rbWord, and rbSegment as well when
// Segmented, since a word then has one row per segment.
QString TrbCustomWordsZOLTDALLink::KeyCondition() const {
    QString Where = QStringLiteral(" WHERE rbWord = :rbWord");
    if (Segmented())
        Where += QStringLiteral(" AND rbSegment = :rbSegment");
    return Where;
}

// With segments the index covers word and segment together, matching the key that GotoWord and
// KeyCondition look up. For a table WORDS the index is named WORDS_rbWord.
void TrbCustomWordsZOLTDALLink::AddWordIndex() {
    const QString T = CheckedName(FTableName, "table");
    Run(QStringLiteral("CREATE INDEX %1_rbWord ON %1 (rbWord%2)")
            .arg(T, Segmented() ? QStringLiteral(", rbSegment") : QString()));
}

void TrbCustomWordsZOLTDALLink::AddLikeIndex() {
    // A size of 0 means the table has no rbLike column, so there is nothing to index.
    if (LikeFieldSize() <= 0)
        return;
    Run(QStringLiteral("CREATE INDEX %1_rbLike ON %1 (rbLike)")
            .arg(CheckedName(FTableName, "table")));
}

void TrbCustomWordsZOLTDALLink::AddReverseIndex() {
    if (ReverseFieldSize() <= 0)
        return;
    Run(QStringLiteral("CREATE INDEX %1_rbReverse ON %1 (rbReverse)")
            .arg(CheckedName(FTableName, "table")));
}

void TrbCustomWordsZOLTDALLink::CreateDataSet() {
    // Checked outside the try block, because ErbError is an Exception too and a bad name would
    // otherwise be swallowed along with the failed drop.
    const QString T = CheckedName(FTableName, "table");
    try {
        Run(QStringLiteral("DROP TABLE ") + T);
    } catch (const Exception &) {
        // A table that is not there yet.
    }
    // NullType is an optional clause put after each column that may be empty; the blank in front
    // is added only when there is a clause.
    const QString Null = NullType.isEmpty() ? QString() : QLatin1Char(' ') + NullType;
    const QString VarChar = VarCharType.isEmpty() ? QStringLiteral("CHAR") : VarCharType;
    const QString Blob = BlobType.isEmpty() ? QStringLiteral("BLOB") : BlobType;
    QStringList Columns;
    Columns << QStringLiteral("rbWord %1(%2) NOT NULL").arg(VarChar).arg(WordFieldSize)
            << QStringLiteral("rbCount INTEGER") + Null << QStringLiteral("rbSize INTEGER") + Null
            << QStringLiteral("rbBlob ") + Blob + Null;
    // The optional columns exist only when their setting is on. Insert, Edit, SaveData and
    // LoadData make the same tests, so changing a setting without creating the table again makes
    // them name columns it lacks, or miss data it holds.
    if (CharFieldSize() > 0)
        Columns << QStringLiteral("rbChar %1(%2)").arg(VarChar).arg(CharFieldSize()) + Null;
    if (Segmented())
        Columns << QStringLiteral("rbSegment SMALLINT") + Null;
    if (LikeFieldSize() > 0)
        Columns << QStringLiteral("rbLike %1(%2)").arg(VarChar).arg(LikeFieldSize()) + Null;
    if (ReverseFieldSize() > 0)
        Columns << QStringLiteral("rbReverse %1(%2)").arg(VarChar).arg(ReverseFieldSize()) + Null;
    Run(QStringLiteral("CREATE TABLE %1 (%2)").arg(T, Columns.join(QStringLiteral(", "))));
}

bool TrbCustomWordsZOLTDALLink::GotoWord(const QString &Word, int Segment, bool) {
    TZOLTAbstractQuery &Q = Query();
    // A negative Segment asks for the word in whichever segment comes first. The two forms have
    // different texts, hence two kinds, or Prepare would reuse the wrong one.
    const bool BySegment = Segmented() && Segment >= 0;
    Prepare(BySegment ? TKind::GotoSegment : TKind::Goto,
            QStringLiteral("SELECT * FROM ") + CheckedName(FTableName, "table") +
                QStringLiteral(" WHERE rbWord = :rbWord") +
                (BySegment ? QStringLiteral(" AND rbSegment = :rbSegment") : QString()));
    Q.ParamByName(rbWord)->SetAsString(Word);
    if (BySegment)
        Q.ParamByName(rbSegment)->SetAsInteger(Segment);
    Q.Open();
    const bool Found = !Q.Eof();
    // Remembers the key of the row found, which a following Edit or Delete addresses. The row
    // stays open for LoadData, which must come before Edit, as that replaces the statement. When
    // nothing is found the former key is kept.
    if (Found) {
        FWord = Q.FieldByName(rbWord)->AsString();
        FSegment = Segmented() ? Q.FieldByName(rbSegment)->AsInteger() : 0;
    }
    return Found;
}

// Binds to the statement now in the query, so Insert must come first. The reversed word is cut to
// its column: with a size of 4, READING is stored as GNID.
void TrbCustomWordsZOLTDALLink::SetWord(const QString &Word) {
    FWord = Word;
    Query().ParamByName(rbWord)->SetAsString(Word);
    if (ReverseFieldSize() > 0)
        Query().ParamByName(rbReverse)->SetAsString(Reversed(Word).left(ReverseFieldSize()));
}

void TrbCustomWordsZOLTDALLink::SetWordCount(int Count) {
    Query().ParamByName(rbCount)->SetAsInteger(std::abs(Count));
}

void TrbCustomWordsZOLTDALLink::SetSegment(int N) {
    // Without segments the statement has no such parameter, and FSegment stays as it was.
    if (!Segmented())
        return;
    FSegment = N;
    Query().ParamByName(rbSegment)->SetAsInteger(N);
}

void TrbCustomWordsZOLTDALLink::SetLike(const QString &Text) {
    if (LikeFieldSize() > 0)
        Query().ParamByName(rbLike)->SetAsString(Text);
}

// Readies the statement only; the values come from the setters and SaveData, and Post runs it.
// Columns and markers are built from one list, so they cannot get out of step.
void TrbCustomWordsZOLTDALLink::Insert() {
    QStringList Names{rbWord, rbCount, rbSize, rbBlob};
    if (CharFieldSize() > 0)
        Names << rbChar;
    if (Segmented())
        Names << rbSegment;
    if (LikeFieldSize() > 0)
        Names << rbLike;
    if (ReverseFieldSize() > 0)
        Names << rbReverse;
    QStringList Markers;
    for (const QString &N : Names)
        Markers << QLatin1Char(':') + N;
    Prepare(TKind::Insert,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(CheckedName(FTableName, "table"), Names.join(QStringLiteral(", ")),
                     Markers.join(QStringLiteral(", "))));
    TZOLTAbstractQuery &Q = Query();
    Q.ParamByName(rbWord)->SetDataType(TFieldType::ftString);
    Q.ParamByName(rbCount)->SetDataType(TFieldType::ftInteger);
    Q.ParamByName(rbSize)->SetDataType(TFieldType::ftInteger);
    Q.ParamByName(rbBlob)->SetDataType(TFieldType::ftBlob);
    // Starts from the segment last found or set; a later SetSegment replaces it.
    if (Segmented())
        Q.ParamByName(rbSegment)->SetAsInteger(FSegment);
    if (CharFieldSize() > 0)
        Q.ParamByName(rbChar)->SetDataType(TFieldType::ftString);
}

// Rewrites the location data of the row last found by GotoWord or named by SetWord. The like and
// reversed columns depend on the word alone, so the update leaves them out.
void TrbCustomWordsZOLTDALLink::Edit() {
    const QString Word = FWord;
    const int Segment = FSegment;
    QString Set = QStringLiteral("rbCount = :rbCount, rbSize = :rbSize, rbBlob = :rbBlob");
    if (CharFieldSize() > 0)
        Set += QStringLiteral(", rbChar = :rbChar");
    Prepare(TKind::Edit,
            QStringLiteral("UPDATE %1 SET %2").arg(CheckedName(FTableName, "table"), Set) +
                KeyCondition());
    TZOLTAbstractQuery &Q = Query();
    Q.ParamByName(rbCount)->SetDataType(TFieldType::ftInteger);
    Q.ParamByName(rbSize)->SetDataType(TFieldType::ftInteger);
    Q.ParamByName(rbBlob)->SetDataType(TFieldType::ftBlob);
    Q.ParamByName(rbWord)->SetAsString(Word);
    if (Segmented())
        Q.ParamByName(rbSegment)->SetAsInteger(Segment);
}

// Writes 3 bytes as 4 characters of 6 bits each, without the length character of uuencoded lines.
// Bytes 1, 2, 3 make 0x010203, which splits into 0, 16, 8, 3 and gives the characters 0x60, 0x30,
// 0x28, 0x23. A last group of 1 or 2 bytes is filled up with zeros, which the reader cuts off by
// the known size.
QString TrbCustomWordsZOLTDALLink::UUEncode(const QByteArray &Data) {
    QString Out;
    Out.reserve((Data.size() + 2) / 3 * 4);
    // Zero becomes 0x60 instead of a blank, so the text cannot end in blanks, which a fixed-length
    // CHAR column would not tell from its padding.
    auto Char = [](int V) { return QChar(V == 0 ? 0x60 : 0x20 + V); };
    for (qsizetype I = 0; I < Data.size(); I += 3) {
        const quint32 B0 = quint8(Data[I]);
        const quint32 B1 = I + 1 < Data.size() ? quint8(Data[I + 1]) : 0;
        const quint32 B2 = I + 2 < Data.size() ? quint8(Data[I + 2]) : 0;
        const quint32 V = (B0 << 16) | (B1 << 8) | B2;
        Out.append(Char((V >> 18) & 0x3F)).append(Char((V >> 12) & 0x3F));
        Out.append(Char((V >> 6) & 0x3F)).append(Char(V & 0x3F));
    }
    return Out;
}

// Reverses UUEncode for at most MaxBytes bytes. Fewer than 4 characters left at the end are passed
// over, so a shortened text gives fewer bytes, which LoadData notices by the size.
QByteArray TrbCustomWordsZOLTDALLink::UUDecode(const QString &Text, int MaxBytes) {
    QByteArray Out;
    for (qsizetype I = 0; I + 3 < Text.size() && Out.size() < MaxBytes; I += 4) {
        quint32 V = 0;
        for (int J = 0; J < 4; ++J) {
            const ushort C = Text[I + J].unicode();
            if (C < 0x20 || C > 0x60)
                RaiseRubiconError(rbeBadLocationData,
                                  QStringLiteral("the character part of a word is damaged"));
            // The mask brings 0x60 back to 0: 0x60 less 0x20 is 0x40, whose low 6 bits are zero. A
            // blank also reads as 0.
            V = (V << 6) | ((C - 0x20) & 0x3F);
        }
        Out.append(char((V >> 16) & 0xFF)).append(char((V >> 8) & 0xFF)).append(char(V & 0xFF));
    }
    // Groups decode to 3 bytes, so the last one may overshoot; this drops the zeros the encoder
    // filled in.
    return Out.left(MaxBytes);
}

// Splits the data over the row: the count goes to rbCount, the start of the body to rbChar as text
// if there is such a column, and the rest to rbBlob. Insert or Edit must have readied the
// statement.
void TrbCustomWordsZOLTDALLink::SaveData(const QByteArray &Data) {
    TZOLTAbstractQuery &Q = Query();
    const QByteArray Body = TrbLocationData::Body(Data);
    qint32 Count = 0;
    // Puts the little-endian header together byte by byte, so the result does not depend on the
    // machine's byte order: 5, 1, 0, 0 gives 261.
    for (int I = 0; I < TrbLocationData::HeaderSize && I < Data.size(); ++I)
        Count |= qint32(quint32(quint8(Data[I])) << (8 * I));
    Q.ParamByName(rbCount)->SetAsInteger(std::abs(Count));
    // The size of the whole body, both parts together; LoadData checks what it has joined against
    // it.
    Q.ParamByName(rbSize)->SetAsInteger(int(Body.size()));
    QByteArray Rest = Body;
    if (CharFieldSize() > 0) {
        const qint64 Size = Body.size();
        // Four characters per 3 bytes, rounded up to whole groups, then limited to the column and
        // again cut to whole groups. Ten bytes give 13 + 3 = 16; a column of 9 makes that 9, then
        // 8, so 6 bytes go to rbChar and 4 to rbBlob.
        qint64 Encoded = Size * 4 / 3 + 3;
        Encoded -= Encoded % 4;
        Encoded = std::min<qint64>(Encoded, CharFieldSize());
        Encoded -= Encoded % 4;
        const qint64 Bytes = std::min<qint64>(Size, Encoded / 4 * 3);
        Q.ParamByName(rbChar)->SetAsString(UUEncode(Body.left(Bytes)));
        Rest = Body.mid(Bytes);
    }
    Q.ParamByName(rbBlob)->SetAsBlob(Rest);
}

// Runs the statement readied by Insert or Edit. CountWrite may commit the batch here, so
// OnAfterPost can find the row already committed.
void TrbCustomWordsZOLTDALLink::Post() {
    Query().ExecSQL();
    CountWrite();
    if (OnAfterPost)
        OnAfterPost(this);
}

// Removes the row whose key GotoWord, SetWord or SetSegment last left in FWord and FSegment.
void TrbCustomWordsZOLTDALLink::Delete() {
    const QString Word = FWord;
    const int Segment = FSegment;
    Prepare(TKind::Other,
            QStringLiteral("DELETE FROM ") + CheckedName(FTableName, "table") + KeyCondition());
    Query().ParamByName(rbWord)->SetAsString(Word);
    if (Segmented())
        Query().ParamByName(rbSegment)->SetAsInteger(Segment);
    Query().ExecSQL();
}

void TrbCustomWordsZOLTDALLink::PrepareScan(const QString &Text, QChar AnyChar, QChar OneChar) {
    const QString T = CheckedName(FTableName, "table");
    // Words hold only letters and digits, so % and _ of the pattern are the wildcards alone.
    auto Pattern = [&](const QString &S) {
        QString P = S.toUpper();
        P.replace(AnyChar, QLatin1Char('%')).replace(OneChar, QLatin1Char('_'));
        return P;
    };
    const QString Upper = Text.toUpper();
    // Counts the characters before the first wildcard; with none, the whole text is fixed and the
    // LIKE below asks for that exact word.
    qsizetype Fixed = 0;
    while (Fixed < Upper.size() && Upper[Fixed] != AnyChar && Upper[Fixed] != OneChar)
        ++Fixed;
    TZOLTAbstractQuery &Q = Query();
    if (Fixed > 0) {
        // The fixed beginning bounds the words, so the word index is used.
        QString High = Upper.left(Fixed);
        // The first word past the range: for CAT* the bounds are CAT and CAU, so CATTLE is inside
        // and CAU is not.
        High.back() = QChar(High.back().unicode() + 1);
        SetText(Q, QStringLiteral("SELECT * FROM %1 WHERE rbWord >= :rbLow AND rbWord < :rbHigh "
                                  "AND rbWord LIKE :rbPattern ORDER BY rbWord")
                       .arg(T));
        Q.ParamByName(QStringLiteral("rbLow"))->SetAsString(Upper.left(Fixed));
        Q.ParamByName(QStringLiteral("rbHigh"))->SetAsString(High);
        Q.ParamByName(QStringLiteral("rbPattern"))->SetAsString(Pattern(Upper));
    } else if (ReverseFieldSize() > 0 && !Upper.isEmpty() && Upper.back() != AnyChar &&
               Upper.back() != OneChar) {
        // An ending: the reversed words start with it.
        SetText(Q, QStringLiteral("SELECT * FROM %1 WHERE rbReverse LIKE :rbPattern").arg(T));
        // The stored reversed words are cut to the column's size, so the pattern is cut likewise:
        // *ING becomes GNI%. This scan has no ORDER BY, so its words come in no set order.
        Q.ParamByName(QStringLiteral("rbPattern"))
            ->SetAsString(Pattern(Reversed(Upper)).left(ReverseFieldSize()));
    } else {
        // A wildcard at the start and no usable ending leave nothing to bound the search with, so
        // the whole table may be read.
        SetText(
            Q,
            QStringLiteral("SELECT * FROM %1 WHERE rbWord LIKE :rbPattern ORDER BY rbWord").arg(T));
        Q.ParamByName(QStringLiteral("rbPattern"))->SetAsString(Pattern(Upper));
    }
    // Marks the query as holding a scan, so the next GotoWord or Insert sets its own text. Either
    // one also ends the scan.
    FKind = TKind::Scan;
    Q.Open();
    // Steps over a row with an empty word; just the first row is tested.
    if (!Q.Eof() && Q.FieldByName(rbWord)->AsString().isEmpty())
        Q.Next();
}

void TrbCustomWordsZOLTDALLink::PrepareLikeScan(const QString &Key) {
    TZOLTAbstractQuery &Q = Query();
    SetText(Q, QStringLiteral("SELECT * FROM %1 WHERE rbLike = :rbLike")
                   .arg(CheckedName(FTableName, "table")));
    Q.ParamByName(rbLike)->SetAsString(Key);
    FKind = TKind::Scan;
    Q.Open();
}

// A closed query counts as the end, so a loop over a scan stops cleanly if no scan is open.
bool TrbCustomWordsZOLTDALLink::ScanEof() {
    return !Query().Active() || Query().Eof();
}

void TrbCustomWordsZOLTDALLink::ScanNext() {
    Query().Next();
}

QString TrbCustomWordsZOLTDALLink::CurrentWord() {
    return Query().FieldByName(rbWord)->AsString();
}

// Works on the row GotoWord found or the scan stands on. It joins the parts in the order SaveData
// split them: 8 characters give 6 bytes, and 4 more from rbBlob make the 10 that rbSize states.
QByteArray TrbCustomWordsZOLTDALLink::LoadData() {
    TZOLTAbstractQuery &Q = Query();
    const int Count = std::abs(Q.FieldByName(rbCount)->AsInteger());
    const int Size = Q.FieldByName(rbSize)->AsInteger();
    QByteArray Body;
    if (CharFieldSize() > 0)
        Body = UUDecode(Q.FieldByName(rbChar)->AsString(), Size);
    Body += Q.FieldByName(rbBlob)->AsBytes();
    // A mismatch means a damaged row, or a character column size other than the one the row was
    // written with. It is raised here, before the locations are decoded.
    if (Size < 0 || Body.size() != Size)
        RaiseRubiconError(rbeBadLocationData,
                          QStringLiteral("the word \"%1\" has %2 bytes of data, not %3")
                              .arg(CurrentWord())
                              .arg(Body.size())
                              .arg(Size));
    return TrbLocationData::WithHeader(Count, Body);
}

QString TrbCustomWordsZOLTDALLink::PropertiesWord() const {
    const QString Word = rbPropertiesWord();
    return FOptions.Uppercase ? Word.toUpper() : Word;
}

// Opens the properties row and leaves the query on it. The word stands in the text as a literal,
// between the quote characters BeforeState sets, and comes from the kit, not from a user.
TZOLTAbstractQuery &TrbCustomWordsZOLTDALLink::OpenProperties() {
    TZOLTAbstractQuery &Q = Query();
    SetText(Q, QStringLiteral("SELECT * FROM ") + CheckedName(FTableName, "table") +
                   QStringLiteral(" WHERE rbWord = \n") + FQuoteChar + PropertiesWord() +
                   FQuoteChar);
    FKind = TKind::Other;
    Q.Open();
    return Q;
}

void TrbCustomWordsZOLTDALLink::ReadProperties(TStream &Stream) {
    TZOLTAbstractQuery &Q = OpenProperties();
    if (Q.Eof())
        RaiseRubiconError(
            rbeNoProperties,
            QStringLiteral("the words table \"%1\" has no properties row").arg(FTableName));
    // Taken before the query is closed, as the field's value belongs to the open row.
    const QByteArray Data = Q.FieldByName(rbBlob)->AsBytes();
    Q.Close();
    Stream.Write(Data.constData(), Data.size());
}

void TrbCustomWordsZOLTDALLink::SaveProperties(TStream &Stream) {
    if (!FOptions.SaveProperties)
        return;
    // Takes the stream from its current position to its end, so the caller must rewind it after
    // writing the properties into it.
    QByteArray Data(Stream.Size() - Stream.Position(), Qt::Uninitialized);
    Stream.Read(Data.data(), Data.size());
    TZOLTAbstractQuery &Q = OpenProperties();
    const bool Exists = !Q.Eof();
    Q.Close();
    const QString Word = PropertiesWord();
    if (Exists) {
        SetText(Q, QStringLiteral("UPDATE %1 SET rbBlob = :rbBlob WHERE rbWord = :rbWord")
                       .arg(CheckedName(FTableName, "table")));
    } else {
        // OpenProperties left FKind at Other, so this really sets the insert text. The parameters
        // are bound directly from here on, which keeps FWord and FSegment at the word the engine
        // is working on.
        Insert();
        SetWordCount(0);
        Q.ParamByName(rbSize)->SetAsInteger(0);
        if (Segmented())
            Q.ParamByName(rbSegment)->SetAsInteger(0);
        if (CharFieldSize() > 0)
            Q.ParamByName(rbChar)->SetAsString(QString());
        if (LikeFieldSize() > 0)
            Q.ParamByName(rbLike)->SetAsString(QString());
        if (ReverseFieldSize() > 0)
            Q.ParamByName(rbReverse)->SetAsString(QString());
    }
    Q.ParamByName(rbWord)->SetAsString(Word);
    Q.ParamByName(rbBlob)->SetAsBlob(Data);
    Q.ExecSQL();
    // Insert may have marked the query as its own; resetting the kind makes the next word's
    // statement be set afresh.
    FKind = TKind::Other;
}

void TrbCustomWordsZOLTDALLink::BeforeState(TrbEngineState State) {
    FQuoteChar = QLatin1Char('\'');
    if (!FOptions.AutoConfig)
        return;
    TZOLTAbstractConnection *Conn = FSQLQuery ? FSQLQuery->Connection() : nullptr;
    const QString Driver = Conn ? Conn->DriverName().toLower() : QString();
    if (State == TrbEngineState::esStart) {
        // Emptied types fall back to CHAR, BLOB and no null clause in CreateDataSet. Other drivers
        // keep the types as they were set; without a connection the name is empty and matches
        // none.
        if (Driver == QLatin1String("interbase") || Driver == QLatin1String("mysql")) {
            VarCharType.clear();
            BlobType.clear();
            NullType.clear();
        } else if (Driver == QLatin1String("mssql")) {
            VarCharType.clear();
            NullType.clear();
            BlobType = QStringLiteral("IMAGE");
        }
    } else if ((State == TrbEngineState::esSearch || State == TrbEngineState::esUpdate) &&
               Driver == QLatin1String("oracle")) {
        FOptions.Uppercase = true;
    }
}

// Commits a transaction that is already open, whoever began it, before starting the batch's own.
// Without a connection both transaction methods do nothing.
void TrbCustomWordsZOLTDALLink::StartTransaction() {
    TZOLTAbstractConnection *Conn = FSQLQuery ? FSQLQuery->Connection() : nullptr;
    if (!Conn)
        return;
    if (Conn->InTransaction())
        Conn->Commit();
    Conn->StartTransaction();
}

void TrbCustomWordsZOLTDALLink::CommitTransaction() {
    TZOLTAbstractConnection *Conn = FSQLQuery ? FSQLQuery->Connection() : nullptr;
    if (Conn && Conn->InTransaction())
        Conn->Commit();
}

KV_DEFINE_CLASS(TrbWordsZOLTDALLink, TrbCustomWordsZOLTDALLink)
TrbWordsZOLTDALLink::~TrbWordsZOLTDALLink() = default;
KV_DEFINE_CLASS(TrbMakeWordsZOLTDALLink, TrbCustomWordsZOLTDALLink)
TrbMakeWordsZOLTDALLink::~TrbMakeWordsZOLTDALLink() = default;

// -- text link ---------------------------------------------------------------------------------

KV_DEFINE_CLASS(TrbCustomTextZOLTDALLink, TrbCustomTextLink)

TrbCustomTextZOLTDALLink::TrbCustomTextZOLTDALLink(TComponent *AOwner)
    : TrbCustomTextLink(AOwner) {}

TrbCustomTextZOLTDALLink::~TrbCustomTextZOLTDALLink() = default;

TZOLTAbstractQuery &TrbCustomTextZOLTDALLink::Query() const {
    if (!FSQLQuery)
        RaiseRubiconError(rbeNoLink, QStringLiteral("the text link has no query"));
    return *FSQLQuery;
}

QString TrbCustomTextZOLTDALLink::Columns() const {
    if (SelectAll)
        return QStringLiteral("*");
    QStringList Names{CheckedName(FIndexFieldName, "index field")};
    for (const QString &F : FIndexedFields)
        Names << CheckedName(F, "indexed field");
    return Names.join(QStringLiteral(", "));
}

// Reads a single row by its exact location. FLocation changes only when the row is there.
bool TrbCustomTextZOLTDALLink::GotoLocation(qint64 N) {
    TZOLTAbstractQuery &Q = Query();
    SetText(Q, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :rbLocation")
                   .arg(Columns(), CheckedName(FTableName, "table"), FIndexFieldName));
    Q.ParamByName(QStringLiteral("rbLocation"))->SetAsLargeInt(N);
    // Tells Eof that this is not a walk, so it reports the end after this row and does not open a
    // window.
    FRanging = false;
    Q.Open();
    if (Q.Eof())
        return false;
    FLocation = N;
    return true;
}

// Both bounds are exclusive: 999 and 1500 read the locations 1000 to 1499.
void TrbCustomTextZOLTDALLink::OpenRange(qint64 Low, qint64 High) {
    TZOLTAbstractQuery &Q = Query();
    SetText(Q, QStringLiteral("SELECT %1 FROM %2 WHERE %3 > :rbLow AND %3 < :rbHigh ORDER BY %3")
                   .arg(Columns(), CheckedName(FTableName, "table"),
                        CheckedName(FIndexFieldName, "index field")));
    Q.ParamByName(QStringLiteral("rbLow"))->SetAsLargeInt(Low);
    Q.ParamByName(QStringLiteral("rbHigh"))->SetAsLargeInt(High);
    Q.Open();
}

// Starts a walk at N. The window is a span of location numbers, not a count of rows, so gaps in
// the numbers make it return fewer rows.
bool TrbCustomTextZOLTDALLink::GotoNearestLocation(qint64 N) {
    FRanging = true;
    // The highest location is asked anew for each walk, since rows may have been added since the
    // last one.
    FHighestKnown = false;
    OpenRange(N - 1, N + Window());
    // The last location the open window covers, with or without a row there. From 1000 with a
    // window of 500 it is 1499.
    FLast = N + Window() - 1;
    return !Eof();
}

// More than a test: at the end of a window it opens the next ones until a row turns up or the
// highest location is passed. Call it after Next and before reading the row.
bool TrbCustomTextZOLTDALLink::Eof() {
    TZOLTAbstractQuery &Q = Query();
    if (!Q.Active())
        return true;
    // Reads on window by window: the table may have gaps wider than one.
    while (FRanging && Q.Eof()) {
        const qint64 High = HighestValue();
        // The window already reaches the highest location, so no later one is opened. Closing the
        // query makes further calls return true at once.
        if (FLast >= High) {
            FRanging = false;
            Q.Close();
            return true;
        }
        // Goes on right behind the last window: with FLast at 1499 and a window of 500 it reads
        // 1500 to 1999. Window must be at least 1, or FLast would not move and the loop would not
        // end.
        OpenRange(FLast, FLast + Window() + 1);
        FLast += Window();
    }
    return Q.Eof();
}

void TrbCustomTextZOLTDALLink::Next() {
    Query().Next();
}

qint64 TrbCustomTextZOLTDALLink::GetLocation() {
    FLocation = Query().FieldByName(FIndexFieldName)->AsLargeInt();
    return FLocation;
}

QString TrbCustomTextZOLTDALLink::GetText() {
    TZOLTAbstractQuery &Q = Query();
    QStringList Parts;
    for (const QString &F : FIndexedFields)
        Parts << Q.FieldByName(F)->AsString();
    return Parts.join(QLatin1Char(' '));
}

// MAX or MIN over an empty table yields one row holding null, which is turned into Empty. It runs
// on the link's own query, so the current row is lost.
qint64 TrbCustomTextZOLTDALLink::Aggregate(const char *Function, qint64 Empty) {
    TZOLTAbstractQuery &Q = Query();
    SetText(Q, QStringLiteral("SELECT COUNT(*) AS rbRows, %1(%2) AS rbValue FROM %3")
                   .arg(QLatin1String(Function), CheckedName(FIndexFieldName, "index field"),
                        CheckedName(FTableName, "table")));
    Q.Open();
    TField *Field = Q.FieldByName(QStringLiteral("rbValue"));
    const qint64 Value = Q.Eof() || Field->IsNull() ? Empty : Field->AsLargeInt();
    Q.Close();
    return Value;
}

// Only asked once the open window is read to its end, which the statement may replace.
qint64 TrbCustomTextZOLTDALLink::HighestValue() {
    if (KnownHighest >= 0)
        return KnownHighest;
    // Keeps the answer for the rest of the walk, so a table with many gaps is not asked for its
    // maximum after each empty window.
    if (!FHighestKnown) {
        FHighest = Aggregate("MAX", -1);
        FHighestKnown = true;
    }
    return FHighest;
}

qint64 TrbCustomTextZOLTDALLink::Highest() {
    FHighestKnown = false;
    const qint64 H = KnownHighest >= 0 ? KnownHighest : Aggregate("MAX", -1);
    FHighest = H;
    FHighestKnown = true;
    // Leaves the link on that row and ends a walk in progress. A missing row is no error here: an
    // empty table gives -1.
    GotoLocation(H);
    return H;
}

qint64 TrbCustomTextZOLTDALLink::Lowest() {
    if (OnLowest) {
        const qint64 L = OnLowest();
        // OnLowest names a starting point that need not exist as a row, so the nearest row after
        // it will do. The value returned is still the starting point; GetLocation gives the row's
        // own number.
        if (!GotoNearestLocation(L))
            RaiseRubiconError(rbeNoNearLocation,
                              QStringLiteral("the text table \"%1\" has no row from %2 on")
                                  .arg(FTableName)
                                  .arg(L));
        return L;
    }
    // A separate flag tells whether the lowest is known, because 0 can be a real location.
    const qint64 L = KnowsLowest ? KnownLowest : Aggregate("MIN", 0);
    GotoLocation(L);
    return L;
}

void TrbCustomTextZOLTDALLink::GetFieldNames(TStrings &List) {
    TZOLTAbstractConnection *Conn = FSQLQuery ? FSQLQuery->Connection() : nullptr;
    if (!Conn) {
        List.Clear();
        return;
    }
    // The connection is opened if need be and put back afterwards as it was found.
    const bool Was = Conn->Connected();
    Conn->SetConnected(true);
    Conn->GetFieldNames(FTableName, List);
    Conn->SetConnected(Was);
}

void TrbCustomTextZOLTDALLink::GetIndexNames(TStrings &List) {
    List.Clear();
}

KV_DEFINE_CLASS(TrbTextZOLTDALLink, TrbCustomTextZOLTDALLink)
TrbTextZOLTDALLink::~TrbTextZOLTDALLink() = default;
KV_DEFINE_CLASS(TrbMakeTextZOLTDALLink, TrbCustomTextZOLTDALLink)
TrbMakeTextZOLTDALLink::~TrbMakeTextZOLTDALLink() = default;

// Gives each link a query of its own, as a link's statements replace one another and a shared
// query would break a text walk at the first word lookup. The links refer to the callers' queries,
// which must stay alive as long as the links use them.
void rbJoinZOLTDALLinks(TZOLTAbstractConnection *Connection, int MinIndex,
                        TrbCustomWordsZOLTDALLink &Words, TZOLTAbstractQuery &WordsQuery,
                        TrbCustomTextZOLTDALLink &Text, TZOLTAbstractQuery &TextQuery) {
    WordsQuery.SetConnection(Connection);
    TextQuery.SetConnection(Connection);
    Words.SetSQLQuery(&WordsQuery);
    Text.SetSQLQuery(&TextQuery);
    // A negative MinIndex leaves OnLowest as it is, so Lowest normally asks the table. The number
    // is captured by value and outlasts this call.
    if (MinIndex >= 0)
        Text.OnLowest = [MinIndex] { return qint64(MinIndex); };
}

// Call it before the first statement: names still empty are refused by CheckedName. The order of
// IndexedFields is the order in which GetText joins the columns' text.
void rbSetZOLTDALTables(TrbCustomWordsZOLTDALLink &Words, TrbCustomTextZOLTDALLink &Text,
                        const QString &WordsTable, const QString &TextTable,
                        const QString &IndexFieldName, const QStringList &IndexedFields) {
    Words.SetTableName(WordsTable);
    Text.SetTableName(TextTable);
    Text.SetIndexFieldName(IndexFieldName);
    Text.SetIndexedFields(IndexedFields);
}
