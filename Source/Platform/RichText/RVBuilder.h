#pragma once

#include "RichText/RVStyle.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <map>

class QTextDocument;
class QTextTable;
class QTextTableFormat;

// Builds a document item by item at its end, as a note is written: each piece starts a new
// paragraph in a paragraph style, or continues the current one (ParaNo -1).
class KVRTL_EXPORT TRVDocumentBuilder {
public:
    static constexpr int ContinuePara = -1;

    TRVDocumentBuilder(QTextDocument &Doc, const TRVStyle &Style);

    QTextDocument &Document() const { return FDoc; }
    const TRVStyle &Style() const { return FStyle; }
    // True until the first item: the document's own first paragraph is still unused.
    bool IsEmpty() const;

    // One run of text ("\n" is not a paragraph break here: text comes as it is stored).
    void AddNL(const QString &Text, int StyleNo, int ParaNo, int Tag = 0);
    // Lines of Text (any line ending): the first with FirstParaNo, the others with OtherParaNo;
    // trailing line ends are dropped when DefAsSingle.
    void AddTextNLW(const QString &Text, int StyleNo, int FirstParaNo, int OtherParaNo,
                    bool DefAsSingle = true);
    // A table at the end; the paragraph the document keeps after it is the next new one.
    QTextTable *AddTable(int Rows, int Columns, const QTextTableFormat &Format);
    // An empty run of StyleNo that starts a new paragraph.
    void AddEmptyPara(int StyleNo = 0, int ParaNo = 0, int Tag = 0);

private:
    void StartPara(int ParaNo);
    // Made once per style: the document's format table finds a format it already holds by the
    // format's own cached hash, which a format built afresh has to compute again.
    const QTextCharFormat &CharFormat(int StyleNo);
    const QTextBlockFormat &BlockFormat(int ParaNo);

    QTextDocument &FDoc;
    const TRVStyle &FStyle;
    bool FAfterTable = false;
    // At the end of the document before each addition.
    QTextCursor FEnd;
    std::map<int, QTextCharFormat> FFormats;
    std::map<int, QTextBlockFormat> FParaFormats;
};
