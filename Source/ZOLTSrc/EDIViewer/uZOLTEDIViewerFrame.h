#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEDIViewerInclude.h"
#include "uZOLTEDIViewerRecordTree.h"
#include "uZOLTFrame.h"

#include <QByteArray>
#include <QString>
#include <QTableWidget>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class TMemoryStream;
class TStream;
class TSynEdit;
class TSynXMLSyn;
class TZOLTFlatFileLines;

// The field grid: keys and clicks that would land on a column the user cannot edit move on to
// the next (or, going back, the previous) editable one, wrapping into the next or previous row.
class KVLIB_EXPORT TZOLTEDIViewerFieldGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit TZOLTEDIViewerFieldGrid(QWidget *Parent = nullptr);
    ~TZOLTEDIViewerFieldGrid() override;

    bool IsColumnEditable(int Column) const;
    // From the current cell to the nearest editable one, forward or back; stays when none.
    void MoveToEditable(bool Forward);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;

private:
    bool FGoForward = true;
    bool FWrapped = false;
    // Guards against a key the grid forwards to itself being handled twice.
    bool FInKey = false;
};

// An interchange file of any registered format three ways at once: the tree of its records,
// the fields of the selected record under its raw text, and the whole raw text; a list of what
// the loader found above them. Data is loaded from memory only: a file is read once, and a
// stream or text never goes through a temporary file. The tree is a model over the parsed file
// (rows made as they are shown, records as they are selected); the raw text of a parsed file
// is made when it is first shown or asked for. The records a fault was reported at are marked.
class KVLIB_EXPORT TfraZOLTEDIViewerFrame : public TZOLTFrame, public IZOLTFlatFileCallback {
    Q_OBJECT
    KV_CLASS(TfraZOLTEDIViewerFrame, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTFlatFileCallback)

public:
    explicit TfraZOLTEDIViewerFrame(TComponent *AOwner);
    ~TfraZOLTEDIViewerFrame() override;

    // A missing file: the message box, false, and nothing changes.
    bool LoadFromFile(const QString &FileName);
    // The whole stream, from position 0.
    bool LoadFromStream(TMemoryStream &Stream);
    // 8-bit text.
    bool LoadFromString(const QByteArray &Data);
    // Asks first while a file is loaded.
    bool LoadFromClipboard();
    // A scrubbed copy of the loaded data, the stream rewound; the loaded file is not changed.
    // Refuses (EAssertionFailed) without a loaded file, a scrubber or a stream, and for a file
    // its format reported broken.
    void Scrub(TStream *Stream);
    // Not owned; told after each load. Null: none.
    void SetCallback(IZOLTEDIViewerCallback *ACallback) { FCallback = ACallback; }

    bool SoundOn() const { return FSoundOn; }
    void SetSoundOn(bool Value) { FSoundOn = Value; }

    TZOLTFlatFile *FlatFile() const { return FFlatFile.get(); }
    // The format reported structural faults: the records read so far are shown, no copy.
    bool Damaged() const { return FDamaged; }
    bool CanScrub() const { return FFlatFile && FFlatFileScrubberClass && !FDamaged; }
    int RecordRowCount() const;
    // What the raw view shows.
    QString RawText() const;

    // Raw view commands.
    void FormatXML();
    void Revert();
    void Find();
    void ShowRecordNumber();

    void AddMessage(const QString &Text) override;
    void AddWarning(const QString &Text) override;
    void AddError(const QString &Text) override;

    QLabel *lblMessages;
    QTreeWidget *lvMessages;
    QSplitter *splMessages;
    QTabWidget *pgcMain;
    QWidget *tabRecordView;
    QWidget *tabRawView;
    QLabel *lblRecords;
    TZOLTEDIViewerRecordTree *tlRecords;
    QMenu *popRecords;
    QAction *itmExpandAll;
    QAction *itmCollapseAll;
    QLabel *lblRecord;
    QLineEdit *edtRecordNumber;
    QLabel *lblRecordCount;
    QSplitter *splRecords;
    QLabel *lblFields;
    QWidget *pnlRawValue;
    // The event filter compares with these two while the frame is still being built.
    QLineEdit *edtRawValue = nullptr;
    QLabel *lblLength;
    QLabel *lblLengthValue;
    QLabel *lblCurPos;
    QLabel *lblCurPosValue;
    QLabel *lblSelected;
    QLabel *lblStart;
    QLabel *lblStartValue;
    QLabel *lblEnd;
    QLabel *lblEndValue;
    QLabel *lblLen;
    QLabel *lblLenValue;
    TZOLTEDIViewerFieldGrid *grdFields;
    QStatusBar *stbRecords;
    QToolBar *tbrRawView;
    QLineEdit *edtFind;
    QAction *itmFind;
    QAction *itmSelectAll;
    QAction *itmCopy;
    QAction *itmFormatXML;
    QAction *itmShowSpecialChars;
    QAction *itmRevert;
    QMenu *popRaw;
    TSynEdit *synRaw = nullptr;
    TSynXMLSyn *synXML;
    QStatusBar *stbRaw;
    QLabel *lblCaret;

    // Message list icons.
    enum TMessageKind { mkMessage = 0, mkWarning = 1, mkError = 2 };

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void LoadData(QByteArray Data);
    void ClearLoad();
    // All but the messages.
    void ClearData();
    // Parses the lines and fills the tree; the raw text is made when it is first needed.
    void ShowFlatFile(const TZOLTEDIViewerFormatWrapper &Format, TZOLTFlatFileLines &Lines);
    // The records the faults were reported at, marked in the tree.
    void MarkFaults();
    // The parsed file's lines as the raw view shows them.
    QString FlatFileRawText() const;
    // Puts a parsed file's raw text into the editor, once.
    void FillRawText() const;
    void AddMessageRow(const QString &Text, TMessageKind Kind);
    void ShowRecord(int Row);
    void FieldSelected();
    void UpdatePositionLabels();
    void UpdateCaretPanel();
    void SetRawText(const QString &Text, TZOLTEDIViewerRawViewerFormat Format);
    // Keeps Original for Revert unless it cannot be formatted.
    void FormatXMLText(const QString &Original);
    bool AskToLoad(const QString &Title, const QString &Message);
    void ShowProblem(const QString &Caption, const QString &Title, const QString &Message);
    // A record's text with the secret fields of its definition starred.
    static QByteArray MaskedRecordData(const TClaimRecord &Definition, QByteArray Data);
    QString MaskedRawText(const QString &Text) const;

    IZOLTEDIViewerCallback *FCallback = nullptr;
    std::unique_ptr<TZOLTFlatFile> FFlatFile;
    TZOLTFlatFileClass FFlatFileClass = nullptr;
    TZOLTFlatFileScrubberClass FFlatFileScrubberClass = nullptr;
    bool FSoundOn = true;
    bool FDamaged = false;
    QString FRevertText;
    // A parsed file's lines (joined by LF, LastLineEnded whether the last one was ended) until
    // the raw view shows them.
    mutable QByteArray FRawBytes;
    bool FRawLastLineEnded = false;
    mutable bool FRawPending = false;
    int FErrorRows = 0;
    TClaimRecord *FShownRecord = nullptr;
};
