#pragma once

#include "KVLibGlobal.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class TdatZOLTSpellCheckRichview;
class TRichViewEdit;
class TSpellChecker;

// The settings of a rich-text action panel: its dialogs and the native file format.
struct TRVActionPanelSettings {
    QString DialogFontName = QStringLiteral("Tahoma");
    QString RVFFilter = QStringLiteral("RichView Files (*.rvf)|*.rvf");
    QString DefaultExt = QStringLiteral("rvf");
    QString RVFormatTitle = QStringLiteral("RichView Format");
    QString DefaultFileName = QStringLiteral("Untitled.rvf");
    bool ShowSoftPageBreaks = true;
    QString Language = QStringLiteral("English (US)");
    TRichViewEdit *DefaultControl = nullptr; // not owned
};

// Office documents become rich text through the office suite, where it is installed: each is
// converted to RTF in a private folder of its own and read into the editor.
class KVLIB_EXPORT TRVOfficeConverter {
public:
    // The open filters, one per converter: "Word Documents (*.doc;*.docx)" and so on.
    static QStringList Filters();
    // The office program, found on the PATH when not set; tests point it at their own.
    static QString Program();
    static void SetProgram(const QString &Path);
    // Reads FileName with converter Index into Editor; raises with a clear message when the
    // conversion fails or the office suite is not installed, leaving the editor as it was.
    static void ImportRVF(const QString &FileName, int Index, TRichViewEdit &Editor);
};

// The process-wide checker behind live spelling in the rich-text subform.
class KVLIB_EXPORT TZOLTRichViewGlobals {
public:
    TZOLTRichViewGlobals();
    TZOLTRichViewGlobals(const TZOLTRichViewGlobals &) = delete;
    TZOLTRichViewGlobals &operator=(const TZOLTRichViewGlobals &) = delete;
    ~TZOLTRichViewGlobals();

    // Checks the whole document of RVEdit (the parent form is not used).
    void CheckRichViewEdit(TRichViewEdit *RVEdit, QWidget *aParentForm);
    bool WordAcceptable(const QString &aWord) const;
    TSpellChecker &splchkRichView();
    TdatZOLTSpellCheckRichview &SpellModule() { return *FSpell; }

    TRVActionPanelSettings rcpMain;

private:
    std::unique_ptr<TdatZOLTSpellCheckRichview> FSpell;
};

// The one of the process, made on first use (the user's files are read then, not at load).
KVLIB_EXPORT TZOLTRichViewGlobals &ZOLTRichViewGlobals();
