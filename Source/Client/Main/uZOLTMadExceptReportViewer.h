#pragma once

#include "uZOLTMadExceptReportParser.h"

#include "uZOLTChoice.h"

#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolBar;
class TDataSource;
class TMemDataSet;
class TdxDBGrid;

// "Exception Report Viewer": the crash reports of a file, of the clipboard or of a text, newest
// first, with the current one's text below.
class TZOLTMadExceptReportViewer : public TfrmZOLTChoice,
                                   public IZOLTMadExceptReportParserCallback {
    Q_OBJECT
    KV_CLASS(TZOLTMadExceptReportViewer, TfrmZOLTChoice)

public:
    explicit TZOLTMadExceptReportViewer(TComponent *AOwner);
    ~TZOLTMadExceptReportViewer() override;

    void Open();
    void OpenFromFile(const QString &Filename);
    void OpenFromString(const QString &Data, const QString &SourceName);
    void OpenFromClipboard();

    void ParsedResult(const TZOLTMadExceptReport &Report) override;

    const QString &CurrentSource() const { return FCurrentSource; }

    TMemDataSet *memReports = nullptr;
    TDataSource *dsrReports = nullptr;
    TdxDBGrid *grdReports = nullptr;
    QPlainTextEdit *memReport = nullptr;
    QToolBar *tbrMain = nullptr;
    QToolBar *tbrReport = nullptr;
    QAction *actOpenFromFile = nullptr;
    QAction *actOpenFromClipboard = nullptr;
    QAction *actPickColumns = nullptr;
    QAction *actCopy = nullptr;
    QAction *actCopyReport = nullptr;
    QLabel *lblCurrentSource = nullptr;

protected:
    // The open-file dialog; empty when cancelled.
    virtual QString SelectReportFile();

private:
    // Fills the table by Parse, with the source shown as Source.
    void Load(const QString &Source, const std::function<void()> &Parse);
    void ShowCurrentReport();
    void SetCurrentSource(const QString &Source);

    std::unique_ptr<TZOLTMadExceptReportParser> FParser;
    int FNextID = 0;
    QString FCurrentSource;
};
