#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What of a window a person could not read whole, each as "<control> <what>": the clipped
// labels and group boxes of ClippedTexts; a label drawn over another control or far from the
// field it names; a button, tab, column header or inspector caption whose text is wider than
// its room; a control cut off by the edge of what holds it; a column header that shows a
// field's name; a placeholder never filled in, a list cell showing "True" or "False"; a
// button showing a placeholder square for its picture. Empty when everything fits.
QStringList WindowTextFaults(QWidget &Window);

// A name as a database spells it ("PatientID", "DEFAULTPROVIDER", "ins_type") rather than a
// caption a person reads ("ID", "Chart", "Zipcode").
bool LooksLikeFieldName(const QString &Text);
