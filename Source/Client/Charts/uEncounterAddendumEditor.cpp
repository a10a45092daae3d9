/*
 * Builds a placeholder window: the constructor sets the caption and puts one centred label with
 * the neighbour-window text on the form. It adds no other control and reads no data.
 */
#include "uEncounterAddendumEditor.h"
#include "uChartsNeighbourWindows.h"

#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEncounterAddendumEditor, TfrmZOLTEditorBase)

TfrmEncounterAddendumEditor::TfrmEncounterAddendumEditor(TComponent *AOwner)
    : TfrmZOLTEditorBase(AOwner) {
    SetCaption(QStringLiteral("Encounter Addendum"));
    auto *Text = new QLabel(
        ChartsNeighbourText(TChartsNeighbourKind::nkOwn, QStringLiteral("Encounter Addendum")),
        this);
    Text->setObjectName(QStringLiteral("lblNeighbourWindow"));
    Text->setAlignment(Qt::AlignCenter);
}

TfrmEncounterAddendumEditor::~TfrmEncounterAddendumEditor() = default;
