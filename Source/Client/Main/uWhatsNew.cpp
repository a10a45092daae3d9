/*
 * Orders the What's New entries for display and sends the text view to a printer or a preview
 * dialog. SortItems turns the three-way result of the comparer into the less-than test that the
 * list's Sort takes, and WhatsNewHelper wraps a factory that creates the window as an MDI form.
 */
#include "uWhatsNew.h"

#include "uMain.h"

#include "UI/Forms.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBrowser>

int TWhatsNewComparer::Compare(const TZOLTWhatsNewItem &Left, const TZOLTWhatsNewItem &Right) {
    const QString &Common = ZOLTWhatsNewConsts().CommonChangeDescriptor;
    const bool LeftCommon = Left.Module == Common;
    const bool RightCommon = Right.Module == Common;
    // If just one side is common, it goes first. Past this test both are common or neither is, so
    // looking at Left alone is enough below.
    if (LeftCommon != RightCommon)
        return LeftCommon ? -1 : 1;
    if (!LeftCommon) {
        const int ByModule = QString::compare(Left.Module, Right.Module, Qt::CaseSensitive);
        if (ByModule != 0)
            return ByModule < 0 ? -1 : 1;
    }
    if (Left.ItemDate.Value() == Right.ItemDate.Value())
        return 0;
    // A later date on the left gives -1: 5 March sorts before 1 March.
    return Left.ItemDate.Value() > Right.ItemDate.Value() ? -1 : 1;
}

KV_DEFINE_CLASS(TfrmWhatsNew, TZOLTWhatsNewMW)

TfrmWhatsNew::TfrmWhatsNew(TComponent *AOwner)
    : TZOLTWhatsNewMW(AOwner, QStringLiteral("WhatsNewSvc")) {}

TfrmWhatsNew::~TfrmWhatsNew() = default;

void TfrmWhatsNew::SortItems() {
    FWhatsNewItems.Sort([](const TZOLTWhatsNewItem *L, const TZOLTWhatsNewItem *R) {
        return TWhatsNewComparer::Compare(*L, *R) < 0;
    });
}

void TfrmWhatsNew::PrintItems(bool Preview) {
    QPrinter Printer;
    Printer.setDocName(QStringLiteral("Whats New"));
    if (!Preview) {
        rvwWhatsNew->print(&Printer);
        return;
    }
    QPrintPreviewDialog Dialog(&Printer, this);
    Dialog.setWindowTitle(QStringLiteral("Whats New"));
    // The preview can ask for its pages more than once while exec runs, so each request prints the
    // view afresh on the printer it passes.
    connect(&Dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *P) { rvwWhatsNew->print(P); });
    Dialog.exec();
}

TZOLTWhatsNewHelper WhatsNewHelper() {
    return TZOLTWhatsNewHelper(
        [] { return TfrmZOLTForm::CreateMDI<TfrmWhatsNew>(&Application()); });
}
