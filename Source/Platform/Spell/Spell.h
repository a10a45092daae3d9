#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

// Spelling on hunspell: the American main dictionary with the medical one beside it, and per
// user a custom dictionary, an auto-correct list, learned suggestions and the options. The
// user's files live in the user's own folders (made 0700, files 0600), never where other
// users could read or change them.

// What the checker reports or passes over.
struct KVRTL_EXPORT TSpellOptions {
    bool PrimaryOnly = false;        // the main dictionary alone, without the medical one
    bool RepeatedWords = true;       // report a word written twice in a row
    bool DualCapitals = true;        // report "THe"
    bool IgnoreNumbers = false;      // pass over words holding digits
    bool IgnoreUpperCase = false;    // pass over words in capitals
    bool IgnoreInternet = true;      // pass over web and mail addresses
    bool IgnoreAbbreviations = true; // pass over short capitals with periods ("U.S.")
    bool LiveSpelling = true;
    bool LiveCorrection = true;
    bool operator==(const TSpellOptions &) const = default;
};

// Where the dictionaries and the user's files are. Empty folders take the defaults:
// $XDG_CONFIG_HOME/Kelva/Spell and $XDG_DATA_HOME/Kelva/Spell, the user's login name.
struct KVRTL_EXPORT TSpellSetup {
    QString DictionaryFolder = QStringLiteral("/usr/share/hunspell");
    QString MainDictionary = QStringLiteral("en_US");
    QString MedicalDictionary = QStringLiteral("en_med_glut");
    QString ThesaurusFile = QStringLiteral("/usr/share/mythes/th_en_US_v2");
    QString ConfigFolder;
    QString DataFolder;
    QString UserName;
    // Without one, words cannot be added nor auto-corrections made.
    bool CustomDictionary = true;
};

// The setup new checkers take; tests point the folders at their own.
KVRTL_EXPORT TSpellSetup DefaultSpellSetup();
KVRTL_EXPORT void SetDefaultSpellSetup(const TSpellSetup &Setup);

class KVRTL_EXPORT TSpellChecker {
public:
    explicit TSpellChecker(const TSpellSetup &Setup = DefaultSpellSetup());
    TSpellChecker(const TSpellChecker &) = delete;
    TSpellChecker &operator=(const TSpellChecker &) = delete;
    ~TSpellChecker();

    const TSpellSetup &Setup() const { return FSetup; }
    const TSpellOptions &Options() const { return FOptions; }
    // Takes the options and keeps them in the user's configuration file.
    void SetOptions(const TSpellOptions &Options);

    // The word is in a dictionary, the custom one or the ignore list (no options applied).
    bool IsKnown(const QString &Word) const;
    // The verdict for a word as written, the options applied (live spelling asks this).
    bool WordAcceptable(const QString &Word) const;
    // Capitals as in "THe": two capitals first, then small letters.
    static bool IsDualCapital(const QString &Word);
    static bool IsInternetAddress(const QString &Text);
    // Learned replacements first, then the dictionary's, without repeats.
    QStringList Suggest(const QString &Word) const;

    // For this run only.
    void IgnoreAll(const QString &Word);
    // The custom dictionary: file "<user>.adu", one word a line.
    bool HasCustomDictionary() const { return FSetup.CustomDictionary; }
    QString CustomDictionaryFile() const;
    void AddWord(const QString &Word);
    QStringList CustomWords() const { return FCustom; }
    // The auto-correct list: file "Autocorrect.adu", lines "word=replacement".
    void AddAutoCorrect(const QString &Word, const QString &Replacement);
    QString AutoCorrection(const QString &Word) const;
    // Learned suggestions: file "<user>_sp.adl", lines "word=replacement", newest last.
    void LearnSuggestion(const QString &Word, const QString &Replacement);

    // Synonyms by meaning from the thesaurus; empty when the word or the thesaurus is missing.
    struct TMeaning {
        QString Meaning;
        QStringList Synonyms;
    };
    QList<TMeaning> Thesaurus(const QString &Word) const;

private:
    struct TEngine;
    void OpenEngine() const;
    void Load();
    void SaveConfig() const;

    TSpellSetup FSetup;
    TSpellOptions FOptions;
    QStringList FCustom;
    QSet<QString> FIgnored;
    QList<QPair<QString, QString>> FAutoCorrect;
    QList<QPair<QString, QString>> FLearned;
    mutable std::unique_ptr<TEngine> FEngine;
    mutable QHash<QString, bool> FCache;
};

// Walks a document's text (never its merge tokens, pictures or links) from the start and
// stops at each word the checker refuses, asking OnPrompt; the caller answers with one of the
// actions, after which the walk goes on. OnFinished ends a walk, cancelled or not.
class KVRTL_EXPORT TSpellCheckController {
public:
    explicit TSpellCheckController(TSpellChecker &Checker);
    ~TSpellCheckController();

    void Check(QTextDocument *Document);
    bool Active() const { return FDocument != nullptr; }
    TSpellChecker &Checker() { return FChecker; }

    // The problem shown: the word, or for a repeated word both words with what is between.
    QString Word() const { return FWord; }
    bool Repeated() const { return FRepeated; }
    int WordStart() const { return FStart; }
    QStringList Suggestions() const;

    void Ignore();
    void IgnoreAll();
    void Change(const QString &Replacement);
    void ChangeAll(const QString &Replacement);
    void Add();
    void AutoCorrect(const QString &Replacement);
    bool CanUndo() const { return !FUndo.empty(); }
    void Undo();
    void Cancel();

    std::function<void(const QString &Word, bool Repeated)> OnPrompt;
    std::function<void(bool Cancelled)> OnFinished;
    // A word is no longer wrong (ignored or added): live-spelling marks are to go.
    std::function<void(const QString &Word)> OnWordAccepted;

private:
    struct TEdit {
        int Start;
        QString NewText;
        QString OldText;
    };
    void FindNext(int From);
    void Replace(std::vector<TEdit> &Group, int Start, int Length, const QString &Text);
    void Finish(bool Cancelled);
    QString TextAt(int Start, int Length) const;
    bool IsLinkAt(int Position) const;
    // The word prompted is still there: the user may have edited the text since.
    bool WordStillThere() const;

    TSpellChecker &FChecker;
    QTextDocument *FDocument = nullptr;
    QString FWord;
    bool FRepeated = false;
    int FStart = 0;
    std::vector<std::vector<TEdit>> FUndo;
    QHash<QString, QString> FChangeAll;
};
