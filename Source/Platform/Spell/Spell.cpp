/*
 * Spell-checks single words and walks a text document, stopping at each word that needs an answer.
 * The checker judges a word by the user's options, the ignored and custom words and a Hunspell
 * engine opened at the first lookup; its lists live in small text files that are rewritten on
 * change. The controller runs on top of it: Check starts FindNext, which prompts and returns, and
 * the host's answer (Ignore, Change, Add and the like) edits the document or the lists and calls
 * FindNext again from behind the word. The walk ends in Finish, by reaching the end or by Cancel.
 */
#include "Spell/Spell.h"

#include "OS/Processes.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

#include <hunspell/hunspell.hxx>
#include <mythes.hxx>

#include <algorithm>

namespace {

// Guards the stored setup: both accessors below copy the whole structure while holding it, so a
// reader on another thread never sees a half-written one.
QMutex SetupLock;
TSpellSetup &StoredSetup() {
    static TSpellSetup Setup;
    return Setup;
}

// A folder given in the setup wins as it stands; only an empty one falls back to the user's
// standard location.
QString Filled(const QString &Folder, QStandardPaths::StandardLocation Location) {
    if (!Folder.isEmpty())
        return Folder;
    return QStandardPaths::writableLocation(Location) + QStringLiteral("/Kelva/Spell");
}

QString LoginName() {
    QString Name = qEnvironmentVariable("USER");
    if (Name.isEmpty())
        Name = qEnvironmentVariable("LOGNAME");
    // The name becomes a file name: nothing that could leave the folder.
    Name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    // The filter above keeps dots, so "../ann" arrives here as "..ann" and becomes "user", as does
    // a name of which nothing is left.
    if (Name.isEmpty() || Name.startsWith(QLatin1Char('.')))
        Name = QStringLiteral("user");
    return Name;
}

// A file that cannot be opened reads as an empty list, so a first run without files is no error.
// Lines are trimmed and blank ones dropped.
QStringList ReadLines(const QString &FileName) {
    QStringList Lines;
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly | QIODevice::Text))
        return Lines;
    QTextStream In(&F);
    In.setEncoding(QStringConverter::Utf8);
    while (!In.atEnd()) {
        const QString L = In.readLine().trimmed();
        if (!L.isEmpty())
            Lines << L;
    }
    return Lines;
}

// Written whole or not at all, readable by the user alone.
void WritePrivate(const QString &FileName, const QByteArray &Data) {
    // The folder comes first: the save file below writes its temporary file beside the target.
    const QString Folder = QFileInfo(FileName).absolutePath();
    if (!MakeUserPrivateFolder(Folder))
        throw Exception(
            QStringLiteral("The folder %1 cannot be used for the spelling files.").arg(Folder));
    QSaveFile F(FileName);
    // The conditions run in order and stop at the first failure. Until commit the data sits in a
    // temporary file, so a failure leaves the old file as it was, and the permissions are narrowed
    // before the file takes its final name.
    if (!F.open(QIODevice::WriteOnly) || F.write(Data) != Data.size() ||
        !F.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !F.commit())
        throw Exception(QStringLiteral("The file %1 cannot be written.").arg(FileName));
}

QList<QPair<QString, QString>> ReadPairs(const QString &FileName) {
    QList<QPair<QString, QString>> Pairs;
    for (const QString &L : ReadLines(FileName)) {
        // Split at the first equals sign: "x=a=b" gives the word "x" and the value "a=b". That is
        // why the methods that store pairs refuse the sign in a word but allow it in a
        // replacement. Lines without a sign, or with nothing before it, are skipped.
        const int Eq = int(L.indexOf(QLatin1Char('=')));
        if (Eq > 0)
            Pairs.append({L.left(Eq), L.mid(Eq + 1)});
    }
    return Pairs;
}

