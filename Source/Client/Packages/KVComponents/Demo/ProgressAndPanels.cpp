/*
 * Adds two sections to the gallery: one with gauges, a step list and a progress dialog that runs a
 * simulated job, and one with alerts, a panel stack, a splitter and screen keys. The job starts
 * from a button: its handler calls Execute on the status dialog, whose OnStartProcessing callback
 * advances stages and percentages while polling Canceled. The status component, the panel
 * container and the splitter are owned by the gallery's root, and the callbacks hold plain
 * pointers.
 */
#include "Gallery.h"

#include "KelButton.h"
#include "KelGauge.h"
#include "KelLabelList.h"
#include "KelStatus.h"
#include "qnAlertPanel.h"
#include "qnPanelContainer.h"
#include "qnScreenKeys.h"
#include "qnSplitter.h"

#include "UI/Guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

void AddProgress(TGallery &gallery) {
    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Gauge, step list and progress"));
    auto *gauge = new TKelGauge(nullptr);
    gauge->setFixedSize(240, 20);
    gauge->SetProgress(60);
    section->addWidget(gauge);
    auto *rainbow = new TKelGauge(nullptr);
    rainbow->setFixedSize(240, 20);
    rainbow->SetRainbow(true);
    rainbow->SetProgress(80);
    section->addWidget(rainbow);

    auto *steps = new TKelLabelList(nullptr);
    TStringList items;
    items.AddStrings(QStringList{"Select the claims", "Print the batch", "Post the charges"});
    steps->SetSelectedStyles(SelectedStyle(TSelectedStyle::ssMakeBold) |
                             SelectedStyle(TSelectedStyle::ssChangeColor) |
                             SelectedStyle(TSelectedStyle::ssDrawBox));
    steps->SetAutoSizeHeight(true);
    steps->SetItems(items);
    steps->SetSelectedItem(2);
    // It sizes itself; the layout keeps that size.
    steps->setFixedSize(steps->size());
    section->addWidget(steps);

    // Owned by the root, which outlives the window, so the button's handler below never holds a
    // pointer to a deleted dialog component.
    auto *status = new TKelStatus(gallery.Root());
    status->SetFormCaption(QStringLiteral("Posting charges"));
    status->SetAbortButton(true);
    status->SetConfirmAbort(true);
    status->SetStages(items);
    // Each stage takes 51 steps (0, 2, ... 100) of at least 15 ms, about 0.8 seconds, so the whole
    // job lasts a little over two seconds. Both loops test Canceled, so an abort ends the current
    // stage and also keeps the next one from starting.
    status->OnStartProcessing = [status] {
        // Three stages of busy work, pumping events so Abort can be pressed.
        for (int stage = 1; stage <= 3 && !status->Canceled; ++stage) {
            status->SetCurrentStage(stage);
            for (int p = 0; p <= 100 && !status->Canceled; p += 2) {
                status->SetProgress(p);
                QElapsedTimer t;
                t.start();
                // Spins instead of sleeping: the events handled here are what lets the dialog
                // repaint and the abort reach Canceled.
                while (t.elapsed() < 15)
                    QCoreApplication::processEvents();
            }
        }
    };
    auto *run = new TKelButton(nullptr);
    run->SetCaption(QStringLiteral("Run a job..."));
    auto *result = new QLabel;
    // The label sits in the same row as the button, so both live and die with the section's box.
    run->OnClick = [status, result](TObject *) {
        result->setText(status->Execute() ? QStringLiteral("Finished") : QStringLiteral("Aborted"));
    };
    auto *row = new QHBoxLayout;
    row->addWidget(run);
    row->addWidget(result);
    row->addStretch();
    section->addLayout(row);
}

void AddPanels(TGallery &gallery) {
    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Alerts, panels, splitter, keys"));
    auto *alerts = new TqnAlertPanel(nullptr);
    alerts->setFixedWidth(320);
    for (const char *text : {"Allergic to penicillin", "Latex allergy", "Fall risk"})
        alerts->AddAlert()->SetCaption(QString::fromLatin1(text));
    // Read after the three alerts are added, so the fixed height is the one the panel has with
    // them in it.
    alerts->setFixedHeight(alerts->height());
    section->addWidget(alerts);

    auto *area = new QWidget;
    // This area has no Qt layout. The stack and the splitter are placed by their alignment, the
    // right-hand pane by fixed coordinates, so the numbers must fit together: the stack takes 150
    // pixels, and the pane covers 160 to 320, the area's full width.
    area->setFixedSize(320, 160);
    auto *stack = new TqnPanelContainer(gallery.Root());
    stack->SetParent(area);
    stack->SetAlign(TAlign::alLeft);
    stack->SetWidth(150);
    for (const char *caption : {"Problems", "Allergies", "Medications"}) {
        auto *item = new TqnPanelContainerItem(stack);
        item->SetHeaderCaption(QString::fromLatin1(caption));
        item->resize(150, 50);
        auto *label = new QLabel(QStringLiteral("(%1)").arg(QString::fromLatin1(caption)), item);
        label->move(6, 6);
    }
    auto *splitter = new TqnSplitter(gallery.Root());
    splitter->SetParent(area);
    splitter->SetAlign(TAlign::alLeft);
    auto *right = new QWidget(area);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(2, 0, 0, 0);
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(QStringLiteral("Search"));
    rightLayout->addWidget(edit);
    auto *keys = new TqnScreenKeys(nullptr);
    keys->setFixedSize(150, 120);
    rightLayout->addWidget(keys);
    right->setGeometry(160, 0, 160, 160);
    // Runs once parents, alignments and widths are set, since it places the aligned children from
    // them.
    AlignControls(area);
    section->addWidget(area);
}

} // namespace

// The order of the two calls decides which grid cell each section gets.
void AddProgressAndPanels(TGallery &gallery) {
    AddProgress(gallery);
    AddPanels(gallery);
}
