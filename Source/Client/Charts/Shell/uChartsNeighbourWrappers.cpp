/*
 * A frame with one centred label naming the subsystem that brings the window; the title is empty
 * because subsystem texts ignore it.
 */
#include "uChartsNeighbourWrappers.h"

#include <QLabel>
#include <QVBoxLayout>

TChartsNeighbourFrame::TChartsNeighbourFrame(TChartsNeighbourKind Kind, QWidget *Parent)
    : QFrame(Parent) {
    auto *Text = new QLabel(ChartsNeighbourText(Kind, QString()), this);
    Text->setObjectName(QStringLiteral("lblNeighbourWindow"));
    Text->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(this))->addWidget(Text);
}

TChartsNeighbourFrame::~TChartsNeighbourFrame() = default;
