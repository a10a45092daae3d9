#pragma once

#include "Report/ReportPages.h"

#include "DB/MemDataSet.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Where a text landed on the finished pages.
struct TReportTextAt {
    int Page = -1; // 0-based; -1 when not found
    double Left = 0;
    double Top = 0;
};

// The nth (0-based) text item equal to text.
inline TReportTextAt ReportFindText(const TRptDocument &doc, const QString &text, int nth = 0) {
    for (int p = 0; p < doc.Pages.size(); ++p)
        for (const TRptItem &item : doc.Pages[p].Items)
            if (item.Kind == TRptItemKind::Text && item.Text == text && nth-- == 0)
                return {p, RptToInches(item.Left), RptToInches(item.Top)};
    return {};
}

inline QStringList ReportTexts(const TRptDocument &doc, int page = -1) {
    QStringList texts;
    for (int p = 0; p < doc.Pages.size(); ++p)
        if (page < 0 || p == page)
            for (const TRptItem &item : doc.Pages[p].Items)
                if (item.Kind == TRptItemKind::Text)
                    texts.append(item.Text);
    return texts;
}

// Runs a tool of poppler-utils or qpdf; empty when the tool is not installed.
inline QString ReportTool(const QString &program, const QStringList &args,
                          int *exitCode = nullptr) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The texts pdftotext finds in a PDF, one per non-empty line, page breaks dropped.
inline QStringList ReportPdfTexts(const QString &path) {
    QStringList texts;
    for (const QString &line :
         ReportTool("pdftotext", {"-layout", path, "-"}).split('\n', Qt::SkipEmptyParts))
        if (const QString text = line.trimmed().remove('\f').trimmed(); !text.isEmpty())
            texts.append(text);
    return texts;
}

// A data set of (Key, Name) rows.
inline std::unique_ptr<TMemDataSet> ReportRows(const QList<QPair<QString, QString>> &rows) {
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add("Key", TFieldType::ftString, 20);
    ds->FieldDefs().Add("Name", TFieldType::ftString, 200);
    ds->CreateDataSet();
    for (const auto &[key, name] : rows)
        ds->AppendRecord({key, name});
    return ds;
}

#define EXPECT_AT(found, page, left, top)                                                          \
    do {                                                                                           \
        const TReportTextAt at_ = (found);                                                         \
        EXPECT_EQ(at_.Page, page);                                                                 \
        EXPECT_NEAR(at_.Left, left, 0.01);                                                         \
        EXPECT_NEAR(at_.Top, top, 0.01);                                                           \
    } while (0)
