#pragma once

#include "UI/KVRtlUiGlobal.h"

#include <QImage>
#include <QSize>
#include <QString>

// Pictures by their resource names ("ZOLTSaveSmall", "ReportsLarge", ...) from the desktop's
// icon theme, Tango where the desktop has none, and our own drawings where no theme icon fits.
// The image lists and resource masters ask here for what their resources do not hold, so no
// window shows a blank or a coloured square in place of a picture.

// The size of a resource name's picture: "...Small", "ZOLTComments...", "ZOLTPreview..." and
// "ZOLTBalloon..." 16 by 16, "...Large" the navigator's 44 by 41 (the theme's 32 pixel icon,
// centred), anything else 32 by 32.
KVRTLUI_EXPORT QSize ThemeImageSize(const QString &ResName);

// The picture for a resource name, transparent around the icon; false, leaving Image as it was,
// for a name that has none.
KVRTLUI_EXPORT bool ThemeImage(const QString &ResName, QImage &Image);

// Whether an image is a picture rather than a blank or a flat square: enough colours, and some
// of it transparent or more than a frame and a fill.
KVRTLUI_EXPORT bool IsRealPicture(const QImage &Image);