void WritePairs(const QString &FileName, const QList<QPair<QString, QString>> &Pairs) {
    QByteArray Data;
    for (const auto &P : Pairs)
        Data += (P.first + QLatin1Char('=') + P.second + QLatin1Char('\n')).toUtf8();
    WritePrivate(FileName, Data);
}

// Drops the earlier pairs for the word before appending, so a word has one value and the newest
// pair stands last.
void SetPair(QList<QPair<QString, QString>> &Pairs, const QString &Word, const QString &Value) {
    Pairs.erase(
        std::remove_if(Pairs.begin(), Pairs.end(), [&](const auto &P) { return P.first == Word; }),
        Pairs.end());
    Pairs.append({Word, Value});
}

// Words the walk looks at: addresses and dotted abbreviations whole, else letters and digits
// with inner apostrophes. The object character of a token or picture is never part of one.
const QRegularExpression &WordPattern() {
    static const QRegularExpression P(
        QStringLiteral(
            "(?<addr>(?:https?://|ftp://|www\\.)[^\\s\\x{FFFC}]*[^\\s\\x{FFFC}.,;:!?)\\]]"
            "|[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+)"
            "|(?<abbr>(?:\\p{L}\\.){2,})"
            "|[\\p{L}\\p{N}]+(?:['\\x{2019}][\\p{L}\\p{N}]+)*"),
        QRegularExpression::UseUnicodePropertiesOption);
    return P;
}

// The options as the configuration file names them.
const std::pair<const char *, bool TSpellOptions::*> OptionKeys[] = {
    {"PrimaryOnly", &TSpellOptions::PrimaryOnly},
    {"RepeatedWords", &TSpellOptions::RepeatedWords},
    {"DualCapitals", &TSpellOptions::DualCapitals},
    {"IgnoreNumbers", &TSpellOptions::IgnoreNumbers},
    {"IgnoreUpperCase", &TSpellOptions::IgnoreUpperCase},
    {"IgnoreInternet", &TSpellOptions::IgnoreInternet},
    {"IgnoreAbbreviations", &TSpellOptions::IgnoreAbbreviations},
    {"LiveSpelling", &TSpellOptions::LiveSpelling},
    {"LiveCorrection", &TSpellOptions::LiveCorrection},
};

} // namespace

TSpellSetup DefaultSpellSetup() {
    QMutexLocker L(&SetupLock);
    return StoredSetup();
}

void SetDefaultSpellSetup(const TSpellSetup &Setup) {
    QMutexLocker L(&SetupLock);
    StoredSetup() = Setup;
}

// What is opened from the dictionary folder and the thesaurus files. ThesaurusTried records the
// attempt, not its success, so missing files are looked for once per engine and not at every
// lookup.
struct TSpellChecker::TEngine {
    std::unique_ptr<Hunspell> Speller;
    std::unique_ptr<MyThes> Thesaurus;
    bool ThesaurusTried = false;
};

TSpellChecker::TSpellChecker(const TSpellSetup &Setup)
    : FSetup(Setup) {
    // The folders and the user name must be settled before Load, which builds its file names from
    // them. The engine is not opened here: a missing dictionary shows up as an exception at the
    // first lookup.
    FSetup.ConfigFolder = Filled(FSetup.ConfigFolder, QStandardPaths::GenericConfigLocation);
    FSetup.DataFolder = Filled(FSetup.DataFolder, QStandardPaths::GenericDataLocation);
    if (FSetup.UserName.isEmpty())
        FSetup.UserName = LoginName();
    Load();
}

TSpellChecker::~TSpellChecker() = default;

void TSpellChecker::Load() {
    const QString Cfg = FSetup.ConfigFolder + QStringLiteral("/Spell.cfg");
    if (QFile::exists(Cfg)) {
        QSettings S(Cfg, QSettings::IniFormat);
        S.beginGroup(FSetup.UserName);
        // The present value is passed as the default, so a key missing from the file leaves its
        // option unchanged.
        for (const auto &[Key, Member] : OptionKeys)
            FOptions.*Member = S.value(QLatin1String(Key), FOptions.*Member).toBool();
    }
    FCustom = ReadLines(CustomDictionaryFile());
    // The auto-correct list has a fixed name and is shared by users of the same data folder; the
    // custom words and the learned suggestions carry the user's name.
    FAutoCorrect = ReadPairs(FSetup.DataFolder + QStringLiteral("/Autocorrect.adu"));
    FLearned = ReadPairs(FSetup.DataFolder + QLatin1Char('/') + FSetup.UserName +
                         QStringLiteral("_sp.adl"));
}

