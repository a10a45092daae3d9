#pragma once

#include "Report/frxClass.h"
#include "RichText/RVStyle.h"

#include <QByteArray>

#include <memory>

class QTextDocument;

// A rich-text document on a report band: laid out in the view's width, one text item per run of
// a line, so a stretched band grows with the document and breaks across pages between lines.
class KVRTL_EXPORT TfrxRichViewView : public TfrxCustomItemsView {
    KV_CLASS(TfrxRichViewView, TfrxCustomItemsView)

public:
    explicit TfrxRichViewView(TComponent *owner = nullptr);
    ~TfrxRichViewView() override;

    // The document in the native stored form; raises ERichTextError for anything else.
    void LoadFromBytes(const QByteArray &native);
    QTextDocument &Document() const { return *FDocument; }
    const TRVStyle &Style() const { return FStyle; }

    QList<TRptItem> LayOutItems(TRptUnit Width) override;

private:
    std::unique_ptr<QTextDocument> FDocument;
    TRVStyle FStyle;
};

// The items of a document laid out Width thousandths of an inch wide, from its top-left corner.
KVRTL_EXPORT QList<TRptItem> RichTextToReportItems(const QTextDocument &Doc, const TRVStyle &Style,
                                                   TRptUnit Width);
