/*
 * Imports office documents by running an external office program, and keeps the one spelling
 * module the process shares. ImportRVF checks its input, copies the document into a temporary
 * folder, has the program write RTF there and loads the result into the editor. The program's path
 * is shared state, read and written under a mutex. TZOLTRichViewGlobals mostly forwards to the
 * spelling module it owns.
 */
#include "uZOLTRichViewGlobals.h"

#include "uZOLTSpellCheckRichview.h"

#include "OS/Processes.h"
#include "RTL/SysUtils.h"
#include "UI/RichViewEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QMutex ProgramLock;
QString &StoredProgram() {
    static QString Program;
    return Program;
}

} // namespace

QStringList TRVOfficeConverter::Filters() {
    return {QStringLiteral("Word Documents (*.doc;*.docx)"),
            QStringLiteral("OpenDocument Text (*.odt)"),
            QStringLiteral("Word Perfect Documents (*.wpd)"),
            QStringLiteral("Works Documents (*.wps)")};
}

// A path that was set wins; otherwise the PATH is searched again on each call, because the result
// is not stored.
QString TRVOfficeConverter::Program() {
    QMutexLocker L(&ProgramLock);
    if (!StoredProgram().isEmpty())
        return StoredProgram();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

void TRVOfficeConverter::SetProgram(const QString &Path) {
    QMutexLocker L(&ProgramLock);
    StoredProgram() = Path;
}

void TRVOfficeConverter::ImportRVF(const QString &FileName, int Index, TRichViewEdit &Editor) {
    const QString Office = Program();
    if (Office.isEmpty())
        throw Exception(QObject::tr("Importing Office documents is not supported on this system."));
    // With four filters, 0 to 3 pass and 4 raises. Past this test the index plays no part: the
    // program is given just the copied file.
    if (Index < 0 || Index >= Filters().size())
        throw Exception(QObject::tr("There is no converter number %1.").arg(Index));
    QFileInfo Source(FileName);
    if (!Source.isFile())
        throw Exception(QObject::tr("The file \"%1\" was not found.").arg(FileName));
    // A folder of its own (0700), and a fixed name in it: the user's file name never reaches
    // the office program's command line, where a leading "-" would read as an option.
    QTemporaryDir Work;
    if (!Work.isValid() || !MakeUserPrivateFolder(Work.path()))
        throw Exception(QObject::tr("No private folder for the conversion can be made."));
    // "Report.DOCX" is copied as "import.docx". The fixed base name is also what makes the output
    // name "import.rtf" known in advance.
    const QString Input = Work.filePath(QStringLiteral("import.") +
                                        Source.suffix().toLower().remove(QLatin1Char('/')));
    if (!QFile::copy(Source.absoluteFilePath(), Input))
        throw Exception(QObject::tr("The file \"%1\" cannot be read.").arg(FileName));
    // A profile of its own keeps the conversion apart from an office instance the user may have
    // open.
    const QString Profile =
        QUrl::fromLocalFile(Work.filePath(QStringLiteral("profile"))).toString();
    int Result = 0;
    const bool Ran =
        RunProgramAndWait(Office,
                          {QStringLiteral("-env:UserInstallation=") + Profile,
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("rtf"), QStringLiteral("--outdir"), Work.path(), Input},
                          Result);
    QFile Rtf(Work.filePath(QStringLiteral("import.rtf")));
    // An exit code of 0 is not enough; the RTF must also exist and open. The editor is first
    // touched after this test, so a failed conversion leaves its text alone.
    if (!Ran || Result != 0 || !Rtf.open(QIODevice::ReadOnly))
        throw Exception(QObject::tr("The file \"%1\" could not be converted.").arg(FileName));
    Editor.LoadRTF(Rtf.readAll());
}

TZOLTRichViewGlobals::TZOLTRichViewGlobals()
    : FSpell(std::make_unique<TdatZOLTSpellCheckRichview>(nullptr)) {}

TZOLTRichViewGlobals::~TZOLTRichViewGlobals() = default;

void TZOLTRichViewGlobals::CheckRichViewEdit(TRichViewEdit *RVEdit, QWidget *aParentForm) {
    Q_UNUSED(aParentForm);
    FSpell->CheckRichViewEdit(RVEdit, nullptr);
}

bool TZOLTRichViewGlobals::WordAcceptable(const QString &aWord) const {
    return FSpell->WordAcceptable(aWord);
}

TSpellChecker &TZOLTRichViewGlobals::splchkRichView() {
    return FSpell->splchkRichView();
}

TZOLTRichViewGlobals &ZOLTRichViewGlobals() {
    static TZOLTRichViewGlobals Globals;
    return Globals;
}