void TSpellChecker::SaveConfig() const {
    const QString Cfg = FSetup.ConfigFolder + QStringLiteral("/Spell.cfg");
    if (!MakeUserPrivateFolder(FSetup.ConfigFolder))
        throw Exception(QStringLiteral("The folder %1 cannot be used for the spelling files.")
                            .arg(FSetup.ConfigFolder));
    {
        // The block ends the settings object before the permissions are set below. Writing happens
        // at sync, so the status is only worth asking after it. Each user has a group of their
        // own, and the other groups in the file stay.
        QSettings S(Cfg, QSettings::IniFormat);
        S.beginGroup(FSetup.UserName);
        for (const auto &[Key, Member] : OptionKeys)
            S.setValue(QLatin1String(Key), FOptions.*Member);
        S.sync();
        if (S.status() != QSettings::NoError)
            throw Exception(QStringLiteral("The file %1 cannot be written.").arg(Cfg));
    }
    QFile::setPermissions(Cfg, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TSpellChecker::SetOptions(const TSpellOptions &Options) {
    // This option decides which dictionaries the engine loads, so a change drops the engine and
    // the next lookup opens a new one. The other options are applied as each word is judged and
    // need no reload.
    if (Options.PrimaryOnly != FOptions.PrimaryOnly)
        FEngine.reset();
    FOptions = Options;
    FCache.clear();
    SaveConfig();
}

// Opens the engine on first need. It is built in a local and handed over only when complete, so an
// exception leaves FEngine empty and the next call tries again.
void TSpellChecker::OpenEngine() const {
    if (FEngine)
        return;
    auto E = std::make_unique<TEngine>();
    const QString Base = FSetup.DictionaryFolder + QLatin1Char('/');
    const QByteArray Aff = QFile::encodeName(Base + FSetup.MainDictionary + QStringLiteral(".aff"));
    const QByteArray Dic = QFile::encodeName(Base + FSetup.MainDictionary + QStringLiteral(".dic"));
    if (!QFile::exists(QString::fromLocal8Bit(Dic)))
        throw Exception(
            QStringLiteral("The dictionary %1 was not found.").arg(QString::fromLocal8Bit(Dic)));
    E->Speller = std::make_unique<Hunspell>(Aff.constData(), Dic.constData());
    // The medical word list is an extra on top of the main dictionary: if its file is missing it
    // is left out without an error, whereas the main dictionary is required.
    if (!FOptions.PrimaryOnly && !FSetup.MedicalDictionary.isEmpty()) {
        const QByteArray Med =
            QFile::encodeName(Base + FSetup.MedicalDictionary + QStringLiteral(".dic"));
        if (QFile::exists(QString::fromLocal8Bit(Med)))
            E->Speller->add_dic(Med.constData());
    }
    // Words added to Hunspell this way live in its memory only, so each new engine must be given
    // the custom words again.
    for (const QString &W : FCustom)
        E->Speller->add(W.toStdString());
    FEngine = std::move(E);
    FCache.clear();
}

bool TSpellChecker::IsKnown(const QString &Word) const {
    // Ignored words are looked up before the cache, so IgnoreAll takes effect even when the word
    // is already cached as unknown.
    if (Word.isEmpty() || FIgnored.contains(Word))
        return true;
    const auto Hit = FCache.constFind(Word);
    if (Hit != FCache.constEnd())
        return *Hit;
    OpenEngine();
    QString W = Word;
    // The typographic apostrophe is looked up as the plain one. The cache keeps the spelling as
    // written, so the two forms have separate entries with the same answer.
    W.replace(QChar(0x2019), QLatin1Char('\''));
    const bool Known = FEngine->Speller->spell(W.toStdString());
    FCache.insert(Word, Known);
    return Known;
}

// True for a slip of the shift key such as "THe": two capitals, then no further capital and at
// least one small letter. "USA", "THeN" and the two-letter "TH" are not meant.
bool TSpellChecker::IsDualCapital(const QString &Word) {
    if (Word.size() < 3 || !Word[0].isUpper() || !Word[1].isUpper())
        return false;
    bool Lower = false;
    for (int I = 2; I < Word.size(); ++I) {
        if (Word[I].isUpper())
            return false;
        Lower = Lower || Word[I].isLower();
    }
    return Lower;
}

// The pattern is anchored at both ends, so the text must be an address as a whole; one with other
// words around it does not count.
bool TSpellChecker::IsInternetAddress(const QString &Text) {
    static const QRegularExpression P(
        QStringLiteral("^(?:(?:https?://|ftp://|www\\.)\\S+|[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+)$"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    return P.match(Text).hasMatch();
}

// The first rule that fits decides, so the order matters: a word with a digit is accepted under
// IgnoreNumbers before its capitals are looked at.
bool TSpellChecker::WordAcceptable(const QString &Word) const {
    bool Letter = false, Digit = false, Lower = false;
    for (const QChar C : Word) {
        Letter = Letter || C.isLetter();
        Digit = Digit || C.isDigit();
        Lower = Lower || C.isLower();
    }
    if (!Letter)
        return true; // numbers and marks are no words
    if (FOptions.IgnoreInternet && IsInternetAddress(Word))
        return true;
    if (Digit && FOptions.IgnoreNumbers)
        return true;
    // The test is the absence of small letters, so letters of scripts without case pass here as
    // well.
    if (!Lower && FOptions.IgnoreUpperCase)
        return true;
    // In the walk only dotted abbreviations and, at most, no plain word end in a dot, since the
    // word pattern leaves a sentence's full stop out.
    if (Word.endsWith(QLatin1Char('.')))
        return FOptions.IgnoreAbbreviations || IsKnown(Word);
    // With DualCapitals on, "THe" is rejected without a lookup; with it off, "The" is looked up
    // instead. An ignored word skips this branch and is accepted by IsKnown.
    if (IsDualCapital(Word) && !FIgnored.contains(Word)) {
        // Not reported: judged as if the slip were not there.
        return !FOptions.DualCapitals && IsKnown(Word.left(1) + Word.mid(1).toLower());
    }
    return IsKnown(Word);
}

QStringList TSpellChecker::Suggest(const QString &Word) const {
    QStringList Result;
    // Read from the back because LearnSuggestion appends: the user's latest choice comes first,
    // then the capitals repaired, then Hunspell's own order. A duplicate keeps its earlier place.
    for (auto It = FLearned.crbegin(); It != FLearned.crend(); ++It)
        if (It->first == Word && !Result.contains(It->second))
            Result << It->second;
    if (IsDualCapital(Word)) {
        const QString Fixed = Word.left(1) + Word.mid(1).toLower();
        if (!Result.contains(Fixed))
            Result << Fixed;
    }
    OpenEngine();
    for (const std::string &S : FEngine->Speller->suggest(Word.toStdString())) {
        const QString Q = QString::fromStdString(S);
        if (!Result.contains(Q))
            Result << Q;
    }
    return Result;
}

void TSpellChecker::IgnoreAll(const QString &Word) {
    FIgnored.insert(Word);
}

QString TSpellChecker::CustomDictionaryFile() const {
    return FSetup.DataFolder + QLatin1Char('/') + FSetup.UserName + QStringLiteral(".adu");
}

void TSpellChecker::AddWord(const QString &Word) {
    if (!HasCustomDictionary())
        throw Exception(QStringLiteral("No custom dictionary is active."));
    // The file holds one word per line, so a word with a line break would come back as two.
    if (Word.isEmpty() || Word.contains(QLatin1Char('\n')) || FCustom.contains(Word))
        return;
    QStringList Words = FCustom;
    Words << Word;
    // The file is written before anything in memory changes: if writing throws, the list and the
    // engine still agree with the old file.
    WritePrivate(CustomDictionaryFile(),
                 (Words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    FCustom = Words;
    if (FEngine)
        FEngine->Speller->add(Word.toStdString());
    // The cached answer is most likely "unknown", and would keep the word reported if it stayed.
    FCache.remove(Word);
}

void TSpellChecker::AddAutoCorrect(const QString &Word, const QString &Replacement) {
    if (!HasCustomDictionary())
        throw Exception(QStringLiteral("No custom dictionary is active."));
    if (Word.isEmpty() || Word.contains(QLatin1Char('=')) || Word.contains(QLatin1Char('\n')) ||
        Replacement.contains(QLatin1Char('\n')))
        throw Exception(QStringLiteral("\"%1\" cannot be auto-corrected.").arg(Word));
    auto Pairs = FAutoCorrect;
    SetPair(Pairs, Word, Replacement);
    WritePairs(FSetup.DataFolder + QStringLiteral("/Autocorrect.adu"), Pairs);
    FAutoCorrect = Pairs;
}

QString TSpellChecker::AutoCorrection(const QString &Word) const {
    for (const auto &P : FAutoCorrect)
        if (P.first == Word)
            return P.second;
    return QString();
}

// Unlike AddAutoCorrect this refuses unusable input silently, being a by-product of a change. A
// word may have several replacements; choosing one again moves it to the end, which Suggest reads
// first.
void TSpellChecker::LearnSuggestion(const QString &Word, const QString &Replacement) {
    if (Word.isEmpty() || Word.contains(QLatin1Char('=')) || Word.contains(QLatin1Char('\n')) ||
        Replacement.isEmpty() || Replacement.contains(QLatin1Char('\n')))
        return;
    auto Pairs = FLearned;
    Pairs.erase(
        std::remove_if(Pairs.begin(), Pairs.end(),
                       [&](const auto &P) { return P.first == Word && P.second == Replacement; }),
        Pairs.end());
    Pairs.append({Word, Replacement});
    WritePairs(FSetup.DataFolder + QLatin1Char('/') + FSetup.UserName + QStringLiteral("_sp.adl"),
               Pairs);
    FLearned = Pairs;
}

QList<TSpellChecker::TMeaning> TSpellChecker::Thesaurus(const QString &Word) const {
    QList<TMeaning> Result;
    // The thesaurus belongs to the engine, so a missing spelling dictionary raises its exception
    // here too.
    OpenEngine();
    if (!FEngine->ThesaurusTried) {
        FEngine->ThesaurusTried = true;
        const QByteArray Idx = QFile::encodeName(FSetup.ThesaurusFile + QStringLiteral(".idx"));
        const QByteArray Dat = QFile::encodeName(FSetup.ThesaurusFile + QStringLiteral(".dat"));
        if (QFile::exists(QString::fromLocal8Bit(Idx)) &&
            QFile::exists(QString::fromLocal8Bit(Dat)))
            FEngine->Thesaurus = std::make_unique<MyThes>(Idx.constData(), Dat.constData());
    }
    if (!FEngine->Thesaurus || Word.isEmpty())
        return Result;
    // Whatever encoding the file names other than UTF-8 is read as Latin-1; the lookup key must be
    // encoded the same way as the file.
    const bool Latin1 = QByteArray(FEngine->Thesaurus->get_th_encoding()).toUpper() != "UTF-8";
    auto Decode = [&](const char *S) {
        return Latin1 ? QString::fromLatin1(S) : QString::fromUtf8(S);
    };
    const QByteArray Key = Latin1 ? Word.toLower().toLatin1() : Word.toLower().toUtf8();
    mentry *Entries = nullptr;
    const int Count = FEngine->Thesaurus->Lookup(Key.constData(), int(Key.size()), &Entries);
    for (int I = 0; I < Count; ++I) {
        TMeaning M;
        M.Meaning = Decode(Entries[I].defn);
        for (int J = 0; J < Entries[I].count; ++J)
            M.Synonyms << Decode(Entries[I].psyns[J]);
        Result << M;
    }
    // The entries are MyThes's memory, to be given back with the same count. The meanings and
    // synonyms were copied into strings before this.
    if (Entries)
        FEngine->Thesaurus->CleanUpAfterLookup(&Entries, Count);
    return Result;
}

// -- the walk over a document

TSpellCheckController::TSpellCheckController(TSpellChecker &Checker)
    : FChecker(Checker) {}

TSpellCheckController::~TSpellCheckController() = default;

// Starts afresh at the top, without the undo steps and change-all words of an earlier walk.
// Ignored words belong to the checker and stay ignored.
void TSpellCheckController::Check(QTextDocument *Document) {
    FDocument = Document;
    FUndo.clear();
    FChangeAll.clear();
    FRepeated = false;
    FindNext(0);
}

QStringList TSpellCheckController::Suggestions() const {
    if (!Active() || FRepeated)
        return {};
    return FChecker.Suggest(FWord);
}

// Looks for the next word to ask about at or behind From, a document position. The block holding
// From is read from its beginning, so the words before it are known but not reported. The prompt
// is the last thing done before returning, so a handler may answer from within it.
void TSpellCheckController::FindNext(int From) {
    const TSpellOptions &O = FChecker.Options();
    // An auto-correction made on the way starts the scan again behind it.
    for (bool Again = true; Again;) {
        Again = false;
        for (QTextBlock B = FDocument->findBlock(From); B.isValid(); B = B.next()) {
            const QString Text = B.text();
            const int Base = B.position();
            QString Previous;
            int PreviousStart = -1, PreviousEnd = -1;
            for (auto It = WordPattern().globalMatch(Text); It.hasNext();) {
                const auto M = It.next();
                const int Start = Base + int(M.capturedStart());
                const int Length = int(M.capturedLength());
                const QString W = M.captured();
                // Hyperlinks are passed over with their text.
                QTextCursor At(FDocument);
                // A cursor reports the format of the character before it, so one past the start
                // gives that of the word's first letter.
                At.setPosition(Start + 1);
                const bool Link = At.charFormat().isAnchor();
                const bool Before = Start < From;
                const QString Gap = PreviousEnd >= 0
                                        ? Text.mid(PreviousEnd - Base, Start - PreviousEnd)
                                        : QString();
                // Only white space may lie between the two: "The the" is a repeat, "the, the" and
                // "10 10" are not. The previous word is forgotten with each block, so a repeat
                // across paragraphs is not seen, nor one after a link.
                const bool Repeat = !Link && O.RepeatedWords && PreviousEnd >= 0 &&
                                    Previous.compare(W, Qt::CaseInsensitive) == 0 &&
                                    !Gap.isEmpty() && Gap.trimmed().isEmpty() &&
                                    !W.front().isDigit();
                const int PrevStart = PreviousStart;
                Previous = Link ? QString() : W;
                PreviousStart = Start;
                PreviousEnd = Start + Length;
                if (Before || Link ||
                    (!M.captured(QStringLiteral("addr")).isEmpty() && O.IgnoreInternet))
                    continue;
                // Both words must lie at or behind From. With "the the the", the first pair is
                // reported at 0 to 7; after Ignore the walk goes on from 7, and the third word is
                // no repeat because its predecessor starts at 4.
                if (Repeat && PrevStart >= From) {
                    FStart = PrevStart;
                    // The word asked about is the whole pair with its gap, so Change replaces both
                    // words at once.
                    FWord = Text.mid(PrevStart - Base, Start + Length - PrevStart);
                    FRepeated = true;
                    if (OnPrompt)
                        OnPrompt(FWord, true);
                    return;
                }
                if (FChecker.WordAcceptable(W))
                    continue;
                const QString Auto =
                    FChangeAll.contains(W) ? FChangeAll.value(W) : FChecker.AutoCorrection(W);
                // A word chosen for change-all goes before the auto-correct list and may have an
                // empty replacement, which deletes it; an empty entry in the list changes nothing.
                if (!Auto.isNull() && (FChangeAll.contains(W) || !Auto.isEmpty())) {
                    std::vector<TEdit> Group;
                    Replace(Group, Start, Length, Auto);
                    FUndo.push_back(std::move(Group));
                    // The walk goes on behind the inserted text, which is not checked itself, so a
                    // replacement that is also misspelt cannot start an endless round. The block's
                    // text was read before the edit, hence the new scan.
                    From = Start + int(Auto.size());
                    Again = true;
                    break;
                }
                FStart = Start;
                FWord = W;
                FRepeated = false;
                if (OnPrompt)
                    OnPrompt(FWord, false);
                return;
            }
            if (Again)
                break;
        }
    }
    Finish(false);
}

// Makes one edit and records its position with the new and old text, which Undo needs to find and
// reverse it. The caller decides which edits form one undo step.
void TSpellCheckController::Replace(std::vector<TEdit> &Group, int Start, int Length,
                                    const QString &Text) {
    QTextCursor C(FDocument);
    C.setPosition(Start);
    C.setPosition(Start + Length, QTextCursor::KeepAnchor);
    const QString Old = C.selectedText();
    C.insertText(Text);
    Group.push_back({Start, Text, Old});
}

QString TSpellCheckController::TextAt(int Start, int Length) const {
    QTextCursor C(FDocument);
    // Both ends are held to the last valid cursor position, so in a document that has become
    // shorter the result is merely shorter and fails the comparison.
    C.setPosition(std::min(Start, FDocument->characterCount() - 1));
    C.setPosition(std::min(Start + Length, FDocument->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    return C.selectedText();
}

bool TSpellCheckController::IsLinkAt(int Position) const {
    QTextCursor At(FDocument);
    At.setPosition(Position + 1);
    return At.charFormat().isAnchor();
}

// The document may be edited between the prompt and the answer; this tells whether the recorded
// position still holds the word.
bool TSpellCheckController::WordStillThere() const {
    return TextAt(FStart, int(FWord.size())) == FWord;
}

void TSpellCheckController::Ignore() {
    if (!Active())
        return;
    FindNext(FStart + int(FWord.size()));
}

void TSpellCheckController::IgnoreAll() {
    if (!Active())
        return;
    // A repeated pair is passed over this once only: its text is two words and no entry for the
    // ignored list.
    if (!FRepeated) {
        FChecker.IgnoreAll(FWord);
        if (OnWordAccepted)
            OnWordAccepted(FWord);
    }
    FindNext(FStart + int(FWord.size()));
}

void TSpellCheckController::Change(const QString &Replacement) {
    if (!Active())
        return;
    if (!WordStillThere()) {
        FindNext(FStart); // changed meanwhile: ask again about what is there now
        return;
    }
    std::vector<TEdit> Group;
    Replace(Group, FStart, int(FWord.size()), Replacement);
    FUndo.push_back(std::move(Group));
    // The replacement of a repeated pair is no spelling suggestion, so it is not learned.
    if (!FRepeated)
        FChecker.LearnSuggestion(FWord, Replacement);
    FindNext(FStart + int(Replacement.size()));
}

void TSpellCheckController::ChangeAll(const QString &Replacement) {
    if (!Active())
        return;
    if (FRepeated || !WordStillThere()) {
        Change(Replacement);
        return;
    }
    // Every whole occurrence, the earlier ones too, as one step to undo; later ones that the
    // walk still meets are changed as it passes.
    std::vector<TEdit> Group;
    // Resume must land behind the current word after the edits, and each earlier occurrence moves
    // it by Shift. With "alot" at 0 and 20, the walk at 20 and "a lot" as replacement, Shift is 1
    // and Resume goes from 25 to 26, the end of the second replacement, now at 21.
    const int Shift = int(Replacement.size()) - int(FWord.size());
    int Resume = FStart + int(Replacement.size());
    QList<int> Starts;
    // The positions are gathered before the first edit. The match is exact, so "Teh" stays when
    // "teh" is changed, and text in links is left alone.
    for (QTextBlock B = FDocument->begin(); B.isValid(); B = B.next())
        for (auto It = WordPattern().globalMatch(B.text()); It.hasNext();) {
            const auto M = It.next();
            const int At = B.position() + int(M.capturedStart());
            if (M.captured() == FWord && !IsLinkAt(At))
                Starts << At;
        }
    // From the last to the first, so that no edit moves a position still to be used.
    for (int I = int(Starts.size()) - 1; I >= 0; --I) {
        Replace(Group, Starts[I], int(FWord.size()), Replacement);
        if (Starts[I] < FStart)
            Resume += Shift;
    }
    // The edits were made from the end: their positions hold as recorded.
    FUndo.push_back(std::move(Group));
    FChangeAll.insert(FWord, Replacement);
    FChecker.LearnSuggestion(FWord, Replacement);
    FindNext(Resume);
}

void TSpellCheckController::Add() {
    if (!Active() || FRepeated)
        return;
    // If the word cannot be saved the exception leaves the walk where it is, with the same word
    // still open.
    FChecker.AddWord(FWord);
    if (OnWordAccepted)
        OnWordAccepted(FWord);
    FindNext(FStart + int(FWord.size()));
}

void TSpellCheckController::AutoCorrect(const QString &Replacement) {
    if (!Active() || FRepeated)
        return;
    // The pair is stored before the text is touched, so a refused or unwritable one leaves the
    // document unchanged.
    FChecker.AddAutoCorrect(FWord, Replacement);
    Change(Replacement);
}

void TSpellCheckController::Undo() {
    if (!Active() || FUndo.empty())
        return;
    std::vector<TEdit> Group = std::move(FUndo.back());
    FUndo.pop_back();
    // Undone in the reverse order of making, so each position is as it was recorded. Tried
    // on a copy of the text first: when the user edited it since, nothing is undone rather
    // than the wrong characters.
    QString Text = FDocument->toRawText();
    for (auto It = Group.rbegin(); It != Group.rend(); ++It) {
        if (Text.mid(It->Start, It->NewText.size()) != It->NewText) {
            // Once one position is wrong the older steps cannot be relied on either, so the whole
            // history goes and the walk asks again from the current word.
            FUndo.clear();
            FindNext(FStart);
            return;
        }
        Text.replace(It->Start, It->NewText.size(), It->OldText);
    }
    // Starts above the valid positions and drops to the earliest edit undone, from where the walk
    // resumes.
    int From = FDocument->characterCount();
    for (auto It = Group.rbegin(); It != Group.rend(); ++It) {
        QTextCursor C(FDocument);
        C.setPosition(It->Start);
        C.setPosition(It->Start + int(It->NewText.size()), QTextCursor::KeepAnchor);
        C.insertText(It->OldText);
        From = std::min(From, It->Start);
    }
    // Otherwise the scan would at once change again the words just restored.
    FChangeAll.clear();
    FindNext(From);
}

// Ends the walk early; changes already made stay in the document.
void TSpellCheckController::Cancel() {
    Finish(true);
}

void TSpellCheckController::Finish(bool Cancelled) {
    // A second call does nothing, so OnFinished is called at most once for a walk. The document is
    // let go before the callback, which may therefore start a new Check.
    if (!FDocument)
        return;
    FDocument = nullptr;
    FWord.clear();
    FRepeated = false;
    if (OnFinished)
        OnFinished(Cancelled);
}
