#pragma once

#include "KVLibGlobal.h"

#include <QString>

class QLabel;

// The label markup the windows build their rich labels in: <B>, <I>, <U>, <BR>, <IND x="..">
// (the text goes on at x pixels from the left), <A href=".."> (a link the label hands to its
// linkActivated with the href) and <FONT bgcolor=".." color="..">. Tag names and attributes
// in any case; a tag outside these is shown as text.

// A value made safe to put into the markup: <, >, &, " and ' as entities, so it shows as
// typed; line breaks become <BR>.
KVLIB_EXPORT QString ZOLTLabelMarkupEscape(const QString &Value);
// The markup as Qt rich text: one table, a row a line, whose columns start at the indents, so
// the lines that indent to the same x line up there.
KVLIB_EXPORT QString ZOLTLabelMarkupToRichText(const QString &Markup);
// Shows the markup on the label, its links reachable by mouse and keyboard and none opened
// by Qt itself.
KVLIB_EXPORT void ZOLTSetLabelMarkup(QLabel *Label, const QString &Markup);
